/*
 * Checks how gatewright-image turns a composed image back into a configuration (decompose) and how
 * it compares two folders (diff). Tests build configurations under one temporary folder with
 * makeConfiguration(), compose an image in this process with ImageComposer where they need one,
 * and then start the tool. diff also serves to judge decompose: the recovered configuration has to
 * give the same image as the original. Failures and kills in the middle of a write are requested
 * through environment variables, which the child process inherits and which must be unset before
 * the next run.
 */
#include "Bank1Layout.h"
#include "ConfigurationFixture.h"
#include "ImageComposer.h"
#include "ParGenFile.h"
#include "ToolProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <memory>

namespace {

using ToolRun = ToolProcess::Run;

ToolRun runTool(const QStringList &arguments)
{
    return ToolProcess::run(QStringLiteral("gatewright-image"), arguments, 30000);
}

// Callers split the text at '\n' to get the three rows back, so a row must not contain a line
// break. The COB-IDs are 0x181, the default of requestRow(), then 0x182 and 0x183; the expected
// diff texts name rows by them.
QString sampleRequests()
{
    return ConfigurationFixture::requestRow("Mnemonic=Boiler") + '\n' +
           ConfigurationFixture::requestRow("COB=0x182;Quantity=4") + '\n' +
           ConfigurationFixture::requestRow("COB=0x183");
}

} // namespace

// gatewright-image decompose and diff as a person runs them.
class TestImageToolDecomposeDiff : public QObject {
    Q_OBJECT
private slots:
    void init();

    void decomposeWritesAConfigurationThatDiffsEqual();
    void decomposeRefusesDamagedImagesWritingNothing();
    void decomposeNeedsLenientForValuesWithoutEntry();
    void decomposeKeepsExistingFilesUnlessForced();
    void decomposeWritesAllOrNothing_data();
    void decomposeWritesAllOrNothing();
    void decomposeKilledAtEveryRename_data();
    void decomposeKilledAtEveryRename();
    void diffTexts_data();
    void diffTexts();
    void diffJson();
    void diffErrors_data();
    void diffErrors();
    void helpAndUsage_data();
    void helpAndUsage();

private:
    // A caller that gives no settings gets one default setting row, with COB-ID 0x201. It is the
    // "1 setting row" in the decompose output and the removed record in diffJson().
    ConfigurationFixture
    makeConfiguration(const QString &name, const QString &parGen, const QStringList &requests,
                      const QStringList &settings = {ConfigurationFixture::settingRow()});

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestImageToolDecomposeDiff::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

ConfigurationFixture TestImageToolDecomposeDiff::makeConfiguration(const QString &name, const QString &parGen,
                                                                   const QStringList &requests,
                                                                   const QStringList &settings)
{
    // The folder belongs to m_dir, so the returned fixture is of use until the next init()
    // replaces that temporary folder.
    const QString folder = m_dir->filePath(name);
    QDir().mkpath(folder);
    ConfigurationFixture config(folder);
    config.writeParGen(parGen);
    config.writeRequests(requests);
    config.writeSettings(settings);
    return config;
}

// The first request row carries the mnemonic Boiler, which the image does not keep. The recovered
// files therefore differ from the originals in text, while diff, which compares the resulting
// images, must find no difference.
void TestImageToolDecomposeDiff::decomposeWritesAConfigurationThatDiffsEqual()
{
    const ConfigurationFixture config = makeConfiguration("A", "CAN_Baud=7", sampleRequests().split('\n'));
    QVERIFY(ImageComposer::composeConfiguration(config.folder()).ok);
    const QString out = m_dir->filePath("Recovered");
    const ToolRun run = runTool({"decompose", config.folder(), out});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains("Decomposed 3 request rows and 1 setting row into"), qPrintable(run.out));
    QVERIFY(run.out.contains("Not recovered: Mnemonics"));
    QVERIFY(run.out.contains("COB-IDs are written in hexadecimal"));
    QVERIFY(QFileInfo(QDir(out).filePath("bin")).isDir());

    const ToolRun same = runTool({"diff", config.folder(), out});
    QCOMPARE(same.exitCode, 0);
    QVERIFY2(same.out.contains("No differences: A and B give the same image."), qPrintable(same.out));
    QVERIFY(same.out.contains("(configuration)"));
    // The image folder against the recovered configuration.
    QCOMPARE(runTool({"diff", config.binPath({}), out}).exitCode, 0);
}

