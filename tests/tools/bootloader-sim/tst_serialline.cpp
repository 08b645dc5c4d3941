/*
 * Checks the timing model of SerialLine without a port or a real clock: every time is a number of
 * seconds passed in by the test, which makes the results repeatable. The receiving half is asked
 * when a byte of the latest chunk has arrived. The sending half queues answers with send() and
 * hands out with takeDue() the bytes whose time has come. A byte costs ten bit times, and a baud
 * rate of 0 switches the pacing off.
 */
#include "SerialLine.h"

#include <QtTest>

namespace {
using Sends = QList<QPair<double, QByteArray>>;
using Takes = QList<QPair<double, QByteArray>>;
} // namespace

class TestSerialLine : public QObject {
    Q_OBJECT
private slots:
    void arrival_data();
    void arrival();
    void sending_data();
    void sending();
    void nextDueAndEnd();
    void dropLosesQueuedBytes();
};

void TestSerialLine::arrival_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<QList<double>>("readTimes");
    QTest::addColumn<QList<int>>("chunkSizes");
    QTest::addColumn<int>("offset");
    QTest::addColumn<double>("expected");

    const double byte = 10.0 / 115200;
    QTest::newRow("one command frame")
        << 115200 << QList<double>{1.0} << QList<int>{15} << 14 << 1.0 + 15 * byte;
    QTest::newRow("middle of a frame")
        << 115200 << QList<double>{1.0} << QList<int>{529} << 99 << 1.0 + 100 * byte;
    // The first 529 bytes occupy the line for about 45.9 ms, so the chunk read at 10 ms cannot
    // start before that. Its last byte arrives after 544 byte times, about 47.2 ms. The offset 14
    // counts from the start of the second chunk.
    QTest::newRow("second chunk waits for the first")
        << 115200 << QList<double>{0.0, 0.01} << QList<int>{529, 15} << 14 << (529 + 15) * byte;
    QTest::newRow("second chunk after a quiet line")
        << 115200 << QList<double>{0.0, 1.0} << QList<int>{10, 10} << 9 << 1.0 + 10 * byte;
    // 9600 baud carries 960 bytes a second, so the last of 960 bytes arrives one second after 2.0.
    QTest::newRow("slow line") << 9600 << QList<double>{2.0} << QList<int>{960} << 959 << 3.0;
    QTest::newRow("no pacing") << 0 << QList<double>{0.0, 0.5} << QList<int>{529, 15} << 14 << 0.5;
}

void TestSerialLine::arrival()
{
    QFETCH(int, baud);
    QFETCH(QList<double>, readTimes);
    QFETCH(QList<int>, chunkSizes);
    QFETCH(int, offset);
    QFETCH(double, expected);
    SerialLine line(baud);
    for (int i = 0; i < readTimes.size(); ++i)
        line.receive(readTimes.at(i), chunkSizes.at(i));
    QVERIFY2(qAbs(line.arrivalOf(offset) - expected) < 1e-9,
             qPrintable(QString::number(line.arrivalOf(offset), 'g', 12)));
}

void TestSerialLine::sending_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<Sends>("sends");
    QTest::addColumn<Takes>("takes");

    // At 1000 baud a byte takes 10 ms.
    QTest::newRow("answer waits for its time")
        << 1000 << Sends{{1.0, "ABCD"}}
        << Takes{{0.5, ""}, {1.0, ""}, {1.0101, "A"}, {1.035, "BC"}, {1.0399, ""}, {1.04, "D"}, {5.0, ""}};
    QTest::newRow("second answer follows the first on the line")
        << 1000 << Sends{{1.0, "AB"}, {1.0, "CD"}} << Takes{{1.025, "AB"}, {1.035, "C"}, {1.04, "D"}};
    QTest::newRow("second answer ready after the line is free")
        << 1000 << Sends{{1.0, "AB"}, {2.0, "CD"}} << Takes{{1.5, "AB"}, {2.005, ""}, {2.02, "CD"}};
    QTest::newRow("late reader gets everything at once")
        << 1000 << Sends{{1.0, "AB"}, {1.0, "CD"}} << Takes{{9.0, "ABCD"}};
    QTest::newRow("no pacing") << 0 << Sends{{1.0, "ABC"}, {1.0, "D"}} << Takes{{0.99, ""}, {1.0, "ABCD"}};
    QTest::newRow("nothing to send") << 1000 << Sends{{1.0, ""}} << Takes{{2.0, ""}};
}

void TestSerialLine::sending()
{
    QFETCH(int, baud);
    // The alias keeps the comma inside QPair out of the macro's argument list.
    QFETCH(Sends, sends);
    QFETCH(Takes, takes);
    SerialLine line(baud);
    for (const auto &[readyAt, bytes] : sends)
        line.send(readyAt, bytes);
    for (const auto &[time, expected] : takes)
        QCOMPARE(line.takeDue(time), expected);
    // Each row has to take everything it sent, since the queue must be empty at the end.
    QVERIFY(!line.sending());
    QVERIFY(!line.nextDue());
}

void TestSerialLine::nextDueAndEnd()
{
    SerialLine line(1000);
    QVERIFY(!line.nextDue());
    line.send(1.0, "ABCD");
    line.send(1.0, "EF");
    QCOMPARE(*line.nextDue(), 1.01);
    // headEnd() covers only the answer at the head of the queue: four bytes from 1.0 end at 1.04,
    // although "EF" is queued behind them.
    QCOMPARE(*line.headEnd(), 1.04);
    QCOMPARE(line.takeDue(1.025), QByteArray("AB"));
    QVERIFY(qAbs(*line.nextDue() - 1.03) < 1e-9);
    QCOMPARE(line.takeDue(1.04), QByteArray("CD"));
    // The second answer is now at the head and starts where the first one ended.
    QVERIFY(qAbs(*line.headEnd() - 1.06) < 1e-9);
}

void TestSerialLine::dropLosesQueuedBytes()
{
    SerialLine line(1000);
    line.send(1.0, "ABCD");
    QCOMPARE(line.takeDue(1.02), QByteArray("AB"));
    line.drop();
    QVERIFY(!line.sending());
    QCOMPARE(line.takeDue(2.0), QByteArray());
    // The line stays usable after drop(). "C" and "D" are gone and do not appear in front of the
    // new answer.
    line.send(3.0, "XY");
    QCOMPARE(line.takeDue(3.02), QByteArray("XY"));
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestSerialLine)
#include "tst_serialline.moc"
