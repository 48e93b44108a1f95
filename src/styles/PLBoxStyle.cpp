/*
 * Holds the look of one box: shape, outline, fill, fonts, text colour and shadow, plus the text
 * attributes and box size worked out from them. The stored values sit in m_values, which copies
 * share until one side edits it, so writes go through edit() or set(). A typical setter captures
 * the old value, registers an undo step that calls the same setter with it, stores the new value,
 * refreshes what depends on it and ends in changed(). Attention colours lie outside the shared
 * values and are mixed in when colours are read or text attributes are rebuilt. Bulk changes mute
 * the setters first, then run them one after another.
 */
#include "styles/PLBoxStyle.h"

#include "model/project/PLApplicationValues.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLFontManager.h"
#include "styles/PLStyleTypes.h"

#include <cmath>

namespace {

// These keys tie undoDictionary() to setUndoDictionary(): a value written under one key must be
// read back under the same one. fontKey also serves the font family undo values.
const QString themeKey = QStringLiteral("PLBoxStyleTheme");
const QString familyKey = QStringLiteral("PLBoxStyleFontFamily");
const QString shapeKey = QStringLiteral("PLBoxStyleBoxShapeType");
const QString drawStrokeKey = QStringLiteral("PLBoxStyleDrawStroke");
const QString drawFillKey = QStringLiteral("PLBoxStyleDrawFill");
const QString strokeColorKey = QStringLiteral("PLBoxStyleStrokeColor");
const QString fillColorKey = QStringLiteral("PLBoxStyleFillColor");
const QString titleFontKey = QStringLiteral("PLBoxStyleTitleFont");
const QString fontKey = QStringLiteral("PLBoxStyleFont");
const QString fontColorKey = QStringLiteral("PLBoxStyleFontColor");
const QString shadowKey = QStringLiteral("PLBoxStyleShadow");

const QString textStyleAction = QStringLiteral("PLUndoActionSetBoxStyleTextStyle");
const QString strokeColorAction = QStringLiteral("PLUndoActionSetBoxStyleStrokeColor");

// Used both for the fonts a new style builds and as the size to which setTextAttributes() brings
// any incoming font.
constexpr double baseFontSize = 8.0;
constexpr int baseFontWeight = 4;
constexpr double boxWidth = 220.0;

PLColorPtr baseBlue()
{
    return PLColor::colorWithRed(29 / 255.0, 155 / 255.0, 246 / 255.0, 1);
}

QVariant colorVariant(const PLColorPtr& color)
{
    return color ? codingVariant(color) : QVariant();
}

// An invalid value leaves its key out of the map, so reading it back with value() yields an
// invalid QVariant again and "not set" survives the round trip.
void insertIfSet(QVariantMap& map, const QString& key, const QVariant& value)
{
    if (value.isValid())
        map.insert(key, value);
}

std::optional<PLShadow> shadowFrom(const QVariant& value)
{
    // Only a variant holding exactly a PLShadow counts; a missing key or another type means no
    // shadow, and no conversion is tried.
    if (value.metaType() == QMetaType::fromType<PLShadow>())
        return value.value<PLShadow>();
    return std::nullopt;
}

} // namespace

// Without a usable font the same pointer comes back unchanged, so a null font gives a null title
// font.
PLFontPtr PLBoxStyle::boldFontOf(const PLFontPtr& font)
{
    if (!hasFont(font))
        return font;
    return PLFont::fontWithFont(convertFontToHaveTrait(font->font(), PLBoldFontMask));
}

PLBoxStyle::PLBoxStyle()
    : PLBoxStyle(PLThemeLight, interfaceFontFamily())
{ }

PLBoxStyle::PLBoxStyle(const QString& theme, const QString& fontFamily)
{
    m_theme = theme;
    m_fontFamily = fontFamily;
    m_defaultStyleName = PLTaskTypeNormal;
    m_attentionColor = PLColor::redColor();
    Values& values = m_values.edit();
    values.strokeColor = baseBlue();
    values.fillColor = defaultFillColor(values.strokeColor);
    values.font = PLFont::fontWithFamily(fontFamily, 0, baseFontWeight, baseFontSize);
    values.titleFont = PLFont::fontWithFamily(fontFamily, PLBoldFontMask, baseFontWeight, baseFontSize);
    values.fontColor = PLColor::blackColor();
    // The order matters: makeAttributes() wipes both attribute sets, updateTextAttributes() then
    // fills in the fonts and colour stored above, and updateBoxSize() measures the detail font.
    makeAttributes();
    updateTextAttributes();
    updateBoxSize();
}

