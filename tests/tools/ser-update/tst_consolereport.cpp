/*
 * Checks that ConsoleReport::progressLine stays shorter than the terminal width it is given, keeps
 * the percentage at each tested width and drops the byte counts at the narrow ones.
 */
#include "ConsoleReport.h"

#include <QtTest>

class TestConsoleReport : public QObject {
    Q_OBJECT
private slots:
    void progressLineFitsTheTerminal_data();
    void progressLineFitsTheTerminal();
};

void TestConsoleReport::progressLineFitsTheTerminal_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("withCounts");
    QTest::newRow("80 columns") << 80 << true;
    QTest::newRow("45 columns") << 45 << true;
    QTest::newRow("30 columns") << 30 << false;
    QTest::newRow("12 columns") << 12 << false;
    // "100%" has four characters, so it just fits with the last column left free.
    QTest::newRow("5 columns") << 5 << false;
}

void TestConsoleReport::progressLineFitsTheTerminal()
{
    QFETCH(int, columns);
    QFETCH(bool, withCounts);
    // The widest counts a firmware of program area 0 gives.
    for (const qint64 done : {qint64(0), qint64(57344), qint64(114688)}) {
        const QString line = ConsoleReport::progressLine(done, 114688, columns);
        QVERIFY2(line.size() < columns,
                 qPrintable(QStringLiteral("%1 (%2 characters)").arg(line).arg(line.size())));
        // Whole-number division: 57344 of 114688 gives 50.
        QVERIFY2(line.contains(QStringLiteral("%1%").arg(done * 100 / 114688)), qPrintable(line));
        QCOMPARE(line.contains(QStringLiteral("/114688 bytes")), withCounts);
    }
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestConsoleReport)
#include "tst_consolereport.moc"
