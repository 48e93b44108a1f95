/*
 * Packs the columns of a Kanban board into pages and paints them with their titles and cards. The
 * layout runs in a fixed order: the metrics are set for the final scale, the horizontal pass
 * spreads the columns over pages and lists the cards, and the vertical pass gives each card its
 * page and rectangle. Page records refer to cards by their index in one shared list, so the list
 * must not change between the vertical pass and drawing. Measuring and painting both go through
 * the same card layout, which keeps the reserved height and the drawn outline equal.
 */
#include "printing/views/PLPrintKanbanView.h"

#include "document/PLDocument.h"
#include "document/PLStandardDefaults.h"
#include "foundation/PLImage.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLKanbanColumn.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLFontManager.h"
#include "platform/PLLocalizedString.h"
#include "printing/PLPrintInfo.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "styles/PLFont.h"
#include "viewconfig/PLKanbanViewDisplayConfig.h"
#include "views/kanban/PLKanbanCardLayout.h"
#include "views/kanban/PLKanbanColumnCaption.h"
#include "views/kanban/PLKanbanTableCellView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// columnsOnPage returns a reference, so its empty answer has to be an object that outlives the
// call.
const std::vector<PLPrintKanbanEntry> kanbanPrintNoColumns;

// Without a style, or with a style that has no font, the system font steps in. Passing false for
// bold does not remove anything: a font that is already bold stays so.
QFont kanbanPrintFont(const PLCellStylePtr& style, double size, bool bold)
{
    QFont font = style && style->font() ? convertFontToSize(style->font()->font(), size) : systemFontOfSize(size);
    return bold ? convertFontToHaveTrait(font, PLBoldFontMask) : font;
}

} // namespace

std::shared_ptr<const PLPrintKanbanView::Board> PLPrintKanbanView::boardFromColumns(
    const QList<std::shared_ptr<PLKanbanColumn>>& columns)
{
    auto board = std::make_shared<Board>();
    board->reserve(size_t(columns.size()));
    for (const auto& column : columns) {
        // Null columns are dropped here, and the passes below read the column pointer without
        // testing it again.
        if (column)
            board->push_back({ column, column->tasks() });
    }
    return board;
}

// A null board is replaced by an empty one, so the other methods can dereference m_board freely.
// The metrics are set at once so that measuring works before a layout has run. The tints are a
// borrowed pointer and must outlive the view.
PLPrintKanbanView::PLPrintKanbanView(PLDocument* document, std::shared_ptr<PLKanbanViewDisplayConfig> config,
    std::shared_ptr<const Board> board, const PLResourceTintColors* tints)
    : PLPrintView(document)
    , m_config(std::move(config))
    , m_board(board ? std::move(board) : std::make_shared<const Board>())
    , m_tints(tints)
{
    setMetricsForScale(1.0);
}

std::optional<QColor> PLPrintKanbanView::colorForStatus(int32_t status)
{
    return kanbanColorForStatus(status);
}

QString PLPrintKanbanView::percentCompleteCaption(int64_t percentComplete)
{
    return percentComplete <= 0 ? QString() : kanbanColumnCaption(percentComplete);
}

double PLPrintKanbanView::printedColumnWidth(double storedWidth, double scale)
{
    // A column narrower than its inset would otherwise be measured in a negative frame.
    return std::max(1.0, std::floor((storedWidth - columnInset) * scale));
}

std::unique_ptr<PLPrintView> PLPrintKanbanView::printViewForPrinting() const
{
    // The copy shares the config, the board and the tints but none of the layout records, so it
    // has to run its own passes.
    auto view = std::make_unique<PLPrintKanbanView>(document(), m_config, m_board, m_tints);
    view->setPrintOperationActive(true);
    return view;
}

