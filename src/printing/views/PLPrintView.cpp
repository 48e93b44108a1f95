/*
 * Turns print settings into page geometry and paints single pages of a document, on paper, in the
 * preview or as PDF data. Setting a config, or a change in it that needs a rebuild, runs the
 * layout, which cuts margins, header, footer and legend off the paper and counts a grid of content
 * pages in what is left. Navigation then moves a current page through that grid, and drawing reads
 * the current page, so a page must be selected before it is painted. Grid indexes start at zero
 * and count empty pages, while printed numbers leave skipped pages out; a page map links the two.
 * Content and legend drawing have empty bodies here.
 */
#include "printing/views/PLPrintView.h"

#include "document/PLDocument.h"
#include "foundation/PLImage.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNumberFormatter.h"
#include "platform/PLScopedSwitches.h"
#include "printing/PLPrintInfo.h"
#include "styles/PLColor.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QBuffer>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

const QString printViewStringsTable = QStringLiteral("PLPrintPreviewViewStrings");

// Half away from zero, as the labels round.
double printViewRoundHalfAway(double value)
{
    return std::round(value);
}

// Falls back to white when there is no project, no current display config or no colour in it, so
// callers can fill with the result unchecked.
QColor printViewBackgroundColor(const PLProject* project, const PLDrawContext& context)
{
    const PLContentViewDisplayConfig* cfg = project ? project->currentConfig() : nullptr;
    if (const PLColorPtr color = cfg ? cfg->effectiveBackgroundColor(context) : nullptr)
        return color->color();
    return Qt::white;
}

// Same chain of fallbacks as the background colour, ending in light gray.
QColor printViewGridColor(const PLProject* project, const PLDrawContext& context)
{
    const PLContentViewDisplayConfig* cfg = project ? project->currentConfig() : nullptr;
    if (const PLColorPtr color = cfg ? cfg->gridColor(context) : nullptr)
        return color->color();
    return Qt::lightGray;
}

} // namespace

// There is no config yet, so tile() works at zoom 1 and leaves the border path empty. Layout
// starts with setConfig().
PLPrintView::PLPrintView(PLDocument* document)
    : m_document(document)
{
    tile();
}

PLPrintView::~PLPrintView() = default;

PLProject* PLPrintView::project() const
{
    return m_document ? m_document->project() : nullptr;
}

// Drops the subscriptions to the old settings before replacing them, then lays out and announces
// the change. A null config is allowed: nothing is observed and calculateLayout() just resets and
// tiles. The callbacks capture this, so the observers are held as members of the view.
void PLPrintView::setConfig(const std::shared_ptr<PLPrintInfo>& config)
{
    m_changeObserver = {};
    m_zoomObserver = {};
    m_config = config;
    if (m_config) {
        auto& center = PLNotificationCenter::defaultCenter();
        m_changeObserver = center.observe(
            PLPrintInfoDidChange, m_config.get(), [this](const PLNotification&) { onPrintInfoDidChange(); });
        // Zoom changes the frame size but not the page geometry, which stays in points, so tiling
        // is enough and no page is counted again.
        m_zoomObserver
            = center.observe(PLPrintInfoZoomLevelDidChange, m_config.get(), [this](const PLNotification&) { tile(); });
    }
    calculateLayout();
    postDidChange();
}

// The new view shares the document but has no config. The caller owns it and must call setConfig()
// on it, since drawPage() returns at once without one. The active print operation makes
// pageDrawContext() choose the paper target instead of the preview.
std::unique_ptr<PLPrintView> PLPrintView::printViewForPrinting() const
{
    auto view = std::make_unique<PLPrintView>(m_document);
    view->setPrintOperationActive(true);
    return view;
}

// Repeating columns have no effect in this class: the caption is empty and the three editing
// methods below do nothing.
QString PLPrintView::captionForColumnWithName(const QString&) const
{
    return {};
}
void PLPrintView::addRepeatingColumn(const QString&)
{ }
void PLPrintView::removeRepeatingColumnsAtIndexes(const PLIndexSet&)
{ }
void PLPrintView::moveRepeatingColumnsAtIndexes(const PLIndexSet&, qsizetype)
{ }
// Answers None without a config, so the legend checks in layout and drawing fail without testing
// the config themselves.
PLLegendPrintType PLPrintView::effectiveLegendPrintType() const
{
    return m_config ? m_config->legendPrintType() : PLLegendPrintType::None;
}

