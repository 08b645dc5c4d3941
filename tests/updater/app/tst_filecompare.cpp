/*
 * Checks the comparison of a written file with its read-back, and the names given to read-back
 * files. The comparison rows build two files in a fresh temporary folder, compare them and then
 * look at what is left on disk: the read-back file must be gone whatever the verdict, while the
 * written file stays. The name checks use fixed moments, so the expected strings are exact.
 */
#include "FileCompare.h"
#include "ReadBackName.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

class TestFileCompare : public QObject {
    Q_OBJECT
private slots:
    void compare_data();
    void compare();
    void missingFiles_data();
    void missingFiles();
    void fifoInAFilesPlace_data();
    void fifoInAFilesPlace();
    void readBackNames();
};

namespace {

// Values step by 31 modulo 256, so neighbouring bytes differ: 7, 38, 69 and so on. The sequence
// repeats every 256 bytes.
QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 31 + 7);
    return bytes;
}

// Flipping the lowest bit guarantees a different value whatever the byte was. The index must lie
// inside the array, and the caller's array is untouched because the parameter is a copy.
QByteArray changedAt(QByteArray bytes, int at)
{
    bytes[at] = char(bytes.at(at) ^ 0x01);
    return bytes;
}

// A short write counts as a failure too. The file is closed when the function returns, so its
// bytes are on disk for the comparison.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

void TestFileCompare::compare_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("readBack");
    QTest::addColumn<bool>("equal");

    const QByteArray file = pattern(700);
    QTest::newRow("same bytes") << file << file << true;
    // The 68 extra bytes bring 700 up to 768, which is three blocks of 256. Only the length of the
    // written file is compared, so this padding does not matter.
    QTest::newRow("read-back padded to whole blocks") << file << file + QByteArray(68, char(0xFF)) << true;
    QTest::newRow("first byte differs") << file << changedAt(file, 0) << false;
    QTest::newRow("differs in the second chunk") << file << changedAt(file, 450) << false;
    QTest::newRow("last byte differs") << file << changedAt(file, 699) << false;
    // Extra bytes are tolerated in the read-back only; one missing byte is a difference.
    QTest::newRow("read-back one byte short") << file << file.left(699) << false;
    QTest::newRow("read-back empty") << file << QByteArray() << false;
    QTest::newRow("exactly one chunk") << pattern(200) << pattern(200) << true;
    // With nothing written there is nothing to differ, so any read-back content passes.
    QTest::newRow("empty written file") << QByteArray() << pattern(256) << true;
}

void TestFileCompare::compare()
{
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, readBack);
    QFETCH(bool, equal);
    QTemporaryDir dir;
    const QString a = dir.filePath("Bank1.bin");
    const QString b = dir.filePath("ParGen_2024123.b79");
    QVERIFY(writeFile(a, written));
    QVERIFY(writeFile(b, readBack));
    QCOMPARE(FileCompare::Compare_Files(a, b), equal);
    QVERIFY(!QFile::exists(b));
    QVERIFY(QFile::exists(a));
}

void TestFileCompare::missingFiles_data()
{
    QTest::addColumn<bool>("writtenExists");
    QTest::addColumn<bool>("readBackExists");
    QTest::newRow("no written file") << false << true;
    QTest::newRow("no read-back file") << true << false;
}

void TestFileCompare::missingFiles()
{
    QFETCH(bool, writtenExists);
    QFETCH(bool, readBackExists);
    QTemporaryDir dir;
    const QString a = dir.filePath("fw.sim");
    const QString b = dir.filePath("USB1.b79");
    if (writtenExists)
        QVERIFY(writeFile(a, pattern(10)));
    if (readBackExists)
        QVERIFY(writeFile(b, pattern(10)));
    QVERIFY(!FileCompare::Compare_Files(a, b));
    // Holds in both rows: a read-back file left without its counterpart is removed as well.
    QVERIFY(!QFile::exists(b));
}

void TestFileCompare::fifoInAFilesPlace_data()
{
    QTest::addColumn<bool>("writtenIsFifo");
    QTest::newRow("written file") << true;
    QTest::newRow("read-back file") << false;
}

// A FIFO with no writer would block the comparison for ever: it counts as a difference at once.
void TestFileCompare::fifoInAFilesPlace()
{
#ifndef Q_OS_UNIX
    QSKIP("FIFOs are made on Unix only");
#else
    QFETCH(bool, writtenIsFifo);
    QTemporaryDir dir;
    const QString a = dir.filePath("fw.sim");
    const QString b = dir.filePath("USB1.b79");
    const QString fifo = writtenIsFifo ? a : b;
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(writeFile(writtenIsFifo ? b : a, pattern(10)));
    QVERIFY(!FileCompare::Compare_Files(a, b));
    QVERIFY(!QFile::exists(b));
#endif
}

void TestFileCompare::readBackNames()
{
    // Every part without leading zeros.
    const QDateTime moment(QDate(2024, 3, 5), QTime(7, 8, 9, 45));
    QCOMPARE(ReadBackName::stamp(moment), QStringLiteral("20243578945"));
    const QDateTime late(QDate(2025, 12, 31), QTime(23, 59, 58, 999));
    QCOMPARE(ReadBackName::stamp(late), QStringLiteral("20251231235958999"));
    // The read-back goes into the folder of the firmware file, and the firmware's own name is not
    // used.
    QCOMPARE(ReadBackName::firmware("/opt/gw/MASTER/sim40723.sim", moment),
             QStringLiteral("/opt/gw/MASTER/USB20243578945.b79"));
    // A bare file name has no folder part, so the result is placed in the current folder as "./".
    QCOMPARE(ReadBackName::firmware("sim40723.sim", moment), QStringLiteral("./USB20243578945.b79"));
    QCOMPARE(ReadBackName::image("/p/bin/", moment), QStringLiteral("/p/bin/ParGen_20243578945.b79"));
    QCOMPARE(ReadBackName::image("/p/bin", moment), QStringLiteral("/p/bin/ParGen_20243578945.b79"));
    // An empty folder must not turn into a leading slash, which would point at the root directory.
    QCOMPARE(ReadBackName::image(QString(), moment), QStringLiteral("ParGen_20243578945.b79"));
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestFileCompare)
#include "tst_filecompare.moc"