void PLPrintKanbanView::setMetricsForScale(double scale)
{
    // A zero or negative scale counts as 1. Other methods read m_metricsScale rather than their
    // own argument so that they use the corrected value.
    const double s = scale > 0 ? scale : 1.0;
    m_metricsScale = s;
    // The gaps are whole points, rounded down, while the smaller metrics keep their fractions: at
    // 0.75 the gap is 7 and the margin 3.75.
    m_cellSpacing = QSizeF(std::floor(10 * s), std::floor(10 * s));
    m_margin = 5 * s;
    m_rowSpace = 2 * s;
    m_tagColorWidth = 5 * s;
    const PLCellStylePtr header = m_config ? m_config->headerStyle() : nullptr;
    m_titlePropsFont = kanbanPrintFont(header, 8 * s, false);
    // The title font is derived from the percent line's font, so both lines share one family and
    // size and differ in weight only.
    m_titleFont = convertFontToHaveTrait(m_titlePropsFont, PLBoldFontMask);
}

double PLPrintKanbanView::textHeight(const QString& text, const QFont& font, double width, bool wrap) const
{
    const QFontMetricsF metrics(font);
    if (!wrap)
        return metrics.boundingRect(QRectF(0, 0, width, 30), int(Qt::AlignLeft | Qt::AlignTop), text).height();
    // Most card texts fit on one line: measuring the advance is far cheaper than laying the text out wrapped.
    if (!text.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(text) <= width)
        return metrics.height();
    // Half the int range stands for a frame without a bottom, so wrapped text is measured in full.
    // The width is at least 1 because a frame of no or negative width cannot be wrapped into.
    const QRectF bounds
        = metrics.boundingRect(QRectF(0, 0, std::max(1.0, width), std::numeric_limits<int>::max() / 2.0),
            int(Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop), text);
    return bounds.height();
}

PLKanbanCardLayout PLPrintKanbanView::cardLayout(const PLTask& task, double columnWidth) const
{
    // The board's own card at the print scale, its outline as wide as the printed column.
    const double s = m_metricsScale;
    if (!m_config)
        return {};
    // The card layout is given the width of a whole row, gutters included, so one gutter is added
    // for each side of the printed column.
    return kanbanCardLayout(task, *m_config, columnWidth + 2 * kanbanCardGutter(s), PLKanbanCardFontSet::Refreshed, s);
}

QSizeF PLPrintKanbanView::boxSizeWithTask(const PLTask& task, double columnWidth)
{
    // The scale is part of the key, so the fit search can measure at 1.0 and 0.5 without mixing up
    // heights. The task is held as a bare pointer and its texts are not part of the key, which is
    // why prepareData has to empty the cache before a new layout.
    const CardKey key { &task, columnWidth, m_metricsScale };
    if (const auto it = m_cardHeights.find(key); it != m_cardHeights.end())
        return { columnWidth, it->second };
    const double h = cardLayout(task, columnWidth).outline.height();
    m_cardHeights.emplace(key, h);
    return { columnWidth, h };
}

double PLPrintKanbanView::headerHeight() const
{
    return headerHeightForScale(m_metricsScale);
}

// Works from the scale passed in and leaves the current metrics alone, so minimumPageSize can ask
// for a height in the middle of any state.
double PLPrintKanbanView::headerHeightForScale(double scale) const
{
    const PLCellStylePtr header = m_config ? m_config->headerStyle() : nullptr;
    const QFont props = kanbanPrintFont(header, 8 * scale, false);
    // One sample with a tall letter and a descender stands for every title. All columns therefore
    // get the same header height and their cards start on one line, even where a column's percent
    // caption is empty.
    const QString sample = QStringLiteral("Aj");
    double h = textHeight(sample, convertFontToHaveTrait(props, PLBoldFontMask), 300, false) + 2 * scale;
    if (m_config && m_config->showPercentCompleteMappings())
        h += textHeight(sample, props, 300, false) + 2 * scale;
    // With the percent line the fixed gaps add up to 2 + 2 + 5 = 9 points at scale 1, without it
    // to 7.
    return h + 5 * scale;
}

