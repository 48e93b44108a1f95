/*
 * Checks how a resource collects its work and cost day by day and reports them for a period. The
 * order matters: the dates are set first, initUsageDetailValues then lays out a record for each
 * day from start to finish, and only after that are day values added. Queries sum those records
 * into one value, turn a single detail into a cell, or build a whole row; baseline records run
 * through parallel calls. The fixture adds its days by hand, while two separate tests let test
 * assignments fill them. Work and durations are in minutes, so 480 is a day of 8 hours.
 */
#include "ResourceTestSupport.h"
#include "foundation/PLTimescale.h"
#include "model/entries/PLBaseline.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "platform/PLLocalizedString.h"
#include "support/TestTimephasedOwner.h"

#include <gtest/gtest.h>

namespace {

constexpr auto Week = PLTimelineUnitType::Week;
constexpr auto Day = PLTimelineUnitType::Day;
constexpr auto Hour = PLTimelineUnitType::Hour;
constexpr auto Minute = PLTimelineUnitType::Minute;

QString hoursText(const char* number)
{
    // The unit comes from the string table, so the expected text follows the language the tests
    // run in.
    return QString::fromLatin1(number) + QLatin1Char(' ')
        + PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLShortDurationHoursDesc"));
}

PLUsageDetailValue dayValue(double work, double overtimeWork, double actualWork, double cost, double actualCost = 0)
{
    PLUsageDetailValue value;
    // Duration and availability are fixed at 8 hours, so work above 480 exceeds the day: 720 / 480
    // is 1.5 units.
    value.duration = 480;
    value.availableMinutes = 480;
    value.work = work;
    value.overtimeWork = overtimeWork;
    value.actualWork = actualWork;
    value.cost = cost;
    value.actualCost = actualCost;
    return value;
}

/// A work resource from Monday 08:00 to Wednesday 17:00 whose assignments put 8 hours (one of them
/// overtime, all done) on Monday, nothing on Tuesday and 12 hours on Wednesday, which exceeds its
/// maximum units.
class ResourceUsage : public ResourceInProject
{
protected:
    void SetUp() override
    {
        // The base fixture creates the resource, so it has to run before anything here touches it.
        ResourceInProject::SetUp();
        // This format yields work texts in hours, which the comparisons with hoursText need.
        project.setWorkFormat(2);
        resource->setStart(at(0, 8));
        resource->setFinish(at(2, 17));
        // The totals are set by hand to match the days added below: 480 + 720 = 1200 of work, with
        // Monday's 480 done. They are not mere decoration, since the period queries give nothing
        // for a resource without work and actual costs depend on the actual work.
        resource->setWork(1200);
        resource->setActualWork(480);
        // Needs the start and finish set above, and must precede the additions, which go into the
        // day records it lays out.
        resource->initUsageDetailValues();
        resource->addUsageDetailValue(dayValue(480, 60, 480, 100, 100), at(0, 0), PLResourceType::Work);
        resource->addUsageDetailValue(dayValue(720, 0, 0, 150), at(2, 0), PLResourceType::Work);
    }

    /// Baseline 0 over the resource's dates with 8 hours and a cost of 90 on each of the three days.
    void saveBaseline()
    {
        resource->saveBaseline(0);
        const auto baseline = resource->baselineAtIndex(0);
        // The time-phased data is given the baseline's own dates before its day records are set
        // up; the loop then fills all three days, including Tuesday, on which the resource itself
        // has no work.
        baseline->timephasedData()->setStart(baseline->start());
        baseline->timephasedData()->setFinish(baseline->finish());
        baseline->initUsageDetailValues();
        for (int64_t day = 0; day < 3; ++day)
            resource->addBaselineUsageDetailValue(dayValue(480, 0, 0, 90), at(day, 0), PLResourceType::Work, 0);
    }

