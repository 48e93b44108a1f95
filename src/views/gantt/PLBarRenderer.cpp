/*
 * Paints task bars from a finished layout, taking colours and shapes from the bar style. The main
 * path runs through drawTaskBar, which draws either brackets or the whole bar group and then the
 * texts on top. The group goes straight to the painter or, when the style has a shadow, first into
 * an image that is blurred for the shadow. Rolled-up children and the demo bar use the same path,
 * the former with a summary's bar rectangle that replaces their vertical place. Within a group the
 * order matters: sections, progress, baseline, line endings and fades each cover what was painted
 * before.
 */
#include "views/gantt/PLBarRenderer.h"

#include "model/entries/PLBaseline.h"
#include "model/tasks/PLTask.h"
#include "styles/PLBarStyle.h"
#include "styles/PLStylePreviewDrawing.h"
#include "views/gantt/PLGanttBarLayout.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Line ending shapes that take over the start of the bar, so that barSectionsPath pulls the bar
// back there. Shapes 7 and 8 do this at both ends, 10 only at the start and 9 only at the end.
bool endingReplacesStart(int64_t shape)
{
    return shape == 7 || shape == 8 || shape == 10;
}

bool endingReplacesEnd(int64_t shape)
{
    return shape == 7 || shape == 8 || shape == 9;
}

// Endings that paintLineEnding puts on a filled circle before drawing their symbol.
bool isRingEnding(int64_t shape)
{
    return shape == 4 || shape == 13 || shape == 14;
}

// A missing colour becomes an invalid QColor, which the painting code tests with isValid to choose
// a fallback or skip a step.
QColor colorOrInvalid(const PLColorPtr& color)
{
    return color ? color->color() : QColor();
}

PLBarSectionPaint sectionPaint(const PLBarStyle& style, int32_t barType, double lineWidth, const PLColorPtr& attention)
{
    return { style.drawBarFillForBarType(barType), colorOrInvalid(style.barFillColorForBarType(barType, attention)),
        style.drawBarStokeForBarType(barType), colorOrInvalid(style.barStrokeColorForBarType(barType, attention)),
        lineWidth };
}

