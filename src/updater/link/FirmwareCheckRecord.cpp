/*
 * Packs the check record into its 12 bytes and keeps a running sum that can be carried from block
 * to block.
 */
#include "FirmwareCheckRecord.h"

#include <QtEndian>

QByteArray FirmwareCheckRecord::toBytes() const
{
    QByteArray bytes(Size, '\0');
    qToLittleEndian<quint32>(start, bytes.data());
    qToLittleEndian<quint32>(stop, bytes.data() + 4);
    qToLittleEndian<quint32>(sum, bytes.data() + 8);
    return bytes;
}

quint32 FirmwareCheckRecord::addToSum(quint32 sum, const char *bytes, qint64 count)
{
    for (qint64 i = 0; i < count; ++i)
        sum += quint8(bytes[i]);
    return sum;
}
