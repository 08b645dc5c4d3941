/*
 * Walks once through the text, past blanks, sign and prefix, and then adds up digits in the base
 * the prefix chose. Any character that is no digit of that base ends the parse without a value.
 */
#include "IntegerText.h"

namespace {

int digitValue(QChar c, int base)
{
    const ushort u = c.unicode();
    int value = -1;
    if (u >= '0' && u <= '9')
        value = u - '0';
    else if (u >= 'a' && u <= 'f')
        value = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        value = u - 'A' + 10;
    // The letter a gives 10, a digit in base 16 but refused in base 10.
    return value < base ? value : -1;
}

// Length of the hexadecimal prefix at position pos, or 0 when there is none.
int hexPrefixLength(const QString &text, int pos)
{
    const QStringView rest = QStringView(text).mid(pos);
    if (rest.startsWith(u"0x") || rest.startsWith(u"0X"))
        return 2;
    if (rest.startsWith(u'$') || rest.startsWith(u'x') || rest.startsWith(u'X'))
        return 1;
    return 0;
}

} // namespace

std::optional<qint32> IntegerText::parse(const QString &text)
{
    int pos = 0;
    const int length = int(text.size());
    while (pos < length && text.at(pos) == u' ')
        ++pos;

    bool negative = false;
    if (pos < length && (text.at(pos) == u'+' || text.at(pos) == u'-')) {
        negative = text.at(pos) == u'-';
        ++pos;
    }

    const int prefix = hexPrefixLength(text, pos);
    const int base = prefix > 0 ? 16 : 10;
    pos += prefix;
    // Refuses a text without digits, such as "-" or "$".
    if (pos >= length)
        return std::nullopt;

    constexpr qint64 limit = qint64(1) << 31; // magnitude of the most negative value
    qint64 magnitude = 0;
    for (; pos < length; ++pos) {
        const int digit = digitValue(text.at(pos), base);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        // Checked after each digit, so the 64-bit magnitude cannot overflow however long the text
        // is.
        if (magnitude > limit)
            return std::nullopt;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    // The positive range is one shorter: "-2147483648" passes, "2147483648" does not.
    if (value > limit - 1)
        return std::nullopt;
    return qint32(value);
}

qint32 IntegerText::valueOrMinusOne(const QString &text)
{
    return parse(text).value_or(-1);
}
