#include "TraceBuffer.h"
#include "TraceFilter.h"
#include "TracePane.h"

#include <QtTest>

class TestTrace : public QObject {
    Q_OBJECT
private slots:
    void filter_data();
    void filter();
    void bufferKeepsTheLatest();
    void lineNamesTheRow();
};

void TestTrace::filter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<quint32>>("shown");
    QTest::addColumn<QList<quint32>>("hidden");
    QTest::newRow("empty shows all") << "" << true << QList<quint32>{0x0, 0x181, 0x1FFFFFFF}
                                     << QList<quint32>{};
    QTest::newRow("a list") << "181, 0x182;701" << true << QList<quint32>{0x181, 0x182, 0x701}
                            << QList<quint32>{0x180, 0x183};
    QTest::newRow("a range") << "200-2FF" << true << QList<quint32>{0x200, 0x2FF}
                             << QList<quint32>{0x1FF, 0x300};
    QTest::newRow("excluded") << "! 181 700-7FF" << true << QList<quint32>{0x180, 0x182, 0x6FF}
                              << QList<quint32>{0x181, 0x700, 0x7FF};
    QTest::newRow("29-bit") << "18FF0000-18FFFFFF" << true << QList<quint32>{0x18FF1234}
                            << QList<quint32>{0x181};
    QTest::newRow("not hex") << "18G" << false << QList<quint32>{} << QList<quint32>{};
    QTest::newRow("range backwards") << "2FF-200" << false << QList<quint32>{} << QList<quint32>{};
    QTest::newRow("beyond 29 bits") << "20000000" << false << QList<quint32>{} << QList<quint32>{};
    QTest::newRow("two dashes") << "1-2-3" << false << QList<quint32>{} << QList<quint32>{};
}

void TestTrace::filter()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QList<quint32>, shown);
    QFETCH(QList<quint32>, hidden);
    QString wrong;
    const std::optional<TraceFilter> filter = TraceFilter::parse(text, wrong);
    QCOMPARE(bool(filter), valid);
    if (!filter)
        return;
    for (const quint32 id : shown)
        QVERIFY2(filter->passes(id), qPrintable(QString::number(id, 16)));
    for (const quint32 id : hidden)
        QVERIFY2(!filter->passes(id), qPrintable(QString::number(id, 16)));
}

// The ring keeps the latest frames in order, however many came; a reader gets only new ones.
void TestTrace::bufferKeepsTheLatest()
{
    TraceBuffer buffer;
    const int total = TraceBuffer::Capacity * 2 + 17;
    for (int i = 0; i < total; ++i)
        buffer.add(QCanBusFrame(quint32(i % 0x800), QByteArray(1, char(i))), QStringLiteral("can0"));
    const QVector<TraceBuffer::Entry> all = buffer.since(0);
    QCOMPARE(all.size(), TraceBuffer::Capacity);
    QCOMPARE(all.first().sequence, qint64(total - TraceBuffer::Capacity + 1));
    QCOMPARE(all.last().sequence, qint64(total));
    for (int i = 1; i < all.size(); ++i)
        QCOMPARE(all.at(i).sequence, all.at(i - 1).sequence + 1);
    QCOMPARE(all.last().frame.frameId(), quint32((total - 1) % 0x800));
    const QVector<TraceBuffer::Entry> latest = buffer.since(total - 3);
    QCOMPARE(latest.size(), 3);
    QCOMPARE(latest.first().sequence, qint64(total - 2));
    QCOMPARE(buffer.since(total).size(), 0);
}

void TestTrace::lineNamesTheRow()
{
    QCanBusFrame frame(0x181, QByteArray::fromHex("0102"));
    frame.setLocalEcho(true);
    frame.setTimeStamp(QCanBusFrame::TimeStamp(1700000000, 123456));
    const QString line = TracePane::lineText(frame, QStringLiteral("can0"), QStringLiteral("Tank\nlevel"));
    QVERIFY2(line.contains(QStringLiteral(".123456  can0  0x181")), qPrintable(line));
    QVERIFY2(line.contains(QStringLiteral("T     [2]  01 02  Tank\\nlevel")), qPrintable(line));
}

#include "TestEntry.h"
QTEST_MAIN(TestTrace)
#include "tst_trace.moc"
