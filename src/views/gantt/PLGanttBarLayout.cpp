/*
 * Works out where a task's bar, sections, progress, baseline, deadline marker, texts and mouse
 * zones lie in a row, and keeps the results per task. Dates become x positions through the
 * timeline, while y and height come from the row and its bar style; layoutOne builds these
 * rectangles first, since the texts and mouse zones are placed from them. Layouts are cached by
 * task address and dropped when the source, scale or view span changes. Rows already cached are
 * skipped, so a changed task needs updateRectsForTask to be recomputed. Collapsed summaries also
 * carry layouts for their rolled-up children, and link frames are derived from the bars on
 * request.
 */
#include "views/gantt/PLGanttBarLayout.h"

#include "model/entries/PLBaseline.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLFontManager.h"
#include "styles/PLBarStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// The enum value is used directly as the index into texts, textFonts and textRects, so its values
// have to stay within the bounds of those arrays.
constexpr size_t textIndex(PLBarTextPosition position)
{
    return size_t(position);
}

// Shapes 7 and 8 replace either end, 10 the start only and 9 the end only. A replacing shape is
// drawn within the bar, so layoutBarTexts does not widen the covered area for it; other nonzero
// shapes stick out by half the bar's height.
bool replacesBarStart(int64_t shape)
{
    return shape == 7 || shape == 8 || shape == 10;
}

bool replacesBarEnd(int64_t shape)
{
    return shape == 7 || shape == 8 || shape == 9;
}

QFont scaledFont(const QFont& font, double scaleFactor)
{
    return scaleFactor == 1 ? font : convertFontToSize(font, fontSize(font) * scaleFactor);
}

// The mouse zones of bar editing: progress, move-or-link and duration.
void layoutMouseZones(PLBarLayout& layout, const PLTask& task)
{
    // All three zones are emptied first because the layout is reused and the early returns below
    // set just one of them.
    layout.progressTrackingRect = layout.moveAndLinkTrackingRect = layout.durationTrackingRect = QRectF();
    const QRectF& bar = layout.barRect;
    if (task.summary()) {
        layout.moveAndLinkTrackingRect = bar;
        return;
    }
    QRectF progress = layout.progressRect;
    // A finished task offers the progress zone alone, over the full bar width; there is nothing to
    // grab for moving or for changing the duration.
    if (task.percentComplete() >= 100) {
        progress.setWidth(bar.width());
        layout.progressTrackingRect = progress;
        return;
    }
    // With no progress yet, a 3 wide strip at the bar's start still lets the user drag progress
    // out.
    if (progress.width() == 0)
        progress.setWidth(3);
    const double barEnd = bar.x() + bar.width();
    // d is the unfinished part of the bar. A bar from 0 to 100 with progress up to 40 gives d =
    // 60: progress zone 0 to 40, move zone 40 to 97, duration zone 97 to 103, straddling the bar's
    // end.
    const double d = bar.width() - progress.width();
    // Too little unfinished bar is left for a move zone of its own, so the whole bar becomes one
    // and overlaps the others. Below 3 the progress zone also gives up 3: bar 20 and progress 18
    // leave it 15 wide.
    if (d < 3) {
        progress.setWidth(progress.width() - 3);
        layout.moveAndLinkTrackingRect = bar;
    } else if (d <= 5) {
        layout.moveAndLinkTrackingRect = bar;
    } else {
        layout.moveAndLinkTrackingRect = QRectF(barEnd - d, bar.y(), d - 3, bar.height());
    }
    layout.progressTrackingRect = progress;
    layout.durationTrackingRect = QRectF(barEnd - 3, bar.y(), 6, bar.height());
}

} // namespace

QSizeF PLTextSizeCache::sizeFor(const QString& text, const QFont& font)
{
    // The default QSizeF is invalid (-1 by -1), not zero; layoutBarTexts skips empty texts before
    // asking for a size.
    if (text.isEmpty())
        return {};
    // The separator keeps the end of the font key from running into the text. As the font key
    // includes the size, entries stay valid when the scale changes.
    const QString key = font.key() + QChar(0x1f) + text;
    auto found = m_sizes.constFind(key);
    if (found != m_sizes.constEnd())
        return *found;
    // The cache is emptied as a whole rather than entry by entry; this bounds its memory, and the
    // sizes are simply measured again when next asked for.
    if (m_sizes.size() > 50000)
        m_sizes.clear();
    const QFontMetricsF metrics(font);
    const QSizeF size(std::ceil(metrics.horizontalAdvance(text)), std::ceil(metrics.height()));
    m_sizes.insert(key, size);
    return size;
}

