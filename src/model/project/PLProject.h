#pragma once

#include "foundation/PLCalendar.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLDurationFormat.h"
#include "foundation/PLLocaleDictionary.h"
#include "foundation/PLPointerArray.h"
#include "model/entries/PLModelFwd.h"
#include "model/entries/PLModelTypes.h"
#include "model/project/PLEditBatch.h"
#include "model/project/PLProjectSettings.h"
#include "model/undo/PLTaskUndoDictionary.h"
#include "platform/PLCoding.h"
#include "platform/PLDateFormatter.h"
#include "platform/PLIndexSet.h"
#include "platform/PLNumberFormatter.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct PLBaselineUndoRecord;
struct PLResourceUndoDictionary;
struct PLTaskWBSUndoObject;
class PLCalcCalendarCache;
class PLColumnDescription;
class PLContentViewDisplayConfig;
class PLError;
class QIODevice;
class PLFilterDescription;
class PLGridAssignmentColumns;
class PLGridResourceColumns;
class PLGridResourceUsageColumns;
class PLGridTaskColumns;
class PLGridTaskUsageColumns;
class PLKeyedArchiver;
class PLKeyedUnarchiver;
class PLMenuDescription;
class PLOutlineEdit;
class PLPrintInfo;
class PLShareAppointmentsOptions;
class PLStyleManager;
class PLSummaryChildSpans;
class PLUndoManager;

using PLColumnDescriptionPtr = std::shared_ptr<PLColumnDescription>;

/// Names of the built-in templates whose presets initValuesForStandardTemplate applies.
inline const QString PLTemplateStandard = QStringLiteral("PLTemplateStandard");
inline const QString PLTemplateStandardAutomatical = QStringLiteral("PLTemplateStandardAutomatical");
inline const QString PLTemplate24Hours = QStringLiteral("PLTemplate24Hours");
inline const QString PLTemplateNightShift = QStringLiteral("PLTemplateNightShift");

/// The positions 0 to count - 1 of recorded entries in the order to put them back into a list: by ascending
/// recorded place (places[position], -1 for none), those without one last, so that every place counts in
/// the list as it was when the entries were recorded.
QList<qsizetype> insertionOrderOfPlaces(const QList<qsizetype>& places, qsizetype count);

/// The undo record of link operations: the links themselves, each carrying the snapshots of the manually
/// scheduled tasks that depended on it when it was put into the record.
struct PLProjectLinksUndoRecord
{
    QList<std::shared_ptr<PLLink>> links;
    /// Where each link stood in the project's list when it was recorded (-1: in none), so that undo hooks
    /// it back in at its place and the list comes back in its order.
    QList<qsizetype> indexes;

    /// The positions in links in the order to hook them in: by their recorded place, those without one last.
    QList<qsizetype> insertionOrder() const;
};

/// What the undo step of a project calendar change keeps of a manually scheduled task: the scheduled finish
/// of one without assignments, the scheduling values and distributions of the assignments of one with them.
struct PLScheduledFinish
{
    std::weak_ptr<PLTask> task;
    PLDateTime finish = PLNoDate;
    QList<PLAssignmentUndoRecord> assignments;
};
using PLScheduledFinishes = QList<PLScheduledFinish>;

/// Reads a native archive of an older version into a project; answers false with the reason in error.
using PLProjectNativeLoader
    = std::function<bool(PLProject& project, const QByteArray& data, bool isTemplate, PLError* error)>;

/// The one model object of a document. It owns the project's tasks (element 0 is the project summary task),
/// resources, assignments, links and calendars, the views, filters, Kanban columns, options and counters,
/// and carries out the editing operations on them: each builds its undo record, applies the change,
/// registers the inverse on the document's undo manager, recalculates and posts its notification.
///
/// Used on the main thread; a document read on a worker fills its project there before the window opens.
class PLProject : public PLCalendarProjectServices, public PLProjectSettings
{
public:
    /// A new project of the document (not owned; may be null) with every field at its starting value.
    explicit PLProject(PLDocumentInterface* document = nullptr);
    ~PLProject() override;
    PLProject(const PLProject&) = delete;
    PLProject& operator=(const PLProject&) = delete;

    /// A project of the document filled from a template archive; null with the reader's error when the
    /// archive cannot be read completely.
    static std::unique_ptr<PLProject> createWithTemplate(
        PLDocumentInterface* document, const QByteArray& data, PLError* error);
    /// A project of the document filled from a project archive; null with the reader's error on failure.
    static std::unique_ptr<PLProject> createWithData(
        PLDocumentInterface* document, const QByteArray& data, PLError* error);
    /// The reader of the two functions above, installed by the document layer at start-up.
    static void setNativeLoader(PLProjectNativeLoader loader);
    /// What a change of title does to the keychain item of a remembered password, installed by the document
    /// layer (which owns the keychain) at start-up; without it a title change touches no keychain.
    static void setTitleKeychainStep(std::function<void(const PLProject& project)> step);

    // The native file (version 6)

    /// The complete file of the project; a template leaves out the password and the calendar identifiers
    /// still to delete.
    QByteArray exportPLPFileAsTemplate(bool asTemplate);
    /// Writes the same file into the device (which must be able to seek back to its start), as it is made.
    bool writePLPFile(QIODevice& device, bool asTemplate);
    /// Writes the complete file (or the template) into the path, atomically: a failed write reports what failed
    /// and where, and leaves the file that was there.
    bool writeNativeFile(const QString& path, bool asTemplate, PLError* error);
    /// Reads a version-6 file into this project (a new one: the caller discards it on failure). False with
    /// the reader's error (code 2) for a damaged, foreign or newer file.
    bool loadPLPFile(const QByteArray& data, bool isTemplate, PLError* error);
    /// The native containers the program reads: version 6 (written), and versions 4 and 3 (read only).
    enum class NativeFileVersion { Unknown, Version6, Version4, Version3 };
    /// Which container the data is, told by its magic; Unknown when none fits.
    static NativeFileVersion nativeFileVersionOfData(const QByteArray& data);
    /// Reads a version-4 file ("PLb4", MD5 digest); as loadPLPFile, but a password in it is not taken.
    bool loadPLP4File(const QByteArray& data, bool isTemplate, PLError* error);
    /// Reads a version-3 file of either layout ("PLa3" without properties, "PLb3" as version 4), with the
    /// fewer keys of that version; dependency cycles are found again after loading.
    bool loadPLP3File(const QByteArray& data, bool isTemplate, PLError* error);
    /// The properties of a version-6 file without reading the rest; nothing when there is no such file
    /// or its properties cannot be read.
    static std::optional<QVariantMap> readPLPFileProps(const QString& path);
    /// Reads a template file into the project.
    bool loadTemplate(const QString& path, PLError* error);
    /// The properties archive's dictionary: identity, texts and figures of the project.
    /// The previews come from the window controller's current view (the last ones again while its print
    /// preview is open) and are remembered as the last previews.
    QVariantMap projectProps();
    /// The error of the native readers (code 2) with the failure reason of the string-table key: "File is
    /// corrupt or of the wrong format." or "PLFileVersionNewer".
    static PLError nativeFileError(const QString& reasonKey);
    /// The classes a reader accepts in a properties archive.
    static QStringList usedClassesForProjectProps();
    /// Archive values that no part of the project reads yet (Kanban columns, filter records of no known
    /// class, sharing options), kept by key as they were read and written back unchanged.
    const QVariantMap& keptArchiveValues() const { return m_keptArchiveValues; }

    /// Applies the presets of a built-in template; other names change nothing.
    void initValuesForStandardTemplate(const QString& templateName);
    /// Returns the project to the state of a new project inside the same object (same document).
    void clearAllData();

    // Back pointers

    PLDocumentInterface* document() const { return m_document; }
    /// Expires with the project: work deferred to a later turn of the event loop (an answer of the user)
    /// checks it before it touches the project, whose document may have closed meanwhile.
    std::weak_ptr<const void> lifetimeToken() const { return m_lifetime; }
    void setDocument(PLDocumentInterface* document) { m_document = document; }
    /// The document's window controller; null without a document.
    PLDocumentWindowControllerInterface* controller() const;
    void setController(PLDocumentWindowControllerInterface* controller) { m_controller = controller; }
    /// The document's undo manager; null without a document.
    PLUndoManager* undoManager() const;

    // Switches of the edit pattern

    bool registerUndo() const { return m_registerUndo; }
    void setRegisterUndo(bool registerUndo) { m_registerUndo = registerUndo; }
    bool notify() const { return m_notify; }
    void setNotify(bool notify) { m_notify = notify; }
    bool ignoreAssignmentChange() const { return m_ignoreAssignmentChange; }
    void setIgnoreAssignmentChange(bool ignore) { m_ignoreAssignmentChange = ignore; }
    /// Batch flags: while set, the change hook of the kind only marks the project.
    bool isMultipleTasks() const { return m_multipleTasks; }
    void setMultipleTasks(bool multiple) { m_multipleTasks = multiple; }
    bool isMultipleAssignments() const { return m_multipleAssignments; }
    void setMultipleAssignments(bool multiple) { m_multipleAssignments = multiple; }
    bool isMultipleResources() const { return m_multipleResources; }
    void setMultipleResources(bool multiple) { m_multipleResources = multiple; }
    bool isMultipleLinks() const { return m_multipleLinks; }
    void setMultipleLinks(bool multiple) { m_multipleLinks = multiple; }
    /// An edit batch (PLEditBatch) is open: the change hooks only mark the project.
    bool inEditBatch() const { return m_editBatch.depth > 0; }
    /// Inside an edit batch, keeps a notification of the document for the close of the outermost batch
    /// and answers true; outside one answers false and the caller posts it.
    bool holdNotification(const QString& name, const QVariantMap& userInfo);
    /// The dates must be recalculated.
    bool needsRecalc() const { return m_needsRecalc; }
    void setNeedsRecalc(bool needsRecalc) { m_needsRecalc = needsRecalc; }
    /// The calculation chain must be rebuilt (IDs renumbered, summary relations) before the next calculation.
    bool needsRebuild() const { return m_needsRebuild; }
    void setNeedsRebuild(bool needsRebuild) { m_needsRebuild = needsRebuild; }
    /// Counts the calculations begun: what is derived from the schedule after one holds until the next.
    uint64_t calculationStamp() const { return m_calculationStamp; }
    /// The children of large summaries by start, for their usage over short periods.
    PLSummaryChildSpans& summaryChildSpans() const;
    bool forceCalc() const { return m_forceCalc; }
    void setForceCalc(bool forceCalc) { m_forceCalc = forceCalc; }
    bool haveCircularReference() const { return m_haveCircularReference; }
    void setHaveCircularReference(bool have) { m_haveCircularReference = have; }
    /// Set by the file readers while a document is loaded: setters skip their recalculation.
    bool inFileLoad() const { return m_inFileLoad; }
    void setInFileLoad(bool inFileLoad) { m_inFileLoad = inFileLoad; }
    bool showDeleteWarning() const { return m_showDeleteWarning; }
    void setShowDeleteWarning(bool show) { m_showDeleteWarning = show; }
    /// The project was loaded from a template.
    bool hasTemplate() const { return m_hasTemplate; }
    void setHasTemplate(bool hasTemplate) { m_hasTemplate = hasTemplate; }
    /// The last warning left for the status line of the document window.
    const QString& lastWarningMessage() const { return m_lastWarningMessage; }
    void setLastWarningMessage(const QString& message) { m_lastWarningMessage = message; }
    const QString& lastFileSystemError() const { return m_lastFileSystemError; }
    void setLastFileSystemError(const QString& error) { m_lastFileSystemError = error; }

    // The remembered last assignment change

    const std::shared_ptr<PLEntry>& lastAssignmentChangeEntry() const { return m_lastAssignmentChangeEntry; }
    const QVariantMap& lastAssignmentChangeUndoDictionary() const { return m_lastAssignmentChangeUndoDictionary; }
    uint64_t lastAssignmentChangeType() const { return m_lastAssignmentChangeType; }
    uint64_t lastAssignmentChangeOption() const { return m_lastAssignmentChangeOption; }
    /// The menu of the alternatives to the remembered change, made when first asked for: a batch of writes
    /// remembers a change per write, and only the last one's menu is ever shown.
    const std::shared_ptr<PLMenuDescription>& lastAssignmentChangeMenu() const;
    /// Forgets the remembered change and posts PLLastAssignmentChangeCleared (the document does this before
    /// every undo and for every undo step that is not an assignment change).
    void resetLastAssignmentChange();
    /// Remembers a change (kind 1 to 10) of the task or assignment with the record that puts it back,
    /// preselects the option the task type implies and builds the menu of the alternatives; kind 0
    /// remembers without a menu. Nothing while assignment changes are ignored.
    void registerLastAssignmentChange(
        uint64_t kind, const std::shared_ptr<PLEntry>& entry, const QVariantMap& undoDict);
    void setLastAssignmentChangeOption(uint64_t option) { m_lastAssignmentChangeOption = option; }
    /// Checks the menu item of the option in force (the section title is item 0).
    void initAssignmentChangeMenu(PLMenuDescription& menu) const;
    /// The user's choice (1 to 3) for the remembered change: it is applied again under that rule.
    void applyLastAssignmentChangeOption(uint64_t option);