    // An invalid result stands for a cell with nothing to show. The tests keep it apart from a
    // valid zero.
    QVariant value(const QString& detail, PLDateTime from, PLDateTime to, PLTimelineUnitType unitType = Day)
    {
        return resource->usageDetailValueForDetail(detail, from, to, unitType);
    }
};

} // namespace

TEST_F(ResourceUsage, DaysOfTheAssignmentsAddUpAndMarkTheOverAllocation)
{
    // Tuesday counts as well: it has a record although nothing was added to it.
    ASSERT_EQ(resource->timephasedData()->usageDetailValuesCount(), 3u);
    EXPECT_TRUE(resource->overAllocated());
    // Wednesday sets the peak: 720 minutes of work in 480 available ones.
    EXPECT_DOUBLE_EQ(resource->peakUnits(), 1.5);

    resource->clearUsageDetailValues();
    EXPECT_EQ(resource->timephasedData()->usageDetailValuesCount(), 0u);
    EXPECT_EQ(resource->peakUnits(), 0);
    // Setting up again after clearing brings back three days but none of the old values, so the
    // over-allocation is gone too.
    resource->initUsageDetailValues();
    EXPECT_FALSE(resource->overAllocated());
    EXPECT_EQ(resource->timephasedData()->usageDetailValuesCount(), 3u);
}

// A single assignment above the resource's units: its day's availability is raised to its work, which must not
// hide that the resource works twice its time.
TEST(ResourceUsageFromAssignments, OneAssignmentAtTwiceTheUnitsOverAllocatesTheResource)
{
    PLProject project;
    const auto resource = PLResource::resourceWithProject(&project);
    resource->setMaxUnits(1.0);
    resource->setStart(at(0, 8));
    resource->setFinish(at(1, 17));
    // The day records must exist before the assignment runs, because its values are added to this
    // resource.
    resource->initUsageDetailValues();
    // 960 minutes of duration with 1920 of work: two 8-hour days at twice the units, so Monday
    // receives 960.
    auto assignment = TestTimephasedOwner::make(at(0, 8), 960, 1920);
    assignment->m_peakUnits = 2.0;
    // A raw pointer: the update below adds the assignment's days to this resource, which therefore
    // has to outlive the call.
    assignment->m_resourceTarget = resource.get();
    assignment->build().updateUsageDetailValuesWithStart(
        assignment->m_start, assignment->m_finish, assignment->calcCalendar());
    resource->setWork(1920);

    const PLUsageDetailValue monday = resource->timephasedData()->usageDetailValueForDate(at(0, 0));
    EXPECT_EQ(monday.work, 960);
    EXPECT_TRUE(monday.overAllocated);
    EXPECT_TRUE(resource->overAllocated());
    EXPECT_DOUBLE_EQ(resource->peakUnits(), 2.0);
}

TEST(ResourceUsageFromAssignments, TwoFullTimeAssignmentsOverAllocateTheResource)
{
    PLProject project;
    const auto resource = PLResource::resourceWithProject(&project);
    resource->setStart(at(0, 8));
    resource->setFinish(at(1, 17));
    resource->initUsageDetailValues();
    QList<std::shared_ptr<TestTimephasedOwner>> assignments;
    for (int i = 0; i < 2; ++i) {
        // Full time this time, with 960 minutes of work over 960 of duration. Each assignment
        // stays within the units on its own, and only the sum of both is too much.
        auto assignment = TestTimephasedOwner::make(at(0, 8), 960, 960);
        assignment->m_resourceTarget = resource.get();
        assignment->m_costPerMinute = 0.5;
        assignment->build().updateUsageDetailValuesWithStart(
            assignment->m_start, assignment->m_finish, assignment->calcCalendar());
        assignments.append(assignment);
    }
    resource->setWork(1920);

    const PLUsageDetailValue monday = resource->timephasedData()->usageDetailValueForDate(at(0, 0));
    EXPECT_EQ(monday.work, 960);
    // Durations add up like work, 480 + 480, so a day's duration can be longer than the working
    // day.
    EXPECT_EQ(monday.duration, 960);
    // Two assignments with 480 minutes each at 0.5 a minute: 2 * 240 = 480.
    EXPECT_EQ(monday.cost, 480);
    EXPECT_TRUE(monday.overAllocated);
    EXPECT_TRUE(resource->overAllocated());
    EXPECT_DOUBLE_EQ(resource->peakUnits(), 2.0);

    const PLUsageDetailValue both = resource->usageDetailValuesFromDate(at(0, 0), at(7, 0), Week);
    // Two days of 960 each. The cumulative work reaches the same total because the last day with a
    // value closes the period.
    EXPECT_EQ(both.work, 1920);
    EXPECT_EQ(both.cumulativeWork, 1920);
    EXPECT_EQ(both.cost, 960);
}

