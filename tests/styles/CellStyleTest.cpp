/*
 * Checks how a cell style takes its font, text colour and background from an entry type and a
 * theme, and what it works out from them: drawing attributes, row height and an opaque effective
 * background. Tests build a style through the default factories or the constructor, change it
 * through its setters and read the derived values back. Copies, undo snapshots, value updates and
 * equality each cover a different set of fields, and much of the file pins down those differences.
 * The archive tests feed in current and hand-built older records, where missing or unusable values
 * must fall back to the defaults of the stored type.
 */
#include "model/project/PLApplicationValues.h"
#include "platform/PLArchivedColor.h"
#include "platform/PLArchivedFont.h"
#include "platform/PLFontManager.h"
#include "platform/PLNull.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleTypes.h"
#include "support/TestArchiveRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

// Serves as input for the styles and as the expected family afterwards, so the checks hold
// whatever the interface font is.
QString family()
{
    return interfaceFontFamily();
}

// Two null colours count as equal, which lets a table row use nullptr to say that no background is
// expected.
bool sameColor(const PLColorPtr& a, const PLColorPtr& b)
{
    return colorsEqual(a, b);
}

// One row of expected defaults. The size is in points, and a null cellColor means the style has no
// background of its own.
struct DefaultCase
{
    QString type;
    QString theme;
    bool bold;
    bool italic;
    double size;
    PLColorPtr textColor;
    PLColorPtr cellColor;
};

// Runs the ordinary defaults through one table, as the type decides weight, slant, size and
// background while the theme affects the text colour.
TEST(CellStyleTest, DefaultsByTypeAndTheme)
{
    // The Kanban background is blended from the same blue that outlines a normal task's box, so
    // the two stay in step.
    const PLColorPtr kanbanFill = defaultFillColor(PLColor::colorWithRed(29 / 255.0, 155 / 255.0, 246 / 255.0, 1));
    // Some rows are easy to get wrong. A project summary is not bold but its tracking counterpart
    // is, the summary title alone has 12 points, and Kanban text stays black in the dark theme
    // because its fill is light in both.
    const DefaultCase table[] = {
        { PLTaskTypeNormal, PLThemeLight, false, false, 8, PLColor::blackColor(), nullptr },
        { PLTaskTypeNormal, PLThemeDark, false, false, 8, PLColor::whiteColor(), nullptr },
        { PLHeaderStyleType, PLThemeLight, false, false, 8, PLColor::blackColor(), nullptr },
        { PLTaskTypeSummary, PLThemeLight, true, false, 8, PLColor::blackColor(), nullptr },
        { PLTaskTypeTrackingSummary, PLThemeDark, true, false, 8, PLColor::whiteColor(), nullptr },
        { PLTaskTypeProjectSummary, PLThemeLight, false, false, 8, PLColor::grayColor(), nullptr },
        { PLTaskTypeProjectSummary, PLThemeDark, false, false, 8, PLColor::lightGrayColor(), nullptr },
        { PLTaskTypeTrackingProjectSummary, PLThemeLight, true, false, 8, PLColor::grayColor(), nullptr },
        { PLAssignmentType, PLThemeLight, false, true, 8, PLColor::blackColor(), nullptr },
        { PLSummaryTitleStyleType, PLThemeLight, false, false, 12, PLColor::blackColor(), nullptr },
        { PLTaskAssignmentsStyleType, PLThemeDark, false, false, 8, PLColor::lightGrayColor(), nullptr },
        { PLKanbanBoxStyleType, PLThemeLight, false, false, 8, PLColor::blackColor(), kanbanFill },
        { PLKanbanBoxStyleType, PLThemeDark, false, false, 8, PLColor::blackColor(), kanbanFill },
    };
    for (const DefaultCase& row : table) {
        SCOPED_TRACE((row.type + QLatin1Char(' ') + row.theme).toStdString());
        const PLCellStylePtr style = PLCellStyle::defaultStyleForEntryType(row.type, row.theme, family());
        ASSERT_TRUE(style);
        EXPECT_EQ(style->defaultStyleName(), row.type);
        EXPECT_EQ(style->theme(), row.theme);
        // A style can hold a font object with no font in it, so this is asserted before the font
        // is read.
        ASSERT_TRUE(hasFont(style->font()));
        const QFont font = style->font()->font();
        EXPECT_EQ(font.family(), family());
        // Compared as at least bold, so a family that answers with a heavier face still passes.
        EXPECT_EQ(font.weight() >= QFont::Bold, row.bold);
        EXPECT_EQ(font.italic(), row.italic);
        EXPECT_DOUBLE_EQ(fontSize(font), row.size);
        EXPECT_TRUE(sameColor(style->fontColor(), row.textColor));
        EXPECT_TRUE(sameColor(style->cellColor(), row.cellColor));
        EXPECT_TRUE(style->registerUndo());
        EXPECT_TRUE(style->notify());
        EXPECT_FALSE(style->isUsageStyle());
    }
    // Works the blend out by hand so the table does not rest on defaultFillColor() alone: 0.2 * 29
    // / 255 + 0.8 is about 0.8227.
    EXPECT_NEAR(kanbanFill->redComponent(), 0.2 * 29 / 255.0 + 0.8, 1e-12);

    // An unknown type and a null type both give no style, not a plain default one, so callers must
    // be ready for null.
    EXPECT_FALSE(PLCellStyle::defaultStyleForEntryType(QStringLiteral("PLNoSuchType"), PLThemeLight, family()));
    EXPECT_FALSE(PLCellStyle::defaultStyleForEntryType(QString(), PLThemeLight, family()));
}

