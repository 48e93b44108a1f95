/*
 * Draws the legend column beside the graphs without keeping any state: rows, selection outline and
 * drag state all come in from the caller. The paint pass fills the background, then handles each
 * graph with its row by index, then strokes separators and finally either the drop indicator or
 * the selection outline. The caption rectangle is worked out first, because its width decides
 * whether the kind label is drawn and how much room that label gets. The selection outline is
 * built separately from the same row rectangles and handed back in through the paint state.
 */
#include "views/gantt/PLLegendRenderer.h"

#include "model/project/PLApplicationValues.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "styles/PLStyleManager.h"
#include "styles/PLTextAttributes.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <cmath>

namespace {

const QString kStrings = QStringLiteral("LocalizableStrings");

// Ascent and descent are rounded up separately, so the sum can exceed the rounded total: 11.2 and
// 3.1 give 12 + 4 = 16, not 15.
double lineHeightOf(const QFont& font)
{
    const QFontMetricsF metrics(font);
    return std::ceil(metrics.ascent()) + std::ceil(metrics.descent());
}

// Measuring and drawing both take the font from here, so the width reserved for an embossed text
// matches what is painted.
QFont embossedFont()
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(PLLegendRenderer::embossedFontSize);
    return font;
}

QFont captionFont(const PLSummaryGraph& graph)
{
    const auto style = graph.titleStyle();
    return style ? style->textAttributes().font() : QGuiApplication::font();
}

} // namespace

QString PLLegendRenderer::kindLabel(int32_t graphType)
{
    switch (graphType) {
    case PLSummaryGraph::TaskSummary:
        return PLLocalizedString(kStrings, QStringLiteral("PLTaskSummaryGraphTitle"));
    case PLSummaryGraph::ResourceSummary:
        return PLLocalizedString(kStrings, QStringLiteral("PLResourceSummaryGraphTitle"));
    case PLSummaryGraph::ResourceUsage:
        return PLLocalizedString(kStrings, QStringLiteral("PLResourceUsageGraphTitle"));
    case PLSummaryGraph::AutoResourceUsage:
        return PLLocalizedString(kStrings, QStringLiteral("PLAutoResourceUsageGraphTitle"));
    default:
        return {};
    }
}

// Works from the right: the rectangle ends 10 points before the legend's right edge and is centred
// vertically in the row. The result depends on the graph's state, because an automatic usage graph
// without a resource is measured for the empty-selection text in the embossed font instead of its
// own caption. The flag is written on both paths, so the pointer must not be null.
QRectF PLLegendRenderer::captionRect(const PLSummaryGraph& graph, const QRectF& row, double width, bool* drawKind)
{
    const double W = width - 10;
    if (graph.summaryGraphType() == PLSummaryGraph::AutoResourceUsage && !graph.resource()) {
        const QFontMetricsF metrics(embossedFont());
        const double s = std::ceil(
            metrics.horizontalAdvance(PLLocalizedString(kStrings, QStringLiteral("PLEmptySelectionLabel"))));
        const double E = lineHeightOf(embossedFont()) + 3;
        *drawKind = s > 100;
        return QRectF(row.x() + W - s, row.y() + (row.height() - E) / 2 + 2, s, E);
    }
    const QFont font = captionFont(graph);
    const double C = lineHeightOf(font);
    const double m = std::ceil(QFontMetricsF(font).horizontalAdvance(graph.caption()));
    // The caption gets its text width plus 5 points, capped at W - 5. With a width of 200, W is
    // 190: a text of 120 gives 125, while one of 300 is cut to 185. A legend narrower than 15
    // points makes this negative.
    const double c = W < m + 5 ? W - 5 : m + 5;
    *drawKind = c > 100;
    return QRectF(row.x() + W - c, row.y() + (row.height() - C) / 2 + 0.5, c, C);
}

