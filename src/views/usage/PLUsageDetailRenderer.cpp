/*
 * Draws the usage grid, the caption strip beside it and the corner above the strip, each clipped
 * to the rectangle asked for. A source and the detail columns are set first; without a
 * configuration the painting calls just fill white. The grid is built in layers: background and
 * shading, row fills and cells, grid lines, then the today line and the selection. Grid and strip
 * walk the rows with the same three helpers for first row, row height and line height, which keeps
 * their lines level. One cell object per detail line is reused across rows and periods, taking new
 * options before each drawing.
 */
#include "views/usage/PLUsageDetailRenderer.h"

#include "grid/PLRowInfo.h"
#include "grid/cells/PLCellPaintOptions.h"
#include "grid/cells/PLFixedVerticalCell.h"
#include "grid/cells/PLGridCellFactory.h"
#include "grid/cells/PLHeaderGridCell.h"
#include "grid/columns/PLColumnDescription.h"
#include "model/entries/PLEntry.h"
#include "model/project/PLProject.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "platform/PLLocalizedString.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"
#include "views/gantt/PLTimelineGeometry.h"
#include "views/gantt/PLTimelineHeaderRenderer.h"
#include "views/usage/PLUsageDetailCells.h"
#include "views/usage/PLUsageDetailGeometry.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The grid's lines are crisp: no antialiasing, one stroke per layer.
void strokeUsagePath(QPainter& painter, const QPainterPath& path, const QPen& pen)
{
    if (path.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.strokePath(path, pen);
    painter.restore();
}

// Null when the row has no style or its style has no usage detail style, so callers test the
// result before reading a colour.
const PLCellStyle* usageStyleOfRow(const PLRowInfo& row)
{
    return row.rowStyle ? row.rowStyle->usageDetailStyle().get() : nullptr;
}

} // namespace

// The colours of one painting call, resolved once with their fallbacks so that the drawing code
// needs no null checks for them.
struct PLUsageDetailRenderer::Colors
{
    QColor background;
    QColor grid;
    QColor attention;
    QColor today;
    QColor workfree;
    QColor focus;
    QColor highlight;
};

// The three arguments are kept as references, so they must outlive the renderer, and changes made
// to them show in the next painting.
PLUsageDetailRenderer::PLUsageDetailRenderer(
    const PLUsageDetailGeometry& geometry, const PLUsageDetailCells& cells, const PLTimelineGeometry& timeline)
    : m_geometry(geometry)
    , m_cells(cells)
    , m_timeline(timeline)
{ }

// Defined here because the header only forward-declares the cell class, while destroying the
// unique pointers needs its full type.
PLUsageDetailRenderer::~PLUsageDetailRenderer() = default;

void PLUsageDetailRenderer::setSource(
    PLUsageViewDisplayConfig* config, PLProject* project, PLDocumentInterface* document)
{
    // The pointers are borrowed and must stay valid for as long as painting may use them.
    m_config = config;
    m_project = project;
    m_document = document;
    // Cells that exist already are handed the new document here; cells made later take it in
    // setDetailColumns, so the two setters can be called in either order.
    for (const auto& cell : m_detailCells)
        cell->setDocument(document);
}

void PLUsageDetailRenderer::setDetailColumns(const QList<std::shared_ptr<PLColumnDescription>>& columns)
{
    m_detailCells.clear();
    // The descriptions are kept beside the cells under the same line index, because paintStrip
    // takes its captions from them.
    m_columns.assign(columns.begin(), columns.end());
    for (const auto& column : columns) {
        std::unique_ptr<PLTextGridCell> cell = PLGridCellFactory::cellWithClassName(column->cellClass());
        cell->setColumnDescription(column);
        cell->setIdentifier(column->identifier());
        PLCellParagraph paragraph;
        paragraph.alignment = PLCellAlignmentFromStored(column->dataAlignment());
        paragraph.lineBreakMode = PLLineBreakMode::TruncateTail;
        cell->setParagraphStyle(paragraph);
        cell->setIsEditable(!column->readOnly());
        cell->setDocument(m_document);
        m_detailCells.push_back(std::move(cell));
    }
}

// The cell stays owned by the renderer, and the pointer dies with the next setDetailColumns; a
// line past the last gives null.
PLTextGridCell* PLUsageDetailRenderer::detailCell(uint64_t line) const
{
    return line < m_detailCells.size() ? m_detailCells[size_t(line)].get() : nullptr;
}

