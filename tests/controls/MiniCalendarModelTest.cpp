/*
 * Checks the month calendar's model without drawing it: the grid of days, the week numbers, the
 * mapping of points to days and buttons, and the mouse handling. Selecting, paging and pressing
 * work on the same state, the selected day and the shown month, and a recording delegate shows
 * which changes are reported. Points inside the grid are worked out from bodyRect with a pitch of
 * 22 across and 20 down.
 */
#include "controls/PLMiniCalendarModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives the start of the day; adding minutes, as in + 9 * 60 + 45, gives a time on it.
PLDateTime calendarDay(int64_t y, int64_t m, int64_t d)
{
    return dateTimeFromYearMonthDay(y, m, d);
}

// Keeps the reports in order of arrival, one list per kind, so a test can check both what was sent
// and that nothing more was.
struct RecordingCalendarDelegate : PLMiniCalendarDelegate
{
    void miniCaledarDidChangeYear(PLMiniCalendarModel*, int64_t year, int64_t month) override
    {
        months.push_back({ year, month });
    }
    void miniCaledarDidGoToToday(PLMiniCalendarModel*, PLDateTime today) override { todays.push_back(today); }
    void miniCaledarCurDateDidChange(PLMiniCalendarModel*, PLDateTime date) override { picked.push_back(date); }

    std::vector<std::pair<int64_t, int64_t>> months;
    std::vector<PLDateTime> todays;
    std::vector<PLDateTime> picked;
};

// The grid has 6 * 7 = 42 days and starts on the last week start not after the first of the month.
// May 1, 2024 is a Wednesday: with Monday weeks the grid runs from April 29 to 41 days later, June
// 9.
TEST(MiniCalendarModel, SixRowsFromTheWeekStart)
{
    struct Case
    {
        uint32_t weekStart;
        PLDateTime first;
        PLDateTime last;
    };
    const Case cases[] = {
        { 1, calendarDay(2024, 4, 29), calendarDay(2024, 6, 9) }, // Monday
        { 0, calendarDay(2024, 4, 28), calendarDay(2024, 6, 8) }, // Sunday
        { 6, calendarDay(2024, 4, 27), calendarDay(2024, 6, 7) }, // Saturday
    };
    PLMiniCalendarModel model;
    model.setVisibleMonth(calendarDay(2024, 5, 17));
    for (const Case& c : cases) {
        model.setWeekStartDay(c.weekStart);
        EXPECT_EQ(model.firstCellDay(), c.first) << c.weekStart;
        EXPECT_EQ(model.dayOfCell(5, 6), c.last) << c.weekStart;
        EXPECT_EQ(model.weekdayOfColumn(0), int(c.weekStart));
    }
    model.setWeekStartDay(1);
    EXPECT_FALSE(model.isInShownMonth(calendarDay(2024, 4, 30)));
    EXPECT_TRUE(model.isInShownMonth(calendarDay(2024, 5, 31)));
    EXPECT_EQ(model.currentYear(), 2024);
    EXPECT_EQ(model.currentMonth(), 5);
}

// With Monday weeks the first row is December 28 to January 3 and has three days of January. That
// is enough for ContainsJanuaryFirst, which gives 1; under the other two rules the row still
// belongs to 2020, as week 53 or 52.
TEST(MiniCalendarModel, WeekNumbersFollowTheFirstWeekRule)
{
    struct Case
    {
        uint32_t weekStart;
        PLFirstWeekRule rule;
        int64_t firstRow;
    };
    // January 2021 begins on a Friday: the first row's week is 1, 53 or 52 by the rule.
    const Case cases[] = {
        { 1, PLFirstWeekRule::ContainsJanuaryFirst, 1 },
        { 1, PLFirstWeekRule::FourDays, 53 },
        { 1, PLFirstWeekRule::Full, 52 },
        { 0, PLFirstWeekRule::ContainsJanuaryFirst, 1 },
    };
    PLMiniCalendarModel model;
    model.setVisibleMonth(calendarDay(2021, 1, 1));
    for (const Case& c : cases) {
        model.setWeekStartDay(c.weekStart);
        model.setFirstWeekStarts(c.rule);
        EXPECT_EQ(model.weekNumberOfRow(0), c.firstRow) << c.weekStart << " " << int(c.rule);
        // If the first row is already week 1 the second is 2; otherwise numbering begins again
        // with the second.
        EXPECT_EQ(model.weekNumberOfRow(1), c.firstRow == 1 ? 2 : 1) << c.weekStart << " " << int(c.rule);
    }
    // May 2024 with Monday weeks (ISO): 18 to 23.
    model.setVisibleMonth(calendarDay(2024, 5, 1));
    model.setWeekStartDay(1);
    model.setFirstWeekStarts(PLFirstWeekRule::FourDays);
    EXPECT_EQ(model.weekNumberOfRow(0), 18);
    EXPECT_EQ(model.weekNumberOfRow(5), 23);
}

