/*
 * Tests how a table is scaled, split into pages and painted for printing. The TableLayout tests
 * feed hand-made columns and rows to PLPrintTableView, so that scales, page breaks and print
 * ranges can be worked out by hand. The TablePrint tests start from a real sheet, and several
 * paint pages into images and look for lines, texts and colours in them. Settings are put in place
 * before a view is configured, and most variants get a view of their own. Distances are in points;
 * images use a zoom, so positions have to be converted to pixels.
 */
#include "grid/cells/PLTextGridCell.h"
#include "grid/columns/PLColumnDescription.h"
#include "model/assignments/PLAssignment.h"
#include "model/resources/PLResource.h"
#include "platform/PLIndexSet.h"
#include "printing/TablePrintFixture.h"
#include "printing/ui/PLPrintColumnsMenu.h"
#include "support/PixelChecks.h"

#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A geometry of plain columns and rows of the given unscaled widths and heights, no configuration.
std::shared_ptr<PLPrintTableGeometry> handGeometry(
    const std::vector<uint64_t>& widths, const std::vector<uint64_t>& heights)
{
    auto geometry = std::make_shared<PLPrintTableGeometry>();
    for (size_t i = 0; i < widths.size(); ++i) {
        PLPrintTableColumn column;
        // Gives the columns distinct names, C0, C1 and so on.
        column.identifier = QStringLiteral("C%1").arg(i);
        column.width = widths[i];
        column.frameWidth = double(widths[i]);
        column.headerCell = std::make_shared<PLTextGridCell>();
        column.dataCell = std::make_shared<PLTextGridCell>();
        geometry->columns.push_back(column);
    }
    for (size_t i = 0; i < heights.size(); ++i) {
        PLRowInfo row;
        row.rowIndex = i;
        row.rowHeight = heights[i];
        // Comes back in the vertical page test as a minPrintRowHeight of 8, that is 7 plus a point
        // for the grid line.
        row.minTableRowHeight = 7;
        geometry->rows.push_back(row);
    }
    return geometry;
}

std::vector<uint64_t> repeatedHeights(size_t count, uint64_t value)
{
    return std::vector<uint64_t>(count, value);
}

// Base of the tests on hand-made geometries. The paper of 842 × 595 less margins of 28 on each
// side leaves a content area of 786 × 539, the numbers the cases below are built on.
class TableLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings = std::make_shared<PLPrintInfo>(&document);
        quietly([&] {
            settings->setPaperSize(QSizeF(842, 595), QStringLiteral("A4"));
            settings->setPaperOrientation(1);
            // The number column takes room on the first page, so it is off unless a case asks for
            // it.
            settings->setPrintNumberColumn(false);
        });
    }
    // Changes the settings without an undo step or a notification. Both switches are on afterwards
    // whatever they were before, so a call inside another one would turn them on for the rest of
    // the outer change.
    template <class F> void quietly(F change)
    {
        settings->setRegisterUndo(false);
        settings->setNotify(false);
        change();
        settings->setRegisterUndo(true);
        settings->setNotify(true);
    }
    /// Content area of width × height: the paper less the margins of 28 points.
    void setContentSize(double width, double height)
    {
        // 56 is twice the margin of 28: a content of 786 × 100 needs a paper of 842 × 156.
        quietly([&] { settings->setPaperSize(QSizeF(width + 56, height + 56), QStringLiteral("Custom")); });
    }
    // Makes a view on the geometry and hands it the settings, which must already hold the values
    // under test. The view gets a plain pointer to the fixture's document and so must not be used
    // beyond the test.
    std::unique_ptr<PLPrintTableView> layOut(std::shared_ptr<PLPrintTableGeometry> geometry)
    {
        auto view = std::make_unique<PLPrintTableView>(&document, std::move(geometry));
        view->setConfig(settings);
        return view;
    }

    // Declared before the settings, which are made with a pointer to it, and therefore destroyed
    // after the fixture's hold on them is gone.
    PLDocument document;
    std::shared_ptr<PLPrintInfo> settings;
};