double PLUsageDetailRenderer::stripWidthForCaptions(
    const QStringList& captions, const QString& title, const QFont& font)
{
    const QFontMetricsF metrics(font);
    // Starting from the title makes it the lower bound. Widths lose their fraction before they are
    // compared: a title of 48.7 and a widest caption of 60.9 give 48 and 60, and so a strip of 75.
    double widest = std::trunc(metrics.horizontalAdvance(title));
    for (const QString& caption : captions)
        widest = std::max(widest, std::trunc(metrics.horizontalAdvance(caption)));
    return widest + 15;
}

// Needs a configuration, which the painting methods check before calling. The project may be null;
// focus and highlight then take their fallback colours.
PLUsageDetailRenderer::Colors PLUsageDetailRenderer::colors() const
{
    Colors colors;
    colors.background = colorOrFallback(m_config->effectiveBackgroundColor(), Qt::white);
    colors.grid = colorOrFallback(m_config->gridColor(), QColor(230, 230, 230));
    colors.attention = colorOrFallback(m_config->attentionColor(), QColor(255, 0, 0));
    colors.today = colorOrFallback(m_config->todayColor(), QColor(255, 0, 0));
    colors.workfree = colorOrFallback(m_config->workfreeColor(), QColor(0, 0, 0, 20));
    const PLStyleManager* styles = m_project ? m_project->styleManager().get() : nullptr;
    colors.focus = colorOrFallback(styles ? styles->focusIndicatorColor() : nullptr, QColor(220, 230, 245));
    colors.highlight = colorOrFallback(styles ? styles->highlightColor() : nullptr, QColor(36, 108, 245));
    return colors;
}

double PLUsageDetailRenderer::heightOfRow(uint64_t row, const PLUsageDetailPaintState& state) const
{
    // Both results are at least 1, so the loops that step down by this height reach the bottom
    // even when grid lines have no width.
    if (row < m_geometry.rowCount())
        return double(std::max<uint64_t>((*m_geometry.rows())[size_t(row)].scaledRowHeight, 1));
    return std::max(state.scaledDefaultRowHeight, 1.0);
}

double PLUsageDetailRenderer::lineHeightOfRow(uint64_t row, const PLUsageDetailPaintState& state) const
{
    if (row < m_geometry.rowCount())
        return double(std::max<uint64_t>((*m_geometry.rows())[size_t(row)].scaledDetailRowHeight, 1));
    // A default row past the records has its lines at the default line height.
    const double n = double(m_geometry.lineCount());
    const double separators = (n - 1) * double(m_geometry.horizontalLineWidth());
    // With 3 lines, a line width of 1 and a default height of 51, the separators take 2 and each
    // line gets floor(49 / 3) = 16.
    return std::max(std::floor((heightOfRow(row, state) - separators) / n), 1.0);
}

void PLUsageDetailRenderer::firstRowAt(double y, const PLUsageDetailPaintState& state, uint64_t* row, double* top) const
{
    const double rowsHeight = m_geometry.rowsHeight();
    if (y < rowsHeight) {
        // A y above the grid counts as 0, and a failed search falls back to row 0. Starting too
        // high costs only some clipped drawing, since the loops go on down to the bottom of the
        // rectangle.
        const int64_t found = m_geometry.tableRowAtY(std::max(y, 0.0));
        *row = found == PLUsageDetailGeometry::notFound ? 0 : uint64_t(found);
        *top = double((*m_geometry.rows())[size_t(*row)].rowOriginY);
        return;
    }
    // Past the records the rows follow at the default height; the division never sees 0.
    const double band = std::max(state.scaledDefaultRowHeight, 1.0) + double(m_geometry.horizontalLineWidth());
    // With records ending at 100, a default height of 17 and a line width of 1, a band is 18. A y
    // of 150 skips floor(50 / 18) = 2 bands, giving row rowCount + 2 with its top at 136.
    const double skipped = std::floor((y - rowsHeight) / band);
    *row = m_geometry.rowCount() + uint64_t(skipped);
    *top = rowsHeight + skipped * band;
}

