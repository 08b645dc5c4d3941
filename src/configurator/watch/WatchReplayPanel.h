#pragma once

#include <QWidget>

#include <memory>

class LanguageTable;
class LiveWatch;
class LogReplay;
class QComboBox;
class QPushButton;

// Replay of a recorded log onto the watched interface: the button, the speed, and the question
// before it starts. The frames reach real devices, so the question names the interface, the
// number of frames and their identifiers; nothing is sent unless it was answered Yes.
class WatchReplayPanel : public QWidget {
    Q_OBJECT
public:
    WatchReplayPanel(const LanguageTable &language, QWidget *parent = nullptr);
    ~WatchReplayPanel() override;

    void Set_Lang();
    // The running watch to replay onto (nullptr when none runs); folder for the file dialog.
    void setWatch(LiveWatch *watch, const QString &folder, const QString &logFilter);
    bool replaying() const;
    // Ends the replay at once: the frames still queued in the adapter are dropped.
    void stop();
    // "Replay: 120 of 300 frames sent", or empty before the first replay.
    QString progressText() const;

signals:
    // The replay started or ended; the window's buttons and status follow.
    void changed();

private:
    void Btn_ReplayClick();
    void Replay_Ended(qint64 sent, bool stopped, const QString &error);

    const LanguageTable &m_language;
    LiveWatch *m_watch = nullptr;
    QString m_folder;
    QString m_logFilter;
    std::unique_ptr<LogReplay> m_replay;
    qint64 m_total = 0;
    QPushButton *Btn_Replay = nullptr;
    QComboBox *CB_ReplaySpeed = nullptr;
};
