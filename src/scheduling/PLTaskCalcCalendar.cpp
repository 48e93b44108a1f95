/*
 * Builds the calendar a task computes on and converts between starts, finishes and durations with
 * it. rebuildCalcCalendar stores the merged calendar in m_calcCalendar, and the date methods read
 * it from there; until it is set they fall back to plain minute arithmetic or leave the date as it
 * is. Task-level calculateFinish and calculateStart first follow hammock links, then take the
 * extreme date over the work assignments, and use the task's own calendar when no assignment
 * yields a date. The duration edit methods work from the stored assignment starts and timephased
 * data instead, so those must be current before an edit. m_calcCalendarError collects walks that
 * ran out of working time until the next rebuild.
 */
#include "foundation/PLCalcCalendarCache.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDateTime.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"

#include <QSet>

#include <algorithm>

// The task's calculation calendar and every date walk of the task on it. Walks that find no working time
// keep their date and mark the task, so a calendar without working time never stops a calculation.

namespace {

bool isWorkAssignment(const PLAssignment& assignment)
{
    return assignment.resourceType() == PLResourceType::Work;
}

/// Hands each work assignment, the calendar it computes on (its own, else the task's) and its own copy of the
/// task's record with the assignment's duration and splits to visit.
template <class Visit>
void forEachWorkAssignmentRecord(const QList<std::shared_ptr<PLAssignment>>& assignments, PLCalendar* taskCalendar,
    const PLDateData& dates, Visit visit)
{
    for (const auto& assignment : assignments) {
        if (!isWorkAssignment(*assignment))
            continue;
        PLCalendar* calendar = assignment->calcCalendar() ? assignment->calcCalendar() : taskCalendar;
        // With neither calendar the assignment is passed over, so a caller may get no visit at all
        // and needs its own fallback.
        if (!calendar)
            continue;
        // A fresh copy per assignment keeps the dates written by one visit from leaking into the
        // next.
        PLDateData own = dates;
        own.duration = assignment->duration();
        own.splitDuration = assignment->splitDuration();
        visit(*assignment, *calendar, own);
    }
}

} // namespace

// The calendar

std::shared_ptr<PLCalendar> PLTask::unitedCalcCalendar(const QList<const PLCalendar*>& moreWorkCalendars) const
{
    PLProject* owner = project();
    const PLCalendar* base = nullptr;
    QList<const PLCalendar*> additions;
    if (durationEnumerated()) {
        // Enumerated durations take the project calendar alone; resource calendars and
        // moreWorkCalendars stay out, and without a project the result is null.
        base = owner ? owner->projectCalendar().get() : nullptr;
    } else {
        base = calendar();
        // Summaries, hammocks and tasks that ignore resource calendars keep the bare task
        // calendar, which also drops moreWorkCalendars.
        if (!m_summary && !m_ignoreResourceCalendar && taskMode() != PLTaskMode::Hammock) {
            for (const auto& assignment : std::as_const(m_assignments)) {
                if (isWorkAssignment(*assignment) && assignment->resource())
                    additions.append(assignment->resource()->calendar());
            }
            additions.append(moreWorkCalendars);
        }
    }
    if (!base)
        return nullptr;
    if (owner)
        return owner->calcCalendarCache().calendarFor(base, additions, PLTaskCalcCalendarName);
    // Without a project there is no cache to ask, so the union is built here on a copy and the
    // base calendar itself is not altered.
    auto united = PLCalendar::createWithCalendar(*base, PLTaskCalcCalendarName);
    for (const PLCalendar* addition : std::as_const(additions)) {
        if (addition)
            united->addCalendar(*addition);
    }
    return united;
}

