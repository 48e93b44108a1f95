#pragma once

#include "grid/cells/PLTextGridCell.h"

#include <QImage>

#include <functional>

/// The cell of the picture columns: it draws the entry's picture at the cell's height from its left edge and,
/// in the focused cell, a small button that picks an image file. A double click on the picture previews it;
/// Space or Return picks a file. It is never edited as text. The file dialog and the preview are the grid's
/// (through the handlers), so that the cell stays a drawing object.
class PLImageGridCell : public PLTextGridCell
{
public:
    /// Picks a file for the cell whose rectangle is given (document coordinates of the grid).
    using PickFileHandler = std::function<void(const QRectF& cellRect)>;
    /// Shows the picture growing from the rectangle it is drawn in.
    using ShowImageHandler = std::function<void(const QImage& image, const QRectF& fromRect)>;

    PLImageGridCell();

    QString className() const override { return QStringLiteral("PLImageGridCell"); }
    bool isEditable() const override { return false; }
    bool isSearchable() const override { return false; }

    /// Side of the picker button at a scale: 15 from scale 1 on, below it 15 × scale rounded half away from
    /// zero (8 at 0.5).
    static double buttonSideForScale(double scale);
    /// The button: {x + w − (b + 1), y + 1, b, b} below scale 1.5, one point lower from 1.5 on.
    QRectF buttonRectForCellRect(const QRectF& cellRect) const override;
    /// The cell less the button and one point: {x, y, w − (b + 1), h}.
    QRectF textRectForCellRect(const QRectF& cellRect) const override;
    QRectF cellRectForTextRect(const QRectF& textRect) const override;
    /// Where a picture of the size is drawn in the cell: the cell's height, its own aspect ratio, from the
    /// left edge (what is wider than the cell is clipped).
    static QRectF pictureRectForCellRect(const QRectF& cellRect, const QSizeF& imageSize);
    /// The picture a value holds (an entry's image or a plain image); null for anything else.
    static QImage imageOfValue(const QVariant& value);
    /// The button's picture.
    static const QImage& pickerIcon();

    void drawWithFrame(QPainter& painter, const QRectF& frame, const PLDrawContext& context) override;
    void drawDownArrowInRect(QPainter& painter, const QRectF& rect) override;
    /// A double click on the picture previews it; a press on the button waits for its release there.
    bool trackMouse(const QPointF& point, const QRectF& cellRect) override;
    /// Space, Return, line feed or Enter pick a file.
    bool keyDown(const QString& characters, const QRectF& cellRect) override;
    bool tracksButtonRelease() const override { return m_pressInButton; }
    /// The release of a press on the button: a file is picked when it came up on the button of an enabled cell.
    bool buttonReleaseAt(const QPointF& point) override;

    /// Asks the grid for a file (nothing without a handler).
    void pickFile();
    /// Asks the grid to preview the cell's picture.
    void showImage();

    void setPickFileHandler(PickFileHandler handler) { m_pickFile = std::move(handler); }
    void setShowImageHandler(ShowImageHandler handler) { m_showImage = std::move(handler); }

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override { return std::make_unique<PLImageGridCell>(); }

private:
    PickFileHandler m_pickFile;
    ShowImageHandler m_showImage;
    bool m_pressInButton = false;
    QRectF m_pressButtonRect;
};
