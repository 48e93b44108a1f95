// The per-day usage records: building them from the periods in one walk, adding the days of assignments
// into their tasks and resources, reading days and ranges, and saving baseline days.

#include "foundation/PLException.h"
#include "model/PLBaseUsageDetailValue.h"
#include "model/PLTimephasedData.h"
#include "model/PLTimephasedDataParent.h"
#include "model/PLTimephasedDataWorkingTime.h"
#include "model/PLTimephasedOwnerLinks.h"
#include "platform/PLLocalizedString.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

/// Most days one array holds (about 270 years): dates come from files and must not size an allocation.
constexpr int64_t MaxUsageDays = 100000;

// Shared by the limit check and by a failed allocation, so callers see one kind of exception for
// both.
[[noreturn]] void raiseCannotAllocateMemory()
{
    throw PLException(QStringLiteral("PLCannotAllocateMemoryException"),
        PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLMemoryAllocationError")));
}

// Only regular work counts, and the floor ignores fractions left by rounding. At 1 unit and 480
// minutes, work 540 with 60 overtime gives 480 and is not over; 481 regular would be.
bool isOverAllocated(const PLUsageDetailValue& value, double maxUnits)
{
    return std::floor(value.work - value.overtimeWork) > maxUnits * double(value.duration);
}

/// Drops a half-built array when the build is left by an exception, so that no stale or partly filled
/// days remain readable.
class UsageBuildGuard
{
public:
    explicit UsageBuildGuard(PLTimephasedData& data)
        : m_data(data)
    { }
    ~UsageBuildGuard()
    {
        if (!m_committed)
            m_data.clearUsageDetailValues();
    }
    // A copy would clear the days when it is destroyed, even though the original had been
    // committed.
    UsageBuildGuard(const UsageBuildGuard&) = delete;
    UsageBuildGuard& operator=(const UsageBuildGuard&) = delete;
    // To be called once every day has been filled; after that the destructor leaves the array
    // alone.
    void commit() { m_committed = true; }

private:
    PLTimephasedData& m_data;
    bool m_committed = false;
};

} // namespace

// Clears the old days before anything can fail, so an exception leaves an empty array and not the
// previous days. A count of zero or less still gives one day.
void PLTimephasedData::allocateUsageDetailValues(int64_t count)
{
    clearUsageDetailValues();
    if (count > MaxUsageDays)
        raiseCannotAllocateMemory();
    try {
        m_usageDetailValues.assign(size_t(std::max<int64_t>(count, 1)), PLUsageDetailValue {});
    } catch (const std::bad_alloc&) {
        clearUsageDetailValues();
        raiseCannotAllocateMemory();
    }
    // The new days are all zero, so their cumulative work is consistent.
    m_usageCumulativeWorkStale = false;
}

// Maps a date to its day, counted from midnight of the start day; a time of day does not matter.
// Returns -1 without days, for dates that are not real, and for dates before the first or after
// the last day.
int64_t PLTimephasedData::usageDayIndex(PLDateTime date) const
{
    if (m_usageDetailValues.empty() || !isRealTimephasedDate(date) || !isRealTimephasedDate(m_start))
        return -1;
    const PLDateTime first = startOfDay(m_start);
    // Must come before the division, which rounds toward zero and would turn a date a few hours
    // before the first day into index 0.
    if (date < first)
        return -1;
    const int64_t index = (date - first) / PLMinutesPerDay;
    return index < int64_t(m_usageDetailValues.size()) ? index : -1;
}

