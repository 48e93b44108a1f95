/*
 * Checks the text areas of a print preview page (header, footer and legend), from the arithmetic
 * of cell layout up to a live page driven by clicks, keys, drops and undo. The first two tests run
 * tables of cases through free functions and create no widgets. The others share a fixture that
 * ties one settings object, one print view and one preview page together, so a change made through
 * the page can be read back from the settings, and the reverse. An edit is ended before its result
 * is read. The fixture holds widgets, so a QApplication must exist before it is constructed.
 */
#include "foundation/PLImage.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "printing/PLAttributedText.h"
#include "printing/PLPrintHeaderCells.h"
#include "printing/PLPrintInfo.h"
#include "printing/TestPrintView.h"
#include "printing/ui/PLPrintPreviewCenterPageView.h"
#include "printing/ui/PLPrintPreviewHeaderFooterView.h"
#include "printing/ui/PLPrintPreviewLegendAuxView.h"
#include "printing/ui/PLPrintPreviewLegendContainerView.h"
#include "printing/ui/PLPrintPreviewPageController.h"
#include "printing/ui/PLPrintTextFormatBar.h"
#include "printing/ui/PLPrintTokenTextView.h"
#include "support/PixelChecks.h"
#include "support/TestPdfDocuments.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QUrl>
#include <QVariantAnimation>

#include <gtest/gtest.h>

