#include "AtomicFile.h"

#include "FaultPoint.h"
#include "FileDescriptor.h"
#include "SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString cannotWrite(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

// Writes all bytes, continuing after partial writes and interruptions. Returns 0 or errno.
int writeAll(int fd, const QByteArray &data)
{
    const char *next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        next += written;
        left -= written;
    }
    return 0;
}

// Fills the open, empty file and makes sure its bytes reached the disk. Returns 0 or errno.
int fillAndSync(int fd, const QByteArray &data)
{
    if (const int error = writeAll(fd, data))
        return error;
    if (::fsync(fd) != 0)
        return errno;
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return errno;
    return status.st_size == data.size() ? 0 : EIO;
}

// Permission bits the replacement should carry: those of the file it replaces, so a save does
// not widen or narrow who may read it, except that its owner may always read and write it (a file
// of mode 000 saved again as 000 could never be read back); a new file gets the usual bits less
// the umask.
mode_t permissionsFor(const QByteArray &target)
{
    struct stat status {};
    if (::stat(target.constData(), &status) == 0 && S_ISREG(status.st_mode))
        return (status.st_mode & 07777) | S_IRUSR | S_IWUSR;
    return 0666;
}

// Whether a test named this file (the target's name) in GATEWRIGHT_FAIL_AT to make its write fail.
bool failureAsked(const QString &target)
{
    return FaultPoint::fails(QStringLiteral("write:") + QFileInfo(target).fileName());
}

int createAndFill(const QByteArray &path, const QByteArray &data, mode_t mode)
{
    FileDescriptor file(::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
    if (file.get() < 0)
        return errno;
    int error = fillAndSync(file.get(), data);
    if (error == 0 && mode != 0666)
        error = ::fchmod(file.get(), mode) == 0 ? 0 : errno;
    const int closeError = file.closeNow();
    return error ? error : closeError;
}

} // namespace

QString AtomicFile::createNew(const QString &path, const QByteArray &data)
{
    if (failureAsked(path))
        return cannotWrite(path, SystemErrorText::of(ENOSPC));
    const QByteArray encoded = QFile::encodeName(path);
    const int error = createAndFill(encoded, data, 0666);
    if (error == 0)
        return {};
    if (error != EEXIST)
        ::unlink(encoded.constData());
    return cannotWrite(path, SystemErrorText::of(error));
}

QString AtomicFile::stage(const QString &path, const QByteArray &data, QString &temporary)
{
    const QFileInfo info(path);
    // A name no other file uses, hidden, in the same folder so that the rename stays on one disk.
    temporary = info.dir().filePath(
        QStringLiteral(".%1.%2.tmp")
            .arg(info.fileName(), QString::number(QRandomGenerator::global()->generate(), 36)));
    const QByteArray encodedTemporary = QFile::encodeName(temporary);
    const int error = failureAsked(path)
                          ? ENOSPC
                          : createAndFill(encodedTemporary, data, permissionsFor(QFile::encodeName(path)));
    if (error == 0)
        return {};
    if (error != EEXIST)
        ::unlink(encodedTemporary.constData());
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
    const QByteArray encodedTemporary = QFile::encodeName(temporary);
    if (::rename(encodedTemporary.constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        ::unlink(encodedTemporary.constData());
        return cannotWrite(path, SystemErrorText::of(error));
    }
    syncFolder(QFileInfo(path).absolutePath());
    return {};
}

void AtomicFile::syncFolder(const QString &folder)
{
    FileDescriptor directory(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0)
        ::fsync(directory.get());
}
