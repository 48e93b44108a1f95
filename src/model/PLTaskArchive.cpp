// The task in the keyed archive of the native project file.

#include "foundation/PLArchiveDecodingContext.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLImage.h"
#include "foundation/PLStringExtensions.h"
#include "model/PLEntryArchive.h"
#include "model/PLFileLink.h"
#include "model/PLKanbanColumn.h"
#include "model/PLProject.h"
#include "model/PLRecurringTaskData.h"
#include "model/PLTask.h"
#include "model/PLTaskBaseline.h"
#include "model/PLTimephasedData.h"
#include "platform/PLArchiveClassRegistry.h"
#include "styles/PLColor.h"

#include <limits>

namespace {

// Writes a task to a keyed archive and restores it from the current layout or older ones.
// encodeWithCoder stores the fields together with a save version, and initWithCoder reads that
// version first to decide which keys to trust and which defaults to use. Versions up to 32 go to
// initPre3TaskWithCoder, which fills the same members from narrower number types and rebuilds
// splits and the first baseline. Both readers need the project and a calculation calendar in place
// before working-time arithmetic, and both attach the task to its summary task instead of reading
// a child list. Undo registration and notifications stay off while the fields are being filled.
constexpr int64_t TaskSaveVersion = 44;
/// Duration formats run from 3 (minutes) to 53; anything else in a file reads as days.
constexpr int64_t FirstDurationFormat = 3;
constexpr int64_t LastDurationFormat = 53;

QString key(const char* name)
{
    return QLatin1String(name);
}

// Passed as a factory to freshBaselines and decodeBaselines, so that these general helpers create
// task baselines without knowing the class.
std::shared_ptr<PLBaseline> newTaskBaseline()
{
    return std::make_shared<PLTaskBaseline>();
}

// Gives null when the decoded object is not a task, because the dynamic cast fails. The result is
// a raw pointer that does not keep the task alive, so something else has to own it.
PLTask* taskReference(PLArchiveReader& coder, const QString& key)
{
    return dynamic_cast<PLTask*>(codingObject(coder.decodeObject(key)).get());
}

// The range is tested on the 64-bit value before it is narrowed, so a huge number cannot wrap into
// a valid format. For example 3 and 53 pass unchanged, while 2 and 54 both become 7.
int32_t checkedDurationFormat(int64_t format)
{
    return format >= FirstDurationFormat && format <= LastDurationFormat ? int32_t(format) : 7;
}

} // namespace

// The order matters: it runs from the task's own class up to the root, the way a keyed archive
// records a class chain.
QStringList PLTask::archiveClassHierarchy() const
{
    return { archiveClassName(), QStringLiteral("PLDrawableElement"), QStringLiteral("PLEntry"),
        QStringLiteral("NSObject") };
}

// Ties the archived class name to PLTask. This has to happen before an archive with tasks is read,
// so that the name can be resolved to this type.
void PLTask::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLTask>(className());
}

