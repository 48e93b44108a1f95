/*
 * Prints a network diagram on a grid of pages, each holding a whole number of box columns and
 * rows. The geometry is computed first from the scale, then the horizontal pass fixes the columns
 * per page and may widen the gaps, and the vertical pass uses both to place boxes and links. All
 * rectangles lie in one plane where each page is a content area shifted by whole content widths
 * and heights, and drawing moves the painter back by the same amount. A link that crosses pages is
 * therefore drawn from one set of coordinates on each of them. The style names collected while
 * boxes are placed later supply the legend's samples.
 */
#include "printing/views/PLPrintNetworkView.h"

#include "document/PLDocument.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLFontManager.h"
#include "platform/PLLocalizedString.h"
#include "printing/PLPrintInfo.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "styles/PLStyleTypes.h"
#include "viewconfig/PLNetworkViewDisplayConfig.h"
#include "views/gantt/PLTaskBoxRenderer.h"
#include "views/network/PLNetworkLayout.h"
#include "views/network/PLNetworkRenderer.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// Meant for whole numbers. Zero counts as even, so a side of 0 becomes -1 in geometryForScale
// before the lower limit of 3 lifts it.
bool networkPrintIsEven(double value)
{
    return std::fmod(value, 2.0) == 0;
}

// boxesOnPage returns a reference, so the empty result has to outlive the call.
const std::vector<PLPrintNetworkView::PrintedBox> networkPrintNoBoxes;

} // namespace

PLPrintNetworkView::PLPrintNetworkView(
    PLDocument* document, std::shared_ptr<const PLNetworkLayout> layout, PLNetworkViewDisplayConfig* config)
    : PLPrintView(document)
    , m_config(config)
    , m_layout(std::move(layout))
{
    // Without the project summary, grid column 0 is not printed and the columns are counted from
    // 1. The config is a borrowed pointer, while the layout is shared.
    m_startIndex = m_config && m_config->showsProjectSummary() ? 0 : 1;
}

PLNetworkPrintGeometry PLPrintNetworkView::geometryForScale(QSizeF unscaledBoxSize, double scale)
{
    double w = std::floor(unscaledBoxSize.width() * scale);
    double h = std::floor(unscaledBoxSize.height() * scale);
    // Taken before the sides are made odd, as the box's proportion is meant for the floored sides.
    const double r = h > 0 ? std::round(3 * w / h) : 0;
    if (networkPrintIsEven(w))
        w -= 1;
    if (networkPrintIsEven(h))
        h -= 1;
    double sw = std::floor(21 * scale);
    double sh = sw;
    if (networkPrintIsEven(sw))
        sw -= 1;
    if (networkPrintIsEven(sh))
        sh -= 1;
    // Takes effect for very flat boxes: floored sides of 10 × 2 give r = 15, so the width becomes
    // 15, and the height, by then 1, is raised to 3 below.
    if (r > w)
        w = r;
    PLNetworkPrintGeometry geometry;
    geometry.boxSize = QSizeF(w, std::max(3.0, h));
    geometry.cellSpacing = QSizeF(std::max(3.0, sw), std::max(3.0, sh));
    geometry.pageMargin = 10;
    return geometry;
}

QSizeF PLPrintNetworkView::summaryClosureSizeForScale(double scale)
{
    if (scale == 1.0)
        return PLNetworkLayout::unscaledSummaryClosureSize();
    // Rounds up to a whole and then to an even side: 0.5 gives 5 and then 6, 0.75 gives 7.5 and
    // then 8. Scale 1 takes the diagram's own size instead.
    double side = std::ceil(10 * scale);
    if (!networkPrintIsEven(side))
        side += 1;
    return { side, side };
}

