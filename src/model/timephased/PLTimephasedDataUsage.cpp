// The per-day usage records: building them from the periods in one walk, adding the days of assignments
// into their tasks and resources, reading days and ranges, and saving baseline days.

#include "foundation/PLException.h"
#include "model/timephased/PLBaseUsageDetailValue.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLTimephasedDataParent.h"
#include "model/timephased/PLTimephasedDataPeriods.h"
#include "model/timephased/PLTimephasedDataWorkingTime.h"
#include "model/timephased/PLTimephasedOwnerLinks.h"
#include "model/timephased/PLUsageDetailSums.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

bool isOverAllocated(const PLUsageDetailValue& value, double maxUnits)
{
    const double regular = value.work - value.overtimeWork;
    const double limit = maxUnits * double(value.duration);
    // The whole minutes of regular work never exceed the regular work: most days are settled without them.
    return regular > limit && std::floor(regular) > limit;
}

/// Drops a half-built array when the build is left by an exception, so that no stale or partly filled
/// days remain readable.
class UsageBuildGuard
{
public:
    explicit UsageBuildGuard(PLUsageDetailValues& days)
        : m_days(days)
    { }
    ~UsageBuildGuard()
    {
        if (!m_committed)
            m_days.clear();
    }
    UsageBuildGuard(const UsageBuildGuard&) = delete;
    UsageBuildGuard& operator=(const UsageBuildGuard&) = delete;
    void commit() { m_committed = true; }

private:
    PLUsageDetailValues& m_days;
    bool m_committed = false;
};

/// The working memory of one build: the days before they are stored and handed on, and the calendar's
/// minutes of each day. Kept per thread, so that rebuilding every array of a project allocates nothing.
struct UsageBuildScratch
{
    std::vector<PLUsageDetailValue> values;
    std::vector<int64_t> dayMinutes;
    std::vector<int64_t> spanMinutes;
    bool inUse = false;

    void resize(size_t count)
    {
        values.resize(count);
        dayMinutes.resize(count);
        spanMinutes.resize(count);
    }
};

/// Lends the thread's scratch to one build, or a fresh one to a build started while another runs.
class UsageBuildScratchLease
{
public:
    UsageBuildScratchLease()
    {
        thread_local UsageBuildScratch shared;
        if (!shared.inUse)
            m_scratch = &shared;
        else
            m_scratch = (m_own = std::make_unique<UsageBuildScratch>()).get();
        m_scratch->inUse = true;
    }
    ~UsageBuildScratchLease() { m_scratch->inUse = false; }
    UsageBuildScratchLease(const UsageBuildScratchLease&) = delete;
    UsageBuildScratchLease& operator=(const UsageBuildScratchLease&) = delete;
    UsageBuildScratch& operator*() const { return *m_scratch; }

private:
    UsageBuildScratch* m_scratch = nullptr;
    std::unique_ptr<UsageBuildScratch> m_own;
};

/// Where an owner's days go, resolved once for a whole build.
struct DayTargets
{
    PLTimephasedDataParent* task = nullptr;
    PLTimephasedDataParent* resource = nullptr;
    /// The resource type the targets count the days as.
    PLResourceType type = PLResourceType::Work;
    /// The owner adds the costs of each day.
    bool withCosts = false;
};

DayTargets dayTargetsOf(PLTimephasedDataParent& owner, PLTimephasedOwnerLinks* links)
{
    DayTargets targets;
    switch (owner.timephasedOwnerKind()) {
    case PLTimephasedOwnerKind::Baseline:
        targets.withCosts = true;
        targets.task = &owner;
        break;
    case PLTimephasedOwnerKind::Assignment:
        targets.withCosts = true;
        targets.type = owner.resourceType();
        if (links) {
            targets.task = links->timephasedTaskTarget();
            targets.resource = links->timephasedResourceTarget();
        }
        break;
    case PLTimephasedOwnerKind::Task:
        targets.withCosts = true;
        targets.task = links ? links->timephasedTaskTarget() : nullptr;
        break;
    default:
        break;
    }
    return targets;
}

