/*
 * Builds an assignment that represents a task as a whole. The fixed values are set first and do
 * not depend on a task; project, dates, duration and calendar are then copied from the task once,
 * at creation.
 */
#include "model/assignments/PLSummaryAssignment.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLStringExtensions.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"

std::shared_ptr<PLSummaryAssignment> PLSummaryAssignment::createWithTask(PLTask* task)
{
    auto assignment = std::make_shared<PLSummaryAssignment>();
    assignment->setGuid(newUUIDString());
    assignment->setUid(0);
    assignment->m_task = task;
    assignment->m_resource = nullptr;
    assignment->m_percentWorkComplete = 0;
    assignment->m_units = 100.0;
    assignment->m_unitAccrual = 0;
    assignment->m_work = 0;
    assignment->m_overtimeWork = 0;
    assignment->m_actualStart = PLNoDate;
    assignment->m_actualFinish = PLNoDate;
    assignment->m_delay = 0;
    assignment->m_actualDuration = 0;
    assignment->m_hadCalendarError = false;
    assignment->m_haveCustomFinish = false;
    // A distribution of its own that no entry feeds yet.
    assignment->m_timephasedData = std::make_shared<PLTimephasedData>();
    assignment->setCustomColumnValues({});
    assignment->setCustomStyles({});
    assignment->setRowHeights({});
    // Without a task the result is still usable as an object, but it has no project, no
    // calculation calendar and only default dates, so callers that pass null must expect that.
    if (!task)
        return assignment;
    assignment->setProject(task->project());
    assignment->m_taskStart = task->start();
    assignment->m_start = task->start();
    assignment->m_completeThrough = task->start();
    assignment->m_finish = task->finish();
    assignment->m_duration = task->duration();
    const QString name = QStringLiteral("CalcCalendar");
    // A task without a calendar of its own is calculated with one made from the project, under the
    // same name.
    if (const PLCalendar* calendar = task->calendar())
        assignment->m_calcCalendar = PLCalendar::createWithCalendar(*calendar, name);
    else
        assignment->m_calcCalendar = PLCalendar::createWithProject(task->project(), name);
    return assignment;
}
