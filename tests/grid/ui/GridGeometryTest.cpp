/*
 * Checks grid geometry and drawing against numbers worked out by hand: column widths and scaling,
 * cell indexes and rectangles, selection outlines, painted pixels, and how a sheet reacts to
 * column notifications. The geometry tests use a bare grid without a document, filled with known
 * columns and rows. The drawing tests build a sheet over a real document, paint it into an image
 * and probe pixels at places taken from the grid's own geometry calls. The notification tests
 * change a column or configuration first and then post the notification that makes the sheet pick
 * the change up. Selections and row or column data must be in place before the path update, reload
 * or render that reads them.
 */
#include "document/PLDocument.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/ui/PLGridView.h"
#include "model/project/PLProject.h"
#include "platform/PLCoding.h"
#include "styles/PLColor.h"
#include "styles/PLStyleManager.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "support/TestSheet.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

/// A grid of hand-made rows of 17 points and columns of the given widths.
class GeometryGrid : public PLGridView
{
public:
    using PLGridView::m_selectedCells;
    using PLGridView::m_selectedCols;
    using PLGridView::m_selectedRows;

    // Columns and rows go in first and reloadData() last, so the reload sees the full set. Every
    // expected number in the geometry tests follows from the widths given here and the 17-point
    // rows.
    GeometryGrid(PLDocumentInterface* document, std::initializer_list<int64_t> widths, uint64_t rows)
        : PLGridView(document)
    {
        QList<PLColumnDescriptionPtr> columns;
        int n = 0;
        for (int64_t width : widths) {
            columns.append(PLColumnDescription::columnDescriptionWithIdentifier(QStringLiteral("PLTaskText%1").arg(++n),
                QStringLiteral("PLTextGridCell"), false, width, 20, 1000, width, PLTextAlignment::Left,
                PLTextAlignment::Left, PLFilterDataType::None));
        }
        setColumns(columns);
        for (uint64_t i = 0; i < rows; ++i) {
            PLRowInfo row;
            // Scaled and unscaled heights are both filled in by hand. With the one-point line
            // below each row the pitch is 18, so row 1 starts at y = 18 and row 2 at 36.
            row.rowHeight = row.scaledRowHeight = 17;
            rowInfos().push_back(row);
        }
        reloadData();
    }
};

TEST(GridColumns, WidthsScaleAndScreenWidthsStoreBack)
{
    GeometryGrid grid(nullptr, { 100, 50 }, 3);
    EXPECT_EQ(grid.rectForColumn(0).x(), 0.0);
    // A one-point line follows each column: 0 + 100 + 1 = 101.
    EXPECT_EQ(grid.rectForColumn(1).x(), 101.0);
    EXPECT_EQ(grid.minViewSize().width(), 162.0);
    EXPECT_EQ(grid.dataCellAtIndex(1)->frame(), QRectF(101, 0, 50, 17));

    GeometryGrid scaled(nullptr, { 75 }, 1);
    scaled.setScaleFactor(1.5);
    // 75 * 1.5 = 112.5, and the fraction is dropped.
    EXPECT_EQ(scaled.getColWidth(0), 112u);
    // 112 is what the grid just reported for a stored 75, but 112 / 1.5 is about 74.7. Storing a
    // truncated quotient here would shrink the column by a point without any resize.
    scaled.setColWidth(112, 0);
    EXPECT_EQ(scaled.headerCells()[0]->width(), 75u) << "an unchanged width changes nothing";
    // A real change is divided back by the scale: 111 / 1.5 = 74, which scales up to exactly 111
    // again.
    scaled.setColWidth(111, 0);
    EXPECT_EQ(scaled.headerCells()[0]->width(), 74u);
    EXPECT_EQ(scaled.getColWidth(0), 111u);
    // There is no column 5. Its width is 0, while its limits still come back as 20 and 1000 times
    // the scale of 1.5.
    EXPECT_EQ(scaled.getColWidth(5), 0u);
    EXPECT_EQ(scaled.getMinimunColWidth(5), 30u);
    EXPECT_EQ(scaled.getMaximumColWidth(5), 1500u);
}

