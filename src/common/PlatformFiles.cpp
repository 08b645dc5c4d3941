/*
 * Carries out file operations through POSIX calls, encoding each QString path into the bytes the
 * file system uses. Results of stat, lstat and fstat pass through one conversion, so a path, a
 * link and a descriptor are described alike. The caller owns a descriptor it gets here and must
 * end it with close. A durable replacement takes an order of calls: writeAll, sync and close on
 * the new file, then rename, then syncFolder.
 */
#include "PlatformFiles.h"

#include <QFile>

#include <cerrno>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

PlatformFiles::Status statusFrom(const struct stat &info)
{
    PlatformFiles::Status status;
    if (S_ISREG(info.st_mode))
        status.kind = PlatformFiles::Kind::Regular;
    else if (S_ISDIR(info.st_mode))
        status.kind = PlatformFiles::Kind::Folder;
    else if (S_ISCHR(info.st_mode))
        status.kind = PlatformFiles::Kind::CharacterDevice;
    status.size = qint64(info.st_size);
    // The mask drops the file type bits: a mode of 0100644 becomes 0644.
    status.permissions = unsigned(info.st_mode & 07777);
    return status;
}

} // namespace

std::optional<PlatformFiles::Status> PlatformFiles::status(const QString &path)
{
    struct stat info {};
    if (::stat(encoded(path).constData(), &info) != 0)
        return std::nullopt;
    return statusFrom(info);
}

std::optional<PlatformFiles::Status> PlatformFiles::linkStatus(const QString &path)
{
    struct stat info {};
    if (::lstat(encoded(path).constData(), &info) != 0)
        return std::nullopt;
    return statusFrom(info);
}

std::optional<PlatformFiles::Status> PlatformFiles::status(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    return statusFrom(info);
}

bool PlatformFiles::sameFile(const QString &a, const QString &b)
{
    struct stat first {};
    struct stat second {};
    // An inode number is unique only within its device, so both must match. A name that cannot be
    // examined gives false, the same answer as two different files.
    return ::lstat(encoded(a).constData(), &first) == 0 && ::lstat(encoded(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

int PlatformFiles::createNew(const QString &path, unsigned permissions)
{
    // The umask still takes bits away from the permissions: 0666 under umask 022 creates 0644.
    return ::open(encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                  mode_t(permissions));
}

int PlatformFiles::openForReading(const QString &path)
{
    return ::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

int PlatformFiles::openLog(const QString &path, bool blocking)
{
    return ::open(encoded(path).constData(),
                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (blocking ? 0 : O_NONBLOCK), 0666);
}

// F_SETFL replaces the whole set of status flags, so the current ones are read first and only
// O_NONBLOCK is cleared.
void PlatformFiles::makeBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

qint64 PlatformFiles::read(int fd, char *data, qint64 size)
{
    return qint64(::read(fd, data, size_t(size)));
}

int PlatformFiles::writeAll(int fd, const QByteArray &data)
{
    const char *next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0) {
            // A signal arrived before any byte was written, so the same range is tried again.
            if (errno == EINTR)
                continue;
            return errno;
        }
        // Without this, a write that makes no progress would repeat forever.
        if (written == 0)
            return EIO;
        // After 4 of 10 bytes, the next round starts at offset 4 with 6 left.
        next += written;
        left -= written;
    }
    return 0;
}

bool PlatformFiles::sync(int fd)
{
    return ::fsync(fd) == 0;
}

bool PlatformFiles::setPermissions(int fd, unsigned permissions)
{
    return ::fchmod(fd, mode_t(permissions)) == 0;
}

int PlatformFiles::close(int fd)
{
    return ::close(fd) == 0 ? 0 : errno;
}

void PlatformFiles::syncFolder(const QString &folder)
{
    // A folder can be opened only for reading, which is enough for fsync.
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool PlatformFiles::rename(const QString &from, const QString &to)
{
    return ::rename(encoded(from).constData(), encoded(to).constData()) == 0;
}

bool PlatformFiles::exchange(const QString &a, const QString &b)
{
#ifdef Q_OS_LINUX
    return ::renameat2(AT_FDCWD, encoded(a).constData(), AT_FDCWD, encoded(b).constData(), RENAME_EXCHANGE) ==
           0;
#else
    static_cast<void>(a);
    static_cast<void>(b);
    errno = ENOSYS;
    return false;
#endif
}

bool PlatformFiles::addName(const QString &existing, const QString &newName)
{
    return ::link(encoded(existing).constData(), encoded(newName).constData()) == 0;
}

bool PlatformFiles::remove(const QString &path)
{
    return ::unlink(encoded(path).constData()) == 0;
}

bool PlatformFiles::removeFolder(const QString &path)
{
    return ::rmdir(encoded(path).constData()) == 0;
}

bool PlatformFiles::makeFolder(const QString &path, unsigned permissions)
{
    return ::mkdir(encoded(path).constData(), mode_t(permissions)) == 0;
}

bool PlatformFiles::serialDeviceGone(const QString &port)
{
    struct stat info {};
    // Only a missing name counts as gone; another failure, such as denied access to a parent
    // folder, gives false.
    return ::stat(encoded(port).constData(), &info) != 0 && errno == ENOENT;
}

#endif
