/*
 * Finds, converts and archives the font of a font value, which may also hold none. Lookups go from
 * the exact font to weaker substitutes and end at the system font, so that a font missing on this
 * machine still gives something to draw with. The archive holds the font twice for this reason: as
 * nested font data, and as a plain name and size that serve when the data yields no font.
 */
#include "styles/PLFont.h"

#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLArchivedFont.h"
#include "platform/PLFontManager.h"

namespace {

// The font kept in the archived data, when that data is a keyed archive of an installed font.
std::optional<QFont> fontFromData(const QByteArray& data)
{
    if (data.isEmpty())
        return std::nullopt;
    const QStringList allowed { QStringLiteral("NSFont"), QStringLiteral("NSString") };
    const QVariant object = PLArchiveReader::unarchivedObject(data, nullptr, &allowed);
    // An invalid variant has another type as well, so data that yields no object ends here.
    if (object.metaType() != QMetaType::fromType<PLArchivedFont>())
        return std::nullopt;
    const PLArchivedFont archived = object.value<PLArchivedFont>();
    return fontWithName(archived.name, archived.size);
}

} // namespace

PLFontPtr PLFont::fontWithFamily(const QString& family, uint32_t traits, int weight, double size)
{
    // The leading :: is needed, as the member of the same name hides the global function.
    if (std::optional<QFont> font = ::fontWithFamily(family, traits, weight, size))
        return fontWithFont(*font);
    const QString interfaceFamily = systemFontOfSize(size).family();
    if (std::optional<QFont> font = ::fontWithFamily(interfaceFamily, traits, weight, size))
        return fontWithFont(*font);
    // The last resort drops traits and weight and keeps only the size.
    return fontWithFont(systemFontOfSize(size));
}

void PLFont::changeFontFamily(const QString& family)
{
    if (!m_font)
        return;
    // Changes this object in place, so every slot that shares the pointer sees the new family.
    // Copy first to change one slot alone.
    if (std::optional<QFont> converted = convertFontToFamily(*m_font, family))
        m_font = *converted;
}

PLFontPtr PLFont::copy() const
{
    auto result = std::make_shared<PLFont>();
    result->m_font = m_font;
    return result;
}

void PLFont::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLFont>(className());
}

void PLFont::encodeWithCoder(PLArchiveWriter& coder) const
{
    // A value without font writes no data, so that it reads back without font.
    m_fontData.clear();
    if (!m_font) {
        coder.encodeFloat(0.0f, QStringLiteral("PLFontSize"));
        return;
    }
    m_fontData = PLArchiveWriter::archivedData(QVariant::fromValue(PLArchivedFont::fromFont(*m_font)));
    coder.encodeObject(QVariant(m_fontData), QStringLiteral("PLFontData"));
    coder.encodeObject(QVariant(m_font->family()), QStringLiteral("PLFontFamily"));
    coder.encodeObject(QVariant(fontName(*m_font)), QStringLiteral("PLFontName"));
    coder.encodeFloat(float(fontSize(*m_font)), QStringLiteral("PLFontSize"));
}

bool PLFont::initWithCoder(PLArchiveReader& coder)
{
    const QString name = coder.decodeString(QStringLiteral("PLFontName"));
    const double size = coder.decodeFloat(QStringLiteral("PLFontSize"));
    const QVariant data = coder.decodeObject(QStringLiteral("PLFontData"));
    // Without data the value stays without font, even if a name or size was read.
    if (!data.isValid())
        return true;
    if (data.metaType().id() != QMetaType::QByteArray) {
        coder.failWithReason(QStringLiteral("font data that is not data"));
        return false;
    }
    // These bytes stay as read even when a substitute font is chosen below; the next encoding
    // replaces them with the data of the font in use.
    m_fontData = data.toByteArray();
    if ((m_font = fontFromData(m_fontData)))
        return true;
    if ((m_font = fontWithName(name, size)))
        return true;
    // Reached when neither the data nor the name leads to an installed font.
    m_font = systemFontOfSize(size);
    return true;
}