    // Task list (outline order; element 0 is the project summary task)

    const QList<std::shared_ptr<PLTask>>& tasks() const { return m_tasks; }
    int64_t numberOfTasks() const { return m_tasks.size(); }
    std::shared_ptr<PLTask> projectTask() const;
    /// Null for an index outside the list.
    std::shared_ptr<PLTask> taskAtIndex(int64_t index) const;
    /// The index of that very object; PLNotFound when it is not in the list.
    uint64_t indexOfTask(const PLTask* task) const;
    std::shared_ptr<PLTask> taskWithGuid(const QString& guid) const;
    std::shared_ptr<PLTask> taskWithID(int64_t taskId) const;
    std::shared_ptr<PLTask> taskWithUID(uint64_t uid) const;
    std::shared_ptr<PLTask> taskWithOutlineNumber(const QString& outlineNumber) const;
    std::shared_ptr<PLTask> firstTaskWithOutlineLevel(int64_t level) const;
    /// The project summary task for a level below 1.
    std::shared_ptr<PLTask> lastTaskWithOutlineLevel(int64_t level) const;
    /// The last summary task of that level; the project summary task for a level below 1 or when none.
    std::shared_ptr<PLTask> lastSummaryWithOutlineLevel(int64_t level) const;
    /// The summary task that the outline levels give the task at the index.
    std::shared_ptr<PLTask> summaryForTaskAtIndex(int64_t index) const;
    std::shared_ptr<PLTask> summaryForTask(const PLTask* task) const;
    int64_t levelForTaskAtIndex(int64_t index) const;
    int64_t numberOfSummarysWithLevel(int64_t level) const;
    QList<std::shared_ptr<PLTask>> tasksSortedByStartDate() const;

    /// Inserts a task into the list (keeping the lookups in step); IDs are not touched.
    void insertTaskAtIndex(const std::shared_ptr<PLTask>& task, int64_t index);
    /// Inserts the tasks as one block at the index (cut to the list); IDs are not touched.
    void insertTasksAtIndex(const QList<std::shared_ptr<PLTask>>& tasks, int64_t index);
    void appendTask(const std::shared_ptr<PLTask>& task) { insertTaskAtIndex(task, numberOfTasks()); }
    /// Takes that very object out of the task list and the row list.
    void removeTaskFromLists(const PLTask* task);
    /// Takes those very objects out of the task list and the row list in one pass.
    void removeTasksFromLists(const QSet<const PLTask*>& tasks);
    /// Replaces the whole task list (sorting and its undo).
    void setTasks(const QList<std::shared_ptr<PLTask>>& tasks);
    /// Sets the ID of every task from the index on to its index.
    void renumberTasksFromIndex(int64_t index);

    // Rows (the tasks the views show)

    const QList<std::shared_ptr<PLTask>>& visibleTasks() const { return m_visibleTasks; }
    int64_t numberOfVisibleTasks() const { return m_visibleTasks.size(); }
    std::shared_ptr<PLTask> taskAtRow(int64_t row) const;
    /// The row of that very object; PLNotFound when it is not shown.
    uint64_t rowForTask(const PLTask* task) const;
    /// The outline level, one less when the project summary row is not shown.
    int64_t levelForTaskAtRow(int64_t row) const;
    bool isSummaryTaskAtRow(int64_t row) const;
    QList<std::shared_ptr<PLTask>> visibleTasksSortedByStartDate() const;
    /// Inserts a task into the row list at a row (cut to the row count).
    void insertVisibleTask(const std::shared_ptr<PLTask>& task, int64_t row);
    /// Inserts the tasks as one block into the row list at a row (cut to the row count).
    void insertVisibleTasks(const QList<std::shared_ptr<PLTask>>& tasks, int64_t row);
    /// Whether the current view shows the project summary task as its first row.
    bool isIsProjectTaskVisible() const;
    bool isProjectTaskVisible() const { return m_isProjectTaskVisible; }
    void setIsProjectTaskVisible(bool visible) { m_isProjectTaskVisible = visible; }
    /// Rebuilds the rows from the task list: the project summary row when the view shows it, then the
    /// tasks of expanded summaries that pass the current task filter, each sibling group in the view's
    /// sort order.
    void applyTaskFilter();
    /// The same rebuild (the commands that take a filter off or sort the rows).
    void removeFilterForTasks() { applyTaskFilter(); }
    void sortVisibleTasks() { applyTaskFilter(); }
    /// Sorts the task list by the keys ("column|asc" or "column|desc"; none: by ID), each sibling group
    /// apart, subtrees kept under their summaries; with undo.
    void sortTasks(const QStringList& sortKeys);
    /// Replay: puts a saved task list back and registers the present one.
    void undoSortTasks(const QList<std::shared_ptr<PLTask>>& tasks);
    /// Appends the rows below the task: its children in the view's order, passing the current task filter,
    /// and their rows below them.
    void processChildTasksForTask(const PLTask& task);
    /// Whether a task that passes the filter may be shown under its summaries: the summaries not yet shown
    /// become rows above it, unless a collapsed one hides it.
    bool checkSummariesOfTask(const PLTask& task);
    /// The keys the rows are sorted by: the view's order, else by ID.
    QStringList rowSortKeys() const;
    /// Appends the subtree below the task to the list, each sibling group sorted by the keys.
    void sortChildTasksForTask(
        const PLTask& task, const QStringList& columns, QList<std::shared_ptr<PLTask>>& array) const;

    // Selection of the task table

    /// The project's set itself: holders see later selections.
    const PLIndexSet& selectedTaskIndexes() const { return m_selectedTaskIndexes; }
    void setSelectedTaskIndexes(const PLIndexSet& indexes) { m_selectedTaskIndexes = indexes; }
    const QString& selectedTaskColumn() const { return m_selectedTaskColumn; }
    void setSelectedTaskColumn(const QString& column) { m_selectedTaskColumn = column; }
    const PLIndexSet& selectedResourceIndexes() const { return m_selectedResourceIndexes; }
    void setSelectedResourceIndexes(const PLIndexSet& indexes) { m_selectedResourceIndexes = indexes; }
    const QString& selectedResourceColumn() const { return m_selectedResourceColumn; }
    void setSelectedResourceColumn(const QString& column) { m_selectedResourceColumn = column; }
    /// The IDs of the selected rows' tasks, each summary with its whole subtree, each task once.
    PLIndexSet taskIdsForSelectedRows(const PLIndexSet& rows) const;
    /// The dragged tasks with their subtrees, in outline order (asked of their own project).
    QList<std::shared_ptr<PLTask>> tasksForDraggedTasks(const QList<std::shared_ptr<PLTask>>& tasks) const;

    // Edit pattern

    std::shared_ptr<PLTaskUndoDictionary> taskUndoDictionary() const;
    /// Adds a task (a snapshot of it with copy), its links and its assignments; each at most once.
    void addTaskToUndoDictionary(const std::shared_ptr<PLTask>& task, PLTaskUndoDictionary& undoDictionary, bool copy);
    /// Adds the whole subtree below the summary, depth first, every task before its children.
    void addChildrenOfSummaryToUndoDictionary(const PLTask& summary, PLTaskUndoDictionary& undoDictionary, bool copy);
    /// As addChildrenOfSummaryToUndoDictionary, keeping each task's present index for a later reinsertion.
    void processChildTasksOfTask(const PLTask& task, PLTaskUndoDictionary& undoDictionary, bool copy);
    /// Replay: restores tasks from their snapshots; its own inverse.
    void updateTasksWithUndoDict(const std::shared_ptr<PLTaskUndoDictionary>& undoDictionary);

    /// Change hooks sent by the entries after they changed a value.
    void taskDidChange(PLTask* task, bool needsRecalc);
    void assignmentDidChange(PLAssignment* assignment, bool needsRecalc);
    void resourceDidChange(PLResource* resource, bool needsRecalc);
    void linkDidChange(PLLink* link, bool needsRecalc);
    /// The view's sort order changed: rebuild the rows.
    void taskOrderDidChange();
    /// A task was decoded: the UID counter stays above its UID.
    void taskDidLoad(const PLTask& task);
    /// Sent by entries in the project's lists whose UID or GUID changed.
    void entryIdentityDidChange();

    // Task operations

    /// What made tasks that enter the project, which decides the follow-ups the entry still does.
    enum class TaskEntry {
        /// Made from values by a command or a reader (new rows, milestones, hammocks, recurring occurrences,
        /// records of text, outlines and events): the distribution follows the stored dates, and the task
        /// takes the Kanban column of its progress.
        Made,
        /// Copies of tasks of a project (rows copied or pasted, another project's tasks): they bring their
        /// distributions and columns.
        Copied,
        /// A task of the project whose values a reader replaced (text pasted over a row): the follow-ups of
        /// a made task.
        Replaced,
        /// A whole project read from an exchange file (MPP, MSPDI): its cycles found and taken out of the
        /// calculation, the project calculated (and checked by the reader), the summary assignments and
        /// progress dates settled, every task in the column of its progress, the WBS codes following the
        /// definition where it generates them, and the rows shown.
        Read,
        /// A whole native document opened: calculated, and the rows shown; its columns and codes are its own.
        Opened,
    };
    /// The one way in of new tasks, which every reader ends with (MPP, MSPDI and native files through Read and
    /// Opened; OPML, iCalendar, delimited text and pasted rows through copyTasks; text typed or pasted over a
    /// row through Replaced): the follow-ups of the entry, once for each task. The outline depth is bounded
    /// where the tasks are placed (outlineLevelFits), their WBS codes where they join a summary (PLOutlineEdit).
    /// `calculated`, for a whole project read, checks the calculated project before anything else is settled
    /// (a reader refuses dates it cannot hold by throwing its exception).
    void enterTasks(const QList<std::shared_ptr<PLTask>>& tasks, TaskEntry entry,
        const std::function<void(const PLProject&)>& calculated = {});
    /// The follow-ups of a made task whose values were given or replaced (enterTasks, Made and Replaced).
    void taskDidTakeReadValues(PLTask& task);
    /// Appends a task at the end of the list under the last summary, with undo.
    bool addTask(const std::shared_ptr<PLTask>& task);
    /// Places a task read from a file under the summary (null: the one its outline number or the task read
    /// before it gives). No ID, undo, notification or calculation: the next calculation renumbers.
    bool addTask(const std::shared_ptr<PLTask>& task, PLTask* summaryTask);
    /// Places a task given for a row directly before the task shown there, under the summary it already
    /// has or else the one the rows above give it, and answers its index. A row at or beyond the row count
    /// (or negative) means the end. No undo, notification or calculation.
    uint64_t insertTask(const std::shared_ptr<PLTask>& task, int64_t atRow);
    /// Inserts count blank rows from the row on as one undo step; false for no count or PLNotFound as row.
    bool createTasks(uint64_t count, uint64_t atRow);
    /// Inserts a named new task (a milestone, a hammock task between two tasks) at the row with undo.
    bool createTaskAtRow(uint64_t row);
    bool createMilestoneAtRow(uint64_t row);
    /// False, changing nothing, for a bound that cannot bound a hammock at that row (canBeHammockBoundUnder).
    bool createHammockTaskWithStartTask(PLTask* startTask, PLTask* finishTask, uint64_t atRow);
    /// The summary that a task created at the row becomes a child of.
    PLTask* parentForTaskAtRow(uint64_t row) const;
    /// Inserts the tasks at a row (negative: the end), all under one summary; tasks of another project are
    /// taken over (new UID, no assignments). Recalculates unless tasks are batched.
    void insertTasks(const QList<std::shared_ptr<PLTask>>& tasks, int64_t atRow);
    /// Inserts another project's subtree (its root first) as a block at an index of at least 1. No undo,
    /// notification or calculation: the caller does them.
    void importTasks(const QList<std::shared_ptr<PLTask>>& tasks, int64_t atIndex);
    /// Replay: removes the tasks at the indexes with their subtrees, links and assignments; the inverse of
    /// every insertion.
    void removeTasksAtIndexes(const PLIndexSet& indexes);
    /// Replay: puts removed tasks back with their links and assignments.
    void insertTasksWithUndoDict(const std::shared_ptr<PLTaskUndoDictionary>& undoDictionary);
    /// Removes the tasks at the rows, each selected summary with its subtree once, as one undo step; the
    /// project summary task stays. False when nothing was removed.
    bool removeTasksAtRows(const PLIndexSet& rows);
    /// Takes the task summary graphs of the task out of every timeline view and records them for undo.
    void checkSummaryGraphsForTaskDeletion(const PLTask& task, PLTaskUndoDictionary& undoDictionary);
    /// Removes the task and its subtree without undo or notification; a running batch of tasks calculates.
    bool removeTask(PLTask* task);

