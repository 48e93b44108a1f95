#pragma once

#include "TestTimephasedOwner.h"
#include "model/PLTimephasedOwnerLinks.h"

#include <functional>

/// A test owner that also reports where its days go, like the real entries: a task or resource hands the
/// days it receives to its own distribution, an assignment names its task and resource.
class UsageTestOwner : public TestTimephasedOwner, public PLTimephasedOwnerLinks
{
public:
    static std::shared_ptr<UsageTestOwner> make(PLDateTime start, PLDuration duration, double work,
        PLTimephasedOwnerKind kind = PLTimephasedOwnerKind::Assignment,
        PLResourceType resourceType = PLResourceType::Work)
    {
        auto owner = std::make_shared<UsageTestOwner>();
        owner->m_kind = kind;
        owner->m_resourceType = resourceType;
        owner->m_roundWork = resourceType == PLResourceType::Work;
        owner->m_start = start;
        owner->m_duration = duration;
        owner->m_work = work;
        owner->m_units = duration > 0 ? work / double(duration) : 1.0;
        owner->updateFinish();
        owner->m_completeThrough = start;
        return owner;
    }

    /// A task or resource with an empty per-day array for [start, finish) that collects days.
    static std::shared_ptr<UsageTestOwner> makeCollector(
        PLDateTime start, PLDateTime finish, PLTimephasedOwnerKind kind)
    {
        auto owner = std::make_shared<UsageTestOwner>();
        owner->m_kind = kind;
        owner->m_start = start;
        owner->m_finish = finish;
        owner->m_completeThrough = start;
        owner->data = std::make_shared<PLTimephasedData>();
        owner->data->setParent(owner.get());
        owner->data->setStart(start);
        owner->data->setFinish(finish);
        owner->data->initUsageDetailValues();
        return owner;
    }

    // Tasks and resources hand received days to their own distribution; a baseline would pass them on to
    // its assignment's resource, which these tests leave out.
    void addUsageDetailValue(PLUsageDetailValue value, PLDateTime forDate, PLResourceType resourceType) override
    {
        if (onAdd)
            onAdd(forDate);
        if (data && (m_kind == PLTimephasedOwnerKind::Task || m_kind == PLTimephasedOwnerKind::Resource))
            data->addUsageDetailValue(value, forDate, resourceType);
    }
    /// A cost per minute of work, and the same for actual work.
    void calculateCosts(PLUsageDetailValue* value, PLDateTime, PLDateTime) override
    {
        value->cost += costPerMinute * value->work;
        value->actualCost += costPerMinute * value->actualWork;
    }

    PLTimephasedDataParent* timephasedTaskTarget() const override { return taskTarget; }
    PLTimephasedDataParent* timephasedResourceTarget() const override { return resourceTarget; }
    double maxUnits() const override { return maxUnitsValue; }
    void setOverAllocated(bool flag) override { overAllocated = flag; }
    double fixedCost() const override { return fixedCostValue; }
    void calculateFixedCosts(PLUsageDetailValue* value, PLDateTime, PLDateTime) override
    {
        value->cost += fixedCostPerDay;
    }
    double cost() const override { return costValue; }
    int32_t baselineIndex() const override { return baselineIndexValue; }

    PLTimephasedDataParent* taskTarget = nullptr;
    PLTimephasedDataParent* resourceTarget = nullptr;
    double maxUnitsValue = 1.0;
    bool overAllocated = false;
    double fixedCostValue = 0;
    double fixedCostPerDay = 0;
    double costValue = 0;
    double costPerMinute = 0;
    int32_t baselineIndexValue = 0;
    /// Called for every day received (tests make it throw).
    std::function<void(PLDateTime)> onAdd;
};

/// One period for layOutPeriods.
struct TimephasedTestPeriod
{
    PLDuration duration;
    double work;
    bool split = false;
    double overtime = 0;
    double actual = 0;
    double actualOvertime = 0;
};

/// Replaces the periods by these, laid out back to back from the data's start, with the totals updated.
inline void layOutPeriods(PLTimephasedData& data, const QList<TimephasedTestPeriod>& periods)
{
    PLTimePhasedDataItemList items;
    for (const TimephasedTestPeriod& period : periods) {
        PLTimePhasedDataItem item;
        item.setDuration(period.duration);
        item.setRegularWork(period.work);
        item.setOvertimeWork(period.overtime);
        item.setActualWork(period.actual);
        item.setActualOvertimeWork(period.actualOvertime);
        item.setIsSplit(period.split);
        items.append(item);
    }
    data.setData(items);
    data.updateSummaries();
    data.startDidChange();
    data.updateSummaries();
}
