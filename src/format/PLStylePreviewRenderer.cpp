/*
 * Paints a style's sample text, bar and box into rectangles worked out beforehand, in one form for
 * the full preview and in another for a menu item. Both painters take a layout and a
 * PLStylePreviewPaint, return early when the config or the style is missing, and share the helpers
 * for text, bar and outline. The text and outline helpers leave the painter's font, pen or brush
 * changed, so the painters call them between save and restore. The bar helper saves for itself
 * because it sets a clip.
 */
#include "format/PLStylePreviewRenderer.h"

#include "model/tasks/PLTask.h"
#include "styles/PLBarStyle.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStylePreviewDrawing.h"
#include "viewconfig/PLContentViewDisplayConfig.h"
#include "views/gantt/PLBarRenderer.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// Centres one line of text in the frame, 5 units in from either side and 1 unit above the exact
// middle. In a frame 30 high, text 14 high starts (30 - 14) / 2 - 1 = 7 below the top. Text wider
// than the frame less 10 is elided on the right.
void drawPreviewSampleText(QPainter& painter, const QRectF& frame, const PLCellStyle& cell, const QString& text)
{
    const PLTextAttributes& attributes = cell.textAttributes();
    const QFont font = attributes.font();
    const QFontMetricsF metrics(font);
    const double textHeight = metrics.height();
    const QRectF textRect(
        frame.x() + 5, frame.y() + (frame.height() - textHeight) / 2 - 1, frame.width() - 10, textHeight);
    painter.setFont(font);
    painter.setPen(attributes.foregroundColor());
    painter.drawText(textRect, Qt::AlignCenter, metrics.elidedText(text, Qt::ElideRight, textRect.width()));
}

// The clip stops the bar from painting over the neighbouring parts, and restore drops it again
// before the caller draws anything else.
void drawPreviewSampleBar(QPainter& painter, const QRectF& frame, const QRectF& bar, const QRectF& progress,
    PLBarStyle& style, const PLTask& task, const PLColorPtr& background, const PLColorPtr& documentColor)
{
    painter.save();
    painter.setClipRect(frame);
    drawDemoBar(painter, task, &style, bar, progress, true, background, documentColor);
    painter.restore();
}

// The inset of half a unit keeps the 1-wide stroke within the frame: with the left edge at 0 the
// line runs at 0.5 and covers 0 to 1.
void outlinePreviewPart(QPainter& painter, const QRectF& frame, const QColor& color)
{
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace

void plPaintStylePreview(
    QPainter& painter, const QRectF& bounds, const PLStylePreviewLayout& layout, const PLStylePreviewPaint& paint)
{
    if (!paint.config) {
        painter.fillRect(bounds, Qt::white);
        return;
    }
    const PLStyle* style = paint.style;
    if (!style)
        return;
    // A part needs both its mask bit and the matching sub-style, so the sub-style pointers can be
    // dereferenced below without another test. A mask of 6 asks for the row and the bar but not
    // the box.
    const bool showsCell = (paint.visibleParts & PLStylePreviewCell) && style->cellStyle();
    const bool showsBar = (paint.visibleParts & PLStylePreviewBar) && style->barStyle();
    const bool showsBox = (paint.visibleParts & PLStylePreviewBox) && style->boxStyle();
    const PLColorPtr& effective = paint.config->effectiveBackgroundColor();
    const QColor background = effective ? effective->color() : QColor(Qt::white);

    painter.save();
    // Backgrounds and outlines are painted first, without antialiasing to keep straight edges
    // sharp. The samples follow in a second pass with antialiasing on, so no fill can cover them.
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (showsCell) {
        painter.fillRect(layout.cellRect, background);
        if (const PLColorPtr& cellColor = style->cellStyle()->cellColor())
            painter.fillRect(layout.cellRect, cellColor->color());
        outlinePreviewPart(painter, layout.cellRect, paint.separatorColor);
    }
    if (showsBar) {
        painter.fillRect(layout.barRect, background);
        if (const PLColorPtr& barBackground = style->barStyle()->backgroundColor())
            painter.fillRect(layout.barRect, barBackground->color());
        outlinePreviewPart(painter, layout.barRect, paint.separatorColor);
    }
    if (showsBox) {
        painter.fillRect(layout.boxRect, background);
        outlinePreviewPart(painter, layout.boxRect, paint.separatorColor);
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    if (showsCell)
        drawPreviewSampleText(painter, layout.cellRect, *style->cellStyle(), paint.sampleString);
    if (showsBar && paint.demoTask) {
        // Held as a copy, not a reference, because a missing background is replaced here by the
        // control background colour.
        PLColorPtr barBackground = style->barStyle()->backgroundColor();
        if (!barBackground)
            barBackground = PLColor::colorWithColor(paint.controlBackgroundColor);
        drawPreviewSampleBar(painter, layout.barRect, layout.demoBarRect, layout.demoProgressRect, *style->barStyle(),
            *paint.demoTask, barBackground, PLColor::whiteColor());
    }
    if (showsBox && paint.demoTask)
        drawPreviewBox(painter, *paint.demoTask, plStylePreviewBoxDrawFrame(layout.boxRect), *style->boxStyle());
    painter.restore();
}

void plPaintMenuStylePreview(
    QPainter& painter, const PLMenuStylePreviewLayout& layout, const PLStylePreviewPaint& paint)
{
    if (!paint.config || !paint.style)
        return;
    const PLStyle& style = *paint.style;
    painter.save();
    const PLColorPtr& effective = paint.config->effectiveBackgroundColor();
    if (!layout.previewRect.isEmpty())
        painter.fillRect(layout.previewRect, effective ? effective->color() : QColor(Qt::white));
    // The sample bar is nested under the sample text: a view with boxes or without tables, or a
    // style without a cell style, gets just the background and the outline.
    if (!paint.config->hasBoxes() && paint.config->hasTables() && style.cellStyle()) {
        if (const PLColorPtr& cellColor = style.cellStyle()->cellColor())
            painter.fillRect(layout.textRect, cellColor->color());
        drawPreviewSampleText(painter, layout.textRect, *style.cellStyle(), paint.sampleString);
        if (paint.config->hasBars() && style.barStyle() && paint.demoTask) {
            const PLColorPtr& barBackground = style.barStyle()->backgroundColor();
            if (barBackground)
                painter.fillRect(layout.barRect, barBackground->color());
            drawPreviewSampleBar(painter, layout.barRect, layout.demoBarRect, layout.demoProgressRect,
                *style.barStyle(), *paint.demoTask, barBackground, paint.config->backgroundColor());
        }
    }
    outlinePreviewPart(painter, layout.previewRect, paint.separatorColor);
    painter.restore();
}

// Measures with the same font that drawPreviewSampleText uses. Without a cell style the result is
// a default QSizeF, which is invalid with both sides at -1 rather than 0 by 0.
QSizeF plStylePreviewTextSize(const PLStyle& style, const QString& text)
{
    if (!style.cellStyle())
        return {};
    const QFontMetricsF metrics(style.cellStyle()->textAttributes().font());
    return QSizeF(metrics.horizontalAdvance(text), metrics.height());
}
