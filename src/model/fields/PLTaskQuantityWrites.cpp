/*
 * Applies a value typed into a duration, work or percentage cell to a task. applyTaskQuantity
 * reads the value as text or number and picks the helper for the field; applyTaskCompleteThrough
 * turns a date into an actual duration. The helpers share one order: compare with the current
 * value, refuse what the task cannot take, call the setter, then the matching DidChange method
 * that works out the dependent values, and finally clear the blank state. Swapping setter and
 * DidChange would derive those values from the old figure.
 */
#include "model/fields/PLTaskQuantityWrites.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "model/fields/PLTaskFields.h"
#include "model/project/PLProject.h"
#include "model/project/PLSchedulingMessagesPresenter.h"
#include "model/timephased/PLTimephasedData.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

using F = PLTaskField;
using Result = PLTask::FieldEditResult;

constexpr Result unchanged { false, false };
constexpr Result appliedRecalc { true, true };

// The caller gets the same result as for an unchanged value; the beep is what tells the user that
// the entry was rejected.
Result refused()
{
    schedulingBeep();
    return unchanged;
}

/// Half away from zero, as the percentages of the cells are rounded.
int64_t roundedHalfAway(double value)
{
    // The constant is the largest double below 0.5. Adding 0.5 itself to 0.49999999999999994 would
    // round up to 1.0, while this sum stays below 1 and gives 0. Real halves still move outwards:
    // 2.5 becomes 3 and -2.5 becomes -3.
    return int64_t(value + std::copysign(0.49999999999999994, value));
}

bool isText(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<QString>();
}

/// Work typed as text or given as minutes.
double workOfValue(const QVariant& value, const PLProject* project)
{
    return isText(value) ? PLTask::workFromStringValue(value.toString(), project) : value.toDouble();
}

/// Whether the text begins with a number in the user's notation (grouping separators left out).
bool startsWithNumber(QString text)
{
    const QLocale locale;
    // Works on the by-value copy, so the caller's text keeps its separators.
    text.remove(locale.groupSeparator());
    text = text.trimmed();
    qsizetype at = 0;
    if (at < text.size() && (text.at(at) == u'-' || text.at(at) == u'+' || text.startsWith(locale.negativeSign())))
        ++at;
    // Lets a number begin with the decimal point: with a point as decimal sign, "-.5 d" passes the
    // sign and the point and is accepted at the 5, whereas "unknown" stops at its first letter.
    if (at < text.size() && text.mid(at).startsWith(locale.decimalPoint()))
        at += locale.decimalPoint().size();
    return at < text.size() && text.at(at).isDigit();
}

// Entering a value in a blank row makes it a real task, so successful edits end here.
// applyPercentComplete is the exception, as its operation does this itself.
Result applied(PLTask& task)
{
    task.setIsNull(false);
    return appliedRecalc;
}

Result applyDuration(PLTask& task, PLDuration duration)
{
    if (task.taskMode() == PLTaskMode::Manual) {
        if (duration == task.manualDuration())
            return unchanged;
        task.setManualDuration(duration);
        task.manualDurationDidChange();
    } else {
        if (duration == task.calcDuration())
            return unchanged;
        task.setDuration(duration);
        task.durationDidChange();
    }
    return applied(task);
}

