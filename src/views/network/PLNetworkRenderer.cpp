/*
 * Draws the part of a network diagram that meets a given rectangle, taking the geometry from the
 * layout, which must outlive the renderer because only a reference is held. One paint call works
 * from back to front, so each later layer covers the earlier ones. The static drawing functions
 * need no renderer object, and each saves and restores the painter itself. The two counters
 * restart with each paint and so describe the last call alone.
 */
#include "views/network/PLNetworkRenderer.h"

#include "model/tasks/PLTask.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLColor.h"
#include "viewconfig/PLNetworkViewDisplayConfig.h"
#include "views/gantt/PLBarRenderer.h"
#include "views/gantt/PLTaskBoxRenderer.h"
#include "views/network/PLNetworkLayout.h"

#include <QPainter>
#include <QPolygonF>

namespace {

// Links and closures are one point wide on screen and in pictures, a quarter point on a printed page.
double networkLineWidth(const PLDrawContext& context)
{
    return context.isPrinting() ? 0.25 : 1.0;
}

} // namespace

void PLNetworkRenderer::paint(
    QPainter& painter, const QRectF& dirty, const PLNetworkRenderState& state, const PLDrawContext& context) const
{
    m_paintedBoxes = m_paintedLinks = 0;
    painter.save();
    QColor background(Qt::white);
    // White stays in force without a configuration or without an effective background colour.
    if (m_layout.config() && m_layout.config()->effectiveBackgroundColor())
        background = m_layout.config()->effectiveBackgroundColor()->color();
    painter.fillRect(dirty, background);

    const QSizeF spacing = m_layout.cellSpacing();
    const QSizeF size = m_layout.boxSize();
    const double scale = m_layout.scaleFactor();
    // Fonts of the boxes follow the diagram's zoom; the target stays the caller's.
    PLDrawContext boxContext = m_layout.config() ? m_layout.config()->withAttentionColor(context) : context;
    // The scale that came with the caller's context is replaced in the copy, so boxes, links and
    // closures follow the layout's scale.
    boxContext.scale = scale;

    // Links under the boxes.
    for (const PLNetworkLink* link : m_layout.linksInRect(dirty)) {
        // A link needs both of its ends shown; a skipped link is not counted either.
        if (!m_layout.isShown(*link->predecessor) || !m_layout.isShown(*link->successor))
            continue;
        // The route is computed from the same display rectangles that the boxes are drawn in
        // below, so the line ends meet the boxes.
        const PLNetworkLinkRoute route = PLNetworkLayout::linkRoute(m_layout.displayRect(link->predecessor->frame()),
            m_layout.displayRect(link->successor->frame()), spacing, size, scale);
        drawNetworkLink(painter, route, link->critical, true, boxContext);
        ++m_paintedLinks;
    }

    const bool indicateCritical = m_layout.config() && m_layout.config()->indicateCriticalTasks();
    for (const PLBox* box : m_layout.boxesInRect(dirty)) {
        // Task and style are dereferenced below; a box that lacks either is left out and not
        // counted.
        if (!box->task() || !box->style())
            continue;
        // A null set means that nothing is selected.
        const bool selected = state.selectedTasks && state.selectedTasks->contains(box->task());
        const bool attention = indicateCritical && box->task()->critical();
        painter.setRenderHint(QPainter::Antialiasing, true);
        drawTaskBox(
            painter, *box->task(), m_layout.displayRect(box->frame()), *box->style(), boxContext, selected, attention);
        // Drawn after its box so that the mark stays visible where the two overlap.
        if (box->task()->summary())
            drawSummaryClosure(painter, m_layout.closureRect(*box), box->task()->isExpanded(), boxContext);
        ++m_paintedBoxes;
    }

    // The band comes last because its translucent fill has to lie over boxes and links.
    if (!state.rubberBand.isEmpty() && state.rubberBand.intersects(dirty)) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        QColor fill(0x1d, 0x9b, 0xf6);
        painter.setPen(QPen(fill, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        // The pen has already copied the opaque colour, so the alpha of 48 out of 255 (about 19
        // percent) reaches the fill alone.
        fill.setAlpha(48);
        painter.setBrush(fill);
        painter.drawRect(state.rubberBand);
    }
    painter.restore();
}

void PLNetworkRenderer::drawNetworkLink(
    QPainter& painter, const PLNetworkLinkRoute& route, bool critical, bool arrowHead, const PLDrawContext& context)
{
    // The attention colour is read from the context, so a caller drawing critical links must pass
    // one that carries it.
    const QColor color = critical ? drawingAttentionColor(context)->color() : QColor(Qt::black);
    painter.save();
    // The path aliased and as thin as the target draws grid lines (one point on screen), the arrowhead smooth.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The flat cap ends the line exactly at its last point; Qt's default square cap would run half
    // a pen width further.
    painter.setPen(QPen(color, networkLineWidth(context), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(route.path.data(), int(route.path.size()));
    if (arrowHead) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        // Without a pen the arrowhead keeps the exact size of its polygon; an outline would widen
        // it by half a line.
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPolygon(route.arrow.data(), int(route.arrow.size()));
    }
    painter.restore();
}

void PLNetworkRenderer::drawSummaryClosure(
    QPainter& painter, const QRectF& rect, bool expanded, const PLDrawContext& context)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, networkLineWidth(context), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    const double x = rect.x();
    const double y = rect.y();
    const double side = PLNetworkLayout::summaryClosureSizeForScale(1).width();
    // A size counts as empty when either side is zero or less, and then both sides come from the
    // mark at scale 1.
    const QSizeF closure = rect.size().isEmpty() ? QSizeF(side, side) : rect.size();
    const double w = closure.width();
    const double h = closure.height();
    painter.drawRect(QRectF(x, y, w, h));
    // The strokes keep a fixed margin of 2 that does not grow with the mark: in a square of 10 the
    // minus runs from x + 2 to x + 8 at y + 5.
    painter.drawLine(QPointF(x + 2, y + w / 2), QPointF(x + w - 2, y + w / 2));
    if (!expanded)
        painter.drawLine(QPointF(x + w / 2, y + 2), QPointF(x + w / 2, y + h - 2));
    painter.restore();
}
