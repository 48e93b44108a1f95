// Progress recorded for many tasks at once: tracking values, complete through a date, the unfinished parts
// moved after a date and the finished parts moved to end on a date. Each is one undo step that restores the
// tasks from their snapshots.

#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskSection.h"
#include "model/undo/PLTaskUndoDictionary.h"
#include "platform/PLScopedSwitches.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

/// The tracking values in the order they are compared and applied.
const std::array<QString, 5> trackingValueColumns { QStringLiteral("PLTaskPercentComplete"),
    QStringLiteral("PLTaskActualDuration"), QStringLiteral("PLTaskRemainingDuration"),
    QStringLiteral("PLTaskActualStart"), QStringLiteral("PLTaskActualFinish") };

bool trackingValueDiffers(const PLTask& task, qsizetype which, const QVariant& value)
{
    switch (which) {
    case 0:
        return std::llround(value.toDouble() * 100) != task.percentComplete();
    case 1:
        return PLDuration(value.toLongLong()) != task.actualDuration();
    case 2:
        return PLDuration(value.toLongLong()) != task.remainingDuration();
    case 3:
        return dateTimeFromNSDate(value) != task.actualStart();
    default:
        return dateTimeFromNSDate(value) != task.actualFinish();
    }
}

/// The working time of the task from its start up to the date on its calculation calendar (elapsed for an
/// elapsed duration). A split task works only in its sections: the time of its splits is no work done.
PLDuration workedDurationThrough(const PLTask& task, PLDateTime date)
{
    PLCalendar* calendar = task.calcCalendar();
    const auto workingTime = [&task, calendar](PLDateTime from, PLDateTime to) -> PLDuration {
        if (to <= from)
            return 0;
        if (!calendar)
            return to - from;
        PLDateData dates;
        resetCalcDates(dates);
        dates.durationEnumerated = task.durationEnumerated();
        dates.start = from;
        dates.finish = to;
        calendar->calculateDuration(dates);
        return dates.duration;
    };
    const PLDateTime start = task.start();
    const auto& sections = task.taskSections();
    const bool split = std::any_of(
        sections.begin(), sections.end(), [](const auto& section) { return section && section->isSplit(); });
    if (!split)
        return workingTime(start, date);
    PLDuration worked = 0;
    for (const auto& section : sections) {
        if (section && !section->isSplit())
            worked += workingTime(std::max(section->start(), start), std::min(section->finish(), date));
    }
    return worked;
}

/// A split put into the task without an undo step or notification of its own: the operation's snapshot
/// covers it.
void addSilentSplit(PLTask& task, PLDateTime from, PLDateTime to)
{
    PLQuietScope quiet(task);
    task.addSplitFromDate(from, to);
}

/// Records the task for the update's undo step, and every summary above it that holds assignments of its own:
/// those follow the summary's progress, which the task's progress changes, and Undo gives them back too.
void addToProgressRecord(PLProject& project, const std::shared_ptr<PLTask>& task, PLTaskUndoDictionary& record)
{
    project.addTaskToUndoDictionary(task, record, true);
    for (PLTask* summary = task->summaryTask(); summary && !summary->isProjectTask();
         summary = summary->summaryTask()) {
        if (!summary->assignments().isEmpty())
            project.addTaskToUndoDictionary(
                std::static_pointer_cast<PLTask>(summary->shared_from_this()), record, true);
    }
}

} // namespace

QList<std::shared_ptr<PLTask>> PLProject::progressCandidates(const PLIndexSet& rows, ProgressUpdateKind kind) const
{
    const bool throughADate = kind == ProgressUpdateKind::ThroughADate;
    QList<std::shared_ptr<PLTask>> candidates;
    const QList<std::shared_ptr<PLTask>> tasks = rows.isEmpty() && throughADate ? m_tasks : tasksAtRows(rows);
    for (const auto& task : tasks) {
        if (!task || task->isNull() || task->summary())
            continue;
        if (throughADate && task->taskMode() == PLTaskMode::Hammock)
            continue;
        candidates.append(task);
    }
    return candidates;
}

void PLProject::finishProgressUpdate(const std::shared_ptr<PLTaskUndoDictionary>& undoDictionary)
{
    m_needsRecalc = true;
    applyTaskFilter();
    recalcProject();
    if (m_registerUndo)
        registerInverse([undoDictionary](PLProject& project) { project.updateTasksWithUndoDict(undoDictionary); },
            QStringLiteral("PLUndoActionTaskValuesChange"));
    if (m_notify)
        postNotification(PLTaskDidChange);
}

