/*
 * Checks the style of a task bar: its defaults for each task type and theme, the heights computed
 * from its fonts and formats, the attention colour, the editor commands, copies and equality, and
 * reading from archives. Nearly every test starts from a default style, changes it and compares it
 * with fixed values, with a copy or with what was read back. Copies share fonts and texts until
 * one side changes, so some checks compare pointers on purpose and others compare values. Heights
 * depend on the installed interface font, so the expected ones are measured from it and not
 * written down.
 */
#include "foundation/PLArchivedShadow.h"
#include "model/project/PLApplicationValues.h"
#include "platform/PLArchivedColor.h"
#include "platform/PLArchivedFont.h"
#include "platform/PLFontManager.h"
#include "platform/PLNull.h"
#include "styles/PLBarStyle.h"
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

QString family()
{
    return interfaceFontFamily();
}

// A new object on each call, so it can only be compared by value, through same().
PLColorPtr blue()
{
    return PLColor::colorWithRed(29 / 255.0, 155 / 255.0, 246 / 255.0, 1);
}

// Height of one line of a font as the bar style measures it.
double lineOf(const QFont& font)
{
    return std::floor(fontMetrics(font).height());
}

// Raises an even height to the next odd one: 16 becomes 17, while 17 stays. Zero stays zero, so a
// line without text takes no room.
double odd(double height)
{
    return height > 0 && std::fmod(height, 2.0) == 0 ? height + 1 : height;
}

// Compares by value. EXPECT_EQ on two colour pointers asks instead whether they are one object,
// and the tests use that where sharing matters.
bool same(const PLColorPtr& a, const PLColorPtr& b)
{
    return colorsEqual(a, b);
}

struct TypeDefaults
{
    QString type;
    // Indexed by bar type, 0 to 2.
    std::array<int64_t, 3> shapes;
    int64_t start;
    int64_t end;
    // Kept apart from the row's main colour because the fill of the normal bar is a lighter form
    // of it in some rows and the colour itself in others, as for milestones.
    PLColorPtr taskFill;
    PLColorPtr color;
    const char* rightFormat;
};

TEST(BarStyleTest, DefaultsOfTheEightTaskTypes)
{
    const PLColorPtr orange = PLColor::orangeColor();
    const PLColorPtr black = PLColor::blackColor();
    const PLColorPtr gray = PLColor::grayColor();
    const TypeDefaults table[] = {
        { PLTaskTypeNormal, { 1, 1, 7 }, 0, 0, defaultFillColor(blue()), blue(), "%PLTaskResourceNames" },
        { PLTaskTypeMilestone, { 0, 0, 0 }, 0, 3, orange, orange, "%PLTaskFinish" },
        { PLTaskTypeSummary, { 2, 2, 7 }, 2, 2, defaultFillColor(black), black, "%PLTaskResourceNames" },
        { PLTaskTypeProjectSummary, { 2, 2, 7 }, 2, 2, defaultFillColor(gray), gray, "%PLTaskResourceNames" },
        { PLTaskTypeTrackingNormal, { 2, 2, 7 }, 0, 0, defaultFillColor(blue()), blue(), "%PLTaskPercentComplete" },
        { PLTaskTypeTrackingMilestone, { 0, 0, 0 }, 0, 3, black, black, "%PLTaskFinish" },
        { PLTaskTypeTrackingSummary, { 2, 2, 7 }, 2, 2, black, black, "%PLTaskPercentComplete" },
        { PLTaskTypeTrackingProjectSummary, { 2, 2, 7 }, 2, 2, gray, gray, "%PLTaskPercentComplete" },
    };
    for (const TypeDefaults& row : table) {
        SCOPED_TRACE(row.type.toStdString());
        const PLBarStylePtr style = PLBarStyle::defaultStyleForEntryType(row.type, PLThemeLight, family());
        ASSERT_TRUE(style);
        // The name stored in the style is the type it was made for.
        EXPECT_EQ(style->defaultStyleName(), row.type);
        for (int32_t type = 0; type < 3; ++type)
            EXPECT_EQ(style->barShapeStyleForBarType(type), row.shapes[size_t(type)]);
        EXPECT_EQ(style->startLineEndingShapeStyle(), row.start);
        EXPECT_EQ(style->endLineEndingShapeStyle(), row.end);
        EXPECT_TRUE(same(style->barFillColorForBarType(PLBarTypeNormal), row.taskFill));
        EXPECT_TRUE(same(style->barFillColorForBarType(PLBarTypeProgress), row.color));
        EXPECT_TRUE(same(style->barStrokeColorForBarType(PLBarTypeNormal), row.color));
        EXPECT_TRUE(same(style->barStrokeColorForBarType(PLBarTypeProgress), row.color));
        EXPECT_TRUE(same(style->startLineEndingFillColor(), row.color));
        EXPECT_TRUE(same(style->endLineEndingStrokeColor(), row.color));
        // The baseline keeps the base colours in every row.
        EXPECT_TRUE(same(style->barFillColorForBarType(PLBarTypeBaseline), gray));
        EXPECT_TRUE(same(style->barStrokeColorForBarType(PLBarTypeBaseline), blue()));
        EXPECT_EQ(style->rightTextFormat(), QLatin1String(row.rightFormat));
        EXPECT_TRUE(style->leftTextFormat().isEmpty());
        // Flags, widths and texts of the base.
        EXPECT_TRUE(style->drawBarStokeForBarType(PLBarTypeNormal));
        EXPECT_FALSE(style->drawBarStokeForBarType(PLBarTypeProgress));
        EXPECT_TRUE(style->drawBarFillForBarType(PLBarTypeBaseline));
        EXPECT_EQ(style->barStrokeLineWidthForBarType(PLBarTypeBaseline), 1.0);
        EXPECT_TRUE(style->drawEndLineEndingFill());
        EXPECT_FALSE(style->backgroundColor());
        EXPECT_FALSE(style->drawBarShadow());
        EXPECT_TRUE(same(style->insideTextFontColor(), PLColor::whiteColor()));
        EXPECT_TRUE(same(style->leftTextFontColor(), black));
        // A pointer comparison: the positions of one default style share a single font object.
        EXPECT_EQ(style->leftTextFont(), style->insideTextFont());
        EXPECT_DOUBLE_EQ(fontSize(style->leftTextFont()->font()), 7.0);
        EXPECT_EQ(style->textStyle(PLBarTextPosition::Left).paragraph.alignment(), Qt::AlignRight);
        EXPECT_EQ(style->textStyle(PLBarTextPosition::Right).paragraph.alignment(), Qt::AlignLeft);
        EXPECT_EQ(style->textStyle(PLBarTextPosition::Top).paragraph.wrapMode(), QTextOption::NoWrap);
    }
    // Types that are not tasks, and unknown names, give no bar style at all.
    for (const QString& type : { PLResourceTypeWork, PLAssignmentType, PLHeaderStyleType, QStringLiteral("x") })
        EXPECT_FALSE(PLBarStyle::defaultStyleForEntryType(type, PLThemeLight, family()));
}