void PLLegendRenderer::paint(QPainter& painter, const QRectF& dirty, const QRectF& bounds,
    PLTimelineClientDisplayConfig* config, const PLProject* project, const std::vector<QRectF>& rows,
    const PLLegendPaintState& state, const PLDrawContext& context)
{
    // Returns before the painter's state is saved, so there is nothing to restore here.
    if (!config) {
        painter.fillRect(dirty, Qt::white);
        return;
    }
    painter.save();
    // Intersecting keeps a clip the caller has already set in force.
    painter.setClipRect(dirty, Qt::IntersectClip);
    painter.fillRect(
        dirty, config->effectiveBackgroundColor() ? config->effectiveBackgroundColor()->color() : Qt::white);
    if (const auto style = config->summaryGraphsLegendStyle(); style && style->cellColor())
        painter.fillRect(dirty, style->cellColor()->color());
    const bool dark = project && project->styleManager() && project->styleManager()->currentTheme() == PLThemeDark;
    QColor embossed = dark ? Qt::white : Qt::black;
    embossed.setAlphaF(0.2F);
    const QFont emboss = embossedFont();
    const double E = lineHeightOf(emboss) + 3;
    const double W = bounds.width() - 10;
    const auto& graphs = config->summaryGraphs();
    if (graphs.isEmpty()) {
        painter.setFont(emboss);
        painter.setPen(embossed);
        const QRectF box(
            bounds.x(), std::floor(bounds.height() / 2 + bounds.y() - 10) + bounds.y(), bounds.width(), 30);
        painter.drawText(box, int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine),
            PLLocalizedString(kStrings, QStringLiteral("PLEmptySummariesLabel")));
    }
    // Graphs and rows are paired by index and the loop ends with the shorter list, so a graph that
    // has no row yet is skipped rather than read out of range.
    for (qsizetype i = 0; i < graphs.size() && size_t(i) < rows.size(); ++i) {
        const auto& graph = graphs[i];
        if (!graph)
            continue;
        const QRectF& row = rows[size_t(i)];
        if (!row.intersects(dirty))
            continue;
        bool drawKind = false;
        const QRectF caption = captionRect(*graph, row, bounds.width(), &drawKind);
        // The kind label takes what the caption leaves. With W = 190 and a caption 125 wide it
        // starts 3 points into the row and is 190 - 3 - 125 = 62 wide, ending at 65, exactly where
        // the caption begins.
        QRectF kind(row.x() + 3, row.y() + (row.height() - E) / 2 + 2, W - 3 - caption.width(), E);
        // This condition must stay the same as the one in captionRect, or the text would be drawn
        // into a rectangle measured for another text and font.
        if (graph->summaryGraphType() == PLSummaryGraph::AutoResourceUsage && !graph->resource()) {
            painter.setFont(emboss);
            painter.setPen(embossed);
            painter.drawText(caption, int(Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine),
                PLLocalizedString(kStrings, QStringLiteral("PLEmptySelectionLabel")));
        } else if (caption.intersects(dirty)) {
            const QFont font = captionFont(*graph);
            const auto style = graph->titleStyle();
            painter.setFont(font);
            painter.setPen(style && style->textAttributes().hasForegroundColor()
                    ? style->textAttributes().foregroundColor()
                    : QColor(dark ? Qt::white : Qt::black));
            // The width can be negative in a very narrow legend, hence the lower limit of 0.
            const QString text
                = QFontMetricsF(font).elidedText(graph->caption(), Qt::ElideRight, std::max(0.0, caption.width()));
            painter.drawText(caption, int(Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine), text);
        }
        // The width is tested as well as the flag, since a long caption can leave no room at all.
        if (drawKind && kind.width() > 0 && kind.intersects(dirty)) {
            painter.setFont(emboss);
            painter.setPen(embossed);
            const QString text
                = QFontMetricsF(emboss).elidedText(kindLabel(graph->summaryGraphType()), Qt::ElideRight, kind.width());
            painter.drawText(kind, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine), text);
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPainterPath separators;
    // The last row gets no separator. Writing the test as i + 1 avoids the unsigned wrap that
    // size() - 1 would give for an empty list.
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        separators.moveTo(dirty.x(), rows[i].bottom() - 0.5);
        separators.lineTo(dirty.right(), rows[i].bottom() - 0.5);
    }
    if (!separators.isEmpty())
        painter.strokePath(separators,
            QPen(config->gridColor() ? config->gridColor()->color() : Qt::lightGray, context.gridLineWidth));
    const PLStyleManager* styles = project ? project->styleManager().get() : nullptr;
    const QColor highlight
        = styles && styles->highlightColor() ? styles->highlightColor()->color() : QColor(36, 108, 245);
    QPen pen(highlight, 2);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // Dragging takes precedence: the selection outline stays hidden during a drag, even while the
    // drop rectangle is empty.
    if (state.dragging) {
        const QRectF& R = state.draggingRect;
        if (!R.isEmpty()) {
            QPainterPath drop;
            // A rectangle at most 5 points high becomes a single line, a taller one a bracket open
            // to the right. For y = 40 and height 4 the line lies at 41; for height 30 the edges
            // lie at 41 and 69.
            if (R.height() <= 5) {
                drop.moveTo(dirty.x(), R.y() + 1);
                drop.lineTo(dirty.right(), R.y() + 1);
            } else {
                drop.moveTo(dirty.right(), R.bottom() - 1);
                drop.lineTo(dirty.x(), R.bottom() - 1);
                drop.lineTo(dirty.x(), R.y() + 1);
                drop.lineTo(dirty.right(), R.y() + 1);
            }
            painter.strokePath(drop, pen);
        }
    } else if (!state.selectedRows.isEmpty() && !state.selectionPath.isEmpty()
        && state.selectionPath.boundingRect().adjusted(-1, -1, 1, 1).intersects(dirty)) {
        // The bounds were widened by 1 for the dirty test because the pen is 2 wide and reaches 1
        // point beyond the path on either side.
        painter.strokePath(state.selectionPath, pen);
    }
    painter.restore();
}

// Each run adds its own open subpath, so separate runs are outlined separately. The left edge lies
// at x = 0 whatever the rows' own left is. With three rows of height 30, selecting the first two
// gives edges at 1 and 60; selecting all three gives 1 and 89, which keeps the stroke inside the
// outer rows.
QPainterPath PLLegendRenderer::selectionPath(const PLIndexSet& selected, const std::vector<QRectF>& rows)
{
    QPainterPath path;
    for (const PLIndexSet::Range& run : selected.ranges()) {
        if (run.location >= rows.size())
            continue;
        // The run's end is exclusive. A run reaching past the rows is cut to the last one, so a
        // selection longer than the current list still yields a valid index.
        const uint64_t last = std::min<uint64_t>(run.end(), rows.size()) - 1;
        const QRectF& first = rows[run.location];
        const double top = first.top() + (run.location == 0 ? 1 : 0);
        const double bottom = rows[last].bottom() - (last + 1 == rows.size() ? 1 : 0);
        path.moveTo(first.right(), top);
        path.lineTo(0, top);
        path.lineTo(0, bottom);
        path.lineTo(first.right(), bottom);
    }
    return path;
}
