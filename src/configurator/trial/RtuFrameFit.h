#pragma once

#include <QByteArray>

// How bytes received on a Modbus RTU line relate to the request that waits for its answer. An RTU
// answer carries no request number: it belongs to a request only when its slave address, its
// function code (or the exception flag over it) and its byte count or echo fit that request.
class RtuFrameFit {
public:
    // The length of the answer frame at the start of bytes, told by its first bytes: 0 while too
    // few have come, -1 for a function code no answer has.
    static int answerLength(const QByteArray &bytes);
    // The bytes come from the slave asked, with the function asked (or its exception).
    static bool addressed(const QByteArray &request, const QByteArray &bytes);
    // A whole frame with a good CRC is the answer to request (given without its CRC).
    static bool fits(const QByteArray &request, const QByteArray &frame);
    // The bytes one answer to request takes on the line, CRC included.
    static int expectedLength(const QByteArray &request);
};
