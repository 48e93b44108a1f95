/*
 * Answers the layout and value questions of the style editors as plain results computed from the
 * arguments, with no state kept between calls. In the panel rules a custom style overrides
 * whatever the view contains, and plEntryPageArrangement takes its preview parts from
 * plPreviewVisibleParts. The cell pickers start from the first style's values and defaults and
 * fold each later style in, comparing by value through plColorsEqual and plFontsEqual. The
 * remaining functions map a bar part, a set of fonts, a colour, a row number or a caption text to
 * a single answer.
 */
#include "format/PLStyleEditRules.h"

#include "format/PLStylePreviewLayout.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/project/PLProject.h"
#include "platform/PLFontManager.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyle.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QFontDatabase>

#include <algorithm>

uint64_t plPreviewVisibleParts(const PLStyle* style, const PLContentViewDisplayConfig* config)
{
    if (!style)
        return 0;
    if (!config || style->isCustomStyle())
        return PLStylePreviewAllParts;
    // Boxes are tested before bars, so a view that reports both shows the box alone.
    // plAdvancedEditorArrangement uses the same precedence; change the two together or the preview
    // and the editors disagree.
    if (config->hasBoxes())
        return PLStylePreviewBox;
    if (config->hasBars())
        return PLStylePreviewCell | PLStylePreviewBar;
    return PLStylePreviewCell;
}

PLEntryPageArrangement plEntryPageArrangement(
    const PLStyle* style, const PLContentViewDisplayConfig* config, PLStyleEditorKind editor)
{
    PLEntryPageArrangement arrangement;
    if (!style) {
        // A view without a style leaves the page alone; neither hides everything.
        arrangement.unchanged = config != nullptr;
        return arrangement;
    }
    const bool advanced = editor == PLStyleEditorKind::Advanced;
    arrangement.previewShown = true;
    arrangement.globalShown = true;
    arrangement.simpleShown = !advanced;
    arrangement.advancedShown = advanced;
    // The two flags depend on the view in opposite ways: the notice needs one, the reset happens
    // only when there is none. The advanced editor without a view therefore gets neither.
    arrangement.simpleHiddenNotice = advanced && config;
    arrangement.simpleResetFirst = !advanced && !config;
    arrangement.visibleParts = plPreviewVisibleParts(style, config);
    return arrangement;
}

PLSimpleEditorSections plSimpleEditorSections(const PLStyle& style, const PLContentViewDisplayConfig* config)
{
    PLSimpleEditorSections sections;
    if (style.isCustomStyle()) {
        sections.name = sections.bar = sections.box = true;
        sections.barSeparator = sections.boxSeparator = true;
        return sections;
    }
    // Bars and boxes are independent here, unlike in the advanced rule: a view reporting both gets
    // both sections, and the text section appears only when neither is reported.
    const bool bars = config && config->hasBars();
    const bool boxes = config && config->hasBoxes();
    sections.text = !bars && !boxes;
    sections.bar = bars;
    sections.box = boxes;
    sections.barSeparator = sections.text;
    return sections;
}

PLAdvancedEditorArrangement plAdvancedEditorArrangement(const PLStyle* style, const PLContentViewDisplayConfig* config)
{
    PLAdvancedEditorArrangement arrangement;
    if (!style)
        return arrangement;
    arrangement.footer = true;
    if (style->isCustomStyle()) {
        arrangement.name = arrangement.cell = arrangement.bar = arrangement.box = true;
        arrangement.cellLine = arrangement.barLine = true;
    } else if (config && config->hasBoxes()) {
        arrangement.box = true;
    } else if (config && config->hasBars()) {
        arrangement.cell = arrangement.bar = true;
        arrangement.cellLine = true;
    } else {
        arrangement.cell = true;
    }
    return arrangement;
}

PLBarPartTab plBarPartTab(uint64_t part)
{
    // The enum has a fixed underlying type, so casting any uint64_t to it is well defined; values
    // such as 2 or 12 match no case and reach the default.
    switch (PLBarPart(part)) {
    case PLBarPart::NormalBar:
    case PLBarPart::ProgressBar:
    case PLBarPart::BaselineBar:
        return PLBarPartTab::Bar;
    case PLBarPart::Start:
    case PLBarPart::End:
        return PLBarPartTab::LineEnding;
    case PLBarPart::LeftText:
    case PLBarPart::TopText:
    case PLBarPart::InsideText:
    case PLBarPart::BottomText:
    case PLBarPart::RightText:
        return PLBarPartTab::Text;
    default:
        return PLBarPartTab::General;
    }
}

int32_t plBarPartBarType(uint64_t part)
{
    if (part == uint64_t(PLBarPart::ProgressBar))
        return 1;
    if (part == uint64_t(PLBarPart::BaselineBar))
        return 2;
    // Endings, texts and unknown parts end here too, so 0 does not by itself mean that the part is
    // the normal bar.
    return 0;
}

