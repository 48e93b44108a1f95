// Turning a repetition definition into tasks: a recurrence becomes a recurring summary task with one task per
// start date, a plain repetition a row of equal tasks. Changing the recurrence of a recurring summary task
// replaces its tasks in one undo step.

#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDurationFormat.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLOutlineEdit.h"
#include "model/tasks/PLRecurringTaskData.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLAssert.h"
#include "platform/PLScopedSwitches.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <limits>
#include <list>

namespace {

/// The name of the n-th task of a repetition.
QString repeatedTaskName(const QString& name, uint64_t number)
{
    return QStringLiteral("%1-%2").arg(name).arg(number);
}

/// A row handed over unsigned; rows past the signed range mean the end.
int64_t recurrenceRow(uint64_t row)
{
    // The comparison is made while the row is still unsigned, because a cast of a larger value
    // would come out negative and point before the list instead of past its end.
    return row > uint64_t(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max() : int64_t(row);
}

} // namespace

PLProject::RecurrencePlace PLProject::recurrencePlaceForRow(int64_t row, PLTask* parent) const
{
    // A given parent wins. Otherwise the task just before the insertion point decides the outline
    // level the new tasks join.
    const RowInsertion place = rowInsertion(row);
    return { place.index, parent ? parent : parentForTaskAfter(place.previous) };
}

void PLProject::insertRecurrenceBlock(
    const QList<std::shared_ptr<PLTask>>& block, const RecurrencePlace& place, PLIndexSet& insertedIndexes)
{
    // Leaves insertedIndexes untouched, and everything below may rely on block.first().
    if (block.isEmpty())
        return;
    PLTask* parent = place.parent ? place.parent : projectTask().get();
    // The lower bound of 1 keeps position 0 out of reach, and a row past the end, such as the
    // largest value from recurrenceRow, turns into an append. The clamp needs at least one task in
    // the list.
    const int64_t index = std::clamp<int64_t>(place.index, 1, numberOfTasks());
    // Must be worked out before the insertion, since renumbering changes the ids it compares.
    // Children are appended to the parent, so if its last child has id 9 and the block goes in at
    // 5, the new ones would stand after a child that follows them in the list.
    const bool parentNeedsSort
        = !parent->childTasks().isEmpty() && parent->childTasks().last()->taskId() > uint64_t(index);
    insertTasksAtIndex(block, index);
    renumberTasksFromIndex(index);
    // The block is the parent's new children, or a recurring summary task followed by its occurrences.
    const bool recurrence = block.first()->recurringSummary();
    parent->addChildTask(block.first());
    for (qsizetype position = 1; position < block.size(); ++position)
        (recurrence ? block.first().get() : parent)->addChildTask(block[position]);
    if (parentNeedsSort) {
        parent->sortChildTasks();
        parent->rebuildOutlineNumbers();
    }
    enterTasks(block, TaskEntry::Made);
    // The block lies in the list without gaps, so one range describes it: four tasks put in at 5
    // give 5 to 8. Callers build their undo step from these indexes.
    insertedIndexes.addRange(uint64_t(index), uint64_t(block.size()));
    // Only marks the work as due. The public commands recalculate once the whole insertion is
    // done.
    m_needsRebuild = true;
    m_needsRecalc = true;
}

QList<std::shared_ptr<PLTask>> PLProject::tasksOfPlainRepetition(const PLRecurringTaskData& data)
{
    QList<std::shared_ptr<PLTask>> tasks;
    // A count of zero or less runs no loop and gives an empty list, which insertRecurrenceBlock
    // accepts.
    const int64_t count = std::min(data.occurrences(), PLRecurringTaskMaxOccurrences);
    for (int64_t number = 1; number <= count; ++number) {
        // Every task gets the same start, as a plain repetition has no start dates of its own to
        // spread them over.
        auto task = PLTask::taskWithProject(
            this, repeatedTaskName(data.name(), uint64_t(number)), data.start(), data.duration());
        task->setDurationFormat(data.durationFormat());
        task->setCalendarIndex(data.calendarIndex());
        task->setIgnoreResourceCalendar(data.ignoreResourceCalendar());
        task->setIsNull(false);
        tasks.append(task);
    }
    return tasks;
}

QList<std::shared_ptr<PLTask>> PLProject::tasksOfRecurrence(const std::shared_ptr<PLRecurringTaskData>& data)
{
    // Values below 1 select the project calendar and the others are one higher than the calendar's
    // index, so 3 means calendarAtIndex(2).
    const std::shared_ptr<PLCalendar> calendar
        = data->calendarIndex() < 1 ? projectCalendar() : calendarAtIndex(data->calendarIndex() - 1);
    PLDateData dates;
    resetCalcDates(dates);
    dates.durationEnumerated = isElapsed(data->durationFormat());
    // Loads start, duration and finish into the shared dates for one task, so it has to run before
    // the setters that read them. The duration is set again each time so that nothing is carried
    // over from the previous task. With no calendar the finish is simply start plus duration.
    const auto datesFrom = [&](PLDateTime start) {
        dates.start = start;
        dates.duration = data->duration();
        dates.finish = calendar ? calendar->calculateFinish(dates).date : start + data->duration();
    };

    // The new tasks are made without undo steps or notifications of their own and have both on when they are
    // handed back, however this ends.
    std::list<PLQuietScope<PLTask>> silent;
    const auto summary = PLTask::taskWithProject(this);
    // Opened before the first setter so that none of them is recorded or announced. A std::list
    // never relocates its elements, so this scope stays in place while those of the occurrences
    // are added.
    silent.emplace_back(*summary, PLSwitchesOnAtEnd {});
    summary->setName(data->name());
    PLOutlineEdit(this).makeSummary(*summary);
    summary->setRecurringTaskData(data);
    // The summary starts out with the dates of a single occurrence at the definition's start.
    datesFrom(data->start());
    summary->setStart(dates.start);
    summary->setFinish(dates.finish);
    summary->setDuration(dates.duration);
    // Complete through its own start, which means no progress yet.
    summary->setCompleteThrough(dates.start);
    summary->setDurationFormat(data->durationFormat());
    // A manually scheduled task holds a second set of dates, filled from the same values so that
    // the two agree.
    if (summary->taskMode() == PLTaskMode::Manual) {
        summary->setManualStart(dates.start);
        summary->setManualFinish(dates.finish);
        summary->setManualDuration(dates.duration);
        summary->setManualStartText(QString());
        summary->setManualFinishText(QString());
        summary->setManualDurationText(QString());
    }
    summary->setCalendarIndex(data->calendarIndex());
    summary->setIgnoreResourceCalendar(data->ignoreResourceCalendar());
    summary->setDrawRollup(true);
    summary->setHideBar(true);
    summary->setIsNull(false);
    summary->setIsExpanded(true);
    summary->timephasedData()->removeAllItems();
    // The summary has to come first: insertRecurrenceBlock looks at the first task to recognise a
    // recurrence and puts the rest under it.
    QList<std::shared_ptr<PLTask>> tasks { summary };

    const PLConstraintType constraint
        = scheduleFromStart() ? PLConstraintType::StartNoEarlierThan : PLConstraintType::StartNoLaterThan;
    uint64_t number = 0;
    for (const PLDateTime start : data->startDates()) {
        // Counts the occurrences made, not the dates read, so skipped dates don't use up the
        // limit.
        if (number >= uint64_t(PLRecurringTaskMaxOccurrences))
            break;
        // A start that is no date makes no occurrence.
        if (start == PLNoDate)
            continue;
        datesFrom(start);
        auto occurrence = PLTask::taskWithProject(this);
        silent.emplace_back(*occurrence, PLSwitchesOnAtEnd {});
        // The number rises only here, after the date check, so names have no gaps: a valid date,
        // no date and another valid date give the suffixes -1 and -2.
        occurrence->setName(repeatedTaskName(data->name(), ++number));
        occurrence->setStart(dates.start);
        occurrence->setFinish(dates.finish);
        occurrence->setDuration(dates.duration);
        occurrence->setCompleteThrough(dates.start);
        occurrence->setDurationFormat(data->durationFormat());
        // An automatic task needs the constraint to tie it to its date when the schedule is
        // calculated. A manual one keeps the date in its manual values instead.
        if (occurrence->taskMode() == PLTaskMode::Automatic) {
            occurrence->setConstraintDate(dates.start);
            occurrence->setConstraintType(constraint);
        } else {
            occurrence->setManualStart(dates.start);
            occurrence->setManualFinish(dates.finish);
            occurrence->setManualDuration(dates.duration);
            occurrence->setManualStartText(QString());
            occurrence->setManualFinishText(QString());
            occurrence->setManualDurationText(QString());
        }
        occurrence->setCalendarIndex(data->calendarIndex());
        occurrence->setIgnoreResourceCalendar(data->ignoreResourceCalendar());
        occurrence->setRecurring(true);
        occurrence->setDrawRollup(true);
        occurrence->setIsNull(false);
        occurrence->timephasedData()->removeAllItems();
        tasks.append(occurrence);
    }
    // Ends the scopes while the tasks they refer to are still held by the list, so the switches
    // are on before the caller gets them.
    silent.clear();
    return tasks;
}

bool PLProject::addTasks(const PLRecurringTaskData& data, uint64_t rowIndex, PLIndexSet& insertedIndexes)
{
    PL_ASSERT(!m_tasks.isEmpty(), return false);
    // Inserts only: recalculation, the undo step and the notification are left to the caller. True
    // is returned even when no task was made.
    insertRecurrenceBlock(
        tasksOfPlainRepetition(data), recurrencePlaceForRow(recurrenceRow(rowIndex), nullptr), insertedIndexes);
    return true;
}

bool PLProject::addRecurringTasks(const std::shared_ptr<PLRecurringTaskData>& data, uint64_t rowIndex,
    PLIndexSet& insertedIndexes, PLTask* parentTask)
{
    PL_ASSERT(data && !m_tasks.isEmpty(), return false);
    // A null parentTask lets the row decide the parent.
    insertRecurrenceBlock(
        tasksOfRecurrence(data), recurrencePlaceForRow(recurrenceRow(rowIndex), parentTask), insertedIndexes);
    return true;
}

bool PLProject::addRecurringTasks(const std::shared_ptr<PLRecurringTaskData>& data, uint64_t atRow)
{
    // Everything is checked before the project is touched, so false means nothing changed.
    if (!data || m_tasks.isEmpty() || data->start() == PLNoDate)
        return false;
    PLIndexSet inserted;
    {
        // Gives the flag back its earlier value at the end of the block, so an enclosing batch
        // stays a batch, and the recalculation below runs after that.
        QScopedValueRollback multipleTasks(m_multipleTasks, true);
        if (data->recurrenceType() != PLRecurrenceType::None)
            addRecurringTasks(data, atRow, inserted, nullptr);
        else
            addTasks(*data, atRow, inserted);
    }
    recalcProject();
    applyTaskFilter();
    // A repetition of no tasks still leaves its (empty) step, as the dialog expects one.
    registerInverse([inserted](PLProject& project) { project.removeTasksAtIndexes(inserted); },
        QStringLiteral("PLUndoActionInsertTasks"));
    postNotification(PLNumberOfTasksDidChange);
    return true;
}

bool PLProject::updateRecurringTask(PLTask& task, const std::shared_ptr<PLRecurringTaskData>& data)
{
    if (!task.recurringSummary() || !data || data->start() == PLNoDate || task.project() != this)
        return false;
    // Position 0 is refused along with a task that isn't in the list, matching the lowest position
    // insertRecurrenceBlock uses.
    const uint64_t index = indexOfTask(&task);
    if (index == PLNotFound || index == 0)
        return false;
    // Read before the removal, as are the index and the checks; task isn't used once its row has
    // been removed.
    PLTask* parent = task.summaryTask() ? task.summaryTask() : projectTask().get();
    PLIndexSet inserted;
    // One calculation at the end, after the old tasks went and the new ones came.
    beginDeferredRecalc();
    {
        QScopedValueRollback multipleTasks(m_multipleTasks, true);
        removeTasksAtIndexes(PLIndexSet(index));
        // The new tasks take the old task's place in the list, under its summary, shown or not.
        const RecurrencePlace place { int64_t(index), parent };
        if (data->recurrenceType() != PLRecurrenceType::None)
            insertRecurrenceBlock(tasksOfRecurrence(data), place, inserted);
        else
            insertRecurrenceBlock(tasksOfPlainRepetition(*data), place, inserted);
    }
    // Closes the deferral opened above. The early returns all come before it opens, so none of
    // them leaves it pending.
    endDeferredRecalc();
    applyTaskFilter();
    // The indexes are captured by value and name the rows of the new tasks, including the new
    // summary if there is one.
    registerInverse([inserted](PLProject& project) { project.removeTasksAtIndexes(inserted); },
        QStringLiteral("PLUndoActionChangeRecurringTask"));
    postNotification(PLNumberOfTasksDidChange);
    return true;
}
