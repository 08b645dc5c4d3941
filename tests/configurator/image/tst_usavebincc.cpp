/*
 * Writes small XML files into a temporary directory, lets USavebincc compose bank1 and bank2 from
 * them, and compares the resulting bytes with hand-written hex. The parameter file feeds the
 * fields of bank1; the request and setting lists become 32-byte records in bank2, requests first,
 * and their number goes into bank1. init() prepares a fresh directory before each test and each
 * data row, then the test writes its files and composes. Successful runs go through compose(),
 * which also checks the frame of bank1, while tests that expect a failure call Create_Bin()
 * directly and look at the error text.
 */
#include "ConfigurationFixture.h"
#include "USavebincc.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <memory>

namespace {

// Reads little-endian whatever the byte order of the host. The offset is not checked: the caller
// must make sure that four bytes follow it, so 0x7FC is the last one usable in a 2048-byte bank1.
quint32 u32At(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// fromHex() skips characters that are not hex digits, so the blanks in the literals merely group
// the bytes into fields.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// A 32-byte record: the first 14 bytes, the reserved 10, Max_Error, 3 reserved, Float_Code.
QByteArray record(const char *first14, const char *maxError = "00000000", const char *floatCode = "00")
{
    // 14 + 10 + 4 + 3 + 1 = 32 bytes. The first 14 are COB (4), CycTime (4), slave (1), function
    // code (1), address (2) and quantity (2), with the lowest byte first in each. Max_Error thus
    // starts at byte 24 and Float_Code is byte 31.
    return hex(first14) + QByteArray(10, '\0') + hex(maxError) + QByteArray(3, '\0') + hex(floatCode);
}

// Checks from up to but not including to. The range must lie inside the array, which is why
// verifyBank1Frame() compares the size first.
bool allZero(const QByteArray &bytes, int from, int to)
{
    for (int i = from; i < to; ++i) {
        if (bytes.at(i) != 0)
            return false;
    }
    return true;
}

// Size, reserved areas and checksum of a bank1, checked without the composer's own code.
void verifyBank1Frame(const QByteArray &bank1)
{
    // A failing check leaves only this function, not the test that called it. QtTest still records
    // the failure, so the test is reported as failed even though compose() goes on to return true.
    QCOMPARE(bank1.size(), 2048);
    QVERIFY2(allZero(bank1, 0x010, 0x01C), "reserved bytes at 0x010");
    QVERIFY2(allZero(bank1, 0x028, 0x034), "reserved bytes at 0x028");
    QVERIFY2(allZero(bank1, 0x04C, 0x7FC), "reserved bytes at 0x04C");
    quint32 sum = 0;
    // The sum covers the 2044 bytes in front of the checksum. Without the cast a byte such as 0x90
    // would be added as -112 where char is signed.
    for (int i = 0; i < 0x7FC; ++i)
        sum += quint8(bank1.at(i));
    QCOMPARE(u32At(bank1, 0x7FC), sum);
}

// Stands in a text column for "do not write the element", because an empty string already means an
// element with empty text.
const char *const Missing = "<missing>";

} // namespace

// The composer lives through the whole run while the directory and fixture are replaced for each
// row, so values left over from an earlier composition would disturb later tests.
// composingAgainStartsAfresh() checks for that on purpose.
class TestUSavebincc : public QObject {
    Q_OBJECT
private slots:
    void init();

    void resetValuesWithoutFiles();
    void parGenWithoutElementsUsesFileDefaults();
    void canBitRate_data();
    void canBitRate();
    void modbusBitRate_data();
    void modbusBitRate();
    void parGenField_data();
    void parGenField();
    void heartbeat_data();
    void heartbeat();
    void parGenRootIsTheFirstElement_data();
    void parGenRootIsTheFirstElement();

    void readDataHB_data();
    void readDataHB();

    void mixedRequestAndSettingRows();
    void requestRecord_data();
    void requestRecord();
    void settingRecord_data();
    void settingRecord();
    void rowsWhateverTheirElementName();
    void emptyListsGiveNoRecords();
    void rowError_data();
    void rowError();
    void unreadableXml_data();
    void unreadableXml();

    void composingAgainStartsAfresh();
    void fiveHundredPlusFiveHundredRows();
    void exactlyTheMaximumOfRows();
    void tooManyRows_data();
    void tooManyRows();

private:
    bool compose();
    QByteArray onlyRequestRecord(const QString &changes);

    // Owns the directory on disk, which is deleted along with this object. The fixture is only
    // given the path, so this has to stay alive while a test uses its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ConfigurationFixture> m_config;
    USavebincc m_composer;
};

// QtTest calls this before each test function and again before each data row, so no row sees the
// files of another.
void TestUSavebincc::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_config = std::make_unique<ConfigurationFixture>(m_dir->path());
    // Only the paths are set here. A test writes just the files it needs, and an absent one is no
    // error, as resetValuesWithoutFiles() shows.
    m_composer.setFiles(m_config->filePath("ParGen.xml"), m_config->filePath("COB_Request.xml"),
                        m_config->filePath("COB_Setting.xml"));
}

// Composes and, on success, checks size, reserved areas and checksum, so each test that goes
// through here covers the frame as well as its own field.
bool TestUSavebincc::compose()
{
    const bool ok = m_composer.Create_Bin();
    if (ok)
        verifyBank1Frame(m_composer.bank1());
    return ok;
}

