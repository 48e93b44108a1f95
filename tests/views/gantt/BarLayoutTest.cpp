/*
 * Checks the rectangles, mouse zones, texts, rollups and link frames that the Gantt bar layout
 * works out, without painting anything. The fixture supplies the layout, project, config and a
 * timescale on which the working day from 08:00 to 17:00 fills a column 30 wide, with Monday's
 * starting at x 30. Several tests pass a task, a row rectangle and a style to updateRectsForTask
 * and compare the returned layout with places worked out from those columns. Results stay stored
 * by task until they are invalidated. Scale and config changes have to be made before the layout
 * call that should see them.
 */
#include "GanttTestSupport.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTaskSection.h"

#include <cmath>

namespace {

using BarLayoutTest = GanttFixture;

TEST(BarLayoutRulesTest, BarHeightsAreOdd)
{
    // The fraction is dropped before an even height goes up to the next odd one: 12.6 becomes 12
    // and then 13, while 13.9 stays at 13. A line of height 0 still gives a bar 1 high.
    const std::pair<double, double> cases[] = { { 12, 13 }, { 11, 11 }, { 12.6, 13 }, { 13.9, 13 }, { 0, 1 } };
    for (const auto& [line, height] : cases)
        EXPECT_EQ(oddBarHeight(line), height) << line;
}

TEST_F(BarLayoutTest, BarRectanglesTakeXFromTheTimescaleAndYFromTheRowAndStyle)
{
    const QRectF row(0, 100, 3000, 30);
    // Monday 08:00 to Tuesday 17:00.
    const QRectF plain = layout.barRectForStart(ganttMonday + 480, ganttMonday + 1440 + 1020, row, nullptr);
    // Without a style the bar sits 4 below the top of this 30 high row and is 23 high. Its x is
    // the start of Monday's column, and two columns make it 60 wide.
    EXPECT_EQ(plain, QRectF(30, 104, 60, 23));
    const PLBarStylePtr style = barStyle();
    for (double scale : { 1.0, 2.0 }) {
        layout.setScaleFactor(scale);
        const QRectF styled = layout.barRectForStart(ganttMonday + 480, ganttMonday + 1440 + 1020, row, style.get());
        EXPECT_EQ(styled.x(), 30);
        EXPECT_EQ(styled.width(), 60);
        EXPECT_EQ(styled.y(), 104 + std::floor(style->heightForLine(1, scale))) << scale;
        EXPECT_EQ(styled.height(), oddBarHeight(style->heightForLine(2, scale))) << scale;
        EXPECT_EQ(std::fmod(styled.height(), 2), 1) << scale;
    }
}

TEST_F(BarLayoutTest, DeadlinesAreSquaresAsHighAsTheBar)
{
    const QRectF bar(30, 104, 60, 13);
    EXPECT_TRUE(layout.deadlineRectForDate(PLNoDate, bar).isNull());
    // Wednesday 00:00 lies at 90; the square is centred there (half of 13 rounds to 7) plus 1.5.
    EXPECT_EQ(layout.deadlineRectForDate(ganttMonday + 2 * 1440, bar), QRectF(90 - 7 + 1.5, 104, 13, 13));
}

TEST_F(BarLayoutTest, ATaskGetsItsBarProgressBaselineSectionsAndZones)
{
    const PLBarStylePtr style = barStyle();
    auto t = task(ganttMonday + 480, ganttMonday + 4 * 1440 + 1020);
    const QRectF row(0, 40, 3000, 30);

    // Not begun: the progress bar has the bar's place and no width; no baseline, no deadline.
    const PLBarLayout& fresh = layout.updateRectsForTask(*t, row, style.get());
    EXPECT_EQ(fresh.rowRect, row);
    EXPECT_EQ(fresh.barRect.x(), 30);
    EXPECT_EQ(fresh.barRect.width(), 150);
    EXPECT_EQ(fresh.progressRect.x(), fresh.barRect.x());
    EXPECT_EQ(fresh.progressRect.y(), fresh.barRect.y());
    EXPECT_EQ(fresh.progressRect.height(), fresh.barRect.height());
    EXPECT_EQ(fresh.progressRect.width(), 0);
    EXPECT_TRUE(fresh.baseRect.isNull());
    EXPECT_TRUE(fresh.deadlineRect.isNull());
    EXPECT_EQ(fresh.barStyle, style.get());
    // Mouse zones: progress 3 wide at the start, move from there to 3 before the end, duration around the end.
    EXPECT_EQ(fresh.progressTrackingRect.width(), 3);
    // With the bar from 30 to 180 the zones join without overlapping: progress 30 to 33, move and
    // link 33 to 177, duration 177 to 183. The last one reaches 3 past the bar, so its end can be
    // caught from either side.
    EXPECT_EQ(fresh.moveAndLinkTrackingRect, QRectF(33, fresh.barRect.y(), 144, fresh.barRect.height()));
    EXPECT_EQ(fresh.durationTrackingRect, QRectF(177, fresh.barRect.y(), 6, fresh.barRect.height()));
    EXPECT_TRUE(fresh.displayRect.contains(fresh.barRect));

    // Half done through Wednesday's end, with a deadline and two sections around a split.
    t->setActualDuration(1080);
    // This date sets the end of the progress bar, not the actual duration: Wednesday 17:00 lies at
    // 120, so the width is 120 - 30 = 90. The 1080 minutes are two working days of 540 and would
    // give only 60.
    t->setCompleteThrough(ganttMonday + 2 * 1440 + 1020);
    t->setDeadline(ganttMonday + 5 * 1440);
    auto first = std::make_shared<PLTaskSection>();
    first->setStart(ganttMonday + 480);
    first->setFinish(ganttMonday + 1440 + 1020);
    auto split = std::make_shared<PLTaskSection>();
    split->setIsSplit(true);
    split->setStart(ganttMonday + 1440 + 1020);
    split->setFinish(ganttMonday + 3 * 1440 + 480);
    auto second = std::make_shared<PLTaskSection>();
    second->setStart(ganttMonday + 3 * 1440 + 480);
    second->setFinish(ganttMonday + 4 * 1440 + 1020);
    t->taskSections() = { first, split, second };
    const PLBarLayout& begun = layout.updateRectsForTask(*t, row, style.get());
    EXPECT_EQ(begun.progressRect.width(), 90);
    EXPECT_EQ(begun.deadlineRect.height(), begun.barRect.height());
    // The split counts as a section with its own rectangle, so the second working part is found at
    // index 2, where Thursday's column starts at 120.
    ASSERT_EQ(begun.sectionRects.size(), 3u);
    EXPECT_EQ(begun.sectionRects[0].x(), 30);
    EXPECT_EQ(begun.sectionRects[0].width(), 60);
    EXPECT_EQ(begun.sectionRects[2].x(), 120);

    // Finished: only the progress zone, over the whole bar.
    t->setPercentComplete(100);
    const PLBarLayout& done = layout.updateRectsForTask(*t, row, style.get());
    EXPECT_EQ(done.progressTrackingRect.width(), done.barRect.width());
    EXPECT_TRUE(done.moveAndLinkTrackingRect.isNull());
    EXPECT_TRUE(done.durationTrackingRect.isNull());
}

TEST_F(BarLayoutTest, BarTextsFollowTheFormatsAroundTheBar)
{
    const PLBarStylePtr style = barStyle();
    // Semicolons divide a format into parts: a single % names a column to look up, %% stands for a
    // percent sign, and other words are taken as they are. A space follows each part that yields
    // text, hence the trailing one in the expected strings. An unknown column yields no text and
    // so a null rectangle.
    style->setRightTextFormat(QStringLiteral("%PLTaskNameForDisclosure;days"));
    style->setLeftTextFormat(QStringLiteral("%%;done"));
    style->setTopTextFormat(QStringLiteral("%NoSuchColumn"));
    auto t = task(ganttMonday + 480, ganttMonday + 1440 + 1020);
    t->setName(QStringLiteral("Design"));
    const PLBarLayout& l = layout.updateRectsForTask(*t, QRectF(0, 0, 3000, 40), style.get());
    const auto at = [&l](PLBarTextPosition p) { return l.texts[size_t(p)]; };
    const auto rectAt = [&l](PLBarTextPosition p) { return l.textRects[size_t(p)]; };
    EXPECT_EQ(at(PLBarTextPosition::Right), QStringLiteral("Design days "));
    EXPECT_EQ(at(PLBarTextPosition::Left), QStringLiteral("% done "));
    EXPECT_TRUE(at(PLBarTextPosition::Top).isEmpty());
    EXPECT_TRUE(rectAt(PLBarTextPosition::Top).isNull());
    // The right text starts 8 after the bar, and further out by half the bar height, rounded up,
    // when the line end has an ending shape. For a bar 13 high with such a shape that is 8 + 7 =
    // 15.
    const double half = std::ceil(l.barRect.height() / 2);
    const double endShape = style->endLineEndingShapeStyle() != 0 ? half : 0;
    EXPECT_EQ(rectAt(PLBarTextPosition::Right).x(), l.barRect.right() + 8 + endShape);
    EXPECT_EQ(rectAt(PLBarTextPosition::Right).height(), l.barRect.height());
    EXPECT_LE(rectAt(PLBarTextPosition::Left).right(), l.barRect.x() - 8);
    EXPECT_TRUE(l.displayRect.contains(rectAt(PLBarTextPosition::Right)));
    EXPECT_TRUE(l.displayRect.contains(rectAt(PLBarTextPosition::Left)));
    // A demo task shows the captions of the columns where it has no values.
    PLBarLayout demo;
    demo.barRect = l.barRect;
    PLTextSizeCache sizes;
    auto empty = task(ganttMonday, ganttMonday);
    style->setRightTextFormat(QStringLiteral("%PLTaskResourceNames"));
    layoutBarTexts(demo, *empty, style.get(), 1, true, sizes);
    EXPECT_EQ(demo.texts[size_t(PLBarTextPosition::Right)],
        PLBarStyle::displayValueForFormat(QStringLiteral("%PLTaskResourceNames"), &project));
}

// A deadline marker never covers the text beside the bar: a text it would overlap moves past it; one it misses
// keeps its place.
TEST_F(BarLayoutTest, TheDeadlineMarkerCoversNoTextBesideTheBar)
{
    const PLBarStylePtr style = barStyle();
    style->setRightTextFormat(QStringLiteral("%PLTaskNameForDisclosure"));
    style->setLeftTextFormat(QStringLiteral("%PLTaskNameForDisclosure"));
    auto t = task(ganttMonday + 3 * 1440 + 480, ganttMonday + 4 * 1440 + 1020);
    t->setName(QStringLiteral("Waders Golden"));
    const QRectF row(0, 0, 3000, 40);
    t->setDeadline(PLNoDate);
    // Copied rather than bound by reference, because the loop lays the same task out again and
    // compares every result with this one.
    const PLBarLayout plain = layout.updateRectsForTask(*t, row, style.get());
    const QRectF plainRight = plain.textRects[size_t(PLBarTextPosition::Right)];
    const QRectF plainLeft = plain.textRects[size_t(PLBarTextPosition::Left)];
    ASSERT_FALSE(plainRight.isNull());
    ASSERT_FALSE(plainLeft.isNull());
    struct Case
    {
        const char* name;
        PLDateTime deadline;
        bool movesRight;
        bool movesLeft;
    };
    // Deadlines at places of the plain layout.
    const Case cases[] = {
        { "at the right text's start", layout.dateTimeForPos(plainRight.left() + 2), true, false },
        { "in the right text", layout.dateTimeForPos(plainRight.center().x()), true, false },
        { "far after", layout.dateTimeForPos(plainRight.right() + 200), false, false },
        { "in the left text", layout.dateTimeForPos(plainLeft.center().x()), false, true },
        { "inside the bar", layout.dateTimeForPos(plain.barRect.center().x()), false, false },
    };
    for (const Case& c : cases) {
        layout.invalidateTask(t.get());
        t->setDeadline(c.deadline);
        const PLBarLayout& l = layout.updateRectsForTask(*t, row, style.get());
        const QRectF right = l.textRects[size_t(PLBarTextPosition::Right)];
        const QRectF left = l.textRects[size_t(PLBarTextPosition::Left)];
        ASSERT_FALSE(l.deadlineRect.isNull()) << c.name;
        // A marker wholly inside the bar is exempt, as it cannot hide text beside the bar.
        EXPECT_FALSE(right.intersects(l.deadlineRect) && !l.barRect.contains(l.deadlineRect)) << c.name;
        EXPECT_FALSE(left.intersects(l.deadlineRect) && !l.barRect.contains(l.deadlineRect)) << c.name;
        EXPECT_EQ(right != plainRight, c.movesRight) << c.name;
        EXPECT_EQ(left != plainLeft, c.movesLeft) << c.name;
        // A text may move only away from the bar, the right one to the right and the left one to
        // the left, and displayRect has to go on enclosing it.
        EXPECT_GE(right.left(), plainRight.left()) << c.name;
        EXPECT_LE(left.right(), plainLeft.right()) << c.name;
        EXPECT_TRUE(l.displayRect.contains(right)) << c.name;
        EXPECT_TRUE(l.displayRect.contains(left)) << c.name;
    }
}

TEST_F(BarLayoutTest, RowsAreLaidOutOnDemandAndKeptUntilInvalidated)
{
    const PLBarStylePtr style = barStyle();
    TestGanttRows rows;
    for (int i = 0; i < 1000; ++i)
        rows.append(task(ganttMonday + 480, ganttMonday + 1020).get(), 24, style.get());
    // Row 10 starts at 240 and row 20 at 480. The row that starts at the end of the span counts
    // too, so rows 10 to 20 make 11 layouts out of 1000.
    layout.updateBarRectsForSpan(rows, 240, 480);
    EXPECT_EQ(layout.layoutCount(), 11);
    const PLBarLayout* row10 = layout.layoutForTask(rows.taskAtRow(10));
    ASSERT_TRUE(row10);
    EXPECT_EQ(row10->rowRect, QRectF(0, 240, 3000, 24));
    EXPECT_FALSE(layout.layoutForTask(rows.taskAtRow(30)));
    layout.invalidateTask(rows.taskAtRow(10));
    EXPECT_FALSE(layout.layoutForTask(rows.taskAtRow(10)));
    // This call takes row numbers, not y positions, and an end past the last row is cut. Rows 990
    // to 999 add 10 layouts to the 10 left after the invalidation, which makes 20.
    layout.updateBarRects(rows, 990, 5000);
    EXPECT_EQ(layout.layoutCount(), 20);
    layout.invalidate();
    EXPECT_EQ(layout.layoutCount(), 0);
}

TEST_F(BarLayoutTest, CriticalTasksUseTheAttentionColourOnlyWhenAsked)
{
    const PLBarStylePtr style = barStyle();
    auto t = task(ganttMonday + 480, ganttMonday + 1020);
    t->setCritical(true);
    const QRectF row(0, 0, 3000, 30);
    // Being critical is not enough: the mark stays off until the config asks for it. The next
    // updateRectsForTask call then picks up the changed config without an invalidation.
    EXPECT_FALSE(layout.updateRectsForTask(*t, row, style.get()).attention);
    config->setIndicateCriticalTasks(true);
    config->setAttentionColor(PLColor::colorWithColor(QColor(0, 0, 200)));
    const PLColorPtr before = style->attentionColor();
    const PLBarLayout& marked = layout.updateRectsForTask(*t, row, style.get());
    EXPECT_TRUE(marked.attention);
    // The colour is the drawing's: the layout never touches the shared style.
    EXPECT_FALSE(style->useAttentionColor());
    EXPECT_EQ(style->attentionColor(), before);
}

TEST_F(BarLayoutTest, CollapsedSummariesLayOutAllTheirChildrenOnTheirOwnRow)
{
    const PLBarStylePtr style = barStyle(PLTaskTypeSummary);
    auto summary = task(ganttMonday + 480, ganttMonday + 5 * 1440 + 1020);
    auto nested = task(ganttMonday + 480, ganttMonday + 1440 + 1020);
    auto rolled = task(ganttMonday + 480, ganttMonday + 1020);
    auto quiet = task(ganttMonday + 2 * 1440 + 480, ganttMonday + 2 * 1440 + 1020);
    auto deep = task(ganttMonday + 1440 + 480, ganttMonday + 1440 + 1020);
    rolled->setDrawRollup(true);
    deep->setDrawRollup(true);
    nested->setDrawRollup(true);
    summary->setDrawRollup(true);
    // The tree is summary over rolled, quiet and nested, with deep below nested; quiet alone lacks
    // the rollup flag. A nested summary's children come after it in the list, so deep is the last
    // of the four.
    nested->addChildTask(deep);
    summary->addChildTask(rolled);
    summary->addChildTask(quiet);
    summary->addChildTask(nested);
    summary->setIsExpanded(false);
    nested->setIsExpanded(false);
    ASSERT_TRUE(showsRollupOnRow(*summary));
    const QRectF row(0, 60, 3000, 30);
    const PLBarLayout& l = layout.updateRectsForTask(*summary, row, style.get());
    // Every child, rolled up or not, and the nested collapsed summary passes the same row down.
    ASSERT_EQ(l.rollups.size(), 4u);
    for (const PLRollupLayout& rollup : l.rollups)
        EXPECT_EQ(rollup.layout.rowRect, row);
    EXPECT_EQ(l.rollups.back().task, deep.get());

    // A damaged outline that loops back to the summary still ends.
    deep->addChildTask(summary);
    // With deep collapsed as well, the walk could go on through it to the summary. It has to stop
    // there: the summary is not added as its own rollup, and the count stays at four.
    deep->setIsExpanded(false);
    const PLBarLayout& looped = layout.updateRectsForTask(*summary, row, style.get());
    EXPECT_EQ(looped.rollups.size(), 4u);
    // Open the loop again, so that the tasks holding each other are freed.
    deep->removeChildTask(summary.get());
}

TEST_F(BarLayoutTest, LinksToHiddenTasksAreLeftOut)
{
    TestGanttRows rows;
    auto a = task(ganttMonday + 480, ganttMonday + 1020);
    auto b = task(ganttMonday + 1440 + 480, ganttMonday + 1440 + 1020);
    auto c = task(ganttMonday + 2 * 1440 + 480, ganttMonday + 2 * 1440 + 1020);
    // The row of b lies above that of a, so the link runs upwards and its frame must come out
    // right in that direction too. Hiding c drops the link from b although b itself is shown.
    rows.append(b.get(), 30);
    rows.append(a.get(), 30);
    rows.append(c.get(), 30);
    c->setIsVisible(false);
    auto ab = PLLink::linkWithProject(&project, a.get(), b.get(), PLLinkType::FinishToStart);
    auto bc = PLLink::linkWithProject(&project, b.get(), c.get(), PLLinkType::FinishToStart);
    project.addLink(ab, false, false);
    project.addLink(bc, false, false);
    const std::vector<PLLinkFrame> frames = layout.updateLinkRects(rows);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].link, ab.get());
    const QRectF barA = layout.barRectForStart(a->start(), a->finish(), QRectF(0, 30, 3000, 30), nullptr);
    const QRectF barB = layout.barRectForStart(b->start(), b->finish(), QRectF(0, 0, 3000, 30), nullptr);
    // The bar of a covers x 30 to 60 and y 34 to 57, that of b x 60 to 90 and y 4 to 27. Their
    // union, widened by 20 at both sides, is x 10 to 110 and y 4 to 57.
    EXPECT_EQ(frames[0].frame, barA.united(barB).adjusted(-20, 0, 20, 0));
}

// The column from 30 to 60 holds only 08:00 to 17:00, so x 45 means 12:30 and not noon.
TEST_F(BarLayoutTest, PositionsMapBackToDates)
{
    // Halfway through Monday's column: the working start plus half of the nine working hours.
    EXPECT_EQ(layout.dateTimeForPos(45), ganttMonday + 480 + 270);
}

} // namespace
