/*
 * Runs Modbus RTU trials against a simulated line of slaves and checks that an answer is booked on
 * the request it belongs to, even when it comes late, damaged, behind noise or after a stop. A
 * test writes a configuration into a temporary folder, reads it back as a TrialPlan through
 * plan(), gives it to a BusTrial and starts the simulator before the trial opens its port. The
 * verdict is drawn from the row results, the trial's traffic and the simulator's own log, so a
 * mistake in one record shows against another. The frame table at the start tests the matching
 * rule alone, with no line running.
 */
#include "BusTrial.h"
#include "ConfigurationFixture.h"
#include "CycleBars.h"
#include "LanguageTable.h"
#include "RowText.h"
#include "RtuFrameFit.h"
#include "SlaveSimProcess.h"
#include "TrialSummary.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Every answer lands on its own request, whatever the slaves' timing: a slave answering after the
// time-out, one answering with a damaged frame, trials run back to back on one line.
class TestAnswerOwnership : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around each test function and each of its data rows, so
    // no folder, simulator or log is carried over from one case to the next.
    void init();
    void cleanup();
    void frameFitsItsRequest_data();
    void frameFitsItsRequest();
    void everyAnswerOnItsOwnRequest_data();
    void everyAnswerOnItsOwnRequest();
    void damagedAnswerToldWhenItArrives();
    void answerOfAStoppedTrialIsThrownAway();
    void retriedRequestCountsOnce();
    void damagedAnswerDrawnAsAnAnswer();
    void answerBehindNoiseIsFound();
    void vanishedPortStopsTheRowOnTheLine();

private:
    TrialPlan plan(const QStringList &requests, int timeoutMs);
    bool run(BusTrial &trial, const std::function<bool()> &start);

    // The folder is declared before the simulator that is given its path, so destruction in
    // reverse order also ends the simulator first.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SlaveSimProcess> m_sim;
    LanguageTable m_language;
};

namespace {

constexpr int timeoutMs = 300;
// Has to stay above timeoutMs and equal to the 5=450 in lateSlaveLine: at 450 ms against 300 ms,
// slave 5 misses the time-out by 150 ms. Changing one of the three without the others turns the
// late cases into something else.
constexpr int lateMs = 450;

// CycTime is left out of the common keys, because here it decides whether a row takes part in a
// cyclic trial; the tests state it themselves.
QString request(int cob, const QString &changes)
{
    return ConfigurationFixture::requestRow(QStringLiteral("COB=%1;Max_Error=0;Type=2;Quantity=1;").arg(cob) +
                                            changes);
}

// Slave 5 answers after the time-out; 1 and 2 at once. A register holds its own address, so a
// value tells which request it answers.
const QStringList lateSlaveLine{"--baud", "115200",  "--parity", "E",       "--slave",
                                "1",      "--slave", "2",        "--delay", "5=450"};

// Keeps the order of the traffic, which lets the caller compare the result index by index with the
// simulator's log.
QList<TrafficLine> sentLines(const TrafficLog &traffic)
{
    QList<TrafficLine> sent;
    for (const TrafficLine &line : traffic.lines()) {
        if (line.sent)
            sent.append(line);
    }
    return sent;
}

} // namespace

void TestAnswerOwnership::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_sim = std::make_unique<SlaveSimProcess>(m_dir->path());
    m_language.Fill_Default_Language();
}

void TestAnswerOwnership::cleanup()
{
    // The simulator goes before the folder it was given, so that the folder is not removed under a
    // running process.
    m_sim.reset();
    m_dir.reset();
}

// Goes through real configuration files instead of filling a TrialPlan by hand, so the reading of
// the folder is part of what is tested. A second call within one test would write into the same
// folder.
TrialPlan TestAnswerOwnership::plan(const QStringList &requests, int timeout)
{
    ConfigurationFixture fixture(m_dir->path());
    fixture.writeParGen(
        QStringLiteral("ModbusM_Baudrate=7;ModbusM_Parity=2;ModbusM_Time_Out=%1;ModbusM_Delay_Cyclic=5")
            .arg(timeout));
    fixture.writeRequests(requests);
    fixture.writeSettings({});
    return TrialPlan::fromFolder(m_dir->path(), m_language);
}

