/*
 * Checks the font helper functions and PLFont, the archivable value that holds a QFont. The
 * helpers are tested for refusing families that aren't installed, for the weight scale, for pixel
 * sizes and for name lookup; the PLFont tests then cover archiving, copying, the fallbacks on
 * reading and changes of family. Font data comes into being when a value is written, so checks on
 * it depend on whether an archive round trip has already run. Expectations are built from the
 * machine's own system font, and the font database needs the application object to exist before
 * the tests start.
 */
#include "platform/PLArchivedFont.h"
#include "platform/PLFontManager.h"
#include "styles/PLFont.h"
#include "support/TestArchiveRecord.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

// Taking the system font's family avoids naming a font that a test machine may lack. It is asked
// for at call time, because a namespace-scope constant would query fonts before main has started.
QString installedFamily()
{
    return systemFontOfSize(12).family();
}

const QString missingFamily = QStringLiteral("No Such Family Anywhere");

TEST(FontManagerTest, FamiliesThatAreNotInstalledGiveNoFont)
{
    ASSERT_TRUE(isFontFamilyInstalled(installedFamily()));
    // Qt would quietly substitute another font for an unknown family. The helpers return an empty
    // optional instead, so the caller can tell and choose its own fallback.
    EXPECT_FALSE(fontWithFamily(missingFamily, 0, 5, 8));
    EXPECT_FALSE(convertFontToFamily(systemFontOfSize(8), missingFamily));

    // Weight 5 alone means Normal, so the Bold result shows that the bold mask overrides the
    // weight argument.
    const std::optional<QFont> font = fontWithFamily(installedFamily(), PLBoldFontMask | PLItalicFontMask, 5, 8);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->family(), installedFamily());
    EXPECT_EQ(font->weight(), QFont::Bold);
    EXPECT_TRUE(font->italic());
    // QFont::family() only repeats the name that was asked for; QFontInfo reports the family that
    // was really matched.
    EXPECT_EQ(QFontInfo(*font).family(), installedFamily());
}

TEST(FontManagerTest, WeightScaleMapsToQtWeights)
{
    // Weights outside the scale are pulled to its ends: -3 gives Thin, and 99 gives Black just as
    // 12 does. Both 4 and 5 mean Normal.
    const std::pair<int, QFont::Weight> table[] = {
        { -3, QFont::Thin },
        { 3, QFont::Light },
        { 4, QFont::Normal },
        { 5, QFont::Normal },
        { 6, QFont::Medium },
        { 8, QFont::DemiBold },
        { 9, QFont::Bold },
        { 12, QFont::Black },
        { 99, QFont::Black },
    };
    for (const auto& [weight, expected] : table) {
        SCOPED_TRACE(weight);
        EXPECT_EQ(qtFontWeight(weight), expected);
        EXPECT_EQ(fontWithFamily(installedFamily(), 0, weight, 8)->weight(), expected);
    }
}

TEST(FontManagerTest, SizesAreLogicalPixels)
{
    QFont font = systemFontOfSize(7);
    EXPECT_EQ(font.pixelSize(), 7);
    EXPECT_DOUBLE_EQ(fontSize(font), 7.0);
    // QFont::setPixelSize takes whole numbers only, so a size of 10.5 must be stored another way
    // and fontSize must read it back from there.
    setFontSize(font, 10.5);
    EXPECT_NEAR(fontSize(font), 10.5, 1e-9);
    // A size from a damaged file still gives a usable font.
    setFontSize(font, std::numeric_limits<double>::quiet_NaN());
    EXPECT_GT(fontSize(font), 0.0);
    EXPECT_DOUBLE_EQ(fontSize(convertFontToSize(systemFontOfSize(7), 14)), 14.0);
}

TEST(FontManagerTest, PostScriptNamesFindInstalledFamilies)
{
    const QFont bold = *fontWithFamily(installedFamily(), PLBoldFontMask, 5, 9);
    // The name drops the spaces of the family and adds the style after a hyphen. fontWithName has
    // to undo both to find the installed family and its weight again.
    const QString name = fontName(bold);
    EXPECT_FALSE(name.contains(QLatin1Char(' ')));
    EXPECT_TRUE(name.endsWith(QLatin1String("-Bold")));
    const std::optional<QFont> found = fontWithName(name, 9);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->family(), installedFamily());
    EXPECT_EQ(found->weight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(fontSize(*found), 9.0);
    EXPECT_FALSE(fontWithName(QStringLiteral("HelveticaNeueNowhere-Bold"), 9));
}

TEST(FontTest, ArchiveRoundTripRestoresTheFont)
{
    const QFont original = *fontWithFamily(installedFamily(), PLItalicFontMask, 5, 8);
    const PLFontPtr font = PLFont::fontWithFont(original);
    // The round trip must come before the fontData checks, since writing is what fills the data,
    // in the original object as well as in the one read back.
    const auto read = archiveRoundTrip<PLFont>(codingVariant(font));
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->hasFont());
    EXPECT_EQ(read->font().family(), installedFamily());
    EXPECT_TRUE(read->font().italic());
    EXPECT_DOUBLE_EQ(fontSize(read->font()), 8.0);
    EXPECT_FALSE(read->fontData().isEmpty());
    // Writing fills the data of the value written.
    EXPECT_EQ(font->fontData(), read->fontData());
}

