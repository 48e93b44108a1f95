/*
 * Holds the look of one kind of grid cell and keeps the data derived from it in step: text
 * attributes, minimum row height and effective background. The setters for colours, font and
 * shadow return early when nothing changes, then register the inverse, edit the values, rebuild
 * what depends on them and notify. The default factories start from a base style and apply what
 * differs for the type, with undo and notification off. The values sit in a block that copies
 * share until one side edits it, which makes copying and comparing cheap.
 */
#include "styles/PLCellStyle.h"

#include "model/project/PLApplicationValues.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLFontManager.h"
#include "platform/PLNull.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleTypes.h"

#include <QGuiApplication>
#include <QPalette>

#include <cmath>

namespace {

// Entries of the undo dictionary. The font entry also serves alone, as the undo value of a font
// family change.
const QString themeKey = QStringLiteral("PLCellStyleTheme");
const QString familyKey = QStringLiteral("PLCellStyleFontFamily");
const QString backgroundKey = QStringLiteral("PLCellStyleBackgroundColor");
const QString fontKey = QStringLiteral("PLCellStyleFont");
const QString textColorKey = QStringLiteral("PLCellStyleTextColor");
const QString shadowKey = QStringLiteral("PLCellStyleShadow");

constexpr double baseFontSize = 8.0;
// Also passed for the bold and italic fonts, where the mask asks for the trait.
constexpr int regularWeight = 5;

// The condensed trait is removed after the lookup, in case the family's bold match is a condensed
// face.
PLFontPtr boldFont(const QString& family)
{
    const PLFontPtr bold = PLFont::fontWithFamily(family, PLBoldFontMask, regularWeight, baseFontSize);
    return PLFont::fontWithFont(convertFontToNotHaveTrait(bold->font(), PLCondensedFontMask));
}

PLFontPtr italicFont(const QString& family)
{
    return PLFont::fontWithFamily(family, PLItalicFontMask, regularWeight, baseFontSize);
}

// The text colour of controls, which follows the system's appearance.
PLColorPtr controlTextColor()
{
    // The palette needs a QGuiApplication. With a plain QCoreApplication, or no application at
    // all, the cast gives null and the text is black.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return PLColor::colorWithColor(QGuiApplication::palette().color(QPalette::Active, QPalette::ButtonText));
    return PLColor::blackColor();
}

} // namespace

PLCellStyle::PLCellStyle()
    : PLCellStyle(PLThemeLight, interfaceFontFamily())
{ }

PLCellStyle::PLCellStyle(const QString& theme, const QString& fontFamily)
{
    m_theme = theme;
    m_fontFamily = fontFamily;
    m_defaultStyleName = PLTaskTypeNormal;
    m_effectiveBackgroundColor = PLColor::whiteColor();
    Values& values = m_values.edit();
    values.font = PLFont::fontWithFamily(fontFamily, 0, regularWeight, baseFontSize);
    values.fontColor = textColorForTheme(theme);
    m_attentionColor = PLColor::redColor();
    // Needs the font set above. The value is stored directly instead of through
    // updateMinimumRowHeight, which would also turn to a parent.
    values.minimumRowHeight = calcMinimumRowHeight();
    updateTextAttributes();
}

// Any theme other than the dark one, an unknown name included, gets the light theme's colour.
PLColorPtr PLCellStyle::textColorForTheme(const QString& theme)
{
    return theme == PLThemeDark ? PLColor::whiteColor() : PLColor::blackColor();
}

PLColorPtr PLCellStyle::secondaryTextColorForTheme(const QString& theme)
{
    return theme == PLThemeDark ? PLColor::lightGrayColor() : PLColor::grayColor();
}

// Sets just what differs from the base style and resets nothing, so it expects a newly constructed
// style. A type without a branch keeps the base look. The caller has to rebuild the derived data
// afterwards.
void PLCellStyle::applyDefaultRow(const QString& type)
{
    Values& values = m_values.edit();
    if (type == PLTaskTypeSummary || type == PLTaskTypeTrackingSummary) {
        values.font = boldFont(m_fontFamily);
    } else if (type == PLTaskTypeProjectSummary || type == PLTaskAssignmentsStyleType) {
        values.fontColor = secondaryTextColorForTheme(m_theme);
    } else if (type == PLTaskTypeTrackingProjectSummary) {
        values.font = boldFont(m_fontFamily);
        values.fontColor = secondaryTextColorForTheme(m_theme);
    } else if (type == PLAssignmentType) {
        values.font = italicFont(m_fontFamily);
    } else if (type == PLSummaryTitleStyleType) {
        // Larger than the 8-point base, so the row height computed by the constructor no longer
        // fits until the caller updates it.
        values.font = PLFont::fontWithFamily(m_fontFamily, 0, 4, 12);
    } else if (type == PLResourceAssignmentsStyleType) {
        values.fontColor = controlTextColor();
    } else if (type == PLKanbanBoxStyleType) {
        const PLColorPtr blue = PLColor::colorWithRed(29 / 255.0, 155 / 255.0, 246 / 255.0, 1);
        values.cellColor = defaultFillColor(blue);
        // The base text colour of the dark theme is white; with this line the box has black text
        // in both themes.
        if (m_theme == PLThemeDark)
            values.fontColor = PLColor::blackColor();
    }
}

