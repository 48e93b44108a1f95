#include "foundation/PLDateTime.h"
#include "foundation/PLDurationFormat.h"
#include "foundation/PLLocalizedNames.h"
#include "foundation/PLValueScanners.h"
#include "model/fields/PLTaskFields.h"
#include "model/fields/PLValueText.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLDateFormatter.h"

#include <array>
#include <cmath>

// A task field read from text: the text import and the paste of text write every field of a row through
// here and recalculate once afterwards, so the value is stored as it is, without the edit's consequences.
// Values the schedule cannot hold (percentages outside 0 to 100, negative or endless amounts) are refused.

namespace {

/// The formatter as a strict one, kept per thread and slot: imported text that does not name a date (month
/// 13, day 45) must be refused, never carried into another date as a lenient formatter does.
const PLDateFormatter& strictDateFormatter(const PLDateFormatter& formatter, size_t slot)
{
    thread_local std::array<PLDateFormatter, 2> strict;
    PLDateFormatter& kept = strict.at(slot);
    if (kept.isLenient() || kept.dateStyle() != formatter.dateStyle() || kept.timeStyle() != formatter.timeStyle()
        || kept.locale() != formatter.locale()) {
        kept = formatter;
        kept.setLenient(false);
    }
    return kept;
}

/// A date text as the import's format reads it, or else as the task's own text form writes it (the
/// project's long or short date formatter), so that a copied row reads back into the same dates.
bool scanTaskDateText(
    const PLTask& task, const QString& text, const PLTextReadOptions& options, int64_t defaultMinutes, PLDateTime* date)
{
    if (options.scanDate(text, date, defaultMinutes))
        return true;
    const PLProject* project = task.project();
    if (!project)
        return false;
    if (const std::optional<QDateTime> read
        = strictDateFormatter(project->sharedLongDateFormatter(), 0).dateFromString(text)) {
        *date = dateTimeFromNSDate(*read);
        return !isNoDate(*date);
    }
    if (const std::optional<QDateTime> read
        = strictDateFormatter(project->sharedShortDateFormatter(), 1).dateFromString(text)) {
        *date = dateTimeFromNSDate(*read);
        if (isNoDate(*date))
            return false;
        *date += defaultMinutes;
        return true;
    }
    return false;
}

using F = PLTaskField;

// The duration formats a bare number is read in: days for the duration, minutes for the others.
constexpr PLDurationFormat TextDurationDaysFormat = PLDurationFormat::Days;
constexpr PLDurationFormat TextDurationMinutesFormat = PLDurationFormat::Minutes;

bool textHasLetters(const QString& text)
{
    for (const QChar c : text) {
        if (c.isLetter())
            return true;
    }
    return false;
}

/// Whether the text begins with a number (after blanks), as a duration or work text must.
bool leadingTextNumber(const QString& text)
{
    return leadingNumberOfText(text.trimmed()).has_value();
}

/// A named value: its localized name, else its number within the range.
bool scanNamedTaskValue(
    const QString& text, bool (*fromName)(const QString&, int32_t*), int64_t minimum, int64_t maximum, int64_t* value)
{
    int32_t named = 0;
    if (fromName(text, &named)) {
        *value = named;
        return true;
    }
    return scanIntegerInRange(text, value, minimum, maximum);
}

} // namespace

