#include "model/PLAssignment.h"
#include "model/PLAssignmentUndoRecords.h"
#include "model/PLModelNotifications.h"
#include "model/PLProject.h"
#include "model/PLResource.h"
#include "model/PLTask.h"
#include "model/PLWorkArithmetic.h"

#include <algorithm>

// The alternatives of the assignment-change menu for a duration or work change of a task: the task and its
// assignments go back to the state the record kept, and the change is handed to them again under the rule
// the user chose.

namespace {

/// Puts the task back as the record has it: its values and its assignments.
void restoreFromRecord(PLTask& task, const QVariantMap& undoDict)
{
    const QVariant values = undoDict.value(PLAssignmentUndoTaskKey);
    if (values.canConvert<PLTaskUndoObject>())
        task.setUndoObject(values.value<PLTaskUndoObject>());
    const QVariant assignments = undoDict.value(PLAssignmentUndoAssignmentsKey);
    if (assignments.canConvert<QList<PLAssignmentUndoRecord>>())
        task.setAssignmentsUndoDictionaries(assignments.value<QList<PLAssignmentUndoRecord>>());
}

bool isWorkAssignment(const PLAssignment& assignment)
{
    return assignment.resource() && assignment.resource()->type() == PLResourceType::Work;
}

} // namespace

void PLTask::applyLastAssignmentChangeOptionForDurationChange(uint64_t option, const QVariantMap& undoDict)
{
    const PLDuration duration = m_duration;
    m_oldDuration = duration;
    restoreFromRecord(*this, undoDict);
    m_duration = duration;
    const PLAssignmentDurationChange change
        = option == 1 ? PLAssignmentDurationChange::KeepUnits : PLAssignmentDurationChange::KeepWork;
    const QList<std::shared_ptr<PLAssignment>> assignments = m_assignments;
    for (const auto& assignment : assignments) {
        if (isWorkAssignment(*assignment))
            assignment->taskDurationDidChange(change);
        else
            assignment->taskDurationDidChange();
    }
    calculateAllValuesFromAssignments();
    if (PLProject* owner = project())
        owner->taskDidChange(this, true);
    postEntryNotification(PLTaskDidChange);
}

void PLTask::applyLastAssignmentChangeOptionForWorkChange(uint64_t option, const QVariantMap& undoDict)
{
    const int64_t work = m_work;
    m_oldWork = work;
    restoreFromRecord(*this, undoDict);
    // The restored work is what the assignments' shares were taken from.
    const double previous = double(m_work);
    m_work = work;
    const double factor = previous != 0 ? double(work) / previous : 0;
    double remainder = double(work);
    const PLAssignmentWorkChange change
        = option == 1 ? PLAssignmentWorkChange::KeepUnits : PLAssignmentWorkChange::KeepDuration;
    const QList<std::shared_ptr<PLAssignment>> assignments = m_assignments;
    for (const auto& assignment : assignments) {
        if (!isWorkAssignment(*assignment))
            continue;
        // Shares never add up to more than the task's work; a remainder left by rounding stays unassigned.
        const double share = roundWorkMinutes(assignment->work() * factor);
        assignment->taskWorkDidChange(std::min(share, remainder), change);
        remainder = std::max(remainder - share, 0.0);
    }
    calculateAllValuesFromAssignments();
    if (PLProject* owner = project())
        owner->taskDidChange(this, true);
    postEntryNotification(PLTaskDidChange);
}
