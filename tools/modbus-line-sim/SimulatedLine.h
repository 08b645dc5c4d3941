#pragma once

#include "PseudoTerminal.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <memory>
#include <vector>

// One simulated RS-485 line joining several ends: pseudo-terminals it publishes for programs to
// open as their port, and ports it opens itself (such as modbus-slave-sim's). Every byte one end
// sends reaches every other end, one after the other at the line's rate, as on a shared pair of
// wires. It counts the bytes each end sent, so that a test can tell that a listener sent none.
class SimulatedLine : public QObject {
    Q_OBJECT
public:
    // bitsPerCharacter: start, data, parity and stop bits of one byte on the line.
    SimulatedLine(int baud, int bitsPerCharacter, QObject *parent = nullptr);
    ~SimulatedLine() override;

    // Each returns an empty text or the reason.
    QString addTerminal(const QString &linkPath);
    QString joinPort(const QString &portPath);
    // "name sent N" per end, in the order they were added.
    QStringList sentCounts() const;

private:
    struct End {
        QString name;
        std::unique_ptr<PseudoTerminal> terminal;
        std::unique_ptr<QSocketNotifier> reader;
        std::unique_ptr<QSerialPort> port;
        qint64 sent = 0;
    };
    struct Pending {
        qint64 dueUs;
        int source;
        char byte;
    };

    void readTerminal(int index);
    void put(int source, const QByteArray &bytes);
    void deliverDue();
    void deliver(int source, const QByteArray &bytes);
    void recheckTerminals();
    void schedule();
    qint64 nowUs() const { return m_clock.nsecsElapsed() / 1000; }

    double m_characterUs;
    std::vector<std::unique_ptr<End>> m_ends;
    std::deque<Pending> m_pending;
    qint64 m_freeAtUs = 0;
    QElapsedTimer m_clock;
    QTimer m_deliverTimer;
    QTimer m_peerTimer;
};
