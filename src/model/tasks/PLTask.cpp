/*
 * Creates tasks, sets their starting state, and answers a few questions that follow from that
 * state: the style type, the estimated and elapsed marks, and the record of scheduled dates. The
 * constructor gives every task workable defaults through commonInit. The project factories then
 * take identity and mode from the project, store start, duration and constraint, let the calendar
 * work out the finish, copy the result into the manual, early and late dates, and finish with the
 * remaining project defaults. That order matters, because later steps read the mode, calendar and
 * dates stored by earlier ones.
 */
#include "model/tasks/PLTask.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDurationFormat.h"
#include "foundation/PLStringExtensions.h"
#include "model/project/PLProject.h"
#include "model/timephased/PLTimephasedData.h"

PLTask::PLTask()
{
    commonInit();
}

// The distribution is shared and may outlive the task, so its plain back pointer is cleared here.
// The test leaves alone a distribution that meanwhile belongs to another parent.
PLTask::~PLTask()
{
    if (m_timephasedData && m_timephasedData->parent() == this)
        m_timephasedData->setParent(nullptr);
}

void PLTask::commonInit()
{
    setUid(0);
    setGuid(newUUIDString());
    m_isNull = true;
    m_createDate = currentDateTime();
    m_wbsCode = QLatin1String("");
    m_durationFormat = PLDurationFormat::EstimatedDays;
    m_levelingDelayFormat = PLDurationFormat::ElapsedDays;
    m_oldDurationFormat = m_durationFormat;
    // The qualified call bypasses this class's own setTaskMode, which would move dates between the
    // scheduled and manual fields before they are set.
    PLEntry::setTaskMode(PLTaskMode::Manual);
    m_duration = 1440;
    // Today from the one reading of the clock: making many tasks reads it once each.
    m_start = startOfDay(m_createDate);
    // Plain minute arithmetic, as no calendar exists yet: 1440 minutes put the finish exactly one
    // day after the start.
    m_finish = m_start + m_duration;
    m_completeThrough = m_start;
    m_manualStart = m_start;
    m_manualFinish = m_finish;
    m_manualDuration = m_duration;
    m_manualStartText = QLatin1String("");
    m_manualFinishText = QLatin1String("");
    m_manualDurationText = QLatin1String("");
    m_effortDriven = taskMode() == PLTaskMode::Automatic;
    m_timephasedData = PLTimephasedData::createWithParent(this);
    setRegisterUndo(true);
    setNotify(true);
}

// The project must not be null; both factories test it first. The project is set and the own
// calendar dropped before the calculation calendar is rebuilt, since calendar() then falls back to
// the project's.
void PLTask::initIdentityWithProject(PLProject* project)
{
    setProject(project);
    setUid(int64_t(project->newTaskUID()));
    m_calendar.reset();
    rebuildCalcCalendar();
    m_durationFormat = withEstimated(project->durationFormat(), project->newTasksEstimated());
    PLEntry::setTaskMode(project->newTaskMode());
    // Reads the mode stored just above: the project's default type applies to automatic tasks, any
    // other mode gets fixed units.
    m_type = taskMode() == PLTaskMode::Automatic ? project->newTaskType() : PLTaskType::FixedUnits;
}

void PLTask::finishInitWithProject(PLProject* project)
{
    const bool automatic = taskMode() == PLTaskMode::Automatic;
    m_effortDriven = project->newTaskEffortDriven() && automatic;
    m_critical = true;
    m_fixedCostAccrual = project->defaultFixedCostAccrual();
    m_needsTaskValuesCalculation = true;
    m_timephasedData->removeAllItems();
    // A plain pointer to a column the project owns; null when the project has no columns.
    m_kanbanColumn = project->kanbanColumns().isEmpty() ? nullptr : project->kanbanColumns().first().get();
    m_currentKanbanColumn = nullptr;
}

std::shared_ptr<PLTask> PLTask::taskWithProject(PLProject* project)
{
    auto task = std::make_shared<PLTask>();
    if (!project)
        return task;
    task->initIdentityWithProject(project);
    task->m_duration = project->minutesPerDay();
    // Only an automatic task is pinned to the current date, by a constraint in the project's
    // scheduling direction. A manual one takes the else branch whatever the project's setting.
    if (project->newTasksStartDate() != 0 && task->taskMode() == PLTaskMode::Automatic) {
        task->m_start = project->currentDate();
        task->m_constraintType
            = project->scheduleFromStart() ? PLConstraintType::StartNoEarlierThan : PLConstraintType::StartNoLaterThan;
        task->m_constraintDate = task->m_start;
    } else {
        task->m_start = project->defaultTaskStartDate();
        task->m_constraintType = project->defaultConstraintType();
        task->m_constraintDate = PLNoDate;
    }
    // Start, duration and constraint must be stored by now: the record is filled from the fields,
    // calculateFinish changes only the record, and the finish is then taken back.
    PLDateData dates;
    task->getScheduledDates(dates);
    task->calculateFinish(dates);
    task->m_finish = dates.finish;
    task->m_manualStart = task->m_start;
    task->m_manualFinish = task->m_finish;
    task->m_manualDuration = task->m_duration;
    task->m_completeThrough = task->m_start;
    task->m_earlyStart = task->m_lateStart = task->m_realLateStart = task->m_start;
    task->m_earlyFinish = task->m_lateFinish = task->m_realLateFinish = task->m_finish;
    task->finishInitWithProject(project);
    return task;
}

