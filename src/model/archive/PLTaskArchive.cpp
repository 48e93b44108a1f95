// The task in the keyed archive of the native project file.

#include "foundation/PLArchiveDecodingContext.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDurationFormat.h"
#include "foundation/PLImage.h"
#include "foundation/PLStringExtensions.h"
#include "model/archive/PLEntryArchive.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLFileLink.h"
#include "model/project/PLKanbanColumn.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLRecurringTaskData.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLScopedSwitches.h"
#include "styles/PLColor.h"

#include <limits>

namespace {

// Handed to encodeEntryIdentity on writing. initWithCoder compares the number it reads under
// PLTaskSaveVersion with 32, 34, 37, 38, 40, 41 and 44 to choose how older data is read, so a key
// that changes its meaning needs a higher number here and a new branch there.
constexpr int64_t TaskSaveVersion = 44;

// Gives a plain pointer that keeps nothing alive: the shared pointer it comes from ends with the
// statement, so the task must be owned elsewhere. An object of another class under the key gives
// null.
PLTask* taskReference(PLArchiveReader& coder, const QString& key)
{
    return dynamic_cast<PLTask*>(codingObject(coder.decodeObject(key)).get());
}

/// A number that names no duration format reads as days.
PLDurationFormat checkedDurationFormat(int64_t format)
{
    // The fallback keeps a damaged or unknown number from becoming an enum value that no code
    // handles.
    return durationFormatFromStored(format, PLDurationFormat::Days);
}

} // namespace

// Runs from the class itself up to the root, the order in which a Cocoa keyed archive lists an
// object's class and its superclasses.
QStringList PLTask::archiveClassHierarchy() const
{
    return { archiveClassName(), QStringLiteral("PLDrawableElement"), QStringLiteral("PLEntry"),
        QStringLiteral("NSObject") };
}

void PLTask::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLTask>(className());
}

