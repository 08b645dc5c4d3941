#pragma once

#include "CellError.h"
#include "GridColumn.h"
#include "TableRows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class LanguageTable;

// What both CAN frame tables check alike: the first five columns of a row (COB-ID, CAN type,
// device address, register address, type), which stand in the same places in both tables, and
// the walk over the rows that turns the first failure into "Error in row <n>" and its text.
class CobRowCheck {
public:
    // A failed check: the column to fix and the language entry that says why (with the cell's
    // text for its "%1" when value is set).
    struct Failure {
        int column;
        int text;
        QString value = {};
    };
    using Failures = QList<Failure>;
    // Every failed check of a row, in the order the checks run.
    using RowCheck = std::function<Failures(const QStringList &cells)>;

    static bool inRange(const QString &text, qint32 low, qint32 high);

    // The longest Mnemonic a row may hold: far above any description of a frame, and small enough
    // that a full table stays well inside what the readers of its file accept.
    static constexpr int MnemonicMaxLength = 256;
    static constexpr int MnemonicTooLongText = 60;
    // Adds the failure of a Mnemonic (in column) longer than MnemonicMaxLength.
    static void checkMnemonic(const QString &mnemonic, int column, Failures &failures);

    // The failure's message in the language, with the "!! " it starts with.
    static QString text(const Failure &failure, const LanguageTable &language);

    // Every drop-down or check-box cell of the row that holds none of its column's choices (a
    // check box: Y or N, case aside); an empty cell is left to the other checks.
    static Failures choiceFailures(const QStringList &cells, const QList<GridColumn> &columns);

    // Checks the frame columns of a row; the table's texts for these checks are the six entries
    // from firstText on, in the order CAN type, 11-bit COB-ID, 29-bit COB-ID, device address,
    // register address, type.
    static Failures frameColumnFailures(const QStringList &cells, int firstText);

    // Checks the rows that will be saved, from row 1 on, and reports the first failure.
    static std::optional<CellError> firstFailure(const TableRows &rows, const LanguageTable &language,
                                                 int errorInRowText, const RowCheck &checkRow);
};
