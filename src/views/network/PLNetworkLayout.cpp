/*
 * Turns a project's outline and dependency links into a grid of boxes and answers queries about it
 * by point, area or character. A rebuild clears everything, puts the project task at row 0, column
 * 0, lets the placement add children and successors, and then computes the box frames and from
 * them the link frames. Frames are unshifted; queries take display points and add the shift that
 * hides column 0 when the project summary is off. A change of scale recomputes frames but keeps
 * the placement. Search texts are built on the first query that needs them.
 */
#include "views/network/PLNetworkLayout.h"

#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "styles/PLStyleTypes.h"
#include "viewconfig/PLNetworkViewDisplayConfig.h"
#include "views/gantt/PLTaskBoxRenderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

/// Adds 1 when the integer part is even: boxes and spacings have a middle point.
double networkOddValue(double value)
{
    return int64_t(std::trunc(value)) % 2 == 0 ? value + 1 : value;
}

/// Rows and cells of one height and width: the index under a coordinate, by division.
int64_t networkCellIndex(double position, double spacing, double extent)
{
    // A cell is a gap followed by its box. With spacing 21 and extent 101 the step is 122:
    // position 150 gives floor(129 / 122) = 1, and 10 gives -1. Position 130 lies in the gap after
    // box 0 yet gives 0, so callers still test the frame.
    return int64_t(std::floor((position - spacing) / (spacing + extent)));
}

} // namespace

/// One pending call of the placement, kept on an explicit stack so that long chains and deep outlines never
/// reach the machine stack: the children of a summary or the successors of a task, placed at once, then
/// the new boxes' own children and successors one after another.
struct PLNetworkLayout::Frame
{
    bool summary = false;
    PLTask* task = nullptr;
    PLBox* box = nullptr;
    // The last row used so far. A finished frame hands its row to the frame below it on the stack,
    // so that a summary's successors go under the whole subtree.
    PLNetworkViewRow* row = nullptr;
    int64_t summaryChildCount = 0;
    std::vector<PLBox*> placed;
    size_t next = 0;
    // Set once placed[next] has had its turn at its children; its successors follow on the next
    // visit, which clears the flag.
    bool successorsStarted = false;
    bool tailDone = false;
};

// Width rounds down and height up before both are made odd: a 100 x 50 reference at 0.75 gives 75
// and 38, hence 75 x 39.
QSizeF PLNetworkLayout::boxSizeForScale(QSizeF reference, double scaleFactor)
{
    return { networkOddValue(std::floor(reference.width() * scaleFactor)),
        networkOddValue(std::ceil(reference.height() * scaleFactor)) };
}

QSizeF PLNetworkLayout::cellSpacingForScale(double scaleFactor)
{
    const double s = networkOddValue(std::ceil(scaleFactor * 21));
    return { s, s };
}

QSizeF PLNetworkLayout::summaryClosureSizeForScale(double scaleFactor)
{
    if (scaleFactor >= 1)
        return { 10, 10 };
    double c = std::ceil(scaleFactor * 10);
    if (int64_t(c) % 2 != 0)
        c += 1;
    return { c, c };
}

QSizeF PLNetworkLayout::unscaledBoxSizeFor(QSizeF reference)
{
    return { networkOddValue(reference.width()), networkOddValue(reference.height()) };
}

double PLNetworkLayout::arrowSize(double scaleFactor)
{
    return scaleFactor < 1 ? 3 : std::ceil(5 * scaleFactor);
}

// Within one row the route is a single line; otherwise it turns twice in the gap right of the
// predecessor. With the predecessor's right edge at 122, spacing 21 and the successor at 143, the
// bend is at 122 + 10.5 - 1 = 131.5 and the arrow's tip at 142.
PLNetworkLinkRoute PLNetworkLayout::linkRoute(
    const QRectF& predecessor, const QRectF& successor, QSizeF cellSpacing, QSizeF boxSize, double scaleFactor)
{
    const double x0 = predecessor.x() + predecessor.width();
    const double y0 = predecessor.y() + boxSize.height() / 2;
    const double x1 = successor.x() - 1;
    const double y1 = successor.y() + boxSize.height() / 2;
    PLNetworkLinkRoute route;
    route.path.emplace_back(x0, y0);
    if (y0 != y1) {
        const double bend = x0 + cellSpacing.width() / 2 - 1;
        route.path.emplace_back(bend, y0);
        route.path.emplace_back(bend, y1);
    }
    route.path.emplace_back(x1, y1);
    const double t = arrowSize(scaleFactor);
    route.arrow = { QPointF(x1, y1), QPointF(x1 - t, y1 - t), QPointF(x1 - t, y1 + t) };
    return route;
}

