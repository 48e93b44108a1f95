// Following the owner's overtime and actual overtime. Overtime shortens the working time the work needs:
// the total work stays, the regular part becomes work - overtime and the duration follows from it.

#include "model/PLRoundedShares.h"
#include "model/PLTimephasedData.h"
#include "model/PLTimephasedDataParent.h"
#include "model/PLTimephasedDataWorkingTime.h"

#include <algorithm>
#include <cmath>

namespace {

/// Gives a period overtime carved out of its work; a share that reaches the work makes it pure overtime.
void carveOvertime(PLTimePhasedDataItem& item, double overtime)
{
    // A period with work 480 and a share of 120 ends with 360 regular and 120 overtime. A share of
    // 500 gives no regular work and 500 overtime, so the period's work grows. The regular part is
    // set first in the other branch because work() includes the overtime.
    if (overtime >= item.work()) {
        item.setOvertimeWork(overtime);
        item.setRegularWork(0);
    } else {
        item.setRegularWork(item.work() - overtime);
        item.setOvertimeWork(overtime);
    }
}

/// The index of the last period that is not a split (the last period when all are splits).
qsizetype lastWorkingIndex(const PLTimePhasedDataItemList& items)
{
    // An empty list yields -1, so callers must hold at least one period before they index with the
    // result.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (!items[i].isSplit())
            return i;
    }
    return items.size() - 1;
}

} // namespace

