// Following the owner's units and calendar.

#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLTimephasedDataParent.h"
#include "model/timephased/PLTimephasedDataWorkingTime.h"

#include <cmath>

void PLTimephasedData::entryDidChangeUnits()
{
    if (!m_parent || checkEmptyData())
        return;
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    if (m_actualWork > 0)
        saveActualsAndSpreadRemainingOvertimeWork(remainingOvertimeWork());

    const double units = m_parent->units();
    // Under fixed units or fixed work in automatic scheduling the work stays and the durations follow;
    // otherwise the durations stay and the work follows.
    const bool keepWork
        = m_parent->taskType() != PLTaskType::FixedDuration && m_parent->taskMode() == PLTaskMode::Automatic;
    PLDateTime start = m_start;
    PLDuration offset = 0;
    double cumulative = 0;
    for (qsizetype i = 0; i < m_data.size(); ++i) {
        PLTimePhasedDataItem& item = m_data[i];
        if (item.work() > item.actualWork()) {
            if (keepWork) {
                // Without units the work cannot set a duration: the period keeps the one it has.
                if (units != 0 && std::isfinite(item.regularWork() / units))
                    item.setDuration(truncatedWorkMinutes(item.regularWork() / units));
                item.setStart(start);
                item.setFinish(time.finish(start, item.duration()));
                item.setOffset(offset);
                if (i == m_data.size() - 1)
                    m_finish = item.finish();
            } else {
                item.setRegularWork(double(item.duration()) * units);
                if (item.overtimeWork() > item.regularWork())
                    item.setOvertimeWork(item.regularWork());
            }
            item.setCummulativeWork(cumulative + item.work());
        }
        cumulative += item.work();
        offset += item.duration();
        start = time.startFor(item.finish());
    }
    updateSummaries();
}

void PLTimephasedData::entryDidChangeCalendar()
{
    entryDidChangeStart();
    updateSummaries();
}