Result applyDurationText(PLTask& task, const QString& text)
{
    const PLProject* project = task.project();
    PLDurationFormat format = task.durationFormat();
    if (task.taskMode() != PLTaskMode::Manual) {
        // A text that names only another unit changes the format and keeps the minutes.
        const PLDuration duration = PLTask::durationFromStringValue(text, &format, project);
        // The format was passed by pointer and may have been changed by the parser. Both parts
        // have to match before the entry counts as unchanged.
        if (duration == task.calcDuration() && format == task.durationFormat())
            return unchanged;
        task.setDurationFormat(format);
        if (duration != task.calcDuration())
            task.setDuration(duration);
        task.durationDidChange();
        return applied(task);
    }
    if (!startsWithNumber(text)) {
        // Free text, such as a note that the duration is not known yet, is kept as the duration. The dates
        // keep the task's present length (worked out from -1 minutes they collapsed to a zero-length task);
        // -1 then marks that no duration was typed.
        task.setDurationFormat(PLDurationFormat::EstimatedDays);
        task.setManualDurationText(text);
        task.setManualDuration(task.duration());
        task.manualDurationDidChange();
        task.setManualDuration(-1);
        return applied(task);
    }
    const PLDuration duration = PLTask::durationFromStringValue(text, &format, project);
    // A stored free text has to count as a difference: typing the number that is already held must
    // still remove the text.
    if (duration == task.manualDuration() && format == task.durationFormat() && task.manualDurationText().isNull())
        return unchanged;
    // Set to a null string, not an empty one, because PLTask::fieldValue shows any text that is
    // not null instead of the duration.
    task.setManualDurationText(QString());
    task.setDurationFormat(format);
    if (duration != task.manualDuration())
        task.setManualDuration(duration);
    task.manualDurationDidChange();
    return applied(task);
}

Result applyActualDuration(PLTask& task, PLDuration actual)
{
    if (actual == task.actualDuration())
        return unchanged;
    // A task without duration cannot be partly done. The equality test comes earlier, so
    // confirming an unchanged cell of a milestone does not beep.
    if (task.calcDuration() == 0)
        return refused();
    task.setActualDuration(actual);
    task.actualDurationDidChange();
    return applied(task);
}

Result applyRemainingDuration(PLTask& task, PLDuration remaining)
{
    if (remaining == task.remainingDuration())
        return unchanged;
    if (task.calcDuration() == 0)
        return refused();
    // What is left beyond the duration lengthens the task; less is done work.
    if (task.actualDuration() + remaining > task.calcDuration()) {
        // With a duration of 2400 minutes and 960 done, a remaining 1920 makes 2880, which becomes
        // the new duration. A remaining 480 makes 1440, which fits, so the other branch sets the
        // actual duration to 2400 - 480 = 1920.
        task.setDuration(task.actualDuration() + remaining);
        task.durationDidChange();
    } else {
        task.setActualDuration(task.calcDuration() - remaining);
        task.actualDurationDidChange();
    }
    return applied(task);
}

Result applyWork(PLTask& task, double work, bool actual)
{
    if (work == (actual ? task.actualWork() : task.work()))
        return unchanged;
    // A milestone has no work, nor has a task of material and cost assignments only.
    if (task.calcDuration() == 0 || (!task.assignments().isEmpty() && task.workAssignmentsCount() == 0))
        return refused();
    if (actual) {
        task.setActualWork(work);
        task.actualWorkDidChange();
    } else {
        task.setWork(work);
        task.workDidChange();
    }
    return applied(task);
}

Result applyRemainingWork(PLTask& task, double remaining)
{
    if (remaining == task.remainingWork())
        return unchanged;
    if (task.calcDuration() == 0)
        return refused();
    // Without work assignments or recorded work, the time already spent is taken as work done, one
    // minute for one minute. This must precede the comparison below, which adds the actual work to
    // the remaining work.
    if (task.workAssignmentsCount() == 0 && task.actualWork() == 0)
        task.setActualWork(double(task.actualDuration()));
    if (task.actualWork() + remaining > task.work()) {
        task.setWork(task.actualWork() + remaining);
        task.workDidChange();
    } else {
        task.setActualWork(task.work() - remaining);
        task.actualWorkDidChange();
    }
    return applied(task);
}

Result applyPercentComplete(PLTask& task, double fraction)
{
    // Rounding absorbs binary fractions: 0.29 * 100 comes out slightly below 29 and still gives
    // 29. The range test then sees the rounded percentage.
    const int64_t percent = roundedHalfAway(fraction * 100);
    if (percent == task.percentComplete())
        return unchanged;
    if (percent > 100 || percent < 0)
        return refused();
    // The operation derives the actuals and clears the blank state itself.
    return { true, task.setPercentCompleteInternal(percent) };
}

