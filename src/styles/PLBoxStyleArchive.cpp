/*
 * Writes a box style to a keyed archive and rebuilds it from one. Decoding reads style name, theme
 * and family first, because they select the defaults that replace missing fonts and text colours.
 * Archives of version 1 and below keep their text settings in one dictionary, which a separate
 * reader unpacks. Text attributes and box size are not stored: they are rebuilt last, from the
 * finished values.
 */
#include "foundation/PLArchivedShadow.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLFontManager.h"
#include "styles/PLBoxStyle.h"

namespace {

constexpr int32_t boxStyleVersion = 2;

// Puts the class prefix before the name, so key("Font") gives "PLBoxStyleFont". The version key is
// used without the prefix.
QString key(const char* name)
{
    return QStringLiteral("PLBoxStyle") + QLatin1String(name);
}

} // namespace

void PLBoxStyle::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeInt32(boxStyleVersion, QStringLiteral("PLVersion"));
    coder.encodeConditionalObject(parentObject(), key("Parent"));
    // The document is never part of the project archive: the reference reads back as nil.
    coder.encodeConditionalObject(PLCodingPtr(), key("Document"));
    coder.encodeObject(QVariant(m_defaultStyleName), key("DefaultStyleName"));
    coder.encodeObject(QVariant(m_theme), key("Theme"));
    coder.encodeObject(QVariant(m_fontFamily), key("FontFamily"));
    const Values& values = *m_values;
    coder.encodeInteger(values.boxShapeType, key("BoxShapeType"));
    coder.encodeBool(values.drawStroke, key("DrawStroke"));
    coder.encodeBool(values.drawFill, key("DrawFill"));
    coder.encodeObject(values.strokeColor, key("StrokeColor"));
    coder.encodeObject(values.fillColor, key("FillColor"));
    coder.encodeObject(values.titleFont, key("TitleFont"));
    coder.encodeObject(values.font, key("Font"));
    coder.encodeObject(values.fontColor, key("FontColor"));
    if (values.shadow)
        coder.encodeObject(PLArchivedShadow::variant(values.shadow), key("Shadow"));
}

bool PLBoxStyle::initWithCoder(PLArchiveReader& coder)
{
    // Off until the end, so that filling in the values neither registers undo steps nor notifies.
    m_registerUndo = m_notify = false;
    readParentAndProject(coder, key("Parent"), ParentContext::Document);
    m_defaultStyleName = coder.decodeString(key("DefaultStyleName"));
    m_theme = coder.decodeString(key("Theme"));
    // Only a null string inherits; a stored empty one is kept.
    if (m_theme.isNull())
        m_theme = inheritedTheme();
    m_fontFamily = coder.decodeString(key("FontFamily"));
    if (m_fontFamily.isNull())
        m_fontFamily = inheritedFontFamily();
    // Shape types are stored as given; the drawing decides what an unknown one looks like.
    Values& values = m_values.edit();
    // Read as 64 bits and checked before narrowing: 99 is kept, while 3000000000 lies above
    // INT32_MAX and becomes the task shape instead of wrapping to a negative number.
    const int64_t shape = coder.decodeInteger(key("BoxShapeType"));
    values.boxShapeType = shape >= INT32_MIN && shape <= INT32_MAX ? int32_t(shape) : PLBoxStyleShapeTypeTask;
    values.drawStroke = coder.decodeBool(key("DrawStroke"));
    values.drawFill = coder.decodeBool(key("DrawFill"));
    m_attentionColor = PLColor::redColor();
    m_useAttentionColor = false;
    m_datesHaveTime = false;

    // Can be null, so each use below has a fallback of its own.
    const PLBoxStylePtr defaults = defaultStyleForEntryType(m_defaultStyleName, m_theme, m_fontFamily);
    values.strokeColor = decodeColor(coder, key("StrokeColor"));
    values.fillColor = decodeColor(coder, key("FillColor"));
    const int32_t version = coder.decodeInt32(QStringLiteral("PLVersion"));
    if (version <= 1) {
        readOldTextAttributes(coder, defaults);
    } else {
        values.titleFont = coder.decodeObjectOfClass<PLFont>(key("TitleFont"));
        values.font = coder.decodeObjectOfClass<PLFont>(key("Font"));
        values.fontColor = decodeColor(coder, key("FontColor"));
        if (!values.fontColor)
            values.fontColor = defaults ? defaults->fontColor() : PLColor::blackColor();
        values.shadow = PLArchivedShadow::shadowFromVariant(coder.decodeObject(key("Shadow")));
    }
    // One missing font is enough to derive the title font again from the body font, so that the
    // two match. An old archive without a font or defaults also ends up here, with a null body
    // font.
    if (!hasFont(values.font) || !hasFont(values.titleFont)) {
        if (!hasFont(values.font))
            values.font = defaults ? defaults->font() : PLBoxStyle(m_theme, m_fontFamily).font();
        values.titleFont = boldFontOf(values.font);
        values.titleIsBoldFont = true;
    }
    makeAttributes();
    updateTextAttributes();
    updateBoxSize();
    m_registerUndo = m_notify = true;
    return true;
}

// Font and text colour fall back to the defaults separately, so a dictionary with just a colour
// still gets the default font. The old layout has no title font of its own: it is the bold form of
// the body font.
void PLBoxStyle::readOldTextAttributes(PLArchiveReader& coder, const PLBoxStylePtr& defaults)
{
    const QVariantMap attributes = coder.decodeDictionary(key("TextAttributes"));
    const PLColorPtr color = archivedAttributeColor(attributes);
    Values& values = m_values.edit();
    values.fontColor = color ? color : (defaults ? defaults->fontColor() : PLColor::blackColor());
    const std::optional<QFont> font = archivedAttributeFont(attributes);
    values.font = font ? PLFont::fontWithFont(*font) : (defaults ? defaults->font() : nullptr);
    values.titleFont = boldFontOf(values.font);
    values.titleIsBoldFont = true;
    values.shadow = archivedAttributeShadow(attributes);
}
