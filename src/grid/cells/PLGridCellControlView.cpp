/*
 * Answers whether a press and its release both fall on a cell's button strip, testing the release
 * against the rectangle kept from the press.
 */
#include "grid/cells/PLGridCellControlView.h"

#include "grid/cells/PLTextGridCell.h"

bool PLCellButtonTracking::press(
    const PLTextGridCell& cell, bool hasView, const QPointF& point, const QRectF& cellFrame, const QRectF& textRect)
{
    tracking = hasView && cell.isEnabled() && cell.isEditable() && !textRect.contains(point)
        && cell.buttonTrackingRectForCellRect(cellFrame).contains(point);
    frame = cellFrame;
    return tracking;
}

bool PLCellButtonTracking::release(const PLTextGridCell& cell, const QPointF& point)
{
    if (!tracking)
        return false;
    // Cleared before the tests, so one press answers only one release.
    tracking = false;
    return cell.buttonTrackingRectForCellRect(frame).contains(point) && cell.isEnabled() && cell.isEditable();
}
