/*
 * Drives the Kanban display configuration and the two usage display configurations against a
 * fixture project. Tests typically create a configuration for that project, change it inside
 * step() so that the change lands as one undo group, and read the getters again after undo() and
 * redo(). Preparations that must stay off the undo stack switch registerUndo off first. The
 * archive tests write a configuration and read it back into the same project, and one of them also
 * reads a record that carries only the base class's keys.
 */
#include "grid/columns/PLGridResourceUsageColumns.h"
#include "grid/columns/PLGridTaskUsageColumns.h"
#include "model/project/PLApplicationValues.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "styles/PLStyleTypes.h"
#include "support/NotificationRecorder.h"
#include "support/TestArchiveRecord.h"
#include "viewconfig/PLKanbanViewDisplayConfig.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"
#include "viewconfig/ViewConfigTestSupport.h"

namespace {

class KanbanConfigTest : public ProjectFixture
{
protected:
    // Builds a new configuration on each call, so a test keeps the returned pointer; a second call
    // would not see the changes made to the first one.
    std::shared_ptr<PLKanbanViewDisplayConfig> kanban()
    {
        return PLContentViewDisplayConfig::create<PLKanbanViewDisplayConfig>(QStringLiteral("PLKanbanView"), &project);
    }
};

TEST_F(KanbanConfigTest, DefaultsPerTheme)
{
    const auto config = kanban();
    EXPECT_FALSE(config->indicateCriticalTasks());
    EXPECT_TRUE(config->showPercentCompleteMappings() && config->showNotes() && config->showResources());
    for (const QString& theme : themeNames()) {
        // Styles and border colours are held per theme. The assertion stops the test at a missing
        // entry, before the lines below dereference it.
        ASSERT_TRUE(config->headerStyles().value(theme));
        EXPECT_EQ(config->headerStyles().value(theme)->defaultStyleName(), PLKanbanHeaderStyleType);
        EXPECT_EQ(config->boxStyles().value(theme)->project(), &project);
        EXPECT_TRUE(config->borderColors().value(theme)->isEqual(
            *PLColor::colorWithColor(QColor::fromRgbF(29 / 255.0f, 155 / 255.0f, 246 / 255.0f))));
    }
    EXPECT_TRUE(config->boxStyles().value(PLThemeDark)->fontColor()->isEqual(*PLColor::blackColor()));
    EXPECT_EQ(config->viewClass(), QStringLiteral("PLContentViewKanbanView"));
    EXPECT_EQ(config->filterType(), 1);
}

TEST_F(KanbanConfigTest, SwitchesAreUndoable)
{
    const auto config = kanban();
    NotificationRecorder recorder { PLDisplayConfigDidChanged, &document };
    // Notes are shown by default, so this sets the value already held: nothing is posted and no
    // undo step appears. Only the change to false below counts.
    step([&] { config->setShowNotes(true); });
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_FALSE(undoManager().canUndo());
    step([&] { config->setShowNotes(false); });
    EXPECT_EQ(recorder.count(), 1);
    undo();
    EXPECT_TRUE(config->showNotes());
    redo();
    EXPECT_FALSE(config->showNotes());
}

TEST_F(KanbanConfigTest, BorderColourOfOneThemeWithTheCardFill)
{
    const auto config = kanban();
    // The current theme selects the entry that borderColor(), setBorderColor() and boxStyle() work
    // on, so the edits below touch the dark entries only.
    config->setCurrentTheme(PLThemeDark);
    const PLColorPtr lightBorder = config->borderColors().value(PLThemeLight);
    // Taken before the edit because setBorderColor() also recolours the card, giving it the
    // default fill that belongs to the new border colour. Undo has to bring back both.
    const PLColorPtr darkFill = config->boxStyle()->cellColor();
    step([&] { config->setBorderColor(PLColor::redColor()); });
    EXPECT_TRUE(config->borderColor()->isEqual(*PLColor::redColor()));
    EXPECT_TRUE(config->boxStyle()->cellColor()->isEqual(*defaultFillColor(PLColor::redColor())));
    // Compares pointers, so the light theme must still hold the very same colour object, not
    // merely an equal one.
    EXPECT_EQ(config->borderColors().value(PLThemeLight), lightBorder);
    // The card style must come out with both switches on, or later edits of it would be neither
    // undoable nor announced.
    EXPECT_TRUE(config->boxStyle()->registerUndo() && config->boxStyle()->notify());
    // The same colour again is another step.
    step([&] { config->setBorderColor(PLColor::redColor()); });
    EXPECT_EQ(undoManager().undoGroupCount(), 2);

    // The first undo goes from red back to red and the second reaches the default border and fill.
    // For the same reason a single redo is enough to see red again.
    undo();
    undo();
    EXPECT_FALSE(config->borderColor()->isEqual(*PLColor::redColor()));
    EXPECT_TRUE(config->boxStyle()->cellColor()->isEqual(*darkFill));
    redo();
    EXPECT_TRUE(config->borderColor()->isEqual(*PLColor::redColor()));
}

TEST_F(KanbanConfigTest, ResetUsesTheInterfaceFamilyAndUndoBringsStylesBack)
{
    const auto config = kanban();
    const PLCellStylePtr header = config->headerStyles().value(PLThemeLight);
    // The red header font and the hidden resources are set with undo off, so the reset is the only
    // step on the stack. The configuration's switch goes on again before the reset, since
    // otherwise there would be nothing to undo.
    header->setRegisterUndo(false);
    header->setFontColor(PLColor::redColor());
    config->setRegisterUndo(false);
    config->setShowResources(false);
    config->setRegisterUndo(true);

    step([&] { config->reset(); });
    EXPECT_TRUE(config->showResources());
    // A reset puts a new style object in place instead of altering the old one, so a style pointer
    // fetched earlier no longer belongs to the configuration.
    EXPECT_NE(config->headerStyles().value(PLThemeLight), header);
    EXPECT_EQ(config->headerStyles().value(PLThemeLight)->fontFamily(), interfaceFontFamily());
    undo();
    EXPECT_FALSE(config->showResources());
    EXPECT_TRUE(config->headerStyles().value(PLThemeLight)->fontColor()->isEqual(*PLColor::redColor()));
}

TEST_F(KanbanConfigTest, FontFamilySnapshotPerStyleAndTheme)
{
    const auto config = kanban();
    const PLFontPtr darkHeader = config->headerStyles().value(PLThemeDark)->font();
    const PLFontPtr lightCard = config->boxStyles().value(PLThemeLight)->font();
    // The snapshot must be taken before the family changes. Restoring it brings back the same font
    // objects, checked with one style of each kind and a different theme for each.
    const QVariantMap snapshot = config->undoValuesForChangeFontFamily();
    config->changeFontFamily(QStringLiteral("DejaVu Serif"));
    config->setUndoValuesForChangeFontFamily(snapshot);
    EXPECT_EQ(config->headerStyles().value(PLThemeDark)->font(), darkHeader);
    EXPECT_EQ(config->boxStyles().value(PLThemeLight)->font(), lightCard);
}

TEST_F(KanbanConfigTest, ArchiveRoundTripAndOlderDocuments)
{
    const auto config = kanban();
    config->setRegisterUndo(false);
    config->setShowPercentCompleteMappings(false);
    // Also changes the fill of the current theme's card, so the comparison of cell colours after
    // reading covers a value that is not the default.
    config->setBorderColor(PLColor::greenColor());
    const auto read = projectArchiveRoundTrip<PLKanbanViewDisplayConfig>(config, project);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->showPercentCompleteMappings());
    ASSERT_TRUE(read->borderColor());
    EXPECT_EQ(read->borderColor()->color(), PLColor::greenColor()->color());
    EXPECT_EQ(read->currentTheme(), config->currentTheme());
    EXPECT_EQ(read->boxStyle()->cellColor()->color(), config->boxStyle()->cellColor()->color());

