#pragma once

#include "grid/cells/PLTextGridCell.h"

class QMenu;

/// The header of a grid column: the column title wrapped to the header's height, the focus fill while the
/// column is selected and a menu arrow while the pointer is over the header.
class PLHeaderGridCell : public PLTextGridCell
{
public:
    PLHeaderGridCell();

    QString className() const override { return QStringLiteral("PLHeaderGridCell"); }
    /// The title.
    QString description() const { return stringValue(); }

    /// 13 points wider or narrower than the base (the room of the menu arrow), except when printing.
    QRectF cellRectForTextRect(const QRectF& textRect) const override;
    QRectF textRectForCellRect(const QRectF& cellRect) const override;
    /// The arrow's square at the lower right of the rectangle.
    QRectF buttonRectForCellRect(const QRectF& cellRect) const override;
    void drawWithFrame(QPainter& painter, const QRectF& frame, const PLDrawContext& context) override;
    /// Taken when there is a menu; the grid opens the column menu itself.
    bool trackMouse(const QPointF& point, const QRectF& cellRect) override;

    /// The menu of the header button; owned by the grid's widget.
    QMenu* popupMenu() const { return m_popupMenu; }
    void setPopupMenu(QMenu* menu) { m_popupMenu = menu; }
    bool mouseInButton() const { return m_mouseInButton; }
    void setMouseInButton(bool inButton) { m_mouseInButton = inButton; }
    /// A title wraps between its words only: "Duration" in a narrow column is cut, never split.
    bool breaksLongWords() const override { return false; }
    /// Marks the last column of a printed page; the cell itself does not use it.
    bool lastCol() const { return m_lastCol; }
    void setLastCol(bool last) { m_lastCol = last; }

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override { return std::make_unique<PLHeaderGridCell>(); }

private:
    QMenu* m_popupMenu = nullptr;
    bool m_mouseInButton = false;
    bool m_lastCol = false;
};
