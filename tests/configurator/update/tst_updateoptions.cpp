/*
 * Checks the two plain functions behind the update dialog's choice. One turns the list index and
 * the read-back flag into words appended to a command line, the other turns a stored number into
 * an index the list can show. Both are run from tables that include values outside the three
 * entries.
 */
#include "UpdateOptions.h"

#include <QtTest>

class TestUpdateOptions : public QObject {
    Q_OBJECT
private slots:
    void words_data();
    void words();
    void shownOption_data();
    void shownOption();
};

void TestUpdateOptions::words_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("readBack");
    QTest::addColumn<QString>("expected");
    // There are four words whatever the choice, with NO holding the place of a skipped step, and a
    // closing blank so that the next argument can follow directly.
    QTest::newRow("both, read back") << 0 << true << "FW FR PW PR ";
    QTest::newRow("both, no read back") << 0 << false << "FW NO PW NO ";
    QTest::newRow("firmware, read back") << 1 << true << "FW FR NO NO ";
    QTest::newRow("firmware, no read back") << 1 << false << "FW NO NO NO ";
    QTest::newRow("configuration, read back") << 2 << true << "NO NO PW PR ";
    QTest::newRow("configuration, no read back") << 2 << false << "NO NO PW NO ";
    // An index outside 0 to 2 adds nothing, so the caller's text comes back as it was.
    QTest::newRow("no entry selected") << -1 << true << "";
    QTest::newRow("beyond the list") << 3 << false << "";
}

void TestUpdateOptions::words()
{
    QFETCH(int, option);
    QFETCH(bool, readBack);
    QFETCH(QString, expected);
    // The words are appended to what the caller already has, unchanged.
    const QString start = QStringLiteral("\\\\.\\COM3 ");
    QCOMPARE(UpdateOptions::Update_Options(start, option, readBack), start + expected);
}

void TestUpdateOptions::shownOption_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("2") << 2 << 2;
    // Whatever is not 0, 1 or 2 is shown as entry 0, down to the limits of the integer range.
    QTest::newRow("3") << 3 << 0;
    QTest::newRow("-1") << -1 << 0;
    QTest::newRow("largest") << int(std::numeric_limits<qint32>::max()) << 0;
    QTest::newRow("smallest") << int(std::numeric_limits<qint32>::min()) << 0;
}

void TestUpdateOptions::shownOption()
{
    QFETCH(int, stored);
    QFETCH(int, shown);
    QCOMPARE(UpdateOptions::shownOption(stored), shown);
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestUpdateOptions)
#include "tst_updateoptions.moc"
