/*
 * Paints parts of a grid sheet into images and checks chosen pixels: the areas around the grid,
 * the row backgrounds, the header, the strip and the selection overlay. Most tests build a
 * ClipDrawnSheet, adjust its sheet, pass one drawing operation to render(), and then compare
 * pixels with the document's own colours, using at() to turn sheet coordinates into image ones.
 * Each render replaces the image, so pixels must be read with the area of the latest render. The
 * test of rows without height reads no pixels and only proves that drawing ends.
 */
#include "document/PLDocument.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/ui/PLGridSelectionOverlayView.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "support/TestSheet.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

/// A sheet of named tasks with grid lines on, painted by one of its drawing operations into an image that
/// shows a rectangle of the sheet's (or its header's or strip's) coordinates.
struct ClipDrawnSheet
{
    // Declared before the sheet, which is built on a pointer to it, so that the document is
    // destroyed after the sheet.
    PLDocument document;
    std::unique_ptr<TestSheet> sheet;
    QImage image;

    explicit ClipDrawnSheet(int tasks)
    {
        document.project()->createTasks(tasks, 0);
        for (const auto& task : document.project()->visibleTasks()) {
            task->setIsNull(false);
            task->setName(QStringLiteral("Clip task %1").arg(task->taskId()));
        }
        sheet = std::make_unique<TestSheet>(&document);
        sheet->displayConfig()->setDrawsHorizontalTableGridLines(true);
        sheet->displayConfig()->setDrawsVerticalTableGridLines(true);
        sheet->setDrawsHorizontalLine(true);
        sheet->setDrawsVerticalLine(true);
        sheet->reloadData();
    }
    // Shifts the painter so that the area's top left corner falls on pixel (0, 0): for an area
    // starting at y = -80, sheet y = -18 lands in image row 62. The magenta fill marks pixels the
    // operation left alone. The painter ends with this function, so the image is free to be read
    // or saved afterwards.
    template <typename Draw> void render(const QRectF& area, Draw draw)
    {
        image = QImage(area.size().toSize(), QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        painter.translate(-area.topLeft());
        draw(painter, area);
    }
    QColor background() const { return sheet->displayConfig()->effectiveBackgroundColor()->color(); }
    QColor highlight() const { return document.project()->styleManager()->highlightColor()->color(); }
    QColor focus() const { return document.project()->styleManager()->focusIndicatorColor()->color(); }
    /// A pixel of the image at a point of the drawn coordinates.
    QPoint at(const QRectF& area, double x, double y) const { return QPoint(int(x - area.x()), int(y - area.y())); }
};

TEST(GridClipDrawing, AboveTheGridBandsOfTheDefaultHeightWithoutFocus)
{
    ClipDrawnSheet d(5);
    // Row 0 is the row next to the area above the grid, where a stray focus fill would show first.
    d.sheet->setFocusedRow(0);
    const QRectF area(0, -80, 400, 80);
    d.render(area,
        [&](QPainter& p, const QRectF& r) { d.sheet->drawClipViewBackgroundInRect(p, r, PLDrawContext::screen()); });
    saveTestImage(d.image, QStringLiteral("clip-above"));
    // A band is the row height plus one pixel for its line. With a scaled height of 17 the step is
    // 18, so the lines lie at -18, -36 and -54, which are image rows 62, 44 and 26.
    const double step = double(d.sheet->scaledDefaultRowHeight() + 1);
    // Lines at every multiple of the band above 0; between them only the background, even in row 0's band
    // (the focused row's fill stays out of the area above the grid).
    for (int band = 1; band <= 3; ++band) {
        EXPECT_TRUE(pixelIsNot(d.image, d.at(area, 200, -band * step), d.background(), 3, QStringLiteral("clip-above")))
            << band;
        // Five pixels further down is inside the band, clear of the line just checked.
        EXPECT_TRUE(
            pixelIs(d.image, d.at(area, 200, -band * step + 5), d.background(), 3, QStringLiteral("clip-above")))
            << band;
    }
}

TEST(GridClipDrawing, BelowTheGridTheRowsAndTheSelectionContinue)
{
    ClipDrawnSheet d(5);
    const double gridHeight = d.sheet->minViewSize().height();
    // This index lies past the last row. Row rowCount() is the first band below the grid, so
    // rowCount() + 1 is the one after it and the bands can be told apart by their fill.
    d.sheet->setFocusedRow(int64_t(d.sheet->rowCount()) + 1);
    const QRectF area(0, gridHeight, 400, 100);
    d.render(area,
        [&](QPainter& p, const QRectF& r) { d.sheet->drawClipViewBackgroundInRect(p, r, PLDrawContext::screen()); });
    saveTestImage(d.image, QStringLiteral("clip-below"));
    const double step = double(d.sheet->scaledDefaultRowHeight() + 1);
    // The first band below the grid starts one band down; the next row's band is the focused one.
    const double first = gridHeight + step;
    // With a step of 18 these three checks look at 18, 23 and 41 pixels below the grid: the line,
    // the plain first band and the focused second band.
    EXPECT_TRUE(pixelIsNot(d.image, d.at(area, 200, first), d.background(), 3, QStringLiteral("clip-below")));
    EXPECT_TRUE(pixelIs(d.image, d.at(area, 200, first + 5), d.background(), 3, QStringLiteral("clip-below")));
    EXPECT_TRUE(
        pixelIsNot(d.image, d.at(area, 200, first + step + 5), d.background(), 3, QStringLiteral("clip-below")));
    // A vertical line continues after each column.
    const double lineX = d.sheet->rectForColumn(0).right() + 0;
    // Five pixels below the grid is still above the first horizontal line, so only the column's
    // vertical line can colour this pixel.
    EXPECT_TRUE(
        pixelIsNot(d.image, d.at(area, lineX, gridHeight + 5), d.background(), 3, QStringLiteral("clip-below")));
}

TEST(GridClipDrawing, ASelectedRowIsContinuedBesideTheGrid)
{
    ClipDrawnSheet d(5);
    d.sheet->selectRowsForTest(PLIndexSet { 2 });
    const QRectF row = d.sheet->rectForRow(2);
    // The area begins at the grid's right edge, so the image holds no cell and whatever is
    // highlighted comes from the clip view background.
    const double right = d.sheet->minViewSize().width();
    const QRectF area(right, 0, 200, 120);
    d.render(area,
        [&](QPainter& p, const QRectF& r) { d.sheet->drawClipViewBackgroundInRect(p, r, PLDrawContext::screen()); });
    saveTestImage(d.image, QStringLiteral("clip-beside"));
    // The selection continues as an outline: its upper line lies on the separator pixel just above
    // the row, its lower one at the row's bottom, and the middle of the row stays unhighlighted.
    EXPECT_TRUE(
        pixelIs(d.image, d.at(area, right + 50, row.top() - 1), d.highlight(), 40, QStringLiteral("clip-beside")));
    EXPECT_TRUE(
        pixelIs(d.image, d.at(area, right + 50, row.bottom()), d.highlight(), 40, QStringLiteral("clip-beside")));
    EXPECT_TRUE(pixelIsNot(
        d.image, d.at(area, right + 50, row.center().y()), d.highlight(), 40, QStringLiteral("clip-beside")));
}

TEST(GridClipDrawing, RowsWithoutHeightAndLinesStillEnd)
{
    // Heights of 0 from a damaged file and no horizontal line width: every band still moves on.
    ClipDrawnSheet d(3);
    // With the line width and the row heights both 0, a loop that advanced by their sum alone
    // would never leave its first row.
    d.sheet->setHorizontalLineWidth(0);
    for (PLRowInfo& row : d.sheet->rowInfos())
        row.scaledRowHeight = 0;
    QImage image(50, 50, QImage::Format_ARGB32);
    QPainter painter(&image);
    // The rectangle reaches from 500 above the grid to 1500 below its top, so the bands on both
    // sides of the rows are walked.
    d.sheet->drawClipViewBackgroundInRect(painter, QRectF(0, -500, 50, 2000), PLDrawContext::screen());
    d.sheet->drawIndikatorClipViewBackgroundInRect(painter, QRectF(0, -500, 50, 2000), PLDrawContext::screen());
    // Getting here is the whole check; a loop that does not advance would hang the test before
    // this point.
    SUCCEED();
}

TEST(GridClipDrawing, RowBackgroundsFillColouredEntryRowsOnly)
{
    ClipDrawnSheet d(4);
    // The row style and the cell style inside it are both copied before the colour is set.
    // Changing either original could also colour other rows that use it, and row 0 must stay
    // uncoloured.
    const PLStylePtr coloured = d.sheet->rowInfos()[1].rowStyle->copy();
    const PLCellStylePtr cellStyle = coloured->cellStyle()->copy();
    cellStyle->setCellColor(PLColor::colorWithColor(QColor(200, 30, 30)));
    coloured->setCellStyle(cellStyle);
    d.sheet->rowInfos()[1].rowStyle = coloured;
    // Rows 1 and 3 get the same coloured style, so the empty flag is what separates the painted
    // row from the unpainted one.
    d.sheet->rowInfos()[3].rowStyle = coloured;
    d.sheet->rowInfos()[3].isEmpty = true;
    const QRectF area(0, 0, 100, d.sheet->rectForRow(4).bottom());
    d.render(area, [&](QPainter& p, const QRectF& r) { d.sheet->drawRowBackgroundsInRect(p, r, 0); });
    EXPECT_TRUE(pixelIs(d.image, d.at(area, 50, d.sheet->rectForRow(1).center().y()), QColor(200, 30, 30), 3,
        QStringLiteral("row-backgrounds")));
    // Magenta is the fill from render(): a row without a colour, like the empty row below, must be
    // left untouched and not painted with the background.
    EXPECT_TRUE(pixelIs(d.image, d.at(area, 50, d.sheet->rectForRow(0).center().y()), Qt::magenta, 0,
        QStringLiteral("row-backgrounds")));
    EXPECT_TRUE(pixelIs(d.image, d.at(area, 50, d.sheet->rectForRow(3).center().y()), Qt::magenta, 0,
        QStringLiteral("row-backgrounds")));
}

TEST(GridClipDrawing, TheHeaderDrawsItsCellsLinesAndSelectedColumn)
{
    ClipDrawnSheet d(3);
    d.sheet->selectColumnsForTest(PLIndexSet { 1 });
    // The area starts at (0, 0), so header coordinates are image coordinates and the checks below
    // can do without at().
    const QRectF area(0, 0, d.sheet->minViewSize().width(), d.sheet->scaledHeaderHeight());
    d.render(area, [&](QPainter& p, const QRectF& r) { d.sheet->drawHeaderInRect(p, r, PLDrawContext::screen()); });
    saveTestImage(d.image, QStringLiteral("header"));
    const uint64_t name = d.sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure"));
    const QRectF nameRect = d.sheet->rectForColumn(name);
    // The colour to compare with is the header style's cell colour, or the sheet's background if
    // there is no style or it has no colour.
    const QColor headerColor = d.sheet->headerStyle() && d.sheet->headerStyle()->cellColor()
        ? d.sheet->headerStyle()->cellColor()->color()
        : d.background();
    // The title is drawn, the line after the column lies where the geometry says, and the selected column
    // is outlined in the header.
    EXPECT_TRUE(areaHoldsDrawing(
        d.image, nameRect.adjusted(2, 2, -16, -2).toRect(), headerColor, 40, QStringLiteral("header")));
    EXPECT_TRUE(pixelIsNot(d.image, QPoint(int(nameRect.right()), 8), headerColor, 3, QStringLiteral("header")));
    const QRectF selected = d.sheet->rectForColumn(1);
    // Halfway across the column, near the top edge, only the upper side of the selection outline
    // can give this colour.
    EXPECT_TRUE(pixelIs(d.image, QPoint(int(selected.center().x()), 1), d.highlight(), 40, QStringLiteral("header")));
}

TEST(GridClipDrawing, TheStripShowsEachRowsIdAndAboveTheRowsOnlyLines)
{
    ClipDrawnSheet d(3);
    const double width = d.sheet->scaledIndikatorWidth();
    // With three tasks in rows 0 to 2, an area down to row 4 also takes in rows that have no task.
    const QRectF area(0, 0, width, d.sheet->rectForRow(4).bottom());
    d.render(area, [&](QPainter& p, const QRectF& r) { d.sheet->drawIndikatorInRect(p, r, PLDrawContext::screen()); });
    saveTestImage(d.image, QStringLiteral("strip"));
    const QRectF row1 = d.sheet->rectForRow(1);
    // The inset keeps the lines around the row out of the rectangle, so what is found there is the
    // ID itself.
    EXPECT_TRUE(areaHoldsDrawing(d.image, QRect(2, int(row1.top()) + 2, int(width) - 4, int(row1.height()) - 4),
        d.background(), 40, QStringLiteral("strip")));
    // An empty row shows no ID.
    const QRectF empty = d.sheet->rectForRow(3);
    EXPECT_TRUE(areaIsFilledWith(d.image, QRect(2, int(empty.top()) + 2, int(width) - 6, int(empty.height()) - 4),
        d.background(), 3, QStringLiteral("strip")));

    // The second render replaces the image, so the checks from here on must use this area. With a
    // step of 18 they read image rows 42 and 47.
    const QRectF above(0, -60, width, 60);
    d.render(above, [&](QPainter& p, const QRectF& r) { d.sheet->drawIndikatorInRect(p, r, PLDrawContext::screen()); });
    const double step = double(d.sheet->scaledDefaultRowHeight() + 1);
    EXPECT_TRUE(pixelIsNot(d.image, d.at(above, 10, -step), d.background(), 3, QStringLiteral("strip-above")));
    EXPECT_TRUE(pixelIs(d.image, d.at(above, 10, -step + 5), d.background(), 3, QStringLiteral("strip-above")));
}

TEST(GridClipDrawing, TheSelectionOverlayStrokesOnlyItsBorders)
{
    PLGridSelectionOverlayView overlay;
    overlay.setStrokeColor(QColor(10, 120, 10));
    QImage image(40, 30, QImage::Format_ARGB32);
    auto draw = [&](bool top, bool left) {
        // Cleared on each call, since a border left from the previous call would otherwise still
        // be in the image.
        image.fill(Qt::transparent);
        overlay.setDrawTopBorder(top);
        overlay.setDrawLeftBorder(left);
        QPainter painter(&image);
        overlay.drawInBounds(painter, QRectF(0, 0, 40, 30));
    };
    draw(true, false);
    // The two probes sit in the middle of the top and left edges, away from the corner (0, 0)
    // where both borders would meet.
    EXPECT_TRUE(pixelIs(image, QPoint(20, 0), QColor(10, 120, 10), 3, QStringLiteral("overlay")));
    EXPECT_TRUE(pixelIs(image, QPoint(0, 15), Qt::transparent, 0, QStringLiteral("overlay")));
    draw(false, true);
    EXPECT_TRUE(pixelIs(image, QPoint(0, 15), QColor(10, 120, 10), 3, QStringLiteral("overlay")));
    EXPECT_TRUE(pixelIs(image, QPoint(20, 0), Qt::transparent, 0, QStringLiteral("overlay")));
    draw(false, false);
    // The whole image is checked, which also shows that the right and bottom edges get no stroke.
    EXPECT_TRUE(areaIsFilledWith(image, image.rect(), Qt::transparent, 0, QStringLiteral("overlay")));
}

} // namespace
