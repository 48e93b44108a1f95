/*
 * Builds the widgets of one preview page and keeps their colours, geometry and content in step
 * with a print view and its settings. Notifications from the print view lead to tile(), which
 * computes the layout, places the views and then has the content rendered, either at once or
 * through a short timer. Height drags write to the settings as they go, whereas width drags move
 * just the widgets and store the width at the end. m_resizing is shared by zoom changes and height
 * drags: while it is set, rendering is immediate and the progress display stays away.
 */
#include "printing/ui/PLPrintPreviewPageController.h"

#include "controls/ui/PLSpinningProgressIndicator.h"
#include "model/project/PLDocumentWindowControllerInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "printing/PLPrintInfo.h"
#include "printing/ui/PLPrintPreviewCenterPageView.h"
#include "printing/ui/PLPrintPreviewContentView.h"
#include "printing/ui/PLPrintPreviewHeaderFooterView.h"
#include "printing/ui/PLPrintPreviewLegendAuxView.h"
#include "printing/ui/PLPrintPreviewLegendContainerView.h"
#include "printing/ui/PLPrintPreviewLegendView.h"
#include "printing/ui/PLPrintPreviewPageBackgroundView.h"
#include "printing/ui/PLPrintPreviewPageView.h"
#include "printing/ui/PLPrintPreviewProgressView.h"
#include "printing/ui/PLPrintTextFormatBar.h"
#include "printing/views/PLPrintView.h"
#include "styles/PLColor.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>

#include <cfloat>
#include <cmath>
#include <utility>

namespace {

const QString previewStrings = QStringLiteral("PLPrintPreviewViewStrings");

} // namespace

// Each view is a Qt child of the paper view or of a view inside it, so the widget tree owns them.
// The areas that tile() shows on demand start explicitly hidden, because other methods read
// isHidden() to tell whether an area is in use.
PLPrintPreviewPageController::PLPrintPreviewPageController(QWidget* parent)
{
    m_paperView = new PLPrintPreviewPageBackgroundView(this, parent);
    m_pageView = new PLPrintPreviewPageView(this, m_paperView);
    m_headerView = new PLPrintPreviewHeaderFooterView(this, 0, m_pageView);
    m_headerView->hide();
    m_contentView = new PLPrintPreviewContentView(this, m_pageView);
    m_contentView->hide();
    m_progressView = new PLPrintPreviewProgressView(m_pageView);
    m_legendContainerView = new PLPrintPreviewLegendContainerView(this, m_pageView);
    m_legendContainerView->hide();
    m_legendTextView = new PLPrintPreviewLegendAuxView(this, m_legendContainerView);
    m_legendTextView->hide();
    m_legendView = new PLPrintPreviewLegendView(this, m_legendContainerView);
    m_footerView = new PLPrintPreviewHeaderFooterView(this, 1, m_pageView);
    m_footerView->hide();
}

// Queued drag timers hold a weak reference to m_alive and do nothing once it has expired. The
// views are left to their Qt parents.
PLPrintPreviewPageController::~PLPrintPreviewPageController()
{
    *m_alive = false;
}

std::shared_ptr<PLPrintInfo> PLPrintPreviewPageController::settings() const
{
    return m_printView ? m_printView->config() : nullptr;
}

void PLPrintPreviewPageController::setPrintView(PLPrintView* view)
{
    // The old view's observers go first, so its notifications can no longer reach this controller
    // once the pointer changes.
    m_observers.clear();
    // A render still waiting was for the view that goes.
    ++*m_renderGeneration;
    m_printView = view;
    m_contentView->printView = view;
    if (view) {
        auto& center = PLNotificationCenter::defaultCenter();
        m_observers.push_back(
            center.observe(PLPrintViewWillChange, view, [this](const PLNotification&) { printViewWillChange(); }));
        m_observers.push_back(
            center.observe(PLPrintViewDidChange, view, [this](const PLNotification&) { printViewDidChange(); }));
        // Zoom changes are posted by the settings object, so the observer is tied to the config
        // the view holds at this moment.
        if (view->config()) {
            m_observers.push_back(center.observe(PLPrintInfoZoomLevelDidChange, view->config().get(),
                [this](const PLNotification&) { zoomLevelDidChange(); }));
        }
    }
    colourViews();
    tile();
}

