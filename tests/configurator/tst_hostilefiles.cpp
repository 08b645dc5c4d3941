// Every reader of the configurator deals with hostile files at once and as with an unreadable
// file: elements nested thousands deep, files far larger than any real one, and a FIFO or a
// device where a file belongs (which used to block the program for ever). The image tool's
// bank readers as well: a FIFO, a link to a device or a huge sparse file in place of a bank.
// And a list file inside the size bound but with far more rows than any table holds: every
// reader stops keeping rows at its limit and stays within a memory bound.

#include "Bank1Layout.h"
#include "BoundedFile.h"
#include "BuiltinTexts.h"
#include "ChildRun.h"
#include "CobListFile.h"
#include "CobRequestTable.h"
#include "ConfigurationCheck.h"
#include "ConfiguratorState.h"
#include "ImageComposer.h"
#include "LanguageTable.h"
#include "ParGenData.h"
#include "ParGenFile.h"
#include "SettingsFile.h"
#include "ToolProcess.h"
#include "TableCsv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A hang is the fault; a slow machine is not.
constexpr qint64 TimeBoundMs = 10000;

// Puts the chosen kind of hostile file at path, which must not exist yet for a FIFO or a link. A
// kind that is none of the three named below gets the deeply nested XML. False means that the file
// could not be laid, so the caller's test has no basis.
bool layHostileFile(const QString &path, const QString &hostility)
{
    // Opening a FIFO for reading normally blocks until a writer opens it, and no test here ever
    // does.
    if (hostility == "fifo")
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    // The link leads to a device that yields zero bytes without end, so a reader that waits for
    // the end of the file never finishes.
    if (hostility == "device")
        return QFile::link(QStringLiteral("/dev/zero"), path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (hostility == "large") // sparse: takes no room on the disk
        return file.resize(17 * 1024 * 1024);
    // 60000 levels take only about 420 KB, so it is the nesting and not the size that a reader has
    // to cope with here. The XML is well formed; a recursive reader would use up its stack on it.
    const int depth = 60000;
    const QByteArray deep = "<Conf_Settings>" + QByteArray("<a>").repeated(depth) +
                            QByteArray("</a>").repeated(depth) + "</Conf_Settings>";
    return file.write(deep) == deep.size();
}

// Like layHostileFile(), but for a bank of an image: a kind other than the three handled here
// leaves a plain file with the good bytes.
bool layBank(const QString &path, const QString &hostility, const QByteArray &good)
{
    if (hostility == "fifo" || hostility == "device")
        return layHostileFile(path, hostility);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(good) != good.size())
        return false;
    // The good bytes stay at the front and only the length grows, so the size is what must give
    // the file away.
    if (hostility == "sparse") // 2 GB that take no room on the disk
        return file.resize(qint64(2) * 1024 * 1024 * 1024);
    return true;
}

} // namespace

class TestHostileFiles : public QObject {
    Q_OBJECT
private slots:
    void readerCopes_data();
    void readerCopes();
    void imageToolCopes_data();
    void imageToolCopes();
    void largeListStaysInMemoryBound_data();
    void largeListStaysInMemoryBound();
};

void TestHostileFiles::readerCopes_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("hostility");
    // Three of these names are the file names themselves; "settings", "compose" and "language" are
    // mapped to a file in readerCopes(). Six readers with four kinds, less the one skipped, make
    // 23 cases.
    for (const char *reader :
         {"settings", "ParGen.xml", "COB_Request.xml", "compose", "language", "import.csv"}) {
        for (const char *hostility : {"deep", "large", "fifo", "device"}) {
            if (QByteArray(reader) == "language" && QByteArray(hostility) == "deep")
                continue; // a language file is no XML
            QTest::addRow("%s, %s", reader, hostility) << reader << hostility;
        }
    }
}

