/*
 * Checks how periods are written as TimephasedData elements and how such elements become periods
 * again. On the way out, the data gives text that readRecords parses back into records, so most
 * tests compare values and not strings. On the way in, records are first collected in
 * PLTimephasedXMLRecords, then normalizeXMLItems turns them into the periods or baseline costs of
 * data that has already been built. Most of the later tests feed it hand-made records that are odd
 * in some way: out of order, without dates, too long or too large.
 */
#include "TimephasedTestSupport.h"
#include "foundation/PLXMLValues.h"
#include "model/entries/PLWorkArithmetic.h"
#include "model/exchange/PLTimephasedXMLContext.h"
#include "model/exchange/PLTimephasedXMLRecords.h"
#include "platform/PLXMLDocumentReader.h"
#include "platform/PLXMLEventParser.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

/// Reads the TimephasedData elements of an Assignment element back into records, the way an owner's element
/// reader hands them to the records' own handler.
class AssignmentReader : public PLXMLDocumentReader
{
public:
    // Called at the start of an element. For a TimephasedData element it pushes a handler that
    // takes over the children and calls back with the finished record. Other names, such as the
    // enclosing Assignment, are passed over. The callback holds this object, which must therefore
    // outlive the parse.
    void didStartElement(PLXMLDocumentReader& reader, const QString& name, const PLXMLAttributes&) override
    {
        if (isXMLElement(name, QLatin1String("TimephasedData")))
            reader.push(PLXMLTimephaseDataItem::xmlElementHandler(
                [this](const PLXMLTimephaseDataItem& record) { records.append(record); }));
    }

    // The finished records, in the order of their elements.
    QList<PLXMLTimephaseDataItem> records;
};

// Wraps the elements in one Assignment, since an XML document needs a single root. A parse error
// fails the test but does not stop it; the records read up to then are still returned.
QList<PLXMLTimephaseDataItem> readRecords(const QString& elements)
{
    AssignmentReader reader;
    PLXMLEventParser parser(QStringLiteral("<Assignment>%1</Assignment>").arg(elements).toUtf8());
    parser.setDelegate(&reader);
    EXPECT_TRUE(parser.parse());
    return reader.records;
}

// A record as a file would give it, with no UID set. The unit does not scale a value written as a
// duration: PT8H0M0S means 480 minutes in the tests with unit 1 and in those with unit 2.
PLXMLTimephaseDataItem record(int64_t type, PLDateTime start, PLDateTime finish, const QString& value, int64_t unit = 2)
{
    PLXMLTimephaseDataItem item;
    item.setType(type);
    item.setStart(start);
    item.setFinish(finish);
    item.setUnit(unit);
    item.setValue(value);
    return item;
}

} // namespace

// Compares the text character by character: the order of the children, the CRLF line ends, and the
// two extra spaces by which children are indented beyond their parent.
TEST(TimephasedXML, OneElementIsWrittenExactly)
{
    QString text;
    PLTimephasedData::addXmlDataItemOfType(
        1, 7, tpAt(0, 8), tpAt(0, 17), 1, QStringLiteral("PT8H0M0S"), QStringLiteral("    "), text);
    EXPECT_EQ(text,
        QStringLiteral("    <TimephasedData>\r\n"
                       "      <Type>1</Type>\r\n"
                       "      <UID>7</UID>\r\n"
                       "      <Start>2025-03-03T08:00:00</Start>\r\n"
                       "      <Finish>2025-03-03T17:00:00</Finish>\r\n"
                       "      <Unit>1</Unit>\r\n"
                       "      <Value>PT8H0M0S</Value>\r\n"
                       "    </TimephasedData>\r\n"));
    QString withoutValue;
    // With a null value the Value element is left out altogether, while the others are still
    // written. Without an indentation the closing tag starts at the margin.
    PLTimephasedData::addXmlDataItemOfType(2, 7, tpAt(0, 8), tpAt(0, 17), 1, QString(), QString(), withoutValue);
    EXPECT_FALSE(withoutValue.contains(QLatin1String("Value")));
    EXPECT_TRUE(withoutValue.endsWith(QLatin1String("<Unit>1</Unit>\r\n</TimephasedData>\r\n")));
}

