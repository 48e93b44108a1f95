#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

class QPainter;

/// Paints a card of the template chooser: a white card 2.5 points around the picture with a soft shadow
/// (blur 4.7, 1.63 points down and to the right) or, when selected, without shadow and with a 4-point
/// rounded outline in the highlight colour 4 points around the picture; then the picture.
class PLTemplateCardRenderer
{
public:
    static constexpr double cardRadius = 6;
    static constexpr double cardInset = 2.5;
    static constexpr double outlineInset = 4;
    static constexpr double outlineWidth = 4;
    static constexpr double shadowBlur = 4.7;
    /// y-down: down and to the right.
    static constexpr double shadowOffsetX = 1.63;
    static constexpr double shadowOffsetY = 1.63;

    static QRectF cardRect(const QRectF& imageFrame)
    {
        return imageFrame.adjusted(-cardInset, -cardInset, cardInset, cardInset);
    }
    static QRectF outlineRect(const QRectF& imageFrame)
    {
        return imageFrame.adjusted(-outlineInset, -outlineInset, outlineInset, outlineInset);
    }

    static void paint(
        QPainter& painter, const QRectF& imageFrame, const QImage& image, bool selected, const QColor& highlight);

    /// The rounded white shape blurred into a shadow picture, the colour at a third (cached per size).
    static QImage shadowImage(const QSizeF& cardSize, double margin);
};
