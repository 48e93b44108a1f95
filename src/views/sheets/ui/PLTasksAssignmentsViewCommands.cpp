// The commands of the task usage sheet: the task sheet's commands on the project rows of the selected task
// rows, with the assignment rows taking part in the notes, image and timephased-data commands.

#include "dialogs/ui/PLReplaceResourceAssignmentSheetController.h"
#include "grid/ui/PLTableViewPartner.h"
#include "inspectors/ui/PLNotesEditController.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLError.h"
#include "platform/PLScopedSwitches.h"
#include "shell/ui/PLContentClientView.h"
#include "shell/ui/PLContentView.h"
#include "views/sheets/ui/PLTasksAssignmentsView.h"

#include <QFileInfo>
#include <QPointer>

namespace {

// An empty line is a task object too, one whose isNull is true, so testing the pointer alone would
// let it through.
bool inUse(const PLTask* entry)
{
    return entry && !entry->isNull();
}

/// The commands that act without a selection.
bool needsNoSelection(PLCommandId command)
{
    using Id = PLCommandId;
    // For a command outside this list, performCommand returns quietly when no task row is
    // selected.
    switch (command) {
    case Id::EditItem:
    case Id::SortEntries:
    case Id::ShowSortSheet:
    case Id::ExpandAllChildren:
    case Id::CollapseAllChildren:
    case Id::ToolbarTaskAssignResources:
    case Id::ShowResourceLibrary:
    case Id::TasksMoveForward:
    case Id::TasksMoveBack:
    case Id::FormatView:
    case Id::SetNewTasksMode:
    case Id::Paste:
        return true;
    default:
        return false;
    }
}

} // namespace