void PLNetworkLayout::rebuild(const PLProject* project, const PLNetworkViewDisplayConfig* config)
{
    // Links and text boxes hold plain pointers to boxes of the grid, so they are dropped together
    // with the rows. The early return below then leaves an empty layout without pointers to old
    // boxes.
    m_rows.removeAllRows();
    m_links.clear();
    m_boxStyles.clear();
    m_textBoxes.clear();
    m_textsBuilt = false;
    m_linkMaxHeight = 0;
    m_textLength = 0;
    m_rowCount = m_columnCount = 0;
    m_frameSize = QSizeF();
    m_project = project;
    m_config = config;
    if (config)
        m_scaleFactor = config->scaleFactor() > 0 ? config->scaleFactor() : 1.0;
    const std::shared_ptr<PLTask> projectTask = project ? project->projectTask() : nullptr;
    if (!projectTask) {
        m_startIndex = 1;
        return;
    }
    // The value 0 shows column 0 with the project's box, 1 hides it. The box is placed in either
    // case, because its children take their column from it.
    m_startIndex = config && config->showsProjectSummary() ? 0 : 1;
    if (project->styleManager()) {
        if (const PLStylePtr normal = project->styleManager()->styleWithName(PLTaskTypeNormal)) {
            if (normal->boxStyle() && !normal->boxStyle()->boxSize().isEmpty())
                m_referenceBoxSize = normal->boxStyle()->boxSize();
        }
    }
    PLBox* projectBox = m_rows.addBox(createBox(projectTask.get()), m_rows.rowAtIndex(0), 0);
    runPlacement(projectTask.get(), projectBox);
    updateTaskRects();
    updateLinkRects();
}

void PLNetworkLayout::setScaleFactor(double scaleFactor)
{
    if (scaleFactor == m_scaleFactor || scaleFactor <= 0)
        return;
    m_scaleFactor = scaleFactor;
    updateTaskRects();
    updateLinkRects();
}

std::unique_ptr<PLBox> PLNetworkLayout::createBox(PLTask* task)
{
    auto box = std::make_unique<PLBox>(task);
    if (m_config && m_project && m_project->styleManager())
        box->setStyle(boxStyleNamed(task->styleNameForView(m_config->name(), QString(), *m_config), false));
    return box;
}

PLBoxStyle* PLNetworkLayout::boxStyleNamed(const QString& name, bool fresh)
{
    // Tasks share a handful of styles: each is looked up and set up for this view once per layout.
    auto it = m_boxStyles.constFind(name);
    // A name without a box style is stored as null and is not looked up again either. With fresh
    // set the entry is replaced, but other boxes keep the pointer they already hold.
    if (it != m_boxStyles.constEnd() && !fresh)
        return *it;
    PLBoxStyle* boxStyle = nullptr;
    const PLStylePtr style = m_project->styleManager()->styleWithName(name);
    if (style && style->boxStyle()) {
        boxStyle = style->boxStyle().get();
        boxStyle->setDatesHaveTime(m_config->showsDatesWithTime());
    }
    m_boxStyles.insert(name, boxStyle);
    return boxStyle;
}

bool PLNetworkLayout::restyleBoxOfTask(const PLTask* task)
{
    PLBox* box = m_rows.boxWithTask(task);
    if (!box)
        return false;
    if (m_config && m_project && m_project->styleManager())
        box->setStyle(boxStyleNamed(task->styleNameForView(m_config->name(), QString(), *m_config), true));
    return true;
}

