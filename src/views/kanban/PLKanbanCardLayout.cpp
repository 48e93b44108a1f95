/*
 * Stacks a card's title, notes and resource lines downwards with a running y, then derives the
 * frame, outline and tag strip from the final height. The overload without a scale takes the
 * configuration's and hands over to the other, which does the work. kanbanCardHeight runs the same
 * layout and keeps only its height, so measuring and drawing agree for equal arguments. Each text
 * is measured with the very font the result carries.
 */
#include "views/kanban/PLKanbanCardLayout.h"

#include "model/assignments/PLAssignment.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLFontManager.h"
#include "styles/PLCellStyle.h"
#include "styles/PLFont.h"
#include "viewconfig/PLKanbanViewDisplayConfig.h"

#include <QFontMetricsF>

#include <cmath>
#include <limits>

namespace {

struct CardFontSizes
{
    double title;
    double notes;
};

CardFontSizes cardFontSizes(PLKanbanCardFontSet fonts)
{
    // These are sizes at scale 1; the layout multiplies them by its scale when it makes each font.
    return fonts == PLKanbanCardFontSet::Initial ? CardFontSizes { 8.5, 7.5 } : CardFontSizes { 8, 7 };
}

// The box style's font at the size, or the system font when the configuration has none.
QFont cardFont(const PLKanbanViewDisplayConfig& config, double size, bool bold)
{
    const PLCellStylePtr style = config.boxStyle();
    QFont font = style && style->font() ? convertFontToSize(style->font()->font(), size) : systemFontOfSize(size);
    return bold ? convertFontToHaveTrait(font, PLBoldFontMask) : convertFontToNotHaveTrait(font, PLBoldFontMask);
}

// The height of the text wrapped at word boundaries into the width (at least one line).
double wrappedTextHeight(const QString& text, const QFont& font, double width)
{
    const QFontMetricsF metrics(font);
    // Without text or room there is nothing to wrap, so the answer is one line's height and the
    // block still takes up space.
    if (text.isEmpty() || width <= 0)
        return std::ceil(metrics.height());
    // The height offered is practically unlimited, so only the width decides where lines break.
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, width, std::numeric_limits<int>::max() / 2.0),
        Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return std::ceil(std::max(bounds.height(), metrics.height()));
}

bool holdsMoreThanWhiteSpace(const QString& text)
{
    for (const QChar c : text) {
        if (!c.isSpace())
            return true;
    }
    return false;
}

} // namespace

std::optional<QColor> kanbanColorForStatus(int32_t status)
{
    switch (status) {
    case 0:
        return QColor(52, 199, 89);
    case 1:
        return QColor(255, 59, 48);
    case 2:
        return QColor(255, 204, 0);
    default:
        return std::nullopt;
    }
}

double kanbanResourceIconSide(double scale)
{
    return std::ceil(10.6 * scale);
}

double kanbanResourceLineHeight(double scale)
{
    return kanbanResourceIconSide(scale) + 2 * scale;
}

double kanbanCardGutter(double scale)
{
    return 8 * scale;
}

PLKanbanCardLayout kanbanCardLayout(
    const PLTask& task, const PLKanbanViewDisplayConfig& config, double rowWidth, PLKanbanCardFontSet fonts)
{
    return kanbanCardLayout(task, config, rowWidth, fonts, config.scaleFactor());
}

