#pragma once

#include "foundation/PLDrawContext.h"
#include "platform/PLNotificationCenter.h"
#include "printing/PLPrintTypes.h"
#include "printing/views/PLPrintPage.h"

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class PLDocument;
class PLIndexSet;
class PLPrintInfo;
class PLProject;
class QPainter;
class QTextDocument;

// Posted by a print view (object: the view) around a new layout and after each page move.
inline const QString PLPrintViewWillChange = QStringLiteral("PLPrintViewWillChange");
inline const QString PLPrintViewDidChange = QStringLiteral("PLPrintViewDidChange");

/// The base of every print view: a layout object (no widget) that lays a view's content out on a grid of
/// pages under a common page frame (paper, margins, header, footer, legend, border), keeps the current page
/// of the preview, serves printing page by page and paints any page into a QPainter, in points with the
/// page's top left corner at (0, 0). The subclasses say how many pages across and down, what falls on each
/// page, how a page's content is drawn and what the smallest usable page is.
///
/// A view observes its settings: a change that needs a new layout lays out again, any other only re-tiles.
class PLPrintView
{
public:
    explicit PLPrintView(PLDocument* document);
    virtual ~PLPrintView();
    PLPrintView(const PLPrintView&) = delete;
    PLPrintView& operator=(const PLPrintView&) = delete;

    PLDocument* document() const { return m_document; }
    PLProject* project() const;

    /// Keeps the settings, observes them, lays out and posts PLPrintViewDidChange.
    void setConfig(const std::shared_ptr<PLPrintInfo>& config);
    const std::shared_ptr<PLPrintInfo>& config() const { return m_config; }

    // Operations the print views fill in

    /// A fresh view of the same kind over the same content, drawing for paper. Printing always draws with
    /// one, since choosing a page to print moves the current page.
    virtual std::unique_ptr<PLPrintView> printViewForPrinting() const;
    virtual bool canHaveOuterBorders() const { return false; }
    virtual bool hasTimeline() const { return false; }
    virtual bool hasBoxes() const { return false; }
    virtual bool hasLegend() const { return false; }
    virtual bool hasColumns() const { return false; }
    virtual QString captionForColumnWithName(const QString& name) const;
    virtual QStringList repeatingColumns() const { return {}; }
    virtual void addRepeatingColumn(const QString& identifier);
    virtual void removeRepeatingColumnsAtIndexes(const PLIndexSet& indexes);
    virtual void moveRepeatingColumnsAtIndexes(const PLIndexSet& indexes, qsizetype toIndex);
    virtual void fixRepeatingColumns() { }
    /// Called once per layout right before the pages are counted.
    virtual void printViewWillBeginCalculatingPages() { }
    /// The number of grid columns; appends the records of the pages (row by row, with the rows).
    virtual uint64_t calculateHorizontalPages() { return 1; }
    virtual uint64_t calculateVerticalPages() { return 1; }
    virtual QSizeF minimumPageSize() const { return {}; }
    virtual QSizeF minimumPageSizeForFitToPage() const { return {}; }
    virtual QSizeF minimumContentSize() const { return {}; }
    virtual QSizeF minimumContentSizeForFitToPage() const { return {}; }
    /// The scale for the settings' fit mode, read from the content area computed so far.
    virtual double calculateScaleForFitToPage() { return 1.0; }
    virtual double calculatePageWidthForEndlessPaper() const { return m_pageRect.width(); }
    virtual double calculatePageHeightForEndlessPaper() const { return m_pageRect.height(); }
    /// Called first in every layout that has settings.
    virtual void prepareData() { }
    virtual void printThemeDidChange() { }
    virtual void calculateLayout();
    /// Where this view lays its legend out: the settings' placement unless the view lays some placement out
    /// as another (the settings stay as they are).
    virtual PLLegendPrintType effectiveLegendPrintType() const;
    virtual void drawLegendTextInRect(QPainter& painter, const PLDrawContext& context, const QRectF& rect);
    virtual void drawLegendInRect(QPainter& painter, const PLDrawContext& context, const QRectF& rect);
    virtual void drawContentInRect(
        QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t horizontal, uint64_t vertical);

    // Geometry of the last layout

