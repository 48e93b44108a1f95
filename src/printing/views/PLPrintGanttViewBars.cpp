/*
 * Lays out the printed rows of the chart as rectangles in one canvas that spans all pages, and
 * picks the pages and links that go with them. didProcessRow turns a table row into a printed row
 * through layoutPrintedTask, adds the rolled-up children of a collapsed summary and registers the
 * task on its pages. collectLinks then joins the tracking rectangles of recorded rows, so it has
 * to run after them, and linksForVerticalPage relies on the order it sorts them in. The horizontal
 * pages must be known before a row is processed, because dates are mapped to x positions through
 * them.
 */
#include "model/entries/PLBaseline.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskSection.h"
#include "printing/PLPrintInfo.h"
#include "printing/views/PLPrintGanttView.h"
#include "printing/views/PLPrintGraphArea.h"
#include "styles/PLBarStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_set>

PLGanttPrintBarFrame PLPrintGanttView::barFrame() const
{
    PLGanttPrintBarFrame frame;
    // The frame borrows the page list, so it is built afresh for each calculation and must not
    // outlive a change of the horizontal pages.
    frame.pages = &horizontalPageData();
    frame.contentX = contentRect().x();
    frame.contentWidth = contentRect().width();
    frame.scale = scaleFactor();
    frame.verticalGridLines = geometry().displayConfig && geometry().displayConfig->drawsVerticalTableGridLines();
    frame.unit = m_timeline.bottomUnit();
    frame.tileFactor = m_timeline.tileFactor();
    frame.workStart = workStart();
    frame.workFinish = workFinish();
    // Without a custom range the three range fields keep the frame's defaults.
    if (m_ganttConfig && m_ganttConfig->useCustomTimelineRange()) {
        frame.customRange = true;
        frame.customStart = m_ganttConfig->customTimelineStartDateForCurrentUnit();
        frame.customFinish = m_ganttConfig->customTimelineFinishDateForCurrentUnit();
    }
    return frame;
}

QRectF PLPrintGanttView::barRectForStart(PLDateTime start, PLDateTime finish, const QRectF& rowRect,
    const PLBarStyle* style, size_t* startPage, size_t* finishPage) const
{
    const double scale = scaleFactor();
    const double top = style ? style->heightForLine(1, scale) : 0;
    // A missing style is passed on as height -1, which no real bar line has.
    const double height = style ? style->heightForLine(2, scale) : -1;
    return ganttPrintBarRect(barFrame(), start, finish, rowRect, top, height, startPage, finishPage);
}

double PLPrintGanttView::scaledRowHeightForRowInfo(const PLRowInfo& row) const
{
    const double scale = scaleFactor();
    // Rounded down to whole units: a row 17 high at scale 0.5 gives 8.5 and prints 8 high.
    double height = std::floor(double(row.rowHeight) * scale);
    // Only a row still at its minimum height is raised to what its bar style needs in print; a row
    // made taller keeps its plain scaled height.
    if (scale >= 1 && row.rowHeight == row.minimumRowHeight() && row.rowStyle && row.rowStyle->barStyle())
        height = std::max(height, row.rowStyle->barStyle()->minimumPrintRowHeightForScaleFactor(scale));
    return height;
}

double PLPrintGanttView::scaledMinimumRowHeightForRowInfo(const PLRowInfo& row) const
{
    const double scale = scaleFactor();
    // One less than the scaled minimum: a minimum of 17 at scale 0.5 gives 8 - 1 = 7, just under
    // the 8 that scaledRowHeightForRowInfo returns for a row of that height.
    if (scale < 1)
        return std::floor(double(row.minimumRowHeight()) * scale) - 1;
    if (row.rowStyle && row.rowStyle->barStyle())
        return row.rowStyle->barStyle()->minimumPrintRowHeightForScaleFactor(scale);
    return std::floor(double(row.rowHeight) * scale) - 2;
}

void PLPrintGanttView::addUsedStyle(const PLStylePtr& style)
{
    // The name is the key, so a second style object with the same name is ignored. Both lists grow
    // together below, which keeps their indexes matched.
    if (!style || style->name().isEmpty() || m_usedStyles.contains(style->name()))
        return;
    m_usedStyles.append(style->name());
    m_usedStyleObjects.push_back(style);
}

