/*
 * Keeps undo records of tasks, swaps them with the project's present state, and decides after a
 * change whether to recalculate. A record gathers tasks with their links, assignments and list
 * positions; updateTasksWithUndoDict restores one and registers a record of the state it replaced.
 * The change hooks mark what a calculation has to redo and start it unless a batch or a multiple
 * edit is open. Undo steps, notifications and status messages are dropped when there is no
 * receiver. Password and hint are swapped in the same undoable way.
 */
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLDocumentWindowControllerInterface.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectKeys.h"
#include "model/project/PLProjectLookups.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskOutlineWalk.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"

#include <QSet>

#include <algorithm>

namespace {

/// Calls visit with every task below the summary, each before its own children.
template <class Visit> void walkSubtree(const PLTask& summary, Visit visit)
{
    // The return value tells the walk whether to go below the child. It is asked after the visit,
    // so a visit that changes summary() also changes where the walk goes.
    walkOutlineBelow(summary, [&visit](const std::shared_ptr<PLTask>& child) {
        visit(child);
        return child->summary();
    });
}

} // namespace

// Undo records of tasks

std::shared_ptr<PLTaskUndoDictionary> PLProject::taskUndoDictionary() const
{
    return std::make_shared<PLTaskUndoDictionary>();
}

// With copy the record takes a snapshot of the task's values; without it the record keeps the task
// object itself. Links and assignments are kept as objects either way, with their list positions
// at the time of the call, so call this before anything is taken out of the lists.
void PLProject::addTaskToUndoDictionary(
    const std::shared_ptr<PLTask>& task, PLTaskUndoDictionary& undoDictionary, bool copy)
{
    // The first record of a task stands: later calls for the same UID change nothing.
    if (!task || undoDictionary.taskUids.contains(task->uid()))
        return;
    undoDictionary.taskUids.insert(task->uid());
    if (copy) {
        undoDictionary.tasks.append(task->copy());
        undoDictionary.updateAssignments.insert(task->guid(), task->assignmentsUndoDictionaries());
    } else {
        undoDictionary.tasks.append(task);
    }
    // A link between two recorded tasks is met twice, as successor link of one and predecessor
    // link of the other; linkObjects keeps it to one entry. links and linkIndexes grow together,
    // so equal positions belong together.
    for (const auto* links : { &task->predecessorLinks(), &task->successorLinks() }) {
        for (const auto& link : *links) {
            if (undoDictionary.linkObjects.contains(link.get()))
                continue;
            undoDictionary.linkObjects.insert(link.get());
            undoDictionary.links.append(link);
            undoDictionary.linkIndexes.append(indexOfLink(link.get()));
        }
    }
    for (const auto& assignment : task->assignments()) {
        // Equal assignments have the same task and resource.
        const QPair<const void*, const void*> key { assignment->task(), assignment->resource() };
        if (undoDictionary.assignmentKeys.contains(key))
            continue;
        undoDictionary.assignmentKeys.insert(key);
        undoDictionary.assignments.append(assignment);
        const uint64_t index = indexOfAssignment(assignment.get());
        // An assignment missing from the project's list still gets an entry, -1, as does one
        // without a resource below, so that the three lists stay the same length.
        undoDictionary.assignmentIndexes.append(index == PLNotFound ? -1 : qsizetype(index));
        const PLResource* resource = assignment->resource();
        undoDictionary.resourceAssignmentIndexes.append(resource ? resource->indexOfAssignment(assignment.get()) : -1);
    }
}

void PLProject::addChildrenOfSummaryToUndoDictionary(
    const PLTask& summary, PLTaskUndoDictionary& undoDictionary, bool copy)
{
    walkSubtree(
        summary, [&](const std::shared_ptr<PLTask>& child) { addTaskToUndoDictionary(child, undoDictionary, copy); });
}

// Unlike addChildrenOfSummaryToUndoDictionary, this also notes each child's index in the task
// list, so it has to run while the tasks are still in it.
void PLProject::processChildTasksOfTask(const PLTask& task, PLTaskUndoDictionary& undoDictionary, bool copy)
{
    walkSubtree(task, [&](const std::shared_ptr<PLTask>& child) {
        child->setPreDeleteIndexForUndo(indexOfTask(child.get()));
        addTaskToUndoDictionary(child, undoDictionary, copy);
    });
}

