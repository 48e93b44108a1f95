/*
 * Carries out edits to a task's assignment list and fills an undo record as it goes: copies of the
 * assignments it will alter, the ones that join and the ones that leave. updateAssignmentsOfTask
 * compares a wanted list with the present one, applies the difference and may remember it;
 * applyAssignmentListChangeOption later puts the task back from that record and runs one of six
 * alternatives, which share applyAssignmentAlternative. Scoped changes of the project's flags hold
 * back recalculation, undo and notifications while a batch runs, so the follow-up steps must come
 * after those scopes end. A new assignment gets its dates, work and units first, then its
 * time-phased data, and joins the project last.
 */
#include "foundation/PLDateData.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/undo/PLAssignmentUndoRecords.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <optional>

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
    // The guard avoids a division by zero. Work of 540 minutes with 60 of overtime over a duration
    // of 480 gives (540 - 60) / 480 = 1.0.
    return assignment.duration() < 1 ? 0.0
                                     : (assignment.work() - assignment.overtimeWork()) / double(assignment.duration());
}

bool isWorkAssignment(const PLAssignment& assignment)
{
    // Sharing of work by units concerns this kind alone; materials and costs get their work from a
    // quantity or an amount instead.
    return assignment.resourceType() == PLResourceType::Work;
}

/// The task's work assignments that still have work to do.
AssignmentList unfinishedWorkAssignments(const PLTask& task)
{
    AssignmentList list;
    for (const auto& assignment : task.assignments()) {
        // The comparison is strict, so an assignment with 480 minutes of work and 480 done is left
        // out. It has nothing left to share, and its units would make the others' part of the
        // remaining work smaller.
        if (isWorkAssignment(*assignment) && assignment->work() > assignment->actualWork())
            list.append(assignment);
    }
    return list;
}

/// A new assignment begins where the task is complete up to: its delay is the working time from the
/// task's start to that point. Answers the record with that start.
PLDateData placeNewAssignment(PLAssignment& assignment, const PLTask& task)
{
    PLDateData dates;
    dates.durationEnumerated = task.durationEnumerated();
    // A task without a complete-through date counts as complete up to its start, which leaves no
    // span to measure for the delay.
    const PLDateTime completeThrough = task.completeThrough() != PLNoDate ? task.completeThrough() : task.start();
    dates.start = assignment.startForDate(task.start(), 0);
    dates.finish = assignment.startForDate(completeThrough, 0);
    // The calendar may be null, and a finish that is not after the start has no working time
    // between. In both cases the delay is the duration a fresh PLDateData carries.
    if (PLCalendar* calendar = assignment.calcCalendar(); calendar && dates.start < dates.finish)
        calendar->calculateDuration(dates);
    assignment.setDelay(dates.duration);
    // The same record is used twice. Its start and finish served to measure the delay; now it gets
    // the real start, and finish and duration are cleared so that the caller's next calculation
    // does not begin from the delay.
    dates.start = assignment.startForDate(completeThrough, 0);
    dates.finish = PLNoDate;
    dates.duration = 0;
    return dates;
}

/// Spans the new assignment from its placed start to the finish given, less the task's splits in that
/// span; answers the working minutes.
PLDuration spanNewAssignment(PLAssignment& assignment, const PLTask& task, PLDateData& dates, PLDateTime finish)
{
    // The start in dates must already be set, as placeNewAssignment leaves it. The finish and
    // duration are written into the caller's record as well as into the assignment.
    dates.finish = assignment.finishForDate(finish, 0);
    PLCalendar* calendar = assignment.calcCalendar();
    const PLDuration splits
        = task.timephasedData()->splitDurationInMinutesFromDate(dates.start, dates.finish, calendar);
    // With no calendar, or with a finish that is not after the start, this zero stays and the
    // assignment ends up with a duration of 0.
    dates.duration = 0;
    if (calendar && dates.start < dates.finish)
        calendar->calculateDuration(dates);
    assignment.setStart(dates.start);
    assignment.setFinish(dates.finish);
    assignment.setSplitDuration(splits);
    // The duration counts working minutes without the gaps: 960 minutes between the dates with 240
    // of splits give 720. Splits longer than the span give 0, not a negative duration.
    const PLDuration duration = std::max<PLDuration>(dates.duration - splits, 0);
    assignment.setDuration(duration);
    return duration;
}

/// The new assignment takes the task's splits at the units and its values from them, then joins.
void settleNewAssignment(
    PLProject& project, const std::shared_ptr<PLAssignment>& assignment, const PLTask& task, double calcUnits)
{
    // Dates, work and units have to be set before this call. The time-phased data is built and its
    // values taken over before the project gets the assignment, so it does not join half filled.
    assignment->initTimephasedDataWithTimephasedData(*task.timephasedData(), calcUnits, true);
    assignment->timephasedDataDidChange(false);
    project.addAssignment(assignment);
}

/// Takes the assignments out of the project and records them, at the places they had, for the replay that
/// adds them back.
void removeIntoRecord(PLProject& project, const AssignmentList& removed, PLAssignmentsUndoRecord& record)
{
    // The record is filled while the assignments are still in the project, because their places
    // can no longer be read once they are removed.
    record.recordAssignmentsToAdd(removed, project);
    for (const auto& assignment : removed)
        project.removeAssignment(assignment);
}

} // namespace