// Needs barRect and progressRect to be set already. Fills the texts with their fonts and
// rectangles, then trackingRect, displayRect and the mouse zones. For a demo task, a format
// without a value shows its caption instead.
void layoutBarTexts(PLBarLayout& layout, const PLTask& task, PLBarStyle* style, double scaleFactor, bool isDemoTask,
    PLTextSizeCache& sizes)
{
    // The layout may hold a previous pass, so texts and rectangles are reset. Fonts are not: a
    // font counts only where its text is not empty.
    layout.texts = {};
    layout.textRects = {};
    layout.barStyle = style;
    const QRectF bar = layout.barRect;
    const double bx = bar.x();
    const double by = bar.y();
    const double bw = bar.width();
    const double bh = bar.height();
    if (!style) {
        layout.displayRect = layout.trackingRect = bar;
        layoutMouseZones(layout, task);
        return;
    }
    const double halfHeight = std::ceil(bh / 2);
    const double gap = 8 * scaleFactor;
    const double topLine = std::floor(style->heightForLine(1) * scaleFactor);
    const double bottomLine = std::floor(style->heightForLine(3) * scaleFactor);
    const int64_t startShape = style->startLineEndingShapeStyle();
    const int64_t endShape = style->endLineEndingShapeStyle();
    const int64_t normalShape = style->barShapeStyleForBarType(PLBarTypeNormal);

    const PLBarTextPosition order[] = { PLBarTextPosition::Inside, PLBarTextPosition::Left, PLBarTextPosition::Right,
        PLBarTextPosition::Top, PLBarTextPosition::Bottom };
    for (PLBarTextPosition position : order) {
        const QString& format = style->textFormat(position);
        if (format.isNull())
            continue;
        QString text = format.isEmpty() ? QString() : PLBarStyle::textForFormat(format, task, task.project());
        if (text.isEmpty() && isDemoTask && !format.isEmpty())
            text = PLBarStyle::displayValueForFormat(format, task.project());
        // Null formats, empty formats and formats without a value all end up here or above with an
        // empty text and a null rectangle, which later steps take as "not shown".
        if (text.isEmpty())
            continue;
        const QFont font = scaledFont(style->textStyle(position).font(), scaleFactor);
        const QSizeF size = sizes.sizeFor(text, font);
        const size_t i = textIndex(position);
        layout.texts[i] = text;
        layout.textFonts[i] = font;
        // A text that fits is centred by moving its top: bar at y 10, height 13, text height 10
        // gives 10 + floor(1.5) = 11. A taller text starts one above the bar. The rectangle's
        // height is the bar's in either case.
        const double middleY = size.height() <= bh ? by + std::floor((bh - size.height()) / 2) : by - 1;
        switch (position) {
        case PLBarTextPosition::Inside:
            layout.textRects[i] = QRectF(bx + 2, middleY, size.width(), bh);
            break;
        case PLBarTextPosition::Left: {
            double x = bx - gap - size.width();
            // Clears the line ending at the start. With the bar at 100, gap 8, text width 30 and
            // half height 7, x goes from 62 to 55.
            if (startShape != 0 || (endShape != 0 && normalShape == 0))
                x -= halfHeight;
            layout.textRects[i] = QRectF(x, middleY, size.width(), bh);
            break;
        }
        case PLBarTextPosition::Right:
            layout.textRects[i] = QRectF(bx + bw + gap + (endShape != 0 ? halfHeight : 0), middleY, size.width(), bh);
            break;
        case PLBarTextPosition::Top:
            layout.textRects[i] = QRectF(bx + 8, by - topLine - 1, size.width(), bh);
            break;
        case PLBarTextPosition::Bottom:
            layout.textRects[i] = QRectF(bx + 8, by + bh + 2, size.width(), bh);
            break;
        }
    }

    // What the bar covers with its line endings.
    QRectF display = bar;
    if (startShape != 0 && !replacesBarStart(startShape)) {
        const double before = display.width();
        // setX moves the left edge and keeps the right one, so the width has already grown here;
        // setWidth then sets it from the width saved before.
        display.setX(display.x() - halfHeight);
        display.setWidth(before + halfHeight);
        // A bar at most 1 wide is covered by the ending on both sides of its start: for x 100,
        // width 1 and half height 7, the area runs from 93 to 107.
        if (bw <= 1)
            display.setWidth(before + 2 * halfHeight - 1);
    }
    if (endShape != 0 && !replacesBarEnd(endShape)) {
        const double before = display.width();
        display.setWidth(before + halfHeight);
        if (bw <= 1) {
            display.moveLeft(display.x() - halfHeight);
            display.setWidth(before + 2 * halfHeight - 3);
        }
    }
    // Taken before the texts widen the area, so tracking covers the bar and its line endings but
    // not the texts.
    layout.trackingRect = display;

    // Texts and the progress bar widen it.
    if (!layout.progressRect.isNull())
        display = display.united(layout.progressRect);
    double textHeight = display.height();
    for (PLBarTextPosition position :
        { PLBarTextPosition::Left, PLBarTextPosition::Inside, PLBarTextPosition::Right }) {
        if (!layout.texts[textIndex(position)].isEmpty())
            textHeight = std::max(textHeight, layout.textRects[textIndex(position)].height());
    }
    display.setHeight(textHeight);
    // setTop keeps the bottom edge, so this adds the upper text line to the height and the next
    // statement adds the lower one. Both are reserved even when no text stands there: top 20,
    // height 13 and lines of 12 give 8 to 45.
    display.setTop(display.top() - topLine);
    display.setHeight(display.height() + bottomLine);
    for (size_t i = 0; i < layout.texts.size(); ++i) {
        if (layout.texts[i].isEmpty())
            continue;
        const QRectF& text = layout.textRects[i];
        const double left = std::min(display.left(), text.left());
        const double right = std::max(display.right(), text.right());
        display.setLeft(left);
        display.setRight(right);
    }
    display.adjust(-1, 0, 1, 0);
    // Rounded outwards, so that fractional edges stay inside the area.
    layout.displayRect = QRectF(QPointF(std::floor(display.left()), std::floor(display.top())),
        QPointF(std::ceil(display.right()), std::ceil(display.bottom())));

    layoutMouseZones(layout, task);
    if (style->barShadow()) {
        layout.trackingRect.setHeight(layout.trackingRect.height() + 10);
        layout.displayRect.setHeight(layout.displayRect.height() + 10);
    }
}

