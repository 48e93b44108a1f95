#pragma once

#include "model/tasks/PLTask.h"

#include <QVariant>

// The field setter's branches for the quantities of a task: durations, work, progress and the
// complete-through date. Each carries the change on through the task's change propagation.

/// The duration, work and percent columns (plain values only).
PLTask::FieldEditResult applyTaskQuantity(PLTask& task, const QVariant& value, PLTaskField field);
/// The complete-through date, limited to the task, becomes its actual duration.
PLTask::FieldEditResult applyTaskCompleteThrough(PLTask& task, const QVariant& value);
