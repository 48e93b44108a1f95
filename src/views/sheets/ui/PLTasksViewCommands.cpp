// The task commands of the task sheet: each turns the selection into the rows or tasks of one project
// operation and calls it; the operation registers its undo record and posts its notification.

#include "dialogs/ui/PLCreateHammockTaskSheetController.h"
#include "dialogs/ui/PLCreateMultipleTasksController.h"
#include "dialogs/ui/PLMoveTaskSheetController.h"
#include "dialogs/ui/PLNewAssignmentsController.h"
#include "dialogs/ui/PLReplaceResourceAssignmentSheetController.h"
#include "dialogs/ui/PLSplitTaskSheetController.h"
#include "grid/ui/PLTableViewPartner.h"
#include "inspectors/ui/PLNotesEditController.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLKeys.h"
#include "shell/ui/PLContentClientView.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "views/sheets/PLTaskCommandRules.h"
#include "views/sheets/PLTaskSheetRows.h"
#include "views/sheets/ui/PLTaskFileCommands.h"
#include "views/sheets/ui/PLTasksView.h"

#include <QGuiApplication>
#include <QPointer>

namespace {

/// The task sheet's rows as the insertion rule reads them.
class TasksViewRows : public PLTaskSheetRows
{
public:
    explicit TasksViewRows(PLTasksView& view)
        : m_view(view)
    { }
    uint64_t entryCount() const override { return m_view.entryCount(); }
    PLIndexSet selectedEntryRows() const override { return m_view.selectedEntries(); }
    // Cells are numbered through the whole sheet, so getRow splits the first selected cell's
    // number into a row and a column. No selected cell, or a number that getRow cannot place,
    // gives PLNotFound rather than row 0, which would be a real row.
    uint64_t firstSelectedCellRow() const override
    {
        const PLIndexSet cells = m_view.selectedCells();
        uint64_t row = 0;
        uint64_t column = 0;
        return !cells.isEmpty() && m_view.getRow(&row, &column, cells.firstIndex()) ? row : PLNotFound;
    }
    // A view that has no display configuration yet counts as not showing the summary row.
    bool showsProjectSummary() const override
    {
        return m_view.displayConfig() && m_view.displayConfig()->showsProjectSummary();
    }
    void addEntries(uint64_t count, uint64_t row) override { m_view.addEntries(count, row); }

private:
    // Borrowed: the adapter is built on the stack for one command and must not outlive the view.
    PLTasksView& m_view;
};

} // namespace

// This list is the gate of performTaskCommandOnRows, which returns false at once for an id that is
// not in it. A new command therefore needs a case in both switches: with one only there it is
// never reached, with one only here it ends in that method's default.
bool PLTasksView::isTaskCommandBuilt(PLCommandId command)
{
    using Id = PLCommandId;
    switch (command) {
    case Id::CreateNewTask:
    case Id::CreateNewMilestone:
    case Id::CreateNewEmptyLine:
    case Id::CreateItem:
    case Id::DeleteItem:
    case Id::EditItem:
    case Id::SortEntries:
    case Id::ClearNotes:
    case Id::EditNotes:
    case Id::TaskGotoTask:
    case Id::TaskRemoveSplits:
    case Id::TaskClear:
    case Id::ToolbarTaskAssignResources:
    case Id::TaskAssignResources:
    case Id::TaskReplaceResource:
    case Id::ShowResourceLibrary:
    case Id::TaskRemoveResources:
    case Id::EntryRemoveTimephasedData:
    case Id::TaskAssignAttachment:
    case Id::TaskRemoveAttachment:
    case Id::TaskOpenAttachment:
    case Id::TaskSaveAttachment:
    case Id::EntryAssignImage:
    case Id::EntryRemoveImage:
    case Id::EntrySaveImage:
    case Id::TasksMoveForward:
    case Id::TasksMoveBack:
    case Id::TasksMoveForwardOneDay:
    case Id::TasksMoveForwardOneWeek:
    case Id::TasksMoveForwardFourWeeks:
    case Id::TasksMoveBackOneDay:
    case Id::TasksMoveBackOneWeek:
    case Id::TasksMoveBackFourWeeks:
    case Id::TasksOutdent:
    case Id::TasksIndent:
    case Id::TasksLink:
    case Id::TasksFSLink:
    case Id::TasksFFLink:
    case Id::TasksSFLink:
    case Id::TasksSSLink:
    case Id::TasksUnlink:
    case Id::ExpandChildren:
    case Id::CollapseChildren:
    case Id::ExpandAllChildren:
    case Id::CollapseAllChildren:
    case Id::Paste:
    // The sheets of recurring and hammock tasks, splitting and the custom moves.
    case Id::CreateNewRecurringTask:
    case Id::EditRecurringData:
    case Id::CreateNewHammockTask:
    case Id::EditHammockTask:
    case Id::TaskSplit:
    case Id::TasksMoveForwardCustom:
    case Id::TasksMoveBackCustom:
        return true;
    default:
        // The recurring and hammock tasks, splitting, the custom moves, assigning and replacing resources and
        // the sort sheet open dialogs of their own, which are not part of the sheet.
        return false;
    }
}

