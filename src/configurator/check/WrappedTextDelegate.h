#pragma once

#include <QStyledItemDelegate>

class QTreeView;

// Draws a column's text wrapped at the column's width and makes its rows as high as that text
// needs, so that a long text is read whole in its row, without a tooltip.
class WrappedTextDelegate : public QStyledItemDelegate {
public:
    explicit WrappedTextDelegate(QTreeView *view);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QTreeView *m_view;
};
