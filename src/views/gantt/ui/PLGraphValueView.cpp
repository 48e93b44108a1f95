/*
 * Turns one period of a summary graph into a titled list of label and value lines, measures them
 * and paints them in white on a translucent widget. showValuesOfSummaryGraph clears the old state,
 * then builds the lines either from the graph's series or from a resource's usage. Both ways end
 * in layoutLines, which sets the line rectangles and the size the popover reads afterwards. When
 * there is nothing to show, the line list stays empty and the size stays 10 by 10. Painting uses
 * the stored rectangles without measuring again.
 */
#include "views/gantt/ui/PLGraphValueView.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLTimescale.h"
#include "grid/columns/PLColumnDescription.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLLocalizedString.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLSummaryGraphValue.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "views/gantt/PLGraphValueText.h"
#include "views/gantt/ui/PLGraphView.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const QString kPropsTable = QStringLiteral("PLSummaryGraphProps");

} // namespace

PLGraphValueView::PLGraphValueView(QWidget* parent)
    : QWidget(parent)
    , m_font(QApplication::font())
{
    setAttribute(Qt::WA_TranslucentBackground);
    const QFontMetricsF metrics(m_font);
    // Ascent and descent are rounded up separately so that every line has a whole height: 11.2 and
    // 3.1 give 12 + 4 = 16.
    m_fontHeight = std::ceil(metrics.ascent()) + std::ceil(metrics.descent());
    resize(10, 10);
}

void PLGraphValueView::clear()
{
    m_values.clear();
    m_newSize = QSizeF(10, 10);
}

QString PLGraphValueView::labelForDetailValues(const PLSummaryGraphDetailValue& slot, PLSummaryType type,
    const QString& detailName, const PLSummaryGraph& graph, double* value)
{
    *value = 0;
    // A slot without a value yields an empty text and a figure of 0, so the caller can read the
    // figure in either case.
    if (!slot.hasValue)
        return {};
    *value = graphSlotFigure(slot, type);
    return graphValueText(*value, detailName, graph, graph.project());
}

std::vector<std::pair<QString, QString>> PLGraphValueView::usageLines(
    double work, double workingMinutes, double maxUnits, const PLProject* project, const PLResource* resource)
{
    // The share is taken of the most work possible in the period. With maxUnits 2 and 480 working
    // minutes that is 960, so 480 minutes of work show as 50%. A period without working time gives
    // 0% instead of a division by zero.
    const double most = maxUnits * workingMinutes;
    const double units = most > 0 ? work / most : 0;
    char percent[64];
    // The empty precision counts as zero, so the percentage is rounded to a whole number: 0.666
    // prints as 67%.
    std::snprintf(percent, sizeof percent, "%0.f%%", units * 100);
    return {
        { PLLocalizedString(kPropsTable, QStringLiteral("AssignmentUnits")), QString::fromLatin1(percent) },
        { PLLocalizedString(kPropsTable, QStringLiteral("MaximalPosiibleWork")),
            PLResource::workStringValueWithWork(most, project, resource) },
        { PLLocalizedString(kPropsTable, QStringLiteral("Work")),
            PLResource::workStringValueWithWork(work, project, resource) },
    };
}

void PLGraphValueView::showValuesOfSummaryGraph(const std::shared_ptr<PLSummaryGraph>& graph, PLDateTime date,
    PLGraphView* graphView, uint64_t /*column*/, const QRectF& rect)
{
    clear();
    m_summaryGraph = graph;
    m_graphView = graphView;
    m_cellRect = rect;
    // The old lines are already cleared here, so a null graph, a graph without configuration or a
    // missing date leaves the view empty. The popover clears the view this way when it closes.
    if (!graph || !graph->displayConfig() || isNoDate(date)) {
        update();
        return;
    }
    const int32_t type = graph->summaryGraphType();
    if (type == PLSummaryGraph::TaskSummary || type == PLSummaryGraph::ResourceSummary)
        showSummaryValues(*graph, date, graphView, rect);
    else
        showUsageValues(*graph, date);
    update();
}

void PLGraphValueView::layoutLines(double widestLabel, double widestValue, double titleWidth, double titleHeight)
{
    // The 15 is a margin of 5 on each side plus a gap of 5 between the columns; the title needs
    // only the two margins. Label 80, value 40 and title 100 give max(135, 110) = 135.
    double width = std::max(widestLabel + widestValue + 15, titleWidth + 10);
    double height = titleHeight + 10;
    double y = titleHeight + 8;
    // Entry 0 is the title, so the two-column lines start at 1.
    for (size_t i = 1; i < m_values.size(); ++i) {
        PLGraphValue& line = m_values[i];
        line.labelRect = QRectF(5, y, widestLabel, m_fontHeight);
        line.valueRect = QRectF(line.labelRect.right() + 5, y, widestValue, m_fontHeight);
        y += m_fontHeight + 3;
        height += m_fontHeight + 3;
    }
    if (!m_values.empty()) {
        // The title spans the full width between the margins, 125 in the example above, so that
        // paintEvent can centre it over both columns.
        m_values.front().labelRect = QRectF(5, 5, std::max(width - 10, titleWidth), titleHeight);
        m_values.front().valueRect = QRectF();
    }
    m_newSize = QSizeF(width, height);
}

