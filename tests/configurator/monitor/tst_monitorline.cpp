/*
 * Runs the monitor as a separate process on a simulated line, lets a master poll the simulated
 * slaves there, and checks the monitor's JSON report and exit code. init writes the configuration
 * folder that the master and the monitor both work from. Each test then starts the slave simulator
 * first, the line joined to its port second, and the monitor after that. The table-driven test
 * polls from its own process and also has the recorded capture analysed; the other leaves the
 * polling to the line process.
 */
#include "BusTrial.h"
#include "ConfigurationFixture.h"
#include "LanguageTable.h"
#include "SlaveSimProcess.h"
#include "ToolProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The monitor (gatewright-bus monitor) on a simulated RS-485 line that it shares with a master
// (the trial's cyclic polling, as the converter polls) and modbus-slave-sim: three cyclic rows of
// 100 ms for slaves 1, 2 and 3.
class TestMonitorLine : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void heardAsTheConfigurationSays_data();
    void heardAsTheConfigurationSays();
    void faultyMasterOfTheLine();

private:
    bool startLine(const QStringList &more = {});
    QStringList stopLine();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SlaveSimProcess> m_sim;
    // One process object serves all cases, so cleanup has to leave it not running before the next
    // startLine.
    QProcess m_line;
    LanguageTable m_language;
};

namespace {

constexpr int ListenSeconds = 4;
constexpr int ListenMs = ListenSeconds * 1000;
// The master polls on after the monitor has stopped listening.
constexpr int PollMs = ListenMs + 3000;

QString monitorPath(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("ttyMONITOR"));
}

QStringList rowStates(const QJsonObject &report)
{
    QStringList states;
    for (const QJsonValue &row : report.value("rows").toArray())
        states.append(row.toObject().value("state").toString());
    return states;
}

} // namespace

void TestMonitorLine::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_sim = std::make_unique<SlaveSimProcess>(m_dir->path());
    m_language.Fill_Default_Language();
    // The master's client notes the late answers that the monitor reports.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.modbus*=false"));
    ConfigurationFixture fixture(m_dir->path());
    // The slow slave's delay of 90 in the table has to stay above this time-out of 60, or its
    // answers would no longer be late.
    fixture.writeParGen(
        QStringLiteral("ModbusM_Baudrate=7;ModbusM_Parity=2;ModbusM_Time_Out=60;ModbusM_Delay_Cyclic=5"));
    QStringList requests;
    for (int row = 1; row <= 3; ++row)
        requests.append(ConfigurationFixture::requestRow(
            QStringLiteral(
                "COB=0x18%1;ID_Modbus=%1;Address_Word=%2;Type=2;Quantity=2;CycTime=100;Max_Error=0")
                .arg(row)
                .arg(100 * row)));
    fixture.writeRequests(requests);
    // Without a setting row the report holds just the three cyclic rows, as the expected states
    // do.
    fixture.writeSettings({});
}

// Runs after a failed check too, when stopLine may not have been reached, hence the kill. The line
// goes first, since it is joined to the simulator and has its ends in the folder.
void TestMonitorLine::cleanup()
{
    if (m_line.state() != QProcess::NotRunning) {
        m_line.kill();
        m_line.waitForFinished(5000);
    }
    m_sim.reset();
    m_dir.reset();
}

bool TestMonitorLine::startLine(const QStringList &more)
{
    m_line.start(ToolProcess::path(QStringLiteral("modbus-line-sim")),
                 QStringList{"--baud", "115200", "--end", m_dir->filePath(QStringLiteral("ttyMASTER")),
                             "--end", monitorPath(*m_dir), "--join", m_sim->port()} +
                     more);
    QByteArray output;
    // The word may arrive in pieces, so the output is collected. The loop also gives up when
    // nothing arrives for 10 s or the process has ended.
    while (!output.contains("ready") && m_line.waitForReadyRead(10000))
        output += m_line.readAllStandardOutput();
    if (!output.contains("ready"))
        qWarning("line: %s", m_line.readAllStandardError().constData());
    return output.contains("ready");
}