double PLPrintNetworkView::fitScale(
    QSizeF unscaledBoxSize, int64_t columns, int64_t rows, QSizeF content, bool fitWidth, bool fitHeight)
{
    const QSizeF spacing = PLNetworkLayout::unscaledCellSpacing();
    // The 20 points are the page margin of 10 on both sides. A negative count, as for a layout
    // with no columns once the start index is taken off, is treated as 0.
    const double needW = double(std::max<int64_t>(0, columns)) * (unscaledBoxSize.width() + spacing.width()) + 20;
    const double needH = double(std::max<int64_t>(0, rows)) * (unscaledBoxSize.height() + spacing.height()) + 20;
    const double availableW = std::floor(content.width());
    const double availableH = std::floor(content.height());
    const double fx = fitWidth && needW > availableW ? availableW / needW : 1.0;
    const double fy = fitHeight && needH > availableH ? availableH / needH : 1.0;
    // The tighter direction decides, but the scale never drops below 0.5: a need of 2000 against
    // 700 available gives 0.35 and returns 0.5. A direction that is not fitted, or already fits,
    // counts as 1.
    return std::max(0.5, std::min(fx, fy));
}

int64_t PLPrintNetworkView::cellsPerPage(double contentLength, double cellStep)
{
    if (cellStep <= 0)
        return 0;
    // A length of 520 with a step of 100 holds 5 cells, 519 only 4, since both margins come off
    // first. A result of 0 means that not even one cell fits, which the two page passes report as
    // a paper size error.
    return std::max<int64_t>(0, int64_t(std::floor((contentLength - 20) / cellStep)));
}

int64_t PLPrintNetworkView::pagesForCells(int64_t cells, int64_t cellsPerPage)
{
    // Signed: a diagram without printed columns needs no page, not a wrapped-around count.
    if (cells <= 0 || cellsPerPage <= 0)
        return 0;
    // Integer division rounded up: with 5 cells a page, 10 cells need 14 / 5 = 2 pages and 11 need
    // 15 / 5 = 3.
    return (cells + cellsPerPage - 1) / cellsPerPage;
}

std::unique_ptr<PLPrintView> PLPrintNetworkView::printViewForPrinting() const
{
    auto view = std::make_unique<PLPrintNetworkView>(document(), m_layout, m_config);
    view->setPrintOperationActive(true);
    return view;
}

QSizeF PLPrintNetworkView::unscaledBoxSize() const
{
    return m_layout ? m_layout->unscaledBoxSize() : PLNetworkLayout::unscaledBoxSizeFor({ 180, 60 });
}

QSizeF PLPrintNetworkView::summaryClosureSize() const
{
    return summaryClosureSizeForScale(config() ? config()->contentScaling() : scaleFactor());
}

QSizeF PLPrintNetworkView::minimumPageSize() const
{
    if (!config())
        return {};
    const PLPrintInfo& settings = *config();
    const double s = settings.contentScaling();
    const QSizeF box = unscaledBoxSize();
    const QSizeF spacing = PLNetworkLayout::unscaledCellSpacing();
    // Room for one box and its gap at the settings' scale, with the same 20 points that
    // cellsPerPage takes off.
    return { settings.marginLeft() + settings.marginRight() + 20 + std::floor(s * (box.width() + spacing.width())),
        settings.marginTop() + settings.marginBottom() + 20 + std::floor(s * (box.height() + spacing.height())) };
}

// The paper on which the whole diagram fits with the smallest boxes and half the normal gaps, the
// half matching the lowest scale that fitScale returns.
QSizeF PLPrintNetworkView::minimumPageSizeForFitToPage() const
{
    if (!config())
        return {};
    const PLPrintInfo& settings = *config();
    const QSizeF spacing = PLNetworkLayout::unscaledCellSpacing();
    const QSizeF minimum = minimumBoxSize();
    const int64_t columns = m_layout ? std::max<int64_t>(0, m_layout->columnCount() - m_startIndex) : 0;
    const int64_t rows = m_layout ? std::max<int64_t>(0, m_layout->rowCount()) : 0;
    return { settings.marginLeft() + settings.marginRight() + 20
            + std::ceil(double(columns) * (minimum.width() + spacing.width() / 2)),
        settings.marginTop() + settings.marginBottom() + 20
            + std::ceil(double(rows) * (minimum.height() + spacing.height() / 2)) };
}

void PLPrintNetworkView::paperSizeError(const QSizeF& neededSize)
{
    setHadError(true);
    setHadPaperSizeError(true);
    setNeededSize(neededSize);
    setErrorMsg(
        PLLocalizedString(QStringLiteral("PLPrintPreviewViewStrings"), QStringLiteral("PageSizeToSmallErrorMsg"))
        + localizedPaperSizeLabel(neededSize));
}

