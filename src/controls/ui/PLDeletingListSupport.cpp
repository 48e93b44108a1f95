/*
 * Translates key and mouse presses on an item view into delegate calls and selection changes. A
 * key is looked up together with whether a row is selected, and the resulting command goes to the
 * delegate; a press focuses the view, selects a row or is left alone. Both entry points return
 * true when the event is used up, so the view's own handling belongs only after a false.
 */
#include "controls/ui/PLDeletingListSupport.h"

#include "controls/PLDeletingListKeys.h"
#include "controls/ui/PLDeletingTableViewDelegate.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

namespace PLDeletingListSupport {

namespace {

QModelIndex firstSelectedRow(QAbstractItemView* view)
{
    if (view->selectionModel() == nullptr)
        return {};
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return {};
    QModelIndex first = rows.front();
    // The order of selectedRows() is not promised, so the topmost row is found by its position on
    // screen: with tops 40, 0 and 20, the row at 0 wins.
    for (const QModelIndex& row : rows) {
        if (view->visualRect(row).top() < view->visualRect(first).top())
            first = row;
    }
    return first;
}

} // namespace

bool handleKey(QAbstractItemView* view, PLDeletingTableViewDelegate* delegate, QKeyEvent* event)
{
    const QModelIndex selected = firstSelectedRow(view);
    const PLListKeyCommand command
        = PLDeletingListKeys::commandForKey(PLKeys::charactersForKey(event->key(), event->text()),
            PLKeys::modifiersFromQt(event->modifiers()), selected.isValid());
    switch (command) {
    case PLListKeyCommand::InsertBefore:
        return delegate != nullptr && delegate->insertBefore(view);
    case PLListKeyCommand::InsertAfter:
        return delegate != nullptr && delegate->insertAfter(view);
    case PLListKeyCommand::PerformEnter:
        // Inline editing is the fallback, for a missing delegate or one that declines.
        if (delegate != nullptr && delegate->performEnter(view))
            return true;
        view->setCurrentIndex(selected);
        view->edit(selected); // the delegate's editor selects the whole text
        return true;
    case PLListKeyCommand::Delete:
        return delegate != nullptr && delegate->deleteSelection(view);
    case PLListKeyCommand::Default:
        break;
    }
    return false;
}

bool handleMousePress(
    QAbstractItemView* view, PLDeletingTableViewDelegate* delegate, QMouseEvent* event, bool focusedByThisPress)
{
    if (focusedByThisPress || !view->hasFocus()) {
        view->setFocus(Qt::MouseFocusReason);
        return true;
    }
    // Clicks with a modifier or another button keep the view's own meaning, such as extending the
    // selection.
    if (event->button() != Qt::LeftButton || event->modifiers() != Qt::NoModifier)
        return false;
    const QModelIndex hit = view->indexAt(event->position().toPoint());
    if (!hit.isValid() || view->selectionModel() == nullptr)
        return false;
    const QModelIndex row = hit.siblingAtColumn(0);
    if (view->selectionModel()->isRowSelected(row.row(), row.parent()))
        return false;
    // A refusal still uses up the press; returning false would let the view select the row itself.
    if (delegate != nullptr && !delegate->shouldSelectRow(view, row))
        return true;
    view->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

} // namespace PLDeletingListSupport