void PLUsageDetailRenderer::paint(
    QPainter& painter, const QRectF& dirty, const PLUsageDetailPaintState& state, const PLDrawContext& context)
{
    // Reset before the early return, so that a paint without a configuration reports 0 requests
    // and not those of the paint before.
    m_valueRequests = 0;
    if (!m_config) {
        painter.fillRect(dirty, Qt::white);
        return;
    }
    const Colors palette = colors();
    painter.save();
    // Intersecting keeps a clip the caller has already set on the painter.
    painter.setClipRect(dirty, Qt::IntersectClip);
    painter.fillRect(dirty, palette.background);

    // Past the last period the grid has no columns: shaded up to the view's edge.
    const double lastX = double(m_geometry.periodCount()) * m_geometry.columnWidth();
    // With the last period ending at 600 and a rectangle from 500 to 700, the part from 600 to 700
    // is shaded. When the periods reach beyond both the rectangle and the view, the corners are
    // swapped and the intersection comes out empty.
    const QRectF beyond(QPointF(lastX, dirty.top()), QPointF(std::max(dirty.right(), state.viewWidth), dirty.bottom()));
    painter.fillRect(beyond.intersected(dirty), QColor::fromRgbF(0.4f, 0.4f, 0.4f, 0.15f));

    // Painted before the rows, so a row's own colour and the focus band are laid over the
    // work-free time.
    if (m_config->drawsWorkfreeIndicator() && m_project) {
        if (const auto calendar = timelineWorkfreeCalendar(*m_config, *m_project)) {
            for (const PLXInterval& interval : m_timeline.workFreeIntervals(*calendar, dirty.left(), dirty.right()))
                painter.fillRect(
                    QRectF(interval.x, dirty.y(), interval.width, dirty.height()).intersected(dirty), palette.workfree);
        }
    }

    // The order matters: row fills span the full width of the rectangle and would cover the
    // vertical grid lines if those were drawn first.
    paintRows(painter, dirty, state, context, palette);
    paintLines(painter, dirty, state, context, palette);

    if (state.showsToday && m_config->drawsTodayIndicator() && m_project) {
        // The half point centres a one-point stroke on a whole point: a position of 120.7 becomes
        // 120.5. The margin of 1 in the test below keeps a line that touches the rectangle's edge.
        const double x = std::floor(m_timeline.posForDate(m_project->currentDate())) + 0.5;
        if (x >= dirty.left() - 1 && x <= dirty.right() + 1) {
            QPainterPath today;
            today.moveTo(x, dirty.top());
            today.lineTo(x, dirty.bottom());
            strokeUsagePath(painter, today, QPen(palette.today, context.gridLineWidth));
        }
    }

    // Drawn last so that neither cells, grid lines nor the today line cover the outline.
    if (state.showSelection && !state.selectionPath.isEmpty()) {
        QPen pen(palette.highlight, 2);
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setCapStyle(Qt::SquareCap);
        strokeUsagePath(painter, state.selectionPath, pen);
    }
    painter.restore();
}

void PLUsageDetailRenderer::paintRows(QPainter& painter, const QRectF& dirty, const PLUsageDetailPaintState& state,
    const PLDrawContext& context, const Colors& palette)
{
    const uint64_t rowCount = m_geometry.rowCount();
    // Without records there are no cells to draw; paintLines still rules the empty rows.
    if (rowCount == 0)
        return;
    const double lineWidth = double(m_geometry.horizontalLineWidth());
    const double w = m_geometry.columnWidth();
    uint64_t firstColumn = 0;
    uint64_t endColumn = 0;
    // The columns form a half-open range: endColumn is the first one not drawn.
    m_geometry.columnsInSpan(dirty.left(), dirty.right(), &firstColumn, &endColumn);
    const uint64_t lines = m_geometry.lineCount();
    const QStringList& details = m_cells.details();
    const bool indicate = m_config->indicateOverallocatedEntries();

    uint64_t row = 0;
    double top = 0;
    firstRowAt(dirty.top(), state, &row, &top);
    for (; row < rowCount && top < dirty.bottom(); ++row) {
        const PLRowInfo& info = (*m_geometry.rows())[size_t(row)];
        const double height = heightOfRow(row, state);
        // The rectangle leaves out the grid line below the row, unlike the band in paintStrip,
        // which includes it.
        const QRectF rowRect(dirty.left(), top, dirty.width(), height);
        const PLCellStyle* style = usageStyleOfRow(info);
        if (style && style->cellColor() && !info.isEmpty)
            painter.fillRect(rowRect, style->cellColor()->color());
        // Filled after the row's style colour, so the focus colour lies on top of it.
        if (int64_t(row) == state.focusedRow && !state.hideSelection)
            painter.fillRect(rowRect, palette.focus);

        const double lineHeight = lineHeightOfRow(row, state);
        for (uint64_t column = firstColumn; column < endColumn; ++column) {
            // One question per row and period, for all the lines at once.
            QVariantMap values;
            // A row without an entry keeps an empty map: its cells are drawn without a value and
            // it does not count as overallocated.
            if (info.entry) {
                values = m_cells.valuesForTableRow(row, column);
                ++m_valueRequests;
            }
            // A missing key reads as an invalid variant, which converts to false.
            const bool overallocated = indicate && values.value(PLUsageDetailOverallocated).toBool();
            double lineTop = top;
            // The line count comes from the geometry and the cells from setDetailColumns, so the
            // loop stops at the smaller of the two. The detail names are a third list with its own
            // check below.
            for (uint64_t line = 0; line < lines && line < m_detailCells.size(); ++line) {
                PLTextGridCell& cell = *m_detailCells[size_t(line)];
                // Fresh options for each drawing keep the value, focus or attention colour of one
                // period from carrying over to the next in the shared cell.
                PLCellPaintOptions options;
                options.document = m_document;
                options.row = &info;
                options.style = style;
                if (info.entry && line < uint64_t(details.size()))
                    options.value = values.value(details[qsizetype(line)]);
                options.scaleFactor = context.scale;
                options.empty = info.isEmpty;
                options.printing = context.isPrinting();
                options.focused
                    = int64_t(row * lines + line) == state.focusedGridRow && int64_t(column) == state.focusedColumn;
                if (overallocated)
                    options.attentionTextColor = palette.attention;
                cell.setPaintOptions(options);
                // The cell is one point narrower than its column, which leaves the last point for
                // the vertical line drawn by paintLines.
                cell.drawWithFrame(painter, QRectF(double(column) * w, lineTop, w - 1, lineHeight), context);
                lineTop += lineHeight + lineWidth;
            }
        }
        top += height + lineWidth;
    }
}