void PLPrintGanttView::layoutPrintedTask(PLBarLayout& layout, const PLTask& task, const QRectF& rowRect,
    PLBarStyle* style, bool withBaseline, size_t* firstPage, size_t* lastPage)
{
    layout.rowRect = rowRect;
    layout.barStyle = style;
    layout.attention = m_ganttConfig && m_ganttConfig->indicateCriticalTasks() && task.critical();
    size_t a = 0;
    size_t b = 0;
    layout.barRect = barRectForStart(task.start(), task.finish(), rowRect, style, &a, &b);
    layout.baseRect = QRectF();
    // With no actual duration the progress is a zero-width rectangle at the bar's left edge, not a
    // null one.
    if (task.actualDuration() < 1) {
        layout.progressRect = layout.barRect;
        layout.progressRect.setWidth(0);
    } else {
        layout.progressRect = barRectForStart(task.start(), task.completeThrough(), rowRect, style);
    }
    // Needs barRect, so it comes after the bar.
    layout.deadlineRect = ganttPrintDeadlineRect(barFrame(), task.deadline(), layout.barRect, nullptr);
    if (withBaseline) {
        const auto baseline = task.currentBaseline();
        if (baseline && !baseline->isEmpty()) {
            size_t bs = 0;
            size_t bf = 0;
            layout.baseRect = barRectForStart(baseline->start(), baseline->finish(), rowRect, style, &bs, &bf);
            // The page range grows to cover both: a bar on pages 2 to 3 with a baseline on pages 1
            // to 2 gives 1 to 3.
            a = std::min(a, bs);
            b = std::max(b, bf);
        }
    }
    layout.sectionRects.clear();
    for (const auto& section : task.taskSections())
        layout.sectionRects.push_back(barRectForStart(section->start(), section->finish(), rowRect, style));
    layout.baseSectionRects.clear();
    for (const auto& section : task.baseSections())
        layout.baseSectionRects.push_back(barRectForStart(section->start(), section->finish(), rowRect, style));
    // Comes last because it receives the layout with the rectangles set above.
    layoutBarTexts(layout, task, style, scaleFactor(), false, m_textSizes);
    if (firstPage)
        *firstPage = a;
    if (lastPage)
        *lastPage = b;
}

void PLPrintGanttView::layoutChildrenOfCollapsedSummary(
    PLBarLayout& layout, const PLTask& summary, const QRectF& rowRect)
{
    layout.rollups.clear();
    PLProject* owner = project();
    // An explicit stack and a visited set: outlines come from files, and a damaged one may be cyclic.
    std::vector<const PLTask*> stack { &summary };
    // The summary itself starts as visited, so a cycle leading back to it does not lay it out on
    // its own row.
    std::unordered_set<const PLTask*> visited { &summary };
    while (!stack.empty()) {
        const PLTask* parent = stack.back();
        stack.pop_back();
        for (const auto& child : parent->childTasks()) {
            if (!child || !visited.insert(child.get()).second)
                continue;
            PLBarStyle* style = nullptr;
            if (m_ganttConfig && owner && owner->styleManager()) {
                const QString name
                    = child->styleNameForView(m_ganttConfig->name(), m_ganttConfig->currentTableName(), *m_ganttConfig);
                if (const PLStylePtr found = owner->styleManager()->styleWithName(name)) {
                    // The layout keeps this as a bare pointer, so the style has to outlive the
                    // printed rows. When no style is found the child is still laid out, with a
                    // null style.
                    style = found->barStyle().get();
                    addUsedStyle(found);
                }
            }
            PLRollupLayout rollup { child.get(), {} };
            // Children share the summary's row rectangle. They get no baseline and report no
            // pages, so they do not widen the range the summary is registered on.
            layoutPrintedTask(rollup.layout, *child, rowRect, style, false, nullptr, nullptr);
            layout.rollups.push_back(std::move(rollup));
            // Goes deeper only where the child rolls up its own children; otherwise the child
            // stands for its whole branch.
            if (showsRollupOnRow(*child))
                stack.push_back(child.get());
        }
    }
}

void PLPrintGanttView::didProcessRow(
    uint64_t index, const PLRowInfo& row, const QRectF& rowRect, uint64_t vertical, PLVerticalPageDataItem&)
{
    auto* task = dynamic_cast<PLTask*>(row.entry);
    if (!task)
        return;
    // A hidden bar normally drops the row, but a summary that draws rollups stays, since its
    // children need the row.
    if (task->hideBar() && !(task->summary() && task->drawRollup()))
        return;
    PLBarStyle* style = row.rowStyle ? row.rowStyle->barStyle().get() : nullptr;
    if (row.rowStyle)
        addUsedStyle(row.rowStyle);
    const QRectF content = contentRect();
    // Moves the row from its page into the canvas of all pages: with content 700 high, y 40 on
    // vertical page 2 becomes 1440.
    QRectF rect = rowRect.translated(0, double(vertical) * content.height());
    rect.setHeight(rect.height() - 1);

    PLGanttPrintRow printed;
    printed.task = task;
    printed.row = index;
    printed.verticalPage = vertical;
    layoutPrintedTask(printed.layout, *task, rect, style, true, &printed.firstPage, &printed.lastPage);
    // Taken from the task's start alone, so it can differ from firstPage when the baseline begins
    // on an earlier page.
    printed.horizontalPageIndex = ganttPrintPageIndexForStart(horizontalPageData(), task->start());
    if (showsRollupOnRow(*task))
        layoutChildrenOfCollapsedSummary(printed.layout, *task, rect);

    // Registered on the pages of its row's vertical page that its bar (and baseline) touches.
    const size_t across = horizontalPageData().size();
    std::vector<PLPrintPage>& pages = mutablePages();
    const std::shared_ptr<PLEntry> entry = task->shared_from_this();
    for (size_t h = printed.firstPage; h <= printed.lastPage && h < across; ++h) {
        // Pages are stored row by row: with 3 pages across, horizontal page 1 of vertical page 2
        // is 1 + 2 * 3 = 7.
        const size_t page = h + size_t(vertical) * across;
        if (page < pages.size())
            pages[page].entries.append(entry);
    }
    // Skipped rows leave gaps in the index, and these are filled with SIZE_MAX.
    if (m_printRowOfRow.size() <= index)
        m_printRowOfRow.resize(index + 1, SIZE_MAX);
    m_printRowOfRow[index] = m_rows.size();
    // Both lookups store the index the row is about to get, so they must be written before the
    // push_back. A task met twice maps to its later row.
    m_rowOfTask.insert(task, m_rows.size());
    m_rows.push_back(std::move(printed));
}

