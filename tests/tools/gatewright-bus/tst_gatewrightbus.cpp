#include "ConfigurationFixture.h"
#include "SlaveSimProcess.h"
#include "ToolProcess.h"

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
    void initTestCase();
    void exitCodes_data();
    void exitCodes();
    void jsonRows();
    void writeOnlyWithTheOption();
    void unreadableConfigurationSendsNothing_data();
    void unreadableConfigurationSendsNothing();

private:
    QTemporaryDir m_dir;
    QString m_config;
};

namespace {

QString request(int cob, const QString &changes)
{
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
    fixture.writeRequests(
        {request(0x181, "ID_Modbus=1;Address_Word=100;Type=2;Quantity=2;Float_To_Int=Y;Mol_Fact=10"),
         request(0x182, "ID_Modbus=2;Address_Word=505;Type=3;Quantity=1;CycTime=50")});
    fixture.writeSettings(
        {ConfigurationFixture::settingRow("ID_Modbus=1;Address_Word=10;Type=1;Quantity=2")});
}

void TestGatewrightBus::exitCodes_data()
{
    QTest::addColumn<QStringList>("sim");
    QTest::addColumn<QStringList>("arguments"); // PORT and DIR are put first
    QTest::addColumn<int>("exitCode");

    const QStringList bothAnswer{"--slave", "1", "--slave", "2"};
    QTest::newRow("every row answered") << bothAnswer << QStringList{} << 0;
    QTest::newRow("cyclic, every row answered") << bothAnswer << QStringList{"--cyclic", "1"} << 0;
    QTest::newRow("an exception") << QStringList{"--slave", "1", "--exception", "2:500-509=2"}
                                  << QStringList{} << 1;
    QTest::newRow("a silent slave") << QStringList{"--slave", "1"} << QStringList{} << 1;
    QTest::newRow("unknown option") << bothAnswer << QStringList{"--fast"} << 2;
    QTest::newRow("write of a row that is not there") << bothAnswer << QStringList{"--write", "7=1"} << 2;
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
    const ToolProcess::Run run =
        ToolProcess::run("gatewright-bus", QStringList{"try", simulator.port(), m_config} + arguments, 30000);
    QFETCH(int, exitCode);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.out + run.err));
    // Only the reads were sent, and none after a usage error.
    const QList<QJsonObject> log = simulator.log();
    QCOMPARE(log.isEmpty(), sim.isEmpty() || exitCode == 2);
    for (const QJsonObject &entry : log)
        QVERIFY(entry.value("function").toInt() <= 4);
}

void TestGatewrightBus::jsonRows()
{
    SlaveSimProcess simulator(m_dir.path());
    QVERIFY(simulator.start(
        {"--baud", "115200", "--set", "1:holding:100=0x4148,0", "--exception", "2:500-509=2"}));
    const ToolProcess::Run run =
        ToolProcess::run("gatewright-bus", {"try", simulator.port(), m_config, "--json"});
    QCOMPARE(run.exitCode, 1);
    const QJsonArray rows = QJsonDocument::fromJson(run.out.toUtf8()).object().value("rows").toArray();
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
}

void TestGatewrightBus::writeOnlyWithTheOption()
{
    SlaveSimProcess simulator(m_dir.path());
    QVERIFY(simulator.start({"--baud", "115200", "--slave", "1", "--slave", "2"}));
    const ToolProcess::Run run =
        ToolProcess::run("gatewright-bus", {"try", simulator.port(), m_config, "--write", "1=300,-2"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    const QList<QJsonObject> log = simulator.log();
    QCOMPARE(log.size(), 3);
    QCOMPARE(log.at(2).value("function").toInt(), 16);
    QCOMPARE(log.at(2).value("values").toArray(), QJsonArray({300, 65534}));
    QVERIFY(run.out.contains(QLatin1String("S1")));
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
    const QTemporaryDir dir;
    const QString config = dir.filePath("config");
    QVERIFY(QDir().mkpath(config));
    for (const char *name : {"ParGen.xml", "COB_Request.xml", "COB_Setting.xml"})
        QVERIFY(QFile::copy(QDir(m_config).filePath(name), QDir(config).filePath(name)));
    const QString path = QDir(config).filePath(file);
    QVERIFY(QFile::remove(path));
    if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile target(path);
        QVERIFY(target.open(QIODevice::WriteOnly));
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
    QVERIFY2(run.err.contains(file) && run.err.contains("nothing was sent"), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    QVERIFY(simulator.log().isEmpty());
}

#include "TestEntry.h"
QTEST_MAIN(TestGatewrightBus)
#include "tst_gatewrightbus.moc"
