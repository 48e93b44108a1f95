/*
 * Writes timephased distributions to archive bytes, reads them back and checks what decoding
 * keeps, moves, repairs or bounds. In most tests an owner is archived together with its
 * distribution, and the decoded pair must agree on dates and point at each other; others archive
 * the distribution by itself or in a list with two owners. The classes are registered before each
 * test, and a static start override, which lets a test move the owner between building and
 * reading, is cleared after each one. The last test covers the separate value for baseline figures
 * of a day.
 */
#include "TimephasedTestSupport.h"
#include "model/entries/PLWorkArithmetic.h"
#include "model/timephased/PLBaseUsageDetailValue.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class TimephasedArchive : public ::testing::Test
{
protected:
    void SetUp() override { TestTimephasedOwner::registerClasses(); }
    // The override is static and outlives the test. Left set, it would move the owners of later
    // tests as well; TearDown also runs when an ASSERT has ended a test early.
    void TearDown() override { TestTimephasedOwner::s_startOverride = PLNoDate; }

    // Returns null if the root cannot be read as an owner, so callers assert on the result before
    // they use it. The check in here is an EXPECT because ASSERT returns without a value and does
    // not compile in a function that returns one.
    static std::shared_ptr<TestTimephasedOwner> roundTrip(const std::shared_ptr<TestTimephasedOwner>& owner)
    {
        const QByteArray bytes = PLArchiveWriter::archivedData(codingVariant(owner));
        PLError error;
        const QVariant root = PLArchiveReader::unarchivedObject(bytes, &error);
        auto decoded = codingObject<TestTimephasedOwner>(root);
        EXPECT_TRUE(decoded) << error.localizedDescription().toStdString();
        return decoded;
    }
};

// Compares field by field, dates and durations exactly and work within the rounding that
// EXPECT_DOUBLE_EQ allows. A NaN on either side fails, since it equals nothing.
void expectSamePeriods(const PLTimephasedData& a, const PLTimephasedData& b)
{
    // Guards the indexing below. A failure here leaves this helper only, and the calling test goes
    // on.
    ASSERT_EQ(a.data().size(), b.data().size());
    for (qsizetype i = 0; i < a.data().size(); ++i) {
        const PLTimePhasedDataItem& x = a.data()[i];
        const PLTimePhasedDataItem& y = b.data()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(x.start(), y.start());
        EXPECT_EQ(x.finish(), y.finish());
        EXPECT_EQ(x.offset(), y.offset());
        EXPECT_EQ(x.duration(), y.duration());
        EXPECT_DOUBLE_EQ(x.regularWork(), y.regularWork());
        EXPECT_DOUBLE_EQ(x.overtimeWork(), y.overtimeWork());
        EXPECT_DOUBLE_EQ(x.actualWork(), y.actualWork());
        EXPECT_DOUBLE_EQ(x.actualOvertimeWork(), y.actualOvertimeWork());
        EXPECT_DOUBLE_EQ(x.cummulativeWork(), y.cummulativeWork());
        EXPECT_EQ(x.modified(), y.modified());
        EXPECT_EQ(x.isSplit(), y.isSplit());
    }
}

// Takes a distribution through the archive with overtime, a contour that is not flat and baseline
// costs, which are held in a list apart from the work periods.
TEST_F(TimephasedArchive, RoundTripKeepsPeriodsContourAndOwner)
{
    // Of the 2,400 minutes of work 240 become overtime, which leaves 2,160 regular. At a mean
    // level of 0.6 these need 2,160 / 0.6 = 3,600 minutes, more than the 2,400 the owner is made
    // with.
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 2400);
    owner->m_overtimeWork = 240;
    PLTimephasedData& data = owner->build();
    data.setWorkContour(PLWorkContour::BackLoaded);
    // The owner's finish follows its distribution, as a real owner's does.
    owner->m_finish = data.finish();
    // The duration has to follow along with the finish: the owner was made with 2,400 minutes, and
    // its distribution now takes 3,600.
    owner->m_duration = data.duration();
    auto cost = std::make_shared<PLTimePhasedBaselineCostDataItem>();
    cost->setStart(tpAt(0, 8));
    cost->setFinish(tpAt(0, 17));
    // From 08:00 to 17:00 is 540 minutes by the clock, of which 480 count as duration.
    cost->setDuration(480);
    cost->setCost(12.5);
    cost->setCummulativeCost(12.5);
    data.setBaselineCostData({ cost });

    auto decoded = roundTrip(owner);
    ASSERT_TRUE(decoded && decoded->data);
    const PLTimephasedData& copy = *decoded->data;
    // The parent must be the newly decoded owner, not the one that was archived, which is still
    // alive here.
    EXPECT_EQ(copy.parent(), decoded.get());
    EXPECT_EQ(copy.workContour(), PLWorkContour::BackLoaded);
    EXPECT_EQ(copy.start(), data.start());
    EXPECT_EQ(copy.finish(), data.finish());
    expectSamePeriods(copy, data);
    // The 2,160 min of regular work beside the 240 of overtime, at 100 % at the contour's peak and its mean level
    // of 0.6 below it.
    EXPECT_EQ(copy.duration(), 3600);
    EXPECT_DOUBLE_EQ(copy.work(), data.work());
    EXPECT_DOUBLE_EQ(copy.overtimeWork(), data.overtimeWork());
    ASSERT_EQ(copy.baselineCostData().size(), 1);
    EXPECT_DOUBLE_EQ(copy.baselineCostData()[0]->cost(), 12.5);
    EXPECT_EQ(copy.baselineCostData()[0]->duration(), 480);
}