PLCellStylePtr PLCellStyle::defaultStyleForEntryType(
    const QString& styleType, const QString& theme, const QString& fontFamily)
{
    // The two assignment types are accepted by name, apart from the styleTypes() list. Other
    // unknown names give null, which callers have to handle.
    if (!styleTypes().contains(styleType) && styleType != PLTaskAssignmentsStyleType
        && styleType != PLResourceAssignmentsStyleType)
        return nullptr;
    auto style = std::make_shared<PLCellStyle>(theme, fontFamily);
    style->m_registerUndo = style->m_notify = false;
    style->applyDefaultRow(styleType);
    style->m_defaultStyleName = styleType;
    // The constructor derived these for the base look, so they are rebuilt once the type's font
    // and colours are in place.
    style->updateTextAttributes();
    style->updateEffectiveBgColor();
    style->updateMinimumRowHeight();
    style->m_registerUndo = style->m_notify = true;
    return style;
}

// Does not go through applyDefaultRow, and the looks differ: a project summary is bold with the
// base text colour here, but regular with the secondary colour there.
PLCellStylePtr PLCellStyle::defaultUsageStyleForEntryType(
    const QString& styleType, const QString& theme, const QString& fontFamily)
{
    static const QStringList plain { PLTaskTypeNormal, PLTaskTypeMilestone, PLTaskTypeTrackingNormal,
        PLTaskTypeTrackingMilestone, PLResourceTypeMaterial, PLResourceTypeWork, PLResourceTypeCost };
    static const QStringList summaries { PLTaskTypeSummary, PLTaskTypeProjectSummary, PLTaskTypeTrackingSummary,
        PLTaskTypeTrackingProjectSummary };
    const bool isPlain = plain.contains(styleType);
    const bool isSummary = summaries.contains(styleType);
    if (!isPlain && !isSummary && styleType != PLAssignmentType)
        return nullptr;
    auto style = std::make_shared<PLCellStyle>(theme, fontFamily);
    style->m_registerUndo = style->m_notify = false;
    Values& values = style->m_values.edit();
    // With an alpha of 0.15 the view shows through, so the colour actually seen is worked out by
    // updateEffectiveBgColor below. Assignments get no fill.
    if (isPlain || isSummary)
        values.cellColor = PLColor::colorWithCalibratedWhite(0.4, 0.15);
    if (isSummary)
        values.font = boldFont(fontFamily);
    if (styleType == PLAssignmentType)
        values.font = italicFont(fontFamily);
    style->m_defaultStyleName = styleType;
    style->m_isUsageStyle = true;
    style->updateTextAttributes();
    style->updateEffectiveBgColor();
    style->updateMinimumRowHeight();
    style->m_registerUndo = style->m_notify = true;
    return style;
}

PLCellStylePtr PLCellStyle::copy() const
{
    // What a new cell style given these values through updateStyles holds, without building the default
    // font and text attributes first: the visible values (shared until one side changes them) and the
    // family from here, theme, style type, usage flag and attention settings of a new cell style.
    auto result = std::make_shared<PLCellStyle>(*this);
    result->m_theme = PLThemeLight;
    result->m_defaultStyleName = PLTaskTypeNormal;
    result->m_isUsageStyle = false;
    // Colours never change once made: every copy can hold the same red.
    static const PLColorPtr red = PLColor::redColor();
    result->m_attentionColor = red;
    // Without a cell colour the effective background goes back to the constructor's white. With
    // one, the value copied from this style stays.
    if (!cellColor())
        result->m_effectiveBackgroundColor = PLColor::whiteColor();
    // While in use, the attention colour is part of the shared text attributes, so they must be
    // rebuilt with the font colour. Otherwise they are already right and stay shared.
    if (m_useAttentionColor) {
        result->m_useAttentionColor = false;
        result->updateTextAttributes();
    }
    // Set outright, because this style may be copied while its own flags are off.
    result->m_registerUndo = result->m_notify = true;
    return result;
}

