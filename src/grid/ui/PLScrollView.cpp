/*
 * Scrolls one document widget and keeps the strips around it in step, with m_origin, in document
 * points, as the position that everything else follows. Scroll bars, the wheel and moves of the
 * document itself end in a new m_origin, which reflectScrolledClipView() hands to the clip views.
 * tile() gathers sizes and flags, has PLTileScrollView compute the frames and applies them, so
 * setters that affect the layout store their value first and then call it. m_reflecting marks
 * scroll positions being written by the code itself, so that the signals they cause do not come
 * back as new scroll requests. A partner scroll view shares the height of the find bar.
 */
#include "grid/ui/PLScrollView.h"

#include "grid/ui/PLClipView.h"
#include "shell/ui/PLContentClientView.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Scroll bars hold ints; documents beyond this many points scroll in coarser steps.
constexpr double kScrollBarLimit = double(INT_MAX / 2);
// Points one arrow click or wheel line scrolls.
constexpr double kScrollLine = 16;

} // namespace

PLScrollView::PLScrollView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    m_contentClipView = new PLClipView;
    setViewport(m_contentClipView);
    // Scroll bars never hide themselves: the layout of the regions does not jump while scrolling.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // These three are plain children and stay hidden until installCompanion() gives them a
    // document, whereas the content clip is the viewport and so is placed by Qt.
    for (PLClipView** clip : { &m_headerClipView, &m_indikatorClipView, &m_auxClipView }) {
        *clip = new PLClipView(this);
        (*clip)->hide();
    }
    // A starting value until the first tile() replaces it with the computed maximum.
    m_maxAuxAreaHeight = height() - 100;
}

PLScrollView::~PLScrollView()
{
    m_synchedScrollView = nullptr;
    // The two callbacks capture this scroll view, so a document that lives longer must not keep
    // them.
    if (PLContentClientView* view = documentView()) {
        view->documentSizeChanged = nullptr;
        view->documentOriginChanged = nullptr;
    }
}

PLContentClientView* PLScrollView::documentView() const
{
    return m_contentClipView ? dynamic_cast<PLContentClientView*>(m_contentClipView->documentView()) : nullptr;
}

void PLScrollView::setDocumentView(PLContentClientView* view)
{
    // The old document gives up its callbacks first, or it would go on moving the scroll bars
    // after being replaced.
    if (PLContentClientView* old = documentView()) {
        old->documentSizeChanged = nullptr;
        old->documentOriginChanged = nullptr;
    }
    if (!m_contentClipView)
        return;
    m_origin = QPointF();
    m_contentClipView->scrollToPoint(m_origin);
    m_contentClipView->setDocumentView(view);
    // The header, indikator and corner views come from a second interface that the document may
    // implement. Without it, or with a null document, the companions are null and the earlier ones
    // are taken out.
    const auto* companions = dynamic_cast<PLScrollViewDocumentView*>(view);
    installCompanion(m_headerClipView, m_hasHeaderView, companions ? companions->plHeaderView() : nullptr);
    installCompanion(m_indikatorClipView, m_hasIndikatorView, companions ? companions->indikatorView() : nullptr);
    installCompanion(m_auxClipView, m_hasAuxView, view ? view->auxView() : nullptr);
    // Swaps a corner widget. The old one is hidden only while it is still a child here, since
    // another owner may have taken it over in the meantime. tile() decides whether the new one
    // shows.
    auto placeCorner = [this](QPointer<QWidget>& slot, bool& has, QWidget* corner) {
        if (slot && slot != corner && slot->parentWidget() == this)
            slot->hide();
        slot = corner;
        has = corner != nullptr;
        if (corner)
            corner->setParent(this);
    };
    placeCorner(m_cornerView, m_hasCornerView, companions ? companions->plCornerView() : nullptr);
    placeCorner(m_auxCornerView, m_hasAuxCornerView, view ? view->auxCornerView() : nullptr);
    if (view) {
        view->documentSizeChanged = [this](QSizeF) {
            updateScrollBarRanges();
            if (m_contentClipView)
                m_contentClipView->layoutDocumentView();
        };
        // Someone moved the document itself (scrolling a row into view): the scroll bars follow.
        view->documentOriginChanged = [this, view](QPointF origin) {
            if (!m_reflecting)
                scrollToDocumentPoint(origin - QPointF(view->pos()));
        };
        // Runs after the callbacks are set, so that a size change it causes reaches the scroll
        // bars.
        view->checkViewSize();
    }
    tile();
}