// Falls back to white and light grey when there is no view, project, config or colour. Header and
// footer stay white, while both legend views take the project's background.
void PLPrintPreviewPageController::colourViews()
{
    const PLProject* project = m_printView ? m_printView->project() : nullptr;
    const PLContentViewDisplayConfig* config = project ? project->currentConfig() : nullptr;
    // The preview shows the paper's colours, read for the paper's theme; the view's own stay as they are.
    const PLDrawContext paper = m_printView ? m_printView->pageDrawContext() : PLDrawContext::printPreview();
    const PLColorPtr effective = config ? config->effectiveBackgroundColor(paper) : nullptr;
    const PLColorPtr gridColor = config ? config->gridColor(paper) : nullptr;
    const QColor background = effective ? effective->color() : QColor(Qt::white);
    const QColor grid = gridColor ? gridColor->color() : QColor(Qt::lightGray);
    const QColor control = m_paperView->palette().color(QPalette::Base);
    m_paperView->backgroundColor = background;
    m_paperView->borderColor = grid;
    m_pageView->backgroundColor = background;
    // The text areas are paper in any appearance.
    m_headerView->backgroundColor = m_footerView->backgroundColor = Qt::white;
    Q_UNUSED(control);
    m_headerView->borderColor = m_footerView->borderColor = grid;
    m_legendTextView->backgroundColor = m_legendView->backgroundColor = background;
    m_contentView->backgroundColor = background;
    m_contentView->borderColor = grid;
    m_progressView->borderColor = grid;
}

// Lays out the whole page from the settings. With no view, no page rectangle or no settings it
// returns early and the previous geometry stays.
void PLPrintPreviewPageController::tile()
{
    if (!m_printView || m_printView->pageRect().isNull())
        return;
    const std::shared_ptr<PLPrintInfo> info = settings();
    if (!info)
        return;
    PLPrintPreviewTileInput input;
    input.page = m_printView->pageRect().size();
    input.marginLeft = m_printView->marginLeft();
    input.marginRight = m_printView->marginRight();
    input.marginTop = m_printView->marginTop();
    input.marginBottom = m_printView->marginBottom();
    input.zoom = info->uiScaleFactor();
    input.header = info->drawsHeader();
    input.footer = info->drawsFooter();
    // The strip is shown just for a legend printed on every page; with another print type the
    // preview has no strip even if the view has a legend.
    input.legend = m_printView->hasLegend() && m_printView->effectiveLegendPrintType() == PLLegendPrintType::EveryPage;
    input.headerHeight = info->headerHeight();
    input.footerHeight = info->footerHeight();
    input.legendHeight = info->legendHeight();
    input.legendTextWidth = info->legendTextWidth();
    m_tile = printPreviewTile(input);

    const QSize paperSize = m_tile.paper.toSize();
    // Compared before the resize, so that paperSizeChanged is called just when the size differs,
    // and after the child views have been placed.
    const bool paperChanged = m_paperView->size() != paperSize;
    if (paperChanged)
        m_paperView->resize(paperSize);
    // After a failed layout the paper shows the message in place of the page, and the return below
    // skips rendering. The status still changes to done, ending the working state set by
    // printViewWillChange.
    if (m_printView->hadError()) {
        m_pageView->hide();
        m_paperView->showError = true;
        m_paperView->errorMsg = m_printView->errorMsg();
        m_paperView->update();
        if (statusHandler)
            statusHandler(
                PLLocalizedString(previewStrings, QStringLiteral("PrintPreviewGeneratingDone")), PLStatusKind::Done);
        if (paperChanged && paperSizeChanged)
            paperSizeChanged();
        return;
    }
    m_paperView->showError = false;
    m_pageView->show();
    m_pageView->setGeometry(m_tile.pageRect.toRect());
    m_headerView->setVisible(input.header);
    m_footerView->setVisible(input.footer);
    m_legendContainerView->setVisible(input.legend);
    m_headerView->setGeometry(m_tile.header.toRect());
    m_contentView->setGeometry(m_tile.content.toRect());
    m_progressView->setGeometry(m_tile.content.toRect());
    m_legendContainerView->setGeometry(m_tile.legendContainer.toRect());
    m_legendTextView->setGeometry(m_tile.legendText.toRect());
    m_legendTextView->setVisible(input.legend && !m_tile.legendTextHidden);
    m_legendView->setGeometry(m_tile.legend.toRect());
    m_footerView->setGeometry(m_tile.footer.toRect());
    m_paperView->update();
    m_headerView->update();
    m_footerView->update();
    m_legendView->update();
    m_legendTextView->update();
    // The text areas take their texts, cells and images again (and end an edit in progress).
    for (PLPrintPreviewHeaderFooterView* area :
        std::initializer_list<PLPrintPreviewHeaderFooterView*> { m_headerView, m_footerView, m_legendTextView }) {
        if (!area->isHidden())
            area->printInfoDidChange();
    }
    if (paperChanged && paperSizeChanged)
        paperSizeChanged();
    // During a zoom or height drag the content must follow at once; otherwise the delay lets the
    // progress view appear before the rendering starts.
    if (m_resizing)
        m_contentView->printInfoDidChange();
    else
        scheduleRender();
}