// Mitred joins keep the corners of the bar pointed, where Qt's default would bevel them. A width
// of 0 gives Qt's cosmetic pen, one device pixel wide at any scale.
QPen strokePen(const QColor& color, double width)
{
    QPen pen(color, width);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void paintSections(QPainter& painter, const std::vector<QRectF>& sections, const std::vector<bool>& splits,
    const QRectF& barRect, const PLBarSectionPaint& paint, int64_t startShape, int64_t endShape, double halfLineHeight,
    bool printing)
{
    // Only a width of zero or less stops the painting; a rectangle that has width but no height
    // goes on.
    if (barRect.isEmpty() && barRect.width() <= 0)
        return;
    if (sections.size() >= 2) {
        // A split bar shows a dashed line along the bottom of the whole bar.
        QRectF bar = barRect;
        // Follows the half-unit shift that barSectionsPath gives the left and bottom edges, so the
        // line meets the sections.
        bar.translate(printing ? -0.5 : 0.5, -0.5);
        QPen dashed = strokePen(paint.strokeColor, paint.lineWidth);
        // Qt counts dashes in pen widths: with the 0.25 pen each dash and each gap is 0.5 long.
        // The line is drawn before the sections, which then paint over it and leave it visible in
        // the gaps.
        dashed.setDashPattern({ 2, 2 });
        dashed.setDashOffset(0);
        painter.setPen(dashed);
        painter.drawLine(QPointF(bar.left(), bar.bottom()), QPointF(bar.right(), bar.bottom()));
    }
    const QPainterPath path
        = barSectionsPath(sections, splits, barRect, startShape, endShape, halfLineHeight, printing);
    if (paint.fill)
        painter.fillPath(path, paint.fillColor);
    // A bar with fill but no stroke is outlined in its fill colour, so it covers the same extent
    // as a stroked bar.
    if (paint.stroke)
        painter.strokePath(path, strokePen(paint.strokeColor, paint.lineWidth));
    else if (paint.fill)
        painter.strokePath(path, strokePen(paint.fillColor, paint.lineWidth));
}

// Paints one ending in its frame; side is 0 for the start and 1 for the end. Background and
// document colour serve as the ground behind the symbol, and either may be invalid.
void paintLineEnding(QPainter& painter, int64_t shape, QRectF frame, int side, const PLBarSectionPaint& paint,
    bool highlight, const QColor& background, const QColor& documentColor, double scaleFactor, bool printing)
{
    if (!paint.fill && !paint.stroke)
        return;
    if (printing)
        frame.translate(-0.5, 0);
    frame.translate(0, -0.5);
    const QPainterPath path = previewLineEndingPath(shape, frame, side, scaleFactor, printing);
    // Highlighting changes only the width of the symbol's outline; the circle below keeps its own
    // pen of width 1.
    const QPen pen = strokePen(paint.strokeColor, highlight ? 1.5 : paint.lineWidth);
    if (isRingEnding(shape)) {
        // The ring covers what lies below it before its symbol is painted.
        const double radius = shape == 4 ? std::floor(frame.width()) / 2 : (frame.width() - 0.5) / 2;
        QPainterPath ring;
        ring.addEllipse(QPointF(frame.x() + radius, frame.y() + radius), radius, radius);
        // An opaque background covers the bar alone. Otherwise an opaque base is needed first: the
        // document colour, with white below it when it is missing or translucent too. Without that
        // base the end of the bar would show through the circle.
        if (!background.isValid() || background.alpha() < 255) {
            if (!documentColor.isValid())
                painter.fillPath(ring, Qt::white);
            else {
                if (documentColor.alpha() < 255)
                    painter.fillPath(ring, Qt::white);
                painter.fillPath(ring, documentColor);
            }
        }
        if (background.isValid())
            painter.fillPath(ring, background);
        if (paint.stroke)
            painter.strokePath(ring, QPen(paint.strokeColor, 1));
    }
    // Tested after the circle, so a ring shape keeps its circle even when it has no symbol path.
    if (path.isEmpty())
        return;
    // White goes down first so that a translucent fill does not mix with the bar underneath. A
    // symbol without fill takes the background colour instead, or stays white when there is none.
    painter.fillPath(path, Qt::white);
    if (paint.fill)
        painter.fillPath(path, paint.fillColor);
    else if (background.isValid())
        painter.fillPath(path, background);
    if (paint.stroke)
        painter.strokePath(path, pen);
}

// Where the shadow falls: its y offset points up in the style's y-up terms; paper turns it round.
QPointF shadowOffset(const PLShadow& shadow, const PLDrawContext& context)
{
    // An offset height of -3 gives a y of 3 on the other targets and -3 on paper.
    const double dy = -shadow.offset.height();
    return { shadow.offset.width(), context.target == PLDrawTarget::Paper ? -dy : dy };
}

// A blurred copy of the image's shape in the colour: a few box-blur passes over the alpha.
QImage blurredShadow(const QImage& source, const QColor& color, double radius)
{
    QImage shadow(source.size(), QImage::Format_ARGB32_Premultiplied);
    // The same pixel ratio as the source keeps both images the same logical size, so the shadow
    // lines up when it is drawn.
    shadow.setDevicePixelRatio(source.devicePixelRatio());
    shadow.fill(Qt::transparent);
    {
        // SourceIn keeps the colour only where the source has alpha and multiplies the two alphas.
        // The inner block ends the painter before the pixels are read and written directly below.
        QPainter tint(&shadow);
        tint.drawImage(QPointF(0, 0), source);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(QRectF(QPointF(0, 0), source.deviceIndependentSize()), color);
    }
    // The radius is converted to device pixels and halved: 4 at a pixel ratio of 2 gives r = 4, a
    // window of up to 9 pixels. The upper limit of 16 bounds the work, since every pixel sums its
    // whole window.
    const int r = std::clamp(int(std::round(radius * source.devicePixelRatio() / 2)), 0, 16);
    if (r == 0)
        return shadow;
    const int w = shadow.width();
    const int h = shadow.height();
    // One buffer serves rows and columns, hence the larger of the two sizes.
    std::vector<uint32_t> line(size_t(std::max(w, h)));
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(shadow.scanLine(y));
            // The averages must read the row as it was before this pass, because row is
            // overwritten from left to right.
            std::copy(row, row + w, line.begin());
            for (int x = 0; x < w; ++x) {
                uint32_t sum[4] = {};
                int count = 0;
                // The window is cut at the image edge and the sum divided by the pixels really
                // counted. At x = 0 with r = 4 that is 5 pixels, so edges are not darkened or
                // thinned by missing neighbours. The channels can be averaged separately because
                // the format is premultiplied.
                for (int k = std::max(0, x - r); k <= std::min(w - 1, x + r); ++k, ++count)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += (line[size_t(k)] >> (8 * c)) & 0xff;
                uint32_t value = 0;
                for (int c = 0; c < 4; ++c)
                    value |= (sum[c] / uint32_t(count)) << (8 * c);
                row[x] = value;
            }
        }
        // The same average down each column; after both directions a pass has blurred over a
        // square.
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                line[size_t(y)] = reinterpret_cast<const uint32_t*>(shadow.constScanLine(y))[x];
            for (int y = 0; y < h; ++y) {
                uint32_t sum[4] = {};
                int count = 0;
                for (int k = std::max(0, y - r); k <= std::min(h - 1, y + r); ++k, ++count)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += (line[size_t(k)] >> (8 * c)) & 0xff;
                uint32_t value = 0;
                for (int c = 0; c < 4; ++c)
                    value |= (sum[c] / uint32_t(count)) << (8 * c);
                reinterpret_cast<uint32_t*>(shadow.scanLine(y))[x] = value;
            }
        }
    }
    return shadow;
}

