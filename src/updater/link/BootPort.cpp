#include "BootPort.h"

#include "BootFrames.h"
#include "PlatformFiles.h"
#include "PortErrorText.h"
#include "ReplyDecoder.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSerialPort>
#include <QThread>

namespace {

constexpr qint64 MostAcknowledgementBytes = 2556;
constexpr qint64 MostReplyBytes = 5001;

// The name handed to the serial port: on Windows exactly as given; elsewhere a relative path is
// taken from the current folder instead of being looked up under /dev.
QString systemPortName(const QString &name)
{
#ifdef Q_OS_WIN
    return name;
#else
    return QFileInfo(name).isRelative() ? QFileInfo(name).absoluteFilePath() : name;
#endif
}

// Empty when the path may be a serial device, otherwise why it is not one.
QString notACharacterDevice(const QString &path)
{
#ifdef Q_OS_UNIX
    // A path whose status cannot be read passes this test, and opening it then supplies the
    // reason.
    const auto status = PlatformFiles::status(path);
    if (status && status->kind != PlatformFiles::Kind::CharacterDevice)
        return QStringLiteral("Cannot open %1: not a character device").arg(path);
#else
    Q_UNUSED(path);
#endif
    return {};
}

} // namespace

BootPort::BootPort(const LinkSettings &settings, TrafficObserver observer)
    : m_settings(settings), m_observer(std::move(observer))
{
}

BootPort::~BootPort() = default;

QString BootPort::open(const QString &name)
{
    m_name = name;
    m_refused.store(false);
    Comm1 = std::make_unique<QSerialPort>();
    QString problem;
    if (name.trimmed().isEmpty()) {
        problem = QStringLiteral("No serial port was named");
    } else {
        const QString device = systemPortName(name);
        problem = notACharacterDevice(device);
        if (problem.isEmpty()) {
            Comm1->setPortName(device);
            Comm1->setBaudRate(115200);
            Comm1->setDataBits(QSerialPort::Data8);
            Comm1->setParity(QSerialPort::NoParity);
            Comm1->setStopBits(QSerialPort::OneStop);
            Comm1->setFlowControl(QSerialPort::NoFlowControl);
            if (!Comm1->open(QIODevice::ReadWrite)) {
                problem = PortErrorText::openFailure(name, Comm1->error(), Comm1->errorString(), device);
                m_refused.store(PortErrorText::refusedBySystem(Comm1->error()));
            }
        }
    }
    m_lossReason = problem;
    if (problem.isEmpty())
        raiseModemLines();
    m_connected.store(problem.isEmpty());
    return problem;
}

void BootPort::raiseModemLines()
{
    // A pseudo-terminal has no modem lines: the driver refuses, which is no failure to open.
    Comm1->setDataTerminalReady(true);
    Comm1->setRequestToSend(false);
    // Clears what a refused modem line leaves behind; otherwise the next checkHealth could take it
    // for a failing port.
    Comm1->clearError();
}

void BootPort::close()
{
    if (Comm1)
        Comm1->close();
    // Blocks the calling thread for the configured time after closing. release() closes without
    // that pause.
    QThread::msleep(m_settings.afterCloseMs);
    Comm1.reset();
}

void BootPort::release()
{
    if (Comm1)
        Comm1->close();
    Comm1.reset();
}

bool BootPort::reopenAfter(int ms, const StopCheck &quitting)
{
    if (!Comm1)
        return false;
    Comm1->close();
    // The device restarts; the port is opened again afterwards whatever happens meanwhile, so
    // only an ending program shortens the pause.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms && !quitting())
        QThread::msleep(10);
    // The QSerialPort object was kept, so its name, speed and framing still apply and only the
    // opening is repeated.
    if (Comm1->open(QIODevice::ReadWrite)) {
        raiseModemLines();
        return true;
    }
    m_lossReason = PortErrorText::openFailure(m_name, Comm1->error(), Comm1->errorString());
    m_lost = true;
    m_connected.store(false);
    return false;
}

bool BootPort::usable() const
{
    return Comm1 && Comm1->isOpen() && !m_lost;
}

