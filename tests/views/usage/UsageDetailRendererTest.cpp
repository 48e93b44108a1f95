/*
 * Paints the usage detail grid, its strip of line captions and its corner into off-screen images
 * and checks single pixels or areas of them. The fixture recalculates a small project, copies the
 * timeline's column count and width into the geometry, and connects geometry, cells and renderer.
 * Its helper for choosing the lines then rebuilds the rows and gives all three the same set of
 * lines. Tests change the configuration or the paint state first and render afterwards, taking
 * their sample points from the geometry or from row heights worked out by hand.
 */
#include "grid/PLRowInfo.h"
#include "grid/PLRowLayout.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "model/AssignmentTestSupport.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "support/PixelChecks.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"
#include "views/gantt/PLTimelineGeometry.h"
#include "views/usage/PLUsageDetailCells.h"
#include "views/usage/PLUsageDetailGeometry.h"
#include "views/usage/PLUsageDetailRenderer.h"
#include "views/usage/PLUsageDetailRowHeights.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double ColumnWidth = 40;

/// Rows of a two-day task of 16 hours and of its resource, assigned at twice its units (over-allocated on
/// both days), and an empty row, under day columns of 40 points from the project's Monday.
class UsageDetailRenderer : public AssignmentInTask
{
protected:
    // The project is recalculated before anything is drawn, since the tests look for values and
    // over-allocation that come from the schedule.
    void SetUp() override
    {
        AssignmentInTask::SetUp();
        setTaskDays(2);
        resource->setMaxUnits(0.5);
        assignInProject(*resource, 1.0);
        project.setNeedsRecalc(true);
        project.recalcProject();

        config = std::dynamic_pointer_cast<PLUsageViewDisplayConfig>(
            project.displayConfigForViewWithName(QStringLiteral("PLTaskUsage")));
        // A fatal failure here stops SetUp before config is dereferenced and keeps GoogleTest from
        // running the test body.
        ASSERT_TRUE(config);
        config->setRegisterUndo(false);
        // Both indicators colour parts of the grid that most checks expect to be plain, and the
        // today mark would also depend on the date of the run. The test of work-free days switches
        // its indicator back on.
        config->setDrawsTodayIndicator(false);
        config->setDrawsWorkfreeIndicator(false);
        config->setDrawsHorizontalTableGridLines(true);

        PLTimelineSetup setup;
        setup.rangeBegin = at(0, 0);
        setup.rangeEnd = at(14, 0);
        setup.customColumnWidth = int64_t(ColumnWidth);
        timeline.setSetup(setup);
        // Taken from the timeline rather than written out, so that cell rectangles and the periods
        // behind them agree on fourteen columns.
        geometry.setPeriodCount(timeline.columnCount());
        geometry.setColumnWidth(timeline.columnWidth());
        renderer.setSource(config.get(), &project, &document);
        showLines({ PLUsageDetailWork });
    }

    /// Splits the rows into the lines and lays them out as the sheet would.
    void showLines(const QStringList& details, uint64_t lineWidth = 1)
    {
        // The number of lines is held by the cells, the geometry, the renderer's columns and the
        // row heights. All of them have to change together, or values, captions and rectangles
        // would belong to different lines.
        cells.setDetails(details);
        geometry.setLineCount(uint64_t(details.size()));
        geometry.setHorizontalLineWidth(lineWidth);
        QList<PLColumnDescriptionPtr> columns;
        for (const QString& detail : details)
            columns.append(PLGridAssignmentColumns::detailUsageColumns().value(detail));
        renderer.setDetailColumns(columns);
        const PLUsageDetailRowHeights split(uint64_t(details.size()), lineWidth, 1.0);
        const auto normal = project.styleManager()->standardStyleWithName(QStringLiteral("PLTaskTypeNormal"));
        rows.clear();
        // The order fixes the sheet rows used in the tests: 0 is the task, 1 the resource, 2 the
        // empty row. With one line these are also the grid rows.
        for (PLEntry* entry : std::initializer_list<PLEntry*> { task.get(), resource.get(), nullptr }) {
            PLRowInfo row;
            row.entry = entry;
            row.isEmpty = !entry;
            row.rowStyle = normal;
            // Room for 20 points a line and one more. Two lines with a separator of 1 fill 41
            // exactly (20 + 1 + 20); without a separator the odd point is dropped and the row
            // becomes 40.
            row.rowHeight = row.scaledRowHeight = 20 * details.size() + 1;
            split.processRow(row, 0, 20, 20);
            rows.push_back(row);
        }
        PLRowLayout::layoutRows(rows, lineWidth, 20);
        // The geometry keeps the pointer, so the vector has to outlive its use there and is
        // refilled in place on a later call.
        geometry.setRows(&rows);
        state.scaledDefaultRowHeight = 20;
    }

