/*
 * Decides whether the bytes of bank 1 are a configuration and reads its little-endian record count
 * and checksum. The checksum is the plain sum of the bytes before offset 0x7FC.
 */
#include "DeviceBank1.h"

#include <QtEndian>

namespace {

constexpr int CountOffset = 0x024;
constexpr int ChecksumOffset = 0x7FC;

quint32 u32At(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

} // namespace

QString DeviceBank1::whyNoConfiguration(const QByteArray &bank1)
{
    if (bank1.size() != Size)
        return QStringLiteral("bank 1 came back as %1 bytes instead of %2").arg(bank1.size()).arg(Size);
    // Tested before the checksum, which would fail as well but say less: 2044 bytes of FF add up
    // to 521220, while the stored value reads 4294967295.
    if (bank1.count(char(0xFF)) == Size)
        return QStringLiteral("bank 1 is erased (all bytes FF)");
    if (storedChecksum(bank1) != computedChecksum(bank1))
        return QStringLiteral("the checksum of bank 1 is wrong (stored %1, computed %2)")
            .arg(storedChecksum(bank1))
            .arg(computedChecksum(bank1));
    if (recordCount(bank1) > MaxRecords)
        return QStringLiteral("bank 1 counts %1 records, more than %2")
            .arg(recordCount(bank1))
            .arg(MaxRecords);
    return {};
}

quint32 DeviceBank1::recordCount(const QByteArray &bank1)
{
    // Too few bytes give 0 instead of a read past the end.
    return bank1.size() >= CountOffset + 4 ? u32At(bank1, CountOffset) : 0;
}

quint32 DeviceBank1::storedChecksum(const QByteArray &bank1)
{
    return bank1.size() >= ChecksumOffset + 4 ? u32At(bank1, ChecksumOffset) : 0;
}

quint32 DeviceBank1::computedChecksum(const QByteArray &bank1)
{
    quint32 sum = 0;
    for (int i = 0; i < qMin(int(bank1.size()), ChecksumOffset); ++i)
        sum += quint8(bank1.at(i));
    return sum;
}
