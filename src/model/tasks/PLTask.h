#pragma once

#include "model/entries/PLDrawableElement.h"
#include "model/tasks/PLTaskSection.h"
#include "model/tasks/PLTaskTypes.h"
#include "model/timephased/PLTimephasedOwnerLinks.h"
#include "model/undo/PLTaskUndoDictionary.h"
#include "model/undo/PLTaskUndoObject.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class PLAssignment;
enum class PLArchivedNumbers;
class PLBarStyle;
class PLColor;
class PLFileLink;
class PLKanbanColumn;
class PLLink;
class PLXMLElementHandler;
struct PLMSPDIReadContext;
struct PLMppTimephasedWorkDataItem;
class PLRecurringTaskData;
struct PLTaskColumnOperand;
struct PLTaskFieldKey;
class PLResource;
struct PLTaskFieldKey;
struct PLWalkedDate;
struct PLDateData;
enum class PLSchedulingMessageKind : int32_t;
enum class PLTaskField : uint8_t;

/// The name of every task's calculation calendar.
inline const QString PLTaskCalcCalendarName = QStringLiteral("TaskCalcCalendar");

/// A WBS code from its parts in one piece: the summary task's code, its separator and the task's level text.
QString joinedWbsCode(const QString& parentCode, const QString& separator, const QString& levelText);

/// One row of a project's task outline: an ordinary task, a summary task, a milestone, a hammock task or
/// the project summary task (element 0 of the project's task list). Dates are PLDateTime minutes (PLNoDate
/// when absent), durations and task work whole minutes, amounts doubles. A task owns its distribution of
/// work over time and its eleven baselines and answers its distribution as PLTimephasedDataParent.
///
/// The fields follow the groups of the record: identity and texts; outline, links and calculation chains;
/// calendars, distribution, baselines and sections; dates, durations and formats; work and cost; flags and
/// progress; drawing state; editing, undo and import state. The implementation is split by concern
/// (PLTask.cpp creation, PLTaskRecord.cpp copies and load completion, PLTaskOutline.cpp the outline,
/// PLTaskTimephased.cpp the distribution's owner, PLTaskBaselines.cpp the baselines).
class PLTask : public PLDrawableElement, public PLTimephasedOwnerLinks
{
public:
    /// A blank task without project (copies take their project afterwards). Use the create functions.
    PLTask();
    ~PLTask() override;

    /// A new placeholder row of the project with the project's defaults for new tasks.
    static std::shared_ptr<PLTask> taskWithProject(PLProject* project);
    /// A task of the project with a name (an empty one leaves it a placeholder), start and duration.
    static std::shared_ptr<PLTask> taskWithProject(
        PLProject* project, const QString& name, PLDateTime start, PLDuration duration);
    /// A self-contained sample task for style previews and print legends.
    static std::shared_ptr<PLTask> taskWithDemoData();

    /// A snapshot of the same project with the same GUID and every value taken by updateValues.
    std::shared_ptr<PLTask> copy() const;
    /// Takes over every value of the other task (the GUID, custom row heights and edited values excepted). Lists are
    /// refilled with the same elements; calendars of calculation, the distribution and the baselines are the receiver's
    /// own copies.
    void updateValues(const PLTask& other);
    /// Keeps start, finish, duration, work and actual work as the values before an edit.
    void saveValues();
    /// Sent after a whole file was read, in task-list order.
    void loadComplete() override;

