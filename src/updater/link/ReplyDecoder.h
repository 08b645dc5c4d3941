#pragma once

#include <QByteArray>

// Decodes the boot loader's answer to a read command: hexadecimal digit pairs followed by two
// digits of checksum, the XOR of the decoded bytes.
class ReplyDecoder {
public:
    // Most bytes one reply may hold; digits beyond are not stored.
    static constexpr int Capacity = 2049;

    struct Result {
        QByteArray data; // the completed bytes, in order
        bool valid = false;
    };

    // Characters the link waits for before it decodes an answer to a read of n bytes.
    static int expectedLength(int n) { return 2 * n + 2; }

    // All but the last two characters are data: "0"-"9" and "A"-"F" are digits, any other
    // character is skipped without disturbing the pairing. The last two characters are the
    // checksum, hexadecimal digits of either case. The reply is valid when they equal the XOR of
    // the data bytes.
    static Result decode(const QByteArray &taken);
};
