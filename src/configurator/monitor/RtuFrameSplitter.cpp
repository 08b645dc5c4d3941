/*
 * Cuts a stream of timed bytes into request, answer, exception and damaged frames and passes each
 * to a handler. feed and idle decide whether a silence has ended the burst, then split walks the
 * buffer from m_start, asking fitAtStart whether a frame begins there. Bytes that fit nothing
 * collect in a damaged stretch, given out before the next frame so that frames reach the handler
 * in line order. The last request is remembered, as it settles how ambiguous bytes are read. The
 * handler runs inside feed or idle, not later.
 */
#include "RtuFrameSplitter.h"

#include "ModbusCrc.h"

#include <algorithm>

namespace {

constexpr int HighestSlave = 247;
constexpr int ExceptionBit = 0x80;
constexpr int ExceptionLength = 5;
constexpr int FixedLength = 8;     // reads and single writes; the answer of a multiple write
constexpr int ReadAnswerExtra = 5; // address, function, byte count, CRC
// Slave, function, start address (2), register or coil count (2), byte count and CRC (2) make 9;
// writing two registers adds 4 data bytes, 13 in all.
constexpr int WriteRequestExtra = 9;
constexpr int LeastFrame = 4;

bool isRead(int function)
{
    return function >= 1 && function <= 4;
}

bool isMultipleWrite(int function)
{
    return function == 15 || function == 16;
}

bool isSingleWrite(int function)
{
    return function == 5 || function == 6;
}

} // namespace

RtuFrameSplitter::RtuFrameSplitter(double characterUs, qint64 silenceUs, Handler handler)
    : m_characterUs(characterUs), m_silenceUs(silenceUs), m_handler(std::move(handler))
{
}

void RtuFrameSplitter::feed(qint64 timeUs, const char *data, qsizetype size)
{
    if (size <= 0)
        return;
    // Only the last byte's time is known, so the others are dated back by one character each: 8
    // bytes at 1000 us each, read at 20000, began to complete at 13000.
    const qint64 firstByteUs = timeUs - qint64(double(size - 1) * m_characterUs);
    // One more character is taken off because times mark the end of a byte, while the silence
    // lasts until the start of the next. The old burst must be closed before the new bytes are
    // appended, or both would be read as one.
    if (m_lastByteUs >= 0 && firstByteUs - qint64(m_characterUs) - m_lastByteUs > m_silenceUs)
        split(true);
    m_buffer.append(data, size);
    for (qsizetype i = 0; i < size; ++i) {
        const qint64 byteUs = timeUs - qint64(double(size - 1 - i) * m_characterUs);
        // The back-dated times of a block may reach into the block before it; the maximum keeps
        // m_times from running backwards.
        m_lastByteUs = std::max(m_lastByteUs, byteUs);
        m_times.push_back(m_lastByteUs);
    }
    split(false);
}

void RtuFrameSplitter::idle(qint64 nowUs)
{
    if (m_start < m_buffer.size() && nowUs - m_lastByteUs > m_silenceUs)
        split(true);
}

void RtuFrameSplitter::discard()
{
    m_buffer.clear();
    m_times.clear();
    m_start = 0;
    m_damagedFrom = -1;
}

bool RtuFrameSplitter::expectsAnswer(int slave, int function) const
{
    // The exception bit is masked out, so an exception 0x83 matches a waiting request with
    // function 0x03.
    return m_waitingRequest.size() >= 2 && quint8(m_waitingRequest.at(0)) == slave &&
           quint8(m_waitingRequest.at(1)) == (function & ~ExceptionBit);
}

