#pragma once

#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "model/assignments/PLAssignment.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"

#include <QList>

#include <algorithm>
#include <memory>

// The building blocks that the reactions of a task to its date, duration, work and progress changes share.

namespace PLTaskPropagation {

/// Cost, actual cost, overtime cost and actual overtime cost become 0.
inline void resetCosts(PLTask& task)
{
    task.setCost(0);
    task.setActualCost(0);
    task.setOvertimeCost(0);
    task.setActualOvertimeCost(0);
}

/// A task without assignments after its dates moved: no progress but what its actual duration still
/// holds, costs from nothing but the fixed cost, sections anew.
inline void settlePlainTask(PLTask& task)
{
    resetCosts(task);
    task.setPercentComplete(0);
    task.setPercentWorkComplete(0);
    if (task.actualDuration() > task.duration())
        task.setActualDuration(task.duration());
    task.calculateProgress();
    task.calculateFixedCosts();
    task.rebuildSections();
}

/// Takes the dates, durations, complete-through date and resume date back from the task's distribution
/// after it was told of a change; a distribution without dates leaves the task's dates.
inline void takeDatesFromDistribution(PLTask& task)
{
    const PLTimephasedData& data = *task.timephasedData();
    if (!isNoDate(data.start())) {
        task.setCalcStart(data.start());
        task.setCalcFinish(data.finish());
        task.setDuration(data.duration());
    }
    task.setSplitDuration(data.splitDuration());
    task.setActualDuration(data.actualDuration());
    task.setCompleteThrough(data.completeThrough());
    task.setResume(data.resume());
}

/// Sends the reaction to every assignment in list order, then takes the task's values from them. The list
/// is copied first: a reaction may change the task's assignments.
template <typename Reaction> void handToAssignments(PLTask& task, Reaction reaction)
{
    const QList<std::shared_ptr<PLAssignment>> assignments = task.assignments();
    for (const auto& assignment : assignments)
        reaction(*assignment);
    task.calculateAllValuesFromAssignments();
}

/// A record with only the start (or finish), duration, split duration and elapsed flag set.
inline PLDateData dateRecord(
    PLDateTime start, PLDateTime finish, PLDuration duration, PLDuration splitDuration, bool elapsed)
{
    PLDateData dates;
    dates.start = start;
    dates.finish = finish;
    dates.duration = duration;
    dates.splitDuration = splitDuration;
    dates.durationEnumerated = elapsed;
    return dates;
}

} // namespace PLTaskPropagation
