/*
 * Prints one small test document as preview images and as PDFs and checks that both show the same
 * pages. A shared fixture builds a landscape page setup with header text, a header image and a
 * frame, and gives it to a view of 3 by 2 pages whose second page is empty. The tests change these
 * settings, then paint the current page into an image or write a PDF and read it back with the
 * poppler tools. Expected places are in points and become pixels through the zoom, or through the
 * resolution divided by 72. The last test makes writing fail in different ways and looks at what
 * is left on disk.
 */
#include "document/PLDocument.h"
#include "foundation/PLImage.h"
#include "model/project/PLProject.h"
#include "printing/PLAttributedText.h"
#include "printing/PLPrintInfo.h"
#include "printing/TestPrintView.h"
#include "printing/ui/PLPrinterOutput.h"
#include "printing/views/PLPrintOutput.h"
#include "styles/PLColor.h"
#include "support/FileFailures.h"
#include "support/PixelChecks.h"
#include "support/PopplerTools.h"
#include "support/TestImages.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <iostream>
#include <sys/stat.h>

namespace {

// The output of a poppler tool, or a null string when the tool is missing or fails.
QString popplerOutput(const QString& tool, const QStringList& arguments)
{
    return popplerToolOutput(tool, arguments);
}

// Tests that read a PDF back skip themselves unless all three tools are found, because a missing
// tool gives a null string and would look like a wrong page.
bool popplerAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

// A page of the PDF rendered at `dpi`.
QImage pdfPage(const QString& pdf, int page, int dpi)
{
    // The image name depends on the PDF alone, so rendering another page of the same file replaces
    // the earlier PNG. That does no harm to callers, since the returned image is already loaded.
    const QString prefix = pdf + QStringLiteral("-page");
    // With -singlefile pdftoppm adds no page number to the name, so the result is exactly the
    // prefix plus ".png". First and last page are the same number, which limits the run to one
    // page.
    const QString out = popplerOutput(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
            QString::number(page), QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix });
    return out.isNull() ? QImage() : QImage(prefix + QStringLiteral(".png"));
}

class PrintOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test writes into a folder
        // that could not be made.
        ASSERT_TRUE(folder.isValid());
        settings = std::make_shared<PLPrintInfo>(&document);
        settings->setPaperSize(QSizeF(842, 595), QStringLiteral("A4"));
        settings->setPaperOrientation(1);
        settings->setPrintBorderType(PLPrintBorderType::Frame);
        settings->setDrawsHeader(true);
        // The cursor keeps its place after each insertion, so text and fields end up in reading
        // order: "Page ", the number, " of ", the count. The fields are filled in per page, as in
        // "Page 3 of 5".
        QTextCursor header(settings->headerLeftText());
        header.insertText(QStringLiteral("Page "));
        insertPrintField(header, QStringLiteral("PLPrintPageNumber"));
        header.insertText(QStringLiteral(" of "));
        insertPrintField(header, QStringLiteral("PLPrintPageCount"));
        QTextCursor(settings->headerRightText()).insertText(QStringLiteral("Right column"));
        // Twice as wide as high, the image comes out as 48 x 24 points in the header. Plain red
        // makes it easy to find in a rendering.
        QImage image(200, 100, QImage::Format_ARGB32);
        image.fill(Qt::red);
        settings->setHeaderImage(PLImage::imageWithImage(image), PLPrintImagePosition::Right);
        // Six grid pages counted from 0, row by row. Index 1 is empty and is left out of the
        // print, so five pages are printed and printed page 2 is grid index 2.
        view.columns = 3;
        view.rows = 2;
        view.emptyPages = { 1 };
        view.setConfig(settings);

        const PLContentViewDisplayConfig* cfg = document.project()->currentConfig();
        // The pixel checks compare against the colour the view is expected to paint behind
        // everything, and fall back to white when the configuration gives none.
        background = cfg && cfg->effectiveBackgroundColor() ? cfg->effectiveBackgroundColor()->color() : Qt::white;
    }

    // The current page painted at a zoom, as the preview's page shows it.
    QImage paintedPage(PLPrintView& printView, double zoom)
    {
        // One point becomes `zoom` pixels: at zoom 2 a page of 842 x 595 gives an image of 1684 x
        // 1190. The fill is needed because a new QImage holds undefined pixels.
        QImage image((printView.pageRect().size() * zoom).toSize(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(zoom, zoom);
        printView.drawPage(painter);
        return image;
    }

    QString pdfPath(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // Members are destroyed in reverse order, so the view goes before the settings and the
    // document it was given, and the folder with its files goes last.
    QTemporaryDir folder;
    PLDocument document;
    std::shared_ptr<PLPrintInfo> settings;
    TestPrintView view { &document };
    QColor background;
};

// Turns a place in page points into a pixel, rounding to the nearest one: (28, 300) at zoom 2 is
// (56, 600).
QPoint scaled(QPointF point, double zoom)
{
    return (point * zoom).toPoint();
}

// A line passes within a pixel of the point: one of the pixels around it is darker than the page. Grid
// colours may be translucent, so the line is found by its contrast rather than by its colour.
::testing::AssertionResult lineNear(const QImage& image, QPoint point, const QString& name)
{
    // The reference is a pixel near the page's corner. With the frame starting at 28 points, it
    // lies in the empty margin at every scale used here.
    const QColor page = image.pixelColor(5, 5);
    return areaHoldsDrawing(image, QRect(point - QPoint(1, 1), QSize(3, 3)), page, 4, name);
}

} // namespace

TEST_F(PrintOutput, PreviewPageShowsFrameHeaderImageAndContent)
{
    // Index 3 is the first page of the second row: column 3 % 3 = 0 and row 3 / 3 = 1, which is
    // the pair expected from drawnPages below.
    view.setCurPage(3);
    const QImage page = paintedPage(view, 1.0);
    const QString name = QStringLiteral("print-preview-page");
    saveTestImage(page, name);
    EXPECT_EQ(view.lastContext.target, PLDrawTarget::PrintPreview);
    EXPECT_EQ(view.lastContext.gridLineWidth, 0.25);
    EXPECT_EQ(view.drawnPages.last(), std::make_pair(uint64_t(0), uint64_t(1)));

    // The image stands at the right end of the header, 48 x 24.
    EXPECT_EQ(view.headerImageRect(), QRectF(766, 28, 48, 24));
    // The image spans x 766 to 814 and y 28 to 52, so (790, 40) is its centre and (760, 40) lies 6
    // points to its left.
    EXPECT_TRUE(pixelIs(page, QPoint(790, 40), Qt::red, 8, name));
    EXPECT_TRUE(pixelIs(page, QPoint(760, 40), background, 8, name));
    // The header's left column holds its text.
    EXPECT_TRUE(areaHoldsDrawing(page, view.headerRects()[0].toRect(), background, 40, name));
    // The content 10 points inside the content area, the page's background around it.
    const QRectF content = view.contentRect().adjusted(10, 10, -10, -10);
    EXPECT_TRUE(pixelIs(page, (content.topLeft() + QPointF(2, 2)).toPoint(), TestPrintView::contentColor(), 8, name));
    EXPECT_TRUE(pixelIs(page, (content.topLeft() - QPointF(3, 3)).toPoint(), background, 8, name));
    // The frame leaves the header out (no header line): its top is the content's top.
    EXPECT_EQ(view.borderPath().boundingRect(), QRectF(28, 52, 786, 515));
    // The left edge runs at x = 28 and the top edge at y = 52. The third point is 7 points above
    // the top edge, where a line would mean that the header had been framed or underlined.
    EXPECT_TRUE(lineNear(page, QPoint(28, 300), name));
    EXPECT_TRUE(lineNear(page, QPoint(400, 52), name));
    EXPECT_FALSE(lineNear(page, QPoint(400, 45), name));
}

TEST_F(PrintOutput, OuterBordersAreSolidAtThePageEdgesAndDashedInside)
{
    settings->setPrintBorderType(PLPrintBorderType::OuterBorders);
    view.setCurPage(0);
    const QImage page = paintedPage(view, 1.0);
    const QString name = QStringLiteral("print-outer-borders");
    // The first page has the left and top edge solid; its right edge is the dashed printable rectangle.
    const QColor paper = page.pixelColor(5, 5);
    // A line centred on x covers half of the pixel on each side, so both x - 1 and x are looked
    // at. Any difference above the tolerance of 4 counts as line.
    const auto darkerRow = [&](int x, int y) {
        return !colorsMatch(page.pixelColor(x - 1, y), paper, 4) || !colorsMatch(page.pixelColor(x, y), paper, 4);
    };
    int leftLine = 0;
    int rightLine = 0;
    // Forty rows are sampled on each side, at x = 28 and at x = 814, which is the paper's width of
    // 842 less the margin of 28.
    for (int y = 100; y < 140; ++y) {
        leftLine += darkerRow(28, y) ? 1 : 0;
        rightLine += darkerRow(814, y) ? 1 : 0;
    }
    // A solid line marks all 40 rows. A dashed one marks only part of them, and the wide limits of
    // 10 and 30 leave room for where the dashes happen to start.
    EXPECT_EQ(leftLine, 40) << "solid";
    EXPECT_GT(rightLine, 10) << "dashed";
    EXPECT_LT(rightLine, 30) << "dashed";
    // The image is of use only when a check has failed, so it is saved only then.
    if (::testing::Test::HasFailure())
        saveTestImage(page, name);
}

TEST_F(PrintOutput, PreviewContentIsDrawnAtTheZoom)
{
    // The scale factor matches the target rectangle, which is twice the content's size, so one
    // point of content should cover two pixels.
    settings->setUiScaleFactor(2.0);
    const QRectF content = view.contentRect();
    QImage image((content.size() * 2).toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.drawPreviewContentInRect(painter, QRectF(QPointF(0, 0), content.size() * 2));
    // Painting has to be finished before the pixels are read.
    painter.end();
    const QString name = QStringLiteral("print-preview-content");
    // The test content starts 10 points inside the area, which is pixel 20 at this zoom. Pixel 23
    // is therefore inside and pixel 17 outside.
    EXPECT_TRUE(pixelIs(image, QPoint(23, 23), TestPrintView::contentColor(), 8, name));
    EXPECT_TRUE(pixelIs(image, QPoint(17, 17), background, 8, name));
    const QPoint farCorner = scaled(QPointF(content.width() - 10, content.height() - 10), 2.0);
    EXPECT_TRUE(pixelIs(image, farCorner - QPoint(3, 3), TestPrintView::contentColor(), 8, name));
    EXPECT_TRUE(pixelIs(image, farCorner + QPoint(3, 3), background, 8, name));
    // The view must leave preview drawing once the call returns, or later drawing would still be
    // taken for a preview.
    EXPECT_FALSE(view.isDrawingPrintPreview());
}

TEST_F(PrintOutput, PdfHasThePrintedPagesPaperAndSubstitutedFields)
{
    if (!popplerAvailable())
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdftoppm) are missing";
    const QString pdf = pdfPath("pages.pdf");
    // A page other than the first is chosen so that a reset of the current page during printing
    // would show.
    view.setCurPage(4);
    QString error;
    ASSERT_TRUE(writePrintPdf(view, pdf, &error)) << error.toStdString();
    EXPECT_EQ(view.curPage(), 4u) << "printing leaves the preview's page where it was";

    const QString info = popplerOutput(QStringLiteral("pdfinfo"), { pdf });
    // Five of the six grid pages, as the empty one is skipped. The line break in the pattern keeps
    // a count such as 50 from matching.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+5\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts")))) << info.toStdString();

    // Reads the file anew at each call, so after another export to the same path it answers for
    // the new PDF. The final "-" sends the text to standard output.
    const auto pageText = [&pdf](int page) {
        return popplerOutput(QStringLiteral("pdftotext"),
            { QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf,
                QStringLiteral("-") });
    };
    EXPECT_TRUE(pageText(3).contains(QStringLiteral("Page 3 of 5"))) << pageText(3).toStdString();
    EXPECT_TRUE(pageText(3).contains(QStringLiteral("Right column")));
    // Only the number shown is shifted: the third page becomes 10 + 3 - 1 = 12, while the count
    // stays 5.
    settings->setCustomPageNumbers(true);
    settings->setCustomPageNumberStart(10);
    ASSERT_TRUE(writePrintPdf(view, pdf, &error)) << error.toStdString();
    EXPECT_TRUE(pageText(3).contains(QStringLiteral("Page 12 of 5"))) << pageText(3).toStdString();

    // With empty pages printed the grid's second page is page 2.
    settings->setCustomPageNumbers(false);
    // Now the empty page is printed too, which brings the count to 6. Custom numbering was
    // switched off first, so that numbers and places agree again.
    settings->setPrintEmptyPages(true);
    ASSERT_TRUE(writePrintPdf(view, pdf, &error));
    EXPECT_TRUE(popplerOutput(QStringLiteral("pdfinfo"), { pdf })
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+6\\n"))));
    EXPECT_TRUE(pageText(2).contains(QStringLiteral("Page 2 of 6")));
}

TEST_F(PrintOutput, PdfPaperSizeAndOrientationComeFromTheSettings)
{
    if (!popplerAvailable())
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdftoppm) are missing";
    // The view already holds this settings object, so the change has to reach pageRect() without
    // another setConfig(). The assertion makes sure of that before anything is written.
    settings->setPaperOrientation(0);
    settings->setPaperSize(QSizeF(612, 792), QStringLiteral("Letter"));
    ASSERT_EQ(view.pageRect(), QRectF(0, 0, 612, 792));
    const QString pdf = pdfPath("letter.pdf");
    ASSERT_TRUE(writePrintPdf(view, pdf, nullptr));
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), { pdf });
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+612 x 792 pts")))) << info.toStdString();
}

