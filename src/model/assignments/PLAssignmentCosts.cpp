/*
 * Turns the work held in the timephased data into the assignment's progress, costs and units. The
 * timephased data leads: its values are copied into the members, then progress is derived from
 * them, then costs, which read the percentage, actual work and complete-through date that progress
 * has just set. The overloads that take a usage value do the same for one period, and there too
 * the costs read the overtime and actual work that the progress step fills in.
 */
#include "foundation/PLCalendar.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLWorkArithmetic.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/resources/PLResourceCostRateTableItem.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"

#include <algorithm>

namespace {

/// a / b, or fallback when b is 0 (a value never becomes infinity or NaN).
double quotientOr(double a, double b, double fallback)
{
    // Only a divisor of 0 selects the fallback; a quotient that overflows goes through
    // finiteOrZero() instead.
    return b != 0 ? finiteOrZero(a / b) : fallback;
}

/// A share as a whole percentage: halves away from zero, values below 1 give 0, at most 100.
int64_t percentOf(double fraction)
{
    // Rounding comes before both limits: 0.006 gives 0.6 and so 1 percent, 0.004 gives 0, and
    // 0.996 gives 100.
    const double percent = roundWorkMinutes(fraction * 100.0);
    // The negated test also catches a NaN, which must not reach the conversion to an integer.
    if (!(percent >= 1))
        return 0;
    return int64_t(std::min(percent, 100.0));
}

} // namespace

