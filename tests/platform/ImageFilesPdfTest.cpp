/*
 * Checks that the image readers turn the first page of a PDF into an image, both from bytes in
 * memory and from a file. A generated page with one coloured rectangle is read and probed at
 * single pixels. Broken or oversized documents must give a null image and the same description as
 * bytes that are no image at all.
 */
#include "platform/PLError.h"
#include "platform/PLImageFiles.h"
#include "support/PixelChecks.h"
#include "support/TestPdfDocuments.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Width and height differ, so swapping them would show in the image size.
const QSizeF pdfPage(120, 160);
// Covers x from 30 to 90 and y from 40 to 120, with its centre at (60, 80).
const QRectF pdfRectangle(30, 40, 60, 80);
const QColor pdfColor(30, 120, 200);

// The description an image that cannot be read gets, whatever its format.
QString unreadableImageDescription()
{
    PLError error;
    EXPECT_TRUE(readImageData(QByteArray("not an image at all"), &error).isNull());
    return error.localizedDescription();
}

} // namespace

TEST(ImageFilesPdf, AFirstPageReadsAtOnePixelAPointFromDataAndFromAFile)
{
    const QByteArray pdf = testPdfWithRectangle(pdfPage, pdfRectangle, pdfColor);
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    QTemporaryDir dir;
    // A PDF may carry bytes before its header; the file is named as no PDF would be.
    const QString path = dir.filePath(QStringLiteral("logo.img"));
    {
        // The enclosing block ends this QFile's life, which flushes and closes it before the path
        // is read below.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100, ' ') + pdf);
    }

    struct Case
    {
        const char* route;
        QImage image;
    };
    PLError dataError;
    PLError fileError;
    const Case cases[] = {
        { "data", readImageData(pdf, &dataError) },
        { "file", readImageFile(path, &fileError) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        // A null image ends the test here, before any pixel of it is probed.
        ASSERT_FALSE(c.image.isNull());
        EXPECT_EQ(c.image.size(), QSize(120, 160));
        const QPoint middle = pdfRectangle.center().toPoint();
        EXPECT_TRUE(pixelIs(c.image, middle, pdfColor, 3, QStringLiteral("pdf-page-%1").arg(c.route)));
        // Just inside the rectangle's corners and just outside them.
        EXPECT_TRUE(pixelIs(c.image, QPoint(31, 41), pdfColor, 3, QStringLiteral("pdf-corner-%1").arg(c.route)));
        // At one pixel a point the rectangle fills columns 30 to 89 and rows 40 to 119. So (88,
        // 118) lies one pixel inside its last corner and (92, 122) three pixels beyond it. The
        // pixels right at the edge are left out, since smoothing may blend them.
        EXPECT_TRUE(pixelIs(c.image, QPoint(88, 118), pdfColor, 3, QStringLiteral("pdf-corner-%1").arg(c.route)));
        EXPECT_TRUE(pixelIs(c.image, QPoint(28, 38), Qt::white, 3, QStringLiteral("pdf-outside-%1").arg(c.route)));
        EXPECT_TRUE(pixelIs(c.image, QPoint(92, 122), Qt::white, 3, QStringLiteral("pdf-outside-%1").arg(c.route)));
    }
}

TEST(ImageFilesPdf, DamagedOrOversizedDocumentsAreRefusedLikeAnyUnreadableImage)
{
    const QByteArray pdf = testPdfWithRectangle(pdfPage, pdfRectangle, pdfColor);
    QByteArray noObjects = pdf;
    // Every byte after the header line overwritten: no object, no cross-reference table survives.
    noObjects.replace(16, noObjects.size() - 16, QByteArray(noObjects.size() - 16, '\x7f'));
    const QString description = unreadableImageDescription();
    // If this were empty, the comparisons below would also pass for errors that carry no
    // description.
    ASSERT_FALSE(description.isEmpty());

    struct Case
    {
        const char* name;
        QByteArray data;
    };
    const Case cases[] = {
        { "header only", QByteArrayLiteral("%PDF-1.4\n") },
        { "cut after its first bytes", pdf.left(40) },
        { "objects overwritten", noObjects },
        { "garbage after a header", QByteArrayLiteral("%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 9 0 R >>\nxref\n") },
        // 14,400 points square at one pixel a point is some 800 megabytes of pixels.
        { "page over the allocation limit",
            testPdfWithRectangle(QSizeF(14400, 14400), QRectF(0, 0, 10, 10), pdfColor) },
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PLError dataError;
        EXPECT_TRUE(readImageData(c.data, &dataError).isNull());
        EXPECT_EQ(dataError.localizedDescription(), description);
        // Just the presence of a reason is checked, as its wording may differ with the damage.
        EXPECT_FALSE(dataError.localizedFailureReason().isEmpty());

        const QString path = dir.filePath(QStringLiteral("damaged.pdf"));
        QFile file(path);
        // The cases share one path, so what a longer document left there must be gone before a
        // shorter one is written.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.data);
        // Closed by hand because the QFile lives until the end of the loop body, while the reader
        // opens the path before that.
        file.close();
        PLError fileError;
        EXPECT_TRUE(readImageFile(path, &fileError).isNull());
        EXPECT_EQ(fileError.localizedDescription(), description);
    }
}
