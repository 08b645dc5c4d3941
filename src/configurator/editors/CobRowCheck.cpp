/*
 * Holds the checks that both COB tables share, and the loop that runs a table's own row check and
 * words its first failure. A failure travels as a column and a text number until firstFailure adds
 * the row.
 */
#include "CobRowCheck.h"

#include "Blanks.h"
#include "CobListFile.h"
#include "CobRequestTable.h"
#include "IntegerText.h"
#include "LanguageTable.h"

namespace {

// Both tables put these columns first, in this order.
enum FrameColumn { Cob = 1, CanType, AddressDevice, RegisterAddress, Type };

} // namespace

// A value of -1 is refused only while low is 0 or more, so a range must not start below 0.
bool CobRowCheck::inRange(const QString &text, qint32 low, qint32 high)
{
    const qint32 value = IntegerText::valueOrMinusOne(text);
    return value >= low && value <= high;
}

// The six texts must follow each other from firstText on: with 519, a bad AddressDevice gives 519
// + 3 = 522.
std::optional<CobRowCheck::Failure> CobRowCheck::checkFrameColumns(const QStringList &cells, int firstText)
{
    const auto cell = [&](int column) { return cells.value(column - 1); };

    if (Blanks::isBlank(cell(CanType)))
        return Failure{CanType, firstText};
    // Standard identifiers have 11 bits; every other CAN type gets the 29-bit limit.
    if (cell(CanType) == CobRequestTable::standardCan()) {
        if (!inRange(cell(Cob), 0, 0x7FF))
            return Failure{Cob, firstText + 1};
    } else if (!inRange(cell(Cob), 0, 0x1FFFFFFF)) {
        return Failure{Cob, firstText + 2};
    }
    if (!inRange(cell(AddressDevice), 1, 247))
        return Failure{AddressDevice, firstText + 3};
    if (!inRange(cell(RegisterAddress), 0, 65535))
        return Failure{RegisterAddress, firstText + 4};
    if (Blanks::isBlank(cell(Type)))
        return Failure{Type, firstText + 5};
    return std::nullopt;
}

// Row numbers start at 1, so index 0 is reported as row 1.
std::optional<CellError> CobRowCheck::firstFailure(const TableRows &rows, const LanguageTable &language,
                                                   int errorInRowText, const RowCheck &checkRow)
{
    const int checked = CobListFile::savedRowCount(rows);
    for (int i = 0; i < checked; ++i) {
        if (const std::optional<Failure> failure = checkRow(rows.at(i))) {
            const int row = i + 1;
            return CellError{row, failure->column,
                             language.text(errorInRowText) + QString::number(row) +
                                 language.text(failure->text)};
        }
    }
    return std::nullopt;
}
