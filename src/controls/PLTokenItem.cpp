/*
 * Measures and paints a single token: a rounded shape with an optional image at the left, a title
 * that is elided when too long, and an optional chevron at the right. Measuring and drawing share
 * the title font, which follows the control size, and both make room for the image and chevron by
 * the same two conditions. Drawing works from the frame it is given, not from the stored item
 * rectangle, and takes its colours from the palette according to the drawing mode.
 */
#include "controls/PLTokenItem.h"

#include "platform/PLFontManager.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <cmath>

namespace {

constexpr double kRegularFontSize = 13.0;
constexpr double kSmallFontSize = 11.0;

} // namespace

PLTokenItem::PLTokenItem()
{
    // Going through the setter gives the title font its size before anything is measured.
    setControlSize(0);
}

void PLTokenItem::setControlSize(int size)
{
    m_controlSize = size;
    m_titleFont = systemFontOfSize(size == 0 ? kRegularFontSize : kSmallFontSize);
}

QSizeF PLTokenItem::cellSize() const
{
    const QFontMetricsF metrics(m_titleFont);
    return cellSizeForTitleSize(QSizeF(metrics.horizontalAdvance(m_title) + 2.0, metrics.height()));
}

QSizeF PLTokenItem::cellSizeForTitleSize(QSizeF titleSize) const
{
    double width = titleSize.width() + 8.0;
    if (m_hasMenu)
        width += 10.0;
    const double height = titleSize.height() + 1.0;
    if (!m_image.isNull())
        width += height;
    // Rounds outward so that nothing is cut off. A title of 30.4 by 15.2 with menu and image needs
    // 30.4 + 8 + 10 + 16.2 = 64.6 by 16.2, which becomes 65 by 17.
    return QRectF(0, 0, width, height).toAlignedRect().size();
}

QRectF PLTokenItem::titleRectForBounds(const QRectF& bounds) const
{
    QRectF rect(bounds.x(), bounds.y() - 1.0, bounds.width(), bounds.height());
    if (!m_image.isNull()) {
        // `setX` moves the left edge and leaves the right one, so the width shrinks too: in a
        // frame 80 by 17 the title starts at 18 and is 62 wide, or 52 with a menu.
        rect.setX(rect.x() + bounds.height() + 1.0);
    }
    if (m_hasMenu)
        rect.setWidth(rect.width() - 10.0);
    // Keeps the width positive in a frame too narrow for the image and menu.
    rect.setWidth(std::max(rect.width(), 8.0));
    return rect;
}

QRectF PLTokenItem::imageRectForBounds(const QRectF& bounds) const
{
    if (m_image.isNull())
        return {};
    // A square as high as the token, inset by 2: a frame 80 by 17 at the origin gives 13 by 13 at
    // (6, 1).
    return QRectF(bounds.x() + 4.0, bounds.y() - 1.0, bounds.height(), bounds.height()).adjusted(2, 2, -2, -2);
}

QRectF PLTokenItem::buttonRectForBounds(const QRectF& bounds) const
{
    if (!m_hasMenu)
        return {};
    // In the same 80 by 17 frame the chevron's box is 6 by 4 at (66, 6).
    return QRectF(bounds.x() + bounds.width() - 14.0, bounds.y() + (bounds.height() - 5.0) / 2.0, 6.0, 4.0)
        .toAlignedRect();
}

QPainterPath PLTokenItem::tokenPathForBounds(const QRectF& bounds)
{
    QPainterPath path;
    // The inset of 2 at both sides leaves a gap between neighbouring tokens even before any
    // spacing in the layout.
    path.addRoundedRect(bounds.adjusted(2.0, 0.0, -2.0, -1.0), 2.0, 2.0);
    return path;
}

QColor PLTokenItem::tokenFillColorForDrawingMode(DrawingMode mode, const QPalette& palette)
{
    if (mode == Selected)
        return palette.color(QPalette::Active, QPalette::Highlight);
    // The selected-control colour: the highlight faded toward the base, as a light chip.
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    // A channel of 0.2 in the highlight and 1.0 in the base gives 0.06 + 0.7 = 0.76.
    return QColor::fromRgbF(0.3f * highlight.redF() + 0.7f * base.redF(),
        0.3f * highlight.greenF() + 0.7f * base.greenF(), 0.3f * highlight.blueF() + 0.7f * base.blueF());
}

QColor PLTokenItem::tokenStrokeColorForDrawingMode(DrawingMode mode, const QPalette& palette)
{
    if (mode == UnderMouse)
        return palette.color(QPalette::Active, QPalette::Highlight);
    // A default QColor is invalid, which drawWithFrame takes as no outline.
    return {};
}

QColor PLTokenItem::tokenTitleColorForDrawingMode(DrawingMode mode, const QPalette& palette)
{
    if (mode == Selected)
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    return palette.color(QPalette::Active, QPalette::ButtonText);
}

void PLTokenItem::drawWithFrame(QPainter& painter, const QRectF& frame, const QPalette& palette) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPainterPath path = tokenPathForBounds(frame);
    // The outline is 2 wide and centred on the path, so this clip leaves just its inner half
    // visible.
    painter.setClipPath(path);
    const QColor fill = tokenFillColorForDrawingMode(m_drawingMode, palette);
    if (fill.isValid())
        painter.fillPath(path, fill);
    const QColor stroke = tokenStrokeColorForDrawingMode(m_drawingMode, palette);
    if (stroke.isValid())
        painter.strokePath(path, QPen(stroke, 2.0));
    if (!m_image.isNull()) {
        // Scaled down proportionally, aligned left.
        const QRectF area = imageRectForBounds(frame);
        QSizeF size = m_image.size();
        // Smaller images keep their size; the y offset below centres them in the square.
        if (size.width() > area.width() || size.height() > area.height())
            size.scale(area.size(), Qt::KeepAspectRatio);
        painter.drawImage(
            QRectF(area.x(), area.y() + (area.height() - size.height()) / 2.0, size.width(), size.height()), m_image);
    }
    const QColor titleColor = tokenTitleColorForDrawingMode(m_drawingMode, palette);
    painter.setPen(titleColor);
    painter.setFont(m_titleFont);
    // Moves the left edge in by 4 and keeps the right one, so the text has 4 points less than the
    // title rectangle.
    const QRectF titleRect = titleRectForBounds(frame).adjusted(4.0, 0.0, 0.0, 0.0);
    const QFontMetricsF metrics(m_titleFont);
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
        metrics.elidedText(m_title, Qt::ElideRight, std::max(0.0, titleRect.width())));
    if (m_hasMenu) {
        const QRectF button = buttonRectForBounds(frame);
        QPainterPath chevron;
        // Down to the middle of the bottom edge and up again: a V that points down.
        chevron.moveTo(button.topLeft());
        chevron.lineTo(button.center().x(), button.bottom());
        chevron.lineTo(button.topRight());
        // The chevron is drawn without the token's clip; the restore below brings back the
        // caller's clipping along with pen and font.
        painter.setClipping(false);
        painter.strokePath(chevron, QPen(titleColor, 1.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    }
    painter.restore();
}
