// The distribution object: construction, copies, undo records, summaries and the per-day array's storage.

#include "model/timephased/PLTimephasedData.h"

#include "foundation/PLCalendar.h"
#include "model/timephased/PLTimephasedDataParent.h"
#include "model/timephased/PLTimephasedDataWorkingTime.h"

#include <algorithm>
#include <cmath>

namespace {

const QString UndoKey = QStringLiteral("PLTimephasedData");

} // namespace

PLTimephasedData::PLTimephasedData() = default;

// Without a parent the dates keep their defaults.
PLTimephasedData::PLTimephasedData(PLTimephasedDataParent* parent)
    : m_parent(parent)
{
    if (parent) {
        m_start = parent->start();
        m_finish = parent->finish();
    }
    removeAllItems();
}

PLTimephasedData::~PLTimephasedData() = default;

std::shared_ptr<PLTimephasedData> PLTimephasedData::createWithParent(PLTimephasedDataParent* parent)
{
    return std::make_shared<PLTimephasedData>(parent);
}

// The copy has no parent, so ownerCalendar returns null and elapsed false for it until it is given
// one.
std::shared_ptr<PLTimephasedData> PLTimephasedData::copy() const
{
    auto result = std::make_shared<PLTimephasedData>();
    result->updateValues(this);
    return result;
}

void PLTimephasedData::updateValues(const PLTimephasedData* other)
{
    // Copying from itself has to stop here, as the next step clears the per-day values that would
    // be copied.
    if (!other || other == this)
        return;
    clearUsageDetailValues();
    m_workContour = other->m_workContour;
    m_start = other->m_start;
    m_finish = other->m_finish;
    // Periods are values: the list copy shares nothing with the other distribution.
    m_data = other->m_data;
    m_completeThrough = other->m_completeThrough;
    m_resume = other->m_resume;
    // Totals are taken over as they stand. Running updateSummaries instead would work out the
    // dates with this object's own calendar, and fill an empty list from its own parent.
    m_regularWork = other->m_regularWork;
    m_overtimeWork = other->m_overtimeWork;
    m_actualWork = other->m_actualWork;
    m_actualOvertimeWork = other->m_actualOvertimeWork;
    m_duration = other->m_duration;
    m_actualDuration = other->m_actualDuration;
    m_splitDuration = other->m_splitDuration;
    setWorkingFigures();
    if (!other->m_days.isEmpty()) {
        // Has to follow the copying of the dates, and sets up the per-day storage before copyDays
        // fills it.
        initUsageDetailValues();
        m_days.copyDays(other->m_days);
    }
}

// Turns the per-day costs into periods, joining neighbouring days with the same cost per working
// minute. The first and last day are clipped to the start and finish.
QList<std::shared_ptr<PLTimePhasedBaselineCostDataItem>> PLTimephasedData::baselineCostPeriodsOfDays() const
{
    QList<std::shared_ptr<PLTimePhasedBaselineCostDataItem>> periods;
    if (m_days.isEmpty() || isNoDate(m_start) || isNoDate(m_finish) || m_finish < m_start)
        return periods;
    double total = 0;
    for (uint64_t day = 0; day < m_days.count(); ++day)
        total += m_days.at(size_t(day)).cost;
    // Written as a negation so that a total that is not a number also ends here.
    if (!(total > 0))
        return periods;
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    std::shared_ptr<PLTimePhasedBaselineCostDataItem> run;
    double cumulative = 0;
    for (uint64_t day = 0; day < m_days.count(); ++day) {
        const PLDateTime from = std::max(m_days.dayAt(size_t(day)), m_start);
        const PLDateTime to = std::min(m_days.dayAt(size_t(day)) + PLMinutesPerDay, m_finish);
        if (to <= from)
            continue;
        const PLDuration minutes = time.duration(from, to);
        const double cost = m_days.at(size_t(day)).cost;
        cumulative += cost;
        // Compares the rates by cross-multiplying, which needs no division by a day without
        // working time. A run of 480 minutes costing 100 takes in a day of 240 minutes costing 50,
        // as both products are 24000, and becomes 720 minutes costing 150. A day with neither
        // minutes nor cost matches any run, so a free weekend merely extends it.
        if (run && cost * double(run->duration()) == run->cost() * double(minutes)) {
            run->setFinish(to);
            run->setDuration(run->duration() + minutes);
            run->setCost(run->cost() + cost);
            run->setCummulativeCost(cumulative);
            continue;
        }
        auto next = std::make_shared<PLTimePhasedBaselineCostDataItem>();
        next->setStart(from);
        next->setFinish(to);
        // Counts the working minutes of all earlier runs: after a first run of 720 minutes the
        // next one starts at offset 720.
        next->setOffset(run ? run->offset() + run->duration() : 0);
        next->setDuration(minutes);
        next->setCost(cost);
        next->setCummulativeCost(cumulative);
        periods.append(next);
        run = next;
    }
    return periods;
}

QVariantMap PLTimephasedData::undoDictionary() const
{
    return { { UndoKey, QVariant::fromValue(m_data) } };
}

