/*
 * Paints a down chevron over the base button, in a small rectangle at the right of the widget's
 * own bounds. The paint handler lets the base class draw first, then hands the rectangle and a
 * light or dark choice to the static drawing helper.
 */
#include "inspectors/ui/PLGroupHeaderButton.h"

#include "foundation/PLImage.h"
#include "foundation/PLImageExtensions.h"

#include <QPainter>

PLGroupHeaderButton::PLGroupHeaderButton(QWidget* parent)
    : PLLibraryHeaderOptionsButton(parent)
{
    setDrawsButton(false);
}

QRectF PLGroupHeaderButton::buttonRectForCellRect(const QRectF& cellRect)
{
    // A cell 200 wide at the origin gives x 189 to 200 and y 13 to 24.
    return { cellRect.x() + cellRect.width() - 11, cellRect.y() + 13, 11, 11 };
}

void PLGroupHeaderButton::drawDownArrowInRect(QPainter& painter, const QRectF& rect, bool dark)
{
    static const std::shared_ptr<PLImage> chevron = PLImage::imageNamed(QStringLiteral("chevron.down"));
    if (!chevron)
        return;
    QImage image = chevron->image();
    setTemplateImage(image, true);
    image = tintedImageWithColor(image, dark ? QColor(Qt::white) : QColor(Qt::black));
    painter.save();
    painter.setOpacity(0.6);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // From an 11 × 11 rectangle at y = 13 this makes a 10 × 7 image at y = 5.5.
    painter.drawImage(QRectF(rect.x(), rect.y() - 7.5, rect.width() - 1, rect.height() - 4), image);
    painter.restore();
}

void PLGroupHeaderButton::paintEvent(QPaintEvent* event)
{
    PLLibraryHeaderOptionsButton::paintEvent(event);
    if (!drawsButton())
        return;
    QPainter painter(this);
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    drawDownArrowInRect(painter, buttonRectForCellRect(QRectF(rect())), dark);
}
