/*
 * Checks how work spread over periods becomes one record per calendar day, and how those days add
 * up in a task, summary or resource. A typical test makes an owner, builds its periods, calls
 * buildDays and reads the array; a test that lays out its own periods does so between the two
 * builds. A collector starts with empty days and is filled by the owners that name it as their
 * target. The target is set before the days are built, because building them also hands them on.
 * Later tests cover refused spans, an exception in mid-build, and fixed cost.
 */
#include "TimephasedTestSupport.h"
#include "foundation/PLException.h"
#include "model/timephased/PLBaseUsageDetailValue.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The calendar the owner calculates with, so that the days are measured in the same working time
// as the periods.
PLCalendar* calendarOf(TestTimephasedOwner& owner)
{
    return owner.calcCalendar();
}

// Rebuilds the per-day array over the data's own span, from its current start to its current
// finish. owner.data is dereferenced without a check, so it must exist by then. If the owner has a
// target, this call also delivers the days to it.
void buildDays(TestTimephasedOwner& owner)
{
    owner.data->updateUsageDetailValuesWithStart(owner.data->start(), owner.data->finish(), calendarOf(owner));
}

} // namespace

// 1920 working minutes are four days of 480, but the array counts calendar days, so the weekend
// gets two records of its own and the total is six.
TEST(TimephasedUsage, FlatAssignmentGetsOneRecordPerCalendarDay)
{
    // Thursday to Tuesday: two working days, a weekend, two working days.
    auto owner = TestTimephasedOwner::make(tpAt(3, 8), 1920, 1920);
    owner->build();
    buildDays(*owner);
    const auto& days = owner->data->usageDetailValues();
    ASSERT_EQ(days.size(), 6u);
    const PLDuration durations[] = { 480, 480, 0, 0, 480, 480 };
    // The weekend repeats Friday's 960: a day without work carries the running total on and does
    // not fall back to zero.
    const double cumulative[] = { 480, 960, 960, 960, 1440, 1920 };
    for (size_t i = 0; i < days.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(days[i].duration, durations[i]);
        // Work equals duration here because 1920 minutes of work over 1920 working minutes is a
        // rate of one.
        EXPECT_DOUBLE_EQ(days[i].work, double(durations[i]));
        EXPECT_DOUBLE_EQ(days[i].availableMinutes, double(durations[i]));
        EXPECT_DOUBLE_EQ(days[i].cumulativeWork, cumulative[i]);
    }
}

TEST(TimephasedUsage, DaysMatchTheRangeRecordOfEveryDay)
{
    // A contoured assignment with done work and a split: the one-walk build must give, day by day, what
    // the range calculation gives for that day alone.
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
        PLTimephasedData& data = owner->build();
        if (variant == 0) {
            // The done work is set before the periods are removed and the contour chosen, so that
            // the periods laid out anew take account of the 600 minutes.
            owner->m_actualWork = 600;
            data.removeAllItems();
            data.setWorkContour(PLWorkContour::BackLoaded);
        } else {
            // The first period has work but no duration, so its 30 minutes sit at Monday 8:00. Two
            // full days follow, then a split on Wednesday, then 720 minutes at half rate, which
            // end at noon on Friday. The walk thus meets an empty period, a gap and a part day in
            // one array.
            layOutPeriods(data,
                { { .regularWork = 30 }, { .duration = 960, .regularWork = 960 }, { .duration = 480, .isSplit = true },
                    { .duration = 720, .regularWork = 360 } });
        }
        buildDays(*owner);
        const auto& days = data.usageDetailValues();
        // Both variants span Monday to Friday, so five days are expected at least; a shorter array
        // would leave the loop with too little to compare.
        ASSERT_GT(days.size(), 4u);
        double cumulative = 0;
        for (size_t i = 0; i < days.size(); ++i) {
            SCOPED_TRACE(i);
            PLUsageDetailValue expected;
            // The record carries the running total into the call and out again. Without this seed
            // each day's cumulative work would start from zero and could not match the array.
            expected.cumulativeWork = cumulative;
            data.calcWorkAndDuration(
                &expected, startOfDay(data.start()) + PLDateTime(i) * PLMinutesPerDay, calendarOf(*owner));
            cumulative = expected.cumulativeWork;
            EXPECT_EQ(days[i].duration, expected.duration);
            EXPECT_DOUBLE_EQ(days[i].work, expected.work);
            EXPECT_DOUBLE_EQ(days[i].overtimeWork, expected.overtimeWork);
            EXPECT_DOUBLE_EQ(days[i].actualWork, expected.actualWork);
            EXPECT_DOUBLE_EQ(days[i].availableMinutes, expected.availableMinutes);
            EXPECT_DOUBLE_EQ(days[i].cumulativeWork, expected.cumulativeWork);
        }
        // The last running total must be the whole work, which shows that no period fell between
        // two days.
        EXPECT_DOUBLE_EQ(days.back().cumulativeWork, data.work());
    }
}