// Usage styles have a factory of their own, which sets the usage flag and adds a background for
// some types.
TEST(CellStyleTest, UsageDefaults)
{
    // At an alpha of 0.15 this gray is only a tint, so what finally shows depends on the colour
    // beneath it.
    const PLColorPtr usageGray = PLColor::colorWithCalibratedWhite(0.4, 0.15);
    // The fields are type, bold, italic and background. Assignments are the exception: italic, and
    // without the gray.
    const std::tuple<QString, bool, bool, PLColorPtr> table[] = {
        { PLTaskTypeNormal, false, false, usageGray },
        { PLResourceTypeCost, false, false, usageGray },
        { PLTaskTypeSummary, true, false, usageGray },
        { PLTaskTypeTrackingProjectSummary, true, false, usageGray },
        { PLAssignmentType, false, true, nullptr },
    };
    for (const auto& [type, bold, italic, cellColor] : table) {
        SCOPED_TRACE(type.toStdString());
        const PLCellStylePtr style = PLCellStyle::defaultUsageStyleForEntryType(type, PLThemeLight, family());
        ASSERT_TRUE(style);
        EXPECT_TRUE(style->isUsageStyle());
        EXPECT_EQ(style->defaultStyleName(), type);
        EXPECT_EQ(style->font()->font().weight() >= QFont::Bold, bold);
        EXPECT_EQ(style->font()->font().italic(), italic);
        EXPECT_TRUE(sameColor(style->cellColor(), cellColor));
    }
    // Header and Kanban types do have ordinary defaults, but no usage defaults, so being known to
    // one factory says nothing about the other.
    for (const QString& type : { PLHeaderStyleType, PLKanbanBoxStyleType, QStringLiteral("x") })
        EXPECT_FALSE(PLCellStyle::defaultUsageStyleForEntryType(type, PLThemeLight, family()));
}

