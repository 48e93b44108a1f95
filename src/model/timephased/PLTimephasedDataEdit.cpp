// Values typed into the cells of the usage views: work, regular work, actual work and actual overtime work
// of one date range, written into the periods as an inserted, appended or fitted period.

#include "foundation/PLCalendar.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLTimephasedDataParent.h"
#include "model/timephased/PLTimephasedDataWorkingTime.h"

#include <algorithm>
#include <cmath>

namespace {

/// The end of the last working range at or before date; elapsed owners work around the clock.
PLDateTime previousFinish(PLCalendar* calendar, bool elapsed, PLDateTime date)
{
    // Used to end a gap or a cut on working time: the start of a working day leads back to the
    // finish of the working day before.
    return elapsed || !calendar ? date : calendar->prevFinishForDate(date);
}

/// An edited period over [start, finish] at offset with the given work.
PLTimePhasedDataItem editedPeriod(PLDateTime start, PLDateTime finish, PLDuration offset,
    const PLTimePhasedDataItemValues& work, const PLTimephasedWorkingTime& time)
{
    // Dates, offset and duration always come from the arguments, whatever the passed values hold.
    // The modified flag matters later: prepareActualEdit uses it to recognise an empty stretch
    // that was typed in.
    PLTimePhasedDataItemValues values = work;
    values.start = start;
    values.finish = finish;
    values.offset = offset;
    values.duration = time.duration(start, finish);
    values.modified = true;
    return PLTimePhasedDataItem(values);
}

/// The edited period of the clipped range [from, to] of data that starts at dataStart, without work yet.
PLTimePhasedDataItem rangePeriod(
    PLDateTime dataStart, PLDateTime from, PLDateTime to, const PLTimephasedWorkingTime& time)
{
    return editedPeriod(from, to, time.duration(dataStart, from), {}, time);
}

/// The overtime and actual values the range held before the edit.
void takeOtherWork(PLTimePhasedDataItem& item, const PLTimePhasedDataItem& old)
{
    // Regular work is left out on purpose, since each caller sets it from the typed value.
    item.setOvertimeWork(old.overtimeWork());
    item.setActualWork(old.actualWork());
    item.setActualOvertimeWork(old.actualOvertimeWork());
}

} // namespace

// Edits are measured in working time, so both ends are moved onto the calendar first. A range
// typed as a whole day shrinks to that day's working hours.
std::pair<PLDateTime, PLDateTime> PLTimephasedData::editRange(
    PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar) const
{
    const PLTimephasedWorkingTime time(calendar, elapsed());
    return { time.startFor(fromDate), time.finishFor(toDate) };
}

// Meant for a range ahead of the data. The gap is prepended first and the edited period second, so
// the list reads edited period, gap, old periods, and the data then starts at the range.
bool PLTimephasedData::insertPeriod(
    const PLTimePhasedDataItemValues& work, PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar)
{
    const PLTimephasedWorkingTime time(calendar, elapsed());
    const auto [rangeStart, rangeFinish] = editRange(fromDate, toDate, calendar);
    const PLDateTime next = time.startFor(rangeFinish);

    // A gap is needed only when working time lies between. With a range ending at Monday's close
    // and data starting on Tuesday morning, the next working start is the data's own start and
    // none is added.
    if (!m_data.isEmpty() && m_data.first().start() > next) {
        const PLDateTime firstStart = m_data.first().start();
        m_data.prepend(editedPeriod(next, previousFinish(calendar, elapsed(), firstStart), 0, {}, time));
    }
    m_data.prepend(editedPeriod(rangeStart, rangeFinish, 0, work, time));
    m_start = rangeStart;
    normalizeData();
    updateSummaries();
    return true;
}