double PLPrintNetworkView::calculateScaleForFitToPage()
{
    if (!config())
        return 1.0;
    const PLPrintContentScaleType mode = config()->contentScaleType();
    const bool fitWidth = mode == PLPrintContentScaleType::FitBoth || mode == PLPrintContentScaleType::FitWidth;
    const bool fitHeight = mode == PLPrintContentScaleType::FitBoth || mode == PLPrintContentScaleType::FitHeight;
    const QSizeF minimum = minimumPageSizeForFitToPage();
    const QSizeF paper = config()->paperSize();
    // Only the directions the mode fits are tested, so a diagram that is too tall is no error when
    // just the width is fitted. After an error the scale is 1, and the error flags tell that it is
    // not a fit.
    if ((fitWidth && minimum.width() > paper.width()) || (fitHeight && minimum.height() > paper.height())) {
        paperSizeError(minimum);
        return 1.0;
    }
    const int64_t columns = m_layout ? m_layout->columnCount() - m_startIndex : 0;
    const int64_t rows = m_layout ? m_layout->rowCount() : 0;
    return fitScale(unscaledBoxSize(), columns, rows, contentRect().size(), fitWidth, fitHeight);
}

// Drops all results of the former layout together. m_boxIndex holds positions in m_pageBoxes and
// m_pageLinks holds positions in m_links, so clearing one of a pair without the other would leave
// stale positions.
void PLPrintNetworkView::printViewWillBeginCalculatingPages()
{
    m_usedStyles.clear();
    m_geometry = geometryForScale(unscaledBoxSize(), scaleFactor());
    m_columnsPerPage = m_rowsPerPage = 0;
    m_pageBoxes.clear();
    m_boxIndex.clear();
    m_links.clear();
    m_pageLinks.clear();
}

uint64_t PLPrintNetworkView::calculateHorizontalPages()
{
    const QRectF content = contentRect();
    const double step = m_geometry.boxSize.width() + m_geometry.cellSpacing.width();
    m_columnsPerPage = cellsPerPage(content.width(), step);
    if (m_columnsPerPage == 0) {
        // The paper that would hold one cell: this one widened by what the content area lacks.
        paperSizeError(
            QSizeF(pageRect().width() + (step + 2 * m_geometry.pageMargin - content.width()), pageRect().height()));
        return 0;
    }
    if (config() && config()->fitTimeline()) {
        // The gaps grow until the columns fill the page; they never shrink below the computed spacing.
        const double widened = std::floor(
            (content.width() - 20 - m_geometry.boxSize.width() * double(m_columnsPerPage)) / double(m_columnsPerPage));
        // The number of columns stays as computed with the narrow gap, and the spare width is
        // shared out among them. A content width of 520 with boxes of 81 and gaps of 9 holds 5
        // columns; the gap becomes floor((500 - 405) / 5) = 19, and 5 × 100 + 20 fills the width
        // again. The vertical pass reads the widened gap, so it has to run after this.
        m_geometry.cellSpacing.setWidth(std::max(m_geometry.cellSpacing.width(), widened));
    }
    const int64_t columns = m_layout ? m_layout->columnCount() - m_startIndex : 0;
    return uint64_t(pagesForCells(columns, m_columnsPerPage));
}