TEST_F(PrintOutput, PdfPageShowsTheGeometryOfThePreviewPage)
{
    if (!popplerAvailable())
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdftoppm) are missing";
    const QString pdf = pdfPath("geometry.pdf");
    ASSERT_TRUE(writePrintPdf(view, pdf, nullptr));
    // At 144 dots per inch one point is two pixels, so the rendering has the size of a preview at
    // zoom 2 and both can be checked at the same places.
    const QImage printed = pdfPage(pdf, 2, 144);
    ASSERT_FALSE(printed.isNull());
    const QString name = QStringLiteral("print-pdf-page-2");
    saveTestImage(printed, name);
    ASSERT_EQ(printed.size(), QSize(1684, 1190));

    // Printed page 2 is grid page 2; the preview paints it at zoom 2.
    view.setCurPage(2);
    const QImage preview = paintedPage(view, 2.0);
    saveTestImage(preview, QStringLiteral("print-preview-page-2"));
    const QRectF content = view.contentRect().adjusted(10, 10, -10, -10);
    const QRectF image = view.headerImageRect();
    struct Place
    {
        const char* what;
        QPoint point;
        QColor color;
    };
    // The places lie a few pixels to either side of an edge, so rounding and smoothing at the edge
    // itself cannot decide the result.
    const Place places[] = {
        { "inside the content", scaled(content.topLeft(), 2) + QPoint(3, 3), TestPrintView::contentColor() },
        { "outside the content", scaled(content.topLeft(), 2) - QPoint(4, 4), background },
        { "inside the far content corner", scaled(content.bottomRight(), 2) - QPoint(3, 3),
            TestPrintView::contentColor() },
        { "inside the header image", scaled(image.center(), 2), Qt::red },
        { "left of the header image", scaled(QPointF(image.left(), image.center().y()), 2) - QPoint(4, 0), background },
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        // The tolerance is 40 here against 8 for images painted directly, as the printed page has
        // been through a PDF and a second renderer.
        EXPECT_TRUE(pixelIs(printed, place.point, place.color, 40, name));
        EXPECT_TRUE(pixelIs(preview, place.point, place.color, 40, QStringLiteral("print-preview-page-2")));
    }
    // One point on the frame's left edge and one on its bottom edge, which is at 52 + 515 = 567.
    for (const QPoint line : { scaled(QPointF(28, 300), 2), scaled(QPointF(400, 567), 2) }) {
        EXPECT_TRUE(lineNear(printed, line, name));
        EXPECT_TRUE(lineNear(preview, line, QStringLiteral("print-preview-page-2")));
    }
}

