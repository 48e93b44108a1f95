// Fitting an edited period into the periods: periods it covers are replaced, periods it cuts are split,
// and the work outside its range is kept by duration, by total work or by quantity.

#include "model/PLTimephasedData.h"
#include "model/PLTimephasedDataParent.h"
#include "model/PLTimephasedDataWorkingTime.h"

#include <algorithm>
#include <cmath>

namespace {

// Places one edited period into the ordered list and adjusts its neighbours to make room. The
// three add methods each call fitItem with their own mode; it rebuilds m_data and moves m_finish
// to the end of the last period. Keeping the work or the material quantity needs a second step, in
// which the end of the list takes up the difference from totals read before the fit. Those totals
// must therefore be saved first, and the summaries updated after the periods change.
double rateOf(double work, PLDuration duration)
{
    return duration != 0 ? finiteOrZero(work / double(duration)) : 0.0;
}

// Drops the fraction towards zero, so 90.7 gives 90 and -90.7 gives -90. Infinity and NaN give 0,
// as they cannot be converted to whole minutes.
PLDuration truncatedMinutes(double minutes)
{
    return std::isfinite(minutes) ? PLDuration(std::trunc(minutes)) : 0;
}

// Brings values that subtraction has pushed out of range back into it. Regular and overtime work
// come first because the cap on actual work is taken from their corrected sum. The inner max calls
// keep each upper bound from falling below zero, which std::clamp requires.
void clampWork(PLTimePhasedDataItem& item, bool capActualOvertime)
{
    item.setRegularWork(std::max(item.regularWork(), 0.0));
    item.setOvertimeWork(std::max(item.overtimeWork(), 0.0));
    item.setActualWork(std::clamp(item.actualWork(), 0.0, std::max(item.work(), 0.0)));
    // Without the cap the value is compared with itself, so only the lower bound of zero has an
    // effect.
    const double overtimeCap = capActualOvertime ? item.overtimeWork() : item.actualOvertimeWork();
    item.setActualOvertimeWork(std::clamp(item.actualOvertimeWork(), 0.0, std::max(overtimeCap, 0.0)));
}

} // namespace

// Turns bare totals into one period over the whole range, so that fitItem has something to cut.
// Does nothing if periods already exist.
void PLTimephasedData::addPeriodFromTotals()
{
    if (!m_data.isEmpty())
        return;
    PLTimePhasedDataItem whole;
    whole.setStart(m_start);
    whole.setFinish(m_finish);
    whole.setDuration(m_duration);
    whole.setRegularWork(m_regularWork);
    whole.setOvertimeWork(m_overtimeWork);
    whole.setActualWork(m_actualWork);
    whole.setActualOvertimeWork(m_actualOvertimeWork);
    // As the first and only period, its running total is its own work.
    whole.setCummulativeWork(whole.work());
    m_data.append(whole);
}