// Composes from a single request row and returns its record. The changes are separated by
// semicolons: "Name=value" sets an attribute, "-Name" removes it.
QByteArray TestUSavebincc::onlyRequestRecord(const QString &changes)
{
    m_config->writeRequests({ConfigurationFixture::requestRow(changes)});
    // The error text takes the place of the record. It cannot equal the expected bytes, so the
    // caller's comparison fails and shows it, in hex where the caller converts it.
    if (!compose())
        return "composition failed: " + m_composer.errorText().toUtf8();
    return m_composer.bank2();
}

void TestUSavebincc::resetValuesWithoutFiles()
{
    QVERIFY(compose());
    // Read as little-endian words: both CAN rates 0x0003D090 = 250000, Modbus rate 0x2580 = 9600,
    // time-out 0x3E8 = 1000 at 0x01C and delay 0x64 = 100 at 0x020. The other fields are 0.
    const QByteArray expectedStart = hex("90D00300 90D00300 80250000 00000000"
                                         "00000000 00000000 00000000 E8030000 64000000 00000000"
                                         "00000000 00000000 00000000 00000000"
                                         "0000000000000000 00000000 00000000 00000000");
    QCOMPARE(expectedStart.size(), 0x4C);
    QCOMPARE(m_composer.bank1().left(0x4C).toHex(' '), expectedStart.toHex(' '));
    // Byte sum: twice 0x90 + 0xD0 + 0x03 = 710, then 165 for the Modbus rate, 235 for the time-out
    // and 100 for the delay, together 1210 = 0x4BA.
    QCOMPARE(m_composer.bank1().mid(0x7FC).toHex(' '), QByteArray("ba 04 00 00"));
    QCOMPARE(m_composer.bank2().size(), 0);
    QCOMPARE(m_composer.COB_Count(), 0u);
}

// A parameter file without elements is not the same as no file: the CAN rates become 1000000
// instead of 250000 and the serial interface 1 instead of 0.
void TestUSavebincc::parGenWithoutElementsUsesFileDefaults()
{
    m_config->writeParGen({});
    QVERIFY(compose());
    // 1000000 bit/s on CAN, 9600 on Modbus, RS485, time-out 1000, delay 100, no heartbeat.
    const QByteArray expectedStart = hex("40420F00 40420F00 80250000 00000000"
                                         "00000000 00000000 00000000 E8030000 64000000 00000000"
                                         "00000000 00000000 00000000 00000000"
                                         "0000000000000000 00000000 00000000 01000000");
    QCOMPARE(m_composer.bank1().left(0x4C).toHex(' '), expectedStart.toHex(' '));
    // 2 * 145 for the CAN rates, then 165 + 235 + 100 + 1 = 791 = 0x317.
    QCOMPARE(m_composer.bank1().mid(0x7FC).toHex(' '), QByteArray("17 03 00 00"));
}

void TestUSavebincc::canBitRate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("bitRate");
    // The position in this list is the index written in the XML. Index 9 gives the same rate as
    // the fallback, so the rows below it cannot be told apart from index 9 by their result.
    const quint32 rates[] = {10000, 20000, 50000, 62500, 100000, 125000, 250000, 500000, 800000, 1000000};
    for (int index = 0; index < 10; ++index)
        QTest::addRow("index %d", index) << QString::number(index) << rates[index];
    QTest::newRow("index 10") << "10" << 1000000u;
    QTest::newRow("negative") << "-1" << 1000000u;
    QTest::newRow("hexadecimal index") << "0x7" << 500000u;
    QTest::newRow("not a number") << "fast" << 1000000u;
    QTest::newRow("empty") << "" << 1000000u;
    // A blank after the digits makes the text unreadable as a number, so the fallback applies
    // rather than index 6, which would give 250000.
    QTest::newRow("trailing blank") << "6 " << 1000000u;
    QTest::newRow("element missing") << Missing << 1000000u;
}

void TestUSavebincc::canBitRate()
{
    QFETCH(QString, text);
    QFETCH(quint32, bitRate);
    // An empty argument still writes the file, just without elements, so "element missing" tests
    // the file default and not the reset value.
    m_config->writeParGen(text == Missing ? QString() : "CAN_Baud=" + text);
    QVERIFY(compose());
    // The one element CAN_Baud sets both CAN rates, at 0x000 and at 0x004.
    QCOMPARE(u32At(m_composer.bank1(), 0x000), bitRate);
    QCOMPARE(u32At(m_composer.bank1(), 0x004), bitRate);
}

void TestUSavebincc::modbusBitRate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("bitRate");
    // Eight rates, so 7 is the last valid index. Texts that are no valid index give 9600, the same
    // rate as index 3.
    const quint32 rates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    for (int index = 0; index < 8; ++index)
        QTest::addRow("index %d", index) << QString::number(index) << rates[index];
    QTest::newRow("index 8") << "8" << 9600u;
    QTest::newRow("index 9") << "9" << 9600u;
    QTest::newRow("negative") << "-2" << 9600u;
    QTest::newRow("not a number") << "slow" << 9600u;
    QTest::newRow("element missing") << Missing << 9600u;
}

void TestUSavebincc::modbusBitRate()
{
    QFETCH(QString, text);
    QFETCH(quint32, bitRate);
    m_config->writeParGen(text == Missing ? QString() : "ModbusM_Baudrate=" + text);
    QVERIFY(compose());
    QCOMPARE(u32At(m_composer.bank1(), 0x008), bitRate);
}

