/*
 * Writes table rows as CSV text and reads CSV text back into rows, with a list of the problems
 * met. The constructor collects the header names each column answers to, and further languages
 * have to be added before the import that relies on them. importText decodes, parses, finds the
 * header, maps its fields to columns and converts each field; a failure before the rows sets error
 * and returns early. ruleProblems runs the row checks on that result, and allProblems merges both
 * lists. Column 0 is the row number, so data column n is cell n - 1 of a row.
 */
#include "TableCsv.h"

#include "AtomicFile.h"
#include "Blanks.h"
#include "BoundedFile.h"
#include "CobRequestCheck.h"
#include "CobRequestTable.h"
#include "CobSettingCheck.h"
#include "CobSettingTable.h"
#include "CsvText.h"
#include "IntegerText.h"
#include "LanguageTable.h"
#include "SheetValues.h"
#include "TextFileDecoder.h"

#include <QDir>
#include <QLocale>
#include <algorithm>

namespace {

// Folds case and runs of white space, so " Address_WORD " equals "address_word". Both sides of a
// comparison have to pass through it.
QString normalised(const QString &name)
{
    return name.simplified().toCaseFolded();
}

QStringList choicesOf(const GridColumn &column)
{
    // A check box has no list of its own to match against; its cells hold "Y" or "N", and these
    // stand in as its choices.
    if (column.editor == GridColumn::Editor::CheckBox)
        return {QStringLiteral("Y"), QStringLiteral("N")};
    return column.choices;
}

bool isChoiceColumn(const GridColumn &column)
{
    return column.editor == GridColumn::Editor::Choice || column.editor == GridColumn::Editor::CheckBox;
}

// Above the header, a sheet may hold a few title lines.
constexpr int titleLinesLooked = 5;

} // namespace

TableCsv::TableCsv(Table table) : table(table)
{
    const bool reads = table == Table::Request;
    gridColumns = reads ? CobRequestTable::columns() : CobSettingTable::columns();
    const CobListFormat format = reads ? CobRequestTable::format() : CobSettingTable::format();
    headerNames.resize(gridColumns.size());
    // attribute.column indexes gridColumns as well, so a key and the titles of the same column end
    // up in one list.
    for (const CobListFormat::Attribute &attribute : format.attributes)
        headerNames[attribute.column].append(normalised(attribute.name));
    // The default titles are accepted without any language file having been read.
    LanguageTable english;
    english.Fill_Default_Language();
    acceptTitlesOf(english);
}

void TableCsv::acceptTitlesOf(const LanguageTable &language)
{
    for (int column = 0; column < gridColumns.size(); ++column) {
        const QString name = normalised(language[gridColumns.at(column).titleText]);
        // An empty title is left out, otherwise a blank header field would match that column.
        if (!name.isEmpty() && !headerNames.at(column).contains(name))
            headerNames[column].append(name);
    }
}

void TableCsv::acceptTitlesOfFolder(const QString &languageFolder)
{
    const QDir folder(languageFolder);
    for (const QString &file : folder.entryList({QStringLiteral("*.lng")}, QDir::Files)) {
        LanguageTable language;
        // Each file gets a fresh table filled with the defaults, so no title carries over from the
        // file before. A file that fails to read adds nothing.
        language.Fill_Default_Language();
        if (language.Read_Language_File(folder.filePath(file)))
            acceptTitlesOf(language);
    }
}

QByteArray TableCsv::exportRows(const TableRows &rows, const LanguageTable &language, QChar separator) const
{
    QList<QStringList> records;
    QStringList header;
    for (const GridColumn &column : gridColumns)
        header.append(language[column.titleText]);
    records.append(header);
    // gridColumns includes the row number and the rows do not, hence one less. value() gives an
    // empty field where a row is short, so each line has as many fields as the header.
    const int dataColumns = int(gridColumns.size()) - 1;
    for (int row = 0; row < rows.size(); ++row) {
        QStringList record{QString::number(row + 1)};
        for (int column = 0; column < dataColumns; ++column)
            record.append(protectedCell(rows.at(row).value(column)));
        records.append(record);
    }
    return CsvText::compose(records, separator);
}

QString TableCsv::exportFile(const QString &path, const TableRows &rows, const LanguageTable &language,
                             QChar separator) const
{
    return AtomicFile::write(path, exportRows(rows, language, separator));
}