// An unknown family must not leave the style without a font: a substitute is used, still with the
// weight and size the type asks for.
TEST(CellStyleTest, AFamilyThatIsNotInstalledStillGivesAFont)
{
    const PLCellStylePtr style
        = PLCellStyle::defaultStyleForEntryType(PLTaskTypeSummary, PLThemeLight, QStringLiteral("Helvetica Nowhere"));
    ASSERT_TRUE(style);
    EXPECT_TRUE(hasFont(style->font()));
    EXPECT_EQ(style->font()->font().weight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(fontSize(style->font()->font()), 8.0);
    // The height must come from the metrics of the substitute font; without usable metrics it
    // would be just the padding of 4.
    EXPECT_GT(style->minimumRowHeight(), 8.0);
    // The requested name is kept although the font comes from another family, so fontFamily() can
    // differ from the family of font().
    EXPECT_EQ(style->fontFamily(), QStringLiteral("Helvetica Nowhere"));
}

// Contrasts two ways of passing on values: copy() leaves out theme, type and attention, while
// updateValues() takes them along.
TEST(CellStyleTest, CopiesCarryTheVisibleValuesOnly)
{
    const PLCellStylePtr summary = PLCellStyle::defaultStyleForEntryType(PLTaskTypeSummary, PLThemeDark, family());
    summary->setCellColor(PLColor::blueColor());
    summary->setShadow(PLShadow { QSizeF(1, -1), 2, Qt::black });
    // Switched on so that the copy, which must come out with it off, differs from its source.
    summary->setUseAttentionColor(true);
    PLStyle parent;
    summary->setParent(&parent);

    const PLCellStylePtr copy = summary->copy();
    // Holds although theme, type and attention differ, because equality leaves those three out.
    EXPECT_TRUE(copy->isEqual(*summary));
    // A pointer comparison: the copy shares the font object instead of cloning it.
    EXPECT_EQ(copy->font(), summary->font());
    EXPECT_EQ(copy->shadow(), summary->shadow());
    EXPECT_EQ(copy->parent(), &parent);
    // Theme, type and attention are those of a new cell style until the owner sets them.
    EXPECT_EQ(copy->theme(), PLThemeLight);
    EXPECT_EQ(copy->defaultStyleName(), PLTaskTypeNormal);
    EXPECT_FALSE(copy->useAttentionColor());

    PLCellStyle values;
    values.updateValues(*summary);
    EXPECT_EQ(values.theme(), PLThemeDark);
    EXPECT_EQ(values.defaultStyleName(), PLTaskTypeSummary);
    EXPECT_TRUE(values.useAttentionColor());
    EXPECT_TRUE(values.registerUndo());
}

// Copies share their values until one changes: every way of changing a value leaves the other cell
// style's values and the attributes it draws with as they were, whichever of the two changes.
TEST(CellStyleTest, ChangesReachOnlyTheCellStyleChanged)
{
    // Differs from the normal light style in weight, text colour and background, so the two rows
    // that take over its values make a visible change.
    const PLCellStylePtr summary = PLCellStyle::defaultStyleForEntryType(PLTaskTypeSummary, PLThemeDark, family());
    summary->setCellColor(PLColor::blueColor());
    // Each row is one way of writing to a cell style. A new setter for a shared value belongs here
    // too.
    const struct
    {
        const char* name;
        std::function<void(PLCellStyle&)> change;
    } changes[] = {
        { "cell colour", [](PLCellStyle& s) { s.setCellColor(PLColor::orangeColor()); } },
        { "text colour", [](PLCellStyle& s) { s.setFontColor(PLColor::orangeColor()); } },
        { "font", [](PLCellStyle& s) { s.setFont(PLFont::fontWithFamily(family(), 0, 5, 15)); } },
        { "shadow",
            [](PLCellStyle& s) {
                s.setShadow(PLShadow { QSizeF(1, 1), 2, Qt::gray });
            } },
        { "attributes",
            [](PLCellStyle& s) {
                PLTextAttributes attributes;
                attributes.setForegroundColor(Qt::green);
                s.setTextAttributes(attributes);
            } },
        { "attention", [](PLCellStyle& s) { s.setUseAttentionColor(true); } },
        { "other style's values", [&summary](PLCellStyle& s) { s.updateStyles(*summary); } },
        { "snapshot", [&summary](PLCellStyle& s) { s.setUndoDictionary(summary->undoDictionary()); } },
    };
    for (const auto& [name, change] : changes) {
        // The write is made once on the copy and once on the original, since either could reach
        // through to the other.
        for (const bool changeCopy : { true, false }) {
            SCOPED_TRACE(std::string(name) + (changeCopy ? " on the copy" : " on the original"));
            const PLCellStylePtr original
                = PLCellStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family());
            const PLCellStylePtr copy = original->copy();
            PLCellStyle& changed = changeCopy ? *copy : *original;
            const PLCellStyle& kept = changeCopy ? *original : *copy;
            // Copied out before the change, so the comparison below is made against the old
            // attributes and not against whatever the style holds later.
            const PLTextAttributes attributes = kept.textAttributes();
            const PLFontPtr font = kept.font();
            const PLColorPtr color = kept.fontColor();
            const double rowHeight = kept.minimumRowHeight();
            change(changed);
            // Confirms that the row changed something. isEqual() would not do, as it ignores
            // attention; that row shows up in the text colour, while the cell colour row shows up
            // only in the second half of the condition.
            EXPECT_FALSE(changed.textAttributes() == attributes && changed.cellColor() == kept.cellColor());
            EXPECT_EQ(kept.font(), font);
            EXPECT_EQ(kept.fontColor(), color);
            EXPECT_EQ(kept.cellColor(), nullptr);
            EXPECT_FALSE(kept.shadow().has_value());
            EXPECT_TRUE(kept.textAttributes() == attributes);
            // Exact comparison is fine for this double: the kept style's font has not changed, so
            // the same whole number must come back.
            EXPECT_EQ(kept.minimumRowHeight(), rowHeight);
        }
    }
}

