/*
 * Lays out and paints a side bar: stacked buttons, a grainy background and the triangle that marks
 * the selected row. The geometry functions all build on buttonRect, so rows, total height and
 * triangle agree as long as they get the same button height. A cell's drawWithFrame paints the
 * face and bezel first, then the image and title over them. The painting methods that take a
 * painter save and restore its state, so fonts, clips and blend modes don't reach the caller.
 */
#include "controls/PLSideBarButtonCell.h"

#include "platform/PLFontManager.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

namespace PLSideBarGeometry {

QRectF buttonRect(int row, double barWidth, double buttonHeight)
{
    return QRectF(0.0, row * buttonHeight, barWidth, buttonHeight);
}

// A negative row count is treated as no rows and gives 0.
double matrixHeight(int rows, double buttonHeight)
{
    return std::max(0, rows) * buttonHeight;
}

// For row 1 in a bar 100 wide with buttons 60 high, the cell spans y 60 to 120 and the 12 by 22
// image lands at (88, 79).
QRectF selectionImageRect(int selectedRow, double barWidth, double buttonHeight)
{
    const QRectF cell = buttonRect(selectedRow, barWidth, buttonHeight);
    return QRectF(cell.right() - kSelectionImageSize.width(), cell.center().y() - kSelectionImageSize.height() / 2.0,
        kSelectionImageSize.width(), kSelectionImageSize.height());
}

} // namespace PLSideBarGeometry

namespace {

// level runs from 0 to 255, but alpha is a fraction from 0 to 1.
QColor grey(int level, double alpha = 1.0)
{
    QColor color(level, level, level);
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

void PLSideBarButtonCell::setImage(const QImage& image)
{
    m_image = image;
    // An alternate image that is already there is kept, and a null image produces none.
    if (m_alternateImage.isNull() && !image.isNull())
        m_alternateImage = darkenedImage(image);
}

QColor PLSideBarButtonCell::faceColor(bool on)
{
    return grey(on ? 54 : 65);
}

QImage PLSideBarButtonCell::darkenedImage(const QImage& image)
{
    QImage darker = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&darker);
    // SourceAtop blends the black in but keeps the image's own alpha, so the shape is unchanged.
    // An opaque channel of 200 ends near 134.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(darker.rect(), grey(0, 0.33));
    return darker;
}

void PLSideBarButtonCell::drawBezelWithFrame(QPainter& painter, const QRectF& frame, bool on) const
{
    painter.save();
    painter.fillRect(frame, faceColor(on));
    // Without antialiasing the one-point lines stay crisp although they start at a half
    // coordinate.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double x = frame.x() + 0.5;
    const double w = frame.width() - 1.0;
    painter.fillRect(QRectF(x, frame.y() + frame.height() - 2.0, w, 1.0), grey(37));
    painter.fillRect(QRectF(x, frame.y() + frame.height() - 1.0, w, 1.0), grey(77));
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (on) {
        // The band reaches from 1.5 above the frame to 2.5 below its top. y grows downwards, so
        // the darker 42 lies at the lower end and the lighter 56 at the top.
        const QRectF band(-0.5, frame.y() - 1.5, frame.width() - 1.0, 4.0);
        QLinearGradient gradient(band.bottomLeft(), band.topLeft());
        gradient.setColorAt(0.0, grey(42));
        gradient.setColorAt(1.0, grey(56));
        painter.fillRect(band, gradient);
    }
    // The right-hand lines come last so that they run the full height, over the ends of the bottom
    // lines and the band.
    painter.fillRect(QRectF(frame.x() + frame.width() - 2.0, frame.y(), 1.0, frame.height()), grey(53, 0.8));
    painter.fillRect(QRectF(frame.x() + frame.width() - 1.0, frame.y(), 1.0, frame.height()), grey(18));
    painter.restore();
}

void PLSideBarButtonCell::drawWithFrame(QPainter& painter, const QRectF& frame, bool on) const
{
    painter.save();
    painter.fillRect(frame, faceColor(on));
    drawBezelWithFrame(painter, frame, on);
    const QImage& image = on || m_alternateImage.isNull() ? m_image : m_alternateImage;
    if (!image.isNull()) {
        // Leaves 5 points above and 20 below: in a frame 60 high the image gets y 5 to 40, and the
        // title's box starts at 37.
        const QRectF area(frame.x(), frame.y() + 5.0, frame.width(), frame.height() - 25.0);
        QSizeF size = QSizeF(image.size()) / image.devicePixelRatio();
        // Images are only ever shrunk: one of 64 by 64 points becomes 35 by 35 in a button 100 by
        // 60, while a smaller one keeps its size and is centred.
        if (size.width() > area.width() || size.height() > area.height())
            size.scale(area.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(area.center().x() - size.width() / 2.0, area.center().y() - size.height() / 2.0,
                              size.width(), size.height()),
            image);
    }
    painter.setFont(systemFontOfSize(11.0));
    painter.setPen(on ? m_textColor : grey(190));
    painter.drawText(QRectF(frame.x(), frame.y() + frame.height() - 23.0, frame.width(), 20.0),
        Qt::AlignHCenter | Qt::AlignVCenter, m_title);
    painter.restore();
}

namespace PLSideBarRenderer {

QColor backgroundColor()
{
    return grey(60);
}

// The local static is built on the first call and lives until the program ends, so the reference
// can be kept. Alpha is 255 throughout, which makes the premultiplied values equal to the plain
// ones.
const QImage& noiseImage()
{
    // No platform noise filter here: a fixed seed gives every run the same monochrome grain.
    static const QImage noise = [] {
        QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
        QRandomGenerator generator(0x51DEBA);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int level = int(generator.bounded(256));
                line[x] = qRgba(level, level, level, 255);
            }
        }
        return image;
    }();
    return noise;
}

void drawBackground(QPainter& painter, const QRectF& rect, const QRectF& bounds, double noiseAlpha)
{
    painter.save();
    painter.fillRect(rect, backgroundColor());
    if (noiseAlpha > 0.0) {
        painter.setClipRect(rect);
        // Plus adds the grain to the grey beneath, so noise can only brighten: at an alpha of 0.1
        // a white grain lifts 60 to about 86.
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        painter.setOpacity(noiseAlpha);
        QBrush texture(noiseImage());
        // Anchors the tiles to bounds rather than to rect, so that repainting a part of the bar
        // continues the same grain without a seam.
        texture.setTransform(QTransform::fromTranslate(bounds.x(), bounds.y()));
        painter.fillRect(bounds, texture);
    }
    painter.restore();
}

QImage buildSelectionImage(double devicePixelRatio)
{
    const QSize pixels = (PLSideBarGeometry::kSelectionImageSize * devicePixelRatio).toSize();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // Must be set before the painter is opened: the path below is in points, and at a ratio of 2
    // it then fills the 24 by 44 pixels.
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    // The upright side at x 13 lies beyond the image's width of 12, so its dark edge is cut off
    // and only the two slanted sides show one.
    path.moveTo(13, 0);
    path.lineTo(0, 11);
    path.lineTo(13, 22);
    path.closeSubpath();
    painter.fillPath(path, grey(252));
    painter.strokePath(path, QPen(grey(64), 1.0));
    return image;
}

} // namespace PLSideBarRenderer
