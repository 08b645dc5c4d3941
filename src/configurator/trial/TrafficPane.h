#pragma once

#include <QWidget>

class LanguageTable;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class TrafficLog;
struct TrafficLine;

// The traffic of the trial in the window: every frame as it went over the line, one line each in
// the traffic log's format, the last few thousand kept. Pause holds the view still (frames that
// come meanwhile are still kept by the log and appear when the pause ends).
class TrafficPane : public QWidget {
    Q_OBJECT
public:
    TrafficPane(const LanguageTable &language, QWidget *parent = nullptr);

    // Shows the traffic of log, from now on.
    void follow(TrafficLog &log);
    void Set_Lang();
    QString text() const;

private:
    void add(const TrafficLine &line);
    void refill();

    const LanguageTable &m_language;
    TrafficLog *m_log = nullptr;
    QLabel *L_Traffic = nullptr;
    QCheckBox *CB_Pause = nullptr;
    QPlainTextEdit *M_Traffic = nullptr;
};
