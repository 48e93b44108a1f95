// The undo record of resource operations, the removal of resources by index (the inverse of every insertion
// of resources) and the putting back of removed resources with their assignments and resource graphs.

#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectLookups.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/undo/PLResourceUndoDictionary.h"
#include "platform/PLAssert.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include <QHash>
#include <QScopedValueRollback>
#include <QSet>

#include <algorithm>
#include <numeric>

std::shared_ptr<PLResourceUndoDictionary> PLProject::resourceUndoDictionary() const
{
    return std::make_shared<PLResourceUndoDictionary>();
}

// Each resource is recorded once by UID, and a null one is ignored. The assignment lists of the
// record run in parallel: one position in assignments, assignmentIndexes,
// resourceAssignmentIndexes and taskAssignmentIndexes describes the same assignment, so they must
// grow together. The tasks and taskAssignments lists are paired in the same way.
void PLProject::addResourceToUndoDictionary(
    const std::shared_ptr<PLResource>& resource, PLResourceUndoDictionary& undoDictionary, bool copy)
{
    if (!resource || undoDictionary.resourceUids.contains(resource->uid()))
        return;
    undoDictionary.resourceUids.insert(resource->uid());
    // With copy false the record holds the resource object itself, which is what lets a removal be
    // undone with the same object.
    undoDictionary.resources.append(copy ? resource->copy() : resource);
    for (const auto& assignment : resource->assignments()) {
        // Equal assignments have the same task and resource.
        const QPair<const void*, const void*> key { assignment->task(), assignment->resource() };
        if (!undoDictionary.assignmentKeys.contains(key)) {
            undoDictionary.assignmentKeys.insert(key);
            undoDictionary.assignments.append(assignment);
            // Places are read while the assignment is still in the lists; PLNotFound becomes -1,
            // meaning no recorded place.
            const uint64_t index = indexOfAssignment(assignment.get());
            undoDictionary.assignmentIndexes.append(index == PLNotFound ? -1 : qsizetype(index));
            undoDictionary.resourceAssignmentIndexes.append(resource->indexOfAssignment(assignment.get()));
            const PLTask* task = assignment->task();
            undoDictionary.taskAssignmentIndexes.append(
                task ? qsizetype(task->assignments().indexOf(assignment)) : qsizetype(-1));
        }
        PLTask* task = assignment->task();
        // A task shared by several recorded resources is copied once, at its first assignment,
        // together with the records of all its assignments.
        if (task && !undoDictionary.taskUids.contains(task->uid())) {
            undoDictionary.taskUids.insert(task->uid());
            undoDictionary.tasks.append(task->copy());
            undoDictionary.taskAssignments.append(task->assignmentsUndoDictionaries());
        }
    }
}

uint64_t PLProject::indexOfResourceObject(const PLResource* resource) const
{
    if (!resource)
        return PLNotFound;
    // The resource ID is the index whenever the list was renumbered; the walk covers a list mid-change.
    const int64_t id = resource->resourceId();
    // The ID is only a hint: it must lie within the list and the element there must be this very
    // object, otherwise the walk below decides.
    if (id >= 0 && id < m_resources.size() && m_resources[id].get() == resource)
        return uint64_t(id);
    for (qsizetype index = 0; index < m_resources.size(); ++index) {
        if (m_resources[index].get() == resource)
            return uint64_t(index);
    }
    return PLNotFound;
}

// Removes the resource's summary graphs from every timeline configuration and records where each
// one stood.
void PLProject::checkResourceUsageGraphsForResourceDeletion(
    const PLResource& resource, PLResourceUndoDictionary& undoDictionary)
{
    for (auto it = m_viewDisplayConfigs.cbegin(); it != m_viewDisplayConfigs.cend(); ++it) {
        const auto config = std::dynamic_pointer_cast<PLTimelineClientDisplayConfig>(it.value());
        if (!config || !config->hasTimeline())
            continue;
        QList<std::shared_ptr<PLSummaryGraph>> gone;
        const QList<std::shared_ptr<PLSummaryGraph>>& graphs = config->summaryGraphs();
        for (qsizetype index = 0; index < graphs.size(); ++index) {
            const std::shared_ptr<PLSummaryGraph>& graph = graphs[index];
            if (!graph || graph->summaryGraphType() != PLSummaryGraph::ResourceSummary
                || graph->resource().get() != &resource)
                continue;
            // The index is the graph's place before any graph of this configuration leaves. Taking
            // graphs out inside the loop would shift the later ones, so they are collected and
            // removed together; graphs at 1 and 3 are recorded as 1 and 3.
            undoDictionary.summaryGraphs.append({ config, index, graph });
            gone.append(graph);
        }
        if (!gone.isEmpty())
            config->takeSummaryGraphsOut(gone);
    }
}

