/*
 * Round-trips both bank layouts through build and decode, checks which problems an inspection
 * reports for damaged images, and compares the texts given for raw codes. Two helpers supply the
 * input: distinctParameters() for bank1, distinctRecords() for bank2. QtTest calls a slot ending
 * in _data first to fill a table, then runs the slot of the same name once for each row. The
 * problem table starts from a matching pair of banks and spoils a copy for most of its rows.
 */
#include "Bank1Layout.h"
#include "Bank2Layout.h"
#include "ImageInspection.h"
#include "ImageNames.h"

#include <QtTest>

namespace {

// Every field different from its neighbours and from the reset values, with high bytes set.
GeneralParameters distinctParameters()
{
    GeneralParameters p;
    p.CAN_Bit_Rate = 0x11223344;
    p.CAN_Bit_Rate_2 = 0x55667788;
    p.ModbusM_Bit_Rate = 115200;
    p.ModbusM_Parity = 2;
    p.ModbusM_Time_Out = 0xFFFFFFFF;
    p.ModbusM_Delay_Cyclic = 7;
    p.CAN_COB_HB = 0x80000101;
    p.CAN_Data_HB = {1, 2, 3, 4, 5, 6, 7, 0xFF};
    p.CAN_NB_HB = 8;
    p.CAN_COB_Time = 36000000;
    p.ModbusM_Serial = 1;
    return p;
}

// The first record sets each field that a 32-byte record stores, the second only three. A value
// carried over from one record into the next would therefore show in the comparison.
std::vector<COB_Record> distinctRecords()
{
    COB_Record a;
    // Bit 31 together with the largest 29-bit identifier, 0x1FFFFFFF.
    a.COB = 0x9FFFFFFF;
    a.CycTime = 0x01020304;
    a.ID_Modbus = 247;
    a.Function_Code = 4;
    a.Address_Word = 0xABCD;
    a.Quantity = 0x0102;
    a.Max_Error = 0xF0E0D0C0;
    a.Float_Code = 0x85;
    COB_Record b;
    b.COB = 0x7FF;
    b.Function_Code = 16;
    b.Quantity = 4;
    return {a, b};
}

} // namespace

class TestImageInspection : public QObject {
    Q_OBJECT
private slots:
    void bank1RoundTrip();
    void bank2RoundTrip();
    void problems_data();
    void problems();
    void names_data();
    void names();
};

void TestImageInspection::bank1RoundTrip()
{
    // The record count is passed in by itself, so this bank1 can state 1000 records without a
    // bank2 to go with it.
    const QByteArray bank1 = Bank1Layout::build(distinctParameters(), 1000);
    const std::optional<Bank1Contents> decoded = Bank1Layout::decode(bank1);
    // QVERIFY leaves the function when it fails, so the optional is dereferenced below only if it
    // holds a value.
    QVERIFY(decoded);
    QVERIFY(decoded->parameters == distinctParameters());
    QCOMPARE(decoded->COB_Count, 1000u);
    QVERIFY(decoded->checksumMatches());
}

void TestImageInspection::bank2RoundTrip()
{
    const std::vector<COB_Record> records = distinctRecords();
    const QByteArray bank2 = Bank2Layout::build(records, int(records.size()));
    QCOMPARE(bank2.size(), 64);
    QVERIFY(Bank2Layout::decode(bank2) == records);
}

void TestImageInspection::problems_data()
{
    QTest::addColumn<QByteArray>("bank1");
    QTest::addColumn<bool>("withBank2");
    QTest::addColumn<QByteArray>("bank2");
    QTest::addColumn<QStringList>("expected"); // a fragment of each problem, in order

    const std::vector<COB_Record> records = distinctRecords();
    // The count of 2 must agree with the two records in good2, or the "consistent" row would
    // report a problem.
    const QByteArray good1 = Bank1Layout::build(distinctParameters(), 2);
    const QByteArray good2 = Bank2Layout::build(records, 2);
    QByteArray reservedByteSet = good1;
    reservedByteSet[0x100] = 1;
    QByteArray checksumChanged = good1;
    // This is the top byte of the little-endian checksum at 0x7FC. The 2044 bytes before it add up
    // to at most 2044 * 255 = 0x7F404, so a right checksum has 0 here.
    checksumChanged[0x7FF] = char(0x80);

    QTest::newRow("consistent") << good1 << true << good2 << QStringList();
    QTest::newRow("bank1 alone") << good1 << false << QByteArray() << QStringList();
    // Only the length is reported although a bank2 is given: an undecoded bank1 offers no record
    // count to compare with.
    QTest::newRow("bank1 short") << good1.left(2047) << true << good2
                                 << QStringList{"2047 bytes long instead of 2048"};
    QTest::newRow("bank1 long") << good1 + '\0' << false << QByteArray() << QStringList{"2049 bytes"};
    QTest::newRow("bank1 empty") << QByteArray() << false << QByteArray() << QStringList{"0 bytes"};
    QTest::newRow("reserved byte changed")
        << reservedByteSet << true << good2 << QStringList{"checksum mismatch"};
    QTest::newRow("stored checksum changed")
        << checksumChanged << true << good2 << QStringList{"checksum mismatch"};
    // 65 bytes still hold two whole records, which agrees with the count, so no second problem is
    // expected.
    QTest::newRow("bank2 not whole records")
        << good1 << true << good2 + "x" << QStringList{"65 bytes long, not a multiple of 32"};
    QTest::newRow("bank2 with a record less")
        << good1 << true << good2.left(32) << QStringList{"counts 2 records but bank2 holds 1"};
    // An empty bank2 differs from none at all: here it is passed on and counted as 0 records,
    // while "bank1 alone" skips the comparison.
    QTest::newRow("empty bank2, records counted")
        << good1 << true << QByteArray() << QStringList{"counts 2 records but bank2 holds 0"};
    // 40 bytes are one whole record and 8 bytes over, so both the length and the count are
    // reported after the checksum.
    QTest::newRow("two problems") << checksumChanged << true << good2.left(40)
                                  << QStringList{"checksum", "not a multiple", "holds 1"};
}

