/*
 * Answers what a chart paint or a mouse hit needs from row geometry, computing it on first use.
 * Bar layouts are made per row and kept relative to the row's top, so every reader adds the
 * current row origin to reach chart coordinates. Links go through an index sorted by top row,
 * which is rebuilt when it is next asked for after its flag is dropped. Link routes and hit tests
 * combine both: the index narrows the candidates, then the bar rectangles of their two rows give
 * frame and path. Rows must be set before anything can be laid out or found.
 */
#include "views/gantt/PLGanttChartLayout.h"

#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLIndexSet.h"
#include "styles/PLBarStyle.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"

#include <QPainterPathStroker>

#include <algorithm>

void PLGanttLinkIndex::clear()
{
    m_links.clear();
    m_blockBottoms.clear();
}

// Keeps raw link pointers and row numbers, so the index holds only as long as both the project's
// links and the row order do. A link is left out when either end is missing, hides its bar or has
// no row.
void PLGanttLinkIndex::rebuild(const QList<std::shared_ptr<PLLink>>& links, const PLGanttRowSource& rows)
{
    clear();
    m_links.reserve(size_t(links.size()));
    const auto shown = [](const PLTask& task) { return !task.hideBar() && task.shouldShowBar(); };
    for (const auto& link : links) {
        PLTask* predecessor = link ? link->predecessor() : nullptr;
        PLTask* successor = link ? link->successor() : nullptr;
        if (!predecessor || !successor || !shown(*predecessor) || !shown(*successor))
            continue;
        const uint64_t fromRow = rows.rowForTask(predecessor);
        const uint64_t toRow = rows.rowForTask(successor);
        if (fromRow == UINT64_MAX || toRow == UINT64_MAX)
            continue;
        m_links.push_back({ link.get(), fromRow, toRow });
    }
    // The binary search in linksMeetingRows relies on this order, and the blocks below are cut
    // from it, so the sort must come first. Being stable, it keeps links with the same top row in
    // the project's order.
    std::stable_sort(m_links.begin(), m_links.end(),
        [](const PLLinkExtent& a, const PLLinkExtent& b) { return a.topRow() < b.topRow(); });
    m_blockBottoms.reserve(m_links.size() / blockSize + 1);
    // Each entry is the largest bottom row of its 64 links: 130 links give three blocks, of 64, 64
    // and 2. The inner bound stops the last block at the end of the list.
    for (size_t i = 0; i < m_links.size(); i += blockSize) {
        uint64_t bottom = 0;
        for (size_t j = i; j < std::min(i + blockSize, m_links.size()); ++j)
            bottom = std::max(bottom, m_links[j].bottomRow());
        m_blockBottoms.push_back(bottom);
    }
}

// Appends to `out` without clearing it. The pointers lead into the index's own vector, so they are
// valid only until the next rebuild or clear.
void PLGanttLinkIndex::linksMeetingRows(
    uint64_t firstRow, uint64_t lastRow, std::vector<const PLLinkExtent*>& out) const
{
    // Links starting below the last row cannot reach up into the rows.
    const auto end = std::upper_bound(m_links.begin(), m_links.end(), lastRow,
        [](uint64_t row, const PLLinkExtent& link) { return row < link.topRow(); });
    const size_t count = size_t(end - m_links.begin());
    for (size_t block = 0; block * blockSize < count; ++block) {
        // With first row 500, a block whose lowest bottom row is 320 is passed over with one
        // comparison instead of 64.
        if (m_blockBottoms[block] < firstRow)
            continue;
        const size_t blockEnd = std::min(count, (block + 1) * blockSize);
        for (size_t i = block * blockSize; i < blockEnd; ++i) {
            if (m_links[i].bottomRow() >= firstRow)
                out.push_back(&m_links[i]);
        }
    }
}

PLGanttChartLayout::PLGanttChartLayout(const PLTimelineGeometry& timeline)
    : m_timeline(timeline)
    , m_bars(timeline)
{ }

void PLGanttChartLayout::setSource(PLGanttViewDisplayConfig* config, PLProject* project)
{
    m_config = config;
    m_project = project;
    m_bars.setSource(config, project);
    m_linksValid = false;
}