/// What filling a day's record reads of a distribution, taken once for all the days of a build.
struct DayFacts
{
    explicit DayFacts(const PLTimephasedData& data)
        : data(data)
        , periods(data.data().constData())
        , periodCount(data.data().size())
        , start(data.start())
        , finish(data.finish())
        , completeThrough(data.completeThrough())
        , hasActualWork(data.actualWork() > 0)
    { }

    const PLTimephasedData& data;
    const PLTimePhasedDataItem* periods;
    qsizetype periodCount;
    PLDateTime start;
    PLDateTime finish;
    PLDateTime completeThrough;
    bool hasActualWork;
    /// The rates of the period met last, which the days it covers share.
    qsizetype ratedPeriod = -1;
    double regularRate = 0;
    double overtimeRate = 0;
    /// The rated period's work is spread over the elapsed minutes of its span, which holds no working time now.
    bool elapsedRate = false;

    void ratePeriod(qsizetype index, const PLTimephasedWorkingTime& time)
    {
        if (index == ratedPeriod)
            return;
        ratedPeriod = index;
        elapsedRate = false;
        const PLTimePhasedDataItem& period = periods[index];
        // A period's work is spread over the working minutes its span holds in the calendar used now, which a
        // calendar changed after the period was laid (work recorded, then another calendar given) makes other
        // than the minutes it was laid over: the days still hold all of its work. A span without any working
        // time left in that calendar (work done in the day, then a night shift given) spreads it over the time
        // it was done in.
        const PLDuration minutes = time.duration(period.start(), period.finish());
        if (minutes > 0 && minutes != period.duration()) {
            regularRate = period.regularWork() / double(minutes);
            overtimeRate = period.overtimeWork() / double(minutes);
            return;
        }
        const PLDateTime elapsed = period.finish() - period.start();
        if (minutes == 0 && period.duration() > 0 && elapsed > 0) {
            elapsedRate = true;
            regularRate = period.regularWork() / double(elapsed);
            overtimeRate = period.overtimeWork() / double(elapsed);
            return;
        }
        regularRate = period.regularRate();
        overtimeRate = period.overtimeRate();
    }
};

// The build of a per-day array runs the two below for every day of every assignment: they are inlined
// into its day loop, where the call alone would cost about as much as a day's work.

/// The share of the periods in the record of the day [lo, hi] (within the distribution's span), starting
/// the period walk at cursor and moving it past the periods that end before the day.
[[gnu::always_inline]] inline void addShareOfPeriods(DayFacts& facts, PLUsageDetailValue& day, PLDateTime lo,
    PLDateTime hi, const PLTimephasedWorkingTime& time, qsizetype& cursor)
{
    const PLTimePhasedDataItem* periods = facts.periods;
    const PLDateTime completeThrough = facts.completeThrough;
    // The days move forward, so periods that end before this day end before every later day too.
    while (cursor < facts.periodCount && periods[cursor].finish() < lo)
        ++cursor;
    const bool completeInside = lo < completeThrough && completeThrough < hi;
    double regular = 0;
    double overtime = 0;
    double actualWork = day.actualWork;
    double actualOvertimeWork = day.actualOvertimeWork;
    // The work still to do of periods without duration, which a day done throughout does not make actual.
    double instantLeft = 0;
    double instantOvertimeLeft = 0;
    for (qsizetype i = cursor; i < facts.periodCount; ++i) {
        const PLTimePhasedDataItem& item = periods[i];
        if (item.finish() < lo)
            continue;
        if (item.start() > hi)
            break;
        const PLDateTime shareStart = std::max(item.start(), lo);
        // A period that covers the whole day shares the day's working minutes, counted once above.
        const PLDuration minutes = shareStart == lo && item.finish() >= hi
            ? day.duration
            : time.duration(shareStart, std::min(item.finish(), hi));
        if (minutes == 0 && instantPeriodCountsIn(item, lo, hi, facts.start, facts.finish)) {
            regular += item.regularWork();
            overtime += item.overtimeWork();
            instantLeft += item.remainingWork();
            instantOvertimeLeft += item.overtimeWork() - item.actualOvertimeWork();
        } else {
            facts.ratePeriod(i, time);
            const double share = facts.elapsedRate ? double(std::min(item.finish(), hi) - shareStart) : double(minutes);
            regular += share * facts.regularRate;
            overtime += share * facts.overtimeRate;
        }
        if (completeInside && item.start() < lo) {
            const double done = facts.data.actualDurationOfItem(item);
            if (done > 0) {
                const double doneMinutes = double(time.duration(shareStart, std::min(item.finish(), completeThrough)));
                actualWork += doneMinutes * item.actualWork() / done;
                actualOvertimeWork += doneMinutes * item.actualOvertimeWork() / done;
            }
        } else if (completeInside) {
            actualWork += item.actualWork();
            actualOvertimeWork += item.actualOvertimeWork();
        } else if (item.start() == lo && item.start() == completeThrough) {
            actualWork = item.actualWork();
            actualOvertimeWork = item.actualOvertimeWork();
        }
    }
    day.work = regular + overtime;
    day.overtimeWork = overtime;
    if (facts.hasActualWork && completeThrough > lo && hi <= completeThrough) {
        actualWork = day.work - instantLeft;
        actualOvertimeWork = day.overtimeWork - instantOvertimeLeft;
    }
    day.actualWork = actualWork;
    day.actualOvertimeWork = actualOvertimeWork;
}

