/*
 * Builds links between two hand-placed bars and compares the connector, arrowhead and hit area
 * they compute with coordinates worked out beforehand. The fixture owns a project and two tasks;
 * its helper puts each task into one of two touching rows, creates the link and gives it the bar
 * rectangles. A test then has the link compute its paths for a scale and a layout, or draw itself,
 * and reads path points or pixels afterwards. Row and text rectangles live in the tasks' drawing
 * info, so they carry over from one link to the next within a test.
 */
#include "ProjectTestSupport.h"
#include "model/PLLink.h"
#include "model/PLTaskDrawingInfo.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using Points = QList<QPointF>;

// Flattens a path to its element positions and drops the element kind, so a move and a line look
// alike. The closed arrowheads give four points, the last equal to the first.
Points pointsOf(const QPainterPath& path)
{
    Points points;
    for (int index = 0; index < path.elementCount(); ++index)
        points.append(QPointF(path.elementAt(index)));
    return points;
}

// Goes into failure messages, where "(50,10) (54,10) " shows at once which corner has moved.
std::string describe(const Points& points)
{
    QString text;
    for (const QPointF& point : points)
        text += QStringLiteral("(%1,%2) ").arg(point.x()).arg(point.y());
    return text.toStdString();
}

// Rows are 20 high: the predecessor's row starts at 0 or 20, the successor's at the other.
const QRectF UpperRow(0, 0, 500, 20);
// Starts exactly where the upper row ends, so y = 20 is the bottom of one and the top of the
// other. Runs expected at y = 21 lie one unit inside this row.
const QRectF LowerRow(0, 20, 500, 20);

// The expected points are in drawing order, so a path through the same corners in the opposite
// direction fails the comparison.
struct RouteCase
{
    const char* name;
    PLLinkType type;
    // In the table, layout 1 leads a finish-to-start link around the bars. Layout 2 lets it enter
    // the successor from above or below, but falls back to the route around when the successor
    // starts too far left.
    int32_t layout;
    QRectF predecessorBar;
    QRectF successorBar;
    Points line;
    Points arrow;
};

// Links are given raw task pointers, so the shared pointers held here must keep both tasks alive
// while a test uses its links.
class LinkGeometry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        predecessor = appendTask(project, QStringLiteral("P"));
        successor = appendTask(project, QStringLiteral("S"));
    }

    std::shared_ptr<PLLink> linkBetweenBars(PLLinkType type, const QRectF& predecessorBar, const QRectF& successorBar)
    {
        // The bar's top picks the row: 5 falls into the upper one, 25 into the lower. The row
        // matters because a routed run is placed from the row's edge (20 + 1 = 21) and not from
        // the bar's bottom at 15.
        predecessor->drawing().rowRect = predecessorBar.top() < 20 ? UpperRow : LowerRow;
        successor->drawing().rowRect = successorBar.top() < 20 ? UpperRow : LowerRow;
        auto link = PLLink::linkWithProject(&project, predecessor.get(), successor.get(), type);
        // The bars come straight from the caller, so the expected coordinates follow from the
        // arguments and the rows alone.
        link->setPredecessorRect(predecessorBar);
        link->setSuccessorRect(successorBar);
        return link;
    }

    PLProject project;
    std::shared_ptr<PLTask> predecessor;
    std::shared_ptr<PLTask> successor;
};

} // namespace

// Scale 1: arrow A = 2, leg L = 4. A bar's band reaches one unit further left and to the row's bottom + 1.
TEST_F(LinkGeometry, RoutesOfTheFourTypes)
{
    // First route: the leg ends at 50 + L = 54, the run lies at 20 + 1 = 21, the successor's band
    // starts at 80 - 1 = 79, and the last turn is A + L before it, 79 - 6 = 73. The arrowhead
    // reaches back A to 77 and A to either side of y = 30.
    const QRectF upper(10, 5, 40, 10); // band right 50, middle 10
    // The direct form aims at 80 + A = 82 and stops 3 short of the bar, at 25 - 3 = 22 from above
    // or 15 + 3 = 18 from below. At a finish no band unit is added: 90 + 6 = 96. Where one
    // vertical serves both bars, the outer column wins: 54 over 30 + 6 = 36 on the right, 13 over
    // 35 on the left.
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
        const auto link = linkBetweenBars(c.type, c.predecessorBar, c.successorBar);
        link->updatePathsWithFrame(QRectF(0, 0, 500, 40), 1.0, c.layout);
        EXPECT_EQ(pointsOf(link->linePath()), c.line) << c.name << ": " << describe(pointsOf(link->linePath()));
        EXPECT_EQ(pointsOf(link->arrowPath()), c.arrow) << c.name << ": " << describe(pointsOf(link->arrowPath()));
        // The requested layout is remembered even where layout 2 ended up with the route around
        // the bars.
        EXPECT_EQ(link->lastLayout(), c.layout);
    }
}