void PLUsageDetailRenderer::paintLines(QPainter& painter, const QRectF& dirty, const PLUsageDetailPaintState& state,
    const PLDrawContext& context, const Colors& palette) const
{
    QPainterPath path;
    const double w = m_geometry.columnWidth();
    // A column width of 0 must not get in: the loop divides by it and steps by it, so it would
    // never end.
    if (m_config->drawsVerticalTableGridLines() && w > 0) {
        // The line closing column k − 1 takes the last point of its width.
        for (double x = std::max(1.0, std::floor(dirty.left() / w)) * w; x <= std::ceil(dirty.right()) + w; x += w) {
            // With columns 40 wide and a left edge at 90 the loop starts at x = 80, just outside
            // the rectangle, and strokes at 79.5. The lines go on past the last period, as the
            // loop is bounded by the rectangle alone.
            path.moveTo(x - 0.5, dirty.top());
            path.lineTo(x - 0.5, dirty.bottom());
        }
    }
    const uint64_t lineWidth = m_geometry.horizontalLineWidth();
    if (lineWidth > 0) {
        uint64_t row = 0;
        double top = 0;
        firstRowAt(dirty.top(), state, &row, &top);
        const uint64_t lines = m_geometry.lineCount();
        // The walk does not stop at the last record; rows of the default height carry the lines on
        // to the bottom of the rectangle.
        while (top < dirty.bottom()) {
            const double height = heightOfRow(row, state);
            const double lineHeight = lineHeightOfRow(row, state);
            // A separator under every line but the last, and the row's own line under it.
            for (uint64_t line = 1; line < lines; ++line) {
                // With a line width of 1, a top of 100 and 3 lines of 16, the separators lie at
                // 116.5 and 133.5. The row is 2 + 48 = 50 high, so its closing line lies at 150.5
                // and the next row starts at 151.
                const double y = top + double(line) * (lineHeight + 1) - 0.5;
                path.moveTo(dirty.left(), y);
                path.lineTo(dirty.right(), y);
            }
            const double bottom = top + height + 0.5;
            path.moveTo(dirty.left(), bottom);
            path.lineTo(dirty.right(), bottom);
            top += height + 1;
            ++row;
        }
    }
    strokeUsagePath(painter, path, QPen(palette.grid, context.gridLineWidth));
}