    // Moving and copying tasks (rows of the row list)

    /// Where tasks dropped at a row go: under parent, from index on; before is the task ahead of the place.
    struct TaskDropPlace
    {
        PLTask* parent = nullptr;
        int64_t index = 1;
        PLTask* before = nullptr;
    };
    /// The place of tasks dropped at the row: before the row's task under the summary the task above gives,
    /// after the hidden subtree of a collapsed summary shown just above, at the end past the last row.
    TaskDropPlace taskDropPlace(uint64_t row) const;
    /// Moves the tasks at the rows, each with its subtree, as one block to the place of the row; false for
    /// the rows' own place, a summary moved into its own subtree and a row past the rows.
    bool moveTasksAtRowsToRow(const PLIndexSet& rows, uint64_t toRow);
    /// Replay of a move: the tasks go back to the places and summaries of their snapshots, with the links the
    /// move removed.
    void moveTasksWithUndoDict(const std::shared_ptr<PLTaskUndoDictionary>& undoDictionary);
    /// Removes the links between a moved task and its summary task.
    void checkLinksForMoveTask(PLTask& task);
    /// The first element of the list with the task's UID; null when none.
    static std::shared_ptr<PLTask> findTask(const PLTask& task, const QList<std::shared_ptr<PLTask>>& tasks);
    /// Inserts copies of the tasks (outline order, summaries before their children; possibly of another
    /// project) at the row, with the links among them, their assignments, calendars and custom styles. Other
    /// documents' resources go through the check of copied resources, which may ask first. Nothing is
    /// inserted where the copies would lie deeper than a project may be (copiesFitAtRow). `withResources`
    /// (a whole project's, when one is imported) come along through the same check, assigned or not.
    void copyTasks(const QList<std::shared_ptr<PLTask>>& tasks, uint64_t toRow, TaskEntry entry = TaskEntry::Copied,
        const QList<std::shared_ptr<PLResource>>& withResources = {});
    /// Whether copies of the tasks inserted at the row, each under its copied summary task or else under
    /// the row's, all stay within the deepest level a project may hold.
    bool copiesFitAtRow(const QList<std::shared_ptr<PLTask>>& tasks, uint64_t toRow) const;

    // Bulk edits of the selected task rows; each is one undo step

    /// Turns the tasks at the rows into empty rows: their links and assignments go (a summary's with its
    /// whole subtree) and a summary's children move up one level. The project summary task stays.
    void clearTasksAtRows(const PLIndexSet& rows);
    /// Adds the resources that the texts name (with units) to the tasks at the rows, in row order.
    void assignResourcesToTasksAtRows(const QStringList& resourceStrings, const PLIndexSet& rows);
    /// Adds the resources that the texts name to every task that does not have them yet, as one undo group.
    void assignResourcesToTasks(const QStringList& resourceStrings, const QList<std::shared_ptr<PLTask>>& tasks);
    void removeAssignmentsFromTasksAtRows(const PLIndexSet& rows);
    /// Takes every assignment off the tasks.
    void removeAssignmentsFromTasks(const QList<std::shared_ptr<PLTask>>& tasks);
    /// Shifts the tasks at the rows by working days or minutes: automatic tasks by a constraint, manual
    /// ones by their manual start; null, summary and hammock tasks stay.
    void moveTasksAtRowsByDays(const PLIndexSet& rows, int64_t days);
    void moveTasksAtRowsByMinutes(const PLIndexSet& rows, int64_t minutes);
    /// Rebuilds the WBS codes of the tasks at the rows (with their subtrees when asked), or of every task
    /// for no rows.
    void rebuildWbsCodeOfTasksAtRows(const PLIndexSet& rows, bool includeSubtasks);
    /// Replay: gives the tasks the recorded codes and registers the present ones.
    void undoRebuildWbsCode(const QList<PLTaskWBSUndoObject>& records);

    // Progress updates of tasks (rows of the row list); each is one undo step

    /// Sets the tracking values (keyed by column: percent complete as a fraction, actual and remaining
    /// duration in minutes, actual start and finish as dates) that differ on the tasks at the rows.
    void updateTaskTrackingValues(const QVariantMap& values, const PLIndexSet& rows);
    /// Marks the tasks at the rows (every task for no rows) complete up to the date.
    void updateCompleteThrough(PLDateTime date, const PLIndexSet& rows);
    /// Moves the work left of the tasks at the rows (every task for no rows) to start after the date.
    void moveUncompletedPartsToStartAfter(PLDateTime date, const PLIndexSet& rows);
    /// Moves the work done of the tasks at the rows (every task for no rows) to finish on the date.
    void moveCompletedPartsToFinishOn(PLDateTime date, const PLIndexSet& rows);

    // Recurring tasks

    /// Inserts the tasks of a repetition at the row as one undo step: a recurrence as a recurring summary
    /// task with one task per start date, a plain repetition as its number of equal tasks. False (nothing
    /// done) for a start that is no date.
    bool addRecurringTasks(const std::shared_ptr<PLRecurringTaskData>& data, uint64_t atRow);
    /// Replaces a recurring summary task and its tasks by the tasks of the definition at the same place
    /// under the same summary, as one undo step; false for any other task.
    bool updateRecurringTask(PLTask& task, const std::shared_ptr<PLRecurringTaskData>& data);
    /// The plain repetition's tasks "name-1", "name-2", ... at the row, all at the definition's start; their
    /// indexes go into the set. No undo, notification or calculation.
    bool addTasks(const PLRecurringTaskData& data, uint64_t rowIndex, PLIndexSet& insertedIndexes);
    /// The recurrence's summary task at the row (under parentTask when given) with its occurrences below it;
    /// their indexes go into the set. No undo, notification or calculation.
    bool addRecurringTasks(const std::shared_ptr<PLRecurringTaskData>& data, uint64_t rowIndex,
        PLIndexSet& insertedIndexes, PLTask* parentTask);

    // Collapse, expand, indent and outdent (rows of the row list)

    void collapseTasksAtRows(const PLIndexSet& rows);
    void expandTasksAtRows(const PLIndexSet& rows);
    void collapseAllTasks();
    void expandAllTasks();
    /// Replays, each the inverse of the other.
    void collapseTasks(const QList<std::shared_ptr<PLTask>>& tasks);
    void expandTasks(const QList<std::shared_ptr<PLTask>>& tasks);
    void collapseTasksAtIndexes(const PLIndexSet& indexes);
    void expandTasksAtIndexes(const PLIndexSet& indexes);
    void indentTasksAtRows(const PLIndexSet& rows);
    void outdentTasksAtRows(const PLIndexSet& rows);
    /// The workers of indent and outdent: true when the outline changed.
    bool indentTasksAtRowsChanged(const PLIndexSet& rows);
    bool outdentTasksAtRowsChanged(const PLIndexSet& rows);
    /// Takes out the links of the task that its new level no longer allows, recording them for undo.
    void checkLinksForIndentTask(PLTask& task, PLOutlineEdit& edit, PLTaskUndoDictionary& undoDictionary);

    // Recalculation

    /// Recalculates the whole schedule when needsRecalc or needsRebuild is set; while a dependency cycle is
    /// flagged only the cycle check runs and every circular link is listed as an error.
    void recalcProject();
    /// Finds the links that close dependency cycles (circularReferences) and sets haveCircularReference;
    /// the links stay in place, moved to the end of their lists.
    void checkTasksForCircularReferences();
    /// After an import: the assignments of summary tasks (the budget rows of the project summary task) take
    /// the form a native file keeps, laid over their task's span, which is known only after a calculation; the
    /// sums they feed are then taken again, so that a saved import opens as it was.
    void settleSummaryAssignmentsAfterImport();
    /// After an import: a task not started takes the progress dates of its distribution, as a native file reads
    /// them, instead of those of its first dates (a manual start, a summary task without subtasks); a started
    /// task keeps the file's, and summary tasks take theirs from their subtasks in the calculation.
    void settleProgressDatesAfterImport();
    /// Renumbers the tasks, resets their calculation marks and orders them into the calculation chain.
    void rebuildSortedTaskList();
    /// Brings each resource's span, totals, percent work complete and per-day values up to date.
    void doResourcesPass();
    /// Moves each reverse-scheduled task to its late dates (its early dates when scheduling from the finish)
    /// and recomputes the early dates of the tasks that depend on it; then rolls the project up again.
    void doAlapPass();
    /// Recomputes the early dates of the tasks reached from the task along successor (predecessor) links,
    /// each once, predecessors first.
    void processAlapSuccessorsOfTask(PLTask& task);
    void processAlapPredecessorsOfTask(PLTask& task);
    /// Every timeline view takes the effective dates again; with notify (once loaded) the current one tells
    /// its views, unless it shows a range of its own.
    void updateTimelineRangeAndNotify(bool notify);
    /// Tells the current view that its timeline range changed (after a silent update and a recalculation).
    void notifyTimelineRangeUpdate();
    /// The reverse-scheduled tasks collected by the last recalculation.
    const PLPointerArray<PLTask>& tasksWithAlapOrAsap() const { return m_tasksWithAlapOrAsap; }
    PLIndexSet& alapTasks() { return m_alapTasks; }
    /// The calculation calendars of the project's tasks, one per distinct combination of calendars.
    PLCalcCalendarCache& calcCalendarCache();
    /// The errors and warnings of the last calculation; the engine and the entries add to them.
    QList<std::shared_ptr<PLProjectStateEntry>>& errors() { return m_errors; }
    QList<std::shared_ptr<PLProjectStateEntry>>& warnings() { return m_warnings; }
    const QList<std::shared_ptr<PLLink>>& circularReferences() const { return m_circularReferences; }
    /// The tail of the calculation chain; the project summary task heads it.
    PLTask* lastTask() const { return m_lastTask; }
    void setLastTask(PLTask* task) { m_lastTask = task; }

    // Resources, assignments and links