// Lets the ends of a manual bar dissolve into the ground colour where the date is only a text.
// Bars 10 wide or narrower are left alone, as a strip would cover them whole.
void paintFades(QPainter& painter, const PLTask& task, const QRectF& barRect, const QColor& color)
{
    if (task.taskMode() != PLTaskMode::Manual || barRect.width() <= 10 || !color.isValid())
        return;
    // Grown by one unit to the left, right and top so that the strips also cover the bar's
    // outline.
    const QRectF grown = barRect.adjusted(-1, -1, 1, 0);
    // The same colour with alpha 0, so that only the opacity changes along the strip.
    QColor clear = color;
    clear.setAlpha(0);
    if (!task.manualStartText().isEmpty()) {
        const QRectF strip(grown.x(), grown.y(), 10, grown.height());
        QLinearGradient fade(strip.topLeft(), strip.topRight());
        fade.setColorAt(0, color);
        fade.setColorAt(1, clear);
        painter.fillRect(strip, fade);
    }
    if (!task.manualFinishText().isEmpty()) {
        const QRectF strip(grown.right() - 10, grown.y(), 10, grown.height());
        QLinearGradient fade(strip.topLeft(), strip.topRight());
        fade.setColorAt(0, clear);
        fade.setColorAt(1, color);
        painter.fillRect(strip, fade);
    }
}

// The texts, rectangles and fonts of the layout are parallel arrays whose index is also the
// PLBarTextPosition that selects the text style.
void paintTexts(QPainter& painter, const PLBarStyle& style, const PLBarLayout& layout, const PLDrawContext& context)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (size_t i = 0; i < layout.texts.size(); ++i) {
        const QRectF& rect = layout.textRects[i];
        if (layout.texts[i].isEmpty() || rect.isNull())
            continue;
        const auto position = PLBarTextPosition(i);
        const PLTextAttributes& attributes = style.textStyle(position);
        // As the text is aligned to the top, the extra unit above also lifts it by one.
        const QRectF area = rect.adjusted(0, -1, 0, 1);
        painter.setFont(layout.textFonts[i]);
        // The text's shadow is a plain second copy beneath it; its blur radius is not used here.
        if (const auto shadow = attributes.shadow()) {
            painter.setPen(shadow->color);
            painter.drawText(
                area.translated(shadowOffset(*shadow, context)), Qt::AlignLeft | Qt::AlignTop, layout.texts[i]);
        }
        painter.setPen(attributes.hasForegroundColor() ? attributes.foregroundColor() : QColor(Qt::black));
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, layout.texts[i]);
    }
}