void PLAssignment::calculateCosts()
{
    const PLResourceType type = resourceType();
    if (type == PLResourceType::Cost) {
        // A cost resource has no rates: its cost is work divided by units, so 480 of work at 2
        // units costs 240. With units of 0 the present cost is kept.
        m_cost = quotientOr(m_work, m_units, m_cost);
        m_overtimeCost = m_actualOvertimeCost = m_remainingOvertimeCost = 0;
        m_actualCost = m_actualWork > 0 ? quotientOr(m_actualWork, m_units, m_actualCost) : 0;
        m_remainingCost = m_cost - m_actualCost;
        return;
    }

    const double overtimeShare = quotientOr(m_overtimeWork, m_work, 0);
    // Everything is cleared before the checks, so an assignment without a rate table or start ends
    // with zero costs and not with old ones.
    m_cost = m_overtimeCost = m_actualCost = m_actualOvertimeCost = m_remainingCost = m_remainingOvertimeCost = 0;
    const PLCostRateTable* table = m_resource ? m_resource->costRateTableAtIndex(int64_t(m_costRateTable)) : nullptr;
    if (!table || m_start == PLNoDate)
        return;
    const bool material = type == PLResourceType::Material;
    // The cost per use is charged once for a material but in proportion to m_calcUnits for work,
    // so m_calcUnits must be current before the costs are calculated.
    const double useFactor = material ? 1.0 : m_calcUnits;

    // A rate row covers the work up to its end date; a row that changes inside the assignment splits it.
    PLDateTime from = m_start;
    bool costPerUseAdded = false;
    // The rows are taken to be in ascending order of end date: each one covers the span from the
    // previous row's end, held in from, to its own.
    for (const auto& row : *table) {
        if (!row || row->endDate() < m_start)
            continue;
        double w;
        double o;
        // When one row covers the whole assignment, its stored work is used exactly. Only a split
        // measures each part's working time, and overtime is then spread evenly: with a share of
        // 0.1, a part of 600 minutes has 60 of overtime and 540 regular.
        if (from == m_start && m_finish <= row->endDate()) {
            w = m_work;
            o = m_overtimeWork;
        } else {
            w = workingTimeInMinutesFromDate(from, std::min(row->endDate(), m_finish));
            o = overtimeShare * w;
        }
        if (material) {
            // Material work is held as quantity times 60, so it is divided back before the rate
            // applies: 300 at a rate of 4 costs 5 * 4 = 20. Work rates below multiply minutes
            // directly.
            m_cost += w / 60.0 * row->standardRate();
        } else {
            m_overtimeCost += o * row->overtimeRate();
            m_cost += (w - o) * row->standardRate() + o * row->overtimeRate();
        }
        // Only the first row that applies adds its cost per use; a later change of rate doesn't
        // charge it again.
        if (!costPerUseAdded) {
            m_cost += row->costPerUse() * useFactor;
            costPerUseAdded = true;
        }
        from = row->endDate();
        if (from >= m_finish)
            break;
    }
    // Until actual work is taken into account below, the whole cost is still to come.
    m_remainingCost = m_cost;
    m_remainingOvertimeCost = m_overtimeCost;

    if (!(m_actualWork > 0) || !m_resource)
        return;
    switch (m_resource->accrueAt()) {
    case PLCostAccrual::End:
        // With accrual at the end, actual costs stay 0 until the assignment is at 100 percent;
        // then the full cost falls due exactly as with accrual at the start.
        if (m_percentWorkComplete != 100)
            break;
        [[fallthrough]];
    case PLCostAccrual::Start:
        m_actualCost = m_cost;
        m_remainingCost = 0;
        if (!material) {
            m_actualOvertimeCost = m_overtimeCost;
            m_remainingOvertimeCost = 0;
        }
        break;
    case PLCostAccrual::Prorated: {
        // The same walk over the rows is repeated, but only up to m_completeThrough, so the work
        // done is paid at the rates valid when it was done. The cost per use counts in full as
        // soon as there is actual work.
        from = m_start;
        costPerUseAdded = false;
        for (const auto& row : *table) {
            if (!row || !(m_start < row->endDate()))
                continue;
            double w;
            double o;
            if (from == m_start && m_completeThrough <= row->endDate()) {
                w = m_actualWork;
                o = m_actualOvertimeWork;
            } else {
                w = workingTimeInMinutesFromDate(from, std::min(row->endDate(), m_completeThrough));
                o = overtimeShare * w;
            }
            if (material) {
                m_actualCost += w / 60.0 * row->standardRate();
            } else {
                m_actualOvertimeCost += o * row->overtimeRate();
                m_remainingOvertimeCost = m_overtimeCost - m_actualOvertimeCost;
                m_actualCost += (w - o) * row->standardRate() + o * row->overtimeRate();
            }
            if (!costPerUseAdded) {
                m_actualCost += row->costPerUse() * useFactor;
                costPerUseAdded = true;
            }
            // Taken after the cost per use so that the remaining cost never still holds it.
            m_remainingCost = m_cost - m_actualCost;
            from = row->endDate();
            if (from >= m_completeThrough)
                break;
        }
        break;
    }
    }
}

