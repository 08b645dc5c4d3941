#pragma once

#include <QTableView>
#include <functional>

class GridCellDelegate;
class GridTableModel;

// The table of an editor: fixed title row (the header, with the column hints), the row-number
// column, the cell editors of GridCellDelegate, the Enter-key field jump and the auto-size of a
// column by double-clicking its title. Both settings are read at the moment they are needed.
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

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void titleDoubleClicked(int column);

    GridTableModel *grid = nullptr;
    GridCellDelegate *delegate = nullptr;
    std::function<bool()> jumpFieldTables;
    std::function<bool()> autoSizeDoubleClick;
};