TEST_F(ResourceUsage, PeriodRecordSumsTheDaysThatHoldValues)
{
    const PLUsageDetailValue week = resource->usageDetailValuesFromDate(at(0, 0), at(7, 0), Week);
    EXPECT_TRUE(week.hasValue);
    // Two days of 480, Monday and Wednesday. Tuesday holds no value and adds no duration, although
    // it lies within the period.
    EXPECT_EQ(week.duration, 960);
    EXPECT_EQ(week.work, 1200);
    EXPECT_EQ(week.overtimeWork, 60);
    EXPECT_EQ(week.actualWork, 480);
    EXPECT_EQ(week.cost, 250);
    EXPECT_EQ(week.actualCost, 100);
    // The cumulative work is that of the last day with a value; availability and over-allocation stay 0.
    EXPECT_EQ(week.cumulativeWork, 1200);
    EXPECT_EQ(week.availableMinutes, 0);
    EXPECT_FALSE(week.overAllocated);

    const PLUsageDetailValue monday = resource->usageDetailValuesFromDate(at(0, 0), at(1, 0), Day);
    EXPECT_EQ(monday.work, 480);
    EXPECT_EQ(monday.cumulativeWork, 480);
    // Tuesday's record exists but is empty, which reads as no value rather than as a value of
    // zero.
    EXPECT_FALSE(resource->usageDetailValuesFromDate(at(1, 0), at(2, 0), Day).hasValue);

    // A period far wider than the stored days reads only those days.
    const PLUsageDetailValue all = resource->usageDetailValuesFromDate(PLNoDate + 1, PLDistantFutureDateTime, Week);
    EXPECT_EQ(all.work, 1200);

    // After the resource's finish, for a resource without work, or for unknown units: nothing.
    for (const auto& [from, to, unitType] : { std::tuple { at(3, 0), at(4, 0), Day },
             std::tuple { at(0, 0), at(7, 0), static_cast<PLTimelineUnitType>(9) } })
        EXPECT_FALSE(resource->usageDetailValuesFromDate(from, to, unitType).hasValue);
    resource->setWork(0);
    EXPECT_FALSE(resource->usageDetailValuesFromDate(at(0, 0), at(7, 0), Week).hasValue);
}

TEST_F(ResourceUsage, MinutesMeetTheResourceByWholeDaysHoursByTheMinute)
{
    // An hour before the resource starts on its first day.
    const PLDateTime from = at(0, 6);
    const PLDateTime to = at(0, 7);
    // The same hour is asked for twice. By the hour it ends before the 08:00 start, so the row is
    // empty. By the minute the whole first day counts as touched, so the row carries its
    // over-allocation flag, though still no work.
    EXPECT_TRUE(resource->usageDetailValuesForDetails({ PLUsageDetailWork }, false, from, to, Hour).isEmpty());
    EXPECT_EQ(resource->usageDetailValuesForDetails({ PLUsageDetailWork }, false, from, to, Minute),
        (QVariantMap { { PLUsageDetailOverallocated, false } }));
}

