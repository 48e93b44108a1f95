// Fitting an edited period into the periods: periods it covers are replaced, periods it cuts are split,
// and the work outside its range is kept by duration, by total work or by quantity.

#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLTimephasedDataParent.h"
#include "model/timephased/PLTimephasedDataPeriods.h"
#include "model/timephased/PLTimephasedDataWorkingTime.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Places one edited period into m_data and then repairs the totals. fitItem makes sure there is at
// least one period, lets FitWalk build a new list around the edited period and takes m_finish from
// the result. The three addItem methods differ in what they do around it: one accepts the new
// totals, one compares work before and after and corrects the end of the list, and one makes the
// last period take the quantity that remains. Each normalizes and refreshes the summaries after
// the fit. Offsets count working minutes from m_start throughout.
void clampWork(PLTimePhasedDataItem& item, bool capActualOvertime)
{
    item.setRegularWork(std::max(item.regularWork(), 0.0));
    item.setOvertimeWork(std::max(item.overtimeWork(), 0.0));
    // Regular and overtime work are settled first, because work() caps the actual work. The inner
    // max keeps the upper bound at zero or more, as std::clamp needs an upper bound that is not
    // below the lower one.
    item.setActualWork(std::clamp(item.actualWork(), 0.0, std::max(item.work(), 0.0)));
    const double overtimeCap = capActualOvertime ? item.overtimeWork() : item.actualOvertimeWork();
    item.setActualOvertimeWork(std::clamp(item.actualOvertimeWork(), 0.0, std::max(overtimeCap, 0.0)));
}

} // namespace

// Turns bare totals into one period over the whole range, so that the walk has something to cut
// and m_data.last() exists afterwards.
void PLTimephasedData::addPeriodFromTotals()
{
    if (!m_data.isEmpty())
        return;
    m_data.append(PLTimePhasedDataItem({
        .start = m_start,
        .finish = m_finish,
        .duration = m_duration,
        .regularWork = m_regularWork,
        .overtimeWork = m_overtimeWork,
        .cummulativeWork = work(),
        .actualWork = m_actualWork,
        .actualOvertimeWork = m_actualOvertimeWork,
    }));
}

/// One walk of fitting a period in: the periods before it stay, one it starts inside is cut into a head
/// and a tail, those it covers give way, one it ends inside keeps the rest after it.
struct PLTimephasedData::FitWalk
{
    // Held by reference: the working time object must outlive the walk, as the local one in
    // fitItem does.
    const PLTimephasedWorkingTime& time;
    PLDateTime dataStart;
    FitMode mode;
    bool round;

    double product(double minutes, double rate) const
    {
        const double value = finiteOrZero(minutes * rate);
        return round ? roundWorkMinutes(value) : value;
    }

    /// The periods with item in place, and the index at which it stands (-1: none).
    std::pair<PLTimePhasedDataItemList, qsizetype> walk(
        const PLTimePhasedDataItemList& periods, const PLTimePhasedDataItem& item) const
    {
        PLTimePhasedDataItemList out;
        out.reserve(periods.size() + 2);
        qsizetype placedAt = -1;
        const auto place = [&]() {
            // Only the first call places item, so the branches can call this without checking
            // whether an earlier period already did.
            if (placedAt < 0) {
                placedAt = out.size();
                out.append(item);
            }
        };
        const auto appendRest = [&](qsizetype from) {
            for (qsizetype j = from; j < periods.size(); ++j)
                out.append(periods[j]);
        };
        for (qsizetype i = 0; i < periods.size(); ++i) {
            const PLTimePhasedDataItem& period = periods[i];
            if (i == 0 && item.finish() < period.start()) {
                place();
                appendRest(0);
                break;
            }
            if (i == periods.size() - 1 && period.finish() <= item.start()) {
                out.append(period);
                place();
                break;
            }
            // Item starts inside this period. For a period over minutes 0 to 960 and an item from
            // 240 to 480, the head keeps 240 minutes, item follows, and the tail takes the 480
            // minutes from offset 480.
            if (period.start() < item.start() && period.finish() > item.start()) {
                const PLTimePhasedDataItem head = headBefore(period, item);
                const PLTimePhasedDataItem tail = tailAfter(period, head, item);
                out.append(head);
                place();
                // If item reaches the end of the period or goes beyond it, the tail is dropped and
                // the walk goes on, because item may cover later periods too.
                if (item.finish() < tail.finish()) {
                    out.append(tail);
                    appendRest(i + 1);
                    break;
                }
                continue;
            }
            if (period.start() < item.start()) {
                out.append(period);
                continue;
            }
            if (item.finish() <= period.start()) {
                place();
                appendRest(i);
                break;
            }
            if (period.finish() > item.finish()) {
                place();
                out.append(restAfter(period, item, i == periods.size() - 1));
                appendRest(i + 1);
                break;
            }
            // The period lies inside the new period's range: the new period takes its place.
            place();
        }
        // Only an empty list gets here unplaced; with periods, the branches for the last one place
        // item at the latest.
        if (placedAt < 0)
            place();
        return { out, placedAt };
    }

