/*
 * Places one resource on one task and keeps its dates, duration, work and units consistent with a
 * calculation calendar. applyCalendarRule picks that calendar, placeInTask uses it to derive
 * start, finish, duration and work, and the timephased distribution is then created and may write
 * its own results back through timephasedDataDidChange. The date methods go through
 * m_calcCalendar, so it has to exist before anything is placed; elapsed durations bypass it in
 * several of them and count plain minutes. Calendar changes run the same path again: new calendar,
 * then the start, then the distribution. Task and resource are plain pointers that are not owned,
 * while the calendar may be shared with other assignments and must not be edited.
 */
#include "model/assignments/PLAssignment.h"

#include "foundation/PLCalcCalendarCache.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLImage.h"
#include "foundation/PLStringExtensions.h"
#include "model/assignments/PLAssignmentBaseline.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"

#include <algorithm>

namespace {

// The calendars applyCalendarRule obtains all get this name, whether they come from the project's
// cache or are created directly.
const QString AssignmentCalcCalendarName = QStringLiteral("CalcCalendar");

} // namespace

// PLDateData serves as input and output: the span, split and elapsed flag go in, and the calendar
// writes the duration into the same record. A missing calendar or date gives 0, which a caller
// cannot tell from an empty span.
PLDuration PLAssignment::calendarDuration(PLDateTime from, PLDateTime toDate, PLDuration split) const
{
    if (!m_calcCalendar || from == PLNoDate || toDate == PLNoDate)
        return 0;
    PLDateData dates;
    dates.start = from;
    dates.finish = toDate;
    dates.splitDuration = split;
    dates.durationEnumerated = durationEnumerated();
    m_calcCalendar->calculateDuration(dates);
    return dates.duration;
}

// Counterpart of calendarDuration: start, length and split go in and the finish is read back.
// Without a calendar or a start the result is from itself, as if the length were zero.
PLDateTime PLAssignment::calendarFinish(PLDateTime from, PLDuration length, PLDuration split) const
{
    if (!m_calcCalendar || from == PLNoDate)
        return from;
    PLDateData dates;
    dates.start = from;
    dates.duration = length;
    dates.splitDuration = split;
    dates.durationEnumerated = durationEnumerated();
    m_calcCalendar->calculateFinish(dates);
    return dates.finish;
}

// No calculation calendar exists after construction; it comes from applyCalendarRule or
// updateValues. Until then calendarDuration answers 0 and startForDate adds plain minutes.
PLAssignment::PLAssignment()
{
    setGuid(newUUIDString());
    m_timephasedData = PLTimephasedData::createWithParent(this);
}

// The distribution is held by shared pointer and can outlive the assignment, so its link back is
// cleared here. The parent is compared first because the distribution may have been handed to
// another owner, whose link must stay.
PLAssignment::~PLAssignment()
{
    if (m_timephasedData && m_timephasedData->parent() == this)
        m_timephasedData->setParent(nullptr);
}

// Neither a calculation calendar nor a place in the task is set up here, unlike the overload with
// units, which runs commonInit. Without a project the assignment gets no new UID.
std::shared_ptr<PLAssignment> PLAssignment::assignmentWithProject(
    PLProject* project, PLTask* task, PLResource* resource)
{
    auto assignment = std::make_shared<PLAssignment>();
    assignment->setProject(project);
    if (project)
        assignment->setUid(int64_t(project->newAssignmentUID()));
    assignment->m_task = task;
    assignment->m_resource = resource;
    assignment->setRegisterUndo(true);
    assignment->setNotify(true);
    return assignment;
}

// updateValues takes over neither the project nor the GUID, so both are set here; without the
// second the copy would keep the fresh GUID from its constructor.
std::shared_ptr<PLAssignment> PLAssignment::copy() const
{
    auto assignment = std::make_shared<PLAssignment>();
    assignment->setProject(project());
    assignment->setGuid(guid());
    assignment->updateValues(*this);
    return assignment;
}

std::shared_ptr<PLAssignment> PLAssignment::assignmentWithProject(
    PLProject* project, PLTask* task, PLResource* resource, double units)
{
    auto assignment = std::make_shared<PLAssignment>();
    // Set before commonInit because placeInTask multiplies by m_units: 0.5 units on a first work
    // assignment of a 480-minute task give 240 minutes of work.
    assignment->m_units = units;
    assignment->commonInit(project, task, resource);
    // The units given win over a cost resource's fixed units; the calculation keeps those.
    assignment->m_units = units;
    return assignment;
}

