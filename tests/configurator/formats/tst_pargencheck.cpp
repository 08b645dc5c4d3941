/*
 * Checks the validation of the general parameters at two levels: Controllo_Dati for a whole
 * ParGenData, and Check_Dati_HB for the heartbeat bytes typed as text. The data slots build their
 * cases by changing a copy of a valid set, and the matching test slots compare the outcome.
 * Failures are identified by the number of their text, with 0 standing for a pass. A separate test
 * ties one such failure to its wording and field, using the language table that initTestCase
 * fills.
 */
#include "LanguageTable.h"
#include "ParGenCheck.h"

#include <QtTest>

// Lets ParGenData be stored in a QVariant, which is how addColumn and QFETCH carry a test value.
Q_DECLARE_METATYPE(ParGenData)

class TestParGenCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void Controllo_Dati_data();
    void Controllo_Dati();
    void messageComesFromLanguageTable();
    void Check_Dati_HB_data();
    void Check_Dati_HB();

private:
    LanguageTable language;
};

namespace {

// Valid parameters with the heartbeat on, as a base for the cases below.
ParGenData heartBeatOn()
{
    ParGenData d;
    d.CAN_EN_HB = true;
    d.CAN_COB_Time = "1000";
    d.CAN_COB_HB = "0x101";
    // Must equal the number of bytes in CAN_Data_HB, here three. A case that changes one of the
    // two usually has to change the other as well, or it fails with 428.
    d.CAN_NB_HB = "3";
    d.CAN_Data_HB = "01 02 03";
    return d;
}

// Takes the parameters by value, so the change touches a copy and the same base can serve the next
// row unchanged.
template <typename Change> ParGenData with(ParGenData d, Change change)
{
    change(d);
    return d;
}

} // namespace

void TestParGenCheck::initTestCase()
{
    language.Fill_Default_Language();
}

void TestParGenCheck::Controllo_Dati_data()
{
    QTest::addColumn<ParGenData>("data");
    QTest::addColumn<int>("text"); // 0: passes

    const ParGenData on = heartBeatOn();
    QTest::newRow("defaults") << ParGenData() << 0;
    QTest::newRow("heartbeat on, valid") << on << 0;

    QTest::newRow("time 36000000") << with(on, [](auto &d) { d.CAN_COB_Time = "36000000"; }) << 0;
    // Zero is inside the range: the accepted times run from 0 to 36000000, both ends included.
    QTest::newRow("time 0") << with(on, [](auto &d) { d.CAN_COB_Time = "0"; }) << 0;
    QTest::newRow("time 36000001") << with(on, [](auto &d) { d.CAN_COB_Time = "36000001"; }) << 424;
    QTest::newRow("time -1") << with(on, [](auto &d) { d.CAN_COB_Time = "-1"; }) << 424;
    QTest::newRow("time empty") << with(on, [](auto &d) { d.CAN_COB_Time = ""; }) << 424;

    QTest::newRow("2.0A cob 0x7FF") << with(on, [](auto &d) { d.CAN_COB_HB = "0x7FF"; }) << 0;
    // Decimal and hexadecimal spellings are both read: 2047 equals 0x7FF, the largest 11-bit
    // identifier.
    QTest::newRow("2.0A cob 2047") << with(on, [](auto &d) { d.CAN_COB_HB = "2047"; }) << 0;
    QTest::newRow("2.0A cob 0x800") << with(on, [](auto &d) { d.CAN_COB_HB = "0x800"; }) << 425;
    QTest::newRow("2.0A cob not a number") << with(on, [](auto &d) { d.CAN_COB_HB = "abc"; }) << 425;
    // Type 1 selects the 29-bit range and with it another text: too large a number gives 426 here,
    // but 425 with the default type.
    QTest::newRow("2.0B cob 0x1FFFFFFF") << with(on, [](auto &d) {
        d.CAN_COB_Type_HB = 1;
        d.CAN_COB_HB = "0x1FFFFFFF";
    }) << 0;
    QTest::newRow("2.0B cob 0x20000000") << with(on, [](auto &d) {
        d.CAN_COB_Type_HB = 1;
        d.CAN_COB_HB = "0x20000000";
    }) << 426;
    // The same 0x800 is refused above with 425, so the type decides and not the number alone.
    QTest::newRow("2.0B cob 0x800 passes") << with(on, [](auto &d) {
        d.CAN_COB_Type_HB = 1;
        d.CAN_COB_HB = "0x800";
    }) << 0;

    // The three data bytes do not match a count of 0 either, but 427 is expected and not 428: the
    // range of the count is judged before the comparison with the data.
    QTest::newRow("bytes 0") << with(on, [](auto &d) { d.CAN_NB_HB = "0"; }) << 427;
    QTest::newRow("bytes 9") << with(on, [](auto &d) { d.CAN_NB_HB = "9"; }) << 427;
    QTest::newRow("bytes 8 with 8 data bytes") << with(on, [](auto &d) {
        d.CAN_NB_HB = "8";
        d.CAN_Data_HB = "AA AA AA AA AA AA AA AA";
    }) << 0;
    QTest::newRow("data count differs") << with(on, [](auto &d) { d.CAN_Data_HB = "01 02"; }) << 428;

    // With the heartbeat off nothing of it is checked.
    QTest::newRow("heartbeat off, all heartbeat fields bad") << with(ParGenData(), [](auto &d) {
        d.CAN_COB_Time = "x";
        d.CAN_COB_HB = "0x20000000";
        d.CAN_NB_HB = "";
        d.CAN_Data_HB = "zz";
    }) << 0;

    QTest::newRow("timeout 65535") << with(on, [](auto &d) { d.ModbusM_Time_Out = "65535"; }) << 0;
    // Blanks are treated unevenly: one in front of the number is accepted, one behind it makes the
    // text invalid, as the trailing blank row below shows.
    QTest::newRow("timeout leading blank") << with(on, [](auto &d) { d.ModbusM_Time_Out = " 65535"; }) << 0;
    // A dollar sign introduces a hexadecimal number just as 0x does; $FFFF is 65535, the upper
    // limit.
    QTest::newRow("timeout $FFFF") << with(on, [](auto &d) { d.ModbusM_Time_Out = "$FFFF"; }) << 0;
    QTest::newRow("timeout 0xffff") << with(on, [](auto &d) { d.ModbusM_Time_Out = "0xffff"; }) << 0;
    QTest::newRow("timeout 65536") << with(on, [](auto &d) { d.ModbusM_Time_Out = "65536"; }) << 422;
    QTest::newRow("timeout trailing blank")
        << with(on, [](auto &d) { d.ModbusM_Time_Out = "65535 "; }) << 422;
    QTest::newRow("timeout empty") << with(on, [](auto &d) { d.ModbusM_Time_Out = ""; }) << 422;
    QTest::newRow("delay 65535") << with(on, [](auto &d) { d.ModbusM_Delay_Cyclic = "65535"; }) << 0;
    QTest::newRow("delay 65536") << with(on, [](auto &d) { d.ModbusM_Delay_Cyclic = "65536"; }) << 423;
    QTest::newRow("delay trailing blank") << with(on, [](auto &d) { d.ModbusM_Delay_Cyclic = "1 "; }) << 423;
    QTest::newRow("delay -1") << with(on, [](auto &d) { d.ModbusM_Delay_Cyclic = "-1"; }) << 423;

    // Only the first failing check is reported.
    QTest::newRow("time and timeout wrong: time first") << with(on, [](auto &d) {
        d.CAN_COB_Time = "36000001";
        d.ModbusM_Time_Out = "65536";
    }) << 424;
    QTest::newRow("cob and count wrong: cob first") << with(on, [](auto &d) {
        d.CAN_COB_HB = "0x800";
        d.CAN_NB_HB = "0";
    }) << 425;
    // Starts from the defaults and not from heartBeatOn, which shows that the Modbus fields are
    // checked with the heartbeat off as well.
    QTest::newRow("timeout and delay wrong: timeout first") << with(ParGenData(), [](auto &d) {
        d.ModbusM_Time_Out = "";
        d.ModbusM_Delay_Cyclic = "";
    }) << 422;
}

