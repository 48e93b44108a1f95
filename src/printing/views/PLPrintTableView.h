#pragma once

#include "grid/PLColumnLayout.h"
#include "grid/PLGridRenderer.h"
#include "grid/PLRowInfo.h"
#include "model/entries/PLModelTypes.h"
#include "printing/views/PLPrintView.h"

#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class PLCellStyle;
class PLDocumentInterface;
class PLGridViewDisplayConfig;
class PLTextGridCell;

/// One column of a sheet as printing sees it: the header and data cells (drawing objects that belong to
/// the printout, never the sheet's own), the unscaled width and the width of the column's frame on screen.
struct PLPrintTableColumn
{
    QString identifier;
    std::shared_ptr<PLTextGridCell> headerCell;
    std::shared_ptr<PLTextGridCell> dataCell;
    /// Unscaled width in points.
    uint64_t width = 0;
    /// The column's frame width on screen (scaled), for the part of the sheet that is visible.
    double frameWidth = 0;
};

/// What a sheet hands to its printout: its rows (one record per entry row, in grid order, without the empty
/// rows after them), its columns, the unscaled header height and row-indicator width, the line widths, the
/// width the sheet has on screen (0 when it is not shown) and its display configuration. The printout
/// reads it and never changes the sheet.
struct PLPrintTableGeometry
{
    std::vector<PLRowInfo> rows;
    std::vector<PLPrintTableColumn> columns;
    double unscaledHeaderHeight = 17;
    double unscaledIndikatorWidth = 33;
    uint64_t horizontalLineWidth = 1;
    uint64_t verticalLineWidth = 1;
    /// The greatest unscaled row height of the sheet.
    double greatestRowHeight = 0;
    /// The width of the sheet's visible area on screen; 0 without one.
    double onScreenWidth = 0;
    /// Not owned; tables, grid-line switches, colours and the column catalogue are read from it.
    PLGridViewDisplayConfig* displayConfig = nullptr;
    /// Critical tasks and over-allocated entries show the attention colour, as on the sheet.
    bool useAttentionColor = true;
    /// The style of the header cells (kept alive here: cells hold plain pointers to their style).
    std::shared_ptr<PLCellStyle> headerStyle;
    PLDocumentInterface* document = nullptr;
};

/// A column placed on a horizontal page: the printed column, its print width and the width it takes on
/// the page (with its grid line, or the visible part of the last column).
struct PLPrintTablePageColumn
{
    const PLPrintTableColumn* column = nullptr;
    uint64_t printWidth = 0;
    double pageWidth = 0;
    /// A repeating column put in front of the page.
    bool repeating = false;
};

/// The print view of a sheet: its columns cut into horizontal pages and its rows into vertical pages, at
/// the settings' scale or one that fits the page, with repeating columns and the print range. The table part
/// of a page is painted by the sheet's own renderer (PLGridRenderer) from the page's columns and rows, in
/// the paper's theme; the page adds only its frame lines. The base of the print views that add a timeline
/// at the right.
class PLPrintTableView : public PLPrintView
{
public:
    static inline const QString NumberColumnIdentifier = QStringLiteral("EntryId");

    PLPrintTableView(PLDocument* document, std::shared_ptr<const PLPrintTableGeometry> geometry);
    ~PLPrintTableView() override;

    const PLPrintTableGeometry& geometry() const { return *m_geometry; }
    const std::shared_ptr<const PLPrintTableGeometry>& sharedGeometry() const { return m_geometry; }

    std::unique_ptr<PLPrintView> printViewForPrinting() const override;
    bool hasColumns() const override { return true; }
    virtual bool canFitLastColumn() const { return true; }
    QString captionForColumnWithName(const QString& name) const override;
    QStringList repeatingColumns() const override;
    void addRepeatingColumn(const QString& identifier) override;
    void removeRepeatingColumnsAtIndexes(const PLIndexSet& indexes) override;
    void moveRepeatingColumnsAtIndexes(const PLIndexSet& indexes, qsizetype toIndex) override;
    void fixRepeatingColumns() override;

