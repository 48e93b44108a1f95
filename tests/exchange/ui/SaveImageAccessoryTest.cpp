#include "exchange/ui/PLSaveImageAccessoryView.h"

#include <QFileDialog>

#include <gtest/gtest.h>

TEST(SaveImageAccessory, StartsWithTiffAndTheChosenFormatIsTheOnlyExtension)
{
    QFileDialog panel;
    panel.setOption(QFileDialog::DontUseNativeDialog);
    PLSaveImageAccessoryView accessory;
    accessory.initProps(&panel);
    EXPECT_EQ(accessory.selectedType(), QStringLiteral("tiff"));
    EXPECT_EQ(panel.defaultSuffix(), QStringLiteral("tiff"));
    const QStringList filters = panel.nameFilters();
    ASSERT_EQ(filters.size(), 5);
    EXPECT_TRUE(panel.selectedNameFilter().endsWith(QStringLiteral("(*.tiff)")));

    // Each format chosen in the panel: its extension alone.
    const char* const expected[] = { "bmp", "gif", "jpg", "png", "tiff" };
    for (int i = 0; i < filters.size(); ++i) {
        panel.selectNameFilter(filters[i]);
        Q_EMIT panel.filterSelected(filters[i]);
        EXPECT_EQ(accessory.selectedType(), QLatin1String(expected[i]));
        EXPECT_EQ(panel.defaultSuffix(), QLatin1String(expected[i]));
        EXPECT_TRUE(filters[i].endsWith(QStringLiteral("(*.%1)").arg(QLatin1String(expected[i]))));
    }
    EXPECT_EQ(PLSaveImageAccessoryView::extensionForTag(9), QStringLiteral("tiff"));
}
