/*
 * Drives a print view through page layout, page numbering and navigation, and compares the results
 * with hand-computed geometry in points. The fixture owns one document, one settings object and
 * one view. A test fills in the view's plain fields (grid size, empty pages, legend, minimum size)
 * and the settings, then calls setConfig, which lays the pages out from both. After that call the
 * view also reacts to changes of the same settings object, while a change to its own plain fields
 * needs setConfig or calculateLayout to take effect.
 */
#include "document/PLDocument.h"
#include "foundation/PLImage.h"
#include "model/project/PLProject.h"
#include "platform/PLUndoManager.h"
#include "printing/PLPrintInfo.h"
#include "printing/TestPrintView.h"
#include "support/NotificationRecorder.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The settings and the view both hold a pointer to the document, so the document is declared first
// and therefore destroyed last.
class PrintViewLayout : public ::testing::Test
{
protected:
    // Undo registration and notifications are off while the A4 landscape paper is set and are
    // switched back on afterwards. The undo stack is emptied last, so every test starts with
    // nothing to undo.
    void SetUp() override
    {
        settings = std::make_shared<PLPrintInfo>(&document);
        settings->setRegisterUndo(false);
        settings->setNotify(false);
        settings->setPaperSize(QSizeF(842, 595), QStringLiteral("A4"));
        settings->setPaperOrientation(1);
        settings->setRegisterUndo(true);
        settings->setNotify(true);
        settings->undoManager()->removeAllActions();
    }
    // The length unit is static and outlives the fixture, so a test that switched to inches would
    // otherwise change the labels expected by later tests.
    void TearDown() override { PLPrintInfo::setLengthUnit(PLPrintInfo::CentimetreLengthUnit); }

    PLDocument document;
    std::shared_ptr<PLPrintInfo> settings;
    TestPrintView view { &document };
};

std::shared_ptr<PLImage> solidImage(int width, int height, QColor color)
{
    // A QImage made from a size starts with uninitialised pixels; the fill gives each of them a
    // defined value.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return PLImage::imageWithImage(image);
}

} // namespace

TEST_F(PrintViewLayout, FrameFollowsPaperMarginsHeaderFooterAndLegendStrip)
{
    settings->setMarginLeft(20);
    settings->setMarginRight(30);
    settings->setMarginTop(40);
    settings->setMarginBottom(50);
    settings->setDrawsHeader(true);
    settings->setDrawsFooter(true);
    settings->setLegendPrintType(PLLegendPrintType::EveryPage);
    view.legend = true;
    view.setConfig(settings);

    EXPECT_EQ(view.pageRect(), QRectF(0, 0, 842, 595));
    // Width is 842 - 20 - 30 = 792 and height is 595 - 40 - 50 = 505. The rectangles below divide
    // this area: header 40 to 64, content 64 to 491, legend 491 to 521, footer 521 to 545.
    EXPECT_EQ(view.printableRect(), QRectF(20, 40, 792, 505));
    EXPECT_EQ(view.headerRect(), QRectF(20, 40, 792, 24));
    EXPECT_EQ(view.footerRect(), QRectF(20, 521, 792, 24));
    // The legend strip lies above the footer, its text column at the left.
    EXPECT_EQ(view.legendTextRect(), QRectF(20, 491, 40, 30));
    // The 40-point text column and the legend share the strip's width: 792 - 40 = 752, starting at
    // 20 + 40 = 60.
    EXPECT_EQ(view.legendRect(), QRectF(60, 491, 752, 30));
    EXPECT_EQ(view.contentRect(), QRectF(20, 64, 792, 427));
    EXPECT_EQ(view.frameSize(), QSizeF(842, 595));

    // The UI scale enlarges only the frame checked here, 842 x 2 by 595 x 2, and takes effect
    // without another setConfig.
    settings->setUiScaleFactor(2.0);
    EXPECT_EQ(view.frameSize(), QSizeF(1684, 1190));
}

