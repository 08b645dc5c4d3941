/*
 * Runs the gatewright-bus program as a separate process against a simulated Modbus slave and
 * checks its exit code, its output and the requests that actually reached the slave. One
 * configuration folder, written once before the tests, serves them all; a test that needs a
 * damaged configuration works on a copy. Each test starts its own simulator, runs the tool with
 * the simulator's port and then reads the simulator's log. That log is the independent witness
 * that reads were sent, that writes went out only on request and that refused calls sent nothing.
 */
#include "ConfigurationFixture.h"
#include "SlaveSimProcess.h"
#include "ToolProcess.h"
#include "TrafficLine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

// gatewright-bus try against modbus-slave-sim: exit codes, the JSON rows and writes only with
// --write.
class TestGatewrightBus : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this once before the tests. If a check in it fails, the tests are not run, so
    // they can rely on the configuration being there.
    void initTestCase();
    // QtTest pairs a slot ending in _data with the test of the same name: the table is filled
    // first, then the test runs once for each row.
    void exitCodes_data();
    void exitCodes();
    void jsonRows();
    void writeOnlyWithTheOption();
    void refusals_data();
    void refusals();
    void trafficLogMatchesTheLine();
    void scanAndRequest_data();
    void scanAndRequest();
    void unreadableConfigurationSendsNothing_data();
    void unreadableConfigurationSendsNothing();

private:
    // Holds the configuration, the simulators' working files and the traffic log; it is deleted
    // together with the test object.
    QTemporaryDir m_dir;
    // The folder filled by initTestCase(). The tests only read it.
    QString m_config;
};

namespace {

QString request(int cob, const QString &changes)
{
    // The identifier is written in decimal, so 0x181 becomes COB=385. The changes come last, so a
    // field given again, such as CycTime=50 after CycTime=0, stands behind its default.
    return ConfigurationFixture::requestRow(QStringLiteral("COB=%1;CycTime=0;Max_Error=0;").arg(cob) +
                                            changes);
}

} // namespace

void TestGatewrightBus::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_config = m_dir.filePath("config");
    QVERIFY(QDir().mkpath(m_config));
    ConfigurationFixture fixture(m_config);
    fixture.writeParGen("ModbusM_Baudrate=7;ModbusM_Parity=0;ModbusM_Time_Out=200;ModbusM_Delay_Cyclic=5");
    // The first row reads two registers of slave 1 from address 100 as a float with factor 10. The
    // second reads address 505 of slave 2, which lies inside the range 500-509 that several tests
    // make the simulator refuse.
    fixture.writeRequests(
        {request(0x181, "ID_Modbus=1;Address_Word=100;Type=2;Quantity=2;Float_To_Int=Y;Mol_Fact=10"),
         request(0x182, "ID_Modbus=2;Address_Word=505;Type=3;Quantity=1;CycTime=50")});
    // The only settings row: two registers of slave 1 from address 10. The tool labels it S1, and
    // it takes exactly two values.
    fixture.writeSettings(
        {ConfigurationFixture::settingRow("ID_Modbus=1;Address_Word=10;Type=1;Quantity=2")});
}

void TestGatewrightBus::exitCodes_data()
{
    // The simulator's arguments; an empty list means that no simulator is started.
    QTest::addColumn<QStringList>("sim");
    QTest::addColumn<QStringList>("arguments"); // PORT and DIR are put first
    QTest::addColumn<int>("exitCode");

    const QStringList bothAnswer{"--slave", "1", "--slave", "2"};
    // The codes expected here are 0 if every row was answered, 1 if a slave refused or stayed
    // silent, 2 for wrong arguments and 4 for a port that cannot be opened.
    QTest::newRow("every row answered") << bothAnswer << QStringList{} << 0;
    QTest::newRow("cyclic, every row answered") << bothAnswer << QStringList{"--cyclic", "1"} << 0;
    QTest::newRow("an exception") << QStringList{"--slave", "1", "--exception", "2:500-509=2"}
                                  << QStringList{} << 1;
    QTest::newRow("a silent slave") << QStringList{"--slave", "1"} << QStringList{} << 1;
    QTest::newRow("unknown option") << bothAnswer << QStringList{"--fast"} << 2;
    QTest::newRow("write of a row that is not there") << bothAnswer << QStringList{"--write", "7=1"} << 2;
    // The row has a quantity of 2, so a single value is refused before anything is sent.
    QTest::newRow("write with too few values") << bothAnswer << QStringList{"--write", "1=5"} << 2;
    QTest::newRow("port cannot be opened") << QStringList{} << QStringList{} << 4;
}