TEST(CellStyleTest, EqualityLeavesOutThemeTypeAndAttention)
{
    const PLCellStylePtr a = PLCellStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family());
    // In the light theme a header looks just like a normal task, so the type name is the
    // difference being ignored here.
    const PLCellStylePtr b = PLCellStyle::defaultStyleForEntryType(PLHeaderStyleType, PLThemeLight, family());
    EXPECT_TRUE(a->isEqual(*b));
    b->setUseAttentionColor(true);
    EXPECT_TRUE(a->isEqual(*b));
    // No background and a white background are different values, even though both show as white
    // when there is no project.
    b->setCellColor(PLColor::whiteColor());
    EXPECT_FALSE(a->isEqual(*b));
    a->setCellColor(PLColor::whiteColor());
    EXPECT_TRUE(a->isEqual(*b));
    // A blur radius of 0 does not make the shadow count as absent; having one at all makes the
    // styles unequal.
    a->setShadow(PLShadow { QSizeF(1, 1), 0, Qt::gray });
    EXPECT_FALSE(a->isEqual(*b));
    EXPECT_FALSE(PLCellStyle::defaultStyleForEntryType(PLTaskTypeSummary, PLThemeLight, family())->isEqual(*b));
}

// The attributes used for drawing are derived, so each setter must be reflected in the very next
// read.
TEST(CellStyleTest, TextAttributesFollowFontColourShadowAndAttention)
{
    PLCellStyle style(PLThemeLight, family());
    EXPECT_EQ(style.textAttributes().font(), style.font()->font());
    EXPECT_EQ(style.textAttributes().foregroundColor(), QColor(Qt::black));
    EXPECT_FALSE(style.textAttributes().shadow());

    style.setUseAttentionColor(true);
    EXPECT_EQ(style.textAttributes().foregroundColor(), QColor(Qt::red));
    // Red is just the starting attention colour. A new one takes effect while attention is on, and
    // switching it off brings back the black text colour underneath.
    style.setAttentionColor(PLColor::blueColor());
    EXPECT_EQ(style.textAttributes().foregroundColor(), QColor(Qt::blue));
    style.setUseAttentionColor(false);
    EXPECT_EQ(style.textAttributes().foregroundColor(), QColor(Qt::black));

    const PLShadow shadow { QSizeF(2, 3), 1.5, Qt::darkGray };
    style.setShadow(shadow);
    EXPECT_EQ(style.textAttributes().shadow(), shadow);
    // Clearing must also remove the shadow from attributes that were already built with one.
    style.setShadow(std::nullopt);
    EXPECT_FALSE(style.textAttributes().shadow());
}

// The two ways of setting a font treat its size differently, and this keeps them apart.
TEST(CellStyleTest, TextAttributesSetTheFontAtEightPoints)
{
    PLCellStyle style(PLThemeLight, family());
    PLTextAttributes attributes;
    attributes.setFont(*fontWithFamily(family(), PLBoldFontMask, 5, 20));
    attributes.setForegroundColor(Qt::green);
    // Weight and colour are taken from the attributes, but the size is not: the 20 points given
    // here become 8.
    style.setTextAttributes(attributes);
    EXPECT_DOUBLE_EQ(fontSize(style.font()->font()), 8.0);
    EXPECT_EQ(style.font()->font().weight(), QFont::Bold);
    EXPECT_EQ(style.fontColor()->color(), QColor(Qt::green));

    // A font set directly keeps its size, and the row height follows it.
    const double small = style.minimumRowHeight();
    style.setFont(PLFont::fontWithFont(*fontWithFamily(family(), 0, 5, 20)));
    EXPECT_DOUBLE_EQ(fontSize(style.font()->font()), 20.0);
    EXPECT_GT(style.minimumRowHeight(), small);
}