// Periods edited by hand must come back as they were, with the modified mark and the split, and
// not be laid out again from the owner's duration and work.
TEST_F(TimephasedArchive, EditedPeriodsSurviveWhenTheDatesMatch)
{
    // The figures match the periods set below: the two days with work make 960 minutes of duration
    // and 480 + 240 = 720 of work. The split day between them adds to neither.
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 720);
    PLTimephasedData& data = owner->build();
    PLTimePhasedDataItem edited = tpDay(0, { .regularWork = 480 });
    edited.setModified(true);
    data.setData({ edited, tpSplit(tpAt(1, 8), tpAt(1, 17), 480), tpDay(2, { .regularWork = 240 }) });
    data.setWorkContour(PLWorkContour::Custom);
    data.setFinish(tpAt(2, 17));
    // Comes after the periods are replaced, so that the totals are those of the new list, with the
    // split day counted as 480 minutes of split duration.
    data.updateSummaries();
    // Brings the owner to the same last day as its periods; the split has pushed them one day past
    // the two that 960 minutes fill.
    owner->m_finish = tpAt(2, 17);

    auto decoded = roundTrip(owner);
    ASSERT_TRUE(decoded && decoded->data);
    expectSamePeriods(*decoded->data, data);
    EXPECT_EQ(decoded->data->workContour(), PLWorkContour::Custom);
    EXPECT_EQ(decoded->data->splitDuration(), 480);
}

// When the owner starts elsewhere on reading, its periods shift with it and keep their distances,
// work and split.
TEST_F(TimephasedArchive, AMovedOwnerMovesThePeriods)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 720);
    PLTimephasedData& data = owner->build();
    data.setData(
        { tpDay(0, { .regularWork = 480 }), tpSplit(tpAt(1, 8), tpAt(1, 17), 480), tpDay(2, { .regularWork = 240 }) });
    data.setFinish(tpAt(2, 17));
    data.updateSummaries();

    // Set once the periods stand on days 0 to 2, so the new start first matters in the round trip.
    // Day 0 becomes day 7, the split moves from day 1 to 8 and the last period from day 2 to 9.
    TestTimephasedOwner::s_startOverride = tpAt(7, 8);
    auto decoded = roundTrip(owner);
    ASSERT_TRUE(decoded && decoded->data);
    const PLTimephasedData& moved = *decoded->data;
    EXPECT_EQ(moved.start(), tpAt(7, 8));
    ASSERT_EQ(moved.data().size(), 3);
    EXPECT_EQ(moved.data()[0].start(), tpAt(7, 8));
    EXPECT_EQ(moved.data()[1].start(), tpAt(8, 8));
    EXPECT_EQ(moved.data()[2].start(), tpAt(9, 8));
    EXPECT_EQ(moved.data()[2].finish(), tpAt(9, 17));
    EXPECT_EQ(moved.finish(), tpAt(9, 17));
    EXPECT_EQ(moved.splitDuration(), 480);
    EXPECT_DOUBLE_EQ(moved.work(), 720);
}