// A task's array is the sum of what its assignments hand over, in whatever order they come. The
// later assignment fills Wednesday and Thursday, the earlier one Monday, so Tuesday and Friday
// stay without work.
TEST(TimephasedUsage, TaskSumsItsAssignmentsAndCumulativeWorkRunsOn)
{
    auto task = TestTimephasedOwner::makeCollector(tpAt(0, 8), tpAt(4, 17), PLTimephasedOwnerKind::Task);
    // The later assignment is added first; the earlier one then works on days before it.
    auto later = TestTimephasedOwner::make(tpAt(2, 8), 960, 960);
    auto earlier = TestTimephasedOwner::make(tpAt(0, 8), 480, 480);
    for (auto* assignment : { later.get(), earlier.get() }) {
        // The task is named before buildDays, since that is when the assignment's days are passed
        // on.
        assignment->m_taskTarget = task.get();
        assignment->build();
        buildDays(*assignment);
    }
    const double work[] = { 480, 0, 480, 480, 0 };
    const double cumulative[] = { 480, 480, 960, 1440, 1440 };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Read by date, the day has the right running total although updateUsageCumulativeWork has
        // not been called and Monday's work arrived last. Wednesday gives 480 + 480 = 960.
        const PLUsageDetailValue day = task->data->usageDetailValueForDate(tpAt(i, 12));
        EXPECT_DOUBLE_EQ(day.work, work[i]);
        EXPECT_DOUBLE_EQ(day.cumulativeWork, cumulative[i]);
    }
    // The loop below reads the array itself, not a day by date, so the running totals stored in it
    // are brought up to date first.
    task->data->updateUsageCumulativeWork();
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(task->data->usageDetailValues()[size_t(i)].cumulativeWork, cumulative[i]) << i;
}

// The day offers 480 working minutes. Work of 481 is a whole minute too much and counts as
// over-allocated; 480.9 exceeds it by less than a minute and does not, which keeps fractions from
// raising the flag.
TEST(TimephasedUsage, AssignmentDayIsOverAllocatedByWholeMinutesOfRegularWork)
{
    struct Case
    {
        double work;
        bool overAllocated;
    };
    for (const Case& c : { Case { 481, true }, Case { 480.9, false }, Case { 480, false } }) {
        SCOPED_TRACE(c.work);
        auto owner = TestTimephasedOwner::make(tpAt(0, 8), 480, c.work);
        // The flag starts as the opposite of what is expected, so the test passes only if the
        // build writes it in both directions, clearing as well as setting it.
        owner->m_overAllocated = !c.overAllocated;
        owner->build();
        buildDays(*owner);
        EXPECT_EQ(owner->data->usageDetailValues()[0].overAllocated, c.overAllocated);
        EXPECT_EQ(owner->m_overAllocated, c.overAllocated);
        // A range of exactly one day, midnight to midnight, must judge the day as the array does.
        EXPECT_EQ(owner->data->usageDetailValueFromDate(tpAt(0, 0), tpAt(1, 0)).overAllocated, c.overAllocated);
    }
}

// One assignment of 480 minutes on a day with 480 available is one unit and fits. Two make 960 /
// 480 = 2 units, which is more than the resource has.
TEST(TimephasedUsage, ResourceOverAllocatedWhenItsAssignmentsExceedMaxUnits)
{
    for (int assignments = 1; assignments <= 2; ++assignments) {
        SCOPED_TRACE(assignments);
        auto resource = TestTimephasedOwner::makeCollector(tpAt(0, 8), tpAt(0, 17), PLTimephasedOwnerKind::Resource);
        // The list keeps the assignments alive while their days are in use. They hold the resource
        // by plain pointer, and the resource, declared first, is destroyed after them.
        std::vector<std::shared_ptr<TestTimephasedOwner>> owners;
        for (int i = 0; i < assignments; ++i) {
            owners.push_back(TestTimephasedOwner::make(tpAt(0, 8), 480, 480));
            owners.back()->m_resourceTarget = resource.get();
            owners.back()->build();
            buildDays(*owners.back());
        }
        const bool expected = assignments > 1;
        // The flag must appear on the resource itself and on the day that caused it.
        EXPECT_EQ(resource->m_overAllocated, expected);
        EXPECT_EQ(resource->data->usageDetailValueForDate(tpAt(0, 9)).overAllocated, expected);
        EXPECT_DOUBLE_EQ(resource->data->peakUnits(), double(assignments));
        EXPECT_DOUBLE_EQ(resource->data->usageDetailValueForDate(tpAt(0, 9)).work, 480.0 * assignments);
    }
}

