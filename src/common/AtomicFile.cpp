#include "AtomicFile.h"

#include "FaultPoint.h"
#include "FileDescriptor.h"
#include "PlatformFiles.h"
#include "SystemErrorText.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

namespace {

QString cannotWrite(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

// Fills the open, empty file and makes sure its bytes reached the disk. Returns 0 or errno.
int fillAndSync(int fd, const QByteArray &data)
{
    if (const int error = PlatformFiles::writeAll(fd, data))
        return error;
    if (!PlatformFiles::sync(fd))
        return errno;
    const auto status = PlatformFiles::status(fd);
    if (!status)
        return errno;
    return status->size == data.size() ? 0 : EIO;
}

// Permission bits the replacement should carry: those of the file it replaces, so a save does
// not widen or narrow who may read it, except that its owner may always read and write it (a file
// of mode 000 saved again as 000 could never be read back); a new file gets the usual bits less
// the umask.
unsigned permissionsFor(const QString &target)
{
    constexpr unsigned OwnerReadWrite = 0600;
    const auto status = PlatformFiles::status(target);
    if (status && status->kind == PlatformFiles::Kind::Regular)
        return status->permissions | OwnerReadWrite;
    return 0666;
}

// Whether a test named this file (the target's name) in GATEWRIGHT_FAIL_AT to make its write fail.
bool failureAsked(const QString &target)
{
    return FaultPoint::fails(QStringLiteral("write:") + QFileInfo(target).fileName());
}

int createAndFill(const QString &path, const QByteArray &data, unsigned mode)
{
    FileDescriptor file(PlatformFiles::createNew(path, mode));
    if (file.get() < 0)
        return errno;
    int error = fillAndSync(file.get(), data);
    if (error == 0 && mode != 0666)
        error = PlatformFiles::setPermissions(file.get(), mode) ? 0 : errno;
    const int closeError = file.closeNow();
    return error ? error : closeError;
}

} // namespace

QString AtomicFile::createNew(const QString &path, const QByteArray &data)
{
    if (failureAsked(path))
        return cannotWrite(path, SystemErrorText::of(ENOSPC));
    const int error = createAndFill(path, data, 0666);
    if (error == 0)
        return {};
    if (error != EEXIST)
        PlatformFiles::remove(path);
    return cannotWrite(path, SystemErrorText::of(error));
}

QString AtomicFile::stage(const QString &path, const QByteArray &data, QString &temporary)
{
    const QFileInfo info(path);
    // A name no other file uses, hidden, in the same folder so that the rename stays on one disk.
    temporary = info.dir().filePath(
        QStringLiteral(".%1.%2.tmp")
            .arg(info.fileName(), QString::number(QRandomGenerator::global()->generate(), 36)));
    const int error = failureAsked(path) ? ENOSPC : createAndFill(temporary, data, permissionsFor(path));
    if (error == 0)
        return {};
    if (error != EEXIST)
        PlatformFiles::remove(temporary);
    temporary.clear();
    return cannotWrite(path, SystemErrorText::of(error));
}

QString AtomicFile::write(const QString &path, const QByteArray &data,
                          const std::function<void()> &beforeReplace)
{
    QString temporary;
    if (QString error = stage(path, data, temporary); !error.isEmpty())
        return error;
    if (beforeReplace)
        beforeReplace();
    if (!PlatformFiles::rename(temporary, path)) {
        const int error = errno;
        PlatformFiles::remove(temporary);
        return cannotWrite(path, SystemErrorText::of(error));
    }
    syncFolder(QFileInfo(path).absolutePath());
    return {};
}

void AtomicFile::syncFolder(const QString &folder)
{
    PlatformFiles::syncFolder(folder);
}
