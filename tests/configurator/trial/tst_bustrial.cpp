/*
 * Drives a BusTrial through whole runs against a slave simulator: a single pass, a cyclic run, a
 * write on demand, a stop, and ports that vanish or cannot be opened. The tests build their plan
 * from configuration files in a temporary folder, start the simulator there and pass its port to
 * the trial, which then runs on the Qt event loop until it signals its end. Results are checked
 * against the simulator's log as well, because it tells what really went over the line. In a plan
 * the request rows come first and the setting rows after them, and the tests address rows by that
 * index.
 */
#include "BusTrial.h"
#include "ConfigurationFixture.h"
#include "LanguageTable.h"
#include "RowText.h"
#include "SlaveSimProcess.h"
#include "TrialSummary.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The trial end to end against modbus-slave-sim on a pseudo-terminal.
class TestBusTrial : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void onceMeetsEveryOutcome_data();
    void onceMeetsEveryOutcome();
    void writeOnlyWhenAsked();
    void cyclicPeriodsMatchTheLine();
    void maxErrorStopsTheRequest();
    void stopEndsAtOnce();
    void vanishedPortEndsTheTrial();
    void unopenablePortTellsWhy();
    void bareNameIsAFileHere();

private:
    // 115200 baud, the given time-out and delay; rows as fixture texts.
    TrialPlan plan(const QStringList &requests, const QStringList &settings = {}, int timeoutMs = 300,
                   int delayMs = 5);
    bool startSim(const QStringList &options);
    bool waitForEnd(BusTrial &trial, int limitMs);
    QList<QJsonObject> requestsLogged();

    // Declared in this order so that the simulator, destroyed first, never outlives its folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SlaveSimProcess> m_sim;
    LanguageTable m_language;
};

namespace {

// The changes come after the defaults and may name the same key again, as in CycTime=0 followed by
// CycTime=40. The tests count on the later one to win, so the defaults have to stay in front.
QString request(int cob, const QString &changes)
{
    return ConfigurationFixture::requestRow(QStringLiteral("COB=%1;CycTime=0;Max_Error=0;").arg(cob) +
                                            changes);
}

// The sim's options for the outcome table: slave 1 answers, 2 refuses addresses 500 … 509,
// 3 is silent, 4 damages its CRC, 5 answers after 40 ms.
const QStringList outcomeSlaves{"--slave",     "1",           "--set",    "1:holding:100=0x4148,0x0000",
                                "--exception", "2:500-509=2", "--silent", "3",
                                "--bad-crc",   "4",           "--delay",  "5=40"};

} // namespace

void TestBusTrial::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_sim = std::make_unique<SlaveSimProcess>(m_dir->path());
    m_language.Fill_Default_Language();
}

void TestBusTrial::cleanup()
{
    // Ends the simulator while the folder it was given still exists.
    m_sim.reset();
    m_dir.reset();
}

TrialPlan TestBusTrial::plan(const QStringList &requests, const QStringList &settings, int timeoutMs,
                             int delayMs)
{
    // The requests and settings are written anew with the line's parameters, then read back in one
    // go. The plan is thus what the program would read from such a folder, with check errors and
    // skip texts included.
    ConfigurationFixture fixture(m_dir->path());
    fixture.writeParGen(
        QStringLiteral("ModbusM_Baudrate=7;ModbusM_Parity=2;ModbusM_Time_Out=%1;ModbusM_Delay_Cyclic=%2")
            .arg(timeoutMs)
            .arg(delayMs));
    fixture.writeRequests(requests);
    fixture.writeSettings(settings);
    return TrialPlan::fromFolder(m_dir->path(), m_language);
}

bool TestBusTrial::startSim(const QStringList &options)
{
    // Baud rate and parity are put in front of the options here, so a test names just its slaves
    // and their behaviour.
    const bool started = m_sim->start(QStringList{"--baud", "115200", "--parity", "E"} + options);
    // QVERIFY in the caller would report no more than a false value; the warning adds the
    // simulator's own reason to the test log.
    if (!started)
        qWarning("%s", qPrintable(m_sim->problem()));
    return started;
}