TEST(BarStyleTest, SummaryInTheDarkTheme)
{
    const PLBarStylePtr style = PLBarStyle::defaultStyleForEntryType(PLTaskTypeSummary, PLThemeDark, family());
    const PLColorPtr white = PLColor::whiteColor();
    // The blend checked in the attention test, 0.2 * c + 0.8, gives 0.8 for black but 1 for white,
    // so this fill is not the blend of the white outline.
    EXPECT_TRUE(same(style->barFillColorForBarType(PLBarTypeNormal), PLColor::colorWithRed(0.8, 0.8, 0.8, 1)));
    EXPECT_TRUE(same(style->barFillColorForBarType(PLBarTypeProgress), white));
    EXPECT_TRUE(same(style->barStrokeColorForBarType(PLBarTypeNormal), white));
    EXPECT_TRUE(same(style->startLineEndingStrokeColor(), white));
    EXPECT_TRUE(same(style->endLineEndingFillColor(), white));
    EXPECT_TRUE(same(style->rightTextFontColor(), white));
    // A theme name that is not known falls back to the black text colour.
    EXPECT_TRUE(same(PLBarStyle::textColorForTheme(QStringLiteral("anything")), PLColor::blackColor()));
    EXPECT_TRUE(same(PLBarStyle::secondaryTextColorForTheme(PLThemeDark), PLColor::lightGrayColor()));
}

TEST(BarStyleTest, LineHeightsFollowTheFormats)
{
    const PLBarStylePtr style = PLBarStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family());
    const double h = lineOf(style->rightTextFont()->font());
    EXPECT_EQ(style->heightForLine(1), 0.0);
    EXPECT_EQ(style->heightForLine(3), 0.0);
    // Setting the lowest bit makes the whole number odd. A font height of 10 gives 11, and one of
    // 7 is first raised to the floor of 8 and then gives 9.
    EXPECT_EQ(style->heightForLine(2), double(int64_t(std::max(8.0, h)) | 1));
    EXPECT_EQ(style->minimumRowHeight(), style->heightForLine(2) + 7);
    // Lines are numbered 1 to 3, top, bar and bottom; numbers outside that range give 0.
    EXPECT_EQ(style->heightForLine(0), 0.0);
    EXPECT_EQ(style->heightForLine(4), 0.0);

    // A format that is empty but not null counts as no text too.
    style->setTopTextFormat(QString(""));
    EXPECT_EQ(style->heightForLine(1), 0.0);
    style->setTopTextFormat(QStringLiteral("%PLTaskName"));
    EXPECT_EQ(style->heightForLine(1), odd(h));
    style->setBottomTextFont(PLFont::fontWithFont(*fontWithFamily(family(), 0, 5, 20)));
    style->setBottomTextFormat(QStringLiteral("Fixed text"));
    // Each line is measured with the font of its own position, so the bottom line follows the font
    // just set and not the one of the bar line. Fixed text gives a line its height just as a field
    // does.
    EXPECT_EQ(style->heightForLine(3), odd(lineOf(style->bottomTextFont()->font())));
    EXPECT_EQ(
        style->minimumRowHeight(), style->heightForLine(1) + style->heightForLine(2) + style->heightForLine(3) + 7);
}

