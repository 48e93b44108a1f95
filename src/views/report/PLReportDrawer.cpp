#include "views/report/PLReportDrawer.h"

#include <QHash>

namespace {

// The drawers by name. A fixed table rather than a look-up of classes at run time: a stored name can only
// ever make one of these.
const QHash<QString, PLReportDrawer::Factory>& reportDrawerFactories()
{
    static const QHash<QString, PLReportDrawer::Factory> factories {
        { QStringLiteral("PLReportDrawer"),
            [](QObject* view, PLDocumentInterface* document) {
                return std::make_unique<PLReportDrawer>(view, document);
            } },
    };
    return factories;
}

} // namespace

PLReportDrawer::PLReportDrawer(QObject* reportView, PLDocumentInterface* document)
    : m_reportView(reportView)
    , m_document(document)
{ }

PLReportDrawer::~PLReportDrawer() = default;

std::unique_ptr<PLReportDrawer> PLReportDrawer::drawerWithClassName(
    const QString& className, QObject* reportView, PLDocumentInterface* document)
{
    const auto it = reportDrawerFactories().constFind(className);
    return it == reportDrawerFactories().constEnd() ? nullptr : (*it)(reportView, document);
}

bool PLReportDrawer::hasDrawerWithClassName(const QString& className)
{
    return reportDrawerFactories().contains(className);
}

void PLReportDrawer::drawReportInRect(QPainter&, const QRectF&)
{ }
void PLReportDrawer::drawTableHeaderWithColumns(QPainter&, const QVariantList&, const QRectF&)
{ }
void PLReportDrawer::drawTableRowWithColumns(QPainter&, const QVariantList&, const QRectF&)
{ }
void PLReportDrawer::drawPieChartWithData(QPainter&, const QVariant&, const QRectF&)
{ }
void PLReportDrawer::drawBarChartWithData(QPainter&, const QVariant&, const QRectF&)
{ }
void PLReportDrawer::drawLineChartWithData(QPainter&, const QVariant&, const QRectF&)
{ }
