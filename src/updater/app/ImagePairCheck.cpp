#include "ImagePairCheck.h"

#include "BoundedFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr qsizetype CountOffset = 0x24;
constexpr qsizetype ChecksumOffset = 0x7FC;

quint32 littleEndian32(const QByteArray &bytes, qsizetype offset)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

quint32 byteSum(const QByteArray &bytes, qsizetype length)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < length; ++i)
        sum += quint8(bytes.at(i));
    return sum;
}

} // namespace

QString ImagePairCheck::problem(const QString &bank1Path, const QString &bank2Path)
{
    const QString bank1Name = QDir::toNativeSeparators(bank1Path);
    const QString bank2Name = QDir::toNativeSeparators(bank2Path);
    QString error;
    const std::optional<QByteArray> bank1 = BoundedFile::read(bank1Path, Bank1Size, error);
    if (!bank1)
        return error;
    if (bank1->size() != Bank1Size)
        return QStringLiteral("%1 holds %2 bytes instead of %3")
            .arg(bank1Name)
            .arg(bank1->size())
            .arg(Bank1Size);
    if (byteSum(*bank1, ChecksumOffset) != littleEndian32(*bank1, ChecksumOffset))
        return QStringLiteral("The checksum of %1 does not match its contents").arg(bank1Name);

    error = BoundedFile::check(bank2Path, Bank2Limit);
    if (!error.isEmpty())
        return error;
    const quint32 records = littleEndian32(*bank1, CountOffset);
    const qint64 expected = qint64(records) * RecordSize;
    const qint64 actual = QFileInfo(bank2Path).size();
    if (actual != expected)
        return QStringLiteral("%1 holds %2 bytes, but %3 counts %4 records of %5 bytes (%6 bytes): the two "
                              "files do not belong together")
            .arg(bank2Name)
            .arg(actual)
            .arg(bank1Name)
            .arg(records)
            .arg(RecordSize)
            .arg(expected);
    return {};
}
