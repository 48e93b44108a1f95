/*
 * Shows one page of a print job on screen and lets the mouse change its header, footer and legend
 * sizes. The controller takes measurements from the print view and its settings, turns them into
 * frames in tile() and places the widgets. Header, footer and legend paint straight from the print
 * view, while the content paints an image made by printInfoDidChange(). Normally that render waits
 * on a short timer so the progress overlay can show; while m_resizing is set it runs at once.
 * Drags run in the order begin, move, end, and the centre view keeps the paper centred.
 */
#include "printing/ui/PLPrintPreviewPages.h"

#include "controls/ui/PLSpinningProgressIndicator.h"
#include "model/PLDocumentWindowControllerInterface.h"
#include "model/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "printing/PLPrintInfo.h"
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

// Draws the named picture at 5% opacity. The save and restore keep that opacity from fading the
// text or border lines the caller draws next with the same painter.
void drawPreviewPicture(QPainter& painter, const QString& name, const QRectF& square)
{
    QSvgRenderer picture(QStringLiteral(":/images/%1.svg").arg(name));
    painter.save();
    painter.setOpacity(0.05);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    picture.render(&painter, square);
    painter.restore();
}

// The side is two thirds of the shorter edge. An area of 600 by 900 at the origin gives a side of
// 400, placed at (100, 250).
QRectF previewCentredSquare(const QRectF& area)
{
    const double side = std::min(area.width(), area.height()) * 2 / 3;
    return QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
}

// Translucent, so it greys what is already painted instead of replacing it. The paper and the
// content image share it, which keeps both equally dim on an empty page.
const QColor previewEmptyDim = QColor::fromRgbF(0.7f, 0.7f, 0.7f, 0.3f);

} // namespace

// The paper

PLPrintPreviewPageBackgroundView::PLPrintPreviewPageBackgroundView(
    PLPrintPreviewPageController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PLPrintPreviewPageBackgroundView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor);
    if (showError) {
        // The picture is centred on the part of the paper in sight, not on the whole paper, so it
        // stays visible when a large paper is scrolled. The message gets the space left below the
        // square: with 900 visible and the square ending at 650, that is 250.
        const QRectF visible = visibleRegion().boundingRect();
        const QRectF square = previewCentredSquare(visible);
        drawPreviewPicture(painter, QStringLiteral("PLPrintPreviewError"), square);
        if (!errorMsg.isEmpty()) {
            QFont font = this->font();
            font.setBold(false);
            font.setItalic(false);
            font.setPointSizeF(30);
            painter.setFont(font);
            painter.setPen(QColor(0, 0, 0, 26));
            const QRectF area(visible.x(), square.bottom(), visible.width(), visible.bottom() - square.bottom());
            painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, errorMsg);
        }
        return;
    }
    // Dims the paper when the current page is empty and empty pages are not printed. The page view
    // is opaque and lies on top, so this shows in the margins; the content view dims its own
    // image.
    const PLPrintView* view = m_controller->printView();
    if (view && view->config() && !view->config()->printEmptyPages() && view->isCurrentPageEmpty())
        painter.fillRect(event->rect(), previewEmptyDim);
}

// Header, footer and legend

PLPrintPreviewHeaderFooterView::PLPrintPreviewHeaderFooterView(
    PLPrintPreviewPageController* controller, int viewType, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_viewType(viewType)
{ }

void PLPrintPreviewHeaderFooterView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor);
    PLPrintView* view = m_controller->printView();
    if (!view || !view->config())
        return;
    const double s = view->config()->uiScaleFactor();
    // Type 0 is the header; any other value is treated as the footer.
    const QRectF area = m_viewType == 0 ? view->headerRect() : view->footerRect();
    painter.save();
    // The print view draws in unscaled page coordinates. Scaling before translating maps a page
    // point p to (p - topLeft) * s: with s = 2 and the area at (50, 20), the point (60, 30) lands
    // on (20, 20). The opposite order would leave the offset unscaled.
    painter.scale(s, s);
    painter.translate(-area.topLeft());
    if (m_viewType == 0)
        view->drawPageHeaderInRect(painter, area, view->curPageHorizontal(), view->curPageVertical());
    else
        view->drawPageFooterInRect(painter, area, view->curPageHorizontal(), view->curPageVertical());
    painter.restore();
}

