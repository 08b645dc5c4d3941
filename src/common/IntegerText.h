#pragma once

#include <QString>
#include <optional>

// The syntax of every numeric field of the configuration: optional leading blanks, an optional
// sign, then decimal digits or hexadecimal digits after "$", "x", "X", "0x" or "0X". Nothing may
// follow the digits and the value must fit a signed 32-bit integer.
class IntegerText {
public:
    static std::optional<qint32> parse(const QString &text);

    // The value, or -1 for an invalid text: every range check of the editors starts at 0 or 1,
    // so an invalid text fails all of them.
    static qint32 valueOrMinusOne(const QString &text);

    // The value of one hexadecimal digit (0-9, A-F, a-f), or -1: for the readers of logs and
    // captures, which parse bytes without a text conversion.
    static constexpr int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    }
};
