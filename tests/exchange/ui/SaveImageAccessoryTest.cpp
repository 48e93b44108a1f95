/*
 * Checks how the format filter of a save panel decides the file's extension, first with the
 * accessory on a bare QFileDialog, then through the sheets' image question. Choosing a filter sets
 * the accessory's type and the panel's default suffix, and the answer callback receives a path
 * with that suffix. No image is written; the tests read only types, filters, suffixes and paths.
 */
#include "exchange/ui/PLSaveImageAccessoryView.h"
#include "views/sheets/ui/PLSheetFileQuestion.h"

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
        // selectNameFilter() called from code does not send filterSelected, as a choice by the
        // user would, so the test sends it for the accessory to follow.
        Q_EMIT panel.filterSelected(filters[i]);
        EXPECT_EQ(accessory.selectedType(), QLatin1String(expected[i]));
        EXPECT_EQ(panel.defaultSuffix(), QLatin1String(expected[i]));
        EXPECT_TRUE(filters[i].endsWith(QStringLiteral("(*.%1)").arg(QLatin1String(expected[i]))));
    }
    // Tag 9 lies past the five formats and falls back to tiff.
    EXPECT_EQ(PLSaveImageAccessoryView::extensionForTag(9), QStringLiteral("tiff"));
}

// The sheets' Save Image asks through this panel: the picture lands in the chosen format's file.
TEST(SaveImageAccessory, TheSheetsSaveImagePanelGivesTheFileTheChosenType)
{
    QWidget window;
    struct Case
    {
        const char* name;
        int filter;
        QString typed;
        QString expected;
    };
    // Filter -1 keeps the panel's first choice, 3 is PNG and 0 is BMP. A typed extension is left
    // alone if it matches the chosen format, ignoring case: .PNG stays under PNG, while .png under
    // BMP becomes .png.bmp.
    const Case cases[] = {
        { "TIFF first", -1, QStringLiteral("/tmp/picture"), QStringLiteral("/tmp/picture.tiff") },
        { "PNG chosen", 3, QStringLiteral("/tmp/picture"), QStringLiteral("/tmp/picture.png") },
        { "already named so", 3, QStringLiteral("/tmp/picture.PNG"), QStringLiteral("/tmp/picture.PNG") },
        { "another extension typed", 0, QStringLiteral("/tmp/picture.png"), QStringLiteral("/tmp/picture.png.bmp") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString answered;
        askSheetFileQuestion(
            &window, PLSheetFileQuestion::ImageSaveFile, [&answered](const QString& path) { answered = path; });
        auto* panel = window.findChild<QFileDialog*>();
        ASSERT_NE(panel, nullptr);
        const QStringList filters = panel->nameFilters();
        ASSERT_EQ(filters.size(), 5);
        if (c.filter >= 0) {
            panel->selectNameFilter(filters[c.filter]);
            Q_EMIT panel->filterSelected(filters[c.filter]);
        }
        Q_EMIT panel->fileSelected(c.typed);
        EXPECT_EQ(answered, c.expected);
        // The window owns the panel, and findChild could find this one again in the next round if
        // it stayed.
        delete panel;
    }
}
