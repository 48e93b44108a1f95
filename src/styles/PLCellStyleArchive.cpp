#include "foundation/PLArchivedShadow.h"
#include "model/PLApplicationValues.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "styles/PLCellStyle.h"

namespace {

constexpr int32_t cellStyleVersion = 10;

const QString versionKey = QStringLiteral("PLVersion");
const QString parentKey = QStringLiteral("PLCellStyleParent");
const QString fontKey = QStringLiteral("PLCellStyleFont");
const QString textColorKey = QStringLiteral("PLCellStyleTextColor");
const QString styleNameKey = QStringLiteral("PLCellStyleDefaultStyleName");
const QString themeKey = QStringLiteral("PLCellStyleTheme");
const QString familyKey = QStringLiteral("PLCellStyleFontFamily");
const QString backgroundKey = QStringLiteral("PLCellStyleBackgroundColor");
const QString rowHeightKey = QStringLiteral("PLCellStyleMinimumRowHeight");
const QString usageKey = QStringLiteral("PLCellStyleIsUsageDetail");
const QString shadowKey = QStringLiteral("PLCellStyleShadow");
const QString textAttributesKey = QStringLiteral("PLCellStyleTextAttributes");

} // namespace

void PLCellStyle::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeInt32(cellStyleVersion, versionKey);
    coder.encodeConditionalObject(parentObject(), parentKey);
    coder.encodeObject(m_font, fontKey);
    coder.encodeObject(m_fontColor, textColorKey);
    coder.encodeObject(QVariant(m_defaultStyleName), styleNameKey);
    coder.encodeObject(QVariant(m_theme), themeKey);
    coder.encodeObject(QVariant(m_fontFamily), familyKey);
    if (m_cellColor)
        coder.encodeObject(m_cellColor, backgroundKey);
    coder.encodeDouble(m_minimumRowHeight, rowHeightKey);
    coder.encodeBool(m_isUsageStyle, usageKey);
    if (m_shadow)
        coder.encodeObject(PLArchivedShadow::variant(m_shadow), shadowKey);
}

bool PLCellStyle::initWithCoder(PLArchiveReader& coder)
{
    m_registerUndo = m_notify = false;
    readParentAndProject(coder, parentKey, ParentContext::Document);
    m_defaultStyleName = coder.decodeString(styleNameKey);
    m_theme = coder.decodeString(themeKey);
    if (m_theme.isNull())
        m_theme = inheritedTheme();
    m_fontFamily = coder.decodeString(familyKey);
    if (m_fontFamily.isNull())
        m_fontFamily = inheritedFontFamily();

    const int32_t version = coder.decodeInt32(versionKey);
    if (version > 9) {
        m_font = coder.decodeObjectOfClass<PLFont>(fontKey);
        m_fontColor = decodeColor(coder, textColorKey);
        m_shadow = PLArchivedShadow::shadowFromVariant(coder.decodeObject(shadowKey));
    } else {
        readOldTextAttributes(coder, defaultStyleForEntryType(m_defaultStyleName, m_theme, m_fontFamily));
    }
    m_cellColor = decodeColor(coder, backgroundKey);
    if (!hasFont(m_font)) {
        if (auto defaults = defaultStyleForEntryType(m_defaultStyleName, m_theme, m_fontFamily))
            m_font = defaults->m_font;
    }
    // The stored row height is ignored: it follows from the font on this system.
    m_minimumRowHeight = calcMinimumRowHeight();
    m_isUsageStyle = coder.decodeBool(usageKey);
    m_attentionColor = PLColor::redColor();
    m_useAttentionColor = false;
    updateEffectiveBgColor();
    updateTextAttributes();
    m_registerUndo = m_notify = true;
    return true;
}

void PLCellStyle::readOldTextAttributes(PLArchiveReader& coder, const PLCellStylePtr& defaults)
{
    const QVariantMap attributes = coder.decodeDictionary(textAttributesKey);
    m_font = defaults ? defaults->m_font : nullptr;
    m_fontColor = defaults ? defaults->m_fontColor : nullptr;
    if (attributes.isEmpty())
        return;
    if (std::optional<QFont> font = archivedAttributeFont(attributes))
        m_font = PLFont::fontWithFont(*font);
    if (PLColorPtr color = archivedAttributeColor(attributes))
        m_fontColor = color;
    m_shadow = archivedAttributeShadow(attributes);
}