void BootPort::checkHealth()
{
    // Needs an existing Comm1, so callers test usable() first. A time-out is the normal result of
    // a wait without data; it is cleared so that a later check does not see it again. Errors
    // outside the listed cases count as a lost port.
    switch (Comm1->error()) {
    case QSerialPort::NoError:
        return;
    case QSerialPort::TimeoutError:
    case QSerialPort::UnsupportedOperationError:
        Comm1->clearError();
        return;
    default:
        break;
    }
    m_lossReason =
        QStringLiteral("The serial port %1 stopped working: %2 (check the cable and that the device is on)")
            .arg(m_name, Comm1->errorString());
    m_lost = true;
    Comm1->close();
}

void BootPort::purge()
{
    if (!usable())
        return;
    // Drops bytes in both directions, so a late answer to an earlier frame is not taken for the
    // answer to the next one.
    Comm1->clear(QSerialPort::AllDirections);
    checkHealth();
}

bool BootPort::writeFrame(const QByteArray &frame)
{
    if (!usable())
        return false;
    note(LinkTraffic::Sent, frame);
    // write() only queues the bytes; the loop below pushes them out.
    if (Comm1->write(frame) != frame.size()) {
        checkHealth();
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    while (Comm1->bytesToWrite() > 0 && usable()) {
        const qint64 left = m_settings.writeTimeoutMs - timer.elapsed();
        if (left <= 0)
            break;
        Comm1->waitForBytesWritten(int(left));
        // A port lost here makes usable() false, which ends the loop.
        checkHealth();
    }
    if (!usable())
        return false;
    const qint64 unsent = Comm1->bytesToWrite();
    // Counts what left the queue even on failure: a 15-byte frame with 4 bytes still queued adds
    // 11.
    m_bytesSent.fetch_add(frame.size() - unsent);
    if (unsent > 0) {
        // The rest is thrown away, or it would go out ahead of the next frame.
        Comm1->clear(QSerialPort::Output);
        return false;
    }
    return true;
}

bool BootPort::send_command(qint32 memory, quint32 address, quint8 code, quint32 length)
{
    purge();
    return writeFrame(BootFrames::commandFrame(memory, address, code, length));
}

bool BootPort::send_data(qint32 memory, quint32 address, quint8 code, const QByteArray &data)
{
    const QByteArray frame = BootFrames::dataFrame(memory, address, code, data);
    purge();
    return writeFrame(frame);
}

void BootPort::waitForBytes(int timeoutMs)
{
    if (timeoutMs <= 0 || !usable())
        return;
    // Returns without saying whether data came; callers look at bytesAvailable() and usable()
    // again.
    Comm1->waitForReadyRead(timeoutMs);
    checkHealth();
}

QByteArray BootPort::take(qint64 most)
{
    // Reading goes through this one place, so discarded bytes are counted and shown to the
    // observer as well.
    const QByteArray bytes = Comm1->read(most);
    m_bytesReceived.fetch_add(bytes.size());
    if (!bytes.isEmpty())
        note(LinkTraffic::Received, bytes);
    return bytes;
}

void BootPort::discardQueued()
{
    if (usable() && Comm1->bytesAvailable() > 0)
        take(Comm1->bytesAvailable());
}

void BootPort::noteWaitProblem(bool unanswered, const QString &problem)
{
    m_lastWaitUnanswered = unanswered;
    m_lastWaitProblem = problem;
}

bool BootPort::wait_ok(const StopCheck &stopped)
{
    QElapsedTimer timer;
    timer.start();
    const int timeout = m_settings.acknowledgementTimeoutMs;
    qint64 lastCount = 0;
    noteWaitProblem(false, {});
    for (;;) {
        // A stop or a lost port leaves the wait problem empty, which sets it apart from silence or
        // a wrong answer.
        if (stopped() || !usable())
            return false;
        // The answer is read once its size has stopped changing. If "O.K." arrives in two halves,
        // the counts 2 and 4 each differ from the last one and lead to another quiet wait; a
        // second 4 lets it be read.
        const qint64 count = Comm1->bytesAvailable();
        const qint64 left = timeout - timer.elapsed();
        if (count == 0) {
            if (left <= 0) {
                noteWaitProblem(true, QStringLiteral("no answer"));
                note(LinkTraffic::NoAnswer, {});
                return false;
            }
            waitForBytes(int(qMin<qint64>(m_settings.pollMs, left)));
            continue;
        }
        // Bytes still coming in: look again once the line has been quiet. A device that never
        // stops talking is cut off at the time-out.
        if (count != lastCount && left > 0) {
            lastCount = count;
            waitForBytes(m_settings.quietMs);
            continue;
        }
        const QByteArray answer = take(MostAcknowledgementBytes);
        discardQueued();
        const bool acknowledged = BootFrames::isAcknowledgement(answer);
        if (!acknowledged)
            noteWaitProblem(false, QStringLiteral("an answer that is no acknowledgement"));
        return acknowledged;
    }
}

bool BootPort::read_reply(int byteCount, const StopCheck &stopped)
{
    m_reply.clear();
    noteWaitProblem(false, {});
    // The length is known beforehand, so unlike wait_ok this needs no quiet line to recognise the
    // end.
    const qint64 expected = ReplyDecoder::expectedLength(byteCount);
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (stopped() || !usable())
            return false;
        if (Comm1->bytesAvailable() >= expected) {
            const ReplyDecoder::Result decoded = ReplyDecoder::decode(take(MostReplyBytes));
            discardQueued();
            // Stored even when the checksum is wrong, so only a true return makes the reply
            // usable.
            m_reply = decoded.data;
            if (!decoded.valid)
                noteWaitProblem(false, QStringLiteral("an answer with a bad checksum"));
            return decoded.valid;
        }
        const qint64 left = m_settings.replyTimeoutMs - timer.elapsed();
        if (left <= 0) {
            // Read before the queue is discarded, which would leave nothing to count. Only zero
            // bytes count as unanswered; a part of a reply is reported as short.
            const qint64 received = Comm1->bytesAvailable();
            noteWaitProblem(
                received == 0,
                received == 0
                    ? QStringLiteral("no answer")
                    : QStringLiteral("a short answer (%1 of %2 characters)").arg(received).arg(expected));
            discardQueued();
            note(LinkTraffic::NoAnswer, {});
            return false;
        }
        waitForBytes(int(qMin<qint64>(m_settings.pollMs, left)));
    }
}