// Fills one day from the part of the periods that falls into it. The caller puts the cumulative
// work of the previous day into the record beforehand and passes the same cursor for successive
// days, in ascending order.
void PLTimephasedData::calcDayWorkAndDuration(
    PLUsageDetailValue& day, PLDateTime forDate, const PLTimephasedWorkingTime& time, qsizetype& cursor) const
{
    // A day outside the range is left as it came in, so it keeps the cumulative work carried into
    // it.
    if (forDate >= m_finish || forDate + PLMinutesPerDay <= m_start)
        return;
    const PLDateTime lo = std::max(m_start, forDate);
    const PLDateTime hi = std::min(m_finish, forDate + PLMinutesPerDay);
    day.overAllocated = false;
    day.work = 0;
    day.overtimeWork = 0;
    day.actualWork = 0;
    day.actualOvertimeWork = 0;
    // The duration covers only the part of the day between start and finish, while the available
    // minutes cover the whole day.
    day.duration = time.duration(lo, hi);
    day.availableMinutes = double(time.dayMinutes(forDate));

    if (!m_data.isEmpty()) {
        // The days move forward, so periods that end before this day end before every later day too.
        while (cursor < m_data.size() && m_data[cursor].finish() < lo)
            ++cursor;
        // True when progress ends in the middle of this day's part. Then the actual work is taken
        // period by period; a day that lies wholly before that point is handled after the loop.
        const bool completeInside = lo < m_completeThrough && m_completeThrough < hi;
        double regular = 0;
        double overtime = 0;
        for (qsizetype i = cursor; i < m_data.size(); ++i) {
            const PLTimePhasedDataItem& item = m_data[i];
            if (item.finish() < lo)
                continue;
            // The periods are in order of start, so none after this one can reach into the day.
            if (item.start() > hi)
                break;
            const PLDateTime shareStart = std::max(item.start(), lo);
            const PLDuration minutes = time.duration(shareStart, std::min(item.finish(), hi));
            // Work of a period without duration cannot be found through rate times minutes. It is
            // added whole on the day that holds the start, as for a period of zero duration at the
            // beginning.
            if (minutes == 0 && shareStart == m_start && item.duration() == 0) {
                regular += item.regularWork();
                overtime += item.overtimeWork();
            } else {
                regular += double(minutes) * item.regularRate();
                overtime += double(minutes) * item.overtimeRate();
            }
            if (completeInside && item.start() < lo) {
                // The period began before this day, so only a share of its actual work belongs
                // here. If 600 was done over 1200 minutes and 240 of those fall into this day, the
                // day gets 120.
                const double done = actualDurationOfItem(item);
                if (done > 0) {
                    const double doneMinutes = double(time.duration(shareStart, m_completeThrough));
                    day.actualWork += doneMinutes * item.actualWork() / done;
                    day.actualOvertimeWork += doneMinutes * item.actualOvertimeWork() / done;
                }
            } else if (completeInside) {
                // The period does not begin before this day and progress ends within the day, so
                // all its actual work belongs here.
                day.actualWork += item.actualWork();
                day.actualOvertimeWork += item.actualOvertimeWork();
            } else if (item.start() == lo && item.start() == m_completeThrough) {
                day.actualWork = item.actualWork();
                day.actualOvertimeWork = item.actualOvertimeWork();
            }
        }
        day.work = regular + overtime;
        day.overtimeWork = overtime;
        // Progress covers the whole part of the day, so everything planned for it is done. This
        // replaces whatever the loop gathered as actual work.
        if (m_actualWork > 0 && m_completeThrough > lo && hi <= m_completeThrough) {
            day.actualWork = day.work;
            day.actualOvertimeWork = day.overtimeWork;
        }
    } else if (m_parent) {
        if (m_parent->resourceType() != PLResourceType::Material) {
            const double minutes = double(time.duration(lo, hi));
            const double regular = m_parent->peakUnits() * minutes;
            // Without periods the day follows from the owner's figures. With peak units 1, 480
            // minutes and a ratio of 0.25, regular work is 480, overtime 120 and the total 600.
            // The overtime was zeroed above, so the addition starts from nothing.
            day.overtimeWork += m_remainingOvertimeRatio * regular;
            day.work = day.overtimeWork + regular;
            day.duration = PLDuration(minutes);
        } else {
            const double most = m_parent->maxWorkInMinutesForDate(forDate);
            day.duration = truncatedWorkMinutes(most);
            day.work = m_parent->calcUnits() * double(day.duration);
        }
    }
    // Adds to the value carried in from the day before; setting it instead would break the running
    // total.
    day.cumulativeWork += day.work;
    // Available minutes are never less than the work, so units computed from them do not exceed 1
    // for this day alone.
    if (day.work > day.availableMinutes)
        day.availableMinutes = day.work;
}

