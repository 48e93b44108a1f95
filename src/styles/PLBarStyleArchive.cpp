/*
 * Writes a bar style to a keyed archive and reads it back, including the older form in which texts
 * were stored as attribute dictionaries. Reading runs silently and in stages: parent and identity,
 * colours, fonts, repair from the defaults of the style's type, then formats, heights, shapes and
 * flags. Later stages use what earlier ones set, so their order matters. Stored row heights are
 * kept only if they are all plausible, otherwise they are measured again.
 */
#include "foundation/PLArchivedShadow.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLNull.h"
#include "styles/PLBarStyle.h"

#include <cmath>

namespace {

// Written with each style and tested on reading: up to 1 the texts come from attribute
// dictionaries, up to 2 missing fonts and colours are repaired. Archives written with the present
// number are therefore repaired as well, while a higher number would skip that step.
constexpr int32_t barStyleVersion = 2;
// Row and line heights beyond this are damage, not a style.
constexpr double largestRowHeight = 10000.0;

// In the order of PLBarTextPosition, whose values index this array. The names become part of the
// archive keys, so renaming or reordering them would make stored texts unreadable or put them in
// the wrong position.
const std::array<QString, 5> positionNames = {
    QStringLiteral("Left"),
    QStringLiteral("Right"),
    QStringLiteral("Top"),
    QStringLiteral("Bottom"),
    QStringLiteral("Inside"),
};

QString key(const char* name)
{
    return QStringLiteral("PLBarStyle") + QLatin1String(name);
}

// Position 0 with "Font" gives "PLBarStyleLeftTextFont".
QString textKey(size_t position, const char* what)
{
    return QStringLiteral("PLBarStyle") + positionNames[position] + QStringLiteral("Text") + QLatin1String(what);
}

// Keys count from 1 while the arrays count from 0: "LineHeight" with index 0 gives
// "PLBarStyleLineHeight1". The line heights use it too, not just the bars.
QString numbered(const char* name, size_t barType)
{
    return key(name) + QString::number(barType + 1);
}

// Both ends are allowed, so 0 and 10000 pass. NaN and infinity fail on the first test.
bool saneHeight(double height)
{
    return std::isfinite(height) && height >= 0 && height <= largestRowHeight;
}

// A slot without colour, or with one that cannot be drawn, takes the default's colour.
void checkColor(PLColorPtr& slot, const PLColorPtr& defaultColor)
{
    // The null test must stay first, because the second one dereferences the slot.
    if (!slot || !slot->color().isValid())
        slot = defaultColor;
}

} // namespace

