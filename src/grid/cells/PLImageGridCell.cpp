/*
 * Draws a picture scaled to the cell's height and turns clicks and keys into two callbacks, one
 * that picks a file and one that previews the picture. Drawing and hit testing share the same
 * rectangle functions, so the button is pressed where it is drawn. A press on the button is kept
 * with its rectangle until buttonReleaseAt, which does the picking; a double click or a key acts
 * at once.
 */
#include "grid/cells/PLImageGridCell.h"

#include "foundation/PLImage.h"
#include "model/fields/PLTaskFieldValues.h"

#include <QPainter>

#include <cmath>

PLImageGridCell::PLImageGridCell()
{
    setWrapsFlag(false);
}

double PLImageGridCell::buttonSideForScale(double scale)
{
    // std::round rounds halves away from zero: 7.5 becomes 8.
    return scale < 1.0 ? std::round(15.0 * scale) : 15.0;
}

QRectF PLImageGridCell::buttonRectForCellRect(const QRectF& cellRect) const
{
    const double scale = scaleFactor();
    const double side = buttonSideForScale(scale);
    const double top = scale >= 1.5 ? 2 : 1;
    // For a cell 100 wide at x 0 and scale 0.5 the side is 8: the button covers 91 to 99 and the
    // text part ends at 91.
    return QRectF(cellRect.x() + cellRect.width() - (side + 1), cellRect.y() + top, side, side);
}

QRectF PLImageGridCell::textRectForCellRect(const QRectF& cellRect) const
{
    const double side = buttonSideForScale(scaleFactor());
    return QRectF(cellRect.x(), cellRect.y(), cellRect.width() - (side + 1), cellRect.height());
}

QRectF PLImageGridCell::cellRectForTextRect(const QRectF& textRect) const
{
    const double side = buttonSideForScale(scaleFactor());
    return QRectF(textRect.x(), textRect.y(), textRect.width() + side + 1, textRect.height());
}

QRectF PLImageGridCell::pictureRectForCellRect(const QRectF& cellRect, const QSizeF& imageSize)
{
    if (imageSize.height() <= 0 || imageSize.width() <= 0)
        return QRectF(cellRect.topLeft(), QSizeF(0, cellRect.height()));
    // A 40 × 20 picture in a cell 18 high is drawn 36 wide; the cell's own width plays no part.
    return QRectF(
        cellRect.x(), cellRect.y(), imageSize.width() / imageSize.height() * cellRect.height(), cellRect.height());
}

QImage PLImageGridCell::imageOfValue(const QVariant& value)
{
    if (value.canConvert<std::shared_ptr<PLImage>>()) {
        // The variant can hold a null pointer; that falls through to the null image below.
        if (const auto image = value.value<std::shared_ptr<PLImage>>())
            return image->image();
    }
    if (value.typeId() == QMetaType::QImage)
        return value.value<QImage>();
    return {};
}

const QImage& PLImageGridCell::pickerIcon()
{
    // Loaded once, when the class is first drawn.
    static const QImage icon = [] {
        const QImage named(QStringLiteral(":/images/PLFilePickerIcon.svg"));
        if (!named.isNull())
            return named;
        // 30 pixels at a ratio of 2 make 15 points, so the shapes below are given in points from 0
        // to 15.
        QImage image(30, 30, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        {
            // A folder: the picture the button stands for.
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(QColor(90, 90, 90), 1));
            painter.setBrush(QColor(120, 170, 230));
            painter.drawRoundedRect(QRectF(1.5, 4.5, 12, 8.5), 1.5, 1.5);
            painter.drawRect(QRectF(1.5, 3, 5, 2));
        }
        return image;
    }();
    return icon;
}

void PLImageGridCell::drawWithFrame(QPainter& painter, const QRectF& frame, const PLDrawContext&)
{
    if (isPastLastData())
        return;
    const QImage image = imageOfValue(objectValue());
    if (!image.isNull()) {
        painter.save();
        // Intersecting keeps the painter's earlier clip while cutting off what is wider than the
        // cell.
        painter.setClipRect(frame, Qt::IntersectClip);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(1.0);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(pictureRectForCellRect(frame, image.deviceIndependentSize()), image);
        painter.restore();
    }
    if (focused() && isEnabled())
        drawDownArrowInRect(painter, buttonRectForCellRect(frame));
}

void PLImageGridCell::drawDownArrowInRect(QPainter& painter, const QRectF& rect)
{
    painter.save();
    // The button's white shadow (blur 5, no offset) as a soft white glow behind it.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Five translucent layers, from 2.5 down to 0.5 points outside the button, add up towards it:
    // one layer of 40 in 255 at the rim, about 57 % white under all five.
    for (int ring = 5; ring >= 1; --ring) {
        painter.setBrush(QColor(255, 255, 255, 40));
        painter.drawRoundedRect(rect.adjusted(-ring * 0.5, -ring * 0.5, ring * 0.5, ring * 0.5), 3, 3);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect, pickerIcon());
    painter.restore();
}

bool PLImageGridCell::trackMouse(const QPointF& point, const QRectF& cellRect)
{
    PLTextGridCell::trackMouse(point, cellRect);
    // Forgets an earlier press whose release never arrived.
    m_pressInButton = false;
    if (!isEnabled())
        return false;
    if (inEditing())
        return true;
    const QRectF button = buttonRectForCellRect(cellRect);
    // QRectF::contains counts the edges, so a point on the shared edge lies in both rectangles and
    // goes to the button.
    if (textRectForCellRect(cellRect).contains(point) && !button.contains(point)) {
        if (clickCount() == 2 && !imageOfValue(objectValue()).isNull()) {
            showImage();
            return true;
        }
        // The grid selects the cell.
        return false;
    }
    if (button.contains(point)) {
        // The press waits for its release: the file is picked only when it comes up on the button.
        m_pressInButton = true;
        m_pressButtonRect = button;
        return true;
    }
    return false;
}

bool PLImageGridCell::buttonReleaseAt(const QPointF& point)
{
    if (!m_pressInButton)
        return false;
    // Cleared before the handler runs, so a release arriving meanwhile finds no pending press. A
    // release elsewhere is still answered with true, as its press was taken here.
    m_pressInButton = false;
    if (m_pressButtonRect.contains(point) && isEnabled())
        pickFile();
    return true;
}

bool PLImageGridCell::keyDown(const QString& characters, const QRectF& cellRect)
{
    PLTextGridCell::keyDown(characters, cellRect);
    for (const QChar character : characters) {
        const char16_t c = character.unicode();
        if (c == 0x03 || c == 0x0A || c == 0x0D || c == 0x20) {
            // Without a handler the key is reported as not taken, where pickFile would silently do
            // nothing.
            if (!m_pickFile || !isEnabled())
                return false;
            pickFile();
            return true;
        }
    }
    return false;
}

void PLImageGridCell::pickFile()
{
    if (m_pickFile)
        m_pickFile(lastValidFrame());
}

void PLImageGridCell::showImage()
{
    const QImage image = imageOfValue(objectValue());
    if (image.isNull() || !m_showImage)
        return;
    // Measured as in drawWithFrame, so the preview starts from the drawn picture, though without
    // the clipping to the cell.
    m_showImage(image, pictureRectForCellRect(lastValidFrame(), image.deviceIndependentSize()));
}
