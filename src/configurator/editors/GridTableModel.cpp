/*
 * Holds a fixed number of table rows as texts and serves them to the view, together with titles,
 * shown choices and check marks. Qt indexes count rows from 0, while the class's own methods count
 * table rows from 1; column 0 is not stored, so data column 1 is entry 0 of a row. Changes of cell
 * contents and marks are announced through signalCells, which leaves out held cells and remembers
 * their changes until releaseCell, so an open editor is not disturbed. Holding delays only the
 * signal: the stored text changes at once.
 */
#include "GridTableModel.h"

#include <QColor>
#include <algorithm>
#include <utility>

namespace {

const QColor rowNumberColour(0xF0, 0xF0, 0xF0);

// Packs a cell into one hash key: row 12, column 3 becomes 12003, and dividing by 1000 gives back
// 12 with remainder 3. This works as long as column numbers stay below 1000.
int cellKey(int row, int column)
{
    return row * 1000 + column;
}

// Null stands for a cell without a mark: two nulls are equal, one null differs from any mark.
bool sameMark(const GridTableModel::CellMark *a, const GridTableModel::CellMark *b)
{
    if (!a || !b)
        return a == b;
    return a->level == b->level && a->text == b->text;
}

// Upper or lower case Y is checked; any other text, a blank one included, is unchecked.
bool isChecked(const QString &text)
{
    return text.compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0;
}

} // namespace

GridTableModel::GridTableModel(QList<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), gridColumns(std::move(columns))
{
    // From here on there are always DataRows rows, each with one text per data column. The row
    // setters keep this shape, and cell relies on it when it indexes without further size checks.
    cells = QList<QStringList>(DataRows, QStringList(dataColumnCount()));
}

int GridTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : DataRows;
}

int GridTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(gridColumns.size());
}

bool GridTableModel::isDataCell(int row, int column) const
{
    return row >= 1 && row <= DataRows && column >= 1 && column <= dataColumnCount();
}

