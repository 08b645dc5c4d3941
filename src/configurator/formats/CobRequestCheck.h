#pragma once

#include "CellError.h"
#include "CobRowCheck.h"
#include "TableRows.h"

#include <optional>

class LanguageTable;

// The checks of the COB Request table before it is saved.
class CobRequestCheck {
public:
    // Every failed check of one row (its data cells), in the order the checks run; the text of
    // each is a language entry that follows "Error in row <n>" (entry 518).
    static CobRowCheck::Failures rowFailures(const QStringList &cells);

    // Checks the rows from row 1 down to the first row with a blank COB-ID (that row and the rows
    // after it are neither checked nor saved). Returns the first failure: its row, the column to
    // fix and the message "Error in row <n>" followed by the check's text.
    static std::optional<CellError> Controllo_dati(const TableRows &rows, const LanguageTable &language);
};