void PLAssignment::calculateCosts(PLUsageDetailValue* value, PLDateTime fromDate, PLDateTime toDate)
{
    if (!value)
        return;
    value->cost = 0;
    value->actualCost = 0;
    if (m_work == 0 || !m_resource)
        return;
    const PLDateTime to = std::min(m_finish, toDate);
    const PLCostAccrual accrual = m_resource->accrueAt();
    if (accrual == PLCostAccrual::End) {
        // The whole cost sits in a period that reaches the assignment's finish; other periods keep
        // the zeros set above. Accrual at the start mirrors this with the assignment's start.
        if (to == m_finish) {
            value->cost = m_cost;
            value->actualCost = m_actualCost;
        }
        return;
    }
    const PLDateTime from = std::max(fromDate, m_start);
    if (accrual == PLCostAccrual::Start) {
        if (from == m_start) {
            value->cost = m_cost;
            value->actualCost = m_actualCost;
        }
        return;
    }
    if (accrual != PLCostAccrual::Prorated)
        return;

    const PLResourceType type = resourceType();
    if (type == PLResourceType::Cost) {
        value->cost = quotientOr(value->work, m_units, 0);
        const double actual = quotientOr(value->actualWork, m_units, 0);
        value->actualCost = actual > 0 ? actual : 0;
        return;
    }
    const PLCostRateTable* table = m_resource->costRateTableAtIndex(int64_t(m_costRateTable));
    if (!table)
        return;
    const bool material = type == PLResourceType::Material;
    const double overtimeShare = quotientOr(m_overtimeWork, m_work, 0);
    // Regular and overtime work are paid at their own rates, and a day may have done the one and not the other
    // (overtime left alone, still to do, beside regular work done): each part's actual cost is its own share.
    double regularCost = 0;
    double overtimeCost = 0;
    PLDateTime p = from;
    bool first = true;
    for (const auto& row : *table) {
        if (!row || !(from < row->endDate()))
            continue;
        double w;
        double o;
        // If one row covers the period, the work already placed in it is used. Otherwise each part
        // is measured, with overtime at the assignment's overall share rather than the period's
        // own.
        if (p == from && to <= row->endDate()) {
            w = value->work;
            o = value->overtimeWork;
        } else {
            w = workingTimeInMinutesFromDate(p, std::min(row->endDate(), to));
            o = overtimeShare * w;
        }
        if (material) {
            regularCost += w / 60.0 * row->standardRate();
        } else {
            regularCost += (w - o) * row->standardRate();
            overtimeCost += o * row->overtimeRate();
        }
        // The cost per use belongs to the period that holds the assignment's start.
        if (first && from == m_start)
            regularCost += row->costPerUse() * (material ? 1.0 : m_calcUnits);
        // Cleared after the first row that applies, so a period split by a rate change charges the
        // cost per use once.
        first = false;
        p = row->endDate();
        if (p >= to)
            break;
    }
    value->cost = regularCost + overtimeCost;
    if (value->work == 0 || !(value->actualWork > 0) || !(value->cost > 0))
        return;
    const double doneShare = value->actualWork / value->work;
    const double regularWork = value->work - value->overtimeWork;
    // With 480 of work, 60 of it overtime, and 210 regular minutes done, regularDone is 210 / 420
    // = 0.5 and overtimeDone 0 / 60 = 0, so only half the regular cost is actual. A part without
    // any work takes the overall share, which avoids dividing by 0.
    const double regularDone = quotientOr(value->actualWork - value->actualOvertimeWork, regularWork, doneShare);
    const double overtimeDone = quotientOr(value->actualOvertimeWork, value->overtimeWork, doneShare);
    value->actualCost = regularCost * regularDone + overtimeCost * overtimeDone;
}

void PLAssignment::calculateProgress()
{
    const PLResourceType type = resourceType();
    if (type == PLResourceType::Work) {
        // Past this test m_timephasedData is used without a check, so it must exist whenever there
        // is actual work.
        if (m_work > 0 && m_actualWork > 0 && m_units > 0) {
            m_percentWorkComplete = percentOf(m_actualWork / m_work);
            m_actualStart = m_start;
            m_actualFinish = m_percentWorkComplete >= 100 ? m_finish : PLNoDate;
            m_actualDuration = m_timephasedData->actualDuration();
            m_completeThrough = m_timephasedData->completeThrough();
            m_resume = m_timephasedData->resume();
            return;
        }
        m_percentWorkComplete = 0;
        m_actualFinish = PLNoDate;
        m_actualWork = m_actualOvertimeWork = 0;
        m_actualDuration = 0;
        m_completeThrough = m_resume = m_start;
        // A milestone without work has no share of its own to measure, so it follows its task:
        // from 1 percent it has started, and at 100 it is finished too.
        if (m_task && m_task->milestone() && m_task->percentComplete() >= 1 && m_work == 0 && m_actualWork == 0) {
            m_actualStart = m_start;
            if (m_task->percentComplete() >= 100) {
                m_percentWorkComplete = 100;
                m_actualFinish = m_finish;
            }
        }
        return;
    }

    if (type == PLResourceType::Material)
        m_actualOvertimeWork = 0;
    if (m_work > 0 && m_actualWork > 0) {
        const double done = m_actualWork / m_work;
        m_percentWorkComplete = percentOf(done);
        // A cost resource uses the exact share, a material the rounded percentage. With a duration
        // of 1000 and 0.336 done, the first gives 336 and the second 34 percent, or 340.
        if (type == PLResourceType::Cost)
            m_actualDuration = PLDuration(roundWorkMinutes(double(m_duration) * done));
        else
            m_actualDuration = PLDuration(roundWorkMinutes(double(m_percentWorkComplete * m_duration) / 100.0));
        m_actualStart = m_start;
        m_actualFinish = m_percentWorkComplete == 100 ? m_finish : PLNoDate;
        m_completeThrough = m_timephasedData->completeThrough();
        m_resume = m_timephasedData->resume();
        return;
    }
    // Without work done nothing is finished: after a load, no work and no actual work would otherwise look
    // alike and leave an actual finish behind.
    m_actualWork = 0;
    m_percentWorkComplete = 0;
    m_actualDuration = 0;
    m_actualFinish = PLNoDate;
    m_completeThrough = m_resume = m_start;
}

