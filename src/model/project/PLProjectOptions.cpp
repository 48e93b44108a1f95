/*
 * Holds the setters for a project's dates, budgets and options, and the values derived from them.
 * A setter that affects the schedule stores its value, renews the default start for new tasks
 * where that depends on it, then raises the flags and calls recalcProject. While a file is
 * loading, most of them stop after storing, so that values can arrive one by one without a
 * recalculation for each.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLDurationFormat.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLEntry.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLNotificationCenter.h"

#include <QLocale>

void PLProject::setTitle(const QString& title)
{
    m_title = title;
    if (const auto task = projectTask())
        task->setName(title);
}

void PLProject::setCostBudget(double budget)
{
    m_costBudget = budget;
    m_needsRecalc = true;
    m_needsRebuild = false;
    recalcProject();
}

void PLProject::setWorkBudget(double budget)
{
    m_workBudget = budget;
    m_needsRecalc = true;
    recalcProject();
}

PLDateTime PLProject::baselineSaveDate(int64_t index) const
{
    // The range is checked before the cast, as a negative index would turn into a huge size_t.
    // Outside it, reading gives PLNoDate and the setter below changes nothing.
    return index >= 0 && index < PLEntry::NumberOfBaselines ? m_baselineSaveDates[size_t(index)] : PLNoDate;
}

void PLProject::setBaselineSaveDate(PLDateTime date, int64_t forIndex)
{
    if (forIndex >= 0 && forIndex < PLEntry::NumberOfBaselines)
        m_baselineSaveDates[size_t(forIndex)] = date;
}

bool PLProject::isEmptyBaseline(int64_t index) const
{
    const auto project = projectTask();
    if (!project || project->childTasks().isEmpty())
        return true;
    // The first child of the project task answers for the whole project: a baseline that only
    // later tasks have counts as empty here.
    const PLBaseline* baseline = project->childTasks().first()->madeBaselineAtIndex(index);
    return !baseline || baseline->isEmpty();
}

// Dates

void PLProject::recalculateAfterDateChange(bool rebuild)
{
    // Both flags must be set before the call, since recalcProject takes no argument that says how
    // much to redo.
    m_needsRebuild = rebuild;
    m_needsRecalc = true;
    recalcProject();
}

void PLProject::setScheduleFromStart(bool scheduleFromStart)
{
    m_scheduleFromStart = scheduleFromStart;
    if (m_inFileLoad)
        return;
    calculateDefaultTaskStartDate();
    recalculateAfterDateChange(true);
}

void PLProject::setStartDate(PLDateTime date)
{
    if (date == m_startDate)
        return;
    m_startDate = date;
    if (m_inFileLoad)
        return;
    calculateDefaultTaskStartDate();
    recalculateAfterDateChange(true);
}

void PLProject::setFinishDate(PLDateTime date)
{
    if (date == m_finishDate)
        return;
    m_finishDate = date;
    // Set ahead of the load check, so a finish date read from a file is marked as changed too.
    m_finishChanged = true;
    if (m_inFileLoad)
        return;
    calculateDefaultTaskStartDate();
    recalculateAfterDateChange(true);
}

void PLProject::setStatusDate(PLDateTime date)
{
    m_statusDate = date;
    if (!m_inFileLoad)
        recalculateAfterDateChange(false);
}

void PLProject::setCurrentDate(PLDateTime date)
{
    m_currentDate = date;
    if (date != PLNoDate && !m_inFileLoad)
        calculateDefaultTaskStartDate();
    recalculateAfterDateChange(false);
}

void PLProject::setEffectiveDates(PLDateTime start, PLDateTime finish)
{
    m_effectiveStartDate = start;
    m_effectiveFinishDate = finish;
}

PLDateTime PLProject::effectiveStatusDate() const
{
    // An explicit status date wins. Without one, the calendar is asked for the finish counted from
    // the start of the current day, so the time of day in m_currentDate plays no part; without a
    // calendar, the current date is returned as it is, time included.
    if (m_statusDate != PLNoDate)
        return m_statusDate;
    if (!m_projectCalendar)
        return m_currentDate;
    return m_projectCalendar->finishForStartDate(startOfDay(m_currentDate));
}

void PLProject::calculateDefaultTaskStartDate()
{
    // Any nonzero m_newTaskStartDate selects the current date; zero selects the project's start,
    // or its finish when scheduling backwards. With no such date, the previous default stays.
    const PLDateTime base
        = m_newTaskStartDate != 0 ? m_currentDate : (m_scheduleFromStart ? m_startDate : m_finishDate);
    if (base == PLNoDate)
        return;
    // The base gives only the day: a start of 14:30 with a default start time of 08:00 becomes
    // 08:00 that day. The calendar check comes last because that moment may not be working time.
    m_defaultTaskStartDate = startOfDay(base) + m_defaultTaskStartTime;
    if (m_projectCalendar)
        m_defaultTaskStartDate = m_projectCalendar->validateStartForDate(m_defaultTaskStartDate, true, false, false);
}

PLConstraintType PLProject::defaultConstraintType() const
{
    return m_scheduleFromStart ? PLConstraintType::AsSoonAsPossible : PLConstraintType::AsLateAsPossible;
}

// Options

int64_t PLProject::optionsDurationFormat() const
{
    // The options offer the five units; percent and None show as days.
    const std::optional<PLDurationUnit> unit = durationUnitOf(m_durationFormat);
    return int64_t(unit.value_or(PLDurationUnit::Days));
}

void PLProject::setOptionsDurationFormat(int64_t index)
{
    // Indexes 0 to 4 are cast straight to PLDurationUnit, so they depend on the numeric values of
    // its enumerators. Anything else, such as -1 or 5, becomes days.
    m_durationFormat = index >= 0 && index <= 4 ? durationFormatOfUnit(PLDurationUnit(index)) : PLDurationFormat::Days;
}

void PLProject::setNewTasksStartDate(int32_t newTaskStartDate)
{
    m_newTaskStartDate = newTaskStartDate;
    if (!m_inFileLoad)
        calculateDefaultTaskStartDate();
}

void PLProject::setNewTaskMode(PLTaskMode mode)
{
    m_defaultTaskMode = mode;
    // Posted even when the mode is the same as before; no recalculation follows, as only the
    // default is changed.
    PLNotificationCenter::defaultCenter().post(PLProjectNewTaskModeDidChange, this);
}

void PLProject::setCriticalSlackLimit(int64_t days)
{
    if (days == m_criticalSlackLimit)
        return;
    m_criticalSlackLimit = days;
    if (!m_inFileLoad)
        recalculateAfterDateChange(true);
}

QVariantMap PLProject::standardProjectOptions()
{
    // The time values belong together: 2400 minutes per week are five days of 480, and 20 days per
    // month are four such weeks. The currency symbol is read from the default QLocale at each
    // call, so the map can differ between calls. Keys match by exact spelling, so a renamed one is
    // no longer found under its old name.
    return {
        { QStringLiteral("NewTaskStartDate"), 0 },
        { QStringLiteral("PLProjectDefaultTaskMode"), 0 },
        { QStringLiteral("DefaultTaskType"), 0 },
        { QStringLiteral("DurationFormat"), storedValue(PLDurationFormat::Days) },
        { QStringLiteral("WorkFormat"), 2 },
        { QStringLiteral("ShowShedulingMessages"), true },
        { QStringLiteral("NewTasksEffortDriven"), true },
        { QStringLiteral("NewTasksEstimated"), true },
        { QStringLiteral("IndicateEstimated"), true },
        { QStringLiteral("DefaultFixedCostAccrual"), 2 },
        { QStringLiteral("CriticalSlackLimit"), 0 },
        { QStringLiteral("DefaultStandardRate"), 0.0 },
        { QStringLiteral("DefaultOvertimeRate"), 0.0 },
        { QStringLiteral("StandardRateFormat"), 2 },
        { QStringLiteral("OvertimeRateFormat"), 2 },
        { QStringLiteral("CurrencySymbol"), QLocale().currencySymbol() },
        { QStringLiteral("MinutesPerDay"), 480 },
        { QStringLiteral("MinutesPerWeek"), 2400 },
        { QStringLiteral("DaysPerMonth"), 20 },
    };
}