bool PLTasksAssignmentsView::usageRuleAllows(PLCommandId command, bool* decided) const
{
    using Id = PLCommandId;
    *decided = true;
    PLProject* owner = project();
    // Two counts are kept apart: tasks covers the task rows, including those reached through
    // selected cells, while count covers all selected entries, assignments among them. Each rule
    // below picks the one that fits what its command works on.
    const PLIndexSet taskRows = selectedTasksIndexes();
    const PLIndexSet entries = selectedEntries();
    const uint64_t tasks = taskRows.count();
    const uint64_t count = entries.count();
    PLTask* task = tasks > 0 ? taskOfRow(taskRows.firstIndex()) : nullptr;
    PLEntry* entry = count > 0 ? entryOfRow(entries.firstIndex()) : nullptr;
    // One task or more: two or more task rows, or one whose task passes the test.
    const auto oneOrMoreTasks = [&](bool firstPasses) { return tasks >= 2 || (tasks == 1 && firstPasses); };
    // Only a single row is tested closely. With two entries selected, removing an image is allowed
    // even if the first has none, so the code that carries out a command must cope with rows that
    // do not qualify.
    const auto oneOrMoreEntries = [&](bool firstPasses) { return count >= 2 || (count == 1 && firstPasses); };
    // Looks at the first two task rows only, the upper one as predecessor: with rows 2, 5 and 9
    // selected, the link from 2 to 5 decides.
    const auto linkRule = [&](PLLinkType type) {
        if (tasks < 2 || !owner)
            return false;
        const QList<uint64_t> rows = taskRows.indexes();
        PLTask* predecessor = taskOfRow(rows[0]);
        PLTask* successor = taskOfRow(rows[1]);
        return predecessor && successor && owner->canCreateLinkFromTask(predecessor, successor, type, nullptr, true);
    };
    switch (command) {
    case Id::Cut:
        return false;
    case Id::Copy:
        return tasks > 0 || !selectedCols().isEmpty();
    case Id::Paste:
        return pasteAllowedHere();
    case Id::EntryRemoveTimephasedData: {
        if (count >= 2)
            return true;
        if (count != 1 || !entry)
            return false;
        // An assignment is judged by its task: under a summary task, or without a task, the
        // command is refused.
        if (auto* assignment = dynamic_cast<PLAssignment*>(entry))
            return assignment->task() && !assignment->task()->summary();
        // The cast relies on rows holding nothing but tasks and assignments; the assignments have
        // returned above.
        return !static_cast<PLTask*>(entry)->summary();
    }
    case Id::EditRecurringData:
        // Hands the decision to the table and also keeps the line below from using a null task.
        if (tasks == 1 && !task) {
            *decided = false;
            return false;
        }
        return tasks == 1 && task->recurringSummary();
    case Id::EditHammockTask: {
        auto* hammock = dynamic_cast<PLTask*>(entry);
        // A selected row without an entry is left to the table. An assignment row is decided here:
        // the cast gives null and the command is refused.
        if (count == 1 && !entry) {
            *decided = false;
            return false;
        }
        return count == 1 && hammock && hammock->taskMode() == PLTaskMode::Hammock;
    }
    case Id::GotoEntry:
        return count == 1;
    case Id::TaskSplit:
        // The limit itself does not pass: a duration of 3 is refused, 4 is allowed.
        return tasks == 1 && task && !task->summary() && task->duration() > 3;
    case Id::TaskRemoveSplits:
        return tasks == 1 && task && !task->summary() && task->splitDuration() > 0;
    case Id::TasksOutdent: {
        // One task below the top level is enough: levels 1 and 3 give 3 and pass, while tasks that
        // are all on level 1 are refused.
        int64_t deepest = 0;
        for (uint64_t row : taskRows.indexes()) {
            if (PLTask* each = taskOfRow(row))
                deepest = std::max(deepest, each->outlineLevel());
        }
        return tasks > 0 && deepest > 1;
    }
    case Id::TasksIndent:
        // A single task needs another one between itself and its summary to go under. With the
        // summary at ID 4, task 5 differs by 1 and is refused, task 6 differs by 2 and passes.
        return oneOrMoreTasks(
            task && task->summaryTask() && int64_t(task->taskId()) - int64_t(task->summaryTask()->taskId()) > 1);
    case Id::TasksLink:
    case Id::TasksFSLink:
        return linkRule(PLLinkType::FinishToStart);
    case Id::TasksFFLink:
        return linkRule(PLLinkType::FinishToFinish);
    case Id::TasksSFLink:
        return linkRule(PLLinkType::StartToFinish);
    case Id::TasksSSLink:
        return linkRule(PLLinkType::StartToStart);
    case Id::TasksUnlink: {
        qsizetype links = 0;
        for (uint64_t row : taskRows.indexes()) {
            if (PLTask* each = taskOfRow(row))
                links += each->successorLinks().size();
        }
        return tasks > 0 && links > 0;
    }
    case Id::ExpandChildren:
        return oneOrMoreTasks(inUse(task) && task->summary() && !task->isExpanded());
    case Id::CollapseChildren:
        return oneOrMoreTasks(inUse(task) && task->summary() && task->isExpanded());
    case Id::TaskClear:
        // The project's own task cannot be cleared when it is the only one selected.
        return oneOrMoreTasks(inUse(task) && (!owner || task != owner->projectTask().get()));
    case Id::TaskAssignResources:
    case Id::ToolbarTaskAssignResources:
        return tasks == 1 && inUse(task);
    case Id::TaskRemoveResources:
        return oneOrMoreTasks(inUse(task) && !task->assignments().isEmpty());
    case Id::TaskReplaceResource:
        // Either one task that has assignments, or one selected entry that is not a task, which
        // performUsageCommand then treats as an assignment.
        return (tasks == 1 && task && !task->assignments().isEmpty()) || (tasks == 0 && count == 1);
    case Id::TaskAssignAttachment:
        return tasks == 1;
    case Id::TaskRemoveAttachment:
    case Id::TaskOpenAttachment:
    case Id::TaskSaveAttachment:
        return oneOrMoreTasks(task && task->linkData());
    case Id::EntryAssignImage:
        return count == 1;
    case Id::EntryRemoveImage:
        return oneOrMoreEntries(entry && entry->image());
    case Id::EntrySaveImage:
        // Several rows do not relax the test here as they do for removing an image: the first
        // entry must have one.
        return count > 0 && entry && entry->image();
    case Id::TasksMoveForward:
    case Id::TasksMoveForwardOneDay:
    case Id::TasksMoveForwardOneWeek:
    case Id::TasksMoveForwardFourWeeks:
    case Id::TasksMoveForwardCustom:
    case Id::TasksMoveBack:
    case Id::TasksMoveBackOneDay:
    case Id::TasksMoveBackOneWeek:
    case Id::TasksMoveBackFourWeeks:
    case Id::TasksMoveBackCustom:
        return oneOrMoreTasks(inUse(task));
    case Id::ShowPrintPreview:
        return true;
    case Id::ClearNotes:
        return oneOrMoreEntries(entry && !entry->notes().isEmpty());
    case Id::EditNotes:
        return count == 1;
    case Id::CreateNewTask:
    case Id::CreateNewMilestone:
    case Id::CreateNewRecurringTask:
    case Id::CreateNewEmptyLine:
    case Id::CreateItem:
    case Id::FormatView:
        return true;
    // Commands without a rule of their own go to the table, and the false returned with them
    // carries no meaning.
    default:
        *decided = false;
        return false;
    }
}

