#include "GridTableModel.h"

#include <QColor>
#include <algorithm>
#include <utility>

namespace {

const QColor rowNumberColour(0xF0, 0xF0, 0xF0);

bool isChecked(const QString &text)
{
    return text.compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0;
}

} // namespace

GridTableModel::GridTableModel(QList<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), gridColumns(std::move(columns))
{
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
    if (role == MarkRole || role == Qt::ToolTipRole) {
        const auto mark = cellMarks.constFind(row * 1000 + index.column());
        if (mark == cellMarks.constEnd())
            return {};
        return role == MarkRole ? QVariant(mark->level) : QVariant(mark->text);
    }
    const QString text = cell(row, index.column());
    switch (role) {
    case Qt::DisplayRole:
        // A check-box cell shows its box only; its text is there for editing and saving.
        return column.editor == GridColumn::Editor::CheckBox ? QVariant() : QVariant(text);
    case Qt::EditRole:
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
    if (!isDataCell(row, column))
        return false;
    const GridColumn::Editor editor = gridColumns.at(column).editor;
    if (role == Qt::CheckStateRole && editor == GridColumn::Editor::CheckBox) {
        const bool checked = value.value<Qt::CheckState>() == Qt::Checked;
        setCell(row, column, checked ? QStringLiteral("Y") : QStringLiteral("N"));
        return true;
    }
    if (role == Qt::EditRole) {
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
    if (target == text)
        return;
    target = text;
    const QModelIndex changed = index(row - 1, column);
    emit dataChanged(changed, changed);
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
        QStringList texts = rows.value(row - 1).mid(0, dataColumnCount());
        while (texts.size() < dataColumnCount())
            texts.append(QString());
        cells[row - 1] = texts;
    }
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

void GridTableModel::emitRowsChanged(int firstRow, int lastRow)
{
    if (dataColumnCount() < 1)
        return;
    emit dataChanged(index(firstRow - 1, 1), index(lastRow - 1, dataColumnCount()));
}

void GridTableModel::setMarks(const QList<CellMark> &marks)
{
    QHash<int, CellMark> byCell;
    for (const CellMark &mark : marks) {
        if (isDataCell(mark.row, mark.column))
            byCell.insert(mark.row * 1000 + mark.column, mark);
    }
    if (byCell.size() == cellMarks.size() &&
        std::all_of(byCell.cbegin(), byCell.cend(), [this](const CellMark &mark) {
            const auto old = cellMarks.constFind(mark.row * 1000 + mark.column);
            return old != cellMarks.constEnd() && old->level == mark.level && old->text == mark.text;
        }))
        return;
    cellMarks = byCell;
    emit dataChanged(index(0, 1), index(DataRows - 1, dataColumnCount()), {MarkRole, Qt::ToolTipRole});
}