TEST(TimephasedXML, EachPeriodIsWrittenAsOneRecordOverItsDays)
{
    // Three days of full work, a split day and half a day: the days of a period share its rate, so each period
    // is one record holding its whole work, however long it is.
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 1440, 1440);
    PLTimephasedData& data = owner->build();
    layOutPeriods(data,
        { { .duration = 1440, .regularWork = 1440 }, { .duration = 480, .isSplit = true },
            { .duration = 480, .regularWork = 240 } });
    const QList<PLXMLTimephaseDataItem> records
        = readRecords(data.xmlRepresentationWithIndentation(QString(), 3, PLTimephasedXMLKind::OwnData));
    ASSERT_EQ(records.size(), 3);
    // Monday to Wednesday form one record of 24 hours, Thursday is the split and Friday the half
    // day. The split is written with zero work and keeps its dates, so the gap can be found again
    // on reading.
    const PLDateTime starts[] = { tpAt(0, 8), tpAt(3, 8), tpAt(4, 8) };
    const PLDateTime finishes[] = { tpAt(2, 17), tpAt(3, 17), tpAt(4, 17) };
    const char* values[] = { "PT24H0M0S", "PT0H0M0S", "PT4H0M0S" };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].type(), 1);
        EXPECT_EQ(records[i].uid(), 3);
        EXPECT_EQ(records[i].unit(), 1);
        EXPECT_EQ(records[i].start(), starts[i]);
        EXPECT_EQ(records[i].finish(), finishes[i]);
        EXPECT_EQ(records[i].value(), QLatin1String(values[i]));
    }
}

// The first period starts and finishes at Monday 8:00. A share per day or per minute would give
// nothing for it, so its 30 minutes must appear as a record of their own.
TEST(TimephasedXML, WorkOfAPeriodWithoutWorkingTimeIsWrittenWhole)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 480, 510);
    PLTimephasedData& data = owner->build();
    layOutPeriods(data, { { .regularWork = 30 }, { .duration = 480, .regularWork = 480 } });
    const QList<PLXMLTimephaseDataItem> records
        = readRecords(data.xmlRepresentationWithIndentation(QString(), 1, PLTimephasedXMLKind::OwnData));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].value(), QLatin1String("PT0H30M0S"));
    EXPECT_EQ(records[1].value(), QLatin1String("PT8H0M0S"));
}

TEST(TimephasedXML, ActualWorkIsWrittenBeforeTheRemainingWork)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 1440, 1440);
    PLTimephasedData& data = owner->build();
    // The first period is wholly done: 450 regular and 30 overtime make 480. The second has
    // nothing done yet.
    layOutPeriods(data,
        { { .duration = 480, .regularWork = 450, .overtimeWork = 30, .actualWork = 480, .actualOvertimeWork = 30 },
            { .duration = 960, .regularWork = 960 } });
    const QList<PLXMLTimephaseDataItem> records
        = readRecords(data.xmlRepresentationWithIndentation(QString(), 1, PLTimephasedXMLKind::OwnData));
    ASSERT_EQ(records.size(), 3);
    // Type 2 holds all the work done, overtime included, so it reads 8 hours and not 7.5.
    EXPECT_EQ(records[0].type(), 2);
    EXPECT_EQ(records[0].value(), QLatin1String("PT8H0M0S"));
    // Type 3 repeats the overtime part alone. It is already contained in the type 2 record, so the
    // two must not be added together.
    EXPECT_EQ(records[1].type(), 3);
    EXPECT_EQ(records[1].value(), QLatin1String("PT0H30M0S"));
    // The remaining work starts on Tuesday, after the done period, and holds its two days as 16
    // hours.
    EXPECT_EQ(records[2].type(), 1);
    EXPECT_EQ(records[2].start(), tpAt(1, 8));
    EXPECT_EQ(records[2].value(), QLatin1String("PT16H0M0S"));
}

