/*
 * Runs one loop around a single wait for signals, the terminal and the clock. Bytes read from the
 * terminal go to the device; its answers are queued on the line with their times, and sendDue
 * moves what is due through m_unwritten to the terminal. m_peerPresent says whether a program has
 * the port open and decides whether the terminal is read and written. A planned hang-up closes the
 * terminal, but only a signal ends the loop, after which finish prints the totals and writes the
 * dump if one was asked for.
 */
#include "SimServer.h"

#include "SimDump.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

// While nobody has the port open the terminal reports a hang-up without pause, so it is
// looked at again after this long instead of being waited on.
constexpr double AbsentPeerRecheck = 0.010;
// Answers are written in pieces at least this far apart instead of byte by byte.
constexpr double WriteBatch = 0.001;
constexpr int ReadChunk = 4096;

// Pads to eight digits: 31 becomes 0x0000001F. The prefix is added after toUpper so that its x
// stays small.
QString hexText(quint32 value)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

void printLine(const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
    // Stdout is buffered when it goes to a pipe; without the flush a program waiting for the
    // "ready" line would not see it in time.
    std::fflush(stdout);
}

} // namespace

SimServer::SimServer(const SimOptions &options)
    : m_options(options), m_device(options.faults), m_line(options.baud),
      m_started(std::chrono::steady_clock::now())
{
}

double SimServer::now() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
}

int SimServer::run()
{
    // The signals must be blocked, or their default action would end the process before the signal
    // descriptor could report them and the dump would be lost.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGHUP);
    ::sigprocmask(SIG_BLOCK, &endSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    const int signalDescriptor = ::signalfd(-1, &endSignals, SFD_CLOEXEC);
    if (signalDescriptor < 0) {
        std::fprintf(stderr, "bootloader-sim: cannot watch for signals\n");
        return 1;
    }

    // Made before the terminal opens, so an unusable folder stops the run at once instead of after
    // the session.
    if (!m_options.dumpFolder.isEmpty() && !QDir().mkpath(m_options.dumpFolder)) {
        std::fprintf(stderr, "bootloader-sim: cannot create the dump folder %s\n",
                     qPrintable(m_options.dumpFolder));
        return 1;
    }
    const QString problem = m_terminal.open(m_options.linkPath);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "bootloader-sim: %s\n", qPrintable(problem));
        return 1;
    }
    printLine(QStringLiteral("ready ") + m_options.linkPath);

    while (!waitForWork(signalDescriptor)) {
        const double time = now();
        if (m_terminal.isOpen() && !m_peerPresent)
            checkPeerReturned();
        if (m_terminal.isOpen() && m_peerPresent)
            readFromLine(time);
        // Takes the time afresh, since reading may have taken a while and more bytes may be due.
        if (m_terminal.isOpen() && m_peerPresent)
            sendDue(now());
        hangUpWhenDue(now());
    }
    ::close(signalDescriptor);
    return finish();
}

// Sleeps until the line, the clock or a signal needs attention; true when a signal ends the run.
bool SimServer::waitForWork(int signalDescriptor)
{
    // The line's entry stays last so that it can be left out by passing a count of 2. A negative
    // descriptor in an entry is ignored by the poll.
    pollfd watched[3] = {{signalDescriptor, POLLIN, 0},
                         {m_terminal.openWatchDescriptor(), POLLIN, 0},
                         {m_terminal.descriptor(), POLLIN, 0}};
    const bool watchLine = m_terminal.isOpen() && m_peerPresent;
    if (watchLine && !m_unwritten.isEmpty())
        watched[2].events |= POLLOUT;

    const double time = now();
    std::optional<double> wake = nextWake(time);
    if (m_terminal.isOpen() && !m_peerPresent)
        wake = std::min(wake.value_or(time + AbsentPeerRecheck), time + AbsentPeerRecheck);
    // Without a wake time limit stays null and the wait has no time limit. A wait of 1.25 s
    // becomes 1 s and 250,000,000 ns.
    timespec timeout{};
    timespec *limit = nullptr;
    if (wake) {
        const double seconds = std::max(0.0, *wake - time);
        timeout.tv_sec = time_t(seconds);
        timeout.tv_nsec = long((seconds - double(timeout.tv_sec)) * 1e9);
        limit = &timeout;
    }
    const int ready = ::ppoll(watched, watchLine ? 3 : 2, limit, nullptr);
    if (ready > 0 && (watched[1].revents & POLLIN) && m_terminal.takeOpenNotices())
        m_openedAt = now();
    return ready > 0 && (watched[0].revents & POLLIN);
}

