/*
 * Checks one COB Request row at a time: the shared frame columns first, then the register count,
 * the float conversion and the cycle time. checkRow stops at the first failure, which
 * CobRowCheck::firstFailure turns into a message.
 */
#include "CobRequestCheck.h"

#include "Blanks.h"
#include "CobRequestTable.h"
#include "CobRowCheck.h"
#include "IntegerText.h"

namespace {

constexpr int errorInRow = 518;
constexpr int firstFrameText = 519;

bool isStatusType(const QString &type)
{
    return type == QLatin1String("Coil Status") || type == QLatin1String("Input Status");
}

std::optional<CobRowCheck::Failure> checkRow(const QStringList &cells)
{
    using T = CobRequestTable;
    using F = CobRowCheck::Failure;
    const auto cell = [&](int column) { return cells.value(column - 1); };

    if (const auto failure = CobRowCheck::checkFrameColumns(cells, firstFrameText))
        return failure;
    const bool status = isStatusType(cell(T::Type));
    // 64 one-bit coils or inputs and 4 registers of 16 bits both come to 64 bits, the 8 data bytes
    // of a classic CAN frame.
    if (status && !CobRowCheck::inRange(cell(T::RegisterCount), 1, 64))
        return F{T::RegisterCount, 525};
    if (!status && !CobRowCheck::inRange(cell(T::RegisterCount), 1, 4))
        return F{T::RegisterCount, 526};
    if (cell(T::FloatToInt).compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0) {
        if (status)
            return F{T::FloatToInt, 529};
        // A count of 3 passes the range above but fails here: a float fills 2 registers, a double
        // 4.
        const qint32 count = IntegerText::valueOrMinusOne(cell(T::RegisterCount));
        if (count != 2 && count != 4)
            return F{T::RegisterCount, 530};
        if (Blanks::isBlank(cell(T::MolFact)))
            return F{T::MolFact, 531};
    }
    if (!CobRowCheck::inRange(cell(T::CyclicTime), 0, 1000000))
        return F{T::CyclicTime, 527};
    return std::nullopt;
}

} // namespace

std::optional<CellError> CobRequestCheck::Controllo_dati(const TableRows &rows, const LanguageTable &language)
{
    return CobRowCheck::firstFailure(rows, language, errorInRow, checkRow);
}
