#include "grid/ui/PLTableIndikatorView.h"

#include "grid/ui/PLGridView.h"

PLTableIndikatorView::PLTableIndikatorView(PLGridView* tableView, QWidget* parent)
    : PLContentClientView(tableView ? tableView->document() : nullptr, parent)
    , m_tableView(tableView)
{
    setFocusPolicy(Qt::NoFocus);
}

PLTableIndikatorView::~PLTableIndikatorView()
{
    m_tableView = nullptr;
}

void PLTableIndikatorView::drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    if (m_tableView)
        m_tableView->drawIndikatorInRect(painter, rect, context);
}

void PLTableIndikatorView::drawClipViewBackgroundInRect(
    QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    if (m_tableView)
        m_tableView->drawIndikatorClipViewBackgroundInRect(painter, rect, context);
}

bool PLTableIndikatorView::mouseDownInClipView(PLClipView* clipView, QMouseEvent* event)
{
    if (m_tableView)
        m_tableView->mouseDownInClipView(clipView, event);
    return true;
}
