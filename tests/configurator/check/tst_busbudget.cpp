#include "BudgetRules.h"
#include "BusBudget.h"
#include "CodeTables.h"
#include "FrameRow.h"

#include <QtTest>

namespace {

FrameRow cyclicRead(bool registers, int quantity, int cyclicTime, bool extended = false)
{
    FrameRow row;
    row.table = Finding::File::CobRequest;
    row.registers = registers;
    row.quantity = quantity;
    row.cycTime = cyclicTime;
    row.extended = extended;
    return row;
}

} // namespace

Q_DECLARE_METATYPE(ParGenData)

class TestBusBudget : public QObject {
    Q_OBJECT
private slots:
    void modbusCycle_data();
    void modbusCycle();
    void canLoad_data();
    void canLoad();
};

// Every figure worked by hand: characters × 11 bits / baud, plus 3.5 characters of silence
// before the request and before the answer (1.75 ms each above 19200 baud), plus the delay.
void TestBusBudget::modbusCycle_data()
{
    QTest::addColumn<QList<FrameRow>>("rows");
    QTest::addColumn<int>("baudIndex");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<double>("cycleMs");
    QTest::addColumn<double>("linePercent");

    // 4 holding registers at 9600: 8 + 13 = 21 characters = 231 bits = 24.0625 ms;
    // silence 38.5 bits = 4.0104 ms, twice; + 100 ms delay = 132.0833 ms. Line 32.0833 ms per 1 s.
    QTest::newRow("9600, no parity") << QList<FrameRow>{cyclicRead(true, 4, 1000)} << 3 << 0 << 100
                                     << 132.083333 << 3.208333;
    // Parity takes the place of the second stop bit: the same 11 bits per character.
    QTest::newRow("9600, even parity")
        << QList<FrameRow>{cyclicRead(true, 4, 1000)} << 3 << 2 << 100 << 132.083333 << 3.208333;
    // 64 coils at 115200: 8 + 13 = 21 characters = 2.0052 ms + 2 × 1.75 = 5.5052 ms;
    // 1 input register: 8 + 7 = 15 characters = 1.4323 ms + 3.5 = 4.9323 ms; no delay.
    // Both every 10 ms: 10.4375 ms of line time per 10 ms.
    QTest::newRow("115200, odd parity") << QList<FrameRow>{cyclicRead(false, 64, 10), cyclicRead(true, 1, 10)}
                                        << 7 << 1 << 0 << 10.4375 << 104.375;
    // 19200 is not above 19200: 3.5 characters = 2.0052 ms. 1 coil: 8 + 6 = 14 characters =
    // 8.0208 ms + 4.0104 = 12.03125 ms, + 5 ms delay. A read that is not cyclic counts nothing.
    QTest::newRow("19200, not cyclic left out")
        << QList<FrameRow>{cyclicRead(false, 1, 100), cyclicRead(true, 4, 0)} << 4 << 0 << 5 << 17.03125
        << 12.03125;
}

void TestBusBudget::modbusCycle()
{
    QFETCH(QList<FrameRow>, rows);
    QFETCH(int, baudIndex);
    QFETCH(int, delayMs);
    QFETCH(double, cycleMs);
    QFETCH(double, linePercent);
    const quint32 baud = CodeTables::modbusBitRate(baudIndex);
    QCOMPARE(qRound64(BudgetRules::modbusCycleMs(rows, baud, delayMs) * 1e4), qRound64(cycleMs * 1e4));
    QCOMPARE(qRound64(BudgetRules::serialLoadPercent(rows, baud) * 1e4), qRound64(linePercent * 1e4));
}

void TestBusBudget::canLoad_data()
{
    QTest::addColumn<QList<FrameRow>>("rows");
    QTest::addColumn<ParGenData>("parGen");
    QTest::addColumn<double>("percent");

    ParGenData at125k;
    at125k.CAN_Baud = 5;
    // 4 registers: 8 data bytes, 55 + 80 = 135 bit times every 10 ms = 13500 bit/s of 125000.
    QTest::newRow("one 11-bit frame") << QList<FrameRow>{cyclicRead(true, 4, 10)} << at125k << 10.8;

    ParGenData withHeartbeat = at125k;
    withHeartbeat.CAN_EN_HB = true;
    withHeartbeat.CAN_COB_Type_HB = 1;
    withHeartbeat.CAN_NB_HB = "2";
    withHeartbeat.CAN_COB_Time = "100";
    // + a 29-bit heartbeat of 2 bytes, 80 + 20 = 100 bit times every 100 ms = 1000 bit/s;
    // 9 coils take 2 bytes in a 29-bit frame: 100 bit times every 50 ms = 2000 bit/s.
    QTest::newRow("heartbeat and a 29-bit frame")
        << QList<FrameRow>{cyclicRead(true, 4, 10), cyclicRead(false, 9, 50, true)} << withHeartbeat << 13.2;

    ParGenData heartbeatOff = withHeartbeat;
    heartbeatOff.CAN_EN_HB = false;
    // Reads that are not cyclic send nothing by themselves; the heartbeat is off.
    QTest::newRow("nothing cyclic") << QList<FrameRow>{cyclicRead(true, 4, 0)} << heartbeatOff << 0.0;
}

void TestBusBudget::canLoad()
{
    QFETCH(QList<FrameRow>, rows);
    QFETCH(ParGenData, parGen);
    QFETCH(double, percent);
    QCOMPARE(qRound64(BudgetRules::canLoadPercent(rows, parGen) * 1e4), qRound64(percent * 1e4));
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestBusBudget)
#include "tst_busbudget.moc"
