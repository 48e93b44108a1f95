#include "calendar_editors/PLWeekdayPatternEditing.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarWeekday.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<PLCalendar> patternsCalendar()
{
    return PLCalendar::createWithProject(nullptr, QStringLiteral("Shop"));
}

// Monday ... Sunday of the calendar.
PLCalendarWeekday& patternOf(const std::shared_ptr<PLCalendar>& calendar, int mondayBased)
{
    return *calendar->weekDays()[mondayBased];
}

} // namespace

TEST(WeekdayRow, TagsFollowTheWeekStart)
{
    EXPECT_EQ(tagForDay(0), 6);
    EXPECT_EQ(tagForDay(1), 0);
    EXPECT_EQ(tagForDay(6), 5);

    struct Case
    {
        int64_t weekStart;
        std::array<int, 7> days;
        std::array<int, 7> tags;
    };
    const Case cases[] = {
        { 1, { 1, 2, 3, 4, 5, 6, 0 }, { 0, 1, 2, 3, 4, 5, 6 } },
        { 0, { 0, 1, 2, 3, 4, 5, 6 }, { 6, 0, 1, 2, 3, 4, 5 } },
        { 6, { 6, 0, 1, 2, 3, 4, 5 }, { 5, 6, 0, 1, 2, 3, 4 } },
    };
    for (const Case& c : cases) {
        const std::array<PLWeekdayRowCell, 7> row = weekdayRow(c.weekStart);
        for (int column = 0; column < 7; ++column) {
            EXPECT_EQ(row[column].plainWeekday, c.days[column]) << c.weekStart << " column " << column;
            EXPECT_EQ(row[column].tag, c.tags[column]) << c.weekStart << " column " << column;
        }
    }
}

TEST(WeekdayRow, MonthStateCoversTheWeeksOfTheMonth)
{
    // June 2026 starts on a Monday and touches five Monday weeks.
    const PLEditorMonthState monday = editorMonthState(dateTimeFromYearMonthDay(2026, 6, 17) + 600, 1);
    EXPECT_EQ(monday.beginOfCurrentMonth, dateTimeFromYearMonthDay(2026, 6, 1));
    EXPECT_EQ(monday.weeksInMonth, 5);
    EXPECT_EQ(monday.firstDay, dateTimeFromYearMonthDay(2026, 6, 1));
    EXPECT_EQ(monday.lastDay, dateTimeFromYearMonthDay(2026, 7, 5));
    const PLEditorMonthState sunday = editorMonthState(dateTimeFromYearMonthDay(2026, 6, 17), 0);
    EXPECT_EQ(sunday.firstDay, dateTimeFromYearMonthDay(2026, 5, 31));
    EXPECT_EQ(sunday.lastDay, dateTimeFromYearMonthDay(2026, 7, 4));
}

TEST(WeekdaySelectionMerge, ShowsCommonValuesAndMarksTheDifferences)
{
    auto calendar = patternsCalendar();
    // Monday and Tuesday alike: the values show, nothing is marked.
    PLWeekdaySelectionDisplay same = mergeWeekdaySelection({ &patternOf(calendar, 0), &patternOf(calendar, 1) });
    EXPECT_EQ(same.workfree, PLWorkfreeState::Working);
    EXPECT_EQ(same.fields.from[0], 480);
    EXPECT_EQ(same.fields.to[1], 1020);
    EXPECT_FALSE(same.fields.from[2]);
    EXPECT_EQ(same.multiple, (std::array<bool, 10> {}));
    EXPECT_FALSE(same.edited);
    EXPECT_TRUE(same.pickersEnabled);

    // Tuesday's second range ends at 18:00: that picker goes empty with its mark, the start stays.
    PLWorkingTimesSlots slots = patternOf(calendar, 1).workingTimes();
    slots[1] = { 780, 1080, 300 };
    patternOf(calendar, 1).setEnteredWorkingTimes(slots);
    patternOf(calendar, 1).setIsEdited(true);
    const PLWeekdaySelectionDisplay differing
        = mergeWeekdaySelection({ &patternOf(calendar, 0), &patternOf(calendar, 1) });
    EXPECT_EQ(differing.fields.from[1], 780);
    EXPECT_FALSE(differing.fields.to[1]);
    EXPECT_TRUE(differing.multiple[3]);
    EXPECT_FALSE(differing.multiple[2]);
    EXPECT_TRUE(differing.edited);

    // Monday working with Saturday work-free: the check box is mixed.
    const PLWeekdaySelectionDisplay mixed = mergeWeekdaySelection({ &patternOf(calendar, 0), &patternOf(calendar, 5) });
    EXPECT_EQ(mixed.workfree, PLWorkfreeState::Mixed);
    EXPECT_TRUE(mixed.allowsMixed);
    EXPECT_TRUE(mixed.pickersEnabled);

    // Only work-free days: the pickers are disabled and empty, without marks.
    const PLWeekdaySelectionDisplay weekend
        = mergeWeekdaySelection({ &patternOf(calendar, 5), &patternOf(calendar, 6) });
    EXPECT_EQ(weekend.workfree, PLWorkfreeState::Workfree);
    EXPECT_FALSE(weekend.pickersEnabled);
    EXPECT_FALSE(weekend.fields.from[0]);
    EXPECT_EQ(weekend.multiple, (std::array<bool, 10> {}));
}

