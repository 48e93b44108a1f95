/*
 * Checks the values a single period derives from its fields, the totals and dates that
 * updateSummaries works out from a list of periods, and the copying, undoing and printing of the
 * data. The summary tests hand in periods with setData and call updateSummaries before they read
 * totals, completeThrough or resume. Work is the sum of regular work and overtime, and actualWork
 * likewise includes actual overtime. Splits take up time in offsets but add nothing to duration or
 * work. Copies and undo dictionaries carry periods from one state or distribution to another,
 * while the owner stays where it was.
 */
#include "TimephasedTestSupport.h"
#include "model/exchange/PLXMLTimephaseDataItem.h"

#include <gtest/gtest.h>

namespace {

// Actual duration is the time the done work takes at the regular rate: 100 of 240 minutes in a
// period of 480 gives 480 * 100 / 240 = 200. With 360 regular minutes the result is 133.33, cut to
// 133. A period done in full counts whole, whatever its rate.
TEST(TimephasedItem, DerivedValues)
{
    struct Case
    {
        const char* name;
        PLTimePhasedDataItem item;
        PLDuration actualDuration;
        // Regular work divided by duration, so 360 / 480 = 0.75. Overtime does not count, and a
        // period without duration gives 0.
        double peakUnits;
    };
    const Case cases[] = {
        { "all done", PLTimePhasedDataItem({ .duration = 480, .regularWork = 480, .actualWork = 480 }), 480, 1.0 },
        { "all done without regular work",
            PLTimePhasedDataItem({ .duration = 480, .overtimeWork = 60, .actualWork = 60, .actualOvertimeWork = 60 }),
            480, 0.0 },
        { "part done", PLTimePhasedDataItem({ .duration = 480, .regularWork = 240, .actualWork = 100 }), 200, 0.5 },
        { "part done, truncated", PLTimePhasedDataItem({ .duration = 480, .regularWork = 360, .actualWork = 100 }), 133,
            0.75 },
        { "other actual without regular work",
            PLTimePhasedDataItem({ .duration = 480, .overtimeWork = 60, .actualWork = 30, .actualOvertimeWork = 30 }),
            0, 0.0 },
        { "no duration", PLTimePhasedDataItem({ .regularWork = 50, .actualWork = 10 }), 0, 0.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.item.actualDuration(), c.actualDuration);
        EXPECT_EQ(c.item.remainingDuration(), c.item.duration() - c.actualDuration);
        EXPECT_DOUBLE_EQ(c.item.peakUnits(), c.peakUnits);
    }
}

// Compares rates rather than amounts, so periods of different length can match: 240 in 480 minutes
// and 480 in 960 are both 0.5, and the overtime is 0.1 in both. A modified period is unequal even
// to one with the same rates, which keeps a manual edit from being merged away.
TEST(TimephasedItem, AreUnitsEqual)
{
    PLTimePhasedDataItem modified({ .duration = 480, .regularWork = 480 });
    modified.setModified(true);
    struct Case
    {
        const char* name;
        PLTimePhasedDataItem a;
        PLTimePhasedDataItem b;
        bool equal;
    };
    const Case cases[] = {
        { "same rates, other lengths",
            PLTimePhasedDataItem({ .duration = 480, .regularWork = 240, .overtimeWork = 48 }),
            PLTimePhasedDataItem({ .duration = 960, .regularWork = 480, .overtimeWork = 96 }), true },
        { "other regular rate", PLTimePhasedDataItem({ .duration = 480, .regularWork = 240 }),
            PLTimePhasedDataItem({ .duration = 480, .regularWork = 241 }), false },
        { "other actual rate", PLTimePhasedDataItem({ .duration = 480, .regularWork = 480, .actualWork = 10 }),
            PLTimePhasedDataItem({ .duration = 480, .regularWork = 480 }), false },
        { "modified never merges", modified, PLTimePhasedDataItem({ .duration = 480, .regularWork = 480 }), false },
        { "split against work", tpSplit(0, 0, 480), PLTimePhasedDataItem({ .duration = 480 }), false },
        { "zero durations compare regular work only", PLTimePhasedDataItem({ .regularWork = 5, .overtimeWork = 1 }),
            PLTimePhasedDataItem({ .regularWork = 5, .overtimeWork = 3 }), true },
        { "zero against non-zero duration", PLTimePhasedDataItem(), PLTimePhasedDataItem({ .duration = 480 }), false },
        { "non-zero against zero duration", PLTimePhasedDataItem({ .duration = 480 }), PLTimePhasedDataItem(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.areUnitsEqual(c.b), c.equal);
    }
}

// Work is printed as the sum of regular work and overtime, 400 + 80 = 480. The dates between the
// two checked parts are not compared.
TEST(TimephasedItem, Description)
{
    const PLTimePhasedDataItem item = tpDay(0, { .regularWork = 400, .overtimeWork = 80, .actualWork = 10 });
    const QString text = item.description();
    EXPECT_TRUE(text.startsWith(QStringLiteral("PLTimephasedDataItem:\nFrom: ")));
    EXPECT_TRUE(text.contains(QStringLiteral(
        "Offset: 0, Duration: 480, Work: 480.000000, RegWork: 400.000000, OtWork: 80.000000, AWork: 10.000000, "
        "AOtWork: 0.000000")));
}

class TimephasedSummaries : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 720);
        owner->build();
    }
    // Reaches the distribution through the owner on each call, so it is usable only after SetUp
    // has run build().
    PLTimephasedData& data() { return *owner->data; }
    std::shared_ptr<TestTimephasedOwner> owner;
};