std::shared_ptr<PLBaseline> PLAssignment::makeBaseline() const
{
    return std::make_shared<PLAssignmentBaseline>();
}

QList<std::shared_ptr<PLBaseline>> PLAssignment::makeBaselineSet() const
{
    return baselineBlock<PLAssignmentBaseline>();
}

// baselinePlan() supplies start, finish, work and cost; the two budgets are not among them and are
// added to the baseline here.
void PLAssignment::saveBaselineExtras(PLBaseline& baseline) const
{
    baseline.setWorkBudget(m_workBudget);
    baseline.setCostBudget(m_costBudget);
}

// The order matters: calendar, task start, placement, calculation units, then the distribution,
// each step reading what the earlier ones stored. The assignment is not added to the task's list
// here, so placeInTask sees only the assignments that were there before.
void PLAssignment::commonInit(PLProject* project, PLTask* task, PLResource* resource)
{
    setProject(project);
    if (project)
        setUid(int64_t(project->newAssignmentUID()));
    setGuid(newUUIDString());
    m_task = task;
    m_resource = resource;

    // resourceType() answers Material when there is no resource, which is why the tests below
    // check the resource pointer as well.
    const PLResourceType type = resourceType();
    if (resource && type == PLResourceType::Cost) {
        m_units = PLCostResourceUnits;
        m_calcUnits = PLCostResourceUnits;
    }

    if (task) {
        // Must come first: the next statement and placeInTask use m_calcCalendar without a null
        // check.
        applyCalendarRule();
        m_taskStart = m_calcCalendar->startForDate(
            workedTaskStart(task->start()), 0, task->duration() == 0, task->durationEnumerated());
        placeInTask();
    } else {
        applyCalendarRule();
    }

    // Regular work per working minute. A material of 3 units has 180 work, so over 480 minutes it
    // gets 0.375. A zero duration gives 0 instead of a division by zero, and a cost resource keeps
    // the fixed value set above.
    if (resource && type != PLResourceType::Cost)
        m_calcUnits = m_duration > 0 ? (m_work - m_overtimeWork) / double(m_duration) : 0.0;

    // Replaces the distribution the constructor made, now that dates, work and units are in place.
    m_timephasedData = PLTimephasedData::createWithParent(this);
    if (task) {
        PLTimephasedData* taskData = taskTimephasedData();
        if (taskData) {
            // The first work resource on a task that already has work takes over the task's whole
            // distribution, scaled to its units. In other cases only the splits are taken, since
            // the task's work is not this assignment's to claim.
            const bool whole = task->workAssignmentsCount() == 0 && task->work() > 0 && m_calcUnits > 0 && resource
                && type == PLResourceType::Work;
            initTimephasedDataWithTimephasedData(*taskData, m_calcUnits, !whole);
        }
        if (resource)
            timephasedDataDidChange(false);
    }
    setRegisterUndo(true);
    setNotify(true);
}