// The fit-height walk as it is usually written: from the estimate down by 0.01 until the rows fit.
double walkedHeightScale(PLPrintTableView& view, double available, double neededAtOne)
{
    // The estimate is the plain ratio rounded to hundredths: 214 / 321 = 0.667 gives 0.67.
    // Rounding of the header and the rows can make it too large, which is why the walk follows.
    double s = std::round(available / neededAtOne * 100) / 100;
    const double estimate = s;
    // An exact fit counts at the estimate, while the walk below asks for a height strictly smaller
    // than the available one. A search that is to agree with this function has to keep both rules.
    if (view.neededHeightAtScale(s) <= available)
        return s;
    while (s > 0) {
        s -= 0.01;
        // Repeated subtraction of 0.01 is not exact in floating point and may end slightly above
        // zero. Anything below half a hundredth is treated as zero.
        if (s < 0.005)
            break;
        // With 214 available, 0.67 needs 12 + 3 × 68 = 216 and fails; 0.66 needs 12 + 3 × 67 = 213
        // and is returned.
        if (available > view.neededHeightAtScale(s))
            return s;
    }
    // No hundredth fits, so the estimate stands although the rows are too high for it.
    return estimate;
}

// A dark pixel (the black grid colour) within `radius` pixels of the point.
bool darkPixelNear(const QImage& image, QPoint point, int radius)
{
    // Searches a square: radius 0 tests just the point itself, radius 1 the nine pixels around it.
    // The tolerance absorbs rounding from points to pixels.
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p = point + QPoint(dx, dy);
            // Neighbours outside the image are skipped. The limit of 160 lets a line blurred to a
            // middle grey still count as dark.
            if (image.rect().contains(p) && qGray(image.pixel(p)) < 160)
                return true;
        }
    }
    return false;
}

// Paints the view's current page, so setCurPage() has to come first for any page but the first. A
// zoom of 2 gives two pixels for each point, which makes thin grid lines easier to find.
QImage paintPage(PLPrintView& view, double zoom)
{
    // Rounded up, so that a fractional page size does not lose its last row or column of pixels.
    QImage image(int(std::ceil(view.pageRect().width() * zoom)), int(std::ceil(view.pageRect().height() * zoom)),
        QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the checks take white as the empty background.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(zoom, zoom);
    view.drawPage(painter);
    return image;
}

// Writes a painted page to the test output folder for viewing. The folder is created first because
// saving does not create it, and the outcome of the save does not affect the test.
void keepImage(const QImage& image, const QString& name)
{
    QDir().mkpath(QStringLiteral(PLENKO_TEST_OUTPUT_DIR));
    image.save(QStringLiteral(PLENKO_TEST_OUTPUT_DIR "/") + name + QStringLiteral(".png"));
}

} // namespace

TEST_F(TableLayout, FitScalesFollowTheModeTheWidthAndTheRows)
{
    struct Case
    {
        const char* name;
        PLPrintContentScaleType mode;
        std::vector<uint64_t> widths;
        std::vector<uint64_t> heights;
        double contentHeight;
        double expected;
    };
    // The width scale divides by the bare column widths, without grid lines: 786 / (193 + 200) =
    // 2.00, and 786 / 3000 = 0.262 gives 0.26. Fitting both takes the smaller scale, so 786 / 1572
    // = 0.50 wins over the 0.66 of the rows. Fitting the width may enlarge, fitting the height
    // stops at 1.00.
    const std::vector<Case> cases {
        { "half-width table, fit width", PLPrintContentScaleType::FitWidth, { 193, 200 }, { 20 }, 539, 2.00 },
        { "half-width table, fit both, rows fit", PLPrintContentScaleType::FitBoth, { 193, 200 }, { 20 }, 539, 2.00 },
        { "rows fit, fit height never enlarges", PLPrintContentScaleType::FitHeight, { 100 }, { 20 }, 539, 1.00 },
        // 18 + 3 × 101 = 321 = 1.5 × 214: the estimate 0.67 needs 216, 0.66 needs 213.
        { "rows need 1.5 times the height, fit both", PLPrintContentScaleType::FitBoth, { 100 },
            repeatedHeights(3, 100), 214, 0.66 },
        { "rows need 1.5 times the height, fit height", PLPrintContentScaleType::FitHeight, { 700 },
            repeatedHeights(3, 100), 214, 0.66 },
        { "width smaller than height scale", PLPrintContentScaleType::FitBoth, { 500, 500, 572 },
            repeatedHeights(3, 100), 214, 0.50 },
        { "wide table, fit width", PLPrintContentScaleType::FitWidth, { 1000, 1000, 1000 }, { 20 }, 539, 0.26 },
        // 50,000 rows round the estimate to 0: the scale stays at the smallest hundredth.
        { "50,000 rows never scale below 0.01", PLPrintContentScaleType::FitBoth, { 100 }, repeatedHeights(50000, 17),
            539, 0.01 },
        { "no columns, fit width", PLPrintContentScaleType::FitWidth, {}, { 20 }, 539, 1.00 },
    };
    // The cases share one settings object, and the layout writes its scale there. After the case
    // that ends at 0.01, the one without columns has to come back to 1.00, so an old scale must
    // not leak into the next layout.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setContentSize(786, c.contentHeight);
        quietly([&] { settings->setContentScaleType(c.mode); });
        auto view = layOut(handGeometry(c.widths, c.heights));
        // The computed scale has to appear both in the settings and in the view.
        EXPECT_NEAR(settings->contentScaling(), c.expected, 1e-9);
        EXPECT_NEAR(view->scaleFactor(), c.expected, 1e-9);
        EXPECT_FALSE(view->hadError());
    }
}

