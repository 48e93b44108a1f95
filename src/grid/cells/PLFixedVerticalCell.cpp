/*
 * Draws a text cell with room for an arrow at its right edge, plus an optional tag image beside
 * it. The same arrow rectangle serves the hover arrow and the one drawn with the tag.
 */
#include "grid/cells/PLFixedVerticalCell.h"

#include <QImage>
#include <QPainter>

PLFixedVerticalCell::PLFixedVerticalCell()
{
    setWrapsFlag(false);
}

QRectF PLFixedVerticalCell::cellRectForTextRect(const QRectF& textRect) const
{
    return widenedForArrow(PLTextGridCell::cellRectForTextRect(textRect));
}

QRectF PLFixedVerticalCell::textRectForCellRect(const QRectF& cellRect) const
{
    return narrowedForArrow(PLTextGridCell::textRectForCellRect(cellRect));
}

QRectF PLFixedVerticalCell::buttonRectForCellRect(const QRectF& cellRect) const
{
    // A fixed 13-point square against the right edge, regardless of scale.
    return QRectF(cellRect.x() + cellRect.width() - 13, cellRect.y() + 5, 13, 13);
}

QRectF PLFixedVerticalCell::smartTagRectForCellRect(const QRectF& cellRect) const
{
    // In a cell 100 wide the tag covers 70 to 86 and the arrow 87 to 100, so they never overlap.
    return QRectF(cellRect.x() + cellRect.width() - 30, cellRect.y() + 2, 16, 16);
}

void PLFixedVerticalCell::drawWithFrame(QPainter& painter, const QRectF& frame, const PLDrawContext& context)
{
    // Filled before the base class draws, so the text lies on top of the color.
    if (selected() || focused())
        painter.fillRect(frame, focusIndicatorColor());
    PLTextGridCell::drawWithFrame(painter, frame, context);
    if (m_mouseInButton && !printing())
        drawDownArrowInRect(painter, buttonRectForCellRect(frame));
    if (m_showSmartTag) {
        // Drawn on paper too: it marks the entry of the last assignment change.
        static const QImage smartTag(QStringLiteral(":/images/PLInfoAttentionOrange.svg"));
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(1.0);
        painter.drawImage(smartTagRectForCellRect(frame), smartTag);
        painter.restore();
        drawDownArrowInRect(painter, buttonRectForCellRect(frame));
    }
}

bool PLFixedVerticalCell::trackMouse(const QPointF& point, const QRectF& cellRect)
{
    PLTextGridCell::trackMouse(point, cellRect);
    // The press is claimed only when a menu is set; the base class's answer is ignored.
    return m_popupMenu != nullptr;
}