// The type code depends on the kind and on the number of the baseline together: a task baseline is
// 9 for number 0 but 30 for number 3.
TEST(TimephasedXML, BaselineKindsWriteTheirWorkCodes)
{
    struct Case
    {
        PLTimephasedXMLKind kind;
        int32_t index;
        int64_t type;
    };
    constexpr PLTimephasedXMLKind Task = PLTimephasedXMLKind::TaskBaseline;
    constexpr PLTimephasedXMLKind Resource = PLTimephasedXMLKind::ResourceBaseline;
    constexpr PLTimephasedXMLKind Assignment = PLTimephasedXMLKind::AssignmentBaseline;
    for (const Case& c : { Case { Task, 0, 9 }, Case { Resource, 0, 7 }, Case { Assignment, 0, 4 },
             Case { Task, 3, 30 }, Case { Resource, 3, 32 }, Case { Assignment, 10, 70 } }) {
        SCOPED_TRACE(c.type);
        auto owner = TestTimephasedOwner::make(tpAt(0, 8), 480, 480, PLTimephasedOwnerKind::Baseline);
        // The number is taken from the owner while writing; the call itself passes only the kind.
        owner->m_baselineIndex = c.index;
        owner->build();
        const QList<PLXMLTimephaseDataItem> records
            = readRecords(owner->data->xmlRepresentationWithIndentation(QString(), 1, c.kind));
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records[0].type(), c.type);
        EXPECT_EQ(records[0].value(), QLatin1String("PT8H0M0S"));
    }
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 480, 480);
    owner->build();
    // A kind without a work code gives empty text, not an element with a made-up type.
    EXPECT_TRUE(
        owner->data->xmlRepresentationWithIndentation(QString(), 1, static_cast<PLTimephasedXMLKind>(7)).isEmpty());
}

TEST(TimephasedXML, TaskWithoutWorkWritesNothingUnlessSplit)
{
    auto task = TestTimephasedOwner::make(tpAt(0, 8), 960, 0, PLTimephasedOwnerKind::Task);
    PLTimephasedData& data = task->build();
    // Null and not merely empty, so a caller can tell that there was nothing to write.
    EXPECT_TRUE(data.xmlRepresentationWithIndentation(QString(), 1, PLTimephasedXMLKind::OwnData).isNull());
    // Now the middle day is a split. The gap has to be kept, so all three periods are written
    // although the owner itself has no work.
    layOutPeriods(data,
        { { .duration = 480, .regularWork = 480 }, { .duration = 480, .isSplit = true },
            { .duration = 480, .regularWork = 480 } });
    EXPECT_EQ(readRecords(data.xmlRepresentationWithIndentation(QString(), 1, PLTimephasedXMLKind::OwnData)).size(), 3);
}

// Writes two full days, a split and two days at half rate, then reads them into a second owner
// with the same start, duration and work. 960 + 480 = 1440 minutes of work, over 2400 minutes
// including the split.
TEST(TimephasedXML, RemainingWorkReadBackGivesTheSameDistribution)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 1440);
    PLTimephasedData& data = owner->build();
    layOutPeriods(data,
        { { .duration = 960, .regularWork = 960 }, { .duration = 480, .isSplit = true },
            { .duration = 960, .regularWork = 480 } });
    const QString written
        = data.xmlRepresentationWithIndentation(QStringLiteral("  "), 9, PLTimephasedXMLKind::OwnData);

    auto reread = TestTimephasedOwner::make(tpAt(0, 8), 2400, 1440);
    PLTimephasedData& copy = reread->build();
    PLTimephasedXMLRecords records;
    for (const PLXMLTimephaseDataItem& item : readRecords(written))
        records.addXMLWorkDataItem(item);
    // The records are only collected up to here. This call replaces the built periods with those
    // the records describe.
    copy.normalizeXMLItems(records, PLTimephasedXMLContext {});
    EXPECT_DOUBLE_EQ(copy.work(), 1440);
    EXPECT_EQ(copy.splitDuration(), 480);
    EXPECT_EQ(copy.finish(), data.finish());
    // Writing the copy must give the same text, which covers dates, values and the number of
    // records in one comparison.
    EXPECT_EQ(copy.xmlRepresentationWithIndentation(QStringLiteral("  "), 9, PLTimephasedXMLKind::OwnData), written);
}

