// Following the owner's overtime and actual overtime. Overtime shortens the working time the work needs:
// the total work stays, the regular part becomes work - overtime and the duration follows from it.

#include "model/entries/PLRoundedShares.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLTimephasedDataParent.h"
#include "model/timephased/PLTimephasedDataPeriods.h"
#include "model/timephased/PLTimephasedDataWorkingTime.h"

#include <algorithm>
#include <cmath>

namespace {

/// Gives a period overtime carved out of its work; a share that reaches the work makes it pure overtime.
void carveOvertime(PLTimePhasedDataItem& item, double overtime)
{
    // With 480 of work, 120 overtime leaves 360 regular and the total stays; 600 overtime leaves
    // none and the total grows to 600.
    if (overtime >= item.work()) {
        item.setOvertimeWork(overtime);
        item.setRegularWork(0);
    } else {
        // The regular part is set first: work() must still give the old total when it is read.
        item.setRegularWork(item.work() - overtime);
        item.setOvertimeWork(overtime);
    }
}

/// The index of the last period that is not a split (the last period when all are splits).
qsizetype lastWorkingIndex(const PLTimePhasedDataItemList& items)
{
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (!items[i].isSplit())
            return i;
    }
    return items.size() - 1;
}

} // namespace

// Picks one of three ways by progress: all work done, none done, or part of it. Each reshapes
// m_data from the totals still held from before the change, and only afterwards are the periods
// normalized and the totals refreshed.
void PLTimephasedData::entryDidChangeOvertimeWork()
{
    if (!m_parent || checkEmptyData())
        return;
    const double overtime = m_parent->overtimeWork();
    if (work() > 0 && m_actualWork == work())
        spreadOvertimeOverDoneWork(overtime);
    else if (m_actualWork == 0)
        reshapeForOvertime(overtime);
    else
        reshapeForOvertimeWithProgress(overtime);
    normalizeData();
    updateSummaries();
}

// All work moves into the first period, which gets no duration; both callers come here when the
// regular work needs no working time. There must be at least one period.
void PLTimephasedData::collapseToOnePeriod(double regular, double overtime, double actual, double actualOvertime)
{
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    while (m_data.size() > 1)
        m_data.removeLast();
    PLTimePhasedDataItem& only = m_data.first();
    only = PLTimePhasedDataItem({
        .start = m_start,
        .finish = time.finish(m_start, 0),
        .offset = only.offset(),
        .regularWork = regular,
        .overtimeWork = overtime,
        .cummulativeWork = only.cummulativeWork(),
        .modified = only.modified(),
        .actualWork = actual,
        .actualOvertimeWork = actualOvertime,
    });
    m_finish = only.finish();
}

void PLTimephasedData::spreadOvertimeOverDoneWork(double overtime)
{
    // Everything is done: each period's overtime is carved out of its work and counts as done.
    const double rate = m_duration != 0 ? finiteOrZero(overtime / double(m_duration)) : 0.0;
    PLRoundedShares shares;
    for (PLTimePhasedDataItem& item : m_data) {
        if (item.work() == 0)
            continue;
        // At 240 overtime over 960 minutes, a period of 480 minutes with 480 of work gets 120 as
        // overtime and keeps 360 regular; its actual work does not change. Without any duration
        // the whole overtime goes to the period at hand.
        const double share = m_duration != 0 ? shares.next(double(item.duration()) * rate) : overtime;
        if (share >= item.work()) {
            item.setOvertimeWork(share);
            item.setActualOvertimeWork(share);
            item.setRegularWork(0);
            // The share can exceed the old work, so the actual work is raised with it to keep the
            // period fully done.
            item.setActualWork(share);
        } else {
            item.setRegularWork(item.work() - share);
            item.setOvertimeWork(share);
            item.setActualOvertimeWork(share);
        }
    }
}

