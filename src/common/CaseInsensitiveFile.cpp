#include "CaseInsensitiveFile.h"

#include <QDir>
#include <QFileInfo>

QString CaseInsensitiveFile::find(const QString &folder, const QString &name)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : QDir::fromNativeSeparators(folder));
    const QString exact = folder.isEmpty() ? name : dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // A file system that ignores case (Windows) finds the name as asked: the name as stored is
    // the one shown and passed on.
    if (QFileInfo(exact).isFile() && entries.contains(name))
        return exact;
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.isEmpty() ? entry : dir.filePath(entry);
    }
    return exact;
}
