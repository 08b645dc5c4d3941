#include "CobRequestCheck.h"

#include "Blanks.h"
#include "CobListFile.h"
#include "CobRequestTable.h"
#include "IntegerText.h"
#include "LanguageTable.h"

namespace {

constexpr int errorInRow = 518;

bool inRange(const QString &text, qint32 low, qint32 high)
{
    const qint32 value = IntegerText::valueOrMinusOne(text);
    return value >= low && value <= high;
}

bool isStatusType(const QString &type)
{
    return type == QLatin1String("Coil Status") || type == QLatin1String("Input Status");
}

struct RowFailure {
    int column;
    int text;
};

std::optional<RowFailure> checkRow(const QStringList &cells)
{
    using T = CobRequestTable;
    const auto cell = [&](int column) { return cells.value(column - 1); };

    if (Blanks::isBlank(cell(T::CanType)))
        return RowFailure{T::CanType, 519};
    if (cell(T::CanType) == T::standardCan()) {
        if (!inRange(cell(T::Cob), 0, 0x7FF))
            return RowFailure{T::Cob, 520};
    } else if (!inRange(cell(T::Cob), 0, 0x1FFFFFFF)) {
        return RowFailure{T::Cob, 521};
    }
    if (!inRange(cell(T::AddressDevice), 1, 247))
        return RowFailure{T::AddressDevice, 522};
    if (!inRange(cell(T::RegisterAddress), 0, 65535))
        return RowFailure{T::RegisterAddress, 523};
    if (Blanks::isBlank(cell(T::Type)))
        return RowFailure{T::Type, 524};
    const bool status = isStatusType(cell(T::Type));
    if (status && !inRange(cell(T::RegisterCount), 1, 64))
        return RowFailure{T::RegisterCount, 525};
    if (!status && !inRange(cell(T::RegisterCount), 1, 4))
        return RowFailure{T::RegisterCount, 526};
    if (cell(T::FloatToInt).compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0) {
        if (status)
            return RowFailure{T::FloatToInt, 529};
        const qint32 count = IntegerText::valueOrMinusOne(cell(T::RegisterCount));
        if (count != 2 && count != 4)
            return RowFailure{T::RegisterCount, 530};
        if (Blanks::isBlank(cell(T::MolFact)))
            return RowFailure{T::MolFact, 531};
    }
    if (!inRange(cell(T::CyclicTime), 0, 1000000))
        return RowFailure{T::CyclicTime, 527};
    return std::nullopt;
}

} // namespace

std::optional<CellError> CobRequestCheck::Controllo_dati(const TableRows &rows, const LanguageTable &language)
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
