/*
 * Paints a laid-out report page: headings, tables and pie, bar or line charts. paintPage walks the
 * placements of one page, looks up each block in the content and passes it to the painter for its
 * type. Chart geometry comes from shared helper functions, so the plot, its axes and the legend
 * agree on positions without passing them around. Colours are worked out anew from the draw
 * context in each step, and all text goes through paintText, which changes the painter's font and
 * pen. The content must be the one the page layout was made from, as placements refer to it by
 * index.
 */
#include "views/report/PLReportRenderer.h"

#include "platform/PLFontManager.h"
#include "platform/PLLocalizedString.h"
#include "views/report/PLReportChartGeometry.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Padding on both the left and the right of a table cell's text, so a column loses 8 points of
// text width.
constexpr double TextInset = 4;
constexpr double FontSize = 8.5;
constexpr double SmallFontSize = 7.5;
constexpr double TitleFontSize = 18;
constexpr double BlockTitleFontSize = 10.5;

Qt::Alignment qtAlignment(PLReportAlignment alignment)
{
    switch (alignment) {
    case PLReportAlignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case PLReportAlignment::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case PLReportAlignment::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// A width of zero or less takes the context's grid line width. If that is not positive either, the
// pen is cosmetic and stays one pixel wide at any painter scale.
QPen linePen(const QColor& color, const PLDrawContext& context, double width = 0)
{
    QPen pen(color, width > 0 ? width : context.gridLineWidth);
    pen.setCosmetic(width <= 0 && context.gridLineWidth <= 0);
    return pen;
}

} // namespace

QColor PLReportPalette::seriesColor(int32_t slot) const
{
    const int32_t count = int32_t(series.size());
    // The second modulo brings negative slots into range: with seven colours, slot -1 gives (-1 +
    // 7) % 7 = 6, and slot 7 gives 0. The series list must not be empty, as its size is the
    // divisor.
    return series[size_t(((slot % count) + count) % count)];
}

PLReportRenderer::PLReportRenderer(const QString& fontFamily)
    : m_fontFamily(fontFamily)
{ }

PLReportPalette PLReportRenderer::palette(const PLDrawContext& context)
{
    PLReportPalette p;
    // Printing gets the light colours even when the theme is dark, so that paper is not filled
    // with a dark background.
    const bool dark = context.theme == PLDrawContext::DarkTheme && !context.isPrinting();
    if (dark) {
        p.page = QColor(30, 30, 32);
        p.text = QColor(230, 230, 232);
        p.secondaryText = QColor(160, 160, 165);
        p.title = QColor(120, 175, 240);
        p.gridLine = QColor(72, 72, 76);
        p.headerFill = QColor(48, 50, 56);
        p.alternateRow = QColor(38, 38, 42);
    } else {
        p.page = Qt::white;
        p.text = QColor(29, 29, 31);
        p.secondaryText = QColor(110, 110, 115);
        p.title = QColor(31, 78, 121);
        p.gridLine = QColor(208, 208, 212);
        p.headerFill = QColor(234, 238, 244);
        p.alternateRow = QColor(247, 248, 250);
    }
    p.marked = context.attentionColor.isValid() ? context.attentionColor : QColor(255, 59, 48);
    // Charts refer to these by position, so the order matters. The grey in slot 6 doubles as the
    // fill of a pie without slices; a colour inserted before it would change that pie and shift
    // the others.
    p.series = { QColor(59, 125, 216), QColor(52, 168, 83), QColor(234, 67, 53), QColor(251, 188, 4),
        QColor(142, 68, 173), QColor(22, 160, 133), dark ? QColor(90, 90, 96) : QColor(200, 200, 205) };
    return p;
}

QFont PLReportRenderer::font(double size, bool bold) const
{
    QFont font = bold ? boldSystemFontOfSize(size) : systemFontOfSize(size);
    // The family is replaced on the finished system font, which keeps its size and weight. An
    // empty family leaves the system font as it is.
    if (!m_fontFamily.isEmpty())
        font.setFamily(m_fontFamily);
    return font;
}

void PLReportRenderer::paintText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
    const QColor& color, PLReportAlignment alignment) const
{
    // Cells narrower than their padding arrive here with a negative width and are skipped; the
    // negated comparison drops NaN widths too.
    if (text.isEmpty() || !(rect.width() > 0))
        return;
    painter.setFont(font);
    painter.setPen(color);
    const QFontMetricsF metrics(font);
    // Text that is too wide is cut with an ellipsis at its end instead of spilling into the next
    // cell.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, int(qtAlignment(alignment)) | Qt::TextSingleLine, shown);
}