void PLTask::rebuildCalcCalendar()
{
    // The work assignment count and the error mark are refreshed even when no base calendar is
    // found; in that case the previous m_calcCalendar stays in place and nobody is notified.
    updateWorkAssignmentsCount();
    m_calcCalendarError = false;
    auto united = unitedCalcCalendar({});
    if (!united)
        return;
    // The new calendar must be in place before the assignments and the timephased data are told,
    // because they may read it while reacting.
    m_calcCalendar = std::move(united);
    for (const auto& assignment : std::as_const(m_assignments))
        assignment->taskCalcCalendarDidChange();
    if (!m_isNull && m_timephasedData)
        m_timephasedData->entryDidChangeCalendar();
}

// Raises the error mark but does not lower it, so one failed walk among several stays visible
// until rebuildCalcCalendar clears it. The date is passed on unchanged either way.
PLDateTime PLTask::walked(const PLWalkedDate& result) const
{
    if (result.ranOutOfWorkingTime)
        m_calcCalendarError = true;
    return result.date;
}

PLDateTime PLTask::calendarFinishForStart(PLDateTime start, PLDuration duration) const
{
    return calcCalendarFinish(start, duration, m_splitDuration);
}

PLDateTime PLTask::calcCalendarFinish(PLDateData dates) const
{
    // Without a calendar every minute counts as working time: a duration of 480 with splits of 60
    // finishes 540 minutes after the start.
    if (!m_calcCalendar)
        return addMinutesToDate(dates.start, dates.duration + dates.splitDuration);
    m_calcCalendar->calculateFinish(dates);
    return dates.finish;
}

PLDateTime PLTask::calcCalendarStart(PLDateData dates) const
{
    if (!m_calcCalendar)
        return addMinutesToDate(dates.finish, -(dates.duration + dates.splitDuration));
    m_calcCalendar->calculateStart(dates);
    return dates.start;
}

PLDuration PLTask::calcCalendarDuration(PLDateData dates) const
{
    // Splits longer than the span would give a negative duration, so it stops at 0: a span of 100
    // with splits of 150 yields 0.
    if (!m_calcCalendar)
        return std::max<PLDuration>(minutesBetweenDates(dates.start, dates.finish) - dates.splitDuration, 0);
    m_calcCalendar->calculateDuration(dates);
    return dates.duration;
}

PLDuration PLTask::workingMinutesBetween(PLDateTime from, PLDateTime to, bool elapsed) const
{
    PLDateData dates;
    // The ends are ordered first and the sign is put back at the end; otherwise a reversed pair
    // would be cut to 0 when there is no calendar. With no calendar and no splits, 10:00 to 08:00
    // gives -120.
    dates.start = std::min(from, to);
    dates.finish = std::max(from, to);
    dates.durationEnumerated = elapsed;
    const PLDuration minutes = calcCalendarDuration(dates);
    return to < from ? -minutes : minutes;
}

// Date stepping

PLDateTime PLTask::startForDate(PLDateTime date, PLDuration offset) const
{
    if (!m_calcCalendar)
        return addMinutesToDate(date, offset);
    return walked(m_calcCalendar->startForDate(date, offset, duration() == 0, durationEnumerated()));
}

PLDateTime PLTask::finishForDate(PLDateTime date, PLDuration offset) const
{
    if (!m_calcCalendar)
        return addMinutesToDate(date, offset);
    return walked(m_calcCalendar->finishForDate(date, offset, duration() == 0, durationEnumerated()));
}

PLDateTime PLTask::validateStartForDate(PLDateTime date, bool nextDate) const
{
    // Enumerated durations accept any date as it stands, which is why the calls below can pass a
    // constant false for that flag.
    if (!m_calcCalendar || durationEnumerated())
        return date;
    return walked(m_calcCalendar->validateStartForDate(date, nextDate, duration() == 0, false));
}

PLDateTime PLTask::validateFinishForDate(PLDateTime date, bool nextDate) const
{
    if (!m_calcCalendar || durationEnumerated())
        return date;
    return walked(m_calcCalendar->validateFinishForDate(date, nextDate, duration() == 0, false));
}

// Task-level start and finish