// The legs grow with the scale, but the one-unit offsets do not: the run stays at 21 and the band
// at 79. At 1.25 the first leg ends at 50 + 5 = 55 and the last turn is at 79 - (3 + 5) = 71.
TEST_F(LinkGeometry, ScaleAndIncomingLinkLengthenTheLegs)
{
    const QRectF upper(10, 5, 40, 10);
    const QRectF lower(80, 25, 30, 10);
    // Scale 1.25: A = 3 (2.5 rounds up), L = 5.
    auto link = linkBetweenBars(PLLinkType::FinishToStart, upper, lower);
    link->updatePathsWithFrame(QRectF(), 1.25, 1);
    EXPECT_EQ(
        pointsOf(link->linePath()), (Points { { 50, 10 }, { 55, 10 }, { 55, 21 }, { 71, 21 }, { 71, 30 }, { 79, 30 } }))
        << describe(pointsOf(link->linePath()));
    EXPECT_EQ(link->lastScaleFactor(), 1.25);

    // A link that arrives at the predecessor's finish pushes the first leg A further out.
    const auto before = appendTask(project, QStringLiteral("B"));
    // The incoming link must be in the predecessor's list before the next link is created, because
    // that link is then asked about it. It arrives at the finish, the end a finish-to-start link
    // leaves from, so the leg becomes 50 + 4 + 2 = 56.
    predecessor->addPredecessorLink(
        PLLink::linkWithProject(&project, before.get(), predecessor.get(), PLLinkType::FinishToFinish));
    link = linkBetweenBars(PLLinkType::FinishToStart, upper, lower);
    ASSERT_TRUE(link->predecessorHasAlsoIncomingLink());
    link->updatePathsWithFrame(QRectF(), 1.0, 1);
    EXPECT_EQ(pointsOf(link->linePath()).at(1), QPointF(56, 10));
}

TEST_F(LinkGeometry, TextRightOfTheBarSendsTheLinkBelowIt)
{
    // Stays set for the whole test, so all three links meet it. The text covers x 52 to 82 at the
    // height of the bar's middle, where a straight run at y = 10 would cross it; the link drops at
    // 54 to 15 + 2 = 17 instead.
    predecessor->drawing().rightTextRect = QRectF(52, 5, 30, 10);
    // Direct form with text: the vertical starts 2 below the predecessor bar.
    auto link = linkBetweenBars(PLLinkType::FinishToStart, QRectF(10, 5, 40, 10), QRectF(80, 35, 30, 10));
    link->updatePathsWithFrame(QRectF(), 1.0, 2);
    EXPECT_EQ(pointsOf(link->linePath()), (Points { { 50, 10 }, { 54, 10 }, { 54, 17 }, { 82, 17 }, { 82, 32 } }))
        << describe(pointsOf(link->linePath()));
    // Close under the text and starting right of the first leg: routed instead.
    link = linkBetweenBars(PLLinkType::FinishToStart, QRectF(10, 5, 40, 10), QRectF(80, 22, 30, 10));
    link->updatePathsWithFrame(QRectF(), 1.0, 2);
    // Six points mark the route around the bars; the direct form beside a text has five, as above.
    EXPECT_EQ(pointsOf(link->linePath()).size(), 6) << describe(pointsOf(link->linePath()));
    // A finish-to-finish link runs along the line below the bar.
    link = linkBetweenBars(PLLinkType::FinishToFinish, QRectF(10, 5, 40, 10), QRectF(30, 25, 60, 10));
    // The outer column is still 90 + 6 = 96. Only the run moves, from y = 10 to 17, which adds one
    // corner to the route without text.
    link->updatePathsWithFrame(QRectF(), 1.0, 1);
    EXPECT_EQ(
        pointsOf(link->linePath()), (Points { { 50, 10 }, { 54, 10 }, { 54, 17 }, { 96, 17 }, { 96, 30 }, { 90, 30 } }))
        << describe(pointsOf(link->linePath()));
}

