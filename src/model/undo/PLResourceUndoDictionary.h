#pragma once

#include "model/undo/PLTaskUndoDictionary.h"
#include "platform/PLIndexSet.h"

#include <QList>
#include <QSet>

#include <cstdint>
#include <memory>
#include <optional>

class PLAssignment;
class PLResource;
class PLTask;

/// The undo record of resource operations: the resources themselves (removal) or copies of them (move), the
/// snapshots of the tasks of their assignments, the assignments and the resource graphs removed with them.
/// Undo steps hold it strongly, so removed resources stay complete for redo.
struct PLResourceUndoDictionary
{
    /// At most one element per resource UID.
    QList<std::shared_ptr<PLResource>> resources;
    /// Snapshots of the tasks of the resources' assignments; at most one per task UID.
    QList<std::shared_ptr<PLTask>> tasks;
    /// Beside each snapshot, every assignment of that task as it was (those of other resources too: a removal
    /// lays them anew, and undo gives them back as they were).
    QList<QList<PLAssignmentUndoRecord>> taskAssignments;
    /// No two equal assignments (same task and resource).
    QList<std::shared_ptr<PLAssignment>> assignments;
    /// The place of each assignment in the project's list and in its resource's list when it was recorded
    /// (-1: in none), so that undo puts the lists back in their order.
    QList<qsizetype> assignmentIndexes;
    QList<qsizetype> resourceAssignmentIndexes;
    /// The place of each assignment in its task's list, which undo restores as well.
    QList<qsizetype> taskAssignmentIndexes;
    /// Each resource graph removed with its resource: its view, its index there before the removal, the graph.
    QList<PLRemovedSummaryGraph> summaryGraphs;
    /// The resource-list indexes a removal took out.
    std::optional<PLIndexSet> originalIndexes;

    /// What the lists already hold, so that adding many resources stays linear.
    QSet<int64_t> resourceUids;
    QSet<int64_t> taskUids;
    QSet<QPair<const void*, const void*>> assignmentKeys;
};