// Needs m_task, m_calcCalendar, m_taskStart and m_units to be set. The first assignment of a task,
// and a cost in any position, spans the whole task; a later work or material assignment starts
// where the task's completed part ends.
void PLAssignment::placeInTask()
{
    PLCalendar* calendar = m_calcCalendar.get();
    const bool elapsed = m_task->durationEnumerated();
    const PLResourceType type = resourceType();
    if (m_task->assignments().isEmpty() || type == PLResourceType::Cost) {
        m_start = calendar->startForDate(m_taskStart, m_delay, m_task->duration() == 0, elapsed);
        // For a work resource this finish is provisional: it bounds the search for splits below
        // and is then computed again from the duration.
        m_finish = calendar->finishForDate(m_task->finish(), 0, m_task->duration() == 0, elapsed);
        switch (type) {
        case PLResourceType::Material:
            // A material quantity is stored as work at 60 per unit, so 3 units become 180.
            m_work = m_units * 60.0;
            m_duration = calendarDuration(m_start, m_finish, 0);
            break;
        case PLResourceType::Cost:
            m_units = PLCostResourceUnits;
            // Work stands for the cost at the fixed units: a cost of 500 gives 3.0, and a new
            // assignment without a cost gives 0.
            m_work = PLCostResourceUnits * m_cost;
            m_duration = calendarDuration(m_start, m_finish, 0);
            break;
        case PLResourceType::Work: {
            PLTimephasedData* taskData = taskTimephasedData();
            // Splits have to be read before the finish is recomputed, because calendarFinish needs
            // them to place the finish beyond the gaps. The duration itself is the task's and does
            // not include them.
            m_splitDuration = taskData ? taskData->splitDurationInMinutesFromDate(m_start, m_finish, calendar) : 0;
            m_duration = m_task->duration();
            m_work = double(m_duration) * m_units;
            m_finish = calendarFinish(m_start, m_duration, m_splitDuration);
            break;
        }
        }
    } else {
        // Later assignments only take what remains of the task.
        const bool remainingNull = m_task->remainingDuration() == 0;
        // The delay becomes the working time from the task's start to its complete-through date.
        // If 480 of a task's 960 minutes are done, the delay is 480, the start follows it, and a
        // work resource at 1.0 units gets the remaining 480 minutes as both duration and work.
        const PLDateTime doneUntil = calendar->finishForDate(m_task->completeThrough(), 0, remainingNull, elapsed);
        m_delay = calendarDuration(m_taskStart, doneUntil, 0);
        m_start = calendar->startForDate(m_taskStart, m_delay, remainingNull, elapsed);
        if (type == PLResourceType::Work) {
            m_duration = m_task->remainingDuration();
            m_work = double(m_duration) * m_units;
            m_finish = calendarFinish(m_start, m_duration, 0);
        } else {
            m_work = m_units * 60.0;
            m_finish = calendar->finishForDate(m_task->finish(), 0, m_task->duration() == 0, elapsed);
            m_duration = calendarDuration(m_start, m_finish, 0) - m_splitDuration;
        }
    }
    // Nothing is done yet, so both progress dates sit at the start; they are set last because both
    // branches above may move it.
    m_completeThrough = m_start;
    m_resume = m_start;
}

// The first matching rule wins: no task gives the project calendar; a material or cost takes the
// task's calculation calendar; a work resource takes its own calendar, combined with the task's if
// it has one; anything else takes the task's calendar. Where the project or task has no calendar,
// one is created from the project. The dates and distribution are left alone, so callers must
// bring those up to date themselves.
void PLAssignment::applyCalendarRule()
{
    // Calculation calendars are never edited, so assignments whose rule gives the same calendar share one
    // copy from the project's cache instead of each copying it.
    PLProject* owner = project();
    // A null other means base is used alone. Without a project there is no cache, and each call
    // builds a copy of its own.
    const auto copyOf = [owner](const PLCalendar& base, const PLCalendar* other) {
        if (owner)
            return owner->calcCalendarCache().differenceFor(base, other, AssignmentCalcCalendarName);
        auto copy = PLCalendar::createWithCalendar(base, AssignmentCalcCalendarName);
        if (other)
            copy->makeDiffCalendar(*other);
        return copy;
    };
    // The error belongs to the calendar the rule gives now: one given back its working time (another
    // resource calendar, an undo) schedules without it.
    m_hadCalendarError = false;
    if (!m_task) {
        const PLCalendar* projectCalendar = owner ? owner->projectCalendar().get() : nullptr;
        m_calcCalendar = projectCalendar ? copyOf(*projectCalendar, nullptr)
                                         : PLCalendar::createWithProject(owner, AssignmentCalcCalendarName);
        return;
    }
    // Material and cost are used while the task works, at whatever hours its work resources give it: they
    // compute in the task's own calculation calendar, which holds those hours.
    if (m_resource && m_resource->type() != PLResourceType::Work && m_task->calcCalendar()) {
        // This makes the assignment depend on the task's calculation calendar, so it must be
        // refreshed through taskCalcCalendarDidChange when that one is rebuilt. A task that has
        // none yet falls through to the task's ordinary calendar at the end.
        m_calcCalendar = copyOf(*m_task->calcCalendar(), nullptr);
        return;
    }
    PLCalendar* taskCalendar = m_task->calendar();
    if (!m_task->ignoreResourceCalendar() && m_resource && m_resource->type() == PLResourceType::Work
        && m_resource->calendar()) {
        // A task calendar counts as the task's own only with an index above 0. With index 0 the
        // resource's calendar is used alone, even if calendar() returns something.
        const bool ownTaskCalendar = m_task->calendarIndex() > 0 && taskCalendar;
        auto combined = copyOf(*m_resource->calendar(), ownTaskCalendar ? taskCalendar : nullptr);
        // Tested only when two calendars were combined: a resource calendar that has no working
        // time by itself is kept and raises no error.
        if (ownTaskCalendar && combined->workingTimePerWeek() <= 0) {
            // Resource and task have no working time in common: the task's calendar still schedules.
            m_hadCalendarError = true;
            combined = copyOf(*taskCalendar, nullptr);
        }
        m_calcCalendar = combined;
        return;
    }
    m_calcCalendar = taskCalendar ? copyOf(*taskCalendar, nullptr)
                                  : PLCalendar::createWithProject(owner, AssignmentCalcCalendarName);
}

