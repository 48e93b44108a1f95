/*
 * Runs edit commands on project documents and compares snapshots of the whole document, so that an
 * inverse command, Undo, Redo or a file round trip that does not bring the state back leaves lines
 * of text saying where. The commands sit in tables of functions taking a document and a row; a
 * pair's function does the command at once and returns the closure that reverses it, or an empty
 * one when it refuses. CheckSession holds the document, runs table entries on it and collects
 * findings, which are then matched against tables of known differences. A gesture's undo group
 * closes only when the event loop turns, so that turn must come before undo steps or states are
 * read.
 */
#include "CommandInverses.h"

#include "ModelSnapshot.h"
#include "PlanIntegrity.h"
#include "dialogs/ui/PLSplitTaskSheetController.h"
#include "document/PLDocument.h"
#include "document/PLDocumentTypes.h"
#include "exchange/PLProjectMSPDI.h"
#include "foundation/PLCalendar.h"
#include "inspectors/PLInspectorEditPath.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectKeys.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLRecurringTaskData.h"
#include "model/tasks/PLTask.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"
#include "platform/PLIndexSet.h"
#include "platform/PLUndoManager.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

using Inverse = std::function<void(PLDocument&)>;

PLProject& projectOf(PLDocument& document)
{
    return *document.project();
}

// Gives null for the project summary as well as for a row without a task. A blank row comes back
// as a task whose isNull() is true, so a caller that needs real work has to test that itself.
std::shared_ptr<PLTask> realTaskAtRow(PLDocument& document, uint64_t row)
{
    const auto task = projectOf(document).taskAtRow(int64_t(row));
    return task && !task->isProjectTask() ? task : nullptr;
}

// Looked up at the moment of the call: the closures below keep the task and not its row, because
// the command they reverse may have moved it.
uint64_t rowOf(PLDocument& document, const std::shared_ptr<PLTask>& task)
{
    return projectOf(document).rowForTask(task.get());
}

/// The event loop's turn after a gesture: it closes the gesture's undo group, as in the window.
void endGesture()
{
    QCoreApplication::processEvents();
}

/// Whether the gesture left an undo step: the commands that refuse register none.
bool leftUndoStep(PLDocument& document)
{
    endGesture();
    // Any step on the stack counts, so the answer speaks of the last gesture only when the history
    // was emptied before it, as forgetHistory does.
    return document.undoManager()->canUndo();
}

/// A document as freshly opened: nothing to undo, nothing changed.
void forgetHistory(PLDocument& document)
{
    // The open group is closed before the stack is emptied, so that it cannot land on the emptied
    // stack afterwards. The change count is cleared as well because wholeDocumentState compares
    // the edited mark.
    endGesture();
    document.undoManager()->removeAllActions();
    document.updateChangeCount(PLDocumentChangeType::Cleared);
}

/// Brings the whole schedule up to date, as the first command after the reading does; no undo step.
void settleDocument(PLDocument& document)
{
    projectOf(document).setNeedsRecalc(true);
    projectOf(document).recalcProject();
    forgetHistory(document);
}

// Walks the summary's children and stops one short of the end, so the element at i + 1 exists.
// Null for a task without a summary and for a last child; a blank row counts as a sibling, which
// callers have to reckon with.
std::shared_ptr<PLTask> nextSibling(const PLTask& task)
{
    const PLTask* parent = task.summaryTask();
    if (!parent)
        return nullptr;
    const auto& siblings = parent->childTasks();
    for (qsizetype i = 0; i + 1 < siblings.size(); ++i) {
        if (siblings[i].get() == &task)
            return siblings[i + 1];
    }
    return nullptr;
}

// Looks for a direct link only, in both directions, by reading successor links from each side. A
// connection that runs through a third task is not seen.
bool linkedEitherWay(const PLTask& a, const PLTask& b)
{
    const auto joins = [](const PLTask& from, const PLTask& to) {
        return std::any_of(from.successorLinks().begin(), from.successorLinks().end(),
            [&to](const auto& link) { return link && link->successor() == &to; });
    };
    return joins(a, b) || joins(b, a);
}

// Pairs

/// Puts back, at their places, the links of the list that the project no longer has: a change of level takes
/// out a link between a task and its new summary on purpose. Putting them back lets the check compare what
/// follows from them too. They come back as the document had them, not as new links: a new link to a manually
/// scheduled task moves the manual tasks down its chain to their predecessors (when the project moves manual
/// tasks), and with them one left behind its predecessor on purpose (a manual task stays where it is when an
/// assignment moves its predecessor).
void putBackLinks(PLDocument& document, const QList<std::shared_ptr<PLLink>>& links)
{
    PLProject& project = projectOf(document);
    // The setting is switched off just for the insertions and has to be back before the states are
    // compared.
    const bool movesManualTasks = project.updateDatesOfManualTasks();
    project.setUpdateDatesOfManualTasks(false);
    // Goes upwards through the old list so that each index is right when it is used: with A, B, C
    // before and A, C left, B is missing at index 1 and goes in there, which puts C back at 2.
    // Going downwards, several missing links would find the list too short for their places.
    for (qsizetype index = 0; index < links.size(); ++index) {
        if (!PLProject::isLink(*links[index], project.links()))
            project.insertLink(links[index], index, false, false);
    }
    project.setUpdateDatesOfManualTasks(movesManualTasks);
    endGesture();
}

/// The sibling before the task, or null.
std::shared_ptr<PLTask> previousSibling(const PLTask& task)
{
    const PLTask* parent = task.summaryTask();
    if (!parent)
        return nullptr;
    const auto& siblings = parent->childTasks();
    // Starts at 1 because the first child has nothing before it; an empty list skips the loop.
    for (qsizetype i = 1; i < siblings.size(); ++i) {
        if (siblings[i].get() == &task)
            return siblings[i - 1];
    }
    return nullptr;
}

// Returns a function that indents the task at a row and answers with the outdent that reverses it.
// The inverse pairs pass false for underHammock, since an outdent does not give the hammock back;
// the undo table passes true, since Undo is asked to restore it there. An empty answer means the
// row was unsuitable or the command registered no undo step.
std::function<Inverse(PLDocument&, uint64_t)> indentThenOutdent(bool underHammock)
{
    return [underHammock](PLDocument& document, uint64_t row) -> Inverse {
        const auto task = realTaskAtRow(document, row);
        // Blank rows follow the tasks around them: an indent takes those above the row along, an outdent does
        // not give them back. The pair is taken on tasks below a task. A hammock that a task is indented under
        // becomes an automatically scheduled summary, which the outdent leaves an automatic task: that indent
        // has only its Undo for an inverse.
        const auto above = task ? previousSibling(*task) : nullptr;
        if (!task || task->isNull() || !above || above->isNull()
            || (!underHammock && above->taskMode() == PLTaskMode::Hammock))
            return {};
        // Copied before the command, as the indent may take links out. The shared pointers keep
        // those link objects alive, so putBackLinks can insert the same ones again.
        const QList<std::shared_ptr<PLLink>> links = projectOf(document).links();
        projectOf(document).indentTasksAtRows(PLIndexSet(row));
        if (!leftUndoStep(document))
            return {};
        // The document comes in as a parameter and is not captured; only the task and the links
        // are held between the command and its inverse.
        return [task, links](PLDocument& document) {
            projectOf(document).outdentTasksAtRows(PLIndexSet(rowOf(document, task)));
            putBackLinks(document, links);
        };
    };
}

// The mirror of the indent pair, with narrower conditions. In the generated plan, Phase has the
// children Draft and Print: Print qualifies, being at level 2, last and beside a task that is not
// blank, while Draft is refused because Print follows it.
std::function<Inverse(PLDocument&, uint64_t)> outdentThenIndent()
{
    return [](PLDocument& document, uint64_t row) -> Inverse {
        const auto task = realTaskAtRow(document, row);
        // An outdented task takes its later siblings as children, which the indent leaves with it: only the
        // last child of a summary comes back by an indent.
        if (!task || task->isNull() || task->outlineLevel() < 2 || nextSibling(*task))
            return {};
        // A summary left with blank rows alone gives them up too.
        const auto& siblings = task->summaryTask()->childTasks();
        if (std::none_of(siblings.begin(), siblings.end(),
                [&task](const auto& sibling) { return sibling != task && !sibling->isNull(); }))
            return {};
        const QList<std::shared_ptr<PLLink>> links = projectOf(document).links();
        projectOf(document).outdentTasksAtRows(PLIndexSet(row));
        if (!leftUndoStep(document))
            return {};
        return [task, links](PLDocument& document) {
            projectOf(document).indentTasksAtRows(PLIndexSet(rowOf(document, task)));
            putBackLinks(document, links);
        };
    };
}

