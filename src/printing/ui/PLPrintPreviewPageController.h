#pragma once

#include "platform/PLNotificationCenter.h"
#include "platform/PLScopedSwitches.h"
#include "printing/views/PLPrintPreviewTile.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class PLPrintInfo;
enum class PLStatusKind : int32_t;
class PLPrintView;
class PLPrintPreviewPageBackgroundView;
class PLPrintPreviewHeaderFooterView;
class PLPrintPreviewLegendAuxView;
class PLPrintPreviewLegendView;
class PLPrintPreviewLegendContainerView;
class PLPrintPreviewContentView;
class PLPrintPreviewProgressView;
class PLPrintPreviewPageView;
class PLPrintTextFormatBar;

/// Owns the views of one preview page, lays them out at the zoom (`tile`), follows the print view's
/// notifications and runs the drags that change the header, footer and legend sizes. A drag is one undo
/// step on the settings' undo manager, and its layouts are coalesced to one per turn of the event loop.
class PLPrintPreviewPageController
{
public:
    explicit PLPrintPreviewPageController(QWidget* parent);
    ~PLPrintPreviewPageController();
    PLPrintPreviewPageController(const PLPrintPreviewPageController&) = delete;
    PLPrintPreviewPageController& operator=(const PLPrintPreviewPageController&) = delete;

    PLPrintPreviewPageBackgroundView* paperView() const { return m_paperView; }
    PLPrintPreviewPageView* pageView() const { return m_pageView; }
    PLPrintPreviewHeaderFooterView* headerView() const { return m_headerView; }
    PLPrintPreviewHeaderFooterView* footerView() const { return m_footerView; }
    PLPrintPreviewLegendContainerView* legendContainerView() const { return m_legendContainerView; }
    PLPrintPreviewLegendAuxView* legendTextView() const { return m_legendTextView; }
    PLPrintPreviewLegendView* legendView() const { return m_legendView; }
    PLPrintPreviewContentView* contentView() const { return m_contentView; }
    PLPrintPreviewProgressView* progressView() const { return m_progressView; }

    void setPrintView(PLPrintView* view);
    PLPrintView* printView() const { return m_printView; }
    /// The frames of the last tile.
    const PLPrintPreviewTile& lastTile() const { return m_tile; }
    bool resizing() const { return m_resizing; }
    /// Called with a status text and type (0 plain, 3 with progress) for the window's status line.
    std::function<void(const QString&, PLStatusKind)> statusHandler;
    /// Called after the paper changed its size.
    std::function<void()> paperSizeChanged;

    void tile();
    /// The bar of font, colour, alignment and field controls shown while a text of the page is edited.
    PLPrintTextFormatBar* textFormatContainer() const { return m_textFormatContainer; }
    void setTextFormatContainer(PLPrintTextFormatBar* bar);
    /// The mouse entered or left the paper: the text areas fade their cell dividers in or out.
    void setMouseOverPage(bool over);
    bool mouseOverPage() const { return m_mouseOverPage; }
    /// Ends the edit of any text area of the page; true when one was open.
    bool endTextEditing();
    void printViewWillChange();
    void printViewDidChange();
    void zoomLevelDidChange();
    void contentViewDidFinishRendering();

    // Height and width drags, in the paper's coordinates; press, move and release.
    double minHeightForView(const QWidget* view) const;
    double maxHeightForView(const QWidget* view) const;
    double heightOfView(const QWidget* view) const;
    void beginHeightDrag(QWidget* view, double y);
    /// Answers the cursor shape for the new height.
    Qt::CursorShape moveHeightDrag(double y);
    void endHeightDrag();
    void beginWidthDrag(double x);
    Qt::CursorShape moveWidthDrag(double x);
    void endWidthDrag();
    void updateHeight(double height, const QWidget* view);
    void setLegendTextWidth(double width);
    double legendTextWidth() const;
    /// Layouts that ran while drags were in progress (tests look at the coalescing).
    int dragLayoutCount() const { return m_dragLayouts; }

private:
    std::shared_ptr<PLPrintInfo> settings() const;
    void colourViews();
    void scheduleRender();
    void flushDragLayout();

    PLPrintPreviewPageBackgroundView* m_paperView = nullptr;
    PLPrintPreviewPageView* m_pageView = nullptr;
    PLPrintPreviewHeaderFooterView* m_headerView = nullptr;
    PLPrintPreviewHeaderFooterView* m_footerView = nullptr;
    PLPrintPreviewLegendContainerView* m_legendContainerView = nullptr;
    PLPrintPreviewLegendAuxView* m_legendTextView = nullptr;
    PLPrintPreviewLegendView* m_legendView = nullptr;
    PLPrintPreviewContentView* m_contentView = nullptr;
    PLPrintPreviewProgressView* m_progressView = nullptr;
    PLPrintView* m_printView = nullptr;
    PLPrintTextFormatBar* m_textFormatContainer = nullptr;
    bool m_mouseOverPage = false;
    PLPrintPreviewTile m_tile;
    bool m_resizing = false;
    std::vector<PLObserverToken> m_observers;
    std::shared_ptr<int> m_renderGeneration = std::make_shared<int>(0);
    // The drag in progress.
    QWidget* m_dragView = nullptr;
    bool m_widthDrag = false;
    double m_dragStart = 0;
    double m_dragStartValue = 0;
    bool m_dragLayoutPending = false;
    int m_dragLayouts = 0;
    // The settings a height drag changes, silent from press to release (the scope after the settings it holds).
    std::shared_ptr<PLPrintInfo> m_dragSettings;
    std::unique_ptr<PLQuietScope<PLPrintInfo>> m_dragSilence;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