const PLTask* PLTask::hammockDateSource(bool finish) const
{
    // Hammocks may follow hammocks; a damaged file may close that chain into a ring.
    const PLTask* source = this;
    // Visited tasks are remembered so a ring ends. With A following B and B following A, the walk
    // goes from A to B, finds A already seen and returns B. The result can therefore still be a
    // hammock, as it also is when a link is missing.
    QSet<const PLTask*> seen;
    while (source->taskMode() == PLTaskMode::Hammock) {
        const PLTask* next = finish ? source->m_hammockTaskFinish : source->m_hammockTaskStart;
        if (!next || seen.contains(next))
            break;
        seen.insert(source);
        source = next;
    }
    return source;
}

bool PLTask::datesFollowWorkAssignments() const
{
    // True does not promise a work assignment among them; callers have to cope with finding none.
    return !m_assignments.isEmpty() && !m_summary && !m_ignoreResourceCalendar && m_assignmentsUnits > 0;
}

void PLTask::calculateFinish(PLDateData& dates) const
{
    // The own variant is called so that a hammock returned from a ring or a missing link is
    // computed directly instead of being followed again. The walk uses the source task's calendar
    // and assignments, and a lack of working time is marked on that task.
    hammockDateSource(true)->calculateOwnFinish(dates);
}

void PLTask::calculateStart(PLDateData& dates) const
{
    hammockDateSource(false)->calculateOwnStart(dates);
}

void PLTask::calculateOwnFinish(PLDateData& dates) const
{
    // A zero duration or a missing start puts the finish on the start; splits are not added.
    if (dates.duration == 0 || isNoDate(dates.start)) {
        dates.finish = dates.start;
        return;
    }
    if (taskMode() != PLTaskMode::Manual && datesFollowWorkAssignments()) {
        // PLNoDate stands for no finish found yet; the first real finish replaces it without being
        // compared by value. The task ends with its last assignment: on a round-the-clock calendar
        // without splits, 480 minutes after a delay of 60 end at 540, so a parallel one of 960
        // decides.
        PLDateTime latest = PLNoDate;
        forEachWorkAssignmentRecord(m_assignments, m_calcCalendar.get(), dates,
            [&](const PLAssignment& assignment, PLCalendar& calendar, PLDateData& own) {
                // An assignment without a calendar of its own still waits its delay in working time.
                own.start = assignment.calcCalendar()
                    ? assignment.startForDate(dates.start, assignment.delay())
                    : walked(calendar.startForDate(dates.start, assignment.delay(), own.duration == 0, false));
                // Called for the error mark; the finish itself is read from the record the
                // calendar filled in.
                walked(calendar.calculateFinish(own));
                if (!isNoDate(own.finish) && (latest == PLNoDate || own.finish > latest))
                    latest = own.finish;
            });
        if (latest != PLNoDate) {
            dates.finish = latest;
            return;
        }
    }
    if (!m_calcCalendar) {
        // Saturating addition keeps a huge duration plus splits from overflowing.
        dates.finish = addMinutesToDate(dates.start, saturatingAdd(dates.duration, dates.splitDuration));
        return;
    }
    walked(m_calcCalendar->calculateFinish(dates));
}

// Shared by the three edit methods below so that they agree on when assignments decide. It is
// narrower than the test in calculateOwnFinish, which excludes just manual tasks.
bool PLTask::durationEditFollowsWorkAssignments() const
{
    return taskMode() == PLTaskMode::Automatic && datesFollowWorkAssignments() && !durationEnumerated();
}

