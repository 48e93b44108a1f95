/*
 * Checks how a resource responds once its fields have been edited, and what it derives from its
 * assignments and baselines. In the reaction tests a setter stores the value and a separate
 * DidChange call works out the consequences, so the order is set first, react second. The flag
 * passed to several of these calls decides whether the assignments are recalculated too, which
 * some tests pin by calling with false and then with true. The remaining tests cover gathered
 * totals, undo of a calendar restore, state indicators and earned value. Times come from at(day,
 * hour), where day 0 is a Monday, and work is counted in minutes.
 */
#include "ResourceTestSupport.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLCalendarWorkWeek.h"
#include "foundation/PLWorkingTimes.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLEntryStateInfoData.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProjectStateEntry.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

namespace {

/// Makes the weekday (0 Monday ... 6 Sunday) of the calendar's own week a standard working day or a day off.
void setWorkingDay(PLCalendar& calendar, int weekday, bool working)
{
    // The day is edited inside the week, and the whole week is handed back through
    // setResourceWorkWeek at the end. The weekday indexes weekDays() directly with no check here,
    // so callers must stay within 0 to 6.
    auto week = calendar.resourceWorkWeek();
    PLCalendarWeekday& day = *week->weekDays()[weekday];
    PLWorkingTimesSlots times {};
    if (working)
        setStandardWorkingTimes(times);
    else
        clearWorkingTimes(times);
    day.setIsWorkingDay(working);
    day.setWorkingTimes(times);
    day.setIsEdited(true);
    calendar.setResourceWorkWeek(*week);
}

// Saturday is a day off in the project calendar, so a working Saturday marks a calendar that has
// its own week. The tests use isWorkday(at(5, 0)) to tell such a calendar from one that merely
// follows its base.
void makeSaturdayWorking(PLCalendar& calendar)
{
    setWorkingDay(calendar, 5, true);
}

} // namespace

TEST_F(ResourceInProject, TypeChangeBringsTheTypeDependentFieldsInLine)
{
    project.setStandardRateFormat(3);
    project.setOvertimeRateFormat(4);
    struct Case
    {
        PLResourceType type;
        bool keepsLabel;
        bool keepsMail;
        double maxUnits;
        PLRateFormat format;
        bool resetsCalendar;
    };
    // The order matters: a new resource is of type Work, so going to Material, then Cost, then
    // back to Work makes each pass a real change of type.
    for (const Case& c : { Case { PLResourceType::Material, true, false, 1.0, PLRateFormat::WithoutTimeUnit, true },
             Case { PLResourceType::Cost, false, false, 1.0, PLRateFormat::PerDay, true },
             Case { PLResourceType::Work, false, true, 2.0, PLRateFormat::PerDay, false } }) {
        SCOPED_TRACE(storedValue(c.type));
        // The fields are filled again in each pass because the previous reaction emptied or reset
        // some of them. Without this, a later case would find a label or address already empty and
        // prove nothing. The 2.0 units differ from the 1.0 that a reset gives.
        resource->setMaterialLabel(QStringLiteral("t"));
        resource->setEmailAddress(QStringLiteral("anna@example.org"));
        resource->setMaxUnits(2.0);
        resource->setStandardRate(0.5);
        resource->setOvertimeRate(0.75);
        // Carries the 0.5 into table A before the type changes, so the last check of the pass can
        // tell an untouched table from one zeroed along with the resource's own rates.
        resource->updateCostRateTable();
        makeSaturdayWorking(*resource->calendar());
        // Guards the calendar check below: if Saturday were not working here, a reset could not be
        // seen.
        ASSERT_TRUE(resource->calendar()->isWorkday(at(5, 0)));

        resource->setType(c.type);
        resource->typeDidChange(true);
        EXPECT_EQ(resource->materialLabel().isEmpty(), !c.keepsLabel);
        EXPECT_EQ(resource->emailAddress().isEmpty(), !c.keepsMail);
        EXPECT_EQ(resource->maxUnits(), c.maxUnits);
        EXPECT_EQ(resource->standardRate(), 0);
        EXPECT_EQ(resource->overtimeRate(), 0);
        EXPECT_EQ(resource->standardRateFormat(), c.format);
        // Both rates take the project's standard format, whatever the overtime default says.
        EXPECT_EQ(resource->overtimeRateFormat(), c.format);
        // Material and Cost drop the calendar's own week, so Saturday falls back to the base
        // calendar's day off. Work keeps it.
        EXPECT_EQ(resource->calendar()->isWorkday(at(5, 0)), !c.resetsCalendar);
        // Table A is left for the next rate edit.
        EXPECT_EQ(resource->costRateTableA().front()->standardRate(), 0.5);
    }
}