void PLBoxStyle::makeAttributes()
{
    Values& values = m_values.edit();
    values.textAttributes = PLTextAttributes();
    // The paragraph setting is written only here; updateTextAttributes() starts from the existing
    // attributes and so carries it along.
    values.textAttributes.paragraph = clippingParagraph(Qt::AlignLeft);
    values.titleTextAttributes = values.textAttributes;
}

// Picks outline and shape by type and derives the fill from the outline. Both summary types share
// one shape and differ only in colour, black against gray.
PLBoxStylePtr PLBoxStyle::defaultStyleForEntryType(
    const QString& styleType, const QString& theme, const QString& fontFamily)
{
    PLColorPtr outline;
    int32_t shape = PLBoxStyleShapeTypeTask;
    if (styleType == PLTaskTypeNormal) {
        outline = baseBlue();
    } else if (styleType == PLTaskTypeMilestone) {
        outline = PLColor::orangeColor();
        shape = PLBoxStyleShapeTypeMilestone;
    } else if (styleType == PLTaskTypeSummary) {
        outline = PLColor::blackColor();
        shape = PLBoxStyleShapeTypeSummary;
    } else if (styleType == PLTaskTypeProjectSummary) {
        outline = PLColor::grayColor();
        shape = PLBoxStyleShapeTypeSummary;
    } else {
        return nullptr;
    }
    auto style = std::make_shared<PLBoxStyle>(theme, fontFamily);
    // Both flags are off while the new style is filled through its ordinary setters, so that
    // building defaults does not behave like a user's edit; they go back on before the style is
    // handed out.
    style->m_registerUndo = style->m_notify = false;
    style->setBoxShapeType(shape);
    style->setFillColor(defaultFillColor(outline));
    style->setStrokeColor(outline);
    style->m_defaultStyleName = styleType;
    style->m_registerUndo = style->m_notify = true;
    return style;
}

PLBoxStylePtr PLBoxStyle::copy() const
{
    // What a new box style given these values through updateValues holds, without building the default
    // fonts and text attributes first: the colours as the getters answer them, the title font the bold
    // form of the font, the dates with time and the style type of a new box style. The values stay
    // shared with this box style until one of the two changes them.
    auto result = std::make_shared<PLBoxStyle>(*this);
    // Reading through the getters turns attention colours that are in use into the stored colours
    // of the copy.
    result->m_values.set(&Values::strokeColor, strokeColor());
    result->m_values.set(&Values::fillColor, fillColor());
    result->m_datesHaveTime = true;
    result->m_defaultStyleName = PLTaskTypeNormal;
    const PLFontPtr& font = this->font();
    const PLFontPtr& titleFont = this->titleFont();
    // A title font of the same value is shared, sparing the attributes their rebuild; a title font made
    // here or read with its font is already the font's bold form, so that needs no conversion.
    if (!m_values->titleIsBoldFont) {
        const PLFontPtr title = boldFontOf(font);
        // Fonts are compared by value here, not by pointer, and a missing font on either side
        // counts as different.
        if (!hasFont(title) || !hasFont(titleFont) || title->font() != titleFont->font()) {
            Values& values = result->m_values.edit();
            values.titleFont = title;
            values.titleIsBoldFont = true;
            // Only the title font changed, so the text attributes need a rebuild but the box size,
            // measured from the detail font, does not.
            result->updateTextAttributes();
        }
    }
    result->m_registerUndo = result->m_notify = true;
    return result;
}