TEST(TimephasedUsage, RunOfDaysAddsAsDayByDay)
{
    // An assignment's days handed over as one run must land as the same days handed over one by one, also
    // where the run begins before the resource's first day or runs past its last, or misses it.
    std::vector<PLUsageDetailValue> run(10);
    for (size_t i = 0; i < run.size(); ++i) {
        PLUsageDetailValue& day = run[i];
        // The remainders give the days different mixes: durations of 0 to 180 minutes and work of
        // 0 to 400. With 240 minutes available, 400 is about 1.67 units, so some days load the
        // resource beyond one unit and others leave it idle.
        day.duration = PLDuration(60 * (i % 4));
        day.availableMinutes = 240;
        day.work = 100.0 * double(i % 5);
        day.overtimeWork = i == 3 ? 50 : 0;
        day.actualWork = i == 4 ? 20 : 0;
        day.cost = 7.5 * double(i);
        day.actualCost = i == 6 ? 3 : 0;
    }
    // The resource has days 0 to 6 and the run has ten. From -3 its last seven days land, from 0
    // its first seven, from 2 five and from 4 three. From 9 it starts after the last day, and from
    // -12 it ends on day -3, so nothing lands.
    for (const int firstDay : { -3, 0, 2, 4, 9, -12 }) {
        SCOPED_TRACE(firstDay);
        auto oneByOne = TestTimephasedOwner::makeCollector(tpAt(0, 8), tpAt(6, 17), PLTimephasedOwnerKind::Resource);
        auto asRun = TestTimephasedOwner::makeCollector(tpAt(0, 8), tpAt(6, 17), PLTimephasedOwnerKind::Resource);
        // Both flags start equal, so a difference afterwards can come only from the way the days
        // were added.
        oneByOne->m_overAllocated = asRun->m_overAllocated = false;
        const PLDateTime first = tpAt(firstDay, 0);
        for (size_t i = 0; i < run.size(); ++i)
            oneByOne->data->addUsageDetailValue(run[i], first + PLDateTime(i) * PLMinutesPerDay, PLResourceType::Work);
        asRun->data->addUsageDetailValues(run.data(), run.size(), first, PLResourceType::Work);

        EXPECT_EQ(asRun->m_overAllocated, oneByOne->m_overAllocated);
        EXPECT_DOUBLE_EQ(asRun->data->peakUnits(), oneByOne->data->peakUnits());
        const auto expected = oneByOne->data->usageDetailValues();
        const auto days = asRun->data->usageDetailValues();
        ASSERT_EQ(days.size(), expected.size());
        for (size_t i = 0; i < days.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(days[i].duration, expected[i].duration);
            // Amounts are compared exactly, without the tolerance of EXPECT_DOUBLE_EQ, so a run
            // must store the very values that single days would.
            EXPECT_EQ(days[i].work, expected[i].work);
            EXPECT_EQ(days[i].overtimeWork, expected[i].overtimeWork);
            EXPECT_EQ(days[i].actualWork, expected[i].actualWork);
            EXPECT_EQ(days[i].cost, expected[i].cost);
            EXPECT_EQ(days[i].actualCost, expected[i].actualCost);
            EXPECT_EQ(days[i].availableMinutes, expected[i].availableMinutes);
            EXPECT_EQ(days[i].overAllocated, expected[i].overAllocated);
        }
    }
}