void PLTimephasedData::reshapeForOvertime(double overtime)
{
    // Nothing is done: the regular work left after the overtime needs less working time.
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    // Overtime above the total work raises the total; otherwise the total stays and the regular
    // part gives way.
    double workLeft = std::max(overtime, work());
    const double regular = workLeft - overtime;
    const PLDuration needed = durationInMinutesForRegularWork(regular, nullptr);
    if (needed == 0) {
        collapseToOnePeriod(regular, overtime, 0, 0);
        return;
    }
    // With 960 of work, 240 overtime and 720 minutes needed, the rate is one third. A first period
    // of 480 minutes gets 160 overtime and 320 regular; a second one of 480 is cut to the 240
    // minutes left and takes the rest, 80 overtime and 400 regular.
    const double rate = finiteOrZero(overtime / double(needed));
    PLDuration durationLeft = needed;
    PLRoundedShares shares;
    PLTimePhasedDataItemList out;
    for (const PLTimePhasedDataItem& period : m_data) {
        PLTimePhasedDataItem item = period;
        // Periods without work stay in place and use up none of the needed minutes.
        if (item.work() == 0) {
            out.append(item);
            continue;
        }
        if (durationLeft <= 0)
            continue;
        if (item.duration() > durationLeft) {
            cutToDuration(item, durationLeft, time);
            const double share = m_duration != 0 ? shares.next(double(durationLeft) * rate) : overtime;
            // The needed minutes end in this period, so it takes all the work still left and not
            // just a part by length.
            item.setRegularWork(workLeft - share);
            item.setOvertimeWork(share);
        } else {
            carveOvertime(item, shares.next(double(item.duration()) * rate));
        }
        item.setActualWork(0);
        item.setActualOvertimeWork(0);
        durationLeft -= item.duration();
        workLeft -= item.work();
        out.append(item);
    }
    m_data = out;
    // When the old periods are too short for the needed time, or leave work unplaced, the last one
    // that is not a split takes both.
    PLTimePhasedDataItem& last = m_data[lastWorkingIndex(m_data)];
    if (workLeft > 0)
        last.setRegularWork(last.regularWork() + workLeft);
    stretchBy(last, durationLeft, time);
    m_finish = m_data.last().finish();
}