uint64_t PLPrintNetworkView::calculateVerticalPages()
{
    const QRectF content = contentRect();
    const double stepY = m_geometry.boxSize.height() + m_geometry.cellSpacing.height();
    m_rowsPerPage = cellsPerPage(content.height(), stepY);
    if (m_rowsPerPage == 0) {
        paperSizeError(
            QSizeF(pageRect().width(), pageRect().height() + (stepY + 2 * m_geometry.pageMargin - content.height())));
        return 0;
    }
    const int64_t rowCount = m_layout ? m_layout->rowCount() : 0;
    const uint64_t across = pageCountHorizontal();
    const uint64_t down = uint64_t(pagesForCells(rowCount, m_rowsPerPage));
    std::vector<PLPrintPage>& pages = mutablePages();
    // When no page is needed in one direction the count is 0, and the loop below, which divides by
    // the number of pages across, does not run.
    const uint64_t count = across * down;
    pages.resize(pages.size() + count);
    // Both lists have one slot per page, counted row by row like the pages themselves.
    m_pageBoxes.assign(count, {});
    m_pageLinks.assign(count, {});
    for (uint64_t index = 0; index < count; ++index) {
        const uint64_t hp = index % across;
        const uint64_t vp = index / across;
        // Page (h, v) lies h content widths to the right and v content heights down. The boxes
        // below, pagePlaneRect and the painter's shift in drawContentInRect rely on the same
        // arrangement.
        pages[index].pageRect = content.translated(double(hp) * content.width(), double(vp) * content.height());
    }
    if (count == 0 || !m_layout)
        return down;

    // Boxes: every grid row takes its printed row; a cell keeps its column, counted from the first printed one.
    const double stepX = m_geometry.boxSize.width() + m_geometry.cellSpacing.width();
    const double margin = m_geometry.pageMargin;
    // Serves as a set of the style objects already seen, so the style name is worked out once for
    // each object. Different objects may yield the same name, which is why m_usedStyles is checked
    // as well.
    QHash<const PLBoxStyle*, bool> namedStyles;
    const PLNetworkViewRows& rows = m_layout->rows();
    for (int64_t i = 0; i < rowCount; ++i) {
        // A missing row is skipped, yet its height stays reserved because positions follow from
        // the row number.
        const PLNetworkViewRow* row = rows.rowAt(i);
        if (!row)
            continue;
        // With 4 rows a page, row 9 falls on page row 2 at position 1.
        const uint64_t vp = uint64_t(i / m_rowsPerPage);
        const double y = content.y() + margin + double(vp) * content.height()
            + double(i % m_rowsPerPage) * (m_geometry.boxSize.height() + m_geometry.cellSpacing.height());
        for (const PLNetworkViewCol& cell : row->occupiedCells()) {
            const PLBox* box = cell.box();
            if (!box || !box->task() || cell.column() < m_startIndex)
                continue;
            const int64_t column = cell.column() - m_startIndex;
            const uint64_t hp = uint64_t(column / m_columnsPerPage);
            // A column past the last page across would otherwise spill into the first page of the
            // next row.
            if (hp >= across)
                continue;
            const double x
                = content.x() + margin + double(hp) * content.width() + double(column % m_columnsPerPage) * stepX;
            const uint64_t pageIndex = vp * across + hp;
            PrintedBox printed { box, QRectF(x, y, m_geometry.boxSize.width(), m_geometry.boxSize.height()), hp, vp };
            // The position is read before the box is appended, so it points at the slot the box is
            // about to take.
            m_boxIndex.insert(box->task(), { pageIndex, m_pageBoxes[pageIndex].size() });
            m_pageBoxes[pageIndex].push_back(printed);
            pages[pageIndex].entries.append(box->task()->shared_from_this());
            if (m_config && !namedStyles.contains(box->style())) {
                namedStyles.insert(box->style(), true);
                const QString name = box->task()->styleNameForView(m_config->name(), QString(), *m_config);
                if (!m_usedStyles.contains(name))
                    m_usedStyles.append(name);
            }
        }
    }

    // Links between two placed boxes, in the diagram's order (by the top of their frames), each listed with
    // every page its rectangle meets so that a page finds its links without a walk of all of them.
    for (const PLNetworkLink& entry : m_layout->links()) {
        const PLLink* link = entry.link;
        const PLTask* predecessor = link ? link->predecessor() : nullptr;
        const PLTask* successor = link ? link->successor() : nullptr;
        // A link needs two visible ends that both have a printed box. This loop comes after all
        // boxes are placed because the look-up would miss those still to come.
        if (!predecessor || !successor || !predecessor->isVisible() || !successor->isVisible())
            continue;
        const PrintedBox* from = printedBoxForTask(predecessor);
        const PrintedBox* to = printedBoxForTask(successor);
        if (!from || !to)
            continue;
        // The rectangles are copied, so a link can be drawn later without another look-up of its
        // boxes.
        PrintedLink printed;
        printed.link = link;
        printed.predecessorRect = from->rect;
        printed.successorRect = to->rect;
        printed.printRect = from->rect.united(to->rect);
        // The successor's page is kept because the arrow head is drawn on that page only.
        printed.successorHorizontalPage = to->horizontalPage;
        printed.successorVerticalPage = to->verticalPage;
        printed.critical = predecessor->critical();
        // Turns a coordinate into a page number: 1250 with an origin of 50 and pages of 500 gives
        // floor(2.4) = 2. The clamp holds values beyond the outer edges on the first or last page,
        // and the count is at least 1 here because an empty grid has returned already.
        const auto pageOf = [](double value, double origin, double length, uint64_t count) {
            const double page = std::floor((value - origin) / length);
            return uint64_t(std::clamp(page, 0.0, double(count - 1)));
        };
        // A page clips one point outside its content area: a link just beside it still shows.
        const uint64_t h0 = pageOf(printed.printRect.left() - 1, content.x(), content.width(), across);
        const uint64_t h1 = pageOf(printed.printRect.right() + 1, content.x(), content.width(), across);
        const uint64_t v0 = pageOf(printed.printRect.top() - 1, content.y(), content.height(), down);
        const uint64_t v1 = pageOf(printed.printRect.bottom() + 1, content.y(), content.height(), down);
        const auto index = uint32_t(m_links.size());
        m_links.push_back(printed);
        // The link is listed on the whole block of pages its bounding rectangle covers, from (h0,
        // v0) to (h1, v1), and not only on the pages of its two boxes.
        for (uint64_t vp = v0; vp <= v1; ++vp) {
            for (uint64_t hp = h0; hp <= h1; ++hp)
                m_pageLinks[vp * across + hp].push_back(index);
        }
    }
    return down;
}

