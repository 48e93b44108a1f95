/*
 * Carries an assignment over to another resource, with m_resource already holding the new one and
 * m_oldResource the former. Partly done work is divided between two assignments, while untouched
 * or complete work moves as a whole. Both paths finish by bringing the distribution and the
 * dependent values in line.
 */
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLWorkArithmetic.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/undo/PLAssignmentUndoRecords.h"

// How an assignment follows when its resource is replaced. None of this posts or registers undo: the
// resource column's edit does, with the record that these steps fill.

void PLAssignment::resourceDidChange(bool notify, PLAssignmentsUndoRecord& undoDict)
{
    if (m_percentWorkComplete >= 1 && m_percentWorkComplete <= 99)
        splitOffRemainingWork(notify, undoDict);
    else
        moveToNewResource(notify);
}

void PLAssignment::splitOffRemainingWork(bool notify, PLAssignmentsUndoRecord& undoDict)
{
    // The work done stays with the old resource; the new one takes what remains.
    const auto replacement = assignmentAsReplacementForAssignment(*this, m_resource);
    // The replacement is created before the fields below are cut back, while this assignment still
    // holds its full work and the new resource.
    if (PLProject* owner = project())
        owner->addAssignment(replacement);
    undoDict.assignmentsToRemove.append(replacement);

    m_resource = m_oldResource;
    m_actualFinish = m_finish = m_completeThrough;
    // With 120 of 480 done, this assignment keeps 120 and ends where its completed part ends.
    m_work = m_actualWork;
    m_overtimeWork = m_actualOvertimeWork;
    m_haveCustomFinish = false;
    m_timephasedData->entryDidChangeActualFinish();
    takeValuesFromTimephasedData();
    durationDidChange(notify);
}

void PLAssignment::moveToNewResource(bool notify)
{
    // Holding a shared pointer keeps this object alive while the old resource lets go of it.
    const auto self = std::static_pointer_cast<PLAssignment>(shared_from_this());
    if (m_oldResource && m_oldResource != m_resource)
        m_oldResource->removeAssignment(this);
    if (m_resource && m_oldResource != m_resource)
        m_resource->addAssignment(self);
    rebuildCalcCalendar();
    if (m_task)
        m_start = startForDate(m_task->start(), m_delay);
    if (taskType() == PLTaskType::FixedDuration) {
        m_finish = calendarFinish(m_start, m_duration, m_splitDuration);
    } else {
        m_calcUnits = m_units;
        // Work of 960 without overtime at 2 units lasts 480 minutes; zero units give no duration
        // instead of a division by zero.
        m_duration = m_units == 0 ? 0 : PLDuration(roundWorkMinutes(finiteOrZero((m_work - m_overtimeWork) / m_units)));
    }
    m_timephasedData->removeAllItems();
    // Called with false so that costs and the task are handled once, below, and only if the caller
    // asked for it.
    timephasedDataDidChange(false);
    if (notify) {
        calculateCosts();
        notifyTask(true);
    }
}

bool PLAssignment::acceptResourceDrop(const QList<std::shared_ptr<PLResource>>& draggedResources,
    QList<std::shared_ptr<PLResource>>* resourcesToAdd) const
{
    if (!m_task) {
        // A refused drop also empties the optional list, so the caller finds no leftovers in it.
        if (resourcesToAdd)
            resourcesToAdd->clear();
        return false;
    }
    return m_task->acceptResourceDrop(draggedResources, resourcesToAdd);
}