// Layouts hold the height and style of the old rows, and the index holds their row numbers, so
// both are dropped at once. The rows are not owned and must outlive their use here.
void PLGanttChartLayout::setRows(const PLGanttRowSource* rows)
{
    m_rows = rows;
    m_bars.invalidate();
    m_links.clear();
    m_linksValid = false;
}

// Rows that already have a layout are passed over, so repeated paints of the same span return 0.
// Empty rows have no task to keep a layout for and are not counted.
uint64_t PLGanttChartLayout::layoutRowsInSpan(double top, double bottom)
{
    if (!m_rows || m_rows->rowCount() == 0 || bottom < top)
        return 0;
    const uint64_t first = m_rows->rowAtY(std::max(0.0, top - layoutMargin));
    // Only the last row is clipped. For a span below a sheet of 10 rows, first is 10 and last is
    // 9, so the loop does not run.
    const uint64_t last = std::min(m_rows->rowAtY(bottom + layoutMargin), m_rows->rowCount() - 1);
    uint64_t laidOut = 0;
    for (uint64_t row = first; row <= last; ++row) {
        const PLTask* task = m_rows->taskAtRow(row);
        if (!task || m_bars.layoutForTask(task))
            continue;
        // Relative to the row's top: a row that moves keeps its layout.
        const QRectF rowRect(0, 0, 0, m_rows->rowHeight(row));
        m_bars.updateRectsForTask(*task, rowRect, m_rows->barStyleAtRow(row));
        ++laidOut;
    }
    return laidOut;
}

const PLBarLayout* PLGanttChartLayout::layoutForRow(uint64_t row) const
{
    const PLTask* task = m_rows ? m_rows->taskAtRow(row) : nullptr;
    return task ? m_bars.layoutForTask(task) : nullptr;
}

void PLGanttChartLayout::invalidateRow(uint64_t row)
{
    if (const PLTask* task = m_rows ? m_rows->taskAtRow(row) : nullptr)
        m_bars.invalidateTask(task);
}

// Rebuilding may move the extents, so pointers taken from an earlier call must not be kept across
// setLinksNeedUpdate, setSource or setRows. The flag is also set after a clear, so a chart without
// rows or project does not repeat the work.
const PLGanttLinkIndex& PLGanttChartLayout::links()
{
    if (!m_linksValid) {
        if (m_rows && m_project)
            m_links.rebuild(m_project->links(), *m_rows);
        else
            m_links.clear();
        m_linksValid = true;
    }
    return m_links;
}

QRectF PLGanttChartLayout::rowRect(uint64_t row) const
{
    if (!m_rows)
        return {};
    return { 0, m_rows->rowOriginY(row), 0, m_rows->rowHeight(row) };
}

// A kept layout is relative to its row and has to be moved by the origin. The fallback passes the
// row rectangle already in chart coordinates, so its result must not be moved again.
QRectF PLGanttChartLayout::barRectForRow(uint64_t row) const
{
    if (!m_rows)
        return {};
    const double origin = m_rows->rowOriginY(row);
    if (const PLBarLayout* layout = layoutForRow(row))
        return layout->barRect.translated(0, origin);
    const PLTask* task = m_rows->taskAtRow(row);
    if (!task)
        return {};
    return m_bars.barRectForStart(task->start(), task->finish(), rowRect(row), m_rows->barStyleAtRow(row));
}

QRectF PLGanttChartLayout::linkFrame(const PLLinkExtent& extent) const
{
    return barRectForRow(extent.predecessorRow).united(barRectForRow(extent.successorRow)).adjusted(-20, 0, 20, 0);
}

// Works whether or not the two rows are laid out, but the predecessor's right text is known only
// from a layout; without one that field keeps its default. Without a configuration, layout type 2
// is used.
PLLinkRoute PLGanttChartLayout::linkLayout(const PLLinkExtent& extent) const
{
    const PLLink& link = *extent.link;
    PLLinkEnds ends;
    ends.predecessorBar = barRectForRow(extent.predecessorRow);
    ends.successorBar = barRectForRow(extent.successorRow);
    ends.predecessorRow = rowRect(extent.predecessorRow);
    ends.successorRow = rowRect(extent.successorRow);
    if (const PLBarLayout* layout = layoutForRow(extent.predecessorRow))
        ends.predecessorHasRightText = layout->textRects[size_t(PLBarTextPosition::Right)].width() > 0;
    const PLTask* predecessor = link.predecessor();
    ends.predecessorHasAlsoIncomingLink = predecessor && !predecessor->predecessorLinks().isEmpty();
    const int32_t layoutType = m_config ? m_config->linkLayoutType() : 2;
    PLLinkRoute result;
    linkPathsForEnds(link.type(), ends, m_bars.scaleFactor(), layoutType, result.line, result.arrow);
    result.inCycle = linkClosesCycle(link, m_project);
    return result;
}