TEST_F(ResourceUsage, DetailValuesOfAPeriod)
{
    const PLDateTime monday = at(0, 0);
    const PLDateTime nextMonday = at(7, 0);
    // 1200 minutes are 20 hours. Overtime is contained in the work, so the 60 minutes are
    // subtracted for the regular part: 20 - 1 = 19.
    EXPECT_EQ(value(PLUsageDetailWork, monday, nextMonday, Week), hoursText("20"));
    EXPECT_EQ(value(PLUsageDetailRegularWork, monday, nextMonday, Week), hoursText("19"));
    EXPECT_EQ(value(PLUsageDetailOvertimeWork, monday, nextMonday, Week), hoursText("1"));
    EXPECT_EQ(value(PLUsageDetailActualWork, monday, nextMonday, Week), hoursText("8"));
    // Without any actual overtime the cell is empty, not 0 hours.
    EXPECT_FALSE(value(PLUsageDetailActualOvertimeWork, at(2, 0), at(3, 0)).isValid());
    EXPECT_EQ(value(PLUsageDetailCost, monday, nextMonday, Week), QVariant(250.0));
    EXPECT_EQ(value(PLUsageDetailActualCost, monday, nextMonday, Week), QVariant(100.0));
    EXPECT_FALSE(value(PLUsageDetailPeakUnits, monday, nextMonday, Week).isValid());
    // The variance needs a baseline, and none has been saved in this test.
    EXPECT_FALSE(value(PLUsageDetailWorkVariance, monday, nextMonday, Week).isValid());
    // Two different reasons for an empty cell: Tuesday lies within the dates but has no values,
    // Thursday lies after the finish.
    EXPECT_FALSE(value(PLUsageDetailWork, at(1, 0), at(2, 0)).isValid());
    EXPECT_FALSE(value(PLUsageDetailWork, at(3, 0), at(4, 0)).isValid());

    // Actual cost shows where the done work reaches the period: Wednesday follows 8 hours of work.
    EXPECT_EQ(value(PLUsageDetailActualCost, at(2, 0), at(3, 0)), QVariant(0.0));
    // 480 minutes of work come before Wednesday. With 480 done its actual cost is a valid 0, but
    // with 400 the done work ends within Monday, so Wednesday's cell is empty while Monday keeps
    // its 100.
    resource->setActualWork(400);
    EXPECT_FALSE(value(PLUsageDetailActualCost, at(2, 0), at(3, 0)).isValid());
    EXPECT_EQ(value(PLUsageDetailActualCost, monday, at(1, 0)), QVariant(100.0));
}

TEST_F(ResourceUsage, BaselineValuesAndVariances)
{
    // Before a baseline is saved, base values and variances are empty rather than zero.
    EXPECT_FALSE(value(PLUsageDetailBaseWork, at(0, 0), at(1, 0)).isValid());
    EXPECT_FALSE(value(PLUsageDetailCostVariance, at(0, 0), at(1, 0)).isValid());
    saveBaseline();

    const PLUsageDetailValue base = resource->baseUsageDetailValuesFromDate(at(0, 0), at(7, 0), Week);
    EXPECT_TRUE(base.hasValue);
    // Three days of 480 minutes; the cost below follows as 3 * 90 = 270. Unlike the resource's own
    // week, Tuesday counts here.
    EXPECT_EQ(base.work, 1440);
    EXPECT_EQ(base.duration, 1440);
    EXPECT_EQ(base.cost, 270);
    EXPECT_EQ(base.actualWork, 0);

    EXPECT_EQ(value(PLUsageDetailBaseWork, at(0, 0), at(7, 0), Week), hoursText("24"));
    EXPECT_EQ(value(PLUsageDetailBaseCost, at(0, 0), at(7, 0), Week), QVariant(270.0));
    // A variance is the current value minus the baseline: 20 - 24 = -4 hours for the week, and 150
    // - 90 = 60 for Wednesday's cost.
    EXPECT_EQ(value(PLUsageDetailWorkVariance, at(0, 0), at(7, 0), Week), hoursText("-4"));
    EXPECT_EQ(value(PLUsageDetailCostVariance, at(2, 0), at(3, 0)), QVariant(60.0));
    // Tuesday: no work of the resource, but a planned cost.
    EXPECT_EQ(value(PLUsageDetailCostVariance, at(1, 0), at(2, 0)), QVariant(-90.0));
    EXPECT_FALSE(value(PLUsageDetailBaseCost, at(3, 0), at(4, 0)).isValid());
    // The baseline query does not answer to the plain work detail, even on a day that has baseline
    // work.
    EXPECT_FALSE(resource->baseUsageDetailValueForDetail(PLUsageDetailWork, at(0, 0), at(1, 0), Day).isValid());
}