// Values are found again by key, not by position, so the order here is free but the spelling is
// not: initWithCoder and the decodeArchived helpers repeat these names, and a key changed on one
// side loses its value without an error.
void PLTask::encodeWithCoder(PLArchiveWriter& coder) const
{
    encodeEntryIdentity(*this, coder, className(), TaskSaveVersion);
    coder.encodeInteger(uid(), QStringLiteral("PLTaskUid"));
    coder.encodeObject(stringObject(m_name), QStringLiteral("PLTaskName"));
    coder.encodeInteger(storedValue(m_type), QStringLiteral("PLTaskType"));
    coder.encodeInteger(storedValue(taskMode()), QStringLiteral("PLTaskMode"));
    coder.encodeBool(m_isNull, QStringLiteral("PLTaskIsNull"));
    coder.encodeInt64(m_createDate, QStringLiteral("PLTaskCreateDate"));
    coder.encodeObject(stringObject(m_contact), QStringLiteral("PLTaskContact"));
    coder.encodeObject(stringObject(m_wbsCode), QStringLiteral("PLTaskWBSCode"));
    coder.encodeObject(stringObject(m_wbsLevelString), QStringLiteral("PLTaskWBSLevel"));
    coder.encodeInteger(m_wbsLevel, QStringLiteral("PLTaskWBSLevelInt"));
    coder.encodeObject(stringObject(m_outlineNumber), QStringLiteral("PLTaskOutlineNumber"));
    coder.encodeInteger(m_outlineLevel, QStringLiteral("PLTaskOutlineLevel"));
    // The column goes in by identifier, not as an object; initWithCoder looks it up among the
    // project's columns. An empty identifier there makes the project choose a column for the task.
    if (m_kanbanColumn)
        coder.encodeObject(m_kanbanColumn->identifier(), QStringLiteral("PLTaskKanbanColumnName"));
    coder.encodeInt64(m_start, QStringLiteral("PLTaskStart"));
    coder.encodeInt64(m_actualStart, QStringLiteral("PLTaskActualStart"));
    coder.encodeInt64(m_finish, QStringLiteral("PLTaskFinish"));
    coder.encodeInt64(m_actualFinish, QStringLiteral("PLTaskActualFinish"));
    coder.encodeInteger(m_splitDuration, QStringLiteral("PLTaskSplitDuration"));
    coder.encodeInteger(m_duration, QStringLiteral("PLTaskDuration"));
    coder.encodeInteger(m_actualDuration, QStringLiteral("PLTaskActualDuration"));
    coder.encodeInteger(storedValue(m_durationFormat), QStringLiteral("PLTaskDurationFormat"));
    coder.encodeInteger(m_priority, QStringLiteral("PLTaskPriority"));
    coder.encodeInteger(m_levelingDelay, QStringLiteral("PLTaskLevelingDelay"));
    coder.encodeInteger(storedValue(m_levelingDelayFormat), QStringLiteral("PLTaskLevelingDelayFormat"));
    // The order work, actual work, overtime, actual overtime is shared with decodeArchivedTotals,
    // here and in the cost line below. Swapping two entries on one side would exchange the values
    // of saved files.
    encodeWorkMinutes(coder, className(), { m_work, m_actualWork, m_overtimeWork, m_actualOvertimeWork });
    encodeCostTotals(coder, className(), { m_cost, m_actualCost, m_overtimeCost, m_actualOvertimeCost });
    coder.encodeDouble(m_fixedCost, QStringLiteral("PLTaskFixedCost"));
    coder.encodeInteger(storedValue(m_fixedCostAccrual), QStringLiteral("PLTaskFixedCostAccrual"));
    coder.encodeDouble(m_costBudget, QStringLiteral("PLTaskCostBudget"));
    coder.encodeDouble(m_workBudget, QStringLiteral("PLTaskWorkBudget"));
    coder.encodeObject(stringObject(m_manualStartText), QStringLiteral("PLTaskManualStartText"));
    coder.encodeObject(stringObject(m_manualFinishText), QStringLiteral("PLTaskManualFinishText"));
    coder.encodeObject(stringObject(m_manualDurationText), QStringLiteral("PLTaskManualDurationText"));
    coder.encodeInt64(m_manualStart, QStringLiteral("PLTaskManualStart"));
    coder.encodeInt64(m_manualFinish, QStringLiteral("PLTaskManualFinish"));
    coder.encodeInteger(m_manualDuration, QStringLiteral("PLTaskManualDuration"));
    coder.encodeBool(m_resumeValid, QStringLiteral("PLTaskResumeValid"));
    coder.encodeBool(m_effortDriven, QStringLiteral("PLTaskEffortDriven"));
    coder.encodeBool(m_overAllocated, QStringLiteral("PLTaskOverAllocated"));
    coder.encodeBool(m_milestone, QStringLiteral("PLTaskMilestone"));
    coder.encodeBool(m_summary, QStringLiteral("PLTaskSummary"));
    coder.encodeBool(m_critical, QStringLiteral("PLTaskCritical"));
    coder.encodeBool(m_isExpanded, QStringLiteral("PLTaskIsExpanded"));
    coder.encodeBool(m_inactive, QStringLiteral("PLTaskInactive"));
    coder.encodeInt64(m_earlyStart, QStringLiteral("PLTaskEarlyStart"));
    coder.encodeInt64(m_earlyFinish, QStringLiteral("PLTaskEarlyFinish"));
    coder.encodeInt64(m_lateStart, QStringLiteral("PLTaskLateStart"));
    coder.encodeInt64(m_lateFinish, QStringLiteral("PLTaskLateFinish"));
    // The key is spelled "Trough" here and in decodeArchivedSchedule. Existing files carry this
    // spelling, so changing it would lose their date.
    coder.encodeInt64(m_completeThrough, QStringLiteral("PLTaskCompleteTrough"));
    coder.encodeInt64(m_resume, QStringLiteral("PLTaskResume"));
    coder.encodeInt64(m_deadline, QStringLiteral("PLTaskDeadline"));
    coder.encodeInteger(m_percentComplete, QStringLiteral("PLTaskPercentComplete"));
    coder.encodeInteger(m_percentWorkComplete, QStringLiteral("PLTaskPercentWorkComplete"));
    coder.encodeInteger(storedValue(m_constraintType), QStringLiteral("PLTaskConstraintType"));
    coder.encodeInt64(m_constraintDate, QStringLiteral("PLTaskConstraintDate"));
    // The calendar is stored as its position in the project, so the number has a meaning only
    // together with that project's calendars. A task without a project writes -1, which the reader
    // takes as no calendar of its own.
    const PLProject* owner = project();
    coder.encodeInteger(owner ? owner->indexOfCalendar(calendar()) : -1, QStringLiteral("PLTaskCalendar"));
    coder.encodeBool(m_ignoreResourceCalendar, QStringLiteral("PLTaskIgnoreResourceCalendar"));
    coder.encodeBool(m_hideBar, QStringLiteral("PLTaskHideBar"));
    coder.encodeBool(m_drawRollup, QStringLiteral("PLTaskDrawRollup"));
    coder.encodeObjects(m_tags, QStringLiteral("PLTaskTags"));
    coder.encodeObject(notes(), QStringLiteral("PLTaskNotes"));
    coder.encodeObject(image(), QStringLiteral("PLTaskImage"));
    coder.encodeObject(m_linkData, QStringLiteral("PLTaskLinkData"));
    // These three tasks are referred to, not owned. Conditional encoding writes such a reference
    // only if the other task is in the archive anyway, so archiving one task does not pull in its
    // summary or its hammock ends.
    coder.encodeConditionalObject(unownedCodingPointer(m_summaryTask), QStringLiteral("PLTaskSummaryTask"));
    coder.encodeConditionalObject(unownedCodingPointer(m_hammockTaskStart), QStringLiteral("PLTaskHammockTaskStart"));
    coder.encodeConditionalObject(unownedCodingPointer(m_hammockTaskFinish), QStringLiteral("PLTaskHammockTaskFinish"));
    coder.encodeObject(m_timephasedData, QStringLiteral("PLTaskTimephasedData"));
    coder.encodeObjects(m_taskSections, QStringLiteral("PLTaskSections"));
    coder.encodeObjects(m_baseSections, QStringLiteral("PLTaskBaseSections"));
    encodeBaselines(*this, coder, QStringLiteral("PLTaskBaselines"));
    encodeEntryDictionaries(*this, coder, className(), false);
    coder.encodeBool(m_recurring, QStringLiteral("PLTaskRecurring"));
    coder.encodeBool(m_recurringSummary, QStringLiteral("PLTaskRecurringSummary"));
    coder.encodeObject(m_recurringTaskData, QStringLiteral("PLTaskRecurringData"));
    // The split mark a Microsoft Project file gave; files without the key read as unsplit.
    coder.encodeBool(m_isSplitTask, QStringLiteral("PLTaskIsSplitTask"));
    // The late dates of the network, which the shown ones leave behind for a started task, a summary or the end
    // of a chain when every chain ends critical; files without the keys read the shown ones.
    coder.encodeInt64(m_realLateStart, QStringLiteral("PLTaskRealLateStart"));
    coder.encodeInt64(m_realLateFinish, QStringLiteral("PLTaskRealLateFinish"));
}