void PLAssignment::calculateProgress(PLUsageDetailValue* value, PLDateTime fromDate, PLDateTime toDate)
{
    (void)fromDate;
    (void)toDate;
    if (!value || value->work == 0)
        return;
    const double r = m_overtimeWork > 0 && m_work > 0 ? m_overtimeWork / m_work : 0.0;
    value->overtimeWork = value->work * r;
    if (!(m_actualWork > 0) || !(value->work > 0))
        return;
    // The actual work fills the periods from the front, and cumulativeWork includes this period.
    // With 600 done, a day of 480 that brings the total to 960 begins at 480 and so gets 120. A
    // period beyond the work done keeps the actual values it was handed in with.
    const double before = value->cumulativeWork - value->work;
    if (m_actualWork >= value->cumulativeWork) {
        value->actualWork = value->work;
        value->actualOvertimeWork = value->work * r;
    } else if (m_actualWork > before) {
        value->actualWork = m_actualWork - before;
        value->actualOvertimeWork = r * value->actualWork;
    }
}

// Copies only what the timephased data holds. Units, calculated units, percentage and costs are
// left as they were, so a caller has to derive them again afterwards.
void PLAssignment::takeValuesFromTimephasedData()
{
    const PLTimephasedData& data = *m_timephasedData;
    m_start = data.start();
    m_finish = data.finish();
    m_completeThrough = data.completeThrough();
    m_resume = data.resume();
    m_duration = data.duration();
    m_actualDuration = data.actualDuration();
    m_splitDuration = data.splitDuration();
    m_work = data.work();
    m_overtimeWork = data.overtimeWork();
    m_actualWork = data.actualWork();
    m_actualOvertimeWork = data.actualOvertimeWork();
}

void PLAssignment::calculateAllValuesAfterLoad()
{
    takeValuesFromTimephasedData();
    if (m_actualWork > 0)
        m_actualStart = m_start;
    // The other assignments' calendars may find their task start after this one's start (a night shift beside
    // day resources): the task has started once any of its work has.
    m_taskStart = std::min(taskStartForDate(m_start, 0), m_start);
    m_actualFinish = m_actualWork == m_work ? m_finish : PLNoDate;
    // Regular work per minute of duration: 1020 of work with 60 of overtime over 960 minutes gives
    // 1.0. A duration below one minute gives 0 instead of a division by zero. calculateCosts()
    // needs this for the cost per use.
    m_calcUnits = m_duration < 1 ? 0.0 : (m_work - m_overtimeWork) / double(m_duration);
    // The start read stays where it is when the task moves.
    m_delay = delayShownByStart();
    calculateProgress();
    calculateCosts();
}

void PLAssignment::calculateMaterialValues()
{
    calculateProgress();
    calculateCosts();
}

void PLAssignment::calculateDuration()
{
    // Without a calendar or either date the previous duration is kept, not cleared.
    if (!m_calcCalendar || m_start == PLNoDate || m_finish == PLNoDate)
        return;
    m_duration = calendarDuration(m_start, m_finish, m_splitDuration);
}

