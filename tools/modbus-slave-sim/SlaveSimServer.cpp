#include "SlaveSimServer.h"

#include "AtomicFile.h"
#include "RtuFrame.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/signalfd.h>
#include <thread>
#include <unistd.h>

namespace {
constexpr int ReadChunk = 4096;
constexpr int PeerRecheckMs = 20;
constexpr double GapCharacters = 3.5;
constexpr int LeastGapMs = 5;
constexpr int FixedSilenceAbove = 19200;
constexpr double FixedSilenceMs = 1.75;
constexpr double FineWaitMs = 2.5;

void printLine(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    // Flushed at once, so a program reading through a pipe sees each line when it is printed.
    std::fflush(stdout);
}
} // namespace

SlaveSimServer::SlaveSimServer(SlaveSimOptions options) : m_options(std::move(options))
{
    for (QTimer *timer : {&m_writeTimer, &m_gapTimer}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    m_peerTimer.setInterval(PeerRecheckMs);
    connect(&m_writeTimer, &QTimer::timeout, this, &SlaveSimServer::writeDue);
    // Bytes of a request that never completed are dropped after a silence, as a slave does.
    connect(&m_gapTimer, &QTimer::timeout, this, [this] { m_buffer.clear(); });
    connect(&m_peerTimer, &QTimer::timeout, this, [this] {
        // A pseudo-terminal reports a hang-up as long as nobody has its other end open; once that
        // is gone, reading starts again.
        pollfd terminal{m_terminal.descriptor(), POLLIN, 0};
        if (::poll(&terminal, 1, 0) >= 0 && !(terminal.revents & POLLHUP)) {
            m_peerTimer.stop();
            m_reader->setEnabled(true);
        }
    });
}

SlaveSimServer::~SlaveSimServer() = default;

double SlaveSimServer::nowMs() const
{
    return double(m_clock.nsecsElapsed()) / 1e6;
}

double SlaveSimServer::bytesMs(qsizetype count) const
{
    return m_options.baud > 0 ? double(count) * m_options.bitsPerCharacter * 1000.0 / m_options.baud : 0.0;
}

double SlaveSimServer::silenceMs() const
{
    if (m_options.baud <= 0)
        return 0;
    return m_options.baud > FixedSilenceAbove ? FixedSilenceMs : bytesMs(1) * GapCharacters;
}

int SlaveSimServer::run()
{
    sigset_t endSignals;
    sigemptyset(&endSignals);
    // Blocked signals do not end the process but make the descriptor readable, so that the event
    // loop ends and finish can save the log.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&endSignals, signal);
    ::sigprocmask(SIG_BLOCK, &endSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    const int signalDescriptor = ::signalfd(-1, &endSignals, SFD_CLOEXEC);
    if (signalDescriptor < 0) {
        std::fprintf(stderr, "modbus-slave-sim: cannot watch for signals\n");
        return 1;
    }
    QSocketNotifier signalNotifier(signalDescriptor, QSocketNotifier::Read);
    connect(&signalNotifier, &QSocketNotifier::activated, qApp, &QCoreApplication::quit);

    const QString problem = m_terminal.open(m_options.linkPath);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "modbus-slave-sim: %s\n", qPrintable(problem));
        ::close(signalDescriptor);
        return 1;
    }
    m_reader = std::make_unique<QSocketNotifier>(m_terminal.descriptor(), QSocketNotifier::Read);
    connect(m_reader.get(), &QSocketNotifier::activated, this, &SlaveSimServer::readLine);
    m_clock.start();
    // Printed only when the terminal is open, so a script can wait for this line before it opens
    // the port.
    printLine("ready " + m_options.linkPath.toLocal8Bit());
    QCoreApplication::exec();
    // The notifier must go before finish closes the descriptor it watches.
    m_reader.reset();
    ::close(signalDescriptor);
    return finish();
}

void SlaveSimServer::readLine()
{
    for (;;) {
        char chunk[ReadChunk];
        const ssize_t count = ::read(m_terminal.descriptor(), chunk, sizeof chunk);
        if (count > 0) {
            m_buffer.append(chunk, count);
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EINTR))
            break;
        // EIO: the port's user closed it; wait for the next one.
        peerLeft();
        return;
    }
    takeRequests();
    // Each arrival that leaves bytes over restarts the wait. At 1200 baud and 11 bits, 3.5
    // characters are 32.08 ms, giving 33; at high rates the least gap holds.
    if (!m_buffer.isEmpty())
        m_gapTimer.start(std::max(LeastGapMs, int(bytesMs(1) * GapCharacters) + 1));
}

