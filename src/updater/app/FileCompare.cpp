#include "FileCompare.h"

#include "BoundedFile.h"

#include <QFile>

namespace {

constexpr qint64 Chunk = 200;
// Far above the largest memory area: a file past it is no transfer of this device.
constexpr qint64 MostBytes = 16 * 1024 * 1024;

bool comparable(const QString &path)
{
    return BoundedFile::check(path, MostBytes).isEmpty();
}

bool sameBytes(QFile &written, QFile &readBack)
{
    qint64 left = written.size();
    do {
        const QByteArray a = written.read(Chunk);
        const QByteArray b = readBack.read(Chunk);
        if (a.isEmpty() && left > 0)
            return false; // the written file could not be read to its end
        if (b.size() < a.size() || b.left(a.size()) != a)
            return false;
        left -= Chunk;
    } while (left > 0);
    return true;
}

} // namespace

bool FileCompare::Compare_Files(const QString &written, const QString &readBack)
{
    bool equal = false;
    {
        QFile a(written);
        QFile b(readBack);
        // Both are checked first: a FIFO or device in a file's place would block the open.
        if (comparable(written) && comparable(readBack) && a.open(QIODevice::ReadOnly) &&
            b.open(QIODevice::ReadOnly))
            equal = sameBytes(a, b);
    }
    QFile::remove(readBack);
    return equal;
}