    // Hooks of the timeline views.
    virtual bool shouldDrawTimelineViewHorizontalGrid() const { return false; }
    virtual double detailRowHeightForRowHeight(double height) const { return height; }
    virtual double minimumRowHeight() const { return 7; }
    virtual double minimumTableHeaderHeight() const { return 7; }
    virtual double neededTimelineWidthForFitToPage() const { return 0; }
    virtual double unscaledSummaryAreaHeight() const { return 0; }
    virtual double summaryAreaHeight() const { return 0; }
    virtual uint64_t timelineRows() const { return 1; }
    virtual double scaledRowHeightForRowInfo(const PLRowInfo& row) const;
    virtual double scaledMinimumRowHeightForRowInfo(const PLRowInfo& row) const;
    virtual void didProcessRow(uint64_t, const PLRowInfo&, const QRectF&, uint64_t, PLVerticalPageDataItem&) { }

    QSizeF minimumPageSize() const override;
    QSizeF minimumPageSizeForFitToPage() const override;
    QSizeF minimumContentSize() const override;
    QSizeF minimumContentSizeForFitToPage() const override;
    double calculatePageWidthForEndlessPaper() const override;
    double calculatePageHeightForEndlessPaper() const override;
    double calculateScaleForFitToPage() override;
    uint64_t calculateHorizontalPages() override;
    uint64_t calculateVerticalPages() override;
    void prepareData() override;

    /// The height of the rows and header at a scale: what the fit-height search compares with the space.
    double neededHeightAtScale(double scale);
    /// The fit-height scale for the available height A when the rows at scale 1 need H > A: the largest
    /// hundredth below the estimate round(A / H × 100) / 100 whose rows fit (the estimate itself when it
    /// fits), found by a binary search, since the needed height grows with the scale.
    double heightScaleForAvailableHeight(double available, double neededAtOne);

    // Drawing
    void drawContentInRect(QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t horizontal,
        uint64_t vertical) override;
    /// The table header of a horizontal page in `rect`, painted as the sheet paints its header.
    void drawTableHeaderInRect(
        QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t horizontal);
    /// The table rows of page (h, v) from `origin` (the top left of the first row), painted as the sheet paints
    /// its rows, `width` wide; the last row's grid line is the page's to draw.
    void drawTableRows(QPainter& painter, const PLDrawContext& context, const QPointF& origin, double width,
        uint64_t horizontal, uint64_t vertical);
    virtual void drawHeaderInRect(QPainter&, const PLDrawContext&, const QRectF&, uint64_t) { }
    virtual void drawRow(QPainter&, const PLDrawContext&, uint64_t, const QRectF&, uint64_t, uint64_t, const PLRowInfo&)
    { }
    virtual void drawGraphsTitleInRect(QPainter&, const PLDrawContext&, const QRectF&, uint64_t, uint64_t) { }
    virtual void drawGraphsInRect(QPainter&, const PLDrawContext&, const QRectF&, uint64_t, uint64_t) { }
    virtual void willStartDrawingContent(QPainter&, const PLDrawContext&, const QRectF&, uint64_t, uint64_t) { }
    virtual void didFinishDrawingContent(QPainter&, const PLDrawContext&, const QRectF&, uint64_t, uint64_t) { }

