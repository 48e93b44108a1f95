#pragma once

#include "foundation/PLDateTime.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"

#include <QVarLengthArray>

#include <algorithm>

// Small pieces shared by the early-date and the late-date side of the passes and by the roll-up.

/// A manually scheduled task that has no dates yet (PLTask::hasNoDates): its stored dates are a default, no
/// schedule.
inline bool isPlaceholder(const PLTask& task)
{
    return task.hasNoDates();
}

/// Whether a task's dates count for the tasks around it: an inactive task and a placeholder keep dates of
/// their own but push no successor, pull no predecessor, widen no summary and are never critical.
inline bool drivesOtherTasks(const PLTask& task)
{
    return !task.inactive() && !isPlaceholder(task);
}

/// Whether a link takes part in the passes: a link from (or, on the late side, to) a task that drives
/// nothing is left out as if it were not there.
inline bool linkDrivesSuccessor(const PLLink& link)
{
    return link.predecessor() && drivesOtherTasks(*link.predecessor());
}

inline bool linkDrivesPredecessor(const PLLink& link)
{
    return link.successor() && drivesOtherTasks(*link.successor());
}

/// The date a link's lag leads to from a base date: unchanged without lag, plain minutes for an elapsed
/// lag, else working minutes counted by the step (the successor's calendar, so that the lag is measured
/// where the waiting happens). The backward pass walks the lag back with negate set.
template <class Step> PLDateTime shiftedByLag(const PLLink& link, PLDateTime base, bool negate, Step step)
{
    const int64_t lag = negate ? saturatingSubtract(0, link.lag()) : link.lag();
    if (lag == 0)
        return base;
    if (link.lagEnumerated())
        return addMinutesToDate(base, lag);
    return step(base, lag);
}

/// Runs compute on the summary and on every summary task above it that is not done yet, from the top
/// down, so that each finds its parent's bound in place; the project summary task is never included. A
/// loop in a damaged outline ends at the first task met twice.
template <class IsDone, class Compute> void computeSummaryBoundsFromTop(PLTask& summary, IsDone isDone, Compute compute)
{
    QVarLengthArray<PLTask*, 16> pending;
    for (PLTask* task = &summary; task && !task->isProjectTask() && !isDone(*task); task = task->summaryTask()) {
        if (std::find(pending.begin(), pending.end(), task) != pending.end())
            break;
        pending.append(task);
    }
    for (auto it = pending.rbegin(); it != pending.rend(); ++it)
        compute(**it);
}
