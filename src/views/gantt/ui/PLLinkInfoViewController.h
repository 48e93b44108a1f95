#pragma once

#include "model/entries/PLModelTypes.h"
#include "views/gantt/ui/PLBarInfoPopover.h"

#include <QPointF>

#include <cstdint>

class PLTask;

/// The popover beside a link being drawn: the link type with the ends it joins and the two tasks. It decides
/// the type from where the drag began and where the pointer is over the target (PLLinkingInfoDidChange); the
/// type stays after closing, for the drag to read.
class PLLinkInfoViewController : public PLBarInfoPopover
{
public:
    static PLLinkInfoViewController* sharedController();

    void showRelativeToTaskInRow(uint64_t row, PLBarView* chart, const QPointF& startPoint);
    void updateValuesForPredecessor(const PLTask* predecessor, const PLTask* successor, PLLinkType linkType);
    PLLinkType linkType() const { return m_linkType; }

    QLabel* lblTitle = nullptr;
    QLabel* lblFromTitle = nullptr;
    QLabel* lblFromTask = nullptr;
    QLabel* lblToTitle = nullptr;
    QLabel* lblToTask = nullptr;

private:
    PLLinkInfoViewController();
    void onLinkInfoDidChange(const PLNotification& notification);

    PLLinkType m_linkType = PLLinkType::FinishToStart;
};