TEST(PrintHeaderCells, ImageAndCellsAreLaidOutByTheirRules)
{
    struct Case
    {
        const char* name;
        QRectF bounds;
        QSizeF image;
        bool right;
        double zoom;
        int cells;
        // The image takes its room first and the text container gets what is left of the width. In
        // the last case a 400 × 20 image already fits a height of 40, so the width decides: it
        // shrinks to 100 × 5, and the container is left with a width of 0.
        QRectF imageRect;
        QRectF container;
        // Expected cell rectangles from left to right. The length of this list is also the
        // expected cell count.
        std::vector<QRectF> frames;
        // Expected x positions of the dividers. An image on the left adds one at its right edge,
        // such as 20 for a 20 wide image; an image on the right adds none.
        std::vector<double> dividers;
    };
    // The container is inset by 2 on each side, so 300 leaves 296, and each gap between cells
    // takes 7. With two cells the first ends at 2 + 144 = 146 and the second starts at 153; the
    // first width is rounded down, so the last cell gets the spare unit, 145 against 144. Dividers
    // between cells stand at equal shares of the container: 300 / 2 = 150, 280 / 2 = 140, 300 / 3
    // = 100. The inset does not grow with the zoom: at 1.5 the cell still starts 2 after the
    // image, at 17.
    const Case cases[] = {
        { "one cell", QRectF(0, 0, 300, 24), {}, false, 1, 1, {}, QRectF(0, 0, 300, 24), { QRectF(2, 2, 296, 20) },
            {} },
        // (296 − 7) / 2 = 144.5 → 144; the second ends 2 short of the right edge.
        { "two cells", QRectF(0, 0, 300, 24), {}, false, 1, 2, {}, QRectF(0, 0, 300, 24),
            { QRectF(2, 2, 144, 20), QRectF(153, 2, 145, 20) }, { 150 } },
        // (296 − 14) / 3 = 94.
        { "three cells", QRectF(0, 0, 300, 24), {}, false, 1, 3, {}, QRectF(0, 0, 300, 24),
            { QRectF(2, 2, 94, 20), QRectF(103, 2, 94, 20), QRectF(204, 2, 94, 20) }, { 100, 200 } },
        // A 40 × 48 image in a 24 high area: the height fits first, 20 × 24; the text starts 20 further right.
        { "image left", QRectF(0, 0, 300, 24), QSizeF(40, 48), false, 1, 1, QRectF(0, 0, 20, 24),
            QRectF(20, 0, 280, 24), { QRectF(22, 2, 276, 20) }, { 20 } },
        { "image right", QRectF(0, 0, 300, 24), QSizeF(40, 48), true, 1, 2, QRectF(280, 0, 20, 24),
            QRectF(0, 0, 280, 24), { QRectF(2, 2, 134, 20), QRectF(143, 2, 135, 20) }, { 140 } },
        // At zoom 1.5 a 10 × 10 image is 15 × 15; a wide image fits the width after the height.
        { "zoom 1.5", QRectF(0, 0, 200, 36), QSizeF(10, 10), false, 1.5, 1, QRectF(0, 0, 15, 15),
            QRectF(15, 0, 185, 36), { QRectF(17, 2, 181, 32) }, { 15 } },
        { "wide image fitted to the width", QRectF(0, 0, 100, 40), QSizeF(400, 20), false, 1, 0, QRectF(0, 0, 100, 5),
            QRectF(100, 0, 0, 40), {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PLPrintHeaderCellLayoutInput input;
        input.bounds = c.bounds;
        input.imageSize = c.image;
        input.imageRight = c.right;
        input.zoom = c.zoom;
        input.cellCount = c.cells;
        const PLPrintHeaderCellLayout layout = printHeaderCellLayout(input);
        EXPECT_EQ(layout.imageRect, c.imageRect);
        EXPECT_EQ(layout.textContainerRect, c.container);
        // The count has to match before the loop, because the loop indexes layout.cells by the
        // expected frames. A mismatch ends the whole test, so later cases do not run.
        ASSERT_EQ(layout.count, int(c.frames.size()));
        for (size_t i = 0; i < c.frames.size(); ++i)
            EXPECT_EQ(layout.cells[i], c.frames[i]) << i;
        EXPECT_EQ(layout.dividers, c.dividers);
    }
}

// The same index can mean different texts: index 1 is the right text with two columns but the
// middle text with three. An index past the last column, such as 2 of 2, has no text, yet still
// reports an alignment.
TEST(PrintHeaderCells, CellsMapToTheTextsAndAlignmentsOfTheirArea)
{
    using Text = PLPrintInfo::Text;
    struct Case
    {
        PLPrintTextArea area;
        int count;
        int index;
        // Empty when the cell index lies outside the column count.
        std::optional<Text> text;
        Qt::Alignment alignment;
    };
    const Case cases[] = {
        { PLPrintTextArea::Header, 1, 0, Text::HeaderLeft, Qt::AlignLeft },
        { PLPrintTextArea::Header, 2, 1, Text::HeaderRight, Qt::AlignRight },
        { PLPrintTextArea::Header, 3, 1, Text::HeaderMiddle, Qt::AlignHCenter },
        { PLPrintTextArea::Header, 3, 2, Text::HeaderRight, Qt::AlignRight },
        { PLPrintTextArea::Footer, 2, 0, Text::FooterLeft, Qt::AlignLeft },
        { PLPrintTextArea::Footer, 2, 1, Text::FooterRight, Qt::AlignRight },
        { PLPrintTextArea::Footer, 3, 1, Text::FooterMiddle, Qt::AlignHCenter },
        { PLPrintTextArea::Header, 2, 2, std::nullopt, Qt::AlignRight },
        { PLPrintTextArea::Legend, 1, 0, Text::Legend, Qt::AlignLeft },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.area) << " " << c.count << " " << c.index);
        EXPECT_EQ(printTextForCell(c.area, c.count, c.index), c.text);
        EXPECT_EQ(printAlignmentForCell(c.area, c.count, c.index), c.alignment);
    }
}

