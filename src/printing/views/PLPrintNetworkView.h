#pragma once

#include "printing/views/PLPrintView.h"

#include <QHash>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class PLBox;
class PLBoxStyle;
class PLLink;
class PLNetworkLayout;
class PLNetworkViewDisplayConfig;
class PLTask;

/// The sizes of a printed network diagram at one scale: every box and every gap between boxes, and the inner
/// margin of the content area.
struct PLNetworkPrintGeometry
{
    QSizeF boxSize;
    QSizeF cellSpacing;
    double pageMargin = 10;

    bool operator==(const PLNetworkPrintGeometry& other) const = default;
};

/// The printable network diagram: the box grid of the diagram cut into pages, scaled to fit when the settings
/// ask, with the links between the boxes, the marks of the summary boxes and a legend of the box styles used.
/// The grid comes from a network layout of the diagram (rows and cells only; its screen geometry is not
/// used), which the print view shares with the views it makes for printing. Where every box and link falls
/// is kept in the print view's own records, so that a preview and a print run never disturb each other.
class PLPrintNetworkView : public PLPrintView
{
public:
    /// One placed box: its rectangle in the plane of all pages and the page it falls on.
    struct PrintedBox
    {
        const PLBox* box = nullptr;
        QRectF rect;
        uint64_t horizontalPage = 0;
        uint64_t verticalPage = 0;
    };
    /// One printed link: the rectangles of its ends and their union.
    struct PrintedLink
    {
        const PLLink* link = nullptr;
        QRectF predecessorRect;
        QRectF successorRect;
        QRectF printRect;
        uint64_t successorHorizontalPage = 0;
        uint64_t successorVerticalPage = 0;
        bool critical = false;
    };

    PLPrintNetworkView(
        PLDocument* document, std::shared_ptr<const PLNetworkLayout> layout, PLNetworkViewDisplayConfig* config);

    static QSizeF minimumBoxSize() { return { 111, 31 }; }
    /// Box and spacing for the unscaled box size at the scale: sides floored and made odd, the box at least
    /// three times as wide as high (3w/h rounded half away from zero), spacing floor(21 s) made odd, the
    /// height and spacing at least 3.
    static PLNetworkPrintGeometry geometryForScale(QSizeF unscaledBoxSize, double scale);
    /// The side of a summary mark: 10 at exactly scale 1, else ceil(10 s) made even.
    static QSizeF summaryClosureSizeForScale(double scale);
    /// The fit-to-page scale for `columns` × `rows` cells in a content area: never above 1, never below 0.5.
    static double fitScale(
        QSizeF unscaledBoxSize, int64_t columns, int64_t rows, QSizeF content, bool fitWidth, bool fitHeight);
    /// Grid columns or rows per page for a content length and one cell's step; 0 when not even one fits.
    static int64_t cellsPerPage(double contentLength, double cellStep);
    /// Pages needed for a count of cells; 0 without cells.
    static int64_t pagesForCells(int64_t cells, int64_t cellsPerPage);

    // The page hooks.
    std::unique_ptr<PLPrintView> printViewForPrinting() const override;
    bool hasLegend() const override { return true; }
    bool hasBoxes() const override { return true; }
    bool canHaveOuterBorders() const override { return true; }
    QSizeF minimumPageSize() const override;
    QSizeF minimumPageSizeForFitToPage() const override;
    double calculateScaleForFitToPage() override;
    void printViewWillBeginCalculatingPages() override;
    uint64_t calculateHorizontalPages() override;
    uint64_t calculateVerticalPages() override;
    void drawContentInRect(QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t horizontal,
        uint64_t vertical) override;
    void drawLegendInRect(QPainter& painter, const PLDrawContext& context, const QRectF& rect) override;

    // The layout's results.
    PLNetworkViewDisplayConfig* networkViewDisplayConfig() const { return m_config; }
    const PLNetworkLayout* networkLayout() const { return m_layout.get(); }
    int64_t startIndex() const { return m_startIndex; }
    QSizeF unscaledBoxSize() const;
    QSizeF boxSize() const { return m_geometry.boxSize; }
    QSizeF cellSpacing() const { return m_geometry.cellSpacing; }
    double pageMargin() const { return m_geometry.pageMargin; }
    QSizeF summaryClosureSize() const;
    int64_t numberOfColumnsPerPage() const { return m_columnsPerPage; }
    int64_t numberOfRowsPerPage() const { return m_rowsPerPage; }
    /// The names of the box styles of the placed boxes, each once, in the order of first use.
    const QStringList& usedStyles() const { return m_usedStyles; }
    /// The boxes of a grid page (row by row), in placement order.
    const std::vector<PrintedBox>& boxesOnPage(uint64_t pageIndex) const;
    /// Where the task's box was placed; null when it was not.
    const PrintedBox* printedBoxForTask(const PLTask* task) const;
    const std::vector<PrintedLink>& printedLinks() const { return m_links; }
    /// The printed links whose rectangles meet the page's part of the plane, in the order of the diagram's
    /// link list (by the top of each link's frame).
    std::vector<const PrintedLink*> linksOnPage(uint64_t horizontal, uint64_t vertical) const;

    /// The task every legend sample shows: not begun, its duration written as the project writes them.
    std::shared_ptr<PLTask> legendDemoTask() const;
    /// One link in the plane, routed and stroked as the diagram draws it, the arrowhead only when the
    /// successor lies on the page being drawn.
    void drawLink(QPainter& painter, const PrintedLink& link, bool arrowHead, const PLDrawContext& context) const;
    /// The box style a printed box is drawn with: the twin in the paper's theme of the diagram's style.
    const PLBoxStyle* paperBoxStyle(const PLBoxStyle* style) const;

private:
    void paperSizeError(const QSizeF& neededSize);
    QRectF pagePlaneRect(uint64_t horizontal, uint64_t vertical) const;

    PLNetworkViewDisplayConfig* m_config = nullptr;
    std::shared_ptr<const PLNetworkLayout> m_layout;
    int64_t m_startIndex = 1;
    PLNetworkPrintGeometry m_geometry;
    int64_t m_columnsPerPage = 0;
    int64_t m_rowsPerPage = 0;
    QStringList m_usedStyles;
    std::vector<std::vector<PrintedBox>> m_pageBoxes;
    QHash<const PLTask*, std::pair<uint64_t, uint64_t>> m_boxIndex;
    std::vector<PrintedLink> m_links;
    /// For every grid page, the indexes of the links that meet it, ascending.
    std::vector<std::vector<uint32_t>> m_pageLinks;
};
