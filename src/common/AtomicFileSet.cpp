/*
 * Replaces several files as one step, or lays out a new folder whole. For a replacement, the new
 * contents are first staged under hidden names, then the old contents are kept under other hidden
 * names, and only then is each target renamed over in list order. A failure on the way puts the
 * files already replaced back. When all files share a folder, a lock file keeps other writers out
 * and a journal records the hidden names before the first rename, so an interrupted save can be
 * settled by the next one. A new folder needs neither, because a single rename makes it appear.
 */
#include "AtomicFileSet.h"

#include "AtomicFile.h"
#include "FaultPoint.h"
#include "FileSetJournal.h"
#include "PlatformFiles.h"
#include "SystemErrorText.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <optional>

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// For /a/b.xml and the kind "old" this gives a name such as /a/.b.xml.old-k3f9. It stays in the
// same folder, so that moving a file to or from it is a plain rename.
QString hiddenBeside(const QString &path, const char *kind)
{
    const QFileInfo info(path);
    return info.dir().filePath(QStringLiteral(".%1.%2-%3")
                                   .arg(info.fileName(), QLatin1String(kind),
                                        QString::number(QRandomGenerator::global()->generate(), 36)));
}

bool renameFile(const QString &from, const QString &to)
{
    return PlatformFiles::rename(from, to);
}

void removeFile(const QString &path)
{
    // An empty path stands for a file that never was, such as the previous of a new target, so
    // callers need not check.
    if (!path.isEmpty())
        PlatformFiles::remove(path);
}

// One file of the set on its way into place.
struct Slot {
    QString target;
    QString temporary;           // the new content, written whole
    QString previous;            // the old content under a hidden name, when there was a file
    bool previousIsLink = false; // previous is a second name of the target, not the target moved
};

// Keeps the old content under a hidden name: a hard link when the file system has them, so the
// target never disappears; otherwise the target is moved aside just before its replacement.
void keepPrevious(Slot &slot)
{
    // previous then stays empty, which the later steps read as "there was no file before".
    if (!PlatformFiles::linkStatus(slot.target))
        return;
    // The name is fixed here even when no link can be made, because the journal has to hold it
    // before replace() moves the target there.
    slot.previous = hiddenBeside(slot.target, "old");
    slot.previousIsLink = PlatformFiles::addName(slot.target, slot.previous);
}

// Renames the new content over the target. Returns 0 or errno.
int replace(const Slot &slot)
{
    // If the target cannot be moved aside, it still has its name and nothing needs undoing.
    if (!slot.previous.isEmpty() && !slot.previousIsLink && !renameFile(slot.target, slot.previous))
        return errno;
    // Asked after the move aside, so that a forced failure also goes through the move back below.
    const bool failureAsked =
        FaultPoint::fails(QStringLiteral("replace:") + QFileInfo(slot.target).fileName());
    if (failureAsked || !renameFile(slot.temporary, slot.target)) {
        // Taken before the rename below, which may overwrite errno.
        const int error = failureAsked ? EIO : errno;
        // Only a target that was moved aside has to return; with a link it never left its name.
        if (!slot.previous.isEmpty() && !slot.previousIsLink)
            renameFile(slot.previous, slot.target);
        return error;
    }
    return 0;
}

// Gives the replaced files their old content again. Returns what could not be put back.
QStringList putBack(const QList<Slot> &replaced)
{
    QStringList failures;
    for (const Slot &slot : replaced) {
        // The target did not exist before the save, so putting it back means removing it.
        if (slot.previous.isEmpty())
            removeFile(slot.target);
        else if (!renameFile(slot.previous, slot.target))
            failures.append(QStringLiteral("%1 (its previous content is kept as %2)")
                                .arg(shown(slot.target), shown(slot.previous)));
    }
    return failures;
}

void syncFolders(const QList<Slot> &staged)
{
    // A set, so that a folder holding several of the files is flushed once.
    QSet<QString> folders;
    for (const Slot &slot : staged)
        folders.insert(QFileInfo(slot.target).absolutePath());
    for (const QString &folder : folders)
        AtomicFile::syncFolder(folder);
}

