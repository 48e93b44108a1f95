/*
 * Each test builds a distribution from a small owner, edits it over whole-day cells and compares
 * the result with hand-computed minutes. The owner supplies start, working minutes, work and the
 * calendar; build() turns these into periods, so progress has to be set on the owner beforehand,
 * while units or task type are changed where a test needs them. Inserts, appends and set calls
 * then act on the periods, and some of them write a new start or finish back to the owner. Most
 * tests end in tpExpectConsistent, which adds up the periods again and so catches totals left
 * stale by an edit.
 */
#include "TimephasedEditChecks.h"
#include "foundation/PLTimescale.h"

#include <gtest/gtest.h>

namespace {

/// The usage cell of one whole calendar day (day 0 = Monday 2025-03-03).
constexpr PLDateTime dayCell(int64_t day)
{
    // Midnight, not 8:00: dayCell(n) to dayCell(n + 1) spans day n entirely, and the edit itself
    // has to narrow that cell to the working hours.
    return tpAt(day, 0);
}

TEST(TimephasedEdit, InsertBeforeTheDataAddsAGapOnlyWhenWorkingTimeLiesBetween)
{
    struct Case
    {
        int64_t day;
        qsizetype periods;
        // Expected working minutes from the new start to the finish, with an empty day included.
        PLDuration duration;
    };
    // Data from Wednesday: Monday needs an empty edited Tuesday between; Tuesday meets Wednesday.
    for (const Case& c : { Case { 0, 3, 2400 }, Case { 1, 2, 1920 } }) {
        // Three working days, Wednesday to Friday, so the finish expected below is tpAt(4, 17) and
        // an insert in front must not move it.
        auto owner = TestTimephasedOwner::make(tpAt(2, 8), 1440, 1440);
        PLTimephasedData& data = owner->build();
        data.insertWork(240, dayCell(c.day), dayCell(c.day + 1), owner->calcCalendar());

        ASSERT_EQ(data.data().size(), c.periods) << c.day;
        EXPECT_EQ(data.start(), tpAt(c.day, 8));
        EXPECT_DOUBLE_EQ(data.data().first().work(), 240);
        EXPECT_TRUE(data.data().first().modified());
        EXPECT_DOUBLE_EQ(data.work(), 1680);
        EXPECT_DOUBLE_EQ(data.actualWork(), 0);
        // The sum holds whether the empty Tuesday counts as duration or as split: 480 + 480 + 1440
        // = 2400 for Monday, 480 + 1440 = 1920 for Tuesday.
        EXPECT_EQ(data.duration() + data.splitDuration(), c.duration);
        EXPECT_EQ(data.finish(), tpAt(4, 17));
        tpExpectConsistent(data);
    }
}

TEST(TimephasedEdit, InsertedWorkCountsAsDoneOnDataWithProgress)
{
    auto owner = TestTimephasedOwner::make(tpAt(1, 8), 960, 960);
    // Set before build() so that the periods start out with 240 minutes done. This progress is
    // what turns the inserted work into done work: 240 + 300 = 540.
    owner->m_actualWork = 240;
    PLTimephasedData& data = owner->build();
    data.insertWork(300, dayCell(0), dayCell(1), owner->calcCalendar());
    EXPECT_DOUBLE_EQ(data.work(), 1260);
    EXPECT_DOUBLE_EQ(data.actualWork(), 540);
    tpExpectConsistent(data);

    auto other = TestTimephasedOwner::make(tpAt(1, 8), 960, 960);
    PLTimephasedData& overtime = other->build();
    // Overtime is part of the work, so one insert of 60 raises four totals: overtime, actual
    // overtime, actual work, and work from 960 to 1020. This data had no progress before.
    overtime.insertActualOvertimeWork(60, dayCell(0), dayCell(1), other->calcCalendar());
    EXPECT_DOUBLE_EQ(overtime.overtimeWork(), 60);
    EXPECT_DOUBLE_EQ(overtime.actualOvertimeWork(), 60);
    EXPECT_DOUBLE_EQ(overtime.actualWork(), 60);
    EXPECT_DOUBLE_EQ(overtime.work(), 1020);
}

TEST(TimephasedEdit, AppendAfterTheDataMovesTheFinish)
{
    struct Case
    {
        int64_t day;
        // Also selects the call: zero appends planned work, anything above zero appends actual
        // work. The appended amount is fixed at 300, so a nonzero value here has to be 300.
        double actual;
    };
    // Data Monday and Tuesday; Wednesday follows directly, Thursday after an empty Wednesday.
    for (const Case& c : { Case { 2, 0 }, Case { 3, 0 }, Case { 3, 300 } }) {
        auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
        PLTimephasedData& data = owner->build();
        if (c.actual > 0)
            data.appendActualWork(300, dayCell(c.day), dayCell(c.day + 1), owner->calcCalendar());
        else
            data.appendWork(300, dayCell(c.day), dayCell(c.day + 1), owner->calcCalendar());

        EXPECT_EQ(data.finish(), tpAt(c.day, 17)) << c.day;
        EXPECT_DOUBLE_EQ(data.work(), 1260);
        EXPECT_DOUBLE_EQ(data.actualWork(), c.actual);
        // Monday and Tuesday are a single period, so a directly following Wednesday makes two;
        // Thursday needs the empty Wednesday as a third.
        EXPECT_EQ(data.data().size(), c.day == 2 ? 2 : 3);
        // Counted from Monday through the appended day, the gap included: day 3 gives 4 * 480 =
        // 1920.
        EXPECT_EQ(data.duration() + data.splitDuration(), (c.day + 1) * 480);
        tpExpectConsistent(data);
    }
}

TEST(TimephasedEdit, SetWorkInTheMiddleReplacesTheDay)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    PLTimephasedData& data = owner->build();
    data.setWork(120, dayCell(2), dayCell(3), PLTimelineUnitType::Day, owner->calcCalendar());