const std::vector<PLPrintNetworkView::PrintedBox>& PLPrintNetworkView::boxesOnPage(uint64_t pageIndex) const
{
    return pageIndex < m_pageBoxes.size() ? m_pageBoxes[pageIndex] : networkPrintNoBoxes;
}

const PLPrintNetworkView::PrintedBox* PLPrintNetworkView::printedBoxForTask(const PLTask* task) const
{
    const auto it = m_boxIndex.constFind(task);
    if (it == m_boxIndex.constEnd())
        return nullptr;
    // The address stays good until the page lists are cleared or filled again; callers should not
    // keep it beyond a layout.
    return &m_pageBoxes[it->first][it->second];
}

QRectF PLPrintNetworkView::pagePlaneRect(uint64_t horizontal, uint64_t vertical) const
{
    const QRectF content = contentRect();
    return content.translated(double(horizontal) * content.width(), double(vertical) * content.height());
}

std::vector<const PLPrintNetworkView::PrintedLink*> PLPrintNetworkView::linksOnPage(
    uint64_t horizontal, uint64_t vertical) const
{
    std::vector<const PrintedLink*> result;
    const uint64_t across = pageCountHorizontal();
    const uint64_t index = vertical * across + horizontal;
    // The horizontal number is tested by itself because a value too large still gives a valid
    // index: with 3 pages across, (3, 0) would read the links of page (0, 1).
    if (horizontal >= across || index >= m_pageLinks.size())
        return result;
    const QRectF plane = pagePlaneRect(horizontal, vertical).adjusted(-1, -1, 1, 1);
    for (const uint32_t linkIndex : m_pageLinks[index]) {
        const PrintedLink& link = m_links[linkIndex];
        // A straight link has no height: compare edges rather than ask QRectF::intersects.
        const QRectF& r = link.printRect;
        // Touching edges count as a meeting, so a perfectly horizontal or vertical rectangle is
        // kept. The pointers collected lead into m_links and last until the next layout.
        if (r.left() <= plane.right() && r.right() >= plane.left() && r.top() <= plane.bottom()
            && r.bottom() >= plane.top())
            result.push_back(&link);
    }
    return result;
}

void PLPrintNetworkView::drawLink(
    QPainter& painter, const PrintedLink& link, bool arrowHead, const PLDrawContext& context) const
{
    // The diagram's own route and stroke: the page only places the boxes.
    const PLNetworkLinkRoute route = PLNetworkLayout::linkRoute(
        link.predecessorRect, link.successorRect, m_geometry.cellSpacing, m_geometry.boxSize, scaleFactor());
    PLNetworkRenderer::drawNetworkLink(painter, route, link.critical, arrowHead, context);
}