// Five daily records, three of 8 hours and two of 4. Neighbours of equal rate are joined, so two
// periods remain: 1440 minutes at full rate and 960 at half rate.
TEST(TimephasedXML, ActualRecordsOfEqualRateMakeOnePeriod)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 1920);
    PLTimephasedData& data = owner->build();
    PLTimephasedXMLRecords records;
    for (int day = 0; day < 3; ++day)
        records.addXMLWorkDataItem(record(2, tpAt(day, 8), tpAt(day, 17), QStringLiteral("PT8H0M0S")));
    for (int day = 3; day < 5; ++day)
        records.addXMLWorkDataItem(record(2, tpAt(day, 8), tpAt(day, 17), QStringLiteral("PT4H0M0S")));
    data.normalizeXMLItems(records, PLTimephasedXMLContext {});
    const PLTimePhasedDataItemList& items = data.data();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].duration(), 1440);
    EXPECT_DOUBLE_EQ(items[0].actualWork(), 1440);
    EXPECT_EQ(items[1].duration(), 960);
    // Done work also counts as planned work: the file gives only actual records, yet the period
    // has 480 of each.
    EXPECT_DOUBLE_EQ(items[1].regularWork(), 480);
    EXPECT_DOUBLE_EQ(items[1].actualWork(), 480);
    EXPECT_DOUBLE_EQ(data.actualWork(), 1920);
}

TEST(TimephasedXML, RecordsOfOneAmountOverOtherSpansKeepTheirDays)
{
    // A day of eight hours, then two days of eight hours together: the same amount, not the same rate. Run
    // together they would give every day 5 h 20 min.
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 1440, 960);
    PLTimephasedData& data = owner->build();
    PLTimephasedXMLRecords records;
    // A rate of 480 / 480 = 1 here and 480 / 960 = 0.5 in the next record, so they must not be
    // joined although both say 8 hours.
    records.addXMLWorkDataItem(record(2, tpAt(0, 8), tpAt(0, 17), QStringLiteral("PT8H0M0S"), 1));
    records.addXMLWorkDataItem(record(2, tpAt(1, 8), tpAt(2, 17), QStringLiteral("PT8H0M0S"), 1));
    data.normalizeXMLItems(records, PLTimephasedXMLContext {});
    const PLTimePhasedDataItemList& items = data.data();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].duration(), 480);
    EXPECT_DOUBLE_EQ(items[0].actualWork(), 480);
    EXPECT_EQ(items[1].duration(), 960);
    EXPECT_DOUBLE_EQ(items[1].actualWork(), 480);
}

