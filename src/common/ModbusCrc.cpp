#include "ModbusCrc.h"

quint16 ModbusCrc::of(const QByteArray &bytes)
{
    quint16 value = 0xFFFF;
    for (const char byte : bytes) {
        value ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? quint16((value >> 1) ^ 0xA001) : quint16(value >> 1);
    }
    return value;
}

bool ModbusCrc::matches(const QByteArray &frame)
{
    if (frame.size() < 4)
        return false;
    const quint16 expected = of(frame.left(frame.size() - 2));
    return quint8(frame.at(frame.size() - 2)) == (expected & 0xFF) &&
           quint8(frame.at(frame.size() - 1)) == expected >> 8;
}

QByteArray ModbusCrc::appended(const QByteArray &body)
{
    const quint16 value = of(body);
    return body + char(value & 0xFF) + char(value >> 8);
}