bool PLTasksAssignmentsView::canPerformCommand(PLCommandId command) const
{
    switch (command) {
    case PLCommandId::GotoEntry:
    case PLCommandId::Copy:
        return true;
    case PLCommandId::TaskGotoTask:
        // The usage sheet's go-to is its own command.
        return false;
    default:
        return PLTasksView::canPerformCommand(command);
    }
}

bool PLTasksAssignmentsView::validateCommand(PLCommandId command, QObject* sender) const
{
    if (command == PLCommandId::None)
        return true;
    if (windowShowsSheet() || command == PLCommandId::Cut)
        return false;
    // Copy and paste skip the editing test below, so their own rules judge them even while a cell
    // is being edited.
    const bool clipboard = command == PLCommandId::Copy || command == PLCommandId::Paste;
    if (!clipboard && isEditing() && PLCommands::isTextEditingCommand(command))
        return false;
    bool decided = false;
    const bool allowed = usageRuleAllows(command, &decided);
    // A rule alone is not enough: the sheet must also be able to carry the command out.
    if (decided)
        return allowed && canPerformCommand(command);
    // Names PLTableView directly, so an undecided command passes over the validation of
    // PLTasksView.
    return PLTableView::validateCommand(command, sender);
}

void PLTasksAssignmentsView::performCommand(PLCommandId command, QObject* sender)
{
    // Editing ends before the command is checked, so the rules judge the state after the edit. If
    // it cannot end, the command is dropped without a beep.
    if (!endEditingForCommand(command))
        return;
    if (!validateCommand(command, sender)) {
        beep();
        return;
    }
    const int64_t tag = tagOfSender(sender);
    // The sheet's own version of a command comes first. A false result means it is not handled
    // here and may go on to the task commands, then to the base class.
    if (performUsageCommand(command, tag))
        return;
    const PLIndexSet rows = selectedTasksRowIndexes();
    if (isTaskCommandBuilt(command)) {
        if (rows.isEmpty() && !needsNoSelection(command))
            return;
        // Gets project rows, not sheet rows, as the assignment rows in between would shift the
        // numbers.
        performTaskCommandOnRows(command, tag, rows);
        return;
    }
    PLTasksView::performCommand(command, sender);
}

void PLTasksAssignmentsView::runOnTasksAndAssignments(
    const std::function<void(PLProject&, const PLIndexSet&, const QList<std::shared_ptr<PLAssignment>>&)>& operation)
{
    PLProject* owner = project();
    if (!owner)
        return;
    const PLIndexSet rows = selectedTasksRowIndexes();
    // Tasks are handed over as project rows, assignments as pointers, because assignments have no
    // project row.
    const QList<std::shared_ptr<PLAssignment>> assignments = selectedAssignmentsArray();
    if (rows.isEmpty() && assignments.isEmpty())
        return;
    // The tasks and the assignments change quietly, and the views hear of it once.
    {
        // The block around this line matters: the scope object is destroyed at its closing brace,
        // before the notification below is posted.
        const PLQuietScope quiet(*owner, owner->registerUndo(), false);
        operation(*owner, rows, assignments);
    }
    // Sent whatever came of the operation, which has no result to report.
    if (PLDocumentInterface* host = document())
        host->postNotification(PLAssignmentDidChange);
}

