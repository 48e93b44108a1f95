/*
 * Splits a report's blocks into pages and shares a table row's width among its columns. The layout
 * walks the blocks in order and hands each to a page filler, which holds the current page and the
 * next free vertical position. Headings and charts are placed whole, while tables are cut into
 * runs of rows. Only rectangles and row ranges come out, so painting can happen later from the
 * same content.
 */
#include "views/report/PLReportLayout.h"

#include <algorithm>
#include <cmath>

size_t reportTableShownRows(const PLReportTable& table)
{
    return std::max<size_t>(table.rowCount, 1);
}

std::vector<QRectF> reportColumnRects(const std::vector<PLReportColumn>& columns, const QRectF& row)
{
    double total = 0;
    for (const PLReportColumn& column : columns)
        total += std::max(0.0, column.weight);
    std::vector<QRectF> rects;
    double x = row.left();
    for (const PLReportColumn& column : columns) {
        // Weights 1 and 3 on a row 400 wide give cells of 100 and 300. A negative weight counts as
        // zero, and if no weight is positive each cell gets zero width instead of a division by
        // zero.
        const double width = total > 0 ? row.width() * std::max(0.0, column.weight) / total : 0;
        rects.emplace_back(x, row.top(), width, row.height());
        x += width;
    }
    return rects;
}

namespace {

double blockHeight(const PLReportBlock& block, const PLReportMetrics& m)
{
    if (const auto* heading = std::get_if<PLReportHeading>(&block))
        return m.headingTitleHeight + double(heading->lines.size()) * m.headingLineHeight;
    if (std::holds_alternative<PLReportCharts>(block))
        return m.chartHeight;
    const auto& table = std::get<PLReportTable>(block);
    return m.tableTitleHeight + m.tableHeaderHeight + double(reportTableShownRows(table)) * m.rowHeight;
}

/// Fills pages from the top; a new page starts whenever the next piece does not fit below.
class PageFiller
{
public:
    PageFiller(const QSizeF& pageSize, const PLReportMetrics& metrics)
        : m_metrics(metrics)
        , m_width(std::max(0.0, pageSize.width() - 2 * metrics.margin))
        , m_bottom(pageSize.height() - metrics.margin)
    {
        m_pages.emplace_back();
        m_y = metrics.margin;
    }

    bool pageIsEmpty() const { return m_pages.back().placements.empty(); }
    double room() const { return m_bottom - m_y; }
    void newPage()
    {
        m_pages.emplace_back();
        m_y = m_metrics.margin;
    }
    void place(PLReportPlacement placement, double height)
    {
        placement.rect = QRectF(m_metrics.margin, m_y, m_width, height);
        m_pages.back().placements.push_back(placement);
        // The gap is added after the last block too, so room() can turn negative on a full page;
        // callers only compare it with a height.
        m_y += height + m_metrics.blockGap;
    }
    std::vector<PLReportPageLayout> take() { return std::move(m_pages); }

private:
    // Held by reference, so the metrics must outlive the filler.
    const PLReportMetrics& m_metrics;
    double m_width;
    double m_bottom;
    double m_y = 0;
    std::vector<PLReportPageLayout> m_pages;
};

void placeTable(PageFiller& filler, size_t index, const PLReportTable& table, const PLReportMetrics& m)
{
    const size_t rows = reportTableShownRows(table);
    const double fixed = m.tableTitleHeight + m.tableHeaderHeight;
    size_t first = 0;
    while (first < rows) {
        // With the default metrics an A4 page has 842 - 72 = 770 points of room; less 38 for title
        // and header, that fits floor(732 / 16) = 45 rows. A table of 100 rows starting there is
        // cut into 45, 45 and 10.
        int64_t fit = m.rowHeight > 0 ? int64_t(std::floor((filler.room() - fixed) / m.rowHeight)) : 0;
        // Tries again on a fresh page. The check for an empty page keeps this from looping forever
        // when no page can hold a row.
        if (fit < 1 && !filler.pageIsEmpty()) {
            filler.newPage();
            continue;
        }
        // A page too short for even one row still shows one, so that the table ends.
        const size_t count = std::min(rows - first, size_t(std::max<int64_t>(fit, 1)));
        filler.place({ index, {}, first, count, first > 0 }, fixed + double(count) * m.rowHeight);
        first += count;
        if (first < rows)
            filler.newPage();
    }
}

} // namespace

std::vector<PLReportPageLayout> reportPageLayout(
    const PLReportContent& content, const QSizeF& pageSize, const PLReportMetrics& metrics)
{
    PageFiller filler(pageSize, metrics);
    for (size_t index = 0; index < content.blocks.size(); ++index) {
        const PLReportBlock& block = content.blocks[index];
        if (const auto* table = std::get_if<PLReportTable>(&block)) {
            placeTable(filler, index, *table, metrics);
            continue;
        }
        const double height = blockHeight(block, metrics);
        // A block taller than a whole page is still placed on an empty one and runs over its
        // bottom, since another page would not help.
        if (height > filler.room() && !filler.pageIsEmpty())
            filler.newPage();
        filler.place({ index, {}, 0, 0, false }, height);
    }
    return filler.take();
}