TEST(TimephasedXML, WorkDoneAllInOvertimeIsWrittenAndReadBack)
{
    // A minute of working time in which an hour was done in overtime: no regular work, but work done. It
    // was once written as no work at all, and the hour was lost.
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 481, 540);
    owner->m_overtimeWork = 60;
    owner->m_actualWork = 120;
    owner->m_actualOvertimeWork = 60;
    PLTimephasedData& data = owner->build();
    // 60 overtime minutes, 60 regular ones done and 420 still to do make 540. The working time is
    // 1 + 60 + 420 = 481 minutes.
    layOutPeriods(data,
        { { .duration = 1, .overtimeWork = 60, .actualWork = 60, .actualOvertimeWork = 60 },
            { .duration = 60, .regularWork = 60, .actualWork = 60 }, { .duration = 420, .regularWork = 420 } });
    const QList<PLXMLTimephaseDataItem> written
        = readRecords(data.xmlRepresentationWithIndentation(QString(), 1, PLTimephasedXMLKind::OwnData));
    ASSERT_EQ(written.size(), 5);
    // The work done in the first minute is the whole hour, far more than its working time, and is
    // not cut down to it.
    EXPECT_EQ(written[0].value(), QLatin1String("PT1H0M0S"));
    EXPECT_EQ(written[2].type(), 3);
    EXPECT_EQ(written[2].value(), QLatin1String("PT1H0M0S"));

    auto reread = TestTimephasedOwner::make(tpAt(0, 8), 481, 540);
    // The second owner is given the overtime total but no work done; the 120 minutes checked below
    // have to come from the records.
    reread->m_overtimeWork = 60;
    PLTimephasedData& copy = reread->build();
    PLTimephasedXMLRecords records;
    for (const PLXMLTimephaseDataItem& item : written)
        records.addXMLWorkDataItem(item);
    copy.normalizeXMLItems(records, PLTimephasedXMLContext {});
    EXPECT_DOUBLE_EQ(copy.actualWork(), 120);
    EXPECT_DOUBLE_EQ(copy.actualOvertimeWork(), 60);
    EXPECT_DOUBLE_EQ(copy.work(), 540);
    ASSERT_FALSE(copy.data().isEmpty());
    // The one-minute period survives on its own and is not joined to the done hour after it, whose
    // rate is 1 and not 60.
    EXPECT_EQ(copy.data().first().duration(), 1);
    EXPECT_DOUBLE_EQ(copy.data().first().actualOvertimeWork(), 60);
    // The hour is overtime alone. Counted as regular work too, it would appear twice in the total.
    EXPECT_DOUBLE_EQ(copy.data().first().regularWork(), 0);
}

TEST(TimephasedXML, RemainingOvertimeIsTakenOutOfTheLastPeriod)
{
    // The records hold the remaining overtime inside the remaining work; the owner holds it as a total.
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    // This total is the only place where the overtime is stated; both records below are plain
    // remaining work.
    owner->m_overtimeWork = 120;
    PLTimephasedData& data = owner->build();
    PLTimephasedXMLRecords records;
    records.addXMLWorkDataItem(record(1, tpAt(0, 8), tpAt(0, 17), QStringLiteral("PT8H0M0S"), 1));
    records.addXMLWorkDataItem(record(1, tpAt(1, 8), tpAt(1, 17), QStringLiteral("PT8H0M0S"), 1));
    data.normalizeXMLItems(records, PLTimephasedXMLContext {});
    ASSERT_FALSE(data.data().isEmpty());
    // The 120 minutes go to the last period, whose regular work falls from 480 to 360. Its total
    // stays 480, so the whole stays 960.
    EXPECT_DOUBLE_EQ(data.data().last().overtimeWork(), 120);
    EXPECT_DOUBLE_EQ(data.data().last().regularWork(), 360);
    EXPECT_DOUBLE_EQ(data.work(), 960);
}

TEST(TimephasedXML, ActualOvertimeBlockIsCarvedOutOfTheDoneWork)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 1440, 1440);
    PLTimephasedData& data = owner->build();
    layOutPeriods(
        data, { { .duration = 960, .regularWork = 960, .actualWork = 960 }, { .duration = 480, .regularWork = 480 } });
    // 120 minutes of overtime within the 480 working minutes that begin 480 into the data, which
    // is Tuesday. The done period of Monday and Tuesday has to be cut in two to hold it.
    data.addXMLActualOvertimeWork(120, 480, 480);
    const PLTimePhasedDataItemList& items = data.data();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].duration(), 480);
    EXPECT_DOUBLE_EQ(items[0].regularWork(), 480);
    // The new period starts where the block does. Its overtime is taken from the regular work, 480
    // - 120 = 360, so the amount of work stays the same.
    EXPECT_EQ(items[1].offset(), 480);
    EXPECT_DOUBLE_EQ(items[1].overtimeWork(), 120);
    EXPECT_DOUBLE_EQ(items[1].actualOvertimeWork(), 120);
    EXPECT_DOUBLE_EQ(items[1].regularWork(), 360);
    EXPECT_DOUBLE_EQ(items[1].work(), 480);
    // The period still to do comes after the block and keeps its work.
    EXPECT_DOUBLE_EQ(items[2].regularWork(), 480);
}