TEST_F(PrintOutput, LegendOnItsOwnPageOrOnEveryPage)
{
    if (!popplerAvailable())
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdftoppm) are missing";
    view.legend = true;
    settings->setLegendPrintType(PLLegendPrintType::OwnPage);
    // The five printed pages plus one for the legend.
    ASSERT_EQ(view.pageCount(), 6u);
    const QString pdf = pdfPath("legend.pdf");
    ASSERT_TRUE(writePrintPdf(view, pdf, nullptr));
    // Without -l the text runs from page 6 to the end of the document, and page 6 is expected to
    // be the last.
    EXPECT_TRUE(popplerOutput(
        QStringLiteral("pdftotext"), { QStringLiteral("-f"), QStringLiteral("6"), pdf, QStringLiteral("-") })
                    .contains(QStringLiteral("Page 6 of 6")));
    // At 72 dots per inch one pixel is one point, so rectangles of the view can be used as they
    // are.
    const QImage legendPage = pdfPage(pdf, 6, 72);
    const QRectF legend = view.legendRect();
    EXPECT_TRUE(pixelIs(
        legendPage, legend.center().toPoint(), TestPrintView::legendColor(), 40, QStringLiteral("print-legend-page")));

    // The legend now shares each page with the content and adds none, so the count falls back to
    // 5. Its rectangle is asked for again below because it depends on this setting.
    settings->setLegendPrintType(PLLegendPrintType::EveryPage);
    ASSERT_EQ(view.pageCount(), 5u);
    ASSERT_TRUE(writePrintPdf(view, pdf, nullptr));
    const QImage first = pdfPage(pdf, 1, 72);
    const QString name = QStringLiteral("print-legend-strip");
    saveTestImage(first, name);
    EXPECT_TRUE(pixelIs(first, view.legendRect().center().toPoint(), TestPrintView::legendColor(), 40, name));
    EXPECT_TRUE(pixelIs(first, view.contentRect().center().toPoint(), TestPrintView::contentColor(), 40, name));
    // The strip is separated from the content by a line.
    EXPECT_TRUE(lineNear(first, QPointF(400, view.legendRect().top()).toPoint(), name));
}