// Moves a date by working time, not by calendar days: it measures the working duration from
// oldStart to the date, then lays the same duration out from the project's present start. A date
// 960 working minutes after the old start lands 960 working minutes after the new one, even if a
// weekend now lies between. Without a calculation calendar, a project or either date, the date
// comes back unchanged.
PLDateTime PLTask::templateShiftedDate(PLDateTime date, PLDateTime oldStart) const
{
    PLProject* owner = project();
    if (!m_calcCalendar || !owner || date == PLNoDate || oldStart == PLNoDate)
        return date;
    PLDateData dates;
    resetCalcDates(dates);
    dates.start = oldStart;
    dates.finish = date;
    dates.durationEnumerated = durationEnumerated();
    m_calcCalendar->calculateDuration(dates);
    // Reads m_duration to tell a task of zero length, so decodeArchivedPlan must have run before a
    // date is shifted.
    return m_calcCalendar->startForDate(owner->startDate(), dates.duration, m_duration == 0, durationEnumerated());
}

// The calendar is used without a test, so callers must make sure that m_calcCalendar is set;
// initWithCoder does so through templateMoves. Split time counts as part of the span: 480 minutes
// of duration with a 120-minute split are laid out as 600.
PLDateTime PLTask::templateFinish(PLDateTime start, PLDuration duration) const
{
    PLDateData dates;
    resetCalcDates(dates);
    dates.start = start;
    dates.duration = duration + m_splitDuration;
    dates.durationEnumerated = durationEnumerated();
    m_calcCalendar->calculateFinish(dates);
    return dates.finish;
}