/// Fills the record of the day that begins at forDate from the periods, as calcDayWorkAndDuration does,
/// its cumulative work carried on from the days before; answers that cumulative work. ownerValues(day,
/// forDate) fills the day of a distribution without periods.
template <class OwnerValues>
[[gnu::always_inline]] inline double fillDayRecord(DayFacts& facts, PLUsageDetailValue& day, PLDateTime forDate,
    PLDuration spanMinutes, int64_t dayMinutes, double carried, const PLTimephasedWorkingTime& time, qsizetype& cursor,
    const OwnerValues& ownerValues)
{
    day.cumulativeWork = carried;
    if (forDate >= facts.finish || forDate + PLMinutesPerDay <= facts.start)
        return carried;
    const PLDateTime lo = std::max(facts.start, forDate);
    const PLDateTime hi = std::min(facts.finish, forDate + PLMinutesPerDay);
    day.overAllocated = false;
    day.work = 0;
    day.overtimeWork = 0;
    day.actualWork = 0;
    day.actualOvertimeWork = 0;
    day.duration = spanMinutes;
    day.availableMinutes = double(dayMinutes);
    if (facts.periodCount > 0)
        addShareOfPeriods(facts, day, lo, hi, time, cursor);
    else
        ownerValues(day, forDate);
    const double work = day.work;
    day.cumulativeWork = carried + work;
    if (work > day.availableMinutes)
        day.availableMinutes = work;
    return carried + work;
}

} // namespace

void PLTimephasedData::initUsageDetailValues()
{
    if (isNoDate(m_start) || isNoDate(m_finish) || m_finish < m_start) {
        clearUsageDetailValues();
        return;
    }
    // A span longer than any array holds is refused as a build of the days is: with the allocation
    // exception and an empty array.
    const int64_t count = minutesBetweenDates(startOfDay(m_start), startOfDay(m_finish)) / PLMinutesPerDay + 1;
    m_days.allocate(m_start, count);
}

void PLTimephasedData::calcDayWorkAndDuration(
    PLUsageDetailValue& day, PLDateTime forDate, const PLTimephasedWorkingTime& time, qsizetype& cursor) const
{
    if (forDate >= m_finish || forDate + PLMinutesPerDay <= m_start)
        return;
    const PLDuration span = time.duration(std::max(m_start, forDate), std::min(m_finish, forDate + PLMinutesPerDay));
    DayFacts facts(*this);
    fillDayRecord(facts, day, forDate, span, time.dayMinutes(forDate), day.cumulativeWork, time, cursor,
        [this](PLUsageDetailValue& record, PLDateTime date) { addOwnerValuesToDay(record, date); });
}

