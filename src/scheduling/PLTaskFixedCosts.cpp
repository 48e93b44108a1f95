#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDateTime.h"
#include "model/entries/PLWorkArithmetic.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLUsageDetailValue.h"

#include <algorithm>

// The task's fixed cost: how much of it counts as spent, and how the task's costs fall into the periods of
// the usage views and graphs by the accrual (all at the start, all at the end, or spread over the working
// time).

namespace {

struct PeriodShare
{
    double cost = 0;
    double actualCost = 0;
};

/// Working minutes of the task from `from` to `to`; 0 when `to` is not after `from`.
PLDuration workingMinutes(const PLTask& task, PLDateTime from, PLDateTime to)
{
    if (isNoDate(from) || isNoDate(to) || to <= from)
        return 0;
    if (!task.calcCalendar())
        return minutesBetweenDates(from, to);
    PLDateData range;
    range.start = from;
    range.finish = to;
    range.durationEnumerated = task.durationEnumerated();
    task.calcCalendar()->calculateDuration(range);
    return range.duration;
}

/// What of `amount` falls into the period [from, to] with `periodMinutes` working minutes, and what of that
/// is spent: `spent` for an accrual at the start or the end, the done part of the period when prorated.
PeriodShare shareOfPeriod(
    const PLTask& task, double amount, double spent, PLDuration periodMinutes, PLDateTime from, PLDateTime to)
{
    PeriodShare share;
    const int64_t percent = task.percentComplete();
    switch (task.fixedCostAccrual()) {
    case PLCostAccrual::Start:
        if (task.start() >= from) {
            share.cost = amount;
            share.actualCost = percent > 0 ? spent : 0;
        }
        break;
    case PLCostAccrual::End:
        if (task.finish() <= to) {
            share.cost = amount;
            share.actualCost = percent == 100 ? spent : 0;
        }
        break;
    case PLCostAccrual::Prorated: {
        const PLDuration total = saturatingAdd(task.duration(), task.splitDuration());
        if (total <= 0) {
            share.cost = amount;
            share.actualCost = percent > 0 ? amount / 100 * double(percent) : 0;
            break;
        }
        const double perMinute = amount / double(total);
        share.cost = perMinute * double(periodMinutes);
        const PLDateTime periodStart = std::max(task.start(), from);
        const PLDateTime periodFinish = std::min(task.finish(), to);
        if (periodFinish <= task.completeThrough())
            share.actualCost = share.cost;
        else if (percent > 0)
            share.actualCost = perMinute * double(workingMinutes(task, periodStart, task.completeThrough()));
        break;
    }
    }
    return share;
}

} // namespace

void PLTask::calculateFixedCosts()
{
    double accrued = 0;
    if (m_actualDuration > 0) {
        switch (m_fixedCostAccrual) {
        case PLCostAccrual::Start:
            accrued = m_fixedCost;
            break;
        case PLCostAccrual::Prorated:
            accrued = double(m_percentComplete) * m_fixedCost / 100;
            break;
        case PLCostAccrual::End:
            accrued = m_percentComplete == 100 ? m_fixedCost : 0;
            break;
        }
    }
    m_actualCost += accrued;
    m_cost += m_fixedCost;
}

void PLTask::calculateCosts(PLUsageDetailValue* value, PLDateTime fromDate, PLDateTime toDate)
{
    if (!value)
        return;
    const PeriodShare share = shareOfPeriod(*this, m_cost, m_actualCost, value->duration, fromDate, toDate);
    value->cost = share.cost;
    value->actualCost = share.actualCost;
}

void PLTask::calculateFixedCosts(PLUsageDetailValue* value, PLDateTime fromDate, PLDateTime toDate)
{
    if (!value || m_fixedCost == 0)
        return;
    const PeriodShare share = shareOfPeriod(*this, m_fixedCost, m_fixedCost, value->duration, fromDate, toDate);
    value->cost = roundedToCents(value->cost + share.cost);
    value->actualCost = roundedToCents(value->actualCost + share.actualCost);
}