// Reads the version first, since it decides which keys count, then the calendar, the plan, the
// manual values and the schedule, and only then the distribution, which depends on them. Template
// shifts follow, then baselines, relations to other tasks and the Kanban column. Values out of
// range are replaced by defaults, and the result is true on every path.
bool PLTask::initWithCoder(PLArchiveReader& coder)
{
    PLArchiveDecodingContext* context = PLArchiveDecodingContext::fromCoder(coder);
    PLProject* owner = context ? context->project() : nullptr;
    // Stays in force while the fields are half filled. It is lifted by quiet.restore() near the
    // end, or by leaving the function on the early return for old versions.
    PLQuietScope quiet(*this, PLSwitchesOnAtEnd {});
    // Comes first because initPre3TaskWithCoder and templateShiftedDate fetch the owner through
    // project().
    setProject(owner);
    m_isSubProject = false;
    m_isExternal = false;
    m_isSplitTask = false;
    m_status = 0;
    m_summaryTask = nullptr;

    // An absent key reads as 0, so a task without a version takes the path of the oldest files.
    const int64_t version = coder.decodeInteger(QStringLiteral("PLTaskSaveVersion"));
    // Older files get a fresh uid from the project instead of a stored one; without a project it
    // is 0.
    if (version >= 37)
        setUid(coder.decodeInteger(QStringLiteral("PLTaskUid")));
    else
        setUid(owner ? int64_t(owner->newTaskUID()) : 0);
    // initPre3TaskWithCoder fills the whole task by itself. Everything below is skipped for these
    // versions, including the template shifts and the call to taskDidLoad.
    if (version <= 32) {
        initPre3TaskWithCoder(coder);
        return true;
    }

    // A task read from a template becomes part of a new plan: it gets the present time as its
    // creation date, its baselines are reset and its dates are moved. Without a context the task
    // is read as from an ordinary file.
    const bool isTemplate = context && context->isTemplate();
    const int64_t offset = context ? context->offset() : 0;
    const PLDateTime oldStart = context ? context->oldStart() : PLNoDate;
    decodeEntryIdentity(*this, coder, QStringLiteral("PLTaskGuid"), isTemplate);
    m_createDate = isTemplate ? currentDateTime() : coder.decodeInt64(QStringLiteral("PLTaskCreateDate"));

    m_durationFormat = checkedDurationFormat(coder.decodeInteger(QStringLiteral("PLTaskDurationFormat")));
    m_oldDurationFormat = m_durationFormat;

    const int64_t calendarIndex = coder.decodeInteger(QStringLiteral("PLTaskCalendar"));
    m_calendar.reset();
    // m_calendarIndex counts from 1, with 0 for no calendar of its own: a stored 2 becomes 3. The
    // project's own calendar and an index that finds nothing both leave 0.
    m_calendarIndex = 0;
    // The largest integer is ruled out before the 1 is added below, which would overflow.
    if (owner && calendarIndex >= 0 && calendarIndex != std::numeric_limits<int64_t>::max()
        && uint64_t(calendarIndex) != owner->projectCalendarIndex()) {
        m_calendar = owner->calendarAtIndex(calendarIndex);
        m_calendarIndex = m_calendar ? calendarIndex + 1 : 0;
    }
    // The project's shared calculation calendar of the task's calendar rather than a copy per task; loading
    // rebuilds it with the calendars of the task's resources.
    m_calcCalendar.reset();
    // Needs m_calendar from above, and must come before the template shifts below, which do
    // nothing without the calculation calendar.
    rebuildCalcCalendar();

    // Fills m_start, m_finish and m_duration, which the manual fallbacks, the limits on progress
    // and the distribution below rely on.
    decodeArchivedPlan(coder, PLArchivedNumbers::Current);
    m_wbsCode = coder.decodeString(QStringLiteral("PLTaskWBSCode"));
    m_wbsLevelString = coder.decodeString(QStringLiteral("PLTaskWBSLevel"));
    m_wbsLevel = coder.decodeInteger(QStringLiteral("PLTaskWBSLevelInt"));

    const int64_t priority = coder.decodeInteger(QStringLiteral("PLTaskPriority"));
    // Brings priorities on a scale a hundred times larger down to the present one: 50000 becomes
    // 500, while 1000 stays as it is. Versions up to 34 have the result replaced by 500 further
    // down.
    m_priority = priority >= 10000 ? priority / 100 : priority;
    m_levelingDelay = nonNegativeMinutes(coder.decodeInteger(QStringLiteral("PLTaskLevelingDelay")));
    m_levelingDelayFormat = checkedDurationFormat(coder.decodeInteger(QStringLiteral("PLTaskLevelingDelayFormat")));
    decodeArchivedTotals(coder, PLArchivedNumbers::Current);
    m_costBudget = finiteOrZero(coder.decodeDouble(QStringLiteral("PLTaskCostBudget")));
    m_workBudget = finiteOrZero(coder.decodeDouble(QStringLiteral("PLTaskWorkBudget")));

    PLTaskMode mode = PLTaskMode::Automatic;
    m_hammockTaskStart = nullptr;
    m_hammockTaskFinish = nullptr;
    if (version >= 38) {
        m_manualStartText = coder.decodeString(QStringLiteral("PLTaskManualStartText"));
        m_manualFinishText = coder.decodeString(QStringLiteral("PLTaskManualFinishText"));
        m_manualDurationText = coder.decodeString(QStringLiteral("PLTaskManualDurationText"));
        m_manualStart = coder.decodeInt64(QStringLiteral("PLTaskManualStart"));
        m_manualFinish = coder.decodeInt64(QStringLiteral("PLTaskManualFinish"));
        m_manualDuration = coder.decodeInteger(QStringLiteral("PLTaskManualDuration"));
        // Version 44 is the first to store the mode as a number together with the hammock ends.
        // Versions 38 to 43 hold a single flag, so their tasks keep null hammock ends.
        if (version >= 44) {
            mode = enumFromStored(coder.decodeInteger(QStringLiteral("PLTaskMode")), PLTaskMode::Automatic);
            m_hammockTaskStart = taskReference(coder, QStringLiteral("PLTaskHammockTaskStart"));
            m_hammockTaskFinish = taskReference(coder, QStringLiteral("PLTaskHammockTaskFinish"));
        } else {
            mode = coder.decodeBool(QStringLiteral("PLTaskAutoScheduled")) ? PLTaskMode::Manual : PLTaskMode::Automatic;
        }
        // Manual values that were never set take those of the plan. For the duration the mark is
        // -1, because 0 is a valid length and has to survive.
        if (m_manualStart == PLNoDate)
            m_manualStart = m_start;
        if (m_manualFinish == PLNoDate)
            m_manualFinish = m_finish;
        if (m_manualDuration == -1)
            m_manualDuration = m_duration;
    } else {
        m_manualStartText = QString();
        m_manualFinishText = QString();
        m_manualDurationText = QString();
        m_manualStart = m_start;
        m_manualFinish = m_finish;
        m_manualDuration = m_duration;
    }
    // The qualified call goes straight to PLEntry and past any override, as the schedule is not
    // read yet at this point.
    PLEntry::setTaskMode(mode);

    decodeArchivedSchedule(coder, PLArchivedNumbers::Current);
    m_inactive = coder.decodeBool(QStringLiteral("PLTaskInactive"));
    m_resume = coder.decodeInt64(QStringLiteral("PLTaskResume"));
    if (m_completeThrough != PLNoDate && m_completeThrough < m_start)
        m_completeThrough = m_start;
    // Has to follow decodeArchivedSchedule, which sets m_effortDriven from the stored flag and
    // would undo this rule for fixed work.
    if (m_type == PLTaskType::FixedWork)
        m_effortDriven = true;
    // Keeps progress within the plan: 600 minutes done of a 480-minute task read as 480.
    if (m_actualDuration > m_duration)
        m_actualDuration = m_duration;
    // decodeArchivedSchedule leaves PLNoDate for constraint types that take no date, so only a
    // real constraint date is moved.
    if (isTemplate && m_constraintDate != PLNoDate)
        m_constraintDate = templateShiftedDate(m_constraintDate, oldStart);

    // Version 33 is the one that reaches the else branch, since 32 and below have already
    // returned.
    if (version >= 34) {
        m_deadline = coder.decodeInt64(QStringLiteral("PLTaskDeadline"));
        if (isTemplate && m_deadline != PLNoDate)
            m_deadline = templateShiftedDate(m_deadline, oldStart);
    } else {
        m_deadline = PLNoDate;
    }
    // Replaces the priority read above for versions 33 and 34 by the middle value that
    // initPre3TaskWithCoder also sets.
    if (version <= 34)
        m_priority = 500;

    m_ignoreResourceCalendar = coder.decodeBool(QStringLiteral("PLTaskIgnoreResourceCalendar"));
    m_hideBar = coder.decodeBool(QStringLiteral("PLTaskHideBar"));
    m_drawRollup = coder.decodeBool(QStringLiteral("PLTaskDrawRollup"));
    m_tags.clear();
    for (const QVariant& color : coder.decodeArray(QStringLiteral("PLTaskTags"))) {
        if (auto tag = PLColor::colorWithColor(color))
            m_tags.append(tag);
    }

    setNotes(decodeNotes(coder, QStringLiteral("PLTaskNotes")));
    setImage(codingObject<PLImage>(coder.decodeObject(QStringLiteral("PLTaskImage"))));
    m_linkData = codingObject<PLFileLink>(coder.decodeObject(QStringLiteral("PLTaskLinkData")));
    m_timephasedData = codingObject<PLTimephasedData>(coder.decodeObject(QStringLiteral("PLTaskTimephasedData")));
    // adoptAfterDecoding compares the span of the distribution with the start and finish of this
    // task and lays the periods out again where they differ. The dates and the calendar must
    // therefore be final for this stage. A task without a stored distribution gets a new one, so
    // the code below can use the pointer freely.
    if (m_timephasedData)
        m_timephasedData->adoptAfterDecoding(this);
    else
        m_timephasedData = PLTimephasedData::createWithParent(this);

    // For a task that is not scheduled automatically the manual values lead. Periods that disagree
    // with them in length, start or finish are dropped rather than kept beside a different plan.
    if (mode != PLTaskMode::Automatic
        && (m_manualDuration != m_timephasedData->duration() || m_manualStart != m_timephasedData->start()
            || m_manualFinish != m_timephasedData->finish()))
        m_timephasedData->removeAllItems();

    // The offset only decides whether dates move at all. How far they move comes from
    // templateShiftedDate, which works with the old start and the project's new one.
    const bool templateMoves = isTemplate && offset > 0 && m_calcCalendar;
    // A manually scheduled task keeps its dates itself: they move with the project as its actual start does,
    // with or without progress, or the new plan would start today with its tasks where the template had them.
    if (templateMoves && mode == PLTaskMode::Manual) {
        m_manualStart = templateShiftedDate(m_manualStart, oldStart);
        m_manualFinish = templateFinish(m_manualStart, m_manualDuration);
        // With an actual start the shown dates are left to the block below, which places them from
        // that start.
        if (m_actualStart == PLNoDate) {
            m_start = m_manualStart;
            m_finish = m_manualFinish;
            m_timephasedData->entryDidChangeStart();
        }
    }
    // The distribution is told of the new start before its dates are read back, so that m_start
    // and m_finish end up matching the periods as they were laid out.
    if (templateMoves && m_actualStart != PLNoDate) {
        m_actualStart = templateShiftedDate(m_actualStart, oldStart);
        m_start = m_actualStart;
        m_finish = templateFinish(m_start, m_duration);
        if (m_actualFinish != PLNoDate)
            m_actualFinish = m_finish;
        m_timephasedData->entryDidChangeStart();
        m_start = m_timephasedData->start();
        m_finish = m_timephasedData->finish();
    }
    // The distribution has the last word on progress: both values replace those read from the
    // archive. This has to wait until the template shifts above have moved the periods.
    m_completeThrough = m_timephasedData->completeThrough();
    m_resume = m_timephasedData->resume();

    if (isTemplate)
        resetBaselines();
    else
        decodeBaselines(coder, QStringLiteral("PLTaskBaselines"), *this);

    decodeEntryDictionaries(*this, coder, className(), false);
    // Versions up to 40 keep their styles under three keys of the task. Reading them after
    // decodeEntryDictionaries lets them replace whatever it has set.
    if (version <= 40) {
        setCellStyles(decodeMapLeniently(coder, QStringLiteral("PLTaskCellStyles")));
        setBarStyles(decodeMapLeniently(coder, QStringLiteral("PLTaskBarStyles")));
        // The project's style catalogue turns them into styles once the file is read.
        setBoxStyles(decodeMapLeniently(coder, QStringLiteral("PLTaskBoxStyles")));
    }

    m_recurring = coder.decodeBool(QStringLiteral("PLTaskRecurring"));
    m_recurringSummary = coder.decodeBool(QStringLiteral("PLTaskRecurringSummary"));
    m_recurringTaskData = codingObject<PLRecurringTaskData>(coder.decodeObject(QStringLiteral("PLTaskRecurringData")));
    m_isSplitTask = coder.decodeBool(QStringLiteral("PLTaskIsSplitTask"));
    m_workAssignmentsCount = 0;
    // Links, assignments and children are not read from the task's own keys. They start empty here
    // and are filled from the other side, as children do by calling addChildTask on their summary
    // while they are decoded.
    m_predecessorLinks.clear();
    m_successorLinks.clear();
    m_predecessorLinksForCalc.clear();
    m_successorLinksForCalc.clear();
    m_childTasks.clear();
    m_numberedChildCount = -1;
    m_highestChildWbsLevel = -1;
    m_visibleChildTasks.clear();
    m_hammockChildTasksStart.clear();
    m_hammockChildTasksFinish.clear();
    m_assignments.clear();
    m_taskSections.clear();
    m_baseSections.clear();
    m_rollupTasks.clear();

    // shared_from_this throws unless a shared pointer already holds the task, so the reader must
    // create tasks through one.
    if (PLTask* summary = taskReference(coder, QStringLiteral("PLTaskSummaryTask")))
        summary->addChildTask(std::static_pointer_cast<PLTask>(shared_from_this()));

    // The project has read its columns before its tasks.
    m_kanbanColumn = nullptr;
    m_currentKanbanColumn = nullptr;
    if (owner) {
        const QString identifier = coder.decodeString(QStringLiteral("PLTaskKanbanColumnName"));
        // Three cases: no identifier leaves the choice to the project, a known one gives its
        // column, and one the project does not know falls back to the first column, or to null
        // where there are none. The pointer does not own the column.
        if (identifier.isEmpty()) {
            m_kanbanColumn = owner->kanbanColumnForTask(this);
        } else {
            const auto column = owner->kanbanColumnWithIdentifier(identifier);
            m_kanbanColumn = column
                ? column.get()
                : (owner->kanbanColumns().isEmpty() ? nullptr : owner->kanbanColumns().first().get());
        }
    }

    // Lifted before the splits are converted and the project is told, so both meet a task in its
    // normal state.
    quiet.restore();
    if (version <= 41 && m_splitDuration > 0)
        m_timephasedData->convertSplits();
    // Versions 33 to 36, which were given a new uid above, return before the project is told of
    // the task.
    if (version < 37)
        return true;
    // The project is told only while it loads a file itself; a task decoded at another time goes
    // unannounced.
    if (owner && owner->inFileLoad())
        owner->taskDidLoad(*this);
    return true;
}