void TestGatewrightBus::exitCodes()
{
    QFETCH(QStringList, sim);
    QFETCH(QStringList, arguments);
    SlaveSimProcess simulator(m_dir.path());
    if (!sim.isEmpty())
        QVERIFY2(simulator.start(QStringList{"--baud", "115200"} + sim), qPrintable(simulator.problem()));
    // Without a simulator the port name leads to nothing that can be opened, which is just what
    // the last row of the table needs.
    const ToolProcess::Run run =
        ToolProcess::run("gatewright-bus", QStringList{"try", simulator.port(), m_config} + arguments, 30000);
    QFETCH(int, exitCode);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.out + run.err));
    // Only the reads were sent, and none after a usage error.
    const QList<QJsonObject> log = simulator.log();
    // The log must be empty exactly when no simulator ran or the arguments were wrong. A refused
    // or silent slave still leaves entries, because the requests themselves were sent.
    QCOMPARE(log.isEmpty(), sim.isEmpty() || exitCode == 2);
    for (const QJsonObject &entry : log)
        QVERIFY(entry.value("function").toInt() <= 4);
}

void TestGatewrightBus::jsonRows()
{
    SlaveSimProcess simulator(m_dir.path());
    // The words 0x4148 and 0 form 0x41480000, which is 12.5 as a 32-bit float with the high word
    // first. The factor 10 of the row makes it the 125.0 expected below.
    QVERIFY(simulator.start(
        {"--baud", "115200", "--set", "1:holding:100=0x4148,0", "--exception", "2:500-509=2"}));
    const ToolProcess::Run run =
        ToolProcess::run("gatewright-bus", {"try", simulator.port(), m_config, "--json"});
    // The refused second row alone is enough for exit code 1, although the first row was answered.
    QCOMPARE(run.exitCode, 1);
    const QJsonArray rows = QJsonDocument::fromJson(run.out.toUtf8()).object().value("rows").toArray();
    // Two request rows followed by the settings row. The last one is listed even though it is not
    // sent without --write.
    QCOMPARE(rows.size(), 3);
    const QJsonObject answered = rows.at(0).toObject();
    QCOMPARE(answered.value("row").toInt(), 1);
    QCOMPARE(answered.value("outcome").toString(), QStringLiteral("answered"));
    QCOMPARE(answered.value("values").toArray(), QJsonArray({0x4148, 0}));
    QCOMPARE(answered.value("floats").toArray(), QJsonArray({125.0}));
    QVERIFY(answered.value("ms").toDouble() > 0);
    const QJsonObject refused = rows.at(1).toObject();
    QCOMPARE(refused.value("outcome").toString(), QStringLiteral("exception"));
    QCOMPARE(refused.value("exception").toInt(), 2);
    QCOMPARE(refused.value("exceptionName").toString(), QStringLiteral("illegal data address"));
    QCOMPARE(rows.at(2).toObject().value("outcome").toString(), QStringLiteral("not-sent"));

    // The word order of one row: its floats read the other way round.
    const ToolProcess::Run lowFirst = ToolProcess::run(
        "gatewright-bus", {"try", simulator.port(), m_config, "--json", "--word-order", "R1=low"});
    const QJsonObject swapped =
        QJsonDocument::fromJson(lowFirst.out.toUtf8()).object().value("rows").toArray().at(0).toObject();
    QCOMPARE(swapped.value("wordOrder").toString(), QStringLiteral("low word first"));
    // With the low word first the same registers form 0x00004148, a tiny number far from 12.5, so
    // the result cannot be 125.0 any more.
    QVERIFY(swapped.value("floats").toArray() != QJsonArray({125.0}));
}