    // The one period of five days is cut into Monday to Tuesday, the edited Wednesday, and
    // Thursday to Friday.
    ASSERT_EQ(data.data().size(), 3);
    EXPECT_DOUBLE_EQ(data.data()[1].work(), 120);
    EXPECT_EQ(data.data()[1].start(), tpAt(2, 8));
    // The edited day keeps its full 480 working minutes and gets a lower rate, 120 / 480 = 0.25,
    // instead of a shorter span. That is why Thursday and the finish stay in place.
    EXPECT_EQ(data.data()[1].finish(), tpAt(2, 17));
    EXPECT_DOUBLE_EQ(data.work(), 2400 - 480 + 120);
    EXPECT_EQ(data.finish(), tpAt(4, 17));
    EXPECT_EQ(data.workContour(), PLWorkContour::Custom);
    tpExpectConsistent(data);
}

TEST(TimephasedEdit, SetWorkZeroAtEitherEndCutsTheDataAndTellsTheOwner)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    PLTimephasedData& data = owner->build();
    data.setWork(0, dayCell(0), dayCell(1), PLTimelineUnitType::Day, owner->calcCalendar());
    EXPECT_EQ(data.start(), tpAt(1, 8));
    // The cut has to reach the owner as well as the data; otherwise the two would disagree on
    // where the work begins.
    EXPECT_EQ(owner->m_start, tpAt(1, 8));
    EXPECT_DOUBLE_EQ(data.work(), 1920);
    tpExpectConsistent(data);

    auto second = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    PLTimephasedData& end = second->build();
    end.setWork(0, dayCell(4), dayCell(5), PLTimelineUnitType::Day, second->calcCalendar());
    EXPECT_EQ(end.finish(), tpAt(3, 17));
    EXPECT_EQ(second->m_finish, tpAt(3, 17));
    EXPECT_DOUBLE_EQ(end.work(), 1920);
    tpExpectConsistent(end);
}

TEST(TimephasedEdit, SetWorkZeroOverTheWholeDataLeavesOneSplit)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    PLTimephasedData& data = owner->build();
    // Unlike a zero at one end, nothing would be left to cut back to, so the span survives as a
    // split of 960 minutes without work.
    data.setWork(0, dayCell(0), dayCell(2), PLTimelineUnitType::Week, owner->calcCalendar());
    ASSERT_EQ(data.data().size(), 1);
    EXPECT_TRUE(data.data().first().isSplit());
    EXPECT_DOUBLE_EQ(data.work(), 0);
    EXPECT_EQ(data.splitDuration(), 960);
    EXPECT_EQ(data.workContour(), PLWorkContour::Custom);
}

TEST(TimephasedEdit, SetRegularWorkZero)
{
    // Over the whole data: every period goes and the owner's default period comes back.
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    PLTimephasedData& data = owner->build();
    data.setRegularWork(0, dayCell(0), dayCell(2), PLTimelineUnitType::Day, owner->calcCalendar());
    ASSERT_EQ(data.data().size(), 1);
    // The 960 minutes come from the owner, whose work was not changed by the edit.
    EXPECT_DOUBLE_EQ(data.work(), 960);

    // At the end: only the cut date is reported; the periods stay.
    auto second = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    PLTimephasedData& end = second->build();
    end.setRegularWork(0, dayCell(1), dayCell(2), PLTimelineUnitType::Day, second->calcCalendar());
    EXPECT_EQ(second->m_finish, tpAt(0, 17));
    EXPECT_DOUBLE_EQ(end.work(), 960);
    EXPECT_EQ(end.finish(), tpAt(1, 17));
}

TEST(TimephasedEdit, EverySetOperationLeavesACustomContour)
{
    using Setter = bool (PLTimephasedData::*)(double, PLDateTime, PLDateTime, PLTimelineUnitType, PLCalendar*);
    // The four setters share one signature, so a member pointer can run them through the same
    // check. Owner and data are made anew in each round, so a custom contour cannot be left over
    // from the setter before.
    for (Setter setter : { &PLTimephasedData::setWork, &PLTimephasedData::setRegularWork,
             &PLTimephasedData::setActualWork, &PLTimephasedData::setActualOvertimeWork }) {
        auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
        PLTimephasedData& data = owner->build();
        EXPECT_TRUE((data.*setter)(240, dayCell(0), dayCell(1), PLTimelineUnitType::Day, owner->calcCalendar()));
        EXPECT_EQ(data.workContour(), PLWorkContour::Custom);
        tpExpectConsistent(data);
    }
}

