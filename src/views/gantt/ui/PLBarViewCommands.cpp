// PLBarView: the entry commands of the chart and resources dropped on its rows.

#include "dialogs/ui/PLReplaceResourceAssignmentSheetController.h"
#include "dialogs/ui/PLSplitTaskSheetController.h"
#include "document/ui/PLDocumentController.h"
#include "grid/ui/PLGridView.h"
#include "grid/ui/PLTableView.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLCommandTable.h"
#include "platform/PLIndexSet.h"
#include "platform/PLKeys.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "views/gantt/ui/PLBarView.h"
#include "views/sheets/ui/PLTaskFileCommands.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

namespace {

// How many selected rows a command asks for. AnyRows passes with none selected, SomeRows needs at
// least one, and OneRow exactly one: with three rows selected SomeRows passes and OneRow fails.
enum RowRule : uint32_t { AnyRows = 0, SomeRows = 1, OneRow = 2 };

/// The task of the one selected row; null unless exactly one row is selected and it holds a task.
PLTask* singleSelectedTask(const PLBarView& view)
{
    const PLIndexSet rows = view.selectedEntries();
    if (rows.count() != 1)
        return nullptr;
    PLEntry* entry = view.entryAtIndex(rows.firstIndex());
    // static_cast tests nothing itself, so the entry type has to be checked first. A selected row
    // without an entry ends here as null.
    return entry && entry->entryType() == PLEntryType::Task ? static_cast<PLTask*>(entry) : nullptr;
}

using Table = PLCommandTable<PLBarView>;

// Built on the first call and the same table from then on. Each line pairs a command with a
// validate function, which judges the selection, and a perform function, which acts on it;
// validateCommand and performCommand both look commands up here.
const Table& barViewCommands()
{
    const auto rows = [](uint32_t rule) {
        // The rule is captured by value, as are the operation and id in the helpers below: the
        // inner functions live on in the static table after this call has returned.
        return [rule](const PLBarView& view, int64_t) {
            const uint64_t count = view.selectedEntries().count();
            return rule == AnyRows || (rule == SomeRows && count > 0) || (rule == OneRow && count == 1);
        };
    };
    // Turns a project operation on rows into a perform function. The operations return nothing, so
    // true means that the project was called, not that a task changed.
    const auto project = [](void (PLProject::*operation)(const PLIndexSet&)) {
        return [operation](PLBarView& view, int64_t) {
            PLProject* project = view.document() ? view.document()->project() : nullptr;
            if (!project)
                return false;
            (project->*operation)(view.selectedEntries());
            return true;
        };
    };
    // Cut, copy and paste are the sheet's work. A table view that is no PLTableView gives false;
    // otherwise the sheet's own answer is dropped and true returned.
    const auto toSheet = [](PLCommandId id) {
        return [id](PLBarView& view, int64_t) {
            auto* table = dynamic_cast<PLTableView*>(view.tableView());
            if (!table)
                return false;
            table->performCommand(id);
            return true;
        };
    };
    // The inspector's entry page and the resource library are the window's.
    const auto window = [](void (PLDocumentWindowController::*action)()) {
        return [action](PLBarView& view, int64_t) {
            auto* controller
                = view.document() ? dynamic_cast<PLDocumentWindowController*>(view.document()->controller()) : nullptr;
            // A missing document or a controller of another class both end as a null pointer, and
            // the command reports false.
            if (controller)
                (controller->*action)();
            return controller != nullptr;
        };
    };
    const auto files = [](PLCommandId id) {
        return [id](PLBarView& view, int64_t) {
            PLProject* project = view.document() ? view.document()->project() : nullptr;
            // The file commands are built anew for each call, so they work with the project the
            // document has at that moment and with the view's own file question and alert.
            return PLTaskFileCommands::forView(&view, project, view.askForFile, view.showAlert)
                .perform(id, view.selectedEntries());
        };
    };
    static const Table table {
        { PLCommandId::Cut, 0, rows(AnyRows), toSheet(PLCommandId::Cut) },
        { PLCommandId::Copy, 0, rows(AnyRows), toSheet(PLCommandId::Copy) },
        { PLCommandId::Paste, 0, rows(AnyRows), toSheet(PLCommandId::Paste) },
        { PLCommandId::EditItem, 0, rows(AnyRows), window(&PLDocumentWindowController::showEntryInspector) },
        { PLCommandId::DeleteItem, 0, rows(SomeRows),
            [](PLBarView& view, int64_t) {
                PLProject* project = view.document() ? view.document()->project() : nullptr;
                // Written out instead of going through project(), because removeTasksAtRows
                // answers whether it removed anything and that answer is passed on.
                return project && project->removeTasksAtRows(view.selectedEntries());
            } },
        { PLCommandId::TaskClear, 0, rows(SomeRows), project(&PLProject::clearTasksAtRows) },
        { PLCommandId::TasksIndent, 0, rows(AnyRows), project(&PLProject::indentTasksAtRows) },
        { PLCommandId::TasksOutdent, 0, rows(AnyRows), project(&PLProject::outdentTasksAtRows) },
        { PLCommandId::TasksUnlink, 0, rows(AnyRows), project(&PLProject::unlinkTasksAtRows) },
        // One selected task that is no summary and lasts longer than 3 minutes opens the split sheet.
        { PLCommandId::TaskSplit, 0,
            [](const PLBarView& view, int64_t) { return taskCanBeSplit(singleSelectedTask(view)); },
            [](PLBarView& view, int64_t) {
                // The table's functions share no state, so the task that validation saw is looked
                // up and tested again before the sheet opens on it.
                PLTask* task = singleSelectedTask(view);
                if (!taskCanBeSplit(task))
                    return false;
                return PLSplitTaskSheetController::runModalSheetWithTask(task, view.window()) != nullptr;
            } },
        { PLCommandId::TaskRemoveSplits, 0,
            [](const PLBarView& view, int64_t) { return taskHasSplits(singleSelectedTask(view)); },
            [](PLBarView& view, int64_t) {
                PLTask* task = singleSelectedTask(view);
                if (!taskHasSplits(task))
                    return false;
                // Reached only with a task that has splits, so true stands for a real change.
                task->removeAllSplits();
                return true;
            } },
        { PLCommandId::TaskAssignResources, 0, rows(SomeRows),
            window(&PLDocumentWindowController::showResourceLibrary) },
        { PLCommandId::TaskRemoveResources, 0, rows(SomeRows), project(&PLProject::removeAssignmentsFromTasksAtRows) },
        { PLCommandId::TaskReplaceResource, 0, rows(OneRow),
            [](PLBarView& view, int64_t) {
                // OneRow counts rows, not tasks: a single selected row without a task passes
                // validation, and the null task makes the command return false here.
                PLTask* task = singleSelectedTask(view);
                PLProject* project = view.document() ? view.document()->project() : nullptr;
                return task && project
                    && PLReplaceResourceAssignmentSheetController::runModalSheetWithProject(
                        project, task, nullptr, view.window());
            } },
        { PLCommandId::TaskAssignAttachment, 0, rows(SomeRows), files(PLCommandId::TaskAssignAttachment) },
        { PLCommandId::TaskSaveAttachment, 0, rows(SomeRows), files(PLCommandId::TaskSaveAttachment) },
        { PLCommandId::TaskRemoveAttachment, 0, rows(SomeRows), project(&PLProject::removeAttachmentFromTasksAtRows) },
        { PLCommandId::TaskOpenAttachment, 0, rows(SomeRows), files(PLCommandId::TaskOpenAttachment) },
        { PLCommandId::ClearNotes, 0, rows(SomeRows), project(&PLProject::clearNotesOfTasksAtRows) },
    };
    return table;
}

} // namespace

