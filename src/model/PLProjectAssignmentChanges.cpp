/*
 * Changes the set of assignments of a task and redistributes work, duration or units to suit. Each
 * of the six alternatives runs its change inside applyAssignmentAlternative(), which fills one
 * undo record, silences the nested steps and then recalculates, registers undo and notifies once.
 * addAssignments() and removeAssignments() do the same bookkeeping themselves for the dialog and
 * sheets. A removal may be remembered with its record; applyAssignmentListChangeOption() later
 * takes the remembered change back and applies the chosen alternative in its place. Copies of
 * present assignments must enter the record before their values change.
 */
#include "document/PLDocument.h"
#include "foundation/PLDateData.h"
#include "model/PLAssignment.h"
#include "model/PLAssignmentUndoRecords.h"
#include "model/PLModelNotifications.h"
#include "model/PLProject.h"
#include "model/PLResource.h"
#include "model/PLTask.h"
#include "model/PLTimephasedData.h"

#include <algorithm>
#include <cmath>

// Adding and removing assignments under the work rules of the task, and the alternatives that the menu of
// the last assignment change offers for an addition or a removal.

namespace {

using AssignmentList = QList<std::shared_ptr<PLAssignment>>;

/// Whole minutes, halves away from zero.
double nearest(double minutes)
{
    return std::round(minutes);
}

/// Regular work per minute of duration; 0 below one minute.
double unitsOverDuration(const PLAssignment& assignment)
{
    return assignment.duration() < 1 ? 0.0
                                     : (assignment.work() - assignment.overtimeWork()) / double(assignment.duration());
}

bool isWorkAssignment(const PLAssignment& assignment)
{
    return assignment.resourceType() == PLResourceType::Work;
}

/// The task's work assignments that still have work to do.
AssignmentList unfinishedWorkAssignments(const PLTask& task)
{
    AssignmentList list;
    for (const auto& assignment : task.assignments()) {
        // An assignment whose work is all done is left out, so it neither gives work to the new
        // ones nor counts in the shares.
        if (isWorkAssignment(*assignment) && assignment->work() > assignment->actualWork())
            list.append(assignment);
    }
    return list;
}

/// A new assignment begins where the task is complete up to: its delay is the working time from the
/// task's start to that point. Answers the record with that start.
_PLDateData placeNewAssignment(PLAssignment& assignment, const PLTask& task)
{
    _PLDateData dates;
    dates.durationEnumerated = task.durationEnumerated();
    // A task without progress falls back to its own start. Both dates below are then equal, and no
    // working time is computed for the delay.
    const PLDateTime completeThrough = task.completeThrough() != PLNoDate ? task.completeThrough() : task.start();
    dates.start = assignment.startForDate(task.start(), 0);
    dates.finish = assignment.startForDate(completeThrough, 0);
    if (PLCalendar* calendar = assignment.calcCalendar(); calendar && dates.start < dates.finish)
        calendar->calculateDuration(dates);
    assignment.setDelay(dates.duration);
    // The record was used to measure the delay. It is now set up again with the start alone, so
    // that callers do not mistake the measured finish and duration for those of the assignment.
    dates.start = assignment.startForDate(completeThrough, 0);
    dates.finish = PLNoDate;
    dates.duration = 0;
    return dates;
}

/// Spans the new assignment from its placed start to the finish given, less the task's splits in that
/// span; answers the working minutes.
PLDuration spanNewAssignment(PLAssignment& assignment, const PLTask& task, _PLDateData& dates, PLDateTime finish)
{
    dates.finish = assignment.finishForDate(finish, 0);
    PLCalendar* calendar = assignment.calcCalendar();
    // The splits are asked for the span as moved by startForDate() and finishForDate(), the same
    // span whose working time is measured below.
    const PLDuration splits
        = task.timephasedData()->splitDurationInMinutesFromDate(dates.start, dates.finish, calendar);
    // Stays zero when there is no calendar or the span is empty.
    dates.duration = 0;
    if (calendar && dates.start < dates.finish)
        calendar->calculateDuration(dates);
    assignment.setStart(dates.start);
    assignment.setFinish(dates.finish);
    assignment.setSplitDuration(splits);
    // A span of 960 working minutes with 240 minutes of splits leaves 720. Splits longer than the
    // working time give 0, not a negative duration.
    const PLDuration duration = std::max<PLDuration>(dates.duration - splits, 0);
    assignment.setDuration(duration);
    return duration;
}

/// The new assignment takes the task's splits at the units and its values from them, then joins.
void settleNewAssignment(
    PLProject& project, const std::shared_ptr<PLAssignment>& assignment, const PLTask& task, double calcUnits)
{
    // The timephased values are built before the assignment joins the project, so it is added with
    // its dates, work and values in place.
    assignment->initTimephasedDataWithTimephasedData(*task.timephasedData(), calcUnits, true);
    assignment->timephasedDataDidChange(false);
    project.addAssignment(assignment);
}

} // namespace

