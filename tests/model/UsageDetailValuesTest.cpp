#include "TimephasedTestSupport.h"
#include "model/timephased/PLUsageDetailValues.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

PLUsageDetailValue record(PLDuration duration, double work, double overtime = 0, double actualWork = 0,
    double actualOvertime = 0, double cost = 0, double actualCost = 0)
{
    return { .duration = duration,
        .availableMinutes = double(duration),
        .work = work,
        .overtimeWork = overtime,
        .actualWork = actualWork,
        .actualOvertimeWork = actualOvertime,
        .cost = cost,
        .actualCost = actualCost };
}

void expectSameFigures(const PLUsageDetailValue& actual, const PLUsageDetailValue& expected)
{
    EXPECT_EQ(actual.duration, expected.duration);
    EXPECT_EQ(actual.overAllocated, expected.overAllocated);
    EXPECT_DOUBLE_EQ(actual.availableMinutes, expected.availableMinutes);
    EXPECT_DOUBLE_EQ(actual.work, expected.work);
    EXPECT_DOUBLE_EQ(actual.overtimeWork, expected.overtimeWork);
    EXPECT_DOUBLE_EQ(actual.actualWork, expected.actualWork);
    EXPECT_DOUBLE_EQ(actual.actualOvertimeWork, expected.actualOvertimeWork);
    EXPECT_DOUBLE_EQ(actual.cost, expected.cost);
    EXPECT_DOUBLE_EQ(actual.actualCost, expected.actualCost);
}

} // namespace

TEST(UsageDetailValues, EveryFigureReadsBackWhereverItIsFirstStored)
{
    // Overtime and actual figures live apart from the common ones once any is not zero; durations move to
    // 64 bits once one does not fit 32. Either may start on any day: earlier days must keep their figures.
    const PLDuration huge = PLDuration(std::numeric_limits<int32_t>::max()) + 7;
    const PLUsageDetailValue records[] = {
        record(480, 480, 0, 0, 0, 480),
        record(0, 0),
        record(420, 500, 80, 200, 20, 500, 220),
        record(-30, -1.5),
        record(huge, 1e9, 0, 0, 0, 3),
        record(std::numeric_limits<PLDuration>::min(), 0.25, 0, 0, 0, 0, 9),
    };
    PLUsageDetailValues days;
    days.allocate(tpAt(0, 8), std::size(records));
    double cumulative = 0;
    for (size_t i = 0; i < std::size(records); ++i) {
        PLUsageDetailValue value = records[i];
        value.overAllocated = i % 2 == 1;
        value.cumulativeWork = 12345; // derived, never stored
        days.set(i, value);
    }
    for (size_t i = 0; i < std::size(records); ++i) {
        SCOPED_TRACE(i);
        PLUsageDetailValue expected = records[i];
        expected.overAllocated = i % 2 == 1;
        const PLUsageDetailValue read = days.at(i);
        expectSameFigures(read, expected);
        cumulative += records[i].work;
        EXPECT_DOUBLE_EQ(read.cumulativeWork, cumulative);
        EXPECT_FALSE(read.hasValue);
    }
    PLUsageDetailValues copy;
    copy.allocate(tpAt(0, 8), std::size(records));
    copy.copyDays(days);
    for (size_t i = 0; i < std::size(records); ++i)
        expectSameFigures(copy.at(i), days.at(i));
}

TEST(UsageDetailValues, RebuiltArrayStartsFromZeroedDays)
{
    // A rebuild reuses the memory of the last array: nothing of the last build may show through, whether
    // the new array is shorter, as long or longer.
    PLUsageDetailValues days;
    for (int64_t count : { 5, 3, 5, 9 }) {
        SCOPED_TRACE(count);
        days.allocate(tpAt(int(count), 8), count);
        ASSERT_EQ(days.count(), uint64_t(count));
        EXPECT_EQ(days.dayAt(0), tpAt(int(count), 0));
        EXPECT_DOUBLE_EQ(days.peakUnits(), 0);
        for (size_t i = 0; i < size_t(count); ++i) {
            SCOPED_TRACE(i);
            expectSameFigures(days.at(i), PLUsageDetailValue {});
            EXPECT_DOUBLE_EQ(days.at(i).cumulativeWork, 0);
        }
        for (size_t i = 0; i < size_t(count); ++i) {
            PLUsageDetailValue value = record(PLDuration(std::numeric_limits<int32_t>::max()) + 1, 60, 5, 7, 1, 9, 3);
            value.overAllocated = true;
            days.set(i, value);
        }
        days.add(0, record(480, 480), true);
    }
    days.clear();
    EXPECT_TRUE(days.isEmpty());
    EXPECT_EQ(days.indexOf(tpAt(9, 9)), -1);
}

