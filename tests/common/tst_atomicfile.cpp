#include "AtomicFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestAtomicFile : public QObject {
    Q_OBJECT
private slots:
    void replacesWholeFile();
    void failedWriteKeepsPreviousFile();
};

void TestAtomicFile::replacesWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xml");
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
    const QString impossible = good + "/b.xml";
    const QString error = AtomicFile::write(impossible, "replacement");
    QVERIFY(error.contains(impossible));
    QFile file(good);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("good"));
}

QTEST_APPLESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
