/*
 * Copies a task's current dates, duration, work and costs into one of its baseline slots, and
 * empties slots again. Saving and clearing find the slot through baselineAtIndex and do nothing
 * when it gives null.
 */
#include "model/PLBaseline.h"
#include "model/PLTask.h"
#include "model/PLTimephasedData.h"

std::shared_ptr<PLBaseline> PLTask::baselineAtIndex(int64_t index) const
{
    if (index < 0 || index >= m_baselines.size())
        return nullptr;
    return m_baselines[index];
}

void PLTask::saveBaseline(int64_t index)
{
    const auto baseline = baselineAtIndex(index);
    if (!baseline)
        return;
    baseline->setSaved(currentDateTime());
    baseline->setStart(m_start);
    baseline->setFinish(m_finish);
    baseline->setDuration(m_duration);
    baseline->setDurationFormat(m_durationFormat);
    baseline->setBaselineWork(double(m_work));
    baseline->setCost(m_cost);
    baseline->setFixedCost(m_fixedCost);
    baseline->setFixedCostAccrual(m_fixedCostAccrual);
    baseline->timephasedData()->updateValues(m_timephasedData.get());
}

void PLTask::clearBaseline(int64_t index)
{
    const auto baseline = baselineAtIndex(index);
    if (!baseline)
        return;
    baseline->setSaved(PLNoDate);
    baseline->setStart(PLNoDate);
    baseline->setFinish(PLNoDate);
    baseline->setDuration(0);
    baseline->setDurationFormat(35);
    baseline->setBaselineWork(0);
    baseline->setCost(0);
    baseline->setFixedCost(0);
    // A single cleared slot takes over the task's accrual; clearAllBaselines sets it to Start
    // afterwards.
    baseline->setFixedCostAccrual(m_fixedCostAccrual);
    baseline->timephasedData()->removeAllItems();
}

void PLTask::clearAllBaselines()
{
    for (int64_t index = 0; index < m_baselines.size(); ++index) {
        // Must come before the accrual is set, because clearBaseline writes the task's own accrual
        // into the slot.
        clearBaseline(index);
        m_baselines[index]->setFixedCostAccrual(PLCostAccrual::Start);
    }
}
