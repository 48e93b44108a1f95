/*
 * Checks the layout and drawing of two tab controls: a horizontal header with a centred row of
 * buttons, and a vertical side bar of stacked ones. The geometry functions are plain arithmetic
 * and are compared exactly. The drawing functions paint into small images, where chosen pixels are
 * compared with a tolerance. Each painter lives in its own block or statement, so it has ended
 * before its image is read or handed on.
 */
#include "controls/PLSeparatorGradient.h"
#include "controls/PLSideBarButtonCell.h"
#include "controls/PLTabHeaderLayout.h"
#include "support/PixelChecks.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

TEST(TabHeaderLayout, WidthsAndCentredRow)
{
    // A button is its text plus 20 points, but at least 40: 12 + 20 = 32 is raised to 40.
    EXPECT_EQ(PLTabHeaderLayout::buttonWidth(12), 40);
    EXPECT_EQ(PLTabHeaderLayout::buttonWidth(45.5), 65.5);
    struct Case
    {
        const char* name;
        QList<double> widths;
        QList<bool> visible;
        double bounds;
        QList<double> xs;
    };
    // The visible widths are summed and the row starts at half of what remains: (300 - 180) / 2 =
    // 60. A hidden tab takes no room and gets 0 as a placeholder, which keeps the result parallel
    // to the input. A row wider than the view gets a negative start, so it overhangs both ends
    // equally.
    const Case cases[] = {
        { "three tabs", { 40, 60, 80 }, { true, true, true }, 300, { 60, 100, 160 } },
        { "middle hidden", { 40, 60, 80 }, { true, false, true }, 300, { 90, 0, 130 } },
        { "odd remainder rounds down", { 40, 60 }, { true, true }, 201, { 50, 90 } },
        { "wider than the view", { 200, 200 }, { true, true }, 300, { -50, 150 } },
        { "none visible", { 40 }, { false }, 300, { 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PLTabHeaderLayout::tile(c.widths, c.visible, c.bounds), c.xs);
    }
    EXPECT_EQ(PLTabHeaderLayout::selectionMarkRect(QRectF(60, 0, 40, 30)), QRectF(65, 5, 30, 20));
}

TEST(TabHeaderLayout, DrawsMarkAndSeparator)
{
    QImage image(300, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PLTabHeaderLayout::drawDecorations(
            painter, QRectF(0, 0, 300, 30), QRectF(60, 0, 40, 30), QColor(0, 90, 200), nullptr, QColor(10, 10, 10));
    }
    EXPECT_TRUE(pixelIs(image, QPoint(80, 15), QColor(0, 90, 200), 4, QStringLiteral("tab-mark")));
    // This point lies inside the button, which starts at x 60, but outside the mark, which is
    // inset by 5.
    EXPECT_TRUE(pixelIs(image, QPoint(62, 15), Qt::white, 4, QStringLiteral("tab-mark-inset")));
    EXPECT_TRUE(pixelIs(image, QPoint(5, 29), QColor(10, 10, 10), 4, QStringLiteral("tab-line")));
    EXPECT_TRUE(pixelIs(image, QPoint(5, 28), Qt::white, 4, QStringLiteral("tab-line-above")));

    // Cleared so that the mark and line of the first drawing cannot satisfy the checks below.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PLSeparatorGradient gradient;
        // Without a selected rectangle no mark is drawn, and a gradient takes the place of the
        // line colour.
        PLTabHeaderLayout::drawDecorations(painter, QRectF(0, 0, 300, 30), std::nullopt, QColor(), &gradient, {});
    }
    // The gradient is darkest in the middle and fades toward the ends.
    EXPECT_TRUE(pixelIsNot(image, QPoint(150, 29), Qt::white, 40, QStringLiteral("tab-gradient")));
    EXPECT_GT(qGray(image.pixel(5, 29)), qGray(image.pixel(150, 29)));
    EXPECT_TRUE(pixelIs(image, QPoint(80, 15), Qt::white, 2, QStringLiteral("tab-no-mark")));
}