QVariant GridTableModel::data(const QModelIndex &index, int role) const
{
    // From here the index is valid and belongs to this model, so the column lookup below cannot
    // run out of range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const GridColumn &column = gridColumns.at(index.column());
    const int row = index.row() + 1;
    if (column.editor == GridColumn::Editor::RowNumber) {
        if (role == Qt::DisplayRole)
            return QString::number(row);
        if (role == Qt::BackgroundRole)
            return rowNumberColour;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    // The tooltip of a cell is the text of its mark. Both roles stay invalid without one, which
    // tells the delegate to paint no mark.
    if (role == MarkRole || role == Qt::ToolTipRole) {
        const auto mark = cellMarks.constFind(cellKey(row, index.column()));
        if (mark == cellMarks.constEnd())
            return {};
        return role == MarkRole ? QVariant(mark->level) : QVariant(mark->text);
    }
    const QString text = cell(row, index.column());
    switch (role) {
    case Qt::DisplayRole:
        // A check-box cell shows its box only; its text is there for editing and saving.
        return column.editor == GridColumn::Editor::CheckBox ? QVariant()
                                                             : QVariant(shownText(index.column(), text));
    case Qt::EditRole:
        // Editing gets the stored text and not the shown one, since the delegate looks it up among
        // the stored choices.
        return text;
    case Qt::CheckStateRole:
        if (column.editor != GridColumn::Editor::CheckBox)
            return {};
        return isChecked(text) ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
        return column.colour.isValid() ? QVariant(column.colour) : QVariant();
    case Qt::TextAlignmentRole:
        if (column.editor == GridColumn::Editor::CheckBox)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool GridTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    const int row = index.row() + 1;
    const int column = index.column();
    // This refuses column 0, whose number is worked out from the row and has no stored text.
    if (!isDataCell(row, column))
        return false;
    const GridColumn::Editor editor = gridColumns.at(column).editor;
    if (role == Qt::CheckStateRole && editor == GridColumn::Editor::CheckBox) {
        const bool checked = value.value<Qt::CheckState>() == Qt::Checked;
        // Any state other than fully checked is stored as N, so a blank cell becomes N once it is
        // unchecked by hand.
        setCell(row, column, checked ? QStringLiteral("Y") : QStringLiteral("N"));
        return true;
    }
    if (role == Qt::EditRole) {
        // The result is true even if the text was the same already; setCell then sends no signal.
        setCell(row, column, value.toString());
        return true;
    }
    return false;
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole && section >= 0 && section < DataRows)
            return QString::number(section + 1);
        return {};
    }
    if (section < 0 || section >= gridColumns.size())
        return {};
    if (role == Qt::DisplayRole)
        return titles.value(section);
    if (role == Qt::ToolTipRole && section >= 1)
        return hints.value(section - 1);
    return {};
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex &index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    switch (gridColumns.at(index.column()).editor) {
    case GridColumn::Editor::RowNumber:
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    case GridColumn::Editor::CheckBox:
        // Not editable, so the view opens no editor; the delegate toggles the box itself.
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    case GridColumn::Editor::Text:
    case GridColumn::Editor::Choice:
        break;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QString GridTableModel::cell(int row, int column) const
{
    if (!isDataCell(row, column))
        return {};
    return cells.at(row - 1).at(column - 1);
}

void GridTableModel::setCell(int row, int column, const QString &text)
{
    if (!isDataCell(row, column))
        return;
    QString &target = cells[row - 1][column - 1];
    // Writing the same text again stays silent, which spares the view and its listeners a change
    // that is none.
    if (target == text)
        return;
    target = text;
    signalCells(row, row, column, column);
}

QStringList GridTableModel::rowCells(int row) const
{
    if (row < 1 || row > DataRows)
        return {};
    return cells.at(row - 1);
}

void GridTableModel::setRowCells(int row, const QStringList &rowTexts)
{
    if (row < 1 || row > DataRows)
        return;
    // The list is brought to the exact row length: with 4 data columns, 6 texts lose the last two
    // and 2 texts gain two empty ones.
    QStringList texts = rowTexts.mid(0, dataColumnCount());
    while (texts.size() < dataColumnCount())
        texts.append(QString());
    cells[row - 1] = texts;
    emitRowsChanged(row, row);
}

TableRows GridTableModel::rows() const
{
    return cells;
}

void GridTableModel::setRows(const TableRows &rows)
{
    for (int row = 1; row <= DataRows; ++row) {
        // value gives an empty list past the end, so a short table empties the remaining rows;
        // rows beyond DataRows are dropped.
        QStringList texts = rows.value(row - 1).mid(0, dataColumnCount());
        while (texts.size() < dataColumnCount())
            texts.append(QString());
        cells[row - 1] = texts;
    }
    // One signal for the whole table, sent after the last row is in place, so listeners never read
    // a half-filled table.
    emitRowsChanged(1, DataRows);
}

void GridTableModel::clearCells()
{
    setRows({});
}

void GridTableModel::setTitles(const QStringList &newTitles, const QStringList &newHints)
{
    titles = newTitles;
    hints = newHints;
    emit headerDataChanged(Qt::Horizontal, 0, int(gridColumns.size()) - 1);
}

void GridTableModel::setShownChoices(int column, const QStringList &shown)
{
    // Shown and stored choices pair by position, so a list of another length is refused and the
    // earlier texts stay. shownText needs equal lengths to index safely.
    if (column < 0 || column >= gridColumns.size() || shown.size() != gridColumns.at(column).choices.size())
        return;
    shownChoiceTexts.insert(column, shown);
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::DisplayRole});
}

QStringList GridTableModel::shownChoices(int column) const
{
    if (column < 0 || column >= gridColumns.size())
        return {};
    // Columns without texts of their own show the stored choices.
    return shownChoiceTexts.value(column, gridColumns.at(column).choices);
}

QString GridTableModel::shownText(int column, const QString &text) const
{
    const auto shown = shownChoiceTexts.constFind(column);
    if (shown == shownChoiceTexts.constEnd())
        return text;
    const int choice = gridColumns.at(column).choices.indexOf(text);
    // A text that is not among the choices, such as one from a list file, is shown as it stands
    // instead of being hidden.
    return choice < 0 ? text : shown->at(choice);
}

void GridTableModel::emitRowsChanged(int firstRow, int lastRow)
{
    // With no data column the range would end before it starts.
    if (dataColumnCount() < 1)
        return;
    signalCells(firstRow, lastRow, 1, dataColumnCount());
}

void GridTableModel::setMarks(const QList<CellMark> &marks)
{
    QHash<int, CellMark> byCell;
    for (const CellMark &mark : marks) {
        // Marks outside the data cells are dropped. When several fall on one cell, the last in the
        // list wins.
        if (isDataCell(mark.row, mark.column))
            byCell.insert(cellKey(mark.row, mark.column), mark);
    }
    QSet<int> changed;
    const auto compare = [&changed](const QHash<int, CellMark> &from, const QHash<int, CellMark> &to) {
        for (auto mark = from.cbegin(); mark != from.cend(); ++mark) {
            const auto other = to.constFind(mark.key());
            if (!sameMark(&mark.value(), other == to.cend() ? nullptr : &other.value()))
                changed.insert(mark.key());
        }
    };
    // Both directions are needed: the first finds marks that went away or changed, the second
    // those that are new. If 2003 and 5001 were marked and now 5001 and 7002 are, with 5001 the
    // same, then 2003 and 7002 are signalled.
    compare(cellMarks, byCell);
    compare(byCell, cellMarks);
    // The new marks are stored before any signal, because views ask for the data again while they
    // handle it.
    cellMarks = byCell;
    // Only the cells whose mark changed are signalled: a range over the whole table would reach
    // an open editor.
    for (const int key : std::as_const(changed))
        signalCells(key / 1000, key / 1000, key % 1000, key % 1000, {MarkRole, Qt::ToolTipRole});
}