TEST(GridGeometry, CellIndexesRowsAndColumns)
{
    GeometryGrid grid(nullptr, { 100, 50, 30 }, 4);
    // Cells are numbered row by row: 2 * 3 columns + 1 = 7. A row or column out of range must give
    // PLNotFound, since column 3 of row 0 would otherwise pass for cell 3, the first of row 1.
    EXPECT_EQ(grid.cellIndexForRow(2, 1), 7u);
    EXPECT_EQ(grid.cellIndexForRow(-1, 1), PLNotFound);
    EXPECT_EQ(grid.cellIndexForRow(4, 0), PLNotFound);
    EXPECT_EQ(grid.cellIndexForRow(0, 3), PLNotFound);
    uint64_t row = 0;
    uint64_t column = 0;
    // The inverse of the numbering: 11 = 3 * 3 + 2 is the last of the 12 cells, so index 12 is
    // refused.
    EXPECT_TRUE(grid.getRow(&row, &column, 11));
    EXPECT_EQ(row, 3u);
    EXPECT_EQ(column, 2u);
    EXPECT_FALSE(grid.getRow(&row, &column, 12));
    // x = 120 lies in column 1 (101 to 151) and y = 20 in row 1 (18 to 35), hence 1 * 3 + 1 = 4.
    // The four rows end at 72 and the three columns at 183, so the next two points miss.
    EXPECT_EQ(grid.cellIndexAtPoint({ 120, 20 }), 4u);
    EXPECT_EQ(grid.cellIndexAtPoint({ 120, 90 }), PLNotFound);
    EXPECT_EQ(grid.cellIndexAtPoint({ 500, 20 }), PLNotFound);

    EXPECT_EQ(grid.rectForRow(1), QRectF(0, 18, grid.boundsWidth(), 17));
    EXPECT_EQ(grid.rectForRow(9), QRectF());
    EXPECT_EQ(grid.rectForCellAtRow(1, 1), QRectF(101, 18, 50, 17));
    EXPECT_EQ(grid.rectForCellAtIndex(4), QRectF(101, 18, 50, 17));
    EXPECT_EQ(grid.rectForCellAtRow(1, 3), QRectF());
    // At the grid's top and left edges the selection rectangle moves in by one point, with its
    // right and bottom edges kept: 100 wide becomes 1 to 100. Cells away from those edges keep
    // their full rectangle, as (1, 1) shows.
    EXPECT_EQ(grid.selectionRectForCellAtRow(0, 0), QRectF(1, 1, 99, 16));
    EXPECT_EQ(grid.selectionRectForCellAtRow(1, 1), QRectF(101, 18, 50, 17));
}

TEST(GridGeometry, SelectedRectanglesAndOutlines)
{
    GeometryGrid grid(nullptr, { 100, 50, 30 }, 6);
    const double width = grid.boundsWidth();
    grid.m_selectedRows = PLIndexSet { 1, 2 };
    grid.updateSelectionPath();
    EXPECT_EQ(grid.selectedRect(), QRectF(-1, 18, width + 1, 36)) << "from above the first row to below the last";
    // Each separate line takes two path elements, a move and a line, so two lines count four.
    EXPECT_EQ(grid.selectionOutlines().content.elementCount(), 4) << "a line above the run and one below it";

    grid.m_selectedRows.clear();
    // An L of three cells: (0,0), (1,0), (1,1) has eight outer cell edges; the two bottom edges of row 1 are
    // one stroke, so the outline has seven.
    grid.m_selectedCells = PLIndexSet { 0, 3, 4 };
    grid.updateSelectionPath();
    EXPECT_EQ(grid.selectionOutlines().content.elementCount(), 7 * 2);
    EXPECT_EQ(grid.selectionOutlines().contentInner.elementCount(), 7 * 2);
    const QRectF bounds = grid.selectionOutlines().content.boundingRect();
    // The left and top are inset to 1 at the grid's edge; the right is 101 + 50 = 151 and the
    // bottom 18 + 17 = 35.
    EXPECT_EQ(bounds, QRectF(1, 1, 150, 34));
    EXPECT_EQ(grid.selectionOutlines().bounds, bounds.adjusted(-1, -1, 1, 1));
    EXPECT_EQ(grid.selectedRect(), bounds);
    EXPECT_EQ(grid.rectForPopover(), bounds);

    grid.m_selectedCells = PLIndexSet { 4 };
    grid.updateSelectionPath();
    EXPECT_EQ(grid.selectionOutlines().content.boundingRect(), QRectF(101, 18, 50, 17));

    grid.m_selectedCells.clear();
    grid.m_selectedCols = PLIndexSet { 1 };
    grid.updateSelectionPath();
    EXPECT_FALSE(grid.selectionOutlines().header.isEmpty());
    // A selected column's rectangle starts on the line before it, one point left of x = 101.
    EXPECT_EQ(grid.selectedRect().x(), 100.0);
}