// Each row names the elements to write, the offset of one 32-bit field in bank1 and the value
// expected there. Values that cannot be read fall back to the file default of that field alone and
// do not make the composition fail.
void TestUSavebincc::parGenField_data()
{
    QTest::addColumn<QString>("elements");
    QTest::addColumn<int>("offset");
    QTest::addColumn<quint32>("value");

    QTest::newRow("serial RS232") << "ModbusM_Serial=0" << 0x048 << 0u;
    QTest::newRow("serial missing") << "" << 0x048 << 1u;
    QTest::newRow("serial invalid") << "ModbusM_Serial=RS232" << 0x048 << 1u;
    QTest::newRow("parity even") << "ModbusM_Parity=2" << 0x00C << 2u;
    QTest::newRow("parity -1 as two's complement") << "ModbusM_Parity=-1" << 0x00C << 0xFFFFFFFFu;
    QTest::newRow("time-out hexadecimal") << "ModbusM_Time_Out=0xFFFF" << 0x01C << 65535u;
    // Blanks are treated differently at the two ends: before the digits they are accepted, after
    // them the text is rejected and the default of 1000 is used.
    QTest::newRow("time-out leading blank") << "ModbusM_Time_Out= 250" << 0x01C << 250u;
    QTest::newRow("time-out trailing blank") << "ModbusM_Time_Out=250 " << 0x01C << 1000u;
    QTest::newRow("time-out empty") << "ModbusM_Time_Out=" << 0x01C << 1000u;
    QTest::newRow("delay dollar hex") << "ModbusM_Delay_Cyclic=$10" << 0x020 << 16u;
    // 4294967296 is 2^32, one more than fits. It is rejected as a whole and gives the default 100;
    // keeping the low 32 bits would have given 0.
    QTest::newRow("delay beyond 32 bits") << "ModbusM_Delay_Cyclic=4294967296" << 0x020 << 100u;
    QTest::newRow("bad element does not stop the others")
        << "ModbusM_Time_Out=oops;ModbusM_Delay_Cyclic=7" << 0x020 << 7u;
    QTest::newRow("record count stays 0") << "" << 0x024 << 0u;
}

void TestUSavebincc::parGenField()
{
    QFETCH(QString, elements);
    QFETCH(int, offset);
    QFETCH(quint32, value);
    m_config->writeParGen(elements);
    QVERIFY(compose());
    QCOMPARE(u32At(m_composer.bank1(), offset), value);
}

void TestUSavebincc::heartbeat_data()
{
    QTest::addColumn<QString>("elements");
    // 0x034 COB-ID, 0x038 eight data bytes, 0x040 count, 0x044 period.
    QTest::addColumn<QByteArray>("expected");

    // Shared by rows with the heartbeat off and on, so the expected bytes differ only because of
    // CAN_EN_HB.
    const QString filled =
        "CAN_COB_HB=0x101;CAN_COB_Type_HB=1;CAN_NB_HB=2;CAN_COB_Time=500;CAN_Data_HB=AA BB";
    QTest::newRow("off while the fields hold values")
        << "CAN_EN_HB=0;" + filled << hex("00000000 0000000000000000 00000000 00000000");
    // Only the value 1 switches the heartbeat on in these rows. While it is off all 20 bytes stay
    // zero, including the period, whose default of 1000 applies only when it is on.
    QTest::newRow("enable text other than 1")
        << "CAN_EN_HB=true;" + filled << hex("00000000 0000000000000000 00000000 00000000");
    // 0x101 with bit 31 set for the 29-bit format is 0x80000101, stored as 01 01 00 80. The period
    // 500 is 0x1F4, stored as F4 01 00 00.
    QTest::newRow("on, 29-bit 0x101")
        << "CAN_EN_HB=1;" + filled << hex("01010080 AABB000000000000 02000000 F4010000");
    QTest::newRow("on, 11-bit 0x7FF, three bytes")
        << "CAN_EN_HB=1;CAN_COB_HB=0x7FF;CAN_COB_Type_HB=0;CAN_NB_HB=3;CAN_COB_Time=100;CAN_Data_HB=01 02 03"
        << hex("FF070000 0102030000000000 03000000 64000000");
    QTest::newRow("on, nothing else: period 1000")
        << "CAN_EN_HB=1" << hex("00000000 0000000000000000 00000000 E8030000");
    QTest::newRow("on, no data element")
        << "CAN_EN_HB=1;CAN_NB_HB=1" << hex("00000000 0000000000000000 01000000 E8030000");
    // The count goes into its field even when the data cannot be used. Two tokens for a count of 3
    // store no data byte, yet 0x040 holds 3.
    QTest::newRow("count 3, two tokens")
        << "CAN_EN_HB=1;CAN_NB_HB=3;CAN_Data_HB=AA BB" << hex("00000000 0000000000000000 03000000 E8030000");
    // 1FF does not fit into a byte. Reading stops there, so 01 stays, the 03 behind it is not
    // stored and the composition still succeeds.
    QTest::newRow("count 3, middle token too big") << "CAN_EN_HB=1;CAN_NB_HB=3;CAN_Data_HB=01 1FF 03"
                                                   << hex("00000000 0100000000000000 03000000 E8030000");
    QTest::newRow("count 2, extra blanks") << "CAN_EN_HB=1;CAN_NB_HB=2;CAN_Data_HB=  AA   BB  "
                                           << hex("00000000 AABB000000000000 02000000 E8030000");
    // The field has room for eight bytes, so with a count of 9 none is copied, while the count
    // itself is stored unchanged.
    QTest::newRow("count 9 stores no byte")
        << "CAN_EN_HB=1;CAN_NB_HB=9;CAN_Data_HB=01 02 03 04 05 06 07 08 09"
        << hex("00000000 0000000000000000 09000000 E8030000");
    QTest::newRow("count 8 fills the field") << "CAN_EN_HB=1;CAN_NB_HB=8;CAN_Data_HB=11 22 33 44 55 66 77 88"
                                             << hex("00000000 1122334455667788 08000000 E8030000");
}

