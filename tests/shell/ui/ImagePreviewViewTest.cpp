#include "shell/ui/PLImagePreviewView.h"
#include "support/PixelChecks.h"
#include "support/Waiting.h"

#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace {

QImage filledPreviewImage(int width, int height, const QColor& color)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

TEST(ImagePreviewView, FittedRectanglesNeverEnlargeAndStayCentred)
{
    struct Case
    {
        QSizeF image;
        QRectF expected;
    };
    const QRectF bounds(0, 0, 400, 300);
    const Case cases[] = {
        { { 100, 50 }, { 150, 125, 100, 50 } },
        { { 800, 300 }, { 0, 75, 400, 150 } },
        { { 300, 600 }, { 125, 0, 150, 300 } },
        { { 0, 50 }, { 200, 150, 0, 0 } },
        // Larger than the bounds in both directions: the smaller scale wins, coordinates never below 0.
        { { 1600, 1600 }, { 50, 0, 300, 300 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PLImagePreviewView::fittedRect(bounds, c.image), c.expected) << c.image.width();
}

TEST(ImagePreviewView, GrowsInTenStepsAndShrinksBackToTellItsWindow)
{
    PLImagePreviewView view;
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    int hidden = 0;
    view.setHideImagePreviewHandler([&hidden] { ++hidden; });
    const QRectF from(10, 20, 40, 30);
    view.showImage(filledPreviewImage(200, 100, Qt::red), from, filledPreviewImage(400, 300, Qt::blue));
    view.animation()->stop();
    EXPECT_EQ(view.imageRect(), from);
    EXPECT_EQ(view.toRect(), QRectF(100, 100, 200, 100));
    EXPECT_DOUBLE_EQ(view.fraction(), 1);
    // Each mark moves a tenth of the way, whatever the frame rate: after five, half-way.
    for (int mark = 1; mark <= 5; ++mark)
        view.animationDidReachProgressMark(mark / 10.0);
    EXPECT_DOUBLE_EQ(view.imageRect().x(), 55);
    EXPECT_DOUBLE_EQ(view.imageRect().y(), 60);
    EXPECT_DOUBLE_EQ(view.imageRect().width(), 120);
    EXPECT_DOUBLE_EQ(view.imageRect().height(), 65);
    EXPECT_DOUBLE_EQ(view.fraction(), 0.5);
    for (int mark = 6; mark <= 10; ++mark)
        view.animationDidReachProgressMark(mark / 10.0);
    view.animationDidEnd();
    EXPECT_EQ(view.imageRect(), view.toRect());
    EXPECT_DOUBLE_EQ(view.fraction(), 0);
    EXPECT_EQ(hidden, 0);

    // A single click does nothing; a resize keeps the image fitted and centred.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_TRUE(view.isShowing());
    view.resize(300, 120);
    EXPECT_EQ(view.imageRect(), QRectF(50, 10, 200, 100));
    const QImage shown = view.grab().toImage();
    EXPECT_TRUE(pixelIs(shown, QPoint(150, 60), Qt::red, 2, QStringLiteral("image-preview")));
    EXPECT_TRUE(pixelIs(shown, QPoint(10, 60), Qt::white, 2, QStringLiteral("image-preview")));

    // Escape shrinks it back to where it came from (the real animation), then the window hears of it.
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.isShowing());
    ASSERT_TRUE(QTest::qWaitFor([&hidden] { return hidden == 1; }, TestWaitBoundMs));
    EXPECT_EQ(view.imageRect(), from);
}

TEST(ImagePreviewView, TheRealAnimationEndsAtTheFittedRectangle)
{
    PLImagePreviewView view;
    view.resize(200, 200);
    view.showImage(filledPreviewImage(50, 50, Qt::green), QRectF(0, 0, 10, 10), {});
    ASSERT_TRUE(
        QTest::qWaitFor([&view] { return view.animation()->state() == QAbstractAnimation::Stopped; }, TestWaitBoundMs));
    EXPECT_EQ(view.imageRect(), QRectF(75, 75, 50, 50));
    // A zero-sized image grows to an empty rectangle in the centre.
    view.showImage(QImage(), QRectF(0, 0, 10, 10), {});
    EXPECT_EQ(view.toRect(), QRectF(100, 100, 0, 0));
}

} // namespace
