/*
 * Checks COB Setting rows: the shared frame columns first, then a register count whose limit
 * depends on the type. CobRowCheck::firstFailure runs checkRow over the rows and builds the
 * message.
 */
#include "CobSettingCheck.h"

#include "CobRowCheck.h"
#include "CobSettingTable.h"

namespace {

constexpr int errorInRow = 614;
constexpr int firstFrameText = 615;

std::optional<CobRowCheck::Failure> checkRow(const QStringList &cells)
{
    using T = CobSettingTable;
    using F = CobRowCheck::Failure;
    const auto cell = [&](int column) { return cells.value(column - 1); };

    if (const auto failure = CobRowCheck::checkFrameColumns(cells, firstFrameText))
        return failure;
    // Every type but Coil Status counts in registers, so 5 passes for coils and fails for a
    // Holding Register.
    if (cell(T::Type) == QLatin1String("Coil Status")) {
        if (!CobRowCheck::inRange(cell(T::RegisterCount), 1, 64))
            return F{T::RegisterCount, 621};
    } else if (!CobRowCheck::inRange(cell(T::RegisterCount), 1, 4)) {
        return F{T::RegisterCount, 622};
    }
    return std::nullopt;
}

} // namespace

std::optional<CellError> CobSettingCheck::Controllo_dati(const TableRows &rows, const LanguageTable &language)
{
    return CobRowCheck::firstFailure(rows, language, errorInRow, checkRow);
}
