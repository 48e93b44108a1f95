/*
 * Checks the print preview at three levels. Static helpers that compute page rectangles, page
 * labels and the standard zoom are called with plain numbers. The window fixture puts a real main
 * window behind the preview controller and follows edits of its settings through undo, Done,
 * Cancel, Fix, Export and Print into the project, the view or a PDF. The page fixture drives the
 * page controller alone, over a test print view. Rendering, drag layouts and hiding are queued, so
 * results that depend on them are read after the event loop has run. PDF contents are read back
 * with the poppler command line tools.
 */
#include "model/project/PLApplicationValues.h"
#include "model/project/PLDocumentWindowControllerInterface.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLLocalizedString.h"
#include "printing/PLAttributedText.h"
#include "printing/TablePrintFixture.h"
#include "printing/TestPrintView.h"
#include "printing/ui/PLPrintPreviewCenterPageView.h"
#include "printing/ui/PLPrintPreviewContentView.h"
#include "printing/ui/PLPrintPreviewHeaderFooterView.h"
#include "printing/ui/PLPrintPreviewLegendAuxView.h"
#include "printing/ui/PLPrintPreviewLegendContainerView.h"
#include "printing/ui/PLPrintPreviewLegendView.h"
#include "printing/ui/PLPrintPreviewPageBackgroundView.h"
#include "printing/ui/PLPrintPreviewPageController.h"
#include "printing/ui/PLPrintPreviewPageView.h"
#include "printing/ui/PLPrintPreviewProgressView.h"
#include "printing/ui/PLPrintPreviewViewController.h"
#include "printing/ui/PLPrintPreviewWindowSupport.h"
#include "printing/ui/PLPrintTokenTextView.h"
#include "printing/views/PLPrintPreviewTile.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "styles/PLStyleTypes.h"
#include "support/PixelChecks.h"
#include "support/PopplerTools.h"
#include "support/Waiting.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QString previewPoppler(const QString& tool, const QStringList& arguments)
{
    return popplerToolOutput(tool, arguments);
}

// Both tools have to be on the search path, because the PDF checks count pages with one and read
// text with the other. Tests ask this before they open a PDF, so a machine without poppler still
// runs the rest.
bool previewPopplerAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// Reads the count from the text report of pdfinfo. Without a "Pages:" line, for instance when the
// tool gave no output, the result is -1, which equals no real page count and so fails the
// comparison in the caller.
int pdfPageCount(const QString& pdf)
{
    const QString info = previewPoppler(QStringLiteral("pdfinfo"), { pdf });
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        // The prefix is six characters long, so mid(6) leaves the padded number: "Pages:   4"
        // becomes "   4", which trims to 4.
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

// Lets the queued timers of the preview run (rendering after 10 ms, hiding after 10 ms).
void settle()
{
    // An EXPECT rather than an ASSERT: if the wait reports failure, the test is marked failed but
    // carries on with its own checks.
    EXPECT_TRUE(waitForQueuedWork("the preview's queued rendering and hiding"));
}

} // namespace

TEST(PreviewTile, PaperPageAndPartsFollowTheZoomAndRoundHalvesAway)
{
    PLPrintPreviewTileInput input;
    input.page = QSizeF(842, 595);
    input.marginLeft = input.marginRight = input.marginTop = input.marginBottom = 28;
    input.zoom = 0.5;
    PLPrintPreviewTile tile = printPreviewTile(input);
    EXPECT_EQ(tile.paper, QSizeF(421, 298));
    EXPECT_EQ(tile.pageRect, QRectF(14, 14, 393, 270));
    EXPECT_EQ(tile.content, QRectF(0, 0, 393, 270));
    // No part has been switched on yet, so the content fills the page rectangle and the header has
    // no height.
    EXPECT_EQ(tile.header.height(), 0);

    struct Case
    {
        const char* name;
        bool header;
        bool footer;
        bool legend;
        // The rectangles of header and footer carry a trailing underscore because the plain names
        // are taken by the switches above. All four are relative to the page inside the margins,
        // so content with no header above it starts at 0, 0.
        QRectF header_;
        QRectF content;
        QRectF legendContainer;
        QRectF footer_;
    };
    // Zoom 1 on the same page: 786 × 539 inside the margins; header 24, footer 30, legend 40 with a text
    // column of 50.
    const Case cases[] = {
        { "header hidden, footer shown", false, true, false, QRectF(0, 0, 786, 0), QRectF(0, 0, 786, 509),
            QRectF(0, -30, 786, 0), QRectF(0, 509, 786, 30) },
        { "header only", true, false, false, QRectF(0, 0, 786, 24), QRectF(0, 24, 786, 515), QRectF(0, 0, 786, 0),
            QRectF(0, 0, 786, 0) },
        { "all four: header, content, legend strip, footer", true, true, true, QRectF(0, 0, 786, 24),
            QRectF(0, 24, 786, 445), QRectF(0, 469, 786, 40), QRectF(0, 509, 786, 30) },
    };
    // With everything shown the strips stack up from the bottom of 539: the footer starts at 539 -
    // 30 = 509, the legend at 509 - 40 = 469, and the content gets 469 - 24 = 445 below the
    // header. A hidden part has height 0, but its position is compared as well, which is why a
    // hidden legend over a 30 point footer is expected at y = -30.
    input.zoom = 1;
    input.headerHeight = 24;
    input.footerHeight = 30;
    input.legendHeight = 40;
    input.legendTextWidth = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input.header = c.header;
        input.footer = c.footer;
        input.legend = c.legend;
        tile = printPreviewTile(input);
        EXPECT_EQ(tile.header, c.header_);
        EXPECT_EQ(tile.content, c.content);
        EXPECT_EQ(tile.legendContainer, c.legendContainer);
        EXPECT_EQ(tile.footer, c.footer_);
    }
    // The tile still holds the result of the last row, the one with a legend, so that row has to
    // stay last. The text column takes 50 of the 786 points and the legend the remaining 736.
    EXPECT_EQ(tile.legendText, QRectF(0, 0, 50, 40));
    EXPECT_EQ(tile.legend, QRectF(50, 0, 736, 40));
    EXPECT_FALSE(tile.legendTextHidden);
    // A text column of width 0 counts as hidden, which is the state a width drag down to zero ends
    // in.
    input.legendTextWidth = 0;
    EXPECT_TRUE(printPreviewTile(input).legendTextHidden);
}