    QImage render(const QRectF& dirty = QRectF(0, 0, 640, 200), const PLDrawContext& context = PLDrawContext::screen())
    {
        QImage image(640, 200, QImage::Format_ARGB32_Premultiplied);
        // Black shows up what the renderer leaves unpainted: such pixels fail the comparisons with
        // the background.
        image.fill(Qt::black);
        QPainter painter(&image);
        renderer.paint(painter, dirty, state, context);
        return image;
    }

    QColor background() const { return config->effectiveBackgroundColor()->color(); }
    /// The colour of the rows of entries: their usage detail style's fill.
    QColor rowColor() const { return over(rows[0].rowStyle->usageDetailStyle()->cellColor()->color(), background()); }
    /// A colour painted over an opaque one.
    static QColor over(const QColor& top, const QColor& base)
    {
        // Each channel is mixed by the upper colour's alpha and rounded: 200 over 100 at an alpha
        // of 0.25 gives 125. The result is opaque, like the pixels it is compared with.
        const double a = top.alphaF();
        return QColor(int(std::lround(top.red() * a + base.red() * (1 - a))),
            int(std::lround(top.green() * a + base.green() * (1 - a))),
            int(std::lround(top.blue() * a + base.blue() * (1 - a))));
    }

    /// Whether some pixel of the area is the colour, within a tolerance.
    static bool areaHoldsColor(const QImage& image, const QRect& area, const QColor& color)
    {
        // QRect's bottom and right are the last points inside the area, hence the inclusive
        // bounds.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (colorsMatch(image.pixelColor(x, y), color, 40))
                    return true;
            }
        }
        return false;
    }

    std::shared_ptr<PLUsageViewDisplayConfig> config;
    PLTimelineGeometry timeline;
    std::vector<PLRowInfo> rows;
    PLUsageDetailGeometry geometry;
    // Cells and renderer are built from the geometry and the timeline, so those two must be
    // declared above them. SetUp fills them in afterwards.
    PLUsageDetailCells cells { geometry, timeline };
    PLUsageDetailRenderer renderer { geometry, cells, timeline };
    PLUsageDetailPaintState state;
};

TEST_F(UsageDetailRenderer, AWorkValueIsDrawnInTheCellOfItsDay)
{
    // The two-day task covers Monday and Tuesday. Checking the values first separates a scheduling
    // failure from a painting failure.
    ASSERT_TRUE(cells.valueForCell(0, 0).isValid());
    ASSERT_FALSE(cells.valueForCell(0, 2).isValid());
    const QImage image = render();
    // One point is taken off each side to keep grid lines out of the area.
    const QRect monday = geometry.rectForCell(0, 0).toRect().adjusted(1, 1, -1, -1);
    const QRect wednesday = geometry.rectForCell(0, 2).toRect().adjusted(1, 1, -1, -1);
    EXPECT_TRUE(areaHoldsDrawing(image, monday, rowColor(), 60, QStringLiteral("usage-work-monday")));
    EXPECT_TRUE(areaIsFilledWith(image, wednesday, rowColor(), 2, QStringLiteral("usage-work-wednesday")));
    // The empty row draws no value and keeps the background.
    const QRect empty = geometry.rectForCell(2, 0).toRect().adjusted(1, 1, -1, -1);
    EXPECT_TRUE(areaIsFilledWith(image, empty, background(), 2, QStringLiteral("usage-work-empty")));
}

// One renderer for the grid and its printed pages: the values, the over-allocation marks, the row fills and
// the grid lines of the same rectangle stand in the same places for the screen and for paper.
TEST_F(UsageDetailRenderer, ScreenAndPaperPaintTheSameRectangle)
{
    showLines({ PLUsageDetailWork, PLUsageDetailCost });
    const QRectF area(0, 0, 640, 200);
    const QImage screen = render(area);
    const QImage paper = render(area, PLDrawContext::paper());
    // Hides the fixture's member of the same name. It collects sixteen areas: two rows of entries,
    // two lines, and Monday to Thursday, so days with and without values are both compared.
    std::vector<QRect> cells;
    for (uint64_t row = 0; row < 2; ++row) {
        for (uint64_t line = 0; line < 2; ++line) {
            for (int64_t column = 0; column < 4; ++column) {
                const QRectF cell
                    = geometry.rectForCell(geometry.gridRowForTableRow(int64_t(row), int64_t(line)), column);
                cells.push_back(cell.toAlignedRect().adjusted(1, 1, -1, -1));
            }
        }
    }
    EXPECT_TRUE(sameInkInAreas(screen, rowColor(), paper, rowColor(), cells, QStringLiteral("usage-paired")));
    const QColor attention = config->attentionColor()->color();
    const QRectF overallocated = geometry.rectForCell(geometry.gridRowForTableRow(1, 0), 0);
    EXPECT_TRUE(areaHoldsColor(paper, overallocated.toAlignedRect(), attention))
        << "the over-allocated day keeps the attention colour on paper";
}