// Finds the style of the same key as the box style's parent in the paper's theme, so boxes styled
// for another theme print in the paper's colours. Without a parent, a style manager or a match the
// given style is used. The result is a borrowed pointer, meant for use during the draw call.
const PLBoxStyle* PLPrintNetworkView::paperBoxStyle(const PLBoxStyle* style) const
{
    const PLStyle* parent = style ? style->parent() : nullptr;
    const PLStyleManager* styles = project() ? project()->styleManager().get() : nullptr;
    if (!parent || !styles)
        return style;
    const PLStylePtr twin = styles->styleWithName(parent->key(), paperTheme());
    return twin && twin->boxStyle() ? twin->boxStyle().get() : style;
}

void PLPrintNetworkView::drawContentInRect(
    QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t horizontal, uint64_t vertical)
{
    PLPrintView::drawContentInRect(painter, context, rect, horizontal, vertical);
    const PLPrintPage* page = currentPageData();
    if (!m_layout || !page || page->isEmpty())
        return;
    const QRectF content = contentRect();
    const QPointF offset(content.width() * double(horizontal), content.height() * double(vertical));
    painter.save();
    // Brings the page's part of the plane back to the content area: on page 2 with a width of 500,
    // a box at 1250 is drawn at 250.
    painter.translate(-offset);

    // Sizes and fonts of the boxes follow the print scale; links are critical in the paper's attention colour.
    PLDrawContext boxContext = m_config ? m_config->withAttentionColor(context) : context;
    boxContext.scale = scaleFactor();
    // Links go first so that the boxes are painted over them.
    for (const PrintedLink* link : linksOnPage(horizontal, vertical)) {
        drawLink(painter, *link, link->successorHorizontalPage == horizontal && link->successorVerticalPage == vertical,
            boxContext);
    }

    const uint64_t across = pageCountHorizontal();
    const bool indicateCritical = m_config && m_config->indicateCriticalTasks();
    const QSizeF closure = summaryClosureSize();
    for (const PrintedBox& printed : boxesOnPage(vertical * across + horizontal)) {
        PLTask* task = printed.box->task();
        const PLBoxStyle* style = paperBoxStyle(printed.box->style());
        if (!task || !style)
            continue;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        drawTaskBox(painter, *task, printed.rect, *style, boxContext, false, indicateCritical && task->critical());
        painter.restore();
        // Drawn after the box, and over its top left corner, so the box's fill does not hide it.
        if (task->summary())
            PLNetworkRenderer::drawSummaryClosure(
                painter, QRectF(printed.rect.topLeft(), closure), task->isExpanded(), boxContext);
    }
    painter.restore();
}

std::shared_ptr<PLTask> PLPrintNetworkView::legendDemoTask() const
{
    // The samples show a task not yet begun (no progress marks) with its duration written as the project
    // writes durations.
    auto demo = PLTask::taskWithDemoData();
    demo->setPercentComplete(0);
    demo->setActualDuration(0);
    demo->setProject(project());
    return demo;
}

