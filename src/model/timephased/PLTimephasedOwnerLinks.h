#pragma once

#include "foundation/PLDateTime.h"
#include "model/timephased/PLUsageDetailValue.h"

#include <cstdint>

class PLTimephasedDataParent;

/// What a distribution asks of its owner beyond PLTimephasedDataParent when it builds the per-day records
/// and exchanges its periods: where the days go (an assignment's task and resource, a task's summary task),
/// the resource's limit and over-allocation flag, fixed and total cost, and the baseline's index. Owners
/// implement it beside PLTimephasedDataParent and answer it from PLTimephasedDataParent::timephasedOwnerLinks.
class PLTimephasedOwnerLinks
{
public:
    virtual ~PLTimephasedOwnerLinks() = default;

    /// The task that receives the owner's days: an assignment's task, a task's summary task; null for none.
    virtual PLTimephasedDataParent* timephasedTaskTarget() const { return nullptr; }
    /// The resource that receives an assignment's days; null for none.
    virtual PLTimephasedDataParent* timephasedResourceTarget() const { return nullptr; }
    /// The maximum units of the resource (an assignment answers its resource's).
    virtual double maxUnits() const { return 1.0; }
    /// The over-allocated flag of an assignment or resource.
    virtual void setOverAllocated(bool overAllocated) { (void)overAllocated; }
    /// A task's fixed cost.
    virtual double fixedCost() const { return 0; }
    /// Adds the fixed cost of [fromDate, toDate) to the record (tasks).
    virtual void calculateFixedCosts(PLUsageDetailValue* value, PLDateTime fromDate, PLDateTime toDate)
    {
        (void)value;
        (void)fromDate;
        (void)toDate;
    }
    /// The owner's cost.
    virtual double cost() const { return 0; }
    /// A baseline's index, 0 to 10.
    virtual int32_t baselineIndex() const { return 0; }
};