void TestUSavebincc::heartbeat()
{
    QFETCH(QString, elements);
    QFETCH(QByteArray, expected);
    m_config->writeParGen(elements);
    QVERIFY(compose());
    // 20 bytes from 0x034 are the four fields in one piece: COB-ID 4, data 8, count 4 and period
    // 4.
    QCOMPARE(m_composer.bank1().mid(0x034, 20).toHex(' '), expected.toHex(' '));
}

// The name of the root element does not matter, and a declaration, a comment or line breaks around
// the elements must not be taken for it or for a parameter.
void TestUSavebincc::parGenRootIsTheFirstElement_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("other root name") << QByteArray("<Whatever><CAN_Baud>7</CAN_Baud></Whatever>");
    QTest::newRow("declaration first")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<General_Parameter><CAN_Baud>7</CAN_Baud>"
                      "</General_Parameter>");
    QTest::newRow("comment first") << QByteArray("<!-- edited --><General_Parameter><CAN_Baud>7</CAN_Baud>"
                                                 "</General_Parameter>");
    QTest::newRow("indented") << QByteArray(
        "<General_Parameter>\n  <CAN_Baud>7</CAN_Baud>\n</General_Parameter>\n");
}

void TestUSavebincc::parGenRootIsTheFirstElement()
{
    QFETCH(QByteArray, xml);
    m_config->writeFile("ParGen.xml", xml);
    QVERIFY(compose());
    // Index 7 gives 500000, which differs from both the fallback 1000000 and the reset value
    // 250000, so the result proves that the element was found.
    QCOMPARE(u32At(m_composer.bank1(), 0x000), 500000u);
}

void TestUSavebincc::readDataHB_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("bytes"); // starting from EE in every byte

    QTest::newRow("three bytes") << 3 << "01 02 03" << true << hex("010203EEEEEEEEEE");
    QTest::newRow("single digits") << 3 << "1 2 3" << true << hex("010203EEEEEEEEEE");
    QTest::newRow("either case") << 3 << "aa Bb cC" << true << hex("AABBCCEEEEEEEEEE");
    QTest::newRow("leading zeros") << 3 << "001 002 0FF" << true << hex("0102FFEEEEEEEEEE");
    QTest::newRow("runs of blanks") << 2 << "  AA   BB  " << true << hex("AABBEEEEEEEEEEEE");
    // Characters up to the blank are trimmed at both ends. The literal is split after \x01 because
    // a hex escape takes in all hex digits that follow, so the AA would otherwise become part of
    // it.
    QTest::newRow("control characters at the ends") << 2
                                                    << "\t\x01"
                                                       "AA BB\r\n"
                                                    << true << hex("AABBEEEEEEEEEEEE");
    QTest::newRow("eight bytes") << 8 << "01 02 03 04 05 06 07 08" << true << hex("0102030405060708");
    // The number of tokens must equal the count. This is checked before anything is stored, so a
    // mismatch leaves the array as it was.
    QTest::newRow("too few tokens") << 3 << "AA BB" << false << hex("EEEEEEEEEEEEEEEE");
    QTest::newRow("too many tokens") << 2 << "01 02 03" << false << hex("EEEEEEEEEEEEEEEE");
    // Counts outside 1 to 8 are refused even when, as here, the number of tokens agrees.
    QTest::newRow("count above 8") << 9 << "01 02 03 04 05 06 07 08 09" << false << hex("EEEEEEEEEEEEEEEE");
    QTest::newRow("count zero") << 0 << "01" << false << hex("EEEEEEEEEEEEEEEE");
    QTest::newRow("negative count") << -1 << "01" << false << hex("EEEEEEEEEEEEEEEE");
    QTest::newRow("empty") << 1 << "" << false << hex("EEEEEEEEEEEEEEEE");
    QTest::newRow("blanks only") << 1 << "   " << false << hex("EEEEEEEEEEEEEEEE");
    // Bytes are stored while the tokens are read, so a bad token leaves the ones before it in
    // place. In the prefix and sign rows below the first token is already bad and nothing is
    // written.
    QTest::newRow("bad middle token keeps the bytes before")
        << 3 << "01 1FF 03" << false << hex("01EEEEEEEEEEEEEE");
    QTest::newRow("own 0x prefix") << 3 << "0x01 02 03" << false << hex("EEEEEEEEEEEEEEEE");
    QTest::newRow("dollar prefix") << 1 << "$1" << false << hex("EEEEEEEEEEEEEEEE");
    QTest::newRow("sign") << 1 << "+1" << false << hex("EEEEEEEEEEEEEEEE");
    // Only blanks separate tokens. "01,02 03" therefore has the two tokens that the count asks
    // for, but the first is not hexadecimal; the tab in the next row acts in the same way.
    QTest::newRow("comma is part of the token") << 2 << "01,02 03" << false << hex("EEEEEEEEEEEEEEEE");
    QTest::newRow("tab inside is no separator") << 2 << "01\t02 03" << false << hex("EEEEEEEEEEEEEEEE");
    QTest::newRow("not hexadecimal") << 2 << "01 G2" << false << hex("01EEEEEEEEEEEEEE");
}