// Only calendars are rebuilt here. Dates and distribution still follow the old hours until the
// caller updates them, as calendarDidChange does.
void PLAssignment::rebuildCalcCalendar()
{
    applyCalendarRule();
    if (m_task)
        m_task->rebuildCalcCalendar();
}

// Work resources return at once because their calendar does not derive from the task's calculation
// calendar.
void PLAssignment::taskCalcCalendarDidChange()
{
    if (!m_task || !m_resource || m_resource->type() == PLResourceType::Work)
        return;
    // The address is compared, not the content: the project's cache hands out the same copy for
    // the same rule, so an equal pointer means the hours did not change.
    const PLCalendar* before = m_calcCalendar.get();
    applyCalendarRule();
    // A manually scheduled task keeps its dates when its hours change (a work resource joins or leaves it), and
    // so do its materials and costs: their periods take the working minutes of those dates in the hours the task
    // now works, in which their days are laid. An automatically scheduled task lays them out again itself.
    if (m_calcCalendar.get() == before || m_task->taskMode() != PLTaskMode::Manual || m_actualWork > 0
        || !m_timephasedData || m_timephasedData->data().isEmpty())
        return;
    // The periods are measured first, since duration and split duration are then read from them.
    // Start and finish are not written here.
    m_timephasedData->measurePeriodsInCalendar();
    m_duration = m_timephasedData->duration();
    m_splitDuration = m_timephasedData->splitDuration();
}

// If two work assignments could start at 08:00 and 10:00 for the date, the answer is 08:00.
// PLNoDate marks that none has been found yet, and if it is still there at the end the date is
// returned unchanged.
PLDateTime PLAssignment::workedTaskStart(PLDateTime date) const
{
    if (!m_task || !m_resource || m_resource->type() == PLResourceType::Work || m_task->ignoreResourceCalendar())
        return date;
    PLDateTime earliest = PLNoDate;
    for (const auto& other : m_task->assignments()) {
        if (!other || other.get() == this || other->resourceType() != PLResourceType::Work)
            continue;
        const PLDateTime start = other->startForDate(date, 0);
        if (earliest == PLNoDate || start < earliest)
            earliest = start;
    }
    return earliest == PLNoDate ? date : earliest;
}

PLTimephasedData* PLAssignment::taskTimephasedData() const
{
    return m_task ? m_task->timephasedData() : nullptr;
}

// Only what is left moves over: of 960 minutes with 240 done, the new assignment gets 720. The old
// distribution is dereferenced and must exist; it is the source for the new one, from which
// timephasedDataDidChange then derives the values without telling the task.
std::shared_ptr<PLAssignment> PLAssignment::assignmentAsReplacementForAssignment(
    PLAssignment& old, PLResource* resource)
{
    auto assignment = std::make_shared<PLAssignment>();
    assignment->setProject(old.project());
    if (old.project())
        assignment->setUid(int64_t(old.project()->newAssignmentUID()));
    assignment->m_task = old.m_task;
    assignment->m_resource = resource;
    assignment->m_units = old.m_units;
    assignment->m_unitAccrual = old.m_unitAccrual;
    assignment->m_work = old.remainingWork();
    assignment->m_overtimeWork = old.remainingOvertimeWork();
    assignment->applyCalendarRule();
    if (PLTask* task = assignment->m_task)
        assignment->m_taskStart = assignment->m_calcCalendar->startForDate(
            task->start(), 0, task->duration() == 0, assignment->durationEnumerated());
    assignment->m_timephasedData = PLTimephasedData::createWithParent(assignment.get(), *old.m_timephasedData);
    assignment->m_oldStart = PLNoDate;
    assignment->timephasedDataDidChange(false);
    // A replacement is filled by its caller: it neither registers undo nor notifies.
    return assignment;
}

