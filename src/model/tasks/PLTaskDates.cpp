/*
 * Moves a task's dates in and out of a single record, edits its splits and attachment, and
 * compares its current values with baseline 0. Split and attachment edits share one pattern:
 * capture the old state, change it, register an undo step holding that state, then notify. Undoing
 * captures the present state before putting the old one back, so each undo step registers its own
 * opposite.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLStringExtensions.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLFileLink.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLTimephasedDataWorkingTime.h"
#include "platform/PLScopedSwitches.h"

#include <algorithm>

// The task's dates as one record, its splits and its attachment with their undo, and the base values and
// variances of baseline 0.

void PLTask::getDates(PLDateData& dates) const
{
    getScheduledDates(dates);
    // These four fields are written after getScheduledDates, so the accessors' values win over
    // whatever it stored there.
    dates.start = start();
    dates.finish = finish();
    dates.duration = duration();
    dates.durationEnumerated = durationEnumerated();
}

void PLTask::setDates(const PLDateData& dates)
{
    // The old values, including the actual duration on the next line, are captured before any
    // setter runs; the clamp at the end may lower m_actualDuration.
    saveValues();
    m_oldActualDuration = m_actualDuration;
    setStart(dates.start);
    setFinish(dates.finish);
    setDuration(dates.duration);
    setSplitDuration(dates.splitDuration);
    setConstraintType(dates.constraintType);
    setConstraintDate(dates.constraintDate);
    setEarlyStart(dates.earlyStart);
    setLateStart(dates.lateStart);
    setEarlyFinish(dates.earlyFinish);
    setLateFinish(dates.lateFinish);
    setDurationEnumerated(dates.durationEnumerated);
    // Actual dates follow the new dates only where one is already recorded, so setting dates does
    // not mark an unstarted task as started or an unfinished one as finished.
    if (m_actualStart != PLNoDate)
        m_actualStart = dates.start;
    if (m_actualFinish != PLNoDate)
        m_actualFinish = dates.finish;
    // Actual duration may not exceed the duration. With a duration of 480 and an actual duration
    // of 600, the latter becomes 480; a smaller one is left alone.
    if (m_duration < m_actualDuration)
        m_actualDuration = m_duration;
}

// Splits

void PLTask::addSplitFromDate(PLDateTime fromDate, PLDateTime toDate)
{
    changeSplits([fromDate, toDate](PLTimephasedData& data, PLCalendar* calendar) {
        data.addSplitFromDate(fromDate, toDate, calendar);
    });
}

void PLTask::removeAllSplits()
{
    changeSplits([](PLTimephasedData& data, PLCalendar*) { data.removeAllSplits(); });
}

// Runs the given edit on every timephased distribution that carries the task's work, then
// recalculates, registers undo and reports the change. The callback may run several times, once
// per work assignment, each time with that assignment's calendar, so it must not depend on being
// called once.
void PLTask::changeSplits(const std::function<void(PLTimephasedData&, PLCalendar*)>& change)
{
    PLTaskTimephasedUndoRecord record;
    // The snapshot must be taken before the edit. It stays empty while undo is off, and no step is
    // registered then.
    if (registerUndo())
        record = timephasedUndoRecord();
    saveValues();
    PLProject* project = this->project();
    if (m_workAssignmentsCount > 0) {
        // The work assignments carry the task's work: the gap goes into their distributions. Material and
        // cost assignments follow only when the task's finish moved.
        const PLDateTime finishBefore = m_finish;
        // Borrowed pointers; m_assignments keeps owning these assignments while the list is in
        // use.
        QList<PLAssignment*> others;
        PLMultipleEntriesScope batch(project, PLMultipleEntries::Assignments);
        for (const auto& assignment : std::as_const(m_assignments)) {
            if (assignment->resourceType() != PLResourceType::Work) {
                others.append(assignment.get());
                continue;
            }
            PLTimephasedData* data = assignment->timephasedData();
            // Summaries are brought up to date before the edit works on the distribution.
            data->updateSummaries();
            // An assignment without a calculation calendar of its own falls back to the task's.
            PLCalendar* calendar = assignment->calcCalendar() ? assignment->calcCalendar() : m_calcCalendar.get();
            change(*data, calendar);
            assignment->timephasedDataDidChange(false);
        }
        // Ends the batch here rather than at the end of the block, so the task's totals are
        // calculated outside it.
        batch.restore();
        calculateAllValuesFromAssignments();
        if (m_finish != finishBefore && !others.isEmpty()) {
            for (PLAssignment* assignment : std::as_const(others))
                assignment->taskFinishDidChange();
            // The second pass takes in what the material and cost assignments changed in
            // taskFinishDidChange. It is skipped when the finish stayed put, as the first pass
            // already covers the work assignments.
            calculateAllValuesFromAssignments();
        }
    } else {
        // Without work assignments the task's own distribution is edited directly.
        change(*m_timephasedData, m_calcCalendar.get());
        timephasedDataDidChange();
    }
    if (registerUndo()) {
        registerUndoStep([record](PLEntry& entry) { static_cast<PLTask&>(entry).undoTimephasedDataChange(record); },
            QStringLiteral("PLUndoActionTaskWorkContourChange"));
    }
    // The project is told even when notifications are off; notify() governs only the posted one.
    if (project)
        project->taskDidChange(this, true);
    if (notify())
        postEntryNotification(PLTaskDidChange);
}

void PLTask::undoTimephasedDataChange(const PLTaskTimephasedUndoRecord& record)
{
    // Taken before anything is restored, so that undoing this step brings back the state being
    // replaced now. Undo and redo are thus the same method with alternating records.
    const PLTaskTimephasedUndoRecord present = timephasedUndoRecord();
    registerUndoStep([present](PLEntry& entry) { static_cast<PLTask&>(entry).undoTimephasedDataChange(present); });

    // An empty record (taken while the task's undo switch was off) puts nothing of the task back.
    if (record.timephasedData) {
        setUndoObject(record.task);
        m_timephasedData->updateValues(record.timephasedData.get());
    }
    // Assignments are restored independently of the task's own data, since the record flags them
    // separately.
    if (record.hasAssignments)
        setAssignmentsUndoDictionaries(record.assignments);
    // Sections are rebuilt only after both task and assignments hold their restored data.
    rebuildSections();
    if (PLProject* project = this->project())
        project->taskDidChange(this, true);
    postEntryNotification(PLTaskDidChange);
}

// Attachment

void PLTask::addAttachmentFromURL(const QUrl& url, bool embedd)
{
    // The undo step shares ownership of the previous link, so it outlives its replacement. A null
    // pointer is a valid previous state: undoing the first attachment leaves the task with none.
    const std::shared_ptr<PLFileLink> previous = m_linkData;
    // QUrl::toLocalFile yields an empty path for a URL that is not a local file.
    setLinkData(std::make_shared<PLFileLink>(url.toLocalFile(), embedd));
    if (registerUndo()) {
        registerUndoStep([previous](PLEntry& entry) { static_cast<PLTask&>(entry).undoAttachmentChange(previous); },
            QStringLiteral("PLUndoActionTaskAssignAttachment"));
    }
    if (notify())
        postEntryNotification(PLTaskDidChange);
}

void PLTask::removeAttachment()
{
    const std::shared_ptr<PLFileLink> previous = m_linkData;
    setLinkData(nullptr);
    if (registerUndo()) {
        registerUndoStep([previous](PLEntry& entry) { static_cast<PLTask&>(entry).undoAttachmentChange(previous); },
            QStringLiteral("PLUndoActionTaskAssignAttachment"));
    }
    if (notify())
        postEntryNotification(PLTaskDidChange);
}

void PLTask::undoAttachmentChange(const std::shared_ptr<PLFileLink>& link)
{
    // Swaps the links: after adding A to a task without one, undo sets null and keeps A for the
    // redo step, which sets A and keeps null.
    const std::shared_ptr<PLFileLink> replaced = m_linkData;
    setLinkData(link);
    registerUndoStep([replaced](PLEntry& entry) { static_cast<PLTask&>(entry).undoAttachmentChange(replaced); });
    postEntryNotification(PLTaskDidChange);
}

// Base values of baseline 0 (a new baseline's while the task has made none)

PLDateTime PLTask::baseStart() const
{
    // The base getters go through madeBaselineAtIndex, which can yield null, and let valuesOf
    // supply the values to read.
    return PLBaseline::valuesOf(madeBaselineAtIndex(0)).start();
}

void PLTask::setBaseStart(PLDateTime date)
{
    // The base setters use baselineAtIndex instead and write straight to the result, so they
    // depend on it returning a baseline.
    baselineAtIndex(0)->setStart(date);
}

PLDateTime PLTask::baseFinish() const
{
    return PLBaseline::valuesOf(madeBaselineAtIndex(0)).finish();
}

void PLTask::setBaseFinish(PLDateTime date)
{
    baselineAtIndex(0)->setFinish(date);
}

PLDuration PLTask::baseDuration() const
{
    return PLBaseline::valuesOf(madeBaselineAtIndex(0)).duration();
}

void PLTask::setBaseDuration(PLDuration duration)
{
    baselineAtIndex(0)->setDuration(duration);
}

PLDurationFormat PLTask::baseDurationFormat() const
{
    return PLBaseline::valuesOf(madeBaselineAtIndex(0)).durationFormat();
}

void PLTask::setBaseDurationFormat(PLDurationFormat format)
{
    baselineAtIndex(0)->setDurationFormat(format);
}

double PLTask::baseWork() const
{
    return PLBaseline::valuesOf(madeBaselineAtIndex(0)).baselineWork();
}

void PLTask::setBaseWork(double work)
{
    baselineAtIndex(0)->setBaselineWork(work);
}

double PLTask::baseCost() const
{
    return PLBaseline::valuesOf(madeBaselineAtIndex(0)).cost();
}

void PLTask::setBaseCost(double cost)
{
    baselineAtIndex(0)->setCost(cost);
}

PLDuration PLTask::dateVariance(PLDateTime baselineDate, PLDateTime date) const
{
    // A missing date on either side counts as no variance, so 0 can mean either on plan or not
    // comparable.
    if (isNoDate(baselineDate) || isNoDate(date))
        return 0;
    // Measured in working time from the baseline date to the current one, not as elapsed clock
    // time, unless durationEnumerated changes how it is counted.
    return workingMinutesBetween(baselineDate, date, durationEnumerated());
}

PLDuration PLTask::startVariance() const
{
    return dateVariance(baseStart(), m_start);
}

PLDuration PLTask::finishVariance() const
{
    return dateVariance(baseFinish(), m_finish);
}

PLDuration PLTask::workVariance() const
{
    // Current minus baseline, so extra work is positive: 600 against a baseline of 480 gives 120.
    return truncatedWorkMinutes(double(m_work) - baseWork());
}