TEST(PreviewPageLabel, SevenNumbersFillTheFormatByPosition)
{
    // The order is: page, pages that print, pages including the empty ones, column, columns, row,
    // rows. A translated format may use them in another order or leave some out, as the first
    // format here does.
    const std::array<uint64_t, 7> values { 3, 12, 14, 1, 4, 2, 3 };
    EXPECT_EQ(PLPrintPreviewViewController::pageLabel(QStringLiteral("Page %1 of %2"), values),
        QStringLiteral("Page 3 of 12"));
    EXPECT_EQ(PLPrintPreviewViewController::pageLabel(QStringLiteral("%4/%5 × %6/%7 (%3)"), values),
        QStringLiteral("1/4 × 2/3 (14)"));
}

// The preview shows every page of the grid, the empty ones greyed; its total counts the pages that print, and
// an empty page that does not print says so rather than take a number.
TEST(PreviewPageLabel, TheTotalCountsThePagesThatPrint)
{
    PLDocument document;
    auto settings = std::make_shared<PLPrintInfo>(&document);
    // Undo registration is off so that preparing the settings leaves no undo steps in the
    // document.
    settings->setRegisterUndo(false);
    settings->setPaperSize(QSizeF(842, 595), QStringLiteral("A4"));
    TestPrintView view(&document);
    // Two by two, the second page empty.
    view.columns = 2;
    // Grid pages are numbered from 0, row by row. In this two by two grid, index 1 is the right
    // page of the upper row and index 2 the left page of the lower row.
    view.rows = 2;
    view.emptyPages = { 1 };
    struct Case
    {
        bool printEmpty;
        uint64_t gridPage;
        const char* label;
    };
    const Case cases[] = {
        { false, 0, "Page 1 of 3 (across 1 of 2, down 1 of 2)" },
        { false, 1, "Empty page, not printed, of 3 (across 2 of 2, down 1 of 2)" },
        { false, 2, "Page 2 of 3 (across 1 of 2, down 2 of 2)" },
        { true, 1, "Page 2 of 4 (across 2 of 2, down 1 of 2)" },
        { true, 3, "Page 4 of 4 (across 2 of 2, down 2 of 2)" },
    };
    // Index 2 shows the difference between the two counts: it is the third page of the grid, but
    // with the empty page left out it prints second, hence "Page 2 of 3". When empty pages print,
    // index 3 is page 4 of 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        settings->setPrintEmptyPages(c.printEmpty);
        view.setConfig(settings);
        view.setCurPage(c.gridPage);
        EXPECT_EQ(PLPrintPreviewViewController::pageLabelOfView(view), QString::fromUtf8(c.label));
    }
}

// The zoom is dots per inch over 72 points per inch, so 144 gives 2.0. A physical value of zero or
// infinity falls back to the logical one, here 96 / 72, and when neither is usable the zoom is 1.
TEST(PreviewZoom, StandardZoomComesFromThePhysicalOrElseTheLogicalDotsPerInch)
{
    EXPECT_DOUBLE_EQ(PLPrintPreviewViewController::standardZoomForDotsPerInch(144, 96), 2.0);
    EXPECT_DOUBLE_EQ(PLPrintPreviewViewController::standardZoomForDotsPerInch(0, 96), 96.0 / 72);
    EXPECT_DOUBLE_EQ(
        PLPrintPreviewViewController::standardZoomForDotsPerInch(std::numeric_limits<double>::infinity(), 72), 1.0);
    EXPECT_DOUBLE_EQ(PLPrintPreviewViewController::standardZoomForDotsPerInch(-1, 0), 1.0);
}

namespace {

/// A plain main window with a task sheet as its content, standing in for the document window.
class PreviewWindow : public TablePrintFixture, public PLPrintPreviewWindowInterface
{
protected:
    void SetUp() override { open(50); }
    // Builds the window in the order the support object needs: sheet, toolbar and central widget
    // stand before it is created, since it gets this fixture as its interface and asks it for
    // them.
    void open(uint64_t tasks)
    {
        makeSheet(tasks);
        window = std::make_unique<QMainWindow>();
        toolbar = window->addToolBar(QStringLiteral("Document"));
        // The fixture gives up ownership here because setCentralWidget on the next line hands the
        // sheet to the window. From then on grid is a plain pointer and must not be deleted by the
        // test.
        grid = sheet.release();
        window->setCentralWidget(grid);
        window->resize(1200, 800);
        window->show();
        support = std::make_unique<PLPrintPreviewWindowSupport>(*this);
    }
    void TearDown() override
    {
        // The support goes before the window, since it was built on this fixture and can still ask
        // for the window while it is being destroyed.
        support.reset();
        window.reset();
    }

    QMainWindow* previewWindow() override { return window.get(); }
    PLDocument* previewDocument() override { return &document; }
    PLContentViewDisplayConfig* currentViewConfig() override { return grid->displayConfig(); }
    // Each call builds a new print view from the geometry the grid has at that moment and passes
    // ownership to the caller. A column width changed later therefore shows up in the next preview
    // that is opened.
    std::unique_ptr<PLPrintView> currentContentPrintView() override
    {
        return std::make_unique<PLPrintTableView>(&document, printTableGeometryForGridView(*grid));
    }
    // Records the messages so that a test can check how the last one ended.
    void setCurrentStatus(const QString& text, PLStatusKind kind) override { statuses.append({ text, kind }); }

    PLPrintPreviewViewController* preview() { return support->preview(); }
    // The static cast holds because currentContentPrintView above creates nothing but table print
    // views. It needs an open preview, so tests check preview() for null first.
    PLPrintTableView* tableView() { return static_cast<PLPrintTableView*>(preview()->printView()); }
    // Null means that the view has no settings of its own and uses those of the project.
    std::shared_ptr<PLPrintInfo> viewSettings()
    {
        return std::dynamic_pointer_cast<PLPrintInfo>(grid->displayConfig()->printInfo());
    }
    /// Shows the preview at a zoom of 1 screen point per paper point.
    void showAtZoomOne()
    {
        // The standard zoom is fixed at 1.0 before 100 percent is chosen, because it otherwise
        // depends on the dots per inch of the screen. After that one pixel of mouse movement is
        // one paper point, which the drag tests rely on. A failing ASSERT in here leaves this
        // helper, not the test that called it.
        support->showPrintPreview();
        ASSERT_NE(preview(), nullptr);
        preview()->setStandardZoomLevel(1.0);
        preview()->selectZoomTag(100);
        settle();
    }

