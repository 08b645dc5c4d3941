#pragma once

#include <QLockFile>
#include <QString>

// One configurator per data folder: two of them on the same folder would each save their own
// view of the settings and the configuration and undo each other's saves. The lock is a file in
// the data folder held for the program's whole run; a lock left by a process that no longer runs
// (a crash, a power cut) is taken over. The updater and the command-line tools do not take it.
class DataFolderLock {
public:
    static constexpr const char *FileName = "Gatewright.lock";

    explicit DataFolderLock(const QString &dataFolder);

    // True when this process holds the lock now (at once, no waiting).
    bool acquire();
    // The process that holds the lock, when acquire failed because of it; 0 when unknown.
    qint64 holder() const;
    // Why acquire failed, for the user: held by another configurator, or the folder's problem.
    bool heldByAnother() const;

private:
    QString folder;
    QLockFile lock;
};
