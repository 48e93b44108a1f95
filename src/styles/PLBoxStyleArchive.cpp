#include "foundation/PLArchivedShadow.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLFontManager.h"
#include "styles/PLBoxStyle.h"

namespace {

constexpr int32_t boxStyleVersion = 2;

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
    coder.encodeInteger(m_boxShapeType, key("BoxShapeType"));
    coder.encodeBool(m_drawStroke, key("DrawStroke"));
    coder.encodeBool(m_drawFill, key("DrawFill"));
    coder.encodeObject(m_strokeColor, key("StrokeColor"));
    coder.encodeObject(m_fillColor, key("FillColor"));
    coder.encodeObject(m_titleFont, key("TitleFont"));
    coder.encodeObject(m_font, key("Font"));
    coder.encodeObject(m_fontColor, key("FontColor"));
    if (m_shadow)
        coder.encodeObject(PLArchivedShadow::variant(m_shadow), key("Shadow"));
}

bool PLBoxStyle::initWithCoder(PLArchiveReader& coder)
{
    m_registerUndo = m_notify = false;
    readParentAndProject(coder, key("Parent"), ParentContext::Document);
    m_defaultStyleName = coder.decodeString(key("DefaultStyleName"));
    m_theme = coder.decodeString(key("Theme"));
    if (m_theme.isNull())
        m_theme = inheritedTheme();
    m_fontFamily = coder.decodeString(key("FontFamily"));
    if (m_fontFamily.isNull())
        m_fontFamily = inheritedFontFamily();
    // Shape types are stored as given; the drawing decides what an unknown one looks like.
    const int64_t shape = coder.decodeInteger(key("BoxShapeType"));
    m_boxShapeType = shape >= INT32_MIN && shape <= INT32_MAX ? int32_t(shape) : PLBoxStyleShapeTypeTask;
    m_drawStroke = coder.decodeBool(key("DrawStroke"));
    m_drawFill = coder.decodeBool(key("DrawFill"));
    m_attentionColor = PLColor::redColor();
    m_useAttentionColor = false;
    m_datesHaveTime = false;

    const PLBoxStylePtr defaults = defaultStyleForEntryType(m_defaultStyleName, m_theme, m_fontFamily);
    m_strokeColor = decodeColor(coder, key("StrokeColor"));
    m_fillColor = decodeColor(coder, key("FillColor"));
    const int32_t version = coder.decodeInt32(QStringLiteral("PLVersion"));
    if (version <= 1) {
        readOldTextAttributes(coder, defaults);
    } else {
        m_titleFont = coder.decodeObjectOfClass<PLFont>(key("TitleFont"));
        m_font = coder.decodeObjectOfClass<PLFont>(key("Font"));
        m_fontColor = decodeColor(coder, key("FontColor"));
        if (!m_fontColor)
            m_fontColor = defaults ? defaults->m_fontColor : PLColor::blackColor();
        m_shadow = PLArchivedShadow::shadowFromVariant(coder.decodeObject(key("Shadow")));
    }
    if (!hasFont(m_font)) {
        m_font = defaults ? defaults->m_font : PLBoxStyle(m_theme, m_fontFamily).m_font;
        m_titleFont = boldFontOf(m_font);
    } else if (!hasFont(m_titleFont)) {
        m_titleFont = boldFontOf(m_font);
    }
    makeAttributes();
    updateTextAttributes();
    updateBoxSize();
    m_registerUndo = m_notify = true;
    return true;
}

void PLBoxStyle::readOldTextAttributes(PLArchiveReader& coder, const PLBoxStylePtr& defaults)
{
    const QVariantMap attributes = coder.decodeDictionary(key("TextAttributes"));
    const PLColorPtr color = archivedAttributeColor(attributes);
    m_fontColor = color ? color : (defaults ? defaults->m_fontColor : PLColor::blackColor());
    const std::optional<QFont> font = archivedAttributeFont(attributes);
    m_font = font ? PLFont::fontWithFont(*font) : (defaults ? defaults->m_font : nullptr);
    m_titleFont = boldFontOf(m_font);
    m_shadow = archivedAttributeShadow(attributes);
}