void TestGatewrightBus::writeOnlyWithTheOption()
{
    SlaveSimProcess simulator(m_dir.path());
    QVERIFY(simulator.start({"--baud", "115200", "--slave", "1", "--slave", "2"}));
    const ToolProcess::Run run =
        ToolProcess::run("gatewright-bus", {"try", simulator.port(), m_config, "--write", "1=300,-2"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    const QList<QJsonObject> log = simulator.log();
    // The two reads come first and the write last, so the write is entry 2.
    QCOMPARE(log.size(), 3);
    QCOMPARE(log.at(2).value("function").toInt(), 16);
    // A register holds 16 bits without a sign, so -2 travels as 65536 - 2 = 65534. Function 16
    // writes both registers in one request.
    QCOMPARE(log.at(2).value("values").toArray(), QJsonArray({300, 65534}));
    QVERIFY(run.out.contains(QLatin1String("S1")));
}

void TestGatewrightBus::refusals_data()
{
    QTest::addColumn<QStringList>("arguments"); // after "try"; PORT stands for the simulator's port
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("told");
    const QString config = m_config;
    QTest::newRow("unknown option last")
        << QStringList{"PORT", config, "--verbose"} << 2 << "unknown option --verbose";
    QTest::newRow("unknown short option") << QStringList{"PORT", config, "-v"} << 2 << "unknown option -v";
    QTest::newRow("empty port") << QStringList{"", config} << 2 << "the port is empty";
    // A bare name is looked for under /dev. It is well formed, so this is a port that cannot be
    // opened, code 4, and not a usage error.
    QTest::newRow("a name that is no file here") << QStringList{"ttyNOPE", config} << 4 << "/dev/ttyNOPE";
    QTest::newRow("row as the table labels it")
        << QStringList{"PORT", config, "--write", "S1=3,4"} << 0 << "";
    // R labels belong to the request rows, which are only read, so --write must not accept one.
    QTest::newRow("a row label of another table")
        << QStringList{"PORT", config, "--write", "R1=3,4"} << 2 << "--write";
}

void TestGatewrightBus::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, told);
    SlaveSimProcess simulator(m_dir.path());
    QVERIFY(simulator.start({"--baud", "115200", "--slave", "1", "--slave", "2"}));
    // The pattern covers the whole string, so only the placeholder itself is replaced and a folder
    // path that happens to contain the word stays as it is.
    arguments.replaceInStrings(QRegularExpression("^PORT$"), simulator.port());
    const ToolProcess::Run run = ToolProcess::run("gatewright-bus", QStringList{"try"} + arguments, 30000);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.out + run.err));
    QVERIFY2(run.err.contains(told), qPrintable(run.err));
    // Every refusal in the table has to come before the first request, while the accepted row must
    // leave traffic.
    QCOMPARE(simulator.log().isEmpty(), exitCode != 0);
}

// The log file holds every frame as it went: the requests the slave saw, each answered in turn.
void TestGatewrightBus::trafficLogMatchesTheLine()
{
    SlaveSimProcess simulator(m_dir.path());
    QVERIFY(simulator.start({"--baud", "115200", "--slave", "1", "--exception", "2:500-509=2"}));
    const QString logPath = m_dir.filePath("traffic.log");
    const ToolProcess::Run run = ToolProcess::run(
        "gatewright-bus", {"try", simulator.port(), m_config, "--cyclic", "1", "--log", logPath}, 30000);
    QVERIFY2(run.exitCode == 1, qPrintable(run.out + run.err));
    QFile file(logPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QList<TrafficLine> lines;
    for (const QByteArray &text : file.readAll().split('\n')) {
        // The text after the final line break is an empty piece and not a traffic line.
        if (text.isEmpty())
            continue;
        TrafficLine line;
        QVERIFY2(TrafficLine::fromText(QString::fromUtf8(text), line), text.constData());
        lines.append(line);
    }
    const QList<QJsonObject> seen = simulator.log();
    // The configuration has two request rows, so more than four requests prove that the cyclic run
    // went on after the first rounds.
    QVERIFY(seen.size() > 4);
    int request = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const TrafficLine &line = lines.at(i);
        // Received lines are checked together with the request before them, so only sent lines
        // move the counter on.
        if (!line.sent)
            continue;
        QVERIFY(request < seen.size());
        const QJsonObject &entry = seen.at(request++);
        QCOMPARE(int(quint8(line.bytes.at(0))), entry.value("slave").toInt());
        QCOMPARE(int(quint8(line.bytes.at(1))), entry.value("function").toInt());
        // A Modbus RTU request starts with the slave, the function and the address with its high
        // byte first. Address 505 is 0x01F9, sent as 01 F9. The casts are needed because char may
        // be signed, and F9 would then become negative.
        QCOMPARE((quint8(line.bytes.at(2)) << 8) | quint8(line.bytes.at(3)), entry.value("address").toInt());
        // Its answer is the next line: an answer or the exception the slave gave.
        QVERIFY(i + 1 < lines.size());
        const bool exception = entry.value("reply").toString() == QLatin1String("exception");
        QCOMPARE(lines.at(i + 1).note, exception ? TrafficLine::Note::Exception : TrafficLine::Note::Answer);
        QVERIFY(lines.at(i + 1).ms > line.ms);
    }
    // Every sent line was matched above; equal counts also show that the slave saw no request
    // missing from the log.
    QCOMPARE(request, seen.size());
}

