#include "GridTableView.h"

#include "GridCellDelegate.h"
#include "GridHelpers.h"
#include "GridTableModel.h"

#include <QHeaderView>
#include <QKeyEvent>

GridTableView::GridTableView(QWidget *parent) : QTableView(parent), delegate(new GridCellDelegate(this))
{
    setItemDelegate(delegate);
    delegate->setEnterHook([this] { return enterPressed(); });
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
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
}

void GridTableView::setGridModel(GridTableModel *model)
{
    grid = model;
    setModel(model);
    for (int column = 0; column < model->columns().size(); ++column)
        setColumnWidth(column, model->columns().at(column).width);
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

void GridTableView::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && state() != QAbstractItemView::EditingState && enterPressed()) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridTableView::titleDoubleClicked(int column)
{
    GridHelpers::Grid_Header_Auto_Size(*this, 0, column, autoSizeDoubleClick && autoSizeDoubleClick());
}