PLPrintPreviewLegendAuxView::PLPrintPreviewLegendAuxView(PLPrintPreviewPageController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{ }

void PLPrintPreviewLegendAuxView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor);
    PLPrintView* view = m_controller->printView();
    if (!view || !view->config())
        return;
    const double s = view->config()->uiScaleFactor();
    painter.scale(s, s);
    // The same mapping as in the header and footer: the text rectangle's corner goes to the
    // widget's corner, in page units because the scale is already set.
    painter.translate(-view->legendTextRect().topLeft());
    view->drawLegendTextInRect(painter, PLDrawContext::printPreview(view->scaleFactor()), view->legendTextRect());
}

PLPrintPreviewLegendView::PLPrintPreviewLegendView(PLPrintPreviewPageController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{ }

void PLPrintPreviewLegendView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor);
    // Unlike the legend text, the legend gets the widget's own pixel rectangle, and no zoom is
    // applied to the painter here.
    if (PLPrintView* view = m_controller->printView())
        view->drawPreviewLegendInRect(painter, QRectF(rect()));
}

PLPrintPreviewLegendContainerView::PLPrintPreviewLegendContainerView(
    PLPrintPreviewPageController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // on hovering over the divider.
    setMouseTracking(true);
}

void PLPrintPreviewLegendContainerView::mousePressEvent(QMouseEvent* event)
{
    // The divider is the right edge of the legend text, caught within 3 pixels on both sides: a
    // width of 120 answers from 117 to 123. A hidden text counts as width 0, so it can be pulled
    // out again from the left edge. Other presses go to the base class, which ignores them, so Qt
    // offers them to the page view.
    const double divider = m_controller->legendTextWidth();
    if (event->button() == Qt::LeftButton && std::abs(event->position().x() - divider) <= 3) {
        m_dragging = true;
        m_controller->beginWidthDrag(mapTo(m_controller->paperView(), event->position()).x());
        return;
    }
    QWidget::mousePressEvent(event);
}

