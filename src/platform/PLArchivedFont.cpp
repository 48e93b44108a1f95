#include "platform/PLArchivedFont.h"

#include "platform/PLFontManager.h"

QFont PLArchivedFont::toFont() const
{
    const bool sized = size > 0.0 && size < 10000.0;
    if (std::optional<QFont> installed = fontWithName(name, size)) {
        if (!sized)
            installed->setPointSizeF(QFont().pointSizeF());
        return *installed;
    }
    QFont font;
    if (!name.isEmpty()) {
        // Stored names are PostScript names ("Helvetica-Bold"); the family is the part before the style.
        const QString family = name.section(QLatin1Char('-'), 0, 0);
        font.setFamily(family);
        const QString style = name.section(QLatin1Char('-'), 1);
        if (style.contains(QLatin1String("Bold"), Qt::CaseInsensitive))
            font.setBold(true);
        if (style.contains(QLatin1String("Italic"), Qt::CaseInsensitive)
            || style.contains(QLatin1String("Oblique"), Qt::CaseInsensitive))
            font.setItalic(true);
    }
    // Archived sizes are the styles' points, which draw as logical pixels.
    if (sized)
        setFontSize(font, size);
    return font;
}

PLArchivedFont PLArchivedFont::fromFont(const QFont& font)
{
    PLArchivedFont result;
    result.name = fontName(font);
    result.size = fontSize(font);
    return result;
}
