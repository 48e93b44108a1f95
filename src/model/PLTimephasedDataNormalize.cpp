// Putting the periods back into canonical form: empty periods dropped, neighbours of equal rates merged,
// gaps in the offsets filled with work at the owner's units.

#include "model/PLTimephasedData.h"
#include "model/PLTimephasedDataParent.h"
#include "model/PLTimephasedDataWorkingTime.h"

namespace {

// Only the four work amounts are copied. Both callers set offset, start, finish and duration
// themselves, because those are recomputed rather than taken over.
void copyWork(PLTimePhasedDataItem& target, const PLTimePhasedDataItem& source)
{
    target.setRegularWork(source.regularWork());
    target.setOvertimeWork(source.overtimeWork());
    target.setActualWork(source.actualWork());
    target.setActualOvertimeWork(source.actualOvertimeWork());
}

// Grows the target by the duration and work of the source. Finish and cumulative work of the
// target are stale afterwards, so the caller has to set them again.
void addWork(PLTimePhasedDataItem& target, const PLTimePhasedDataItem& source)
{
    target.setDuration(target.duration() + source.duration());
    target.setRegularWork(target.regularWork() + source.regularWork());
    target.setOvertimeWork(target.overtimeWork() + source.overtimeWork());
    target.setActualWork(target.actualWork() + source.actualWork());
    target.setActualOvertimeWork(target.actualOvertimeWork() + source.actualOvertimeWork());
}

} // namespace

// Rebuilds the list in one pass. Offsets restart at zero and run on as the sum of the durations,
// and starts and finishes are derived from them, so callers may pass in periods with stale offsets
// or starts as long as order, durations and work are right.
void PLTimephasedData::normalizeData()
{
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    const PLDateTime dataStart = m_start;
    PLDuration offset = 0;
    double cumulative = 0;
    PLTimePhasedDataItemList output;
    output.reserve(m_data.size());
    for (const PLTimePhasedDataItem& item : m_data) {
        // A period of zero duration that carries work is not empty; dropping it here would lose
        // that work.
        if (item.duration() == 0 && item.work() == 0)
            continue;
        if (output.isEmpty() || !output.last().areUnitsEqual(item)) {
            PLTimePhasedDataItem next;
            next.setOffset(offset);
            // The first period takes m_start as it stands; later ones get their start from the
            // working minutes before them.
            next.setStart(output.isEmpty() ? dataStart : time.startFor(dataStart, offset));
            next.setDuration(item.duration());
            next.setFinish(time.finish(next.start(), next.duration()));
            copyWork(next, item);
            next.setModified(item.modified());
            next.setIsSplit(item.isSplit());
            cumulative += item.work();
            next.setCummulativeWork(cumulative);
            if (output.isEmpty() || next.duration() != 0 || next.work() > 0)
                output.append(next);
        } else {
            // Two neighbours of 480 minutes with equal units become one of 960. The finish is
            // computed from the merged duration, so it must follow addWork.
            PLTimePhasedDataItem& current = output.last();
            addWork(current, item);
            cumulative += item.work();
            current.setCummulativeWork(cumulative);
            current.setFinish(time.finish(current.start(), current.duration()));
        }
        offset += item.duration();
    }
    m_data = output;
}

// Walks the periods with the offset expected if nothing were missing. With a period of 480 minutes
// at offset 0 and the next at offset 960, the expected offset is 480 and the hole is 480 minutes.
void PLTimephasedData::fillHolesAndUpdateSummariesWithCalendar(PLCalendar* calendar)
{
    if (m_data.isEmpty()) {
        // Nothing to fill: the totals mirror the owner.
        updateSummaries();
        return;
    }
    const PLTimephasedWorkingTime time(calendar, elapsed());
    // Without an owner the units are zero, so a filler has no work and is marked as a split.
    const double units = m_parent ? m_parent->units() : 0.0;
    const double overtimeRatio = m_parent ? m_parent->overtimeWorkRatio() : 0.0;
    PLTimePhasedDataItemList output;
    output.reserve(20);
    PLDuration expected = 0;
    double cumulative = 0;

    for (const PLTimePhasedDataItem& item : m_data) {
        // Stays at the expected offset when the period begins there or earlier, so output periods
        // do not overlap.
        PLDuration position = expected;
        if (item.offset() > expected) {
            const PLDuration hole = item.offset() - expected;
            if (!output.isEmpty() && output.last().areUnitsEqual(item)) {
                PLTimePhasedDataItem& current = output.last();
                // Both rates are read before the duration grows, since the work of the stretched
                // period is the old rate times the new duration: 480 minutes at rate 1 plus a hole
                // of 480 give 960 of regular work.
                const double regularRate = current.regularRate();
                const double overtimeRate = current.overtimeRate();
                current.setDuration(current.duration() + hole);
                current.setFinish(time.finish(current.start(), current.duration()));
                current.setRegularWork(double(current.duration()) * regularRate);
                current.setOvertimeWork(double(current.duration()) * overtimeRate);
                current.setActualWork(0);
                current.setActualOvertimeWork(0);
                current.setIsSplit(current.work() == 0);
                current.setModified(current.work() != units * double(current.duration()));
            } else {
                // The overtime of a filler comes on top of its regular work. The item after the
                // hole may still merge into this filler below if their units are equal.
                PLTimePhasedDataItem filler;
                filler.setOffset(expected);
                filler.setStart(time.startFor(m_start, expected));
                filler.setDuration(hole);
                filler.setFinish(time.finish(filler.start(), hole));
                filler.setRegularWork(units * double(hole));
                filler.setOvertimeWork(overtimeRatio * filler.regularWork());
                filler.setIsSplit(filler.work() == 0);
                output.append(filler);
            }
            position = item.offset();
        }

        if (!output.isEmpty() && output.last().areUnitsEqual(item)) {
            PLTimePhasedDataItem& current = output.last();
            addWork(current, item);
            current.setIsSplit(current.work() == 0);
        } else {
            if (!output.isEmpty()) {
                // Merging leaves the finish untouched, so it is settled once the period can grow
                // no further; the last period gets the same after the loop.
                PLTimePhasedDataItem& current = output.last();
                current.setFinish(time.finish(current.start(), current.duration()));
            }
            PLTimePhasedDataItem next;
            next.setOffset(position);
            next.setStart(item.start());
            next.setFinish(item.finish());
            next.setDuration(item.duration());
            copyWork(next, item);
            next.setIsSplit(next.work() == 0);
            output.append(next);
        }
        cumulative += item.work();
        output.last().setCummulativeWork(cumulative);
        expected = position + item.duration();
    }

    // The list was not empty and each item either appended or merged, so there is a last period
    // here.
    PLTimePhasedDataItem& last = output.last();
    last.setFinish(time.finish(last.start(), last.duration()));
    m_finish = last.finish();
    m_data = output;
    updateSummaries();
}
