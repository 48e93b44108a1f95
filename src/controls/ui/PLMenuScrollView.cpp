/*
 * Fits the list to the whole area and lays an arrow strip over its top or bottom edge when the
 * layout asks for one. The list's scroll bar holds the scroll position: a strip's step changes its
 * value, and the bar's signal then leads to updateArrows, which shows or hides the strips. Hiding
 * a strip also stops its timer, and that ends the scrolling.
 */
#include "controls/ui/PLMenuScrollView.h"

#include "controls/PLMenuLayout.h"
#include "controls/ui/PLMenuOverlayWindow.h"
#include "controls/ui/PLMenuScroller.h"
#include "controls/ui/PLMenuTableView.h"

#include <QScrollBar>

PLMenuScrollView::PLMenuScrollView(PLMenuTableView* list, QWidget* parent)
    : QWidget(parent)
    , m_list(list)
    , m_upArrow(new PLMenuOverlayWindow(0, this))
    , m_downArrow(new PLMenuOverlayWindow(1, this))
{
    m_list->setParent(this);
    // The bar is replaced before the connections below, since they attach to the bar the list has
    // at that moment. The list takes ownership of the new one.
    m_list->setVerticalScrollBar(new PLMenuScroller);
    m_upArrow->setScrollStep([this] { trackMouseForArrowOverlay(0); });
    m_downArrow->setScrollStep([this] { trackMouseForArrowOverlay(1); });
    QObject::connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateArrows(); });
    QObject::connect(m_list->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateArrows(); });
}

double PLMenuScrollView::arrowHeight() const
{
    return PLMenuLayout::arrowHeight;
}

int PLMenuScrollView::scrollOffset() const
{
    return m_list->verticalScrollBar()->value();
}

void PLMenuScrollView::scrollToTop()
{
    m_list->verticalScrollBar()->setValue(0);
    // The bar sends no signal when its value is already 0, so the arrows are refreshed here too.
    updateArrows();
}

void PLMenuScrollView::updateArrows()
{
    const QScrollBar* bar = m_list->verticalScrollBar();
    const double visible = m_list->viewport()->height();
    // The bar's maximum falls one visible height short of the content height, counted in pixels: a
    // maximum of 120 with 180 visible gives 300.
    const PLMenuLayout::Arrows arrows = PLMenuLayout::arrowsFor(bar->maximum() + visible, visible, bar->value());
    const QSizeF size(this->size());
    if (arrows.up)
        m_upArrow->showAt(PLMenuLayout::upArrowRect(size).toRect());
    else
        m_upArrow->hideArrow();
    if (arrows.down)
        m_downArrow->showAt(PLMenuLayout::downArrowRect(size).toRect());
    else
        m_downArrow->hideArrow();
}

bool PLMenuScrollView::mouseInArrowOverlay(const QPoint& point) const
{
    return (m_upArrow->isVisible() && m_upArrow->geometry().contains(point))
        || (m_downArrow->isVisible() && m_downArrow->geometry().contains(point));
}

void PLMenuScrollView::trackMouseForArrowOverlay(int direction)
{
    QScrollBar* bar = m_list->verticalScrollBar();
    const int step = int(PLMenuLayout::scrollStep);
    // The bar keeps its value within its range, so a step near either end is simply cut short.
    if (direction == 0 && m_upArrow->isVisible())
        bar->setValue(bar->value() - step);
    else if (direction != 0 && m_downArrow->isVisible())
        bar->setValue(bar->value() + step);
}

void PLMenuScrollView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_list->setGeometry(rect());
    // The strips are placed by this widget's size, which can change while the bar's value and
    // range stay the same.
    updateArrows();
}
