#include "CsvText.h"

#include <algorithm>

namespace {

bool isControl(QChar c)
{
    return c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n';
}

QChar separatorOf(const QString &text)
{
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u';')
            ++semicolons;
    }
    return semicolons > commas ? QChar(u';') : QChar(u',');
}

bool allEmpty(const QStringList &fields)
{
    return std::all_of(fields.cbegin(), fields.cend(), [](const QString &field) { return field.isEmpty(); });
}

} // namespace

CsvText::Parsed CsvText::parse(const QString &text)
{
    Parsed parsed;
    parsed.separator = separatorOf(text);
    int line = 1;
    Record record{1, {}};
    QString field;
    bool inQuotes = false;
    int quoteLine = 0;
    const auto endRecord = [&](int nextLine) {
        record.fields.append(field);
        field.clear();
        if (!allEmpty(record.fields))
            parsed.records.append(record);
        record = Record{nextLine, {}};
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isControl(c)) {
            parsed.fault = Parsed::Fault::NotText;
            parsed.errorLine = line;
            parsed.error = QStringLiteral("control character %1").arg(c.unicode());
            parsed.records.clear();
            return parsed;
        }
        if (inQuotes) {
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
