#include "FileStamp.h"

#include "BoundedFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>

FileStamp FileStamp::of(const QString &path)
{
    FileStamp stamp;
    const QFileInfo info(path);
    if (!info.exists())
        return stamp;
    QString error;
    if (const std::optional<QByteArray> bytes = BoundedFile::read(path, BoundedFile::TextLimit, error)) {
        stamp.digest = QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256);
        return stamp;
    }
    // Not a file a reader takes (too large, not a regular file): its size and time stand for it.
    stamp.digest = QByteArray::number(info.size()) + ' ' +
                   QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ' ' +
                   QByteArray::number(int(info.isDir()));
    return stamp;
}