// Walks the old periods in order and builds a new list, cutting or dropping those that overlap the
// item. Returns the item's index in the rebuilt list. The periods must be in time order, since
// several branches copy the remainder unchanged and stop.
qsizetype PLTimephasedData::fitItem(const PLTimePhasedDataItem& item, FitMode mode, PLCalendar* calendar)
{
    const PLTimephasedWorkingTime time(calendar, elapsed());
    // Material quantities are never rounded as work minutes here, whatever the owner's setting.
    const bool round = mode != FitMode::Material && m_parent && m_parent->shouldRoundWork();
    const auto product = [round](double minutes, double rate) {
        const double value = finiteOrZero(minutes * rate);
        return round ? roundWorkMinutes(value) : value;
    };

    addPeriodFromTotals();

    // The loop reads this copy, so every decision rests on the periods as they were before the
    // fit.
    const PLTimePhasedDataItemList periods = m_data;
    // The first working minute after the item, counted from m_start: offset 480 with a duration of
    // 240 gives 720.
    const PLDuration afterOffset = item.offset() + item.duration();
    PLTimePhasedDataItemList out;
    out.reserve(periods.size() + 2);
    qsizetype placedAt = -1;
    // May be called for each covered period, but only the first call inserts the item. The index
    // is taken before appending, so it points at the item itself.
    const auto place = [&]() {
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
        // The item ends before everything else, so all old periods follow it unchanged.
        if (i == 0 && item.finish() < period.start()) {
            place();
            appendRest(0);
            break;
        }
        // The item begins after the last period has ended, so it goes at the end.
        if (i == periods.size() - 1 && period.finish() <= item.start()) {
            out.append(period);
            place();
            break;
        }
        if (period.start() < item.start() && period.finish() > item.start()) {
            // Cut at the new period's start into a head and a tail.
            const double regularRate = period.regularRate();
            const double overtimeRate = period.overtimeRate();
            PLTimePhasedDataItem head = period;
            // Length comes from the offsets: a period at 0 cut by an item at 480 leaves a head of
            // 480 minutes.
            head.setDuration(std::max<PLDuration>(item.offset() - period.offset(), 0));
            head.setFinish(time.finish(head.start(), head.duration()));
            head.setRegularWork(product(double(head.duration()), regularRate));
            head.setOvertimeWork(product(double(head.duration()), overtimeRate));

            PLTimePhasedDataItem tail = period;
            // The tail resumes right after the item and keeps the old finish, so its duration has
            // to be measured again in working time.
            tail.setOffset(afterOffset);
            tail.setStart(time.startFor(m_start, afterOffset));
            tail.setFinish(period.finish());
            tail.setDuration(time.duration(tail.start(), tail.finish()));
            // Actual work beyond the head belongs to what follows it: the new period first, then the tail.
            const double actualBeyond = std::max(period.actualWork() - head.work(), 0.0);
            const double actualOvertimeBeyond = std::max(period.actualOvertimeWork() - head.overtimeWork(), 0.0);
            // Actual work fills the head first. With 600 done and a head holding 480, the head
            // takes 480 and 120 goes on; an item with 100 of it leaves 20 for the tail.
            head.setActualWork(std::min(period.actualWork(), head.work()));
            head.setActualOvertimeWork(std::min(period.actualOvertimeWork(), head.overtimeWork()));
            switch (mode) {
            case FitMode::KeepDuration:
                // The tail keeps the old rate over its own minutes, and the item's work is not
                // taken out of it, so the total may change.
                tail.setRegularWork(product(double(tail.duration()), regularRate));
                tail.setOvertimeWork(product(double(tail.duration()), overtimeRate));
                tail.setActualWork(actualBeyond - item.actualWork());
                tail.setActualOvertimeWork(actualOvertimeBeyond - item.actualOvertimeWork());
                break;
            case FitMode::KeepWork:
                tail.setRegularWork(product(double(tail.duration()), regularRate) - item.regularWork());
                tail.setOvertimeWork(product(double(tail.duration()), overtimeRate) - item.overtimeWork());
                tail.setActualWork(actualBeyond - item.actualWork());
                tail.setActualOvertimeWork(actualOvertimeBeyond - item.actualOvertimeWork());
                break;
            case FitMode::Material:
                // The tail gets what the head and the item leave of the quantity: 1000 less 300
                // and 200 is 500.
                tail.setRegularWork(period.regularWork() - head.regularWork() - item.regularWork());
                tail.setOvertimeWork(period.overtimeWork() - head.overtimeWork() - item.overtimeWork());
                tail.setActualWork(actualBeyond - item.actualWork());
                tail.setActualOvertimeWork(actualOvertimeBeyond - item.actualOvertimeWork());
                break;
            }
            // An item holding more than was left makes the tail negative; this raises it to zero.
            clampWork(tail, mode != FitMode::Material);
            out.append(head);
            place();
            // If the item reaches the end of this period or beyond, the tail is dropped and the
            // loop goes on, as later periods may be covered too.
            if (item.finish() < tail.finish()) {
                out.append(tail);
                appendRest(i + 1);
                break;
            }
            continue;
        }
        // The cut above did not apply, so this period ends before the item starts.
        if (period.start() < item.start()) {
            out.append(period);
            continue;
        }
        // The item ends before this period begins, so this one and all later ones stay as they
        // are.
        if (item.finish() <= period.start()) {
            place();
            appendRest(i);
            break;
        }
        if (period.finish() > item.finish()) {
            // Keep only the part after the new period.
            place();
            PLTimePhasedDataItem rest = period;
            // Minutes of this period taken by the item: a period at offset 480 and an item ending
            // at 600 overlap by 120.
            const PLDuration overlap = std::max<PLDuration>(afterOffset - period.offset(), 0);
            rest.setOffset(afterOffset);
            rest.setStart(time.startFor(m_start, afterOffset));
            const double regularRate = period.regularRate();
            switch (mode) {
            case FitMode::KeepDuration:
                rest.setDuration(time.duration(rest.start(), period.finish()));
                rest.setRegularWork(product(double(rest.duration()), regularRate));
                rest.setOvertimeWork(product(double(rest.duration()), period.overtimeRate()));
                rest.setActualWork(period.actualWork() - item.actualWork());
                rest.setActualOvertimeWork(period.actualOvertimeWork() - item.actualOvertimeWork());
                break;
            case FitMode::KeepWork: {
                const double minutes = double(overlap);
                // Only the item's share inside the overlap is taken out. An item with 240 of work
                // over 480 minutes has a rate of 0.5, so an overlap of 120 minutes removes 60.
                rest.setRegularWork(period.regularWork() - rateOf(item.regularWork(), item.duration()) * minutes);
                rest.setOvertimeWork(period.overtimeWork() - rateOf(item.overtimeWork(), item.duration()) * minutes);
                rest.setActualWork(period.actualWork() - rateOf(item.actualWork(), item.duration()) * minutes);
                rest.setActualOvertimeWork(
                    period.actualOvertimeWork() - rateOf(item.actualOvertimeWork(), item.duration()) * minutes);
                const bool last = i == periods.size() - 1;
                PLDuration duration = period.duration() - overlap;
                // With nothing behind it, the last period may change its finish, so its length
                // follows its remaining work: 420 left at a rate of 1 gives 420 minutes. Other
                // periods just lose the overlap, as their successors keep their places.
                if (last && regularRate > 0)
                    duration = truncatedMinutes(std::max(rest.regularWork(), 0.0) / regularRate);
                rest.setDuration(std::max<PLDuration>(duration, 0));
                rest.setFinish(time.finish(rest.start(), rest.duration()));
                break;
            }
            case FitMode::Material: {
                const double minutes = double(overlap);
                rest.setDuration(std::max<PLDuration>(period.duration() - overlap, 0));
                rest.setRegularWork(period.regularWork() - rateOf(item.regularWork(), item.duration()) * minutes);
                rest.setActualWork(period.actualWork() - rateOf(item.actualWork(), item.duration()) * minutes);
                rest.setFinish(time.finish(rest.start(), rest.duration()));
                break;
            }
            }
            clampWork(rest, mode != FitMode::Material);
            out.append(rest);
            appendRest(i + 1);
            break;
        }
        // The period lies inside the new period's range: the new period takes its place.
        place();
    }
    // Makes sure the item is in the list, and the returned index valid, even if no branch of the
    // loop placed it.
    if (placedAt < 0)
        place();

    m_data = out;
    // The item may reach past the old end, or the last period may have changed length, so the
    // finish is taken from the list.
    m_finish = m_data.last().finish();

    if (item.actualWork() > 0 && placedAt > 0) {
        // Work before a period with actual work is done: earlier periods keep only their actual work.
        for (qsizetype j = 0; j < placedAt; ++j) {
            PLTimePhasedDataItem& before = m_data[j];
            // Drops the open part: a period with 480 of regular work and 300 done, none of it
            // overtime, keeps 300. Periods without work are skipped.
            if (before.work() > 0)
                before.setRegularWork(before.actualWork() - before.actualOvertimeWork());
        }
    }
    return placedAt;
}