TEST(FontTest, CopySharesTheFontAndArchivesAlike)
{
    const PLFontPtr font = PLFont::fontWithFont(systemFontOfSize(11));
    const PLFontPtr copy = font->copy();
    EXPECT_NE(copy, font);
    EXPECT_EQ(copy->font(), font->font());
    // The font is shared, but nothing has been written yet, so the copy has no data. Each value
    // produces its own when it is archived below.
    EXPECT_TRUE(copy->fontData().isEmpty());
    const auto a = archiveRoundTrip<PLFont>(codingVariant(font));
    const auto b = archiveRoundTrip<PLFont>(codingVariant(copy));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->font(), b->font());
}

TEST(FontTest, ReadingFallsBackToTheNameThenTheSystemFont)
{
    struct Case
    {
        const char* what;
        QByteArray data;
        QString name;
        bool expectInstalledFamily;
    };
    const QString installedName = fontName(systemFontOfSize(10));
    // This data can be read, but it names a family that isn't installed. Its size of 10 differs
    // from the 13 stored in the record, which shows below which of the two is used.
    const QByteArray missingData
        = PLArchiveWriter::archivedData(QVariant::fromValue(PLArchivedFont { QStringLiteral("GoneSans"), 10, 0 }));
    const QByteArray installedData
        = PLArchiveWriter::archivedData(QVariant::fromValue(PLArchivedFont { installedName, 13, 0 }));
    // The order is data, then name, then system font. In the first row usable data wins over a
    // missing name; in the next two the name steps in, once for unreadable data and once for data
    // whose family is missing; in the last, both fail.
    const Case cases[] = {
        { "data of an installed font, missing name", installedData, QStringLiteral("GoneSans-Bold"), true },
        { "damaged data, installed name", QByteArray("not an archive"), installedName, true },
        { "data of a missing font, installed name", missingData, installedName, true },
        { "damaged data, missing name", QByteArray("not an archive"), QStringLiteral("GoneSans-Bold"), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto record = testRecord(QStringLiteral("PLFont"), [&](PLArchiveWriter& coder) {
            coder.encodeObject(QVariant(c.data), QStringLiteral("PLFontData"));
            coder.encodeObject(QVariant(c.name), QStringLiteral("PLFontName"));
            coder.encodeFloat(13.0f, QStringLiteral("PLFontSize"));
        });
        const auto font = archiveRoundTrip<PLFont>(codingVariant(record));
        ASSERT_TRUE(font);
        ASSERT_TRUE(font->hasFont());
        // The size holds in every fallback. In the row with the missing font it must be the
        // record's 13, not the 10 inside the rejected data.
        EXPECT_DOUBLE_EQ(fontSize(font->font()), 13.0);
        if (c.expectInstalledFamily)
            EXPECT_EQ(font->font().family(), installedFamily());
        else
            EXPECT_EQ(font->font().family(), systemFontOfSize(13).family());
    }
}

TEST(FontTest, WithoutDataTheValueHoldsNoFont)
{
    // The name is that of an installed font, yet no font results: the fallbacks apply to data that
    // is present but unusable, not to a record without the data key.
    const auto record = testRecord(QStringLiteral("PLFont"), [](PLArchiveWriter& coder) {
        coder.encodeObject(QVariant(fontName(systemFontOfSize(10))), QStringLiteral("PLFontName"));
        coder.encodeFloat(10.0f, QStringLiteral("PLFontSize"));
    });
    const auto font = archiveRoundTrip<PLFont>(codingVariant(record));
    ASSERT_TRUE(font);
    EXPECT_FALSE(font->hasFont());
    EXPECT_FALSE(hasFont(font));
    // The free function accepts null and answers false, so callers need no null check of their
    // own.
    EXPECT_FALSE(hasFont(nullptr));
}

TEST(FontTest, ChangingTheFamily)
{
    const QFont original = *fontWithFamily(installedFamily(), PLBoldFontMask, 5, 7);
    const PLFontPtr font = PLFont::fontWithFont(original);
    // A family that isn't installed leaves the font exactly as it was, with no error reported.
    font->changeFontFamily(missingFamily);
    EXPECT_EQ(font->font(), original);

    QString other;
    for (const QString& family : QFontDatabase::families()) {
        if (family != installedFamily()) {
            other = family;
            break;
        }
    }
    // The skip returns from the test, so the check for the missing family has already run even on
    // a machine with a single family.
    if (other.isEmpty())
        GTEST_SKIP() << "only one font family is installed";
    font->changeFontFamily(other);
    EXPECT_EQ(font->font().family(), other);
    // Only the family may change; the weight and size of the earlier font have to carry over.
    EXPECT_EQ(font->font().weight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(fontSize(font->font()), 7.0);
}

} // namespace
