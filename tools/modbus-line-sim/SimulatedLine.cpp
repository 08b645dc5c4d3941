/*
 * Carries bytes between the ends of a simulated line at the pace of its baud rate. Bytes read from
 * a terminal or a joined port go through put(), which gives each a due time and queues it. A
 * single-shot timer set by schedule() wakes deliverDue(), which hands the due bytes to the other
 * ends and sets the timer again. A second timer looks for terminals that a program has opened
 * since. Everything runs from the event loop of the object's thread.
 */
#include "SimulatedLine.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int ReadChunk = 4096;
constexpr int PeerRecheckMs = 20;

} // namespace

// Time one character takes on the line, in microseconds: 11 bits at 9600 baud give about 1145.8. A
// baud of zero or less gives 0, so bytes are due at once.
SimulatedLine::SimulatedLine(int baud, int bitsPerCharacter, QObject *parent)
    : QObject(parent), m_characterUs(baud > 0 ? bitsPerCharacter * 1e6 / baud : 0)
{
    m_clock.start();
    m_deliverTimer.setSingleShot(true);
    m_deliverTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_deliverTimer, &QTimer::timeout, this, &SimulatedLine::deliverDue);
    m_peerTimer.setInterval(PeerRecheckMs);
    connect(&m_peerTimer, &QTimer::timeout, this, &SimulatedLine::recheckTerminals);
    m_peerTimer.start();
}

SimulatedLine::~SimulatedLine() = default;

QString SimulatedLine::addTerminal(const QString &linkPath)
{
    auto end = std::make_unique<End>();
    end->name = linkPath;
    end->terminal = std::make_unique<PseudoTerminal>();
    if (QString problem = end->terminal->open(linkPath); !problem.isEmpty())
        return problem;
    end->reader = std::make_unique<QSocketNotifier>(end->terminal->descriptor(), QSocketNotifier::Read);
    // Nobody has the terminal open yet: it would only report that; the peer check enables it.
    end->reader->setEnabled(false);
    // The slot finds its end by index. That stays valid because ends are appended and never
    // removed, and an end that failed to open was not added.
    const int index = int(m_ends.size());
    connect(end->reader.get(), &QSocketNotifier::activated, this, [this, index] { readTerminal(index); });
    m_ends.push_back(std::move(end));
    return {};
}

QString SimulatedLine::joinPort(const QString &portPath)
{
    auto end = std::make_unique<End>();
    end->name = portPath;
    end->port = std::make_unique<QSerialPort>(portPath);
    if (!end->port->open(QIODevice::ReadWrite))
        return end->port->errorString();
    const int index = int(m_ends.size());
    QSerialPort *port = end->port.get();
    connect(port, &QSerialPort::readyRead, this, [this, index, port] { put(index, port->readAll()); });
    m_ends.push_back(std::move(end));
    return {};
}

QStringList SimulatedLine::sentCounts() const
{
    QStringList counts;
    for (const auto &end : m_ends)
        counts.append(QStringLiteral("%1 sent %2").arg(end->name).arg(end->sent));
    return counts;
}

void SimulatedLine::readTerminal(int index)
{
    // An end closed by its program would keep the notifier firing, so it is switched off until
    // recheckTerminals() sees the terminal opened again.
    End &end = *m_ends[size_t(index)];
    char buffer[ReadChunk];
    const ssize_t count = ::read(end.terminal->descriptor(), buffer, sizeof buffer);
    if (count > 0) {
        put(index, QByteArray(buffer, qsizetype(count)));
    } else if (count < 0 && errno != EAGAIN && errno != EINTR) {
        // EIO: the program on this end closed its port; wait for the next one.
        end.reader->setEnabled(false);
    }
}

void SimulatedLine::recheckTerminals()
{
    for (const auto &end : m_ends) {
        if (!end->terminal || end->reader->isEnabled())
            continue;
        pollfd terminal{end->terminal->descriptor(), POLLIN, 0};
        // A zero timeout makes this a mere look. POLLHUP is set while no program holds the other
        // side open.
        if (::poll(&terminal, 1, 0) >= 0 && !(terminal.revents & POLLHUP))
            end->reader->setEnabled(true);
    }
}

void SimulatedLine::put(int source, const QByteArray &bytes)
{
    m_ends[size_t(source)]->sent += bytes.size();
    // New bytes start after those already on the line, whichever end sent them, so senders queue
    // instead of colliding. The queue therefore stays sorted by due time.
    qint64 dueUs = std::max(nowUs(), m_freeAtUs);
    for (const char byte : bytes) {
        dueUs += qint64(m_characterUs);
        m_pending.push_back({dueUs, source, byte});
    }
    m_freeAtUs = dueUs;
    schedule();
}

void SimulatedLine::schedule()
{
    // A running timer already waits for the front byte, and later bytes are due no earlier.
    if (m_pending.empty() || m_deliverTimer.isActive())
        return;
    const qint64 waitUs = m_pending.front().dueUs - nowUs();
    // Rounded up to whole milliseconds so that the timer does not aim before the byte is due: 1145
    // us becomes 2 ms. An overdue byte gives 0.
    m_deliverTimer.start(int(std::max<qint64>(0, (waitUs + 999) / 1000)));
}

void SimulatedLine::deliverDue()
{
    const qint64 now = nowUs();
    QByteArray run;
    int runSource = -1;
    // Several bytes can be due at one wake-up. Neighbours from the same source are joined into one
    // write, and a change of source ends the run, which keeps the order on the line.
    while (!m_pending.empty() && m_pending.front().dueUs <= now) {
        const Pending next = m_pending.front();
        m_pending.pop_front();
        if (next.source != runSource && !run.isEmpty()) {
            deliver(runSource, run);
            run.clear();
        }
        runSource = next.source;
        run += next.byte;
    }
    if (!run.isEmpty())
        deliver(runSource, run);
    schedule();
}

void SimulatedLine::deliver(int source, const QByteArray &bytes)
{
    for (size_t i = 0; i < m_ends.size(); ++i) {
        End &end = *m_ends[i];
        if (int(i) == source)
            continue;
        // An enabled reader means that a program has the terminal open; for a closed one the bytes
        // are dropped, so the next program does not find old traffic.
        if (end.port) {
            end.port->write(bytes);
        } else if (end.reader->isEnabled()) {
            // Non-blocking: bytes for a terminal whose program does not read are lost, as on a line.
            [[maybe_unused]] const ssize_t written =
                ::write(end.terminal->descriptor(), bytes.constData(), size_t(bytes.size()));
        }
    }
}
