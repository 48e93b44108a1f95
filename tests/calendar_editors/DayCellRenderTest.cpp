/*
 * Paints calendar day cells into small off-screen images and probes pixels and areas, so drawing
 * is checked without a window. The palette from lightColors feeds the drawing tests, and the
 * geometry test covers the sizes, frames and hit tests of the layout that paintDayMatrix is given.
 * The usual order is to fill an image, draw in a scope that ends the painter, then read pixels.
 * Cells keep their state between the steps of a test, so the order of the setter calls matters.
 */
#include "calendar_editors/PLDayCell.h"
#include "calendar_editors/PLDayMatrixGeometry.h"
#include "calendar_editors/PLDayMatrixRenderer.h"
#include "support/PixelChecks.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The fills are opaque while the frame is translucent, so a frame pixel shows a mix with what lies
// under it. With dark false, the veil of an out-of-range cell is white.
PLDayCellColors lightColors()
{
    PLDayCellColors colors;
    colors.controlBackground = QColor(255, 255, 255);
    colors.controlText = QColor(0, 0, 0);
    colors.selectedContentBackground = QColor(0, 100, 220);
    colors.selectedText = QColor(255, 255, 255);
    colors.disabledText = QColor(160, 160, 160);
    colors.frame = QColor(0, 0, 0, 66);
    colors.dark = false;
    return colors;
}

// The mid-grey default differs from the colours that the fill checks expect, so a cell that paints
// nothing can't pass them. The 60 by 40 size has to match cellFrame.
QImage canvas(const QColor& background = QColor(128, 128, 128))
{
    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    return image;
}

// Whether some pixel of the area has roughly the colour.
bool areaHolds(const QImage& image, const QRect& area, const QColor& color, int tolerance)
{
    // QRect::bottom() and right() are the last row and column inside the area, hence the inclusive
    // bounds. An empty area has no pixels and gives false, which would also satisfy an
    // EXPECT_FALSE.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (colorsMatch(image.pixelColor(x, y), color, tolerance))
                return true;
        }
    }
    return false;
}

const QRectF cellFrame(0, 0, 60, 40);

} // namespace

TEST(DayMatrixGeometry, CellsAndHitsOfRowsAndMonthGrids)
{
    // Seven columns share 280 points without spacing: 280 / 7 = 40, so column 3 starts at 3 * 40 =
    // 120.
    const PLDayMatrixLayout row = PLDayMatrixLayout::fitting(1, 7, QSizeF(280, 24), QSizeF(0, 0));
    EXPECT_EQ(row.cellSize, QSizeF(40, 24));
    EXPECT_EQ(row.cellRect(0, 3), QRectF(120, 0, 40, 24));
    // The month grid overlaps neighbouring frames by one point.
    const PLDayMatrixLayout month = PLDayMatrixLayout::fitting(6, 7, QSizeF(204, 145), QSizeF(-1, -1));
    // The spacing of -1 gives back one point per inner border: (204 + 6) / 7 = 30 wide and (145 +
    // 5) / 6 = 25 high. Each step is then 29 by 24, which is where cell (1, 1) starts.
    EXPECT_EQ(month.cellSize, QSizeF(30, 25));
    EXPECT_EQ(month.cellRect(1, 1), QRectF(29, 24, 30, 25));
    EXPECT_EQ(month.size(), QSizeF(204, 145));

    struct Hit
    {
        QPointF point;
        std::optional<std::pair<int, int>> cell;
    };
    // Where two frames overlap, the later cell wins: column 0 spans 0 to 30 but column 1 starts at
    // 29, so x = 29.5 hits column 1. The right edge at 204 is already outside.
    const Hit hits[] = {
        { { 0, 0 }, std::make_pair(0, 0) },
        { { 28.5, 10 }, std::make_pair(0, 0) },
        { { 29.5, 10 }, std::make_pair(0, 1) },
        { { 203, 144 }, std::make_pair(5, 6) },
        { { 204, 10 }, std::nullopt },
        { { -1, 10 }, std::nullopt },
    };
    for (const Hit& hit : hits)
        EXPECT_EQ(month.cellAt(hit.point), hit.cell) << hit.point.x() << "," << hit.point.y();
    // With a gap between cells, a point in the gap hits none.
    const PLDayMatrixLayout gapped { 1, 2, QSizeF(10, 10), QSizeF(4, 0) };
    // The cells span 0 to 10 and 14 to 24, so x = 12 lies between them and x = 15 in the second.
    EXPECT_EQ(gapped.cellAt(QPointF(12, 5)), std::nullopt);
    EXPECT_EQ(gapped.cellAt(QPointF(15, 5)), std::make_optional(std::make_pair(0, 1)));
}