std::optional<double> SimServer::nextWake(double time) const
{
    std::optional<double> wake;
    // At 115200 baud a byte takes about 0.087 ms, so waking 1 ms later collects about 11 bytes of
    // a long answer. A 3-byte answer ends after 0.26 ms and is woken for then. When a single byte
    // takes longer than the batch time, its own end decides.
    if (const auto due = m_line.nextDue()) {
        // Wake for the next piece, but never later than the end of the answer being sent.
        wake = std::min(std::max(*due, time + WriteBatch), *m_line.headEnd());
    }
    if (m_hangUpAt)
        wake = std::min(wake.value_or(*m_hangUpAt), *m_hangUpAt);
    return wake;
}

void SimServer::checkPeerReturned()
{
    // A poll that does not wait; POLLHUP is reported without being asked for, and its absence
    // means that a program has the port open.
    pollfd terminal{m_terminal.descriptor(), POLLIN, 0};
    if (::poll(&terminal, 1, 0) >= 0 && !(terminal.revents & POLLHUP))
        m_peerPresent = true;
}

// Reads until the terminal has nothing more, which relies on a descriptor that reports EAGAIN
// instead of waiting. All chunks of one call carry the same time; the line places them one after
// another.
void SimServer::readFromLine(double time)
{
    for (;;) {
        QByteArray chunk(ReadChunk, '\0');
        const ssize_t count = ::read(m_terminal.descriptor(), chunk.data(), size_t(chunk.size()));
        if (count > 0) {
            chunk.truncate(count);
            takeBytes(time, chunk);
            if (!m_terminal.isOpen() || m_hangUpAt)
                return;
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        // EIO: the port's user closed it; the simulator waits for the next one.
        peerLeft();
        return;
    }
}

void SimServer::takeBytes(double time, const QByteArray &bytes)
{
    // Must come before arrivalOf, which counts from the start of the latest chunk.
    m_line.receive(time, int(bytes.size()));
    for (const FrameOutcome &outcome : m_device.receive(bytes)) {
        const double arrived = m_line.arrivalOf(outcome.endOffset);
        m_log.add(arrived, outcome, m_openedAt);
        // Frames after the one that triggers the hang-up are still logged but get no answer.
        if (m_hangUpAt)
            continue;
        if (outcome.hangUp) {
            m_hangUpAt = arrived;
            continue;
        }
        // With 20 ms to program, 2 ms latency and a 600 ms fault, the answer may start 0.622 s
        // after the frame's last byte arrived.
        const double delay = (outcome.programmed ? m_options.programMs : 0) / 1000.0 +
                             m_options.latencyMs / 1000.0 + outcome.lateMs / 1000.0;
        m_line.send(arrived + delay, outcome.answer);
    }
}

void SimServer::sendDue(double time)
{
    // Bytes leave the simulated line on time even if the terminal cannot take them yet; they wait
    // in m_unwritten, and waitForWork then also watches for room to write.
    m_unwritten += m_line.takeDue(time);
    while (!m_unwritten.isEmpty()) {
        const ssize_t written =
            ::write(m_terminal.descriptor(), m_unwritten.constData(), size_t(m_unwritten.size()));
        if (written > 0) {
            m_unwritten.remove(0, written);
            continue;
        }
        if (written < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        peerLeft();
        return;
    }
}

// Discards the half-received frame and all unsent bytes, so the next program to open the port does
// not get the rest of the last one's session.
void SimServer::peerLeft()
{
    m_peerPresent = false;
    m_device.dropPartialFrame();
    m_line.drop();
    m_unwritten.clear();
}

void SimServer::hangUpWhenDue(double time)
{
    // Answers queued before the hang-up must be out completely, even when its time has come.
    if (!m_hangUpAt || !m_terminal.isOpen() || time < *m_hangUpAt || m_line.sending() ||
        !m_unwritten.isEmpty())
        return;
    m_terminal.close();
    m_peerPresent = false;
    printLine(QStringLiteral("hung up after %1 frames").arg(m_options.faults.hangUpAfter.value_or(0)));
}

int SimServer::finish()
{
    m_terminal.close();
    const auto record = m_device.checkRecord();
    printLine(QStringLiteral("frames received: %1").arg(m_device.framesReceived()));
    printLine(record ? QStringLiteral("check record: start %1, end %2, sum %3, %4")
                           .arg(hexText(record->start), hexText(record->stop), hexText(record->sum),
                                m_device.checkRecordMatchesProgram()
                                    ? QStringLiteral("matches program memory")
                                    : QStringLiteral("does not match program memory"))
                     : QStringLiteral("check record: none"));
    // The totals are printed before the dump is tried, so they appear even if it fails.
    printLine(QStringLiteral("application started: %1 times").arg(m_device.applicationStarts()));
    if (m_options.dumpFolder.isEmpty())
        return 0;
    const QString problem = SimDump::write(m_options.dumpFolder, m_device, m_log);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "bootloader-sim: %s\n", qPrintable(problem));
        return 1;
    }
    return 0;
}
