/*
 * Computes the connector and arrowhead of a dependency link and paints them. The entry point turns
 * the two bars, their rows and the scale into one set of shared measures, then hands these to one
 * routing function per link type. Each routing function starts at the predecessor's edge, extends
 * the line in horizontal and vertical steps and sets the arrowhead to match the side it arrives
 * from. Drawing is a separate step that takes the finished paths and flags, so routing needs no
 * painter.
 */
#include "views/gantt/PLLinkRouting.h"

#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// The route of a link between two task bars, its arrowhead and the area that reacts to the pointer. Views
// count y downwards; a band is a bar widened by one unit to the left and as tall as the task's row.

namespace {

/// How far a successor may start left of the predecessor's end before a direct link must route around.
constexpr double DirectLinkSlack = 10.0;

// Halves move away from zero, so an arrow size of 2 × 1.25 = 2.5 becomes 3. Whole sizes keep the
// steps of the route even at fractional scales.
double roundedHalfAway(double value)
{
    return std::round(value);
}

// The measures shared by the routing functions, filled once per link. At scale 1 the arrow is 2
// and the leg 4; the offset is either 0 or one arrow.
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

// The extra unit of width makes up for the shift to the left, so the right edge stays at the bar's
// own end. A bar from 100 to 150 in a row from 20 to 38 gives a band from 99 to 150 and from 20 to
// 39.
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

// The depth is a parameter because the callers differ: finish-to-finish passes the leg (4 at scale
// 1), start-to-finish the arrow (2), with the same half height.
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
    // The line crosses at the height where the caller left it, so the caller must first move to a
    // height fit for crossing. For a successor band starting at 200 at scale 1 the vertical runs
    // at 194: the head covers the last 2 units and 4 of plain line remain before it.
    const double u = g.successorBand.left() - g.leg - g.arrow;
    line.lineTo(u, line.currentPosition().y());
    line.lineTo(u, g.successorMiddle());
    line.lineTo(g.successorBand.left(), g.successorMiddle());
}