// Runs after layoutBarTexts, whose text rectangles it moves and whose displayRect it widens. Only
// horizontal overlap counts, and merely touching is no overlap. A right text at 108 under a marker
// from 100 to 113 with gap 4 moves to 117, keeping its width.
void keepTextsClearOfDeadline(PLBarLayout& layout, double gap)
{
    const QRectF deadline = layout.deadlineRect;
    if (deadline.isNull())
        return;
    // The marker stays where its date is; a text beside the bar that it would cover moves on past it.
    QRectF& right = layout.textRects[size_t(PLBarTextPosition::Right)];
    const bool rightShown = !layout.texts[size_t(PLBarTextPosition::Right)].isEmpty();
    if (rightShown && deadline.right() > right.left() && deadline.left() < right.right())
        right.moveLeft(std::ceil(deadline.right() + gap));
    QRectF& left = layout.textRects[size_t(PLBarTextPosition::Left)];
    const bool leftShown = !layout.texts[size_t(PLBarTextPosition::Left)].isEmpty();
    if (leftShown && deadline.right() > left.left() && deadline.left() < left.right())
        left.moveRight(std::floor(deadline.left() - gap));
    for (const QRectF& text : { right, left }) {
        if (!text.isNull())
            layout.displayRect
                = layout.displayRect.united(QRectF(QPointF(std::floor(text.left()) - 1, layout.displayRect.top()),
                    QPointF(std::ceil(text.right()) + 1, layout.displayRect.bottom())));
    }
}

// An odd height has a single middle pixel row. 12.9 becomes 13, 13.4 becomes 13, and 0 becomes 1.
double oddBarHeight(double lineHeight)
{
    const double height = std::floor(lineHeight);
    return std::fmod(height, 2) == 0 ? height + 1 : height;
}

// Decides both whether a row gets roll-ups and whether layoutRollups descends into a child that is
// itself a summary.
bool showsRollupOnRow(const PLTask& task)
{
    // A summary that hides its own bar (a recurring task's) shows its roll-up open as well: else its row
    // would stay empty.
    return task.summary() && (!task.isExpanded() || task.hideBar()) && task.drawRollup()
        && !task.rollupTasks().isEmpty();
}

// Layouts are keyed by task address, so those of the previous project must not survive the switch.
// Measured text sizes do not depend on the source and are kept.
void PLGanttBarLayout::setSource(PLGanttViewDisplayConfig* config, PLProject* project)
{
    m_config = config;
    m_project = project;
    m_layouts.clear();
}

