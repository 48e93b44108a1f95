#include "platform/PLArchivedFont.h"

#include <QFontInfo>

QFont PLArchivedFont::toFont() const
{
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
    if (size > 0.0 && size < 10000.0)
        font.setPointSizeF(size);
    return font;
}

PLArchivedFont PLArchivedFont::fromFont(const QFont& font)
{
    PLArchivedFont result;
    QString name = font.family();
    name.remove(QLatin1Char(' '));
    QString style;
    if (font.bold())
        style += QLatin1String("Bold");
    if (font.italic())
        style += QLatin1String("Italic");
    if (!style.isEmpty())
        name += QLatin1Char('-') + style;
    result.name = name;
    result.size = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    return result;
}
