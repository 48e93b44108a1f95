/*
 * Tests the set of colours that belongs to one theme: its defaults, its copying setters and the
 * way it is read from archives. The round trip is compared component by component in single
 * precision, the other tests through the colours' own equality. Records written by hand leave out
 * keys or store a value of the wrong type, which pins down which colours have a fallback, which
 * stay null, and when reading fails altogether.
 */
#include "model/project/PLApplicationValues.h"
#include "platform/PLArchivedColor.h"
#include "support/TestArchiveRecord.h"
#include "viewconfig/PLFormatProps.h"

#include <gtest/gtest.h>

namespace {

// The expected colour must not be null, as it is dereferenced. A failed ASSERT leaves only this
// helper, so the calling test goes on with its next check.
void expectColor(const PLColorPtr& actual, const PLColorPtr& expected)
{
    ASSERT_TRUE(actual);
    EXPECT_TRUE(actual->isEqual(*expected))
        << ::testing::PrintToString(*actual) << " is not " << ::testing::PrintToString(*expected);
}

// Archived components pass through single precision.
void expectArchivedColor(const PLColorPtr& actual, const PLColorPtr& expected)
{
    // Ends the helper before the null pointer would be used by the comparisons below.
    ASSERT_TRUE(actual);
    // Grey and RGB colours must keep their kind through the archive, even where the components
    // would agree.
    EXPECT_EQ(actual->isGrayScale(), expected->isGrayScale());
    // Narrows both sides to float before comparing. A value like 23/255 is not exact in single
    // precision, so the number read back differs slightly from the double it came from and an
    // exact comparison would fail.
    EXPECT_FLOAT_EQ(actual->whiteComponent(), expected->whiteComponent());
    EXPECT_FLOAT_EQ(actual->redComponent(), expected->redComponent());
    EXPECT_FLOAT_EQ(actual->greenComponent(), expected->greenComponent());
    EXPECT_FLOAT_EQ(actual->blueComponent(), expected->blueComponent());
    EXPECT_FLOAT_EQ(actual->alphaComponent(), expected->alphaComponent());
}

TEST(FormatPropsTest, DefaultsOfTheThemes)
{
    const PLFormatPropsPtr dark = PLFormatProps::formatPropsWithTheme(PLThemeDark);
    EXPECT_EQ(dark->theme(), PLThemeDark);
    expectColor(dark->backgroundColor(), PLColor::colorWithRed(23 / 255.0, 23 / 255.0, 23 / 255.0, 1));
    expectColor(dark->gridColor(), PLColor::colorWithCalibratedWhite(1.0, 0.1));

    // An empty or unknown theme name gets the light colours, but theme() still reports the name
    // exactly as it was given.
    for (const QString& theme : { PLThemeLight, QString(), QStringLiteral("PLThemeSolarized") }) {
        // Adds the theme to failure messages; without it, a failure inside the helper would not
        // tell which round of the loop it came from.
        SCOPED_TRACE(theme.toStdString());
        const PLFormatPropsPtr light = PLFormatProps::formatPropsWithTheme(theme);
        EXPECT_EQ(light->theme(), theme);
        expectColor(light->backgroundColor(), PLColor::whiteColor());
        expectColor(light->gridColor(), PLColor::colorWithRed(0, 12 / 255.0, 24 / 255.0, 0.16));
    }
    // These four colours are the same in both themes; only the background and the grid differ
    // between them.
    for (const PLFormatPropsPtr& props : { dark, PLFormatProps::formatPropsWithTheme(PLThemeLight) }) {
        expectColor(props->todayColor(), PLColor::colorWithRed(0, 153 / 255.0, 1 / 255.0, 1));
        expectColor(props->workfreeColor(), PLColor::colorWithCalibratedWhite(0.5, 0.15));
        expectColor(props->projectRangeColor(), PLColor::darkGrayColor());
        expectColor(props->attentionColor(), PLColor::redColor());
    }
}

TEST(FormatPropsTest, SettersStoreCopies)
{
    PLFormatProps props(PLThemeLight);
    const PLColorPtr blue = PLColor::blueColor();
    props.setGridColor(blue);
    // A different object with an equal value: the set and the caller do not share the colour.
    EXPECT_NE(props.gridColor(), blue);
    expectColor(props.gridColor(), blue);
    // Null is stored as null and does not bring back the theme's default, so readers of the
    // background must be ready for it.
    props.setBackgroundColor(nullptr);
    EXPECT_FALSE(props.backgroundColor());
}

TEST(FormatPropsTest, ArchiveRoundTrip)
{
    auto props = PLFormatProps::formatPropsWithTheme(PLThemeDark);
    props->setTodayColor(PLColor::colorWithRed(0.25, 0.5, 0.75, 1));
    // Cleared on purpose, to see whether "no colour" survives the archive.
    props->setWorkfreeColor(nullptr);
    const auto read = archiveRoundTrip<PLFormatProps>(codingVariant(props));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->theme(), PLThemeDark);
    expectArchivedColor(read->backgroundColor(), props->backgroundColor()->copy());
    expectArchivedColor(read->todayColor(), PLColor::colorWithRed(0.25, 0.5, 0.75, 1));
    // The cleared colour must come back as null and not as the default grey of 0.5 with an opacity
    // of 0.15.
    EXPECT_FALSE(read->workfreeColor());
    expectArchivedColor(read->projectRangeColor(), PLColor::darkGrayColor());
    expectArchivedColor(read->gridColor(), props->gridColor());
}