// The text column of the legend, as the preview edits it: the legend image and the legend text.
void PLPrintView::drawLegendTextInRect(QPainter& painter, const PLDrawContext&, const QRectF& rect)
{
    if (!config() || rect.isEmpty())
        return;
    // Only the text is inset by 1.5 points; the image is fitted to the full rect.
    QRectF textArea = rect.adjusted(1.5, 1.5, -1.5, -1.5);
    const PLImagePtr& image = config()->legendImage();
    if (image && !image->image().isNull()) {
        // Fitted to the height, then to the width, never enlarged.
        QSizeF size = image->image().size();
        // For a 200 x 100 image in an 80 x 50 rect, the height gives a factor of 0.5 and 100 x 50,
        // then the width gives 0.8 and 80 x 40. Both steps scale the whole size, so the
        // proportions hold.
        if (size.height() > rect.height())
            size *= rect.height() / size.height();
        if (size.width() > rect.width())
            size *= rect.width() / size.width();
        // Every position other than Right puts the image at the left edge.
        const bool right = config()->legendImageType() == PLPrintImagePosition::Right;
        const QRectF target(right ? rect.right() - size.width() : rect.x(), rect.y(), size.width(), size.height());
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(1);
        painter.drawImage(target, image->image());
        painter.restore();
        if (right)
            textArea.setRight(textArea.right() - size.width());
        else
            textArea.setLeft(textArea.left() + size.width());
    }
    // The image can use up the width: in an 80 point rect with an 80 point image, 80 - 3 - 80
    // leaves -3, and the text is skipped.
    if (const QTextDocument* text = config()->legendText(); text && !text->isEmpty() && textArea.width() > 0)
        drawTextInRect(painter, *text, textArea);
}

void PLPrintView::drawLegendInRect(QPainter&, const PLDrawContext&, const QRectF&)
{ }
void PLPrintView::drawContentInRect(QPainter&, const PLDrawContext&, const QRectF&, uint64_t, uint64_t)
{ }

// Puts the results of the last layout back to a one-page grid without page data. m_curPage is
// deliberately not touched, so a new layout stays on the same page as long as that page still
// exists.
void PLPrintView::resetLayout()
{
    m_marginLeft = m_marginRight = m_marginTop = m_marginBottom = 0;
    m_pageRect = m_printableRect = m_contentRect = m_headerRect = m_footerRect = m_legendRect = m_legendTextRect
        = QRectF();
    m_headerImageRect = m_footerImageRect = QRectF();
    m_headerRects = m_footerRects = {};
    m_pagesToSkip = m_pageIndex = 0;
    m_pagesHorizontal = m_pagesVertical = 1;
    m_scaleFactor = 1.0;
    m_pages.clear();
    // Points at an element of m_pages, so it must not survive the clearing of that list.
    m_currentPageData = nullptr;
    m_pageMap.clear();
    m_hadError = m_hadPaperSizeError = m_hadRepeatingColumnsError = false;
    m_lastErrorMsg.clear();
    m_printBorderType = 1;
}

