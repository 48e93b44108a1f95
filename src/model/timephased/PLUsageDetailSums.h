#pragma once

#include "foundation/PLDateTime.h"
#include "foundation/PLStoredEnum.h"
#include "foundation/PLTimescale.h"
#include "model/timephased/PLUsageDetailValue.h"

#include <cstdint>

// The sums of usage records over a period, as the usage rows of tasks and resources show them.

/// A sum has a value when its working minutes are not 0 or its work or cost is above 0.
inline void settleHasValue(PLUsageDetailValue& sum)
{
    sum.hasValue = sum.duration != 0 || sum.work > 0 || sum.cost > 0;
}

/// A baseline's figures of a record: baselines carry working minutes, work and cost only.
inline PLUsageDetailValue baselineFigures(const PLUsageDetailValue& value)
{
    PLUsageDetailValue figures;
    figures.duration = value.duration;
    figures.work = value.work;
    figures.cost = value.cost;
    settleHasValue(figures);
    return figures;
}

/// Adds a baseline's record that has a value: baselines carry working minutes, work and cost only.
inline void addCountedBaselineUsage(PLUsageDetailValue& sum, const PLUsageDetailValue& value)
{
    if (!value.hasValue)
        return;
    sum.duration += value.duration;
    sum.work += value.work;
    sum.cost += value.cost;
}

/// Adds a record that has a value; the sum carries the cumulative work of the last record added.
inline void addCountedUsage(PLUsageDetailValue& sum, const PLUsageDetailValue& value)
{
    if (!value.hasValue)
        return;
    addCountedBaselineUsage(sum, value);
    sum.overtimeWork += value.overtimeWork;
    sum.actualWork += value.actualWork;
    sum.actualOvertimeWork += value.actualOvertimeWork;
    sum.actualCost += value.actualCost;
    sum.cumulativeWork = value.cumulativeWork;
}

/// Whether an owner's span [start, finish] has anything in the period [from, to); minute periods compare
/// whole days.
inline bool spanMeetsPeriod(
    PLDateTime start, PLDateTime finish, PLDateTime from, PLDateTime to, PLTimelineUnitType unitType)
{
    if (unitType >= PLTimelineUnitType::Minute) {
        start = startOfDay(start);
        finish = startOfDay(finish);
    }
    return start < to && finish >= from;
}