TEST_F(TableLayout, BinarySearchFindsTheHundredthOfTheStepwiseWalk)
{
    // The combinations cover few and many rows, since rounding is done per row and its effect
    // grows with their number. A binary search is possible because the needed height does not
    // shrink as the scale grows.
    for (const size_t rows : { 1, 3, 7, 40, 250 }) {
        for (const uint64_t height : { 13, 17, 33, 100 }) {
            for (const double fraction : { 0.95, 0.67, 0.5, 0.31, 0.11 }) {
                // This view gets no settings: the height functions work from the geometry alone.
                PLPrintTableView view(&document, handGeometry({ 100 }, repeatedHeights(rows, height)));
                const double neededAtOne = view.neededHeightAtScale(1.0);
                // The fraction stays below 1, so the rows do not fit at full size and a scale has
                // to be searched. One row of 13 needs 18 + 14 = 32 points; at 0.5 there are 16
                // available.
                const double available = std::floor(neededAtOne * fraction);
                SCOPED_TRACE(QStringLiteral("%1 rows of %2, available %3 of %4")
                                 .arg(rows)
                                 .arg(height)
                                 .arg(available)
                                 .arg(neededAtOne)
                                 .toStdString());
                EXPECT_NEAR(view.heightScaleForAvailableHeight(available, neededAtOne),
                    walkedHeightScale(view, available, neededAtOne), 1e-9);
            }
        }
    }
}