bool TestBusTrial::waitForEnd(BusTrial &trial, int limitMs)
{
    // A trial that is already over has sent its signal, and a spy created now would wait for it in
    // vain until the limit. The result says that the trial ended, not how, so callers check end()
    // themselves.
    if (!trial.isRunning())
        return true;
    QSignalSpy finished(&trial, &BusTrial::finished);
    return finished.wait(limitMs);
}

QList<QJsonObject> TestBusTrial::requestsLogged()
{
    return m_sim->log();
}

void TestBusTrial::onceMeetsEveryOutcome_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<RowResult::Outcome>("outcome");
    QTest::addColumn<QList<quint16>>("values");
    QTest::addColumn<int>("exception");

    // The two words are the ones set at address 100 by --set, and they come back as raw 16-bit
    // values in the order of their registers.
    QTest::newRow("answered registers") << "ID_Modbus=1;Address_Word=100;Type=2;Quantity=2"
                                        << RowResult::Outcome::Answered << QList<quint16>{0x4148, 0} << 0;
    // Coils 3 to 6 come back as 1, 0, 1, 0: in this range the simulator sets the coils with an odd
    // address.
    QTest::newRow("answered coils") << "ID_Modbus=1;Address_Word=3;Type=0;Quantity=4"
                                    << RowResult::Outcome::Answered << QList<quint16>{1, 0, 1, 0} << 0;
    // The address is written in hex, which the plan has to read as 32; the value 0x20 confirms it,
    // as the register holds its address.
    QTest::newRow("answered input registers") << "ID_Modbus=1;Address_Word=0x20;Type=3;Quantity=1"
                                              << RowResult::Outcome::Answered << QList<quint16>{0x20} << 0;
    // 505 lies within 500-509, the range for which slave 2 refuses with code 2.
    QTest::newRow("exception") << "ID_Modbus=2;Address_Word=505;Type=3;Quantity=1"
                               << RowResult::Outcome::Exception << QList<quint16>{} << 2;
    // Silence leaves no values and an exception code of 0, the same as a damaged answer, so these
    // two differ in their outcome alone.
    QTest::newRow("no answer") << "ID_Modbus=3;Address_Word=0;Type=2;Quantity=1"
                               << RowResult::Outcome::NoAnswer << QList<quint16>{} << 0;
    QTest::newRow("damaged") << "ID_Modbus=4;Address_Word=0;Type=1;Quantity=8" << RowResult::Outcome::Damaged
                             << QList<quint16>{} << 0;
    // The 40 ms delay is well below the 300 ms time-out, so this must count as answered and not as
    // late.
    QTest::newRow("slow but answered") << "ID_Modbus=5;Address_Word=7;Type=2;Quantity=1"
                                       << RowResult::Outcome::Answered << QList<quint16>{7} << 0;
    // Device address 0 fails the plan's check, so the row stays in the results but is not sent.
    QTest::newRow("check error: skipped") << "ID_Modbus=0;Address_Word=0;Type=2;Quantity=1"
                                          << RowResult::Outcome::Skipped << QList<quint16>{} << 0;
}