// Recomputes the height from the metrics instead of using a fixed number, which would hold for one
// font only.
TEST(CellStyleTest, MinimumRowHeightFromMetrics)
{
    PLCellStyle style(PLThemeLight, family());
    const PLFontMetrics metrics = fontMetrics(style.font()->font());
    // Both parts are rounded up separately before 4 is added. An ascender of 7.4 and a descender
    // of -1.9 give 8 + 2 + 4 = 14; rounding the sum of 9.3 instead would give 10 + 4 in this case
    // too, but with 7.4 and -1.4 it would be 9 instead of 10.
    EXPECT_EQ(style.minimumRowHeight(), std::ceil(metrics.ascender) + std::ceil(-metrics.descender) + 4);
    EXPECT_EQ(style.minimumRowHeight(), std::floor(style.minimumRowHeight()));

    // A font object with no font in it contributes no height, which leaves the padding of 4 and no
    // failure.
    style.setFont(std::make_shared<PLFont>());
    EXPECT_EQ(style.minimumRowHeight(), 4.0);
}

// The height is read from the parent but depends on a font set on its cell style, so the change
// has to travel upwards or table rows would be too low for the new text.
TEST(CellStyleTest, MinimumRowHeightReachesTheParentStyle)
{
    const PLStylePtr style = PLStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family(), nullptr);
    const double before = style->minimumTableRowHeight();
    EXPECT_EQ(before, style->cellStyle()->minimumRowHeight());
    style->cellStyle()->setFont(PLFont::fontWithFont(*fontWithFamily(family(), 0, 5, 30)));
    EXPECT_GT(style->minimumTableRowHeight(), before);
    EXPECT_EQ(style->minimumTableRowHeight(), style->cellStyle()->minimumRowHeight());
}

// Without a project there is no other colour to look up, so a missing or translucent background is
// laid over white.
TEST(CellStyleTest, EffectiveBackgroundWithoutProject)
{
    PLCellStyle style(PLThemeLight, family());
    EXPECT_TRUE(style.effectiveBackgroundColor()->isEqual(*PLColor::whiteColor()));

    const PLColorPtr opaque = PLColor::colorWithRed(0.1, 0.2, 0.3, 1);
    style.setCellColor(opaque);
    // An opaque colour needs no blending, so the same object comes back, not one that went through
    // 8-bit rounding.
    EXPECT_EQ(style.effectiveBackgroundColor(), opaque);

    // White 0.4 at 0.15 over white: 255 - 0.15 * 153 = 232.05, quantised to 8 bits.
    style.setCellColor(PLColor::colorWithCalibratedWhite(0.4, 0.15));
    const PLColorPtr effective = style.effectiveBackgroundColor();
    EXPECT_EQ(effective->alphaComponent(), 1.0);
    // Allows a full step either way, so the test does not depend on how the blend rounds 232.05.
    EXPECT_NEAR(effective->redComponent() * 255, 232, 1.0);
    // Shows the quantising itself: times 255, the channel must be a whole number.
    EXPECT_NEAR(effective->redComponent() * 255, std::round(effective->redComponent() * 255), 1e-9);
    EXPECT_EQ(effective->redComponent(), effective->blueComponent());
}

// Reset goes back to the type's defaults but with the interface family, not the family the style
// was created with.
TEST(CellStyleTest, ResetTakesTheInterfaceFamily)
{
    const PLCellStylePtr style
        = PLCellStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, QStringLiteral("Elsewhere Sans"));
    style->resetStyles();
    EXPECT_EQ(style->fontFamily(), family());

    // A normal task has no background by default, so reset must remove the red one and not merely
    // skip it.
    style->setCellColor(PLColor::redColor());
    style->resetStyles();
    EXPECT_FALSE(style->cellColor());
}