// Reads versions up to 32 into the present model. Values these files lack get fixed defaults, the
// manual values copy the plan, the splits are entered into a new distribution, and the single set
// of base values becomes baseline 0. The decodeArchived helpers are shared with initWithCoder and
// are told by PLArchivedNumbers::Early to read the older number form.
void PLTask::initPre3TaskWithCoder(PLArchiveReader& coder)
{
    PLProject* owner = project();
    decodeEarlyEntry(*this, coder, className());
    decodeArchivedPlan(coder, PLArchivedNumbers::Early);
    m_createDate = coder.decodeInt64(QStringLiteral("PLTaskCreateDate"));
    m_wbsCode = QString();
    m_wbsLevelString = QString();
    m_wbsLevel = 0;
    m_durationFormat = checkedDurationFormat(coder.decodeInt32(QStringLiteral("PLTaskDurationFormat")));
    PLEntry::setTaskMode(PLTaskMode::Automatic);
    m_manualStart = m_start;
    m_manualFinish = m_finish;
    m_manualDuration = m_duration;
    m_deadline = PLNoDate;
    m_priority = 500;
    m_levelingDelay = 0;
    m_levelingDelayFormat = PLDurationFormat::ElapsedDays;
    decodeArchivedTotals(coder, PLArchivedNumbers::Early);
    decodeArchivedSchedule(coder, PLArchivedNumbers::Early);

    const int64_t calendarIndex = coder.decodeInt32(QStringLiteral("PLTaskCalendar"));
    m_calendar.reset();
    // The index comes from 32 bits, so adding 1 to it below cannot overflow the 64-bit value.
    if (owner && calendarIndex >= 0 && uint64_t(calendarIndex) != owner->projectCalendarIndex())
        m_calendar = owner->calendarAtIndex(calendarIndex);
    m_calendarIndex = calendarIndex >= 0 && m_calendar ? calendarIndex + 1 : 0;
    // Must come before the splits are placed, as applySplit does nothing without the calculation
    // calendar.
    rebuildCalcCalendar();

    m_tags.clear();
    m_ignoreResourceCalendar = coder.decodeBool(QStringLiteral("PLTaskIgnoreResourceCalendar"));
    m_hideBar = coder.decodeBool(QStringLiteral("PLTaskHideBar"));
    m_drawRollup = coder.decodeBool(QStringLiteral("PLTaskDrawRollup"));
    m_linkData = codingObject<PLFileLink>(coder.decodeObject(QStringLiteral("PLTaskLinkData")));
    m_timephasedData = PLTimephasedData::createWithParent(this);
    resetBaselines();

    // The splits of these versions are bar sections or a single stored gap.
    const QList<std::shared_ptr<PLTaskSection>> sections
        = decodeObjectsLeniently<PLTaskSection>(coder, QStringLiteral("PLTaskSections"));
    // Ignores a gap with a missing date and one that is empty or reversed, so damaged split data
    // leaves the task unsplit there.
    auto applySplit = [this](PLDateTime from, PLDateTime to) {
        if (m_calcCalendar && from != PLNoDate && to != PLNoDate && from < to)
            m_timephasedData->addSplitFromDate(from, to, m_calcCalendar.get());
    };
    // Sections take precedence; the single stored gap is read only if there are none.
    if (!sections.isEmpty()) {
        for (const auto& section : sections) {
            if (section->isSplit())
                applySplit(section->start(), section->finish());
        }
    } else if (m_splitDuration > 0) {
        applySplit(coder.decodeInt64(QStringLiteral("PLTaskSplitStart")),
            coder.decodeInt64(QStringLiteral("PLTaskSplitFinish")));
    }
    // Once splits were looked for, the distribution's figures replace the stored ones, also when
    // no gap could be placed. Split time and duration then agree with the periods.
    if (!sections.isEmpty() || m_splitDuration > 0) {
        m_splitDuration = m_timephasedData->splitDuration();
        m_duration = m_timephasedData->duration();
    }
    m_baseSections = decodeObjectsLeniently<PLTaskSection>(coder, QStringLiteral("PLTaskBaseSections"));

    // Relies on resetBaselines above leaving a baseline at index 0.
    const std::shared_ptr<PLBaseline> base = baselineAtIndex(0);
    base->setStart(coder.decodeInt64(QStringLiteral("PLTaskBaseStart")));
    base->setFinish(coder.decodeInt64(QStringLiteral("PLTaskBaseFinish")));
    base->setDuration(nonNegativeMinutes(coder.decodeInt32(QStringLiteral("PLTaskBaseDuration"))));
    const int64_t baseFormat = coder.decodeInt32(QStringLiteral("PLTaskBaseDurationFormat"));
    // A stored 0 stands for no format of its own, and the baseline then shows its duration as the
    // task does.
    base->setDurationFormat(baseFormat == 0 ? m_durationFormat : checkedDurationFormat(baseFormat));
    base->setBaselineWork(std::max(0.0, double(coder.decodeInt32(QStringLiteral("PLTaskBaseWork")))));
    base->setCost(finiteOrZero(coder.decodeFloat(QStringLiteral("PLTaskBaseCost"))));

    m_workAssignmentsCount = 0;
    // Without duration there can be no work and no progress, and without work no share of it done.
    // Checked after the splits, because they may have changed m_duration.
    if (m_duration < 1) {
        m_duration = 0;
        m_actualDuration = 0;
        m_splitDuration = 0;
        m_work = 0;
        m_actualWork = 0;
        m_percentWorkComplete = 0;
        m_completeThrough = m_start;
    } else if (m_work < 1) {
        m_work = 0;
        m_actualWork = 0;
        m_percentWorkComplete = 0;
        m_overtimeWork = 0;
        m_actualOvertimeWork = 0;
    }
    m_predecessorLinks.clear();
    m_successorLinks.clear();
    m_childTasks.clear();
    m_numberedChildCount = -1;
    m_highestChildWbsLevel = -1;
    m_hammockChildTasksStart.clear();
    m_hammockChildTasksFinish.clear();
    m_visibleChildTasks.clear();
    m_assignments.clear();
    m_rollupTasks.clear();
    if (PLTask* summary = taskReference(coder, QStringLiteral("PLTaskSummaryTask")))
        summary->addChildTask(std::static_pointer_cast<PLTask>(shared_from_this()));
    rebuildCalcCalendar();

    // Rebuilds a date that is missing or lies before the start from the work time done: with
    // 480-minute days, 960 minutes of actual duration put it at the end of the second working day.
    // With nothing done it is the start itself.
    if (m_calcCalendar && (m_completeThrough == PLNoDate || m_completeThrough < m_start)) {
        if (m_actualDuration < 1) {
            m_completeThrough = m_start;
        } else {
            PLDateData dates;
            resetCalcDates(dates);
            dates.start = m_start;
            dates.duration = m_actualDuration;
            dates.durationEnumerated = durationEnumerated();
            m_calcCalendar->calculateFinish(dates);
            m_completeThrough = dates.finish;
        }
    }
    // Derived from the final m_completeThrough, not read from the file, so it has to follow the
    // repair above.
    if (m_calcCalendar)
        m_resume = m_calcCalendar->nextStartForDate(m_completeThrough);
    m_currentKanbanColumn = nullptr;
    m_kanbanColumn = nullptr;
    if (owner)
        m_kanbanColumn = owner->kanbanColumnForTask(this);
}

