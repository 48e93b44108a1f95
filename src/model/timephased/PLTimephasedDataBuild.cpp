// Building the periods from the owner: the flat period, the continuation of a replaced assignment, the
// shape of a task's distribution and the cuts at a date.

#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLTimephasedDataParent.h"
#include "model/timephased/PLTimephasedDataWorkingTime.h"

#include <algorithm>
#include <cmath>

namespace {

// Work spread at the rate of a source period: 0 when the source has no duration to take a rate from.
double shareOf(double work, PLDuration sourceDuration, double minutes)
{
    // A source period without duration gives 0, which also avoids the division by zero. Otherwise
    // the work is prorated: 480 of work over 960 minutes puts 120 into 240 minutes.
    return sourceDuration != 0 ? finiteOrZero(minutes * work / double(sourceDuration)) : 0.0;
}

} // namespace

// Returns false without an owner or an owner's start. The dates are then PLNoDate and the work
// totals keep what they held, so callers must stop there.
bool PLTimephasedData::takeOwnerTotals()
{
    m_start = m_parent ? m_parent->start() : PLNoDate;
    m_completeThrough = m_start;
    if (m_start == PLNoDate) {
        m_finish = PLNoDate;
        return false;
    }
    m_actualWork = m_parent->actualWork();
    m_actualOvertimeWork = m_parent->actualOvertimeWork();
    m_overtimeWork = m_parent->overtimeWork();
    // The owner's work includes overtime, so 600 of work with 120 of overtime leaves 480 regular.
    m_regularWork = m_parent->work() - m_overtimeWork;
    m_duration = m_parent->duration();
    m_splitDuration = m_parent->splitDuration();
    // The finish is worked out from start, duration and split duration on the owner's calendar,
    // not read from the owner.
    m_finish = PLTimephasedWorkingTime(ownerCalendar(), elapsed()).finish(m_start, m_duration, m_splitDuration);
    return true;
}

// Does not leave the object empty: it goes back to one flat period built from the owner's totals,
// then marks the done part. Only an owner without a start leaves it without periods.
void PLTimephasedData::removeAllItems()
{
    clear();
    if (!takeOwnerTotals())
        return;
    const PLTimephasedOwnerKind kind = m_parent->timephasedOwnerKind();
    if (kind == PLTimephasedOwnerKind::Task || kind == PLTimephasedOwnerKind::Baseline) {
        // Tasks without work still show their duration as their load.
        m_regularWork = m_parent->work() > 0 ? m_parent->work() : double(m_parent->duration());
        // Done work falls back to the actual duration just as the load falls back to the duration,
        // so both stay on one scale. A task without work, 960 minutes long and 480 of them done,
        // gets a load of 960 with 480 done.
        m_actualWork = m_parent->actualWork() > 0 ? m_parent->actualWork() : double(m_parent->actualDuration());
    }

    addPeriodFromTotals();

    // Done minutes can only be derived from a positive rate of work per minute, and the first test
    // keeps a zero duration out of the division.
    if (m_duration != 0 && m_regularWork / double(m_duration) > 0) {
        m_actualDuration
            = truncatedWorkMinutes(doneRegularMinutes(m_actualWork, m_actualOvertimeWork, m_regularWork, m_duration));
        if (m_actualDuration != 0) {
            // Must be set before the next call, which cuts the periods at this date into done and
            // remaining.
            m_completeThrough = calculateFinishForDuration(m_actualDuration, m_start, ownerCalendar());
            saveActualsAndSpreadRemainingOvertimeWork(remainingOvertimeWork());
            return;
        }
    }
    setWorkingFigures();
}

// Also puts the contour back to flat and all four dates on the owner's start, or on PLNoDate
// without an owner. Callers that need a finish or totals must fetch them afterwards.
void PLTimephasedData::clear()
{
    m_data.clear();
    m_workContour = PLWorkContour::Flat;
    resetTotals();
    m_start = m_parent ? m_parent->start() : PLNoDate;
    m_finish = m_start;
    m_completeThrough = m_start;
    m_resume = m_start;
}