// Three calls within 10 ms raise the counter to 1, 2 and 3; the timers of the first two then find
// 3 and do nothing, so the last one renders. setPrintView raises the counter as well, which
// cancels a waiting render.
void PLPrintPreviewPageController::scheduleRender()
{
    // The overlay reaches the screen first; any number of requests before the timer fires render once.
    const int generation = ++*m_renderGeneration;
    // Held weakly so that the timer can tell when the controller is gone; the lambda must not
    // touch its members unless the lock succeeds.
    std::weak_ptr<int> current = m_renderGeneration;
    QTimer::singleShot(10, m_contentView, [this, generation, current] {
        const auto counter = current.lock();
        if (counter && *counter == generation)
            m_contentView->printInfoDidChange();
    });
}

void PLPrintPreviewPageController::setTextFormatContainer(PLPrintTextFormatBar* bar)
{
    m_textFormatContainer = bar;
    if (bar)
        bar->hide();
}

void PLPrintPreviewPageController::setMouseOverPage(bool over)
{
    m_mouseOverPage = over;
    for (PLPrintPreviewHeaderFooterView* area :
        std::initializer_list<PLPrintPreviewHeaderFooterView*> { m_headerView, m_footerView, m_legendTextView })
        area->setMouseOverPage(over);
}

bool PLPrintPreviewPageController::endTextEditing()
{
    bool ended = false;
    // abortEditing() stands left of the || so that it runs for each area; the other way round, the
    // first ended edit would leave later editors open.
    for (PLPrintPreviewHeaderFooterView* area :
        std::initializer_list<PLPrintPreviewHeaderFooterView*> { m_headerView, m_footerView, m_legendTextView })
        ended = area->abortEditing() || ended;
    return ended;
}

void PLPrintPreviewPageController::printViewWillChange()
{
    // While resizing, the old content stays visible and is redrawn in place, so it doesn't flicker
    // through the progress view.
    if (m_resizing)
        return;
    if (statusHandler)
        statusHandler(
            PLLocalizedString(previewStrings, QStringLiteral("PrintPreviewGenerating")), PLStatusKind::Working);
    m_contentView->hide();
    m_progressView->show();
    m_progressView->raise();
    // Paints immediately, since update() would wait for the event loop and the layout about to run
    // may hold that up.
    m_progressView->repaint();
}

void PLPrintPreviewPageController::printViewDidChange()
{
    tile();
}

