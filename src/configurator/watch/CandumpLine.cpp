/*
 * Converts between one text line of a CAN log and a QCanBusFrame. parse() splits the line into
 * three fields and passes their parts to the helpers above it; each sets the error text before it
 * reports failure, and the first failure ends the parse. The identifier has to be read before the
 * data, because it settles whether the frame is an error frame. format() goes the other way and
 * writes the same layout with upper-case digits.
 */
#include "CandumpLine.h"

namespace {

constexpr quint32 errorFlag = 0x20000000; // bit 29 of an error frame's identifier in the log
constexpr quint32 extendedIdMask = 0x1FFFFFFF;
constexpr int standardIdDigits = 3;
constexpr int extendedIdDigits = 8;
constexpr int maxDataBytes = 8;
constexpr int microDigits = 6;

// Refuses empty text and numbers beyond 32 bits, for which toUInt reports failure.
std::optional<quint32> hexNumber(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    // toUInt accepts a sign and a "0x" prefix; the log has bare digits only.
    if (!ok || text.front() == u'+' || text.front() == u'-' || text.contains(u'x') || text.contains(u'X'))
        return std::nullopt;
    return quint32(value);
}

std::optional<QCanBusFrame::TimeStamp> timeStamp(QStringView text, QString &error)
{
    // Three characters are the least, so there is something between the brackets and inner.front()
    // below has a character to look at.
    if (text.size() < 3 || text.front() != u'(' || text.back() != u')') {
        error = QStringLiteral("the time stamp \"%1\" is not in brackets").arg(text);
        return std::nullopt;
    }
    const QStringView inner = text.mid(1, text.size() - 2);
    const qsizetype dot = inner.indexOf(u'.');
    bool secondsOk = false;
    bool microOk = false;
    // The dot needs something before it; otherwise secondsOk stays false and the stamp is refused
    // below.
    const qint64 seconds = dot > 0 ? inner.left(dot).toLongLong(&secondsOk) : 0;
    const QStringView micro = dot > 0 ? inner.mid(dot + 1) : QStringView();
    // Exactly six digits are required: "1.5" means half a second, and read as a plain number it
    // would become 5 microseconds.
    const qint64 microseconds = micro.size() == microDigits ? micro.toLongLong(&microOk) : 0;
    if (!secondsOk || !microOk || seconds < 0 || microseconds < 0 || inner.front() == u'+') {
        error = QStringLiteral("the time stamp \"%1\" is not seconds.microseconds").arg(text);
        return std::nullopt;
    }
    return QCanBusFrame::TimeStamp(seconds, microseconds);
}

bool setIdentifier(QStringView text, QCanBusFrame &frame, QString &error)
{
    const std::optional<quint32> id = hexNumber(text);
    // Three digits reach up to 7FF, so 800 is refused; eight digits may use bits 0 to 29, up to
    // 3FFFFFFF.
    if (!id || (text.size() != standardIdDigits && text.size() != extendedIdDigits) ||
        (text.size() == standardIdDigits && *id > 0x7FF) || *id > (extendedIdMask | errorFlag)) {
        error = QStringLiteral("the identifier \"%1\" is neither 3 nor 8 hexadecimal digits of a CAN "
                               "identifier")
                    .arg(text);
        return false;
    }
    // Only the eight-digit form can have this bit. 20000040 becomes an error frame with the error
    // classes 0x40 and gets no frame identifier.
    if (*id & errorFlag) {
        frame.setFrameType(QCanBusFrame::ErrorFrame);
        frame.setError(QCanBusFrame::FrameErrors::fromInt(int(*id & extendedIdMask)));
        return true;
    }
    frame.setFrameId(*id);
    // The number of digits decides, not the value: 123 is a standard identifier, 00000123 an
    // extended one with the same number.
    frame.setExtendedFrameFormat(text.size() == extendedIdDigits);
    return true;
}

std::optional<QByteArray> dataBytes(QStringView text, QString &error)
{
    QByteArray bytes;
    // Checked before the loop, which can then take two digits at a time.
    if (text.size() % 2 != 0 || text.size() > 2 * maxDataBytes) {
        error = QStringLiteral("the data \"%1\" is not 0 to 8 bytes of two hexadecimal digits").arg(text);
        return std::nullopt;
    }
    for (qsizetype i = 0; i < text.size(); i += 2) {
        const std::optional<quint32> byte = hexNumber(text.mid(i, 2));
        if (!byte) {
            error = QStringLiteral("the data \"%1\" holds \"%2\", which is not a hexadecimal byte")
                        .arg(text, text.mid(i, 2));
            return std::nullopt;
        }
        bytes.append(char(*byte));
    }
    return bytes;
}

bool setRemoteLength(QStringView text, QCanBusFrame &frame, QString &error)
{
    // "R" alone, or "R" and the requested length 0 to 8.
    const QStringView length = text.mid(1);
    if (length.size() > 1 || (length.size() == 1 && (length[0] < u'0' || length[0] > u'8'))) {
        error = QStringLiteral("the remote frame \"%1\" has no length 0 to 8").arg(text);
        return false;
    }
    frame.setFrameType(QCanBusFrame::RemoteRequestFrame);
    // The payload's size is what keeps the requested length: "R4" gives four zero bytes, from
    // which format() writes "R4" again.
    frame.setPayload(QByteArray(length.isEmpty() ? 0 : length[0].unicode() - u'0', '\0'));
    return true;
}

} // namespace