    // Results of the last layout
    /// The printed rows (copies of the sheet's records) with their print heights.
    const std::vector<PLRowInfo>& entries() const { return m_entries; }
    /// The printed columns: the number column first when it is printed; the last at its printed width.
    const std::vector<PLPrintTableColumn>& printedColumns() const { return m_printedColumns; }
    double lastColumnPrintedWidth() const { return m_lastColumnPrintedWidth; }
    const std::vector<PLHorizontalPageDataItem>& horizontalPageData() const { return m_horizontalPageData; }
    const std::vector<PLVerticalPageDataItem>& verticalPageData() const { return m_verticalPageData; }
    /// The columns of each horizontal page, repeating columns first.
    const std::vector<std::vector<PLPrintTablePageColumn>>& pageColumns() const { return m_pageColumns; }
    const std::vector<PLPrintTableColumn>& fixedColumns() const { return m_fixedColumns; }
    const std::vector<uint64_t>& fixedPrintWidths() const { return m_fixedPrintWidths; }
    uint64_t horizontalTablePages() const { return m_horizontalTablePages; }
    uint64_t verticalPages() const { return m_verticalPages; }
    double tableHeaderHeight() const { return m_tableHeaderHeight; }
    double fixedColumnsWidth() const { return m_fixedColumnsWidth; }
    /// The frame lines of the last page drawn (and the timeline's), before they were stroked.
    const QPainterPath& linePath() const { return m_linePath; }
    /// The header style the pages are drawn with: the sheet's, in the paper's theme.
    const std::shared_ptr<PLCellStyle>& paperHeaderStyle() const { return m_paperHeaderStyle; }

protected:
    /// The printed rows of a vertical page, placed from 0 at their print heights.
    std::vector<PLRowInfo> pageRows(uint64_t vertical) const;
    std::vector<PLHorizontalPageDataItem>& mutableHorizontalPageData() { return m_horizontalPageData; }
    std::vector<PLVerticalPageDataItem>& mutableVerticalPageData() { return m_verticalPageData; }
    /// The columns of each horizontal page, for a subclass that adds pages after the table's.
    std::vector<std::vector<PLPrintTablePageColumn>>& mutablePageColumns() { return m_pageColumns; }
    void addLine(const QPointF& from, const QPointF& to);
    /// The lines that close the table and timeline parts of a page: under a table that ends early, at the
    /// right of the parts, and the outline when no page border is printed.
    void addClosingLines(
        const QRectF& rect, const PLHorizontalPageDataItem& hItem, const PLVerticalPageDataItem& vItem);

private:
    /// Algorithm of the printed column list; fills m_printedColumns and m_lastColumnPrintedWidth.
    void buildPrintedColumns();
    void collectPrintedColumns(std::vector<PLPrintTableColumn>& printed, double& lastPrintedWidth) const;
    /// The sum of the printed columns' unscaled widths, the last one at its printed width.
    static double printedColumnsWidth(const std::vector<PLPrintTableColumn>& printed, double lastPrintedWidth);
    PLEntryType columnCatalogueKind(bool* known) const;
    void createPages(uint64_t vertical);
    /// The cells and column layout of horizontal page h, made the first time the page is drawn.
    struct PageCells
    {
        std::vector<std::unique_ptr<PLTextGridCell>> headers;
        std::vector<std::unique_ptr<PLTextGridCell>> cells;
        PLColumnLayout columns;
    };
    const PageCells& pageCells(uint64_t horizontal);
    /// The renderer's numbers for a page: its columns and cells, and its rows when given.
    PLGridPaintGeometry paintGeometry(const PageCells& cells, const std::vector<PLRowInfo>* rows) const;

    std::shared_ptr<const PLPrintTableGeometry> m_geometry;
    PLGridRenderer m_gridRenderer;
    std::shared_ptr<PLCellStyle> m_paperHeaderStyle;
    std::vector<std::unique_ptr<PageCells>> m_pageCells;
    std::vector<PLRowInfo> m_entries;
    std::vector<PLPrintTableColumn> m_printedColumns;
    double m_lastColumnPrintedWidth = 0;
    PLPrintTableColumn m_numberColumn;
    std::vector<PLPrintTableColumn> m_fixedColumns;
    std::vector<uint64_t> m_fixedPrintWidths;
    std::vector<PLHorizontalPageDataItem> m_horizontalPageData;
    std::vector<PLVerticalPageDataItem> m_verticalPageData;
    std::vector<std::vector<PLPrintTablePageColumn>> m_pageColumns;
    uint64_t m_horizontalTablePages = 1;
    uint64_t m_verticalPages = 1;
    double m_tableHeaderHeight = 0;
    double m_fixedColumnsWidth = 0;
    QPainterPath m_linePath;
};