    std::unique_ptr<QMainWindow> window;
    QToolBar* toolbar = nullptr;
    // Not owned here: the window takes the sheet as its central widget, and after the preview the
    // same object has to be back in that place.
    TestSheet* grid = nullptr;
    std::unique_ptr<PLPrintPreviewWindowSupport> support;
    QList<std::pair<QString, PLStatusKind>> statuses;
};

} // namespace

TEST_F(PreviewWindow, ShowingAndHidingSwapsTheContentAndRoutesUndo)
{
    // While the preview is up, undo goes to a manager of its own, so edits of the settings stay
    // apart from the edits of the document. Document actions such as cut are refused for the same
    // time.
    EXPECT_TRUE(support->validateAction(PLPrintPreviewWindowSupport::ShowPrintPreviewAction));
    EXPECT_EQ(support->undoManager(), document.undoManager());
    support->showPrintPreview();
    ASSERT_NE(preview(), nullptr);
    EXPECT_TRUE(support->isPrintPreviewActive());
    EXPECT_EQ(window->centralWidget(), preview());
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_EQ(support->undoManager(), preview()->undoManager());
    EXPECT_NE(support->undoManager(), document.undoManager());
    EXPECT_FALSE(support->validateAction(QStringLiteral("cut")));
    EXPECT_FALSE(support->validateAction(PLPrintPreviewWindowSupport::ShowPrintPreviewAction));
    // A second request while open changes nothing.
    PLPrintPreviewViewController* first = preview();
    support->showPrintPreview();
    EXPECT_EQ(preview(), first);
    // The view has no settings of its own: the project's, remember switch off.
    EXPECT_FALSE(preview()->shouldSavePrintinfoForCurrentView());
    const int inspector = preview()->inspector()->width();
    EXPECT_GE(inspector, 270);
    // Wide enough for the options' controls side by side (checked with the panel), never half the window.
    EXPECT_LE(inspector, 480);
    settle();
    EXPECT_GE(preview()->centerView()->pageController()->contentView()->renderCount(), 1);
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(statuses.last().second, PLStatusKind::Done) << statuses.last().first.toStdString();

    // Cancel only queues the hiding. Right after the call the preview is still active, and it is
    // gone once the queue has run, so code that follows a Cancel or Done button has to settle
    // before it looks at the window.
    support->printPreviewOnBtnCancelClicked();
    EXPECT_TRUE(support->isPrintPreviewActive());
    settle();
    EXPECT_FALSE(support->isPrintPreviewActive());
    // The sheet is back, alive, and so is the toolbar.
    EXPECT_EQ(window->centralWidget(), grid);
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_EQ(support->undoManager(), document.undoManager());
}

// Pages print in the paper's (light) colours, and the window behind the preview keeps the dark theme it
// shows: the paper's colours are values of the page's drawing, never a switch of the view's configuration or
// of the style catalogue.
TEST_F(PreviewWindow, TheWindowBehindThePreviewKeepsItsThemeWhileThePagesPrintLight)
{
    project()->setCurrentTheme(PLThemeDark);
    const QColor dark = config()->effectiveBackgroundColor()->color();
    // Makes sure the dark theme really took effect, since the comparisons below would prove
    // nothing with a light background.
    ASSERT_LT(dark.lightness(), 100);
    support->showPrintPreview();
    ASSERT_NE(preview(), nullptr);
    settle();
    EXPECT_EQ(project()->currentConfig()->currentTheme(), PLThemeDark);
    EXPECT_EQ(project()->styleManager()->currentTheme(), PLThemeDark);
    EXPECT_EQ(project()->styleManager()->standardStyleWithName(PLTaskTypeNormal)->theme(), PLThemeDark);

    // The sheet behind the preview still paints its dark rows.
    QImage sheetImage(200, 60, QImage::Format_ARGB32);
    {
        // The painter lives in a block of its own so that it has finished with the image before
        // pixels are read from it.
        QPainter painter(&sheetImage);
        grid->drawContentInRect(painter, QRectF(0, 0, 200, 60), PLDrawContext::screen());
    }
    EXPECT_TRUE(pixelIs(sheetImage, QPoint(150, 30), dark, 12, QStringLiteral("preview-dark-sheet")));

    // A page of the preview is paper: light background, dark text on it.
    QImage page(842, 595, QImage::Format_ARGB32);
    // Black at the start, so a white pixel near the corner can only come from the page drawing its
    // own background.
    page.fill(Qt::black);
    {
        QPainter painter(&page);
        tableView()->drawPage(painter);
    }
    EXPECT_TRUE(pixelIs(page, QPoint(4, 4), Qt::white, 12, QStringLiteral("preview-light-page")));
    const QPointF firstRow = tableView()->contentRect().topLeft() + QPointF(0, tableView()->tableHeaderHeight() + 2);
    int darkText = 0;
    // Counts dark pixels in a strip of 300 by 12 just below the table header, where the first row
    // prints. Counting rather than probing a single point keeps the check independent of the font
    // and of where exactly the letters fall.
    for (int y = int(firstRow.y()); y < int(firstRow.y()) + 12; ++y) {
        for (int x = int(firstRow.x()); x < int(firstRow.x()) + 300; ++x)
            darkText += page.pixelColor(x, y).lightness() < 110 ? 1 : 0;
    }
    EXPECT_GT(darkText, 10) << "the rows print in the light theme's styles: dark text on paper";

    support->printPreviewOnBtnCancelClicked();
    settle();
    EXPECT_EQ(config()->effectiveBackgroundColor()->color(), dark);
}