TEST(TimephasedXML, BaselineRecordsAreEachAPeriodOverTheirOwnDates)
{
    // Work without working time on the first morning, then a day's work: read back as written, not spread
    // to the baseline's finish.
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 1440, 960, PLTimephasedOwnerKind::Baseline);
    PLTimephasedData& data = owner->build();
    PLTimephasedXMLRecords records;
    // Start and finish are the same moment, yet the record carries 8 hours.
    records.addXMLWorkDataItem(record(9, tpAt(0, 8), tpAt(0, 8), QStringLiteral("PT8H0M0S"), 1));
    records.addXMLWorkDataItem(record(9, tpAt(1, 8), tpAt(1, 17), QStringLiteral("PT8H0M0S"), 1));
    data.normalizeXMLItems(records, PLTimephasedXMLContext {});
    // The days are read with no separate day build after the records. The baseline runs to
    // Wednesday, but Wednesday must stay empty: spread over the whole span, the 960 minutes would
    // give 320 a day.
    EXPECT_DOUBLE_EQ(data.usageDetailValueForDate(tpAt(0, 0)).work, 480);
    EXPECT_DOUBLE_EQ(data.usageDetailValueForDate(tpAt(1, 0)).work, 480);
    EXPECT_DOUBLE_EQ(data.usageDetailValueForDate(tpAt(2, 0)).work, 0);
}

TEST(TimephasedXML, BaselineCostValuesAreHundredths)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 1440, 1440, PLTimephasedOwnerKind::Baseline);
    PLTimephasedData& data = owner->build();
    PLTimephasedXMLRecords records;
    // Tuesday is added before Monday on purpose; the result must be in date order all the same.
    records.addXMLCostDataItem(record(5, tpAt(1, 8), tpAt(1, 17), QStringLiteral("12345")));
    records.addXMLCostDataItem(record(5, tpAt(0, 8), tpAt(0, 17), QStringLiteral("12345")));
    records.addXMLCostDataItem(record(5, tpAt(2, 8), tpAt(2, 17), QString()));
    // The record without a value is already dropped while collecting, so two of the three remain.
    EXPECT_EQ(records.costItems().size(), 2);
    data.normalizeXMLItems(records, PLTimephasedXMLContext {});
    const auto& costs = data.baselineCostData();
    ASSERT_EQ(costs.size(), 2);
    // 12345 is read as 123.45. The two days have the same cost over the same working time and
    // follow each other, so they become one period of 960 minutes costing 246.9.
    EXPECT_DOUBLE_EQ(costs[0]->cost(), 246.9);
    EXPECT_EQ(costs[0]->duration(), 960);
    EXPECT_EQ(costs[0]->finish(), tpAt(1, 17));
    // The rest of the span is filled without cost.
    EXPECT_DOUBLE_EQ(costs[1]->cost(), 0);
    EXPECT_DOUBLE_EQ(costs[1]->cummulativeCost(), 246.9);
    EXPECT_EQ(costs[1]->start(), tpAt(2, 8));
    EXPECT_EQ(costs[1]->finish(), tpAt(2, 17));
    // Wednesday has a day as well, although no cost was read for it.
    EXPECT_EQ(data.usageDetailValuesCount(), 3u);
}

