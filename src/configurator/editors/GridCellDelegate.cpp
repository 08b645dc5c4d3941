/*
 * Chooses editor, painting and event handling for a cell from the editor kind of its column. Text
 * cells go through the base class, while check boxes have no editor widget and are toggled
 * straight in the model. A drop-down list writes each pick to the model at once, so the combo box
 * carries dynamic properties that remember the cell and its first text for Escape, and whether the
 * user has picked yet. Marks are painted last, over the finished cell.
 */
#include "GridCellDelegate.h"

#include "FindingPlace.h"
#include "GridTableModel.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace {

// An index of another model, or one outside the columns, counts as a text cell, so the callers
// fall back to the base class behaviour.
GridColumn::Editor editorOf(const QModelIndex &index)
{
    const auto *model = qobject_cast<const GridTableModel *>(index.model());
    if (!model || index.column() < 0 || index.column() >= model->columns().size())
        return GridColumn::Editor::Text;
    return model->columns().at(index.column()).editor;
}

// These are the texts the model stores. They pair by position with the shown choices, which is why
// the combo box is read and set by index and not by its visible text.
QStringList choicesOf(const QModelIndex &index)
{
    const auto *model = qobject_cast<const GridTableModel *>(index.model());
    return model ? model->columns().at(index.column()).choices : QStringList();
}

// The choices as the list shows them, in the same order.
QStringList shownChoicesOf(const QModelIndex &index)
{
    const auto *model = qobject_cast<const GridTableModel *>(index.model());
    return model ? model->shownChoices(index.column()) : QStringList();
}

// What a drop-down cell held when its list opened, so Escape can put it back: a pick counts at
// once, before the editor closes.
constexpr char openedCell[] = "gridOpenedCell";
constexpr char openedText[] = "gridOpenedText";
// A choice picked in an open list; the list is then the user's and is never refilled.
constexpr char pickedChoice[] = "gridPickedChoice";

bool isKey(const QEvent *event, Qt::Key key)
{
    return event->type() == QEvent::KeyPress && static_cast<const QKeyEvent *>(event)->key() == key;
}

// Qt reports the main key as Key_Return and the one on the keypad as Key_Enter; both count.
bool isEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Reads the state back through the model, so a cell whose text is neither yes nor no counts as
// unchecked and its first toggle checks it.
void toggle(QAbstractItemModel *model, const QModelIndex &index)
{
    const bool checked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

} // namespace

GridCellDelegate::GridCellDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QWidget *GridCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    switch (editorOf(index)) {
    case GridColumn::Editor::RowNumber:
    case GridColumn::Editor::CheckBox:
        // Without an editor widget the view opens nothing here; editorEvent changes the cell
        // instead.
        return nullptr;
    case GridColumn::Editor::Choice: {
        auto *combo = new QComboBox(parent);
        combo->addItems(shownChoicesOf(index));
        // A choice counts as soon as it is picked, not only when the editor closes.
        connect(combo, &QComboBox::activated, this, [this, combo] {
            // Set before the commit: writing the model signals a change, which can call
            // setEditorData on this same list while commitData is still running.
            combo->setProperty(pickedChoice, true);
            // createEditor is const but the signal is not, hence the cast.
            emit const_cast<GridCellDelegate *>(this)->commitData(combo);
        });
        return combo;
    }
    case GridColumn::Editor::Text:
        break;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void GridCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // An editor the user has already changed keeps what it holds, whatever the model signals.
    if (const auto *line = qobject_cast<QLineEdit *>(editor); line && line->isModified())
        return;
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        if (combo->property(pickedChoice).toBool())
            return;
        const QString text = index.data(Qt::EditRole).toString();
        // A text outside the choices gives index -1, which leaves the list with nothing selected;
        // setModelData then writes nothing.
        combo->setCurrentIndex(int(choicesOf(index).indexOf(text)));
        // Only the first filling is recorded. A later refill, caused by a model change, must not
        // replace the text that Escape gives back.
        if (!combo->property(openedCell).isValid()) {
            combo->setProperty(openedCell, QVariant::fromValue(QPersistentModelIndex(index)));
            combo->setProperty(openedText, text);
        }
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // A cell holding a text outside the choices keeps it until the user picks one.
        const QStringList choices = choicesOf(index);
        // The position in the list selects the stored text, so a translated or otherwise different
        // shown text never reaches the model.
        if (combo->currentIndex() >= 0 && combo->currentIndex() < choices.size())
            model->setData(index, choices.at(combo->currentIndex()), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

// Painting and hit testing share this rectangle, so the clickable area is exactly the drawn box.
// In a cell 60 wide and 24 high, a 16 by 16 indicator starts 22 pixels from the left and 4 from
// the top.
QRect GridCellDelegate::checkRect(const QStyleOptionViewItem &option)
{
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    const int width = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget);
    const int height = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget);
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(width, height), option.rect);
}

void GridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    paintCell(painter, option, index);
    paintMark(painter, option.rect, index);
}

void GridCellDelegate::paintMark(QPainter *painter, const QRect &rect, const QModelIndex &index)
{
    // The model returns an invalid value for a cell without a mark, as a level of 0 is a severity
    // like the others.
    const QVariant level = index.data(GridTableModel::MarkRole);
    if (!level.isValid())
        return;
    const QColor colour = FindingPlace::colour(Finding::Severity(level.toInt()));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(colour, 2));
    painter->setBrush(Qt::NoBrush);
    // The pen is 2 pixels wide and straddles the outline, so the rectangle is moved in by 1 on
    // each side to keep the frame inside the cell.
    painter->drawRect(rect.adjusted(1, 1, -1, -1));
    // The corner triangle is 9 pixels a side, or half the height in low rows: a 24-pixel row gives
    // 9, a 12-pixel row 6.
    const int side = qMin(9, rect.height() / 2);
    const QPoint corner = rect.topRight();
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawPolygon(QPolygon({corner, corner - QPoint(side, 0), corner + QPoint(0, side)}));
    painter->restore();
}

void GridCellDelegate::paintCell(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    if (editorOf(index) != GridColumn::Editor::CheckBox) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    // The style would draw its own indicator at the usual place beside the text; without this flag
    // it paints just background, selection and focus, and the centred box follows below.
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    cell.text.clear();
    const QStyle *style = cell.widget ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);

    QStyleOptionViewItem box(cell);
    box.rect = checkRect(option);
    const bool checked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    // Both bits are cleared first, so that exactly one of them tells the style which box to draw.
    box.state = (box.state & ~(QStyle::State_On | QStyle::State_Off)) |
                (checked ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, box.widget);
}

bool GridCellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                   const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (editorOf(index) != GridColumn::Editor::CheckBox)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Only a click on the box itself changes it, so a click that picks the cell does not.
        if (mouse->button() != Qt::LeftButton || !checkRect(option).contains(mouse->position().toPoint()))
            return false;
        // Press and double click are consumed without a change and the release toggles. A double
        // click sends two releases, so it toggles twice and ends where it began.
        if (event->type() == QEvent::MouseButtonRelease)
            toggle(model, index);
        return true;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Other keys are left to the view, which needs them for moving between cells.
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        toggle(model, index);
        return true;
    }
    default:
        return false;
    }
}

bool GridCellDelegate::eventFilter(QObject *object, QEvent *event)
{
    // The hook goes first: when it takes the key, the base class never sees it and does not commit
    // or close the editor, so the hook has to see to that.
    if (isEnter(event) && enterHook && enterHook())
        return true;
    if (isKey(event, Qt::Key_Escape)) {
        // Escape abandons the edit: a list gives back the text the cell held when it opened.
        if (const auto *combo = qobject_cast<QComboBox *>(object)) {
            const auto cell = combo->property(openedCell).value<QPersistentModelIndex>();
            // Earlier picks are already in the model, so closing the editor alone would not undo
            // them. The persistent index still finds the cell if rows have moved, and is invalid
            // if the cell is gone.
            if (cell.isValid())
                const_cast<QAbstractItemModel *>(cell.model())
                    ->setData(cell, combo->property(openedText), Qt::EditRole);
        }
    }
    // Escape goes on to the base class even after the restore, because that is what closes the
    // editor.
    return QStyledItemDelegate::eventFilter(object, event);
}