std::optional<PLBarPartText> plBarPartText(uint64_t part)
{
    // The two enums run in different orders, so this cannot be a subtraction: part 5 is the top
    // text, numbered 2, while 5 - 4 would give 1, the right text.
    switch (PLBarPart(part)) {
    case PLBarPart::LeftText:
        return PLBarPartText::Left;
    case PLBarPart::TopText:
        return PLBarPartText::Top;
    case PLBarPart::InsideText:
        return PLBarPartText::Inside;
    case PLBarPart::BottomText:
        return PLBarPartText::Bottom;
    case PLBarPart::RightText:
        return PLBarPartText::Right;
    default:
        return std::nullopt;
    }
}

bool plBarPartIsSelectable(uint64_t part)
{
    return part != 2;
}

PLCommonTextFont plCommonTextFont(const QList<QFont>& fonts)
{
    PLCommonTextFont common;
    // The call to first() below needs a non-empty list; no fonts means empty names and size 0.
    if (fonts.isEmpty())
        return common;
    const QFont& first = fonts.first();
    const auto allShare = [&fonts](auto value) {
        return std::all_of(
            fonts.begin(), fonts.end(), [&](const QFont& font) { return value(font) == value(fonts.first()); });
    };
    // The family gates the rest: fonts of two families return here with face and size unset, even
    // if both are bold and equally large.
    if (!allShare([](const QFont& font) { return font.family(); }))
        return common;
    common.family = first.family();
    // The face as the font database names it ("Bold", "Italic"), whatever the size.
    const auto face = [](const QFont& font) { return QFontDatabase::styleString(font); };
    if (allShare(face))
        common.face = face(first);
    // Sizes as the styles measure them: the bar texts' fonts are sized in pixels.
    if (allShare([](const QFont& font) { return fontSize(font); }))
        common.size = fontSize(first);
    return common;
}

QColor plFillForStrokeColor(int32_t barType, const QColor& stroke)
{
    if (barType != 0)
        return stroke;
    const QColor rgb = stroke.toRgb();
    // Moves a component 80 percent of its remaining distance to 1: 0 becomes 0.8, 0.5 becomes 0.9
    // and 1 stays 1. Alpha bypasses this and is kept.
    const auto toWhite = [](double component) { return component + (1.0 - component) * 0.8; };
    return QColor::fromRgbF(
        float(toWhite(rgb.redF())), float(toWhite(rgb.greenF())), float(toWhite(rgb.blueF())), rgb.alphaF());
}

PLColumnStyleGroup plColumnStyleGroup(const QString& identifier)
{
    // The prefix comparison is case-sensitive, so an identifier beginning with "pltask" belongs to
    // no group.
    if (identifier.startsWith(QLatin1String("PLTask")))
        return PLColumnStyleGroup::Task;
    if (identifier.startsWith(QLatin1String("PLResource")))
        return PLColumnStyleGroup::Resource;
    if (identifier.startsWith(QLatin1String("PLAssignment")))
        return PLColumnStyleGroup::Assignment;
    return PLColumnStyleGroup::None;
}

int plRowAfterColumnStyleRemoval(int firstSelectedRow, int newRowCount, const std::function<bool(int)>& isHeading)
{
    // With row 5 selected first and 4 rows left, 4 is clamped to 3, then becomes 2 if row 3 is a
    // heading. An empty list clamps to -1, which skips the heading test and is raised to 0 at the
    // end. Only one step back is taken, however many headings stand together.
    int row = firstSelectedRow <= 1 ? 0 : firstSelectedRow - 1;
    row = std::min(row, newRowCount - 1);
    if (row >= 0 && isHeading && isHeading(row))
        --row;
    return std::max(row, 0);
}

int plBarTypeEntryForLineEndings(int64_t startShape, int64_t endShape)
{
    // The pair is ordered: 0/3 is entry 2, while 3/0 matches nothing and gives -1.
    if (startShape == 0 && endShape == 0)
        return 0;
    if (startShape == 2 && endShape == 2)
        return 1;
    if (startShape == 0 && endShape == 3)
        return 2;
    return -1;
}

QStringList plTaskColumnCaptions(const PLProject* project)
{
    QStringList captions;
    if (!project || !project->taskColumns())
        return captions;
    // plIndexOfCaption answers with positions in the list it is given, so skipping a column here
    // would shift those indices against the sorted columns.
    for (const PLColumnDescriptionPtr& column : project->taskColumns()->sortedColumns())
        captions.append(column->caption());
    return captions;
}

