// Following the owner's work and progress: a change of regular work spread over the periods not started,
// an actual duration marked as done, and actual work cleared, lowered or raised.

#include "model/entries/PLRoundedShares.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLTimephasedDataParent.h"
#include "model/timephased/PLTimephasedDataWorkingTime.h"

#include <algorithm>
#include <cmath>

namespace {

/// Actual overtime in proportion to a period's share of overtime in its work.
double actualOvertimeFor(double actual, const PLTimePhasedDataItem& item)
{
    // A period of 480 minutes of work with 120 of overtime, 240 of it done, gives 240 * 120 / 480
    // = 60 minutes of actual overtime. A period without work has no such ratio and gives 0.
    return item.work() != 0 ? roundWorkMinutes(finiteOrZero(actual * item.overtimeWork() / item.work())) : 0.0;
}

} // namespace

// Either the actuals already cover the owner's new work, and the periods are trimmed to them, or
// the change in regular work is spread evenly by duration over the periods without actual work.
void PLTimephasedData::entryDidChangeWork()
{
    if (!m_parent || checkEmptyData())
        return;
    const double ownerWork = m_parent->work();
    const double ownerOvertime = m_parent->overtimeWork();

    if (m_actualWork > 0 && m_actualWork >= ownerWork) {
        // Everything is done: overtime and regular work are cut back, in period order, to the actuals.
        m_regularWork = ownerWork - ownerOvertime;
        m_overtimeWork = ownerOvertime;
        m_actualWork = m_parent->actualWork();
        m_actualOvertimeWork = m_parent->actualOvertimeWork();
        // Two budgets, used up period by period. With 600 minutes of actual regular work and two
        // periods of 480, the first keeps 480 and the second is cut to the 120 left; periods after
        // that drop to 0.
        double actualRegular = m_actualWork - m_actualOvertimeWork;
        double actualOvertime = m_actualOvertimeWork;
        for (PLTimePhasedDataItem& item : m_data) {
            if (item.work() > item.actualWork())
                item.setActualWork(item.work());
            if (item.overtimeWork() > item.actualOvertimeWork())
                item.setActualOvertimeWork(item.overtimeWork());
            if (actualOvertime < item.overtimeWork()) {
                item.setOvertimeWork(actualOvertime);
                item.setActualOvertimeWork(actualOvertime);
                actualOvertime = 0;
            } else {
                actualOvertime -= item.overtimeWork();
            }
            // Comes after the overtime cut, because the new actual work is the sum of the regular
            // work and the overtime already cut.
            if (actualRegular < item.regularWork()) {
                item.setRegularWork(actualRegular);
                item.setActualWork(item.regularWork() + item.overtimeWork());
                actualRegular = 0;
            } else {
                actualRegular -= item.regularWork();
            }
        }
        updateSummaries();
        return;
    }

    if (m_actualWork > 0)
        saveActualsAndSpreadRemainingOvertimeWork(remainingOvertimeWork());
    // Negative when the owner's regular work shrank. A delta of 480 over 960 remaining minutes is
    // a rate of 0.5, so a period of 480 minutes gains 240.
    const double delta = ownerWork - ownerOvertime - m_regularWork;
    // Without duration there is no rate: the periods get no share.
    double rate = remainingDuration() != 0 ? finiteOrZero(delta / double(remainingDuration())) : 0.0;
    if (m_duration == 0)
        rate = 0;
    const bool round = m_parent->shouldRoundWork();
    PLRoundedShares shares;
    bool adjusted = false;
    for (PLTimePhasedDataItem& item : m_data) {
        // Started periods keep their work, and a period edited down to no work stays empty instead
        // of taking a share.
        if (item.actualWork() != 0 || (item.work() == 0 && item.modified()))
            continue;
        const double share = double(item.duration()) * rate;
        item.setRegularWork(item.regularWork() + (round ? shares.next(share) : share));
        adjusted = true;
    }
    // When every period was skipped, the last one takes the whole delta, even if it is started or
    // was edited to 0; otherwise the change would be lost.
    if (!adjusted && !m_data.isEmpty())
        m_data.last().setRegularWork(m_data.last().regularWork() + delta);
    updateSummaries();
}