void PLBoxStyle::updateValues(const PLBoxStyle& other)
{
    m_registerUndo = m_notify = false;
    m_theme = other.m_theme;
    m_fontFamily = other.m_fontFamily;
    setBoxShapeType(other.boxShapeType());
    setDrawStroke(other.drawStroke());
    setDrawFill(other.drawFill());
    // The outline must come before the fill, because setStrokeColor() also overwrites the fill
    // with one derived from the outline. Swapped, a fill chosen on its own would be lost.
    setStrokeColor(other.strokeColor());
    setFillColor(other.fillColor());
    m_attentionColor = other.m_attentionColor;
    m_useAttentionColor = other.m_useAttentionColor;
    setFont(other.font());
    setFontColor(other.fontColor());
    setShadow(other.shadow());
    // setFont(), setFontColor() and setShadow() return early when nothing differs, yet the
    // attention fields assigned above also affect the text colour, so the rebuild is done here in
    // any case.
    updateTextAttributes();
    updateBoxSize();
    // Both flags end up on, whatever they were before the call.
    m_registerUndo = m_notify = true;
}

void PLBoxStyle::updateStyles(const PLBoxStyle& other)
{
    Silently silently(*this);
    setBoxShapeType(other.boxShapeType());
    setDrawStroke(other.drawStroke());
    setDrawFill(other.drawFill());
    // As in updateValues(), outline first and fill second, or the other style's own fill would be
    // replaced by a derived one.
    setStrokeColor(other.strokeColor());
    setFillColor(other.fillColor());
    m_fontFamily = other.m_fontFamily;
    setFont(other.font());
    setFontColor(other.fontColor());
    setShadow(other.shadow());
    updateTextAttributes();
}

void PLBoxStyle::setBoxShapeType(int32_t shape)
{
    // The old value is read before the store, and the undo step runs this same setter, which in
    // turn registers the step back.
    const int32_t old = boxShapeType();
    registerUndoStep(onSelf<PLBoxStyle>(weakSelf<PLBoxStyle>(), [old](PLBoxStyle& s) { s.setBoxShapeType(old); }),
        QStringLiteral("PLUndoActionSetBoxStyleShape"));
    m_values.set(&Values::boxShapeType, shape);
    changed();
}

void PLBoxStyle::setDrawStroke(bool draw)
{
    const bool old = drawStroke();
    registerUndoStep(onSelf<PLBoxStyle>(weakSelf<PLBoxStyle>(), [old](PLBoxStyle& s) { s.setDrawStroke(old); }),
        QStringLiteral("PLUndoActionSetBoxStyleDrawStroke"));
    m_values.set(&Values::drawStroke, draw);
    changed();
}

void PLBoxStyle::setDrawFill(bool draw)
{
    const bool old = drawFill();
    registerUndoStep(onSelf<PLBoxStyle>(weakSelf<PLBoxStyle>(), [old](PLBoxStyle& s) { s.setDrawFill(old); }),
        QStringLiteral("PLUndoActionSetBoxStyleDrawFill"));
    m_values.set(&Values::drawFill, draw);
    changed();
}

PLColorPtr PLBoxStyle::strokeColor() const
{
    // With the flag on, the attention colour is returned even when it is null; there is no
    // fallback to the stored outline.
    return m_useAttentionColor ? m_attentionColor : m_values->strokeColor;
}

PLColorPtr PLBoxStyle::fillColor() const
{
    return m_useAttentionColor ? defaultFillColor(m_attentionColor) : m_values->fillColor;
}

PLColorPtr PLBoxStyle::strokeColor(const PLColorPtr& attention) const
{
    // This overload and its fill counterpart look only at the argument. A null argument gives the
    // stored colour even while m_useAttentionColor is on.
    return attention ? attention : m_values->strokeColor;
}

PLColorPtr PLBoxStyle::fillColor(const PLColorPtr& attention) const
{
    return attention ? defaultFillColor(attention) : m_values->fillColor;
}

// Outline and fill are recorded together because setStrokeColor() changes both; undoing the
// outline alone would leave the derived fill behind. A null colour is simply absent from the
// record.
QVariantMap PLBoxStyle::strokeColorRecord() const
{
    QVariantMap record;
    insertIfSet(record, QStringLiteral("StrokeColor"), colorVariant(strokeColor()));
    insertIfSet(record, QStringLiteral("FillColor"), colorVariant(fillColor()));
    return record;
}

