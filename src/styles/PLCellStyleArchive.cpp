/*
 * Writes a cell style to a keyed archive and reads it back, in two layouts of the text settings.
 * Above version 9, font, text colour and shadow have keys of their own; older archives hold them
 * in one dictionary that is laid over the defaults of the style type. Reading goes from name,
 * theme and family to the visible values and then to the derived data, as each stage needs the one
 * before.
 */
#include "foundation/PLArchivedShadow.h"
#include "model/project/PLApplicationValues.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "styles/PLCellStyle.h"

namespace {

// Readers take any version above 9 as the layout with separate keys, so raising this number alone
// does not change how an archive is read.
constexpr int32_t cellStyleVersion = 10;

// These strings are part of the stored format: with a changed one, values in existing archives are
// no longer found.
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
// Used for reading old archives; encodeWithCoder does not write it.
const QString textAttributesKey = QStringLiteral("PLCellStyleTextAttributes");

} // namespace

void PLCellStyle::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeInt32(cellStyleVersion, versionKey);
    coder.encodeConditionalObject(parentObject(), parentKey);
    coder.encodeObject(font(), fontKey);
    coder.encodeObject(fontColor(), textColorKey);
    coder.encodeObject(QVariant(m_defaultStyleName), styleNameKey);
    coder.encodeObject(QVariant(m_theme), themeKey);
    coder.encodeObject(QVariant(m_fontFamily), familyKey);
    // Cell colour and shadow are optional and leave no entry when absent.
    if (cellColor())
        coder.encodeObject(cellColor(), backgroundKey);
    coder.encodeDouble(minimumRowHeight(), rowHeightKey);
    coder.encodeBool(m_isUsageStyle, usageKey);
    if (shadow())
        coder.encodeObject(PLArchivedShadow::variant(shadow()), shadowKey);
}

bool PLCellStyle::initWithCoder(PLArchiveReader& coder)
{
    // Off until the values and derived data are complete, so loading registers no undo and
    // notifies nobody.
    m_registerUndo = m_notify = false;
    readParentAndProject(coder, parentKey, ParentContext::Document);
    m_defaultStyleName = coder.decodeString(styleNameKey);
    m_theme = coder.decodeString(themeKey);
    // A null string inherits the theme, but a stored empty one is kept.
    if (m_theme.isNull())
        m_theme = inheritedTheme();
    m_fontFamily = coder.decodeString(familyKey);
    if (m_fontFamily.isNull())
        m_fontFamily = inheritedFontFamily();

    const int32_t version = coder.decodeInt32(versionKey);
    Values& values = m_values.edit();
    if (version > 9) {
        values.font = coder.decodeObjectOfClass<PLFont>(fontKey);
        values.fontColor = decodeColor(coder, textColorKey);
        values.shadow = PLArchivedShadow::shadowFromVariant(coder.decodeObject(shadowKey));
    } else {
        readOldTextAttributes(coder, defaultStyleForEntryType(m_defaultStyleName, m_theme, m_fontFamily));
    }
    values.cellColor = decodeColor(coder, backgroundKey);
    // Applies to both layouts. If the type has no defaults either, the style stays without a font
    // and its row height becomes 4.
    if (!hasFont(values.font)) {
        if (auto defaults = defaultStyleForEntryType(m_defaultStyleName, m_theme, m_fontFamily))
            values.font = defaults->font();
    }
    // The stored row height is ignored: it follows from the font on this system.
    values.minimumRowHeight = calcMinimumRowHeight();
    m_isUsageStyle = coder.decodeBool(usageKey);
    // The attention settings are not archived, so a loaded style starts with red, not in use.
    m_attentionColor = PLColor::redColor();
    m_useAttentionColor = false;
    // Both need the cell colour, font and attention settings from above. The row height was set
    // without updateMinimumRowHeight, so the parent is not asked to recompute during loading.
    updateEffectiveBgColor();
    updateTextAttributes();
    m_registerUndo = m_notify = true;
    return true;
}

// Sets the defaults first and then replaces what the dictionary holds. One with just a font keeps
// the default text colour.
void PLCellStyle::readOldTextAttributes(PLArchiveReader& coder, const PLCellStylePtr& defaults)
{
    const QVariantMap attributes = coder.decodeDictionary(textAttributesKey);
    Values& values = m_values.edit();
    values.font = defaults ? defaults->font() : nullptr;
    values.fontColor = defaults ? defaults->fontColor() : nullptr;
    // An empty dictionary leaves the default font and colour in place and does not touch the
    // shadow.
    if (attributes.isEmpty())
        return;
    if (std::optional<QFont> font = archivedAttributeFont(attributes))
        values.font = PLFont::fontWithFont(*font);
    if (PLColorPtr color = archivedAttributeColor(attributes))
        values.fontColor = color;
    // Taken as it comes: unlike font and colour, the shadow does not fall back to the defaults.
    values.shadow = archivedAttributeShadow(attributes);
}
