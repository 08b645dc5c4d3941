/*
 * Turns one line of log text into a CAN frame and a frame back into a line, keeping no state
 * between calls. Reading splits the line into at most four blank-separated fields and checks
 * layout, time stamp, direction and frame in that order, stopping at the first one that is wrong.
 * Helpers that take a LineComplaint have written the reason into the caller's error text by the
 * time they fail; the plain number and direction helpers leave that to their caller. The
 * identifier is read before the data, because it decides whether this is an error frame and so
 * which data forms are allowed.
 */
#include "CandumpLine.h"

#include "IntegerText.h"
#include "LanguageTable.h"
#include "WatchTexts.h"

#include <algorithm>

namespace {

constexpr quint32 errorFlag = 0x20000000; // bit 29 of an error frame's identifier in the log
constexpr quint32 extendedIdMask = 0x1FFFFFFF;
constexpr int standardIdDigits = 3;
constexpr int extendedIdDigits = 8;
constexpr int maxDataBytes = 8;
constexpr int maxFdDataBytes = 64;
constexpr int microDigits = 6;
constexpr int maxSecondDigits = 12;
constexpr quint8 fdBitRateSwitch = 0x1;
constexpr quint8 fdErrorState = 0x2;

bool isBlank(char c)
{
    // '\r' counts as a blank, so a line from a log with CR LF ends does not carry the '\r' into
    // its last field.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::optional<quint32> hexNumber(QByteArrayView text)
{
    // Eight digits fill the 32 bits exactly; a ninth would shift the first one out unnoticed.
    if (text.isEmpty() || text.size() > 8)
        return std::nullopt;
    quint32 value = 0;
    for (const char c : text) {
        const int digit = IntegerText::hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | quint32(digit);
    }
    return value;
}

std::optional<qint64> decimalNumber(QByteArrayView text)
{
    // 18 digits always fit; longer numbers are refused before they could overflow.
    constexpr qsizetype maxDigits = 18;
    if (text.isEmpty() || text.size() > maxDigits)
        return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Splits off the next blank-separated field of 'rest'.
QByteArrayView nextField(QByteArrayView &rest)
{
    qsizetype begin = 0;
    while (begin < rest.size() && isBlank(rest[begin]))
        ++begin;
    qsizetype end = begin;
    while (end < rest.size() && !isBlank(rest[end]))
        ++end;
    // At the end of the text the field is empty, which is how the callers recognise a missing
    // field.
    const QByteArrayView field = rest.sliced(begin, end - begin);
    rest = rest.sliced(end);
    return field;
}

// Why a line is damaged, in the language of the table.
struct LineComplaint {
    const LanguageTable &language;
    QString &text;
    void set(int index, const QString &what) { text = language.text(index).arg(what); }
    void set(int index, const QString &what, const QString &detail)
    {
        // Both values go in with one arg() call: what comes from the log and may itself contain
        // "%2", which a second, chained arg() would replace.
        text = language.text(index).arg(what, detail);
    }
};

// Takes "(seconds.microseconds)" to microseconds since the same zero: "(1700000000.123456)" gives
// 1700000000123456.
std::optional<qint64> timeStampUs(QByteArrayView text, LineComplaint &error)
{
    if (text.size() < 3 || text.front() != '(' || text.back() != ')') {
        error.set(WatchTexts::ReasonNotBracketed, CandumpLine::escaped(text));
        return std::nullopt;
    }
    const QByteArrayView inner = text.sliced(1, text.size() - 2);
    const qsizetype dot = inner.indexOf('.');
    const bool digitsOnly =
        std::all_of(inner.begin(), inner.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
    // Caught here so that a stamp of digits too long for decimalNumber() is reported as too large
    // and not as malformed. It needs a dot: without one, dot is -1 and the stamp fails further
    // down.
    if (digitsOnly && dot > maxSecondDigits) {
        error.set(WatchTexts::ReasonStampTooLarge, CandumpLine::escaped(text));
        return std::nullopt;
    }
    const std::optional<qint64> seconds = dot > 0 ? decimalNumber(inner.first(dot)) : std::nullopt;
    const QByteArrayView microText = dot > 0 ? inner.sliced(dot + 1) : QByteArrayView();
    // Exactly six digits are required, since the digits are taken as a count of microseconds: ".5"
    // read that way would be 5 microseconds, not half a second.
    const std::optional<qint64> micro =
        microText.size() == microDigits ? decimalNumber(microText) : std::nullopt;
    if (!seconds || !micro) {
        error.set(WatchTexts::ReasonNotSeconds, CandumpLine::escaped(text));
        return std::nullopt;
    }
    // This limit also keeps the result in range: 253402300799 seconds are about 2.5e17
    // microseconds, and a qint64 holds about 9.2e18.
    if (*seconds > CandumpLine::MaxSeconds) {
        error.set(WatchTexts::ReasonStampTooLarge, CandumpLine::escaped(text));
        return std::nullopt;
    }
    return *seconds * 1000000 + *micro;
}

// Sets the frame's identifier, or its type and error classes when bit 29 is set. The number of
// digits counts as well as the value: "7FF" is the highest short identifier, "800" is refused, and
// "00000800" is a 29-bit one. Eight digits above 3FFFFFFF, with bit 30 or 31 set, are refused.
bool setIdentifier(QByteArrayView text, QCanBusFrame &frame, LineComplaint &error)
{
    const std::optional<quint32> id = hexNumber(text);
    if (!id || (text.size() != standardIdDigits && text.size() != extendedIdDigits) ||
        (text.size() == standardIdDigits && *id > 0x7FF) || *id > (extendedIdMask | errorFlag)) {
        error.set(WatchTexts::ReasonIdentifier, CandumpLine::escaped(text));
        return false;
    }
    if (*id & errorFlag) {
        // The type has to be set first: QCanBusFrame ignores setError() on a frame that is not an
        // error frame. "20000080" gives an error frame with the class bits 0x80.
        frame.setFrameType(QCanBusFrame::ErrorFrame);
        frame.setError(QCanBusFrame::FrameErrors::fromInt(int(*id & extendedIdMask)));
        return true;
    }
    frame.setFrameId(*id);
    // The format follows the digits, not the value: "181" and "00000181" are the same number but
    // two different identifiers on the bus. It is set after setFrameId(), which chooses a format
    // from the value alone.
    frame.setExtendedFrameFormat(text.size() == extendedIdDigits);
    return true;
}

// Above 8 bytes CAN FD knows only these payload sizes, so 9 or 63 bytes cannot be one frame's
// data.
bool isFdLength(qsizetype bytes)
{
    return bytes <= 8 || bytes == 12 || bytes == 16 || bytes == 20 || bytes == 24 || bytes == 32 ||
           bytes == 48 || bytes == 64;
}

std::optional<QByteArray> dataBytes(QByteArrayView text, int maxBytes, LineComplaint &error)
{
    if (text.size() % 2 != 0 || text.size() > 2 * maxBytes) {
        error.set(WatchTexts::ReasonDataLength, CandumpLine::escaped(text), QString::number(maxBytes));
        return std::nullopt;
    }
    // The bytes may start uninitialized because the loop either writes each of them or gives the
    // array up.
    QByteArray bytes(text.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int high = IntegerText::hexDigit(text[2 * i]);
        const int low = IntegerText::hexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            // Names the whole data and the pair at fault: for "11G2" the detail is "G2".
            error.set(WatchTexts::ReasonDataByte, CandumpLine::escaped(text),
                      CandumpLine::escaped(text.sliced(2 * i, 2)));
            return std::nullopt;
        }
        bytes[i] = char(high << 4 | low);
    }
    return bytes;
}

bool setRemoteLength(QByteArrayView text, QCanBusFrame &frame, LineComplaint &error)
{
    // "R" alone, or "R" and the requested length 0 to 8.
    const QByteArrayView length = text.sliced(1);
    if (length.size() > 1 || (length.size() == 1 && (length[0] < '0' || length[0] > '8'))) {
        error.set(WatchTexts::ReasonRemoteLength, CandumpLine::escaped(text));
        return false;
    }
    frame.setFrameType(QCanBusFrame::RemoteRequestFrame);
    // A remote frame carries no data; the size of its zero-filled payload stands for the requested
    // length. "R8" gives eight zero bytes, while "R" and "R0" both give an empty payload, which
    // format() writes as "R".
    frame.setPayload(QByteArray(length.isEmpty() ? 0 : length[0] - '0', '\0'));
    return true;
}

// Expects text from the second "#" on: for "181##11122" it is "#11122", so the flags are 1 and the
// data is 11 22.
bool setFdData(QByteArrayView text, QCanBusFrame &frame, LineComplaint &error)
{
    // "#", the flags digit, then the data.
    const int flags = text.size() >= 2 ? IntegerText::hexDigit(text[1]) : -1;
    // Also covers a text without a flags digit, so the slice at 2 below stays within the text.
    if (flags < 0 || frame.frameType() == QCanBusFrame::ErrorFrame) {
        error.set(WatchTexts::ReasonFdFlags, CandumpLine::escaped(text));
        return false;
    }
    std::optional<QByteArray> bytes = dataBytes(text.sliced(2), maxFdDataBytes, error);
    if (!bytes)
        return false;
    if (!isFdLength(bytes->size())) {
        error.set(WatchTexts::ReasonFdLength, QString::number(bytes->size()));
        return false;
    }
    frame.setFlexibleDataRateFormat(true);
    // Only these two bits are taken over; a digit with higher bits is accepted and they are
    // dropped, so 5 sets the bit rate switch alone.
    frame.setBitrateSwitch(flags & fdBitRateSwitch);
    frame.setErrorStateIndicator(flags & fdErrorState);
    frame.setPayload(*bytes);
    return true;
}

bool setFrame(QByteArrayView text, QCanBusFrame &frame, LineComplaint &error)
{
    const qsizetype hash = text.indexOf('#');
    if (hash < 0) {
        error.set(WatchTexts::ReasonNoHash, CandumpLine::escaped(text));
        return false;
    }
    // Set before the identifier, which may change the type to an error frame; the other way round,
    // that type would be lost.
    frame.setFrameType(QCanBusFrame::DataFrame);
    if (!setIdentifier(text.first(hash), frame, error))
        return false;
    const QByteArrayView after = text.sliced(hash + 1);
    if (after.startsWith('#'))
        return setFdData(after, frame, error);
    // "R" is no hexadecimal digit, so it cannot be the start of data bytes.
    if (after.startsWith('R') || after.startsWith('r')) {
        if (frame.frameType() == QCanBusFrame::ErrorFrame) {
            error.set(WatchTexts::ReasonRemoteError, CandumpLine::escaped(text));
            return false;
        }
        return setRemoteLength(after, frame, error);
    }
    const std::optional<QByteArray> bytes = dataBytes(after, maxDataBytes, error);
    if (!bytes)
        return false;
    frame.setPayload(*bytes);
    return true;
}

std::optional<CandumpLine::Direction> directionOf(QByteArrayView flag)
{
    // Nothing after the frame is a valid line; any other text than R or T is damage.
    if (flag.isEmpty())
        return CandumpLine::Direction::Unmarked;
    if (flag == "R" || flag == "r")
        return CandumpLine::Direction::Received;
    if (flag == "T" || flag == "t")
        return CandumpLine::Direction::Sent;
    return std::nullopt;
}

// With bytes set, everything from 0x80 up is escaped, since the encoding of raw bytes is unknown:
// 0xE9 becomes \xe9. Without it c is a Unicode character, and only the control characters 0x80 to
// 0x9F are escaped there, so U+00E9 stays readable.
void appendEscaped(QString &out, char32_t c, bool bytes)
{
    switch (c) {
    case '\n':
        out += QLatin1String("\\n");
        return;
    case '\r':
        out += QLatin1String("\\r");
        return;
    case '\t':
        out += QLatin1String("\\t");
        return;
    case '\\':
        // Doubled so that a backslash and an "n" in the text stay distinct from an escaped line
        // end.
        out += QLatin1String("\\\\");
        return;
    default:
        break;
    }
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && (bytes || c < 0xA0)))
        out += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    else
        out += QString::fromUcs4(&c, 1);
}

} // namespace

