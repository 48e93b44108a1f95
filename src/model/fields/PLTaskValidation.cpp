/*
 * Decides in two steps whether a value may go into a task's column. First isFieldEditable picks a
 * set of column identifiers by the kind of task and its scheduling mode; then isValidValue unwraps
 * the value and runs the check that belongs to the column. The static isValidValue has no task at
 * hand, so it skips the first step and every check that needs a task's state, but shares the
 * number and text checks. Columns without a check of their own accept anything except a date that
 * is out of range.
 */
#include "model/fields/PLTaskFields.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNull.h"

#include <QDateTime>
#include <QSet>
#include <QVariantMap>

#include <optional>

// Whether a task field may be edited, whether a value is acceptable for it, and where a date editor starts.
// Refusals carry the messages of PLErrorStrings; a field that may not be edited is refused without one.

namespace {

using ColumnSet = QSet<QString>;

// Builds a lookup set from identifier literals. The functions below keep their sets in local
// statics, so each is built on its first use and then handed out by reference.
ColumnSet columns(std::initializer_list<const char*> identifiers)
{
    ColumnSet set;
    for (const char* identifier : identifiers)
        set.insert(QLatin1String(identifier));
    return set;
}

// A list of what is allowed: on the project summary task a column missing here is refused unless
// it is a custom column. A new built-in column therefore stays locked there until it is added.
const ColumnSet& projectSummaryEditable()
{
    static const ColumnSet set = columns({ "PLTaskNameForDisclosure", "PLTaskName", "PLTaskDurationFormat",
        "PLTaskCost", "PLTaskFixedCost", "PLTaskFixedCostAccrual", "PLTaskResourceNames", "PLTaskNotes", "EntryNotes",
        "PLTaskHideBar", "PLTaskDrawRollup", "PLTaskImage", "EntryImage", "PLTaskTags" });
    return set;
}

// Also a list of what is allowed, for automatically scheduled summary tasks. It has the link,
// constraint and mode columns that the project summary task lacks, but no start, finish, duration
// or work.
const ColumnSet& autoSummaryEditable()
{
    static const ColumnSet set = columns({ "PLTaskNameForDisclosure", "PLTaskName", "PLTaskDurationFormat",
        "PLTaskFixedCost", "PLTaskCost", "PLTaskFixedCostAccrual", "PLTaskResourceNames", "PLTaskPredecessors",
        "PLTaskSuccessors", "PLTaskConstraintType", "PLTaskConstraintDate", "PLTaskNotes", "EntryNotes",
        "PLTaskHideBar", "PLTaskDrawRollup", "PLTaskWBSCode", "PLTaskImage", "EntryImage", "PLTaskAutoScheduled",
        "PLTaskMode", "PLTaskTags" });
    return set;
}

// A list of what is refused, unlike the two above: a column missing here stays open unless a later
// test locks it.
const ColumnSet& neverEditable()
{
    static const ColumnSet set = columns({ "PLTaskOvertimeWork", "PLTaskActualOvertimeWork",
        "PLTaskRemainingOvertimeWork", "PLTaskActualCost", "PLTaskRemainingCost", "PLTaskUnits",
        "PLAssignmentWorkContour", "PLAssignmentCostRateTable", "PLTaskCostBudget", "PLTaskWorkBudget" });
    return set;
}

const ColumnSet& workColumns()
{
    static const ColumnSet set = columns(
        { "PLTaskWork", "PLTaskRegularWork", "PLTaskActualWork", "PLTaskRemainingWork", "PLTaskPercentWorkComplete" });
    return set;
}

// Summary tasks in any mode but automatic are tested against this set alone, so it has to include
// the columns of neverEditable and workColumns itself.
const ColumnSet& manualSummaryNotEditable()
{
    static const ColumnSet set = [] {
        // The sum is a new set, so the shared sets it is built from stay unchanged.
        ColumnSet set = neverEditable() + workColumns();
        set += columns(
            { "PLTaskConstraintType", "PLTaskConstraintDate", "PLTaskEffortDriven", "PLTaskTags", "PLTaskType" });
        return set;
    }();
    return set;
}

const ColumnSet& manualNotEditable()
{
    static const ColumnSet set
        = columns({ "PLTaskConstraintType", "PLTaskConstraintDate", "PLTaskEffortDriven", "PLTaskType" });
    return set;
}

// Adds to the manual restrictions the dates, the duration and the links, which stay editable on a
// manually scheduled task.
const ColumnSet& hammockNotEditable()
{
    static const ColumnSet set = manualNotEditable()
        + columns({ "PLTaskStart", "PLTaskFinish", "PLTaskDuration", "PLTaskDurationString", "PLTaskPredecessors",
            "PLTaskSuccessors" });
    return set;
}

QString errorText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QLatin1String(key));
}