// Meant for a range behind the data. With countDuration the new period lengthens the duration and
// a gap before it counts as split time; without it both totals stay as they were.
bool PLTimephasedData::appendPeriod(const PLTimePhasedDataItemValues& work, bool countDuration, PLDateTime fromDate,
    PLDateTime toDate, PLCalendar* calendar)
{
    const PLTimephasedWorkingTime time(calendar, elapsed());
    const auto [rangeStart, rangeFinish] = editRange(fromDate, toDate, calendar);

    PLDuration offset = 0;
    if (!m_data.isEmpty()) {
        const PLTimePhasedDataItem& last = m_data.last();
        const PLDateTime next = time.startFor(last.finish());
        // A last period at offset 480 lasting 480 puts a gap at 960, and a gap of 480 puts the new
        // period at 1440. This is read before the gap is appended, which may invalidate the
        // reference to the last period.
        offset = last.offset() + last.duration();
        if (rangeStart > next) {
            const PLTimePhasedDataItem gap
                = editedPeriod(next, previousFinish(calendar, elapsed(), rangeStart), offset, {}, time);
            offset += gap.duration();
            if (countDuration)
                m_splitDuration += gap.duration();
            m_data.append(gap);
        }
    }
    const PLTimePhasedDataItem item = editedPeriod(rangeStart, rangeFinish, offset, work, time);
    if (countDuration)
        m_duration += item.duration();
    m_data.append(item);

    m_finish = rangeFinish;
    normalizeData();
    if (work.actualWork > 0) {
        // Cutting at completeThrough assumes the work is done from the start on; done work typed after
        // periods not started would be taken for remaining work and its actual work lost.
        updateSummaries();
        return true;
    }
    // The owner's remaining overtime is what gets spread. The data's own figure serves only when
    // there is no owner.
    saveActualsAndSpreadRemainingOvertimeWork(m_parent ? m_parent->remainingOvertimeWork() : remainingOvertimeWork());
    return true;
}

bool PLTimephasedData::insertWork(double value, PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar)
{
    // Work added before data that has progress counts as done.
    return insertPeriod(
        { .regularWork = value, .actualWork = m_actualWork > 0 ? value : 0.0 }, fromDate, toDate, calendar);
}

bool PLTimephasedData::insertRegularWork(double value, PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar)
{
    // An inserted period has no overtime, so its work and its regular work are the same amount.
    return insertWork(value, fromDate, toDate, calendar);
}

bool PLTimephasedData::insertActualWork(double value, PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar)
{
    return insertPeriod({ .regularWork = value, .actualWork = value }, fromDate, toDate, calendar);
}

bool PLTimephasedData::insertActualOvertimeWork(
    double value, PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar)
{
    // Actual work includes actual overtime, so the value goes into both, and regular work stays 0.
    return insertPeriod(
        { .overtimeWork = value, .actualWork = value, .actualOvertimeWork = value }, fromDate, toDate, calendar);
}

bool PLTimephasedData::appendWork(double value, PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar)
{
    // Planned work extends the plan, hence countDuration is true here, while the two actual
    // variants below pass false.
    return appendPeriod({ .regularWork = value }, true, fromDate, toDate, calendar);
}

bool PLTimephasedData::appendRegularWork(double value, PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar)
{
    return appendWork(value, fromDate, toDate, calendar);
}

bool PLTimephasedData::appendActualWork(double value, PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar)
{
    return appendPeriod({ .regularWork = value, .actualWork = value }, false, fromDate, toDate, calendar);
}

bool PLTimephasedData::appendActualOvertimeWork(
    double value, PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar)
{
    return appendPeriod(
        { .overtimeWork = value, .actualWork = value, .actualOvertimeWork = value }, false, fromDate, toDate, calendar);
}

// Setting values of a range that overlaps the data