bool TestAnswerOwnership::run(BusTrial &trial, const std::function<bool()> &start)
{
    // The spy's wait() counts a signal that comes while it waits, not an earlier one. run()
    // therefore relies on the trial finishing from the event loop after start() has returned;
    // otherwise it would sit out the 20 seconds and fail.
    QSignalSpy finished(&trial, &BusTrial::finished);
    if (!start())
        return false;
    // A trial that ends in another way, such as a lost port, fails here even though its signal
    // arrived.
    return finished.wait(20000) && trial.end() == BusTrial::End::Finished;
}

void TestAnswerOwnership::frameFitsItsRequest_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<bool>("fits");
    // The requests are written without a CRC, while the frames below carry two bytes in its place.
    // These are ffff throughout, so the expected results rest on slave, function, length and
    // content, not on a matching checksum.
    const QByteArray read = QByteArray::fromHex("0503000a0002");  // slave 5, 2 registers from 10
    const QByteArray coils = QByteArray::fromHex("010100000009"); // slave 1, 9 coils
    const QByteArray write = QByteArray::fromHex("0506000a1234"); // slave 5, register 10 = 0x1234
    QTest::newRow("its answer") << read << QByteArray::fromHex("050304000a000bffff") << true;
    // An exception answer sets the top bit of the function code: 0x03 becomes 0x83, followed by
    // the code 2. It must fit although it is shorter than the data that was asked for.
    QTest::newRow("its exception") << read << QByteArray::fromHex("058302ffff") << true;
    QTest::newRow("another slave") << read << QByteArray::fromHex("010304000a000bffff") << false;
    QTest::newRow("another function") << read << QByteArray::fromHex("050404000a000bffff") << false;
    // Two registers need a byte count of 4; this frame says 02 and carries one register, so it
    // answers some other read.
    QTest::newRow("another count") << read << QByteArray::fromHex("050302000affff") << false;
    // Nine coils fill one byte and one bit of the next, so the byte count has to be 2. The blank
    // in the hex text is skipped by fromHex().
    QTest::newRow("coils in two bytes") << coils << QByteArray::fromHex("01010201 01ffff") << true;
    QTest::newRow("coils in one byte") << coils << QByteArray::fromHex("010101 01ffff") << false;
    QTest::newRow("its echo") << write << QByteArray::fromHex("0506000a1234ffff") << true;
    // The answer to a write of one register repeats the request. Slave, function and register
    // agree here, and the value 0x4321 against 0x1234 alone gives it away.
    QTest::newRow("another write's echo") << write << QByteArray::fromHex("0506000a4321ffff") << false;
}

void TestAnswerOwnership::frameFitsItsRequest()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, frame);
    QFETCH(bool, fits);
    QCOMPARE(RtuFrameFit::fits(request, frame), fits);
}

void TestAnswerOwnership::everyAnswerOnItsOwnRequest_data()
{
    QTest::addColumn<bool>("cyclic");
    QTest::newRow("once, three times back to back") << false;
    QTest::newRow("cyclic") << true;
}

