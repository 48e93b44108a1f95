#pragma once

#include "model/entries/PLEntry.h"
#include "model/timephased/PLTimephasedOwnerLinks.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>

class PLResource;

/// The units of every assignment of a cost resource; its work is its cost times these units.
inline constexpr double PLCostResourceUnits = 0.006;

/// What one entry of a resources text names.
struct PLResourceStringValues
{
    int64_t resourceId = INT64_MAX;
    PLResource* resource = nullptr;
    double units = 1.0;
    int32_t accrual = 0;
    double cost = 0.0;
};

enum class PLArchivedNumbers;
enum class PLAssignmentField : uint8_t;
class PLCalendar;
struct PLDateData;
class PLTask;
class PLTimephasedData;
struct PLAssignmentsUndoRecord;
struct PLAssignmentScheduleValues;
class PLXMLElementHandler;
struct PLMSPDIReadContext;
class PLTimephasedXMLRecords;
struct PLMppTimephasedWorkDataItem;

/// What the assign-resources dialog offers, computes and takes for one assignment row. Plain values: the
/// dialog and the project's add-assignments operation read and write them, nothing else.
struct PLAssignmentDialogValues
{
    // The defaults the dialog offers.
    PLDateTime defaultStart = PLNoDate;
    PLDateTime defaultFinish = PLNoDate;
    PLDuration defaultDelay = 0;
    PLDuration defaultDuration = 0;
    double defaultWork = 0;
    double defaultOvertimeWork = 0;
    double defaultCost = 0;
    double defaultUnits = 1.0;
    double defaultCalcUnits = 0;
    int32_t defaultUnitAccrual = 0;
    int32_t defaultResourceType = 1;

    // The values computed for an assignment about to be added.
    PLDateTime newStart = PLNoDate;
    PLDateTime newFinish = PLNoDate;
    PLDuration newDelay = 0;
    PLDuration newDuration = 0;
    PLDuration newSplitDuration = 0;
    double newWork = 0;
    double newOvertimeWork = 0;
    double newActualWork = 0;
    double newCost = 0;
    double newUnits = 0;
    int32_t newUnitAccrual = 0;

    // What the user typed in the row; absent until then.
    PLDateTime editedStart = PLNoDate;
    PLDateTime editedFinish = PLNoDate;
    QString editedWork;
    QString editedOvertimeWork;
    QString editedRemainingWork;
    QString editedUnits;
    QVariant editedCost;
};

class PLAssignment;

/// The assign-resources dialog row that wants to hear of value changes of its assignment.
class PLAssignmentEditingDelegate
{
public:
    virtual ~PLAssignmentEditingDelegate() = default;
    /// One of the row's typed values (the column) was set.
    virtual void assignment(PLAssignment& assignment, const QString& valueDidChange) = 0;
};

/// What a task duration change keeps of an assignment: the task type decides, or the user's choice.
enum class PLAssignmentDurationChange : int32_t { ByTaskType = 0, KeepUnits = 1, KeepWork = 2 };
/// What a task work change keeps of an assignment: the task type decides, or the user's choice.
enum class PLAssignmentWorkChange : int32_t { ByTaskType = 0, KeepUnits = 1, KeepDuration = 2 };

/// The work of one resource on one task. Its per-day values go to its task and its resource.
class PLAssignment : public PLEntry, public PLTimephasedOwnerLinks
{
public:
    PLAssignment();
    ~PLAssignment() override;

    /// A bare assignment record of the resource on the task with new UID and GUID, baselines and its own
    /// (empty) distribution; its values are the caller's to fill.
    static std::shared_ptr<PLAssignment> assignmentWithProject(PLProject* project, PLTask* task, PLResource* resource);
    /// A new assignment placed in its task with the units given (the common initialisation); a cost
    /// resource calculates with its fixed units 0.006.
    static std::shared_ptr<PLAssignment> assignmentWithProject(
        PLProject* project, PLTask* task, PLResource* resource, double units);

    // Assignments and values from text (one entry of a task's resources text: "name (units)")

    /// Reads "name" or "name (units)"; false with the reason appended to the message.
    static bool parseResourceString(
        const QString& text, PLProject* project, PLResourceStringValues* resultValues, QString* errorDescription);
    /// A new assignment (not yet added anywhere) of the named resource to the task; null with the reason
    /// appended to the message.
    static std::shared_ptr<PLAssignment> assignmentWithProject(
        PLProject* project, PLTask* task, const QString& resourceString, QString* errorDescription);
    /// Work from text: a material quantity (times 60) or work in the unit the text names.
    static double workFromStringValue(const QString& text, const PLProject* project, PLResourceType type);
    /// Units of a work resource as a percentage; a material quantity with its label and accrual unit.
    static QString unitStringValue(
        double units, int32_t accrual, PLResourceType type, const QString& label, const PLProject* project);
    /// Units from text; a material text with "/" names its accrual unit. Empty text gives 0.
    static double unitFromStringValue(const QString& text, int32_t* accrual, PLResourceType type, const QString& label);

    /// The common initialisation: defaults, the calculation calendar, the place of the assignment in its
    /// task (the whole task, or what remains of it when the task has assignments already) and its
    /// distribution. The task and resource lists are the caller's.
    void commonInit(PLProject* project, PLTask* task, PLResource* resource);
    /// A new assignment of the resource that takes over the remaining work of old (a resource change).
    static std::shared_ptr<PLAssignment> assignmentAsReplacementForAssignment(PLAssignment& old, PLResource* resource);
    /// Keeps the values an edit compares with (the old values).
    void saveValues();

