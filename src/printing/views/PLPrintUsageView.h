#pragma once

#include "grid/columns/PLColumnDescription.h"
#include "printing/views/PLPrintTableView.h"
#include "views/gantt/PLTimelineGeometry.h"

#include <QFont>
#include <QList>
#include <QPainterPath>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class PLEntry;
class PLFixedVerticalCell;
class PLHeaderGridCell;
class PLSummaryGraph;
class PLSummaryGraphValue;
class PLUsageViewDisplayConfig;
struct PLSummaryGraphDetailValue;
enum class PLSummaryType : int32_t;

/// What a usage view hands to its printout besides the sheet: the configuration (every timescale, detail,
/// graph and drawing setting is read from it), the descriptions of the detail lines shown, in order, and a
/// copy of the grid's timescale. The printout never holds the grid.
struct PLUsagePrintSource
{
    /// Not owned.
    PLUsageViewDisplayConfig* config = nullptr;
    QList<PLColumnDescriptionPtr> details;
    PLTimelineGeometry timeline;
    /// The columns of the custom timescale range, from the first column on; 0 prints every column.
    uint64_t customRangeColumnCount = 0;
    /// The end of the project's last task: the screen's margin of columns after it holds no values and is
    /// not printed. PLNoDate prints every column.
    PLDateTime lastFinish = PLNoDate;
};

/// The printed task usage or resource usage view: the sheet's columns as any table and, beside and after
/// them, the usage grid: a detail-name column on the first timeline page, then one column per timescale
/// period with, per printed row, one line per shown detail holding the row entry's value in that period,
/// under a timescale header of one to three tiers, and the graph area under the rows.
class PLPrintUsageView : public PLPrintTableView
{
public:
    PLPrintUsageView(
        PLDocument* document, std::shared_ptr<const PLPrintTableGeometry> geometry, PLUsagePrintSource source);
    ~PLPrintUsageView() override;

    const PLUsagePrintSource& source() const { return m_source; }
    PLUsageViewDisplayConfig* usageViewConfig() const { return m_source.config; }
    const PLTimelineGeometry& timeline() const { return m_source.timeline; }

    std::unique_ptr<PLPrintView> printViewForPrinting() const override;
    bool canFitLastColumn() const override { return false; }
    bool hasTimeline() const override { return true; }
    uint64_t timelineRows() const override;
    double minimumTableHeaderHeight() const override;
    bool shouldDrawTimelineViewHorizontalGrid() const override;
    double neededTimelineWidthForFitToPage() const override;
    QSizeF minimumPageSizeForFitToPage() const override;
    /// (height − the grid lines between the n detail lines) / n in whole points, at least 1; the whole
    /// height without detail lines.
    double detailRowHeightForRowHeight(double height) const override;
    uint64_t calculateHorizontalPages() override;
    uint64_t calculateVerticalPages() override;
    void didProcessRow(uint64_t index, const PLRowInfo& row, const QRectF& rowRect, uint64_t vertical,
        PLVerticalPageDataItem& pageData) override;

    // Layout

    /// The detail identifiers shown, in order.
    const QStringList& detailIdentifiers() const { return m_detailIdentifiers; }
    bool needsBaseline() const { return m_needsBaseline; }
    /// The unscaled width of the detail-name column.
    int64_t indikatorWidth() const { return m_indikatorWidth; }
    /// The detail-name column at the print scale.
    double scaledIndikatorWidth() const;
    /// The header font at the print scale and the narrowest column that shows the widest bottom label.
    void updateAttributes();
    struct MinimumColumnSize
    {
        double width = 1;
        double headerRowHeight = 0;
    };
    /// The same sampling with the header font at its own size, and the height of one header tier.
    MinimumColumnSize calculateMinimumColumnSize() const;
    double minimumColumnWidth() const { return m_minimumColumnWidth; }
    const QFont& headerFont() const { return m_headerFont; }
    /// The first weekday of the week units: the locale's, read when the view lays out (Monday without a
    /// project).
    uint32_t firstWeekday() const { return m_firstWeekday; }
    /// The index of the horizontal page with the first timeline columns and the detail-name column; the
    /// page count when none has any.
    size_t usageStartPageIndex() const { return m_usageStartPageIndex; }
    uint64_t horizontalUsagePages() const { return m_horizontalUsagePages; }
    /// The scaled graph area's height; 0 when no graph is printed.
    uint64_t graphAreaHeight() const { return m_graphAreaHeight; }
    /// The page whose range holds the date (start ≤ date < finish), and its index; null when none.
    const PLHorizontalPageDataItem* pageDataForStartDate(PLDateTime date, size_t* pageIndex) const;
    /// The first page whose range finish is at or after the date, and its index; null when none.
    const PLHorizontalPageDataItem* pageDataForFinishDate(PLDateTime date, size_t* pageIndex) const;
    /// Whether the entry has a value of a shown detail in a period of the page's columns.
    bool entryHasValueOnPage(PLEntry& entry, const PLHorizontalPageDataItem& page) const;
    /// How many period values the last layout asked the entries for (the cost of the page entries).
    uint64_t lastValueRequests() const { return m_valueRequests; }

