// The cells of an assignment's usage rows: the sums of one period, the value of one line in it (one cell
// at a time, or all lines of the block at once), which cells may be edited, and the writing of a typed
// value into the period of the assignment's distribution, with its undo.

#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLTimescale.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLModelNotifications.h"
#include "model/fields/PLValueText.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "model/timephased/PLUsageDetailSums.h"
#include "platform/PLLocalizedString.h"

#include <QDate>

#include <cmath>

namespace {

// Names the undo step of both a typed value and the removal of all values.
const QString AssignmentWorkContourUndoAction = QStringLiteral("PLUndoActionAssignmentWorkContourChange");

// The lines usageDetailValuesForDetails leaves out for a cost resource, whose distribution holds
// cost times units in place of work. Peak units is not among them and is still answered.
bool isAssignmentWorkDetail(const QString& detail)
{
    return detail == PLUsageDetailWork || detail == PLUsageDetailRegularWork || detail == PLUsageDetailOvertimeWork
        || detail == PLUsageDetailActualWork || detail == PLUsageDetailActualOvertimeWork
        || detail == PLUsageDetailBaseWork || detail == PLUsageDetailWorkVariance;
}

/// The lines a resource type lets the user type into.
bool isDetailEditableForType(const QString& detail, PLResourceType type)
{
    // Overtime work, the baseline lines, the variances and peak units appear in no case, so they
    // are read-only for each of these types.
    switch (type) {
    case PLResourceType::Material:
        return detail == PLUsageDetailWork || detail == PLUsageDetailActualWork;
    case PLResourceType::Work:
        return detail == PLUsageDetailWork || detail == PLUsageDetailRegularWork || detail == PLUsageDetailActualWork
            || detail == PLUsageDetailActualOvertimeWork;
    case PLResourceType::Cost:
        return detail == PLUsageDetailCost || detail == PLUsageDetailActualCost;
    }
    return false;
}

/// A value typed or pasted into a cost cell as the cell's formatter reads it: a text becomes its amount (a
/// text that holds none stays as it is), any other value is left alone.
QVariant amountOfCellValue(const QVariant& value, const PLProject* project)
{
    // Only texts are parsed. A number, or an invalid value from an emptied cell, passes through
    // unchanged.
    if (value.metaType() != QMetaType::fromType<QString>())
        return value;
    const QString text = value.toString().trimmed();
    std::optional<double> number;
    // The project's currency formatter has the first say. The leading number of the text is tried
    // only when there is no project or the formatter finds no number.
    if (project)
        number = project->sharedCurrencyFormatter().numberFromString(text);
    if (!number)
        number = leadingNumberOfText(text);
    // A text without a number goes back as it was, so that isValidUsageDetailValue can hand the
    // project the very text that was typed.
    return number ? QVariant(*number) : value;
}

/// A number typed or pasted into a cost cell; 0 where it holds none.
double numberOfCellValue(const QVariant& value, const PLProject* project)
{
    const QVariant amount = amountOfCellValue(value, project);
    return amount.metaType() == QMetaType::fromType<QString>() ? 0.0 : amount.toDouble();
}

/// The key by which a period's start is compared with the assignment's start.
int64_t periodStartKey(PLDateTime date, PLTimelineUnitType unitType)
{
    // Dates are minutes counted from 1 January 2000, so whole days since then give the calendar
    // day: a quotient of 31 is 1 February 2000.
    const QDate day = QDate(2000, 1, 1).addDays(startOfDay(date) / PLMinutesPerDay);
    switch (unitType) {
    case PLTimelineUnitType::Year:
        return day.year();
    case PLTimelineUnitType::Quarter:
        // The integer division drops to the first month of the quarter: for August, (8 - 1) / 3 *
        // 3 + 1 = 7, so any day from July to September yields the key of 1 July.
        return QDate(day.year(), (day.month() - 1) / 3 * 3 + 1, 1).toJulianDay();
    case PLTimelineUnitType::Month:
        return QDate(day.year(), day.month(), 1).toJulianDay();
    case PLTimelineUnitType::Week:
        // Qt numbers Monday as 1, so this steps back to the Monday of the week: a Thursday (4)
        // moves by 1 - 4 = -3 days.
        return day.addDays(1 - day.dayOfWeek()).toJulianDay();
    case PLTimelineUnitType::Day:
        return day.toJulianDay();
    default:
        // Units finer than a day compare the minute itself. Keys are therefore comparable only
        // when both were made with the same unit.
        return date;
    }
}

/// The key by which a period's end is compared with the assignment's finish; quarters, months and weeks
/// are keyed by the period's start (start), the other units by its end (finish).
int64_t periodFinishKey(PLDateTime start, PLDateTime finish, PLTimelineUnitType unitType)
{
    // For the assignment's own side of the comparison the caller passes its finish as both
    // arguments, so the units keyed by start and those keyed by finish both work from that one
    // date.
    const QDate startDay = QDate(2000, 1, 1).addDays(startOfDay(start) / PLMinutesPerDay);
    switch (unitType) {
    case PLTimelineUnitType::Year:
        return QDate(2000, 1, 1).addDays(startOfDay(finish) / PLMinutesPerDay).year();
    case PLTimelineUnitType::Quarter: {
        const QDate first(startDay.year(), (startDay.month() - 1) / 3 * 3 + 1, 1);
        // Three months on from the quarter's first day and one day back is its last day: 1 July
        // becomes 1 October, then 30 September.
        return first.addMonths(3).addDays(-1).toJulianDay();
    }
    case PLTimelineUnitType::Month:
        return QDate(startDay.year(), startDay.month(), startDay.daysInMonth()).toJulianDay();
    case PLTimelineUnitType::Week:
        return startDay.addDays(1 - startDay.dayOfWeek()).toJulianDay();
    case PLTimelineUnitType::Day:
        return QDate(2000, 1, 1).addDays(startOfDay(finish) / PLMinutesPerDay).toJulianDay();
    default:
        return finish;
    }
}

} // namespace