void PLPrintNetworkView::drawLegendInRect(QPainter& painter, const PLDrawContext& context, const QRectF& rect)
{
    if (!m_config || !project())
        return;
    const PLStyleManager* styles = project()->styleManager().get();
    const auto demo = legendDemoTask();
    const PLCellStylePtr header
        = PLCellStyle::defaultStyleForEntryType(PLHeaderStyleType, PLThemeLight, project()->fontFamily());
    const QFont font = header ? header->textAttributes().font() : QFont();
    const QColor textColor = header && header->textAttributes().hasForegroundColor()
        ? header->textAttributes().foregroundColor()
        : QColor(Qt::black);
    const double x = rect.x();
    const double width = rect.width();
    // A legend on every page is a strip under the boxes: its samples stand in one row, as large as the strip
    // lets them beside their captions. A legend page has a title and rows of samples at their own size.
    const bool strip = effectiveLegendPrintType() == PLLegendPrintType::EveryPage;
    // The strip's captions take their height from the font, as space is short there; a legend page
    // uses a fixed 20 points.
    const double captionHeight = strip ? std::ceil(QFontMetricsF(font).height()) + 2 : 20;
    const QSizeF box = unscaledBoxSize();
    // The box height is fitted to what the caption and 4 points of clearance leave: a strip of 50
    // with a caption of 16 leaves 30, so a box of 60 is drawn at 0.5. Samples are never enlarged,
    // and the lower limit keeps the scale positive in a strip with no room.
    const double sampleScale
        = strip ? std::clamp((rect.height() - captionHeight - 4) / std::max(1.0, box.height()), 0.05, 1.0) : 1.0;
    const double bw = std::floor(box.width() * sampleScale);
    const double bh = std::floor(box.height() * sampleScale);

    painter.save();
    // Samples that run past the legend's area are cut off, which matters for the strip because its
    // single row does not wrap. Intersecting keeps a clip that is already set.
    painter.setClipRect(rect.adjusted(0, 0, 1, 1), Qt::IntersectClip);
    double px = x + 10;
    double py = rect.y() + 2;
    if (!strip) {
        painter.save();
        QFont titleFont = font;
        setFontSize(titleFont, fontSize(font) + 2);
        painter.setFont(titleFont);
        painter.setPen(textColor);
        const QRectF titleRect(x + 10, rect.y(), width, 20);
        painter.drawText(titleRect, int(Qt::AlignLeft | Qt::AlignTop),
            QFontMetricsF(titleFont).elidedText(
                PLLocalizedString(QStringLiteral("PLPrintPreviewViewStrings"), QStringLiteral("Legend")),
                Qt::ElideRight, titleRect.width()));
        painter.setRenderHint(QPainter::Antialiasing, false);
        const PLColorPtr grid = m_config->gridColor(context);
        painter.setPen(QPen(grid ? grid->color() : QColor(Qt::lightGray), 0.25));
        painter.drawLine(QPointF(x, rect.y() + 18.5), QPointF(x + 10 + width, rect.y() + 18.5));
        painter.restore();
        // Starts the samples below the title and its line at 18.5.
        py = rect.y() + 30;
    }

    PLDrawContext sampleContext = m_config->withAttentionColor(context);
    sampleContext.scale = sampleScale;
    // Draws one sample and moves px and py on to the next position. They are captured by
    // reference, so the order of the calls is the order on paper.
    const auto drawSample = [&](const PLBoxStyle& boxStyle, const QString& caption, bool critical) {
        // One demo task serves for all samples, so the flag is set on each call, or a critical
        // sample would colour the next one.
        demo->setCritical(critical);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        drawTaskBox(painter, *demo, QRectF(px, py, bw, bh), boxStyle, sampleContext, false, critical);
        painter.restore();
        painter.save();
        painter.setFont(font);
        painter.setPen(textColor);
        const QRectF label(px, py + bh, bw, captionHeight);
        painter.drawText(label, int(Qt::AlignHCenter | Qt::AlignTop),
            QFontMetricsF(font).elidedText(caption, Qt::ElideRight, label.width()));
        painter.restore();
        px += bw + 20;
        // Starts a new row when the next box would come closer than 20 points to the right edge.
        // With x = 0, a width of 600 and boxes of 180, samples stand at 10 and 210; one at 410
        // would end at 590, past 580, so it wraps. The row step leaves 20 points for the caption
        // and 10 between rows.
        if (!strip && px + bw > x + width - 20) {
            px = x + 10;
            py += bh + 30;
        }
    };
    // The names come from the vertical pass, in the order the styles were first met, so the legend
    // shows just the styles of the printed boxes. A name without a box style in the paper's theme
    // is left out.
    for (const QString& name : m_usedStyles) {
        const PLStylePtr style = styles ? styles->styleWithName(name, paperTheme()) : nullptr;
        if (!style || !style->boxStyle())
            continue;
        drawSample(*style->boxStyle(), style->name(), false);
        if (m_config->indicateCriticalTasks()) {
            drawSample(*style->boxStyle(),
                PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Critical")) + u' '
                    + style->name(),
                true);
        }
    }
    painter.restore();
}
