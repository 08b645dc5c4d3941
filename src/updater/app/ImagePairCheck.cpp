/*
 * Reads bank 1 whole, then works out from its record count how long bank 2 must be. The first test
 * that fails ends the check with its reason, so the later tests can rely on the earlier ones. Of
 * bank 2 only the file size is compared with bank 1.
 */
#include "ImagePairCheck.h"

#include "BoundedFile.h"
#include "DeviceBank1.h"

#include <QDir>
#include <QFileInfo>

QString ImagePairCheck::problem(const QString &bank1Path, const QString &bank2Path)
{
    const QString bank1Name = QDir::toNativeSeparators(bank1Path);
    const QString bank2Name = QDir::toNativeSeparators(bank2Path);
    QString error;
    const std::optional<QByteArray> bank1 = BoundedFile::read(bank1Path, Bank1Size, error);
    if (!bank1)
        return error;
    // The size must be exact before the checksum and the record count are taken from these bytes.
    if (bank1->size() != Bank1Size)
        return QStringLiteral("%1 holds %2 bytes instead of %3")
            .arg(bank1Name)
            .arg(bank1->size())
            .arg(Bank1Size);
    if (DeviceBank1::storedChecksum(*bank1) != DeviceBank1::computedChecksum(*bank1))
        return QStringLiteral("The checksum of %1 does not match its contents").arg(bank1Name);

    error = BoundedFile::check(bank2Path, Bank2Limit);
    if (!error.isEmpty())
        return error;
    const quint32 records = DeviceBank1::recordCount(*bank1);
    // Widened before multiplying, so a huge count cannot wrap: 100 records make 3200 bytes.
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