TEST(CellStyleTest, FontFamilyChangeAndItsUndoValues)
{
    PLCellStyle style(PLThemeLight, family());
    const PLFontPtr before = style.font();
    // Has to be taken before the change, as it holds the font to return to.
    const QVariantMap undoValues = style.undoValuesForChangeFontFamily();
    style.changeFontFamily(QStringLiteral("No Such Family"));
    // Changing to a family that is not installed does nothing, whereas creating a style with one
    // gives a substitute font.
    EXPECT_EQ(style.font(), before);
    style.changeFontFamily(QStringLiteral("DejaVu Serif"));
    // The family may be absent on the machine running the test. The call then has no effect, and
    // the checks after this block hold either way.
    if (isFontFamilyInstalled(QStringLiteral("DejaVu Serif"))) {
        EXPECT_EQ(style.font()->font().family(), QStringLiteral("DejaVu Serif"));
        // The old font object must keep its family: the change puts in a new font, because copies
        // and undo values may still share the old one.
        EXPECT_EQ(before->font().family(), family());
    }
    // The stored family name does not follow the change; only the font does.
    EXPECT_EQ(style.fontFamily(), family());
    style.setUndoValuesForChangeFontFamily(undoValues);
    // Undo brings back the very font object, so a style compared with an earlier copy is equal
    // again.
    EXPECT_EQ(style.font(), before);
}

TEST(CellStyleTest, UndoDictionaryRestoresTheVisibleState)
{
    PLCellStyle style(PLThemeLight, family());
    style.setCellColor(PLColor::yellowColor());
    const QVariantMap snapshot = style.undoDictionary();
    // A missing shadow is written as an explicit null entry, unlike in box styles, where the key
    // is left out.
    EXPECT_TRUE(PLNull::isNull(snapshot.value(QStringLiteral("PLCellStyleShadow"))));
    style.setCellColor(nullptr);
    style.setFontColor(PLColor::redColor());
    style.setShadow(PLShadow { QSizeF(1, 1), 1, Qt::black });
    // Equality ignores the theme but the snapshot includes it, so restoring has to turn it back to
    // light.
    style.setTheme(PLThemeDark);
    style.setUndoDictionary(snapshot);
    EXPECT_TRUE(style.cellColor()->isEqual(*PLColor::yellowColor()));
    EXPECT_TRUE(style.fontColor()->isEqual(*PLColor::blackColor()));
    EXPECT_FALSE(style.shadow());
    EXPECT_EQ(style.theme(), PLThemeLight);
    // Derived from the restored background. A result left over from the time without a cell colour
    // would be white here.
    EXPECT_TRUE(style.effectiveBackgroundColor()->isEqual(*PLColor::yellowColor()));
}

TEST(CellStyleTest, ArchiveRoundTrip)
{
    const PLCellStylePtr style = PLCellStyle::defaultStyleForEntryType(PLAssignmentType, PLThemeDark, family());
    // Half transparent on purpose: the effective background must be worked out again after
    // reading, and it has to come out opaque.
    style->setCellColor(PLColor::colorWithRed(0.25, 0.5, 0.75, 0.5));
    style->setShadow(PLShadow { QSizeF(1, -2), 3, QColor(0, 0, 0, 128) });
    style->setIsUsageStyle(true);
    const auto read = archiveRoundTrip<PLCellStyle>(codingVariant(style));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqual(*style));
    // isEqual() leaves out type and theme, so a reader that lost them would pass the check above;
    // they are compared one by one.
    EXPECT_EQ(read->defaultStyleName(), PLAssignmentType);
    EXPECT_EQ(read->theme(), PLThemeDark);
    EXPECT_EQ(read->fontFamily(), family());
    EXPECT_TRUE(read->isUsageStyle());
    EXPECT_TRUE(read->font()->font().italic());
    EXPECT_EQ(read->minimumRowHeight(), style->minimumRowHeight());
    EXPECT_TRUE(read->attentionColor()->isEqual(*PLColor::redColor()));
    EXPECT_FALSE(read->useAttentionColor());
    EXPECT_FALSE(read->parent());
    EXPECT_EQ(read->effectiveBackgroundColor()->alphaComponent(), 1.0);
}

