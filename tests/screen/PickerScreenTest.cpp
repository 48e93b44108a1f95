#include "ScreenTestSupport.h"
#include "controls/PLColorMatrixGeometry.h"
#include "controls/ui/PLColorMatrix.h"
#include "controls/ui/PLColorPicker.h"
#include "controls/ui/PLFontPicker.h"
#include "controls/ui/PLShadowPicker.h"
#include "controls/ui/PLSystemColorPicker.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A panel with the colour, font and shadow pickers and the system colour picker; the colour picker's menu open: the
// matrix's swatches stand where its geometry puts them, below the Default and Current entries.
TEST(PickerScreen, ColourPickerMenuShowsTheMatrixBelowDefaultAndCurrent)
{
    PL_REQUIRE_X_SERVER();
    QWidget panel;
    panel.setGeometry(100, 100, 260, 200);
    auto* layout = new QVBoxLayout(&panel);
    auto* colorPicker = new PLColorPicker;
    auto* fontPicker = new PLFontPicker;
    auto* shadowPicker = new PLShadowPicker;
    auto* systemPicker = new PLSystemColorPicker;
    layout->addWidget(colorPicker);
    layout->addWidget(fontPicker);
    layout->addWidget(shadowPicker);
    layout->addWidget(systemPicker);
    colorPicker->setCurrentColor(PLColor::redColor());
    colorPicker->setDefaultColor(PLColor::blueColor());
    panel.show();
    ASSERT_TRUE(waitForWindowShown(&panel));

    colorPicker->showPopUp();
    QMenu* menu = colorPicker->menu();
    ASSERT_TRUE(waitForWindowShown(menu, "the colour picker's menu shows"));
    const QImage grabbed = panel.screen()->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-color-picker-menu"));
    const qreal ratio = grabbed.devicePixelRatio();

    PLColorMatrix* matrix = colorPicker->colorMatrix();
    ASSERT_TRUE(matrix->isVisible());
    const QRect defaultEntry = menu->actionGeometry(colorPicker->itemAtIndex(0));
    const QRect currentEntry = menu->actionGeometry(colorPicker->itemAtIndex(2));
    EXPECT_LT(defaultEntry.bottom(), currentEntry.top());
    EXPECT_LT(currentEntry.bottom(), matrix->geometry().top());
    // Swatches: black at index 8, the first tint of the first hue at 9, a shade further down.
    for (const int index : { 8, 9, 53 }) {
        const QPoint centre = matrix->mapToGlobal(PLColorMatrixGeometry::swatchRect(index).center().toPoint()) * ratio;
        EXPECT_TRUE(pixelIs(grabbed, centre, PLColorMatrixGeometry::palette()[size_t(index)], 8,
            QStringLiteral("screen-color-picker-menu")))
            << index;
    }
    // The Current entry's swatch shows the current colour (red) somewhere in its row.
    const QRect currentOnScreen(menu->mapToGlobal(currentEntry.topLeft()) * ratio, currentEntry.size() * ratio);
    bool red = false;
    for (int y = currentOnScreen.top(); y <= currentOnScreen.bottom() && !red; ++y)
        for (int x = currentOnScreen.left(); x <= currentOnScreen.right() && !red; ++x)
            red = colorsMatch(grabbed.pixelColor(x, y), Qt::red, 10);
    EXPECT_TRUE(red);
    menu->close();
}

} // namespace
