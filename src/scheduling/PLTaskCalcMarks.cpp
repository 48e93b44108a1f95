#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"

// The calculation state that every recalculation starts from.

void PLTask::resetCPTree()
{
    m_priorTask = nullptr;
    m_nextTask = nullptr;
    m_lastTask = this;
    m_predecessorLinksForCalcValid = false;
    m_successorLinksForCalcValid = false;
    resetVisited();
}

void PLTask::resetVisited()
{
    m_visited = false;
    m_isSALAPBroken = false;
    m_earliestDatesValid = false;
    m_allChildEarliestDatesValid = false;
    m_allChildLatestDatesValid = false;
    m_latestDatesValid = false;
    m_status = 0;
}

void PLTask::resetToEmptyProject(PLDateTime start, PLDateTime finish)
{
    m_start = start;
    m_finish = finish;
    m_actualStart = PLNoDate;
    m_actualFinish = PLNoDate;
    m_earlyStart = start;
    m_lateStart = start;
    m_earlyFinish = finish;
    m_lateFinish = finish;
    m_completeThrough = start;
    m_resume = start;
    calculateDuration();
    // The distribution follows the span: one laid out at another start (where the summary was when the project
    // was made, before a file or a new start date moved the project) lies outside it, and a read of the native
    // file would lay it out again.
    if (m_timephasedData && !m_timephasedData->data().isEmpty() && m_timephasedData->data().first().start() != start)
        m_timephasedData->entryDidChangeStart();
    initUsageDetailValues();
    clearRolledUpSums();
}

void PLTask::clearRolledUpSums()
{
    m_summaryDuration = 0;
    m_summaryActualDuration = 0;
    m_summaryWork = 0;
    m_actualDuration = 0;
    m_work = 0;
    m_actualWork = 0;
    m_overtimeWork = 0;
    m_actualOvertimeWork = 0;
    m_cost = 0;
    m_actualCost = 0;
    m_overtimeCost = 0;
    m_actualOvertimeCost = 0;
}
