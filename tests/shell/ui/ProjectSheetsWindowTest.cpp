/*
 * Tests the sheets that the project menu opens on a document window, and the jump from a listed
 * project problem to its task. A command is first validated, then performed; its sheet stays open
 * on the window while the test goes on, and is found there by type. While one sheet shows, the
 * commands that would open another are refused. What a sheet offers depends on the current view:
 * selected tasks count only in a view whose rows are tasks.
 */
#include "dialogs/ui/PLProjectOptionsController.h"
#include "dialogs/ui/PLSaveBaselineController.h"
#include "dialogs/ui/PLUpdateProjectController.h"
#include "model/project/PLProjectStateEntry.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "shell/ui/DocumentWindowTestSupport.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

using ProjectSheetsWindow = DocumentWindowTest;

// Finds the open sheet of one type, or null. A sheet that has ended can remain a child of the
// window until its deferred deletion, so being a child isn't enough.
template <class Sheet> Sheet* shownSheet(QWidget* window)
{
    for (Sheet* sheet : window->findChildren<Sheet*>()) {
        if (sheet->isVisible() && !sheet->isEnded())
            return sheet;
    }
    return nullptr;
}

TEST_F(ProjectSheetsWindow, ProjectMenuCommandsOpenTheirSheetsAndWaitWhileOneShows)
{
    openWindow();
    EXPECT_TRUE(controller()->validateCommand(PLCommandId::ShowProjectOptions));
    EXPECT_TRUE(controller()->validateCommand(PLCommandId::MoveProject));
    EXPECT_TRUE(controller()->validateCommand(PLCommandId::OnSaveBaseline));
    EXPECT_TRUE(controller()->validateCommand(PLCommandId::ShowUpdateProjectSheet));
    // The update-task sheet needs selected tasks.
    EXPECT_FALSE(controller()->validateCommand(PLCommandId::ShowUpdateTaskSheet));
    ASSERT_TRUE(controller()->performCommand(PLCommandId::ShowProjectOptions));
    auto* options = shownSheet<PLProjectOptionsController>(window.get());
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->project(), &project());
    // The sheet's own command is refused as well, so the same sheet can't open twice.
    for (PLCommandId command :
        { PLCommandId::ShowProjectOptions, PLCommandId::MoveProject, PLCommandId::OnSaveBaseline })
        EXPECT_FALSE(controller()->validateCommand(command)) << "a sheet is shown";
    options->cancelButton()->click();
    // Lets the ended sheet really go before the command is validated again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(controller()->validateCommand(PLCommandId::ShowProjectOptions));
}

TEST_F(ProjectSheetsWindow, SheetsTakeTheSelectionOfATaskView)
{
    openWindow();
    ASSERT_TRUE(controller()->performCommand(PLCommandId::ShowUpdateProjectSheet));
    auto* update = shownSheet<PLUpdateProjectController>(window.get());
    ASSERT_NE(update, nullptr);
    // Nothing is selected yet, so the sheet can't offer to update only the selected tasks.
    EXPECT_FALSE(update->selectedTasksButton()->isEnabled());
    update->cancelButton()->click();
    // Index 2 is the third visible task. This one selection enables both the update-task command
    // and the choice in the baseline sheet.
    sheet()->selectEntry(project().visibleTasks().at(2).get());
    ASSERT_FALSE(currentView()->selectedEntries().isEmpty());
    EXPECT_TRUE(controller()->validateCommand(PLCommandId::ShowUpdateTaskSheet));
    ASSERT_TRUE(controller()->performCommand(PLCommandId::OnSaveBaseline));
    auto* baseline = shownSheet<PLSaveBaselineController>(window.get());
    ASSERT_NE(baseline, nullptr);
    EXPECT_TRUE(baseline->selectedTasksButton()->isEnabled());
    baseline->okButton()->click();
    // The sheet was confirmed with its first settings, which save into baseline 0.
    EXPECT_FALSE(project().isEmptyBaseline(0));
    // A resource view's selected rows are no task rows: the sheet saves for the whole project there.
    controller()->onViewEntryClicked(QStringLiteral("PLResourceSheet"));
    ASSERT_TRUE(controller()->performCommand(PLCommandId::OnSaveBaseline));
    auto* inResources = shownSheet<PLSaveBaselineController>(window.get());
    ASSERT_NE(inResources, nullptr);
    EXPECT_FALSE(inResources->selectedTasksButton()->isEnabled());
    inResources->cancelButton()->click();
    // The second sheet was cancelled and must leave no undo step, so the save from the task view
    // is still the latest action.
    EXPECT_EQ(document->undoManager()->undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionProjectSaveBaseline")));
}

TEST_F(ProjectSheetsWindow, ListedProblemLeadsFromAResourceViewToItsTask)
{
    openWindow();
    controller()->onViewEntryClicked(QStringLiteral("PLResourceSheet"));
    // The jump proves something only if it starts in a view without tasks.
    ASSERT_EQ(project().currentViewName(), QStringLiteral("PLResourceSheet"));
    const auto task = project().visibleTasks().at(4);
    // Index 4 is the fifth visible task. The resource sheet can't show it, so the controller
    // changes to the Gantt view and selects it there.
    controller()->onProjectStateEntryClicked(std::make_shared<PLProjectStateEntry>(task, QStringLiteral("late")));
    EXPECT_EQ(project().currentViewName(), QStringLiteral("PLTaskGantt"));
    const PLIndexSet selected = currentView()->selectedEntries();
    ASSERT_EQ(selected.count(), 1u);
    // The selection holds row indexes, so the row is turned back into its entry before it is
    // compared with the task.
    EXPECT_EQ(currentView()->entryAtIndex(selected.firstIndex()), task.get());
    // A task view that shows tasks is kept; the project summary task only beeps.
    controller()->onViewEntryClicked(QStringLiteral("PLTaskSheet"));
    controller()->onProjectStateEntryClicked(
        std::make_shared<PLProjectStateEntry>(project().projectTask(), QStringLiteral("late")));
    EXPECT_EQ(project().currentViewName(), QStringLiteral("PLTaskSheet"));
}

} // namespace