PLLink* PLGanttChartLayout::linkAtPoint(const QPointF& point, double tolerance)
{
    if (!m_rows || !m_project || m_rows->rowCount() == 0)
        return nullptr;
    // A point below the last row is tested against the last row, since rowAtY answers the row
    // count there.
    const uint64_t row = std::min(m_rows->rowAtY(point.y()), m_rows->rowCount() - 1);
    std::vector<const PLLinkExtent*> candidates;
    links().linksMeetingRows(row, row, candidates);
    std::vector<PLLink*> hits;
    QPainterPathStroker stroker;
    // The stroke is centred on the path, so the default tolerance of 2 gives a width of 4,
    // reaching 2 to either side.
    stroker.setWidth(2 * tolerance);
    for (const PLLinkExtent* extent : candidates) {
        if (!linkFrame(*extent).adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(point))
            continue;
        const PLLinkRoute route = linkLayout(*extent);
        if (route.line.isEmpty())
            continue;
        if (route.arrow.contains(point) || stroker.createStroke(route.line).contains(point))
            hits.push_back(extent->link);
    }
    // The candidates come in order of top row, not in list order, so only with two or more hits is
    // the project's list walked to choose.
    if (hits.size() <= 1)
        return hits.empty() ? nullptr : hits.front();
    // Several paths meet there: the first of the project's list wins, as everywhere links are listed.
    const auto& list = m_project->links();
    for (const auto& link : list) {
        if (std::find(hits.begin(), hits.end(), link.get()) != hits.end())
            return link.get();
    }
    return hits.front();
}

// Any indexed link spans its predecessor's row, so asking the index for that single row is enough
// to find it. The result obeys the same lifetime as the index.
const PLLinkExtent* PLGanttChartLayout::extentForLink(const PLLink* link)
{
    if (!link || !m_rows)
        return nullptr;
    const PLTask* predecessor = link->predecessor();
    const uint64_t row = predecessor ? m_rows->rowForTask(predecessor) : UINT64_MAX;
    if (row == UINT64_MAX)
        return nullptr;
    std::vector<const PLLinkExtent*> candidates;
    links().linksMeetingRows(row, row, candidates);
    for (const PLLinkExtent* extent : candidates) {
        if (extent->link == link)
            return extent;
    }
    return nullptr;
}

QPainterPath selectionPathForRows(
    const PLIndexSet& rows, const std::function<QRectF(uint64_t)>& rowRect, double x, double width)
{
    QPainterPath path;
    if (rows.isEmpty() || width <= 0)
        return path;
    const auto line = [&](double y) {
        path.moveTo(x, y);
        path.lineTo(x + width, y);
    };
    // A single row at y 100 with height 20 gets lines at 99 and 119. Row 0 has nothing above it to
    // move into, so at y 0 its lines are at 0 and 19.
    if (rows.count() == 1) {
        const uint64_t row = rows.firstIndex();
        const QRectF r = rowRect(row);
        const double top = row == 0 ? r.y() : r.y() - 1;
        line(top);
        line(top + (row == 0 ? r.height() - 1 : r.height()));
        return path;
    }
    // Each run of consecutive rows gets a line above its first row and one below its last.
    for (const PLIndexSet::Range& run : rows.ranges()) {
        if (run.length == 0)
            continue;
        const uint64_t first = run.location;
        // The end of a run is exclusive, and an empty run was skipped above, so the subtraction
        // cannot wrap. For rows 2 to 4 with tops at 40, 60 and 80 and height 20, the lines fall at
        // 39 and 100.
        const uint64_t last = run.end() - 1;
        const QRectF r0 = rowRect(first);
        line(first == 0 ? r0.y() + 1 : r0.y() - 1);
        const QRectF r1 = rowRect(last);
        const double y = last == 0 ? r1.y() + 1 : r1.y() - 1;
        line(y + (last == 0 ? r1.height() : r1.height() + 1));
    }
    return path;
}
