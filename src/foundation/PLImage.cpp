/*
 * Wraps a QImage so that it can be archived, and loads the application's own pictures from its
 * resources. Writing sends the picture through pngData() and stores the bytes under one key;
 * reading decodes the bytes found under that same key, so changing the key would cut off pictures
 * already archived.
 */
#include "foundation/PLImage.h"

#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

namespace {
const QString imageDataKey = QStringLiteral("PLImageData");
} // namespace

PLImage::PLImage(const QImage& image)
    : m_image(image)
{ }

void PLImage::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLImage>(className());
}

std::shared_ptr<PLImage> PLImage::imageNamed(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    const QString base = QStringLiteral(":/images/") + name;
    // The bare name goes first, so a name with its extension works too: "flag.png" is tried before
    // "flag.png.png". A file that exists but does not decode falls through to the next candidate.
    for (const QString& path : { base, base + QStringLiteral(".png"), base + QStringLiteral(".svg") }) {
        if (!QFile::exists(path))
            continue;
        QImage image(path);
        if (!image.isNull())
            return std::make_shared<PLImage>(image);
    }
    return nullptr;
}

std::shared_ptr<PLImage> PLImage::imageWithImage(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    return std::make_shared<PLImage>(image);
}

std::shared_ptr<PLImage> PLImage::copy() const
{
    return std::make_shared<PLImage>(m_image);
}

QByteArray PLImage::pngData(const QImage& image)
{
    if (image.isNull())
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return {};
    return data;
}

void PLImage::encodeWithCoder(PLArchiveWriter& coder) const
{
    const QByteArray data = pngData(m_image);
    // A null image or a failed encoding leaves the key out instead of storing empty bytes.
    if (!data.isEmpty())
        coder.encodeObject(QVariant(data), imageDataKey);
}

bool PLImage::initWithCoder(PLArchiveReader& coder)
{
    const QVariant value = coder.decodeObject(imageDataKey);
    if (value.metaType().id() != QMetaType::QByteArray)
        return false;
    // Decoding into a local keeps m_image as it was when the data is unusable.
    QImage image;
    if (!image.loadFromData(value.toByteArray()) || image.isNull())
        return false;
    m_image = image;
    return true;
}