void TestImageToolDecomposeDiff::decomposeRefusesDamagedImagesWritingNothing()
{
    const ConfigurationFixture config = makeConfiguration("A", "CAN_Baud=7", sampleRequests().split('\n'));
    QVERIFY(ImageComposer::composeConfiguration(config.folder()).ok);
    QFile bank2(config.binPath("bank2.bin"));
    QVERIFY(bank2.open(QIODevice::ReadWrite));
    // Records are 32 bytes long, so offset 32 + 9 = 41 = 0x029 is byte 9 of the second record, its
    // function code. The message counts records from 1 and gives the offset within the whole file.
    QVERIFY(bank2.seek(32 + 9));
    QVERIFY(bank2.putChar(char(9)));
    bank2.close();
    const QString out = m_dir->filePath("Recovered");
    const ToolRun run = runTool({"decompose", config.folder(), out});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("bank2.bin offset 0x029: record 2: unknown function code 9"),
             qPrintable(run.err));
    QVERIFY(run.err.contains("nothing was written"));
    QVERIFY(!QFileInfo::exists(out));
}

void TestImageToolDecomposeDiff::decomposeNeedsLenientForValuesWithoutEntry()
{
    const ConfigurationFixture config = makeConfiguration("A", "CAN_Baud=7", {});
    QVERIFY(ImageComposer::composeConfiguration(config.folder()).ok);
    QFile file(config.binPath("bank1.bin"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bank1 = file.readAll();
    file.close();
    qToLittleEndian<quint32>(123456, bank1.data() + Bank1Layout::CAN_Bit_Rate_Offset);
    qToLittleEndian<quint32>(123456, bank1.data() + Bank1Layout::CAN_Bit_Rate_2_Offset);
    // The sum is written last because it is taken over the changed bytes. With the former sum left
    // in place, the bit rate would not be the only thing wrong with the image, and the test would
    // not show why decompose refuses it.
    qToLittleEndian<quint32>(Bank1Layout::checksum(bank1), bank1.data() + Bank1Layout::Checksum_Offset);
    config.writeFile("bin/bank1.bin", bank1);

    const QString out = m_dir->filePath("Recovered");
    const ToolRun strict = runTool({"decompose", config.folder(), out});
    QCOMPARE(strict.exitCode, 1);
    QVERIFY2(strict.err.contains("CAN bit rate (bank1.bin offset 0x000) is 123456 bit/s"),
             qPrintable(strict.err));
    QVERIFY(!QFileInfo::exists(out));

    // The refused run left no folder, so the same output path can be used again. --lenient takes
    // 125000, the rate that CAN_Baud=5 gives in diffTexts_data(), which is 1544 away from 123456;
    // the diff below then has to report the change.
    const ToolRun lenient = runTool({"decompose", "--lenient", config.folder(), out});
    QCOMPARE(lenient.exitCode, 0);
    QVERIFY2(lenient.out.contains("Approximated: CAN bit rate"), qPrintable(lenient.out));
    QVERIFY(lenient.out.contains("125000 bit/s"));
    const ToolRun diff = runTool({"diff", config.binPath({}), out});
    QCOMPARE(diff.exitCode, 1);
    QVERIFY2(diff.out.contains("CAN_Bit_Rate: A 123456 bit/s, B 125000 bit/s"), qPrintable(diff.out));
}

void TestImageToolDecomposeDiff::decomposeKeepsExistingFilesUnlessForced()
{
    const ConfigurationFixture config = makeConfiguration("A", "CAN_Baud=7", sampleRequests().split('\n'));
    QVERIFY(ImageComposer::composeConfiguration(config.folder()).ok);
    // B has another bit rate and no requests, so the last diff gives 0 only if --force replaced
    // both ParGen.xml and COB_Request.xml. The run without --force must leave B as it is.
    const ConfigurationFixture other = makeConfiguration("B", "CAN_Baud=1", {});
    const QByteArray before = other.readFile(other.filePath("ParGen.xml"));
    const ToolRun refused = runTool({"decompose", config.folder(), other.folder()});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains("already exists"), qPrintable(refused.err));
    QCOMPARE(other.readFile(other.filePath("ParGen.xml")), before);
    QCOMPARE(runTool({"decompose", "--force", config.folder(), other.folder()}).exitCode, 0);
    QCOMPARE(runTool({"diff", config.folder(), other.folder()}).exitCode, 0);
}

void TestImageToolDecomposeDiff::decomposeWritesAllOrNothing_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("failAt");
    QTest::newRow("over a configuration, second file not written") << true << "write:COB_Request.xml";
    // When the last file is due to be renamed, earlier ones may already be in place; their old
    // bytes have to be there again at the end.
    QTest::newRow("over a configuration, last file not renamed") << true << "replace:COB_Setting.xml";
    QTest::newRow("new folder, second file not written") << false << "write:COB_Request.xml";
}

