/*
 * Checks that a shadow picker, its properties pane and the small sample image agree on one
 * optional shadow. Changes made through the pane's controls go into currentShadow() and run the
 * action, while a shadow set in code updates the controls silently. Offsets are y-up, so a
 * negative height means a shadow below, and an angle a with length l gives the offset (l sin a, l
 * cos a).
 */
#include "controls/PLColorMatrixGeometry.h"
#include "controls/PLShadowGeometry.h"
#include "controls/ui/PLColorMatrix.h"
#include "controls/ui/PLShadowPicker.h"
#include "controls/ui/PLSlider.h"
#include "support/PixelChecks.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

TEST(ShadowPicker, EnablingStartsFromTheDefaultAndEveryChangeRunsTheAction)
{
    PLShadowPicker picker;
    int actions = 0;
    picker.setAction([&](int) { ++actions; });
    PLShadowPropsViewController* pane = picker.propsViewController();
    EXPECT_FALSE(picker.currentShadow().has_value());
    EXPECT_FALSE(pane->angleSlider()->isEnabled());
    EXPECT_FALSE(picker.itemAtIndex(PLShadowPickerCell::colorIndex)->isEnabled());

    pane->cbEnableShadow()->click();
    ASSERT_TRUE(picker.currentShadow().has_value());
    EXPECT_EQ(picker.currentShadow()->blurRadius, 4.7);
    EXPECT_EQ(picker.currentShadow()->offset, QSizeF(1.63, -1.63));
    // The default offset (1.63, -1.63) has the length 1.63 * sqrt(2), about 2.305, and points to
    // 135 degrees. The offset slider holds tenths, so it stands at 23 and reads back as 2.3.
    EXPECT_EQ(pane->angleField()->text(), "135");
    EXPECT_NEAR(pane->offsetSlider()->value() / 10.0, 2.3, 0.01);
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(picker.itemAtIndex(PLShadowPickerCell::colorIndex)->isEnabled());
    EXPECT_EQ(picker.itemAtIndex(PLShadowPickerCell::currentIndex)->text(), "Current");

    // Angle 90 with length 2: offset (2, 0); 180: (0, −2).
    pane->offsetSlider()->setValue(20);
    pane->angleSlider()->setValue(900);
    EXPECT_NEAR(picker.currentShadow()->offset.width(), 2.0, 1e-9);
    EXPECT_NEAR(picker.currentShadow()->offset.height(), 0.0, 1e-9);
    pane->angleSlider()->setValue(1800);
    EXPECT_NEAR(picker.currentShadow()->offset.width(), 0.0, 1e-9);
    EXPECT_NEAR(picker.currentShadow()->offset.height(), -2.0, 1e-9);
    // One action for the checkbox, one for the length and two for the angles.
    EXPECT_EQ(actions, 4);

    // Opacity, then a colour from the matrix at that opacity.
    pane->opacitySlider()->setValue(50);
    EXPECT_NEAR(picker.currentShadow()->color.alphaF(), 0.5, 0.01);
    // The new colour takes over the red, but the alpha still follows the opacity slider.
    pane->setShadowColor(PLColor::redColor());
    EXPECT_EQ(picker.currentShadow()->color.red(), 255);
    EXPECT_NEAR(picker.currentShadow()->color.alphaF(), 0.5, 0.01);

    // Off discards the shadow; on again starts from the default once more.
    pane->cbEnableShadow()->click();
    EXPECT_FALSE(picker.currentShadow().has_value());
    pane->cbEnableShadow()->click();
    EXPECT_EQ(picker.currentShadow()->offset, QSizeF(1.63, -1.63));
}

TEST(ShadowPicker, ShadowSetInCodeRunsNoActionAndZeroOffsetShowsAngleZero)
{
    PLShadowPicker picker;
    int actions = 0;
    picker.setAction([&](int) { ++actions; });
    PLShadow shadow;
    shadow.offset = QSizeF(0, 0);
    shadow.blurRadius = 99; // beyond the slider: clamped in the pane, kept in the shadow
    shadow.color = QColor(0, 0, 255, 64);
    picker.setCurrentShadow(shadow);
    EXPECT_EQ(actions, 0);
    PLShadowPropsViewController* pane = picker.propsViewController();
    // A zero offset has no direction, so the angle field must fall back to 0.
    EXPECT_EQ(pane->angleField()->text(), "0");
    EXPECT_EQ(picker.currentShadow()->offset, QSizeF(0, 0));
    EXPECT_EQ(pane->blurSlider()->value(), pane->blurSlider()->maximum());
    // An alpha of 64 out of 255 is 0.251, shown as 25 percent.
    EXPECT_EQ(pane->opacitySlider()->value(), 25);
    EXPECT_TRUE(pane->cbEnableShadow()->isChecked());
}

TEST(ShadowPicker, DefaultEntryTitles)
{
    PLShadowPicker picker;
    EXPECT_EQ(picker.itemAtIndex(0)->text(), "Default (None)");
    picker.setDefaultShadow(PLShadowGeometry::defaultShadow());
    EXPECT_EQ(picker.itemAtIndex(0)->text(), "Default");
    EXPECT_TRUE(picker.haveDefaultShadow());
    // Having a default shadow is not the same as having chosen one: attributes without a shadow
    // come back without one.
    PLTextAttributes attributes;
    EXPECT_FALSE(picker.convertAttributes(attributes).shadow().has_value());
}

TEST(ShadowPicker, SampleBarCastsItsShadowOnTheOffsetSide)
{
    const QImage plain = PLShadowPickerCell::menuImageWithShadow(std::nullopt);
    ASSERT_EQ(plain.size(), QSize(28, 17));
    // Row 8 crosses the black bar, while row 12 is below it and fully transparent when there is no
    // shadow.
    EXPECT_TRUE(pixelIs(plain, { 10, 8 }, Qt::black, 0, "shadow-sample"));
    EXPECT_EQ(plain.pixelColor(10, 12).alpha(), 0);
    PLShadow down;
    down.offset = QSizeF(0, -3); // y-up: below the bar
    down.blurRadius = 0;
    down.color = QColor(255, 0, 0);
    const QImage shadowed = PLShadowPickerCell::menuImageWithShadow(down);
    // Three pixels down takes the bar's row 8 to row 11. With the sign reversed the red would land
    // on row 5, which is checked to be empty. Without blur the colour can be compared exactly.
    EXPECT_TRUE(pixelIs(shadowed, { 10, 11 }, QColor(255, 0, 0), 0, "shadow-sample-down"));
    EXPECT_EQ(shadowed.pixelColor(10, 5).alpha(), 0); // nothing above the bar
}
