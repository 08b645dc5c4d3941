#include "ImagePairFolder.h"

#include "AtomicFile.h"
#include "FaultPoint.h"
#include "PlatformFiles.h"
#include "SystemErrorText.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

namespace {

const QString Bank1Name = QStringLiteral("bank1.bin");
const QString Bank2Name = QStringLiteral("bank2.bin");

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool isImageFile(const QString &name)
{
    return name.compare(Bank1Name, Qt::CaseInsensitive) == 0 ||
           name.compare(Bank2Name, Qt::CaseInsensitive) == 0;
}

// The bin folder and the names of the helper folders beside it.
struct Places {
    QString bin;     // .../bin
    QString parent;  // the configuration folder
    QString newStem; // ".bin.new-"
    QString oldStem; // ".bin.old-"
    QString fresh() const { return freshName(newStem); }
    QString aside() const { return freshName(oldStem); }

private:
    QString freshName(const QString &stem) const
    {
        return QDir(parent).filePath(stem + QString::number(QRandomGenerator::global()->generate(), 36));
    }
};

Places placesOf(const QString &binFolder)
{
    const QFileInfo info(QDir::cleanPath(QDir(binFolder).absolutePath()));
    const QString name = info.fileName();
    return {info.absoluteFilePath(), info.absolutePath(), QLatin1Char('.') + name + QStringLiteral(".new-"),
            QLatin1Char('.') + name + QStringLiteral(".old-")};
}

// Removes a helper folder: the image files in it and the files that are also in bin (hard links
// made for the swap). Anything else stays, and then the folder does too: nothing is lost.
void clearHelperFolder(const QString &folder, const QString &bin)
{
    const QDir dir(folder);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : entries) {
        const QString path = dir.filePath(name);
        if (isImageFile(name) || PlatformFiles::sameFile(path, QDir(bin).filePath(name)))
            PlatformFiles::remove(path);
    }
    PlatformFiles::removeFolder(folder);
}

// Mends what an interrupted save left: an old bin set aside and no bin (the fallback's window),
// and helper folders.
void repair(const Places &places)
{
    const QDir parent(places.parent);
    const QStringList filter = {places.newStem + QLatin1Char('*'), places.oldStem + QLatin1Char('*')};
    const QStringList helpers = parent.entryList(filter, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    if (!QFileInfo::exists(places.bin)) {
        for (const QString &name : helpers) {
            if (name.startsWith(places.oldStem) && PlatformFiles::rename(parent.filePath(name), places.bin))
                break;
        }
    }
    for (const QString &name : helpers) {
        if (QFileInfo::exists(parent.filePath(name)))
            clearHelperFolder(parent.filePath(name), places.bin);
    }
}

// Why bin cannot take a new pair: it is no folder, or an image name is taken by something that
// is not a file (a folder would be lost from sight). Empty when it can.
QString unusableBin(const QString &bin)
{
    const QFileInfo info(bin);
    if (!info.exists())
        return {};
    if (!info.isDir())
        return QStringLiteral("Cannot write into %1: it is not a folder").arg(shown(bin));
    const QFileInfoList entries =
        QDir(bin).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (isImageFile(entry.fileName()) && (entry.isDir() || (!entry.isFile() && !entry.isSymLink())))
            return QStringLiteral("Cannot write %1: it is not a file").arg(shown(entry.absoluteFilePath()));
    }
    return {};
}

// Hard links of bin's other files, so that they stay in bin after the swap. Returns false when
// one cannot be carried over.
bool linkOtherFiles(const QString &bin, const QString &fresh)
{
    const QDir dir(bin);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (isImageFile(entry.fileName()))
            continue;
        if (entry.isDir() && !entry.isSymLink()) {
            errno = EISDIR;
            return false;
        }
        if (!PlatformFiles::addName(entry.absoluteFilePath(), QDir(fresh).filePath(entry.fileName())))
            return false;
    }
    return true;
}

QString stage(const Places &places, const QString &fresh, const QByteArray &bank1, const QByteArray &bank2)
{
    const auto binStatus = PlatformFiles::status(places.bin);
    const bool hasBin = binStatus.has_value();
    if (!PlatformFiles::makeFolder(fresh, hasBin ? binStatus->permissions : 0777))
        return QStringLiteral("Cannot create a folder in %1: %2")
            .arg(shown(places.parent), SystemErrorText::of(errno));
    QString error = AtomicFile::createNew(QDir(fresh).filePath(Bank1Name), bank1);
    FaultPoint::reached("image.bank1");
    if (error.isEmpty())
        error = AtomicFile::createNew(QDir(fresh).filePath(Bank2Name), bank2);
    FaultPoint::reached("image.bank2");
    if (error.isEmpty() && hasBin && !linkOtherFiles(places.bin, fresh))
        error = QStringLiteral("Cannot replace the image in %1: it holds a folder or a file that cannot be "
                               "carried over (%2)")
                    .arg(shown(places.bin), SystemErrorText::of(errno));
    if (!error.isEmpty())
        return error.replace(fresh, places.bin);
    AtomicFile::syncFolder(fresh);
    FaultPoint::reached("image.staged");
    return {};
}

// Gives bin the fresh folder's content; afterwards 'fresh' names the old folder (when there was
// one). Returns the reason on failure.
QString swapIn(const Places &places, const QString &fresh)
{
    if (!QFileInfo::exists(places.bin)) {
        if (PlatformFiles::rename(fresh, places.bin))
            return {};
    } else if (PlatformFiles::exchange(fresh, places.bin)) {
        return {};
    } else if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
        // The file system cannot swap: bin goes aside first, the fresh folder follows.
        const QString aside = places.aside();
        if (PlatformFiles::rename(places.bin, aside)) {
            FaultPoint::reached("image.aside");
            if (PlatformFiles::rename(fresh, places.bin)) {
                PlatformFiles::rename(aside, fresh);
                return {};
            }
            const int error = errno;
            PlatformFiles::rename(aside, places.bin);
            errno = error;
        }
    }
    return QStringLiteral("Cannot replace the image folder %1: %2")
        .arg(shown(places.bin), SystemErrorText::of(errno));
}

} // namespace

QString ImagePairFolder::replace(const QString &binFolder, const QByteArray &bank1, const QByteArray &bank2)
{
    const Places places = placesOf(binFolder);
    repair(places);
    if (const QString unusable = unusableBin(places.bin); !unusable.isEmpty())
        return unusable;
    const QString fresh = places.fresh();
    QString error = stage(places, fresh, bank1, bank2);
    if (error.isEmpty())
        error = swapIn(places, fresh);
    if (error.isEmpty()) {
        FaultPoint::reached("image.swapped");
        AtomicFile::syncFolder(places.parent);
    }
    clearHelperFolder(fresh, places.bin);
    return error;
}