bool PLTimephasedData::setWork(
    double value, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType, PLCalendar* calendar)
{
    (void)unitType;
    // A zero at either edge of the data shortens it, and any other value replaces the work of the
    // range while the duration is kept.
    const PLTimephasedWorkingTime time(calendar, elapsed());
    const auto [rangeStart, rangeFinish] = editRange(fromDate, toDate, calendar);
    const auto [from, to] = clippedToData(rangeStart, rangeFinish);

    // The finish is tested as well, so a zero over the whole range does not cut here. It passes
    // the next test too and is written below as a period without work.
    if (value == 0 && rangeStart <= m_start && rangeFinish < m_finish) {
        cutStartBefore(to, time);
        return true;
    }
    if (value == 0 && rangeFinish >= m_finish && rangeStart > m_start) {
        // The cut goes to the end of the working time before the range, so the data does not
        // finish on the morning of the cleared day. The owner is told afterwards, when m_finish
        // holds its new value.
        removeAllItemsSince(previousFinish(calendar, elapsed(), from));
        if (m_parent)
            m_parent->timephasedFinishDidChange(m_finish);
        m_workContour = PLWorkContour::Custom;
        return true;
    }

    // The typed value is the total of the range, so no kept part may exceed it. With 300 typed
    // over an old overtime of 120 and actual work of 400, overtime stays 120, actual work drops to
    // 300 and regular work becomes 180.
    PLTimePhasedDataItem old = timephasedDataFromDate(from, to, calendar);
    old.setOvertimeWork(std::min(old.overtimeWork(), value));
    old.setActualWork(std::min(old.actualWork(), value));
    old.setActualOvertimeWork(std::min(old.actualOvertimeWork(), value));

    PLTimePhasedDataItem item = rangePeriod(m_start, from, to, time);
    item.setRegularWork(value - old.overtimeWork());
    takeOtherWork(item, old);
    // Clearing a range in the middle does not close it up: it stays in place as a split.
    item.setIsSplit(item.work() == 0);
    addItemAndKeepDuration(item, &old, calendar);
    m_workContour = PLWorkContour::Custom;
    return true;
}

bool PLTimephasedData::setRegularWork(
    double value, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType, PLCalendar* calendar)
{
    (void)unitType;
    const PLTimephasedWorkingTime time(calendar, elapsed());
    const auto [rangeStart, rangeFinish] = editRange(fromDate, toDate, calendar);
    const auto [from, to] = clippedToData(rangeStart, rangeFinish);

    if (value == 0 && rangeStart <= m_start) {
        cutStartBefore(to, time);
        return true;
    }
    if (value == 0 && rangeFinish >= m_finish) {
        // The owner cuts itself there; its data follows through the finish reaction.
        if (m_parent)
            m_parent->timephasedFinishDidChange(previousFinish(calendar, elapsed(), from));
        m_workContour = PLWorkContour::Custom;
        return true;
    }

    const PLTimePhasedDataItem old = timephasedDataFromDate(from, to, calendar);
    PLTimePhasedDataItem item = rangePeriod(m_start, from, to, time);
    // The value is regular work alone, so the old overtime and actual values are carried over
    // without being limited to it, unlike in setWork.
    item.setRegularWork(value);
    takeOtherWork(item, old);
    addItemAndKeepDuration(item, &old, calendar);
    m_workContour = PLWorkContour::Custom;
    return true;
}

// Expects a range that overlaps the data. One that lies wholly before or after comes back with its
// start behind its finish.
std::pair<PLDateTime, PLDateTime> PLTimephasedData::clippedToData(PLDateTime rangeStart, PLDateTime rangeFinish) const
{
    return { std::max(m_start, rangeStart), std::min(rangeFinish, m_finish) };
}

// The cut comes first because it sets m_start, which is then reported to the owner.
void PLTimephasedData::cutStartBefore(PLDateTime to, const PLTimephasedWorkingTime& time)
{
    removeAllItemsUntil(time.startFor(to));
    if (m_parent)
        m_parent->timephasedStartDidChange(m_start);
    m_workContour = PLWorkContour::Custom;
}

// Gets the periods ready for typed progress and may move the start or cut periods doing so.
// Callers must therefore use the returned range and read the old values only after this call.
std::pair<PLDateTime, PLDateTime> PLTimephasedData::prepareActualEdit(
    PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar)
{
    const auto [rangeStart, rangeFinish] = editRange(fromDate, toDate, calendar);
    const PLDateTime from = std::max(m_start, rangeStart);
    if (rangeStart > m_start && m_actualWork == 0) {
        // Work that starts being done later than planned moves the start, unless the data already begins
        // with an edited empty stretch.
        const bool editedGapFirst = !m_data.isEmpty() && m_data.first().work() == 0 && m_data.first().modified();
        if (!editedGapFirst) {
            m_start = rangeStart;
            startDidChange();
        }
    }
    // An edit beyond the done part first has the periods cut at completeThrough, so that done and
    // remaining work no longer share one.
    if (from > m_completeThrough)
        saveActualsAndSpreadRemainingOvertimeWork(remainingOvertimeWork());
    // Clipped only now, because the steps above may have changed the start and finish.
    return clippedToData(rangeStart, rangeFinish);
}