// Covers a record with its font and text colour in one dictionary, and a record with neither, in
// which the type and theme have to supply them.
TEST(CellStyleTest, OlderArchivesHoldAttributeDictionaries)
{
    // The colour has a catalogue name and a white of 0.85. Black is expected on reading, so the
    // name must take precedence over the stored white.
    const PLArchivedColor controlText = PLArchivedColor::catalog(
        QStringLiteral("System"), QStringLiteral("controlTextColor"), PLArchivedColor::white(0.85));
    const PLArchivedFont font { fontName(*fontWithFamily(family(), PLBoldFontMask, 5, 11)), 11, 0 };
    const auto record = testRecord(QStringLiteral("PLCellStyle"), [&](PLArchiveWriter& coder) {
        coder.encodeInt32(9, QStringLiteral("PLVersion"));
        coder.encodeObject(QVariant(PLTaskTypeMilestone), QStringLiteral("PLCellStyleDefaultStyleName"));
        QVariantMap attributes;
        attributes.insert(QStringLiteral("NSFont"), QVariant::fromValue(font));
        attributes.insert(QStringLiteral("NSColor"), QVariant::fromValue(controlText));
        coder.encodeObject(attributes, QStringLiteral("PLCellStyleTextAttributes"));
        coder.encodeObject(
            QVariant::fromValue(PLArchivedColor::rgb(1, 0.5, 0)), QStringLiteral("PLCellStyleBackgroundColor"));
        // A row height that is not a number would spoil layout sums made with it, so reading must
        // end with a finite height whatever was stored.
        coder.encodeDouble(std::numeric_limits<double>::quiet_NaN(), QStringLiteral("PLCellStyleMinimumRowHeight"));
    });
    const auto read = archiveRoundTrip<PLCellStyle>(codingVariant(record));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->fontColor()->isEqual(*PLColor::blackColor()));
    EXPECT_EQ(read->font()->font().weight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(fontSize(read->font()->font()), 11.0);
    EXPECT_TRUE(read->cellColor()->isEqual(*PLColor::colorWithRed(1, 0.5, 0, 1)));
    EXPECT_TRUE(std::isfinite(read->minimumRowHeight()));
    // The record has no theme entry, and light is what an absent one means.
    EXPECT_EQ(read->theme(), PLThemeLight);

    // Without the dictionary the font and colour of the type's defaults stand.
    const auto bare = testRecord(QStringLiteral("PLCellStyle"), [](PLArchiveWriter& coder) {
        coder.encodeInt32(3, QStringLiteral("PLVersion"));
        coder.encodeObject(QVariant(PLTaskTypeSummary), QStringLiteral("PLCellStyleDefaultStyleName"));
        // Stored so that the white text expected below can be traced to the defaults: a summary
        // has black text in the light theme.
        coder.encodeObject(QVariant(PLThemeDark), QStringLiteral("PLCellStyleTheme"));
    });
    const auto defaults = archiveRoundTrip<PLCellStyle>(codingVariant(bare));
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->font()->font().weight(), QFont::Bold);
    EXPECT_TRUE(defaults->fontColor()->isEqual(*PLColor::whiteColor()));
}

// The record does have a font entry, but with an empty font object in it. Reading must notice that
// and use the type's default, here the bold font of a summary.
TEST(CellStyleTest, ArchiveWithoutFontTakesTheDefaultFont)
{
    const auto record = testRecord(QStringLiteral("PLCellStyle"), [](PLArchiveWriter& coder) {
        coder.encodeInt32(10, QStringLiteral("PLVersion"));
        coder.encodeObject(QVariant(PLTaskTypeSummary), QStringLiteral("PLCellStyleDefaultStyleName"));
        coder.encodeObject(codingVariant(std::make_shared<PLFont>()), QStringLiteral("PLCellStyleFont"));
    });
    const auto read = archiveRoundTrip<PLCellStyle>(codingVariant(record));
    ASSERT_TRUE(read);
    ASSERT_TRUE(hasFont(read->font()));
    EXPECT_EQ(read->font()->font().weight(), QFont::Bold);
    // An absent shadow entry simply reads as no shadow.
    EXPECT_FALSE(read->shadow());
}

} // namespace