QSizeF PLPrintKanbanView::contentSizeForScale(double scale)
{
    setMetricsForScale(scale);
    const double header = headerHeight();
    // The width starts with the left gap and each column adds itself and a gap after it: two
    // columns of 200 at scale 1 need 10 + 210 + 210 = 430. The height is that of the tallest
    // column. An empty board measures one gap by 0.
    double width = m_cellSpacing.width();
    double height = 0;
    for (const BoardColumn& column : *m_board) {
        const double cw = printedColumnWidth(column.column->width(), m_metricsScale);
        width += m_cellSpacing.width() + cw;
        double columnHeight = header;
        for (const auto& task : column.tasks)
            columnHeight += boxSizeWithTask(*task, cw).height() + m_cellSpacing.height();
        // The loop adds a gap after every card, but nothing follows the last one.
        if (!column.tasks.isEmpty())
            columnHeight -= m_cellSpacing.height();
        height = std::max(height, columnHeight);
    }
    return { width, height };
}

QSizeF PLPrintKanbanView::minimumPageSize() const
{
    if (!config())
        return {};
    // The smallest page that shows a column title and a point of a column at the settings' scale. Wider
    // columns and taller cards are cut at the page's edges; nothing here comes from the layout before.
    const PLPrintInfo& settings = *config();
    const double s = settings.contentScaling() > 0 ? settings.contentScaling() : 1.0;
    // One gap on either side of a one-point column: at scale 1 that is 2 × 10 + 1 = 21 points plus
    // the side margins.
    return { 2 * std::floor(10 * s) + 1 + settings.marginLeft() + settings.marginRight(),
        headerHeightForScale(s) + 1 + settings.marginTop() + settings.marginBottom() };
}

void PLPrintKanbanView::prepareData()
{
    // Texts, fonts or the board may have changed since the last layout.
    m_cardHeights.clear();
}

void PLPrintKanbanView::paperSizeError(const QSizeF& neededSize)
{
    setHadError(true);
    setHadPaperSizeError(true);
    setNeededSize(neededSize);
    setErrorMsg(
        PLLocalizedString(QStringLiteral("PLPrintPreviewViewStrings"), QStringLiteral("PageSizeToSmallErrorMsg"))
        + localizedPaperSizeLabel(neededSize));
}

// Measures the board at scale 1 and takes the ratio of the available to the needed length in each
// direction the mode fits. A board of 1000 × 400 in an area of 700 × 500 gives 0.7 and 1, so
// FitBoth prints at 0.7. The board is never enlarged, and a mode that fits neither direction
// yields 1.
double PLPrintKanbanView::calculateScaleForFitToPage()
{
    if (!config())
        return 1.0;
    const PLPrintInfo& settings = *config();
    const PLPrintContentScaleType mode = settings.contentScaleType();
    const bool fitWidth = mode == PLPrintContentScaleType::FitBoth || mode == PLPrintContentScaleType::FitWidth;
    const bool fitHeight = mode == PLPrintContentScaleType::FitBoth || mode == PLPrintContentScaleType::FitHeight;
    // The header, footer and legend heights are taken from the height left for the board, and
    // added again when a needed paper size is reported.
    double frame = 0;
    if (settings.drawsHeader())
        frame += settings.headerHeight();
    if (settings.drawsFooter())
        frame += settings.footerHeight();
    if (settings.legendPrintType() != PLLegendPrintType::None)
        frame += settings.legendHeight();
    const double aw = contentRect().width();
    const double ah = contentRect().height() - frame;
    QSizeF size = contentSizeForScale(1.0);
    const double fx = fitWidth && size.width() > aw ? aw / size.width() : 1.0;
    const double fy = fitHeight && size.height() > ah ? ah / size.height() : 1.0;
    const double m = std::min(fx, fy);
    if (m >= 0.5)
        return m;
    // 0.5 is the smallest scale allowed. The board is measured anew at that scale, so the size
    // reported is the paper on which it would just fit.
    size = contentSizeForScale(0.5);
    paperSizeError(QSizeF(size.width() + settings.marginLeft() + settings.marginRight(),
        size.height() + settings.marginTop() + settings.marginBottom() + frame));
    return 1.0;
}