bool PLTasksAssignmentsView::performUsageCommand(PLCommandId command, int64_t tag)
{
    using Id = PLCommandId;
    PLProject* owner = project();
    if (!owner)
        return false;
    const PLIndexSet entries = selectedEntries();
    const uint64_t first = entries.isEmpty() ? PLNotFound : entries.firstIndex();
    // Stays null when the first selected row is an assignment or an empty row.
    PLTask* firstTask = first == PLNotFound ? nullptr : taskOfRow(first);
    // The file question may be answered after this view is destroyed, and the callback must be
    // able to notice that.
    const QPointer<PLTasksAssignmentsView> self(this);
    switch (command) {
    case Id::CreateNewTask:
    case Id::CreateNewMilestone:
    case Id::CreateNewEmptyLine:
    case Id::CreateItem:
        insertTask(command, tag);
        return true;
    case Id::DeleteItem:
        // Works on the rows of selected cells as well as on whole rows. The command counts as
        // handled even with nothing selected.
        if (!allSelectedEntries().isEmpty())
            removeEntryAtRows(allSelectedEntries());
        return true;
    case Id::Copy:
        copyRows();
        return true;
    case Id::Paste:
        // Cell values go to the rows' own entries; tasks and text paste as in the task sheet.
        if (pasteKind() != PasteKind::CellValues)
            return false;
        pasteCellValues(tag);
        return true;
    case Id::GotoEntry:
        if (first != PLNotFound) {
            scrollRowToVisible(first);
            if (PLTableViewPartner* partner = partnerView())
                partner->scrollEntryAtRowIntoView(first);
        }
        return true;
    case Id::EditNotes: {
        if (first == PLNotFound)
            return true;
        QList<std::shared_ptr<PLEntry>> selected;
        for (uint64_t row : entries.indexes()) {
            if (PLEntry* entry = entryOfRow(row))
                selected.append(entry->shared_from_this());
        }
        // The editor opens at the first selected row but receives the entries of all selected
        // rows.
        const QRectF rect = rectForRow(first, visibleRect());
        PLNotesEditController::sharedController()->showRelativeToRect(
            QRectF(widgetPointFromDocument(rect.topLeft()), rect.size()), this, owner, selected, 3);
        return true;
    }
    case Id::TaskReplaceResource:
        // An assignment row offers its own resource to replace; a task row goes the task sheet's way.
        if (auto* assignment = first == PLNotFound ? nullptr : dynamic_cast<PLAssignment*>(entryOfRow(first))) {
            // With several rows selected nothing opens, yet the command still counts as handled,
            // so the task sheet's version does not run on an assignment.
            if (entries.count() == 1 && assignment->task())
                PLReplaceResourceAssignmentSheetController::runModalSheetWithProject(
                    owner, assignment->task(), assignment, window());
            return true;
        }
        return false;
    case Id::TaskRemoveSplits:
    case Id::TaskSplit:
    case Id::EditRecurringData:
    case Id::EditHammockTask:
        // The first selected row's entry, only when it is a task.
        if (firstTask)
            performTaskCommandOnRows(command, tag, PLIndexSet(m_rows.projectRowOfRow(first)));
        return true;
    case Id::EntryRemoveTimephasedData:
        for (uint64_t row : entries.indexes()) {
            PLEntry* entry = entryOfRow(row);
            const auto* assignment = dynamic_cast<PLAssignment*>(entry);
            const PLTask* task = assignment ? assignment->task() : dynamic_cast<PLTask*>(entry);
            // Summary tasks and their assignments are skipped row by row, because the enabling
            // rule lets two or more entries pass untested. For an assignment the test reads its
            // task, but the values removed are its own.
            if (task && !task->summary())
                entry->removeAllUsageDetailValuesAndNotify(false, true);
        }
        reloadData();
        return true;
    case Id::ClearNotes:
        runOnTasksAndAssignments([](PLProject& project, const PLIndexSet& rows, const auto& assignments) {
            project.clearNotesOfTasksAtRows(rows);
            project.clearNotesOfAssignments(assignments);
        });
        return true;
    case Id::EntryRemoveImage:
        runOnTasksAndAssignments([](PLProject& project, const PLIndexSet& rows, const auto& assignments) {
            project.removeImageFromTasksAtRows(rows);
            project.removeImageFromAssignments(assignments);
        });
        return true;
    case Id::EntryAssignImage:
    case Id::EntrySaveImage: {
        // Taken now and copied into the callback, so the answer applies to what was selected when
        // the question was asked.
        const PLIndexSet rows = selectedTasksRowIndexes();
        const QList<std::shared_ptr<PLAssignment>> assignments = selectedAssignmentsArray();
        if (rows.isEmpty() && assignments.isEmpty())
            return true;
        const bool assign = command == Id::EntryAssignImage;
        askForFileThen(assign ? FileQuestion::ImageToOpen : FileQuestion::ImageSaveFile,
            [self, assign, rows, assignments](const QString& path) {
                PLProject* project = self ? self->project() : nullptr;
                if (!project)
                    return;
                PLError error;
                bool done = true;
                if (assign) {
                    // Capturing by reference works because the operation runs before
                    // runOnTasksAndAssignments returns, so done and error are set by the time they
                    // are read below.
                    self->runOnTasksAndAssignments([&](PLProject& owner, const PLIndexSet&, const auto&) {
                        // An empty list counts as success. A failure on the tasks skips the
                        // assignments, so the error shown is that of the first failure.
                        done = (rows.isEmpty() || owner.addImageToTasksAtRows(rows, path, &error))
                            && (assignments.isEmpty() || owner.addImageToAssignments(assignments, path, &error));
                    });
                } else {
                    // Only the part after the last dot counts: "plan.final.TIF" gives tif.
                    const QString suffix = QFileInfo(path).suffix().toLower();
                    const QString format = suffix.isEmpty() ? QStringLiteral("png") : suffix;
                    done = (rows.isEmpty() || project->saveImageOfTasksAtRows(rows, path, format, &error))
                        && (assignments.isEmpty()
                            || project->saveImageOfAssignments(assignments, path, format, &error));
                }
                if (!done)
                    self->alertForError(error.localizedDescription());
            });
        return true;
    }
    default:
        return false;
    }
}