TEST(SideBarGeometry, ButtonsFromTheTopAndTheTriangle)
{
    struct Case
    {
        int row;
        QRectF button;
        QRectF triangle;
    };
    // Buttons are 60 points high. The 12 by 22 triangle touches the right edge, 70 - 12 = 58, and
    // is centred in its button: row 2 starts at 120, plus (60 - 22) / 2 = 19, gives 139.
    const Case cases[] = {
        { 0, QRectF(0, 0, 70, 60), QRectF(58, 19, 12, 22) },
        { 2, QRectF(0, 120, 70, 60), QRectF(58, 139, 12, 22) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PLSideBarGeometry::buttonRect(c.row, 70), c.button);
        EXPECT_EQ(PLSideBarGeometry::selectionImageRect(c.row, 70), c.triangle);
    }
    EXPECT_EQ(PLSideBarGeometry::matrixHeight(3), 180);
}

TEST(SideBarRenderer, ButtonFacesBackgroundAndDarkerAlternate)
{
    QImage image(70, 120, QImage::Format_ARGB32);
    // Magenta appears in none of the expected colours, so a spot left unpainted fails its check.
    image.fill(Qt::magenta);
    PLSideBarButtonCell cell;
    cell.setTitle(QStringLiteral("Tasks"));
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    // The temporary painter is gone at the end of this statement, before the cell receives the
    // icon.
    QPainter(&icon).fillRect(QRect(4, 4, 8, 8), QColor(200, 200, 200));
    cell.setImage(icon);
    // The alternate image: darker where the image is opaque, still transparent elsewhere.
    EXPECT_LT(qRed(cell.alternateImage().pixel(8, 8)), 200);
    EXPECT_EQ(qAlpha(cell.alternateImage().pixel(0, 0)), 0);
    {
        QPainter painter(&image);
        cell.drawWithFrame(painter, QRectF(0, 0, 70, 60), true);
        cell.drawWithFrame(painter, QRectF(0, 60, 70, 60), false);
    }
    EXPECT_TRUE(pixelIs(image, QPoint(5, 20), QColor(54, 54, 54), 2, QStringLiteral("sidebar-on")));
    EXPECT_TRUE(pixelIs(image, QPoint(5, 80), QColor(65, 65, 65), 2, QStringLiteral("sidebar-off")));
    EXPECT_TRUE(pixelIs(image, QPoint(69, 30), QColor(18, 18, 18), 2, QStringLiteral("sidebar-right-line")));
    EXPECT_TRUE(pixelIs(image, QPoint(20, 59), QColor(77, 77, 77), 2, QStringLiteral("sidebar-bottom-line")));
    EXPECT_TRUE(
        areaHoldsDrawing(image, QRect(10, 37, 50, 20), QColor(54, 54, 54), 60, QStringLiteral("sidebar-title")));

    QImage background(40, 40, QImage::Format_ARGB32);
    {
        QPainter painter(&background);
        // The new image has undefined content, so the uniform colour also proves that the whole
        // area gets painted. Noise of 0.0 leaves the plain base colour.
        PLSideBarRenderer::drawBackground(painter, QRectF(0, 0, 40, 40), QRectF(0, 0, 40, 40), 0.0);
    }
    EXPECT_TRUE(
        areaIsFilledWith(background, QRect(0, 0, 40, 40), QColor(60, 60, 60), 1, QStringLiteral("sidebar-background")));
    {
        QPainter painter(&background);
        PLSideBarRenderer::drawBackground(painter, QRectF(0, 0, 40, 40), QRectF(0, 0, 40, 40), 0.04);
    }
    // The noise only lightens, and by at most 0.04 of white.
    EXPECT_TRUE(
        areaIsFilledWith(background, QRect(0, 0, 40, 40), QColor(65, 65, 65), 6, QStringLiteral("sidebar-noise")));
    // Equal addresses show that one noise image is kept and shared between calls.
    EXPECT_EQ(&PLSideBarRenderer::noiseImage(), &PLSideBarRenderer::noiseImage());

    const QImage triangle = PLSideBarRenderer::buildSelectionImage();
    EXPECT_EQ(triangle.size(), QSize(12, 22));
    // Near the right edge at half height the triangle is solid; by the upper left corner it is
    // transparent.
    EXPECT_TRUE(pixelIs(triangle, QPoint(9, 11), QColor(252, 252, 252), 3, QStringLiteral("sidebar-triangle")));
    EXPECT_EQ(qAlpha(triangle.pixel(1, 2)), 0);
}

} // namespace
