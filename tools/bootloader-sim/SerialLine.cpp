/*
 * Works out byte times by arithmetic alone; the caller supplies the clock. Receiving tracks when
 * the line is next free, while sending keeps a queue whose first entry may be partly out. takeDue
 * advances that queue, and nextDue and headEnd tell when to call it again.
 */
#include "SerialLine.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double BitsPerByte = 10.0;
// Guards the byte count against rounding when a time falls exactly on a byte's end.
constexpr double Tolerance = 1e-9;
} // namespace

SerialLine::SerialLine(int baud) : m_byteTime(baud > 0 ? BitsPerByte / baud : 0.0) {}

void SerialLine::receive(double now, int count)
{
    m_chunkStart = std::max(now, m_receiveFreeAt);
    m_receiveFreeAt = m_chunkStart + count * m_byteTime;
}

double SerialLine::arrivalOf(int offset) const
{
    return m_chunkStart + (offset + 1) * m_byteTime;
}

void SerialLine::send(double readyAt, const QByteArray &bytes)
{
    if (!bytes.isEmpty())
        m_queue.push_back({readyAt, bytes});
}

double SerialLine::headStart() const
{
    return std::max(m_queue.front().readyAt, m_sendFreeAt);
}

QByteArray SerialLine::takeDue(double now)
{
    QByteArray due;
    while (!m_queue.empty()) {
        const double start = headStart();
        if (now + Tolerance < start)
            break;
        const QByteArray &bytes = m_queue.front().bytes;
        const int size = int(bytes.size());
        // At 0.01 s a byte, 0.025 s after the start gives 2 whole bytes; the third waits.
        const int done =
            m_byteTime > 0 ? std::min(size, int(std::floor((now - start) / m_byteTime + Tolerance))) : size;
        if (done > m_headSent) {
            due += bytes.mid(m_headSent, done - m_headSent);
            m_headSent = done;
        }
        if (done < size)
            break;
        // Uses the computed end, not `now`, so a late call does not delay the next answer.
        m_sendFreeAt = start + size * m_byteTime;
        m_queue.pop_front();
        m_headSent = 0;
    }
    return due;
}

std::optional<double> SerialLine::nextDue() const
{
    if (m_queue.empty())
        return std::nullopt;
    return headStart() + (m_headSent + 1) * m_byteTime;
}

std::optional<double> SerialLine::headEnd() const
{
    if (m_queue.empty())
        return std::nullopt;
    return headStart() + double(m_queue.front().bytes.size()) * m_byteTime;
}

void SerialLine::drop()
{
    m_queue.clear();
    // Without this reset the next answer would lose its first bytes.
    m_headSent = 0;
}