// The split shifts the last period to offset 960 but is reported only as splitDuration, so the
// duration stays at two days of 480. Cumulative work stands still across it: 540, 540, then 780.
TEST_F(TimephasedSummaries, SplitsCountInOffsetsNotInDuration)
{
    data().setData({ tpDay(0, { .regularWork = 480, .overtimeWork = 60 }), tpSplit(tpAt(1, 8), tpAt(1, 17), 480),
        tpDay(2, { .regularWork = 240 }) });
    data().setFinish(tpAt(2, 17));
    data().updateSummaries();
    EXPECT_EQ(data().duration(), 960);
    EXPECT_EQ(data().splitDuration(), 480);
    EXPECT_EQ(data().data()[1].offset(), 480);
    EXPECT_EQ(data().data()[2].offset(), 960);
    EXPECT_DOUBLE_EQ(data().data()[0].cummulativeWork(), 540);
    EXPECT_DOUBLE_EQ(data().data()[1].cummulativeWork(), 540);
    EXPECT_DOUBLE_EQ(data().data()[2].cummulativeWork(), 780);
    EXPECT_DOUBLE_EQ(data().regularWork(), 720);
    EXPECT_DOUBLE_EQ(data().overtimeWork(), 60);
    EXPECT_EQ(data().completeThrough(), tpAt(0, 8));
}

// updateSummaries keeps the Custom contour only while some period is marked as modified. Once the
// edited period is replaced, the same call falls back to Flat.
TEST_F(TimephasedSummaries, CustomContourLastsWhileAPeriodIsModified)
{
    PLTimePhasedDataItem edited = tpDay(0, { .regularWork = 100 });
    edited.setModified(true);
    data().setData({ edited, tpDay(1, { .regularWork = 480 }) });
    data().setWorkContour(PLWorkContour::Custom);
    data().updateSummaries();
    EXPECT_EQ(data().workContour(), PLWorkContour::Custom);

    data().setData({ tpDay(1, { .regularWork = 480 }) });
    data().updateSummaries();
    EXPECT_EQ(data().workContour(), PLWorkContour::Flat);
}

// The first list has 480 minutes done on Monday and 480 * 60 / 240 = 120 on Tuesday, together 600.
// That ends in the middle of the morning, so resume is the same minute as completeThrough.
TEST_F(TimephasedSummaries, ActualDurationDecidesCompleteThroughAndResume)
{
    // Done work that covers the first 600 of 960 minutes: Tuesday 10:00.
    data().setData(
        { tpDay(0, { .regularWork = 480, .actualWork = 480 }), tpDay(1, { .regularWork = 240, .actualWork = 60 }) });
    data().setFinish(tpAt(1, 17));
    data().updateSummaries();
    EXPECT_EQ(data().actualDuration(), 600);
    EXPECT_EQ(data().completeThrough(), tpAt(1, 10));
    EXPECT_EQ(data().resume(), tpAt(1, 10));

    // A period done in full counts its whole duration, even without regular work.
    data().setData({ tpDay(0, { .overtimeWork = 120, .actualWork = 120, .actualOvertimeWork = 120 }),
        tpDay(1, { .regularWork = 480, .actualWork = 480 }) });
    data().updateSummaries();
    EXPECT_EQ(data().actualDuration(), 960);
    EXPECT_EQ(data().completeThrough(), tpAt(1, 17));
    // Nothing remains after the last period, so resume stays at the finish instead of moving on to
    // the next morning.
    EXPECT_EQ(data().resume(), tpAt(1, 17));

    // Done up to an end of day: the remaining work resumes the next working morning.
    data().setData({ tpDay(0, { .regularWork = 480, .actualWork = 480 }), tpDay(1, { .regularWork = 480 }) });
    data().updateSummaries();
    EXPECT_EQ(data().completeThrough(), tpAt(0, 17));
    EXPECT_EQ(data().resume(), tpAt(1, 8));
}

// The owner's fields are changed after build(), so the expected values show that updateSummaries
// reads the owner again when the list is empty. Regular work is the owner's work less overtime:
// 720 - 30 = 690.
TEST_F(TimephasedSummaries, WithoutPeriodsTheTotalsMirrorTheOwner)
{
    owner->m_overtimeWork = 30;
    owner->m_actualWork = 100;
    owner->m_actualDuration = 100;
    data().setData({});
    data().updateSummaries();
    EXPECT_EQ(data().start(), owner->m_start);
    EXPECT_EQ(data().finish(), owner->m_finish);
    EXPECT_EQ(data().duration(), 960);
    EXPECT_EQ(data().actualDuration(), 100);
    EXPECT_DOUBLE_EQ(data().regularWork(), 690);
    EXPECT_DOUBLE_EQ(data().overtimeWork(), 30);
    EXPECT_DOUBLE_EQ(data().actualWork(), 100);
}

