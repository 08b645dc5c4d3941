/*
 * Finds where a request ends by its function code, and computes and checks the CRC that closes it;
 * everything works on the bytes passed in and keeps no state.
 */
#include "RtuFrame.h"

int RtuFrame::requestLength(const QByteArray &buffer)
{
    if (buffer.size() < 2)
        return 0;
    switch (quint8(buffer.at(1))) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        return 8;
    case 15:
    case 16:
        // Seven bytes up to the byte count, the data, then two of CRC: writing two registers has a
        // count of 4 and so 13 bytes.
        return buffer.size() < 7 ? 0 : 9 + quint8(buffer.at(6));
    default:
        return -1;
    }
}

quint16 RtuFrame::crc(const QByteArray &bytes)
{
    quint16 value = 0xFFFF;
    for (const char byte : bytes) {
        value ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? quint16((value >> 1) ^ 0xA001) : quint16(value >> 1);
    }
    return value;
}

bool RtuFrame::crcMatches(const QByteArray &frame)
{
    if (frame.size() < 4)
        return false;
    const quint16 expected = crc(frame.left(frame.size() - 2));
    return quint8(frame.at(frame.size() - 2)) == (expected & 0xFF) &&
           quint8(frame.at(frame.size() - 1)) == expected >> 8;
}

QByteArray RtuFrame::withCrc(const QByteArray &body)
{
    const quint16 value = crc(body);
    return body + char(value & 0xFF) + char(value >> 8);
}