void PLTimephasedData::addOwnerValuesToDay(PLUsageDetailValue& day, PLDateTime forDate) const
{
    if (!m_parent)
        return;
    if (m_parent->resourceType() != PLResourceType::Material) {
        // The day's working minutes within the span, which the caller has just counted.
        const double regular = m_parent->peakUnits() * double(day.duration);
        day.overtimeWork += m_remainingOvertimeRatio * regular;
        day.work = day.overtimeWork + regular;
    } else {
        day.duration = truncatedWorkMinutes(m_parent->maxWorkInMinutesForDate(forDate));
        day.work = m_parent->calcUnits() * double(day.duration);
    }
}

void PLTimephasedData::updateUsageDetailValuesWithStart(PLDateTime start, PLDateTime finish, PLCalendar* calendar)
{
    if (isNoDate(start) || isNoDate(finish) || start > finish)
        return;
    m_start = start;
    m_finish = finish;
    const PLDateTime firstDay = startOfDay(start);
    // The days up to the one that holds the finish, that day left out when the finish is its midnight.
    const int64_t count = std::max<int64_t>(
        minutesBetweenDates(firstDay, startOfDay(finish)) / PLMinutesPerDay + (minuteOfDay(finish) == 0 ? 0 : 1), 1);
    // Zeroed first (in the memory of the last build), so that no earlier day stays readable if this build
    // is left by an exception.
    m_days.allocate(start, count);
    if (!m_parent)
        return;
    UsageBuildGuard guard(m_days);

    PLTimephasedDataParent* owner = m_parent;
    const PLTimephasedOwnerKind kind = owner->timephasedOwnerKind();
    PLTimephasedOwnerLinks* links = owner->timephasedOwnerLinks();

    setWorkingFiguresFromOwner();
    const DayTargets targets = dayTargetsOf(*owner, links);
    if (kind == PLTimephasedOwnerKind::Assignment && targets.task)
        fillTaskDaysBefore(*targets.task, firstDay, targets.type);

    const bool checkAllocation
        = kind == PLTimephasedOwnerKind::Assignment && owner->resourceType() == PLResourceType::Work;
    const double maxUnits = links ? links->maxUnits() : 1.0;
    if (kind == PLTimephasedOwnerKind::Assignment && links)
        links->setOverAllocated(false);
    const bool taskWithoutWork = kind == PLTimephasedOwnerKind::Task && !(owner->work() > 0);
    const PLTimephasedWorkingTime time(calendar, elapsed());

    // The calendar is walked once for all days, and the targets take the finished days as one run.
    const size_t days = m_days.count();
    const UsageBuildScratchLease lease;
    UsageBuildScratch& scratch = *lease;
    scratch.resize(days);
    time.daysMinutes(firstDay, days, m_start, m_finish, scratch.dayMinutes.data(), scratch.spanMinutes.data());

    DayFacts facts(*this);
    double carried = 0;
    qsizetype cursor = 0;
    for (size_t i = 0; i < days; ++i) {
        const PLDateTime day = m_days.dayAt(i);
        PLUsageDetailValue& value = scratch.values[i];
        value = PLUsageDetailValue();
        if (taskWithoutWork) {
            value.cumulativeWork = carried;
            value.duration = scratch.spanMinutes[i];
        } else {
            carried = fillDayRecord(facts, value, day, scratch.spanMinutes[i], scratch.dayMinutes[i], carried, time,
                cursor, [this](PLUsageDetailValue& record, PLDateTime date) { addOwnerValuesToDay(record, date); });
        }
        if (targets.withCosts)
            owner->calculateCosts(&value, day, day + PLMinutesPerDay);
    }
    if (targets.task)
        targets.task->addUsageDetailValues(scratch.values.data(), days, firstDay, targets.type);
    if (targets.resource)
        targets.resource->addUsageDetailValues(scratch.values.data(), days, firstDay, targets.type);
    if (checkAllocation) {
        for (size_t i = 0; i < days; ++i) {
            PLUsageDetailValue& value = scratch.values[i];
            value.overAllocated = isOverAllocated(value, maxUnits);
            if (value.overAllocated && links)
                links->setOverAllocated(true);
        }
    }
    m_days.setAll(scratch.values.data());
    guard.commit();
}