// On failure interfaceName is already set and line.frame may be partly filled, so use them only
// after true. The line's own interfaceName and lineNumber are left to the caller.
bool CandumpLine::parse(QByteArrayView text, CandumpLine &line, QByteArrayView &interfaceName, QString &error,
                        const LanguageTable &language)
{
    LineComplaint complaint{language, error};
    QByteArrayView rest = text;
    const QByteArrayView stampText = nextField(rest);
    interfaceName = nextField(rest);
    const QByteArrayView frameText = nextField(rest);
    const QByteArrayView flag = nextField(rest);
    const QByteArrayView extra = nextField(rest);
    // Fewer than three fields leave frameText empty; a fifth field makes extra non-empty.
    if (frameText.isEmpty() || !extra.isEmpty()) {
        complaint.text = language.text(WatchTexts::ReasonLayout);
        return false;
    }
    const std::optional<qint64> stampUs = timeStampUs(stampText, complaint);
    if (!stampUs)
        return false;
    const std::optional<Direction> dir = directionOf(flag);
    if (!dir) {
        complaint.set(WatchTexts::ReasonDirection, escaped(flag));
        return false;
    }
    // The caller may pass the same line again and again; a fresh frame keeps flags such as FD or
    // extended format from the previous one out of this one.
    line.frame = QCanBusFrame();
    if (!setFrame(frameText, line.frame, complaint))
        return false;
    line.direction = *dir;
    line.frame.setLocalEcho(*dir == Direction::Sent);
    line.frame.setTimeStamp(QCanBusFrame::TimeStamp(*stampUs / 1000000, *stampUs % 1000000));
    return true;
}