// All rows of the table in one configuration, in one trial; each data row checks its own.
void TestBusTrial::onceMeetsEveryOutcome()
{
    QFETCH(QString, row);
    QFETCH(RowResult::Outcome, outcome);
    QFETCH(QList<quint16>, values);
    QFETCH(int, exception);

    // The data row under test sits between two others, so that order and neighbours count.
    const QStringList rows{request(0x181, "ID_Modbus=1;Address_Word=1;Type=2;Quantity=1"),
                           request(0x182, row),
                           request(0x183, "ID_Modbus=1;Address_Word=2;Type=2;Quantity=1")};
    BusTrial trial;
    // The added setting row becomes index 3, behind the three requests. It is there to prove that
    // a single pass leaves writes alone.
    trial.setPlan(plan(rows, {ConfigurationFixture::settingRow()}));
    QVERIFY(startSim(outcomeSlaves));
    QVERIFY2(trial.startOnce(m_sim->port()), qPrintable(trial.endText()));
    QVERIFY(waitForEnd(trial, 5000));
    QCOMPARE(trial.end(), BusTrial::End::Finished);

    const RowResult &result = trial.results().at(1);
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.values, values);
    QCOMPARE(result.exceptionCode, exception);
    if (outcome == RowResult::Outcome::Exception)
        QCOMPARE(RowText::outcome(result, m_language), QStringLiteral("exception 2: illegal data address"));
    // The skipped row has to name the field at fault, not just be left out.
    if (outcome == RowResult::Outcome::Skipped)
        QVERIFY(trial.plan().rows.at(1).skipText.contains(QLatin1String("Address Device")));
    // This check hangs on the name of the data row. If the name changes in the table but not here,
    // the check is silently passed over.
    if (QTest::currentDataTag() == QLatin1String("slow but answered"))
        QVERIFY2(result.responseMs >= 40, qPrintable(QString::number(result.responseMs)));
    // Both neighbours go to slave 1, so a refusal, a silence or a bad frame in the middle must not
    // cost them their own answers.
    for (const int neighbour : {0, 2})
        QCOMPARE(trial.results().at(neighbour).outcome, RowResult::Outcome::Answered);
    QCOMPARE(trial.results().at(3).outcome, RowResult::Outcome::NotSent); // the write row

    // The line saw the reads in table order and nothing else: no write, no skipped row.
    QList<int> slaves;
    for (const QJsonObject &entry : requestsLogged()) {
        // The Modbus functions 1 to 4 read coils, inputs and registers; the writing ones used here
        // have higher numbers.
        QVERIFY2(entry.value("function").toInt() <= 4, "a write was sent by itself");
        slaves.append(entry.value("slave").toInt());
    }
    const int slave = trial.plan().rows.at(1).slave;
    // A silent slave is still in the log, as its request did reach the line: slave 3 gives 1, 3,
    // 1. One entry for the middle row also shows that it was not repeated. The skipped row leaves
    // 1, 1.
    const QList<int> expected =
        outcome == RowResult::Outcome::Skipped ? QList<int>{1, 1} : QList<int>{1, slave, 1};
    QCOMPARE(slaves, expected);
}

void TestBusTrial::writeOnlyWhenAsked()
{
    BusTrial trial;
    trial.setPlan(plan({request(0x181, "ID_Modbus=1")},
                       {ConfigurationFixture::settingRow("ID_Modbus=1;Address_Word=10;Type=1;Quantity=2")}));
    QVERIFY(startSim({"--slave", "1"}));
    QVERIFY(trial.startOnce(m_sim->port()));
    QVERIFY(waitForEnd(trial, 5000));
    // Index 1 is the setting row behind the single request. It takes two values because its
    // Quantity is 2.
    QVERIFY(trial.startWrite(m_sim->port(), 1, {1234, 0xFFFF}));
    QVERIFY(waitForEnd(trial, 5000));
    QCOMPARE(trial.results().at(1).outcome, RowResult::Outcome::Answered);

    const QList<QJsonObject> log = requestsLogged();
    // Two entries, one per start: the first pass did not send the write, and the write did not
    // bring the read along again.
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.at(0).value("function").toInt(), 3);
    QCOMPARE(log.at(1).value("function").toInt(), 16);
    QCOMPARE(log.at(1).value("address").toInt(), 10);
    QCOMPARE(log.at(1).value("values").toArray(), QJsonArray({1234, 65535}));
    // A read row or a wrong number of values is never written.
    QVERIFY(!trial.startWrite(m_sim->port(), 0, {1}));
    // Two values are due and one is given, so the call is refused before anything is sent.
    QVERIFY(!trial.startWrite(m_sim->port(), 1, {1}));
}