// Setting m_resizing makes tile() render directly. The earlier value is restored, not simply
// cleared, because the zoom may change while a height drag is still in progress.
void PLPrintPreviewPageController::zoomLevelDidChange()
{
    const bool wasResizing = m_resizing;
    m_resizing = true;
    tile();
    m_resizing = wasResizing;
}

// Undoes the swap made in printViewWillChange. The done status is left out while resizing, as no
// working status was sent then.
void PLPrintPreviewPageController::contentViewDidFinishRendering()
{
    m_progressView->hide();
    m_contentView->show();
    if (!m_resizing && statusHandler)
        statusHandler(
            PLLocalizedString(previewStrings, QStringLiteral("PrintPreviewGeneratingDone")), PLStatusKind::Done);
}

// Limits are in view units and grow with the zoom: at 1.5 the header's minimum is 18 and the
// legend's is 34.5, rounded to 35.
double PLPrintPreviewPageController::minHeightForView(const QWidget* view) const
{
    const double s = settings() ? settings()->uiScaleFactor() : 1.0;
    if (view == m_headerView || view == m_footerView)
        return std::round(s * 12);
    if (view == m_legendContainerView)
        return std::round(s * 23);
    return 0;
}

double PLPrintPreviewPageController::maxHeightForView(const QWidget* view) const
{
    const double s = settings() ? settings()->uiScaleFactor() : 1.0;
    if (view == m_headerView || view == m_footerView)
        return std::round(s * 100);
    if (view == m_legendContainerView)
        return std::round(s * 200);
    return double(FLT_MAX);
}

double PLPrintPreviewPageController::heightOfView(const QWidget* view) const
{
    return view ? double(view->height()) : 0;
}

void PLPrintPreviewPageController::beginHeightDrag(QWidget* view, double y)
{
    const std::shared_ptr<PLPrintInfo> info = settings();
    if (!info || !view)
        return;
    m_dragView = view;
    m_dragStart = y;
    m_dragStartValue = heightOfView(view);
    // Set before the first height is written, so that each layout of the drag takes the direct
    // path in tile().
    m_resizing = true;
    // One undo step for the whole drag; its layouts wait for the turn of the event loop.
    info->undoManager()->beginUndoGrouping();
    // A scope left from an earlier drag is released while m_dragSettings still keeps its settings
    // alive. Holding the settings also lets endHeightDrag close the undo group on the object that
    // opened it, even if the print view has changed meanwhile.
    m_dragSilence.reset();
    m_dragSettings = info;
    m_dragSilence = std::make_unique<PLQuietScope<PLPrintInfo>>(*info, info->registerUndo(), false);
}

Qt::CursorShape PLPrintPreviewPageController::moveHeightDrag(double y)
{
    if (!m_dragView)
        return Qt::ArrowCursor;
    double delta = std::floor(m_dragStart - y);
    // The header grows downwards, the footer and legend upwards. From 100 to 130 the delta is -30:
    // a header becomes 30 taller, a footer 30 shorter.
    if (m_dragView == m_headerView)
        delta = -delta;
    double height = m_dragStartValue + delta;
    Qt::CursorShape cursor = Qt::SizeVerCursor;
    const double minimum = minHeightForView(m_dragView);
    const double maximum = maxHeightForView(m_dragView);
    if (height <= minimum) {
        height = minimum;
        cursor = Qt::UpArrowCursor;
    } else if (height >= maximum) {
        height = maximum;
        cursor = Qt::SizeVerCursor;
    }
    updateHeight(height, m_dragView);
    // Many mouse moves can arrive in one turn of the event loop; the flag lets them share one
    // queued layout, which uses the latest height.
    if (!m_dragLayoutPending) {
        m_dragLayoutPending = true;
        std::weak_ptr<bool> alive = m_alive;
        QTimer::singleShot(0, m_paperView, [this, alive] {
            if (!alive.expired())
                flushDragLayout();
        });
    }
    return cursor;
}