// Writes the stored fields and not the getters' answers, so an attention colour that is switched
// on never ends up in the archive as the style's own. Values are found by key, which is why
// initWithCoder() can read them in a different order.
void PLBarStyle::encodeWithCoder(PLArchiveWriter& coder) const
{
    const Shapes& shapes = *m_shapes;
    coder.encodeInt32(barStyleVersion, QStringLiteral("PLVersion"));
    coder.encodeConditionalObject(parentObject(), key("Parent"));
    // The document is never part of the project archive: the reference reads back as nil.
    coder.encodeConditionalObject(PLCodingPtr(), key("Document"));
    coder.encodeObject(QVariant(m_defaultStyleName), key("DefaultStyleName"));
    coder.encodeObject(QVariant(m_theme), key("Theme"));
    coder.encodeObject(QVariant(m_fontFamily), key("FontFamily"));
    coder.encodeObject(shapes.start.strokeColor, key("StartLineEndingStrokeColor"));
    coder.encodeObject(shapes.start.fillColor, key("StartLineEndingFillColor"));
    coder.encodeObject(shapes.end.strokeColor, key("EndLineEndingStrokeColor"));
    coder.encodeObject(shapes.end.fillColor, key("EndLineEndingFillColor"));
    for (size_t i = 0; i < shapes.bars.size(); ++i)
        coder.encodeObject(shapes.bars[i].strokeColor, numbered("BarStrokeColor", i));
    for (size_t i = 0; i < shapes.bars.size(); ++i)
        coder.encodeObject(shapes.bars[i].fillColor, numbered("BarFillColor", i));
    // An unset background writes no key at all; the shadows and the text formats are handled the
    // same way.
    if (shapes.backgroundColor)
        coder.encodeObject(shapes.backgroundColor, key("BackgroundColor"));
    coder.encodeBool(shapes.drawBarShadow, key("DrawBarShadow"));
    if (shapes.barShadow)
        coder.encodeObject(PLArchivedShadow::variant(shapes.barShadow), key("BarShadow"));
    for (size_t i = 0; i < m_texts.size(); ++i) {
        coder.encodeObject(m_texts[i].font, textKey(i, "Font"));
        coder.encodeObject(m_texts[i].color, textKey(i, "FontColor"));
        if (m_texts[i].shadow)
            coder.encodeObject(PLArchivedShadow::variant(m_texts[i].shadow), textKey(i, "Shadow"));
    }
    for (size_t i = 0; i < m_texts.size(); ++i) {
        // Tests for null and not for empty, so a format that was set to an empty string is still
        // written.
        if (!m_texts[i].format.isNull())
            coder.encodeObject(QVariant(m_texts[i].format), textKey(i, "Format"));
    }
    coder.encodeDouble(m_minimumRowHeight, key("MinimumRowHeight"));
    // Line heights are whole numbers in memory but are stored as doubles; readRowHeights() turns
    // them back.
    for (size_t i = 0; i < m_lineHeight.size(); ++i)
        coder.encodeDouble(double(m_lineHeight[i]), numbered("LineHeight", i));
    coder.encodeInteger(shapes.start.shape, key("StartLineEndingShapeStyle"));
    coder.encodeInteger(shapes.end.shape, key("EndLineEndingShapeStyle"));
    for (size_t i = 0; i < shapes.bars.size(); ++i)
        coder.encodeInteger(shapes.bars[i].shape, numbered("BarShapeStyle", i));
    for (size_t i = 0; i < shapes.bars.size(); ++i)
        coder.encodeBool(shapes.bars[i].drawStroke, numbered("DrawBarStroke", i));
    for (size_t i = 0; i < shapes.bars.size(); ++i)
        coder.encodeBool(shapes.bars[i].drawFill, numbered("DrawBarFill", i));
    coder.encodeBool(shapes.start.drawStroke, key("DrawStartLineEndingStroke"));
    coder.encodeBool(shapes.start.drawFill, key("DrawStartLineEndingFill"));
    coder.encodeBool(shapes.end.drawStroke, key("DrawEndLineEndingStroke"));
    coder.encodeBool(shapes.end.drawFill, key("DrawEndLineEndingFill"));
    for (size_t i = 0; i < shapes.bars.size(); ++i)
        coder.encodeDouble(shapes.bars[i].strokeWidth, numbered("BarStrokeLineWidth", i));
    coder.encodeDouble(shapes.start.strokeWidth, key("StartLineEndingStrokeLineWidth"));
    coder.encodeDouble(shapes.end.strokeWidth, key("EndLineEndingStrokeLineWidth"));
}