    /// The part of period before the start of item, with the actuals it can hold.
    PLTimePhasedDataItem headBefore(const PLTimePhasedDataItem& period, const PLTimePhasedDataItem& item) const
    {
        PLTimePhasedDataItem head = period;
        // The length is taken from the offsets, which count working minutes, and not from the
        // dates.
        head.setDuration(std::max<PLDuration>(item.offset() - period.offset(), 0));
        head.setFinish(time.finish(head.start(), head.duration()));
        head.setRegularWork(product(double(head.duration()), period.regularRate()));
        head.setOvertimeWork(product(double(head.duration()), period.overtimeRate()));
        // Actual work fills the period from its start: 600 done of 960 over 960 minutes, cut at
        // 240, leaves 240 in the head and 360 for item and tail.
        head.setActualWork(std::min(period.actualWork(), head.work()));
        head.setActualOvertimeWork(std::min(period.actualOvertimeWork(), head.overtimeWork()));
        return head;
    }

    /// The part of period after item when item starts inside it. Actual work beyond the head belongs to what
    /// follows it: item first, then the tail.
    PLTimePhasedDataItem tailAfter(
        const PLTimePhasedDataItem& period, const PLTimePhasedDataItem& head, const PLTimePhasedDataItem& item) const
    {
        const PLDuration afterOffset = item.offset() + item.duration();
        PLTimePhasedDataItem tail = period;
        tail.setOffset(afterOffset);
        tail.setStart(time.startFor(dataStart, afterOffset));
        tail.setFinish(period.finish());
        tail.setDuration(time.duration(tail.start(), tail.finish()));
        const double minutes = double(tail.duration());
        switch (mode) {
        case FitMode::KeepDuration:
            tail.setRegularWork(product(minutes, period.regularRate()));
            tail.setOvertimeWork(product(minutes, period.overtimeRate()));
            break;
        case FitMode::KeepWork:
            tail.setRegularWork(product(minutes, period.regularRate()) - item.regularWork());
            tail.setOvertimeWork(product(minutes, period.overtimeRate()) - item.overtimeWork());
            break;
        case FitMode::Material:
            // Quantities are shared out by subtraction, so before clamping head, item and tail add
            // up to the old period: 960 with 240 in the head and 300 in item leaves 420.
            tail.setRegularWork(period.regularWork() - head.regularWork() - item.regularWork());
            tail.setOvertimeWork(period.overtimeWork() - head.overtimeWork() - item.overtimeWork());
            break;
        }
        tail.setActualWork(std::max(period.actualWork() - head.work(), 0.0) - item.actualWork());
        tail.setActualOvertimeWork(
            std::max(period.actualOvertimeWork() - head.overtimeWork(), 0.0) - item.actualOvertimeWork());
        // Item may hold more than was left after the head; the subtractions above then go below
        // zero and are raised to zero here.
        clampWork(tail, mode != FitMode::Material);
        return tail;
    }