// Chooses among three cases by how much is done: all of the work, none of it, or a part. Each case
// changes the periods in its own way, and then the common end normalizes them and refreshes the
// summaries.
void PLTimephasedData::entryDidChangeOvertimeWork()
{
    if (!m_parent || checkEmptyData())
        return;
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    const double overtime = m_parent->overtimeWork();

    // One period of zero duration at the start with all the work.
    const auto collapse = [&](double regular, double overtimeWork, double actual, double actualOvertime) {
        // The first period is reused instead of building a new one, so it keeps the fields not set
        // here. This form is needed when no regular work is left: there are no minutes over which
        // overtime could be spread.
        while (m_data.size() > 1)
            m_data.removeLast();
        PLTimePhasedDataItem& only = m_data.first();
        only.setStart(m_start);
        only.setDuration(0);
        only.setFinish(time.finish(m_start, 0));
        only.setRegularWork(regular);
        only.setOvertimeWork(overtimeWork);
        only.setActualWork(actual);
        only.setActualOvertimeWork(actualOvertime);
        // The kept period may have been a split and now holds the work, so the flag is cleared.
        only.setIsSplit(false);
        m_finish = only.finish();
    };

    if (work() > 0 && m_actualWork == work()) {
        // Everything is done, so the durations stay and overtime is spread evenly over them: 120
        // over 960 minutes is a rate of 0.125, and a period of 480 minutes gets 60.
        const double rate = m_duration != 0 ? finiteOrZero(overtime / double(m_duration)) : 0.0;
        PLRoundedShares shares;
        for (PLTimePhasedDataItem& item : m_data) {
            if (item.work() == 0)
                continue;
            // With no duration at all there is no rate, so the period with work takes the whole
            // overtime.
            const double share = m_duration != 0 ? shares.next(double(item.duration()) * rate) : overtime;
            // Overtime that reaches the work of the period replaces it, and the actual work
            // follows because the period is wholly done.
            if (share >= item.work()) {
                item.setOvertimeWork(share);
                item.setActualOvertimeWork(share);
                item.setRegularWork(0);
                item.setActualWork(share);
            } else {
                // The total of the period does not change here, so its actual work can stay. The
                // regular part is read from the old total and must be set before the overtime.
                item.setRegularWork(item.work() - share);
                item.setOvertimeWork(share);
                item.setActualOvertimeWork(share);
            }
        }
    } else if (m_actualWork == 0) {
        // Overtime above the work raises the work to the overtime, which leaves a regular part of
        // zero and leads to the collapse below.
        double workLeft = std::max(overtime, work());
        const double regular = workLeft - overtime;
        const PLDuration needed = durationInMinutesForRegularWork(regular, nullptr);
        if (needed == 0) {
            collapse(regular, overtime, 0, 0);
        } else {
            // Take two periods of 480 minutes with work 480 each and overtime 240. Regular work is
            // 720; if that needs 720 minutes, the rate is 1/3. The first period gets 160 overtime
            // and 320 regular. The second is cut to 240 minutes with 80 overtime and 400 regular,
            // so the total stays 960.
            const double rate = finiteOrZero(overtime / double(needed));
            PLDuration durationLeft = needed;
            PLRoundedShares shares;
            PLTimePhasedDataItemList out;
            for (const PLTimePhasedDataItem& period : m_data) {
                PLTimePhasedDataItem item = period;
                // Periods without work keep their place and use up none of the needed minutes.
                if (item.work() == 0) {
                    out.append(item);
                    continue;
                }
                // The needed minutes are used up, so later periods with work are left out; their
                // work has gone into the period that was cut.
                if (durationLeft <= 0)
                    continue;
                if (item.duration() > durationLeft) {
                    item.setDuration(durationLeft);
                    item.setFinish(time.finish(item.start(), durationLeft));
                    const double share = m_duration != 0 ? shares.next(double(durationLeft) * rate) : overtime;
                    // The cut period takes all the work not yet handed out, not just its own, so
                    // that nothing is lost with the periods dropped after it.
                    item.setRegularWork(workLeft - share);
                    item.setOvertimeWork(share);
                } else {
                    carveOvertime(item, shares.next(double(item.duration()) * rate));
                }
                item.setActualWork(0);
                item.setActualOvertimeWork(0);
                // Both remainders are lowered by the final values of the period, so this has to
                // follow the changes above.
                durationLeft -= item.duration();
                workLeft -= item.work();
                out.append(item);
            }
            m_data = out;
            PLTimePhasedDataItem& last = m_data[lastWorkingIndex(m_data)];
            // Work that found no period goes to the last working one as regular work.
            if (workLeft > 0)
                last.setRegularWork(last.regularWork() + workLeft);
            // When overtime is lowered, the regular work needs more minutes than the periods have.
            // With 720 minutes present and 960 needed, the last working period grows by 240.
            if (durationLeft > 0) {
                last.setDuration(last.duration() + durationLeft);
                last.setFinish(time.finish(last.start(), last.duration()));
            }
            m_finish = m_data.last().finish();
        }
    } else {
        // Part of the work is done. The actuals are saved into the periods first, because the walk
        // below tells done from open periods by their actual work.
        saveActualsAndSpreadRemainingOvertimeWork(remainingOvertimeWork());
        // With overtime 500, actual overtime 100 and remaining work 300, the excess is 100.
        // Overtime is then held at 400 and the actual overtime becomes 200.
        const double excess = overtime - m_actualOvertimeWork - remainingWork();
        // The remaining periods cannot hold more overtime than their work: the excess counts as done.
        double overtimeLeft = excess > 0 ? m_actualOvertimeWork + remainingWork() : overtime;
        // From here four remainders run through the walk: work, overtime, actual overtime and
        // duration. Each starts at the whole amount, done part included, because the walk passes
        // the done periods too.
        double workLeft = std::max(overtimeLeft, work());
        const double regular = workLeft - overtimeLeft;
        double actualOvertimeLeft = std::min(overtimeLeft, m_actualOvertimeWork) + std::max(excess, 0.0);
        const PLDuration needed = durationInMinutesForRegularWork(regular, nullptr);
        if (needed == 0) {
            collapse(regular, overtimeLeft, m_actualWork, actualOvertimeLeft);
        } else {
            // Minutes left for the open periods. This can be zero or negative when the done part
            // already covers the needed duration; the rate is then zero and the unplaced overtime
            // is settled after the loop.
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
                // As in the case with nothing done, working periods beyond the needed minutes are
                // dropped; splits were kept above.
                if (durationLeft <= 0)
                    continue;
                if (item.duration() > durationLeft) {
                    item.setDuration(durationLeft);
                    item.setFinish(time.finish(item.start(), durationLeft));
                    // A done period that is cut gets the actual overtime still left, both as
                    // planned and as done, while its regular and actual work are not touched.
                    if (item.actualWork() > 0) {
                        item.setActualOvertimeWork(actualOvertimeLeft);
                        item.setOvertimeWork(actualOvertimeLeft);
                    } else {
                        // An open period that is cut closes the plan: it receives all remaining
                        // regular work and all remaining overtime.
                        item.setRegularWork(workLeft - overtimeLeft);
                        item.setOvertimeWork(overtimeLeft);
                        item.setActualWork(0);
                        item.setActualOvertimeWork(0);
                    }
                } else if (item.actualWork() > 0) {
                    // The overtime may have been lowered below what was recorded as done. A done
                    // period with 120 when only 80 is left is capped at 80; one within the limit
                    // stays unchanged.
                    if (item.actualOvertimeWork() > actualOvertimeLeft) {
                        item.setActualOvertimeWork(actualOvertimeLeft);
                        item.setOvertimeWork(actualOvertimeLeft);
                    }
                } else {
                    // Open periods share the overtime not yet done by their minutes, and nothing
                    // in them counts as done.
                    carveOvertime(item, shares.next(double(item.duration()) * rate));
                    item.setActualWork(0);
                    item.setActualOvertimeWork(0);
                }
                // The remainders fall by what the period finally holds, so they must be updated
                // after all changes to it. Whatever is left when the loop ends is what the last
                // period or an added one has to take.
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
                PLTimePhasedDataItem added;
                // The new period joins directly to the end of the done one, and its start is taken
                // from that finish through the working time.
                added.setOffset(last.offset() + last.duration());
                added.setStart(time.startFor(last.finish()));
                // The remainders can fall below zero during the walk, so each is held at zero
                // before it becomes an amount or a duration.
                added.setDuration(std::max<PLDuration>(durationLeft, 0));
                added.setFinish(time.finish(added.start(), added.duration()));
                added.setRegularWork(std::max(workLeft - overtimeLeft, 0.0));
                added.setOvertimeWork(std::max(overtimeLeft, 0.0));
                added.setActualOvertimeWork(std::max(actualOvertimeLeft, 0.0));
                added.setActualWork(std::max(actualOvertimeLeft, 0.0));
                m_data.append(added);
            } else {
                // The work left still contains the overtime left. Adding it as regular work and
                // then moving the overtime across keeps the total: with 100 work and 40 overtime
                // left, regular work grows by 60 and overtime by 40.
                if (workLeft > 0)
                    last.setRegularWork(last.regularWork() + workLeft);
                if (overtimeLeft > 0) {
                    last.setOvertimeWork(last.overtimeWork() + overtimeLeft);
                    last.setRegularWork(last.regularWork() - overtimeLeft);
                }
                if (actualOvertimeLeft > 0) {
                    // Actual overtime is part of the actual work.
                    last.setActualOvertimeWork(last.actualOvertimeWork() + actualOvertimeLeft);
                    last.setActualWork(last.actualWork() + actualOvertimeLeft);
                }
                // The missing minutes go to the last working period, and its finish follows from
                // the new duration.
                if (durationLeft > 0) {
                    last.setDuration(last.duration() + durationLeft);
                    last.setFinish(time.finish(last.start(), last.duration()));
                }
            }
            m_finish = m_data.last().finish();
        }
    }
    // The steps above change durations and drop periods without correcting later offsets and
    // starts. normalizeData does that, so it must run before the summaries are refreshed.
    normalizeData();
    updateSummaries();
}

