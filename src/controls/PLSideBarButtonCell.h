#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

/// The pure geometry of the side bar: buttons stacked from the top, and the selection triangle beside the
/// selected one.
namespace PLSideBarGeometry {

constexpr double kButtonHeight = 60.0;
constexpr QSizeF kSelectionImageSize { 12.0, 22.0 };

/// The frame of the button of a row (y down from the top of the bar).
QRectF buttonRect(int row, double barWidth, double buttonHeight = kButtonHeight);
/// The height the buttons take.
double matrixHeight(int rows, double buttonHeight = kButtonHeight);
/// Where the triangle goes for the selected row: at the button's right edge, centred on it.
QRectF selectionImageRect(int selectedRow, double barWidth, double buttonHeight = kButtonHeight);

} // namespace PLSideBarGeometry

/// The drawing of one side-bar button: a dark face (lighter while off), lines along the bottom and the right
/// side, a gradient along the top while on, the image above the title. Off, the title is light grey and the
/// alternate image (a darker copy when none was given) stands for the image.
class PLSideBarButtonCell
{
public:
    PLSideBarButtonCell() = default;

    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    const QImage& image() const { return m_image; }
    /// Sets the image; without an alternate image given, the alternate becomes a darker copy.
    void setImage(const QImage& image);
    const QImage& alternateImage() const { return m_alternateImage; }
    void setAlternateImage(const QImage& image) { m_alternateImage = image; }
    /// The title colour of the drawing while on (white unless set).
    const QColor& textColor() const { return m_textColor; }
    void setTextColor(const QColor& color) { m_textColor = color; }

    /// The face grey: 54/255 on, 65/255 off.
    static QColor faceColor(bool on);
    /// The image darkened by black at 0.33, transparent parts staying transparent.
    static QImage darkenedImage(const QImage& image);

    void drawWithFrame(QPainter& painter, const QRectF& frame, bool on) const;
    void drawBezelWithFrame(QPainter& painter, const QRectF& frame, bool on) const;

private:
    QString m_title;
    QImage m_image;
    QImage m_alternateImage;
    QColor m_textColor = Qt::white;
};

/// The background of the bar and its triangle.
namespace PLSideBarRenderer {

/// 60/255, opaque.
QColor backgroundColor();
/// The process's noise texture: one image, made once from a fixed seed.
const QImage& noiseImage();
/// Fills `rect` with the background and adds the noise over `bounds` at `noiseAlpha` (nothing at 0).
void drawBackground(QPainter& painter, const QRectF& rect, const QRectF& bounds, double noiseAlpha);
/// The 12 x 22 triangle pointing left, light grey with a dark edge.
QImage buildSelectionImage(double devicePixelRatio = 1.0);

} // namespace PLSideBarRenderer