    QRectF pageRect() const { return m_pageRect; }
    QRectF printableRect() const { return m_printableRect; }
    QRectF contentRect() const { return m_contentRect; }
    QRectF headerRect() const { return m_headerRect; }
    QRectF footerRect() const { return m_footerRect; }
    QRectF legendRect() const { return m_legendRect; }
    QRectF legendTextRect() const { return m_legendTextRect; }
    QRectF headerImageRect() const { return m_headerImageRect; }
    QRectF footerImageRect() const { return m_footerImageRect; }
    const std::array<QRectF, 3>& headerRects() const { return m_headerRects; }
    const std::array<QRectF, 3>& footerRects() const { return m_footerRects; }
    double marginLeft() const { return m_marginLeft; }
    double marginRight() const { return m_marginRight; }
    double marginTop() const { return m_marginTop; }
    double marginBottom() const { return m_marginBottom; }
    double scaleFactor() const { return m_scaleFactor; }
    /// The page's size at the preview's zoom.
    QSizeF frameSize() const { return m_frameSize; }
    const QPainterPath& borderPath() const { return m_borderPath; }
    const QPainterPath& printableRectPath() const { return m_printableRectPath; }
    /// The border of the last layout: the settings' type, outer borders lowered to a frame for views that
    /// cannot draw them.
    uint64_t printBorderType() const { return m_printBorderType; }
    const std::vector<PLPrintPage>& pages() const { return m_pages; }

    // Page grid and navigation

    /// Printed pages: the grid pages less the skipped ones, plus the legend page.
    uint64_t pageCount() const { return m_pageCount; }
    uint64_t skippedPagesCount() const { return m_pagesToSkip; }
    uint64_t pageCountHorizontal() const { return m_pagesHorizontal; }
    uint64_t pageCountVertical() const { return m_pagesVertical; }
    /// The current grid page, row by row.
    uint64_t curPage() const { return m_curPage; }
    uint64_t curPageHorizontal() const { return m_curPageHorizontal; }
    uint64_t curPageVertical() const { return m_curPageVertical; }
    /// Zero-based number of the current page as printed (empty pages skipped are not counted), in the preview
    /// as on paper: the page-number field and the preview's page label agree with the printout.
    uint64_t currentPageNumber() const { return m_currentPageNumber; }
    /// The printed number (from 0) of a grid page: the printed pages before it.
    uint64_t printedPageNumberForGridPage(uint64_t page) const;
    void setCurPage(uint64_t page);
    void setCurPageHorizontal(uint64_t column);
    void setCurPageVertical(uint64_t row);
    void firstPage();
    void lastPage();
    void nextPage();
    void priorPage();
    void nextHorizontalPage();
    void priorHorizontalPage();
    void nextVerticalPage();
    void priorVerticalPage();
    bool isCurrentPageEmpty() const;
    /// The current page is the legend's own page.
    bool isLegendPage() const;

    // Errors of the last layout

    bool hadError() const { return m_hadError; }
    const QString& errorMsg() const { return m_lastErrorMsg; }
    void setErrorMsg(const QString& message) { m_lastErrorMsg = message; }
    bool hadPaperSizeError() const { return m_hadPaperSizeError; }
    void setHadPaperSizeError(bool error) { m_hadPaperSizeError = error; }
    bool hadRepeatingColumnsError() const { return m_hadRepeatingColumnsError; }
    void setHadRepeatingColumnsError(bool error) { m_hadRepeatingColumnsError = error; }
    QSizeF neededSize() const { return m_neededSize; }
    void setNeededSize(const QSizeF& size) { m_neededSize = size; }

    // Drawing

    bool printOperationActive() const { return m_printOperationActive; }
    bool isDrawingPrintPreview() const { return m_drawingPrintPreview; }
    /// How this view draws a whole page: for paper when made for printing, else for the preview; in the
    /// paper's theme with its attention colour.
    PLDrawContext pageDrawContext() const;
    PLDrawContext drawContextFor(PLDrawTarget target) const;
    /// The theme printed pages are drawn in (the settings' theme); their styles are that theme's twins.
    QString paperTheme() const;
    /// Draws the current page, in points, the page's top left corner at (0, 0).
    void drawPage(QPainter& painter);
    void drawPageHeaderInRect(QPainter& painter, const QRectF& rect, uint64_t horizontal, uint64_t vertical);
    void drawPageFooterInRect(QPainter& painter, const QRectF& rect, uint64_t horizontal, uint64_t vertical);
    /// The content of the current page for a preview page of the given rectangle, at the settings' zoom.
    void drawPreviewContentInRect(QPainter& painter, const QRectF& rect);
    void drawPreviewLegendInRect(QPainter& painter, const QRectF& rect);
    /// PDF data of the content area (scaled by the settings' content scaling).
    QByteArray printPreviewImage();