Result applyPercentWorkComplete(PLTask& task, double fraction)
{
    // Dropped, not rounded: 33.5 % of work done is 33 %.
    const int64_t percent = int64_t(std::trunc(fraction * 100));
    if (percent == task.percentWorkComplete())
        return unchanged;
    if (task.calcDuration() == 0 || percent > 100 || percent < 0)
        return refused();
    // A percentage needs some work to apply to, so a task without any gets one minute of work per
    // minute of duration: 480 minutes long, 25 percent gives 120 minutes done.
    if (task.work() == 0)
        task.setWork(double(task.calcDuration()));
    const double work = task.work();
    // At 100 percent the work is taken as it is, so rounding leaves no remainder: 100.4 minutes
    // would otherwise count as 100 done. In between, 33 percent of 50 minutes is 16.5 and becomes
    // 17.
    const double actual = percent == 100 ? work : percent == 0 ? 0 : double(roundedHalfAway(percent * work / 100));
    task.setActualWork(actual);
    task.actualWorkDidChange();
    return applied(task);
}

} // namespace

PLTask::FieldEditResult applyTaskQuantity(PLTask& task, const QVariant& value, PLTaskField field)
{
    const PLProject* project = task.project();
    // The format is a local copy, so a unit in the text affects how the number is read but not the
    // task's own unit. An invalid value stands for the current duration.
    const auto durationOf = [&](PLDuration current) {
        PLDurationFormat format = task.durationFormat();
        return isText(value) ? PLTask::durationFromStringValue(value.toString(), &format, project)
                             : (value.isValid() ? PLDuration(value.toLongLong()) : current);
    };
    // Catches a cell confirmed without editing. Comparing the texts keeps the stored minutes even
    // where the formatted text does not carry them exactly.
    const auto sameText = [&](PLDuration current) {
        return isText(value)
            && value.toString() == PLTask::durationStringValue(current, task.durationFormat(), project);
    };
    switch (field) {
    case F::Duration:
        return applyDuration(task, durationOf(task.duration()));
    case F::DurationString:
        return applyDurationText(task, value.toString());
    case F::ActualDuration:
    case F::ActualDurationString:
        if (sameText(task.actualDuration()))
            return unchanged;
        return applyActualDuration(task, durationOf(task.actualDuration()));
    case F::RemainingDuration:
    case F::RemainingDurationString:
        if (sameText(task.remainingDuration()))
            return unchanged;
        return applyRemainingDuration(task, durationOf(task.remainingDuration()));
    case F::Work:
        return applyWork(task, workOfValue(value, project), false);
    case F::ActualWork:
        return applyWork(task, workOfValue(value, project), true);
    case F::RemainingWork:
        return applyRemainingWork(task, workOfValue(value, project));
    case F::PercentComplete:
        return applyPercentComplete(task, value.toDouble());
    case F::PercentWorkComplete:
        return applyPercentWorkComplete(task, value.toDouble());
    default:
        return unchanged;
    }
}

PLTask::FieldEditResult applyTaskCompleteThrough(PLTask& task, const QVariant& value)
{
    const PLDateTime date = dateTimeFromNSDate(value);
    // An entry without a date leaves the progress as it is instead of resetting it.
    if (date == PLNoDate || date == task.completeThrough())
        return unchanged;
    const PLDateTime start = task.calcStart();
    // Keeps the date within the task: with start 1000 and finish 3000, a date of 5000 becomes 3000
    // and one of 500 becomes 1000, which means no progress.
    const PLDateTime through = std::min(std::max(date, start), task.finish());
    PLDateData dates;
    dates.durationEnumerated = task.durationEnumerated();
    dates.start = start;
    dates.finish = through;
    PLCalendar* calendar = task.calcCalendar();
    // The gaps of a split task are no work done.
    if (calendar && task.timephasedData())
        dates.splitDuration = task.timephasedData()->splitDurationInMinutesFromDate(start, through, calendar);
    // Reads the start, finish and split gaps set above and leaves the working time in
    // dates.duration, so they must be filled in first. Without a calendar the plain difference of
    // the two dates is used.
    if (calendar)
        calendar->calculateDuration(dates);
    else
        dates.duration = std::max<PLDuration>(through - start, 0);
    task.setActualDuration(dates.duration);
    task.actualDurationDidChange();
    return applied(task);
}