// A command of the table needs two agreements: its own row rule, then the sheet's validation.
// Indent, for example, passes the rule AnyRows with nothing selected, and the sheet can still
// refuse it.
bool PLBarView::validateCommand(PLCommandId command, QObject* sender) const
{
    if (!m_tableView)
        return false;
    const Table::Command* entry = barViewCommands().find(command);
    // The chart's own buttons (zoom, range, the gear) carry no entry command: they stay as they were.
    if (!entry)
        return true;
    if (entry->validate && !entry->validate(*this, 0))
        return false;
    return m_tableView->validateCommand(command, sender);
}

// The form for senders that name their command by text. An empty selector counts as valid as soon
// as there is a sheet; other text is turned into a command id and judged by validateCommand.
bool PLBarView::validateSelector(const QString& selector, QObject* sender) const
{
    if (!m_tableView)
        return false;
    if (selector.isEmpty())
        return true;
    return validateCommand(PLCommands::fromSpelling(selector), sender);
}

// Tests the row rule again, since a caller may come here without asking validateCommand first. A
// command outside the table gives false here, although validateCommand lets it pass.
bool PLBarView::performCommand(PLCommandId command, QObject*)
{
    const Table::Command* entry = barViewCommands().find(command);
    // Commands whose rows do not fit do nothing, without a beep.
    if (!m_tableView || !entry || !entry->perform || (entry->validate && !entry->validate(*this, 0)))
        return false;
    return entry->perform(*this, 0);
}