std::shared_ptr<PLTask> PLTask::taskWithProject(
    PLProject* project, const QString& name, PLDateTime start, PLDuration duration)
{
    auto task = std::make_shared<PLTask>();
    if (!project)
        return task;
    task->initIdentityWithProject(project);
    if (!name.isEmpty()) {
        task->m_name = name;
        task->m_isNull = false;
    }
    // Unlike the placeholder factory, this follows the project's direction and not its default
    // constraint, so the given start is not pinned by a constraint date.
    task->m_constraintType
        = project->scheduleFromStart() ? PLConstraintType::AsSoonAsPossible : PLConstraintType::AsLateAsPossible;
    task->m_constraintDate = PLNoDate;
    task->m_start = start;
    task->m_duration = duration;
    task->m_completeThrough = start;
    PLDateData dates;
    task->getScheduledDates(dates);
    task->calculateFinish(dates);
    task->m_finish = dates.finish;
    task->m_earlyStart = task->m_lateStart = task->m_realLateStart = start;
    task->m_earlyFinish = task->m_lateFinish = task->m_realLateFinish = task->m_finish;
    task->m_manualStart = task->m_start;
    task->m_manualFinish = task->m_finish;
    task->m_manualDuration = task->m_duration;
    // Null texts replace the empty ones from commonInit. An empty start and finish text would mark
    // a manual task as having no dates and hide the ones passed in.
    if (task->taskMode() != PLTaskMode::Automatic) {
        task->m_manualStartText = QString();
        task->m_manualFinishText = QString();
        task->m_manualDurationText = QString();
    }
    task->finishInitWithProject(project);
    return task;
}

std::shared_ptr<PLTask> PLTask::taskWithDemoData()
{
    auto task = std::make_shared<PLTask>();
    task->m_isNull = false;
    task->m_calendar.reset();
    task->m_calcCalendar = PLCalendar::createWithProject(nullptr, PLTaskCalcCalendarName);
    task->m_name = QStringLiteral("Task1");
    task->m_createDate = currentDateTime();
    task->m_contact = QStringLiteral("Alex Sample");
    task->m_duration = 2400;
    task->m_start = todayDateTime() + 480;
    // Filled by hand with only start and duration: 2400 minutes, or 40 hours of work, on a
    // calendar created without a project.
    PLDateData dates;
    dates.start = task->m_start;
    dates.duration = task->m_duration;
    task->calculateFinish(dates);
    task->m_finish = dates.finish;
    task->m_manualStart = task->m_start;
    task->m_manualFinish = task->m_finish;
    task->m_manualDuration = task->m_duration;
    // Set after the dates are stored, and again past the override, so that the mode change does
    // not move them.
    task->PLEntry::setTaskMode(PLTaskMode::Automatic);
    task->m_percentComplete = 30;
    // 2400 / 100 * 30 gives 720 minutes, matching the 30 percent above.
    task->m_actualDuration = task->m_duration / 100 * 30;
    task->m_completeThrough = task->m_start;
    task->m_timephasedData->removeAllItems();
    task->rebuildSections();
    if (!task->m_taskSections.isEmpty())
        task->m_taskSections.first()->setRect(QRectF(0, 0, 150, 17));
    return task;
}

// Summary is tested before milestone, so a summary that also carries the milestone flag is styled
// as a summary. The texts must match those in entryStyles.
QString PLTask::entryTypeString() const
{
    if (m_summary)
        return m_outlineLevel == 0 ? QStringLiteral("PLTaskTypeProjectSummary") : QStringLiteral("PLTaskTypeSummary");
    if (m_milestone)
        return QStringLiteral("PLTaskTypeMilestone");
    return QStringLiteral("PLTaskTypeNormal");
}

QStringList PLTask::entryStyles()
{
    return { QStringLiteral("PLTaskTypeProjectSummary"), QStringLiteral("PLTaskTypeSummary"),
        QStringLiteral("PLTaskTypeMilestone"), QStringLiteral("PLTaskTypeNormal") };
}

bool PLTask::estimated() const
{
    return isEstimated(m_durationFormat);
}

// Passing true for a task at 100 percent clears an existing mark instead of leaving it.
void PLTask::setEstimated(bool estimated)
{
    // A finished task is never estimated.
    m_durationFormat = withEstimated(m_durationFormat, estimated && m_percentComplete != 100);
}

// An unchanged state returns early, which keeps the remembered old format intact. The new format
// is stored before the rebuild because an elapsed duration runs on the project calendar.
void PLTask::setDurationEnumerated(bool enumerated)
{
    if (enumerated == durationEnumerated())
        return;
    m_oldDurationFormat = m_durationFormat;
    m_durationFormat = withElapsed(m_durationFormat, enumerated);
    rebuildCalcCalendar();
}

bool PLTask::durationEnumerated() const
{
    return isElapsed(m_durationFormat);
}

// Copies the stored fields directly, since start(), finish() and duration() may answer a manual
// task's manual values. The elapsed flag is derived from the duration format.
void PLTask::getScheduledDates(PLDateData& dates) const
{
    resetCalcDates(dates);
    dates.start = m_start;
    dates.finish = m_finish;
    dates.duration = m_duration;
    dates.splitDuration = m_splitDuration;
    dates.constraintType = m_constraintType;
    dates.constraintDate = m_constraintDate;
    dates.earlyStart = m_earlyStart;
    dates.earlyFinish = m_earlyFinish;
    dates.lateStart = m_lateStart;
    dates.lateFinish = m_lateFinish;
    dates.durationEnumerated = durationEnumerated();
}
