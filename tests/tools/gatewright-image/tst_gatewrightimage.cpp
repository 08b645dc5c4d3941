/*
 * Runs the gatewright-image program as a child process and checks what a caller sees of its
 * compose and dump commands: exit code, output, error text and the files in the configuration
 * folder. Qt Test calls init() before each test row, so a row starts with a fresh temporary folder
 * and a fixture that writes its input tables. A function ending in _data fills the rows that the
 * function of the same name fetches with QFETCH. The exit codes expected are 0 for success, 1 for
 * work that failed and 2 for a wrong command line.
 */
#include "Bank1Layout.h"
#include "ConfigurationFixture.h"
#include "ImageComposer.h"
#include "ToolRun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// A file that cannot be opened reads as empty, so a missing bank compares equal to an empty byte
// array. The kill test relies on this for its "first image" rows; where absence itself matters,
// the tests ask QFileInfo::exists.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return from the function they stand in, so a failure here marks the test
// failed and ends this helper, while the caller goes on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestGatewrightImage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void composeThenDumpJsonRoundTrip();
    void composeMatchesTheConfigurator();
    void dumpText();
    void dumpWhichFiles_data();
    void dumpWhichFiles();
    void composeErrorWritesNothing();
    void composeOnFullDisk();
    void composeKilledAtEveryStep_data();
    void composeKilledAtEveryStep();
    void damagedImages_data();
    void damagedImages();
    void help_data();
    void help();
    void usageErrors_data();
    void usageErrors();

private:
    void writeSampleConfiguration(const ConfigurationFixture &config) const;

    // Declared before m_config and so destroyed after it. Assigning a new QTemporaryDir in init()
    // deletes the former one together with its folder on disk.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ConfigurationFixture> m_config;
};

// A failure here makes Qt Test skip the test functions, so a wrong GW_BIN_DIR gives one clear
// message.
void TestGatewrightImage::initTestCase()
{
#ifdef Q_OS_WIN
    const QString program = QStringLiteral("gatewright-image.exe");
#else
    const QString program = QStringLiteral("gatewright-image");
#endif
    QVERIFY2(QFileInfo::exists(QDir(qEnvironmentVariable("GW_BIN_DIR")).filePath(program)),
             "GW_BIN_DIR must name the folder holding gatewright-image");
}

// The configuration folder has a space in its name, so passing m_config->folder() also checks that
// such a path reaches the tool as one argument.
void TestGatewrightImage::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(m_dir->filePath("Line 1")));
    m_config = std::make_unique<ConfigurationFixture>(m_dir->filePath("Line 1"));
}

// Two request rows and one setting row give an image of 3 records, requests first. The fixture is
// a parameter because composeMatchesTheConfigurator() writes the same input to a second folder.
void TestGatewrightImage::writeSampleConfiguration(const ConfigurationFixture &config) const
{
    config.writeParGen(
        "CAN_Baud=7;CAN_EN_HB=1;CAN_COB_Time=250;CAN_COB_HB=0x101;CAN_COB_Type_HB=1;CAN_NB_HB=2;"
        "CAN_Data_HB=AA BB;ModbusM_Serial=1;ModbusM_Baudrate=4;ModbusM_Parity=2;"
        "ModbusM_Time_Out=500;ModbusM_Delay_Cyclic=50");
    config.writeRequests({
        ConfigurationFixture::requestRow("COB=0x181;ID_Modbus=5;Address_Word=100;Type=3;Quantity=2;"
                                         "Float_To_Int=Y;Mol_Fact=100;CycTime=2000;Max_Error=9"),
        ConfigurationFixture::requestRow(
            "COB=0x18FF0001;CAN_Type=1;Type=0;Quantity=16;CycTime=0;Max_Error=0"),
    });
    config.writeSettings(
        {ConfigurationFixture::settingRow("COB=0x202;ID_Modbus=3;Address_Word=0;Type=0;Quantity=8")});
}