// Uses up the owner's actual duration against the work of each period in order. With 600 and
// periods of 480 each, the first is done, the second gets 120 and the third 0. The same pass lays
// the periods end to end again from m_start.
void PLTimephasedData::entryDidChangeActualDuration()
{
    if (!m_parent || checkEmptyData())
        return;
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    double actual = double(m_parent->actualDuration());
    if (actual > work())
        saveActualsAndSpreadRemainingOvertimeWork(remainingOvertimeWork());

    PLDuration offset = 0;
    PLDateTime start = m_start;
    double cumulative = 0;
    for (PLTimePhasedDataItem& item : m_data) {
        item.setOffset(offset);
        if (item.work() != 0) {
            if (actual >= item.work()) {
                // An edited period keeps the actual values the user gave it.
                const bool keep = item.modified() && !(item.work() > 0 && item.actualWork() == 0);
                if (!keep) {
                    item.setActualWork(std::min(item.work(), actual));
                    item.setActualOvertimeWork(actualOvertimeFor(item.actualWork(), item));
                }
                // Subtracts what the period really holds: a kept period with 480 of work and 300
                // of actual work takes only 300, leaving more for the periods after it.
                actual -= item.actualWork();
            } else if (actual > 0) {
                // The period in which the actual duration runs out is overwritten even when it was
                // edited; only periods that are covered in full can keep their values.
                item.setActualWork(actual);
                item.setActualOvertimeWork(actualOvertimeFor(actual, item));
                actual = 0;
            } else {
                item.setActualWork(0);
                item.setActualOvertimeWork(0);
            }
        }
        cumulative += item.work();
        item.setCummulativeWork(cumulative);
        if (item.start() != start) {
            item.setStart(start);
            item.setFinish(time.finish(start, item.duration()));
        }
        offset += item.duration();
        // Reads the finish just set, so a period that moved pushes the ones after it along.
        start = time.startFor(item.finish());
    }
    normalizeData();
    updateSummaries();
}

void PLTimephasedData::entryDidChangeActualWork()
{
    if (!m_parent || checkEmptyData())
        return;
    const double ownerActual = m_parent->actualWork();
    if (ownerActual == 0) {
        clearActualWork();
    } else if (m_actualWork > ownerActual) {
        // Without units the new actual work has no duration: nothing is changed.
        if (m_parent->units() == 0) {
            // Returning here also keeps lowerActualWork from dividing by zero units.
            updateSummaries();
            return;
        }
        lowerActualWork(ownerActual);
    } else {
        raiseActualWork(ownerActual);
    }
    normalizeData();
    updateSummaries();
}

void PLTimephasedData::clearActualWork()
{
    // Overtime is spread again over the working (not split) minutes; the residuals of rounding are carried
    // so that the total overtime stays.
    const double rate = m_duration != 0 ? finiteOrZero(m_overtimeWork / double(m_duration)) : 0.0;
    PLRoundedShares shares;
    for (PLTimePhasedDataItem& item : m_data) {
        item.setActualWork(0);
        item.setActualOvertimeWork(0);
        // Split periods keep the overtime they have. With 120 minutes of overtime over a duration
        // of 960 the rate is 0.125, and a period of 480 minutes gets 60.
        if (!item.isSplit() && m_duration != 0)
            item.setOvertimeWork(shares.next(double(item.duration()) * rate));
    }
}