// Sets the range, derives the owner's ratios, resolves the targets, and then fills the days in
// order, handing each one on to the targets. Unusable dates return before anything is cleared, so
// the previous days remain.
void PLTimephasedData::updateUsageDetailValuesWithStart(PLDateTime start, PLDateTime finish, PLCalendar* calendar)
{
    if (!isRealTimephasedDate(start) || !isRealTimephasedDate(finish) || start > finish)
        return;
    clearUsageDetailValues();
    m_start = start;
    m_finish = finish;
    const PLDateTime firstDay = startOfDay(start);
    // A finish at midnight belongs to the day before: from Monday 08:00 to Tuesday 00:00 is one
    // day, while a finish at Tuesday 00:01 makes it two.
    const PLDateTime end = minuteOfDay(finish) == 0 ? finish : startOfDay(finish) + PLMinutesPerDay;
    const int64_t count = std::max<int64_t>((end - firstDay) / PLMinutesPerDay, 1);
    if (!m_parent) {
        allocateUsageDetailValues(count);
        return;
    }

    PLTimephasedDataParent* owner = m_parent;
    const PLTimephasedOwnerKind kind = owner->timephasedOwnerKind();
    PLTimephasedOwnerLinks* links = owner->timephasedOwnerLinks();
    const PLResourceType resourceType = owner->resourceType();

    // The working figures follow the owner's values at every build.
    const double actualRegular = owner->actualWork() - owner->actualOvertimeWork();
    const double remainingRegular = owner->remainingWork() - owner->remainingOvertimeWork();
    m_actualRegularWork = actualRegular;
    m_remainingRegularWork = remainingRegular;
    // The ratios relate overtime to regular work, and each is zero when there is none, to avoid a
    // division by zero. calcDayWorkAndDuration uses the remaining ratio when there are no periods.
    m_actualOvertimeRatio = actualRegular > 0 ? owner->actualOvertimeWork() / actualRegular : 0.0;
    m_remainingOvertimeRatio = remainingRegular > 0 ? owner->remainingOvertimeWork() / remainingRegular : 0.0;
    m_overtimeWorkRatio = owner->work() > 0 ? owner->overtimeWork() / owner->work() : 0.0;

    // Where the days go, resolved once for the whole build.
    PLTimephasedDataParent* taskTarget = nullptr;
    PLTimephasedDataParent* resourceTarget = nullptr;
    PLResourceType targetType = PLResourceType::Work;
    bool withCosts = false;
    // A baseline adds its days to its owner, an assignment to its task and its resource, and a
    // task to the target given by its links. Other kinds of owner have no target and only build
    // their own days.
    if (kind == PLTimephasedOwnerKind::Baseline) {
        withCosts = true;
        taskTarget = owner;
    } else if (kind == PLTimephasedOwnerKind::Assignment) {
        withCosts = true;
        targetType = resourceType;
        if (links) {
            taskTarget = links->timephasedTaskTarget();
            resourceTarget = links->timephasedResourceTarget();
        }
    } else if (kind == PLTimephasedOwnerKind::Task) {
        withCosts = true;
        taskTarget = links ? links->timephasedTaskTarget() : nullptr;
    }

    // The task of an assignment that starts later runs its cumulative work on through the earlier days.
    if (kind == PLTimephasedOwnerKind::Assignment && taskTarget && isRealTimephasedDate(taskTarget->start())) {
        // Adding an empty record still makes the task recompute that day's cumulative work from
        // the day before.
        PLUsageDetailValue empty;
        empty.hasValue = true;
        const PLDateTime taskFirstDay = startOfDay(taskTarget->start());
        // The limit also bounds the loop, so a start date far in the past cannot make it run over
        // an enormous number of days.
        if (taskFirstDay < firstDay && (firstDay - taskFirstDay) / PLMinutesPerDay <= MaxUsageDays) {
            for (PLDateTime day = taskFirstDay; day < firstDay; day += PLMinutesPerDay)
                taskTarget->addUsageDetailValue(empty, day, targetType);
        }
    }

    allocateUsageDetailValues(count);
    UsageBuildGuard guard(*this);
    const bool checkAllocation = kind == PLTimephasedOwnerKind::Assignment && resourceType == PLResourceType::Work;
    const double maxUnits = links ? links->maxUnits() : 1.0;
    // The flag is reset before the walk, because the loop only ever raises it.
    if (kind == PLTimephasedOwnerKind::Assignment && links)
        links->setOverAllocated(false);
    const bool taskWithoutWork = kind == PLTimephasedOwnerKind::Task && !(owner->work() > 0);
    const PLTimephasedWorkingTime time(calendar, elapsed());

    double carried = 0;
    qsizetype cursor = 0;
    for (int64_t i = 0; i < count; ++i) {
        const PLDateTime day = firstDay + i * PLMinutesPerDay;
        PLUsageDetailValue& value = m_usageDetailValues[size_t(i)];
        value.cumulativeWork = carried;
        if (taskWithoutWork) {
            // A task without work gets durations only, but costs and the passing on to targets
            // below still apply.
            value.overAllocated = false;
            value.duration = time.duration(std::max(day, m_start), std::min(day + PLMinutesPerDay, m_finish));
        } else {
            calcDayWorkAndDuration(value, day, time, cursor);
        }
        carried = value.cumulativeWork;
        // Costs are cleared before they are calculated, so owners without costs pass on zero.
        value.cost = 0;
        value.actualCost = 0;
        if (withCosts)
            owner->calculateCosts(&value, day, day + PLMinutesPerDay);
        // Comes after the costs, because the targets receive a copy of the day as it stands now.
        if (taskTarget)
            taskTarget->addUsageDetailValue(value, day, targetType);
        if (resourceTarget)
            resourceTarget->addUsageDetailValue(value, day, targetType);
        if (checkAllocation) {
            value.overAllocated = isOverAllocated(value, maxUnits);
            if (value.overAllocated && links)
                links->setOverAllocated(true);
        }
    }
    guard.commit();
}