void PLPrintKanbanView::printViewWillBeginCalculatingPages()
{
    // The fit search leaves the metrics at 1.0 or 0.5, whichever it measured last, so the final
    // scale has to be set before the passes run.
    setMetricsForScale(scaleFactor());
    m_maxBoxSize = QSizeF();
    m_pageColumns.clear();
}

uint64_t PLPrintKanbanView::calculateHorizontalPages()
{
    m_horizontalPages = 1;
    m_horizontalPageData.clear();
    m_cards.clear();
    m_cardIndex.clear();
    // The gaps at the left and right page edges are taken off here; x below therefore counts from
    // the first column's left edge, and offsetX adds the left gap again.
    const double aw = contentRect().width() - 2 * m_cellSpacing.width();
    const auto startPage = [this] {
        PLKanbanHorizontalPageData page;
        page.columnSpace = m_cellSpacing.width();
        m_horizontalPageData.push_back(std::move(page));
    };
    startPage();
    // With aw = 500, a gap of 10 and columns of 200, the first column sits at x = 0 and the second
    // at 210, ending at 410. The third would end at 620, so it opens a new page and x starts over.
    double x = 0;
    m_maxBoxSize.setWidth(0);
    for (uint64_t boardIndex = 0; boardIndex < m_board->size(); ++boardIndex) {
        const BoardColumn& column = (*m_board)[boardIndex];
        const double w = printedColumnWidth(column.column->width(), m_metricsScale);
        m_maxBoxSize.setWidth(std::max(m_maxBoxSize.width(), w));
        PLPrintKanbanEntry entry(column.column);
        entry.width = w;
        entry.boardColumnIndex = boardIndex;
        // A column that does not fit starts the next page; a page that holds no column yet keeps even a column
        // wider than the page (it is cut at the page edge) rather than leaving a page without columns.
        if (aw >= x + w || m_horizontalPageData.back().columns.empty()) {
            entry.offsetX = m_cellSpacing.width() + x;
        } else {
            startPage();
            ++m_horizontalPages;
            entry.offsetX = m_cellSpacing.width();
            x = 0;
        }
        // Fetched only now because startPage may have grown the vector, which would leave an
        // earlier reference dangling.
        PLKanbanHorizontalPageData& page = m_horizontalPageData.back();
        entry.pageColumnIndex = page.columns.size();
        page.columnsWidth += w;
        x += w + m_cellSpacing.width();
        for (const auto& task : column.tasks) {
            if (!task)
                continue;
            // The index is read before the card is appended, so it names the card added next. A
            // task found in two columns gets two cards, but a look-up by task yields the later
            // one.
            m_cardIndex.insert(task.get(), m_cards.size());
            m_cards.push_back({ task, m_horizontalPages - 1, entry.pageColumnIndex, QRectF() });
        }
        page.columns.push_back(std::move(entry));
    }
    // Spreads the columns over the page width, but only if the last page holds at least two
    // columns; otherwise all pages keep the normal gap.
    if (config() && config()->fitTimeline() && m_horizontalPageData.back().columns.size() >= 2) {
        for (PLKanbanHorizontalPageData& page : m_horizontalPageData) {
            double offset = m_cellSpacing.width();
            if (page.columns.size() >= 2)
                page.columnSpace = std::floor((aw - page.columnsWidth) / double(page.columns.size() - 1));
            // With aw = 500 and two columns of 200 the gap becomes 100, which puts them at 10 and
            // 310, and the last one ends at the right gap. Columns sharing a page already fit with
            // the normal gap, so the new gap is never smaller.
            for (PLPrintKanbanEntry& entry : page.columns) {
                entry.offsetX = offset;
                offset += entry.width + page.columnSpace;
            }
        }
    }
    return m_horizontalPages;
}