// Computes the geometry from the outside in, and the order matters: paper, margins, scale, then
// header, footer and legend, each cut from the content rect the step before left, and last the
// page grid. An error ends the layout early with the page list emptied and the message and needed
// size kept for display.
void PLPrintView::calculateLayout()
{
    resetLayout();
    if (!m_config) {
        tile();
        return;
    }
    PLPrintInfo& settings = *m_config;
    prepareData();

    m_printBorderType = uint64_t(settings.printBorderType());
    // Border type 2 needs a view that can have outer borders; others fall back to type 1, the
    // plain box built in tile().
    if (m_printBorderType == 2 && !canHaveOuterBorders())
        m_printBorderType = 1;

    const QSizeF paper = settings.paperSize();
    m_pageRect = QRectF(QPointF(0, 0), paper);
    m_printableRect = m_pageRect;
    m_marginLeft = settings.marginLeft();
    m_marginRight = settings.marginRight();
    m_marginTop = settings.marginTop();
    m_marginBottom = settings.marginBottom();

    // Records both error flags, the size that would be enough and a message ending in that size.
    const auto paperSizeError = [this](const QSizeF& needed) {
        m_hadError = m_hadPaperSizeError = true;
        m_neededSize = needed;
        m_lastErrorMsg = PLLocalizedString(printViewStringsTable, QStringLiteral("PageSizeToSmallErrorMsg"))
            + localizedPaperSizeLabel(needed);
        m_pages.clear();
        // No page exists after a failed layout: the preview shows the first.
        m_curPage = m_currentPageNumber = m_curPageHorizontal = m_curPageVertical = 0;
    };
    const QSizeF minimum = minimumPageSize();
    // Compared with the whole paper, before margins are taken off.
    if (minimum.width() > paper.width() || minimum.height() > paper.height()) {
        paperSizeError(minimum);
        return;
    }
    // The settings only check each value for itself: margins, header, footer and legend together may leave
    // no content area, which no page can be laid out in.
    const auto contentLeft = [&](const QRectF& content) {
        if (content.width() > 0 && content.height() > 0)
            return true;
        // Asks for the paper enlarged by what the content lacks to reach one point. With a paper
        // height of 842 and a content height of -20, the needed height is 842 + 21 = 863, or the
        // minimum if that is larger. A side with enough room adds 0 and keeps the paper's size.
        paperSizeError(QSizeF(std::max(minimum.width(), paper.width() + std::max(0.0, 1 - content.width())),
            std::max(minimum.height(), paper.height() + std::max(0.0, 1 - content.height()))));
        return false;
    };

    m_printableRect = m_pageRect.adjusted(m_marginLeft, m_marginTop, -m_marginRight, -m_marginBottom);
    m_contentRect = m_printableRect;
    // Checked for the margins alone first, so the fit calculation below starts from a positive
    // area. The second check follows once header, footer and legend are taken off.
    if (!contentLeft(m_contentRect))
        return;

    const PLPrintContentScaleType fit = settings.contentScaleType();
    if (fit == PLPrintContentScaleType::FitBoth || fit == PLPrintContentScaleType::FitWidth
        || fit == PLPrintContentScaleType::FitHeight) {
        // A computed scale is neither undoable nor announced.
        {
            // This view observes the same settings, so an announced change could come back through
            // onPrintInfoDidChange() while the layout is still running.
            PLQuietScope quiet(settings);
            settings.setContentScaling(calculateScaleForFitToPage());
        }
        if (m_hadError)
            return;
    }

    // Read after the fit step, so it holds the computed scale when the content is fitted to the
    // page.
    m_scaleFactor = settings.contentScaling();
    m_headerHeight = settings.headerHeight();
    m_footerHeight = settings.footerHeight();
    m_legendHeight = settings.legendHeight();

    // All three strips start with zero height across the printable width and get a height below if
    // they are shown.
    m_headerRect = m_footerRect = m_legendRect = QRectF(m_printableRect.topLeft(), QSizeF(m_printableRect.width(), 0));
    m_legendTextRect = m_legendRect;
    const double legendTextWidth = settings.legendTextWidth();
    // setX() moves the left edge and keeps the right one. With a printable width from 40 to 555
    // and a text width of 100, the text column spans 40 to 140 and the legend 140 to 555.
    m_legendRect.setX(m_legendRect.x() + legendTextWidth);
    m_legendTextRect.setWidth(legendTextWidth);

    if (settings.drawsHeader() && m_headerHeight > 0) {
        m_headerRect.setHeight(m_headerHeight);
        // setY() keeps the bottom edge, so this shortens the content from the top; setHeight()
        // below shortens it from the bottom.
        m_contentRect.setY(m_contentRect.y() + m_headerHeight);
        calculateHeaderRects();
    }
    if (settings.drawsFooter() && m_footerHeight > 0) {
        m_footerRect
            = QRectF(m_footerRect.x(), m_contentRect.bottom() - m_footerHeight, m_footerRect.width(), m_footerHeight);
        m_contentRect.setHeight(m_contentRect.height() - m_footerHeight);
        calculateFooterRects();
    }
    // Runs after the footer is cut off, which places the legend directly above it. With a
    // printable area from 40 to 800, header 50, footer 30 and legend 100, the footer takes 770 to
    // 800, the legend 670 to 770 and the content 90 to 670.
    if (effectiveLegendPrintType() == PLLegendPrintType::EveryPage && hasLegend() && m_legendHeight > 0) {
        const double y = m_contentRect.bottom() - m_legendHeight;
        m_legendRect = QRectF(m_legendRect.x(), y, m_legendRect.width(), m_legendHeight);
        m_legendTextRect = QRectF(m_legendTextRect.x(), y, m_legendTextRect.width(), m_legendHeight);
        m_contentRect.setHeight(m_contentRect.height() - m_legendHeight);
    } else if (legendHasOwnPage()) {
        // A legend on its own page fills the space between header and footer. The empty text rect
        // makes drawLegendPage() leave out the text column.
        m_legendRect = m_contentRect;
        m_legendTextRect = QRectF();
    }
    if (!contentLeft(m_contentRect))
        return;

    printViewWillBeginCalculatingPages();
    // Columns are counted before rows, and either count can end in an error, so the flag is tested
    // after each.
    m_pagesHorizontal = calculateHorizontalPages();
    if (m_hadError)
        return;
    m_pagesVertical = calculateVerticalPages();
    if (m_hadError)
        return;

    // Walks the pages in grid order, which keeps the page map sorted. When empty pages are
    // printed, this loop adds nothing to the map or to the skip count.
    if (!settings.printEmptyPages()) {
        for (const PLPrintPage& page : m_pages)
            addPage(page);
    }
    // A grid of 3 x 2 with two empty pages and a legend page gives 6 - 2 + 1 = 5. The minimum
    // keeps the unsigned subtraction from wrapping.
    m_pageCount = m_pagesVertical * m_pagesHorizontal - std::min(m_pagesToSkip, m_pagesVertical * m_pagesHorizontal)
        + (legendHasOwnPage() ? 1 : 0);
    if (m_curPage >= m_pageCount && m_pageCount > 0)
        moveTo(m_pageCount - 1);
    tile();
}