// The methods below give a budget assignment no period values and let none of its cells be edited.
// An assignment without a resource is not a budget one.
bool PLAssignment::isBudgetAssignment() const
{
    return m_resource && m_resource->budget();
}

bool PLAssignment::periodMeetsAssignment(PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType) const
{
    // With a delay the span begins at the task's start rather than the assignment's own, so the
    // periods in which the assignment is still waiting count as its periods too. Without a task
    // the start remembered in m_taskStart stands in.
    const PLDateTime spanStart = m_delay > 0 ? (m_task ? m_task->start() : m_taskStart) : m_start;
    if (isNoDate(spanStart) || isNoDate(m_finish))
        return false;
    return spanMeetsPeriod(spanStart, m_finish, fromDate, toDate, unitType);
}

// Sums one period of a distribution, whether the assignment's own or its baseline's, so that both
// are added up by the same rules and can be subtracted for the variances. Missing data or a unit
// outside the timescale gives an empty value.
PLUsageDetailValue PLAssignment::periodAggregate(
    const PLTimephasedData* data, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType)
{
    PLUsageDetailValue value;
    if (!data || !isTimescaleUnit(unitType))
        return value;
    // Whole-day units read running sums of the per-day values, so a long period costs no more than a day.
    if (unitType <= PLTimelineUnitType::Day)
        value = data->usageDetailValueOfDays(fromDate, toDate);
    else
        value = data->usageDetailValueFromDate(fromDate, toDate);
    // Available minutes are kept only for units finer than a day. The test relies on the order of
    // the unit enumeration, where the whole-day units come up to and including Day.
    value.availableMinutes = unitType <= PLTimelineUnitType::Day ? 0 : value.availableMinutes;
    // This comes last, once the figures are final, because callers decide by hasValue whether a
    // period has anything to show.
    settleHasValue(value);
    return value;
}