void TestGatewrightImage::composeThenDumpJsonRoundTrip()
{
    writeSampleConfiguration(*m_config);
    const ToolRun compose = runTool({"compose", m_config->folder()});
    QCOMPARE(compose.exitCode, 0);
    QVERIFY2(compose.out.startsWith("Composed 3 records"), compose.out);
    QCOMPARE(compose.out.count('\n'), 1);

    const ToolRun dump = runTool({"dump", "--json", m_config->folder()});
    QCOMPARE(dump.exitCode, 0);
    QJsonParseError parseError;
    const QJsonObject root = QJsonDocument::fromJson(dump.out, &parseError).object();
    QCOMPARE(parseError.error, QJsonParseError::NoError);
    QCOMPARE(root.value("ok").toBool(), true);

    const QJsonObject bank1 = root.value("bank1").toObject();
    // The heartbeat shows how the frame type is stored: CAN_COB_Type_HB=1 sets bit 31, so 0x101 is
    // kept as 0x80000101, and CAN_COB_HB_Id gives the identifier without it. Values are compared
    // as double because 0x80000101 does not fit a signed 32-bit int.
    const QList<QPair<const char *, double>> fields = {
        {"CAN_Bit_Rate", 500000}, {"CAN_Bit_Rate_2", 500000}, {"ModbusM_Bit_Rate", 19200},
        {"ModbusM_Parity", 2},    {"ModbusM_Time_Out", 500},  {"ModbusM_Delay_Cyclic", 50},
        {"ModbusM_Serial", 1},    {"COB_Count", 3},           {"CAN_COB_HB", double(0x80000101u)},
        {"CAN_COB_HB_Id", 0x101}, {"CAN_NB_HB", 2},           {"CAN_COB_Time", 250},
        {"size", 2048},
    };
    for (const auto &[name, value] : fields)
        QVERIFY2(bank1.value(name).toDouble() == value, name);
    QCOMPARE(bank1.value("ModbusM_Parity_Name").toString(), "EVEN");
    QCOMPARE(bank1.value("ModbusM_Serial_Name").toString(), "RS485");
    QCOMPARE(bank1.value("CAN_COB_HB_Frame").toString(), "29-bit");
    QCOMPARE(bank1.value("CAN_Data_HB").toArray(), QJsonArray({0xAA, 0xBB, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(bank1.value("Checksum_Stored").toDouble(), bank1.value("Checksum_Computed").toDouble());
    // The tool's stored and computed sums could agree and both be wrong, so the sum is also worked
    // out here from the bytes of the file.
    const QByteArray bank1File = readAll(m_config->binPath("bank1.bin"));
    QCOMPARE(bank1.value("Checksum_Stored").toDouble(), double(Bank1Layout::checksum(bank1File)));

    const QJsonArray records = root.value("bank2").toObject().value("records").toArray();
    QCOMPARE(records.size(), 3);
    const QJsonObject first = records.at(0).toObject();
    QCOMPARE(first.value("COB").toDouble(), double(0x181));
    QCOMPARE(first.value("COB_Frame").toString(), "11-bit");
    QCOMPARE(first.value("ID_Modbus").toInt(), 5);
    QCOMPARE(first.value("Address_Word").toInt(), 100);
    QCOMPARE(first.value("Function_Code").toInt(), 4);
    QCOMPARE(first.value("Function_Name").toString(), "Read Input Registers");
    QCOMPARE(first.value("Quantity").toInt(), 2);
    QCOMPARE(first.value("CycTime").toDouble(), 2000.0);
    QCOMPARE(first.value("Max_Error").toDouble(), 9.0);
    QCOMPARE(first.value("Float_Code").toInt(), 0x82);
    QCOMPARE(first.value("Float_Conversion").toString(), "x100");
    const QJsonObject second = records.at(1).toObject();
    // 0x18FF0001 with CAN_Type=1 is stored as 0x18FF0001 + 0x80000000 = 0x98FF0001; COB_Id is the
    // value with bit 31 taken off again.
    QCOMPARE(second.value("COB").toDouble(), double(0x98FF0001u));
    QCOMPARE(second.value("COB_Id").toDouble(), double(0x18FF0001));
    QCOMPARE(second.value("COB_Frame").toString(), "29-bit");
    QCOMPARE(second.value("Function_Code").toInt(), 1);
    const QJsonObject third = records.at(2).toObject();
    // The meaning of Type depends on the table: Type=0 in a request row gave function code 1
    // above, a read, and in a setting row it gives 15, a write.
    QCOMPARE(third.value("Function_Code").toInt(), 15);
    QCOMPARE(third.value("Function_Name").toString(), "Write Multiple Coils");
    QCOMPARE(third.value("Float_Conversion").toString(), "off");
}

// Composes the same input through the program and by calling ImageComposer in this process, and
// expects identical bytes. Success is checked before the comparison because two missing files
// would also compare equal.
void TestGatewrightImage::composeMatchesTheConfigurator()
{
    writeSampleConfiguration(*m_config);
    QVERIFY(QDir().mkpath(m_dir->filePath("copy")));
    const ConfigurationFixture copy(m_dir->filePath("copy"));
    writeSampleConfiguration(copy);

    QCOMPARE(runTool({"compose", m_config->folder()}).exitCode, 0);
    QVERIFY(ImageComposer::composeConfiguration(copy.folder()).ok);

    QCOMPARE(readAll(m_config->binPath("bank1.bin")), readAll(copy.binPath("bank1.bin")));
    QCOMPARE(readAll(m_config->binPath("bank2.bin")), readAll(copy.binPath("bank2.bin")));
}

void TestGatewrightImage::dumpText()
{
    writeSampleConfiguration(*m_config);
    QCOMPARE(runTool({"compose", m_config->folder()}).exitCode, 0);
    const ToolRun dump = runTool({"dump", m_config->folder()});
    QCOMPARE(dump.exitCode, 0);
    QVERIFY(dump.err.isEmpty());
    const QString text = QString::fromUtf8(dump.out);
    // Each entry is searched for as a substring, so the spacing of the columns counts. The long
    // record line is two adjacent literals without a comma, which form one entry.
    const QStringList expectedLines = {
        "CAN bit rate             500000 bit/s",
        "Modbus bit rate          19200 bit/s",
        "Modbus parity            2 (EVEN)",
        "Modbus interface         1 (RS485)",
        "Heartbeat COB-ID         0x101 (29-bit)",
        "Heartbeat data           AA BB 00 00 00 00 00 00",
        "Heartbeat period         250 ms",
        "bank2: ",
        "0x181 (11-bit)        4 Read Input Registers         5      100         2       2000           9  "
        "x100",
        "0x18FF0001 (29-bit)   1 Read Coils",
        "15 Write Multiple Coils",
    };
    for (const QString &line : expectedLines)
        QVERIFY2(text.contains(line), qPrintable(line + "\n---\n" + text));
    // The dot does not match a line break by default, so "ok" must end the same line as the
    // computed checksum.
    QVERIFY2(text.contains(QRegularExpression("Checksum computed .* ok\n")), qPrintable(text));
}

// The configuration folder and its bin folder both lead to the two banks. Naming bank1.bin alone
// is accepted and leaves out the bank2 key, unlike a folder in which bank2.bin is missing, which
// damagedImages() expects to fail.
void TestGatewrightImage::dumpWhichFiles_data()
{
    QTest::addColumn<QStringList>("paths"); // relative to the configuration folder
    QTest::addColumn<bool>("hasBank2");
    QTest::newRow("configuration folder") << QStringList{"."} << true;
    QTest::newRow("bin folder") << QStringList{"bin"} << true;
    QTest::newRow("both files") << QStringList{"bin/bank1.bin", "bin/bank2.bin"} << true;
    QTest::newRow("bank1 alone") << QStringList{"bin/bank1.bin"} << false;
}

void TestGatewrightImage::dumpWhichFiles()
{
    QFETCH(QStringList, paths);
    QFETCH(bool, hasBank2);
    writeSampleConfiguration(*m_config);
    QCOMPARE(runTool({"compose", m_config->folder()}).exitCode, 0);

    QStringList arguments{"dump", "--json"};
    for (const QString &path : paths)
        arguments.append(QDir(m_config->folder()).filePath(path));
    const ToolRun dump = runTool(arguments);
    QCOMPARE(dump.exitCode, 0);
    const QJsonObject root = QJsonDocument::fromJson(dump.out).object();
    QCOMPARE(root.value("bank1").toObject().value("COB_Count").toInt(), 3);
    QCOMPARE(root.contains("bank2"), hasBank2);
}

void TestGatewrightImage::composeOnFullDisk()
{
#ifdef Q_OS_WIN
    QSKIP("a full disk is made with a file-size limit (setrlimit), which Windows lacks");
#endif
    m_config->writeRequests({ConfigurationFixture::requestRow()});
    QCOMPARE(runTool({"compose", m_config->folder()}).exitCode, 0);
    const QByteArray bank1 = readAll(m_config->binPath("bank1.bin"));
    const QByteArray bank2 = readAll(m_config->binPath("bank2.bin"));
    m_config->writeRequests(ConfigurationFixture::repeated(ConfigurationFixture::requestRow(), 3));

    // The old tool printed "Composed ..." and left an empty bank1.bin here.
    const ToolRun run = runTool({"compose", m_config->folder()}, {{}, 1000});
    // A bank1.bin is 2048 bytes and exceeds the limit of 1000, while three records of 32 bytes, 96
    // in total, would fit; so the message names bank1.bin. The input grew from one row to three,
    // so a replaced file would differ from the saved bytes.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("bank1.bin") && run.err.contains("File too large"), run.err.constData());
    QVERIFY(run.out.isEmpty());
    QCOMPARE(readAll(m_config->binPath("bank1.bin")), bank1);
    QCOMPARE(readAll(m_config->binPath("bank2.bin")), bank2);
}

void TestGatewrightImage::composeKilledAtEveryStep_data()
{
    QTest::addColumn<bool>("hadImage");
    QTest::addColumn<QByteArray>("step");
    QTest::addColumn<bool>("newPair");
    // Two starting states times four steps make eight rows. The swap of the folders is the step
    // that turns the old pair into the new one.
    for (const bool hadImage : {true, false}) {
        const char *start = hadImage ? "over an image" : "first image";
        QTest::addRow("%s, bank1 written", start) << hadImage << QByteArray("image.bank1") << false;
        QTest::addRow("%s, bank2 written", start) << hadImage << QByteArray("image.bank2") << false;
        QTest::addRow("%s, both on disk", start) << hadImage << QByteArray("image.staged") << false;
        QTest::addRow("%s, folders swapped", start) << hadImage << QByteArray("image.swapped") << true;
    }
}

void TestGatewrightImage::composeKilledAtEveryStep()
{
    QFETCH(bool, hadImage);
    QFETCH(QByteArray, step);
    QFETCH(bool, newPair);
    const QDir configuration(m_config->folder());
    const auto pair = [this] {
        return QByteArrayList{readAll(m_config->binPath("bank1.bin")),
                              readAll(m_config->binPath("bank2.bin"))};
    };
    m_config->writeRequests({ConfigurationFixture::requestRow()});
    if (hadImage) {
        QCOMPARE(runTool({"compose", m_config->folder()}).exitCode, 0);
        // Another file in bin stays there through every swap.
        writeAll(m_config->binPath("notes.txt"), "keep me");
    } else
        QDir(m_config->binPath({})).removeRecursively();
    const QByteArrayList oldPair = hadImage ? pair() : QByteArrayList{{}, {}};
    m_config->writeRequests(ConfigurationFixture::repeated(ConfigurationFixture::requestRow(), 4));

    // Killed at the step: the pair is the whole old one or the whole new one.
    QVERIFY(runTool({"compose", m_config->folder()}, {step, -1}).killed);
    // Read before the next compose, which may repair the folder, but compared after it, because
    // the bytes of the new pair are not known until a run has finished.
    const QByteArrayList afterKill = pair();

    // The next compose mends what was left and ends with the new pair and no helper folder.
    const ToolRun again = runTool({"compose", m_config->folder()});
    QCOMPARE(again.exitCode, 0);
    const QByteArrayList newImage = pair();
    QCOMPARE(afterKill, newPair ? newImage : oldPair);
    QCOMPARE(Bank1Layout::decode(newImage.at(0))->COB_Count, 4u);
    // Hidden entries are listed too, so a leftover helper folder with a dot name would show.
    // QDir::Name without IgnoreCase sorts upper case first, which puts COB_Request.xml before bin.
    QCOMPARE(configuration.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{"COB_Request.xml", "bin"}));
    if (hadImage)
        QCOMPARE(readAll(m_config->binPath("notes.txt")), QByteArray("keep me"));
}

// The first row is valid, so the error comes after good input, and still neither bank may appear.
// Rows are counted from 1 in the message: the second one is "row 2".
void TestGatewrightImage::composeErrorWritesNothing()
{
    m_config->writeRequests(
        {ConfigurationFixture::requestRow(), ConfigurationFixture::requestRow("Quantity=two")});
    const ToolRun run = runTool({"compose", m_config->folder()});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains("COB_Request.xml, row 2") && run.err.contains("Quantity") &&
                 run.err.contains("\"two\""),
             run.err);
    QVERIFY(!QFileInfo::exists(m_config->binPath("bank1.bin")));
    QVERIFY(!QFileInfo::exists(m_config->binPath("bank2.bin")));
}

void TestGatewrightImage::damagedImages_data()
{
    QTest::addColumn<QByteArray>("bank1");
    QTest::addColumn<QByteArray>("bank2"); // "-" for no bank2.bin file
    QTest::addColumn<QString>("message");

    const QByteArray good1 = Bank1Layout::build(GeneralParameters(), 1);
    const QByteArray good2(32, '\0');
    QByteArray badSum = good1;
    // Offset 0x7FC holds the low byte of the little-endian sum in the last four of the 2048 bytes.
    // The sum 1211 is 0x04BB; with 0xBB set to 0, 0x0400 = 1024 is left, the stored value in the
    // message below.
    badSum[0x7FC] = 0;
    QTest::newRow("bank1 too short") << good1.left(1024) << good2 << "1024 bytes long instead of 2048";
    QTest::newRow("bad checksum") << badSum << good2 << "checksum mismatch: stored 1024, computed 1211";
    // Records are 32 bytes long: 33 bytes leave one over, and the 64 of the next row are two whole
    // records against the count of 1 built into good1.
    QTest::newRow("bank2 not whole records") << good1 << QByteArray(33, '\0') << "not a multiple of 32";
    QTest::newRow("record count disagrees")
        << good1 << QByteArray(64, '\0') << "counts 1 records but bank2 holds 2";
    QTest::newRow("bank2 missing") << good1 << QByteArray("-") << "Cannot read";
}

void TestGatewrightImage::damagedImages()
{
    QFETCH(QByteArray, bank1);
    QFETCH(QByteArray, bank2);
    QFETCH(QString, message);
    QVERIFY(QDir().mkpath(m_config->binPath({})));
    writeAll(m_config->binPath("bank1.bin"), bank1);
    if (bank2 != "-")
        writeAll(m_config->binPath("bank2.bin"), bank2);

    for (const bool json : {false, true}) {
        const QStringList arguments = json ? QStringList{"dump", "--json", m_config->folder()}
                                           : QStringList{"dump", m_config->folder()};
        const ToolRun run = runTool(arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err);
        // A failed dump may print no JSON. If it prints some, it has to say "ok": false; the
        // default of true makes a missing key fail.
        if (json && !run.out.isEmpty())
            QCOMPARE(QJsonDocument::fromJson(run.out).object().value("ok").toBool(true), false);
    }
}

void TestGatewrightImage::help_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("usage");
    QTest::newRow("general") << QStringList{"--help"} << "gatewright-image compose DIR";
    QTest::newRow("short") << QStringList{"-h"} << "gatewright-image dump [--json] DIR";
    QTest::newRow("compose") << QStringList{"compose", "--help"} << "Usage: gatewright-image compose DIR";
    QTest::newRow("dump") << QStringList{"dump", "x", "--help"}
                          << "gatewright-image dump [--json] BANK1 [BANK2]";
}