// Order matters: setCellColor recomputes the effective background from this style's own view, so
// the other style's value is stored after it.
void PLCellStyle::updateValues(const PLCellStyle& other)
{
    m_registerUndo = m_notify = false;
    m_theme = other.m_theme;
    m_fontFamily = other.m_fontFamily;
    setCellColor(other.cellColor());
    m_effectiveBackgroundColor = other.m_effectiveBackgroundColor;
    // The setters below rebuild the text attributes for what they change; the attention settings are
    // stored directly and need the rebuild only when they change.
    const bool attentionChanges = m_useAttentionColor != other.m_useAttentionColor
        || (other.m_useAttentionColor && m_attentionColor != other.m_attentionColor);
    // The comparison above must come before these two assignments, which make both sides alike.
    // Stored ahead of the setters, they also let each rebuild below pick the right text colour.
    m_attentionColor = other.m_attentionColor;
    m_useAttentionColor = other.m_useAttentionColor;
    m_defaultStyleName = other.m_defaultStyleName;
    m_isUsageStyle = other.m_isUsageStyle;
    setFont(other.font());
    setFontColor(other.fontColor());
    setShadow(other.shadow());
    // Covers the case where the font, colour and shadow are unchanged and the setters return
    // without a rebuild.
    if (attentionChanges)
        updateTextAttributes();
    // Both flags end up on, whatever they were at the start.
    m_registerUndo = m_notify = true;
}

void PLCellStyle::updateStyles(const PLCellStyle& other)
{
    Silently silently(*this);
    // Compares the colours themselves, while setCellColor compares pointers. An equal colour held
    // in another object therefore leaves the cell colour and effective background alone.
    if (!colorsEqual(cellColor(), other.cellColor())) {
        setCellColor(other.cellColor());
        m_effectiveBackgroundColor = other.m_effectiveBackgroundColor;
    }
    setFont(other.font());
    setFontColor(other.fontColor());
    setShadow(other.shadow());
    m_fontFamily = other.m_fontFamily;
    // Runs even if the setters all returned early, so the attributes match the values in any case.
    updateTextAttributes();
}

void PLCellStyle::setCellColor(const PLColorPtr& color)
{
    // Compares pointers: a new object with the same colour counts as a change and registers an
    // undo step.
    if (color == cellColor())
        return;
    // A copy, because cellColor() returns a reference into the values edited below.
    const PLColorPtr old = cellColor();
    // Undo calls this same setter with the old colour, which in turn registers the step back to
    // the new one.
    registerUndoStep(onSelf<PLCellStyle>(weakSelf<PLCellStyle>(), [old](PLCellStyle& s) { s.setCellColor(old); }),
        QStringLiteral("PLUndoActionSetCellStyleColor"));
    m_values.edit().cellColor = color;
    updateEffectiveBgColor();
    changed();
}

void PLCellStyle::setFontColor(const PLColorPtr& color)
{
    if (color == fontColor())
        return;
    const PLColorPtr old = fontColor();
    registerUndoStep(onSelf<PLCellStyle>(weakSelf<PLCellStyle>(), [old](PLCellStyle& s) { s.setFontColor(old); }),
        QStringLiteral("PLUndoActionSetCellStyleFontColor"));
    m_values.edit().fontColor = color;
    // The text colour does not affect the row height, so the attributes are the only derived data
    // to rebuild.
    updateTextAttributes();
    changed();
}

void PLCellStyle::setFont(const PLFontPtr& font)
{
    // The parameter hides the method of the same name, hence this->.
    if (font == this->font())
        return;
    const PLFontPtr old = this->font();
    registerUndoStep(onSelf<PLCellStyle>(weakSelf<PLCellStyle>(), [old](PLCellStyle& s) { s.setFont(old); }),
        QStringLiteral("PLUndoActionSetCellStyleFont"));
    m_values.edit().font = font;
    updateTextAttributes();
    // Comes after the edit, as the height is measured from the stored font.
    updateMinimumRowHeight();
    changed();
}

void PLCellStyle::setShadow(const std::optional<PLShadow>& shadow)
{
    // Unlike the colour and font setters, this compares the contents, so setting an equal shadow
    // does nothing.
    if (shadow == this->shadow())
        return;
    const std::optional<PLShadow> old = this->shadow();
    registerUndoStep(onSelf<PLCellStyle>(weakSelf<PLCellStyle>(), [old](PLCellStyle& s) { s.setShadow(old); }),
        QStringLiteral("PLUndoActionSetCellStyleShadow"));
    m_values.edit().shadow = shadow;
    updateTextAttributes();
    // The height itself depends on the font alone; the call also makes the parent recompute its
    // own.
    updateMinimumRowHeight();
    changed();
}