PLUsageDetailValue PLAssignment::usageDetailValuesFromDate(
    PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType)
{
    // Both cases end before the distribution is read and return an empty value, unlike the waiting
    // period below, which is marked as having one.
    if (isBudgetAssignment() || !periodMeetsAssignment(fromDate, toDate, unitType))
        return {};
    if (m_delay > 0) {
        // Between the task start and the delayed start the assignment is there, without work.
        const PLDateTime start = unitType >= PLTimelineUnitType::Minute ? startOfDay(m_start) : m_start;
        if (start >= toDate) {
            // Only hasValue is set, which tells a period of waiting apart from one outside the
            // assignment.
            PLUsageDetailValue waiting;
            waiting.hasValue = true;
            return waiting;
        }
    }
    return periodAggregate(m_timephasedData.get(), fromDate, toDate, unitType);
}

PLUsageDetailValue PLAssignment::baseUsageDetailValuesFromDate(
    PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType)
{
    // Reads baseline zero alone. It must have a start, a distribution of its own and a span that
    // meets the period; the assignment's present dates play no part, so a task moved since still
    // shows its baseline where it was.
    const PLBaseline* baseline = baselineZero();
    if (!baseline || isNoDate(baseline->start()) || !baseline->hasTimephasedData()
        || !spanMeetsPeriod(baseline->start(), baseline->finish(), fromDate, toDate, unitType))
        return {};
    const PLUsageDetailValue value = periodAggregate(baseline->timephasedData(), fromDate, toDate, unitType);
    // Whole-day sums pass through baselineFigures before they are used; sums of finer units are
    // returned as they were read.
    return unitType <= PLTimelineUnitType::Day ? baselineFigures(value) : value;
}

QVariant PLAssignment::baseUsageDetailValueForDetail(
    const QString& detail, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType) const
{
    // The cast is needed because the summing method is not const, while this one is.
    const PLUsageDetailValue base
        = const_cast<PLAssignment*>(this)->baseUsageDetailValuesFromDate(fromDate, toDate, unitType);
    // Tests the figures and not just the span: a period inside the baseline with no duration, work
    // or cost leaves the cell empty instead of showing a zero.
    if (base.duration == 0 && !(base.work > 0) && !(base.cost > 0))
        return {};
    if (detail == PLUsageDetailBaseWork)
        return workText(base.work);
    if (detail == PLUsageDetailBaseCost)
        return base.cost;
    return {};
}

