/*
 * Turns a CSV file into rows of the open table and a text report. The rows already there are
 * counted first, because the number kept decides how many file rows still fit. A refused file
 * leaves the model untouched; otherwise kept and imported rows are written in one go, and problems
 * are then mapped from file lines to table rows.
 */
#include "CsvImport.h"

#include "CobListFile.h"
#include "GridTableModel.h"
#include "LanguageTable.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// The table row an appended file line went to; 0 for a line of no row (the header).
int tableRowOf(const TableCsv::Import &import, const TableCsv::Problem &problem, int kept)
{
    const qsizetype index = import.lines.indexOf(problem.line);
    return index < 0 ? 0 : kept + int(index) + 1;
}

} // namespace

CsvImport::Outcome CsvImport::fill(GridTableModel &model, const TableCsv &csv, const QString &path,
                                   bool replace, const LanguageTable &language)
{
    Outcome outcome;
    const TableRows before = model.rows();
    const int kept = replace ? 0 : CobListFile::savedRowCount(before);
    const TableCsv::Import import = csv.importFile(path, model.dataRowCount() - kept, language);
    const QString fileName = QFileInfo(path).fileName();
    if (!import.error.isEmpty()) {
        outcome.error = fileName + QStringLiteral(": ") + import.error;
        return outcome;
    }
    // setRows empties the rows past the end of this list, so a replacing import leaves nothing of
    // the old table.
    model.setRows(before.mid(0, kept) + import.rows);

    QStringList lines{language[TableCsv::RowsImported].arg(QString::number(import.rows.size()), fileName)};
    lines += import.notes;
    const QList<TableCsv::Problem> problems = csv.allProblems(import, language);
    if (!problems.isEmpty()) {
        const TableCsv::Problem &first = problems.first();
        const int row = tableRowOf(import, first, kept);
        outcome.firstProblemRow = row > 0 ? row : kept + 1; // a header problem: the first new row
        outcome.firstProblemColumn = qMax(1, first.column);
        lines.append(QString());
        lines.append(language[TableCsv::CellsToCorrect]);
        for (const TableCsv::Problem &problem : problems.mid(0, ListedProblems))
            lines.append(csv.problemText(problem, language, replace ? 0 : tableRowOf(import, problem, kept)));
        if (problems.size() > ListedProblems)
            lines.append(QStringLiteral("\u2026"));
    }
    outcome.report = lines.join(u'\n');
    return outcome;
}