// Links the task at the row to the one in the next shown row, whatever their places in the
// outline. Pairs that are already linked in either direction are refused, so the inverse finds
// just the link made here and does not remove one the plan had before.
std::function<Inverse(PLDocument&, uint64_t)> linkThenRemoveLink()
{
    return [](PLDocument& document, uint64_t row) -> Inverse {
        const auto predecessor = realTaskAtRow(document, row);
        const auto successor = realTaskAtRow(document, row + 1);
        if (!predecessor || !successor || predecessor->isNull() || successor->isNull()
            || linkedEitherWay(*predecessor, *successor))
            return {};
        // A manually scheduled successor moves with its new predecessor and stays where it is when the link
        // goes: no identity, on purpose.
        if (successor->taskMode() == PLTaskMode::Manual && projectOf(document).updateDatesOfManualTasks())
            return {};
        PLIndexSet rows(row);
        rows.add(row + 1);
        projectOf(document).linkTasksAtRows(rows);
        if (!leftUndoStep(document))
            return {};
        return [predecessor, successor](PLDocument& document) {
            // As the task inspector's list of predecessors removes one of them.
            const auto& links = successor->predecessorLinks();
            // The removal takes a position in the successor's list of predecessors, so the link is
            // found there by its predecessor. The loop returns straight after the removal, since
            // the list it walks has just changed.
            for (qsizetype i = 0; i < links.size(); ++i) {
                if (links[i] && links[i]->predecessor() == predecessor.get()) {
                    projectOf(document).removePredecessorLinks(PLIndexSet(uint64_t(i)), successor.get());
                    return;
                }
            }
        };
    };
}

// Moves a task below its next sibling and back to its old row. The conditions allow only moves
// where both drops land under the same summary; any other row would come back with a different
// parent and report a difference that is no error of the command.
std::function<Inverse(PLDocument&, uint64_t)> moveDownThenUp()
{
    return [](PLDocument& document, uint64_t row) -> Inverse {
        PLProject& project = projectOf(document);
        const auto task = realTaskAtRow(document, row);
        if (!task)
            return {};
        PLTask* parent = task->summaryTask();
        const auto next = nextSibling(*task);
        // A row dropped below a task that is no summary lands beside it; back at its row it must land under the
        // same summary, which it does below the summary itself or below a sibling whose subtree is not shown.
        if (!parent || !next || next->summary() || project.rowForTask(next.get()) == PLNotFound)
            return {};
        // The row is unsigned, so row 0 must be kept away from the subtraction, which would wrap
        // round to a huge number.
        const auto above = row > 0 ? project.taskAtRow(int64_t(row - 1)) : nullptr;
        // Three places pass: nothing above, the summary itself above, or a sibling that is not an
        // open summary. A row from a sibling's shown subtree has that sibling as its summary and
        // fails the comparison with the parent.
        const bool placeAboveKeepsParent = !above || above.get() == parent
            || (above->summaryTask() == parent && !(above->summary() && above->isExpanded()));
        if (!placeAboveKeepsParent)
            return {};
        // The target is the row after the next sibling, counted before the move: a task at row 4
        // with its sibling at row 5 is dropped at row 6. It then stands at row 5, and the inverse
        // moves it from there to row 4.
        if (!project.moveTasksAtRowsToRow(PLIndexSet(row), project.rowForTask(next.get()) + 1)
            || !leftUndoStep(document))
            return {};
        return [task, row](PLDocument& document) {
            projectOf(document).moveTasksAtRowsToRow(PLIndexSet(rowOf(document, task)), row);
        };
    };
}

// Creates a task at the row and returns the closure that deletes it. The row must hold a task
// other than the project summary, but a blank one will do.
std::function<Inverse(PLDocument&, uint64_t)> insertThenDelete()
{
    return [](PLDocument& document, uint64_t row) -> Inverse {
        PLProject& project = projectOf(document);
        const auto present = realTaskAtRow(document, row);
        // Identity and not position tells the new task from the old ones, so the tasks' addresses
        // are noted before the command and the one address missing from the set is taken as the
        // inserted task.
        QSet<const PLTask*> before;
        for (const auto& task : project.tasks())
            before.insert(task.get());
        if (!present || !project.createTaskAtRow(row) || !leftUndoStep(document))
            return {};
        // A task asked for among the occurrences of a recurring task lands after them: the new task, wherever it is.
        const auto& tasks = project.tasks();
        const auto found = std::find_if(
            tasks.begin(), tasks.end(), [&before](const auto& task) { return !before.contains(task.get()); });
        const auto inserted = found != tasks.end() ? *found : nullptr;
        if (!inserted)
            return {};
        return [inserted](PLDocument& document) {
            projectOf(document).removeTasksAtRows(PLIndexSet(rowOf(document, inserted)));
        };
    };
}

// Commands for the undo check

/// Runs a pair's command alone.
std::function<bool(PLDocument&, uint64_t)> commandOfPair(const std::function<Inverse(PLDocument&, uint64_t)>& pair)
{
    // Calling the pair already does the command. The closure it returns is dropped without being
    // run, and only whether there was one is kept, so a row the pair refuses counts as refused
    // here too.
    return [pair](PLDocument& document, uint64_t row) { return bool(pair(document, row)); };
}

/// A date in the middle of the project at the end of a working day.
PLDateTime middleOfProject(const PLProject& project)
{
    // Dates count minutes. From Monday 8:00 to Friday 17:00 are 6,300 minutes; half of them,
    // 3,150, lead to Wednesday 12:30, whose start of day plus 17 hours is Wednesday 17:00. In a
    // project of a single day the result can lie at or after its finish.
    const PLDateTime start = project.projectTask()->start();
    const PLDateTime finish = project.projectTask()->finish();
    return startOfDay(start + (finish - start) / 2) + 17 * 60;
}

/// The project's calendar (base calendars only) other than `present`, or null.
std::shared_ptr<PLCalendar> otherBaseCalendar(const PLProject& project, const PLCalendar* present, int64_t* index)
{
    // Takes the first base calendar in the project's list that is not the present one; a null
    // present excludes none. The index is written only on success and is a position in that list,
    // which the callers turn into the value their column takes.
    for (int64_t i = 0; i < int64_t(project.calendars().size()); ++i) {
        const auto& calendar = project.calendars()[i];
        if (calendar && calendar.get() != present && !calendar->baseCalendar()) {
            *index = i;
            return calendar;
        }
    }
    return nullptr;
}

// Sends the value through the inspector's edit path for a single entry, so that a command takes
// the same way as an edit in the window. Success is read from the undo step alone: a value that
// registers no step counts as refused.
bool applyInspectorValue(PLDocument& document, const std::shared_ptr<PLEntry>& entry, PLEntryType type,
    const QString& column, qlonglong value)
{
    PLInspectorEditPath::Request request;
    request.project = document.project();
    request.entries = { entry };
    request.entryType = type;
    request.value = value;
    request.column = column;
    request.singleRow = true;
    PLInspectorEditPath::apply(std::move(request));
    return leftUndoStep(document);
}

// Skips assignments without a resource and those of material or cost resources, so callers may use
// units and contours as they apply to work. Null when the task has no such assignment.
std::shared_ptr<PLAssignment> firstWorkAssignment(const PLTask& task)
{
    for (const auto& assignment : task.assignments()) {
        if (assignment && assignment->resource() && assignment->resource()->type() == PLResourceType::Work)
            return assignment;
    }
    return nullptr;
}