bool PLTask::setStringValue(const QString& value, const QString& forColumn, const PLTextReadOptions& options)
{
    const QString column = taskTextColumn(forColumn);
    const PLTaskFieldKey* key = taskFieldKeyForColumn(column);
    if (!key) {
        if (!isTaskCustomColumn(column))
            return false;
        // Stored as text whatever the column's type; the column reads it back as its type.
        setCustomColumnValue(value.isNull() ? QVariant() : QVariant(value), column);
        return true;
    }
    const PLProject* project = this->project();
    const auto minutesOfDefault = [this](const QString& identifier) {
        const PLDateTime date = defaultDateForColumn(identifier);
        return isNoDate(date) ? int64_t(0) : minuteOfDay(date);
    };
    // Imported text without a number is no amount of work or time: the field stays as it was.
    const auto readWork = [&value, project](double* work) {
        double minutes = 0;
        if (!leadingTextNumber(value))
            return false;
        if (textHasLetters(value))
            minutes = workFromStringValue(value, project);
        else if (!scanLocalizedDoubleValue(value, &minutes))
            return false;
        if (!std::isfinite(minutes) || minutes < 0)
            return false;
        *work = minutes;
        return true;
    };
    const auto readDuration = [&value, project](PLDurationFormat* format, int64_t* minutes) {
        if (!leadingTextNumber(value))
            return false;
        *minutes = durationFromStringValue(value, format, project);
        return *minutes >= 0;
    };
    const auto readFlag = [&value](void (PLTask::*setter)(bool), PLTask* task) {
        bool flag = false;
        if (!scanBooleanValue(value, &flag))
            return false;
        (task->*setter)(flag);
        return true;
    };
    const auto readAmount
        = [&value](double* amount) { return scanLocalizedDoubleValue(value, amount) && std::isfinite(*amount); };

    PLDateTime date = PLNoDate;
    int64_t number = 0;
    double amount = 0;
    PLDurationFormat format = TextDurationMinutesFormat;
    switch (key->field) {
    case F::Name:
        setName(value);
        return true;
    case F::Contact:
        setContact(value);
        return true;
    case F::Notes:
        setNotes(value);
        return true;
    case F::Type:
        if (!scanNamedTaskValue(value, taskTypeFromLocalizedName, 0, 2, &number))
            return false;
        setTaskType(PLTaskType(number));
        return true;
    case F::FixedCostAccrual:
        if (!scanNamedTaskValue(value, costAccrualFromLocalizedName, 1, 3, &number))
            return false;
        setFixedCostAccrual(PLCostAccrual(number));
        return true;
    case F::ConstraintType:
        if (!scanNamedTaskValue(value, constraintTypeFromLocalizedName, PLStoredRange<PLConstraintType>::min,
                PLStoredRange<PLConstraintType>::max, &number))
            return false;
        setConstraintType(enumFromStored<PLConstraintType>(number, m_constraintType));
        return true;
    case F::OutlineLevel:
        if (!scanIntegerValue(value, &number))
            return false;
        setOutlineLevel(number);
        return true;
    case F::Priority:
        if (!scanIntegerValue(value, &number))
            return false;
        setPriority(number);
        return true;
    case F::PercentComplete:
    case F::PercentWorkComplete:
        if (!scanIntegerInRange(value, &number, 0, 100))
            return false;
        if (key->field == F::PercentComplete)
            setPercentComplete(number);
        else
            setPercentWorkComplete(number);
        return true;
    case F::CreateDate:
        if (!scanTaskDateText(*this, value, options, 0, &date))
            return false;
        setCreateDate(date);
        return true;
    case F::ConstraintDate:
        if (!scanTaskDateText(*this, value, options, 0, &date))
            return false;
        setConstraintDate(date);
        return true;
    case F::Start:
    case F::Finish:
        return setStartOrFinishText(value, key->field == F::Start, options);
    case F::ActualStart:
        if (!scanTaskDateText(*this, value, options, minutesOfDefault(QStringLiteral("PLTaskActualStart")), &date))
            return false;
        setActualStart(date);
        return true;
    case F::ActualFinish:
        if (!scanTaskDateText(*this, value, options, minutesOfDefault(QStringLiteral("PLTaskActualFinish")), &date))
            return false;
        setActualFinish(date);
        return true;
    case F::BaseStart:
        if (key->baseline != 0 || !scanTaskDateText(*this, value, options, 0, &date))
            return false;
        setBaseStart(date);
        return true;
    case F::BaseFinish:
        if (key->baseline != 0 || !scanTaskDateText(*this, value, options, 0, &date))
            return false;
        setBaseFinish(date);
        return true;
    case F::Duration:
    case F::DurationString:
        format = TextDurationDaysFormat;
        if (!readDuration(&format, &number))
            return false;
        if (taskMode() == PLTaskMode::Manual) {
            setManualDuration(number);
            setManualDurationText(QString());
            if (format != m_durationFormat)
                setDurationFormat(format);
            return true;
        }
        if (number != m_duration)
            setDuration(number);
        if (format != m_durationFormat)
            setDurationFormat(format);
        durationDidChange();
        return true;
    case F::ActualDuration:
    case F::ActualDurationString:
        if (!readDuration(&format, &number))
            return false;
        setActualDuration(number);
        return true;
    case F::BaseDuration:
    case F::BaseDurationString:
        if (key->baseline != 0 || !readDuration(&format, &number))
            return false;
        setBaseDuration(number);
        return true;
    case F::Work:
        if (!readWork(&amount))
            return false;
        setWork(amount);
        return true;
    case F::ActualWork:
        if (!readWork(&amount))
            return false;
        setActualWork(amount);
        return true;
    case F::BaseWork:
        if (key->baseline != 0 || !readWork(&amount))
            return false;
        setBaseWork(amount);
        return true;
    case F::FixedCost:
        if (!readAmount(&amount))
            return false;
        setFixedCost(amount);
        return true;
    case F::BaseCost:
        if (key->baseline != 0 || !readAmount(&amount))
            return false;
        setBaseCost(amount);
        return true;
    case F::EffortDriven:
        return readFlag(&PLTask::setEffortDriven, this);
    case F::Estimated:
        return readFlag(&PLTask::setEstimated, this);
    case F::Milestone:
        return readFlag(&PLTask::setMilestone, this);
    case F::IgnoreResourceCalendar:
        return readFlag(&PLTask::setIgnoreResourceCalendar, this);
    case F::HideBar:
        return readFlag(&PLTask::setHideBar, this);
    case F::DrawRollup:
        return readFlag(&PLTask::setDrawRollup, this);
    default:
        // Identity, links, calendars, resource names and computed fields are not read from text.
        return false;
    }
}

bool PLTask::setStartOrFinishText(const QString& value, bool isStart, const PLTextReadOptions& options)
{
    // An empty cell says nothing about the date: it must not turn the task into a manual one.
    if (value.trimmed().isEmpty())
        return false;
    const bool manual = taskMode() == PLTaskMode::Manual;
    PLDateTime date = PLNoDate;
    const PLDateTime defaultDate
        = defaultDateForColumn(isStart ? QStringLiteral("PLTaskStart") : QStringLiteral("PLTaskFinish"));
    // Text that names no date is refused and leaves the task as it was: turning it into a manual task with
    // the text as its date would hide the fault behind a plausible schedule.
    if (!scanTaskDateText(*this, value, options, isNoDate(defaultDate) ? 0 : minuteOfDay(defaultDate), &date))
        return false;
    if (manual) {
        if (isStart) {
            setManualStart(date);
            setManualStartText(QString());
        } else {
            setManualFinish(date);
            setManualFinishText(QString());
        }
        return true;
    }
    if (isStart) {
        setStart(date);
        setConstraintDate(date);
        setConstraintType(PLConstraintType::MustStartOn);
    } else {
        setFinish(date);
    }
    return true;
}
