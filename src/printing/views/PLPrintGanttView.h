#pragma once

#include "printing/views/PLGanttPrintPages.h"
#include "printing/views/PLPrintTableView.h"
#include "styles/PLStyle.h"
#include "views/gantt/PLGanttBarLayout.h"
#include "views/gantt/PLTimelineGeometry.h"

#include <QFont>
#include <QPainterPath>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class PLBarStyle;
class PLGanttViewDisplayConfig;
class PLLink;
class PLSummaryGraph;
class PLSummaryGraphValue;
class PLTask;
struct PLGraphRowLayout;
struct PLSummaryGraphDetailValue;
enum class PLSummaryType : int32_t;

/// One printed row of the chart: its task, where its bar and everything around it lies in the canvas of
/// all pages, and the horizontal pages it was registered on.
struct PLGanttPrintRow
{
    PLTask* task = nullptr;
    /// Index of the row among the printed rows, and its vertical page.
    uint64_t row = 0;
    uint64_t verticalPage = 0;
    /// The horizontal page of the bar's start.
    uint64_t horizontalPageIndex = 0;
    /// The horizontal pages the bar, widened by its baseline, touches.
    size_t firstPage = 0;
    size_t lastPage = 0;
    PLBarLayout layout;
};

/// A printed link: the two bars' tracking rectangles and the rectangle its path is drawn in.
struct PLGanttPrintLink
{
    PLLink* link = nullptr;
    QRectF predecessorRect;
    QRectF successorRect;
    QRectF printRect;
};

/// The printed Gantt chart: the chart's table at the left and, beside it and on the pages after it, the
/// timeline with its header. The table part is the table print view's; this view adds the timeline columns
/// to the horizontal pages and maps dates to x positions on them. It reads the chart's configuration and a
/// copy of its timescale, and keeps every rectangle of its layout itself, so the chart on screen and a
/// preview can be open at once.
class PLPrintGanttView : public PLPrintTableView
{
public:
    PLPrintGanttView(PLDocument* document, std::shared_ptr<const PLPrintTableGeometry> geometry,
        PLGanttViewDisplayConfig* ganttConfig, const PLTimelineGeometry& timeline);
    ~PLPrintGanttView() override;

    PLGanttViewDisplayConfig* ganttViewConfig() const { return m_ganttConfig; }
    /// The printed timescale at scale 1: the chart's, or the coarser one the last layout chose.
    const PLTimelineGeometry& timeline() const { return m_timeline; }
    /// The label format of a printed tier: the configuration's, or the chosen preset's.
    int64_t tierFormat(int tier) const;
    /// At the natural or a chosen scale, the printout takes the chart's timescale where the whole of it fits
    /// beside the table on the last table page, else the first coarser unit's preset that fits there (the
    /// chart's timescale when none does); the chart's configuration is left as it is. Off: the chart's
    /// timescale always.
    void setFitsTimescaleToPages(bool fits) { m_fitsTimescaleToPages = fits; }
    bool fitsTimescaleToPages() const { return m_fitsTimescaleToPages; }

    std::unique_ptr<PLPrintView> printViewForPrinting() const override;
    bool canFitLastColumn() const override { return false; }
    bool hasTimeline() const override { return true; }
    bool hasLegend() const override { return true; }
    double minimumRowHeight() const override { return 9; }
    uint64_t timelineRows() const override;
    double minimumTableHeaderHeight() const override;
    bool shouldDrawTimelineViewHorizontalGrid() const override;
    void printViewWillBeginCalculatingPages() override;
    double unscaledSummaryAreaHeight() const override;
    double summaryAreaHeight() const override;
    double neededTimelineWidthForFitToPage() const override;
    QSizeF minimumPageSize() const override;
    QSizeF minimumContentSize() const override;
    QSizeF minimumContentSizeForFitToPage() const override;
    uint64_t calculateHorizontalPages() override;
    uint64_t calculateVerticalPages() override;
    double scaledRowHeightForRowInfo(const PLRowInfo& row) const override;
    double scaledMinimumRowHeightForRowInfo(const PLRowInfo& row) const override;
    void didProcessRow(uint64_t index, const PLRowInfo& row, const QRectF& rowRect, uint64_t vertical,
        PLVerticalPageDataItem& pageData) override;

    // Header attributes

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
    /// The week start the week units use: Monday until a header is drawn, then the locale's.
    uint32_t firstWeekday() const { return m_firstWeekday; }
    void setFirstWeekday(uint32_t weekday) { m_firstWeekday = weekday; }

    // Pages and dates of the last layout

    /// The first horizontal page with timeline columns; horizontalPageData().size() when there is none.
    size_t firstTimelinePage() const { return m_firstTimelinePage; }
    /// The page a start or finish falls on (see ganttPrintPageIndexForStart); the page count when none.
    size_t pageIndexForStart(PLDateTime date) const;
    size_t pageIndexForFinish(PLDateTime date) const;
    double offsetXForStart(PLDateTime date, const PLHorizontalPageDataItem& page) const;
    double offsetXForFinish(PLDateTime date, const PLHorizontalPageDataItem& page) const;
    /// The today line on a page: x from the page's first column, width 1.
    QRectF todayRect(PLDateTime now, const PLHorizontalPageDataItem& page) const;
    /// The style keys of the printed bars, each once in the order met.
    const QStringList& usedStyles() const { return m_usedStyles; }

    // Bars, rows and links of the last layout