// Every entry answers true only when an undo step is waiting; checkUndoRedo relies on that before
// it calls undo(). An entry that finds nothing to do on a row returns false and should leave the
// document as it was, which checkUndoRedo verifies.
QList<UndoableCommand> makeUndoableCommands()
{
    // Wraps a body so that it runs only on a real task: the project summary, rows without a task
    // and blank rows give false before the body is reached. Entries that should also work on blank
    // rows are written without it.
    const auto onTask = [](auto body) {
        return [body](PLDocument& document, uint64_t row) {
            const auto task = realTaskAtRow(document, row);
            return task && !task->isNull() && body(document, projectOf(document), task, row);
        };
    };
    using TaskPtr = std::shared_ptr<PLTask>;
    // The entries built from pairs keep the pairs' refusals, while outdent and delete are written
    // out with fewer conditions: Undo has to bring back cases for which no single command is the
    // inverse.
    return {
        { QStringLiteral("indent"), commandOfPair(indentThenOutdent(true)) },
        { QStringLiteral("outdent"),
            [](PLDocument& document, uint64_t row) {
                // Takes any task from level 2 down, blank rows and tasks with later siblings
                // included. The siblings that become its children are part of what Undo must
                // return.
                const auto task = realTaskAtRow(document, row);
                if (!task || task->outlineLevel() < 2)
                    return false;
                projectOf(document).outdentTasksAtRows(PLIndexSet(row));
                return leftUndoStep(document);
            } },
        { QStringLiteral("link to the next task"), commandOfPair(linkThenRemoveLink()) },
        { QStringLiteral("unlink"),
            onTask([](PLDocument& document, PLProject& project, const TaskPtr& task, uint64_t row) {
                if (task->successorLinks().isEmpty())
                    return false;
                project.unlinkTasksAtRows(PLIndexSet(row));
                return leftUndoStep(document);
            }) },
        { QStringLiteral("move down"), commandOfPair(moveDownThenUp()) },
        { QStringLiteral("insert above"), commandOfPair(insertThenDelete()) },
        { QStringLiteral("delete"),
            [](PLDocument& document, uint64_t row) {
                // Evaluated from left to right: the removal runs only when the row holds a task,
                // and the undo step is looked for only when the removal reports success.
                return realTaskAtRow(document, row) && projectOf(document).removeTasksAtRows(PLIndexSet(row))
                    && leftUndoStep(document);
            } },
        { QStringLiteral("update project, work complete through"),
            onTask([](PLDocument& document, PLProject& project, const TaskPtr&, uint64_t row) {
                project.updateCompleteThrough(middleOfProject(project), PLIndexSet(row));
                return leftUndoStep(document);
            }) },
        { QStringLiteral("update project, reschedule the work left"),
            onTask([](PLDocument& document, PLProject& project, const TaskPtr&, uint64_t row) {
                project.moveUncompletedPartsToStartAfter(middleOfProject(project), PLIndexSet(row));
                return leftUndoStep(document);
            }) },
        { QStringLiteral("update tasks"),
            onTask([](PLDocument& document, PLProject& project, const TaskPtr&, uint64_t row) {
                // Percentages are given as fractions here, so 0.5 means half done.
                project.updateTaskTrackingValues({ { QStringLiteral("PLTaskPercentComplete"), 0.5 } }, PLIndexSet(row));
                return leftUndoStep(document);
            }) },
        { QStringLiteral("save baseline of the task"),
            onTask([](PLDocument& document, PLProject& project, const TaskPtr&, uint64_t row) {
                // Uses a different baseline from the one makeGeneratedPlan saves (0) and the one
                // the whole-project command saves (1), so in a generated plan it does not write
                // over an existing baseline.
                project.saveBaseline(2, PLIndexSet(row));
                return leftUndoStep(document);
            }) },
        { QStringLiteral("task calendar"),
            onTask([](PLDocument& document, PLProject& project, const TaskPtr& task, uint64_t) {
                int64_t index = -1;
                if (task->summary() || !otherBaseCalendar(project, task->calendar(), &index))
                    return false;
                // This column takes the position in the project's list plus one, whereas the
                // resource calendar below takes the position itself. Mixing the two up would
                // choose a neighbouring calendar.
                return applyInspectorValue(
                    document, task, PLEntryType::Task, QStringLiteral("PLTaskInspectorCalendar"), qlonglong(index + 1));
            }) },
        { QStringLiteral("resource calendar"),
            onTask([](PLDocument& document, PLProject& project, const TaskPtr& task, uint64_t) {
                const auto assignment = firstWorkAssignment(*task);
                int64_t index = -1;
                if (!assignment || !otherBaseCalendar(project, assignment->resource()->baseCalendar().get(), &index))
                    return false;
                return applyInspectorValue(document, assignment->resource()->shared_from_this(), PLEntryType::Resource,
                    QStringLiteral("PLResourceCalendar"), qlonglong(index));
            }) },
        { QStringLiteral("assign a resource"),
            onTask([](PLDocument& document, PLProject& project, const TaskPtr& task, uint64_t) {
                for (const auto& resource : project.resources()) {
                    if (resource && resource->type() == PLResourceType::Work && !resource->name().isEmpty()
                        && !task->hasAssignmentWithResource(resource.get())) {
                        // Assigned by text as a user types it, for example Jon(50%), to the first
                        // work resource the task does not have yet. Resources without a name are
                        // passed over because the text could not refer to them.
                        project.assignResourcesToTasks({ resource->name() + QStringLiteral("(50%)") }, { task });
                        return leftUndoStep(document);
                    }
                }
                return false;
            }) },
        { QStringLiteral("remove resources"),
            onTask([](PLDocument& document, PLProject& project, const TaskPtr& task, uint64_t row) {
                if (task->assignments().isEmpty())
                    return false;
                project.removeAssignmentsFromTasksAtRows(PLIndexSet(row));
                return leftUndoStep(document);
            }) },
        { QStringLiteral("change units"), onTask([](PLDocument& document, PLProject&, const TaskPtr& task, uint64_t) {
             const auto assignment = firstWorkAssignment(*task);
             if (!assignment || assignment->units() <= 0)
                 return false;
             // Halving always gives a different value, 1.0 to 0.5 for instance, because
             // assignments with no units were refused above.
             assignment->setValue(assignment->units() / 2, QStringLiteral("PLAssignmentUnits"), true, true, {});
             return leftUndoStep(document);
         }) },
        { QStringLiteral("split"), onTask([](PLDocument& document, PLProject& project, const TaskPtr& task, uint64_t) {
             // Durations are in minutes, so a task of three minutes or less is passed over, as are
             // summaries. The dates of the split come from the split sheet's own proposal, so the
             // command does what accepting the sheet unchanged would do.
             if (task->summary() || task->duration() <= 3)
                 return false;
             const auto proposal = PLSplitTaskSheetController::proposedDates(
                 task->start(), task->finish(), task->duration(), project.minutesPerDay());
             task->addSplitFromDate(proposal.from, proposal.to);
             return leftUndoStep(document);
         }) },
        { QStringLiteral("renumber WBS codes"),
            onTask([](PLDocument& document, PLProject& project, const TaskPtr&, uint64_t row) {
                project.rebuildWbsCodeOfTasksAtRows(PLIndexSet(row), true);
                return leftUndoStep(document);
            }) },
        { QStringLiteral("change the contour"),
            onTask([](PLDocument& document, PLProject&, const TaskPtr& task, uint64_t) {
                const auto assignment = firstWorkAssignment(*task);
                if (!assignment)
                    return false;
                // As chosen in the assignment's column: Back Loaded, or Front Loaded for one already back loaded.
                const PLWorkContour contour = assignment->workContour() == PLWorkContour::BackLoaded
                    ? PLWorkContour::FrontLoaded
                    : PLWorkContour::BackLoaded;
                assignment->setValue(qlonglong(contour), QStringLiteral("PLAssignmentWorkContour"), true, true, {});
                return leftUndoStep(document);
            }) },
        { QStringLiteral("delete a resource"),
            onTask([](PLDocument& document, PLProject& project, const TaskPtr& task, uint64_t) {
                const auto assignment = firstWorkAssignment(*task);
                if (!assignment)
                    return false;
                // The Delete answer of the resource sheet's question.
                for (const auto& resource : project.resources()) {
                    if (resource.get() == assignment->resource())
                        project.removeResourcesWithoutAsking({ resource });
                }
                return leftUndoStep(document);
            }) },
    };
}

