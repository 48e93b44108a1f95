/*
 * Paints one card in layers: the shadow or nothing, the white rounded card, the outline of a
 * selected card, and the picture on top. The shadow is drawn as a black rounded shape, softened by
 * three passes of cardShadowBlurAlpha and kept in a cache by card size and margin. The cache is
 * shared by all callers and guarded by a mutex. The caller's painter settings are saved first and
 * restored at the end.
 */
#include "document/PLTemplateCardRenderer.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// One box-blur pass over the alpha of a premultiplied picture, horizontally then vertically.
void cardShadowBlurAlpha(QImage& image, int radius)
{
    if (radius < 1)
        return;
    const int w = image.width();
    const int h = image.height();
    // The horizontal pass reads alpha and writes out, the vertical pass reads out and writes
    // alpha, so neither averages values it has already blurred.
    std::vector<int> alpha(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * w + x] = qAlpha(line[x]);
    }
    std::vector<int> out(alpha.size());
    const int span = 2 * radius + 1;
    for (int y = 0; y < h; ++y) {
        int sum = 0;
        // The window for x = 0; positions left of the picture repeat its edge pixel.
        for (int x = -radius; x <= radius; ++x)
            sum += alpha[size_t(y) * w + std::clamp(x, 0, w - 1)];
        for (int x = 0; x < w; ++x) {
            out[size_t(y) * w + x] = sum / span;
            // Slides the window on by one. With radius 2 the step from x = 4 to x = 5 adds pixel 7
            // and drops pixel 2.
            sum += alpha[size_t(y) * w + std::min(x + radius + 1, w - 1)]
                - alpha[size_t(y) * w + std::max(x - radius, 0)];
        }
    }
    for (int x = 0; x < w; ++x) {
        int sum = 0;
        for (int y = -radius; y <= radius; ++y)
            sum += out[size_t(std::clamp(y, 0, h - 1)) * w + x];
        for (int y = 0; y < h; ++y) {
            alpha[size_t(y) * w + x] = sum / span;
            sum += out[size_t(std::min(y + radius + 1, h - 1)) * w + x] - out[size_t(std::max(y - radius, 0)) * w + x];
        }
    }
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int a = alpha[size_t(y) * w + x];
            // Colour 0 is valid premultiplied at any alpha, and the shadow is black.
            line[x] = qRgba(0, 0, 0, a);
        }
    }
}

} // namespace

QImage PLTemplateCardRenderer::shadowImage(const QSizeF& cardSize, double margin)
{
    static QMutex mutex;
    static QHash<QString, QImage> cache;
    const QString key = QStringLiteral("%1x%2+%3").arg(cardSize.width()).arg(cardSize.height()).arg(margin);
    QMutexLocker locker(&mutex);
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    const QSize size(int(std::ceil(cardSize.width() + 2 * margin)), int(std::ceil(cardSize.height() + 2 * margin)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The shadow colour: black at a third.
        painter.setBrush(QColor(0, 0, 0, 85));
        painter.drawRoundedRect(QRectF(QPointF(margin, margin), cardSize), cardRadius, cardRadius);
    }
    // Three box passes come close to the gaussian of the blur radius.
    const int pass = std::max(1, int(std::lround(shadowBlur / 3.0)));
    for (int i = 0; i < 3; ++i)
        cardShadowBlurAlpha(image, pass);
    cache.insert(key, image);
    return image;
}

void PLTemplateCardRenderer::paint(
    QPainter& painter, const QRectF& imageFrame, const QImage& image, bool selected, const QColor& highlight)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect(imageFrame);
    if (!selected) {
        const double margin = std::ceil(shadowBlur) + 2;
        painter.drawImage(QPointF(card.x() - margin + shadowOffsetX, card.y() - margin + shadowOffsetY),
            shadowImage(card.size(), margin));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(card, cardRadius, cardRadius);
    if (selected) {
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on its path: 4 wide at 4 points out, it covers 2 to 6 points from the
        // picture.
        painter.setPen(QPen(highlight, outlineWidth));
        painter.drawRoundedRect(outlineRect(imageFrame), cardRadius, cardRadius);
    }
    if (!image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(imageFrame, image, QRectF(image.rect()));
    }
    painter.restore();
}
