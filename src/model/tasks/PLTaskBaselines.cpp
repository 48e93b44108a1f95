/*
 * Supplies the task-specific side of baselines: the planned values, the duration and fixed cost
 * fields the shared plan lacks, and the concrete baseline type to create.
 */
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskBaseline.h"

PLEntry::BaselinePlan PLTask::baselinePlan() const
{
    return { .start = m_start, .finish = m_finish, .work = double(m_work), .cost = m_cost };
}

void PLTask::saveBaselineExtras(PLBaseline& baseline) const
{
    baseline.setDuration(m_duration);
    baseline.setDurationFormat(m_durationFormat);
    baseline.setFixedCost(m_fixedCost);
    baseline.setFixedCostAccrual(m_fixedCostAccrual);
}

void PLTask::clearBaselineExtras(PLBaseline& baseline) const
{
    baseline.setDuration(0);
    baseline.setDurationFormat(PLDurationFormat::EstimatedMinutes);
    baseline.setFixedCost(0);
    // Clearing keeps the task's current accrual instead of resetting it.
    baseline.setFixedCostAccrual(m_fixedCostAccrual);
}

std::shared_ptr<PLBaseline> PLTask::makeBaseline() const
{
    return std::make_shared<PLTaskBaseline>();
}

QList<std::shared_ptr<PLBaseline>> PLTask::makeBaselineSet() const
{
    return baselineBlock<PLTaskBaseline>();
}

void PLTask::clearAllBaselines()
{
    // Runs first, so the Start accrual set below is what every baseline ends up with.
    PLEntry::clearAllBaselines();
    for (const auto& baseline : baselines())
        baseline->setFixedCostAccrual(PLCostAccrual::Start);
}