// Work that takes no working time (overtime left alone, as Microsoft Project keeps the overtime still to do after
// the regular work is done) is a period without duration: the day that holds it counts its work, still to do, once.
// Such a period at the finish was counted by no day (the assignment files' Task One, Resource Two: 300 of its
// 1,380 min in days).
TEST(TimephasedUsage, WorkWithoutWorkingTimeCountsOnTheDayThatHoldsIt)
{
    // Each case gives its periods and, per calendar day, the expected total work, the overtime
    // within it and the work done.
    struct Case
    {
        const char* name;
        QList<PLTimePhasedDataItemValues> periods;
        QList<double> work;
        QList<double> overtime;
        QList<double> actual;
    };
    // The overtime belongs to the day on which the period before it ends. In the last case the 120
    // minutes lie between Monday and Tuesday and count on Monday, 480 + 120 = 600, leaving Tuesday
    // its plain 480.
    const QList<Case> cases = {
        { "overtime alone at the finish", { { .duration = 480, .regularWork = 480 }, { .overtimeWork = 600 } },
            { 1080 }, { 600 }, { 0 } },
        { "overtime alone after the regular work done",
            { { .duration = 480, .regularWork = 480, .actualWork = 480 }, { .overtimeWork = 600 } }, { 1080 }, { 600 },
            { 480 } },
        { "overtime alone between two days",
            { { .duration = 480, .regularWork = 480 }, { .overtimeWork = 120 },
                { .duration = 480, .regularWork = 480 } },
            { 600, 480 }, { 120, 0 }, { 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto owner = TestTimephasedOwner::make(tpAt(0, 8), 480, 480);
        PLTimephasedData& data = owner->build();
        layOutPeriods(data, c.periods);
        buildDays(*owner);
        const auto& days = data.usageDetailValues();
        // A period without duration adds no day: the first two cases end on Monday and have one
        // record.
        ASSERT_EQ(days.size(), size_t(c.work.size()));
        double sum = 0;
        for (qsizetype i = 0; i < c.work.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(days[size_t(i)].work, c.work[i]);
            EXPECT_DOUBLE_EQ(days[size_t(i)].overtimeWork, c.overtime[i]);
            EXPECT_DOUBLE_EQ(days[size_t(i)].actualWork, c.actual[i]);
            // The overtime is still to do, even where the regular work before it is done.
            EXPECT_DOUBLE_EQ(days[size_t(i)].actualOvertimeWork, 0);
            sum += days[size_t(i)].work;
        }
        EXPECT_DOUBLE_EQ(sum, data.work());
        // A range over the whole span counts it too, as the edits of a day's cell read it.
        const PLTimePhasedDataItem whole = data.timephasedDataFromDate(
            startOfDay(data.start()), data.finish() + PLMinutesPerDay, owner->calcCalendar());
        // The range runs a day beyond the finish, so a period lying exactly on the finish is
        // inside it.
        EXPECT_DOUBLE_EQ(whole.work(), data.work());
        EXPECT_DOUBLE_EQ(whole.actualWork(), data.actualWork());
    }
}

// The cost is worked out from the assignment's 480 minutes at 0.5, which makes 240, but the work
// itself is kept out of the task. With no work there are no units either, so the peak stays zero.
TEST(TimephasedUsage, CostResourceAddsOnlyDurationAndCost)
{
    auto task = TestTimephasedOwner::makeCollector(tpAt(0, 8), tpAt(0, 17), PLTimephasedOwnerKind::Task);
    auto owner
        = TestTimephasedOwner::make(tpAt(0, 8), 480, 480, PLTimephasedOwnerKind::Assignment, PLResourceType::Cost);
    owner->m_taskTarget = task.get();
    owner->m_costPerMinute = 0.5;
    owner->build();
    buildDays(*owner);
    const PLUsageDetailValue day = task->data->usageDetailValueForDate(tpAt(0, 9));
    EXPECT_EQ(day.duration, 480);
    EXPECT_DOUBLE_EQ(day.work, 0);
    EXPECT_DOUBLE_EQ(day.cost, 240);
    EXPECT_DOUBLE_EQ(task->data->peakUnits(), 0);
}

// A task without work still has working time. Its two days carry 480 minutes each with zero work,
// and the summary receives those durations in the same build.
TEST(TimephasedUsage, TaskWithoutWorkGetsDurationsAndPassesThemToItsSummary)
{
    auto summary = TestTimephasedOwner::makeCollector(tpAt(0, 8), tpAt(1, 17), PLTimephasedOwnerKind::Task);
    auto task = TestTimephasedOwner::make(tpAt(0, 8), 960, 0, PLTimephasedOwnerKind::Task);
    task->m_taskTarget = summary.get();
    task->build();
    buildDays(*task);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(task->data->usageDetailValues()[size_t(i)].duration, 480);
        EXPECT_DOUBLE_EQ(task->data->usageDetailValues()[size_t(i)].work, 0);
        EXPECT_EQ(summary->data->usageDetailValueForDate(tpAt(i, 9)).duration, 480);
    }
}

TEST(TimephasedUsage, DayOutsideTheArrayAnswersAnEmptyRecord)
{
    auto owner = TestTimephasedOwner::make(tpAt(1, 8), 480, 480);
    owner->build();
    buildDays(*owner);
    // Noon on Monday is before the single day and midnight on Wednesday is exactly its end, which
    // no longer belongs to it. The last two are the extreme date values, which must also give an
    // empty record.
    for (PLDateTime date : { tpAt(0, 12), tpAt(2, 0), PLNoDate, PLDistantFutureDateTime }) {
        const PLUsageDetailValue day = owner->data->usageDetailValueForDate(date);
        EXPECT_FALSE(day.hasValue);
        EXPECT_EQ(day.duration, 0);
        EXPECT_DOUBLE_EQ(day.work, 0);
    }
    // The day is found from its midnight on, although the work begins at 8:00.
    EXPECT_TRUE(owner->data->usageDetailValueForDate(tpAt(1, 0)).hasValue);
    // Days of other entries outside the array are ignored.
    PLUsageDetailValue value;
    value.work = 100;
    owner->data->addUsageDetailValue(value, tpAt(5, 9), PLResourceType::Work);
    EXPECT_EQ(owner->data->usageDetailValuesCount(), 1u);
    EXPECT_DOUBLE_EQ(owner->data->usageDetailValues()[0].work, 480);
}

// 960 minutes of work over three days is 320 a day, and at a cost of 2 per minute each day costs
// 640. The baseline is made without work of its own, so what it shows afterwards comes from the
// saved days.
TEST(TimephasedUsage, BaselineDaysSavedAndLoadedAgain)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 1440, 960);
    owner->m_costPerMinute = 2;
    owner->build();
    buildDays(*owner);
    QList<std::shared_ptr<PLBaseUsageDetailValue>> saved;
    // The list already holds an entry. It must have three afterwards, not four, so saving replaces
    // the contents and does not append.
    saved.append(std::make_shared<PLBaseUsageDetailValue>());
    owner->data->saveBaseUsageValues(&saved);
    ASSERT_EQ(saved.size(), 3);

    auto baseline = TestTimephasedOwner::make(tpAt(0, 8), 1440, 0, PLTimephasedOwnerKind::Baseline);
    baseline->build();
    baseline->data->loadBaseUsageValues(&saved);
    ASSERT_EQ(baseline->data->usageDetailValuesCount(), 3u);
    const std::vector<PLUsageDetailValue> originalDays = owner->data->usageDetailValues();
    const std::vector<PLUsageDetailValue> loadedDays = baseline->data->usageDetailValues();
    for (size_t i = 0; i < 3; ++i) {
        const PLUsageDetailValue& original = originalDays[i];
        const PLUsageDetailValue& loaded = loadedDays[i];
        EXPECT_EQ(loaded.duration, original.duration);
        EXPECT_DOUBLE_EQ(loaded.work, original.work);
        EXPECT_DOUBLE_EQ(loaded.cost, original.cost);
    }
    EXPECT_DOUBLE_EQ(baseline->data->usageDetailValues()[1].cost, 640);
    // A null list is accepted by both calls and leaves the loaded days as they were.
    owner->data->saveBaseUsageValues(nullptr);
    baseline->data->loadBaseUsageValues(nullptr);
    EXPECT_EQ(baseline->data->usageDetailValuesCount(), 3u);
}

