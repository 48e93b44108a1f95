/*
 * Caches one font per style pointer and makes it again only when the style's character format
 * differs from the copy stored with it.
 */
#include "grid/PLCellStyleFonts.h"

#include "styles/PLCellStyle.h"

const QFont& PLCellStyleFonts::fontOf(const PLCellStyle* style)
{
    if (!style) {
        m_unstyledFont = QFont();
        return m_unstyledFont;
    }
    const QTextCharFormat& format = style->textAttributes().character;
    for (StyleFont& known : m_fonts) {
        if (known.style != style)
            continue;
        if (known.format != format) {
            known.format = format;
            known.font = style->textAttributes().font();
        }
        return known.font;
    }
    // Both clearing and growing the list can invalidate references returned earlier.
    if (m_fonts.size() >= MaximumStyles)
        m_fonts.clear();
    m_fonts.push_back({ style, format, style->textAttributes().font() });
    return m_fonts.back().font;
}