void PLPrintPreviewLegendContainerView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        setCursor(m_controller->moveWidthDrag(mapTo(m_controller->paperView(), event->position()).x()));
        return;
    }
    const bool overDivider = std::abs(event->position().x() - m_controller->legendTextWidth()) <= 3;
    setCursor(overDivider ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void PLPrintPreviewLegendContainerView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging) {
        m_dragging = false;
        m_controller->endWidthDrag();
        setCursor(Qt::ArrowCursor);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// Content

PLPrintPreviewContentView::PLPrintPreviewContentView(PLPrintPreviewPageController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Renders the page into m_cache, so that later paint events just copy an image. It finishes by
// telling the controller even when the view has no size; otherwise the progress overlay would stay
// up.
void PLPrintPreviewContentView::printInfoDidChange()
{
    const double ratio = devicePixelRatioF();
    // Rounded up so a fractional last pixel is kept: 301 units at a ratio of 1.5 make 451.5, hence
    // 452 pixels.
    const QSize pixels(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    if (pixels.isEmpty()) {
        m_cache = QImage();
    } else {
        m_cache = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // Must be set before the painter opens. It lets the drawing below use widget units, and
        // makes paintEvent() show the image at widget size on a high-density screen.
        m_cache.setDevicePixelRatio(ratio);
        QPainter painter(&m_cache);
        const QRectF bounds(0, 0, width(), height());
        // A new QImage has undefined pixels, so the background goes in before anything else.
        painter.fillRect(bounds, backgroundColor);
        if (printView && printView->config()) {
            const PLPrintInfo& settings = *printView->config();
            printView->drawPreviewContentInRect(painter, bounds);
            if (!settings.printEmptyPages() && printView->isCurrentPageEmpty()) {
                painter.fillRect(bounds, previewEmptyDim);
                // The picture is centred on the paper.
                QWidget* paper = m_controller->paperView();
                // The square is computed in paper coordinates and then moved back by the content's
                // position on the paper. For a square at (100, 250) and content at (40, 60), it is
                // drawn at (60, 190).
                const QRectF square = previewCentredSquare(QRectF(paper->rect()));
                drawPreviewPicture(painter, QStringLiteral("PLPrintPreviewEmpty"),
                    square.translated(-QPointF(mapTo(paper, QPoint(0, 0)))));
            }
            if (settings.printBorderType() != PLPrintBorderType::None) {
                painter.setRenderHint(QPainter::Antialiasing, false);
                QPainterPath lines;
                // Half a unit inwards, so the lines fall inside the image instead of being cut at
                // its edge.
                const QRectF r = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
                lines.moveTo(r.topLeft());
                lines.lineTo(r.topRight());
                lines.moveTo(r.topLeft());
                lines.lineTo(r.bottomLeft());
                lines.moveTo(r.topRight());
                lines.lineTo(r.bottomRight());
                lines.moveTo(r.bottomLeft());
                lines.lineTo(r.bottomRight());
                // The background colour is stroked first to cover what the content drew under the
                // lines; the border colour then goes over it.
                painter.strokePath(lines, QPen(backgroundColor, 0.5));
                painter.strokePath(lines, QPen(borderColor, 0.5));
            }
        }
    }
    ++m_renderCount;
    update();
    m_controller->contentViewDidFinishRendering();
}

void PLPrintPreviewContentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // No image exists before the first render or after one at zero size, and the opaque attribute
    // still demands that the area be filled.
    if (m_cache.isNull())
        painter.fillRect(rect(), backgroundColor);
    else
        painter.drawImage(QPointF(0, 0), m_cache);
}

// Progress overlay

PLPrintPreviewProgressView::PLPrintPreviewProgressView(QWidget* parent)
    : QWidget(parent)
    , m_progress(new PLSpinningProgressIndicator(this))
{
    m_progress->resize(32, 32);
}

void PLPrintPreviewProgressView::tile()
{
    // In a view narrower than the indicator the result is negative, which keeps it centred: a
    // width of 20 gives -6, an overhang on both sides.
    m_progress->move((width() - m_progress->width()) / 2, (height() - m_progress->height()) / 2);
}

void PLPrintPreviewProgressView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    tile();
}

void PLPrintPreviewProgressView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Tying the animation to show and hide events also covers the page view being shown or hidden,
    // since Qt sends these events to the children of a visible parent that changes.
    m_progress->startAnimation();
}

void PLPrintPreviewProgressView::hideEvent(QHideEvent* event)
{
    m_progress->stopAnimation();
    QWidget::hideEvent(event);
}

void PLPrintPreviewProgressView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), backgroundColor);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(borderColor, 0.25));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()));
}

// The page view

PLPrintPreviewPageView::PLPrintPreviewPageView(PLPrintPreviewPageController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PLPrintPreviewPageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), backgroundColor);
}

QWidget* PLPrintPreviewPageView::viewToResizeAt(const QPointF& point) const
{
    const PLPrintPreviewTile& tile = m_controller->lastTile();
    // The tile's frames are in this widget's coordinates. The strips are tried in the order
    // header, legend, footer, so where two overlap the earlier part gets the drag.
    const auto strip = [&](QWidget* view, double y) {
        return view && !view->isHidden() && QRectF(0, y, width(), 3).contains(point);
    };
    if (strip(m_controller->headerView(), tile.header.bottom() - 1))
        return m_controller->headerView();
    if (strip(m_controller->legendContainerView(), tile.legendContainer.top() - 1))
        return m_controller->legendContainerView();
    if (strip(m_controller->footerView(), tile.footer.top() - 1))
        return m_controller->footerView();
    return nullptr;
}

