/*
 * Breaks a table of columns and rows into a grid of printed pages and paints one page at a time.
 * prepareData picks the rows and the paper's styles, calculateHorizontalPages spreads the columns
 * over pages side by side, and calculateVerticalPages then spreads the rows downwards, creating
 * the page rectangles from the horizontal result, so the three have to run in that order.
 * drawContentInRect only reads this stored layout, by page index. The cells for each horizontal
 * page are made on first use and dropped when the rows or columns are laid out again. The lines
 * that close the table are gathered in one shared path and stroked at the end of the page.
 */
#include "printing/views/PLPrintTableView.h"

#include "grid/PLGridRenderer.h"
#include "grid/cells/PLFixedVerticalCell.h"
#include "grid/cells/PLGridCellFactory.h"
#include "grid/cells/PLHeaderGridCell.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLEntry.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLIndexSet.h"
#include "platform/PLLocalizedString.h"
#include "printing/PLPrintInfo.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Halves away from zero, as every print length is rounded.
double printTableRound(double value)
{
    return std::round(value);
}

// The smallest scale a fit mode gives: below it fonts would print at size 0.
constexpr double printTableMinimumFitScale = 0.01;

} // namespace

// Creation

PLPrintTableView::PLPrintTableView(PLDocument* document, std::shared_ptr<const PLPrintTableGeometry> geometry)
    : PLPrintView(document)
    , m_geometry(geometry ? std::move(geometry) : std::make_shared<const PLPrintTableGeometry>())
{
    // A null geometry has been replaced by an empty one in the initializer list, so the methods
    // here use m_geometry without a check. The number column is not part of the geometry's
    // columns: it is built here once and put in front of them when the settings ask for it.
    m_numberColumn.identifier = NumberColumnIdentifier;
    auto header = std::make_shared<PLHeaderGridCell>();
    header->setIdentifier(NumberColumnIdentifier);
    header->setCellStyle(m_geometry->headerStyle.get());
    auto data = std::make_shared<PLFixedVerticalCell>();
    data->setIdentifier(NumberColumnIdentifier);
    data->setIsEditable(false);
    m_numberColumn.headerCell = header;
    m_numberColumn.dataCell = data;
    // The width is cut to a whole number, so 24.7 gives 24. The lower bound of 0 matters because
    // converting a negative double to an unsigned type is undefined.
    m_numberColumn.width = uint64_t(std::max(0.0, std::trunc(m_geometry->unscaledIndikatorWidth)));
    m_linePath.setFillRule(Qt::WindingFill);
    // The cells and the renderer get only the raw pointer, so this member has to hold the style
    // for as long as they use it. Whoever replaces it must hand the new pointer on, as prepareData
    // does.
    m_paperHeaderStyle = m_geometry->headerStyle;
    m_gridRenderer.setDocument(m_geometry->document);
    m_gridRenderer.setDisplayConfig(m_geometry->displayConfig);
    m_gridRenderer.setHeaderStyle(m_paperHeaderStyle.get());
}

PLPrintTableView::~PLPrintTableView() = default;

// The new view shares the geometry but takes over none of the rows, columns or pages laid out
// here. It has to go through its own layout before it can draw the table.
std::unique_ptr<PLPrintView> PLPrintTableView::printViewForPrinting() const
{
    auto view = std::make_unique<PLPrintTableView>(document(), m_geometry);
    view->setPrintOperationActive(true);
    return view;
}

// Columns

QString PLPrintTableView::captionForColumnWithName(const QString& name) const
{
    const PLGridViewDisplayConfig* config = m_geometry->displayConfig;
    const PLColumnDescriptionPtr column = config ? config->columnDescriptionForColumnWithName(name) : nullptr;
    return column ? column->caption() : QString();
}

// The kind is found by comparing the address of the configuration's catalogue with the three known
// ones. Task is also returned when there is no match, so callers must test known before they use
// the result.
PLEntryType PLPrintTableView::columnCatalogueKind(bool* known) const
{
    *known = false;
    const PLGridViewDisplayConfig* config = m_geometry->displayConfig;
    if (!config)
        return PLEntryType::Task;
    const PLGridColumnClass* catalogue = &config->gridColumnsClass();
    *known = true;
    if (catalogue == &PLGridTaskColumns::gridClass())
        return PLEntryType::Task;
    if (catalogue == &PLGridResourceColumns::gridClass())
        return PLEntryType::Resource;
    if (catalogue == &PLGridAssignmentColumns::gridClass())
        return PLEntryType::Assignment;
    *known = false;
    return PLEntryType::Task;
}

// Gives an empty list when the catalogue is unknown or there are no settings. The three methods
// below that change the list do nothing in the same cases, so the caller gets no sign that a
// change was dropped.
QStringList PLPrintTableView::repeatingColumns() const
{
    bool known = false;
    const PLEntryType kind = columnCatalogueKind(&known);
    return known && config() ? config()->repeatingColumns(kind) : QStringList();
}

void PLPrintTableView::addRepeatingColumn(const QString& identifier)
{
    bool known = false;
    const PLEntryType kind = columnCatalogueKind(&known);
    if (known && config())
        config()->addRepeatingColumn(kind, identifier);
}

void PLPrintTableView::removeRepeatingColumnsAtIndexes(const PLIndexSet& indexes)
{
    bool known = false;
    const PLEntryType kind = columnCatalogueKind(&known);
    if (known && config())
        config()->removeRepeatingColumnsAtIndexes(kind, indexes);
}

