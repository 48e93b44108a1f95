#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

/// The icon of a file type (an extension such as "pdf", or a MIME type name) from the installed provider,
/// cached per type for the process. A type without icon is cached too and answers a null image; an empty
/// type, or no provider, gives null.
QImage imageForFileType(const QString& fileType);

/// Replaces the source of file-type icons and empties the cache. Icons are drawn from the desktop's icon
/// theme, which needs the widget layer: the application installs that provider at start-up; tests install
/// their own.
void setFileTypeIconProvider(std::function<QImage(const QString& fileType)> provider);

/// The names of the desktop theme's icons for a file type, best first (the MIME type's own icon, then its
/// generic one); empty for an unknown type.
QStringList iconNamesForFileType(const QString& fileType);

/// Draws the whole image into the rectangle upside down, for painters whose y axis points up.
void drawFlippedInRect(QPainter& painter, const QImage& image, const QRectF& rect,
    QPainter::CompositionMode operation = QPainter::CompositionMode_SourceOver, qreal fraction = 1.0);

/// A 32-bit RGBA copy (8 bits per sample, with alpha) of the image at its size; null when the width or
/// height is below 1.
QImage bitmapImageRepresentation(const QImage& image);

/// JPEG data of the image with a compression factor from 0 (smallest) to 1 (best quality).
QByteArray jpgDataWithCompression(const QImage& image, double compression);

/// Template images are shapes drawn in the colour of their surroundings; the flag travels with the image.
bool isTemplateImage(const QImage& image);
void setTemplateImage(QImage& image, bool isTemplate);

/// A template image's shape filled with the colour, no longer a template. An invalid colour only clears
/// the flag. A non-template image is returned itself.
QImage tintedImageWithColor(const QImage& image, const QColor& color);
