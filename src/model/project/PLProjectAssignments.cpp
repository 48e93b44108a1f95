#include "foundation/PLCollectionExtensions.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/undo/PLAssignmentUndoRecords.h"
#include "model/undo/PLTaskUndoDictionary.h"

#include <QScopedValueRollback>

#include <optional>

// The assignment operations of the project that go beyond hooking one assignment in or out: batch
// removals, the undo record of assignment changes and its replay, resource replacement and notes.

std::shared_ptr<PLAssignment> PLProject::assignmentAtIndex(int64_t index) const
{
    return index >= 0 && index < m_assignments.size() ? m_assignments[index] : nullptr;
}

bool PLProject::removeAssignmentsAtRows(const PLIndexSet& indexes)
{
    if (indexes.isEmpty())
        return false;
    std::optional<QScopedValueRollback<bool>> multipleAssignments(std::in_place, m_multipleAssignments, true);
    // From the highest place down, so that the places still to come stay where they were.
    QList<PLTask*> tasks;
    const QList<PLIndexSet::Range>& ranges = indexes.ranges();
    for (auto range = ranges.crbegin(); range != ranges.crend(); ++range) {
        for (uint64_t index = range->end(); index-- > range->location;) {
            const auto assignment = assignmentAtIndex(index > uint64_t(INT64_MAX) ? -1 : int64_t(index));
            if (!assignment)
                continue;
            PLTask* task = assignment->task();
            removeAssignment(assignment);
            if (task && !tasks.contains(task))
                tasks.append(task);
        }
    }
    for (PLTask* task : std::as_const(tasks))
        task->assignmentsDidChange(true);
    multipleAssignments.reset();
    if (!m_multipleAssignments)
        recalcProject();
    return true;
}

bool PLProject::removeAssignmentsFromResource(PLResource& resource)
{
    const QList<std::shared_ptr<PLAssignment>> assignments = resource.assignments();
    QScopedValueRollback multipleAssignments(m_multipleAssignments, true);
    for (auto it = assignments.crbegin(); it != assignments.crend(); ++it) {
        PLTask* task = (*it)->task();
        removeAssignment(*it);
        if (task)
            task->assignmentsDidChange(true);
    }
    return !assignments.isEmpty();
}

// Undo records

std::shared_ptr<PLAssignmentsUndoRecord> PLProject::assignmentUndoDictionaryWithTask(PLTask* task) const
{
    auto record = std::make_shared<PLAssignmentsUndoRecord>();
    if (task) {
        record->task = std::static_pointer_cast<PLTask>(task->shared_from_this());
        record->oldTaskValues = task->copy();
    }
    return record;
}

void PLAssignmentsUndoRecord::recordAssignmentsToAdd(
    const QList<std::shared_ptr<PLAssignment>>& assignments, const PLProject& project)
{
    for (const auto& assignment : assignments) {
        if (!assignment)
            continue;
        assignmentsToAdd.append(assignment);
        const uint64_t index = project.indexOfAssignment(assignment.get());
        projectPlaces.append(index == PLNotFound ? -1 : qsizetype(index));
        const PLResource* resource = assignment->resource();
        resourcePlaces.append(resource ? resource->indexOfAssignment(assignment.get()) : -1);
        const PLTask* owner = assignment->task();
        taskPlaces.append(owner ? indexOfObjectIdenticalTo(owner->assignments(), assignment.get()) : -1);
    }
}

namespace {

/// Puts the record's assignments that the project lacks back at their recorded places in the project's,
/// their resources' and their tasks' lists.
void restoreAssignmentsOfRecord(PLProject& project, const PLAssignmentsUndoRecord& saved)
{
    // Replaying the same record twice never lists an assignment twice.
    QList<qsizetype> added;
    PLTaskUndoDictionary places;
    for (qsizetype position = 0; position < saved.assignmentsToAdd.size(); ++position) {
        const auto& assignment = saved.assignmentsToAdd[position];
        if (!assignment || project.assignmentWithUID(assignment->uid()))
            continue;
        added.append(position);
        places.assignments.append(assignment);
        places.assignmentIndexes.append(saved.projectPlaces.value(position, -1));
        places.resourceAssignmentIndexes.append(saved.resourcePlaces.value(position, -1));
    }
    project.restoreAssignmentsToLists(places);
    QList<qsizetype> taskPlaces;
    for (const qsizetype position : std::as_const(added))
        taskPlaces.append(saved.taskPlaces.value(position, -1));
    for (const qsizetype index : insertionOrderOfPlaces(taskPlaces, taskPlaces.size())) {
        const std::shared_ptr<PLAssignment>& assignment = places.assignments[index];
        PLTask* owner = assignment->task();
        if (!owner || containsObjectIdenticalTo(owner->assignments(), assignment.get()))
            continue;
        QList<std::shared_ptr<PLAssignment>> list = owner->assignments();
        const qsizetype place = taskPlaces[index];
        list.insert(place >= 0 && place <= list.size() ? place : list.size(), assignment);
        owner->setAssignments(list);
    }
}

} // namespace

