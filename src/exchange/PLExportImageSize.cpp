/*
 * Measures a picture before it is drawn and refuses it when a side exceeds the format's limit or
 * its area exceeds the pixel budget. The scale search repeats that same test, so an offered scale
 * passes the export's own check.
 */
#include "exchange/PLExportImageSize.h"

#include "platform/PLLocalizedString.h"

#include <algorithm>
#include <cmath>

namespace {

QString exportText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLExportPropsSheetStrings"), QLatin1String(key));
}

} // namespace

int exportImageMaxSide(const QString& extension)
{
    // The JPEG library's and GIF's own limits, and the PNG library's default limit on a side.
    if (extension == QLatin1String("jpg"))
        return 65500;
    if (extension == QLatin1String("gif"))
        return 65535;
    if (extension == QLatin1String("png"))
        return 1'000'000;
    return 0;
}

QSize exportImagePixelSize(const QSizeF& points, double scale)
{
    if (points.isEmpty() || !(scale > 0))
        return {};
    const auto side = [scale](double length) {
        // Part pixels round up: 100.2 points at 0.5 give 51. The cap comes before the cast,
        // because converting a larger double to int is undefined.
        return int(std::min(std::ceil(length * scale), double(std::numeric_limits<int>::max())));
    };
    return QSize(side(points.width()), side(points.height()));
}

QString exportImageRefusal(const QSize& pixels, const QString& extension)
{
    const int maxSide = exportImageMaxSide(extension);
    if (maxSide > 0 && std::max(pixels.width(), pixels.height()) > maxSide) {
        return exportText("PLExportPictureTooLargeForFormat")
            .arg(pixels.width())
            .arg(pixels.height())
            .arg(extension.toUpper())
            .arg(maxSide);
    }
    // The product is taken in 64 bits, as two large sides overflow an int. Exactly 12000 by 10000
    // still passes.
    if (qint64(pixels.width()) * qint64(pixels.height()) > PLExportImagePixelBudget) {
        return exportText("PLExportPictureTooLargeForMemory")
            .arg(pixels.width())
            .arg(pixels.height())
            .arg(PLExportImagePixelBudget / 1'000'000);
    }
    return {};
}

double exportImageScaleThatFits(const QSizeF& points, const QString& extension)
{
    // Counting down makes the first fit the largest: a JPEG 100000 points wide and 500 high gets
    // 0.65, as 66000 pixels exceed 65500.
    for (int percent = 100; percent >= 1; --percent) {
        if (exportImageRefusal(exportImagePixelSize(points, percent / 100.0), extension).isEmpty())
            return percent / 100.0;
    }
    return 0;
}