TEST_F(ResourceInProject, ReactionsRecostEveryAssignmentAndTellTheirTasks)
{
    // One-day tasks; each assignment placed in its task as the assign operation does.
    const auto first = appendTask(project, QStringLiteral("First"));
    const auto second = appendTask(project, QStringLiteral("Second"));
    // Units scale the work: 1.0 on a one-day task gives 480 minutes and 1.5 gives 720.
    auto add = [this](PLTask& task, double units) {
        auto assignment = PLAssignment::assignmentWithProject(&project, &task, resource.get(), units);
        project.addAssignment(assignment);
        return assignment;
    };
    // Table A (index 0) is reduced to a single open-ended row at rate 1, so that each cost below
    // equals the quantity and can be checked by hand.
    resource->costRateTableA().clear();
    resource->addCostRateItems({ rateRow(PLDistantFutureDateTime, 1) }, 0);
    const auto a = add(*first, 1.0);
    const auto b = add(*first, 1.5);
    const auto c = add(*second, 1.0);
    // Overtime does not count against the maximum units.
    c->saveValues();
    // Of the 480 minutes of c, 240 become overtime and 240 stay regular. Its total does not move,
    // so the sum is still 480 + 720 + 480 = 1680.
    c->setOvertimeWork(240);
    c->overtimeWorkDidChange(false);
    ASSERT_EQ(first->workAssignmentsCount(), 2);
    ASSERT_DOUBLE_EQ(a->work() + b->work() + c->work(), 1680);
    ASSERT_DOUBLE_EQ(c->regularWork(), 240);

    // Maximum units: an assignment is over-allocated when its regular work does not fit its duration.
    resource->setMaxUnits(1.0);
    // With false the assignments are not looked at again: b already exceeds the new maximum but
    // stays unflagged until the call with true.
    resource->maxUnitsDidChange(false);
    EXPECT_FALSE(b->overAllocated());
    resource->maxUnitsDidChange(true);
    EXPECT_FALSE(a->overAllocated());
    // At a maximum of 1.0 a 480-minute day holds 480 minutes, so the 720 of b do not fit while a
    // fits exactly. One flagged assignment is enough to flag the resource. At 1.5 the day holds
    // 720, and an exact fit is not over-allocation.
    EXPECT_TRUE(b->overAllocated());
    EXPECT_FALSE(c->overAllocated());
    EXPECT_TRUE(resource->overAllocated());
    EXPECT_EQ(first->workAssignmentsCount(), 2);
    resource->setMaxUnits(1.5);
    resource->maxUnitsDidChange(true);
    EXPECT_FALSE(b->overAllocated());
    EXPECT_FALSE(resource->overAllocated());

    // A type change alone leaves assignments, tasks and totals as they were.
    const double workResourceCost = resource->cost();
    resource->setType(PLResourceType::Material);
    // The true given here does not recalculate the assignments, unlike the true given to
    // calendarDidChange below. The tasks therefore still count two work assignments although the
    // resource is now a material.
    resource->typeDidChange(true);
    EXPECT_EQ(first->workAssignmentsCount(), 2);
    resource->calendarDidChange(false);
    EXPECT_EQ(first->workAssignmentsCount(), 2);
    EXPECT_DOUBLE_EQ(resource->cost(), workResourceCost);

    // With the switch every assignment is costed again, every task hears of its assignments and the totals
    // follow: the quantities 8, 12 and 8 at 1 each.
    resource->calendarDidChange(true);
    EXPECT_EQ(first->workAssignmentsCount(), 0);
    EXPECT_EQ(second->workAssignmentsCount(), 0);
    // Work stays in minutes for a material: 1680 / 60 = 28 units, which at rate 1 cost 28.
    EXPECT_EQ(resource->work(), 1680);
    EXPECT_DOUBLE_EQ(resource->cost(), 28);

    // A new rate reaches every assignment's cost.
    resource->costRateTableA().clear();
    resource->addCostRateItems({ rateRow(PLDistantFutureDateTime, 2) }, 0);
    resource->costRateTableDidChange(true);
    // Assignment a has 480 / 60 = 8 units, now at 2 each, so 16. The resource's total follows with
    // 28 * 2 = 56.
    EXPECT_DOUBLE_EQ(a->cost(), 16);
    EXPECT_DOUBLE_EQ(resource->cost(), 56);
}

