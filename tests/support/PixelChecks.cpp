/*
 * Checks rendered images and colors for tests, answering with gtest results that explain a
 * failure. Nearly all checks rest on one comparison of two colors, channel by channel within a
 * tolerance. The single-image checks look at a point or a rectangle, while the screen and paper
 * checks reduce each image to its ink, the pixels that differ from its own background, and compare
 * that. A failed image check also saves the picture and names its path in the message. The
 * contrast checks work on colors alone.
 */
#include "PixelChecks.h"

#include "TestImages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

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
    // The image is saved first so that the message can name its path; an empty path is reported as
    // "not written" and the check still fails with its own reason.
    const QString path = saveTestImage(image, imageName);
    return ::testing::AssertionFailure() << what.toStdString() << " (image: "
                                         << (path.isEmpty() ? std::string("not written") : path.toStdString()) << ")";
}

// The pixels that differ from the background: what a drawing put on it.
std::vector<bool> inkOf(const QImage& image, const QColor& background)
{
    // One flag per pixel, row after row: in an image 100 wide, the pixel (3, 2) has index 2 * 100
    // + 3 = 203. unmatchedInk uses the same layout.
    std::vector<bool> ink(size_t(image.width()) * size_t(image.height()), false);
    for (int y = 0; y < image.height(); ++y) {
        // A channel may be off by up to 8 and still count as background; a difference of 9 in one
        // channel makes the pixel ink.
        for (int x = 0; x < image.width(); ++x)
            ink[size_t(y) * size_t(image.width()) + size_t(x)] = !colorsMatch(image.pixelColor(x, y), background, 8);
    }
    return ink;
}

// How many ink pixels of `from` have no ink of `to` within `reach`; `count` receives the ink of `from`.
int64_t unmatchedInk(
    const std::vector<bool>& from, const std::vector<bool>& to, int width, int height, int reach, int64_t* count)
{
    int64_t unmatched = 0;
    *count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!from[size_t(y) * size_t(width) + size_t(x)])
                continue;
            // Counted before the search, so the total covers matched and unmatched ink and can
            // serve as the divisor of a share.
            ++*count;
            bool found = false;
            // Searches the square around the pixel, 3 x 3 for a reach of 1, and both loops end at
            // the first ink found.
            for (int dy = -reach; dy <= reach && !found; ++dy) {
                for (int dx = -reach; dx <= reach && !found; ++dx) {
                    const int px = x + dx;
                    const int py = y + dy;
                    // The bounds are tested before the index is formed. Without them, x = -1 would
                    // read the last pixel of the row above, or fall outside the array in the first
                    // row.
                    found = px >= 0 && py >= 0 && px < width && py < height
                        && to[size_t(py) * size_t(width) + size_t(px)];
                }
            }
            unmatched += found ? 0 : 1;
        }
    }
    return unmatched;
}

bool pointInside(const QImage& image, QPoint point)
{
    return image.rect().contains(point);
}

} // namespace

