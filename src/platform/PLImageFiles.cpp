#include "platform/PLImageFiles.h"

#include "platform/PLLocalizedString.h"
#include "platform/PLSafeFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <gif_lib.h>
#include <poppler-qt6.h>
#include <vector>

// Reading and writing the images of entries: the system's encoders of Qt for TIFF, BMP, JPEG and PNG, giflib for
// GIF (Qt reads GIF but does not write it), Poppler for the first page of a PDF read as an image.

namespace {

int appendGifBytes(GifFileType* file, const GifByteType* bytes, int length)
{
    static_cast<QByteArray*>(file->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

QByteArray encodedGifData(const QImage& source)
{
    if (source.isNull() || source.width() > 0xFFFF || source.height() > 0xFFFF)
        return {};
    // GIF has no partial transparency: the image is laid on white, then reduced to a palette of its own.
    QImage flat(source.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QImage argb = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < flat.height(); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            auto* out = reinterpret_cast<QRgb*>(flat.scanLine(y));
            for (int x = 0; x < flat.width(); ++x) {
                const QRgb p = in[x];
                const int a = qAlpha(p);
                out[x] = qRgb(qRed(p) + 255 - a, qGreen(p) + 255 - a, qBlue(p) + 255 - a);
            }
        }
    }
    const QImage indexed = flat.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AutoColor);
    const QList<QRgb> table = indexed.colorTable();
    if (table.isEmpty() || table.size() > 256)
        return {};
    // giflib wants a power of two entries.
    std::vector<GifColorType> colors(256, GifColorType { 0, 0, 0 });
    for (qsizetype i = 0; i < table.size(); ++i)
        colors[size_t(i)]
            = GifColorType { GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])), GifByteType(qBlue(table[i])) };
    ColorMapObject* map = GifMakeMapObject(256, colors.data());
    if (!map)
        return {};
    QByteArray data;
    int error = 0;
    GifFileType* file = EGifOpen(&data, appendGifBytes, &error);
    bool written = file != nullptr;
    if (file) {
        EGifSetGifVersion(file, true);
        written = EGifPutScreenDesc(file, indexed.width(), indexed.height(), 8, 0, map) == GIF_OK
            && EGifPutImageDesc(file, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
        std::vector<GifPixelType> line(size_t(indexed.width()));
        for (int y = 0; written && y < indexed.height(); ++y) {
            const uchar* row = indexed.constScanLine(y);
            std::copy(row, row + indexed.width(), line.begin());
            written = EGifPutLine(file, line.data(), indexed.width()) == GIF_OK;
        }
        if (EGifCloseFile(file, &error) != GIF_OK)
            written = false;
    }
    GifFreeMapObject(map);
    return written ? data : QByteArray();
}

QByteArray encodedQtData(const QImage& image, const char* format, int quality, int compression)
{
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (compression >= 0)
        writer.setCompression(compression);
    if (!writer.write(image))
        return {};
    return data;
}

QString imageFileErrorText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QLatin1String(key));
}

// A PDF file may carry up to 1024 bytes of anything before its header.
constexpr qint64 pdfHeaderSearchLength = 1024;

bool looksLikePdf(const QByteArray& start)
{
    return start.left(pdfHeaderSearchLength).contains("%PDF-");
}

void ignorePopplerMessage(const QString&, const QVariant&)
{ }

