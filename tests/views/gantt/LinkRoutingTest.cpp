/*
 * Checks the connectors between linked task bars, first as exact point lists and then as drawn
 * pixels. Two bars become link ends, routing turns those into a line path and an arrow path, and
 * both are flattened to points for comparison. The drawing tests paint such a route alone on a
 * small image and sample its colour and thickness. Whether a link closes a cycle is asked of the
 * project separately, and the drawing learns of it only through the route's inCycle flag.
 */
#include "model/ProjectTestSupport.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "support/PixelChecks.h"
#include "views/gantt/PLLinkRouting.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using Points = QList<QPointF>;

// Every path element becomes one point, the starting point included, so a list is one longer than
// the number of segments. The kind of element is dropped: a move and a line to the same place
// compare as equal.
Points pointsOf(const QPainterPath& path)
{
    Points points;
    for (int index = 0; index < path.elementCount(); ++index)
        points.append(QPointF(path.elementAt(index)));
    return points;
}

// Gives failure messages the actual route, which would otherwise be hard to read from a list of
// points.
std::string describe(const Points& points)
{
    QString text;
    for (const QPointF& point : points)
        text += QStringLiteral("(%1,%2) ").arg(point.x()).arg(point.y());
    return text.toStdString();
}

// Rows are 20 high: the predecessor's row starts at 0 or 20, the successor's at the other.
const QRectF UpperRow(0, 0, 500, 20);
const QRectF LowerRow(0, 20, 500, 20);

// One link with its expected route. The arrow is a closed triangle, so its first point, the tip,
// comes again at the end.
struct RouteCase
{
    const char* name;
    PLLinkType type;
    // In these tests 1 leads a finish-to-start link around the bars, 2 lets it run straight into
    // the successor where there is room, and 0 gives no paths.
    int32_t layout;
    QRectF predecessorBar;
    QRectF successorBar;
    Points line;
    Points arrow;
};

/// The ends of a link between two bars, each in the row of 20 that holds it.
PLLinkEnds endsBetween(const QRectF& predecessorBar, const QRectF& successorBar)
{
    PLLinkEnds ends;
    ends.predecessorBar = predecessorBar;
    ends.successorBar = successorBar;
    // The bar's top alone picks the row, so a bar at y 35 still counts as in the lower row. The
    // text and incoming-link flags keep their defaults; a test that needs them sets them
    // afterwards.
    ends.predecessorRow = predecessorBar.top() < 20 ? UpperRow : LowerRow;
    ends.successorRow = successorBar.top() < 20 ? UpperRow : LowerRow;
    return ends;
}

// Fills only the two paths. The route's inCycle flag keeps its default until a test sets it.
PLLinkRoute routed(PLLinkType type, const PLLinkEnds& ends, double scaleFactor = 1.0, int32_t layout = 1)
{
    PLLinkRoute result;
    linkPathsForEnds(type, ends, scaleFactor, layout, result.line, result.arrow);
    return result;
}

} // namespace