TEST(BarStyleTest, HeightsAtOtherScales)
{
    const PLBarStylePtr style = PLBarStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family());
    const QFont font = style->rightTextFont()->font();
    // The default font has size 7, so scale 2 means size 14. The expected height is measured at
    // that size and not doubled, since the rounding to whole odd numbers would make the two
    // differ.
    const double h2 = lineOf(convertFontToSize(font, 14));
    EXPECT_EQ(style->heightForLine(2, 1.0), style->heightForLine(2));
    EXPECT_EQ(style->heightForLine(2, 2.0), odd(h2));
    EXPECT_EQ(style->heightForLine(1, 2.0), 0.0);
    EXPECT_EQ(style->heightForLine(5, 2.0), 0.0);
    EXPECT_EQ(style->minimumRowHeightForScaleFactor(1.0), style->minimumRowHeight());
    EXPECT_EQ(style->minimumRowHeightForScaleFactor(2.0), odd(h2) + 7);
    // Asked twice on purpose: the second answer must be the same as the first.
    EXPECT_EQ(style->minimumRowHeightForScaleFactor(2.0), odd(h2) + 7);

    // Without any text the bar line takes the inside font's height, with no floor of 8.
    style->setRightTextFormat(QString());
    EXPECT_EQ(style->heightForLine(2, 2.0), odd(h2));
    // A changed font reaches the scaled heights (nothing stale is kept).
    style->setInsideTextFont(PLFont::fontWithFont(convertFontToSize(font, 20)));
    // Size 20 at scale 2 is measured at 40. The heights at this scale were already asked for above
    // with the old font, so an answer kept from then would fail here.
    EXPECT_EQ(style->heightForLine(2, 2.0), odd(lineOf(convertFontToSize(font, 40))));
    EXPECT_EQ(style->minimumRowHeightForScaleFactor(2.0), style->heightForLine(2, 2.0) + 7);
}

TEST(BarStyleTest, EditHeightsMeasureASampleWhateverTheFormats)
{
    const PLBarStylePtr style = PLBarStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family());
    style->setTopTextFont(PLFont::fontWithFont(*fontWithFamily(family(), 0, 5, 20)));
    const double top = style->editHeightForLine(1);
    const double bar = style->editHeightForLine(2);
    // A remainder of 1 means that the height is odd.
    EXPECT_EQ(std::fmod(top, 2.0), 1.0);
    EXPECT_EQ(std::fmod(bar, 2.0), 1.0);
    EXPECT_GT(top, bar);
    // Top and bottom do not share a height here: only the top font was enlarged, so the bottom
    // line measures the same as the bar line.
    EXPECT_EQ(style->editHeightForLine(3), bar);
    // A line number outside 1 to 3 gives 1, where heightForLine() gives 0.
    EXPECT_EQ(style->editHeightForLine(0), 1.0);
    // No top format: the line heights leave the top out, the edit heights do not.
    EXPECT_EQ(style->heightForLine(1), 0.0);
}

TEST(BarStyleTest, PrintHeights)
{
    const PLBarStylePtr style = PLBarStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family());
    // At scale 1 printing takes 2 off the row height, so the margin around the lines is 5 and not
    // 7.
    EXPECT_EQ(style->minimumPrintRowHeightForScaleFactor(1.0), style->minimumRowHeight() - 2);
    // Pairs of scale and expected margin. The margin does not simply follow the scale: 1.5 gives 6
    // and 2 gives 10, while 0.5 and 0.1 both give 2.
    const std::pair<double, double> margins[] = { { 0.5, 2 }, { 2.0, 10 }, { 1.5, 6 }, { 0.1, 2 } };
    for (const auto& [scale, margin] : margins) {
        SCOPED_TRACE(scale);
        EXPECT_EQ(style->minimumPrintRowHeightForScaleFactor(scale), style->heightForLine(2, scale) + margin);
    }
}

TEST(BarStyleTest, RowHeightsTheUserSet)
{
    const PLBarStylePtr style = PLBarStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family());
    const double minimum = style->minimumRowHeight();
    // A height below the minimum is not scaled; the minimum for that scale is used in its place.
    EXPECT_EQ(style->calcScaledRowHeight(minimum - 3, 2.0), style->minimumRowHeightForScaleFactor(2.0));
    // Scaled heights are rounded up: 40.2 * 1.5 is 60.3, which gives 61.
    EXPECT_EQ(style->calcScaledRowHeight(40.2, 1.5), std::ceil(40.2 * 1.5));
    EXPECT_EQ(style->calcUnScaledRowHeight(minimum - 3, 1.0), std::trunc(minimum));
    // The way back cuts off: 61 / 1.5 is about 40.67, which gives 40. A height that goes both ways
    // can therefore lose its fraction, as 40.2 does here.
    EXPECT_EQ(style->calcUnScaledRowHeight(61, 1.5), 40.0);
    // A damaged scale never divides by zero.
    EXPECT_EQ(style->calcUnScaledRowHeight(61, 0.0), 61.0);
}

