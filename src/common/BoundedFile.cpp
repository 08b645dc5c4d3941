/*
 * Turns a path and a byte bound into either the file's content or a reason that names the path.
 * Both entry points pass a status to the same judge function, so they refuse the same files in the
 * same words. The read judges the descriptor it has opened, not the path, so the file judged is
 * the file read.
 */
#include "BoundedFile.h"

#include "FileDescriptor.h"
#include "PlatformFiles.h"
#include "SystemErrorText.h"

#include <QDir>

#include <cerrno>

namespace {

QString cannotRead(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

// Empty when the status describes a regular file of at most maxBytes.
QString judge(const QString &path, const PlatformFiles::Status &status, qint64 maxBytes)
{
    if (status.kind != PlatformFiles::Kind::Regular)
        return cannotRead(path, QStringLiteral("not a regular file"));
    if (status.size > maxBytes)
        return cannotRead(path, QStringLiteral("larger than %1 bytes").arg(maxBytes));
    return {};
}

} // namespace

QString BoundedFile::check(const QString &path, qint64 maxBytes)
{
    const auto status = PlatformFiles::status(path);
    if (!status)
        return cannotRead(path, SystemErrorText::of(errno));
    return judge(path, *status, maxBytes);
}

std::optional<QByteArray> BoundedFile::read(const QString &path, qint64 maxBytes, QString &error)
{
    // Without waiting, so that opening a FIFO without a writer returns at once.
    const FileDescriptor file(PlatformFiles::openForReading(path));
    // A failed open skips the status call, so errno still holds the reason of the open.
    const auto status = file.get() < 0 ? std::nullopt : PlatformFiles::status(file.get());
    if (!status) {
        error = cannotRead(path, SystemErrorText::of(errno));
        return std::nullopt;
    }
    error = judge(path, *status, maxBytes);
    if (!error.isEmpty())
        return std::nullopt;
    // The file may grow while it is read: never more than the bound is taken.
    QByteArray data(qsizetype(status->size), Qt::Uninitialized);
    qsizetype filled = 0;
    while (true) {
        if (filled == data.size()) {
            if (data.size() > maxBytes)
                break;
            // Room for one byte past the bound tells a file of exactly maxBytes from a longer one.
            // With maxBytes 10 and 10 bytes read, the buffer grows to 11: a read of 0 accepts the
            // file, a read of 1 makes filled 11 and refuses it.
            data.resize(qMin<qint64>(maxBytes + 1, data.size() + 4096));
        }
        const qint64 got = PlatformFiles::read(file.get(), data.data() + filled, data.size() - filled);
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