QVariant PLAssignment::usageDetailValueForDetail(
    const QString& detail, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType)
{
    // The baseline lines are answered before the tests on the assignment's own span, since the
    // baseline may lie elsewhere.
    if (detail == PLUsageDetailBaseWork || detail == PLUsageDetailBaseCost)
        return baseUsageDetailValueForDetail(detail, fromDate, toDate, unitType);
    PLUsageDetailValue base;
    // A variance needs a baseline in the period but not the assignment itself. Where the baseline
    // had 8 of work and the assignment now has none, the answer is 0 - 8 = -8.
    if (detail == PLUsageDetailWorkVariance || detail == PLUsageDetailCostVariance) {
        base = baseUsageDetailValuesFromDate(fromDate, toDate, unitType);
        if (!base.hasValue)
            return {};
    } else if (!periodMeetsAssignment(fromDate, toDate, unitType)) {
        return {};
    }
    if (isBudgetAssignment())
        return {};
    const PLUsageDetailValue value = periodAggregate(m_timephasedData.get(), fromDate, toDate, unitType);
    // A delayed assignment that has not begun by the end of the period has no figures, yet its
    // cells are filled with zeros instead of being left empty.
    const bool waiting = m_delay > 0 && m_start >= toDate;
    if (!base.hasValue && !(value.work > 0) && !(value.cost > 0) && value.duration == 0 && !waiting)
        return {};
    if (detail == PLUsageDetailWork)
        return workText(value.work);
    if (detail == PLUsageDetailRegularWork)
        return workText(value.work - value.overtimeWork);
    if (detail == PLUsageDetailOvertimeWork)
        return workText(value.overtimeWork);
    if (detail == PLUsageDetailActualWork) {
        // Cumulative work runs to the end of this period. With 8 of work a day and 12 of actual
        // work, day one (12 >= 8) shows its value, day two (cumulative 16) shows only because it
        // holds actual work itself, and day three (24) stays empty.
        if (m_actualWork > 0 && (m_actualWork >= value.cumulativeWork || value.actualWork > 0))
            return workText(value.actualWork);
        return {};
    }
    if (detail == PLUsageDetailActualOvertimeWork)
        return value.actualOvertimeWork > 0 ? QVariant(workText(value.actualOvertimeWork)) : QVariant();
    if (detail == PLUsageDetailWorkVariance)
        return workText(value.work - base.work);
    if (detail == PLUsageDetailPeakUnits) {
        // Overtime is left out of the units: 600 of work with 120 of overtime over a duration of
        // 480 gives 480 / 480 = 1. A period without duration gives 0, which avoids the division.
        const double units = value.duration == 0 ? 0.0 : (value.work - value.overtimeWork) / double(value.duration);
        return unitStringValue(units, m_unitAccrual, m_resource ? m_resource->type() : PLResourceType::Material,
            m_resource ? m_resource->materialLabel() : QString(), project());
    }
    if (detail == PLUsageDetailCost)
        return value.cost;
    if (detail == PLUsageDetailActualCost) {
        // Here the work before the period counts, not the work to its end: at 8 a day and 12 of
        // actual work, day two (16 - 8 = 8) shows its actual cost and day three (24 - 8 = 16) does
        // not.
        if (m_actualWork > 0 && m_actualWork >= value.cumulativeWork - value.work)
            return value.actualCost;
        return {};
    }
    if (detail == PLUsageDetailCostVariance)
        return value.cost - base.cost;
    return {};
}

// Sums the period once and answers all requested lines from that sum, where
// usageDetailValueForDetail sums anew for each cell. A line with no answer has no key in the map.
QVariantMap PLAssignment::usageDetailValuesForDetails(
    const QStringList& details, bool needsBaseline, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType)
{
    // The overallocation flag is present in each result, even when the period turns out to have
    // nothing to show.
    QVariantMap result { { PLUsageDetailOverallocated, false } };
    PLUsageDetailValue base;
    // With the baseline wanted, the span test is skipped: a period that only the baseline reaches
    // must still get as far as its baseline and variance lines.
    if (needsBaseline)
        base = baseUsageDetailValuesFromDate(fromDate, toDate, unitType);
    else if (!periodMeetsAssignment(fromDate, toDate, unitType))
        return result;
    if (isBudgetAssignment())
        return result;
    const PLUsageDetailValue value = periodAggregate(m_timephasedData.get(), fromDate, toDate, unitType);
    bool shows = base.hasValue || value.work > 0 || value.cost > 0 || value.duration != 0;
    // A waiting period shows zeros only if the calendar has working time in it, so a day off
    // between the task's start and the delayed start stays blank.
    if (!shows && m_delay > 0 && m_start >= toDate && m_calcCalendar)
        shows = m_calcCalendar->workingTimeInMinutesFromDate(fromDate, toDate) > 0;
    // An assignment without any work would show nowhere. It gets its zeros in the period that
    // holds its start, both ends of the period included.
    if (!shows && !(m_work == 0 && m_start >= fromDate && m_start <= toDate))
        return result;
    result.insert(PLUsageDetailOverallocated, bool(value.overAllocated));

    const PLResourceType type = m_resource ? m_resource->type() : PLResourceType::Material;
    const double regularWork = value.work - value.overtimeWork;
    const double peakUnits = value.duration == 0 ? 0.0 : regularWork / double(value.duration);
    const double workBefore = value.cumulativeWork - value.work;
    // Strictly greater: actual work must go past the period's beginning. With 16 of actual work at
    // 8 a day, day three has 16 before it and is not reached, so its actual lines appear only if
    // the period holds actual figures itself.
    const bool actualReached = m_actualWork > workBefore;
    for (const QString& detail : details) {
        QVariant answer;
        if (type == PLResourceType::Cost && isAssignmentWorkDetail(detail))
            continue;
        if (detail == PLUsageDetailWork)
            answer = workText(value.work);
        else if (detail == PLUsageDetailRegularWork)
            answer = workText(regularWork);
        else if (detail == PLUsageDetailOvertimeWork)
            answer = workText(value.overtimeWork);
        else if (detail == PLUsageDetailActualWork && (actualReached || value.actualWork > 0))
            answer = workText(value.actualWork);
        else if (detail == PLUsageDetailActualOvertimeWork && type == PLResourceType::Work
            && (actualReached || value.actualWork > 0 || value.actualOvertimeWork > 0))
            answer = workText(value.actualOvertimeWork);
        else if (detail == PLUsageDetailBaseWork)
            answer = workText(base.work);
        else if (detail == PLUsageDetailWorkVariance && base.hasValue)
            answer = workText(value.work - base.work);
        else if (detail == PLUsageDetailPeakUnits)
            answer = unitStringValue(
                peakUnits, m_unitAccrual, type, m_resource ? m_resource->materialLabel() : QString(), project());
        else if (detail == PLUsageDetailCost)
            answer = value.cost;
        else if (detail == PLUsageDetailActualCost && (actualReached || value.actualCost > 0))
            answer = value.actualCost;
        else if (detail == PLUsageDetailCostVariance && base.hasValue)
            answer = value.cost - base.cost;
        else if (detail == PLUsageDetailBaseCost && base.hasValue)
            answer = base.cost;
        // An answer left unset adds no key, which keeps an empty cell distinct from a zero.
        if (answer.isValid())
            result.insert(detail, answer);
    }
    return result;
}

