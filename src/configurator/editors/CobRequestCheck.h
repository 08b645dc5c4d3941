#pragma once

#include "CellError.h"
#include "TableRows.h"

#include <optional>

class LanguageTable;

// The checks of the COB Request table before it is saved.
class CobRequestCheck {
public:
    // Checks the rows from row 1 down to the first row with a blank COB-ID (that row and the rows
    // after it are neither checked nor saved). Returns the first failure: its row, the column to
    // fix and the message "Error in row <n>" followed by the check's text.
    static std::optional<CellError> Controllo_dati(const TableRows &rows, const LanguageTable &language);
};
