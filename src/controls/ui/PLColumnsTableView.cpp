/*
 * Runs the drag of the selected rows itself and, once the drag is over, checks where the cursor
 * is: if that point counts as outside, the delegate is asked to delete the rows. Nothing here
 * takes rows out of the model.
 */
#include "controls/ui/PLColumnsTableView.h"

#include "controls/PLDeletingListKeys.h"
#include "controls/ui/PLDeletingTableViewDelegate.h"

#include <QCursor>
#include <QDrag>
#include <QIcon>
#include <QItemSelectionModel>
#include <QMimeData>

#include <algorithm>

PLColumnsTableView::PLColumnsTableView(QWidget* parent)
    : PLDeleteingTableView(parent)
{
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

QList<int> PLColumnsTableView::selectedRowIndexes() const
{
    QList<int> rows;
    if (selectionModel() == nullptr)
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows << index.row();
    // The selection model promises no order for its rows; the delegate gets them ascending.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool PLColumnsTableView::dragEnded(const QPoint& globalPoint)
{
    const QPoint local = mapFromGlobal(globalPoint);
    if (!PLDeletingListKeys::dragEndRemovesRows(local, rect()) || deletingDelegate() == nullptr)
        return false;
    const QList<int> rows = selectedRowIndexes();
    return !rows.isEmpty() && deletingDelegate()->shouldDeleteItemsAtIndexes(this, rows);
}

void PLColumnsTableView::startDrag(Qt::DropActions supportedActions)
{
    const QModelIndexList indexes
        = selectionModel() != nullptr ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (indexes.isEmpty() || model() == nullptr)
        return;
    // A model may return no data for the indexes; then no drag starts.
    QMimeData* data = model()->mimeData(indexes);
    if (data == nullptr)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // Where nothing takes the rows, the cursor says that letting go removes them.
    static const QPixmap disappearing
        = QIcon(QStringLiteral(":/images/PLDisappearingItemCursor.svg")).pixmap(QSize(24, 24));
    drag->setDragCursor(disappearing, Qt::IgnoreAction);
    // exec() returns only when the drag is over, so the cursor position read next is where it
    // ended.
    drag->exec(supportedActions, defaultDropAction());
    dragEnded(QCursor::pos());
}