// heldModifiers, when set, takes the place of the keyboard. Otherwise the keys are queried at this
// moment, not taken from the last event delivered, which may be older than the click on a menu or
// button.
bool PLTasksView::optionHeld() const
{
    return PLKeys::isOptionGesture(heldModifiers ? heldModifiers() : QGuiApplication::queryKeyboardModifiers());
}

// The stricter form of optionHeld, with its own gesture test. It decides whether new and pasted
// rows go below the selection, while optionHeld serves the toolbar's assign button.
bool PLTasksView::optionAloneHeld() const
{
    const Qt::KeyboardModifiers held = heldModifiers ? heldModifiers() : QGuiApplication::queryKeyboardModifiers();
    return PLKeys::isOptionAloneGesture(held);
}

// The place is settled first, from the tag, the Option key and the selection, and only then is the
// row created there. CreateItem is told apart from the other commands because insertsBelow takes
// it as a case of its own.
void PLTasksView::insertTaskCommand(PLCommandId command, int64_t tag)
{
    PLProject* owner = project();
    if (!owner)
        return;
    TasksViewRows rows(*this);
    const bool below = PLTaskCommandRules::insertsBelow(tag, optionAloneHeld(), command == PLCommandId::CreateItem);
    const uint64_t row = PLTaskCommandRules::insertRow(rows, below);
    bool created = false;
    switch (command) {
    case PLCommandId::CreateNewMilestone:
        created = owner->createMilestoneAtRow(row);
        break;
    // Tasks, empty lines and CreateItem all create one plain task; the empty line differs only in
    // what follows the creation.
    default:
        created = owner->createTasks(1, row);
        break;
    }
    // A failed creation leaves no row to edit, and an empty line is meant to stay unedited, so
    // both leave before the reload and the editor.
    if (!created || command == PLCommandId::CreateNewEmptyLine)
        return;
    // The new row is edited at once: the rows are read now, not at the next turn of the event loop.
    reloadData();
    startEditAtRow(row);
}

// An empty message means that there is nothing to report, so callers can pass on an error text
// without testing it. showAlert, when set, replaces the sheet on the window.
void PLTasksView::alertForError(const QString& message)
{
    if (message.isEmpty())
        return;
    if (showAlert) {
        showAlert(message);
        return;
    }
    showSheetAlert(window(), message);
}

// Just one of the two askers receives the callback, by move, so it must not be used here
// afterwards. Callers should put whatever depends on the answer into the callback, not after this
// call.
void PLTasksView::askForFileThen(FileQuestion question, std::function<void(const QString& path)> done)
{
    if (askForFile) {
        askForFile(question, std::move(done));
        return;
    }
    askSheetFileQuestion(window(), question, std::move(done));
}

// Built anew for each call, so that it works with the project and the two hooks as they are at
// that moment.
PLTaskFileCommands PLTasksView::fileCommands()
{
    return PLTaskFileCommands::forView(this, project(), askForFile, showAlert);
}

// The menu's entry point: it reads the selection once and hands it on as the rows of the command.
bool PLTasksView::performTaskCommand(PLCommandId command, int64_t tag)
{
    return performTaskCommandOnRows(command, tag, selectedEntries());
}