void PLTimephasedData::setWorkingFiguresFromOwner()
{
    const PLTimephasedDataParent& owner = *m_parent;
    const double actualRegular = owner.actualWork() - owner.actualOvertimeWork();
    const double remainingRegular = owner.remainingWork() - owner.remainingOvertimeWork();
    m_actualRegularWork = actualRegular;
    m_remainingRegularWork = remainingRegular;
    m_actualOvertimeRatio = actualRegular > 0 ? owner.actualOvertimeWork() / actualRegular : 0.0;
    m_remainingOvertimeRatio = remainingRegular > 0 ? owner.remainingOvertimeWork() / remainingRegular : 0.0;
    m_overtimeWorkRatio = owner.work() > 0 ? owner.overtimeWork() / owner.work() : 0.0;
}

void PLTimephasedData::fillTaskDaysBefore(PLTimephasedDataParent& task, PLDateTime firstDay, PLResourceType type)
{
    // The task of an assignment that starts later runs its cumulative work on through the earlier days.
    if (isNoDate(task.start()))
        return;
    const PLDateTime taskFirstDay = startOfDay(task.start());
    if (taskFirstDay >= firstDay
        || minutesBetweenDates(taskFirstDay, firstDay) / PLMinutesPerDay > PLUsageDetailValues::MaxDays)
        return;
    // Handed on as runs of empty days, as an assignment's own days are.
    constexpr size_t runLength = 64;
    static const std::array<PLUsageDetailValue, runLength> empties = [] {
        std::array<PLUsageDetailValue, runLength> days {};
        for (PLUsageDetailValue& day : days)
            day.hasValue = true;
        return days;
    }();
    for (PLDateTime day = taskFirstDay; day < firstDay;) {
        const size_t count = size_t(std::min<int64_t>(int64_t(runLength), (firstDay - day) / PLMinutesPerDay));
        task.addUsageDetailValues(empties.data(), count, day, type);
        day += PLDateTime(count) * PLMinutesPerDay;
    }
}

bool PLTimephasedData::takesWorkOf(PLResourceType resourceType) const
{
    // A material's work is its quantity, in its own units: its resource counts it, a task's hours do not.
    if (resourceType == PLResourceType::Material)
        return m_parent && m_parent->timephasedOwnerKind() == PLTimephasedOwnerKind::Resource;
    return resourceType == PLResourceType::Work;
}

void PLTimephasedData::addUsageDetailValue(PLUsageDetailValue value, PLDateTime forDate, PLResourceType resourceType)
{
    const int64_t index = m_days.indexOf(forDate);
    if (index < 0)
        return;
    const double units = m_days.add(size_t(index), value, takesWorkOf(resourceType));
    if (resourceType == PLResourceType::Work && m_parent
        && m_parent->timephasedOwnerKind() == PLTimephasedOwnerKind::Resource) {
        PLTimephasedOwnerLinks* links = m_parent->timephasedOwnerLinks();
        const double maxUnits = links ? links->maxUnits() : 1.0;
        const bool over = unitsExceedMaximum(units, maxUnits);
        if (over && links)
            links->setOverAllocated(true);
        m_days.setOverAllocated(size_t(index), over);
    }
}

