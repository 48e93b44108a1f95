#include "foundation/PLCalcCalendarCache.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/project/PLDocumentWindowControllerInterface.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectStateEntry.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

#include <QElapsedTimer>

#include <algorithm>
#include <functional>

// The recalculation of a project: every edit marks the project and calls recalcProject, which recomputes
// the whole schedule from the calculation chain in a fixed order of passes. Nothing is incremental.

namespace {

QString localizedText(const QString& table, const QString& key)
{
    return PLLocalizedString(table, key);
}

QString calculationText(const QString& key)
{
    return localizedText(QStringLiteral("LocalizableStrings"), key);
}

/// Tells the window how far a long recalculation has come: only once it has run for a while, and then at
/// most every tenth of a second, so that short ones cost nothing and long ones do not flood the window.
class RecalcProgress
{
public:
    RecalcProgress(PLDocumentWindowControllerInterface* controller, int stepCount)
        : m_controller(controller)
        , m_stepCount(std::max(stepCount, 1))
    {
        m_clock.start();
    }

    void stepDone()
    {
        ++m_done;
        if (!m_controller)
            return;
        const qint64 now = m_clock.elapsed();
        if (now < FirstReportAfter || now - m_lastReport < ReportInterval)
            return;
        m_lastReport = now;
        m_controller->setCalculationProgress(double(m_done) / double(m_stepCount));
    }

private:
    static constexpr qint64 FirstReportAfter = 200;
    static constexpr qint64 ReportInterval = 100;
    PLDocumentWindowControllerInterface* m_controller;
    int m_stepCount;
    int m_done = 0;
    qint64 m_lastReport = 0;
    QElapsedTimer m_clock;
};

} // namespace

PLCalcCalendarCache& PLProject::calcCalendarCache()
{
    if (!m_calcCalendarCache)
        m_calcCalendarCache = std::make_shared<PLCalcCalendarCache>();
    return *m_calcCalendarCache;
}

void PLProject::recalcProject()
{
    // Whatever was derived from the schedule before (see summaryChildSpans) no longer holds.
    ++m_calculationStamp;
    if (m_deferredRecalc.depth > 0) {
        m_deferredRecalc.rebuild = m_deferredRecalc.rebuild || m_needsRebuild;
        m_deferredRecalc.recalc = m_deferredRecalc.recalc || m_needsRecalc;
        return;
    }
    if (m_haveCircularReference) {
        recalculateWithCircularReference();
        return;
    }
    if (!m_needsRecalc && !m_needsRebuild)
        return;
    showStatus(calculationText(QStringLiteral("Calculating")), PLStatusKind::Working);
    m_errors.clear();
    m_warnings.clear();
    m_alapTasks = PLIndexSet();
    m_tasksWithAlapOrAsap.removeAllObjects();
    if (m_needsRebuild) {
        rebuildSortedTaskList();
    } else {
        for (int64_t index = 0; index < numberOfTasks(); ++index) {
            PLTask* task = m_tasks[index].get();
            task->setID(index);
            task->resetVisited();
            if (task->isReverseScheduled())
                m_tasksWithAlapOrAsap.addObject(task);
        }
    }
    const auto projectTask = this->projectTask();
    if (!projectTask)
        return;
    projectTask->setIsNull(false);
    projectTask->setTaskMode(PLTaskMode::Automatic);
    projectTask->setManualStartText(QString());
    projectTask->setManualFinishText(QString());
    projectTask->setManualDurationText(QString());
    if (numberOfTasks() > 1)
        recalculateTasks();
    else
        recalculateProjectTaskOnly();
}

void PLProject::recalculateWithCircularReference()
{
    checkTasksForCircularReferences();
    m_errors.clear();
    m_warnings.clear();
    m_startDate = PLDistantFutureDateTime;
    m_finishDate = PLNoDate;
    for (int64_t index = 0; index < numberOfTasks(); ++index) {
        PLTask* task = m_tasks[index].get();
        task->setID(index);
        task->resetVisited();
        if (!isNoDate(task->start()))
            m_startDate = std::min(m_startDate, task->start());
        if (!isNoDate(task->finish()))
            m_finishDate = std::max(m_finishDate, task->finish());
    }
    if (const auto projectTask = this->projectTask()) {
        projectTask->setEstimated(false);
        projectTask->setStart(m_startDate);
        projectTask->setFinish(m_finishDate);
        projectTask->calculateDuration();
    }
    m_effectiveStartDate = m_startDate;
    m_effectiveFinishDate = m_finishDate;
    updateTimelineRangeAndNotify(true);
    const QString message = localizedText(QStringLiteral("PLErrorStrings"), QStringLiteral("PLLinkCircularReference"));
    for (const auto& link : std::as_const(m_circularReferences)) {
        PLTask* predecessor = link->predecessor();
        const std::shared_ptr<PLEntry> entry = predecessor ? predecessor->weak_from_this().lock() : nullptr;
        m_errors.append(std::make_shared<PLProjectStateEntry>(entry, message));
    }
    finishCalculationStatus(QStringLiteral("CalculationDisabled"), PLStatusKind::CalculationDisabled, true);
}