TEST_F(PreviewWindow, PageLabelAndNavigationStepThroughThePageGrid)
{
    // Half the height of A4 landscape: several pages down, and the ten columns of the sheet two across.
    quietly([&] { settings->setPaperSize(QSizeF(500, 400), QStringLiteral("Custom")); });
    // The project gets the settings before the preview opens, because a view without its own
    // settings starts from those of the project.
    project()->setPrintInfo(settings);
    showAtZoomOne();
    PLPrintTableView* view = tableView();
    ASSERT_NE(view, nullptr);
    const uint64_t across = view->pageCountHorizontal();
    const uint64_t down = view->pageCountVertical();
    ASSERT_GE(across, 2u);
    ASSERT_GE(down, 2u);
    // Builds the expected text through the same localized format as the preview, so the test holds
    // in each language. The seven values are in the order pageLabel takes them, and the total with
    // empty pages is the printing pages plus the skipped ones.
    const auto label = [&](uint64_t page, uint64_t h, uint64_t v) {
        return PLPrintPreviewViewController::pageLabel(
            PLLocalizedString(QStringLiteral("PLPrintPreviewViewStrings"), QStringLiteral("PageFromPagesLabelFormat")),
            { page, view->pageCount(), view->pageCount() + view->skippedPagesCount(), h, across, v, down });
    };
    EXPECT_EQ(preview()->pageLabel()->text(), label(1, 1, 1));
    // Before the first page and after the last nothing moves.
    preview()->onButtonPriorHorizontalClicked();
    EXPECT_EQ(view->curPage(), 0u);
    preview()->onButtonNextHorizontalClicked();
    EXPECT_EQ(preview()->pageLabel()->text(), label(2, 2, 1));
    preview()->onButtonNextVerticalClicked();
    // curPage counts from 0 and the label from 1. One step right and one step down from page 0
    // give the index across + 1, shown as page across + 2, column 2, row 2.
    EXPECT_EQ(view->curPage(), across + 1);
    EXPECT_EQ(preview()->pageLabel()->text(), label(across + 2, 2, 2));
    preview()->onButtonLastPageClicked();
    const uint64_t last = view->curPage();
    EXPECT_EQ(last, across * down - 1);
    // On the last page there is no next one, so the position stays instead of wrapping round to
    // the first.
    preview()->onButtonNextHorizontalClicked();
    EXPECT_EQ(view->curPage(), last);
    preview()->onButtonFirstPageClicked();
    EXPECT_EQ(view->curPage(), 0u);
    // Checked while on the first page: the buttons for going back stay enabled there too, and
    // pressing them simply has no effect. Buttons with no tooltip or with a warning sign are left
    // out of the check.
    for (QToolButton* button : preview()->toolbar()->findChildren<QToolButton*>()) {
        if (!button->toolTip().isEmpty() && !button->text().contains(QStringLiteral("⚠"))) {
            EXPECT_TRUE(button->isEnabled());
        }
    }
    // Each page change renders the page once into the cache, at the zoom.
    PLPrintPreviewContentView* content = preview()->centerView()->pageController()->contentView();
    const int renders = content->renderCount();
    preview()->onButtonNextHorizontalClicked();
    settle();
    EXPECT_EQ(content->renderCount(), renders + 1);
    // The cache holds device pixels, so on a screen with a ratio of 2 it is twice as wide and high
    // as the widget.
    EXPECT_EQ(content->cachedImage().size(), content->size() * content->devicePixelRatio());
    // A second wait shows that the finished rendering does not start another one.
    settle();
    EXPECT_EQ(content->renderCount(), renders + 1);
}

TEST_F(PreviewWindow, AutoZoomFitsThePaperButNeverPassesTheStandardZoomAndAPercentageStays)
{
    support->showPrintPreview();
    ASSERT_NE(preview(), nullptr);
    preview()->setStandardZoomLevel(1.0);
    EXPECT_EQ(preview()->zoomPopup()->currentIndex(), 6);
    EXPECT_EQ(preview()->zoomPopup()->currentData().toInt(), PLPrintPreviewViewController::AutoZoomTag);
    QScrollArea* area = preview()->scrollArea();
    // The small and the large window stand for the two cases of the formula: the paper is shrunk
    // to fit, or there is room to spare and the standard zoom is the upper limit.
    for (const QSize size : { QSize(700, 500), QSize(2600, 1800), QSize(1000, 700) }) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        settle();
        const double W = area->viewport()->width() - 40;
        const double H = area->viewport()->height() - 40;
        const QSizeF paper = preview()->printInfo()->paperSize();
        // The viewport less 40 on each axis is what the paper may fill. The tighter axis decides:
        // 421 points of room for a paper 842 wide would give 0.5, whatever the height would still
        // allow.
        const double expected = std::min({ 1.0, W / paper.width(), H / paper.height() });
        EXPECT_NEAR(preview()->printInfo()->uiScaleFactor(), expected, 1e-9);
        EXPECT_LE(preview()->printInfo()->uiScaleFactor(), preview()->standardZoomLevel());
    }
    preview()->selectZoomTag(50);
    EXPECT_DOUBLE_EQ(preview()->printInfo()->uiScaleFactor(), 0.5);
    // Resizing after a percentage was picked must leave the scale alone, since only the automatic
    // entry follows the window.
    window->resize(700, 500);
    settle();
    EXPECT_DOUBLE_EQ(preview()->printInfo()->uiScaleFactor(), 0.5);
    // The paper follows the zoom; the centre view is at least the paper plus 25.
    PLPrintPreviewPageController* page = preview()->centerView()->pageController();
    const QSizeF paper = preview()->printInfo()->paperSize();
    // Width and height are rounded separately to whole pixels, as in the tile computation.
    const QSize half(int(std::round(paper.width() / 2)), int(std::round(paper.height() / 2)));
    EXPECT_EQ(page->paperView()->size(), half);
    EXPECT_GE(preview()->centerView()->width(), half.width() + 25);
    EXPECT_GE(preview()->centerView()->height(), half.height() + 25);
}

