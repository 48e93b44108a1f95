/*
 * Turns the bar rectangles of two linked tasks into a line path, an arrowhead path and a stroked
 * outline for hit testing, and paints the first two. drawWithFrame() recomputes the paths through
 * updatePathsWithFrame(), which gathers the measures in a LinkGeometry and hands them to one
 * routing function per link type. isPointInPath() reads the outline left by the last update, so
 * the bar rectangles must be set, and the paths updated, before it can answer for the present
 * layout.
 */
#include "model/PLLink.h"
#include "model/PLProject.h"
#include "model/PLTask.h"
#include "model/PLTaskDrawingInfo.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <cmath>

// The route of a link between two task bars, its arrowhead and the area that reacts to the pointer. Views
// count y downwards; a band is a bar widened by one unit to the left and as tall as the task's row.

namespace {

// Full width of the stroked outline, so the pointer may be up to 2.5 units to either side of the
// line.
constexpr double HitTestWidth = 5.0;
/// How far a successor may start left of the predecessor's end before a direct link must route around.
constexpr double DirectLinkSlack = 10.0;

double roundedHalfAway(double value)
{
    return std::round(value);
}

// Measures shared by the routing functions. Lines and sideways arrows attach to the bands, while
// the direct finish-to-start route aims at the bar itself. The three lengths grow with the scale:
// at scale 1 arrow is 2 and leg is 4, at 1.25 they round to 3 and 5.
struct LinkGeometry
{
    QRectF predecessorBar;
    QRectF successorBar;
    QRectF predecessorBand;
    QRectF successorBand;
    QRectF successorRow;
    double arrow = 0; // A
    double leg = 0; // L
    double offset = 0; // F
    bool successorBelow = false;
    bool predecessorHasRightText = false;

