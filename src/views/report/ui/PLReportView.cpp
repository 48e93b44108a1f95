#include "views/report/ui/PLReportView.h"

#include "document/ui/PLDocumentController.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "viewconfig/PLReportViewDisplayConfig.h"
#include "views/report/PLReportDrawer.h"
#include "views/report/PLReportPage.h"

#include <QPainter>

PLReportView::PLReportView(PLDocumentInterface* document, QWidget* parent)
    : PLContentClientView(document, parent)
{
    setFocusPolicy(Qt::NoFocus);
    PLContentClientView::setScaleFactor(1.5);
    m_scaledContentSize = reportScaledContentSize(1.5);
    tile();
    if (document)
        setDocument(document);
}

PLReportView::~PLReportView() = default;

void PLReportView::setDocument(PLDocumentInterface* document)
{
    m_observers.clear();
    PLContentClientView::setDocument(document);
    if (!document) {
        m_displayConfig = nullptr;
        return;
    }
    observe();
    PLProject* project = document->project();
    if (auto* config = dynamic_cast<PLReportViewDisplayConfig*>(project ? project->currentConfig() : nullptr))
        setDisplayConfig(config);
}

void PLReportView::observe()
{
    PLNotificationCenter& center = PLNotificationCenter::defaultCenter();
    PLDocumentInterface* document = this->document();
    m_observers.push_back(center.observe(
        PLDisplayConfigDidChanged, document, [this](const PLNotification&) { onDisplayConfigDidChange(); }));
    for (const QString& name : { PLProjectInfoDidChange, PLProjectOptionsDidChange })
        m_observers.push_back(center.observe(name, document, [this](const PLNotification&) { update(); }));
    m_observers.push_back(
        center.observe(PLCurrentLocaleDidChanged, nullptr, [this](const PLNotification&) { update(); }));
}

void PLReportView::setDisplayConfig(PLReportViewDisplayConfig* config)
{
    m_displayConfig = config;
    onDisplayConfigDidChange();
}

void PLReportView::onDisplayConfigDidChange()
{
    if (!m_displayConfig)
        return;
    const double scale = m_displayConfig->scaleFactor() > 0 ? m_displayConfig->scaleFactor() : 1.0;
    PLContentClientView::setScaleFactor(scale);
    m_scaledContentSize = reportScaledContentSize(scale);
    setCurrentReportName(m_displayConfig->currentTableName());
    tile();
}

void PLReportView::setScaleFactor(double scaleFactor)
{
    if (scaleFactor == this->scaleFactor() || scaleFactor <= 0)
        return;
    PLContentClientView::setScaleFactor(scaleFactor);
    m_scaledContentSize = reportScaledContentSize(scaleFactor);
    tile();
}

void PLReportView::setCurrentReportName(const QString& name)
{
    if (name == m_currentReportName)
        return;
    m_currentReportName = name;
    const QString drawerName = m_displayConfig ? m_displayConfig->reportDrawerClassName() : QString();
    setCurrentDrawer(PLReportDrawer::drawerWithClassName(drawerName, this, document()));
}

void PLReportView::setCurrentDrawer(std::unique_ptr<PLReportDrawer> drawer)
{
    m_currentDrawer = std::move(drawer);
    update();
}

void PLReportView::tile()
{
    setMinViewSize(m_scaledContentSize);
    checkViewSize();
    update();
}

void PLReportView::drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext&)
{
    drawReportPageBackground(painter, rect, m_scaledContentSize);
    if (m_currentDrawer) {
        painter.save();
        const QRectF page(QPointF(0, 0), m_scaledContentSize);
        painter.setClipRect(page, Qt::IntersectClip);
        m_currentDrawer->drawReportInRect(painter, page);
        painter.restore();
    }
}

void PLReportView::drawClipViewBackgroundInRect(QPainter& painter, const QRectF& rect, const PLDrawContext&)
{
    drawReportPageBackground(painter, rect, m_scaledContentSize);
}

bool PLReportView::mouseDownInClipView(PLClipView*, QMouseEvent*)
{
    return false;
}