const PLGanttPrintRow* PLPrintGanttView::printRowForTask(const PLTask* task) const
{
    const auto found = m_rowOfTask.constFind(task);
    // Points into m_rows, so the result is valid only until another row is added or the layout is
    // cleared.
    return found == m_rowOfTask.constEnd() ? nullptr : &m_rows[*found];
}

void PLPrintGanttView::collectLinks()
{
    m_links.clear();
    if (!m_ganttConfig || m_ganttConfig->linkLayoutType() == 0 || !project())
        return;
    const auto shown = [](const PLTask& task) { return task.isVisible() && !task.hideBar() && task.shouldShowBar(); };
    for (const auto& link : project()->links()) {
        PLTask* predecessor = link ? link->predecessor() : nullptr;
        PLTask* successor = link ? link->successor() : nullptr;
        if (!predecessor || !successor || !shown(*predecessor) || !shown(*successor))
            continue;
        // A task outside the printed rows has no rectangle to draw to.
        const PLGanttPrintRow* from = printRowForTask(predecessor);
        const PLGanttPrintRow* to = printRowForTask(successor);
        if (!from || !to)
            continue;
        PLGanttPrintLink printed;
        printed.link = link.get();
        printed.predecessorRect = from->layout.trackingRect;
        printed.successorRect = to->layout.trackingRect;
        // Widened by 20 on each side only: bars spanning x 100 to 260 give 80 to 280. The top is
        // untouched, so sorting still follows the upper of the two bars.
        printed.printRect = printed.predecessorRect.united(printed.successorRect).adjusted(-20, 0, 20, 0);
        m_links.push_back(printed);
    }
    // linksForVerticalPage depends on this order for its binary search; links with equal tops stay
    // in the project's order.
    std::stable_sort(m_links.begin(), m_links.end(),
        [](const PLGanttPrintLink& a, const PLGanttPrintLink& b) { return a.printRect.y() < b.printRect.y(); });
}

std::vector<const PLGanttPrintLink*> PLPrintGanttView::linksForVerticalPage(uint64_t vertical) const
{
    std::vector<const PLGanttPrintLink*> found;
    const QRectF content = contentRect();
    const double top = content.y() + double(vertical) * content.height();
    const double bottom = top + content.height();
    // Tops are sorted: nothing from the first link starting below the page on can meet it. A link above the
    // page may still reach into it, so those are checked by their bottoms.
    const auto end = std::partition_point(
        m_links.begin(), m_links.end(), [&](const PLGanttPrintLink& link) { return link.printRect.y() < bottom; });
    for (auto it = m_links.begin(); it != end; ++it) {
        // With content starting at 0 and 700 high, a link from 650 to 720 is returned for vertical
        // pages 0 and 1. The pointers lead into m_links and end with the next layout.
        if (it->printRect.bottom() >= top)
            found.push_back(&*it);
    }
    return found;
}

void PLPrintGanttView::addGraphArea()
{
    // Reset first, so that a layout without graphs does not keep the height of the one before.
    m_graphAreaHeight = 0;
    if (unscaledSummaryAreaHeight() <= 0)
        return;
    // The fraction is dropped, and the same whole number is used for the area and for
    // graphAreaHeight.
    m_graphAreaHeight = uint64_t(std::max(0.0, summaryAreaHeight()));
    appendPrintGraphArea(mutableVerticalPageData(), mutablePages(), horizontalPageData().size(), contentRect(),
        double(m_graphAreaHeight), true);
}

uint64_t PLPrintGanttView::calculateVerticalPages()
{
    // Rows, both lookups and links refer to one another by index or rectangle, so they are cleared
    // together before the table is paginated again.
    m_rows.clear();
    m_rowOfTask.clear();
    m_printRowOfRow.clear();
    m_links.clear();
    PLPrintTableView::calculateVerticalPages();
    collectLinks();
    addGraphArea();
    // Read only now, because addGraphArea is handed the vertical pages to modify.
    return verticalPageData().size();
}