void TestGatewrightImage::help()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, usage);
    const ToolRun run = runTool(arguments);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(QString::fromUtf8(run.out).contains(usage), run.out);
    QVERIFY(run.err.isEmpty());
}

// The rows have too few or too many operands, an unknown word, or an option of the other command,
// as --json belongs to dump. The error text must point the user to --help.
void TestGatewrightImage::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("nothing") << QStringList();
    QTest::newRow("unknown command") << QStringList{"build", "x"};
    QTest::newRow("compose without folder") << QStringList{"compose"};
    QTest::newRow("compose with two folders") << QStringList{"compose", "a", "b"};
    QTest::newRow("json for compose") << QStringList{"compose", "--json", "a"};
    QTest::newRow("dump without files") << QStringList{"dump", "--json"};
    QTest::newRow("dump with three files") << QStringList{"dump", "a", "b", "c"};
    QTest::newRow("unknown option") << QStringList{"dump", "--yaml", "a"};
}

void TestGatewrightImage::usageErrors()
{
    QFETCH(QStringList, arguments);
    const ToolRun run = runTool(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains("--help"), run.err);
}

#include "TestEntry.h"
// Creates a QCoreApplication, so no display is needed. The .moc include below has to stay while
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestGatewrightImage)
#include "tst_gatewrightimage.moc"