// The running index is raised for empty pages too, so the map stores one-based grid positions. For
// full, empty, full it becomes {1, 3} with one page skipped.
void PLPrintView::addPage(const PLPrintPage& page)
{
    ++m_pageIndex;
    if (page.isEmpty()) {
        ++m_pagesToSkip;
        return;
    }
    m_pageMap.push_back(m_pageIndex);
}

void PLPrintView::calculateHeaderRects()
{
    calculateColumns(m_headerRect, *m_config, true);
}

void PLPrintView::calculateFooterRects()
{
    calculateColumns(m_footerRect, *m_config, false);
}

// Splits a header or footer strip into an image rect and up to three text columns. The area is
// passed by value because it is narrowed here by the image, while the strip itself must keep its
// full width for clipping and borders.
void PLPrintView::calculateColumns(QRectF area, const PLPrintInfo& settings, bool header)
{
    QRectF& imageRect = header ? m_headerImageRect : m_footerImageRect;
    std::array<QRectF, 3>& rects = header ? m_headerRects : m_footerRects;
    imageRect = QRectF();
    rects = {};
    const PLImagePtr& image = header ? settings.headerImage() : settings.footerImage();
    const PLPrintImagePosition position = header ? settings.headerImageType() : settings.footerImageType();
    if (image && !image->image().isNull()) {
        const double iw = image->image().width();
        const double ih = image->image().height();
        const double W = area.width();
        const double H = area.height();
        // Fitted to the height first, then to the width.
        const double fh = H < ih ? H / ih : 1.0;
        const double sw = fh * iw;
        const double fw = W < sw ? W / sw : 1.0;
        const double width = std::min(W, sw);
        const double height = fw * std::min(H, ih);
        if (position == PLPrintImagePosition::Right) {
            imageRect = QRectF(area.x() + W - width, area.y(), width, height);
        } else {
            imageRect = QRectF(area.x(), area.y(), width, height);
            // The width is rounded up so the text starts on or after the image's edge, not inside
            // it.
            area.setX(area.x() + std::ceil(width));
        }
        area.setWidth(W - std::ceil(width));
    }
    // Capped at three, the size of the rect array. With zero columns the image rect is already
    // set, and returning here avoids dividing by zero below.
    const uint64_t n = std::min<uint64_t>(header ? settings.headerColumns() : settings.footerColumns(), 3);
    if (n == 0)
        return;
    const QRectF inset = area.adjusted(1.5, 1.5, -1.5, -1.5);
    // Columns are 7 points apart and have whole widths. For an area 520 wide and three columns,
    // the inset is 517 and each width is floor((517 - 14) / 3) = 167.
    const double width = std::floor((inset.width() - 7.0 * double(n - 1)) / double(n));
    double x = inset.x();
    for (uint64_t k = 0; k < n; ++k) {
        QRectF column(x, inset.y(), width, inset.height());
        // The last column takes up what rounding left over and ends 2 points before the area's
        // right edge. In the 520 point example it starts at 349.5 and gets 168.5 instead of 167.
        if (k == n - 1 && area.x() + area.width() > x + width)
            column.setWidth(area.x() + area.width() - x - 2);
        rects[k] = column;
        x += width + 7;
    }
}

// Derives the zoomed frame size and the border paths from the finished layout, without counting
// pages. The paths stay in unzoomed page points.
void PLPrintView::tile()
{
    const double zoom = m_config ? m_config->uiScaleFactor() : 1.0;
    const QSizeF size = zoom == 1.0 ? m_pageRect.size() : m_pageRect.size() * zoom;
    if (size != m_frameSize)
        m_frameSize = size;

    m_borderPath = QPainterPath();
    if (m_printBorderType == 1 && m_config) {
        QRectF r = m_printableRect;
        if (m_config->drawsHeader() && m_headerHeight > 0) {
            // With a header border the box encloses the header and a line is added below it;
            // without one the box starts beneath the header. The footer is handled the same way
            // from the other end.
            if (m_config->drawsHeaderBorder()) {
                m_borderPath.moveTo(m_headerRect.left(), m_headerRect.bottom());
                m_borderPath.lineTo(m_headerRect.right(), m_headerRect.bottom());
            } else {
                r.setY(r.y() + m_headerHeight);
            }
        }
        if (m_config->drawsFooter() && m_footerHeight > 0) {
            if (m_config->drawsFooterBorder()) {
                m_borderPath.moveTo(m_footerRect.left(), m_footerRect.top());
                m_borderPath.lineTo(m_footerRect.right(), m_footerRect.top());
            } else {
                r.setHeight(r.height() - m_footerHeight);
            }
        }
        m_borderPath.addRect(r);
    }
    m_printableRectPath = QPainterPath();
    m_printableRectPath.addRect(m_printableRect);
}

