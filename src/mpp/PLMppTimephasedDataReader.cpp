/*
 * Turns the raw timephased blocks of an assignment into lists of work and cost periods. The blocks
 * hold running totals, so a period's work or cost is the difference from the record before it. The
 * actual and actual overtime lists are read first and handed to timephasedWorkWithData, which puts
 * the planned periods behind the actual ones, spreads the overtime and then computes the running
 * totals afresh. The baseline readers work from stored dates instead of offsets and measure them
 * on the entry's calendar. Nothing is kept between calls.
 */
#include "mpp/PLMppTimephasedDataReader.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLEntry.h"

#include <cmath>

namespace {

// Positions in the block array. Baseline work takes 3 to 13 and baseline cost 14 to 24, so a
// baseline index must lie in 0 to 10: index 10 gives 13 and 24, the last of the 25.
enum TimephasedSlot : size_t {
    PlannedWorkSlot = 0,
    ActualWorkSlot = 1,
    ActualOvertimeWorkSlot = 2,
    FirstBaselineWorkSlot = 3,
    FirstBaselineCostSlot = 14,
};

/// An offset value of a block: eightieths of a minute as whole minutes, truncated toward zero.
int32_t timephasedOffset(PLMppBytes bytes, int64_t at)
{
    // The value becomes signed before the division, so a negative offset stays negative: 4800
    // gives 60 and -160 gives -2.
    return int32_t(int32_t(getInt(bytes, at)) / 80);
}

/// The actual or actual overtime periods of a block: records of 20 bytes from 32, the end of the last
/// period at 24.
QList<PLMppTimephasedWorkPeriod> timephasedActualPeriods(PLMppBytes bytes, bool overtime)
{
    QList<PLMppTimephasedWorkPeriod> periods;
    // 52 bytes are the 32 before the records and one record of 20.
    if (bytes.size() < 52)
        return periods;
    const int count = getShort(bytes, 0);
    double previous = 0;
    // The stored count is only an upper limit; the loop ends at the first record that does not lie
    // wholly in the block.
    for (int k = 0; k < count && bytes.contains(32 + 20 * int64_t(k), 20); ++k) {
        const int64_t at = 32 + 20 * int64_t(k);
        PLMppTimephasedWorkPeriod period;
        period.item.offset = timephasedOffset(bytes, at);
        // Stored totals of 60000 and 150000 give 60 and 150 minutes, so the two periods get 60 and
        // 90 minutes of work.
        const double cumulative = getDouble(bytes, at + 4) / 1000;
        period.item.cummulativeWork = cumulative;
        const double work = cumulative - previous;
        previous = cumulative;
        if (overtime) {
            period.item.actualRegularWork = work;
            period.item.actualOvertimeWork = work;
        } else {
            period.item.regularWork = work;
            period.item.actualRegularWork = work;
        }
        period.workPerDay = getDouble(bytes, at + 12) / 125 * 6;
        // A record has no length of its own: a period's duration is known only once the next
        // offset is read. Offsets 0 and 480 with the end at 960 give two durations of 480.
        if (!periods.isEmpty())
            periods.last().item.duration = period.item.offset - periods.last().item.offset;
        periods.append(period);
    }
    if (!periods.isEmpty())
        periods.last().item.duration = timephasedOffset(bytes, 24) - periods.last().item.offset;
    return periods;
}

/// The whole number nearest to the value, halves away from zero; nothing for a value that is not a number.
std::optional<double> nearestWholeMinute(double value)
{
    // getDouble passes on whatever bits the file holds, so infinities and NaN can arrive here;
    // both give nothing.
    if (!std::isfinite(value))
        return std::nullopt;
    return std::round(value);
}

/// The working minutes from one date to another on the calendar, with the prepared record.
int32_t timephasedWorkingMinutes(PLCalendar* calendar, PLDateData& dates, PLDateTime from, PLDateTime to)
{
    // A missing calendar or date measures as 0 minutes rather than failing.
    if (!calendar || from == PLNoDate || to == PLNoDate)
        return 0;
    // Callers reuse one record for many spans, so the dates and the split duration are set anew
    // for each; durationEnumerated is left as the caller prepared it.
    dates.start = from;
    dates.finish = to;
    dates.splitDuration = 0;
    calendar->calculateDuration(dates);
    // A span too long for 32 bits is held at the limit instead of wrapping round.
    return int32_t(std::clamp<int64_t>(dates.duration, INT32_MIN, INT32_MAX));
}

} // namespace

QList<PLMppTimephasedWorkPeriod> PLMppTimephasedDataReader::timephasedActualWorkWithData(
    const PLMppTimephasedDataBlocks& blocks)
{
    return timephasedActualPeriods(blocks[ActualWorkSlot], false);
}

