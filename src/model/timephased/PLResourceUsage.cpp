/*
 * Gathers a period's figures into one PLUsageDetailValue, through periodValues for the resource
 * and baselinePeriodValues for its baseline, and then lets detailValue pick one figure from them.
 * An invalid QVariant means there is nothing to show. A unit that is neither summed by days nor
 * taken whole adds no figures. The readers depend on the per-day values being there:
 * initUsageDetailValues hands over the dates and sets the values up, and the add methods then fill
 * them.
 */
#include "foundation/PLTimescale.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/resources/PLResource.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "model/timephased/PLUsageDetailSums.h"

// The resource's values per period for the usage views, printing, graphs and earned value, read from the
// per-day values its assignments add up during a calculation and from its current baseline. Periods are
// half-open; day periods begin at 00:00.

namespace {

/// Years to days are summed from the stored days.
bool summedByDays(PLTimelineUnitType unitType)
{
    // Relies on the enumerators from Year to Day being declared in one ordered run; a unit
    // inserted between them would be summed by days too.
    return unitType >= PLTimelineUnitType::Year && unitType <= PLTimelineUnitType::Day;
}

/// Hours and minutes are computed for the whole period.
bool takenWhole(PLTimelineUnitType unitType)
{
    return unitType == PLTimelineUnitType::Hour || unitType == PLTimelineUnitType::Minute;
}

/// Calls f with the stored record of every day start from, from + 1 day, ... before to that lies within
/// the per-day values; the days outside hold nothing.
template <typename F> void forEachStoredDay(const PLTimephasedData& data, PLDateTime from, PLDateTime to, F&& f)
{
    const int64_t count = int64_t(data.usageDetailValuesCount());
    if (count == 0 || isNoDate(data.start()) || from >= to)
        return;
    // The records count from the midnight of the start day, so a start at 08:00 still has its
    // first record at 00:00.
    const PLDateTime first = startOfDay(data.start());
    const PLDateTime end = first + count * PLMinutesPerDay;
    PLDateTime day = from;
    if (day < first) {
        // The first step of from's day sequence that reaches the stored days; unsigned, as from may be far off.
        const int64_t behind = int64_t((uint64_t(first) - uint64_t(from)) % uint64_t(PLMinutesPerDay));
        // Keeps from's time of day while skipping the days before the records. With from 2000
        // minutes before first, behind is 2000 % 1440 = 560 and day becomes first + 880, which is
        // from plus two whole days.
        day = behind == 0 ? first : first + (PLMinutesPerDay - behind);
    }
    // Stops at the nearer of to and the last stored day, so a period that starts after the records
    // never calls f.
    for (; day < to && day < end; day += PLMinutesPerDay)
        f(data.usageDetailValueForDate(day));
}

bool isEmptyPeriod(const PLUsageDetailValue& value)
{
    // Negative work or cost counts as empty too, while the duration must be exactly 0. A period
    // with a cost of 50 and no work is not empty.
    return value.work <= 0 && value.duration == 0 && value.cost <= 0;
}

} // namespace

bool PLResource::periodTouchesResource(PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType) const
{
    return spanMeetsPeriod(m_start, m_finish, fromDate, toDate, unitType);
}

// Does not check the resource's dates or work itself; callers that want periods outside them left
// blank test that first.
PLUsageDetailValue PLResource::periodValues(PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType) const
{
    PLUsageDetailValue values;
    if (summedByDays(unitType)) {
        forEachStoredDay(*m_timephasedData, fromDate, toDate, [&values](const PLUsageDetailValue& day) {
            addCountedUsage(values, day);
            // One over-allocated day marks the whole period, but a day without a value cannot.
            values.overAllocated = values.overAllocated || (day.hasValue && day.overAllocated);
        });
    } else if (takenWhole(unitType)) {
        values = m_timephasedData->usageDetailValueFromDate(fromDate, toDate);
    }
    // Comes after both branches because it has to see the finished figures, not a partial sum.
    settleHasValue(values);
    return values;
}

