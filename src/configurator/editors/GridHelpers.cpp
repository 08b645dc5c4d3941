/*
 * Connects the row logic of GridRows with message boxes and the table view. A paste is judged
 * first and written only when nothing speaks against it or the user agrees to overwrite. GridRows
 * counts rows from 1 and the view from 0, so the Enter jump converts in both directions, while
 * column numbers are the same in both.
 */
#include "GridHelpers.h"

#include "GridRows.h"
#include "GridTableModel.h"
#include "LanguageTable.h"
#include "MessageBox.h"

#include <QTableView>

namespace {

constexpr int overwriteQuestion = 800;
constexpr int wrongShapeError = 801;
constexpr int notCopiedError = 802;

} // namespace

bool GridHelpers::Paste_Grid_Row(QWidget *parent, GridTableModel &table, int row,
                                 const QStringList &clipboard, bool copied, const LanguageTable &language)
{
    switch (GridRows::checkPaste(table, row, clipboard, copied)) {
    case GridRows::PasteCheck::NotCopied:
        MessageBox::error(parent, language.text(notCopiedError));
        return false;
    case GridRows::PasteCheck::WrongShape:
        MessageBox::error(parent, language.text(wrongShapeError));
        return false;
    case GridRows::PasteCheck::RowInUse:
        if (!MessageBox::confirm(parent, language.text(overwriteQuestion)))
            return false;
        break;
    case GridRows::PasteCheck::Free:
        break;
    }
    GridRows::pasteRow(table, row, clipboard);
    return true;
}

void GridHelpers::Grid_Enter_Jump(QTableView &table, QChar &key, bool jumpFieldTables)
{
    if (!jumpFieldTables || key != QChar(13))
        return;
    const auto *model = qobject_cast<const GridTableModel *>(table.model());
    const QModelIndex current = table.currentIndex();
    if (model && current.isValid() && current.column() >= 1) {
        // With 5 data columns, view row 0 and column 5 go in as row 1, column 5; the answer is row
        // 2, column 1, which is view row 1.
        const GridRows::Cell next = GridRows::nextField(*model, {current.row() + 1, current.column()});
        const QModelIndex target = model->index(next.row - 1, next.column);
        table.setCurrentIndex(target);
        table.scrollTo(target);
    }
    // The key is used up even when there was no data cell to move from.
    key = QChar(0);
}

void GridHelpers::Grid_Header_Auto_Size(QTableView &table, int row, int column, bool autoSizeDoubleClick)
{
    if (!autoSizeDoubleClick || row != 0)
        return;
    table.resizeColumnToContents(column);
}
