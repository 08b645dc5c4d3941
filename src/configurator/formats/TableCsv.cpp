#include "TableCsv.h"

#include "AtomicFile.h"
#include "Blanks.h"
#include "BoundedFile.h"
#include "CobRequestCheck.h"
#include "CobRequestTable.h"
#include "CobSettingCheck.h"
#include "CobSettingTable.h"
#include "CsvText.h"
#include "LanguageTable.h"
#include "TextFileDecoder.h"

#include <QDir>
#include <QLocale>
#include <algorithm>

namespace {

QString normalised(const QString &name)
{
    return name.simplified().toCaseFolded();
}

// The short forms a drop-down or check-box choice also answers to. The numbers of the Modbus
// types are the function codes that read (COB Request) or write (COB Setting) them.
QStringList shortForms(const QString &choice, TableCsv::Table table)
{
    const bool reads = table == TableCsv::Table::Request;
    if (choice == CobRequestTable::standardCan())
        return {"CAN 2.0A", "2.0A", "11", "11 bits", "11 bit"};
    if (choice == CobRequestTable::extendedCan())
        return {"CAN 2.0B", "2.0B", "29", "29 bits", "29 bit"};
    if (choice == u"Coil Status")
        return reads ? QStringList{"Coil", "Coils", "1"} : QStringList{"Coil", "Coils", "5", "15"};
    if (choice == u"Input Status")
        return {"Discrete Input", "Discrete Inputs", "2"};
    if (choice == u"Holding Register")
        return reads ? QStringList{"Holding", "Holding Registers", "3"}
                     : QStringList{"Holding", "Holding Registers", "6", "16"};
    if (choice == u"Input Register")
        return {"Input Registers", "4"};
    if (choice == u"Y")
        return {"yes", "1", "true", "x", "s\u00EC", "si"};
    if (choice == u"N")
        return {"no", "0", "false"};
    return {};
}

QStringList choicesOf(const GridColumn &column)
{
    if (column.editor == GridColumn::Editor::CheckBox)
        return {QStringLiteral("Y"), QStringLiteral("N")};
    return column.choices;
}

bool isChoiceColumn(const GridColumn &column)
{
    return column.editor == GridColumn::Editor::Choice || column.editor == GridColumn::Editor::CheckBox;
}

} // namespace

TableCsv::TableCsv(Table table) : table(table)
{
    const bool reads = table == Table::Request;
    gridColumns = reads ? CobRequestTable::columns() : CobSettingTable::columns();
    const CobListFormat format = reads ? CobRequestTable::format() : CobSettingTable::format();
    headerNames.resize(gridColumns.size());
    for (const CobListFormat::Attribute &attribute : format.attributes)
        headerNames[attribute.column].append(normalised(attribute.name));
    LanguageTable english;
    english.Fill_Default_Language();
    acceptTitlesOf(english);
}

void TableCsv::acceptTitlesOf(const LanguageTable &language)
{
    for (int column = 0; column < gridColumns.size(); ++column) {
        const QString name = normalised(language[gridColumns.at(column).titleText]);
        if (!name.isEmpty() && !headerNames.at(column).contains(name))
            headerNames[column].append(name);
    }
}