TEST(BarStyleTest, AttentionColourReplacesTheBarColours)
{
    const PLBarStylePtr style = PLBarStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family());
    const PLColorPtr attention = PLColor::colorWithRed(0.9, 0.1, 0.2, 1);
    style->setAttentionColor(attention);
    // Setting the colour alone changes nothing; it counts only once its use is switched on below.
    EXPECT_TRUE(same(style->startLineEndingFillColor(), blue()));
    style->setUseAttentionColor(true);
    // Here and in the next lines the pointers are compared: the style hands out the attention
    // colour object itself and not a copy.
    EXPECT_EQ(style->startLineEndingStrokeColor(), attention);
    EXPECT_EQ(style->endLineEndingFillColor(), attention);
    EXPECT_EQ(style->barStrokeColorForBarType(PLBarTypeNormal), attention);
    EXPECT_EQ(style->barStrokeColorForBarType(PLBarTypeProgress), attention);
    EXPECT_EQ(style->barFillColorForBarType(PLBarTypeProgress), attention);
    const PLColorPtr fill = style->barFillColorForBarType(PLBarTypeNormal);
    // The fill of the normal bar is a light blend, 0.2 of the colour plus 0.8: red 0.9 gives 0.98
    // and green 0.1 gives 0.82.
    EXPECT_NEAR(fill->redComponent(), 0.2 * 0.9 + 0.8, 1e-12);
    EXPECT_NEAR(fill->greenComponent(), 0.2 * 0.1 + 0.8, 1e-12);
    // The baseline keeps its own colours.
    EXPECT_TRUE(same(style->barFillColorForBarType(PLBarTypeBaseline), PLColor::grayColor()));
    EXPECT_TRUE(same(style->barStrokeColorForBarType(PLBarTypeBaseline), blue()));
    // Texts are not drawn in the attention colour.
    EXPECT_EQ(style->textStyle(PLBarTextPosition::Right).foregroundColor(), QColor(Qt::black));
    // Bar types outside 0 to 2 have nothing.
    EXPECT_FALSE(style->barFillColorForBarType(3));
    EXPECT_FALSE(style->barStrokeColorForBarType(-1));
}

TEST(BarStyleTest, LineEndingOutlineSetsTheFillToo)
{
    const PLBarStylePtr style = PLBarStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family());
    const PLColorPtr green = PLColor::greenColor();
    style->setStartLineEndingStrokeColor(green);
    EXPECT_EQ(style->startLineEndingStrokeColor(), green);
    EXPECT_TRUE(same(style->startLineEndingFillColor(), green));
    // The fill has the same value as the outline but is an object of its own, so the two are not
    // tied together by sharing.
    EXPECT_NE(style->startLineEndingFillColor(), green);
    // Sets another fill first, to show that the outline set next replaces a fill chosen before.
    style->setEndLineEndingFillColor(PLColor::redColor());
    style->setEndLineEndingStrokeColor(green);
    EXPECT_TRUE(same(style->endLineEndingFillColor(), green));
}

TEST(BarStyleTest, EditorCommands)
{
    const PLBarStylePtr style = PLBarStyle::defaultStyleForEntryType(PLTaskTypeMilestone, PLThemeLight, family());
    const PLBarStylePtr before = style->copy();
    // An unknown choice must leave the style as it was. The copy can stand for the state before
    // because it shares its fonts, and fonts compare by identity.
    style->changeBarShape(5);
    EXPECT_TRUE(style->isEqual(*before));
    // The argument is a choice in the editor and not a shape number: 1 sets shape 2 with baseline
    // shape 7 and line ending 2, and 2 brings back the milestone's 0 and 3.
    style->changeBarShape(1);
    EXPECT_EQ(style->barShapeStyleForBarType(PLBarTypeNormal), 2);
    EXPECT_EQ(style->barShapeStyleForBarType(PLBarTypeBaseline), 7);
    EXPECT_EQ(style->endLineEndingShapeStyle(), 2);
    style->changeBarShape(2);
    EXPECT_EQ(style->barShapeStyleForBarType(PLBarTypeBaseline), 0);
    EXPECT_EQ(style->endLineEndingShapeStyle(), 3);

    const PLColorPtr dark = PLColor::colorWithRed(0.1, 0.2, 0.5, 1);
    // One call recolours all three bar types and the line endings. Only the normal bar gets the
    // light fill; the baseline is filled with the colour itself. It also sets which parts are
    // drawn: every fill, but the outline of the normal bar alone.
    style->changeBarColor(dark);
    EXPECT_TRUE(same(style->barFillColorForBarType(PLBarTypeNormal), defaultFillColor(dark)));
    for (int32_t type = 0; type < 3; ++type) {
        EXPECT_TRUE(same(style->barStrokeColorForBarType(type), dark));
        EXPECT_TRUE(style->drawBarFillForBarType(type));
        EXPECT_EQ(style->drawBarStokeForBarType(type), type == PLBarTypeNormal);
    }
    EXPECT_TRUE(same(style->barFillColorForBarType(PLBarTypeBaseline), dark));
    EXPECT_TRUE(same(style->startLineEndingFillColor(), dark));
    EXPECT_TRUE(same(style->insideTextFontColor(), PLColor::colorWithColor(QColor(Qt::white))));

    style->changeTextColor(PLColor::blueColor());
    for (PLBarTextPosition position : { PLBarTextPosition::Left, PLBarTextPosition::Inside })
        EXPECT_EQ(style->textStyle(position).foregroundColor(), QColor(Qt::blue));
    EXPECT_TRUE(style->registerUndo());
    EXPECT_TRUE(style->notify());
}