void PLTimephasedData::addUsageDetailValues(
    const PLUsageDetailValue* values, size_t count, PLDateTime firstDay, PLResourceType resourceType)
{
    if (count == 0 || m_days.isEmpty())
        return;
    // The days of the run that this array holds: from the first at or after its own first day on, as
    // indexOf finds each of them, up to its last day.
    const PLDateTime arrayFirst = m_days.dayAt(0);
    const int64_t skip = firstDay < arrayFirst ? (arrayFirst - firstDay + PLMinutesPerDay - 1) / PLMinutesPerDay : 0;
    if (skip >= int64_t(count))
        return;
    const int64_t base = m_days.indexOf(firstDay + skip * PLMinutesPerDay);
    if (base < 0)
        return;
    const size_t first = size_t(skip);
    const size_t end = std::min(count, first + size_t(m_days.count() - uint64_t(base)));
    const bool withWork = takesWorkOf(resourceType);
    const bool checkAllocation = resourceType == PLResourceType::Work && m_parent
        && m_parent->timephasedOwnerKind() == PLTimephasedOwnerKind::Resource;
    PLTimephasedOwnerLinks* links = checkAllocation ? m_parent->timephasedOwnerLinks() : nullptr;
    const double maxUnits = links ? links->maxUnits() : 1.0;
    if (m_days.addRun(size_t(base), values + first, end - first, withWork, checkAllocation ? &maxUnits : nullptr)
        && links)
        links->setOverAllocated(true);
}

void PLTimephasedData::calculateTaskFixedCostUsageDetailValuesAndUpdateSummary()
{
    if (!m_parent || m_parent->timephasedOwnerKind() != PLTimephasedOwnerKind::Task)
        return;
    // Every assignment has added its days by now.
    updateUsageCumulativeWork();
    PLTimephasedOwnerLinks* links = m_parent->timephasedOwnerLinks();
    if (!links || m_days.isEmpty())
        return;
    PLTimephasedDataParent* summary = links->timephasedTaskTarget();
    const bool withFixedCost = links->fixedCost() != 0;
    if (!withFixedCost && !summary)
        return;
    // The summary takes the finished days as one run, as a task takes its assignments' days.
    const size_t days = m_days.count();
    const UsageBuildScratchLease lease;
    std::vector<PLUsageDetailValue>& values = (*lease).values;
    values.resize(days);
    for (size_t i = 0; i < days; ++i) {
        PLUsageDetailValue& value = values[i];
        value = m_days.at(i);
        if (withFixedCost) {
            const PLDateTime day = m_days.dayAt(i);
            links->calculateFixedCosts(&value, day, day + PLMinutesPerDay);
            m_days.set(i, value);
        }
    }
    if (summary)
        summary->addUsageDetailValues(values.data(), days, m_days.dayAt(0), PLResourceType::Work);
}

PLUsageDetailValue PLTimephasedData::usageDetailValueFromDate(PLDateTime from, PLDateTime toDate) const
{
    PLUsageDetailValue value;
    if (m_finish < from || m_start > toDate)
        return value;
    calcWorkAndDuration(&value, from, toDate, ownerCalendar());
    if (value.work > 0 && m_parent)
        m_parent->calculateCosts(&value, from, toDate);
    settleHasValue(value);
    if (value.hasValue && m_parent && m_parent->timephasedOwnerKind() == PLTimephasedOwnerKind::Assignment
        && m_parent->resourceType() == PLResourceType::Work) {
        const PLTimephasedOwnerLinks* links = m_parent->timephasedOwnerLinks();
        value.overAllocated = isOverAllocated(value, links ? links->maxUnits() : 1.0);
    }
    return value;
}

void PLTimephasedData::saveBaseUsageValues(QList<std::shared_ptr<PLBaseUsageDetailValue>>* values) const
{
    if (!values)
        return;
    values->clear();
    values->reserve(qsizetype(m_days.count()));
    for (size_t i = 0; i < m_days.count(); ++i) {
        const PLUsageDetailValue day = m_days.at(i);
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
    try {
        initUsageDetailValues();
    } catch (const PLException&) {
        // Saved days of a span no array holds are dropped; the next recalculation has none either.
        return;
    }
    const size_t count = std::min(size_t(values->size()), size_t(m_days.count()));
    for (size_t i = 0; i < count; ++i) {
        const std::shared_ptr<PLBaseUsageDetailValue>& saved = (*values)[qsizetype(i)];
        if (!saved)
            continue;
        PLUsageDetailValue day;
        day.duration = saved->duration();
        day.work = saved->baseWork();
        day.cost = saved->baseCost();
        m_days.set(i, day);
    }
}