// The record holds the periods alone, so the totals and the complete-through date are worked out
// again from them. A missing key or a value of another type changes nothing.
void PLTimephasedData::setUndoDictionary(const QVariantMap& dictionary)
{
    const auto it = dictionary.constFind(UndoKey);
    if (it == dictionary.constEnd() || !it->canConvert<PLTimePhasedDataItemList>())
        return;
    m_data = it->value<PLTimePhasedDataItemList>();
    updateSummaries();
}

PLCalendar* PLTimephasedData::ownerCalendar() const
{
    return m_parent ? m_parent->calcCalendar() : nullptr;
}

bool PLTimephasedData::elapsed() const
{
    return m_parent && m_parent->durationEnumerated();
}

void PLTimephasedData::resetTotals()
{
    m_regularWork = 0;
    m_overtimeWork = 0;
    m_actualWork = 0;
    m_actualOvertimeWork = 0;
    m_duration = 0;
    m_splitDuration = 0;
    m_actualDuration = 0;
}

// Needs the totals to be final, and must run again whenever they change. The actual and remaining
// ratios are overtime per regular work, while m_overtimeWorkRatio is the share of all work: 120
// overtime minutes beside 480 regular ones make 0.25 by the first measure and 120 / 600 = 0.2 by
// the second. A zero divisor gives a ratio of 0.
void PLTimephasedData::setWorkingFigures()
{
    m_actualRegularWork = m_actualWork - m_actualOvertimeWork;
    m_remainingRegularWork = remainingWork() - remainingOvertimeWork();
    m_actualOvertimeRatio = m_actualRegularWork > 0 ? actualOvertimeWork() / m_actualRegularWork : 0.0;
    m_remainingOvertimeRatio = m_remainingRegularWork > 0 ? remainingOvertimeWork() / m_remainingRegularWork : 0.0;
    const double ownerWork = m_parent ? m_parent->work() : work();
    m_overtimeWorkRatio = ownerWork > 0 && work() != 0 ? finiteOrZero(m_overtimeWork / work()) : 0.0;
}

// Summaries

PLDateTime PLTimephasedData::completeThroughAlongPeriods(PLCalendar* calendar) const
{
    // Along the periods rather than from the start in the calendar: the done periods keep the dates they
    // were done on even where the calendar has changed since. Where the periods lie back to back in the
    // calendar, both ways give the same date.
    PLDuration left = m_actualDuration;
    // With 600 done minutes over periods of 480, a split and 480, the first takes 480, the split
    // is passed over, and the date lies 120 working minutes into the last period.
    for (const PLTimePhasedDataItem& item : m_data) {
        if (item.isSplit())
            continue;
        if (left <= item.duration()) {
            // An exactly finished period gives its own finish, with no calendar involved.
            if (left == item.duration())
                return item.finish();
            return PLTimephasedWorkingTime(calendar, elapsed()).finish(item.start(), left);
        }
        left -= item.duration();
    }
    // Reached when the periods hold fewer minutes than the actual duration; the rest is then
    // counted from the start in the calendar.
    return calculateFinishForDuration(m_actualDuration, m_start, calendar);
}

// Rebuilds everything derived from the period list, so it has to follow each change to that list.
// It also writes the cumulative work and offset back into the periods, which must therefore be in
// date order.
void PLTimephasedData::updateSummaries()
{
    resetTotals();
    m_completeThrough = m_start;
    m_resume = m_start;

    double cumulative = 0;
    PLDuration offset = 0;
    bool anyModified = false;
    for (PLTimePhasedDataItem& item : m_data) {
        cumulative += item.work();
        item.setCummulativeWork(cumulative);
        item.setOffset(offset);
        // Splits advance the offset too, although their minutes go to m_splitDuration and not to
        // m_duration.
        offset += item.duration();
        m_regularWork += item.regularWork();
        m_overtimeWork += item.overtimeWork();
        m_actualWork += item.actualWork();
        m_actualOvertimeWork += item.actualOvertimeWork();
        if (item.isSplit())
            m_splitDuration += item.duration();
        else
            m_duration += item.duration();
        anyModified = anyModified || item.modified();
    }
    m_actualDuration = summedActualDuration(m_data);

    // A custom contour lasts only as long as some period is marked as modified.
    if (m_workContour == PLWorkContour::Custom && !anyModified)
        m_workContour = PLWorkContour::Flat;

    // With nothing done, both dates stay at the start, as set above.
    if (m_actualDuration != 0) {
        if (m_actualDuration < m_duration) {
            PLCalendar* calendar = ownerCalendar();
            m_completeThrough = completeThroughAlongPeriods(calendar);
            m_resume = calculateNextStartDateForDate(m_completeThrough, calendar);
        } else {
            m_completeThrough = m_finish;
            m_resume = m_finish;
        }
    }

    // An empty list has nothing to sum, so the parent's own dates and totals stand in for the
    // zeros.
    if (m_data.isEmpty() && m_parent) {
        m_start = m_parent->start();
        m_finish = m_parent->finish();
        m_completeThrough = m_parent->completeThrough();
        m_duration = m_parent->duration();
        m_actualDuration = m_parent->actualDuration();
        m_regularWork = m_parent->work() - m_parent->overtimeWork();
        m_overtimeWork = m_parent->overtimeWork();
        m_actualWork = m_parent->actualWork();
        m_actualOvertimeWork = m_parent->actualOvertimeWork();
    }
    // Comes last, since either the loop or the parent may have supplied the totals it works from.
    setWorkingFigures();
}