namespace {

/// A test print view that counts its layouts.
class CountingPrintView : public TestPrintView
{
public:
    using TestPrintView::TestPrintView;
    // Counts the call before passing it on, so the base class still lays out as usual. Tests
    // compare the counter with a value taken earlier in the same test, since the set-up may
    // already have caused layouts.
    void calculateLayout() override
    {
        ++layouts;
        TestPrintView::calculateLayout();
    }
    int layouts = 0;
};

/// A preview page with header, footer and legend strip over a counting print view, at zoom 1.
class PreviewTextAreas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Undo registration is off while the settings are filled and the stack is emptied
        // afterwards. Each test therefore starts with nothing to undo, and canUndo() speaks only
        // for what the test itself did.
        settings = std::make_shared<PLPrintInfo>(&document);
        settings->setRegisterUndo(false);
        // A4 in points, lying on its side.
        settings->setPaperSize(QSizeF(842, 595), QStringLiteral("A4"));
        settings->setDrawsHeader(true);
        settings->setDrawsFooter(true);
        // Two columns leave the header with a left and a right text, so cell index 1 is the right
        // one in the tests below.
        settings->setHeaderColumns(2);
        settings->setLegendPrintType(PLLegendPrintType::EveryPage);
        settings->setRegisterUndo(true);
        settings->undoManager()->removeAllActions();
        view.legend = true;
        view.setConfig(settings);
        window.resize(1200, 900);
        // The scroll area takes ownership of the centre view and deletes it with itself.
        window.setWidget(center);
        page()->setTextFormatContainer(&bar);
        // The window has to be shown for the isVisible() checks in the tests to hold, since a
        // widget inside a hidden window never counts as visible.
        window.show();
        center->setPrintView(&view);
        center->tile();
        // At scale 1 a paper point is one widget pixel, which lets a test expect a 20 × 10 image
        // to fill a 20 × 10 rectangle.
        settings->setUiScaleFactor(1);
        // Handles the events queued by showing and scaling, so that a test starts from a settled
        // page.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // An open edit is closed while the settings and the view still exist; only then is the
        // view detached from the page.
        page()->endTextEditing();
        center->setPrintView(nullptr);
    }
    PLPrintPreviewPageController* page() { return center->pageController(); }
    PLPrintPreviewHeaderFooterView* header() { return page()->headerView(); }
    // Presses and releases the left button at a point in the widget's own coordinates, rounded to
    // whole pixels.
    void click(QWidget* widget, const QPointF& at)
    {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.toPoint());
    }

    // The order of these members matters, because they are destroyed in reverse: the window goes
    // first and takes the centre view with it, while the bar, the view, the settings and the
    // document that the page works with are still alive.
    PLDocument document;
    std::shared_ptr<PLPrintInfo> settings;
    CountingPrintView view { &document };
    PLPrintTextFormatBar bar;
    QScrollArea window;
    PLPrintPreviewCenterPageView* center = new PLPrintPreviewCenterPageView;
};

// Makes an image of a single colour. The fill is needed because a new QImage of a given size
// starts with undefined pixels.
QImage areaTestImage(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

} // namespace

