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

bool CobRowCheck::inRange(const QString &text, qint32 low, qint32 high)
{
    const qint32 value = IntegerText::valueOrMinusOne(text);
    return value >= low && value <= high;
}

void CobRowCheck::checkMnemonic(const QString &mnemonic, int column, Failures &failures)
{
    if (mnemonic.size() > MnemonicMaxLength)
        failures.append({column, MnemonicTooLongText});
}

CobRowCheck::Failures CobRowCheck::frameColumnFailures(const QStringList &cells, int firstText)
{
    const auto cell = [&](int column) { return cells.value(column - 1); };

    Failures failures;
    if (Blanks::isBlank(cell(CanType)))
        failures.append({CanType, firstText});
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
    const int checked = CobListFile::savedRowCount(rows);
    for (int i = 0; i < checked; ++i) {
        const Failures failures = checkRow(rows.at(i));
        if (!failures.isEmpty()) {
            const int row = i + 1;
            return CellError{row, failures.first().column,
                             language.text(errorInRowText) + QString::number(row) +
                                 language.text(failures.first().text)};
        }
    }
    return std::nullopt;
}
