// The document window's sheets of the Project menu, and the way from a listed error or warning to its entry.

#include "calendar_editors/ui/PLManageCalendarsWindowController.h"
#include "dialogs/ui/PLMoveProjectSheetController.h"
#include "dialogs/ui/PLProjectOptionsController.h"
#include "dialogs/ui/PLSaveBaselineController.h"
#include "dialogs/ui/PLUpdateProjectController.h"
#include "dialogs/ui/PLUpdateTaskController.h"
#include "dialogs/ui/PLWBSCodeRegenerateSheetController.h"
#include "dialogs/ui/PLWBSCodeSheet.h"
#include "grid/ui/PLGridView.h"
#include "model/entries/PLEntry.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectStateEntry.h"
#include "model/tasks/PLTask.h"
#include "platform/PLCommandTable.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLFilterMenuSupport.h"
#include "shell/ui/PLFilterPopUpButton.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QStringList>

// Opens the project's modal sheets over the document window and brings the entry behind a listed
// error or warning into view. The commands that work on tasks read the selected rows of the
// current view, and only while isTaskView() holds, because rows of another view do not name tasks.
// Without such rows the task update does not open at all, while the others open with an empty set.
// The filter commands pass a callback that refreshes the filter button, held through a QPointer
// because the button may be destroyed before the callback runs.
bool PLDocumentWindowController::canShowManageProjectCalendarsSheet() const
{
    return true;
}

void PLDocumentWindowController::showManageProjectCalendarsSheet()
{
    PLManageCalendarsWindowController::runModalSheetWithProject(project(), m_window);
}

// The view is switched first if it cannot show the entry, and only then is the grid asked to
// select it. A task clicked while PLResourceSheet is shown leads to PLTaskGantt; clicked in
// PLTaskUsage, it is selected there without a switch.
void PLDocumentWindowController::onProjectStateEntryClicked(const std::shared_ptr<PLProjectStateEntry>& record)
{
    PLProject* project = this->project();
    // This shared pointer keeps the entry alive across the view switch, up to the selectEntry call
    // that takes the raw pointer.
    const std::shared_ptr<PLEntry> entry = record ? record->entry() : nullptr;
    if (!project || !entry)
        return;
    const auto* task = dynamic_cast<const PLTask*>(entry.get());
    // The project task gets a beep and no jump. For an entry that is no task the cast gives null,
    // and the entry goes on to the switch below.
    if (task && task->isProjectTask()) {
        QApplication::beep();
        return;
    }
    // The views that show entries of each kind, and the one to switch to.
    QStringList keeps;
    QString fallback;
    switch (entry->entryType()) {
    case PLEntryType::Task:
        keeps = { QStringLiteral("PLTaskGantt"), QStringLiteral("PLTaskGanttTracking"), QStringLiteral("PLTaskSheet"),
            QStringLiteral("PLTaskUsage"), QStringLiteral("PLTaskNetworkDiagram") };
        fallback = QStringLiteral("PLTaskGantt");
        break;
    case PLEntryType::Resource:
        keeps = { QStringLiteral("PLResourceSheet"), QStringLiteral("PLResourceUsage") };
        fallback = QStringLiteral("PLResourceSheet");
        break;
    // Entries that are neither tasks nor resources are looked for in the two usage views.
    default:
        keeps = { QStringLiteral("PLTaskUsage"), QStringLiteral("PLResourceUsage") };
        fallback = QStringLiteral("PLTaskUsage");
        break;
    }
    const PLContentViewDisplayConfig* config = project->currentConfig();
    // A missing config counts as an unsuitable view, so the fallback is opened then too.
    if (!config || !keeps.contains(config->standardViewName()))
        onViewEntryClicked(fallback);
    // m_currentView is read here, after the possible switch, so that the selection goes to the new
    // view. If its left view is not a PLGridView, the click ends with the switch.
    if (auto* grid = m_currentView ? dynamic_cast<PLGridView*>(m_currentView->leftView()) : nullptr)
        grid->selectEntry(entry.get());
}

void PLDocumentWindowController::showProjectOptions()
{
    PLProjectOptionsController::runModalSheetWithProject(project(), m_window);
}

void PLDocumentWindowController::showUpdateTaskSheet()
{
    // This sheet needs chosen tasks: with no view, another kind of view or no selection, the
    // command ends without opening anything.
    if (!m_currentView || !isTaskView())
        return;
    const PLIndexSet rows = m_currentView->selectedEntries();
    if (!rows.isEmpty())
        PLUpdateTaskController::runModalSheetWithProject(project(), rows, m_window);
}

void PLDocumentWindowController::showUpdateProjectSheet()
{
    // Unlike the task update, this sheet also opens without a selection and is then given an empty
    // set.
    const PLIndexSet rows = m_currentView && isTaskView() ? m_currentView->selectedEntries() : PLIndexSet();
    PLUpdateProjectController::runModalSheetWithProject(project(), rows, m_window);
}

void PLDocumentWindowController::moveProject()
{
    PLMoveProjectSheetController::runModalSheetWithProject(project(), m_window);
}

void PLDocumentWindowController::onSaveBaseline()
{
    // The rows name tasks only in a task view: a resource view's rows would save the wrong tasks.
    const PLIndexSet rows = m_currentView && isTaskView() ? m_currentView->selectedEntries() : PLIndexSet();
    PLSaveBaselineController::runModalSheetWithProject(project(), rows, m_window);
}

void PLDocumentWindowController::showManageFilterSheet()
{
    QPointer<PLFilterPopUpButton> button(m_filterButton);
    PLFilterMenuSupport::manageFilters(project(), m_window, [button] {
        if (button)
            button->updateFilterMenues();
    });
}

void PLDocumentWindowController::recalcWBSCode()
{
    // The rows name tasks only in a task view.
    const PLIndexSet rows = m_currentView && isTaskView() ? m_currentView->selectedEntries() : PLIndexSet();
    PLWBSCodeRegenerateSheetController::runModalSheetWithProject(project(), rows, m_window);
}

void PLDocumentWindowController::showWBSCodeDefinitionSheet()
{
    PLWBSCodeSheet::runModalSheetWithProject(project(), m_window);
}

// The item's tag and its represented string say what to do; the work itself is left to
// PLFilterMenuSupport.
void PLDocumentWindowController::onFilterMenuItem(QAction* item)
{
    QPointer<PLFilterPopUpButton> button(m_filterButton);
    PLFilterMenuSupport::performTag(
        project(), PLMenuItemInfo::tag(item), PLMenuItemInfo::representedObject(item).toString(), m_window, [button] {
            if (button)
                button->updateFilterMenues();
        });
}