    /// The part of a period that begins inside item and ends after it.
    PLTimePhasedDataItem restAfter(
        const PLTimePhasedDataItem& period, const PLTimePhasedDataItem& item, bool last) const
    {
        const PLDuration afterOffset = item.offset() + item.duration();
        PLTimePhasedDataItem rest = period;
        // Working minutes of the period that item covers: with item ending at offset 600 and the
        // period starting at 480, it is 120.
        const PLDuration overlap = std::max<PLDuration>(afterOffset - period.offset(), 0);
        const double minutes = double(overlap);
        rest.setOffset(afterOffset);
        rest.setStart(time.startFor(dataStart, afterOffset));
        switch (mode) {
        case FitMode::KeepDuration:
            // The finish copied from period stays and the length follows from it; the work is what
            // the old rates give over that length.
            rest.setDuration(time.duration(rest.start(), period.finish()));
            rest.setRegularWork(product(double(rest.duration()), period.regularRate()));
            rest.setOvertimeWork(product(double(rest.duration()), period.overtimeRate()));
            rest.setActualWork(period.actualWork() - item.actualWork());
            rest.setActualOvertimeWork(period.actualOvertimeWork() - item.actualOvertimeWork());
            break;
        case FitMode::KeepWork: {
            // The work item takes at its own rates over the overlap comes off the period.
            rest.setRegularWork(period.regularWork() - rateOf(item.regularWork(), item.duration()) * minutes);
            rest.setOvertimeWork(period.overtimeWork() - rateOf(item.overtimeWork(), item.duration()) * minutes);
            rest.setActualWork(period.actualWork() - rateOf(item.actualWork(), item.duration()) * minutes);
            rest.setActualOvertimeWork(
                period.actualOvertimeWork() - rateOf(item.actualOvertimeWork(), item.duration()) * minutes);
            const double regularRate = period.regularRate();
            PLDuration duration = period.duration() - overlap;
            // Only the last period may change its end, since later ones are copied with their
            // offsets. A last period of 480 minutes at rate 1 that loses 240 of work over a 120
            // minute overlap keeps 240 minutes; one in the middle would keep 360.
            if (last && regularRate > 0)
                duration = truncatedWorkMinutes(std::max(rest.regularWork(), 0.0) / regularRate);
            rest.setDuration(std::max<PLDuration>(duration, 0));
            rest.setFinish(time.finish(rest.start(), rest.duration()));
            break;
        }
        case FitMode::Material:
            rest.setDuration(std::max<PLDuration>(period.duration() - overlap, 0));
            rest.setRegularWork(period.regularWork() - rateOf(item.regularWork(), item.duration()) * minutes);
            rest.setActualWork(period.actualWork() - rateOf(item.actualWork(), item.duration()) * minutes);
            rest.setFinish(time.finish(rest.start(), rest.duration()));
            break;
        }
        clampWork(rest, mode != FitMode::Material);
        return rest;
    }
};

qsizetype PLTimephasedData::fitItem(const PLTimePhasedDataItem& item, FitMode mode, PLCalendar* calendar)
{
    const PLTimephasedWorkingTime time(calendar, elapsed());
    addPeriodFromTotals();
    const FitWalk walk { time, m_start, mode, mode != FitMode::Material && m_parent && m_parent->shouldRoundWork() };
    qsizetype placedAt = -1;
    std::tie(m_data, placedAt) = walk.walk(m_data, item);
    m_finish = m_data.last().finish();
    if (item.actualWork() > 0)
        keepOnlyActualWorkBefore(m_data, placedAt);
    return placedAt;
}

void PLTimephasedData::addItemAndKeepDuration(
    const PLTimePhasedDataItem& item, const PLTimePhasedDataItem* oldItem, PLCalendar* calendar)
{
    (void)oldItem;
    // The other periods keep their rates, so the total work may change; unlike in
    // addItemAndKeepWork, nothing puts it back.
    fitItem(item, FitMode::KeepDuration, calendar);
    normalizeData();
    updateSummaries();
}