void TestParGenCheck::Controllo_Dati()
{
    QFETCH(ParGenData, data);
    QFETCH(int, text);
    const auto failure = ParGenCheck::Controllo_Dati(data, language);
    // The text number is read only when there is a failure; a pass is mapped to the 0 used in the
    // table.
    QCOMPARE(failure ? failure->text : 0, text);
}

void TestParGenCheck::messageComesFromLanguageTable()
{
    const auto failure =
        ParGenCheck::Controllo_Dati(with(heartBeatOn(), [](auto &d) { d.CAN_NB_HB = "9"; }), language);
    QVERIFY(failure);
    // Compared letter by letter, so a change to the default wording has to be repeated here.
    QCOMPARE(failure->message, QString("Error! HeartBeat Number Byte must to be between 1 and 8"));
    QCOMPARE(failure->field, ParGenCheck::Field::HeartBeatBytes);
}

void TestParGenCheck::Check_Dati_HB_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("valid");

    QTest::newRow("two digits") << "01 02 03" << 3 << true;
    QTest::newRow("one digit") << "1 2 3" << 3 << true;
    QTest::newRow("several blanks, mixed case") << "AA  bb   Cc" << 3 << true;
    // The value counts and not the number of digits: 001 is 1 and passes, while 100 further down
    // is 256 and does not fit a byte.
    QTest::newRow("leading zeros") << "001 002 003" << 3 << true;
    QTest::newRow("blanks at both ends") << "  01 02 03\t" << 3 << true;
    QTest::newRow("single byte FF") << "FF" << 1 << true;
    // Tokens are separated by spaces. Here they are "01" with a tab behind it and "02"; the tab is
    // trimmed, which leaves two valid bytes.
    QTest::newRow("tab next to a space is trimmed away") << "01\t 02" << 2 << true;

    QTest::newRow("too few") << "01 02" << 3 << false;
    QTest::newRow("too many") << "01 02 03 04" << 3 << false;
    QTest::newRow("empty") << "" << 1 << false;
    // Blanks alone yield no byte, so the count of 1 is not met.
    QTest::newRow("blanks only") << "   " << 1 << false;
    // The bytes are hexadecimal without any prefix, so 0x and $ are refused here although the
    // number fields accept them.
    QTest::newRow("own 0x prefix") << "0x01 02 03" << 3 << false;
    QTest::newRow("dollar prefix") << "$01 02 03" << 3 << false;
    QTest::newRow("above 255") << "100 02 03" << 3 << false;
    QTest::newRow("comma joins tokens") << "01,02 03" << 3 << false;
    // With no space beside it the tab stays inside a token: "01\t02" is not a hexadecimal number,
    // and two tokens are left where three are wanted.
    QTest::newRow("tab joins tokens") << "01\t02 03" << 3 << false;
    QTest::newRow("sign") << "-1 02 03" << 3 << false;
    QTest::newRow("not hex") << "0G 02 03" << 3 << false;
}

void TestParGenCheck::Check_Dati_HB()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QFETCH(bool, valid);
    QCOMPARE(ParGenCheck::Check_Dati_HB(text, bytes), valid);
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestParGenCheck)
#include "tst_pargencheck.moc"
