/*
 * Checks the Gantt and tracking display configurations: defaults, undo and notifications, sorting,
 * archiving and the list of summary graphs. The fixture gives the project a 20-day span, derives
 * the timeline range from it and empties the undo stack, so an undo meets just the steps of its
 * own test. Archive tests round-trip a configured object, or build a record by hand with
 * writeTimeline() and testRecord() that the fixture's read() encodes and decodes as a project or a
 * template. Graph tests follow one list through adding, moving, removing and undoing.
 */
#include "ViewConfigTestSupport.h"
#include "foundation/PLUndoSupport.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLApplicationValues.h"
#include "model/resources/PLResource.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyleTypes.h"
#include "support/NotificationRecorder.h"
#include "support/TestArchiveRecord.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLTrackingViewDisplayConfig.h"

#include <gtest/gtest.h>

namespace {

using Graph = std::shared_ptr<PLSummaryGraph>;

// Dates count minutes, so adding 8 * 60 to midnight of 13 March 2024 gives 08:00 on that day.
const PLDateTime projectStart = dateTimeFromYearMonthDay(2024, 3, 13) + 8 * 60;

class GanttConfigTest : public ProjectFixture
{
protected:
    // The configuration is created with the fixture, before the project has these dates, so the
    // range must be recomputed after they are set. The undo stack is cleared last, so that nothing
    // done here can be undone by a test.
    void SetUp() override
    {
        project.setEffectiveDates(projectStart, projectStart + 20 * PLMinutesPerDay);
        config->updateTimelineRange();
        undoManager().removeAllActions();
    }

    /// Reads the record as a template (or a project) is opened.
    template <class T> std::shared_ptr<T> read(const PLCodingPtr& record, bool isTemplate = false)
    {
        // Both coders are given the project and document before the object passes through them.
        // The template flag must be set before decoding, because a configuration keeps different
        // values when it is read as a template.
        PLKeyedArchiver archiver;
        archiver.setProject(&project);
        archiver.setDocument(&document);
        archiver.encodeRootObject(codingVariant(record));
        PLKeyedUnarchiver unarchiver(archiver.finishEncoding());
        unarchiver.setProject(&project);
        unarchiver.setDocument(&document);
        unarchiver.setIsTemplate(isTemplate);
        auto result = codingObject<T>(unarchiver.decodeRootObject());
        // Decoding is finished before validity is asked. An invalid archive gives nullptr even if
        // an object came out, so a test's ASSERT_TRUE covers both a missing object and a bad
        // archive.
        unarchiver.finishDecoding();
        return unarchiver.isValid() ? result : nullptr;
    }

    QList<int32_t> types() const
    {
        QList<int32_t> result;
        for (const Graph& graph : config->summaryGraphs())
            result.append(graph->summaryGraphType());
        return result;
    }