// No balancing follows the fit, so the total work may change with the edit. The finish moves only
// if the item reaches past the last period.
void PLTimephasedData::addItemAndKeepDuration(
    const PLTimePhasedDataItem& item, const PLTimePhasedDataItem* oldItem, PLCalendar* calendar)
{
    (void)oldItem;
    fitItem(item, FitMode::KeepDuration, calendar);
    normalizeData();
    updateSummaries();
}

// Fits the item, then puts any difference from the target totals at the end of the list. Those
// targets are worked out first because the fit and the summaries change the totals they are based
// on.
void PLTimephasedData::addItemAndKeepWork(
    const PLTimePhasedDataItem& item, const PLTimePhasedDataItem* oldItem, PLCalendar* calendar)
{
    const double workBefore = work();
    double targetOvertime = m_overtimeWork;
    double targetRegular = m_regularWork;
    double targetActual = m_actualWork;
    double targetActualOvertime = m_actualOvertimeWork;
    // When an existing period was edited, the targets move by the edit itself: raising its regular
    // work from 480 to 600 lifts a regular total of 960 to 1080. Without an old period, the
    // previous totals are the targets.
    if (oldItem) {
        targetOvertime = m_overtimeWork + (item.overtimeWork() - oldItem->overtimeWork());
        // Regular work is what the total leaves after the new overtime target, so added overtime
        // takes the place of regular work.
        targetRegular = (work() - targetOvertime) + (item.regularWork() - oldItem->regularWork());
        targetActual = m_actualWork + (item.actualWork() - oldItem->actualWork());
        targetActualOvertime = m_actualOvertimeWork + (item.actualOvertimeWork() - oldItem->actualOvertimeWork());
    }

    fitItem(item, FitMode::KeepWork, calendar);
    normalizeData();
    updateSummaries();

    // If the total came out as before, the last period needs no correction.
    if (work() != workBefore && !m_data.isEmpty()) {
        const PLTimephasedWorkingTime time(calendar, elapsed());
        const double units = m_parent ? m_parent->units() : 0.0;
        const double regularDelta = targetRegular - m_regularWork;
        const double overtimeDelta = targetOvertime - m_overtimeWork;
        const double actualDelta = targetActual - m_actualWork;
        const double actualOvertimeDelta = targetActualOvertime - m_actualOvertimeWork;
        // Without units the missing work cannot be turned into minutes: the duration stays.
        const PLDuration extra = units != 0 ? truncatedMinutes(regularDelta / units) : 0;
        PLTimePhasedDataItem& last = m_data.last();
        // An unedited last period absorbs the difference, and so does any last period when no
        // whole minute is to be added. With 240 missing at 0.5 units, extra is 480 minutes; a
        // negative value shortens the period, but not below zero.
        if (extra < 1 || !last.modified()) {
            last.setRegularWork(last.regularWork() + regularDelta);
            last.setOvertimeWork(last.overtimeWork() + overtimeDelta);
            last.setActualWork(last.actualWork() + actualDelta);
            last.setActualOvertimeWork(last.actualOvertimeWork() + actualOvertimeDelta);
            last.setDuration(std::max<PLDuration>(last.duration() + extra, 0));
            last.setFinish(time.finish(last.start(), last.duration()));
            last.setCummulativeWork(last.cummulativeWork() + regularDelta + overtimeDelta);
        } else {
            // An edited last period keeps its values, and the missing work follows in a period of
            // its own.
            PLTimePhasedDataItem added;
            added.setOffset(last.offset() + last.duration());
            added.setStart(time.startFor(last.finish()));
            added.setDuration(extra);
            added.setFinish(time.finish(added.start(), extra));
            added.setRegularWork(regularDelta);
            added.setOvertimeWork(overtimeDelta);
            added.setActualWork(actualDelta);
            added.setActualOvertimeWork(actualOvertimeDelta);
            added.setCummulativeWork(last.cummulativeWork() + added.work());
            m_data.append(added);
        }
        // The correction moved the end and changed the work, so the finish and summaries are
        // brought up to date before the overtime is spread.
        m_finish = m_data.last().finish();
        updateSummaries();
    }
    spreadRemainingOvertimeWork(remainingOvertimeWork());
}