int plIndexOfCaption(const QStringList& captions, const QString& text)
{
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < captions.size(); ++i) {
        if (captions[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString plCompletedCaption(const QStringList& captions, const QString& typed)
{
    // Every caption starts with the empty string, so without this return an emptied field would
    // complete to the first caption.
    if (typed.isEmpty())
        return typed;
    for (const QString& caption : captions) {
        // The caption comes back in its own spelling: "na" becomes "Name". The earliest match
        // wins, even when a later caption equals the typed text exactly.
        if (caption.startsWith(typed, Qt::CaseInsensitive))
            return caption;
    }
    return typed;
}

bool plColorsEqual(const PLColorPtr& a, const PLColorPtr& b)
{
    // Settles the null cases, so the comparison below dereferences only when both objects exist.
    if (!a || !b)
        return !a && !b;
    return a == b || a->color() == b->color();
}

bool plFontsEqual(const PLFontPtr& a, const PLFontPtr& b)
{
    if (!a || !b)
        return !a && !b;
    return a == b || a->font() == b->font();
}

std::shared_ptr<PLCellStyle> plCellStyleDefaults(const PLCellStyle& style, bool usageDefaults)
{
    if (usageDefaults && style.isUsageStyle())
        return PLCellStyle::defaultUsageStyleForEntryType(style.defaultStyleName(), style.theme(), style.fontFamily());
    return PLCellStyle::defaultStyleForEntryType(style.defaultStyleName(), style.theme(), style.fontFamily());
}

namespace {

/// Folds one more style's value into a shown value: a difference (or an earlier one) leaves none.
template <class T, class Equal> void foldPickerValue(T& shown, bool& multiple, const T& value, Equal equal)
{
    // An empty shown value is ambiguous: it can mean that no style has one or that the styles
    // differ. The flag tells the two apart, and once set it is not cleared here: red, blue, blue
    // ends as none with multiple true.
    if (!multiple && equal(shown, value))
        return;
    multiple = true;
    shown = T {};
}

} // namespace

PLCellStylePickerValues plCellStylePickerValues(const QList<std::shared_ptr<PLCellStyle>>& styles)
{
    PLCellStylePickerValues values;
    // A null first style leaves everything empty, even if later entries are valid; null entries
    // further on are merely skipped.
    if (styles.isEmpty() || !styles.first())
        return values;
    // Usage defaults are requested only for a lone style. With several, the first style's defaults
    // must come from the same standard source as those fetched in the loop, or the comparison
    // would mix two kinds.
    const bool single = styles.size() == 1;
    const auto fill = [](const PLCellStyle* style, PLColorPtr& fontColor, PLColorPtr& cellColor, PLFontPtr& font,
                          std::optional<PLShadow>& shadow) {
        fontColor = style ? style->fontColor() : nullptr;
        cellColor = style ? style->cellColor() : nullptr;
        font = style ? style->font() : nullptr;
        shadow = style ? style->shadow() : std::nullopt;
    };
    const PLCellStyle& first = *styles.first();
    fill(&first, values.fontColor, values.cellColor, values.font, values.shadow);
    const auto firstDefaults = plCellStyleDefaults(first, single);
    fill(firstDefaults.get(), values.defaultFontColor, values.defaultCellColor, values.defaultFont,
        values.defaultShadow);
    const auto sameShadow = [](const std::optional<PLShadow>& a, const std::optional<PLShadow>& b) { return a == b; };
    for (qsizetype i = 1; i < styles.size(); ++i) {
        if (!styles[i])
            continue;
        PLColorPtr fontColor, cellColor;
        PLFontPtr font;
        std::optional<PLShadow> shadow;
        fill(styles[i].get(), fontColor, cellColor, font, shadow);
        foldPickerValue(values.fontColor, values.fontColorMultiple, fontColor, plColorsEqual);
        foldPickerValue(values.cellColor, values.cellColorMultiple, cellColor, plColorsEqual);
        foldPickerValue(values.font, values.fontMultiple, font, plFontsEqual);
        foldPickerValue(values.shadow, values.shadowMultiple, shadow, sameShadow);
        const auto defaults = plCellStyleDefaults(*styles[i], false);
        // Overwrites the locals that held this style's current values, so the four folds above
        // have to come first. A null default style fills in empty values, which then count as a
        // difference against present ones.
        fill(defaults.get(), fontColor, cellColor, font, shadow);
        foldPickerValue(values.defaultFontColor, values.fontColorMultipleDefaults, fontColor, plColorsEqual);
        foldPickerValue(values.defaultCellColor, values.cellColorMultipleDefaults, cellColor, plColorsEqual);
        foldPickerValue(values.defaultFont, values.fontMultipleDefaults, font, plFontsEqual);
        foldPickerValue(values.defaultShadow, values.shadowMultipleDefaults, shadow, sameShadow);
    }
    return values;
}