TEST(BarStyleTest, EqualityAndCopies)
{
    const PLBarStylePtr a = PLBarStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family());
    const PLBarStylePtr b = PLBarStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family());
    // Each default holds its own font value, and fonts compare by identity.
    EXPECT_FALSE(a->isEqual(*b));

    PLStyle parent;
    // Parent, theme and the attention flag are set before the copy is made, so that the checks
    // below can see each of them carried over.
    a->setParent(&parent);
    a->setTheme(PLThemeDark);
    a->setUseAttentionColor(true);
    const PLBarStylePtr copy = a->copy();
    EXPECT_TRUE(copy->isEqual(*a));
    EXPECT_EQ(copy->theme(), PLThemeDark);
    EXPECT_EQ(copy->fontFamily(), family());
    EXPECT_TRUE(copy->useAttentionColor());
    EXPECT_EQ(copy->defaultStyleName(), PLTaskTypeNormal);
    EXPECT_EQ(copy->parent(), &parent);
    // The copy holds the same font object, which is why it equals its source while the two
    // separate defaults above do not.
    EXPECT_EQ(copy->rightTextFont(), a->rightTextFont());

    copy->setRightTextFormat(QStringLiteral("%PLTaskName"));
    EXPECT_FALSE(copy->isEqual(*a));
}

// Copies share their texts until one changes: every way of changing a text leaves the other style's
// texts and the attributes they are drawn with as they were, whichever of the two changes.
TEST(BarStyleTest, TextChangesReachOnlyTheStyleChanged)
{
    // Differs from the styles under test in both type and theme, so taking over its values is a
    // visible change.
    const PLBarStylePtr milestone = PLBarStyle::defaultStyleForEntryType(PLTaskTypeMilestone, PLThemeDark, family());
    const struct
    {
        const char* name;
        std::function<void(PLBarStyle&)> change;
    } changes[] = {
        { "font",
            [](PLBarStyle& s) { s.setTextFont(PLFont::fontWithFamily(family(), 0, 9, 15), PLBarTextPosition::Left); } },
        { "colour", [](PLBarStyle& s) { s.setTextFontColor(PLColor::orangeColor(), PLBarTextPosition::Left); } },
        { "shadow",
            [](PLBarStyle& s) {
                s.setTextShadow(PLShadow { QSizeF(1, 1), 2, Qt::gray }, PLBarTextPosition::Left);
            } },
        { "format", [](PLBarStyle& s) { s.setTextFormat(QStringLiteral("%PLTaskName"), PLBarTextPosition::Left); } },
        { "attributes",
            [](PLBarStyle& s) {
                PLTextAttributes attributes;
                attributes.setForegroundColor(Qt::green);
                s.setTextStyle(attributes, PLBarTextPosition::Left);
            } },
        { "all colours", [](PLBarStyle& s) { s.changeTextColor(PLColor::orangeColor()); } },
        { "other style's values", [&milestone](PLBarStyle& s) { s.updateStyles(*milestone); } },
    };
    // Seven ways of changing a text, each applied once to the copy and once to the original, make
    // 14 runs. Every run builds new styles, so no change carries over into the next.
    for (const auto& [name, change] : changes) {
        for (const bool changeCopy : { true, false }) {
            SCOPED_TRACE(std::string(name) + (changeCopy ? " on the copy" : " on the original"));
            const PLBarStylePtr original
                = PLBarStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family());
            const PLBarStylePtr copy = original->copy();
            PLBarStyle& changed = changeCopy ? *copy : *original;
            const PLBarStyle& kept = changeCopy ? *original : *copy;
            // The values of the style that must not change are read before the change is made;
            // read afterwards, they would agree with themselves.
            const PLTextAttributes attributes = kept.textStyle(PLBarTextPosition::Left);
            const PLFontPtr font = kept.leftTextFont();
            const PLColorPtr color = kept.textFontColor(PLBarTextPosition::Left);
            const double rowHeight = kept.minimumRowHeight();
            change(changed);
            // Shows that the change took effect; without it the checks that follow would pass even
            // if nothing had happened.
            EXPECT_FALSE(changed.isEqual(kept));
            EXPECT_EQ(kept.leftTextFont(), font);
            EXPECT_EQ(kept.textFontColor(PLBarTextPosition::Left), color);
            EXPECT_FALSE(kept.textShadow(PLBarTextPosition::Left).has_value());
            EXPECT_TRUE(kept.textFormat(PLBarTextPosition::Left).isEmpty());
            EXPECT_TRUE(kept.textStyle(PLBarTextPosition::Left) == attributes);
            EXPECT_EQ(kept.minimumRowHeight(), rowHeight);
        }
    }
}