// Resource drops

uint64_t PLBarView::resourceDropRow(
    const QPointF& point, const QMimeData* data, QList<std::shared_ptr<PLResource>>* toAdd)
{
    // Shared by the hovering drag and the drop. PLNotFound means that nothing can be dropped at
    // the point; toAdd is null while hovering and receives the resources to assign at the drop.
    if (!data || !data->hasFormat(PLResourcePBoardType) || !m_tableView)
        return PLNotFound;
    const uint64_t row = m_tableView->rowIndexAtY(point.y());
    if (row == PLNotFound)
        return PLNotFound;
    PLEntry* entry = m_tableView->entryAtIndex(row);
    if (!entry || entry->entryType() != PLEntryType::Task)
        return PLNotFound;
    // Comes after the row tests, so a drag that passes over empty rows or leaves the format out
    // does not bring the window forward.
    if (window() && !window()->isActiveWindow())
        window()->activateWindow();
    QList<std::shared_ptr<PLResource>> dragged;
    // When set, draggedResources supplies the list in place of the document controller.
    if (draggedResources) {
        dragged = draggedResources();
    } else {
        // The mime data is only asked for its format. The resources come as live objects from the
        // controller's list, and items of another class are left out.
        for (const auto& item : PLDocumentController::sharedDocumentController()->currentDraggedItems()) {
            if (auto resource = std::dynamic_pointer_cast<PLResource>(item))
                dragged.append(resource);
        }
    }
    // The task has the last word, so a row can hold a task and still refuse these resources.
    if (!static_cast<PLTask*>(entry)->acceptResourceDrop(dragged, toAdd))
        return PLNotFound;
    return row;
}