// Removes what the save laid out for the files not replaced: the new content and the second
// names of the old.
void discard(const QList<Slot> &notReplaced)
{
    for (const Slot &slot : notReplaced) {
        removeFile(slot.temporary);
        // A previous that is not a link is left alone: either nothing was moved to that name yet,
        // or the move back failed and it holds the only copy of the old content.
        if (slot.previousIsLink)
            removeFile(slot.previous);
    }
}

// The folder that holds every file of the set, or an empty text when they lie in several.
QString commonFolder(const QList<AtomicFileSet::File> &files)
{
    // /a/x and /a/y give /a, while /a/x and /b/y give an empty text. An empty result makes write()
    // go on without lock and journal.
    QString folder;
    for (const AtomicFileSet::File &file : files) {
        const QString own = QFileInfo(file.path).absolutePath();
        if (!folder.isEmpty() && own != folder)
            return {};
        folder = own;
    }
    return folder;
}

QList<FileSetJournal::Entry> journalEntries(const QList<Slot> &staged)
{
    QList<FileSetJournal::Entry> entries;
    // Bare file names are enough, since a journal is written only when all the files lie in its
    // own folder.
    for (const Slot &slot : staged)
        entries.append({QFileInfo(slot.target).fileName(), QFileInfo(slot.temporary).fileName(),
                        slot.previous.isEmpty() ? QString() : QFileInfo(slot.previous).fileName()});
    return entries;
}

} // namespace

QString AtomicFileSet::write(const QList<File> &files)
{
    // One replacement at a time in a folder; an interrupted one is finished first, and what
    // interrupted saves left is cleared.
    const QString folder = commonFolder(files);
    // Declared at this level so that the lock is held until replaceAll() has returned; its
    // destructor releases it.
    std::optional<QLockFile> lock;
    if (!folder.isEmpty()) {
        lock.emplace(QDir(folder).filePath(QString::fromLatin1(FileSetJournal::LockName)));
        lock->setStaleLockTime(FileSetJournal::StaleLockMs);
        // Only a lock held by someone else ends the save here. With another error, such as a lock
        // file that cannot be created, the save goes on without the lock.
        if (!lock->tryLock(FileSetJournal::WaitForWriterMs) && lock->error() == QLockFile::LockFailedError)
            return QStringLiteral("Cannot replace the files in %1: another program is replacing them now; "
                                  "no file was replaced.")
                .arg(shown(folder));
        // Settled before the leftovers are cleared, because the interrupted save may still need
        // its hidden files.
        FileSetJournal::settleLocked(folder);
        QStringList names;
        for (const File &file : files)
            names.append(QFileInfo(file.path).fileName());
        FileSetJournal::removeLeftovers(folder, names);
    }
    return replaceAll(files, folder);
}

