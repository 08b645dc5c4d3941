/*
 * Checks how the encoding of a file is recognised from its bytes and how these become text. A byte
 * order mark decides first; without one, bytes that are valid UTF-8 are read as such and the rest
 * as Windows-1252. Each row is put through detect() and decode() separately, and a last test
 * compares the upper half of Windows-1252 with Qt's own codec where there is one.
 */
#include "TextFileDecoder.h"

#include <QStringDecoder>
#include <QtTest>

// Lets a test column hold the enum; it has to stand before the first use in addColumn and QFETCH.
Q_DECLARE_METATYPE(TextFileDecoder::Encoding)

class TestTextFileDecoder : public QObject {
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void windows1252_matchesReferenceCodec();
};

namespace {
using Encoding = TextFileDecoder::Encoding;

// Adds no byte order mark, so the rows put it in front themselves.
QByteArray utf16(const QString &text, QSysInfo::Endian order)
{
    QByteArray bytes;
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        const char high = char(code >> 8);
        const char low = char(code & 0xFF);
        bytes.append(order == QSysInfo::LittleEndian ? low : high);
        bytes.append(order == QSysInfo::LittleEndian ? high : low);
    }
    return bytes;
}

// The degree sign and the pilcrow take one byte in Windows-1252 but two in UTF-8, so each encoding
// gives different bytes for this text.
const QString kSample = QStringLiteral("STR506 = N\u00B0 \u00B6x\u00B6");
} // namespace

void TestTextFileDecoder::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("text");

    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + kSample.toUtf8() << Encoding::Utf8WithBom
                                     << kSample;
    QTest::newRow("utf-8 without mark") << kSample.toUtf8() << Encoding::Utf8 << kSample;
    QTest::newRow("utf-16 little endian")
        << QByteArray("\xFF\xFE") + utf16(kSample, QSysInfo::LittleEndian) << Encoding::Utf16LE << kSample;
    QTest::newRow("utf-16 big endian")
        << QByteArray("\xFE\xFF") + utf16(kSample, QSysInfo::BigEndian) << Encoding::Utf16BE << kSample;
    QTest::newRow("windows-1252 degree and pilcrow")
        << QByteArray("STR506 = N\xB0 \xB6x\xB6") << Encoding::Windows1252 << kSample;
    // Bytes from 0x80 to 0x9F are where Windows-1252 differs from Latin-1, which has control
    // characters there.
    QTest::newRow("windows-1252 euro and quotes")
        << QByteArray("\x80 \x93q\x94 \x85") << Encoding::Windows1252
        << QStringLiteral("\u20AC \u201Cq\u201D \u2026");
    QTest::newRow("windows-1252 accented italian")
        << QByteArray("Parit\xE0 gi\xE0") << Encoding::Windows1252 << QStringLiteral("Parit\u00E0 gi\u00E0");
    // 0xC3 opens a sequence of two bytes whose second is missing. One such error makes the whole
    // file Windows-1252, where this byte is a letter.
    QTest::newRow("utf-8 cut off at the end")
        << QByteArray("abc\xC3") << Encoding::Windows1252 << QStringLiteral("abc\u00C3");
    // These bytes would spell a slash in two bytes instead of one, which UTF-8 forbids.
    QTest::newRow("overlong utf-8") << QByteArray("\xC0\xAF") << Encoding::Windows1252
                                    << QStringLiteral("\u00C0\u00AF");
    // The three bytes would give U+D800, half of a surrogate pair and not valid in UTF-8.
    QTest::newRow("encoded surrogate")
        << QByteArray("\xED\xA0\x80") << Encoding::Windows1252 << QStringLiteral("\u00ED\u00A0\u20AC");
    // ASCII bytes mean the same in both encodings; UTF-8 is the answer expected.
    QTest::newRow("plain ascii") << QByteArray("STR1 = a") << Encoding::Utf8 << QStringLiteral("STR1 = a");
    QTest::newRow("empty file") << QByteArray() << Encoding::Utf8 << QString();
    QTest::newRow("mark only") << QByteArray("\xEF\xBB\xBF") << Encoding::Utf8WithBom << QString();
    // The mark is final: the stray 0xB0 becomes a replacement character and does not switch the
    // file to Windows-1252.
    QTest::newRow("mark decides over bad bytes")
        << QByteArray("\xEF\xBB\xBF\xB0") << Encoding::Utf8WithBom << QStringLiteral("\uFFFD");
    QTest::newRow("utf-16 mark is not kept")
        << QByteArray("\xFF\xFE") + utf16(QStringLiteral("a"), QSysInfo::LittleEndian) << Encoding::Utf16LE
        << QStringLiteral("a");
}

void TestTextFileDecoder::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Encoding, encoding);
    QFETCH(QString, text);

    QCOMPARE(TextFileDecoder::detect(bytes), encoding);
    QCOMPARE(TextFileDecoder::decode(bytes), text);
}

void TestTextFileDecoder::windows1252_matchesReferenceCodec()
{
    // Every byte from 0x80 up, compared with the codec Qt offers when it is built with ICU.
    QStringDecoder reference("windows-1252");
    // A build without the codec skips the test instead of failing it.
    if (!reference.isValid())
        QSKIP("This Qt build has no windows-1252 codec to compare with");
    QByteArray bytes;
    // The counter is an int because a char could not count up to 0xFF where it is signed. The
    // sequence starts with 0x80, which cannot begin a UTF-8 character, so detect() has to settle
    // on Windows-1252.
    for (int code = 0x80; code <= 0xFF; ++code)
        bytes.append(char(code));
    const QString expected = reference.decode(bytes);
    QCOMPARE(TextFileDecoder::detect(bytes), Encoding::Windows1252);
    QCOMPARE(TextFileDecoder::decode(bytes), expected);
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestTextFileDecoder)
#include "tst_textfiledecoder.moc"
