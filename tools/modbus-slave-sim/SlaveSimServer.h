#pragma once

#include "PseudoTerminal.h"
#include "SlaveSimOptions.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <deque>
#include <memory>

class QSocketNotifier;

// The simulated line on the Qt event loop: reads requests off the pseudo-terminal, hands each
// whole one to the slaves and writes their answers at the moment their last byte would arrive on
// a real line at the configured rate.
class SlaveSimServer : public QObject {
    Q_OBJECT
public:
    explicit SlaveSimServer(SlaveSimOptions options);
    ~SlaveSimServer() override;

    // Runs until SIGTERM, SIGINT or SIGHUP; the exit code.
    int run();

private:
    struct Pending {
        double dueMs;
        QByteArray bytes;
    };

    void readLine();
    void takeRequests();
    void scheduleHead();
    void writeDue();
    void peerLeft();
    void logRequest(QJsonObject log, double atMs);
    double nowMs() const;
    double bytesMs(qsizetype count) const;
    double silenceMs() const;
    int finish();

    SlaveSimOptions m_options;
    PseudoTerminal m_terminal;
    std::unique_ptr<QSocketNotifier> m_reader;
    QTimer m_writeTimer;
    QTimer m_peerTimer;
    QTimer m_gapTimer;
    QElapsedTimer m_clock;
    QByteArray m_buffer;
    std::deque<Pending> m_pending;
    double m_lineFreeMs = 0;
    QByteArray m_log;
};