// The drawn rectangle: the bar, its only section, or the span from the first to the last section.
QRectF drawnBarRect(const PLTask& task, const PLBarLayout& layout)
{
    // A task of zero duration keeps the bar rectangle even if it has sections.
    if (layout.sectionRects.empty() || task.duration() == 0)
        return layout.barRect;
    if (layout.sectionRects.size() == 1)
        return layout.sectionRects.front();
    // Relies on the sections being in order from left to right; the gaps between them are part of
    // the result.
    return layout.sectionRects.front().united(layout.sectionRects.back());
}

// One flag for each section rectangle. Rectangles without a matching section, or with a null one,
// count as not split.
std::vector<bool> splitFlags(const QList<std::shared_ptr<PLTaskSection>>& sections, size_t count)
{
    std::vector<bool> splits(count, false);
    for (size_t i = 0; i < count && i < size_t(sections.size()); ++i)
        splits[i] = sections.at(qsizetype(i)) && sections.at(qsizetype(i))->isSplit();
    return splits;
}

// Moves a rectangle onto the summary's bar line (a rolled-up child).
QRectF onRollupLine(QRectF rect, const QRectF* rollupBar)
{
    // A null rectangle stays null, so that it does not turn into something to draw.
    if (rollupBar && !rect.isNull()) {
        // setY moves the top edge and keeps the bottom, which changes the height; the height must
        // therefore be set after it.
        rect.setY(rollupBar->y());
        rect.setHeight(rollupBar->height());
    }
    return rect;
}

