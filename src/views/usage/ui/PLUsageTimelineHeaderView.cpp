/*
 * Runs the inherited press handling first and then, if a grid is set, gives it the focus, so the
 * grid is the last to claim it.
 */
#include "views/usage/ui/PLUsageTimelineHeaderView.h"

#include "views/usage/ui/PLUsageDetailView.h"

PLUsageTimelineHeaderView::PLUsageTimelineHeaderView(PLDocumentInterface* document, QWidget* parent)
    : PLTimelineHeaderView(document, parent)
{ }

PLUsageTimelineHeaderView::~PLUsageTimelineHeaderView()
{
    setUsageView(nullptr);
}

void PLUsageTimelineHeaderView::mousePressEvent(QMouseEvent* event)
{
    PLTimelineHeaderView::mousePressEvent(event);
    if (m_usageView)
        m_usageView->setFocus(Qt::MouseFocusReason);
}