// Lays out again only when the settings ask for it and otherwise just tiles. Both notifications
// are sent in either case, around the update.
void PLPrintView::onPrintInfoDidChange()
{
    auto& center = PLNotificationCenter::defaultCenter();
    center.post(PLPrintViewWillChange, this);
    if (m_config && m_config->needsRebuild())
        calculateLayout();
    else
        tile();
    center.post(PLPrintViewDidChange, this);
}

void PLPrintView::postDidChange()
{
    PLNotificationCenter::defaultCenter().post(PLPrintViewDidChange, this);
}

// Navigation

bool PLPrintView::legendHasOwnPage() const
{
    return m_config && effectiveLegendPrintType() == PLLegendPrintType::OwnPage && hasLegend();
}

// Despite the name this is a count, one past the last valid index. Adding the skipped pages back
// turns the printed count into grid positions: 5 printed and 2 skipped give 7, with the 3 x 2 grid
// at 0 to 5 and the legend page at 6.
uint64_t PLPrintView::lastGridPageIndex() const
{
    return m_pageCount + m_pagesToSkip;
}

// Selects a page without a range check or a notification; setCurPage() adds both. Pages run row by
// row, so index 4 in a grid three wide is row 1, column 1. A legend page at index 6 behind two
// rows gets row 2, which lies outside the grid.
void PLPrintView::moveTo(uint64_t page)
{
    m_curPage = page;
    m_currentPageNumber = printedPageNumberForGridPage(page);
    // A view without page data answers no columns; there is no row or column to derive then.
    if (m_pagesHorizontal > 0) {
        m_curPageVertical = page / m_pagesHorizontal;
        m_curPageHorizontal = page % m_pagesHorizontal;
    }
}

// Indexes past the grid and legend page are ignored without a notification. Empty pages can be
// selected.
void PLPrintView::setCurPage(uint64_t page)
{
    if (page >= lastGridPageIndex())
        return;
    moveTo(page);
    postDidChange();
}

// Changes the column and keeps the row, then derives page index and printed number from both so
// that all four stay in step.
void PLPrintView::setCurPageHorizontal(uint64_t column)
{
    if (column >= m_pagesHorizontal)
        return;
    m_curPageHorizontal = column;
    m_curPage = column + m_curPageVertical * m_pagesHorizontal;
    m_currentPageNumber = printedPageNumberForGridPage(m_curPage);
    postDidChange();
}

void PLPrintView::setCurPageVertical(uint64_t row)
{
    if (row >= m_pagesVertical)
        return;
    m_curPageVertical = row;
    m_curPage = m_curPageHorizontal + row * m_pagesHorizontal;
    m_currentPageNumber = printedPageNumberForGridPage(m_curPage);
    postDidChange();
}

void PLPrintView::firstPage()
{
    if (m_curPage != 0)
        setCurPage(0);
}

void PLPrintView::lastPage()
{
    const uint64_t count = lastGridPageIndex();
    // The count is tested first because count - 1 would wrap for zero.
    if (count > 0 && m_curPage < count - 1)
        setCurPage(count - 1);
}

void PLPrintView::nextPage()
{
    if (m_curPage + 1 < lastGridPageIndex())
        setCurPage(m_curPage + 1);
}

void PLPrintView::priorPage()
{
    // The minimum pulls a current page beyond the grid back inside. With a count of zero the
    // unsigned subtraction wraps to the largest value, the minimum picks m_curPage - 1, and
    // setCurPage() rejects it.
    if (m_curPage > 0)
        setCurPage(std::min(m_curPage - 1, lastGridPageIndex() - 1));
}

// Steps within the row and does not wrap to the next one. From the last column it goes to the
// legend page, whose index follows the last entry of m_pages. On the legend page the row and
// column steps do nothing; priorPage() and firstPage() lead back.
void PLPrintView::nextHorizontalPage()
{
    if (m_pagesHorizontal == 0 || isLegendPage())
        return;
    if (m_curPageHorizontal + 1 < m_pagesHorizontal)
        setCurPageHorizontal(m_curPageHorizontal + 1);
    else if (legendHasOwnPage())
        setCurPage(m_pages.size());
}

void PLPrintView::priorHorizontalPage()
{
    if (m_pagesHorizontal == 0 || isLegendPage())
        return;
    if (m_curPageHorizontal > 0)
        setCurPageHorizontal(m_curPageHorizontal - 1);
}

void PLPrintView::nextVerticalPage()
{
    if (m_pagesHorizontal == 0 || isLegendPage())
        return;
    if (m_curPageVertical + 1 < m_pagesVertical)
        setCurPageVertical(m_curPageVertical + 1);
    else if (legendHasOwnPage())
        setCurPage(m_pages.size());
}