TEST(TimephasedXML, CostRecordsWithoutBothDatesAreLeftOut)
{
    // Read with the no-date value the span and the working minutes of such a record overflow.
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 1440, 1440, PLTimephasedOwnerKind::Baseline);
    PLTimephasedData& data = owner->build();
    PLTimephasedXMLRecords records;
    records.addXMLCostDataItem(record(5, tpAt(0, 8), tpAt(0, 17), QStringLiteral("10000")));
    // No finish here, no start in the next record, and in the last a finish before its start. Each
    // would add 5000 if it were taken.
    records.addXMLCostDataItem(record(5, tpAt(1, 8), PLNoDate, QStringLiteral("500000")));
    records.addXMLCostDataItem(record(5, PLNoDate, tpAt(1, 17), QStringLiteral("500000")));
    records.addXMLCostDataItem(record(5, tpAt(2, 17), tpAt(2, 8), QStringLiteral("500000")));
    data.normalizeXMLItems(records, PLTimephasedXMLContext {});
    const auto& costs = data.baselineCostData();
    ASSERT_FALSE(costs.isEmpty());
    EXPECT_DOUBLE_EQ(costs[0]->cost(), 100);
    EXPECT_EQ(costs[0]->finish(), tpAt(0, 17));
    for (const auto& cost : costs) {
        // The one valid record is worth 100. Neither the running cost nor the length may go beyond
        // what it and the baseline's three days allow.
        EXPECT_LE(cost->cummulativeCost(), 100);
        EXPECT_LE(cost->duration(), 1440);
    }
}

TEST(TimephasedXML, RecordsReachingFurtherThanAPerDayArrayAreLeftOut)
{
    // One remaining-work record to the year 4999 would be written back as a million elements; one from the
    // year 1700 reaches as far back as no per-day array may span either.
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    PLTimephasedData& data = owner->build();
    PLTimephasedXMLRecords records;
    records.addXMLWorkDataItem(
        record(1, tpAt(0, 8), dateTimeFromYearMonthDay(4999, 12, 31) + 17 * 60, QStringLiteral("PT8H0M0S"), 1));
    records.addXMLWorkDataItem(
        record(1, dateTimeFromYearMonthDay(1700, 1, 1), tpAt(0, 17), QStringLiteral("PT8H0M0S"), 1));
    // An ordinary record beside the two extreme ones, so there is something valid to lay out once
    // they are dropped.
    records.addXMLWorkDataItem(record(1, tpAt(1, 8), tpAt(1, 17), QStringLiteral("PT8H0M0S"), 1));
    data.normalizeXMLItems(records, PLTimephasedXMLContext {});
    ASSERT_FALSE(data.data().isEmpty());
    // The finish stays within the number of days a per-day array may have, so the days of the
    // result can still be built.
    EXPECT_LE(minutesBetweenDates(tpAt(0, 8), data.finish()), PLMaxUsageDays * PLMinutesPerDay);
    const QString written = data.xmlRepresentationWithIndentation(QString(), 1, PLTimephasedXMLKind::OwnData);
    EXPECT_LT(written.count(QLatin1String("<TimephasedData>")), 10);
}

// The hours in this value, turned into minutes, are about 6 * 10^19 and do not fit a 64-bit
// integer. The reading must limit the work and not let it wrap round.
TEST(TimephasedXML, HugeWorkValuesAreBoundedOnReading)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 960, 960);
    PLTimephasedData& data = owner->build();
    PLTimephasedXMLRecords records;
    records.addXMLWorkDataItem(record(1, tpAt(0, 8), tpAt(0, 17), QStringLiteral("PT999999999999999999H0M0S"), 1));
    data.normalizeXMLItems(records, PLTimephasedXMLContext {});
    ASSERT_FALSE(data.data().isEmpty());
    for (const auto& item : data.data())
        EXPECT_LE(item.regularWork(), PLMaxFileWorkMinutes);
    // What is written is an ISO 8601 duration.
    const QString written = data.xmlRepresentationWithIndentation(QString(), 1, PLTimephasedXMLKind::OwnData);
    const QRegularExpression value(QStringLiteral("<Value>([^<]*)</Value>"));
    // Only digits and an optional fraction of a second are accepted, so a large number printed
    // with an exponent would fail here.
    const QRegularExpression duration(QStringLiteral("^-?PT\\d+H\\d+M\\d+(\\.\\d+)?S$"));
    int values = 0;
    for (const QRegularExpressionMatch& match : value.globalMatch(written)) {
        ++values;
        EXPECT_TRUE(duration.match(match.captured(1)).hasMatch()) << match.captured(1).toStdString();
    }
    // Without this the test would also pass if no Value had been written, as the loop would then
    // check nothing.
    EXPECT_GT(values, 0);
}

