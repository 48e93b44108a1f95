/*
 * Makes sure the control holds the keyboard before a press reaches the base class, and drops the
 * press when focus is refused. Gaining focus by any route scrolls it into view.
 */
#include "controls/ui/PLInspectorSegmentedControl.h"

#include "controls/ui/PLControlFocus.h"

#include <QMouseEvent>

PLInspectorSegmentedControl::PLInspectorSegmentedControl(QWidget* parent)
    : PLSegmentedControl(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void PLInspectorSegmentedControl::mousePressEvent(QMouseEvent* event)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (!hasFocus())
        return;
    PLSegmentedControl::mousePressEvent(event);
}

void PLInspectorSegmentedControl::focusInEvent(QFocusEvent* event)
{
    PLSegmentedControl::focusInEvent(event);
    PLControlFocus::scrollWidgetIntoView(this);
}
