/*
 * Exercises the drawing helpers: rounded rectangles and path conversion, file type icons, bitmap,
 * JPEG, flipping and tinting functions, the archiving of PLImage, and menu descriptions. Most
 * image checks start from one small picture, red above and transparent below, so that a single
 * pixel in each half tells whether content, orientation and transparency survived. The icon
 * provider and the archive class registration are process-wide, so the tests that need them set
 * them up themselves, and the icon test removes its provider before it ends.
 */
#include "foundation/PLImage.h"
#include "foundation/PLImageExtensions.h"
#include "foundation/PLMenuDescription.h"
#include "foundation/PLPathExtensions.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Paints the upper height / 2 rows red and leaves the rest transparent. The division drops the
// remainder, so a height of 3 gives a single red row. The fill comes first because a new QImage
// has uninitialized pixels.
QImage testImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(0, 0, width, height / 2, Qt::red);
    painter.end();
    return image;
}

} // namespace

TEST(PathExtensions, RoundedRectangleLimitsRadiusAndChoosesCorners)
{
    // The rectangle is 30 wide, so a requested radius of 20 must be cut to 15, half the shorter
    // side.
    const QRectF rect(0, 0, 30, 100);
    const QPainterPath all = bezierPathWithRoundedRect(rect, 20);
    EXPECT_EQ(all.boundingRect(), rect);
    // Radius 15: the corner point is outside, a point on the 15-radius arc's inside is in.
    EXPECT_FALSE(all.contains(QPointF(1, 1)));
    // With a radius of 15 the two top arcs meet at x = 15, so the path touches the top edge just
    // there.
    EXPECT_TRUE(all.contains(QPointF(15, 1)));
    // The arc crosses the diagonal at about (4.39, 4.39). Half a unit further in, the point is
    // about 14.3 from the arc's centre and inside; half a unit further out it is about 15.7 away
    // and outside.
    EXPECT_TRUE(all.contains(QPointF(15 - 15 * std::cos(M_PI / 4) + 0.5, 15 - 15 * std::sin(M_PI / 4) + 0.5)));
    EXPECT_FALSE(all.contains(QPointF(15 - 15 * std::cos(M_PI / 4) - 0.5, 15 - 15 * std::sin(M_PI / 4) - 0.5)));

    // A corner mask of 0 rounds nothing, so points half a unit from the corners are still inside.
    const QPainterPath plain = bezierPathWithRoundedRect(rect, 20, 0);
    QPainterPath expected;
    expected.addRect(rect);
    EXPECT_EQ(plain.boundingRect(), rect);
    EXPECT_TRUE(plain.contains(QPointF(0.5, 0.5)));
    EXPECT_TRUE(plain.contains(QPointF(29.5, 99.5)));

    struct Case
    {
        int corners;
        QPointF corner;
        bool round;
    };
    // In y-down coordinates bit 2 is the top-left corner, 8 top-right, 4 bottom-right, 1 bottom-left.
    const Case cases[] = {
        { PLMinXMinYCorner, { 0.5, 0.5 }, true },
        { PLMaxXMinYCorner, { 29.5, 0.5 }, true },
        { PLMaxXMaxYCorner, { 29.5, 99.5 }, true },
        { PLMinXMaxYCorner, { 0.5, 99.5 }, true },
        { PLMinXMinYCorner, { 29.5, 99.5 }, false },
    };
    // Each probe lies half a unit from two edges, about 13.4 from the centre of a 10-radius arc,
    // so rounding that corner excludes it. The last row rounds the top-left corner and probes the
    // opposite one, which must stay square.
    for (const Case& c : cases) {
        const QPainterPath path = bezierPathWithRoundedRect(rect, 10, c.corners);
        EXPECT_EQ(path.contains(c.corner), !c.round) << c.corners;
    }
    // A negative radius must not grow, shrink or flip the rectangle.
    EXPECT_EQ(bezierPathWithRoundedRect(rect, -5).boundingRect(), rect);
}

TEST(PathExtensions, ElementsConvertBothWays)
{
    // A quadratic segment becomes the equivalent cubic one.
    const PLPathElements quadratic {
        { PLPathElement::Type::MoveTo, { QPointF(0, 0) } },
        { PLPathElement::Type::QuadCurveTo, { QPointF(3, 3), QPointF(6, 0) } },
    };
    const QPainterPath path = PLBezierPathWithCGPath(quadratic);
    const PLPathElements cubic = PLCGPath(path);
    ASSERT_EQ(cubic.size(), 2);
    EXPECT_EQ(cubic[1].type, PLPathElement::Type::CurveTo);
    // Each cubic control point lies two thirds of the way from an end point to the quadratic
    // control point: from (0, 0) towards (3, 3) gives (2, 2), and from (6, 0) gives (4, 2).
    EXPECT_EQ(cubic[1].points, (QList<QPointF> { QPointF(2, 2), QPointF(4, 2), QPointF(6, 0) }));

    // A closed subpath comes back closed, and round trips keep the shape.
    const QPainterPath rounded = bezierPathWithRoundedRect(QRectF(10, 10, 40, 20), 5);
    const PLPathElements elements = PLCGPath(rounded);
    ASSERT_FALSE(elements.isEmpty());
    EXPECT_EQ(elements.first().type, PLPathElement::Type::MoveTo);
    EXPECT_EQ(elements.last().type, PLPathElement::Type::Close);
    const QPainterPath back = PLBezierPathWithCGPath(elements);
    EXPECT_EQ(back.boundingRect(), rounded.boundingRect());
    // Comparing the elements, not only the bounds, shows that a second conversion adds and loses
    // nothing.
    EXPECT_EQ(PLCGPath(back), elements);

    QPainterPath open;
    open.moveTo(0, 0);
    open.lineTo(5, 5);
    const PLPathElements openElements = PLCGPath(open);
    // An open path must not gain a Close element, so the move and the line are the whole list.
    ASSERT_EQ(openElements.size(), 2);
    EXPECT_EQ(openElements.last().type, PLPathElement::Type::LineTo);
}