// Scale 1: arrow A = 2, leg L = 4. A bar's band reaches one unit further left and to the row's bottom + 1.
TEST(LinkRouting, RoutesOfTheFourTypes)
{
    const QRectF upper(10, 5, 40, 10); // band right 50, middle 10
    // In the first case the line leaves at 50, goes L to 54, drops to 21 (the upper row's bottom +
    // 1) and runs to 73, which is A + L before the successor's band at 79. The last leg goes in at
    // the bar's middle, 30. The direct form instead turns at 82, A inside the successor's start,
    // and stops at 22, above the arrow. Links that enter at a finish mirror this: 90 + A + L = 96.
    const QList<RouteCase> cases {
        { "finish-to-start routed around the bars", PLLinkType::FinishToStart, 1, upper, QRectF(80, 25, 30, 10),
            { { 50, 10 }, { 54, 10 }, { 54, 21 }, { 73, 21 }, { 73, 30 }, { 79, 30 } },
            { { 79, 30 }, { 77, 28 }, { 77, 32 }, { 79, 30 } } },
        { "finish-to-start straight down into the successor", PLLinkType::FinishToStart, 2, upper,
            QRectF(80, 25, 30, 10), { { 50, 10 }, { 54, 10 }, { 82, 10 }, { 82, 22 } },
            { { 82.5, 24 }, { 80, 20.5 }, { 85, 20.5 }, { 82.5, 24 } } },
        { "finish-to-start straight up into a successor above", PLLinkType::FinishToStart, 2, QRectF(10, 25, 40, 10),
            QRectF(80, 5, 30, 10), { { 50, 30 }, { 54, 30 }, { 82, 30 }, { 82, 18 } },
            { { 82.5, 15.5 }, { 80, 19 }, { 85, 19 }, { 82.5, 15.5 } } },
        { "finish-to-start routed when the successor starts 20 to the left", PLLinkType::FinishToStart, 2, upper,
            QRectF(30, 25, 30, 10), { { 50, 10 }, { 54, 10 }, { 54, 21 }, { 23, 21 }, { 23, 30 }, { 29, 30 } },
            { { 29, 30 }, { 27, 28 }, { 27, 32 }, { 29, 30 } } },
        { "finish-to-finish around the later end", PLLinkType::FinishToFinish, 1, upper, QRectF(30, 25, 60, 10),
            { { 50, 10 }, { 54, 10 }, { 96, 10 }, { 96, 30 }, { 90, 30 } },
            { { 90, 30 }, { 94, 28 }, { 94, 32 }, { 90, 30 } } },
        { "finish-to-finish straight down to an earlier end", PLLinkType::FinishToFinish, 1, upper,
            QRectF(10, 25, 20, 10), { { 50, 10 }, { 54, 10 }, { 54, 30 }, { 30, 30 } },
            { { 30, 30 }, { 34, 28 }, { 34, 32 }, { 30, 30 } } },
        { "start-to-finish", PLLinkType::StartToFinish, 1, QRectF(40, 5, 40, 10), QRectF(10, 25, 20, 10),
            { { 39, 10 }, { 35, 10 }, { 35, 21 }, { 36, 21 }, { 36, 30 }, { 30, 30 } },
            { { 30, 30 }, { 32, 28 }, { 32, 32 }, { 30, 30 } } },
        { "start-to-start to an earlier successor", PLLinkType::StartToStart, 1, QRectF(40, 5, 40, 10),
            QRectF(20, 25, 30, 10), { { 39, 10 }, { 35, 10 }, { 13, 10 }, { 13, 30 }, { 19, 30 } },
            { { 19, 30 }, { 17, 28 }, { 17, 32 }, { 19, 30 } } },
        { "start-to-start to a later successor along its row's top", PLLinkType::StartToStart, 1, QRectF(40, 5, 40, 10),
            QRectF(60, 25, 30, 10), { { 39, 10 }, { 35, 10 }, { 35, 20 }, { 53, 20 }, { 53, 30 }, { 59, 30 } },
            { { 59, 30 }, { 57, 28 }, { 57, 32 }, { 59, 30 } } },
    };
    for (const RouteCase& c : cases) {
        const PLLinkRoute link = routed(c.type, endsBetween(c.predecessorBar, c.successorBar), 1.0, c.layout);
        EXPECT_EQ(pointsOf(link.line), c.line) << c.name << ": " << describe(pointsOf(link.line));
        EXPECT_EQ(pointsOf(link.arrow), c.arrow) << c.name << ": " << describe(pointsOf(link.arrow));
    }
}

TEST(LinkRouting, ScaleAndIncomingLinkLengthenTheLegs)
{
    const QRectF upper(10, 5, 40, 10);
    const QRectF lower(80, 25, 30, 10);
    // Scale 1.25: A = 3 (2.5 rounds up), L = 5.
    PLLinkEnds ends = endsBetween(upper, lower);
    // Only the horizontal legs grow with the scale: the first ends at 50 + 5, the last begins at
    // 79 - (3 + 5) = 71. The crossing between the rows stays at y 21.
    EXPECT_EQ(pointsOf(routed(PLLinkType::FinishToStart, ends, 1.25).line),
        (Points { { 50, 10 }, { 55, 10 }, { 55, 21 }, { 71, 21 }, { 71, 30 }, { 79, 30 } }))
        << describe(pointsOf(routed(PLLinkType::FinishToStart, ends, 1.25).line));

    // A link that arrives at the predecessor's finish pushes the first leg A further out.
    ends.predecessorHasAlsoIncomingLink = true;
    // Back at scale 1 the first leg is L + A = 6 long and ends at 56 instead of 54.
    EXPECT_EQ(pointsOf(routed(PLLinkType::FinishToStart, ends).line).at(1), QPointF(56, 10));
}