// Serves drag enter and drag move alike: a row that accepts gets the highlight and a copy action,
// any other place takes the highlight away and gives IgnoreAction.
Qt::DropAction PLBarView::draggingResourcesAt(const QPointF& point, const QMimeData* data)
{
    const uint64_t row = resourceDropRow(point, data, nullptr);
    if (row == PLNotFound) {
        if (!m_state.draggingRect.isNull())
            endResourceDrag();
        return Qt::IgnoreAction;
    }
    QRectF highlight = m_tableView->rectForRow(row);
    const QRectF visible = visibleDocumentRect();
    // setX moves the left edge and keeps the right one, which changes the width; the width
    // therefore has to be set after it.
    highlight.setX(visible.x());
    highlight.setWidth(visible.width());
    // setTop keeps the bottom edge: with rows 20 high, the first row's highlight runs from 1 to
    // 20, while the second, at 20, grows by one and runs from 20 to 41.
    if (row == 0)
        highlight.setTop(1);
    else
        highlight.setHeight(highlight.height() + 1);
    // Move events come in quick succession; while the highlight stays the same, nothing is redrawn
    // and the table is not told again.
    if (highlight == m_state.draggingRect)
        return Qt::CopyAction;
    const QRectF old = m_state.draggingRect;
    // The previous row is not stored but found from the old highlight. Two units below its top
    // lies inside the row, also for row 0, whose highlight starts at 1.
    const uint64_t previous = old.isNull() ? PLNotFound : m_tableView->rowIndexAtY(old.y() + 2);
    updateDocumentRect(old.adjusted(0, -1, 0, 1));
    m_state.draggingRect = highlight;
    updateDocumentRect(highlight.adjusted(0, -1, 0, 1));
    if (auto* table = dynamic_cast<PLPartnerTable*>(m_tableView.data()))
        table->partnerViewDragRowIndexChangedFrom(previous, row);
    return Qt::CopyAction;
}

// Ends the highlight after a leave, a drop or a move to a place that accepts nothing. The old
// rectangle is kept aside first, because it tells which area to redraw.
void PLBarView::endResourceDrag()
{
    const QRectF old = m_state.draggingRect;
    m_state.draggingRect = QRectF();
    updateDocumentRect(old.adjusted(0, -1, 0, 1));
    if (auto* table = dynamic_cast<PLPartnerTable*>(m_tableView.data()))
        table->partnerViewDragExit();
}

bool PLBarView::performResourceDropAt(const QPointF& point, const QMimeData* data, bool option)
{
    QList<std::shared_ptr<PLResource>> toAdd;
    const uint64_t row = resourceDropRow(point, data, &toAdd);
    if (row == PLNotFound || !m_project)
        return false;
    // The sheet hands out a plain pointer; the shared one keeps the task alive through the
    // assignment and is what assignResourcesToTasks is given.
    auto task = std::dynamic_pointer_cast<PLTask>(m_tableView->entryAtIndex(row)->shared_from_this());
    if (!task)
        return false;
    if (PLContentViewInterface* content = contentView())
        content->setActiveView(this);
    // endMouseDrag keeps a bar's rectangle here; a drop has none to offer, so the old one is
    // emptied before the model changes.
    m_rectForPopover = QRectF();
    // With option the resource objects themselves go to the task; without it the project is given
    // their names only.
    if (option) {
        task->assignNewResources(toAdd);
    } else {
        QStringList names;
        for (const auto& resource : toAdd)
            names.append(resource->name());
        m_project->assignResourcesToTasks(names, { task });
    }
    return true;
}

void PLBarView::dragEnterEvent(QDragEnterEvent* event)
{
    const Qt::DropAction action = draggingResourcesAt(documentPointFromWidget(event->position()), event->mimeData());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    // accept() keeps the action set here, whereas acceptProposedAction() would bring back the one
    // the drag source proposed.
    event->setDropAction(action);
    event->accept();
}

void PLBarView::dragMoveEvent(QDragMoveEvent* event)
{
    const Qt::DropAction action = draggingResourcesAt(documentPointFromWidget(event->position()), event->mimeData());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void PLBarView::dragLeaveEvent(QDragLeaveEvent* event)
{
    endResourceDrag();
    event->accept();
}

void PLBarView::dropEvent(QDropEvent* event)
{
    // Ctrl is Option's Linux form: a window manager takes Alt with the mouse.
    const bool option = PLKeys::isOptionGesture(QApplication::keyboardModifiers());
    const bool dropped = performResourceDropAt(documentPointFromWidget(event->position()), event->mimeData(), option);
    // Qt sends no leave event after a drop, so the highlight has to be removed here, whether the
    // drop succeeded or not.
    endResourceDrag();
    if (dropped) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}
