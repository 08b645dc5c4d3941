/*
 * Loads a CSV file into the open table model and builds the report shown to the user. The file is
 * read completely before the model is touched, so a refused file leaves the table as it was.
 * Problems in single cells do not stop the import: the rows go in and the problems are listed.
 */
#include "CsvImport.h"

#include "CobListFile.h"
#include "GridTableModel.h"
#include "LanguageTable.h"

#include <QDir>
#include <QFileInfo>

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
    model.setRows(before.mid(0, kept) + import.rows);

    QStringList lines{language[TableCsv::RowsImported].arg(QString::number(import.rows.size()), fileName)};
    lines += import.notes;
    const QList<TableCsv::Problem> problems = csv.allProblems(import, language);
    if (!problems.isEmpty()) {
        const TableCsv::Problem &first = problems.first();
        // Table rows count from 1 and the imported rows follow the kept ones: with 5 rows kept, a
        // problem on the second imported record gives 5 + 1 + 1 = row 7.
        outcome.firstProblemRow = kept + int(import.lines.indexOf(first.line)) + 1;
        outcome.firstProblemColumn = qMax(1, first.column);
        lines.append(QString());
        lines.append(language[TableCsv::CellsToCorrect]);
        for (const TableCsv::Problem &problem : problems.mid(0, ListedProblems))
            lines.append(csv.problemText(problem, language));
        if (problems.size() > ListedProblems)
            lines.append(QStringLiteral("\u2026"));
    }
    outcome.report = lines.join(u'\n');
    return outcome;
}