    std::shared_ptr<PLGanttViewDisplayConfig> config
        = PLContentViewDisplayConfig::create<PLGanttViewDisplayConfig>(QStringLiteral("PLTaskGantt"), &project);
};

// Other tests lean on these defaults: reset and import must bring back progress on, baseline and
// critical path off, and link layout 2.
TEST_F(GanttConfigTest, GanttAndTrackingDefaults)
{
    EXPECT_TRUE(config->drawsProgress());
    EXPECT_FALSE(config->drawsBaseline());
    EXPECT_FALSE(config->drawsCriticalPath());
    EXPECT_EQ(config->linkLayoutType(), 2);
    EXPECT_TRUE(config->hasBars());
    EXPECT_EQ(config->filterType(), 1);
    EXPECT_EQ(config->viewClass(), QStringLiteral("PLContentViewGantt"));
    EXPECT_EQ(config->displayTypes(), taskStyleTypes());
    EXPECT_EQ(config->currentTableName(), QStringLiteral("TaskTableEntryColumns"));

    auto tracking = PLContentViewDisplayConfig::create<PLTrackingViewDisplayConfig>(
        QStringLiteral("PLTaskGanttTracking"), &project);
    EXPECT_TRUE(tracking->drawsBaseline());
    EXPECT_TRUE(tracking->indicateCriticalTasks());
    EXPECT_EQ(tracking->currentTableName(), QStringLiteral("TaskTableTrackingColumns"));
    EXPECT_EQ(tracking->viewClass(), QStringLiteral("PLContentViewTrackingGantt"));

    // Reset turns the tracking options back on and keeps the table.
    tracking->setDrawsBaseline(false);
    tracking->setIndicateCriticalTasks(false);
    // Moved off the tracking table on purpose: if reset() also restored the table, the last check
    // would find TaskTableTrackingColumns.
    tracking->setCurrentTableName(QStringLiteral("TaskTableEntryColumns"));
    tracking->reset();
    EXPECT_TRUE(tracking->drawsBaseline());
    EXPECT_TRUE(tracking->indicateCriticalTasks());
    EXPECT_EQ(tracking->currentTableName(), QStringLiteral("TaskTableEntryColumns"));
}

// The lists are matched by position: entry type i of the plain list must map to display type i of
// the tracking list and back. The plain Gantt configuration maps each of these types to itself.
TEST_F(GanttConfigTest, TrackingStyleTypes)
{
    auto tracking = PLContentViewDisplayConfig::create<PLTrackingViewDisplayConfig>(
        QStringLiteral("PLTaskGanttTracking"), &project);
    const QStringList plain = taskStyleTypes();
    // Stops on a length mismatch, because the loop uses indexes of the plain list to reach into
    // the tracking list.
    ASSERT_EQ(tracking->displayTypes().size(), plain.size());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(tracking->displayTypeForEntryType(plain[i]), tracking->displayTypes()[i]);
        EXPECT_EQ(tracking->entryTypeForDisplayType(tracking->displayTypes()[i]), plain[i]);
        EXPECT_EQ(config->displayTypeForEntryType(plain[i]), plain[i]);
    }
    EXPECT_EQ(tracking->displayTypeForEntryType(PLAssignmentType), PLAssignmentType);
    EXPECT_EQ(tracking->entryTypeForDisplayType(PLAssignmentType), PLAssignmentType);
}

// Runs four options through the same checks. Setting the value already held must leave no
// notification and no undo step. Setting the opposite must give one notification and one step
// under the option's own action name, which a single undo reverts.
TEST_F(GanttConfigTest, OptionSettersUndoAndNotify)
{
    // The link layout is a number, so its case squeezes it into a bool: true stands for layout 1
    // and false for 2. It starts at 2, so get() is false, writing false sets 2 again and is no
    // change, and writing true sets 1.
    const struct
    {
        std::function<void(bool)> set;
        std::function<bool()> get;
        const char* action;
    } cases[] = {
        { [&](bool v) { config->setDrawsCriticalPath(v); }, [&] { return config->drawsCriticalPath(); },
            "PLUndoActionSetDrawCriticalPath" },
        { [&](bool v) { config->setDrawsProgress(v); }, [&] { return config->drawsProgress(); },
            "PLUndoActionSetDrawProgress" },
        { [&](bool v) { config->setDrawsBaseline(v); }, [&] { return config->drawsBaseline(); },
            "PLUndoActionSetDrawBaseline" },
        { [&](bool v) { config->setLinkLayoutType(v ? 1 : 2); }, [&] { return config->linkLayoutType() == 1; },
            "PLUndoActionSetDrawLinks" },
    };
    NotificationRecorder recorder(PLDisplayConfigDidChanged, &document);
    for (const auto& c : cases) {
        const bool old = c.get();
        // Drops what the previous case left behind, such as a notification sent by its undo.
        recorder.clear();
        undoManager().removeAllActions();
        c.set(old);
        EXPECT_EQ(recorder.count(), 0);
        EXPECT_FALSE(undoManager().canUndo());
        step([&] { c.set(!old); });
        EXPECT_EQ(c.get(), !old);
        EXPECT_EQ(recorder.count(), 1);
        EXPECT_EQ(undoManager().undoActionName(), undoActionName(QString::fromLatin1(c.action)));
        undo();
        EXPECT_EQ(c.get(), old);
    }
}