// "PATH sent N" for each end.
QStringList TestMonitorLine::stopLine()
{
    // Asks the process to end instead of killing it, so that it can still print its counts; the
    // output is read once it has finished.
    m_line.terminate();
    m_line.waitForFinished(10000);
    return QString::fromUtf8(m_line.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

void TestMonitorLine::heardAsTheConfigurationSays_data()
{
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<int>("masterFault"); // 0 none, 1 skips row 2, 2 adds a request no row holds
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<QString>("said");
    // 0 is expected only for the case without a fault. It is 1 even where all rows are polled as
    // planned but answers are late, missing or damaged.
    QTest::addColumn<int>("exitCode");

    const QStringList slaves{"--slave", "1", "--slave", "2", "--slave", "3"};
    const QStringList planned{"as-planned", "as-planned", "as-planned"};
    QTest::newRow("as planned") << slaves << 0 << planned << "the device polls 3 of 3 rows as planned" << 0;
    QTest::newRow("skipped row") << slaves << 1 << QStringList{"as-planned", "missing", "as-planned"}
                                 << "row 2 (slave 2) is never polled" << 1;
    QTest::newRow("unknown request") << slaves << 2 << planned << "requests match no row" << 1;
    // The answer comes after the master's time-out, in the quiet time the trial's master keeps after
    // a time-out: heard as an answer after the time-out.
    QTest::newRow("slow slave") << slaves + QStringList{"--delay", "2=90"} << 0 << planned
                                << "slave 2 answered row 2 after the time-out" << 1;
    QTest::newRow("silent slave") << slaves + QStringList{"--silent", "3"} << 0 << planned
                                  << "requests of row 3 unanswered" << 1;
    QTest::newRow("damaged answers resynchronised")
        << slaves + QStringList{"--bad-crc", "1"} << 0 << planned << "damaged stretches on the line" << 1;
}

void TestMonitorLine::heardAsTheConfigurationSays()
{
    QFETCH(QStringList, simOptions);
    QFETCH(int, masterFault);
    QFETCH(QStringList, states);
    QFETCH(QString, said);
    QFETCH(int, exitCode);

    QVERIFY2(m_sim->start(QStringList{"--baud", "115200", "--parity", "E"} + simOptions),
             qPrintable(m_sim->problem()));
    QVERIFY(startLine());

    const QString capture = m_dir->filePath(QStringLiteral("line.mbcap"));
    QProcess monitor;
    monitor.start(ToolProcess::path(QStringLiteral("gatewright-bus")),
                  {"monitor", monitorPath(*m_dir), m_dir->path(), "--seconds", QString::number(ListenSeconds),
                   "--record", capture, "--json"});
    QVERIFY(monitor.waitForStarted(5000));
    // waitForStarted tells only that the process runs, not that it has opened its port; the pause
    // gives it time for that before the first poll.
    QTest::qWait(300);

    // The faults are put into this copy in memory. The folder still holds the three rows, and the
    // monitor is given the folder, so it sees a master that departs from the configuration.
    TrialPlan plan = TrialPlan::fromFolder(m_dir->path(), m_language);
    if (masterFault == 1)
        plan.rows[1].skipText = QStringLiteral("left out by the faulty master");
    if (masterFault == 2) {
        // A copy of row 1 moved to address 900; the configured rows use 100, 200 and 300, so none
        // of them matches it.
        TrialRow stranger = plan.rows.at(0);
        stranger.address = 900;
        plan.rows.append(stranger);
    }
    BusTrial master;
    master.setPlan(plan);
    master.setLine(plan.line);
    QVERIFY(master.startCyclic(m_dir->filePath(QStringLiteral("ttyMASTER")), PollMs));
    // Waiting for the signal keeps the event loop running, which the master in this process needs
    // to go on polling; a blocking waitForFinished would hold it up. The spy has to exist before
    // the monitor ends, so it is made while the four seconds of listening still run.
    QSignalSpy monitorEnded(&monitor, &QProcess::finished);
    QVERIFY(monitorEnded.wait(ListenMs + 20000));
    master.stop();
    const QByteArray liveJson = monitor.readAllStandardOutput();
    QCOMPARE(monitor.exitCode(), exitCode);
    const QJsonObject live = QJsonDocument::fromJson(liveJson).object();
    QCOMPARE(rowStates(live), states);
    QVERIFY2(live.value("summary").toString().contains(said), qPrintable(live.value("summary").toString()));

    // Nothing was ever sent from the monitor's port.
    QVERIFY(stopLine().contains(monitorPath(*m_dir) + QStringLiteral(" sent 0")));

    // The capture read back at the desk tells the same.
    const ToolProcess::Run read = ToolProcess::run(QStringLiteral("gatewright-bus"),
                                                   {"monitor", "--log", capture, m_dir->path(), "--json"});
    QCOMPARE(read.exitCode, exitCode);
    const QJsonObject desk = QJsonDocument::fromJson(read.out.toUtf8()).object();
    QCOMPARE(rowStates(desk), states);
    QCOMPARE(desk.value("bytes"), live.value("bytes"));
    const QJsonArray liveRows = live.value("rows").toArray();
    const QJsonArray deskRows = desk.value("rows").toArray();
    for (int i = 0; i < liveRows.size(); ++i) {
        for (const char *count : {"requests", "answers", "exceptions", "damaged", "lateAnswers"})
            QCOMPARE(deskRows.at(i).toObject().value(count), liveRows.at(i).toObject().value(count));
    }
}

// The line's own faulty master polls row 3 at twice its Cyclic Time; the monitor, started by
// itself on the line, says so.
void TestMonitorLine::faultyMasterOfTheLine()
{
    QVERIFY2(
        m_sim->start({"--baud", "115200", "--parity", "E", "--slave", "1", "--slave", "2", "--slave", "3"}),
        qPrintable(m_sim->problem()));
    // Here the line process does the polling, from the same folder, so this process needs no event
    // loop and can simply wait for the monitor to end.
    QVERIFY(startLine({"--master", m_dir->path(), "--slow-row", "3"}));
    const ToolProcess::Run heard = ToolProcess::run(QStringLiteral("gatewright-bus"),
                                                    {"monitor", monitorPath(*m_dir), m_dir->path(),
                                                     "--seconds", QString::number(ListenSeconds), "--json"});
    QCOMPARE(heard.exitCode, 1);
    const QJsonObject report = QJsonDocument::fromJson(heard.out.toUtf8()).object();
    QCOMPARE(rowStates(report), (QStringList{"as-planned", "as-planned", "late"}));
    // Twice 100 ms is about 200 ms; the measured figure varies from run to run, so the text is
    // checked up to the first digit.
    QVERIFY2(report.value("summary").toString().contains("row 3 is polled every 2"),
             qPrintable(report.value("summary").toString()));
    // stopLine returns separate lines and contains compares whole ones, so this asks for a count
    // of exactly 0.
    QVERIFY(stopLine().contains(monitorPath(*m_dir) + QStringLiteral(" sent 0")));
}

#include "TestEntry.h"
QTEST_MAIN(TestMonitorLine)
#include "tst_monitorline.moc"