// A failure at any of the three files leaves the old configuration byte for byte, or no folder.
void TestImageToolDecomposeDiff::decomposeWritesAllOrNothing()
{
    QFETCH(bool, existing);
    QFETCH(QString, failAt);
    const ConfigurationFixture config = makeConfiguration("A", "CAN_Baud=7", sampleRequests().split('\n'));
    QVERIFY(ImageComposer::composeConfiguration(config.folder()).ok);
    const QString out = m_dir->filePath("B");
    QMap<QString, QByteArray> before;
    if (existing) {
        const ConfigurationFixture other =
            makeConfiguration("B", "CAN_Baud=1", {ConfigurationFixture::requestRow()});
        for (const char *name : {"ParGen.xml", "COB_Request.xml", "COB_Setting.xml"})
            before.insert(name, other.readFile(other.filePath(name)));
    }
    // The child process inherits the variable. It is unset right after the run and before the
    // checks, since a failed check leaves the function and the following rows would inherit it
    // too.
    qputenv("GATEWRIGHT_FAIL_AT", failAt.toUtf8());
    const ToolRun run = runTool({"decompose", "--force", config.folder(), out});
    qunsetenv("GATEWRIGHT_FAIL_AT");
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(failAt.section(':', 1)), qPrintable(run.err));
    // With no folder there before, nothing may remain: neither the output folder nor a hidden
    // helper beside it, so A is the sole entry.
    if (!existing) {
        QVERIFY(!QFileInfo::exists(out));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"A"});
        return;
    }
    QStringList names = before.keys() + QStringList{"bin"};
    QStringList present = QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // entryList() ignores case in its default order and would put bin first, while sort() goes by
    // character code. Both lists are sorted the same way to be comparable.
    names.sort();
    present.sort();
    QCOMPARE(present, names);
    for (auto file = before.cbegin(); file != before.cend(); ++file)
        QCOMPARE(ConfigurationFixture(out).readFile(QDir(out).filePath(file.key())), file.value());
}

void TestImageToolDecomposeDiff::decomposeKilledAtEveryRename_data()
{
    QTest::addColumn<QByteArray>("step");
    QTest::addColumn<bool>("newSet");
    QTest::newRow("all three staged") << QByteArray("files.staged") << false;
    // The journal is the turning point: before it the old set stands, and once it is written the
    // new set is expected, even though no file has been renamed yet.
    QTest::newRow("journal written") << QByteArray("files.journal") << true;
    QTest::newRow("first file renamed") << QByteArray("files.replaced") << true;
    QTest::newRow("second file renamed") << QByteArray("files.replaced.2") << true;
}

