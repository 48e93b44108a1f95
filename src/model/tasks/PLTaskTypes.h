#pragma once

#include "foundation/PLConstraintType.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLDurationFormat.h"
#include "model/entries/PLModelTypes.h"
#include "model/undo/PLTaskUndoDictionary.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>

class PLCalendar;
class PLTaskSection;
class PLTimephasedData;

// Plain records that the task's sorting, field edits and trial calculations pass around.

/// One sort key: the column and whether it sorts descending.
struct PLTaskSortKey
{
    QString column;
    bool descending = false;
};

/// What a checked edit carries from step to step.
struct PLTaskCheckedEdit
{
    /// The undo values of the edited column; none when the edit is not to be undoable.
    QVariant oldValue;
    bool notify = false;
    /// Called exactly once: with true when the edit was applied.
    std::function<void(bool applied)> handler;
    /// The identifier the undo record is registered under; the chain's own when empty.
    QString undoColumn;
    /// A blank row's state before its first edit, which the undo puts back.
    QVariant blankRowSnapshot;
};

/// The outcome of one branch of the field setter: applied or not, and whether to recalculate.
struct PLTaskFieldEditResult
{
    bool applied;
    bool needsRecalc;
};

/// The state the scheduler keeps around a trial calculation.
struct PLTaskSavedState
{
    bool isNull = false;
    PLDateTime start = 0;
    PLDateTime finish = 0;
    PLDateTime manualStart = 0;
    PLDateTime manualFinish = 0;
    PLDateTime completeThrough = 0;
    PLDuration duration = 0;
    PLDuration manualDuration = 0;
    PLDuration actualDuration = 0;
    int64_t percentComplete = 0;
    QList<std::shared_ptr<PLTaskSection>> sections;
    bool hasSections = false;
};

/// What a task held as a task when it became a summary, whose own fields then hold what it rolls up from
/// its children.
struct PLTaskValuesAsTask
{
    PLTaskMode taskMode = PLTaskMode::Automatic;
    PLTaskType type = PLTaskType::FixedUnits;
    PLDurationFormat durationFormat = PLDurationFormat::Days;
    PLConstraintType constraintType = PLConstraintType::AsSoonAsPossible;
    PLDateTime constraintDate = PLNoDate;
    bool milestone = false;
    PLDuration duration = 0;
    PLDateTime manualStart = PLNoDate;
    PLDateTime manualFinish = PLNoDate;
    PLDuration manualDuration = -1;
    QString manualStartText;
    QString manualFinishText;
    QString manualDurationText;
    int64_t work = 0;
    int64_t actualWork = 0;
    int64_t overtimeWork = 0;
    int64_t actualOvertimeWork = 0;
    /// A task without assignments keeps its costs as they are (it has nothing to take them from).
    double cost = 0;
    double actualCost = 0;
    double overtimeCost = 0;
    double actualOvertimeCost = 0;
    PLDuration actualDuration = 0;
    int64_t percentComplete = 0;
    int64_t percentWorkComplete = 0;
    PLDateTime actualStart = PLNoDate;
    PLDateTime actualFinish = PLNoDate;
    PLDateTime start = PLNoDate;
    PLDateTime finish = PLNoDate;
    PLDateTime completeThrough = PLNoDate;
    PLDateTime resume = PLNoDate;
    /// A started task's late dates are those of its last calculation before it started, which a summary's
    /// roll-up overwrites.
    PLDateTime realLateStart = PLNoDate;
    PLDateTime realLateFinish = PLNoDate;
    std::shared_ptr<PLCalendar> calendar;
    PLDuration splitDuration = 0;
    bool drawRollup = false;
    bool hideBar = false;
    /// The task's own distribution, with its splits and contour.
    std::shared_ptr<PLTimephasedData> timephasedData;
    /// What its assignments held: a summary's assignments span their summary and take its progress.
    QList<PLAssignmentUndoRecord> assignments;
};

/// One field write on its way: the column, its undo values and how the write ends.
struct PLTaskFieldEdit
{
    QString column;
    QVariant undoValues;
    bool wasNull;
    bool registerUndo;
    bool notify;
    /// The snapshot of a blank row before its first edit, which the undo of that edit puts back.
    QVariant blankRowSnapshot;
};

/// What the field editors were last given as text or date before it was read into the task's values
/// (the cells show it back while the row is edited).
struct PLTaskEditedValues
{
    QDateTime start;
    QDateTime finish;
    QString work;
    QString overtimeWork;
    QString remainingWork;
    QString units;
    QString durationString;
    QVariant cost;
};
