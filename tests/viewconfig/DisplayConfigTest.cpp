/*
 * Exercises the display configuration of a task sheet, and in a few places that of a network
 * diagram, on the project supplied by the fixture. Changes are watched through three channels: the
 * getters, notification recorders bound to the document, and the undo manager. Where a test asks
 * whether anything can be undone, it first clears the undo manager, because setup calls register
 * steps of their own. The archive tests either send a live configuration through a round trip or
 * write a record by hand with keys left out or damaged, and then check which values fall back.
 */
#include "ViewConfigTestSupport.h"
#include "foundation/PLImage.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/project/PLApplicationValues.h"
#include "model/tasks/PLTask.h"
#include "platform/PLArchivedColor.h"
#include "platform/PLLocalizedString.h"
#include "support/NotificationRecorder.h"
#include "support/TestArchiveRecord.h"
#include "viewconfig/PLNetworkViewDisplayConfig.h"
#include "viewconfig/PLTaskSheetDisplayConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class DisplayConfigTest : public ProjectFixture
{
protected:
    // Each call builds another configuration for the same project, so a test can compare two of
    // them or construct one after a user default has changed.
    std::shared_ptr<PLTaskSheetDisplayConfig> makeSheet()
    {
        return PLContentViewDisplayConfig::create<PLTaskSheetDisplayConfig>(QStringLiteral("PLTaskSheet"), &project);
    }

    // The base class is constructed before this initialiser runs, so the project already exists. A
    // new fixture object is made for each test, so changes to this configuration never reach
    // another test.
    std::shared_ptr<PLTaskSheetDisplayConfig> config = makeSheet();
};

// Compares colour values. Comparing the pointers would ask whether both are the same object, which
// fails for a stored copy of the colour that was set.
bool sameColor(const PLColorPtr& a, const PLColorPtr& b)
{
    return colorsEqual(a, b);
}

TEST_F(DisplayConfigTest, ConstructionDefaults)
{
    EXPECT_EQ(config->name(), QStringLiteral("PLTaskSheet"));
    EXPECT_EQ(config->standardViewName(), QStringLiteral("PLTaskSheet"));
    EXPECT_EQ(config->identifier().size(), 36);
    // Identifiers belong to the single configuration: two sheets with the same name and project
    // must still differ.
    EXPECT_NE(config->identifier(), makeSheet()->identifier());
    EXPECT_EQ(config->currentTheme(), project.currentTheme());
    EXPECT_FALSE(config->isCustomView());
    EXPECT_TRUE(config->canHaveCustomView());
    EXPECT_FALSE(config->showsProjectSummary());
    EXPECT_TRUE(config->showsDatesWithTime());
    EXPECT_FALSE(config->indicateCriticalTasks());
    EXPECT_TRUE(config->indicateOverallocatedEntries());
    EXPECT_TRUE(config->registerUndo());
    EXPECT_TRUE(config->notify());
    EXPECT_EQ(config->splitterPos(), 0u);
    EXPECT_TRUE(config->orderByColumnNames().isEmpty());
    EXPECT_FALSE(config->printInfo());
    // Colour sets exist for each theme from the start, not only for the current one. Later tests
    // dereference the result of formatPropsForTheme() without a check and rely on this.
    for (const QString& theme : themeNames())
        EXPECT_TRUE(config->formatPropsForTheme(theme));
    EXPECT_EQ(config->localizedName(), PLLocalizedString(QStringLiteral("PLViewsStrings"), config->name()));
}

TEST_F(DisplayConfigTest, ZoomOfTheUserDefault)
{
    // Pairs a stored zoom level with the expected factor: 0 gives 0.5, 2 gives 1.0 and 4 gives
    // 1.5. The levels 9 and -1 must also end at 1.5 rather than fail.
    const std::pair<int64_t, double> table[] = { { 4, 1.5 }, { 9, 1.5 }, { -1, 1.5 }, { 2, 1.0 }, { 0, 0.5 } };
    for (const auto& [level, factor] : table) {
        ZoomLevelDefault zoom(level);
        // A new sheet is needed for each level: the fixture's own configuration was constructed
        // before any of these levels was set, and the factor is taken at construction.
        EXPECT_EQ(makeSheet()->scaleFactor(), factor) << level;
    }
    // The network diagram starts at 1.25 whatever the default says.
    ZoomLevelDefault zoom(0);
    EXPECT_EQ(
        PLContentViewDisplayConfig::create<PLNetworkViewDisplayConfig>(QStringLiteral("PLTaskNetworkDiagram"), &project)
            ->scaleFactor(),
        1.25);
}