// Keeps the flag and the clip's document in agreement: tile() dereferences the document whenever
// the flag is set. A null view with the flag already clear needs no work, as the clip is hidden
// then.
void PLScrollView::installCompanion(PLClipView*& clipView, bool& has, QWidget* view)
{
    if (view) {
        has = true;
        clipView->scrollToPoint(QPointF());
        clipView->setDocumentView(view);
        clipView->show();
    } else if (has) {
        has = false;
        clipView->setDocumentView(nullptr);
        clipView->hide();
    }
}

// Returns 0 for a missing or hidden bar. The partner's tile() also calls this to leave the same
// space at its top.
double PLScrollView::findBarHeight() const
{
    if (!m_findBarView || !m_findBarVisible)
        return 0;
    return double(m_findBarView->sizeHint().height());
}

void PLScrollView::tile()
{
    // Setting frames and tiling the partner can lead back here. Two partners that each show a find
    // bar would otherwise call each other without end.
    if (m_tiling)
        return;
    m_tiling = true;
    PLScrollViewTileInput input;
    input.bounds = QRectF(rect());
    input.bordered = m_bordered;
    input.drawTopBorder = m_drawTopBorder;
    input.horizontalScrollerHeight
        = horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : horizontalScrollBar()->sizeHint().height();
    input.verticalScrollerWidth
        = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : verticalScrollBar()->sizeHint().width();
    if (m_findBarView) {
        input.findBarHeight = findBarHeight();
        // The partner is laid out again while the bar shows and once more when it has just been
        // hidden. By then findBarHeight() is already 0, so the partner gives the space back.
        if ((m_findBarVisible || m_willHideFindbar) && m_synchedScrollView)
            m_synchedScrollView->tile();
    } else if (m_synchedScrollView) {
        input.findBarHeight = m_synchedScrollView->findBarHeight();
    }
    m_willHideFindbar = false;
    input.hasHeaderView = m_hasHeaderView;
    if (m_hasHeaderView)
        input.headerHeight = double(m_headerClipView->documentView()->height());
    // A header that is a content client view reports the height it needs, which replaces the
    // current widget height taken above.
    if (auto* header = m_hasHeaderView ? dynamic_cast<PLContentClientView*>(m_headerClipView->documentView()) : nullptr)
        input.headerHeight = header->minViewSize().height();
    input.hasIndikatorView = m_hasIndikatorView;
    if (auto* strip
        = m_hasIndikatorView ? dynamic_cast<PLContentClientView*>(m_indikatorClipView->documentView()) : nullptr)
        input.indikatorWidth = strip->minViewSize().width();
    else if (m_hasIndikatorView)
        input.indikatorWidth = double(m_indikatorClipView->documentView()->width());
    input.hasCornerView = m_hasCornerView;
    input.hasAuxView = m_hasAuxView;
    input.auxAreaVisible = m_auxAreaVisible;
    input.auxAreaHeight = m_auxAreaHeight;
    input.hasAuxCornerView = m_hasAuxCornerView;
    m_tiles = PLTileScrollView(input);
    m_maxAuxAreaHeight = m_tiles.maxAuxAreaHeight;

    // Qt puts the frame and the scroll bars; the margins give the companions the rest around the content.
    const QRect base
        = contentsRect().adjusted(0, 0, -int(input.verticalScrollerWidth), -int(input.horizontalScrollerHeight));
    const QRect content = m_tiles.content.toRect();
    // Each margin is the gap between the area Qt would give the viewport and the computed content
    // frame. With the base at (0, 0) and the content at (40, 20), the left margin is 40 and the
    // top margin 20. Negative gaps count as 0.
    setViewportMargins(std::max(0, content.left() - base.left()), std::max(0, content.top() - base.top()),
        std::max(0, base.right() - content.right()), std::max(0, base.bottom() - content.bottom()));
    if (m_hasHeaderView)
        m_headerClipView->setFrame(m_tiles.header.toRect());
    if (m_hasIndikatorView)
        m_indikatorClipView->setFrame(m_tiles.indikator.toRect());
    if (m_hasAuxView) {
        m_auxClipView->setFrame(m_tiles.aux.toRect());
        m_auxClipView->setVisible(m_auxAreaVisible);
    }
    if (m_cornerView) {
        m_cornerView->setGeometry(m_tiles.corner.toRect());
        m_cornerView->setVisible(m_hasHeaderView && m_hasIndikatorView);
    }
    if (m_auxCornerView) {
        m_auxCornerView->setGeometry(m_tiles.auxCorner.toRect());
        m_auxCornerView->setVisible(m_tiles.auxCornerVisible);
    }
    if (m_findBarView) {
        m_findBarView->setGeometry(m_tiles.findBar.toRect());
        m_findBarView->setVisible(m_findBarVisible);
    }
    // The order matters: the ranges need the viewport size that the new margins produced and may
    // pull the origin back, and only then are the clips scrolled to it and their documents laid
    // out.
    updateScrollBarRanges();
    reflectScrolledClipView();
    for (PLClipView* clip : { m_contentClipView.data(), m_headerClipView, m_indikatorClipView, m_auxClipView }) {
        if (clip)
            clip->layoutDocumentView();
    }
    update();
    m_tiling = false;
}