void PLTimephasedData::reshapeForOvertimeWithProgress(double overtime)
{
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    // Called first, since the figures below are read from the totals as this call leaves them.
    saveActualsAndSpreadRemainingOvertimeWork(remainingOvertimeWork());
    // For example, overtime 600 with 100 of it done and 400 of work remaining gives an excess of
    // 100. Overtime is then held to 500, and the done overtime rises to 200.
    const double excess = overtime - m_actualOvertimeWork - remainingWork();
    // The remaining periods cannot hold more overtime than their work: the excess counts as done.
    double overtimeLeft = excess > 0 ? m_actualOvertimeWork + remainingWork() : overtime;
    double workLeft = std::max(overtimeLeft, work());
    const double regular = workLeft - overtimeLeft;
    double actualOvertimeLeft = std::min(overtimeLeft, m_actualOvertimeWork) + std::max(excess, 0.0);
    const PLDuration needed = durationInMinutesForRegularWork(regular, nullptr);
    if (needed == 0) {
        collapseToOnePeriod(regular, overtimeLeft, m_actualWork, actualOvertimeLeft);
        return;
    }
    const PLDuration remaining = needed - m_actualDuration;
    // Only the overtime not done yet is spread over the remaining minutes.
    const double remainingOvertime = overtimeLeft - std::min(overtimeLeft, m_actualOvertimeWork);
    const double rate = remaining > 0 ? finiteOrZero(remainingOvertime / double(remaining)) : 0.0;
    PLDuration durationLeft = needed;
    PLRoundedShares shares;
    PLTimePhasedDataItemList out;
    for (const PLTimePhasedDataItem& period : m_data) {
        PLTimePhasedDataItem item = period;
        if (item.isSplit()) {
            out.append(item);
            continue;
        }
        if (durationLeft <= 0)
            continue;
        if (item.duration() > durationLeft) {
            cutToDuration(item, durationLeft, time);
            // A done period at the cut has only its overtime set, to the actual overtime left; an
            // open one takes all the regular and overtime work still left.
            if (item.actualWork() > 0) {
                item.setActualOvertimeWork(actualOvertimeLeft);
                item.setOvertimeWork(actualOvertimeLeft);
            } else {
                item.setRegularWork(workLeft - overtimeLeft);
                item.setOvertimeWork(overtimeLeft);
                item.setActualWork(0);
                item.setActualOvertimeWork(0);
            }
        } else if (item.actualWork() > 0) {
            if (item.actualOvertimeWork() > actualOvertimeLeft) {
                item.setActualOvertimeWork(actualOvertimeLeft);
                item.setOvertimeWork(actualOvertimeLeft);
            }
        } else {
            carveOvertime(item, shares.next(double(item.duration()) * rate));
            item.setActualWork(0);
            item.setActualOvertimeWork(0);
        }
        // Running remainders: what a placed period took comes off, so after the loop they hold
        // what found no place.
        durationLeft -= item.duration();
        workLeft -= item.work();
        overtimeLeft -= item.overtimeWork();
        actualOvertimeLeft -= item.actualOvertimeWork();
        out.append(item);
    }
    m_data = out;
    PLTimePhasedDataItem& last = m_data[lastWorkingIndex(m_data)];
    if (last.actualWork() > 0) {
        // The done part ends the periods: what is left follows in a period of its own.
        m_data.append(periodAfter(last, durationLeft,
            { .regularWork = std::max(workLeft - overtimeLeft, 0.0),
                .overtimeWork = std::max(overtimeLeft, 0.0),
                .actualWork = std::max(actualOvertimeLeft, 0.0),
                .actualOvertimeWork = std::max(actualOvertimeLeft, 0.0) },
            time));
    } else {
        if (workLeft > 0)
            last.setRegularWork(last.regularWork() + workLeft);
        // Moves overtime out of the regular part, so that this step leaves the period's total as
        // it is.
        if (overtimeLeft > 0) {
            last.setOvertimeWork(last.overtimeWork() + overtimeLeft);
            last.setRegularWork(last.regularWork() - overtimeLeft);
        }
        if (actualOvertimeLeft > 0) {
            // Actual overtime is part of the actual work.
            last.setActualOvertimeWork(last.actualOvertimeWork() + actualOvertimeLeft);
            last.setActualWork(last.actualWork() + actualOvertimeLeft);
        }
        stretchBy(last, durationLeft, time);
    }
    m_finish = m_data.last().finish();
}

void PLTimephasedData::entryDidChangeActualOvertimeWork()
{
    if (!m_parent || checkEmptyData())
        return;
    const double newActualOvertime = m_parent->actualOvertimeWork();
    // Keeps actual overtime, overtime and total work in order: overtime is at least the actual
    // overtime, and work at least the overtime.
    const double newOvertime = std::max(newActualOvertime, m_overtimeWork);
    const double newWork = std::max(newOvertime, work());
    if (newWork > work()) {
        takeActualOvertimeBeyondWork(newActualOvertime);
        updateSummaries();
        return;
    }
    // With 100 done of 200 overtime and enough work, a new value of 50 lowers it, 150 stays within
    // the overtime and 250 goes beyond it. A value equal to the overtime also takes the last
    // branch.
    if (newActualOvertime == 0) {
        clearActualOvertime();
    } else if (m_actualOvertimeWork > newActualOvertime) {
        lowerActualOvertime(newActualOvertime, newOvertime, newWork);
    } else if (m_overtimeWork > newActualOvertime) {
        setActualOvertimeWithinOvertime(newActualOvertime, newOvertime);
    } else {
        // Normalizes and refreshes on its own, since it has one more step after that, so nothing
        // is left to do here.
        raiseActualOvertimeBeyondOvertime(newActualOvertime, newOvertime, newWork);
        return;
    }
    normalizeData();
    updateSummaries();
}