    double predecessorMiddle() const { return predecessorBar.center().y(); }
    double successorMiddle() const { return successorBar.center().y(); }
};

// The extra width goes to the left only, so the right edge of the band is still the right edge of
// the bar. Top and bottom come from the row, which lets routes run along the row's edge instead of
// through the bar.
QRectF band(const QRectF& bar, const QRectF& row)
{
    return QRectF(bar.left() - 1, row.top(), bar.width() + 1, row.height() + 1);
}

QPainterPath rightArrow(const LinkGeometry& g)
{
    const QPointF tip(g.successorBand.left(), g.successorMiddle());
    QPainterPath arrow(tip);
    arrow.lineTo(tip.x() - g.arrow, tip.y() - g.arrow);
    arrow.lineTo(tip.x() - g.arrow, tip.y() + g.arrow);
    arrow.closeSubpath();
    return arrow;
}

// The depth is separate from the half height g.arrow: finish-to-finish passes the leg for a longer
// head, start-to-finish passes the arrow size.
QPainterPath leftArrow(const LinkGeometry& g, double depth)
{
    const QPointF tip(g.successorBand.right(), g.successorMiddle());
    QPainterPath arrow(tip);
    arrow.lineTo(tip.x() + depth, tip.y() - g.arrow);
    arrow.lineTo(tip.x() + depth, tip.y() + g.arrow);
    arrow.closeSubpath();
    return arrow;
}

/// The routed tail shared by finish-to-start and start-to-start: across to the left of the successor, down
/// to its middle and into its left edge.
void routeIntoSuccessorStart(QPainterPath& line, const LinkGeometry& g)
{
    // Leaves room for the head plus one leg before the successor. With the band starting at 100
    // and scale 1, the line comes down at 94. The path must already have a current position, since
    // the first segment keeps its y.
    const double u = g.successorBand.left() - g.leg - g.arrow;
    line.lineTo(u, line.currentPosition().y());
    line.lineTo(u, g.successorMiddle());
    line.lineTo(g.successorBand.left(), g.successorMiddle());
}

// Chooses between a route around into the successor's left edge and a direct drop onto its top or
// bottom. With the predecessor ending at 100 and scale 1, the line turns at 104, or at 106 when
// another link arrives at that end, which keeps the two apart.
void finishToStart(QPainterPath& line, QPainterPath& arrow, const LinkGeometry& g, int32_t layout)
{
    const double predecessorEnd = g.predecessorBand.right();
    double t = predecessorEnd + g.leg + g.offset;
    line.moveTo(predecessorEnd, g.predecessorMiddle());
    line.lineTo(t, g.predecessorMiddle());
    const bool crowdedByText = g.predecessorHasRightText
        && g.successorBar.top() - g.predecessorBar.bottom() < DirectLinkSlack && g.successorBar.left() > t;
    // With the predecessor ending at 100, a successor band starting at 90 may still be linked
    // directly, one starting at 89 is routed around.
    const bool routed = g.successorBand.left() < predecessorEnd - DirectLinkSlack
        || layout != storedValue(PLLinkLayout::Direct) || crowdedByText;
    if (routed) {
        line.lineTo(t, g.successorBelow ? g.predecessorBand.bottom() : g.predecessorBand.top());
        routeIntoSuccessorStart(line, g);
        arrow = rightArrow(g);
        return;
    }
    // Straight into the top (or bottom) of the successor bar.
    double y0 = g.predecessorMiddle();
    // Leaves the bar's middle before running sideways, so that the line passes beside the text at
    // the right of the bar instead of through it.
    if (g.predecessorHasRightText) {
        y0 = g.successorBelow ? g.predecessorBar.bottom() + 2 : g.predecessorBar.top() - 2;
        line.lineTo(t, y0);
    }
    // A successor further right is entered just inside its left edge. Otherwise the line drops at
    // t, where it turned.
    if (g.successorBar.left() > t) {
        t = g.successorBar.left() + g.arrow;
        line.lineTo(t, y0);
    }
    // The head is slightly larger than the sideways ones: at scale 1 half is 2.5, so its base lies
    // 3.5 from the tip. The line stops inside the head and does not reach the tip.
    const double tipX = t + 0.5;
    const double half = g.arrow + 0.5;
    if (g.successorBelow) {
        line.lineTo(t, g.successorBar.top() - 3);
        const double tipY = g.successorBar.top() - 1;
        arrow.moveTo(tipX, tipY);
        arrow.lineTo(tipX - half, tipY - half - 1);
        arrow.lineTo(tipX + half, tipY - half - 1);
    } else {
        line.lineTo(t, g.successorBar.bottom() + 3);
        const double tipY = g.successorBar.bottom() + 0.5;
        arrow.moveTo(tipX, tipY);
        arrow.lineTo(tipX - half, tipY + half + 1);
        arrow.lineTo(tipX + half, tipY + half + 1);
    }
    arrow.closeSubpath();
}

void finishToFinish(QPainterPath& line, QPainterPath& arrow, const LinkGeometry& g)
{
    const double predecessorEnd = g.predecessorBand.right();
    double t = predecessorEnd + g.leg + g.offset;
    line.moveTo(predecessorEnd, g.predecessorMiddle());
    line.lineTo(t, g.predecessorMiddle());
    // The vertical part has to lie right of both ends. With ends at 100 and 120 and scale 1 it
    // moves from 104 to 126; when the successor ends earlier, 104 already clears it.
    if (g.successorBand.right() >= predecessorEnd) {
        double y = g.predecessorMiddle();
        if (g.predecessorHasRightText) {
            y = g.predecessorBar.bottom() + 2;
            line.lineTo(t, y);
        }
        t = g.successorBand.right() + g.leg + g.arrow;
        line.lineTo(t, y);
    }
    line.lineTo(t, g.successorMiddle());
    line.lineTo(g.successorBand.right(), g.successorMiddle());
    arrow = leftArrow(g, g.leg);
}

void startToFinish(QPainterPath& line, QPainterPath& arrow, const LinkGeometry& g)
{
    const double x0 = g.predecessorBand.left() - g.leg - g.offset;
    line.moveTo(g.predecessorBand.left(), g.predecessorMiddle());
    line.lineTo(x0, g.predecessorMiddle());
    // Goes to the edge of the predecessor's row first, because the way to the successor's right
    // end may lead back across the predecessor's bar.
    line.lineTo(x0, g.successorBelow ? g.predecessorBand.bottom() : g.predecessorBand.top());
    const double t = g.successorBand.right() + g.leg + g.arrow;
    line.lineTo(t, line.currentPosition().y());
    line.lineTo(t, g.successorMiddle());
    line.lineTo(g.successorBand.right(), g.successorMiddle());
    arrow = leftArrow(g, g.arrow);
}

void startToStart(QPainterPath& line, QPainterPath& arrow, const LinkGeometry& g)
{
    const double x0 = g.predecessorBand.left() - g.leg - g.offset;
    line.moveTo(g.predecessorBand.left(), g.predecessorMiddle());
    line.lineTo(x0, g.predecessorMiddle());
    // A successor starting further right would be reached across the predecessor's bar, so the
    // line first goes to the successor's row. Otherwise it continues to the left, away from the
    // bar.
    if (g.successorBand.left() > g.predecessorBand.left())
        line.lineTo(x0, g.successorRow.top());
    routeIntoSuccessorStart(line, g);
    arrow = rightArrow(g);
}

} // namespace