// Reads what both readers need first: names, type, outline, dates and durations. The numbers
// argument selects how whole numbers and durations are stored. An unknown type reads as fixed
// units, and a negative outline level as 0.
void PLTask::decodeArchivedPlan(PLArchiveReader& coder, PLArchivedNumbers numbers)
{
    decodeTexts(coder,
        { { "PLTaskName", &m_name }, { "PLTaskContact", &m_contact }, { "PLTaskOutlineNumber", &m_outlineNumber } });
    m_type = enumFromStored(decodeWholeNumber(coder, QStringLiteral("PLTaskType"), numbers), PLTaskType::FixedUnits);
    m_isNull = coder.decodeBool(QStringLiteral("PLTaskIsNull"));
    m_outlineLevel = std::max<int64_t>(decodeWholeNumber(coder, QStringLiteral("PLTaskOutlineLevel"), numbers), 0);
    decodeDates(coder,
        { { "PLTaskStart", &m_start }, { "PLTaskActualStart", &m_actualStart }, { "PLTaskFinish", &m_finish },
            { "PLTaskActualFinish", &m_actualFinish } });
    decodeDurations(coder, numbers,
        { { "PLTaskSplitDuration", &m_splitDuration }, { "PLTaskDuration", &m_duration },
            { "PLTaskActualDuration", &m_actualDuration } });
}