uint64_t PLPrintKanbanView::printPageForColumn(uint64_t column, uint64_t row)
{
    const uint64_t n = m_horizontalPages;
    const uint64_t index = column + row * n;
    std::vector<PLPrintPage>& pages = mutablePages();
    // Records are added in whole rows of n pages, which keeps column + row × n valid for every
    // page. With n = 3, column 1 of row 2 is index 7, so a list of 3 pages grows to 9. The
    // horizontal pass must have run first, since the loop needs n to be at least 1.
    while (pages.size() <= index) {
        for (uint64_t hp = 0; hp < n; ++hp) {
            PLPrintPage page;
            page.pageRect = contentRect();
            pages.push_back(page);
            std::vector<PLPrintKanbanEntry> entries;
            // Each page gets its own copy of the column entries without cards, so a column that
            // continues further down has its title there too. This list and the page list grow in
            // step and share one index.
            for (const PLPrintKanbanEntry& entry : m_horizontalPageData[hp].columns)
                entries.push_back(PLPrintKanbanEntry::copyWithoutCards(entry));
            m_pageColumns.push_back(std::move(entries));
        }
    }
    return index;
}

uint64_t PLPrintKanbanView::calculateVerticalPages()
{
    m_verticalPages = 0;
    m_maxBoxSize.setHeight(0);
    const double hh = headerHeight();
    const double ah = contentRect().height() - hh;
    uint64_t row = 0;
    double y = 0;
    const PLPrintKanbanEntry* previous = nullptr;
    for (uint64_t cardIndex = 0; cardIndex < m_cards.size(); ++cardIndex) {
        PrintedCard& card = m_cards[cardIndex];
        const uint64_t hp = card.horizontalPage;
        const PLPrintKanbanEntry& entry = m_horizontalPageData[hp].columns[card.pageColumnIndex];
        // The cards of one column are adjacent in m_cards, so a different entry means a new
        // column, which starts again at the top page. Comparing addresses works because the
        // horizontal records do not change during this pass.
        if (&entry != previous) {
            row = 0;
            y = 0;
            previous = &entry;
        }
        const QSizeF size = boxSizeWithTask(*card.task, entry.width);
        // A card that does not fit below the cards above it goes one page down (and is cut there when it is
        // taller than a page).
        if (y + size.height() > ah) {
            ++row;
            y = 0;
        }
        const uint64_t pageIndex = printPageForColumn(hp, row);
        m_pageColumns[pageIndex][card.pageColumnIndex].tasks.push_back(cardIndex);
        mutablePages()[pageIndex].entries.append(card.task);
        const QRectF pageRect = mutablePages()[pageIndex].pageRect;
        // The title's height hh is added on every page, as the title is repeated there. With ah =
        // 300, cards of 120 and a gap of 10, two cards lie at 0 and 130; the third would end at
        // 380 and starts the next page.
        card.rect = QRectF(pageRect.x() + entry.offsetX, pageRect.y() + hh + y, size.width(), size.height());
        m_maxBoxSize.setHeight(std::max(m_maxBoxSize.height(), size.height()));
        m_verticalPages = std::max(m_verticalPages, row + 1);
        y += size.height() + m_cellSpacing.height();
    }
    if (m_cards.empty())
        m_verticalPages = 1;
    return m_verticalPages;
}

const PLPrintKanbanView::PrintedCard* PLPrintKanbanView::cardForTask(const PLTask* task) const
{
    // The pointer returned leads into m_cards and is good only until the next horizontal pass
    // clears that list.
    const auto it = m_cardIndex.constFind(task);
    return it == m_cardIndex.constEnd() ? nullptr : &m_cards[*it];
}