// Has no early return: each call registers one undo step for font, colour and shadow together,
// even if the attributes are the same. Missing attributes clear the old values: no font gives an
// empty PLFont, no foreground colour a null one.
void PLCellStyle::setTextAttributes(const PLTextAttributes& attributes)
{
    const PLTextAttributes old = textAttributes();
    registerUndoStep(onSelf<PLCellStyle>(weakSelf<PLCellStyle>(), [old](PLCellStyle& s) { s.setTextAttributes(old); }),
        QStringLiteral("PLUndoActionSetCellStyle"));
    // Cell texts are always 8 points, whatever size the attributes carry.
    Values& values = m_values.edit();
    values.font = attributes.hasFont() ? PLFont::fontWithFont(convertFontToSize(attributes.font(), baseFontSize))
                                       : std::make_shared<PLFont>();
    values.fontColor
        = attributes.hasForegroundColor() ? PLColor::colorWithColor(attributes.foregroundColor()) : nullptr;
    values.shadow = attributes.shadow();
    updateTextAttributes();
    updateMinimumRowHeight();
    changed();
}

void PLCellStyle::setAttentionColor(const PLColorPtr& color)
{
    m_attentionColor = color;
    // The texts show the attention colour only while it is in use.
    if (m_useAttentionColor)
        updateTextAttributes();
}

void PLCellStyle::setUseAttentionColor(bool use)
{
    m_useAttentionColor = use;
    updateTextAttributes();
}

// Starts from the present attributes, so properties other than font, colour and shadow survive the
// rebuild. Without a font the family property is cleared, or the previous family would stay
// behind.
void PLCellStyle::updateTextAttributes()
{
    // Built aside, so that attributes that come out the same stay shared with copies.
    PLTextAttributes attributes = textAttributes();
    if (hasFont(font()))
        attributes.setFont(font()->font());
    else
        attributes.character.clearProperty(QTextFormat::FontFamilies);
    // The attention colour wins only if it is both in use and set; a null one falls back to the
    // font colour. If that is null too, an invalid QColor is passed.
    const PLColorPtr& color = m_useAttentionColor && m_attentionColor ? m_attentionColor : fontColor();
    attributes.setForegroundColor(color ? color->color() : QColor());
    attributes.setShadow(shadow());
    m_values.set(&Values::textAttributes, std::move(attributes));
}

void PLCellStyle::updateEffectiveBgColor()
{
    m_effectiveBackgroundColor = effectiveColorOverView(cellColor());
}

// Ascender and descender are rounded up separately. With 7.2 and -1.3 the height is 8 + 2 + 4 =
// 14, where rounding their sum of 8.5 would give 13. The descender is negative below the baseline,
// hence the sign change.
double PLCellStyle::calcMinimumRowHeight() const
{
    if (!hasFont(font()))
        return 4.0;
    const PLFontMetrics metrics = fontMetrics(font()->font());
    return std::ceil(metrics.ascender) + std::ceil(-metrics.descender) + 4.0;
}

void PLCellStyle::updateMinimumRowHeight()
{
    // Does not look at m_notify: the parent is updated during silent changes too.
    m_values.set(&Values::minimumRowHeight, calcMinimumRowHeight());
    if (m_parent)
        m_parent->updateMinimumRowHeight();
}

// Header, summary title and summary label styles have notifications of their own, without a
// payload. The other types share one that carries this style, so receivers can tell which one
// changed.
void PLCellStyle::changed()
{
    if (!m_notify)
        return;
    if (m_defaultStyleName == PLHeaderStyleType)
        postToDocument(QStringLiteral("PLHeaderStyleDidChanged"));
    else if (m_defaultStyleName == PLSummaryTitleStyleType)
        postToDocument(QStringLiteral("PLSummaryTitleStyleDidChanged"));
    else if (m_defaultStyleName == PLSummaryLabelStyleType)
        postToDocument(QStringLiteral("PLSummaryLabelStyleDidChanged"));
    else
        postToDocument(QStringLiteral("PLCellStyleDidChange"), { { className(), selfVariant() } });
}