void PLTimephasedData::takeActualOvertimeBeyondWork(double newActualOvertime)
{
    // More actual overtime than all the work: done periods turn into pure overtime, one period takes the rest.
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    // With all 480 of work done and 600 new actual overtime, the done period becomes 480 of pure
    // overtime, and a new period without duration takes the 120 left.
    double rest = newActualOvertime;
    PLDuration restDuration = m_actualDuration;
    if (m_actualWork > 0) {
        saveActualsAndSpreadRemainingOvertimeWork(remainingOvertimeWork());
        restDuration = m_actualDuration;
        PLTimePhasedDataItemList out;
        bool keptOpen = false;
        for (const PLTimePhasedDataItem& period : m_data) {
            PLTimePhasedDataItem item = period;
            if (item.work() != 0 && item.actualWork() > 0) {
                if (item.actualWork() > item.actualOvertimeWork()) {
                    item.setActualOvertimeWork(item.work());
                    item.setOvertimeWork(item.work());
                    item.setRegularWork(0);
                }
                rest -= item.actualOvertimeWork();
                restDuration -= item.duration();
            } else if (item.work() != 0) {
                // Of the periods not started only the first stays; splits are kept.
                if (keptOpen)
                    continue;
                keptOpen = true;
            }
            out.append(item);
        }
        m_data = out;
    } else {
        while (m_data.size() > 1)
            m_data.removeLast();
    }
    // Every period done: a new period takes the rest, so the done work keeps counting.
    if (m_data.last().actualWork() > 0)
        m_data.append(periodAfter(m_data.last(), 0, {}, time));
    PLTimePhasedDataItem& taker = m_data.last();
    taker.setDuration(std::max<PLDuration>(restDuration, 0));
    taker.setRegularWork(0);
    taker.setOvertimeWork(rest);
    taker.setActualOvertimeWork(rest);
    taker.setActualWork(rest);
    // The last period can have been a split; now it holds work, so the mark is cleared.
    taker.setIsSplit(false);
    taker.setFinish(time.finish(taker.start(), taker.duration()));
    m_finish = taker.finish();
}

void PLTimephasedData::clearActualOvertime()
{
    for (PLTimePhasedDataItem& item : m_data) {
        // Taken off the actual work before it is zeroed. The overtime itself stays in the period:
        // 480 done with 60 overtime becomes 420 done, and the 60 count as overtime not done.
        item.setActualWork(item.actualWork() - item.actualOvertimeWork());
        item.setActualOvertimeWork(0);
    }
}