void TestGatewrightBus::scanAndRequest_data()
{
    QTest::addColumn<QStringList>("arguments"); // PORT and DIR are put after the command's word
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("printed");
    // The number of requests the simulator must have seen, including those that got no answer.
    QTest::addColumn<int>("sent");
    // Addresses 1 to 6 are asked, one request each. The simulator has slave 1 and, through its
    // exception option, slave 2.
    QTest::newRow("scan") << QStringList{"scan", "--to", "6", "--timeout", "30"} << 0
                          << "2 of 6 addresses answered: 1, 2" << 6;
    QTest::newRow("scan of nobody") << QStringList{"scan", "--from", "3", "--to", "4", "--timeout", "30"} << 1
                                    << "0 of 2 addresses answered" << 2;
    QTest::newRow("scan range upside down")
        << QStringList{"scan", "--from", "9", "--to", "4"} << 2 << "" << 0;
    // The words after the folder are slave, function, address and count. The expected reply shows
    // registers 10 and 11 holding their own addresses, as nothing else was set.
    QTest::newRow("read") << QStringList{"request", "1", "3", "10", "2"} << 0
                          << "slave 1, function 03, address 10, count 2: answered 10 (0x000A), 11 (0x000B)"
                          << 1;
    // Function 6 changes the slave, so without --write the command is refused and no request is
    // sent.
    QTest::newRow("write without --write")
        << QStringList{"request", "1", "6", "10", "1", "5"} << 2 << "" << 0;
    QTest::newRow("write with --write")
        << QStringList{"request", "1", "6", "10", "1", "5", "--write"} << 0 << "answered 5 (0x0005)" << 1;
    QTest::newRow("exception") << QStringList{"request", "2", "4", "505", "1"} << 1 << "exception 2" << 1;
}

void TestGatewrightBus::scanAndRequest()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, printed);
    QFETCH(int, sent);
    SlaveSimProcess simulator(m_dir.path());
    QVERIFY(simulator.start({"--baud", "115200", "--slave", "1", "--exception", "2:500-509=2"}));
    // The port goes in first and the folder after it, which gives for example scan PORT DIR --to
    // 6.
    arguments.insert(1, simulator.port());
    arguments.insert(2, m_config);
    const ToolProcess::Run run = ToolProcess::run("gatewright-bus", arguments, 30000);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.out + run.err));
    QVERIFY2(run.out.contains(printed), qPrintable(run.out));
    QCOMPARE(simulator.log().size(), sent);
}

void TestGatewrightBus::unreadableConfigurationSendsNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::newRow("list file is a FIFO") << "COB_Request.xml"
                                         << "fifo";
    QTest::newRow("list file is a folder") << "COB_Setting.xml"
                                           << "folder";
    QTest::newRow("list file too large") << "COB_Request.xml"
                                         << "large";
    QTest::newRow("list file broken") << "COB_Request.xml"
                                      << "broken";
    QTest::newRow("ParGen.xml broken") << "ParGen.xml"
                                       << "broken";
}

// A configuration that cannot be read whole is an error: the reason, exit 2, nothing sent (not
// "0 of 0 rows answered", not a trial at the defaults).
void TestGatewrightBus::unreadableConfigurationSendsNothing()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    // The configuration is damaged in a folder of its own, so the shared one stays intact for the
    // other tests.
    const QTemporaryDir dir;
    const QString config = dir.filePath("config");
    QVERIFY(QDir().mkpath(config));
    for (const char *name : {"ParGen.xml", "COB_Request.xml", "COB_Setting.xml"})
        QVERIFY(QFile::copy(QDir(m_config).filePath(name), QDir(config).filePath(name)));
    const QString path = QDir(config).filePath(file);
    // The name has to be free, because neither mkfifo() nor mkpath() replaces an existing file.
    QVERIFY(QFile::remove(path));
    if (kind == "fifo") {
        // Opening a FIFO for reading normally waits until someone writes to it. Nobody does here,
        // so a tool that simply opened the file would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile target(path);
        QVERIFY(target.open(QIODevice::WriteOnly));
        // The text breaks off inside a tag, so it is not valid XML whichever of the files it
        // replaces.
        target.write("<COB_Request><row");
        if (kind == "large")
            QVERIFY(target.resize(17 * 1024 * 1024));
    }
    SlaveSimProcess simulator(dir.path());
    QVERIFY2(simulator.start({"--baud", "115200", "--slave", "1", "--slave", "2"}),
             qPrintable(simulator.problem()));
    const ToolProcess::Run run =
        ToolProcess::run("gatewright-bus", {"try", simulator.port(), config, "--json"}, 30000);
    QVERIFY2(run.exitCode == 2, qPrintable(run.out + run.err));
    // The message must name the damaged file and say that nothing was sent. Standard output stays
    // empty even with --json, so a script does not receive a result that looks complete.
    QVERIFY2(run.err.contains(file) && run.err.contains("nothing was sent"), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    QVERIFY(simulator.log().isEmpty());
}

#include "TestEntry.h"
// Supplies main() for the test program. The moc file is included below because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestGatewrightBus)
#include "tst_gatewrightbus.moc"