void PLTasksAssignmentsView::insertTask(PLCommandId command, int64_t tag)
{
    PLProject* owner = project();
    if (!owner)
        return;
    // A tag of 1 asks for the place below; CreateItem also goes there when Option is the only
    // modifier held.
    const bool below = tag == 1 || (command == PLCommandId::CreateItem && optionAloneHeld());
    // Worked out before the fill, because appendEmptyTasks reloads the sheet and the selection is
    // read against the present rows. The selected cell counts only when no entry is selected.
    const PLUsageSheetRows::InsertPosition position = m_rows.insertPosition(
        selectedEntries(), selectedEntries().isEmpty() ? firstSelectedCellRow() : PLNotFound, below);
    // A fill count of 0 returns at once without a reload.
    appendEmptyTasks(position.fillCount);
    const bool created = command == PLCommandId::CreateNewMilestone ? owner->createMilestoneAtRow(position.projectRow)
                                                                    : owner->createTasks(1, position.projectRow);
    if (!created || command == PLCommandId::CreateNewEmptyLine)
        return;
    // Puts the new task into m_rows; without this, the lookup of its sheet row at the end would
    // work on the old rows.
    reloadData();
    if (!position.edits)
        return;
    // The new task is edited where it landed, whatever rows stand above it.
    if (auto* host = dynamic_cast<PLContentView*>(contentView()); host && host->activeView() != this)
        host->setActiveView(this);
    if (!hasFocus())
        setFocus();
    // Translates back from project to sheet rows: without a project summary, project row 1 below a
    // task with two assignments is sheet row 3.
    startEditAtRow(m_rows.sheetRowOfProjectRow(position.projectRow));
}