PLTask* PLProject::replayAssignmentLists(const PLAssignmentsUndoRecord& saved, PLAssignmentsUndoRecord& present)
{
    QScopedValueRollback multipleAssignments(m_multipleAssignments, true);
    PLTask* replayedTask = nullptr;
    // Removed and rewritten assignments are found by UID: the record may hold value copies. The removals
    // come first, so that the added ones go back at the places they had before the edit, and their places
    // are recorded before the first leaves, so that the opposite record puts them back where they are now.
    QList<std::shared_ptr<PLAssignment>> removed;
    for (const auto& assignment : saved.assignmentsToRemove) {
        const auto live = assignment ? assignmentWithUID(assignment->uid()) : nullptr;
        if (live && !removed.contains(live))
            removed.append(live);
    }
    present.recordAssignmentsToAdd(removed, *this);
    for (const auto& live : std::as_const(removed)) {
        removeAssignment(live);
        replayedTask = live->task();
    }
    for (const auto& assignment : saved.assignmentsToAdd) {
        if (!assignment || assignmentWithUID(assignment->uid()))
            continue;
        present.assignmentsToRemove.append(assignment);
        replayedTask = assignment->task();
    }
    restoreAssignmentsOfRecord(*this, saved);
    for (const auto& values : saved.assignmentsToUpdate) {
        const auto live = values ? assignmentWithUID(values->uid()) : nullptr;
        if (!live)
            continue;
        present.assignmentsToUpdate.append(live->copy());
        PLResource* previousResource = live->resource();
        live->updateValues(*values);
        // A replayed resource change moves the assignment between the resources' lists too.
        if (live->resource() != previousResource) {
            if (previousResource)
                previousResource->removeAssignment(live.get());
            if (PLResource* resource = live->resource())
                resource->addAssignment(live);
        }
        replayedTask = live->task();
    }
    m_needsRecalc = true;
    return replayedTask ? replayedTask : saved.task.get();
}

void PLProject::updateAssignmentsForUndo(const std::shared_ptr<PLAssignmentsUndoRecord>& undoDictionary)
{
    if (!undoDictionary)
        return;
    const PLAssignmentsUndoRecord& saved = *undoDictionary;
    const std::shared_ptr<PLAssignmentsUndoRecord> present = assignmentUndoDictionaryWithTask(saved.task.get());
    PLTask* task = replayAssignmentLists(saved, *present);
    // The record gives back every assignment the edit moved, its materials and costs among them: nothing is
    // realigned to the task's span, which is still the span of the state left (a material that ended before
    // the task would be stretched to the finish of that state).
    if (!m_multipleAssignments && task)
        task->assignmentsDidChange(false);
    if (task && saved.oldTaskValues)
        task->updateValues(*saved.oldTaskValues);
    if (!m_multipleAssignments)
        recalcProject();

    if (m_registerUndo)
        registerInverse([present](PLProject& project) { project.updateAssignmentsForUndo(present); });
    if (m_notify) {
        PLTaskPtrList tasks;
        if (task)
            tasks.append(std::static_pointer_cast<PLTask>(task->shared_from_this()));
        postNotification(PLNumberOfAssignmentsDidChange, { { PLTasksAssignmentsKey, QVariant::fromValue(tasks) } });
    }
}

// Resource and notes

void PLProject::replaceResourceOfAssignment(PLAssignment& assignment, const PLResource& resource)
{
    assignment.setValue(resource.name(), QStringLiteral("PLAssignmentResourceName"), m_notify, m_registerUndo, {});
}

void PLProject::clearNotesOfAssignments(const QList<std::shared_ptr<PLAssignment>>& assignments)
{
    QMap<QString, QString> cleared;
    for (const auto& assignment : assignments) {
        const QString notes = assignment->notes();
        if (notes.isEmpty())
            continue;
        cleared.insert(assignment->guid(), notes);
        assignment->setNotes(QString());
    }
    if (cleared.isEmpty())
        return;
    if (m_registerUndo)
        registerInverse([cleared](PLProject& project) { project.undoClearNotesOfAssignments(cleared); },
            QStringLiteral("PLUndoActionClearNotes"));
    if (m_notify)
        postNotification(PLAssignmentDidChange);
}

void PLProject::undoClearNotesOfAssignments(const QMap<QString, QString>& notesByGuid)
{
    QMap<QString, QString> present;
    for (auto it = notesByGuid.constBegin(); it != notesByGuid.constEnd(); ++it) {
        const auto assignment = assignmentWithGuid(it.key());
        if (!assignment)
            continue;
        const QString notes = assignment->notes();
        present.insert(it.key(), notes.isEmpty() ? QString() : notes);
        assignment->setNotes(it.value());
    }
    registerInverse([present](PLProject& project) { project.undoClearNotesOfAssignments(present); });
    postNotification(PLAssignmentDidChange);
}
