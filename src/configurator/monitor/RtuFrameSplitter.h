#pragma once

#include "HeardFrame.h"

#include <QByteArray>
#include <functional>
#include <vector>

// Splits the bytes heard on a Modbus RTU line into frames. A frame's length follows from its
// function code and, where it has one, its byte count; a length is taken only when the CRC at its
// end matches. Where request and answer share a function code, the request waiting for its answer
// decides which one a frame is. A silence longer than the line's frame gap ends whatever came
// before it: bytes that make no frame up to it are one damaged stretch. Without silences (a
// capture, an adapter that delivers in large blocks) the splitter resynchronises byte by byte:
// a damaged stretch ends where the next frame with a matching CRC begins.
class RtuFrameSplitter {
public:
    using Handler = std::function<void(const HeardFrame &frame)>;
    static constexpr int MaxFrameBytes = 256;

    // characterUs: the time of one character on the line; silenceUs: a gap that ends a frame
    // (3.5 characters, with room for the adapter's own delays).
    RtuFrameSplitter(double characterUs, qint64 silenceUs, Handler handler);

    // A block of bytes read at timeUs (when its last byte had arrived).
    void feed(qint64 timeUs, const char *data, qsizetype size);
    void feed(qint64 timeUs, const QByteArray &bytes) { feed(timeUs, bytes.constData(), bytes.size()); }
    // Time passes without bytes: after a silence the bytes held back are decided.
    void idle(qint64 nowUs);
    // Listening ends: bytes held back for a frame still arriving are dropped, not called damaged.
    void discard();
    qint64 lastByteUs() const { return m_lastByteUs; }
    qint64 silenceUs() const { return m_silenceUs; }

private:
    enum class Fit { Frame, NeedMore, None };
    struct Candidate {
        int length = 0;
        HeardFrame::Kind kind = HeardFrame::Kind::Request;
    };

    void split(bool endOfBurst);
    Fit fitAtStart(Candidate &found, bool endOfBurst) const;
    bool expectsAnswer(int slave, int function) const;
    void emitFrame(int length, HeardFrame::Kind kind);
    void emitDamaged();

    double m_characterUs;
    qint64 m_silenceUs;
    Handler m_handler;
    QByteArray m_buffer;
    std::vector<qint64> m_times; // arrival of each byte in m_buffer
    qsizetype m_start = 0;       // first byte not yet given out
    qsizetype m_damagedFrom = -1;
    qint64 m_lastByteUs = -1;
    QByteArray m_waitingRequest; // the last request, until its answer came
};