// Points per scroll bar unit, 1 for ordinary documents. An extent of 3,000,000,000 points is about
// 2.79 times the limit, so the step is 3 and the bar runs to 1,000,000,000.
double PLScrollView::scrollStep(double extent) const
{
    return extent > kScrollBarLimit ? std::ceil(extent / kScrollBarLimit) : 1.0;
}

// Derives ranges and steps from the document and viewport sizes: a document 1000 points high in a
// viewport of 300 gives a range of 0 to 700 and a page of 300. Page and line steps are at least 1,
// because a coarse step could otherwise round them down to 0 and the arrows would do nothing.
void PLScrollView::updateScrollBarRanges()
{
    const PLContentClientView* view = documentView();
    const QSizeF document = view ? view->documentSize() : QSizeF();
    const QSizeF visible(viewport()->size());
    const double extentX = std::max(0.0, document.width() - visible.width());
    const double extentY = std::max(0.0, document.height() - visible.height());
    m_stepX = scrollStep(extentX);
    m_stepY = scrollStep(extentY);
    const bool reflecting = m_reflecting;
    // setRange() may change a bar's value and so call scrollContentsBy(), which would overwrite
    // the exact origin. The earlier flag value is restored afterwards, so nested calls keep the
    // outer guard.
    m_reflecting = true;
    horizontalScrollBar()->setRange(0, int(std::ceil(extentX / m_stepX)));
    horizontalScrollBar()->setPageStep(std::max(1, int(visible.width() / m_stepX)));
    horizontalScrollBar()->setSingleStep(std::max(1, int(kScrollLine / m_stepX)));
    verticalScrollBar()->setRange(0, int(std::ceil(extentY / m_stepY)));
    verticalScrollBar()->setPageStep(std::max(1, int(visible.height() / m_stepY)));
    verticalScrollBar()->setSingleStep(std::max(1, int(kScrollLine / m_stepY)));
    m_reflecting = reflecting;
    // A shrunk document pulls the origin back inside it.
    const QPointF clamped(std::min(m_origin.x(), extentX), std::min(m_origin.y(), extentY));
    // With a viewport of 300, an origin at 700 moves to 500 when the document shrinks from 1000 to
    // 800. The bars have already limited their own values in setRange(), so only the clips still
    // have to follow.
    if (clamped != m_origin && !m_reflecting) {
        m_origin = clamped;
        reflectScrolledClipView();
    }
}

QPointF PLScrollView::documentOrigin() const
{
    return m_origin;
}

QRectF PLScrollView::documentVisibleRect() const
{
    return QRectF(m_origin, QSizeF(viewport()->size()));
}

// Limits the point to the scrollable extent; a document smaller than the viewport stays at 0. The
// inner max also keeps the upper bound from falling below the lower one, which std::clamp
// requires.
void PLScrollView::scrollToDocumentPoint(const QPointF& origin)
{
    const PLContentClientView* view = documentView();
    const QSizeF document = view ? view->documentSize() : QSizeF();
    const QSizeF visible(viewport()->size());
    const QPointF clamped(std::clamp(origin.x(), 0.0, std::max(0.0, document.width() - visible.width())),
        std::clamp(origin.y(), 0.0, std::max(0.0, document.height() - visible.height())));
    m_origin = clamped;
    const bool reflecting = m_reflecting;
    // The bars get rounded values while m_origin keeps the exact one. With a step of 3, an origin
    // of 100 sets the bar to 33, and reading that back would move the origin to 99.
    m_reflecting = true;
    horizontalScrollBar()->setValue(int(std::lround(clamped.x() / m_stepX)));
    verticalScrollBar()->setValue(int(std::lround(clamped.y() / m_stepY)));
    m_reflecting = reflecting;
    reflectScrolledClipView();
}

// Reached when a bar moves other than by this class's own updates. The deltas are ignored because
// they count bar units; the origin is computed from the bars' values and steps instead.
void PLScrollView::scrollContentsBy(int, int)
{
    if (m_reflecting)
        return;
    m_origin
        = QPointF(double(horizontalScrollBar()->value()) * m_stepX, double(verticalScrollBar()->value()) * m_stepY);
    reflectScrolledClipView();
}

