#pragma once

#include "foundation/PLDateTime.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRectF>
#include <QString>

class QPainter;

/// The system colours a day cell draws with, taken from a palette.
struct PLDayCellColors
{
    QColor controlBackground;
    QColor controlText;
    QColor selectedContentBackground;
    QColor selectedText;
    QColor disabledText;
    /// The frame: the text colour at the strength of a tertiary label.
    QColor frame;
    /// The palette is dark: the veil of out-of-range days is black (else white).
    bool dark = false;

    static PLDayCellColors fromPalette(const QPalette& palette);
};

/// One day of a day matrix: a small square button that draws a title (a weekday name or a day number) in the
/// state the editors give it. It is a value the matrix owns and paints, not a widget; setting a property
/// does not redraw by itself (the editors ask the matrix once they have set up all cells).
class PLDayCell
{
public:
    PLDayCell() = default;
    explicit PLDayCell(const QString& title);

    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    /// The title's colour when enabled and not highlighted; invalid: the palette's control text colour.
    const QColor& textColor() const { return m_textColor; }
    void setTextColor(const QColor& color) { m_textColor = color; }
    /// The fill of a highlighted (selected) cell; invalid: the palette's selected-content background.
    const QColor& highlightColor() const { return m_highlightColor; }
    void setHighlightColor(const QColor& color) { m_highlightColor = color; }
    /// The day differs from the standard: its title is underlined.
    bool edited() const { return m_edited; }
    void setEdited(bool edited) { m_edited = edited; }
    /// The day lies outside the month shown: drawn under a half-transparent veil.
    bool outOfRange() const { return m_outOfRange; }
    void setOutOfRange(bool outOfRange) { m_outOfRange = outOfRange; }
    /// The day the cell stands for (00:00), set by the month grid.
    PLDateTime date() const { return m_date; }
    void setDate(PLDateTime date) { m_date = date; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    const QString& toolTip() const { return m_toolTip; }
    void setToolTip(const QString& toolTip) { m_toolTip = toolTip; }
    /// The title's font; the default font of the painter's device when not set.
    const QFont& font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }

    /// The colour the title is drawn in.
    QColor titleColor(const PLDayCellColors& colors, bool highlighted) const;
    /// The rectangle the title is drawn in: the frame's width, the text's height, centred vertically.
    QRectF titleRect(const QRectF& frame, const QFont& font) const;
    /// Draws the cell into `frame`: the fill (highlight or control background), a one-point frame, the
    /// title centred and clipped (underlined when edited), and on an out-of-range cell that is not
    /// highlighted a 50 % veil one point inside the frame.
    void draw(QPainter& painter, const QRectF& frame, const PLDayCellColors& colors, bool highlighted) const;

private:
    QString m_title;
    int m_tag = 0;
    QColor m_textColor;
    QColor m_highlightColor;
    bool m_edited = false;
    bool m_outOfRange = false;
    bool m_enabled = true;
    PLDateTime m_date = 0;
    QString m_toolTip;
    QFont m_font;
};
