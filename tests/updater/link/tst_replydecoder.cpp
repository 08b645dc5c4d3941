/*
 * Checks how the hexadecimal reply to a block read is turned back into bytes. The last two
 * characters are the checksum, an XOR over the decoded bytes, and what precedes them is data. The
 * table covers damaged and odd replies, and fullBlock covers a reply of the normal size.
 */
#include "ReplyDecoder.h"

#include <QtTest>

class TestReplyDecoder : public QObject {
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void fullBlock();
};

void TestReplyDecoder::decode_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("valid");

    // 0x12 ^ 0xAB = 0xB9
    QTest::newRow("plain") << QByteArray("12ABB9") << QByteArray("\x12\xAB", 2) << true;
    QTest::newRow("checksum in lower case") << QByteArray("12ABb9") << QByteArray("\x12\xAB", 2) << true;
    // The data is handed out even when the checksum fails, so a caller must look at valid before
    // using it.
    QTest::newRow("wrong checksum") << QByteArray("12ABB8") << QByteArray("\x12\xAB", 2) << false;
    QTest::newRow("checksum not hexadecimal") << QByteArray("12ABB\r") << QByteArray("\x12\xAB", 2) << false;
    QTest::newRow("foreign characters are skipped")
        << QByteArray("1 2\r\nA:BB9") << QByteArray("\x12\xAB", 2) << true;
    // Lower-case letters in the data are not digits: "12ab34" decodes as 0x12 0x34.
    QTest::newRow("lower-case data digits are lost")
        << QByteArray("12ab3426") << QByteArray("\x12\x34", 2) << true;
    // The checksum is 12 and the data 12A: the A has no partner and is dropped, and 0x12 alone
    // matches.
    QTest::newRow("odd digit left over") << QByteArray("12A12") << QByteArray("\x12", 1) << true;
    QTest::newRow("only a checksum") << QByteArray("00") << QByteArray() << true;
    QTest::newRow("only a non-zero checksum") << QByteArray("01") << QByteArray() << false;
    QTest::newRow("too short") << QByteArray("0") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray() << QByteArray() << false;
}

void TestReplyDecoder::decode()
{
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, data);
    QFETCH(bool, valid);
    const ReplyDecoder::Result result = ReplyDecoder::decode(reply);
    QCOMPARE(result.data, data);
    QCOMPARE(result.valid, valid);
}

void TestReplyDecoder::fullBlock()
{
    QByteArray block;
    quint8 sum = 0;
    for (int i = 0; i < 256; ++i) {
        // 7 is odd, so i * 7 modulo 256 takes each byte value exactly once.
        block += char(i * 7);
        sum ^= quint8(i * 7);
    }
    // The XOR of all 256 byte values is 0, which number() prints as a single digit; without the
    // padding the reply would have 513 characters instead of 514.
    const QByteArray reply =
        block.toHex().toUpper() + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0');
    QCOMPARE(reply.size(), ReplyDecoder::expectedLength(256));
    const ReplyDecoder::Result result = ReplyDecoder::decode(reply);
    QVERIFY(result.valid);
    QCOMPARE(result.data, block);
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestReplyDecoder)
#include "tst_replydecoder.moc"
