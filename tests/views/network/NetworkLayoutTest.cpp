#include "NetworkTestSupport.h"

#include <QElapsedTimer>

namespace {

using Cell = std::pair<int64_t, int64_t>;

struct PlacementCase
{
    const char* name;
    std::vector<NetworkTaskSpec> tasks;
    std::vector<std::pair<int, int>> links;
    std::vector<Cell> expected;
    /// How many links the drawn list keeps.
    size_t drawnLinks;
};

class NetworkPlacementTest : public NetworkFixture, public ::testing::WithParamInterface<PlacementCase>
{
};

TEST_P(NetworkPlacementTest, TasksStandInTheirCells)
{
    const PlacementCase& c = GetParam();
    build(c.tasks, c.links);
    layout.rebuild(&project, config.get());
    const PLBox* projectBox = layout.boxWithTask(project.projectTask().get());
    ASSERT_TRUE(projectBox);
    EXPECT_EQ(projectBox->rowIndex(), 0);
    EXPECT_EQ(projectBox->colIndex(), 0);
    for (size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_EQ(cell(int(i)), c.expected[i]) << "task " << i;
    EXPECT_EQ(layout.links().size(), c.drawnLinks);
}

INSTANTIATE_TEST_SUITE_P(Layouts, NetworkPlacementTest,
    ::testing::Values(
        // Top-level tasks one row each in column 1; a summary's children to its right, one row each.
        PlacementCase {
            "NoLinks", { {}, {}, {}, { 2 }, { 2 } }, {}, { { 0, 1 }, { 1, 1 }, { 2, 1 }, { 2, 2 }, { 3, 2 } }, 0 },
        // Siblings with sibling predecessors are placed as successors, in one row.
        PlacementCase { "Chain", { {}, {}, {} }, { { 0, 1 }, { 1, 2 } }, { { 0, 1 }, { 0, 2 }, { 0, 3 } }, 2 },
        // The second successor gets a row inserted directly below, above the later sibling's row.
        PlacementCase { "TwoSuccessors", { {}, {}, {}, {} }, { { 0, 1 }, { 0, 2 } },
            { { 0, 1 }, { 0, 2 }, { 1, 2 }, { 2, 1 } }, 2 },
        // S (1) is placed after P1 (0), then pushed right of Q3 (6) when that is placed; T and U move with it,
        // U's row by the move of S's further successor.
        PlacementCase { "PushedSuccessorChain", { {}, {}, {}, {}, {}, {}, {} },
            { { 0, 1 }, { 1, 2 }, { 1, 3 }, { 4, 5 }, { 5, 6 }, { 6, 1 } },
            { { 0, 1 }, { 0, 4 }, { 0, 5 }, { 1, 5 }, { 2, 1 }, { 2, 2 }, { 2, 3 } }, 6 },
        // A collapsed summary shows only itself.
        PlacementCase { "CollapsedSummary", { { -1, true }, { 0 }, {} }, {}, { { 0, 1 }, { -1, -1 }, { 1, 1 } }, 0 },
        // A child whose sibling predecessor is filtered out has no box.
        PlacementCase { "FilteredSiblingPredecessor", { { -1, false, true }, {}, {} }, { { 0, 1 } },
            { { -1, -1 }, { -1, -1 }, { 0, 1 } }, 0 },
        // A hidden successor still gets its box; its link is not drawn.
        PlacementCase { "HiddenSuccessor", { {}, { -1, false, true } }, { { 0, 1 } }, { { 0, 1 }, { 0, 2 } }, 0 },
        // A successor under another summary is placed with its own summary's children and pushed right.
        PlacementCase { "SuccessorUnderOtherSummary", { {}, {}, {}, { 2 } }, { { 0, 1 }, { 1, 3 } },
            { { 0, 1 }, { 0, 2 }, { 1, 1 }, { 1, 3 } }, 2 }),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST_F(NetworkFixture, SizesAreOddAndTheClosureEven)
{
    struct SizeCase
    {
        double scale;
        QSizeF box, spacing, closure;
    };
    const SizeCase cases[] = {
        { 1.25, { 225, 75 }, { 27, 27 }, { 10, 10 } },
        { 0.75, { 135, 45 }, { 17, 17 }, { 8, 8 } },
        { 1.0, { 181, 61 }, { 21, 21 }, { 10, 10 } },
        { 0.5, { 91, 31 }, { 11, 11 }, { 6, 6 } },
    };
    for (const SizeCase& c : cases) {
        EXPECT_EQ(PLNetworkLayout::boxSizeForScale({ 180, 60 }, c.scale), c.box) << c.scale;
        EXPECT_EQ(PLNetworkLayout::cellSpacingForScale(c.scale), c.spacing) << c.scale;
        EXPECT_EQ(PLNetworkLayout::summaryClosureSizeForScale(c.scale), c.closure) << c.scale;
    }
    EXPECT_EQ(PLNetworkLayout::unscaledBoxSizeFor({ 180, 60 }), QSizeF(181, 61));
    EXPECT_EQ(PLNetworkLayout::unscaledCellSpacing(), QSizeF(21, 21));
}

TEST_F(NetworkFixture, FramesFollowTheCellsAndTheTextRunsInRowOrder)
{
    build({ {}, {}, {} }, { { 0, 1 } });
    config->setScaleFactor(1.25);
    layout.rebuild(&project, config.get());
    const QSizeF s = layout.cellSpacing();
    const QSizeF b = layout.boxSize();
    uint64_t position = 0;
    for (const PLBox* box : layout.textBoxes()) {
        EXPECT_EQ(box->frame(),
            QRectF(s.width() + double(box->colIndex()) * (s.width() + b.width()),
                s.height() + double(box->rowIndex()) * (s.height() + b.height()), b.width(), b.height()));
        EXPECT_EQ(box->textRange().location, position);
        EXPECT_FALSE(box->text().isEmpty());
        EXPECT_EQ(layout.boxForCharacterIndex(position), box);
        EXPECT_EQ(layout.boxForCharacterIndex(position + box->textRange().length - 1), box);
        position += box->textRange().length;
    }
    EXPECT_EQ(layout.textLength(), position);
    EXPECT_EQ(layout.boxForCharacterIndex(position), nullptr);
    // Row 0: project, T0, T1; row 1: T2.
    EXPECT_EQ(layout.rowCount(), 2);
    EXPECT_EQ(layout.columnCount(), 3);
    EXPECT_EQ(layout.frameSize(), QSizeF(3 * (s.width() + b.width()), 2 * s.height() + 2 * (s.height() + b.height())));
}

TEST_F(NetworkFixture, WithTheSummaryHiddenColumnZeroIsNeitherShownNorHit)
{
    build({ {}, {} }, {});
    config->setShowsProjectSummary(false);
    layout.rebuild(&project, config.get());
    ASSERT_EQ(layout.startIndex(), 1);
    const QSizeF s = layout.cellSpacing();
    const QSizeF b = layout.boxSize();
    EXPECT_EQ(layout.shift(), s.width() + b.width());
    const PLBox* first = layout.boxWithTask(tasks[0].get());
    // The first task stands where column 0 would be.
    EXPECT_EQ(layout.displayRect(first->frame()).topLeft(), QPointF(s.width(), s.height()));
    EXPECT_EQ(layout.boxAtPoint(QPointF(s.width() + 5, s.height() + 5)), first);
    EXPECT_EQ(layout.boxAtPoint(QPointF(s.width() - 2, s.height() + 5)), nullptr);
    EXPECT_EQ(layout.boxAtPoint(QPointF(5 - s.width(), s.height() + 5)), nullptr);
    EXPECT_EQ(layout.boxesInRect(QRectF(-1000, 0, 2000, 1000)).size(), 2u);

    config->setShowsProjectSummary(true);
    layout.rebuild(&project, config.get());
    EXPECT_EQ(layout.shift(), 0);
    EXPECT_EQ(layout.boxAtPoint(QPointF(s.width() + 5, s.height() + 5))->task(), project.projectTask().get());
    EXPECT_EQ(layout.boxesInRect(QRectF(0, 0, 2000, 1000)).size(), 3u);
}

TEST_F(NetworkFixture, HitsAndClosureSquare)
{
    build({ {}, { 0 } }, {});
    config->setShowsProjectSummary(true);
    layout.rebuild(&project, config.get());
    const PLBox* summary = layout.boxWithTask(tasks[0].get());
    const QRectF frame = summary->frame();
    EXPECT_EQ(layout.boxAtPoint(frame.center()), summary);
    EXPECT_EQ(layout.boxAtPoint(frame.bottomRight() + QPointF(1, 1)), nullptr);
    EXPECT_EQ(layout.closureRect(*summary), QRectF(frame.topLeft(), layout.summaryClosureSize()));
    EXPECT_EQ(layout.closureAtPoint(frame.topLeft() + QPointF(3, 3)), summary);
    EXPECT_EQ(layout.closureAtPoint(frame.center()), nullptr);
    // An ordinary task has no closure.
    const PLBox* child = layout.boxWithTask(tasks[1].get());
    EXPECT_EQ(layout.closureAtPoint(child->frame().topLeft() + QPointF(3, 3)), nullptr);
}

TEST(NetworkLinkRoute, StraightInOneRowOtherwiseTwoBendsHalfASpacingRight)
{
    const QSizeF spacing(27, 27);
    const QSizeF box(225, 75);
    const QRectF from(27, 27, 225, 75);
    const QRectF sameRow(279, 27, 225, 75);
    const QRectF below(279, 129, 225, 75);
    const double x0 = 252;
    const double y0 = 27 + 37.5;

    PLNetworkLinkRoute straight = PLNetworkLayout::linkRoute(from, sameRow, spacing, box, 1.25);
    ASSERT_EQ(straight.path.size(), 2u);
    EXPECT_EQ(straight.path.front(), QPointF(x0, y0));
    EXPECT_EQ(straight.path.back(), QPointF(278, y0));

    PLNetworkLinkRoute bent = PLNetworkLayout::linkRoute(from, below, spacing, box, 1.25);
    ASSERT_EQ(bent.path.size(), 4u);
    EXPECT_EQ(bent.path[1], QPointF(x0 + 13.5 - 1, y0));
    EXPECT_EQ(bent.path[2], QPointF(x0 + 13.5 - 1, 129 + 37.5));
    EXPECT_EQ(bent.path[3], QPointF(278, 129 + 37.5));
    // Arrowhead: tip at the end, half height 7 at 1.25.
    EXPECT_EQ(bent.arrow[0], bent.path[3]);
    EXPECT_EQ(bent.arrow[1], QPointF(278 - 7, 129 + 37.5 - 7));
    EXPECT_EQ(bent.arrow[2], QPointF(278 - 7, 129 + 37.5 + 7));

    EXPECT_EQ(PLNetworkLayout::arrowSize(0.75), 3);
    EXPECT_EQ(PLNetworkLayout::arrowSize(1), 5);
    EXPECT_EQ(PLNetworkLayout::arrowSize(2), 10);
}

TEST_F(NetworkFixture, LinksAreSortedByTopAndFoundByRectangle)
{
    // T3, T0's second successor, stands in the row below T0, between T0 and its other predecessor T2.
    build({ {}, {}, {}, {}, {}, {} }, { { 4, 5 }, { 0, 1 }, { 2, 3 }, { 0, 3 } });
    layout.rebuild(&project, config.get());
    const auto& links = layout.links();
    ASSERT_EQ(links.size(), 4u);
    for (size_t i = 1; i < links.size(); ++i)
        EXPECT_LE(links[i - 1].frame.y(), links[i].frame.y());
    // A rectangle in the last row meets its own link and the tall one from the first row.
    const PLBox* last = layout.boxWithTask(tasks[4].get());
    const auto found = layout.linksInRect(layout.displayRect(last->frame()).adjusted(0, 1, 0, -1));
    EXPECT_EQ(found.size(), 1u);
    const PLBox* third = layout.boxWithTask(tasks[3].get());
    const auto crossing = layout.linksInRect(layout.displayRect(third->frame()).adjusted(-5, 1, 0, -1));
    EXPECT_EQ(crossing.size(), 2u);
}

TEST(NetworkViewRow, ValidColumnNavigation)
{
    // Cells 1 and 4 hold boxes, of a row of 6.
    PLNetworkViewRow row(nullptr);
    PLBox a(nullptr);
    PLBox b(nullptr);
    row.setBox(&a, 1);
    row.setBox(&b, 4);
    row.growToColumn(5);
    EXPECT_EQ(row.numberOfColumns(), 6);
    EXPECT_EQ(row.numberOfBoxes(), 2);
    EXPECT_EQ(row.firstValidColumnIndex(), 1);
    EXPECT_EQ(row.lastValidColumnIndex(), 4);
    struct NavCase
    {
        int64_t column, next, prior, valid;
    };
    const NavCase cases[] = {
        { 0, 1, 1, 1 },
        { 1, 4, 1, 1 },
        { 2, 4, 1, 1 },
        { 3, 4, 1, 1 },
        { 4, 4, 1, 4 },
        { 5, 4, 4, 4 },
    };
    for (const NavCase& c : cases) {
        EXPECT_EQ(row.nextValidColumnIndexForIndex(c.column), c.next) << c.column;
        EXPECT_EQ(row.priorValidColumnIndexForIndex(c.column), c.prior) << c.column;
        EXPECT_EQ(row.validColumnIndexForIndex(c.column), c.valid) << c.column;
    }
    PLNetworkViewRow empty(nullptr);
    EXPECT_EQ(empty.firstValidColumnIndex(), 0);
    EXPECT_EQ(empty.lastValidColumnIndex(), -1);
    // Inserting cells moves the boxes right of the index.
    row.insertEmptyColumns(2, 3);
    EXPECT_EQ(a.colIndex(), 1);
    EXPECT_EQ(b.colIndex(), 7);
    EXPECT_EQ(row.boxInColumn(7), &b);
}

TEST(NetworkViewRows, RowsInsertedBelowAreNumberedInOrderAndGrowOnDemand)
{
    PLNetworkViewRows rows;
    PLNetworkViewRow* first = rows.rowAtIndex(0);
    PLNetworkViewRow* third = rows.addRow();
    PLNetworkViewRow* second = rows.insertRowAfter(first);
    EXPECT_EQ(first->rowIndex(), 0);
    EXPECT_EQ(second->rowIndex(), 1);
    EXPECT_EQ(third->rowIndex(), 2);
    EXPECT_EQ(rows.rowAtIndex(4)->rowIndex(), 4);
    EXPECT_EQ(rows.numberOfRows(), 5);
    EXPECT_EQ(rows.rowAt(1), second);
    EXPECT_EQ(rows.rowAt(5), nullptr);
}

TEST_F(NetworkFixture, AWideRowIsNotWidenedFurther)
{
    build({ {}, {} }, {});
    PLNetworkViewRows rows;
    PLNetworkViewRow* row = rows.rowAtIndex(0);
    PLBox* box = rows.addBox(std::make_unique<PLBox>(tasks[0].get()), row, 1000);
    PLNetworkLayout::insertColumnsAtIndex(rows, row, 1, 2);
    EXPECT_EQ(box->colIndex(), 1002);
    // Now the row has 1003 cells: its last index lies beyond 1000.
    PLNetworkLayout::insertColumnsAtIndex(rows, row, 1, 2);
    EXPECT_EQ(box->colIndex(), 1002);
    EXPECT_EQ(row->numberOfColumns(), 1003);
    // An index past the row's end changes nothing.
    PLNetworkViewRow* small = rows.rowAtIndex(1);
    rows.addBox(std::make_unique<PLBox>(tasks[1].get()), small, 2);
    PLNetworkLayout::insertColumnsAtIndex(rows, small, 5, 2);
    EXPECT_EQ(small->numberOfColumns(), 3);
}

TEST_F(NetworkFixture, CyclesEndAndLongChainsDoNotReachTheStack)
{
    // B and C form a cycle, pushed again from E.
    build({ {}, {}, {}, {}, {} }, { { 0, 1 }, { 1, 2 }, { 2, 1 }, { 3, 4 }, { 4, 1 } });
    layout.rebuild(&project, config.get());
    EXPECT_EQ(cell(0), Cell(0, 1));
    for (int i = 1; i < 5; ++i)
        EXPECT_NE(cell(i).first, -1) << i;
    EXPECT_LT(layout.columnCount(), 1010);
}

TEST_F(NetworkFixture, ALongChainStandsInOneRow)
{
    const int count = 20000;
    const std::vector<NetworkTaskSpec> specs(static_cast<size_t>(count), NetworkTaskSpec {});
    std::vector<std::pair<int, int>> links;
    for (int i = 1; i < count; ++i)
        links.emplace_back(i - 1, i);
    build(specs, links);
    // Without styles the boxes have no text; the placement is what counts here.
    layout.rebuild(&project, nullptr);
    EXPECT_EQ(layout.rowCount(), 1);
    EXPECT_EQ(cell(count - 1), Cell(0, count));
    EXPECT_EQ(layout.links().size(), size_t(count - 1));
}

TEST(NetworkLayoutEmpty, WithoutAProjectTheDiagramIsEmpty)
{
    PLNetworkLayout layout;
    layout.rebuild(nullptr, nullptr);
    EXPECT_EQ(layout.rowCount(), 0);
    EXPECT_EQ(layout.startIndex(), 1);
    EXPECT_EQ(layout.boxAtPoint(QPointF(30, 30)), nullptr);
    EXPECT_TRUE(layout.boxesInRect(QRectF(0, 0, 500, 500)).empty());
    EXPECT_TRUE(layout.linksInRect(QRectF(0, 0, 500, 500)).empty());
}

} // namespace

namespace {

TEST_F(NetworkFixture, VisibleTextRangesRunPerRowAndFoundTextLiesInItsBox)
{
    // Row 0: T0, T1; row 1: T2.
    build({ {}, {}, {} }, { { 0, 1 } });
    layout.rebuild(&project, config.get());
    const PLBox* t0 = layout.boxWithTask(tasks[0].get());
    const PLBox* t1 = layout.boxWithTask(tasks[1].get());
    const PLBox* t2 = layout.boxWithTask(tasks[2].get());
    const auto all = layout.visibleTextRanges(QRectF(0, 0, 5000, 5000));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], (PLRange { t0->textRange().location, t0->textRange().length + t1->textRange().length }));
    EXPECT_EQ(all[1], t2->textRange());
    // Only the second box of the first row.
    const auto part = layout.visibleTextRanges(layout.displayRect(t1->frame()));
    ASSERT_EQ(part.size(), 1u);
    EXPECT_EQ(part[0], t1->textRange());

    // The first characters of T1's text lie in T1's box; a range past the end has no rectangles.
    const auto rects = layout.rectsForCharacterRange({ t1->textRange().location, 3 });
    ASSERT_FALSE(rects.empty());
    for (const QRectF& r : rects)
        EXPECT_TRUE(layout.displayRect(t1->frame()).adjusted(-1, -1, 1, 1).contains(r));
    EXPECT_TRUE(layout.rectsForCharacterRange({ layout.textLength(), 2 }).empty());
}

} // namespace