TEST_F(UsageDetailRenderer, EachVisibleRowIsAskedOncePerVisiblePeriod)
{
    showLines({ PLUsageDetailWork, PLUsageDetailCost, PLUsageDetailActualWork });
    // Two columns of the first row only.
    render(QRectF(0, 0, 2 * ColumnWidth - 1, 10));
    // The area is 79 points wide and ends just before the third column at 80, and its height of 10
    // stays within the first row.
    EXPECT_EQ(renderer.lastValueRequests(), 2u);
    // All fourteen periods of the two rows of entries; the empty row asks nothing.
    render();
    // One request serves all lines of a row in a period: with three lines this is 28, not 84.
    EXPECT_EQ(renderer.lastValueRequests(), 2u * 14u);
}

TEST_F(UsageDetailRenderer, AnOverallocatedDayOfAResourceIsDrawnInTheAttentionColour)
{
    ASSERT_TRUE(cells.valuesForTableRow(1, 0).value(PLUsageDetailOverallocated).toBool());
    const QColor attention = config->attentionColor()->color();
    const QRect monday = geometry.rectForCell(1, 0).toRect();
    const QRect taskMonday = geometry.rectForCell(0, 0).toRect();

    config->setIndicateOverallocatedEntries(true);
    QImage image = render();
    EXPECT_TRUE(areaHoldsColor(image, monday, attention));
    // The task is not over-allocated.
    EXPECT_FALSE(areaHoldsColor(image, taskMonday, attention));

    config->setIndicateOverallocatedEntries(false);
    image = render();
    // The value must still be drawn in another colour; the missing attention colour alone would
    // also pass for a blank cell.
    EXPECT_TRUE(areaHoldsDrawing(image, monday, rowColor(), 60, QStringLiteral("usage-overallocated-off")));
    EXPECT_FALSE(areaHoldsColor(image, monday, attention));
}

TEST_F(UsageDetailRenderer, ThePastTheLastPeriodIsShadedAndWorkFreeDaysAreFilled)
{
    state.viewWidth = 640;
    config->setDrawsWorkfreeIndicator(true);
    const QImage image = render();
    // 14 columns end at 560: beyond, the shading over the background.
    const QColor shade = QColor::fromRgbF(0.4f, 0.4f, 0.4f, 0.15f);
    const QColor bg = background();
    // The shade's channels are 102, so a background channel of 255 becomes 255 × 0.85 + 102 ×
    // 0.15, about 232. The tolerance of 3 absorbs the truncation to int.
    const QColor shaded(int(bg.red() * 0.85 + shade.red() * 0.15), int(bg.green() * 0.85 + shade.green() * 0.15),
        int(bg.blue() * 0.85 + shade.blue() * 0.15));
    // Height 150 lies below the three rows and between grid lines: the default rows close at 86,
    // 107, 128 and 149.
    EXPECT_TRUE(pixelIs(image, QPoint(600, 150), shaded, 3, QStringLiteral("usage-shaded")));
    // Sunday (column 6) is work-free, Wednesday (column 2) is not; below the rows the fill continues.
    EXPECT_TRUE(pixelIsNot(image, QPoint(6 * 40 + 20, 150), bg, 2, QStringLiteral("usage-sunday")));
    EXPECT_TRUE(pixelIs(image, QPoint(2 * 40 + 20, 150), bg, 2, QStringLiteral("usage-wednesday")));
}

TEST_F(UsageDetailRenderer, SeparatorsBetweenLinesFollowTheHorizontalGridLines)
{
    const QColor grid = config->gridColor()->color();
    struct Case
    {
        uint64_t lineWidth;
        bool separated;
    };
    for (const Case& c : { Case { 1, true }, Case { 0, false } }) {
        // The setting and the line width are separate inputs and have to be changed together.
        config->setDrawsHorizontalTableGridLines(c.lineWidth != 0);
        showLines({ PLUsageDetailWork, PLUsageDetailCost }, c.lineWidth);
        const QRectF first = geometry.rectForCell(4, 3);
        const QRectF second = geometry.rectForCell(5, 3);
        // Lines of the empty row (no text) at Thursday: the separator is the point between them.
        EXPECT_EQ(second.top(), first.bottom() + double(c.lineWidth)) << c.lineWidth;
        const QImage image = render();
        const QPoint separator(int(first.center().x()), int(first.bottom()));
        if (c.separated)
            EXPECT_TRUE(pixelIs(image, separator, over(grid, background()), 2, QStringLiteral("usage-separator-on")));
        else
            EXPECT_TRUE(pixelIs(image, separator, background(), 2, QStringLiteral("usage-separator-off")));
    }
}

