#pragma once

#include "grid/cells/PLTextGridCell.h"

#include <functional>

/// The name cell of the outline: the name indented by the row's outline level, after a disclosure arrow on
/// summary rows (down when expanded, right when collapsed). Its value is the encoded name the entries give:
/// a state prefix ("PLN" no arrow, "PLO" expanded, "PLC" collapsed), four digits holding the level + 1000,
/// then the name. A press and release on the arrow asks the grid to fold or unfold the row.
class PLDisclosureTextGridCell : public PLTextGridCell
{
public:
    /// The grid's answer to a click on the arrow (it ends a running edit, then tells its owner).
    using ButtonClickHandler = std::function<void()>;

    PLDisclosureTextGridCell();

    QString className() const override { return QStringLiteral("PLDisclosureTextGridCell"); }
    /// The field editor gets the arrow's rectangle as its button rectangle.
    bool drawsArrow() const override { return true; }

    bool showIndent() const { return m_showIndent; }
    void setShowIndent(bool show) { m_showIndent = show; }
    bool showDisclosureButton() const { return m_showDisclosureButton; }
    void setShowDisclosureButton(bool show) { m_showDisclosureButton = show; }
    bool isOpen() const { return m_isOpen; }
    void setIsOpen(bool open) { m_isOpen = open; }
    int64_t indentLevel() const { return m_indentLevel; }
    void setIndentLevel(int64_t level) { m_indentLevel = level; }

    /// Decodes an encoded name (`PLEncodedOutlineName`); anything else (strings of 6 characters or fewer
    /// included) shows as it is. A level past the four digits is drawn as the deepest one.
    void setObjectValue(const QVariant& value) override;

    // Geometry: the text starts after the indent and the arrow room, the arrow square just after the indent.
    QRectF textRectForCellRect(const QRectF& cellRect) const override;
    QRectF cellRectForTextRect(const QRectF& textRect) const override;
    QRectF buttonRectForCellRect(const QRectF& cellRect) const override;
    /// The indent of the level in points at scale 1 (0 when indents are hidden).
    double indent() const;
    /// The room kept for the arrow: 14, scaled below scale 1.
    double arrowRoom() const;

    void drawWithFrame(QPainter& painter, const QRectF& frame, const PLDrawContext& context) override;
    void drawDisclosureArrowInRect(QPainter& painter, const QRectF& rect, bool isOpen);

    /// A press: outside the arrow it is not the cell's (false); on a row without arrow it is taken and
    /// ignored; on the arrow of an enabled cell the cell waits for the release.
    bool trackMouse(const QPointF& point, const QRectF& cellRect) override;
    /// The release of a press taken on the arrow: inside the arrow it reports the click (true).
    bool mouseUp(const QPointF& point);
    /// A press on the arrow is waiting for its release.
    bool isTrackingArrow() const { return m_trackingArrow; }
    void cancelTracking() { m_trackingArrow = false; }

    const ButtonClickHandler& buttonClickHandler() const { return m_buttonClickHandler; }
    void setButtonClickHandler(ButtonClickHandler handler) { m_buttonClickHandler = std::move(handler); }

    /// Copies the outline state along with the base settings (the copy of an edit keeps level and arrow).
    void updateValues(const PLTextGridCell& source) override;

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override { return std::make_unique<PLDisclosureTextGridCell>(); }

private:
    bool isPrintingCell() const;
    /// floor(I × s) when printing, else floor(I × s + A).
    double lead() const;

    bool m_showIndent = true;
    bool m_showDisclosureButton = false;
    bool m_isOpen = false;
    int64_t m_indentLevel = 0;
    bool m_trackingArrow = false;
    QRectF m_trackedFrame;
    bool m_drawingForPrint = false;
    ButtonClickHandler m_buttonClickHandler;
};
