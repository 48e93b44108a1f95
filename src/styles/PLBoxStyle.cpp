#include "styles/PLBoxStyle.h"

#include "model/PLApplicationValues.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLFontManager.h"
#include "styles/PLStyleTypes.h"

#include <cmath>

namespace {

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

void insertIfSet(QVariantMap& map, const QString& key, const QVariant& value)
{
    if (value.isValid())
        map.insert(key, value);
}

std::optional<PLShadow> shadowFrom(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<PLShadow>())
        return value.value<PLShadow>();
    return std::nullopt;
}

} // namespace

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
    m_strokeColor = baseBlue();
    m_fillColor = defaultFillColor(m_strokeColor);
    m_font = PLFont::fontWithFamily(fontFamily, 0, baseFontWeight, baseFontSize);
    m_titleFont = PLFont::fontWithFamily(fontFamily, PLBoldFontMask, baseFontWeight, baseFontSize);
    m_fontColor = PLColor::blackColor();
    makeAttributes();
    updateTextAttributes();
    updateBoxSize();
}

void PLBoxStyle::makeAttributes()
{
    m_textAttributes = PLTextAttributes();
    m_textAttributes.paragraph = clippingParagraph(Qt::AlignLeft);
    m_titleTextAttributes = m_textAttributes;
}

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
    // form of the font, the dates with time and the style type of a new box style.
    auto result = std::make_shared<PLBoxStyle>(*this);
    result->m_strokeColor = strokeColor();
    result->m_fillColor = fillColor();
    result->m_datesHaveTime = true;
    result->m_defaultStyleName = PLTaskTypeNormal;
    const PLFontPtr title = boldFontOf(m_font);
    // A title font of the same value is shared, sparing the attributes their rebuild.
    if (!hasFont(title) || !hasFont(m_titleFont) || title->font() != m_titleFont->font()) {
        result->m_titleFont = title;
        result->updateTextAttributes();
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
    setStrokeColor(other.strokeColor());
    setFillColor(other.fillColor());
    m_attentionColor = other.m_attentionColor;
    m_useAttentionColor = other.m_useAttentionColor;
    setFont(other.font());
    setFontColor(other.fontColor());
    setShadow(other.shadow());
    updateTextAttributes();
    updateBoxSize();
    m_registerUndo = m_notify = true;
}

void PLBoxStyle::updateStyles(const PLBoxStyle& other)
{
    Silently silently(*this);
    setBoxShapeType(other.boxShapeType());
    setDrawStroke(other.drawStroke());
    setDrawFill(other.drawFill());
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
    const int32_t old = m_boxShapeType;
    registerUndoStep(onSelf<PLBoxStyle>(weakSelf<PLBoxStyle>(), [old](PLBoxStyle& s) { s.setBoxShapeType(old); }),
        QStringLiteral("PLUndoActionSetBoxStyleShape"));
    m_boxShapeType = shape;
    changed();
}

void PLBoxStyle::setDrawStroke(bool draw)
{
    const bool old = m_drawStroke;
    registerUndoStep(onSelf<PLBoxStyle>(weakSelf<PLBoxStyle>(), [old](PLBoxStyle& s) { s.setDrawStroke(old); }),
        QStringLiteral("PLUndoActionSetBoxStyleDrawStroke"));
    m_drawStroke = draw;
    changed();
}

void PLBoxStyle::setDrawFill(bool draw)
{
    const bool old = m_drawFill;
    registerUndoStep(onSelf<PLBoxStyle>(weakSelf<PLBoxStyle>(), [old](PLBoxStyle& s) { s.setDrawFill(old); }),
        QStringLiteral("PLUndoActionSetBoxStyleDrawFill"));
    m_drawFill = draw;
    changed();
}

PLColorPtr PLBoxStyle::strokeColor() const
{
    return m_useAttentionColor ? m_attentionColor : m_strokeColor;
}