void TestUSavebincc::readDataHB()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QByteArray, bytes);
    HeartbeatData data;
    // The fill value makes untouched bytes visible: EE in the result was not written, whereas 00
    // could be either.
    data.fill(0xEE);
    QCOMPARE(USavebincc::Read_Data_HB(count, text, data), ok);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(data.data()), int(data.size())).toHex(' '),
             bytes.toHex(' '));
}

// Three request rows and two setting rows together. Requests come first in bank2, each list in its
// own order, and row differences such as the CAN type or a missing Max_Error must stay with their
// own record.
void TestUSavebincc::mixedRequestAndSettingRows()
{
    m_config->writeRequests({
        ConfigurationFixture::requestRow(
            "COB=0x181;CAN_Type=1;ID_Modbus=1;Address_Word=0x10;Type=2;Quantity=2;"
            "Float_To_Int=y;Mol_Fact=100;CycTime=1000;Max_Error=5"),
        ConfigurationFixture::requestRow("COB=0x182;ID_Modbus=2;Address_Word=300;Type=5;Quantity=1;"
                                         "Float_To_Int=N;Mol_Fact=10;CycTime=0;-Max_Error"),
        ConfigurationFixture::requestRow(
            "COB=0x1FFFFFFF;CAN_Type=1;ID_Modbus=247;Address_Word=65535;Type=3;"
            "Quantity=4;Float_To_Int=Y;Mol_Fact=50;CycTime=100000;Max_Error=$10"),
    });
    m_config->writeSettings({
        ConfigurationFixture::settingRow("COB=0x201;ID_Modbus=3;Address_Word=7;Type=0;Quantity=1;"
                                         "CycTime=500;Max_Error=9;Float_To_Int=Y;Mol_Fact=10"),
        ConfigurationFixture::settingRow("COB=16;CAN_Type=1;ID_Modbus=4;Address_Word=256;Type=1;Quantity=2"),
    });
    QVERIFY(compose());

    QCOMPARE(u32At(m_composer.bank1(), 0x024), 5u);
    // Third row as an example: 0x1FFFFFFF with bit 31 is 9FFFFFFF, 100000 is 0x186A0, slave 247 is
    // F7, type 3 gives function 04, $10 is 16 and factor 50 gives 80. The first setting row
    // becomes function 05, and its cyclic time, error limit and float code stay 0.
    const QByteArray expected = record("81010080 E8030000 01 03 1000 0200", "05000000", "82") +
                                record("82010000 00000000 02 00 2C01 0100") +
                                record("FFFFFF9F A0860100 F7 04 FFFF 0400", "10000000", "80") +
                                record("01020000 00000000 03 05 0700 0100") +
                                record("10000080 00000000 04 10 0001 0200");
    QCOMPARE(m_composer.bank2().size(), 160);
    // Comparing one record at a time keeps a failure message down to the 32 bytes that differ.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(m_composer.bank2().mid(i * 32, 32).toHex(' '), expected.mid(i * 32, 32).toHex(' '));
}