int TableCsv::columnOfHeader(const QString &name) const
{
    const QString wanted = normalised(name);
    // Where two columns share a name, the leftmost one takes it.
    for (int column = 0; column < headerNames.size(); ++column) {
        if (headerNames.at(column).contains(wanted))
            return column;
    }
    return -1;
}

// Gives the choice in the table's own spelling, not the field's: in a Request table both "holding"
// and "3" become "Holding Register" if the column offers it.
QString TableCsv::choiceOf(int column, const QString &field) const
{
    const QString wanted = normalised(field);
    for (const QString &choice : choicesOf(gridColumns.at(column))) {
        if (normalised(choice) == wanted)
            return choice;
        for (const QString &form : SheetValues::shortForms(choice, table == Table::Request)) {
            if (normalised(form) == wanted)
                return choice;
        }
    }
    return {};
}

QString TableCsv::choiceOf(int column, const QString &field, QChar separator) const
{
    // Grouping is tried only on text that no choice or short form matches. "10.000" in a semicolon
    // file becomes "10000", which counts only if the column lists it.
    const QString choice = choiceOf(column, field);
    if (!choice.isEmpty())
        return choice;
    const QString number = SheetValues::groupedWholeNumber(field, separator);
    const QStringList &choices = gridColumns.at(column).choices;
    return number.isEmpty() || !choices.contains(number) ? QString() : number;
}

QString TableCsv::protectedCell(const QString &cell)
{
    // Negative numbers are affected too: "-5" is written as "'-5", and unprotectedField turns it
    // back into "-5".
    return SheetValues::startsLikeFormula(cell) ? u'\'' + cell : cell;
}

QString TableCsv::unprotectedField(const QString &field)
{
    // Only one quote goes: a cell "'a" is exported as "''a" and has to come back as "'a".
    return field.startsWith(u'\'') ? field.mid(1) : field;
}

bool TableCsv::isNumberColumn(int column) const
{
    // Every text column holds a number but the last, the mnemonic.
    return column > 0 && column < gridColumns.size() - 1 &&
           gridColumns.at(column).editor == GridColumn::Editor::Text;
}

// A refused choice stays in the cell as the file had it: the table's check refuses it until a
// choice is made, so nothing the user did not see is saved. A number column's text that is no
// whole number (a spreadsheet's "1.00E+03" or "$201.00") is named as such.
QString TableCsv::fieldToCell(int column, const QString &rawField, int line, QChar separator,
                              QList<Problem> &problems, const LanguageTable &language) const
{
    // The quote has to go before the tests below, or an exported "'-5" would be judged with its
    // quote.
    const QString field = unprotectedField(rawField);
    // A blank field is not a problem at this stage; whether the cell may stay empty is for the row
    // checks. In a choice column white space is reduced to an empty cell.
    if (Blanks::isBlank(field))
        return isChoiceColumn(gridColumns.at(column)) ? QString() : field;
    if (isNumberColumn(column) && !IntegerText::parse(field)) {
        problems.append({line, column, language[NotWholeNumber].arg(field.trimmed())});
        return field;
    }
    if (!isChoiceColumn(gridColumns.at(column)))
        return field;
    const QString choice = choiceOf(column, field, separator);
    if (choice.isEmpty()) {
        problems.append({line, column, language[NotAChoice].arg(field.trimmed())});
        return field.trimmed();
    }
    return choice;
}

int TableCsv::headerIndex(const QList<QStringList> &firstRecords) const
{
    for (int index = 0; index < firstRecords.size(); ++index) {
        // One recognised name is enough to make a record the header; unknown names beside it are
        // noted later by columnsOfHeader.
        for (const QString &name : firstRecords.at(index)) {
            if (columnOfHeader(name) >= 0)
                return index;
        }
    }
    return -1;
}

QList<int> TableCsv::columnsOfHeader(const QStringList &header, QStringList &notes,
                                     const LanguageTable &language) const
{
    // target gets one entry for each header field, ignored ones included, because importText looks
    // it up by field position.
    QList<int> target;
    for (const QString &name : header) {
        int column = columnOfHeader(name);
        if (column < 0 && !Blanks::isBlank(name))
            notes.append(language[UnknownColumn].arg(name.simplified()));
        // The first of two fields for the same column wins and the later one is ignored with a
        // note. A repeated row number column gives no note, as it is stored as -1.
        if (column >= 0 && target.contains(column)) {
            notes.append(language[ColumnTwice].arg(name.simplified()));
            column = -1;
        }
        target.append(column == 0 ? -1 : column); // the row numbers are the table's own
    }
    return target;
}