// Shared shapes answer equality at once, but not past what equality compares: a missing line-ending
// colour never compares equal, and the attention colour stands in for the bar colours.
TEST(BarStyleTest, EqualityOfCopiesSharingTheirShapes)
{
    const PLBarStylePtr style = PLBarStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family());
    const PLBarStylePtr copy = style->copy();
    EXPECT_TRUE(copy->isEqual(*style));

    copy->setUseAttentionColor(true);
    EXPECT_FALSE(copy->isEqual(*style));
    EXPECT_FALSE(style->isEqual(*copy));
    // Switching the flag off again must restore equality, so the flag itself leaves no lasting
    // difference.
    copy->setUseAttentionColor(false);
    EXPECT_TRUE(copy->isEqual(*style));

    // With the colour missing, even a fresh copy is no longer equal to its source, although both
    // hold the same values. A style compared with itself still is.
    style->setStartLineEndingFillColor(nullptr);
    const PLBarStylePtr withoutColour = style->copy();
    EXPECT_FALSE(withoutColour->isEqual(*style));
    EXPECT_TRUE(style->isEqual(*style));
}

TEST(BarStyleTest, UpdateStylesLeavesThemeAndAttention)
{
    const PLBarStylePtr target = PLBarStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeDark, family());
    const PLBarStylePtr source = PLBarStyle::defaultStyleForEntryType(PLTaskTypeMilestone, PLThemeLight, family());
    target->updateStyles(*source);
    // Equality does not look at the theme: the target is still dark and the source light, and they
    // compare equal.
    EXPECT_TRUE(target->isEqual(*source));
    EXPECT_EQ(target->theme(), PLThemeDark);
    EXPECT_EQ(target->defaultStyleName(), PLTaskTypeMilestone);
    EXPECT_EQ(target->minimumRowHeight(), source->minimumRowHeight());
}

TEST(BarStyleTest, FamilyChangeLeavesCopiesAlone)
{
    const PLBarStylePtr style = PLBarStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family());
    const PLBarStylePtr copy = style->copy();
    // Taken before the family changes, as these values are what the undo step at the end puts
    // back.
    const QVariantMap undoValues = style->undoValuesForChangeFontFamily();
    const QString serif = QStringLiteral("DejaVu Serif");
    // The second family may not be installed, or may be the interface family itself; in both cases
    // a family change could not be seen.
    if (!isFontFamilyInstalled(serif) || serif == family())
        GTEST_SKIP() << "needs a second font family";
    style->changeFontFamily(serif);
    EXPECT_EQ(style->rightTextFont()->font().family(), serif);
    // All positions shared one font object before the change, and after it they share one again.
    EXPECT_EQ(style->leftTextFont(), style->rightTextFont());
    // The change replaces the fonts but not the family recorded in the style, which stays the one
    // it was created with.
    EXPECT_EQ(style->fontFamily(), family());
    // The copy and the undo values still hold the fonts of before.
    EXPECT_EQ(copy->rightTextFont()->font().family(), family());
    style->setUndoValuesForChangeFontFamily(undoValues);
    EXPECT_EQ(style->rightTextFont()->font().family(), family());
}

// Only fonts of another family are replaced, and their texts are drawn with the new font; a family every
// font already has changes nothing, so copies keep comparing equal.
TEST(BarStyleTest, FamilyChangeTouchesOnlyFontsOfAnotherFamily)
{
    const QString serif = QStringLiteral("DejaVu Serif");
    if (!isFontFamilyInstalled(serif) || serif == family())
        GTEST_SKIP() << "needs a second font family";
    const PLBarStylePtr style = PLBarStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family());
    const PLFontPtr own = style->leftTextFont();
    // Only the right text gets another family, so the change back below has exactly one font to
    // replace.
    style->setRightTextFont(PLFont::fontWithFamily(serif, 0, 4, 7));
    const PLBarStylePtr before = style->copy();

    style->changeFontFamily(family());
    // The pointer is unchanged: a font that already has the family is kept and not rebuilt. As
    // fonts compare by identity, a rebuilt one would make the style differ from its copies.
    EXPECT_EQ(style->leftTextFont(), own);
    EXPECT_EQ(style->rightTextFont()->font().family(), family());
    // The drawing attributes hold a font as well and must follow the new one.
    EXPECT_EQ(style->textStyle(PLBarTextPosition::Right).font().family(), family());
    EXPECT_EQ(style->textStyle(PLBarTextPosition::Left).font().family(), family());
    EXPECT_FALSE(style->isEqual(*before));

    const PLBarStylePtr same = style->copy();
    // The second change to the same family finds nothing to replace, so fonts, equality and row
    // height must all stay as they are.
    style->changeFontFamily(family());
    EXPECT_EQ(style->rightTextFont(), same->rightTextFont());
    EXPECT_TRUE(style->isEqual(*same));
    EXPECT_EQ(style->minimumRowHeight(), same->minimumRowHeight());
}

TEST(BarStyleTest, ResetTakesTheInterfaceFamily)
{
    const PLBarStylePtr style
        = PLBarStyle::defaultStyleForEntryType(PLTaskTypeSummary, PLThemeLight, QStringLiteral("Far Away Sans"));
    // Not the shape of a summary bar, so the reset has something to undo: the shape must return to
    // the default 2, and the unknown family must give way to the interface family.
    style->setBarShapeStyle(5, PLBarTypeNormal);
    style->resetStyles();
    EXPECT_EQ(style->fontFamily(), family());
    EXPECT_EQ(style->barShapeStyleForBarType(PLBarTypeNormal), 2);
}