bool PLAssignment::isUsageDetailEditable(
    const QString& detail, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType)
{
    (void)unitType;
    // A summary's assignment takes its values from elsewhere and cannot be typed into. The
    // calendar is required because the working time of the period is measured with it below.
    if (isBudgetAssignment() || (m_task && m_task->summary()) || !m_calcCalendar)
        return false;
    if (!isDetailEditableForType(detail, resourceType()))
        return false;
    PLDateData dates;
    dates.durationEnumerated = durationEnumerated();
    dates.start = fromDate;
    // The end is moved to a working finish before the duration is measured. A period with no
    // working time, such as a day off, comes out as 0 and cannot take a value.
    dates.finish = m_calcCalendar->finishForDate(toDate, 0, false, dates.durationEnumerated);
    m_calcCalendar->calculateDuration(dates);
    if (dates.duration == 0)
        return false;
    // The limits are those of the task and not of the assignment. A period inside the task but
    // outside the assignment can thus be edited, and setUsageDetailValue then extends the
    // assignment to it.
    const PLDateTime taskStart = m_task ? m_task->start() : m_start;
    const PLDateTime taskFinish = m_task ? m_task->finish() : m_finish;
    if (dates.finish < taskStart)
        return false;
    return taskFinish >= fromDate;
}

bool PLAssignment::isValidUsageDetailValue(const QVariant& value, const QString& forDetail, QString* errorDescription)
{
    if (isBudgetAssignment())
        return false;
    const PLProject* owner = project();
    if (forDetail == PLUsageDetailWork || forDetail == PLUsageDetailRegularWork || forDetail == PLUsageDetailActualWork
        || forDetail == PLUsageDetailActualOvertimeWork) {
        // An emptied cell is valid without asking the project: setUsageDetailValue reads it as
        // zero work.
        if (!value.isValid() || (value.metaType() == QMetaType::fromType<QString>() && value.toString().isEmpty()))
            return true;
        return owner && owner->isValidWorkValue(value, errorDescription);
    }
    if (forDetail == PLUsageDetailCost || forDetail == PLUsageDetailActualCost) {
        if (!owner)
            return false;
        // A typed amount is read as the cell's formatter reads it before the project judges the number.
        const QVariant amount = amountOfCellValue(value, owner);
        if (!owner->isValidCurrencyValue(amount, errorDescription))
            return false;
        // Zero is allowed, a negative amount is not. The caller may pass no place for the message,
        // hence the test before it is written.
        if (amount.toDouble() < 0) {
            if (errorDescription)
                *errorDescription = PLLocalizedString(
                    QStringLiteral("PLErrorStrings"), QStringLiteral("ValueGreaterOrEqualThanZero"));
            return false;
        }
        return true;
    }
    return false;
}