// An owner that starts outside working time (a project without tasks, its summary from 08:00 to 17:00 of a Sunday):
// periods laid out from its start begin at its first working minute, Monday morning, past its finish. They are in
// place, and a read keeps them; laid out again within the span, which holds no working time, they came back empty.
TEST_F(TimephasedArchive, PeriodsLaidOutFromAStartOutsideWorkingTimeStayInPlace)
{
    auto owner = TestTimephasedOwner::make(tpAt(6, 8), 0, 0, PLTimephasedOwnerKind::Task);
    owner->m_finish = tpAt(6, 17);
    PLTimephasedData& data = owner->build();
    data.setData({ tpDay(7, { .regularWork = 480 }) });
    // The span is put back on the Sunday, while the one period lies on the Monday after it. This
    // is the state that a read must not mistake for a moved owner.
    data.setStart(tpAt(6, 8));
    data.setFinish(tpAt(6, 17));
    data.updateSummaries();
    // The duration counts the period and not the span, which holds no working time. Without this
    // the comparison after the read would prove nothing.
    ASSERT_EQ(data.duration(), 480);

    auto decoded = roundTrip(owner);
    ASSERT_TRUE(decoded && decoded->data);
    expectSamePeriods(*decoded->data, data);
    EXPECT_EQ(decoded->data->duration(), 480);
    EXPECT_EQ(decoded->data->start(), tpAt(6, 8));
    EXPECT_EQ(decoded->data->finish(), tpAt(6, 17));
}

// An empty list is filled from the owner's own figures: 960 minutes from day 0 at 08:00 are two
// days of 480, ending on day 1 at 17:00, with the 480 minutes of work spread over them.
TEST_F(TimephasedArchive, NoPeriodsBecomeOneFlatPeriod)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 480);
    owner->build().setData({});
    auto decoded = roundTrip(owner);
    ASSERT_TRUE(decoded && decoded->data);
    ASSERT_EQ(decoded->data->data().size(), 1);
    EXPECT_EQ(decoded->data->data()[0].duration(), 960);
    EXPECT_DOUBLE_EQ(decoded->data->work(), 480);
    EXPECT_EQ(decoded->data->finish(), tpAt(1, 17));
}

// Each damaged value falls back by itself and the rest is still read: work that is NaN or infinite
// becomes 0, an unknown contour becomes flat, and a cost that is negative or NaN becomes 0.
TEST_F(TimephasedArchive, DamagedValuesAreReplaced)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 480, 480);
    PLTimephasedData& data = owner->build();
    data.setData({ tpDay(0, { .regularWork = nan, .overtimeWork = std::numeric_limits<double>::infinity() }) });
    data.setWorkContour(static_cast<PLWorkContour>(42)); // a number no contour has
    auto negative = std::make_shared<PLTimePhasedBaselineCostDataItem>();
    negative->setCost(-5);
    negative->setCummulativeCost(nan);
    data.setBaselineCostData({ negative });

    auto decoded = roundTrip(owner);
    ASSERT_TRUE(decoded && decoded->data);
    const PLTimephasedData& repaired = *decoded->data;
    EXPECT_EQ(repaired.workContour(), PLWorkContour::Flat);
    ASSERT_EQ(repaired.data().size(), 1);
    EXPECT_DOUBLE_EQ(repaired.data()[0].regularWork(), 0);
    EXPECT_DOUBLE_EQ(repaired.data()[0].overtimeWork(), 0);
    // Looks beyond the two fields checked above, since a single NaN would spread through the sums
    // into the totals.
    EXPECT_TRUE(tpAllFinite(repaired));
    ASSERT_EQ(repaired.baselineCostData().size(), 1);
    EXPECT_DOUBLE_EQ(repaired.baselineCostData()[0]->cost(), 0);
    EXPECT_DOUBLE_EQ(repaired.baselineCostData()[0]->cummulativeCost(), 0);
}

TEST_F(TimephasedArchive, ValuesBeyondAnyPlanAreBounded)
{
    // Finite but absurd values: work past the range of a duration, spans of 2^63 minutes, dates at the
    // ends of 64 bits. Used as read they overflowed the conversions and the date arithmetic.
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    // The start lies near the upper end of 64 bits and the finish one above PLNoDate, so it does
    // not count as a missing date. Work of 5e22 minutes is far beyond the roughly 9.2e18 that a
    // 64-bit integer holds.
    PLTimephasedData& data = owner->build();
    data.setData({ PLTimePhasedDataItem({ .start = std::numeric_limits<int64_t>::max() - 5,
        .finish = PLNoDate + 1,
        .duration = std::numeric_limits<int64_t>::max(),
        .regularWork = 5e22,
        .overtimeWork = -5.5e20,
        .actualWork = 1e300 }) });

    auto decoded = roundTrip(owner);
    ASSERT_TRUE(decoded && decoded->data);
    // Work is compared by its absolute value because the overtime goes in negative: the bound has
    // to hold on both sides of zero.
    for (const PLTimePhasedDataItem& item : decoded->data->data()) {
        EXPECT_LE(item.duration(), PLMaxFileDuration);
        EXPECT_LE(std::fabs(item.regularWork()), PLMaxFileWorkMinutes);
        EXPECT_LE(std::fabs(item.overtimeWork()), PLMaxFileWorkMinutes);
        EXPECT_LE(std::fabs(item.actualWork()), PLMaxFileWorkMinutes);
    }
    // Sums the periods once more, so that the bounded values also go through the arithmetic that
    // the raw ones overflowed.
    decoded->data->updateSummaries();
    EXPECT_TRUE(tpAllFinite(*decoded->data));
    // Laid out again from a span of 2^63 minutes, the period ends with its owner instead of centuries on.
    EXPECT_LE(decoded->data->finish(), decoded->finish());
}