QList<int> TableCsv::missingColumns(const QList<int> &target) const
{
    // A column with a default in the list file, and the mnemonic, may be left out.
    const CobListFormat format =
        table == Table::Request ? CobRequestTable::format() : CobSettingTable::format();
    QList<int> missing;
    for (const CobListFormat::Attribute &attribute : format.attributes) {
        const bool optional = attribute.whenMissing.has_value() || attribute.column == gridColumns.size() - 1;
        if (!optional && !target.contains(attribute.column))
            missing.append(attribute.column);
    }
    // Table order matters to allProblems: these entries share a line and column 0 there, so its
    // stable sort keeps the order given here.
    std::sort(missing.begin(), missing.end());
    return missing;
}

TableCsv::Import TableCsv::importText(const QByteArray &bytes, int maxRows,
                                      const LanguageTable &language) const
{
    Import import;
    // Tested on the raw bytes before decoding, so a workbook gets its own message and not one
    // about a text line.
    if (SheetValues::isSpreadsheetWorkbook(bytes)) {
        import.error = language[SpreadsheetFile];
        return import;
    }
    QString text = TextFileDecoder::decode(bytes);
    // A byte order mark left in the text would stick to the first header name and keep it from
    // matching.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const CsvText::Parsed parsed = CsvText::parse(text);
    if (parsed.fault == CsvText::Parsed::Fault::NotText) {
        import.error = language[NotTextLine].arg(parsed.errorLine);
        return import;
    }
    if (parsed.fault == CsvText::Parsed::Fault::UnclosedQuote) {
        import.error = language[UnclosedQuoteLine].arg(parsed.errorLine);
        return import;
    }
    if (parsed.records.isEmpty()) {
        import.error = language[EmptyFile];
        return import;
    }

    QList<QStringList> firstRecords;
    // Five title lines and the header make six records at most; a header further down is not
    // found.
    for (const CsvText::Record &record : parsed.records.mid(0, titleLinesLooked + 1))
        firstRecords.append(record.fields);
    const int headerAt = headerIndex(firstRecords);
    if (headerAt < 0) {
        import.error = language[NoKnownColumn];
        return import;
    }
    for (const CsvText::Record &title : parsed.records.mid(0, headerAt))
        import.notes.append(language[TitleLine].arg(title.line));
    const CsvText::Record &header = parsed.records.at(headerAt);
    import.headerLine = header.line;
    // Where each field of a line goes: a data column, or -1 when ignored.
    const QList<int> target = columnsOfHeader(header.fields, import.notes, language);
    // Column 1 is the COB. Without it each row would fail as blank, so the import stops here with
    // a single error.
    if (!target.contains(1)) {
        import.error = language[NoCobColumn];
        return import;
    }
    const QList<CsvText::Record> records = parsed.records.mid(headerAt + 1);
    // Nothing is cut off: one row too many refuses the whole file. With maxRows 500, index 500 is
    // the 501st row, and its line is the one named.
    if (records.size() > maxRows) {
        import.error = language[TooManyRowsLine].arg(QString::number(records.at(maxRows).line),
                                                     QString::number(maxRows));
        return import;
    }
    import.missingColumns = missingColumns(target);

    const int dataColumns = int(gridColumns.size()) - 1;
    for (const CsvText::Record &record : records) {
        // All data cells exist from the start, so columns absent from the file stay empty and each
        // row has full width.
        QStringList cells(dataColumns);
        for (int field = 0; field < record.fields.size(); ++field) {
            const int column = target.value(field, -1);
            // With an unknown name before "COB" in the header, target is [-1, 1] and the line
            // "x,5" puts "5" in cells[0]. Fields under ignored names are dropped silently. Those
            // past the header's end are reported only when not blank, so trailing separators do no
            // harm.
            if (column > 0)
                cells[column - 1] = fieldToCell(column, record.fields.at(field), record.line,
                                                parsed.separator, import.problems, language);
            else if (field >= target.size() && !Blanks::isBlank(record.fields.at(field)))
                import.problems.append({record.line, 0, language[FieldsBeyondHeader]});
        }
        import.rows.append(cells);
        import.lines.append(record.line);
    }
    return import;
}