PLUsageDetailValue PLResource::baselinePeriodValues(
    PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType) const
{
    PLUsageDetailValue values;
    // Reads the baseline at index 0, whichever others addBaselineUsageDetailValue has filled.
    // Without one, or outside its dates, the record goes back as constructed, and callers look at
    // hasValue before they use it.
    const PLBaseline* baseline = madeBaselineAtIndex(0);
    if (!baseline || baseline->start() == PLNoDate
        || !spanMeetsPeriod(baseline->start(), baseline->finish(), fromDate, toDate, unitType))
        return values;
    const PLTimephasedData& data = *baseline->timephasedData();
    if (summedByDays(unitType)) {
        forEachStoredDay(
            data, fromDate, toDate, [&values](const PLUsageDetailValue& day) { addCountedBaselineUsage(values, day); });
    } else if (takenWhole(unitType)) {
        values = data.usageDetailValueFromDate(fromDate, toDate);
    }
    settleHasValue(values);
    return values;
}

PLUsageDetailValue PLResource::usageDetailValuesFromDate(
    PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType)
{
    if (!periodTouchesResource(fromDate, toDate, unitType) || m_work == 0)
        return PLUsageDetailValue {};
    PLUsageDetailValue values = periodValues(fromDate, toDate, unitType);
    // Summed days leave the availability and the over-allocation to the day records.
    if (summedByDays(unitType))
        values.overAllocated = false;
    return values;
}

// Leaves out the test of the resource's own dates and work, so a resource whose work was removed
// or moved still reports its baseline.
PLUsageDetailValue PLResource::baseUsageDetailValuesFromDate(
    PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType)
{
    return baselinePeriodValues(fromDate, toDate, unitType);
}

QString PLResource::workText(double work) const
{
    return PLAssignment::workStringValue(work, project(), m_type, m_materialLabel);
}

// Work details come back as formatted text, cost details as numbers. A detail that matches none of
// the names gives an invalid QVariant.
QVariant PLResource::detailValue(
    const QString& detail, const PLUsageDetailValue& period, const PLUsageDetailValue& base) const
{
    if (detail == PLUsageDetailWork)
        return workText(period.work);
    // The period's work includes overtime: 600 minutes with 120 of overtime show 480 as regular
    // work.
    if (detail == PLUsageDetailRegularWork)
        return workText(period.work - period.overtimeWork);
    if (detail == PLUsageDetailOvertimeWork)
        return workText(period.overtimeWork);
    // No actual work gives a blank, not a zero text.
    if (detail == PLUsageDetailActualWork)
        return period.actualWork > 0 ? QVariant(workText(period.actualWork)) : QVariant();
    if (detail == PLUsageDetailActualOvertimeWork)
        return period.actualOvertimeWork > 0 ? QVariant(workText(period.actualOvertimeWork)) : QVariant();
    if (detail == PLUsageDetailBaseWork)
        return base.hasValue ? QVariant(workText(base.work)) : QVariant();
    // Current minus baseline, so more work than planned is positive: 480 against 400 gives 80.
    if (detail == PLUsageDetailWorkVariance)
        return base.hasValue ? QVariant(workText(period.work - base.work)) : QVariant();
    if (detail == PLUsageDetailCost)
        return period.cost;
    if (detail == PLUsageDetailActualCost) {
        // Actual cost shows only where the resource's actual work reaches the period.
        const double workBefore = period.cumulativeWork - period.work;
        // With a cumulative work of 960 and 480 in this period, 480 lies before it: an actual work
        // of 480 or more shows the cost, 400 leaves it blank.
        return m_actualWork > 0 && m_actualWork >= workBefore ? QVariant(period.actualCost) : QVariant();
    }
    if (detail == PLUsageDetailCostVariance)
        return base.hasValue ? QVariant(period.cost - base.cost) : QVariant();
    if (detail == PLUsageDetailBaseCost)
        return base.hasValue ? QVariant(base.cost) : QVariant();
    return QVariant();
}