QList<PLMppTimephasedWorkPeriod> PLMppTimephasedDataReader::timephasedActualOvertimeWorkWithData(
    const PLMppTimephasedDataBlocks& blocks)
{
    return timephasedActualPeriods(blocks[ActualOvertimeWorkSlot], true);
}

// The order of steps matters: the planned periods need the end of the actual ones, the overtime
// needs the joined list, and the totals and modified flags need the list after it has been cut.
QList<PLMppTimephasedWorkPeriod> PLMppTimephasedDataReader::timephasedWorkWithData(
    const PLMppTimephasedDataBlocks& blocks, const QList<PLMppTimephasedWorkPeriod>& actualWork,
    const QList<PLMppTimephasedWorkPeriod>& actualOvertimeWork, double units, bool* custom)
{
    bool isCustom = false;
    QList<PLMppTimephasedWorkPeriod> list;
    const PLMppBytes planned = blocks[PlannedWorkSlot];
    // An empty planned block leaves the list empty even when there are actual periods; a block
    // with a count of 0 gives the actual periods alone.
    if (planned.size() > 0) {
        const int count = planned.size() >= 2 ? getShort(planned, 0) : 0;
        list = actualWork;
        if (count > 0) {
            // Planned offsets count from the end of the actual work. With a last actual period at
            // 480 lasting 240, a stored offset of 0 becomes 720.
            const int32_t base
                = actualWork.isEmpty() ? 0 : actualWork.last().item.offset + actualWork.last().item.duration;
            double previous = 0;
            // Tells whether the last period of the list is a planned one. Testing the list for
            // being empty would not do, since the durations of the actual periods in it must not
            // be overwritten.
            bool any = false;
            for (int k = 0; k < count && planned.contains(40 + 28 * int64_t(k), 28); ++k) {
                const int64_t at = 40 + 28 * int64_t(k);
                PLMppTimephasedWorkPeriod period;
                period.item.offset = base + timephasedOffset(planned, at);
                const double cumulative = getDouble(planned, at + 4) / 1000;
                period.item.cummulativeWork = cumulative;
                period.item.regularWork = cumulative - previous;
                previous = cumulative;
                period.workPerDay = getDouble(planned, at + 12) / 2000 * 6;
                if (any)
                    list.last().item.duration = period.item.offset - list.last().item.offset;
                list.append(period);
                any = true;
            }
            if (any)
                list.last().item.duration = base + timephasedOffset(planned, 24) - list.last().item.offset;
        }
    }
    if (!actualOvertimeWork.isEmpty()) {
        isCustom = true;
        if (list.isEmpty()) {
            list = actualOvertimeWork;
        } else {
            for (const PLMppTimephasedWorkPeriod& overtime : actualOvertimeWork)
                distributeActualOvertimeWork(list, overtime);
        }
    }
    // The totals read from the blocks no longer hold here: the planned ones started from 0 again,
    // and cutting made periods without a total. A period with 480 regular and 60 overtime minutes
    // adds 540.
    double total = 0;
    for (PLMppTimephasedWorkPeriod& period : list) {
        PLMppTimephasedWorkDataItem& item = period.item;
        total += item.regularWork + item.actualOvertimeWork;
        item.cummulativeWork = total;
        // Rounding keeps small fractions from marking a period as modified. A duration of 480 at
        // 0.5 units is flat at 240: work of 240.3 still matches, 241 does not. A value that is not
        // finite counts as modified.
        const std::optional<double> work = nearestWholeMinute(item.regularWork);
        const std::optional<double> flat = nearestWholeMinute(double(item.duration) * units);
        item.modified = !work || !flat || *work != *flat;
        if (item.modified)
            isCustom = true;
    }
    if (custom)
        *custom = isCustom;
    return list;
}

