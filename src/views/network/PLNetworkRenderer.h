#pragma once

#include "foundation/PLDrawContext.h"

#include <QRectF>
#include <QSet>

#include <cstdint>

class PLNetworkLayout;
struct PLNetworkLinkRoute;
class PLTask;
class QPainter;

/// What the diagram shows besides its layout: the selected boxes' tasks.
struct PLNetworkRenderState
{
    const QSet<const PLTask*>* selectedTasks = nullptr;
    /// The rectangle being dragged out to select boxes (in the view's coordinates); none when empty.
    QRectF rubberBand;
};

/// Paints any rectangle of a network diagram (in the view's coordinates, the summary column's shift applied)
/// into any painter: the background, the links under the boxes, the boxes and the closures of the summaries,
/// and the rubber band of a selection being dragged out.
/// Only what meets the rectangle is visited: boxes by division over rows and cells, links through the list
/// sorted by top.
class PLNetworkRenderer
{
public:
    explicit PLNetworkRenderer(const PLNetworkLayout& layout)
        : m_layout(layout)
    { }

    void paint(
        QPainter& painter, const QRectF& dirty, const PLNetworkRenderState& state, const PLDrawContext& context) const;

    /// One link along its route: black, or the context's attention colour for a critical link; the
    /// arrowhead only where asked (a printed page leaves it to the page of the successor).
    static void drawNetworkLink(QPainter& painter, const PLNetworkLinkRoute& route, bool critical, bool arrowHead,
        const PLDrawContext& context);
    /// The square with a minus sign (a plus sign when collapsed) at the rectangle's origin, as large as the
    /// rectangle (the unscaled mark when it is empty).
    static void drawSummaryClosure(QPainter& painter, const QRectF& rect, bool expanded, const PLDrawContext& context);

    uint64_t lastPaintedBoxes() const { return m_paintedBoxes; }
    uint64_t lastPaintedLinks() const { return m_paintedLinks; }

private:
    const PLNetworkLayout& m_layout;
    mutable uint64_t m_paintedBoxes = 0;
    mutable uint64_t m_paintedLinks = 0;
};
