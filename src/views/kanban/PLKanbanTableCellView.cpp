/*
 * Paints one task as a card and caches the layout it is painted from. Setters and change notices
 * only mark that layout stale; it is computed again when a height, a drawing or a drag image next
 * asks for it. Both draw and dragImage end in drawKanbanCard, which gets its state through its
 * arguments and so needs no cell object. That function paints from back to front: fill, status
 * strip, border line, then texts and icons.
 */
#include "views/kanban/PLKanbanTableCellView.h"

#include "document/PLStandardDefaults.h"
#include "foundation/PLImage.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "viewconfig/PLKanbanViewDisplayConfig.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <cmath>

namespace {

// Without a colour the fallback is returned as it is, not mixed; when the mixing gives nothing,
// the unmixed colour is used.
QColor blended(const PLColorPtr& color, double fraction, const PLColorPtr& toward, const QColor& fallback)
{
    if (!color)
        return fallback;
    const PLColorPtr mixed = color->blendedColorWithFraction(fraction, toward);
    return mixed ? mixed->color() : color->color();
}

// The resource's library icon at the side d, painted and then coloured with the tint where it is opaque.
void drawResourceIcon(QPainter& painter, const PLResource& resource, const QRectF& rect, const QColor& tint)
{
    const std::shared_ptr<PLImage> library = resource.libraryImage();
    if (!library || library->image().isNull())
        return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The layer is sized in device pixels so the icon stays sharp: a rectangle 16 wide at a pixel
    // ratio of 2 and no zoom gives 32 pixels. Below a scale of 1 the layer keeps the rectangle's
    // own size.
    const double deviceScale = std::max(1.0, painter.transform().m11() * ratio);
    const QSize pixels(std::max(1, int(std::ceil(rect.width() * deviceScale))),
        std::max(1, int(std::ceil(rect.height() * deviceScale))));
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The block ends this painter before the layer is drawn as an image below.
        QPainter iconPainter(&layer);
        iconPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const QImage& icon = library->image();
        const QSizeF fitted = QSizeF(icon.size()).scaled(QSizeF(pixels), Qt::KeepAspectRatio);
        // Top alignment, centred across.
        iconPainter.drawImage(QRectF(QPointF((pixels.width() - fitted.width()) / 2, 0), fitted), icon);
        // SourceIn keeps the alpha already in the layer and replaces the colour, so the icon acts
        // as a mask and its own colours do not show.
        iconPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        iconPainter.fillRect(layer.rect(), tint);
    }
    painter.drawImage(rect, layer);
}

} // namespace

void PLKanbanTableCellView::setDisplayConfig(const std::shared_ptr<PLKanbanViewDisplayConfig>& config)
{
    // Only another object counts as a change here. Edits within the same configuration have to be
    // announced through displayConfigDidChange.
    if (m_config != config) {
        m_config = config;
        invalidateLayout();
    }
}

void PLKanbanTableCellView::setTask(const std::shared_ptr<PLTask>& task)
{
    m_task = task;
    m_fonts = PLKanbanCardFontSet::Initial;
    // Replaces any colour given through setTagColor, so a colour of the caller's own has to be set
    // after the task.
    m_tagColor = task ? colorForStatus(task->status()) : std::nullopt;
    invalidateLayout();
}

void PLKanbanTableCellView::displayConfigDidChange()
{
    m_fonts = PLKanbanCardFontSet::Refreshed;
    invalidateLayout();
}

void PLKanbanTableCellView::taskDidChange()
{
    m_tagColor = m_task ? colorForStatus(m_task->status()) : std::nullopt;
    m_fonts = PLKanbanCardFontSet::Refreshed;
    invalidateLayout();
}

// The reference points to the single cached layout, so a later call with another width overwrites
// what an earlier caller still holds. Without a task or a configuration an empty layout is cached
// in the same way.
const PLKanbanCardLayout& PLKanbanTableCellView::layoutForWidth(double rowWidth) const
{
    if (!m_layoutValid || m_layoutWidth != rowWidth) {
        if (m_task && m_config)
            m_layout = kanbanCardLayout(*m_task, *m_config, rowWidth, m_fonts);
        else
            m_layout = PLKanbanCardLayout {};
        m_layoutWidth = rowWidth;
        m_layoutValid = true;
    }
    return m_layout;
}

void PLKanbanTableCellView::draw(
    QPainter& painter, const QRectF& rowRect, const PLDrawContext& context, const PLKanbanCardState& state) const
{
    if (!m_task || !m_config)
        return;
    drawKanbanCard(painter, layoutForWidth(rowRect.width()), rowRect,
        { m_task.get(), m_config.get(), m_tagColor, m_tints, state }, context);
}

