#pragma once

#include "views/gantt/ui/PLBarInfoPopover.h"

#include <cstdint>

class PLTask;

/// The popover beside a bar whose progress is dragged: the task, its percent complete and complete-through
/// date, bold while the percent is the one before the drag. It follows PLTrackingInfoDidChange while shown.
class PLTrackingInfoViewController : public PLBarInfoPopover
{
public:
    static PLTrackingInfoViewController* sharedController();

    void showRelativeToTaskInRow(uint64_t row, PLBarView* chart);
    void updateValuesWithTask(const PLTask& task);

    QLabel* lblTaskName = nullptr;
    QLabel* lblPercentComplete = nullptr;
    QLabel* lblCompleteThrough = nullptr;

private:
    PLTrackingInfoViewController();
    void onTrackingInfoDidChange(const PLNotification& notification);
};