    const QList<std::shared_ptr<PLResource>>& resources() const { return m_resources; }
    const QList<std::shared_ptr<PLResource>>& visibleResources() const { return m_visibleResources; }
    void insertResourceAtIndex(const std::shared_ptr<PLResource>& resource, int64_t index);
    void removeResourceFromList(const PLResource* resource);
    std::shared_ptr<PLResource> resourceWithUID(int64_t uid) const;
    std::shared_ptr<PLResource> resourceWithGuid(const QString& guid) const;
    /// The first resource in list order whose name equals the given one ignoring case.
    std::shared_ptr<PLResource> resourceWithName(const QString& name) const;
    /// A resource of the list changed its name (the name index follows).
    void resourceWasRenamed(const QString& from, const QString& to);
    qsizetype numberOfResources() const { return m_resources.size(); }
    /// Null for an index outside the list.
    std::shared_ptr<PLResource> resourceAtIndex(int64_t index) const;
    /// The index of that very resource; PLNotFound when it is not in the list.
    uint64_t indexOfResource(const PLResource* resource) const;
    /// A new list of all resources in the order of their names (ignoring case).
    QList<std::shared_ptr<PLResource>> resourcesSortedByName() const;
    qsizetype numberOfVisibleResources() const { return m_visibleResources.size(); }
    /// Null for a row outside the rows.
    std::shared_ptr<PLResource> resourceAtRow(int64_t row) const;
    /// The row of that very resource; PLNotFound when no row shows it.
    uint64_t rowForResource(const PLResource* resource) const;
    /// Sorts the resource list for good by up to three keys "column|asc" or "column|desc" (none: by ID), with
    /// undo; the current view loses its own sort keys.
    void sortResources(const QStringList& sortKeys);
    /// Puts a previous resource list back (the undo and redo of the sort).
    void undoSortResources(const QList<std::shared_ptr<PLResource>>& previous);
    /// Sorts the rows only (none: by ID).
    void sortVisibleResources(const QStringList& sortKeys);
    /// The sort keys of the current view's table; none for a view without tables.
    QStringList resourceRowSortKeys() const;
    void removeFilterForResources();
    /// The current view's sort keys changed: sorts the rows.
    void resourceOrderDidChange();
    const QList<std::shared_ptr<PLAssignment>>& assignments() const { return m_assignments; }
    int64_t numberOfAssignments() const { return m_assignments.size(); }
    /// Null for an index outside the list.
    std::shared_ptr<PLAssignment> assignmentAtIndex(int64_t index) const;
    const QList<std::shared_ptr<PLAssignment>>& pseudoAssignments() const { return m_pseudoAssignments; }
    std::shared_ptr<PLAssignment> assignmentWithUID(int64_t uid) const;
    std::shared_ptr<PLAssignment> assignmentWithGuid(const QString& guid) const;
    uint64_t indexOfAssignment(const PLAssignment* assignment) const;
    /// Appends the assignment to the project and to its task's and resource's lists.
    bool addAssignment(const std::shared_ptr<PLAssignment>& assignment);
    /// Takes that very assignment out of the project and out of its task's and resource's lists.
    bool removeAssignment(const std::shared_ptr<PLAssignment>& assignment);
    bool removeAssignmentsFromTask(PLTask& task);
    /// Removes the assignments at those places of the list as one batch; false for no index.
    bool removeAssignmentsAtRows(const PLIndexSet& indexes);
    /// Removes every assignment of the resource; false when it had none.
    bool removeAssignmentsFromResource(PLResource& resource);
    /// A new undo record of assignment changes of the task (null: of no task), holding a copy of the task.
    std::shared_ptr<PLAssignmentsUndoRecord> assignmentUndoDictionaryWithTask(PLTask* task) const;
    /// Replay of every assignment operation: adds, removes and rewrites the record's assignments, puts the
    /// task's values back and registers the opposite record.
    void updateAssignmentsForUndo(const std::shared_ptr<PLAssignmentsUndoRecord>& undoDictionary);
    /// The lists of a replay, as one batch: adds the record's assignments (those not in the project), removes
    /// and rewrites those it names by UID, and lists each step's opposite in present. Answers the task of
    /// the last assignment handled, or the record's task.
    PLTask* replayAssignmentLists(const PLAssignmentsUndoRecord& saved, PLAssignmentsUndoRecord& present);
    /// Gives the assignment another resource through the checked edit of its resource name column.
    void replaceResourceOfAssignment(PLAssignment& assignment, const PLResource& resource);
    /// Empties the notes of the assignments as one undo step; nothing when none had notes.
    void clearNotesOfAssignments(const QList<std::shared_ptr<PLAssignment>>& assignments);
    /// Replay: gives the assignments (by GUID) those notes (a null text: none) and registers the opposite.
    void undoClearNotesOfAssignments(const QMap<QString, QString>& notesByGuid);

    // Adding and removing assignments under the work rules of the task, and the alternatives the menu of
    // the last assignment change offers afterwards (each one undo step; false for an empty list)

    /// Adds the assignments after giving the task's present ones the values computed for them beforehand
    /// (their new* fields) and the task the type and effort-driven flag.
    bool addAssignments(const QList<std::shared_ptr<PLAssignment>>& assignments, PLTaskType newTaskType,
        bool effortDriven, PLTask& task);
    /// Removes the assignments; an effort-driven task keeps its work, which goes to the remaining work
    /// assignments by their units. Remembers the change for the menu when the other rules may apply.
    bool removeAssignments(const QList<std::shared_ptr<PLAssignment>>& assignments, PLTask& task);
    /// Makes the task's assignments those of the list (present ones, changed ones and new ones, equal by
    /// task and resource): removes the others, applies changed units and costs, sizes and adds the new
    /// ones. Registers, posts and recalculates nothing; the record that puts it back goes to undoDict.
    /// False when nothing changed.
    bool updateAssignmentsOfTask(PLTask& task, const QList<std::shared_ptr<PLAssignment>>& assignments,
        std::shared_ptr<PLAssignmentsUndoRecord>* undoDict);
    /// Addition, option 1: the remaining work is shared by units over old and new assignments.
    bool addAssignmentsDecreaseDurationAndKeepWork(const QList<std::shared_ptr<PLAssignment>>& added, PLTask& task);
    /// Addition, option 2: each new assignment works over the rest of the task at its units.
    bool addAssignmentsIncreaseWorkAndKeepDuration(const QList<std::shared_ptr<PLAssignment>>& added, PLTask& task);
    /// Addition, option 3: work and duration stay; every work assignment gets an equal share of both.
    bool addAssignmentsDecreaseUnitsAndKeepWorkAndDuration(
        const QList<std::shared_ptr<PLAssignment>>& added, PLTask& task);
    /// Removal, option 1: the removed work goes to the remaining work assignments by their units.
    bool removeAssignmentsAndKeepWork(const QList<std::shared_ptr<PLAssignment>>& removed, PLTask& task);
    /// Removal, option 2: the remaining assignments keep their values.
    bool removeAssignmentsAndKeepDuration(const QList<std::shared_ptr<PLAssignment>>& removed, PLTask& task);
    /// Removal, option 3: as option 1, with the remaining assignments' units kept.
    bool removeAssignmentsAndKeepUnits(const QList<std::shared_ptr<PLAssignment>>& removed, PLTask& task);
    const QList<std::shared_ptr<PLLink>>& links() const { return m_links; }
    int64_t numberOfLinks() const { return m_links.size(); }
    /// Null for an index outside the list.
    std::shared_ptr<PLLink> linkAtIndex(int64_t index) const;
    std::shared_ptr<PLLink> linkWithGuid(const QString& guid) const;
    /// Whether a link equal to the given one (same tasks, type and lag) is in the list.
    static bool isLink(const PLLink& link, const QList<std::shared_ptr<PLLink>>& links);
    QList<std::shared_ptr<PLLink>>& linksToRemove() { return m_linksToRemove; }
    void appendLink(const std::shared_ptr<PLLink>& link);
    /// Puts the record's links that the list lacks back at their recorded places (the undo of a task
    /// removal); the tasks' own lists are the caller's.
    void restoreLinksToList(const PLTaskUndoDictionary& record);
    /// Puts the record's assignments that the list lacks back at their recorded places in the project's
    /// list and in their resources' lists (the undo of a task removal); the tasks' own lists are the caller's.
    void restoreAssignmentsToLists(const PLTaskUndoDictionary& record);
    void removeLinkFromList(const PLLink* link);
    /// A finish-to-start link hooked in without undo or notification (the importers' way of linking).
    std::shared_ptr<PLLink> createLinkWithPredecessor(PLTask* predecessor, PLTask* successor);
    /// Hooks the link into the list and its tasks' lists; false for null. Outside file loading the project
    /// is recalculated (unless links are batched), the removal registered as undo and the change posted.
    bool addLink(const std::shared_ptr<PLLink>& link, bool registerUndo, bool notify);
    /// addLink that puts the link at the index of the project's list (clamped; -1 appends), as undo does.
    bool insertLink(const std::shared_ptr<PLLink>& link, qsizetype index, bool registerUndo, bool notify);
    qsizetype indexOfLink(const PLLink* link) const;
    /// Takes the link out of its tasks' lists and the project's list, with the same follow-up.
    bool removeLink(const std::shared_ptr<PLLink>& link, bool registerUndo, bool notify);
    bool removeLinkAtIndex(int64_t index);
    /// Replaces the task's predecessor (successor) links by the new links, which are not hooked in yet. A link
    /// that would start its successor before the project start is dropped with the last warning while
    /// scheduling messages are off and decided by the user while they are on. No undo record, notification
    /// or recalculation; the handler gets true when a link was removed or added.
    void updatePredecessorLinksOfTask(
        PLTask* task, const QList<std::shared_ptr<PLLink>>& links, std::function<void(bool)> handler);
    void updateSuccessorLinksOfTask(
        PLTask* task, const QList<std::shared_ptr<PLLink>>& links, std::function<void(bool)> handler);
    PLProjectLinksUndoRecord undoDictionaryWithLink(const std::shared_ptr<PLLink>& link) const;
    PLProjectLinksUndoRecord undoDictionaryWithLinks(const QList<std::shared_ptr<PLLink>>& links) const;
    /// Gives the link the snapshots of the manual tasks that follow its successor and appends it.
    void addLinkToUndoDictionary(const std::shared_ptr<PLLink>& link, PLProjectLinksUndoRecord& record) const;
    void removeLinkFromUndoDictionary(const PLLink* link, PLProjectLinksUndoRecord& record) const;
    /// Replays: hook the record's very links in (out) again and register the opposite.
    void addLinksForUndo(const PLProjectLinksUndoRecord& record);
    void removeLinksForUndo(const PLProjectLinksUndoRecord& record);
    /// Whether the rules allow a link of the type between the tasks; otherwise false with the reason.
    /// checkExisting refuses a second link between the same tasks; oldLink is passed over (an edited link).
    /// knownOffCycles: the caller knows that no chain of links leads from the successor back to the predecessor
    /// (an existing link found on no cycle stays so while links are only taken away).
    bool canCreateLinkFromTask(const PLTask* predecessor, const PLTask* successor, PLLinkType type, QString* error,
        bool checkExisting, const PLLink* oldLink = nullptr, bool knownOffCycles = false) const;
    /// The judgement of a changed copy of an existing link.
    bool canCreateLinkFromTask(const PLTask* predecessor, const PLTask* successor, PLLinkType type, QString* error,
        const PLLink* oldLink) const
    {
        return canCreateLinkFromTask(predecessor, successor, type, error, true, oldLink);
    }
    /// Unhooks every link of the task from the project and from the tasks at the other ends.
    void removeAllLinksFromTask(PLTask& task, bool calc);
    /// Unhooks the task's successor links (no undo, no notification); its predecessor links stay.
    void removeLinksFromTask(PLTask& task, bool calc);
    /// Takes the link out of both tasks' lists and the project's list; nothing else.
    void removeLinkWithoutRecord(const std::shared_ptr<PLLink>& link);

    // Link commands (rows of the row list); each is one undo step

    void linkTasksAtRows(const PLIndexSet& rows);
    void linkFSTasksAtRows(const PLIndexSet& rows);
    void linkFFTasksAtRows(const PLIndexSet& rows);
    void linkSFTasksAtRows(const PLIndexSet& rows);
    void linkSSTasksAtRows(const PLIndexSet& rows);
    /// Links the selected rows as a chain of the type; refused pairs are reported and passed over.
    void linkTasksAtRows(const PLIndexSet& rows, PLLinkType linkType);
    void linkTask(PLTask* predecessor, PLTask* successor, PLLinkType linkType);
    /// Removes every link that leaves a selected task.
    void unlinkTasksAtRows(const PLIndexSet& rows);
    /// Removes the successor links of the tasks at the rows.
    void removeLinksFromTasksAtRows(const PLIndexSet& rows);
    /// Removes the links at the positions of the task's predecessor (successor) list.
    void removePredecessorLinks(const PLIndexSet& positions, PLTask* task);
    void removeSuccessorLinks(const PLIndexSet& positions, PLTask* task);

    // Moving and copying resources, and the undo records of resource operations

    /// A new, empty undo record of resources.
    std::shared_ptr<PLResourceUndoDictionary> resourceUndoDictionary() const;
    /// Adds the resource (or a copy of it with copy) unless its UID is there, its assignments and snapshots
    /// of their tasks; each at most once.
    void addResourceToUndoDictionary(
        const std::shared_ptr<PLResource>& resource, PLResourceUndoDictionary& undoDictionary, bool copy);
    /// Moves the resources as one block before the resource at the row (the end for a row past the last);
    /// false for no resources and for a row that is the first resource's own place or the one after it.
    bool moveResources(const QList<std::shared_ptr<PLResource>>& resources, uint64_t toRow);
    /// Replay of a move: puts the resources named by the record's copies back at the copies' numbers.
    void moveResourcesWithUndoDict(const std::shared_ptr<PLResourceUndoDictionary>& undoDictionary);
    /// The first element of the list with the resource's UID; null when none.
    static std::shared_ptr<PLResource> findResource(
        const PLResource& resource, const QList<std::shared_ptr<PLResource>>& resources);
    /// Inserts copies of the resources (new UID, GUID and valid name, no assignments; calendars of another
    /// project matched into this one) at the index of the resource list; false for none.
    bool copyResources(const QList<std::shared_ptr<PLResource>>& resources, uint64_t toIndex);
    /// copyResources that answers the copies in order (empty for none).
    QList<std::shared_ptr<PLResource>> plCopyResources(
        const QList<std::shared_ptr<PLResource>>& resources, uint64_t toIndex);
    /// What the check of resources from another document answers: always true, and the list with the
    /// resources taken in place of the given ones.
    using PLCopiedResourcesHandler = std::function<void(bool, const QList<std::shared_ptr<PLResource>>&)>;
    /// Checks resources from another document against this project's: one of the same name and type may be
    /// taken in their place (the user is asked while scheduling messages are shown), the others are copied
    /// in as one undo step. The handler runs once, now or after the answer.
    void validateCopiedOrDraggedResources(
        const QList<std::shared_ptr<PLResource>>& resources, PLCopiedResourcesHandler completionHandler);
    /// The inverse of every insertion of resources: removes those at the indexes with their assignments.
    void removeResourcesAtIndexes(const PLIndexSet& indexes);
    /// The inverse of a removal: puts the record's resources, assignments, task values and graphs back.
    void insertResourcesWithUndoDict(const std::shared_ptr<PLResourceUndoDictionary>& undoDictionary);
    /// Takes the resource graphs of the resource out of every timeline view, recording them.
    void checkResourceUsageGraphsForResourceDeletion(
        const PLResource& resource, PLResourceUndoDictionary& undoDictionary);

