/*
 * Draws one day cell in layers: fill, frame, title and, for days outside the month, a veil.
 * Colours come from a PLDayCellColors taken from the palette beforehand, and a valid colour set on
 * the cell replaces the palette's for the title or the highlight. Drawing changes neither the cell
 * nor the painter state the caller set.
 */
#include "calendar_editors/PLDayCell.h"

#include <QFontMetricsF>
#include <QPainter>

PLDayCellColors PLDayCellColors::fromPalette(const QPalette& palette)
{
    PLDayCellColors colors;
    colors.controlBackground = palette.color(QPalette::Active, QPalette::Base);
    colors.controlText = palette.color(QPalette::Active, QPalette::Text);
    colors.selectedContentBackground = palette.color(QPalette::Active, QPalette::Highlight);
    colors.selectedText = palette.color(QPalette::Active, QPalette::HighlightedText);
    colors.disabledText = palette.color(QPalette::Disabled, QPalette::Text);
    // Copied from the text colour, which must therefore be set before this line.
    colors.frame = colors.controlText;
    colors.frame.setAlphaF(0.26f);
    // Qt has no colour-scheme hint here: a window colour of low lightness is a dark palette.
    colors.dark = palette.color(QPalette::Active, QPalette::Window).lightnessF() < 0.5;
    return colors;
}

PLDayCell::PLDayCell(const QString& title)
    : m_title(title)
{ }

QColor PLDayCell::titleColor(const PLDayCellColors& colors, bool highlighted) const
{
    // Disabled wins over highlighted, and both win over the cell's own text colour.
    if (!m_enabled)
        return colors.disabledText;
    if (highlighted)
        return colors.selectedText;
    return m_textColor.isValid() ? m_textColor : colors.controlText;
}

QRectF PLDayCell::titleRect(const QRectF& frame, const QFont& font) const
{
    const double textHeight = QFontMetricsF(font).height();
    // A 14-point text in a 20-point frame starts 3 points below its top. Text taller than the
    // frame starts above it, which is why draw clips the title.
    return { frame.left(), frame.top() + (frame.height() - textHeight) / 2, frame.width(), textHeight };
}

void PLDayCell::draw(QPainter& painter, const QRectF& frame, const PLDayCellColors& colors, bool highlighted) const
{
    painter.save();
    const QColor fill = highlighted ? (m_highlightColor.isValid() ? m_highlightColor : colors.selectedContentBackground)
                                    : colors.controlBackground;
    painter.fillRect(frame, fill);

    painter.setPen(QPen(colors.frame, 1));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the half-point inset keeps the one-point line wholly inside
    // the frame.
    painter.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));

    // A font equal to a default-constructed one counts as not set.
    QFont font = m_font == QFont() ? painter.font() : m_font;
    font.setUnderline(m_edited);
    painter.setFont(font);
    painter.setPen(titleColor(colors, highlighted));
    const QRectF textRect = titleRect(frame, font);
    painter.setClipRect(frame, Qt::IntersectClip);
    painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_title);
    painter.setClipping(false);

    // The veil comes last so that it also fades the title, while its inset leaves the frame line
    // at full strength.
    if (!highlighted && m_outOfRange) {
        QColor veil = colors.dark ? QColor(Qt::black) : QColor(Qt::white);
        veil.setAlphaF(0.5f);
        painter.fillRect(frame.adjusted(1, 1, -1, -1), veil);
    }
    painter.restore();
}