TEST(UsageDetailValues, AddedDaysSumEveryFigureAndKeepTheRunningSumsCurrent)
{
    PLUsageDetailValues days;
    days.allocate(tpAt(0, 8), 3);
    // Added out of order, as assignments that start later add their days first.
    days.add(2, record(480, 600, 120, 0, 0, 600), true);
    EXPECT_DOUBLE_EQ(days.valueForDate(tpAt(2, 9)).cumulativeWork, 600);
    days.add(0, record(480, 240, 0, 100, 0, 240, 100), true);
    days.add(0, record(60, 60, 0, 0, 0, 10), false); // a cost-only record: no work
    EXPECT_DOUBLE_EQ(days.add(2, record(std::numeric_limits<int32_t>::max(), 480, 0, 0, 0, 480), true),
        (1080.0 - 120.0) / double(std::numeric_limits<int32_t>::max()));

    const PLUsageDetailValue first = days.valueForDate(tpAt(0, 12));
    expectSameFigures(first, [] {
        PLUsageDetailValue value = record(540, 240, 0, 100, 0, 250, 100);
        value.availableMinutes = 240; // the highest work added
        return value;
    }());
    EXPECT_TRUE(first.hasValue);
    const PLUsageDetailValue last = days.valueForDate(tpAt(2, 12));
    EXPECT_EQ(last.duration, 480 + PLDuration(std::numeric_limits<int32_t>::max()));
    EXPECT_DOUBLE_EQ(last.work, 1080);
    EXPECT_DOUBLE_EQ(last.overtimeWork, 120);
    EXPECT_DOUBLE_EQ(last.cumulativeWork, 1320);
    EXPECT_DOUBLE_EQ(days.at(1).cumulativeWork, 240);
    EXPECT_DOUBLE_EQ(days.peakUnits(), (600.0 - 120.0) / 480.0);
}

namespace {

/// Every stored figure of two days the same, bit for bit.
void expectSameBits(const PLUsageDetailValue& actual, const PLUsageDetailValue& expected)
{
    const auto bits = [](const PLUsageDetailValue& value) {
        return std::vector<uint64_t> { std::bit_cast<uint64_t>(value.availableMinutes),
            std::bit_cast<uint64_t>(value.work), std::bit_cast<uint64_t>(value.overtimeWork),
            std::bit_cast<uint64_t>(value.actualWork), std::bit_cast<uint64_t>(value.actualOvertimeWork),
            std::bit_cast<uint64_t>(value.cost), std::bit_cast<uint64_t>(value.actualCost),
            std::bit_cast<uint64_t>(value.cumulativeWork) };
    };
    EXPECT_EQ(actual.duration, expected.duration);
    EXPECT_EQ(actual.overAllocated, expected.overAllocated);
    EXPECT_EQ(bits(actual), bits(expected));
}

void expectSameDays(const PLUsageDetailValues& actual, const PLUsageDetailValues& expected)
{
    ASSERT_EQ(actual.count(), expected.count());
    for (size_t i = 0; i < actual.count(); ++i) {
        SCOPED_TRACE(i);
        expectSameBits(actual.at(i), expected.at(i));
    }
    EXPECT_EQ(actual.peakUnits(), expected.peakUnits());
}

/// Weeks of five working days and two days off, each working day `record`.
std::vector<PLUsageDetailValue> weeks(size_t count, const PLUsageDetailValue& record)
{
    std::vector<PLUsageDetailValue> days(count);
    for (size_t i = 0; i < count; ++i) {
        if (i % 7 < 5)
            days[i] = record;
    }
    return days;
}

} // namespace

