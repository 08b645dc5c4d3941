/*
 * Reads separated text into records and writes records back as bytes. parse() first settles the
 * separator, from a declaration or by counting, then goes through the text once, one character at
 * a time, with a flag for being inside quotes. Text line numbers are counted along the way, so
 * that records and errors can point to their place. compose() quotes each field as needed and
 * joins the fields into lines.
 */
#include "CsvText.h"

#include <algorithm>
#include <utility>

namespace {

bool isControl(QChar c)
{
    return c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n';
}

// Spreadsheets that want a reader to know the separator write "sep=;" as the first line.
QChar declaredSeparator(const QString &text)
{
    const qsizetype end = text.indexOf(u'\n');
    const QString first = text.left(end < 0 ? text.size() : end).trimmed();
    // Trimming removes the CR of a CRLF line end, so "sep=;" is five characters long and the
    // separator is the one at index 4.
    if (first.size() == 5 && first.startsWith(QLatin1String("sep="), Qt::CaseInsensitive))
        return first.at(4);
    return {};
}

// The one of comma, semicolon and tab that one of the first lines holds most often outside
// quotes (a title line above the header holds few or none); a comma when there is none.
QChar separatorOf(const QString &text)
{
    constexpr int linesLooked = 10;
    const QString candidates = QStringLiteral(",;\t");
    int counts[3] = {0, 0, 0};
    int best[3] = {0, 0, 0};
    int lines = 0;
    bool quoted = false;
    for (const QChar c : text) {
        // A doubled quote flips the flag twice and so leaves it as it was.
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && c == u'\n') {
            // Keeps the highest count of any single line and sets the counter back to 0 for the
            // next. A title without separators followed by "a;b;c" gives the semicolon a best of
            // 2.
            for (int i = 0; i < 3; ++i)
                best[i] = std::max(best[i], std::exchange(counts[i], 0));
            if (++lines == linesLooked)
                break;
        } else if (!quoted) {
            const qsizetype which = candidates.indexOf(c);
            if (which >= 0)
                ++counts[which];
        }
    }
    // The last line may have no LF, so its counts are still waiting to be taken in.
    for (int i = 0; i < 3; ++i)
        best[i] = std::max(best[i], counts[i]);
    // On a tie max_element returns the first, so a comma wins over a semicolon and a semicolon
    // over a tab.
    const int winner = int(std::max_element(best, best + 3) - best);
    return best[winner] > 0 ? candidates.at(winner) : QChar(u',');
}

bool allEmpty(const QStringList &fields)
{
    return std::all_of(fields.cbegin(), fields.cend(), [](const QString &field) { return field.isEmpty(); });
}

} // namespace

CsvText::Parsed CsvText::parse(const QString &text)
{
    Parsed parsed;
    parsed.separator = declaredSeparator(text);
    int line = 1;
    qsizetype start = 0;
    if (!parsed.separator.isNull()) {
        parsed.declaredSeparator = true;
        start = text.indexOf(u'\n') + 1;
        line = 2;
    } else {
        parsed.separator = separatorOf(text);
    }
    Record record{line, {}};
    QString field;
    bool inQuotes = false;
    int quoteLine = 0;
    const auto endRecord = [&](int nextLine) {
        // The last field of a record has no separator after it and is added here. The record is
        // started afresh even when it was empty and dropped, so the next one gets its own line
        // number.
        record.fields.append(field);
        field.clear();
        if (!allEmpty(record.fields))
            parsed.records.append(record);
        record = Record{nextLine, {}};
    };
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Tested before the quote handling, so it applies inside quoted fields too; the records
        // read so far are thrown away.
        if (isControl(c)) {
            parsed.fault = Parsed::Fault::NotText;
            parsed.errorLine = line;
            parsed.error = QStringLiteral("control character %1").arg(c.unicode());
            parsed.records.clear();
            return parsed;
        }
        if (inQuotes) {
            // Two quotes inside a quoted field stand for one, and the second is skipped: "a""b" is
            // read as a"b.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field.append(c);
                ++i;
            } else if (c == u'"') {
                inQuotes = false;
            } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
                continue; // a line break inside a field is kept as LF
            } else {
                if (c == u'\n')
                    ++line;
                field.append(c);
            }
        } else if (c == u'"' && field.isEmpty()) {
            // A quote opens a quoted field only while the field is still empty; in 5" pipe it is
            // kept as an ordinary character.
            inQuotes = true;
            quoteLine = line;
        } else if (c == parsed.separator) {
            record.fields.append(field);
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            continue; // the LF ends the record
        } else if (c == u'\n' || c == u'\r') {
            ++line;
            endRecord(line);
        } else {
            field.append(c);
        }
    }
    if (inQuotes) {
        parsed.fault = Parsed::Fault::UnclosedQuote;
        parsed.errorLine = quoteLine;
        parsed.error = QStringLiteral("quote never closed");
        parsed.records.clear();
        return parsed;
    }
    // Ends a last record that has no line end. After a final line end this record has one empty
    // field and is dropped.
    endRecord(line);
    return parsed;
}

QString CsvText::quoted(const QString &field, QChar separator)
{
    const bool needsQuotes = field.contains(separator) || field.contains(u'"') || field.contains(u'\n') ||
                             field.contains(u'\r') || field.startsWith(u' ') || field.endsWith(u' ');
    if (!needsQuotes)
        return field;
    QString escaped = field;
    // The inner quotes must be doubled before the outer ones are added, or the outer ones would be
    // doubled as well.
    escaped.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

QByteArray CsvText::compose(const QList<QStringList> &records, QChar separator)
{
    QString text;
    for (const QStringList &record : records) {
        QStringList fields;
        for (const QString &field : record)
            fields.append(quoted(field, separator));
        text += fields.join(separator) + QStringLiteral("\r\n");
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}
