/*
 * Stateless helpers that reduce what a spreadsheet leaves in a field to values a table can match.
 * TableCsv compares the word lists with case and white space folded on both sides, so the
 * spellings here need not cover capitals. The number reader gives plain digits or an empty string,
 * and the last two functions look only at how the text or the bytes begin.
 */
#include "SheetValues.h"

#include "CobRequestTable.h"

#include <algorithm>

namespace {

bool allDigits(const QString &text)
{
    // all_of is true for an empty range, so the empty text has to be ruled out first.
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

} // namespace

QStringList SheetValues::shortForms(const QString &choice, bool reads)
{
    if (choice == CobRequestTable::standardCan())
        return {"CAN 2.0A", "2.0A", "11", "11 bits", "11 bit"};
    if (choice == CobRequestTable::extendedCan())
        return {"CAN 2.0B", "2.0B", "29", "29 bits", "29 bit"};
    // Function code 1 reads coils while 5 and 15 write them, so "1" names this type only when
    // reads is true.
    if (choice == u"Coil Status")
        return reads ? QStringList{"Coil", "Coils", "1"} : QStringList{"Coil", "Coils", "5", "15"};
    if (choice == u"Input Status")
        return {"Discrete Input", "Discrete Inputs", "2"};
    if (choice == u"Holding Register")
        return reads ? QStringList{"Holding", "Holding Registers", "3"}
                     : QStringList{"Holding", "Holding Registers", "6", "16"};
    if (choice == u"Input Register")
        return {"Input Registers", "4"};
    // The spreadsheets' own words for true and false in the languages they are used in.
    if (choice == u"Y")
        return {"yes", "1",    "true", "x",         "s\u00EC",    "si",  "s\u00ED", "vero",   "wahr",
                "ja",  "vrai", "oui",  "verdadero", "verdadeiro", "sim", "waar",    "prawda", "sann"};
    if (choice == u"N")
        return {"no",       "0",   "false",  "falso", "falsch",     "nein",  "faux",   "non",
                "n\u00E3o", "nao", "onwaar", "nee",   "fa\u0142sz", "falsz", "falskt", "nej"};
    return {};
}

QString SheetValues::groupedWholeNumber(const QString &field, QChar separator)
{
    QString text = field.trimmed();
    text.remove(u' ');
    text.remove(QChar(0x00A0));
    text.remove(QChar(0x202F));
    if (separator != u',' && separator != u';')
        return allDigits(text) ? text : QString();
    // In a semicolon file "1.234,00" loses ",00", splits into "1" and "234" and gives "1234".
    const QChar grouping = separator == u';' ? u'.' : u',';
    const QChar decimal = separator == u';' ? u',' : u'.';
    const qsizetype point = text.indexOf(decimal);
    if (point >= 0) {
        const QString fraction = text.mid(point + 1);
        // A mark with nothing after it is refused too, since allDigits is false for an empty
        // fraction.
        if (!allDigits(fraction) || fraction.count(u'0') != fraction.size())
            return {};
        text.truncate(point);
    }
    const QStringList groups = text.split(grouping);
    for (int i = 1; i < groups.size(); ++i) {
        if (groups.at(i).size() != 3)
            return {};
    }
    // Without this, "1234.567" in a semicolon file would pass as 1234567. Ungrouped digits form a
    // single group and skip both group checks.
    if (groups.size() > 1 && (groups.first().isEmpty() || groups.first().size() > 3))
        return {};
    text = groups.join(QString());
    return allDigits(text) ? text : QString();
}

bool SheetValues::startsLikeFormula(const QString &text)
{
    static const QString starts = QStringLiteral("=+-@\t'");
    return !text.isEmpty() && starts.contains(text.at(0));
}

bool SheetValues::isSpreadsheetWorkbook(const QByteArray &bytes)
{
    // .xlsx and .ods are zip archives; .xls is a compound document.
    return bytes.startsWith("PK\x03\x04") || bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
}