void PLLink::updatePathsWithFrame(const QRectF& frame, double scaleFactor, int32_t layout)
{
    // Cleared before the type check, so a link whose type is outside the enumeration draws nothing
    // and reacts to no point.
    m_linePath = QPainterPath();
    m_arrowPath = QPainterPath();
    m_hitTestPath = QPainterPath();
    m_lastFrame = frame;
    m_lastScaleFactor = scaleFactor;
    m_lastLayout = layout;
    if (!enumFromStored<PLLinkType>(storedValue(m_type)))
        return;

    LinkGeometry g;
    g.predecessorBar = m_predecessorRect;
    g.successorBar = m_successorRect;
    // Without a task there is no row, and the bar's own rectangle stands in for it.
    const QRectF predecessorRow = m_predecessor ? m_predecessor->drawing().rowRect : m_predecessorRect;
    g.successorRow = m_successor ? m_successor->drawing().rowRect : m_successorRect;
    g.predecessorBand = band(m_predecessorRect, predecessorRow);
    g.successorBand = band(m_successorRect, g.successorRow);
    g.arrow = roundedHalfAway(2 * scaleFactor);
    g.leg = roundedHalfAway(4 * scaleFactor);
    g.offset = m_predecessorHasAlsoIncomingLink ? g.arrow : 0;
    // Bars with equal tops count as not below, so their routes use the upper edges.
    g.successorBelow = m_successorRect.top() > m_predecessorRect.top();
    g.predecessorHasRightText = m_predecessor && m_predecessor->drawing().rightTextRect.width() > 0;

    switch (m_type) {
    case PLLinkType::FinishToStart:
        finishToStart(m_linePath, m_arrowPath, g, layout);
        break;
    case PLLinkType::FinishToFinish:
        finishToFinish(m_linePath, m_arrowPath, g);
        break;
    case PLLinkType::StartToFinish:
        startToFinish(m_linePath, m_arrowPath, g);
        break;
    case PLLinkType::StartToStart:
        startToStart(m_linePath, m_arrowPath, g);
        break;
    }

    // An open path tested directly would count as closed and react to points in the area it
    // encloses. The stroke's outline covers just a strip along the line; the arrowhead is not part
    // of it.
    QPainterPathStroker stroker;
    stroker.setWidth(HitTestWidth);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::BevelJoin);
    m_hitTestPath = stroker.createStroke(m_linePath);
}

bool PLLink::isPointInPath(const QPointF& point) const
{
    return m_hitTestPath.contains(point);
}

void PLLink::drawWithFrame(
    QPainter& painter, const QRectF& frame, bool indicateCritical, double scaleFactor, int32_t layout)
{
    // Critical links take their predecessor's link colour, which comes with the style model's colours.
    Q_UNUSED(indicateCritical)
    if (layout == storedValue(PLLinkLayout::Hidden)) {
        // A hidden link must also stop reacting to the pointer, so the paths of an earlier drawing
        // are dropped.
        m_linePath = QPainterPath();
        m_arrowPath = QPainterPath();
        m_hitTestPath = QPainterPath();
        return;
    }
    updatePathsWithFrame(frame, scaleFactor, layout);

    bool emphasised = false;
    QColor color = Qt::black;
    // Membership in a cycle goes by object identity, not by GUID. Red takes precedence over the
    // dark theme's white, and printing keeps black.
    const bool inCycle = m_project && m_project->haveCircularReference()
        && std::any_of(m_project->circularReferences().begin(), m_project->circularReferences().end(),
            [this](const auto& link) { return link.get() == this; });
    if (inCycle) {
        color = Qt::red;
        emphasised = true;
    } else if (m_project && m_project->currentTheme() == QLatin1String("PLThemeDark")
        && !m_project->printModeActive()) {
        color = Qt::white;
    }
    const bool wide = m_highlight || emphasised;

    painter.save();
    painter.setBrush(Qt::NoBrush);
    // Lines are drawn without antialiasing to stay crisp, the slanted edges of the head with it.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(color, wide ? 2.0 : 0.25));
    painter.drawPath(m_linePath);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (m_highlight) {
        painter.setPen(QPen(color, wide ? 1.0 : 0.25));
        painter.drawPath(m_arrowPath);
    }
    painter.fillPath(m_arrowPath, color);
    painter.restore();
}