TEST(WeekdayPickerStore, StoresAsTheEditorsDo)
{
    PLWorkingTimesSlots slots {};
    slots[0] = { 480, 720, 240 };

    // An end of 00:00 is the midnight that ends the day.
    EXPECT_TRUE(storeWorkingTimesPickerValue(slots, 0, true, 0));
    EXPECT_EQ(slots[0].to, 1440);
    EXPECT_EQ(slots[0].duration, 960);
    // The same value again changes nothing.
    EXPECT_FALSE(storeWorkingTimesPickerValue(slots, 0, true, 0));

    // Clearing the end of a range with a start makes it end at its start.
    EXPECT_TRUE(storeWorkingTimesPickerValue(slots, 0, true, -1));
    EXPECT_EQ(slots[0].from, 480);
    EXPECT_EQ(slots[0].to, 480);
    EXPECT_EQ(slots[0].duration, 0);

    // An end below the start is raised to the start.
    slots[1] = { 780, 1020, 240 };
    EXPECT_TRUE(storeWorkingTimesPickerValue(slots, 1, true, 700));
    EXPECT_EQ(slots[1].to, 780);

    // Clearing a start stores -1 and holds no time; clearing the end then empties the slot.
    slots[2] = { 1080, 1200, 120 };
    EXPECT_TRUE(storeWorkingTimesPickerValue(slots, 2, false, -1));
    EXPECT_EQ(slots[2].from, -1);
    EXPECT_EQ(slots[2].to, 1200);
    EXPECT_EQ(slots[2].duration, 0);
    EXPECT_TRUE(storeWorkingTimesPickerValue(slots, 2, true, -1));
    EXPECT_EQ(slots[2].to, -1);
    EXPECT_EQ(slots[2].from, -1);

    // A start in an empty slot.
    EXPECT_TRUE(storeWorkingTimesPickerValue(slots, 3, false, 1300));
    EXPECT_EQ(slots[3].from, 1300);
    EXPECT_EQ(slots[3].duration, 0);
    EXPECT_FALSE(storeWorkingTimesPickerValue(slots, 7, false, 10));
}

TEST(WeekdayPickerStore, EditedMarkComparesWithTheStandardPattern)
{
    auto calendar = patternsCalendar();
    PLCalendarWeekday& monday = patternOf(calendar, 0);
    EXPECT_FALSE(patternDiffersFromStandard(monday, *calendar));
    PLWorkingTimesSlots slots = monday.workingTimes();
    ASSERT_TRUE(storeWorkingTimesPickerValue(slots, 1, true, 18 * 60));
    monday.setEnteredWorkingTimes(slots);
    EXPECT_TRUE(patternDiffersFromStandard(monday, *calendar));
    ASSERT_TRUE(storeWorkingTimesPickerValue(slots, 1, true, 17 * 60));
    monday.setEnteredWorkingTimes(slots);
    EXPECT_FALSE(patternDiffersFromStandard(monday, *calendar));

    // A derived calendar compares with its base's pattern.
    auto derived = PLCalendar::createWithBaseCalendar(calendar, QStringLiteral("Anna"));
    PLCalendarWeekday& saturday = *derived->resourceWeekDays()[5];
    saturday.setIsWorkfree(false);
    EXPECT_TRUE(patternDiffersFromStandard(saturday, *derived));
}

TEST(WeekdaySelectionMerge, DifferingDaysAreCheckedOneByOne)
{
    auto calendar = patternsCalendar();
    PLWorkingTimesSlots slots = patternOf(calendar, 1).workingTimes();
    slots[1].to = 1080;
    patternOf(calendar, 1).setEnteredWorkingTimes(slots);
    // The merged pickers show range 2 without its end; each day on its own is sound.
    const PLWeekdaySelectionDisplay display
        = mergeWeekdaySelection({ &patternOf(calendar, 0), &patternOf(calendar, 1) });
    EXPECT_FALSE(checkWorkingTimes(display.fields, display.workfree).valid);
    EXPECT_TRUE(
        checkSelectedPatterns({ &patternOf(calendar, 0), &patternOf(calendar, 1), &patternOf(calendar, 6) }).valid);

    slots[1].from = 700;
    patternOf(calendar, 1).setEnteredWorkingTimes(slots);
    EXPECT_EQ(checkSelectedPatterns({ &patternOf(calendar, 0), &patternOf(calendar, 1) }),
        (PLWorkingTimesVerdict { false, QStringLiteral("PLShiftStartBeforeLastStart"), 1, false }));
    EXPECT_EQ(workingTimesFields(slots).to[1], 1080);
    EXPECT_FALSE(workingTimesFields(slots).from[2]);
}