void PLPrintView::priorVerticalPage()
{
    if (m_pagesHorizontal == 0 || isLegendPage())
        return;
    if (m_curPageVertical > 0)
        setCurPageVertical(m_curPageVertical - 1);
}

// Returns a zero-based number. With the map {1, 3}, grid page 2 looks up 3 and gets number 1. The
// empty grid page 1 looks up 2 and also gets 1, the number of the next printed page. A legend page
// at index 3 lies past the map's end and gets 2.
uint64_t PLPrintView::printedPageNumberForGridPage(uint64_t page) const
{
    if (m_pagesToSkip == 0)
        return page;
    // The map holds the one-based grid indexes of the printed pages in order: the printed pages before this one.
    return uint64_t(std::lower_bound(m_pageMap.begin(), m_pageMap.end(), page + 1) - m_pageMap.begin());
}

// The legend page and a view without pages do not count as empty.
bool PLPrintView::isCurrentPageEmpty() const
{
    if (m_pages.empty() || m_curPage >= m_pages.size())
        return false;
    return m_pages[m_curPage].isEmpty();
}

bool PLPrintView::isLegendPage() const
{
    return legendHasOwnPage() && m_curPage >= m_pages.size();
}

// Takes a one-based page number, with 0 treated as 1, and selects that page as a side effect, so a
// following drawPage() paints it. The rect is the same for every page. No notification is sent.
QRectF PLPrintView::rectForPage(uint64_t page)
{
    const uint64_t n = std::max<uint64_t>(page, 1);
    const uint64_t gridPages = m_pagesHorizontal * m_pagesVertical;
    // Pages counted with empty ones skipped are found through the map; a number beyond the printed grid
    // pages is the legend page where there is one, else the last printed page.
    const uint64_t printedGridPages = m_pagesToSkip > 0 ? uint64_t(m_pageMap.size()) : gridPages;
    uint64_t grid = 0;
    // With the map {1, 3}, printed page 2 is found at entry 1 and leads to grid index 2.
    if (n <= printedGridPages)
        grid = m_pagesToSkip > 0 ? m_pageMap[n - 1] - 1 : n - 1;
    else if (legendHasOwnPage())
        grid = m_pages.size();
    else if (printedGridPages > 0)
        grid = m_pagesToSkip > 0 ? m_pageMap.back() - 1 : printedGridPages - 1;
    moveTo(grid);
    // moveTo() derives the number from the grid page; this restores the requested one, which
    // differs when the number lies beyond the last page.
    m_currentPageNumber = n - 1;
    return m_pageRect;
}

// Drawing

PLDrawContext PLPrintView::pageDrawContext() const
{
    return drawContextFor(m_printOperationActive ? PLDrawTarget::Paper : PLDrawTarget::PrintPreview);
}

// The theme is set before the context goes through withAttentionColor(), which therefore sees the
// paper's theme and not the default one.
PLDrawContext PLPrintView::drawContextFor(PLDrawTarget target) const
{
    PLDrawContext context = target == PLDrawTarget::Paper ? PLDrawContext::paper(m_scaleFactor)
                                                          : PLDrawContext::printPreview(m_scaleFactor);
    if (m_config)
        context.theme = m_config->usedTheme();
    // The paper's colours are values of the drawing: the attention colour of the paper's theme travels with it.
    const PLProject* project = this->project();
    if (const PLContentViewDisplayConfig* cfg = project ? project->currentConfig() : nullptr)
        context = cfg->withAttentionColor(context);
    return context;
}

QString PLPrintView::paperTheme() const
{
    return themeNameForIndex(m_config ? m_config->usedTheme() : 0);
}

