#include "TextFileDecoder.h"

#include <QStringDecoder>

#include <array>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LEBom("\xFF\xFE", 2);
const QByteArray kUtf16BEBom("\xFE\xFF", 2);

// Windows-1252 differs from Latin-1 only in 0x80-0x9F. The five codes it leaves undefined keep
// the C1 control character of the same value, as Windows itself decodes them.
constexpr std::array<char16_t, 32> kHighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

QString decodeWith(QStringConverter::Encoding encoding, const QByteArray &bytes)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace

TextFileDecoder::Encoding TextFileDecoder::detect(const QByteArray &bytes)
{
    if (bytes.startsWith(kUtf8Bom))
        return Encoding::Utf8WithBom;
    if (bytes.startsWith(kUtf16LEBom))
        return Encoding::Utf16LE;
    if (bytes.startsWith(kUtf16BEBom))
        return Encoding::Utf16BE;
    return isValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Windows1252;
}

QString TextFileDecoder::decode(const QByteArray &bytes)
{
    switch (detect(bytes)) {
    case Encoding::Utf8WithBom:
        return decodeWith(QStringConverter::Utf8, bytes.mid(kUtf8Bom.size()));
    case Encoding::Utf16LE:
        return decodeWith(QStringConverter::Utf16LE, bytes.mid(kUtf16LEBom.size()));
    case Encoding::Utf16BE:
        return decodeWith(QStringConverter::Utf16BE, bytes.mid(kUtf16BEBom.size()));
    case Encoding::Utf8:
        return decodeWith(QStringConverter::Utf8, bytes);
    case Encoding::Windows1252:
        break;
    }
    return fromWindows1252(bytes);
}

bool TextFileDecoder::isValidUtf8(const QByteArray &bytes)
{
    // Stateless: a sequence cut off at the end of the file counts as an error too.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

QString TextFileDecoder::fromWindows1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code >= 0x80 && code <= 0x9F)
            text.append(QChar(kHighControlRange[code - 0x80]));
        else
            text.append(QChar(char16_t(code)));
    }
    return text;
}