// Expects the list in order of offset and keeps it so. A period from 0 to 480 with 480 minutes of
// work, met by 60 minutes of overtime from 120 to 240, becomes 0 to 120, 120 to 240 with the 60
// overtime minutes, and 240 to 480; their regular work of 120, 120 and 240 still adds up to 480.
void PLMppTimephasedDataReader::distributeActualOvertimeWork(
    QList<PLMppTimephasedWorkPeriod>& list, const PLMppTimephasedWorkPeriod& overtime)
{
    // Ends are computed in 64 bits, as the sum of a 32-bit offset and duration may not fit 32.
    const int64_t overtimeStart = overtime.item.offset;
    const int64_t overtimeEnd = overtimeStart + overtime.item.duration;
    const double work = overtime.item.actualOvertimeWork;
    // Builds a piece of a cut period with work in proportion to its length. Dates, rate and
    // running total are not filled in; timephasedWorkWithData sets the total later.
    const auto newPeriod = [](int64_t offset, int64_t duration, double perMinute, bool actual) {
        PLMppTimephasedWorkPeriod period;
        period.item.offset = int32_t(offset);
        period.item.duration = int32_t(duration);
        period.item.regularWork = double(duration) * perMinute;
        period.item.actualRegularWork = actual ? period.item.regularWork : 0;
        return period;
    };
    // An overtime period without duration has no rate to spread: it stands as a period of its own.
    if (overtime.item.duration <= 0) {
        // Goes behind periods that start at the same offset.
        qsizetype at = 0;
        while (at < list.size() && list[at].item.offset <= overtimeStart)
            ++at;
        list.insert(at, overtime);
        return;
    }
    const double rate = work / double(overtime.item.duration);
    double remaining = work;
    // The new list is built in one pass: the periods before the overtime span as they are, the ones it
    // meets cut at its ends, the ones after it as they are.
    QList<PLMppTimephasedWorkPeriod> result;
    result.reserve(list.size() + 2);
    qsizetype index = 0;
    qsizetype lastOverlapped = -1;
    for (; index < list.size(); ++index) {
        PLMppTimephasedWorkPeriod q = list[index];
        const int64_t qs = q.item.offset;
        const int64_t qe = qs + q.item.duration;
        // A period that ends exactly where the overtime starts is not met by it.
        if (qe <= overtimeStart) {
            result.append(q);
            continue;
        }
        if (qs >= overtimeEnd)
            break;
        // A period without duration inside the span takes no share.
        if (q.item.duration <= 0) {
            result.append(q);
            continue;
        }
        // The duration is above 0 here, so the division is defined.
        const double perMinute = q.item.regularWork / double(q.item.duration);
        const bool actual = q.item.actualRegularWork > 0;
        PLMppTimephasedWorkPeriod current = q;
        // The overtime starts inside this period: the part before it is split off and keeps the
        // dates and rate, and the rest becomes a new piece.
        if (overtimeStart > qs) {
            PLMppTimephasedWorkPeriod kept = newPeriod(qs, overtimeStart - qs, perMinute, actual);
            kept.start = q.start;
            kept.finish = q.finish;
            kept.workPerDay = q.workPerDay;
            kept.item.modified = q.item.modified;
            result.append(kept);
            current = newPeriod(overtimeStart, qe - overtimeStart, perMinute, kept.item.actualRegularWork > 0);
        }
        const int64_t currentEnd = int64_t(current.item.offset) + current.item.duration;
        std::optional<PLMppTimephasedWorkPeriod> tail;
        if (currentEnd > overtimeEnd) {
            tail = newPeriod(overtimeEnd, currentEnd - overtimeEnd, perMinute, current.item.actualRegularWork > 0);
            // What the tail takes is subtracted here, so that both pieces together hold the work
            // of the uncut one.
            current.item.duration -= tail->item.duration;
            current.item.regularWork -= tail->item.regularWork;
            current.item.actualRegularWork -= tail->item.actualRegularWork;
        }
        if (remaining > 0) {
            // Each period met takes overtime by the minutes it shares with the span: at a rate of
            // 0.5, 60 shared minutes take 30.
            const double share = double(current.item.duration) * rate;
            current.item.actualOvertimeWork = share;
            remaining -= share;
        }
        result.append(current);
        lastOverlapped = result.size() - 1;
        if (tail)
            result.append(*tail);
        if (remaining <= 0) {
            // This period is already in the result; without the step the loop below would copy it
            // a second time.
            ++index;
            break;
        }
    }
    for (; index < list.size(); ++index)
        result.append(list[index]);
    // Overtime left over belongs past the end of the list or comes from rounding. If the list ends
    // at 480 and 60 minutes of overtime run from 420 to 540, the last 60 minutes of the list take
    // 30 and a new period from 480 to 540 takes the other 30.
    if (remaining > 0 && !result.isEmpty()) {
        const PLMppTimephasedWorkDataItem& last = result.last().item;
        const int64_t lastEnd = int64_t(last.offset) + last.duration;
        if (lastEnd < overtimeEnd) {
            PLMppTimephasedWorkPeriod appended;
            appended.item.offset = int32_t(lastEnd);
            appended.item.duration = int32_t(overtimeEnd - lastEnd);
            appended.item.actualRegularWork = remaining;
            appended.item.actualOvertimeWork = remaining;
            result.append(appended);
        } else if (lastOverlapped >= 0) {
            // What only rounding leaves over belongs to the last period the overtime met.
            result[lastOverlapped].item.actualOvertimeWork += remaining;
        }
    }
    list = std::move(result);
}