// Places the visible children that do not depend on a sibling, the first on the summary's own row
// and each further one on a new row. For a summary in column 0 with children A, B after A, and C,
// A goes to column 1 of the summary's row and C to column 1 of a new row; placeSuccessors adds B
// right of A.
void PLNetworkLayout::placeChildren(Frame& frame)
{
    PLTask* summary = frame.task;
    PLBox* summaryBox = frame.box;
    PLNetworkViewRow* row = summaryBox->row();
    int64_t column = summaryBox->colIndex() + 1;
    for (const auto& child : summary->childTasks()) {
        if (!child || child->isNull() || !child->isVisible() || m_rows.boxWithTask(child.get()))
            continue;
        int64_t c = column;
        bool siblingPredecessor = false;
        for (const auto& link : child->predecessorLinks()) {
            const PLTask* predecessor = link ? link->predecessor() : nullptr;
            if (!predecessor)
                continue;
            if (predecessor->summaryTask() == summary) {
                // Placed later as that sibling's successor.
                column = summaryBox->colIndex() + 1;
                siblingPredecessor = true;
                break;
            }
            // A predecessor without a box is ignored here; if it is placed later, placeSuccessors
            // moves this child right where needed.
            const PLBox* placed = m_rows.boxWithTask(predecessor);
            if (placed && placed->colIndex() >= c)
                c = placed->colIndex() + 1;
        }
        if (siblingPredecessor)
            continue;
        if (!frame.placed.empty())
            row = m_rows.insertRowAfter(row);
        frame.placed.push_back(m_rows.addBox(createBox(child.get()), row, c));
        // The column carries over: a child pushed to column 4 by an outside predecessor makes the
        // next one start at 4 as well, until a skipped sibling resets it.
        column = c;
    }
    frame.row = row;
}

// Places the successors that share the task's summary and have no box, and shifts boxed ones that
// stand too far left. An unboxed successor under another summary is left to that summary's
// placeChildren.
void PLNetworkLayout::placeSuccessors(Frame& frame)
{
    PLTask* task = frame.task;
    const PLBox* box = frame.box;
    const PLTask* parent = task->summaryTask();
    PLNetworkViewRow* row = frame.row;
    // A copy: pushing boxes never changes the links, but the list must not be read while it could.
    const auto successorLinks = task->successorLinks();
    for (const auto& link : successorLinks) {
        PLTask* successor = link ? link->successor() : nullptr;
        if (!successor)
            continue;
        int64_t c = box->colIndex() + 1;
        // The column must lie right of each predecessor already placed: a task in column 2 and
        // another predecessor in column 4 give c = 5.
        for (const auto& predecessorLink : successor->predecessorLinks()) {
            const PLBox* placed = predecessorLink ? m_rows.boxWithTask(predecessorLink->predecessor()) : nullptr;
            if (placed && placed->colIndex() >= c)
                c = placed->colIndex() + 1;
        }
        PLBox* existing = m_rows.boxWithTask(successor);
        if (!existing && successor->summaryTask() == parent) {
            // The first successor continues on the task's row, so a chain runs along one row.
            // Further ones need a new row, and so does the first one after a summary whose
            // children were placed.
            if (!frame.placed.empty() || frame.summaryChildCount != 0)
                row = m_rows.insertRowAfter(row);
            frame.placed.push_back(m_rows.addBox(createBox(successor), row, c));
            continue;
        }
        if (!existing || !existing->row() || existing->colIndex() >= c)
            continue;
        // A box in column 2 that needs column 5 gets 3 empty columns put before it. Its own
        // successors may then stand too far left, so they are checked in turn.
        insertColumnsAtIndex(m_rows, existing->row(), existing->colIndex(), c - existing->colIndex());
        moveSuccessors(successor, existing);
    }
    frame.row = row;
}

// Works depth first: for each placed box the children, if it is an expanded summary, then the
// successors, then the next box. A summary's frame ends with the summary's own successors. Placing
// happens before the push, so the boxes of one call all exist before any of them is descended
// into.
void PLNetworkLayout::runPlacement(PLTask* projectTask, PLBox* projectBox)
{
    std::vector<Frame> stack;
    auto pushSummary = [&](PLTask* task, PLBox* box) {
        Frame frame;
        frame.summary = true;
        frame.task = task;
        frame.box = box;
        placeChildren(frame);
        stack.push_back(std::move(frame));
    };
    auto pushSuccessors = [&](PLTask* task, PLBox* box, PLNetworkViewRow* row, int64_t summaryChildCount) {
        Frame frame;
        frame.task = task;
        frame.box = box;
        frame.row = row;
        frame.summaryChildCount = summaryChildCount;
        placeSuccessors(frame);
        stack.push_back(std::move(frame));
    };
    pushSummary(projectTask, projectBox);
    while (!stack.empty()) {
        // A push can reallocate the vector and invalidate this reference. The flags and the index
        // are therefore changed before a push, and the loop starts over right after it.
        Frame& top = stack.back();
        if (top.next < top.placed.size()) {
            PLBox* box = top.placed[top.next];
            PLTask* task = box->task();
            if (!top.successorsStarted) {
                top.successorsStarted = true;
                if (task->summary() && task->isExpanded()) {
                    pushSummary(task, box);
                    continue;
                }
            }
            top.successorsStarted = false;
            ++top.next;
            if (!task->successorLinks().isEmpty())
                pushSuccessors(task, box, box->row(), 0);
            continue;
        }
        if (top.summary && !top.tailDone) {
            top.tailDone = true;
            if (!top.task->successorLinks().isEmpty()) {
                pushSuccessors(top.task, top.box, top.row, int64_t(top.placed.size()));
                continue;
            }
        }
        PLNetworkViewRow* result = top.row;
        stack.pop_back();
        if (!stack.empty())
            stack.back().row = result;
    }
}

