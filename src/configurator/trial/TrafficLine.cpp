#include "TrafficLine.h"

#include <QStringList>
#include <iterator>

namespace {

constexpr TrafficLine::Note allNotes[] = {
    TrafficLine::Note::Request, TrafficLine::Note::Answer,    TrafficLine::Note::Exception,
    TrafficLine::Note::Damaged, TrafficLine::Note::Late,      TrafficLine::Note::Foreign,
    TrafficLine::Note::Stale,   TrafficLine::Note::Discarded, TrafficLine::Note::TimeOut};

} // namespace

const char *TrafficLine::noteWord(Note note)
{
    switch (note) {
    case Note::Request:
        return "request";
    case Note::Answer:
        return "answer";
    case Note::Exception:
        return "exception";
    case Note::Damaged:
        return "damaged";
    case Note::Late:
        return "late";
    case Note::Foreign:
        return "foreign";
    case Note::Stale:
        return "stale";
    case Note::Discarded:
        return "discarded";
    case Note::TimeOut:
        break;
    }
    return "time-out";
}

QString TrafficLine::hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QString TrafficLine::text() const
{
    const QString direction = sent              ? QStringLiteral("TX")
                              : bytes.isEmpty() ? QStringLiteral("--")
                                                : QStringLiteral("RX");
    const QString slave = bytes.isEmpty() ? QStringLiteral("-") : QString::number(quint8(bytes.at(0)));
    const QString function = bytes.size() < 2 ? QStringLiteral("-") : hex(bytes.mid(1, 1));
    return QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
        .arg(QString::number(ms, 'f', 3), direction, slave, function, hex(bytes),
             QLatin1String(noteWord(note)));
}

bool TrafficLine::fromText(const QString &text, TrafficLine &line)
{
    const QStringList fields = text.split(QLatin1Char('\t'));
    if (fields.size() != 6)
        return false;
    bool ok = false;
    line.ms = fields.at(0).toDouble(&ok);
    if (!ok)
        return false;
    const QString &direction = fields.at(1);
    if (direction != QLatin1String("TX") && direction != QLatin1String("RX") &&
        direction != QLatin1String("--"))
        return false;
    line.sent = direction == QLatin1String("TX");
    line.bytes = QByteArray::fromHex(fields.at(4).toLatin1());
    if ((direction == QLatin1String("--")) != line.bytes.isEmpty())
        return false;
    for (const Note note : allNotes) {
        if (fields.at(5) == QLatin1String(noteWord(note))) {
            line.note = note;
            return true;
        }
    }
    return false;
}