TEST(DayCellDrawing, FillFrameAndVeil)
{
    const PLDayCellColors colors = lightColors();
    PLDayCell cell(QStringLiteral("Mo"));

    // Not highlighted: the control background, and the frame on the edge.
    QImage plain = canvas();
    {
        // Leaving the scope destroys the painter, which ends painting before the image is read.
        QPainter painter(&plain);
        cell.draw(painter, cellFrame, colors, false);
    }
    EXPECT_TRUE(pixelIs(plain, { 3, 3 }, colors.controlBackground, 8, QStringLiteral("daycell-plain")));
    // Black at alpha 66 over white gives about 189 where the frame covers a pixel fully, well
    // outside the tolerance of 8.
    EXPECT_TRUE(pixelIsNot(plain, { 0, 20 }, colors.controlBackground, 8, QStringLiteral("daycell-plain")));

    // Out of range and not highlighted: a white veil at half strength over a background that shows it.
    PLDayCellColors grey = colors;
    grey.controlBackground = QColor(100, 100, 100);
    cell.setOutOfRange(true);
    QImage veiled = canvas();
    {
        QPainter painter(&veiled);
        cell.draw(painter, cellFrame, grey, false);
    }
    // Half white over 100 is (100 + 255) / 2, about 177.
    EXPECT_TRUE(pixelIs(veiled, { 3, 3 }, QColor(177, 177, 177), 8, QStringLiteral("daycell-veiled")));
    // A dark palette veils in black.
    grey.dark = true;
    QImage darkVeil = canvas();
    {
        QPainter painter(&darkVeil);
        cell.draw(painter, cellFrame, grey, false);
    }
    // Half black over 100 leaves 50.
    EXPECT_TRUE(pixelIs(darkVeil, { 3, 3 }, QColor(50, 50, 50), 8, QStringLiteral("daycell-darkveil")));

    // Highlighted: the highlight fill and no veil.
    QImage highlighted = canvas();
    {
        QPainter painter(&highlighted);
        cell.draw(painter, cellFrame, colors, true);
    }
    // The cell is still out of range here, so a veil would lighten the blue to about (127, 177,
    // 237) and fail the check.
    EXPECT_TRUE(
        pixelIs(highlighted, { 3, 3 }, colors.selectedContentBackground, 8, QStringLiteral("daycell-highlight")));
    // The cell's own highlight colour replaces the palette's. The image can be reused because the
    // opaque fill covers the earlier blue.
    cell.setHighlightColor(QColor(200, 30, 30));
    {
        QPainter painter(&highlighted);
        cell.draw(painter, cellFrame, colors, true);
    }
    EXPECT_TRUE(pixelIs(highlighted, { 3, 3 }, QColor(200, 30, 30), 8, QStringLiteral("daycell-highlight")));
}

