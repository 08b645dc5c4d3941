#include "GridTableView.h"

#include "GridCellDelegate.h"
#include "GridHelpers.h"
#include "GridRows.h"
#include "GridTableModel.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <algorithm>

namespace {

// The widest row number the vertical header shows.
const QString widestRowNumber = QString::number(GridTableModel::DataRows);

bool isPlainKey(const QKeyEvent *event, Qt::Key key)
{
    return event->key() == key && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

GridTableView::GridTableView(QWidget *parent) : QTableView(parent), delegate(new GridCellDelegate(this))
{
    setItemDelegate(delegate);
    // Enter in an open editor: with the field jump the next cell opens for editing, as Tab does.
    delegate->setEnterHook([this] {
        if (!enterPressed())
            return false;
        editCurrent();
        return true;
    });
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);

    // The row numbers live in the vertical header: they stay in view when the table scrolls
    // sideways and can never become the current cell. The corner above them shows the title of
    // the row-number column and does not select the whole table.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setHighlightSections(false);
    setCornerButtonEnabled(false);
    cornerTitle = findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    if (cornerTitle)
        cornerTitle->installEventFilter(this);

    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);

    // A double click on a title, or on the border beside it, auto-sizes only when the setting
    // allows it; the view's own border double-click handling is replaced.
    disconnect(horizontalHeader(), SIGNAL(sectionHandleDoubleClicked(int)), this,
               SLOT(resizeColumnToContents(int)));
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &GridTableView::titleDoubleClicked);
    connect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this,
            &GridTableView::titleDoubleClicked);
    // A column the user widens or narrows moves the free space the last column fills.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (filling || !grid)
            return;
        if (column == grid->columns().size() - 1)
            lastColumnFit = width;
        else
            fillWithLastColumn();
    });
}

void GridTableView::setGridModel(GridTableModel *model)
{
    grid = model;
    setModel(model);
    for (int column = 0; column < model->columns().size(); ++column) {
        setColumnWidth(column, model->columns().at(column).width);
        setColumnHidden(column, model->columns().at(column).editor == GridColumn::Editor::RowNumber);
    }
    fitColumnsToTexts();
}

int GridTableView::currentRowNumber() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void GridTableView::setCurrentCell(int row, int column)
{
    if (!model())
        return;
    const QModelIndex target = model()->index(row - 1, column);
    if (!target.isValid())
        return;
    setCurrentIndex(target);
    scrollTo(target);
}

void GridTableView::finishEditing()
{
    QWidget *editor = indexWidget(currentIndex());
    if (!editor || state() != QAbstractItemView::EditingState)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool GridTableView::enterPressed()
{
    QChar key(13);
    GridHelpers::Grid_Enter_Jump(*this, key, jumpFieldTables && jumpFieldTables());
    return key.isNull();
}

void GridTableView::editCurrent()
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && (current.flags() & Qt::ItemIsEditable) && state() != EditingState)
        edit(current);
}

void GridTableView::keyPressEvent(QKeyEvent *event)
{
    if (state() == QAbstractItemView::EditingState) {
        // Keys an open editor passes on (Up and Down out of a text cell) move as usual.
        QTableView::keyPressEvent(event);
        return;
    }
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        (event->modifiers() & Qt::ControlModifier)) {
        // Ctrl+Tab leaves the table for the window's buttons, as in other tables.
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    }
    const bool tab = isPlainKey(event, Qt::Key_Tab);
    const bool backtab =
        isPlainKey(event, Qt::Key_Backtab) || (tab && (event->modifiers() & Qt::ShiftModifier));
    if (tab || backtab) {
        const QModelIndex target = moveCursor(backtab ? MovePrevious : MoveNext, event->modifiers());
        if (target.isValid()) {
            setCurrentIndex(target);
            scrollTo(target);
            editCurrent();
        }
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With the field jump on Enter moves to the next field first; either way it starts editing.
        enterPressed();
        editCurrent();
        event->accept();
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        clearSelectedCells();
        event->accept();
        return;
    case Qt::Key_Escape:
        // Nothing to abandon: the key must not reach the window, which would close.
        event->accept();
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

void GridTableView::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    // A click on a drop-down cell opens its list, as reaching it with Tab does, so Up and Down
    // then change its value instead of moving to another row.
    const QModelIndex clicked = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && clicked == currentIndex() && isChoiceCell(clicked) &&
        selectionModel()->selectedIndexes().size() <= 1)
        editCurrent();
}

QModelIndex GridTableView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if (!grid || !current.isValid() || (cursorAction != MoveNext && cursorAction != MovePrevious))
        return QTableView::moveCursor(cursorAction, modifiers);
    // Tab order: the data columns of a row, then the next row; the row numbers are never visited.
    const GridRows::Cell from{current.row() + 1, std::max(current.column(), 1)};
    const GridRows::Cell to =
        cursorAction == MoveNext ? GridRows::nextField(*grid, from) : GridRows::previousField(*grid, from);
    return grid->index(to.row - 1, to.column);
}