// Detaches the assignments from their tasks and the resource from the project. The project's
// assignment list is not touched here: the assignments are gathered in leavingAssignments for
// takeAssignmentsOutOfList.
void PLProject::takeResourceOut(const std::shared_ptr<PLResource>& resource, PLResourceUndoDictionary& undoDictionary,
    QSet<const PLAssignment*>& leavingAssignments)
{
    // The resource keeps its assignments in its own list, so that putting it back finds them there.
    for (const auto& assignment : resource->assignments()) {
        if (PLTask* task = assignment->task()) {
            task->removeAssignment(assignment.get());
            task->assignmentsDidChange(true);
        }
        leavingAssignments.insert(assignment.get());
        addICalIdentifiersOfEntry(*assignment);
    }
    checkResourceUsageGraphsForResourceDeletion(*resource, undoDictionary);
    removeResourceFromList(resource.get());
}

void PLProject::takeAssignmentsOutOfList(const QSet<const PLAssignment*>& assignments)
{
    if (assignments.isEmpty())
        return;
    // One pass over the list, however many assignments leave.
    const qsizetype removed = m_assignments.removeIf([&assignments](const auto& assignment) {
        if (!assignments.contains(assignment.get()))
            return false;
        // The flag is cleared as the assignment leaves, so it no longer counts as indexed by this
        // project.
        assignment->setIndexedByProject(false);
        return true;
    });
    // Both lookups depend on the list's contents, so they are dropped only when an assignment
    // really left.
    if (removed > 0) {
        m_lookups->assignments.invalidate();
        m_lookups->assignmentPositions.invalidate();
    }
}

// Works in two phases, recording and then removing, and registers insertResourcesWithUndoDict as
// its inverse. That method registers this one in turn, so undo and redo alternate between the two.
void PLProject::removeResourcesAtIndexes(const PLIndexSet& indexes)
{
    const std::shared_ptr<PLResourceUndoDictionary> removed = resourceUndoDictionary();
    removed->originalIndexes = indexes;
    // Every resource is read before anything is taken out.
    for (const uint64_t index : indexes.indexes()) {
        // An index beyond the list is skipped, and the other resources are still removed.
        PL_ASSERT(index < uint64_t(m_resources.size()), continue);
        const std::shared_ptr<PLResource> resource = m_resources[qsizetype(index)];
        // The place is kept on the resource itself; insertResourcesWithUndoDict sorts by it and
        // inserts at it.
        resource->setPreDeleteIndexForUndo(int64_t(index));
        addResourceToUndoDictionary(resource, *removed, false);
    }
    {
        // The three flags hold only for this block and return to their former values before the
        // IDs are renumbered and the project is recalculated.
        QScopedValueRollback multipleResources(m_multipleResources, true);
        QScopedValueRollback multipleTasks(m_multipleTasks, true);
        QScopedValueRollback multipleAssignments(m_multipleAssignments, true);
        QSet<const PLAssignment*> leaving;
        for (const auto& resource : std::as_const(removed->resources))
            takeResourceOut(resource, *removed, leaving);
        takeAssignmentsOutOfList(leaving);
    }
    // Closes the gaps in the IDs, so that an ID equals the list index again, as
    // indexOfResourceObject expects first.
    updateResourceIds();
    m_needsRecalc = true;
    // The closure shares ownership of the record, which keeps the removed resources and their
    // assignments alive while the undo step exists.
    registerInverse([removed](PLProject& project) { project.insertResourcesWithUndoDict(removed); });
    recalcProject();
    if (!removed->summaryGraphs.isEmpty() && showsSummaryGraphArea())
        postNotification(PLNumberOfSummaryGraphsDidChange);
    postNotification(PLNumberOfResourcesDidChange);
}