// Puts a record's state back in a fixed order: gather the present state, restore the link and
// assignment lists, then places, then values, then drop what the tasks no longer hold, renumber
// and recalculate. The state gathered at the start becomes the inverse, so undo and redo are the
// same call with different records.
void PLProject::updateTasksWithUndoDict(const std::shared_ptr<PLTaskUndoDictionary>& undoDictionary)
{
    if (!undoDictionary)
        return;
    const PLTaskUndoDictionary& saved = *undoDictionary;
    // Has to be filled before the first restore, or the inverse would hold the restored state.
    const std::shared_ptr<PLTaskUndoDictionary> present = taskUndoDictionary();
    present->childListsKept = saved.childListsKept;
    present->places.reserve(saved.places.size());
    for (const auto& place : saved.places) {
        if (!place.task)
            continue;
        present->places.append(place.task->outlinePlace());
        present->places.last().task = place.task;
    }
    // The live task is looked up by UID; a snapshot whose task the project no longer has is passed
    // over here and below.
    for (const auto& snapshot : saved.tasks) {
        if (const auto task = taskWithUID(uint64_t(snapshot->uid())))
            addTaskToUndoDictionary(task, *present, true);
    }
    // Done before the tasks, because the loop over saved.links further down hooks up only links
    // that the list already holds.
    restoreLinksToList(saved);
    restoreAssignmentsToLists(saved);

    PLTaskPtrList restored;
    // The tasks whose child lists come back: their children are numbered again.
    QList<PLTask*> lists;
    for (const auto& place : saved.places) {
        if (!place.task)
            continue;
        place.task->restoreOutlinePlace(place);
        restored.append(place.task);
        lists.append(place.task.get());
    }
    // Every task's place first, so that no snapshot meets children whose levels are not yet put back (it would
    // walk their subtrees to set them).
    if (saved.childListsKept) {
        for (const auto& snapshot : saved.tasks) {
            if (const auto task = taskWithUID(uint64_t(snapshot->uid()))) {
                task->restoreOutlinePlace(snapshot->outlinePlace());
                lists.append(task.get());
            }
        }
    }
    for (const auto& snapshot : saved.tasks) {
        const auto task = taskWithUID(uint64_t(snapshot->uid()));
        if (!task)
            continue;
        restored.append(task);
        // The child lists come back with the summaries' own snapshots (and places).
        if (PLTask* summary = task->summaryTask();
            !saved.childListsKept && summary && summary != snapshot->summaryTask())
            summary->removeChildTask(task.get());
        // By now a task moved from summary A to B has left B's child list, because its snapshot
        // still names A; this applies to records that do not keep child lists.
        task->updateValues(*snapshot);
        const auto assignments = saved.updateAssignments.constFind(snapshot->guid());
        if (assignments != saved.updateAssignments.constEnd())
            task->setAssignmentsUndoDictionaries(*assignments);
    }

    if (present->tasks.isEmpty() && present->places.isEmpty())
        return;
    // A link that came back is hooked to both its ends, also to an end that no snapshot restored.
    for (const auto& link : saved.links) {
        if (!link || indexOfLink(link.get()) < 0)
            continue;
        if (PLTask* predecessor = link->predecessor())
            predecessor->addSuccessorLink(link);
        if (PLTask* successor = link->successor())
            successor->addPredecessorLink(link);
    }
    // A link that neither of its tasks holds any more (taken out by the edit being redone) leaves the list.
    QList<std::shared_ptr<PLLink>> unhooked;
    // Example: an edit added a link and is undone. The restored tasks do not hold it, but the
    // present record still lists it, so it goes. The inverse keeps the object and its index, from
    // which redo can bring it back. One end that still holds the link is enough to keep it.
    for (const auto& link : std::as_const(present->links)) {
        const PLTask* predecessor = link->predecessor();
        const PLTask* successor = link->successor();
        if ((!predecessor || !predecessor->successorLinks().contains(link))
            && (!successor || !successor->predecessorLinks().contains(link)))
            unhooked.append(link);
    }
    for (const auto& link : std::as_const(unhooked))
        removeLinkFromList(link.get());
    // Likewise an assignment that its task no longer holds leaves the project and its resource.
    QSet<const PLAssignment*> dropped;
    for (const auto& assignment : std::as_const(present->assignments)) {
        PLTask* task = assignment->task();
        if (!task || task->assignments().contains(assignment) || indexOfAssignment(assignment.get()) == PLNotFound)
            continue;
        if (PLResource* resource = assignment->resource())
            resource->removeAssignment(assignment.get());
        addICalIdentifiersOfEntry(*assignment);
        dropped.insert(assignment.get());
    }
    // Taken out together by address; the present record still holds the assignments, so the
    // inverse can bring them back.
    takeAssignmentsOutOfList(dropped);
    // The numbers of the siblings that a moved task left behind or joined follow the child lists again.
    if (saved.childListsKept) {
        // With kept child lists only what lies below the tasks gathered in lists is renumbered;
        // otherwise a changed outline renumbers the whole project.
        present->outlineChanged = saved.outlineChanged;
        PLTask::rebuildOutlineNumbersBelow(lists);
    } else if (saved.outlineChanged) {
        present->outlineChanged = true;
        projectTask()->rebuildOutlineNumbers();
    }
    m_needsRebuild = true;
    m_needsRecalc = true;
    recalcProject();
    applyTaskFilter();
    registerInverse([present](PLProject& project) { project.updateTasksWithUndoDict(present); });
    // A task with both a place and a snapshot is in this list twice.
    postNotification(PLTaskDidChange, { { PLTasksKey, QVariant::fromValue(restored) } });
}

// Change hooks