TEST(LinkRouting, TextRightOfTheBarSendsTheLinkBelowIt)
{
    const QRectF predecessor(10, 5, 40, 10);
    // Changes only the successor, so the differences between the cases below come from its
    // position under the same text.
    const auto withText = [&](const QRectF& successor) {
        PLLinkEnds ends = endsBetween(predecessor, successor);
        ends.predecessorHasRightText = true;
        return ends;
    };
    // Direct form with text: the vertical starts 2 below the predecessor bar.
    Points line = pointsOf(routed(PLLinkType::FinishToStart, withText(QRectF(80, 35, 30, 10)), 1.0, 2).line);
    // The bar ends at y 15, so the line drops to 17 before it turns right. It then runs to A
    // inside the successor and stops 3 above that bar's top at 35.
    EXPECT_EQ(line, (Points { { 50, 10 }, { 54, 10 }, { 54, 17 }, { 82, 17 }, { 82, 32 } })) << describe(line);
    // Close under the text and starting right of the first leg: routed instead.
    line = pointsOf(routed(PLLinkType::FinishToStart, withText(QRectF(80, 22, 30, 10)), 1.0, 2).line);
    // Six points are the routed form; the direct form with text has five. Only the choice of form
    // is checked here, not the coordinates.
    EXPECT_EQ(line.size(), 6) << describe(line);
    // A finish-to-finish link runs along the line below the bar.
    line = pointsOf(routed(PLLinkType::FinishToFinish, withText(QRectF(30, 25, 60, 10))).line);
    // The run at y 17 replaces the one at the bar's middle, which would cross the text; the far
    // turn at 90 + 6 stays as without text.
    EXPECT_EQ(line, (Points { { 50, 10 }, { 54, 10 }, { 54, 17 }, { 96, 17 }, { 96, 30 }, { 90, 30 } }))
        << describe(line);
}

// Both paths must stay empty, so that neither a stray line nor a lone arrowhead is drawn.
TEST(LinkRouting, HiddenLayoutAndUnknownTypeHaveNoPaths)
{
    const PLLinkEnds ends = endsBetween(QRectF(10, 5, 40, 10), QRectF(80, 25, 30, 10));
    const PLLinkRoute hidden = routed(PLLinkType::FinishToStart, ends, 1.0, 0);
    EXPECT_TRUE(hidden.line.isEmpty());
    EXPECT_TRUE(hidden.arrow.isEmpty());
    // The cast makes a value that no link type has, as a number read from outside could.
    const PLLinkRoute unknown = routed(static_cast<PLLinkType>(7), ends);
    EXPECT_TRUE(unknown.line.isEmpty());
    EXPECT_TRUE(unknown.arrow.isEmpty());
}

namespace {

// The image has room for both rows and for bars ending at x 110, but only the link is painted.
// Each sampled pixel is therefore either ground or link.
QImage drawnLink(const PLLinkRoute& link, const PLDrawContext& context, const QColor& ground = Qt::white)
{
    QImage image(120, 40, QImage::Format_ARGB32);
    image.fill(ground);
    QPainter painter(&image);
    drawLink(painter, link, context);
    return image;
}

} // namespace

