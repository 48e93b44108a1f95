#pragma once

#include "grid/ui/PLClipView.h"
#include "platform/PLNotificationCenter.h"
#include "shell/ui/PLContentClientView.h"

#include <QPointer>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

class PLReportDrawer;
class PLReportViewDisplayConfig;
class QMenu;

/// The report view: the pages of the current report, each the size of the document's paper at the
/// configuration's scale, one under the other in the content view's scroll view, never smaller than what
/// the scroll view shows, with a dashed edge at the pages' right side and between them. A drawer, chosen by
/// the configuration's current report, draws the report onto the pages. The view follows the project's
/// current configuration while it is a report configuration, and the project: after any change of its
/// entries, options, calendars, filters, theme or paper the report is built again when it is next drawn.
class PLReportView : public PLContentClientView, public PLClipViewClient
{
public:
    explicit PLReportView(PLDocumentInterface* document, QWidget* parent = nullptr);
    ~PLReportView() override;

    void setDocument(PLDocumentInterface* document) override;
    PLReportViewDisplayConfig* displayConfig() const { return m_displayConfig; }
    void setDisplayConfig(PLReportViewDisplayConfig* config);

    /// One page at scale 1: the document's paper.
    QSizeF contentSize() const { return m_paperSize; }
    /// One page at the view's scale.
    QSizeF scaledContentSize() const { return m_scaledContentSize; }
    void setScaleFactor(double scaleFactor) override;
    /// The pages the current report takes at the paper's size (1 without a drawer).
    size_t pageCount() const;

    const QString& currentReportName() const { return m_currentReportName; }
    /// A new name makes a new drawer (the configuration names its kind); the same name keeps the drawer.
    void setCurrentReportName(const QString& name);
    PLReportDrawer* currentDrawer() const { return m_currentDrawer.get(); }
    void setCurrentDrawer(std::unique_ptr<PLReportDrawer> drawer);

    /// The exported picture: the pages one under the other at the paper's size, in points.
    QSizeF pictureSize() const;
    /// Paints the picture from the painter's origin in points, in the light theme of a page.
    void drawPicture(QPainter& painter, const PLDrawContext& context);

    /// Sizes the document: the pages, or the visible area where that is larger.
    void tile();
    void documentDidFinishLoading() override { }
    void drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) override;

    // The clip view's client: the area beside the page looks like the page's surroundings; clicks there are
    // left to the clip view.
    void drawClipViewBackgroundInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) override;
    bool mouseDownInClipView(PLClipView* clipView, QMouseEvent* event) override;

    /// The menu of the current report's settings: its periods and its task filter. Owned by the caller.
    QMenu* settingsMenu();

    /// Shows the settings menu at a point of the screen, unless it is up already.
    void popUpSettingsMenu(const QPoint& globalPosition);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    /// The menu key and Shift+F10 open the settings menu at the view's top left; the arrows and page keys
    /// go on to the scroll view, which moves through the pages.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void observe();
    void onDisplayConfigDidChange();
    /// The project changed: build the report again at the next paint, re-tile once the events are handled.
    void projectDidChange();
    void takePaper();
    PLDrawContext themedContext(PLDrawContext context) const;
    /// The pages of pageSize (the paper at some scale) that meet the rectangle, with the edges between them.
    void drawPagesInRect(QPainter& painter, const QRectF& rect, const QSizeF& pageSize, const PLDrawContext& context);

    PLReportViewDisplayConfig* m_displayConfig = nullptr;
    QSizeF m_paperSize;
    QSizeF m_scaledContentSize;
    QString m_currentReportName;
    std::unique_ptr<PLReportDrawer> m_currentDrawer;
    std::vector<PLObserverToken> m_observers;
    bool m_tilePending = false;
    QPointer<QMenu> m_shownSettingsMenu;
};