void PLGanttBarLayout::setScaleFactor(double scaleFactor)
{
    if (scaleFactor <= 0 || scaleFactor == m_scaleFactor)
        return;
    m_scaleFactor = scaleFactor;
    m_layouts.clear();
}

void PLGanttBarLayout::setViewSpan(double x, double width)
{
    // The span is stored in each layout's rowRect, so cached layouts are out of date once it
    // changes.
    if (x == m_viewX && width == m_viewWidth)
        return;
    m_viewX = x;
    m_viewWidth = width;
    m_layouts.clear();
}

QRectF PLGanttBarLayout::barRectForStart(
    PLDateTime start, PLDateTime finish, const QRectF& rowRect, const PLBarStyle* style) const
{
    const QRectF span = m_timeline.rectForStart(start, finish);
    double y = rowRect.y() + 4;
    double height = rowRect.height() - 7;
    if (style) {
        y += std::floor(style->heightForLine(1, m_scaleFactor));
        height = oddBarHeight(style->heightForLine(2, m_scaleFactor));
    }
    return { span.x(), y, span.width(), height };
}

// A square as high as the bar, null when there is no date. For a side of 13, x is the date's
// position - 7 + 1.5, which puts the centre 1 to the right of the date.
QRectF PLGanttBarLayout::deadlineRectForDate(PLDateTime date, const QRectF& barRect) const
{
    if (isNoDate(date))
        return {};
    const double side = barRect.height();
    return { m_timeline.posForDate(date) - std::round(side / 2) + 1.5, barRect.y(), side, side };
}

bool PLGanttBarLayout::usesAttention(const PLTask& task) const
{
    return m_config && m_config->indicateCriticalTasks() && task.critical();
}

// barRect comes first, as the deadline, the empty progress bar and the texts build on it. The
// deadline step comes last because it moves texts already placed.
void PLGanttBarLayout::layoutOne(PLBarLayout& layout, const PLTask& task, const QRectF& rowRect, PLBarStyle* style)
{
    layout.rowRect = rowRect;
    layout.attention = usesAttention(task);
    layout.barRect = barRectForStart(task.start(), task.finish(), rowRect, style);
    layout.deadlineRect = deadlineRectForDate(task.deadline(), layout.barRect);
    // Without actual work the progress bar keeps the bar's position and height at zero width, so
    // the mouse zones can still start from it.
    if (task.actualDuration() < 1) {
        layout.progressRect = layout.barRect;
        layout.progressRect.setWidth(0);
    } else {
        layout.progressRect = barRectForStart(task.start(), task.completeThrough(), rowRect, style);
    }
    const auto baseline = task.currentBaseline();
    layout.baseRect = baseline && !baseline->isEmpty()
        ? barRectForStart(baseline->start(), baseline->finish(), rowRect, style)
        : QRectF();
    layout.sectionRects.clear();
    for (const auto& section : task.taskSections())
        layout.sectionRects.push_back(barRectForStart(section->start(), section->finish(), rowRect, style));
    layout.baseSectionRects.clear();
    for (const auto& section : task.baseSections())
        layout.baseSectionRects.push_back(barRectForStart(section->start(), section->finish(), rowRect, style));
    layoutBarTexts(layout, task, style, m_scaleFactor, false, m_textSizes);
    keepTextsClearOfDeadline(layout, 4 * m_scaleFactor);
}

// Null without a config, project, style manager or matching style, which leads to a bar without
// texts. The plain pointer does not keep the style alive, and the layout stores it.
PLBarStyle* PLGanttBarLayout::barStyleForTask(const PLTask& task) const
{
    if (!m_config || !m_project || !m_project->styleManager())
        return nullptr;
    const QString name = task.styleNameForView(m_config->name(), m_config->currentTableName(), *m_config);
    const PLStylePtr style = m_project->styleManager()->styleWithName(name);
    return style ? style->barStyle().get() : nullptr;
}

