/*
 * Runs the watch command of gatewright-bus against a small configuration and checks its exit code,
 * its messages and its JSON report. writeConfiguration() plans two cyclic frames, the heartbeat
 * and 0x181, and logText() makes traffic that fits this plan except for a chosen gap in 0x181. The
 * expected counts, states and line numbers all follow from these two helpers, so a change in
 * either has to be carried into the tests. Most runs read a log; liveOnVirtualBus() watches a bus.
 */
#include "ConfigurationFixture.h"
#include "ToolProcess.h"
#include "VirtualCanBus.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString tool = QStringLiteral("gatewright-bus");

// The heartbeat 0x101 every 1000 ms, 0x181 every 100 ms, 0x182 not cyclic, 0x201 a setting.
void writeConfiguration(const ConfigurationFixture &config)
{
    // The heartbeat's identifier and period come from here, not from a request row. Together with
    // 0x181 it makes up the "2 frames" in the summaries; 0x182 with CycTime=0 and the setting are
    // not counted there.
    config.writeParGen(QStringLiteral("CAN_Baud=6;CAN_EN_HB=1;CAN_COB_HB=0x101;CAN_COB_Time=1000"));
    config.writeRequests({ConfigurationFixture::requestRow(QStringLiteral("CycTime=100;Mnemonic=Tank")),
                          ConfigurationFixture::requestRow(QStringLiteral("COB=0x182;CycTime=0"))});
    config.writeSettings({ConfigurationFixture::settingRow()});
}

// Two seconds of traffic; 0x181 skips the frames in skipFrom..skipTo (in tenths of a second).
QByteArray logText(int skipFrom, int skipTo)
{
    QByteArray log;
    // Both ends are included: 21 steps from 0.0 to 2.0 s, with heartbeats at steps 0, 10 and 20.
    // Without a gap that makes 24 lines.
    for (int i = 0; i <= 20; ++i) {
        const QByteArray at = QStringLiteral("(%1.%2) can0 ")
                                  .arg(1700000000 + i / 10)
                                  .arg(i % 10 * 100000, 6, 10, QLatin1Char('0'))
                                  .toLatin1();
        if (i % 10 == 0)
            log += at + "101#00\n";
        // The gap includes both its ends. A range beyond step 20, such as 99..99, leaves nothing
        // out.
        if (i < skipFrom || i > skipTo)
            log += at + "181#0011\n";
    }
    return log;
}

} // namespace

class TestGatewrightBusWatch : public QObject {
    Q_OBJECT
private slots:
    void exitCode_data();
    void exitCode();
    void logAsJson();
    void liveOnVirtualBus();
};

// The rows show the meaning of the codes: 0 for traffic as planned, 1 for a deviation, 2 for
// arguments the tool refuses, 4 for a log or bus that cannot be opened.
void TestGatewrightBusWatch::exitCode_data()
{
    QTest::addColumn<QStringList>("arguments"); // LOG, DIR and REC stand for the fixture's paths
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("log as planned") << QStringList{"--log", "LOG", "DIR"} << 0 << "2 of 2 frames as planned";
    QTest::newRow("log with a frame missing")
        << QStringList{"--log", "MISSING", "DIR"} << 1 << "0x181 missing";
    QTest::newRow("no folder") << QStringList{"--log", "LOG"} << 2 << "one configuration folder";
    QTest::newRow("folder is no folder")
        << QStringList{"--log", "LOG", "LOG"} << 2 << "not a configuration folder";
    QTest::newRow("unknown option") << QStringList{"--fast", "can0", "DIR"} << 2 << "unknown option";
    QTest::newRow("bad seconds") << QStringList{"can0", "DIR", "--seconds", "0"} << 2 << "--seconds";
    QTest::newRow("record over a file")
        << QStringList{"can0", "DIR", "--record", "LOG"} << 2 << "exists already";
    QTest::newRow("record with a log")
        << QStringList{"--log", "LOG", "DIR", "--record", "REC"} << 2 << "--record";
    // REC is a path that no step of the test creates, so here it serves as a log that does not
    // exist.
    QTest::newRow("no such log") << QStringList{"--log", "REC", "DIR"} << 4 << "";
    QTest::newRow("no such plugin") << QStringList{"--plugin", "nothing", "can0", "DIR"} << 4
                                    << "cannot open";
    QTest::newRow("no such interface")
        << QStringList{"--plugin", "socketcan", "nosuchcan9", "DIR", "--seconds", "1"} << 4 << "cannot open";
}