TEST(FormatPropsTest, OlderSetsHoldSystemColours)
{
    const auto record = testRecord(QStringLiteral("PLFormatProps"), [](PLArchiveWriter& coder) {
        // Imitates a set of version 1. The today, workfree and project range colours are left out,
        // so the same record also shows how missing ones are read.
        coder.encodeInteger(1, QStringLiteral("PLObjectVersion"));
        coder.encodeObject(QVariant(PLThemeLight), QStringLiteral("PLDisplayConfigTheme"));
        coder.encodeObject(
            QVariant::fromValue(PLArchivedColor::white(0.9)), QStringLiteral("PLDisplayConfigBackgroundColor"));
        coder.encodeObject(
            QVariant::fromValue(PLArchivedColor::rgb(0.25, 0.5, 1.0)), QStringLiteral("PLDisplayConfigGridColor"));
        coder.encodeObject(
            QVariant::fromValue(PLArchivedColor::rgb(0, 0, 1)), QStringLiteral("PLDisplayConfigAttentionColor"));
    });
    const auto read = archiveRoundTrip<PLFormatProps>(codingVariant(record));
    ASSERT_TRUE(read);
    // The archived grey gives only its white value of 0.9, and the colour read from it is fully
    // opaque.
    expectColor(read->backgroundColor(), PLColor::colorWithCalibratedWhite(0.9, 1));
    expectColor(read->gridColor(), PLColor::colorWithRed(0.25, 0.5, 1.0, 1));
    expectColor(read->attentionColor(), PLColor::colorWithRed(0, 0, 1, 1));
    EXPECT_FALSE(read->todayColor());
    // Missing project range colour falls back to dark grey.
    expectColor(read->projectRangeColor(), PLColor::darkGrayColor());
}

TEST(FormatPropsTest, MissingKeysTakeTheirFallbacks)
{
    // Contains nothing but the version. The theme then reads as light, the project range as dark
    // grey and the attention colour as red, while the other four colours stay null.
    const auto record = testRecord(QStringLiteral("PLFormatProps"),
        [](PLArchiveWriter& coder) { coder.encodeInteger(2, QStringLiteral("PLObjectVersion")); });
    const auto read = archiveRoundTrip<PLFormatProps>(codingVariant(record));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->theme(), PLThemeLight);
    expectColor(read->projectRangeColor(), PLColor::darkGrayColor());
    expectColor(read->attentionColor(), PLColor::redColor());
    EXPECT_FALSE(read->backgroundColor());
    EXPECT_FALSE(read->gridColor());
    EXPECT_FALSE(read->todayColor());
    EXPECT_FALSE(read->workfreeColor());
}

TEST(FormatPropsTest, AColourKeyHoldingAnotherValueRefusesTheArchive)
{
    const auto record = testRecord(QStringLiteral("PLFormatProps"), [](PLArchiveWriter& coder) {
        // A string stands where a colour is expected. That is not treated like a missing key: the
        // whole set is refused and the result is null, so a wrong type cannot pass for a colour
        // that was never set.
        coder.encodeObject(QVariant(QStringLiteral("red")), QStringLiteral("PLDisplayConfigBackgroundColor"));
    });
    PLError error;
    EXPECT_FALSE(archiveRoundTrip<PLFormatProps>(codingVariant(record), &error));
}

} // namespace