TEST(TimephasedCopy, CopiesShareNoPeriodAndHaveNoOwner)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    PLTimephasedData& data = owner->build();
    data.setWorkContour(PLWorkContour::Bell);
    data.initUsageDetailValues();
    // Bell stretches 2400 minutes to 4800, ten working days. From Monday to the Friday of the
    // following week that covers 12 calendar days, weekend included, with one value for each.
    ASSERT_EQ(data.usageDetailValuesCount(), 12u);

    auto copy = data.copy();
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_EQ(copy->workContour(), PLWorkContour::Bell);
    EXPECT_EQ(copy->start(), data.start());
    EXPECT_EQ(copy->finish(), data.finish());
    EXPECT_EQ(copy->duration(), data.duration());
    EXPECT_DOUBLE_EQ(copy->work(), data.work());
    EXPECT_EQ(copy->usageDetailValuesCount(), data.usageDetailValuesCount());
    EXPECT_TRUE(copy->baselineCostData().isEmpty());
    ASSERT_EQ(copy->data().size(), data.data().size());

    // The edit goes into a list taken from the copy and back into the copy, so a 999 in the source
    // would mean that the two share periods.
    PLTimePhasedDataItemList changed = copy->data();
    changed[0].setRegularWork(999);
    copy->setData(changed);
    EXPECT_NE(data.data()[0].regularWork(), 999);

    // updateValues into an owned distribution keeps that owner.
    auto other = TestTimephasedOwner::make(tpAt(0, 8), 480, 480);
    PLTimephasedData& target = other->build();
    target.updateValues(copy.get());
    EXPECT_EQ(target.parent(), other.get());
    EXPECT_DOUBLE_EQ(target.data()[0].regularWork(), 999);
    // Passing null leaves the target as it is, including the periods it has just taken over.
    target.updateValues(nullptr);
    EXPECT_DOUBLE_EQ(target.data()[0].regularWork(), 999);
}

// The dictionary brings back the periods and their totals but not the contour. After the first
// restore the distribution has one flat period of 2400 minutes while workContour() still says
// BackLoaded.
TEST(TimephasedCopy, UndoDictionaryRestoresPeriodsButNotTheContour)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    PLTimephasedData& data = owner->build();
    const QVariantMap flat = data.undoDictionary();
    ASSERT_TRUE(flat.contains(QStringLiteral("PLTimephasedData")));

    data.setWorkContour(PLWorkContour::BackLoaded);
    ASSERT_EQ(data.duration(), 4000);
    // Taken before the flat state is restored, so that the same distribution can be moved back and
    // then forward again.
    const QVariantMap contoured = data.undoDictionary();

    data.setUndoDictionary(flat);
    ASSERT_EQ(data.data().size(), 1);
    EXPECT_EQ(data.duration(), 2400);
    EXPECT_DOUBLE_EQ(data.data()[0].cummulativeWork(), 2400);
    EXPECT_EQ(data.workContour(), PLWorkContour::BackLoaded);

    data.setUndoDictionary(contoured);
    EXPECT_EQ(data.data().size(), 6);
    EXPECT_EQ(data.duration(), 4000);

    // A dictionary without the key changes nothing.
    data.setUndoDictionary({ { QStringLiteral("Other"), 1 } });
    EXPECT_EQ(data.data().size(), 6);
}

} // namespace

// A failing comparison shows the values of periods, day records and exchange records.
TEST(TimephasedData, ValuesPrintTheirFields)
{
    // Work and the split flag are set together, an unusual mix, so that one period shows both in
    // its text.
    const PLTimePhasedDataItem item = tpDay(0, { .regularWork = 240, .isSplit = true });
    const std::string period = testing::PrintToString(item);
    EXPECT_NE(period.find("2025-03-03T08:00:00 to 2025-03-03T17:00:00"), std::string::npos) << period;
    EXPECT_NE(period.find("duration 480, regular 240"), std::string::npos) << period;
    EXPECT_NE(period.find("split"), std::string::npos) << period;

    PLUsageDetailValue day;
    day.work = 120;
    day.overAllocated = true;
    const std::string usage = testing::PrintToString(day);
    EXPECT_NE(usage.find("work 120"), std::string::npos) << usage;
    EXPECT_NE(usage.find("over-allocated"), std::string::npos) << usage;

    PLXMLTimephaseDataItem record;
    record.setType(2);
    record.setValue(QStringLiteral("PT8H0M0S"));
    EXPECT_NE(testing::PrintToString(record).find("type 2"), std::string::npos);
}