const std::vector<PLPrintKanbanEntry>& PLPrintKanbanView::columnsOnPage(uint64_t pageIndex) const
{
    return pageIndex < m_pageColumns.size() ? m_pageColumns[pageIndex] : kanbanPrintNoColumns;
}

QColor PLPrintKanbanView::headerTextColor(const PLDrawContext& context) const
{
    const PLCellStylePtr style = m_config ? m_config->headerStyle(context) : nullptr;
    return colorOrFallback(style ? style->fontColor() : nullptr, Qt::black);
}

void PLPrintKanbanView::drawContentInRect(
    QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t horizontal, uint64_t vertical)
{
    PLPrintView::drawContentInRect(painter, context, rect, horizontal, vertical);
    const PLPrintPage* page = currentPageData();
    // A page without cards shows nothing, not even the titles of its columns.
    if (!page || page->isEmpty())
        return;
    // Must be the same row-by-row formula as in printPageForColumn.
    const uint64_t index = vertical * m_horizontalPages + horizontal;
    if (index >= m_pageColumns.size())
        return;
    for (PLPrintKanbanEntry& entry : m_pageColumns[index]) {
        // The title is placed from the rectangle passed in, while the cards use the rectangles
        // stored by the vertical pass. The column rectangle is written back to the entry, so the
        // loop needs a mutable reference.
        entry.columnRect = QRectF(rect.x() + entry.offsetX, rect.y(), entry.width, rect.height());
        drawColumn(painter, entry, context);
    }
}

void PLPrintKanbanView::drawColumn(QPainter& painter, PLPrintKanbanEntry& entry, const PLDrawContext& context)
{
    const QRectF frame = entry.columnRect.translated(-2, 0);
    painter.save();
    painter.setPen(headerTextColor(context));
    painter.setFont(m_titleFont);
    const QString title = entry.kanbanColumn ? entry.kanbanColumn->title() : QString();
    const QFontMetricsF titleMetrics(m_titleFont);
    const double th = titleMetrics.height();
    painter.drawText(QRectF(frame.x(), frame.y(), frame.width(), th), int(Qt::AlignLeft | Qt::AlignTop),
        titleMetrics.elidedText(title, Qt::ElideRight, frame.width()));
    // The offsets repeat those of headerHeightForScale, where m_rowSpace is the 2 × scale after
    // the title. A change to one needs the same change to the other, or the text runs into the
    // cards.
    if (m_config && m_config->showPercentCompleteMappings() && entry.kanbanColumn) {
        painter.setFont(m_titlePropsFont);
        const QFontMetricsF metrics(m_titlePropsFont);
        const QRectF line(frame.x(), frame.y() + th + m_rowSpace, frame.width(), metrics.height());
        painter.drawText(line, int(Qt::AlignLeft | Qt::AlignTop),
            metrics.elidedText(
                percentCompleteCaption(entry.kanbanColumn->percentComplete()), Qt::ElideRight, frame.width()));
    }
    // Restored before the cards so that the title's pen and font do not carry over to the card
    // painter.
    painter.restore();
    for (const uint64_t cardIndex : entry.tasks)
        drawTask(painter, m_cards[cardIndex], context);
}

void PLPrintKanbanView::drawTask(QPainter& painter, const PrintedCard& card, const PLDrawContext& context) const
{
    if (!card.task || !m_config)
        return;
    // The board's card painter: the page only places the card's outline on its rectangle.
    const PLKanbanCardLayout layout = cardLayout(*card.task, card.rect.width());
    // The row is shifted back by the outline's own position within it: an outline at (6, 4) and a
    // card at (100, 200) put the row at (94, 196), so the outline lands on the card's rectangle.
    const QRectF row(card.rect.x() - layout.outline.left(), card.rect.y() - layout.outline.top(),
        card.rect.width() + 2 * kanbanCardGutter(m_metricsScale), layout.height);
    drawKanbanCard(painter, layout, row, { card.task.get(), m_config.get(), layout.tagColor, m_tints, {} }, context);
}