void paintBarGroup(QPainter& painter, const PLTask& task, const PLBarLayout& layout, const PLBarStyle& style,
    const PLDrawContext& context, const PLBarDrawOptions& options, const QRectF* rollupBar, const PLColorPtr& attention)
{
    const bool printing = context.isPrinting();
    const double s = context.scale;
    const QRectF drawn = onRollupLine(drawnBarRect(task, layout), rollupBar);
    const QRectF bar = onRollupLine(layout.barRect, rollupBar);
    const double barHeight = bar.height();
    // The ending frames are as wide as the bar is high and sit around the bar's ends. With a
    // height of 11, half is 6: the start frame begins 5 left of the bar and the end frame 4.5 left
    // of its right edge.
    const double half = std::ceil(barHeight / 2);
    const QRectF startFrame(drawn.x() - half + 1, drawn.y(), barHeight, drawn.height());
    QRectF endFrame(drawn.x() + drawn.width() - half + 1.5, drawn.y(), barHeight, drawn.height());
    const double lineWidth = context.target == PLDrawTarget::Screen ? 0 : 0.25;
    const int64_t startShape = style.startLineEndingShapeStyle();
    const int64_t endShape = style.endLineEndingShapeStyle();
    const int64_t normalShape = style.barShapeStyleForBarType(PLBarTypeNormal);

    // Sections are drawn without antialiasing for crisp edges; it is switched on again below for
    // the endings.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRectF shaped = barRectForBarShape(normalShape, drawn, s);
    // On a bar one unit wide the two frames should nearly coincide. With a height of 11 and a
    // drawn width of 1 the end frame begins at x - 3.5, and the shift brings it to x - 5.5, next
    // to the start frame's x - 5.
    if ((task.milestone() || endShape == 3) && shaped.width() == 1)
        endFrame.translate(-2, 0);
    const std::vector<bool> splits = splitFlags(task.taskSections(), layout.sectionRects.size());
    const std::vector<QRectF> sections = rollupBar ? [&] {
        std::vector<QRectF> moved;
        for (const QRectF& r : layout.sectionRects)
            moved.push_back(onRollupLine(r, rollupBar));
        return moved;
    }()
                                                   : layout.sectionRects;
    // Shape 0 means that this part of the bar is not drawn; progress and baseline below follow the
    // same rule.
    if (normalShape != 0) {
        paintSections(painter, sections, splits, shaped, sectionPaint(style, PLBarTypeNormal, lineWidth, attention),
            startShape, endShape, half, printing);
    }
    if (options.drawProgress && task.actualDuration() > 0) {
        QRectF progress = onRollupLine(layout.progressRect, rollupBar);
        // Progress must not reach beyond the drawn bar. It is painted with all the sections of the
        // bar, and barSectionsPath cuts them at the right edge of the progress rectangle.
        progress.setWidth(std::min(progress.width(), drawn.width()));
        const int64_t progressShape = style.barShapeStyleForBarType(PLBarTypeProgress);
        if (progressShape != 0) {
            paintSections(painter, sections, splits, barRectForBarShape(progressShape, progress, s),
                sectionPaint(style, PLBarTypeProgress, lineWidth, attention), startShape, endShape, half, printing);
        }
    }
    const auto baseline = task.currentBaseline();
    const int64_t baseShape = style.barShapeStyleForBarType(PLBarTypeBaseline);
    if (options.drawBaseline && baseline && !baseline->isEmpty() && baseShape != 0 && !layout.baseRect.isNull()) {
        const QRectF base = barRectForBarShape(baseShape, onRollupLine(layout.baseRect, rollupBar), s);
        // The baseline sections need no move onto the rollup line, since barSectionsPath takes
        // only their x and width and gets the vertical place from base.
        paintSections(painter, layout.baseSectionRects, splitFlags(task.baseSections(), layout.baseSectionRects.size()),
            base, sectionPaint(style, PLBarTypeBaseline, lineWidth, attention), startShape, endShape, half, printing);
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    // The style's own background wins over the one passed in the options.
    const QColor background
        = style.backgroundColor() ? style.backgroundColor()->color() : colorOrInvalid(options.backgroundColor);
    const QColor document = colorOrInvalid(options.documentColor);
    // A bar no wider than it is high has no room for two endings: one 8 wide and 11 high shows
    // none, unless it is a milestone or has no bar shape.
    const bool showsEndings = task.milestone() || shaped.width() > shaped.height() || normalShape == 0;
    const bool highlight = options.highlighted;
    if (startShape != 0 && (style.drawStartLineEndingStroke() || style.drawStartLineEndingFill()) && showsEndings) {
        paintLineEnding(painter, startShape, startFrame, 0,
            { style.drawStartLineEndingFill(), colorOrInvalid(style.startLineEndingFillColor(attention)),
                style.drawStartLineEndingStroke(), colorOrInvalid(style.startLineEndingStrokeColor(attention)),
                lineWidth },
            highlight, background, document, s, printing);
    }
    if (endShape != 0 && (style.drawEndLineEndingStroke() || style.drawEndLineEndingFill()) && showsEndings) {
        paintLineEnding(painter, endShape, endFrame, 1,
            { style.drawEndLineEndingFill(), colorOrInvalid(style.endLineEndingFillColor(attention)),
                style.drawEndLineEndingStroke(), colorOrInvalid(style.endLineEndingStrokeColor(attention)), lineWidth },
            highlight, background, document, s, printing);
    }
    // Painted last so that the fades also cover the endings within their strips.
    paintFades(painter, task, bar, background.isValid() ? background : document);
}

// A manually scheduled task whose duration is a text shows brackets where its dates are real.
void paintBrackets(QPainter& painter, const PLTask& task, const QRectF& drawn, const PLBarStyle& style,
    const PLDrawContext& context, const PLColorPtr& attention)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor color = colorOrInvalid(style.barStrokeColorForBarType(PLBarTypeNormal, attention));
    painter.setPen(QPen(color, context.isPrinting() ? 1 : 2));
    const double arm = 4 * context.scale;
    // An empty text means that the date is a real one, so this side gets its bracket; a side with
    // a text stays open.
    if (task.manualStartText().isEmpty()) {
        painter.drawPolyline(QPolygonF({ { drawn.x() + arm, drawn.bottom() }, { drawn.x(), drawn.bottom() },
            { drawn.x(), drawn.top() }, { drawn.x() + arm, drawn.top() } }));
    }
    if (task.manualFinishText().isEmpty()) {
        const double right = drawn.right();
        painter.drawPolyline(QPolygonF({ { right - arm, drawn.bottom() }, { right, drawn.bottom() },
            { right, drawn.top() }, { right - arm, drawn.top() } }));
    }
    painter.restore();
}

} // namespace

PLColorPtr drawingAttentionColor(const PLDrawContext& context)
{
    // Red stands in when the context has no valid attention colour.
    return PLColor::colorWithColor(context.attentionColor.isValid() ? context.attentionColor : QColor(Qt::red));
}

