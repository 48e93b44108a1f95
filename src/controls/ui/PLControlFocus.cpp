/*
 * Finds the table row a control sits in and makes that row the selected one. The steps build on
 * each other: climb to the nearest item view, find the row whose index widget contains the
 * control, compare it with the topmost selected row, then select and scroll. A control outside any
 * row yields an invalid index, and the selecting functions then do nothing.
 */
#include "controls/ui/PLControlFocus.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

namespace PLControlFocus {

void scrollWidgetIntoView(QWidget* widget)
{
    if (widget == nullptr)
        return;
    for (QWidget* parent = widget->parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
        // The loop goes on after a hit, from the inner area to the outer ones, since nested areas
        // may each hide the widget.
        if (auto* area = qobject_cast<QScrollArea*>(parent))
            area->ensureWidgetVisible(widget, 0, 0);
    }
}

QAbstractItemView* embeddingItemViewForWidget(QWidget* widget)
{
    for (QWidget* parent = widget != nullptr ? widget->parentWidget() : nullptr; parent != nullptr;
         parent = parent->parentWidget()) {
        if (auto* view = qobject_cast<QAbstractItemView*>(parent))
            return view;
    }
    return nullptr;
}

QModelIndex rowIndexOfWidgetInItemView(QAbstractItemView* view, QWidget* widget)
{
    if (view == nullptr || view->model() == nullptr || widget == nullptr)
        return {};
    // Index widgets are children of the viewport; find the ancestor that is one.
    QWidget* cellWidget = widget;
    while (cellWidget != nullptr && cellWidget->parentWidget() != view->viewport())
        cellWidget = cellWidget->parentWidget();
    if (cellWidget == nullptr)
        return {};
    // Ask the view at the widget's centre, then confirm that the index really carries this widget.
    const QModelIndex index = view->indexAt(cellWidget->geometry().center());
    if (!index.isValid())
        return {};
    const QModelIndex parent = index.parent();
    for (int column = 0; column < view->model()->columnCount(parent); ++column) {
        // A match in column 2 of row 3 still returns row 3, column 0, the form selectedRows()
        // gives, so that callers can compare the two.
        if (view->indexWidget(view->model()->index(index.row(), column, parent)) == cellWidget)
            return index.siblingAtColumn(0);
    }
    return {};
}

bool rowNeedsSelecting(QWidget* control)
{
    QAbstractItemView* view = embeddingItemViewForWidget(control);
    const QModelIndex rowIndex = rowIndexOfWidgetInItemView(view, control);
    // A null view has already given an invalid index, so the view is not dereferenced here.
    if (!rowIndex.isValid() || view->selectionModel() == nullptr)
        return false;
    QModelIndexList selectedRows = view->selectionModel()->selectedRows();
    std::sort(selectedRows.begin(), selectedRows.end(), [view](const QModelIndex& a, const QModelIndex& b) {
        return view->visualRect(a).top() < view->visualRect(b).top();
    });
    // With rows 2 and 5 selected and shown in that order, a control in row 2 answers false and one
    // in row 5 true, though row 5 is selected too.
    return selectedRows.isEmpty() || selectedRows.first() != rowIndex;
}

void selectRowOf(QWidget* control)
{
    QAbstractItemView* view = embeddingItemViewForWidget(control);
    const QModelIndex rowIndex = rowIndexOfWidgetInItemView(view, control);
    if (!rowIndex.isValid() || view->selectionModel() == nullptr)
        return;
    view->selectionModel()->select(rowIndex, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // NoUpdate moves the current index without touching the selection just made.
    view->selectionModel()->setCurrentIndex(rowIndex, QItemSelectionModel::NoUpdate);
    view->scrollTo(rowIndex);
}

bool selectRowFirst(QWidget* control)
{
    QAbstractItemView* view = embeddingItemViewForWidget(control);
    const QModelIndex rowIndex = rowIndexOfWidgetInItemView(view, control);
    if (!rowIndex.isValid() || view->selectionModel() == nullptr)
        return false;
    QModelIndexList selectedRows = view->selectionModel()->selectedRows();
    // The first selected row in the order the rows are shown.
    std::sort(selectedRows.begin(), selectedRows.end(), [view](const QModelIndex& a, const QModelIndex& b) {
        return view->visualRect(a).top() < view->visualRect(b).top();
    });
    if (selectedRows.isEmpty() || selectedRows.first() != rowIndex) {
        view->selectionModel()->select(rowIndex, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view->selectionModel()->setCurrentIndex(rowIndex, QItemSelectionModel::NoUpdate);
        view->scrollTo(rowIndex);
        return true;
    }
    // The row may be first in the selection and yet scrolled out of sight.
    view->scrollTo(rowIndex);
    return false;
}

} // namespace PLControlFocus