// The common frame of the six alternatives. It makes the record, lets apply change the assignments
// with undo and notifications off, then updates the task, recalculates, registers the one undo
// step and notifies. Each alternative must itself put into the record whatever it adds, removes or
// alters among the work assignments; the other kinds are copied here.
bool PLProject::applyAssignmentAlternative(
    PLTask& task, bool addition, const std::function<void(PLAssignmentsUndoRecord&)>& apply)
{
    const std::shared_ptr<PLAssignmentsUndoRecord> record = assignmentUndoDictionaryWithTask(&task);
    // The materials and costs follow the task's new span: undo gives them their values back with the rest.
    for (const auto& assignment : task.assignments()) {
        if (!isWorkAssignment(*assignment))
            record->assignmentsToUpdate.append(assignment->copy());
    }
    {
        // A silent batch; an addition lets the task take its assignments' values inside it, a removal after.
        QScopedValueRollback multipleAssignments(m_multipleAssignments, true);
        // These flags go back to their former values at the closing brace, also when apply returns
        // early or throws. The steps below the block therefore see the caller's settings again.
        QScopedValueRollback ignoreAssignmentChange(m_ignoreAssignmentChange, true);
        QScopedValueRollback registerUndo(m_registerUndo, false);
        QScopedValueRollback notify(m_notify, false);
        apply(*record);
        if (addition)
            task.assignmentsDidChange(true);
    }
    if (!addition) {
        // The removal's update runs outside the silent batch, with the project already marked for
        // recalculation.
        m_needsRecalc = true;
        task.assignmentsDidChange(true);
    }
    // The flag has its outer value again here. Inside a larger batch it is still true, and the
    // recalculation is left to whoever opened that batch.
    if (!m_multipleAssignments)
        recalcProject();
    // The closure holds the record by shared pointer, which keeps it alive for as long as the undo
    // step exists. When the alternative is chosen from the menu, the flag is false and no step is
    // registered.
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
    // Keeps the total remaining work and shares it by units over the unfinished present
    // assignments and the added ones. With 960 minutes left on one assignment of 1 unit and a new
    // one of 1 unit, workPerUnit is 960 / 2 = 480 and each has 480 minutes to do.
    return applyAssignmentAlternative(task, true, [&](PLAssignmentsUndoRecord& record) {
        record.assignmentsToRemove.append(added);
        double newUnits = 0;
        for (const auto& assignment : added)
            newUnits += assignment->units();
        double presentUnits = 0;
        double remainingWork = 0;
        const AssignmentList present = unfinishedWorkAssignments(task);
        for (const auto& assignment : present) {
            presentUnits += assignment->units();
            remainingWork += assignment->remainingWork();
        }
        // Without units there is nothing to share the work by: the present assignments stay.
        const double totalUnits = newUnits + presentUnits;
        // Zero total units would divide by zero. The added assignments then get no work, and so a
        // duration of 0.
        const double workPerUnit = totalUnits > 0 ? remainingWork / totalUnits : 0;
        if (totalUnits > 0) {
            for (const auto& assignment : present) {
                // Undo gives the present assignments their values back too.
                record.assignmentsToUpdate.append(assignment->copy());
                // The old values are saved before setWork replaces the work, and workDidChange
                // follows once the new work is in place.
                assignment->saveValues();
                // Just the remaining work was shared, so the work already done is added back: a
                // share of 480 with 240 done gives a work of 720.
                assignment->setWork(nearest(assignment->units() * workPerUnit) + assignment->actualWork());
                assignment->workDidChange(false);
            }
        }
        for (const auto& assignment : added) {
            PLDateData dates = placeNewAssignment(*assignment, task);
            assignment->setWork(nearest(assignment->units() * workPerUnit));
            assignment->setCalcUnits(assignment->units());
            const double regularWork = assignment->work() - assignment->overtimeWork();
            // The duration follows from the regular work, and the units cancel out: at 480 per
            // unit, an assignment of 0.5 units gets 240 minutes of work and 240 / 0.5 = 480
            // minutes of duration. Zero units give a duration of 0 instead of a division by zero.
            assignment->setDuration(
                assignment->calcUnits() > 0 ? PLDuration(nearest(regularWork / assignment->calcUnits())) : 0);
            dates.duration = assignment->duration();
            // Start and duration go in; the finish and split duration are read back from the same
            // record. The duration is read back too, so the assignment ends with the value that
            // belongs to this finish.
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
    // The present work assignments are not altered, so none of them is copied into the record.
    // Each added one runs from its placed start to the task's finish and brings new work of its
    // own: 2400 minutes at 0.5 units add 1200 minutes of work.
    return applyAssignmentAlternative(task, true, [&](PLAssignmentsUndoRecord& record) {
        record.assignmentsToRemove.append(added);
        for (const auto& assignment : added) {
            PLDateData dates = placeNewAssignment(*assignment, task);
            const PLDuration duration = spanNewAssignment(*assignment, task, dates, task.finish());
            assignment->setWork(nearest(double(duration) * assignment->units()));
            // The units are worked out again from the rounded work, so that they agree with the
            // work and duration actually stored. 333 minutes at 0.33 units make 109.89, stored as
            // 110, and so 110 / 333, about 0.3303.
            assignment->setCalcUnits(unitsOverDuration(*assignment));
            settleNewAssignment(*this, assignment, task, 1.0);
        }
    });
}

bool PLProject::addAssignmentsDecreaseUnitsAndKeepWorkAndDuration(const AssignmentList& added, PLTask& task)
{
    // Shares the remaining work in equal parts, whatever units the assignments had. Remaining work
    // of 960 and 480 with one assignment added makes three parts: 1440 / 3 = 480 minutes each, at
    // a share of 1/3.
    return applyAssignmentAlternative(task, true, [&](PLAssignmentsUndoRecord& record) {
        record.assignmentsToRemove.append(added);
        const AssignmentList present = unfinishedWorkAssignments(task);
        double remainingWork = 0;
        for (const auto& assignment : present)
            remainingWork += assignment->remainingWork();
        const qsizetype count = present.size() + added.size();
        // This return leaves just the lambda. The frame around it still updates the task and
        // finishes the operation.
        if (count == 0)
            return;
        const double share = 1.0 / double(count);
        const double workShare = nearest(remainingWork / double(count));
        // Begins with the task's finish and moves out if a present assignment ends later, so that
        // the added ones can span up to the last of them.
        PLDateTime latestFinish = task.finish();
        for (const auto& assignment : present) {
            record.assignmentsToUpdate.append(assignment->copy());
            assignment->setWork(assignment->actualWork() + workShare);
            // An assignment with work already done keeps its units; its calculated units on the
            // next step still follow the smaller work.
            if (assignment->actualWork() == 0)
                assignment->setUnits(share);
            // The duration is not set here, so less work lowers the calculated units: 480 minutes
            // of regular work over a duration of 960 give 0.5.
            assignment->setCalcUnits(unitsOverDuration(*assignment));
            assignment->timephasedData()->entryDidChangeWork();
            assignment->calculateProgress();
            assignment->calculateCosts();
            // Read after the new work has gone into the time-phased data, so that it is the finish
            // that results from the change.
            latestFinish = std::max(latestFinish, assignment->finish());
        }
        for (const auto& assignment : added) {
            PLDateData dates = placeNewAssignment(*assignment, task);
            // The answered duration is not needed: the work is the equal share and does not come
            // from the span, unlike in the alternative that increases work.
            spanNewAssignment(*assignment, task, dates, latestFinish);
            assignment->setUnits(share);
            assignment->setWork(workShare);
            assignment->setCalcUnits(share);
            // The time-phased data is built at the same share that was set as the calculated
            // units.
            settleNewAssignment(*this, assignment, task, share);
        }
    });
}

// After a removal

AssignmentList PLProject::removeAssignmentsMovingWork(
    const AssignmentList& removed, PLTask& task, PLAssignmentsUndoRecord& record)
{
    // The work is summed before the removal and includes the part already done. Materials and
    // costs in the list are removed too but hand on no work.
    double removedWork = 0;
    for (const auto& assignment : removed) {
        if (isWorkAssignment(*assignment))
            removedWork += assignment->work();
    }
    // Removing first means that the loop below meets just the assignments that stay, without
    // having to compare against the removed list.
    removeIntoRecord(*this, removed, record);
    AssignmentList remaining;
    double remainingUnits = 0;
    for (const auto& assignment : task.assignments()) {
        if (!isWorkAssignment(*assignment))
            continue;
        remaining.append(assignment);
        remainingUnits += assignment->units();
    }
    // Without units the work has nowhere to go by them: the remaining assignments stay.
    if (remaining.isEmpty() || removedWork <= 0 || remainingUnits <= 0)
        return {};
    // The work moves in proportion to units. With 480 minutes removed and remaining units of 1 and
    // 0.5, workPerUnit is 480 / 1.5 = 320, and the two gain 320 and 160 minutes.
    const double workPerUnit = removedWork / remainingUnits;
    for (const auto& assignment : remaining) {
        record.assignmentsToUpdate.append(assignment->copy());
        assignment->saveValues();
        assignment->setWork(assignment->units() * workPerUnit + assignment->work());
    }
    // The work is set but its consequences are not: the caller must finish each returned
    // assignment, either through workDidChange or by new calculated units. An empty answer means
    // that no work was moved.
    return remaining;
}

bool PLProject::removeAssignmentsAndKeepWork(const AssignmentList& removed, PLTask& task)
{
    // Refusing an empty list here, before a record exists, avoids an undo step and a notification
    // for a change that did nothing.
    if (removed.isEmpty())
        return false;
    return applyAssignmentAlternative(task, false, [&](PLAssignmentsUndoRecord& record) {
        // The loop works on the returned list itself, which lives until the loop ends. The removal
        // has already taken place when the first assignment is visited.
        for (const auto& assignment : removeAssignmentsMovingWork(removed, task, record))
            assignment->workDidChange(false);
    });
}

bool PLProject::removeAssignmentsAndKeepDuration(const AssignmentList& removed, PLTask& task)
{
    if (removed.isEmpty())
        return false;
    // The remaining assignments are left alone, so the work of the removed ones leaves the task
    // with them.
    return applyAssignmentAlternative(task, false, [&](PLAssignmentsUndoRecord& record) {
        // The record takes the removed assignments too, so that undo brings them back.
        removeIntoRecord(*this, removed, record);
    });
}

bool PLProject::removeAssignmentsAndKeepUnits(const AssignmentList& removed, PLTask& task)
{
    if (removed.isEmpty())
        return false;
    return applyAssignmentAlternative(task, false, [&](PLAssignmentsUndoRecord& record) {
        for (const auto& assignment : removeAssignmentsMovingWork(removed, task, record)) {
            // The duration stays and the calculated units take up the moved work: 480 minutes plus
            // 480 moved over a duration of 480 give 2.0. units() itself is not set. This is the
            // difference from removeAssignmentsAndKeepWork, which hands the change to
            // workDidChange.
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
    // Held in an optional so that the batch can be ended by reset() partway through the function,
    // before the task is updated and the project recalculated.
    std::optional<QScopedValueRollback<bool>> multipleAssignments(std::in_place, m_multipleAssignments, true);
    // The record and the copies are made before the task type, the effort flag or any assignment
    // changes; later copies would hold the new values.
    const std::shared_ptr<PLAssignmentsUndoRecord> record = assignmentUndoDictionaryWithTask(&task);
    record->assignmentsToRemove.append(assignments);
    for (const auto& assignment : task.assignments())
        record->assignmentsToUpdate.append(assignment->copy());
    task.setTaskType(newTaskType);
    task.setEffortDriven(effortDriven);

    // The wanted values must be in dialogValues() before the call. Each is compared first, so an
    // unchanged value sets nothing off. The dates go first, then units, work and overtime, and the
    // duration is calculated once at the end from the result.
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
        if (present.resourceType() == PLResourceType::Cost) {
            // A cost assignment takes just its amount from the dialog; the units and work steps of
            // the other branch are passed over.
            if (wanted.newCost != present.cost())
                present.setCost(wanted.newCost);
        } else {
            if (wanted.newUnits != present.units()) {
                present.setUnits(wanted.newUnits);
                present.timephasedData()->entryDidChangeUnits();
            }
            // Compared with the work as it stands after the units step. If new units have changed
            // the work, the wanted work is set again and has the last word.
            if (wanted.newWork != present.work())
                present.setWork(wanted.newWork);
            if (isWorkAssignment(present) && wanted.newOvertimeWork != present.overtimeWork())
                present.setOvertimeWork(wanted.newOvertimeWork);
        }
        present.calculateDuration();
        present.timephasedDataDidChange(false);
    }
    // The new assignments join as they come. Nothing here sizes or places them, so the caller has
    // to give them their dates, work and units.
    for (const auto& assignment : assignments)
        addAssignment(assignment);

    // The task's update and the test for recalculation below must see the caller's flag, not the
    // one set for this batch.
    multipleAssignments.reset();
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

bool PLProject::removeAssignments(const AssignmentList& assignments, PLTask& task)
{
    // updateAssignmentsOfTask calls this without looking at its list first, so an empty list has
    // to be a harmless case.
    if (assignments.isEmpty())
        return false;
    std::optional<QScopedValueRollback<bool>> multipleAssignments(std::in_place, m_multipleAssignments, true);
    const std::shared_ptr<PLAssignmentsUndoRecord> record = assignmentUndoDictionaryWithTask(&task);
    AssignmentList removedWork;
    AssignmentList remaining;
    // Summary and hammock tasks just lose the assignments: no work moves to the others. Both local
    // lists stay empty, so such a removal is not remembered for the menu.
    if (task.summary() || task.taskMode() == PLTaskMode::Hammock) {
        removeIntoRecord(*this, assignments, *record);
    } else {
        for (const auto& assignment : assignments) {
            if (isWorkAssignment(*assignment))
                removedWork.append(assignment);
        }
        // An effort-driven task keeps its work by moving it to those that stay. Without that flag
        // the removed work leaves the task.
        if (task.effortDriven()) {
            remaining = removeAssignmentsMovingWork(assignments, task, *record);
            for (const auto& assignment : std::as_const(remaining))
                assignment->workDidChange(false);
        } else {
            removeIntoRecord(*this, assignments, *record);
        }
        // Reached when the task is not effort-driven or when no work could be moved. The list is
        // then collected just to tell whether a work assignment is left, which the test for
        // remembering the change needs.
        if (remaining.isEmpty()) {
            for (const auto& assignment : task.assignments()) {
                if (isWorkAssignment(*assignment))
                    remaining.append(assignment);
            }
        }
    }
    multipleAssignments.reset();
    m_needsRecalc = true;
    task.assignmentsDidChange(true);
    // Once its last assignment goes, the task's own distribution carries it, and each move of it puts the
    // manual dates where it lands. They go there now, so that the task moved away and back by a later edit
    // and its undo comes back with the very dates it had after this removal.
    if (task.taskMode() == PLTaskMode::Automatic && !task.summary() && task.assignments().isEmpty()) {
        task.setManualStart(task.start());
        task.setManualFinish(task.finish());
    }
    if (!m_multipleAssignments)
        recalcProject();

    // The earlier remembered change is dropped even if this removal is not remembered, since its
    // record describes an assignment list that is no longer there.
    resetLastAssignmentChange();
    if (task.taskMode() == PLTaskMode::Automatic && !removedWork.isEmpty() && !remaining.isEmpty()
        && task.percentComplete() <= 99 && !task.summary()) {
        // The assignments themselves are kept, not copies. The same record serves both the undo
        // step and the menu, through shared pointers.
        record->removedAssignments = removedWork;
        // Type 2 stands for a removal and 1 for an addition; applyAssignmentListChangeOption
        // chooses its table of alternatives by it.
        registerLastAssignmentChange(2, std::static_pointer_cast<PLTask>(task.shared_from_this()),
            { { PLAssignmentListChangeRecordKey, QVariant::fromValue(record) } });
    }
    if (m_registerUndo) {
        // A project may have no document. The mark is set just when an undo step is registered,
        // and before that step is.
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
    // A missing key or a value of another type gives a null pointer here, which the test below
    // turns into doing nothing.
    const auto record = m_lastAssignmentChangeUndoDictionary.value(PLAssignmentListChangeRecordKey)
                            .value<std::shared_ptr<PLAssignmentsUndoRecord>>();
    auto* task = static_cast<PLTask*>(m_lastAssignmentChangeEntry.get());
    if (!record || !task)
        return;
    const bool addition = m_lastAssignmentChangeType == 1;
    // The choice replaces the change: neither the putting back nor the alternative is an undo step.
    QScopedValueRollback registerUndo(m_registerUndo, false);
    std::optional<QScopedValueRollback<bool>> notify(std::in_place, m_notify, false);
    // The added ones come back as copies each time, so that every choice starts from the same values; the
    // removed ones are the very assignments the task had.
    AssignmentList assignments;
    if (addition) {
        for (const auto& assignment : std::as_const(record->newAssignments))
            assignments.append(assignment->copy());
    } else {
        assignments = record->removedAssignments;
    }
    // Puts the task back to the state before the change, with notifications off. The list for the
    // alternative was gathered beforehand, since this call is handed the whole record.
    updateAssignmentsForUndo(record);
    // Notifications return before the alternative runs, so listeners hear once, about the final
    // state. Undo stays off until the function ends.
    notify.reset();
    using Alternative = bool (PLProject::*)(const AssignmentList&, PLTask&);
    // The order of both tables is the option number less one: option 1 on an addition keeps the
    // work and shortens the duration, option 2 adds work, option 3 lowers the units. A new entry
    // in the middle would shift the meaning of the numbers after it.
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
}

// The assignments of a task made equal to a wanted list (the resources typed into a task's cell, the
// assign-resources dialog)

namespace {

/// The first assignment of the list that stands for the same task and resource.
std::shared_ptr<PLAssignment> equalAssignment(const PLAssignment& assignment, const AssignmentList& list)
{
    for (const auto& element : list) {
        // Null elements are skipped, so lists with gaps are accepted. Without a match the answer
        // is null, which callers use as the test for "not in the list".
        if (element && assignment.isEqual(*element))
            return element;
    }
    return nullptr;
}

/// A new work assignment of a task that has no other work assignment (or sums or spans others): it takes
/// the task's dates and, when the task has work, its share of that work.
void sizeFirstWorkAssignment(PLAssignment& assignment, const PLTask& task, qsizetype newCount)
{
    // True when the task has no work to hand out, or is a summary. The assignment then makes its
    // own work from duration and units.
    const bool ownWork = task.work() <= 0 || task.summary();
    // An effort-driven task divides its work among the new assignments, so 2400 minutes over three
    // give 800 each. Otherwise each new assignment gets the task's whole work.
    const auto taskWorkShare
        = [&] { return task.effortDriven() ? nearest(task.work() / double(newCount)) : task.work(); };
    assignment.setDelay(0);
    assignment.setStart(assignment.startForDate(task.start(), 0));
    PLCalendar* calendar = assignment.calcCalendar();
    PLDateData dates;
    dates.durationEnumerated = task.durationEnumerated();
    if (task.taskType() == PLTaskType::FixedDuration) {
        dates.start = assignment.start();
        // A first finish, needed to measure the splits. It also remains as the final one when
        // there is no calendar to calculate from.
        dates.finish = assignment.finishForDate(task.finish(), 0);
        const PLDuration splits
            = task.timephasedData()->splitDurationInMinutesFromDate(dates.start, dates.finish, calendar);
        // The splits are added so that the calendar walks over them, and taken off again for the
        // stored duration. With 960 minutes remaining and 240 of splits, the finish is sought 1200
        // minutes after the start.
        dates.duration = task.remainingDuration() + splits;
        if (calendar)
            calendar->calculateFinish(dates);
        assignment.setFinish(dates.finish);
        assignment.setDuration(std::max<PLDuration>(dates.duration - splits, 0));
        if (ownWork) {
            assignment.setCalcUnits(assignment.units());
            assignment.setWork(nearest(double(assignment.duration()) * assignment.calcUnits()));
        } else {
            // In a fixed-duration task the work is given and the duration stands, so the units are
            // what follows.
            assignment.setWork(taskWorkShare());
            assignment.setCalcUnits(unitsOverDuration(assignment));
        }
        return;
    }
    assignment.setCalcUnits(assignment.units());
    if (ownWork) {
        assignment.setWork(nearest(double(task.duration()) * assignment.calcUnits()));
    } else {
        // With a single new assignment these units give back the task's duration: work of 960 over
        // a duration of 480 makes 2.0 units, and 960 / 2.0 is 480 minutes again.
        assignment.setWork(taskWorkShare());
        // Single precision, as the units of the task's own work were always taken.
        assignment.setCalcUnits(
            task.duration() > 0 ? double(float(task.work()) / float(task.duration())) : assignment.units());
    }
    const double regularWork = assignment.work() - assignment.overtimeWork();
    // For the other task types the duration is the result, from regular work and units; the finish
    // then follows from it through the task's splits.
    assignment.setDuration(assignment.calcUnits() > 0 ? PLDuration(nearest(regularWork / assignment.calcUnits())) : 0);
    dates.start = assignment.start();
    dates.duration = assignment.duration();
    task.timephasedData()->calculateFinish(&dates, calendar);
    assignment.setFinish(dates.finish);
    assignment.setSplitDuration(dates.splitDuration);
    assignment.setDuration(dates.duration);
}

/// The quantity of a material over its working minutes, by its accrual unit (whole days, weeks and months).
double materialQuantity(const PLAssignment& assignment, PLDuration duration, const PLProject& project)
{
    const double units = assignment.units();
    // The lower limit of 1 here and on the next two lines keeps the integer divisions below from
    // dividing by zero.
    const int64_t minutesPerDay = std::max<int64_t>(project.minutesPerDay(), 1);
    const int64_t minutesPerWeek = std::max<int64_t>(project.minutesPerWeek(), 1);
    const int64_t daysPerMonth = std::max<int64_t>(project.daysPerMonth(), 1);
    switch (assignment.unitAccrual()) {
    case 0:
        // A fixed quantity, independent of how long the assignment runs.
        return units;
    case 1:
        return double(duration) * units;
    case 2:
        return double(duration) / 60 * units;
    case 3:
        // Hours are not cut to whole ones, unlike the longer periods: 90 minutes at 2 units give
        // 3.
        return double(duration / minutesPerDay) * units;
    // The division is between integers and drops the started day: 1000 minutes at 480 a day count
    // as 2 days, so 3 units give 6.
    case 4:
        return double(duration / minutesPerWeek) * units;
    case 5:
        // Cut twice, to whole days and then to whole months: 20000 minutes at 480 a day are 41
        // days, and at 20 days a month 2 months.
        return double(duration / minutesPerDay / daysPerMonth) * units;
    default:
        // For other accrual numbers the quantity comes from the work already set. The caller
        // multiplies by 60 again, so that work is kept.
        return assignment.work() / 60;
    }
}

} // namespace

// Sorts the assignments into removed, changed and added, then applies the changes, the removals
// and the additions in that order. It neither recalculates the project nor registers an undo step
// itself; a caller that wants undo takes the record through undoDict. The answer tells whether the
// two lists differed at all.
bool PLProject::updateAssignmentsOfTask(
    PLTask& task, const AssignmentList& assignments, std::shared_ptr<PLAssignmentsUndoRecord>* undoDict)
{
    const std::shared_ptr<PLAssignmentsUndoRecord> record = assignmentUndoDictionaryWithTask(&task);
    if (undoDict)
        *undoDict = record;
    // Taken before anything changes, to be compared at the end with the new count and so tell an
    // addition from a removal.
    const int64_t workCountBefore = task.workAssignmentsCount();
    resetLastAssignmentChange();

    AssignmentList removed;
    AssignmentList added;
    QList<std::pair<std::shared_ptr<PLAssignment>, std::shared_ptr<PLAssignment>>> changed;
    const AssignmentList present = task.assignments();
    for (const auto& assignment : present) {
        const std::shared_ptr<PLAssignment> wanted = equalAssignment(*assignment, assignments);
        if (!wanted) {
            removed.append(assignment);
            continue;
        }
        // The wanted list may hold the very same object, which has nothing to compare. A different
        // object for the same task and resource is a source of new values and does not replace the
        // present one.
        if (wanted != assignment
            && (assignment->units() != wanted->units() || assignment->unitAccrual() != wanted->unitAccrual()
                || (assignment->resourceType() == PLResourceType::Cost && assignment->cost() != wanted->cost())))
            changed.append({ assignment, wanted });
        // Unchanged assignments are copied as well, since sharing work after a removal or an
        // addition can alter them. Removed ones do not get here; they are recorded whole below.
        record->assignmentsToUpdate.append(assignment->copy());
    }
    for (const auto& assignment : assignments) {
        // Null entries are skipped, and when the list names the same resource twice, the first
        // entry joins and the second is ignored.
        if (assignment && !equalAssignment(*assignment, present) && !equalAssignment(*assignment, added)) {
            added.append(assignment);
            record->assignmentsToRemove.append(assignment);
        }
    }
    // Recorded while the removed assignments still have their places. removeAssignments fills a
    // record of its own further down, which is not registered because undo is off by then.
    record->recordAssignmentsToAdd(removed, *this);

    // With these three flags set, the nested calls below neither recalculate nor register undo
    // steps nor notify. They are optionals so that they can be released before the change is
    // remembered.
    std::optional<QScopedValueRollback<bool>> multipleAssignments(std::in_place, m_multipleAssignments, true);
    std::optional<QScopedValueRollback<bool>> registerUndo(std::in_place, m_registerUndo, false);
    std::optional<QScopedValueRollback<bool>> notify(std::in_place, m_notify, false);

    for (const auto& [assignment, wanted] : std::as_const(changed)) {
        // Saved before the setters, so that unitsDidChange and costDidChange run with the former
        // values on record and the new ones in place.
        assignment->saveValues();
        if (assignment->units() != wanted->units() || assignment->unitAccrual() != wanted->unitAccrual()) {
            assignment->setUnits(wanted->units());
            assignment->setUnitAccrual(wanted->unitAccrual());
            assignment->unitsDidChange(false);
        }
        if (assignment->resourceType() == PLResourceType::Cost && assignment->cost() != wanted->cost()) {
            assignment->setCost(wanted->cost());
            assignment->costDidChange(false);
        }
        task.assignmentsDidChange(false);
    }
    // Comes before the additions: in an effort-driven task the removed work moves to those that
    // stay and is then part of the remaining work the new ones share.
    removeAssignments(removed, task);

    AssignmentList newWork;
    AssignmentList newAssignmentCopies;
    if (!added.isEmpty()) {
        AssignmentList newMaterial;
        AssignmentList newCost;
        double newUnits = 0;
        // Sorted by kind because the work assignments must be sized first. They can move the
        // window over which the materials and costs run.
        for (const auto& assignment : std::as_const(added)) {
            switch (assignment->resourceType()) {
            case PLResourceType::Work:
                newWork.append(assignment);
                newUnits += assignment->units();
                break;
            case PLResourceType::Material:
                newMaterial.append(assignment);
                break;
            case PLResourceType::Cost:
                newCost.append(assignment);
                break;
            }
        }
        // Materials and costs run over what is left of the task (or of its work assignments).
        PLDateTime windowStart = task.completeThrough() != PLNoDate ? task.completeThrough() : task.start();
        // Used as it is unless an effort-driven task shares its work below; then the window is
        // taken from the unfinished assignments.
        PLDateTime windowFinish = task.finish();
        const PLTimephasedData& taskData = *task.timephasedData();
        if (newUnits > 0) {
            if (task.workAssignmentsCount() == 0 || task.summary() || task.taskMode() == PLTaskMode::Hammock) {
                for (const auto& assignment : std::as_const(newWork)) {
                    // The full number of new work assignments is passed each time, so that an
                    // effort-driven task's work is divided evenly among them.
                    sizeFirstWorkAssignment(*assignment, task, newWork.size());
                    assignment->initTimephasedDataWithTimephasedData(
                        taskData, 1.0 / double(newWork.size()), task.work() == 0);
                    // The new assignment takes over the progress the task already shows. This
                    // comes after the time-phased data exists.
                    if (task.percentWorkComplete() > 0) {
                        assignment->setPercentWorkComplete(task.percentWorkComplete());
                        assignment->percentWorkCompleteDidChange(false);
                    }
                    newAssignmentCopies.append(assignment->copy());
                }
            } else {
                // An effort-driven task shares its remaining work by units over old and new assignments.
                double workPerUnit = 0;
                if (task.effortDriven()) {
                    const AssignmentList unfinished = unfinishedWorkAssignments(task);
                    double units = newUnits;
                    double remainingWork = 0;
                    for (const auto& assignment : unfinished) {
                        units += assignment->units();
                        remainingWork += assignment->remainingWork();
                    }
                    // With 1440 minutes left, 1 present unit and 2 new ones, workPerUnit is 1440 /
                    // 3 = 480: the present assignment keeps 480 and the new ones get 960 between
                    // them. Zero units give 0.
                    workPerUnit = units > 0 ? remainingWork / units : 0;
                    for (const auto& assignment : unfinished) {
                        assignment->saveValues();
                        assignment->setWork(nearest(assignment->units() * workPerUnit) + assignment->actualWork());
                        assignment->workDidChange(false);
                    }
                    if (!unfinished.isEmpty()) {
                        // Read after workDidChange, when the dates reflect the smaller work. The
                        // first assignment gives the starting values and the loop widens them, so
                        // the window can be shorter than the task's former span.
                        windowStart = unfinished.first()->start();
                        windowFinish = unfinished.first()->finish();
                        for (const auto& assignment : unfinished) {
                            windowStart = std::min(windowStart, assignment->start());
                            windowFinish = std::max(windowFinish, assignment->finish());
                        }
                    }
                }
                for (const auto& assignment : std::as_const(newWork)) {
                    PLDateData dates = placeNewAssignment(*assignment, task);
                    // Each branch fixes different values. Without the effort rule, the span to the
                    // task's finish and the units give the work, and the present assignments keep
                    // theirs.
                    if (!task.effortDriven()) {
                        const PLDuration duration = spanNewAssignment(*assignment, task, dates, task.finish());
                        assignment->setWork(nearest(double(duration) * assignment->units()));
                        assignment->setCalcUnits(unitsOverDuration(*assignment));
                    } else if (task.taskType() == PLTaskType::FixedDuration) {
                        // Here the work is the share and the span is given by the window, so the
                        // calculated units follow from the two.
                        assignment->setWork(nearest(assignment->units() * workPerUnit));
                        spanNewAssignment(*assignment, task, dates, windowFinish);
                        assignment->setCalcUnits(unitsOverDuration(*assignment));
                    } else {
                        // Here the work is the share and the units are the assignment's own, so
                        // the duration follows, and the finish from it.
                        assignment->setWork(nearest(assignment->units() * workPerUnit));
                        assignment->setCalcUnits(assignment->units());
                        const double regularWork = assignment->work() - assignment->overtimeWork();
                        assignment->setDuration(assignment->calcUnits() > 0
                                ? PLDuration(nearest(regularWork / assignment->calcUnits()))
                                : 0);
                        dates.duration = assignment->duration();
                        taskData.calculateFinish(&dates, assignment->calcCalendar());
                        assignment->setStart(dates.start);
                        assignment->setFinish(dates.finish);
                        assignment->setSplitDuration(dates.splitDuration);
                        assignment->setDuration(dates.duration);
                    }
                    assignment->initTimephasedDataWithTimephasedData(taskData, 1.0, true);
                    assignment->timephasedDataDidChange(false);
                    // The copy is taken once the values are complete and before the assignment
                    // joins. The menu's alternatives start from these copies.
                    newAssignmentCopies.append(assignment->copy());
                }
            }
        }
        // Captures the window by reference and so uses the dates as adjusted above. It spans the
        // assignment and answers its working minutes.
        const auto spanWindow = [&](PLAssignment& assignment) {
            PLDateData dates;
            dates.durationEnumerated = task.durationEnumerated();
            dates.start = assignment.startForDate(windowStart, 0);
            return spanNewAssignment(assignment, task, dates, windowFinish);
        };
        for (const auto& assignment : std::as_const(newMaterial)) {
            const PLDuration duration = spanWindow(*assignment);
            // The work of a material holds 60 for each unit of quantity. By whole days, 1440
            // minutes at 480 a day and 2 units make a quantity of 6 and a work of 360.
            assignment->setWork(materialQuantity(*assignment, duration, *this) * 60);
            assignment->initTimephasedDataWithTimephasedData(taskData, 1.0, true);
            assignment->timephasedDataDidChange(false);
        }
        for (const auto& assignment : std::as_const(newCost)) {
            // The span sets both the duration and the split duration, which are added together
            // next: 720 working minutes and 240 of splits make 960.
            spanWindow(*assignment);
            // A cost runs over the whole span, its gaps included.
            assignment->setDuration(assignment->duration() + assignment->splitDuration());
            assignment->setUnits(PLCostResourceUnits);
            assignment->setCalcUnits(PLCostResourceUnits);
            // The amount is scaled by the same constant that was set as the units, so work divided
            // by units gives the cost back.
            assignment->setWork(assignment->cost() * PLCostResourceUnits);
            assignment->initTimephasedDataWithTimephasedData(taskData, 1.0, true);
            assignment->timephasedDataDidChange(false);
        }
        // Joining waits until all are sized. Until here the task's list and its count of work
        // assignments show the old ones alone, which the sizing above relies on.
        for (const auto& assignment : std::as_const(added))
            addAssignment(assignment);
        task.assignmentsDidChange(true);
    }

    const int64_t workCount = task.workAssignmentsCount();
    multipleAssignments.reset();
    registerUndo.reset();
    notify.reset();

    // The change is remembered for the menu that offers the other ways of applying it.
    if (task.taskMode() == PLTaskMode::Automatic && workCountBefore != 0 && !task.summary()) {
        const auto entry = std::static_pointer_cast<PLTask>(task.shared_from_this());
        const QVariantMap undo { { PLAssignmentListChangeRecordKey, QVariant::fromValue(record) } };
        // Remembered as an addition when the number of work assignments grew. New materials or
        // costs alone do not change this count.
        if (workCount > workCountBefore && workCount >= 2) {
            // The map above already holds this record by shared pointer, so what is added to it
            // now is seen through the map too.
            record->newAssignments = newAssignmentCopies;
            registerLastAssignmentChange(1, entry, undo);
        } else if (workCount < workCountBefore && workCount != 0) {
            // Just work assignments are offered for the alternatives. Removed materials and costs
            // are still in the record for undo.
            for (const auto& assignment : std::as_const(removed)) {
                if (isWorkAssignment(*assignment))
                    record->removedAssignments.append(assignment);
            }
            registerLastAssignmentChange(2, entry, undo);
        }
    }
    return !added.isEmpty() || !changed.isEmpty() || !removed.isEmpty();
}