TEST(UsageDetailValues, PeriodSumsAreTheSameWithOrWithoutRunningSums)
{
    // A period from the first day on is summed day by day when no running sums exist and from the running
    // sums once they do: both must give the same figures to the bit, also for fractions whose sums depend on
    // the order of the additions and for signed zeros, short periods and long ones.
    PLUsageDetailValues days;
    days.allocate(tpAt(0, 8), 60);
    for (size_t i = 0; i < 60; ++i) {
        if (i % 7 >= 5)
            continue;
        PLUsageDetailValue day = record(PLDuration(400 + i), 0.1 * double(i + 1), i % 4 == 0 ? 0.3 : 0,
            i < 20 ? 0.7 * double(i) : 0, 0, 1.0 / 3.0 * double(i), i < 20 ? 0.1 * double(i) : -0.0);
        days.add(i, day, true);
    }
    days.setOverAllocated(33, true);
    const struct
    {
        int64_t from;
        int64_t to;
    } periods[] = { { 0, 1 }, { 0, 5 }, { 0, 31 }, { 0, 32 }, { 0, 45 }, { 0, 60 }, { 0, 70 } };
    PLUsageDetailValues running = days;
    running.sumOfDays(tpAt(3, 0), tpAt(59, 0)); // makes the running sums
    for (const auto& period : periods) {
        SCOPED_TRACE(testing::Message() << "days " << period.from << " to " << period.to);
        PLUsageDetailValues direct = days;
        const PLUsageDetailValue summed = direct.sumOfDays(tpAt(period.from, 0), tpAt(period.to, 0));
        const PLUsageDetailValue fromRunning = running.sumOfDays(tpAt(period.from, 0), tpAt(period.to, 0));
        expectSameBits(summed, fromRunning);
        EXPECT_EQ(summed.hasValue, fromRunning.hasValue);
        EXPECT_EQ(std::bit_cast<uint64_t>(summed.cumulativeWork),
            std::bit_cast<uint64_t>(days.at(size_t(std::min<int64_t>(period.to, 60) - 1)).cumulativeWork));
    }
}