// The four options are first moved off their defaults, so the reset has something to change in
// each. One undo must then bring back all four.
TEST_F(GanttConfigTest, ResetAndImportOfTheGanttOptions)
{
    config->setDrawsProgress(false);
    config->setDrawsBaseline(true);
    config->setDrawsCriticalPath(true);
    config->setLinkLayoutType(0);
    undoManager().removeAllActions();
    step([&] { config->reset(); });
    EXPECT_TRUE(config->drawsProgress());
    EXPECT_FALSE(config->drawsBaseline());
    EXPECT_FALSE(config->drawsCriticalPath());
    EXPECT_EQ(config->linkLayoutType(), 2);
    undo();
    EXPECT_FALSE(config->drawsProgress());
    EXPECT_TRUE(config->drawsBaseline());
    EXPECT_TRUE(config->drawsCriticalPath());
    EXPECT_EQ(config->linkLayoutType(), 0);

    // After the undo, config has progress off and layout 0 again. The other configuration is
    // untouched and carries the defaults, so the values true and 2 below must come from the
    // import.
    auto other = PLContentViewDisplayConfig::create<PLGanttViewDisplayConfig>(QStringLiteral("PLTaskGantt"), &project);
    config->importValues(*other);
    EXPECT_TRUE(config->drawsProgress());
    EXPECT_EQ(config->linkLayoutType(), 2);
}

// No order at all, or ascending task id alone, is the natural order and not custom. Another
// direction, another column or a second column after the id makes it custom.
TEST_F(GanttConfigTest, CustomSort)
{
    const struct
    {
        QStringList order;
        bool custom;
    } cases[] = {
        { {}, false },
        { { QStringLiteral("PLTaskId|asc") }, false },
        { { QStringLiteral("PLTaskId|desc") }, true },
        { { QStringLiteral("PLTaskName|asc") }, true },
        { { QStringLiteral("PLTaskId|asc"), QStringLiteral("PLTaskName|asc") }, true },
    };
    for (const auto& c : cases) {
        config->setOrderByColumnNames(c.order);
        EXPECT_EQ(config->isCustomSort(), c.custom) << c.order.join(u',').toStdString();
    }
}

// Options such as the baseline and the link layout are set away from their defaults, so a key that
// is not written or not read shows up as a default value in the copy.
TEST_F(GanttConfigTest, ArchiveRoundTrip)
{
    config->setDrawsBaseline(true);
    config->setLinkLayoutType(1);
    config->setDrawsHorizontalGridLines(true);
    config->setDrawsWorkfreeIndicatorInTimeline(false);
    config->setTimelineUnitType(PLTimelineUnitType::Hour, 2);
    config->setTimelineTileFactor(3);
    config->setTimelineTextAlignment(1, 1);
    config->setDetailColumnWidth(33);
    config->setWorkfreeCalendar(project.calendarAtIndex(0));
    config->setTimelineRangeFromDate(projectStart, projectStart + 3000);
    config->setUseCustomTimelineRange(true);
    config->zoomIn();
    config->setTimelineDisplayFormat(20, 0);
    // The defaults are saved before the suffix changes, so the later value 4 belongs to the
    // current timescale alone. The two sets of values are compared separately after reading.
    config->saveDefaults();
    config->setTimelineSuffix(4);
    config->setSummaryGraphAreaVisible(true);
    config->addSummaryGraphOfType(PLSummaryGraph::TaskSummary, 0)->setLineHeight(70);
    config->addSummaryGraphOfType(PLSummaryGraph::ResourceUsage, 1);
    // The automatic graph can be shown without a resource. It is the third graph in the list here,
    // so finding two after reading proves that it was left out.
    config->showAutoResourceUsageGraph(nullptr);
    config->summaryGraphsLegendStyles().value(PLThemeDark)->setCellColor(PLColor::greenColor());

    const auto read = projectArchiveRoundTrip<PLGanttViewDisplayConfig>(config, project);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->drawsBaseline());
    EXPECT_EQ(read->linkLayoutType(), 1);
    // The default link layout is kept apart from the current one: it is still 2, although the
    // layout was set to 1 before saveDefaults().
    EXPECT_EQ(read->defaultLinkLayoutType(), 2);
    EXPECT_TRUE(read->drawsHorizontalGridLines());
    EXPECT_FALSE(read->drawsWorkfreeIndicatorInTimeline());
    EXPECT_EQ(read->detailColumnWidth(), 33);
    EXPECT_EQ(read->getTimelineUndoData(), config->getTimelineUndoData());
    EXPECT_EQ(read->defaultData(), config->defaultData());
    EXPECT_TRUE(read->timelineNeedFiscalYear(0));
    EXPECT_EQ(read->timelineStartDate(), config->timelineStartDate());
    EXPECT_TRUE(colorsEqual(read->summaryGraphsLegendStyles().value(PLThemeDark)->cellColor(), PLColor::greenColor()));
    // The automatic graph is dropped; the task graphs are counted again.
    ASSERT_EQ(read->summaryGraphs().size(), 2);
    // This counts task graphs, not list entries: of the two graphs read, one is a TaskSummary and
    // one a ResourceUsage, which gives 1.
    EXPECT_EQ(read->numberOfSummaryGraphs(), 1u);
    EXPECT_EQ(read->summaryGraphAtIndex(0)->lineHeight(), 70);
    EXPECT_EQ(read->summaryGraphAtIndex(1)->summaryGraphType(), PLSummaryGraph::ResourceUsage);
    // A graph must point to the configuration it was read with, not to the one that was archived.
    EXPECT_EQ(read->summaryGraphAtIndex(0)->displayConfig(), read.get());
    EXPECT_TRUE(read->summaryGraphAreaVisible());
    EXPECT_FALSE(read->autoResourceUsageGraphVisible());
    // Labels are built on first use.
    EXPECT_EQ(read->formatTimelineValue(projectStart, 2, 17), QStringLiteral("3"));
}

