#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

// What spreadsheets put in the cells of a CSV file, read as the tables' values: the short forms of
// the drop-down choices, their own words for true and false, numbers with thousands grouping,
// cells they would run as formulas, and workbooks saved in their own format.
class SheetValues {
public:
    // The short forms a drop-down or check-box choice also answers to. The numbers of the Modbus
    // types are the function codes that read (COB Request, reads) or write (COB Setting) them.
    static QStringList shortForms(const QString &choice, bool reads);

    // A whole number as a spreadsheet of the file's locale writes it: thousands grouped by '.' in
    // a semicolon file or by ',' in a comma file (or by spaces in either), a fraction of zeros
    // after the other mark. Empty when the text is no such number; a tab file is read without
    // grouping, as its locale is not known.
    static QString groupedWholeNumber(const QString &field, QChar separator);

    // A cell a spreadsheet would run as a formula (or one starting with the quote that protects
    // such a cell).
    static bool startsLikeFormula(const QString &text);

    // .xlsx, .ods or .xls bytes.
    static bool isSpreadsheetWorkbook(const QByteArray &bytes);
};
