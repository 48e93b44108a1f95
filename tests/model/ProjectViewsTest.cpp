/*
 * Exercises how a project keeps its views: the registered display configurations, the current
 * view, custom views, the theme and the font families. The fixture ties a document, its project
 * and a recording window together, and starts a test with one task and an empty undo stack. Tests
 * make a change, then compare project state, notification counts and undo names. Several compare
 * archived bytes taken before and after a change, so state that reaches the file but is not
 * restored by undo or redo makes them fail. Some prepare data and then clear the undo stack, so
 * that the next undo concerns the change under test.
 */
#include "ProjectTestSupport.h"
#include "model/entries/PLModelNotifications.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "styles/PLStyleManager.h"
#include "support/NotificationRecorder.h"
#include "support/TestWindowController.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "viewconfig/PLKanbanViewDisplayConfig.h"
#include "viewconfig/PLTaskSheetDisplayConfig.h"

#include <gtest/gtest.h>

namespace {

// Base name of the custom views; the tests look the view up by it and expect numbered variants
// when it is already taken.
const QString Plan = QStringLiteral("Plan");

class ProjectViews : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Connected before the test body runs, so that view switches reach the window and show up
        // in its shownConfigs.
        document.setController(&window);
        task = appendTask(project, QStringLiteral("T"));
        // Drops the undo action of adding the task; otherwise the canUndo checks would see it and
        // an undo could take the task away.
        undo()->removeAllActions();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    /// Runs the change as one user action (its own undo group), as one event of the user would.
    template <class F> void step(F change)
    {
        // The explicit group keeps two changes made in one test apart, so that one undo takes back
        // one of them and not both.
        undo()->beginUndoGrouping();
        change();
        undo()->endUndoGrouping();
    }
    /// The whole native file: the views, their configurations and the entries' per-view data included.
    QByteArray archived() { return project.exportPLPFileAsTemplate(false); }
    QString undoName(const char* key) const
    {
        // Looks the text up in the string table instead of spelling it out, so the comparison does
        // not depend on the language in use.
        return PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QLatin1String(key));
    }
    QByteArray archivedConfig(const QString& name) const
    {
        // Archives one configuration alone, which lets a failed comparison point to the view that
        // differs.
        return PLArchiveWriter::archivedData(codingVariant(project.displayConfigForViewWithName(name)));
    }
    // Adds a custom view built on a fresh task sheet configuration. The project may register it
    // under another name than the one asked for, so callers that add several read the name from
    // the returned configuration.
    std::shared_ptr<PLContentViewDisplayConfig> addPlan(const QString& name = Plan)
    {
        auto config = project.displayConfigWithStandardView(QStringLiteral("PLTaskSheet"));
        project.addCustomView(config, name);
        return config;
    }

    // Must stay above project: members are initialised in the order of declaration, and project is
    // a reference obtained from this document.
    PLDocument document;
    TestWindowController window;
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> task;
};

} // namespace

