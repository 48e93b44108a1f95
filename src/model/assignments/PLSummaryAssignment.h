#pragma once

#include "model/assignments/PLAssignment.h"

#include <memory>

class PLTask;

/// An assignment without a resource that stands for a whole task: the task's dates and duration, units
/// 100 and no work, computed with a copy of the task's calendar. It is in no list of the task or the
/// project; whoever makes one gives its distribution a parent and values.
class PLSummaryAssignment : public PLAssignment
{
public:
    PLSummaryAssignment() = default;

    /// A new summary assignment of the task, filled silently (no notification, no undo).
    static std::shared_ptr<PLSummaryAssignment> createWithTask(PLTask* task);
};