void PLNetworkLayout::insertColumnsAtIndex(
    const PLNetworkViewRows& rows, PLNetworkViewRow* start, int64_t index, int64_t count)
{
    // The rows of a box's further children and successors move with it. A work list with a visited set:
    // each row moves once per push, and outlines or links made cyclic by a damaged file end.
    std::vector<PLNetworkViewRow*> work { start };
    std::unordered_set<const PLNetworkViewRow*> seen { start };
    auto follow = [&](const PLTask* task) {
        const PLBox* box = rows.boxWithTask(task);
        if (box && box->row() && seen.insert(box->row()).second)
            work.push_back(box->row());
    };
    while (!work.empty()) {
        PLNetworkViewRow* row = work.back();
        work.pop_back();
        const int64_t last = std::max<int64_t>(row->numberOfColumns() - 1, 0);
        // A row of more than 1001 cells is not widened any further.
        if (last < index || last > 1000)
            continue;
        row->insertEmptyColumns(index, count);
        for (const PLNetworkViewCol& cell : row->occupiedCells()) {
            const PLBox* box = cell.box();
            // After the insertion the shifted boxes stand at index + count or beyond. With index 2
            // and count 3 the box from column 2 is now in column 5 and is followed; one in column
            // 1 has not moved.
            if (cell.column() < index + count || !box->task())
                continue;
            const auto& children = box->task()->childTasks();
            // Counting starts at 1 because the first child is, as a rule, on the summary's own
            // row, which has just moved. The same goes for the first successor below.
            for (qsizetype k = 1; k < children.size(); ++k)
                follow(children[k].get());
            const auto& successors = box->task()->successorLinks();
            for (qsizetype k = 1; k < successors.size(); ++k)
                follow(successors[k] ? successors[k]->successor() : nullptr);
        }
    }
}

void PLNetworkLayout::moveSuccessors(PLTask* task, PLBox* box)
{
    // The order of the recursive walk (each task's successors in turn, each followed by its own chain), on a
    // stack of its own and with a visited set, so that a dependency cycle ends and a long chain never
    // reaches the machine stack.
    struct Step
    {
        const PLTask* task;
        int64_t minimumColumn;
        qsizetype next;
    };
    std::vector<Step> stack { { task, box->colIndex() + 1, 0 } };
    std::unordered_set<const PLTask*> seen { task };
    while (!stack.empty()) {
        Step& step = stack.back();
        const auto& links = step.task->successorLinks();
        if (step.next >= links.size()) {
            stack.pop_back();
            continue;
        }
        const auto& link = links[step.next++];
        PLTask* successor = link ? link->successor() : nullptr;
        PLBox* successorBox = successor ? m_rows.boxWithTask(successor) : nullptr;
        if (!successorBox || !successorBox->row())
            continue;
        if (successorBox->colIndex() < step.minimumColumn)
            insertColumnsAtIndex(
                m_rows, successorBox->row(), successorBox->colIndex(), step.minimumColumn - successorBox->colIndex());
        // The column is read after a possible shift, so the next step works with the box's new
        // place. The reference to the current step must not be used after this push, as the vector
        // may grow.
        if (!successor->successorLinks().isEmpty() && seen.insert(successor).second)
            stack.push_back({ successor, successorBox->colIndex() + 1, 0 });
    }
}