void GridTableModel::holdCell(const QModelIndex &index)
{
    // An index of another model is ignored, as its row and column could mean a different cell
    // here. Holding a cell twice is the same as holding it once, so one release ends it.
    if (index.model() == this && isDataCell(index.row() + 1, index.column()))
        heldCells.insert(cellKey(index.row() + 1, index.column()));
}

void GridTableModel::releaseCell(const QModelIndex &index)
{
    if (index.model() != this)
        return;
    const int key = cellKey(index.row() + 1, index.column());
    // The hold ends before the signal below goes out; a cell that was not held has nothing to make
    // up for.
    if (!heldCells.remove(key))
        return;
    const auto changes = heldChanges.constFind(key);
    if (changes == heldChanges.cend())
        return;
    // The roles are copied and the entry erased before the signal, so a listener that changes or
    // holds cells again finds the state already tidy.
    const QList<int> roles = changes.value();
    heldChanges.erase(changes);
    emit dataChanged(index, index, roles);
}

bool GridTableModel::rowHoldsHeldCell(int row, int firstColumn, int lastColumn) const
{
    // Scans all held cells, which is cheap while only a few are held at a time, such as those with
    // an open editor.
    return std::any_of(heldCells.cbegin(), heldCells.cend(), [&](int key) {
        return key / 1000 == row && key % 1000 >= firstColumn && key % 1000 <= lastColumn;
    });
}

// Sends dataChanged for a rectangle of table cells, with held cells cut out. For rows 1 to 5,
// columns 1 to 4 and a hold on row 3, column 2, it signals rows 1 and 2 as a block, row 3 as
// column 1 and columns 3 to 4, then rows 4 and 5 as a block.
void GridTableModel::signalCells(int firstRow, int lastRow, int firstColumn, int lastColumn,
                                 const QList<int> &roles)
{
    // Runs of rows without a held cell go out as one block; a row with one is cut around it.
    int blockStart = firstRow;
    for (int row = firstRow; row <= lastRow; ++row) {
        if (heldCells.isEmpty() || !rowHoldsHeldCell(row, firstColumn, lastColumn))
            continue;
        // The block ends at table row row - 1, which is model row row - 2. There is no block when
        // the held row comes first or follows another held row.
        if (blockStart < row)
            emit dataChanged(index(blockStart - 1, firstColumn), index(row - 2, lastColumn), roles);
        signalRowAroundHeld(row, firstColumn, lastColumn, roles);
        blockStart = row + 1;
    }
    if (blockStart <= lastRow)
        emit dataChanged(index(blockStart - 1, firstColumn), index(lastRow - 1, lastColumn), roles);
}

void GridTableModel::signalRowAroundHeld(int row, int firstColumn, int lastColumn, const QList<int> &roles)
{
    int runStart = firstColumn;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const int key = cellKey(row, column);
        if (!heldCells.contains(key))
            continue;
        // Two held cells side by side, or one in the first column, leave no run between them to
        // signal.
        if (runStart < column)
            emit dataChanged(index(row - 1, runStart), index(row - 1, column - 1), roles);
        deferForHeldCell(key, roles);
        runStart = column + 1;
    }
    if (runStart <= lastColumn)
        emit dataChanged(index(row - 1, runStart), index(row - 1, lastColumn), roles);
}

// Collects the roles a held cell still has to announce, so several changes during one hold become
// a single signal at release.
void GridTableModel::deferForHeldCell(int key, const QList<int> &roles)
{
    const auto known = heldChanges.find(key);
    if (known == heldChanges.end()) {
        heldChanges.insert(key, roles);
        return;
    }
    // For Qt an empty role list means that all roles may have changed, so it absorbs any named
    // ones: a mark change followed by a full change is kept as the empty list.
    if (known->isEmpty() || roles.isEmpty()) {
        known->clear();
        return;
    }
    for (const int role : roles) {
        if (!known->contains(role))
            known->append(role);
    }
}