PLColorPtr PLBoxStyle::fillColor() const
{
    return m_useAttentionColor ? defaultFillColor(m_attentionColor) : m_fillColor;
}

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
    m_strokeColor = color;
    m_fillColor = defaultFillColor(color);
    changed();
}

void PLBoxStyle::undoStrokeColor(const QVariantMap& record)
{
    const QVariantMap current = strokeColorRecord();
    m_strokeColor = PLColor::colorWithColor(record.value(QStringLiteral("StrokeColor")));
    m_fillColor = PLColor::colorWithColor(record.value(QStringLiteral("FillColor")));
    registerUndoStepAlways(
        onSelf<PLBoxStyle>(weakSelf<PLBoxStyle>(), [current](PLBoxStyle& s) { s.undoStrokeColor(current); }),
        strokeColorAction);
    postToDocument(QStringLiteral("PLBoxStyleDidChange"), { { className(), selfVariant() } });
}

void PLBoxStyle::setFillColor(const PLColorPtr& color)
{
    const PLColorPtr old = fillColor();
    registerUndoStep(onSelf<PLBoxStyle>(weakSelf<PLBoxStyle>(), [old](PLBoxStyle& s) { s.setFillColor(old); }),
        QStringLiteral("PLUndoActionSetBoxStyleFillColor"));
    m_fillColor = color;
    changed();
}

void PLBoxStyle::setFont(const PLFontPtr& font)
{
    if (font == m_font)
        return;
    const PLFontPtr old = m_font;
    registerUndoStep(
        onSelf<PLBoxStyle>(weakSelf<PLBoxStyle>(), [old](PLBoxStyle& s) { s.setFont(old); }), textStyleAction);
    m_font = font;
    m_titleFont = boldFontOf(font);
    updateTextAttributes();
    updateBoxSize();
    changed();
}

void PLBoxStyle::setFontColor(const PLColorPtr& color)
{
    if (color == m_fontColor)
        return;
    const PLColorPtr old = m_fontColor;
    registerUndoStep(
        onSelf<PLBoxStyle>(weakSelf<PLBoxStyle>(), [old](PLBoxStyle& s) { s.setFontColor(old); }), textStyleAction);
    m_fontColor = color;
    updateTextAttributes();
    changed();
}

void PLBoxStyle::setShadow(const std::optional<PLShadow>& shadow)
{
    if (shadow == m_shadow)
        return;
    const std::optional<PLShadow> old = m_shadow;
    registerUndoStep(
        onSelf<PLBoxStyle>(weakSelf<PLBoxStyle>(), [old](PLBoxStyle& s) { s.setShadow(old); }), textStyleAction);
    m_shadow = shadow;
    updateTextAttributes();
    updateBoxSize();
    changed();
}

void PLBoxStyle::setTextAttributes(const PLTextAttributes& attributes)
{
    const PLTextAttributes old = m_textAttributes;
    if (attributes.hasFont()) {
        m_font = PLFont::fontWithFont(convertFontToSize(attributes.font(), baseFontSize));
        m_titleFont = boldFontOf(m_font);
    }
    m_fontColor = attributes.hasForegroundColor() ? PLColor::colorWithColor(attributes.foregroundColor()) : nullptr;
    m_shadow = attributes.shadow();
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
    m_useAttentionColor = use;
    updateTextAttributes();
}

void PLBoxStyle::updateTextAttributes()
{
    if (hasFont(m_font))
        m_textAttributes.setFont(m_font->font());
    if (hasFont(m_titleFont))
        m_titleTextAttributes.setFont(m_titleFont->font());
    const PLColorPtr& color = m_useAttentionColor && m_attentionColor ? m_attentionColor : m_fontColor;
    for (PLTextAttributes* attributes : { &m_textAttributes, &m_titleTextAttributes }) {
        attributes->setForegroundColor(color ? color->color() : QColor());
        attributes->setShadow(m_shadow);
    }
}