    // Printing

    /// Printing asks for pages 1 to pageCount.
    std::pair<uint64_t, uint64_t> knowsPageRange() const { return { 1, m_pageCount }; }
    /// Makes printed page `page` (from 1) current and answers the page rectangle.
    QRectF rectForPage(uint64_t page);

    // Paper-size labels

    static QString localizedPaperSizeLabel(const QSizeF& size);
    static QString localizedPaperSizeLabelForPopover(const QSizeF& size);
    static double localizedPaperSizeFromPoints(double points);

    // Print fields

    bool isPrintFieldIdentifier(const QString& identifier) const;
    /// The printed value of a field; `found` tells whether the identifier is a field at all.
    QString displayValueForPrintField(const QString& identifier, bool* found) const;
    /// A copy of the text with every known print field replaced by its value.
    std::unique_ptr<QTextDocument> textStorageForDisplayPrintFields(const QTextDocument& text) const;
    /// Lays the text out (fields substituted) in the column's width and draws it clipped to the column.
    void drawTextInRect(QPainter& painter, const QTextDocument& text, const QRectF& rect) const;

protected:
    /// Marks a view made by printViewForPrinting.
    void setPrintOperationActive(bool active) { m_printOperationActive = active; }
    void setHadError(bool error) { m_hadError = error; }
    /// The record of the page being drawn; null on the legend page.
    const PLPrintPage* currentPageData() const { return m_currentPageData; }
    std::vector<PLPrintPage>& mutablePages() { return m_pages; }
    QRectF& mutableContentRect() { return m_contentRect; }
    void setScaleFactor(double factor) { m_scaleFactor = factor; }

    void tile();

private:
    void resetLayout();
    void calculateHeaderRects();
    void calculateFooterRects();
    void calculateColumns(QRectF area, const PLPrintInfo& settings, bool header);
    void addPage(const PLPrintPage& page);
    void moveTo(uint64_t page);
    void postDidChange();
    void onPrintInfoDidChange();
    uint64_t lastGridPageIndex() const;
    bool legendHasOwnPage() const;
    void drawHeaderOrFooter(QPainter& painter, bool header);
    void drawLegendPage(QPainter& painter, const PLDrawContext& context);

    PLDocument* m_document = nullptr;
    std::shared_ptr<PLPrintInfo> m_config;
    PLObserverToken m_changeObserver;
    PLObserverToken m_zoomObserver;
    double m_marginLeft = 0;
    double m_marginRight = 0;
    double m_marginTop = 0;
    double m_marginBottom = 0;
    double m_headerHeight = 0;
    double m_legendHeight = 0;
    double m_footerHeight = 0;
    QRectF m_pageRect;
    QRectF m_printableRect;
    QRectF m_headerRect;
    QRectF m_footerRect;
    QRectF m_legendRect;
    QRectF m_legendTextRect;
    QRectF m_contentRect;
    QRectF m_headerImageRect;
    QRectF m_footerImageRect;
    std::array<QRectF, 3> m_headerRects;
    std::array<QRectF, 3> m_footerRects;
    QSizeF m_frameSize;
    /// One-based grid indexes of the printed pages, kept only when empty pages are skipped.
    std::vector<uint64_t> m_pageMap;
    uint64_t m_pagesToSkip = 0;
    uint64_t m_pageIndex = 0;
    uint64_t m_pagesHorizontal = 1;
    uint64_t m_pagesVertical = 1;
    uint64_t m_pageCount = 0;
    uint64_t m_curPage = 0;
    uint64_t m_currentPageNumber = 0;
    uint64_t m_curPageHorizontal = 0;
    uint64_t m_curPageVertical = 0;
    QPainterPath m_borderPath;
    QPainterPath m_printableRectPath;
    double m_scaleFactor = 1.0;
    bool m_printOperationActive = false;
    bool m_drawingPrintPreview = false;
    bool m_hadError = false;
    uint64_t m_printBorderType = 1;
    QString m_lastErrorMsg;
    std::vector<PLPrintPage> m_pages;
    const PLPrintPage* m_currentPageData = nullptr;
    bool m_hadPaperSizeError = false;
    bool m_hadRepeatingColumnsError = false;
    QSizeF m_neededSize;
};

inline constexpr double PLCentimetreInPoints = 28.3464566929134;
