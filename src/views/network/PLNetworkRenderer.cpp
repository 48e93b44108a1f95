#include "views/network/PLNetworkRenderer.h"

#include "model/tasks/PLTask.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLColor.h"
#include "viewconfig/PLNetworkViewDisplayConfig.h"
#include "views/gantt/PLTaskBoxRenderer.h"
#include "views/network/PLNetworkLayout.h"

#include <QPainter>
#include <QPolygonF>

void PLNetworkRenderer::paint(
    QPainter& painter, const QRectF& dirty, const PLNetworkRenderState& state, const PLDrawContext& context) const
{
    m_paintedBoxes = m_paintedLinks = 0;
    painter.save();
    QColor background(Qt::white);
    if (m_layout.config() && m_layout.config()->effectiveBackgroundColor())
        background = m_layout.config()->effectiveBackgroundColor()->color();
    painter.fillRect(dirty, background);

    const QSizeF spacing = m_layout.cellSpacing();
    const QSizeF size = m_layout.boxSize();
    const double scale = m_layout.scaleFactor();
    QColor attention(Qt::red);
    if (m_layout.config()) {
        if (const PLColorPtr color = m_layout.config()->attentionColor())
            attention = color->color();
    }

    // Links under the boxes: the path aliased, one point wide, the arrowhead smooth.
    for (const PLNetworkLink* link : m_layout.linksInRect(dirty)) {
        if (!m_layout.isShown(*link->predecessor) || !m_layout.isShown(*link->successor))
            continue;
        const PLNetworkLinkRoute route = PLNetworkLayout::linkRoute(m_layout.displayRect(link->predecessor->frame()),
            m_layout.displayRect(link->successor->frame()), spacing, size, scale);
        const QColor color = link->critical ? attention : QColor(Qt::black);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(color, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(route.path.data(), int(route.path.size()));
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPolygon(route.arrow.data(), int(route.arrow.size()));
        ++m_paintedLinks;
    }

    // Fonts of the boxes follow the diagram's zoom; the target stays the caller's.
    const bool indicateCritical = m_layout.config() && m_layout.config()->indicateCriticalTasks();
    PLDrawContext boxContext = context;
    boxContext.scale = scale;
    for (const PLBox* box : m_layout.boxesInRect(dirty)) {
        if (!box->task() || !box->style())
            continue;
        const bool selected = state.selectedTasks && state.selectedTasks->contains(box->task());
        // A critical task's box takes the attention colour for this drawing only: styles are shared.
        const bool attention = indicateCritical && box->task()->critical();
        if (attention)
            box->style()->setUseAttentionColor(true);
        painter.setRenderHint(QPainter::Antialiasing, true);
        drawTaskBox(painter, *box->task(), m_layout.displayRect(box->frame()), *box->style(), boxContext, selected);
        if (attention)
            box->style()->setUseAttentionColor(false);
        if (box->task()->summary())
            drawSummaryClosure(painter, m_layout.closureRect(*box), box->task()->isExpanded());
        ++m_paintedBoxes;
    }

    if (!state.rubberBand.isEmpty() && state.rubberBand.intersects(dirty)) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        QColor fill(0x1d, 0x9b, 0xf6);
        painter.setPen(QPen(fill, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        fill.setAlpha(48);
        painter.setBrush(fill);
        painter.drawRect(state.rubberBand);
    }
    painter.restore();
}

void PLNetworkRenderer::drawSummaryClosure(QPainter& painter, const QRectF& rect, bool expanded)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    const double x = rect.x();
    const double y = rect.y();
    const double side = PLNetworkLayout::summaryClosureSizeForScale(1).width();
    const QSizeF closure = rect.size().isEmpty() ? QSizeF(side, side) : rect.size();
    const double w = closure.width();
    const double h = closure.height();
    painter.drawRect(QRectF(x, y, w, h));
    painter.drawLine(QPointF(x + 2, y + w / 2), QPointF(x + w - 2, y + w / 2));
    if (!expanded)
        painter.drawLine(QPointF(x + w / 2, y + 2), QPointF(x + w / 2, y + h - 2));
    painter.restore();
}
