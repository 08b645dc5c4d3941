#pragma once

#include "LinkSettings.h"
#include "LinkTraffic.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QSerialPort;

// The serial port to the boot loader and the exchange of bytes on it: opening with the line's
// settings, the modem lines, writing a frame, waiting for an acknowledgement or a data reply,
// settling the line after a failure, and the byte counters.
//
// Used on the link's thread only (the port object belongs to it from open() on), except
// isConnected() and the counters, which any thread may read.
class BootPort {
public:
    // Asked while waiting: true when the wait is no longer wanted (a cancel, an ending program).
    using StopCheck = std::function<bool()>;
    // Told of every frame written, every answer read and every wait that ran out.
    using TrafficObserver = std::function<void(LinkTraffic kind, const QByteArray &bytes)>;

    BootPort(const LinkSettings &settings, TrafficObserver observer);
    ~BootPort();
    BootPort(const BootPort &) = delete;
    BootPort &operator=(const BootPort &) = delete;

    // Opens the named device (115200 baud, 8N1, no handshake) and raises DTR. Returns an empty
    // text, or why the port could not be opened, with the system's reason.
    QString open(const QString &name);
    // Closes the port, pauses as the device needs after a close, and frees the port object.
    void close();
    // Closes at once and frees the port object; for an ending program.
    void release();
    // The device restarts: closes the port, waits ms unless quitting, opens it again. False when
    // it could not be opened again (the port then counts as lost).
    bool reopenAfter(int ms, const StopCheck &quitting);

    // True from a successful open until a reopen fails.
    bool isConnected() const { return m_connected.load(); }
    // Open and not lost.
    bool usable() const;
    // Why the port was lost, or empty.
    QString lossReason() const { return m_lossReason; }
    // True when the last open failed because the system refused the port (permission, or
    // another program holds it), not because of the device.
    bool wasRefused() const { return m_refused.load(); }

    // Empties both queues of the driver.
    void purge();
    // Writes a whole frame within the write time-out.
    bool writeFrame(const QByteArray &frame);
    bool send_command(qint32 memory, quint32 address, quint8 code, quint32 length);
    bool send_data(qint32 memory, quint32 address, quint8 code, const QByteArray &data);
    // Waits for the device's acknowledgement of the frame just written.
    bool wait_ok(const StopCheck &stopped);
    // Waits for the data reply of byteCount bytes and decodes it into reply(), also when its
    // checksum is wrong; true when the reply is whole and its checksum right.
    bool read_reply(int byteCount, const StopCheck &stopped);
    const QByteArray &reply() const { return m_reply; }
    // After a failed exchange: throws away what still arrives until the line has been quiet.
    void settleLine(const StopCheck &quitting);

    // Whether the last wait ended without a single byte, and what was wrong with the answer.
    bool lastWaitUnanswered() const { return m_lastWaitUnanswered; }
    QString lastWaitProblem() const { return m_lastWaitProblem; }

    qint64 bytesSent() const { return m_bytesSent.load(); }
    qint64 bytesReceived() const { return m_bytesReceived.load(); }

    // Waits ms in short steps unless stopped.
    static void pause(int ms, const StopCheck &stopped);

private:
    void raiseModemLines();
    void checkHealth();
    void waitForBytes(int timeoutMs);
    QByteArray take(qint64 most);
    void discardQueued();
    void noteWaitProblem(bool unanswered, const QString &problem);
    void note(LinkTraffic kind, const QByteArray &bytes);

    const LinkSettings &m_settings;
    TrafficObserver m_observer;
    QString m_name;
    std::unique_ptr<QSerialPort> Comm1;
    QString m_lossReason;
    bool m_lost = false;
    QByteArray m_reply;
    bool m_lastWaitUnanswered = false;
    QString m_lastWaitProblem;
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_refused{false};
    std::atomic<qint64> m_bytesSent{0};
    std::atomic<qint64> m_bytesReceived{0};
};
