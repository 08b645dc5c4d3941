#include "ModbusCrc.h"

#include <array>

namespace {

std::array<quint16, 256> makeCrcTable()
{
    std::array<quint16, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        quint16 value = quint16(byte);
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? quint16((value >> 1) ^ 0xA001) : quint16(value >> 1);
        table[size_t(byte)] = value;
    }
    return table;
}

} // namespace

quint16 ModbusCrc::of(const char *data, qsizetype size)
{
    static const std::array<quint16, 256> table = makeCrcTable();
    quint16 value = 0xFFFF;
    for (qsizetype i = 0; i < size; ++i)
        value = quint16((value >> 8) ^ table[(value ^ quint8(data[i])) & 0xFF]);
    return value;
}

bool ModbusCrc::matches(const char *frame, qsizetype size)
{
    if (size < 4)
        return false;
    const quint16 expected = of(frame, size - 2);
    return quint8(frame[size - 2]) == (expected & 0xFF) && quint8(frame[size - 1]) == expected >> 8;
}

QByteArray ModbusCrc::appended(const QByteArray &body)
{
    const quint16 value = of(body);
    return body + char(value & 0xFF) + char(value >> 8);
}