/// The commands of the whole project, run once a document (the row is not used).
QList<UndoableCommand> makeProjectCommands()
{
    return {
        { QStringLiteral("update project, whole project"),
            [](PLDocument& document, uint64_t) {
                // The empty set of rows stands for the whole project, while the entry for a single
                // task passes its row.
                projectOf(document).updateCompleteThrough(middleOfProject(projectOf(document)), {});
                return leftUndoStep(document);
            } },
        { QStringLiteral("save baseline"),
            [](PLDocument& document, uint64_t) {
                projectOf(document).saveBaseline(1);
                return leftUndoStep(document);
            } },
        { QStringLiteral("move project"),
            [](PLDocument& document, uint64_t) {
                PLProject& project = projectOf(document);
                // Seven whole days keep the weekday and the time of day of the start, so the plan
                // meets the same weekly pattern of working time at its new place.
                project.moveProject(project.startDate() + 7 * PLMinutesPerDay);
                return leftUndoStep(document);
            } },
        { QStringLiteral("project calendar"),
            [](PLDocument& document, uint64_t) {
                PLProject& project = projectOf(document);
                int64_t index = -1;
                if (!otherBaseCalendar(project, project.projectCalendar().get(), &index))
                    return false;
                // The project calendar is given by its position in the list, without the one added
                // for a task's calendar.
                project.setValue(QVariant::fromValue(qlonglong(index)), PLProjectCalendarUIDKey, true, true);
                return leftUndoStep(document);
            } },
        { QStringLiteral("sort by name, renumbering"),
            [](PLDocument& document, uint64_t) {
                projectOf(document).sortTasks({ QStringLiteral("PLTaskName|asc") });
                return leftUndoStep(document);
            } },
        { QStringLiteral("renumber all WBS codes"),
            [](PLDocument& document, uint64_t) {
                PLProject& project = projectOf(document);
                PLIndexSet rows;
                rows.addRange(0, uint64_t(project.numberOfVisibleTasks()));
                project.rebuildWbsCodeOfTasksAtRows(rows, true);
                return leftUndoStep(document);
            } },
    };
}

// Reduces a difference line to a path that the tables can match: the text between the first two
// quotation marks, with list positions removed. A line beginning with
// "state.model.tasks[12].finish" gives state.model.tasks.finish, so one entry covers that field in
// every task. A line without quotation marks gives an empty path.
QString generalPath(const QString& line)
{
    static const QRegularExpression index(QStringLiteral("\\[[0-9]+\\]"));
    QString path = line.section(QLatin1Char('"'), 1, 1);
    return path.replace(index, QString());
}

} // namespace

// The state that must come back after a command and its inverse: the model, the values shown from
// it and the document's edited mark. The three keys become the second part of each path, as in
// state.model or state.shown, so renaming one would leave the table entries for it matching
// nothing.
QVariantMap wholeDocumentState(const PLDocument& document)
{
    const PLProject& project = *document.project();
    return {
        { QStringLiteral("model"), snapshotOfProjectWithoutEditScratch(project) },
        { QStringLiteral("shown"), snapshotOfShownValues(project) },
        { QStringLiteral("documentChanged"), document.isDocumentEdited() },
    };
}

// The names do more than label: the tables of known differences match them by pattern, and
// checkInversePair tests for names that start with "move" and "insert". A renamed pair has to be
// changed in those places too.
const QList<InversePair>& inversePairs()
{
    static const QList<InversePair> pairs {
        { QStringLiteral("indent, outdent"), indentThenOutdent(false) },
        { QStringLiteral("outdent, indent"), outdentThenIndent() },
        { QStringLiteral("link to the next task, remove the link"), linkThenRemoveLink() },
        { QStringLiteral("move down, move up"), moveDownThenUp() },
        { QStringLiteral("insert above, delete"), insertThenDelete() },
    };
    return pairs;
}

// Built at the first call and kept for the rest of the run, so the reference and the commands in
// it stay valid. The tables of known differences match these names as well.
const QList<UndoableCommand>& undoableCommands()
{
    static const QList<UndoableCommand> commands = makeUndoableCommands();
    return commands;
}

const QList<UndoableCommand>& projectCommands()
{
    static const QList<UndoableCommand> commands = makeProjectCommands();
    return commands;
}

// Each entry gives a pattern for the check, one for the path from generalPath and the reason, then
// optionally an exact step and a pattern for the file. The patterns are anchored at both ends
// where a neighbouring check or field must not slip through. An entry with the path ^$ matches no
// line that names a path; it notes which rows the checks leave out.
const QList<KnownDifference>& differencesByDesign()
{
    static const QList<KnownDifference> table = {
        { "^(indent, outdent|outdent, indent|link to the next task, remove the link|move down, move up|insert above, "
          "delete|save and reopen|export and read MSPDI)$",
            "^state\\.documentChanged$",
            "a command and its inverse are two edits, and a document read again is another document: the document "
            "counts as changed" },
        { "^(indent, outdent|outdent, indent)$", "^state\\.model\\.(links|tasks\\.(predecessor|successor)Links)$",
            "a link between a task and its new summary goes when the task moves under it; the check puts such "
            "links back before it compares, so that what follows from them is compared too" },
        { "^(indent, outdent|outdent, indent)$", "^$",
            "blank rows follow the tasks around them (an indent takes those above the row along, a summary left "
            "with blank rows alone gives them up): the check takes these pairs on rows of tasks below tasks" },
        { "^outdent, indent$", "^$",
            "an outdented task takes its later siblings as children, which the indent leaves with it: the check "
            "takes this pair on the last child of a summary" },
        { "^(indent, outdent|outdent, indent)$",
            "^state\\.(model\\.tasks\\.(wbsCode|wbsLevelString|wbsLevel)|shown\\.tasks\\.PLTaskWBSCode)$",
            "a task moved in the outline takes the generated WBS code of its new place (the position after its "
            "previous sibling's, or after the highest): one whose code stood apart from its previous sibling's (a "
            "gap that tasks moved away left, as in the plans made here, or codes out of row order after the long "
            "run's commands) comes back with the code after its previous sibling's; a task keeps no code of a "
            "former place" },
        { "^link to the next task, remove the link$", "^$",
            "a manually scheduled task follows a new predecessor (when the project moves manual tasks) and stays "
            "where it is when the link goes: the check links no such task" },
        { "^(change units|assign a resource)$", "^state\\.shown\\.lastAssignmentChange$",
            "Undo forgets the change whose alternatives the sheet offers, and Redo does not offer them again" },
        { "^save and reopen$",
            "^state\\.(model\\.(resources|assignments)\\.uid|shown\\.(resources\\.PLResourceUid|assignments\\."
            "PLAssignmentUid))$",
            "every read numbers resources and assignments anew" },
        { "^save and reopen$",
            "^state\\.(model\\.(tasks\\.(loadedId|needsTaskValuesCalculation|summaryTaskUID|assignmentTotals)|"
            "resources\\.(ID|isNull))|shown\\.resources\\.PLResourceId)$",
            "what a read notes of itself for the next calculation (the row it was read at, the summary's UID, the "
            "sums of the assignments not calculated from yet; the rows number the resources once shown)" },
        { "^delete a resource$", "^state\\.(model\\.resources\\.ID|shown\\.resources\\.PLResourceId)$",
            "a resource put back by Undo numbers the list again; the resources of the plans made here, never shown, "
            "have no numbers yet",
            nullptr, "^plan[ _]" },
        { "^save and reopen$", "^state\\.model\\.(currentDate|information\\.PLProjectCurrentDate)$",
            "a read takes today (at the project's start time) as the current date: the check gives the document "
            "read the current date of the document before it compares" },
        { "^save and reopen$",
            "^state\\.model\\.(tasks|resources|assignments)\\.baselines\\.(work|cost|workBudget|"
            "costBudget|fixedCost)$",
            "the native file keeps the amounts of baselines in single precision: a read gives the nearest float" },
        { "^export and read MSPDI$",
            "^state\\.tasks\\.(<indicators>|PLTask(AutoScheduled|Critical|[A-Za-z]*Slack|LateStart|LateFinish))$",
            "Microsoft Project XML has no hammock tasks: a hammock comes back as an automatically scheduled task "
            "over its span, with other slack and criticality",
            nullptr, "^plan[ _]" },
        { "^insert above, delete$",
            "^state\\.(model\\.(assignments\\.(days|timephasedData\\.periods)|resources\\.days|tasks\\.days)|shown\\."
            "resources\\.PLResourcePeakUnits)$",
            "work no longer done is laid as one flat period after the part still done, whatever the contour it was "
            "done in (the lowering of actual work does so by rule), and raising it again marks those periods done "
            "as they are: a summary's own contoured assignment comes back flat after the summary's progress went down "
            "and up, as a task inserted into a finished summary and deleted again takes it (mpp14resource.mpp after "
            "Task A, done, indented under Contoured Task); the resource's peak units, read from those days, follow",
            nullptr, "^mpp14resource[._]mpp$" },
        { "^(project calendar|task calendar)$", "^state\\.model\\.tasks\\.timephasedData\\.periods$",
            "a begun task's distribution (the plans' Survey, without resources) comes back from a calendar change and "
            "its Undo with its partly done period cut at the complete-through: the same work on the same dates, the "
            "calendar's reaction keeping the part done apart and laying the rest on the calendar, which Undo lays back",
            nullptr, "^plan[ _]" },
        { "^export and read MSPDI$", "^state\\.tasks\\.PLTaskBaseWorkBudget$",
            "Microsoft Project XML keeps no budget in a baseline: the Baseline element of an assignment holds its "
            "number, start, finish, work, cost, BCWS and BCWP only, and BudgetWork and BudgetCost are the "
            "assignment's own elements; the baseline work budget of a budget assignment comes back as none" },
        { "^export and read MSPDI$", "^state\\.tasks\\.PLTaskWBSCode$",
            "a read of Microsoft Project XML renumbers the WBS codes from the outline when the WBS mask generates "
            "codes, once the tasks are read: codes that the outline commands left apart from their places (a gap "
            "that moved tasks left, codes out of row order) come back as the codes of their places",
            nullptr, "^plan[ _]" },
    };
    return table;
}

