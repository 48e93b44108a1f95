/*
 * Draws a task as a box with up to four text bands and answers where a range of its text lies on
 * screen. Both jobs take the text from the same source and lay it out with the same line helper,
 * so highlight rectangles follow the painted characters as long as both use the same origin and
 * scale. Painting goes from back to front: fill, selection ring, outline with progress marks,
 * dividing lines, then text. Shape, text area and colours come from the style and the shared
 * preview functions.
 */
#include "views/gantt/PLTaskBoxRenderer.h"

#include "model/tasks/PLTask.h"
#include "platform/PLFontManager.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLStylePreviewDrawing.h"
#include "views/gantt/PLBarRenderer.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// One line of the box text with its font and where it starts in the whole text.
struct BoxLine
{
    QString text;
    QFont font;
    QColor color;
    // Counts the line breaks before it too: in "Paint\nA\nB" the lines start at 0, 6 and 8.
    qsizetype offset = 0;
    double y = 0;
};

// At scale 1 the font is returned untouched, which spares a conversion.
QFont boxScaledFont(const QFont& font, double scaleFactor)
{
    return scaleFactor == 1 ? font : convertFontToSize(font, fontSize(font) * scaleFactor);
}

// The lines as laid out from the top of the text area: title attributes for the first line, the style's
// text attributes for the others, 5 points (scaled) between lines.
std::vector<BoxLine> boxLines(
    const QString& text, const PLBoxStyle& style, double scaleFactor, const QColor& textColor = QColor())
{
    std::vector<BoxLine> lines;
    qsizetype offset = 0;
    double y = 0;
    const QStringList parts = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const PLTextAttributes& attributes = i == 0 ? style.titleTextAttributes() : style.textAttributes();
        // A valid colour from the caller overrides the style for all lines; without one the line's
        // own attributes decide, and black is the fallback.
        const QColor color = textColor.isValid() ? textColor
            : attributes.hasForegroundColor()    ? attributes.foregroundColor()
                                                 : QColor(Qt::black);
        BoxLine line { parts.at(i), boxScaledFont(attributes.font(), scaleFactor), color, offset, y };
        // The step uses this line's own font, so a larger title pushes the following lines further
        // down.
        y += QFontMetricsF(line.font).height() + 5 * scaleFactor;
        offset += parts.at(i).size() + 1;
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace

// The title range includes its line break, so the two ranges meet without a gap: "Paint\nStart"
// gives {0, 6} and {6, 5}. Without a break the title covers the whole text and the properties
// range is empty.
PLBoxText boxTextForTask(const PLTask& task, const PLBoxStyle& style)
{
    PLBoxText box;
    box.text = previewBoxString(task, style.datesHaveTime(), style.project());
    const qsizetype titleEnd = box.text.indexOf(QLatin1Char('\n'));
    const uint64_t title = titleEnd < 0 ? uint64_t(box.text.size()) : uint64_t(titleEnd + 1);
    box.titleRange = { 0, title };
    box.propertiesRange = { title, uint64_t(box.text.size()) - title };
    return box;
}

QRectF boxTextArea(const PLBoxStyle& style, const QRectF& frame)
{
    return previewBoxTextArea(style.boxShapeType(), frame);
}

void drawTaskBox(QPainter& painter, const PLTask& task, const QRectF& frame, const PLBoxStyle& style,
    const PLDrawContext& context, bool selected, bool attention)
{
    const bool printing = context.isPrinting();
    const double s = context.scale;
    // Stays null without attention, and the style then picks its normal fill and stroke colours.
    // The same pointer later decides whether the text is recoloured.
    const PLColorPtr attentionColor = attention ? drawingAttentionColor(context) : nullptr;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPainterPath outline = previewBoxOutline(style.boxShapeType(), frame);
    const PLColorPtr fill = style.fillColor(attentionColor);
    // Selection is a matter of the screen, so printed boxes show neither the tinted fill nor the
    // ring.
    const bool showsSelection = selected && !printing;
    if (fill && style.drawFill())
        painter.fillPath(outline, showsSelection ? selectedFillColor(fill->color()) : fill->color());
    if (showsSelection) {
        // A ring of the selection's blue around the box's own line, which keeps its meaning (critical).
        QPen ring(selectionHighlightColor(), 4 * s);
        ring.setJoinStyle(Qt::MiterJoin);
        painter.strokePath(outline, ring);
    }
    QRectF text = boxTextArea(style, frame);
    const PLColorPtr stroke = style.strokeColor(attentionColor);
    if (stroke && style.drawStroke()) {
        QPen pen(stroke->color(), printing ? (s < 1 ? 0.5 : 1.0) : 1.7);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.strokePath(outline, pen);
        // The marks sit inside the stroke branch because they use its colour; a style without a
        // stroke shows no progress. They span the full text area, so they must be drawn before its
        // height is reduced below.
        if (task.actualDuration() > 0) {
            // Begun: one diagonal; finished: a cross.
            painter.setPen(QPen(stroke->color(), printing ? 1 : 2));
            painter.drawLine(text.topLeft(), text.bottomRight());
            if (task.percentComplete() >= 100)
                painter.drawLine(text.topRight(), text.bottomLeft());
        }
    }

    painter.setRenderHint(QPainter::Antialiasing, false);
    // The same unit is taken off in boxStringRectsForCharacterRange; the two must change together.
    // A height of 81 becomes 80, which puts the dividing lines at 20, 40 and 60.
    text.setHeight(text.height() - 1);
    const double quarter = text.height() / 4;
    // Replaces the current clip instead of narrowing it; the final restore brings the caller's
    // clip back.
    painter.setClipRect(text);
    painter.setPen(QPen(Qt::black, printing ? 0.25 : 0.5));
    for (int line = 1; line <= 3; ++line) {
        const double y = text.top() + line * quarter;
        painter.drawLine(QPointF(text.left(), y), QPointF(text.right(), y));
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPointF origin(text.x(), text.top() + 2 * s);
    // Text beyond the four bands is cut off here, since the line helper returns all lines however
    // many there are.
    painter.setClipRect(QRectF(origin, QSizeF(text.width(), 4 * quarter)));
    const QColor textColor = attentionColor ? attentionColor->color() : QColor();
    for (const BoxLine& line : boxLines(boxTextForTask(task, style).text, style, s, textColor)) {
        painter.setFont(line.font);
        painter.setPen(line.color);
        // Text is drawn from its baseline, while the layout stores the top of each line, hence the
        // added ascent.
        painter.drawText(QPointF(origin.x(), origin.y() + line.y + QFontMetricsF(line.font).ascent()), line.text);
    }
    painter.restore();
}

// Returns one rectangle per line the range touches, and none for a line break by itself. In
// "Paint\nStart" the range {3, 6} covers 3 to 9 and yields "nt" on the first line and "Sta" on the
// second.
std::vector<QRectF> boxStringRectsForCharacterRange(
    const PLTask& task, PLRange range, const QRectF& frame, const PLBoxStyle& style, double scaleFactor)
{
    std::vector<QRectF> rects;
    const QString text = boxTextForTask(task, style).text;
    if (text.isEmpty() || range.length == 0)
        return rects;
    QRectF area = boxTextArea(style, frame);
    area.setHeight(area.height() - 1);
    const QPointF origin(area.x(), area.top() + 2 * scaleFactor);
    // One band less 4 scaled points: an area of 81 gives 80 / 4 - 4 = 16 at scale 1, whatever the
    // line's font height.
    const double height = area.height() / 4 - 4 * scaleFactor;
    // Both ends are limited to the text, so a range reaching past it is shortened and one lying
    // wholly behind it gives no rectangles.
    const qsizetype from = qsizetype(std::min<uint64_t>(range.location, uint64_t(text.size())));
    const qsizetype to = qsizetype(std::min<uint64_t>(range.location + range.length, uint64_t(text.size())));
    for (const BoxLine& line : boxLines(text, style, scaleFactor)) {
        const qsizetype start = std::max(from, line.offset);
        const qsizetype end = std::min(to, line.offset + line.text.size());
        if (start >= end)
            continue;
        const QFontMetricsF metrics(line.font);
        // Both edges are measured from the start of the line, so they include the advance of the
        // characters before the range.
        const double x0 = metrics.horizontalAdvance(line.text.left(start - line.offset));
        const double x1 = metrics.horizontalAdvance(line.text.left(end - line.offset));
        const QRectF rect(origin.x() + x0, origin.y() + line.y, x1 - x0, height);
        // Rounds outward to whole units so that no part of a glyph's advance is lost: 10.3 to 20.2
        // becomes 10 to 21.
        rects.push_back(QRectF(QPointF(std::floor(rect.left()), std::floor(rect.top())),
            QPointF(std::ceil(rect.right()), std::ceil(rect.bottom()))));
    }
    return rects;
}