    /// A value copy of the assignment (same GUID and UID, same task and resource).
    std::shared_ptr<PLAssignment> copy() const;
    /// Takes the values of a copy back.
    void updateValues(const PLAssignment& other);
    /// Work (minutes) as text, rounded to one decimal: a quantity with the material label for a material,
    /// otherwise in the project's work unit ("1.5 h"); empty for a cost resource or an unknown work format.
    static QString workStringValue(
        double work, const PLProject* project, PLResourceType resourceType, const QString& label);

    /// The same object, or an assignment of the same task and resource.
    bool isEqual(const PLAssignment& other) const;

    // Keyed archive (the native project file)
    static QString className() { return QStringLiteral("PLAssignment"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    /// Reads either layout with a new UID; false (the reference reads as nil) when the archive lacks the
    /// task or the resource.
    bool initWithCoder(PLArchiveReader& coder) override;
    /// The layout of save versions up to 32.
    bool initPre3AssignmentWithCoder(PLArchiveReader& coder);
    /// What both layouts keep alike: the task and resource, progress, totals, remaining costs and flags.
    void decodeArchivedFields(PLArchiveReader& coder, PLArchivedNumbers numbers);
    /// The dates, delay and durations that both layouts keep.
    void decodeArchivedDates(PLArchiveReader& coder, PLArchivedNumbers numbers);

    PLEntryType entryType() const override { return PLEntryType::Assignment; }
    QString entryTypeString() const override { return QStringLiteral("PLAssignmentType"); }

    /// The task and resource of the assignment (not owned).
    PLTask* task() const { return m_task; }
    void setTask(PLTask* task) { m_task = task; }
    PLResource* resource() const { return m_resource; }
    void setResource(PLResource* resource) { m_resource = resource; }

    // The values and reactions a resource reads and sends. The assignment's own calculation keeps them.

    PLResource* oldResource() const { return m_oldResource; }
    void setOldResource(PLResource* resource) { m_oldResource = resource; }

    // Calendar and dates

    /// The calendar of all the assignment's working-time arithmetic ("CalcCalendar").
    PLCalendar* calcCalendar() const override { return m_calcCalendar.get(); }
    const std::shared_ptr<PLCalendar>& calcCalendarObject() const { return m_calcCalendar; }
    /// Builds the calculation calendar again, then the task's.
    void rebuildCalcCalendar();
    /// The task built its calculation calendar again: a material or cost assignment takes it over.
    void taskCalcCalendarDidChange();
    /// Where the task starts for a date as its work resources' hours let it: a material or cost assignment of
    /// a task with work assignments starts there, whatever its own calendar would say. The date itself for a
    /// work assignment or a task without work assignments.
    PLDateTime workedTaskStart(PLDateTime date) const;
    /// The task's start as the assignment starts from it (its delay counted after).
    void takeTaskStart();
    /// Elapsed durations follow the task's.
    bool durationEnumerated() const override;
    PLDateTime startForDate(PLDateTime date, PLDuration offset) const;
    PLDateTime finishForDate(PLDateTime date, PLDuration offset) const;
    PLDateTime validateStartForDate(PLDateTime date, bool nextDate) const;
    PLDateTime validateFinishForDate(PLDateTime date, bool nextDate) const;
    /// The task's start seen through its assignments: the earliest start of the others (or this one's).
    PLDateTime taskStartForDate(PLDateTime date, PLDuration offset) const;
    /// The delay the assignment's start shows: the working time from its task's start to its own start, or the
    /// delay it holds where that is longer. A file may give an assignment a later start without the delay (a
    /// delay it keeps apart, as the levelling delay).
    PLDuration delayShownByStart() const;
    /// The task's finish seen through its assignments: the latest finish of the others (or this one's).
    PLDateTime taskFinishForDate(PLDateTime date, PLDuration offset) const;
    /// Working minutes of the assignment on the day of date; 0 outside its days.
    PLDuration durationForDate(PLDateTime date) const;
    PLDuration durationInMinutesFromDate(PLDateTime from, PLDateTime toDate) const;
    double workingTimeInMinutesFromDate(PLDateTime from, PLDateTime toDate) const;
    int64_t durationInMinutesForDate(PLDateTime date) override;
    double maxWorkInMinutesForDate(PLDateTime date) override;

    PLDateTime taskStart() const { return m_taskStart; }
    void setTaskStart(PLDateTime date) { m_taskStart = date; }
    PLDateTime taskFinish() const { return m_taskFinish; }
    void setTaskFinish(PLDateTime date) { m_taskFinish = date; }
    PLDateTime actualStart() const { return m_actualStart; }
    void setActualStart(PLDateTime date) { m_actualStart = date; }
    PLDateTime actualFinish() const { return m_actualFinish; }
    void setActualFinish(PLDateTime date) { m_actualFinish = date; }
    PLDateTime completeThrough() const override { return m_completeThrough; }
    void setCompleteThrough(PLDateTime date) override { m_completeThrough = date; }
    PLDateTime resume() const override { return m_resume; }
    void setResume(PLDateTime date) override { m_resume = date; }
    PLDuration delay() const { return m_delay; }
    /// Stores the delay; the task start becomes the start less the delay in the calculation calendar.
    void setDelay(PLDuration delay);
    PLDuration levelingDelay() const { return m_levelingDelay; }
    void setLevelingDelay(PLDuration delay) { m_levelingDelay = delay; }
    PLDurationFormat levelingDelayFormat() const { return m_levelingDelayFormat; }
    /// The values scheduling changes, for an undo record that needs no whole copy of the assignment.
    PLAssignmentScheduleValues scheduleValues() const;
    void setScheduleValues(const PLAssignmentScheduleValues& values);
    void setLevelingDelayFormat(PLDurationFormat format) { m_levelingDelayFormat = format; }
    PLDuration splitDuration() const override { return m_splitDuration; }
    void setSplitDuration(PLDuration duration) override { m_splitDuration = duration; }
    PLDuration actualDuration() const override { return m_actualDuration; }
    void setActualDuration(PLDuration duration) override { m_actualDuration = duration; }
    PLDuration remainingDuration() const override { return m_duration - m_actualDuration; }
    PLDuration taskDuration() const { return m_taskDuration; }
    void setTaskDuration(PLDuration duration) { m_taskDuration = duration; }
    int64_t percentWorkComplete() const { return m_percentWorkComplete; }
    void setPercentWorkComplete(int64_t percent) { m_percentWorkComplete = percent; }
    double remainingWork() const override { return m_work - m_actualWork; }
    double remainingOvertimeWork() const override { return m_overtimeWork - m_actualOvertimeWork; }
    double remainingCost() const { return m_remainingCost; }
    double remainingOvertimeCost() const { return m_remainingOvertimeCost; }
    /// The resource's cost-rate table used (0 to 4 for A to E).
    uint64_t costRateTable() const { return m_costRateTable; }
    void setCostRateTable(uint64_t table) { m_costRateTable = table; }
    double loadedUnits() const { return m_loadedUnits; }
    void setLoadedUnits(double units) { m_loadedUnits = units; }
    bool haveCustomFinish() const { return m_haveCustomFinish; }
    void setHaveCustomFinish(bool custom) { m_haveCustomFinish = custom; }
    bool confirmed() const { return m_confirmed; }
    void setConfirmed(bool confirmed) { m_confirmed = confirmed; }
    bool responsePending() const { return m_responsePending; }
    void setResponsePending(bool pending) { m_responsePending = pending; }
    bool updateNeeded() const { return m_updateNeeded; }
    void setUpdateNeeded(bool needed) { m_updateNeeded = needed; }
    const QStringList& tags() const { return m_tags; }
    void setTags(const QStringList& tags) { m_tags = tags; }

    // The values before the current edit (saveValues)
    PLDateTime oldStart() const { return m_oldStart; }
    PLDateTime oldFinish() const { return m_oldFinish; }
    PLDuration oldDuration() const { return m_oldDuration; }
    double oldUnits() const { return m_oldUnits; }
    double oldWork() const { return m_oldWork; }
    double oldActualWork() const { return m_oldActualWork; }
    double oldOvertimeWork() const { return m_oldOvertimeWork; }
    double oldActualOvertimeWork() const { return m_oldActualOvertimeWork; }
    double oldCost() const { return m_oldCost; }
    double oldActualCost() const { return m_oldActualCost; }

    // Costs, progress and recalculation after load

    /// Costs from the resource's rate rows and accrual (a cost resource: work / units).
    void calculateCosts();
    void calculateCosts(PLUsageDetailValue* value, PLDateTime fromDate, PLDateTime toDate) override;
    /// Percent work complete, actual dates and duration from the actual work.
    void calculateProgress();
    void calculateProgress(PLUsageDetailValue* value, PLDateTime fromDate, PLDateTime toDate) override;
    /// Derived values rebuilt from the distribution after a document was read.
    void calculateAllValuesAfterLoad();
    /// Brings an assignment to the form a native file keeps: a cost resource's fixed units, and on a summary
    /// task the task's span (a budget resource keeps its own dates and work). The native reader applies it to every
    /// assignment it reads; an importer applies it to what it made, so that saving and opening again changes
    /// nothing.
    void settleOnTaskAfterLoad();
    /// Material and cost compute in their task's calculation calendar, which holds the hours of the task's work
    /// resources; while an exchange file is read the task has not met all of them yet. Called once it has: an
    /// assignment without work done whose dates give another duration in that calendar takes it and lays its
    /// flat distribution again (one with a contour keeps what its records gave). One with work done lays the records
    /// of its work done and left (doneRecords) again in that calendar.
    void takeTaskCalendarAfterXMLRead(const PLTimephasedXMLRecords* doneRecords);
    void calculateMaterialValues();
    void calculateDuration();
    /// Working (or elapsed) minutes from from to toDate less the split duration, in the calc calendar.
    PLDuration calendarDuration(PLDateTime from, PLDateTime toDate, PLDuration split) const;
    void calculateActualDuration();
    void calculateTaskDuration();
    /// Builds the per-day values on the calculation calendar and adds each day into the task's and the
    /// resource's days; the over-allocated flag follows the days.
    void updateUsageDetailValues();
    /// The periods of an MPP file's timephased work records; the assignment's values follow them.
    void addMppTimephasedWork(const QList<PLMppTimephasedWorkDataItem>& items);
    /// Takes the task's distribution scaled to the units, or only its splits.
    void initTimephasedDataWithTimephasedData(const PLTimephasedData& source, double calcUnits, bool onlySplits);
    /// Dates, durations, work and the derived values follow the distribution.
    void timephasedDataDidChange(bool notify);

    // Reactions to the assignment's own edits (after the value was set and saveValues ran before it);
    // notify tells the task.

    void startDidChange(bool notify);
    void finishDidChange(bool notify);
    /// A cleared actual start places the assignment at its task again without progress; a set one becomes
    /// the start, and the other assignments of the task that have not started start with it.
    void actualStartDidChange(bool notify);
    /// A cleared actual finish leaves 99 % done; a set one becomes the finish with all work done.
    void actualFinishDidChange(bool notify);
    /// Fixed work keeps the work (units follow); the other task types keep the units (work follows), or, with
    /// `workFromPeriods`, take the work the periods hold after they followed a new finish at their own rates (a
    /// contour keeps its shape), the mean units following from it.
    void durationDidChange(bool notify, bool workFromPeriods = false);
    void workDidChange(bool notify);
    void workDidChangeKeepUnits(bool notify);
    void workDidChangeKeepDuration(bool notify);
    void percentWorkCompleteDidChange(bool notify);
    void actualWorkDidChange(bool notify);
    void overtimeWorkDidChange(bool notify);
    void actualOvertimeWorkDidChange(bool notify);
    void unitsDidChange(bool notify);
    void unitsDidChangeKeepWork(bool notify);
    void unitsDidChangeKeepDuration(bool notify);
    /// Cost resources: work follows the cost.
    void costDidChange(bool notify);
    void actualCostDidChange(bool notify);
    void costRateTableDidChange(bool notify);
    void workContourDidChange(PLWorkContour contour, bool notify);

    // Reactions to changes of the task

    void taskStartDidChange();
    /// Another assignment of the task started: one without actual work starts with it.
    void assignmentDidChangeActualStart(PLDateTime date);
    /// `endedWithTask`: the assignment ended with its task before the task moved, whatever its finish is now (a move
    /// of its start earlier takes it before the task's finish of a moment ago): it ends with the task again.
    void taskFinishDidChange(bool endedWithTask = false);
    /// Material and cost of an automatically scheduled task that its work resources time: the assignment spans
    /// the task again (from its start and delay to its finish, measured in the task's hours as they now are),
    /// keeping its units. Answers whether it moved.
    bool followTaskSpan();
    /// Whether the assignment is a material or cost whose span its task's work resources give.
    bool timedByTaskWork() const;
    void taskDurationDidChange(PLAssignmentDurationChange change = PLAssignmentDurationChange::ByTaskType);
    /// Work resources only: the assignment's new share of the task's work.
    void taskWorkDidChange(double work, PLAssignmentWorkChange change = PLAssignmentWorkChange::ByTaskType);
    void taskActualWorkDidChange(double actualWork);
    void taskPercentCompleteDidChange();
    /// The task's duration became elapsed or working time.
    void taskDurationEnumeratedDidChange();
    /// The work done follows the part of the task's actual duration that falls within the assignment.
    void taskActualDurationDidChange();
    void taskActualStartDidChange();
    void taskActualFinishDidChange();
    /// Any change of the task: the calculation calendar and the dates follow when there is a resource.
    void taskDidChange();

    /// The resource column took a new resource (oldResource holds the previous one). A partly done
    /// assignment stays with the old resource with its work done and a new assignment of the new resource
    /// takes the rest (listed in the record's assignments to remove); otherwise the whole assignment moves.
    void resourceDidChange(bool notify, PLAssignmentsUndoRecord& undoDict);
    /// The task's answer for resources dragged onto the assignment's row.
    bool acceptResourceDrop(const QList<std::shared_ptr<PLResource>>& draggedResources,
        QList<std::shared_ptr<PLResource>>* resourcesToAdd) const;

    // Undo records and the assignment-change menu

    /// The task's snapshot and one record per assignment of the task (values and distribution).
    QVariantMap undoDictionaryWithTaskAndAssignments() const;
    /// The same with a copy of the assignment's resource.
    QVariantMap undoDictionaryWithTaskAssignmentsAndResource() const;
    /// The record a resource change fills: the task and a copy of it (only with a task) and the lists of
    /// the assignments the change adds, removes and updates, empty so far.
    std::shared_ptr<PLAssignmentsUndoRecord> undoDictionaryForResourceChange() const;
    /// Puts the task's assignments (found by GUID) and then the task back as the record holds them.
    void setUndoDictionaryWithTaskAndAssignments(const QVariantMap& undoDict);
    /// The record an edit of the column keeps: the task and all its assignments for the columns whose edit
    /// reaches the other assignments and the task; the resource-change record for the resource name; for
    /// every other column the single value {column: its undo value}.
    QVariant undoValuesForColumn(const QString& column) const override;
    /// The undo value of one column: its value, or the null object when it has none.
    QVariant valueForUndoDictionaryAndColumn(const QString& column) const;
    /// Replays a resource-change record: its assignments are added, removed and updated again, and
    /// newRecord receives the exact inverse (the redo).
    void setUndoDictionaryForResourceChange(const PLAssignmentsUndoRecord& record, PLAssignmentsUndoRecord& newRecord);
    /// The user's choice in the assignment-change menu after a work edit: the task and its assignments go
    /// back to the state before it and the new work is applied again keeping the units (option 1) or the
    /// duration (any other option).
    void applyLastAssignmentChangeOptionForWorkChange(uint64_t option, const QVariantMap& undoDict);
    /// The same after a units edit: option 1 keeps the work, any other the duration.
    void applyLastAssignmentChangeOptionForUnitsChange(uint64_t option, const QVariantMap& undoDict);

    // The assign-resources dialog

    const PLAssignmentDialogValues& dialogValues() const { return m_dialogValues; }
    PLAssignmentDialogValues& dialogValues() { return m_dialogValues; }
    PLAssignmentEditingDelegate* editingDelegate() const { return m_editingDelegate; }
    void setEditingDelegate(PLAssignmentEditingDelegate* delegate) { m_editingDelegate = delegate; }

    void timephasedStartDidChange(PLDateTime date) override;
    void timephasedFinishDidChange(PLDateTime date) override;

    // The setters of the values the reactions compare keep the previous value as the old one.

    PLDateTime start() const override { return m_start; }
    void setStart(PLDateTime start) override
    {
        m_oldStart = m_start;
        m_start = start;
    }
    PLDateTime calcStart() const { return m_start; }
    void setCalcStart(PLDateTime start) { setStart(start); }
    PLDateTime finish() const override { return m_finish; }
    void setFinish(PLDateTime finish) override
    {
        m_oldFinish = m_finish;
        m_finish = finish;
    }
    PLDateTime calcFinish() const { return m_finish; }
    void setCalcFinish(PLDateTime finish) { setFinish(finish); }
    PLDuration duration() const override { return m_duration; }
    void setDuration(PLDuration duration) override
    {
        m_oldDuration = m_duration;
        m_duration = duration;
    }
    double work() const override { return m_work; }
    void setWork(double work) override
    {
        m_oldWork = m_work;
        m_work = work;
    }
    double actualWork() const override { return m_actualWork; }
    void setActualWork(double work) override
    {
        m_oldActualWork = m_actualWork;
        m_actualWork = work;
    }
    double overtimeWork() const override { return m_overtimeWork; }
    void setOvertimeWork(double work) override
    {
        m_oldOvertimeWork = m_overtimeWork;
        m_overtimeWork = work;
    }
    double actualOvertimeWork() const override { return m_actualOvertimeWork; }
    void setActualOvertimeWork(double work) override
    {
        m_oldActualOvertimeWork = m_actualOvertimeWork;
        m_actualOvertimeWork = work;
    }
    /// Work less overtime work.
    double regularWork() const { return m_work - m_overtimeWork; }
    double cost() const override { return m_cost; }
    /// Keeps the cost and the work of the moment as the old values.
    void setCost(double cost)
    {
        m_oldCost = m_cost;
        m_oldWork = m_work;
        m_cost = cost;
    }
    double actualCost() const { return m_actualCost; }
    /// Keeps cost, actual cost, work and actual work of the moment as the old values.
    void setActualCost(double cost)
    {
        m_oldCost = m_cost;
        m_oldActualCost = m_actualCost;
        m_oldWork = m_work;
        m_oldActualWork = m_actualWork;
        m_actualCost = cost;
    }
    double overtimeCost() const { return m_overtimeCost; }
    void setOvertimeCost(double cost) { m_overtimeCost = cost; }
    double actualOvertimeCost() const { return m_actualOvertimeCost; }
    void setActualOvertimeCost(double cost) { m_actualOvertimeCost = cost; }
    bool overAllocated() const override { return m_overAllocated; }
    void setOverAllocated(bool overAllocated) override { m_overAllocated = overAllocated; }

    /// The resource's maximum units changed: over-allocated exactly when a work resource's maximum units
    /// cannot hold the regular work within the duration.
    void resourceMaxUnitsDidChange();
    /// The resource's calendar changed.
    void resourceCalendarDidChange();
    /// The task's calendar changed.
    void taskCalendarDidChange();
    /// A new calculation calendar, the start placed in it again and the distribution laid out in it.
    void calendarDidChange(bool notify);
    /// The resource's accrual, rates, cost per use or rate tables changed.
    void resourceCostsDidChange();

    /// Minutes of the period a material quantity is consumed per (1 without accrual).
    int64_t accrualPeriodMinutes() const;
    /// (work - overtime work) / duration for a work resource with work and a positive duration; otherwise
    /// the calculation units stay.
    void refreshCalcUnits();

    double units() const override { return m_units; }
    /// Keeps the old units; the peak units take the new units too.
    void setUnits(double units) override
    {
        m_oldUnits = m_units;
        m_units = units;
        m_calcUnits = units;
    }
    /// The units the calculation uses (the distribution and the reactions read them): the regular work
    /// per working minute as the last reaction settled it.
    double calcUnits() const override { return m_calcUnits; }
    void setCalcUnits(double units) { m_calcUnits = units; }
    /// The same stored units under the name the usage views and the column access use.
    double peakUnits() const override { return m_calcUnits; }
    void setPeakUnits(double units) override { m_calcUnits = units; }
    /// The units an assignment stands for: its units, and for a material the work over the task duration
    /// last seen (0 while that is 0).
    double derivedUnits() const;
    /// 0 without overtime; the overtime over the regular work, or the overtime itself without regular work.
    double overtimeWorkRatio() const override;
    /// Parses the units text for the resource's type; an empty text changes nothing, the peak units stay.
    void setUnitString(const QString& text);
    /// The time unit a material quantity is consumed per: 0 none, 1 minute ... 5 month.
    int32_t unitAccrual() const { return m_unitAccrual; }
    void setUnitAccrual(int32_t accrual) { m_unitAccrual = accrual; }
    double workBudget() const override { return m_workBudget; }
    void setWorkBudget(double budget) override { m_workBudget = budget; }
    double costBudget() const override { return m_costBudget; }
    void setCostBudget(double budget) override { m_costBudget = budget; }
    /// A cost resource's or a budget resource's row of a summary task: it lasts the span between its dates.
    bool spansItsDatesOnSummary() const;
    /// The calendar of resource and task had no working time in common.
    bool calendarError() const { return m_hadCalendarError; }
    void setCalendarError(bool error) { m_hadCalendarError = error; }
    /// The units as text for the resource's type.
    QString unitString() const;

    PLTimephasedData* timephasedData() const override { return m_timephasedData.get(); }
    const std::shared_ptr<PLTimephasedData>& timephasedDataObject() const { return m_timephasedData; }

    // PLTimephasedDataParent
    PLTimephasedOwnerKind timephasedOwnerKind() const override { return PLTimephasedOwnerKind::Assignment; }
    /// The resource's type; material without a resource.
    PLResourceType resourceType() const override;
    /// The task's type; fixed units without a task.
    PLTaskType taskType() const override;
    /// The task's scheduling mode; the entry's own without a task.
    PLTaskMode taskMode() const override;
    bool shouldAdjustWork() const override { return resourceType() == PLResourceType::Work; }
    bool shouldRoundWork() const override { return resourceType() == PLResourceType::Work; }
    PLTimephasedOwnerLinks* timephasedOwnerLinks() override { return this; }

    // PLTimephasedOwnerLinks
    PLTimephasedDataParent* timephasedTaskTarget() const override;
    PLTimephasedDataParent* timephasedResourceTarget() const override;
    /// The resource's maximum units; 1 without a resource.
    double maxUnits() const override;

    // Identity, text and the values kept by the task, the resource and baseline 0

    /// The position of the assignment in the project's list (not the stored ID).
    uint64_t assignmentId() const;
    void setAssignmentId(uint64_t id) { setID(int64_t(id)); }
    PLCalendar* calendar() const override { return m_calcCalendar.get(); }
    /// The task's type and elapsed flag, set through the task.
    void setTaskType(PLTaskType type) override;
    void setDurationEnumerated(bool enumerated) override;
    static QStringList entryTypes() { return { QStringLiteral("PLAssignmentType") }; }
    /// "task -> resource".
    QString caption() const override;
    /// The resource's name, with its units (a cost resource: the cost) in brackets unless a work resource
    /// is assigned at 100 %; empty without a resource.
    QString description() const;
    double costPerUse() const;
    /// The contour the distribution keeps; setting it lets the distribution reshape its periods.
    PLWorkContour workContour() const;
    void setWorkContour(PLWorkContour contour);
    PLDateTime baseStart() const;
    void setBaseStart(PLDateTime date);
    PLDateTime baseFinish() const;
    void setBaseFinish(PLDateTime date);
    double baseWork() const;
    void setBaseWork(double work);
    double baseWorkBudget() const;
    void setBaseWorkBudget(double budget);
    double baseCost() const;
    void setBaseCost(double cost);
    double baseCostBudget() const;
    void setBaseCostBudget(double budget);
    /// The difference to baseline 0, each whole calendar day of it counted as one working day; 0 without
    /// a baseline date.
    PLDuration startVariance() const;
    PLDuration finishVariance() const;
    double workVariance() const { return m_work - baseWork(); }
    double costVariance() const { return m_cost - baseCost(); }
    QString workString() const;
    /// Empty unless the resource is a work resource.
    QString overtimeWorkString() const;
    void setRemainingCost(double cost) { m_remainingCost = cost; }
    void setRemainingOvertimeCost(double cost) { m_remainingOvertimeCost = cost; }
    /// Fills the record with the dates, duration and the task's constraint; the split duration stays.
    void getDates(PLDateData* dates) const;
    /// Takes the record's dates and duration (the old values follow) and the work for them at the units.
    void setDates(const PLDateData& dates);

    // Earned value (from the per-day values up to the status date) and state

    /// ACWP, BCWP and BCWS from the status date; ACWP and BCWP are added to the resource's.
    void calculateEVValues() override;
    double cv() const override { return bcwp() - acwp(); }
    double sv() const override { return bcwp() - bcws(); }
    double cpi() const override;
    double spi() const override;
    double cvPercent() const override;
    double svPercent() const override;
    double eac() const override;
    double tcpi() const override;
    double vac() const override { return baseCost() - eac(); }
    QList<std::shared_ptr<PLEntryStateInfoData>> entryStateInfos() const override;
    void updateProjectState() override;

    // Usage-view cells

    PLUsageDetailValue usageDetailValuesFromDate(
        PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType) override;
    PLUsageDetailValue baseUsageDetailValuesFromDate(
        PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType) override;
    QVariant usageDetailValueForDetail(
        const QString& detail, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType) override;
    QVariant baseUsageDetailValueForDetail(
        const QString& detail, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType) const;
    QVariantMap usageDetailValuesForDetails(const QStringList& details, bool needsBaseline, PLDateTime fromDate,
        PLDateTime toDate, PLTimelineUnitType unitType) override;
    bool isUsageDetailEditable(
        const QString& detail, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType) override;
    bool isValidUsageDetailValue(const QVariant& value, const QString& forDetail, QString* errorDescription) override;
    bool setUsageDetailValue(const QVariant& value, const QString& forDetail, PLDateTime fromDate, PLDateTime toDate,
        PLTimelineUnitType unitType, bool notify, bool registerUndo) override;
    bool removeAllUsageDetailValuesAndNotify(bool notify, bool registerUndo) override;
    /// Undo and redo of the two writers: puts the task and its assignments back as the record holds them.
    void undoTimephasedDataChange(const QVariantMap& undoDict);

    // Field access by column identifier. The task's and the resource's identifiers of a field name the
    // assignment's field on an assignment row; custom columns of both catalogues keep the assignment's own
    // values.

    /// The value of the field: dates as system dates (nil for none), work and units as text, percent work
    /// complete as a fraction; nil for fields a budget resource's row does not show.
    QVariant valueForColumn(const QString& column) const override;
    /// Validates (unless an undo replays the edit), applies the field's edit or hands it to a checked edit,
    /// registers the inverse, tells the project and posts PLAssignmentDidChange. The handler is called
    /// exactly once: true when the value was applied, false when it was refused or unchanged; a checked
    /// edit answers true at once and calls it when it ends.
    bool setValue(const QVariant& value, const QString& forColumn, bool notify, bool registerUndo,
        PLCompletion completionHandler) override;
    /// The grid's entry: the value without its own undo, then on success the new row height and one undo
    /// record (whose replay restores the value, not the height).
    void setValueRowHeight(const QVariant& value, int64_t rowHeight, const QString& forColumn, const QString& ofTable,
        const QString& inView, bool notify, bool registerUndo);
    /// Undo and redo of a field edit: applies the recorded value without validation and registers the redo.
    void setValueForUndo(const QVariantMap& record);
    bool isValidValue(const QVariant& value, const QString& forColumn, QString* errorDescription) const override;
    /// The check of a value where no assignment is at hand (inspectors, the assign-resources dialog).
    static bool isValidValue(
        const QVariant& value, const QString& forColumn, QString* errorDescription, const PLProject* project);
    bool isFieldEditable(const QString& column) const override;
    /// The field as text for export and copied rows; the empty text where the field has none.
    QString stringValueForColumn(const QString& column, uint64_t options) const override;
    /// Assignments are written and read under the assignment type only.
    static QStringList readableTypesForPasteboard();
    /// A value is being set by undo or redo.
    bool isUndo() const { return m_isUndo; }
    void setIsUndo(bool isUndo) { m_isUndo = isUndo; }

    // Checked edits of work, start and finish: a conflict with the schedule asks through the
    // scheduling-messages sheet (with messages off it gives up and leaves the message as the project's last
    // warning); the last step stores the value, registers the undo record, tells the project, calls the
    // handler and posts PLAssignmentDidChange. The old value is the undo record to register (none: no undo).

    void setWorkWithCheck(double work, const QVariant& oldValue, bool notify, PLCompletion completionHandler);
    void setStartWithCheck(PLDateTime start, const QVariant& oldValue, bool notify, PLCompletion completionHandler);
    void setFinishWithCheck(PLDateTime finish, const QVariant& oldValue, bool notify, PLCompletion completionHandler);

    // Splits drawn on the task bar

    /// Puts a gap into the assignment's work in its calculation calendar, with its undo step.
    void addSplitFromDate(PLDateTime fromDate, PLDateTime toDate);
    /// Removes the work of the span (a split dragged shut), in the calculation calendar.
    void removeSplitFromDate(PLDateTime fromDate, PLDateTime toDate);

    // Microsoft Project XML

    /// The Assignment element.
    QString xmlRepresentationWithIndentation(const QString& indentation) const;
    /// The units the element writes: a material's units per accrual unit as the file counts them.
    double unitsForXML() const;
    /// The reader of an Assignment element; the task and resource are found by UID in the project.
    static std::unique_ptr<PLXMLElementHandler> xmlElementHandler(
        std::shared_ptr<PLAssignment> assignment, PLMSPDIReadContext* context);

private:
    friend class PLSummaryAssignment;

    // A saved baseline takes dates, work, cost and the budgets; clearing it keeps the budgets.
    BaselinePlan baselinePlan() const override
    {
        return { .start = m_start, .finish = m_finish, .work = m_work, .cost = m_cost };
    }
    void saveBaselineExtras(PLBaseline& baseline) const override;
    std::shared_ptr<PLBaseline> makeBaseline() const override;
    QList<std::shared_ptr<PLBaseline>> makeBaselineSet() const override;

    /// The span the usage cells test periods against: from the task start when delayed, to the finish.
    bool periodMeetsAssignment(PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType) const;
    /// The sums of the distribution (or a baseline's) over a period as the usage cells read them.
    static PLUsageDetailValue periodAggregate(
        const PLTimephasedData* data, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType);
    bool isBudgetAssignment() const;
    bool isWorkResourceRow() const;
    bool isOnProjectTask() const;
    QVariant fieldValue(PLAssignmentField field) const;
    QVariant plainFieldValue(PLAssignmentField field) const;
    struct FieldEdit;
    struct FieldEditOutcome;
    FieldEditOutcome applyFieldValue(const QVariant& value, const FieldEdit& edit);
    FieldEditOutcome applyValueEdit(const QVariant& value, const FieldEdit& edit);
    FieldEditOutcome applyWorkEdit(const QVariant& value, const FieldEdit& edit);
    FieldEditOutcome applyDialogEdit(const QVariant& value, const FieldEdit& edit);
    FieldEditOutcome applyResourceNameEdit(const QVariant& value, const FieldEdit& edit);
    bool setCustomFieldValue(
        const QVariant& value, const QString& column, bool notify, bool registerUndo, const PLCompletion& handler);
    /// Registers setValueForUndo with the record on the document's undo manager under the column's name.
    void registerFieldUndo(const QString& column, const QVariant& undoValue, const QVariantMap& extraEntries = {});
    /// Ends an applied edit: the undo step, the project, the handler and the notification.
    void finishFieldEdit(const FieldEdit& edit, bool needsRecalc);
    /// A field that a budget resource on the project summary task keeps out of reach.
    bool isBudgetRowOnProjectTask() const;
    /// The work a value stands for: text read for the resource type, otherwise its number.
    double workOfValue(const QVariant& value) const;

    // The steps of the checked edits.
    struct CheckedEdit;
    void askToGoOn(int32_t kind, const QString& message, CheckedEdit edit,
        std::function<void(int64_t option, CheckedEdit edit)> goOn);
    void setWorkWithCheckReady(double work, CheckedEdit edit);
    void setStartWithCheckNoneWorkingDay(const PLDateData& dates, CheckedEdit edit);
    void setStartWithCheckResourceDates(const PLDateData& dates, CheckedEdit edit);
    void setStartWithCheckReady(const PLDateData& dates, CheckedEdit edit);
    void setFinishWithCheckNoneWorkingDay(const PLDateData& dates, CheckedEdit edit);
    void setFinishWithCheckResourceDates(const PLDateData& dates, CheckedEdit edit);
    void setFinishWithCheckReady(const PLDateData& dates, CheckedEdit edit);
    /// Asks kind 9 when the latest finish of the task's work assignments (this one at finish) differs from
    /// the task's finish; goes on to next otherwise.
    void checkResourceDates(PLDateTime finish, const PLDateData& dates, CheckedEdit edit,
        void (PLAssignment::*next)(const PLDateData&, CheckedEdit));
    /// The calendar a non-working day is made a working day in: the task's when it ignores resource
    /// calendars, else the resource's.
    PLCalendar* exceptionCalendar() const;
    void finishCheckedEdit(CheckedEdit edit, const QString& column);
    QString workText(double work) const;
    /// Baseline 0 when it has been made.
    PLBaseline* baselineZero() const;
    struct XMLHandler;
    /// The factor between a material's units and the units of the file (1 for other resources).
    double materialUnitsFactor() const;
    /// The delay the element writes: the delay the start shows, less the levelling delay written apart.
    PLDuration mspdiDelay() const;
    /// The finish that length working minutes and the split duration give from from.
    PLDateTime calendarFinish(PLDateTime from, PLDuration length, PLDuration split) const;
    /// Lowers actual work to work, overtime to work and actual overtime to overtime.
    void clampWork();
    /// Places the assignment again at the task's early start (a summary's start), after its delay.
    void replaceAtTask();
    /// The task hears of the change when notify is set.
    void notifyTask(bool notify);
    /// Sets work to zero with everything that follows from it (no work, no units).
    void emptyWork(bool keepUnits);
    /// Duration for the regular work from the distribution, then the finish.
    void durationFromRegularWork();
    /// Work from the material quantity: units per accrual period over the duration.
    double materialWorkForDuration(PLDuration duration) const;
    /// Start moved to start with the finish, the distribution and the actual dates following.
    void moveStartTo(PLDateTime start);
    /// Finish for the duration from the distribution, which follows; the split duration from it.
    void finishFromTimephasedData();
    /// No work, no progress, no calculation units.
    void emptyWorkValues();
    /// At the actual finish all work is done.
    void takeActualsAtActualFinish();
    /// The values a units change takes from the distribution.
    void takeProgressValuesAfterUnits();
    /// Calc units follow units; false when there is nothing more to do (no task or resource, zero units).
    bool unitsDidChangeCommon();
    void applyCalendarRule();
    void placeInTask();
    void takeValuesFromTimephasedData();
    /// The task's distribution when it has one.
    PLTimephasedData* taskTimephasedData() const;
    /// No custom finish, a flat distribution of the present values, complete-through from it, new costs.
    void resetToFlatDistribution();
    /// No actual dates, work, duration or percentage; complete-through and resume at the start.
    void clearActualsAtStart();
    /// The project remembers a units or work edit of an automatically scheduled task for the menu.
    void registerAssignmentChange(uint64_t kind, const QString& column);
    /// The task hears of a value copy's change after a menu choice; the project recalculates.
    void didApplyAssignmentChangeOption();
    /// A resource change of a partly done assignment: the rest goes to a new assignment.
    void splitOffRemainingWork(bool notify, PLAssignmentsUndoRecord& undoDict);
    /// A resource change of an assignment not started or finished: it moves whole.
    void moveToNewResource(bool notify);

    PLResource* m_oldResource = nullptr;
    PLAssignmentEditingDelegate* m_editingDelegate = nullptr;
    PLAssignmentDialogValues m_dialogValues;
    std::shared_ptr<PLCalendar> m_calcCalendar;
    QStringList m_tags;
    PLDateTime m_taskStart = PLNoDate;
    PLDateTime m_taskFinish = PLNoDate;
    PLDateTime m_actualStart = PLNoDate;
    PLDateTime m_actualFinish = PLNoDate;
    PLDateTime m_completeThrough = PLNoDate;
    PLDateTime m_resume = PLNoDate;
    PLDateTime m_oldStart = PLNoDate;
    PLDateTime m_oldFinish = PLNoDate;
    PLDuration m_delay = 0;
    PLDuration m_levelingDelay = 0;
    PLDurationFormat m_levelingDelayFormat = PLDurationFormat::ElapsedDays;
    PLDuration m_splitDuration = 0;
    PLDuration m_actualDuration = 0;
    PLDuration m_taskDuration = 0;
    PLDuration m_oldDuration = 0;
    PLDuration m_oldSplitDuration = 0;
    int64_t m_percentWorkComplete = 0;
    double m_oldWork = 0;
    double m_oldActualWork = 0;
    double m_oldOvertimeWork = 0;
    double m_oldActualOvertimeWork = 0;
    double m_remainingCost = 0;
    double m_remainingOvertimeCost = 0;
    double m_oldCost = 0;
    double m_oldActualCost = 0;
    uint64_t m_costRateTable = 0;
    double m_loadedUnits = 0;
    /// The finish a material or cost assignment was read with, measured again once its task's calendar is known.
    PLDateTime m_loadedFinish = PLNoDate;
    double m_oldUnits = 0;
    double m_oldPeakUnits = 0;
    bool m_confirmed = false;
    bool m_responsePending = false;
    bool m_updateNeeded = false;
    bool m_haveCustomFinish = false;
    double m_units = 1.0;
    double m_calcUnits = 0;
    int32_t m_unitAccrual = 0;
    double m_workBudget = 0;
    double m_costBudget = 0;
    bool m_hadCalendarError = false;
    bool m_isUndo = false;
    PLTask* m_task = nullptr;
    PLResource* m_resource = nullptr;
    std::shared_ptr<PLTimephasedData> m_timephasedData;
    PLDateTime m_start = PLNoDate;
    PLDateTime m_finish = PLNoDate;
    PLDuration m_duration = 0;
    double m_work = 0;
    double m_actualWork = 0;
    double m_overtimeWork = 0;
    double m_actualOvertimeWork = 0;
    double m_cost = 0;
    double m_actualCost = 0;
    double m_overtimeCost = 0;
    double m_actualOvertimeCost = 0;
    bool m_overAllocated = false;
};