PLDuration PLTask::durationToFinishAt(PLDateTime finish) const
{
    if (isNoDate(m_start) || isNoDate(finish) || finish <= m_start)
        return 0;
    if (durationEditFollowsWorkAssignments()) {
        // -1 means no usable assignment yet, because 0 is a possible duration.
        PLDuration least = -1;
        for (const auto& assignment : std::as_const(m_assignments)) {
            PLCalendar* calendar = assignment->calcCalendar();
            const PLTimephasedData* data = assignment->timephasedData();
            if (!isWorkAssignment(*assignment) || !calendar || !data || isNoDate(assignment->start())
                || assignment->start() >= finish)
                continue;
            PLDateData own;
            own.start = assignment->start();
            own.finish = finish;
            // Just the splits between the assignment's start and the wanted finish count, since
            // later ones are not crossed.
            own.splitDuration = data->splitDurationInMinutesFromDate(own.start, finish, calendar);
            calendar->calculateDuration(own);
            // The delay is added because finishAfterDurationEdit subtracts it again. The smallest
            // need wins, as that method takes the latest finish: if one assignment needs 300 plus
            // a delay of 60 and another needs 480, a task duration of 480 would run the first for
            // 420 and past the wanted finish, while 360 ends it exactly there.
            const PLDuration needed = saturatingAdd(std::max<PLDuration>(own.duration, 0), assignment->delay());
            if (least < 0 || needed < least)
                least = needed;
        }
        if (least >= 0)
            return least;
    }
    // The inverse of the walk of finishAfterDurationEdit, which passes every split of the task.
    PLDateData dates;
    dates.durationEnumerated = durationEnumerated();
    dates.start = m_start;
    dates.finish = finish;
    dates.splitDuration = m_splitDuration;
    if (m_calcCalendar)
        m_calcCalendar->calculateDuration(dates);
    else
        dates.duration = finish - m_start - dates.splitDuration;
    return std::max<PLDuration>(dates.duration, 0);
}

PLDateTime PLTask::startAfterStartEdit(PLDateTime date) const
{
    if (isNoDate(date) || !durationEditFollowsWorkAssignments())
        return date;
    PLDateTime earliest = PLNoDate;
    for (const auto& assignment : std::as_const(m_assignments)) {
        if (!isWorkAssignment(*assignment) || !assignment->calcCalendar())
            continue;
        // The offset is 0, so delays play no part: the task starts as soon as the first of its
        // assignments can work.
        const PLDateTime start = assignment->startForDate(date, 0);
        if (!isNoDate(start) && (earliest == PLNoDate || start < earliest))
            earliest = start;
    }
    return earliest == PLNoDate ? date : earliest;
}

PLDateTime PLTask::finishAfterDurationEdit(PLDuration duration) const
{
    if (duration <= 0 || isNoDate(m_start))
        return m_start;
    if (durationEditFollowsWorkAssignments()) {
        PLDateTime latest = PLNoDate;
        for (const auto& assignment : std::as_const(m_assignments)) {
            PLCalendar* calendar = assignment->calcCalendar();
            const PLTimephasedData* data = assignment->timephasedData();
            if (!isWorkAssignment(*assignment) || !calendar || !data || isNoDate(assignment->start()))
                continue;
            // As the assignment takes a new task duration: what is left after its delay, from its start.
            const PLDuration own = duration - assignment->delay();
            // When the delay uses up the whole duration, the assignment counts with its start: a
            // duration of 120 with a delay of 180 leaves -60.
            const PLDateTime finish
                = own > 0 ? data->calculateFinishForDuration(own, assignment->start(), calendar) : assignment->start();
            if (!isNoDate(finish) && (latest == PLNoDate || finish > latest))
                latest = finish;
        }
        if (latest != PLNoDate)
            return latest;
    }
    return calcCalendarFinish(m_start, duration, m_splitDuration);
}