void PLBoxStyle::updateBoxSize()
{
    const PLFontMetrics metrics = fontMetrics(hasFont(m_font) ? m_font->font() : QFont());
    const double line = std::ceil(metrics.ascender) + std::ceil(-metrics.descender) + 5;
    m_boxSize = QSizeF(boxWidth, line * 4);
}

void PLBoxStyle::changed()
{
    if (m_notify)
        postToDocument(QStringLiteral("PLBoxStyleDidChange"), { { className(), selfVariant() } });
}

void PLBoxStyle::changeFontFamily(const QString& family)
{
    // A font already of the family stays the same value, so that copies keep comparing equal.
    if (!hasFont(m_font) || m_font->font().family() == family)
        return;
    std::optional<QFont> converted = convertFontToFamily(m_font->font(), family);
    if (!converted)
        return;
    Silently silently(*this);
    setFont(PLFont::fontWithFont(*converted));
}

QVariantMap PLBoxStyle::undoValuesForChangeFontFamily() const
{
    return { { fontKey, codingVariant(m_font) } };
}

void PLBoxStyle::setUndoValuesForChangeFontFamily(const QVariantMap& values)
{
    Silently silently(*this);
    setFont(codingObject<PLFont>(values.value(fontKey)));
}

void PLBoxStyle::resetStyles()
{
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
    dictionary.insert(shapeKey, QVariant::fromValue(uint32_t(m_boxShapeType)));
    dictionary.insert(drawStrokeKey, m_drawStroke);
    dictionary.insert(drawFillKey, m_drawFill);
    insertIfSet(dictionary, strokeColorKey, colorVariant(m_strokeColor));
    insertIfSet(dictionary, fillColorKey, colorVariant(m_fillColor));
    insertIfSet(dictionary, titleFontKey, m_titleFont ? codingVariant(m_titleFont) : QVariant());
    insertIfSet(dictionary, fontKey, m_font ? codingVariant(m_font) : QVariant());
    insertIfSet(dictionary, fontColorKey, colorVariant(m_fontColor));
    if (m_shadow)
        dictionary.insert(shadowKey, QVariant::fromValue(*m_shadow));
    return dictionary;
}

void PLBoxStyle::setUndoDictionary(const QVariantMap& dictionary)
{
    registerSnapshotUndo<PLBoxStyle>();
    m_theme = dictionary.value(themeKey).toString();
    m_fontFamily = dictionary.value(familyKey).toString();
    m_boxShapeType = int32_t(dictionary.value(shapeKey).toUInt());
    m_drawStroke = dictionary.value(drawStrokeKey).toBool();
    m_drawFill = dictionary.value(drawFillKey).toBool();
    m_strokeColor = PLColor::colorWithColor(dictionary.value(strokeColorKey));
    m_fillColor = PLColor::colorWithColor(dictionary.value(fillColorKey));
    m_fontColor = PLColor::colorWithColor(dictionary.value(fontColorKey));
    m_titleFont = codingObject<PLFont>(dictionary.value(titleFontKey));
    m_font = codingObject<PLFont>(dictionary.value(fontKey));
    m_shadow = shadowFrom(dictionary.value(shadowKey));
    updateTextAttributes();
    updateBoxSize();
    changed();
}

void PLBoxStyle::undoStyleChange(const QVariantMap& dictionary)
{
    applySnapshotForUndo<PLBoxStyle>(dictionary);
}

bool PLBoxStyle::isEqual(const PLBoxStyle& other) const
{
    if (this == &other)
        return true;
    // A font value compares by identity only.
    return m_boxShapeType == other.m_boxShapeType && m_drawStroke == other.m_drawStroke
        && m_drawFill == other.m_drawFill && colorsEqual(strokeColor(), other.strokeColor())
        && colorsEqual(fillColor(), other.fillColor()) && colorsEqual(m_fontColor, other.m_fontColor)
        && m_font == other.m_font && m_shadow == other.m_shadow;
}

void PLBoxStyle::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLBoxStyle>(className());
}
