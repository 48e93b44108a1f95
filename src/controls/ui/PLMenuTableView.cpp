/*
 * Turns pointer events into one highlighted row, and a left-button release into a choice. Moves,
 * presses and wheel steps all go through selectRowAtPoint, which asks the controller before it
 * highlights a different row; the release then calls validateSelection. The highlight is kept only
 * in the selection model, so without one selectedRow gives -1 and selectRow does nothing.
 */
#include "controls/ui/PLMenuTableView.h"

#include "controls/ui/PLMenu.h"

#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QWheelEvent>

PLMenuTableView::PLMenuTableView(QWidget* parent)
    : QListView(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, moves arrive only while a button is held, and the highlight would not
    // follow a hovering pointer.
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(false);
    setLayoutMode(QListView::SinglePass);
    viewport()->setAutoFillBackground(false);
}

int PLMenuTableView::selectedRow() const
{
    if (selectionModel() == nullptr)
        return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void PLMenuTableView::selectRow(int row)
{
    if (selectionModel() == nullptr || model() == nullptr)
        return;
    // With 5 rows, 0 to 4 select; -1 or 5 clears the highlight.
    if (row < 0 || row >= model()->rowCount()) {
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = model()->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void PLMenuTableView::selectRowAtPoint(const QPoint& point)
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) {
        if (selectionModel() != nullptr)
            selectionModel()->clearSelection();
        return;
    }
    // Ends here so that moves within one row do not ask the controller again.
    if (index.row() == selectedRow())
        return;
    if (m_controller != nullptr && !m_controller->shouldSelectRow(index.row()))
        return;
    selectRow(index.row());
}

void PLMenuTableView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (viewport()->rect().contains(point))
        selectRowAtPoint(point);
}

void PLMenuTableView::mousePressEvent(QMouseEvent* event)
{
    // The press highlights; the release chooses, as in a menu.
    selectRowAtPoint(event->position().toPoint());
    event->accept();
}

void PLMenuTableView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && m_controller != nullptr
        && viewport()->rect().contains(event->position().toPoint()))
        m_controller->validateSelection();
}

void PLMenuTableView::leaveEvent(QEvent* event)
{
    if (selectionModel() != nullptr)
        selectionModel()->clearSelection();
    QListView::leaveEvent(event);
}

void PLMenuTableView::wheelEvent(QWheelEvent* event)
{
    // Scrolling comes first, because indexAt must see the new offset.
    QListView::wheelEvent(event);
    // The highlight follows the pointer over the rows that scrolled under it.
    selectRowAtPoint(event->position().toPoint());
}