    // Creating and removing resources (beside the moves and copies)

    /// A new named resource of the type appended to the list, as one undo step.
    std::shared_ptr<PLResource> createResourceOfType(PLResourceType type);
    std::shared_ptr<PLResource> createResource();
    /// count new named resources of the type before the resource at the row, as one undo step; false for 0.
    bool createResources(uint64_t count, PLResourceType type, int64_t atRow);
    /// Puts the resource before the resource at the row (the end for a row past the last) into the list and the
    /// rows, without undo or notification; its index in the list.
    int64_t insertResourceAtRow(const std::shared_ptr<PLResource>& resource, int64_t row);
    /// Inserts the resources before the resource at the row (the end for a row past the last), giving those of
    /// another project this one, a new UID and GUID and a rebuilt calendar, each a valid name; one undo step.
    void insertResources(const QList<std::shared_ptr<PLResource>>& resources, int64_t atRow);
    /// Removes the resources at the rows, asking first for each one with assignments.
    void removeResourcesAtRows(const PLIndexSet& rows);
    /// Removes the resources, asking first for each one with assignments.
    void removeResources(const QList<std::shared_ptr<PLResource>>& resources);
    /// Removes the resources with their assignments and graphs as one undo step, without asking.
    void removeResourcesWithoutAsking(const QList<std::shared_ptr<PLResource>>& resources);
    /// Takes over the calendars, resources, tasks, links and assignments of another loaded project, its tasks
    /// below the task at the visible row, as one undo step; the source must not be used afterwards.
    void insertProject(PLProject& source, int64_t atRow);

    // Notes, images and attachments of rows and assignments (the window chooses the files and formats)

    void clearNotesOfResourcesAtRows(const PLIndexSet& rows);
    void clearNotesOfTasksAtRows(const PLIndexSet& rows);
    /// Replays of a record GUID -> previous value (the null object for none); each registers its inverse.
    void undoClearNotesOfResources(const QVariantMap& record);
    void undoClearNotesOfTasks(const QVariantMap& record);
    /// Gives each entry at the rows an image read from the file; false with the error, changing nothing, for a
    /// file that is no readable image.
    bool addImageToResourcesAtRows(const PLIndexSet& rows, const QString& imageFile, PLError* error);
    bool addImageToTasksAtRows(const PLIndexSet& rows, const QString& imageFile, PLError* error);
    void removeImageFromResourcesAtRows(const PLIndexSet& rows);
    void removeImageFromTasksAtRows(const PLIndexSet& rows);
    void undoChangeResourceImages(const QVariantMap& record);
    void undoChangeImages(const QVariantMap& record);
    /// Writes the image of the entry at the first row in the chosen format ("tiff", "bmp", "gif", "jpg", "png";
    /// TIFF for any other); false without error when there is none to save, with the error when the write fails.
    bool saveImageOfResourcesAtRows(const PLIndexSet& rows, const QString& path, const QString& format, PLError* error);
    bool saveImageOfTasksAtRows(const PLIndexSet& rows, const QString& path, const QString& format, PLError* error);
    /// Attaches the file, embedded, to each task at the rows; false with the error for a file that cannot be read.
    bool addAttachmentToTasksAtRows(const PLIndexSet& rows, const QString& file, PLError* error);
    void removeAttachmentFromTasksAtRows(const PLIndexSet& rows);
    void undoChangeAttachments(const QVariantMap& record);
    /// Saves the attachments of the tasks at the rows: for one row to the file target, for several into the
    /// folder target under their names (numbered where taken). Linked files are copied. The saved files, which
    /// are opened too when asked; the error of the first failure.
    QStringList saveAttachmentsOfTaskAtRow(const PLIndexSet& rows, const QString& target, bool open, PLError* error);
    /// Opens the attachments of the tasks at the rows: embedded ones from a private temporary folder.
    bool openAttachmentsOfTaskAtRow(const PLIndexSet& rows, PLError* error);
    /// The window's way of opening a file with the system's application (null: files are not opened).
    static void setOpenFileHandler(std::function<bool(const QString& path)> handler);
    bool addImageToAssignments(
        const QList<std::shared_ptr<PLAssignment>>& assignments, const QString& imageFile, PLError* error);
    void removeImageFromAssignments(const QList<std::shared_ptr<PLAssignment>>& assignments);
    void undoChangeAssignmentImages(const QVariantMap& record);
    bool saveImageOfAssignments(const QList<std::shared_ptr<PLAssignment>>& assignments, const QString& path,
        const QString& format, PLError* error);

    // What the exchange readers fill a new project with

    /// Appends the resource as it is (its project, UID and name are the caller's) and numbers it by its
    /// position; no undo and no notification while a file is loaded.
    bool addResource(const std::shared_ptr<PLResource>& resource);
    /// A name is valid when it is not empty, not padded with white space, has no parenthesis and no other
    /// resource has it (ignoring case).
    bool isValidResourceName(const QString& name) const;
    /// A valid name derived from the given one: "Resource" for a blank one, parentheses made brackets, a
    /// number appended (or the trailing one raised) until the name is free.
    QString validResourceNameWithName(const QString& name) const;
    /// Empties the resource list, the assignment list (and the tasks' and resources' lists of them), or the
    /// rows and the links, as the readers do before they fill them.
    void removeAllResources();
    void removeAllAssignments();
    void removeAllRowsAndLinks();
    /// Replaces the calendar list; the project calendar is kept when it is in the new list.
    void setCalendars(const QList<std::shared_ptr<PLCalendar>>& calendars);
    void setCurrencySymbol(const QString& symbol);

    // Calendar-event identifiers waiting to be deleted from the system calendar

    const QMap<QString, QStringList>& iCalIdentifiersToDelete() const { return m_iCalIdentifiersToDelete; }
    void addICalIdentifiersOfEntry(const PLEntry& entry);
    void removeICalIdentifiersOfEntry(const PLEntry& entry);
    /// Takes identifiers whose events a share removed out of the calendar's list.
    void removeICalIdentifiersToDelete(const QString& calendarIdentifier, const QStringList& identifiers);

    // Calendars

    const QList<std::shared_ptr<PLCalendar>>& calendars() const { return m_calendars; }
    const std::shared_ptr<PLCalendar>& projectCalendar() const { return m_projectCalendar; }
    /// Null for an index outside the list.
    std::shared_ptr<PLCalendar> calendarAtIndex(int64_t index) const;
    /// The position of that very calendar; PLNotFound when absent.
    uint64_t indexOfCalendarObject(const PLCalendar* calendar) const;
    uint64_t projectCalendarIndex() const { return indexOfCalendarObject(m_projectCalendar.get()); }
    std::shared_ptr<PLCalendar> calendarWithUID(int64_t uid) const;
    /// The calendar ID of a resource's calendar: resource calendars are numbered after the project's
    /// calendars, the first resource's right after the last of them.
    uint64_t indexOfResourceCalendar(const PLResource& resource) const;
    /// Makes the calendar at the index the project calendar; nothing for an index outside the list.
    void setProjectCalendarIndex(int64_t index);
    /// Makes the calendar the project calendar and takes its default task times; outside file loading the
    /// tasks and resources follow, the timeline ranges are recomputed and the project recalculated. The
    /// finishes and assignments to restore (an undo step's) are given back to their tasks before the
    /// calculation.
    void setProjectCalendar(
        const std::shared_ptr<PLCalendar>& calendar, const PLScheduledFinishes* restoredFinishes = nullptr);
    /// When the project calendar is no longer in the list, the calendar at the index (the first outside
    /// the list) takes its place; nothing is recalculated or posted.
    void invalidateProjectCalendar(int64_t index);
    /// The first calendar with the same working time (names are not compared).
    std::shared_ptr<PLCalendar> calendarWithCalendar(const PLCalendar& calendar) const;
    /// The first calendar whose displayed name equals the name ignoring case.
    std::shared_ptr<PLCalendar> calendarWithName(const QString& name) const { return calendarWithName(name, nullptr); }
    /// The same, passing over the excluded calendar.
    std::shared_ptr<PLCalendar> calendarWithName(const QString& name, const PLCalendar* exclude) const;
    /// The position of calendarWithName; PLNotFound when none.
    uint64_t indexOfCalendarWithName(const QString& name) const;
    /// Appends the calendar, with undo; no recalculation.
    void addCalendar(const std::shared_ptr<PLCalendar>& calendar);
    /// Takes the calendar out of the list, with undo (which puts it back where it was); no recalculation.
    void removeCalendar(const std::shared_ptr<PLCalendar>& calendar);
    /// Exchanges the calendar set for the edited one (base and resource calendars in one list), with undo:
    /// calendars still there keep their objects and take the content, others go or come.
    void updateCalendarsWithCalandarsInArray(const QList<std::shared_ptr<PLCalendar>>& calendars);
    /// Tasks and resources follow the calendars, the project recalculates and CalendarsDidChange is posted.
    void calendarsDidChange();
    /// Whether a calendar of the list has the calendar's UID.
    static bool arrayContainsCalendar(const QList<std::shared_ptr<PLCalendar>>& calendars, const PLCalendar& calendar);
    /// A name no calendar of the project bears: the wanted name, else with the next free number after it.
    QString getValidCalendarName(const QString& wantedName) const;

    // PLCalendarProjectServices
    PLProject* calendarProject() override { return this; }
    int64_t newCalendarUID() override { return int64_t(m_lastCalendarUID++); }
    uint32_t weekStartDay() const override { return uint32_t(m_weekStartDay); }
    QList<std::shared_ptr<PLCalendar>> resourceCalendars() const override;
    int64_t indexOfCalendar(const PLCalendar* calendar) const override;

    // UID counters: each answers the next UID of its kind and raises the counter.

    // Information

    /// Also names the project summary task.
    void setTitle(const QString& title);
    /// Sets the password digest and the hint (null, null, false removes the password) as one undo step,
    /// "PLUndoActionProjectPassword", that restores digest and hint but not the remember switch. Neither
    /// notifies nor recalculates; the keychain item is the password sheet's business.
    void changeProjectPassword(const QString& password, const QString& hint, bool rememberInKeyChain);
    /// The replay of a password change: registers its own inverse and restores the state (a map with the
    /// keys "PLProjectPassword" and "PLProjectPasswordHint", each only when it was set).
    void undoChangeProjectPassword(const QVariantMap& state);
    double costBudget() const { return m_costBudget; }
    /// Recalculates, also while a file is loaded.
    void setCostBudget(double budget);
    double workBudget() const { return m_workBudget; }
    void setWorkBudget(double budget);
    /// PLNoDate for an index outside 0 to 10.
    PLDateTime baselineSaveDate(int64_t index) const;
    void setBaselineSaveDate(PLDateTime date, int64_t forIndex);
    /// True when the project has no tasks, else whether the first task's baseline of the index is empty.
    bool isEmptyBaseline(int64_t index) const;

    // Baselines of the whole project (indexes 0 to 10; others change nothing), each one undo step