// Paints the current page in page points. The background comes first and the borders last, so that
// lines lie over the content. Without a config nothing is painted.
void PLPrintView::drawPage(QPainter& painter)
{
    if (!m_config)
        return;
    const PLPrintInfo& settings = *m_config;
    const PLProject* project = this->project();
    // Row and column stay 0 on the legend page, whose derived position lies outside the grid.
    uint64_t h = 0;
    uint64_t v = 0;
    m_currentPageData = nullptr;
    if (m_curPage < m_pages.size()) {
        h = m_curPageHorizontal;
        v = m_curPageVertical;
        m_currentPageData = &m_pages[m_curPage];
    }
    const PLDrawContext context = pageDrawContext();
    painter.save();
    painter.fillRect(m_pageRect, printViewBackgroundColor(project, context));
    // A copy, because the legend's line is added for this drawing and must not pile up in the
    // stored path.
    QPainterPath border = m_borderPath;

    if (settings.drawsHeader() && m_headerHeight > 0) {
        painter.save();
        // Intersecting keeps a clip the caller has already set, such as the one in
        // printPreviewImage().
        painter.setClipRect(m_headerRect, Qt::IntersectClip);
        drawPageHeaderInRect(painter, m_headerRect, h, v);
        painter.restore();
    }
    if (effectiveLegendPrintType() == PLLegendPrintType::EveryPage && hasLegend() && m_legendHeight > 0) {
        painter.save();
        if (m_legendTextRect.width() > 0)
            drawLegendTextInRect(painter, context, m_legendTextRect);
        drawLegendInRect(painter, context, m_legendRect);
        painter.restore();
        border.moveTo(m_legendTextRect.left(), m_legendRect.top());
        border.lineTo(m_legendRect.right(), m_legendRect.top());
    }
    if (settings.drawsFooter() && m_footerHeight > 0) {
        painter.save();
        painter.setClipRect(m_footerRect, Qt::IntersectClip);
        drawPageFooterInRect(painter, m_footerRect, h, v);
        painter.restore();
    }

    painter.save();
    // One point wider on each side, so that lines centred on the content's edge are not cut in
    // half.
    painter.setClipRect(m_contentRect.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
    if (isLegendPage())
        drawLegendPage(painter, context);
    else if (m_currentPageData)
        drawContentInRect(painter, context, m_contentRect, h, v);
    painter.restore();

    const QColor gridColor = printViewGridColor(project, context);
    if (m_printBorderType == 1) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.strokePath(border, QPen(gridColor, context.gridLineWidth));
        painter.restore();
    } else if (m_printBorderType == 2) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Every page gets the dashed box, and solid lines are drawn over the sides that form the
        // outside of the whole grid. In a 3 x 2 grid, the page at column 0, row 0 gets left and
        // top, and the one at column 2, row 1 gets right and bottom. The dash lengths count in pen
        // widths, here 2 points each.
        QPen dashed(gridColor, 1.0);
        dashed.setDashPattern({ 2, 2 });
        dashed.setDashOffset(0);
        painter.strokePath(m_printableRectPath, dashed);
        const QRectF r = m_printableRect;
        QPainterPath edges;
        if (h == 0) {
            edges.moveTo(r.topLeft());
            edges.lineTo(r.bottomLeft());
        }
        if (v == 0) {
            edges.moveTo(r.topLeft());
            edges.lineTo(r.topRight());
        }
        if (h + 1 == m_pagesHorizontal) {
            edges.moveTo(r.topRight());
            edges.lineTo(r.bottomRight());
        }
        if (v + 1 == m_pagesVertical) {
            edges.moveTo(r.bottomLeft());
            edges.lineTo(r.bottomRight());
        }
        painter.strokePath(edges, QPen(gridColor, context.gridLineWidth));
        painter.restore();
    }
    painter.restore();
}

void PLPrintView::drawLegendPage(QPainter& painter, const PLDrawContext& context)
{
    if (m_legendTextRect.width() > 0)
        drawLegendTextInRect(painter, context, m_legendTextRect);
    drawLegendInRect(painter, context, m_legendRect);
}

// The rect is not used: image and columns were placed by calculateColumns() during layout. The
// same holds for the footer.
void PLPrintView::drawPageHeaderInRect(QPainter& painter, const QRectF&, uint64_t, uint64_t)
{
    drawHeaderOrFooter(painter, true);
}

void PLPrintView::drawPageFooterInRect(QPainter& painter, const QRectF&, uint64_t, uint64_t)
{
    drawHeaderOrFooter(painter, false);
}

// Needs a config, which drawPage() has checked, and rects laid out for the same settings. The
// column count is capped at three as in the layout, so both agree on which rects are filled.
void PLPrintView::drawHeaderOrFooter(QPainter& painter, bool header)
{
    const PLPrintInfo& settings = *m_config;
    const PLImagePtr& image = header ? settings.headerImage() : settings.footerImage();
    const QRectF imageRect = header ? m_headerImageRect : m_footerImageRect;
    if (image && !image->image().isNull() && !imageRect.isEmpty()) {
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(1.0);
        painter.drawImage(imageRect, image->image());
        painter.restore();
    }
    const uint64_t n = std::min<uint64_t>(header ? settings.headerColumns() : settings.footerColumns(), 3);
    const std::array<QRectF, 3>& rects = header ? m_headerRects : m_footerRects;
    const QTextDocument* left = header ? settings.headerLeftText() : settings.footerLeftText();
    const QTextDocument* middle = header ? settings.headerMiddleText() : settings.footerMiddleText();
    const QTextDocument* right = header ? settings.headerRightText() : settings.footerRightText();
    for (uint64_t k = 0; k < n; ++k) {
        // Two columns print the left and the right text.
        const QTextDocument* text = k == 0 ? left : k == 1 ? (n > 2 ? middle : right) : right;
        if (text)
            drawTextInRect(painter, *text, rects[k]);
    }
}

