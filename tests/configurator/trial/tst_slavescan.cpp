/*
 * Runs a SlaveScan and a TypedRequest against a modbus-slave-sim process and compares what they
 * report with what the simulator was told to do and what it logged. init() makes a fresh folder
 * and simulator object for each test row, and the test then starts the process with the slaves it
 * needs. Results come through signals, so a test attaches its QSignalSpy before the start and
 * waits on it afterwards.
 */
#include "SlaveScan.h"
#include "SlaveSimProcess.h"
#include "TypedRequest.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Finding the slaves of a line and one request typed by hand, against modbus-slave-sim.
class TestSlaveScan : public QObject {
    Q_OBJECT
private slots:
    void init();
    void findsExactlyTheSlavesThere();
    void stopEndsAtOnce();
    void typedRequest_data();
    void typedRequest();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SlaveSimProcess> m_sim;
};

namespace {

// Repeats the 115200 baud and even parity that the tests pass to the simulator. The time-out is a
// parameter because the scan test needs one well below the 120 ms delay of slave 9.
TrialLine fastLine(int timeoutMs)
{
    TrialLine line;
    line.baud = 115200;
    line.parity = QSerialPort::EvenParity;
    line.timeoutMs = timeoutMs;
    return line;
}

} // namespace

void TestSlaveScan::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_sim = std::make_unique<SlaveSimProcess>(m_dir->path());
}

// Slave 3 answers, 7 refuses the address, 9 answers long after the time-out and guard, 12 with a
// damaged CRC; nobody else is there.
void TestSlaveScan::findsExactlyTheSlavesThere()
{
    QVERIFY(m_sim->start({"--baud", "115200", "--parity", "E", "--set", "3:holding:0=77", "--exception",
                          "7:0-0=2", "--delay", "9=120", "--bad-crc", "12"}));
    SlaveScan scan;
    scan.setLine(fastLine(50));
    QSignalSpy finished(&scan, &SlaveScan::finished);
    QSignalSpy progress(&scan, &SlaveScan::progress);
    // Both ends of the range are asked: 1 to 20 gives 20 progress signals and, below, 20 requests
    // in the simulator's log.
    QVERIFY(scan.start(m_sim->port(), 1, 20));
    QVERIFY(finished.wait(20000));
    QCOMPARE(scan.end(), SlaveScan::End::Finished);
    QCOMPARE(progress.size(), 20);

    const QList<SlaveScan::Hit> hits = scan.hits();
    QList<int> slaves;
    for (const SlaveScan::Hit &hit : hits)
        slaves.append(hit.slave);
    // This also fixes the order, ascending by slave, and the length, on which the at(0) to at(3)
    // below rely.
    QCOMPARE(slaves, (QList<int>{3, 7, 9, 12}));
    QCOMPARE(hits.at(0).answer.kind, RtuAnswer::Kind::Answer);
    QCOMPARE(hits.at(0).values, QList<quint16>{77});
    QCOMPARE(hits.at(1).answer.kind, RtuAnswer::Kind::Exception);
    QCOMPARE(hits.at(1).answer.exceptionCode(), 2);
    QCOMPARE(hits.at(2).answer.kind, RtuAnswer::Kind::Late);
    // The answer is held back 120 ms, so a smaller figure would mean the time does not run from
    // the request; 50 ms are left for the transfer.
    QVERIFY2(hits.at(2).answer.ms >= 120 && hits.at(2).answer.ms < 170,
             qPrintable(QString::number(hits.at(2).answer.ms)));
    QCOMPARE(hits.at(3).answer.kind, RtuAnswer::Kind::Damaged);
    // One request for each address: a silent or damaged slave is not asked again.
    QCOMPARE(m_sim->log().size(), 20);
}

void TestSlaveScan::stopEndsAtOnce()
{
    QVERIFY(m_sim->start({"--baud", "115200", "--parity", "E"}));
    SlaveScan scan;
    scan.setLine(fastLine(200));
    QSignalSpy progress(&scan, &SlaveScan::progress);
    // With 247 addresses to ask, the scan is still near its beginning when the first progress
    // signal arrives.
    QVERIFY(scan.start(m_sim->port(), 1, 247));
    QVERIFY(progress.wait(5000));
    scan.stop();
    QCOMPARE(scan.end(), SlaveScan::End::Stopped);
    QVERIFY(scan.asked() < 5);
    // The port is free again.
    QTest::qWait(10);
    QVERIFY(scan.start(m_sim->port(), 1, 1));
    scan.stop();
}

void TestSlaveScan::typedRequest_data()
{
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<quint16>>("values");
    QTest::addColumn<QString>("refusal"); // empty: sent
    QTest::addColumn<QList<quint16>>("answered");
    // typedRequest() reads from address 10. The simulator's registers hold their own address,
    // giving 10 and 11, and coils 10 to 12 its lowest bit, giving 0, 1, 0.
    QTest::newRow("read registers") << 3 << 2 << QList<quint16>{} << "" << QList<quint16>{10, 11};
    QTest::newRow("read coils") << 1 << 3 << QList<quint16>{} << "" << QList<quint16>{0, 1, 0};
    QTest::newRow("write 16 with one register") << 16 << 1 << QList<quint16>{9} << "" << QList<quint16>{9};
    QTest::newRow("write a coil") << 5 << 1 << QList<quint16>{1} << "" << QList<quint16>{1};
    // One more than the 125 registers a Modbus read can ask for.
    QTest::newRow("too many registers") << 3 << 126 << QList<quint16>{} << "count" << QList<quint16>{};
    QTest::newRow("a coil of 2") << 15 << 1 << QList<quint16>{2} << "coil" << QList<quint16>{};
    QTest::newRow("values short") << 16 << 2 << QList<quint16>{1} << "2 values" << QList<quint16>{};
    QTest::newRow("unknown function") << 7 << 1 << QList<quint16>{} << "function" << QList<quint16>{};
}

void TestSlaveScan::typedRequest()
{
    QFETCH(int, function);
    QFETCH(int, count);
    QFETCH(QList<quint16>, values);
    QFETCH(QString, refusal);
    QFETCH(QList<quint16>, answered);
    QVERIFY(m_sim->start({"--baud", "115200", "--parity", "E", "--slave", "4"}));
    const TypedRequest::Request request{4, function, 10, count, values};
    QVERIFY2(TypedRequest::check(request).contains(refusal), qPrintable(TypedRequest::check(request)));
    TypedRequest typed;
    typed.setLine(fastLine(200));
    QSignalSpy finished(&typed, &TypedRequest::finished);
    // start() itself refuses what check() objects to, so a refused request must leave the
    // simulator's log empty.
    QCOMPARE(typed.start(m_sim->port(), request), refusal.isEmpty());
    if (!refusal.isEmpty()) {
        QVERIFY(m_sim->log().isEmpty());
        return;
    }
    QVERIFY(finished.wait(5000));
    QCOMPARE(typed.result().outcome, RowResult::Outcome::Answered);
    QCOMPARE(typed.result().values, answered);
    const QList<QJsonObject> log = m_sim->log();
    QCOMPARE(log.size(), 1);
    // The function goes out as typed: one register written with 16 is not turned into a 6.
    QCOMPARE(log.first().value("function").toInt(), function);
}

#include "TestEntry.h"
QTEST_MAIN(TestSlaveScan)
#include "tst_slavescan.moc"