TEST(BarStyleTest, ArchiveRoundTrip)
{
    const PLBarStylePtr style = PLBarStyle::defaultStyleForEntryType(PLTaskTypeSummary, PLThemeDark, family());
    // Sets values that differ from the defaults, so that a field lost on the way cannot be hidden
    // by a default that happens to match.
    style->setBackgroundColor(PLColor::colorWithRed(0.5, 0.25, 0.125, 0.5));
    style->setBarShadow(PLShadow { QSizeF(2, -2), 4, QColor(0, 0, 0, 85) });
    style->setDrawBarShadow(true);
    style->setTopTextFormat(QStringLiteral("%PLTaskName"));
    style->setTextShadow(PLShadow { QSizeF(1, 1), 0, Qt::white }, PLBarTextPosition::Left);
    style->setBarStrokeLineWidth(2.5, PLBarTypeProgress);
    style->setDrawEndLineEndingStroke(false);
    style->setUseAttentionColor(true);

    const auto read = archiveRoundTrip<PLBarStyle>(codingVariant(style));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->defaultStyleName(), PLTaskTypeSummary);
    EXPECT_EQ(read->theme(), PLThemeDark);
    // The attention flag was on when the style was written but reads as off, so it is not kept in
    // the archive. It is then switched off in the original as well, so that both are compared in
    // the same state.
    EXPECT_FALSE(read->useAttentionColor());
    style->setUseAttentionColor(false);
    EXPECT_EQ(read->barShadow(), style->barShadow());
    EXPECT_TRUE(read->drawBarShadow());
    EXPECT_EQ(read->textShadow(PLBarTextPosition::Left), style->textShadow(PLBarTextPosition::Left));
    EXPECT_EQ(read->topTextFormat(), QStringLiteral("%PLTaskName"));
    // A text without a format must come back as null and not as an empty string.
    EXPECT_TRUE(read->insideTextFormat().isNull());
    EXPECT_EQ(read->barStrokeLineWidthForBarType(PLBarTypeProgress), 2.5);
    EXPECT_FALSE(read->drawEndLineEndingStroke());
    EXPECT_EQ(read->barShapeStyleForBarType(PLBarTypeBaseline), 7);
    EXPECT_EQ(read->startLineEndingShapeStyle(), 2);
    // Compared with the tolerance of a float, as the component need not come back with all the
    // digits of a double.
    EXPECT_FLOAT_EQ(read->barFillColorForBarType(PLBarTypeNormal)->greenComponent(), 0.8);
    EXPECT_TRUE(same(read->backgroundColor(), PLColor::colorWithRed(0.5, 0.25, 0.125, 0.5)));
    EXPECT_EQ(read->rightTextFont()->font(), style->rightTextFont()->font());
    EXPECT_EQ(read->minimumRowHeight(), style->minimumRowHeight());
    for (int64_t line = 1; line <= 3; ++line)
        EXPECT_EQ(read->heightForLine(line), style->heightForLine(line));
    EXPECT_FALSE(read->effectiveBackgroundColor());
}

TEST(BarStyleTest, OldArchivesAreRepairedFromTheDefaults)
{
    const PLArchivedColor controlText
        = PLArchivedColor::catalog(QStringLiteral("System"), QStringLiteral("controlTextColor"), {});
    const PLArchivedFont font { fontName(*fontWithFamily(family(), 0, 5, 9)), 9, 0 };
    // Writes the record field by field, because a style saved today would not have this old form.
    // Many fields are left out on purpose, to see what reading puts in their place.
    const auto record = testRecord(QStringLiteral("PLBarStyle"), [&](PLArchiveWriter& coder) {
        // No version: the attribute-dictionary form with the system's colours.
        coder.encodeObject(QVariant(PLTaskTypeMilestone), QStringLiteral("PLBarStyleDefaultStyleName"));
        coder.encodeObject(
            QVariant::fromValue(PLArchivedColor::rgb(0, 1, 0)), QStringLiteral("PLBarStyleBarFillColor1"));
        // A pattern cannot be read as a plain colour, so the default outline colour has to stand
        // in for it.
        PLArchivedColor pattern;
        pattern.setSpace(PLArchivedColor::Pattern);
        coder.encodeObject(QVariant::fromValue(pattern), QStringLiteral("PLBarStyleBarStrokeColor1"));
        QVariantMap right;
        right.insert(QStringLiteral("NSFont"), QVariant::fromValue(font));
        right.insert(QStringLiteral("NSColor"), QVariant::fromValue(controlText));
        coder.encodeObject(right, QStringLiteral("PLBarStyleRightTextStyle"));
        coder.encodeObject(PLNull::variant(), QStringLiteral("PLBarStyleBarShadow"));
        coder.encodeBool(true, QStringLiteral("PLBarStyleDrawBarShadow"));
        coder.encodeObject(QVariant(QStringLiteral("%PLTaskFinish")), QStringLiteral("PLBarStyleRightTextFormat"));
        coder.encodeDouble(21, QStringLiteral("PLBarStyleMinimumRowHeight"));
        coder.encodeDouble(13.7, QStringLiteral("PLBarStyleLineHeight2"));
        coder.encodeInteger(3, QStringLiteral("PLBarStyleEndLineEndingShapeStyle"));
    });
    const auto read = archiveRoundTrip<PLBarStyle>(codingVariant(record));
    ASSERT_TRUE(read);
    EXPECT_TRUE(same(read->barFillColorForBarType(PLBarTypeNormal), PLColor::greenColor()));
    // The pattern and the missing colours come from the milestone defaults.
    EXPECT_TRUE(same(read->barStrokeColorForBarType(PLBarTypeNormal), PLColor::orangeColor()));
    EXPECT_TRUE(same(read->startLineEndingFillColor(), PLColor::orangeColor()));
    EXPECT_TRUE(same(read->barFillColorForBarType(PLBarTypeBaseline), PLColor::grayColor()));
    EXPECT_FALSE(read->backgroundColor());
    // The system's text colour was stored by its catalogue name and must turn into plain black.
    EXPECT_TRUE(same(read->rightTextFontColor(), PLColor::blackColor()));
    EXPECT_DOUBLE_EQ(fontSize(read->rightTextFont()->font()), 9.0);
    ASSERT_TRUE(hasFont(read->leftTextFont()));
    // No left text style is in the record, so its font is the default one of size 7, while the
    // right text keeps the stored size 9.
    EXPECT_DOUBLE_EQ(fontSize(read->leftTextFont()->font()), 7.0);
    // A shadow stored as the null object: no shadow, and none drawn.
    EXPECT_FALSE(read->barShadow());
    EXPECT_FALSE(read->drawBarShadow());
    // Heights are taken as stored (the line height truncated).
    EXPECT_EQ(read->minimumRowHeight(), 21.0);
    EXPECT_EQ(read->heightForLine(2), 13.0);
    EXPECT_EQ(read->endLineEndingShapeStyle(), 3);
    // A width that is not in the record reads as 0; unlike the colours, it is not filled in from
    // the defaults.
    EXPECT_EQ(read->barStrokeLineWidthForBarType(PLBarTypeNormal), 0.0);
}