TEST(UsageDetailValues, DaysSetAsAWholeReadAndChangeAsDaysSetOneByOne)
{
    // An array set whole keeps repeating records once; whatever it holds, it must read, change and add up
    // as the same days set one at a time do.
    const PLDuration wide = PLDuration(std::numeric_limits<int32_t>::max()) + 1;
    std::vector<PLUsageDetailValue> manyRecords(300);
    for (size_t i = 0; i < manyRecords.size(); ++i)
        manyRecords[i] = record(480, double(i) * 0.5, 0, 0, 0, double(i));
    std::vector<PLUsageDetailValue> signedZeros = weeks(20, record(480, 480, 0, 0, 0, 480));
    signedZeros[7].work = -0.0;
    signedZeros[8].cost = -0.0;
    signedZeros[9].overAllocated = true;
    std::vector<PLUsageDetailValue> extras = weeks(20, record(480, 480, 0, 0, 0, 480));
    extras[3] = record(420, 500, 80, 200, 20, 500, 220);
    extras[10].actualCost = -0.0;
    // Three records in turn: each day differs from the day before and from the record before that.
    std::vector<PLUsageDetailValue> inTurn(30);
    for (size_t i = 0; i < inTurn.size(); ++i)
        inTurn[i] = record(480, double(i % 3) * 120, 0, 0, 0, double(i % 3));
    std::vector<PLUsageDetailValue> wideDuration = weeks(20, record(480, 480));
    wideDuration[12].duration = wide;
    const struct
    {
        const char* name;
        std::vector<PLUsageDetailValue> days;
    } cases[] = {
        { "working weeks", weeks(350, record(480, 480, 0, 0, 0, 480)) },
        { "every day its own record", manyRecords },
        { "signed zeros and a flag", signedZeros },
        { "three records in turn", inTurn },
        { "overtime and actual figures", extras },
        { "a duration beyond 32 bits", wideDuration },
        { "one day", { record(60, 30) } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const int64_t count = int64_t(test.days.size());
        PLUsageDetailValues whole;
        PLUsageDetailValues oneByOne;
        // A rebuild of an array that held other days first, as a recalculation makes it.
        whole.allocate(tpAt(0, 8), count);
        whole.setAll(weeks(size_t(count), record(240, 1, 2, 3, 4, 5, 6)).data());
        whole.allocate(tpAt(0, 8), count);
        whole.setAll(test.days.data());
        oneByOne.allocate(tpAt(0, 8), count);
        for (size_t i = 0; i < test.days.size(); ++i)
            oneByOne.set(i, test.days[i]);
        expectSameDays(whole, oneByOne);
        EXPECT_EQ(
            whole.sumOfDays(tpAt(0, 0), tpAt(count, 0)).work, oneByOne.sumOfDays(tpAt(0, 0), tpAt(count, 0)).work);

        // Changing one day, adding into days and flagging one keep every other day as it was.
        const size_t last = test.days.size() - 1;
        for (PLUsageDetailValues* days : { &whole, &oneByOne }) {
            days->set(last, record(15, 15, 0, 0, 0, 2));
            days->add(0, record(480, 240, 0, 0, 0, 240), true);
            days->setOverAllocated(last / 2, true);
        }
        expectSameDays(whole, oneByOne);
    }
}

TEST(UsageDetailValues, RunOfDaysAddsAsEachDayAddedAlone)
{
    // Tasks and resources take an assignment's days as one run: the run must sum, flag over-allocation and
    // raise the peak units exactly as adding each day alone does, also where a day brings figures kept
    // apart or a duration beyond 32 bits, and on every day after the figures kept apart began.
    std::vector<PLUsageDetailValue> mixed = weeks(21, record(480, 480, 0, 0, 0, 480));
    mixed[2].work = 720;
    mixed[9] = record(480, 600, 120, 100, 0, 600, 100);
    mixed[15].duration = std::numeric_limits<int32_t>::max();
    // A started assignment: actual work and cost on its first days, overtime on some, signed zeros among
    // them, over its units on one.
    std::vector<PLUsageDetailValue> started = weeks(19, record(480, 480, 0, 0, 0, 480));
    for (size_t i = 0; i < 8; ++i)
        started[i] = i % 7 < 5 ? record(480, 480, i % 3 == 0 ? 60 : 0, 480, 0, 480, 480) : record(0, 0);
    started[3].actualCost = -0.0;
    started[4].overtimeWork = -0.0;
    started[11].work = 1200;
    // Only actual cost kept apart (a cost resource's days add no work).
    std::vector<PLUsageDetailValue> actualCostOnly = weeks(12, record(480, 0, 0, 0, 0, 50));
    actualCostOnly[5] = record(0, 0, 0, 0, 0, 20, 20);
    const struct
    {
        const char* name;
        std::vector<PLUsageDetailValue> run;
    } cases[] = {
        { "figures kept apart and a duration beyond 32 bits", mixed },
        { "a started assignment", started },
        { "actual cost only", actualCostOnly },
    };
    const double maxUnits = 1.0;
    for (const auto& test : cases) {
        const std::vector<PLUsageDetailValue>& run = test.run;
        for (const bool withWork : { true, false }) {
            SCOPED_TRACE(testing::Message() << test.name << (withWork ? ", with work" : ", without work"));
            PLUsageDetailValues byRun;
            PLUsageDetailValues byDay;
            for (PLUsageDetailValues* days : { &byRun, &byDay }) {
                days->allocate(tpAt(0, 8), 24);
                days->add(1, record(480, 240), true);
                days->add(17, record(480, 240), true); // with mixed[15], beyond 32 bits
            }
            bool overAllocated = byRun.addRun(2, run.data(), run.size(), withWork, &maxUnits);
            EXPECT_FALSE(byRun.addRun(0, run.data(), 1, withWork, nullptr));
            bool dayOverAllocated = false;
            for (size_t i = 0; i < run.size(); ++i) {
                const double units = byDay.add(2 + i, run[i], withWork);
                byDay.setOverAllocated(2 + i, units > maxUnits);
                dayOverAllocated = dayOverAllocated || units > maxUnits;
            }
            byDay.add(0, run[0], withWork);
            EXPECT_EQ(overAllocated, dayOverAllocated);
            expectSameDays(byRun, byDay);
        }
    }
}

TEST(UsageDetailValues, ADayWorkedAtItsMaximumIsNotOverAllocated)
{
    // Three assignments fill a day of 480 minutes at 10, 30 and 60 %: their works (48, 144 and 480 * 0.6)
    // sum a hair above 480, which must not count as more than the resource's 100 %.
    const double third = 480 * (1 - 0.1 - 0.3);
    ASSERT_GT(48.0 + 144.0 + third, 480.0);
    const double maxUnits = 1.0;
    for (const bool byRun : { true, false }) {
        SCOPED_TRACE(byRun ? "a run" : "each day");
        PLUsageDetailValues days;
        days.allocate(tpAt(0, 8), 1);
        bool overAllocated = false;
        for (const double work : { 48.0, 144.0, third }) {
            const PLUsageDetailValue value = record(480, work);
            overAllocated = byRun ? days.addRun(0, &value, 1, true, &maxUnits)
                                  : unitsExceedMaximum(days.add(0, value, true), maxUnits);
        }
        EXPECT_FALSE(overAllocated);
        EXPECT_EQ(std::llround(days.peakUnits() * 100), 100);
    }
    EXPECT_TRUE(unitsExceedMaximum(1.001, 1.0));
    EXPECT_FALSE(unitsExceedMaximum(1.0, 1.0));
}