void TestHostileFiles::readerCopes()
{
    QFETCH(QString, reader);
    QFETCH(QString, hostility);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath("LANGUAGE")));
    const QString file = reader == "settings"   ? dir.filePath("Gatewright.xml")
                         : reader == "compose"  ? dir.filePath("COB_Setting.xml")
                         : reader == "language" ? dir.filePath("LANGUAGE/Hostile.lng")
                                                : dir.filePath(reader);
    // Laid before the clock starts, so that only the reader's own time is measured.
    QVERIFY(layHostileFile(file, hostility));

    QElapsedTimer clock;
    clock.start();
    // Each branch expects what its reader gives for a file it cannot read. The settings are read
    // without an error text, so the test looks for the default values in the state.
    if (reader == "settings") {
        ConfiguratorState state;
        state.setExeFolder(dir.path());
        SettingsFile::Read_Setting(state);
        QCOMPARE(state.Language_Name, QString("English"));
        QCOMPARE(state.Device_IP, QString("192.168.2.205"));
    } else if (reader == "ParGen.xml") {
        // A failed read reports the file by name and also hands back untouched default data, with
        // nothing half read in it.
        const ParGenFile::ReadResult result = ParGenFile::read(file);
        QVERIFY2(result.error.contains("ParGen.xml"), qPrintable(result.error));
        QVERIFY(result.data == ParGenData());
    } else if (reader == "COB_Request.xml") {
        const CobListFile::ReadResult result = CobListFile::read(file, CobRequestTable::format());
        QVERIFY2(result.error.contains("COB_Request.xml"), qPrintable(result.error));
        QVERIFY(result.rows.isEmpty());
    } else if (reader == "compose") {
        // No other parameter or list file is in the folder, yet the error has to name this one.
        // The check for bin shows that composing gave up before it made any output folder.
        const ImageResult result = ImageComposer::composeConfiguration(dir.path());
        QVERIFY2(!result.ok && result.error.contains("COB_Setting.xml"), qPrintable(result.error));
        QVERIFY(!QFileInfo::exists(dir.filePath("bin")));
    } else if (reader == "import.csv") {
        LanguageTable english;
        english.Fill_Default_Language();
        // The import gets a limit of 500 rows and a language table for its messages; after a
        // failure it must return no rows at all, not those read so far.
        const TableCsv::Import result = TableCsv(TableCsv::Table::Request).importFile(file, 500, english);
        QVERIFY(!result.error.isEmpty());
        QVERIFY(result.rows.isEmpty());
    } else {
        LanguageTable table;
        QString name = QStringLiteral("Hostile");
        table.Load_Language(dir.filePath("LANGUAGE"), name);
        LanguageTable english;
        english.Fill_Default_Language();
        // Compares every text, since a reader that stopped halfway could leave some of them
        // changed. A rejected language file must leave the built-in English.
        for (int index = 0; index < LanguageTable::Lang_Size; ++index)
            QCOMPARE(table.text(index), english.text(index));
    }
    QVERIFY2(clock.elapsed() < TimeBoundMs, qPrintable(QString::number(clock.elapsed())));
}

void TestHostileFiles::imageToolCopes_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("hostility");
    QTest::addColumn<QString>("reason");
    for (const char *command : {"dump", "decompose", "diff"}) {
        for (const char *bank : {"bank1.bin", "bank2.bin"}) {
            // Each bank has its own size bound, and the tool's message must state the one that
            // belongs to the bank at fault.
            const QString bound = QByteArray(bank) == "bank1.bin" ? "2048" : "32768";
            QTest::addRow("%s, %s, fifo", command, bank) << command << bank << "fifo"
                                                         << "not a regular file";
            QTest::addRow("%s, %s, device", command, bank) << command << bank << "device"
                                                           << "not a regular file";
            // A sparse file is a regular file, so it passes the check for the kind of file and is
            // refused for its length.
            QTest::addRow("%s, %s, sparse", command, bank)
                << command << bank << "sparse" << QStringLiteral("larger than %1 bytes").arg(bound);
        }
    }
}

// The tool ends at once with the bounded reader's message naming the bank, and writes nothing.
void TestHostileFiles::imageToolCopes()
{
    QFETCH(QString, command);
    QFETCH(QString, bank);
    QFETCH(QString, hostility);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray bank1 = Bank1Layout::build(GeneralParameters(), 0);
    // Both folders get the same good banks, except for the one bank under test in the hostile
    // folder. An error can therefore only come from that bank.
    for (const QString &folder : {QStringLiteral("good"), QStringLiteral("hostile")}) {
        QVERIFY(QDir(dir.path()).mkpath(folder));
        for (const QString &name : {QStringLiteral("bank1.bin"), QStringLiteral("bank2.bin")}) {
            const QString path = dir.filePath(folder + '/' + name);
            const QByteArray good = name == "bank1.bin" ? bank1 : QByteArray();
            QVERIFY(folder == "hostile" && name == bank ? layBank(path, hostility, good)
                                                        : layBank(path, {}, good));
        }
    }
    const QString hostile = dir.filePath("hostile");
    // For diff the good folder comes first, so the tool meets the hostile bank in its second
    // image. Only decompose is given a folder to write to.
    const QStringList arguments = command == "dump" ? QStringList{command, hostile}
                                  : command == "decompose"
                                      ? QStringList{command, hostile, dir.filePath("out")}
                                      : QStringList{command, dir.filePath("good"), hostile};

    QElapsedTimer clock;
    clock.start();
    // The tool runs as a process of its own, and the same time bound is handed to the runner.
    const ToolProcess::Run run = ToolProcess::run(QStringLiteral("gatewright-image"), arguments, TimeBoundMs);
    QVERIFY2(clock.elapsed() < TimeBoundMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(run.exitCode, command == "diff" ? 2 : 1); // diff: 1 says the images differ
    const QString expected =
        QStringLiteral("Cannot read %1: %2").arg(dir.filePath("hostile/" + bank), reason);
    QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(dir.filePath("out")));
}