TEST_F(DisplayConfigTest, EffectiveBackgroundIsOpaque)
{
    // Black at half opacity over white gives 0 * 0.5 + 1 * 0.5 = 0.5 for each component. The
    // tolerance below is one step of an 8-bit channel, so rounding to 8 bits is allowed.
    config->setBackgroundColor(PLColor::colorWithRed(0, 0, 0, 0.5));
    const PLColorPtr effective = config->effectiveBackgroundColor();
    EXPECT_EQ(effective->alphaComponent(), 1.0);
    EXPECT_NEAR(effective->redComponent(), 0.5, 1.0 / 255.0);
    EXPECT_EQ(effective->redComponent(), effective->greenComponent());
    // The clipping gradient runs from fully transparent to the overlay colour of the effective
    // background, so it has to be derived from the opaque colour and not from the half-transparent
    // one that was set.
    EXPECT_EQ(config->clippingGradient().startColor->alphaComponent(), 0.0);
    EXPECT_TRUE(sameColor(config->clippingGradient().endColor, effective->overlayColor()));

    // Without a background the effective colour is white and not null, so drawing code can use the
    // result directly.
    config->setBackgroundColor(nullptr);
    EXPECT_TRUE(sameColor(config->effectiveBackgroundColor(), PLColor::whiteColor()));
}

