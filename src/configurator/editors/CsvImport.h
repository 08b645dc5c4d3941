#pragma once

#include "TableCsv.h"

#include <QString>

class GridTableModel;
class LanguageTable;

// Fills an open table editor from a CSV file: the rows replace the table or follow its last saved
// row. Nothing is saved; the editor's OK checks and saves the rows as if they had been typed.
class CsvImport {
public:
    struct Outcome {
        QString error;           // the file was refused; the table is unchanged
        QString report;          // for the user: rows imported, ignored columns, every cell to correct
        int firstProblemRow = 0; // the table cell of the first problem, 0 when there is none
        int firstProblemColumn = 0;
    };

    // At most this many problems are listed one by one.
    static constexpr int ListedProblems = 40;

    static Outcome fill(GridTableModel &model, const TableCsv &csv, const QString &path, bool replace,
                        const LanguageTable &language);
};