// Kept apart from the differences by design so that open matters stay visible as such, though both
// tables have the same form. The entries are limited to certain files because their paths are
// wide: the second covers the whole model and all shown values after assigning a resource, and
// without its file pattern it would hide real losses in other plans.
const QList<KnownDifference>& pendingDifferences()
{
    static const QList<KnownDifference> table = {
        { "^update project, reschedule the work left$",
            "^state\\.(model\\.(assignments|resources)\\.(timephasedData\\.)?finish|shown\\.resources\\."
            "PLResourceFinish)$",
            "found by the long run on the budget file after a random step, reduced to two: Task 1's units halved (the "
            "summary ends 28 days later), then Update Project with the work left rescheduled and Undo: the cost "
            "budget rows come back with the finish they had before the units changed. A cost row that follows its "
            "summary's finish keeps its old duration (the quantity path lays its periods over the owner's duration, "
            "unchanged), and a moved start takes that duration along; taking the duration from the row's new span "
            "instead does not give the durations the file holds (10,080 where its calendar counts 9,600): not mended",
            nullptr, "budget" },
        { "^assign a resource$", "^state\\.(model|shown)\\.",
            "found by the long run on mpp14timephasedsegmentsmanual.mpp and reduced to three steps: Task Fifteen "
            "indented under Task Fourteen (whose Resource Four works in a contour), a task inserted above Task "
            "Thirteen, a resource assigned to Task Fifteen and undone: the assignment moves the summary's finish, "
            "which cuts the contour's last periods, and Undo, which gives back Task Fifteen's assignments alone, "
            "stretches the last period left at its rate (4,397 min where it had 4,159); the undo record does not hold "
            "the summaries' own assignments yet",
            nullptr, "^mpp14timephasedsegmentsmanual" },
    };
    return table;
}

// The same form for breaches of integrity, whose paths begin with "integrity." and go on with the
// name of the rule. The check pattern of the first entry is a single dot and so fits every check
// that has a name; its file pattern is what limits it.
const QList<KnownDifference>& pendingBreaches()
{
    static const QList<KnownDifference> table = {
        { ".", "^integrity\\.assignment days sum to its work$",
            "the labor and cost resources of the budget file (timephased/budget) on its project summary hold days "
            "beside no work (16,000 min over 0) and a Move Project leaves 57.14 of a material's 60; cause not found "
            "yet",
            nullptr, "budget" },
        { "^(indent, outdent|move project)$",
            "^integrity\\.(summary spans its children|contour change keeps the work)$",
            "found by the long run on the manual plan: after indent and outdent of Print, Jon's assignment on Draft "
            "holds 480 of its 960 min with its contour unchanged, and after Move Project the project summary ends "
            "with the hammock's old finish, before its last task's; cause not found yet",
            nullptr, "^plan([ _]manual| 1)$" },
    };
    return table;
}

// Returns the lines that no entry covers, in full, with their positions and values; an empty list
// means everything is explained. An entry covers a line only when step, file, check and path all
// agree, so two entries cannot each supply half of an explanation.
QStringList unexplainedDifferences(const CheckFinding& finding, const QList<KnownDifference>& known)
{
    QStringList left;
    for (const QString& line : finding.differences) {
        const QString path = generalPath(line);
        const bool explained = std::any_of(known.begin(), known.end(), [&](const KnownDifference& entry) {
            // A null step or file sets no limit. The step is compared as a whole, while the other
            // three are pattern searches that hit anywhere in the text unless the pattern is
            // anchored.
            return (!entry.step || finding.step == QLatin1String(entry.step))
                && (!entry.file || QRegularExpression(QLatin1String(entry.file)).match(finding.file).hasMatch())
                && QRegularExpression(QLatin1String(entry.check)).match(finding.check).hasMatch()
                && QRegularExpression(QLatin1String(entry.path)).match(path).hasMatch();
        });
        if (!explained)
            left.append(line);
    }
    return left;
}

// Gives findings of the same kind the same text, so that they can be counted together across rows
// and files. Task, row and file are left out, and the paths are freed of duplicates and sorted, so
// the order in which differences turned up does not matter.
QString findingClass(const CheckFinding& finding)
{
    QStringList paths;
    for (const QString& line : finding.differences)
        paths.append(generalPath(line));
    paths.removeDuplicates();
    paths.sort();
    // Eight paths are shown in full; a ninth brings the dots instead. Findings that agree in their
    // first eight sorted paths and both have more therefore fall into one class.
    if (paths.size() > 8)
        paths = paths.mid(0, 8) + QStringList { QStringLiteral("...") };
    return finding.check + QStringLiteral(" / ") + finding.step + QStringLiteral(": ")
        + paths.join(QLatin1String(", "));
}

