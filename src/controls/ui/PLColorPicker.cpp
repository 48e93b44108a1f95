/*
 * Gives the colour picker cell its behaviour inside item views: a press may first have to select
 * the row around it, and keyboard focus can be refused altogether.
 */
#include "controls/ui/PLColorPicker.h"

#include "controls/ui/PLControlFocus.h"

#include <QMouseEvent>

PLColorPicker::PLColorPicker(QWidget* parent)
    : PLColorPickerCell(parent)
{ }

QAbstractItemView* PLColorPicker::embeddingTableViewForView(QWidget* widget)
{
    return PLControlFocus::embeddingItemViewForWidget(widget);
}

PLTextAttributes PLColorPicker::convertAttributes(const PLTextAttributes& attributes) const
{
    PLTextAttributes converted = attributes;
    // With no current colour, an invalid QColor is passed on.
    converted.setForegroundColor(currentColor() != nullptr ? currentColor()->color() : QColor());
    return converted;
}

bool PLColorPicker::acceptsPress(QMouseEvent*)
{
    if (!isEnabled())
        return false;
    // Asked before the focus moves and acted on after it: a press on a row that needs selecting
    // selects it and goes no further.
    const bool selectOnly = selectsTableRow() && PLControlFocus::rowNeedsSelecting(this);
    if (!hasFocus() && !dismissFirstResponder()) {
        setFocus(Qt::MouseFocusReason);
        if (!hasFocus())
            return false;
    }
    if (selectOnly) {
        PLControlFocus::selectRowOf(this);
        return false;
    }
    return true;
}

void PLColorPicker::focusInEvent(QFocusEvent* event)
{
    // When focus is to be refused, it is given up at once and the base class never hears of it.
    if (dismissFirstResponder()) {
        clearFocus();
        return;
    }
    PLColorPickerCell::focusInEvent(event);
}
