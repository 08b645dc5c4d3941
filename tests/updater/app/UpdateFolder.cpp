/*
 * Builds the folder and image files that updater tests work on, and redirects TMPDIR so that
 * temporary files can be found and counted. lay() comes first, since readBackFiles() searches the
 * paths it stores; restoreTemporary() undoes the redirection, which applies to the whole process.
 */
#include "UpdateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool UpdateFolder::lay(const QString &folder, const QByteArray &firmware, const QByteArray &bank1,
                       const QByteArray &bank2)
{
    const QDir root(folder);
    if (!root.mkpath(QStringLiteral("MASTER")) || !root.mkpath(QStringLiteral("bin")))
        return false;
    if (!root.mkpath(QStringLiteral("tmp")))
        return false;
    temporaryPath = root.filePath(QStringLiteral("tmp"));
    // Saved only once, so a second lay() does not take the first one's tmp for the original.
    if (!qEnvironmentVariableIsSet("GW_TEST_OWN_TMPDIR"))
        qputenv("GW_TEST_OWN_TMPDIR", qgetenv("TMPDIR"));
    qputenv("TMPDIR", QFile::encodeName(temporaryPath));
    firmwarePath = root.filePath(QStringLiteral("MASTER/sim40723.sim"));
    imagesPath = root.filePath(QStringLiteral("bin")) + QLatin1Char('/');
    return writeFile(firmwarePath, firmware) && writeFile(imagesPath + QStringLiteral("bank1.bin"), bank1) &&
           writeFile(imagesPath + QStringLiteral("bank2.bin"), bank2);
}

void UpdateFolder::restoreTemporary()
{
    if (!qEnvironmentVariableIsSet("GW_TEST_OWN_TMPDIR"))
        return;
    const QByteArray own = qgetenv("GW_TEST_OWN_TMPDIR");
    // Empty stands for a TMPDIR that was not set before, so it is removed again.
    if (own.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", own);
    qunsetenv("GW_TEST_OWN_TMPDIR");
}

QStringList UpdateFolder::readBackFiles() const
{
    const QStringList pattern{QStringLiteral("*.b79")};
    QStringList files = QDir(QFileInfo(firmwarePath).path()).entryList(pattern, QDir::Files) +
                        QDir(imagesPath).entryList(pattern, QDir::Files);
    const QDir temporary(temporaryPath);
    for (const QString &folder : temporary.entryList({QStringLiteral("gatewright-readback-*")}, QDir::Dirs))
        files += QDir(temporary.filePath(folder)).entryList(pattern, QDir::Files);
    return files;
}

bool UpdateFolder::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure too.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray UpdateFolder::bank1(quint32 records, quint8 seed)
{
    QByteArray bytes(2048, '\0');
    for (int i = 0; i < 0x7FC; ++i)
        bytes[i] = char(quint8(seed + i * 7));
    const auto putU32 = [&bytes](int offset, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = char(quint8(value >> (8 * i)));
    };
    // The count overwrites part of the pattern, so it must be in place before the sum is taken: 4
    // records are stored as 04 00 00 00.
    putU32(0x24, records);
    quint32 sum = 0;
    // Covers the 2044 bytes before the checksum, not the checksum itself.
    for (int i = 0; i < 0x7FC; ++i)
        sum += quint8(bytes.at(i));
    putU32(0x7FC, sum);
    return bytes;
}

QByteArray UpdateFolder::bank2(quint32 records, quint8 seed)
{
    // 4 records give 128 bytes, none an empty array.
    QByteArray bytes(qsizetype(records) * 32, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(quint8(seed + i * 3));
    return bytes;
}