// Searches the subfolders too. The directory iterator promises no order, so the paths are sorted
// to make every run go through the files in the same sequence.
QStringList sampleFilesForCheck(const QString& folder)
{
    QStringList paths;
    for (QDirIterator it(folder, { QStringLiteral("*.mpp") }, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        paths.append(it.next());
    paths.sort();
    return paths;
}

// Reads a file into a new document and brings it to the state a window would show, with filters
// applied and no history. On failure it returns null and puts the reader's reason into error, if
// the caller passed one.
std::unique_ptr<PLDocument> openDocumentForCheck(const QString& path, QString* error)
{
    // A static initialised by a lambda runs once in the process, at the first call, so the readers
    // are registered before any document is read and not again for each file.
    static const bool readersInstalled = [] {
        PLDocument::setReaderForType(PLMPPType,
            [](PLProject& project, const QString& file, PLError* error) { return loadMPPFile(project, file, error); });
        PLDocument::setReaderForType(PLXMLType, [](PLProject& project, const QString& file, PLError* error) {
            QFile data(file);
            return data.open(QIODevice::ReadOnly) && loadXMLFile(project, data.readAll(), error);
        });
        return true;
    }();
    (void)readersInstalled;
    // Lower-cased, so that Plan.MPP is recognised as well. Any suffix other than mpp and xml is
    // treated as the native format.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QString type = suffix == QLatin1String("mpp") ? PLMPPType
        : suffix == QLatin1String("xml")                ? PLXMLType
                                                        : PLProject6Type;
    auto document = std::make_unique<PLDocument>();
    PLError readError;
    if (!document->readFromURL(path, type, &readError)) {
        if (error)
            *error = readError.localizedFailureReason();
        return nullptr;
    }
    // What the window does once a document is read.
    document->project()->applyTaskFilter();
    document->project()->applyResourceFilter();
    forgetHistory(*document);
    return document;
}

namespace {

// Puts a resource at the end of the project's list. The calendar is a plain pointer that serves
// only for comparison with the project's own calendars; null leaves the resource with the calendar
// it was created with.
std::shared_ptr<PLResource> addPlanResource(
    PLProject& project, const QString& name, PLResourceType type, double rate, const PLCalendar* calendar)
{
    auto resource = PLResource::resourceWithProject(&project);
    resource->setName(name);
    resource->setType(type);
    // A rate of 100 is stored as about 1.667; the division by 60 applies to every type of
    // resource.
    resource->setStandardRate(rate / 60.0);
    // As a typed rate: the rate table's row in effect takes it.
    resource->updateCostRateTable();
    if (type == PLResourceType::Material)
        resource->setMaterialLabel(QStringLiteral("t"));
    project.insertResourceAtIndex(resource, int64_t(project.resources().size()));
    // The resource needs the shared pointer to the calendar, so the project's list is searched for
    // the one that holds the given address.
    for (const auto& candidate : project.calendars()) {
        if (candidate.get() == calendar)
            resource->setBaseCalendar(candidate);
    }
    return resource;
}

/// A new task typed at the end of the sheet: its name, then each value as a column edit.
std::shared_ptr<PLTask> typePlanTask(PLProject& project, const QString& name, const QVariantMap& values)
{
    // The number of shown rows is also the index of the first row after them, so the new task goes
    // to the end.
    const uint64_t row = uint64_t(project.numberOfVisibleTasks());
    project.createTaskAtRow(row);
    const auto task = project.taskAtRow(int64_t(row));
    task->setValue(name, QStringLiteral("PLTaskName"), true, true, {});
    // QVariantMap goes through its keys in sorted order, not in the order written at the call:
    // PLTaskDuration comes before PLTaskInspectorCalendar, PLTaskMode and PLTaskType. Manual step
    // thus gets its four days first and only then becomes a manual task.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        task->setValue(it.value(), it.key(), true, true, {});
    // Creation, name and values end up in one gesture, as no turn of the event loop comes between
    // them.
    endGesture();
    return task;
}

} // namespace

// Builds a plan with a wide mix of features for the checks: work, material and cost resources,
// several calendars, a hammock, a recurring task, a manual task, splits, a baseline and progress.
// Variant 1 starts from the standard template, every other number from the automatic one; the
// steps after that are the same. Their order matters, since later steps take the dates and rows
// that earlier ones produce.
std::unique_ptr<PLDocument> makeGeneratedPlan(int variant)
{
    auto document = std::make_unique<PLDocument>();
    const QString templateName = variant == 1 ? PLTemplateStandard : PLTemplateStandardAutomatical;
    document->initWithTemplate(templateName, { templateName }, nullptr);
    PLProject& project = *document->project();
    // Monday 2 March 2026.
    const PLDateTime monday = dateTimeFromYearMonthDay(2026, 3, 2);
    project.setStartDate(monday + 8 * 60);
    project.setCurrentDate(monday + 8 * 60);
    // The calendars are taken by their position in the template. Where the template has fewer, the
    // pointer stays null and addPlanResource leaves the resource's calendar alone.
    const auto& calendars = project.calendars();
    const PLCalendar* allDay = calendars.size() > 1 ? calendars[1].get() : nullptr;
    const PLCalendar* nightShift = calendars.size() > 2 ? calendars[2].get() : nullptr;
    addPlanResource(project, QStringLiteral("Brian"), PLResourceType::Work, 100, nightShift);
    addPlanResource(project, QStringLiteral("Jon"), PLResourceType::Work, 50, nullptr);
    addPlanResource(project, QStringLiteral("Wade"), PLResourceType::Work, 80, allDay);
    addPlanResource(project, QStringLiteral("Concrete"), PLResourceType::Material, 10, nullptr);
    addPlanResource(project, QStringLiteral("Travel"), PLResourceType::Cost, 0, nullptr);

    const QString duration = QStringLiteral("PLTaskDuration");
    const auto design = typePlanTask(project, QStringLiteral("Design"), { { duration, QStringLiteral("3d") } });
    const auto build = typePlanTask(project, QStringLiteral("Build"),
        { { duration, QStringLiteral("4d") }, { QStringLiteral("PLTaskType"), qlonglong(PLTaskType::FixedWork) } });
    const auto check = typePlanTask(project, QStringLiteral("Night check"), { { duration, QStringLiteral("2d") } });
    const auto allDayRun = typePlanTask(project, QStringLiteral("Burn-in"),
        { { duration, QStringLiteral("2d") }, { QStringLiteral("PLTaskInspectorCalendar"), qlonglong(2) } });
    const auto review = typePlanTask(project, QStringLiteral("Review"), { { duration, QStringLiteral("0d") } });
    const auto phase = typePlanTask(project, QStringLiteral("Phase"), {});
    const auto draft = typePlanTask(project, QStringLiteral("Draft"), { { duration, QStringLiteral("2d") } });
    const auto print = typePlanTask(project, QStringLiteral("Print"), { { duration, QStringLiteral("1d") } });
    const auto manual = typePlanTask(project, QStringLiteral("Manual step"),
        { { QStringLiteral("PLTaskMode"), qlonglong(PLTaskMode::Manual) }, { duration, QStringLiteral("4d") } });
    (void)manual;
    // Rows are looked up only now, when all these tasks exist. Both go into one set, so Draft and
    // Print move under Phase, the task above them, in a single indent.
    PLIndexSet children(project.rowForTask(draft.get()));
    children.add(project.rowForTask(print.get()));
    project.indentTasksAtRows(children);
    endGesture();
    // The hammock hangs between Design and Print and is put at the end of the sheet, so the rows
    // of the tasks typed before it do not change.
    project.createHammockTaskWithStartTask(design.get(), print.get(), uint64_t(project.numberOfVisibleTasks()));
    endGesture();
    auto meeting = std::make_shared<PLRecurringTaskData>();
    meeting->setName(QStringLiteral("Weekly meeting"));
    meeting->setStart(monday + 9 * 60);
    meeting->setDuration(60);
    meeting->setDurationFormat(PLDurationFormat::Hours);
    meeting->setRecurrenceType(PLRecurrenceType::Weekly);
    // Writes through the returned reference: three Mondays at 9:00, on 2, 9 and 16 March, each
    // meeting lasting 60 minutes.
    meeting->startDates()
        = { monday + 9 * 60, monday + 7 * PLMinutesPerDay + 9 * 60, monday + 14 * PLMinutesPerDay + 9 * 60 };
    project.addRecurringTasks(meeting, uint64_t(project.numberOfVisibleTasks()));
    endGesture();
    // A task without resources, split and begun (its duration stands for its work).
    const auto survey = typePlanTask(project, QStringLiteral("Survey"), { { duration, QStringLiteral("4d") } });
    (void)phase;
    (void)allDayRun;

    // Makes the chain Design, Build, Night check, Review, and apart from it Draft before Print.
    // Burn-in, Manual step and Survey stay without links, so the plan also has tasks that no
    // predecessor moves.
    project.linkTask(design.get(), build.get(), PLLinkType::FinishToStart);
    project.linkTask(build.get(), check.get(), PLLinkType::FinishToStart);
    project.linkTask(draft.get(), print.get(), PLLinkType::FinishToStart);
    project.linkTask(check.get(), review.get(), PLLinkType::FinishToStart);
    endGesture();
    project.assignResourcesToTasks({ QStringLiteral("Jon(50%)") }, { design });
    project.assignResourcesToTasks({ QStringLiteral("Brian(50%)"), QStringLiteral("Concrete(5)") }, { build });
    project.assignResourcesToTasks({ QStringLiteral("Brian") }, { check });
    project.assignResourcesToTasks({ QStringLiteral("Wade(25%)") }, { allDayRun });
    project.assignResourcesToTasks({ QStringLiteral("Jon"), QStringLiteral("Wade(75%)") }, { draft });
    project.assignResourcesToTasks({ QStringLiteral("Travel") }, { print });
    endGesture();
    // Comes after the assignments, so the 40 hours fall on a task that already has resources to
    // carry them.
    build->setValue(QStringLiteral("40h"), QStringLiteral("PLTaskWork"), true, true, {});
    for (const auto& assignment : print->assignments())
        assignment->setValue(300.0, QStringLiteral("PLAssignmentCost"), true, true, {});
    endGesture();
    // Saved before the splits and the progress, so the baseline holds the plan without them and
    // comparisons with it have something to show.
    project.saveBaseline(0);
    endGesture();
    // The proposal is worked out from the dates and duration Build has now, after links,
    // assignments and work have settled them; taken earlier, it could lie outside the task.
    const auto proposal = PLSplitTaskSheetController::proposedDates(
        build->start(), build->finish(), build->duration(), project.minutesPerDay());
    build->addSplitFromDate(proposal.from, proposal.to);
    endGesture();
    const auto surveySplit = PLSplitTaskSheetController::proposedDates(
        survey->start(), survey->finish(), survey->duration(), project.minutesPerDay());
    survey->addSplitFromDate(surveySplit.from, surveySplit.to);
    endGesture();
    // Progress comes last, on tasks already split and assigned. Design is finished, Draft half
    // done and Survey at 60 %, which is 1,152 of its 1,920 minutes at 480 a day; the other typed
    // tasks are given none here, so commands meet finished, begun and untouched work.
    project.updateTaskTrackingValues(
        { { QStringLiteral("PLTaskPercentComplete"), 1.0 } }, PLIndexSet(project.rowForTask(design.get())));
    project.updateTaskTrackingValues(
        { { QStringLiteral("PLTaskPercentComplete"), 0.5 } }, PLIndexSet(project.rowForTask(draft.get())));
    project.updateTaskTrackingValues(
        { { QStringLiteral("PLTaskPercentComplete"), 0.6 } }, PLIndexSet(project.rowForTask(survey.get())));
    // Drops the many steps of the building, so that leftUndoStep speaks of the first command run
    // on the plan.
    forgetHistory(*document);
    return document;
}

namespace {

/// The keys of the plan's breaches of its integrity.
QSet<QString> breachKeys(const PLProject& project)
{
    QSet<QString> keys;
    for (const PlanBreach& breach : planBreaches(project))
        keys.insert(breach.key());
    return keys;
}

/// Whether the task list holds every task after its summary and before the next sibling of that summary: the
/// rows are built from the outline, the commands find their places in the list.
bool listFollowsOutline(const PLProject& project)
{
    // Walks the outline depth first with a stack of its own and compares the result with the task
    // list, position by position. The walk starts at the project summary, which therefore has to
    // be the first entry of the list.
    QList<const PLTask*> walked;
    QList<const PLTask*> pending { project.projectTask().get() };
    QSet<const PLTask*> visited;
    while (!pending.isEmpty()) {
        const PLTask* task = pending.takeLast();
        if (!task || visited.contains(task))
            continue;
        // A task reached a second time is passed over, so the walk ends even if the outline loops
        // back on itself.
        visited.insert(task);
        walked.append(task);
        const auto& children = task->childTasks();
        // Children are pushed last to first because the stack gives back the latest entry: for A
        // and B it pushes B, then A, takes A with everything below it and only then B.
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            pending.append(it->get());
    }
    const auto& tasks = project.tasks();
    // The lengths are compared first, so a task missing from the outline or from the list is
    // noticed, and the loop below can index both lists.
    if (walked.size() != tasks.size())
        return false;
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (walked[i] != tasks[i].get())
            return false;
    }
    return true;
}

} // namespace

// Opens the document, checks its integrity as read, calculates it again and records what that
// changed, so that later findings belong to commands alone. The function is kept because
// finishCheck opens the document afresh with it. It is already called in the initialiser list, so
// m_open has to be declared before m_document in the class. When the opening fails the session has
// no document, and the checks need one.
CheckSession::CheckSession(QString file, std::function<std::unique_ptr<PLDocument>()> open)
    : m_file(std::move(file))
    , m_open(std::move(open))
    , m_document(m_open())
{
    if (!m_document)
        return;
    // A document read is calculated again by the first command: what that changes is no command's doing.
    const QVariantMap read = wholeDocumentState(*m_document);
    // No breaches are passed as known here, so everything wrong with the plan as read is recorded
    // once; the check after the calculation then leaves these out and shows only what the
    // calculation added.
    recordBreaches(QStringLiteral("read"), "integrity as read", 0, QString(), {}, nullptr);
    const QSet<QString> asRead = breachKeys(*m_document->project());
    settleDocument(*m_document);
    recordBreaches(
        QStringLiteral("read and calculate again"), "integrity after calculation", 0, QString(), asRead, nullptr);
    record(QStringLiteral("read and calculate again"), "calculation", 0, QString(),
        snapshotDifferences(read, wholeDocumentState(*m_document)));
    // Determined once here, for the file as read and calculated; checkInversePair consults it to
    // pass over moves and inserts.
    m_listFollowsOutline = listFollowsOutline(*m_document->project());
    if (!m_listFollowsOutline)
        record(QStringLiteral("read"), "outline order", 0, QString(),
            { QStringLiteral("\"state.model.tasks\" : the task list is not in outline order") });
}

CheckSession::~CheckSession() = default;

// Takes the snapshot and the breach keys together and keeps them until finishCheck or apply marks
// them as stale, so a row of checks on an unchanged document pays for them once. m_breachesBefore
// is up to date only after this call, so the checks make it before they read that set.
const QVariantMap& CheckSession::stateBefore()
{
    if (!m_beforeValid) {
        m_before = wholeDocumentState(*m_document);
        m_breachesBefore = breachKeys(*m_document->project());
        m_beforeValid = true;
    }
    return m_before;
}

// An empty list of lines adds nothing, so callers can hand over the outcome of a comparison
// without testing it.
void CheckSession::record(
    const QString& check, const char* step, uint64_t row, const QString& task, const QStringList& lines)
{
    if (!lines.isEmpty())
        m_findings.append({ check, QLatin1String(step), m_file, int64_t(row), task, lines });
}

// Gathers two kinds of breach: rules the plan breaks as it stands, without those whose keys were
// known before, and rules about the change itself, found by comparing the figures taken before it
// with the plan now. The second kind is not filtered and is left out when before is null.
void CheckSession::recordBreaches(const QString& check, const char* step, uint64_t row, const QString& task,
    const QSet<QString>& known, const PlanFigures* before)
{
    QStringList lines;
    for (const PlanBreach& breach : planBreaches(*m_document->project())) {
        if (!known.contains(breach.key()))
            lines.append(breach.line());
    }
    if (before) {
        for (const PlanBreach& breach : changeBreaches(*before, *m_document->project()))
            lines.append(breach.line());
    }
    lines.removeDuplicates();
    record(check, step, row, task, lines);
}

// Decides whether the next check may go on with this document. Only findings added since
// findingsBefore count; with none the condition holds at once and the document stays. A difference
// in any path other than the edited mark, integrity breaches included, means a new opening, so
// that one check's remains do not appear in the next.
void CheckSession::finishCheck(qsizetype findingsBefore)
{
    // The change mark alone goes with the history; any other difference stays in the document.
    const bool onlyChangeMark = std::all_of(m_findings.cbegin() + findingsBefore, m_findings.cend(), [](const auto& f) {
        return std::all_of(f.differences.cbegin(), f.differences.cend(),
            [](const QString& line) { return generalPath(line) == QLatin1String("state.documentChanged"); });
    });
    if (onlyChangeMark) {
        forgetHistory(*m_document);
        return;
    }
    // The old document is let go before the new one is opened, so the two do not exist side by
    // side.
    m_document.reset();
    m_document = m_open();
    if (m_document)
        settleDocument(*m_document);
    // The kept snapshot belongs to the document just dropped.
    m_beforeValid = false;
}

// Runs a pair on a row, then its inverse, and compares the whole document with the state before.
// Returns whether the pair was run; false means that the row was unsuitable or, in a list out of
// outline order, that moves and inserts were passed over.
bool CheckSession::checkInversePair(const InversePair& pair, uint64_t row)
{
    // Moves and inserts find their places in the task list: in a list out of outline order they land elsewhere
    // than the rows show (a fault of the reader, found at the opening).
    if (!m_listFollowsOutline
        && (pair.name.startsWith(QLatin1String("move")) || pair.name.startsWith(QLatin1String("insert"))))
        return false;
    const qsizetype findingsBefore = m_findings.size();
    const QVariantMap before = stateBefore();
    // The name is taken before the command, since the row may hold another task afterwards.
    const auto task = realTaskAtRow(*m_document, row);
    const QString name = task ? task->name() : QString();
    // A copy, valid because stateBefore() has just been called; the member is replaced whenever
    // the state is taken anew.
    const QSet<QString> breachesBefore = m_breachesBefore;
    const PlanFigures figuresBefore = planFigures(*m_document->project());
    const Inverse inverse = pair.run(*m_document, row);
    if (inverse) {
        recordBreaches(pair.name, "integrity after the command", row, name, breachesBefore, &figuresBefore);
        // The inverse is a change of its own, so its figures are compared with those after the
        // command. The known breaches remain those from before the command, so one that the
        // command brought in and the inverse left is reported at both steps.
        const PlanFigures figuresAfter = planFigures(*m_document->project());
        inverse(*m_document);
        endGesture();
        recordBreaches(pair.name, "integrity after the inverse", row, name, breachesBefore, &figuresAfter);
        record(pair.name, "inverse", row, name, snapshotDifferences(before, wholeDocumentState(*m_document)));
    } else {
        // A refusal has to leave everything alone; any difference here was made by a command that
        // then registered nothing or gave no inverse.
        record(pair.name, "refused", row, name, snapshotDifferences(before, wholeDocumentState(*m_document)));
    }
    finishCheck(findingsBefore);
    return bool(inverse);
}

// Runs a command, then Undo, Redo and Undo again, comparing the whole document after each with the
// state it should have. Returns false when the command registered no undo step, in which case the
// document must be unchanged.
bool CheckSession::checkUndoRedo(const UndoableCommand& command, uint64_t row)
{
    const qsizetype findingsBefore = m_findings.size();
    const QVariantMap before = stateBefore();
    const auto task = realTaskAtRow(*m_document, row);
    const QString name = task ? task->name() : QString();
    const QSet<QString> breachesBefore = m_breachesBefore;
    const PlanFigures figuresBefore = planFigures(*m_document->project());
    if (!command.run(*m_document, row)) {
        // A command that registers no step must leave nothing behind that Undo could not take back.
        record(command.name, "no undo step", row, name, snapshotDifferences(before, wholeDocumentState(*m_document)));
        finishCheck(findingsBefore);
        return false;
    }
    PLUndoManager& undo = *m_document->undoManager();
    // Taken after the command's gesture has been closed by leftUndoStep, so it is the settled
    // state that Redo must reach again.
    const QVariantMap after = wholeDocumentState(*m_document);
    recordBreaches(command.name, "integrity after the command", row, name, breachesBefore, &figuresBefore);
    const PlanFigures figuresAfter = planFigures(*m_document->project());
    // Undo and Redo are gestures too: the event loop has its turn before the snapshot, as it had
    // after the command.
    const auto compare = [&](const char* step, const QVariantMap& expected) {
        endGesture();
        record(command.name, step, row, name, snapshotDifferences(expected, wholeDocumentState(*m_document)));
    };
    undo.undo();
    compare("undo", before);
    // Figures are compared with those at the start of each step: Undo starts from the state after
    // the command, Redo from the one before it.
    recordBreaches(command.name, "integrity after undo", row, name, breachesBefore, &figuresAfter);
    undo.redo();
    compare("redo", after);
    recordBreaches(command.name, "integrity after redo", row, name, breachesBefore, &figuresBefore);
    // The second Undo shows whether Redo registered a complete way back, and it leaves the
    // document where the check began, so the next check can go on with it.
    undo.undo();
    compare("undo again", before);
    finishCheck(findingsBefore);
    return true;
}

// Runs a command and keeps its effect, so that several can build on one another. Only the plan's
// integrity is checked; there is no earlier state to return to, and the history is emptied so that
// the next command's undo step can be told from this one's.
bool CheckSession::apply(const UndoableCommand& command, uint64_t row)
{
    // Uses the kept keys while they are valid and otherwise works out the breaches alone, without
    // the cost of a whole snapshot.
    const QSet<QString> breachesBefore = m_beforeValid ? m_breachesBefore : breachKeys(*m_document->project());
    const PlanFigures figuresBefore = planFigures(*m_document->project());
    const auto task = realTaskAtRow(*m_document, row);
    const QString name = task ? task->name() : QString();
    const bool applied = command.run(*m_document, row);
    if (applied)
        recordBreaches(command.name, "integrity after the command", row, name, breachesBefore, &figuresBefore);
    // The next gesture forgets the change whose alternatives the sheet offers.
    m_document->project()->resetLastAssignmentChange();
    forgetHistory(*m_document);
    // The document has moved on even where no step was registered, so the next check has to take
    // its state anew.
    m_beforeValid = false;
    return applied;
}

// Writes the document in both formats and reads each result into a new document, leaving the
// session's own one unedited. The native copy must match in model and shown values; the exchange
// copy is compared by shown values only. A read that fails becomes a finding that carries its
// reason.
void CheckSession::checkRoundTrips()
{
    const qsizetype findingsBefore = m_findings.size();
    PLProject& project = *m_document->project();
    const QVariantMap before = stateBefore();
    PLError error;
    // A read takes today as the current date: the document read gets the document's back, so that what follows
    // from it (the tasks' status, earned value, the late warnings) is compared too.
    const auto takeCurrentDate = [&project](PLProject& read) {
        // Set only when it differs, so a copy that already has the date is not touched.
        if (read.currentDate() != project.currentDate())
            read.setCurrentDate(project.currentDate());
    };
    PLDocument reopened;
    if (!reopened.project()->loadPLPFile(project.exportPLPFileAsTemplate(false), false, &error)) {
        record(QStringLiteral("save and reopen"), "native file", 0, QString(), { error.localizedFailureReason() });
    } else {
        takeCurrentDate(*reopened.project());
        // The same filters openDocumentForCheck applies, without which the copy's shown rows could
        // differ for a reason that has nothing to do with the file.
        reopened.project()->applyTaskFilter();
        reopened.project()->applyResourceFilter();
        record(QStringLiteral("save and reopen"), "native file", 0, QString(),
            snapshotDifferences(before, wholeDocumentState(reopened)));
    }
    PLDocument read;
    if (!loadXMLFile(*read.project(), exportXMLFileWithOptions(project), &error)) {
        record(QStringLiteral("export and read MSPDI"), "MSPDI", 0, QString(), { error.localizedFailureReason() });
    } else {
        takeCurrentDate(*read.project());
        read.project()->applyTaskFilter();
        read.project()->applyResourceFilter();
        record(QStringLiteral("export and read MSPDI"), "MSPDI", 0, QString(),
            snapshotDifferences(snapshotOfShownValues(project), snapshotOfShownValues(*read.project())));
    }
    // Judges by the findings, so differences found only in the copies also make the session open
    // its document again.
    finishCheck(findingsBefore);
}

// Lists the shown rows that hold a task, blank ones included and the project summary left out. A
// limit of zero or less means all of them; otherwise a larger number of rows is thinned out evenly
// over the plan.
QList<uint64_t> rowsToCheck(const PLDocument& document, int limit)
{
    const PLProject& project = *document.project();
    QList<uint64_t> rows;
    for (int64_t row = 0; row < project.numberOfVisibleTasks(); ++row) {
        const auto task = project.taskAtRow(row);
        if (task && !task->isProjectTask())
            rows.append(uint64_t(row));
    }
    if (limit <= 0 || rows.size() <= limit)
        return rows;
    // Spaces the picks so that the first and, from two picks on, the last row are among them: 10
    // rows with a limit of 4 give the positions 0, 3, 6 and 9. With a limit of 1 the divisor is
    // raised from 0 to 1 and the first row is taken.
    QList<uint64_t> spread;
    for (int i = 0; i < limit; ++i)
        spread.append(rows[qsizetype(int64_t(i) * (rows.size() - 1) / std::max(limit - 1, 1))]);
    spread.erase(std::unique(spread.begin(), spread.end()), spread.end());
    return spread;
}