TEST_F(ResourceUsage, RowValuesHoldWhatExistsForThePeriod)
{
    // The list deliberately includes details that have no value in these periods and a name that
    // is no detail, to show that they are left out of the row without spoiling it.
    const QStringList details { PLUsageDetailWork, PLUsageDetailActualOvertimeWork, PLUsageDetailCost,
        PLUsageDetailActualCost, PLUsageDetailBaseWork, PLUsageDetailWorkVariance, PLUsageDetailBaseCost,
        PLUsageDetailCostVariance, QStringLiteral("Unknown") };
    QVariantMap row = resource->usageDetailValuesForDetails(details, false, at(0, 0), at(7, 0), Week);
    // The over-allocation flag is in the row without being asked for; Wednesday makes it true for
    // the week. The baseline details are absent until a baseline is saved.
    EXPECT_EQ(row,
        (QVariantMap { { PLUsageDetailOverallocated, true }, { PLUsageDetailWork, hoursText("20") },
            { PLUsageDetailCost, 250.0 }, { PLUsageDetailActualCost, 100.0 } }));

    saveBaseline();
    row = resource->usageDetailValuesForDetails(details, true, at(1, 0), at(2, 0), Day);
    // On Tuesday the current values appear as zeros beside the baseline, so the variances are 0 -
    // 8 = -8 hours and 0 - 90 = -90. Actual overtime and the unknown name still get no entry.
    EXPECT_EQ(row,
        (QVariantMap { { PLUsageDetailOverallocated, false }, { PLUsageDetailWork, hoursText("0") },
            { PLUsageDetailCost, 0.0 }, { PLUsageDetailActualCost, 0.0 }, { PLUsageDetailBaseWork, hoursText("8") },
            { PLUsageDetailWorkVariance, hoursText("-8") }, { PLUsageDetailBaseCost, 90.0 },
            { PLUsageDetailCostVariance, -90.0 } }));

    // After the finish not even the flag is returned, whereas a resource without work still gets a
    // row with the flag set to false.
    EXPECT_TRUE(resource->usageDetailValuesForDetails(details, false, at(3, 0), at(4, 0), Day).isEmpty());
    resource->setWork(0);
    EXPECT_EQ(resource->usageDetailValuesForDetails(details, false, at(0, 0), at(7, 0), Week),
        (QVariantMap { { PLUsageDetailOverallocated, false } }));
}

TEST_F(ResourceUsage, CellsAreReadOnly)
{
    EXPECT_FALSE(resource->isUsageDetailEditable(PLUsageDetailWork, at(0, 0), at(1, 0), Day));
    EXPECT_FALSE(
        resource->setUsageDetailValue(QStringLiteral("4 h"), PLUsageDetailWork, at(0, 0), at(1, 0), Day, true, true));
    // The refused edit must leave the stored day alone: Monday still has its 480 minutes.
    EXPECT_EQ(resource->usageDetailValuesFromDate(at(0, 0), at(1, 0), Day).work, 480);
}
