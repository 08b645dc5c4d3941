/*
 * Produces the two banks of a folder by one of two routes, both ending in an Image whose error
 * text decides ok(). load() picks the route: a bank1.bin directly in the folder leads to
 * readImageFolder(), otherwise the XML files go through USavebincc in memory. Since load() looks
 * only at the folder itself, a configuration folder whose bin subfolder holds an image is still
 * composed from its XML files.
 */
#include "ImageSource.h"

#include "Bank1Layout.h"
#include "Bank2Layout.h"
#include "BoundedFile.h"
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

// Whatever stands under the name counts, a FIFO or a link too: the reader then says what is
// wrong with it, rather than the folder being taken for one without an image.
bool holdsImage(const QString &folder)
{
    // exists() follows links and is false for a dangling one, so isSymLink() is needed to catch
    // that case.
    const QFileInfo bank1(bankPath(folder, "bank1.bin"));
    return bank1.exists() || bank1.isSymLink();
}

bool readBankInto(const QString &path, int bank, QByteArray &bytes, QString &error)
{
    std::optional<QByteArray> read = ImageSource::readBank(path, bank, error);
    // On failure bytes keeps its former content and error tells why.
    if (read)
        bytes = std::move(*read);
    return read.has_value();
}

} // namespace

std::optional<QByteArray> ImageSource::readBank(const QString &path, int bank, QString &error)
{
    const qint64 bound =
        bank == 1 ? Bank1Layout::Size : qint64(USavebincc::Max_Records) * Bank2Layout::RecordSize;
    return BoundedFile::read(path, bound, error);
}

ImageSource::Image ImageSource::readImageFolder(const QString &folder)
{
    Image image;
    if (!QFileInfo(folder).isDir()) {
        image.error = QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(folder));
        return image;
    }
    const QString binFolder = QDir(folder).filePath(QStringLiteral("bin"));
    // bin is used only when the folder itself has no bank1.bin. When neither has one, the folder
    // stays chosen and the read below supplies the error.
    const QString imageFolder = !holdsImage(folder) && holdsImage(binFolder) ? binFolder : folder;
    image.bank1Path = bankPath(imageFolder, "bank1.bin");
    image.bank2Path = bankPath(imageFolder, "bank2.bin");
    // A failed bank 1 skips bank 2, so the first error is the one kept. If only bank 2 fails,
    // bank1 stays filled, hence callers must test ok() and not the bytes.
    if (readBankInto(image.bank1Path, 1, image.bank1, image.error))
        readBankInto(image.bank2Path, 2, image.bank2, image.error);
    return image;
}

ImageSource::Image ImageSource::load(const QString &folder)
{
    if (holdsImage(folder))
        return readImageFolder(folder);
    // A folder that does not exist passes this test and gets its message from compose().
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
    // Set before the checks, so a failed composition is marked as composed too.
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