QRectF barRectForBarShape(int64_t shape, const QRectF& rect, double scaleFactor)
{
    // Shared with the style preview, so that both shape their bars by the same rules.
    return previewBarRectForShape(shape, rect, scaleFactor);
}

// Builds one rectangle for each visible section, or a single one for a bar without sections.
// Vertical place and height come from barRect alone, and its right edge cuts off the sections,
// which is how a progress bar ends in the middle of one.
QPainterPath barSectionsPath(const std::vector<QRectF>& sections, const std::vector<bool>& splits, QRectF barRect,
    int64_t startShape, int64_t endShape, double halfLineHeight, bool printing)
{
    QPainterPath path;
    // Printing widens the bar by half a unit on both sides, while the screen shifts it right by
    // half; both raise it by half. The sections below get the same horizontal treatment.
    if (printing)
        barRect.adjust(-0.5, -0.5, 0.5, -0.5);
    else
        barRect.translate(0.5, -0.5);
    const double inset = halfLineHeight - 1;
    const double rightEdge = barRect.right();
    if (sections.empty()) {
        QRectF rect = barRect;
        // Only a bar that can hold both endings is shortened. With halfLineHeight 6 the inset is 5
        // and the least width 12, so at least 2 remain after cutting both ends.
        if (rect.width() >= 2 * halfLineHeight) {
            if (endingReplacesStart(startShape))
                rect.setLeft(rect.left() + inset);
            if (endingReplacesEnd(endShape))
                rect.setWidth(rect.width() - inset);
        }
        rect.setWidth(std::max(0.0, rect.width()));
        path.addRect(rect);
        return path;
    }
    // Becomes one past the last visible section, so that the end inset is not lost on a trailing
    // split. Flags of false, true, false, true give 3, and the section at index 2 is shortened. A
    // missing flag counts as visible.
    size_t last = sections.size();
    while (last > 0 && splits.size() >= last && splits[last - 1])
        --last;
    bool first = true;
    for (size_t i = 0; i < sections.size(); ++i) {
        if (i < splits.size() && splits[i])
            continue;
        const QRectF& section = sections[i];
        double x = section.x() + (printing ? -0.5 : 0.5);
        double width = section.width() + (printing ? 1 : 0);
        // Stopping here is right only because the sections run from left to right.
        if (x >= rightEdge)
            break;
        // For sections 0 to 20 and 30 to 50 and a screen bar from 0 to 35, the right edge is 35.5
        // and the second section starts at 30.5 with its width cut from 20 to 5.
        width = std::min(width, rightEdge - x);
        if (first && endingReplacesStart(startShape)) {
            x += inset;
            width -= inset;
        }
        if (i + 1 == last && endingReplacesEnd(endShape))
            width -= inset;
        first = false;
        // The insets can exceed a short section's width; it is then kept at zero instead of
        // turning negative.
        path.addRect(QRectF(x, barRect.y(), std::max(0.0, width), barRect.height()));
    }
    return path;
}