bool GridTableView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!QTableView::edit(index, trigger, event))
        return false;
    if (grid && index.isValid() && indexWidget(index) && editedCell != index) {
        if (editedCell.isValid())
            grid->releaseCell(editedCell);
        editedCell = index;
        grid->holdCell(index);
    }
    return true;
}

void GridTableView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Closing may open the next cell's editor (Tab inside an editor), which holds that cell.
    const QPersistentModelIndex closing = editedCell;
    editedCell = QPersistentModelIndex();
    QTableView::closeEditor(editor, hint);
    // The closed cell shows now what changed while it was held, its marks included.
    if (grid && closing.isValid())
        grid->releaseCell(closing);
}

void GridTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (grid && current.isValid() &&
        grid->columns().at(current.column()).editor == GridColumn::Editor::RowNumber &&
        grid->dataColumnCount() >= 1)
        selectionModel()->setCurrentIndex(current.siblingAtColumn(1), QItemSelectionModel::ClearAndSelect);
}

void GridTableView::clearSelectedCells()
{
    if (!grid)
        return;
    QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty() && currentIndex().isValid())
        selected.append(currentIndex());
    QList<GridRows::Cell> cells;
    for (const QModelIndex &index : selected)
        cells.append({index.row() + 1, index.column()});
    GridRows::clearCells(*grid, cells);
}

bool GridTableView::isChoiceCell(const QModelIndex &index) const
{
    return grid && index.isValid() && grid->columns().at(index.column()).editor == GridColumn::Editor::Choice;
}

namespace {

int headerTextWidth(const QHeaderView *header, const QString &text)
{
    QStyleOptionHeader option;
    option.initFrom(header);
    option.text = text;
    option.fontMetrics = header->fontMetrics();
    const QSize size = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header);
    // One pixel for the grid line between two titles.
    return std::max(size.width(), option.fontMetrics.horizontalAdvance(text)) + 1;
}

} // namespace

int GridTableView::titleWidth(int column) const
{
    return headerTextWidth(horizontalHeader(), grid->headerData(column, Qt::Horizontal).toString());
}

int GridTableView::choicesWidth(int column) const
{
    int widest = 0;
    for (const QString &choice : grid->shownChoices(column)) {
        QStyleOptionComboBox option;
        option.initFrom(this);
        option.editable = false;
        option.currentText = choice;
        const QSize text(fontMetrics().horizontalAdvance(choice), fontMetrics().height());
        const QSize size = style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this);
        widest = std::max(widest, size.width() + 2);
    }
    return widest;
}

void GridTableView::fitColumnsToTexts()
{
    if (!grid)
        return;
    const QList<GridColumn> &columns = grid->columns();
    for (int column = 0; column < columns.size(); ++column) {
        const int width = std::max({columns.at(column).width, titleWidth(column), choicesWidth(column)});
        if (columns.at(column).editor == GridColumn::Editor::RowNumber) {
            const int numbers = headerTextWidth(verticalHeader(), widestRowNumber);
            verticalHeader()->setFixedWidth(std::max(width, numbers));
        } else {
            setColumnWidth(column, width);
        }
        if (column == columns.size() - 1)
            lastColumnFit = width;
    }
    fillWithLastColumn();
    if (cornerTitle)
        cornerTitle->update();
}

void GridTableView::fillWithLastColumn()
{
    if (!grid || filling || lastColumnFit <= 0)
        return;
    const int last = int(grid->columns().size()) - 1;
    const int others = horizontalHeader()->length() - columnWidth(last);
    const int width = std::max(lastColumnFit, viewport()->width() - others);
    if (width == columnWidth(last))
        return;
    filling = true;
    setColumnWidth(last, width);
    filling = false;
}

void GridTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fillWithLastColumn();
}

int GridTableView::fullWidth() const
{
    const int last = grid ? int(grid->columns().size()) - 1 : -1;
    const int filled = last > 0 && lastColumnFit > 0 ? columnWidth(last) - lastColumnFit : 0;
    return verticalHeader()->minimumWidth() + horizontalHeader()->length() - filled + 2 * frameWidth() +
           verticalScrollBar()->sizeHint().width();
}

bool GridTableView::eventFilter(QObject *object, QEvent *event)
{
    if (object == cornerTitle && event->type() == QEvent::Paint) {
        paintCorner(cornerTitle);
        return true;
    }
    return QTableView::eventFilter(object, event);
}

void GridTableView::paintCorner(QWidget *corner) const
{
    QPainter painter(corner);
    painter.setFont(horizontalHeader()->font());
    QStyleOptionHeader option;
    option.initFrom(horizontalHeader());
    option.state |= QStyle::State_Enabled | QStyle::State_Raised;
    option.rect = corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.orientation = Qt::Horizontal;
    option.textAlignment = Qt::AlignCenter;
    option.text = grid ? grid->headerData(0, Qt::Horizontal).toString() : QString();
    horizontalHeader()->style()->drawControl(QStyle::CE_Header, &option, &painter, horizontalHeader());
}

void GridTableView::titleDoubleClicked(int column)
{
    GridHelpers::Grid_Header_Auto_Size(*this, 0, column, autoSizeDoubleClick && autoSizeDoubleClick());
}
