/*
 * Pins down the exact characters the updater sends to the boot loader and the address map they
 * refer to. The tests call plain functions and compare the results with literal frames, so no port
 * or event loop takes part. Each _data method fills a table, and Qt Test runs the method of the
 * same name once per row, where QFETCH picks up the columns by name. tst_tarm_ser.cpp expects the
 * same frame formats from a whole link, so a change of format must be made in both.
 */
#include "BootFrames.h"
#include "FirmwareCheckRecord.h"
#include "MemoryMap.h"

#include <QtTest>

class TestBootFrames : public QObject {
    Q_OBJECT
private slots:
    void commandFrames_data();
    void commandFrames();
    void dataFrameCarriesDataAndChecksum();
    void fullBlockFrameLength();
    void fixedFrames();
    void acknowledgement_data();
    void acknowledgement();
    void checkRecord();
    void areas_data();
    void areas();
    void placeText_data();
    void placeText();
};

void TestBootFrames::commandFrames_data()
{
    // A value streamed into a row must have exactly the type of its column, which is why addresses
    // and lengths carry the u suffix.
    QTest::addColumn<int>("memory");
    QTest::addColumn<uint>("address");
    QTest::addColumn<int>("code");
    QTest::addColumn<uint>("length");
    QTest::addColumn<QByteArray>("expected");

    // Two digits of memory, six of address, two of code, four of length and a carriage return: 00,
    // 008000, 03, 0100.
    QTest::newRow("read 256 bytes at 0x8000")
        << 0 << 0x8000u << 0x03 << 256u << QByteArray("00008000030100\r");
    QTest::newRow("erase external memory") << 1 << 0u << 0x04 << 0u << QByteArray("01000000040000\r");
    QTest::newRow("erase sector, upper-case digits")
        << 1 << 0xAB000u << 0x01 << 0u << QByteArray("010AB000010000\r");
    QTest::newRow("read at bank 1") << 0 << 0x68000u << 0x03 << 256u << QByteArray("00068000030100\r");
    QTest::newRow("widest address") << 0 << 0xFFFFFFu << 0x03 << 0xFFFFu << QByteArray("00FFFFFF03FFFF\r");
}

void TestBootFrames::commandFrames()
{
    QFETCH(int, memory);
    QFETCH(uint, address);
    QFETCH(int, code);
    QFETCH(uint, length);
    QFETCH(QByteArray, expected);
    const QByteArray frame = BootFrames::commandFrame(memory, address, quint8(code), length);
    QCOMPARE(frame, expected);
    // 2 + 6 + 2 + 4 digits and the carriage return. The size does not depend on the values,
    // because each field is padded with zeros.
    QCOMPARE(frame.size(), 15);
}

void TestBootFrames::dataFrameCarriesDataAndChecksum()
{
    // 0x12 ^ 0xAB ^ 0xFF = 0x46
    const QByteArray frame = BootFrames::dataFrame(0, 0x68100, 0x02, QByteArray("\x12\xAB\xFF", 3));
    QCOMPARE(frame, QByteArray("00068100020003"
                               "12ABFF"
                               "46"
                               "\r"));
    // Without data the length is 0000 and the checksum, an XOR over no bytes, is 00; both are
    // still sent.
    QCOMPARE(BootFrames::dataFrame(1, 0x10, 0x02, QByteArray()), QByteArray("0100001002000000\r"));
}

void TestBootFrames::fullBlockFrameLength()
{
    // A block frame is 17 + 2 * 256 bytes; a block of identical bytes has checksum 0.
    const QByteArray frame = BootFrames::dataFrame(0, 0x8000, 0x02, QByteArray(256, char(0x5A)));
    QCOMPARE(frame.size(), 529);
    QVERIFY(frame.startsWith("00008000020100"));
    QVERIFY(frame.endsWith("5A00\r"));
}

void TestBootFrames::fixedFrames()
{
    // Twelve digits here, where a command frame has fourteen, and a line feed after the carriage
    // return.
    QCOMPARE(BootFrames::startApplicationFrame(), QByteArray("000000004100\r\n"));
    QCOMPARE(BootFrames::startApplicationFrame().size(), 14);
    QCOMPARE(BootFrames::enterBootFrame(), QByteArray("GO_TO_BOOT\r\n"));
    QCOMPARE(BootFrames::enterBootFrame().size(), 12);
}