void PLTask::calculateOwnStart(PLDateData& dates) const
{
    if (dates.duration == 0 || isNoDate(dates.finish)) {
        dates.start = dates.finish;
        return;
    }
    if (taskMode() != PLTaskMode::Manual && datesFollowWorkAssignments()) {
        // The far future serves as the start value for the minimum; if it is still there
        // afterwards, no assignment gave a start and the task's own calendar decides.
        PLDateTime earliest = PLDistantFutureDateTime;
        forEachWorkAssignmentRecord(m_assignments, m_calcCalendar.get(), dates,
            [&](const PLAssignment& assignment, PLCalendar& calendar, PLDateData& own) {
                own.finish = assignment.calcCalendar()
                    ? assignment.finishForDate(dates.finish, 0)
                    : walked(calendar.finishForDate(dates.finish, 0, own.duration == 0, false));
                walked(calendar.calculateStart(own));
                if (!isNoDate(own.start))
                    earliest = std::min(earliest, own.start);
            });
        if (earliest < PLDistantFutureDateTime) {
            dates.start = earliest;
            return;
        }
    }
    if (!m_calcCalendar) {
        dates.start = subtractMinutesFromDate(dates.finish, saturatingAdd(dates.duration, dates.splitDuration));
        return;
    }
    walked(m_calcCalendar->calculateStart(dates));
}

// Working time of a day or a range

int64_t PLTask::durationInMinutesForDate(PLDateTime date)
{
    if (!m_timephasedData)
        return 0;
    // Usage details, when present, already hold the value per day. Otherwise the 24 hours from the
    // given date are measured, so a date with a time of day shifts that window.
    if (m_workAssignmentsCount > 0 && m_timephasedData->usageDetailValuesCount() > 0)
        return m_timephasedData->usageDetailValueForDate(date).duration;
    return m_timephasedData->durationInMinutesFromDate(date, date + PLMinutesPerDay, m_calcCalendar.get());
}

double PLTask::maxWorkInMinutesForDate(PLDateTime date)
{
    if (!m_timephasedData)
        return 0;
    if (m_workAssignmentsCount > 0 && m_timephasedData->usageDetailValuesCount() > 0)
        return m_timephasedData->usageDetailValueForDate(date).availableMinutes;
    return m_timephasedData->workingTimeInMinutesFromDate(date, date + PLMinutesPerDay, m_calcCalendar.get());
}

PLDuration PLTask::assignmentDurationFromDate(PLDateTime fromDate, PLDateTime toDate) const
{
    // The full span returns the stored duration, so it cannot differ from a sum over days.
    if (fromDate == m_start && toDate == m_finish)
        return m_duration;
    if (m_summary || m_workAssignmentsCount == 0 || m_ignoreResourceCalendar || !(m_assignmentsUnits > 0))
        return m_timephasedData ? m_timephasedData->durationInMinutesFromDate(fromDate, toDate, m_calcCalendar.get())
                                : 0;
    if (m_assignments.size() == 1)
        return m_assignments.first()->duration();
    // Work assignments run side by side: each day counts with the longest of them.
    if (isNoDate(m_start) || isNoDate(m_finish))
        return 0;
    // Days outside the range add nothing, so only the days of both the task and the range are visited.
    PLDuration total = 0;
    const PLDateTime lastDay = startOfDay(std::min(m_finish, toDate));
    // The windows are clipped to the range: Monday 10:00 to Tuesday 12:00 gives Monday from 10:00
    // to midnight and Tuesday up to 12:00. A range ending at midnight makes its last window empty,
    // and the check below skips it.
    for (PLDateTime day = startOfDay(std::max(m_start, fromDate)); day <= lastDay; day += PLMinutesPerDay) {
        const PLDateTime from = std::max(fromDate, day);
        const PLDateTime to = std::min(day + PLMinutesPerDay, toDate);
        if (to <= from)
            continue;
        // The longest is chosen anew for each day, so the total can exceed that of every single
        // assignment: 480 and 240 on one day, then 120 and 480 on the next, add up to 960, though
        // the two alone have 600 and 720.
        PLDuration longest = 0;
        for (const auto& assignment : m_assignments) {
            if (isWorkAssignment(*assignment))
                longest = std::max(longest, assignment->durationInMinutesFromDate(from, to));
        }
        total = saturatingAdd(total, longest);
    }
    return total;
}