void setMessage(QString* errorDescription, const QString& message)
{
    if (errorDescription)
        *errorDescription = message;
}

// Tests the stored type, not whether the value could be converted: a text that looks like a date
// is not one here, which lets free text pass the range check.
bool isDate(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<QDateTime>();
}

/// Dates from the year 5001 on are out of the range the file format and the calendars keep.
bool dateRangeResult(const QVariant& value)
{
    if (!isDate(value))
        return true;
    const QDateTime date = value.toDateTime();
    // The year is taken in UTC, so midnight of 1 January 5001 in a zone two hours ahead is still
    // in the year 5000 and passes. An invalid date passes too; where a date is required, holdsDate
    // refuses it.
    return !date.isValid() || date.toUTC().date().year() < 5001;
}

/// A date value that converts to a date (neither nothing nor the null object nor an invalid date).
bool holdsDate(const QVariant& value)
{
    return isDate(value) && dateTimeFromNSDate(value) != PLNoDate;
}

/// The dictionary form of undo replays carries the value under the identifier; the null object is nil.
QVariant preparedValue(const QVariant& value, const QString& column)
{
    // A dictionary without the identifier yields an invalid value, which the checks then treat as
    // empty.
    QVariant prepared = value.metaType() == QMetaType::fromType<QVariantMap>() ? value.toMap().value(column) : value;
    return PLNull::isNull(prepared) ? QVariant() : prepared;
}

/// The checks shared by the task and the class form; nullopt when the identifier has none here.
std::optional<bool> checkNumbersAndTexts(
    const QVariant& value, const QString& column, QString* errorDescription, const PLProject* project)
{
    static const ColumnSet percents = columns({ "PLTaskPercentComplete", "PLTaskPercentWorkComplete" });
    static const ColumnSet durations = columns({ "PLTaskDuration", "PLTaskActualDuration", "PLTaskRemainingDuration" });
    static const ColumnSet durationTexts
        = columns({ "PLTaskDurationString", "PLTaskActualDurationString", "PLTaskRemainingDurationString" });
    static const ColumnSet workTexts = columns({ "PLTaskWork", "PLTaskActualWork", "PLTaskRemainingWork",
        "PLTaskOvertimeWork", "PLTaskActualOvertimeWork", "PLTaskRemainingOvertimeWork" });
    static const ColumnSet costs = columns({ "PLTaskFixedCost", "PLTaskCost" });
    const bool inRange = dateRangeResult(value);
    if (percents.contains(column) || durations.contains(column) || costs.contains(column)) {
        // An empty value is refused for these columns before any conversion, since it would
        // otherwise be read as 0 and pass.
        if (!value.isValid()) {
            setMessage(errorDescription, errorText("ValueNotEmpty"));
            return false;
        }
        // Costs leave before the sign test, so a negative amount is accepted.
        if (costs.contains(column))
            return inRange;
        const qlonglong number = value.toLongLong();
        if (number < 0) {
            setMessage(errorDescription, errorText("ValueGreaterOrEqualThanZero"));
            return false;
        }
        // Both ends are allowed: 0 and 100 pass, 101 is refused. Durations have no upper limit
        // here.
        if (percents.contains(column) && number > 100) {
            setMessage(errorDescription, errorText("ValueSmallerThanOrEqualValue").arg(QStringLiteral("100")));
            return false;
        }
        return inRange;
    }
    // Texts of durations and work are judged by the project. Without one they are refused, and no
    // message is set here.
    if (durationTexts.contains(column))
        return project ? project->isValidDurationValue(value, errorDescription) : false;
    if (workTexts.contains(column))
        return project ? project->isValidWorkValue(value, errorDescription) : false;
    return std::nullopt;
}

} // namespace