TEST_F(PreviewWindow, HeaderDragIsClampedCoalescedAndUndoneInOneStep)
{
    quietly([&] { settings->setDrawsHeader(true); });
    project()->setPrintInfo(settings);
    showAtZoomOne();
    PLPrintPreviewPageController* page = preview()->centerView()->pageController();
    PLPrintPreviewPageView* pageView = page->pageView();
    ASSERT_TRUE(page->headerView()->isVisible());
    const double start = page->lastTile().header.bottom();
    EXPECT_DOUBLE_EQ(start, 24);
    // The lower edge of the header is the handle. At zoom 1 it lies at y = 24 in the page view,
    // and the hit test there has to name the header as the view to resize.
    const QPoint strip(100, int(start));
    EXPECT_EQ(pageView->viewToResizeAt(QPointF(strip)), page->headerView());
    QTest::mousePress(pageView, Qt::LeftButton, Qt::NoModifier, strip);
    EXPECT_TRUE(page->resizing());
    // Several moves in one turn of the event loop make one layout.
    const int layouts = page->dragLayoutCount();
    for (int dy : { 10, 20, 30, 40 })
        QTest::mouseMove(pageView, strip + QPoint(0, dy));
    // The setting follows the mouse at once, 24 + 40 = 64, while the layout is queued. The single
    // processEvents below then runs one layout for all four moves.
    EXPECT_DOUBLE_EQ(preview()->printInfo()->headerHeight(), 64);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->dragLayoutCount(), layouts + 1);
    EXPECT_DOUBLE_EQ(page->lastTile().header.height(), 64);
    // Far below: held at 100 points.
    QTest::mouseMove(pageView, strip + QPoint(0, 300));
    // The pointer asks for 24 + 300 = 324, which is cut to the upper limit of 100 in the settings
    // as well as in the layout.
    QTest::mouseRelease(pageView, Qt::LeftButton, Qt::NoModifier, strip + QPoint(0, 300));
    EXPECT_FALSE(page->resizing());
    EXPECT_DOUBLE_EQ(preview()->printInfo()->headerHeight(), 100);
    EXPECT_DOUBLE_EQ(page->lastTile().header.height(), 100);
    // One step back to where the drag started; the page lays out again.
    PLUndoManager* undo = support->undoManager();
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    EXPECT_DOUBLE_EQ(preview()->printInfo()->headerHeight(), 24);
    // Nothing may be left after one undo: the moves inside the limit, the one beyond it and the
    // release all belong to the same step.
    EXPECT_FALSE(undo->canUndo());
    settle();
    EXPECT_DOUBLE_EQ(page->lastTile().header.height(), 24);

    // Above the header's top: held at 12.
    QTest::mousePress(pageView, Qt::LeftButton, Qt::NoModifier, strip);
    // Moving to the top edge asks for 24 - 24 = 0, which is raised to the lower limit of 12.
    QTest::mouseMove(pageView, QPoint(100, 0));
    QTest::mouseRelease(pageView, Qt::LeftButton, Qt::NoModifier, QPoint(100, 0));
    EXPECT_DOUBLE_EQ(preview()->printInfo()->headerHeight(), 12);
}

TEST_F(PreviewWindow, DoneStoresChangedSettingsForTheProjectOrTheView)
{
    // No settings of the view's own: a changed margin goes to the project; the view still has none.
    showAtZoomOne();
    // The state of the switch decides where Done stores a change. It starts on exactly when the
    // view brought settings of its own, and here it has none.
    EXPECT_FALSE(preview()->shouldSavePrintinfoForCurrentView());
    preview()->printInfo()->setMarginLeft(40);
    support->printPreviewOnBtnDoneClicked();
    settle();
    EXPECT_FALSE(support->isPrintPreviewActive());
    EXPECT_DOUBLE_EQ(project()->printInfo()->marginLeft(), 40);
    EXPECT_EQ(viewSettings(), nullptr);
    EXPECT_TRUE(document.undoManager()->canUndo());

    // The view's own settings: the switch starts on; turned off with a change, Done moves the edited
    // settings to the project and clears the view's.
    auto own = project()->printInfo()->copy();
    // Undo registration is off for the copy, so preparing it adds no step of its own.
    own->setRegisterUndo(false);
    own->setMarginTop(50);
    grid->displayConfig()->setPrintInfo(own);
    showAtZoomOne();
    EXPECT_TRUE(preview()->shouldSavePrintinfoForCurrentView());
    EXPECT_DOUBLE_EQ(preview()->printInfo()->marginTop(), 50);
    preview()->rememberCheckBox()->setChecked(false);
    preview()->printInfo()->setMarginRight(60);
    support->printPreviewOnBtnDoneClicked();
    settle();
    EXPECT_EQ(viewSettings(), nullptr);
    EXPECT_DOUBLE_EQ(project()->printInfo()->marginRight(), 60);
    // The top margin of 50 was not touched in this session. It reaches the project because Done
    // hands over the edited settings as a whole, not just the values that changed.
    EXPECT_DOUBLE_EQ(project()->printInfo()->marginTop(), 50);

    // Only the switch toggled: nothing is stored.
    grid->displayConfig()->setPrintInfo(own);
    const double right = project()->printInfo()->marginRight();
    showAtZoomOne();
    preview()->rememberCheckBox()->setChecked(false);
    support->printPreviewOnBtnDoneClicked();
    settle();
    // Switching off alone is no change of the settings, so Done neither moves them to the project
    // nor clears those of the view.
    ASSERT_NE(viewSettings(), nullptr);
    EXPECT_DOUBLE_EQ(viewSettings()->marginTop(), 50);
    EXPECT_DOUBLE_EQ(project()->printInfo()->marginRight(), right);

    // With the switch on, a change goes to the view.
    showAtZoomOne();
    preview()->printInfo()->setMarginBottom(70);
    support->printPreviewOnBtnDoneClicked();
    settle();
    EXPECT_DOUBLE_EQ(viewSettings()->marginBottom(), 70);
    // With the switch on, the project has to keep its own bottom margin.
    EXPECT_NE(project()->printInfo()->marginBottom(), 70);
}

TEST_F(PreviewWindow, CancelAndWindowCloseEndThePreview)
{
    showAtZoomOne();
    preview()->printInfo()->setMarginLeft(40);
    support->printPreviewOnBtnCancelClicked();
    settle();
    EXPECT_FALSE(support->isPrintPreviewActive());
    // The margin was edited on the preview's copy, which Cancel drops.
    EXPECT_NE(project()->printInfo()->marginLeft(), 40);

    // Closing the window does Done first.
    showAtZoomOne();
    preview()->printInfo()->setMarginLeft(44);
    // No settle follows on purpose: a closing window leaves no time for queued work, so the
    // settings have to be stored and the preview ended before this call returns.
    support->windowWillClose();
    EXPECT_FALSE(support->isPrintPreviewActive());
    EXPECT_DOUBLE_EQ(project()->printInfo()->marginLeft(), 44);
}