// The rows that were given away before: slave 5's register 10 right after its register 11 of
// the run before, slave 1's register 200 right after slave 5's late answer.
void TestAnswerOwnership::everyAnswerOnItsOwnRequest()
{
    QFETCH(bool, cyclic);
    const QString cycle = cyclic ? QStringLiteral("CycTime=50;") : QStringLiteral("CycTime=0;");
    // Slave 5 is asked at both ends of the table, so its register 11 in one round is followed by
    // its register 10 in the next. Both reads have the same shape, and a mix-up would show in the
    // timing or the counts rather than in the frame's form.
    const QStringList rows{request(0x181, cycle + "ID_Modbus=5;Address_Word=10"),
                           request(0x182, cycle + "ID_Modbus=1;Address_Word=200"),
                           request(0x183, cycle + "ID_Modbus=2;Address_Word=30"),
                           request(0x184, cycle + "ID_Modbus=5;Address_Word=11")};
    BusTrial trial;
    trial.setPlan(plan(rows, timeoutMs));
    QVERIFY(m_sim->start(lateSlaveLine));
    // The same trial object and the same running simulator serve all three rounds, with no pause
    // between them. Fresh objects would hide an answer that leaks from one run into the next.
    for (int round = 0; round < (cyclic ? 1 : 3); ++round) {
        QVERIFY(run(trial, [&] {
            return cyclic ? trial.startCyclic(m_sim->port(), 4000) : trial.startOnce(m_sim->port());
        }));
        for (int i = 0; i < rows.size(); ++i) {
            const TrialRow &row = trial.plan().rows.at(i);
            const RowResult &result = trial.results().at(i);
            if (row.slave == 5) {
                QCOMPARE(result.outcome, RowResult::Outcome::Late);
                // The time is measured from the row's own request: a late answer credited to a
                // later request would give less than 450 ms, one held back too long would reach
                // 500 ms.
                QVERIFY2(result.responseMs >= lateMs && result.responseMs < lateMs + 50,
                         qPrintable(QString::number(result.responseMs)));
                // A late answer is timed, but its value is not handed out as a reading.
                QVERIFY(result.values.isEmpty());
            } else {
                QCOMPARE(result.outcome, RowResult::Outcome::Answered);
                QCOMPARE(result.values, QList<quint16>{quint16(row.address)});
            }
            if (cyclic) {
                QVERIFY(result.requests > 1);
                // Late answers have a count of their own. With, say, four requests to slave 5 the
                // row must show late 4, answers 0 and damaged 0, so no request is booked twice or
                // lost.
                QCOMPARE(result.late, row.slave == 5 ? result.requests : 0);
                QCOMPARE(result.answers, row.slave == 5 ? 0 : result.requests);
                QCOMPARE(result.damaged, 0);
            }
        }
    }
    const QString summary = TrialSummary::text(trial, m_language);
    // The text stops after 45 on purpose, which lets a measured time of 450 to 459 ms pass.
    QVERIFY2(summary.contains(QLatin1String("slave 5 answers after 45")), qPrintable(summary));
    QVERIFY2(summary.contains(QLatin1String("past the 300 ms time-out")), qPrintable(summary));
    QVERIFY2(!summary.contains(QLatin1String("silent")), qPrintable(summary));

    // The traffic holds the requests the slaves saw, one for one and in order.
    const QList<QJsonObject> seen = m_sim->log();
    // Nothing clears the traffic between the rounds and the simulator keeps running, so both lists
    // cover all the rounds together.
    const QList<TrafficLine> sent = sentLines(trial.traffic());
    QCOMPARE(sent.size(), seen.size());
    for (int i = 0; i < seen.size(); ++i) {
        QCOMPARE(quint8(sent.at(i).bytes.at(0)), seen.at(i).value("slave").toInt());
        // Byte 3 of a request is the low byte of its address, which is enough as the addresses
        // used stay below 256. The cast matters: 200 is 0xC8 and would turn negative where char is
        // signed.
        QCOMPARE(int(quint8(sent.at(i).bytes.at(3))), seen.at(i).value("address").toInt() & 0xFF);
    }
}

