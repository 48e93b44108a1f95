// Putting the periods back into canonical form: empty periods dropped, neighbours of equal rates merged,
// gaps in the offsets filled with work at the owner's units.

#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLTimephasedDataParent.h"
#include "model/timephased/PLTimephasedDataWorkingTime.h"

namespace {

// Rebuilds the periods in a second list and then puts it into m_data. normalizeData drops empty
// periods, merges neighbours of equal rates and lays the rest end to end from m_start, so gaps
// between offsets close. fillHolesAndUpdateSummariesWithCalendar respects the offsets instead and
// puts work into the gaps. Both keep a running position and a running sum of work, and both merge
// through addWork, which leaves dates and cumulative work to its caller. normalizeData does not
// refresh the totals, so updateSummaries has to follow it.
void addWork(PLTimePhasedDataItem& target, const PLTimePhasedDataItem& source)
{
    target.setDuration(target.duration() + source.duration());
    target.setRegularWork(target.regularWork() + source.regularWork());
    target.setOvertimeWork(target.overtimeWork() + source.overtimeWork());
    target.setActualWork(target.actualWork() + source.actualWork());
    target.setActualOvertimeWork(target.actualOvertimeWork() + source.actualOvertimeWork());
}

} // namespace

void PLTimephasedData::normalizeData()
{
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    const PLDateTime dataStart = m_start;
    PLDuration offset = 0;
    double cumulative = 0;
    PLTimePhasedDataItemList output;
    output.reserve(m_data.size());
    for (const PLTimePhasedDataItem& item : m_data) {
        if (item.duration() == 0 && item.work() == 0)
            continue;
        if (output.isEmpty() || !output.last().areUnitsEqual(item)) {
            // Start and offset both come from the lengths placed so far, not from the item, so
            // they describe the same point.
            const PLDateTime start = output.isEmpty() ? dataStart : time.startFor(dataStart, offset);
            cumulative += item.work();
            PLTimePhasedDataItemValues next = item.values();
            next.start = start;
            next.finish = time.finish(start, item.duration());
            next.offset = offset;
            next.cummulativeWork = cumulative;
            // A period without length but with work is kept, since it can hold work that takes no
            // working time, such as pure overtime.
            if (output.isEmpty() || next.duration != 0 || item.work() > 0)
                output.append(PLTimePhasedDataItem(next));
        } else {
            // The merged period keeps the start and offset of its first part: 480 minutes with 480
            // of work and 240 with 240 become 720 with 720.
            PLTimePhasedDataItem& current = output.last();
            addWork(current, item);
            cumulative += item.work();
            current.setCummulativeWork(cumulative);
            current.setFinish(time.finish(current.start(), current.duration()));
        }
        offset += item.duration();
    }
    // An assignment's periods that all hold nothing leave one such period at the start: the shape of nothing is
    // kept as it was, neither dropped nor made anew (a distribution without periods stays without, see
    // checkEmptyData). A baseline without periods is one never saved.
    if (output.isEmpty() && !m_data.isEmpty() && m_parent
        && m_parent->timephasedOwnerKind() == PLTimephasedOwnerKind::Assignment) {
        PLTimePhasedDataItemValues only = m_data.first().values();
        only.start = only.finish = dataStart;
        only.offset = 0;
        only.cummulativeWork = 0;
        output.append(PLTimePhasedDataItem(only));
    }
    m_data = output;
}

void PLTimephasedData::fillHolesAndUpdateSummariesWithCalendar(PLCalendar* calendar)
{
    if (m_data.isEmpty()) {
        // Nothing to fill: the totals mirror the owner.
        updateSummaries();
        return;
    }
    const PLTimephasedWorkingTime time(calendar, elapsed());
    const double units = m_parent ? m_parent->units() : 0.0;
    const double overtimeRatio = m_parent ? m_parent->overtimeWorkRatio() : 0.0;
    PLTimePhasedDataItemList output;
    output.reserve(20);
    PLDuration expected = 0;
    double cumulative = 0;

    for (const PLTimePhasedDataItem& item : m_data) {
        // An item whose offset lies before expected is given expected as its offset; only a later
        // offset leaves a hole.
        PLDuration position = expected;
        if (item.offset() > expected) {
            const PLDuration hole = item.offset() - expected;
            if (!output.isEmpty() && output.last().areUnitsEqual(item)) {
                PLTimePhasedDataItem& current = output.last();
                // The rates are read before the length grows. At rate 1, a period of 480 minutes
                // with a hole of 240 behind it becomes 720 minutes with 720 of work, and the item
                // is then merged into it below.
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
                const PLDateTime start = time.startFor(m_start, expected);
                // A hole of 240 minutes at units 2 gets 480 of regular work, and with an overtime
                // ratio of 0.25 another 120 of overtime. At units 0 it becomes a split.
                const double regular = units * double(hole);
                const double overtime = overtimeRatio * regular;
                output.append(PLTimePhasedDataItem({
                    .start = start,
                    .finish = time.finish(start, hole),
                    .offset = expected,
                    .duration = hole,
                    .regularWork = regular,
                    .overtimeWork = overtime,
                    .isSplit = regular + overtime == 0,
                }));
            }
            position = item.offset();
        }

        if (!output.isEmpty() && output.last().areUnitsEqual(item)) {
            PLTimePhasedDataItem& current = output.last();
            addWork(current, item);
            current.setIsSplit(current.work() == 0);
        } else {
            if (!output.isEmpty()) {
                PLTimePhasedDataItem& current = output.last();
                // Merging through addWork lengthens a period without moving its finish, so the
                // finish is set once the next period shows that it is complete; the last one gets
                // it after the loop.
                current.setFinish(time.finish(current.start(), current.duration()));
            }
            PLTimePhasedDataItemValues next = item.values();
            next.offset = position;
            next.modified = false;
            next.isSplit = item.work() == 0;
            output.append(PLTimePhasedDataItem(next));
        }
        cumulative += item.work();
        output.last().setCummulativeWork(cumulative);
        expected = position + item.duration();
    }

    // m_data was not empty, and each pass leaves at least one period in output, so last() exists.
    PLTimePhasedDataItem& last = output.last();
    last.setFinish(time.finish(last.start(), last.duration()));
    m_finish = last.finish();
    m_data = output;
    updateSummaries();
}