// Expects nonzero units and a new actual work below the current one. Three periods of 480, two of
// them done, lowered to 600 at full rate without overtime: the first stays, the second is cut to
// 120, and a new period of 360 goes in before the third.
void PLTimephasedData::lowerActualWork(double ownerActual)
{
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    const double units = m_parent->units();
    // Actual overtime is kept whole while the new actual work still covers it, and scaled down
    // below that: 600 done with 120 of overtime, lowered to 60, leaves 12.
    const double newActualOvertime = ownerActual >= m_actualOvertimeWork
        ? m_actualOvertimeWork
        : roundWorkMinutes(finiteOrZero(ownerActual * (m_actualOvertimeWork / m_actualWork)));
    PLDuration actualDuration = truncatedWorkMinutes((ownerActual - newActualOvertime) / units);
    const PLDuration rest = m_duration - actualDuration;
    const double overtimeRate = rest > 0 ? finiteOrZero((m_overtimeWork - newActualOvertime) / double(rest)) : 0.0;

    // Work no longer done collects in a remainder that follows the done periods.
    double actual = ownerActual;
    PLDuration remainderDuration = 0;
    double remainderRegular = 0;
    PLDuration offset = 0;
    PLTimePhasedDataItemList out;
    out.reserve(m_data.size() + 1);
    // The remainder gets no overtime here; the last pass gives it a share. Its totals are reset so
    // that it is not appended a second time after the loop.
    const auto addRemainder = [&]() {
        const PLDateTime start = out.isEmpty() ? m_start : time.startFor(out.last().finish());
        out.append(PLTimePhasedDataItem({
            .start = start,
            .finish = time.finish(start, remainderDuration),
            .offset = offset,
            .duration = remainderDuration,
            .regularWork = remainderRegular,
        }));
        offset += remainderDuration;
        remainderDuration = 0;
        remainderRegular = 0;
    };
    for (const PLTimePhasedDataItem& period : m_data) {
        PLTimePhasedDataItem item = period;
        if (item.actualWork() > 0 && actual > 0) {
            if (item.actualWork() > actual) {
                // The new end of the done work falls into this period. The part still done takes as much of it as
                // the period's own rate needs: a contour's periods do not work at the owner's units.
                const double rate = item.duration() > 0 ? item.regularWork() / double(item.duration()) : 0.0;
                const double doneRegular = actual - actualOvertimeFor(actual, item);
                // At 240 minutes of regular work in 480 minutes the rate is 0.5, so 60 done
                // minutes keep 120 minutes of the period and 360 go to the remainder. A period
                // without a rate falls back on what is left of the duration computed at the
                // owner's units.
                const PLDuration kept = rate > 0
                    ? std::clamp<PLDuration>(truncatedWorkMinutes(doneRegular / rate), 0, item.duration())
                    : std::clamp<PLDuration>(actualDuration, 0, item.duration());
                remainderDuration += item.duration() - kept;
                item.setActualWork(actual);
                // Must precede the next change, since the proportion is read from the period's
                // planned overtime. The overtime cut off is not added to the remainder but spread
                // again at the end.
                item.setActualOvertimeWork(actualOvertimeFor(actual, item));
                item.setOvertimeWork(item.actualOvertimeWork());
                // Taken before the regular work is overwritten: of 240 with 60 done, 180 moves on.
                remainderRegular += item.regularWork() - (item.actualWork() - item.actualOvertimeWork());
                item.setRegularWork(item.actualWork() - item.actualOvertimeWork());
                item.setDuration(kept);
                item.setFinish(time.finish(item.start(), kept));
            }
            // For the period just cut this leaves exactly 0, which sends all later done periods to
            // the remainder.
            actual -= item.actualWork();
            actualDuration -= item.duration();
            offset += item.duration();
            out.append(item);
        } else if (item.actualWork() > 0) {
            // Done work beyond the new actual work is not done any more.
            remainderDuration += item.duration();
            remainderRegular += item.regularWork();
        } else {
            // An offset beyond the running one shows the gap left by the time taken out; the
            // remainder fills it, so the period not started keeps its place.
            if (item.offset() > offset && (remainderDuration > 0 || remainderRegular > 0))
                addRemainder();
            out.append(item);
            offset += item.duration();
        }
    }
    if (remainderDuration > 0 || remainderRegular > 0)
        addRemainder();

    PLRoundedShares shares;
    for (PLTimePhasedDataItem& item : out) {
        // Done periods already hold their overtime. The rest, remainder included, have theirs
        // replaced: 96 minutes left over 960 is 0.1 a minute, or 48 for a period of 480.
        if (item.actualWork() == 0 && !item.isSplit())
            item.setOvertimeWork(shares.next(double(item.duration()) * overtimeRate));
    }
    m_data = out;
}

// Periods that have actual work keep it and only count against the new total; the others are
// filled in order. Raised to 900 with 480 done in the first period, the second gets 420.
void PLTimephasedData::raiseActualWork(double ownerActual)
{
    if (m_actualWork > 0 && m_actualWork < work())
        saveActualsAndSpreadRemainingOvertimeWork(remainingOvertimeWork());
    double actual = ownerActual;
    for (PLTimePhasedDataItem& item : m_data) {
        if (item.work() == 0)
            continue;
        if (item.actualWork() == 0) {
            // The amount left can fall below 0 once later periods with actual work are subtracted,
            // hence the floor of 0.
            item.setActualWork(actual > 0 ? std::min(item.work(), actual) : 0.0);
            item.setActualOvertimeWork(actualOvertimeFor(item.actualWork(), item));
        }
        actual -= item.actualWork();
    }
    // The loop changes only the periods, while the check that follows reads the total in
    // m_actualWork.
    updateSummaries();
    if (m_actualWork > 0 && m_actualWork < work())
        saveActualsAndSpreadRemainingOvertimeWork(remainingOvertimeWork());
}