PLKanbanCardLayout kanbanCardLayout(const PLTask& task, const PLKanbanViewDisplayConfig& config, double rowWidth,
    PLKanbanCardFontSet fonts, double scale)
{
    PLKanbanCardLayout layout;
    // The gutter and icon helpers multiply by whatever they are given, so everything below must
    // use s, not the raw scale.
    const double s = scale > 0 ? scale : 1.0;
    const CardFontSizes sizes = cardFontSizes(fonts);
    layout.scale = s;
    layout.tagColor = kanbanColorForStatus(task.status());

    const double gutter = kanbanCardGutter(s);
    const double cardWidth = std::max(0.0, rowWidth - 2 * gutter);
    // For a row of 200 at s = 1 the card is 184 wide and its content runs from 16 to 184, 168
    // wide. With a tag colour the content starts at 21 and is 163 wide, which leaves room for the
    // strip and can wrap the texts onto more lines.
    const double left = gutter + 8 * s + (layout.tagColor ? 5 * s : 0);
    const double right = gutter + cardWidth - 8 * s;
    const double contentWidth = std::max(0.0, right - left);
    const double spacing = 2 * s;
    double y = 8 * s;

    layout.title = QStringLiteral("(%1) %2").arg(task.ID()).arg(task.name());
    layout.titleFont = cardFont(config, sizes.title * s, true);
    const double titleHeight = wrappedTextHeight(layout.title, layout.titleFont, contentWidth);
    layout.titleRect = QRectF(left, y, contentWidth, titleHeight);
    y += titleHeight;

    const QString notes = task.notes();
    layout.showsNotes = config.showNotes() && holdsMoreThanWhiteSpace(notes);
    if (layout.showsNotes) {
        layout.notes = notes.trimmed();
        layout.notesFont = cardFont(config, sizes.notes * s, false);
        const double notesHeight = wrappedTextHeight(layout.notes, layout.notesFont, contentWidth);
        // The gap is added only together with its block, so a card without notes or resources has
        // no empty space in their place.
        y += spacing;
        layout.notesRect = QRectF(left, y, contentWidth, notesHeight);
        y += notesHeight;
    }

    const auto& assignments = task.assignments();
    layout.showsResources = config.showResources() && !assignments.isEmpty();
    if (layout.showsResources) {
        layout.resourceFont = cardFont(config, sizes.title * s, false);
        const double d = kanbanResourceIconSide(s);
        const double lineHeight = kanbanResourceLineHeight(s);
        y += spacing;
        layout.resourcesRect = QRectF(left, y, contentWidth, double(assignments.size()) * lineHeight);
        // The icon side is rounded up before the line height is built from it: at s = 1 the icon
        // takes 11 of 13, leaving 1 above and 1 below. The offset of 1 does not grow with the
        // scale.
        double lineY = y + 1;
        for (const auto& assignment : assignments) {
            PLKanbanCardResourceLine line;
            // An assignment without a resource still gets a line, with an empty name, because the
            // area's height counts every assignment. The resource pointer is borrowed, so the
            // layout must not be used after the resource is gone.
            line.resource = assignment ? assignment->resource() : nullptr;
            line.name = line.resource ? line.resource->name() : QString();
            line.iconRect = QRectF(left, lineY, d, d);
            // The name begins 2 after the icon and ends 3 before the content's right edge, which
            // is where the 5 comes from. In a very narrow card its width stops at 0.
            line.nameRect = QRectF(left + d + 2, lineY, std::max(0.0, contentWidth - d - 5), d);
            layout.resourceLines.push_back(std::move(line));
            lineY += lineHeight;
        }
        y += layout.resourcesRect.height();
    }

    // A lone title 11 high at s = 1 brings y to 19, so the card is 19 + 10 - 1 = 28 high. Rounding
    // up gives the rows whole heights.
    layout.height = std::ceil(y + 10 * s - 1);
    layout.cardFrame = QRectF(gutter, 0, cardWidth, layout.height);
    // Whole points, so the outline's one-point stroke falls on pixel boundaries at scale 1.
    const QRectF outline = layout.cardFrame.adjusted(0, 4 * s, 0, -4 * s);
    // The width and height are rounded themselves, not the right and bottom edges. A frame of 184
    // by 28 at s = 1 gives an outline 20 high that starts at y = 4.
    layout.outline = QRectF(std::round(outline.left()), std::round(outline.top()), std::round(outline.width()),
        std::round(outline.height()));
    layout.outlineRadius = 3.3 * s;
    // The strip is cut from the rounded outline so that their edges meet; its width equals the
    // shift the content's left edge was given above.
    if (layout.tagColor)
        layout.tagStrip = QRectF(layout.outline.left(), layout.outline.top(), 5 * s, layout.outline.height());
    return layout;
}

double kanbanCardHeight(
    const PLTask& task, const PLKanbanViewDisplayConfig& config, double rowWidth, PLKanbanCardFontSet fonts)
{
    return kanbanCardLayout(task, config, rowWidth, fonts).height;
}