void PLBoxStyle::setStrokeColor(const PLColorPtr& color)
{
    const QVariantMap record = strokeColorRecord();
    registerUndoStep(onSelf<PLBoxStyle>(weakSelf<PLBoxStyle>(), [record](PLBoxStyle& s) { s.undoStrokeColor(record); }),
        strokeColorAction);
    Values& values = m_values.edit();
    values.strokeColor = color;
    // Replaces any fill set earlier. A caller that wants its own fill must call setFillColor()
    // afterwards.
    values.fillColor = defaultFillColor(color);
    changed();
}

void PLBoxStyle::undoStrokeColor(const QVariantMap& record)
{
    // Taken before the overwrite, since it becomes the record for the opposite step; this one
    // method thus serves both undo and redo.
    const QVariantMap current = strokeColorRecord();
    Values& values = m_values.edit();
    values.strokeColor = PLColor::colorWithColor(record.value(QStringLiteral("StrokeColor")));
    values.fillColor = PLColor::colorWithColor(record.value(QStringLiteral("FillColor")));
    registerUndoStepAlways(
        onSelf<PLBoxStyle>(weakSelf<PLBoxStyle>(), [current](PLBoxStyle& s) { s.undoStrokeColor(current); }),
        strokeColorAction);
    // Posted directly and not through changed(), so the notification goes out whatever m_notify
    // says.
    postToDocument(QStringLiteral("PLBoxStyleDidChange"), { { className(), selfVariant() } });
}

void PLBoxStyle::setFillColor(const PLColorPtr& color)
{
    const PLColorPtr old = fillColor();
    registerUndoStep(onSelf<PLBoxStyle>(weakSelf<PLBoxStyle>(), [old](PLBoxStyle& s) { s.setFillColor(old); }),
        QStringLiteral("PLUndoActionSetBoxStyleFillColor"));
    m_values.set(&Values::fillColor, color);
    changed();
}

void PLBoxStyle::setFont(const PLFontPtr& font)
{
    // Compares the held pointers: a different object with an equal font still goes through the
    // whole update and registers a step.
    if (font == this->font())
        return;
    const PLFontPtr old = this->font();
    registerUndoStep(
        onSelf<PLBoxStyle>(weakSelf<PLBoxStyle>(), [old](PLBoxStyle& s) { s.setFont(old); }), textStyleAction);
    Values& values = m_values.edit();
    values.font = font;
    // The title font follows the detail font each time, so a separately restored title font is
    // dropped here. Undo needs only the old detail font for the same reason.
    values.titleFont = boldFontOf(font);
    values.titleIsBoldFont = true;
    updateTextAttributes();
    updateBoxSize();
    changed();
}

void PLBoxStyle::setFontColor(const PLColorPtr& color)
{
    if (color == fontColor())
        return;
    const PLColorPtr old = fontColor();
    registerUndoStep(
        onSelf<PLBoxStyle>(weakSelf<PLBoxStyle>(), [old](PLBoxStyle& s) { s.setFontColor(old); }), textStyleAction);
    m_values.edit().fontColor = color;
    updateTextAttributes();
    changed();
}

void PLBoxStyle::setShadow(const std::optional<PLShadow>& shadow)
{
    if (shadow == this->shadow())
        return;
    const std::optional<PLShadow> old = this->shadow();
    registerUndoStep(
        onSelf<PLBoxStyle>(weakSelf<PLBoxStyle>(), [old](PLBoxStyle& s) { s.setShadow(old); }), textStyleAction);
    m_values.edit().shadow = shadow;
    updateTextAttributes();
    updateBoxSize();
    changed();
}

void PLBoxStyle::setTextAttributes(const PLTextAttributes& attributes)
{
    // A copy rather than a reference, because the edits below would otherwise change the
    // attributes that undo has to bring back.
    const PLTextAttributes old = textAttributes();
    Values& values = m_values.edit();
    if (attributes.hasFont()) {
        // The incoming size is discarded: a 14-point font is stored at 8 points. Without a font in
        // the attributes both fonts stay as they are.
        values.font = PLFont::fontWithFont(convertFontToSize(attributes.font(), baseFontSize));
        values.titleFont = boldFontOf(values.font);
        values.titleIsBoldFont = true;
    }
    // Unlike the font, a missing foreground colour is not ignored but clears the stored text
    // colour; the shadow is likewise replaced in every case.
    values.fontColor
        = attributes.hasForegroundColor() ? PLColor::colorWithColor(attributes.foregroundColor()) : nullptr;
    values.shadow = attributes.shadow();
    registerUndoStep(onSelf<PLBoxStyle>(weakSelf<PLBoxStyle>(), [old](PLBoxStyle& s) { s.setTextAttributes(old); }),
        textStyleAction);
    updateTextAttributes();
    updateBoxSize();
    changed();
}