TEST_F(PreviewTextAreas, AnEditIsOneNamedUndoStepOnlyWhenTheTextChangedAndLaysNothingOut)
{
    ASSERT_TRUE(header()->isVisible());
    ASSERT_EQ(header()->cellLayout().count, 2);
    // Taken after the set-up, so the later comparisons show that neither the edit nor its undo and
    // redo laid the pages out again.
    const int layouts = view.layouts;

    // A click into the right cell and out again changes nothing: no step.
    click(header(), header()->cellLayout().cells[1].center());
    ASSERT_NE(header()->currentEditor(), nullptr);
    EXPECT_TRUE(bar.isVisible());
    // The mask drops any vertical alignment bits, leaving only the horizontal part to compare.
    EXPECT_EQ(header()->currentEditor()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    header()->endEditing();
    EXPECT_FALSE(settings->undoManager()->canUndo());
    EXPECT_FALSE(bar.isVisible());

    // Typing stores the text under the header's name.
    click(header(), header()->cellLayout().cells[1].center());
    // The editor is asked for again after the second click, because ending the first edit closed
    // the earlier one.
    QTest::keyClicks(header()->currentEditor(), QStringLiteral("Acme"));
    header()->endEditing();
    EXPECT_EQ(settings->headerRightText()->toPlainText(), QStringLiteral("Acme"));
    ASSERT_TRUE(settings->undoManager()->canUndo());
    EXPECT_EQ(settings->undoManager()->undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionSetPrintInfoHeaderText")));
    EXPECT_EQ(header()->displayText(1)->toPlainText(), QStringLiteral("Acme"));
    EXPECT_EQ(view.layouts, layouts);

    // One undo takes away all four typed characters, which shows that the edit was stored as a
    // whole and not key by key.
    settings->undoManager()->undo();
    EXPECT_TRUE(settings->headerRightText()->isEmpty());
    EXPECT_TRUE(header()->displayText(1)->isEmpty());
    ASSERT_TRUE(settings->undoManager()->canRedo());
    settings->undoManager()->redo();
    EXPECT_EQ(settings->headerRightText()->toPlainText(), QStringLiteral("Acme"));
    EXPECT_EQ(view.layouts, layouts);
}

TEST_F(PreviewTextAreas, AFieldInsertedWithNoCellSelectedGoesToTheStartOfTheFirstCell)
{
    // This writes straight into the settings' document rather than through the header, so the
    // header is told of the change by the call that follows.
    QTextCursor(settings->headerLeftText()).insertText(QStringLiteral("of all"));
    header()->printInfoDidChange();
    // An index of -1 means that no cell is selected.
    ASSERT_EQ(header()->currentCellIndex(), -1);
    header()->insertToken(QStringLiteral("PLPrintPageNumber"));
    ASSERT_NE(header()->currentEditor(), nullptr);
    EXPECT_EQ(header()->currentCellIndex(), 0);
    // An unknown identifier adds nothing. Had it left text or a token behind, the run count below
    // would not be 2.
    header()->insertToken(QStringLiteral("NoSuchField"));
    header()->endEditing();
    const QList<PLTextRun> runs = textRuns(*settings->headerLeftText());
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(printFieldIdentifier(runs[0].format), QStringLiteral("PLPrintPageNumber"));
    EXPECT_EQ(runs[1].text, QStringLiteral("of all"));
    // The display text shows the page number where the token is.
    EXPECT_EQ(header()->displayText(0)->toPlainText(), QStringLiteral("1of all"));
}

TEST_F(PreviewTextAreas, TheInsertPopupKeepsTheEditOpenAndInsertsAtTheCursor)
{
    click(header(), header()->cellLayout().cells[0].center());
    PLPrintTokenTextView* editor = header()->currentEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Page "));
    const int index = bar.insertFieldPopup()->findData(QStringLiteral("PLPrintPageNumber"));
    // findData() returns -1 for a missing entry, and entry 0 is the one the popup goes back to
    // after an insertion, so a real field must have an index above 0.
    ASSERT_GT(index, 0);
    bar.onInsertField(index);
    QApplication::processEvents();
    // Comparing the pointers proves that the edit stayed open; an editor closed and opened again
    // would not be enough.
    EXPECT_EQ(header()->currentEditor(), editor);
    EXPECT_EQ(bar.insertFieldPopup()->currentIndex(), 0);
    header()->endEditing();
    EXPECT_EQ(header()->displayText(0)->toPlainText(), QStringLiteral("Page 1"));
}

TEST_F(PreviewTextAreas, ImagesAreDroppedDraggedOutAndDeleted)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(areaTestImage(QSize(20, 10), Qt::red).save(path));

    QMimeData file;
    // The drop carries only the address of the file, so the header has to read and decode the
    // image itself.
    file.setUrls({ QUrl::fromLocalFile(path) });
    EXPECT_TRUE(header()->dropImage(&file));
    ASSERT_TRUE(settings->headerImage());
    EXPECT_EQ(settings->headerImageType(), PLPrintImagePosition::Left);
    EXPECT_EQ(header()->cellLayout().imageRect, QRectF(0, 0, 20, 10));

    // A remote address is never fetched; data that is no image is refused.
    QMimeData remote;
    remote.setUrls({ QUrl(QStringLiteral("https://example.invalid/logo.png")) });
    EXPECT_FALSE(header()->dropImage(&remote));
    QMimeData junk;
    // The declared type says PNG but the bytes do not decode, so the type alone must not be enough
    // to replace the stored image.
    junk.setData(QStringLiteral("image/png"), QByteArray("not a png"));
    EXPECT_FALSE(header()->dropImage(&junk));
    EXPECT_TRUE(settings->headerImage());
    QApplication::processEvents();

    // Released inside the image it stays; dragged out it goes, as one undo step.
    const QPoint inside(5, 5);
    QTest::mousePress(header(), Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_TRUE(header()->isImageSelected());
    QTest::mouseRelease(header(), Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_TRUE(settings->headerImage());
    QTest::mousePress(header(), Qt::LeftButton, Qt::NoModifier, inside);
    // The point (200, 40) lies outside the 20 × 10 image rectangle, whereas (5, 5) lies inside it.
    QTest::mouseMove(header(), QPoint(200, 40));
    QTest::mouseRelease(header(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 40));
    EXPECT_FALSE(settings->headerImage());
    EXPECT_EQ(settings->headerImageType(), PLPrintImagePosition::None);
    QApplication::processEvents();
    settings->undoManager()->undo();
    EXPECT_TRUE(settings->headerImage());

    // Delete removes a selected image from the settings.
    header()->printInfoDidChange();
    QTest::mousePress(header(), Qt::LeftButton, Qt::NoModifier, inside);
    QTest::mouseRelease(header(), Qt::LeftButton, Qt::NoModifier, inside);
    // The selection made by the press outlasts the release, so the key finds an image to delete.
    QTest::keyClick(header(), Qt::Key_Delete);
    EXPECT_FALSE(settings->headerImage());
}

TEST_F(PreviewTextAreas, APdfDroppedOnTheFooterIsStoredAsItsFirstPageAndADamagedOneIsRefused)
{
    // A page of 120 by 160 points with a blue rectangle over its middle half.
    const QColor blue(30, 120, 200);
    const QByteArray pdf = testPdfWithRectangle(QSizeF(120, 160), QRectF(30, 40, 60, 80), blue);
    PLPrintPreviewHeaderFooterView* footer = page()->footerView();
    ASSERT_TRUE(footer);

    QMimeData data;
    data.setData(QStringLiteral("application/pdf"), pdf);
    ASSERT_TRUE(footer->dropImage(&data));
    ASSERT_TRUE(settings->footerImage());
    EXPECT_EQ(settings->footerImageType(), PLPrintImagePosition::Left);
    const QImage stored = settings->footerImage()->image();
    // One pixel is stored for each point of the page. The rectangle covers x 30 to 90 and y 40 to
    // 120, so (60, 80) is its centre and (10, 10) falls on the bare page, which must come out
    // white.
    EXPECT_EQ(stored.size(), QSize(120, 160));
    EXPECT_TRUE(pixelIs(stored, QPoint(60, 80), blue, 3, QStringLiteral("footer-pdf-image")));
    EXPECT_TRUE(pixelIs(stored, QPoint(10, 10), Qt::white, 3, QStringLiteral("footer-pdf-image")));
    // Drawn at the left of the area, fitted to its height: the rectangle is in the middle of the image.
    QApplication::processEvents();
    const QRectF imageRect = footer->cellLayout().imageRect;
    ASSERT_FALSE(imageRect.isEmpty());
    EXPECT_EQ(imageRect.left(), 0);
    const QImage drawn = footer->grab().toImage();
    // Fitting to the height keeps the proportions, 120 to 160, so the centre of the drawn image
    // still shows the centre of the page whatever the height of the footer.
    EXPECT_TRUE(pixelIs(drawn, imageRect.center().toPoint(), blue, 8, QStringLiteral("footer-pdf-drawn")));

    // A PDF file dropped by its address goes to the header the same way.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logo.pdf"));
    {
        // The inner block closes the file, and so writes its buffered bytes out, before the header
        // reads it by its path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pdf);
    }
    QMimeData file;
    file.setUrls({ QUrl::fromLocalFile(path) });
    ASSERT_TRUE(header()->dropImage(&file));
    ASSERT_TRUE(settings->headerImage());
    EXPECT_TRUE(pixelIs(settings->headerImage()->image(), QPoint(60, 80), blue, 3, QStringLiteral("header-pdf")));

    // Damaged PDF data and a damaged PDF file are refused and leave the stored images alone.
    QMimeData damaged;
    // The first 40 bytes begin like a real PDF but lack the rest of the document.
    damaged.setData(QStringLiteral("application/pdf"), pdf.left(40));
    EXPECT_FALSE(footer->dropImage(&damaged));
    QFile cut(path);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cut.write(QByteArrayLiteral("%PDF-1.4\n"));
    // Closed by hand because the object lives on to the end of the test, and the shortened content
    // must be on disk before the next drop. That drop reuses the same address, which now leads to
    // a file with nothing but a PDF's first line.
    cut.close();
    EXPECT_FALSE(header()->dropImage(&file));
    ASSERT_TRUE(settings->footerImage());
    EXPECT_EQ(settings->footerImage()->image().size(), QSize(120, 160));
    ASSERT_TRUE(settings->headerImage());
}

TEST_F(PreviewTextAreas, DividersFadeInAndOutOverTheirTimes)
{
    EXPECT_EQ(header()->fadeInAnimation()->duration(), 300);
    EXPECT_EQ(header()->fadeOutAnimation()->duration(), 700);
    // Each fade takes at least its time (a busy machine only makes it longer) and ends where it should.
    QElapsedTimer clock;
    page()->setMouseOverPage(true);
    clock.start();
    EXPECT_TRUE(header()->mouseOverPage());
    EXPECT_EQ(header()->fadeInAnimation()->state(), QAbstractAnimation::Running);
    ASSERT_TRUE(waitUntil([this] { return header()->fadeInAnimation()->state() != QAbstractAnimation::Running; },
        "the dividers fade in"));
    // The clock starts just after the fade does and timers are not exact, so 20 ms of slack are
    // allowed: 280 ms is enough here and 680 ms for the fade out.
    EXPECT_GE(clock.elapsed(), 300 - 20);
    // The fade ends at the border colour's own opacity, which need not be full.
    EXPECT_NEAR(header()->textFrameColor().alphaF(), header()->borderColor.alphaF(), 0.01);
    page()->setMouseOverPage(false);
    clock.restart();
    EXPECT_TRUE(header()->mouseOverPage()) << "the dividers stay while they fade out";
    EXPECT_EQ(header()->fadeOutAnimation()->state(), QAbstractAnimation::Running);
    // mouseOverPage() turns false only once the fade out has ended, so it serves as the signal to
    // wait for.
    ASSERT_TRUE(waitUntil([this] { return !header()->mouseOverPage(); }, "the dividers fade out"));
    EXPECT_GE(clock.elapsed(), 700 - 20);
    EXPECT_NEAR(header()->textFrameColor().alphaF(), 0, 0.01);
}

TEST_F(PreviewTextAreas, TheLegendStripResizesByItsCursorAndOpensACollapsedColumnForAnImage)
{
    PLPrintPreviewLegendContainerView* strip = page()->legendContainerView();
    ASSERT_TRUE(strip->isVisible());
    const QRect column = page()->legendTextView()->geometry();
    // The strip is 3 wide and begins on the last pixel of the text column: a column at x 0 with a
    // width of 100 gives a strip from 99 to 102.
    EXPECT_EQ(strip->resizeStrip(), QRectF(column.x() + column.width() - 1, 0, 3, strip->height()));
    EXPECT_EQ(PLPrintPreviewLegendContainerView::resizeCursorForWidth(40).shape(), Qt::SizeHorCursor);
    EXPECT_EQ(PLPrintPreviewLegendContainerView::resizeCursorForWidth(300).shape(), Qt::BitmapCursor);
    EXPECT_EQ(PLPrintPreviewLegendContainerView::resizeCursorForWidth(0).shape(), Qt::BitmapCursor);
    // Both widths report the same bitmap shape, so only their pictures can tell the two cursors
    // apart.
    EXPECT_NE(PLPrintPreviewLegendContainerView::resizeCursorForWidth(0).pixmap().toImage(),
        PLPrintPreviewLegendContainerView::resizeCursorForWidth(300).pixmap().toImage());

    // A width of 0 collapses the column and hides its text view. Setting an image must open it
    // again, to a width of 100, or the image would be stored without being seen.
    settings->setLegendTextWidth(0);
    ASSERT_TRUE(page()->legendTextView()->isHidden());
    strip->setImageOfTextView(areaTestImage(QSize(8, 8), Qt::blue));
    EXPECT_DOUBLE_EQ(settings->legendTextWidth(), 100);
    ASSERT_TRUE(settings->legendImage());
    EXPECT_EQ(settings->legendImageType(), PLPrintImagePosition::Left);
    // isHidden() looks at the view's own state, regardless of whether its parents are shown.
    EXPECT_FALSE(page()->legendTextView()->isHidden());
}

TEST_F(PreviewTextAreas, AtAZoomTheEditorLaysOutInPaperPointsAndTheTextsDrawScaled)
{
    QTextCursor(settings->headerLeftText()).insertText(QStringLiteral("Scaled"));
    settings->setUiScaleFactor(1.5);
    QApplication::processEvents();
    ASSERT_DOUBLE_EQ(header()->scaleFactor(), 1.5);
    // Read after the new scale has been applied, since the cell's width is in widget pixels and
    // changes with it.
    const QRectF cell = header()->cellLayout().cells[0];
    // startEditing() opens the current cell, so one has to be chosen first.
    header()->setCurrentCellIndex(0);
    header()->startEditing();
    PLPrintTokenTextView* editor = header()->currentEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_DOUBLE_EQ(editor->zoom(), 1.5);
    // The width goes back from pixels to paper points and is rounded down: a cell 301 pixels wide
    // would give 301 / 1.5 = 200.67, so 200.
    EXPECT_DOUBLE_EQ(editor->layoutWidth(), std::floor(cell.width() / 1.5));
    // The stored font sizes are those of the paper: the edit changes none.
    header()->endEditing();
    EXPECT_FALSE(settings->undoManager()->canUndo());
}