void PLTimephasedData::lowerActualOvertime(double newActualOvertime, double newOvertime, double newWork)
{
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    const double units = m_parent->units();
    // For example, at units 1, take 960 of work with 240 overtime and 480 done including 120
    // overtime, lowered to 60. Then 420 stays done, 360 regular work and 180 overtime remain, and
    // the open periods get overtime at 180 / 360 = 0.5 a minute.
    double actualLeft = m_actualWork + newActualOvertime - m_actualOvertimeWork;
    const double regularLeft = newWork - newOvertime - (actualLeft - newActualOvertime);
    PLDuration durationLeft = units != 0 ? truncatedWorkMinutes(regularLeft / units) : 0;
    double overtimeLeft = newOvertime - newActualOvertime;
    const double rate = durationLeft > 0 ? finiteOrZero(overtimeLeft / double(durationLeft)) : 0.0;
    double toPlace = newActualOvertime;
    PLRoundedShares shares;
    PLTimePhasedDataItemList out;
    for (const PLTimePhasedDataItem& period : m_data) {
        PLTimePhasedDataItem item = period;
        if (item.work() == 0) {
            out.append(item);
            continue;
        }
        if (item.actualWork() > 0 && item.actualOvertimeWork() > toPlace && toPlace > 0) {
            // The new end of the actual overtime falls into this period.
            if (item.regularWork() > 0) {
                // Cut it there: the first part keeps the overtime, the second is done regular work.
                const double regular = toPlace * (item.overtimeWork() / item.regularWork());
                const PLDuration first = units != 0
                    ? std::clamp<PLDuration>(truncatedWorkMinutes(regular / units), 0, item.duration())
                    : 0;
                const double secondRegular = item.regularWork() - regular;
                // No offset is given for the second part; normalizeData, which the caller runs
                // next, lays the periods out again.
                const PLTimePhasedDataItem second({
                    .start = time.startFor(item.start(), first),
                    .finish = item.finish(),
                    .duration = item.duration() - first,
                    .regularWork = secondRegular,
                    .actualWork = secondRegular,
                });
                item.setActualOvertimeWork(toPlace);
                item.setOvertimeWork(toPlace);
                item.setRegularWork(regular);
                item.setActualWork(item.work());
                cutToDuration(item, first, time);
                actualLeft -= item.actualWork() + second.actualWork();
                out.append(item);
                out.append(second);
            } else {
                // Pure overtime has no regular work to cut by, so the period keeps its length and
                // its work drops to what is left to place.
                item.setActualOvertimeWork(toPlace);
                item.setOvertimeWork(toPlace);
                item.setActualWork(item.work());
                actualLeft -= item.actualWork();
                out.append(item);
            }
            // From here on, later done periods with overtime fall into the branch below that takes
            // their overtime away.
            toPlace = 0;
            continue;
        }
        if (item.actualWork() > 0 && item.actualOvertimeWork() > toPlace) {
            // Its overtime is no longer done: it moves to the periods not started, the regular work
            // stays done.
            item.setActualWork(std::max(item.actualWork() - item.actualOvertimeWork(), 0.0));
            item.setActualOvertimeWork(0);
            item.setOvertimeWork(0);
            item.setRegularWork(item.actualWork());
            actualLeft -= item.actualWork();
        } else if (item.actualWork() > 0) {
            toPlace -= item.actualOvertimeWork();
            actualLeft -= item.actualWork();
            // A done period keeps just the overtime done; what is open is spread over the periods
            // not started.
            if (item.actualOvertimeWork() > 0)
                item.setOvertimeWork(item.actualOvertimeWork());
        } else {
            item.setOvertimeWork(shares.next(double(item.duration()) * rate));
            overtimeLeft -= item.overtimeWork();
            durationLeft -= item.duration();
        }
        out.append(item);
    }
    // Overtime that the open periods did not take gets a period of its own; a rest of 0.5 or less
    // is left out.
    if (overtimeLeft > 0.5 && !out.isEmpty())
        out.append(periodAfter(out.last(), durationLeft, { .overtimeWork = overtimeLeft }, time));
    m_data = out;
}

void PLTimephasedData::setActualOvertimeWithinOvertime(double newActualOvertime, double newOvertime)
{
    // The done periods share the actual overtime, the others the overtime not done.
    const double actualRate = m_actualDuration != 0 ? finiteOrZero(newActualOvertime / double(m_actualDuration)) : 0.0;
    const double remainingRate = remainingDuration() != 0
        ? finiteOrZero((newOvertime - newActualOvertime) / double(remainingDuration()))
        : 0.0;
    PLRoundedShares actualShares;
    PLRoundedShares remainingShares;
    for (PLTimePhasedDataItem& item : m_data) {
        if (item.work() == 0)
            continue;
        if (item.actualWork() > 0) {
            const double share = actualShares.next(double(item.duration()) * actualRate);
            // Only the overtime part of the actual work moves: 480 done with 60 overtime and a new
            // share of 90 becomes 510. The old actual overtime is read here, so it is replaced
            // afterwards.
            item.setActualWork(item.actualWork() + share - item.actualOvertimeWork());
            item.setActualOvertimeWork(share);
            // Overtime is raised where needed, so that the period does not have more overtime done
            // than it holds.
            if (item.actualOvertimeWork() > item.overtimeWork())
                item.setOvertimeWork(item.actualOvertimeWork());
        } else {
            item.setOvertimeWork(remainingShares.next(double(item.duration()) * remainingRate));
        }
    }
}

