/*
 * Checks how the updater's positional arguments become the fields of UpdateCommandLine: port, four
 * option words, firmware file, image folder. The option tests work on strings alone, while the
 * image tests create real files in a temporary folder, because fromArguments looks there for the
 * two bank files. A failed check returns from the test function at once, so anything that must be
 * undone has to be undone before the first check that could fail.
 */
#include "UpdateCommandLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestUpdateCommandLine : public QObject {
    Q_OBJECT
private slots:
    void optionWords_data();
    void optionWords();
    void missingArgumentsAreEmpty();
    void imageFilesFoundWithoutRegardToCase_data();
    void imageFilesFoundWithoutRegardToCase();
    void emptyImageFolderMeansCurrentFolder();
};

void TestUpdateCommandLine::optionWords_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("firmware");
    QTest::addColumn<bool>("firmwareReadBack");
    QTest::addColumn<bool>("image");
    QTest::addColumn<bool>("imageReadBack");

    QTest::newRow("everything") << QStringList{"FW", "FR", "PW", "PR"} << true << true << true << true;
    QTest::newRow("firmware only") << QStringList{"FW", "FR", "NO", "NO"} << true << true << false << false;
    // A read-back counts only together with its own write: FR without FW gives false, and PR
    // without PW does the same in the next row.
    QTest::newRow("read-back ignored without write")
        << QStringList{"NO", "FR", "PW", "NO"} << false << false << true << false;
    QTest::newRow("image read-back ignored without write")
        << QStringList{"FW", "NO", "NO", "PR"} << true << false << false << false;
    QTest::newRow("lower and mixed case")
        << QStringList{"fw", "Fr", "pW", "pr"} << true << true << true << true;
    // Each word is accepted only in its own position, so four valid words in swapped places
    // request nothing.
    QTest::newRow("words in the wrong place")
        << QStringList{"PW", "PR", "FW", "FR"} << false << false << false << false;
    QTest::newRow("all NO") << QStringList{"NO", "NO", "NO", "NO"} << false << false << false << false;
    // Words are compared without trimming. "FW " is therefore not a firmware write, which also
    // switches off the FR after it, while the image pair is unaffected.
    QTest::newRow("word with a blank")
        << QStringList{"FW ", "FR", "PW", "PR"} << false << false << true << true;
}

void TestUpdateCommandLine::optionWords()
{
    QFETCH(QStringList, words);
    QFETCH(bool, firmware);
    QFETCH(bool, firmwareReadBack);
    QFETCH(bool, image);
    QFETCH(bool, imageReadBack);
    const UpdateCommandLine fields =
        UpdateCommandLine::fromArguments(QStringList{"\\\\.\\COM3"} + words + QStringList{"fw.sim", "bin/"});
    // One port, four words and two paths make 7.
    QCOMPARE(fields.PCount, 7);
    QCOMPARE(fields.Com_Port, QStringLiteral("\\\\.\\COM3"));
    QCOMPARE(fields.PFirm, firmware);
    QCOMPARE(fields.PRFirm, firmwareReadBack);
    QCOMPARE(fields.PProj, image);
    QCOMPARE(fields.PRProj, imageReadBack);
    // Only the two writes decide this, since a read-back is never on without its write.
    QCOMPARE(fields.anythingRequested(), firmware || image);
    QCOMPARE(fields.Firm_File, QStringLiteral("fw.sim"));
    QCOMPARE(fields.Proj_File, QStringLiteral("bin/"));
}

void TestUpdateCommandLine::missingArgumentsAreEmpty()
{
    // With two arguments, the positions from the third on read as not given: options are false and
    // paths are empty, with no failure.
    const UpdateCommandLine fields = UpdateCommandLine::fromArguments({"/dev/ttyUSB0", "FW"});
    QCOMPARE(fields.PCount, 2);
    QVERIFY(fields.PFirm);
    QVERIFY(!fields.PRFirm);
    QVERIFY(fields.Firm_File.isEmpty());
    QVERIFY(fields.Proj_File.isEmpty());
    QCOMPARE(UpdateCommandLine::fromArguments({}).PCount, 0);
    QVERIFY(!UpdateCommandLine::fromArguments({}).anythingRequested());
}

void TestUpdateCommandLine::imageFilesFoundWithoutRegardToCase_data()
{
    QTest::addColumn<QString>("bank1");
    QTest::addColumn<QString>("bank2");
    QTest::newRow("as the configurator writes them") << "bank1.bin"
                                                     << "bank2.bin";
    QTest::newRow("as the updater names them") << "Bank1.bin"
                                               << "Bank2.bin";
    QTest::newRow("upper case") << "BANK1.BIN"
                                << "BANK2.BIN";
}

void TestUpdateCommandLine::imageFilesFoundWithoutRegardToCase()
{
    QFETCH(QString, bank1);
    QFETCH(QString, bank2);
    QTemporaryDir dir;
    // Opening for writing creates each file, empty, before the lookup runs. bank3.bin is a decoy
    // that neither field may pick up.
    for (const QString &name : {bank1, bank2, QStringLiteral("bank3.bin")}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The folder must give the same paths with and without a closing slash.
    for (const QString &folder : {dir.path(), dir.path() + "/"}) {
        const UpdateCommandLine fields =
            UpdateCommandLine::fromArguments({"port", "NO", "NO", "PW", "NO", "fw.sim", folder});
        // The expected path carries the spelling found on disk, which is what opens the file on a
        // case-sensitive file system.
        QCOMPARE(fields.Proj_File_PG, dir.filePath(bank1));
        QCOMPARE(fields.Proj_File_Polls, dir.filePath(bank2));
    }
}

void TestUpdateCommandLine::emptyImageFolderMeansCurrentFolder()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("bank1.bin"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // The folder argument is left out, so the lookup uses the current folder, which has to be the
    // temporary one during this call.
    const UpdateCommandLine fields =
        UpdateCommandLine::fromArguments({"port", "NO", "NO", "PW", "NO", "fw.sim"});
    // Restored before the comparisons, because a failing QCOMPARE would return and leave later
    // tests in a folder that is about to be deleted.
    QDir::setCurrent(previous);
    QCOMPARE(fields.Proj_File_PG, QStringLiteral("bank1.bin"));
    // No second bank file exists here, so the field keeps the default name Bank2.bin, whereas
    // bank1.bin above is the spelling on disk.
    QCOMPARE(fields.Proj_File_Polls, QStringLiteral("Bank2.bin"));
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestUpdateCommandLine)
#include "tst_updatecommandline.moc"