bool colorsMatch(const QColor& actual, const QColor& expected, int tolerance)
{
    // Both colors are brought to RGB, so one given in another model, such as HSV, is compared by
    // the same channels. The tolerance holds for each channel alone, not for their sum, and alpha
    // counts too: transparent black does not match opaque black.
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
    // Without this, a point beyond the edge could pass simply because what is read there differs
    // from the unexpected color.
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
    // Parts of the area beyond the image are ignored. If nothing is left, the loops do not run and
    // the check fails as if only background were there. QRect's bottom() and right() are the last
    // row and column inside, hence the <= below.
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
    // Stricter than areaHoldsDrawing: every pixel of the area has to be compared, so clipping it
    // would let unseen parts pass.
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

::testing::AssertionResult sameInkOnScreenAndPaper(const QImage& screen, const QColor& screenBackground,
    const QImage& paper, const QColor& paperBackground, double allowedMismatch, const QString& imageName)
{
    // unmatchedInk indexes both ink arrays with one width and height, so the sizes must agree
    // before it runs.
    if (screen.size() != paper.size())
        return failureWithImage(paper, imageName + QStringLiteral("-paper"), QStringLiteral("the sizes differ"));
    const std::vector<bool> screenInk = inkOf(screen, screenBackground);
    const std::vector<bool> paperInk = inkOf(paper, paperBackground);
    int64_t screenCount = 0;
    int64_t paperCount = 0;
    // A reach of 1 accepts ink that lies one pixel off in any direction, diagonals included.
    const int64_t missingOnPaper = unmatchedInk(screenInk, paperInk, screen.width(), screen.height(), 1, &screenCount);
    // The same search with the roles swapped: the first finds what paper lost, this one what paper
    // added. Either alone would miss the other kind of difference.
    const int64_t extraOnPaper = unmatchedInk(paperInk, screenInk, screen.width(), screen.height(), 1, &paperCount);
    // Keeps zero out of the divisions below, and makes two blank images fail instead of agreeing.
    if (screenCount == 0 || paperCount == 0) {
        saveTestImage(screen, imageName + QStringLiteral("-screen"));
        return failureWithImage(paper, imageName + QStringLiteral("-paper"), QStringLiteral("a drawing is empty"));
    }
    // Each share is taken of its own image's ink. With 200 ink pixels on screen and 5 unmatched,
    // missing is 0.025: an allowance of 0.02 fails and the message shows 2.5 %.
    const double missing = double(missingOnPaper) / double(screenCount);
    const double extra = double(extraOnPaper) / double(paperCount);
    if (missing <= allowedMismatch && extra <= allowedMismatch)
        return ::testing::AssertionSuccess();
    // The screen image is saved here and the paper image by failureWithImage, so both can be laid
    // side by side.
    saveTestImage(screen, imageName + QStringLiteral("-screen"));
    return failureWithImage(paper, imageName + QStringLiteral("-paper"),
        QStringLiteral("%1 % of the screen's ink is missing on paper and %2 % of the paper's has none on screen")
            .arg(missing * 100, 0, 'f', 1)
            .arg(extra * 100, 0, 'f', 1));
}

::testing::AssertionResult sameInkInAreas(const QImage& screen, const QColor& screenBackground, const QImage& paper,
    const QColor& paperBackground, const std::vector<QRect>& areas, const QString& imageName)
{
    if (screen.size() != paper.size())
        return failureWithImage(paper, imageName + QStringLiteral("-paper"), QStringLiteral("the sizes differ"));
    // Counts the ink of one area, clipped to the image, with the same tolerance of 8 as inkOf.
    const auto inkIn = [](const QImage& image, const QColor& background, const QRect& area) {
        int64_t count = 0;
        const QRect inside = area.intersected(image.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x)
                count += colorsMatch(image.pixelColor(x, y), background, 8) ? 0 : 1;
        }
        return count;
    };
    int64_t inked = 0;
    for (const QRect& area : areas) {
        const int64_t a = inkIn(screen, screenBackground, area);
        const int64_t b = inkIn(paper, paperBackground, area);
        inked += a > 0 ? 1 : 0;
        // Both must be blank, or both inked with neither count above twice the other. For 40
        // pixels on screen, 20 to 80 on paper pass, while 19 or 81 fail. Only amounts are
        // compared, not where the ink lies within the area.
        const bool same = (a == 0) == (b == 0) && (a == 0 || (2 * b >= a && b <= 2 * a));
        if (same)
            continue;
        saveTestImage(screen, imageName + QStringLiteral("-screen"));
        return failureWithImage(paper, imageName + QStringLiteral("-paper"),
            QStringLiteral("area (%1, %2, %3 x %4) holds %5 ink pixels on screen and %6 on paper")
                .arg(area.x())
                .arg(area.y())
                .arg(area.width())
                .arg(area.height())
                .arg(a)
                .arg(b));
    }
    // An empty list, or areas that are blank in both images, would otherwise pass without having
    // compared any drawing.
    if (inked == 0)
        return failureWithImage(screen, imageName + QStringLiteral("-screen"), QStringLiteral("no area holds ink"));
    return ::testing::AssertionSuccess();
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& color) {
        // Undoes the sRGB transfer curve, since the weights below apply to linear light; dark
        // values lie on its straight part. Alpha plays no role.
        const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter color goes on top, so the order of arguments does not matter. White and black
    // give 1.05 / 0.05 = 21, equal colors give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

::testing::AssertionResult textStaysReadable(
    const QColor& text, const QColor& plain, const QColor& marked, double share)
{
    const double before = contrastRatio(text, plain);
    const double after = contrastRatio(text, marked);
    // The limit is relative to the contrast on the plain background: with 12 there and a share of
    // 0.5, the marked background needs at least 6.
    if (after >= share * before)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "text " << text.name().toStdString() << " has contrast " << after << " on "
                                         << marked.name().toStdString() << ", " << before << " on "
                                         << plain.name().toStdString();
}