void TestUSavebincc::requestRecord_data()
{
    QTest::addColumn<QString>("changes");
    QTest::addColumn<QByteArray>("expected");

    // The unchanged row is the base for the others: COB 0x181, period 1000, slave 1, function 3,
    // address 0, quantity 2 and Max_Error 3. Each later row alters a part of it.
    QTest::newRow("standard row") << "" << record("81010000 E8030000 01 03 0000 0200", "03000000");
    QTest::newRow("29-bit sets bit 31")
        << "CAN_Type=1" << record("81010080 E8030000 01 03 0000 0200", "03000000");
    QTest::newRow("CAN type 2 sets no bit")
        << "CAN_Type=2" << record("81010000 E8030000 01 03 0000 0200", "03000000");
    QTest::newRow("COB with dollar") << "COB=$7FF" << record("FF070000 E8030000 01 03 0000 0200", "03000000");
    QTest::newRow("COB with leading blank")
        << "COB= 385" << record("81010000 E8030000 01 03 0000 0200", "03000000");
    // Types 0 to 3 give the Modbus read functions 1 to 4, that is type plus one. Other types give
    // function 0 and are not an error.
    QTest::newRow("coil status") << "Type=0" << record("81010000 E8030000 01 01 0000 0200", "03000000");
    QTest::newRow("input status") << "Type=1" << record("81010000 E8030000 01 02 0000 0200", "03000000");
    QTest::newRow("input register") << "Type=3" << record("81010000 E8030000 01 04 0000 0200", "03000000");
    QTest::newRow("type 5 gives no function")
        << "Type=5" << record("81010000 E8030000 01 00 0000 0200", "03000000");
    QTest::newRow("type -1 gives no function")
        << "Type=-1" << record("81010000 E8030000 01 00 0000 0200", "03000000");
    // Numbers too large for their field are cut, not refused: 300 is 0x12C and leaves 2C. Likewise
    // 70000 is 0x11170, leaving 0x1170, stored as 70 11.
    QTest::newRow("slave keeps the low byte")
        << "ID_Modbus=300" << record("81010000 E8030000 2C 03 0000 0200", "03000000");
    QTest::newRow("address keeps the low 16 bits")
        << "Address_Word=70000" << record("81010000 E8030000 01 03 7011 0200", "03000000");
    QTest::newRow("quantity keeps the low 16 bits")
        << "Quantity=0x10001" << record("81010000 E8030000 01 03 0000 0100", "03000000");
    QTest::newRow("negative cyclic time")
        << "CycTime=-1" << record("81010000 FFFFFFFF 01 03 0000 0200", "03000000");
    // Max_Error is optional: missing or unreadable, it counts as 0. CycTime, in contrast, must be
    // present, or the row is an error as rowError() expects.
    QTest::newRow("max error missing") << "-Max_Error" << record("81010000 E8030000 01 03 0000 0200");
    QTest::newRow("max error not a number")
        << "Max_Error=many" << record("81010000 E8030000 01 03 0000 0200");
    QTest::newRow("max error hexadecimal")
        << "Max_Error=0x1FF" << record("81010000 E8030000 01 03 0000 0200", "FF010000");

    // The code is 0x80 plus the power of ten, so 1000 = 10^3 gives 83. 0x64 is 100 and gives 82; a
    // readable factor that is no power of ten, such as 50, gives 80.
    const char *const factors[][2] = {{"1", "80"},     {"10", "81"},     {"100", "82"},  {"1000", "83"},
                                      {"10000", "84"}, {"100000", "85"}, {"0x64", "82"}, {"50", "80"}};
    for (const auto &[factor, code] : factors) {
        QTest::addRow("float Y, factor %s", factor)
            << QString("Float_To_Int=Y;Mol_Fact=%1").arg(factor)
            << record("81010000 E8030000 01 03 0000 0200", "03000000", code);
    }
    QTest::newRow("float lower-case y")
        << "Float_To_Int=y;Mol_Fact=1000" << record("81010000 E8030000 01 03 0000 0200", "03000000", "83");
    QTest::newRow("float N ignores the factor")
        << "Float_To_Int=N;Mol_Fact=100" << record("81010000 E8030000 01 03 0000 0200", "03000000", "00");
    QTest::newRow("float other text")
        << "Float_To_Int=yes;Mol_Fact=100" << record("81010000 E8030000 01 03 0000 0200", "03000000", "00");
    // Without a readable factor the conversion is switched off altogether (00), unlike factor 50
    // above, which leaves it on with code 80.
    QTest::newRow("float Y, factor missing")
        << "Float_To_Int=Y;-Mol_Fact" << record("81010000 E8030000 01 03 0000 0200", "03000000", "00");
    QTest::newRow("float Y, factor not a number")
        << "Float_To_Int=Y;Mol_Fact=ten" << record("81010000 E8030000 01 03 0000 0200", "03000000", "00");
    QTest::newRow("float attribute missing")
        << "-Float_To_Int;Mol_Fact=100" << record("81010000 E8030000 01 03 0000 0200", "03000000", "00");
}

void TestUSavebincc::requestRecord()
{
    QFETCH(QString, changes);
    QFETCH(QByteArray, expected);
    QCOMPARE(onlyRequestRecord(changes).toHex(' '), expected.toHex(' '));
}

void TestUSavebincc::settingRecord_data()
{
    QTest::addColumn<QString>("changes");
    QTest::addColumn<QByteArray>("expected");

    // The function depends on type and quantity. Type 0 writes coils: 05 for one, 0F for several.
    // Other types write registers: 06 for one, 10 for several.
    QTest::newRow("single coil") << "Type=0;Quantity=1" << record("01020000 00000000 01 05 0A00 0100");
    QTest::newRow("eight coils") << "Type=0;Quantity=8" << record("01020000 00000000 01 0F 0A00 0800");
    QTest::newRow("single register") << "Type=1;Quantity=1" << record("01020000 00000000 01 06 0A00 0100");
    QTest::newRow("two registers") << "Type=1;Quantity=2" << record("01020000 00000000 01 10 0A00 0200");
    QTest::newRow("unknown type writes registers")
        << "Type=7;Quantity=1" << record("01020000 00000000 01 06 0A00 0100");
    // The quantity is judged as a number, so 0x1 also selects the single-coil function.
    QTest::newRow("quantity 1 written in hex")
        << "Type=0;Quantity=0x1" << record("01020000 00000000 01 05 0A00 0100");
    // 0x18FF0001 with bit 31 set is 0x98FF0001, stored as 01 00 FF 98.
    QTest::newRow("29-bit") << "CAN_Type=1;COB=0x18FF0001" << record("0100FF98 00000000 01 06 0A00 0100");
    // Settings have no cyclic time, error limit or float code. Their fields stay 0 even if a row
    // carries the attributes.
    QTest::newRow("request-only attributes are ignored")
        << "CycTime=1000;Max_Error=5;Float_To_Int=Y;Mol_Fact=10"
        << record("01020000 00000000 01 06 0A00 0100");
    QTest::newRow("mnemonic is not needed") << "-Mnemonic" << record("01020000 00000000 01 06 0A00 0100");
}

void TestUSavebincc::settingRecord()
{
    QFETCH(QString, changes);
    QFETCH(QByteArray, expected);
    // No request list is written, so the setting record is the first and only one in bank2.
    m_config->writeSettings({ConfigurationFixture::settingRow(changes)});
    QVERIFY2(compose(), qPrintable(m_composer.errorText()));
    QCOMPARE(m_composer.bank2().toHex(' '), expected.toHex(' '));
}