// The keys a timeline configuration of a given version wrote.
void writeTimeline(
    PLArchiveWriter& coder, int64_t version, PLDateTime customStart, const std::array<int64_t, 3>& formats)
{
    // The zeros for display type, tile factor, prefix and suffix are values the reader has to
    // repair, so the repair is tested for each version written.
    coder.encodeInteger(version, QStringLiteral("PLTimelineDisplayConfigClassVersion"));
    coder.encodeInt32(0, QStringLiteral("TimelineDisplayType"));
    coder.encodeInt32(0, QStringLiteral("TimelineTileFactor"));
    coder.encodeInt32(0, QStringLiteral("TimelinePrefix"));
    coder.encodeInt32(0, QStringLiteral("TimelineSuffix"));
    coder.encodeInt64(customStart, QStringLiteral("PLTimelineStartDate"));
    // A missing date has to stay missing: adding 5000 to PLNoDate would give a finish that no
    // longer counts as PLNoDate. With a real start the range is 5000 minutes long, about three and
    // a half days.
    coder.encodeInt64(isNoDate(customStart) ? PLNoDate : customStart + 5000, QStringLiteral("PLTimelineFinishDate"));
    const int32_t units[] = { 2, 3, 4 };
    // Rows count from 0 in the code and from 1 in the keys, so row 0 is stored under
    // TimelineUnits1 and TimelineFormats1.
    for (int row = 0; row < 3; ++row) {
        coder.encodeInt32(units[row], QStringLiteral("TimelineUnits%1").arg(row + 1));
        coder.encodeInt32(int32_t(formats[row]), QStringLiteral("TimelineFormats%1").arg(row + 1));
    }
    // Written whatever the version, but OlderTimelineArchives expects it back as 3 for version 3
    // and as -1 for versions 1 and 2.
    coder.encodeInteger(3, QStringLiteral("TimelineWorkfreeCalendar"));
}