TEST_F(UsageDetailRenderer, TheFocusedRowIsFilledInTheGridAndTheStrip)
{
    const QColor focus = over(project.styleManager()->focusIndicatorColor()->color(), background());
    // The empty row is focused because it has no text, so its cell can be checked for one uniform
    // colour.
    state.focusedRow = 2;
    const QImage image = render();
    const QRect band = geometry.rectForCell(2, 3).toRect().adjusted(1, 1, -1, -1);
    EXPECT_TRUE(areaIsFilledWith(image, band, focus, 2, QStringLiteral("usage-focused-grid")));
    EXPECT_TRUE(pixelIs(
        image, geometry.rectForCell(1, 3).toRect().center(), rowColor(), 2, QStringLiteral("usage-unfocused-grid")));

    QImage strip(80, 200, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::black);
    QPainter painter(&strip);
    renderer.paintStrip(painter, QRectF(0, 0, 80, 200), 80, state, PLDrawContext::screen());
    painter.end();
    const QRectF line = geometry.rectForLine(2, 0, 0, 79);
    EXPECT_TRUE(
        areaIsFilledWith(strip, line.toRect().adjusted(1, 1, -1, -1), focus, 2, QStringLiteral("usage-focused-strip")));
    // The task's row names its line.
    EXPECT_TRUE(areaHoldsDrawing(strip, geometry.rectForLine(0, 0, 0, 79).toRect().adjusted(1, 1, -1, -1), background(),
        60, QStringLiteral("usage-strip-caption")));
}

TEST_F(UsageDetailRenderer, RowsContinuePastTheLastRowAtTheDefaultHeight)
{
    const QImage image = render();
    const QColor grid = over(config->gridColor()->color(), background());
    // Three rows of 21 with their lines end at 66; default rows of 20 follow, each closed by its line.
    ASSERT_EQ(geometry.rowsHeight(), 66);
    EXPECT_TRUE(pixelIs(image, QPoint(100, 65), grid, 3, QStringLiteral("usage-last-row-line")));
    EXPECT_TRUE(pixelIs(image, QPoint(100, 76), background(), 2, QStringLiteral("usage-default-row")));
    EXPECT_TRUE(pixelIs(image, QPoint(100, 86), grid, 3, QStringLiteral("usage-default-row-line")));
    EXPECT_TRUE(pixelIs(image, QPoint(100, 107), grid, 3, QStringLiteral("usage-second-default-row-line")));
}

TEST_F(UsageDetailRenderer, TheCornerShowsTheTitleOfTheLinesAndClosesWithGridLines)
{
    EXPECT_EQ(PLUsageDetailRenderer::cornerTitle(), QStringLiteral("Details"));
    QImage corner(80, 54, QImage::Format_ARGB32_Premultiplied);
    corner.fill(Qt::black);
    QPainter painter(&corner);
    renderer.paintCorner(painter, QRectF(0, 0, 80, 54), 80, 54, false, PLDrawContext::screen());
    painter.end();
    const auto header = config->headerStyle();
    // Without a header style or a cell colour in it, the corner is expected to show the plain
    // background.
    const QColor fill = header && header->cellColor() ? over(header->cellColor()->color(), background()) : background();
    const QColor grid = over(config->gridColor()->color(), fill);
    // The area stops short of the grid lines at x = 79 and y = 53, which would otherwise count as
    // drawing and hide a missing title.
    EXPECT_TRUE(areaHoldsDrawing(corner, QRect(2, 2, 60, 48), fill, 60, QStringLiteral("usage-corner-title")));
    EXPECT_TRUE(pixelIs(corner, QPoint(79, 10), grid, 3, QStringLiteral("usage-corner-right")));
    EXPECT_TRUE(pixelIs(corner, QPoint(20, 53), grid, 3, QStringLiteral("usage-corner-bottom")));
    EXPECT_TRUE(pixelIs(corner, QPoint(78, 2), fill, 3, QStringLiteral("usage-corner-fill")));
}

} // namespace