// Writes one typed value and returns whether anything changed. It expects a line and a value that
// isUsageDetailEditable and isValidUsageDetailValue have accepted, as it asks neither of them
// itself. An unchanged value returns false before the distribution, the undo stack or the project
// is touched.
bool PLAssignment::setUsageDetailValue(const QVariant& value, const QString& forDetail, PLDateTime fromDate,
    PLDateTime toDate, PLTimelineUnitType unitType, bool notify, bool registerUndo)
{
    // Taken before anything is altered, since the undo step puts back exactly this state of the
    // task and its assignments.
    const QVariantMap undoDict = undoDictionaryWithTaskAndAssignments();
    saveValues();
    m_timephasedData->updateSummaries();
    PLCalendar* calendar = m_calcCalendar.get();
    PLProject* owner = project();

    if (resourceType() == PLResourceType::Cost) {
        const double amount = numberOfCellValue(value, owner);
        // An empty cell reads as 0 here, so typing 0 into it is no change.
        if (amount == usageDetailValueForDetail(forDetail, fromDate, toDate, unitType).toDouble())
            return false;
        // A cost resource's distribution holds its cost times its fixed units as work.
        if (forDetail == PLUsageDetailCost)
            m_timephasedData->setWork(amount * m_units, fromDate, toDate, unitType, calendar);
        else if (forDetail == PLUsageDetailActualCost)
            m_timephasedData->setActualWork(amount * m_units, fromDate, toDate, unitType, calendar);
    } else {
        const QString text = value.metaType() == QMetaType::fromType<QString>() ? value.toString() : QString();
        // A number is taken as work directly, a text is parsed for the resource type, and an empty
        // or invalid value remains 0.
        double work = 0;
        if (value.isValid() && value.metaType() != QMetaType::fromType<QString>())
            work = value.toDouble();
        else if (!text.isEmpty())
            work = workFromStringValue(text, owner, resourceType());
        // Compared as the cell would display them, so a number that differs only beyond what the
        // text shows does not count as an edit.
        if (workText(work) == usageDetailValueForDetail(forDetail, fromDate, toDate, unitType).toString())
            return false;
        if (!calendar)
            return false;
        const bool elapsed = durationEnumerated();
        // The period is trimmed to working time only for the comparison below. The distribution is
        // given the original fromDate and toDate.
        const PLDateTime periodStart = calendar->startForDate(fromDate, 0, false, elapsed);
        const PLDateTime periodFinish = calendar->finishForDate(toDate, 0, false, elapsed);
        bool before = false;
        bool after = false;
        if (isTimescaleUnit(unitType) && !isNoDate(m_start) && !isNoDate(m_finish)) {
            // The keys compare whole periods, not moments. In week units an assignment starting on
            // Wednesday has the key of that Monday, so a value typed for the same week is not
            // before it and goes through the ordinary setters.
            before = periodStartKey(periodStart, unitType) < periodStartKey(m_start, unitType);
            // At most one of the two flags is set, as before rules out after. In months, with a
            // finish on 10 March, a value for April gives 30 April > 31 March and is after; a
            // value for March gives equal keys and is neither.
            after = !before
                && periodFinishKey(periodStart, periodFinish, unitType) > periodFinishKey(m_finish, m_finish, unitType);
        }
        PLTimephasedData& data = *m_timephasedData;
        if (before || after) {
            // Outside the assignment a value extends it to the period; nothing to extend by changes nothing.
            if (work == 0)
                return false;
            if (forDetail == PLUsageDetailWork)
                before ? data.insertWork(work, fromDate, toDate, calendar)
                       : data.appendWork(work, fromDate, toDate, calendar);
            else if (forDetail == PLUsageDetailRegularWork)
                before ? data.insertRegularWork(work, fromDate, toDate, calendar)
                       : data.appendRegularWork(work, fromDate, toDate, calendar);
            else if (forDetail == PLUsageDetailActualWork)
                before ? data.insertActualWork(work, fromDate, toDate, calendar)
                       : data.appendActualWork(work, fromDate, toDate, calendar);
            else if (forDetail == PLUsageDetailActualOvertimeWork)
                before ? data.insertActualOvertimeWork(work, fromDate, toDate, calendar)
                       : data.appendActualOvertimeWork(work, fromDate, toDate, calendar);
        } else if (forDetail == PLUsageDetailWork) {
            data.setWork(work, fromDate, toDate, unitType, calendar);
        } else if (forDetail == PLUsageDetailRegularWork) {
            data.setRegularWork(work, fromDate, toDate, unitType, calendar);
        } else if (forDetail == PLUsageDetailActualWork) {
            data.setActualWork(work, fromDate, toDate, unitType, calendar);
        } else if (forDetail == PLUsageDetailActualOvertimeWork) {
            data.setActualOvertimeWork(work, fromDate, toDate, unitType, calendar);
        }
    }

    // A distribution typed by hand no longer follows a named shape, so the contour becomes custom
    // once the value is in.
    setWorkContour(PLWorkContour::Custom);
    if (registerUndo) {
        registerUndoStep(
            [undoDict](PLEntry& entry) { static_cast<PLAssignment&>(entry).undoTimephasedDataChange(undoDict); },
            AssignmentWorkContourUndoAction);
    }
    // The change is passed on first, then the project is told and the notification posted, so
    // whoever reacts to those finds the new values.
    timephasedDataDidChange(true);
    if (owner)
        owner->assignmentDidChange(this, true);
    if (notify)
        postEntryNotification(PLAssignmentDidChange);
    return true;
}