void PLPrintTableView::moveRepeatingColumnsAtIndexes(const PLIndexSet& indexes, qsizetype toIndex)
{
    bool known = false;
    const PLEntryType kind = columnCatalogueKind(&known);
    if (known && config())
        config()->moveRepeatingColumnsAtIndexes(kind, indexes, toIndex);
}

// Removes the repeating columns from the point where their running width reaches half of the
// content width. With a content width of 500 and printed widths 100, 120, 80 and 40 the sums are
// 100, 220, 300 and 340, so the third and fourth go. It needs the columns of the last
// calculateHorizontalPages, which keeps them even when it reports an error.
void PLPrintTableView::fixRepeatingColumns()
{
    // The repeating columns of the last layout stand at the indexes of the settings' list that they were
    // built from (unknown identifiers are skipped there), so the indexes to remove are the list's.
    const QStringList list = repeatingColumns();
    const double half = contentRect().width() / 2;
    double sum = 0;
    PLIndexSet remove;
    size_t fixed = 0;
    for (qsizetype index = 0; index < list.size() && fixed < m_fixedColumns.size(); ++index) {
        // An entry of the list that has no laid-out column moves only the list index on, which
        // keeps the two sequences in step.
        if (m_fixedColumns[fixed].identifier != list[index])
            continue;
        sum += double(m_fixedPrintWidths[fixed]);
        ++fixed;
        if (sum >= half)
            remove.add(uint64_t(index));
    }
    // The indexes are gathered first and removed in one call, because removing them one by one
    // would shift the later ones.
    if (remove.count() > 0)
        removeRepeatingColumnsAtIndexes(remove);
}

void PLPrintTableView::buildPrintedColumns()
{
    collectPrintedColumns(m_printedColumns, m_lastColumnPrintedWidth);
}

// Hands its result back through the parameters, so the fit calculations can ask for the printed
// columns without disturbing those of the current layout. The last column's printed width is
// returned apart from its own width because it may be cut.
void PLPrintTableView::collectPrintedColumns(std::vector<PLPrintTableColumn>& printed, double& lastPrintedWidth) const
{
    printed.clear();
    lastPrintedWidth = 0;
    const PLPrintTableGeometry& g = *m_geometry;
    if (g.columns.empty())
        return;
    size_t last = g.columns.size() - 1;
    double lastWidth = double(g.columns[last].width);
    const double visible = g.onScreenWidth;
    // Beside a timeline the table is printed only as far as it shows on screen. With grid lines of
    // 1, on-screen widths of 100, 100 and 80 and a visible width of 250 the sums are 101, 202 and
    // 283. The third column is cut by 33, so 47 of its 80 show, and with an unscaled width of 160
    // it prints 160 * 47 / 80 = 94 wide.
    if (hasTimeline() && config() && !config()->showAllColumns() && visible > 0) {
        double sum = 0;
        for (size_t i = 0; i < g.columns.size(); ++i) {
            const double f = g.columns[i].frameWidth;
            sum += double(g.verticalLineWidth) + f;
            if (sum >= visible) {
                last = i;
                lastWidth = f > 0 ? printTableRound(double(g.columns[i].width) * (f - (sum - visible)) / f)
                                  : double(g.columns[i].width);
                break;
            }
        }
    }
    // The number column is added after the cut has been worked out, so it takes nothing from the
    // visible width.
    if (config() && config()->printNumberColumn())
        printed.push_back(m_numberColumn);
    printed.insert(printed.end(), g.columns.begin(), g.columns.begin() + qsizetype(last) + 1);
    // The visible width can end inside the grid line before the last column, which makes the cut
    // width slightly negative. It then counts as 0.
    lastPrintedWidth = std::max(0.0, lastWidth);
}

// The last column counts with its printed width instead of its own. Widths of 40, 100 and 160 with
// a last printed width of 94 give 234, and an empty list gives 0.
double PLPrintTableView::printedColumnsWidth(const std::vector<PLPrintTableColumn>& printed, double lastPrintedWidth)
{
    double sum = 0;
    for (size_t i = 0; i + 1 < printed.size(); ++i)
        sum += double(printed[i].width);
    if (!printed.empty())
        sum += lastPrintedWidth;
    return sum;
}

// Sizes

QSizeF PLPrintTableView::minimumContentSize() const
{
    const PLPrintTableGeometry& g = *m_geometry;
    const double scaling = config() ? config()->contentScaling() : 1.0;
    double width = 0;
    for (const PLPrintTableColumn& column : g.columns) {
        const double scaled = printTableRound(double(column.width) * scaling);
        if (scaled > 0)
            width = scaled;
    }
    width += printTableRound(g.unscaledIndikatorWidth * scaling);
    // The height is that of the header and one row of the greatest height, so a page of this size
    // can hold at least one row.
    const double height
        = printTableRound(g.unscaledHeaderHeight * scaling) + printTableRound(g.greatestRowHeight * scaling);
    return { width, height };
}

QSizeF PLPrintTableView::minimumPageSize() const
{
    const QSizeF content = minimumContentSize();
    if (!config())
        return content;
    return { content.width() + config()->marginLeft() + config()->marginRight(),
        content.height() + config()->marginTop() + config()->marginBottom() };
}

