/*
 * Holds the machinery that the checked edits share and the chains that move a task's start, and
 * decides which field values go into a chain. startCheckedFieldEdit compares the incoming value
 * with the task and either refuses it, passes it to a chain or leaves it to the ordinary setter. A
 * chain carries its proposed dates in a PLDateData and its undo value, handler and flags in a
 * CheckedEdit, until finishCheckedEdit or stopCheckedEdit ends it. Because a question is answered
 * later, the answer runs only after a weak pointer has shown that the task still exists. Manually
 * scheduled dates skip the questions and go directly to the ending.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLCollectionExtensions.h"
#include "foundation/PLDateData.h"
#include "foundation/PLLocalizedNames.h"
#include "foundation/PLStoredEnum.h"
#include "model/entries/PLModelNotifications.h"
#include "model/fields/PLTaskCheckedEditSteps.h"
#include "model/fields/PLTaskFieldValues.h"
#include "model/fields/PLTaskFields.h"
#include "model/project/PLProject.h"
#include "model/project/PLSchedulingMessagesPresenter.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLDispatch.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"

#include <algorithm>

// The mechanism of the checked edits and the chains of the start, the actual start and the manual start.
// A step without a conflict calls the next one at once; with one it asks the user, and the chain goes on
// later on the main queue, with the record it captured.

namespace {

const QString startColumn = QStringLiteral("PLTaskStart");

} // namespace

QString schedulingMessageText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLSchedulingMessages"), QLatin1String(key));
}

// Works on the caller's edit by reference: with the old value dropped, the edit no longer carries
// anything to register for undo.
void stopCheckedEdit(PLTask::CheckedEdit& edit)
{
    edit.oldValue = QVariant();
    if (edit.handler)
        edit.handler(false);
}

// An identifier that is already there wins. When setStartWithChecks passes a started task on to
// setActualStartWithChecks, the edit keeps PLTaskStart, so its undo is registered under the column
// the user changed.
PLTask::CheckedEdit withUndoColumn(PLTask::CheckedEdit edit, const QString& column)
{
    if (edit.undoColumn.isEmpty())
        edit.undoColumn = column;
    return edit;
}

// The mechanism

void PLTask::askToGoOn(PLSchedulingMessageKind kind, const QString& message, bool beep, CheckedEdit edit,
    std::function<void(int64_t option, CheckedEdit edit)> goOn, std::function<void()> onStop)
{
    PLProject* project = this->project();
    // The beep comes before the test for messages, so it sounds even when no sheet will be shown.
    if (beep)
        schedulingBeep();
    // Switched-off messages mean refusal, not silent consent: the conflict stops the edit, and its
    // text is left with the project as the last warning. A task without a project is refused too.
    if (!project || !project->showSchedulingMessages()) {
        if (project)
            project->setLastWarningMessage(message);
        // Runs before the handler hears of the refusal, so the handler finds the task already put
        // back.
        if (onStop)
            onStop();
        stopCheckedEdit(edit);
        return;
    }
    // The chains' lambdas capture a plain this, so they may run only while this pointer can still
    // be locked.
    std::weak_ptr<PLEntry> weak = weak_from_this();
    showSchedulingMessage(kind, message, this,
        [weak, edit = std::move(edit), goOn = std::move(goOn), onStop = std::move(onStop)](
            int64_t selectedOption) mutable {
            const auto self = std::static_pointer_cast<PLTask>(weak.lock());
            // Zero or a negative option gives the edit up, so a continuation sees only options
            // from 1 upwards. If the task is gone, onStop is skipped, as it would write to that
            // task, but the handler is still told.
            if (!self || selectedOption <= 0) {
                if (onStop && self)
                    onStop();
                stopCheckedEdit(edit);
                return;
            }
            // The rest of the chain runs once the sheet has ended, not within its completion.
            dispatchAsyncMain([weak, edit = std::move(edit), goOn = std::move(goOn), selectedOption]() mutable {
                // Tested again, because the task can disappear between the end of the sheet and
                // this turn of the main queue.
                if (weak.lock())
                    goOn(selectedOption, std::move(edit));
                else
                    stopCheckedEdit(edit);
            });
        });
}

// The common ending of an accepted edit, and its order matters: the blank row is placed first
// because that can call for a recalculation, undo is registered before the project reacts, and the
// handler and the notification come last, when the change has been passed on. wasNull is the blank
// state from before the edit, which the caller must save.
void PLTask::finishCheckedEdit(CheckedEdit edit, bool wasNull, bool needsRecalc)
{
    PLProject* project = this->project();
    // The chain has given the task its value and, where it has them, its dates.
    if (placeBlankRowAfterEdit(wasNull, true))
        needsRecalc = true;
    // A caller that wants no undo leaves the old value invalid. The blank row's snapshot is stored
    // only together with such an undo record.
    if (edit.oldValue.isValid()) {
        QVariantMap entries;
        if (edit.blankRowSnapshot.isValid())
            entries.insert(PLTaskBlankRowKey, edit.blankRowSnapshot);
        registerFieldUndo(edit.undoColumn, edit.oldValue, wasNull, entries);
    }
    if (project)
        project->taskDidChange(this, needsRecalc);
    if (edit.handler)
        edit.handler(true);
    if (edit.notify)
        postEntryNotification(PLTaskDidChange);
}

void PLTask::removePredecessorLinksFromProject()
{
    PLProject* project = this->project();
    // Walks over a copy, since removing a link may change the member list during the loop. The
    // copy is cheap, as QList shares its data until one side changes. The order is last to first.
    const QList<std::shared_ptr<PLLink>> links = m_predecessorLinks;
    for (auto it = links.rbegin(); it != links.rend(); ++it) {
        if (project)
            project->removeLink(*it, false, false);
    }
}

// Only the sides whose keys are present are restored; a side missing from the values keeps its
// links.
void PLTask::restoreLinkLists(const QVariantMap& values)
{
    PLProject* project = this->project();
    const bool predecessors = values.contains(PLTaskPredecessorLinksKey);
    const bool successors = values.contains(PLTaskSuccessorLinksKey);
    if (!project || (!predecessors && !successors))
        return;
    // Both sides at once: every place counts in the list as it was, whichever side its link belongs to.
    PLProjectLinksUndoRecord wanted;
    QList<std::shared_ptr<PLLink>> present;
    // Adds one side's recorded links to the wanted set and its current links to the present set. A
    // link without a recorded place gets -1: two links with the single index 3 yield 3 and -1.
    const auto take = [&](const QString& key, const QList<std::shared_ptr<PLLink>>& own) {
        const PLProjectLinksUndoRecord side = values.value(key).value<PLProjectLinksUndoRecord>();
        wanted.links += side.links;
        for (qsizetype position = 0; position < side.links.size(); ++position)
            wanted.indexes.append(position < side.indexes.size() ? side.indexes[position] : -1);
        present += own;
    };
    if (predecessors)
        take(PLTaskPredecessorLinksKey, m_predecessorLinks);
    if (successors)
        take(PLTaskSuccessorLinksKey, m_successorLinks);
    // The lists become what they were, whichever way the edit changed them: the redo of an edit that
    // removed links removes them again, its undo adds them back once, each at its place.
    PLMultipleEntriesScope batch(project, PLMultipleEntries::Links);
    // Unwanted links go first, so that the recorded places are not counted with them in the list.
    for (const auto& link : std::as_const(present)) {
        if (!wanted.links.contains(link))
            project->removeLink(link, false, false);
    }
    // Links are inserted in the record's own order, and those still present are left alone. If A
    // and B are wanted while B and C are present, C is removed and A is inserted at its recorded
    // place.
    for (const qsizetype position : wanted.insertionOrder()) {
        const std::shared_ptr<PLLink>& link = wanted.links[position];
        if (link && !present.contains(link))
            project->insertLink(link, wanted.indexes[position], false, false);
    }
}

// The actual start

void PLTask::setActualStartWithChecks(PLDateTime actualStart, CheckedEdit edit)
{
    edit = withUndoColumn(std::move(edit), QStringLiteral("PLTaskActualStart"));
    if (actualStart == m_actualStart) {
        stopCheckedEdit(edit);
        return;
    }
    PLDateData dates;
    dates.durationEnumerated = durationEnumerated();
    // The record's start carries the proposed actual start, which lets this chain share the
    // project start check with the chain of the start.
    dates.start = actualStart;
    // Clearing takes the actual start away: no date lies before the project start.
    if (actualStart == PLNoDate) {
        setActualStartWithChecksReady(dates, std::move(edit));
        return;
    }
    checkStartAgainstProjectStart(dates, std::move(edit), &PLTask::setActualStartWithChecksReady);
}

// The step to follow is a member pointer, so the check can serve two chains: the actual start goes
// on to its last step, the start to the working day check. A date on the project start itself
// passes, and going on uses the date unchanged.
void PLTask::checkStartAgainstProjectStart(
    const PLDateData& dates, CheckedEdit edit, void (PLTask::*next)(const PLDateData&, CheckedEdit))
{
    const PLProject* project = this->project();
    if (!project || dates.start >= project->startDate()) {
        (this->*next)(dates, std::move(edit));
        return;
    }
    const QString message = schedulingMessageText("PLStartPreProjectBeginMessage")
                                .arg(taskId())
                                .arg(dates.start == PLNoDate ? QString() : project->longDateString(dates.start));
    askToGoOn(PLSchedulingMessageKind::StartBeforeProjectStart, message, true, std::move(edit),
        [this, dates, next](int64_t, CheckedEdit edit) { (this->*next)(dates, std::move(edit)); });
}

// Sets the actual start and then the start from the same date, so both agree when
// actualStartDidChange runs.
void PLTask::setActualStartWithChecksReady(const PLDateData& dates, CheckedEdit edit)
{
    const bool wasNull = m_isNull;
    m_actualStart = dates.start;
    // A cleared actual start leaves the task its start; the propagation schedules it anew.
    if (dates.start != PLNoDate)
        setStart(dates.start);
    actualStartDidChange();
    setIsNull(false);
    finishCheckedEdit(std::move(edit), wasNull, true);
}

// The start

void PLTask::setStartWithChecks(PLDateTime start, CheckedEdit edit)
{
    edit = withUndoColumn(std::move(edit), startColumn);
    if (start == m_start) {
        stopCheckedEdit(edit);
        return;
    }
    // A started task moves its actual start with the start.
    if (m_actualStart != PLNoDate) {
        setActualStartWithChecks(start, std::move(edit));
        return;
    }
    PLDateData dates;
    dates.durationEnumerated = durationEnumerated();
    dates.start = start;
    setStartCheckConstraints(dates, std::move(edit));
}

// Asks when the present constraint fixes a date or sets a latest one. Other types pass without a
// question, and in either case the chain later replaces the constraint with one made from the new
// start.
void PLTask::setStartCheckConstraints(const PLDateData& dates, CheckedEdit edit)
{
    const PLConstraintType type = m_constraintType;
    if (type != PLConstraintType::MustStartOn && type != PLConstraintType::MustFinishOn
        && type != PLConstraintType::StartNoLaterThan && type != PLConstraintType::FinishNoLaterThan) {
        setStartCheckProjectDate(dates, std::move(edit));
        return;
    }
    const QString message
        = schedulingMessageText("PLTaskConstraintStartMessage").arg(localizedConstraintTypeName(type));
    askToGoOn(PLSchedulingMessageKind::ConstraintStart, message, true, std::move(edit),
        [this, dates](int64_t, CheckedEdit edit) { setStartCheckProjectDate(dates, std::move(edit)); });
}

void PLTask::setStartCheckProjectDate(const PLDateData& dates, CheckedEdit edit)
{
    checkStartAgainstProjectStart(dates, std::move(edit), &PLTask::setStartCheckNonWorkingDay);
}

void PLTask::setStartCheckNonWorkingDay(const PLDateData& dates, CheckedEdit edit)
{
    PLCalendar* calculation = calcCalendar();
    // As with the finish, elapsed durations and empty dates are not looked up, and no day found
    // means no question.
    const PLCalendarWeekday* day = calculation && !dates.durationEnumerated && dates.start != PLNoDate
        ? calculation->calendarWeekDayForDate(dates.start)
        : nullptr;
    if (!day || day->isWorkingDay()) {
        setStartCheckPredecessor(dates, std::move(edit));
        return;
    }
    const PLProject* project = this->project();
    const QString message = schedulingMessageText("PLStartOnNonWorkingDayMessage")
                                .arg(taskId())
                                .arg(project ? project->longDateString(dates.start) : QString());
    askToGoOn(PLSchedulingMessageKind::StartOnNonWorkingDay, message, true, std::move(edit),
        [this, dates = PLDateData(dates)](int64_t option, CheckedEdit edit) mutable {
            // Option 1 moves the start forward to the calendar's next start, whereas the finish
            // chain moves back. Otherwise the date stays and becomes an exception, if the task has
            // its own calendar.
            if (option == 1) {
                if (PLCalendar* calendar = calcCalendar())
                    dates.start = calendar->nextStartForDate(dates.start);
            } else if (PLCalendar* own = calendar()) {
                // Not part of the edit's undo: the calendar keeps the working day.
                own->addExceptionForDate(dates.start);
                rebuildCalcCalendar();
            }
            setStartCheckPredecessor(dates, std::move(edit));
        });
}

void PLTask::setStartCheckPredecessor(const PLDateData& input, CheckedEdit edit)
{
    PLDateData dates = input;
    PLProject* project = this->project();
    // The typed start is turned into a constraint that will hold it: a lower bound when the
    // project is scheduled from its start or there is no project, an upper bound when it is
    // scheduled from its finish.
    dates.constraintDate = dates.start;
    dates.constraintType = !project || project->scheduleFromStart() ? PLConstraintType::StartNoEarlierThan
                                                                    : PLConstraintType::StartNoLaterThan;
    PLDateTime earliest = PLNoDate;
    if (project && !m_predecessorLinks.isEmpty()) {
        // Constraints are switched off for one calculation, so that the result shows what the
        // links demand and not what the present constraint adds. The project's setting is saved
        // and put back at once, before a question can interrupt the chain.
        const bool honor = project->honorConstraints();
        project->setHonorConstraints(false);
        earliest = calculateEarliestStart();
        project->setHonorConstraints(honor);
    }
    // No predecessors means no earliest date and no question. If the links allow day 5 at the
    // earliest, a start on day 5 passes and one on day 4 asks; going on then removes the
    // predecessor links.
    if (earliest == PLNoDate || dates.start >= earliest) {
        setStartWithChecksReady(dates, std::move(edit));
        return;
    }
    const QString message = schedulingMessageText("PLStartAndLinkMesasge").arg(taskId());
    askToGoOn(PLSchedulingMessageKind::StartAndLink, message, true, std::move(edit),
        [this, dates](int64_t, CheckedEdit edit) {
            removePredecessorLinksFromProject();
            setStartWithChecksReady(dates, std::move(edit));
        });
}

// The new start is not assigned directly: it becomes the constraint date, and the calculation
// below derives the start from it. The result can therefore differ from the typed date.
void PLTask::setStartWithChecksReady(const PLDateData& dates, CheckedEdit edit)
{
    const bool wasNull = m_isNull;
    setIsNull(false);
    if (dates.constraintType != m_constraintType || dates.constraintDate != m_constraintDate) {
        setConstraintType(dates.constraintType);
        setConstraintDate(dates.constraintDate);
    }
    // Kept to see whether the calculation moves the start, as startDidChange is called only for a
    // real change.
    const PLDateTime before = m_start;
    // The task's dates come from its new constraint and links now, not from the last recalculation.
    m_earliestDatesValid = false;
    calculateEarliestDates();
    if (m_start != before)
        startDidChange();
    finishCheckedEdit(std::move(edit), wasNull, true);
}

// The manual start and finish

void PLTask::setManualStartWithChecks(const QVariant& value, CheckedEdit edit)
{
    setManualDateWithChecks(value, false, withUndoColumn(std::move(edit), startColumn));
}

void PLTask::setManualFinishWithChecks(const QVariant& value, CheckedEdit edit)
{
    setManualDateWithChecks(value, true, withUndoColumn(std::move(edit), QStringLiteral("PLTaskFinish")));
}

// The shared body for both ends of a manual task. It asks nothing: it resets the constraint to the
// project's default, stores the value as a date or a text, and ends the edit at once.
void PLTask::setManualDateWithChecks(const QVariant& value, bool finish, CheckedEdit edit)
{
    const bool wasNull = m_isNull;
    setIsNull(false);
    const PLProject* project = this->project();
    setConstraintType(project ? project->defaultConstraintType() : PLConstraintType::AsSoonAsPossible);
    setConstraintDate(PLNoDate);

    // These are references, so writing to them changes the members; finish only decides which end
    // is the edited one.
    QString& text = finish ? m_manualFinishText : m_manualStartText;
    QString& otherText = finish ? m_manualStartText : m_manualFinishText;
    if (!value.isValid()) {
        // Cleared: the empty text, which the cell shows as an empty date, not none.
        text = QLatin1String("");
    } else if (value.metaType() == QMetaType::fromType<QDateTime>()) {
        // A null text says that the date counts, while an empty one still counts as a text. The
        // tests below use isNull, so the two must not be mixed up.
        text = QString();
        (finish ? m_manualFinish : m_manualStart) = dateTimeFromNSDate(value);
        // With a date at this end, one leftover text is dropped. If the duration is a text and the
        // other end has none, the duration text goes; if only the other end has a text, that one
        // goes.
        if (!m_manualDurationText.isNull() && otherText.isNull())
            m_manualDurationText = QString();
        else if (m_manualDurationText.isNull() && !otherText.isNull())
            otherText = QString();
    } else {
        // Another value is kept as the words typed, without being read as a date.
        text = value.toString();
    }
    // True also when one or both texts are empty, since an empty text is not null.
    if (!m_manualStartText.isNull() && !m_manualFinishText.isNull()) {
        m_manualStart = m_start;
        if (finish)
            m_manualFinish = m_finish;
    }
    if (finish)
        manualFinishDidChange();
    else
        manualStartDidChange();
    finishCheckedEdit(std::move(edit), wasNull, true);
}

// The setter's branches that hand a value to a checked edit

std::optional<bool> PLTask::startCheckedFieldEdit(const QVariant& value, const QString& column, const CheckedEdit& edit)
{
    // The result has three meanings: no value leaves the field to the ordinary setter, false means
    // the edit was refused, and true means it was taken over. True does not promise a change, as a
    // question may still be open or be declined; the handler gets the final outcome.
    const PLTaskFieldKey* key = taskFieldKeyForColumn(column);
    if (!key)
        return std::nullopt;
    // The handler is called directly, because the edit is const here and stopCheckedEdit needs one
    // it can change.
    const auto same = [&] {
        if (edit.handler)
            edit.handler(false);
        return false;
    };
    const auto blankRowAccepted = [&] {
        // A blank row given the date it already shows becomes a task; nothing else happens.
        if (!m_isNull)
            return same();
        setIsNull(false);
        if (edit.handler)
            edit.handler(true);
        return true;
    };
    const bool manual = taskMode() == PLTaskMode::Manual;
    const bool automatic = taskMode() == PLTaskMode::Automatic;
    PLProject* project = this->project();

    switch (key->field) {
    case PLTaskField::Start: {
        if (manual) {
            // A manual cell can hold words as well as a date, so the shown values are compared
            // instead of the stored dates.
            if (areObjectsEqual(value, valueForColumn(startColumn)))
                return same();
            setManualStartWithChecks(value, edit);
            return true;
        }
        const PLDateTime start = dateTimeFromNSDate(value);
        if (start == m_start)
            return blankRowAccepted();
        setStartWithChecks(start, edit);
        return true;
    }
    case PLTaskField::Finish: {
        if (manual) {
            if (areObjectsEqual(value, valueForColumn(QStringLiteral("PLTaskFinish"))))
                return same();
            setManualFinishWithChecks(value, edit);
            return true;
        }
        // The date passes through the calendar before it is compared, with a flag for zero
        // duration, so the comparison uses the finish the calendar makes of it and not the raw
        // input.
        PLDateTime finish = dateTimeFromNSDate(value);
        if (PLCalendar* calendar = calcCalendar(); calendar && finish != PLNoDate)
            finish = calendar->finishForDate(finish, 0, m_duration == 0, durationEnumerated());
        if (finish == m_finish)
            return blankRowAccepted();
        setFinishWithChecks(finish, edit);
        return true;
    }
    case PLTaskField::ActualStart: {
        const PLDateTime actualStart = dateTimeFromNSDate(value);
        if (actualStart == m_actualStart)
            return same();
        setActualStartWithChecks(actualStart, edit);
        return true;
    }
    case PLTaskField::ConstraintType: {
        // A number outside the constraint types (a pasted or imported cell) changes nothing.
        const std::optional<PLConstraintType> type = enumFromStored<PLConstraintType>(value.toLongLong());
        // The empty case is tested first, which makes reading the type in the next test valid.
        // Constraints can be edited this way only on automatically scheduled tasks.
        if (!type || *type == m_constraintType || !automatic)
            return same();
        setConstraintWithCheck(*type, edit);
        return true;
    }
    case PLTaskField::ConstraintDate: {
        const PLDateTime date = dateTimeFromNSDate(value);
        if (date == m_constraintDate || !automatic)
            return same();
        // Clearing the date means giving up the constraint, so it is passed on as a change to the
        // project's default type, with undo under the type's column.
        if (date == PLNoDate) {
            const PLConstraintType defaultType
                = project ? project->defaultConstraintType() : PLConstraintType::AsSoonAsPossible;
            return setValue(
                storedValue(defaultType), QStringLiteral("PLTaskConstraintType"), edit.notify, true, edit.handler);
        }
        setConstraintDateWithCheck(date, edit);
        return true;
    }
    case PLTaskField::Calendar: {
        // Positions count from 1 here, and 0 stands for no calendar. With three calendars, 2
        // selects the one at index 1 and 4 is refused.
        const int64_t position = value.toLongLong();
        const int64_t count = project ? project->calendars().size() : 0;
        // A position beyond the list (a pasted cell) changes nothing.
        if (position == calendarIndex() || position > count)
            return same();
        setCalendarWithCheck(project && position >= 1 ? project->calendarAtIndex(position - 1) : nullptr, edit);
        return true;
    }
    case PLTaskField::InspectorCalendar: {
        // The inspector counts differently: -2 is elapsed time, -1 no calendar, and from 0 the
        // position is the list index itself. With three calendars, 2 selects the last one and 3 is
        // refused.
        const int64_t position = value.toLongLong();
        const int64_t count = project ? project->calendars().size() : 0;
        if (position == inspectorCalendarIndex() || position < -2 || position >= count)
            return same();
        // The elapsed choice is made before the calendar is checked; a calendar change the user stops
        // takes it back, so that a refused edit leaves the task as it was.
        const PLDurationFormat format = m_durationFormat;
        // Both formats are read before setDurationEnumerated, which may change them.
        const PLDurationFormat oldFormat = m_oldDurationFormat;
        setDurationEnumerated(position == -2);
        CheckedEdit calendarEdit = edit;
        // The handler is wrapped only if the format really changed. This matters when the user
        // goes from elapsed time to a listed calendar and then declines: -1 and -2 pass no
        // calendar, which raises no question.
        if (format != m_durationFormat) {
            calendarEdit.handler = [weak = weak_from_this(), format, oldFormat, handler = edit.handler](bool applied) {
                if (!applied) {
                    if (const auto self = std::static_pointer_cast<PLTask>(weak.lock())) {
                        self->m_durationFormat = format;
                        self->m_oldDurationFormat = oldFormat;
                        // The calculation calendar was affected by the elapsed choice, so it is
                        // rebuilt after the formats are back.
                        self->rebuildCalcCalendar();
                    }
                }
                if (handler)
                    handler(applied);
            };
        }
        setCalendarWithCheck(
            project && position >= 0 ? project->calendarAtIndex(position) : nullptr, std::move(calendarEdit));
        return true;
    }
    case PLTaskField::Predecessors:
    case PLTaskField::Successors: {
        const bool predecessors = key->field == PLTaskField::Predecessors;
        QList<std::shared_ptr<PLLink>> links;
        const QString text = value.toString();
        const bool parsed = predecessors ? parsePredecessorsString(text, &links, nullptr)
                                         : parseSuccessorsString(text, &links, nullptr);
        // A text that cannot be parsed changes no link at all, not even for the part that was
        // readable.
        if (!parsed || !project)
            return same();
        // The same predecessors in another order keep their links; the setter's ending records the edit.
        if (predecessors && links.size() == m_predecessorLinks.size()
            && std::all_of(m_predecessorLinks.begin(), m_predecessorLinks.end(),
                [&links](const std::shared_ptr<PLLink>& link) { return isLink(*link, links); }))
            return std::nullopt;
        std::weak_ptr<PLEntry> weak = weak_from_this();
        // Stands in for finishCheckedEdit, since the project changes the links and reports back
        // through this callback. The blank state is captured now because the callback clears it
        // before registering undo.
        auto typedListDone = [weak, edit, column, wasNull = m_isNull](bool success) {
            const auto self = std::static_pointer_cast<PLTask>(weak.lock());
            if (!self)
                return;
            self->setIsNull(false);
            // The old links come back with the undo values; a caller without undo (the grid's entry)
            // registers its own record.
            if (success && edit.oldValue.isValid())
                self->registerFieldUndo(column, edit.oldValue, wasNull, {});
            if (PLProject* project = self->project())
                project->taskDidChange(self.get(), true);
            self->rebuildSections();
            if (edit.handler)
                edit.handler(success);
            if (edit.notify)
                self->postEntryNotification(PLTaskDidChange);
        };
        if (predecessors)
            project->updatePredecessorLinksOfTask(this, links, std::move(typedListDone));
        else
            project->updateSuccessorLinksOfTask(this, links, std::move(typedListDone));
        return true;
    }
    case PLTaskField::WBSCode: {
        const QString code = value.toString();
        if (code == m_wbsCode)
            return same();
        setWBSCodeWithCheck(code, edit);
        return true;
    }
    // Fields without a chain go back to the setter, with the handler not yet called.
    default:
        return std::nullopt;
    }
}
