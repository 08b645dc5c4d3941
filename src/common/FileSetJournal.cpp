#include "FileSetJournal.h"

#include "AtomicFile.h"
#include "BoundedFile.h"
#include "PlatformFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

namespace {

const QByteArray JournalHeader = "gatewright file set 1";
const QByteArray JournalEnd = "end";
constexpr qint64 JournalLimit = 64 * 1024;

QString inFolder(const QString &folder, const char *name)
{
    return QDir(folder).filePath(QString::fromLatin1(name));
}

// A name of the folder itself: no separators, no way out of the folder.
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

// The entries of a whole journal; false for one cut short or not of this kind.
bool parse(const QByteArray &text, QList<FileSetJournal::Entry> &entries)
{
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 3 || lines.first() != JournalHeader || lines.at(lines.size() - 2) != JournalEnd ||
        !lines.last().isEmpty())
        return false;
    for (qsizetype i = 1; i < lines.size() - 2; ++i) {
        const QList<QByteArray> fields = lines.at(i).split('\t');
        if (fields.size() != 3)
            return false;
        FileSetJournal::Entry entry{QString::fromUtf8(fields.at(0)), QString::fromUtf8(fields.at(1)),
                                    QString::fromUtf8(fields.at(2))};
        if (!isPlainName(entry.target) || !isPlainName(entry.staged) ||
            (!entry.previous.isEmpty() && !isPlainName(entry.previous)))
            return false;
        entries.append(entry);
    }
    return true;
}

bool exists(const QString &path)
{
    return PlatformFiles::linkStatus(path).has_value();
}

// Brings one file of the set to its new content, its old content's second name removed.
void finish(const QDir &dir, const FileSetJournal::Entry &entry)
{
    const QString target = dir.filePath(entry.target);
    const QString staged = dir.filePath(entry.staged);
    const QString previous = entry.previous.isEmpty() ? QString() : dir.filePath(entry.previous);
    if (exists(staged))
        PlatformFiles::rename(staged, target);
    else if (!exists(target) && !previous.isEmpty() && exists(previous))
        PlatformFiles::rename(previous, target); // no new content to put in place: keep the old
    if (!previous.isEmpty() && exists(previous))
        PlatformFiles::remove(previous);
}

} // namespace

void FileSetJournal::settle(const QString &folder)
{
    if (folder.isEmpty() || !exists(inFolder(folder, JournalName)))
        return;
    QLockFile lock(inFolder(folder, LockName));
    lock.setStaleLockTime(StaleLockMs);
    if (!lock.tryLock(WaitForWriterMs))
        return;
    settleLocked(folder);
}

void FileSetJournal::settleFolderOf(const QString &filePath)
{
    if (!filePath.isEmpty())
        settle(QFileInfo(filePath).absolutePath());
}

void FileSetJournal::settleLocked(const QString &folder)
{
    const QString journal = inFolder(folder, JournalName);
    if (!exists(journal))
        return;
    QString error;
    const std::optional<QByteArray> text = BoundedFile::read(journal, JournalLimit, error);
    QList<Entry> entries;
    if (text && parse(*text, entries)) {
        const QDir dir(folder);
        for (const Entry &entry : entries)
            finish(dir, entry);
        AtomicFile::syncFolder(folder);
        QStringList names;
        for (const Entry &entry : entries)
            names.append(entry.target);
        removeLeftovers(folder, names);
    }
    // A journal that is not whole was never acted upon: the old set is in place.
    clear(folder);
}

QString FileSetJournal::record(const QString &folder, const QList<Entry> &entries)
{
    QByteArray text = JournalHeader + '\n';
    for (const Entry &entry : entries)
        text += entry.target.toUtf8() + '\t' + entry.staged.toUtf8() + '\t' + entry.previous.toUtf8() + '\n';
    text += JournalEnd + '\n';
    return AtomicFile::write(inFolder(folder, JournalName), text);
}

void FileSetJournal::clear(const QString &folder)
{
    if (PlatformFiles::remove(inFolder(folder, JournalName)))
        AtomicFile::syncFolder(folder);
}

void FileSetJournal::removeLeftovers(const QString &folder, const QStringList &targetNames)
{
    // ".NAME.XXXX.tmp" (a staged content) and ".NAME.old-XXXX" (an old content's second name),
    // and the journal's own staged content.
    QStringList names = targetNames;
    names.append(QString::fromLatin1(JournalName));
    const QDir dir(folder);
    const QStringList hidden = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QString stem = QLatin1Char('.') + name;
        const QRegularExpression leftover(
            QStringLiteral("^%1\\.([0-9a-z]+\\.tmp|old-[0-9a-z]+)$").arg(QRegularExpression::escape(stem)),
            QRegularExpression::CaseInsensitiveOption);
        for (const QString &entry : hidden) {
            if (leftover.match(entry).hasMatch())
                PlatformFiles::remove(dir.filePath(entry));
        }
    }
}