bool PLAssignment::removeAllUsageDetailValuesAndNotify(bool notify, bool registerUndo)
{
    const QVariantMap undoDict = undoDictionaryWithTaskAndAssignments();
    saveValues();
    // With the distribution gone, the splits go too and the duration follows from the regular
    // work: 960 of regular work at units of 0.5 gives a duration of 1920. Overtime does not
    // lengthen it.
    m_splitDuration = 0;
    // Without units no duration follows from the work: the duration stays as it was.
    if (resourceType() == PLResourceType::Work && m_units != 0)
        m_duration = PLDuration(std::round(regularWork() / m_units));
    m_timephasedData->removeAllItems();
    // Flat is the contour that fits an empty distribution, the counterpart of the custom one a
    // typed value sets.
    setWorkContour(PLWorkContour::Flat);
    if (registerUndo) {
        registerUndoStep(
            [undoDict](PLEntry& entry) { static_cast<PLAssignment&>(entry).undoTimephasedDataChange(undoDict); },
            AssignmentWorkContourUndoAction);
    }
    timephasedDataDidChange(notify);
    if (PLProject* owner = project())
        owner->assignmentDidChange(this, true);
    if (notify)
        postEntryNotification(PLAssignmentDidChange);
    return true;
}

void PLAssignment::undoTimephasedDataChange(const QVariantMap& undoDict)
{
    // The present state is captured before the old one is put back and registered as the opposite
    // step. The same method thereby serves undo and redo, each run leaving the way back for the
    // next.
    const QVariantMap present = undoDictionaryWithTaskAndAssignments();
    registerUndoStep(
        [present](PLEntry& entry) { static_cast<PLAssignment&>(entry).undoTimephasedDataChange(present); });
    setUndoDictionaryWithTaskAndAssignments(undoDict);
    if (PLProject* owner = project())
        owner->assignmentDidChange(this, true);
    postEntryNotification(PLAssignmentDidChange);
}
