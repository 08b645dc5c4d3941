#include "TraceBuffer.h"

void TraceBuffer::add(const QCanBusFrame &frame, const QString &interfaceName)
{
    Entry entry{m_next++, frame, interfaceName};
    if (m_ring.size() < Capacity)
        m_ring.append(std::move(entry));
    else
        m_ring[int((entry.sequence - 1) % Capacity)] = std::move(entry);
}

QVector<TraceBuffer::Entry> TraceBuffer::since(qint64 sequence) const
{
    QVector<Entry> entries;
    const qint64 first = std::max(sequence + 1, m_next - qint64(m_ring.size()));
    for (qint64 s = first; s < m_next; ++s) {
        const int slot = int((s - 1) % Capacity);
        entries.append(m_ring.at(slot));
    }
    return entries;
}

void TraceBuffer::clear()
{
    m_ring.clear();
    m_next = 1;
}
