#pragma once

#include <QStyledItemDelegate>
#include <functional>

// Edits the cells of a table editor by column kind: a line edit for text columns, a drop-down list
// that accepts only its fixed choices, and a check box drawn centred in its cell. The Enter key
// inside an editor is first offered to enterHook (the Enter-key field jump).
class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridCellDelegate(QObject *parent = nullptr);

    // Called when Enter is pressed in an open editor; returns true when it consumed the key.
    void setEnterHook(std::function<bool()> hook) { enterHook = std::move(hook); }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    // The check's mark of a cell: a coloured frame and corner (GridTableModel::MarkRole).
    static void paintMark(QPainter *painter, const QRect &rect, const QModelIndex &index);

    // Where the check box of a check-box cell is drawn (and clicked).
    static QRect checkRect(const QStyleOptionViewItem &option);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void paintCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    std::function<bool()> enterHook;
};