// A page takes columns from the left for as long as the next one fits, and a column is not split
// between pages.
TEST_F(TableLayout, HorizontalPagesAreFilledGreedily)
{
    struct Case
    {
        const char* name;
        PLPrintContentScaleType mode;
        bool numberColumn;
        std::vector<uint64_t> widths;
        // First and last column of each page, both inclusive. With the number column on, it has
        // index 0 and the table's own columns start at 1.
        std::vector<std::pair<uint64_t, uint64_t>> pages;
        // Width of the table on each page, grid lines included. The first case gives 101 + 201 +
        // 301 = 603, and a further 400 would exceed 786. The number column adds 34: 34 + 701 =
        // 735, and another 60 would be too much.
        std::vector<double> tableWidths;
    };
    const std::vector<Case> cases {
        // Columns take their width and a grid line, the last one its width alone.
        { "three columns fit, the fourth goes on", PLPrintContentScaleType::Natural, false, { 100, 200, 300, 400 },
            { { 0, 2 }, { 3, 3 } }, { 603, 400 } },
        { "a column wider than the page stands alone", PLPrintContentScaleType::Natural, false, { 900, 50 },
            { { 0, 0 }, { 1, 1 } }, { 901, 50 } },
        { "the number column comes first", PLPrintContentScaleType::Natural, true, { 700, 60 }, { { 0, 1 }, { 2, 2 } },
            { 735, 60 } },
        // Scale 1.00: 394 + 393 overshoots by one point, the last column is cut.
        { "fit width cuts the last column", PLPrintContentScaleType::FitWidth, false, { 393, 393 }, { { 0, 1 } },
            { 785 } },
        { "no columns", PLPrintContentScaleType::Natural, false, {}, { { 0, 0 } }, { 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quietly([&] {
            settings->setContentScaleType(c.mode);
            settings->setPrintNumberColumn(c.numberColumn);
        });
        // Two rows of 20 fit on one page down, so the total page count equals the count across.
        auto view = layOut(handGeometry(c.widths, { 20, 20 }));
        ASSERT_FALSE(view->hadError());
        // Stops the test on a wrong page count, because the loop below indexes into the result. A
        // table without columns still has one page.
        ASSERT_EQ(view->horizontalPageData().size(), c.pages.size());
        EXPECT_EQ(view->horizontalTablePages(), c.pages.size());
        EXPECT_EQ(view->pageCountHorizontal(), c.pages.size());
        for (size_t page = 0; page < c.pages.size(); ++page) {
            EXPECT_EQ(view->horizontalPageData()[page].firstColumn, c.pages[page].first) << page;
            EXPECT_EQ(view->horizontalPageData()[page].lastColumn, c.pages[page].second) << page;
            EXPECT_DOUBLE_EQ(view->horizontalPageData()[page].tableWidth, c.tableWidths[page]) << page;
        }
        // One page record per grid page, all of them table pages.
        EXPECT_EQ(view->pages().size(), c.pages.size());
    }
}

TEST_F(TableLayout, VerticalPagesKeepRowsWholeAndGiveTheirPrintHeights)
{
    // Content 786 × 100; the header takes round(17) + 1 = 18, a row of 20 takes 21.
    setContentSize(786, 100);
    std::vector<uint64_t> heights = repeatedHeights(10, 20);
    // A row of 200 is higher than a whole page of 100, so no page can show it completely.
    heights[7] = 200;
    auto view = layOut(handGeometry({ 100, 100 }, heights));
    ASSERT_FALSE(view->hadError());
    EXPECT_DOUBLE_EQ(view->tableHeaderHeight(), 18);
    // Three rows take 18 + 3 × 21 = 81, and a fourth would need 102 of the 100 points. Row 6
    // stands alone because the tall row 7 does not fit under it, and rows 8 and 9 start a fresh
    // page after it.
    const std::vector<std::pair<uint64_t, uint64_t>> rows { { 0, 2 }, { 3, 5 }, { 6, 6 }, { 7, 7 }, { 8, 9 } };
    ASSERT_EQ(view->verticalPageData().size(), rows.size());
    for (size_t page = 0; page < rows.size(); ++page) {
        EXPECT_EQ(view->verticalPageData()[page].firstRowIndex, rows[page].first) << page;
        EXPECT_EQ(view->verticalPageData()[page].lastRowIndex, rows[page].second) << page;
    }
    EXPECT_DOUBLE_EQ(view->verticalPageData()[0].tableHeight, 18 + 3 * 21);
    // The tall row stands alone on its page and is cut by the clip.
    EXPECT_DOUBLE_EQ(view->verticalPageData()[3].tableHeight, 18 + 201);
    // The print height of a row leaves out the grid line; the page breaks above count it as 21.
    EXPECT_EQ(view->entries()[0].printRowHeight, 20u);
    EXPECT_EQ(view->entries()[0].minPrintRowHeight, 8u);
    EXPECT_EQ(view->pageCountVertical(), 5u);
    // Pages row by row, each at its place in the plane of all pages.
    ASSERT_EQ(view->pages().size(), 5u);
    // The second page lies one content height below the first: 28 + 100 = 128, with the same left
    // margin.
    EXPECT_EQ(view->pages()[1].pageRect, QRectF(28, 128, 786, 100));

    // At half the size the header is round(8.5) + 1 = 10 and a row floor(10) + 1 = 11.
    quietly([&] { settings->setContentScaling(0.5); });
    view = layOut(handGeometry({ 100 }, repeatedHeights(10, 20)));
    EXPECT_DOUBLE_EQ(view->tableHeaderHeight(), 10);
    EXPECT_EQ(view->entries()[0].printRowHeight, 10u);
    EXPECT_EQ(view->verticalPageData().size(), 2u);
    // Eight rows take 10 + 8 × 11 = 98 of the 100 points and a ninth would need 109, so the page
    // ends with row 7.
    EXPECT_EQ(view->verticalPageData()[0].lastRowIndex, 7u);
}

TEST_F(TableLayout, PrintRangeSelectsRowsByIdOrStartAndAssignmentsFollowTheirOwner)
{
    PLProject* project = document.project();
    std::vector<std::shared_ptr<PLTask>> tasks;
    project->createTasks(6, 0);
    // The copies share ownership of the tasks, while the rows made below hold plain pointers to
    // them.
    for (const auto& task : project->visibleTasks())
        tasks.push_back(task);
    auto resource = PLResource::resourceWithProject(project);
    // The ID range works with the shown number, which for a resource is one higher than its ID. ID
    // 4 counts as 5 and lies inside 3 to 5; ID 1 counts as 2 and lies outside.
    resource->setID(4);
    auto other = PLResource::resourceWithProject(project);
    other->setID(1);
    auto onThree = PLAssignment::assignmentWithProject(project, tasks[2].get(), resource.get());
    auto onSix = PLAssignment::assignmentWithProject(project, tasks[5].get(), resource.get());
    // Belongs to the first task, which the ID range leaves out, but is listed under the resource.
    // It prints all the same, because the row it stands under decides.
    auto onResource = PLAssignment::assignmentWithProject(project, tasks[0].get(), resource.get());

    auto geometry = handGeometry({ 100 }, {});
    const auto addRow = [&](PLEntry* entry) {
        PLRowInfo row;
        row.rowHeight = 17;
        row.entry = entry;
        geometry->rows.push_back(row);
    };
    // The order of the rows matters: an assignment has to come directly after the task or resource
    // it belongs to, as that is how its owner is found in this table.
    for (const auto& task : tasks) {
        addRow(task.get());
        if (task == tasks[2])
            addRow(onThree.get());
        if (task == tasks[5])
            addRow(onSix.get());
    }
    addRow(other.get());
    addRow(resource.get());
    addRow(onResource.get());
    // Lays out the same geometry with a given range and returns the entries left, in print order.
    // A new view is made for each range, and the geometry has to stay complete: the date range
    // later yields rows that the ID range had dropped.
    const auto printed = [&](const PLPrintEntriesRangeProps& range) {
        settings->setEntriesPrintRangeProps(range);
        PLPrintTableView view(&document, geometry);
        view.setConfig(settings);
        std::vector<PLEntry*> entries;
        for (const PLRowInfo& row : view.entries())
            entries.push_back(row.entry);
        return entries;
    };
    // Starts without limits, so the bounds that belong to the other kind of range restrict
    // nothing.
    PLPrintEntriesRangeProps ids = PLPrintEntriesRangeProps::unlimited();
    ids.printRange = PLPrintEntryRangeType::IdRange;
    ids.idFrom = 3;
    ids.idTo = 5;
    const std::vector<PLEntry*> byId { tasks[2].get(), onThree.get(), tasks[3].get(), tasks[4].get(), resource.get(),
        onResource.get() };
    // Anchors the expected list: the third task really has ID 3.
    ASSERT_EQ(tasks[2]->ID(), 3);
    // Tasks 3 to 5 with the assignment under task 3; the resource with ID 4 shows as 5 and prints with its
    // assignment; the one under task 6 does not.
    EXPECT_EQ(printed(ids), byId);

    PLPrintEntriesRangeProps dates = PLPrintEntriesRangeProps::unlimited();
    dates.printRange = PLPrintEntryRangeType::DateRange;
    dates.dateFrom = dates.dateTo = tasks[0]->start();
    // Both ends inclusive: every task starts on the project start; resources have no start.
    EXPECT_EQ(printed(dates).size(), 8u);
    // Both bounds now lie just after the common start, so nothing is left to print.
    dates.dateFrom = dates.dateTo = tasks[0]->start() + 1;
    EXPECT_TRUE(printed(dates).empty());
    EXPECT_EQ(printed(PLPrintEntriesRangeProps::unlimited()).size(), geometry->rows.size());
}

using TablePrint = TablePrintFixture;

TEST_F(TablePrint, RepeatingColumnsAreRefusedFromContentWidthLessFifty)
{
    makeSheet(3);
    settings->addRepeatingTaskColumn(QStringLiteral("PLTaskStart"));
    // A4 landscape less the margins leaves 786 points.
    struct Case
    {
        int64_t width;
        bool refused;
    };
    // The limit itself is refused: 786 − 50 = 736 fails and 735 passes.
    for (const Case c : { Case { 736, true }, Case { 735, false } }) {
        SCOPED_TRACE(c.width);
        config()->columnDescriptionForColumnWithName(QStringLiteral("PLTaskStart"))->setWidth(c.width);
        // The column width is changed first, because the new view reads it when it is built.
        auto view = printView();
        EXPECT_EQ(view->hadError(), c.refused);
        EXPECT_EQ(view->hadRepeatingColumnsError(), c.refused);
        EXPECT_EQ(view->errorMsg().isEmpty(), !c.refused);
        // The width is reported even when it is refused, and without a grid line.
        EXPECT_DOUBLE_EQ(view->fixedColumnsWidth(), double(c.width));
        // A refused layout has no pages at all.
        EXPECT_EQ(view->pageCount() == 0, c.refused);
    }
    // The fit modes that fit the width print no repeating columns at all.
    config()->columnDescriptionForColumnWithName(QStringLiteral("PLTaskStart"))->setWidth(736);
    quietly([&] { settings->setContentScaleType(PLPrintContentScaleType::FitWidth); });
    // The width of 736 refused above raises no error in this mode.
    EXPECT_FALSE(printView()->hadError());
}

TEST_F(TablePrint, FixRepeatingColumnsKeepsLessThanHalfThePage)
{
    makeSheet(3);
    const QStringList ids { QStringLiteral("PLTaskDurationString"), QStringLiteral("PLTaskStart"),
        QStringLiteral("PLTaskFinish") };
    const std::vector<int64_t> widths { 100, 150, 100 };
    for (size_t i = 0; i < 3; ++i)
        config()->columnDescriptionForColumnWithName(ids[qsizetype(i)])->setWidth(widths[i]);
    // An identifier the configuration does not know stands first: it is skipped, and the indexes removed
    // are still those of the settings' list.
    quietly([&] {
        // Shifts the two lists against each other: the second fixed column of the view is the
        // third entry of the settings' list. Removing by the view's index would take out the wrong
        // name.
        settings->repeatingTaskColumns() = QStringList { QStringLiteral("NoSuchColumn") } + ids;
        // 556 less the margins gives a content width of 500, so the limit for repeating columns is
        // 250.
        settings->setPaperSize(QSizeF(556, 595), QStringLiteral("Custom"));
    });
    auto view = printView();
    ASSERT_FALSE(view->hadError());
    EXPECT_DOUBLE_EQ(view->contentRect().width(), 500);
    EXPECT_DOUBLE_EQ(view->fixedColumnsWidth(), 350);
    // Four names are stored but three columns found, as the unknown one yields no column.
    ASSERT_EQ(view->fixedColumns().size(), 3u);
    view->fixRepeatingColumns();
    // 100 + 150 is exactly 250 and thus not less than half, so the second column goes. The third
    // goes as well, although 100 + 100 would have stayed below the limit.
    EXPECT_EQ(settings->repeatingTaskColumns(), (QStringList { QStringLiteral("NoSuchColumn"), ids[0] }));
    // One undoable step.
    ASSERT_TRUE(settings->undoManager()->canUndo());
    // A single undo brings back all four names, the unknown one included.
    settings->undoManager()->undo();
    EXPECT_EQ(settings->repeatingTaskColumns().size(), 4);
}

TEST_F(TablePrint, PagesDrawRowsGridLinesAndRepeatingColumns)
{
    makeSheet(50);
    const auto g = geometry();
    ASSERT_EQ(g->columns.size(), 7u);
    // The next line reads the first row, so an empty table has to stop the test here.
    ASSERT_FALSE(g->rows.empty());
    // Height of a row together with its grid line, the distance from one row to the next.
    const double rh = double(g->rows[0].rowHeight) + 1;
    // The content holds the header and exactly 20 rows with one point to spare: the table does not end early.
    const double contentHeight = 18 + 20 * rh + 1;
    double columnsWidth = 0;
    for (const auto& column : g->columns)
        columnsWidth += double(column.width) + 1;
    // A page holds about 70 percent of the columns, which forces at least two pages across.
    const double contentWidth = std::floor(columnsWidth * 0.7);
    quietly([&] {
        settings->setPaperSize(QSizeF(contentWidth + 56, contentHeight + 56), QStringLiteral("Custom"));
        settings->repeatingTaskColumns() = QStringList { QStringLiteral("PLTaskNameForDisclosure") };
    });
    auto view = printView();
    ASSERT_FALSE(view->hadError()) << view->errorMsg().toStdString();
    // 50 rows at 20 to a page give pages of 20, 20 and 10.
    ASSERT_EQ(view->pageCountVertical(), 3u);
    ASSERT_GE(view->pageCountHorizontal(), 2u);
    ASSERT_EQ(view->verticalPageData()[0].lastRowIndex, 19u);

    const double zoom = 2;
    const QRectF r = view->contentRect();
    const double HH = view->tableHeaderHeight();
    QImage first = paintPage(*view, zoom);
    keepImage(first, QStringLiteral("table-page-1"));
    // Converts a position on the page from points to image pixels, cutting off fractions.
    const auto at = [&](double x, double y) { return QPoint(int(x * zoom), int(y * zoom)); };
    // Row 5 (task 6) shows its name inside its own band of the name column.
    const auto& columns = view->pageColumns()[0];
    // Adds up the columns and their grid lines until the left edge of the name column is reached.
    // The column is expected on the first page, as the loop has no other end.
    double nameX = r.x();
    size_t nameIndex = 0;
    while (columns[nameIndex].column->identifier != QStringLiteral("PLTaskNameForDisclosure")) {
        nameX += double(columns[nameIndex].printWidth) + 1;
        ++nameIndex;
    }
    // Lines run through the middle of their one-point strip, hence the half point. Row 5 starts
    // five row distances below the header line.
    const double rowY = r.y() + HH - 0.5 + 5 * rh;
    // The area stays two points inside the cell, so that its grid lines are not taken for text.
    EXPECT_TRUE(areaHoldsDrawing(first,
        QRect(at(nameX + 2, rowY + 2), at(nameX + double(columns[nameIndex].printWidth) - 2, rowY + rh - 2)), Qt::white,
        40, QStringLiteral("table-page-1")));
    // Grid lines: under row 5, and the column separator after the name column through the rows.
    const double sepX = nameX + double(columns[nameIndex].printWidth) + 1 - 0.5;
    EXPECT_TRUE(darkPixelNear(first, at(nameX + 10, rowY + rh), 1));
    EXPECT_TRUE(darkPixelNear(first, at(sepX, rowY + rh / 2), 1));
    // No line under the page's last row: the page frame closes the table.
    const double lastBottom = r.y() + HH - 0.5 + 20 * rh;
    // Radius 0 tests the exact point, because the page frame is very close and a wider search
    // could find it instead.
    EXPECT_FALSE(darkPixelNear(first, at(nameX + 10, lastBottom), 0));
    // The same check one row higher does find a line, which shows that the position is suitable
    // for finding one.
    EXPECT_TRUE(darkPixelNear(first, at(nameX + 10, lastBottom - rh), 1));

    // The second page across starts with the repeating name column.
    view->setCurPage(1);
    QImage second = paintPage(*view, zoom);
    keepImage(second, QStringLiteral("table-page-2"));
    const auto& secondColumns = view->pageColumns()[1];
    ASSERT_FALSE(secondColumns.empty());
    EXPECT_TRUE(secondColumns.front().repeating);
    EXPECT_EQ(secondColumns.front().column->identifier, QStringLiteral("PLTaskNameForDisclosure"));
    // The repeating column stands first on this page, so its left edge is the content edge and no
    // widths have to be added up.
    const double fixedWidth = double(secondColumns.front().printWidth);
    EXPECT_TRUE(areaHoldsDrawing(second, QRect(at(r.x() + 2, rowY + 2), at(r.x() + fixedWidth - 2, rowY + rh - 2)),
        Qt::white, 40, QStringLiteral("table-page-2")));
    EXPECT_TRUE(darkPixelNear(second, at(r.x() + fixedWidth + 0.5, rowY + rh / 2), 1));

    // The last vertical page ends early: a line closes the table under its last row.
    view->setCurPage(2 * view->pageCountHorizontal());
    QImage last = paintPage(*view, zoom);
    // Both row indexes are inclusive, hence the added one: rows 40 to 49 are 10 rows.
    const uint64_t rowsOnLast
        = view->verticalPageData()[2].lastRowIndex - view->verticalPageData()[2].firstRowIndex + 1;
    EXPECT_TRUE(darkPixelNear(last, at(nameX + 10, r.y() + view->verticalPageData()[2].tableHeight), 1));
    EXPECT_EQ(rowsOnLast, 10u);
}

// A printed page is the sheet's own painting: a critical task's texts take the attention colour as on the sheet,
// and a caption too long for its column stays in the header's line as the sheet shows it, never a second line
// cut in half by the page.
TEST_F(TablePrint, APageShowsRowsAndHeaderAsTheSheetPaintsThem)
{
    makeSheet(3);
    // A strong blue can be told apart from black text, grey lines and white ground.
    const QColor attention(0, 0, 220);
    config()->setIndicateCriticalTasks(true);
    config()->setAttentionColor(PLColor::colorWithColor(attention));
    // A wrapping caption of two words in a narrow column, as the resource sheet's "Standard Rate".
    for (const auto& header : sheetView->headerCells()) {
        if (header->identifier() == QStringLiteral("PLTaskDurationString")) {
            // The caption is changed on the sheet's own header cell before the print view is made,
            // so that the print has to take it over from there.
            header->setWidth(40);
            header->setWraps(true);
            header->setObjectValue(QStringLiteral("Whole Duration"));
        }
    }
    const auto& tasks = project()->visibleTasks();
    // Marks the second task as critical and clears the others, so that the first row can serve as
    // the counterexample.
    for (qsizetype i = 0; i < tasks.size(); ++i)
        tasks.at(i)->setCritical(i == 1);
    auto view = printView();
    ASSERT_FALSE(view->hadError());
    const double zoom = 2;
    const QImage page = paintPage(*view, zoom);
    keepImage(page, QStringLiteral("table-page-sheet-painting"));
    const QRectF r = view->contentRect();
    const double HH = view->tableHeaderHeight();
    // Area of a row on the page in points, found by adding up the print heights and grid lines of
    // the rows above it.
    const auto band = [&](uint64_t row) {
        double y = r.y() + HH;
        for (uint64_t i = 0; i < row; ++i)
            y += double(view->entries()[i].printRowHeight) + 1;
        return QRectF(r.x(), y, r.width(), double(view->entries()[row].printRowHeight)).toRect();
    };
    // Counts clearly blue pixels in an area given in points. The bounds leave some room for
    // smoothed glyph edges, while white fails on red and green and black fails on blue.
    const auto bluish = [&](const QRect& area) {
        int count = 0;
        const QRect pixels(area.topLeft() * zoom, area.size() * zoom);
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                const QColor c = page.pixelColor(x, y);
                count += c.blue() > 150 && c.red() < 90 && c.green() < 90 ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(bluish(band(1)), 10) << "the critical task's texts in the attention colour";
    EXPECT_EQ(bluish(band(0)), 0);

    double x = r.x();
    const auto& columns = view->pageColumns()[0];
    size_t k = 0;
    // Adds the width of the column just passed before moving on. The search stops at the end of
    // the list, and the check after it fails if the column is not on the first page.
    while (k < columns.size() && columns[k].column->identifier != QStringLiteral("PLTaskDurationString"))
        x += double(columns[k++].printWidth) + 1;
    ASSERT_LT(k, columns.size());
    // The header's last points above its bottom line hold no cut-off text.
    const QRect bottom(QPoint(int((x + 2) * zoom), int((r.y() + HH - 4) * zoom)),
        QPoint(int((x + double(columns[k].printWidth) - 2) * zoom), int((r.y() + HH - 1.5) * zoom)));
    EXPECT_TRUE(areaIsFilledWith(page, bottom, Qt::white, 40, QStringLiteral("table-page-sheet-painting")));
    // The upper part of the header must hold the caption. Without this, a header that painted no
    // text at all would also pass the check of the empty strip below.
    const QRect top(QPoint(int((x + 2) * zoom), int((r.y() + 2) * zoom)),
        QPoint(int((x + double(columns[k].printWidth) - 2) * zoom), int((r.y() + HH - 5) * zoom)));
    EXPECT_TRUE(areaHoldsDrawing(page, top, Qt::white, 60, QStringLiteral("table-page-sheet-painting")));
}

TEST_F(TablePrint, ColumnsMenuOffersTheTableColumnsNotRepeatedYet)
{
    makeSheet(3);
    settings->addRepeatingTaskColumn(QStringLiteral("PLTaskStart"));
    // Adding the repeating column above may have left an undo step. Clearing it makes the last
    // check speak for the menu action alone.
    settings->undoManager()->removeAllActions();
    auto view = printView();
    QMenu menu;
    // An entry from an earlier fill has to disappear when the menu is updated.
    menu.addAction(QStringLiteral("stale"));
    updateRepeatingColumnsMenu(menu, *view);
    const QList<QAction*> items = menu.actions();
    // The sheet has seven columns and one already repeats, which leaves six. The leftover entry
    // would make it seven.
    ASSERT_EQ(items.size(), 6);
    QStringList identifiers;
    for (QAction* item : items)
        identifiers.append(item->data().toString());
    EXPECT_FALSE(identifiers.contains(QStringLiteral("PLTaskStart")));
    EXPECT_TRUE(identifiers.contains(QStringLiteral("PLTaskFinish")));
    // Neighbours are compared by localized title, the order the user sees; equal titles are
    // allowed.
    for (qsizetype i = 1; i < items.size(); ++i) {
        const auto a = config()->columnDescriptionForColumnWithName(identifiers[i - 1]);
        const auto b = config()->columnDescriptionForColumnWithName(identifiers[i]);
        EXPECT_LE(a->compareLocalizedTitle(*b), 0) << i;
    }
    // Choosing an item appends its column behind those already repeating and can be undone.
    items.front()->trigger();
    EXPECT_EQ(settings->repeatingTaskColumns(), (QStringList { QStringLiteral("PLTaskStart"), identifiers.front() }));
    EXPECT_TRUE(settings->undoManager()->canUndo());
}