RtuFrameSplitter::Fit RtuFrameSplitter::fitAtStart(Candidate &found, bool endOfBurst) const
{
    const char *bytes = m_buffer.constData() + m_start;
    const qsizetype available = m_buffer.size() - m_start;
    if (available < 2)
        return endOfBurst ? Fit::None : Fit::NeedMore;
    const int slave = quint8(bytes[0]);
    const int function = quint8(bytes[1]);
    if (slave > HighestSlave)
        return Fit::None;

    // The likelier reading goes first, chosen by whether a request of this slave and function is
    // waiting. A length of 0 means that the byte count has not arrived yet.
    Candidate candidates[2];
    int count = 0;
    const bool answerFirst = expectsAnswer(slave, function);
    if (function & ExceptionBit) {
        if (isRead(function & ~ExceptionBit) || isSingleWrite(function & ~ExceptionBit) ||
            isMultipleWrite(function & ~ExceptionBit))
            candidates[count++] = {ExceptionLength, HeardFrame::Kind::Exception};
    } else if (isRead(function)) {
        const Candidate request{FixedLength, HeardFrame::Kind::Request};
        const Candidate answer{available >= 3 ? ReadAnswerExtra + quint8(bytes[2]) : 0,
                               HeardFrame::Kind::Answer};
        candidates[count++] = answerFirst ? answer : request;
        candidates[count++] = answerFirst ? request : answer;
    } else if (isSingleWrite(function)) {
        // The answer repeats the request byte for byte; emitFrame tells which one it is.
        candidates[count++] = {FixedLength, HeardFrame::Kind::Request};
    } else if (isMultipleWrite(function)) {
        const Candidate request{available >= 7 ? WriteRequestExtra + quint8(bytes[6]) : 0,
                                HeardFrame::Kind::Request};
        const Candidate answer{FixedLength, HeardFrame::Kind::Answer};
        candidates[count++] = answerFirst ? answer : request;
        candidates[count++] = answerFirst ? request : answer;
    } else if (endOfBurst && available >= LeastFrame && available <= MaxFrameBytes &&
               ModbusCrc::matches(bytes, available)) {
        // A function this line's master does not use: only a silence tells where it ends.
        found = {int(available), answerFirst ? HeardFrame::Kind::Answer : HeardFrame::Kind::Request};
        return Fit::Frame;
    }

    bool needMore = false;
    for (int i = 0; i < count; ++i) {
        const Candidate &candidate = candidates[i];
        if (candidate.length == 0 || candidate.length > available) {
            needMore = true;
            // While the likelier reading is incomplete, the other is not tried, as a chance CRC
            // match would cut the frame short. At the end of a burst no more bytes will come, so
            // the second reading gets its turn.
            if (i == 0 && !endOfBurst)
                return Fit::NeedMore;
            continue;
        }
        if (ModbusCrc::matches(bytes, candidate.length)) {
            found = candidate;
            return Fit::Frame;
        }
    }
    return needMore && !endOfBurst ? Fit::NeedMore : Fit::None;
}

void RtuFrameSplitter::split(bool endOfBurst)
{
    while (m_start < m_buffer.size()) {
        Candidate found;
        const Fit fit = fitAtStart(found, endOfBurst);
        if (fit == Fit::NeedMore)
            break;
        if (fit == Fit::Frame) {
            // The damaged stretch ends at m_start, so it has to go out before emitFrame moves
            // m_start past the frame.
            emitDamaged();
            emitFrame(found.length, found.kind);
            continue;
        }
        if (m_damagedFrom < 0)
            m_damagedFrom = m_start;
        ++m_start;
        if (m_start - m_damagedFrom >= MaxFrameBytes)
            emitDamaged(); // a long stretch of noise: given out in pieces, held in bounded memory
    }
    if (endOfBurst) {
        m_start = m_buffer.size();
        emitDamaged();
    }
    // Bytes of an open damaged stretch are kept along with the undecided ones. With m_damagedFrom
    // 6 and m_start 10, six bytes go and the indexes become 0 and 4. m_buffer and m_times must
    // lose the same number, since they share indexes.
    const qsizetype keep = m_damagedFrom >= 0 ? m_damagedFrom : m_start;
    if (keep > 0) {
        m_buffer.remove(0, keep);
        m_times.erase(m_times.begin(), m_times.begin() + keep);
        m_start -= keep;
        if (m_damagedFrom >= 0)
            m_damagedFrom -= keep;
    }
}

void RtuFrameSplitter::emitFrame(int length, HeardFrame::Kind kind)
{
    HeardFrame frame;
    frame.bytes = m_buffer.mid(m_start, length);
    // An echo equal to the waiting request is its answer; the bytes alone cannot tell.
    if (isSingleWrite(quint8(frame.bytes.at(1))) && frame.bytes == m_waitingRequest)
        kind = HeardFrame::Kind::Answer;
    frame.kind = kind;
    frame.startUs = m_times[size_t(m_start)] - qint64(m_characterUs);
    frame.endUs = m_times[size_t(m_start + length - 1)];
    m_start += length;
    // Just one request waits at a time: a new one replaces it, an answer or exception clears it.
    if (kind == HeardFrame::Kind::Request)
        m_waitingRequest = frame.bytes;
    else
        m_waitingRequest.clear();
    m_handler(frame);
}

void RtuFrameSplitter::emitDamaged()
{
    if (m_damagedFrom < 0)
        return;
    HeardFrame frame;
    frame.kind = HeardFrame::Kind::Damaged;
    frame.bytes = m_buffer.mid(m_damagedFrom, m_start - m_damagedFrom);
    frame.startUs = m_times[size_t(m_damagedFrom)] - qint64(m_characterUs);
    frame.endUs = m_times[size_t(m_start - 1)];
    // Cleared before the handler is called. m_waitingRequest is left alone, so an answer that
    // follows noise is still recognised.
    m_damagedFrom = -1;
    m_handler(frame);
}
