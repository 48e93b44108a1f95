/*
 * Decides whether dragged data may hold an image and turns a drop or a chosen file into one.
 * Acceptance looks at the offered formats and addresses without decoding, so an accepted drop can
 * still give a null image. The drop is tried as encoded data first, then as a local file, then as
 * a decoded image.
 */
#include "printing/ui/PLPrintImageDrop.h"

#include "platform/PLError.h"
#include "platform/PLImageFiles.h"

#include <QMimeData>
#include <QUrl>

namespace {

// TIFF first, then PDF (read as its first page), then what other programs offer.
const QStringList imageDataTypes
    = { QStringLiteral("image/tiff"), QStringLiteral("application/pdf"), QStringLiteral("image/png"),
          QStringLiteral("image/jpeg"), QStringLiteral("image/bmp"), QStringLiteral("image/gif") };

} // namespace

bool printImageDropIsAcceptable(const QMimeData* data)
{
    if (!data)
        return false;
    if (data->hasImage())
        return true;
    for (const QString& type : imageDataTypes) {
        if (data->hasFormat(type))
            return true;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return true;
    }
    return false;
}

QImage printImageFromFile(const QString& path, QString* error)
{
    PLError failure;
    QImage image = readImageFile(path, &failure);
    if (image.isNull() && error)
        *error = failure.localizedDescription();
    return image;
}

QImage printImageFromDrop(const QMimeData* data, QString* error)
{
    if (!data)
        return {};
    for (const QString& type : imageDataTypes) {
        if (!data->hasFormat(type))
            continue;
        PLError failure;
        QImage image = readImageData(data->data(type), &failure);
        // The first type that decodes wins; a failed one leaves its reason in error and the next
        // is tried.
        if (!image.isNull())
            return image;
        if (error)
            *error = failure.localizedDescription();
    }
    for (const QUrl& url : data->urls()) {
        // The first local file settles the result, even when reading it fails.
        if (url.isLocalFile())
            return printImageFromFile(url.toLocalFile(), error);
    }
    // An image another program put there already decoded.
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        // This image did not pass through the readers above, so its size is checked here, in 64
        // bits.
        const qint64 bytes = qint64(image.sizeInBytes());
        if (!image.isNull() && bytes <= qint64(PLImageFileAllocationLimitMB) * 1024 * 1024)
            return image;
    }
    return {};
}
