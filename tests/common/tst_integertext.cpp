/*
 * Runs IntegerText::parse and valueOrMinusOne over one table of texts. The accepted form is
 * optional leading spaces, at most one sign, then decimal digits or hex digits after $, x or 0x,
 * with a result that fits a signed 32-bit int. Each row goes through both functions, which must
 * agree on what is valid.
 */
#include "IntegerText.h"

#include <QtTest>

class TestIntegerText : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
};

void TestIntegerText::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    QTest::newRow("decimal") << "123" << true << 123;
    QTest::newRow("leading blanks") << "   42" << true << 42;
    QTest::newRow("plus sign") << "+7" << true << 7;
    QTest::newRow("minus sign") << "-7" << true << -7;
    QTest::newRow("dollar hex") << "$1F" << true << 31;
    QTest::newRow("x hex") << "x1f" << true << 31;
    QTest::newRow("X hex") << "X10" << true << 16;
    QTest::newRow("0x hex") << "0x101" << true << 257;
    QTest::newRow("0X hex mixed case") << "0XaBc" << true << 0xABC;
    // The sign stands before the hex prefix: $10 is 16, so the result is -16.
    QTest::newRow("signed hex") << "-$10" << true << -16;
    QTest::newRow("max") << "2147483647" << true << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not be an int expression.
    QTest::newRow("min") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("hex max") << "0x7FFFFFFF" << true << 0x7FFFFFFF;
    QTest::newRow("leading zeros") << "007" << true << 7;

    // The rejected rows expect -1, the fallback of valueOrMinusOne.
    QTest::newRow("empty") << "" << false << -1;
    QTest::newRow("blanks only") << "   " << false << -1;
    QTest::newRow("trailing blank") << "12 " << false << -1;
    QTest::newRow("sign only") << "-" << false << -1;
    QTest::newRow("prefix only") << "0x" << false << -1;
    QTest::newRow("dollar only") << "$" << false << -1;
    QTest::newRow("hex digit in decimal") << "12A" << false << -1;
    QTest::newRow("g in hex") << "0x1G" << false << -1;
    QTest::newRow("overflow") << "2147483648" << false << -1;
    QTest::newRow("underflow") << "-2147483649" << false << -1;
    // This is 2147483648, one above the maximum; it must be refused, not wrapped round to a
    // negative number.
    QTest::newRow("hex above range") << "0x80000000" << false << -1;
    QTest::newRow("hex far above range") << "$FFFFFFFFFF" << false << -1;
    QTest::newRow("blank after sign") << "- 5" << false << -1;
    QTest::newRow("double sign") << "--5" << false << -1;
    // Only spaces count as leading blanks; a tab makes the text invalid.
    QTest::newRow("tab before") << "\t5" << false << -1;
    QTest::newRow("decimal point") << "1.0" << false << -1;
}

void TestIntegerText::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const auto parsed = IntegerText::parse(text);
    // Validity is compared separately because a value of -1 alone could not tell a rejected text
    // from a parsed "-1".
    QCOMPARE(parsed.has_value(), valid);
    QCOMPARE(IntegerText::valueOrMinusOne(text), value);
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestIntegerText)
#include "tst_integertext.moc"
