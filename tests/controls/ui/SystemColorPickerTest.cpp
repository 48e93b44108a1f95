/*
 * Checks the colour menu in both directions: setting a colour must select the matching item, and
 * choosing an item must yield its colour. Item positions are compared by number, so adding or
 * reordering named colours means updating them here. The last test samples pixels of the small
 * images that stand beside the items.
 */
#include "controls/ui/PLSystemColorPicker.h"
#include "document/PLStandardDefaults.h"
#include "support/PixelChecks.h"

#include <QAction>

#include <gtest/gtest.h>

TEST(SystemColorPicker, MenuOfNamedColoursWithAndWithoutDefault)
{
    PLSystemColorPicker picker;
    ASSERT_EQ(picker.numberOfItems(), 14);
    EXPECT_EQ(picker.itemAtIndex(0)->text(), "None");
    EXPECT_EQ(picker.itemAtIndex(2)->text(), "Blue");
    EXPECT_EQ(picker.itemAtIndex(11)->text(), "Yellow");
    EXPECT_EQ(picker.itemAtIndex(13)->text(), "Other");
    const PLColorPtr brown = PLColor::colorWithColor(PLResourceTintColors::systemBrownColor());
    picker.setDefaultColor(brown);
    // The default item is inserted at index 13, just before "Other", which moves on to 14.
    ASSERT_EQ(picker.numberOfItems(), 15);
    EXPECT_EQ(picker.itemAtIndex(13)->text(), "Default (Brown)");
    // Choosing Default ends on the matching named item.
    picker.itemAtIndex(13)->trigger();
    EXPECT_EQ(picker.indexOfSelectedItem(), 3);
    EXPECT_TRUE(*picker.currentColor() == *brown);
}

TEST(SystemColorPicker, NoneAndCustomColours)
{
    PLSystemColorPicker picker;
    // Null selects "None", yet reading the colour back gives the clear colour and not null, so
    // callers can dereference it.
    picker.setCurrentColor(nullptr);
    EXPECT_EQ(picker.indexOfSelectedItem(), 0);
    EXPECT_TRUE(*picker.currentColor() == *PLColor::clearColor());
    const PLColorPtr custom = PLColor::colorWithRed(0.1, 0.2, 0.3, 1);
    picker.setCurrentColor(custom);
    // A colour that matches no named item falls to "Other", and its exact value is kept.
    EXPECT_EQ(picker.indexOfSelectedItem(), 13);
    EXPECT_EQ(picker.titleOfSelectedItem(), "Other");
    EXPECT_TRUE(*picker.currentColor() == *custom);
    // The stored green tint is found as its named item.
    picker.setCurrentColor(PLColor::colorWithColor(PLResourceTintColors::systemGreenColor()));
    EXPECT_EQ(picker.titleOfSelectedItem(), "Green");
}

TEST(SystemColorPicker, Swatches)
{
    const QImage none = PLSystemColorPickerCell::menuImageWithColor(nullptr);
    ASSERT_EQ(none.size(), QSize(20, 12));
    EXPECT_TRUE(pixelIs(none, { 0, 5 }, Qt::black, 0, "system-swatch-none"));
    EXPECT_TRUE(pixelIs(none, { 15, 3 }, Qt::white, 0, "system-swatch-none"));
    // The middle of the "None" image is marked, unlike the white spot sampled before it.
    EXPECT_TRUE(pixelIsNot(none, { 10, 6 }, Qt::white, 60, "system-swatch-none"));
    // A translucent colour is shown opaque.
    const QImage red = PLSystemColorPickerCell::menuImageWithColor(PLColor::colorWithRed(1, 0, 0, 0.3));
    EXPECT_TRUE(pixelIs(red, { 10, 6 }, Qt::red, 0, "system-swatch-red"));
}