void PLProject::updateTaskTrackingValues(const QVariantMap& values, const PLIndexSet& rows)
{
    if (rows.isEmpty())
        return;
    bool anyKey = false;
    for (const QString& column : trackingValueColumns)
        anyKey = anyKey || values.contains(column);
    if (!anyKey)
        return;
    const std::shared_ptr<PLTaskUndoDictionary> undoDictionary = taskUndoDictionary();
    m_multipleTasks = true;
    int64_t applied = 0;
    for (const auto& task : progressCandidates(rows, ProgressUpdateKind::TrackingValues)) {
        QList<qsizetype> changed;
        for (qsizetype which = 0; which < qsizetype(trackingValueColumns.size()); ++which) {
            const auto it = values.constFind(trackingValueColumns[size_t(which)]);
            if (it != values.constEnd() && trackingValueDiffers(*task, which, it.value()))
                changed.append(which);
        }
        if (changed.isEmpty())
            continue;
        addToProgressRecord(*this, task, *undoDictionary);
        for (const qsizetype which : std::as_const(changed)) {
            const QString& column = trackingValueColumns[size_t(which)];
            if (task->setValue(values.value(column), column, false, false, {}))
                ++applied;
        }
    }
    // The update is a command of its own: the batch ends here whatever it was before.
    m_multipleTasks = false;
    // A value the column refused changed nothing: no step without an applied value.
    if (applied == 0)
        return;
    finishProgressUpdate(undoDictionary);
}

void PLProject::updateCompleteThrough(PLDateTime date, const PLIndexSet& rows)
{
    if (date == PLNoDate)
        return;
    const std::shared_ptr<PLTaskUndoDictionary> undoDictionary = taskUndoDictionary();
    int64_t changed = 0;
    for (const auto& task : progressCandidates(rows, ProgressUpdateKind::ThroughADate)) {
        if (task->duration() != 0) {
            if (task->actualDuration() >= task->duration())
                continue;
            if (task->finish() <= date) {
                addToProgressRecord(*this, task, *undoDictionary);
                task->setActualDuration(task->duration());
                task->actualDurationDidChange();
                ++changed;
            } else if (task->start() < date && task->completeThrough() != date) {
                addToProgressRecord(*this, task, *undoDictionary);
                task->setActualDuration(workedDurationThrough(*task, date));
                task->actualDurationDidChange();
                ++changed;
            }
        } else if (task->finish() <= date && task->percentComplete() < 100) {
            addToProgressRecord(*this, task, *undoDictionary);
            task->setPercentComplete(100);
            task->setActualStart(task->start());
            task->setActualFinish(task->start());
            task->setCompleteThrough(task->start());
            task->moveToKanbanColumnOfProject();
            ++changed;
        }
    }
    if (changed > 0)
        finishProgressUpdate(undoDictionary);
}

void PLProject::moveUncompletedPartsToStartAfter(PLDateTime date, const PLIndexSet& rows)
{
    if (date == PLNoDate)
        return;
    const std::shared_ptr<PLTaskUndoDictionary> undoDictionary = taskUndoDictionary();
    m_multipleTasks = true;
    m_multipleAssignments = true;
    int64_t candidates = 0;
    for (const auto& task : progressCandidates(rows, ProgressUpdateKind::ThroughADate)) {
        if (task->taskMode() != PLTaskMode::Automatic || task->start() >= date || task->percentComplete() > 99)
            continue;
        ++candidates;
        const PLDateTime start = task->startForDate(date, 0);
        addToProgressRecord(*this, task, *undoDictionary);
        if (task->actualDuration() != 0) {
            addSilentSplit(*task, task->resume(), task->finishForDate(date, 0));
            continue;
        }
        task->setConstraintDate(start);
        task->setConstraintType(
            scheduleFromStart() ? PLConstraintType::StartNoEarlierThan : PLConstraintType::StartNoLaterThan);
        const PLDateTime earliest = task->calculateEarliestStart();
        if (earliest != task->start()) {
            task->setStart(earliest);
            task->startDidChange();
        }
    }
    m_multipleTasks = false;
    m_multipleAssignments = false;
    if (candidates > 0)
        finishProgressUpdate(undoDictionary);
}

void PLProject::moveCompletedPartsToFinishOn(PLDateTime date, const PLIndexSet& rows)
{
    if (date == PLNoDate)
        return;
    const std::shared_ptr<PLTaskUndoDictionary> undoDictionary = taskUndoDictionary();
    m_multipleTasks = true;
    m_multipleAssignments = true;
    int64_t changed = 0;
    for (const auto& task : progressCandidates(rows, ProgressUpdateKind::ThroughADate)) {
        PLCalendar* calendar = task->calcCalendar();
        if (task->actualDuration() <= 0 || !calendar)
            continue;
        const bool elapsed = task->durationEnumerated();
        const PLDateTime finish = calendar->finishForDate(date, 0, false, elapsed);
        if (finish == task->completeThrough())
            continue;
        addToProgressRecord(*this, task, *undoDictionary);
        PLDateData dates;
        resetCalcDates(dates);
        dates.finish = finish;
        dates.duration = task->actualDuration();
        dates.durationEnumerated = elapsed;
        const PLDateTime actualStart = calendar->calculateStart(dates);
        const PLDateTime resumeAt = calendar->startForDate(date, 0, false, elapsed);
        const PLDateTime completeThrough = task->completeThrough();
        task->setActualStart(actualStart);
        task->actualStartDidChange();
        // The new actual start moves the whole task, so the work left follows the moved part directly. Moved
        // earlier, the work left keeps resuming where it did; moved later, a gap from the old complete-through
        // date would cut into the part just moved.
        if (task->actualDuration() < task->duration() && resumeAt < completeThrough)
            addSilentSplit(*task, resumeAt, completeThrough);
        ++changed;
    }
    m_multipleTasks = false;
    m_multipleAssignments = false;
    if (changed > 0)
        finishProgressUpdate(undoDictionary);
}