void PLUsageDetailRenderer::paintStrip(QPainter& painter, const QRectF& dirty, double stripWidth,
    const PLUsageDetailPaintState& state, const PLDrawContext& context)
{
    if (!m_config) {
        painter.fillRect(dirty, Qt::white);
        return;
    }
    const Colors palette = colors();
    painter.save();
    painter.setClipRect(dirty, Qt::IntersectClip);
    painter.fillRect(dirty, palette.background);

    const uint64_t rowCount = m_geometry.rowCount();
    const uint64_t lines = m_geometry.lineCount();
    const double lineWidth = double(m_geometry.horizontalLineWidth());
    // One cell serves all the captions; it is given new options for each line.
    PLFixedVerticalCell caption;
    caption.setDocument(m_document);
    QPainterPath path;
    uint64_t row = 0;
    double top = 0;
    firstRowAt(dirty.top(), state, &row, &top);
    while (top < dirty.bottom()) {
        const double height = heightOfRow(row, state);
        const double lineHeight = lineHeightOfRow(row, state);
        // Null past the records: such rows get separators but no fill, focus or caption.
        const PLRowInfo* info = row < rowCount ? &(*m_geometry.rows())[size_t(row)] : nullptr;
        if (info) {
            const PLCellStyle* style = usageStyleOfRow(*info);
            // The band takes in the grid line below the row, so the fill leaves no gap between
            // rows when that line is not drawn.
            const QRectF band(dirty.left(), top, dirty.width(), height + lineWidth);
            if (style && style->cellColor() && !info->isEmpty)
                painter.fillRect(band, style->cellColor()->color());
            if (int64_t(row) == state.focusedRow && !state.hideSelection)
                painter.fillRect(band, palette.focus);
            double lineTop = top;
            for (uint64_t line = 0; line < lines; ++line) {
                // Rows without an entry stay blank but keep their separators.
                if (info->entry && line < m_columns.size()) {
                    PLCellPaintOptions options;
                    options.document = m_document;
                    options.row = info;
                    options.style = style;
                    options.value = m_columns[size_t(line)]->caption();
                    options.scaleFactor = context.scale;
                    options.printing = context.isPrinting();
                    caption.setPaintOptions(options);
                    // Placed by the strip's full width and not by the rectangle, so a partial
                    // repaint puts the text in the same place and the clip trims it.
                    caption.drawWithFrame(painter, QRectF(0, lineTop, stripWidth, lineHeight + lineWidth), context);
                }
                lineTop += lineHeight + lineWidth;
            }
        }
        if (lineWidth > 0) {
            for (uint64_t line = 1; line < lines; ++line) {
                const double y = top + double(line) * (lineHeight + 1) - 0.5;
                path.moveTo(dirty.left(), y);
                path.lineTo(dirty.right(), y);
            }
            path.moveTo(dirty.left(), top + height + 0.5);
            path.lineTo(dirty.right(), top + height + 0.5);
        }
        top += height + lineWidth;
        ++row;
    }
    // The line closing the strip at its right takes the last point of the width, and is skipped
    // when the rectangle ends before it.
    if (dirty.right() >= stripWidth - 1) {
        path.moveTo(stripWidth - 0.5, dirty.top());
        path.lineTo(stripWidth - 0.5, dirty.bottom());
    }
    // Stroked after the loop, so the separators lie over the row fills and the caption cells.
    strokeUsagePath(painter, path, QPen(palette.grid, context.gridLineWidth));
    painter.restore();
}

QString PLUsageDetailRenderer::cornerTitle()
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLUsageDetails"));
}

void PLUsageDetailRenderer::paintCorner(QPainter& painter, const QRectF& rect, double stripWidth, double headerHeight,
    bool mouseInButton, const PLDrawContext& context)
{
    if (!m_config) {
        painter.fillRect(rect, Qt::white);
        return;
    }
    const Colors palette = colors();
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, palette.background);
    // Held in a local shared pointer because the paint options take only a raw pointer, which must
    // last until the title is drawn. Without a header style the plain background stays.
    const std::shared_ptr<PLCellStyle> header = m_config->headerStyle();
    if (header && header->cellColor())
        painter.fillRect(rect, header->cellColor()->color());

    PLHeaderGridCell title;
    PLCellParagraph paragraph;
    paragraph.alignment = Qt::AlignLeft;
    paragraph.lineBreakMode = PLLineBreakMode::Clipping;
    title.setParagraphStyle(paragraph);
    title.setMouseInButton(mouseInButton);
    PLCellPaintOptions options;
    options.document = m_document;
    options.style = header.get();
    options.value = cornerTitle();
    options.scaleFactor = context.scale;
    options.printing = context.isPrinting();
    title.setPaintOptions(options);
    // The title is placed from the origin by strip width and header height, while the closing
    // lines below follow the edges of rect. The two fit together when rect is the whole corner.
    title.drawWithFrame(painter, QRectF(0, 0, stripWidth, headerHeight), context);

    QPainterPath lines;
    // Half a point inside the edges, so that the clip to rect does not cut the strokes.
    lines.moveTo(rect.right() - 0.5, rect.top());
    lines.lineTo(rect.right() - 0.5, rect.bottom());
    lines.moveTo(rect.left(), rect.bottom() - 0.5);
    lines.lineTo(rect.right(), rect.bottom() - 0.5);
    strokeUsagePath(painter, lines, QPen(palette.grid, context.gridLineWidth));
    painter.restore();
}