// Has to run before the edit, or the old values would equal the new ones. The costs are not kept
// here; setCost and setActualCost remember those.
void PLAssignment::saveValues()
{
    m_oldStart = m_start;
    m_oldFinish = m_finish;
    m_oldDuration = m_duration;
    m_oldSplitDuration = m_splitDuration;
    m_oldUnits = m_units;
    m_oldPeakUnits = m_calcUnits;
    m_oldWork = m_work;
    m_oldOvertimeWork = m_overtimeWork;
    m_oldActualWork = m_actualWork;
    m_oldActualOvertimeWork = m_actualOvertimeWork;
}

// With 600 minutes of work, 120 of them overtime, over 480 minutes, the result is 480 / 480 = 1.0.
void PLAssignment::refreshCalcUnits()
{
    if (m_work > 0 && m_duration > 0 && resourceType() == PLResourceType::Work)
        m_calcUnits = (m_work - m_overtimeWork) / double(m_duration);
}

bool PLAssignment::durationEnumerated() const
{
    return m_task && m_task->durationEnumerated();
}

// The calendar is told whether the duration is zero, so the answer depends on the present
// m_duration; store a new duration before asking. The same holds for the finish and the two
// validating methods below.
PLDateTime PLAssignment::startForDate(PLDateTime date, PLDuration offset) const
{
    if (durationEnumerated() || !m_calcCalendar)
        return addMinutesToDate(date, offset);
    return m_calcCalendar->startForDate(date, offset, m_duration == 0, false);
}

PLDateTime PLAssignment::finishForDate(PLDateTime date, PLDuration offset) const
{
    if (durationEnumerated() || !m_calcCalendar)
        return addMinutesToDate(date, offset);
    return m_calcCalendar->finishForDate(date, offset, m_duration == 0, false);
}

PLDateTime PLAssignment::validateStartForDate(PLDateTime date, bool nextDate) const
{
    // Elapsed time has no non-working hours to move out of, so the date stands as given.
    if (durationEnumerated() || !m_calcCalendar)
        return date;
    return m_calcCalendar->validateStartForDate(date, nextDate, m_duration == 0, false);
}

PLDateTime PLAssignment::validateFinishForDate(PLDateTime date, bool nextDate) const
{
    if (durationEnumerated() || !m_calcCalendar)
        return date;
    return m_calcCalendar->validateFinishForDate(date, nextDate, m_duration == 0, false);
}

PLDuration PLAssignment::delayShownByStart() const
{
    if (!m_task || m_start == PLNoDate || m_task->start() == PLNoDate)
        return m_delay;
    // The task's start is first moved to this assignment's working time, so a start that merely
    // waits for the resource's first working hour does not count as a delay.
    const PLDateTime taskStart = startForDate(m_task->start(), 0);
    if (m_start <= taskStart)
        return m_delay;
    // A start 480 working minutes after the task's gives 480 with a stored delay of 0, but 600
    // with a stored delay of 600.
    return std::max(m_delay, calendarDuration(taskStart, m_start, 0));
}

// Unlike workedTaskStart, this considers the other assignments of any resource type. This
// assignment's own calendar decides only when there are no others.
PLDateTime PLAssignment::taskStartForDate(PLDateTime date, PLDuration offset) const
{
    if (m_task && m_task->ignoreResourceCalendar())
        return m_task->startForDate(date, offset);
    PLDateTime earliest = PLNoDate;
    if (m_task) {
        for (const auto& other : m_task->assignments()) {
            if (!other || other.get() == this)
                continue;
            const PLDateTime start = other->startForDate(date, offset);
            if (earliest == PLNoDate || start < earliest)
                earliest = start;
        }
    }
    return earliest == PLNoDate ? startForDate(date, offset) : earliest;
}

PLDateTime PLAssignment::taskFinishForDate(PLDateTime date, PLDuration offset) const
{
    if (durationEnumerated())
        return addMinutesToDate(date, offset);
    if (!m_task)
        return finishForDate(date, offset);
    // An empty list leaves the answer to the task, while a list holding only this assignment falls
    // back to its own finish. The latest finish is wanted here, where taskStartForDate looks for
    // the earliest start.
    if (!m_task->assignments().isEmpty() && !m_task->ignoreResourceCalendar()) {
        PLDateTime latest = PLNoDate;
        for (const auto& other : m_task->assignments()) {
            if (!other || other.get() == this)
                continue;
            const PLDateTime finish = other->finishForDate(date, offset);
            if (latest == PLNoDate || finish > latest)
                latest = finish;
        }
        return latest == PLNoDate ? finishForDate(date, offset) : latest;
    }
    return m_task->finishForDate(date, offset);
}