void drawTaskBar(QPainter& painter, const PLTask& task, const PLBarLayout& layout, const PLDrawContext& context,
    const PLBarDrawOptions& options, const QRectF* rollupBar)
{
    // Without a style nothing is drawn, not even the texts.
    PLBarStyle* style = layout.barStyle;
    if (!style)
        return;
    // A null attention colour tells the style's colour getters that the bar is not flagged.
    const PLColorPtr attention = layout.attention ? drawingAttentionColor(context) : nullptr;
    painter.save();
    const QRectF drawn = onRollupLine(drawnBarRect(task, layout), rollupBar);
    // A duration given as text has no length to draw, so the brackets replace the whole group and
    // cast no shadow.
    if (task.taskMode() == PLTaskMode::Manual && !task.manualDurationText().isEmpty()) {
        paintBrackets(painter, task, drawn, *style, context, attention);
    } else if (style->drawBarShadow() && style->barShadow()) {
        // The group is painted into an image so that bar, endings and fades cast one shadow.
        const PLShadow& shadow = *style->barShadow();
        // Leaves room for the blur to run out before the image edge: a radius of 4.5 gives a
        // margin of 7.
        const double margin = std::ceil(shadow.blurRadius) + 2;
        // The drawn rectangle is united in because a rolled-up bar is moved to the summary's line
        // and may lie outside its own display rectangle.
        const QRectF area = layout.displayRect.united(drawn).adjusted(-margin, -margin, margin, margin);
        // The image uses the device's pixel ratio so that the bar stays sharp on dense screens.
        const double ratio = std::max(1.0, painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
        // The extra pixel makes up for a size that was rounded down.
        QImage group((area.size() * ratio).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
        group.setDevicePixelRatio(ratio);
        group.fill(Qt::transparent);
        {
            QPainter groupPainter(&group);
            // Maps the top left of the area to the image's origin, so the group can be painted in
            // its usual coordinates.
            groupPainter.translate(-area.topLeft());
            paintBarGroup(groupPainter, task, layout, *style, context, options, rollupBar, attention);
        }
        // The shadow goes first and the unblurred group over it. A shadow without a valid colour
        // is a translucent black.
        painter.drawImage(area.topLeft() + shadowOffset(shadow, context),
            blurredShadow(group, shadow.color.isValid() ? shadow.color : QColor(0, 0, 0, 85), shadow.blurRadius));
        painter.drawImage(area.topLeft(), group);
    } else {
        paintBarGroup(painter, task, layout, *style, context, options, rollupBar, attention);
    }
    // Texts are painted outside the group, so the bar's shadow does not include them, and they
    // keep the layout's own place even on a rollup line.
    if (options.drawText)
        paintTexts(painter, *style, layout, context);
    painter.restore();
}

void drawRollupBars(
    QPainter& painter, const PLBarLayout& summaryLayout, const PLDrawContext& context, const PLBarDrawOptions& options)
{
    for (const PLRollupLayout& rollup : summaryLayout.rollups) {
        // Children that are summaries themselves are left out; the others are drawn onto this
        // summary's bar.
        if (rollup.task && !rollup.task->summary())
            drawTaskBar(painter, *rollup.task, rollup.layout, context, options, &summaryLayout.barRect);
    }
}

void drawDeadlineIndicator(QPainter& painter, const PLBarLayout& layout, const PLDrawContext& context)
{
    const QRectF& deadline = layout.deadlineRect;
    if (deadline.isNull())
        return;
    // One unit less than the height, used for both sides so that the marker's frame is square.
    const double side = deadline.height() - 1;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const PLBarSectionPaint paint { true, QColor(255, 227, 125), true, Qt::black,
        context.target == PLDrawTarget::Screen ? 0.5 : 0.25 };
    // The shape is filled and is no ring, so the background and document colours would not be used
    // and are passed as invalid.
    paintLineEnding(painter, 12, QRectF(deadline.x(), deadline.y(), side, side), 0, paint, false, QColor(), QColor(),
        context.scale, false);
    painter.restore();
}

// Builds a layout by hand for a bar at a given place and sends it through drawTaskBar at scale 1,
// so a sample looks as it would in the chart.
void drawDemoBar(QPainter& painter, const PLTask& task, PLBarStyle* style, const QRectF& barRect,
    const QRectF& progressRect, bool drawText, const PLColorPtr& backgroundColor, const PLColorPtr& documentColor,
    const QColor& attentionColor)
{
    if (!style)
        return;
    PLBarLayout layout;
    layout.barRect = barRect;
    layout.progressRect = progressRect;
    // The bar counts as one unsplit stretch, whatever sections the task has.
    layout.sectionRects.push_back(barRect);
    PLTextSizeCache sizes;
    layoutBarTexts(layout, task, style, 1, true, sizes);
    PLBarDrawOptions options;
    options.drawText = drawText;
    options.drawProgress = true;
    options.drawBaseline = true;
    options.backgroundColor = backgroundColor;
    options.documentColor = documentColor;
    // A valid colour switches the flag on, so the red fallback of drawingAttentionColor is not
    // reached from here.
    layout.attention = attentionColor.isValid();
    PLDrawContext context = PLDrawContext::screen(1);
    context.attentionColor = attentionColor;
    drawTaskBar(painter, task, layout, context, options);
}