void drawKanbanCard(QPainter& painter, const PLKanbanCardLayout& layout, const QRectF& rowRect,
    const PLKanbanCardPaint& card, const PLDrawContext& context)
{
    if (!card.task || !card.config)
        return;
    const PLKanbanViewDisplayConfig& config = *card.config;
    const PLCellStylePtr box = config.boxStyle(context);
    const QColor textColor = colorOrFallback(box ? box->fontColor() : nullptr, Qt::black);

    QColor border = colorOrFallback(config.borderColor(context), QColor(29, 155, 246));
    PLColorPtr fill = box ? box->cellColor() : nullptr;
    // The attention colour replaces the border and the fill together; when the configuration gives
    // none, a critical task keeps the normal colours.
    if (config.indicateCriticalTasks() && card.task->critical()) {
        if (const PLColorPtr attention = config.attentionColor(context)) {
            border = attention->color();
            fill = defaultFillColor(attention);
        }
    }
    // Selection belongs to the screen, so a printed card is painted as unselected even if its
    // state says otherwise.
    const bool selected = card.state.selected && !context.isPrinting();

    painter.save();
    painter.translate(rowRect.topLeft());
    // Set after the translation, so the clip is in card coordinates. Intersecting keeps whatever
    // clip the caller had set, such as a dirty region.
    painter.setClipRect(QRectF(0, 0, rowRect.width(), layout.height), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, true);

    QPainterPath outline;
    outline.addRoundedRect(layout.outline, layout.outlineRadius, layout.outlineRadius);
    const QColor fillColor
        = selected ? selectedFillColor(colorOrFallback(fill, Qt::white)) : colorOrFallback(fill, Qt::white);
    painter.fillPath(outline, fillColor);
    if (card.tagColor) {
        QColor strip = *card.tagColor;
        strip.setAlphaF(0.9f);
        // The clip to the rounded outline is for the strip alone, to cut its left corners round;
        // the inner restore lifts it before the border is drawn.
        painter.save();
        painter.setClipPath(outline, Qt::IntersectClip);
        painter.fillRect(
            QRectF(layout.outline.left(), layout.outline.top(), 5 * layout.scale, layout.outline.height()), strip);
        painter.restore();
    }
    // A selected card has a line of the selection's blue, two points wide; its text keeps its colours.
    QColor line = card.state.rightMouseDown ? QGuiApplication::palette().color(QPalette::Highlight) : border;
    double lineWidth = card.state.rightMouseDown ? 1.5 : 1.0;
    // Comes last so that selection wins over an open context menu in both colour and width.
    if (selected) {
        line = selectionHighlightColor();
        lineWidth = 2.0;
    }
    QPen pen(line);
    pen.setWidthF(lineWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Half the line inward, so the line covers whole pixels inside the outline.
    const double inset = lineWidth / 2;
    QPainterPath stroked;
    stroked.addRoundedRect(
        layout.outline.adjusted(inset, inset, -inset, -inset), layout.outlineRadius, layout.outlineRadius);
    painter.drawPath(stroked);

    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(textColor);
    painter.setFont(layout.titleFont);
    painter.drawText(layout.titleRect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, layout.title);
    if (layout.showsNotes) {
        painter.setPen(blended(box ? box->fontColor() : nullptr, 0.4, PLColor::whiteColor(), QColor(Qt::gray)));
        painter.setFont(layout.notesFont);
        painter.drawText(layout.notesRect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, layout.notes);
    }
    if (layout.showsResources) {
        painter.setFont(layout.resourceFont);
        for (const PLKanbanCardResourceLine& line : layout.resourceLines) {
            if (!line.resource)
                continue;
            // The text colour stays in place when there are no tints, no tint for this type or an
            // invalid one.
            QColor tint = textColor;
            if (card.tints) {
                if (const auto color = card.tints->tintColorForResourceType(int64_t(line.resource->type())))
                    tint = color->toColor().isValid() ? color->toColor() : textColor;
            }
            drawResourceIcon(painter, *line.resource, line.iconRect, tint);
            painter.setPen(textColor);
            // Measured with the painter's current font, so the resource font has to be set before
            // this. Rounding the width down keeps the shortened name within its rectangle.
            const QString name
                = painter.fontMetrics().elidedText(line.name, Qt::ElideRight, int(std::floor(line.nameRect.width())));
            painter.drawText(line.nameRect, Qt::AlignLeft | Qt::AlignVCenter, name);
        }
    }
    painter.restore();
}

QImage PLKanbanTableCellView::dragImage(double rowWidth, double devicePixelRatio) const
{
    const PLKanbanCardLayout& layout = layoutForWidth(rowWidth);
    // Rounded up so that no part of a pixel is lost, and at least 1 by 1 so that the image is not
    // null: a width of 100.3 at ratio 2 gives 201 pixels.
    const QSize pixels(std::max(1, int(std::ceil(rowWidth * devicePixelRatio))),
        std::max(1, int(std::ceil(layout.height * devicePixelRatio))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter is opened, so that drawing below uses the card's logical units while
    // the image holds device pixels.
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter, QRectF(0, 0, rowWidth, layout.height), PLDrawContext::screen(layout.scale), {});
    return image;
}
