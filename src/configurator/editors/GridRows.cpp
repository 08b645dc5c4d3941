/*
 * Row operations and cell-to-cell steps on a GridTableModel. Deleting and inserting change a copy
 * of all rows and hand it back through setRows, which pads or cuts it to the fixed table size.
 * Pasting takes two calls, checkPaste to judge and pasteRow to write, so that the caller can ask
 * the user in between.
 */
#include "GridRows.h"

#include "Blanks.h"
#include "GridTableModel.h"

#include <algorithm>

namespace {

bool isTableRow(const GridTableModel &table, int row)
{
    return row >= 1 && row <= table.dataRowCount();
}

} // namespace

void GridRows::Delete_Grid_Row(GridTableModel &table, int row)
{
    if (!isTableRow(table, row))
        return;
    TableRows rows = table.rows();
    rows.removeAt(row - 1);
    table.setRows(rows); // the missing last row becomes empty
}

void GridRows::Insert_Grid_Row(GridTableModel &table, int row)
{
    if (!isTableRow(table, row))
        return;
    TableRows rows = table.rows();
    // The empty list is filled up to the full row width by setRows.
    rows.insert(row - 1, QStringList());
    table.setRows(rows); // the row pushed beyond the table is dropped
}

void GridRows::Copy_Grid_Row(const GridTableModel &table, int row, QStringList &clipboard)
{
    if (!isTableRow(table, row))
        return;
    clipboard = table.rowCells(row);
}

GridRows::PasteCheck GridRows::checkPaste(const GridTableModel &table, int row, const QStringList &clipboard,
                                          bool copied)
{
    if (!copied)
        return PasteCheck::NotCopied;
    if (clipboard.size() != table.dataColumnCount())
        return PasteCheck::WrongShape;
    return isRowInUse(table, row) ? PasteCheck::RowInUse : PasteCheck::Free;
}

void GridRows::pasteRow(GridTableModel &table, int row, const QStringList &clipboard)
{
    if (!isTableRow(table, row) || clipboard.size() != table.dataColumnCount())
        return;
    table.setRowCells(row, clipboard);
}

bool GridRows::isRowInUse(const GridTableModel &table, int row)
{
    for (int column = 1; column <= table.dataColumnCount(); ++column) {
        // A check-box cell holds "N" even when it is unchecked, so its text does not show that the
        // row is used.
        if (table.columns().at(column).editor == GridColumn::Editor::CheckBox)
            continue;
        if (!Blanks::isBlank(table.cell(row, column)))
            return true;
    }
    return false;
}

// With 5 data columns, row 3 column 2 leads to row 3 column 3, and row 3 column 5 to row 4 column
// 1.
GridRows::Cell GridRows::nextField(const GridTableModel &table, Cell from)
{
    if (from.column < table.dataColumnCount())
        return {from.row, from.column + 1};
    const int nextRow = from.row >= table.dataRowCount() ? 1 : from.row + 1;
    return {nextRow, 1};
}

GridRows::Cell GridRows::previousField(const GridTableModel &table, Cell from)
{
    // A column beyond the table counts as one past the last: with 5 data columns, column 9 becomes
    // min(9, 6) - 1 = 5.
    if (from.column > 1)
        return {from.row, std::min(from.column, table.dataColumnCount() + 1) - 1};
    const int previousRow = from.row <= 1 ? table.dataRowCount() : from.row - 1;
    return {previousRow, table.dataColumnCount()};
}

void GridRows::clearCells(GridTableModel &table, const QList<Cell> &cells)
{
    // setCell itself ignores positions outside the data cells.
    for (const Cell &cell : cells)
        table.setCell(cell.row, cell.column, QString());
}