TEST(DayCellDrawing, TitleColoursAndUnderline)
{
    const PLDayCellColors colors = lightColors();
    const QColor red(255, 59, 48);
    PLDayCell cell(QStringLiteral("MMM"));
    cell.setTextColor(red);
    QFont font;
    font.setPixelSize(16);
    cell.setFont(font);
    // Precedence of the title colour: disabled wins over highlighted, and highlighted wins over
    // the colour set on the cell.
    EXPECT_EQ(cell.titleColor(colors, false), red);
    EXPECT_EQ(cell.titleColor(colors, true), colors.selectedText);
    cell.setEnabled(false);
    EXPECT_EQ(cell.titleColor(colors, false), colors.disabledText);
    EXPECT_EQ(cell.titleColor(colors, true), colors.disabledText);

    const QRectF title = cell.titleRect(cellFrame, font);
    // toAlignedRect rounds outward to whole pixels; the adjustment then drops the last column and
    // row.
    const QRect titleArea = title.toAlignedRect().adjusted(0, 0, -1, -1);
    // Disabled: the title in the disabled colour even though the editor set red.
    QImage disabled = canvas();
    {
        QPainter painter(&disabled);
        cell.draw(painter, cellFrame, colors, false);
    }
    EXPECT_TRUE(areaHolds(disabled, titleArea, colors.disabledText, 24));
    EXPECT_FALSE(areaHolds(disabled, titleArea, red, 40));
    cell.setEnabled(true);
    QImage enabled = canvas();
    {
        QPainter painter(&enabled);
        cell.draw(painter, cellFrame, colors, false);
    }
    EXPECT_TRUE(areaHolds(enabled, titleArea, red, 40));

    // Edited: an underline below the glyphs' baseline; cleared, the row stays empty.
    const QFontMetricsF metrics(font);
    // The strip starts one pixel below the baseline and is as high as the descent. The capitals of
    // MMM don't reach down there, so only an underline can put red into it.
    const int underlineTop = int(title.top() + metrics.ascent()) + 1;
    const QRect underline(int(title.center().x()) - 6, underlineTop, 12, int(metrics.descent()));
    // The wide tolerance makes this check stricter, and the positive one below more lenient
    // towards blended pixels.
    EXPECT_FALSE(areaHolds(enabled, underline, red, 60));
    cell.setEdited(true);
    QImage edited = canvas();
    {
        QPainter painter(&edited);
        cell.draw(painter, cellFrame, colors, false);
    }
    EXPECT_TRUE(areaHolds(edited, underline, red, 60));
}

TEST(DayCellDrawing, MatrixDrawsSelectionAndDisabledState)
{
    PLDayCellColors colors = lightColors();
    QList<PLDayCell> cells;
    for (int i = 0; i < 7; ++i)
        cells.append(PLDayCell(QString::number(i)));
    cells[2].setTextColor(QColor(255, 59, 48));
    QList<bool> selected(7, false);
    selected[4] = true;
    const PLDayMatrixLayout layout = PLDayMatrixLayout::fitting(1, 7, QSizeF(280, 30), QSizeF(0, 0));
    QImage image(280, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::gray);
    {
        QPainter painter(&image);
        // Cells and selection go in by address and are matched by index: selected[4] highlights
        // column 4, which starts at x = 4 * 40 = 160.
        paintDayMatrix(painter, layout, { &cells, &selected, true }, colors);
    }
    EXPECT_TRUE(pixelIs(image, { 4 * 40 + 4, 4 }, colors.selectedContentBackground, 8, QStringLiteral("daymatrix")));
    EXPECT_TRUE(pixelIs(image, { 3 * 40 + 4, 4 }, colors.controlBackground, 8, QStringLiteral("daymatrix")));

    QImage disabled(280, 30, QImage::Format_ARGB32_Premultiplied);
    disabled.fill(Qt::gray);
    {
        QPainter painter(&disabled);
        // Cell 2 itself was never disabled; the flag for the whole matrix has to keep its red
        // title from showing.
        paintDayMatrix(painter, layout, { &cells, &selected, false }, colors);
    }
    const QRect title = cells[2].titleRect(layout.cellRect(0, 2), QFont()).toAlignedRect();
    EXPECT_FALSE(areaHolds(disabled, title, QColor(255, 59, 48), 40));
}