void PLGraphValueView::showSummaryValues(
    const PLSummaryGraph& graph, PLDateTime date, PLGraphView* graphView, const QRectF& rect)
{
    PLTimelineClientDisplayConfig* config = graph.displayConfig();
    const PLTimelineUnitType bottom = config->bottomUnit();
    const PLTimelineUnitType unit = std::min(graph.summaryUnit(), bottom);
    // The tile factor applies only when the period is counted in the bottom unit; in another unit
    // a period is a single one. The lower bound of 1 keeps the division of the average below
    // valid.
    const uint64_t tile = unit == bottom ? std::max<uint64_t>(config->timelineTileFactor(), 1) : 1;
    const QString format = PLLocalizedString(kPropsTable, QStringLiteral("PLValueDescriptionFormat"));
    const QFontMetricsF metrics(m_font);
    double widestLabel = 0;
    double widestValue = 0;
    std::vector<PLGraphValue> lines;
    for (qsizetype i = 0; i < graph.values().size(); ++i) {
        const auto& series = graph.values()[i];
        if (!series)
            continue;
        // A negative index means the series has no slot for the date, and it is then treated like
        // a slot without a value.
        const int64_t index = series->indexOfDetailForDate(date);
        PLSummaryGraphDetailValue slot
            = index >= 0 ? series->usageDetailAtIndex(uint64_t(index)) : PLSummaryGraphDetailValue::empty();
        // The first series alone sets the columns that the bubble points at, even if its slot
        // turns out to have no value. If it is null or has no slot, the caller's rectangle stays.
        if (i == 0 && graphView && index >= 0)
            m_cellRect = graphView->slotColumnRect(graph, uint64_t(index));
        if (!slot.hasValue)
            continue;
        // The average is spread over the units in the tile: 10 with a factor of 2 becomes 5. The
        // slot is a local copy, so the series keeps its own figure.
        slot.average /= double(tile);
        const auto column = series->columnDescription();
        PLGraphValue line;
        line.label = format.arg(series->localizedSummaryType(), column ? column->caption() : QString());
        double value = 0;
        line.value = labelForDetailValues(slot, series->summaryType(), series->columnIdentifier(), graph, &value);
        widestLabel = std::max(widestLabel, std::ceil(metrics.horizontalAdvance(line.label)));
        widestValue = std::max(widestValue, std::ceil(metrics.horizontalAdvance(line.value)));
        lines.push_back(std::move(line));
    }
    // The period's columns, at the height of the row the caller points at.
    m_cellRect = QRectF(m_cellRect.x(), rect.y(), m_cellRect.width(), rect.height());
    // The title is added only after this test, so a period without figures leaves m_values empty
    // instead of holding a lone title.
    if (lines.empty()) {
        m_newSize = QSizeF(10, 10);
        return;
    }
    PLGraphValue title;
    title.label = config->tooltipStringForDate(date, unit, tile, config->needFiscalYear());
    const double titleWidth = std::ceil(metrics.horizontalAdvance(title.label));
    m_values.push_back(title);
    for (auto& line : lines)
        m_values.push_back(std::move(line));
    layoutLines(widestLabel, widestValue, titleWidth, m_fontHeight);
}

void PLGraphValueView::showUsageValues(const PLSummaryGraph& graph, PLDateTime date)
{
    const auto resource = graph.resource();
    if (!resource)
        return;
    PLTimelineClientDisplayConfig* config = graph.displayConfig();
    const PLTimelineUnitType bottom = config->bottomUnit();
    const uint64_t tile = std::max<uint64_t>(config->timelineTileFactor(), 1);
    // The period covers a whole tile of the timescale: with a factor of 2 it ends two bottom units
    // after the date.
    const PLDateTime end = addTimescaleUnits(date, int64_t(tile), bottom);
    const double work = resource->usageDetailValuesFromDate(date, end, bottom).work;
    // Written as a negation so that NaN is turned away along with zero and negative work.
    if (!(work > 0))
        return;
    PLDateData period;
    period.start = date;
    period.finish = end;
    // Without a calendar the duration stays 0, and usageLines then reports 0% and no possible
    // work.
    period.duration = 0;
    if (PLCalendar* calendar = resource->calendar())
        calendar->calculateDuration(period);
    const QFontMetricsF metrics(m_font);
    PLGraphValue title;
    title.label = config->tooltipStringForDate(date, bottom, tile, config->needFiscalYear());
    const double titleWidth = std::ceil(metrics.horizontalAdvance(title.label));
    m_values.push_back(title);
    double widestLabel = 0;
    double widestValue = 0;
    for (const auto& [label, value] :
        usageLines(work, double(period.duration), resource->maxUnits(), graph.project(), resource.get())) {
        PLGraphValue line;
        line.label = label;
        line.value = value;
        widestLabel = std::max(widestLabel, std::ceil(metrics.horizontalAdvance(label)));
        widestValue = std::max(widestValue, std::ceil(metrics.horizontalAdvance(value)));
        m_values.push_back(line);
    }
    layoutLines(widestLabel, widestValue, titleWidth, m_fontHeight);
}

void PLGraphValueView::paintEvent(QPaintEvent*)
{
    // The graph is held weakly and the graph view can go away while the bubble is open; the stored
    // lines are not drawn once either is gone.
    if (m_summaryGraph.expired() || !m_graphView)
        return;
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(Qt::white);
    for (size_t i = 0; i < m_values.size(); ++i) {
        const PLGraphValue& line = m_values[i];
        if (i == 0) {
            painter.drawText(line.labelRect, int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine), line.label);
            continue;
        }
        // Labels are aligned right and values left, so the two columns meet at the gap between
        // them.
        if (!line.label.isEmpty())
            painter.drawText(line.labelRect, int(Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine), line.label);
        if (!line.value.isEmpty())
            painter.drawText(line.valueRect, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine), line.value);
    }
}