    // Drawing

    void drawContentInRect(QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t horizontal,
        uint64_t vertical) override;
    void drawHeaderInRect(QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t h) override;
    void willStartDrawingContent(
        QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t h, uint64_t v) override;
    void drawRow(QPainter& painter, const PLDrawContext& context, uint64_t index, const QRectF& rect, uint64_t h,
        uint64_t v, const PLRowInfo& row) override;
    void drawGraphsTitleInRect(
        QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t h, uint64_t v) override;
    void didFinishDrawingContent(
        QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t h, uint64_t v) override;
    void drawGraphsInRect(
        QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t h, uint64_t v) override;
    /// The label of a graph slot and its figure (see printGraphSlotLabel).
    QString labelForDetailValues(const PLSummaryGraphDetailValue& slot, const QRectF& bar, const PLSummaryGraph& graph,
        PLSummaryType type, const QString& field, double* value) const;
    /// The slot that holds the date (start and last day inclusive), 0 when none.
    static uint64_t detailValueIndexForDate(PLDateTime date, const PLSummaryGraphValue& series);
    /// The date of the today line; the project's current date unless set (tests).
    void setToday(PLDateTime today) { m_today = today; }
    PLDateTime today() const;
    /// The height of the last timescale header drawn, and the today lines it laid out for its page.
    double lastHeaderHeight() const { return m_lastHeaderHeight; }
    const QPainterPath& todayIndicatorPath() const { return m_todayIndicatorPath; }
    /// The page's timescale at its printed column width.
    PLTimelineGeometry pageTimeline(const PLHorizontalPageDataItem& page) const;
    /// The grid part of the rows of page (h, v) in the content rectangle: the detail names and the periods,
    /// painted by the usage grid's renderer in the paper's theme.
    void drawUsageGrid(QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t h, uint64_t v);

private:
    QFont headerFontAtScale(double scale) const;
    /// floor(4 × scale + the widest sampled bottom-tier label in the font), at least 1.
    double minimumColumnWidthForFont(const QFont& font, double scale) const;
    /// The number of timeline columns printed: the custom range's, else all.
    uint64_t printedColumnCount() const;
    /// The bottom of the timeline's grid lines on a page whose header starts at headerTop.
    double gridBottom(double headerTop, const PLVerticalPageDataItem& vItem, bool throughGraphs) const;
    /// Fills the detail-name column: the configuration's background, then the shading.
    void fillDetailNameColumn(QPainter& painter, const PLDrawContext& context, const QRectF& rect) const;
    bool isGraphOnlyPage(uint64_t v) const;

    PLUsagePrintSource m_source;
    QStringList m_detailIdentifiers;
    /// The print's own cells, one per detail line.
    std::vector<std::shared_ptr<PLTextGridCell>> m_detailGridCells;
    std::shared_ptr<PLHeaderGridCell> m_cornerViewTitleCell;
    bool m_needsBaseline = false;
    int64_t m_indikatorWidth = 0;
    QFont m_headerFont;
    double m_fontHeight = 0;
    double m_minimumColumnWidth = 1;
    uint32_t m_firstWeekday = 1;
    size_t m_usageStartPageIndex = 0;
    uint64_t m_horizontalUsagePages = 0;
    uint64_t m_graphAreaHeight = 0;
    double m_lastHeaderHeight = 0;
    QPainterPath m_todayIndicatorPath;
    PLDateTime m_today = PLNoDate;
    QRectF m_drawContentRect;
    mutable uint64_t m_valueRequests = 0;
};
