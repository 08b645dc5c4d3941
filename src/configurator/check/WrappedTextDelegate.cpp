/*
 * Works out the row height that a wrapped text needs at the column's present width; painting stays
 * with QStyledItemDelegate.
 */
#include "WrappedTextDelegate.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

WrappedTextDelegate::WrappedTextDelegate(QTreeView *view) : QStyledItemDelegate(view), m_view(view) {}

QSize WrappedTextDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QStyle *style = item.widget ? item.widget->style() : QApplication::style();
    // The text's margins as the style draws them, on both sides.
    const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, item.widget) + 1);
    // At least 1, since a column narrower than its margins would leave a negative width to wrap
    // in.
    const int width = std::max(1, m_view->columnWidth(index.column()) - margins);
    // The great height leaves the width as the only practical limit.
    const QRect text =
        item.fontMetrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, item.text);
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), text.height() + margins));
    return size;
}