// Fits a quantity and, unless the task has a fixed duration, lets the end of the list grow or
// shrink to keep the regular total.
void PLTimephasedData::addItemForMaterial(
    const PLTimePhasedDataItem& item, const PLTimePhasedDataItem* oldItem, PLCalendar* calendar)
{
    (void)oldItem;
    const double regularBefore = m_regularWork;
    // Quantity per remaining minute, read before the fit because the fit changes the periods
    // behind it.
    const double rate = rateOf(remainingWork(), remainingDuration());

    fitItem(item, FitMode::Material, calendar);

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
            = rate > 0 ? std::max<PLDuration>(truncatedMinutes(remaining / rate), 0) : last.duration();
        // The last period is resized itself if it is unedited, has to shrink, or there is no rate
        // to work with.
        if (needed < last.duration() || !last.modified() || rate <= 0) {
            last.setDuration(needed);
            last.setRegularWork(std::max(remaining, 0.0));
            // Must follow the new regular work, because work() is the limit here.
            last.setActualWork(std::min(last.actualWork(), last.work()));
            last.setFinish(time.finish(last.start(), needed));
        } else {
            // An edited last period that is too short stays as it is. If 1000 minutes and 500 in
            // quantity are needed and it holds 600 and 300, the added period gets 400 minutes and
            // 200.
            PLTimePhasedDataItem added;
            added.setOffset(last.offset() + last.duration());
            added.setStart(time.startFor(last.finish()));
            added.setDuration(needed - last.duration());
            added.setFinish(time.finish(added.start(), added.duration()));
            added.setRegularWork(std::max(remaining - last.regularWork(), 0.0));
            added.setCummulativeWork(last.cummulativeWork() + added.work());
            m_data.append(added);
        }
    }
    // Set after the correction above, which may have moved the end of the last period or added
    // one.
    if (!m_data.isEmpty())
        m_finish = m_data.last().finish();
    normalizeData();
    updateSummaries();
}