TEST_F(PrintOutput, AFailedLayoutWritesNoFile)
{
    // More than the paper of 842 x 595 can hold, so the layout cannot succeed. The export has to
    // refuse before it creates the file.
    view.minimumSize = QSizeF(1000, 700);
    view.calculateLayout();
    const QString pdf = pdfPath("none.pdf");
    QString error;
    EXPECT_FALSE(writePrintPdf(view, pdf, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintOutput, ContentImageIsAPdfOfTheContentArea)
{
    const QByteArray data = view.printPreviewImage();
    // A PDF starts with these four characters, so this checks the kind of data and not what is
    // drawn.
    EXPECT_TRUE(data.startsWith("%PDF"));
}

TEST_F(PrintOutput, PrinterPrintsItsPageRangeInPoints)
{
    if (!popplerAvailable())
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdftoppm) are missing";
    const QString pdf = pdfPath("printer.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPrintRange(QPrinter::PageRange);
    // Two of the five printed pages. The file then holds two pages, but they keep their numbers
    // from the whole print, "Page 2 of 5" and "Page 3 of 5".
    printer.setFromTo(2, 3);
    QString error;
    ASSERT_TRUE(printOnPrinter(view, printer, &error)) << error.toStdString();

    const QString info = popplerOutput(QStringLiteral("pdfinfo"), { pdf });
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts")))) << info.toStdString();
    const QString text = popplerOutput(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
    EXPECT_TRUE(text.contains(QStringLiteral("Page 2 of 5")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 3 of 5")));
    // Drawn in points at the printer's resolution: the content sits where it does on the page.
    const QImage page = pdfPage(pdf, 1, 72);
    // Page 1 of this file is printed page 2. Had the high printer resolution not been scaled back
    // to points, content and image would miss these places.
    EXPECT_TRUE(pixelIs(page, view.contentRect().center().toPoint(), TestPrintView::contentColor(), 40,
        QStringLiteral("print-printer-page")));
    EXPECT_TRUE(
        pixelIs(page, view.headerImageRect().center().toPoint(), Qt::red, 40, QStringLiteral("print-printer-page")));
}

// The printed PDF is written like every other file: each way of failing leaves the file that was there.
TEST_F(PrintOutput, AFailedPdfWriteKeepsTheOldFileAndSaysWhy)
{
    // QTemporaryDir makes a folder that only its owner can enter. This mode lets other users read
    // and pass through it too.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    QString error;
    const QString probe = pdfPath("probe.pdf");
    // A successful export comes first, to learn how large the PDF is. Half of that size is a limit
    // which a write of the same pages must run into.
    ASSERT_TRUE(writePrintPdf(view, probe, &error)) << error.toStdString();
    const rlim_t half = rlim_t(QFileInfo(probe).size() / 2);
    // The old content differs from anything the export writes, so an overwritten file can be told
    // from a kept one.
    const QByteArray oldBytes = QByteArrayLiteral("%PDF-1.4 the last export\n");
    int number = 0;
    for (const FileFailures::Kind kind : FileFailures::allKinds) {
        SCOPED_TRACE(FileFailures::kindName(kind));
        // Each kind of failure gets a numbered folder of its own, so leftovers of one cannot
        // disturb the list of names checked for the next.
        const QString inside = folder.filePath(QString::number(++number));
        ASSERT_TRUE(QDir().mkpath(inside));
        const QString target = QDir(inside).filePath(QStringLiteral("chart.pdf"));
        // The outcome is handed back as "name=value" lines, which the checks below pick apart
        // again with reported().
        const FileFailures::Failure failure = FileFailures::provoke(kind, inside, target, oldBytes, half, [&] {
            QString reason;
            const bool written = writePrintPdf(view, target, &reason);
            return "written=" + QByteArray(written ? "1" : "0") + "\nreason=" + reason.toUtf8();
        });
        // A kind that cannot be provoked on this machine is named in the output and passed over,
        // without failing the others.
        if (!failure.skipped.isEmpty()) {
            std::cout << "[ SKIPPED  ] " << FileFailures::kindName(kind) << ": " << failure.skipped.toStdString()
                      << '\n';
            continue;
        }
        EXPECT_TRUE(failure.oldFileKept);
        // The process is ended by SIGXFSZ, the signal for exceeding the file size limit. It gets
        // no chance to report, so only the kept file and the signal can be checked.
        if (kind == FileFailures::Kind::KilledHalfWay) {
            EXPECT_EQ(failure.child.signal, SIGXFSZ);
            continue;
        }
        EXPECT_EQ(FileFailures::reported(failure.child.report, "written"), QStringLiteral("0"));
        // The old file must be the only name in the folder, so a failed write may not leave a
        // temporary file behind.
        EXPECT_EQ(failure.namesAfter, QStringList { QStringLiteral("chart.pdf") });
        const QString reason = FileFailures::reported(failure.child.report, "reason");
        EXPECT_TRUE(reason.endsWith(QStringLiteral("The file that was there is unchanged."))) << reason.toStdString();
    }
}
