/*
 * Carries a changed start, duration or progress value through to the task's other values and its
 * sections. With assignments, the change goes to them and calculateAllValuesFromAssignments
 * gathers dates, work and progress back. Without them, several reactions notify the task's own
 * m_timephasedData, and its recalculated values are copied into the task. The reactions read the
 * members directly, so the new value must be stored before one is called.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLStringExtensions.h"
#include "model/PLAssignment.h"
#include "model/PLLink.h"
#include "model/PLProject.h"
#include "model/PLTask.h"
#include "model/PLTimephasedData.h"

#include <algorithm>
#include <cmath>

// The reactions that keep a task's values in step when a date, duration or progress value was set.

namespace {

/// Sends the reaction to every assignment of the task, then takes the task's values from them; nothing
/// for a task without assignments.
template <typename Reaction> void assignmentsFollow(PLTask& task, Reaction reaction)
{
    // Leaving here also keeps calculateAllValuesFromAssignments from running for a task that has
    // only its own values.
    if (task.assignments().isEmpty())
        return;
    // The loop runs over a copy of the list, so it stays valid even if a reaction changes the
    // task's own list.
    const QList<std::shared_ptr<PLAssignment>> assignments = task.assignments();
    for (const auto& assignment : assignments)
        reaction(*assignment);
    // Runs once after the loop, when every assignment has reacted, so no half-updated mix is
    // gathered.
    task.calculateAllValuesFromAssignments();
}

} // namespace

// Reactions

void PLTask::timephasedDataDidChange()
{
    const PLTimephasedData& data = *m_timephasedData;
    // Data without a start has nothing to offer, and the task then keeps its own dates and
    // duration.
    if (!isNoDate(data.start())) {
        setStart(data.start());
        setFinish(data.finish());
        setDuration(data.duration());
        m_splitDuration = data.splitDuration();
    }
    // In the other modes the manual values mirror the current ones, so they must be copied after
    // the setters above.
    if (taskMode() != PLTaskMode::Automatic) {
        m_manualStart = m_start;
        m_manualFinish = m_finish;
        m_manualDuration = m_duration;
    }
    calculateCompleteThrough();
    rebuildSections();
}

void PLTask::updateSectionDates()
{
    rebuildSections();
}

// Derives the finish from the new start, then lets either the assignments or the task's own
// periods follow. An unset start changes nothing.
void PLTask::startDidChange()
{
    if (isNoDate(m_start))
        return;
    _PLDateData dates;
    getScheduledDates(dates);
    calculateFinish(dates);
    setFinish(dates.finish);
    m_rectsNeedRecalc = true;
    // A manual task or a hammock only takes its new finish; its work stays where it was put.
    if (taskMode() != PLTaskMode::Automatic)
        return;
    if (!m_assignments.isEmpty()) {
        assignmentsFollow(*this, [](PLAssignment& assignment) { assignment.taskStartDidChange(); });
        return;
    }
    // The work before the change is saved before the periods are notified.
    m_oldWork = m_work;
    m_timephasedData->entryDidChangeStart();
    timephasedDataDidChange();
}

void PLTask::manualStartDidChange()
{
    m_rectsNeedRecalc = true;
    // The manual finish comes from the manual start and duration. timephasedDataDidChange may
    // replace it below with the finish of the periods.
    m_manualFinish = calendarFinishForStart(m_manualStart, m_manualDuration);
    m_oldWork = m_work;
    m_timephasedData->entryDidChangeStart();
    timephasedDataDidChange();
    assignmentsFollow(*this, [](PLAssignment& assignment) { assignment.taskStartDidChange(); });
}

void PLTask::durationDidChange()
{
    // A duration of zero turns the task into a milestone: it finishes where it starts and loses
    // its work and actual work.
    if (m_duration == 0) {
        m_milestone = true;
        setFinish(m_start);
        setWork(0);
        setActualWork(0);
    } else {
        _PLDateData dates;
        getScheduledDates(dates);
        calculateFinish(dates);
        setFinish(dates.finish);
    }
    // The periods were laid out for the old length, so they are dropped before the assignments
    // react.
    m_timephasedData->removeAllItems();
    // The assignments take the new length as the task type says.
    assignmentsFollow(*this, [](PLAssignment& assignment) { assignment.taskDurationDidChange(); });
    m_rectsNeedRecalc = true;
    rebuildSections();
}

void PLTask::actualDurationDidChange()
{
    m_rectsNeedRecalc = true;
    // No actual duration means the task has not begun. Its actual dates are cleared and its start
    // goes back to the earliest calculated one.
    if (m_actualDuration == 0) {
        m_actualStart = PLNoDate;
        m_actualFinish = PLNoDate;
        setStart(calculateEarlyestStart());
    }
    // A hammock takes the path below even when it has assignments, because its own periods are
    // used instead.
    if (!m_assignments.isEmpty() && taskMode() != PLTaskMode::Hammock) {
        assignmentsFollow(*this, [](PLAssignment& assignment) { assignment.taskActualDurationDidChange(); });
        updateSectionDates();
        return;
    }
    // More done than planned stretches the task: with a duration of 480 and an actual duration of
    // 600, the duration becomes 600. This comes before the periods are notified, since
    // durationDidChange removes them.
    if (m_actualDuration > m_duration) {
        setDuration(m_actualDuration);
        durationDidChange();
    }
    m_timephasedData->entryDidChangeActualDuration();
    const PLTimephasedData& data = *m_timephasedData;
    if (!isNoDate(data.start())) {
        setStart(data.start());
        setFinish(data.finish());
        setDuration(data.duration());
        m_splitDuration = data.splitDuration();
        m_completeThrough = data.completeThrough();
        m_resume = data.resume();
    }
    // With 240 of 480 minutes done and a work of 960, the actual work is 240 * 960 / 480 = 480.
    // The test also keeps the division from meeting a zero duration.
    if (m_work > 0 && m_duration > 0) {
        // Work done follows the share of the duration done.
        setActualWork(std::round(double(m_actualDuration) * double(m_work) / double(m_duration)));
    } else {
        setWork(0);
        setActualWork(0);
    }
    if (m_actualDuration == 0) {
        m_actualStart = PLNoDate;
        m_actualFinish = PLNoDate;
    }
    // The old percentage has to be saved before calculateProgress runs.
    m_oldPercentComplete = m_percentComplete;
    calculateProgress();
    updateSectionDates();
}

// Assignments take the new percentage first. The sections are rebuilt in either case, because a
// task without assignments shows progress too.
void PLTask::percentCompleteDidChange()
{
    assignmentsFollow(*this, [](PLAssignment& assignment) { assignment.taskPercentCompleteDidChange(); });
    rebuildSections();
}

void PLTask::actualStartDidChange()
{
    assignmentsFollow(*this, [](PLAssignment& assignment) { assignment.taskActualStartDidChange(); });
}

void PLTask::actualFinishDidChange()
{
    assignmentsFollow(*this, [](PLAssignment& assignment) { assignment.taskActualFinishDidChange(); });
}

// Spans the task from the earliest start to the latest finish of its assignments and adds up their
// work. Summary tasks are left alone.
void PLTask::calculateAllValuesFromAssignments()
{
    if (m_summary || m_assignments.isEmpty())
        return;
    PLDateTime start = PLNoDate;
    PLDateTime finish = PLNoDate;
    PLDateTime workFinish = PLNoDate;
    double work = 0;
    double actualWork = 0;
    for (const auto& assignment : m_assignments) {
        const PLTimephasedData* data = assignment->timephasedData();
        // An assignment without a start is skipped whole, so its work does not count and PLNoDate
        // never enters the minimum.
        if (isNoDate(data->start()))
            continue;
        // The first dated assignment sets the value, and later ones can only move it earlier. The
        // finishes below work the same way towards later.
        start = start == PLNoDate ? data->start() : std::min(start, data->start());
        if (!isNoDate(data->finish()))
            finish = finish == PLNoDate ? data->finish() : std::max(finish, data->finish());
        // Other resource types can widen the task's dates but add nothing to its work.
        if (assignment->resourceType() == PLResourceType::Work) {
            work += data->work();
            actualWork += data->actualWork();
            if (!isNoDate(data->finish()))
                workFinish = workFinish == PLNoDate ? data->finish() : std::max(workFinish, data->finish());
        }
    }
    if (start != PLNoDate) {
        setStart(start);
        if (finish != PLNoDate)
            setFinish(finish);
    }
    // Without a dated work assignment the task's finish stands in, so this line must follow
    // setFinish.
    m_workAssignmentsFinish = workFinish != PLNoDate ? workFinish : m_finish;
    // A task whose assignments are all of other types keeps the work it already has.
    if (m_workAssignmentsCount > 0) {
        setWork(work);
        setActualWork(actualWork);
    }
    // Duration and progress come last because they build on the dates and work just set.
    calculateDuration();
    calculateProgress();
    rebuildSections();
}
