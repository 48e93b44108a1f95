#pragma once

#include "platform/PLNotificationCenter.h"
#include "platform/PLScopedSwitches.h"
#include "printing/views/PLPrintPreviewTile.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class PLPrintInfo;
enum class PLStatusKind : int32_t;
class PLPrintPreviewPageController;
class PLPrintView;
class PLSpinningProgressIndicator;

/// The paper sheet: its background, and the error picture and message instead of the page after a failed
/// layout; an empty page (when empty pages are not printed) is dimmed.
class PLPrintPreviewPageBackgroundView : public QWidget
{
public:
    explicit PLPrintPreviewPageBackgroundView(PLPrintPreviewPageController* controller, QWidget* parent = nullptr);
    bool showError = false;
    QString errorMsg;
    QColor backgroundColor = Qt::white;
    QColor borderColor = Qt::lightGray;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PLPrintPreviewPageController* m_controller;
};

/// The header or footer of the page, drawn read-only from the print view (view type 0 header, 1 footer).
class PLPrintPreviewHeaderFooterView : public QWidget
{
public:
    PLPrintPreviewHeaderFooterView(PLPrintPreviewPageController* controller, int viewType, QWidget* parent = nullptr);
    int viewType() const { return m_viewType; }
    QColor backgroundColor = Qt::white;
    QColor borderColor = Qt::lightGray;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PLPrintPreviewPageController* m_controller;
    int m_viewType;
};

/// The legend's text column (view type 2), drawn read-only.
class PLPrintPreviewLegendAuxView : public QWidget
{
public:
    PLPrintPreviewLegendAuxView(PLPrintPreviewPageController* controller, QWidget* parent = nullptr);
    QColor backgroundColor = Qt::white;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PLPrintPreviewPageController* m_controller;
};

/// The legend's symbols, drawn read-only.
class PLPrintPreviewLegendView : public QWidget
{
public:
    PLPrintPreviewLegendView(PLPrintPreviewPageController* controller, QWidget* parent = nullptr);
    QColor backgroundColor = Qt::white;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PLPrintPreviewPageController* m_controller;
};

/// The legend strip: the text column and the symbols, with the divider between them that widens the text
/// column when dragged.
class PLPrintPreviewLegendContainerView : public QWidget
{
public:
    PLPrintPreviewLegendContainerView(PLPrintPreviewPageController* controller, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PLPrintPreviewPageController* m_controller;
    bool m_dragging = false;
};

/// The page's content, rendered once per change of settings, page or zoom into a cached image at the zoom
/// times the device pixel ratio; painting only shows that image.
class PLPrintPreviewContentView : public QWidget
{
public:
    PLPrintPreviewContentView(PLPrintPreviewPageController* controller, QWidget* parent = nullptr);
    QColor backgroundColor = Qt::white;
    QColor borderColor = Qt::lightGray;
    PLPrintView* printView = nullptr;

    /// Renders the current page into the cache now and repaints.
    void printInfoDidChange();
    const QImage& cachedImage() const { return m_cache; }
    int renderCount() const { return m_renderCount; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PLPrintPreviewPageController* m_controller;
    QImage m_cache;
    int m_renderCount = 0;
};

/// The overlay with a spinner shown while the content is rendered.
class PLPrintPreviewProgressView : public QWidget
{
public:
    explicit PLPrintPreviewProgressView(QWidget* parent = nullptr);
    QColor backgroundColor = Qt::white;
    QColor borderColor = Qt::lightGray;
    PLSpinningProgressIndicator* progress() const { return m_progress; }
    void tile();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    PLSpinningProgressIndicator* m_progress;
};

/// The printable area on the paper: header, content, legend strip and footer, and the strips along their
/// inner edges where a press starts a height drag.
class PLPrintPreviewPageView : public QWidget
{
public:
    PLPrintPreviewPageView(PLPrintPreviewPageController* controller, QWidget* parent = nullptr);
    QColor backgroundColor = Qt::white;
    /// The part whose strip lies under the point (header, legend container or footer), or null.
    QWidget* viewToResizeAt(const QPointF& point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    PLPrintPreviewPageController* m_controller;
    QWidget* m_dragged = nullptr;
};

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

/// The scroll area's document view: centres the paper, with a drop shadow, and grows to the paper plus 25
/// points when the area is smaller.
class PLPrintPreviewCenterPageView : public QWidget
{
public:
    explicit PLPrintPreviewCenterPageView(QWidget* parent = nullptr);
    ~PLPrintPreviewCenterPageView() override;
    PLPrintPreviewPageController* pageController() const { return m_controller.get(); }
    void setPrintView(PLPrintView* view) { m_controller->setPrintView(view); }
    PLPrintView* printView() const { return m_controller->printView(); }
    /// Sizes itself to its superview (at least the paper plus 25) and centres the paper.
    void tile();
    QRectF currentDocumentRect() const { return m_currentDocumentRect; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<PLPrintPreviewPageController> m_controller;
    QRectF m_currentDocumentRect;
};