// With the distribution as the root there is no owner to compare with, so its periods stay as
// read. The repair is a separate step that the caller takes after setting the parent.
TEST_F(TimephasedArchive, WithoutItsOwnerTheDataIsRepairedOnceTheOwnerIsSet)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    PLTimephasedData& data = owner->build();
    const QByteArray bytes = PLArchiveWriter::archivedData(codingVariant(owner->data));
    auto decoded = codingObject<PLTimephasedData>(PLArchiveReader::unarchivedObject(bytes));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->parent(), nullptr);
    expectSamePeriods(*decoded, data);

    auto moved = TestTimephasedOwner::make(tpAt(1, 8), 960, 960);
    // The parent has to be set before the repair, which takes the new start from it. From day 1 at
    // 08:00 the 960 minutes fill days 1 and 2, hence the finish on day 2 at 17:00.
    decoded->setParent(moved.get());
    decoded->repairAfterDecoding();
    EXPECT_EQ(decoded->start(), tpAt(1, 8));
    EXPECT_EQ(decoded->data()[0].start(), tpAt(1, 8));
    EXPECT_EQ(decoded->finish(), tpAt(2, 17));
}

TEST_F(TimephasedArchive, AnOwnerFoundOnlyThroughTheDistributionIsNotKept)
{
    // The distribution is the root; its owner reference names an owner that nothing else holds, which
    // dies with the reader. The distribution must not point at it.
    QFile file(QStringLiteral(PLENKO_TEST_DATA_DIR "/fuzz/archive_bin/uaf-timephased-owner.plist"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    auto decoded = codingObject<PLTimephasedData>(PLArchiveReader::unarchivedObject(file.readAll()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->parent(), nullptr);
    // The totals must also work without a parent.
    decoded->updateSummaries();
}

TEST_F(TimephasedArchive, TheDecodingOwnerAdoptsTheDistribution)
{
    // Two owners in one archive: each distribution belongs to the owner that decoded it.
    auto first = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    first->build();
    auto second = TestTimephasedOwner::make(tpAt(2, 8), 480, 480);
    second->build();
    // The second owner's distribution stands first in the list, ahead of both owners, so it is met
    // as an object of its own before the owner it belongs to.
    const QByteArray bytes = PLArchiveWriter::archivedData(
        QVariantList { codingVariant(second->data), codingVariant(first), codingVariant(second) });
    const QVariantList decoded = PLArchiveReader::unarchivedObject(bytes).toList();
    ASSERT_EQ(decoded.size(), 3);
    auto data = codingObject<PLTimephasedData>(decoded[0]);
    auto firstDecoded = codingObject<TestTimephasedOwner>(decoded[1]);
    auto secondDecoded = codingObject<TestTimephasedOwner>(decoded[2]);
    ASSERT_TRUE(data && firstDecoded && secondDecoded);
    EXPECT_EQ(firstDecoded->data->parent(), firstDecoded.get());
    // The same object and not an equal copy: the list entry and the owner's reference lead to one
    // distribution.
    EXPECT_EQ(secondDecoded->data, data);
    EXPECT_EQ(data->parent(), secondDecoded.get());
    // Day 2 is the second owner's start. Had the first owner claimed the distribution, it would
    // have moved to day 0.
    EXPECT_EQ(data->start(), tpAt(2, 8));
}

TEST_F(TimephasedArchive, BaselineDayValues)
{
    auto value = std::make_shared<PLBaseUsageDetailValue>();
    value->setDuration(480);
    value->setBaseWork(240);
    value->setBaseCost(99.5);
    // Work and cost are printed with six decimals, the duration as a whole number.
    EXPECT_EQ(value->description(), QStringLiteral("Duration: 480, Work: 240.000000, Cost: 99.500000"));
    auto decoded = codingObject<PLBaseUsageDetailValue>(
        PLArchiveReader::unarchivedObject(PLArchiveWriter::archivedData(codingVariant(value))));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->duration(), 480);
    EXPECT_DOUBLE_EQ(decoded->baseWork(), 240);
    EXPECT_DOUBLE_EQ(decoded->baseCost(), 99.5);
}

} // namespace