// Version 1 format codes must be converted. In the first case 15 stays 15, 25 becomes 35 and 75
// becomes 125. In the second, 60 becomes 100 and 44 becomes 64, while 95 lies past the conversion
// table and becomes 29. Versions 2 and 3 keep 60, 44 and 9 as they stand.
TEST_F(GanttConfigTest, OlderTimelineArchives)
{
    const PLDateTime custom = dateTimeFromYearMonthDay(2024, 6, 3);
    struct Case
    {
        const char* what;
        int64_t version;
        PLDateTime customStart;
        std::array<int64_t, 3> formats;
        std::array<uint64_t, 3> codes;
        // writeTimeline() stores no flag for the custom range, so the reader has to derive it: a
        // record with a start date uses the custom range, one with PLNoDate does not.
        bool useCustom;
        int64_t calendarIndex;
    };
    const Case cases[] = {
        { "version 1 converts codes", 1, PLNoDate, { 15, 25, 75 }, { 15, 35, 125 }, false, -1 },
        { "version 1 code past the table", 1, PLNoDate, { 60, 44, 95 }, { 100, 64, 29 }, false, -1 },
        { "version 2 keeps codes", 2, custom, { 60, 44, 9 }, { 60, 44, 9 }, true, -1 },
        { "version 3 without a custom start", 3, PLNoDate, { 60, 44, 9 }, { 60, 44, 9 }, false, 3 },
        { "version 3 with a custom start", 3, custom, { 60, 44, 9 }, { 60, 44, 9 }, true, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto record = testRecord(PLGanttViewDisplayConfig::className(),
            [&](PLArchiveWriter& coder) { writeTimeline(coder, c.version, c.customStart, c.formats); });
        // Hides the fixture's config, so the checks and the reset below act on the configuration
        // just read.
        const auto config = read<PLGanttViewDisplayConfig>(record);
        ASSERT_TRUE(config);
        EXPECT_EQ((std::array<uint64_t, 3> { config->timelineDisplayFormat(0), config->timelineDisplayFormat(1),
                      config->timelineDisplayFormat(2) }),
            c.codes);
        EXPECT_EQ(config->useCustomTimelineRange(), c.useCustom);
        EXPECT_EQ(config->workfreeCalendarIndex(), c.calendarIndex);
        // Zero counts are repaired.
        EXPECT_EQ(config->timelineTileFactor(), 1u);
        EXPECT_EQ(config->timelinePrefix(), 1u);
        // A suffix of 0 is replaced by 7, unlike the tile factor and the prefix, which go to 1.
        EXPECT_EQ(config->timelineSuffix(), 7u);
        EXPECT_EQ(config->timelineDisplayType(), 3);
        // Without default keys, the default is the timescale read.
        EXPECT_EQ(config->defaultData(), config->getTimelineUndoData());
        // Before the layouts, links were shown in the first layout or hidden.
        EXPECT_EQ(config->linkLayoutType(), 0);
        // The record has no link key, which reads as layout 0. The default for such a record is 1,
        // not the 2 of a new configuration, so the reset below brings the links back in layout 1.
        EXPECT_EQ(config->defaultLinkLayoutType(), 1);
        config->reset();
        EXPECT_EQ(config->linkLayoutType(), 1);
    }
}

// Reading as a template clears the current custom dates but keeps the flag that turns the custom
// range on. The saved defaults keep their dates, 3 June 2024 and 100 minutes later.
TEST_F(GanttConfigTest, TemplatesDropTheCustomRange)
{
    const PLDateTime custom = dateTimeFromYearMonthDay(2024, 6, 3);
    const auto record = testRecord(PLGanttViewDisplayConfig::className(), [&](PLArchiveWriter& coder) {
        writeTimeline(coder, 4, custom, { 60, 44, 9 });
        coder.encodeBool(true, QStringLiteral("PLTimelineUseCustomTimelineRange"));
        coder.encodeBool(false, QStringLiteral("PLTimelineDefaultUseFiscalYear"));
        coder.encodeInt64(custom, QStringLiteral("PLTimelineDefaultStartDate"));
        coder.encodeInt64(custom + 100, QStringLiteral("PLTimelineDefaultFinishDate"));
        coder.encodeBool(true, QStringLiteral("PLTimelineDefaultUseCustomTimelineRange"));
        // The current tile factor was written as 0 and the default as 2. Finding 2 in
        // defaultData() shows that the default keys were used and not a copy of the current
        // timescale.
        coder.encodeInt32(2, QStringLiteral("TimelineDefaultTileFactor"));
        coder.encodeInt32(4, QStringLiteral("TimelineDefaultUnits3"));
        // This boolean is turned into a layout: true reads as layout 1, while a record without the
        // key gives 0 in OlderTimelineArchives.
        coder.encodeBool(true, QStringLiteral("PLDisplayConfigDrawsLinks"));
    });
    const auto config = read<PLGanttViewDisplayConfig>(record, true);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->customTimelineStartDate(), PLNoDate);
    EXPECT_EQ(config->customTimelineFinishDate(), PLNoDate);
    EXPECT_TRUE(config->useCustomTimelineRange());
    EXPECT_EQ(config->defaultData().customRangeStart, custom);
    EXPECT_EQ(config->defaultData().customRangeEnd, custom + 100);
    EXPECT_TRUE(config->defaultData().useCustomTimelineRange);
    EXPECT_EQ(config->defaultData().timelineTileFactor, 2u);
    EXPECT_EQ(config->linkLayoutType(), 1);
}