void TestAnswerOwnership::damagedAnswerToldWhenItArrives()
{
    BusTrial trial;
    trial.setPlan(plan({request(0x181, "CycTime=0;ID_Modbus=4;Address_Word=7"),
                        request(0x182, "CycTime=0;ID_Modbus=1;Address_Word=8")},
                       timeoutMs));
    // Slave 1 follows the damaging slave 4 in the table, which shows that the broken frame does
    // not spoil the next request.
    QVERIFY(m_sim->start({"--baud", "115200", "--parity", "E", "--slave", "1", "--bad-crc", "4"}));
    QVERIFY(run(trial, [&] { return trial.startOnce(m_sim->port()); }));
    const RowResult &damaged = trial.results().at(0);
    QCOMPARE(damaged.outcome, RowResult::Outcome::Damaged);
    // Told on its arrival, with its bytes: slave 4, function 3, two bytes of register 7.
    QVERIFY2(damaged.responseMs < timeoutMs / 3, qPrintable(QString::number(damaged.responseMs)));
    QCOMPARE(damaged.frame.left(5), QByteArray::fromHex("0403020007"));
    // Seven bytes are slave, function, byte count, two bytes of data and two of CRC. The
    // comparison above leaves out the last two, since those are the damaged ones.
    QCOMPARE(damaged.frame.size(), 7);
    QCOMPARE(trial.results().at(1).values, QList<quint16>{8});
    bool noted = false;
    for (const TrafficLine &line : trial.traffic().lines())
        noted = noted || (line.note == TrafficLine::Note::Damaged && line.bytes == damaged.frame);
    QVERIFY(noted);
}

// A trial stopped while slave 5 is still to answer; the next one starts at once. Its answer
// arrives while the new trial listens to the quiet line and is thrown away, noted in the traffic.
void TestAnswerOwnership::answerOfAStoppedTrialIsThrownAway()
{
    BusTrial trial;
    trial.setPlan(plan({request(0x181, "CycTime=100;ID_Modbus=5;Address_Word=11"),
                        request(0x182, "CycTime=0;ID_Modbus=5;Address_Word=10")},
                       timeoutMs));
    QVERIFY(m_sim->start(lateSlaveLine));
    QSignalSpy finished(&trial, &BusTrial::finished);
    // The row with CycTime=0 is not polled in a cyclic trial, so the request left open is the one
    // for register 11. The second trial sends both rows.
    QVERIFY(trial.startCyclic(m_sim->port(), 60000));
    QTRY_VERIFY(!sentLines(trial.traffic()).isEmpty());
    trial.stop();
    // Read right after stop(), with no event loop in between: the row has to be settled by the
    // time the call returns.
    QCOMPARE(trial.results().at(0).outcome, RowResult::Outcome::Stopped);
    QCOMPARE(trial.results().at(0).requests, 1);
    // Without this the first line of the traffic would be the old trial's request, and front()
    // below would look at the wrong trial.
    trial.traffic().clear();
    QVERIFY(run(trial, [&] { return trial.startOnce(m_sim->port()); }));
    QCOMPARE(trial.results().at(1).outcome, RowResult::Outcome::Late);
    QVERIFY(trial.results().at(1).responseMs >= lateMs);
    const TrafficLine first = trial.traffic().lines().front();
    QCOMPARE(first.note, TrafficLine::Note::Discarded);
    // The data 000b is 11, the register of the stopped request. Had the new trial taken it for its
    // own, row 0 would have seemed answered.
    QCOMPARE(first.bytes.left(5), QByteArray::fromHex("050302000b"));
}

// With retries a damaged answer is asked for again; the row counts one request with its tries.
void TestAnswerOwnership::retriedRequestCountsOnce()
{
    BusTrial trial;
    trial.setPlan(plan({request(0x181, "CycTime=0;ID_Modbus=4;Address_Word=7")}, timeoutMs));
    // The current line is copied and changed in one field, so the other settings stay as they were
    // after setPlan().
    TrialLine line = trial.line();
    line.retries = 2;
    trial.setLine(line);
    QVERIFY(m_sim->start({"--baud", "115200", "--parity", "E", "--bad-crc", "4"}));
    QVERIFY(run(trial, [&] { return trial.startOnce(m_sim->port()); }));
    const RowResult &result = trial.results().at(0);
    QCOMPARE(result.outcome, RowResult::Outcome::Damaged);
    QCOMPARE(result.requests, 1);
    // Two retries after the first attempt make three tries, and the simulator must have logged the
    // same three.
    QCOMPARE(result.tries, 3);
    QCOMPARE(m_sim->log().size(), 3);
}