bool PLTimephasedData::setActualWork(
    double value, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType, PLCalendar* calendar)
{
    (void)unitType;
    const PLTimephasedWorkingTime time(calendar, elapsed());
    const auto [from, to] = prepareActualEdit(fromDate, toDate, calendar);

    const PLTimePhasedDataItem old = timephasedDataFromDate(from, to, calendar);
    // A change of actual work is taken up by the overtime first.
    double overtime = 0;
    // With 600 done, 120 of it overtime, typing 540 is a drop of 60: overtime becomes 60 and
    // regular work stays 480. A drop larger than the overtime, such as typing 400, leaves no
    // overtime and makes it all regular.
    if (old.actualWork() > value) {
        const double drop = old.actualWork() - value;
        if (old.actualOvertimeWork() > 0 && old.actualOvertimeWork() >= drop)
            overtime = old.actualOvertimeWork() - drop;
    } else {
        // Here the value is compared with the planned work. Above it the drop is negative and the
        // surplus goes to overtime, if there was some: 660 typed over 600 with 120 of overtime
        // gives 180.
        const double drop = old.work() - value;
        if (old.overtimeWork() > 0 && old.overtimeWork() >= drop)
            overtime = old.overtimeWork() - drop;
    }

    const double units = m_parent ? m_parent->units() : 0.0;
    // Without units the work sets no duration: the period keeps the range's working time.
    const double minutes = units != 0 ? (value - overtime) / units : NAN;
    // Regular work over units sets the length: 240 at units of 0.5 takes 480 minutes. The
    // not-a-number value from missing units fails the finite test and selects the range's own
    // time.
    const PLDuration duration
        = std::isfinite(minutes) ? std::max<PLDuration>(truncatedWorkMinutes(minutes), 0) : time.duration(from, to);
    // The finish follows from the duration, so the period may end before or after the typed range.
    const PLTimePhasedDataItem item({
        .start = from,
        .finish = time.finish(from, duration),
        .offset = time.duration(m_start, from),
        .duration = duration,
        .regularWork = value - overtime,
        .overtimeWork = overtime,
        .modified = true,
        .actualWork = value,
        .actualOvertimeWork = overtime,
    });

    // The owner decides what gives way: materials have their own path, fixed duration tasks keep
    // the duration, and the rest, including data without an owner, keep the work.
    if (m_parent && m_parent->resourceType() == PLResourceType::Material)
        addItemForMaterial(item, &old, calendar);
    else if (m_parent && m_parent->taskType() == PLTaskType::FixedDuration)
        addItemAndKeepDuration(item, &old, calendar);
    else
        addItemAndKeepWork(item, &old, calendar);
    m_workContour = PLWorkContour::Custom;
    return true;
}

bool PLTimephasedData::setActualOvertimeWork(
    double value, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType, PLCalendar* calendar)
{
    (void)unitType;
    const PLTimephasedWorkingTime time(calendar, elapsed());
    const auto [from, to] = prepareActualEdit(fromDate, toDate, calendar);

    const PLTimePhasedDataItem old = timephasedDataFromDate(from, to, calendar);
    // Only the change in overtime is added to the actual work. With 480 done, 60 of it overtime,
    // typing 120 gives 540 done, and the regular part stays at 420.
    const double delta = value - old.actualOvertimeWork();
    PLTimePhasedDataItem item = rangePeriod(m_start, from, to, time);
    item.setActualWork(old.actualWork() + delta);
    item.setActualOvertimeWork(value);
    item.setOvertimeWork(value);
    // Depends on both actual values set above. Planned regular and overtime work are set to the
    // done amounts, so the item itself has nothing remaining.
    item.setRegularWork(item.actualWork() - item.actualOvertimeWork());

    if (m_parent && m_parent->taskType() == PLTaskType::FixedDuration)
        addItemAndKeepDuration(item, &old, calendar);
    else
        addItemAndKeepWork(item, &old, calendar);
    m_workContour = PLWorkContour::Custom;
    return true;
}