void PLTimephasedData::addItemAndKeepWork(
    const PLTimePhasedDataItem& item, const PLTimePhasedDataItem* oldItem, PLCalendar* calendar)
{
    // The totals are taken before the fit, because the summaries are refreshed after it.
    const double workBefore = work();
    double targetOvertime = m_overtimeWork;
    double targetRegular = m_regularWork;
    double targetActual = m_actualWork;
    double targetActualOvertime = m_actualOvertimeWork;
    if (oldItem) {
        targetOvertime = m_overtimeWork + (item.overtimeWork() - oldItem->overtimeWork());
        // Overtime comes out of the regular part: with 2400 of work and no overtime, raising
        // item's overtime by 60 aims at 2340 regular, while raising its regular work by 120 aims
        // at 2520.
        targetRegular = (work() - targetOvertime) + (item.regularWork() - oldItem->regularWork());
        targetActual = m_actualWork + (item.actualWork() - oldItem->actualWork());
        targetActualOvertime = m_actualOvertimeWork + (item.actualOvertimeWork() - oldItem->actualOvertimeWork());
    }

    fitItem(item, FitMode::KeepWork, calendar);
    normalizeData();
    updateSummaries();

    if (work() != workBefore && !m_data.isEmpty()) {
        const PLTimephasedWorkingTime time(calendar, elapsed());
        const double units = m_parent ? m_parent->units() : 0.0;
        // What is missing against the targets; a negative value means there is too much. At units
        // 2, a gap of 480 regular work asks for 240 more minutes.
        const double regularDelta = targetRegular - m_regularWork;
        const double overtimeDelta = targetOvertime - m_overtimeWork;
        const double actualDelta = targetActual - m_actualWork;
        const double actualOvertimeDelta = targetActualOvertime - m_actualOvertimeWork;
        // Without units the missing work cannot be turned into minutes: the duration stays.
        const PLDuration extra = units != 0 ? truncatedWorkMinutes(regularDelta / units) : 0;
        PLTimePhasedDataItem& last = m_data.last();
        // An unedited last period takes the difference itself, and so does an edited one when less
        // than a whole minute is to be added. Otherwise the edited period keeps its values and a
        // new one follows.
        if (extra < 1 || !last.modified()) {
            last.setRegularWork(last.regularWork() + regularDelta);
            last.setOvertimeWork(last.overtimeWork() + overtimeDelta);
            last.setActualWork(last.actualWork() + actualDelta);
            last.setActualOvertimeWork(last.actualOvertimeWork() + actualOvertimeDelta);
            cutToDuration(last, std::max<PLDuration>(last.duration() + extra, 0), time);
            last.setCummulativeWork(last.cummulativeWork() + regularDelta + overtimeDelta);
        } else {
            m_data.append(periodAfter(last, extra,
                { .regularWork = regularDelta,
                    .overtimeWork = overtimeDelta,
                    .cummulativeWork = last.cummulativeWork() + regularDelta + overtimeDelta,
                    .actualWork = actualDelta,
                    .actualOvertimeWork = actualOvertimeDelta },
                time));
        }
        m_finish = m_data.last().finish();
        updateSummaries();
    }
    spreadRemainingOvertimeWork(remainingOvertimeWork());
}

void PLTimephasedData::addItemForMaterial(
    const PLTimePhasedDataItem& item, const PLTimePhasedDataItem* oldItem, PLCalendar* calendar)
{
    (void)oldItem;
    const double regularBefore = m_regularWork;
    // Taken before the fit changes the periods: this rate turns the leftover quantity into minutes
    // below.
    const double rate = rateOf(remainingWork(), remainingDuration());

    fitItem(item, FitMode::Material, calendar);

    // For a fixed duration task the fitted periods stand as they are, and the total quantity may
    // change.
    if (m_parent && m_parent->taskType() != PLTaskType::FixedDuration && !m_data.isEmpty()) {
        const PLTimephasedWorkingTime time(calendar, elapsed());
        // The last period takes whatever quantity the other periods do not hold, so the total stays.
        double remaining = regularBefore;
        for (qsizetype j = 0; j + 1 < m_data.size(); ++j)
            remaining -= m_data[j].regularWork();
        PLTimePhasedDataItem& last = m_data.last();
        // Without remaining duration there is no rate to turn the quantity into minutes: the last period
        // keeps its duration.
        const PLDuration needed
            = rate > 0 ? std::max<PLDuration>(truncatedWorkMinutes(remaining / rate), 0) : last.duration();
        // With 960 in all at rate 1 and 600 in the other periods, 360 remain and need 360 minutes.
        // A last period of 480 minutes is cut to 360; an edited one of 240 minutes holding 240
        // stays, and a new period takes 120 more minutes and 120 of quantity.
        if (needed < last.duration() || !last.modified() || rate <= 0) {
            last.setRegularWork(std::max(remaining, 0.0));
            last.setActualWork(std::min(last.actualWork(), last.work()));
            cutToDuration(last, needed, time);
        } else {
            const double quantity = std::max(remaining - last.regularWork(), 0.0);
            m_data.append(periodAfter(last, needed - last.duration(),
                { .regularWork = quantity, .cummulativeWork = last.cummulativeWork() + quantity }, time));
        }
    }
    if (!m_data.isEmpty())
        m_finish = m_data.last().finish();
    normalizeData();
    updateSummaries();
}