// The order of the tests matters: the project summary task is settled first, then other summary
// tasks, and only ordinary tasks reach the sets of refused columns. An ordinary task in automatic
// mode that passes these tests may be edited in every remaining column.
bool PLTask::isFieldEditable(const QString& column) const
{
    if (isProjectTask())
        return projectSummaryEditable().contains(column) || isTaskCustomColumn(column);
    const PLTaskMode mode = taskMode();
    if (m_summary) {
        if (mode == PLTaskMode::Automatic)
            return autoSummaryEditable().contains(column) || isTaskCustomColumn(column);
        return !manualSummaryNotEditable().contains(column);
    }
    if (neverEditable().contains(column))
        return false;
    // With assignments of which none counts as work, the work columns are locked. A task with no
    // assignments at all keeps them open.
    if (!m_assignments.isEmpty() && m_workAssignmentsCount == 0 && workColumns().contains(column))
        return false;
    if (mode == PLTaskMode::Manual)
        return !manualNotEditable().contains(column);
    if (mode == PLTaskMode::Hammock)
        return !hammockNotEditable().contains(column);
    return true;
}

// Clears the message first, so a refusal because of the field itself leaves it empty and a caller
// can tell it from a refused value. The dates and the manual duration text come before the shared
// checks, because their rules depend on the task.
bool PLTask::isValidValue(const QVariant& rawValue, const QString& column, QString* errorDescription) const
{
    setMessage(errorDescription, QString());
    if (!isFieldEditable(column))
        return false;
    const QVariant value = preparedValue(rawValue, column);
    const bool inRange = dateRangeResult(value);
    const bool manual = taskMode() == PLTaskMode::Manual;
    const PLProject* project = this->project();
    // A finish equal to the start is accepted. A value that holds no date is not compared, so an
    // actual finish can be emptied; for the planned finish the caller has already required a date.
    const auto finishNotBeforeStart = [&](const QVariant& finish) {
        if (holdsDate(finish) && dateTimeFromNSDate(finish) < start()) {
            const QString startText = project ? project->longDateString(start()) : QString();
            setMessage(errorDescription, errorText("ValueGreaterThanOrEqualValue").arg(startText));
            return false;
        }
        return inRange;
    };

    const bool isStart = column == QLatin1String("PLTaskStart");
    const bool isFinish = column == QLatin1String("PLTaskFinish");
    // For a manual task only the range of a real date is checked: an empty value passes, and so
    // does a finish before the start.
    if (isStart || isFinish) {
        // A manually scheduled task also takes free text for its dates.
        if (manual)
            return inRange;
        if (!holdsDate(value)) {
            setMessage(errorDescription, errorText("ValueNotEmpty"));
            return false;
        }
        return isStart ? inRange : finishNotBeforeStart(value);
    }
    if (column == QLatin1String("PLTaskActualFinish"))
        return finishNotBeforeStart(value);
    // Has to come before the shared checks, which would pass this column to the project and refuse
    // free text. The actual and remaining duration texts of a manual task still go there.
    if (column == QLatin1String("PLTaskDurationString") && manual)
        return inRange;
    // The condition tests whether a verdict exists, not what it is: a present false enters the
    // branch and is returned as a refusal.
    if (const std::optional<bool> checked = checkNumbersAndTexts(value, column, errorDescription, project))
        return *checked;
    if (column == QLatin1String("PLTaskName") || column == QLatin1String("PLTaskNameForDisclosure")) {
        // The project summary task (ID 0) needs a name; a new row without an ID yet is no such task.
        if (isProjectTask() && value.toString().isEmpty()) {
            setMessage(errorDescription, errorText("ValueNotEmpty"));
            return false;
        }
        return inRange;
    }
    // The link and resource texts are parsed with a null result array, for the verdict and the
    // message alone. An empty value becomes a null text, which the parsers accept, so these
    // columns can be cleared.
    if (column == QLatin1String("PLTaskPredecessors"))
        return parsePredecessorsString(value.toString(), nullptr, errorDescription);
    if (column == QLatin1String("PLTaskSuccessors"))
        return parseSuccessorsString(value.toString(), nullptr, errorDescription);
    if (column == QLatin1String("PLTaskResourceNames")) {
        // Reading the text builds detached assignments only; the task and project stay as they are.
        return const_cast<PLTask*>(this)->parseResourceNamesString(value.toString(), nullptr, errorDescription);
    }
    if (column == QLatin1String("PLTaskConstraintType")) {
        if (!value.isValid()) {
            setMessage(errorDescription, errorText("ValueNotEmpty"));
            return false;
        }
        // The cell holds the stored number; one that is no constraint type is refused, not ignored.
        const qlonglong number = value.toLongLong();
        const std::optional<PLConstraintType> checked = enumFromStored<PLConstraintType>(number);
        if (!checked) {
            setMessage(errorDescription,
                number < PLStoredRange<PLConstraintType>::min
                    ? errorText("ValueGreaterOrEqualThanZero")
                    : errorText("ValueSmallerThanOrEqualValue").arg(PLStoredRange<PLConstraintType>::max));
            return false;
        }
        const PLConstraintType type = *checked;
        const bool allowedForSummary = type == PLConstraintType::AsSoonAsPossible
            || type == PLConstraintType::AsLateAsPossible || type == PLConstraintType::StartNoEarlierThan
            || type == PLConstraintType::FinishNoLaterThan;
        // A summary task takes just the four constraint types named above; every other valid type
        // is refused with its own message.
        if (m_summary && !allowedForSummary) {
            setMessage(errorDescription, errorText("SummaryTaskConstraints"));
            return false;
        }
        return inRange;
    }
    if (column == QLatin1String("PLTaskWBSCode"))
        return project ? project->isValidWBSCode(value.toString(), *this, errorDescription) : inRange;
    return inRange;
}