QSizeF PLPrintTableView::minimumContentSizeForFitToPage() const
{
    // Measures at scale 1 straight from the geometry's columns and rows, so it depends on neither
    // prepareData nor an earlier page layout. The margins are part of the result.
    const PLPrintTableGeometry& g = *m_geometry;
    const PLPrintInfo* settings = config().get();
    std::vector<PLPrintTableColumn> printed;
    double lastWidth = 0;
    collectPrintedColumns(printed, lastWidth);
    double width = printTableRound(printedColumnsWidth(printed, lastWidth));
    double height = minimumTableHeaderHeight();
    for (const PLRowInfo& row : g.rows)
        height += std::floor(double(row.rowHeight)) + double(g.horizontalLineWidth);
    if (settings) {
        width += settings->marginLeft() + settings->marginRight();
        height += settings->marginTop() + settings->marginBottom();
    }
    return { width, height };
}

QSizeF PLPrintTableView::minimumPageSizeForFitToPage() const
{
    // The margins are already in the content size, so only the heights of the header, footer and
    // legend are added here.
    const QSizeF content = minimumContentSizeForFitToPage();
    const PLPrintInfo* settings = config().get();
    if (!settings)
        return content;
    return { content.width(),
        content.height() + settings->headerHeight() + settings->footerHeight() + settings->legendHeight() };
}

double PLPrintTableView::calculatePageWidthForEndlessPaper() const
{
    // Reads the columns stored by buildPrintedColumns, which must have run before. Each column is
    // rounded on its own, as in the page layout, because the rounded sum can differ: three columns
    // of 25 at scale 0.5 take 13 each, 39 in all, while rounding 37.5 would give 38.
    const PLPrintTableGeometry& g = *m_geometry;
    const double scale = scaleFactor();
    double width = 0;
    for (size_t i = 0; i < m_printedColumns.size(); ++i) {
        const double w
            = i + 1 == m_printedColumns.size() ? m_lastColumnPrintedWidth : double(m_printedColumns[i].width);
        width += printTableRound(w * scale);
    }
    width += printTableRound(g.unscaledIndikatorWidth * scale) + marginLeft() + marginRight();
    return width;
}

double PLPrintTableView::calculatePageHeightForEndlessPaper() const
{
    const PLPrintTableGeometry& g = *m_geometry;
    double height = printTableRound(g.unscaledHeaderHeight * scaleFactor());
    for (const PLRowInfo& row : m_entries)
        height += scaledRowHeightForRowInfo(row) + double(g.horizontalLineWidth);
    return height + marginTop() + marginBottom();
}

// Rounds down, so a row of 17 at scale 0.75 is 12 high. The page layout and the search for a
// fitting scale both go through this method. If one of them rounded differently, rows that were
// found to fit could spill onto another page.
double PLPrintTableView::scaledRowHeightForRowInfo(const PLRowInfo& row) const
{
    return std::floor(double(row.rowHeight) * scaleFactor());
}

double PLPrintTableView::scaledMinimumRowHeightForRowInfo(const PLRowInfo& row) const
{
    return std::floor(double(row.minimumRowHeight()) * scaleFactor());
}

// Fit to page

double PLPrintTableView::neededHeightAtScale(double scale)
{
    // The row and summary heights read the view's current scale factor, so the tried scale is set
    // for the length of the measurement and the old one put back. An early return added in between
    // would leave the wrong scale behind.
    const PLPrintTableGeometry& g = *m_geometry;
    const double saved = scaleFactor();
    setScaleFactor(scale);
    const double tiers = double(std::max<uint64_t>(timelineRows(), 1));
    // The header is rounded per tier so that its tiers are equally high. A header of 40 at scale
    // 0.8 with 3 tiers gives 32 / 3, rounded to 11, so 33 and 1 more make 34.
    // calculateVerticalPages uses the same formula, and the two have to stay alike.
    double height = tiers * printTableRound(g.unscaledHeaderHeight * scale / tiers) + 1
        + (scale == 1.0 ? unscaledSummaryAreaHeight() : summaryAreaHeight());
    const double line = double(g.horizontalLineWidth);
    for (const PLRowInfo& row : g.rows)
        height += scaledRowHeightForRowInfo(row) + line;
    setScaleFactor(saved);
    return height;
}

