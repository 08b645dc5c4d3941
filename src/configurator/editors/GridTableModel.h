#pragma once

#include "GridColumn.h"
#include "TableRows.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>

// The cells of a table editor: a fixed number of data rows, the row-number column 0 and the data
// columns described by GridColumn. Model row i is table row i + 1; model column k is table
// column k. Cells hold plain texts; nothing is checked while they are edited.
class GridTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int DataRows = 500;

    explicit GridTableModel(QList<GridColumn> columns, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    const QList<GridColumn> &columns() const { return gridColumns; }
    int dataRowCount() const { return DataRows; }
    int dataColumnCount() const { return int(gridColumns.size()) - 1; }
    bool isDataCell(int row, int column) const;

    // Cells by table row (1 … dataRowCount()) and data column (1 … dataColumnCount()). Reading
    // outside the data cells gives an empty text; writing there does nothing.
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    QStringList rowCells(int row) const;
    void setRowCells(int row, const QStringList &cells);

    // All data cells at once; rows beyond the table are ignored, missing cells become empty.
    TableRows rows() const;
    void setRows(const TableRows &rows);
    void clearCells();

    // Titles of all columns and hints of the data columns (entry k - 1 for column k).
    void setTitles(const QStringList &titles, const QStringList &hints);
    // The column's choices as shown, one for each choice; the cells keep the choices.
    void setShownChoices(int column, const QStringList &shown);
    QStringList shownChoices(int column) const;
    // A cell's text as shown: its choice's shown text, else the text itself.
    QString shownText(int column, const QString &text) const;

    // Marks of the configuration check on data cells: MarkRole gives the mark's level (0 the
    // gravest) and the tooltip its text. Marks are shown only; they never change the cells.
    static constexpr int MarkRole = Qt::UserRole + 1;
    struct CellMark {
        int row = 0;
        int column = 0;
        int level = 0;
        QString text;
    };
    void setMarks(const QList<CellMark> &marks);

    // A cell whose editor is open is held: a view hands every open editor inside a changed range
    // back to its delegate, which would overwrite what is being typed, so no change is signalled
    // for a held cell. What changed while it was held is signalled when it is released.
    void holdCell(const QModelIndex &index);
    void releaseCell(const QModelIndex &index);

private:
    QHash<int, QStringList> shownChoiceTexts;
    void emitRowsChanged(int firstRow, int lastRow);
    // Signals a block of cells (table rows, columns), leaving out the held cells.
    void signalCells(int firstRow, int lastRow, int firstColumn, int lastColumn,
                     const QList<int> &roles = {});
    void signalRowAroundHeld(int row, int firstColumn, int lastColumn, const QList<int> &roles);
    bool rowHoldsHeldCell(int row, int firstColumn, int lastColumn) const;
    void deferForHeldCell(int key, const QList<int> &roles);

    QList<GridColumn> gridColumns;
    QList<QStringList> cells; // always DataRows rows of dataColumnCount() texts
    QStringList titles;
    QStringList hints;
    QHash<int, CellMark> cellMarks;     // by row * 1000 + column
    QSet<int> heldCells;                // by row * 1000 + column
    QHash<int, QList<int>> heldChanges; // roles changed while held; empty: every role
};