void PLProject::recalculateTasks()
{
    const std::shared_ptr<PLTask> projectTask = this->projectTask();
    const PLDateTime previousStart = m_effectiveStartDate;
    const PLDateTime previousFinish = m_effectiveFinishDate;
    m_effectiveStartDate = PLDistantFutureDateTime;
    m_effectiveFinishDate = PLNoDate;
    if (m_scheduleFromStart)
        m_finishDate = m_startDate;
    else
        m_startDate = m_finishDate;

    // The passes in their fixed order; each later one builds on what the earlier ones settled.
    const std::function<void()> passes[] = {
        [this] { doForwardPass(); },
        [this] { doBackwardPass(); },
        [this] { rollUpProjectTask(); },
        [this] { doAlapPass(); },
        [this] { doResourcesPass(); },
    };
    RecalcProgress progress(controller(), int(std::size(passes)));
    for (const auto& pass : passes) {
        pass();
        progress.stepDone();
    }

    m_effectiveStartDate = std::min(m_effectiveStartDate, projectTask->start());
    m_effectiveFinishDate = std::max(m_effectiveFinishDate, projectTask->finish());
    if (const PLDateTime baseStart = projectTask->baseStart(); !isNoDate(baseStart))
        m_effectiveStartDate = std::min(m_effectiveStartDate, baseStart);
    if (const PLDateTime baseFinish = projectTask->baseFinish(); !isNoDate(baseFinish))
        m_effectiveFinishDate = std::max(m_effectiveFinishDate, baseFinish);

    projectTask->calculateProgress();
    projectTask->calculateFixedCosts();
    updateUsageValues();
    projectTask->calculateEVValues();

    const bool spanChanged = m_effectiveStartDate != previousStart || m_effectiveFinishDate != previousFinish;
    if (spanChanged)
        updateTimelineRangeAndNotify(false);
    updateSummaryGraphs();
    if (spanChanged)
        updateTimelineRangeAndNotify(true);
    m_needsRecalc = false;
    refreshProjectState();
    finishCalculationStatus(QStringLiteral("CalculatingDone"), PLStatusKind::Done, true);
}

void PLProject::recalculateProjectTaskOnly()
{
    PLTask& projectTask = *this->projectTask();
    const PLDateTime previousStart = m_effectiveStartDate;
    const PLDateTime previousFinish = m_effectiveFinishDate;
    // An empty project lasts the first working day: 08:00 to 17:00 of the day of its fixed date.
    constexpr int64_t DayStart = 480;
    constexpr int64_t DayFinish = 1020;
    if (m_scheduleFromStart)
        m_finishDate = addMinutesToDate(startOfDay(m_startDate), DayFinish);
    else
        m_startDate = addMinutesToDate(startOfDay(m_finishDate), DayStart);
    projectTask.resetToEmptyProject(m_startDate, m_finishDate);
    projectTask.calculateFixedCosts();
    m_needsRecalc = false;
    m_effectiveStartDate = projectTask.start();
    m_effectiveFinishDate = projectTask.finish();
    doResourcesPass();
    updateSummaryGraphs();
    if (m_effectiveStartDate != previousStart || m_effectiveFinishDate != previousFinish)
        updateTimelineRangeAndNotify(true);
    finishCalculationStatus(QStringLiteral("CalculatingDone"), PLStatusKind::Done, false);
}

void PLProject::refreshProjectState()
{
    // A calendar without working time leaves a task where it was: say so rather than show a date as planned.
    QString noWorkingTime;
    for (const auto& task : std::as_const(m_tasks)) {
        task->updateProjectState();
        if (!task->calcCalendarError())
            continue;
        if (noWorkingTime.isEmpty())
            noWorkingTime
                = localizedText(QStringLiteral("PLErrorStrings"), QStringLiteral("PLTaskCalendarNoWorkingTime"));
        m_warnings.append(std::make_shared<PLProjectStateEntry>(task, noWorkingTime));
    }
    for (const auto& resource : std::as_const(m_resources))
        resource->updateProjectState();
    for (const auto& assignment : std::as_const(m_assignments))
        assignment->updateProjectState();
}

void PLProject::finishCalculationStatus(const QString& key, PLStatusKind kind, bool reloadStates)
{
    const QString text = calculationText(key);
    PLDocumentWindowControllerInterface* windowController = controller();
    if (!windowController) {
        m_lastWarningMessage = text;
        return;
    }
    windowController->setCurrentStatus(text, kind);
    if (reloadStates)
        windowController->reloadProjectStates();
}

// Passes that the engine's later stages fill in. Until then each leaves the dates the tasks hold, so that
// a recalculation keeps the schedule as entered or loaded.

void PLProject::updateUsageValues()
{
    // Every per-day array of the outline, from the project summary task down; a task whose span no array
    // holds is listed as an error and the others are still rebuilt.
    if (const std::shared_ptr<PLTask> projectTask = this->projectTask())
        projectTask->updateUsageDetailValues();
}