PLDuration PLAssignment::durationForDate(PLDateTime date) const
{
    if (date == PLNoDate || m_start == PLNoDate || m_finish == PLNoDate)
        return 0;
    // Whole days are compared, so a time before the start hour on the first day still counts as
    // inside. The window then covers the 1440 minutes from that midnight.
    const PLDateTime day = startOfDay(date);
    if (day < startOfDay(m_start) || day > startOfDay(m_finish))
        return 0;
    return m_timephasedData->durationInMinutesFromDate(day, addMinutesToDate(day, 1440), m_calcCalendar.get());
}

PLDuration PLAssignment::durationInMinutesFromDate(PLDateTime from, PLDateTime toDate) const
{
    return m_timephasedData->durationInMinutesFromDate(from, toDate, m_calcCalendar.get());
}

double PLAssignment::workingTimeInMinutesFromDate(PLDateTime from, PLDateTime toDate) const
{
    return m_timephasedData->workingTimeInMinutesFromDate(from, toDate, m_calcCalendar.get());
}

// The 1440-minute window begins at date itself, not at its midnight as in durationForDate, so pass
// the start of a day to get that day. Materials and costs with a task answer with the task's
// minutes.
int64_t PLAssignment::durationInMinutesForDate(PLDateTime date)
{
    if (resourceType() == PLResourceType::Work || !m_task)
        return m_timephasedData->durationInMinutesFromDate(date, addMinutesToDate(date, 1440), m_calcCalendar.get());
    return m_task->durationInMinutesForDate(date);
}

double PLAssignment::maxWorkInMinutesForDate(PLDateTime date)
{
    // Only a material asks the task here; a cost reads its own distribution, although
    // durationInMinutesForDate sends both to the task.
    if (resourceType() != PLResourceType::Material || !m_task)
        return m_timephasedData->workingTimeInMinutesFromDate(date, addMinutesToDate(date, 1440), m_calcCalendar.get());
    return m_task->maxWorkInMinutesForDate(date);
}

// Copies and restored values both pass through here, so a new value field has to be added or it is
// lost in them. The GUID, the project, the remembered old values, the dialog values and the
// editing delegate are not taken.
void PLAssignment::updateValues(const PLAssignment& other)
{
    setUid(other.uid());
    setID(other.ID());
    m_task = other.m_task;
    m_resource = other.m_resource;
    m_start = other.m_start;
    m_finish = other.m_finish;
    m_duration = other.m_duration;
    m_work = other.m_work;
    m_actualWork = other.m_actualWork;
    m_overtimeWork = other.m_overtimeWork;
    m_actualOvertimeWork = other.m_actualOvertimeWork;
    m_cost = other.m_cost;
    m_actualCost = other.m_actualCost;
    m_overtimeCost = other.m_overtimeCost;
    m_actualOvertimeCost = other.m_actualOvertimeCost;
    m_overAllocated = other.m_overAllocated;

    m_units = other.m_units;
    m_calcUnits = other.m_calcUnits;
    m_unitAccrual = other.m_unitAccrual;
    m_workBudget = other.m_workBudget;
    m_costBudget = other.m_costBudget;
    m_hadCalendarError = other.m_hadCalendarError;
    // The values go into the existing distribution object, so its parent remains this assignment;
    // sharing the pointer would tie it to the other one.
    m_timephasedData->updateValues(other.m_timephasedData.get());

    setNotes(other.notes());
    // The image is copied so that the two assignments do not share one object.
    setImage(other.image() ? other.image()->copy() : nullptr);
    m_tags = other.m_tags;
    setCustomColumnValues(other.customColumnValues());
    setCustomStyles(other.customStyles());
    mergeCellStyles(other.cellStyles());
    setRowHeights(other.rowHeights());
    setICalIdentifiers(other.iCalIdentifiers());
    // Calculation calendars are never edited: the copy shares the one the other assignment calculates with.
    if (other.m_calcCalendar)
        m_calcCalendar = other.m_calcCalendar;
    m_taskStart = other.m_taskStart;
    m_taskFinish = other.m_taskFinish;
    m_actualStart = other.m_actualStart;
    m_actualFinish = other.m_actualFinish;
    m_completeThrough = other.m_completeThrough;
    m_resume = other.m_resume;
    m_delay = other.m_delay;
    m_levelingDelay = other.m_levelingDelay;
    m_levelingDelayFormat = other.m_levelingDelayFormat;
    m_splitDuration = other.m_splitDuration;
    m_actualDuration = other.m_actualDuration;
    m_taskDuration = other.m_taskDuration;
    m_percentWorkComplete = other.m_percentWorkComplete;
    m_remainingCost = other.m_remainingCost;
    m_remainingOvertimeCost = other.m_remainingOvertimeCost;
    m_costRateTable = other.m_costRateTable;
    m_loadedUnits = other.m_loadedUnits;
    m_loadedFinish = other.m_loadedFinish;
    m_confirmed = other.m_confirmed;
    m_responsePending = other.m_responsePending;
    m_updateNeeded = other.m_updateNeeded;
    m_haveCustomFinish = other.m_haveCustomFinish;
    takeBaselineValues(other);
}