void PLScrollView::wheelEvent(QWheelEvent* event)
{
    QPointF delta = QPointF(event->pixelDelta());
    // Devices without pixel deltas report angles: one notch of 120 becomes 1 * 3 * 16 = 48 points.
    if (delta.isNull()) {
        // One notch of 120 eighths of a degree scrolls three lines.
        delta = QPointF(event->angleDelta()) / 120.0 * 3 * kScrollLine;
    }
    if (delta.isNull()) {
        event->ignore();
        return;
    }
    // A purely vertical wheel with Shift scrolls sideways.
    if (delta.x() == 0 && (event->modifiers() & Qt::ShiftModifier))
        delta = QPointF(delta.y(), 0);
    const QPointF before = m_origin;
    scrollToDocumentPoint(m_origin - delta);
    // At the end of the document nothing moves and the event stays unaccepted, so Qt can offer it
    // to the parent widget.
    event->setAccepted(m_origin != before);
}

// The header follows only x and the indikator only y, so each stays fixed on its other axis. The
// aux view follows x only while its document is wider than its clip. The guard keeps the
// document's own origin callback from starting another scroll.
void PLScrollView::reflectScrolledClipView()
{
    const bool reflecting = m_reflecting;
    m_reflecting = true;
    if (m_contentClipView)
        m_contentClipView->scrollToPoint(m_origin);
    if (m_hasHeaderView)
        m_headerClipView->scrollToPoint(QPointF(m_origin.x(), 0));
    if (m_hasAuxView && m_auxClipView->documentSize().width() > m_auxClipView->width())
        m_auxClipView->scrollToPoint(QPointF(m_origin.x(), 0));
    if (m_hasIndikatorView)
        m_indikatorClipView->scrollToPoint(QPointF(0, m_origin.y()));
    m_reflecting = reflecting;
}

void PLScrollView::setHasVerticalScroller(bool has)
{
    m_hasVerticalScroller = has;
    // Hidden, the scroll bar still takes the wheel and the partner's positions.
    setVerticalScrollBarPolicy(has ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    tile();
}

void PLScrollView::setDrawTopBorder(bool draw)
{
    m_drawTopBorder = draw;
    tile();
}

void PLScrollView::setBordered(bool bordered)
{
    m_bordered = bordered;
    // The frame style changes contentsRect(), from which tile() works out the margins, so it is
    // set first.
    if (bordered) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    } else {
        setFrameShape(QFrame::NoFrame);
    }
    tile();
}

void PLScrollView::setFindBarView(QWidget* view)
{
    // A replaced bar is hidden but not deleted, and is left alone if it now belongs to another
    // parent.
    if (m_findBarView && m_findBarView != view && m_findBarView->parentWidget() == this)
        m_findBarView->hide();
    m_findBarView = view;
    if (view) {
        view->setParent(this);
        view->setAutoFillBackground(false);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, this->palette().color(QPalette::Window));
        view->setPalette(palette);
    }
    tile();
}

void PLScrollView::setFindBarVisible(bool visible)
{
    // tile() consumes this flag, so hiding the bar reaches the partner exactly once.
    if (!visible && m_findBarVisible)
        m_willHideFindbar = true;
    m_findBarVisible = visible;
    tile();
}

// Returning false lets the event go on to the viewport widget itself. A resize updates only the
// ranges and does not call tile(), which itself resizes the viewport through the margins.
bool PLScrollView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
        updateScrollBarRanges();
        return false;
    // The content clip view paints its empty area and hears clicks and drops there itself.
    case QEvent::Paint:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        return false;
    default:
        return QAbstractScrollArea::viewportEvent(event);
    }
}

bool PLScrollView::event(QEvent* event)
{
    // The base class runs first, so the separators are painted over the frame it draws.
    const bool handled = QAbstractScrollArea::event(event);
    // The scroll area's own resize never reaches resizeEvent (that one is the viewport's).
    if (event->type() == QEvent::Resize)
        tile();
    else if (event->type() == QEvent::Paint)
        paintSeparators();
    return handled;
}

void PLScrollView::paintSeparators()
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(palette().color(QPalette::Mid), 0));
    const double width = double(this->width());
    if (m_findBarVisible && m_findBarView)
        painter.fillRect(m_tiles.findBar, palette().color(QPalette::Window));
    if (m_drawTopBorder)
        painter.drawLine(QLineF(0, 0.5, width, 0.5));
    if (m_hasHeaderView && m_tiles.header.height() > 1) {
        const double y = std::floor(m_tiles.header.y() - 1) + 0.5;
        if (y > 0)
            painter.drawLine(QLineF(0, y, width, y));
    }
    if (m_hasAuxView && m_auxAreaVisible) {
        const double y = std::floor(m_tiles.aux.y() - 1) + 0.5;
        painter.drawLine(QLineF(0, y, width, y));
    }
}