// Common frame of the alternatives. The callback changes assignments and enters into the record
// what undo must remove, add or update; this method does everything that should happen once per
// change. It returns true even if the callback found nothing to redistribute.
bool PLProject::applyAssignmentAlternative(
    PLTask& task, bool addition, const std::function<void(PLAssignmentsUndoRecord&)>& apply)
{
    const std::shared_ptr<PLAssignmentsUndoRecord> record = assignmentUndoDictionaryWithTask(&task);
    const bool wasMultipleAssignments = m_multipleAssignments;
    const bool registerUndo = m_registerUndo;
    const bool notify = m_notify;
    // While the callback runs, the nested additions and removals find undo and notifications
    // turned off and a batch in progress, so they do not add steps of their own.
    m_multipleAssignments = true;
    m_ignoreAssignmentChange = true;
    m_registerUndo = false;
    m_notify = false;
    apply(*record);
    // Puts back the caller's values, except for the ignore flag, which is cleared whatever it was
    // before.
    auto restore = [&] {
        m_multipleAssignments = wasMultipleAssignments;
        m_ignoreAssignmentChange = false;
        m_registerUndo = registerUndo;
        m_notify = notify;
    };
    // After an addition the task is told while the flags are still silenced. After a removal the
    // caller's flags are back first and a recalculation is already marked as needed.
    if (addition) {
        task.assignmentsDidChange(true);
        restore();
    } else {
        restore();
        m_needsRecalc = true;
        task.assignmentsDidChange(true);
    }
    // Inside a larger batch the recalculation is left to whoever opened the batch.
    if (!m_multipleAssignments)
        recalcProject();
    // The closure shares ownership of the record, which keeps the removed assignments and the
    // copies alive as long as the undo step exists.
    if (m_registerUndo)
        registerInverse([record](PLProject& project) { project.updateAssignmentsForUndo(record); },
            QStringLiteral("PLUndoActionAlterAssignments"));
    if (m_notify)
        postNotification(PLNumberOfAssignmentsDidChange);
    return true;
}

// After an addition

