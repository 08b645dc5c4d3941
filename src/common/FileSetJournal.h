#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The journal of a set of files that replace their old contents as one (AtomicFileSet), so that a
// crash between two renames never leaves a mixed set for good. It lists, for every file of the
// set, the staged new content and the second name of the old one; it is written and synced after
// all new contents are on the disk and before the first rename, and removed after the last. A
// journal found later means a replacement was cut short: every new content is already whole on
// the disk, so the replacement is finished (the renames not yet done are done), and the leftovers
// are removed. Every reader and writer of such a folder settles it first, so each meets either the
// old set or the new one.
//
// While a replacement runs, its writer holds the folder's lock file; a reader that finds a journal
// waits for that lock, so it never finishes someone else's replacement under their feet. The lock
// of a writer that died is taken over.
class FileSetJournal {
public:
    static constexpr const char *JournalName = ".gatewright-files.journal";
    static constexpr const char *LockName = ".gatewright-files.lock";

    // One file of the set: its name in the folder, the staged new content's name, and the name
    // that keeps the old content (empty when there was no old file).
    struct Entry {
        QString target;
        QString staged;
        QString previous;
    };

    // Finishes an interrupted replacement in the folder, when there is one. Quick when there is
    // none (one look for the journal). Does nothing where the folder cannot be changed.
    static void settle(const QString &folder);
    // settle() for the folder of a file about to be read or written.
    static void settleFolderOf(const QString &filePath);
    // The same for a writer that already holds the folder's lock.
    static void settleLocked(const QString &folder);

    // Writes the journal, synced. Returns an empty text or the reason.
    static QString record(const QString &folder, const QList<Entry> &entries);
    // Removes the journal once the replacement is complete (or undone).
    static void clear(const QString &folder);

    // Removes what interrupted saves of the named files left in the folder: staged contents and
    // second names of old contents (hidden names made by AtomicFile and AtomicFileSet).
    static void removeLeftovers(const QString &folder, const QStringList &targetNames);

    // How long a writer's lock may be held before another program takes it over.
    static constexpr int StaleLockMs = 60000;
    // How long a reader or a writer waits for a replacement in progress.
    static constexpr int WaitForWriterMs = 5000;
};