void TestGatewrightBusWatch::exitCode()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, message);
    const QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("conf")));
    const ConfigurationFixture config(dir.filePath(QStringLiteral("conf")));
    writeConfiguration(config);
    config.writeFile(QStringLiteral("good.log"), logText(99, 99));
    // 0x181 is last seen at step 11, so it stays silent from 1.2 s to the end of the log and
    // counts as missing. The shorter gap in logAsJson(), after which it returns, counts as late.
    config.writeFile(QStringLiteral("missing.log"), logText(12, 20));
    // QFETCH made a local copy, so the table's row keeps its placeholders. The replacement is
    // case-sensitive, which leaves options such as --log and --record untouched.
    for (QString &argument : arguments) {
        argument.replace(QStringLiteral("MISSING"), config.filePath(QStringLiteral("missing.log")));
        argument.replace(QStringLiteral("LOG"), config.filePath(QStringLiteral("good.log")));
        argument.replace(QStringLiteral("REC"), dir.filePath(QStringLiteral("new.log")));
        argument.replace(QStringLiteral("DIR"), config.folder());
    }
    const ToolProcess::Run run = ToolProcess::run(tool, QStringList{"watch"} + arguments);
    QVERIFY2(run.exitCode == code, qPrintable(run.out + run.err));
    // Reports and errors may come on different streams, so the message is looked for in both.
    QVERIFY2((run.out + run.err).contains(message), qPrintable(run.out + run.err));
    // Holds for every row: a refused --record must not leave a new file behind, nor may a log that
    // cannot be read be created.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("new.log"))));
}

void TestGatewrightBusWatch::logAsJson()
{
    const QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("conf")));
    const ConfigurationFixture config(dir.filePath(QStringLiteral("conf")));
    writeConfiguration(config);
    config.writeFile(QStringLiteral("late.log"), logText(5, 6) + "(1700000002.050000) can0 3A0#01\nbroken\n");
    const ToolProcess::Run run = ToolProcess::run(
        tool, {"watch", "--log", config.filePath(QStringLiteral("late.log")), config.folder(), "--json"});
    QCOMPARE(run.exitCode, 1);
    const QJsonObject root = QJsonDocument::fromJson(run.out.toUtf8()).object();
    const QJsonArray identifiers = root.value("identifiers").toArray();
    // The order is the heartbeat, the two request rows, then the setting. The checks below rely on
    // these positions. 0x3A0 is not among them, as it is listed under notConfigured.
    QCOMPARE(identifiers.size(), 4);
    const QJsonObject heartbeat = identifiers.at(0).toObject();
    QCOMPARE(heartbeat.value("heartbeat").toBool(), true);
    QCOMPARE(heartbeat.value("state").toString(), QStringLiteral("as-planned"));
    // Three heartbeats at 0, 1 and 2 s give two intervals of 1000 ms, so the mean is exact.
    QCOMPARE(heartbeat.value("meanMs").toDouble(), 1000.0);
    const QJsonObject tank = identifiers.at(1).toObject();
    QCOMPARE(tank.value("file").toString(), QStringLiteral("COB_Request.xml"));
    QCOMPARE(tank.value("row").toInt(), 1);
    QCOMPARE(tank.value("mnemonic").toString(), QStringLiteral("Tank"));
    QCOMPARE(tank.value("state").toString(), QStringLiteral("late"));
    QCOMPARE(tank.value("longestMs").toDouble(), 300.0);
    QCOMPARE(tank.value("plannedMs").toInt(), 100);
    QCOMPARE(tank.value("lastData").toString(), QStringLiteral("00 11"));
    QCOMPARE(identifiers.at(2).toObject().value("state").toString(), QStringLiteral("not-cyclic"));
    QCOMPARE(identifiers.at(3).toObject().value("file").toString(), QStringLiteral("COB_Setting.xml"));
    QCOMPARE(root.value("notConfigured").toArray().first().toObject().value("cob").toString(),
             QStringLiteral("0x3A0"));
    QCOMPARE(root.value("logErrorCount").toInt(), 1);
    QVERIFY(root.value("logErrors").toArray().first().toString().startsWith(QStringLiteral("line 24: ")));
}

// A watch of a second on Qt's virtual bus where nobody sends: every cyclic frame is missing, and the
// (empty) recording is there.
void TestGatewrightBusWatch::liveOnVirtualBus()
{
    const QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("conf")));
    const ConfigurationFixture config(dir.filePath(QStringLiteral("conf")));
    writeConfiguration(config);
    const QString record = dir.filePath(QStringLiteral("field.log"));
    const ToolProcess::Run run =
        ToolProcess::run(tool, {"watch", "--plugin", VirtualCanBus::Plugin, VirtualCanBus::interfaceName(),
                                config.folder(), "--seconds", "1", "--record", record});
    // Silence is a finding, not a failure to run: the exit code is 1, as for a log with a missing
    // frame, and not 4.
    QVERIFY2(run.exitCode == 1, qPrintable(run.out + run.err));
    QVERIFY2(run.out.contains(QStringLiteral("0 of 2 frames as planned; 0x101, 0x181 missing")),
             qPrintable(run.out));
    QVERIFY(QFile::exists(record));
}

#include "TestEntry.h"
QTEST_MAIN(TestGatewrightBusWatch)
#include "tst_gatewrightbuswatch.moc"