void PLAssignment::calculateActualDuration()
{
    m_actualDuration = m_timephasedData->durationInMinutesFromDate(m_start, m_completeThrough, m_calcCalendar.get());
}

void PLAssignment::calculateTaskDuration()
{
    m_taskDuration = m_duration;
    // A material is measured by its task's working time over the same span. derivedUnits() divides
    // by this value, so m_duration and the dates must be settled first.
    if (resourceType() == PLResourceType::Material && m_task)
        m_taskDuration = m_task->assignmentDurationFromDate(m_start, m_finish);
}

void PLAssignment::initTimephasedDataWithTimephasedData(
    const PLTimephasedData& source, double calcUnits, bool onlySplits)
{
    // The existing timephased object is refilled, not replaced, so it must already be there.
    m_timephasedData->initItemsWithTaskTimephasedData(source, calcUnits, onlySplits);
}

// Takes over changed timephased data and brings everything that depends on it into line. The old
// start and old work show what changed, so they must still hold the values from before the change
// when this is called.
void PLAssignment::timephasedDataDidChange(bool notify)
{
    takeValuesFromTimephasedData();
    m_calcUnits = 0;
    if (m_start != m_oldStart) {
        // Once work is done, the actual start and the task start follow the new start and the
        // delay is left alone. Before that, the delay absorbs the move.
        if (m_actualWork > 0) {
            m_actualStart = m_start;
            m_taskStart = std::min(taskStartForDate(m_start, 0), m_start);
        } else if (m_taskStart != PLNoDate && m_start != PLNoDate) {
            // Work placed before the task's start takes the task's start with it: the delay counts
            // working time after the task's start and is never negative.
            if (m_start < m_taskStart)
                m_taskStart = std::min(taskStartForDate(m_start, 0), m_start);
            m_delay = calendarDuration(m_taskStart, m_start, 0);
        }
    }
    refreshCalcUnits();

    if (m_task && m_resource) {
        const PLResourceType type = resourceType();
        if (m_work > 0 && m_work != m_oldWork) {
            if (type == PLResourceType::Cost) {
                m_cost = quotientOr(m_work, m_units, m_cost);
                m_actualCost = quotientOr(m_actualWork, m_units, m_actualCost);
            } else if (type == PLResourceType::Work) {
                refreshCalcUnits();
            } else {
                // Works the units back from the work. For 1200 of work over 960 minutes with a
                // 480-minute period there are 2 periods, 600 per period and so 10 units. Without a
                // duration the fallback leaves the units unchanged, and with an accrual of 0 the
                // whole work counts as one fixed quantity.
                const double periods = quotientOr(double(m_duration), double(accrualPeriodMinutes()), 0);
                const double quantity = m_unitAccrual != 0 ? quotientOr(m_work, periods, m_units * 60.0) : m_work;
                m_units = quantity / 60.0;
            }
        } else if (m_work == 0) {
            // No work means no calculated units, except for a cost resource, which takes its plain
            // units instead.
            m_calcUnits = 0;
            if (type == PLResourceType::Material)
                m_units = 0;
            else if (type == PLResourceType::Cost)
                m_calcUnits = m_units;
        }
    }
    calculateProgress();
    calculateCosts();
    // The task is told last, when progress and costs already hold their new values and can be read
    // by it.
    if (notify && m_task)
        m_task->assignmentsDidChange(true);
}

// Length in minutes of the period that material units refer to. Without a project the fallbacks
// assume 480 minutes a day, 5 days a week and 20 days a month. Other accrual values give 1, so the
// default never puts a 0 into the division above.
int64_t PLAssignment::accrualPeriodMinutes() const
{
    const PLProject* owner = project();
    switch (m_unitAccrual) {
    case 2:
        return 60;
    case 3:
        return owner ? owner->minutesPerDay() : 480;
    case 4:
        return owner ? owner->minutesPerWeek() : 2400;
    case 5:
        return owner ? owner->minutesPerDay() * owner->daysPerMonth() : 9600;
    default:
        return 1;
    }
}