// Numbers out of range must not make the read fail. Tile factor -1 and prefix -5 become 1, suffix
// 1000000000 becomes 7, calendar index -7 becomes -1, column width -20 becomes 0 and link layout 7
// becomes 2.
TEST_F(GanttConfigTest, DamagedValuesAreClampedOnReading)
{
    const auto record = testRecord(PLGanttViewDisplayConfig::className(), [&](PLArchiveWriter& coder) {
        coder.encodeInteger(4, QStringLiteral("PLTimelineDisplayConfigClassVersion"));
        coder.encodeInt32(-1, QStringLiteral("TimelineTileFactor"));
        coder.encodeInt32(-5, QStringLiteral("TimelinePrefix"));
        coder.encodeInt32(1000000000, QStringLiteral("TimelineSuffix"));
        coder.encodeInt32(9, QStringLiteral("TimelineDisplayType"));
        coder.encodeInt32(-7, QStringLiteral("TimelineWorkfreeCalendar"));
        coder.encodeInt32(-20, QStringLiteral("PLTimelineColumnWidth"));
        coder.encodeInt32(12, QStringLiteral("TimelineUnits1"));
        coder.encodeInt32(3, QStringLiteral("TimelineUnits2"));
        coder.encodeInt32(4, QStringLiteral("TimelineUnits3"));
        coder.encodeInt32(400, QStringLiteral("TimelineFormats1"));
        coder.encodeInt32(-3, QStringLiteral("TimelineFormats2"));
        coder.encodeInt32(9, QStringLiteral("TimelineFormats3"));
        coder.encodeInt32(-1, QStringLiteral("TimelineAlignments1"));
        coder.encodeInt32(77, QStringLiteral("TimelineAlignments3"));
        // The default timescale is damaged as well, under keys of its own, and needs the same
        // repairs: tile factor -1 becomes 1 and display type 0 becomes 3.
        coder.encodeBool(false, QStringLiteral("PLTimelineDefaultUseFiscalYear"));
        coder.encodeInt32(-1, QStringLiteral("TimelineDefaultTileFactor"));
        coder.encodeInt32(0, QStringLiteral("TimelineDefaultDisplayType"));
        coder.encodeInt32(-9, QStringLiteral("TimelineDefaultUnits3"));
        coder.encodeInt32(5000, QStringLiteral("TimelineDefaultFormats3"));
        coder.encodeInt32(7, QStringLiteral("PLDisplayConfigLinkLayoutType"));
        coder.encodeInteger(40, QStringLiteral("PLGanttViewDisplayConfigObjectVersion"));
    });
    const auto config = read<PLGanttViewDisplayConfig>(record);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->timelineTileFactor(), 1u);
    EXPECT_EQ(config->timelinePrefix(), 1u);
    EXPECT_EQ(config->timelineSuffix(), 7u);
    EXPECT_EQ(config->timelineDisplayType(), 3);
    EXPECT_EQ(config->workfreeCalendarIndex(), -1);
    EXPECT_EQ(config->detailColumnWidth(), 0);
    // Unit 12 in the first row becomes Month, whereas the default unit -9 in the third row becomes
    // Day, so the replacement is not one fixed unit.
    EXPECT_EQ(config->timelineUnitType(0), PLTimelineUnitType::Month);
    // Codes outside the table show their unit's empty label.
    EXPECT_EQ(config->timelineDisplayFormat(0), 79u);
    EXPECT_EQ(config->timelineDisplayFormat(1), 59u);
    EXPECT_EQ(config->formatTimelineValue(projectStart, 0, int64_t(config->timelineDisplayFormat(0))), QString());
    // Alignments end up at the nearest end of their range: -1 becomes 0 and 77 becomes 2.
    EXPECT_EQ(config->timelineTextAlignment(0), 0);
    EXPECT_EQ(config->timelineTextAlignment(2), 2);
    EXPECT_EQ(config->defaultData().timelineTileFactor, 1u);
    EXPECT_EQ(config->defaultData().timelineDisplayType, 3);
    EXPECT_EQ(config->defaultData().timelineUnitType[2], PLTimelineUnitType::Day);
    EXPECT_EQ(config->defaultData().timelineDisplayFormat[2], 29u);
    EXPECT_EQ(config->linkLayoutType(), 2);
    // The range stays a sensible stretch around the project.
    EXPECT_LT(config->timelineFinishDate() - config->timelineStartDate(), 100 * PLMinutesPerDay);
}