void PLBoxStyle::setAttentionColor(const PLColorPtr& color)
{
    m_attentionColor = color;
    // The texts show the attention colour only while it is in use.
    if (m_useAttentionColor)
        updateTextAttributes();
}

void PLBoxStyle::setUseAttentionColor(bool use)
{
    // Switching attention on or off is a display state: it rebuilds the text colours but registers
    // no undo step and does not call changed().
    m_useAttentionColor = use;
    updateTextAttributes();
}

void PLBoxStyle::updateTextAttributes()
{
    // Built aside, so that attributes that come out the same stay shared with copies.
    PLTextAttributes text = textAttributes();
    PLTextAttributes title = titleTextAttributes();
    // When a font is missing, the attributes keep the font they already had.
    if (hasFont(font()))
        text.setFont(font()->font());
    if (hasFont(titleFont()))
        title.setFont(titleFont()->font());
    // Attention tints the text only if the flag is on and a colour is set. With a null attention
    // colour the text falls back to the font colour, though strokeColor() then answers null.
    const PLColorPtr& color = m_useAttentionColor && m_attentionColor ? m_attentionColor : fontColor();
    for (PLTextAttributes* attributes : { &text, &title }) {
        // A null colour becomes an invalid QColor.
        attributes->setForegroundColor(color ? color->color() : QColor());
        attributes->setShadow(shadow());
    }
    m_values.set(&Values::textAttributes, std::move(text));
    m_values.set(&Values::titleTextAttributes, std::move(title));
}

void PLBoxStyle::updateBoxSize()
{
    const PLFontMetrics metrics = fontMetrics(hasFont(font()) ? font()->font() : QFont());
    // The descender is negated because it is expected below zero. With ascender 8.3 and descender
    // -2.1 a line is 9 + 3 + 5 = 17, so the box is 220 by 68 and minimumRowHeight() gives 78.
    // Rounding each part up keeps the height whole.
    const double line = std::ceil(metrics.ascender) + std::ceil(-metrics.descender) + 5;
    m_values.set(&Values::boxSize, QSizeF(boxWidth, line * 4));
}

void PLBoxStyle::changed()
{
    if (m_notify)
        postToDocument(QStringLiteral("PLBoxStyleDidChange"), { { className(), selfVariant() } });
}

void PLBoxStyle::changeFontFamily(const QString& family)
{
    // A font already of the family stays the same value, so that copies keep comparing equal.
    if (!hasFont(font()) || font()->font().family() == family)
        return;
    std::optional<QFont> converted = convertFontToFamily(font()->font(), family);
    // If the conversion yields no font, the style is left untouched.
    if (!converted)
        return;
    Silently silently(*this);
    setFont(PLFont::fontWithFont(*converted));
}

QVariantMap PLBoxStyle::undoValuesForChangeFontFamily() const
{
    // The detail font is enough, since setFont() derives the title font again when the value is
    // put back.
    return { { fontKey, codingVariant(font()) } };
}

void PLBoxStyle::setUndoValuesForChangeFontFamily(const QVariantMap& values)
{
    Silently silently(*this);
    setFont(codingObject<PLFont>(values.value(fontKey)));
}

void PLBoxStyle::resetStyles()
{
    // The family is set first because the defaults below are built from it; theme and style type
    // are kept and decide which defaults apply.
    m_fontFamily = interfaceFontFamily();
    const PLBoxStylePtr defaults = defaultStyleForEntryType(m_defaultStyleName, m_theme, m_fontFamily);
    resetToDefaults(defaults, QStringLiteral("PLUndoActionResetBoxStyle"), &PLBoxStyle::changed);
}

void PLBoxStyle::undoResetStyles(const PLBoxStylePtr& snapshot)
{
    restoreSnapshot(snapshot, QStringLiteral("PLBoxStyleDidChange"));
}