// Returns true when there were no periods and a rebuild was tried, even if the list is empty again
// at the end. False means the existing periods were left alone.
bool PLTimephasedData::checkEmptyData()
{
    if (!m_data.isEmpty())
        return false;
    removeAllItems();
    // An owner with no time and no work has nothing to lay: a distribution without periods stays without, and
    // does not gain a period of nothing with every change of its owner.
    if (m_data.size() == 1) {
        const PLTimePhasedDataItem& only = m_data.first();
        if (only.duration() == 0 && only.work() == 0 && only.actualWork() == 0)
            m_data.clear();
    }
    return true;
}

// Lays the remaining part of a replaced distribution out again for a new owner and its calendar,
// with no actual work. The replaced object changes too, because its periods are cut at its
// completeThrough. A null parent gives back an object with nothing taken over.
std::shared_ptr<PLTimephasedData> PLTimephasedData::createWithParent(
    PLTimephasedDataParent* parent, PLTimephasedData& replaced)
{
    auto result = std::make_shared<PLTimephasedData>(parent);
    PLTimephasedData& d = *result;
    if (!parent)
        return result;
    const PLTimephasedWorkingTime time(parent->calcCalendar(), parent->durationEnumerated());

    d.m_start = time.startFor(replaced.m_completeThrough);
    d.m_workContour = replaced.m_workContour;
    // The remaining totals are read before the replaced periods are cut below, so they describe it
    // as it was handed in. Regular work is what remains after overtime is taken out.
    d.m_regularWork = replaced.remainingWork() - replaced.remainingOvertimeWork();
    d.m_overtimeWork = replaced.remainingOvertimeWork();
    d.m_actualWork = 0;
    d.m_actualOvertimeWork = 0;
    d.m_duration = replaced.remainingDuration();
    d.m_splitDuration = 0;
    d.m_data.clear();
    d.m_baselineCostData.clear();
    d.m_finish = time.finish(d.m_start, d.m_duration);

    // Cut the replaced periods at its completeThrough so that each is wholly done or wholly remaining.
    replaced.saveActualsAndSpreadRemainingOvertimeWork(replaced.remainingOvertimeWork());

    const bool round = parent->shouldRoundWork();
    const PLTimePhasedDataItemList& source = replaced.m_data;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const PLTimePhasedDataItem& w = source[i];
        // After the cut a period with actual work is wholly done, so it can be dropped whole.
        // Without the cut, the remaining work of a half done period would be lost here.
        if (w.actualWork() > 0)
            continue;
        const bool isNull = w.duration() == 0;
        const PLDateTime s = time.startFor(w.start(), 0, isNull);
        // The last period runs to the finish computed from the remaining duration, which takes up
        // differences between the two calendars. The others keep their own dates, moved into the
        // new working time.
        const PLDateTime f = i == source.size() - 1 ? d.m_finish : time.finishFor(w.finish(), isNull);
        const PLDuration minutes = time.duration(s, f);
        if (minutes <= 0)
            continue;
        // The rate of the source is kept, not its amount: 480 of work over 480 minutes becomes 420
        // if the new calendar has only 420 working minutes between the same dates.
        const double regular = shareOf(w.regularWork(), w.duration(), double(minutes));
        d.m_data.append(PLTimePhasedDataItem({
            .start = s,
            .finish = f,
            .offset = time.duration(d.m_start, s),
            .duration = minutes,
            .regularWork = round ? roundWorkMinutes(regular) : regular,
            .overtimeWork = roundWorkMinutes(shareOf(w.overtimeWork(), w.duration(), double(minutes))),
        }));
    }
    if (!d.m_data.isEmpty())
        d.m_finish = d.m_data.last().finish();
    d.updateSummaries();
    return result;
}