// Fills the style from the archive and replaces whatever it held. Undo and notification are off
// until the end, so loading does not look like an edit.
bool PLBarStyle::initWithCoder(PLArchiveReader& coder)
{
    m_registerUndo = m_notify = false;
    // Comes before the theme and font family, whose fallbacks ask for inherited values.
    readParentAndProject(coder, key("Parent"), ParentContext::Project);
    const int32_t version = coder.decodeInt32(QStringLiteral("PLVersion"));
    m_defaultStyleName = coder.decodeString(key("DefaultStyleName"));
    m_theme = coder.decodeString(key("Theme"));
    if (m_theme.isNull())
        m_theme = inheritedTheme();
    m_fontFamily = coder.decodeString(key("FontFamily"));
    if (m_fontFamily.isNull())
        m_fontFamily = inheritedFontFamily();
    // The attention state is not archived, so a loaded style starts with its own colours showing.
    m_useAttentionColor = false;
    m_attentionColor = PLColor::redColor();

    // This reference is used to the end of the method, also after repairFromDefaults() has edited
    // the same shapes. Nothing in between may copy this style: the copy would share the shapes,
    // and the next edit would give this style a new set while the reference stayed with the old
    // one.
    Shapes& shapes = m_shapes.edit();
    // Older archives hold the system's colours; decodeColor reads either form.
    shapes.start.strokeColor = decodeColor(coder, key("StartLineEndingStrokeColor"));
    shapes.start.fillColor = decodeColor(coder, key("StartLineEndingFillColor"));
    shapes.end.strokeColor = decodeColor(coder, key("EndLineEndingStrokeColor"));
    shapes.end.fillColor = decodeColor(coder, key("EndLineEndingFillColor"));
    for (size_t i = 0; i < shapes.bars.size(); ++i) {
        shapes.bars[i].strokeColor = decodeColor(coder, numbered("BarStrokeColor", i));
        shapes.bars[i].fillColor = decodeColor(coder, numbered("BarFillColor", i));
    }
    shapes.backgroundColor = decodeColor(coder, key("BackgroundColor"));
    readTexts(coder, version);
    // Needs the type name, theme and font family to choose the defaults, and the colours and fonts
    // to find the gaps, so it cannot move further up.
    if (version <= 2)
        repairFromDefaults();

    // Derived from the view the row is shown in and not archived, so an old value must not survive
    // loading.
    m_effectiveBackgroundColor.reset();
    shapes.drawBarShadow = coder.decodeBool(key("DrawBarShadow"));
    const QVariant shadow = coder.decodeObject(key("BarShadow"));
    shapes.barShadow = PLArchivedShadow::shadowFromVariant(shadow);
    // A null shadow overrules the stored flag, so this test has to follow the decoding of
    // drawBarShadow.
    if (PLNull::isNull(shadow))
        shapes.drawBarShadow = false;

    Texts::Array& texts = m_texts.edit();
    for (size_t i = 0; i < texts.size(); ++i) {
        // Paragraph settings are not archived. They are rebuilt with the alignment the constructor
        // uses: right for the left text, left for the others.
        texts[i].attributes.paragraph
            = clippingParagraph(PLBarTextPosition(i) == PLBarTextPosition::Left ? Qt::AlignRight : Qt::AlignLeft);
        texts[i].format = coder.decodeString(textKey(i, "Format"));
    }
    // Waits until font, colour, shadow and paragraph of all five texts are in place, since it
    // combines them.
    updateTextAttributes();
    // Follows the fonts and formats because it may have to measure the lines again.
    readRowHeights(coder);

    // The repair step deals with fonts and colours only, so shapes, flags and widths can be read
    // after it and are taken as stored.
    shapes.start.shape = coder.decodeInteger(key("StartLineEndingShapeStyle"));
    shapes.end.shape = coder.decodeInteger(key("EndLineEndingShapeStyle"));
    for (size_t i = 0; i < shapes.bars.size(); ++i) {
        shapes.bars[i].shape = coder.decodeInteger(numbered("BarShapeStyle", i));
        shapes.bars[i].drawStroke = coder.decodeBool(numbered("DrawBarStroke", i));
        shapes.bars[i].drawFill = coder.decodeBool(numbered("DrawBarFill", i));
        shapes.bars[i].strokeWidth = coder.decodeDouble(numbered("BarStrokeLineWidth", i));
    }
    shapes.start.drawStroke = coder.decodeBool(key("DrawStartLineEndingStroke"));
    shapes.start.drawFill = coder.decodeBool(key("DrawStartLineEndingFill"));
    shapes.end.drawStroke = coder.decodeBool(key("DrawEndLineEndingStroke"));
    shapes.end.drawFill = coder.decodeBool(key("DrawEndLineEndingFill"));
    shapes.start.strokeWidth = coder.decodeDouble(key("StartLineEndingStrokeLineWidth"));
    shapes.end.strokeWidth = coder.decodeDouble(key("EndLineEndingStrokeLineWidth"));
    m_registerUndo = m_notify = true;
    return true;
}

