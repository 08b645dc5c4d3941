/*
 * Builds the list of failed checks for one row from the checks shared in CobRowCheck, then adds
 * the rules that depend on the read type, the float flag and the cycle time. Controllo_dati passes
 * rowFailures to CobRowCheck::firstFailure, which walks the rows and turns the first failure into
 * a message. Because only that first entry is reported, the order of the checks decides what the
 * user sees.
 */
#include "CobRequestCheck.h"

#include "Blanks.h"
#include "CobRequestTable.h"
#include "IntegerText.h"

namespace {

constexpr int errorInRow = 518;
constexpr int firstFrameText = 519;

bool isStatusType(const QString &type)
{
    return type == QLatin1String("Coil Status") || type == QLatin1String("Input Status");
}

} // namespace

CobRowCheck::Failures CobRequestCheck::rowFailures(const QStringList &cells)
{
    using T = CobRequestTable;
    // The cells leave out the row number, so column 6 (RegisterCount) is cells[5]; value() gives
    // an empty text when the row is short.
    const auto cell = [&](int column) { return cells.value(column - 1); };

    CobRowCheck::Failures failures = CobRowCheck::choiceFailures(cells, T::columns());
    failures += CobRowCheck::frameColumnFailures(cells, firstFrameText);
    const bool status = isStatusType(cell(T::Type));
    if (status && !CobRowCheck::inRange(cell(T::RegisterCount), 1, 64))
        failures.append({T::RegisterCount, 525});
    if (!status && !CobRowCheck::inRange(cell(T::RegisterCount), 1, 4))
        failures.append({T::RegisterCount, 526});
    if (cell(T::FloatToInt).compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0) {
        if (status) {
            failures.append({T::FloatToInt, 529});
        } else {
            // A Holding Register row with count 5 and flag Y collects 526 first and 530 after it.
            const qint32 count = IntegerText::valueOrMinusOne(cell(T::RegisterCount));
            if (count != 2 && count != 4)
                failures.append({T::RegisterCount, 530});
            if (Blanks::isBlank(cell(T::MolFact)))
                failures.append({T::MolFact, 531});
        }
    }
    if (!CobRowCheck::inRange(cell(T::CyclicTime), 0, 1000000))
        failures.append({T::CyclicTime, 527});
    CobRowCheck::checkMnemonic(cell(T::Mnemonic), T::Mnemonic, failures);
    return failures;
}

std::optional<CellError> CobRequestCheck::Controllo_dati(const TableRows &rows, const LanguageTable &language)
{
    return CobRowCheck::firstFailure(rows, language, errorInRow, &CobRequestCheck::rowFailures);
}