bool PLProject::addAssignmentsDecreaseDurationAndKeepWork(const AssignmentList& added, PLTask& task)
{
    return applyAssignmentAlternative(task, true, [&](PLAssignmentsUndoRecord& record) {
        record.assignmentsToRemove.append(added);
        double newUnits = 0;
        for (const auto& assignment : added)
            newUnits += assignment->units();
        double presentUnits = 0;
        double remainingWork = 0;
        const AssignmentList present = unfinishedWorkAssignments(task);
        // The sums are complete before any work is set, because every share depends on the
        // remaining work as it was.
        for (const auto& assignment : present) {
            presentUnits += assignment->units();
            remainingWork += assignment->remainingWork();
        }
        // Without units there is nothing to share the work by: the present assignments stay.
        const double totalUnits = newUnits + presentUnits;
        const double workPerUnit = totalUnits > 0 ? remainingWork / totalUnits : 0;
        if (totalUnits > 0) {
            for (const auto& assignment : present) {
                // Undo gives the present assignments their values back too.
                record.assignmentsToUpdate.append(assignment->copy());
                assignment->saveValues();
                // Work already done stays with its assignment and only the remaining part is
                // shared. Each share is rounded by itself, so the total may shift slightly: 1000
                // minutes over three equal units become 333 each, 999 together.
                assignment->setWork(nearest(assignment->units() * workPerUnit) + assignment->actualWork());
                assignment->workDidChange(false);
            }
        }
        for (const auto& assignment : added) {
            _PLDateData dates = placeNewAssignment(*assignment, task);
            assignment->setWork(nearest(assignment->units() * workPerUnit));
            assignment->setCalcUnits(assignment->units());
            const double regularWork = assignment->work() - assignment->overtimeWork();
            // Regular work divided by units gives the duration, so 1200 minutes at 0.5 units take
            // 2400. Overtime does not lengthen it, and zero units give a duration of 0 instead of
            // a division by zero.
            assignment->setDuration(
                assignment->calcUnits() > 0 ? PLDuration(nearest(regularWork / assignment->calcUnits())) : 0);
            // calculateFinish() works on the placed start and this duration together with the
            // task's splits. The dates, split time and duration are then taken from the record, so
            // the duration must be stored there first.
            dates.duration = assignment->duration();
            task.timephasedData()->calculateFinish(&dates, assignment->calcCalendar());
            assignment->setStart(dates.start);
            assignment->setFinish(dates.finish);
            assignment->setSplitDuration(dates.splitDuration);
            assignment->setDuration(dates.duration);
            settleNewAssignment(*this, assignment, task, 1.0);
        }
    });
}

bool PLProject::addAssignmentsIncreaseWorkAndKeepDuration(const AssignmentList& added, PLTask& task)
{
    return applyAssignmentAlternative(task, true, [&](PLAssignmentsUndoRecord& record) {
        record.assignmentsToRemove.append(added);
        for (const auto& assignment : added) {
            _PLDateData dates = placeNewAssignment(*assignment, task);
            const PLDuration duration = spanNewAssignment(*assignment, task, dates, task.finish());
            assignment->setWork(nearest(double(duration) * assignment->units()));
            // Derived again from the rounded work, so it can differ from the units. Without
            // overtime, 5 minutes at 0.5 units give 2.5, rounded to 3, and 3 / 5 is 0.6.
            assignment->setCalcUnits(unitsOverDuration(*assignment));
            settleNewAssignment(*this, assignment, task, 1.0);
        }
    });
}

// Divides the remaining work evenly by head count, whatever units the assignments had. One present
// assignment with 2400 minutes left and one new one get 1200 minutes and a share of 0.5 each.
bool PLProject::addAssignmentsDecreaseUnitsAndKeepWorkAndDuration(const AssignmentList& added, PLTask& task)
{
    return applyAssignmentAlternative(task, true, [&](PLAssignmentsUndoRecord& record) {
        record.assignmentsToRemove.append(added);
        const AssignmentList present = unfinishedWorkAssignments(task);
        double remainingWork = 0;
        for (const auto& assignment : present)
            remainingWork += assignment->remainingWork();
        const qsizetype count = present.size() + added.size();
        // Prevents the division by zero below. The surrounding frame still completes its
        // recalculation and undo step.
        if (count == 0)
            return;
        const double share = 1.0 / double(count);
        const double workShare = nearest(remainingWork / double(count));
        PLDateTime latestFinish = task.finish();
        for (const auto& assignment : present) {
            record.assignmentsToUpdate.append(assignment->copy());
            assignment->setWork(assignment->actualWork() + workShare);
            // An assignment already begun keeps its units, and only its calculated units follow
            // the new work. With 600 minutes done, a share of 1200 and a duration of 3000, they
            // become 1800 / 3000, or 0.6.
            if (assignment->actualWork() == 0)
                assignment->setUnits(share);
            assignment->setCalcUnits(unitsOverDuration(*assignment));
            assignment->timephasedData()->entryDidChangeWork();
            assignment->calculateProgress();
            assignment->calculateCosts();
            // The new assignments are spanned to the latest finish among the task and its
            // unfinished assignments, which is why this loop runs before theirs.
            latestFinish = std::max(latestFinish, assignment->finish());
        }
        for (const auto& assignment : added) {
            _PLDateData dates = placeNewAssignment(*assignment, task);
            spanNewAssignment(*assignment, task, dates, latestFinish);
            assignment->setUnits(share);
            assignment->setWork(workShare);
            assignment->setCalcUnits(share);
            settleNewAssignment(*this, assignment, task, share);
        }
    });
}