// In the picture of a cyclic trial a damaged answer is the answer it was, not a wait.
void TestAnswerOwnership::damagedAnswerDrawnAsAnAnswer()
{
    BusTrial trial;
    trial.setPlan(plan({request(0x181, "CycTime=20;ID_Modbus=4;Address_Word=7")}, timeoutMs));
    QVERIFY(m_sim->start({"--baud", "115200", "--parity", "E", "--bad-crc", "4"}));
    QVERIFY(run(trial, [&] { return trial.startCyclic(m_sim->port(), 1000); }));
    QVERIFY(trial.results().at(0).damaged > 2);
    const QList<CycleBar> bars = CycleBars::measured(trial);
    QCOMPARE(bars.size(), 1);
    QVERIFY(bars.first().answerMs > 0);
    // Had the row waited out the time-out, the bar would show a wait near 300 ms; below 100 ms the
    // damaged frame must have ended it.
    QVERIFY2(bars.first().waitMs < timeoutMs / 3, qPrintable(QString::number(bars.first().waitMs)));
}

// Bytes of noise right before an answer do not hide it; they are noted as not the answer.
void TestAnswerOwnership::answerBehindNoiseIsFound()
{
    BusTrial trial;
    trial.setPlan(plan({request(0x181, "CycTime=0;ID_Modbus=6;Address_Word=9")}, timeoutMs));
    QVERIFY(m_sim->start({"--baud", "115200", "--parity", "E", "--noise-before", "6"}));
    QVERIFY(run(trial, [&] { return trial.startOnce(m_sim->port()); }));
    QCOMPARE(trial.results().at(0).outcome, RowResult::Outcome::Answered);
    QCOMPARE(trial.results().at(0).values, QList<quint16>{9});
    bool noted = false;
    // The noted bytes must be the three noise bytes exactly, so the noise was cut off where the
    // answer begins and took none of it along.
    for (const TrafficLine &line : trial.traffic().lines())
        noted =
            noted || (line.note == TrafficLine::Note::Foreign && line.bytes == QByteArray::fromHex("f7ff03"));
    QVERIFY(noted);
}

// The adapter pulled while a request waits for its answer: that row is stopped, its request
// counted, and the trial ends with the port's name.
void TestAnswerOwnership::vanishedPortStopsTheRowOnTheLine()
{
    BusTrial trial;
    trial.setPlan(plan({request(0x181, "CycTime=0;ID_Modbus=5;Address_Word=10")}, timeoutMs));
    QVERIFY(m_sim->start(lateSlaveLine));
    QSignalSpy finished(&trial, &BusTrial::finished);
    QVERIFY(trial.startOnce(m_sim->port()));
    // The port is pulled once the request is in the traffic, while slave 5 still holds its answer
    // back for 450 ms. Killing the simulator earlier would leave no request waiting.
    QTRY_VERIFY(!sentLines(trial.traffic()).isEmpty());
    m_sim->kill();
    QVERIFY(finished.wait(2 * timeoutMs + 1000));
    QCOMPARE(trial.end(), BusTrial::End::PortLost);
    QCOMPARE(trial.results().at(0).outcome, RowResult::Outcome::Stopped);
    QCOMPARE(trial.results().at(0).requests, 1);
    QVERIFY2(trial.endText().contains(m_sim->port()), qPrintable(trial.endText()));
}

#include "TestEntry.h"
QTEST_MAIN(TestAnswerOwnership)
#include "tst_answerownership.moc"