// A billion minutes is about 694,000 days. The array built before is gone after the refusal, so a
// caller that catches the exception finds no days, not those of the old span.
TEST(TimephasedUsage, AbsurdSpanIsRefusedWithTheAllocationException)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 480, 480);
    owner->build();
    buildDays(*owner);
    try {
        owner->data->updateUsageDetailValuesWithStart(tpAt(0, 8), tpAt(0, 8) + 1000000000, calendarOf(*owner));
        FAIL() << "no exception";
    } catch (const PLException& exception) {
        EXPECT_EQ(exception.name(), QStringLiteral("PLCannotAllocateMemoryException"));
    }
    EXPECT_EQ(owner->data->usageDetailValuesCount(), 0u);
}

TEST(TimephasedUsage, DatesAtTheEndsOfTheRangeMakeNoDaysWithoutOverflow)
{
    constexpr PLDateTime latest = PLDistantFutureDateTime - 1;
    constexpr PLDateTime earliest = PLNoDate + 2 * PLMinutesPerDay;
    const struct
    {
        PLDateTime start;
        PLDateTime finish;
        // Whether the span must end in the exception.
        bool refused;
    } cases[] = {
        { latest - 10, latest, false }, // days whose ends are past every date: none
        { latest - 3 * PLMinutesPerDay, latest - PLMinutesPerDay, false },
        { earliest, latest, true }, // a span of every date: more days than any array holds
        { earliest, earliest + 1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.finish);
        auto owner = TestTimephasedOwner::make(tpAt(0, 8), 480, 480);
        owner->build();
        bool refused = false;
        try {
            // No calendar is passed; the point is the date arithmetic at both ends, which must not
            // wrap round.
            owner->data->updateUsageDetailValuesWithStart(c.start, c.finish, nullptr);
        } catch (const PLException&) {
            refused = true;
        }
        EXPECT_EQ(refused, c.refused);
        EXPECT_LE(owner->data->usageDetailValuesCount(), 1u);
        // Preparing the days of the same span follows the same rule.
        bool prepareRefused = false;
        try {
            // This call takes no dates. It can refuse the third case only because the data still
            // holds the span given above, as the owner's own is a single day.
            owner->data->initUsageDetailValues();
        } catch (const PLException&) {
            prepareRefused = true;
        }
        EXPECT_EQ(prepareRefused, c.refused);
        EXPECT_LE(owner->data->usageDetailValuesCount(), 1u);
    }
}