// After a removal

AssignmentList PLProject::removeAssignmentsMovingWork(
    const AssignmentList& removed, PLTask& task, PLAssignmentsUndoRecord& record)
{
    double removedWork = 0;
    // Everything removed is recorded for undo, but only work assignments contribute minutes; the
    // amounts of material and cost assignments cannot be handed on as work.
    for (const auto& assignment : removed) {
        record.assignmentsToAdd.append(assignment);
        if (isWorkAssignment(*assignment))
            removedWork += assignment->work();
        removeAssignment(assignment);
    }
    AssignmentList remaining;
    double remainingUnits = 0;
    // Read after the removals, so the list holds just the assignments that stay.
    for (const auto& assignment : task.assignments()) {
        if (!isWorkAssignment(*assignment))
            continue;
        remaining.append(assignment);
        remainingUnits += assignment->units();
    }
    // Without units the work has nowhere to go by them: the remaining assignments stay.
    if (remaining.isEmpty() || removedWork <= 0 || remainingUnits <= 0)
        return {};
    // With 1200 minutes removed and remaining units of 1.0 and 0.5, there are 800 minutes per
    // unit, and the two gain 800 and 400. The results are not rounded here.
    const double workPerUnit = removedWork / remainingUnits;
    for (const auto& assignment : remaining) {
        record.assignmentsToUpdate.append(assignment->copy());
        assignment->saveValues();
        assignment->setWork(assignment->units() * workPerUnit + assignment->work());
    }
    return remaining;
}

bool PLProject::removeAssignmentsAndKeepWork(const AssignmentList& removed, PLTask& task)
{
    if (removed.isEmpty())
        return false;
    return applyAssignmentAlternative(task, false, [&](PLAssignmentsUndoRecord& record) {
        // Each assignment that took over work is updated through workDidChange(), the same step
        // removeAssignments() uses for effort-driven tasks.
        for (const auto& assignment : removeAssignmentsMovingWork(removed, task, record))
            assignment->workDidChange(false);
    });
}

// The work of the removed assignments leaves the task with them. The remaining ones keep their
// values, so no copies of them are recorded.
bool PLProject::removeAssignmentsAndKeepDuration(const AssignmentList& removed, PLTask& task)
{
    if (removed.isEmpty())
        return false;
    return applyAssignmentAlternative(task, false, [&](PLAssignmentsUndoRecord& record) {
        // The record takes the removed assignments too, so that undo brings them back.
        for (const auto& assignment : removed) {
            record.assignmentsToAdd.append(assignment);
            removeAssignment(assignment);
        }
    });
}

bool PLProject::removeAssignmentsAndKeepUnits(const AssignmentList& removed, PLTask& task)
{
    if (removed.isEmpty())
        return false;
    return applyAssignmentAlternative(task, false, [&](PLAssignmentsUndoRecord& record) {
        for (const auto& assignment : removeAssignmentsMovingWork(removed, task, record)) {
            // The raised work is set against the unchanged duration, so the calculated units grow:
            // 2400 minutes plus 2400 taken over, in a duration of 2400, give 2.0. The timephased
            // data is then told of the new work before progress and costs are calculated.
            assignment->setCalcUnits(unitsOverDuration(*assignment));
            assignment->timephasedData()->entryDidChangeWork();
            assignment->calculateProgress();
            assignment->calculateCosts();
        }
    });
}

// The operations of the assign-resources dialog and the sheets

