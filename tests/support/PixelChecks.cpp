#include "PixelChecks.h"

#include "TestImages.h"

#include <cstdlib>

namespace {

QString colorText(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

::testing::AssertionResult failureWithImage(const QImage& image, const QString& imageName, const QString& what)
{
    const QString path = saveTestImage(image, imageName);
    return ::testing::AssertionFailure() << what.toStdString() << " (image: "
                                         << (path.isEmpty() ? std::string("not written") : path.toStdString()) << ")";
}

bool pointInside(const QImage& image, QPoint point)
{
    return image.rect().contains(point);
}

} // namespace

bool colorsMatch(const QColor& actual, const QColor& expected, int tolerance)
{
    const QColor a = actual.toRgb();
    const QColor e = expected.toRgb();
    return std::abs(a.red() - e.red()) <= tolerance && std::abs(a.green() - e.green()) <= tolerance
        && std::abs(a.blue() - e.blue()) <= tolerance && std::abs(a.alpha() - e.alpha()) <= tolerance;
}

::testing::AssertionResult pixelIs(
    const QImage& image, QPoint point, const QColor& expected, int tolerance, const QString& imageName)
{
    if (!pointInside(image, point))
        return failureWithImage(
            image, imageName, QStringLiteral("point (%1, %2) lies outside the image").arg(point.x()).arg(point.y()));
    const QColor actual = image.pixelColor(point);
    if (colorsMatch(actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    return failureWithImage(image, imageName,
        QStringLiteral("pixel (%1, %2) is %3, expected %4 within %5")
            .arg(point.x())
            .arg(point.y())
            .arg(colorText(actual), colorText(expected))
            .arg(tolerance));
}

::testing::AssertionResult pixelIsNot(
    const QImage& image, QPoint point, const QColor& unexpected, int tolerance, const QString& imageName)
{
    if (!pointInside(image, point))
        return failureWithImage(
            image, imageName, QStringLiteral("point (%1, %2) lies outside the image").arg(point.x()).arg(point.y()));
    const QColor actual = image.pixelColor(point);
    if (!colorsMatch(actual, unexpected, tolerance))
        return ::testing::AssertionSuccess();
    return failureWithImage(image, imageName,
        QStringLiteral("pixel (%1, %2) is %3, which it should not be")
            .arg(point.x())
            .arg(point.y())
            .arg(colorText(actual)));
}

::testing::AssertionResult areaHoldsDrawing(
    const QImage& image, const QRect& area, const QColor& background, int tolerance, const QString& imageName)
{
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (!colorsMatch(image.pixelColor(x, y), background, tolerance))
                return ::testing::AssertionSuccess();
        }
    }
    return failureWithImage(image, imageName,
        QStringLiteral("area (%1, %2, %3 x %4) holds only the background %5")
            .arg(area.x())
            .arg(area.y())
            .arg(area.width())
            .arg(area.height())
            .arg(colorText(background)));
}

::testing::AssertionResult areaIsFilledWith(
    const QImage& image, const QRect& area, const QColor& expected, int tolerance, const QString& imageName)
{
    if (!image.rect().contains(area))
        return failureWithImage(image, imageName, QStringLiteral("the area lies partly outside the image"));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor actual = image.pixelColor(x, y);
            if (!colorsMatch(actual, expected, tolerance))
                return failureWithImage(image, imageName,
                    QStringLiteral("pixel (%1, %2) is %3, expected %4 within %5")
                        .arg(x)
                        .arg(y)
                        .arg(colorText(actual), colorText(expected))
                        .arg(tolerance));
        }
    }
    return ::testing::AssertionSuccess();
}
