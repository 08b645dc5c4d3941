/*
 * Decodes a reply in one pass, pairing digits and folding the bytes into a checksum that is
 * compared at the end.
 */
#include "ReplyDecoder.h"

namespace {

// Data digits are upper case only.
int dataDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Checksum digits may be of either case.
int checksumDigit(char c)
{
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return dataDigit(c);
}

} // namespace

ReplyDecoder::Result ReplyDecoder::decode(const QByteArray &taken)
{
    Result result;
    if (taken.size() < 2)
        return result;
    quint8 running = 0;
    int high = -1;
    for (qsizetype i = 0; i < taken.size() - 2; ++i) {
        const int digit = dataDigit(taken.at(i));
        if (digit < 0)
            continue;
        // The first digit of a pair waits in high; one left without a partner is dropped.
        if (high < 0) {
            high = digit;
            continue;
        }
        const quint8 byte = quint8(high << 4 | digit);
        high = -1;
        running ^= byte;
        // Bytes beyond the capacity are not stored but still count in the checksum.
        if (result.data.size() < Capacity)
            result.data += char(byte);
    }
    const int checkHigh = checksumDigit(taken.at(taken.size() - 2));
    const int checkLow = checksumDigit(taken.at(taken.size() - 1));
    // Example: "4A0F45" gives the bytes 0x4A and 0x0F, whose XOR is 0x45, so it is valid.
    result.valid = checkHigh >= 0 && checkLow >= 0 && quint8(checkHigh << 4 | checkLow) == running;
    return result;
}