TEST_F(ProjectViews, NewProjectHasTheEightStandardViewsAndTheReports)
{
    const QStringList names { "PLTaskGantt", "PLTaskGanttTracking", "PLTaskNetworkDiagram", "PLKanbanView",
        "PLTaskSheet", "PLTaskUsage", "PLResourceSheet", "PLResourceUsage" };
    EXPECT_EQ(PLProject::standardViewNames(), names);
    // The localized list covers the standard views only, so it has one entry fewer than the
    // registered configurations, which include the report view.
    EXPECT_EQ(PLProject::localizedStandardViewNames().size(), 8);
    // The eight standard views and the report view.
    EXPECT_EQ(project.viewDisplayConfigs().keys().size(), 9);
    EXPECT_NE(project.displayConfigForViewWithName(QStringLiteral("PLReports")), nullptr);
    for (const QString& name : names) {
        const auto config = project.displayConfigForViewWithName(name);
        ASSERT_NE(config, nullptr) << name.toStdString();
        EXPECT_EQ(config->name(), name);
        EXPECT_EQ(config->project(), &project);
        EXPECT_EQ(config->currentTheme(), project.currentTheme());
    }
    // The Kanban view and the Gantt chart need configuration classes of their own; the casts fail
    // if the project registers a more general one.
    EXPECT_NE(dynamic_cast<PLKanbanViewDisplayConfig*>(project.displayConfigForViewWithName(names[3]).get()), nullptr);
    EXPECT_NE(dynamic_cast<PLGanttViewDisplayConfig*>(project.currentConfig()), nullptr);
    EXPECT_TRUE(project.customViewNames().isEmpty());
    const auto gantt = project.currentConfig();
    // The lookup by identifier must yield the registered object itself, not an equal copy, hence
    // the pointer comparison.
    EXPECT_EQ(project.displayConfigWithIdentifier(gantt->identifier()).get(), gantt);

    // A standard view's configuration to start a custom view from: new and not registered.
    const auto fresh = project.displayConfigWithStandardView(QStringLiteral("PLTaskSheet"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, project.displayConfigForViewWithName(QStringLiteral("PLTaskSheet")));
    // Only standard view names produce a configuration; another name gives null.
    EXPECT_EQ(project.displayConfigWithStandardView(QStringLiteral("Plan")), nullptr);
}

// Setting the view directly leaves nothing to undo, while undoableSetCurrentViewName registers an
// action. Both tell the window and observers.
TEST_F(ProjectViews, SwitchingTheViewShowsItsConfiguration)
{
    NotificationRecorder recorder(CurrentViewDidChange, &document);
    project.setCurrentViewName(QStringLiteral("PLResourceSheet"));
    EXPECT_EQ(project.currentConfig(), project.displayConfigForViewWithName(QStringLiteral("PLResourceSheet")).get());
    ASSERT_EQ(window.shownConfigs.size(), 1);
    EXPECT_EQ(window.shownConfigs.first(), project.currentConfig());
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_FALSE(undo()->canUndo());
    // The same view again does nothing.
    project.setCurrentViewName(QStringLiteral("PLResourceSheet"));
    EXPECT_EQ(recorder.count(), 1);

    project.undoableSetCurrentViewName(QStringLiteral("PLTaskSheet"));
    undo()->undo();
    EXPECT_EQ(project.currentViewName(), QStringLiteral("PLResourceSheet"));
    undo()->redo();
    EXPECT_EQ(project.currentViewName(), QStringLiteral("PLTaskSheet"));
    // One for the first switch, none for the repeated one, then one each for the undoable switch,
    // its undo and its redo.
    EXPECT_EQ(recorder.count(), 4);
}

// The same name is asked for three times. The first view keeps it and the later ones get a number
// starting at 2, so the names stay usable as keys.
TEST_F(ProjectViews, CustomViewsGetUniqueNamesAndATableOfTheirOwn)
{
    NotificationRecorder recorder(NumberOfViewsDidChange, &document);
    const auto first = addPlan();
    const auto second = addPlan();
    const auto third = addPlan();
    EXPECT_EQ(project.customViewNames(), (QStringList { "Plan", "Plan 2", "Plan 3" }));
    EXPECT_EQ(first->name(), Plan);
    EXPECT_EQ(third->name(), QStringLiteral("Plan 3"));
    EXPECT_TRUE(first->isCustomView());
    EXPECT_TRUE(first->registerUndo());
    const QString table = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Table"));
    // A new custom view starts with one table under the localized default name, which is also its
    // current table.
    EXPECT_EQ(first->customTableNames(), QStringList { table });
    EXPECT_EQ(first->currentTableName(), table);
    EXPECT_EQ(undo()->undoActionName(), undoName("PLUndoActionAddCustomView"));
    ASSERT_EQ(recorder.count(), 3);
    EXPECT_EQ(recorder.notifications.last().userInfo.value(PLActionKey), QVariant(QStringLiteral("add")));
}

// Undo has to give back the exact bytes of the file, and redo the bytes after the change, for
// adding as well as for removing a view.
TEST_F(ProjectViews, AddingAndRemovingUndoAndRedoRestoreTheArchivedState)
{
    const QByteArray before = archived();
    const auto config = addPlan();
    const QByteArray added = archived();
    undo()->undo();
    EXPECT_EQ(archived(), before);
    EXPECT_EQ(project.displayConfigForViewWithName(Plan), nullptr);
    undo()->redo();
    EXPECT_EQ(archived(), added);
    // Redo registers the same configuration object again rather than a new one, so pointers held
    // to it still match.
    EXPECT_EQ(project.displayConfigForViewWithName(Plan), config);

    // The entries' own row heights and styles of the view go with it and come back with its undo.
    task->setRowHeight(40, QStringLiteral("PLTaskTableEntry"), Plan, false, false);
    task->setCustomStyleName(QStringLiteral("Mine"), Plan, false, false);
    // The row height and style are part of the starting state here; the undo below must take back
    // the removal only.
    undo()->removeAllActions();
    const QByteArray withData = archived();
    project.removeCustomView(Plan);
    EXPECT_EQ(undo()->undoActionName(), undoName("PLUndoActionRemoveCustomView"));
    // The task's data is stored under the view's name, so removal has to clean the tasks as well
    // as the list of views.
    EXPECT_TRUE(task->customStyleNameForView(Plan).isEmpty());
    const QByteArray removed = archived();
    undo()->undo();
    EXPECT_EQ(task->customStyleNameForView(Plan), QStringLiteral("Mine"));
    EXPECT_EQ(task->rowHeightForTable(QStringLiteral("PLTaskTableEntry"), Plan), 40);
    EXPECT_EQ(archived(), withData);
    undo()->redo();
    EXPECT_EQ(archived(), removed);
}

// A project needs a current view, so removing the one on show falls back to the Gantt chart. The
// removal counts as one change of the number of views.
TEST_F(ProjectViews, RemovingTheCurrentCustomViewShowsTheGanttChart)
{
    addPlan();
    project.setCurrentViewName(Plan);
    NotificationRecorder recorder(NumberOfViewsDidChange, &document);
    project.removeCustomView(Plan);
    EXPECT_EQ(project.currentViewName(), QStringLiteral("PLTaskGantt"));
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(recorder.notifications.first().userInfo.value(PLActionKey), QVariant(QStringLiteral("delete")));

    // Standard views are not removed, nor are unknown names.
    undo()->removeAllActions();
    project.removeCustomView(QStringLiteral("PLTaskSheet"));
    project.removeCustomView(QStringLiteral("Nothing"));
    EXPECT_NE(project.displayConfigForViewWithName(QStringLiteral("PLTaskSheet")), nullptr);
    // A refused removal must not leave an empty action that the user could undo without effect.
    EXPECT_FALSE(undo()->canUndo());
}

// The view's name is a key in several places: the configuration, the current view and the tasks'
// per-view data. A rename has to move all of them together and keep the same configuration object.
TEST_F(ProjectViews, RenamingTheCurrentViewKeepsItShown)
{
    const auto config = addPlan();
    project.setCurrentViewName(Plan);
    task->setCustomStyleName(QStringLiteral("Mine"), Plan, false, false);
    undo()->removeAllActions();
    const QByteArray before = archived();

    NotificationRecorder recorder(CustomViewDidRename, &document);
    // Passed by pointer because the call writes back the name it settled on, which can differ from
    // the one asked for.
    QString name = QStringLiteral("Phase");
    ASSERT_TRUE(project.renameCustomViewWithName(Plan, &name));
    EXPECT_EQ(name, QStringLiteral("Phase"));
    EXPECT_EQ(project.currentViewName(), QStringLiteral("Phase"));
    EXPECT_EQ(project.currentConfig(), config.get());
    EXPECT_EQ(config->name(), QStringLiteral("Phase"));
    EXPECT_EQ(task->customStyleNameForView(QStringLiteral("Phase")), QStringLiteral("Mine"));
    EXPECT_EQ(undo()->undoActionName(), undoName("PLUndoActionRenameCustomView"));
    const QByteArray renamed = archived();

    undo()->undo();
    EXPECT_EQ(project.currentViewName(), Plan);
    EXPECT_EQ(project.currentConfig(), config.get());
    EXPECT_EQ(archived(), before);
    undo()->redo();
    EXPECT_EQ(archived(), renamed);
    // The rename, its undo and its redo each notify once.
    EXPECT_EQ(recorder.count(), 3);

    // Its own present name becomes unique too.
    QString same = QStringLiteral("Phase");
    ASSERT_TRUE(project.renameCustomViewWithName(QStringLiteral("Phase"), &same));
    // The view's own name counts as taken during the check, so renaming Phase to Phase gives Phase
    // 2 and not an unchanged name.
    EXPECT_EQ(same, QStringLiteral("Phase 2"));
}

// Empty or blank names on either side, an unknown view and a standard view are refused. The
// caller's string, the list of views and the undo stack stay as they were.
TEST_F(ProjectViews, RefusedRenamesChangeNothing)
{
    addPlan();
    undo()->removeAllActions();
    struct Case
    {
        QString oldName;
        QString newName;
    };
    const Case cases[] = {
        { QString(), QStringLiteral("A") },
        { QStringLiteral("  "), QStringLiteral("A") },
        { Plan, QStringLiteral(" ") },
        { Plan, QString() },
        { QStringLiteral("Unknown"), QStringLiteral("A") },
        { QStringLiteral("PLTaskGantt"), QStringLiteral("A") },
    };
    for (const Case& c : cases) {
        QString name = c.newName;
        EXPECT_FALSE(project.renameCustomViewWithName(c.oldName, &name)) << c.oldName.toStdString();
        EXPECT_EQ(name, c.newName);
    }
    // A missing name pointer is refused in the same way.
    EXPECT_FALSE(project.renameCustomViewWithName(Plan, nullptr));
    EXPECT_EQ(project.customViewNames(), QStringList { Plan });
    // The nine configurations of a new project and the one custom view.
    EXPECT_EQ(project.viewDisplayConfigs().size(), 10);
    EXPECT_FALSE(undo()->canUndo());
}

// The theme is held by the project, by each view configuration and by the style manager; a change,
// its undo and its redo must keep them equal. Setting the present theme again neither notifies nor
// registers an undo.
TEST_F(ProjectViews, ThemeGoesToEveryViewAndTheStyles)
{
    NotificationRecorder recorder(PLCurrentThemeDidChanged, &document);
    const QString light = project.currentTheme();
    project.setCurrentTheme(light);
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_EQ(recorder.count(), 0);

    const QString dark = QStringLiteral("PLThemeDark");
    project.setCurrentTheme(dark);
    EXPECT_EQ(undo()->undoActionName(), undoName("PLUndoActionProjectCurrentThemeChange"));
    for (const auto& config : project.viewDisplayConfigs())
        EXPECT_EQ(config->currentTheme(), dark);
    EXPECT_EQ(project.styleManager()->currentTheme(), dark);
    undo()->undo();
    EXPECT_EQ(project.currentTheme(), light);
    for (const auto& config : project.viewDisplayConfigs())
        EXPECT_EQ(config->currentTheme(), light);
    EXPECT_EQ(project.styleManager()->currentTheme(), light);
    undo()->redo();
    EXPECT_EQ(project.currentTheme(), dark);
    EXPECT_EQ(recorder.count(), 3);
}

TEST_F(ProjectViews, FontFamilyChangesUndoToTheOldFonts)
{
    const QString family = project.fontFamily();
    const QString styleFamily = project.styleManager()->fontFamily();
    // Each view's bytes before the change, keyed by view name, to compare view by view after the
    // undo.
    QMap<QString, QByteArray> configs;
    for (const QString& name : project.viewDisplayConfigs().keys())
        configs.insert(name, archivedConfig(name));
    // Records notifications of different names, so that one recorder can show that nothing was
    // sent at first and count two kinds later.
    NotificationRecorder recorder(QString(), &document);
    project.setFontFamily(family);
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_EQ(recorder.count(), 0);

    project.setFontFamily(QStringLiteral("Serif Test"));
    EXPECT_EQ(project.styleManager()->fontFamily(), QStringLiteral("Serif Test"));
    EXPECT_EQ(recorder.count(StylesDidChange), 1);
    EXPECT_EQ(recorder.count(PLHeaderStyleDidChanged), 1);
    const QByteArray changed = archived();
    undo()->undo();
    EXPECT_EQ(project.fontFamily(), family);
    // The style manager's family is remembered apart from the project's, as undo must restore each
    // to its own old value.
    EXPECT_EQ(project.styleManager()->fontFamily(), styleFamily);
    for (auto it = configs.begin(); it != configs.end(); ++it)
        EXPECT_EQ(archivedConfig(it.key()), it.value()) << it.key().toStdString();
    undo()->redo();
    EXPECT_EQ(archived(), changed);

    // While updates are disabled only the project's family changes.
    project.setDisableUpdateFontFamily(true);
    project.setFontFamily(QStringLiteral("Mono Test"));
    EXPECT_EQ(project.fontFamily(), QStringLiteral("Mono Test"));
    // Still the family from the redo above, since the disabled update does not reach the style
    // manager.
    EXPECT_EQ(project.styleManager()->fontFamily(), QStringLiteral("Serif Test"));
}

// The two print changes sit in separate undo groups, so the undos step back from Print Two to
// Print Test and then to no print family.
TEST_F(ProjectViews, PrintFontFamilyAndResetUndo)
{
    step([&] { project.setFontFamilyForPrint(QStringLiteral("Print Test")); });
    // The print family reaches the style manager too, not just the project's own field.
    EXPECT_EQ(project.styleManager()->fontFamily(), QStringLiteral("Print Test"));
    step([&] { project.setFontFamilyForPrint(QStringLiteral("Print Two")); });
    undo()->undo();
    EXPECT_EQ(project.fontFamilyForPrint(), QStringLiteral("Print Test"));
    undo()->undo();
    EXPECT_TRUE(project.fontFamilyForPrint().isEmpty());

    // From here the family changes are confined to the project, so the reset and its undo are
    // checked on the project's value alone.
    project.setDisableUpdateFontFamily(true);
    step([&] { project.setFontFamily(QStringLiteral("Own Test")); });
    step([&] { project.resetFontFamiliy(); });
    EXPECT_NE(project.fontFamily(), QStringLiteral("Own Test"));
    undo()->undo();
    EXPECT_EQ(project.fontFamily(), QStringLiteral("Own Test"));
}
