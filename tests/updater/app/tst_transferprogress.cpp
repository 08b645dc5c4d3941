/*
 * Checks the arithmetic that turns a transfer's addresses or counts into a percentage and into
 * byte counts. Each test is a pair: the _data function fills a table, and QtTest runs the function
 * of the same name once per row, which fetches the columns by name. The address tests for
 * percentages and for bytes share several inconsistent ranges, so both results have to treat such
 * a range alike.
 */
#include "Tarm_SER.h"
#include "TransferProgress.h"

#include <QtTest>

class TestTransferProgress : public QObject {
    Q_OBJECT
private slots:
    void addresses_data();
    void addresses();
    void counts_data();
    void counts();
    void linkBytes_data();
    void linkBytes();
};

void TestTransferProgress::addresses_data()
{
    QTest::addColumn<quint32>("first");
    QTest::addColumn<quint32>("now");
    QTest::addColumn<quint32>("end");
    QTest::addColumn<int>("percent");

    QTest::newRow("not started") << 0x8000u << 0x8000u << 0x24000u << 0;
    QTest::newRow("half of the firmware area") << 0x8000u << 0x16000u << 0x24000u << 50;
    // The result is cut, not rounded to the nearest: 0x100 of 0x300 is 33.3 and gives 33, and in
    // the next row 66.7 gives 66.
    QTest::newRow("one block of three, rounded down") << 0x50000u << 0x50100u << 0x50300u << 33;
    QTest::newRow("two blocks of three, rounded down") << 0x50000u << 0x50200u << 0x50300u << 66;
    QTest::newRow("done") << 0x68000u << 0x68200u << 0x68200u << 100;
    QTest::newRow("empty range") << 0x68000u << 0x68000u << 0x68000u << 0;
    // The fields are read while the link moves them and may disagree for a moment.
    QTest::newRow("stale end behind now") << 0x8000u << 0x8400u << 0x8200u << 100;
    // now lies below first, so an unsigned now - first would wrap to a huge value; the answer has
    // to be 0, not 100.
    QTest::newRow("stale start after now") << 0x68000u << 0x8000u << 0x70000u << 0;
    QTest::newRow("end below start") << 0x68000u << 0x68100u << 0x8000u << 0;
    // 0x100 of 0x1FF bytes is 50.09 percent. The range ends at the largest 32-bit value, so a sum
    // reaching past end would wrap.
    QTest::newRow("top of the address space") << 0xFFFFFE00u << 0xFFFFFF00u << 0xFFFFFFFFu << 50;
}

void TestTransferProgress::addresses()
{
    QFETCH(quint32, first);
    QFETCH(quint32, now);
    QFETCH(quint32, end);
    QFETCH(int, percent);
    QCOMPARE(TransferProgress::percent(first, now, end), percent);
}

void TestTransferProgress::counts_data()
{
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("percent");

    // The casts matter: a value must have exactly the type of its column, and a plain 0 would be
    // an int.
    QTest::newRow("nothing to transfer") << qint64(0) << qint64(0) << 0;
    QTest::newRow("no total yet") << qint64(512) << qint64(0) << 0;
    QTest::newRow("quarter") << qint64(256) << qint64(1024) << 25;
    QTest::newRow("just short of all") << qint64(114687) << qint64(114688) << 99;
    QTest::newRow("all") << qint64(114688) << qint64(114688) << 100;
    // The cast makes the product 64-bit: 4 * 0x40000000 is 4294967296, one more than 32 bits can
    // hold.
    QTest::newRow("large totals do not overflow") << qint64(3) << qint64(4) * 0x40000000 << 0;
}

void TestTransferProgress::counts()
{
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(int, percent);
    QCOMPARE(TransferProgress::percent(done, total), percent);
}

void TestTransferProgress::linkBytes_data()
{
    QTest::addColumn<quint32>("first");
    QTest::addColumn<quint32>("now");
    QTest::addColumn<quint32>("end");
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");

    QTest::newRow("not started") << 0x8000u << 0x8000u << 0x24000u << qint64(0) << qint64(0x1C000);
    QTest::newRow("half") << 0x8000u << 0x16000u << 0x24000u << qint64(0xE000) << qint64(0x1C000);
    // total is end - first = 0x200, while now is already 0x400 past first, so done is capped at
    // total.
    QTest::newRow("stale end behind now") << 0x8000u << 0x8400u << 0x8200u << qint64(0x200) << qint64(0x200);
    QTest::newRow("stale start after now") << 0x68000u << 0x8000u << 0x70000u << qint64(0) << qint64(0x8000);
    QTest::newRow("end below start") << 0x68000u << 0x68100u << 0x8000u << qint64(0) << qint64(0);
}

void TestTransferProgress::linkBytes()
{
    QFETCH(quint32, first);
    QFETCH(quint32, now);
    QFETCH(quint32, end);
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    Tarm_SER link;
    link.indice_memoria_start = first;
    link.indice_memoria = now;
    link.indice_memoria_end = end;
    const TransferProgress::Bytes bytes = TransferProgress::bytes(link);
    QCOMPARE(bytes.done, done);
    QCOMPARE(bytes.total, total);
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestTransferProgress)
#include "tst_transferprogress.moc"