// The key strings are the file format. Each one read back by initWithCoder must be spelled the
// same there, and a change in what a key means needs a higher TaskSaveVersion plus a branch for
// the older files.
void PLTask::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeInteger(TaskSaveVersion, key("PLTaskSaveVersion"));
    coder.encodeObject(stringObject(guid()), key("PLTaskGuid"));
    encodeICalIdentifiers(*this, coder);
    coder.encodeInteger(uid(), key("PLTaskUid"));
    coder.encodeObject(stringObject(m_name), key("PLTaskName"));
    coder.encodeInteger(storedValue(m_type), key("PLTaskType"));
    coder.encodeInteger(storedValue(taskMode()), key("PLTaskMode"));
    coder.encodeBool(m_isNull, key("PLTaskIsNull"));
    coder.encodeInt64(m_createDate, key("PLTaskCreateDate"));
    coder.encodeObject(stringObject(m_contact), key("PLTaskContact"));
    coder.encodeObject(stringObject(m_wbsCode), key("PLTaskWBSCode"));
    coder.encodeObject(stringObject(m_wbsLevelString), key("PLTaskWBSLevel"));
    coder.encodeInteger(m_wbsLevel, key("PLTaskWBSLevelInt"));
    coder.encodeObject(stringObject(m_outlineNumber), key("PLTaskOutlineNumber"));
    coder.encodeInteger(m_outlineLevel, key("PLTaskOutlineLevel"));
    // The column is stored by its identifier, not as an object. A task without a column writes no
    // key, and the reader then lets the project choose the column.
    if (m_kanbanColumn)
        coder.encodeObject(m_kanbanColumn->identifier(), key("PLTaskKanbanColumnName"));
    coder.encodeInt64(m_start, key("PLTaskStart"));
    coder.encodeInt64(m_actualStart, key("PLTaskActualStart"));
    coder.encodeInt64(m_finish, key("PLTaskFinish"));
    coder.encodeInt64(m_actualFinish, key("PLTaskActualFinish"));
    coder.encodeInteger(m_splitDuration, key("PLTaskSplitDuration"));
    coder.encodeInteger(m_duration, key("PLTaskDuration"));
    coder.encodeInteger(m_actualDuration, key("PLTaskActualDuration"));
    coder.encodeInteger(m_durationFormat, key("PLTaskDurationFormat"));
    coder.encodeInteger(m_priority, key("PLTaskPriority"));
    coder.encodeInteger(m_levelingDelay, key("PLTaskLevelingDelay"));
    coder.encodeInteger(m_levelingDelayFormat, key("PLTaskLevelingDelayFormat"));
    coder.encodeInteger(m_work, key("PLTaskWork"));
    coder.encodeInteger(m_actualWork, key("PLTaskActualWork"));
    coder.encodeInteger(m_overtimeWork, key("PLTaskOvertimeWork"));
    coder.encodeInteger(m_actualOvertimeWork, key("PLTaskActualOvertimeWork"));
    coder.encodeDouble(m_cost, key("PLTaskCost"));
    coder.encodeDouble(m_actualCost, key("PLTaskActualCost"));
    coder.encodeDouble(m_overtimeCost, key("PLTaskOvertimeCost"));
    coder.encodeDouble(m_actualOvertimeCost, key("PLTaskActualOvertimeCost"));
    coder.encodeDouble(m_fixedCost, key("PLTaskFixedCost"));
    coder.encodeInteger(storedValue(m_fixedCostAccrual), key("PLTaskFixedCostAccrual"));
    coder.encodeDouble(m_costBudget, key("PLTaskCostBudget"));
    coder.encodeDouble(m_workBudget, key("PLTaskWorkBudget"));
    coder.encodeObject(stringObject(m_manualStartText), key("PLTaskManualStartText"));
    coder.encodeObject(stringObject(m_manualFinishText), key("PLTaskManualFinishText"));
    coder.encodeObject(stringObject(m_manualDurationText), key("PLTaskManualDurationText"));
    coder.encodeInt64(m_manualStart, key("PLTaskManualStart"));
    coder.encodeInt64(m_manualFinish, key("PLTaskManualFinish"));
    coder.encodeInteger(m_manualDuration, key("PLTaskManualDuration"));
    coder.encodeBool(m_resumeValid, key("PLTaskResumeValid"));
    coder.encodeBool(m_effortDriven, key("PLTaskEffortDriven"));
    coder.encodeBool(m_overAllocated, key("PLTaskOverAllocated"));
    coder.encodeBool(m_milestone, key("PLTaskMilestone"));
    coder.encodeBool(m_summary, key("PLTaskSummary"));
    coder.encodeBool(m_critical, key("PLTaskCritical"));
    coder.encodeBool(m_isExpanded, key("PLTaskIsExpanded"));
    coder.encodeBool(m_inactive, key("PLTaskInactive"));
    coder.encodeInt64(m_earlyStart, key("PLTaskEarlyStart"));
    coder.encodeInt64(m_earlyFinish, key("PLTaskEarlyFinish"));
    coder.encodeInt64(m_lateStart, key("PLTaskLateStart"));
    coder.encodeInt64(m_lateFinish, key("PLTaskLateFinish"));
    // The spelling of this key is part of the format. Both readers use the same string, so
    // altering it in one place would lose the date.
    coder.encodeInt64(m_completeThrough, key("PLTaskCompleteTrough"));
    coder.encodeInt64(m_resume, key("PLTaskResume"));
    coder.encodeInt64(m_deadline, key("PLTaskDeadline"));
    coder.encodeInteger(m_percentComplete, key("PLTaskPercentComplete"));
    coder.encodeInteger(m_percentWorkComplete, key("PLTaskPercentWorkComplete"));
    coder.encodeInteger(storedValue(m_constraintType), key("PLTaskConstraintType"));
    coder.encodeInt64(m_constraintDate, key("PLTaskConstraintDate"));
    const PLProject* owner = project();
    // The calendar is saved as its position in the project's list, so the order of that list must
    // match when the file is read. Without a project the index is -1, which the readers take as no
    // calendar of the task's own.
    coder.encodeInteger(owner ? owner->indexOfCalendar(calendar()) : -1, key("PLTaskCalendar"));
    coder.encodeBool(m_ignoreResourceCalendar, key("PLTaskIgnoreResourceCalendar"));
    coder.encodeBool(m_hideBar, key("PLTaskHideBar"));
    coder.encodeBool(m_drawRollup, key("PLTaskDrawRollup"));
    coder.encodeObjects(m_tags, key("PLTaskTags"));
    coder.encodeObject(notes(), key("PLTaskNotes"));
    coder.encodeObject(image(), key("PLTaskImage"));
    coder.encodeObject(m_linkData, key("PLTaskLinkData"));
    // The summary task and the two hammock tasks are not owned by this task. A conditional
    // reference in a keyed archive keeps the link without pulling the target in, so the target is
    // stored only if something else encodes it fully. Readers must therefore accept null here.
    coder.encodeConditionalObject(unownedCodingPointer(m_summaryTask), key("PLTaskSummaryTask"));
    coder.encodeConditionalObject(unownedCodingPointer(m_hammockTaskStart), key("PLTaskHammockTaskStart"));
    coder.encodeConditionalObject(unownedCodingPointer(m_hammockTaskFinish), key("PLTaskHammockTaskFinish"));
    coder.encodeObject(m_timephasedData, key("PLTaskTimephasedData"));
    coder.encodeObjects(m_taskSections, key("PLTaskSections"));
    coder.encodeObjects(m_baseSections, key("PLTaskBaseSections"));
    coder.encodeObjects(m_baselines, key("PLTaskBaselines"));
    encodeEntryDictionaries(*this, coder, className(), false);
    coder.encodeBool(m_recurring, key("PLTaskRecurring"));
    coder.encodeBool(m_recurringSummary, key("PLTaskRecurringSummary"));
    coder.encodeObject(m_recurringTaskData, key("PLTaskRecurringData"));
}