// Summary graphs.

TEST_F(GanttConfigTest, GraphListCountsHeightsAndUndo)
{
    // An empty list still has a height of 50, but its minimum is 0.
    EXPECT_EQ(config->summaryGraphAreaHeight(), 50);
    EXPECT_EQ(config->minimumSummaryGraphAreaHeight(), 0);
    NotificationRecorder recorder(PLNumberOfSummaryGraphsDidChange, &document);
    Graph task;
    step([&] { task = config->addSummaryGraphOfType(PLSummaryGraph::TaskSummary, 0); });
    EXPECT_EQ(undoManager().undoActionName(), undoActionName(QStringLiteral("PLUndoActionAddSummaryGraph")));
    step([&] { config->addSummaryGraphOfType(PLSummaryGraph::ResourceUsage, 1); });
    // Made without a configuration, so the check below proves that addSummaryGraph() sets it.
    auto given = std::make_shared<PLSummaryGraph>(&project, nullptr, PLSummaryGraph::TaskSummary);
    step([&] { config->addSummaryGraph(given); });
    EXPECT_EQ(given->displayConfig(), config.get());
    EXPECT_EQ(recorder.count(), 3);
    EXPECT_EQ(config->numberOfSummaryGraphs(), 2u);
    given->setLineHeight(80);
    // One graph is now 80 high and the other two are 50, which gives 80 + 50 + 50 = 180. The
    // minimum stays at 3 * 50 = 150.
    EXPECT_EQ(config->summaryGraphAreaHeight(), 180);
    EXPECT_EQ(config->minimumSummaryGraphAreaHeight(), 150);

    step([&] { config->removeSummaryGraph(task); });
    EXPECT_EQ(config->numberOfSummaryGraphs(), 1u);
    EXPECT_EQ(undoManager().undoActionName(), undoActionName(QStringLiteral("PLUndoActionRemoveSummaryGraph")));
    undo();
    // Undo must bring back the same graph object at its old index, not an equal copy; the
    // comparison is by pointer.
    EXPECT_EQ(config->summaryGraphAtIndex(0), task);
    EXPECT_EQ(config->numberOfSummaryGraphs(), 2u);
    redo();
    EXPECT_EQ(config->numberOfSummaryGraphs(), 1u);
    undo();

    // The target is the index after the move: task, usage, given becomes usage, given, task.
    step([&] { config->moveSummaryGraphAtIndex(0, 2); });
    EXPECT_EQ(config->summaryGraphAtIndex(2), task);
    undo();
    EXPECT_EQ(config->summaryGraphAtIndex(0), task);
    redo();
    EXPECT_EQ(config->summaryGraphAtIndex(2), task);

    // Undoing the additions empties the list again.
    undo();
    undo();
    undo();
    undo();
    EXPECT_TRUE(config->summaryGraphs().isEmpty());
    EXPECT_EQ(config->numberOfSummaryGraphs(), 0u);
    // Indexes outside the list change nothing.
    config->removeSummaryGraphAtIndex(5);
    config->moveSummaryGraphAtIndex(0, 3);
    EXPECT_EQ(config->summaryGraphAtIndex(-1), nullptr);
}

