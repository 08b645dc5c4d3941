/*
 * Tells where a request ends from its function code and leaves the CRC work to ModbusCrc.
 */
#include "RtuFrame.h"

#include "ModbusCrc.h"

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
        // Nine bytes surround the data: seven up to the byte count, two of CRC. Writing two
        // registers carries 4 data bytes, 13 in all.
        return buffer.size() < 7 ? 0 : 9 + quint8(buffer.at(6));
    default:
        return -1;
    }
}

quint16 RtuFrame::crc(const QByteArray &bytes)
{
    return ModbusCrc::of(bytes);
}

bool RtuFrame::crcMatches(const QByteArray &frame)
{
    return ModbusCrc::matches(frame);
}

QByteArray RtuFrame::withCrc(const QByteArray &body)
{
    return ModbusCrc::appended(body);
}
