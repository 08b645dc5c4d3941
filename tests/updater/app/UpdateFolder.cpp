#include "UpdateFolder.h"

#include <QDir>
#include <QFile>

bool UpdateFolder::lay(const QString &folder, const QByteArray &firmware, const QByteArray &bank1,
                       const QByteArray &bank2)
{
    const QDir root(folder);
    if (!root.mkpath(QStringLiteral("MASTER")) || !root.mkpath(QStringLiteral("bin")))
        return false;
    firmwarePath = root.filePath(QStringLiteral("MASTER/sim40723.sim"));
    imagesPath = root.filePath(QStringLiteral("bin")) + QLatin1Char('/');
    return writeFile(firmwarePath, firmware) && writeFile(imagesPath + QStringLiteral("bank1.bin"), bank1) &&
           writeFile(imagesPath + QStringLiteral("bank2.bin"), bank2);
}

bool UpdateFolder::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
