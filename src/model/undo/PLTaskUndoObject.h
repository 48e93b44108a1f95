#pragma once

#include "foundation/PLDateTime.h"
#include "foundation/PLDurationFormat.h"
#include "model/entries/PLModelTypes.h"
#include "model/undo/PLTaskUndoDictionary.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class PLKanbanColumn;
class PLTask;

/// A snapshot of one task's scheduling state, kept by undo steps that may move the task: types and flags,
/// outline level, dates, durations, formats, work, costs, slacks and progress. Hammock ends are kept by UID
/// and found again in the project on restore.
struct PLTaskUndoObject
{
    /// The task the snapshot belongs to; a task that is gone by the time of the restore is skipped.
    std::weak_ptr<PLTask> task;

    PLTaskType type = PLTaskType::FixedUnits;
    PLTaskMode taskMode = PLTaskMode::Manual;
    bool isNull = false;
    int64_t outlineLevel = 0;
    int64_t priority = 0;
    PLDateTime start = PLNoDate;
    PLDateTime actualStart = PLNoDate;
    PLDateTime manualStart = PLNoDate;
    PLDateTime finish = PLNoDate;
    PLDateTime actualFinish = PLNoDate;
    PLDateTime manualFinish = PLNoDate;
    PLDateTime deadline = PLNoDate;
    /// All bits set for a task that is not a hammock.
    uint64_t hammockTaskIdStart = UINT64_MAX;
    uint64_t hammockTaskIdFinish = UINT64_MAX;
    PLDuration levelingDelay = 0;
    PLDuration splitDuration = 0;
    PLDuration duration = 0;
    PLDuration actualDuration = 0;
    int64_t summaryDuration = 0;
    int64_t summaryActualDuration = 0;
    PLDuration manualDuration = -1;
    PLDurationFormat durationFormat = PLDurationFormat::Days;
    PLDurationFormat levelingDelayFormat = PLDurationFormat::ElapsedDays;
    int64_t work = 0;
    int64_t actualWork = 0;
    int64_t summaryWork = 0;
    int64_t overtimeWork = 0;
    int64_t actualOvertimeWork = 0;
    double cost = 0;
    double actualCost = 0;
    double overtimeCost = 0;
    double actualOvertimeCost = 0;
    double fixedCost = 0;
    PLCostAccrual fixedCostAccrual = PLCostAccrual::Prorated;
    PLDateTime earlyStart = PLNoDate;
    PLDateTime earlyFinish = PLNoDate;
    PLDateTime lateStart = PLNoDate;
    PLDateTime lateFinish = PLNoDate;
    /// Stored state once the task has started: its late dates stay those of its last calculation before.
    PLDateTime realLateStart = PLNoDate;
    PLDateTime realLateFinish = PLNoDate;
    PLDateTime completeThrough = PLNoDate;
    PLDateTime resume = PLNoDate;
    PLDuration startSlack = 0;
    PLDuration finishSlack = 0;
    PLDuration totalSlack = 0;
    PLDuration freeSlack = 0;
    int64_t percentComplete = 0;
    int64_t percentWorkComplete = 0;
    bool resumeValid = false;
    bool effortDriven = false;
    bool overAllocated = false;
    bool milestone = false;
    bool summary = false;
    bool critical = false;
    bool isExpanded = false;
    bool isSplitTask = false;
    bool isVisible = false;
    bool recurringSummary = false;
    bool recurring = false;
    bool hideBar = false;
    bool drawRollup = false;
    bool inactive = false;
    QString manualStartText;
    QString manualFinishText;
    QString manualDurationText;
    /// Kept alive by the snapshot, which may outlive the column's place on the board.
    std::shared_ptr<PLKanbanColumn> kanbanColumn;
    /// A copy of the distribution, kept only by snapshots of tasks that an edit may move (the manual
    /// successors of a link): their periods move with them and must come back with the dates.
    std::shared_ptr<PLTimephasedData> timephasedData;
    /// With that copy, the scheduling values and distributions of the task's assignments: the move reschedules
    /// them, and the calculation after the restore keeps a manual task's assignments as they are.
    QList<PLAssignmentUndoRecord> assignments;
};

/// What an edit of a task's distribution (a split, the removal of all splits) keeps for its undo: the
/// task's snapshot, a copy of its distribution and, when it has assignments, theirs.
struct PLTaskTimephasedUndoRecord
{
    PLTaskUndoObject task;
    std::shared_ptr<PLTimephasedData> timephasedData;
    bool hasAssignments = false;
    QList<PLAssignmentUndoRecord> assignments;
};
