/*
 * A slider that takes the focus before it handles a press.
 */
#include "controls/ui/PLSlider.h"

#include "controls/ui/PLControlFocus.h"

#include <QMouseEvent>

PLSlider::PLSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void PLSlider::mousePressEvent(QMouseEvent* event)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    // When the focus was refused, the press is dropped and the value stays as it was.
    if (!hasFocus())
        return;
    QSlider::mousePressEvent(event);
}

void PLSlider::focusInEvent(QFocusEvent* event)
{
    QSlider::focusInEvent(event);
    PLControlFocus::scrollWidgetIntoView(this);
}