TEST_F(PreviewWindow, FixMendsAPaperOrRepeatingColumnsError)
{
    // The length unit is a static setting shared by all tests in the process, so it is set to a
    // known value here and again at the end.
    PLPrintInfo::setLengthUnit(PLPrintInfo::CentimetreLengthUnit);
    quietly([&] { settings->setPaperSize(QSizeF(120, 90), QStringLiteral("Small")); });
    project()->setPrintInfo(settings);
    showAtZoomOne();
    PLPrintView* view = preview()->printView();
    ASSERT_TRUE(view->hadPaperSizeError());
    EXPECT_TRUE(preview()->paperErrorButton()->isVisible());
    EXPECT_FALSE(preview()->columnsErrorButton()->isVisible());
    EXPECT_FALSE(preview()->errorMessageLabel()->text().isEmpty());
    // The paper shows the error instead of the page.
    PLPrintPreviewPageController* page = preview()->centerView()->pageController();
    EXPECT_TRUE(page->paperView()->showError);
    EXPECT_FALSE(page->pageView()->isVisible());
    // Read before Fix, because Fix changes the paper and with it the layout this value comes from.
    const QSizeF needed = view->neededSize();
    preview()->onBtnIssureClicked();
    EXPECT_EQ(preview()->printInfo()->paperName(),
        PLLocalizedString(QStringLiteral("PLPrintPreviewViewStrings"), QStringLiteral("Custom")));
    EXPECT_NEAR(preview()->printInfo()->paperSize().width(), needed.width() + 2.83464566929134, 1e-9);
    EXPECT_NEAR(preview()->printInfo()->paperSize().height(), needed.height() + 2.83464566929134, 1e-9);
    // The print view is free of the error as soon as Fix returns. The button and the paper view
    // are checked after the wait, when the queued update has run.
    EXPECT_FALSE(view->hadError());
    settle();
    EXPECT_FALSE(preview()->paperErrorButton()->isVisible());
    EXPECT_FALSE(page->paperView()->showError);
    // The paper change is an undoable edit of the copy.
    EXPECT_TRUE(preview()->undoManager()->canUndo());
    support->printPreviewOnBtnCancelClicked();
    settle();

    // Repeating columns wider than the page less 50 points: Fix keeps less than half the page.
    config()->columnDescriptionForColumnWithName(QStringLiteral("PLTaskStart"))->setWidth(500);
    config()->columnDescriptionForColumnWithName(QStringLiteral("PLTaskFinish"))->setWidth(300);
    quietly([&] {
        settings->setPaperSize(QSizeF(842, 595), QStringLiteral("A4"));
        settings->repeatingTaskColumns()
            = QStringList { QStringLiteral("PLTaskFinish"), QStringLiteral("PLTaskStart") };
    });
    project()->setPrintInfo(settings);
    showAtZoomOne();
    // The preview was closed and opened again, so the print view fetched earlier belongs to the
    // old one and must not be used any more.
    view = preview()->printView();
    ASSERT_TRUE(view->hadRepeatingColumnsError());
    EXPECT_TRUE(preview()->columnsErrorButton()->isVisible());
    preview()->onBtnIssureClicked();
    EXPECT_EQ(preview()->printInfo()->repeatingTaskColumns(), QStringList { QStringLiteral("PLTaskFinish") });
    EXPECT_FALSE(view->hadError());
    PLPrintInfo::setLengthUnit(PLPrintInfo::CentimetreLengthUnit);
}

TEST_F(PreviewWindow, ExportWritesThePdfAndEndsThePreviewOrReportsAndStays)
{
    if (!previewPopplerAvailable())
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) are missing";
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("sheet.pdf"));
    quietly([&] { settings->repeatingTaskColumns() = QStringList { QStringLiteral("PLTaskNameForDisclosure") }; });
    project()->setPrintInfo(settings);
    support->exportPdfWithPreview(pdf);
    ASSERT_NE(preview(), nullptr);
    EXPECT_EQ(preview()->buttonPrint()->text(),
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Export")));
    EXPECT_EQ(preview()->buttonDone()->text(),
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Cancel")));
    // Taken while the preview is open, since a successful export ends it. The margin is changed
    // afterwards, so the later comparison relies on a left margin of 30 leaving the number of
    // pages as it was.
    const uint64_t pages = preview()->printView()->pageCount();
    ASSERT_GE(pages, 2u);
    const uint64_t across = preview()->printView()->pageCountHorizontal();
    preview()->printInfo()->setMarginLeft(30);
    QTest::mouseClick(preview()->buttonPrint(), Qt::LeftButton);
    // The export runs inside the click, so its error text is ready without waiting. Only the
    // hiding of the preview is queued.
    EXPECT_TRUE(support->lastExportError().isEmpty());
    settle();
    EXPECT_FALSE(support->isPrintPreviewActive());
    EXPECT_EQ(pdfPageCount(pdf), int(pages));
    // The options -f and -l limit the text to page 1, and the final "-" sends it to standard
    // output, where the helper picks it up.
    const QString first = previewPoppler(QStringLiteral("pdftotext"),
        { QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
            QStringLiteral("-") });
    EXPECT_TRUE(first.contains(QStringLiteral("Task 1"))) << first.toStdString();
    // Pages are written row by row, so with at least two across, page 2 of the file is the right
    // neighbour of page 1 and shows the same tasks.
    if (across >= 2) {
        // The repeating name column stands on the second page across too.
        const QString second = previewPoppler(QStringLiteral("pdftotext"),
            { QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("2"), pdf,
                QStringLiteral("-") });
        EXPECT_TRUE(second.contains(QStringLiteral("Task 1"))) << second.toStdString();
    }
    // Export stores the changed settings as Done does.
    EXPECT_DOUBLE_EQ(project()->printInfo()->marginLeft(), 30);

    // A folder that does not exist: the failure is reported and the preview stays open.
    support->exportPdfWithPreview(folder.filePath(QStringLiteral("missing/sheet.pdf")));
    preview()->printInfo()->setMarginLeft(35);
    support->printPreviewOnBtnExportClicked();
    settle();
    EXPECT_TRUE(support->isPrintPreviewActive());
    EXPECT_FALSE(support->lastExportError().isEmpty());
    // A failed export must not store the edited margin of 35, so the project keeps the 30 from the
    // successful one.
    EXPECT_DOUBLE_EQ(project()->printInfo()->marginLeft(), 30);
    support->printPreviewOnBtnCancelClicked();
    settle();

    // A layout error: nothing is written, the file already there stays whole, and the preview stays.
    const QByteArray before = [&] {
        QFile file(pdf);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    // Paper too small for the table, chosen to produce a layout error before the export starts.
    // The target is the file written above, and its bytes are compared to show that it was not
    // even opened for writing.
    quietly([&] { settings->setPaperSize(QSizeF(200, 150), QStringLiteral("Small")); });
    project()->setPrintInfo(settings);
    support->exportPdfWithPreview(pdf);
    ASSERT_TRUE(preview()->printView()->hadError());
    support->printPreviewOnBtnExportClicked();
    settle();
    EXPECT_TRUE(support->isPrintPreviewActive());
    QFile after(pdf);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(PreviewWindow, PrintOpensTheDialogWindowModalAndPrintsOnAccept)
{
    showAtZoomOne();
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("printed.pdf"));
    // The printer writes to a PDF file, so accepting the dialog needs no real printer and leaves
    // pages that can be counted.
    preview()->printer().setOutputFormat(QPrinter::PdfFormat);
    preview()->printer().setOutputFileName(pdf);
    QTest::mouseClick(preview()->buttonPrint(), Qt::LeftButton);
    QPrintDialog* dialog = preview()->printDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    dialog->accept();
    settle();
    EXPECT_TRUE(preview()->lastPrintError().isEmpty()) << preview()->lastPrintError().toStdString();
    // Printing leaves the preview open, unlike a successful export.
    EXPECT_TRUE(support->isPrintPreviewActive());
    EXPECT_TRUE(QFile::exists(pdf));
    if (previewPopplerAvailable()) {
        EXPECT_EQ(pdfPageCount(pdf), int(preview()->printView()->pageCount()));
    }

    // With a layout error Print does nothing.
    preview()->printInfo()->setPaperSize(QSizeF(200, 150));
    // The print view follows the new paper size at once, so the error is there without a settle.
    ASSERT_TRUE(preview()->printView()->hadError());
    QPrintDialog* before = preview()->printDialog();
    preview()->onPrintClicked();
    EXPECT_EQ(preview()->printDialog(), before);
}

namespace {

/// A preview page alone (no window controller) over a test print view with a legend strip.
class PreviewPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings = std::make_shared<PLPrintInfo>(&document);
        // Off while the settings are prepared and on again before the test starts. The undo checks
        // below expect exactly one step for each drag, and steps from this setup would spoil the
        // count.
        settings->setRegisterUndo(false);
        settings->setPaperSize(QSizeF(842, 595), QStringLiteral("A4"));
        settings->setPaperOrientation(1);
        settings->setDrawsHeader(true);
        settings->setDrawsFooter(true);
        settings->setLegendPrintType(PLLegendPrintType::EveryPage);
        settings->setRegisterUndo(true);
        view.legend = true;
        view.setConfig(settings);
        scroll.resize(1200, 900);
        scroll.setWidget(center);
        scroll.show();
        center->setPrintView(&view);
        center->tile();
    }
    // The view is a member of the fixture and the page holds a plain pointer to it, so the page
    // lets go of it before the members are destroyed.
    void TearDown() override { center->setPrintView(nullptr); }
    PLPrintPreviewPageController* page() { return center->pageController(); }

    // Declared first and therefore destroyed last, because the settings and the view below are
    // both built on it.
    PLDocument document;
    std::shared_ptr<PLPrintInfo> settings;
    TestPrintView view { &document };
    QScrollArea scroll;
    // Created with new because the scroll area takes ownership in setWidget and deletes it. It
    // must not be deleted here.
    PLPrintPreviewCenterPageView* center = new PLPrintPreviewCenterPageView;
};

} // namespace

