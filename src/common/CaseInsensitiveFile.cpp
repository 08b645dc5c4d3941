/*
 * Tries the exact name first and lists the folder only when that is no file.
 */
#include "CaseInsensitiveFile.h"

#include <QDir>
#include <QFileInfo>

QString CaseInsensitiveFile::find(const QString &folder, const QString &name)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : QDir::fromNativeSeparators(folder));
    const QString exact = folder.isEmpty() ? name : dir.filePath(name);
    if (QFileInfo(exact).isFile())
        return exact;
    // Sorted by name, so the choice among entries that differ only in case follows a fixed order.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.isEmpty() ? entry : dir.filePath(entry);
    }
    return exact;
}