// Reads font, colour and shadow of the five texts in either form. The formats are left to
// initWithCoder(), as their keys are the same for both versions.
void PLBarStyle::readTexts(PLArchiveReader& coder, int32_t version)
{
    Texts::Array& texts = m_texts.edit();
    for (size_t i = 0; i < texts.size(); ++i) {
        Text& t = texts[i];
        if (version <= 1) {
            // Attribute dictionaries of the system's text classes.
            const QVariantMap attributes = coder.decodeDictionary(textKey(i, "Style"));
            const std::optional<QFont> font = archivedAttributeFont(attributes);
            // A text without a font gets null here, which the repair step then fills from the
            // defaults.
            t.font = font ? PLFont::fontWithFont(*font) : nullptr;
            t.color = archivedAttributeColor(attributes);
            t.shadow = archivedAttributeShadow(attributes);
        } else {
            t.font = coder.decodeObjectOfClass<PLFont>(textKey(i, "Font"));
            t.color = decodeColor(coder, textKey(i, "FontColor"));
            t.shadow = PLArchivedShadow::shadowFromVariant(coder.decodeObject(textKey(i, "Shadow")));
        }
    }
}

// Fills gaps from a fresh default style of the same type, theme and font family. Usable values are
// left alone, so a customised style loses nothing.
void PLBarStyle::repairFromDefaults()
{
    // Types without bar defaults are read as they are.
    const PLBarStylePtr d = defaultStyleForEntryType(m_defaultStyleName, m_theme, m_fontFamily);
    if (!d)
        return;
    for (size_t i = 0; i < m_texts.size(); ++i) {
        if (!hasFont(m_texts[i].font))
            m_texts.edit()[i].font = d->m_texts[i].font;
    }
    Shapes& shapes = m_shapes.edit();
    const Shapes& defaults = *d->m_shapes;
    checkColor(shapes.start.strokeColor, defaults.start.strokeColor);
    checkColor(shapes.start.fillColor, defaults.start.fillColor);
    checkColor(shapes.end.strokeColor, defaults.end.strokeColor);
    checkColor(shapes.end.fillColor, defaults.end.fillColor);
    for (size_t i = 0; i < shapes.bars.size(); ++i) {
        checkColor(shapes.bars[i].strokeColor, defaults.bars[i].strokeColor);
        checkColor(shapes.bars[i].fillColor, defaults.bars[i].fillColor);
    }
    // The defaults set no background, so an unusable stored one is cleared and the row simply has
    // none.
    checkColor(shapes.backgroundColor, defaults.backgroundColor);
}

// Accepts the four stored heights together or not at all: with a minimum of 40 and lines of 12, -1
// and 12, the -1 discards the other three as well. Mixing stored and measured values could leave a
// minimum that does not fit its lines.
void PLBarStyle::readRowHeights(PLArchiveReader& coder)
{
    // Heights are taken as stored; values that no style can have are recomputed instead.
    const double minimum = coder.decodeDouble(key("MinimumRowHeight"));
    std::array<double, 3> lines {};
    bool sane = saneHeight(minimum);
    for (size_t i = 0; i < lines.size(); ++i) {
        lines[i] = coder.decodeDouble(numbered("LineHeight", i));
        sane = sane && saneHeight(lines[i]);
    }
    if (!sane) {
        // Line heights first: the minimum row height is their sum plus a margin.
        updateLineHeights();
        updateMinimumRowHeight();
        return;
    }
    m_minimumRowHeight = minimum;
    // Drops any fraction, so 14.6 becomes 14. The check above also keeps the conversion defined,
    // which it would not be for NaN or a value too large for the integer type.
    for (size_t i = 0; i < lines.size(); ++i)
        m_lineHeight[i] = int64_t(lines[i]);
    // Clears the remembered scaled height, which belonged to the previous minimum.
    m_lastScaleFactor = 0;
    m_lastScaledMinimumRowHeight = 0;
}