// GUID, UID and values play no part: two records of the same resource on the same task are equal
// even with different work.
bool PLAssignment::isEqual(const PLAssignment& other) const
{
    return this == &other || (m_task == other.m_task && m_resource == other.m_resource);
}

PLResourceType PLAssignment::resourceType() const
{
    return m_resource ? m_resource->resourceType() : PLResourceType::Material;
}

PLTaskType PLAssignment::taskType() const
{
    return m_task ? m_task->taskType() : PLTaskType::FixedUnits;
}

PLTaskMode PLAssignment::taskMode() const
{
    return m_task ? m_task->taskMode() : PLEntry::taskMode();
}

void PLAssignment::resourceMaxUnitsDidChange()
{
    // Overtime is left out and the limit itself is allowed: at maximum units 1.0 over 480 minutes,
    // 480 of regular work fits and 600 does not.
    m_overAllocated = m_resource && m_resource->type() == PLResourceType::Work
        && regularWork() > m_resource->maxUnits() * double(m_duration);
}

void PLAssignment::resourceCalendarDidChange()
{
    // Passes false so the task is not told, whereas taskCalendarDidChange passes true.
    calendarDidChange(false);
}

void PLAssignment::taskCalendarDidChange()
{
    calendarDidChange(true);
}

void PLAssignment::calendarDidChange(bool notify)
{
    // Comes first because the start calculations and the distribution below must use the new
    // hours.
    rebuildCalcCalendar();
    // Work already done keeps the start it was done from, whatever the task's mode: the new calendar only
    // schedules what remains (the distribution's calendar reaction).
    if (m_task && !(m_actualWork > 0)) {
        if (m_task->taskMode() == PLTaskMode::Automatic) {
            // The stored dates change only if the task's earliest start falls elsewhere in the new
            // calendar. The task start is stored first and the delay is counted from it.
            const PLDateTime start = startForDate(m_task->calculateEarliestStart(), 0);
            if (start != m_taskStart) {
                m_taskStart = start;
                m_start = startForDate(start, m_delay);
                m_timephasedData->entryDidChangeStart();
            }
        } else {
            // A manual task keeps its dates, also a start before working time: an assignment that starts with it
            // (as Microsoft Project keeps one) goes on starting with it in any calendar.
            const bool withTask = m_delay == 0 && m_start == m_taskStart && m_taskStart == m_task->start();
            // This and withTask must be read before m_taskStart and m_start are overwritten. With
            // a task at 06:00 and work from 08:00, an undelayed assignment that started with the
            // task stays at 06:00 instead of moving to working time.
            const PLDateTime before = m_start;
            m_taskStart = m_task->start();
            m_start = withTask ? m_taskStart : startForDate(m_taskStart, m_delay);
            if (m_start != before)
                m_timephasedData->entryDidChangeStart();
        }
    }
    // Runs even when the start did not move or work is already done, since changed hours alter how
    // the remaining periods are laid out; the derived values are taken from the result afterwards.
    m_timephasedData->entryDidChangeCalendar();
    timephasedDataDidChange(notify);
}

void PLAssignment::resourceCostsDidChange()
{
    calculateCosts();
}
