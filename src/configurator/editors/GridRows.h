#pragma once

#include <QStringList>

class GridTableModel;

// The row operations both table editors share. Rows are table rows 1 … DataRows; a row number
// outside the table leaves everything unchanged. Deleting and inserting move cell contents, the
// number of rows never changes.
class GridRows {
public:
    // What a paste into a row would do.
    enum class PasteCheck {
        NotCopied,  // no row was copied in this window since it was shown
        WrongShape, // the clipboard holds a row of the other table
        RowInUse,   // the target row holds data: ask before overwriting
        Free,       // the row can take the clipboard at once
    };

    // Moves every row after `row` up by one and empties the last row.
    static void Delete_Grid_Row(GridTableModel &table, int row);
    // Moves `row` and every row after it down by one (the last row's contents are lost) and empties
    // `row`.
    static void Insert_Grid_Row(GridTableModel &table, int row);
    // Replaces the clipboard with the texts of the row's data cells, empty ones included.
    static void Copy_Grid_Row(const GridTableModel &table, int row, QStringList &clipboard);

    static PasteCheck checkPaste(const GridTableModel &table, int row, const QStringList &clipboard,
                                 bool copied);
    // Writes the clipboard into the row's data cells.
    static void pasteRow(GridTableModel &table, int row, const QStringList &clipboard);
    // A row is in use when a cell outside the check-box columns holds more than blanks.
    static bool isRowInUse(const GridTableModel &table, int row);

    // The cell the Enter key moves to from a data cell: the next column, or column 1 of the next
    // row after the last column, wrapping from the last row to row 1.
    struct Cell {
        int row;
        int column;
    };
    static Cell nextField(const GridTableModel &table, Cell from);
    // The cell before `from` in the same order: the previous column, or the last column of the
    // previous row before column 1, wrapping from row 1 to the last row.
    static Cell previousField(const GridTableModel &table, Cell from);

    // Empties the given data cells; cells outside the data cells are left alone.
    static void clearCells(GridTableModel &table, const QList<Cell> &cells);
};
