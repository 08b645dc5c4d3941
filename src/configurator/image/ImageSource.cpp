#include "ImageSource.h"

#include "CaseInsensitiveFile.h"
#include "ConfigurationFiles.h"
#include "USavebincc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString bankPath(const QString &folder, const char *name)
{
    return CaseInsensitiveFile::find(folder, QString::fromLatin1(name));
}

bool holdsImage(const QString &folder)
{
    return QFileInfo(bankPath(folder, "bank1.bin")).isFile();
}

bool readBank(const QString &path, QByteArray &bytes, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    bytes = file.readAll();
    return true;
}

} // namespace

ImageSource::Image ImageSource::readImageFolder(const QString &folder)
{
    Image image;
    if (!QFileInfo(folder).isDir()) {
        image.error = QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(folder));
        return image;
    }
    const QString binFolder = QDir(folder).filePath(QStringLiteral("bin"));
    const QString imageFolder = !holdsImage(folder) && holdsImage(binFolder) ? binFolder : folder;
    image.bank1Path = bankPath(imageFolder, "bank1.bin");
    image.bank2Path = bankPath(imageFolder, "bank2.bin");
    if (readBank(image.bank1Path, image.bank1, image.error))
        readBank(image.bank2Path, image.bank2, image.error);
    return image;
}

ImageSource::Image ImageSource::load(const QString &folder)
{
    if (holdsImage(folder))
        return readImageFolder(folder);
    if (QFileInfo(folder).isDir() && ConfigurationFiles::existing(folder).isEmpty()) {
        Image image;
        image.error = QStringLiteral("%1 holds neither a configuration (ParGen.xml, COB_Request.xml, "
                                     "COB_Setting.xml) nor an image (bank1.bin, bank2.bin).")
                          .arg(QDir::toNativeSeparators(folder));
        return image;
    }
    return compose(folder);
}

ImageSource::Image ImageSource::compose(const QString &folder)
{
    Image image;
    image.composed = true;
    if (!QFileInfo(folder).isDir()) {
        image.error = QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(folder));
        return image;
    }
    const QDir dir(folder);
    USavebincc composer;
    composer.setFiles(dir.filePath(QStringLiteral("ParGen.xml")),
                      dir.filePath(QStringLiteral("COB_Request.xml")),
                      dir.filePath(QStringLiteral("COB_Setting.xml")));
    if (!composer.Create_Bin()) {
        image.error = composer.errorText();
        return image;
    }
    image.bank1 = composer.bank1();
    image.bank2 = composer.bank2();
    return image;
}