void PLProject::taskDidChange(PLTask* task, bool needsRecalc)
{
    (void)task;
    if (!needsRecalc)
        return;
    // Set before the returns below, so a calculation put off by a batch or by m_multipleTasks is
    // still marked as due.
    m_needsRecalc = true;
    // Asked before m_multipleTasks, so that the batch learns of the change even when both are on.
    if (m_editBatch.depth > 0) {
        m_editBatch.taskChanged = true;
        return;
    }
    if (m_multipleTasks)
        return;
    recalcProject();
    if (!m_lastWarningMessage.isEmpty())
        showStatus(m_lastWarningMessage, PLStatusKind::Warning);
}

void PLProject::assignmentDidChange(PLAssignment* assignment, bool needsRecalc)
{
    (void)assignment;
    if (!needsRecalc)
        return;
    m_needsRecalc = true;
    // The batch gets no note of its own as it does for tasks: m_needsRecalc alone carries the
    // change.
    if (!m_multipleAssignments && m_editBatch.depth == 0)
        recalcProject();
}

void PLProject::resourceDidChange(PLResource* resource, bool needsRecalc)
{
    (void)resource;
    if (!needsRecalc)
        return;
    m_needsRecalc = true;
    if (!m_multipleResources && m_editBatch.depth == 0)
        recalcProject();
}

void PLProject::linkDidChange(PLLink* link, bool needsRecalc)
{
    (void)link;
    // Runs even when no recalculation is asked for: once a circular reference is known, a link
    // change may have broken the circle, and that has to be settled before recalcProject.
    if (m_haveCircularReference)
        checkTasksForCircularReferences();
    if (!needsRecalc)
        return;
    m_needsRebuild = true;
    m_needsRecalc = true;
    if (!m_multipleLinks && m_editBatch.depth == 0)
        recalcProject();
}

void PLProject::taskOrderDidChange()
{
    // The filter comes first, so that listeners meet the filtered list.
    applyTaskFilter();
    if (m_notify)
        postNotification(PLNumberOfTasksDidChange);
}

void PLProject::taskDidLoad(const PLTask& task)
{
    // A UID outside the counter's range (a damaged file) cannot raise it.
    const int64_t uid = task.uid();
    // m_lastTaskUID ends above the highest UID loaded. With the counter at 10, UID 25 makes it 26,
    // UID 10 makes it 11 and UID 9 leaves it.
    if (uid >= 0 && uint64_t(uid) >= m_lastTaskUID && uint64_t(uid) < UINT64_MAX)
        m_lastTaskUID = uint64_t(uid) + 1;
}

// Undo, notifications and status

void PLProject::registerInverse(std::function<void(PLProject&)> inverse, const QString& actionKey)
{
    PLUndoManager* manager = undoManager();
    if (!manager)
        return;
    // The closure holds a bare pointer to the project, so it must not run after the project is
    // gone.
    manager->registerUndo(this, [this, inverse = std::move(inverse)] { inverse(*this); });
    if (!actionKey.isEmpty())
        manager->setActionName(PLLocalizedString(QStringLiteral("PLUndoActionStrings"), actionKey));
}

void PLProject::postNotification(const QString& name, const QVariantMap& userInfo) const
{
    if (m_document)
        m_document->postNotification(name, userInfo);
}

void PLProject::showStatus(const QString& text, PLStatusKind kind) const
{
    if (PLDocumentWindowControllerInterface* windowController = controller())
        windowController->setCurrentStatus(text, kind);
}

// Password

namespace {

QVariantMap projectPasswordState(const QString& password, const QString& hint)
{
    QVariantMap state;
    // A null text leaves its key out and an empty one does not, so undo can tell the two apart.
    if (!password.isNull())
        state.insert(PLProjectPasswordKey, password);
    if (!hint.isNull())
        state.insert(PLProjectPasswordHintKey, hint);
    return state;
}

} // namespace

void PLProject::changeProjectPassword(const QString& password, const QString& hint, bool rememberInKeyChain)
{
    // Read before the setters below overwrite the fields. The state covers password and hint; the
    // keychain choice is not part of it.
    const QVariantMap state = projectPasswordState(m_password, m_passwordHint);
    if (m_document)
        registerInverse([state](PLProject& project) { project.undoChangeProjectPassword(state); },
            QStringLiteral("PLUndoActionProjectPassword"));
    setPassword(password);
    setPasswordHint(hint);
    setRememberPasswordInKeyChain(rememberInKeyChain);
}

void PLProject::undoChangeProjectPassword(const QVariantMap& state)
{
    const QVariantMap present = projectPasswordState(m_password, m_passwordHint);
    if (m_document)
        registerInverse([present](PLProject& project) { project.undoChangeProjectPassword(present); },
            QStringLiteral("PLUndoActionProjectPassword"));
    const QVariant password = state.value(PLProjectPasswordKey);
    const QVariant hint = state.value(PLProjectPasswordHintKey);
    // A missing key becomes a null string again, the counterpart of projectPasswordState.
    setPassword(password.isValid() ? password.toString() : QString());
    setPasswordHint(hint.isValid() ? hint.toString() : QString());
}