void PLNetworkLayout::updateTaskRects()
{
    const QSizeF spacing = cellSpacing();
    const QSizeF size = boxSize();
    m_rowCount = m_rows.numberOfRows();
    m_columnCount = 0;
    int64_t i = 0;
    for (const PLNetworkViewRow* row = m_rows.firstRow(); row; row = PLNetworkViewRows::nextRow(row), ++i) {
        m_columnCount = std::max(m_columnCount, row->numberOfColumns());
        for (const PLNetworkViewCol& cell : row->occupiedCells()) {
            const double j = double(cell.column());
            // With spacing 21 and boxes of 101 x 51, the box in row 1, column 2 gets x = 21 + 2 *
            // 122 = 265 and y = 21 + 72 = 93.
            cell.box()->setFrame(QRectF(spacing.width() + j * (spacing.width() + size.width()),
                spacing.height() + double(i) * (spacing.height() + size.height()), size.width(), size.height()));
        }
    }
    m_frameSize = QSizeF(std::max(2 * spacing.width(), double(m_columnCount) * (spacing.width() + size.width())),
        2 * spacing.height() + double(m_rowCount) * (spacing.height() + size.height()));
}

// Ranges follow one another row by row, left to right, without separators: texts of 5 and 7
// characters get (0, 5) and (5, 7). This order keeps m_textBoxes sorted by location, which the
// binary search of boxForCharacterIndex needs.
void PLNetworkLayout::ensureTexts() const
{
    if (m_textsBuilt)
        return;
    m_textsBuilt = true;
    m_textLength = 0;
    m_textBoxes.clear();
    m_textBoxes.reserve(size_t(m_rows.numberOfBoxes()));
    for (const PLNetworkViewRow* row = m_rows.firstRow(); row; row = PLNetworkViewRows::nextRow(row)) {
        for (const PLNetworkViewCol& cell : row->occupiedCells()) {
            PLBox* box = cell.box();
            if (box->task() && box->style())
                box->setText(boxTextForTask(*box->task(), *box->style()).text);
            const uint64_t length = uint64_t(box->text().size());
            box->setTextRange({ m_textLength, length });
            m_textLength += length;
            m_textBoxes.push_back(box);
        }
    }
}

void PLNetworkLayout::updateLinkRects()
{
    m_links.clear();
    m_linkMaxHeight = 0;
    if (!m_project)
        return;
    const bool indicateCritical = m_config && m_config->indicateCriticalTasks();
    for (const auto& link : m_project->links()) {
        const PLTask* predecessor = link ? link->predecessor() : nullptr;
        const PLTask* successor = link ? link->successor() : nullptr;
        if (!predecessor || !successor || !predecessor->isVisible() || !successor->isVisible())
            continue;
        const PLBox* from = m_rows.boxWithTask(predecessor);
        const PLBox* to = m_rows.boxWithTask(successor);
        // A visible task under a collapsed summary has no box: nothing to connect.
        if (!from || !to)
            continue;
        PLNetworkLink entry { link.get(), from, to, from->frame().united(to->frame()),
            indicateCritical && predecessor->critical() };
        // The greatest height tells linksInRect how far above an area a link may begin; the
        // sorting by top edge below serves its binary search.
        m_linkMaxHeight = std::max(m_linkMaxHeight, entry.frame.height());
        m_links.push_back(entry);
    }
    std::stable_sort(m_links.begin(), m_links.end(),
        [](const PLNetworkLink& a, const PLNetworkLink& b) { return a.frame.y() < b.frame.y(); });
}

// The width of the hidden column 0 with its gap, for example 101 + 21 = 122. Queries add it to a
// display coordinate to get the one that frames use.
double PLNetworkLayout::shift() const
{
    return m_startIndex > 0 ? boxSize().width() + cellSpacing().width() : 0;
}

const PLBox* PLNetworkLayout::boxAtPoint(QPointF point) const
{
    const QSizeF spacing = cellSpacing();
    const QSizeF size = boxSize();
    const double x = point.x() + shift();
    const int64_t i = networkCellIndex(point.y(), spacing.height(), size.height());
    const int64_t j = networkCellIndex(x, spacing.width(), size.width());
    if (i < 0 || j < m_startIndex || j < 0)
        return nullptr;
    const PLNetworkViewRow* row = m_rows.rowAt(i);
    const PLBox* box = row ? row->boxInColumn(j) : nullptr;
    return box && box->frame().contains(QPointF(x, point.y())) ? box : nullptr;
}

QRectF PLNetworkLayout::closureRect(const PLBox& box) const
{
    return QRectF(displayRect(box.frame()).topLeft(), summaryClosureSize());
}

const PLBox* PLNetworkLayout::closureAtPoint(QPointF point) const
{
    const PLBox* box = boxAtPoint(point);
    return box && box->task() && box->task()->summary() && closureRect(*box).contains(point) ? box : nullptr;
}

