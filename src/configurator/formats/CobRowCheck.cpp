/*
 * Holds the row checks shared by the read and write tables, and the loop that applies a table's
 * own check to its rows. A table's rowFailures calls choiceFailures and frameColumnFailures and
 * adds its own findings; firstFailure then calls it row by row and stops at the first row with a
 * failure. A failure carries only a column, a text number and perhaps a value until text() turns
 * it into words.
 */
#include "CobRowCheck.h"

#include "Blanks.h"
#include "CobListFile.h"
#include "CobRequestTable.h"
#include "IntegerText.h"
#include "LanguageTable.h"

#include <algorithm>

namespace {

// Both tables put these columns first, in this order.
enum FrameColumn { Cob = 1, CanType, AddressDevice, RegisterAddress, Type };

constexpr int notAChoiceText = 474;

bool holdsChoice(const GridColumn &column, const QString &text)
{
    if (column.editor == GridColumn::Editor::CheckBox)
        return text.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 ||
               text.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
    // A factor column takes any whole number here: one outside its list is the conversion
    // check's finding.
    const bool numbers =
        std::all_of(column.choices.cbegin(), column.choices.cend(),
                    [](const QString &choice) { return IntegerText::parse(choice).has_value(); });
    // With the factors 1 to 100000 a cell of 25 passes here, while a type list is not numeric and
    // needs an exact match below.
    if (numbers && IntegerText::parse(text))
        return true;
    return column.choices.contains(text);
}

} // namespace

bool CobRowCheck::inRange(const QString &text, qint32 low, qint32 high)
{
    // The calls in this code pass a low bound of 0 or 1, so a result of -1 is always out of range.
    const qint32 value = IntegerText::valueOrMinusOne(text);
    return value >= low && value <= high;
}

void CobRowCheck::checkMnemonic(const QString &mnemonic, int column, Failures &failures)
{
    if (mnemonic.size() > MnemonicMaxLength)
        failures.append({column, MnemonicTooLongText});
}

QString CobRowCheck::text(const Failure &failure, const LanguageTable &language)
{
    const QString message = language.text(failure.text);
    // A null value means that the text has no place to fill; failures built without a value keep
    // the null default.
    return failure.value.isNull() ? message : message.arg(failure.value);
}

CobRowCheck::Failures CobRowCheck::choiceFailures(const QStringList &cells, const QList<GridColumn> &columns)
{
    Failures failures;
    // Column 0 is the row number, which has no cell, so the loop starts at 1.
    for (int column = 1; column < columns.size(); ++column) {
        const GridColumn &grid = columns.at(column);
        const QString cell = cells.value(column - 1);
        const bool choiceColumn =
            grid.editor == GridColumn::Editor::Choice || grid.editor == GridColumn::Editor::CheckBox;
        if (choiceColumn && !Blanks::isBlank(cell) && !holdsChoice(grid, cell))
            failures.append({column, notAChoiceText, cell});
    }
    return failures;
}

CobRowCheck::Failures CobRowCheck::frameColumnFailures(const QStringList &cells, int firstText)
{
    const auto cell = [&](int column) { return cells.value(column - 1); };

    Failures failures;
    if (Blanks::isBlank(cell(CanType)))
        failures.append({CanType, firstText});
    // A COB-ID of 2048 fails with the 11-bit type, whose limit is 0x7FF (2047), but passes with
    // the 29-bit one. A blank or unknown type takes the second branch and is held to the wider
    // limit.
    if (cell(CanType) == CobRequestTable::standardCan()) {
        if (!inRange(cell(Cob), 0, 0x7FF))
            failures.append({Cob, firstText + 1});
    } else if (!inRange(cell(Cob), 0, 0x1FFFFFFF)) {
        failures.append({Cob, firstText + 2});
    }
    if (!inRange(cell(AddressDevice), 1, 247))
        failures.append({AddressDevice, firstText + 3});
    if (!inRange(cell(RegisterAddress), 0, 65535))
        failures.append({RegisterAddress, firstText + 4});
    if (Blanks::isBlank(cell(Type)))
        failures.append({Type, firstText + 5});
    return failures;
}

std::optional<CellError> CobRowCheck::firstFailure(const TableRows &rows, const LanguageTable &language,
                                                   int errorInRowText, const RowCheck &checkRow)
{
    // Rows that will not be saved are not checked, so unfinished entries below them do not block
    // saving.
    const int checked = CobListFile::savedRowCount(rows);
    for (int i = 0; i < checked; ++i) {
        const Failures failures = checkRow(rows.at(i));
        if (!failures.isEmpty()) {
            const int row = i + 1;
            return CellError{row, failures.first().column,
                             language.text(errorInRowText) + QString::number(row) +
                                 text(failures.first(), language)};
        }
    }
    return std::nullopt;
}
