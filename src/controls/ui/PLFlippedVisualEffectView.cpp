/*
 * Leaves the fill to Qt's automatic background, with no paintEvent().
 */
#include "controls/ui/PLFlippedVisualEffectView.h"

PLFlippedVisualEffectView::PLFlippedVisualEffectView(QWidget* parent)
    : QWidget(parent)
{
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}
