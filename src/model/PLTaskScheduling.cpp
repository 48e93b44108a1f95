#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLStringExtensions.h"
#include "model/PLAssignment.h"
#include "model/PLLink.h"
#include "model/PLProject.h"
#include "model/PLTask.h"
#include "model/PLTimephasedData.h"

#include <algorithm>
#include <cmath>

// The task's early start under the present links, its duration and progress. The passes of the
// recalculation and the reactions to a changed value build on them.

// Early start

PLDateTime PLTask::calculateStartWithPredecessors(const QList<std::shared_ptr<PLLink>>& links) const
{
    PLDateTime result = PLNoDate;
    for (const auto& link : links) {
        const PLTask* predecessor = link->predecessor();
        if (!predecessor)
            continue;
        _PLDateData dates;
        getScheduledDates(dates);
        const int64_t lag = link->lag();
        auto shifted = [&](PLDateTime base, bool asFinish) {
            if (lag == 0)
                return base;
            if (link->lagEnumerated())
                return addMinutesToDate(base, lag);
            return asFinish ? finishForDate(base, lag) : startForDate(base, lag);
        };
        PLDateTime candidate = dates.start;
        switch (link->type()) {
        case PLLinkType::FinishToFinish:
            dates.finish = validateFinishForDate(shifted(predecessor->finish(), true), false);
            calculateStart(dates);
            candidate = dates.start;
            break;
        case PLLinkType::FinishToStart:
            candidate = validateStartForDate(shifted(predecessor->finish(), false), true);
            break;
        case PLLinkType::StartToFinish:
            dates.finish = validateFinishForDate(shifted(predecessor->start(), false), false);
            calculateStart(dates);
            candidate = dates.start;
            break;
        case PLLinkType::StartToStart:
            candidate = validateStartForDate(shifted(predecessor->start(), false), true);
            break;
        }
        if (result == PLNoDate || candidate > result)
            result = candidate;
    }
    return result;
}

PLDateTime PLTask::calculateEarlyestStart()
{
    PLProject* project = this->project();
    _PLDateData dates;
    getScheduledDates(dates);

    PLDateTime summaryBound = PLNoDate;
    if (m_summaryTask && !m_summaryTask->isProjectTask() && m_summaryTask->summaryEarlyConstraintDate() != PLNoDate)
        summaryBound = validateStartForDate(m_summaryTask->summaryEarlyConstraintDate(), true);
    const PLDateTime predecessorBound = calculateStartWithPredecessors(m_predecessorLinks);
    PLDateTime early = std::max(summaryBound, predecessorBound);
    if (early == PLNoDate) {
        PLDateTime base = project ? project->startDate() : dates.start;
        if (taskMode() == PLTaskMode::Automatic && m_constraintDate != PLNoDate && project
            && m_constraintDate < project->startDate())
            base = m_constraintDate;
        early = startForDate(base, 0);
    }
    if (m_levelingDelay > 0)
        early = addMinutesToDate(early, m_levelingDelay);
    if (early != dates.start) {
        dates.start = early;
        calculateFinish(dates);
    }

    if (taskMode() == PLTaskMode::Automatic) {
        const bool honoured = m_predecessorLinks.isEmpty() || !project || project->honorConstraints();
        const PLDateTime date = m_constraintDate;
        if (honoured && date != PLNoDate) {
            switch (m_constraintType) {
            case PLConstraintType::MustStartOn:
                dates.start = date;
                break;
            case PLConstraintType::MustFinishOn:
                if (dates.finish != date) {
                    dates.finish = date;
                    calculateStart(dates);
                }
                break;
            case PLConstraintType::StartNoEarlierThan:
                if (dates.start < date)
                    dates.start = validateStartForDate(date, true);
                break;
            case PLConstraintType::StartNoLaterThan:
                if (dates.start > date)
                    dates.start = date;
                break;
            case PLConstraintType::FinishNoEarlierThan:
                if (dates.finish < date) {
                    dates.finish = validateFinishForDate(date, true);
                    calculateStart(dates);
                }
                break;
            case PLConstraintType::FinishNoLaterThan:
                if (dates.finish > date) {
                    dates.finish = date;
                    calculateStart(dates);
                }
                break;
            case PLConstraintType::AsSoonAsPossible:
            case PLConstraintType::AsLateAsPossible:
                break;
            }
        }
        const PLTask* parent = m_summaryTask;
        if (honoured && parent && !m_ignoreSummaryConstraint && parent->constraintDate() != PLNoDate) {
            const PLDateTime parentDate = parent->constraintDate();
            if (parent->constraintType() == PLConstraintType::FinishNoLaterThan && dates.finish > parentDate) {
                dates.finish = validateFinishForDate(parentDate, false);
                calculateStart(dates);
            } else if (parent->constraintType() == PLConstraintType::StartNoEarlierThan && dates.start < parentDate) {
                dates.start = validateStartForDate(parentDate, true);
            }
        }
    }
    m_ignoreSummaryConstraint = false;
    return dates.start;
}

