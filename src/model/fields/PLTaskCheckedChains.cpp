/*
 * Takes a new value through a row of conflict checks before the task is finally given it. A step
 * without a conflict calls the next one directly; a step with one hands the rest of the chain to
 * askToGoOn as a lambda, so the proposed dates travel by value in a PLDateData and the CheckedEdit
 * is moved from step to step. The last step of a chain writes to the task and ends in
 * finishCheckedEdit, while a refused edit ends in stopCheckedEdit. The constraint chain writes the
 * constraint before its last question, because the earliest start is calculated from the task
 * itself, and puts it back if the user gives up.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLDateData.h"
#include "foundation/PLLocalizedNames.h"
#include "foundation/PLStoredEnum.h"
#include "model/assignments/PLAssignment.h"
#include "model/fields/PLTaskCheckedEditSteps.h"
#include "model/project/PLProject.h"
#include "model/project/PLSchedulingMessagesPresenter.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLOutlineEdit.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"

// The checked edits of the finish, the calendar, the WBS code and the constraint (type and date).

namespace {

using Constraint = PLConstraintType;

bool isOneOf(PLConstraintType type, std::initializer_list<PLConstraintType> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

} // namespace

// The finish

void PLTask::setFinishWithChecks(PLDateTime finish, CheckedEdit edit)
{
    edit = withUndoColumn(std::move(edit), QStringLiteral("PLTaskFinish"));
    // An unchanged finish ends the edit with false, so neither an undo step nor a recalculation
    // follows.
    if (finish == m_finish) {
        stopCheckedEdit(edit);
        return;
    }
    PLDateData dates;
    dates.durationEnumerated = durationEnumerated();
    dates.start = m_start;
    dates.finish = finish;
    setFinishCheckConstraints(dates, std::move(edit));
}

// Going on past this question leaves the constraint as it is: the later steps change only the
// duration. The start chain differs, as it replaces the constraint.
void PLTask::setFinishCheckConstraints(const PLDateData& dates, CheckedEdit edit)
{
    const PLConstraintType type = m_constraintType;
    // A fixed finish conflicts with whatever new date is given; the two bounds conflict only when
    // the date crosses them. With FinishNoEarlierThan on day 10, a finish on day 9 asks and one on
    // day 10 passes.
    const bool conflict = type == Constraint::MustFinishOn
        || (type == Constraint::FinishNoEarlierThan && dates.finish < m_constraintDate)
        || (type == Constraint::FinishNoLaterThan && dates.finish > m_constraintDate);
    if (!conflict) {
        setFinishCheckNonWorkingDay(dates, std::move(edit));
        return;
    }
    const QString message
        = schedulingMessageText("PLTaskConstraintFinishMessage").arg(localizedConstraintTypeName(type));
    askToGoOn(PLSchedulingMessageKind::ConstraintFinish, message, true, std::move(edit),
        [this, dates](int64_t, CheckedEdit edit) { setFinishCheckNonWorkingDay(dates, std::move(edit)); });
}

void PLTask::setFinishCheckNonWorkingDay(const PLDateData& dates, CheckedEdit edit)
{
    PLCalendar* calculation = calcCalendar();
    // The day is looked up only for a real date on a task that counts working time; an elapsed
    // duration runs through non-working days, so it has nothing to ask. A missing day counts as no
    // conflict.
    const PLCalendarWeekday* day = calculation && !dates.durationEnumerated && dates.finish != PLNoDate
        ? calculation->calendarWeekDayForDate(dates.finish)
        : nullptr;
    if (!day || day->isWorkingDay()) {
        setFinishWithChecksReady(dates, std::move(edit));
        return;
    }
    const PLProject* project = this->project();
    const QString message = schedulingMessageText("PLFinishOnNonWorkingDayMessage")
                                .arg(taskId())
                                .arg(project ? project->longDateString(dates.finish) : QString());
    // The init-capture makes a copy that is not const, which the lambda needs because the answer
    // may move the finish.
    askToGoOn(PLSchedulingMessageKind::FinishOnNonWorkingDay, message, true, std::move(edit),
        [this, dates = PLDateData(dates)](int64_t option, CheckedEdit edit) mutable {
            // Option 1 pulls the finish back to the calendar's previous finish. Another positive
            // option keeps the date and makes it an exception in the task's own calendar; a task
            // without one keeps the date and changes no calendar.
            if (option == 1) {
                if (PLCalendar* calendar = calcCalendar())
                    dates.finish = calendar->prevFinishForDate(dates.finish);
            } else if (PLCalendar* own = calendar()) {
                own->addExceptionForDate(dates.finish);
                // The calculation calendar must know the new exception before the next step
                // measures the duration with it.
                rebuildCalcCalendar();
            }
            setFinishWithChecksReady(dates, std::move(edit));
        });
}

void PLTask::setFinishWithChecksReady(const PLDateData& input, CheckedEdit edit)
{
    // The finish is reached by a new duration; the start stays where it is.
    PLDateData dates = input;
    PLCalendar* calendar = calcCalendar();
    // The split time between start and finish has to be in the record before calculateDuration
    // reads the record; without timephased data or a calendar it is zero.
    dates.splitDuration = m_timephasedData && calendar
        ? m_timephasedData->splitDurationInMinutesFromDate(m_start, dates.finish, calendar)
        : 0;
    // Without a calendar the duration is the plain difference, held at zero when the finish is not
    // after the start: start 100 and finish 90 give 0, not -10.
    if (calendar)
        calendar->calculateDuration(dates);
    else
        dates.duration = dates.finish > dates.start ? dates.finish - dates.start : 0;
    // Read before the flag is cleared, since finishCheckedEdit needs to know whether the row was
    // blank, both to place it and to record its undo.
    const bool wasNull = m_isNull;
    setIsNull(false);
    setDuration(dates.duration);
    durationDidChange();
    finishCheckedEdit(std::move(edit), wasNull, true);
}

// The calendar

void PLTask::setCalendarWithCheck(const std::shared_ptr<PLCalendar>& calendar, CheckedEdit edit)
{
    edit = withUndoColumn(std::move(edit), QStringLiteral("PLTaskCalendar"));
    // Taking the calendar away, a task without work assignments and a task that already ignores
    // resource calendars go straight to the last step. An unchanged calendar is not stopped here;
    // startCheckedFieldEdit compares positions before it calls.
    if (calendar && m_workAssignmentsCount > 0 && !m_ignoreResourceCalendar) {
        for (const auto& assignment : m_assignments) {
            const PLResource* resource = assignment ? assignment->resource() : nullptr;
            // Only a work resource with a calendar of its own can conflict, and one common working
            // time is enough to clear it.
            if (!resource || resource->resourceType() != PLResourceType::Work || !resource->calendar()
                || resource->calendar()->hasCommonWorkingTimes(*calendar))
                continue;
            const QString message = schedulingMessageText("PLTaskCalendarMessage").arg(resource->name());
            // The first conflicting resource is the only one asked about: going on makes the task
            // ignore resource calendars, which settles the matter for the remaining assignments
            // too. The captured shared pointer keeps the new calendar alive while the question is
            // open.
            askToGoOn(PLSchedulingMessageKind::TaskCalendar, message, false, std::move(edit),
                [this, calendar](int64_t, CheckedEdit edit) {
                    // The task is scheduled on its own calendar from now on; the calendar's undo values
                    // put the flag back.
                    setIgnoreResourceCalendar(true);
                    setCalendarWithCheckReady(calendar, std::move(edit));
                });
            // The edit has been moved into the question, so the loop must not go round again or
            // fall through to the direct call.
            return;
        }
    }
    setCalendarWithCheckReady(calendar, std::move(edit));
}

void PLTask::setCalendarWithCheckReady(const std::shared_ptr<PLCalendar>& calendar, CheckedEdit edit)
{
    const bool wasNull = m_isNull;
    setIsNull(false);
    setCalendar(calendar);
    // Runs after the new calendar is in place, and before the ending asks the project to
    // recalculate.
    calendarDidChange();
    finishCheckedEdit(std::move(edit), wasNull, true);
}

// The WBS code

void PLTask::setWBSCodeWithCheck(const QString& code, CheckedEdit edit)
{
    edit = withUndoColumn(std::move(edit), QStringLiteral("PLTaskWBSCode"));
    // No code and an empty one are the same.
    if (code == m_wbsCode || (code.isEmpty() && m_wbsCode.isEmpty())) {
        stopCheckedEdit(edit);
        return;
    }
    setWBSCodeWithCheckReady(code, std::move(edit));
}

// This chain has no question, so it finishes within the caller's call. The level is updated after
// the code is given, because it belongs to the new code.
void PLTask::setWBSCodeWithCheckReady(const QString& code, CheckedEdit edit)
{
    const bool wasNull = m_isNull;
    PLOutlineEdit::giveWbsCode(*this, code);
    updateWbsLevel();
    setIsNull(false);
    if (m_summary)
        rebuildWbsCodes();
    // A code moves no dates, so no recalculation is asked for; finishCheckedEdit still turns it on
    // when placing a former blank row calls for it.
    finishCheckedEdit(std::move(edit), wasNull, false);
}

// The constraint

void PLTask::setConstraintWithCheck(PLConstraintType type, CheckedEdit edit)
{
    edit = withUndoColumn(std::move(edit), QStringLiteral("PLTaskConstraintType"));
    if (type == m_constraintType) {
        stopCheckedEdit(edit);
        return;
    }
    PLDateData dates;
    // The record starts from the task's current dates, which the later checks compare with the
    // constraint date and use to work out the other end of the task.
    getDates(dates);
    dates.constraintType = type;
    // A type without a date drops it, and a date the task already has is kept. Otherwise the
    // matching end of the task supplies it: for a task from day 3 to day 7, MustStartOn gets day 3
    // and MustFinishOn gets day 7.
    if (!constraintHasDate(type))
        dates.constraintDate = PLNoDate;
    else if (m_constraintDate != PLNoDate)
        dates.constraintDate = m_constraintDate;
    else
        dates.constraintDate = isStartConstraint(type) ? dates.start : dates.finish;
    setConstraintCheckChildren(dates, std::move(edit), true);
}

void PLTask::setConstraintDateWithCheck(PLDateTime date, CheckedEdit edit)
{
    // Both chains register under the type, whose undo values put the whole constraint back.
    edit = withUndoColumn(std::move(edit), QStringLiteral("PLTaskConstraintType"));
    const PLConstraintType type = m_constraintType;
    // A date means nothing to a type that takes none, so the edit is refused instead of changing
    // the type silently.
    if (!constraintHasDate(type)) {
        stopCheckedEdit(edit);
        return;
    }
    PLDateData dates;
    getDates(dates);
    dates.constraintDate = date;
    dates.constraintType = type;
    // The false sends the date chain past the link check, and makes the project start step keep
    // the type.
    setConstraintCheckChildren(dates, std::move(edit), false);
}

// Looks down the outline: a summary's new bound may not cut off a child that its own constraint
// holds on the other side. The project's default type is exempt, as are tasks that are not
// summaries.
void PLTask::setConstraintCheckChildren(const PLDateData& dates, CheckedEdit edit, bool typeChain)
{
    const PLProject* project = this->project();
    const PLConstraintType type = dates.constraintType;
    const PLDateTime date = dates.constraintDate;
    bool conflict = false;
    if (m_summary && project && type != project->defaultConstraintType()) {
        for (const auto& child : m_childTasks) {
            const PLConstraintType childType = child->constraintType();
            // Only a bound that tightens the summary is tested. If the summary ends on day 10 and
            // the new limit is day 8, a MustFinishOn child ending on day 9 conflicts, while one
            // ending on day 7 does not.
            if (type == Constraint::FinishNoLaterThan && date < dates.finish)
                conflict = isOneOf(childType,
                               { Constraint::MustStartOn, Constraint::MustFinishOn, Constraint::StartNoEarlierThan,
                                   Constraint::FinishNoEarlierThan })
                    && child->finish() > date;
            else if (type == Constraint::StartNoEarlierThan && dates.start < date)
                conflict = isOneOf(childType,
                               { Constraint::MustStartOn, Constraint::MustFinishOn, Constraint::StartNoLaterThan,
                                   Constraint::FinishNoLaterThan })
                    && child->start() < date;
            // Stops at the first conflict; the next child would otherwise overwrite the result.
            if (conflict)
                break;
        }
    }
    if (!conflict) {
        setConstraintCheckParent(dates, std::move(edit), typeChain);
        return;
    }
    // The sheet offers a single option: the edit is always given up.
    const QString message
        = schedulingMessageText("PLSummaryConstraintMessage").arg(localizedConstraintTypeName(type)).arg(taskId());
    askToGoOn(PLSchedulingMessageKind::SummaryConstraint, message, false, std::move(edit),
        [](int64_t, CheckedEdit edit) { stopCheckedEdit(edit); });
}

// Looks up the outline: the task's new constraint may not contradict the one on its summary task.
// Without a parent or a project, or with the parent on the default type, there is nothing to
// contradict.
void PLTask::setConstraintCheckParent(const PLDateData& dates, CheckedEdit edit, bool typeChain)
{
    // Where the two chains part: a new type still has to be checked against the links, a new date
    // does not. The lambda holds its captures by value, so it can be copied into the question and
    // outlive this call.
    const auto next = [this, typeChain](const PLDateData& dates, CheckedEdit edit) {
        if (typeChain)
            setConstraintCheckLinks(dates, std::move(edit));
        else
            setConstraintCheckProjectStart(dates, std::move(edit), false);
    };
    const PLProject* project = this->project();
    PLTask* parent = m_summaryTask;
    const PLConstraintType parentType = parent ? parent->constraintType() : Constraint::AsSoonAsPossible;
    if (!parent || !project || parentType == project->defaultConstraintType()) {
        next(dates, std::move(edit));
        return;
    }
    const PLConstraintType type = dates.constraintType;
    const PLDateTime date = dates.constraintDate;
    const PLDateTime parentDate = parent->constraintDate();
    bool conflict = false;
    if (parentType == Constraint::StartNoEarlierThan) {
        if (isOneOf(type, { Constraint::MustStartOn, Constraint::StartNoLaterThan })) {
            conflict = date < parentDate;
        } else if (isOneOf(type, { Constraint::MustFinishOn, Constraint::FinishNoLaterThan })) {
            // The parent bounds the start but this type fixes the finish, so the start is worked
            // out backwards on a copy. If the parent starts no earlier than day 5 and the new
            // finish gives a start on day 4, they conflict.
            PLDateData copy = dates;
            copy.finish = date;
            if (PLCalendar* calendar = calcCalendar())
                calendar->calculateStart(copy);
            conflict = copy.start < parentDate;
        }
    } else if (parentType == Constraint::FinishNoLaterThan) {
        if (isOneOf(type, { Constraint::MustStartOn, Constraint::StartNoEarlierThan })) {
            // The mirror case: the parent limits the finish, so the finish that follows from the
            // new start date is compared with that limit.
            PLDateData copy = dates;
            copy.start = date;
            if (PLCalendar* calendar = calcCalendar())
                calendar->calculateFinish(copy);
            conflict = copy.finish > parentDate;
        } else if (isOneOf(type, { Constraint::MustFinishOn, Constraint::FinishNoEarlierThan })) {
            conflict = date > parentDate;
        }
    }
    if (!conflict) {
        next(dates, std::move(edit));
        return;
    }
    const QString message = schedulingMessageText("PLSummaryChildConstraintMessage")
                                .arg(localizedConstraintTypeName(type))
                                .arg(taskId())
                                .arg(localizedConstraintTypeName(parentType))
                                .arg(parent->name());
    // The parent can be deleted while the question is open, so only a weak pointer is captured; if
    // it is gone, the chain goes on without touching it.
    std::weak_ptr<PLEntry> weakParent = parent->weak_from_this();
    askToGoOn(PLSchedulingMessageKind::SummaryChildConstraint, message, false, std::move(edit),
        [this, dates, next, weakParent](int64_t, CheckedEdit edit) {
            if (const auto parent = std::static_pointer_cast<PLTask>(weakParent.lock())) {
                const PLProject* project = this->project();
                // Going on gives way on the parent's side: it falls back to the project's default
                // type without a date, and the task keeps the constraint being set.
                parent->setConstraintType(
                    project ? project->defaultConstraintType() : PLConstraintType::AsSoonAsPossible);
                parent->setConstraintDate(PLNoDate);
            }
            next(dates, std::move(edit));
        });
}

void PLTask::setConstraintCheckLinks(const PLDateData& dates, CheckedEdit edit)
{
    const PLConstraintType type = dates.constraintType;
    // Only types that fix a date or set a latest one can clash with what predecessors demand; a
    // lower bound can be met together with the links.
    if (m_predecessorLinks.isEmpty()
        || !isOneOf(type,
            { Constraint::MustStartOn, Constraint::MustFinishOn, Constraint::StartNoLaterThan,
                Constraint::FinishNoLaterThan })) {
        setConstraintCheckProjectStart(dates, std::move(edit), true);
        return;
    }
    const QString message
        = schedulingMessageText("PLTaskConstraintLinkMessage").arg(localizedConstraintTypeName(type)).arg(taskId());
    askToGoOn(PLSchedulingMessageKind::ConstraintAndLink, message, false, std::move(edit),
        [this, dates = PLDateData(dates)](int64_t option, CheckedEdit edit) mutable {
            // Option 1 turns MustStartOn and StartNoLaterThan into StartNoEarlierThan, and the two
            // finish types into FinishNoEarlierThan, with the same date. Another positive option
            // keeps the chosen type and removes the predecessor links.
            if (option == 1) {
                // The lower bound of the same side keeps the links.
                dates.constraintType = isStartConstraint(dates.constraintType) ? Constraint::StartNoEarlierThan
                                                                               : Constraint::FinishNoEarlierThan;
            } else {
                removePredecessorLinksFromProject();
            }
            setConstraintCheckProjectStart(dates, std::move(edit), true);
        });
}

void PLTask::setConstraintCheckProjectStart(const PLDateData& input, CheckedEdit edit, bool typeChain)
{
    // The old constraint is saved because the new one goes into the task before the question:
    // calculateEarliestStart works from the task's own state, not from the record.
    const PLConstraintType oldType = m_constraintType;
    const PLDateTime oldDate = m_constraintDate;
    if (typeChain)
        setConstraintType(input.constraintType);
    else
        setIgnoreSummaryConstraint(true);
    setConstraintDate(input.constraintDate);
    PLDateData dates = input;
    dates.start = calculateEarliestStart();
    const PLProject* project = this->project();
    // A start that does not move is not questioned, even if it already lies before the project
    // start; nor is one exactly on the project start.
    if (!project || dates.start == m_start || dates.start >= project->startDate()) {
        setConstraintWithCheckReady(dates, std::move(edit));
        return;
    }
    const QString message = schedulingMessageText("PLStartPreProjectBeginMessage")
                                .arg(taskId())
                                .arg(project->longDateString(dates.start));
    askToGoOn(
        PLSchedulingMessageKind::StartBeforeProjectStart, message, true, std::move(edit),
        [this, dates](int64_t, CheckedEdit edit) { setConstraintWithCheckReady(dates, std::move(edit)); },
        [this, oldType, oldDate] {
            // Given up: the task keeps the constraint it had.
            setConstraintType(oldType);
            setConstraintDate(oldDate);
        });
}

void PLTask::setConstraintWithCheckReady(const PLDateData& dates, CheckedEdit edit)
{
    const bool wasNull = m_isNull;
    setIsNull(false);
    // A started task keeps its dates in this step; only the new constraint and the recalculation
    // requested below apply to it.
    if (m_actualStart == PLNoDate) {
        if (dates.start == m_start) {
            // The start stays: the finish follows the scheduled dates under the new constraint.
            PLDateData scheduled;
            getScheduledDates(scheduled);
            calculateFinish(scheduled);
            setFinish(scheduled.finish);
            m_earlyFinish = scheduled.finish;
            m_lateFinish = scheduled.finish;
            rebuildSections();
        } else {
            // The calculated start is written first, so that startDidChange works from the new
            // value.
            setStart(dates.start);
            startDidChange();
        }
    }
    finishCheckedEdit(std::move(edit), wasNull, true);
}