namespace {

/// Puts the assignments back into their tasks' lists at their recorded places, lowest place first, so that
/// each task's list comes back in its order.
void restoreTaskAssignmentOrder(const PLResourceUndoDictionary& record)
{
    QList<qsizetype> order(record.assignments.size());
    std::iota(order.begin(), order.end(), 0);
    // Ascending order matters when neighbours left. From A, B, C with A and B removed, C remains:
    // A goes in at 0 and B at 1, giving A, B, C. Inserting B first would give C, B and then A, C,
    // B.
    std::stable_sort(order.begin(), order.end(), [&record](qsizetype left, qsizetype right) {
        return record.taskAssignmentIndexes.value(left, -1) < record.taskAssignmentIndexes.value(right, -1);
    });
    QHash<PLTask*, QList<std::shared_ptr<PLAssignment>>> lists;
    for (const qsizetype position : order) {
        const std::shared_ptr<PLAssignment>& assignment = record.assignments[position];
        PLTask* task = assignment->task();
        if (!task)
            continue;
        // Each task's list is edited as a local copy and handed back once at the end, however many
        // of its assignments return.
        auto it = lists.find(task);
        if (it == lists.end())
            it = lists.insert(task, task->assignments());
        // An assignment that is already in the task's list keeps its place and is not added twice.
        if (it->contains(assignment))
            continue;
        const qsizetype place = record.taskAssignmentIndexes.value(position, -1);
        // An unrecorded place, or one past the end of the present list, puts the assignment last.
        if (place < 0 || place > it->size())
            it->append(assignment);
        else
            it->insert(place, assignment);
    }
    for (auto it = lists.begin(); it != lists.end(); ++it)
        it.key()->setAssignments(it.value());
}

} // namespace

// Rebuilds in dependent steps: resources first, then the assignment lists, then the task values
// and graphs, and only then the recalculation.
void PLProject::insertResourcesWithUndoDict(const std::shared_ptr<PLResourceUndoDictionary>& undoDictionary)
{
    if (!undoDictionary)
        return;
    const PLResourceUndoDictionary& removed = *undoDictionary;
    // The list is in ascending index order, so every index is valid when it is used.
    QList<std::shared_ptr<PLResource>> ordered = removed.resources;
    // Resources removed from 2 and 5 return in that order, because 5 is the right place only once
    // the one at 2 is back.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& left, const auto& right) {
        return left->preDeleteIndexForUndo() < right->preDeleteIndexForUndo();
    });
    for (const auto& resource : std::as_const(ordered)) {
        // A resource that is already in the list is left where it is.
        if (indexOfResourceObject(resource.get()) == PLNotFound)
            insertResourceAtIndex(resource, resource->preDeleteIndexForUndo());
    }
    // Only the three list fields are filled; this record just carries them to
    // restoreAssignmentsToLists.
    PLTaskUndoDictionary lists;
    lists.assignments = removed.assignments;
    lists.assignmentIndexes = removed.assignmentIndexes;
    lists.resourceAssignmentIndexes = removed.resourceAssignmentIndexes;
    restoreAssignmentsToLists(lists);
    restoreTaskAssignmentOrder(removed);
    for (qsizetype index = 0; index < removed.tasks.size(); ++index) {
        const auto& snapshot = removed.tasks[index];
        // The task is looked up by UID because the record holds a copy; a task that is no longer
        // found is skipped. Its assignments' values are written after its list has been restored
        // above.
        if (const auto task = taskWithUID(uint64_t(snapshot->uid()))) {
            task->updateValues(*snapshot);
            task->writeAssignmentsUndoRecords(removed.taskAssignments.value(index));
        }
    }
    // Graphs of one configuration were recorded in ascending index order and go back in that
    // order, so each index fits when it is used.
    for (const PLRemovedSummaryGraph& record : removed.summaryGraphs) {
        if (record.config)
            record.config->putSummaryGraphBack(record.graph, record.index);
    }
    m_needsRecalc = true;
    recalcProject();
    applyResourceFilter();
    // The inverse needs only the indexes, since removeResourcesAtIndexes makes a fresh record;
    // without recorded indexes it removes nothing.
    const PLIndexSet indexes = removed.originalIndexes.value_or(PLIndexSet());
    registerInverse([indexes](PLProject& project) { project.removeResourcesAtIndexes(indexes); });
    if (!removed.summaryGraphs.isEmpty() && showsSummaryGraphArea())
        postNotification(PLNumberOfSummaryGraphsDidChange);
    postNotification(PLNumberOfResourcesDidChange);
}
