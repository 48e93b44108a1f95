#pragma once

#include "foundation/PLDateData.h"
#include "views/gantt/ui/PLBarInfoPopover.h"

#include <cstdint>

class PLTask;

/// The popover beside a bar being moved or resized: the task, its proposed start, finish and duration, each
/// value bold while it equals the task's value before the drag. It follows PLDraggingInfoDidChange while shown
/// and moves with the bar.
class PLDraggingInfoViewController : public PLBarInfoPopover
{
public:
    static PLDraggingInfoViewController* sharedController();

    void showRelativeToTaskInRow(uint64_t row, PLBarView* chart, const PLDateData& dates);
    void updateValuesWithTask(const PLTask& task, const PLDateData& dates);

    QLabel* lblTaskName = nullptr;
    QLabel* lblTaskStart = nullptr;
    QLabel* lblTaskFinish = nullptr;
    QLabel* lblTaskDuration = nullptr;

private:
    PLDraggingInfoViewController();
    void onDraggingInfoDidChange(const PLNotification& notification);
};