TEST(TimephasedEdit, ActualWorkLaterThanTheStartMovesTheWork)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    PLTimephasedData& data = owner->build();
    data.setActualWork(480, dayCell(2), dayCell(3), PLTimelineUnitType::Day, owner->calcCalendar());

    // Nothing was done yet, so the first actual work on Wednesday pulls the start from Monday to
    // that day.
    EXPECT_EQ(data.start(), tpAt(2, 8));
    EXPECT_DOUBLE_EQ(data.actualWork(), 480);
    EXPECT_DOUBLE_EQ(data.work(), 2400);
    EXPECT_EQ(data.completeThrough(), tpAt(2, 17));
    // The 2400 minutes are kept and still need five working days: Wednesday to Friday, then, past
    // the weekend, days 7 and 8.
    EXPECT_EQ(data.finish(), tpAt(8, 17));
    tpExpectConsistent(data);
}

TEST(TimephasedEdit, ActualWorkDoesNotMoveAStartThatBeginsWithAnEditedGap)
{
    auto owner = TestTimephasedOwner::make(tpAt(2, 8), 960, 960);
    PLTimephasedData& data = owner->build();
    PLCalendar* calendar = owner->calcCalendar();
    // An insert of zero work still creates an edited period, which moves the start from Wednesday
    // back to Monday 8:00. The assertion below makes sure of this before the actual work is set.
    data.insertWork(0, dayCell(0), dayCell(1), calendar);
    const PLDateTime start = data.start();
    ASSERT_EQ(start, tpAt(0, 8));
    data.setActualWork(240, dayCell(2), dayCell(3), PLTimelineUnitType::Day, calendar);
    EXPECT_EQ(data.start(), start);
    EXPECT_DOUBLE_EQ(data.actualWork(), 240);
    tpExpectConsistent(data);
}

TEST(TimephasedEdit, LowerActualWorkIsTakenFromTheActualOvertimeFirst)
{
    // Ten hours done on Monday, two of them overtime.
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 480, 480);
    PLTimephasedData& data = owner->build();
    // Replaces the built period, since the owner knows of 480 minutes and no overtime. Actual work
    // includes its overtime: 480 + 120 = 600.
    tpSetPeriods(
        data, { tpDay(0, { .regularWork = 480, .overtimeWork = 120, .actualWork = 600, .actualOvertimeWork = 120 }) });
    // Sixty minutes less than the 600 done; overtime gives them up first, falling from 120 to 60,
    // and the 480 regular minutes stay done.
    data.setActualWork(540, dayCell(0), dayCell(1), PLTimelineUnitType::Day, owner->calcCalendar());

    EXPECT_DOUBLE_EQ(data.data().first().overtimeWork(), 60);
    EXPECT_DOUBLE_EQ(data.data().first().actualWork(), 540);
    EXPECT_DOUBLE_EQ(data.actualWork(), 540);
    EXPECT_DOUBLE_EQ(data.actualOvertimeWork(), 60);
    // The work stays: the overtime no longer done is planned as regular work after the edited day.
    EXPECT_DOUBLE_EQ(data.work(), 600);
    tpExpectConsistent(data);
}

TEST(TimephasedEdit, ActualWorkWithoutUnitsStaysFinite)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    PLTimephasedData& data = owner->build();
    // Cleared after build(), so the periods themselves are ordinary and just the edit meets zero
    // units, where dividing work by units would give infinity.
    owner->m_units = 0;
    data.setActualWork(240, dayCell(0), dayCell(1), PLTimelineUnitType::Day, owner->calcCalendar());
    EXPECT_TRUE(tpAllFinite(data));
    EXPECT_DOUBLE_EQ(data.actualWork(), 240);
    EXPECT_EQ(data.data().first().duration(), 480);
    tpExpectConsistent(data);
}

TEST(TimephasedEdit, RaisedActualOvertimeOfADay)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    owner->m_taskType = PLTaskType::FixedDuration; // the later periods stay where they are
    PLTimephasedData& data = owner->build();
    data.setActualOvertimeWork(60, dayCell(0), dayCell(1), PLTimelineUnitType::Day, owner->calcCalendar());
    EXPECT_DOUBLE_EQ(data.actualOvertimeWork(), 60);
    // Actual overtime cannot exceed the planned overtime, so the day's overtime rises from 0 to 60
    // along with it.
    EXPECT_DOUBLE_EQ(data.data().first().overtimeWork(), 60);
    EXPECT_EQ(data.finish(), tpAt(1, 17));
    tpExpectConsistent(data);
}

} // namespace