TEST_F(GanttConfigTest, AreaVisibility)
{
    NotificationRecorder recorder(PLDisplayConfigDidChanged, &document);
    step([&] { config->setSummaryGraphAreaVisible(true); });
    // Must hold before notifications[0] is read, or the next check would reach into an empty list.
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(recorder.notifications[0].userInfo.value(PLChangedValueKey),
        QStringLiteral("PLTimelineSummaryGraphsAreaVisible"));
    config->setSummaryGraphAreaVisible(true);
    EXPECT_EQ(recorder.count(), 1);
    undo();
    EXPECT_FALSE(config->summaryGraphAreaVisible());
}

TEST_F(GanttConfigTest, AutomaticResourceUsageGraph)
{
    auto resource = std::make_shared<PLResource>();
    auto other = std::make_shared<PLResource>();
    config->addSummaryGraphOfType(PLSummaryGraph::ResourceUsage, 0);
    undoManager().removeAllActions();

    step([&] { config->showAutoResourceUsageGraph(resource); });
    // A second call while the graph is shown neither adds a graph nor switches the resource.
    // Switching takes setCurrentAutoResource(), and the graph follows it.
    config->showAutoResourceUsageGraph(other);
    EXPECT_EQ(config->summaryGraphs().size(), 2);
    EXPECT_TRUE(config->summaryGraphAreaVisible());
    EXPECT_TRUE(config->autoResourceUsageGraphVisible());
    EXPECT_EQ(config->currentAutoResource(), resource);
    config->setCurrentAutoResource(other);
    EXPECT_EQ(config->autoResourceUsageGraph()->autoResource(), other);
    // Automatic graphs are not task graphs.
    EXPECT_EQ(config->numberOfSummaryGraphs(), 0u);

    // Held so that the checks after redo and undo can tell this graph from a new one.
    const Graph automatic = config->autoResourceUsageGraph();
    // One undo removes the graph, so neither the second call nor the change of resource left a
    // step on top of the first.
    undo();
    EXPECT_EQ(config->summaryGraphs().size(), 1);
    EXPECT_FALSE(config->autoResourceUsageGraphVisible());
    EXPECT_EQ(config->autoResourceUsageGraph(), nullptr);
    redo();
    EXPECT_EQ(config->summaryGraphAtIndex(1), automatic);
    EXPECT_TRUE(config->autoResourceUsageGraphVisible());

    // Removing the automatic graph hides it, under the remove action.
    config->removeSummaryGraph(config->summaryGraphAtIndex(0));
    undoManager().removeAllActions();
    step([&] { config->removeSummaryGraph(automatic); });
    EXPECT_EQ(undoManager().undoActionName(), undoActionName(QStringLiteral("PLUndoActionRemoveSummaryGraph")));
    EXPECT_TRUE(config->summaryGraphs().isEmpty());
    EXPECT_FALSE(config->summaryGraphAreaVisible());
    undo();
    EXPECT_EQ(config->summaryGraphAtIndex(0), automatic);
    EXPECT_TRUE(config->summaryGraphAreaVisible());
    config->hideAutoResourceUsageGraph();
    // The second call finds no automatic graph left and must do no harm.
    config->hideAutoResourceUsageGraph();
    EXPECT_EQ(config->currentAutoResource(), nullptr);
}

// The recount has to start from zero: two task graphs and one usage graph give 2, although the
// count was 2 already. Adding to the old figure would give 4.
TEST_F(GanttConfigTest, RecountAfterGraphsWentWithTheirTasks)
{
    config->addSummaryGraphOfType(PLSummaryGraph::TaskSummary, 0);
    config->addSummaryGraphOfType(PLSummaryGraph::ResourceUsage, 1);
    config->addSummaryGraphOfType(PLSummaryGraph::TaskSummary, 2);
    config->numberOfSummaryGraphsDidChange();
    EXPECT_EQ(config->numberOfSummaryGraphs(), 2u);
}

} // namespace