TEST_F(LinkGeometry, HitAreaFollowsTheConnector)
{
    const auto link = linkBetweenBars(PLLinkType::FinishToStart, QRectF(10, 5, 40, 10), QRectF(80, 25, 30, 10));
    link->updatePathsWithFrame(QRectF(), 1.0, 1);
    // The run at y = 21 goes from x = 54 to 73, so x = 62 is well away from its corners. The area
    // reaches at least 1.9 from the line but less than 3.
    EXPECT_TRUE(link->isPointInPath(QPointF(62, 21)));
    EXPECT_TRUE(link->isPointInPath(QPointF(62, 22.9)));
    EXPECT_FALSE(link->isPointInPath(QPointF(62, 24)));
    EXPECT_FALSE(link->isPointInPath(QPointF(200, 200)));

    // Layout 0 hides links: nothing to draw and nothing to hit.
    QImage image(120, 40, QImage::Format_ARGB32);
    QPainter painter(&image);
    // The link still holds the paths of the update above, so the empty paths below show that
    // drawing with layout 0 clears them. No pixel is read, so the image needs no fill.
    link->drawWithFrame(painter, QRectF(), false, 1.0, 0);
    EXPECT_TRUE(link->linePath().isEmpty());
    EXPECT_TRUE(link->arrowPath().isEmpty());
    EXPECT_FALSE(link->isPointInPath(QPointF(62, 21)));
}

TEST_F(LinkGeometry, UnknownTypeHasNoPaths)
{
    const auto link = linkBetweenBars(PLLinkType::FinishToStart, QRectF(10, 5, 40, 10), QRectF(80, 25, 30, 10));
    // The cast gives a value outside the four types. The link must then end up with empty paths,
    // not with those of some default type.
    link->setType(static_cast<PLLinkType>(7));
    link->updatePathsWithFrame(QRectF(), 1.0, 1);
    EXPECT_TRUE(link->linePath().isEmpty());
    EXPECT_TRUE(link->hitTestPath().isEmpty());
}

TEST_F(LinkGeometry, LinkOfACycleIsDrawnRedAndWide)
{
    // P -> S -> P: the second link closes the cycle.
    const auto forward = linkBetweenBars(PLLinkType::FinishToStart, QRectF(10, 5, 40, 10), QRectF(80, 25, 30, 10));
    const auto back = PLLink::linkWithProject(&project, successor.get(), predecessor.get(), PLLinkType::StartToStart);
    project.setMultipleLinks(true);
    project.addLink(forward, false, false);
    project.addLink(back, false, false);
    project.checkTasksForCircularReferences();
    ASSERT_TRUE(project.haveCircularReference());
    const auto& closing = project.circularReferences();
    // Must hold before the first entry is taken below, since an empty list has none.
    ASSERT_EQ(closing.size(), 1);

    // The white fill lets the checks tell untouched pixels from drawn ones, and each call gets an
    // image of its own.
    auto draw = [](PLLink& link) {
        QImage image(120, 40, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        link.drawWithFrame(painter, QRectF(0, 0, 120, 40), false, 1.0, 1);
        return image;
    };
    // Both links are drawn between the same bars; only the one that closes the cycle is emphasised.
    PLLink& red = *closing.first();
    // The test does not assume which of the two links the project reports; the other one serves as
    // the ordinary link.
    PLLink& plain = &red == back.get() ? *forward : *back;
    // The links run in opposite directions and differ in type. Giving both the same ends, type and
    // bars leaves the cycle mark as the difference between the two images.
    for (PLLink* link : { &red, &plain }) {
        link->setPredecessor(predecessor.get());
        link->setSuccessor(successor.get());
        link->setType(PLLinkType::FinishToStart);
        link->setPredecessorRect(QRectF(10, 5, 40, 10));
        link->setSuccessorRect(QRectF(80, 25, 30, 10));
    }
    const QImage cycle = draw(red);
    // The horizontal run at y = 21 is two pixels wide and red.
    EXPECT_EQ(cycle.pixelColor(62, 21), QColor(Qt::red));
    EXPECT_EQ(cycle.pixelColor(62, 20), QColor(Qt::red)) << "the connector of a cycle is 2 wide";

    // The arrowhead spans x 77 to 79 around y = 30, so pixel (78, 30) lies inside it.
    const QImage normal = draw(plain);
    EXPECT_NE(normal.pixelColor(62, 21), QColor(Qt::red));
    EXPECT_EQ(normal.pixelColor(62, 19), QColor(Qt::white)) << "an ordinary connector is thin";
    // Every arrowhead is filled.
    EXPECT_NE(normal.pixelColor(78, 30), QColor(Qt::white));
}
