#pragma once

#include "platform/PLCoding.h"

#include <QImage>
#include <QString>

#include <memory>

/// The archivable picture of entries, indicators and print settings. It archives its image as PNG data
/// under "PLImageData"; an image that does not decode leaves the object without picture.
class PLImage : public PLCoding
{
public:
    /// Wraps a new empty image.
    PLImage() = default;
    explicit PLImage(const QImage& image);

    static bool supportsSecureCoding() { return true; }
    static QString className() { return QStringLiteral("PLImage"); }
    /// Makes PLImage known to archive readers by its class name.
    static void registerArchiveClass();

    /// The application's image of that name (a resource under :/images), or null when there is none.
    static std::shared_ptr<PLImage> imageNamed(const QString& name);
    /// Wraps the image; a null image gives null.
    static std::shared_ptr<PLImage> imageWithImage(const QImage& image);

    const QImage& image() const { return m_image; }
    void setImage(const QImage& image) { m_image = image; }

    /// A new wrapper sharing the same image.
    std::shared_ptr<PLImage> copy() const;

    /// The PNG data that is archived, empty for a null image.
    static QByteArray pngData(const QImage& image);

    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    QImage m_image;
};