// The same oversized list goes through three users of the file: the reader behind the table
// editor, the image composer and the configuration check.
void TestHostileFiles::largeListStaysInMemoryBound_data()
{
    QTest::addColumn<QString>("reader");
    QTest::newRow("editor") << "editor";
    QTest::newRow("compose") << "compose";
    QTest::newRow("check") << "check";
}

void TestHostileFiles::largeListStaysInMemoryBound()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer reserves far more address space than any limit allows");
#endif
    QFETCH(QString, reader);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("COB_Request.xml");
    int rows = 0;
    {
        // This block ends before the child runs, so that the file is flushed and closed and its
        // large buffers are released by then.
        const QByteArray row = R"(<row COB="0x181" CAN_Type="0" ID_Modbus="1" Address_Word="0" Type="2" )"
                               R"(Quantity="2" Float_To_Int="N" Mol_Fact="1" CycTime="1000" Max_Error="3" )"
                               R"(Mnemonic="Boiler pressure"/>)";
        // As many whole rows as fit below the size bound, so that the file is refused for its rows
        // and not for its size. The 100 bytes kept free are ample for the two root tags, which
        // take 27.
        rows = int((BoundedFile::TextLimit - 100) / row.size());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("<COB_Request>" + row.repeated(rows) + "</COB_Request>") > 0);
    }
    // Guards the test itself: a row has 170 bytes, so this is a file of more than 13.6 million
    // bytes. With a much smaller one the memory limit would show nothing.
    QVERIFY(rows > 80000);

    ChildRun::Limits limits;
    // Counts growth inside the child only; the test process with its own buffers stays unlimited.
    limits.memoryGrowthLimit = 100 * 1024 * 1024;
    // The reader runs in the child process, so its outcome comes back only as the returned text.
    // The checks on that text are made in the parent, where a failure is reported.
    const QString outcome = ChildRun::run(
        [&]() -> QString {
            if (reader == "editor") {
                // Puts the number of kept rows and the error into one text, since both have to be
                // checked: the reader reports a problem and still delivers rows.
                const CobListFile::ReadResult result = CobListFile::read(path, CobRequestTable::format());
                return QStringLiteral("%1 rows; %2").arg(result.rows.size()).arg(result.error);
            }
            if (reader == "compose")
                return ImageComposer::composeConfiguration(dir.path()).error;
            LanguageTable english;
            english.Fill_Default_Language();
            QStringList rules;
            // Collects each finding with its rule name, as the one looked for may stand among
            // others about this incomplete folder.
            for (const Finding &finding : ConfigurationCheck::checkFolder(dir.path(), english).findings)
                rules.append(finding.rule + ": " + finding.text);
            return rules.join('\n');
        },
        limits);
    const QString count = QString::number(rows);
    // All three outcomes must state the full number of rows in the file, although the editor keeps
    // only 500 and the composer accepts at most 1024. A reader therefore has to go on counting
    // after it stops keeping rows.
    if (reader == "editor")
        QVERIFY2(outcome.startsWith("500 rows; ") && outcome.contains("holds " + count + " rows"),
                 qPrintable(outcome));
    else if (reader == "compose")
        QVERIFY2(outcome.contains("holds " + count + " rows, more than the 1024"), qPrintable(outcome));
    else
        QVERIFY2(outcome.contains("too-many-records: ") && outcome.contains(count), qPrintable(outcome));
}

#include "TestEntry.h"
// None of these tests needs a window, so this main makes do without a GUI application and runs
// without a display.
QTEST_GUILESS_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
