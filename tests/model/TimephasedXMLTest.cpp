#include "TimephasedTestSupport.h"
#include "foundation/PLXMLValues.h"
#include "model/PLTimephasedXMLContext.h"
#include "platform/PLXMLEventParser.h"
#include "platform/PLXMLEventParserDelegate.h"

#include <gtest/gtest.h>

namespace {

/// Reads TimephasedData elements back into records, as the owners' element readers do.
class RecordReader : public PLXMLEventParserDelegate
{
public:
    void parserDidStartElement(
        PLXMLEventParser*, const QString& name, const QString&, const QString&, const PLXMLAttributes&) override
    {
        if (name == QLatin1String("TimephasedData"))
            m_current = PLXMLTimephaseDataItem();
        m_text.clear();
    }
    void parserFoundCharacters(PLXMLEventParser*, const QString& string) override { m_text += string; }
    void parserDidEndElement(PLXMLEventParser*, const QString& name, const QString&, const QString&) override
    {
        if (name == QLatin1String("Type"))
            m_current.setType(m_text.toLongLong());
        else if (name == QLatin1String("UID"))
            m_current.setUid(m_text.toLongLong());
        else if (name == QLatin1String("Start"))
            m_current.setStart(dateTimeFromXMLString(m_text));
        else if (name == QLatin1String("Finish"))
            m_current.setFinish(dateTimeFromXMLString(m_text));
        else if (name == QLatin1String("Unit"))
            m_current.setUnit(m_text.toLongLong());
        else if (name == QLatin1String("Value"))
            m_current.setValue(m_text);
        else if (name == QLatin1String("TimephasedData"))
            records.append(m_current);
    }

    QList<PLXMLTimephaseDataItem> records;

private:
    PLXMLTimephaseDataItem m_current;
    QString m_text;
};

QList<PLXMLTimephaseDataItem> readRecords(const QString& elements)
{
    RecordReader reader;
    PLXMLEventParser parser(QStringLiteral("<Assignment>%1</Assignment>").arg(elements).toUtf8());
    parser.setDelegate(&reader);
    EXPECT_TRUE(parser.parse());
    return reader.records;
}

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
    PLTimephasedData::addXmlDataItemOfType(2, 7, tpAt(0, 8), tpAt(0, 17), 1, QString(), QString(), withoutValue);
    EXPECT_FALSE(withoutValue.contains(QLatin1String("Value")));
    EXPECT_TRUE(withoutValue.endsWith(QLatin1String("<Unit>1</Unit>\r\n</TimephasedData>\r\n")));
}

TEST(TimephasedXML, PeriodsAreWrittenInDaySlicesFromTheirStart)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 1440, 1440);
    PLTimephasedData& data = owner->build();
    layOutPeriods(data, { { 1440, 1440 }, { 480, 0, true }, { 480, 240 } });
    const QList<PLXMLTimephaseDataItem> records
        = readRecords(data.xmlRepresentationWithIndentation(QString(), 3, PLTimephasedXMLKind::OwnData));
    ASSERT_EQ(records.size(), 5);
    const PLDateTime starts[] = { tpAt(0, 8), tpAt(1, 8), tpAt(2, 8), tpAt(3, 8), tpAt(4, 8) };
    const PLDateTime finishes[] = { tpAt(1, 8), tpAt(2, 8), tpAt(2, 17), tpAt(3, 17), tpAt(4, 17) };
    const char* values[] = { "PT8H0M0S", "PT8H0M0S", "PT8H0M0S", "PT0H0M0S", "PT4H0M0S" };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].type(), 1);
        EXPECT_EQ(records[i].uid(), 3);
        EXPECT_EQ(records[i].unit(), 1);
        EXPECT_EQ(records[i].start(), starts[i]);
        EXPECT_EQ(records[i].finish(), finishes[i]);
        EXPECT_EQ(records[i].value(), QLatin1String(values[i]));
    }
}

TEST(TimephasedXML, WorkOfAPeriodWithoutWorkingTimeIsWrittenWhole)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 480, 510);
    PLTimephasedData& data = owner->build();
    layOutPeriods(data, { { 0, 30 }, { 480, 480 } });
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
    layOutPeriods(data, { { 480, 450, false, 30, 480, 30 }, { 960, 960 } });
    const QList<PLXMLTimephaseDataItem> records
        = readRecords(data.xmlRepresentationWithIndentation(QString(), 1, PLTimephasedXMLKind::OwnData));
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(records[0].type(), 2);
    EXPECT_EQ(records[0].value(), QLatin1String("PT8H0M0S"));
    EXPECT_EQ(records[1].type(), 3);
    EXPECT_EQ(records[1].value(), QLatin1String("PT0H30M0S"));
    EXPECT_EQ(records[2].type(), 1);
    EXPECT_EQ(records[2].start(), tpAt(1, 8));
    EXPECT_EQ(records[3].type(), 1);
}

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
    EXPECT_TRUE(
        owner->data->xmlRepresentationWithIndentation(QString(), 1, static_cast<PLTimephasedXMLKind>(7)).isEmpty());
}

