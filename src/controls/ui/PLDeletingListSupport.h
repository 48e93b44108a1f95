#pragma once

class PLDeletingTableViewDelegate;
class QAbstractItemView;
class QKeyEvent;
class QMouseEvent;

/// The key and click handling that the deleting table and outline share.
namespace PLDeletingListSupport {

/// Runs the key table; true when the key was used (false: the view's own handling follows).
bool handleKey(QAbstractItemView* view, PLDeletingTableViewDelegate* delegate, QKeyEvent* event);

/// The quiet selection: the first click into an unfocused view only focuses it; a plain click on another
/// row selects exactly that row without starting a drag or an edit. True when the click was used.
/// `focusedByThisPress`: the press gave the view the keyboard (Qt focuses before the press arrives).
bool handleMousePress(
    QAbstractItemView* view, PLDeletingTableViewDelegate* delegate, QMouseEvent* event, bool focusedByThisPress);

} // namespace PLDeletingListSupport
