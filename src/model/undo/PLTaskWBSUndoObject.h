#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class PLTask;

/// The undo record of one task's WBS code: the task with the code and level string it had.
struct PLTaskWBSUndoObject
{
    std::shared_ptr<PLTask> task;
    QString wbsCode;
    QString wbsLevelString;
    /// The level goes with the code: undo gives both back.
    int64_t wbsLevel = 0;
};