TEST(ImageExtensions, FileTypeIconsAreCachedPerType)
{
    int calls = 0;
    // The provider holds a reference to the local counter, so it has to be removed before this
    // test returns.
    setFileTypeIconProvider([&calls](const QString& type) {
        ++calls;
        return type == QStringLiteral("pdf") ? testImage(16, 16) : QImage();
    });
    EXPECT_FALSE(imageForFileType(QStringLiteral("pdf")).isNull());
    EXPECT_FALSE(imageForFileType(QStringLiteral("pdf")).isNull());
    EXPECT_TRUE(imageForFileType(QStringLiteral("nothing")).isNull());
    EXPECT_TRUE(imageForFileType(QStringLiteral("nothing")).isNull());
    EXPECT_TRUE(imageForFileType(QString()).isNull());
    // Five lookups make two calls: one for pdf and one for the unknown type, whose null answer is
    // remembered too. The empty type never reaches the provider.
    EXPECT_EQ(calls, 2);
    setFileTypeIconProvider(nullptr);
    // The icon cached earlier must not be served once the provider is gone.
    EXPECT_TRUE(imageForFileType(QStringLiteral("pdf")).isNull()) << "without a provider the core draws no icon";
}

TEST(ImageExtensions, ThemeIconNamesOfFileTypes)
{
    const QStringList byExtension = iconNamesForFileType(QStringLiteral("pdf"));
    ASSERT_FALSE(byExtension.isEmpty());
    EXPECT_EQ(byExtension.first(), QStringLiteral("application-pdf"));
    // An extension and its MIME type must lead to the same list of names.
    EXPECT_EQ(iconNamesForFileType(QStringLiteral("application/pdf")), byExtension);
    EXPECT_TRUE(iconNamesForFileType(QStringLiteral("no-such-type-anywhere")).isEmpty());
    EXPECT_TRUE(iconNamesForFileType(QString()).isEmpty());
}

