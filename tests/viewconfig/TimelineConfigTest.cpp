/*
 * Checks the timescale and chart options of a Gantt view configuration through its public calls:
 * defaults, setters, tier units, zoom, presets, the visible date range, reset and import. The
 * fixture builds one configuration on a project with fixed dates, then empties the undo stack so
 * that a test sees just its own steps. Most tests take a snapshot with getTimelineUndoData(), run
 * a change through step(), and compare the state, the posted notifications and the state after
 * undo(). Tables hold the cases where one input moves several values at once. Expected dates
 * follow from the project dates set in SetUp(), so changing those shifts the expected values in
 * the range tests.
 */
#include "ViewConfigTestSupport.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLUndoSupport.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLApplicationValues.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyleTypes.h"
#include "support/NotificationRecorder.h"
#include "support/TestArchiveRecord.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "viewconfig/PLSummaryGraph.h"

#include <gtest/gtest.h>

namespace {

using Units = std::array<PLTimelineUnitType, 3>;
using Codes = std::array<uint64_t, 3>;

// Listed from the coarsest unit to the finest. The tests below rely on this order: zooming in
// moves towards minute, zooming out towards year.
constexpr auto year = PLTimelineUnitType::Year, quarter = PLTimelineUnitType::Quarter,
               month = PLTimelineUnitType::Month, week = PLTimelineUnitType::Week, day = PLTimelineUnitType::Day,
               hour = PLTimelineUnitType::Hour, minute = PLTimelineUnitType::Minute;

// Date values count minutes, so 8 * 60 makes this 08:00 on 13 March 2024. The time of day matters:
// it shows which results are rounded to the start of a day and which keep the hour.
const PLDateTime wednesday = dateTimeFromYearMonthDay(2024, 3, 13) + 8 * 60;

// Tiers are numbered from 0 at the top to 2 at the bottom; the bottom one sets the column unit
// that zooming and range rounding work with.
class TimelineConfigTest : public ProjectFixture
{
protected:
    void SetUp() override
    {
        // Week starts decide where a week column begins. With this setting the week of Wednesday
        // 13 March starts on Monday 11 March, which ProjectRangeWithMargins depends on.
        project.setWeekStartDay(1);
        // The project runs 20 days, to 2 April 08:00. The configuration was built before these
        // dates were set, so its range has to be recomputed by the call that follows.
        project.setEffectiveDates(wednesday, wednesday + 20 * PLMinutesPerDay);
        config->updateTimelineRange();
        // Must come last in the setup, or leftovers from the calls above could satisfy the
        // canUndo() checks in the tests.
        undoManager().removeAllActions();
    }

    Units units() const
    {
        return { config->timelineUnitType(0), config->timelineUnitType(1), config->timelineUnitType(2) };
    }
    Codes codes() const
    {
        return { config->timelineDisplayFormat(0), config->timelineDisplayFormat(1), config->timelineDisplayFormat(2) };
    }
    // Gives an empty string both when nothing was recorded and when the last notification carries
    // no changed value. Tests that must tell the two apart check recorder.count() as well.
    QString lastChangedValue(const NotificationRecorder& recorder) const
    {
        return recorder.notifications.isEmpty()
            ? QString()
            : recorder.notifications.last().userInfo.value(PLChangedValueKey).toString();
    }

