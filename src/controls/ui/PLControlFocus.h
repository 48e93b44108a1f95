#pragma once

#include <QModelIndex>

class QAbstractItemView;
class QWidget;

/// Focus helpers shared by the small controls that sit in panels, inspectors and table rows.
namespace PLControlFocus {

/// Scrolls every enclosing scroll area so that the widget is visible: a control that takes the keyboard
/// brings itself into view.
void scrollWidgetIntoView(QWidget* widget);

/// The nearest item view that encloses the widget (a control placed in a row as index widget), or none.
QAbstractItemView* embeddingItemViewForWidget(QWidget* widget);

/// The index (column 0) of the row whose index widget holds `widget` (the widget itself or one of its
/// ancestors below the view); invalid when the widget is in no row.
QModelIndex rowIndexOfWidgetInItemView(QAbstractItemView* view, QWidget* widget);

/// Whether the control lies in an item view's row that is not the view's first selected row. Ask before
/// the control takes the keyboard: an item view makes the row of a focused index widget current.
bool rowNeedsSelecting(QWidget* control);
/// Selects exactly the control's row and scrolls to it.
void selectRowOf(QWidget* control);

/// The select-row-first rule of controls in table rows: when the control lies in a row that is not the
/// view's first selected row, that row alone is selected and scrolled to, and the answer is true (the
/// click ends there). When the row is already the first selected one it is scrolled to and the answer is
/// false (the click acts), as it is outside any item view.
bool selectRowFirst(QWidget* control);

} // namespace PLControlFocus
