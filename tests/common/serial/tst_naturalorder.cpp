/*
 * Checks a comparison that orders port names as a reader would, with runs of digits taken by value
 * and the rest as text. A table of pairs, the earlier name first, feeds one test that tries each
 * pair both ways round and a name against itself. A second test hands the matching less-than
 * function to std::sort and compares the whole sorted list.
 */
#include "NaturalOrder.h"

#include <QtTest>
#include <algorithm>

class TestNaturalOrder : public QObject {
    Q_OBJECT
private slots:
    void pairs_data();
    void pairs();
    void sortsAList();
};

void TestNaturalOrder::pairs_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("one digit before two") << "COM2"
                                          << "COM10";
    // As text, '9' sorts after '1' and COM9 would follow COM10; by value 9 < 10 puts it first.
    QTest::newRow("by value, not by text") << "COM9"
                                           << "COM10";
    QTest::newRow("same length") << "COM3"
                                 << "COM4";
    QTest::newRow("letters before the number decide") << "ttyS2"
                                                      << "ttyUSB0";
    QTest::newRow("letters decide whatever the number") << "ttyACM10"
                                                        << "ttyS0";
    QTest::newRow("number then more text") << "ttyUSB1"
                                           << "ttyUSB10";
    QTest::newRow("prefix first") << "COM"
                                  << "COM1";
    QTest::newRow("without regard to case") << "com2"
                                            << "COM10";
    QTest::newRow("digits before letters") << "tty0"
                                           << "ttyA";
    // These numbers are too large for a signed 64-bit integer, so the order must not depend on
    // converting them to one.
    QTest::newRow("long numbers") << "COM99999999999999999998"
                                  << "COM99999999999999999999";
    // 02 and 2 are equal by value, so the text breaks the tie: '0' comes before '2'.
    QTest::newRow("leading zeros: same value, text decides") << "COM02"
                                                             << "COM2";
    QTest::newRow("same reading, case decides") << "COM1"
                                                << "com1";
    QTest::newRow("second number run") << "usb1-port2"
                                       << "usb1-port10";
}

void TestNaturalOrder::pairs()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    // Both directions are checked because std::sort needs an order that never puts two names
    // before each other.
    QVERIFY(NaturalOrder::compare(first, second) < 0);
    QVERIFY(NaturalOrder::compare(second, first) > 0);
    QCOMPARE(NaturalOrder::compare(first, first), 0);
}

void TestNaturalOrder::sortsAList()
{
    QStringList names{"ttyUSB10", "COM10", "ttyS10",  "COM1",   "ttyUSB2",
                      "ttyS2",    "COM2",  "ttyACM0", "ttyUSB0"};
    std::sort(names.begin(), names.end(), &NaturalOrder::less);
    QCOMPARE(names, (QStringList{"COM1", "COM2", "COM10", "ttyACM0", "ttyS2", "ttyS10", "ttyUSB0", "ttyUSB2",
                                 "ttyUSB10"}));
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestNaturalOrder)
#include "tst_naturalorder.moc"