void TestBusTrial::cyclicPeriodsMatchTheLine()
{
    BusTrial trial;
    // Two periods that do not divide evenly share the line, and the third row keeps the default
    // CycTime=0.
    trial.setPlan(plan({request(0x181, "ID_Modbus=1;CycTime=40"),
                        request(0x182, "ID_Modbus=1;Address_Word=8;CycTime=150"),
                        request(0x183, "ID_Modbus=1;Address_Word=9")}));
    QVERIFY(startSim({"--slave", "1"}));
    QVERIFY(trial.startCyclic(m_sim->port(), 1500));
    QVERIFY(waitForEnd(trial, 5000));
    QCOMPARE(trial.end(), BusTrial::End::Finished);

    // The periods the trial measured against the times the slave saw the requests.
    QMap<int, QList<double>> seen; // address -> arrival times
    for (const QJsonObject &entry : requestsLogged())
        seen[entry.value("address").toInt()].append(entry.value("ms").toDouble());
    QVERIFY2(!seen.contains(9), "a row without Cyclic Time was polled");
    for (const int index : {0, 1}) {
        const RowResult &result = trial.results().at(index);
        const QList<double> times = seen.value(trial.plan().rows.at(index).address);
        QCOMPARE(result.requests, times.size());
        // The mean is the span divided by the number of gaps: arrivals at 0, 40 and 80 ms give 80
        // / 2 = 40. As differences alone enter, the two clocks need not start together. A single
        // arrival would divide zero by zero, and the comparison below would then fail.
        const double logMean = (times.last() - times.first()) / (times.size() - 1);
        QVERIFY2(qAbs(result.meanPeriodMs() - logMean) < 3,
                 qPrintable(QStringLiteral("%1 against %2").arg(result.meanPeriodMs()).arg(logMean)));
        // A row may fall behind its Cyclic Time on a busy line, but on average it must not be
        // asked sooner.
        QVERIFY(result.meanPeriodMs() >= trial.plan().rows.at(index).cycTimeMs);
        QVERIFY(trial.cyclicTimeMet(index));
    }
    QVERIFY(trial.measuredCycleMs() > 0);
    QVERIFY(TrialSummary::text(trial, m_language).contains(QLatin1String("measured cycle")));
}

void TestBusTrial::maxErrorStopsTheRequest()
{
    BusTrial trial;
    // With a time-out of 50 ms and a run of 800 ms there is time for far more than two failed
    // requests, so the count of two comes from Max_Error and not from the end of the trial.
    trial.setPlan(
        plan({request(0x181, "ID_Modbus=1;CycTime=20"), request(0x182, "ID_Modbus=3;CycTime=20;Max_Error=2")},
             {}, 50));
    QVERIFY(startSim({"--slave", "1", "--silent", "3"}));
    QVERIFY(trial.startCyclic(m_sim->port(), 800));
    QVERIFY(waitForEnd(trial, 5000));
    const RowResult &stopped = trial.results().at(1);
    QVERIFY(stopped.stoppedByMaxError);
    QCOMPARE(stopped.noAnswers, 2);
    int toSilent = 0;
    // The count is taken from the simulator too, which proves that polling really ceased and not
    // just the counting.
    for (const QJsonObject &entry : requestsLogged())
        toSilent += entry.value("slave").toInt() == 3 ? 1 : 0;
    QCOMPARE(toSilent, 2);
    QVERIFY(!trial.results().at(0).stoppedByMaxError);
    QVERIFY(TrialSummary::text(trial, m_language).contains(QLatin1String("slave 3 is silent")));
}