// Adds one day into the matching day here. Dates outside the built range are dropped silently, so
// the target has to have its days allocated before others add to it.
void PLTimephasedData::addUsageDetailValue(PLUsageDetailValue value, PLDateTime forDate, PLResourceType resourceType)
{
    const int64_t index = usageDayIndex(forDate);
    if (index < 0)
        return;
    PLUsageDetailValue& day = m_usageDetailValues[size_t(index)];
    day.duration += value.duration;
    // Other resource types contribute only duration and costs.
    if (resourceType == PLResourceType::Material || resourceType == PLResourceType::Work) {
        day.availableMinutes = std::max(day.availableMinutes, value.work);
        day.work += value.work;
        day.overtimeWork += value.overtimeWork;
        day.actualWork += value.actualWork;
        day.actualOvertimeWork += value.actualOvertimeWork;
        // Only this day is brought up to date; the days after it still lack the added work, so the
        // stale flag is set.
        day.cumulativeWork = index == 0 ? day.work : m_usageDetailValues[size_t(index - 1)].cumulativeWork + day.work;
        m_usageCumulativeWorkStale = true;
        double units = 0;
        if (value.availableMinutes > 0) {
            // Regular work summed so far against the minutes available to the added share. If 480
            // minutes are available and the day has reached 720 of regular work, the units are
            // 1.5, which is over a limit of 1.
            units = (day.work - day.overtimeWork) / value.availableMinutes;
            m_peakUnits = std::max(m_peakUnits, units);
        }
        if (resourceType == PLResourceType::Work && m_parent
            && m_parent->timephasedOwnerKind() == PLTimephasedOwnerKind::Resource) {
            PLTimephasedOwnerLinks* links = m_parent->timephasedOwnerLinks();
            const double maxUnits = links ? links->maxUnits() : 1.0;
            if (units > maxUnits && links)
                links->setOverAllocated(true);
            day.overAllocated = units > maxUnits;
        }
    }
    day.cost += value.cost;
    day.actualCost += value.actualCost;
}

// Runs a fresh total over all days and clears the stale flag, so later reads need no summing of
// their own.
void PLTimephasedData::updateUsageCumulativeWork()
{
    double cumulative = 0;
    for (PLUsageDetailValue& day : m_usageDetailValues) {
        cumulative += day.work;
        day.cumulativeWork = cumulative;
    }
    m_usageCumulativeWorkStale = false;
}

