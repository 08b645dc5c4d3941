#include "BoundedFile.h"

#include "FileDescriptor.h"
#include "SystemErrorText.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString cannotRead(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

// Empty when the status describes a regular file of at most maxBytes.
QString judge(const QString &path, const struct stat &status, qint64 maxBytes)
{
    if (!S_ISREG(status.st_mode))
        return cannotRead(path, QStringLiteral("not a regular file"));
    if (status.st_size > maxBytes)
        return cannotRead(path, QStringLiteral("larger than %1 bytes").arg(maxBytes));
    return {};
}

// Non-blocking, so that opening a FIFO without a writer returns at once.
int openForReading(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

} // namespace

QString BoundedFile::check(const QString &path, qint64 maxBytes)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return cannotRead(path, SystemErrorText::of(errno));
    return judge(path, status, maxBytes);
}

std::optional<QByteArray> BoundedFile::read(const QString &path, qint64 maxBytes, QString &error)
{
    const FileDescriptor file(openForReading(path));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0) {
        error = cannotRead(path, SystemErrorText::of(errno));
        return std::nullopt;
    }
    error = judge(path, status, maxBytes);
    if (!error.isEmpty())
        return std::nullopt;
    // The file may grow while it is read: never more than the bound is taken.
    QByteArray data(qsizetype(status.st_size), Qt::Uninitialized);
    qsizetype filled = 0;
    while (true) {
        if (filled == data.size()) {
            if (data.size() > maxBytes)
                break;
            data.resize(qMin<qint64>(maxBytes + 1, data.size() + 4096));
        }
        const ssize_t got = ::read(file.get(), data.data() + filled, size_t(data.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = cannotRead(path, SystemErrorText::of(errno));
            return std::nullopt;
        }
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > maxBytes) {
        error = cannotRead(path, QStringLiteral("larger than %1 bytes").arg(maxBytes));
        return std::nullopt;
    }
    data.truncate(filled);
    return data;
}