TEST_F(DisplayConfigTest, ColourSettersRegisterUndoAndNotify)
{
    NotificationRecorder recorder(PLDisplayConfigDidChanged, &document);
    // Clears what the fixture may have registered, so that canUndo() below answers for the setter
    // under test alone.
    undoManager().removeAllActions();

    // An equal grid colour is no change at all.
    config->setGridColor(config->gridColor()->copy());
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_FALSE(undoManager().canUndo());

    // The background's change test is identity: an equal colour of another object counts.
    config->setBackgroundColor(config->backgroundColor()->copy());
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_TRUE(undoManager().canUndo());
    // The notification names the changed configuration in its user info, which lets an observer of
    // the document tell which view to refresh.
    EXPECT_EQ(recorder.notifications.front().userInfo.value(PLDisplayConfigKey), codingVariant(config));
    undoManager().removeAllActions();

    const PLColorPtr before = config->todayColor();
    config->setTodayColor(PLColor::blueColor());
    EXPECT_TRUE(sameColor(config->todayColor(), PLColor::blueColor()));
    EXPECT_NE(config->todayColor(), PLColor::blueColor());
    EXPECT_EQ(undoManager().undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionSetTodayColor")));
    // Undo and redo are compared by value against the colour held before the change, so the check
    // does not depend on which object the configuration stores afterwards.
    undo();
    EXPECT_TRUE(sameColor(config->todayColor(), before));
    redo();
    EXPECT_TRUE(sameColor(config->todayColor(), PLColor::blueColor()));

    // Only the colour set of the current theme changes.
    const QString other = config->currentTheme() == PLThemeDark ? PLThemeLight : PLThemeDark;
    EXPECT_FALSE(sameColor(config->formatPropsForTheme(other)->todayColor(), PLColor::blueColor()));
}

TEST_F(DisplayConfigTest, SwitchesSilenceUndoAndNotifications)
{
    NotificationRecorder recorder(QString(), &document);
    undoManager().removeAllActions();
    // With both switches off the setters still change the values; only the undo step and the
    // notification are left out. A flag, a colour and a number are set to cover different kinds of
    // setter. The recorder already exists here, so the count of 0 also shows that the two switches
    // announce nothing themselves.
    config->setRegisterUndo(false);
    config->setNotify(false);
    config->setIndicateCriticalTasks(true);
    config->setAttentionColor(PLColor::blueColor());
    config->setScaleFactor(3.0);
    EXPECT_TRUE(config->indicateCriticalTasks());
    EXPECT_EQ(config->scaleFactor(), 3.0);
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_FALSE(undoManager().canUndo());
}

TEST_F(DisplayConfigTest, ProjectSummaryToggle)
{
    // Two recorders keep the kinds of change apart. Showing the project summary changes which rows
    // the view has and is announced as a filter change, while the date format is announced as a
    // display change.
    NotificationRecorder filterChanges(PLCurrentFilterDidChange, &document);
    NotificationRecorder displayChanges(PLDisplayConfigDidChanged, &document);
    config->setShowsProjectSummary(true);
    EXPECT_EQ(filterChanges.count(), 1);
    EXPECT_EQ(displayChanges.count(), 0);
    undo();
    EXPECT_FALSE(config->showsProjectSummary());
    // Undoing the toggle announces the filter change as well, so the count goes from 1 to 2 and
    // views follow the undo.
    EXPECT_EQ(filterChanges.count(), 2);

    // Dates with time share the undo name of the project summary toggle.
    config->setShowsDatesWithTime(false);
    EXPECT_EQ(undoManager().undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionToggleProjectSummary")));
    EXPECT_EQ(displayChanges.count(), 1);
}

TEST_F(DisplayConfigTest, FilterNameAlwaysAppliesWithUndo)
{
    NotificationRecorder recorder(PLCurrentFilterDidChange, &document);
    // Each step() becomes an undo step of its own. The second one sets the name that is already
    // set, yet it still notifies and registers: the first undo goes from "Critical" to "Critical",
    // and only the second reaches the empty name.
    step([&] { config->setCurrentFilterName(QStringLiteral("Critical")); });
    step([&] { config->setCurrentFilterName(QStringLiteral("Critical")); });
    EXPECT_EQ(recorder.count(), 2);
    undo();
    EXPECT_EQ(config->currentFilterName(), QStringLiteral("Critical"));
    undo();
    EXPECT_TRUE(config->currentFilterName().isEmpty());
    // Two changes and two undos make four notifications.
    EXPECT_EQ(recorder.count(), 4);
    redo();
    EXPECT_EQ(config->currentFilterName(), QStringLiteral("Critical"));
}

TEST_F(DisplayConfigTest, ResetIsOneUndoStep)
{
    // Moves the values away from those of a new configuration, including a colour in the theme
    // that is not current, so that the reset has work to do in both colour sets.
    config->setScaleFactor(4.0);
    config->setIndicateCriticalTasks(true);
    config->setShowsDatesWithTime(false);
    config->setBackgroundColor(PLColor::yellowColor());
    // Picks the theme that is not current, so the test holds whichever theme the project starts
    // with.
    const QString other = config->currentTheme() == PLThemeDark ? PLThemeLight : PLThemeDark;
    config->formatPropsForTheme(other)->setGridColor(PLColor::redColor());
    // Must come after the setup and before the reset. Otherwise the setup's steps would remain on
    // the stack, and the check that nothing is left to undo could not show that the reset is one
    // step.
    undoManager().removeAllActions();

    NotificationRecorder recorder(PLDisplayConfigDidChanged, &document);
    step([&] { config->reset(); });
    // The reset changes several values but announces them once.
    EXPECT_EQ(recorder.count(), 1);
    // The expected zoom is taken from a new configuration, since the factor depends on a user
    // default. Its name "x" has no part in the result.
    EXPECT_EQ(config->scaleFactor(),
        PLContentViewDisplayConfig::create<PLTaskSheetDisplayConfig>(QStringLiteral("x"), &project)->scaleFactor());
    EXPECT_FALSE(config->indicateCriticalTasks());
    EXPECT_TRUE(config->showsDatesWithTime());
    EXPECT_FALSE(sameColor(config->backgroundColor(), PLColor::yellowColor()));

    // The second cycle matters: an undo must register a complete redo and the redo a complete
    // undo. A value lost while registering the opposite step would only show the second time
    // round.
    for (int cycle = 0; cycle < 2; ++cycle) {
        undo();
        // The whole reset was one step.
        EXPECT_FALSE(undoManager().canUndo());
        EXPECT_EQ(config->scaleFactor(), 4.0);
        EXPECT_TRUE(config->indicateCriticalTasks());
        EXPECT_FALSE(config->showsDatesWithTime());
        EXPECT_TRUE(sameColor(config->backgroundColor(), PLColor::yellowColor()));
        EXPECT_TRUE(sameColor(config->formatPropsForTheme(other)->gridColor(), PLColor::redColor()));
        // The derived colour has to follow the restored background. Opaque yellow has nothing to
        // blend with white, so it stays at red 1, green 1, blue 0.
        EXPECT_TRUE(sameColor(config->effectiveBackgroundColor(), PLColor::colorWithRed(1, 1, 0, 1)));
        redo();
        // This literal needs a user default that maps to 1.5, as the levels 4, 9 and -1 do in the
        // zoom test.
        EXPECT_EQ(config->scaleFactor(), 1.5);
        EXPECT_FALSE(config->indicateCriticalTasks());
        EXPECT_FALSE(sameColor(config->formatPropsForTheme(other)->gridColor(), PLColor::redColor()));
    }
}

TEST_F(DisplayConfigTest, ImportTakesTheSourceFormatAsOneStep)
{
    const auto source = makeSheet();
    source->setBackgroundColor(PLColor::blueColor());
    source->setIndicateCriticalTasks(true);
    source->setScaleFactor(3.0);
    const PLColorPtr before = config->backgroundColor();
    undoManager().removeAllActions();

    config->importValues(*source);
    EXPECT_TRUE(sameColor(config->backgroundColor(), PLColor::blueColor()));
    EXPECT_TRUE(config->indicateCriticalTasks());
    // The zoom is not part of the format that is imported; the importer keeps its own.
    EXPECT_NE(config->scaleFactor(), 3.0);
    // The colours are the importer's own: a later change of the source stays there.
    source->setBackgroundColor(PLColor::greenColor());
    EXPECT_TRUE(sameColor(config->backgroundColor(), PLColor::blueColor()));

    // A single undo takes back both the colour and the flag, although the import is not wrapped in
    // step().
    undo();
    EXPECT_TRUE(sameColor(config->backgroundColor(), before));
    EXPECT_FALSE(config->indicateCriticalTasks());
}

// A printed page reads the light (paper) theme's colours as values of its drawing; the screen keeps reading the
// current theme's, and nothing switches the configuration for the page.
TEST_F(DisplayConfigTest, PrintedPagesReadThePapersColoursWithoutSwitchingTheTheme)
{
    // The dark theme is made current so that paper and screen differ. With the light theme
    // current, the checks below could not tell which theme was read.
    config->setCurrentTheme(PLThemeDark);
    const PLColorPtr dark = config->effectiveBackgroundColor();
    // 23/255 is the dark theme's default background. It is asserted because the later comparisons
    // with the screen's colour mean nothing if the start is not dark.
    ASSERT_NEAR(dark->redComponent(), 23 / 255.0, 1e-9);
    const PLDrawContext paper = PLDrawContext::paper();
    EXPECT_EQ(config->themeForDrawing(paper), PLThemeLight);
    EXPECT_EQ(config->themeForDrawing(PLDrawContext::printPreview()), PLThemeLight);
    EXPECT_TRUE(sameColor(config->backgroundColor(paper), PLColor::whiteColor()));
    // Compares packed 8-bit values, so a white held as grey and a white held as red, green and
    // blue count as equal.
    EXPECT_EQ(config->effectiveBackgroundColor(paper)->color().rgba(), QColor(Qt::white).rgba());
    EXPECT_TRUE(sameColor(config->gridColor(paper), config->formatPropsForTheme(PLThemeLight)->gridColor()));
    // The screen and exported pictures show the view's theme.
    EXPECT_EQ(config->themeForDrawing(PLDrawContext::screen()), PLThemeDark);
    EXPECT_EQ(config->themeForDrawing(PLDrawContext::exportImage()), PLThemeDark);
    EXPECT_TRUE(sameColor(config->effectiveBackgroundColor(PLDrawContext::screen()), dark));
    // Asking for the paper's colours must leave the configuration on the dark theme, because the
    // screen may be drawn from the same object.
    EXPECT_EQ(config->currentTheme(), PLThemeDark);
    EXPECT_TRUE(sameColor(config->effectiveBackgroundColor(), dark));

    // The attention colour travels in the context, in the drawing's theme.
    config->setAttentionColor(PLColor::colorWithColor(QColor(0, 0, 200)));
    EXPECT_EQ(config->withAttentionColor(PLDrawContext::screen()).attentionColor, QColor(0, 0, 200));
    // The setter above changed the dark set only. The paper context therefore carries the light
    // set's own attention colour and not the blue just set.
    const PLColorPtr paperAttention = config->formatPropsForTheme(PLThemeLight)->attentionColor();
    ASSERT_TRUE(paperAttention);
    EXPECT_EQ(config->withAttentionColor(paper).attentionColor, paperAttention->color());
}

TEST_F(DisplayConfigTest, PrintSettingsAreCopiedAndUndoable)
{
    // A small image serves as the settings object here; its content does not matter, only that it
    // can be stored and copied.
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    auto settings = PLImage::imageWithImage(picture);
    config->setPrintInfo(settings);
    ASSERT_TRUE(config->printInfo());
    // The configuration holds an object of its own, so the caller's later changes to the settings
    // do not reach it.
    EXPECT_NE(config->printInfo(), settings);
    undo();
    EXPECT_FALSE(config->printInfo());
    redo();
    EXPECT_TRUE(config->printInfo());
}

TEST_F(DisplayConfigTest, SplitterPosition)
{
    config->setSplitterPos(320);
    EXPECT_EQ(config->splitterPos(), 320u);
    // An ordinary position is kept as it is, while a huge one is limited. Only the upper bound is
    // asserted, not the value that is stored in its place.
    config->setSplitterPos(std::numeric_limits<uint64_t>::max());
    EXPECT_LE(config->splitterPos(), 1000000u);
}

TEST_F(DisplayConfigTest, ArchiveRoundTrip)
{
    // The flags, names and numbers set here differ from those of a new configuration, so a value
    // that is not written or not read back shows up as a failure.
    config->setName(QStringLiteral("Mine"));
    config->setIsCustomView(true);
    config->setShowsProjectSummary(true);
    config->setShowsDatesWithTime(false);
    config->setIndicateCriticalTasks(true);
    config->setScaleFactor(2.0);
    config->setSplitterPos(412);
    config->setCurrentFilterName(QStringLiteral("Milestones"));
    config->setOrderByColumnNames({ QStringLiteral("PLTaskStart|desc") });
    // The order of this line and the next one matters. The colour goes into the set of the theme
    // current at this moment, and the check after reading expects it in the light set; switching
    // to dark first would put it in the dark one. The components 0.25, 0.5 and 0.75 are exact in
    // single precision, so they can be compared exactly after archiving.
    config->setBackgroundColor(PLColor::colorWithRed(0.25, 0.5, 0.75, 1));
    config->setCurrentTheme(PLThemeDark);

    const auto read = projectArchiveRoundTrip<PLTaskSheetDisplayConfig>(config, project);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->identifier(), config->identifier());
    EXPECT_EQ(read->name(), QStringLiteral("Mine"));
    // The standard view name stays that of the built-in view even though the configuration was
    // renamed to "Mine".
    EXPECT_EQ(read->standardViewName(), QStringLiteral("PLTaskSheet"));
    EXPECT_TRUE(read->isCustomView());
    EXPECT_TRUE(read->showsProjectSummary());
    EXPECT_FALSE(read->showsDatesWithTime());
    EXPECT_TRUE(read->indicateCriticalTasks());
    EXPECT_EQ(read->scaleFactor(), 2.0);
    EXPECT_EQ(read->splitterPos(), 412u);
    EXPECT_EQ(read->currentFilterName(), QStringLiteral("Milestones"));
    EXPECT_EQ(read->orderByColumnNames(), QStringList { QStringLiteral("PLTaskStart|desc") });
    EXPECT_EQ(read->currentTheme(), PLThemeDark);
    EXPECT_TRUE(sameColor(
        read->formatPropsForTheme(PLThemeLight)->backgroundColor(), PLColor::colorWithRed(0.25, 0.5, 0.75, 1)));
    // A configuration that has been read registers undo and notifies again, just like a new one.
    EXPECT_TRUE(read->registerUndo());
    EXPECT_TRUE(read->notify());
    EXPECT_EQ(read->project(), &project);
}

TEST_F(DisplayConfigTest, ArchiveWithoutKeysAndWithDamagedValues)
{
    // Only the keys written here exist in the record, so each other value shows what the reader
    // does when its key is missing.
    const auto record = testRecord(PLTaskSheetDisplayConfig::className(), [](PLArchiveWriter& coder) {
        coder.encodeDouble(0.0, QStringLiteral("PLDisplayConfigScaleFactor"));
        coder.encodeDouble(std::numeric_limits<double>::quiet_NaN(), QStringLiteral("PLDisplayConfigSplitterPos"));
        coder.encodeObject(
            QVariant(QStringLiteral("TaskTableCostColumns")), QStringLiteral("PLDisplayConfigCurrentTableName"));
        // A configuration from before themes: its colours stand flat in its own record.
        coder.encodeObject(
            QVariant::fromValue(PLArchivedColor::rgb(1, 0.5, 0)), QStringLiteral("PLDisplayConfigBackgroundColor"));
        coder.encodeObject(
            QVariant::fromValue(PLArchivedColor::white(0.2)), QStringLiteral("PLDisplayConfigGridColor"));
    });
    const auto read = projectArchiveRead<PLTaskSheetDisplayConfig>(record, project);
    ASSERT_TRUE(read);
    // Missing flags read NO, unlike a new configuration.
    EXPECT_FALSE(read->showsDatesWithTime());
    EXPECT_FALSE(read->indicateOverallocatedEntries());
    EXPECT_FALSE(read->canHaveCustomView());
    // The record has no identifier, yet the configuration must have one, so the reader supplies
    // it.
    EXPECT_EQ(read->identifier().size(), 36);
    // A zoom of 0 would divide every view by zero: it reads as the default zoom.
    EXPECT_EQ(read->scaleFactor(), 1.5);
    // Converting a NaN to an unsigned integer is undefined in C++, so the reader has to catch it
    // before the conversion; it reads as 0.
    EXPECT_EQ(read->splitterPos(), 0u);
    // The stored current table has no effect: the first table of the view is current.
    EXPECT_EQ(read->currentTableName(), QStringLiteral("TaskTableEntryColumns"));
    const PLFormatPropsPtr light = read->formatPropsForTheme(PLThemeLight);
    EXPECT_TRUE(sameColor(light->backgroundColor(), PLColor::colorWithRed(1, 0.5, 0, 1)));
    EXPECT_TRUE(sameColor(light->gridColor(), PLColor::colorWithCalibratedWhite(0.2, 1)));
    // Not all missing colours are treated alike: the today colour stays null, while the attention
    // colour falls back to red.
    EXPECT_FALSE(light->todayColor());
    EXPECT_TRUE(sameColor(light->attentionColor(), PLColor::redColor()));
    const PLFormatPropsPtr dark = read->formatPropsForTheme(PLThemeDark);
    // The flat colours fill the light set alone. The dark set has the values of a newly made one.
    EXPECT_TRUE(sameColor(dark->backgroundColor(), PLFormatProps(PLThemeDark).backgroundColor()));
}

TEST_F(DisplayConfigTest, DamagedZoomFactorsReadAsTheDefault)
{
    // Each of these is unusable as a factor for its own reason. NaN needs special care: it
    // compares false with everything, so a test for "zero or less" alone would let it through, and
    // infinity passes such a test too.
    for (const double damaged :
        { 0.0, -2.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() }) {
        const auto record = testRecord(PLTaskSheetDisplayConfig::className(), [damaged](PLArchiveWriter& coder) {
            coder.encodeDouble(damaged, QStringLiteral("PLDisplayConfigScaleFactor"));
            // A negative position has no unsigned counterpart and reads as 0, not as a huge
            // wrapped value.
            coder.encodeDouble(-300.0, QStringLiteral("PLDisplayConfigSplitterPos"));
        });
        const auto read = projectArchiveRead<PLTaskSheetDisplayConfig>(record, project);
        ASSERT_TRUE(read) << damaged;
        EXPECT_EQ(read->scaleFactor(), 1.5) << damaged;
        EXPECT_EQ(read->splitterPos(), 0u);
    }
}

TEST_F(DisplayConfigTest, ViewsOfOtherKindsAnswerTheBaseQueries)
{
    EXPECT_FALSE(config->hasTimeline());
    EXPECT_FALSE(config->hasBars());
    EXPECT_FALSE(config->hasBoxes());
    // Without special display types, the entry type comes back unchanged.
    EXPECT_EQ(config->displayTypeForEntryType(QStringLiteral("PLTaskTypeNormal")), QStringLiteral("PLTaskTypeNormal"));
    const auto network = PLContentViewDisplayConfig::create<PLNetworkViewDisplayConfig>(
        QStringLiteral("PLTaskNetworkDiagram"), &project);
    // A view without tables answers table questions so that callers need no special case: any
    // column counts as present, none can be inserted, and the columns are as many as the project's
    // task columns.
    EXPECT_FALSE(network->hasTables());
    EXPECT_TRUE(network->currentTableContainsColumnWithName(QStringLiteral("anything")));
    EXPECT_FALSE(network->canInsertColumnWithName(QStringLiteral("PLTaskStart")));
    EXPECT_TRUE(network->standardTableNames().isEmpty());
    EXPECT_EQ(network->columns().size(), project.taskColumns()->columns().size());
}

} // namespace