std::vector<const PLBox*> PLNetworkLayout::boxesInRect(const QRectF& rect) const
{
    std::vector<const PLBox*> found;
    if (m_rowCount == 0 || rect.isEmpty())
        return found;
    const QSizeF spacing = cellSpacing();
    const QSizeF size = boxSize();
    const QRectF area = rect.translated(shift(), 0);
    const int64_t firstRow = std::max<int64_t>(networkCellIndex(area.top(), spacing.height(), size.height()), 0);
    const int64_t lastRow
        = std::min<int64_t>(networkCellIndex(area.bottom(), spacing.height(), size.height()), m_rowCount - 1);
    const int64_t firstColumn
        = std::max<int64_t>(networkCellIndex(area.left(), spacing.width(), size.width()), m_startIndex);
    const int64_t lastColumn = networkCellIndex(area.right(), spacing.width(), size.width());
    for (int64_t i = firstRow; i <= lastRow; ++i) {
        const PLNetworkViewRow* row = m_rows.rowAt(i);
        const auto& cells = row->occupiedCells();
        // The search relies on the occupied cells being sorted by column. A cell in range may
        // touch the area with its gap alone, hence the test of the frame.
        auto it = std::lower_bound(cells.begin(), cells.end(), firstColumn,
            [](const PLNetworkViewCol& cell, int64_t column) { return cell.column() < column; });
        for (; it != cells.end() && it->column() <= lastColumn; ++it) {
            if (it->box()->frame().intersects(area))
                found.push_back(it->box());
        }
    }
    return found;
}

std::vector<const PLNetworkLink*> PLNetworkLayout::linksInRect(const QRectF& rect) const
{
    std::vector<const PLNetworkLink*> found;
    const QRectF area = rect.translated(shift(), 0);
    // A link may start above the area and still reach into it, but none is taller than
    // m_linkMaxHeight. With the area's top at 500 and a maximum of 300 the scan starts at 200.
    const double lowest = area.top() - m_linkMaxHeight;
    auto it = std::lower_bound(
        m_links.begin(), m_links.end(), lowest, [](const PLNetworkLink& link, double y) { return link.frame.y() < y; });
    for (; it != m_links.end() && it->frame.y() <= area.bottom(); ++it) {
        if (it->frame.intersects(area))
            found.push_back(&*it);
    }
    return found;
}

const PLBox* PLNetworkLayout::boxForCharacterIndex(uint64_t index) const
{
    ensureTexts();
    // Leads to the last box that starts at or before the index. Among the ranges (0, 5), (5, 0)
    // and (5, 7), index 6 gives the third box, as the empty one comes earlier. Index 12 lies past
    // the end and gives null.
    auto it = std::upper_bound(m_textBoxes.begin(), m_textBoxes.end(), index,
        [](uint64_t value, const PLBox* box) { return value < box->textRange().location; });
    if (it == m_textBoxes.begin())
        return nullptr;
    const PLBox* box = *(it - 1);
    const PLRange range = box->textRange();
    return index < range.location + range.length ? box : nullptr;
}

std::vector<PLRange> PLNetworkLayout::visibleTextRanges(const QRectF& rect) const
{
    ensureTexts();
    std::vector<PLRange> ranges;
    const PLNetworkViewRow* current = nullptr;
    for (const PLBox* box : boxesInRect(rect)) {
        const PLRange text = box->textRange();
        if (box->row() != current || ranges.empty()) {
            current = box->row();
            ranges.push_back(text);
        } else {
            // Boxes arrive row by row and left to right, and their texts adjoin within a row, so
            // one range can span them: (0, 5) and (5, 7) become (0, 12).
            ranges.back().length = text.location + text.length - ranges.back().location;
        }
    }
    return ranges;
}

std::vector<QRectF> PLNetworkLayout::rectsForCharacterRange(PLRange range) const
{
    const PLBox* box = boxForCharacterIndex(range.location);
    if (!box || !box->task() || !box->style())
        return {};
    const PLRange text = box->textRange();
    const uint64_t offset = range.location - text.location;
    // The range is cut at the end of the box that holds its first character. For a box with the
    // text range (5, 7) and 20 characters asked for from 10, the offset is 5 and the length
    // min(20, 2) = 2.
    const PLRange inBox { offset, std::min(range.length, text.length - offset) };
    return boxStringRectsForCharacterRange(
        *box->task(), inBox, displayRect(box->frame()), *box->style(), m_scaleFactor);
}