QVariantMap PLBoxStyle::undoDictionary() const
{
    QVariantMap dictionary;
    insertIfSet(dictionary, themeKey, m_theme.isNull() ? QVariant() : QVariant(m_theme));
    insertIfSet(dictionary, familyKey, m_fontFamily.isNull() ? QVariant() : QVariant(m_fontFamily));
    // Reads the stored values instead of the colour getters, so attention colours never enter the
    // snapshot. Text attributes and box size are left out because they can be rebuilt.
    const Values& values = *m_values;
    dictionary.insert(shapeKey, QVariant::fromValue(uint32_t(values.boxShapeType)));
    dictionary.insert(drawStrokeKey, values.drawStroke);
    dictionary.insert(drawFillKey, values.drawFill);
    insertIfSet(dictionary, strokeColorKey, colorVariant(values.strokeColor));
    insertIfSet(dictionary, fillColorKey, colorVariant(values.fillColor));
    insertIfSet(dictionary, titleFontKey, values.titleFont ? codingVariant(values.titleFont) : QVariant());
    insertIfSet(dictionary, fontKey, values.font ? codingVariant(values.font) : QVariant());
    insertIfSet(dictionary, fontColorKey, colorVariant(values.fontColor));
    if (values.shadow)
        dictionary.insert(shadowKey, QVariant::fromValue(*values.shadow));
    return dictionary;
}

void PLBoxStyle::setUndoDictionary(const QVariantMap& dictionary)
{
    // Must come before the assignments, while the style still holds the values to return to.
    registerSnapshotUndo<PLBoxStyle>();
    m_theme = dictionary.value(themeKey).toString();
    m_fontFamily = dictionary.value(familyKey).toString();
    Values& values = m_values.edit();
    // A missing shape key reads as 0, the summary shape, and missing flags read as false;
    // undoDictionary() therefore writes these three unconditionally.
    values.boxShapeType = int32_t(dictionary.value(shapeKey).toUInt());
    values.drawStroke = dictionary.value(drawStrokeKey).toBool();
    values.drawFill = dictionary.value(drawFillKey).toBool();
    values.strokeColor = PLColor::colorWithColor(dictionary.value(strokeColorKey));
    values.fillColor = PLColor::colorWithColor(dictionary.value(fillColorKey));
    values.fontColor = PLColor::colorWithColor(dictionary.value(fontColorKey));
    values.titleFont = codingObject<PLFont>(dictionary.value(titleFontKey));
    values.font = codingObject<PLFont>(dictionary.value(fontKey));
    // The title font comes from its own key and may not be the bold form of the detail font, so
    // copy() has to check it again.
    values.titleIsBoldFont = false;
    values.shadow = shadowFrom(dictionary.value(shadowKey));
    // The snapshot carries no derived values, so both are recomputed once the fonts, colours and
    // shadow are in place.
    updateTextAttributes();
    updateBoxSize();
    changed();
}

void PLBoxStyle::undoStyleChange(const QVariantMap& dictionary)
{
    applySnapshotForUndo<PLBoxStyle>(dictionary);
}

// Outline and fill are compared as displayed, with attention applied, while the text colour is
// compared as stored. Theme, font family, style type and title font play no part.
bool PLBoxStyle::isEqual(const PLBoxStyle& other) const
{
    if (this == &other)
        return true;
    const Values& a = *m_values;
    const Values& b = *other.m_values;
    // Shared values are equal, unless the attention colour makes one of the two look different.
    if (&a == &b && m_useAttentionColor == other.m_useAttentionColor
        && (!m_useAttentionColor || m_attentionColor == other.m_attentionColor))
        return true;
    // A font value compares by identity only.
    return a.boxShapeType == b.boxShapeType && a.drawStroke == b.drawStroke && a.drawFill == b.drawFill
        && colorsEqual(strokeColor(), other.strokeColor()) && colorsEqual(fillColor(), other.fillColor())
        && colorsEqual(a.fontColor, b.fontColor) && a.font == b.font && a.shadow == b.shadow;
}

void PLBoxStyle::registerArchiveClass()
{
    // Registers the type under the same string that archiveClassName() returns for its instances,
    // so the two must stay in step.
    PLArchiveClassRegistry::registerClass<PLBoxStyle>(className());
}