std::optional<CandumpLine> CandumpLine::parse(QStringView line, QString &error, const LanguageTable &language)
{
    const QByteArray bytes = line.toLatin1();
    CandumpLine result;
    QByteArrayView interfaceName;
    if (!parse(bytes, result, interfaceName, error, language))
        return std::nullopt;
    // Copied into a string here, because the view points into bytes, which ends with this call.
    result.interfaceName = QString::fromLatin1(interfaceName);
    return result;
}

QString CandumpLine::format(const QCanBusFrame &frame, const QString &interfaceName)
{
    const QCanBusFrame::TimeStamp stamp = frame.timeStamp();
    QString id;
    QString data;
    switch (frame.frameType()) {
    case QCanBusFrame::ErrorFrame:
        id = QStringLiteral("%1").arg(errorFlag | (quint32(frame.error().toInt()) & extendedIdMask),
                                      extendedIdDigits, 16, QLatin1Char('0'));
        // Error detail is written as exactly eight bytes: a shorter payload is filled with zeros,
        // a longer one cut.
        data = QString::fromLatin1(frame.payload().leftJustified(maxDataBytes, '\0', true).toHex());
        break;
    case QCanBusFrame::RemoteRequestFrame:
        data = frame.payload().isEmpty() ? QStringLiteral("R")
                                         : QStringLiteral("R%1").arg(frame.payload().size());
        break;
    default:
        if (frame.hasFlexibleDataRateFormat()) {
            const int flags = (frame.hasBitrateSwitch() ? fdBitRateSwitch : 0) |
                              (frame.hasErrorStateIndicator() ? fdErrorState : 0);
            // This "#" is the second one; the first comes from the line's pattern. Flags 1 and
            // data 11 22 give "#11122", and with it "181##11122".
            data = QStringLiteral("#%1").arg(flags, 1, 16) +
                   QString::fromLatin1(frame.payload().left(maxFdDataBytes).toHex());
        } else {
            data = QString::fromLatin1(frame.payload().left(maxDataBytes).toHex());
        }
        break;
    }
    // Only the error frame branch has set id; other frames get three or eight digits by their
    // format, which is what setIdentifier() goes by when reading.
    if (id.isEmpty())
        id = QStringLiteral("%1").arg(frame.frameId(),
                                      frame.hasExtendedFrameFormat() ? extendedIdDigits : standardIdDigits,
                                      16, QLatin1Char('0'));
    // The microseconds are padded to the six digits that timeStampUs() requires: 42 becomes
    // ".000042". The texts are inserted last and together, so a "%" in the interface name is not
    // taken for a place to fill.
    QString line = QStringLiteral("(%1.%2) %3 %4#%5")
                       .arg(stamp.seconds(), 10, 10, QLatin1Char('0'))
                       .arg(stamp.microSeconds(), microDigits, 10, QLatin1Char('0'))
                       .arg(interfaceName, id.toUpper(), data.toUpper());
    if (frame.hasLocalEcho())
        line += QLatin1String(" T");
    return line;
}

qint64 CandumpLine::microseconds(const QCanBusFrame &frame)
{
    const QCanBusFrame::TimeStamp stamp = frame.timeStamp();
    // The inverse of the split in parse(): 1700000000 s and 123456 us give 1700000000123456.
    return stamp.seconds() * 1000000 + stamp.microSeconds();
}

QString CandumpLine::escaped(QByteArrayView text)
{
    QString out;
    out.reserve(text.size());
    for (const char c : text)
        appendEscaped(out, char32_t(uchar(c)), true);
    return out;
}

QString CandumpLine::escaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    // Goes by whole code points, so a character stored as a surrogate pair is not torn into two
    // halves.
    for (const char32_t c : text.toUcs4())
        appendEscaped(out, c, false);
    return out;
}