    /// What the bar rectangles of this layout are computed with.
    PLGanttPrintBarFrame barFrame() const;
    /// A bar's rectangle in the canvas of all pages with its style's bar line (or the row less the inset).
    QRectF barRectForStart(PLDateTime start, PLDateTime finish, const QRectF& rowRect, const PLBarStyle* style,
        size_t* startPage = nullptr, size_t* finishPage = nullptr) const;
    /// The printed rows with a bar, in row order.
    const std::vector<PLGanttPrintRow>& printRows() const { return m_rows; }
    /// The printed row of a task; null when it has none.
    const PLGanttPrintRow* printRowForTask(const PLTask* task) const;
    /// The printed links, sorted by the top of their rectangles.
    const std::vector<PLGanttPrintLink>& printLinks() const { return m_links; }
    /// The links of a vertical page: those whose rectangle meets the page's band of the canvas. A binary
    /// search on the sorted tops finds where to stop.
    std::vector<const PLGanttPrintLink*> linksForVerticalPage(uint64_t vertical) const;
    // Drawing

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
    /// The bar-style legend: a sample bar per used style, and its critical twin when critical tasks are shown.
    void drawLegendInRect(QPainter& painter, const PLDrawContext& context, const QRectF& rect) override;
    /// The label of a graph slot and its figure for the summary type: work and cost fields only, "" for a
    /// slot without a value or whose laid-out bar is the null rectangle (the slot lies outside what is shown).
    QString labelForDetailValues(const PLSummaryGraphDetailValue& slot, const QRectF& bar, const PLSummaryGraph& graph,
        PLSummaryType type, const QString& field, double* value) const;
    /// The slot that holds the date (start and last day inclusive), 0 when none.
    static uint64_t detailValueIndexForDate(PLDateTime date, const PLSummaryGraphValue& series);
    /// The date of the today line; the project's current date unless set (tests).
    void setToday(PLDateTime today) { m_today = today; }
    PLDateTime today() const;
    /// The timescale of one page: its columns at the page's width, its first column at x = 0 when the
    /// painter is moved by pageTimelineOrigin.
    PLTimelineGeometry pageTimeline(const PLHorizontalPageDataItem& page) const;
    /// How far a printed row's canvas is moved to land on page (h, v): bars continued from an earlier page
    /// move right by the page's table width so that they run on after its repeating columns.
    QPointF canvasShift(const QRectF& contentOnPage, uint64_t h, uint64_t v, bool continued) const;

    /// The height of the last timescale header drawn, and the lines and work-free slices it laid out for
    /// the underlay of its page.
    double lastHeaderHeight() const { return m_lastHeaderHeight; }
    const QPainterPath& gridPath() const { return m_gridPath; }
    const QPainterPath& workFreePath() const { return m_workFreePath; }
    const QPainterPath& todayIndicatorPath() const { return m_todayIndicatorPath; }

    /// The scaled height of the summary-graph area; 0 when none is printed.
    uint64_t graphAreaHeight() const { return m_graphAreaHeight; }

protected:
    int64_t workStart() const { return m_timeline.setup().workingTimeStart; }
    int64_t workFinish() const { return m_timeline.setup().workingTimeFinish; }

private:
    /// The bottom of the timeline's grid lines on a page whose header starts at headerTop.
    double gridBottom(double headerTop, const PLVerticalPageDataItem& vItem, bool throughGraphs) const;
    /// The header font of the sheet's configuration at a size factor.
    QFont headerFontAtScale(double scale) const;
    double sampledLabelWidth(const QFont& font) const;
    /// minimumColumnWidth, or the custom width at the scale when that is larger.
    double printedColumnWidth() const;
    /// Prints the chart's timescale again.
    void useChartTimescale();
    /// Sets the printed timescale (see setFitsTimescaleToPages) for a timeline part `space` wide.
    void chooseTimescale(double space, bool fitsWidth);
    /// Lays one task out in a row rectangle: bar, progress, deadline, baseline, sections and texts.
    void layoutPrintedTask(PLBarLayout& layout, const PLTask& task, const QRectF& rowRect, PLBarStyle* style,
        bool withBaseline, size_t* firstPage, size_t* lastPage);
    /// The children a collapsed summary rolls up, laid out on its row.
    void layoutChildrenOfCollapsedSummary(PLBarLayout& layout, const PLTask& summary, const QRectF& rowRect);
    void addUsedStyle(const PLStylePtr& style);
    void collectLinks();
    void addGraphArea();

    PLGanttViewDisplayConfig* m_ganttConfig = nullptr;
    PLTimelineGeometry m_timeline;
    /// The chart's timescale as the view was made with it.
    PLTimelineGeometry m_screenTimeline;
    /// The printed tiers' label formats; -1 where the configuration's apply.
    std::array<int64_t, 3> m_tierFormats { -1, -1, -1 };
    bool m_fitsTimescaleToPages = false;
    QFont m_headerFont;
    double m_minimumColumnWidth = 1;
    size_t m_firstTimelinePage = 0;
    uint32_t m_firstWeekday = 1;
    QStringList m_usedStyles;
    /// The styles of usedStyles, in the same order: the legend draws their sample bars.
    std::vector<PLStylePtr> m_usedStyleObjects;
    std::vector<PLGanttPrintRow> m_rows;
    QHash<const PLTask*, size_t> m_rowOfTask;
    std::vector<PLGanttPrintLink> m_links;
    uint64_t m_graphAreaHeight = 0;
    double m_lastHeaderHeight = 0;
    QPainterPath m_gridPath;
    QPainterPath m_workFreePath;
    QPainterPath m_todayIndicatorPath;
    PLDateTime m_today = PLNoDate;
    /// The printed row of each row index; SIZE_MAX for rows without a bar.
    std::vector<size_t> m_printRowOfRow;
    /// The content rectangle of the page being drawn.
    QRectF m_drawContentRect;
    PLTextSizeCache m_textSizes;
};