// Posts one settings change for all the moves since the last flush. The flag is cleared before
// posting so that a move made during the layout can queue another; a timer that fires after
// endHeightDrag has flushed finds it clear and returns.
void PLPrintPreviewPageController::flushDragLayout()
{
    if (!m_dragLayoutPending)
        return;
    m_dragLayoutPending = false;
    const std::shared_ptr<PLPrintInfo> info = settings();
    if (!info)
        return;
    ++m_dragLayouts;
    PLNotificationCenter::defaultCenter().post(PLPrintInfoDidChange, info.get());
}

void PLPrintPreviewPageController::endHeightDrag()
{
    if (!m_dragView)
        return;
    // The order matters: the last layout runs while m_resizing is still set and so renders
    // directly, then the quiet scope ends, and then the undo group opened in beginHeightDrag is
    // closed.
    m_dragView = nullptr;
    flushDragLayout();
    m_dragSilence.reset();
    if (const std::shared_ptr<PLPrintInfo> info = std::exchange(m_dragSettings, nullptr))
        info->undoManager()->endUndoGrouping();
    m_resizing = false;
}

void PLPrintPreviewPageController::updateHeight(double height, const QWidget* view)
{
    const std::shared_ptr<PLPrintInfo> info = settings();
    if (!info)
        return;
    // Converts view units to whole points, so 45 at a zoom of 2 is stored as 23. The scale factor
    // must not be zero.
    const double value = std::round(height / info->uiScaleFactor());
    if (view == m_headerView)
        info->setHeaderHeight(value);
    else if (view == m_footerView)
        info->setFooterHeight(value);
    else if (view == m_legendContainerView)
        info->setLegendHeight(value);
}

void PLPrintPreviewPageController::beginWidthDrag(double x)
{
    m_widthDrag = true;
    m_dragStart = x;
    // Read before show(), because a hidden column counts as 0; afterwards it would report the
    // width it last had, and the drag would jump.
    m_dragStartValue = legendTextWidth();
    m_legendTextView->show();
}

// Resizes the two legend views without touching the settings, so a move causes neither a page
// layout nor an undo step. Starting at 200 with a width of 100, a move to 260 gives 160.
Qt::CursorShape PLPrintPreviewPageController::moveWidthDrag(double x)
{
    if (!m_widthDrag)
        return Qt::ArrowCursor;
    double width = m_dragStartValue - std::floor(m_dragStart - x);
    Qt::CursorShape cursor = Qt::SizeHorCursor;
    if (width <= 0) {
        width = 0;
        cursor = Qt::SizeHorCursor;
    } else if (width >= 300) {
        width = 300;
    }
    const double containerWidth = m_legendContainerView->width();
    m_tile.legendText.setWidth(width);
    // The symbols take the rest of the strip: in a container 500 wide, a text column of 160 leaves
    // them 340.
    m_tile.legend = QRectF(width, m_tile.legend.y(), containerWidth - width, m_tile.legend.height());
    m_legendTextView->setGeometry(m_tile.legendText.toRect());
    m_legendView->setGeometry(m_tile.legend.toRect());
    m_legendTextView->update();
    m_legendView->update();
    return cursor;
}

void PLPrintPreviewPageController::endWidthDrag()
{
    if (!m_widthDrag)
        return;
    m_widthDrag = false;
    // The drag's single write to the settings, using the last clamped width kept in m_tile.
    setLegendTextWidth(m_tile.legendText.width());
}

// Takes view units and stores whole points: 100 at a zoom of 1.5 becomes 67. Without settings
// nothing happens.
void PLPrintPreviewPageController::setLegendTextWidth(double width)
{
    if (const std::shared_ptr<PLPrintInfo> info = settings())
        info->setLegendTextWidth(std::round(width / info->uiScaleFactor()));
}

// A hidden column counts as 0 whatever its geometry says, which both the start of a drag and the
// choice of cursor rely on.
double PLPrintPreviewPageController::legendTextWidth() const
{
    return m_legendTextView && !m_legendTextView->isHidden() ? double(m_legendTextView->width()) : 0;
}
