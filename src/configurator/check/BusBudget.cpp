/*
 * Works out serial times as characters times bits per character over the baud rate, and CAN frame
 * sizes in bits, both from the data size of one read.
 */
#include "BusBudget.h"

#include <algorithm>

namespace {

constexpr int maxCanData = 8;
constexpr quint32 fixedSilenceAbove = 19200;
constexpr double fixedSilenceMs = 1.75;
constexpr double silenceCharacters = 3.5;

int dataBytes(bool registers, int quantity)
{
    // Coils and inputs fill whole bytes: 9 of them take (9 + 7) / 8 = 2, while 9 registers take
    // 18.
    return registers ? 2 * quantity : (quantity + 7) / 8;
}

} // namespace

int BusBudget::readResponseBytes(bool registers, int quantity)
{
    return 5 + dataBytes(registers, quantity);
}

double BusBudget::silenceMs(quint32 baud)
{
    if (baud > fixedSilenceAbove)
        return fixedSilenceMs;
    return silenceCharacters * BitsPerCharacter * 1000.0 / baud;
}

double BusBudget::readLineMs(bool registers, int quantity, quint32 baud)
{
    const int characters = readRequestBytes() + readResponseBytes(registers, quantity);
    return characters * BitsPerCharacter * 1000.0 / baud + 2 * silenceMs(baud);
}

int BusBudget::canDataBytes(bool registers, int quantity)
{
    return std::clamp(dataBytes(registers, quantity), 0, maxCanData);
}

int BusBudget::canFrameBits(bool extended, int dataBytes)
{
    // A standard frame with 8 data bytes gives 55 + 80 = 135.
    return (extended ? 80 : 55) + 10 * dataBytes;
}