bool PLProject::addAssignments(
    const AssignmentList& assignments, PLTaskType newTaskType, bool effortDriven, PLTask& task)
{
    if (assignments.isEmpty())
        return false;
    const bool wasMultipleAssignments = m_multipleAssignments;
    m_multipleAssignments = true;
    const std::shared_ptr<PLAssignmentsUndoRecord> record = assignmentUndoDictionaryWithTask(&task);
    record->assignmentsToRemove.append(assignments);
    // Copied before the loop below overwrites the values, so that undo can put the present
    // assignments back as they were.
    for (const auto& assignment : task.assignments())
        record->assignmentsToUpdate.append(assignment->copy());
    task.setTaskType(newTaskType);
    task.setEffortDriven(effortDriven);

    // Only values that differ are set, in the order dates, units, work and overtime. The duration
    // and the timephased data are settled once after them, not after each value.
    for (const auto& assignment : task.assignments()) {
        PLAssignment& present = *assignment;
        const PLAssignmentDialogValues& wanted = present.dialogValues();
        // A date that was not computed is no date to move to.
        if (wanted.newStart != PLNoDate && wanted.newStart != present.start()) {
            present.setStart(wanted.newStart);
            present.setDelay(wanted.newDelay);
            present.timephasedData()->entryDidChangeStart();
        }
        if (wanted.newFinish != PLNoDate && wanted.newFinish != present.finish()) {
            present.setFinish(wanted.newFinish);
            present.timephasedData()->entryDidChangeFinish();
        }
        // Cost assignments take just a cost. Material assignments take units and work, but
        // overtime applies to work resources alone.
        if (present.resourceType() == PLResourceType::Cost) {
            if (wanted.newCost != present.cost())
                present.setCost(wanted.newCost);
        } else {
            if (wanted.newUnits != present.units()) {
                present.setUnits(wanted.newUnits);
                present.timephasedData()->entryDidChangeUnits();
            }
            if (wanted.newWork != present.work())
                present.setWork(wanted.newWork);
            if (isWorkAssignment(present) && wanted.newOvertimeWork != present.overtimeWork())
                present.setOvertimeWork(wanted.newOvertimeWork);
        }
        present.calculateDuration();
        present.timephasedDataDidChange(false);
    }
    for (const auto& assignment : assignments)
        addAssignment(assignment);

    // The batch flag is restored before the task and the project are told, so the recalculation
    // below can run unless an outer batch is still open.
    m_multipleAssignments = wasMultipleAssignments;
    m_needsRecalc = true;
    task.assignmentsDidChange(false);
    if (!m_multipleAssignments)
        recalcProject();
    if (m_registerUndo)
        registerInverse([record](PLProject& project) { project.updateAssignmentsForUndo(record); },
            QStringLiteral("PLUndoActionAddAssignments"));
    if (m_notify)
        postNotification(PLNumberOfAssignmentsDidChange);
    return true;
}