TEST_F(PrintViewLayout, HeaderColumnsAndImages)
{
    // For three columns in 500 points, 500 - 1.5 - 2 - 2 * 7 leaves 482.5, or about 160.8 each.
    // The first two are 161 wide and the last takes the remaining 160.5. A 200 x 100 image shrinks
    // to the header height as 48 x 24, and the columns then start 1.5 after it or end 2 before it.
    struct Case
    {
        const char* name;
        double printableWidth;
        uint64_t columns;
        QSizeF image;
        PLPrintImagePosition position;
        QRectF imageRect;
        std::vector<QRectF> rects;
    };
    // The header starts at (28, 28) and is 24 high; columns are inset by 1.5 and 7 apart, the last one
    // ends 2 points before the header's right edge.
    const Case cases[] = {
        { "three columns of 500", 500, 3, {}, PLPrintImagePosition::None, {},
            { { 29.5, 29.5, 161, 21 }, { 197.5, 29.5, 161, 21 }, { 365.5, 29.5, 160.5, 21 } } },
        { "two columns of 500", 500, 2, {}, PLPrintImagePosition::None, {},
            { { 29.5, 29.5, 245, 21 }, { 281.5, 29.5, 244.5, 21 } } },
        { "one column of 500", 500, 1, {}, PLPrintImagePosition::None, {}, { { 29.5, 29.5, 496.5, 21 } } },
        { "image at the left", 400, 1, { 200, 100 }, PLPrintImagePosition::Left, { 28, 28, 48, 24 },
            { { 77.5, 29.5, 348.5, 21 } } },
        { "image at the right", 400, 1, { 200, 100 }, PLPrintImagePosition::Right, { 380, 28, 48, 24 },
            { { 29.5, 29.5, 348.5, 21 } } },
        { "small image keeps its size", 400, 1, { 20, 10 }, PLPrintImagePosition::Left, { 28, 28, 20, 10 },
            { { 49.5, 29.5, 376.5, 21 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The left and right margins are 28 each, so adding 56 makes the header exactly as wide as
        // the case asks.
        settings->setPaperSize(QSizeF(c.printableWidth + 56, 595));
        settings->setDrawsHeader(true);
        settings->setHeaderColumns(c.columns);
        // A case without an image has a default QSizeF, which counts as empty. Passing null then
        // clears the image, as the settings are shared by all the cases.
        settings->setHeaderImage(
            c.image.isEmpty() ? nullptr : solidImage(int(c.image.width()), int(c.image.height()), Qt::red), c.position);
        view.setConfig(settings);
        EXPECT_EQ(view.headerRect(), QRectF(28, 28, c.printableWidth, 24));
        EXPECT_EQ(view.headerImageRect(), c.imageRect);
        // All three slots are checked, so a column left over from an earlier case with more
        // columns would fail here.
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(view.headerRects()[k], k < c.rects.size() ? c.rects[k] : QRectF()) << "column " << k;
    }
}

TEST_F(PrintViewLayout, PageMapSkipsEmptyPagesAndFindsTheLegendPage)
{
    // Grid indexes count row by row from 0, and the legend page comes after the grid as index 4.
    // With page 1 skipped, printed pages 1, 2, 3 map to 0, 2, 3. The lists run past the page count
    // on purpose: the grid index then stays on the last page.
    struct Case
    {
        const char* name;
        bool printEmpty;
        bool legendPage;
        uint64_t pageCount;
        uint64_t skipped;
        // Grid index made current by printed pages 1, 2, 3, ...
        std::vector<uint64_t> gridOfPrintedPage;
    };
    // A 2 x 2 grid whose second page is empty.
    const Case cases[] = {
        { "empty page skipped", false, false, 3, 1, { 0, 2, 3, 3, 3 } },
        { "empty page printed", true, false, 4, 0, { 0, 1, 2, 3, 3 } },
        { "legend page after the printed pages", false, true, 4, 1, { 0, 2, 3, 4, 4 } },
        { "legend page with empty pages printed", true, true, 5, 0, { 0, 1, 2, 3, 4 } },
    };
    view.columns = 2;
    view.rows = 2;
    view.emptyPages = { 1 };
    view.legend = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->setPrintEmptyPages(c.printEmpty);
        settings->setLegendPrintType(c.legendPage ? PLLegendPrintType::OwnPage : PLLegendPrintType::None);
        view.setConfig(settings);
        EXPECT_EQ(view.pageCount(), c.pageCount);
        EXPECT_EQ(view.skippedPagesCount(), c.skipped);
        EXPECT_EQ(view.knowsPageRange(), std::make_pair(uint64_t(1), c.pageCount));
        for (size_t n = 1; n <= c.gridOfPrintedPage.size(); ++n) {
            // rectForPage does more than return a rectangle: it makes the printed page current,
            // which the next two checks rely on. The page number is zero-based and keeps counting
            // past the last page, unlike the grid index.
            EXPECT_EQ(view.rectForPage(n), view.pageRect());
            EXPECT_EQ(view.curPage(), c.gridOfPrintedPage[n - 1]) << "printed page " << n;
            EXPECT_EQ(view.currentPageNumber(), n - 1);
        }
    }
    // Printed page 2 of the first case is row 1, column 0.
    settings->setPrintEmptyPages(false);
    settings->setLegendPrintType(PLLegendPrintType::None);
    view.setConfig(settings);
    view.rectForPage(2);
    EXPECT_EQ(view.curPageVertical(), 1u);
    EXPECT_EQ(view.curPageHorizontal(), 0u);
}

// The preview numbers a page as it prints: with an empty page skipped, the page-number field of a grid page shows
// in the preview what the printed page shows, and the preview's page label counts the same pages.
TEST_F(PrintViewLayout, ThePreviewNumbersPagesAsTheyPrint)
{
    view.columns = 2;
    view.rows = 2;
    view.emptyPages = { 1 };
    view.legend = true;
    settings->setPrintEmptyPages(false);
    settings->setLegendPrintType(PLLegendPrintType::OwnPage);
    view.setConfig(settings);
    // The test relies on the first field name being the page number; the last check in the loop
    // confirms it by comparing the text with n.
    const QString field = PLPrintInfo::printFieldNames().front();
    ASSERT_EQ(view.pageCount(), 4u);
    for (uint64_t n = 1; n <= view.pageCount(); ++n) {
        view.rectForPage(n);
        const uint64_t grid = view.curPage();
        const QString printed = view.displayValueForPrintField(field, nullptr);
        // The printed text is taken before this point because the view now leaves the printed page
        // and reaches the same grid page by navigation. Grid page 2, for example, must show "2"
        // both ways, since empty page 1 is not counted.
        view.firstPage();
        view.setCurPage(grid);
        EXPECT_EQ(view.currentPageNumber(), n - 1) << "grid page " << grid;
        EXPECT_EQ(view.displayValueForPrintField(field, nullptr), printed) << "grid page " << grid;
        EXPECT_EQ(printed, QString::number(n));
    }
}

TEST_F(PrintViewLayout, NavigationMovesWithinTheGridAndToTheLegendPage)
{
    view.columns = 2;
    view.rows = 2;
    view.emptyPages = { 1 };
    view.legend = true;
    settings->setLegendPrintType(PLLegendPrintType::OwnPage);
    view.setConfig(settings);
    // Created after setConfig so that notifications from the first layout are not counted.
    NotificationRecorder changes(PLPrintViewDidChange, &view);

    // The preview numbers grid pages: the legend page is grid index 4.
    view.lastPage();
    EXPECT_EQ(view.curPage(), 4u);
    EXPECT_TRUE(view.isLegendPage());
    EXPECT_EQ(changes.count(), 1);

    changes.clear();
    // Index 5 lies beyond the legend page, so the call is ignored: the page stays and no
    // notification is posted.
    view.setCurPage(5);
    EXPECT_EQ(view.curPage(), 4u);
    EXPECT_EQ(changes.count(), 0);

    view.firstPage();
    // Navigation, unlike printing, stops on empty pages, so the step from 0 lands on page 1.
    view.nextHorizontalPage();
    EXPECT_EQ(view.curPage(), 1u);
    EXPECT_TRUE(view.isCurrentPageEmpty());
    view.nextHorizontalPage();
    EXPECT_EQ(view.curPage(), 4u) << "after the last column comes the legend page";
    view.nextHorizontalPage();
    EXPECT_EQ(view.curPage(), 4u);

    view.setCurPage(1);
    // One row down adds the column count: 1 + 2 = 3, which is row 1, column 1. At the first page,
    // going back further has no effect.
    view.nextVerticalPage();
    EXPECT_EQ(view.curPage(), 3u);
    EXPECT_EQ(view.curPageVertical(), 1u);
    view.priorHorizontalPage();
    EXPECT_EQ(view.curPage(), 2u);
    view.priorVerticalPage();
    EXPECT_EQ(view.curPage(), 0u);
    view.priorPage();
    EXPECT_EQ(view.curPage(), 0u);
    view.nextPage();
    EXPECT_EQ(view.curPage(), 1u);
    // Valid columns and rows are 0 and 1, so both calls with 2 leave the page where it was.
    view.setCurPageHorizontal(2);
    view.setCurPageVertical(2);
    EXPECT_EQ(view.curPage(), 1u);
}

// With no columns, a grid index cannot be divided into row and column, so each of these calls has
// to leave the page at 0 even though there are three rows.
TEST_F(PrintViewLayout, NavigationWithoutGridColumnsDoesNothing)
{
    view.columns = 0;
    view.rows = 3;
    view.setConfig(settings);
    view.nextHorizontalPage();
    view.nextVerticalPage();
    view.priorVerticalPage();
    view.setCurPageHorizontal(0);
    EXPECT_EQ(view.curPage(), 0u);
    EXPECT_EQ(view.curPageHorizontal(), 0u);
}

TEST_F(PrintViewLayout, PaperTooSmallGivesTheErrorWithTheNeededSize)
{
    view.minimumSize = QSizeF(1000, 700);
    view.columns = 2;
    view.setConfig(settings);
    ASSERT_EQ(view.pageCount(), 0u);

    // The centimetre unit gives labels in millimetres. 1000 points are about 352.8 mm and 700
    // about 246.9 mm; the expected 354 and 248 are the next even numbers up.
    PLPrintInfo::setLengthUnit(PLPrintInfo::CentimetreLengthUnit);
    view.setConfig(settings);
    EXPECT_TRUE(view.hadError());
    EXPECT_TRUE(view.hadPaperSizeError());
    EXPECT_EQ(view.neededSize(), QSizeF(1000, 700));
    EXPECT_TRUE(view.errorMsg().endsWith(QStringLiteral(" (minimum 354 x 248 mm)"))) << view.errorMsg().toStdString();
    EXPECT_TRUE(view.pages().empty());
    // The popover label is the same text without the leading space and brackets, which are there
    // for appending it to the error message.
    EXPECT_EQ(
        PLPrintView::localizedPaperSizeLabelForPopover(QSizeF(1000, 700)), QStringLiteral("minimum 354 x 248 mm"));

    // At 72 points to the inch, 1000 x 700 is about 13.9 x 9.7, shown as 14 x 10, while 108 points
    // are exactly 1.5 and stay so.
    PLPrintInfo::setLengthUnit(PLPrintInfo::InchLengthUnit);
    EXPECT_EQ(PLPrintView::localizedPaperSizeLabel(QSizeF(1000, 700)), QStringLiteral(" (minimum 14 x 10 in)"));
    EXPECT_DOUBLE_EQ(PLPrintView::localizedPaperSizeFromPoints(108), 1.5);
    PLPrintInfo::setLengthUnit(PLPrintInfo::CentimetreLengthUnit);
    EXPECT_DOUBLE_EQ(PLPrintView::localizedPaperSizeFromPoints(PLCentimetreInPoints * 2.96), 30);

    // A paper that fits again lays out pages.
    view.minimumSize = QSizeF(800, 500);
    view.setConfig(settings);
    EXPECT_FALSE(view.hadError());
    EXPECT_EQ(view.pageCount(), 2u);
}

TEST_F(PrintViewLayout, NoContentAreaLeftIsAPaperSizeError)
{
    struct Case
    {
        const char* name;
        double marginTop, marginBottom, headerHeight;
    };
    // The first two cases use up the height exactly, 300 + 295 and 280 + 280 + 35 both being 595,
    // so a content height of zero already counts as an error.
    const Case cases[] = {
        { "margins as high as the paper", 300, 295, 0 },
        { "margins and header fill the paper", 280, 280, 35 },
        { "header larger than the paper", 28, 28, 900 },
    };
    view.columns = 2;
    view.rows = 2;
    view.setConfig(settings);
    // Moves off page 0 first, so that the later check for page 0 shows that a failed layout resets
    // the current page.
    view.lastPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->setMarginTop(c.marginTop);
        settings->setMarginBottom(c.marginBottom);
        settings->setDrawsHeader(c.headerHeight > 0);
        settings->setHeaderHeight(c.headerHeight > 0 ? c.headerHeight : 24);
        view.setConfig(settings);
        EXPECT_TRUE(view.hadPaperSizeError());
        EXPECT_FALSE(view.errorMsg().isEmpty());
        EXPECT_GT(view.neededSize().height(), 595);
        EXPECT_TRUE(view.pages().empty());
        EXPECT_EQ(view.curPage(), 0u);
        EXPECT_EQ(view.drawnPages.size(), 0);
    }
}

// Returns a fixed fit scale, so the test does not depend on how a scale is worked out from content
// and paper.
class FitToPageView : public TestPrintView
{
public:
    using TestPrintView::TestPrintView;
    double calculateScaleForFitToPage() override { return 0.5; }
};

TEST_F(PrintViewLayout, FitScaleIsStoredWithoutUndoOrNotification)
{
    FitToPageView fitting(&document);
    settings->setContentScaleType(PLPrintContentScaleType::FitWidth);
    // Choosing the scale type is itself a settings change; clearing the stack and creating the
    // recorder afterwards leaves only the effects of setConfig to be seen.
    settings->undoManager()->removeAllActions();
    NotificationRecorder settingsChanges(PLPrintInfoDidChange, settings.get());
    fitting.setConfig(settings);
    EXPECT_DOUBLE_EQ(settings->contentScaling(), 0.5);
    EXPECT_DOUBLE_EQ(fitting.scaleFactor(), 0.5);
    EXPECT_FALSE(settings->undoManager()->canUndo());
    EXPECT_EQ(settingsChanges.count(), 0);
    // Both switches must be on again after the scale was stored, or later edits by the user would
    // be neither undoable nor announced.
    EXPECT_TRUE(settings->registerUndo());
    EXPECT_TRUE(settings->notify());
}

TEST_F(PrintViewLayout, SettingsChangesRelayOutOrOnlyRetile)
{
    settings->setDrawsHeader(true);
    // 556 less the two 28-point margins gives a 500-point header, so the column rectangles match
    // the 500-point cases of the header test.
    settings->setPaperSize(QSizeF(556, 400));
    view.setConfig(settings);
    NotificationRecorder changes(QString(), &view);

    // The column count only re-tiles: the columns of the last layout stay until the next full one.
    settings->setHeaderColumns(2);
    EXPECT_EQ(changes.count(PLPrintViewWillChange), 1);
    EXPECT_EQ(changes.count(PLPrintViewDidChange), 1);
    EXPECT_EQ(view.headerRects()[2], QRectF(365.5, 29.5, 160.5, 21));
    view.calculateLayout();
    EXPECT_EQ(view.headerRects()[1], QRectF(281.5, 29.5, 244.5, 21));

    // A margin needs a new layout.
    settings->setMarginLeft(40);
    EXPECT_EQ(view.printableRect().x(), 40);

    // Another view's settings are not observed.
    auto other = settings->copy();
    changes.clear();
    other->setMarginLeft(10);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(PrintViewLayout, BorderPathFollowsTheHeaderAndFooterLines)
{
    settings->setPrintBorderType(PLPrintBorderType::Frame);
    settings->setDrawsHeader(true);
    settings->setDrawsFooter(true);
    view.setConfig(settings);
    // Without lines the frame leaves header and footer out.
    EXPECT_EQ(view.borderPath().boundingRect(), QRectF(28, 52, 786, 491));
    settings->setDrawsHeaderBorder(true);
    settings->setDrawsFooterBorder(true);
    EXPECT_EQ(view.borderPath().boundingRect(), QRectF(28, 28, 786, 539));
    EXPECT_EQ(view.printableRectPath().boundingRect(), view.printableRect());

    // Views that cannot draw outer borders frame their pages instead.
    view.outerBorders = false;
    settings->setPrintBorderType(PLPrintBorderType::OuterBorders);
    view.calculateLayout();
    EXPECT_EQ(view.printBorderType(), 1u);
    view.outerBorders = true;
    view.calculateLayout();
    EXPECT_EQ(view.printBorderType(), 2u);
}