// Moves a date from a template to the new project by keeping its working-time distance from the
// old start. The distance is measured in the calculation calendar and laid off from the project's
// start date. A deadline 2400 working minutes after oldStart thus lands 2400 working minutes after
// the new start, whatever weekends lie between. Without a calendar, a project or either date, the
// date comes back unchanged. m_duration must already be read, since zero-length tasks are passed
// on as a special case.
PLDateTime PLTask::templateShiftedDate(PLDateTime date, PLDateTime oldStart) const
{
    PLProject* owner = project();
    if (!m_calcCalendar || !owner || date == PLNoDate || oldStart == PLNoDate)
        return date;
    _PLDateData dates;
    resetCalcDates(dates);
    dates.start = oldStart;
    dates.finish = date;
    dates.durationEnumerated = durationEnumerated();
    m_calcCalendar->calculateDuration(dates);
    return m_calcCalendar->startForDate(owner->startDate(), dates.duration, m_duration == 0, durationEnumerated());
}

// Fills the task in a fixed order: identity, calendar, plain fields, manual values, template
// shifts, timephased data, baselines, then links to other objects. Later steps use members set by
// earlier ones, so moving a block can change results. Bad values are replaced by usable ones
// instead of stopping the load, and each path returns true.
bool PLTask::initWithCoder(PLArchiveReader& coder)
{
    PLArchiveDecodingContext* context = PLArchiveDecodingContext::fromCoder(coder);
    PLProject* owner = context ? context->project() : nullptr;
    // Loading must not fill the undo stack or inform observers about a half-read task. Both
    // switches are turned on again before each return, and a new early return would have to do the
    // same.
    setRegisterUndo(false);
    setNotify(false);
    // The project is set before anything else is read, because the calendar lookup, the date
    // shifting and initPre3TaskWithCoder get it through project().
    setProject(owner);
    m_isSubProject = false;
    m_isExternal = false;
    m_isSplitTask = false;
    m_status = 0;
    m_summaryTask = nullptr;

    const int64_t version = coder.decodeInteger(key("PLTaskSaveVersion"));
    // Stored uids are used from version 37 on. A task from an older file gets a fresh one from the
    // project, or 0 when there is no project.
    if (version >= 37)
        setUid(coder.decodeInteger(key("PLTaskUid")));
    else
        setUid(owner ? int64_t(owner->newTaskUID()) : 0);
    // From here on the version is at least 33, so the checks below only separate the versions from
    // 33 to 44. The older reader depends on the project and uid set above.
    if (version <= 32) {
        initPre3TaskWithCoder(coder);
        setRegisterUndo(true);
        setNotify(true);
        return true;
    }

    const bool isTemplate = context && context->isTemplate();
    const int64_t offset = context ? context->offset() : 0;
    const PLDateTime oldStart = context ? context->oldStart() : PLNoDate;
    decodeEntryIdentity(*this, coder, key("PLTaskGuid"), isTemplate);
    // A task created from a template counts as new, so it gets the present time instead of the
    // template's creation date.
    m_createDate = isTemplate ? currentDateTime() : coder.decodeInt64(key("PLTaskCreateDate"));

    m_durationFormat = checkedDurationFormat(coder.decodeInteger(key("PLTaskDurationFormat")));
    m_oldDurationFormat = m_durationFormat;

    const int64_t calendarIndex = coder.decodeInteger(key("PLTaskCalendar"));
    m_calendar.reset();
    m_calendarIndex = 0;
    // The task gets a calendar of its own only for a real index that differs from the project
    // calendar's. The largest 64-bit integer is excluded because Foundation uses it as its "not
    // found" index.
    if (owner && calendarIndex >= 0 && calendarIndex != std::numeric_limits<int64_t>::max()
        && uint64_t(calendarIndex) != owner->projectCalendarIndex()) {
        m_calendar = owner->calendarAtIndex(calendarIndex);
        // Kept one higher than the stored index so that 0 can mean no own calendar: stored index 2
        // becomes 3, and a failed lookup gives 0.
        m_calendarIndex = m_calendar ? calendarIndex + 1 : 0;
    }
    m_calcCalendar.reset();
    // The calculation calendar is built from whichever calendar applies once m_calendar is
    // settled. It has to exist before the template dates are shifted, as templateShiftedDate
    // returns dates untouched without it.
    if (PLCalendar* base = calendar())
        m_calcCalendar = PLCalendar::createWithCalendar(*base, QStringLiteral("TaskCalcCalendar"));

    m_name = coder.decodeString(key("PLTaskName"));
    m_type = enumFromStored(coder.decodeInteger(key("PLTaskType")), PLTaskType::FixedUnits);
    m_isNull = coder.decodeBool(key("PLTaskIsNull"));
    m_contact = coder.decodeString(key("PLTaskContact"));
    m_wbsCode = coder.decodeString(key("PLTaskWBSCode"));
    m_wbsLevelString = coder.decodeString(key("PLTaskWBSLevel"));
    m_wbsLevel = coder.decodeInteger(key("PLTaskWBSLevelInt"));
    m_outlineNumber = coder.decodeString(key("PLTaskOutlineNumber"));
    m_outlineLevel = std::max<int64_t>(coder.decodeInteger(key("PLTaskOutlineLevel")), 0);
    m_splitDuration = nonNegativeMinutes(coder.decodeInteger(key("PLTaskSplitDuration")));
    m_duration = nonNegativeMinutes(coder.decodeInteger(key("PLTaskDuration")));
    m_actualDuration = nonNegativeMinutes(coder.decodeInteger(key("PLTaskActualDuration")));
    m_start = coder.decodeInt64(key("PLTaskStart"));
    m_actualStart = coder.decodeInt64(key("PLTaskActualStart"));
    m_finish = coder.decodeInt64(key("PLTaskFinish"));
    m_actualFinish = coder.decodeInt64(key("PLTaskActualFinish"));

    const int64_t priority = coder.decodeInteger(key("PLTaskPriority"));
    // Values of 10000 and more are taken to be on a scale a hundred times larger: 50000 becomes
    // 500, while 9999 stays as it is.
    m_priority = priority >= 10000 ? priority / 100 : priority;
    m_levelingDelay = nonNegativeMinutes(coder.decodeInteger(key("PLTaskLevelingDelay")));
    m_levelingDelayFormat = checkedDurationFormat(coder.decodeInteger(key("PLTaskLevelingDelayFormat")));
    m_work = nonNegativeMinutes(coder.decodeInteger(key("PLTaskWork")));
    m_actualWork = nonNegativeMinutes(coder.decodeInteger(key("PLTaskActualWork")));
    m_overtimeWork = nonNegativeMinutes(coder.decodeInteger(key("PLTaskOvertimeWork")));
    m_actualOvertimeWork = nonNegativeMinutes(coder.decodeInteger(key("PLTaskActualOvertimeWork")));
    m_cost = finiteOrZero(coder.decodeDouble(key("PLTaskCost")));
    m_actualCost = finiteOrZero(coder.decodeDouble(key("PLTaskActualCost")));
    m_overtimeCost = nonNegativeOrZero(coder.decodeDouble(key("PLTaskOvertimeCost")));
    m_actualOvertimeCost = nonNegativeOrZero(coder.decodeDouble(key("PLTaskActualOvertimeCost")));
    m_fixedCost = finiteOrZero(coder.decodeDouble(key("PLTaskFixedCost")));
    m_fixedCostAccrual = enumFromStored(coder.decodeInteger(key("PLTaskFixedCostAccrual")), PLCostAccrual::Prorated);
    m_costBudget = finiteOrZero(coder.decodeDouble(key("PLTaskCostBudget")));
    m_workBudget = finiteOrZero(coder.decodeDouble(key("PLTaskWorkBudget")));

    PLTaskMode mode = PLTaskMode::Automatic;
    // Cleared first because versions below 44 hold no hammock links, and those branches never
    // assign the two pointers.
    m_hammockTaskStart = nullptr;
    m_hammockTaskFinish = nullptr;
    if (version >= 38) {
        m_manualStartText = coder.decodeString(key("PLTaskManualStartText"));
        m_manualFinishText = coder.decodeString(key("PLTaskManualFinishText"));
        m_manualDurationText = coder.decodeString(key("PLTaskManualDurationText"));
        m_manualStart = coder.decodeInt64(key("PLTaskManualStart"));
        m_manualFinish = coder.decodeInt64(key("PLTaskManualFinish"));
        m_manualDuration = coder.decodeInteger(key("PLTaskManualDuration"));
        // Version 44 introduced the stored mode with its hammock links. Versions 38 to 43 carry
        // only a boolean, so they can tell just two modes apart.
        if (version >= 44) {
            mode = enumFromStored(coder.decodeInteger(key("PLTaskMode")), PLTaskMode::Automatic);
            m_hammockTaskStart = taskReference(coder, key("PLTaskHammockTaskStart"));
            m_hammockTaskFinish = taskReference(coder, key("PLTaskHammockTaskFinish"));
        } else {
            mode = coder.decodeBool(key("PLTaskAutoScheduled")) ? PLTaskMode::Manual : PLTaskMode::Automatic;
        }
        // Manual values that were never set follow the scheduled ones, with PLNoDate marking an
        // unset date and -1 an unset duration. This relies on m_start, m_finish and m_duration
        // having been read above. With a stored -1 and a duration of 480, the manual duration
        // becomes 480.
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
    // The qualified call runs the base class version directly and bypasses any override, so only
    // the base handling of the mode takes place on this partly loaded task.
    PLEntry::setTaskMode(mode);

    m_resumeValid = coder.decodeBool(key("PLTaskResumeValid"));
    m_effortDriven = coder.decodeBool(key("PLTaskEffortDriven"));
    m_overAllocated = coder.decodeBool(key("PLTaskOverAllocated"));
    m_milestone = coder.decodeBool(key("PLTaskMilestone"));
    m_summary = coder.decodeBool(key("PLTaskSummary"));
    m_critical = coder.decodeBool(key("PLTaskCritical"));
    m_isExpanded = coder.decodeBool(key("PLTaskIsExpanded"));
    m_inactive = coder.decodeBool(key("PLTaskInactive"));
    m_earlyStart = coder.decodeInt64(key("PLTaskEarlyStart"));
    m_earlyFinish = coder.decodeInt64(key("PLTaskEarlyFinish"));
    m_lateStart = coder.decodeInt64(key("PLTaskLateStart"));
    m_lateFinish = coder.decodeInt64(key("PLTaskLateFinish"));
    m_realLateStart = m_lateStart;
    m_realLateFinish = m_lateFinish;
    m_completeThrough = coder.decodeInt64(key("PLTaskCompleteTrough"));
    m_resume = coder.decodeInt64(key("PLTaskResume"));
    if (m_completeThrough != PLNoDate && m_completeThrough < m_start)
        m_completeThrough = m_start;

    m_percentComplete = checkedPercent(coder.decodeInteger(key("PLTaskPercentComplete")));
    m_percentWorkComplete = checkedPercent(coder.decodeInteger(key("PLTaskPercentWorkComplete")));
    m_constraintType
        = enumFromStored(coder.decodeInteger(key("PLTaskConstraintType")), PLConstraintType::AsSoonAsPossible);
    // Only constraint types stored at or above MustStartOn keep a date. For the others a date in
    // the file is dropped, so a leftover value cannot take effect. The test depends on the numeric
    // order of the enum.
    m_constraintDate = storedValue(m_constraintType) >= storedValue(PLConstraintType::MustStartOn)
        ? coder.decodeInt64(key("PLTaskConstraintDate"))
        : PLNoDate;
    // These limits are not read from the file. They start wide open, with no earliest date and the
    // latest one in the distant future.
    m_summaryEarlyConstraintDate = PLNoDate;
    m_summaryLateConstraintDate = PLDistantFutureDateTime;
    // Fixed-work tasks are effort driven whatever flag was stored.
    if (m_type == PLTaskType::FixedWork)
        m_effortDriven = true;
    // Completed time cannot exceed the whole: an actual duration of 600 on a task of 480 is cut to
    // 480.
    if (m_actualDuration > m_duration)
        m_actualDuration = m_duration;
    if (isTemplate && m_constraintDate != PLNoDate)
        m_constraintDate = templateShiftedDate(m_constraintDate, oldStart);

    if (version >= 34) {
        m_deadline = coder.decodeInt64(key("PLTaskDeadline"));
        if (isTemplate && m_deadline != PLNoDate)
            m_deadline = templateShiftedDate(m_deadline, oldStart);
    } else {
        // Only version 33 gets here, since older files have already left through the other reader.
        m_deadline = PLNoDate;
    }
    // Replaces the priority decoded above for versions 33 and 34, so the scaling by 100 only has
    // an effect from version 35 on.
    if (version <= 34)
        m_priority = 500;

    m_ignoreResourceCalendar = coder.decodeBool(key("PLTaskIgnoreResourceCalendar"));
    m_hideBar = coder.decodeBool(key("PLTaskHideBar"));
    m_drawRollup = coder.decodeBool(key("PLTaskDrawRollup"));
    m_tags.clear();
    for (const QVariant& color : coder.decodeArray(key("PLTaskTags"))) {
        // An entry that cannot be turned into a colour is skipped, so the list may end up shorter
        // than the stored array.
        if (auto tag = PLColor::colorWithColor(color))
            m_tags.append(tag);
    }

    setNotes(decodeNotes(coder, key("PLTaskNotes")));
    setImage(codingObject<PLImage>(coder.decodeObject(key("PLTaskImage"))));
    m_linkData = codingObject<PLFileLink>(coder.decodeObject(key("PLTaskLinkData")));
    m_timephasedData = codingObject<PLTimephasedData>(coder.decodeObject(key("PLTaskTimephasedData")));
    // After this step the task always has timephased data tied to it, which the code below relies
    // on by using the pointer without a check. New data is created only now, when the dates and
    // durations it may draw on have been read.
    if (m_timephasedData)
        m_timephasedData->adoptAfterDecoding(this);
    else
        m_timephasedData = PLTimephasedData::createWithParent(this);

    // For a task that is not automatic, the manual values are decisive. If the stored timephased
    // data differs in start, finish or duration, for example 480 against a manual 960, its items
    // describe another schedule and are removed.
    if (mode != PLTaskMode::Automatic
        && (m_manualDuration != m_timephasedData->duration() || m_manualStart != m_timephasedData->start()
            || m_manualFinish != m_timephasedData->finish()))
        m_timephasedData->removeAllItems();

    // A started template task is moved as a whole. Its actual start is shifted, the start is
    // pinned to it, and the finish is calculated over duration plus splits, so 480 minutes with a
    // 120 minute split span 600 working minutes. An actual finish is only updated if there was
    // one.
    if (isTemplate && m_actualStart != PLNoDate && offset > 0 && m_calcCalendar) {
        m_actualStart = templateShiftedDate(m_actualStart, oldStart);
        m_start = m_actualStart;
        _PLDateData dates;
        resetCalcDates(dates);
        dates.start = m_start;
        dates.duration = m_duration + m_splitDuration;
        dates.durationEnumerated = durationEnumerated();
        m_calcCalendar->calculateFinish(dates);
        m_finish = dates.finish;
        if (m_actualFinish != PLNoDate)
            m_actualFinish = m_finish;
        // The timephased data must hear of the move after m_start and m_finish are set. Its own
        // start and finish are then copied back, so that task and data agree.
        m_timephasedData->entryDidChangeStart();
        m_start = m_timephasedData->start();
        m_finish = m_timephasedData->finish();
    }
    // The timephased data has the last word on progress, so these two lines replace the dates
    // decoded earlier.
    m_completeThrough = m_timephasedData->completeThrough();
    m_resume = m_timephasedData->resume();

    // Baselines saved in a template belong to the old schedule, so the new task receives fresh
    // ones.
    if (isTemplate)
        m_baselines = freshBaselines(newTaskBaseline);
    else
        m_baselines = decodeBaselines(coder, key("PLTaskBaselines"), *this, newTaskBaseline);
    for (const auto& baseline : std::as_const(m_baselines))
        baseline->setEntry(this);

    decodeEntryDictionaries(*this, coder, className(), false);
    // Applies to versions 33 to 40, which keep the three style maps under task keys of their own.
    if (version <= 40) {
        setCellStyles(decodeMapLeniently(coder, key("PLTaskCellStyles")));
        setBarStyles(decodeMapLeniently(coder, key("PLTaskBarStyles")));
        // The project's style catalogue turns them into styles once the file is read.
        setBoxStyles(decodeMapLeniently(coder, key("PLTaskBoxStyles")));
    }

    m_recurring = coder.decodeBool(key("PLTaskRecurring"));
    m_recurringSummary = coder.decodeBool(key("PLTaskRecurringSummary"));
    m_recurringTaskData = codingObject<PLRecurringTaskData>(coder.decodeObject(key("PLTaskRecurringData")));
    m_lastRowIndex = -1;
    m_workAssignmentsCount = 0;
    // Links and assignments are not restored here, so these lists start empty. Children are not
    // listed in the archive either: each child adds itself through its summary reference when it
    // is read.
    m_predecessorLinks.clear();
    m_successorLinks.clear();
    m_predecessorLinksForCalc.clear();
    m_successorLinksForCalc.clear();
    m_childTasks.clear();
    m_numberedChildCount = -1;
    m_visibleChildTasks.clear();
    m_hammockChildTasksStart.clear();
    m_hammockChildTasksFinish.clear();
    m_assignments.clear();
    m_taskSections.clear();
    m_baseSections.clear();
    m_rollupTasks.clear();

    // The child attaches itself to its parent once its own fields are filled. shared_from_this
    // requires that a shared pointer already owns this task, so it cannot be decoded into a plain
    // local object.
    if (PLTask* summary = taskReference(coder, key("PLTaskSummaryTask")))
        summary->addChildTask(std::static_pointer_cast<PLTask>(shared_from_this()));

    // The project has read its columns before its tasks.
    m_kanbanColumn = nullptr;
    m_currentKanbanColumn = nullptr;
    if (owner) {
        const QString identifier = coder.decodeString(key("PLTaskKanbanColumnName"));
        if (identifier.isEmpty()) {
            m_kanbanColumn = owner->kanbanColumnForTask(this);
        } else {
            // An identifier the project does not know falls back to the first column, or to null
            // if there are no columns. The member is a raw pointer, so the column must stay alive
            // in the project.
            const auto column = owner->kanbanColumnWithIdentifier(identifier);
            m_kanbanColumn = column
                ? column.get()
                : (owner->kanbanColumns().isEmpty() ? nullptr : owner->kanbanColumns().first().get());
        }
    }

    setRegisterUndo(true);
    setNotify(true);
    // Versions 33 to 41 with split time still need their splits converted. This waits until the
    // timephased data has been set up.
    if (version <= 41 && m_splitDuration > 0)
        m_timephasedData->convertSplits();
    if (version < 37)
        return true;
    // Comes last so that the project is handed a completely read task, and only while it is
    // loading a file. Tasks from versions before 37 return above without this call.
    if (owner && owner->inFileLoad())
        owner->taskDidLoad(*this);
    return true;
}

// Reads the layout of versions up to 32, in which integers are fetched as 32-bit values and
// amounts as floats. It runs inside initWithCoder, which has set the project and uid and switches
// undo and notifications back on afterwards. Fields this layout does not supply get defaults, such
// as priority 500 and automatic mode.
void PLTask::initPre3TaskWithCoder(PLArchiveReader& coder)
{
    PLProject* owner = project();
    // Only a null string leads to a new identifier. Qt tells null from empty, so an empty but
    // non-null string is kept.
    setGuid(coder.decodeString(key("PLTaskGuid")).isNull() ? newUUIDString() : coder.decodeString(key("PLTaskGuid")));
    m_name = coder.decodeString(key("PLTaskName"));
    m_type = enumFromStored(coder.decodeInt32(key("PLTaskType")), PLTaskType::FixedUnits);
    m_isNull = coder.decodeBool(key("PLTaskIsNull"));
    m_createDate = coder.decodeInt64(key("PLTaskCreateDate"));
    m_contact = coder.decodeString(key("PLTaskContact"));
    m_wbsCode = QString();
    m_wbsLevelString = QString();
    m_wbsLevel = 0;
    m_outlineNumber = coder.decodeString(key("PLTaskOutlineNumber"));
    m_outlineLevel = std::max<int64_t>(coder.decodeInt32(key("PLTaskOutlineLevel")), 0);
    m_start = coder.decodeInt64(key("PLTaskStart"));
    m_actualStart = coder.decodeInt64(key("PLTaskActualStart"));
    m_finish = coder.decodeInt64(key("PLTaskFinish"));
    m_actualFinish = coder.decodeInt64(key("PLTaskActualFinish"));
    m_splitDuration = nonNegativeMinutes(coder.decodeInt32(key("PLTaskSplitDuration")));
    m_duration = nonNegativeMinutes(coder.decodeInt32(key("PLTaskDuration")));
    m_actualDuration = nonNegativeMinutes(coder.decodeInt32(key("PLTaskActualDuration")));
    m_durationFormat = checkedDurationFormat(coder.decodeInt32(key("PLTaskDurationFormat")));
    PLEntry::setTaskMode(PLTaskMode::Automatic);
    m_manualStart = m_start;
    m_manualFinish = m_finish;
    m_manualDuration = m_duration;
    m_deadline = PLNoDate;
    m_priority = 500;
    m_levelingDelay = 0;
    m_levelingDelayFormat = 8;
    m_work = nonNegativeMinutes(coder.decodeInt32(key("PLTaskWork")));
    m_actualWork = nonNegativeMinutes(coder.decodeInt32(key("PLTaskActualWork")));
    m_overtimeWork = nonNegativeMinutes(coder.decodeInt32(key("PLTaskOvertimeWork")));
    m_actualOvertimeWork = nonNegativeMinutes(coder.decodeInt32(key("PLTaskActualOvertimeWork")));
    m_cost = finiteOrZero(coder.decodeFloat(key("PLTaskCost")));
    m_actualCost = finiteOrZero(coder.decodeFloat(key("PLTaskActualCost")));
    m_overtimeCost = nonNegativeOrZero(coder.decodeFloat(key("PLTaskOvertimeCost")));
    m_actualOvertimeCost = nonNegativeOrZero(coder.decodeFloat(key("PLTaskActualOvertimeCost")));
    m_fixedCost = finiteOrZero(coder.decodeFloat(key("PLTaskFixedCost")));
    m_fixedCostAccrual = enumFromStored(coder.decodeInt32(key("PLTaskFixedCostAccrual")), PLCostAccrual::Prorated);
    m_resumeValid = coder.decodeBool(key("PLTaskResumeValid"));
    m_effortDriven = coder.decodeBool(key("PLTaskEffortDriven"));
    m_overAllocated = coder.decodeBool(key("PLTaskOverAllocated"));
    m_milestone = coder.decodeBool(key("PLTaskMilestone"));
    m_summary = coder.decodeBool(key("PLTaskSummary"));
    m_critical = coder.decodeBool(key("PLTaskCritical"));
    m_isExpanded = coder.decodeBool(key("PLTaskIsExpanded"));
    m_earlyStart = coder.decodeInt64(key("PLTaskEarlyStart"));
    m_earlyFinish = coder.decodeInt64(key("PLTaskEarlyFinish"));
    m_lateStart = coder.decodeInt64(key("PLTaskLateStart"));
    m_lateFinish = coder.decodeInt64(key("PLTaskLateFinish"));
    m_realLateStart = m_lateStart;
    m_realLateFinish = m_lateFinish;
    m_completeThrough = coder.decodeInt64(key("PLTaskCompleteTrough"));
    m_percentComplete = checkedPercent(coder.decodeInt32(key("PLTaskPercentComplete")));
    m_percentWorkComplete = checkedPercent(coder.decodeInt32(key("PLTaskPercentWorkComplete")));
    m_constraintType
        = enumFromStored(coder.decodeInt32(key("PLTaskConstraintType")), PLConstraintType::AsSoonAsPossible);
    m_constraintDate = storedValue(m_constraintType) >= storedValue(PLConstraintType::MustStartOn)
        ? coder.decodeInt64(key("PLTaskConstraintDate"))
        : PLNoDate;
    m_summaryEarlyConstraintDate = PLNoDate;
    m_summaryLateConstraintDate = PLDistantFutureDateTime;

    const int64_t calendarIndex = coder.decodeInt32(key("PLTaskCalendar"));
    m_calendar.reset();
    if (owner && calendarIndex >= 0 && uint64_t(calendarIndex) != owner->projectCalendarIndex())
        m_calendar = owner->calendarAtIndex(calendarIndex);
    // Uses the same numbering as the newer reader: one above the stored index, with 0 for no own
    // calendar.
    m_calendarIndex = calendarIndex >= 0 && m_calendar ? calendarIndex + 1 : 0;
    // Has to follow the choice of m_calendar and precede the splits, because applySplit does
    // nothing without a calculation calendar.
    rebuildCalcCalendar();

    m_tags.clear();
    m_ignoreResourceCalendar = coder.decodeBool(key("PLTaskIgnoreResourceCalendar"));
    m_hideBar = coder.decodeBool(key("PLTaskHideBar"));
    m_drawRollup = coder.decodeBool(key("PLTaskDrawRollup"));
    setNotes(coder.decodeString(key("PLTaskNotes")));
    m_linkData = codingObject<PLFileLink>(coder.decodeObject(key("PLTaskLinkData")));
    m_timephasedData = PLTimephasedData::createWithParent(this);
    m_baselines = freshBaselines(newTaskBaseline);
    for (const auto& baseline : std::as_const(m_baselines))
        baseline->setEntry(this);

    // The splits of these versions are bar sections or a single stored gap.
    const QList<std::shared_ptr<PLTaskSection>> sections
        = decodeObjectsLeniently<PLTaskSection>(coder, key("PLTaskSections"));
    // Adds a gap only if both ends are known and the first lies before the second. Missing, empty
    // or reversed gaps are passed over silently.
    auto applySplit = [this](PLDateTime from, PLDateTime to) {
        if (m_calcCalendar && from != PLNoDate && to != PLNoDate && from < to)
            m_timephasedData->addSplitFromDate(from, to, m_calcCalendar.get());
    };
    // Stored sections take precedence. The single gap is read only when there are no sections at
    // all and the split duration is above zero. Sections that are not splits add nothing.
    if (!sections.isEmpty()) {
        for (const auto& section : sections) {
            if (section->isSplit())
                applySplit(section->start(), section->finish());
        }
    } else if (m_splitDuration > 0) {
        applySplit(coder.decodeInt64(key("PLTaskSplitStart")), coder.decodeInt64(key("PLTaskSplitFinish")));
    }
    // Once the gaps are in, the timephased data decides both durations, so the stored figures are
    // overwritten to match it.
    if (!sections.isEmpty() || m_splitDuration > 0) {
        m_splitDuration = m_timephasedData->splitDuration();
        m_duration = m_timephasedData->duration();
    }
    m_baseSections = decodeObjectsLeniently<PLTaskSection>(coder, key("PLTaskBaseSections"));

    // These versions hold one set of baseline values, which goes into the first baseline. That
    // requires freshBaselines to have returned at least one entry.
    const std::shared_ptr<PLBaseline>& base = m_baselines.first();
    base->setStart(coder.decodeInt64(key("PLTaskBaseStart")));
    base->setFinish(coder.decodeInt64(key("PLTaskBaseFinish")));
    base->setDuration(nonNegativeMinutes(coder.decodeInt32(key("PLTaskBaseDuration"))));
    const int32_t baseFormat = coder.decodeInt32(key("PLTaskBaseDurationFormat"));
    // Here 0 means no format of its own, so the baseline takes the task's. Other values outside
    // the range still become 7: with a task format of 5, a stored 0 gives 5 and a stored 60 gives
    // 7.
    base->setDurationFormat(baseFormat == 0 ? m_durationFormat : checkedDurationFormat(baseFormat));
    base->setBaselineWork(std::max(0.0, double(coder.decodeInt32(key("PLTaskBaseWork")))));
    base->setCost(finiteOrZero(coder.decodeFloat(key("PLTaskBaseCost"))));

    m_lastRowIndex = -1;
    m_workAssignmentsCount = 0;
    // Must come after the splits, which may have changed m_duration. A task without duration can
    // have no work or progress, so it counts as complete through its own start. One with duration
    // but no work keeps its dates and loses only its work figures, overtime included.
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
    m_hammockChildTasksStart.clear();
    m_hammockChildTasksFinish.clear();
    m_visibleChildTasks.clear();
    m_assignments.clear();
    m_rollupTasks.clear();
    if (PLTask* summary = taskReference(coder, key("PLTaskSummaryTask")))
        summary->addChildTask(std::static_pointer_cast<PLTask>(shared_from_this()));
    rebuildCalcCalendar();

    // Repairs a progress date that is missing or lies before the start. With an actual duration of
    // 240 it becomes the point 240 working minutes after the start, and with none it is the start
    // itself.
    if (m_calcCalendar && (m_completeThrough == PLNoDate || m_completeThrough < m_start)) {
        if (m_actualDuration < 1) {
            m_completeThrough = m_start;
        } else {
            _PLDateData dates;
            resetCalcDates(dates);
            dates.start = m_start;
            dates.duration = m_actualDuration;
            dates.durationEnumerated = durationEnumerated();
            m_calcCalendar->calculateFinish(dates);
            m_completeThrough = dates.finish;
        }
    }
    // The resume date is not read in this layout but derived as the next working start after the
    // progress date, so that date must be repaired first.
    if (m_calcCalendar)
        m_resume = m_calcCalendar->nextStartForDate(m_completeThrough);
    m_currentKanbanColumn = nullptr;
    m_kanbanColumn = nullptr;
    // This layout has no column identifier to read, so the project picks a column, now that the
    // task's other fields are filled.
    if (owner)
        m_kanbanColumn = owner->kanbanColumnForTask(this);
}