void BootPort::settleLine(const StopCheck &quitting)
{
    // Only an ending program or a closing link cuts this short: a cancelled or failed operation
    // may be followed by the next one at once, which must not receive this one's answer.
    const QDeadlineTimer limit(m_settings.settleLimitMs, Qt::PreciseTimer);
    // Each arrival restarts this deadline but not the limit. With 200 ms of quiet and a limit of
    // 1000 ms, a last byte at 150 ms ends the wait near 350 ms, while a device that keeps sending
    // ends it at 1000 ms.
    QDeadlineTimer quiet(m_settings.settleQuietMs, Qt::PreciseTimer);
    while (!quiet.hasExpired() && !limit.hasExpired() && usable() && !quitting()) {
        if (Comm1->bytesAvailable() > 0) {
            take(Comm1->bytesAvailable());
            quiet.setRemainingTime(m_settings.settleQuietMs, Qt::PreciseTimer);
            continue;
        }
        // The nearer deadline decides. It is raised to at least 1 ms below because waitForBytes
        // returns at once for 0.
        const qint64 left = qMin(quiet.remainingTime(), limit.remainingTime());
        // Waits in short steps, so that a closing link is noticed soon.
        waitForBytes(int(qBound(qint64(1), left, qint64(50))));
    }
}

void BootPort::pause(int ms, const StopCheck &stopped)
{
    QElapsedTimer timer;
    timer.start();
    // Sleeps at most 10 ms at a time, so a stop ends the pause early.
    while (timer.elapsed() < ms && !stopped())
        QThread::msleep(quint64(qMin<qint64>(10, ms - timer.elapsed())));
}

void BootPort::note(LinkTraffic kind, const QByteArray &bytes)
{
    // The observer is optional and runs inside the call, so a slow one holds up the exchange.
    if (m_observer)
        m_observer(kind, bytes);
}