struct RenderedSheet
{
    // Declared before the sheet, which is built on a pointer to it, so that members destroyed in
    // reverse order take the sheet down first.
    PLDocument document;
    std::unique_ptr<TestSheet> sheet;
    QImage image;

    explicit RenderedSheet(int tasks)
    {
        document.project()->createTasks(tasks, 0);
        for (const auto& task : document.project()->visibleTasks()) {
            task->setIsNull(false);
            task->setName(QStringLiteral("Task number %1").arg(task->taskId()));
        }
        sheet = std::make_unique<TestSheet>(&document);
        sheet->setDrawsHorizontalLine(true);
        sheet->setDrawsVerticalLine(true);
        sheet->reloadData();
    }
    // Both rectangles are in grid coordinates: area chooses what the image covers, dirty what the
    // sheet is asked to paint. They are separate so that a test can look at pixels outside the
    // dirty part.
    void render(const QRectF& area, const QRectF& dirty)
    {
        image = QImage(area.size().toSize(), QImage::Format_ARGB32);
        // Magenta marks the pixels nobody painted.
        image.fill(Qt::magenta);
        QPainter painter(&image);
        // Brings the area's top left corner to pixel (0, 0) of the image.
        painter.translate(-area.topLeft());
        sheet->drawContentInRect(painter, dirty, PLDrawContext::screen());
    }
    QColor background() const { return sheet->displayConfig()->effectiveBackgroundColor()->color(); }
    /// The grid colour as it shows over the background (it may be translucent).
    QColor gridColor() const
    {
        const QColor line = sheet->displayConfig()->gridColor()->color();
        const QColor back = background();
        // Ordinary source-over blending per channel: a line value of 0 with alpha 0.25 over a
        // background of 1 shows as 0 * 0.25 + 1 * 0.75 = 0.75.
        const double a = line.alphaF();
        return QColor::fromRgbF(line.redF() * a + back.redF() * (1 - a), line.greenF() * a + back.greenF() * (1 - a),
            line.blueF() * a + back.blueF() * (1 - a));
    }
};

TEST(GridDrawing, LinesCellsAndSelectionLieWhereTheGeometrySays)
{
    RenderedSheet r(5);
    const QRectF area(0, 0, 700, 200);
    r.render(area, area);
    saveTestImage(r.image, "grid-sheet");
    // The line after column 1 and below row 2.
    const double lineX = r.sheet->rectForColumn(1).right() + 0.5;
    // Half a point past the edge is the middle of the one-point line; int() then yields the line's
    // own pixel. A row ending at 53 gives 53.5 and so pixel 53.
    const double lineY = r.sheet->rectForRow(2).bottom() + 0.5;
    EXPECT_TRUE(pixelIs(r.image, QPoint(int(lineX), 5), r.gridColor(), 30, "grid-lines"));
    EXPECT_TRUE(pixelIs(r.image, QPoint(3, int(lineY)), r.gridColor(), 30, "grid-lines"));
    // Three pixels back from both lines is inside cell (2, 1), which shows that the lines do not
    // spread into it.
    EXPECT_TRUE(pixelIs(r.image, QPoint(int(lineX) - 3, int(lineY) - 3), r.background(), 30, "grid-lines"));
    // The name column holds text in the entry rows and nothing in the rows past them.
    const uint64_t name = r.sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure"));
    // The two-point inset keeps the grid lines out of the probe, so only the text can count as
    // drawing.
    const QRectF text = r.sheet->rectForCellAtRow(1, name).adjusted(2, 2, -2, -2);
    EXPECT_TRUE(areaHoldsDrawing(r.image, text.toRect(), r.background(), 40, "grid-text"));
    // Five tasks fill rows 0 to 4, so row 6 has no entry.
    const QRectF past = r.sheet->rectForCellAtRow(6, name).adjusted(2, 2, -2, -2);
    EXPECT_TRUE(areaIsFilledWith(r.image, past.toRect(), r.background(), 0, "grid-past"));
}