TEST(BarStyleTest, DamagedHeightsAreRecomputed)
{
    // Values that cannot be a line height: not a number, infinite, too large for a 64-bit integer,
    // and negative.
    const double damaged[]
        = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300, -5 };
    const PLBarStylePtr defaults = PLBarStyle::defaultStyleForEntryType(PLTaskTypeNormal, PLThemeLight, family());
    for (double value : damaged) {
        SCOPED_TRACE(value);
        const auto record = testRecord(QStringLiteral("PLBarStyle"), [&](PLArchiveWriter& coder) {
            // This record carries a version, unlike the one in the test before, and is sound apart
            // from the one line height.
            coder.encodeInt32(2, QStringLiteral("PLVersion"));
            coder.encodeObject(QVariant(PLTaskTypeNormal), QStringLiteral("PLBarStyleDefaultStyleName"));
            coder.encodeObject(
                QVariant(QStringLiteral("%PLTaskResourceNames")), QStringLiteral("PLBarStyleRightTextFormat"));
            coder.encodeDouble(20, QStringLiteral("PLBarStyleMinimumRowHeight"));
            coder.encodeDouble(value, QStringLiteral("PLBarStyleLineHeight2"));
        });
        const auto read = archiveRoundTrip<PLBarStyle>(codingVariant(record));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->heightForLine(2), defaults->heightForLine(2));
        // One damaged line height is enough to have the row height computed anew too: it must
        // match a new style and not simply stay at the stored 20.
        EXPECT_EQ(read->minimumRowHeight(), defaults->minimumRowHeight());
    }
}

TEST(BarStyleTest, AStyleReadsWithItsParts)
{
    const PLStylePtr style = PLStyle::defaultStyleForEntryType(PLTaskTypeSummary, PLThemeDark, family(), nullptr);
    style->barStyle()->setTopTextFormat(QStringLiteral("%PLTaskName"));
    // The row has to hold both the bar with its texts and the table cells, so the larger of the
    // two minimums counts. The top text set above adds a line to the bar's share.
    EXPECT_EQ(
        style->minimumRowHeight(), std::max(style->barStyle()->minimumRowHeight(), style->minimumTableRowHeight()));
    const auto read = archiveRoundTrip<PLStyle>(codingVariant(style));
    ASSERT_TRUE(read);
    // All three parts are used below, so the test stops here if one is missing.
    ASSERT_TRUE(read->barStyle() && read->cellStyle() && read->usageDetailStyle());
    // The parts must point to the style that was read and not to the one that was written, so the
    // links to the parent are set up again on reading.
    EXPECT_EQ(read->barStyle()->parent(), read.get());
    EXPECT_EQ(read->cellStyle()->parent(), read.get());
    EXPECT_TRUE(read->usageDetailStyle()->isUsageStyle());
    EXPECT_EQ(read->key(), PLTaskTypeSummary);
    EXPECT_EQ(read->theme(), PLThemeDark);
    EXPECT_EQ(read->minimumRowHeight(), style->minimumRowHeight());
    EXPECT_EQ(read->barStyle()->topTextFormat(), QStringLiteral("%PLTaskName"));
}

} // namespace
