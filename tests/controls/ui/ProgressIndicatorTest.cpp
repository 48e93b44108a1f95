/*
 * Drives a spinning indicator, a shared progress window and an input-blocking overlay, and checks
 * both their state and their painted pixels. The spinner is advanced by hand with updateFrame()
 * instead of waiting for a timer, so its position and fade length can be counted exactly. Painted
 * results are rendered or grabbed into a QImage and sampled at points worked out from the widget's
 * size.
 */
#include "controls/ui/PLProgressHUD.h"
#include "controls/ui/PLSpinningProgressIndicator.h"
#include "support/PixelChecks.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The image is filled first because a new QImage holds uninitialized pixels; white also gives the
// faint fins and the empty part of the pie a known backdrop.
QImage paintedIndicator(PLSpinningProgressIndicator& indicator)
{
    QImage image(indicator.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    indicator.render(&image);
    return image;
}

TEST(SpinningProgressIndicator, TheBrightFinRunsClockwiseAndTheTailFadesAfterAStop)
{
    PLSpinningProgressIndicator indicator;
    indicator.resize(64, 64);
    indicator.setDrawsBackground(false);
    indicator.show();
    indicator.startAnimation();
    ASSERT_TRUE(indicator.isAnimating());
    EXPECT_EQ(indicator.position(), 1);
    // The position counts down and wraps within 0 to 11: the start leaves it at 1, and four frames
    // take it through 0, 11, 10 and 9.
    const int expected[] = { 0, 11, 10, 9 };
    for (const int position : expected) {
        indicator.updateFrame();
        EXPECT_EQ(indicator.position(), position);
        EXPECT_DOUBLE_EQ(indicator.finColors()[position].alphaF(), 1.0);
    }
    // The bright fin (position 9, three steps clockwise from the top) is drawn black; the fin opposite to it
    // only faintly.
    const QImage image = paintedIndicator(indicator);
    // The sample lies 0.33 of the width from the centre: int(0.33 * 64) is 21, so the bright point
    // is (53, 32) and the faint one opposite is (11, 32).
    const QPoint bright(32 + int(0.33 * 64 * std::cos(0.0)), 32);
    EXPECT_TRUE(pixelIs(image, bright, Qt::black, 40, QStringLiteral("spinner-bright")));
    const QPoint faint(32 - int(0.33 * 64), 32);
    EXPECT_TRUE(pixelIsNot(image, faint, Qt::black, 60, QStringLiteral("spinner-faint")));

    indicator.stopAnimation();
    int frames = 0;
    // A stop only begins the fade, so isAnimating() stays true until enough frames have run. The
    // limit of 100 keeps a fade that never finishes from hanging the test.
    while (indicator.isAnimating() && frames < 100) {
        indicator.updateFrame();
        ++frames;
    }
    EXPECT_FALSE(indicator.isAnimating());
    EXPECT_GE(frames, 8);
    EXPECT_LE(frames, 16);

    // A determinate value stops the spinning and fills the pie clockwise from the top.
    indicator.setDoubleValue(25);
    EXPECT_FALSE(indicator.isIndeterminate());
    const QImage pie = paintedIndicator(indicator);
    // From the centre (32, 32), the point (40, 22) is up and to the right, inside the first
    // quarter that 25 fills; (24, 40) is down and to the left and stays white.
    EXPECT_TRUE(pixelIs(pie, QPoint(40, 22), Qt::black, 40, QStringLiteral("spinner-pie")));
    EXPECT_TRUE(pixelIs(pie, QPoint(24, 40), Qt::white, 40, QStringLiteral("spinner-pie")));
}

TEST(SpinningProgressIndicator, StartDoesNothingWhenDeterminateAndRestartsWhileFading)
{
    PLSpinningProgressIndicator indicator;
    indicator.setDisplayedWhenStopped(false);
    EXPECT_FALSE(indicator.isVisibleTo(nullptr) && indicator.isVisible());
    indicator.startAnimation();
    EXPECT_TRUE(indicator.isAnimating());
    indicator.stopAnimation();
    EXPECT_TRUE(indicator.isFadingOut());
    // Restarting during the fade cancels it and leaves the position at 1, as after a first start.
    indicator.startAnimation();
    EXPECT_FALSE(indicator.isFadingOut());
    EXPECT_EQ(indicator.position(), 1);

    PLSpinningProgressIndicator determinate;
    determinate.setIndeterminate(false);
    determinate.startAnimation();
    EXPECT_FALSE(determinate.isAnimating());
}

TEST(ProgressHUD, ShowsOneWindowAndTheOverlaySwallowsInput)
{
    PLProgressHUD& hud = PLProgressHUD::sharedProgressHUD();
    hud.show();
    ASSERT_TRUE(hud.isShown());
    QWidget* first = hud.hudWindow();
    hud.show();
    EXPECT_EQ(hud.hudWindow(), first);
    EXPECT_TRUE(first->windowFlags() & Qt::FramelessWindowHint);
    auto* view = dynamic_cast<PLProgressHUDView*>(first);
    ASSERT_NE(view, nullptr);
    // The text "Loading" sits under the indicator on the dark plate.
    const QImage drawn = first->grab().toImage();
    const QRect label = view->label()->geometry();
    EXPECT_GT(label.top(), view->progressIndicator()->geometry().bottom());
    EXPECT_TRUE(
        areaHoldsDrawing(drawn, label, drawn.pixelColor(label.left(), label.top()), 60, QStringLiteral("hud-label")));
    EXPECT_TRUE(pixelIs(drawn, QPoint(5, drawn.height() / 2), QColor(26, 26, 26, 204), 6, QStringLiteral("hud-plate")));
    hud.hide();
    EXPECT_FALSE(hud.isShown());
    // A second hide() with nothing shown must be harmless.
    hud.hide();

    QWidget area;
    area.resize(200, 100);
    auto* button = new QPushButton(&area);
    button->setGeometry(0, 0, 200, 100);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    // The overlay is created after the button, so it stacks above it as a sibling, and before
    // area.show(), so it appears together with its parent.
    auto* overlay = new PLProgressOverlayView(&area);
    overlay->setGeometry(area.rect());
    area.show();
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_EQ(clicks, 0);
    // With the overlay hidden the same click reaches the button, which shows that the counter is
    // really connected.
    overlay->hide();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_EQ(clicks, 1);
    const QImage shaded = [&] {
        overlay->show();
        return area.grab().toImage();
    }();
    EXPECT_TRUE(
        pixelIsNot(shaded, QPoint(100, 50), button->palette().color(QPalette::Button), 10, QStringLiteral("overlay")));
}

} // namespace
