#pragma once

#include <QRectF>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>

class PLDocumentInterface;
class QObject;
class QPainter;

/// The object that draws a report onto the report view's page. Drawers are found by the name a report
/// configuration gives, in a fixed table of names and factories: a name that is not in it gives no drawer,
/// and the view then shows its empty page. The drawing entry points draw nothing yet.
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

    // Drawing entry points, in the page's coordinates.
    virtual void drawReportInRect(QPainter& painter, const QRectF& rect);
    virtual void drawTableHeaderWithColumns(QPainter& painter, const QVariantList& columns, const QRectF& rect);
    virtual void drawTableRowWithColumns(QPainter& painter, const QVariantList& columns, const QRectF& rect);
    virtual void drawPieChartWithData(QPainter& painter, const QVariant& data, const QRectF& rect);
    virtual void drawBarChartWithData(QPainter& painter, const QVariant& data, const QRectF& rect);
    virtual void drawLineChartWithData(QPainter& painter, const QVariant& data, const QRectF& rect);

private:
    QObject* m_reportView = nullptr;
    PLDocumentInterface* m_document = nullptr;
    double m_scaleFactor = 1.0;
    int64_t m_paperOrientation = 0;
};