void TestImageInspection::problems()
{
    QFETCH(QByteArray, bank1);
    QFETCH(bool, withBank2);
    QFETCH(QByteArray, bank2);
    QFETCH(QStringList, expected);
    const ImageInspection image =
        ImageInspection::inspect(bank1, withBank2 ? std::optional<QByteArray>(bank2) : std::nullopt);
    // Comparing the sizes first catches surplus problems and keeps at(i) in the loop within range.
    QCOMPARE(image.problems.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(image.problems.at(i).contains(expected.at(i)), qPrintable(image.problems.at(i)));
    QCOMPARE(image.ok(), expected.isEmpty());
    // The length alone decides whether bank1 is decoded; a wrong checksum still leaves its
    // contents available.
    QCOMPARE(image.bank1.has_value(), bank1.size() == 2048);
}

// The texts are produced while the table is filled, so names() has only the comparison left.
void TestImageInspection::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("read coils") << ImageNames::modbusFunction(1) << "Read Coils";
    QTest::newRow("read discrete inputs") << ImageNames::modbusFunction(2) << "Read Discrete Inputs";
    QTest::newRow("read holding registers") << ImageNames::modbusFunction(3) << "Read Holding Registers";
    QTest::newRow("read input registers") << ImageNames::modbusFunction(4) << "Read Input Registers";
    QTest::newRow("write single coil") << ImageNames::modbusFunction(5) << "Write Single Coil";
    QTest::newRow("write single register") << ImageNames::modbusFunction(6) << "Write Single Register";
    QTest::newRow("write multiple coils") << ImageNames::modbusFunction(15) << "Write Multiple Coils";
    QTest::newRow("write multiple registers") << ImageNames::modbusFunction(16) << "Write Multiple Registers";
    QTest::newRow("no function") << ImageNames::modbusFunction(0) << "none";
    QTest::newRow("unknown function") << ImageNames::modbusFunction(7) << "unknown (7)";
    QTest::newRow("float off") << ImageNames::floatConversion(0) << "off";
    // Bit 7 switches the conversion on and the low bits hold the power of ten: 0x85 gives 10^5.
    // 0x86 is past the last known factor, and 0x01 lacks bit 7.
    QTest::newRow("float x1") << ImageNames::floatConversion(0x80) << "x1";
    QTest::newRow("float x100000") << ImageNames::floatConversion(0x85) << "x100000";
    QTest::newRow("float bad code") << ImageNames::floatConversion(0x86) << "unknown (134)";
    QTest::newRow("float without on bit") << ImageNames::floatConversion(0x01) << "unknown (1)";
    QTest::newRow("11-bit") << ImageNames::frameFormat(0x7FF) << "11-bit";
    QTest::newRow("29-bit") << ImageNames::frameFormat(0x80000181) << "29-bit";
    // Bit 31 marks the 29-bit format and is not part of the identifier, so 0x80000181 becomes
    // 0x181.
    QTest::newRow("identifier without bit 31")
        << ImageNames::hex(ImageNames::canIdentifier(0x80000181)) << "0x181";
    QTest::newRow("parity") << ImageNames::parity(1) << "ODD";
    QTest::newRow("parity unknown") << ImageNames::parity(0xFFFFFFFF) << "unknown (4294967295)";
    QTest::newRow("interface") << ImageNames::serialInterface(1) << "RS485";
}

void TestImageInspection::names()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(name, expected);
}

#include "TestEntry.h"
// The class is declared in a .cpp file, so the moc output has to be included below for its
// meta-object to be linked.
QTEST_APPLESS_MAIN(TestImageInspection)
#include "tst_imageinspection.moc"