TEST(TimephasedUsage, BuildInterruptedByATargetLeavesNoHalfBuiltArray)
{
    auto task = TestTimephasedOwner::makeCollector(tpAt(0, 8), tpAt(4, 17), PLTimephasedOwnerKind::Task);
    int calls = 0;
    // The task throws on the third of five days, when two have already been delivered and the
    // assignment's array is partly built.
    task->m_onAdd = [&calls](PLDateTime) {
        if (++calls == 3)
            throw std::runtime_error("target failed");
    };
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    owner->m_taskTarget = task.get();
    owner->build();
    EXPECT_THROW(buildDays(*owner), std::runtime_error);
    // After the exception the assignment has no days at all, so a reader cannot take a partial
    // array for a complete one.
    EXPECT_EQ(owner->data->usageDetailValuesCount(), 0u);
    // With the hook removed, the same build must succeed in full, so the failed one left nothing
    // behind that blocks it.
    task->m_onAdd = nullptr;
    buildDays(*owner);
    EXPECT_EQ(owner->data->usageDetailValuesCount(), 5u);
}

// The fixed cost of 40 is charged at 20 on each of the two days, including Monday, which has no
// work. The summary gets the same daily amounts.
TEST(TimephasedUsage, TaskFixedCostGoesIntoItsDaysAndItsSummary)
{
    auto summary = TestTimephasedOwner::makeCollector(tpAt(0, 8), tpAt(1, 17), PLTimephasedOwnerKind::Task);
    auto task = TestTimephasedOwner::makeCollector(tpAt(0, 8), tpAt(1, 17), PLTimephasedOwnerKind::Task);
    task->m_taskTarget = summary.get();
    task->m_fixedCost = 40;
    task->m_fixedCostPerDay = 20;
    PLUsageDetailValue value;
    value.work = 480;
    value.duration = 480;
    value.availableMinutes = 480;
    task->data->addUsageDetailValue(value, tpAt(1, 8), PLResourceType::Work);
    task->data->calculateTaskFixedCostUsageDetailValuesAndUpdateSummary();
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(task->data->usageDetailValues()[size_t(i)].cost, 20);
        EXPECT_DOUBLE_EQ(summary->data->usageDetailValueForDate(tpAt(i, 9)).cost, 20);
    }
    EXPECT_DOUBLE_EQ(task->data->usageDetailValues()[0].cumulativeWork, 0);
    // The 480 minutes given to the task on Tuesday have reached the summary as well, and its
    // running total includes them.
    EXPECT_DOUBLE_EQ(summary->data->usageDetailValueForDate(tpAt(1, 9)).cumulativeWork, 480);
}