void PLReportRenderer::paintPage(QPainter& painter, const QRectF& pageRect, const PLReportContent& content,
    const PLReportPageLayout& page, const PLDrawContext& context) const
{
    // The steps below leave their own font, pen and brush behind; the matching restore gives the
    // caller its painter state back.
    painter.save();
    painter.fillRect(pageRect, palette(context).page);
    for (const PLReportPlacement& placement : page.placements) {
        // Guards against a layout that refers to more blocks than the content has.
        if (placement.block >= content.blocks.size())
            continue;
        const PLReportBlock& block = content.blocks[placement.block];
        if (const auto* heading = std::get_if<PLReportHeading>(&block))
            paintHeading(painter, *heading, placement.rect, context);
        else if (const auto* table = std::get_if<PLReportTable>(&block))
            paintTable(painter, *table, placement, context);
        else if (const auto* charts = std::get_if<PLReportCharts>(&block)) {
            const size_t count = charts->charts.size();
            const double gap = 16;
            // Charts stand side by side in equal widths. On a 523 point wide block two charts get
            // (523 - 16) / 2 = 253.5 each, the second starting 269.5 from the left. The test for
            // zero also keeps count - 1 from wrapping around.
            const double width = count ? (placement.rect.width() - gap * double(count - 1)) / double(count) : 0;
            for (size_t i = 0; i < count; ++i)
                paintChart(painter, charts->charts[i],
                    QRectF(placement.rect.left() + double(i) * (width + gap), placement.rect.top(), width,
                        placement.rect.height()),
                    context);
        }
    }
    painter.restore();
}

void PLReportRenderer::paintHeading(
    QPainter& painter, const PLReportHeading& heading, const QRectF& rect, const PLDrawContext& context) const
{
    const PLReportPalette p = palette(context);
    // These are the default metrics, not ones handed in, so the text only matches the placement's
    // rectangle if the page was laid out with the defaults. paintTable depends on the same.
    const PLReportMetrics m;
    paintText(painter, QRectF(rect.left(), rect.top(), rect.width(), m.headingTitleHeight), heading.title,
        font(TitleFontSize, true), p.title, PLReportAlignment::Left);
    double y = rect.top() + m.headingTitleHeight;
    for (const QString& line : heading.lines) {
        paintText(painter, QRectF(rect.left(), y, rect.width(), m.headingLineHeight), line, font(FontSize + 1), p.text,
            PLReportAlignment::Left);
        y += m.headingLineHeight;
    }
}

void PLReportRenderer::paintTable(QPainter& painter, const PLReportTable& table, const PLReportPlacement& placement,
    const PLDrawContext& context) const
{
    const PLReportPalette p = palette(context);
    const PLReportMetrics m;
    const QRectF& r = placement.rect;
    QString title = table.title;
    if (placement.continued)
        title = PLLocalizedString(QStringLiteral("PLReportStrings"), QStringLiteral("ReportContinued")).arg(title);
    paintText(painter, QRectF(r.left(), r.top(), r.width(), m.tableTitleHeight), title, font(BlockTitleFontSize, true),
        p.title, PLReportAlignment::Left);
    double y = r.top() + m.tableTitleHeight;
    paintTableHeader(painter, table.columns, QRectF(r.left(), y, r.width(), m.tableHeaderHeight), context);
    y += m.tableHeaderHeight;
    // The index counts rows of the whole table, not of the page, so a continued part picks up both
    // its texts and its shading where the page before stopped. After 45 rows the next page starts
    // with row 45, which is odd and therefore shaded.
    for (size_t i = placement.firstRow; i < placement.firstRow + placement.rowCount; ++i) {
        const QRectF row(r.left(), y, r.width(), m.rowHeight);
        // An empty table is placed with one row although its rowCount is 0, so index 0 fails this
        // test and the empty text is painted instead.
        if (i < table.rowCount) {
            paintTableRow(painter, table.columns, table.row(i), row, i % 2 == 1, context);
        } else {
            paintText(painter, row.adjusted(TextInset, 0, -TextInset, 0), table.emptyText, font(FontSize),
                p.secondaryText, PLReportAlignment::Left);
        }
        y += m.rowHeight;
    }
}

