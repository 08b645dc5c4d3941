/*
 * Pins the text, the colour and the failure flag that belong to each status line and code. A code
 * has meaning only together with its row: 1 is "OK" for Init but "Waiting..." for Firmware. The
 * three lookups are checked separately for every row and code listed.
 */
#include "StatusText.h"

#include <QtTest>

class TestStatusText : public QObject {
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
};

void TestStatusText::lines_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // The colour literals in the rows carry a u suffix because QtTest requires the streamed type
    // to match the column's type.
    QTest::addColumn<uint>("rgb");
    QTest::addColumn<bool>("failure");

    const int init = StatusText::Init;
    const int firmware = StatusText::Firmware;
    const int project = StatusText::Project;
    QTest::newRow("init 0") << init << 0 << "Waiting..." << 0x000000u << false;
    QTest::newRow("init 1") << init << 1 << "OK" << 0x00FF00u << false;
    QTest::newRow("init 2") << init << 2 << "Device Not Found" << 0xFF0000u << true;
    // Init knows codes 0 to 2 only. Anything outside a row's range reads as a grey "Error" and
    // counts as a failure.
    QTest::newRow("init 3 is unknown") << init << 3 << "Error" << 0x808080u << true;
    // The same grey as an unknown code, yet no failure: the colour alone does not tell the two
    // apart.
    QTest::newRow("firmware 0") << firmware << 0 << "Not Used" << 0x808080u << false;
    QTest::newRow("firmware 1") << firmware << 1 << "Waiting..." << 0x000000u << false;
    QTest::newRow("firmware 2") << firmware << 2 << "OK" << 0x00FF00u << false;
    QTest::newRow("firmware 3") << firmware << 3 << "Write in Progress..." << 0x008000u << false;
    QTest::newRow("firmware 4") << firmware << 4 << "Read in Progress..." << 0x0000FFu << false;
    QTest::newRow("firmware 5") << firmware << 5 << "Error" << 0xFF0000u << true;
    QTest::newRow("firmware 6") << firmware << 6 << "Error After Read" << 0xFF0000u << true;
    QTest::newRow("firmware 7") << firmware << 7 << "File Firmware not found" << 0xFF0000u << true;
    QTest::newRow("project 7") << project << 7 << "File Project not found" << 0xFF0000u << true;
    QTest::newRow("project 8 is unknown") << project << 8 << "Error" << 0x808080u << true;
    // A negative code must be caught as well as one beyond the end.
    QTest::newRow("project -1 is unknown") << project << -1 << "Error" << 0x808080u << true;
}

void TestStatusText::lines()
{
    QFETCH(int, row);
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(uint, rgb);
    QFETCH(bool, failure);
    QCOMPARE(StatusText::text(row, code), text);
    QCOMPARE(StatusText::rgb(row, code), quint32(rgb));
    QCOMPARE(StatusText::isFailure(row, code), failure);
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestStatusText)
#include "tst_statustext.moc"