void finishToStart(QPainterPath& line, QPainterPath& arrow, const LinkGeometry& g, int32_t layout)
{
    const double predecessorEnd = g.predecessorBand.right();
    // The offset moves this vertical aside when another link comes into the predecessor. For a
    // predecessor ending at 150 at scale 1 it lies at 154, or at 156 with such a link.
    double t = predecessorEnd + g.leg + g.offset;
    line.moveTo(predecessorEnd, g.predecessorMiddle());
    line.lineTo(t, g.predecessorMiddle());
    // A direct line would have to run through the narrow space beside the predecessor's text. The
    // gap is signed, so a successor above the predecessor gives a negative value and also meets
    // this part of the test.
    const bool crowdedByText = g.predecessorHasRightText
        && g.successorBar.top() - g.predecessorBar.bottom() < DirectLinkSlack && g.successorBar.left() > t;
    // With the predecessor ending at 150, a successor band starting at 145 can still be entered
    // directly, while one starting at 139 is routed around.
    const bool routed = g.successorBand.left() < predecessorEnd - DirectLinkSlack
        || layout != storedValue(PLLinkLayout::Direct) || crowdedByText;
    if (routed) {
        // Going to the edge of the predecessor's row first lets the crossing run between rows
        // instead of across the bar or its text.
        line.lineTo(t, g.successorBelow ? g.predecessorBand.bottom() : g.predecessorBand.top());
        routeIntoSuccessorStart(line, g);
        arrow = rightArrow(g);
        return;
    }
    // Straight into the top (or bottom) of the successor bar.
    double y0 = g.predecessorMiddle();
    // Steps 2 units clear of the predecessor bar before any move to the right, so that the
    // horizontal part does not strike through the text.
    if (g.predecessorHasRightText) {
        y0 = g.successorBelow ? g.predecessorBar.bottom() + 2 : g.predecessorBar.top() - 2;
        line.lineTo(t, y0);
    }
    // Moves the vertical one arrow inside the successor's left edge so that it lands on the bar: a
    // bar starting at 200 is entered at 202.
    if (g.successorBar.left() > t) {
        t = g.successorBar.left() + g.arrow;
        line.lineTo(t, y0);
    }
    const double tipX = t + 0.5;
    const double half = g.arrow + 0.5;
    if (g.successorBelow) {
        // The line stops inside the head, which then covers its end. For a bar top at 50 and scale
        // 1 the line ends at 47, the tip is at 49 and the base at 45.5.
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

// The final vertical must lie right of both bars. At scale 1 with the predecessor ending at 150, a
// successor ending at 200 moves it from 154 to 206, while one ending at 120 leaves it at 154, and
// the line then runs back left into the successor's end.
void finishToFinish(QPainterPath& line, QPainterPath& arrow, const LinkGeometry& g)
{
    const double predecessorEnd = g.predecessorBand.right();
    double t = predecessorEnd + g.leg + g.offset;
    line.moveTo(predecessorEnd, g.predecessorMiddle());
    line.lineTo(t, g.predecessorMiddle());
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

// Leaves to the left but must arrive from the right, so the line crosses along the edge of the
// predecessor's row to a point beyond the successor's end: for an end at 200 at scale 1 it crosses
// to 206 and turns back.
void startToFinish(QPainterPath& line, QPainterPath& arrow, const LinkGeometry& g)
{
    const double x0 = g.predecessorBand.left() - g.leg - g.offset;
    line.moveTo(g.predecessorBand.left(), g.predecessorMiddle());
    line.lineTo(x0, g.predecessorMiddle());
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
    // A successor further right is reached along the top of its row, clear of the predecessor bar.
    // Otherwise no such step is needed, because the line simply continues left: with starts at 100
    // and 80 at scale 1 it runs from 96 to 74 at the predecessor's middle.
    if (g.successorBand.left() > g.predecessorBand.left())
        line.lineTo(x0, g.successorRow.top());
    routeIntoSuccessorStart(line, g);
    arrow = rightArrow(g);
}

} // namespace

void linkPathsForEnds(PLLinkType type, const PLLinkEnds& ends, double scaleFactor, int32_t layout, QPainterPath& line,
    QPainterPath& arrow)
{
    // The outputs are cleared before the early return, so paths left over from an earlier call
    // cannot survive.
    line = QPainterPath();
    arrow = QPainterPath();
    if (layout == storedValue(PLLinkLayout::Hidden) || !enumFromStored<PLLinkType>(storedValue(type)))
        return;
    LinkGeometry g;
    g.predecessorBar = ends.predecessorBar;
    g.successorBar = ends.successorBar;
    g.successorRow = ends.successorRow;
    g.predecessorBand = band(ends.predecessorBar, ends.predecessorRow);
    g.successorBand = band(ends.successorBar, ends.successorRow);
    g.arrow = roundedHalfAway(2 * scaleFactor);
    g.leg = roundedHalfAway(4 * scaleFactor);
    g.offset = ends.predecessorHasAlsoIncomingLink ? g.arrow : 0;
    // The comparison is strict: bars with equal tops count as not below, and their routes leave by
    // the upper edge.
    g.successorBelow = ends.successorBar.top() > ends.predecessorBar.top();
    g.predecessorHasRightText = ends.predecessorHasRightText;

    switch (type) {
    case PLLinkType::FinishToStart:
        finishToStart(line, arrow, g, layout);
        break;
    case PLLinkType::FinishToFinish:
        finishToFinish(line, arrow, g);
        break;
    case PLLinkType::StartToFinish:
        startToFinish(line, arrow, g);
        break;
    case PLLinkType::StartToStart:
        startToStart(line, arrow, g);
        break;
    }
}

// Links are compared by address, so the argument must be the project's own link object; an equal
// copy would not be found.
bool linkClosesCycle(const PLLink& link, const PLProject* project)
{
    if (!project || !project->haveCircularReference())
        return false;
    const auto& closing = project->circularReferences();
    return std::any_of(closing.begin(), closing.end(), [&link](const auto& other) { return other.get() == &link; });
}

void drawLink(QPainter& painter, const PLLinkRoute& linkLayout, const PLDrawContext& context)
{
    QColor color = Qt::black;
    // The cycle colour is chosen first and therefore holds on every theme and on paper.
    if (linkLayout.inCycle)
        color = Qt::red;
    else if (context.theme == PLDrawContext::DarkTheme && !context.isPrinting())
        color = Qt::white;
    const bool wide = linkLayout.highlighted || linkLayout.inCycle;

    painter.save();
    painter.setBrush(Qt::NoBrush);
    // The connector consists of horizontal and vertical segments, which stay sharp without
    // smoothing; the slanted edges of the head need it, so it is switched on again before the head
    // is drawn.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(color, wide ? 2.0 : 0.25));
    painter.drawPath(linkLayout.line);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (linkLayout.highlighted) {
        painter.setPen(QPen(color, 1.0));
        painter.drawPath(linkLayout.arrow);
    }
    painter.fillPath(linkLayout.arrow, color);
    painter.restore();
}
