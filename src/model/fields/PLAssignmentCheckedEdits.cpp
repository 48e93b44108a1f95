/*
 * Applies a new work, start or finish to an assignment after testing it against non-working days
 * and the dates of a fixed-duration task. The date edits run through a non-working-day step, a
 * resource-dates step and a ready step; the work edit has one test before its ready step. The new
 * dates travel in a PLDateData and the undo value, notify flag and handler in a CheckedEdit, which
 * is moved from step to step. The chain ends either in stop, with nothing stored by the setter, or
 * in finishCheckedEdit.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLDateData.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/fields/PLTaskCheckedEditSteps.h"
#include "model/project/PLProject.h"
#include "model/project/PLSchedulingMessagesPresenter.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLDispatch.h"

#include <algorithm>

// The checked edits of an assignment's work, start and finish. Each step tests one conflict with the
// schedule; a conflict asks the user, and the chain goes on later on the main queue with the record it
// captured, or ends. The last step stores the value and registers its undo record.

struct PLAssignment::CheckedEdit
{
    /// The undo record of the edit; none when it registers no undo. Dropped at every end of the chain.
    QVariant oldValue;
    // Asks for PLAssignmentDidChange at the end of an applied edit; a stopped chain posts nothing.
    bool notify = false;
    // Hears true once the value is stored and false when the chain stops. It may be empty.
    PLCompletion handler;

    /// Ends a chain that a step stopped: the handler hears that nothing was applied.
    void stop()
    {
        oldValue = QVariant();
        if (handler)
            handler(false);
    }
};

namespace {

const QString assignmentWorkColumn = QStringLiteral("PLAssignmentWork");
const QString assignmentStartColumn = QStringLiteral("PLAssignmentStart");
const QString assignmentFinishColumn = QStringLiteral("PLAssignmentFinish");

} // namespace

// Beeps, shows the message and runs goOn with the chosen option. The goOn functions capture a
// plain this, so the weak pointer is tested before the call; without it an answer given after the
// assignment is gone would reach a dead object.
void PLAssignment::askToGoOn(
    int32_t kind, const QString& message, CheckedEdit edit, std::function<void(int64_t option, CheckedEdit edit)> goOn)
{
    PLProject* owner = project();
    schedulingBeep();
    // With messages switched off there is nobody to ask, so a conflict rejects the edit instead of
    // applying it. The text stays readable as the project's last warning.
    if (!owner || !owner->showSchedulingMessages()) {
        if (owner)
            owner->setLastWarningMessage(message);
        edit.stop();
        return;
    }
    std::weak_ptr<PLEntry> weak = weak_from_this();
    showSchedulingMessage(PLSchedulingMessageKind(kind), message, m_task,
        [weak, edit = std::move(edit), goOn = std::move(goOn)](int64_t selectedOption) mutable {
            // Options of zero or below end the chain. The handler still hears false when the
            // assignment itself is gone.
            if (!weak.lock() || selectedOption <= 0) {
                edit.stop();
                return;
            }
            // The rest of the chain runs once the sheet has ended, not within its completion.
            dispatchAsyncMain([weak, edit = std::move(edit), goOn = std::move(goOn), selectedOption]() mutable {
                if (weak.lock())
                    goOn(selectedOption, std::move(edit));
                else
                    edit.stop();
            });
        });
}

// Common end of the applied edits, called after the value is stored and its DidChange reaction has
// run. The project is told before the handler, and the notification goes out last.
void PLAssignment::finishCheckedEdit(CheckedEdit edit, const QString& column)
{
    // The undo step follows the value and its reaction and comes before the recalculation.
    if (edit.oldValue.isValid())
        registerFieldUndo(column, edit.oldValue);
    edit.oldValue = QVariant();
    if (PLProject* owner = project())
        owner->assignmentDidChange(this, true);
    if (edit.handler)
        edit.handler(true);
    if (edit.notify)
        postEntryNotification(PLAssignmentDidChange);
}

// The calendar that receives an exception when the user turns a non-working day into a working
// one. A task that ignores resource calendars uses its own, otherwise the resource's is taken. The
// result can be null, so callers test it.
PLCalendar* PLAssignment::exceptionCalendar() const
{
    if (m_task && m_task->ignoreResourceCalendar())
        return m_task->calendar();
    return m_resource ? m_resource->calendar() : nullptr;
}

// Work

void PLAssignment::setWorkWithCheck(double work, const QVariant& oldValue, bool notify, PLCompletion completionHandler)
{
    CheckedEdit edit { oldValue, notify, std::move(completionHandler) };
    // Less work than is done already on a task whose duration is fixed moves the assignment's dates.
    const bool conflict = resourceType() == PLResourceType::Work && m_task
        && m_task->taskType() == PLTaskType::FixedDuration && m_actualWork > work;
    // With actual work of 600, a new work of 480 is a conflict, while 600 or more goes straight
    // through.
    if (!conflict) {
        setWorkWithCheckReady(work, std::move(edit));
        return;
    }
    const QString message = schedulingMessageText("PLResourceDatesMessage").arg(m_task->taskId());
    // Either way of agreeing is enough here: the option number is not looked at, since askToGoOn
    // has already filtered out a refusal.
    askToGoOn(int32_t(PLSchedulingMessageKind::ResourceDates), message, std::move(edit),
        [this, work](int64_t, CheckedEdit edit) { setWorkWithCheckReady(work, std::move(edit)); });
}

void PLAssignment::setWorkWithCheckReady(double work, CheckedEdit edit)
{
    // Comes before the setter, while the fields still hold the old values; workDidChange then
    // reacts to the new one.
    saveValues();
    setWork(work);
    workDidChange(true);
    finishCheckedEdit(std::move(edit), assignmentWorkColumn);
}

// Start

void PLAssignment::setStartWithCheck(
    PLDateTime start, const QVariant& oldValue, bool notify, PLCompletion completionHandler)
{
    // The start is new while the duration stays the assignment's own, so a finish can be
    // calculated from the two later.
    PLDateData dates;
    dates.durationEnumerated = durationEnumerated();
    dates.start = start;
    dates.duration = m_duration;
    dates.splitDuration = m_splitDuration;
    setStartWithCheckNoneWorkingDay(dates, CheckedEdit { oldValue, notify, std::move(completionHandler) });
}

// Asks when the new start falls on a non-working day. The test is skipped without a calendar or
// when durationEnumerated is set, and a date without a weekday record counts as no conflict.
void PLAssignment::setStartWithCheckNoneWorkingDay(const PLDateData& dates, CheckedEdit edit)
{
    PLCalendar* calculation = calcCalendar();
    const PLCalendarWeekday* day
        = calculation && !dates.durationEnumerated ? calculation->calendarWeekDayForDate(dates.start) : nullptr;
    if (!day || day->isWorkingDay()) {
        setStartWithCheckResourceDates(dates, std::move(edit));
        return;
    }
    const PLProject* owner = project();
    const QString message = schedulingMessageText("PLAssignmentStartOnNonWorkingDayMessage")
                                .arg(owner ? owner->longDateString(dates.start) : QString());
    // The dates are copied into the callback because the answer arrives after this call may have
    // returned.
    askToGoOn(int32_t(PLSchedulingMessageKind::AssignmentStartOnNonWorkingDay), message, std::move(edit),
        [this, dates = PLDateData(dates)](int64_t option, CheckedEdit edit) mutable {
            // Option 1 moves the start to the calendar's next start, option 2 keeps the date and
            // makes the day a working one, and a higher option ends the chain. Both accepted
            // options still go through the resource-dates test.
            if (option == 1) {
                if (PLCalendar* calendar = calcCalendar())
                    dates.start = calendar->nextStartForDate(dates.start);
            } else if (option == 2) {
                // Not part of the edit's undo: the calendar keeps the working day even if a later step stops.
                if (PLCalendar* calendar = exceptionCalendar())
                    calendar->addExceptionForDate(dates.start);
                calendarDidChange(false);
            } else {
                edit.stop();
                return;
            }
            setStartWithCheckResourceDates(dates, std::move(edit));
        });
}

// Only a fixed-duration task needs this test. What is compared is the finish that follows from the
// new start and the kept duration.
void PLAssignment::setStartWithCheckResourceDates(const PLDateData& dates, CheckedEdit edit)
{
    if (!m_task || m_task->taskType() != PLTaskType::FixedDuration) {
        setStartWithCheckReady(dates, std::move(edit));
        return;
    }
    // The calculation works on a copy, so the dates handed to the next step stay as they were.
    PLDateData computed = dates;
    PLDateTime finish = dates.finish;
    if (PLCalendar* calculation = calcCalendar())
        finish = calculation->calculateFinish(computed);
    checkResourceDates(finish, dates, std::move(edit), &PLAssignment::setStartWithCheckReady);
}

// Asks when the edit would give the task another finish, be it earlier or later, then continues
// with next. Callers must have made sure that m_task is set. For example, with the task ending on
// Friday and this assignment now ending on Wednesday, a second work assignment that ends on Friday
// keeps the latest finish at Friday and no question appears. Without that second assignment
// Wednesday differs from Friday and the user is asked.
void PLAssignment::checkResourceDates(PLDateTime finish, const PLDateData& dates, CheckedEdit edit,
    void (PLAssignment::*next)(const PLDateData&, CheckedEdit))
{
    // This assignment is left out of the loop because its stored finish is still the old one; the
    // new one is already in finish. Resources of other types do not count.
    if (m_task->workAssignmentsCount() >= 2) {
        for (const auto& other : m_task->assignments()) {
            if (other && other.get() != this && other->resourceType() == PLResourceType::Work)
                finish = std::max(finish, other->finish());
        }
    }
    if (finish == m_task->finish()) {
        (this->*next)(dates, std::move(edit));
        return;
    }
    const QString message = schedulingMessageText("PLResourceDatesMessage").arg(m_task->taskId());
    askToGoOn(int32_t(PLSchedulingMessageKind::ResourceDates), message, std::move(edit),
        [this, dates, next](int64_t, CheckedEdit edit) { (this->*next)(dates, std::move(edit)); });
}

// Stores the start alone. The finish calculated for the test is not passed on, so later dates
// depend on startDidChange.
void PLAssignment::setStartWithCheckReady(const PLDateData& dates, CheckedEdit edit)
{
    saveValues();
    setStart(dates.start);
    startDidChange(true);
    finishCheckedEdit(std::move(edit), assignmentStartColumn);
}

// Finish

void PLAssignment::setFinishWithCheck(
    PLDateTime finish, const QVariant& oldValue, bool notify, PLCompletion completionHandler)
{
    PLDateData dates;
    dates.durationEnumerated = durationEnumerated();
    dates.start = m_start;
    dates.finish = finish;
    dates.splitDuration = m_splitDuration;
    setFinishWithCheckNoneWorkingDay(dates, CheckedEdit { oldValue, notify, std::move(completionHandler) });
}

// Same test as for the start, made on the finish date.
void PLAssignment::setFinishWithCheckNoneWorkingDay(const PLDateData& dates, CheckedEdit edit)
{
    PLCalendar* calculation = calcCalendar();
    const PLCalendarWeekday* day
        = calculation && !dates.durationEnumerated ? calculation->calendarWeekDayForDate(dates.finish) : nullptr;
    if (!day || day->isWorkingDay()) {
        setFinishWithCheckResourceDates(dates, std::move(edit));
        return;
    }
    const PLProject* owner = project();
    const QString message = schedulingMessageText("PLAssignmentFinishOnNonWorkingDayMessage")
                                .arg(owner ? owner->longDateString(dates.finish) : QString());
    askToGoOn(int32_t(PLSchedulingMessageKind::AssignmentFinishOnNonWorkingDay), message, std::move(edit),
        [this, dates = PLDateData(dates)](int64_t option, CheckedEdit edit) mutable {
            if (option == 1) {
                // The last working time before the day: no test against the task's finish follows.
                if (PLCalendar* calendar = calcCalendar())
                    dates.finish = calendar->prevFinishForDate(dates.finish);
                setFinishWithCheckReady(dates, std::move(edit));
                return;
            }
            // Only option 2 goes on from here. It keeps the entered finish, turns its day into a
            // working day and then faces the resource-dates test.
            if (option != 2) {
                edit.stop();
                return;
            }
            if (PLCalendar* calendar = exceptionCalendar())
                calendar->addExceptionForDate(dates.finish);
            calendarDidChange(false);
            setFinishWithCheckResourceDates(dates, std::move(edit));
        });
}

// The finish is given directly, so unlike the start edit no calendar calculation is needed before
// the comparison.
void PLAssignment::setFinishWithCheckResourceDates(const PLDateData& dates, CheckedEdit edit)
{
    if (!m_task || m_task->taskType() != PLTaskType::FixedDuration) {
        setFinishWithCheckReady(dates, std::move(edit));
        return;
    }
    checkResourceDates(dates.finish, dates, std::move(edit), &PLAssignment::setFinishWithCheckReady);
}

// The old values are saved first, then the finish is set and its reaction runs, so that the undo
// record is registered after both.
void PLAssignment::setFinishWithCheckReady(const PLDateData& dates, CheckedEdit edit)
{
    saveValues();
    setFinish(dates.finish);
    finishDidChange(true);
    finishCheckedEdit(std::move(edit), assignmentFinishColumn);
}