void PLTimephasedData::raiseActualOvertimeBeyondOvertime(double newActualOvertime, double newOvertime, double newWork)
{
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    const double units = m_parent->units();
    // Read before the call below, so that the increase is measured from the actual overtime as it
    // was on entry.
    const double oldActualOvertime = m_actualOvertimeWork;
    if (m_actualWork > 0 && m_actualWork < work())
        saveActualsAndSpreadRemainingOvertimeWork(remainingOvertimeWork());
    // For example, at units 1, take 960 of work, 480 done, and actual overtime raised from 0 to
    // 120. Actual work becomes 600 and 360 regular work is left. The done period grows by 120, an
    // open one of 480 shrinks to 360, and the total is 960 again.
    const double actual = std::min(newWork, m_actualWork + newActualOvertime - oldActualOvertime);
    double regularLeft = newWork - newOvertime - (actual - newActualOvertime);
    const PLDuration durationLeft = units != 0 ? truncatedWorkMinutes(regularLeft / units) : 0;
    if (m_overtimeWork == 0 && m_actualWork > 0) {
        // The actual overtime comes on top of the done work; the work not started shrinks by as much.
        const double rate = m_actualDuration != 0 ? finiteOrZero(newActualOvertime / double(m_actualDuration)) : 0.0;
        PLRoundedShares shares;
        for (PLTimePhasedDataItem& item : m_data) {
            if (item.work() == 0)
                continue;
            if (item.actualWork() > 0) {
                const double share = shares.next(double(item.duration()) * rate);
                item.setOvertimeWork(share);
                item.setActualOvertimeWork(share);
                item.setActualWork(item.actualWork() + share);
            } else {
                // Open periods are filled in order up to the regular work still left; once it is
                // used up, the others get zero.
                item.setRegularWork(std::min(item.regularWork(), std::max(regularLeft, 0.0)));
                regularLeft -= item.regularWork();
            }
        }
    } else {
        // The periods not started take the actual overtime in order, each up to its work.
        double toPlace = newActualOvertime;
        for (PLTimePhasedDataItem& item : m_data) {
            if (item.work() == 0)
                continue;
            if (item.actualWork() == 0) {
                const double given = toPlace > 0 ? std::min(toPlace, item.work()) : 0.0;
                item.setActualOvertimeWork(given);
                // Without overtime the amount comes out of the regular work, and overtime is then
                // raised by as much, so the total stays.
                if (item.overtimeWork() == 0)
                    item.setRegularWork(item.regularWork() - given);
                item.setActualWork(given);
                if (given > item.overtimeWork())
                    item.setOvertimeWork(given);
            }
            toPlace -= item.actualOvertimeWork();
        }
    }
    // The remaining regular work ends its working time after the done part.
    if (units != 0 && !m_data.isEmpty()) {
        // Offsets count working minutes from m_start, so this is the offset where the last period
        // has to end: 360 left after 480 done gives 840.
        const PLDuration target = durationLeft + m_actualDuration;
        PLTimePhasedDataItem& last = m_data.last();
        if (last.offset() + last.duration() != target) {
            cutToDuration(last, std::max<PLDuration>(target - last.offset(), 0), time);
            m_finish = last.finish();
        }
    }
    normalizeData();
    updateSummaries();
    if (m_actualWork > 0 && m_actualWork < work()) {
        // The caller comes here when the new actual overtime is at least the old overtime, so
        // newOvertime equals newActualOvertime and the amount passed is 0: no overtime is left
        // open.
        saveActualsAndSpreadRemainingOvertimeWork(newOvertime - newActualOvertime);
        updateSummaries();
    }
}
