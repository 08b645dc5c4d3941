#include "CobSettingCheck.h"

#include "Blanks.h"
#include "CobListFile.h"
#include "CobRequestTable.h"
#include "CobSettingTable.h"
#include "IntegerText.h"
#include "LanguageTable.h"

namespace {

constexpr int errorInRow = 614;

bool inRange(const QString &text, qint32 low, qint32 high)
{
    const qint32 value = IntegerText::valueOrMinusOne(text);
    return value >= low && value <= high;
}

struct RowFailure {
    int column;
    int text;
};

std::optional<RowFailure> checkRow(const QStringList &cells)
{
    using T = CobSettingTable;
    const auto cell = [&](int column) { return cells.value(column - 1); };

    if (Blanks::isBlank(cell(T::CanType)))
        return RowFailure{T::CanType, 615};
    if (cell(T::CanType) == CobRequestTable::standardCan()) {
        if (!inRange(cell(T::Cob), 0, 0x7FF))
            return RowFailure{T::Cob, 616};
    } else if (!inRange(cell(T::Cob), 0, 0x1FFFFFFF)) {
        return RowFailure{T::Cob, 617};
    }
    if (!inRange(cell(T::AddressDevice), 1, 247))
        return RowFailure{T::AddressDevice, 618};
    if (!inRange(cell(T::RegisterAddress), 0, 65535))
        return RowFailure{T::RegisterAddress, 619};
    if (Blanks::isBlank(cell(T::Type)))
        return RowFailure{T::Type, 620};
    if (cell(T::Type) == QLatin1String("Coil Status")) {
        if (!inRange(cell(T::RegisterCount), 1, 64))
            return RowFailure{T::RegisterCount, 621};
    } else if (!inRange(cell(T::RegisterCount), 1, 4)) {
        return RowFailure{T::RegisterCount, 622};
    }
    return std::nullopt;
}

} // namespace

std::optional<CellError> CobSettingCheck::Controllo_dati(const TableRows &rows, const LanguageTable &language)
{
    const int checked = CobListFile::savedRowCount(rows);
    for (int i = 0; i < checked; ++i) {
        if (const std::optional<RowFailure> failure = checkRow(rows.at(i))) {
            const int row = i + 1;
            return CellError{row, failure->column,
                             language.text(errorInRow) + QString::number(row) + language.text(failure->text)};
        }
    }
    return std::nullopt;
}