    // Without the Kanban keys: the standard styles of the two types, border colours from the card fills.
    const PLStylePtr standard = project.styleManager()->standardStyleWithName(PLKanbanBoxStyleType, PLThemeDark);
    // Yellow marks the project's standard card style, so the test can tell a style taken from the
    // project from a built-in default.
    standard->cellStyle()->setRegisterUndo(false);
    standard->cellStyle()->setCellColor(PLColor::yellowColor());
    const auto base
        = PLContentViewDisplayConfig::create<PLKanbanViewDisplayConfig>(QStringLiteral("PLKanbanView"), &project);
    const auto record = testRecord(PLKanbanViewDisplayConfig::className(), [&](PLArchiveWriter& coder) {
        // The qualified call bypasses the Kanban override, so the record bears the Kanban class
        // name but holds only the keys of the base class.
        static_cast<PLContentViewDisplayConfig&>(*base).PLContentViewDisplayConfig::encodeWithCoder(coder);
    });
    const auto old = projectArchiveRead<PLKanbanViewDisplayConfig>(record, project);
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->showNotes());
    EXPECT_FALSE(old->indicateCriticalTasks());
    EXPECT_TRUE(old->boxStyles().value(PLThemeDark)->cellColor()->isEqual(*PLColor::yellowColor()));
    // The configuration gets its own copy: the same yellow, another object and no parent. Editing
    // the card therefore leaves the project's standard style alone.
    EXPECT_NE(old->boxStyles().value(PLThemeDark), standard->cellStyle());
    EXPECT_FALSE(old->boxStyles().value(PLThemeDark)->parent());
    for (const QString& theme : themeNames())
        EXPECT_EQ(old->borderColors().value(theme)->color(), old->boxStyles().value(theme)->cellColor()->color());
}