    /// Saves the baseline of every task, resource and assignment; its save date is now. No recalculation.
    void saveBaseline(uint64_t index);
    /// Saves the baseline of the tasks at the rows, of their assignments and resources, and of every summary
    /// task above each of them once per row; the project summary task only when its own row is given.
    void saveBaseline(uint64_t index, const PLIndexSet& rows);
    /// Every entry's target baseline takes the source's values; the target's save date is now.
    void copyBaseline(uint64_t fromIndex, uint64_t toBaseline);
    /// Empties the baseline of every entry and recalculates.
    void clearBaseline(uint64_t index);
    void clearAllBaselines();
    /// The record that puts the baseline of the index back as it is now.
    std::shared_ptr<PLBaselineUndoRecord> getBaselineUndoDictionaryForIndex(uint64_t index) const;
    /// Replays: write the records back without recalculating (clearing all recalculates) and register the
    /// present state as their own inverse.
    void updateBaseline(const std::shared_ptr<PLBaselineUndoRecord>& record);
    void undoClearAllBaselines(const QList<std::shared_ptr<PLBaselineUndoRecord>>& records);

    // Moving the project in time

    /// Gives the project a new start. With progress recorded and scheduling messages on, asks first
    /// whether the actual starts move along (option 1) or the progress is cleared (option 2); option 0
    /// moves nothing. No date or the present start changes nothing.
    void moveProject(PLDateTime start);
    /// The move itself: constraint dates and actual starts keep their working time from the project start;
    /// clearProgress clears the progress of started tasks instead of moving their actual starts.
    void moveProject(PLDateTime start, bool clearProgress);
    /// Replay: the start and the task snapshots come back; its own inverse.
    void moveProject(PLDateTime start, const std::shared_ptr<PLTaskUndoDictionary>& taskDicts);

    // Project dates

    void setScheduleFromStart(bool scheduleFromStart);
    void setStartDate(PLDateTime date);
    void setFinishDate(PLDateTime date);
    void setStatusDate(PLDateTime date);
    void setCurrentDate(PLDateTime date);
    /// Kept by the recalculation.
    void setEffectiveDates(PLDateTime start, PLDateTime finish);
    /// The status date when set, else the end of the working day of the current date.
    PLDateTime effectiveStatusDate() const;
    /// The start of the day of the current date (new tasks at the current date), or of the project start
    /// (finish when scheduled backwards), at the default start time, moved onto working time.
    void calculateDefaultTaskStartDate();
    /// As soon as possible when scheduled from the start, else as late as possible.
    PLConstraintType defaultConstraintType() const;

    // Options

    /// The duration unit as the options dialog shows it: 0 minutes, 1 hours, 2 days, 3 weeks, 4 months.
    int64_t optionsDurationFormat() const;
    void setOptionsDurationFormat(int64_t index);
    void setNewTasksStartDate(int32_t newTaskStartDate);
    /// Posts PLProjectNewTaskModeDidChange with the project as object.
    void setNewTaskMode(PLTaskMode mode);
    void setCriticalSlackLimit(int64_t days);
    /// The 19 standard options by key.
    static QVariantMap standardProjectOptions();

    // Locale

    /// A date with the time of day as messages show it (the long date formatter).
    QString longDateString(PLDateTime date) const;
    /// A date without its time (the short date formatter of the sheet's date cells).
    QString shortDateString(PLDateTime date) const;
    /// The time of day of a date (the time formatter).
    QString timeString(PLDateTime date) const;
    /// Stores the switch; a new value is written into the locale dictionary.
    void setDatesHaveTime(bool datesHaveTime);
    /// Writes the project's week start, first-week rule, dates-have-time switch and currency symbol into
    /// the locale dictionary.
    void updateLocaleDictionary();
    /// The system locale changed: the date formatters take their styles again and the locale dictionary
    /// is rebuilt from the process-wide one, keeping the project's own entries.
    void currentLocaleDidChange();

    // Options and information as dictionaries and field by key (the keys of PLProjectKeys.h)

    /// The 23 options the options sheet shows, by key (the multiple-critical-paths switch is not among them).
    QVariantMap projectOptionsDictionary() const;
    /// Applies the options the dictionary holds, recalculates once, registers the previous options as
    /// undo (registerUndo) and posts PLProjectOptionsDidChange (notify). A conversion factor of 0 or less or
    /// a fiscal-year start month outside 1 to 12 leaves its option unchanged.
    void setProjectOptionsDictionary(const QVariantMap& options);
    /// The 14 fields of the document information by key; missing texts are empty, a missing currency
    /// symbol is "$".
    QVariantMap projectInfoDictionary() const;
    /// Applies the fields the dictionary holds (an empty text becomes none) with at most one recalculation,
    /// registers the previous information as undo and posts PLProjectInfoDidChange (with a document).
    void setProjectInfoDictionary(const QVariantMap& info);
    /// Whether a value may be written under the key: texts and the status date may be none, every other
    /// value must be given; the conversion factors must be greater than 0 and the fiscal-year start month
    /// from 1 to 12.
    bool isValidValue(const QVariant& value, const QString& forKey, QString* errorDescription) const;
    /// The field under the key (dates as UTC QDateTime); none for an unknown key, an unset date, and always
    /// for the password and its hint.
    QVariant valueForKey(const QString& key) const;
    /// Writes the field under the key when the value is valid and differs from the present one, with its
    /// undo step (which goes through this method again) and PLProjectInfoDidChange; false when nothing
    /// changed.
    bool setValue(const QVariant& value, const QString& forKey, bool notify, bool registerUndo);
    /// The scheduled finishes of the manually scheduled tasks without assignments and the assignments of
    /// those with them. A change of the project calendar gives such a task the finish of its manual start on
    /// the new calendar, also where the calculation scheduled it elsewhere, and schedules its assignments
    /// anew on it; the change back would give neither the old finish nor the old assignments again.
    PLScheduledFinishes manualTasksScheduledFinishes() const;

    // Views, styles, print and window layout

    const QString& currentViewName() const { return m_currentViewName; }
    /// Shows the view of that name: its rows are rebuilt and CurrentViewDidChange posted. No undo.
    void setCurrentViewName(const QString& name);
    /// The undo and redo step of a view switch made by another operation.
    void undoableSetCurrentViewName(const QString& name);
    /// The configuration of the current view; null until the view configurations exist.
    PLContentViewDisplayConfig* currentConfig() const;
    /// Whether the current view shows dates with their time of day.
    bool showsDatesWithTime() const;
    /// The configuration registered under the view name, or null.
    std::shared_ptr<PLContentViewDisplayConfig> displayConfigForViewWithName(const QString& name) const;
    /// The first configuration with that identifier, or null.
    std::shared_ptr<PLContentViewDisplayConfig> displayConfigWithIdentifier(const QString& identifier) const;
    /// A new, unregistered configuration of a standard view (the start of a custom view); null for other names.
    std::shared_ptr<PLContentViewDisplayConfig> displayConfigWithStandardView(const QString& name);
    /// Creates and registers the configurations of the eight standard views and of the report view.
    void initStandardViews();
    /// The eight standard view names; the Kanban board is the fourth.
    static const QStringList& standardViewNames();
    static QStringList localizedStandardViewNames();
    /// The report views (after the standard views in the menus and the navigation; their tables are the
    /// five reports): "PLReports".
    static const QStringList& reportViewNames();
    /// A view, and for a report the report, that a user names by its title as the View menu shows it.
    struct ViewChoice
    {
        QString view;
        /// The report of a report view; empty for other views.
        QString table;
    };
    /// The view (standard, report or custom) or the report whose title (or stored name) is the text, ignoring
    /// case; none for a text that names neither.
    std::optional<ViewChoice> viewChoiceForTitle(const QString& title) const;
    /// Makes the view or report named by its title the current one; false, and nothing changed, for a text
    /// that names none.
    bool showViewWithTitle(const QString& title);
    /// A view's name for the user; a custom view's own name.
    static QString localizedNameForView(const QString& name);
    static QString localizedNameForTheme(const QString& theme);
    /// Registers a copy-made configuration as a custom view under a unique name, with undo.
    void addCustomView(const std::shared_ptr<PLContentViewDisplayConfig>& config, const QString& wantedName);
    /// Removes the view of that name with its per-view data of every entry, with undo; the Gantt chart is
    /// shown when it was the current view.
    void removeCustomView(const QString& name);
    /// Renames a custom view to a unique form of newName (written back), with undo; false for an empty name
    /// or an unknown view.
    bool renameCustomViewWithName(const QString& oldName, QString* newName);
    void setCurrentTheme(const QString& theme);
    /// Gives every view and style the family (unless updates are disabled), with undo.
    void setFontFamily(const QString& family);
    /// The interface font family again; the format window resets the styles itself.
    void resetFontFamiliy();
    void setFontFamilyForPrint(const QString& family);
    void setDisableUpdateFontFamily(bool disable) { m_disableUpdateFontFamily = disable; }
    /// Recomputes the slots of every summary graph of the current view (none while its graph area is hidden).
    void updateSummaryGraphs();
    /// Recomputes only the automatic resource-usage graph of the current view.
    void updateAutoResourceGraph();
    const QMap<QString, std::shared_ptr<PLContentViewDisplayConfig>>& viewDisplayConfigs() const
    {
        return m_viewDisplayConfigs;
    }
    /// Stores the configuration under the view's name, replacing one of the same name.
    void setDisplayConfig(const std::shared_ptr<PLContentViewDisplayConfig>& config, const QString& forViewName);
    const QStringList& customViewNames() const { return m_customViewNames; }
    const QString& currentTheme() const { return m_currentTheme; }
    const QString& fontFamily() const { return m_fontFamily; }
    const QString& fontFamilyForPrint() const { return m_fontFamilyForPrint; }
    bool disableUpdateFontFamily() const { return m_disableUpdateFontFamily; }
    const std::shared_ptr<PLStyleManager>& styleManager() const { return m_styleManager; }
    /// The project's own print settings (not a copy), made on first use when the project has a document;
    /// null without one.
    std::shared_ptr<PLPrintInfo> printInfo();
    /// Every QObject the project and its parts hold (text documents, watchers, the contexts of undo
    /// managers). A project read on a worker thread is handed to the main thread only when none of them
    /// belongs to another thread; a class of the model that comes to hold a QObject lists it here.
    QList<const QObject*> qObjects() const;
    /// Stores a copy of the settings as the project's, with undo.
    void setPrintInfo(const std::shared_ptr<PLPrintInfo>& printInfo);
    /// The undo and redo step of setPrintInfo: stores the object itself.
    void undoPrintInfoChange(const std::shared_ptr<PLPrintInfo>& printInfo);
    const QImage& lastImageRep() const { return m_lastImageRep; }
    const QByteArray& lastPdfData() const { return m_lastPdfData; }
    bool navigationContainerVisible() const { return m_navigationContainerVisible; }
    void setNavigationContainerVisible(bool visible) { m_navigationContainerVisible = visible; }
    double navigationContainerWidth() const { return m_navigationContainerWidth; }
    void setNavigationContainerWidth(double width) { m_navigationContainerWidth = width; }
    bool inspectorContainerVisible() const { return m_inspectorContainerVisible; }
    void setInspectorContainerVisible(bool visible) { m_inspectorContainerVisible = visible; }
    double inspectorContainerWidth() const { return m_inspectorContainerWidth; }
    void setInspectorContainerWidth(double width) { m_inspectorContainerWidth = width; }

    // Parts kept for their own subsystems

    const std::shared_ptr<PLGridTaskColumns>& taskColumns() const { return m_taskColumns; }
    const std::shared_ptr<PLGridResourceColumns>& resourceColumns() const { return m_resourceColumns; }
    const std::shared_ptr<PLGridAssignmentColumns>& assignmentColumns() const { return m_assignmentColumns; }
    const std::shared_ptr<PLGridTaskUsageColumns>& taskUsageColumns() const { return m_taskUsageColumns; }
    const std::shared_ptr<PLGridResourceUsageColumns>& resourceUsageColumns() const { return m_resourceUsageColumns; }
    const QMap<QString, std::shared_ptr<PLFilterDescription>>& taskFilters() const { return m_taskFilters; }
    const QMap<QString, std::shared_ptr<PLFilterDescription>>& resourceFilters() const { return m_resourceFilters; }
    /// The dictionaries themselves: the filter editor changes them in place while it is open.
    QMap<QString, std::shared_ptr<PLFilterDescription>>& taskFilters() { return m_taskFilters; }
    QMap<QString, std::shared_ptr<PLFilterDescription>>& resourceFilters() { return m_resourceFilters; }
    /// Values typed for parameter filters: filter name -> view name -> rule key -> value.
    const QVariantMap& filterValues() const { return m_filterValues; }
    QVariantMap& filterValues() { return m_filterValues; }
    /// The filters of the current view's kind (task or resource), in name order; none for other views.
    QList<std::shared_ptr<PLFilterDescription>> filters() const;
    /// The filter the current view names, of the view's kind; null when none.
    std::shared_ptr<PLFilterDescription> currentFilter() const;
    /// Empties both dictionaries and registers the 11 standard task and 9 standard resource filters.
    void initStandardFilters();
    /// Replaces the filter set with the given task and resource filters, with undo; a filter whose name is
    /// already there keeps its object and takes over the data.
    void updateFiltersWithFiltersInArray(const QList<std::shared_ptr<PLFilterDescription>>& filters);
    /// Rebuilds the rows of the current view through its filter again.
    void currentFilterDidChange();
    /// After the filter editor confirmed its changes: rows again, a stale filter name cleared.
    void filtersDidChange();
    /// Whether a filter of the list has the filter's name.
    static bool arrayContainsFilter(
        const QList<std::shared_ptr<PLFilterDescription>>& filters, const PLFilterDescription& filter);
    /// Renumbers the resources and rebuilds the resource rows through the current resource filter.
    void applyResourceFilter();
    /// Sets every resource's ID to its index in the list.
    void updateResourceIds();