TEST(TimephasedXML, TaskWithoutWorkWritesNothingUnlessSplit)
{
    auto task = TestTimephasedOwner::make(tpAt(0, 8), 960, 0, PLTimephasedOwnerKind::Task);
    PLTimephasedData& data = task->build();
    EXPECT_TRUE(data.xmlRepresentationWithIndentation(QString(), 1, PLTimephasedXMLKind::OwnData).isNull());
    layOutPeriods(data, { { 480, 480 }, { 480, 0, true }, { 480, 480 } });
    EXPECT_EQ(readRecords(data.xmlRepresentationWithIndentation(QString(), 1, PLTimephasedXMLKind::OwnData)).size(), 3);
}

TEST(TimephasedXML, RemainingWorkReadBackGivesTheSameDistribution)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 1440);
    PLTimephasedData& data = owner->build();
    layOutPeriods(data, { { 960, 960 }, { 480, 0, true }, { 960, 480 } });
    const QString written
        = data.xmlRepresentationWithIndentation(QStringLiteral("  "), 9, PLTimephasedXMLKind::OwnData);

    auto reread = TestTimephasedOwner::make(tpAt(0, 8), 2400, 1440);
    PLTimephasedData& copy = reread->build();
    for (const PLXMLTimephaseDataItem& item : readRecords(written))
        copy.addXMLWorkDataItem(item);
    copy.normalizeXMLItems(PLTimephasedXMLContext {});
    EXPECT_TRUE(copy.xmlWorkItems().isEmpty());
    EXPECT_DOUBLE_EQ(copy.work(), 1440);
    EXPECT_EQ(copy.splitDuration(), 480);
    EXPECT_EQ(copy.finish(), data.finish());
    EXPECT_EQ(copy.xmlRepresentationWithIndentation(QStringLiteral("  "), 9, PLTimephasedXMLKind::OwnData), written);
}

TEST(TimephasedXML, ActualRecordsOfEqualRateMakeOnePeriod)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 2400, 1920);
    PLTimephasedData& data = owner->build();
    for (int day = 0; day < 3; ++day)
        data.addXMLWorkDataItem(record(2, tpAt(day, 8), tpAt(day, 17), QStringLiteral("PT8H0M0S")));
    for (int day = 3; day < 5; ++day)
        data.addXMLWorkDataItem(record(2, tpAt(day, 8), tpAt(day, 17), QStringLiteral("PT4H0M0S")));
    data.normalizeXMLItems(PLTimephasedXMLContext {});
    const PLTimePhasedDataItemList& items = data.data();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].duration(), 1440);
    EXPECT_DOUBLE_EQ(items[0].actualWork(), 1440);
    EXPECT_EQ(items[1].duration(), 960);
    EXPECT_DOUBLE_EQ(items[1].regularWork(), 480);
    EXPECT_DOUBLE_EQ(items[1].actualWork(), 480);
    EXPECT_DOUBLE_EQ(data.actualWork(), 1920);
}

TEST(TimephasedXML, ActualOvertimeBlockIsCarvedOutOfTheDoneWork)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 1440, 1440);
    PLTimephasedData& data = owner->build();
    layOutPeriods(data, { { 960, 960, false, 0, 960 }, { 480, 480 } });
    data.addXMLActualOvertimeWork(120, 480, 480);
    const PLTimePhasedDataItemList& items = data.data();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].duration(), 480);
    EXPECT_DOUBLE_EQ(items[0].regularWork(), 480);
    EXPECT_EQ(items[1].offset(), 480);
    EXPECT_DOUBLE_EQ(items[1].overtimeWork(), 120);
    EXPECT_DOUBLE_EQ(items[1].actualOvertimeWork(), 120);
    EXPECT_DOUBLE_EQ(items[1].regularWork(), 360);
    EXPECT_DOUBLE_EQ(items[1].work(), 480);
    EXPECT_DOUBLE_EQ(items[2].regularWork(), 480);
}

TEST(TimephasedXML, BaselineCostValuesAreHundredths)
{
    auto owner = TestTimephasedOwner::make(tpAt(0, 8), 1440, 1440, PLTimephasedOwnerKind::Baseline);
    PLTimephasedData& data = owner->build();
    data.addXMLCostDataItem(record(5, tpAt(1, 8), tpAt(1, 17), QStringLiteral("12345")));
    data.addXMLCostDataItem(record(5, tpAt(0, 8), tpAt(0, 17), QStringLiteral("12345")));
    data.addXMLCostDataItem(record(5, tpAt(2, 8), tpAt(2, 17), QString()));
    EXPECT_EQ(data.xmlCostItems().size(), 2);
    data.normalizeXMLItems(PLTimephasedXMLContext {});
    const auto& costs = data.baselineCostData();
    ASSERT_EQ(costs.size(), 2);
    EXPECT_DOUBLE_EQ(costs[0]->cost(), 246.9);
    EXPECT_EQ(costs[0]->duration(), 960);
    EXPECT_EQ(costs[0]->finish(), tpAt(1, 17));
    // The rest of the span is filled without cost.
    EXPECT_DOUBLE_EQ(costs[1]->cost(), 0);
    EXPECT_DOUBLE_EQ(costs[1]->cummulativeCost(), 246.9);
    EXPECT_EQ(costs[1]->start(), tpAt(2, 8));
    EXPECT_EQ(costs[1]->finish(), tpAt(2, 17));
    EXPECT_TRUE(data.xmlCostItems().isEmpty());
    EXPECT_EQ(data.usageDetailValuesCount(), 3u);
}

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