TEST_F(ResourceInProject, CalendarChangeMovesTheAssignmentsIntoTheNewWorkingTime)
{
    const auto task = appendTask(project, QStringLiteral("Task"));
    task->setTaskMode(PLTaskMode::Automatic);
    auto assignment = PLAssignment::assignmentWithProject(&project, task.get(), resource.get(), 1.0);
    project.addAssignment(assignment);
    // Fixes the starting point on Monday at 8, so the later move is known to come from the
    // calendar change.
    ASSERT_EQ(assignment->start(), at(0, 8));

    // Monday off: the work moves to Tuesday.
    setWorkingDay(*resource->calendar(), 0, false);
    resource->calendarDidChange(true);
    EXPECT_EQ(assignment->start(), at(1, 8));
    // The work is moved, not cut: 8 to 17 spans 540 minutes on the clock, of which 480 are working
    // time, the same amount as before.
    EXPECT_EQ(assignment->finish(), at(1, 17));
    EXPECT_DOUBLE_EQ(assignment->work(), 480);
    EXPECT_EQ(assignment->duration(), 480);
}

TEST_F(ResourceInProject, TotalsAreGatheredFromTheAssignments)
{
    const auto task = appendTask(project, QStringLiteral("T"));
    // Without assignments the dates are PLNoDate, not zero or a stale value, and the percentage is
    // 0 although the work it would be divided by is 0.
    resource->calculateCostsAndWorkValues();
    EXPECT_EQ(resource->start(), PLNoDate);
    EXPECT_EQ(resource->finish(), PLNoDate);
    EXPECT_EQ(resource->work(), 0);
    EXPECT_EQ(resource->percentWorkComplete(), 0);

    // The last three numbers are actual work, overtime work and cost. Assignment b starts before a
    // and finishes after it, so the resource's span must come from the earliest start and the
    // latest finish. The finish of the assignment that starts last would wrongly give Tuesday.
    const auto a = assign(*task, *resource, { at(1, 8), at(1, 17), 480, 480, 480, 0, 100 });
    const auto b = assign(*task, *resource, { at(0, 8), at(2, 17), 960, 960, 1200, 60, 200 });
    a->setActualCost(100);
    b->setOvertimeCost(15);
    b->setActualOvertimeWork(90);
    b->setOverAllocated(true);
    resource->calculateCostsAndWorkValues();
    EXPECT_EQ(resource->start(), at(0, 8));
    EXPECT_EQ(resource->finish(), at(2, 17));
    EXPECT_EQ(resource->work(), 1440);
    // Actual work is limited to the work, actual overtime to the overtime.
    EXPECT_EQ(resource->actualWork(), 1440);
    EXPECT_EQ(resource->actualOvertimeWork(), 60);
    EXPECT_EQ(resource->percentWorkComplete(), 100);
    EXPECT_EQ(resource->cost(), 300);
    EXPECT_EQ(resource->actualCost(), 100);
    EXPECT_EQ(resource->overtimeCost(), 15);
    EXPECT_TRUE(resource->overAllocated());

    // Percent work complete rounds halves up.
    for (const auto& [work, actual, percent] :
        { std::tuple { 3.0, 1.0, 33 }, std::tuple { 200.0, 1.0, 1 }, std::tuple { 200.0, 0.0, 0 } }) {
        a->setWork(work);
        a->setActualWork(actual);
        // Emptying b leaves a as the sole source of the totals, so the percentage depends on the
        // pair under test alone.
        b->setWork(0);
        b->setActualWork(0);
        resource->calculateCostsAndWorkValues();
        EXPECT_EQ(resource->percentWorkComplete(), percent) << work << " " << actual;
    }
}

