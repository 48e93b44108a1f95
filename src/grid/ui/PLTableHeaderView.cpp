#include "grid/ui/PLTableHeaderView.h"

#include "grid/ui/PLGridView.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

PLTableHeaderView::PLTableHeaderView(PLGridView* tableView, QWidget* parent)
    : PLContentClientView(tableView ? tableView->document() : nullptr, parent)
    , m_tableView(tableView)
{
    setFocusPolicy(Qt::NoFocus);
}

PLTableHeaderView::~PLTableHeaderView()
{
    m_tableView = nullptr;
}

void PLTableHeaderView::drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    if (m_tableView)
        m_tableView->drawHeaderInRect(painter, rect, context);
}

void PLTableHeaderView::drawClipViewBackgroundInRect(
    QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    if (m_tableView)
        m_tableView->drawHeaderClipViewBackgroundInRect(painter, rect, context);
}

bool PLTableHeaderView::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return PLContentClientView::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text
        = m_tableView ? m_tableView->headerToolTipAtPoint(documentPointFromWidget(QPointF(help->pos()))) : QString();
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), text, this);
    }
    return true;
}

void PLTableHeaderView::mousePressEvent(QMouseEvent* event)
{
    if (!m_tableView || event->button() != Qt::LeftButton) {
        PLContentClientView::mousePressEvent(event);
        return;
    }
    m_tableView->mouseDownInHeader(documentPointFromWidget(event->position()),
        PLKeys::modifiersFromQt(event->modifiers()), event->globalPosition().toPoint());
}
