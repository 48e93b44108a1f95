/*
 * Setters and derived answers for a task's mode, dates, work, calendar and progress. The scheduled
 * fields and their manual counterparts live side by side, and the task mode decides which of the
 * two the getters report. Several setters keep the value being replaced in a matching old field,
 * so a second call overwrites what the first one kept. setTaskMode is the widest change: it resets
 * constraint, hammock ends and manual values, then empties the time distribution. Progress goes
 * through setPercentCompleteInternal, which turns a percentage into an actual duration, or
 * straight into actual dates when the task has no length.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLDurationFormat.h"
#include "foundation/PLException.h"
#include "foundation/PLLocalizedNames.h"
#include "foundation/PLStringExtensions.h"
#include "foundation/PLXMLValues.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLTimephasedDataWorkingTime.h"
#include "platform/PLScopedSwitches.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The property layer of a task: setters that do more than store, and the answers derived from the fields.

namespace {

constexpr qsizetype ShortNameLength = 32;

/// Whole minutes of work, cut toward zero; not a number gives 0 and the limits of 64 bits stop the value.
int64_t wholeWorkMinutes(double work)
{
    // Half the 64-bit maximum becomes exactly 2^62 as a double and converts back; the full maximum
    // would round up to 2^63, which no longer fits.
    constexpr double limit = double(std::numeric_limits<int64_t>::max() / 2);
    // Not-a-number has to go before the clamp, since its comparisons are all false and std::clamp
    // would hand it through.
    return truncatedWorkMinutes(std::clamp(finiteOrZero(work), -limit, limit));
}

} // namespace

// Names

QString PLTask::shortName() const
{
    if (m_name.isEmpty())
        return localizedString(QStringLiteral("EmptyTask"));
    QString name = m_name;
    // One character replaces one character, so the length test below still measures the original
    // name.
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (name.size() <= ShortNameLength)
        return name;
    // The dots come on top of the limit: a name of 40 characters yields 35.
    return name.left(ShortNameLength) + QStringLiteral("...");
}

QString PLTask::description() const
{
    // The caption goes in last, so a percent sign followed by a digit inside it is not taken for a
    // placeholder.
    return QStringLiteral("(%1) %2").arg(taskId()).arg(caption());
}

QStringList PLTask::entryTypes()
{
    return { QStringLiteral("PLTaskTypeNormal"), QStringLiteral("PLTaskTypeMilestone"),
        QStringLiteral("PLTaskTypeSummary"), QStringLiteral("PLTaskTypeProjectSummary") };
}

// Type and mode

void PLTask::setTaskType(PLTaskType taskType)
{
    m_type = taskType;
    // Fixed work implies effort-driven; the other types leave the flag as it was.
    if (taskType == PLTaskType::FixedWork)
        m_effortDriven = true;
}

// Switches the mode and rebuilds what depends on it. A summary silently refuses to become a
// hammock, and setting the current mode again does nothing, which protects the constraint and the
// distribution from being reset.
void PLTask::setTaskMode(PLTaskMode mode)
{
    if (m_summary && mode == PLTaskMode::Hammock)
        return;
    if (mode == taskMode())
        return;
    PLEntry::setTaskMode(mode);
    PLProject* project = this->project();
    // Without a project the present constraint type stands in as the default, so the assignments
    // below leave it unchanged.
    const PLConstraintType defaultConstraint = project ? project->defaultConstraintType() : m_constraintType;
    // Reads the fields and not start() or finish(): the new mode is already stored, and in manual
    // mode those would return the old manual dates. The texts become null, not empty, because an
    // empty text means a value left blank.
    auto takeScheduledDatesAsManual = [this] {
        m_manualStart = m_start;
        m_manualFinish = m_finish;
        m_manualDuration = m_duration;
        m_manualStartText = QString();
        m_manualFinishText = QString();
        m_manualDurationText = QString();
    };
    switch (mode) {
    case PLTaskMode::Manual:
        m_constraintDate = PLNoDate;
        m_constraintType = defaultConstraint;
        m_effortDriven = false;
        m_type = m_summary ? PLTaskType::FixedDuration : PLTaskType::FixedUnits;
        m_hammockTaskStart = nullptr;
        m_hammockTaskFinish = nullptr;
        takeScheduledDatesAsManual();
        break;
    case PLTaskMode::Hammock:
        m_constraintDate = PLNoDate;
        m_constraintType = defaultConstraint;
        m_effortDriven = false;
        takeScheduledDatesAsManual();
        break;
    case PLTaskMode::Automatic:
        if (project && project->keepDatesWhenSwitchingToAutoScheduled()) {
            // Must run before takeScheduledDatesAsManual(), which overwrites m_manualStart with
            // the scheduled start.
            m_constraintDate = m_manualStart;
            m_constraintType = project->scheduleFromStart() ? PLConstraintType::StartNoEarlierThan
                                                            : PLConstraintType::StartNoLaterThan;
        }
        m_hammockTaskStart = nullptr;
        m_hammockTaskFinish = nullptr;
        takeScheduledDatesAsManual();
        break;
    }
    m_timephasedData->removeAllItems();
    // The distribution keeps the task's work: it is read back, not cleared.
    m_oldWork = m_work;
    timephasedDataDidChange();
    updateSectionDates();
}

// Dates and durations

PLDateTime PLTask::start() const
{
    if (taskMode() == PLTaskMode::Manual && m_manualStart != PLNoDate)
        return m_manualStart;
    return m_start;
}

PLDateTime PLTask::finish() const
{
    if (taskMode() == PLTaskMode::Manual && m_manualFinish != PLNoDate)
        return m_manualFinish;
    return m_finish;
}

PLDuration PLTask::duration() const
{
    // Zero is a valid manual duration; only a negative one means none is set and lets the
    // scheduled duration through.
    if (taskMode() == PLTaskMode::Manual && m_manualDuration >= 0)
        return m_manualDuration;
    return m_duration;
}

void PLTask::setStart(PLDateTime start)
{
    m_oldStart = m_start;
    m_start = start;
}

void PLTask::setFinish(PLDateTime finish)
{
    m_oldFinish = m_finish;
    m_finish = finish;
}

void PLTask::setDuration(PLDuration duration)
{
    m_oldDuration = m_duration;
    m_duration = duration;
}

void PLTask::setActualDuration(PLDuration duration)
{
    m_oldActualDuration = m_actualDuration;
    // A hammock cannot have more done than its own length: with a duration of 100, an actual of
    // 120 is stored as 100.
    if (taskMode() == PLTaskMode::Hammock && duration > m_duration)
        duration = m_duration;
    m_actualDuration = duration;
}

// A manual text that is there but empty is a value left empty: the texts show it as the sheet's cells do.

QString PLTask::startDateString() const
{
    if (taskMode() == PLTaskMode::Manual && !m_manualStartText.isNull())
        return m_manualStartText;
    return xmlStringFromDateTime(start());
}

QString PLTask::finishDateString() const
{
    if (taskMode() == PLTaskMode::Manual && !m_manualFinishText.isNull())
        return m_manualFinishText;
    return xmlStringFromDateTime(finish());
}

QString PLTask::durationString() const
{
    if (taskMode() != PLTaskMode::Manual)
        return durationStringValue(duration(), m_durationFormat, project());
    if (!m_manualDurationText.isNull())
        return m_manualDurationText;
    return durationStringValue(m_manualDuration, m_durationFormat, project());
}

bool PLTask::hasNoDates() const
{
    // A null text means no text was given, so it does not count as left empty; both ends must be
    // blank for the task to have no dates.
    const auto leftEmpty = [](const QString& text) { return !text.isNull() && text.isEmpty(); };
    return taskMode() == PLTaskMode::Manual && leftEmpty(m_manualStartText) && leftEmpty(m_manualFinishText);
}

// True when the constraint pulls against the project's direction: as late as possible when
// planning from the start, as soon as possible when planning from the finish. A task without a
// project counts as planned from the start.
bool PLTask::isReverseScheduled() const
{
    const bool forward = !project() || project()->scheduleFromStart();
    return (m_constraintType == PLConstraintType::AsLateAsPossible && forward)
        || (m_constraintType == PLConstraintType::AsSoonAsPossible && !forward);
}

// Formats

void PLTask::setDurationFormat(PLDurationFormat format)
{
    m_oldDurationFormat = m_durationFormat;
    // A format without a unit falls back to days, and the estimated variant stays estimated.
    if (format == PLDurationFormat::EstimatedNone)
        format = PLDurationFormat::EstimatedDays;
    else if (format == PLDurationFormat::None)
        format = PLDurationFormat::Days;
    m_durationFormat = format;
}

void PLTask::setLevelingDelayFormat(PLDurationFormat format)
{
    // A delay counts calendar time and is never an estimate: a unit in working time becomes its elapsed form.
    if (const std::optional<PLDurationUnit> unit = durationUnitOf(format); unit && !isElapsed(format))
        format = durationFormatOfUnit(*unit, true);
    m_levelingDelayFormat = format;
}

// Work

void PLTask::setWork(double work)
{
    m_oldWork = m_work;
    m_work = wholeWorkMinutes(work);
}

void PLTask::setActualWork(double work)
{
    m_oldActualWork = m_actualWork;
    m_actualWork = wholeWorkMinutes(work);
}

void PLTask::setOvertimeWork(double work)
{
    m_overtimeWork = wholeWorkMinutes(work);
}

void PLTask::setActualOvertimeWork(double work)
{
    m_actualOvertimeWork = wholeWorkMinutes(work);
}

bool PLTask::overAllocated() const
{
    // Asks the assignments on every call instead of reading m_overAllocated; a task without
    // assignments is never over-allocated.
    return std::any_of(
        m_assignments.begin(), m_assignments.end(), [](const auto& assignment) { return assignment->overAllocated(); });
}

// Roll-up and recurring

void PLTask::setDrawRollup(bool draw)
{
    m_drawRollup = draw;
    if (!m_summary && m_summaryTask)
        m_summaryTask->rollupTasksDidChange();
}

void PLTask::setRecurringTaskData(const std::shared_ptr<PLRecurringTaskData>& data)
{
    m_recurringTaskData = data;
    m_recurringSummary = data != nullptr;
}

// Calendars

PLCalendar* PLTask::calendar() const
{
    if (m_calendar)
        return m_calendar.get();
    return project() ? project()->projectCalendar().get() : nullptr;
}

void PLTask::setCalendar(const std::shared_ptr<PLCalendar>& calendar)
{
    m_calendar = calendar;
    m_calendarIndex = 0;
    if (calendar && project()) {
        const uint64_t index = project()->indexOfCalendarObject(calendar.get());
        // Stored indexes start at 1 because 0 means no calendar of its own, so the project's first
        // calendar is 1. PLNotFound is tested before the cast and also gives 0.
        m_calendarIndex = index == PLNotFound ? 0 : int64_t(index) + 1;
    }
    rebuildCalcCalendar();
}

// Looks the position up afresh instead of returning m_calendarIndex, which would be out of date
// once the project's calendar list changes order.
int64_t PLTask::calendarIndex() const
{
    if (!m_calendar || !project())
        return 0;
    const uint64_t index = project()->indexOfCalendarObject(m_calendar.get());
    return index == PLNotFound ? 0 : int64_t(index) + 1;
}

void PLTask::setCalendarIndex(int64_t index)
{
    m_calendarIndex = index;
    m_calendar = index > 0 && project() ? project()->calendarAtIndex(index - 1) : nullptr;
    rebuildCalcCalendar();
}

// The inspector counts from 0 and uses -1 for no own calendar and -2 for an enumerated duration. A
// calendarIndex() of 3 is therefore 2 here, and 0 becomes -1.
int64_t PLTask::inspectorCalendarIndex() const
{
    if (durationEnumerated())
        return -2;
    return calendarIndex() - 1;
}

void PLTask::setInspectorCalendarIndex(int64_t index)
{
    if (index == -1 || index == -2) {
        setCalendar(nullptr);
        if (index == -2)
            setDurationEnumerated(true);
        return;
    }
    setCalendar(project() ? project()->calendarAtIndex(index) : nullptr);
}

// Progress

bool PLTask::setPercentCompleteInternal(int64_t percent)
{
    // Any share of a zero duration is zero, so the percentage could not be read back from an
    // actual duration and is stored directly.
    if (m_duration < 1) {
        // A milestone or an empty task: the percentage decides the actual dates.
        m_percentComplete = percent;
        m_completeThrough = start();
        m_percentWorkComplete = m_percentComplete;
        if (percent != 0) {
            m_actualStart = start();
            // Only 100 sets a finish: 50 marks the task as started and still open, 0 clears both
            // dates.
            m_actualFinish = percent == 100 ? finish() : PLNoDate;
        } else {
            m_actualStart = PLNoDate;
            m_actualFinish = PLNoDate;
        }
        setIsNull(false);
        percentCompleteDidChange();
        return true;
    }
    PLDuration actual = 0;
    // Rounds to the nearest whole unit: 25 percent of a duration of 90 is 22.5 and becomes 23. A
    // percentage outside 0 to 100 leaves the actual duration at 0.
    if (percent >= 1 && percent <= 99)
        actual = PLDuration(std::round(double(percent) * (double(m_duration) / 100.0)));
    else if (percent == 100)
        actual = m_duration;
    setActualDuration(actual);
    if (m_summary) {
        // The scope lasts to the end of this block, so the summary's own date and the update of
        // its children fall into one batch.
        PLMultipleEntriesScope batch(project(), PLMultipleEntries::Tasks);
        calculateCompleteThrough();
        updateCompleteThroughOfChildren();
    } else {
        actualDurationDidChange();
        setIsNull(false);
    }
    return true;
}
