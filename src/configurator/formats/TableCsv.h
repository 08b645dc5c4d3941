#pragma once

#include "CobListFormat.h"
#include "GridColumn.h"
#include "TableRows.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

class LanguageTable;
class QLocale;

// A table editor's rows as a CSV file for spreadsheets. Export writes a header line of the column
// titles in the current language, then one line per saved row with the cells as the table shows
// them. Import matches the header's columns by title in any installed language or by key (the
// attribute name of the list file, such as "COB" or "Address_Word"), in any order; the drop-down
// columns take their exact choices and a few short forms, and nothing is checked beyond that: the
// editor's own checks judge the rows, as if they had been typed.
class TableCsv {
public:
    enum class Table { Request, Setting };
    // Far above 500 rows of any real table; a larger file is not read.
    static constexpr qint64 MaxBytes = 4 * 1024 * 1024;

    // A problem of one imported cell (column: data column 1 …) or line (column 0).
    struct Problem {
        int line = 0;
        int column = 0;
        QString text;
    };
    struct Import {
        TableRows rows;
        QList<int> lines; // the file line of each row
        QList<Problem> problems;
        QStringList notes;         // columns ignored, title lines above the header
        QList<int> missingColumns; // columns whose empty cells the checks would refuse
        int headerLine = 1;
        QString error; // when set, nothing was imported
    };

    // The language entries of the import and export texts.
    enum Text {
        ImportCaption = 446,
        ExportCaption = 447,
        ImportHint = 448,
        ExportHint = 449,
        NotTextLine = 450,
        UnclosedQuoteLine = 451,
        TooManyRowsLine = 452,
        NoKnownColumn = 453,
        NoCobColumn = 454,
        UnknownColumn = 455,
        NotAChoice = 456,
        CellProblem = 457,
        LineProblem = 458,
        ImportTitle = 459,
        ReplaceOrAppend = 460,
        ReplaceButton = 461,
        AppendButton = 462,
        RowsImported = 463,
        CellsToCorrect = 464,
        CsvFilter = 465,
        RowsExported = 466,
        EmptyFile = 467,
        FieldsBeyondHeader = 468,
        ColumnTwice = 469,
        BlankCob = 470,
        ExportTitle = 471,
        CannotRead = 472,
        NoRoomToAppend = 473,
        SpreadsheetFile = 475,
        CellProblemInRow = 476,
        LineProblemInRow = 477,
        NotWholeNumber = 478,
        MissingColumn = 479,
        TitleLine = 480,
    };

    // A spreadsheet runs a cell that starts with one of these as a formula; export puts a "'"
    // before such a cell (and before one starting with "'"), and import takes one leading "'"
    // away, so a round trip gives the same text.
    static QString protectedCell(const QString &cell);
    static QString unprotectedField(const QString &field);

    explicit TableCsv(Table table);

    const QList<GridColumn> &columns() const { return gridColumns; }
    // The titles of a language table become header names the import accepts.
    void acceptTitlesOf(const LanguageTable &language);
    // The same for every language file (*.lng) of a folder.
    void acceptTitlesOfFolder(const QString &languageFolder);

    QByteArray exportRows(const TableRows &rows, const LanguageTable &language, QChar separator) const;
    // Replaces the file atomically; returns an empty text or the reason.
    QString exportFile(const QString &path, const TableRows &rows, const LanguageTable &language,
                       QChar separator) const;

    Import importText(const QByteArray &bytes, int maxRows, const LanguageTable &language) const;
    Import importFile(const QString &path, int maxRows, const LanguageTable &language) const;

    // The editor's checks on the imported rows: every failed check, with the file line and column.
    QList<Problem> ruleProblems(const Import &import, const LanguageTable &language) const;
    // The import's own problems and the checks' failures, by line and column.
    QList<Problem> allProblems(const Import &import, const LanguageTable &language) const;
    // "Line 4, Type: …" in the language's words; "Line 4 (table row 12), Type: …" when a table row
    // is given (after an append the two differ).
    QString problemText(const Problem &problem, const LanguageTable &language, int tableRow = 0) const;

    // The cell text an import gives a drop-down or check-box column for a field; empty when the
    // field is none of the column's choices or their short forms.
    QString choiceOf(int column, const QString &field) const;
    // The same for a field of a file with this separator: a factor may also carry the file's
    // thousands grouping ("10.000" in a semicolon file, "10,000" in a comma file).
    QString choiceOf(int column, const QString &field, QChar separator) const;

    // Semicolon where the locale writes a decimal comma (as its spreadsheets then do), else comma.
    static QChar separatorFor(const QLocale &locale);

private:
    int columnOfHeader(const QString &name) const;
    bool isNumberColumn(int column) const;
    QString fieldToCell(int column, const QString &field, int line, QChar separator, QList<Problem> &problems,
                        const LanguageTable &language) const;
    // The index of the header among the first records: the first that names a column.
    int headerIndex(const QList<QStringList> &firstRecords) const;
    QList<int> columnsOfHeader(const QStringList &header, QStringList &notes,
                               const LanguageTable &language) const;
    QList<int> missingColumns(const QList<int> &target) const;

    Table table;
    QList<GridColumn> gridColumns;
    QList<QStringList> headerNames; // by table column, normalised
};
