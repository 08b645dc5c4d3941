/*
 * Checks that a save either replaces a file as a whole or leaves the previous one as it was. Each
 * test writes a good file first, writes again under some condition, then reads the file back from
 * disk. The writer reports by its return value: an empty string is success, anything else is the
 * error text. System failures are brought about in a child run, so that the test process itself
 * stays free to look at the result.
 */
#include "AtomicFile.h"
#include "ChildRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestAtomicFile : public QObject {
    Q_OBJECT
private slots:
    void replacesWholeFile();
    void failedWriteKeepsPreviousFile();
    void systemFailureKeepsPreviousFile_data();
    void systemFailureKeepsPreviousFile();
    void keepsPermissions();
};

void TestAtomicFile::replacesWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xml");
    // The first text is longer than the second on purpose: bytes left over from it would show up
    // in the comparison below.
    QVERIFY(AtomicFile::write(path, "first version, long").isEmpty());
    QVERIFY(AtomicFile::write(path, "second").isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("second"));
}

void TestAtomicFile::failedWriteKeepsPreviousFile()
{
    // The temporary file cannot be created inside a folder that is a plain file: the write fails
    // and the good file beside it is untouched.
    QTemporaryDir dir;
    const QString good = dir.filePath("a.xml");
    QVERIFY(AtomicFile::write(good, "good").isEmpty());
    // This path uses a.xml, a plain file, as if it were a folder.
    const QString impossible = good + "/b.xml";
    const QString error = AtomicFile::write(impossible, "replacement");
    QVERIFY2(error.contains(QDir::toNativeSeparators(impossible)), qPrintable(error));
    QFile file(good);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("good"));
}

void TestAtomicFile::systemFailureKeepsPreviousFile_data()
{
    QTest::addColumn<qint64>("sizeLimit");
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<QString>("reason");
    // Under a file-size limit writes fail with EFBIG, as they do on a full disk; the old helper
    // reported success and left an empty file.
    QTest::newRow("full disk at the first byte") << qint64(0) << false << "File too large";
    // The test writes 6000 bytes, so a limit of 3000 lets the write begin and stops it in the
    // middle.
    QTest::newRow("full disk half way") << qint64(3000) << false << "File too large";
    QTest::newRow("read-only folder") << qint64(-1) << true << "Permission denied";
}

void TestAtomicFile::systemFailureKeepsPreviousFile()
{
    if (!ChildRun::canLimit())
        QSKIP("a full disk and a read-only folder are made in a child under limits, which needs Linux");
    QFETCH(qint64, sizeLimit);
    QFETCH(bool, readOnlyFolder);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // QTemporaryDir makes its folder for the owner alone; this lets other users list and enter it
    // too, but not write.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                  QFileDevice::ExeOther));
    const QString path = dir.filePath("Gatewright.xml");
    // The good file has to exist before the folder loses its write permission, since creating it
    // needs that permission.
    QVERIFY(AtomicFile::write(path, "the good old settings").isEmpty());
    if (readOnlyFolder)
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                      QFileDevice::ReadOther | QFileDevice::ExeOther));

    // The lambda takes its own copy of the path, and the error text it returns comes back as the
    // result of the run.
    const QString error = ChildRun::run([path] { return AtomicFile::write(path, QByteArray(6000, 'n')); },
                                        {sizeLimit, readOnlyFolder});
    // Write permission returns before the checks: a failed check leaves the function at once, and
    // QTemporaryDir could then not delete the file in a read-only folder.
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QVERIFY2(error.contains(path) && error.contains(reason), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("the good old settings"));
    // Hidden files are listed as well, so that a temporary file left behind under a dotted name
    // would be noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Gatewright.xml"});
}

void TestAtomicFile::keepsPermissions()
{
#ifdef Q_OS_WIN
    QSKIP("Windows keeps only the read-only attribute of the permission bits");
#endif
    // A file the user made private stays private after a save.
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xml");
    QVERIFY(AtomicFile::write(path, "first").isEmpty());
    const QFileDevice::Permissions own = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QVERIFY(QFile::setPermissions(path, own));
    QVERIFY(AtomicFile::write(path, "second").isEmpty());
    // On Unix Qt reports the current user's rights a second time as ReadUser and WriteUser; they
    // are masked out so that only the owner, group and other bits are compared.
    QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), own);
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
