#include "ScreenTestSupport.h"
#include "controls/ui/PLErrorPopover.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The shared error popover on a (virtual) X server: the dark bubble stands below the refused field.
TEST(ErrorPopoverScreen, TheBubbleShowsBelowTheRefusedField)
{
    PL_REQUIRE_X_SERVER();
    QWidget window;
    window.setGeometry(100, 100, 360, 220);
    window.setStyleSheet(QStringLiteral("background: white"));
    auto* field = new QLineEdit(&window);
    field->setGeometry(40, 30, 200, 24);
    window.show();
    ASSERT_TRUE(waitForWindowShown(&window));

    PLErrorPopover::sharedPopover()->setAnimates(false);
    PLErrorPopover::showRelativeToRect(field->geometry(), &window, QStringLiteral("Enter a number"));
    // The bubble closes itself after a while: here it stays for as long as the waits and the picture take.
    PLErrorPopover::sharedPopover()->closeTimer().stop();
    QWidget* bubble = PLErrorPopover::sharedPopover()->popoverWindow();
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(waitForWindowShown(bubble, "the error bubble shows"));

    QScreen* screen = window.screen();
    const QImage grabbed = screen->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-error-popover"));
    const qreal ratio = grabbed.devicePixelRatio();
    const QPoint fieldBottom = field->mapToGlobal(QPoint(field->width() / 2, field->height()));
    // The body's middle lies some 25 points below the field's bottom edge: dark, as the bubble is.
    const QPoint inBody = (fieldBottom + QPoint(0, 25)) * ratio;
    EXPECT_TRUE(pixelIs(grabbed, inBody, QColor(51, 51, 51), 40, QStringLiteral("screen-error-popover")));
    // Above the field (the window's white background) nothing is drawn.
    const QPoint aboveField = field->mapToGlobal(QPoint(field->width() / 2, -10)) * ratio;
    EXPECT_TRUE(pixelIsNot(grabbed, aboveField, QColor(51, 51, 51), 40, QStringLiteral("screen-error-popover")));
    PLErrorPopover::sharedPopover()->closePopover();
}

} // namespace