    // Keyed archive (the native project file)
    static QString className() { return QStringLiteral("PLTask"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
    QStringList archiveClassHierarchy() const override;
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    /// Reads a task of any save version; the project comes from the project unarchiver.
    bool initWithCoder(PLArchiveReader& coder) override;

    // PLEntry
    PLEntryType entryType() const override { return PLEntryType::Task; }
    QString entryTypeString() const override;
    /// The style types of tasks: project summary, summary, milestone and normal.
    static QStringList entryStyles();
    /// The style display types of tasks, in the order the style editors list them.
    static QStringList entryTypes();
    /// The name; the empty string when there is none.
    QString caption() const override { return m_name.isNull() ? QLatin1String("") : m_name; }
    /// A one-line name of at most 32 characters (then "..."); a placeholder text for a task without name.
    QString shortName() const;
    /// "(ID) name".
    QString description() const;
    /// The estimated mark of the duration format.
    bool estimated() const override;
    /// Marks the duration estimated (not for a finished task) or clears the mark.
    void setEstimated(bool estimated);
    /// A manually scheduled task whose start and finish were left empty (an empty text, not a missing one,
    /// which would show the dates): it has no dates. Its stored dates are the defaults the first date typed
    /// starts from; nothing shows or counts them: it draws no bar, gives its summary no span, duration or
    /// estimate, drives no link and makes no calendar event.
    bool hasNoDates() const;
    /// Every task that has dates has a bar.
    bool shouldShowBar() const { return !hasNoDates(); }

    // Comparisons for sorting (-1: the receiver first, 1: after, 0: equal)

    /// Start ascending, then task ID.
    int compareStartDate(const PLTask& other) const;
    /// Start ascending, then the longer duration, then task ID.
    int compareStartDateAndDuration(const PLTask& other) const;
    int compareFinishDate(const PLTask& other) const;
    int compareFinishDateDesc(const PLTask& other) const;
    /// Task ID ascending, then UID.
    int compareTaskId(const PLTask& other) const;
    /// The ID the task had in the file it was read from.
    int compareNativeTaskId(const PLTask& other) const;
    int compareTaskUID(const PLTask& other) const;
    /// Outline level, then the loaded ID.
    int compareOutlineLevelAndId(const PLTask& other) const;
    int compareForNetworkDiagram(const PLTask& other) const;
    /// By up to three sort keys "column|asc" or "column|desc" (no direction: ascending); the project summary
    /// task orders after every task.
    int compareColumnNames(const QStringList& sortKeys, const PLTask& other) const;
    using SortKey = PLTaskSortKey;
    /// The sort keys "column|asc" or "column|desc" read once for a whole sort (at most three are used).
    static QList<SortKey> sortKeysFromNames(const QStringList& sortKeys);
    int compareSortKeys(const QList<SortKey>& sortKeys, const PLTask& other) const;
    /// A stable sort of the tasks by the keys, each comparison answering as compareSortKeys does.
    static void sortTasksBySortKeys(QList<std::shared_ptr<PLTask>>& tasks, const QList<SortKey>& sortKeys);
    /// This task's field of the column against a value as the column reads it (a filter constant, or
    /// another field's value): -1, 0 or 1. Durations and work are read from their text; a column that is
    /// not compared answers 1, and a blank row answers 1 for every column but its identifiers.
    int compareValue(const QVariant& value, const QString& column) const override;
    /// This task's field of the column against the other task's: the answer of compareValue with the other
    /// task's value of the column, taken from the stored values without building and parsing texts. The
    /// percent columns compare the two whole percents.
    int compareColumnWithTask(const QString& column, const PLTask& other) const;

    // Field access by column identifier

    /// The value of the field the identifier names: numbers, texts, system dates (nil for no date),
    /// percentages as fractions, the fixed-cost accrual as an index 0 to 2. A blank row answers only its
    /// GUID, ID and UID; an unknown identifier answers nil.
    QVariant valueForColumn(const QString& column) const override;
    /// The field as a sheet shows it, as text (bar labels, copied rows): dates by the project's date
    /// formatter, durations and work in their units, costs in the currency, flags as Yes or No. A blank row
    /// gives only its GUID, ID and UID; an unknown identifier gives the empty text. Options are not read.
    QString stringValueForColumn(const QString& column, uint64_t options) const override;
    /// Reads the field from text (text import, paste of text) and stores it without validation, undo,
    /// notification or recalculation. False when the text was not read or is out of range; an unreadable
    /// start or finish still becomes a manual task's start or finish text (and answers false), and the
    /// duration rows answer true for any text they can store.
    bool setStringValue(const QString& value, const QString& forColumn, const PLTextReadOptions& options) override;
    /// The values of the columns (absent ones as PLNull) for a copy of cells or columns.
    QVariantMap pasteboardDataForColumns(const QStringList& columns) const override;
    /// Applies copied values through setValue in one undo group, recalculating once at the end.
    void setPasteboardData(const QVariantMap& data) override;
    /// Tasks are written and read under the task type only.
    static QStringList readableTypesForPasteboard();
    /// The work budget text of the baseline of the project summary task's budget assignment; nil otherwise.
    QVariant baseWorkBudget(int64_t index) const { return baseBudgetValue(index, false); }
    /// The cost budget of the baseline of the project summary task's cost budget assignment; nil otherwise.
    QVariant baseCostBudget(int64_t index) const { return baseBudgetValue(index, true); }
    /// The outline cell's text: "PL", O (expanded summary), C (collapsed summary) or N, the level + 1000 and
    /// the name.
    QString outlineTextForDisclosure() const;
    /// The number of calendar days from the start's day to the finish's day, both counted.
    int64_t calendarDays() const;
    /// Validates, applies the value to the field the identifier names, promotes a blank row, registers the
    /// inverse, tells the project and posts PLTaskDidChange. False (handler false) when refused or unchanged.
    bool setValue(const QVariant& value, const QString& forColumn, bool notify, bool registerUndo,
        PLCompletion completionHandler) override;
    /// Applies an undo record of a field edit without validation and registers the redo.
    void setValueForUndo(const QVariantMap& record);
    /// The grid's entry: the setter without its own undo, then on success the new row height, one undo
    /// record for both and the notification.
    void setValueRowHeight(const QVariant& value, int64_t rowHeight, const QString& forColumn, const QString& ofTable,
        const QString& inView, bool notify, bool registerUndo);
    // Checked edits: a new start, finish, actual start, constraint, calendar or WBS code is tested step by
    // step against the schedule; a conflict asks through the scheduling-messages sheet (or, with messages
    // off, gives up and leaves the message as the project's last warning). The last step applies the value,
    // registers the undo record, lets the project recalculate, calls the handler and posts PLTaskDidChange.
    // The handler is called exactly once, with false when a step stopped the edit.

    using CheckedEdit = PLTaskCheckedEdit;
    void setStartWithChecks(PLDateTime start, CheckedEdit edit);
    void setActualStartWithChecks(PLDateTime actualStart, CheckedEdit edit);
    /// A manually scheduled task's start: a date, a text or none (the empty text); no test.
    void setManualStartWithChecks(const QVariant& value, CheckedEdit edit);
    void setFinishWithChecks(PLDateTime finish, CheckedEdit edit);
    void setManualFinishWithChecks(const QVariant& value, CheckedEdit edit);
    /// The task's own calendar, or none; tested against the calendars of its work resources.
    void setCalendarWithCheck(const std::shared_ptr<PLCalendar>& calendar, CheckedEdit edit);
    void setWBSCodeWithCheck(const QString& code, CheckedEdit edit);
    void setConstraintWithCheck(PLConstraintType type, CheckedEdit edit);
    void setConstraintDateWithCheck(PLDateTime date, CheckedEdit edit);

    /// The field may be edited for this kind of task (project summary, summary, manual, hammock).
    bool isFieldEditable(const QString& column) const override;
    bool isValidValue(const QVariant& value, const QString& forColumn, QString* errorDescription) const override;
    /// The validation of a value for several tasks at once (no task to ask).
    static bool isValidValue(
        const QVariant& value, const QString& forColumn, QString* errorDescription, const PLProject* project);
    /// The date an empty date cell's editor starts from.
    PLDateTime defaultDateForColumn(const QString& column) const override;
    /// Everything an edit of the field may change, taken before it (a QVariantMap): always the manual
    /// successors' snapshots, then the old value or the records that restore a whole state.
    QVariant undoValuesForColumn(const QString& column) const override;
    /// The undo value of one identifier: its value, or the null object when it has none.
    QVariant valueForUndoDictionaryAndColumn(const QString& column) const;
    using FieldEditResult = PLTaskFieldEditResult;

    // Resources dropped on the task

    /// The dragged resources that the task may take (not yet assigned; budget resources only on the project
    /// summary task, others only elsewhere); false for a blank row or when none is left.
    bool acceptResourceDrop(const QList<std::shared_ptr<PLResource>>& draggedResources,
        QList<std::shared_ptr<PLResource>>* resourcesToAdd) const;
    /// Adds assignments of the resources the task has none of yet, through the project's assignment path:
    /// one undo step, one recalculation, one notification. False when none was added.
    bool assignNewResources(const QList<std::shared_ptr<PLResource>>& resources);

    // Identity and descriptive text

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const QString& contact() const { return m_contact; }
    void setContact(const QString& contact) { m_contact = contact; }
    const QString& outlineNumber() const { return m_outlineNumber; }
    void setOutlineNumber(const QString& number) { m_outlineNumber = number; }
    const QString& wbsCode() const { return m_wbsCode; }
    void setWbsCode(const QString& code) { m_wbsCode = code; }
    const QString& wbsLevelString() const { return m_wbsLevelString; }
    void setWbsLevelString(const QString& text)
    {
        m_wbsLevelString = text;
        forgetSiblingsWbsLevel();
    }
    /// The attached file, or null.
    const std::shared_ptr<PLFileLink>& linkData() const { return m_linkData; }
    void setLinkData(const std::shared_ptr<PLFileLink>& link) { m_linkData = link; }
    /// Attaches the file (its contents when embedd is set, else a link to it) with undo.
    void addAttachmentFromURL(const QUrl& url, bool embedd);
    void removeAttachment();
    /// The undo and redo step: puts the attachment back and registers the one it replaced.
    void undoAttachmentChange(const std::shared_ptr<PLFileLink>& link);
    const QList<std::shared_ptr<PLColor>>& tags() const { return m_tags; }
    void setTags(const QList<std::shared_ptr<PLColor>>& tags) { m_tags = tags; }
    PLDateTime createDate() const { return m_createDate; }
    void setCreateDate(PLDateTime date) { m_createDate = date; }
    /// A placeholder row that holds no task data yet.
    bool isNull() const { return m_isNull; }
    /// Also tells the summary task, whose count of numbered children changes with it.
    void setIsNull(bool isNull);
    uint64_t taskId() const { return uint64_t(ID()); }
    void setTaskId(uint64_t taskId) { setID(int64_t(taskId)); }

    // Outline, links and calculation chains

    PLTask* summaryTask() const { return m_summaryTask; }
    void setSummaryTask(PLTask* task) { m_summaryTask = task; }
    const QList<std::shared_ptr<PLTask>>& childTasks() const { return m_childTasks; }
    const QList<std::shared_ptr<PLTask>>& visibleChildTasks() const { return m_visibleChildTasks; }
    const QList<std::shared_ptr<PLTask>>& rollupTasks() const { return m_rollupTasks; }
    /// Appends a child (nothing for null, the receiver or a present child but the roll-up step), takes it
    /// from its previous summary, gives it its level and outline number and makes the receiver a summary:
    /// an outline edit (PLOutlineEdit) of one move, finished at once.
    void addChildTask(const std::shared_ptr<PLTask>& child);
    /// Takes the child out of the child and roll-up lists; the child keeps its summary task pointer. A
    /// summary left without children is a task again (an outline edit of one step).
    void removeChildTask(const PLTask* child);
    /// Lets go of every task the outline lists hold, with no other effect: for the tasks of a refused
    /// archive, whose outline may loop and would otherwise keep itself alive.
    void releaseOutlineLists();
    /// True when the task is the receiver's summary task or any ancestor of it.
    bool isChildOfSummary(const PLTask* summary) const;
    /// The project summary task (outline level 0, element 0 of the project's tasks).
    bool isProjectTask() const;
    /// The first summary task of the level walking up from the task (from itself when it is a summary).
    PLTask* summaryTaskWithLevel(int64_t level) const;
    /// 1 + the number of children that are not placeholder rows.
    int64_t nextOutlineNumber() const;
    /// Renumbers the children; changedSummaries, when given, gets the children with children whose number
    /// changed.
    /// From the child at `from` on, numbered from firstNumber.
    void rebuildOutlineNumbersOfChildTasks(
        QList<PLTask*>* changedSummaries = nullptr, qsizetype from = 0, int64_t firstNumber = 1);
    /// Renumbers the whole subtree below the task.
    void rebuildOutlineNumbers();
    /// Renumbers the children of the summaries, and the subtrees below every task whose number changed: after
    /// the child lists of these summaries changed.
    static void rebuildOutlineNumbersBelow(const QList<PLTask*>& summaries);
    /// Hands the task's complete-through date down: summary children take it directly, others as a field
    /// edit with undo.
    void updateCompleteThroughOfChildren();
    /// Orders the children by task ID and renumbers them.
    void sortChildTasks();
    void rollupTasksDidChange();
    /// What a summary draws of its children on its bar: the roll-ups of its summary children and the children
    /// that draw theirs, in the order of the children.
    QList<std::shared_ptr<PLTask>> rollupsFromChildren() const;
    PLTask* hammockTaskStart() const { return m_hammockTaskStart; }
    void setHammockTaskStart(PLTask* task) { m_hammockTaskStart = task; }
    PLTask* hammockTaskFinish() const { return m_hammockTaskFinish; }
    void setHammockTaskFinish(PLTask* task) { m_hammockTaskFinish = task; }
    const QList<std::shared_ptr<PLTask>>& hammockChildTasksStart() const { return m_hammockChildTasksStart; }
    const QList<std::shared_ptr<PLTask>>& hammockChildTasksFinish() const { return m_hammockChildTasksFinish; }
    /// A hammock task puts itself on the lists of its start and finish tasks; other tasks do nothing.
    void registerWithHammockBounds();
    /// Registers a hammock task whose start this task drives.
    void addHammockChildTaskStart(const std::shared_ptr<PLTask>& hammock);
    void removeHammockChildTaskStart(const PLTask* hammock);
    void addHammockChildTaskFinish(const std::shared_ptr<PLTask>& hammock);
    void removeHammockChildTaskFinish(const PLTask* hammock);
    /// A hammock task that leaves the project is driven by its start and finish tasks no more (it keeps
    /// them, to register again when it comes back).
    void unregisterFromHammockBounds();
    /// This task leaves the project: the hammocks it drives that stay (not in `leaving`) lose that end and
    /// keep their dates, so that none refers to a task that may be freed. The leaving hammocks stay listed.
    void releaseStayingHammocks(const QSet<const PLTask*>& leaving);
    /// Gives back the lists of driven hammocks as they were before releaseStayingHammocks, and each of them
    /// its end.
    void restoreHammockChildTasks(
        const QList<std::shared_ptr<PLTask>>& starts, const QList<std::shared_ptr<PLTask>>& finishes);
    const QList<std::shared_ptr<PLLink>>& predecessorLinks() const { return m_predecessorLinks; }
    const QList<std::shared_ptr<PLLink>>& successorLinks() const { return m_successorLinks; }
    /// Empties the list, adds the links and sorts by the tasks at the other end (also while loading).
    void setPredecessorLinks(const QList<std::shared_ptr<PLLink>>& links);
    void setSuccessorLinks(const QList<std::shared_ptr<PLLink>>& links);
    /// Appends a link unless that very link is there; outside file loading the list is sorted and a
    /// manually scheduled task drops its free-text dates when the project updates manual dates.
    void addPredecessorLink(const std::shared_ptr<PLLink>& link);
    void addSuccessorLink(const std::shared_ptr<PLLink>& link);
    void removePredecessorLink(const PLLink* link);
    void removeSuccessorLink(const PLLink* link);
    void removeAllPredecessorLinks() { m_predecessorLinks.clear(); }
    void removeAllSuccessorLinks() { m_successorLinks.clear(); }
    void removeAllLinks();
    void sortPredecessorLinks();
    void sortSuccessorLinks();
    /// The predecessor links followed by the successor links.
    QList<std::shared_ptr<PLLink>> allLinks() const;
    /// The links the scheduler follows into the task: links from summary tasks expanded into links from
    /// their children, and, without a predecessor among its siblings, those of its summary task. Cached
    /// until the calculation flags are reset.
    const QList<std::shared_ptr<PLLink>>& predecessorLinksForCalc();
    const QList<std::shared_ptr<PLLink>>& successorLinksForCalc();

    // Relation tests (the walks keep a visited set, so cycles in damaged files end)

    /// Some chain of successor links leads from this task to the other.
    bool isPredecessorOfTask(const PLTask* other) const;
    /// Some chain of predecessor links leads from this task back to the other.
    bool isSuccessorOfTask(const PLTask* other) const;
    /// The summary task (or one of its ancestors) is the predecessor of a link into one of this task's
    /// ancestors.
    bool summaryIsSuccessorOfSummary(const PLTask* other) const;
    /// One of the other task's successor links leads to an ancestor of this task.
    bool summaryIsSuccessorOfTask(const PLTask* other) const;
    /// The predecessor of one of this task's predecessor links is a direct child of the summary task.
    bool anyPredecessorIsDirectChildOfSummary(const PLTask* summary) const;
    /// The task, or one of its ancestors below the project summary task, has successor links.
    bool haveSuccessors() const;
    bool predecessorLinksForCalcValid() const { return m_predecessorLinksForCalcValid; }
    void setPredecessorLinksForCalcValid(bool valid) { m_predecessorLinksForCalcValid = valid; }
    bool successorLinksForCalcValid() const { return m_successorLinksForCalcValid; }
    void setSuccessorLinksForCalcValid(bool valid) { m_successorLinksForCalcValid = valid; }
    PLTask* nextTask() const { return m_nextTask; }
    void setNextTask(PLTask* task) { m_nextTask = task; }
    PLTask* priorTask() const { return m_priorTask; }
    void setPriorTask(PLTask* task) { m_priorTask = task; }
    PLTask* lastTask() const { return m_lastTask; }
    void setLastTask(PLTask* task) { m_lastTask = task; }
    uint64_t calcedChildCount() const { return m_calcedChildCount; }
    void setCalcedChildCount(uint64_t count) { m_calcedChildCount = count; }
    const QList<std::shared_ptr<PLAssignment>>& assignments() const { return m_assignments; }
    /// Replaces the contents of the list with the given assignments.
    void setAssignments(const QList<std::shared_ptr<PLAssignment>>& assignments);
    /// An assignment of the resource, or, for a resource of another document, of a resource with the same
    /// type and name.
    bool hasAssignmentWithResource(const PLResource* resource) const;
    /// One of the assignments could not be scheduled on its calendar.
    bool hasAssignmentCalendarError() const;
    /// Adds that very assignment unless it is there.
    void addAssignment(const std::shared_ptr<PLAssignment>& assignment);
    void removeAssignment(const PLAssignment* assignment);
    /// Empties the list and the count of work assignments.
    void removeAllAssignments();
    /// After assignments were added, removed or changed: recounts the work assignments and takes the
    /// task's values from them; realign (adding and removing) first moves the task to the span of its work
    /// assignments and its material and cost assignments to the new finish. A task left without
    /// assignments loses what it took from them.
    void assignmentsDidChange(bool realign);
    /// Counts the assignments of work resources.
    void updateWorkAssignmentsCount();
    /// One record per assignment: its GUID, a value copy and a copy of its distribution.
    QList<PLAssignmentUndoRecord> assignmentsUndoDictionaries() const;
    /// The same records holding only what a duration, work or progress write changes in an assignment: its
    /// scheduling values and a copy of its distribution.
    QList<PLAssignmentUndoRecord> assignmentsScheduleUndoRecords() const;
    /// Writes the records back into the assignments of the same GUIDs.
    void setAssignmentsUndoDictionaries(const QList<PLAssignmentUndoRecord>& records);
    /// The same without taking the task's values from the assignments again (only the totals of their work
    /// and costs follow them): for a restore that puts back the task's own values as well.
    void writeAssignmentsUndoRecords(const QList<PLAssignmentUndoRecord>& records);

    int64_t outlineLevel() const { return m_outlineLevel; }
    /// Stores the level; every child gets the level + 1 (an outline edit of one step).
    void setOutlineLevel(int64_t level);
    /// Whether the task with its subtree, as a child of parent, stays within the deepest level a project
    /// may hold: the one answer of every move, copy and command. `measured` keeps the subtrees measured for
    /// the next question.
    bool fitsInOutlineUnder(const PLTask& parent, QHash<const PLTask*, int64_t>* measured = nullptr) const;
    /// The task's place in the outline, as an outline command keeps it to put it back (the caller names the
    /// task in it).
    PLTaskOutlinePlace outlinePlace() const;
    /// Puts back what outlinePlace() kept, as it was: the child lists and levels of other tasks are theirs.
    void restoreOutlinePlace(const PLTaskOutlinePlace& place);
    int64_t wbsLevel() const { return m_wbsLevel; }
    void setWbsLevel(int64_t level)
    {
        m_wbsLevel = level;
        forgetSiblingsWbsLevel();
    }
    /// A new code from the WBS mask for the task's present place (the summary task's code and its next
    /// free child position).
    void updateWbsCode();
    /// Regenerates the codes of the whole subtree below the task, positions counted anew.
    void rebuildWbsCodes();
    /// Takes the task's own level part out of its present (typed or imported) code.
    void updateWbsLevel();
    /// 1 + the highest WBS position among the non-blank children; 1 for a task that is not a summary.
    int64_t nextChildWbsLevel() const;
    int64_t priority() const { return m_priority; }
    void setPriority(int64_t priority) { m_priority = priority; }
    /// The ID read from an imported file.
    int64_t loadedId() const { return m_loadedId; }
    void setLoadedId(int64_t loadedId) { m_loadedId = loadedId; }
    int64_t summaryTaskUID() const { return m_summaryTaskUID; }
    void setSummaryTaskUID(int64_t uid) { m_summaryTaskUID = uid; }
    /// The list index before a removal, for its undo.
    uint64_t preDeleteIndexForUndo() const { return m_preDeleteIndexForUndo; }
    void setPreDeleteIndexForUndo(uint64_t index) { m_preDeleteIndexForUndo = index; }
    int64_t callCount() const { return m_callCount; }
    void setCallCount(int64_t count) { m_callCount = count; }
    uint64_t childrenCalculated() const { return m_childrenCalculated; }
    void setChildrenCalculated(uint64_t count) { m_childrenCalculated = count; }
    bool visited() const { return m_visited; }
    void setVisited(bool visited) { m_visited = visited; }
    bool needsTaskValuesCalculation() const { return m_needsTaskValuesCalculation; }
    void setNeedsTaskValuesCalculation(bool needs) { m_needsTaskValuesCalculation = needs; }
    bool isSALAPBroken() const { return m_isSALAPBroken; }
    void setIsSALAPBroken(bool broken) { m_isSALAPBroken = broken; }
    /// Takes the task out of the calculation chain and clears every calculation mark.
    void resetCPTree();
    /// Clears the calculation marks of one recalculation; the chain stays.
    void resetVisited();
    /// The project summary task of a project without tasks: the given span, no progress, no work, no cost.
    void resetToEmptyProject(PLDateTime start, PLDateTime finish);
    /// A date walk of the task found no working time in its calculation calendar and kept the date it
    /// started from; the recalculation reports the task. Cleared with the calculation marks.
    bool calcCalendarError() const { return m_calcCalendarError; }
    void setCalcCalendarError(bool error) { m_calcCalendarError = error; }

    // Calendars, distribution, baselines and sections

    /// The task's own calendar, else the project calendar.
    PLCalendar* calendar() const override;
    /// The task's own calendar; null for none.
    const std::shared_ptr<PLCalendar>& calendarObject() const { return m_calendar; }
    /// Stores the calendar (null: none), its index and a new calculation calendar.
    void setCalendar(const std::shared_ptr<PLCalendar>& calendar);
    /// The calendar all of the task's date arithmetic runs on (shared with tasks on the same calendars;
    /// never edited in place).
    PLCalendar* calcCalendar() const override { return m_calcCalendar.get(); }
    const std::shared_ptr<PLCalendar>& calcCalendarObject() const { return m_calcCalendar; }
    void setCalcCalendar(const std::shared_ptr<PLCalendar>& calendar) { m_calcCalendar = calendar; }
    /// A new calculation calendar: the project calendar for an elapsed duration; else the task's calendar
    /// (or the project's) united with the calendars of its work resources, unless it is a summary or
    /// hammock or ignores resource calendars. The distribution is re-spread on it.
    /// The calendar the task computes on: its own (the project's for an elapsed duration) united with the
    /// calendars of its work resources and `moreWorkCalendars` (of resources about to be assigned); null without
    /// a calendar.
    std::shared_ptr<PLCalendar> unitedCalcCalendar(const QList<const PLCalendar*>& moreWorkCalendars) const;
    void rebuildCalcCalendar();
    /// 1 + the index of the task's own calendar in the project's list; 0 without one.
    int64_t calendarIndex() const;
    /// Takes the project's calendar at index - 1 as the task's own (none for 0).
    void setCalendarIndex(int64_t index);
    /// -2 for an elapsed duration, else the index of the own calendar (-1 for none).
    int64_t inspectorCalendarIndex() const;
    /// -1 sets no calendar, -2 no calendar and an elapsed duration, others the project's calendar there.
    void setInspectorCalendarIndex(int64_t index);
    int64_t calendarUID() const { return m_calendarUID; }
    void setCalendarUID(int64_t uid) { m_calendarUID = uid; }
    bool ignoreResourceCalendar() const { return m_ignoreResourceCalendar; }
    void setIgnoreResourceCalendar(bool ignore) { m_ignoreResourceCalendar = ignore; }
    PLTimephasedData* timephasedData() const override { return m_timephasedData.get(); }
    const std::shared_ptr<PLTimephasedData>& timephasedDataObject() const { return m_timephasedData; }
    /// Clears every baseline and sets its fixed-cost accrual to the start.
    void clearAllBaselines() override;
    // The base values are those of baseline 0, whichever baseline the views show.
    PLDateTime baseStart() const;
    void setBaseStart(PLDateTime date);
    PLDateTime baseFinish() const;
    void setBaseFinish(PLDateTime date);
    PLDuration baseDuration() const;
    void setBaseDuration(PLDuration duration);
    PLDurationFormat baseDurationFormat() const;
    void setBaseDurationFormat(PLDurationFormat format);
    double baseWork() const;
    void setBaseWork(double work);
    double baseCost() const;
    void setBaseCost(double cost);
    /// Working minutes between the baseline start and the start; negative when the task starts earlier.
    PLDuration startVariance() const;
    PLDuration finishVariance() const;
    PLDuration durationVariance() const { return m_duration - baseDuration(); }
    /// Whole minutes, cut toward zero.
    PLDuration workVariance() const;
    double costVariance() const { return m_cost - baseCost(); }

    // Earned value up to the status date, indicators and the project's findings

    /// ACWP, BCWP and BCWS of the task and of every task below it, children before their summary; the
    /// assignments compute theirs first, and each task adds ACWP and BCWP to its summary task.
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
    /// A manual task may leave at most one of start, finish and duration as free text.
    bool haveEnoughDateInfo() const;
    /// A hammock task needs both its start and its finish task.
    bool haveEnoughHammockInfo() const;

    // Splits, with undo

    /// Puts a gap from the first date to the second into the task's work (into that of its work
    /// assignments when it has them).
    void addSplitFromDate(PLDateTime fromDate, PLDateTime toDate);
    void removeAllSplits();
    /// The undo and redo step of a split: restores the task, its distribution and its assignments.
    void undoTimephasedDataChange(const PLTaskTimephasedUndoRecord& record);
    /// Shows a split being drawn on the bar: a split section in the row, nothing else of the task changes.
    void addTemporarySplitFromDate(PLDateTime fromDate, PLDateTime toDate);
    /// Applies the edited section (1-based position in the row) after a drag on the bar: a new split, a split
    /// dragged shut or resized, compared with the sections saved before the drag (saveTaskState). One undo
    /// step, one notification; false when nothing was applied.
    bool didChangeSectionAtIndex(uint64_t index, bool registerUndo, bool notify);

    // Undo snapshots

    PLTaskUndoObject undoObject() const;
    /// Restores the snapshot's values; nothing is recalculated or posted.
    void setUndoObject(const PLTaskUndoObject& object);
    /// The snapshots of the task (when manually scheduled) and of the manual tasks that follow it along the
    /// successor links, which a link edit may move.
    QList<PLTaskUndoObject> undoObjectsForManualSuccessorTasks() const;
    const QList<std::shared_ptr<PLTaskSection>>& taskSections() const { return m_taskSections; }
    QList<std::shared_ptr<PLTaskSection>>& taskSections() { return m_taskSections; }
    const QList<std::shared_ptr<PLTaskSection>>& baseSections() const { return m_baseSections; }
    QList<std::shared_ptr<PLTaskSection>>& baseSections() { return m_baseSections; }
    /// The bar sections from scratch: the work periods of the work assignments (of any assignment when none
    /// is of a work resource), else the task's own span with the gaps of its distribution; holes become
    /// splits. A summary or hammock has one section over its span.
    void rebuildSections();
    /// Inserts the section into the row; it cuts or replaces the sections it overlaps.
    void addSection(const std::shared_ptr<PLTaskSection>& section);
    /// Closes gaps of the row with splits, merges neighbours of the same kind and pins the ends to the task's
    /// start and finish.
    void fillHolesWithSplitsAndNormalizeSections();
    /// The task's own timephased work read from an MPP file: the distribution takes the records and the
    /// task its dates, work and sections from it; without a duration it becomes a milestone.
    void addMppTimephasedWork(const QList<PLMppTimephasedWorkDataItem>& items);
    const std::shared_ptr<PLBaseline>& curBaseline() const { return m_curBaseline; }
    void setCurBaseline(const std::shared_ptr<PLBaseline>& baseline) { m_curBaseline = baseline; }
    PLDateTime lastUsageDetailAddDate() const { return m_lastUsageDetailAddDate; }
    void setLastUsageDetailAddDate(PLDateTime date) { m_lastUsageDetailAddDate = date; }

    // Dates, durations and formats

    int32_t status() const { return m_status; }
    void setStatus(int32_t status) { m_status = status; }
    /// 0 on schedule, 1 late, 2 future, 3 complete.
    int32_t taskStatus() const { return m_status; }
    /// The stored (scheduled) start and finish, never a manual task's manual dates.
    PLDateTime calcStart() const { return m_start; }
    void setCalcStart(PLDateTime date) { setStart(date); }
    PLDateTime calcFinish() const { return m_finish; }
    void setCalcFinish(PLDateTime date) { setFinish(date); }
    /// The scheduled duration, never a manual task's manual duration.
    PLDuration calcDuration() const { return m_duration; }
    /// The start as text: a manual task's free text, else the start as exchange date text.
    QString startDateString() const;
    QString finishDateString() const;
    /// The duration as text in the task's format; a manual task's free text when it has one.
    QString durationString() const;
    /// The constraint works against the project's direction (as late as possible in a project scheduled
    /// forward, or the reverse).
    bool isReverseScheduled() const;
    /// The record of the task's dates as the calendars and the checked edits exchange it; a manual task
    /// reports its manual start, finish and duration.
    void getDates(PLDateData& dates) const;
    /// Takes every date of the record; actual dates follow the new start and finish, and the actual
    /// duration is cut to the new duration. Neither notifies nor registers undo.
    void setDates(const PLDateData& dates);
    /// 3 complete; 2 not started and after the status date; 1 late; 0 on schedule.
    void calculateStatus();
    // Texts of durations and work (the cells, link lags and importers format and read through them)

    /// The duration in the format: number, unit word, elapsed mark; "?" behind an estimated one when the
    /// project indicates estimates. Empty without project or for a format without unit.
    static QString durationStringValue(int64_t minutes, PLDurationFormat format, const PLProject* project);
    /// Reads a duration text; durationFormat gives the unit of a bare number and receives the format the
    /// text names. A text without number counts one unit.
    static int64_t durationFromStringValue(
        const QString& text, PLDurationFormat* durationFormat, const PLProject* project);
    /// Work in the project's work unit, rounded to one decimal.
    static QString workStringValue(double work, const PLProject* project);
    /// Whole minutes of a work text; a bare number counts in the project's work unit.
    static double workFromStringValue(const QString& text, const PLProject* project);

    // Texts of links and assignments

    /// The predecessor links as "ID[code][+lag]" items joined by "; ".
    QString predecessors() const;
    QString successors() const;
    /// The resource names with units, cost or work in parentheses where they say more than the name.
    QString resourceNames() const;
    /// Reads a typed predecessors text into new links (not yet attached); false with the reason.
    bool parsePredecessorsString(
        const QString& text, QList<std::shared_ptr<PLLink>>* resultArray, QString* errorDescription) const;
    bool parseSuccessorsString(
        const QString& text, QList<std::shared_ptr<PLLink>>* resultArray, QString* errorDescription) const;
    /// Reads a typed resources text into new assignments (not yet added); false with the reasons.
    bool parseResourceNamesString(
        const QString& text, QList<std::shared_ptr<PLAssignment>>* resultArray, QString* errorDescription);
    /// Whether a link equal to the given one is in the list.
    static bool isLink(const PLLink& link, const QList<std::shared_ptr<PLLink>>& links);

    const QString& manualStartText() const { return m_manualStartText; }
    void setManualStartText(const QString& text) { m_manualStartText = text; }
    const QString& manualFinishText() const { return m_manualFinishText; }
    void setManualFinishText(const QString& text) { m_manualFinishText = text; }
    const QString& manualDurationText() const { return m_manualDurationText; }
    void setManualDurationText(const QString& text) { m_manualDurationText = text; }
    PLDateTime actualStart() const { return m_actualStart; }
    void setActualStart(PLDateTime date) { m_actualStart = date; }
    PLDateTime actualFinish() const { return m_actualFinish; }
    void setActualFinish(PLDateTime date) { m_actualFinish = date; }
    PLDateTime oldStart() const { return m_oldStart; }
    PLDateTime oldFinish() const { return m_oldFinish; }
    PLDateTime manualStart() const { return m_manualStart; }
    void setManualStart(PLDateTime date) { m_manualStart = date; }
    PLDateTime manualFinish() const { return m_manualFinish; }
    void setManualFinish(PLDateTime date) { m_manualFinish = date; }
    PLDateTime scheduledStart() const { return m_scheduledStart; }
    void setScheduledStart(PLDateTime date) { m_scheduledStart = date; }
    PLDateTime scheduledFinish() const { return m_scheduledFinish; }
    void setScheduledFinish(PLDateTime date) { m_scheduledFinish = date; }
    PLDateTime workAssignmentsFinish() const { return m_workAssignmentsFinish; }
    void setWorkAssignmentsFinish(PLDateTime date) { m_workAssignmentsFinish = date; }
    PLDuration levelingDelay() const { return m_levelingDelay; }
    void setLevelingDelay(PLDuration delay) { m_levelingDelay = delay; }
    PLDuration manualDuration() const { return m_manualDuration; }
    void setManualDuration(PLDuration duration) { m_manualDuration = duration; }
    PLDuration scheduledDuration() const { return m_scheduledDuration; }
    void setScheduledDuration(PLDuration duration) { m_scheduledDuration = duration; }
    PLDuration oldDuration() const { return m_oldDuration; }
    PLDuration oldActualDuration() const { return m_oldActualDuration; }
    PLDurationFormat oldDurationFormat() const { return m_oldDurationFormat; }
    void setOldDurationFormat(PLDurationFormat format) { m_oldDurationFormat = format; }
    PLDurationFormat durationFormat() const override { return m_durationFormat; }
    /// Keeps the previous format; the formats "none" become days.
    void setDurationFormat(PLDurationFormat format) override;
    /// Switches the duration format to its elapsed form or back.
    void setDurationEnumerated(bool enumerated) override;
    PLDurationFormat levelingDelayFormat() const { return m_levelingDelayFormat; }
    /// A levelling delay always counts calendar time: working formats are stored as their elapsed forms.
    void setLevelingDelayFormat(PLDurationFormat format);
    PLDateTime resume() const override { return m_resume; }
    void setResume(PLDateTime date) override { m_resume = date; }
    bool resumeValid() const { return m_resumeValid; }
    void setResumeValid(bool valid) { m_resumeValid = valid; }
    PLDateTime earlyStart() const { return m_earlyStart; }
    void setEarlyStart(PLDateTime date) { m_earlyStart = date; }
    PLDateTime earlyFinish() const { return m_earlyFinish; }
    void setEarlyFinish(PLDateTime date) { m_earlyFinish = date; }
    PLDateTime lateStart() const { return m_lateStart; }
    void setLateStart(PLDateTime date) { m_lateStart = date; }
    PLDateTime lateFinish() const { return m_lateFinish; }
    void setLateFinish(PLDateTime date) { m_lateFinish = date; }
    PLDateTime realEarlyStart() const { return m_realEarlyStart; }
    void setRealEarlyStart(PLDateTime date) { m_realEarlyStart = date; }
    PLDateTime realEarlyFinish() const { return m_realEarlyFinish; }
    void setRealEarlyFinish(PLDateTime date) { m_realEarlyFinish = date; }
    PLDateTime realLateStart() const { return m_realLateStart; }
    void setRealLateStart(PLDateTime date) { m_realLateStart = date; }
    PLDateTime realLateFinish() const { return m_realLateFinish; }
    void setRealLateFinish(PLDateTime date) { m_realLateFinish = date; }
    PLDuration startSlack() const { return m_startSlack; }
    void setStartSlack(PLDuration slack) { m_startSlack = slack; }
    PLDuration finishSlack() const { return m_finishSlack; }
    void setFinishSlack(PLDuration slack) { m_finishSlack = slack; }
    PLDuration totalSlack() const { return m_totalSlack; }
    void setTotalSlack(PLDuration slack) { m_totalSlack = slack; }
    PLDuration freeSlack() const { return m_freeSlack; }
    void setFreeSlack(PLDuration slack) { m_freeSlack = slack; }
    PLConstraintType constraintType() const { return m_constraintType; }
    QString localizedConstraintTypeString() const;
    QString localizedTaskTypeString() const;
    QString localizedTaskStatusString() const;
    QString localizedCostAccrualString() const;
    void setConstraintType(PLConstraintType type) { m_constraintType = type; }
    PLDateTime constraintDate() const { return m_constraintDate; }
    void setConstraintDate(PLDateTime date) { m_constraintDate = date; }
    PLDateTime deadline() const { return m_deadline; }
    void setDeadline(PLDateTime date) { m_deadline = date; }
    PLDateTime summaryEarlyConstraintDate() const { return m_summaryEarlyConstraintDate; }
    void setSummaryEarlyConstraintDate(PLDateTime date) { m_summaryEarlyConstraintDate = date; }
    PLDateTime summaryLateConstraintDate() const { return m_summaryLateConstraintDate; }
    void setSummaryLateConstraintDate(PLDateTime date) { m_summaryLateConstraintDate = date; }
    bool summaryEarlyConstraintOk() const { return m_summaryEarlyConstraintOk; }
    void setSummaryEarlyConstraintOk(bool ok) { m_summaryEarlyConstraintOk = ok; }
    bool summaryLateConstraintOk() const { return m_summaryLateConstraintOk; }
    void setSummaryLateConstraintOk(bool ok) { m_summaryLateConstraintOk = ok; }
    bool updateManualDates() const { return m_updateManualDates; }
    void setUpdateManualDates(bool update) { m_updateManualDates = update; }
    bool hadMppTimephasedWork() const { return m_hadMppTimephasedWork; }
    void setHadMppTimephasedWork(bool had) { m_hadMppTimephasedWork = had; }
    /// Fills the record with the task's start, finish, duration, splits, constraint and elapsed flag.
    void getScheduledDates(PLDateData& dates) const;
    /// The finish of the record from its start: a hammock's finish task decides; a zero duration finishes
    /// at the start; a task scheduled by its work resources finishes with the last of them; else the
    /// calculation calendar walks the duration and splits.
    void calculateFinish(PLDateData& dates) const;
    /// The start of the record from its finish, mirroring calculateFinish.
    void calculateStart(PLDateData& dates) const;
    /// The duration to write into the task so that it ends at the date. A duration edit hands each work
    /// assignment the duration less its delay, counted in its own calendar: an automatically scheduled task
    /// scheduled by its work resources gets the least of what they need to work up to the date. Any other task
    /// gets the working time up to the date in its calculation calendar.
    PLDuration durationToFinishAt(PLDateTime finish) const;
    /// Where a duration edit to the duration ends the task: with the last of its work assignments for a task
    /// scheduled by them, else the duration walked from the start in the calculation calendar.
    PLDateTime finishAfterDurationEdit(PLDuration duration) const;
    /// Where a start edit to the date puts the task: the earliest start its work assignments find from the date
    /// in their own calendars for a task scheduled by them, else the date.
    PLDateTime startAfterStartEdit(PLDateTime date) const;
    /// A duration edit reaches the task's finish through its work assignments' own calendars: an automatically
    /// scheduled task whose dates follow them, in working time.
    bool durationEditFollowsWorkAssignments() const;

    // Date stepping and the early start, in the task's calculation calendar

    /// The start reached offset working minutes from the date (the next valid start for offset 0).
    PLDateTime startForDate(PLDateTime date, PLDuration offset) const;
    PLDateTime finishForDate(PLDateTime date, PLDuration offset) const;
    PLDateTime validateStartForDate(PLDateTime date, bool nextDate) const;
    PLDateTime validateFinishForDate(PLDateTime date, bool nextDate) const;
    /// The latest start that the links allow; PLNoDate when none has a predecessor.
    PLDateTime calculateStartWithPredecessors(const QList<std::shared_ptr<PLLink>>& links) const;
    /// The task's early start from its links, the project start, the levelling delay and the constraint,
    /// under the links' present values; the task itself is not changed.
    PLDateTime calculateEarliestStart();
    /// The early dates of one recalculation (scheduling from the start also moves the task to them); once
    /// per recalculation until earliestDatesValid is cleared.
    void calculateEarliestDates();
    /// The earliest start a summary task allows its children, once per recalculation.
    void initSummaryEarlyConstraintDate();
    /// The earliest finish that the successor links allow; PLDistantFutureDateTime when none has a successor.
    PLDateTime calculateFinishWithSuccessors(const QList<std::shared_ptr<PLLink>>& links) const;
    /// The task's late start from its successors, its summary task, the project finish, its deadline and
    /// constraints; the task itself is not changed.
    PLDateTime calculateLatestStart() const;
    /// The late dates of one recalculation (scheduling from the finish also moves the task to them).
    void calculateLatestDates();
    /// Whether the task's constraint lets it finish at the date.
    bool canLateFinishOn(PLDateTime date) const;
    /// The latest finish a summary task allows its children, once per recalculation.
    void initSummaryLateConstraintDate();
    /// Start, finish, total and free slack in working minutes of the calculation calendar.
    void calculateSlacks();
    /// The critical flag from the total slack and the limit in days; ordinary tasks also by their
    /// constraint, reverse scheduling and a reached deadline.
    void calculateCritical();
    bool earliestDatesValid() const { return m_earliestDatesValid; }
    void setEarliestDatesValid(bool valid) { m_earliestDatesValid = valid; }
    bool latestDatesValid() const { return m_latestDatesValid; }
    void setLatestDatesValid(bool valid) { m_latestDatesValid = valid; }
    bool ignoreSummaryConstraint() const { return m_ignoreSummaryConstraint; }
    void setIgnoreSummaryConstraint(bool ignore) { m_ignoreSummaryConstraint = ignore; }

    // Reactions of the schedule (see the scheduling engine)

    /// The duration from start and finish.
    void calculateDuration();
    /// The actual duration from the start to the complete-through date (day by day with the busiest work
    /// assignment when the task follows its resources).
    void calculateActualDuration();
    /// The finish follows a new start; an automatically scheduled task moves its distribution and
    /// assignments with it. Nothing for a missing start.
    void startDidChange();
    /// The manual finish follows a new manual start; distribution and assignments follow.
    void manualStartDidChange();
    /// Complete-through and resume from the actual duration.
    void calculateCompleteThrough();
    /// Percent complete, actual dates, complete-through and percent work complete from the actuals.
    using PLEntry::calculateProgress;
    void calculateProgress();
    /// Takes dates and durations back from the distribution and updates what depends on them.
    void timephasedDataDidChange();
    /// The sections take dates from their offsets; the actual duration is laid over the working sections.
    void updateSectionDates();
    /// A new duration: a zero one makes a milestone; otherwise the finish follows.
    void durationDidChange();
    /// After dates and a duration were stored without their reactions (read by an import, taken back by a
    /// former summary): the distribution and the scheduled values follow them (the manual ones for a manual
    /// task), as they follow typed values.
    void storedDatesDidChange();
    /// A new actual duration: progress, complete-through and work done follow.
    void actualDurationDidChange();
    /// A new percent complete reaches the assignments.
    void percentCompleteDidChange();
    /// Unless a summary or a blank row, the task takes the Kanban column the project gives it.
    void moveToKanbanColumnOfProject();
    /// A new (or cleared) actual start reaches the assignments; the task's values follow them.
    void actualStartDidChange();
    /// A new (or cleared) actual finish reaches the assignments; the task's values follow them.
    void actualFinishDidChange();
    /// Dates, duration, splits, work, costs and progress taken from the assignments and their distributions
    /// (a summary takes only its sums: its span comes from its children).
    void calculateAllValuesFromAssignments();
    /// The nine sums and the budgets of the task's own assignments (a summary's or hammock's); the caller adds
    /// them to the task's fields.
    void calculateSummaryValuesFromAssignments();
    /// The four costs from the assignments, plus the fixed cost.
    void calculateCostValuesFromAssignments();

    // Summary roll-up and hammock dates

    /// Resets what a summary takes from its children (nothing for other tasks).
    void clearSummaryValues();
    /// Rolls dates, durations, work, costs and progress up from the children (and the summary's own
    /// assignments); with recurse, every summary below first, in one walk from the bottom up.
    void calculateSummaryValues(bool recurse);
    /// The late span from the children, then slacks and the critical flag; recurse as above.
    void calculateSummaryLateValues(bool recurse);
    /// The early span from the children, then slacks and the critical flag; recurse as above.
    void calculateSummaryEarlyValues(bool recurse);
    /// A hammock spans from its start task's start to its finish task's finish; without one of them that end
    /// keeps its date.
    void calculateHammockDates();
    /// A hammock's early (or late) start and finish from its end tasks' as they are now; without an end task
    /// (or its date) that end takes the hammock's own date.
    void takeHammockSpan(bool early);

    // Propagation of a stored change (the caller has stored the value and, where asked, the old one; the
    // task brings its other values, distribution, sections and assignments into line, recalculates no
    // project and posts nothing)

    /// Clears the computed progress, costs and assignment sums.
    void clearCalcValues();
    void finishDidChange();
    void manualFinishDidChange();
    void manualDurationDidChange();
    /// Moves the tasks along the successor links after a manual date change, each task once.
    void updateManualDatesOfSuccessors();
    void workDidChange();
    /// Work typed into one period of the usage row, shared over the work assignments; true when one of
    /// them changed or the task's finish moved.
    bool timephasedWorkDidChange(double work, double oldWork, PLDateTime fromDate, PLDateTime toDate,
        PLTimelineUnitType unitType, PLCalendar* calendar);
    bool timephasedRegularWorkDidChange(double work, double oldWork, PLDateTime fromDate, PLDateTime toDate,
        PLTimelineUnitType unitType, PLCalendar* calendar);
    bool timephasedActualWorkDidChange(double work, double oldWork, PLDateTime fromDate, PLDateTime toDate,
        PLTimelineUnitType unitType, PLCalendar* calendar);
    void calendarDidChange();
    void projectCalendarsDidChange();
    void costValuesDidChange();
    void actualWorkDidChange();
    /// The user's choice for a remembered duration (or work) change: the task and its assignments are put
    /// back as before the change, which is then applied keeping the units (1) or the work (duration) (2).
    void applyLastAssignmentChangeOptionForDurationChange(uint64_t option, const QVariantMap& undoDict);
    void applyLastAssignmentChangeOptionForWorkChange(uint64_t option, const QVariantMap& undoDict);
    /// The record that puts the task, its distribution and its assignments back as they are now.
    PLTaskTimephasedUndoRecord timephasedUndoRecord() const;
    /// The same record as an undo dictionary ("PLTask", "PLTaskTimephasedData", "PLAssignments").
    QVariantMap timephasedUndoDictionary() const;
    /// Puts back what timephasedUndoDictionary kept; nothing is recalculated or posted.
    void setTimephasedUndoDictionary(const QVariantMap& undoDict);
    void setOldStart(PLDateTime date) { m_oldStart = date; }
    void setOldFinish(PLDateTime date) { m_oldFinish = date; }
    void setOldDuration(PLDuration duration) { m_oldDuration = duration; }
    void setOldWork(double work);

    // Calculation state outside the passes

    /// Every calculated value derived once after a file of an exchange format was read.
    void calculateAllValuesAfterLoad();
    /// Keeps the values an interactive bar change may alter; restoreTaskState puts them back.
    void saveTaskState();
    void restoreTaskState();
    /// Turns the task into a blank row with the project's defaults for new tasks.
    void clear();
    /// Removes all progress; the assignments follow a change of the actual work.
    void clearProgress();

    // Usage over a date range [from, to), summed from the distributions

    PLUsageDetailValue usageDetailValueFromDate(PLDateTime fromDate, PLDateTime toDate) const;
    /// A summary's usage summed over the tasks below it.
    PLUsageDetailValue summaryUsageDetailValueFromDate(PLDateTime fromDate, PLDateTime toDate) const;
    /// The usage in the current baseline: working minutes, work and cost only for a task with work
    /// assignments.
    PLUsageDetailValue baseUsageDetailValueFromDate(PLDateTime fromDate, PLDateTime toDate) const;
    PLUsageDetailValue baseSummaryUsageDetailValueFromDate(PLDateTime fromDate, PLDateTime toDate) const;
    /// Rebuilds the per-day values of the task, its assignments and (for a summary) the tasks below it.
    void updateUsageDetailValues();

    // The cells of the usage views: one period [from, to) of a timescale unit (PLTimelineUnitType)

    PLUsageDetailValue usageDetailValuesFromDate(
        PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType) override;
    /// Only hasValue, duration, work and cost, from the current baseline.
    PLUsageDetailValue baseUsageDetailValuesFromDate(
        PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType) override;
    /// A work text, a number for costs, or nothing for an empty cell.
    QVariant usageDetailValueForDetail(
        const QString& detail, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType) override;
    QVariant baseUsageDetailValueForDetail(
        const QString& detail, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType) const;
    QVariantMap usageDetailValuesForDetails(const QStringList& details, bool needsBaseline, PLDateTime fromDate,
        PLDateTime toDate, PLTimelineUnitType unitType) override;
    bool isUsageDetailEditable(
        const QString& detail, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType) override;
    bool isValidUsageDetailValue(const QVariant& value, const QString& forDetail, QString* errorDescription) override;
    /// Writes typed work into the period, shared over the work assignments; false when nothing changed.
    bool setUsageDetailValue(const QVariant& value, const QString& forDetail, PLDateTime fromDate, PLDateTime toDate,
        PLTimelineUnitType unitType, bool notify, bool registerUndo) override;
    /// Drops every edited period of the task and its assignments.
    bool removeAllUsageDetailValuesAndNotify(bool notify, bool registerUndo) override;
    void addBaselineUsageDetailValue(
        PLUsageDetailValue value, PLDateTime forDate, PLResourceType resourceType, int64_t baselineIndex) override;
    /// Adds the fixed cost to cost, and the part accrued so far (by the accrual and the progress) to
    /// actual cost; the callers have set both from the other costs first.
    void calculateFixedCosts();

    // Work and cost (work in whole minutes)

    int64_t summaryWork() const { return m_summaryWork; }
    void setSummaryWork(int64_t work) { m_summaryWork = work; }
    int64_t oldWork() const { return m_oldWork; }
    int64_t oldActualWork() const { return m_oldActualWork; }
    double summaryDuration() const { return m_summaryDuration; }
    void setSummaryDuration(double duration) { m_summaryDuration = duration; }
    double summaryActualDuration() const { return m_summaryActualDuration; }
    void setSummaryActualDuration(double duration) { m_summaryActualDuration = duration; }
    double assignmentsUnits() const { return m_assignmentsUnits; }
    void setAssignmentsUnits(double units) { m_assignmentsUnits = units; }
    /// The units of the work assignments with regular work, summed as a calculation from the assignments does.
    void takeAssignmentsUnits();
    double assignmentsWork() const { return m_assignmentsWork; }
    void setAssignmentsWork(double work) { m_assignmentsWork = work; }
    double assignmentsActualWork() const { return m_assignmentsActualWork; }
    void setAssignmentsActualWork(double work) { m_assignmentsActualWork = work; }
    double assignmentsOvertimeWork() const { return m_assignmentsOvertimeWork; }
    void setAssignmentsOvertimeWork(double work) { m_assignmentsOvertimeWork = work; }
    double assignmentsActualOvertimeWork() const { return m_assignmentsActualOvertimeWork; }
    void setAssignmentsActualOvertimeWork(double work) { m_assignmentsActualOvertimeWork = work; }
    double assignmentsCost() const { return m_assignmentsCost; }
    void setAssignmentsCost(double cost) { m_assignmentsCost = cost; }
    double assignmentsActualCost() const { return m_assignmentsActualCost; }
    void setAssignmentsActualCost(double cost) { m_assignmentsActualCost = cost; }
    double assignmentsOvertimeCost() const { return m_assignmentsOvertimeCost; }
    void setAssignmentsOvertimeCost(double cost) { m_assignmentsOvertimeCost = cost; }
    double assignmentsActualOvertimeCost() const { return m_assignmentsActualOvertimeCost; }
    void setAssignmentsActualOvertimeCost(double cost) { m_assignmentsActualOvertimeCost = cost; }
    int64_t assignmentStart() const { return m_assignmentStart; }
    void setAssignmentStart(int64_t date) { m_assignmentStart = date; }
    int64_t assignmentFinish() const { return m_assignmentFinish; }
    void setAssignmentFinish(int64_t date) { m_assignmentFinish = date; }
    int64_t assignmentCompleteThrough() const { return m_assignmentCompleteThrough; }
    void setAssignmentCompleteThrough(int64_t date) { m_assignmentCompleteThrough = date; }
    int64_t assignmentActualDuration() const { return m_assignmentActualDuration; }
    void setAssignmentActualDuration(int64_t duration) { m_assignmentActualDuration = duration; }
    double cost() const override { return m_cost; }
    void setCost(double cost) { m_cost = cost; }
    double remainingCost() const { return m_cost - m_actualCost; }
    double remainingOvertimeCost() const { return m_overtimeCost - m_actualOvertimeCost; }
    double actualCost() const { return m_actualCost; }
    void setActualCost(double cost) { m_actualCost = cost; }
    double overtimeCost() const { return m_overtimeCost; }
    void setOvertimeCost(double cost) { m_overtimeCost = cost; }
    double actualOvertimeCost() const { return m_actualOvertimeCost; }
    void setActualOvertimeCost(double cost) { m_actualOvertimeCost = cost; }
    double fixedCost() const override { return m_fixedCost; }
    void setFixedCost(double cost) { m_fixedCost = cost; }
    PLCostAccrual fixedCostAccrual() const { return m_fixedCostAccrual; }
    void setFixedCostAccrual(PLCostAccrual accrual) { m_fixedCostAccrual = accrual; }
    double costBudget() const override { return m_costBudget; }
    void setCostBudget(double budget) override { m_costBudget = budget; }
    double workBudget() const override { return m_workBudget; }
    void setWorkBudget(double budget) override { m_workBudget = budget; }
    int64_t workAssignmentsCount() const { return m_workAssignmentsCount; }

    // Flags and progress

    bool inactive() const { return m_inactive; }
    void setInactive(bool inactive) { m_inactive = inactive; }
    bool effortDriven() const { return m_effortDriven; }
    void setEffortDriven(bool effortDriven) { m_effortDriven = effortDriven; }
    /// One of the assignments is over-allocated.
    bool overAllocated() const override;
    /// Derived from the assignments: nothing to store.
    void setOverAllocated(bool overAllocated) override { (void)overAllocated; }
    bool milestone() const { return m_milestone; }
    void setMilestone(bool milestone) { m_milestone = milestone; }
    bool summary() const { return m_summary; }
    /// Entering or leaving the summary state resets what a summary task takes from its children.
    void setSummary(bool summary);
    /// The scheduler's flag; a summary task is never reported critical.
    bool critical() const override { return m_critical && !m_summary; }
    void setCritical(bool critical) override { m_critical = critical; }
    bool useAttentionColor() const { return m_critical; }
    bool isExpanded() const { return m_isExpanded; }
    void setIsExpanded(bool expanded) { m_isExpanded = expanded; }
    bool isSplitTask() const { return m_isSplitTask; }
    void setIsSplitTask(bool split) { m_isSplitTask = split; }
    /// The row is in the project's row list.
    bool isVisible() const { return m_isVisible; }
    void setIsVisible(bool visible) { m_isVisible = visible; }
    bool recurringSummary() const { return m_recurringSummary; }
    void setRecurringSummary(bool recurringSummary) { m_recurringSummary = recurringSummary; }
    bool recurring() const { return m_recurring; }
    void setRecurring(bool recurring) { m_recurring = recurring; }
    const std::shared_ptr<PLRecurringTaskData>& recurringTaskData() const { return m_recurringTaskData; }
    /// A task with a definition is a recurring summary.
    void setRecurringTaskData(const std::shared_ptr<PLRecurringTaskData>& data);
    int64_t oldPercentComplete() const { return m_oldPercentComplete; }
    void setOldPercentComplete(int64_t percent) { m_oldPercentComplete = percent; }
    int64_t percentComplete() const { return m_percentComplete; }
    /// Only stores; setPercentCompleteInternal is the edit with its consequences.
    void setPercentComplete(int64_t percent) { m_percentComplete = percent; }
    /// The percent-complete edit: the actual duration (or, for a task without duration, the actual dates)
    /// follows, and a summary task hands its complete-through date down.
    bool setPercentCompleteInternal(int64_t percent);
    int64_t percentWorkComplete() const { return m_percentWorkComplete; }
    void setPercentWorkComplete(int64_t percent) { m_percentWorkComplete = percent; }
    int64_t physicalPercentComplete() const { return m_physicalPercentComplete; }
    void setPhysicalPercentComplete(int64_t percent) { m_physicalPercentComplete = percent; }
    bool hideBar() const { return m_hideBar; }
    void setHideBar(bool hide) { m_hideBar = hide; }
    bool drawRollup() const { return m_drawRollup; }
    /// Also refreshes the roll-up list of the summary task.
    void setDrawRollup(bool draw);
    bool isSubProject() const { return m_isSubProject; }
    void setIsSubProject(bool subProject) { m_isSubProject = subProject; }
    bool isExternal() const { return m_isExternal; }
    void setIsExternal(bool external) { m_isExternal = external; }

    // Bar texts and the Kanban board (each view keeps its own layout of the task)

    /// The text one bar label shows for this task: see PLBarStyle::textForFormat.
    QString barTextStringWithFormat(const QString& format) const;

    /// The task's column on the Kanban board (owned by the project).
    PLKanbanColumn* kanbanColumn() const { return m_kanbanColumn; }
    void setKanbanColumn(PLKanbanColumn* column) { m_kanbanColumn = column; }
    /// The column the task is shown in during a drag.
    PLKanbanColumn* currentKanbanColumn() const { return m_currentKanbanColumn; }
    void setCurrentKanbanColumn(PLKanbanColumn* column) { m_currentKanbanColumn = column; }

    // Editing, undo and import state

    /// The texts and dates last typed into the editors of the row; none until one was.
    const PLTaskEditedValues& editedValues() const;
    PLTaskEditedValues& editedValues();
    /// A value is being set by undo.
    bool isUndo() const { return m_isUndo; }
    void setIsUndo(bool isUndo) { m_isUndo = isUndo; }
    bool undoWasNull() const { return m_undoWasNull; }
    void setUndoWasNull(bool wasNull) { m_undoWasNull = wasNull; }
    using SavedState = PLTaskSavedState;
    const SavedState& savedState() const { return m_savedState; }
    void setSavedState(const SavedState& state) { m_savedState = state; }

    // PLTimephasedDataParent

    PLTimephasedOwnerKind timephasedOwnerKind() const override { return PLTimephasedOwnerKind::Task; }
    PLTimephasedOwnerLinks* timephasedOwnerLinks() override { return this; }
    bool durationEnumerated() const override;
    /// A manual task's manual start when it has one, else the stored start.
    PLDateTime start() const override;
    /// Keeps the previous stored start, then stores; the manual dates stay.
    void setStart(PLDateTime start) override;
    PLDateTime finish() const override;
    void setFinish(PLDateTime finish) override;
    PLDateTime completeThrough() const override { return m_completeThrough; }
    void setCompleteThrough(PLDateTime date) override { m_completeThrough = date; }
    /// A manual task's manual duration when it has one (0 or more), else the stored duration.
    PLDuration duration() const override;
    void setDuration(PLDuration duration) override;
    PLDuration splitDuration() const override { return m_splitDuration; }
    void setSplitDuration(PLDuration duration) override { m_splitDuration = duration; }
    PLDuration actualDuration() const override { return m_actualDuration; }
    /// Keeps the previous value; a hammock task's actual duration is capped at its duration.
    void setActualDuration(PLDuration duration) override;
    PLDuration remainingDuration() const override { return m_duration - m_actualDuration; }
    double work() const override { return double(m_work); }
    /// Work minutes are kept whole, cut toward zero; the previous value is kept.
    void setWork(double work) override;
    double actualWork() const override { return double(m_actualWork); }
    void setActualWork(double work) override;
    double remainingWork() const override { return double(m_work - m_actualWork); }
    double regularWork() const { return double(m_work - m_overtimeWork); }
    double overtimeWork() const override { return double(m_overtimeWork); }
    void setOvertimeWork(double work) override;
    double actualOvertimeWork() const override { return double(m_actualOvertimeWork); }
    void setActualOvertimeWork(double work) override;
    double remainingOvertimeWork() const override { return double(m_overtimeWork - m_actualOvertimeWork); }
    /// (work - overtime work) / duration for a task with work, else 1.
    double units() const override;
    double calcUnits() const override { return units(); }
    PLTaskType taskType() const override { return m_type; }
    /// Fixed work also makes the task effort-driven.
    void setTaskType(PLTaskType taskType) override;
    /// Moves dates between the scheduled and the manual fields and resets what the mode decides; a summary
    /// task cannot become a hammock.
    void setTaskMode(PLTaskMode taskMode) override;
    double maxWorkInMinutesForDate(PLDateTime date) override;
    int64_t durationInMinutesForDate(PLDateTime date) override;
    void addUsageDetailValue(PLUsageDetailValue value, PLDateTime forDate, PLResourceType resourceType) override;
    void addUsageDetailValues(
        const PLUsageDetailValue* values, size_t count, PLDateTime firstDay, PLResourceType resourceType) override;
    void clearUsageDetailValues() override;
    void initUsageDetailValues() override;
    PLDuration assignmentDurationFromDate(PLDateTime fromDate, PLDateTime toDate) const override;

    /// The task's cost and actual cost falling into [fromDate, toDate] by the fixed-cost accrual.
    void calculateCosts(PLUsageDetailValue* value, PLDateTime fromDate, PLDateTime toDate) override;

    // Microsoft Project XML

    /// The Task element. Normalizes a duration format outside 3 to 53 (also of baselines) to days; a task
    /// that is neither summary nor assigned appends itself to pseudoAssignments when one is given.
    QString xmlRepresentationWithIndentation(const QString& indentation, QList<PLTask*>* pseudoAssignments = nullptr);
    /// The Assignment element that carries the work and progress of a task without assignments.
    QString pseudoProgressAssignmentWithIndentation(const QString& indentation, int64_t assignmentId) const;
    /// The reader of a Task element into the task (not yet in its project's lists); the document reader
    /// adds the task at the end tag.
    static std::unique_ptr<PLXMLElementHandler> xmlElementHandler(
        std::shared_ptr<PLTask> task, PLMSPDIReadContext* context);

    // PLTimephasedOwnerLinks
    PLTimephasedDataParent* timephasedTaskTarget() const override;
    void calculateFixedCosts(PLUsageDetailValue* value, PLDateTime fromDate, PLDateTime toDate) override;

private:
    // Outline commands move many tasks at once and bring subtrees and child lists up to date only once.
    friend class PLOutlineEdit;

    /// This task's own earned value once its children have added theirs (a summary: its fixed cost and
    /// its own BCWS), then its share added to its summary task.
    void completeEVValues(PLDateTime statusDate);
    /// The dates may be trusted: automatic, or manual or hammock with enough of them known.
    bool datesAreUsable() const;

    // Baselines: the scheduled dates, work and cost, with duration, format and fixed cost.
    BaselinePlan baselinePlan() const override;
    void saveBaselineExtras(PLBaseline& baseline) const override;
    void clearBaselineExtras(PLBaseline& baseline) const override;
    std::shared_ptr<PLBaseline> makeBaseline() const override;
    QList<std::shared_ptr<PLBaseline>> makeBaselineSet() const override;

    struct XMLHandler;
    /// The percent-complete TimephasedData records, one per day from the actual start to complete-through.
    QString percentCompleteRecords(const QString& indentation) const;
    QVariant fieldValueForColumn(const QString& column, bool blankRow) const;
    QVariant fieldValue(const PLTaskFieldKey& key) const;
    /// The task's side of a column comparison; asOtherTask reads the field as another task's value of the
    /// column hands it over (see compareColumnWithTask).
    PLTaskColumnOperand columnOperand(const PLTaskFieldKey& key, const QString& column, bool asOtherTask) const;
    /// The last step of compareColumnWithTask: this task's operand against the other task's.
    int compareOperands(const PLTaskColumnOperand& own, const PLTaskColumnOperand& theirs, const PLTask& other,
        const QString& column) const;
    int compareCustomColumnValue(const QVariant& value, const QString& column) const;
    /// The project summary task with assignments shows the project's budgets.
    bool hasProjectBudget() const;
    QVariant baseBudgetValue(int64_t index, bool cost) const;
    using FieldEdit = PLTaskFieldEdit;
    /// The branches that hand a plain value to a checked edit; nothing when the column has none. Otherwise
    /// the setter's result, the handler having been called or handed on.
    std::optional<bool> startCheckedFieldEdit(const QVariant& value, const QString& column, const CheckedEdit& edit);
    // The steps of the checked edits.
    /// The start or finish row of setStringValue.
    bool setStartOrFinishText(const QString& value, bool isStart, const PLTextReadOptions& options);
    void setActualStartWithChecksReady(const PLDateData& dates, CheckedEdit edit);
    void setStartCheckConstraints(const PLDateData& dates, CheckedEdit edit);
    void setStartCheckProjectDate(const PLDateData& dates, CheckedEdit edit);
    void setStartCheckNonWorkingDay(const PLDateData& dates, CheckedEdit edit);
    void setStartCheckPredecessor(const PLDateData& dates, CheckedEdit edit);
    void setStartWithChecksReady(const PLDateData& dates, CheckedEdit edit);
    /// The test of a start against the project start, shared by the start and actual-start chains.
    void checkStartAgainstProjectStart(
        const PLDateData& dates, CheckedEdit edit, void (PLTask::*next)(const PLDateData&, CheckedEdit));
    void setFinishCheckConstraints(const PLDateData& dates, CheckedEdit edit);
    void setFinishCheckNonWorkingDay(const PLDateData& dates, CheckedEdit edit);
    void setFinishWithChecksReady(const PLDateData& dates, CheckedEdit edit);
    void setCalendarWithCheckReady(const std::shared_ptr<PLCalendar>& calendar, CheckedEdit edit);
    void setWBSCodeWithCheckReady(const QString& code, CheckedEdit edit);
    /// The manual start (finish false) or finish: its text or date, then the propagation and the ending.
    void setManualDateWithChecks(const QVariant& value, bool finish, CheckedEdit edit);
    // The constraint steps; the type chain alone tests the links.
    void setConstraintCheckChildren(const PLDateData& dates, CheckedEdit edit, bool typeChain);
    void setConstraintCheckParent(const PLDateData& dates, CheckedEdit edit, bool typeChain);
    void setConstraintCheckLinks(const PLDateData& dates, CheckedEdit edit);
    void setConstraintCheckProjectStart(const PLDateData& dates, CheckedEdit edit, bool typeChain);
    void setConstraintWithCheckReady(const PLDateData& dates, CheckedEdit edit);
    /// A conflict: asks through the sheet and, for a continuing option, runs goOn later on the main queue;
    /// option 0, or messages off (the message becomes the last warning), runs onStop and stops the edit.
    void askToGoOn(PLSchedulingMessageKind kind, const QString& message, bool beep, CheckedEdit edit,
        std::function<void(int64_t option, CheckedEdit edit)> goOn, std::function<void()> onStop = {});
    /// After an applied edit, a blank row's first edit makes it a task where it stands: at its parent's
    /// earliest start (unless the edit gave it its dates), with its outline number and, when the mask makes
    /// them, its WBS code; the undo of that edit makes it a blank row again. True when it became a task.
    bool placeBlankRowAfterEdit(bool wasNull, bool editGaveDates);
    /// The Ready step's ending: blank-row handling, undo record, the project told, handler, notification.
    void finishCheckedEdit(CheckedEdit edit, bool wasNull, bool needsRecalc);
    /// Removes the predecessor links, the last first, without undo (the edit's undo values hold them).
    void removePredecessorLinksFromProject();
    /// Makes the link lists that the undo values hold (predecessors, successors or both) what they were,
    /// each link back at its place in the project's list.
    void restoreLinkLists(const QVariantMap& values);
    /// The dictionary forms of the start, finish, actual start and constraint columns.
    FieldEditResult restoreScheduleState(const QVariantMap& values, PLTaskField field);
    FieldEditResult applyFieldValue(const QVariant& value, const QString& column);
    /// The dictionary forms that undo hands back.
    FieldEditResult restoreFieldState(const QVariantMap& values, const QString& column);
    /// The task's snapshot, distribution and assignments from undo values.
    void restoreWholeState(const QVariantMap& values);
    QString normalizedWorkText(const QVariant& value) const;
    /// The applied ending: a blank row becomes a task (or one again on undo), the inverse is registered and
    /// the project is told.
    void finishAppliedFieldEdit(const FieldEdit& edit, bool needsRecalc);
    void registerFieldUndo(
        const QString& column, const QVariant& undoValues, bool wasNull, const QVariantMap& rowHeightEntries);
    /// The value an undo record applies: the old value of a plain field, else the whole dictionary.
    static QVariant recordedValue(const QVariant& undoValues, const QString& column);
    /// The manually scheduled successors take back their snapshots.
    void restoreManualTasks(const QVariant& undoValues);
    /// The undo of a blank row's first edit: the row takes back the state it had as a blank row.
    void restoreBlankRow(const QVariantMap& record);
    void undoFieldValueWithRowHeight(const QVariantMap& record);
    void commonInit();
    /// The task whose dates a hammock's start (or finish) follows: the end of the chain of hammock tasks,
    /// each visited once; the task itself when it is no hammock with such a task.
    const PLTask* hammockDateSource(bool finish) const;
    /// calculateFinish / calculateStart of a task that is not handed on to another task.
    void calculateOwnFinish(PLDateData& dates) const;
    void calculateOwnStart(PLDateData& dates) const;
    /// The work assignments decide the task's dates: it has some, is no summary, heeds resource calendars
    /// and its assignments have units.
    bool datesFollowWorkAssignments() const;
    /// The date of a walk; a walk that ran out of working time marks the task.
    PLDateTime walked(const PLWalkedDate& result) const;
    // Steps of taking the task's values from its assignments
    void resetAssignmentSums();
    /// The work and cost totals taken from the assignments, without units and budgets.
    void resetAssignmentTotals();
    /// The same totals summed again from the work assignments, as the calculation from them sums them.
    void takeAssignmentTotals();
    void addWorkAssignmentToSums(const PLAssignment& assignment);
    void addWorkAssignmentToTotals(const PLAssignment& assignment);
    /// Writes the records into the assignments of the same GUIDs, nothing more.
    void updateAssignmentsFromRecords(const QList<PLAssignmentUndoRecord>& records);
    /// The constraint moves the end of the assignments' span it names; a manual task keeps the span as its
    /// manual dates.
    void applyConstraintToAssignmentSpan();
    void takeDurationAndSplitsFromAssignments(PLDuration assignmentSplitMinutes);
    void takeProgressFromAssignments();
    void takeCompleteThroughFromLoadedAssignments();
    /// The finish the calculation calendar reaches from the start (elapsed by the task's duration format).
    PLDateTime calcCalendarFinish(PLDateTime start, PLDuration duration, PLDuration splitDuration) const;
    /// The record's finish (from start, duration and splits), start (from finish) or duration (between start
    /// and finish, less the splits) on the calculation calendar, elapsed as the record says; plain minutes
    /// without a calendar. Nothing of the task changes.
    PLDateTime calcCalendarFinish(PLDateData dates) const;
    PLDateTime calcCalendarStart(PLDateData dates) const;
    PLDuration calcCalendarDuration(PLDateData dates) const;
    // Steps of the roll-up
    /// This summary and, with recurse, the summaries with children below it, children before parents.
    QList<PLTask*> summariesBottomUp(bool recurse);
    void rollUpFromChildren();
    void addChildSpan(const PLTask& child);
    void addChildSums(const PLTask& child);
    void addOwnAssignmentsToSummary();
    /// Sets % work complete to the share of the work done when some work is done, and says whether it did.
    bool takePercentWorkCompleteFromWork();
    void addAssignmentCostSums();
    void takeSpanFromChildren(bool early);
    void moveHammockTo(PLDateTime newStart, PLDateTime newFinish);
    // The working-time axis of the bar sections, from the task's start
    PLDateTime sectionStartAtOffset(PLDuration offset) const;
    PLDateTime sectionFinishAfter(PLDateTime start, PLDuration duration) const;
    PLDuration sectionDurationBetween(PLDateTime start, PLDateTime finish) const;
    std::shared_ptr<PLTaskSection> makeSection(
        PLDuration offset, PLDuration duration, PLDateTime start, PLDateTime finish, bool split);
    /// The finish the calculation calendar alone reaches from the start after the duration and the task's
    /// splits (a manual task's own dates are computed so).
    PLDateTime calendarFinishForStart(PLDateTime start, PLDuration duration) const;
    /// The task's own constraint and its summary task's applied to the record, as
    /// both date passes do for automatically scheduled tasks.
    void applyConstraints(PLDateData& dates, bool ownApplies, bool parentApplies) const;
    /// The summary's own share of its early (late) bound, its summary task's bound being known already.
    void computeSummaryEarlyConstraintDate();
    void computeSummaryLateConstraintDate();
    /// The working (or, elapsed, plain) minutes between two dates on the calculation calendar, negative when
    /// the second is earlier: slacks and variances are measured so.
    PLDuration workingMinutesBetween(PLDateTime from, PLDateTime to, bool elapsed) const;
    /// The layout of save versions up to 32.
    void initPre3TaskWithCoder(PLArchiveReader& coder);
    /// What both layouts keep alike: the task's identity, outline place, dates and durations; its totals; its
    /// flags, computed dates, progress and constraint.
    void decodeArchivedPlan(PLArchiveReader& coder, PLArchivedNumbers numbers);
    void decodeArchivedTotals(PLArchiveReader& coder, PLArchivedNumbers numbers);
    void decodeArchivedSchedule(PLArchiveReader& coder, PLArchivedNumbers numbers);
    /// A template's date moved to the new project start, keeping its working time from the old start.
    PLDateTime templateShiftedDate(PLDateTime date, PLDateTime oldStart) const;
    /// The finish of the duration (with the splits) from start in the calculation calendar.
    PLDateTime templateFinish(PLDateTime start, PLDuration duration) const;
    const QList<std::shared_ptr<PLLink>>& linksForCalc(bool predecessors);
    bool parseLinksString(const QString& text, bool predecessors, QList<std::shared_ptr<PLLink>>* resultArray,
        QString* errorDescription) const;
    /// The code of a child that has just joined: from the mask, after the highest position among its siblings;
    /// a child that moved here from elsewhere in the outline keeps its code when the mask makes none.
    /// Appends to a roll-up list what the child gives its summary's.
    static void appendRollupsOfChild(const std::shared_ptr<PLTask>& child, QList<std::shared_ptr<PLTask>>& rollups);
    /// The same without the codes below the child; answers whether the child got a new code, which its
    /// children's codes must then follow. A `position` above 0, free among the siblings, is taken instead of
    /// the one after the highest.
    bool takeChildWbsCode(PLTask& child, bool moved, const QString& separator, int64_t position = 0);
    /// Gives the child the position after `highest` and the code it makes (with this task's separator for its
    /// children), and keeps the highest position.
    void placeChildWbsCode(PLTask& child, int64_t highest, const QString& separator);
    /// The highest WBS position among the non-blank children other than `excluded`, each child's the higher of
    /// its number and the position its level text reads as; 0 when there is none.
    int64_t highestChildWbsLevel(const PLTask* excluded) const;
    /// The WBS position a child counts with: the higher of its number and the position of its level text.
    int64_t childWbsLevel(const PLTask& child) const;
    /// The summary task counts its children's WBS positions again: this task's changed.
    void forgetSiblingsWbsLevel()
    {
        if (m_summaryTask)
            m_summaryTask->m_highestChildWbsLevel = -1;
    }
    /// The separator after this task's code in its children's codes.
    QString childWbsSeparator() const;
    /// Runs the action on the task and on every non-blank task with children below it, parents first.
    void forEachSummaryInSubtree(const std::function<void(PLTask&)>& action);
    /// Zero summed durations, actual duration, work and costs: what a summary adds up from its children.
    void clearRolledUpSums();
    void changeSplits(const std::function<void(PLTimephasedData&, PLCalendar*)>& change);
    PLDuration dateVariance(PLDateTime baselineDate, PLDateTime date) const;
    /// Steps of the project initialiser shared by both project creations.
    void initIdentityWithProject(PLProject* project);
    void finishInitWithProject(PLProject* project);
    void resetSummaryValues(bool becomingSummary);
    /// Keeps the task's own values as it becomes a summary; takes them back, or none, as it stops being one.
    void keepValuesAsTask();
    void takeBackValuesAsTask();
    void emptyTimephasedData();

    // Identity and descriptive text
    QString m_name;
    QString m_contact;
    QString m_outlineNumber;
    QString m_wbsCode;
    QString m_wbsLevelString;
    std::shared_ptr<PLFileLink> m_linkData;
    QList<std::shared_ptr<PLColor>> m_tags;
    PLDateTime m_createDate = 0;
    bool m_isNull = true;

    // Outline, links and calculation chains
    PLTask* m_nextTask = nullptr;
    PLTask* m_priorTask = nullptr;
    PLTask* m_lastTask = nullptr;
    bool m_predecessorLinksForCalcValid = false;
    bool m_successorLinksForCalcValid = false;
    uint64_t m_calcedChildCount = 0;
    PLTask* m_summaryTask = nullptr;
    PLTask* m_hammockTaskStart = nullptr;
    PLTask* m_hammockTaskFinish = nullptr;
    QList<std::shared_ptr<PLLink>> m_predecessorLinks;
    QList<std::shared_ptr<PLLink>> m_successorLinks;
    QList<std::shared_ptr<PLLink>> m_predecessorLinksForCalc;
    QList<std::shared_ptr<PLLink>> m_successorLinksForCalc;
    QList<std::shared_ptr<PLTask>> m_childTasks;
    /// The children that are not placeholder rows, counted once and kept while children are appended; -1
    /// until counted again.
    mutable int64_t m_numberedChildCount = -1;
    /// The highest WBS position among the children, found once and kept while children get codes one by one
    /// (a count on every insertion would cost the square of a long list); -1 until found again.
    mutable int64_t m_highestChildWbsLevel = -1;
    /// The outline edit that last kept the task (PLOutlineEdit), and where: its place's index in that edit's
    /// record, or -1 for a copy of the whole task.
    uint64_t m_outlineEditMark = 0;
    qsizetype m_outlineEditPlace = -1;
    QList<std::shared_ptr<PLTask>> m_visibleChildTasks;
    QList<std::shared_ptr<PLTask>> m_hammockChildTasksStart;
    QList<std::shared_ptr<PLTask>> m_hammockChildTasksFinish;
    QList<std::shared_ptr<PLTask>> m_rollupTasks;
    QList<std::shared_ptr<PLAssignment>> m_assignments;
    int64_t m_outlineLevel = 1;
    int64_t m_wbsLevel = 0;
    int64_t m_priority = 500;
    int64_t m_loadedId = 0;
    int64_t m_summaryTaskUID = 0;
    uint64_t m_preDeleteIndexForUndo = 0;
    int64_t m_callCount = 0;
    uint64_t m_childrenCalculated = 0;
    bool m_visited = false;
    bool m_earliestDatesValid = false;
    bool m_latestDatesValid = false;
    bool m_allChildEarliestDatesValid = false;
    bool m_allChildLatestDatesValid = false;
    bool m_summaryLateConstraintOk = false;
    bool m_summaryEarlyConstraintOk = false;
    bool m_ignoreSummaryConstraint = false;
    bool m_isSALAPBroken = false;
    mutable bool m_calcCalendarError = false;
    bool m_needsTaskValuesCalculation = false;

    // Calendars, distribution, baselines and sections
    std::shared_ptr<PLCalendar> m_calendar;
    std::shared_ptr<PLCalendar> m_calcCalendar;
    int64_t m_calendarIndex = 0;
    int64_t m_calendarUID = 0;
    bool m_ignoreResourceCalendar = false;
    std::shared_ptr<PLTimephasedData> m_timephasedData;
    QList<std::shared_ptr<PLTaskSection>> m_taskSections;
    QList<std::shared_ptr<PLTaskSection>> m_baseSections;
    std::shared_ptr<PLBaseline> m_curBaseline;
    PLDateTime m_lastUsageDetailAddDate = 0;

    // Dates, durations and formats
    PLTaskType m_type = PLTaskType::FixedUnits;
    int32_t m_status = 0;
    QString m_manualStartText;
    QString m_manualFinishText;
    QString m_manualDurationText;
    PLDateTime m_start = 0;
    PLDateTime m_finish = 0;
    PLDateTime m_actualStart = PLNoDate;
    PLDateTime m_actualFinish = PLNoDate;
    PLDateTime m_oldStart = 0;
    PLDateTime m_oldFinish = 0;
    PLDateTime m_manualStart = 0;
    PLDateTime m_manualFinish = 0;
    PLDateTime m_scheduledStart = 0;
    PLDateTime m_scheduledFinish = 0;
    PLDateTime m_workAssignmentsFinish = 0;
    PLDuration m_levelingDelay = 0;
    PLDuration m_splitDuration = 0;
    PLDuration m_duration = 1440;
    PLDuration m_actualDuration = 0;
    PLDuration m_manualDuration = 1440;
    PLDuration m_scheduledDuration = 0;
    PLDuration m_oldDuration = 0;
    PLDuration m_oldActualDuration = 0;
    PLDurationFormat m_oldDurationFormat = PLDurationFormat::EstimatedDays;
    PLDurationFormat m_durationFormat = PLDurationFormat::EstimatedDays;
    PLDurationFormat m_levelingDelayFormat = PLDurationFormat::ElapsedDays;
    PLDateTime m_completeThrough = 0;
    PLDateTime m_resume = 0;
    bool m_resumeValid = false;
    PLDateTime m_earlyStart = PLNoDate;
    PLDateTime m_earlyFinish = PLNoDate;
    PLDateTime m_lateStart = PLNoDate;
    PLDateTime m_lateFinish = PLNoDate;
    PLDateTime m_realEarlyStart = 0;
    PLDateTime m_realEarlyFinish = 0;
    PLDateTime m_realLateStart = PLNoDate;
    PLDateTime m_realLateFinish = PLNoDate;
    PLDuration m_startSlack = 0;
    PLDuration m_finishSlack = 0;
    PLDuration m_totalSlack = 0;
    PLDuration m_freeSlack = 0;
    PLConstraintType m_constraintType = PLConstraintType::AsSoonAsPossible;
    PLDateTime m_constraintDate = PLNoDate;
    PLDateTime m_deadline = PLNoDate;
    PLDateTime m_summaryEarlyConstraintDate = PLNoDate;
    PLDateTime m_summaryLateConstraintDate = PLDistantFutureDateTime;
    bool m_updateManualDates = false;
    bool m_hadMppTimephasedWork = false;

    // Work and cost
    int64_t m_work = 0;
    int64_t m_actualWork = 0;
    int64_t m_summaryWork = 0;
    int64_t m_oldWork = 0;
    int64_t m_oldActualWork = 0;
    int64_t m_overtimeWork = 0;
    int64_t m_actualOvertimeWork = 0;
    double m_summaryDuration = 0;
    double m_summaryActualDuration = 0;
    double m_assignmentsUnits = 0;
    double m_assignmentsWork = 0;
    double m_assignmentsActualWork = 0;
    double m_assignmentsOvertimeWork = 0;
    double m_assignmentsActualOvertimeWork = 0;
    double m_assignmentsCost = 0;
    double m_assignmentsActualCost = 0;
    double m_assignmentsOvertimeCost = 0;
    double m_assignmentsActualOvertimeCost = 0;
    int64_t m_assignmentStart = 0;
    int64_t m_assignmentFinish = 0;
    int64_t m_assignmentCompleteThrough = 0;
    int64_t m_assignmentActualDuration = 0;
    double m_cost = 0;
    double m_actualCost = 0;
    double m_overtimeCost = 0;
    double m_actualOvertimeCost = 0;
    double m_fixedCost = 0;
    PLCostAccrual m_fixedCostAccrual = PLCostAccrual::Start;
    double m_costBudget = 0;
    double m_workBudget = 0;
    int64_t m_workAssignmentsCount = 0;

    // Flags and progress
    bool m_inactive = false;
    bool m_effortDriven = false;
    bool m_overAllocated = false;
    bool m_milestone = false;
    bool m_summary = false;
    bool m_critical = false;
    bool m_isExpanded = true;
    bool m_isSplitTask = false;
    bool m_isVisible = true;
    bool m_recurringSummary = false;
    bool m_recurring = false;
    std::shared_ptr<PLRecurringTaskData> m_recurringTaskData;
    int64_t m_oldPercentComplete = 0;
    int64_t m_percentComplete = 0;
    int64_t m_percentWorkComplete = 0;
    int64_t m_physicalPercentComplete = 0;
    bool m_hideBar = false;
    bool m_drawRollup = false;
    bool m_isSubProject = false;
    bool m_isExternal = false;

    // Kanban board
    PLKanbanColumn* m_kanbanColumn = nullptr;
    PLKanbanColumn* m_currentKanbanColumn = nullptr;

    // Editing, undo and import state
    std::unique_ptr<PLTaskEditedValues> m_editedValues;
    bool m_isUndo = false;
    bool m_undoWasNull = false;
    SavedState m_savedState;
    std::optional<PLTaskValuesAsTask> m_valuesAsTask;
    /// The summary's own assignments span it as its last roll-up left it: the next roll-up fits them only to
    /// what changed. Not so for a task that just became a summary, nor for one just read.
    bool m_ownAssignmentsFitted = false;
};