// The pointers stand in the order in which encodeWithCoder passes the values. An unknown accrual
// reads as prorated, and a fixed cost that is not finite as 0.
void PLTask::decodeArchivedTotals(PLArchiveReader& coder, PLArchivedNumbers numbers)
{
    decodeWorkMinutes(coder, className(), numbers, { &m_work, &m_actualWork, &m_overtimeWork, &m_actualOvertimeWork });
    decodeCostTotals(coder, className(), numbers, { &m_cost, &m_actualCost, &m_overtimeCost, &m_actualOvertimeCost });
    m_fixedCost = finiteOrZero(decodeAmount(coder, QStringLiteral("PLTaskFixedCost"), numbers));
    m_fixedCostAccrual = enumFromStored(
        decodeWholeNumber(coder, QStringLiteral("PLTaskFixedCostAccrual"), numbers), PLCostAccrual::Prorated);
}

// Sets the fields as stored. Rules that tie them to the plan, such as effort-driven fixed work,
// are applied by the callers afterwards.
void PLTask::decodeArchivedSchedule(PLArchiveReader& coder, PLArchivedNumbers numbers)
{
    decodeFlags(coder,
        { { "PLTaskResumeValid", &m_resumeValid }, { "PLTaskEffortDriven", &m_effortDriven },
            { "PLTaskOverAllocated", &m_overAllocated }, { "PLTaskMilestone", &m_milestone },
            { "PLTaskSummary", &m_summary }, { "PLTaskCritical", &m_critical },
            { "PLTaskIsExpanded", &m_isExpanded } });
    decodeDates(coder,
        { { "PLTaskEarlyStart", &m_earlyStart }, { "PLTaskEarlyFinish", &m_earlyFinish },
            { "PLTaskLateStart", &m_lateStart }, { "PLTaskLateFinish", &m_lateFinish },
            { "PLTaskCompleteTrough", &m_completeThrough } });
    // The key is tested first because an absent date would read as 0, not as PLNoDate. The
    // fallback needs m_lateStart, and the one below m_lateFinish, so both follow the dates above.
    m_realLateStart = coder.containsValueForKey(QStringLiteral("PLTaskRealLateStart"))
        ? coder.decodeInt64(QStringLiteral("PLTaskRealLateStart"))
        : m_lateStart;
    m_realLateFinish = coder.containsValueForKey(QStringLiteral("PLTaskRealLateFinish"))
        ? coder.decodeInt64(QStringLiteral("PLTaskRealLateFinish"))
        : m_lateFinish;
    m_percentComplete = checkedPercent(decodeWholeNumber(coder, QStringLiteral("PLTaskPercentComplete"), numbers));
    m_percentWorkComplete
        = checkedPercent(decodeWholeNumber(coder, QStringLiteral("PLTaskPercentWorkComplete"), numbers));
    m_constraintType = enumFromStored(
        decodeWholeNumber(coder, QStringLiteral("PLTaskConstraintType"), numbers), PLConstraintType::AsSoonAsPossible);
    // Depends on the type decoded just before. A date left in the file beside a type that takes
    // none is dropped, so PLNoDate reliably means that there is nothing to shift for a template.
    m_constraintDate
        = constraintHasDate(m_constraintType) ? coder.decodeInt64(QStringLiteral("PLTaskConstraintDate")) : PLNoDate;
    // These two limits have no key in the archive and start wide open: no early limit, and a late
    // one in the distant future.
    m_summaryEarlyConstraintDate = PLNoDate;
    m_summaryLateConstraintDate = PLDistantFutureDateTime;
}
