/*
 * Helpers around QImage: icons looked up by file type, flipped drawing, conversion to plain
 * bitmaps and JPEG data, and tinting of template images. Icons come from a replaceable provider
 * through a process-wide cache guarded by a mutex. The template mark travels as a text entry
 * inside the image itself, and tinting acts only on images that carry it.
 */
#include "foundation/PLImageExtensions.h"

#include <QBuffer>
#include <QHash>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QMutex>
#include <QMutexLocker>

#include <cmath>

namespace {

const QString templateImageKey = QStringLiteral("PLTemplateImage");

struct FileTypeIconCache
{
    QMutex mutex;
    std::function<QImage(const QString&)> provider;
    QHash<QString, QImage> images; // a null image records a type without icon
};

FileTypeIconCache& fileTypeIconCache()
{
    static FileTypeIconCache cache;
    return cache;
}

} // namespace

QImage imageForFileType(const QString& fileType)
{
    if (fileType.isEmpty())
        return {};
    FileTypeIconCache& cache = fileTypeIconCache();
    QMutexLocker locker(&cache.mutex);
    if (const auto found = cache.images.constFind(fileType); found != cache.images.cend())
        return found.value();
    // The provider runs with the mutex held, which is not recursive: a provider that calls back
    // into imageForFileType() would deadlock. Without a provider the null result is cached as
    // well, until a new provider is set.
    const QImage image = cache.provider ? cache.provider(fileType) : QImage();
    cache.images.insert(fileType, image);
    return image;
}

void setFileTypeIconProvider(std::function<QImage(const QString& fileType)> provider)
{
    FileTypeIconCache& cache = fileTypeIconCache();
    QMutexLocker locker(&cache.mutex);
    cache.provider = std::move(provider);
    // Icons and misses recorded under the previous provider must not outlive it.
    cache.images.clear();
}

QStringList iconNamesForFileType(const QString& fileType)
{
    if (fileType.isEmpty())
        return {};
    const QMimeDatabase database;
    QMimeType mimeType = database.mimeTypeForName(fileType);
    if (!mimeType.isValid()) {
        // Not a MIME type name, so it is taken as a file extension: "pdf" is looked up as
        // "file.pdf".
        const QList<QMimeType> candidates = database.mimeTypesForFileName(QStringLiteral("file.") + fileType);
        if (candidates.isEmpty())
            return {};
        mimeType = candidates.first();
    }
    return { mimeType.iconName(), mimeType.genericIconName() };
}

void drawFlippedInRect(
    QPainter& painter, const QImage& image, const QRectF& rect, QPainter::CompositionMode operation, qreal fraction)
{
    painter.save();
    // Moves the origin to the bottom edge, then mirrors y. For a rect with y 10 and height 20,
    // local 0 lands on 30 and local 20 on 10, so the image's top row is drawn at the bottom while
    // the rect stays in place.
    painter.translate(0, rect.y() + rect.height());
    painter.scale(1, -1);
    painter.setCompositionMode(operation);
    painter.setOpacity(painter.opacity() * fraction);
    painter.drawImage(QRectF(rect.x(), 0, rect.width(), rect.height()), image);
    painter.restore();
}

QImage bitmapImageRepresentation(const QImage& image)
{
    // The image's size in whole points.
    const QSizeF points = image.deviceIndependentSize();
    // Fractions are cut off: 101 pixels at a device pixel ratio of 2 are 50.5 points and give 50.
    // Less than one point either way gives a null image.
    const int width = int(std::floor(points.width()));
    const int height = int(std::floor(points.height()));
    if (width < 1 || height < 1)
        return {};
    QImage bitmap(width, height, QImage::Format_RGBA8888);
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(0, 0, width, height), image);
    painter.end();
    return bitmap;
}

QByteArray jpgDataWithCompression(const QImage& image, double compression)
{
    if (image.isNull())
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // Maps 0 to 1 onto Qt's quality of 0 to 100: 0.75 gives 75, and 1.7 is clamped to 100.
    writer.setQuality(int(std::lround(std::clamp(compression, 0.0, 1.0) * 100)));
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
        return {};
    return data;
}

bool isTemplateImage(const QImage& image)
{
    return image.text(templateImageKey) == QStringLiteral("1");
}

void setTemplateImage(QImage& image, bool isTemplate)
{
    image.setText(templateImageKey, isTemplate ? QStringLiteral("1") : QString());
}

QImage tintedImageWithColor(const QImage& image, const QColor& color)
{
    if (!isTemplateImage(image))
        return image;
    QImage tinted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (color.isValid()) {
        QPainter painter(&tinted);
        // SourceAtop keeps the alpha of the picture, so the colour fills its shape and transparent
        // pixels stay transparent.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(tinted.rect(), color);
        painter.end();
    }
    // Without the mark, a second tint returns the picture unchanged.
    setTemplateImage(tinted, false);
    return tinted;
}