void PLPrintPreviewPageView::mousePressEvent(QMouseEvent* event)
{
    QWidget* view = event->button() == Qt::LeftButton ? viewToResizeAt(event->position()) : nullptr;
    if (!view) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragged = view;
    m_controller->beginHeightDrag(view, mapTo(m_controller->paperView(), event->position()).y());
}

void PLPrintPreviewPageView::mouseMoveEvent(QMouseEvent* event)
{
    // Once a drag runs there is no hit test any more: the pointer may leave the strip and still
    // size the same part.
    if (m_dragged) {
        setCursor(m_controller->moveHeightDrag(mapTo(m_controller->paperView(), event->position()).y()));
        return;
    }
    setCursor(viewToResizeAt(event->position()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
}

void PLPrintPreviewPageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragged) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragged = nullptr;
    m_controller->endHeightDrag();
    setCursor(Qt::ArrowCursor);
}

void PLPrintPreviewPageView::leaveEvent(QEvent* event)
{
    if (!m_dragged)
        setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(event);
}

// The page controller

PLPrintPreviewPageController::PLPrintPreviewPageController(QWidget* parent)
{
    // The views are Qt children, so the widget tree deletes them and the controller does not. They
    // keep a pointer to this controller and ask it for the print view when they paint. The parts
    // that depend on settings start hidden until tile() decides on them.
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

// The drag timer checks whether its weak pointer to m_alive has expired, which happens when the
// members are destroyed, and does not read the value written here.
PLPrintPreviewPageController::~PLPrintPreviewPageController()
{
    *m_alive = false;
}

std::shared_ptr<PLPrintInfo> PLPrintPreviewPageController::settings() const
{
    // Null without a print view, so callers have to check the result before using it.
    return m_printView ? m_printView->config() : nullptr;
}

void PLPrintPreviewPageController::setPrintView(PLPrintView* view)
{
    m_observers.clear();
    // A render still waiting was for the view that goes.
    ++*m_renderGeneration;
    // The content view holds its own copy of this pointer. Both have to change together, or the
    // render would draw a different view from the one laid out.
    m_printView = view;
    m_contentView->printView = view;
    if (view) {
        auto& center = PLNotificationCenter::defaultCenter();
        m_observers.push_back(
            center.observe(PLPrintViewWillChange, view, [this](const PLNotification&) { printViewWillChange(); }));
        m_observers.push_back(
            center.observe(PLPrintViewDidChange, view, [this](const PLNotification&) { printViewDidChange(); }));
        // This watches the settings object the view has now. If the view is given another one, its
        // zoom is not followed until setPrintView() runs again.
        if (view->config()) {
            m_observers.push_back(center.observe(PLPrintInfoZoomLevelDidChange, view->config().get(),
                [this](const PLNotification&) { zoomLevelDidChange(); }));
        }
    }
    // Colours come before the layout, because tile() triggers the painting that uses them.
    colourViews();
    tile();
}

void PLPrintPreviewPageController::colourViews()
{
    // Any missing link, from the print view down to the colour itself, falls back to white for the
    // background and light grey for the grid. Header and footer take the palette's base colour
    // instead of the project's background.
    const PLProject* project = m_printView ? m_printView->project() : nullptr;
    const PLContentViewDisplayConfig* config = project ? project->currentConfig() : nullptr;
    const QColor background = config && config->effectiveBackgroundColor() ? config->effectiveBackgroundColor()->color()
                                                                           : QColor(Qt::white);
    const QColor grid = config && config->gridColor() ? config->gridColor()->color() : QColor(Qt::lightGray);
    const QColor control = m_paperView->palette().color(QPalette::Base);
    m_paperView->backgroundColor = background;
    m_paperView->borderColor = grid;
    m_pageView->backgroundColor = background;
    m_headerView->backgroundColor = m_footerView->backgroundColor = control;
    m_headerView->borderColor = m_footerView->borderColor = grid;
    m_legendTextView->backgroundColor = m_legendView->backgroundColor = background;
    m_contentView->backgroundColor = background;
    m_contentView->borderColor = grid;
    m_progressView->borderColor = grid;
}

void PLPrintPreviewPageController::tile()
{
    // Returning here leaves m_tile and the widgets as they were.
    if (!m_printView || m_printView->pageRect().isNull())
        return;
    const std::shared_ptr<PLPrintInfo> info = settings();
    if (!info)
        return;
    // The settings' sizes go in unscaled, with the zoom beside them, and printPreviewTile()
    // answers with the frames used as widget geometry below. The legend strip is laid out only
    // when the legend is set to print on every page.
    PLPrintPreviewTileInput input;
    input.page = m_printView->pageRect().size();
    input.marginLeft = m_printView->marginLeft();
    input.marginRight = m_printView->marginRight();
    input.marginTop = m_printView->marginTop();
    input.marginBottom = m_printView->marginBottom();
    input.zoom = info->uiScaleFactor();
    input.header = info->drawsHeader();
    input.footer = info->drawsFooter();
    input.legend = m_printView->hasLegend() && info->legendPrintType() == PLLegendPrintType::EveryPage;
    input.headerHeight = info->headerHeight();
    input.footerHeight = info->footerHeight();
    input.legendHeight = info->legendHeight();
    input.legendTextWidth = info->legendTextWidth();
    m_tile = printPreviewTile(input);

    // Comparing whole pixels keeps a change of a fraction from counting as a new paper size and
    // calling paperSizeChanged for nothing.
    const QSize paperSize = m_tile.paper.toSize();
    const bool paperChanged = m_paperView->size() != paperSize;
    if (paperChanged)
        m_paperView->resize(paperSize);
    // On an error the page view is hidden with all its children and the paper draws the message.
    // No render is requested on this path, so Done is reported here instead of in
    // contentViewDidFinishRendering().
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
    // Overlay and content share one frame, because one stands in for the other while a render is
    // awaited.
    m_progressView->setGeometry(m_tile.content.toRect());
    m_legendContainerView->setGeometry(m_tile.legendContainer.toRect());
    m_legendTextView->setGeometry(m_tile.legendText.toRect());
    m_legendTextView->setVisible(input.legend && !m_tile.legendTextHidden);
    m_legendView->setGeometry(m_tile.legend.toRect());
    m_footerView->setGeometry(m_tile.footer.toRect());
    // Setting an unchanged geometry repaints nothing, yet the texts or colours may differ, so the
    // updates are explicit. The content updates itself after its render.
    m_paperView->update();
    m_headerView->update();
    m_footerView->update();
    m_legendView->update();
    m_legendTextView->update();
    if (paperChanged && paperSizeChanged)
        paperSizeChanged();
    // During a drag or zoom the page must follow at once, so the render runs inside this call and
    // skips the timer.
    if (m_resizing)
        m_contentView->printInfoDidChange();
    else
        scheduleRender();
}

// Each call raises the counter and its timer remembers the new value. If three calls take it from
// 4 to 7, the timers holding 5 and 6 find 7 and do nothing, and the third renders.
void PLPrintPreviewPageController::scheduleRender()
{
    // The overlay reaches the screen first; any number of requests before the timer fires render once.
    const int generation = ++*m_renderGeneration;
    // The timer is bound to the content view, which the widget tree owns and which may outlast the
    // controller. The weak pointer then fails to lock and the callback leaves the controller
    // alone.
    std::weak_ptr<int> current = m_renderGeneration;
    QTimer::singleShot(10, m_contentView, [this, generation, current] {
        const auto counter = current.lock();
        if (counter && *counter == generation)
            m_contentView->printInfoDidChange();
    });
}

void PLPrintPreviewPageController::printViewWillChange()
{
    // In a drag or zoom the old content stays up until the new image is ready, which avoids
    // flashing the overlay.
    if (m_resizing)
        return;
    if (statusHandler)
        statusHandler(
            PLLocalizedString(previewStrings, QStringLiteral("PrintPreviewGenerating")), PLStatusKind::Working);
    m_contentView->hide();
    m_progressView->show();
    m_progressView->raise();
    // Paints immediately; update() would wait for the event loop, which may not turn before the
    // change is done.
    m_progressView->repaint();
}

void PLPrintPreviewPageController::printViewDidChange()
{
    tile();
}

void PLPrintPreviewPageController::zoomLevelDidChange()
{
    // Borrows the resizing flag to make tile() render at once and without a status message. The
    // old value is put back because the zoom may change in the middle of a drag.
    const bool wasResizing = m_resizing;
    m_resizing = true;
    tile();
    m_resizing = wasResizing;
}

void PLPrintPreviewPageController::contentViewDidFinishRendering()
{
    // Swaps the overlay for the finished content, undoing what printViewWillChange() did.
    m_progressView->hide();
    m_contentView->show();
    if (!m_resizing && statusHandler)
        statusHandler(
            PLLocalizedString(previewStrings, QStringLiteral("PrintPreviewGeneratingDone")), PLStatusKind::Done);
}

// Drags

double PLPrintPreviewPageController::minHeightForView(const QWidget* view) const
{
    // The limits are in page units and grow with the zoom, to match widget heights: at 1.5 the
    // header's minimum is 18 and the legend's is 34.5, rounded to 35. Other views have no lower
    // limit.
    const double s = settings() ? settings()->uiScaleFactor() : 1.0;
    if (view == m_headerView || view == m_footerView)
        return std::round(s * 12);
    if (view == m_legendContainerView)
        return std::round(s * 23);
    return 0;
}

double PLPrintPreviewPageController::maxHeightForView(const QWidget* view) const
{
    // At a zoom of 1.5 header and footer stop at 150 and the legend at 300; other views are
    // practically unlimited.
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

// Starts a drag from the view's present pixel height. It opens an undo group, so it has to be
// paired with endHeightDrag(), which closes it.
void PLPrintPreviewPageController::beginHeightDrag(QWidget* view, double y)
{
    const std::shared_ptr<PLPrintInfo> info = settings();
    if (!info || !view)
        return;
    m_dragView = view;
    m_dragStart = y;
    m_dragStartValue = heightOfView(view);
    m_resizing = true;
    // One undo step for the whole drag; its layouts wait for the turn of the event loop.
    info->undoManager()->beginUndoGrouping();
    // The old scope refers to the old settings, so it has to go before m_dragSettings lets go of
    // them.
    m_dragSilence.reset();
    m_dragSettings = info;
    // The settings stay quiet while the moves change them; flushDragLayout() posts the
    // notification for them.
    m_dragSilence = std::make_unique<PLQuietScope<PLPrintInfo>>(*info, info->registerUndo(), false);
}

Qt::CursorShape PLPrintPreviewPageController::moveHeightDrag(double y)
{
    if (!m_dragView)
        return Qt::ArrowCursor;
    // Measured from the press, not from the last move, so rounding does not add up. The footer and
    // legend grow upwards: from 700 to 689.5 gives floor(10.5) = 10, and a height of 40 becomes
    // 50. The header grows downwards, hence the reversed sign.
    double delta = std::floor(m_dragStart - y);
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
    // The settings change with every move, but one pending timer serves all moves until the event
    // loop turns.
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

void PLPrintPreviewPageController::flushDragLayout()
{
    if (!m_dragLayoutPending)
        return;
    // Cleared before posting, so a timer that fires after endHeightDrag() has flushed finds
    // nothing left to do.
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
    m_dragView = nullptr;
    // The last layout is flushed while m_resizing is still set, so a tile() it causes renders at
    // once. The quiet scope then ends before the settings it refers to are released.
    flushDragLayout();
    m_dragSilence.reset();
    // Uses the settings kept at the press, not settings(), so the group closes on the undo manager
    // where it was opened even if the print view has changed meanwhile.
    if (const std::shared_ptr<PLPrintInfo> info = std::exchange(m_dragSettings, nullptr))
        info->undoManager()->endUndoGrouping();
    m_resizing = false;
}

void PLPrintPreviewPageController::updateHeight(double height, const QWidget* view)
{
    const std::shared_ptr<PLPrintInfo> info = settings();
    if (!info)
        return;
    // Turns pixels back into whole page units: 50 pixels at a zoom of 1.5 are 33.3, stored as 33.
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
    // The width must be read before show(): a hidden text counts as 0, but once shown its old
    // widget width would be taken.
    m_dragStartValue = legendTextWidth();
    m_legendTextView->show();
}

Qt::CursorShape PLPrintPreviewPageController::moveWidthDrag(double x)
{
    if (!m_widthDrag)
        return Qt::ArrowCursor;
    // Moving right widens the text: from 200 to 230.5 gives floor(-30.5) = -31, so 120 becomes
    // 151. The limits of 0 and 300 are in pixels and, unlike the height limits, do not follow the
    // zoom.
    double width = m_dragStartValue - std::floor(m_dragStart - x);
    Qt::CursorShape cursor = Qt::SizeHorCursor;
    if (width <= 0) {
        width = 0;
        cursor = Qt::SizeHorCursor;
    } else if (width >= 300) {
        width = 300;
    }
    const double containerWidth = m_legendContainerView->width();
    // The drag edits the frames directly and leaves the settings alone until release. The legend
    // takes the rest: in a container of 500, a text of 151 leaves it 349.
    m_tile.legendText.setWidth(width);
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
    // Stores the width that the last move left in the tile, so the whole drag changes the settings
    // once.
    setLegendTextWidth(m_tile.legendText.width());
}

void PLPrintPreviewPageController::setLegendTextWidth(double width)
{
    // Stored in whole page units, as the heights are: 151 pixels at a zoom of 2 are 75.5, kept as
    // 76.
    if (const std::shared_ptr<PLPrintInfo> info = settings())
        info->setLegendTextWidth(std::round(width / info->uiScaleFactor()));
}

double PLPrintPreviewPageController::legendTextWidth() const
{
    return m_legendTextView && !m_legendTextView->isHidden() ? double(m_legendTextView->width()) : 0;
}

// The centre view

PLPrintPreviewCenterPageView::PLPrintPreviewCenterPageView(QWidget* parent)
    : QWidget(parent)
    , m_controller(std::make_unique<PLPrintPreviewPageController>(this))
{
    resize(800, 500);
    m_controller->paperSizeChanged = [this] { tile(); };
    tile();
}

PLPrintPreviewCenterPageView::~PLPrintPreviewCenterPageView()
{
    // The controller is destroyed after this body, and a call to tile() from then on would reach a
    // view that is already going.
    m_controller->paperSizeChanged = nullptr;
}

void PLPrintPreviewCenterPageView::tile()
{
    QWidget* super = parentWidget();
    if (!super)
        return;
    const QSize paper = m_controller->paperView()->size();
    // At least as large as the parent and 25 pixels larger than the paper. With a parent 800 wide,
    // a paper of 900 gives 925 and an origin of 12.5, rounded to 13; a paper of 600 gives 800 and
    // an origin of 100.
    const QSize size(std::max(super->width(), paper.width() + 25), std::max(super->height(), paper.height() + 25));
    if (size != this->size())
        resize(size);
    const QPoint origin(
        int(std::round((size.width() - paper.width()) / 2.0)), int(std::round((size.height() - paper.height()) / 2.0)));
    if (origin != m_controller->paperView()->pos())
        m_controller->paperView()->move(origin);
    m_currentDocumentRect = QRectF(m_controller->paperView()->geometry());
    update();
}

void PLPrintPreviewCenterPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A soft shadow one point right and down of the paper.
    const QRectF paper = QRectF(m_controller->paperView()->geometry()).translated(1, 1);
    // The rectangles overlap, so the faint grey builds up towards the paper: the innermost ring is
    // painted five times, the outermost once.
    for (int step = 5; step >= 1; --step) {
        painter.fillRect(paper.adjusted(-step, -step, step, step), QColor(60, 60, 60, 10));
    }
    painter.fillRect(QRectF(m_controller->paperView()->geometry()), Qt::black);
}