void PLReportRenderer::paintTableHeader(QPainter& painter, const std::vector<PLReportColumn>& columns,
    const QRectF& rect, const PLDrawContext& context) const
{
    const PLReportPalette p = palette(context);
    painter.fillRect(rect, p.headerFill);
    const std::vector<QRectF> cells = reportColumnRects(columns, rect);
    for (size_t i = 0; i < columns.size(); ++i)
        paintText(painter, cells[i].adjusted(TextInset, 0, -TextInset, 0), columns[i].caption, font(FontSize, true),
            p.text, columns[i].alignment);
    // Set only after the captions, because paintText changes the pen to the text colour.
    painter.setPen(linePen(p.gridLine, context));
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

void PLReportRenderer::paintTableRow(QPainter& painter, const std::vector<PLReportColumn>& columns,
    const QStringList& texts, const QRectF& rect, bool alternate, const PLDrawContext& context) const
{
    const PLReportPalette p = palette(context);
    if (alternate)
        painter.fillRect(rect, p.alternateRow);
    const std::vector<QRectF> cells = reportColumnRects(columns, rect);
    // A row with fewer texts than columns leaves the remaining cells blank, and surplus texts are
    // ignored.
    for (size_t i = 0; i < columns.size() && i < size_t(texts.size()); ++i)
        paintText(painter, cells[i].adjusted(TextInset, 0, -TextInset, 0), texts[qsizetype(i)], font(FontSize), p.text,
            columns[i].alignment);
    painter.setPen(linePen(p.gridLine, context));
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

void PLReportRenderer::paintChart(
    QPainter& painter, const PLReportChart& chart, const QRectF& rect, const PLDrawContext& context) const
{
    // The kind-specific painters compute this frame again from the same rectangle and kind, so
    // they must be given rect itself and not a part of it.
    const PLReportChartFrame frame = reportChartFrame(rect, chart.kind);
    paintText(painter, frame.title, chart.title, font(BlockTitleFontSize, true), palette(context).title,
        PLReportAlignment::Left);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    switch (chart.kind) {
    case PLReportChartKind::Pie:
        paintPie(painter, chart, rect, context);
        break;
    case PLReportChartKind::Bar:
        paintBars(painter, chart, rect, context);
        break;
    case PLReportChartKind::Line:
        paintLines(painter, chart, rect, context);
        break;
    }
    // Restored before the legend, so that smoothing and other state set for the plot do not carry
    // over to its swatches.
    painter.restore();
    paintLegend(painter, chart, frame.legend, context);
}

void PLReportRenderer::paintPie(
    QPainter& painter, const PLReportChart& chart, const QRectF& rect, const PLDrawContext& context) const
{
    const PLReportPalette p = palette(context);
    const PLReportChartFrame frame = reportChartFrame(rect, chart.kind);
    // Without a series there is no disc, but paintChart still paints the title and the legend.
    // Only the first series of a pie is used.
    if (chart.series.empty())
        return;
    const PLReportSeries& series = chart.series.front();
    const std::vector<PLReportPieSlice> slices = reportPieSlices(series.values);
    painter.setPen(Qt::NoPen);
    // With no slices to show, a plain grey disc stands in for them. The code goes on from here, so
    // a doughnut still gets its hole and centre text.
    if (slices.empty()) {
        painter.setBrush(p.seriesColor(6));
        painter.drawEllipse(frame.plot);
    }
    for (size_t i = 0; i < slices.size(); ++i) {
        // A colour given for the category wins; otherwise slots count up from the series' own, so
        // colorIndex 2 gives 2, 3, 4. paintLegend picks its colours by the same rule, and the two
        // must be changed together or the legend no longer matches the slices.
        const int32_t slot = i < chart.categoryColors.size() ? chart.categoryColors[i] : series.colorIndex + int32_t(i);
        painter.setBrush(p.seriesColor(slot));
        // Qt takes pie angles in sixteenths of a degree, so a span of 90 degrees is passed as
        // 1440.
        painter.drawPie(
            frame.plot, int(std::lround(slices[i].startAngle * 16)), int(std::lround(slices[i].spanAngle * 16)));
    }
    if (chart.doughnut) {
        // Taking 22% off every side leaves a hole 56% as wide as the pie: 56 points for a plot of
        // 100. The inset comes from the width alone, so the ring is even only on a square plot.
        const double inset = frame.plot.width() * 0.22;
        const QRectF hole = frame.plot.adjusted(inset, inset, -inset, -inset);
        // The hole is painted over the slices in the page colour, so it has to come after them.
        painter.setBrush(p.page);
        painter.drawEllipse(hole);
        paintText(
            painter, hole, chart.centerText, font(BlockTitleFontSize + 4, true), p.text, PLReportAlignment::Center);
    }
}

void PLReportRenderer::paintAxes(QPainter& painter, const PLReportChart& chart, const QRectF& plot,
    const QRectF& labels, const PLDrawContext& context) const
{
    const PLReportPalette p = palette(context);
    const PLReportAxis axis = reportChartAxis(chart);
    const QFont small = font(SmallFontSize);
    for (const double tick : axis.ticks()) {
        const double y = reportAxisY(axis, plot, tick);
        painter.setPen(linePen(p.gridLine, context));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        const QString text = chart.valueText ? chart.valueText(tick) : QString::number(tick);
        // The label's box ends 4 points left of the plot and is 14 high, which centres the text on
        // its grid line.
        paintText(
            painter, QRectF(plot.left() - 62, y - 7, 58, 14), text, small, p.secondaryText, PLReportAlignment::Right);
    }
    const size_t count = size_t(chart.categories.size());
    double widest = 0;
    const QFontMetricsF metrics(small);
    for (const QString& label : chart.categories)
        widest = std::max(widest, metrics.horizontalAdvance(label));
    // The widest label decides how many categories share one label. The step has to be at least 1,
    // or the loop below would not advance.
    const size_t step = reportCategoryLabelStep(plot, count, widest);
    const double width = count ? plot.width() / double(count) : 0;
    for (size_t i = 0; i < count; i += step) {
        // The cell spans step categories but stays centred on the labelled one. With categories 20
        // wide and a step of 3 it is 60 wide and starts 20 to the left of category i, so its
        // middle is still that category's middle.
        const QRectF cell(plot.left() + double(i) * width - (double(step) * width - width) / 2, labels.top(),
            double(step) * width, labels.height());
        paintText(painter, cell, chart.categories[qsizetype(i)], small, p.secondaryText, PLReportAlignment::Center);
    }
    // The zero line is drawn after the grid so that its stronger colour covers the grid line at
    // that height.
    painter.setPen(linePen(p.secondaryText, context));
    painter.drawLine(
        QPointF(plot.left(), reportAxisY(axis, plot, 0)), QPointF(plot.right(), reportAxisY(axis, plot, 0)));
}

void PLReportRenderer::paintBars(
    QPainter& painter, const PLReportChart& chart, const QRectF& rect, const PLDrawContext& context) const
{
    const PLReportPalette p = palette(context);
    const PLReportChartFrame frame = reportChartFrame(rect, chart.kind);
    const PLReportAxis axis = reportChartAxis(chart);
    // Turns off the smoothing paintChart switched on, so bars and grid lines get hard edges. No
    // save is needed here, as paintChart restores the painter afterwards.
    painter.setRenderHint(QPainter::Antialiasing, false);
    paintAxes(painter, chart, frame.plot, frame.categoryLabels, context);
    const size_t categories = size_t(chart.categories.size());
    painter.setPen(Qt::NoPen);
    for (size_t s = 0; s < chart.series.size(); ++s) {
        const PLReportSeries& series = chart.series[s];
        for (size_t c = 0; c < categories && c < series.values.size(); ++c) {
            const QRectF bar = reportBarRect(frame.plot, axis, categories, chart.series.size(), c, s, series.values[c]);
            // The marks may be fewer than the values; bars past their end count as unmarked and
            // keep the series colour.
            const bool marked = c < series.marked.size() && series.marked[c];
            painter.fillRect(bar, marked ? p.marked : p.seriesColor(series.colorIndex));
        }
    }
}

void PLReportRenderer::paintLines(
    QPainter& painter, const PLReportChart& chart, const QRectF& rect, const PLDrawContext& context) const
{
    const PLReportPalette p = palette(context);
    const PLReportChartFrame frame = reportChartFrame(rect, chart.kind);
    const PLReportAxis axis = reportChartAxis(chart);
    paintAxes(painter, chart, frame.plot, frame.categoryLabels, context);
    const size_t categories = size_t(chart.categories.size());
    // A negative position means the chart has no marker.
    if (chart.markerPosition >= 0) {
        const double x = reportCategoryX(frame.plot, categories, chart.markerPosition);
        QPen pen(p.marked, 1);
        pen.setDashPattern({ 3, 2 });
        // Smoothing is off for the dashed marker only; the restore brings it back for the series
        // lines below.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(pen);
        painter.drawLine(QPointF(x, frame.plot.top()), QPointF(x, frame.plot.bottom()));
        painter.restore();
        paintText(painter, QRectF(x + 2, frame.plot.top(), 80, 12), chart.markerLabel, font(SmallFontSize), p.marked,
            PLReportAlignment::Left);
    }
    // The first series is drawn last, on top of the others it may run along.
    for (auto it = chart.series.rbegin(); it != chart.series.rend(); ++it) {
        const PLReportSeries& series = *it;
        if (series.values.empty())
            continue;
        // The line begins at the plot's left edge with the start value, ahead of the point for the
        // first category.
        QPainterPath path(QPointF(frame.plot.left(), reportAxisY(axis, frame.plot, series.startValue)));
        const size_t count = std::min(series.values.size(), categories);
        for (size_t i = 0; i < count; ++i) {
            QPointF point = reportLinePoint(frame.plot, axis, categories, i, series.values[i]);
            // The last point can be moved sideways, for a series that ends somewhere other than
            // its category's usual place. Only x changes, the height still belongs to the value; a
            // negative lastPosition leaves the point alone.
            if (i + 1 == count && series.lastPosition >= 0)
                point.setX(reportCategoryX(frame.plot, categories, series.lastPosition));
            path.lineTo(point);
        }
        painter.setPen(QPen(p.seriesColor(series.colorIndex), 1.6));
        // drawPath also fills with the current brush, so without this a leftover brush could
        // colour the area enclosed by the line.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
}

void PLReportRenderer::paintLegend(
    QPainter& painter, const PLReportChart& chart, const QRectF& legend, const PLDrawContext& context) const
{
    const PLReportPalette p = palette(context);
    QStringList names;
    std::vector<int32_t> slots;
    // A pie names its categories, since each slice is one, while the other kinds name their
    // series.
    if (chart.kind == PLReportChartKind::Pie) {
        const PLReportSeries* series = chart.series.empty() ? nullptr : &chart.series.front();
        for (qsizetype i = 0; i < chart.categories.size(); ++i) {
            QString name = chart.categories[i];
            // A category "A" whose value is formatted as "12 h" reads "A: 12 h". Both parts go
            // into a single arg call, so a percent sign followed by a digit in the name is not
            // taken for a placeholder. Without a value or a formatter the bare name stays.
            if (series && size_t(i) < series->values.size() && chart.valueText)
                name = QStringLiteral("%1: %2").arg(name, chart.valueText(series->values[size_t(i)]));
            names.append(name);
            slots.push_back(size_t(i) < chart.categoryColors.size() ? chart.categoryColors[size_t(i)]
                                                                    : (series ? series->colorIndex : 0) + int32_t(i));
        }
    } else {
        for (const PLReportSeries& series : chart.series) {
            names.append(series.name);
            slots.push_back(series.colorIndex);
        }
    }
    const std::vector<QRectF> rects = reportLegendSlots(legend, size_t(names.size()), chart.kind);
    // Runs over the rectangles, not the names, so reportLegendSlots must not return more of them
    // than it was asked for.
    for (size_t i = 0; i < rects.size(); ++i) {
        // The swatch is 8 points square and centred on the line; the name starts 12 points in,
        // which leaves a gap of 4.
        const QRectF swatch(rects[i].left(), rects[i].center().y() - 4, 8, 8);
        painter.fillRect(swatch, p.seriesColor(slots[i]));
        paintText(painter, rects[i].adjusted(12, 0, -2, 0), names[qsizetype(i)], font(SmallFontSize), p.text,
            PLReportAlignment::Left);
    }
}