// A period starts at the date held in the last 4 bytes of the record before it, the first one at
// the date at 44. Records are 40 bytes from 48, so 88 bytes are the least that hold one.
QList<PLMppTimephasedWorkPeriod> PLMppTimephasedDataReader::timephasedBaselineWorkWithData(
    const PLMppTimephasedDataBlocks& blocks, uint32_t baselineIndex, const PLEntry& entry)
{
    QList<PLMppTimephasedWorkPeriod> periods;
    const PLMppBytes bytes = blocks[FirstBaselineWorkSlot + baselineIndex];
    const std::shared_ptr<PLBaseline> baseline = entry.baselineAtIndex(baselineIndex);
    if (bytes.size() < 88 || !baseline)
        return periods;
    PLDateData dates;
    resetCalcDates(dates);
    dates.durationEnumerated = baseline->durationEnumerated();
    PLCalendar* calendar = entry.calcCalendar();
    PLDateTime start = getTenthsDateTime(bytes, 44);
    double previous = 0;
    for (int64_t at = 48; bytes.contains(at, 40); at += 40) {
        const double cumulative = getDouble(bytes, at + 20) / 1000;
        // A record whose total has not grown gives no period, yet the start below still moves on,
        // leaving a gap. Totals of 480, 480 and 960 give two periods of 480 minutes each.
        if (cumulative != previous) {
            PLDateTime end = getTenthsDateTime(bytes, at + 16);
            // A missing date falls back to the baseline's own start or finish.
            if (start == PLNoDate)
                start = baseline->start();
            if (end == PLNoDate)
                end = baseline->finish();
            PLMppTimephasedWorkPeriod period;
            period.start = start;
            period.finish = end;
            // Offsets are working minutes from the baseline's start, so non-working time does not
            // count in them.
            period.item.offset = timephasedWorkingMinutes(calendar, dates, baseline->start(), start);
            period.item.duration = timephasedWorkingMinutes(calendar, dates, start, end);
            period.item.cummulativeWork = cumulative;
            period.item.regularWork = cumulative - previous;
            previous = cumulative;
            periods.append(period);
        }
        start = getTenthsDateTime(bytes, at + 36);
    }
    return periods;
}

// Records are 20 bytes from 36, each with its end date in the last 4; the date at 32 starts the
// first period. Unlike the work records they hold no start, so each period begins where the one
// before ended.
QList<PLMppTimephasedCostDataItem> PLMppTimephasedDataReader::timephasedBaselineCostWithData(
    const PLMppTimephasedDataBlocks& blocks, uint32_t baselineIndex, const PLEntry& entry)
{
    QList<PLMppTimephasedCostDataItem> periods;
    const PLMppBytes bytes = blocks[FirstBaselineCostSlot + baselineIndex];
    const std::shared_ptr<PLBaseline> baseline = entry.baselineAtIndex(baselineIndex);
    if (bytes.size() < 56 || !baseline)
        return periods;
    PLDateData dates;
    resetCalcDates(dates);
    dates.durationEnumerated = baseline->durationEnumerated();
    PLCalendar* calendar = entry.calcCalendar();
    PLDateTime start = getTenthsDateTime(bytes, 32);
    double previous = 0;
    for (int64_t at = 36; bytes.contains(at, 20); at += 20) {
        const double cumulative = getDouble(bytes, at + 8) / 100;
        // The start is left alone here. Totals of 100, 100 and 250 ending at A, B and C give 100
        // up to A and 150 from A to C.
        if (cumulative == previous)
            continue;
        PLDateTime end = getTenthsDateTime(bytes, at + 16);
        if (start == PLNoDate)
            start = baseline->start();
        if (end == PLNoDate)
            end = baseline->finish();
        PLMppTimephasedCostDataItem period;
        period.start = start;
        period.finish = end;
        period.offset = timephasedWorkingMinutes(calendar, dates, baseline->start(), start);
        period.duration = timephasedWorkingMinutes(calendar, dates, start, end);
        period.cummulativeCost = cumulative;
        period.cost = cumulative - previous;
        previous = cumulative;
        periods.append(period);
        // A record that adds nothing lends its span to the next period.
        start = end;
    }
    return periods;
}

// Drops the dates and the rate and keeps the order, so an item has the same index as its period.
QList<PLMppTimephasedWorkDataItem> PLMppTimephasedDataReader::workItems(const QList<PLMppTimephasedWorkPeriod>& periods)
{
    QList<PLMppTimephasedWorkDataItem> items;
    items.reserve(periods.size());
    for (const PLMppTimephasedWorkPeriod& period : periods)
        items.append(period.item);
    return items;
}