// Takes the new actual overtime from the owner and compares it with the totals held here. The
// checks are ordered: above all the work, zero, lowered, within the planned overtime, and finally
// at or beyond it. Each later branch relies on the earlier ones having returned.
void PLTimephasedData::entryDidChangeActualOvertimeWork()
{
    if (!m_parent || checkEmptyData())
        return;
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    const double newActualOvertime = m_parent->actualOvertimeWork();
    const double oldActualOvertime = m_actualOvertimeWork;
    // Actual overtime cannot exceed the overtime, nor overtime the work, so a larger entry pulls
    // both up. With work 480 and no overtime, an entry of 600 makes both 600 and leads into the
    // first branch.
    const double newOvertime = std::max(newActualOvertime, m_overtimeWork);
    const double newWork = std::max(newOvertime, work());
    const double units = m_parent->units();

    if (newWork > work()) {
        // More actual overtime than all the work: done periods turn into pure overtime, one period takes the rest.
        double rest = newActualOvertime;
        // Minutes and overtime of the done periods are taken off as they are passed, so what
        // remains is the share of the one period that takes the rest.
        PLDuration restDuration = m_actualDuration;
        if (m_actualWork > 0) {
            saveActualsAndSpreadRemainingOvertimeWork(remainingOvertimeWork());
            restDuration = m_actualDuration;
            PLTimePhasedDataItemList out;
            bool keptOpen = false;
            for (const PLTimePhasedDataItem& period : m_data) {
                PLTimePhasedDataItem item = period;
                if (item.work() != 0 && item.actualWork() > 0) {
                    // A done period with a regular part has its whole work turned into overtime.
                    // One that is already pure overtime is only counted.
                    if (item.actualWork() > item.actualOvertimeWork()) {
                        item.setActualOvertimeWork(item.work());
                        item.setOvertimeWork(item.work());
                        item.setRegularWork(0);
                    }
                    rest -= item.actualOvertimeWork();
                    restDuration -= item.duration();
                } else if (item.work() != 0) {
                    // Only the first open period with work is kept, as the one to take the rest;
                    // further open ones would add work beyond the entry.
                    if (keptOpen)
                        continue;
                    keptOpen = true;
                }
                out.append(item);
            }
            m_data = out;
        } else {
            // Nothing is done yet, so the first period alone is enough to hold the entry.
            while (m_data.size() > 1)
                m_data.removeLast();
        }
        PLTimePhasedDataItem& last = m_data.last();
        if (last.actualWork() > 0) {
            // Every period is done: a new period takes the rest, so the done work keeps counting.
            PLTimePhasedDataItem added;
            added.setOffset(last.offset() + last.duration());
            added.setStart(time.startFor(last.finish()));
            m_data.append(added);
        }
        PLTimePhasedDataItem& taker = m_data.last();
        // If done periods already hold 300 of an entry of 600, this period gets the other 300 as
        // overtime that is also done. Its minutes are what is left of the actual duration, never
        // below zero.
        taker.setDuration(std::max<PLDuration>(restDuration, 0));
        taker.setRegularWork(0);
        taker.setOvertimeWork(rest);
        taker.setActualOvertimeWork(rest);
        taker.setActualWork(rest);
        // The last period can be a split that now receives work.
        taker.setIsSplit(false);
        taker.setFinish(time.finish(taker.start(), taker.duration()));
        m_finish = taker.finish();
        updateSummaries();
        return;
    }

    if (newActualOvertime == 0) {
        // Actual overtime is contained in the actual work, so both fall together: 300 done with 60
        // overtime becomes 240. The planned overtime of the period stays.
        for (PLTimePhasedDataItem& item : m_data) {
            item.setActualWork(item.actualWork() - item.actualOvertimeWork());
            item.setActualOvertimeWork(0);
        }
        normalizeData();
        updateSummaries();
        return;
    }

    if (oldActualOvertime > newActualOvertime) {
        // The actual work falls by as much as the actual overtime: 480 done with overtime lowered
        // from 120 to 60 leaves 420.
        double actualLeft = m_actualWork + newActualOvertime - oldActualOvertime;
        // All regular work less the regular part already done. With work 960, overtime 120 and the
        // 420 above, this is 840 - 360 = 480; at units 1 that is 480 minutes, and the 60 of open
        // overtime has a rate of 0.125.
        const double regularLeft = newWork - newOvertime - (actualLeft - newActualOvertime);
        PLDuration durationLeft = units != 0 ? truncatedWorkMinutes(regularLeft / units) : 0;
        double overtimeLeft = newOvertime - newActualOvertime;
        const double rate = durationLeft > 0 ? finiteOrZero(overtimeLeft / double(durationLeft)) : 0.0;
        // Counts down through the done periods in order, so the earliest ones keep their actual
        // overtime and the later ones lose it.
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
                if (item.regularWork() > 0) {
                    // The new end of the actual overtime falls into this period: cut it there.
                    const double regular = toPlace * (item.overtimeWork() / item.regularWork());
                    // The clamp keeps the first piece within the period, so the second piece
                    // cannot get a negative duration. Without units no minutes can be derived and
                    // the first piece has none.
                    const PLDuration first = units != 0
                        ? std::clamp<PLDuration>(truncatedWorkMinutes(regular / units), 0, item.duration())
                        : 0;
                    // The second piece is regular work without overtime, all of it done. It is
                    // filled before the first piece is changed, as it reads the old finish,
                    // duration and regular work. It needs no offset, because normalizeData assigns
                    // one.
                    PLTimePhasedDataItem second;
                    second.setStart(time.startFor(item.start(), first));
                    second.setFinish(item.finish());
                    second.setDuration(item.duration() - first);
                    second.setRegularWork(item.regularWork() - regular);
                    second.setActualWork(second.regularWork());
                    item.setActualOvertimeWork(toPlace);
                    item.setOvertimeWork(toPlace);
                    item.setRegularWork(regular);
                    item.setActualWork(item.work());
                    item.setDuration(first);
                    item.setFinish(time.finish(item.start(), first));
                    actualLeft -= item.actualWork() + second.actualWork();
                    out.append(item);
                    out.append(second);
                } else {
                    // A period of pure overtime has no regular part to divide, so it shrinks to
                    // the amount still to place and keeps its duration.
                    item.setActualOvertimeWork(toPlace);
                    item.setOvertimeWork(toPlace);
                    item.setActualWork(item.work());
                    actualLeft -= item.actualWork();
                    out.append(item);
                }
                // Nothing is left to place, so done periods after this one that have actual
                // overtime take the next branch and lose it.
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
                // The period fits within the amount to place and keeps its actual overtime; its
                // planned overtime is brought in line with that.
                toPlace -= item.actualOvertimeWork();
                actualLeft -= item.actualWork();
                if (item.actualOvertimeWork() > 0)
                    item.setOvertimeWork(item.actualOvertimeWork());
            } else {
                // Open periods receive the overtime that is no longer done, by their minutes;
                // their regular work is not changed.
                item.setOvertimeWork(shares.next(double(item.duration()) * rate));
                overtimeLeft -= item.overtimeWork();
                durationLeft -= item.duration();
            }
            out.append(item);
        }
        // A remainder up to one half is treated as rounding. More than that means the open periods
        // could not take it, for example because every period is done, and it goes into a new
        // period of overtime alone.
        if (overtimeLeft > 0.5 && !out.isEmpty()) {
            const PLTimePhasedDataItem& last = out.last();
            PLTimePhasedDataItem added;
            added.setOffset(last.offset() + last.duration());
            added.setStart(time.startFor(last.finish()));
            added.setDuration(std::max<PLDuration>(durationLeft, 0));
            added.setFinish(time.finish(added.start(), added.duration()));
            added.setOvertimeWork(overtimeLeft);
            out.append(added);
        }
        m_data = out;
        normalizeData();
        updateSummaries();
        return;
    }

    if (m_overtimeWork > newActualOvertime) {
        // Planned overtime still exceeds the entry, so done and open periods get separate rates.
        // With 60 actual overtime on 480 done minutes the rate is 0.125; with 120 left on 480
        // remaining minutes it is 0.25.
        const double actualRate
            = m_actualDuration != 0 ? finiteOrZero(newActualOvertime / double(m_actualDuration)) : 0.0;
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
                // Exchanges the old actual overtime for the new share and keeps the regular work
                // already done. It has to come before the actual overtime is overwritten.
                item.setActualWork(item.actualWork() + share - item.actualOvertimeWork());
                item.setActualOvertimeWork(share);
                if (item.actualOvertimeWork() > item.overtimeWork())
                    item.setOvertimeWork(item.actualOvertimeWork());
            } else {
                item.setOvertimeWork(remainingShares.next(double(item.duration()) * remainingRate));
            }
        }
        normalizeData();
        updateSummaries();
        return;
    }

    // Raised beyond the planned overtime.
    if (m_actualWork > 0 && m_actualWork < work())
        saveActualsAndSpreadRemainingOvertimeWork(remainingOvertimeWork());
    // The actual work rises with the actual overtime but is held at the total work.
    const double actual = std::min(newWork, m_actualWork + newActualOvertime - oldActualOvertime);
    // With work 960, no overtime, 480 done and an entry of 120, the actual work is 600 and the
    // regular work left is 960 - 120 - 480 = 360.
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
                // Continuing those numbers, a single done period gets 120 overtime and its actual
                // work rises from 480 to 600.
                const double share = shares.next(double(item.duration()) * rate);
                item.setOvertimeWork(share);
                item.setActualOvertimeWork(share);
                item.setActualWork(item.actualWork() + share);
            } else {
                // An open period of 480 is reduced to the 360 left, so the total stays 960.
                // Further open periods get what remains, and zero once it is used up.
                item.setRegularWork(std::min(item.regularWork(), std::max(regularLeft, 0.0)));
                regularLeft -= item.regularWork();
            }
        }
    } else {
        double toPlace = newActualOvertime;
        for (PLTimePhasedDataItem& item : m_data) {
            if (item.work() == 0)
                continue;
            if (item.actualWork() == 0) {
                // Open periods are filled in order, each up to its own work. With 480 of work,
                // nothing done and an entry of 120, the first period ends with 360 regular and 120
                // overtime, of which 120 is done.
                const double given = toPlace > 0 ? std::min(toPlace, item.work()) : 0.0;
                item.setActualOvertimeWork(given);
                if (item.overtimeWork() == 0)
                    item.setRegularWork(item.regularWork() - given);
                item.setActualWork(given);
                if (given > item.overtimeWork())
                    item.setOvertimeWork(given);
            }
            // Done periods count here as well: the actual overtime they already hold is part of
            // the entry.
            toPlace -= item.actualOvertimeWork();
        }
    }
    // The remaining regular work ends its working time after the done part.
    if (units != 0 && !m_data.isEmpty()) {
        // In the numbers above, 480 done and 360 remaining minutes give a target of 840, so a last
        // period at offset 480 is shortened from 480 to 360 minutes.
        const PLDuration target = durationLeft + m_actualDuration;
        PLTimePhasedDataItem& last = m_data.last();
        if (last.offset() + last.duration() != target) {
            last.setDuration(std::max<PLDuration>(target - last.offset(), 0));
            last.setFinish(time.finish(last.start(), last.duration()));
            m_finish = last.finish();
        }
    }
    normalizeData();
    updateSummaries();
    // The refreshed totals decide whether part of the work is still open. If so, the overtime not
    // yet done is spread over the open periods, which changes them again and calls for a second
    // refresh.
    if (m_actualWork > 0 && m_actualWork < work()) {
        saveActualsAndSpreadRemainingOvertimeWork(newOvertime - newActualOvertime);
        updateSummaries();
    }
}
