#include "foundation/PLDateData.h"
#include "foundation/PLDateTime.h"
#include "model/PLProject.h"
#include "model/PLTask.h"
#include "model/PLTimephasedData.h"

#include <QList>

#include <algorithm>

// A summary task spans its children: its dates, spans, durations, work and costs come from them, and its
// late (or early) span with its slack and critical flag. Hammock tasks span the two tasks they follow.

namespace {

void lowerTo(PLDateTime& date, PLDateTime candidate)
{
    if (!isNoDate(candidate) && (isNoDate(date) || candidate < date))
        date = candidate;
}

void raiseTo(PLDateTime& date, PLDateTime candidate)
{
    if (!isNoDate(candidate) && (isNoDate(date) || candidate > date))
        date = candidate;
}

} // namespace

QList<PLTask*> PLTask::summariesBelowChildrenFirst()
{
    QList<PLTask*> ordered;
    forEachSummaryInSubtree([&ordered](PLTask& task) { ordered.append(&task); });
    ordered.removeAll(this);
    std::reverse(ordered.begin(), ordered.end());
    return ordered;
}

void PLTask::clearSummaryValues()
{
    if (!m_summary)
        return;
    m_oldStart = m_start;
    m_oldFinish = m_finish;
    m_oldActualDuration = m_actualDuration;
    m_start = PLDistantFutureDateTime;
    m_earlyStart = PLDistantFutureDateTime;
    m_lateStart = PLDistantFutureDateTime;
    m_realLateStart = PLDistantFutureDateTime;
    m_finish = PLNoDate;
    m_earlyFinish = PLNoDate;
    m_lateFinish = PLNoDate;
    m_realLateFinish = PLNoDate;
    m_completeThrough = PLNoDate;
    m_resume = PLNoDate;
    m_duration = 0;
    clearRolledUpSums();
    m_calcedChildCount = 0;
    setEstimated(false);
    m_earliestDatesValid = false;
    m_latestDatesValid = false;
    m_summaryLateConstraintOk = false;
    m_summaryEarlyConstraintOk = false;
}

void PLTask::calculateSummaryValues(bool recurse)
{
    if (recurse) {
        for (PLTask* summary : summariesBelowChildrenFirst())
            summary->calculateSummaryValues(false);
    }
    if (!m_summary)
        return;
    clearSummaryValues();
    for (const auto& child : std::as_const(m_childTasks)) {
        if (child->isNull())
            continue;
        PLDateTime childStart = child->start();
        PLDateTime childFinish = child->finish();
        if (child->summary() && child->taskMode() == PLTaskMode::Manual) {
            // A manual summary spans its children and its own manual dates.
            childStart = child->calcStart();
            childFinish = child->calcFinish();
            lowerTo(childStart, child->manualStart());
            raiseTo(childFinish, child->manualFinish());
        }
        if (!isNoDate(childStart) && childStart < m_start)
            setStart(childStart);
        if (!isNoDate(childFinish) && (m_finish == PLNoDate || childFinish > m_finish))
            setFinish(childFinish);
        lowerTo(m_earlyStart, child->earlyStart());
        lowerTo(m_lateStart, child->lateStart());
        lowerTo(m_realLateStart, child->realLateStart());
        raiseTo(m_earlyFinish, child->earlyFinish());
        raiseTo(m_lateFinish, child->lateFinish());
        raiseTo(m_realLateFinish, child->realLateFinish());
        if (child->summary()) {
            m_summaryDuration += child->summaryDuration();
            m_summaryWork += child->summaryWork();
            m_summaryActualDuration += child->summaryActualDuration();
        } else {
            m_summaryDuration += double(child->duration());
            m_summaryWork += int64_t(child->work());
            m_summaryActualDuration += double(child->percentComplete()) / 100.0 * double(child->duration());
        }
        m_work += int64_t(child->work());
        m_actualWork += int64_t(child->actualWork());
        m_overtimeWork += int64_t(child->overtimeWork());
        m_actualOvertimeWork += int64_t(child->actualOvertimeWork());
        m_cost += child->cost();
        m_actualCost += child->actualCost();
        m_overtimeCost += child->overtimeCost();
        m_actualOvertimeCost += child->actualOvertimeCost();
        if (!estimated() && child->estimated())
            setEstimated(true);
    }
    if (m_start == PLDistantFutureDateTime)
        m_start = project() ? project()->startDate() : m_oldStart;
    if (m_finish == PLNoDate)
        m_finish = m_start;
    calculateDuration();
    if (taskMode() == PLTaskMode::Manual)
        m_finish = calendarFinishForStart(m_start, m_duration);
    if (m_completeThrough == PLNoDate)
        m_completeThrough = start();
    if (m_resume == PLNoDate)
        m_resume = start();
    for (PLDateTime* date : { &m_earlyStart, &m_realLateStart, &m_lateStart }) {
        if (*date == PLDistantFutureDateTime)
            *date = start();
    }
    for (PLDateTime* date : { &m_earlyFinish, &m_realLateFinish, &m_lateFinish }) {
        if (*date == PLNoDate)
            *date = finish();
    }
    m_timephasedData->removeAllItems();
    calculateProgress();
    calculateFixedCosts();
    rebuildSections();
    m_earliestDatesValid = true;
}