double PLPrintTableView::heightScaleForAvailableHeight(double available, double neededAtOne)
{
    // The first guess is proportional, in whole hundredths: 700 available for 1000 needed gives
    // 70. It can be too large because grid lines do not shrink: a row of 20 with a line of 2 needs
    // 22 at scale 1 but 12, not 11, at scale 0.5. Hence the guess is measured before it is used.
    const int64_t estimate = int64_t(printTableRound(available / neededAtOne * 100));
    if (neededHeightAtScale(double(estimate) / 100) <= available)
        return double(estimate) / 100;
    // The needed height grows with the scale: the hundredths below the estimate whose rows fit form a
    // prefix. Find its end.
    int64_t low = 1;
    int64_t high = estimate - 1;
    int64_t found = 0;
    while (low <= high) {
        const int64_t middle = low + (high - low) / 2;
        if (available > neededHeightAtScale(double(middle) / 100)) {
            found = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    // If no hundredth below the estimate fits, the estimate itself is returned. The caller raises
    // the result to the minimum scale, which also covers an estimate of 0 or less.
    return found > 0 ? double(found) / 100 : double(estimate) / 100;
}

double PLPrintTableView::calculateScaleForFitToPage()
{
    const PLPrintInfo* settings = config().get();
    if (!settings)
        return 1.0;
    const PLPrintContentScaleType type = settings->contentScaleType();
    const double savedScale = scaleFactor();
    // The needed sizes are those at scale 1, so the page is measured at that scale too. Both ways
    // out below restore the saved factor.
    setScaleFactor(1.0);
    const QRectF content = contentRect();
    double available = content.height();
    if (settings->drawsHeader())
        available -= settings->headerHeight();
    if (settings->drawsFooter())
        available -= settings->footerHeight();
    if (settings->legendPrintType() != PLLegendPrintType::None)
        available -= settings->legendHeight();

    double widthScale = 1.0;
    if (type == PLPrintContentScaleType::FitBoth || type == PLPrintContentScaleType::FitWidth) {
        std::vector<PLPrintTableColumn> printed;
        double lastWidth = 0;
        collectPrintedColumns(printed, lastWidth);
        if (!m_geometry->columns.empty()) {
            const double needed = printedColumnsWidth(printed, lastWidth) + neededTimelineWidthForFitToPage();
            // Rounding down to hundredths keeps the columns from coming out too wide. A content
            // width of 523 for 700 needed is 0.747 and gives 0.74. Rounding to 0.75 would need
            // 525. The result can also be above 1, which enlarges a narrow table.
            widthScale = needed > 0 ? std::floor(content.width() / needed * 100) / 100 : 1.0;
        }
        if (type == PLPrintContentScaleType::FitWidth) {
            setScaleFactor(savedScale);
            return std::max(widthScale, printTableMinimumFitScale);
        }
    }
    const double neededAtOne = neededHeightAtScale(1.0);
    // Fitting the height alone starts from 1.0 and can therefore only shrink the table. When the
    // width is fitted as well, the smaller of the two scales wins.
    double result = type == PLPrintContentScaleType::FitHeight ? 1.0 : widthScale;
    if (neededAtOne > available)
        result = std::min(result, heightScaleForAvailableHeight(available, neededAtOne));
    setScaleFactor(savedScale);
    return std::max(result, printTableMinimumFitScale);
}

// Rows

void PLPrintTableView::prepareData()
{
    m_entries.clear();
    // The page cells carry the header style of the last preparation, so they must go before that
    // style is replaced below.
    m_pageCells.clear();
    // Pages show the sheet's styles as they are in the paper's theme; the sheet keeps its own.
    const QString theme = paperTheme();
    const PLGridViewDisplayConfig* display = m_geometry->displayConfig;
    m_paperHeaderStyle
        = display ? display->headerStyles().value(theme, m_geometry->headerStyle) : m_geometry->headerStyle;
    m_gridRenderer.setHeaderStyle(m_paperHeaderStyle.get());
    m_numberColumn.headerCell->setCellStyle(m_paperHeaderStyle.get());
    PLStyleManager* styles = project() ? project()->styleManager().get() : nullptr;
    m_gridRenderer.setStyleManager(styles);
    const PLPrintInfo* settings = config().get();
    // Without settings the range is AllEntries, so the filter below reaches the settings only when
    // they exist.
    const PLPrintEntryRangeType range = settings ? settings->printEntryRange() : PLPrintEntryRangeType::AllEntries;
    // The last row that is not an assignment, or null if that row was left out. An assignment is
    // printed only when it belongs to this owner, so it follows its task or resource. With an ID
    // range of 1 to 5, task 3 is printed with its assignments, while task 7 is dropped and its
    // assignments with it. This relies on assignments standing below their owner.
    const PLEntry* owner = nullptr;
    for (const PLRowInfo& row : m_geometry->rows) {
        bool printed = true;
        const PLEntry* entry = row.entry;
        if (range != PLPrintEntryRangeType::AllEntries && entry) {
            if (entry->entryType() == PLEntryType::Assignment) {
                const auto* assignment = static_cast<const PLAssignment*>(entry);
                printed = owner
                    && (owner == static_cast<const PLEntry*>(assignment->task())
                        || owner == static_cast<const PLEntry*>(assignment->resource()));
            } else {
                if (range == PLPrintEntryRangeType::DateRange) {
                    const PLDateTime start = entry->start();
                    // Only the start counts, and both limits are included. An entry that begins
                    // before the range and runs into it is left out.
                    printed = start >= settings->printRangeDateFrom() && start <= settings->printRangeDateTo();
                } else {
                    // The resource sheet numbers resources from 1.
                    const int64_t id = entry->ID() + (entry->entryType() == PLEntryType::Resource ? 1 : 0);
                    // The sign is tested before the conversion, since a negative ID would turn
                    // into a huge unsigned number. Both limits are included.
                    printed = id >= 0 && uint64_t(id) >= settings->printRangeIdFrom()
                        && uint64_t(id) <= settings->printRangeIdTo();
                }
                owner = printed ? entry : nullptr;
            }
        }
        if (printed) {
            // The page layout writes print heights into these rows, and the geometry is shared
            // with other views, so the view works on its own copies.
            m_entries.push_back(row.copy());
            if (styles)
                m_entries.back().rowStyle = styles->styleInTheme(row.rowStyle, theme);
        }
    }
}

// Pages

uint64_t PLPrintTableView::calculateHorizontalPages()
{
    m_fixedColumnsWidth = 0;
    m_horizontalTablePages = 1;
    m_pageCells.clear();
    m_horizontalPageData.clear();
    m_pageColumns.clear();
    m_fixedColumns.clear();
    m_fixedPrintWidths.clear();
    PLHorizontalPageDataItem item;
    std::vector<PLPrintTablePageColumn> columns;
    const PLPrintTableGeometry& g = *m_geometry;
    if (g.columns.empty()) {
        m_printedColumns.clear();
        // A table without columns still gets one empty item, because createPages makes one page
        // per item.
        m_horizontalPageData.push_back(item);
        m_pageColumns.push_back(columns);
        return 1;
    }
    buildPrintedColumns();
    const PLPrintInfo* settings = config().get();
    const double scale = scaleFactor();
    const double contentWidth = contentRect().width();
    const PLPrintContentScaleType fit = settings ? settings->contentScaleType() : PLPrintContentScaleType::Natural;
    const bool fitsWidth = fit == PLPrintContentScaleType::FitBoth || fit == PLPrintContentScaleType::FitWidth;
    const double line = double(g.verticalLineWidth);

    const QStringList repeating = repeatingColumns();
    // When the width is fitted the columns are scaled to share one page, so there is no later page
    // on which columns would have to repeat.
    if (!fitsWidth && !repeating.isEmpty() && g.displayConfig) {
        for (const QString& identifier : repeating) {
            const PLColumnDescriptionPtr description = g.displayConfig->columnDescriptionForColumnWithName(identifier);
            // An identifier the configuration does not know has no width or cell class to print with.
            if (!description)
                continue;
            const uint64_t w = uint64_t(std::max<int64_t>(description->width(), 0));
            const uint64_t pw = uint64_t(printTableRound(double(w) * scale));
            PLPrintTableColumn column;
            column.identifier = description->identifier();
            column.width = w;
            auto header = std::make_shared<PLHeaderGridCell>();
            header->setColumnDescription(description);
            header->setIdentifier(description->identifier());
            header->setObjectValue(description->caption());
            header->setWidth(w);
            header->setPrintWidth(pw);
            header->setCellStyle(m_paperHeaderStyle.get());
            std::shared_ptr<PLTextGridCell> data = PLGridCellFactory::cellWithClassName(description->cellClass());
            PLCellParagraph paragraph;
            paragraph.alignment = PLCellAlignmentFromStored(description->headerAlignment());
            paragraph.lineBreakMode = header->wraps() ? PLLineBreakMode::WordWrap : PLLineBreakMode::TruncateTail;
            header->setParagraphStyle(paragraph);
            paragraph.alignment = PLCellAlignmentFromStored(description->dataAlignment());
            paragraph.lineBreakMode = data->wraps() ? PLLineBreakMode::WordWrap : PLLineBreakMode::TruncateTail;
            data->setParagraphStyle(paragraph);
            data->setColumnDescription(description);
            data->setIdentifier(description->identifier());
            data->setWidth(w);
            data->setPrintWidth(pw);
            data->setIsEditable(false);
            data->setDocument(settings ? settings->document() : nullptr);
            column.headerCell = header;
            column.dataCell = data;
            m_fixedColumns.push_back(column);
            m_fixedPrintWidths.push_back(pw);
            m_fixedColumnsWidth += double(pw);
        }
        // At least 50 units must stay free for the page's other columns: with a content width of
        // 500, repeating columns of 450 or more are an error. The page data is emptied so that no
        // pages are created and no table is drawn, but the repeating columns stay for
        // fixRepeatingColumns to work on.
        if (m_fixedColumnsWidth >= contentWidth - 50) {
            setHadError(true);
            setHadRepeatingColumnsError(true);
            setErrorMsg(PLLocalizedString(
                QStringLiteral("PLPrintPreviewViewStrings"), QStringLiteral("ToManyColumnsErrorMsg")));
            m_horizontalPageData.clear();
            m_pageColumns.clear();
            return 1;
        }
    }

    // The repeating columns stand at the left of every table page after the first.
    const auto startPage = [&](std::vector<PLPrintTablePageColumn>& pageColumns, PLHorizontalPageDataItem& page) {
        double x = 0;
        for (size_t k = 0; k < m_fixedColumns.size(); ++k) {
            const double w = double(m_fixedPrintWidths[k]) + line;
            // The page keeps pointers into m_fixedColumns, and below into m_printedColumns.
            // Neither vector may grow or be rebuilt while the page columns are in use, or the
            // pointers would dangle.
            pageColumns.push_back({ &m_fixedColumns[k], m_fixedPrintWidths[k], w, true });
            page.tableWidth += w;
            x += w;
        }
        return x;
    };

    double x = 0;
    // Tells whether the page has a column of its own, repeating ones not counted. A column wider
    // than the page is then placed anyway instead of leaving an empty page before it, and i - 1
    // below cannot wrap at the first column.
    bool holdsColumn = false;
    // The geometry has at least one column at this point, so the printed columns are not empty and
    // the subtraction is sound.
    const size_t last = m_printedColumns.size() - 1;
    for (size_t i = 0; i < m_printedColumns.size(); ++i) {
        uint64_t printWidth = uint64_t(printTableRound(double(m_printedColumns[i].width) * scale));
        double w = double(printWidth) + line;
        if (i == last) {
            // The last column takes its possibly cut width and no grid line, while printWidth
            // stays that of the whole column. At scale 0.5 a column of 160 cut to 94 is laid out
            // 80 wide but takes 47, and the clip at the table's width hides the rest.
            w = printTableRound(m_lastColumnPrintedWidth * scale);
            // Rounding each column can push the sum slightly past the page although the scale
            // fits. The last column gives way: with a content width of 500 and 420 used, a width
            // of 81 becomes 79, which avoids a second page for it.
            if (fitsWidth && x + w > contentWidth) {
                w = std::max(0.0, contentWidth - x - 1);
                printWidth = uint64_t(w);
            }
        }
        // A column that does not fit moves to the next page as a whole. With a content width of
        // 500 and columns taking 201 each, two fill 402 and the third starts page two, to the
        // right of any repeating columns.
        if (x + w > contentWidth && holdsColumn) {
            item.lastColumn = i - 1;
            m_horizontalPageData.push_back(item);
            m_pageColumns.push_back(std::move(columns));
            ++m_horizontalTablePages;
            item = PLHorizontalPageDataItem();
            item.firstColumn = item.lastColumn = i;
            columns = {};
            x = startPage(columns, item);
            holdsColumn = false;
        }
        columns.push_back({ &m_printedColumns[i], printWidth, w, false });
        item.tableWidth += w;
        x += w;
        holdsColumn = true;
    }
    item.lastColumn = last;
    m_horizontalPageData.push_back(item);
    m_pageColumns.push_back(std::move(columns));
    return m_horizontalTablePages;
}

// Appends one page for each horizontal item, so pages are stored row by row: with three items, the
// second call adds the fourth to sixth page. Items past the table pages are marked as holding no
// table.
void PLPrintTableView::createPages(uint64_t vertical)
{
    const QRectF content = contentRect();
    for (size_t h = 0; h < m_horizontalPageData.size(); ++h) {
        PLPrintPage page;
        page.pageRect = QRectF(content.x() + double(h) * content.width(),
            content.y() + double(vertical) * content.height(), content.width(), content.height());
        page.isTable = h < m_horizontalTablePages;
        mutablePages().push_back(page);
    }
}

uint64_t PLPrintTableView::calculateVerticalPages()
{
    m_verticalPageData.clear();
    m_verticalPages = 1;
    m_tableHeaderHeight = 0;
    PLVerticalPageDataItem item;
    const PLPrintTableGeometry& g = *m_geometry;
    const QRectF content = contentRect();
    const double tiers = double(std::max<uint64_t>(timelineRows(), 1));
    const double scaling = config() ? config()->contentScaling() : scaleFactor();
    m_tableHeaderHeight = tiers * printTableRound(g.unscaledHeaderHeight * scaling / tiers) + 1;
    item.tableHeight = m_tableHeaderHeight;
    double y = content.y() + m_tableHeaderHeight;
    // The first row of pages is made before any table row is looked at, so a table without rows
    // still has a page.
    createPages(0);
    const double line = double(g.horizontalLineWidth);
    bool holdsRow = false;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        PLRowInfo& row = m_entries[i];
        const double rh = scaledRowHeightForRowInfo(row) + line;
        // The stored height leaves out the grid line, and the drawing code adds it back between
        // rows.
        row.printRowHeight = uint64_t(std::max(0.0, rh - line));
        row.minPrintRowHeight = uint64_t(std::max(0.0, scaledMinimumRowHeightForRowInfo(row) + line));
        // With a content height of 300, a header of 41 and rows of 65, three rows reach 236 and a
        // fourth would reach 301, so it starts a new page. A row taller than the page is placed
        // there alone, since holdsRow is still false.
        if (item.tableHeight + rh > content.height() && holdsRow) {
            item.lastRowIndex = i - 1;
            m_verticalPageData.push_back(item);
            item = PLVerticalPageDataItem();
            item.firstRowIndex = item.lastRowIndex = i;
            item.tableHeight = m_tableHeaderHeight;
            ++m_verticalPages;
            y = content.y() + m_tableHeaderHeight;
            createPages(m_verticalPages - 1);
        }
        // The hook is called after a page break and before the row is added to the table height.
        // The index is therefore that of the row's own page, and y starts again below the header
        // on each page.
        didProcessRow(i, row, QRectF(content.x(), y, content.width(), rh), m_verticalPages - 1, item);
        item.tableHeight += rh;
        y += rh;
        holdsRow = true;
    }
    // Without rows the index is set to 0, as size() - 1 would wrap. The loops that read rows also
    // test against the number of entries, so nothing is read at that index.
    item.lastRowIndex = m_entries.empty() ? 0 : m_entries.size() - 1;
    m_verticalPageData.push_back(item);
    return m_verticalPages;
}

// Drawing

void PLPrintTableView::addLine(const QPointF& from, const QPointF& to)
{
    // Only collects the line. drawContentInRect strokes the path once at the end of the page, with
    // one pen and above the content.
    m_linePath.moveTo(from);
    m_linePath.lineTo(to);
}

// The index must be below the number of laid-out horizontal pages. The cells are reused for the
// pages below one another, and the reference holds until prepareData or calculateHorizontalPages
// clears them.
const PLPrintTableView::PageCells& PLPrintTableView::pageCells(uint64_t horizontal)
{
    if (m_pageCells.size() < m_pageColumns.size())
        m_pageCells.resize(m_pageColumns.size());
    std::unique_ptr<PageCells>& made = m_pageCells[horizontal];
    if (made)
        return *made;
    made = std::make_unique<PageCells>();
    // The page's own copies of the columns' cells: the renderer loads each with a row's options as it paints.
    std::vector<uint64_t> widths;
    for (const PLPrintTablePageColumn& column : m_pageColumns[horizontal]) {
        std::unique_ptr<PLTextGridCell> header
            = column.column->headerCell ? column.column->headerCell->copy() : std::make_unique<PLHeaderGridCell>();
        header->setCellStyle(m_paperHeaderStyle.get());
        header->setPrintWidth(column.printWidth);
        made->headers.push_back(std::move(header));
        std::unique_ptr<PLTextGridCell> cell
            = column.column->dataCell ? column.column->dataCell->copy() : std::make_unique<PLTextGridCell>();
        cell->setPrintWidth(column.printWidth);
        made->cells.push_back(std::move(cell));
        widths.push_back(column.printWidth);
    }
    // The widths are already scaled print widths, so the scale here is 1.0. Passing the view's
    // scale would shrink the columns twice.
    made->columns.layout(widths, 1.0, m_geometry->verticalLineWidth, 0);
    return *made;
}

// The result points to the cells and rows it is given, so both must outlive it. For the header
// there are no rows, and their count and height keep to an empty table.
PLGridPaintGeometry PLPrintTableView::paintGeometry(const PageCells& cells, const std::vector<PLRowInfo>* rows) const
{
    const PLPrintTableGeometry& g = *m_geometry;
    const PLGridViewDisplayConfig* display = g.displayConfig;
    PLGridPaintGeometry geometry;
    geometry.rows = rows;
    geometry.entryCount = rows ? rows->size() : 0;
    if (rows && !rows->empty())
        geometry.rowsHeight = rows->back().rowOriginY + rows->back().scaledRowHeight + g.horizontalLineWidth;
    geometry.columns = &cells.columns;
    geometry.dataCells = &cells.cells;
    geometry.headerCells = &cells.headers;
    geometry.scaleFactor = scaleFactor();
    geometry.horizontalLineWidth = g.horizontalLineWidth;
    geometry.verticalLineWidth = g.verticalLineWidth;
    geometry.headerHeight = m_tableHeaderHeight;
    geometry.minViewWidth = geometry.boundsWidth = cells.columns.columnsWidth();
    geometry.boundsHeight = double(geometry.rowsHeight);
    geometry.drawsVerticalLine = display && display->drawsVerticalTableGridLines();
    geometry.drawsHorizontalLine = display && display->drawsHorizontalTableGridLines();
    return geometry;
}

std::vector<PLRowInfo> PLPrintTableView::pageRows(uint64_t vertical) const
{
    std::vector<PLRowInfo> rows;
    const PLVerticalPageDataItem& item = m_verticalPageData[vertical];
    if (item.firstRowIndex == PLNotFound)
        return rows;
    // Row positions count from the top of the page's rows, not from the top of the table. Rows of
    // 20 with a line of 1 start at 0, 21 and 42 on each page.
    uint64_t y = 0;
    for (uint64_t i = item.firstRowIndex; i <= item.lastRowIndex && i < m_entries.size(); ++i) {
        PLRowInfo row = m_entries[i].copy();
        row.rowOriginY = y;
        row.scaledRowHeight = m_entries[i].printRowHeight;
        row.scaledMinimumRowHeight = m_entries[i].minPrintRowHeight;
        y += row.scaledRowHeight + m_geometry->horizontalLineWidth;
        rows.push_back(std::move(row));
    }
    return rows;
}

void PLPrintTableView::drawContentInRect(
    QPainter& painter, const PLDrawContext& context, const QRectF& r, uint64_t h, uint64_t v)
{
    PLPrintView::drawContentInRect(painter, context, r, h, v);
    // A layout that ended in the repeating columns error has no horizontal items, so the method
    // stops here for it.
    if (h >= m_horizontalPageData.size() || v >= m_verticalPageData.size())
        return;
    m_linePath = QPainterPath();
    const PLHorizontalPageDataItem& hItem = m_horizontalPageData[h];
    const PLVerticalPageDataItem& vItem = m_verticalPageData[v];
    const double T = hItem.tableWidth;
    const double L = hItem.timelineWidth;
    const double TH = vItem.tableHeight;
    const double GH = vItem.graphHeight;
    const double HH = m_tableHeaderHeight;
    const bool hasRows = vItem.firstRowIndex != PLNotFound;

    if (T > 0 && hasRows) {
        drawTableHeaderInRect(painter, context, QRectF(r.x(), r.y(), T, HH), h);
        drawTableRows(painter, context, QPointF(r.x(), r.y() + HH), T, h, v);
    }
    if (L > 0)
        drawHeaderInRect(painter, context, QRectF(r.x() + T, r.y(), L, HH), h);
    willStartDrawingContent(painter, context, r, h, v);

    if (hasRows && L > 0) {
        double y = r.y() + HH - 0.5;
        for (uint64_t i = vItem.firstRowIndex; i <= vItem.lastRowIndex && i < m_entries.size(); ++i) {
            const PLRowInfo& row = m_entries[i];
            const double rh = double(row.printRowHeight) + double(m_geometry->horizontalLineWidth);
            drawRow(painter, context, i, QRectF(r.x() + T, y, L, rh), h, v, row);
            // The line under the page's last row is left to addClosingLines or the page frame, so
            // that it is not drawn twice.
            if (shouldDrawTimelineViewHorizontalGrid() && i < vItem.lastRowIndex)
                addLine({ r.x() + T, y + rh }, { r.x() + T + L, y + rh });
            y += rh;
        }
    }

    if (GH > 0 && T > 0) {
        const QRectF graphRect(r.x(), r.y() + TH, T, GH);
        // The titles stand on the first horizontal page only. Later pages that hold table columns
        // get just the lower line of the graph area.
        if (h == 0)
            drawGraphsTitleInRect(painter, context, graphRect, h, v);
        else
            addLine({ r.x(), r.y() + TH + GH }, { r.x() + T, r.y() + TH + GH });
    }
    didFinishDrawingContent(painter, context, r, h, v);
    addClosingLines(r, hItem, vItem);
    if (!m_linePath.isEmpty()) {
        painter.save();
        // Antialiasing would smear the thin lines over neighbouring pixels. The save and restore
        // around it keep the change from reaching other drawing.
        painter.setRenderHint(QPainter::Antialiasing, false);
        const PLGridViewDisplayConfig* display = m_geometry->displayConfig;
        const PLColorPtr grid = display ? display->gridColor(context) : nullptr;
        QPen pen(grid ? grid->color() : QColor(Qt::lightGray), context.gridLineWidth);
        pen.setCapStyle(Qt::FlatCap);
        painter.strokePath(m_linePath, pen);
        painter.restore();
    }
}

void PLPrintTableView::addClosingLines(
    const QRectF& r, const PLHorizontalPageDataItem& hItem, const PLVerticalPageDataItem& vItem)
{
    const QRectF content = contentRect();
    const double T = hItem.tableWidth;
    const double L = hItem.timelineWidth;
    const double TH = vItem.tableHeight;
    const double GH = vItem.graphHeight;
    const double contentBottom = r.y() + r.height();
    // A table that ends within 2 units of the bottom leaves its closing to the page frame. With a
    // height of 700, content of 650 is closed by its own line, while content of 699 is not, unless
    // the page has no border.
    const bool endsEarly = contentBottom - (r.y() + TH + GH) > 2;
    const bool noBorder = printBorderType() == 0;
    const bool closesEarly = endsEarly || noBorder;
    const double extra = vItem.firstRowIndex != PLNotFound ? 0 : m_tableHeaderHeight;
    const bool settingsNoBorder = config() && config()->printBorderType() == PLPrintBorderType::None;
    if (T > 0) {
        if (closesEarly)
            addLine({ r.x(), r.y() + TH }, { r.x() + T, r.y() + TH });
        if (settingsNoBorder || L > 0)
            addLine({ r.x() + T, r.y() }, { r.x() + T, closesEarly ? r.y() + TH + GH + extra : contentBottom });
    }
    if (L > 0) {
        double x = r.x() + T + L;
        // A right edge less than 2 units from the page's edge, or past it, snaps to that edge. On
        // a page 500 wide starting at 0, an edge at 499 becomes 500 and its line stands at 499.5,
        // while an edge at 480 stays where it is.
        if (!(x < r.x() + r.width() - 2))
            x = r.x() + r.width();
        double bottom = closesEarly ? r.y() + TH + extra : contentBottom;
        if (GH > 0 && bottom != contentBottom)
            bottom += GH;
        addLine({ x - 0.5, r.y() }, { x - 0.5, bottom });
        if (closesEarly)
            addLine({ r.x() + T, r.y() + TH }, { x - 0.5, r.y() + TH });
    }
    // Without a border in the settings, the top and left edges are added here and complete the
    // outline that the lines above began.
    if (settingsNoBorder) {
        addLine({ content.x() + 0.5, content.y() + 0.5 }, { r.x() + T + L, content.y() + 0.5 });
        addLine({ content.x() + 0.5, content.y() + TH }, { content.x() + 0.5, content.y() });
    }
}

void PLPrintTableView::drawTableHeaderInRect(
    QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t h)
{
    const PageCells& cells = pageCells(h);
    // The header cells span the header's height, as on the sheet: a two-line caption fits it or is cut as the
    // sheet cuts it, never by the page.
    for (size_t k = 0; k < cells.headers.size(); ++k)
        cells.headers[k]->setFrame(QRectF(cells.columns.x(k), 0, cells.columns.width(k), rect.height()));
    PLGridPaintState state;
    state.hideSelection = true;
    painter.save();
    // The cells are placed from 0, so the painter is moved to the page position instead. The clip
    // is joined with the one already set and cuts off the part of a last column that is laid out
    // wider than it is printed.
    painter.translate(rect.topLeft());
    painter.setClipRect(QRectF(0, 0, rect.width(), rect.height()), Qt::IntersectClip);
    m_gridRenderer.paintHeader(
        painter, QRectF(0, 0, rect.width(), rect.height()), paintGeometry(cells, nullptr), state, context);
    painter.restore();
}

void PLPrintTableView::drawTableRows(
    QPainter& painter, const PLDrawContext& context, const QPointF& origin, double width, uint64_t h, uint64_t v)
{
    // The geometry passed to the renderer points to this local list, so the list has to live until
    // the rows are painted.
    const std::vector<PLRowInfo> rows = pageRows(v);
    if (rows.empty())
        return;
    const PageCells& cells = pageCells(h);
    const PLGridPaintGeometry geometry = paintGeometry(cells, &rows);
    PLGridPaintState state;
    state.hideSelection = true;
    state.useAttentionColor = m_geometry->useAttentionColor;
    // The grid line under the page's last row is left out: the table's closing line or the page frame is there.
    const double height = double(geometry.rowsHeight) - double(m_geometry->horizontalLineWidth);
    painter.save();
    painter.translate(origin);
    painter.setClipRect(QRectF(0, 0, width, height), Qt::IntersectClip);
    m_gridRenderer.paintContent(painter, QRectF(0, 0, width, height), geometry, state, context);
    painter.restore();
}