// The family is set first because both factories build their fonts from it. Theme, type and usage
// flag stay and select the defaults.
void PLCellStyle::resetStyles()
{
    m_fontFamily = interfaceFontFamily();
    const PLCellStylePtr defaults = m_isUsageStyle
        ? defaultUsageStyleForEntryType(m_defaultStyleName, m_theme, m_fontFamily)
        : defaultStyleForEntryType(m_defaultStyleName, m_theme, m_fontFamily);
    resetToDefaults(defaults, QStringLiteral("PLUndoActionResetCellStyle"), &PLCellStyle::changed);
}

void PLCellStyle::undoResetStyles(const PLCellStylePtr& snapshot)
{
    restoreSnapshot(snapshot, QStringLiteral("PLCellStyleDidChange"));
}

// A missing cell colour is left out, whereas a missing shadow is stored as a null marker.
// setUndoDictionary has to understand both forms.
QVariantMap PLCellStyle::undoDictionary() const
{
    QVariantMap dictionary;
    dictionary.insert(themeKey, m_theme);
    dictionary.insert(familyKey, m_fontFamily);
    if (cellColor())
        dictionary.insert(backgroundKey, codingVariant(cellColor()));
    dictionary.insert(fontKey, codingVariant(font()));
    dictionary.insert(textColorKey, codingVariant(fontColor()));
    dictionary.insert(shadowKey, shadow() ? QVariant::fromValue(*shadow()) : PLNull::variant());
    return dictionary;
}

void PLCellStyle::setUndoDictionary(const QVariantMap& dictionary)
{
    // Has to run before the assignments, while the state to return to is still in place.
    registerSnapshotUndo<PLCellStyle>();
    m_theme = dictionary.value(themeKey).toString();
    m_fontFamily = dictionary.value(familyKey).toString();
    // The values are written directly: the setters would register an undo step and notify for each
    // of them. The derived data is then rebuilt once, and one notification follows.
    Values& values = m_values.edit();
    values.cellColor = PLColor::colorWithColor(dictionary.value(backgroundKey));
    values.font = codingObject<PLFont>(dictionary.value(fontKey));
    values.fontColor = PLColor::colorWithColor(dictionary.value(textColorKey));
    // Anything that is not a PLShadow, such as the null marker or a missing entry, means no
    // shadow.
    const QVariant shadow = dictionary.value(shadowKey);
    values.shadow
        = shadow.metaType() == QMetaType::fromType<PLShadow>() ? std::optional(shadow.value<PLShadow>()) : std::nullopt;
    updateEffectiveBgColor();
    updateTextAttributes();
    updateMinimumRowHeight();
    changed();
}

void PLCellStyle::undoStyleChange(const QVariantMap& dictionary)
{
    applySnapshotForUndo<PLCellStyle>(dictionary);
}

// Does nothing without a font or when the font already has the family. Since the change is silent,
// undo is up to the caller, through the two methods below. The style's own m_fontFamily is not
// touched.
void PLCellStyle::changeFontFamily(const QString& family)
{
    if (!hasFont(font()) || font()->font().family() == family)
        return;
    std::optional<QFont> converted = convertFontToFamily(font()->font(), family);
    if (!converted)
        return;
    Silently silently(*this);
    setFont(PLFont::fontWithFont(*converted));
}

// The font is enough, because setFont rebuilds the text attributes and row height when it is put
// back.
QVariantMap PLCellStyle::undoValuesForChangeFontFamily() const
{
    return { { fontKey, codingVariant(font()) } };
}

void PLCellStyle::setUndoValuesForChangeFontFamily(const QVariantMap& values)
{
    Silently silently(*this);
    setFont(codingObject<PLFont>(values.value(fontKey)));
}

bool PLCellStyle::isEqual(const PLCellStyle& other) const
{
    // Copies that still share their values are equal without comparing them.
    if (this == &other || m_values.isSharedWith(other.m_values))
        return true;
    const Values& a = *m_values;
    const Values& b = *other.m_values;
    if (!colorsEqual(a.cellColor, b.cellColor))
        return false;
    // Two missing fonts are equal, and one missing font makes the styles differ. The check also
    // keeps a missing font from being dereferenced.
    const bool fonts = hasFont(a.font) == hasFont(b.font) && (!hasFont(a.font) || a.font->font() == b.font->font());
    // A null colour is compared as an invalid QColor, so two null colours are equal but null and
    // black are not.
    const bool textColors
        = (a.fontColor ? a.fontColor->color() : QColor()) == (b.fontColor ? b.fontColor->color() : QColor());
    return fonts && textColors && a.shadow == b.shadow;
}

void PLCellStyle::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLCellStyle>(className());
}
