#include "shell/ui/DocumentWindowTestSupport.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include <QDialog>
#include <QLineEdit>
#include <QToolBar>

namespace {

using CommandRouting = DocumentWindowTest;

TEST_F(CommandRouting, RoutesWhoseTargetIsNotBuiltAreDisabledInEveryView)
{
    openWindow();
    const char* waiting[] = { "createNewWorkResource:", "createNewMaterialResource:", "createNewCostResource:",
        "addNewResourcesFromAB:", "importResources:", "showImportResourcesPopover:", "showProjectOptions:",
        "showManageProjectCalendarsSheet:", "showManageFilterSheet:", "showWBSCodeDefinitionSheet:", "recalcWBSCode:",
        "showUpdateTaskSheet:", "showUpdateProjectSheet:", "moveProject:", "onSetOrChangePassword:", "onSaveBaseline:",
        "formatView:", "runFeedbackPanel:", "_runFeedbackPanel:", "showPrintPreview:", "export:", "saveAsTemplate:",
        "saveTemplateToFile:", "saveTemplateToChooser:", "importTasks:", "importProject:",
        "onShareToolbarButtonClicked:", "shareCopy:", "shareAppointments:", "formatTimescale:" };
    for (int tag : { 0, 3, 5 }) {
        controller()->showView(tag);
        const QString view = project().currentViewName();
        for (const char* command : waiting) {
            EXPECT_FALSE(controller()->validateCommand(QLatin1String(command)))
                << command << " in " << view.toStdString();
            EXPECT_FALSE(controller()->performCommand(QLatin1String(command))) << command;
        }
        EXPECT_EQ(project().currentViewName(), view);
    }
}

TEST_F(CommandRouting, BuiltRoutesReachTheirTargets)
{
    setDefault(QStringLiteral("PLNavigationContainerVisible"), false);
    setDefault(QStringLiteral("PLInspectorContainerVisible"), true);
    openWindow();
    struct Case
    {
        const char* command;
        int64_t tag;
        std::function<bool()> reached;
    };
    const Case cases[] = {
        { "toggleNavigationContainerVisibility:", 0, [&] { return controller()->isNavigationContainerVisibel(); } },
        { "toggleInspectorContainerVisibility:", 0, [&] { return !controller()->isInspectorContainerVisible(); } },
        { "showResourceLibrary:", 0, [&] { return controller()->isInspectorContainerVisible(); } },
        { "showView:", 3, [&] { return project().currentViewName() == QLatin1String("PLTaskSheet"); } },
        { "showView:", 0, [&] { return project().currentViewName() == QLatin1String("PLTaskGantt"); } },
        { "changeScale:", 150, [&] { return project().currentConfig()->scaleFactor() == 1.5; } },
        { "onTimelineDisplayOneLine:", 0,
            [&] {
                auto* config = dynamic_cast<PLTimelineClientDisplayConfig*>(project().currentConfig());
                return config && config->timelineDisplayType() == 1;
            } },
        { "onTimelineDisplayThreeLines:", 0,
            [&] {
                auto* config = dynamic_cast<PLTimelineClientDisplayConfig*>(project().currentConfig());
                return config && config->timelineDisplayType() == 3;
            } },
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(controller()->validateCommand(QLatin1String(c.command), c.tag)) << c.command;
        EXPECT_TRUE(controller()->performCommand(QLatin1String(c.command), c.tag)) << c.command;
        EXPECT_TRUE(c.reached()) << c.command;
    }
}

TEST_F(CommandRouting, EnablingFollowsTheCurrentView)
{
    openWindow();
    struct Case
    {
        int viewTag;
        const char* command;
        bool enabled;
    };
    const Case cases[] = {
        // The timescale commands need a timescale header.
        { 0, "zoomTimelineIn:", true },
        { 0, "switchTimescale:", true },
        { 3, "zoomTimelineIn:", false },
        { 5, "onTimelineDisplayTwoLines:", false },
        // Task commands without selected tasks, or outside a task view.
        { 0, "moveTaskForwardIncompleteParts:", false },
        { 5, "moveTaskBackCompletedParts:", false },
        // The new-empty-line command needs a task view without boxes and a sheet that inserts lines.
        { 2, "createNewEmptyLine:", false },
        { 5, "createNewEmptyLine:", false },
        // The touch bar's add button: nothing outside task and resource views.
        { 2, "createNewEntry:", false },
        // The hammock task stays enabled outside task views: it switches to the Gantt chart first.
        { 5, "createNewHammockTask:", true },
        // A command nobody handles is off.
        { 0, "noSuchCommand:", false },
        { 0, "removeFilter:", false },
    };
    for (const Case& c : cases) {
        controller()->showView(c.viewTag);
        EXPECT_EQ(controller()->validateCommand(QLatin1String(c.command)), c.enabled)
            << c.command << " in view " << c.viewTag;
    }

    controller()->showView(5);
    controller()->performCommand(QStringLiteral("createNewHammockTask:"));
    EXPECT_EQ(project().currentViewName(), QStringLiteral("PLTaskGantt"));
}

TEST_F(CommandRouting, AWindowModalDialogDisablesTheWindowsCommandsAndToolbar)
{
    openWindow();
    QAction* toggle = controller()->toolbarItemWithIdentifier(QStringLiteral("PLToolbarItemShowHideLeftSidebarItems"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isEnabled());

    auto* sheet = new QDialog(window.get());
    sheet->setWindowModality(Qt::WindowModal);
    sheet->show();
    controller()->validateToolbarItems();
    EXPECT_FALSE(toggle->isEnabled());
    EXPECT_FALSE(controller()->validateCommand(QStringLiteral("showView:"), 3));
    EXPECT_FALSE(controller()->performCommand(QStringLiteral("showView:"), 3));
    EXPECT_EQ(project().currentViewName(), QStringLiteral("PLTaskGantt"));

    sheet->hide();
    // Validation of the toolbar runs once after the notifications of a change, not at once.
    controller()->setNeedsValidateToolbar();
    controller()->setNeedsValidateToolbar();
    EXPECT_FALSE(toggle->isEnabled());
    QApplication::processEvents();
    EXPECT_TRUE(toggle->isEnabled());
    delete sheet;
}

TEST_F(CommandRouting, AbortEditingTakesTheFocusFromAControlOfTheWindow)
{
    openWindow();
    window->activateWindow();
    QLineEdit* field = new QLineEdit(controller()->navigationContainer());
    controller()->showNavigationContainer();
    field->show();
    field->setFocus();
    QApplication::processEvents();
    if (QApplication::focusWidget() != field)
        GTEST_SKIP() << "the platform gave the focus elsewhere";
    controller()->abortEditing();
    EXPECT_FALSE(field->hasFocus());
}

} // namespace