// Has to run once the assignments have added their days: it settles the cumulative work, adds the
// fixed costs, and passes the finished days on to the summary.
void PLTimephasedData::calculateTaskFixedCostUsageDetailValuesAndUpdateSummary()
{
    if (!m_parent || m_parent->timephasedOwnerKind() != PLTimephasedOwnerKind::Task)
        return;
    // Every assignment has added its days by now.
    updateUsageCumulativeWork();
    PLTimephasedOwnerLinks* links = m_parent->timephasedOwnerLinks();
    if (!links || m_usageDetailValues.empty())
        return;
    PLTimephasedDataParent* summary = links->timephasedTaskTarget();
    const bool withFixedCost = links->fixedCost() != 0;
    const PLDateTime firstDay = startOfDay(m_start);
    for (size_t i = 0; i < m_usageDetailValues.size(); ++i) {
        const PLDateTime day = firstDay + PLDateTime(i) * PLMinutesPerDay;
        // Fixed costs go in before the day is passed on, so the summary receives them too.
        if (withFixedCost)
            links->calculateFixedCosts(&m_usageDetailValues[i], day, day + PLMinutesPerDay);
        if (summary)
            summary->addUsageDetailValue(m_usageDetailValues[i], day, PLResourceType::Work);
    }
}

// Returns a copy of the day, or an empty record for a date outside the days.
PLUsageDetailValue PLTimephasedData::usageDetailValueForDate(PLDateTime date) const
{
    const int64_t index = usageDayIndex(date);
    if (index < 0)
        return PLUsageDetailValue {};
    PLUsageDetailValue value = m_usageDetailValues[size_t(index)];
    if (m_usageCumulativeWorkStale) {
        // This read is const and leaves the stored days as they are, so while they are stale the
        // total is summed up to this day on each call. With work of 480, 240 and 480, the second
        // day yields 720.
        double cumulative = 0;
        for (int64_t i = 0; i <= index; ++i)
            cumulative += m_usageDetailValues[size_t(i)].work;
        value.cumulativeWork = cumulative;
    }
    value.hasValue = value.duration != 0 || value.work > 0 || value.cost > 0;
    return value;
}

// Computes the range from the periods and not from the stored days, so it works without a build. A
// range that only touches the start or finish is not rejected here.
PLUsageDetailValue PLTimephasedData::usageDetailValueFromDate(PLDateTime from, PLDateTime toDate) const
{
    PLUsageDetailValue value;
    if (m_finish < from || m_start > toDate)
        return value;
    calcWorkAndDuration(&value, from, toDate, ownerCalendar());
    // Costs are asked for only when there is work in the range.
    if (value.work > 0 && m_parent)
        m_parent->calculateCosts(&value, from, toDate);
    value.hasValue = value.duration != 0 || value.work > 0 || value.cost > 0;
    if (value.hasValue && m_parent && m_parent->timephasedOwnerKind() == PLTimephasedOwnerKind::Assignment
        && m_parent->resourceType() == PLResourceType::Work) {
        const PLTimephasedOwnerLinks* links = m_parent->timephasedOwnerLinks();
        value.overAllocated = isOverAllocated(value, links ? links->maxUnits() : 1.0);
    }
    return value;
}

// Stores duration, work and cost per day without a date. The position in the list stands for the
// day, so no day may be skipped, not even an empty one.
void PLTimephasedData::saveBaseUsageValues(QList<std::shared_ptr<PLBaseUsageDetailValue>>* values) const
{
    if (!values)
        return;
    values->clear();
    values->reserve(qsizetype(m_usageDetailValues.size()));
    for (const PLUsageDetailValue& day : m_usageDetailValues) {
        auto saved = std::make_shared<PLBaseUsageDetailValue>();
        saved->setDuration(day.duration);
        saved->setBaseWork(day.work);
        saved->setBaseCost(day.cost);
        values->append(saved);
    }
}

void PLTimephasedData::loadBaseUsageValues(const QList<std::shared_ptr<PLBaseUsageDetailValue>>* values)
{
    if (!values)
        return;
    initUsageDetailValues();
    // The saved list and the current range can differ in length. Only the days present in both are
    // loaded, by position from the first day.
    const size_t count = std::min(size_t(values->size()), m_usageDetailValues.size());
    for (size_t i = 0; i < count; ++i) {
        const std::shared_ptr<PLBaseUsageDetailValue>& saved = (*values)[qsizetype(i)];
        // A missing entry leaves its day as initialized, and the entries after it keep their
        // positions.
        if (!saved)
            continue;
        m_usageDetailValues[i].duration = saved->duration();
        m_usageDetailValues[i].work = saved->baseWork();
        m_usageDetailValues[i].cost = saved->baseCost();
    }
    m_usageCumulativeWorkStale = false;
}