void TestBusTrial::stopEndsAtOnce()
{
    // The time-out is made long so that the stop falls into a wait for an answer.
    const int timeoutMs = 2000;
    BusTrial trial;
    trial.setPlan(plan({request(0x181, "ID_Modbus=3;CycTime=10")}, {}, timeoutMs));
    QVERIFY(startSim({"--silent", "3"}));
    QVERIFY(trial.startCyclic(m_sim->port(), 60000));
    QTest::qWait(200); // a request is waiting for its answer
    QElapsedTimer clock;
    clock.start();
    QSignalSpy finished(&trial, &BusTrial::finished);
    trial.stop();
    // The signal may come from within stop() or later from the event loop. The count covers the
    // first case, which wait() would miss.
    QVERIFY(finished.count() == 1 || finished.wait(timeoutMs));
    QVERIFY(clock.elapsed() < timeoutMs);
    QCOMPARE(trial.end(), BusTrial::End::Stopped);
    // The port is free again for the next trial.
    QTest::qWait(10);
    QVERIFY2(trial.startOnce(m_sim->port()), qPrintable(trial.endText()));
    QVERIFY(waitForEnd(trial, 4 * timeoutMs + 1000)); // quiet line, time-out, guard time
}

void TestBusTrial::vanishedPortEndsTheTrial()
{
    // Shadows nothing in this file: the value is passed to plan() and also sets the limits below,
    // so both move together.
    const int timeoutMs = 500;
    BusTrial trial;
    trial.setPlan(plan({request(0x181, "ID_Modbus=1;CycTime=10")}, {}, timeoutMs));
    QVERIFY(startSim({"--slave", "1"}));
    QVERIFY(trial.startCyclic(m_sim->port(), 60000));
    QTest::qWait(200);
    QElapsedTimer clock;
    clock.start();
    m_sim->kill();
    QVERIFY(waitForEnd(trial, timeoutMs + 500));
    // The loss has to be noticed within 700 ms of the kill, far from the 60 seconds the trial was
    // to run.
    QVERIFY2(clock.elapsed() < timeoutMs + 200, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(trial.end(), BusTrial::End::PortLost);
    QVERIFY(TrialSummary::text(trial, m_language).contains(QLatin1String("went away")));
}

void TestBusTrial::unopenablePortTellsWhy()
{
    BusTrial trial;
    trial.setPlan(plan({request(0x181, "ID_Modbus=1")}));
    QVERIFY(!trial.startOnce(m_dir->filePath("ttyNONE")));
    // A failed start still sets end() and its text, so the caller can learn the reason without
    // waiting for a signal.
    QCOMPARE(trial.end(), BusTrial::End::PortNotOpened);
    QVERIFY2(trial.endText().contains(m_dir->filePath("ttyNONE")), qPrintable(trial.endText()));
    QVERIFY(!trial.isRunning());
}

// A port typed without a folder is a file in the current folder, never quietly one of /dev.
void TestBusTrial::bareNameIsAFileHere()
{
    BusTrial trial;
    trial.setPlan(plan({request(0x181, "ID_Modbus=1")}));
    QVERIFY(startSim({"--slave", "1"}));
    // The current folder belongs to the whole process. It is put back before the checks, because a
    // failing QVERIFY leaves the function at once and later tests would start in a folder that
    // cleanup() has removed.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    const bool missingRefused = !trial.startOnce(QStringLiteral("ttyNOPE"));
    // Copied now, since the second start may replace the text.
    const QString refusal = trial.endText();
    // The simulator's port lies in the temporary folder, so its bare file name is enough while
    // that is the current one.
    const bool linkOpened = trial.startOnce(QFileInfo(m_sim->port()).fileName());
    QDir::setCurrent(previous);
    QVERIFY(missingRefused);
    // The refusal mentions the path under /dev, so a user who meant the device sees what to type.
    QVERIFY2(refusal.contains(QLatin1String("/dev/ttyNOPE")), qPrintable(refusal));
    QVERIFY2(linkOpened, qPrintable(trial.endText()));
    QVERIFY(waitForEnd(trial, 5000));
    QCOMPARE(trial.results().at(0).outcome, RowResult::Outcome::Answered);
}

#include "TestEntry.h"
QTEST_MAIN(TestBusTrial)
#include "tst_bustrial.moc"