TEST_F(PreviewPage, HeightDragsStayWithinTheirLimitsAndAreOneUndoStepEach)
{
    struct Case
    {
        const char* name;
        double zoom;
        int part; // 0 header, 1 footer, 2 legend strip
        double move;
        double expected;
    };
    // Dragging the header's lower edge down, or the footer's and the legend's upper edge up, makes the part
    // taller; the limits are 12 to 100 (header, footer) and 23 to 200 (legend) points times the zoom.
    const Case cases[] = {
        { "header a little taller", 1, 0, 10, 34 },
        { "header held at 100", 1, 0, 500, 100 },
        { "header held at 12", 1, 0, -500, 12 },
        { "footer a little taller", 1, 1, -6, 30 },
        { "footer held at 100 at zoom 2", 2, 1, -900, 100 },
        { "legend held at 23", 1, 2, 500, 23 },
        { "legend held at 200", 1, 2, -900, 200 },
    };
    // Moves are in screen points and limits in paper points. At zoom 2, dragging the footer up by
    // 900 asks for 450 more points, the setting stops at 100 and the strip is 100 × 2 = 200 high
    // on the screen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->setUiScaleFactor(c.zoom);
        QWidget* part = c.part == 0 ? static_cast<QWidget*>(page()->headerView())
            : c.part == 1           ? static_cast<QWidget*>(page()->footerView())
                                    : static_cast<QWidget*>(page()->legendContainerView());
        ASSERT_TRUE(part->isVisible());
        const double before = c.part == 0 ? settings->headerHeight()
            : c.part == 1                 ? settings->footerHeight()
                                          : settings->legendHeight();
        const double y = 100;
        // Only the distance from the starting y counts, so 100 is an arbitrary value. The way is
        // split into two moves to show that both end up in one undo step.
        page()->beginHeightDrag(part, y);
        page()->moveHeightDrag(y + c.move / 2);
        page()->moveHeightDrag(y + c.move);
        page()->endHeightDrag();
        const double after = c.part == 0 ? settings->headerHeight()
            : c.part == 1                ? settings->footerHeight()
                                         : settings->legendHeight();
        EXPECT_DOUBLE_EQ(after, c.expected);
        EXPECT_DOUBLE_EQ(part->height(), std::round(c.expected * c.zoom));
        settings->undoManager()->undo();
        const double undone = c.part == 0 ? settings->headerHeight()
            : c.part == 1                 ? settings->footerHeight()
                                          : settings->legendHeight();
        EXPECT_DOUBLE_EQ(undone, before);
        // This also shows that setting the zoom at the top of the loop registers no undo step,
        // although registration is on.
        EXPECT_FALSE(settings->undoManager()->canUndo());
    }
}

// Unlike the height limits, the 0 to 300 range of this column is in screen points and does not
// grow with the zoom. At zoom 2 the full 300 is therefore stored as 300 / 2 = 150 paper points.
TEST_F(PreviewPage, LegendTextColumnDragStopsAtZeroAndThreeHundredScreenPoints)
{
    settings->setUiScaleFactor(2);
    ASSERT_TRUE(page()->legendTextView()->isVisible());
    EXPECT_DOUBLE_EQ(page()->legendTextWidth(), 80);
    page()->beginWidthDrag(500);
    page()->moveWidthDrag(1000);
    EXPECT_EQ(page()->legendTextView()->width(), 300);
    page()->endWidthDrag();
    EXPECT_DOUBLE_EQ(settings->legendTextWidth(), 150);

    page()->beginWidthDrag(500);
    page()->moveWidthDrag(-1000);
    EXPECT_EQ(page()->legendTextView()->width(), 0);
    page()->endWidthDrag();
    EXPECT_DOUBLE_EQ(settings->legendTextWidth(), 0);
    // At width 0 the column is hidden altogether, which matches what the tile computation reports
    // for that width.
    EXPECT_FALSE(page()->legendTextView()->isVisible());
}

