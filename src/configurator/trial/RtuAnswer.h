#pragma once

#include <QByteArray>

// What became of one request on the line: its answer, an exception, no answer within the
// time-out, a damaged answer (bad CRC, wrong length) or an answer after the time-out.
struct RtuAnswer {
    enum class Kind { Answer, Exception, NoAnswer, Damaged, Late };

    Kind kind = Kind::NoAnswer;
    QByteArray frame; // the frame that decided it, as received (with its CRC); empty for none
    double ms = 0;    // from the start of the request to the last byte of the frame
    int tries = 1;

    // The exception code of an exception answer.
    int exceptionCode() const;
    // The bytes after the function code, without the CRC.
    QByteArray data() const;
};
