#pragma once

#include "grid/cells/PLTextGridCell.h"

class QMenu;

/// The fixed label cell of the columns that do not scroll sideways: the ID numbers of the sheets and the
/// names of the usage grid's detail lines. It fills with the focus colour for selected or focused rows,
/// shows a pop-up arrow while hovered and can show a smart-tag icon with its arrow.
class PLFixedVerticalCell : public PLTextGridCell
{
public:
    PLFixedVerticalCell();

    QString className() const override { return QStringLiteral("PLFixedVerticalCell"); }

    QRectF cellRectForTextRect(const QRectF& textRect) const override;
    QRectF textRectForCellRect(const QRectF& cellRect) const override;
    /// (right − 13, top + 5, 13, 13), not scaled.
    QRectF buttonRectForCellRect(const QRectF& cellRect) const override;
    /// (right − 30, top + 2, 16, 16), not scaled.
    QRectF smartTagRectForCellRect(const QRectF& cellRect) const;
    void drawWithFrame(QPainter& painter, const QRectF& frame, const PLDrawContext& context) override;
    bool trackMouse(const QPointF& point, const QRectF& cellRect) override;

    /// Menus owned by the grid's widget.
    QMenu* popupMenu() const { return m_popupMenu; }
    void setPopupMenu(QMenu* menu) { m_popupMenu = menu; }
    QMenu* smartTagMenu() const { return m_smartTagMenu; }
    void setSmartTagMenu(QMenu* menu) { m_smartTagMenu = menu; }
    bool mouseInButton() const { return m_mouseInButton; }
    void setMouseInButton(bool inButton) { m_mouseInButton = inButton; }
    bool showSmartTag() const { return m_showSmartTag; }
    void setShowSmartTag(bool show) { m_showSmartTag = show; }

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override { return std::make_unique<PLFixedVerticalCell>(); }

private:
    QMenu* m_popupMenu = nullptr;
    QMenu* m_smartTagMenu = nullptr;
    bool m_mouseInButton = false;
    bool m_showSmartTag = false;
};
