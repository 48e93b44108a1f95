/*
 * Keeps a vertical scroll bar at a fixed width of zero.
 */
#include "controls/ui/PLMenuScroller.h"

PLMenuScroller::PLMenuScroller(QWidget* parent)
    : QScrollBar(Qt::Vertical, parent)
{
    setFixedWidth(0);
}
