#pragma once

#include "foundation/PLDrawContext.h"
#include "viewconfig/PLReportViewDisplayConfig.h"
#include "views/report/PLReportContent.h"
#include "views/report/PLReportLayout.h"
#include "views/report/PLReportRenderer.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PLDocumentInterface;
class QObject;
class QPainter;

/// The object that draws a report onto the report view's pages. Drawers are found by the name a report
/// configuration gives, in a fixed table of names and factories: a name that is not in it gives no drawer,
/// and the view then shows its empty page.
///
/// The drawer builds the report it is given (PLReportBuilder) when it is first drawn after a change
/// (setNeedsRebuild), lays it out on pages of the size asked for, and paints through PLReportRenderer.
class PLReportDrawer
{
public:
    using Factory = std::function<std::unique_ptr<PLReportDrawer>(QObject* reportView, PLDocumentInterface* document)>;

    /// Keeps the report view (not owned) and takes the document from it.
    PLReportDrawer(QObject* reportView, PLDocumentInterface* document);
    virtual ~PLReportDrawer();
    PLReportDrawer(const PLReportDrawer&) = delete;
    PLReportDrawer& operator=(const PLReportDrawer&) = delete;

    /// The drawer registered under the name; none for a name without one.
    static std::unique_ptr<PLReportDrawer> drawerWithClassName(
        const QString& className, QObject* reportView, PLDocumentInterface* document);
    static bool hasDrawerWithClassName(const QString& className);

    QObject* reportView() const { return m_reportView; }
    PLDocumentInterface* document() const { return m_document; }
    double scaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(double scaleFactor) { m_scaleFactor = scaleFactor; }
    int64_t paperOrientation() const { return m_paperOrientation; }
    void setPaperOrientation(int64_t orientation) { m_paperOrientation = orientation; }

    /// The report drawn ("PLReport1" … "PLReport5") and what its user chose; a change rebuilds it.
    void setReport(const QString& name, const PLReportSettings& settings);
    const QString& reportName() const { return m_reportName; }
    /// The project changed: the report is built again when it is next drawn.
    void setNeedsRebuild() { m_content.reset(); }
    /// The report as it is now (built if needed).
    const PLReportContent& content();
    /// The report laid out on pages of the size (points at scale 1).
    const std::vector<PLReportPageLayout>& pagesForSize(const QSizeF& pageSize);

    /// Draws one page into the rectangle: the page's size scaled to the rectangle's width.
    void drawReportPageInRect(
        QPainter& painter, const QRectF& rect, const QSizeF& pageSize, size_t page, const PLDrawContext& context);

    // Drawing entry points, in the page's coordinates. A table's columns are maps of "Caption", "Weight",
    // "Alignment" (and "Text" for a row); a chart's data is a PLReportChart.
    virtual void drawReportInRect(QPainter& painter, const QRectF& rect);
    virtual void drawTableHeaderWithColumns(QPainter& painter, const QVariantList& columns, const QRectF& rect);
    virtual void drawTableRowWithColumns(QPainter& painter, const QVariantList& columns, const QRectF& rect);
    virtual void drawPieChartWithData(QPainter& painter, const QVariant& data, const QRectF& rect);
    virtual void drawBarChartWithData(QPainter& painter, const QVariant& data, const QRectF& rect);
    virtual void drawLineChartWithData(QPainter& painter, const QVariant& data, const QRectF& rect);

    /// The draw context of the entry points (the screen's unless set).
    void setDrawContext(const PLDrawContext& context) { m_context = context; }

private:
    void drawChart(QPainter& painter, const QVariant& data, PLReportChartKind kind, const QRectF& rect);
    QString fontFamily() const;

    QObject* m_reportView = nullptr;
    PLDocumentInterface* m_document = nullptr;
    double m_scaleFactor = 1.0;
    int64_t m_paperOrientation = 0;
    QString m_reportName;
    PLReportSettings m_settings;
    std::optional<PLReportContent> m_content;
    QSizeF m_layoutSize;
    std::vector<PLReportPageLayout> m_pages;
    PLDrawContext m_context;
};