// Lays out the children on the summary's row, each with its own style, and goes deeper only into
// children that show a roll-up themselves. With children A, B and C, where B holds B1 and C holds
// C1, the order is A, B, C, C1, B1.
void PLGanttBarLayout::layoutRollups(PLBarLayout& layout, const PLTask& summary, const QRectF& rowRect)
{
    layout.rollups.clear();
    // Walked with a stack and a visited set: an outline made cyclic by a damaged file must end.
    std::vector<const PLTask*> stack { &summary };
    std::unordered_set<const PLTask*> visited { &summary };
    while (!stack.empty()) {
        const PLTask* parent = stack.back();
        stack.pop_back();
        for (const auto& child : parent->childTasks()) {
            if (!child || !visited.insert(child.get()).second)
                continue;
            PLRollupLayout rollup { child.get(), {} };
            layoutOne(rollup.layout, *child, rowRect, barStyleForTask(*child));
            layout.rollups.push_back(std::move(rollup));
            if (showsRollupOnRow(*child))
                stack.push_back(child.get());
        }
    }
}

// Recomputes even when the task is cached. Nothing called on the way inserts into m_layouts, so
// the reference into it holds throughout; the one returned ends when the cache is cleared.
const PLBarLayout& PLGanttBarLayout::updateRectsForTask(const PLTask& task, const QRectF& rowRect, PLBarStyle* style)
{
    PLBarLayout& layout = m_layouts[&task];
    layoutOne(layout, task, rowRect, style);
    if (showsRollupOnRow(task))
        layoutRollups(layout, task, rowRect);
    else
        layout.rollups.clear();
    return layout;
}

// lastRow is inclusive and may lie past the end, since the row count also stops the loop.
void PLGanttBarLayout::updateBarRects(const PLGanttRowSource& rows, uint64_t firstRow, uint64_t lastRow)
{
    for (uint64_t row = firstRow; row <= lastRow && row < rows.rowCount(); ++row) {
        const PLTask* task = rows.taskAtRow(row);
        if (!task || m_layouts.contains(task))
            continue;
        const QRectF rowRect(m_viewX, rows.rowOriginY(row), m_viewWidth, rows.rowHeight(row));
        updateRectsForTask(*task, rowRect, rows.barStyleAtRow(row));
    }
}

void PLGanttBarLayout::updateBarRectsForSpan(const PLGanttRowSource& rows, double top, double bottom)
{
    // An empty view or an inverted span returns before any row is looked up by position.
    if (rows.rowCount() == 0 || bottom < top)
        return;
    updateBarRects(rows, rows.rowAtY(top), rows.rowAtY(bottom));
}

// Null for a task not laid out yet. The pointer leads into the cache, so it must not be kept
// across a call that clears it.
const PLBarLayout* PLGanttBarLayout::layoutForTask(const PLTask* task) const
{
    auto found = m_layouts.constFind(task);
    return found == m_layouts.constEnd() ? nullptr : &*found;
}

std::vector<PLLinkFrame> PLGanttBarLayout::updateLinkRects(const PLGanttRowSource& rows) const
{
    std::vector<PLLinkFrame> frames;
    if (!m_project)
        return frames;
    // Falls back to computing the bar for a task without a layout, so a link to a row outside the
    // laid-out range still gets its full frame. The result is not cached.
    const auto barOf = [&](const PLTask& task, uint64_t row) {
        if (const PLBarLayout* layout = layoutForTask(&task))
            return layout->barRect;
        const QRectF rowRect(m_viewX, rows.rowOriginY(row), m_viewWidth, rows.rowHeight(row));
        return barRectForStart(task.start(), task.finish(), rowRect, rows.barStyleAtRow(row));
    };
    for (const auto& link : m_project->links()) {
        PLTask* predecessor = link ? link->predecessor() : nullptr;
        PLTask* successor = link ? link->successor() : nullptr;
        if (!predecessor || !successor)
            continue;
        const auto shown
            = [](const PLTask& task) { return task.isVisible() && !task.hideBar() && task.shouldShowBar(); };
        if (!shown(*predecessor) || !shown(*successor))
            continue;
        const uint64_t fromRow = rows.rowForTask(predecessor);
        const uint64_t toRow = rows.rowForTask(successor);
        if (fromRow == UINT64_MAX || toRow == UINT64_MAX)
            continue;
        // The frame spans both bars plus 20 on each side: bars from 100 to 150 and 170 to 200 give
        // 80 to 220.
        const QRectF frame = barOf(*predecessor, fromRow).united(barOf(*successor, toRow)).adjusted(-20, 0, 20, 0);
        frames.push_back({ link.get(), frame });
    }
    // Ordered by top edge; frames with the same top keep the order of the project's links.
    std::stable_sort(frames.begin(), frames.end(),
        [](const PLLinkFrame& a, const PLLinkFrame& b) { return a.frame.y() < b.frame.y(); });
    return frames;
}