TEST(GridDrawing, TheSelectionOutlineIsStrokedInTheHighlightColour)
{
    RenderedSheet r(5);
    // The index of row 2, column 2 in row-by-row numbering, the same cell whose rectangle is
    // probed below.
    r.sheet->selectCellsForTest(PLIndexSet { 2 * r.sheet->columnCount() + 2 });
    const QRectF area(0, 0, 700, 200);
    r.render(area, area);
    const QColor highlight = r.document.project()->styleManager()->highlightColor()->color();
    const QRectF cell = r.sheet->selectionRectForCellAtRow(2, 2);
    EXPECT_TRUE(pixelIs(r.image, QPoint(int(cell.center().x()), int(cell.top())), highlight, 30, "grid-selection"));
    EXPECT_TRUE(pixelIs(r.image, QPoint(int(cell.left()), int(cell.center().y())), highlight, 30, "grid-selection"));
    EXPECT_TRUE(
        pixelIsNot(r.image, QPoint(int(cell.center().x()), int(cell.top()) - 6), highlight, 30, "grid-selection"));
}

TEST(GridDrawing, NothingIsPaintedOutsideTheDirtyRectangle)
{
    RenderedSheet r(20);
    const QRectF area(0, 0, 700, 400);
    const QRectF dirty(0, r.sheet->rectForRow(5).top(), 700, 40);
    // The painter has no clip set, so keeping within the dirty rectangle is up to
    // drawContentInRect itself.
    r.render(area, dirty);
    EXPECT_TRUE(areaIsFilledWith(r.image, QRect(0, 0, 700, int(dirty.top())), Qt::magenta, 0, "grid-dirty"));
    // Starts one pixel further down, leaving out the row at the rectangle's bottom edge.
    EXPECT_TRUE(areaIsFilledWith(r.image, QRect(0, int(dirty.bottom()) + 1, 700, 100), Qt::magenta, 0, "grid-dirty"));
    // Without this, a sheet that painted nothing at all would pass the two checks above.
    EXPECT_TRUE(areaHoldsDrawing(r.image, dirty.toRect(), Qt::magenta, 0, "grid-dirty"));
}

TEST(GridDrawing, HorizontalLinesEndEvenWithoutLineWidth)
{
    GeometryGrid grid(nullptr, { 40 }, 0);
    grid.setHorizontalLineWidth(0);
    grid.setDrawsHorizontalLine(true);
    QImage image(100, 100, QImage::Format_ARGB32);
    QPainter painter(&image);
    // Nothing reads the pixels: the test passes by returning, as a band loop that advanced by zero
    // would never end. With no rows and a zero line width neither can supply the step, and the
    // rectangle begins above the grid and runs past the image.
    grid.drawContentInRect(painter, QRectF(0, -50, 100, 500), PLDrawContext::screen());
    SUCCEED() << "the bands advance by at least one point";
}

} // namespace

