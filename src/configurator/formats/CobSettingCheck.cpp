/*
 * Checks a row of the write table with the shared checks of CobRowCheck, then limits the register
 * count by type and tests the Mnemonic. Controllo_dati hands rowFailures to the shared row walk,
 * which reports the first failure.
 */
#include "CobSettingCheck.h"

#include "CobSettingTable.h"

namespace {

constexpr int settingErrorInRow = 614;
constexpr int settingFirstFrameText = 615;

} // namespace

CobRowCheck::Failures CobSettingCheck::rowFailures(const QStringList &cells)
{
    using T = CobSettingTable;
    const auto cell = [&](int column) { return cells.value(column - 1); };

    CobRowCheck::Failures failures = CobRowCheck::choiceFailures(cells, CobSettingTable::columns());
    failures += CobRowCheck::frameColumnFailures(cells, settingFirstFrameText);
    // A coil row may ask for up to 64, all other types for up to 4; a blank type also falls under
    // the limit of 4.
    if (cell(T::Type) == QLatin1String("Coil Status")) {
        if (!CobRowCheck::inRange(cell(T::RegisterCount), 1, 64))
            failures.append({T::RegisterCount, 621});
    } else if (!CobRowCheck::inRange(cell(T::RegisterCount), 1, 4)) {
        failures.append({T::RegisterCount, 622});
    }
    CobRowCheck::checkMnemonic(cell(T::Mnemonic), T::Mnemonic, failures);
    return failures;
}

std::optional<CellError> CobSettingCheck::Controllo_dati(const TableRows &rows, const LanguageTable &language)
{
    return CobRowCheck::firstFailure(rows, language, settingErrorInRow, &CobSettingCheck::rowFailures);
}