class UsageConfigTest : public ProjectFixture
{
};

TEST_F(UsageConfigTest, TaskAndResourceUsageDiffer)
{
    const auto tasks
        = PLContentViewDisplayConfig::create<PLTaskUsageViewDisplayConfig>(QStringLiteral("PLTaskUsage"), &project);
    const auto resources
        = PLContentViewDisplayConfig::create<PLResourceUsageDisplayConfig>(QStringLiteral("PLResourceUsage"), &project);
    // One row per column name, with the answer expected from each configuration. Assignment
    // columns suit both, task and resource columns only their own view, and a bare "Work" neither.
    struct Case
    {
        const char* column;
        bool task;
        bool resource;
    };
    const Case cases[] = {
        { "PLAssignmentWork", true, true },
        { "PLTaskName", true, false },
        { "PLResourceName", false, true },
        { "Work", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(tasks->canInsertColumnWithName(QLatin1String(c.column)), c.task);
        EXPECT_EQ(resources->canInsertColumnWithName(QLatin1String(c.column)), c.resource);
    }
    EXPECT_EQ(tasks->displayTypes().last(), PLAssignmentType);
    EXPECT_TRUE(resources->displayTypes().contains(PLResourceTypeCost));
    EXPECT_EQ(tasks->filterType(), 1);
    EXPECT_EQ(resources->filterType(), 2);
    // Compares addresses: the configuration hands out the project's own column set, not a copy.
    EXPECT_EQ(tasks->gridColumns(), project.taskUsageColumns().get());
    EXPECT_EQ(resources->gridColumns(), project.resourceUsageColumns().get());
    EXPECT_TRUE(tasks->drawsHorizontalGridLines() && tasks->drawsVerticalGridLines());
    EXPECT_TRUE(tasks->drawsWorkfreeIndicator());
    EXPECT_FALSE(tasks->drawsTodayIndicator());
    EXPECT_EQ(tasks->detailColumnWidth(), 50);
    EXPECT_TRUE(tasks->showAssignments());
    EXPECT_EQ(tasks->detailColumnIdentifiers(), QStringList { QStringLiteral("PLUsageDetailWork") });
    EXPECT_TRUE(tasks->columnDescriptionForColumnWithName(QStringLiteral("PLAssignmentUnits")));

    // Pairs with resourceCustom by index. For resource usage, no order and ascending PLResourceId
    // both count as the natural order; another column (index 2) or the descending direction (index
    // 3) makes the sort custom.
    const QStringList orders[] = { {}, { QStringLiteral("PLResourceId|asc") }, { QStringLiteral("PLTaskId|asc") },
        { QStringLiteral("PLResourceId|desc") } };
    const bool resourceCustom[] = { false, false, true, true };
    for (size_t i = 0; i < std::size(orders); ++i) {
        resources->setRegisterUndo(false);
        resources->setOrderByColumnNames(orders[i]);
        EXPECT_EQ(resources->isCustomSort(), resourceCustom[i]) << i;
    }
}

TEST_F(UsageConfigTest, ArchiveKeepsTheClassAndItsValues)
{
    const auto config
        = PLContentViewDisplayConfig::create<PLResourceUsageDisplayConfig>(QStringLiteral("PLResourceUsage"), &project);
    config->setRegisterUndo(false);
    config->setShowAssignments(false);
    config->setDetailColumns({ QStringLiteral("PLUsageDetailWork"), QStringLiteral("PLUsageDetailCost") });
    const auto read = projectArchiveRoundTrip<PLResourceUsageDisplayConfig>(config, project);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->showAssignments());
    EXPECT_EQ(read->detailColumns().size(), 2);

    // Undo was off while the values were set, so the single undo below takes back the reset alone
    // and returns to hidden assignments, not to the defaults.
    config->setRegisterUndo(true);
    step([&] { config->reset(); });
    EXPECT_TRUE(config->showAssignments());
    // The detail lines are the user's: a reset leaves them.
    EXPECT_EQ(config->detailColumns().size(), 2);
    undo();
    EXPECT_FALSE(config->showAssignments());
    EXPECT_EQ(config->detailColumns().size(), 2);
}

} // namespace