TEST(LinkRouting, LinkOfACycleIsDrawnRedAndWide)
{
    // P -> S -> P: the check finds the link that closes the cycle, and only that one.
    PLProject project;
    project.setMultipleLinks(true);
    const auto predecessor = appendTask(project, QStringLiteral("P"));
    const auto successor = appendTask(project, QStringLiteral("S"));
    const auto forward
        = PLLink::linkWithProject(&project, predecessor.get(), successor.get(), PLLinkType::FinishToStart);
    const auto back = PLLink::linkWithProject(&project, successor.get(), predecessor.get(), PLLinkType::StartToStart);
    // The links are not in the project yet and the check has not run, so no cycle is known.
    EXPECT_FALSE(linkClosesCycle(*forward, &project));
    project.addLink(forward, false, false);
    project.addLink(back, false, false);
    // Must follow both additions: either link alone makes no cycle.
    project.checkTasksForCircularReferences();
    ASSERT_TRUE(project.haveCircularReference());
    ASSERT_EQ(project.circularReferences().size(), 1);
    const PLLink& closing = *project.circularReferences().first();
    // Which of the two links the check reports is left open. The test takes the reported one and
    // expects the other to be clear, so it does not depend on the order of the search.
    const PLLink& other = &closing == back.get() ? *forward : *back;
    EXPECT_TRUE(linkClosesCycle(closing, &project));
    EXPECT_FALSE(linkClosesCycle(other, &project));
    // Without a project there is no list of cycles to look in, and the answer is false instead of
    // a crash.
    EXPECT_FALSE(linkClosesCycle(closing, nullptr));

    // This route has nothing to do with the tasks above. It is the plain finish-to-start case, and
    // the flag is set by hand to test the drawing alone.
    PLLinkRoute link = routed(PLLinkType::FinishToStart, endsBetween(QRectF(10, 5, 40, 10), QRectF(80, 25, 30, 10)));
    link.inCycle = true;
    const QImage cycle = drawnLink(link, PLDrawContext::screen());
    // The horizontal run at y = 21 is two pixels wide and red.
    EXPECT_EQ(cycle.pixelColor(62, 21), QColor(Qt::red));
    EXPECT_EQ(cycle.pixelColor(62, 20), QColor(Qt::red)) << "the connector of a cycle is 2 wide";

    link.inCycle = false;
    const QImage normal = drawnLink(link, PLDrawContext::screen());
    EXPECT_NE(normal.pixelColor(62, 21), QColor(Qt::red));
    // Row 19 lies clear of a thin line at 21 even if antialiasing softens its edge.
    EXPECT_EQ(normal.pixelColor(62, 19), QColor(Qt::white)) << "an ordinary connector is thin";
    // Every arrowhead is filled.
    EXPECT_NE(normal.pixelColor(78, 30), QColor(Qt::white));
}

// The dark theme's links are white on screen; paper and the print preview keep them black.
TEST(LinkRouting, DarkThemeDrawsWhiteLinksOnScreenOnly)
{
    const PLLinkRoute link
        = routed(PLLinkType::FinishToStart, endsBetween(QRectF(10, 5, 40, 10), QRectF(80, 25, 30, 10)));
    const QColor ground(40, 40, 40);
    // The theme is dark in three of the contexts and only the target differs between them, which
    // shows that the target decides along with the theme.
    const struct
    {
        const char* name;
        PLDrawContext context;
        QColor arrow;
    } cases[] = {
        { "light screen", PLDrawContext::screen(), Qt::black },
        { "dark screen", { PLDrawTarget::Screen, 1.0, 0.0, PLDrawContext::DarkTheme, QColor() }, Qt::white },
        { "dark print preview", { PLDrawTarget::PrintPreview, 1.0, 0.25, PLDrawContext::DarkTheme, QColor() },
            Qt::black },
        { "dark paper", { PLDrawTarget::Paper, 1.0, 0.5, PLDrawContext::DarkTheme, QColor() }, Qt::black },
    };
    // The same route is drawn each time, so a different colour can come only from the context.
    for (const auto& c : cases) {
        // The arrowhead is filled with the link's colour (inside it, clear of the antialiased edges).
        EXPECT_TRUE(pixelIs(drawnLink(link, c.context, ground), QPoint(77, 30), c.arrow, 60,
            QStringLiteral("link-%1").arg(QString::fromLatin1(c.name))));
    }
}
