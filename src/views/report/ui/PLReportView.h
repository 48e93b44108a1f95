#pragma once

#include "grid/ui/PLClipView.h"
#include "platform/PLNotificationCenter.h"
#include "shell/ui/PLContentClientView.h"

#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

class PLReportDrawer;
class PLReportViewDisplayConfig;

/// The report view: one A4 page (595 × 842 points) at the configuration's scale in the content view's scroll
/// view, never smaller than what the scroll view shows, white with a dashed edge at the page's right side. A
/// drawer, chosen by the configuration's current report, draws the report onto the page. The view follows
/// the project's current configuration while it is a report configuration.
class PLReportView : public PLContentClientView, public PLClipViewClient
{
public:
    explicit PLReportView(PLDocumentInterface* document, QWidget* parent = nullptr);
    ~PLReportView() override;

    void setDocument(PLDocumentInterface* document) override;
    PLReportViewDisplayConfig* displayConfig() const { return m_displayConfig; }
    void setDisplayConfig(PLReportViewDisplayConfig* config);

    /// The page at scale 1.
    QSizeF contentSize() const { return { 595, 842 }; }
    QSizeF scaledContentSize() const { return m_scaledContentSize; }
    void setScaleFactor(double scaleFactor) override;

    const QString& currentReportName() const { return m_currentReportName; }
    /// A new name makes a new drawer (the configuration names its kind); the same name keeps the drawer.
    void setCurrentReportName(const QString& name);
    PLReportDrawer* currentDrawer() const { return m_currentDrawer.get(); }
    void setCurrentDrawer(std::unique_ptr<PLReportDrawer> drawer);

    /// Sizes the document: the page, or the visible area where that is larger.
    void tile();
    void documentDidFinishLoading() override { }
    void drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) override;

    // The clip view's client: the area beside the page looks like the page's surroundings; clicks there are
    // left to the clip view.
    void drawClipViewBackgroundInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) override;
    bool mouseDownInClipView(PLClipView* clipView, QMouseEvent* event) override;

private:
    void observe();
    void onDisplayConfigDidChange();

    PLReportViewDisplayConfig* m_displayConfig = nullptr;
    QSizeF m_scaledContentSize;
    QString m_currentReportName;
    std::unique_ptr<PLReportDrawer> m_currentDrawer;
    std::vector<PLObserverToken> m_observers;
};