    // Created while the fixture is constructed, after the base class that owns the project and
    // before SetUp() runs. As a member of the derived class it is also released before the project
    // goes away.
    std::shared_ptr<PLGanttViewDisplayConfig> config
        = PLContentViewDisplayConfig::create<PLGanttViewDisplayConfig>(QStringLiteral("PLTaskGantt"), &project);
};

TEST_F(TimelineConfigTest, NewConfigurationDefaults)
{
    EXPECT_TRUE(config->hasTimeline());
    EXPECT_EQ(units(), (Units { month, week, day }));
    EXPECT_EQ(codes(), (Codes { 60, 44, 9 }));
    for (int row = 0; row < 3; ++row) {
        EXPECT_FALSE(config->timelineNeedFiscalYear(row));
        EXPECT_FALSE(config->timelineNeedColumnIndex(row));
    }
    // Row 2 is the day tier here.
    EXPECT_EQ(config->timelineTextAlignment(2), 2);
    EXPECT_EQ(config->timelineTileFactor(), 1u);
    EXPECT_EQ(config->timelinePrefix(), 1u);
    EXPECT_EQ(config->timelineSuffix(), 7u);
    EXPECT_EQ(config->timelineDisplayType(), 3);
    EXPECT_EQ(config->timelineScaleFactor(), 100u);
    EXPECT_EQ(config->timelineZoomLevel(), 0u);
    EXPECT_FALSE(config->drawsHorizontalGridLines());
    EXPECT_FALSE(config->drawsVerticalGridLines());
    EXPECT_TRUE(config->drawsWorkfreeIndicator());
    EXPECT_TRUE(config->drawsWorkfreeIndicatorInTimeline());
    EXPECT_TRUE(config->drawsTodayIndicator());
    EXPECT_EQ(config->workfreeCalendar(), nullptr);
    EXPECT_FALSE(config->useCustomTimelineRange());
    EXPECT_EQ(config->customTimelineStartDate(), PLNoDate);
    // A configuration that was not touched must equal its own default data;
    // ZoomFromTheDefaultsAndUndo compares against defaultData() on that basis.
    EXPECT_EQ(config->defaultData(), config->getTimelineUndoData());
    for (const QString& theme : themeNames()) {
        // An assertion rather than an expectation, because the next lines dereference the style
        // and a missing theme entry would crash the run.
        ASSERT_TRUE(config->summaryGraphsLegendStyles().value(theme));
        EXPECT_EQ(config->summaryGraphsLegendStyles().value(theme)->defaultStyleName(), PLSummaryTitleStyleType);
        EXPECT_EQ(config->summaryGraphsStyles().value(theme)->defaultStyleName(), PLSummaryLabelStyleType);
    }
    EXPECT_EQ(config->summaryGraphsStyle(), config->summaryGraphsStyles().value(config->currentTheme()));
    // Row numbers outside the three tiers are ignored.
    config->setTimelineDisplayFormat(13, 3);
    // Together with the call above this tries one row past the end and one before the start, as
    // valid rows are 0 to 2.
    config->setTimelineUnitType(day, -1);
    EXPECT_EQ(codes(), (Codes { 60, 44, 9 }));
}

// Runs each setter through the same cycle: apply, repeat the same value, put the start state back,
// apply again, undo, redo, undo. A new single-value setter needs just one more entry in the table,
// plus a line in the restoring block if the timeline undo data does not carry its value.
TEST_F(TimelineConfigTest, SingleValueSettersUndoAndNotify)
{
    struct Case
    {
        const char* name;
        std::function<void()> change;
        // Must be false in the start state and true after the change, since it is also used to
        // prove that undo took the change back.
        std::function<bool()> changed;
        QString notification;
        // Expected entry under PLChangedValueKey; left empty for the drawing flags, whose
        // notification names no value.
        QString changedValue;
    };
    // The trailing 1 in the format and alignment names does not follow the row: the format case
    // changes row 2 and the alignment case row 0, and both expect a 1. Code 17 is used for the
    // format because it also switches the column index on for that row, which has none by default.
    const Case cases[] = {
        { "horizontal", [&] { config->setDrawsHorizontalGridLines(true); },
            [&] { return config->drawsHorizontalGridLines(); }, PLDisplayConfigDidChanged, {} },
        { "vertical", [&] { config->setDrawsVerticalGridLines(true); },
            [&] { return config->drawsVerticalGridLines(); }, PLDisplayConfigDidChanged, {} },
        { "workfree", [&] { config->setDrawsWorkfreeIndicator(false); },
            [&] { return !config->drawsWorkfreeIndicator(); }, PLDisplayConfigDidChanged, {} },
        { "workfree header", [&] { config->setDrawsWorkfreeIndicatorInTimeline(false); },
            [&] { return !config->drawsWorkfreeIndicatorInTimeline(); }, PLDisplayConfigDidChanged, {} },
        { "today", [&] { config->setDrawsTodayIndicator(false); }, [&] { return !config->drawsTodayIndicator(); },
            PLDisplayConfigDidChanged, {} },
        { "tile", [&] { config->setTimelineTileFactor(2); }, [&] { return config->timelineTileFactor() == 2; },
            PLTimelineFormatDidChanged, QStringLiteral("TimelineTileFactor") },
        { "prefix", [&] { config->setTimelinePrefix(3); }, [&] { return config->timelinePrefix() == 3; },
            PLTimelineFormatDidChanged, QStringLiteral("TimelinePrefix") },
        { "suffix", [&] { config->setTimelineSuffix(2); }, [&] { return config->timelineSuffix() == 2; },
            PLTimelineFormatDidChanged, QStringLiteral("TimelineSuffix") },
        { "tiers", [&] { config->setTimelineDisplayType(2); }, [&] { return config->timelineDisplayType() == 2; },
            PLTimelineFormatDidChanged, QStringLiteral("TimelineDisplayType") },
        { "format", [&] { config->setTimelineDisplayFormat(17, 2); },
            [&] { return config->timelineDisplayFormat(2) == 17 && config->timelineNeedColumnIndex(2); },
            PLTimelineFormatDidChanged, QStringLiteral("TimelineFormats1") },
        { "alignment", [&] { config->setTimelineTextAlignment(1, 0); },
            [&] { return config->timelineTextAlignment(0) == 1; }, PLTimelineFormatDidChanged,
            QStringLiteral("TimelineAlignments1") },
        { "column width", [&] { config->setDetailColumnWidth(40); }, [&] { return config->detailColumnWidth() == 40; },
            PLTimelineFormatDidChanged, QStringLiteral("PLTimelineColumnWidth") },
        { "calendar", [&] { config->setWorkfreeCalendar(project.calendarAtIndex(0)); },
            [&] {
                // Checks the stored index and the calendar looked up from it, so a change to
                // either side of that mapping shows up.
                return config->workfreeCalendarIndex() == 0 && config->workfreeCalendar() == project.calendarAtIndex(0);
            },
            PLTimelineFormatDidChanged, QStringLiteral("TimelineWorkfreeCalendar") },
    };
    // Without a first calendar the calendar case would set null over a value that is null already,
    // and its failure would say nothing about the setter.
    ASSERT_TRUE(project.calendarAtIndex(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the change and used further down to put the timescale back without relying
        // on undo, which is tested separately.
        const PLTimelineUndoData before = config->getTimelineUndoData();
        // The recorder listens for one notification name on this document, so the count below
        // covers that name and not other notifications the setter may post.
        NotificationRecorder recorder(c.notification, &document);
        step(c.change);
        EXPECT_TRUE(c.changed());
        ASSERT_EQ(recorder.count(), 1);
        EXPECT_EQ(lastChangedValue(recorder), c.changedValue);
        EXPECT_TRUE(undoManager().canUndo());
        EXPECT_FALSE(undoManager().undoActionName().isEmpty());
        // The same value again changes nothing, registers nothing and posts nothing.
        undoManager().removeAllActions();
        // The recorder still holds the notification of the first change; without clearing it the
        // zero count below could not hold.
        recorder.clear();
        c.change();
        EXPECT_FALSE(undoManager().canUndo());
        EXPECT_EQ(recorder.count(), 0);
        // Undo restores; redo applies again.
        undoManager().removeAllActions();
        // State after the first, direct change. The redo further down has to arrive at exactly
        // this data.
        const PLTimelineUndoData changed = config->getTimelineUndoData();
        // Brings the timescale back in one call; the calls after it reset the drawing flags and
        // the column width one by one. These values have to match the start state, or the second
        // run of the change would be a repeat that registers no undo step.
        config->setTimelineUndoData(before);
        config->setDrawsHorizontalGridLines(false);
        config->setDrawsVerticalGridLines(false);
        config->setDrawsWorkfreeIndicator(true);
        config->setDrawsWorkfreeIndicatorInTimeline(true);
        config->setDrawsTodayIndicator(true);
        config->setDetailColumnWidth(0);
        undoManager().removeAllActions();
        step(c.change);
        undo();
        EXPECT_FALSE(c.changed());
        redo();
        EXPECT_TRUE(c.changed());
        EXPECT_EQ(config->getTimelineUndoData(), changed);
        // Leaves the configuration as the case found it, because all cases share one object and
        // the next one takes its own snapshot from here.
        undo();
        undoManager().removeAllActions();
    }
    // A calendar the project does not have counts as none.
    config->setWorkfreeCalendar(std::make_shared<PLCalendar>());
    EXPECT_EQ(config->workfreeCalendarIndex(), -1);
}

// The expected results never leave a tier coarser than the one above it. Tiers in the way move one
// step beyond their neighbour: setting the bottom to month turns month, week, day into year,
// quarter, month. At the ends of the scale there is no further step, so minute on top gives minute
// in all three rows, and year in the middle gives year on top. A lower tier that is already fine
// enough stays, as the minutes do when hour on top becomes year.
TEST_F(TimelineConfigTest, UnitChangesAdjustTheOtherTiers)
{
    const struct
    {
        Units from;
        int row;
        PLTimelineUnitType unit;
        Units to;
    } cases[] = {
        { { month, week, day }, 1, day, { month, day, day } },
        { { month, week, day }, 2, month, { year, quarter, month } },
        { { year, quarter, month }, 0, hour, { hour, minute, minute } },
        { { hour, minute, minute }, 0, year, { year, minute, minute } },
        { { month, week, day }, 0, minute, { minute, minute, minute } },
        { { week, week, week }, 1, year, { year, year, week } },
    };
    for (const auto& c : cases) {
        // Just the units are replaced, so the display codes still come from the previous case.
        // That is why the loop below leaves out rows whose unit did not change.
        PLTimelineUndoData data = config->getTimelineUndoData();
        data.timelineUnitType = c.from;
        config->setTimelineUndoData(data);
        config->setTimelineUnitType(c.unit, c.row);
        EXPECT_EQ(units(), c.to) << c.row << " " << storedValue(c.unit);
        // Every tier whose unit was set carries its unit's standard code.
        for (int row = 0; row < 3; ++row) {
            // In the first case row 1 goes from week to day and is checked, while rows 0 and 2
            // keep month and day and are skipped.
            if (c.to[row] != c.from[row] || row == c.row) {
                EXPECT_EQ(config->timelineDisplayFormat(row),
                    uint64_t(PLTimelineClientDisplayConfig::standardFormatForTimelineUnitType(c.to[row])));
            }
        }
    }
    // Not a unit: nothing happens.
    const Units before = units();
    config->setTimelineUnitType(static_cast<PLTimelineUnitType>(7), 2);
    config->setTimelineUnitType(static_cast<PLTimelineUnitType>(-1), 2);
    EXPECT_EQ(units(), before);
}

TEST_F(TimelineConfigTest, UndoOfAUnitChangeRestoresTheWholeTimescale)
{
    // Entered but not switched on, so the visible range still comes from the project. It is here
    // to put custom dates into the state that the undo has to bring back.
    config->setTimelineRangeFromDate(wednesday, wednesday + 3 * PLMinutesPerDay);
    config->setTimelineTileFactor(2);
    undoManager().removeAllActions();
    const PLTimelineUndoData before = config->getTimelineUndoData();
    // The visible range is derived from the project dates and the timescale, so it is compared
    // separately from the undo data.
    const PLDateTime start = config->timelineStartDate(), finish = config->timelineFinishDate();
    NotificationRecorder recorder(PLTimelineFormatDidChanged, &document);
    step([&] { config->setTimelineUnitType(hour, 2); });
    // One unit change can alter several tiers and codes, and it is announced under one name for
    // the whole timescale. Undo posts the same name.
    EXPECT_EQ(lastChangedValue(recorder), QStringLiteral("PLTimelineAllValues"));
    EXPECT_EQ(undoManager().undoActionName(), undoActionName(QStringLiteral("PLUndoActionSetTimelineUnitType")));
    // The lead-in before the project is counted in the bottom unit. With hours it no longer
    // reaches back whole days, so the start moves.
    EXPECT_NE(config->timelineStartDate(), start);
    undo();
    EXPECT_EQ(config->getTimelineUndoData(), before);
    EXPECT_EQ(config->timelineStartDate(), start);
    EXPECT_EQ(config->timelineFinishDate(), finish);
    EXPECT_EQ(lastChangedValue(recorder), QStringLiteral("PLTimelineAllValues"));
    redo();
    EXPECT_EQ(config->timelineUnitType(2), hour);
}

// Zoom steps: from a bottom tier, the tier and count after one step in and one step out.
TEST_F(TimelineConfigTest, ZoomTables)
{
    // The steps run year, quarter, month, week, then 7, 3 and 1 days, 6, 3 and 1 hours, 15 and 1
    // minutes. A count between two steps acts like the next lower one: 5 hours behave as 3, so
    // zooming in gives 1 hour and zooming out 6 hours. In the same way 10 days behave as 7, and 14
    // minutes as 1.
    const struct
    {
        PLTimelineUnitType unit;
        uint64_t tile;
        PLTimelineUnitType inUnit;
        uint64_t inTile;
        PLTimelineUnitType outUnit;
        uint64_t outTile;
    } cases[] = {
        { year, 1, quarter, 1, year, 1 },
        { year, 3, quarter, 1, year, 1 },
        { quarter, 2, month, 1, year, 1 },
        { month, 1, week, 1, quarter, 1 },
        { week, 4, day, 1, month, 1 },
        { day, 10, day, 3, week, 1 },
        { day, 7, day, 3, week, 1 },
        { day, 6, day, 1, day, 7 },
        { day, 3, day, 1, day, 7 },
        { day, 2, hour, 6, day, 3 },
        { day, 1, hour, 6, day, 3 },
        { hour, 6, hour, 3, day, 1 },
        { hour, 5, hour, 1, hour, 6 },
        { hour, 3, hour, 1, hour, 6 },
        { hour, 2, minute, 15, hour, 3 },
        { minute, 15, minute, 1, hour, 1 },
        { minute, 14, minute, 1, minute, 15 },
        { minute, 1, minute, 1, minute, 15 },
    };
    for (const auto& c : cases) {
        for (const bool in : { true, false }) {
            SCOPED_TRACE(QStringLiteral("%1/%2 %3")
                             .arg(storedValue(c.unit))
                             .arg(c.tile)
                             .arg(in ? QStringLiteral("in") : QStringLiteral("out"))
                             .toStdString());
            PLTimelineUndoData data = config->getTimelineUndoData();
            // Year on top of year fits above each bottom unit in the table, so the same upper
            // tiers serve all cases.
            data.timelineUnitType = { year, year, c.unit };
            data.timelineTileFactor = c.tile;
            data.timelineZoomLevel = 0;
            config->setTimelineUndoData(data);
            // Drops whatever preparing the case registered, so that the single undo() below
            // reverses the zoom and nothing else.
            undoManager().removeAllActions();
            NotificationRecorder recorder(PLTimelineFormatDidChanged, &document);
            step([&] { in ? config->zoomIn() : config->zoomOut(); });
            const PLTimelineUnitType unit = in ? c.inUnit : c.outUnit;
            const uint64_t tile = in ? c.inTile : c.outTile;
            // False just at the two ends, for 1 year zoomed out and 1 minute zoomed in. Zooming
            // out from 3 years still counts as a move, because the count drops to 1.
            const bool moved = unit != c.unit || tile != c.tile;
            EXPECT_EQ(config->timelineUnitType(2), unit);
            EXPECT_EQ(config->timelineTileFactor(), tile);
            // The level is unsigned and goes down when zooming in, so one step in from 0 wraps to
            // the largest value. It stays 0 when the scale did not move.
            EXPECT_EQ(config->timelineZoomLevel(), moved ? (in ? uint64_t(-1) : 1u) : 0u);
            // One notification, and one undo step even at the ends of the scale.
            ASSERT_EQ(recorder.count(), 1);
            EXPECT_EQ(lastChangedValue(recorder), QStringLiteral("PLTimelineZoomLevel"));
            EXPECT_TRUE(undoManager().canUndo());
            undo();
            // Comparing the whole data shows that undo also brings back the upper tiers and the
            // zoom level, not merely the unit and count.
            EXPECT_EQ(config->getTimelineUndoData(), data);
        }
    }
}

TEST_F(TimelineConfigTest, ZoomFromTheDefaultsAndUndo)
{
    const PLDateTime start = config->timelineStartDate();
    step([&] { config->zoomIn(); });
    // From 1 day the step in leads to 6 hours, and all three tiers and codes match the hour preset
    // for a count of 6 in PresetsSetAllTiers.
    EXPECT_EQ(units(), (Units { week, day, hour }));
    EXPECT_EQ(codes(), (Codes { 44, 2, 132 }));
    EXPECT_EQ(config->timelineTileFactor(), 6u);
    // The cast turns the wrapped unsigned level back into a readable -1.
    EXPECT_EQ(int64_t(config->timelineZoomLevel()), -1);
    undo();
    EXPECT_EQ(config->getTimelineUndoData(), config->defaultData());
    EXPECT_EQ(config->timelineStartDate(), start);

    step([&] { config->zoomOut(); });
    EXPECT_EQ(units(), (Units { quarter, month, day }));
    EXPECT_EQ(codes(), (Codes { 80, 60, 13 }));
    EXPECT_EQ(config->timelineTileFactor(), 3u);
    EXPECT_EQ(config->timelineZoomLevel(), 1u);
    // The walk out ends at years, one per column.
    for (int i = 0; i < 12; ++i)
        config->zoomOut();
    EXPECT_EQ(config->timelineUnitType(2), year);
    EXPECT_EQ(config->timelineTileFactor(), 1u);
    // Thirteen calls were made, but the level counts actual moves: 1 day to 3 days, 7 days, week,
    // month, quarter and year makes six. The calls after that leave it alone.
    EXPECT_EQ(config->timelineZoomLevel(), 6u);
}

// A preset is chosen from the unit and the current tile factor together. Day with a count of 2
// gives month, week, day; with 7 it gives quarter, month, day; with 10 the bottom tier becomes
// week. Hours differ in the middle code alone: 0 for a count of 5, 2 for a count of 6.
TEST_F(TimelineConfigTest, PresetsSetAllTiers)
{
    const struct
    {
        PLTimelineUnitType unit;
        uint64_t tile;
        Units units;
        Codes codes;
    } cases[] = {
        { year, 1, { year, year, year }, { 102, 102, 100 } },
        { quarter, 1, { year, year, quarter }, { 102, 100, 82 } },
        { month, 1, { year, quarter, month }, { 100, 81, 63 } },
        { week, 1, { quarter, month, week }, { 80, 60, 44 } },
        { day, 2, { month, week, day }, { 60, 44, 9 } },
        { day, 7, { quarter, month, day }, { 80, 60, 13 } },
        { day, 10, { quarter, month, week }, { 80, 61, 13 } },
        { hour, 5, { week, day, hour }, { 44, 0, 132 } },
        { hour, 6, { week, day, hour }, { 44, 2, 132 } },
        { minute, 1, { day, hour, minute }, { 0, 131, 121 } },
    };
    for (const auto& c : cases) {
        // Has to precede the preset, which reads this count, and the clearing of the undo stack,
        // so that the action name checked below belongs to the preset.
        config->setTimelineTileFactor(c.tile);
        undoManager().removeAllActions();
        step([&] { config->formatTimelineForUnitType(c.unit); });
        EXPECT_EQ(units(), c.units) << storedValue(c.unit) << "/" << c.tile;
        EXPECT_EQ(codes(), c.codes) << storedValue(c.unit) << "/" << c.tile;
        // The preset uses the count to choose its tiers but does not change it, even where the
        // bottom unit becomes week.
        EXPECT_EQ(config->timelineTileFactor(), c.tile);
        // Of the codes in this table's first column just 102 asks for a column index.
        EXPECT_EQ(config->timelineNeedColumnIndex(0), c.codes[0] == 102);
        EXPECT_EQ(undoManager().undoActionName(), undoActionName(QStringLiteral("PLUndoActionChangeTimeline")));
    }
    const PLTimelineUndoData before = config->getTimelineUndoData();
    config->formatTimelineForUnitType(static_cast<PLTimelineUnitType>(9));
    EXPECT_EQ(config->getTimelineUndoData(), before);
}

TEST_F(TimelineConfigTest, ActualSizeAndResetRestoreTheSavedDefault)
{
    config->setTimelineRangeFromDate(wednesday, wednesday + 5 * PLMinutesPerDay);
    config->setUseCustomTimelineRange(true);
    config->setTimelineSuffix(2);
    // Makes the current timescale the default, including the custom range and the suffix of 2, so
    // zoomActual() and resetTimeline() return here and not to the values of a new configuration.
    config->saveDefaults();
    const PLTimelineUndoData saved = config->defaultData();
    EXPECT_TRUE(saved.useCustomTimelineRange);

    // From here the configuration is moved away from the saved default in three respects: the
    // custom range is off, its dates are cleared and the zoom level is 2.
    config->setUseCustomTimelineRange(false);
    config->setTimelineRangeFromDate(PLNoDate, PLNoDate);
    config->zoomOut();
    config->zoomOut();
    undoManager().removeAllActions();
    NotificationRecorder recorder(PLTimelineFormatDidChanged, &document);
    step([&] { config->zoomActual(); });
    EXPECT_EQ(config->getTimelineUndoData(), saved);
    EXPECT_TRUE(config->useCustomTimelineRange());
    // The range was entered from 08:00, but with days as the bottom unit it is kept as the start
    // of the day.
    EXPECT_EQ(config->customTimelineStartDate(), startOfDay(wednesday));
    // The order counts as well: the zoom level is announced first, then the display type.
    ASSERT_EQ(recorder.count(), 2);
    EXPECT_EQ(recorder.notifications[0].userInfo.value(PLChangedValueKey), QStringLiteral("PLTimelineZoomLevel"));
    EXPECT_EQ(recorder.notifications[1].userInfo.value(PLChangedValueKey), QStringLiteral("TimelineDisplayType"));
    undo();
    EXPECT_FALSE(config->useCustomTimelineRange());
    // The two zoomOut() calls made the level 2. Undo returns to the state right before
    // zoomActual(), not to the one before those calls.
    EXPECT_EQ(config->timelineZoomLevel(), 2u);

    recorder.clear();
    // Reaches the same saved state as zoomActual(), but announces it once under its own name.
    step([&] { config->resetTimeline(); });
    EXPECT_EQ(config->getTimelineUndoData(), saved);
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(lastChangedValue(recorder), QStringLiteral("ResetAll"));

    // The chart's Home at the saved default changes nothing: no undo step, so the document stays unchanged.
    undoManager().removeAllActions();
    step([&] { config->zoomActual(); });
    EXPECT_EQ(config->getTimelineUndoData(), saved);
    EXPECT_FALSE(undoManager().canUndo());
}

TEST_F(TimelineConfigTest, ProjectRangeWithMargins)
{
    // Wednesday 13 March 2024 08:00 to 2 April.
    EXPECT_EQ(config->timelineStartDate(), dateTimeFromYearMonthDay(2024, 3, 12));
    EXPECT_EQ(config->summariesStartDate(), dateTimeFromYearMonthDay(2024, 3, 12));
    // The start is rounded down to its day and moved back by the prefix of 1, giving 12 March. The
    // finish keeps its time of day: 2 April 08:00 plus the suffix of 7 and one further day is 10
    // April 08:00.
    EXPECT_EQ(config->timelineFinishDate(), dateTimeFromYearMonthDay(2024, 4, 2) + 8 * 60 + 8 * PLMinutesPerDay);

    config->setTimelineUnitType(week, 2);
    // The week holding 13 March starts on Monday 11 March, and a prefix of one week leads back to
    // 4 March.
    EXPECT_EQ(config->timelineStartDate(), dateTimeFromYearMonthDay(2024, 3, 4));
    config->setTimelinePrefix(0);
    EXPECT_EQ(config->timelinePrefix(), 0u);
    config->setTimelineTileFactor(2);
    // With a prefix of 0 there is no lead-in, so the start is the Monday itself and two weeks per
    // column do not move it.
    EXPECT_EQ(config->timelineStartDate(), dateTimeFromYearMonthDay(2024, 3, 11));
}

TEST_F(TimelineConfigTest, CustomRange)
{
    // The times, 10:30 on 2 May and 16:00 on 6 May, lie inside a day and, for the start, inside an
    // hour, so rounding to either unit is visible.
    const PLDateTime start = dateTimeFromYearMonthDay(2024, 5, 2) + 630;
    const PLDateTime finish = dateTimeFromYearMonthDay(2024, 5, 6) + 960;
    NotificationRecorder recorder(PLTimelineRangeDidChanged, &document);
    step([&] { config->setTimelineRangeFromDate(start, finish); });
    EXPECT_EQ(recorder.count(), 1);
    // Entering a range stores it without showing it; the switch is a step of its own, which is why
    // two undos are needed further down.
    EXPECT_FALSE(config->useCustomTimelineRange());
    EXPECT_EQ(config->customTimelineStartDateForCurrentUnit(), dateTimeFromYearMonthDay(2024, 5, 2));
    // The finish is exclusive here: covering all of 6 May means ending at the start of 7 May.
    EXPECT_EQ(config->customTimelineFinishDateForCurrentUnit(), dateTimeFromYearMonthDay(2024, 5, 7));
    EXPECT_FALSE(config->timelineRangeCaption().isEmpty());

    step([&] { config->setUseCustomTimelineRange(true); });
    // Days as bottom unit: stored as the days' starts, covering both days whole, without margins.
    EXPECT_EQ(config->customTimelineStartDate(), dateTimeFromYearMonthDay(2024, 5, 2));
    EXPECT_EQ(config->customTimelineFinishDate(), dateTimeFromYearMonthDay(2024, 5, 6));
    EXPECT_EQ(config->timelineStartDate(), dateTimeFromYearMonthDay(2024, 5, 2));
    EXPECT_EQ(config->timelineFinishDate(), dateTimeFromYearMonthDay(2024, 5, 7));
    undo();
    EXPECT_FALSE(config->useCustomTimelineRange());
    // The second undo takes back the entry of the range itself, leaving no dates and thus no
    // caption.
    undo();
    EXPECT_EQ(config->customTimelineStartDate(), PLNoDate);
    EXPECT_TRUE(config->timelineRangeCaption().isEmpty());

    // Hours: the range stays as entered.
    config->setTimelineUnitType(hour, 2);
    config->setTimelineRangeFromDate(start, finish);
    config->setUseCustomTimelineRange(true);
    EXPECT_EQ(config->customTimelineStartDate(), start);
    // The stored start keeps 10:30, while the visible one is rounded down to the hour column that
    // contains it, 10:00.
    EXPECT_EQ(config->timelineStartDate(), dateTimeFromYearMonthDay(2024, 5, 2) + 600);
    EXPECT_EQ(config->customTimelineStartDateForCurrentUnit(), start);

    // Without a custom finish the project range with its margins is shown.
    config->setTimelineRangeFromDate(start, PLNoDate);
    // The switch is still on, but half a range is not used. The start is the project's 08:00 less
    // a prefix of one hour.
    EXPECT_EQ(config->timelineStartDate(), wednesday - 60);
}

// No custom dates have been entered, so switching on copies the visible range into them and the
// chart does not jump.
TEST_F(TimelineConfigTest, SwitchingTheCustomRangeOnKeepsThePicture)
{
    const PLDateTime start = config->timelineStartDate(), finish = config->timelineFinishDate();
    step([&] { config->setUseCustomTimelineRange(true); });
    // Days as bottom unit keep whole days: the copied finish becomes the start of its day.
    EXPECT_EQ(config->customTimelineStartDate(), start);
    EXPECT_EQ(config->customTimelineFinishDate(), startOfDay(finish));
    EXPECT_EQ(config->timelineStartDate(), start);
    // The copied finish is 10 April 00:00, and that day is shown whole, so the visible end may lie
    // after the earlier 08:00 but not before it.
    EXPECT_GE(config->timelineFinishDate(), finish);
    undo();
    EXPECT_FALSE(config->useCustomTimelineRange());
    // Undo turns the switch off, yet the copied dates remain.
    EXPECT_EQ(config->customTimelineStartDate(), start);
}

TEST_F(TimelineConfigTest, ProjectWithoutDates)
{
    project.setStartDate(PLNoDate);
    project.setFinishDate(PLNoDate);
    // Planned and effective dates are all cleared, so no project date is left to build a range
    // from.
    project.setEffectiveDates(PLNoDate, PLNoDate);
    config->updateTimelineRange();
    const PLDateTime today = startOfDay(project.currentDate());
    EXPECT_EQ(config->timelineStartDate(), today - PLMinutesPerDay);
    // Without dates the range starts from today and runs 525600 minutes, which is 365 days, plus
    // the usual margins of one day before and eight after.
    EXPECT_EQ(config->timelineFinishDate(), today + 525600 + 8 * PLMinutesPerDay);
    // No scheduled task: no summaries period and no graph slots.
    EXPECT_EQ(config->summariesStartDate(), PLNoDate);
    EXPECT_EQ(config->summariesFinishDate(), PLNoDate);
    auto graph = config->addSummaryGraphOfType(PLSummaryGraph::TaskSummary, 0);
    graph->initDetailValuesWithStart(config->summariesStartDate(), config->summariesFinishDate(), day, 1);
    EXPECT_EQ(graph->detailValuesCount(), 0u);
    // An empty graph reports the largest 64-bit value as its start, so code that uses the start
    // should look at detailValuesCount() first.
    EXPECT_EQ(graph->startDate(), std::numeric_limits<int64_t>::max());

    project.setEffectiveDates(wednesday, wednesday + 20 * PLMinutesPerDay);
    config->updateTimelineRange();
    graph->initDetailValuesWithStart(config->summariesStartDate(), config->summariesFinishDate(), day, 1);
    // One day before, the 21 days the project touches, eight after (the end runs a unit past the finish).
    EXPECT_EQ(graph->detailValuesCount(), 30u);
    EXPECT_EQ(graph->startDate(), dateTimeFromYearMonthDay(2024, 3, 12));
}

TEST_F(TimelineConfigTest, ResetAndImportOfTheChartOptions)
{
    config->setDrawsHorizontalGridLines(true);
    config->setDrawsTodayIndicator(false);
    const auto legend = config->summaryGraphsLegendStyle();
    // Changes the style object in place. The undo stack is cleared afterwards so that the undo
    // below can reverse nothing but the reset.
    legend->setCellColor(PLColor::colorWithRed(1, 0, 0, 1));
    undoManager().removeAllActions();
    step([&] { config->reset(); });
    EXPECT_FALSE(config->drawsHorizontalGridLines());
    EXPECT_TRUE(config->drawsTodayIndicator());
    // Reset puts another style object in place, so a pointer obtained earlier no longer refers to
    // the style in use.
    EXPECT_NE(config->summaryGraphsLegendStyle(), legend);
    undo();
    EXPECT_TRUE(config->drawsHorizontalGridLines());
    EXPECT_FALSE(config->drawsTodayIndicator());
    // The style is fetched again instead of using the old pointer; what has to return is the
    // colour.
    EXPECT_TRUE(colorsEqual(config->summaryGraphsLegendStyle()->cellColor(), PLColor::colorWithRed(1, 0, 0, 1)));

    auto other = PLContentViewDisplayConfig::create<PLGanttViewDisplayConfig>(QStringLiteral("PLTaskGantt"), &project);
    other->setDrawsVerticalGridLines(true);
    other->summaryGraphsStyle()->setCellColor(PLColor::colorWithRed(0, 1, 0, 1));
    const auto ownStyle = config->summaryGraphsStyle();
    config->importValues(*other);
    EXPECT_TRUE(config->drawsVerticalGridLines());
    // Unlike reset, import copies the values into the existing style object, so pointers to it
    // stay current and show the new colour.
    EXPECT_EQ(config->summaryGraphsStyle(), ownStyle);
    EXPECT_TRUE(colorsEqual(ownStyle->cellColor(), PLColor::colorWithRed(0, 1, 0, 1)));
}

} // namespace