void TestUSavebincc::rowsWhateverTheirElementName()
{
    // Written as raw XML to choose the element names freely. Max_Error and the float attributes
    // are left out too, as a request row can do without them.
    m_config->writeFile("COB_Request.xml",
                        "<List><row COB=\"1\" CAN_Type=\"0\" ID_Modbus=\"1\" Address_Word=\"0\" Type=\"0\" "
                        "Quantity=\"1\" CycTime=\"0\"/><entry COB=\"2\" CAN_Type=\"0\" ID_Modbus=\"1\" "
                        "Address_Word=\"0\" Type=\"0\" Quantity=\"1\" CycTime=\"0\"/></List>");
    QVERIFY(compose());
    QCOMPARE(m_composer.COB_Count(), 2u);
    QCOMPARE(m_composer.COB_Table().at(1).COB, 2u);
}

// Lists without rows are valid and give an empty bank2 with a count of 0, just as when the files
// are absent.
void TestUSavebincc::emptyListsGiveNoRecords()
{
    m_config->writeRequests({});
    m_config->writeSettings({});
    QVERIFY(compose());
    QCOMPARE(m_composer.bank2().size(), 0);
    QCOMPARE(u32At(m_composer.bank1(), 0x024), 0u);
}

// Each entry of fragments must occur in the error text. The text in absent must not occur, which
// shows that a later problem was not reported; an empty string there means no such check.
void TestUSavebincc::rowError_data()
{
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("fragments");
    QTest::addColumn<QString>("absent");

    using F = ConfigurationFixture;
    QTest::newRow("request without cyclic time")
        << QStringList{F::requestRow(), F::requestRow("-CycTime")} << QStringList()
        << QStringList{"COB_Request.xml, row 2", "CycTime", "missing"} << "";
    QTest::newRow("COB not a number") << QStringList{F::requestRow("COB=0x1G")} << QStringList()
                                      << QStringList{"row 1", "COB", "\"0x1G\""} << "";
    QTest::newRow("COB empty") << QStringList{F::requestRow("COB=")} << QStringList()
                               << QStringList{"row 1", "COB", "\"\""} << "";
    QTest::newRow("COB with trailing blank") << QStringList{F::requestRow("COB=0x181 ")} << QStringList()
                                             << QStringList{"COB", "\"0x181 \""} << "";
    // 0x100000000 is 2^32. In a row this stops the composition, whereas a parameter that is too
    // large merely falls back to its default.
    QTest::newRow("COB beyond 32 bits") << QStringList{F::requestRow("COB=0x100000000")} << QStringList()
                                        << QStringList{"COB", "0x100000000"} << "";
    // Attributes are read in a fixed order and the first failure ends the work, so the message
    // names COB and does not mention the missing CycTime.
    QTest::newRow("first failing attribute in request order")
        << QStringList{F::requestRow("COB=bad;-CycTime")} << QStringList() << QStringList{"COB"} << "CycTime";
    QTest::newRow("type before quantity in requests")
        << QStringList{F::requestRow("Type=coil;-Quantity")} << QStringList()
        << QStringList{"Type", "\"coil\""} << "Quantity";
    // Settings are read in another order than requests: quantity comes before type here, type
    // before quantity in the row above.
    QTest::newRow("quantity before type in settings")
        << QStringList() << QStringList{F::settingRow("Type=coil;-Quantity")}
        << QStringList{"Quantity", "missing"} << "Type";
    // Rows are counted from 1 within their own file. The request row before them does not shift
    // the number, and the message names only the setting list.
    QTest::newRow("setting without CAN type")
        << QStringList{F::requestRow()} << QStringList{F::settingRow(), F::settingRow("-CAN_Type")}
        << QStringList{"COB_Setting.xml, row 2", "CAN_Type"} << "COB_Request.xml";
    QTest::newRow("slave not a number") << QStringList{F::requestRow("ID_Modbus=1.5")} << QStringList()
                                        << QStringList{"ID_Modbus", "\"1.5\""} << "";
    // A comment between the rows is counted as a row. Having no attributes, it fails at COB, the
    // first one read.
    QTest::newRow("a comment is a row without attributes")
        << QStringList{F::requestRow(), "<!-- note -->"} << QStringList()
        << QStringList{"row 2", "COB", "missing"} << "";
}

void TestUSavebincc::rowError()
{
    QFETCH(QStringList, requests);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, fragments);
    QFETCH(QString, absent);
    // An empty list leaves the file unwritten, so that list is absent rather than empty.
    if (!requests.isEmpty())
        m_config->writeRequests(requests);
    if (!settings.isEmpty())
        m_config->writeSettings(settings);

    QVERIFY(!m_composer.Create_Bin());
    const QString error = m_composer.errorText();
    for (const QString &fragment : fragments)
        QVERIFY2(error.contains(fragment), qPrintable(error));
    if (!absent.isEmpty())
        QVERIFY2(!error.contains(absent), qPrintable(error));
    // After a failure both banks are empty, even when earlier rows were good, so no partly
    // composed image can be picked up.
    QVERIFY(m_composer.bank1().isEmpty());
    QVERIFY(m_composer.bank2().isEmpty());
}