// True means that the command belongs to this sheet, not that anything changed: deleting with no
// rows returns true as well. False is left for a missing project and for ids that are not handled.
// The commands that create tasks, and Paste, ignore the rows given here and read the view's own
// selection.
bool PLTasksView::performTaskCommandOnRows(PLCommandId command, int64_t tag, const PLIndexSet& rows)
{
    using Id = PLCommandId;
    PLProject* owner = project();
    if (!owner || !isTaskCommandBuilt(command))
        return false;
    // PLNotFound stands for an empty selection. firstTask may be null even when there are rows, so
    // each case that uses it tests it first. It is a plain pointer, which relies on the project to
    // keep the task alive during the command.
    const uint64_t first = rows.isEmpty() ? PLNotFound : rows.firstIndex();
    // The rows are project rows: the project's task, whichever sheet shows it.
    PLTask* firstTask = first == PLNotFound ? nullptr : owner->taskAtRow(int64_t(first)).get();
    // The operations that work on rows take the selection as it is, some also when it is empty.
    const auto onRows = [&](void (PLProject::*operation)(const PLIndexSet&), bool alsoWhenEmpty) {
        if (alsoWhenEmpty || !rows.isEmpty())
            (owner->*operation)(rows);
    };
    switch (command) {
    case Id::CreateNewTask:
    case Id::CreateNewMilestone:
    case Id::CreateNewEmptyLine:
    case Id::CreateItem:
        insertTaskCommand(command, tag);
        return true;
    case Id::DeleteItem:
        if (!rows.isEmpty())
            owner->removeTasksAtRows(rows);
        return true;
    case Id::EditItem:
        if (PLContentViewInterface* host = contentView())
            host->showInspectorForEntryType(QStringLiteral("PLTask"));
        return true;
    case Id::SortEntries:
        // The menu item's tag names the column. A tag without a sort key leaves the present order
        // as it is.
        if (const QString key = PLTaskCommandRules::sortKeyForTag(tag); !key.isEmpty() && displayConfig())
            displayConfig()->setOrderByColumnNames({ key });
        return true;
    case Id::ClearNotes:
        onRows(&PLProject::clearNotesOfTasksAtRows, false);
        return true;
    case Id::EditNotes: {
        if (rows.isEmpty())
            return true;
        QList<std::shared_ptr<PLEntry>> entries;
        // Rows without a task are skipped. The editor gets shared pointers, so the tasks stay
        // alive for as long as it holds the list.
        for (uint64_t row : rows.indexes()) {
            if (PLTask* task = taskAtRow(row))
                entries.append(task->shared_from_this());
        }
        // The row's rectangle is in document coordinates while the editor is placed relative to
        // this widget. Only the corner is converted; the size is used as it is.
        const QRectF rect = rectForRow(first, visibleRect());
        PLNotesEditController::sharedController()->showRelativeToRect(
            QRectF(widgetPointFromDocument(rect.topLeft()), rect.size()), this, owner, entries, 3);
        return true;
    }
    case Id::TaskGotoTask:
        // The sheet and its partner view are both scrolled to the same row number, so that they
        // keep showing the same task.
        if (first != PLNotFound) {
            scrollRowToVisible(first);
            if (PLTableViewPartner* partner = partnerView())
                partner->scrollEntryAtRowIntoView(first);
        }
        return true;
    case Id::TaskRemoveSplits:
        // Splits are removed from a single task only, and only when it is no summary and has a
        // split duration above zero.
        if (rows.count() == 1 && firstTask && !firstTask->summary() && firstTask->splitDuration() > 0)
            firstTask->removeAllSplits();
        return true;
    case Id::TaskClear:
        onRows(&PLProject::clearTasksAtRows, true);
        return true;
    case Id::ToolbarTaskAssignResources:
    case Id::ShowResourceLibrary:
        // With Option (or Ctrl, its Linux form) the toolbar's button opens the assign dialog for the task, as
        // the menu's alternate item does.
        if (command == Id::ToolbarTaskAssignResources && optionHeld()) {
            if (rows.count() == 1 && firstTask)
                PLNewAssignmentsController::showForTask(firstTask, {}, window());
            return true;
        }
        // Inside this if the local variable hides the member function window(). A document whose
        // controller is of another class opens nothing.
        if (auto* window = document() ? dynamic_cast<PLDocumentWindowController*>(document()->controller()) : nullptr)
            window->showResourceLibrary();
        return true;
    case Id::TaskRemoveResources:
        onRows(&PLProject::removeAssignmentsFromTasksAtRows, false);
        return true;
    case Id::TaskAssignResources:
        if (rows.count() == 1 && firstTask)
            PLNewAssignmentsController::showForTask(firstTask, {}, window());
        return true;
    case Id::TaskReplaceResource:
        // The sheet is opened for the task's first assignment, so the list must be known to hold
        // one before first() is called.
        if (rows.count() == 1 && firstTask && !firstTask->assignments().isEmpty())
            PLReplaceResourceAssignmentSheetController::runModalSheetWithProject(
                owner, firstTask, firstTask->assignments().first().get(), window());
        return true;
    case Id::EntryRemoveTimephasedData:
        if (rows.count() == 1 && firstTask && !firstTask->summary())
            firstTask->removeAllUsageDetailValuesAndNotify(false, true);
        return true;
    case Id::TaskRemoveAttachment:
        onRows(&PLProject::removeAttachmentFromTasksAtRows, false);
        return true;
    case Id::EntryRemoveImage:
        onRows(&PLProject::removeImageFromTasksAtRows, false);
        return true;
    case Id::TaskOpenAttachment:
    case Id::TaskAssignAttachment:
    case Id::EntryAssignImage:
    case Id::TaskSaveAttachment:
    case Id::EntrySaveImage:
        fileCommands().perform(command, rows);
        return true;
    case Id::TasksMoveForward:
    case Id::TasksMoveBack:
        // They only carry the span submenus.
        return true;
    case Id::TasksMoveForwardOneDay:
    case Id::TasksMoveForwardOneWeek:
    case Id::TasksMoveForwardFourWeeks:
    case Id::TasksMoveBackOneDay:
    case Id::TasksMoveBackOneWeek:
    case Id::TasksMoveBackFourWeeks:
        // The span is worked out in minutes from the project's own day and week lengths. Forward
        // and back moves share this one call, so the direction has to come with the span worked
        // out for the command.
        if (!rows.isEmpty()) {
            owner->moveTasksAtRowsByMinutes(
                rows, PLTaskCommandRules::moveSpanMinutes(command, owner->minutesPerDay(), owner->minutesPerWeek()));
        }
        return true;
    case Id::TasksOutdent:
        onRows(&PLProject::outdentTasksAtRows, true);
        return true;
    case Id::TasksIndent:
        onRows(&PLProject::indentTasksAtRows, true);
        return true;
    case Id::TasksLink:
        owner->linkTasksAtRows(rows);
        return true;
    case Id::TasksFSLink:
        onRows(&PLProject::linkFSTasksAtRows, true);
        return true;
    case Id::TasksFFLink:
        onRows(&PLProject::linkFFTasksAtRows, true);
        return true;
    case Id::TasksSFLink:
        onRows(&PLProject::linkSFTasksAtRows, true);
        return true;
    case Id::TasksSSLink:
        onRows(&PLProject::linkSSTasksAtRows, true);
        return true;
    case Id::TasksUnlink:
        onRows(&PLProject::unlinkTasksAtRows, true);
        return true;
    case Id::ExpandChildren:
        // Expanding changes which tasks have a row, so the sheet has to be read again afterwards.
        // The same holds for the next three commands; the two for all children leave the selection
        // aside.
        onRows(&PLProject::expandTasksAtRows, false);
        reloadData();
        return true;
    case Id::CollapseChildren:
        onRows(&PLProject::collapseTasksAtRows, false);
        reloadData();
        return true;
    case Id::ExpandAllChildren:
        owner->expandAllTasks();
        reloadData();
        return true;
    case Id::CollapseAllChildren:
        owner->collapseAllTasks();
        reloadData();
        return true;
    case Id::Paste:
        paste(tag);
        return true;
    case Id::CreateNewRecurringTask:
    case Id::CreateNewHammockTask: {
        // The row is fixed before the sheet opens, by the same rules as for a plain task but
        // without the CreateItem case. The sheet then gets the row to create its tasks at.
        TasksViewRows sheetRows(*this);
        const bool below = PLTaskCommandRules::insertsBelow(tag, optionAloneHeld(), false);
        const uint64_t row = PLTaskCommandRules::insertRow(sheetRows, below);
        if (command == Id::CreateNewRecurringTask)
            PLCreateMultipleTasksController::runModalSheetWithProject(owner, row, window());
        else
            PLCreateHammockTaskSheetController::runModalSheetWithProject(owner, row, window());
        return true;
    }
    // Only the summary of a recurring series can be edited this way; other tasks are passed over
    // silently.
    case Id::EditRecurringData:
        if (rows.count() == 1 && firstTask && firstTask->recurringSummary())
            PLCreateMultipleTasksController::runModalSheetWithTask(firstTask, window());
        return true;
    case Id::EditHammockTask:
        if (rows.count() == 1 && firstTask && firstTask->taskMode() == PLTaskMode::Hammock)
            PLCreateHammockTaskSheetController::runModalSheetWithTask(firstTask, window());
        return true;
    case Id::TaskSplit:
        // A duration of exactly 3 does not open the sheet; it has to be greater. Summary tasks are
        // left out too.
        if (rows.count() == 1 && firstTask && !firstTask->summary() && firstTask->duration() > 3)
            PLSplitTaskSheetController::runModalSheetWithTask(firstTask, window());
        return true;
    case Id::TasksMoveForwardCustom:
    case Id::TasksMoveBackCustom:
        // One sheet serves both directions: 0 opens it for a move forward, 1 for a move back.
        if (!rows.isEmpty())
            PLMoveTaskSheetController::runModalSheetWithProject(
                owner, command == Id::TasksMoveForwardCustom ? 0 : 1, rows, window());
        return true;
    // Reached only by an id that isTaskCommandBuilt lists but that has no case above.
    default:
        return false;
    }
}