// Removes the assignments and, for an effort-driven task, passes their work on to those that stay.
// It also remembers the removal where the alternatives can apply.
bool PLProject::removeAssignments(const AssignmentList& assignments, PLTask& task)
{
    if (assignments.isEmpty())
        return false;
    const bool wasMultipleAssignments = m_multipleAssignments;
    m_multipleAssignments = true;
    const std::shared_ptr<PLAssignmentsUndoRecord> record = assignmentUndoDictionaryWithTask(&task);
    AssignmentList removedWork;
    AssignmentList remaining;
    // Summary and hammock tasks just lose the assignments. Both work lists stay empty, so no
    // alternatives are remembered for them.
    if (task.summary() || task.taskMode() == PLTaskMode::Hammock) {
        for (const auto& assignment : assignments) {
            record->assignmentsToAdd.append(assignment);
            removeAssignment(assignment);
        }
    } else {
        for (const auto& assignment : assignments) {
            if (isWorkAssignment(*assignment))
                removedWork.append(assignment);
        }
        if (task.effortDriven()) {
            remaining = removeAssignmentsMovingWork(assignments, task, *record);
            for (const auto& assignment : std::as_const(remaining))
                assignment->workDidChange(false);
        } else {
            for (const auto& assignment : assignments) {
                record->assignmentsToAdd.append(assignment);
                removeAssignment(assignment);
            }
        }
        // Nothing was moved, either because the task is not effort-driven or because there was no
        // work or no units to move it by. The work assignments still present are collected to
        // decide below whether alternatives make sense.
        if (remaining.isEmpty()) {
            for (const auto& assignment : task.assignments()) {
                if (isWorkAssignment(*assignment))
                    remaining.append(assignment);
            }
        }
    }
    m_multipleAssignments = wasMultipleAssignments;
    m_needsRecalc = true;
    task.assignmentsDidChange(true);
    if (!m_multipleAssignments)
        recalcProject();

    // The previous change is forgotten even when this removal does not qualify, so the menu cannot
    // act on an outdated record.
    resetLastAssignmentChange();
    // Alternatives need work that was removed, someone left to take it over, and an automatic task
    // that is not yet complete.
    if (task.taskMode() == PLTaskMode::Automatic && !removedWork.isEmpty() && !remaining.isEmpty()
        && task.percentComplete() <= 99 && !task.summary()) {
        record->removedAssignments = removedWork;
        // Type 2 marks a removal; applyAssignmentListChangeOption() treats type 1 as an addition.
        // The record is the same object that undo uses, so both start from the same saved state.
        registerLastAssignmentChange(2, std::static_pointer_cast<PLTask>(task.shared_from_this()),
            { { PLAssignmentListChangeRecordKey, QVariant::fromValue(record) } });
    }
    if (m_registerUndo) {
        if (m_document)
            m_document->setIsAssignmentChange(true);
        registerInverse([record](PLProject& project) { project.updateAssignmentsForUndo(record); },
            QStringLiteral("PLUndoActionRemoveAssignments"));
    }
    if (m_notify)
        postNotification(PLNumberOfAssignmentsDidChange);
    return true;
}

// The remembered addition or removal

void PLProject::applyAssignmentListChangeOption(uint64_t option)
{
    const auto record = m_lastAssignmentChangeUndoDictionary.value(PLAssignmentListChangeRecordKey)
                            .value<std::shared_ptr<PLAssignmentsUndoRecord>>();
    auto* task = static_cast<PLTask*>(m_lastAssignmentChangeEntry.get());
    // Without a remembered change the task and the flags are left untouched.
    if (!record || !task)
        return;
    const bool addition = m_lastAssignmentChangeType == 1;
    const bool registerUndo = m_registerUndo;
    const bool notify = m_notify;
    // Taking back the change must neither register an undo step nor notify.
    m_registerUndo = false;
    m_notify = false;
    // The added ones come back as copies each time, so that every choice starts from the same values; the
    // removed ones are the very assignments the task had.
    AssignmentList assignments;
    if (addition) {
        for (const auto& assignment : std::as_const(record->newAssignments))
            assignments.append(assignment->copy());
    } else {
        assignments = record->removedAssignments;
    }
    updateAssignmentsForUndo(record);
    // Notifications return before the alternative runs, so it posts its change. Undo stays off
    // until the end, so the record the alternative builds for itself is not registered.
    m_notify = notify;
    using Alternative = bool (PLProject::*)(const AssignmentList&, PLTask&);
    // The order of both tables is the numbering of the options, so an entry cannot move without
    // changing what an option number does.
    static constexpr Alternative additions[] = { &PLProject::addAssignmentsDecreaseDurationAndKeepWork,
        &PLProject::addAssignmentsIncreaseWorkAndKeepDuration,
        &PLProject::addAssignmentsDecreaseUnitsAndKeepWorkAndDuration };
    static constexpr Alternative removals[] = { &PLProject::removeAssignmentsAndKeepWork,
        &PLProject::removeAssignmentsAndKeepDuration, &PLProject::removeAssignmentsAndKeepUnits };
    // Another option number leaves the task as it was before the change.
    if (option >= 1 && option <= 3) {
        const Alternative alternative = addition ? additions[option - 1] : removals[option - 1];
        (this->*alternative)(assignments, *task);
    }
    m_registerUndo = registerUndo;
}