void TestUSavebincc::unreadableXml_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("request list cut short") << "COB_Request.xml" << QByteArray("<COB_Request><row COB=");
    // An existing file without content is an error, although a file that does not exist is
    // accepted.
    QTest::newRow("setting list empty file") << "COB_Setting.xml" << QByteArray();
    QTest::newRow("parameters not closed") << "ParGen.xml" << QByteArray("<General_Parameter><CAN_Baud>7");
}

void TestUSavebincc::unreadableXml()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    m_config->writeFile(file, content);
    QVERIFY(!m_composer.Create_Bin());
    QVERIFY2(m_composer.errorText().contains(file), qPrintable(m_composer.errorText()));
    // The message has to give the position in the XML as well as the file name.
    QVERIFY2(m_composer.errorText().contains("line"), qPrintable(m_composer.errorText()));
}

// The first composition fills the heartbeat, three records and Max_Error. The second leaves these
// out, so whatever survives from the first shows up in the record, in bank1 or in the table.
void TestUSavebincc::composingAgainStartsAfresh()
{
    m_config->writeParGen("CAN_EN_HB=1;CAN_COB_HB=0x123;CAN_NB_HB=1;CAN_Data_HB=55");
    m_config->writeRequests(
        ConfigurationFixture::repeated(ConfigurationFixture::requestRow("Max_Error=7"), 3));
    QVERIFY(compose());
    QCOMPARE(m_composer.bank2().size(), 96);

    m_config->removeFile("ParGen.xml");
    m_config->writeRequests({ConfigurationFixture::requestRow("COB=0x99;-Max_Error")});
    QVERIFY(compose());
    QCOMPARE(m_composer.bank2().toHex(' '), record("99000000 E8030000 01 03 0000 0200").toHex(' '));
    QCOMPARE(m_composer.bank1().mid(0x034, 20), QByteArray(20, '\0'));
    // The table has entries beyond the rows in use. The second one held a record before and must
    // be back at its default values.
    QCOMPARE(m_composer.COB_Table().at(1), COB_Record());
}

void TestUSavebincc::fiveHundredPlusFiveHundredRows()
{
    m_config->writeRequests(ConfigurationFixture::repeated(ConfigurationFixture::requestRow(), 500));
    m_config->writeSettings(
        ConfigurationFixture::repeated(ConfigurationFixture::settingRow("COB=0x7FF"), 500));
    QVERIFY(compose());
    QCOMPARE(u32At(m_composer.bank1(), 0x024), 1000u);
    QCOMPARE(m_composer.bank2().size(), 32000);
    const QByteArray request = record("81010000 E8030000 01 03 0000 0200", "03000000");
    const QByteArray setting = record("FF070000 00000000 01 06 0A00 0100");
    // Records 499 and 500 lie on either side of that border: the last request and the first
    // setting. Record 999 is the last of all.
    QCOMPARE(m_composer.bank2().mid(499 * 32, 32).toHex(' '), request.toHex(' '));
    QCOMPARE(m_composer.bank2().mid(500 * 32, 32).toHex(' '), setting.toHex(' '));
    QCOMPARE(m_composer.bank2().mid(999 * 32, 32).toHex(' '), setting.toHex(' '));
}

// 524 + 500 = 1024 rows is the most that is accepted, which makes bank2 1024 * 32 = 32768 bytes
// long. One more row is refused by tooManyRows().
void TestUSavebincc::exactlyTheMaximumOfRows()
{
    m_config->writeRequests(ConfigurationFixture::repeated(ConfigurationFixture::requestRow(), 524));
    m_config->writeSettings(ConfigurationFixture::repeated(ConfigurationFixture::settingRow(), 500));
    QVERIFY(compose());
    QCOMPARE(m_composer.bank2().size(), 32768);
    QCOMPARE(u32At(m_composer.bank1(), 0x024), 1024u);
}

void TestUSavebincc::tooManyRows_data()
{
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("settings");
    QTest::addColumn<QString>("message");
    // 525 + 500 = 1025, one above the limit, though neither list exceeds it alone. The message
    // then names both files; if only one list has rows, it names just that file.
    QTest::newRow("both lists") << 525 << 500
                                << "COB_Request.xml and COB_Setting.xml hold 1025 rows together";
    QTest::newRow("request list alone") << 1025 << 0 << "COB_Request.xml holds 1025 rows";
    QTest::newRow("setting list alone") << 0 << 1100 << "COB_Setting.xml holds 1100 rows";
}

void TestUSavebincc::tooManyRows()
{
    QFETCH(int, requests);
    QFETCH(int, settings);
    QFETCH(QString, message);
    // Zero means that the file is not written at all, so the message must not mention it.
    if (requests > 0)
        m_config->writeRequests(ConfigurationFixture::repeated(ConfigurationFixture::requestRow(), requests));
    if (settings > 0)
        m_config->writeSettings(ConfigurationFixture::repeated(ConfigurationFixture::settingRow(), settings));
    QVERIFY(!m_composer.Create_Bin());
    QVERIFY2(m_composer.errorText().contains(message), qPrintable(m_composer.errorText()));
    // The limit itself has to be in the message next to the number of rows found.
    QVERIFY2(m_composer.errorText().contains("1024"), qPrintable(m_composer.errorText()));
    QVERIFY(m_composer.bank1().isEmpty());
}

#include "TestEntry.h"
// Runs the tests without creating an application object. The moc output included below belongs to
// the class declared in this .cpp file.
QTEST_APPLESS_MAIN(TestUSavebincc)
#include "tst_usavebincc.moc"