// Killed between two renames (a power cut), decompose --force leaves a folder that the next reader
// finds whole: the old three files or the new three, never a mix; the next write leaves nothing
// behind.
void TestImageToolDecomposeDiff::decomposeKilledAtEveryRename()
{
    QFETCH(QByteArray, step);
    QFETCH(bool, newSet);
    const QStringList names{"COB_Request.xml", "COB_Setting.xml", "ParGen.xml"};
    const ConfigurationFixture config = makeConfiguration("A", "CAN_Baud=7", sampleRequests().split('\n'));
    QVERIFY(ImageComposer::composeConfiguration(config.folder()).ok);
    const auto contents = [&names](const QString &folder) {
        QByteArrayList files;
        for (const QString &name : names)
            files.append(ConfigurationFixture(folder).readFile(QDir(folder).filePath(name)));
        return files;
    };
    // A decompose into a new folder shows what the new files must look like. They have to differ
    // from the old ones, or the two outcomes could not be told apart.
    const QString fresh = m_dir->filePath("fresh");
    QCOMPARE(runTool({"decompose", config.folder(), fresh}).exitCode, 0);
    const QByteArrayList newFiles = contents(fresh);
    const ConfigurationFixture out =
        makeConfiguration("B", "CAN_Baud=1", {ConfigurationFixture::requestRow()});
    const QByteArrayList oldFiles = contents(out.folder());
    QVERIFY(newFiles != oldFiles);

    qputenv("GATEWRIGHT_KILL_AT", step);
    const ToolRun killed = runTool({"decompose", "--force", config.folder(), out.folder()});
    qunsetenv("GATEWRIGHT_KILL_AT");
    QCOMPARE(killed.exitCode, -1);

    // The next reader of the folder, whichever file it reads first, meets one whole set.
    ParGenFile::read(out.filePath("ParGen.xml"));
    // This has to come after ParGenFile::read(), which is called for its effect on the folder and
    // not for its result: the read completes an interrupted replacement. Before it, a mix of old
    // and new files could be seen.
    QCOMPARE(contents(out.folder()), newSet ? newFiles : oldFiles);
    // The names above are in the order that QDir::Name gives, upper case first, so adding bin at
    // the end makes a list that can be compared directly.
    const QStringList all = QStringList(names) << "bin";
    // While the old set stands, staged files may still lie in the folder, so in that case the
    // listing is checked only after the next write.
    if (newSet)
        QCOMPARE(
            QDir(out.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
            all);

    QCOMPARE(runTool({"decompose", "--force", config.folder(), out.folder()}).exitCode, 0);
    QCOMPARE(contents(out.folder()), newFiles);
    QCOMPARE(QDir(out.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             all);
}

void TestImageToolDecomposeDiff::diffTexts_data()
{
    QTest::addColumn<QString>("parGenB");
    QTest::addColumn<QStringList>("requestsB");
    QTest::addColumn<QStringList>("expected");

    const QStringList requests = sampleRequests().split('\n');
    // $7 and 385 are other notations for 7 and 0x181, and the mnemonic Boiler is gone from the
    // first row. None of this changes the image, so diff has to ignore it.
    QTest::newRow("notation and mnemonics only")
        << "CAN_Baud=$7"
        << QStringList{ConfigurationFixture::requestRow("COB=385"), requests.at(1), requests.at(2)}
        << QStringList{"No differences"};
    // The same rate goes into CAN_Bit_Rate and CAN_Bit_Rate_2 of bank1, yet the change of CAN_Baud
    // has to count as one difference.
    QTest::newRow("one parameter")
        << "CAN_Baud=5" << requests
        << QStringList{"General parameters\n  CAN_Bit_Rate: A 500000 bit/s, B 125000 bit/s\n",
                       "1 difference: A and B give different images."};
    QTest::newRow("changed row")
        << "CAN_Baud=7"
        << QStringList{requests.at(0), ConfigurationFixture::requestRow("COB=0x182;Quantity=6;CycTime=50"),
                       requests.at(2)}
        << QStringList{
               "COB Request\n  changed  0x182 (11-bit), row 2: Quantity 4 -> 6, CycTime 1000 -> 50\n"};
    // The frame type is part of what identifies a row: 0x183 as an 11-bit and as a 29-bit
    // identifier are different records, so this is a removal and an addition, not a change.
    QTest::newRow("added and removed")
        << "CAN_Baud=7"
        << QStringList{requests.at(0), requests.at(1),
                       ConfigurationFixture::requestRow("COB=0x183;CAN_Type=1")}
        << QStringList{"removed  0x183 (11-bit), row 3 of A", "added    0x183 (29-bit), row 3 of B"};
    // The new order is 2, 3, 1. Rows 2 and 3 keep their order and moved up because row 1 left its
    // place, so a single move is reported.
    QTest::newRow("moved") << "CAN_Baud=7" << QStringList{requests.at(1), requests.at(2), requests.at(0)}
                           << QStringList{"moved    0x181 (11-bit): row 1 of A, row 3 of B", "1 difference"};
}

// Neither folder is composed here, so diff has to work from the XML tables. The first expected
// text decides the exit code: 0 for no differences and 1 otherwise.
void TestImageToolDecomposeDiff::diffTexts()
{
    QFETCH(QString, parGenB);
    QFETCH(QStringList, requestsB);
    QFETCH(QStringList, expected);
    const ConfigurationFixture a = makeConfiguration("A", "CAN_Baud=7", sampleRequests().split('\n'));
    const ConfigurationFixture b = makeConfiguration("B", parGenB, requestsB);
    const ToolRun run = runTool({"diff", a.folder(), b.folder()});
    QCOMPARE(run.exitCode, expected.first().startsWith("No differences") ? 0 : 1);
    for (const QString &text : expected)
        QVERIFY2(run.out.contains(text), qPrintable(run.out));
}

void TestImageToolDecomposeDiff::diffJson()
{
    const ConfigurationFixture a =
        makeConfiguration("A", "CAN_Baud=7;CAN_EN_HB=0", sampleRequests().split('\n'));
    const ConfigurationFixture b =
        makeConfiguration("B", "CAN_Baud=7;CAN_EN_HB=1;CAN_COB_HB=0x701;CAN_NB_HB=1;CAN_Data_HB=05",
                          sampleRequests().split('\n'), {});
    QVERIFY(ImageComposer::composeConfiguration(b.folder()).ok);
    // A is given as a configuration folder and B as its bin folder, so a configuration is compared
    // with an image. B was written without setting rows, hence the removed 0x201.
    const ToolRun run = runTool({"diff", "--json", a.folder(), b.binPath({})});
    QCOMPARE(run.exitCode, 1);
    const QJsonObject root = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(root.value("same").toBool(true), false);
    QCOMPARE(root.value("a").toObject().value("kind").toString(), QStringLiteral("configuration"));
    QCOMPARE(root.value("b").toObject().value("kind").toString(), QStringLiteral("image"));
    QStringList changes;
    // Each difference is flattened to "change key table". toString() gives an empty string for a
    // missing key, so for parameters, which carry no table, the expected text ends in a space.
    for (const QJsonValue &value : root.value("differences").toArray()) {
        const QJsonObject d = value.toObject();
        changes.append(d.value("change").toString() + ' ' + d.value("key").toString() + ' ' +
                       d.value("table").toString());
        if (d.value("key").toString() == u"CAN_EN_HB") {
            const QJsonObject field = d.value("fields").toArray().first().toObject();
            QCOMPARE(field.value("a").toString(), QStringLiteral("off"));
            QCOMPARE(field.value("b").toString(), QStringLiteral("on"));
        }
    }
    QVERIFY2(changes.contains("parameter CAN_EN_HB "), qPrintable(changes.join('\n')));
    QVERIFY(changes.contains("parameter CAN_COB_HB "));
    QVERIFY(changes.contains("removed 0x201 (11-bit) COB Setting"));
}

void TestImageToolDecomposeDiff::diffErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("one folder") << QStringList{"diff", "A"} << "diff takes two folders";
    QTest::newRow("unknown option") << QStringList{"diff", "--fast", "A", "B"} << "unknown option \"--fast\"";
    QTest::newRow("missing folder") << QStringList{"diff", "A", "nowhere"} << "nowhere does not exist";
    QTest::newRow("empty folder") << QStringList{"diff", "A", "empty"} << "holds neither a configuration";
    QTest::newRow("unreadable configuration") << QStringList{"diff", "A", "bad"} << "COB_Request.xml";
}

// diff reports trouble with exit code 2 because 1 already means that the images differ. A request
// list it cannot read therefore gives 2 here, where compose gives 1 for a bad row.
void TestImageToolDecomposeDiff::diffErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, mentions);
    makeConfiguration("A", "CAN_Baud=7", {});
    QDir().mkpath(m_dir->filePath("empty"));
    const ConfigurationFixture bad =
        makeConfiguration("bad", "CAN_Baud=7", {ConfigurationFixture::requestRow("-CycTime")});
    // Bare names become paths in the temporary folder, which is not known when the rows are made.
    // The command word and options starting with "-" stay as they are.
    for (QString &argument : arguments) {
        if (!argument.startsWith("-") && argument != u"diff")
            argument = m_dir->filePath(argument);
    }
    const ToolRun run = runTool(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(mentions), qPrintable(run.err));
}

void TestImageToolDecomposeDiff::helpAndUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("general help") << QStringList{"--help"} << 0
                                  << "decompose [--force] [--lenient] IMAGE_DIR OUT_DIR";
    QTest::newRow("decompose help") << QStringList{"decompose", "--help"} << 0 << "cannot keep the mnemonics";
    QTest::newRow("diff help") << QStringList{"diff", "-h"} << 0
                               << "Exit codes: 0 A and B give the same image";
    QTest::newRow("decompose one folder")
        << QStringList{"decompose", "x"} << 2 << "an image folder and an output";
    QTest::newRow("decompose unknown option")
        << QStringList{"decompose", "--json", "x", "y"} << 2 << "unknown option \"--json\" for decompose";
}

void TestImageToolDecomposeDiff::helpAndUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, mentions);
    const ToolRun run = runTool(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // Help is expected on standard output and usage errors on standard error, so the expected exit
    // code decides which of the two is searched.
    QVERIFY2((exitCode == 0 ? run.out : run.err).contains(mentions), qPrintable(run.out + run.err));
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestImageToolDecomposeDiff)
#include "tst_imagetooldecomposediff.moc"