    // Kanban columns: not started first, in progress second, done last, the custom columns between them

    const QList<std::shared_ptr<PLKanbanColumn>>& kanbanColumns() const { return m_kanbanColumns; }
    /// The custom columns with a percent complete above 0, in ascending order of it.
    const QList<std::shared_ptr<PLKanbanColumn>>& sortedCustomKanbanColumns() const
    {
        return m_sortedCustomKanbanColumns;
    }
    /// The three standard columns of a new project.
    void initKanbanColumns();
    void updateSortedCustomKanbanColumns();
    /// A new custom column without percentage, inserted just before the done column.
    std::shared_ptr<PLKanbanColumn> addNewKanbanColumn();
    /// Inserts a column at an index from 2 on (before that the standard columns lie); undo removes it.
    void insertKanbanColumn(const std::shared_ptr<PLKanbanColumn>& column, uint64_t atIndex);
    /// Removes a custom column; its tasks move to the columns the placement rule gives without it.
    void removeKanbanColumn(const std::shared_ptr<PLKanbanColumn>& column);
    /// The replay of a removal: the tasks return to the column, which returns to its index.
    void undoRemoveKanbanColumn(
        const std::shared_ptr<PLKanbanColumn>& column, uint64_t atIndex, const QList<std::shared_ptr<PLTask>>& tasks);
    /// Moves a custom column; the standard columns stay where they are.
    void moveKanbanColumnAtIndex(uint64_t from, uint64_t toIndex);
    /// The column in which the task belongs: by its percent complete, unless it sits in a custom column
    /// without percentage or among custom columns of equal percentage.
    PLKanbanColumn* kanbanColumnForTask(const PLTask* task) const;
    /// As kanbanColumnForTask with the column the task counts as sitting in (null: none).
    PLKanbanColumn* kanbanColumnForTask(const PLTask* task, PLKanbanColumn* presentColumn) const;
    std::shared_ptr<PLKanbanColumn> kanbanColumnWithIdentifier(const QString& identifier) const;
    /// PLNotFound when no column has the identifier.
    uint64_t kanbanColumnIndexWithIdentifier(const QString& identifier) const;
    const std::shared_ptr<PLWBSMask>& wbsMask() const { return m_wbsMask; }
    /// The project's mask takes the values of the given one and every code is regenerated; undo brings back
    /// the mask and the level strings of all tasks.
    void setWbsMask(const PLWBSMask& mask, bool notify, bool registerUndo);
    /// A typed duration text: a number of 0 or more at its start; else false with "ValueNotEmpty",
    /// "ValueNotNumber" or "ValueGreaterOrEqualThanZero".
    bool isValidDurationValue(const QVariant& value, QString* errorDescription) const;
    /// A typed work text, judged as a duration text.
    bool isValidWorkValue(const QVariant& value, QString* errorDescription) const;
    /// A cost must be a finite number (a typed text is not one yet: the cell's formatter reads it first).
    bool isValidCurrencyValue(const QVariant& value, QString* errorDescription) const;
    /// A typed rate text: a number at its start once grouping separators and the project's currency symbol
    /// are taken out; negative rates pass.
    bool isValidRateValue(const QVariant& value, QString* errorDescription) const;
    /// The caption of the column in the catalogue of its entry kind (PLTaskDuration as the duration text
    /// column); otherwise the identifier's text of PLColumnNamesStrings.
    QString localizedNameForColumnWithName(const QString& column) const;
    /// The description of a task, resource or assignment column by identifier; null for any other.
    PLColumnDescriptionPtr columnDescriptionWithColumnName(const QString& column) const;
    /// The first custom column, in the catalogue's sorted order, that carries the field id of the exchange
    /// formats; standard columns are not searched.
    PLColumnDescriptionPtr taskColumnDescriptionWithFieldId(int64_t fieldId) const;
    PLColumnDescriptionPtr resourceColumnDescriptionWithFieldId(int64_t fieldId) const;
    PLColumnDescriptionPtr taskColumnDescriptionWithSecondaryFieldId(int64_t fieldId) const;
    PLColumnDescriptionPtr resourceColumnDescriptionWithSecondaryFieldId(int64_t fieldId) const;
    /// The custom task column with the secondary field id, else the custom resource column with it.
    PLColumnDescriptionPtr columnDescriptionWithSecondaryFieldId(int64_t fieldId) const;
    /// The mask's judgement of a code typed for the task.
    bool isValidWBSCode(const QString& code, const PLTask& task, QString* errorDescription) const;
    const std::shared_ptr<PLShareAppointmentsOptions>& shareAppointmentOptions() const
    {
        return m_shareAppointmentOptions;
    }

private:
    friend class PLEditBatch;
    void openEditBatch();
    void closeEditBatch(const QString& actionKey, bool unwinding);
    void postHeldNotifications();

    struct RowLinkChain;
    void runRowLinkChain(
        PLTask* predecessor, PLTask* successor, uint64_t currentRow, const std::shared_ptr<RowLinkChain>& chain);
    void continueRowLinkChain(PLTask* successor, uint64_t currentRow, const std::shared_ptr<RowLinkChain>& chain);
    void finishRowLinkChain(const PLProjectLinksUndoRecord& record);
    void takeLinksOut(const QList<std::shared_ptr<PLLink>>& links);
    void finishLinkRemoval(const PLProjectLinksUndoRecord& record, const QString& actionKey, bool withLinks);
    void removeChosenLinks(const PLIndexSet& positions, PLTask* task, bool predecessors);
    bool showsSummaryGraphArea() const;
    void removeOneTask(PLTask& task);
    /// Puts removed tasks back at their recorded indexes in one pass over the list.
    void mergeTasksAtPreDeleteIndexes(const QList<std::shared_ptr<PLTask>>& tasks);
    void setOutlineActionName(const char* key);
    /// Orders every summary's children as the task list orders them, after the list was sorted.
    void orderChildListsAsTaskList();
    bool collectAndSetExpanded(const PLIndexSet& rows, bool expand);
    void setTasksExpanded(const QList<std::shared_ptr<PLTask>>& tasks, bool expanded);
    void setTasksAtIndexesExpanded(const PLIndexSet& indexes, bool expanded);
    /// One move of indent or outdent: the task goes under the summary, and loses the links its new place forbids.
    void moveInOutline(PLTask& summary, const std::shared_ptr<PLTask>& task, PLOutlineEdit& edit,
        PLTaskUndoDictionary& undoDictionary);
    /// The blank rows that are all the summary has left go up beside it.
    void moveBlankChildrenUp(PLTask& summary, PLOutlineEdit& edit, PLTaskUndoDictionary& undoDictionary);
    void finishOutlineChange(const std::shared_ptr<PLTaskUndoDictionary>& undoDictionary);
    /// One step of the link replacement: hooks in and checks the link at index, then the next.
    void updateLinksOfTask(QList<std::shared_ptr<PLLink>> links, qsizetype index, int64_t count, bool wasMultipleLinks,
        std::function<void(bool)> handler);
    void encodeArchive(PLKeyedArchiver& archiver, bool asTemplate) const;
    bool decodeArchive(PLKeyedUnarchiver& unarchiver, bool isTemplate, PLError* error,
        NativeFileVersion format = NativeFileVersion::Version6);
    void decodeArchiveDates(PLKeyedUnarchiver& unarchiver, bool isTemplate);
    void decodeArchiveOptions(PLKeyedUnarchiver& unarchiver, NativeFileVersion format);
    void decodeArchiveCalendars(PLKeyedUnarchiver& unarchiver);
    void decodeArchiveEntries(PLKeyedUnarchiver& unarchiver, int64_t version, NativeFileVersion format);
    /// Decompresses, opens and decodes the compressed archive of a native file of any version.
    bool loadNativeArchive(const QByteArray& compressed, bool isTemplate, NativeFileVersion format, PLError* error);
    /// Takes the columns of a document in place of the project's, keeping the standard columns in place.
    void setDecodedKanbanColumns(QList<std::shared_ptr<PLKanbanColumn>> columns);
    void finishArchiveLoad(bool isTemplate, bool hadWbsMask, bool checkCycles = false);
    void commonInit();
    /// Builds the nine shared formatters in the styles of the current locale.
    void initSharedFormatters();
    /// The date formatters take their styles again.
    void applyDateFormatterStyles();
    void releaseContent();
    /// Tells every task, resource and assignment that the project's lookups no longer hold it.
    void unindexEntries();
    void clearLastAssignmentChange();
    void createProjectSummaryTask();
    /// Moves the start onto working time of the project calendar and takes the finish of one working day.
    void placeProjectDatesOnWorkingTime();
    void recalculateAfterDateChange(bool rebuild);
    /// While deferred, recalcProject only remembers what it was asked to do; the end runs it once. Timeline
    /// notifications are held until the end as well and posted at most once.
    void beginDeferredRecalc();
    /// The keychain item of a remembered password carries the title: saved again under the new title, or
    /// deleted when the project has no password any more. Keychain failures are ignored.
    void updateKeychainItemAfterTitleChange();
    void endDeferredRecalc();
    /// Registers the inverse on the document's undo manager, named from PLUndoActionStrings unless the key
    /// is empty; nothing without a document.
    void registerInverse(std::function<void(PLProject&)> inverse, const QString& actionKey = QString());
    /// setValue; an undo step of the project calendar hands the finishes its change took away.
    bool setValueRestoring(const QVariant& value, const QString& forKey, bool notify, bool registerUndo,
        const PLScheduledFinishes* restoredFinishes);
    void postNotification(const QString& name, const QVariantMap& userInfo = {}) const;
    /// True without a document and once the document has been read.
    bool documentFinishedLoading() const;
    void showStatus(const QString& text, PLStatusKind kind) const;
    // The three paths of the recalculation and the passes of a full one, in the order they run.
    void recalculateWithCircularReference();
    void recalculateTasks();
    void recalculateProjectTaskOnly();
    void doForwardPass();
    void doBackwardPass();
    void rollUpProjectTask();
    void updateUsageValues();
    void refreshProjectState();
    /// Tells the window the calculation is over: status text, then the error list unless reloadStates is off.
    void finishCalculationStatus(const QString& key, PLStatusKind kind, bool reloadStates);
    /// Where tasks given for a row go: the row they take, their index in the task list and the task before.
    struct RowInsertion
    {
        int64_t row = 0;
        int64_t index = 1;
        PLTask* previous = nullptr;
    };
    RowInsertion rowInsertion(int64_t row) const;
    /// The summary a task placed after the given one belongs to: the nearest shown summary above it.
    PLTask* parentForTaskAfter(PLTask* previous) const;
    /// Inserts the tasks as one block for a row under the parent (null: the rows decide), renumbers once
    /// and shows them when their summary shows its children; answers the first index.
    int64_t insertTaskBlockForRow(const QList<std::shared_ptr<PLTask>>& tasks, int64_t row, PLTask* parent);
    /// Which tasks a progress update works on: the rows given (typed tracking values), or, for an update through
    /// a date, the rows or the whole list for no rows, without hammocks, whose dates and progress follow the
    /// tasks that bound them.
    enum class ProgressUpdateKind { TrackingValues, ThroughADate };
    /// The ordinary tasks (not blank, not summaries) that a progress update of the kind works on.
    QList<std::shared_ptr<PLTask>> progressCandidates(const PLIndexSet& rows, ProgressUpdateKind kind) const;
    /// The end of a progress update that changed tasks: one calculation, the undo step and the notification.
    void finishProgressUpdate(const std::shared_ptr<PLTaskUndoDictionary>& undoDictionary);
    /// Where the tasks of a repetition go: their first index and the summary they join.
    struct RecurrencePlace
    {
        int64_t index = 1;
        PLTask* parent = nullptr;
    };
    RecurrencePlace recurrencePlaceForRow(int64_t row, PLTask* parent) const;
    /// Inserts a repetition's tasks as one block, renumbering once: a recurring summary task with its
    /// occurrences below it, or equal siblings.
    void insertRecurrenceBlock(
        const QList<std::shared_ptr<PLTask>>& block, const RecurrencePlace& place, PLIndexSet& insertedIndexes);
    QList<std::shared_ptr<PLTask>> tasksOfPlainRepetition(const PLRecurringTaskData& data);
    QList<std::shared_ptr<PLTask>> tasksOfRecurrence(const std::shared_ptr<PLRecurringTaskData>& data);
    /// The frame of the commands that create tasks at a row: one batch, one calculation, one undo step.
    bool finishCreatingTasks(const QList<std::shared_ptr<PLTask>>& tasks, uint64_t row);
    void appendVisibleChildTasks(const PLTask& task);
    /// Puts a removed calendar back at its old position (the undo of removeCalendar).
    void insertCalendarForUndo(const std::shared_ptr<PLCalendar>& calendar, qsizetype index);
    /// Saved copies of every calendar and of the work resources' calendars, for the calendar set undo.
    QList<std::shared_ptr<PLCalendar>> calendarsUndoCopies() const;
    struct CustomViewUndoRecord;
    std::shared_ptr<CustomViewUndoRecord> undoDictionaryForCustomView(
        const std::shared_ptr<PLContentViewDisplayConfig>& config) const;
    void addCustomViewForUndo(const std::shared_ptr<CustomViewUndoRecord>& record);
    void removeCustomViewForUndo(const std::shared_ptr<PLContentViewDisplayConfig>& config);
    void renameCustomViewForUndo(const QString& oldName, const QString& newName);
    /// The name made unique against the custom view names: the name, else it with " 2", " 3", ...
    QString uniqueCustomViewName(const QString& wanted) const;
    /// Takes the view out of the lists and the entries' per-view data; the Gantt chart when it was current.
    void dropCustomView(const QString& name);
    void renameCustomView(const QString& oldName, const QString& newName);
    struct FontFamilyUndoValues;
    FontFamilyUndoValues undoValuesForChangeFontFamily() const;
    void undoSetFontFamily(const FontFamilyUndoValues& values);
    void unodResetFontFamily(const QString& family);
    void postFontFamilyNotifications() const;
    /// Marks the chain for rebuild after links came or went and recalculates unless links are batched.
    void linksDidChangeStructure();
    void replayLinks(const PLProjectLinksUndoRecord& record, bool add);
    void writeBaselineRecord(const PLBaselineUndoRecord& record);
    void finishBaselineOperation(std::function<void(PLProject&)> inverse, const QString& actionKey);
    /// The earned values again, against the baselines as they are now: a baseline saved, copied or given back
    /// by Undo changes nothing else the calculation makes.
    void recalculateEarnedValues();
    void saveBaselineOfTaskAndAssignments(PLTask& task, uint64_t index);
    struct WbsMaskUndoRecord;
    void setWbsMaskForUndo(const WbsMaskUndoRecord& record);
    WbsMaskUndoRecord wbsMaskUndoRecord() const;
    /// The frame of the six addition and removal alternatives: silent batch, then recalculation, one undo
    /// step and the notification.
    bool applyAssignmentAlternative(
        PLTask& task, bool addition, const std::function<void(PLAssignmentsUndoRecord&)>& apply);
    /// Moves the removed assignments' work to the task's remaining work assignments by their units; the
    /// rewritten ones are kept in the record. Answers them.
    QList<std::shared_ptr<PLAssignment>> removeAssignmentsMovingWork(
        const QList<std::shared_ptr<PLAssignment>>& removed, PLTask& task, PLAssignmentsUndoRecord& record);
    /// Kinds 1 and 2 of the remembered change: the task is put back silently and the alternative applied.
    void applyAssignmentListChangeOption(uint64_t option);
    /// The tasks at the rows in ascending row order (rows without a task are passed over).
    QList<std::shared_ptr<PLTask>> tasksAtRows(const PLIndexSet& rows) const;
    /// The clearing of rows for the tasks; the undo step is registered when asked.
    void clearTasks(const QList<std::shared_ptr<PLTask>>& tasks, bool registerUndo);
    /// Replay of a clearing: the tasks come back from their snapshots; its inverse clears them again.
    void undoClearTasks(
        const std::shared_ptr<PLTaskUndoDictionary>& undoDictionary, const QList<std::shared_ptr<PLTask>>& cleared);
    /// Makes the children of a summary being cleared children of its own summary, one level up.
    void outdentChildrenOfClearedTask(PLTask& task);
    /// The shift in time of moveTasksAtRowsByDays and moveTasksAtRowsByMinutes: offset working minutes,
    /// forward for a positive count.
    void shiftTasksAtRows(const PLIndexSet& rows, int64_t count, PLDuration offset);
    /// The number of tasks below the summary.
    uint64_t countOfSubtree(const PLTask& summary) const;
    /// Takes a link out of both tasks' lists and the project's list (a move's link to the new summary).
    void removeLinkForMove(const std::shared_ptr<PLLink>& link);
    /// This project's calendar for a copied task's own calendar: the same-named one when equal, else a copy
    /// under a free name (" 2", " 3", ...) added to the project.
    std::shared_ptr<PLCalendar> calendarForCopiedTask(const std::shared_ptr<PLCalendar>& source);
    /// Imports the custom styles that the copy names and this project lacks from the source's project.
    void importCustomStylesOfCopiedTask(const PLTask& copy, const PLProject& sourceProject);
    /// The index of that very resource in the list; PLNotFound when it is not there.
    uint64_t indexOfResourceObject(const PLResource* resource) const;
    /// Takes a resource out of the lists with its assignments (which it keeps), its graphs and its events.
    void takeResourceOut(const std::shared_ptr<PLResource>& resource, PLResourceUndoDictionary& undoDictionary,
        QSet<const PLAssignment*>& leavingAssignments);
    /// Takes those very assignments out of the project's list in one pass (their tasks and resources keep
    /// them).
    void takeAssignmentsOutOfList(const QSet<const PLAssignment*>& assignments);
    /// Gives a resource copied from another project a base calendar of this project.
    void adoptCalendarOfCopiedResource(PLResource& copy);
    /// Appends to the assignment list, keeping the look-ups in step (no task or resource is told).
    void appendAssignmentToList(const std::shared_ptr<PLAssignment>& assignment);
    void addChildRowsToSelection(const PLTask& summary, PLIndexSet& ids) const;
    void removeChildRowsFromSelection(const PLTask& summary, PLIndexSet& rows) const;

