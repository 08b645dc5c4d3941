#include "ModbusCrc.h"
#include "RtuFrameSplitter.h"

#include <QtTest>

// The frame splitter on byte streams as a listening adapter delivers them.
class TestRtuFrameSplitter : public QObject {
    Q_OBJECT
private slots:
    void splitsStreams_data();
    void splitsStreams();
    void silenceEndsATruncatedFrame();
};

namespace {

constexpr double CharacterUs = 95.5; // 115200 baud, 11 bits
constexpr qint64 SilenceUs = 2000;

QByteArray frame(const QByteArray &hexBody)
{
    const QByteArray body = QByteArray::fromHex(hexBody);
    const quint16 crc = ModbusCrc::of(body);
    return body + char(crc & 0xFF) + char(crc >> 8);
}

// "R:bytes" for each frame, in order: R request, A answer, E exception, D damaged.
QStringList heard(const QList<HeardFrame> &frames)
{
    QStringList words;
    for (const HeardFrame &frame : frames)
        words.append(QString(QLatin1Char("RAED"[int(frame.kind)])) + u':' +
                     QString::fromLatin1(frame.bytes.toHex()));
    return words;
}

QString word(char kind, const QByteArray &bytes)
{
    return QString(QLatin1Char(kind)) + u':' + QString::fromLatin1(bytes.toHex());
}

} // namespace

void TestRtuFrameSplitter::splitsStreams_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("blockSize"); // bytes per block the adapter delivers; 0: all at once
    QTest::addColumn<QStringList>("expected");

    const QByteArray readRequest = frame("0103006400 02");
    const QByteArray readAnswer = frame("010304 41480000");
    const QByteArray coilRequest = frame("0201000300 04");
    const QByteArray coilAnswer = frame("020101 05");
    const QByteArray exception = frame("0983 02");
    const QByteArray exceptionRequest = frame("0903 01f40001");
    const QByteArray writeSingle = frame("0506000a0007");
    const QByteArray writeMultiple = frame("0710 0014 0002 04 00010002");
    const QByteArray writeMultipleAnswer = frame("0710 0014 0002");
    const QByteArray noise = QByteArray::fromHex("ff13a7");

    const QByteArray all = readRequest + readAnswer + coilRequest + coilAnswer + exceptionRequest +
                           exception + writeSingle + writeSingle + writeMultiple + writeMultipleAnswer;
    const QStringList allHeard{word('R', readRequest),      word('A', readAnswer),
                               word('R', coilRequest),      word('A', coilAnswer),
                               word('R', exceptionRequest), word('E', exception),
                               word('R', writeSingle),      word('A', writeSingle),
                               word('R', writeMultiple),    word('A', writeMultipleAnswer)};
    QTest::newRow("every kind, one block") << all << 0 << allHeard;
    QTest::newRow("every kind, byte by byte") << all << 1 << allHeard;
    QTest::newRow("every kind, blocks across frames") << all << 5 << allHeard;

    // A request whose answer is damaged in the middle: the damaged stretch ends where the next
    // frame with a matching CRC begins.
    QByteArray broken = readAnswer;
    broken[4] = char(broken.at(4) ^ 0x10);
    QTest::newRow("damaged answer resynchronised")
        << readRequest + broken + readRequest + readAnswer << 0
        << QStringList{word('R', readRequest), word('D', broken), word('R', readRequest),
                       word('A', readAnswer)};
    QTest::newRow("noise between frames")
        << readRequest + readAnswer + noise + coilRequest + coilAnswer << 3
        << QStringList{word('R', readRequest), word('A', readAnswer), word('D', noise),
                       word('R', coilRequest), word('A', coilAnswer)};
}

void TestRtuFrameSplitter::splitsStreams()
{
    QFETCH(QByteArray, stream);
    QFETCH(int, blockSize);
    QFETCH(QStringList, expected);

    QList<HeardFrame> frames;
    RtuFrameSplitter splitter(CharacterUs, SilenceUs, [&](const HeardFrame &frame) { frames.append(frame); });
    const int step = blockSize > 0 ? blockSize : int(stream.size());
    qint64 timeUs = 1000;
    for (int offset = 0; offset < stream.size(); offset += step) {
        const QByteArray block = stream.mid(offset, step);
        timeUs += qint64(block.size() * CharacterUs);
        splitter.feed(timeUs, block);
    }
    splitter.idle(timeUs + 10 * SilenceUs);
    QCOMPARE(heard(frames), expected);
    // Times follow the bytes: each frame ends after it starts, and no frame starts before the last one ended.
    for (int i = 0; i < frames.size(); ++i) {
        QVERIFY(frames.at(i).endUs > frames.at(i).startUs);
        if (i > 0)
            QVERIFY(frames.at(i).startUs >= frames.at(i - 1).endUs - qint64(CharacterUs));
    }
}

// A request cut short by a pulled cable: the silence after it makes it damaged at once, and the
// next request is heard whole.
void TestRtuFrameSplitter::silenceEndsATruncatedFrame()
{
    const QByteArray request = frame("0103006400 02");
    QList<HeardFrame> frames;
    RtuFrameSplitter splitter(CharacterUs, SilenceUs, [&](const HeardFrame &frame) { frames.append(frame); });
    splitter.feed(1000, request.left(5));
    splitter.idle(1000 + SilenceUs / 2);
    QVERIFY(frames.isEmpty());
    splitter.idle(1000 + 2 * SilenceUs);
    QCOMPARE(heard(frames), QStringList{word('D', request.left(5))});
    splitter.feed(50000, request);
    QCOMPARE(heard(frames), (QStringList{word('D', request.left(5)), word('R', request)}));
}

#include "TestEntry.h"
QTEST_MAIN(TestRtuFrameSplitter)
#include "tst_rtuframesplitter.moc"
