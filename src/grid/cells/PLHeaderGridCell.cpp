/*
 * Draws a column title with its focus fill and hover arrow, and reserves the room for that arrow
 * beside the text.
 */
#include "grid/cells/PLHeaderGridCell.h"

#include <QPainter>

// Header cell

PLHeaderGridCell::PLHeaderGridCell()
{
    setIdentifier(QString());
    setWrapsFlag(true);
}

QRectF PLHeaderGridCell::cellRectForTextRect(const QRectF& textRect) const
{
    return widenedForArrow(PLTextGridCell::cellRectForTextRect(textRect));
}

QRectF PLHeaderGridCell::textRectForCellRect(const QRectF& cellRect) const
{
    return narrowedForArrow(PLTextGridCell::textRectForCellRect(cellRect));
}

QRectF PLHeaderGridCell::buttonRectForCellRect(const QRectF& cellRect) const
{
    const double side = buttonSide();
    // With a side of 13, a 100 × 40 cell at the origin has its arrow at (87, 25).
    return QRectF(cellRect.x() + cellRect.width() - side, cellRect.y() + cellRect.height() - side - 2, side, side);
}

void PLHeaderGridCell::drawWithFrame(QPainter& painter, const QRectF& frame, const PLDrawContext& context)
{
    if (selected())
        painter.fillRect(frame, focusIndicatorColor());
    // The title sits 2 points lower than the frame, wrapped, its last visible line cut.
    const QRectF titleRect = frame.translated(0, 2);
    PLTextGridCell::drawWithFrame(painter, printing() ? titleRect.translated(2, 0) : titleRect, context);
    // The title's shift of 2 cancels the 2 taken off in buttonRectForCellRect, so the arrow ends
    // at the frame's lower edge.
    if (m_mouseInButton && !printing())
        drawDownArrowInRect(painter, buttonRectForCellRect(titleRect));
}

bool PLHeaderGridCell::trackMouse(const QPointF& point, const QRectF& cellRect)
{
    PLTextGridCell::trackMouse(point, cellRect);
    // The menu alone decides the answer; the base call's result is not used.
    return m_popupMenu != nullptr;
}