// The form without a task: neither editability nor mode is considered, and a finish is not
// compared with a start. Start and finish always need a real date here, because there is no manual
// task to allow free text. Names, links, resources, constraint types and WBS codes get only the
// date range check.
bool PLTask::isValidValue(
    const QVariant& rawValue, const QString& column, QString* errorDescription, const PLProject* project)
{
    setMessage(errorDescription, QString());
    const QVariant value = preparedValue(rawValue, column);
    const bool inRange = dateRangeResult(value);
    if (column == QLatin1String("PLTaskStart") || column == QLatin1String("PLTaskFinish")) {
        if (!holdsDate(value)) {
            setMessage(errorDescription, errorText("ValueNotEmpty"));
            return false;
        }
        return inRange;
    }
    if (const std::optional<bool> checked = checkNumbersAndTexts(value, column, errorDescription, project))
        return *checked;
    return inRange;
}

// Gives the task's start or finish as the first date for an editor, by the side of the task the
// column relates to; a deadline, for example, begins at the finish. Other columns get PLNoDate.
PLDateTime PLTask::defaultDateForColumn(const QString& column) const
{
    static const ColumnSet fromStart = columns(
        { "PLTaskStart", "PLTaskActualStart", "PLTaskCreateDate", "PLTaskCompleteTrough", "PLTaskConstraintDate" });
    static const ColumnSet fromFinish = columns({ "PLTaskFinish", "PLTaskActualFinish", "PLTaskDeadline" });
    if (fromStart.contains(column))
        return start();
    if (fromFinish.contains(column))
        return finish();
    return PLNoDate;
}