TEST(MiniCalendarModel, LayoutAndHitTesting)
{
    PLMiniCalendarModel model(13.0);
    model.setVisibleMonth(calendarDay(2024, 5, 1));
    model.setWeekStartDay(1);
    EXPECT_EQ(model.monthAndYearRect(), QRectF(5, 5, 128, 21));
    EXPECT_EQ(model.headerRect(), QRectF(28, 26, 153, 18));
    // Seven columns of 22 less one give the width of 153, six rows of 20 the height of 120.
    EXPECT_EQ(model.bodyRect(), QRectF(28, 44, 153, 120));
    EXPECT_EQ(model.dayCellRect(1, 2), QRectF(71, 66, 22, 17));
    const QRectF body = model.bodyRect();
    struct Case
    {
        QPointF point;
        PLDateTime day;
    };
    // The second point is in row 1, column 2, which is 9 days after the first cell: April 29 plus
    // 9 is May 8.
    const Case cases[] = {
        { body.topLeft() + QPointF(5, 5), calendarDay(2024, 4, 29) },
        { body.topLeft() + QPointF(22 * 2 + 5, 20 + 5), calendarDay(2024, 5, 8) },
        { body.topLeft() + QPointF(22 * 6 + 5, 20 * 5 + 5), calendarDay(2024, 6, 9) },
        { body.topLeft() + QPointF(22, 5), PLNoDate }, // a border between columns
        { body.topLeft() + QPointF(5, 20), PLNoDate }, // a border between rows
        { QPointF(10, 10), PLNoDate },
    };
    for (const Case& c : cases)
        EXPECT_EQ(model.dayAtPoint(c.point), c.day) << c.point.x() << "," << c.point.y();
    EXPECT_EQ(model.hitTest({ 140, 10 }), PLMiniCalendarModel::Hit::PreviousMonth);
    EXPECT_EQ(model.hitTest({ 160, 10 }), PLMiniCalendarModel::Hit::Today);
    EXPECT_EQ(model.hitTest({ 175, 10 }), PLMiniCalendarModel::Hit::NextMonth);
    EXPECT_EQ(model.hitTest({ 40, 10 }), PLMiniCalendarModel::Hit::YearMenu);
}

TEST(MiniCalendarModel, NavigationTellsTheDelegate)
{
    PLMiniCalendarModel model;
    RecordingCalendarDelegate delegate;
    model.setDelegate(&delegate);
    model.setToday(calendarDay(2024, 5, 20));
    // Setting the month directly is not reported: the list compared below begins with the step to
    // January 2025.
    model.setVisibleMonth(calendarDay(2024, 12, 3));
    model.nextMonth();
    EXPECT_EQ(model.visibleMonth(), calendarDay(2025, 1, 1));
    model.previousMonth();
    model.previousMonth();
    EXPECT_EQ(model.visibleMonth(), calendarDay(2024, 11, 1));
    model.setYear(2020);
    EXPECT_EQ(model.visibleMonth(), calendarDay(2020, 11, 1));
    const std::vector<std::pair<int64_t, int64_t>> months = { { 2025, 1 }, { 2024, 12 }, { 2024, 11 }, { 2020, 11 } };
    EXPECT_EQ(delegate.months, months);
    // Clearing the selection goes back to the month of today and reports today to the delegate.
    model.setSelectedDay(PLNoDate);
    EXPECT_EQ(model.visibleMonth(), calendarDay(2024, 5, 1));
    EXPECT_EQ(delegate.todays, std::vector<PLDateTime>({ calendarDay(2024, 5, 20) }));
    // The buttons act on release over them.
    model.mousePressed(PLMiniCalendarModel::nextButtonRect().center());
    model.mouseReleased(PLMiniCalendarModel::nextButtonRect().center());
    EXPECT_EQ(model.visibleMonth(), calendarDay(2024, 6, 1));
    model.mousePressed(PLMiniCalendarModel::previousButtonRect().center());
    model.mouseReleased({ 60, 100 });
    EXPECT_EQ(model.visibleMonth(), calendarDay(2024, 6, 1));
}

TEST(MiniCalendarModel, PressAndReleaseSelectDaysKeepingTheTime)
{
    PLMiniCalendarModel model;
    RecordingCalendarDelegate delegate;
    model.setDelegate(&delegate);
    model.setWeekStartDay(1);
    int actions = 0;
    model.setAction([&actions] { ++actions; });
    const PLDateTime selected = calendarDay(2024, 5, 15) + 9 * 60 + 45;
    model.setSelectedDay(selected);
    // This point is May 8 only while weeks start on Monday and May is shown; with Sunday weeks the
    // same cell would be May 7.
    const QPointF may8 = model.bodyRect().topLeft() + QPointF(22 * 2 + 5, 20 + 5);

    // Pressed on a day and released outside the grid: the old selection comes back and nothing is sent.
    model.mousePressed(may8);
    EXPECT_EQ(model.selectedDay(), calendarDay(2024, 5, 8) + 9 * 60 + 45) << "the press previews the day";
    model.mouseMoved({ 100, 10 });
    model.mouseReleased({ 100, 10 });
    EXPECT_EQ(model.selectedDay(), selected);
    EXPECT_TRUE(delegate.picked.empty());
    EXPECT_EQ(actions, 0);

    model.mousePressed(may8);
    model.mouseReleased(may8);
    EXPECT_EQ(model.selectedDay(), calendarDay(2024, 5, 8) + 9 * 60 + 45);
    // One entry, although the day was pressed twice: the abandoned press only previewed it.
    EXPECT_EQ(delegate.picked, std::vector<PLDateTime>({ calendarDay(2024, 5, 8) + 9 * 60 + 45 }));
    EXPECT_EQ(actions, 1);

    // A day of the next month becomes the shown month.
    const QPointF lastCell = model.bodyRect().topLeft() + QPointF(22 * 6 + 5, 20 * 5 + 5);
    model.mousePressed(lastCell);
    model.mouseReleased(lastCell);
    EXPECT_EQ(model.visibleMonth(), calendarDay(2024, 6, 1));

    model.setEnabled(false);
    // A disabled model reports no hit even for a point on a day.
    EXPECT_EQ(model.mousePressed(may8), PLMiniCalendarModel::Hit::None);
}

} // namespace