std::optional<CandumpLine> CandumpLine::parse(QStringView line, QString &error)
{
    // Runs of spaces count as one separator, but a fourth field makes the line invalid.
    const QList<QStringView> fields = line.trimmed().split(u' ', Qt::SkipEmptyParts);
    if (fields.size() != 3) {
        error = QStringLiteral("expected \"(time) interface identifier#data\"");
        return std::nullopt;
    }
    const std::optional<QCanBusFrame::TimeStamp> stamp = timeStamp(fields[0], error);
    if (!stamp)
        return std::nullopt;
    const QStringView frameText = fields[2];
    const qsizetype hash = frameText.indexOf(u'#');
    if (hash < 0) {
        error = QStringLiteral("\"%1\" has no \"#\" between identifier and data").arg(frameText);
        return std::nullopt;
    }
    const QStringView after = frameText.mid(hash + 1);
    if (after.startsWith(u'#')) {
        error =
            QStringLiteral("\"%1\" is a CAN FD frame, which this log reader does not take").arg(frameText);
        return std::nullopt;
    }
    CandumpLine result;
    QCanBusFrame &frame = result.frame;
    // The default; setIdentifier() and setRemoteLength() replace it where the text says otherwise.
    frame.setFrameType(QCanBusFrame::DataFrame);
    if (!setIdentifier(frameText.left(hash), frame, error))
        return std::nullopt;
    // R is no hexadecimal digit, so it cannot be the start of data.
    if (after.startsWith(u'R') || after.startsWith(u'r')) {
        // Refused here because setRemoteLength() would overwrite the error type.
        if (frame.frameType() == QCanBusFrame::ErrorFrame) {
            error = QStringLiteral("\"%1\" is an error frame marked remote").arg(frameText);
            return std::nullopt;
        }
        if (!setRemoteLength(after, frame, error))
            return std::nullopt;
    } else {
        const std::optional<QByteArray> bytes = dataBytes(after, error);
        if (!bytes)
            return std::nullopt;
        frame.setPayload(*bytes);
    }
    frame.setTimeStamp(*stamp);
    result.interfaceName = fields[1].toString();
    return result;
}

QString CandumpLine::format(const QCanBusFrame &frame, const QString &interfaceName)
{
    const QCanBusFrame::TimeStamp stamp = frame.timeStamp();
    QString id;
    QString data;
    switch (frame.frameType()) {
    case QCanBusFrame::ErrorFrame:
        // The error classes are cut to 29 bits before the flag is added: 0x40 is written as
        // 20000040.
        id = QStringLiteral("%1").arg(errorFlag | (quint32(frame.error().toInt()) & extendedIdMask),
                                      extendedIdDigits, 16, QLatin1Char('0'));
        // Brought to exactly eight bytes, by adding zeros or cutting.
        data = QString::fromLatin1(frame.payload().leftJustified(maxDataBytes, '\0', true).toHex());
        break;
    case QCanBusFrame::RemoteRequestFrame:
        // A requested length of 0 is written as "R" alone, so "R0" from a log comes back without
        // its digit.
        data = frame.payload().isEmpty() ? QStringLiteral("R")
                                         : QStringLiteral("R%1").arg(frame.payload().size());
        break;
    default:
        data = QString::fromLatin1(frame.payload().left(maxDataBytes).toHex());
        break;
    }
    // Still empty for all but error frames. Leading zeros matter, since parse() tells the format
    // by the width: standard 0x12 becomes 012.
    if (id.isEmpty())
        id = QStringLiteral("%1").arg(frame.frameId(),
                                      frame.hasExtendedFrameFormat() ? extendedIdDigits : standardIdDigits,
                                      16, QLatin1Char('0'));
    // 5 s and 42 us become (0000000005.000042). The three texts go in with a single arg() call, so
    // a "%4" inside an interface name is not taken for a place to fill.
    return QStringLiteral("(%1.%2) %3 %4#%5")
        .arg(stamp.seconds(), 10, 10, QLatin1Char('0'))
        .arg(stamp.microSeconds(), microDigits, 10, QLatin1Char('0'))
        .arg(interfaceName, id.toUpper(), data.toUpper());
}

qint64 CandumpLine::microseconds(const QCanBusFrame &frame)
{
    const QCanBusFrame::TimeStamp stamp = frame.timeStamp();
    // 5 s and 42 us give 5000042.
    return stamp.seconds() * 1000000 + stamp.microSeconds();
}