TEST_F(PreviewPage, AnEmptyPageIsDimmedUnlessEmptyPagesArePrinted)
{
    view.columns = 2;
    view.emptyPages = { 1 };
    // The page is first rendered with empty pages printing, which gives the plain colour to
    // compare with. The same page is then rendered with them switched off, so the dimming is the
    // one difference between the two pixels.
    settings->setPrintEmptyPages(true);
    view.calculateLayout();
    view.setCurPage(1);
    settings->setUiScaleFactor(1);
    settle();
    PLPrintPreviewContentView* content = page()->contentView();
    ASSERT_FALSE(content->cachedImage().isNull());
    const QPoint middle(content->width() / 2, content->height() / 2);
    // The point is in widget coordinates while the cached image is in device pixels, hence the
    // multiplication by the pixel ratio.
    const QColor plain = content->cachedImage().pixelColor(middle * content->devicePixelRatio());
    settings->setPrintEmptyPages(false);
    view.calculateLayout();
    view.setCurPage(1);
    settle();
    ASSERT_TRUE(view.isCurrentPageEmpty());
    const QColor dimmed = content->cachedImage().pixelColor(middle * content->devicePixelRatio());
    EXPECT_FALSE(colorsMatch(dimmed, plain, 10));
}

TEST_F(PreviewWindow, AHeaderEditedOnThePageIsStoredPrintedSavedAndReopenedWithItsFields)
{
    // The title is what the field inserted into the footer below has to print as, so it is looked
    // for in the PDF text at the end.
    project()->setTitle(QStringLiteral("Harbour Works"));
    // An untouched legend text in a stored form of its own: it is written back as it was read.
    quietly([&] {
        settings->setDrawsHeader(true);
        settings->setDrawsFooter(true);
        settings->setHeaderColumns(1);
        settings->setFooterColumns(1);
        QTextCursor footer(settings->footerLeftText());
        insertPrintField(footer, QStringLiteral("PLPrintTitle"));
    });
    project()->setPrintInfo(settings);
    // The legend text is archived before any editing. Its bytes are compared after saving and
    // loading, which shows that a text nobody edited comes through unchanged.
    const QByteArray legendBefore
        = PLArchiveWriter::archivedData(archivedAttributedString(textRuns(*project()->printInfo()->legendText())));
    showAtZoomOne();
    PLPrintPreviewHeaderFooterView* header = preview()->centerView()->pageController()->headerView();
    ASSERT_TRUE(header->isVisible());
    QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, header->cellLayout().cells[0].center().toPoint());
    PLPrintTokenTextView* editor = header->currentEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Page "));
    editor->insertToken(QStringLiteral("PLPrintPageNumber"));
    QTest::keyClicks(editor, QStringLiteral(" of "));
    editor->insertToken(QStringLiteral("PLPrintPageCount"));
    // Everything is selected before the format is merged, so the size reaches the two fields as
    // well as the typed text.
    editor->selectAll();
    QTextCharFormat big;
    big.setFontPointSize(14);
    editor->mergeCurrentCharFormat(big);
    editor->setAlignment(Qt::AlignHCenter);
    // Done ends the edit and stores the settings for the project.
    support->printPreviewOnBtnDoneClicked();
    settle();
    const auto stored = project()->printInfo();
    // Each field takes one character in the plain text: 5 for "Page ", 1, 4 for " of " and 1 make
    // 11.
    ASSERT_EQ(stored->headerLeftText()->toPlainText().size(), 11);

    PLDocument other;
    PLError error;
    ASSERT_TRUE(other.project()->loadPLPFile(project()->exportPLPFileAsTemplate(false), false, &error))
        << error.localizedDescription().toStdString();
    const auto read = other.project()->printInfo();
    const QList<PLTextRun> runs = textRuns(*read->headerLeftText());
    QStringList fields;
    for (const PLTextRun& run : runs) {
        // Plain text runs give an empty identifier and are left out of the list, but size and
        // alignment are checked for all runs, fields included.
        if (!printFieldIdentifier(run.format).isEmpty())
            fields << printFieldIdentifier(run.format);
        EXPECT_DOUBLE_EQ(run.format.fontPointSize(), 14) << run.text.toStdString();
        EXPECT_EQ(run.alignment, Qt::AlignHCenter);
    }
    EXPECT_EQ(fields, (QStringList { QStringLiteral("PLPrintPageNumber"), QStringLiteral("PLPrintPageCount") }));
    EXPECT_EQ(PLArchiveWriter::archivedData(archivedAttributedString(textRuns(*read->legendText()))), legendBefore);

    // Returns instead of skipping, so the checks of storing and reopening above still count where
    // poppler is missing.
    if (!previewPopplerAvailable())
        return;
    // Printed: "Page 1 of N" on the first page, the title in the footer; custom numbers from 10.
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("edited.pdf"));
    support->exportPdfWithPreview(pdf);
    ASSERT_NE(preview(), nullptr);
    const uint64_t pages = preview()->printView()->pageCount();
    QTest::mouseClick(preview()->buttonPrint(), Qt::LeftButton);
    settle();
    const auto firstPage = [&pdf] {
        // Line breaks and runs of spaces depend on how the tool lays out the text. Reducing them
        // to single spaces lets the header be found as one phrase.
        return previewPoppler(QStringLiteral("pdftotext"),
            { QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
                QStringLiteral("-") })
            .simplified();
    };
    QString text = firstPage();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of %1").arg(pages))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Harbour Works"))) << text.toStdString();
    // Exports to the same path again, so the helper above reads the new file. With numbering from
    // 10, the first page has to say "Page 10 of".
    support->exportPdfWithPreview(pdf);
    ASSERT_NE(preview(), nullptr);
    preview()->printInfo()->setCustomPageNumbers(true);
    preview()->printInfo()->setCustomPageNumberStart(10);
    QTest::mouseClick(preview()->buttonPrint(), Qt::LeftButton);
    settle();
    text = firstPage();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 10 of"))) << text.toStdString();
}
