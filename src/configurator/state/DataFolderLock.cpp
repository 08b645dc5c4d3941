#include "DataFolderLock.h"

#include <QDir>

DataFolderLock::DataFolderLock(const QString &dataFolder)
    : folder(dataFolder), lock(QDir(dataFolder).filePath(QString::fromLatin1(FileName)))
{
    // Only a dead holder makes the lock stale: a configurator may run for days.
    lock.setStaleLockTime(0);
}

bool DataFolderLock::acquire()
{
    QDir().mkpath(folder);
    return lock.tryLock(0);
}

qint64 DataFolderLock::holder() const
{
    qint64 pid = 0;
    QString hostName;
    QString application;
    return lock.getLockInfo(&pid, &hostName, &application) ? pid : 0;
}

bool DataFolderLock::heldByAnother() const
{
    return lock.error() == QLockFile::LockFailedError;
}
