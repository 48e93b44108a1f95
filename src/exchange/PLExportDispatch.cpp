/*
 * Turns one set of export options into the bytes of a foreign format and puts them at the path.
 * XML streams straight into the atomic write; the other formats are built whole in memory, so an
 * empty result is refused before the old file is touched. A picture passes a size check, is drawn
 * by the window controller and is then encoded by its extension. The error is filled where the
 * refusal happens, and the callers above pass the false or empty result on without setting
 * another.
 */
#include "exchange/PLExportDispatch.h"

#include "exchange/PLExportImageSize.h"
#include "exchange/PLExportOptions.h"
#include "exchange/PLProjectICalendar.h"
#include "exchange/PLProjectMSPDI.h"
#include "exchange/PLProjectOPML.h"
#include "exchange/PLProjectTextExport.h"
#include "foundation/PLTextEscaping.h"
#include "model/project/PLDocumentWindowControllerInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLError.h"
#include "platform/PLImageFiles.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLSafeFile.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSizeF>

namespace {

QString exportText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLExportPropsSheetStrings"), QLatin1String(key));
}

/// Nothing was written: the reason, and the old file stays as it was.
bool refuse(PLError* error, const char* reasonKey, const QString& path)
{
    setError(error, PLError::damagedFile(exportText(reasonKey), exportText("PLExportFailed"), path));
    return false;
}

QByteArray tiffWithDefaults(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QImageWriter writer(&buffer, "tiff");
    // A failed write can leave part of a picture in the buffer, so the bytes count only when the
    // writer reports success.
    return writer.write(image) ? data : QByteArray();
}

/// The whole view's picture at the chosen scale, or null with the reason when the format or memory cannot
/// hold it: the check comes before anything is drawn, and a picture is never cut to fit.
QImage exportedViewPicture(const PLDocumentWindowControllerInterface& window, const QString& extension,
    const QVariantMap& options, QString* reason)
{
    const double scale = options.value(PLExportOptionImageScale, 1.0).toDouble();
    // The size is worked out from the view's measure alone, without drawing. An empty size, from
    // an empty view or a scale that is not above zero, skips the check and leaves the answer and
    // its reason to the window.
    const QSize pixels = exportImagePixelSize(window.imagePictureSize(), scale);
    if (!pixels.isEmpty()) {
        *reason = exportImageRefusal(pixels, extension);
        if (!reason->isEmpty())
            return {};
    }
    return window.imageRepresentationAtScale(scale, reason);
}

} // namespace

bool isPictureExportExtension(const QString& extension)
{
    static const QStringList written { QStringLiteral("csv"), QStringLiteral("mpp"), QStringLiteral("xml"),
        QStringLiteral("ics"), QStringLiteral("opml"), QStringLiteral("pdf") };
    // The comparison is exact, so "PDF" in capitals counts as a picture. A new writer's extension
    // has to be added here as well as to the dispatch below, or the scale offer treats it as a
    // picture export.
    return !written.contains(extension);
}

double exportImageScaleToOffer(const PLDocumentWindowControllerInterface& window, const QVariantMap& options)
{
    const QString extension = options.value(PLExportOptionFileExtension).toString();
    if (!isPictureExportExtension(extension))
        return 0;
    const QSizeF points = window.imagePictureSize();
    const double scale = options.value(PLExportOptionImageScale, 1.0).toDouble();
    // A view without a size passes this test too and gives 0, since there is nothing to scale
    // down.
    if (exportImageRefusal(exportImagePixelSize(points, scale), extension).isEmpty())
        return 0;
    return exportImageScaleThatFits(points, extension);
}

QByteArray exportMPPFileWithOptions(PLProject& /*project*/, const QVariantMap& /*options*/)
{
    // The program cannot write the binary format; the sheet never offers it.
    return {};
}

QByteArray encodedImageForExtension(const QImage& image, const QString& extension)
{
    if (image.isNull())
        return {};
    if (extension == QLatin1String("tiff"))
        return encodedBitmapData(image, PLBitmapFileType::TIFF);
    if (extension == QLatin1String("bmp"))
        return encodedBitmapData(image, PLBitmapFileType::BMP);
    if (extension == QLatin1String("gif"))
        return encodedBitmapData(image, PLBitmapFileType::GIF);
    if (extension == QLatin1String("jpg"))
        return encodedBitmapData(image, PLBitmapFileType::JPEG);
    if (extension == QLatin1String("png"))
        return encodedBitmapData(image, PLBitmapFileType::PNG);
    return tiffWithDefaults(image);
}

namespace {

/// The bytes of an export made whole before it is written; null with the error when there are none.
QByteArray exportedData(
    PLProject& project, const QString& extension, const QVariantMap& options, const QString& path, PLError* error)
{
    QByteArray data;
    // Each branch may replace this key, so that the one check at the end can name the fitting
    // reason.
    const char* emptyReason = "PLExportNoData";
    if (extension == QLatin1String("csv")) {
        data = exportTextFileWithOptions(project, options);
    } else if (extension == QLatin1String("mpp")) {
        data = exportMPPFileWithOptions(project, options);
        emptyReason = "PLExportMPPUnavailable";
    } else if (extension == QLatin1String("ics")) {
        data = exportICalFileWithOptions(project, options);
    } else if (extension == QLatin1String("opml")) {
        data = exportOPMLFileWithOptions(project, options);
    } else {
        PLDocumentWindowControllerInterface* window = project.controller();
        emptyReason = "PLExportNoPicture";
        if (window && extension == QLatin1String("pdf")) {
            data = window->singlePagePdfRepresentation();
        } else if (window) {
            QString reason;
            const QImage image = exportedViewPicture(*window, extension, options, &reason);
            // The refusal already carries its own text. Returning here keeps the general reason at
            // the end from overwriting it; a null picture without a reason goes on and ends as
            // "PLExportNoPicture".
            if (image.isNull() && !reason.isEmpty()) {
                setError(error, PLError::damagedFile(reason, exportText("PLExportFailed"), path));
                return {};
            }
            data = encodedImageForExtension(image, extension);
            // Here a picture existed and the encoder gave nothing, which is a different failure
            // from having no picture at all.
            if (data.isEmpty() && !image.isNull())
                emptyReason = "PLExportPictureNotEncoded";
        }
    }
    if (data.isEmpty())
        refuse(error, emptyReason, path);
    return data;
}

} // namespace

bool exportDataWithUrl(
    PLProject& project, const QString& path, const QVariantMap& options, PLError* error, QString* notice)
{
    const QString extension = options.value(PLExportOptionFileExtension).toString();
    // Created before a writer runs and asked for its count after the write, so it has to span both
    // branches.
    const PLXmlLeftOutCharacters leftOut;
    bool written = false;
    if (extension == QLatin1String("xml")) {
        // Written into the file as it is made: a large project's document is never held whole.
        written = writeFileAtomically(
            path, [&](QIODevice& device, QString*) { return exportXMLFileToDevice(project, device, options); }, error);
    } else {
        const QByteArray data = exportedData(project, extension, options, path, error);
        // Empty data means the error is already set; stopping there keeps an empty file from
        // replacing the old one.
        written = !data.isEmpty() && writeFileAtomically(data, path, error);
    }
    if (!written)
        return false;
    // Without left-out characters the caller's notice keeps whatever it held before the call.
    if (notice && leftOut.count() > 0)
        *notice = exportText("PLExportCharactersLeftOut");
    return true;
}