// Durations and progress

void PLTask::calculateDuration()
{
    _PLDateData dates;
    getDates(dates);
    if (!m_summary && taskMode() != PLTaskMode::Hammock && m_workAssignmentsCount > 0)
        dates.finish = m_workAssignmentsFinish;
    if (m_calcCalendar)
        m_calcCalendar->calculateDuration(dates);
    else
        dates.duration = std::max<PLDuration>(minutesBetweenDates(dates.start, dates.finish) - dates.splitDuration, 0);
    m_duration = dates.duration;
}

void PLTask::calculateCompleteThrough()
{
    if (!m_summary && !m_assignments.isEmpty())
        return;
    m_completeThrough = m_start;
    m_resume = m_start;
    if (m_duration > 0 && m_actualDuration > 0) {
        if (m_actualDuration >= m_duration) {
            m_completeThrough = m_finish;
            m_resume = m_finish;
        } else {
            m_completeThrough
                = m_timephasedData->calculateFinishForDuration(m_actualDuration, m_start, m_calcCalendar.get());
            m_resume = m_timephasedData->calculateNextStartDateForDate(m_completeThrough, m_calcCalendar.get());
        }
    } else if (m_percentComplete == 100) {
        m_completeThrough = m_finish;
        m_resume = m_finish;
    }
}

void PLTask::calculateProgress()
{
    auto roundedPercent = [](double value) { return int64_t(std::clamp(std::round(value), 0.0, 100.0)); };
    if (m_summary) {
        double ratio = 0;
        if (m_summaryDuration > 0) {
            ratio = m_summaryActualDuration / m_summaryDuration;
        } else {
            ratio = std::all_of(m_childTasks.begin(), m_childTasks.end(),
                        [](const auto& child) { return child->duration() == 0 && child->percentComplete() == 100; })
                ? 1
                : 0;
        }
        m_actualDuration = PLDuration(std::round(double(m_duration) * ratio));
        m_percentComplete = int64_t(std::round(ratio * 100));
        m_actualStart = m_actualDuration > 0 ? m_start : PLNoDate;
    }
    if (m_duration > 0 && m_actualDuration > 0) {
        m_actualStart = m_start;
        if (!m_summary)
            m_percentComplete = roundedPercent(double(m_actualDuration) / double(m_duration) * 100);
        m_actualFinish = m_percentComplete == 100 ? m_finish : PLNoDate;
        calculateCompleteThrough();
        if (m_percentComplete == 100)
            setEstimated(false);
    } else {
        m_completeThrough = m_start;
        m_resume = m_start;
        m_actualFinish = PLNoDate;
        if (m_duration > 0) {
            m_percentComplete = 0;
        } else if (m_percentComplete == 100) {
            m_actualStart = m_start;
            m_actualFinish = m_start;
            setEstimated(false);
        }
    }
    const bool onlyOtherAssignments = !m_assignments.isEmpty() && m_workAssignmentsCount == 0;
    if (m_work > 0 && m_actualWork > 0)
        m_percentWorkComplete = roundedPercent(double(m_actualWork) / double(m_work) * 100);
    else if (m_duration == 0 || onlyOtherAssignments)
        m_percentWorkComplete = m_percentComplete;
    else
        m_percentWorkComplete = 0;
}

// Reactions

void PLTask::updateSectionDates()
{
    rebuildSections();
}

void PLTask::calculateAllValuesFromAssignments()
{
    if (m_summary || m_assignments.isEmpty())
        return;
    PLDateTime start = PLNoDate;
    PLDateTime finish = PLNoDate;
    PLDateTime workFinish = PLNoDate;
    double work = 0;
    double actualWork = 0;
    for (const auto& assignment : m_assignments) {
        const PLTimephasedData* data = assignment->timephasedData();
        if (isNoDate(data->start()))
            continue;
        start = start == PLNoDate ? data->start() : std::min(start, data->start());
        if (!isNoDate(data->finish()))
            finish = finish == PLNoDate ? data->finish() : std::max(finish, data->finish());
        if (assignment->resourceType() == PLResourceType::Work) {
            work += data->work();
            actualWork += data->actualWork();
            if (!isNoDate(data->finish()))
                workFinish = workFinish == PLNoDate ? data->finish() : std::max(workFinish, data->finish());
        }
    }
    if (start != PLNoDate) {
        setStart(start);
        if (finish != PLNoDate)
            setFinish(finish);
    }
    m_workAssignmentsFinish = workFinish != PLNoDate ? workFinish : m_finish;
    if (m_workAssignmentsCount > 0) {
        setWork(work);
        setActualWork(actualWork);
    }
    calculateDuration();
    calculateProgress();
    rebuildSections();
}