QString AtomicFileSet::replaceAll(const QList<File> &files, const QString &journalFolder)
{
    QList<Slot> staged;
    for (const File &file : files) {
        Slot slot{file.path, {}, {}, false};
        // A failed stage() removes its own temporary file, so only the slots staged earlier are
        // discarded.
        if (QString error = AtomicFile::stage(file.path, file.data, slot.temporary); !error.isEmpty()) {
            discard(staged);
            return error + QStringLiteral("; no file was replaced.");
        }
        staged.append(slot);
        FaultPoint::reached("files.staged");
    }
    // Starts once every file is staged, so that a full disk, for example, shows up before any old
    // content is touched.
    for (Slot &slot : staged)
        keepPrevious(slot);
    if (!journalFolder.isEmpty()) {
        // Recorded before the first rename. If that fails, every target is still in its old state
        // and dropping the staged files is enough.
        if (const QString error = FileSetJournal::record(journalFolder, journalEntries(staged));
            !error.isEmpty()) {
            discard(staged);
            return error + QStringLiteral("; no file was replaced.");
        }
        FaultPoint::reached("files.journal");
    }
    for (qsizetype i = 0; i < staged.size(); ++i) {
        if (const int error = replace(staged.at(i)); error != 0) {
            // With three files and a failure at i = 2, files 0 and 1 get their old content back
            // and only what was laid out for file 2 is discarded. replace() has already dealt with
            // the target of file 2 itself.
            const QStringList lost = putBack(staged.mid(0, i));
            discard(staged.mid(i));
            if (!journalFolder.isEmpty())
                FileSetJournal::clear(journalFolder);
            syncFolders(staged);
            QString message = QStringLiteral("Cannot replace %1: %2; ")
                                  .arg(shown(staged.at(i).target), SystemErrorText::of(error));
            if (!lost.isEmpty())
                return message + QStringLiteral("these files could not be put back: %1.")
                                     .arg(lost.join(QStringLiteral(", ")));
            return message +
                   (i == 0 ? QStringLiteral("no file was replaced.")
                           : QStringLiteral("the files replaced before it were put back as they were."));
        }
        FaultPoint::reached("files.replaced");
        if (i == 1)
            FaultPoint::reached("files.replaced.2");
    }
    // The old contents go only after the last replacement succeeded; until then they are what
    // putBack() works from.
    for (const Slot &slot : staged)
        removeFile(slot.previous);
    // The renames are flushed before the journal goes, so that it is still there if the save is
    // cut short in between.
    syncFolders(staged);
    if (!journalFolder.isEmpty())
        FileSetJournal::clear(journalFolder);
    return {};
}

// Builds the folder under a hidden name and renames it when complete, so a half-filled one never
// carries the final name. Here the paths in files are relative to the new folder, whereas write()
// takes the targets' own paths.
QString AtomicFileSet::createFolder(const QString &folder, const QList<File> &files,
                                    const QStringList &subfolders)
{
    // The trailing slash has to go for absolutePath() to name the parent: /a/b gives /a, but /a/b/
    // would give /a/b.
    const QFileInfo info(QDir::cleanPath(QDir(folder).absolutePath()));
    if (!QDir().mkpath(info.absolutePath()))
        return QStringLiteral("Cannot create the folder %1.").arg(shown(info.absolutePath()));
    const QString fresh = hiddenBeside(info.absoluteFilePath(), "new");
    if (!PlatformFiles::makeFolder(fresh, 0777))
        return QStringLiteral("Cannot create a folder in %1: %2")
            .arg(shown(info.absolutePath()), SystemErrorText::of(errno));
    // Holds the first failure; once it is set, the steps below are skipped and the cleanup at the
    // end runs.
    QString error;
    // Made before the files, so that a file's path may lead into one of them.
    for (const QString &name : subfolders) {
        if (error.isEmpty() && !PlatformFiles::makeFolder(QDir(fresh).filePath(name), 0777))
            error = QStringLiteral("Cannot create the folder %1: %2")
                        .arg(shown(QDir(folder).filePath(name)), SystemErrorText::of(errno));
    }
    for (const File &file : files) {
        if (error.isEmpty())
            error = AtomicFile::createNew(QDir(fresh).filePath(file.path), file.data);
        FaultPoint::reached("files.staged");
    }
    if (error.isEmpty()) {
        // Flushes the entries before the rename, so that the final name does not reach the disk
        // ahead of them.
        AtomicFile::syncFolder(fresh);
        if (!renameFile(fresh, info.absoluteFilePath()))
            error = QStringLiteral("Cannot create the folder %1: %2")
                        .arg(shown(info.absoluteFilePath()), SystemErrorText::of(errno));
    }
    if (!error.isEmpty()) {
        QDir(fresh).removeRecursively();
        // Errors from createNew() name the hidden folder, which is gone by now, so the message
        // shows the folder the caller asked for.
        return error.replace(shown(fresh), shown(info.absoluteFilePath())) +
               QStringLiteral(" The folder was not created.");
    }
    // The rename changed the parent's entries, so the parent is flushed too.
    AtomicFile::syncFolder(info.absolutePath());
    return {};
}