// The first page at one pixel per point: the print layout measures an image's pixels as points, so the page
// keeps its printed size, as an image file of that size would.
QImage readPdfFirstPage(const QByteArray& data, const QString& path, PLError* error)
{
    const auto refuse = [&](const QString& reason) {
        setError(error, PLError::damagedFile(reason, imageFileErrorText("ImageCouldNotBeRead"), path));
        return QImage();
    };
    // Poppler reports each damaged object on stderr; a damaged file is refused as a whole instead. Set once, so
    // that readers on several threads do not race on Poppler's global.
    static const bool quiet = [] {
        Poppler::setDebugErrorFunction(ignorePopplerMessage, QVariant());
        return true;
    }();
    Q_UNUSED(quiet);
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(data);
    if (!document)
        return refuse(QStringLiteral("The PDF document could not be read."));
    if (document->isLocked())
        return refuse(QStringLiteral("The PDF document is protected by a password."));
    if (document->numPages() < 1)
        return refuse(QStringLiteral("The PDF document has no pages."));
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    if (!page)
        return refuse(QStringLiteral("The first page of the PDF document could not be read."));
    const QSizeF size = page->pageSizeF();
    const double width = std::ceil(size.width());
    const double height = std::ceil(size.height());
    if (!(width >= 1 && height >= 1))
        return refuse(QStringLiteral("The first page of the PDF document is empty."));
    // Four bytes a pixel, the same limit that the image reader keeps.
    if (width * height * 4 > double(PLImageFileAllocationLimitMB) * 1024 * 1024)
        return refuse(QStringLiteral("The first page of the PDF document is too large to be read as an image."));
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    const QImage image = page->renderToImage(72.0, 72.0);
    if (image.isNull())
        return refuse(QStringLiteral("The first page of the PDF document could not be drawn."));
    return image;
}

} // namespace

PLBitmapFileType bitmapFileTypeForChosenFormat(const QString& format)
{
    if (format == QLatin1String("bmp"))
        return PLBitmapFileType::BMP;
    if (format == QLatin1String("gif"))
        return PLBitmapFileType::GIF;
    if (format == QLatin1String("jpg"))
        return PLBitmapFileType::JPEG;
    if (format == QLatin1String("png"))
        return PLBitmapFileType::PNG;
    return PLBitmapFileType::TIFF;
}

QByteArray encodedBitmapData(const QImage& image, PLBitmapFileType type)
{
    if (image.isNull())
        return {};
    switch (type) {
    case PLBitmapFileType::TIFF:
        // Compression 0: none.
        return encodedQtData(image, "tiff", -1, 0);
    case PLBitmapFileType::BMP:
        return encodedQtData(image, "bmp", -1, -1);
    case PLBitmapFileType::GIF:
        return encodedGifData(image);
    case PLBitmapFileType::JPEG:
        return encodedQtData(image.convertToFormat(QImage::Format_RGB32), "jpeg", 100, -1);
    case PLBitmapFileType::PNG:
        return encodedQtData(image, "png", -1, -1);
    }
    return {};
}

bool writeBitmapFile(const QImage& image, PLBitmapFileType type, const QString& path, PLError* error)
{
    const QByteArray data = encodedBitmapData(image, type);
    if (data.isEmpty()) {
        setError(error, PLError::damagedFile(imageFileErrorText("ImageCouldNotBeEncoded"), {}, path));
        return false;
    }
    return writeFileAtomically(data, path, error);
}

QImage readImageFile(const QString& path, PLError* error)
{
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && looksLikePdf(file.peek(pdfHeaderSearchLength))) {
            // The document is read whole; one larger than the pixel limit is no sensible image.
            if (file.size() > qint64(PLImageFileAllocationLimitMB) * 1024 * 1024) {
                setError(error,
                    PLError::damagedFile(QStringLiteral("The PDF document is too large to be read as an image."),
                        imageFileErrorText("ImageCouldNotBeRead"), path));
                return {};
            }
            return readPdfFirstPage(file.readAll(), path, error);
        }
    }
    QImageReader reader(path);
    reader.setAllocationLimit(PLImageFileAllocationLimitMB);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        setError(error, PLError::damagedFile(reader.errorString(), imageFileErrorText("ImageCouldNotBeRead"), path));
    }
    return image;
}

QImage readImageData(const QByteArray& data, PLError* error)
{
    if (looksLikePdf(data))
        return readPdfFirstPage(data, {}, error);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(PLImageFileAllocationLimitMB);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        setError(error, PLError::damagedFile(reader.errorString(), imageFileErrorText("ImageCouldNotBeRead"), {}));
    return image;
}
