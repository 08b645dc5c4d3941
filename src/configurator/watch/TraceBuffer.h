#pragma once

#include <QCanBusFrame>
#include <QString>
#include <QVector>

// The latest frames of a watch as they came, for the trace: a ring of a fixed number of frames,
// so that memory stays the same however long the watch. Each frame has a sequence number, so that
// a reader takes only the frames it has not seen.
class TraceBuffer {
public:
    static constexpr int Capacity = 10000;

    struct Entry {
        qint64 sequence = 0;
        QCanBusFrame frame;
        QString interfaceName;
    };

    void add(const QCanBusFrame &frame, const QString &interfaceName);
    // The frames after 'sequence' still held, oldest first.
    QVector<Entry> since(qint64 sequence) const;
    qint64 lastSequence() const { return m_next - 1; }
    void clear();

private:
    QVector<Entry> m_ring;
    qint64 m_next = 1;
};