void TestBootFrames::acknowledgement_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("acknowledged");
    // The first four characters decide, compared with case: text after O.K. is ignored, but one
    // character before it spoils the match.
    QTest::newRow("exact") << QByteArray("O.K.") << true;
    QTest::newRow("followed by more") << QByteArray("O.K.\r\nready") << true;
    QTest::newRow("three characters") << QByteArray("O.K") << false;
    QTest::newRow("lower case") << QByteArray("o.k.") << false;
    QTest::newRow("without dots") << QByteArray("OK\r") << false;
    QTest::newRow("leading noise") << QByteArray("\rO.K.") << false;
    QTest::newRow("refusal") << QByteArray("ERR") << false;
    QTest::newRow("nothing") << QByteArray() << false;
}

void TestBootFrames::acknowledgement()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, acknowledged);
    QCOMPARE(BootFrames::isAcknowledgement(answer), acknowledged);
}

void TestBootFrames::checkRecord()
{
    // Three 32-bit values, each with its lowest byte first: 0x8000 + 300 = 0x812C becomes 2c 81 00
    // 00.
    const FirmwareCheckRecord record{0x8000, 0x8000 + 300, 0x01020304};
    QCOMPARE(record.toBytes().toHex(), QByteArray("00800000"
                                                  "2c810000"
                                                  "04030201"));
    // The sum wraps at 2^32.
    const QByteArray bytes(3, char(0xFF));
    // 0xFFFFFF00 + 3 * 255 = 0x1000001FD, of which the low 32 bits remain. Each byte counts as
    // 255, not as -1.
    QCOMPARE(FirmwareCheckRecord::addToSum(0xFFFFFF00u, bytes.constData(), bytes.size()), 0x000001FDu);
}

void TestBootFrames::areas_data()
{
    QTest::addColumn<int>("memory");
    QTest::addColumn<int>("section");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<uint>("first");
    QTest::addColumn<uint>("end");
    // The end is exclusive: 0x24000 - 0x8000 = 114688 bytes, which is 448 blocks of 256. A bank
    // spans 0x8000 bytes.
    QTest::newRow("firmware") << 0 << 0 << true << 0x8000u << 0x24000u;
    QTest::newRow("bank 1") << 0 << 1 << true << 0x68000u << 0x70000u;
    QTest::newRow("bank 2") << 0 << 2 << true << 0x50000u << 0x58000u;
    QTest::newRow("program 3") << 0 << 3 << false << 0u << 0u;
    QTest::newRow("external 0") << 1 << 0 << true << 0x8000u << 0x24000u;
    QTest::newRow("external 1") << 1 << 1 << true << 0x68000u << 0x70000u;
    QTest::newRow("external 2") << 1 << 2 << false << 0u << 0u;
    QTest::newRow("memory 2") << 2 << 0 << false << 0u << 0u;
}

void TestBootFrames::areas()
{
    QFETCH(int, memory);
    QFETCH(int, section);
    QFETCH(bool, exists);
    QFETCH(uint, first);
    QFETCH(uint, end);
    const auto area = MemoryMap::area(memory, section);
    QCOMPARE(area.has_value(), exists);
    // An empty optional must not be dereferenced, so the zeros in rows without an area are
    // placeholders and are not compared.
    if (exists) {
        QCOMPARE(area->first, first);
        QCOMPARE(area->end, end);
    }
}

void TestBootFrames::placeText_data()
{
    QTest::addColumn<uint>("address");
    QTest::addColumn<QString>("text");
    QTest::newRow("first firmware block") << 0x8000u << "block at 0x008000";
    QTest::newRow("bank 1") << 0x68000u << "block at 0x068000";
    QTest::newRow("block before the check record") << 0x78000u << "block at 0x078000";
    // This one address gets a name instead of a number; the row above shows that the block 256
    // bytes before it does not.
    QTest::newRow("check record") << MemoryMap::CheckRecordAddress << "check record";
    QTest::newRow("widest address") << 0xFFFFFFu << "block at 0xFFFFFF";
}

// What a retry or failure names: the check record is no block of the firmware file.
void TestBootFrames::placeText()
{
    QFETCH(uint, address);
    QFETCH(QString, text);
    QCOMPARE(MemoryMap::placeText(address), text);
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestBootFrames)
#include "tst_bootframes.moc"
