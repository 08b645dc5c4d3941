#pragma once

#include <QByteArray>
#include <deque>
#include <optional>

// Both directions of a serial line at a fixed rate of 10 bits a byte. Times are seconds on the
// simulator's clock. A rate of 0 makes every byte take no time.
class SerialLine {
public:
    explicit SerialLine(int baud);

    double byteTime() const { return m_byteTime; }

    // Bytes read off the terminal at `now` follow each other on the line from the moment the
    // line is free; returns the time the byte at `offset` of this chunk has fully arrived.
    void receive(double now, int count);
    double arrivalOf(int offset) const;

    // Queues bytes to be sent once `readyAt` has come and the bytes before them are out.
    void send(double readyAt, const QByteArray &bytes);
    // The bytes that have fully left the line by `now`, in order.
    QByteArray takeDue(double now);
    // When the next queued byte will have left the line.
    std::optional<double> nextDue() const;
    // When the last byte of the answer now being sent will have left the line.
    std::optional<double> headEnd() const;
    bool sending() const { return !m_queue.empty(); }
    // The other end went away: whatever was still to be sent is lost.
    void drop();

private:
    struct Pending {
        double readyAt;
        QByteArray bytes;
    };
    double headStart() const;

    double m_byteTime;
    double m_receiveFreeAt = 0;
    double m_chunkStart = 0;
    double m_sendFreeAt = 0;
    std::deque<Pending> m_queue;
    int m_headSent = 0;
};