namespace {

TEST(GridColumns, TheGridFollowsTheColumnNotificationsOfItsConfiguration)
{
    PLDocument document;
    TestSheet sheet(&document);
    PLGridViewDisplayConfig* config = sheet.displayConfig();
    ASSERT_EQ(sheet.columnCount(), 7u);

    // One column's width changed: only that column is re-read.
    const PLColumnDescriptionPtr start = sheet.dataCellAtIndex(3)->columnDescription();
    start->setWidth(120);
    // Changing the description alone is not enough; the sheet takes the new width over when the
    // notification names the column.
    document.postNotification(
        QStringLiteral("PLColumnsDidChange"), { { PLColumnDescriptionKey, codingVariant(start) } });
    EXPECT_EQ(sheet.getColWidth(3), 120u);
    EXPECT_EQ(sheet.rectForColumn(4).x(), sheet.rectForColumn(3).right() + 1);

    // A column hidden from the current table: the grid rebuilds from its configuration.
    config->hideColumnWithName(start->identifier(), TestSheet::EntryTable);
    // Posted by hand here, unlike for the move below.
    document.postNotification(PLNumberOfColumnsDidChange, { { PLDisplayConfigKey, QVariant() } });
    EXPECT_EQ(sheet.columnCount(), 6u);
    EXPECT_EQ(sheet.indexOfColumnWithIdentifier(start->identifier()), PLNotFound);

    // A move in the current table rebuilds the grid (the configuration posts the notification itself).
    config->moveColumnAtIndex(0, 1, TestSheet::EntryTable);
    // Moving index 0 to index 1 puts the former first column second.
    EXPECT_EQ(sheet.dataCellAtIndex(1)->identifier(), QStringLiteral("PLTaskInfo"));

    // A move of a column that the current table does not show leaves the grid alone: a width set on a
    // cell alone survives it.
    const PLColumnDescriptionPtr elsewhere = config->columnDescriptionForColumnWithName(QStringLiteral("PLTaskCost"));
    ASSERT_TRUE(elsewhere);
    // The column must be known to the configuration yet absent from the table; a shown one would
    // make the grid rebuild and lose the width set next.
    ASSERT_FALSE(config->currentTableContainsColumnWithName(elsewhere->identifier()));
    sheet.setColWidth(33, 0);
    document.postNotification(PLOrderOfColumnsDidChange, { { PLColumnDescriptionKey, codingVariant(elsewhere) } });
    EXPECT_EQ(sheet.getColWidth(0), 33u);
}

TEST(GridColumns, AColumnAtItsStandardWidthShowsItsTitleWholeAndAUsersWidthStays)
{
    // The standard widths were made for a narrower font: "Material Label" showed as "Materi…".
    PLDocument document;
    TestSheet sheet(&document);
    const PLColumnDescriptionPtr column = sheet.dataCellAtIndex(3)->columnDescription();
    // Precondition: widening for the title applies to a column still at its standard width.
    ASSERT_EQ(column->width(), column->standardWidth());
    column->setTitle(QStringLiteral("A title far wider than the column"));
    document.postNotification(
        QStringLiteral("PLColumnsDidChange"), { { PLColumnDescriptionKey, codingVariant(column) } });
    const PLTextGridCell& header = *sheet.headerCells()[3];
    ASSERT_TRUE(header.displayAttributes());
    const double title = QFontMetricsF(header.displayAttributes()->font).horizontalAdvance(column->caption());
    // Measured in the header's own font against the room left for text inside the cell, not
    // against the full column width.
    EXPECT_GE(header.textRectForCellRect(QRectF(0, 0, double(sheet.getColWidth(3)), 20)).width(), title);
    EXPECT_EQ(column->width(), column->standardWidth()) << "the stored width stays";
    EXPECT_EQ(sheet.rectForColumn(4).x(), sheet.rectForColumn(3).right() + 1);

    // A width of the user's is kept, title or not.
    column->setWidth(column->standardWidth() + 1);
    document.postNotification(
        QStringLiteral("PLColumnsDidChange"), { { PLColumnDescriptionKey, codingVariant(column) } });
    // One point off the standard is enough to count as the user's choice, so the grid shows
    // exactly that width although the long title is still set.
    EXPECT_EQ(sheet.getColWidth(3), uint64_t(column->standardWidth() + 1));
}

} // namespace
