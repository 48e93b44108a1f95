#pragma once

#include "model/assignments/PLAssignmentScheduleValues.h"
#include "platform/PLIndexSet.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class PLAssignment;
class PLLink;
class PLTask;
class PLSummaryGraph;
class PLTimelineClientDisplayConfig;
class PLTimephasedData;

/// The saved state of one assignment of a task: its values and a copy of its distribution.
struct PLAssignmentUndoRecord
{
    QString guid;
    /// A value copy of the assignment.
    std::shared_ptr<PLAssignment> undoObject;
    std::shared_ptr<PLTimephasedData> timephasedData;
    /// Instead of the value copy: only the values scheduling changes (see PLAssignmentScheduleValues).
    std::optional<PLAssignmentScheduleValues> scheduleValues;
};

/// The undo record of task operations: the tasks themselves (removal) or snapshots of them, their links and
/// assignments, the summary graphs removed with them and the saved assignments of snapshots. Undo steps
/// hold it strongly, so removed tasks stay complete for redo.
/// A summary graph that left a timeline view with its task, and its place there.
struct PLRemovedSummaryGraph
{
    std::shared_ptr<PLTimelineClientDisplayConfig> config;
    int64_t index = 0;
    std::shared_ptr<PLSummaryGraph> graph;
};

/// Where a task stands in the outline and what follows from that alone: its summary task, its children and
/// roll-ups, its level and WBS code, whether its row is expanded (outline numbers follow from the child lists
/// and are given again). An outline command keeps this of each task it moves or reshapes, rather than a copy
/// of the whole task, to put it back.
struct PLTaskOutlinePlace
{
    std::shared_ptr<PLTask> task;
    PLTask* summaryTask = nullptr;
    QList<std::shared_ptr<PLTask>> childTasks;
    QList<std::shared_ptr<PLTask>> rollupTasks;
    int64_t outlineLevel = 0;
    QString wbsCode;
    QString wbsLevelString;
    int64_t wbsLevel = 0;
    bool isExpanded = false;
};

/// A removed task that drove hammocks which stayed: its lists of driven hammocks before the removal, to give
/// the hammocks their end back.
struct PLReleasedHammockBounds
{
    std::shared_ptr<PLTask> bound;
    QList<std::shared_ptr<PLTask>> starts;
    QList<std::shared_ptr<PLTask>> finishes;
};

struct PLTaskUndoDictionary
{
    /// At most one element per task UID.
    QList<std::shared_ptr<PLTask>> tasks;
    /// Each link object once.
    QList<std::shared_ptr<PLLink>> links;
    /// The place of each link in the project's list when it was recorded (-1: in none), to put it back there.
    QList<qsizetype> linkIndexes;
    /// No two equal assignments (same task and resource).
    QList<std::shared_ptr<PLAssignment>> assignments;
    /// The place of each assignment in the project's list and in its resource's list when it was recorded
    /// (-1: in none), to put it back there.
    QList<qsizetype> assignmentIndexes;
    QList<qsizetype> resourceAssignmentIndexes;
    /// Each summary graph removed with its task: its view, its index there before the removal, the graph.
    QList<PLRemovedSummaryGraph> summaryGraphs;
    /// Each removed task whose hammocks stayed and lost it as an end.
    QList<PLReleasedHammockBounds> hammockBounds;
    /// Task GUID -> the saved assignments of that task's snapshot.
    QHash<QString, QList<PLAssignmentUndoRecord>> updateAssignments;
    /// The outline changed (indent, outdent): replaying the snapshots also numbers the outline again.
    bool outlineChanged = false;
    /// The places of tasks that only moved in the outline (no task in both these and tasks; an entry without
    /// task was taken over by a snapshot). With them every child list the command changed is held by a place
    /// or a snapshot, so the replay sets the lists back as they were.
    QList<PLTaskOutlinePlace> places;
    /// Every child list the command changed is held by a place or a snapshot (an outline command's record).
    bool childListsKept = false;
    /// The task-list indexes a removal took out.
    std::optional<PLIndexSet> originalIndexes;

    /// What tasks and links already holds, so that adding a subtree stays linear.
    QSet<int64_t> taskUids;
    QSet<const PLLink*> linkObjects;
    /// The task and resource of each assignment held, so that finding an equal one does not walk the list.
    QSet<QPair<const void*, const void*>> assignmentKeys;
};
