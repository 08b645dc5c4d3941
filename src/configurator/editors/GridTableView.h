#pragma once

#include <QTableView>
#include <functional>

class GridCellDelegate;
class GridTableModel;

// The table of an editor: fixed title row (the header, with the column hints), the row numbers in
// a fixed column at the left that never scrolls away and never becomes the current cell, the cell
// editors of GridCellDelegate, the Enter-key field jump and the auto-size of a column by
// double-clicking its title. Both settings are read at the moment they are needed.
//
// Keyboard: every editable cell behaves the same however it was reached. Tab and Shift+Tab move
// across the data columns, wrapping to the next or previous row, and open the editor of the cell
// they reach; typing, F2 or Enter start editing; Up and Down change the value inside an open
// drop-down list and move to another row anywhere else; Delete and Backspace empty the selected
// cells; Escape only abandons an open edit.
class GridTableView : public QTableView {
    Q_OBJECT
public:
    explicit GridTableView(QWidget *parent = nullptr);

    // Shows the model with the starting widths of its columns.
    void setGridModel(GridTableModel *model);
    GridTableModel *gridModel() const { return grid; }

    void setJumpFieldTables(std::function<bool()> setting) { jumpFieldTables = std::move(setting); }
    void setAutoSizeDoubleClick(std::function<bool()> setting) { autoSizeDoubleClick = std::move(setting); }

    // The table row (1 …) of the current cell, 0 when there is none.
    int currentRowNumber() const;
    // Makes a cell (table row 1 …, column) current and scrolls to it.
    void setCurrentCell(int row, int column);

    // Stores what an open cell editor holds and closes it, so row operations and saving see it.
    void finishEditing();

    // The Enter key on the current cell; true when the field jump consumed it.
    bool enterPressed();

    // Widens every column that is narrower than its title or its longest drop-down choice in the
    // current font; no column gets narrower than its starting width. Run after the titles change.
    void fitColumnsToTexts();
    // The width the table needs to show every column without a horizontal scroll bar.
    int fullWidth() const;
    // The last column (the mnemonic) takes the free width to its right; narrower than its fitted
    // width it never gets. Runs when the view or the other columns change size.
    void fillWithLastColumn();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    // The cell of an open editor is held in the model, so nothing the model signals reaches it.
    using QTableView::edit;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool eventFilter(QObject *object, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void titleDoubleClicked(int column);
    // Opens the editor of the current cell when it has one (text and drop-down cells).
    void editCurrent();
    void clearSelectedCells();
    bool isChoiceCell(const QModelIndex &index) const;
    int titleWidth(int column) const;
    int choicesWidth(int column) const;
    void paintCorner(QWidget *corner) const;

    GridTableModel *grid = nullptr;
    GridCellDelegate *delegate = nullptr;
    QWidget *cornerTitle = nullptr;
    int lastColumnFit = 0; // the last column's width before it fills the free space
    bool filling = false;
    QPersistentModelIndex editedCell;
    std::function<bool()> jumpFieldTables;
    std::function<bool()> autoSizeDoubleClick;
};
