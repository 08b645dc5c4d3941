#pragma once

#include "CellError.h"
#include "TableRows.h"

#include <optional>

class LanguageTable;

// The checks of the COB Setting table before it is saved.
class CobSettingCheck {
public:
    // As for the COB Request table: rows from row 1 down to the first blank COB-ID, first failure
    // only, with its row, the column to fix and the message.
    static std::optional<CellError> Controllo_dati(const TableRows &rows, const LanguageTable &language);
};