void SlaveSimServer::takeRequests()
{
    const double now = nowMs();
    for (;;) {
        const int length = RtuFrame::requestLength(m_buffer);
        if (length == 0 || m_buffer.size() < length)
            return;
        if (length < 0) {
            // An unknown function: the slaves cannot tell its length; answer with exception 1
            // when the bytes so far make a frame with a good CRC, else drop them.
            if (!RtuFrame::crcMatches(m_buffer))
                return;
        }
        const QByteArray request = m_buffer.left(length < 0 ? m_buffer.size() : length);
        m_buffer.remove(0, request.size());
        // The request's last byte arrives one line time after the master began to send it.
        const double arrived = std::max(now, m_lineFreeMs) + bytesMs(request.size());
        m_lineFreeMs = arrived;
        // Slaves ignore a damaged request; it is logged, and its bytes are already gone from the
        // buffer.
        if (!RtuFrame::crcMatches(request)) {
            logRequest({{"slave", quint8(request.at(0))}, {"reply", "bad-request-crc"}}, arrived);
            continue;
        }
        SlaveSet::Reply reply = m_options.slaves.handle(request);
        logRequest(reply.log, arrived);
        if (reply.frame.isEmpty())
            continue;
        // A slave knows the request has ended only after 3.5 characters of silence (1.75 ms above
        // 19,200 baud), and its answer starts after that.
        const double done = arrived + silenceMs() + reply.delayMs + bytesMs(reply.frame.size());
        // An 8-byte request read at 0 ms at 9600 baud and 11 bits arrives at 9.17; with 4.01 of
        // silence and a 9-byte answer of 10.31 the line is free again at 23.49. Later requests
        // count from there, so the queue stays in order of time.
        m_lineFreeMs = done;
        m_pending.push_back({done, reply.frame});
        scheduleHead();
    }
}

void SlaveSimServer::scheduleHead()
{
    // A running timer is already set for the head, since new answers join behind it.
    if (m_pending.empty() || m_writeTimer.isActive())
        return;
    // The timer wakes a little early (it counts whole ms); writeDue waits out the rest, so that
    // the answer leaves when its last byte would have arrived, not up to a millisecond later.
    m_writeTimer.start(std::max(0, int(std::floor(m_pending.front().dueMs - nowMs())) - 1));
}

void SlaveSimServer::writeDue()
{
    while (!m_pending.empty()) {
        const double wait = m_pending.front().dueMs - nowMs();
        if (wait > FineWaitMs)
            break;
        if (wait > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(qint64(wait * 1000)));
        const QByteArray bytes = m_pending.front().bytes;
        m_pending.pop_front();
        if (::write(m_terminal.descriptor(), bytes.constData(), size_t(bytes.size())) < 0 &&
            errno != EAGAIN && errno != EIO) {
            peerLeft();
            return;
        }
    }
    scheduleHead();
}

void SlaveSimServer::peerLeft()
{
    // Answers on their way still go out, as a slave on a real line answers whether the master's
    // port is open or not: the next program that opens the port may find them.
    m_reader->setEnabled(false);
    m_buffer.clear();
    m_peerTimer.start();
}

void SlaveSimServer::logRequest(QJsonObject log, double atMs)
{
    // Rounded to whole microseconds: 9.16667 becomes 9.167.
    log.insert(QStringLiteral("ms"), std::round(atMs * 1000) / 1000);
    const QByteArray line = QJsonDocument(log).toJson(QJsonDocument::Compact);
    printLine(line);
    m_log += line + '\n';
}

int SlaveSimServer::finish()
{
    m_terminal.close();
    if (m_options.logPath.isEmpty())
        return 0;
    const QString problem = AtomicFile::write(m_options.logPath, m_log);
    if (problem.isEmpty())
        return 0;
    std::fprintf(stderr, "modbus-slave-sim: %s\n", qPrintable(problem));
    return 1;
}