    struct Lookups;

    // Back pointers
    PLDocumentInterface* m_document = nullptr;
    PLDocumentWindowControllerInterface* m_controller = nullptr;

    // Entries and their bookkeeping
    QList<std::shared_ptr<PLTask>> m_tasks;
    QList<std::shared_ptr<PLResource>> m_resources;
    QList<std::shared_ptr<PLAssignment>> m_assignments;
    QList<std::shared_ptr<PLAssignment>> m_pseudoAssignments;
    QList<std::shared_ptr<PLLink>> m_links;
    QList<std::shared_ptr<PLLink>> m_linksToRemove;
    QList<std::shared_ptr<PLLink>> m_circularReferences;
    QList<std::shared_ptr<PLTask>> m_visibleTasks;
    QList<std::shared_ptr<PLResource>> m_visibleResources;
    PLPointerArray<PLTask> m_sortedTasks { 500 };
    PLPointerArray<PLTask> m_summaryTasks { 500 };
    PLPointerArray<PLTask> m_tasksWithoutPredecessors { 500 };
    PLPointerArray<PLTask> m_tasksWithoutSuccessors { 500 };
    PLPointerArray<PLTask> m_tasksWithAlapOrAsap { 500 };
    PLIndexSet m_alapTasks;
    PLIndexSet m_selectedTaskIndexes;
    PLIndexSet m_selectedResourceIndexes;
    QString m_selectedTaskColumn;
    QString m_selectedResourceColumn;
    PLTask* m_lastTask = nullptr;
    std::unique_ptr<Lookups> m_lookups;
    std::shared_ptr<const void> m_lifetime = std::make_shared<int>(0);
    std::shared_ptr<PLCalcCalendarCache> m_calcCalendarCache;

    // Calendars
    QList<std::shared_ptr<PLCalendar>> m_calendars;
    std::shared_ptr<PLCalendar> m_projectCalendar;

    // Views, styles and print
    std::shared_ptr<PLStyleManager> m_styleManager;
    QMap<QString, std::shared_ptr<PLContentViewDisplayConfig>> m_viewDisplayConfigs;
    QStringList m_customViewNames;
    QString m_currentViewName;
    QString m_currentTheme;
    QString m_fontFamily;
    QString m_fontFamilyForPrint;
    bool m_disableUpdateFontFamily = false;
    bool m_isProjectTaskVisible = false;
    // The print settings as the archive holds them: a PLPrintInfo once made or read.
    PLCodingPtr m_printInfo;
    QImage m_lastImageRep;
    QByteArray m_lastPdfData;
    bool m_navigationContainerVisible = false;
    bool m_inspectorContainerVisible = true;
    double m_navigationContainerWidth = 250;
    double m_inspectorContainerWidth = 250;

    // Column catalogues, filters, Kanban
    std::shared_ptr<PLGridTaskColumns> m_taskColumns;
    std::shared_ptr<PLGridResourceColumns> m_resourceColumns;
    std::shared_ptr<PLGridAssignmentColumns> m_assignmentColumns;
    std::shared_ptr<PLGridTaskUsageColumns> m_taskUsageColumns;
    std::shared_ptr<PLGridResourceUsageColumns> m_resourceUsageColumns;
    QMap<QString, std::shared_ptr<PLFilterDescription>> m_taskFilters;
    QMap<QString, std::shared_ptr<PLFilterDescription>> m_resourceFilters;
    QVariantMap m_filterValues;
    QList<std::shared_ptr<PLKanbanColumn>> m_kanbanColumns;
    QList<std::shared_ptr<PLKanbanColumn>> m_sortedCustomKanbanColumns;

    // Document information
    double m_costBudget = 0;
    double m_workBudget = 0;
    std::array<PLDateTime, 11> m_baselineSaveDates {};

    // Edit state
    bool m_registerUndo = true;
    bool m_notify = true;
    bool m_ignoreAssignmentChange = false;
    bool m_multipleTasks = false;
    bool m_multipleAssignments = false;
    bool m_multipleResources = false;
    bool m_multipleLinks = false;
    bool m_needsRebuild = false;
    bool m_needsRecalc = false;
    bool m_forceCalc = false;
    bool m_haveCircularReference = false;
    bool m_inFileLoad = false;
    bool m_showDeleteWarning = true;
    bool m_hasTemplate = false;
    PLEditBatchState m_editBatch;
    uint64_t m_calculationStamp = 0;
    mutable std::unique_ptr<PLSummaryChildSpans> m_summaryChildSpans;
    struct DeferredRecalc
    {
        int depth = 0;
        bool rebuild = false;
        bool recalc = false;
        bool holdTimelineNotification = false;
        bool timelineNotificationPending = false;
    };
    DeferredRecalc m_deferredRecalc;
    QString m_lastWarningMessage;
    QString m_lastFileSystemError;
    std::shared_ptr<PLEntry> m_lastAssignmentChangeEntry;
    QVariantMap m_lastAssignmentChangeUndoDictionary;
    uint64_t m_lastAssignmentChangeType = 0;
    uint64_t m_lastAssignmentChangeOption = 0;
    mutable std::shared_ptr<PLMenuDescription> m_lastAssignmentChangeMenu;
    /// Whether the menu of the remembered change is still to be made, and the option it then checks (the
    /// one in force when it was remembered or last chosen).
    mutable bool m_lastAssignmentChangeMenuPending = false;
    uint64_t m_lastAssignmentChangeMenuOption = 0;

    // Other owned parts
    QList<std::shared_ptr<PLProjectStateEntry>> m_errors;
    QList<std::shared_ptr<PLProjectStateEntry>> m_warnings;
    std::shared_ptr<PLWBSMask> m_wbsMask;
    std::shared_ptr<PLShareAppointmentsOptions> m_shareAppointmentOptions;
    QMap<QString, QStringList> m_iCalIdentifiersToDelete;
    QVariantMap m_keptArchiveValues;
};
