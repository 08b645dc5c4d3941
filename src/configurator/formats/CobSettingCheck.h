#pragma once

#include "CellError.h"
#include "CobRowCheck.h"
#include "TableRows.h"

#include <optional>

class LanguageTable;

// The checks of the COB Setting table before it is saved.
class CobSettingCheck {
public:
    // Every failed check of one row (its data cells), in the order the checks run; the text of
    // each is a language entry that follows "Error in row <n>" (entry 614).
    static CobRowCheck::Failures rowFailures(const QStringList &cells);

    // As for the COB Request table: rows from row 1 down to the first blank COB-ID, first failure
    // only, with its row, the column to fix and the message.
    static std::optional<CellError> Controllo_dati(const TableRows &rows, const LanguageTable &language);
};
