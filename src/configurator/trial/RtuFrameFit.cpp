/*
 * Judges from the bytes alone whether a frame can be the answer to a request, and how long it
 * should be. Checksums are not verified here.
 */
#include "RtuFrameFit.h"

namespace {

constexpr quint8 exceptionFlag = 0x80;
constexpr int crcBytes = 2;
constexpr int exceptionLength = 5;
constexpr int echoLength = 8;

// High byte first: 01 02 gives 258.
int wordAt(const QByteArray &bytes, int offset)
{
    return (quint8(bytes.at(offset)) << 8) | quint8(bytes.at(offset + 1));
}

// Coils and statuses are packed eight to a byte, so 10 of them need 2 bytes, while 10 registers
// need 20. The request must have at least six bytes.
int readByteCount(const QByteArray &request)
{
    const int function = quint8(request.at(1));
    const int count = wordAt(request, 4);
    return function <= 2 ? (count + 7) / 8 : 2 * count;
}

} // namespace

// Returns 0 while too few bytes are there to tell, and -1 for a function it does not know.
int RtuFrameFit::answerLength(const QByteArray &bytes)
{
    if (bytes.size() < 2)
        return 0;
    const int function = quint8(bytes.at(1));
    if (function & exceptionFlag)
        return exceptionLength;
    switch (function) {
    case 1:
    case 2:
    case 3:
    case 4:
        return bytes.size() < 3 ? 0 : 3 + quint8(bytes.at(2)) + crcBytes;
    case 5:
    case 6:
    case 15:
    case 16:
        return echoLength;
    default:
        return -1;
    }
}

bool RtuFrameFit::addressed(const QByteArray &request, const QByteArray &bytes)
{
    if (bytes.isEmpty() || request.size() < 2 || bytes.at(0) != request.at(0))
        return false;
    // A lone address byte passes, so a frame can be checked while it is still coming in. The
    // exception flag is masked out, since an exception answers the same function.
    return bytes.size() < 2 || (quint8(bytes.at(1)) & ~exceptionFlag) == quint8(request.at(1));
}

bool RtuFrameFit::fits(const QByteArray &request, const QByteArray &frame)
{
    if (request.size() < 6 || frame.size() < exceptionLength || !addressed(request, frame))
        return false;
    const int function = quint8(request.at(1));
    // Must precede the checks below, as an exception carries neither byte count nor echo.
    if (quint8(frame.at(1)) & exceptionFlag)
        return frame.size() == exceptionLength;
    if (function <= 4)
        return quint8(frame.at(2)) == readByteCount(request) && frame.size() == expectedLength(request);
    // A single write echoes address and value, a multiple one its address and count.
    return frame.size() == echoLength && frame.mid(2, 4) == request.mid(2, 4);
}

int RtuFrameFit::expectedLength(const QByteArray &request)
{
    if (request.size() < 6)
        return exceptionLength;
    return quint8(request.at(1)) <= 4 ? 3 + readByteCount(request) + crcBytes : echoLength;
}