TEST_F(ResourceInProject, RestoringTheCalendarIsUndoable)
{
    auto other = PLCalendar::createWithBaseCalendar(project.projectCalendar(), QStringLiteral("Other"));
    makeSaturdayWorking(*other);
    // Empties the undo stack after the preparation, so the action name and the undo step below can
    // only belong to restoreCalendar.
    document.undoManager()->removeAllActions();
    NotificationRecorder recorder(CalendarsDidChange, &document);
    PLCalendar* calendar = resource->calendar();

    resource->restoreCalendar(other);
    // The restored values go into the existing calendar object. Its address and its link to the
    // resource must survive, because others may hold the pointer, as this test does.
    EXPECT_EQ(resource->calendar(), calendar);
    EXPECT_TRUE(calendar->isWorkday(at(5, 0)));
    EXPECT_EQ(calendar->resource(), resource.get());
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_EQ(document.undoManager()->undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionResourceCalendar")));

    document.undoManager()->undo();
    EXPECT_FALSE(calendar->isWorkday(at(5, 0)));
    // Undo announces the change as well, so the count goes from 1 to 2 and listeners can refresh.
    EXPECT_EQ(recorder.count(), 2);
    document.undoManager()->redo();
    EXPECT_TRUE(calendar->isWorkday(at(5, 0)));
}

TEST_F(ResourceInProject, StateIndicatorsAndWarnings)
{
    EXPECT_TRUE(resource->entryStateInfos().isEmpty());
    resource->updateProjectState();
    EXPECT_TRUE(project.warnings().isEmpty());

    resource->setOverAllocated(true);
    resource->setNotes(QStringLiteral("Ask first"));
    resource->setCustomStyleName(QStringLiteral("Mine"), project.currentViewName(), false, false);
    const auto infos = resource->entryStateInfos();
    // The order is part of the check: the over-allocation warning first, then the notes, then the
    // custom style.
    ASSERT_EQ(infos.size(), 3);
    EXPECT_EQ(infos[0]->type(), PLEntryStateInfoData::Warning);
    EXPECT_EQ(infos[0]->infoString(),
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLResourceOverAllocatedMessage")));
    EXPECT_EQ(infos[1]->type(), PLEntryStateInfoData::Notes);
    EXPECT_EQ(infos[2]->type(), PLEntryStateInfoData::CustomStyle);
    EXPECT_TRUE(resource->useAttentionColor());

    resource->updateProjectState();
    // Three indicators lead to just one project warning; notes and a custom style are not
    // warnings.
    ASSERT_EQ(project.warnings().size(), 1);
    EXPECT_EQ(project.warnings()[0]->entry(), resource);
}

TEST_F(ResourceInProject, EarnedValueAndBudgets)
{
    EXPECT_EQ(resource->bcws(), 0);
    resource->setStart(at(0, 8));
    resource->setFinish(at(2, 17));
    resource->setCost(300);
    resource->saveBaseline(0);
    const auto baseline = resource->baselineAtIndex(0);
    // The calculation lays the baseline's days over its dates before the assignments add theirs.
    baseline->timephasedData()->setStart(baseline->start());
    baseline->timephasedData()->setFinish(baseline->finish());
    baseline->initUsageDetailValues();
    // Three days of 100 each add up to the 300 saved as the baseline's cost.
    for (int64_t day = 0; day < 3; ++day) {
        PLUsageDetailValue value;
        value.duration = 480;
        value.work = 480;
        value.cost = 100;
        resource->addBaselineUsageDetailValue(value, at(day, 0), PLResourceType::Work, 0);
    }

    project.setStatusDate(at(1, 12));
    // The status date is Tuesday noon, yet Tuesday counts in full: 100 + 100 = 200. Nothing has
    // been earned, so the schedule variance is 0 - 200 and the cost variance below is 0 - 50.
    EXPECT_EQ(resource->bcws(), 200);
    EXPECT_EQ(resource->sv(), -200);
    resource->setAcwp(50);
    EXPECT_EQ(resource->cv(), -50);
    resource->setCost(320);
    // Variance at completion is baseline cost minus current cost: 300 - 320 = -20.
    EXPECT_EQ(resource->vac(), -20);
    project.setStatusDate(at(0, 6));
    // Monday at 6 lies before the baseline's start at 8, so nothing is scheduled yet although it
    // is the same day.
    EXPECT_EQ(resource->bcws(), 0);

    // Budgets come from the first assignment of a budget resource.
    resource->setBudget(true);
    // The resource has no assignments here, so there is no budget to read and both values are 0.
    EXPECT_EQ(resource->workBudget(), 0);
    EXPECT_EQ(resource->costBudget(), 0);
}