// The day, week and month lengths come from the context and not from fixed numbers. Unit 4 is 450
// * 21 = 9450 minutes and unit 5 twelve times that, 113,400. Units 0 and 6 give a factor of 1.
TEST(TimephasedXML, UnitFactorsComeFromTheDocumentContext)
{
    PLTimephasedXMLContext context;
    context.minutesPerDay = 450;
    context.minutesPerWeek = 2250;
    context.daysPerMonth = 21;
    const double expected[] = { 1, 60, 450, 2250, 450 * 21, 450 * 21 * 12, 1 };
    for (int64_t unit = 0; unit <= 6; ++unit)
        EXPECT_DOUBLE_EQ(context.minutesOfUnit(unit), expected[unit]) << unit;
}

// Names are matched in any case, blanks around a number are ignored, and "7x" is read as 7, up to
// the first character that is not a digit.
TEST(TimephasedXML, RecordHandlerReadsOneElementWhateverTheCase)
{
    const QList<PLXMLTimephaseDataItem> records
        = readRecords(QStringLiteral("<timephaseddata><type> 2 </type><uid>7x</uid><START>2025-03-03T08:00:00</START>"
                                     "<Finish>2025-03-03T17:00:00</Finish><Unit>2</Unit><Value>PT8H0M0S</Value>"
                                     "</timephaseddata><TimephasedData><Type>1</Type></TimephasedData>"));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].type(), 2);
    EXPECT_EQ(records[0].uid(), 7);
    EXPECT_EQ(records[0].start(), tpAt(0, 8));
    EXPECT_EQ(records[0].finish(), tpAt(0, 17));
    EXPECT_EQ(records[0].unit(), 2);
    EXPECT_EQ(records[0].value(), QLatin1String("PT8H0M0S"));
    // Each element starts a record of its own.
    EXPECT_EQ(records[1].type(), 1);
    // The second element gives only its type. Its value stays empty and its start is the no-date
    // value, so nothing is carried over from the record before.
    EXPECT_TRUE(records[1].value().isEmpty());
    EXPECT_EQ(records[1].start(), PLNoDate);
}

TEST(TimephasedXML, BaselineCostRecordsKeepTheirDates)
{
    // Monday's cost, none on Tuesday, Wednesday's: each day keeps its own, where the file puts it.
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 1440, 1440, PLTimephasedOwnerKind::Baseline);
    PLTimephasedData& data = owner->build();
    PLTimephasedXMLRecords records;
    records.addXMLCostDataItem(record(5, tpAt(0, 8), tpAt(0, 17), QStringLiteral("10000")));
    records.addXMLCostDataItem(record(5, tpAt(2, 8), tpAt(2, 17), QStringLiteral("30000")));
    data.normalizeXMLItems(records, PLTimephasedXMLContext {});
    const auto& costs = data.baselineCostData();
    // Tuesday gets no period of its own: the two costs stand side by side, with a gap between
    // their dates.
    ASSERT_EQ(costs.size(), 2);
    EXPECT_EQ(costs[0]->start(), tpAt(0, 8));
    // The second cost starts on Wednesday, where its record puts it, and is not moved up against
    // Monday's finish.
    EXPECT_EQ(costs[1]->start(), tpAt(2, 8));
    EXPECT_EQ(costs[1]->finish(), tpAt(2, 17));
    EXPECT_DOUBLE_EQ(costs[1]->cost(), 300);
    // The running cost crosses the gap: 100 from Monday and 300 from Wednesday make 400.
    EXPECT_DOUBLE_EQ(costs[1]->cummulativeCost(), 400);
}