void TableCsv::acceptTitlesOfFolder(const QString &languageFolder)
{
    const QDir folder(languageFolder);
    for (const QString &file : folder.entryList({QStringLiteral("*.lng")}, QDir::Files)) {
        LanguageTable language;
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
    const int dataColumns = int(gridColumns.size()) - 1;
    for (int row = 0; row < rows.size(); ++row) {
        QStringList record{QString::number(row + 1)};
        for (int column = 0; column < dataColumns; ++column)
            record.append(rows.at(row).value(column));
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
    for (int column = 0; column < headerNames.size(); ++column) {
        if (headerNames.at(column).contains(wanted))
            return column;
    }
    return -1;
}

QString TableCsv::choiceOf(int column, const QString &field) const
{
    const QString wanted = normalised(field);
    for (const QString &choice : choicesOf(gridColumns.at(column))) {
        if (normalised(choice) == wanted)
            return choice;
        for (const QString &form : shortForms(choice, table)) {
            if (normalised(form) == wanted)
                return choice;
        }
    }
    return {};
}

QString TableCsv::fieldToCell(int column, const QString &field, int line, QList<Problem> &problems,
                              const LanguageTable &language) const
{
    if (!isChoiceColumn(gridColumns.at(column)) || Blanks::isBlank(field))
        return isChoiceColumn(gridColumns.at(column)) ? QString() : field;
    const QString choice = choiceOf(column, field);
    if (choice.isEmpty())
        problems.append({line, column, language[NotAChoice].arg(field)});
    return choice;
}

TableCsv::Import TableCsv::importText(const QByteArray &bytes, int maxRows,
                                      const LanguageTable &language) const
{
    Import import;
    QString text = TextFileDecoder::decode(bytes);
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

    // Where each field of a line goes: a data column, or -1 when ignored.
    const CsvText::Record &header = parsed.records.first();
    QList<int> target;
    bool anyKnown = false;
    for (const QString &name : header.fields) {
        int column = columnOfHeader(name);
        if (column < 0 && !Blanks::isBlank(name))
            import.notes.append(language[UnknownColumn].arg(name.simplified()));
        if (column >= 0 && target.contains(column)) {
            import.notes.append(language[ColumnTwice].arg(name.simplified()));
            column = -1;
        }
        anyKnown = anyKnown || column >= 0;
        target.append(column == 0 ? -1 : column); // the row numbers are the table's own
    }
    if (!anyKnown) {
        import.error = language[NoKnownColumn];
        return import;
    }
    if (!target.contains(1)) {
        import.error = language[NoCobColumn];
        return import;
    }
    if (parsed.records.size() - 1 > maxRows) {
        import.error = language[TooManyRowsLine].arg(QString::number(parsed.records.at(maxRows + 1).line),
                                                     QString::number(maxRows));
        return import;
    }

    const int dataColumns = int(gridColumns.size()) - 1;
    for (const CsvText::Record &record : parsed.records.mid(1)) {
        QStringList cells(dataColumns);
        for (int field = 0; field < record.fields.size(); ++field) {
            const int column = target.value(field, -1);
            if (column > 0)
                cells[column - 1] =
                    fieldToCell(column, record.fields.at(field), record.line, import.problems, language);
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
    const auto checkText = [&language](int text) {
        QString message = language[text];
        while (message.startsWith(u'!') || message.startsWith(u' '))
            message.remove(0, 1);
        return message;
    };
    QList<Problem> problems;
    const bool reads = table == Table::Request;
    for (int row = 0; row < import.rows.size(); ++row) {
        const QStringList &cells = import.rows.at(row);
        const int line = import.lines.value(row);
        if (Blanks::isBlank(cells.value(0))) {
            problems.append({line, 1, language[BlankCob]});
            continue;
        }
        const CobRowCheck::Failures failures =
            reads ? CobRequestCheck::rowFailures(cells) : CobSettingCheck::rowFailures(cells);
        for (const CobRowCheck::Failure &failure : failures)
            problems.append({line, failure.column, checkText(failure.text)});
    }
    return problems;
}

QList<TableCsv::Problem> TableCsv::allProblems(const Import &import, const LanguageTable &language) const
{
    QList<Problem> problems = import.problems + ruleProblems(import, language);
    std::stable_sort(problems.begin(), problems.end(), [](const Problem &a, const Problem &b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return problems;
}

QString TableCsv::problemText(const Problem &problem, const LanguageTable &language) const
{
    if (problem.column <= 0)
        return language[LineProblem].arg(QString::number(problem.line), problem.text);
    return language[CellProblem].arg(QString::number(problem.line),
                                     language[gridColumns.value(problem.column).titleText], problem.text);
}

QChar TableCsv::separatorFor(const QLocale &locale)
{
    return locale.decimalPoint() == QStringLiteral(",") ? QChar(u';') : QChar(u',');
}
