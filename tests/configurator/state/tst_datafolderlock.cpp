#include "DataFolderLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/wait.h>
#include <unistd.h>
#endif

// One configurator per data folder: the second start on a folder is refused while the first runs,
// and a lock left by a process that died is taken over.
class TestDataFolderLock : public QObject {
    Q_OBJECT
private slots:
    void secondStartOnTheSameFolderIsRefused();
    void otherFoldersAreIndependent();
    void lockOfADeadProcessIsTakenOver();
    void lockIsFreeAgainAfterTheEnd();
};

void TestDataFolderLock::secondStartOnTheSameFolderIsRefused()
{
    const QTemporaryDir dir;
    DataFolderLock first(dir.path());
    QVERIFY(first.acquire());
    DataFolderLock second(dir.path());
    QVERIFY(!second.acquire());
    QVERIFY(second.heldByAnother());
    QCOMPARE(second.holder(), QCoreApplication::applicationPid());
}

void TestDataFolderLock::otherFoldersAreIndependent()
{
    const QTemporaryDir one;
    const QTemporaryDir two;
    DataFolderLock first(one.path());
    DataFolderLock second(two.path());
    QVERIFY(first.acquire());
    QVERIFY(second.acquire());
}

void TestDataFolderLock::lockOfADeadProcessIsTakenOver()
{
#ifndef Q_OS_UNIX
    QSKIP("a lock left by a process that dies needs fork()");
#else
    const QTemporaryDir dir;
    // A child takes the lock and dies without a word, as in a crash.
    const pid_t child = fork();
    if (child == 0) {
        DataFolderLock crashed(dir.path());
        _exit(crashed.acquire() ? 0 : 1);
    }
    int status = -1;
    QCOMPARE(waitpid(child, &status, 0), child);
    QCOMPARE(WEXITSTATUS(status), 0);
    QVERIFY(QFile::exists(QDir(dir.path()).filePath(QString::fromLatin1(DataFolderLock::FileName))));

    DataFolderLock next(dir.path());
    QVERIFY(next.acquire());
#endif
}

void TestDataFolderLock::lockIsFreeAgainAfterTheEnd()
{
    const QTemporaryDir dir;
    {
        DataFolderLock first(dir.path());
        QVERIFY(first.acquire());
    }
    DataFolderLock next(dir.path());
    QVERIFY(next.acquire());
}

#include "TestEntry.h"
QTEST_MAIN(TestDataFolderLock)
#include "tst_datafolderlock.moc"