TEST(ImageExtensions, BitmapsJpegAndFlippedDrawing)
{
    const QImage source = testImage(5, 4);
    const QImage bitmap = bitmapImageRepresentation(source);
    EXPECT_EQ(bitmap.size(), QSize(5, 4));
    EXPECT_EQ(bitmap.format(), QImage::Format_RGBA8888);
    // Of the four rows, 0 and 1 are red and 2 and 3 are transparent.
    EXPECT_EQ(bitmap.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(bitmap.pixelColor(0, 3).alpha(), 0);
    EXPECT_TRUE(bitmapImageRepresentation(QImage()).isNull());

    const QByteArray jpeg = jpgDataWithCompression(testImage(32, 32), 0.8);
    // FF D8 is the marker that begins a JPEG stream. Below, only the size is compared, because the
    // compression is lossy and colours may shift.
    EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
    QImage decoded;
    EXPECT_TRUE(decoded.loadFromData(jpeg, "jpeg"));
    EXPECT_EQ(decoded.size(), QSize(32, 32));

    // Red is in the upper half of the source; drawn flipped it lands in the lower half.
    QImage canvas(10, 10, QImage::Format_ARGB32);
    // White shows where nothing was painted: the red rows 0 to 4 must land on rows 5 to 9, and the
    // transparent half leaves the upper rows white.
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    drawFlippedInRect(painter, testImage(10, 10), QRectF(0, 0, 10, 10));
    painter.end();
    EXPECT_EQ(canvas.pixelColor(5, 8), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(5, 1), QColor(Qt::white));
}

TEST(ImageExtensions, TintsOnlyTemplateImages)
{
    const QImage plain = testImage(4, 4);
    // Equal cache keys mean the very same pixel data came back, not a repainted copy.
    EXPECT_EQ(tintedImageWithColor(plain, Qt::blue).cacheKey(), plain.cacheKey());

    QImage shape = testImage(4, 4);
    setTemplateImage(shape, true);
    const QImage tinted = tintedImageWithColor(shape, Qt::blue);
    // The result loses the template mark, so tinting it again would leave it alone, while the
    // source keeps its mark.
    EXPECT_FALSE(isTemplateImage(tinted));
    EXPECT_TRUE(isTemplateImage(shape));
    EXPECT_EQ(tinted.pixelColor(1, 0), QColor(Qt::blue));
    EXPECT_EQ(tinted.pixelColor(1, 3).alpha(), 0) << "the transparent part stays transparent";

    // An invalid colour keeps the red pixels but still clears the template mark.
    const QImage untinted = tintedImageWithColor(shape, QColor());
    EXPECT_FALSE(isTemplateImage(untinted));
    EXPECT_EQ(untinted.pixelColor(1, 0), QColor(Qt::red));
}

TEST(Image, ArchivesAsPNG)
{
    // Both archive tests register the class themselves, so neither relies on the other having run,
    // and registering twice in one process has to work.
    PLImage::registerArchiveClass();
    const auto image = PLImage::imageWithImage(testImage(7, 3));
    ASSERT_TRUE(image);
    const QByteArray archive = PLArchiveWriter::archivedData(codingVariant(image));
    ASSERT_FALSE(archive.isEmpty());

    PLError error;
    const auto decoded = codingObject<PLImage>(PLArchiveReader::unarchivedObject(archive, &error));
    ASSERT_TRUE(decoded) << error.localizedDescription().toStdString();
    EXPECT_EQ(decoded->image().size(), QSize(7, 3));
    EXPECT_EQ(decoded->image().pixelColor(0, 0), QColor(Qt::red));

    const QByteArray png = PLImage::pngData(testImage(2, 2));
    EXPECT_TRUE(png.startsWith("\x89PNG"));

    EXPECT_FALSE(PLImage::imageWithImage(QImage()));
    const auto copy = image->copy();
    EXPECT_NE(copy.get(), image.get());
    // The copy is a separate object, yet the matching cache key shows that it shares the pixel
    // data.
    EXPECT_EQ(copy->image().cacheKey(), image->image().cacheKey());
}

TEST(Image, EmptyOrDamagedPicturesDecodeAsNil)
{
    PLImage::registerArchiveClass();
    // Without a picture nothing is written, and reading gives no image.
    const QByteArray empty = PLArchiveWriter::archivedData(codingVariant(std::make_shared<PLImage>()));
    EXPECT_FALSE(codingObject<PLImage>(PLArchiveReader::unarchivedObject(empty)));

    // Overrides only the writing side, so the archive holds bytes under the picture's key that no
    // image decoder accepts.
    class DamagedImage : public PLImage
    {
    public:
        void encodeWithCoder(PLArchiveWriter& coder) const override
        {
            coder.encodeObject(QVariant(QByteArray("not a picture")), QStringLiteral("PLImageData"));
        }
    };
    const QByteArray damaged = PLArchiveWriter::archivedData(codingVariant(std::make_shared<DamagedImage>()));
    EXPECT_FALSE(codingObject<PLImage>(PLArchiveReader::unarchivedObject(damaged)));
}

TEST(MenuDescription, BuildsItemsSeparatorsAndSections)
{
    QList<qint64> chosen;
    // The items share one action, and the recorded tag tells which of them ran.
    const PLMenuAction action = [&chosen](const PLMenuItemDescription& item) { chosen.append(item.tag); };
    PLMenuDescription menu(QStringLiteral("View"));
    menu.addSectionTitle(QStringLiteral("Zoom"));
    menu.addItemWithTitle(QStringLiteral("In"), action, QStringLiteral("+"), 1);
    menu.addSeparator();
    menu.addItemWithTitle(QStringLiteral("Task"), action, QString(), 2, QVariant(42));
    // The returned reference leads to the item inside the menu, so changing it changes the menu.
    // It is taken after the last addition, so no later one can disturb it.
    PLMenuItemDescription& last = menu.addItemWithTitle(QStringLiteral("Icon"), action, QString(), 3, testImage(2, 2));
    last.enabled = false;

    ASSERT_EQ(menu.count(), 5);
    EXPECT_TRUE(menu.itemAt(0).isSectionTitle());
    EXPECT_FALSE(menu.itemAt(0).enabled);
    EXPECT_EQ(menu.itemAt(0).title, QStringLiteral("Zoom"));
    EXPECT_EQ(menu.itemAt(1).keyEquivalent, QStringLiteral("+"));
    EXPECT_TRUE(menu.itemAt(2).isSeparator());
    EXPECT_EQ(menu.itemWithTag(2)->representedObject, QVariant(42));
    EXPECT_FALSE(menu.itemAt(4).image.isNull());
    EXPECT_EQ(menu.itemWithTag(9), nullptr);

    EXPECT_TRUE(menu.performActionForItemAtIndex(1));
    EXPECT_TRUE(menu.performActionForItemAtIndex(3));
    EXPECT_FALSE(menu.performActionForItemAtIndex(0)) << "a section title does nothing";
    EXPECT_FALSE(menu.performActionForItemAtIndex(4)) << "disabled";
    EXPECT_FALSE(menu.performActionForItemAtIndex(9));
    // Tag 3 is absent, which proves that the disabled item's action was not called, beyond the
    // false return value.
    EXPECT_EQ(chosen, (QList<qint64> { 1, 2 }));
}
