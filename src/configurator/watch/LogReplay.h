#pragma once

#include "CandumpReader.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <set>

class LanguageTable;

// Puts the frames of a recorded CAN log back on a bus: one interface of the log, at the log's own
// timing, a multiple of it, or as fast as the bus takes them. The log is read as it is sent, so a
// log of any length replays in constant memory; stop() ends it at once. Error frames and damaged
// lines are not sent. Reasons are in the language of the table, which must outlive the replay.
class LogReplay : public QObject {
    Q_OBJECT
public:
    // At most this many frames wait in the device's queue before the replay waits for the bus.
    static constexpr qint64 MaxBacklog = 32;
    static constexpr int MaxNamedIdentifiers = 2048;

    // What a replay of a log would send, for the confirmation before it.
    struct Survey {
        QString error;         // the log cannot be read
        QString interfaceName; // the interface replayed (the log's first unless one was chosen)
        QStringList interfaces;
        qint64 frames = 0;
        std::set<quint64> identifiers; // (extended << 32) | identifier
        // "0x181, 0x18FF0001, ... (+3)".
        QString identifierText(int named = 8) const;
    };
    static Survey survey(const QString &path, const QString &interfaceName, const LanguageTable &language);

    // Sends one frame; returns an empty text or why it could not.
    using Sender = std::function<QString(const QCanBusFrame &frame)>;
    // The frames written and not yet on the bus.
    using Backlog = std::function<qint64()>;

    explicit LogReplay(const LanguageTable &language, QObject *parent = nullptr);
    ~LogReplay() override;

    // speed: 1 the log's timing, 2 twice as fast...; 0 as fast as the bus takes. Returns an empty
    // text or why the log cannot be read.
    QString start(const QString &path, const QString &interfaceName, double speed, Sender send,
                  Backlog backlog);
    void stop();
    bool isRunning() const { return m_reader != nullptr; }
    qint64 sent() const { return m_sent; }

signals:
    // The replay ended: every frame sent, stopped (stopped true), or failed with error.
    void finished(qint64 sent, bool stopped, const QString &error);

private:
    void step();
    bool readNext();
    void finish(bool stopped, const QString &error);

    const LanguageTable &m_language;
    std::unique_ptr<CandumpReader> m_reader;
    QString m_interfaceName;
    double m_speed = 1;
    Sender m_send;
    Backlog m_backlog;
    QTimer m_timer;
    QElapsedTimer m_clock;
    CandumpLine m_next;
    bool m_hasNext = false;
    qint64 m_firstUs = -1;
    qint64 m_sent = 0;
};