void PLTask::calculateSummaryLateValues(bool recurse)
{
    if (recurse) {
        for (PLTask* summary : summariesBelowChildrenFirst())
            summary->calculateSummaryLateValues(false);
    }
    m_realLateStart = m_lateStart = PLDistantFutureDateTime;
    m_realLateFinish = m_lateFinish = PLNoDate;
    for (const auto& child : std::as_const(m_childTasks)) {
        if (child->isNull())
            continue;
        lowerTo(m_lateStart, child->lateStart());
        lowerTo(m_realLateStart, child->realLateStart());
        raiseTo(m_lateFinish, child->lateFinish());
        raiseTo(m_realLateFinish, child->realLateFinish());
    }
    if (m_lateStart == PLDistantFutureDateTime)
        m_realLateStart = m_lateStart = m_start;
    if (m_lateFinish == PLNoDate)
        m_realLateFinish = m_lateFinish = m_finish;
    m_latestDatesValid = true;
    calculateSlacks();
    calculateCritical();
}

void PLTask::calculateSummaryEarlyValues(bool recurse)
{
    if (recurse) {
        for (PLTask* summary : summariesBelowChildrenFirst())
            summary->calculateSummaryEarlyValues(false);
    }
    m_realEarlyStart = m_earlyStart = PLDistantFutureDateTime;
    m_realEarlyFinish = m_earlyFinish = PLNoDate;
    for (const auto& child : std::as_const(m_childTasks)) {
        if (child->isNull())
            continue;
        lowerTo(m_earlyStart, child->earlyStart());
        lowerTo(m_realEarlyStart, child->realEarlyStart());
        raiseTo(m_earlyFinish, child->earlyFinish());
        raiseTo(m_realEarlyFinish, child->realEarlyFinish());
    }
    if (m_earlyStart == PLDistantFutureDateTime)
        m_realEarlyStart = m_earlyStart = m_start;
    if (m_earlyFinish == PLNoDate)
        m_realEarlyFinish = m_earlyFinish = m_finish;
    calculateSlacks();
    calculateCritical();
}

void PLTask::calculateHammockDates()
{
    if (taskMode() != PLTaskMode::Hammock)
        return;
    const PLTask* startTask = m_hammockTaskStart;
    const PLTask* finishTask = m_hammockTaskFinish;
    if (startTask && finishTask) {
        const PLDateTime start = startTask->start();
        const PLDateTime finish = finishTask->finish();
        if (start != m_start || finish != m_finish) {
            setStart(start);
            setFinish(finish);
            calculateDuration();
            m_cost = m_actualCost = m_overtimeCost = m_actualOvertimeCost = 0;
            m_percentComplete = 0;
            m_percentWorkComplete = 0;
            m_actualDuration = std::min(m_actualDuration, m_duration);
            calculateProgress();
            calculateFixedCosts();
            rebuildSections();
        }
        m_earlyStart = startTask->earlyStart();
        m_lateStart = startTask->lateStart();
        m_earlyFinish = finishTask->earlyFinish();
        m_lateFinish = finishTask->lateFinish();
    }
    // Without both of its tasks the hammock keeps its dates.
    if (isNoDate(m_earlyStart))
        m_earlyStart = m_start;
    if (isNoDate(m_earlyFinish))
        m_earlyFinish = m_finish;
    m_earliestDatesValid = true;
    m_latestDatesValid = true;
}