// There are three outcomes: a flat period with the source's splits cut in, a plain flat period
// when the source has no custom contour, or the custom shape of the source clipped to the owner's
// dates.
void PLTimephasedData::initItemsWithTaskTimephasedData(
    const PLTimephasedData& source, double calcUnits, bool onlySplits)
{
    if (onlySplits) {
        removeAllItems();
        // Copied first: adding a split rebuilds this object's periods, and source may be this object.
        const PLTimePhasedDataItemList periods = source.m_data;
        for (const PLTimePhasedDataItem& item : periods) {
            if (item.isSplit())
                addSplitFromDate(item.start(), item.finish(), ownerCalendar());
        }
        return;
    }
    if (source.m_workContour != PLWorkContour::Custom || !m_parent) {
        removeAllItems();
        return;
    }

    m_data.clear();
    resetTotals();
    if (!takeOwnerTotals())
        return;
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    // Overtime does not follow the shape of the source. The owner's total is spread evenly per
    // minute of its duration.
    const double overtimeRate = m_duration != 0 ? finiteOrZero(m_overtimeWork / double(m_duration)) : 0.0;
    const bool round = m_parent->shouldRoundWork();

    const PLTimePhasedDataItemList& periods = source.m_data;
    for (qsizetype i = 0; i < periods.size(); ++i) {
        const PLTimePhasedDataItem& w = periods[i];
        PLDateTime s = time.startFor(w.start());
        PLDateTime f = i == periods.size() - 1 ? m_finish : time.finishFor(w.finish());
        if (f <= m_start)
            continue;
        // Stopping at the first period past the finish relies on the periods being in date order.
        if (s >= m_finish)
            break;
        s = std::clamp(s, m_start, m_finish);
        f = std::clamp(f, m_start, m_finish);
        const PLDuration minutes = time.duration(s, f);
        if (minutes <= 0)
            continue;
        // The units scale the task's load down to this owner: 240 minutes of a period with 480 of
        // work over 480 minutes give 120 at units of 0.5.
        const double exact = shareOf(w.regularWork(), w.duration(), double(minutes) * calcUnits);
        const double regular = round ? roundWorkMinutes(exact) : exact;
        // Overtime goes only where there is regular work, so a split carried over from the source
        // gets none.
        m_data.append(PLTimePhasedDataItem({
            .start = s,
            .finish = f,
            .offset = time.duration(m_start, s),
            .duration = minutes,
            .regularWork = regular,
            .overtimeWork = regular > 0 ? roundWorkMinutes(double(minutes) * overtimeRate) : 0.0,
            .isSplit = w.isSplit(),
        }));
    }
    fillHolesAndUpdateSummariesWithCalendar(ownerCalendar());
}

// Zero work is the only test, and only the flags change: dates, durations and totals stay as they
// are.
void PLTimephasedData::convertSplits()
{
    for (PLTimePhasedDataItem& item : m_data) {
        if (item.work() == 0 && !item.isSplit())
            item.setIsSplit(true);
    }
}

// Periods ending by the date stay whole, the one across it is shortened and its work scaled, and
// later ones go. If nothing is left, the flat period is rebuilt from the owner, so the result may
// reach past the date.
void PLTimephasedData::removeAllItemsSince(PLDateTime date)
{
    m_finish = date;
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    PLTimePhasedDataItemList kept;
    for (const PLTimePhasedDataItem& period : m_data) {
        if (period.finish() <= date) {
            kept.append(period);
            continue;
        }
        if (period.start() >= date)
            break;
        PLTimePhasedDataItem cut = period;
        const PLDateTime finish = time.validateFinish(date);
        cut.setFinish(finish);
        // The new length is the working time from the period's start to the cut, not the clock
        // time between them.
        cut.scaleToDuration(time.duration(cut.start(), finish));
        kept.append(cut);
    }
    m_data = kept;
    if (m_data.isEmpty())
        removeAllItems();
    else
        updateSummaries();
}

// The date becomes the start exactly as given, so callers should pass one that lies in working
// time, as cutStartBefore does.
void PLTimephasedData::removeAllItemsUntil(PLDateTime date)
{
    m_start = date;
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    PLDateTime cursor = date;
    PLDuration offset = 0;
    PLTimePhasedDataItemList kept;
    for (const PLTimePhasedDataItem& period : m_data) {
        if (period.finish() <= date)
            continue;
        PLTimePhasedDataItem item = period;
        if (item.start() < date) {
            item.setStart(date);
            item.scaleToDuration(time.duration(date, item.finish()));
        } else {
            // Later periods close up behind the one before.
            item.setStart(cursor);
            // A moved period keeps its duration and work. Only its finish is worked out again,
            // since the same minutes may span other days from the new start.
            item.setFinish(time.finish(cursor, item.duration()));
        }
        // Offsets are counted afresh from the new start: after kept periods of 240 and 480 minutes
        // the next one begins at 720.
        item.setOffset(offset);
        cursor = time.startFor(item.finish());
        offset += item.duration();
        kept.append(item);
    }
    m_data = kept;
    if (m_data.isEmpty())
        removeAllItems();
    else
        updateSummaries();
}