// Paints just the content area, with its top left corner at the origin, and uses the preview
// context even while a print operation is active. The flag marks the drawing as a preview for its
// duration and must be cleared on the way out.
void PLPrintView::drawPreviewContentInRect(QPainter& painter, const QRectF& rect)
{
    if (m_pages.empty() || !m_config)
        return;
    m_drawingPrintPreview = true;
    const PLDrawContext context = drawContextFor(PLDrawTarget::PrintPreview);
    // Filled before scaling, since the rect is in the painter's own coordinates and not in page
    // points.
    painter.fillRect(rect, printViewBackgroundColor(project(), context));
    painter.save();
    painter.scale(m_config->uiScaleFactor(), m_config->uiScaleFactor());
    // Follows the scaling, so the offset is in page points. At zoom 2 with the content at (40,
    // 90), the page point (50, 100) lands at (20, 20). The legend page fits this offset as well,
    // because its rect is the content rect.
    painter.translate(-m_contentRect.topLeft());
    if (m_curPage >= m_pages.size()) {
        m_currentPageData = nullptr;
        if (legendHasOwnPage())
            drawLegendPage(painter, context);
    } else {
        m_currentPageData = &m_pages[m_curPage];
        drawContentInRect(painter, context, m_contentRect, m_curPageHorizontal, m_curPageVertical);
    }
    painter.restore();
    m_drawingPrintPreview = false;
}

// Does not ask for page data, so the legend strip can be painted even when m_pages is empty.
void PLPrintView::drawPreviewLegendInRect(QPainter& painter, const QRectF& rect)
{
    if (!m_config)
        return;
    m_drawingPrintPreview = true;
    const PLDrawContext context = drawContextFor(PLDrawTarget::PrintPreview);
    painter.fillRect(rect, printViewBackgroundColor(project(), context));
    painter.save();
    painter.scale(m_config->uiScaleFactor(), m_config->uiScaleFactor());
    painter.translate(-m_legendRect.topLeft());
    // The legend draws where it stands on the page, in the size the strip shows.
    drawLegendInRect(painter, context, QRectF(m_legendRect.topLeft(), rect.size()));
    painter.restore();
    m_drawingPrintPreview = false;
}

// Returns the current page's content area as a PDF document, or an empty array when the area has
// no size.
QByteArray PLPrintView::printPreviewImage()
{
    QRectF area = m_contentRect;
    const double scaling = m_config ? m_config->contentScaling() : 1.0;
    if (scaling != 1.0)
        area = QRectF(area.x() * scaling, area.y() * scaling, area.width() * scaling, area.height() * scaling);
    if (area.width() <= 0 || area.height() <= 0)
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // At 72 dots per inch one painter unit equals one point, the unit of the page geometry.
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(
            QPageSize(area.size(), QPageSize::Point), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
        // Declared after the writer so that it ends first. Both must be gone before the data is
        // returned, because the PDF is completed when painting ends.
        QPainter painter(&writer);
        painter.translate(-area.topLeft());
        painter.setClipRect(area);
        drawPage(painter);
    }
    return data;
}

// Paper-size labels

double PLPrintView::localizedPaperSizeFromPoints(double points)
{
    const double unit = PLPrintInfo::lengthUnit();
    if (unit == 72.0)
        return points / 72.0;
    return printViewRoundHalfAway(points / unit * 10.0);
}

static QString printViewPaperSizeLabel(const QSizeF& size, const QString& format)
{
    const double unit = PLPrintInfo::lengthUnit();
    const auto side = [unit](double points) {
        // A tenth of the unit is added before rounding. With the unit of 28.35 points, 595 points
        // become 597.8 and the label shows 211 instead of 210.
        return PLNumberFormatter::decimalFormatter().stringFromNumber(
            printViewRoundHalfAway(PLPrintView::localizedPaperSizeFromPoints(points + 0.1 * unit)));
    };
    // All four values go into one arg() call, which replaces the markers in a single pass, so a
    // percent sign in the localized prefix is not taken for a marker.
    return format.arg(PLLocalizedString(printViewStringsTable, QStringLiteral("MinPageSizePrefix")), side(size.width()),
        side(size.height()), unit == 72.0 ? QStringLiteral("in") : QStringLiteral("mm"));
}

// The leading space and the brackets let the label be appended straight to the error message; the
// popover form has neither.
QString PLPrintView::localizedPaperSizeLabel(const QSizeF& size)
{
    return printViewPaperSizeLabel(size, QStringLiteral(" (%1 %2 x %3 %4)"));
}

QString PLPrintView::localizedPaperSizeLabelForPopover(const QSizeF& size)
{
    return printViewPaperSizeLabel(size, QStringLiteral("%1 %2 x %3 %4"));
}