TableCsv::Import TableCsv::importFile(const QString &path, int maxRows, const LanguageTable &language) const
{
    QString reason;
    // An empty optional means the read failed and reason says why; the size limit applies before
    // any text is decoded or parsed.
    const std::optional<QByteArray> bytes = BoundedFile::read(path, MaxBytes, reason);
    if (!bytes) {
        Import import;
        import.error = language[CannotRead].arg(reason);
        return import;
    }
    return importText(*bytes, maxRows, language);
}

QList<TableCsv::Problem> TableCsv::ruleProblems(const Import &import, const LanguageTable &language) const
{
    // The checks' texts follow "Error in row <n>" and so begin with "!! ".
    const auto checkText = [&language](const CobRowCheck::Failure &failure) {
        QString message = CobRowCheck::text(failure, language);
        while (message.startsWith(u'!') || message.startsWith(u' '))
            message.remove(0, 1);
        return message;
    };
    QList<Problem> problems;
    const bool reads = table == Table::Request;
    for (int row = 0; row < import.rows.size(); ++row) {
        const QStringList &cells = import.rows.at(row);
        const int line = import.lines.value(row);
        // A row without a COB gets this one problem, and its other cells are not checked.
        if (Blanks::isBlank(cells.value(0))) {
            problems.append({line, 1, language[BlankCob]});
            continue;
        }
        const CobRowCheck::Failures failures =
            reads ? CobRequestCheck::rowFailures(cells) : CobSettingCheck::rowFailures(cells);
        for (const CobRowCheck::Failure &failure : failures)
            problems.append({line, failure.column, checkText(failure)});
    }
    return problems;
}

QList<TableCsv::Problem> TableCsv::allProblems(const Import &import, const LanguageTable &language) const
{
    // A cell the import already names, or one of a missing column, is not listed again with the
    // check's words for it.
    const auto namedByImport = [&import](const Problem &problem) {
        // A missing column is reported once, at the header line; without this test it could be
        // reported again for each row. For other cells both line and column have to agree, so a
        // second fault elsewhere in the same row is still listed.
        return import.missingColumns.contains(problem.column) ||
               std::any_of(import.problems.cbegin(), import.problems.cend(),
                           [&problem](const Problem &known) {
                               return known.line == problem.line && known.column == problem.column;
                           });
    };
    QList<Problem> problems;
    // Column 0 makes these line problems, so the missing column's title goes into the text itself.
    for (const int column : import.missingColumns)
        problems.append({import.headerLine, 0,
                         language[MissingColumn].arg(language[gridColumns.value(column).titleText])});
    problems += import.problems;
    for (const Problem &problem : ruleProblems(import, language)) {
        if (!namedByImport(problem))
            problems.append(problem);
    }
    // Problems of a whole line have column 0 and so come before the cell problems of that line.
    // Stability keeps several failures of one cell in the order the checks gave them.
    std::stable_sort(problems.begin(), problems.end(), [](const Problem &a, const Problem &b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return problems;
}

QString TableCsv::problemText(const Problem &problem, const LanguageTable &language, int tableRow) const
{
    const QString line = QString::number(problem.line);
    const QString row = QString::number(tableRow);
    // A line problem has no column title to show. The values go to arg in one call, which fills
    // all places in a single pass, so a "%1" inside the problem's text is not replaced.
    if (problem.column <= 0)
        return tableRow > 0 ? language[LineProblemInRow].arg(line, row, problem.text)
                            : language[LineProblem].arg(line, problem.text);
    const QString title = language[gridColumns.value(problem.column).titleText];
    return tableRow > 0 ? language[CellProblemInRow].arg(line, row, title, problem.text)
                        : language[CellProblem].arg(line, title, problem.text);
}

QChar TableCsv::separatorFor(const QLocale &locale)
{
    // With a decimal comma, as in German, a comma between fields would clash with the one inside
    // numbers.
    return locale.decimalPoint() == QStringLiteral(",") ? QChar(u';') : QChar(u',');
}