QVariant PLResource::usageDetailValueForDetail(
    const QString& detail, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType)
{
    if (detail == PLUsageDetailBaseWork || detail == PLUsageDetailBaseCost)
        return baseUsageDetailValueForDetail(detail, fromDate, toDate, unitType);
    PLUsageDetailValue base;
    // A variance depends on the baseline's dates instead of the resource's, since the baseline may
    // cover a period the resource has since moved out of.
    if (detail == PLUsageDetailWorkVariance || detail == PLUsageDetailCostVariance) {
        base = baselinePeriodValues(fromDate, toDate, unitType);
        if (!base.hasValue)
            return QVariant();
    } else if (!periodTouchesResource(fromDate, toDate, unitType) || m_work == 0) {
        return QVariant();
    }
    const PLUsageDetailValue period = periodValues(fromDate, toDate, unitType);
    // An empty period still goes on when there is a baseline: against 480 baseline minutes the
    // work variance is then -480.
    if (isEmptyPeriod(period) && !base.hasValue)
        return QVariant();
    return detailValue(detail, period, base);
}

QVariant PLResource::baseUsageDetailValueForDetail(
    const QString& detail, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType)
{
    const PLUsageDetailValue base = baselinePeriodValues(fromDate, toDate, unitType);
    if (isEmptyPeriod(base))
        return QVariant();
    if (detail == PLUsageDetailBaseWork)
        return workText(base.work);
    if (detail == PLUsageDetailBaseCost)
        return base.cost;
    return QVariant();
}

QVariantMap PLResource::usageDetailValuesForDetails(
    const QStringList& details, bool needsBaseline, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType)
{
    // Three results are possible: an empty map for a period outside the resource's dates, the
    // over-allocation entry alone when there is nothing to show, or that entry with the details.
    // With needsBaseline the date test is skipped, so the empty map does not occur.
    QVariantMap values { { PLUsageDetailOverallocated, false } };
    PLUsageDetailValue base;
    if (needsBaseline) {
        base = baselinePeriodValues(fromDate, toDate, unitType);
    } else {
        if (!periodTouchesResource(fromDate, toDate, unitType))
            return QVariantMap();
        if (m_work == 0)
            return values;
    }
    const PLUsageDetailValue period = periodValues(fromDate, toDate, unitType);
    if (isEmptyPeriod(period) && !base.hasValue)
        return values;
    values.insert(PLUsageDetailOverallocated, period.overAllocated);
    for (const QString& detail : details) {
        const QVariant value = detailValue(detail, period, base);
        // Blank details are left out of the map, so a reader must treat a missing key as blank.
        if (value.isValid())
            values.insert(detail, value);
    }
    return values;
}

// Per-day values

void PLResource::clearUsageDetailValues()
{
    m_peakUnits = 0;
    m_timephasedData->clearUsageDetailValues();
}

void PLResource::initUsageDetailValues()
{
    // The dates go in before the values are set up, because the position of each stored day is
    // counted from the start.
    m_timephasedData->setStart(m_start);
    m_timephasedData->setFinish(m_finish);
    m_overAllocated = false;
    m_timephasedData->initUsageDetailValues();
}

void PLResource::addUsageDetailValue(PLUsageDetailValue value, PLDateTime forDate, PLResourceType resourceType)
{
    m_timephasedData->addUsageDetailValue(value, forDate, resourceType);
}

void PLResource::addUsageDetailValues(
    const PLUsageDetailValue* values, size_t count, PLDateTime firstDay, PLResourceType resourceType)
{
    m_timephasedData->addUsageDetailValues(values, count, firstDay, resourceType);
}

void PLResource::addBaselineUsageDetailValue(
    PLUsageDetailValue value, PLDateTime forDate, PLResourceType resourceType, int64_t baselineIndex)
{
    // A value for a baseline that does not exist is dropped without notice.
    if (const std::shared_ptr<PLBaseline> baseline = baselineAtIndex(baselineIndex))
        baseline->ownTimephasedData()->addUsageDetailValue(value, forDate, resourceType);
}
