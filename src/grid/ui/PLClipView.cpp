/*
 * Shows a part of a larger document widget and paints whatever that widget leaves uncovered. The
 * scroll origin is kept in document coordinates; layoutDocumentView turns it into a child geometry
 * of whole pixels and tells the document which point lies at its corner. Changes of document,
 * frame, size or origin all end in that method. The document may also implement PLClipViewClient,
 * which then draws the empty area and gets the mouse presses and drags, or PLContentClientView,
 * which supplies its size and scale; a plain widget works without either.
 */
#include "grid/ui/PLClipView.h"

#include "model/exchange/PLPasteboardTypes.h"
#include "shell/ui/PLContentClientView.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

PLClipView::PLClipView(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(false);
    // Qt does not erase the background of such a widget, so paintEvent has to fill each exposed
    // pixel that the document view does not cover.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PLClipView::~PLClipView()
{
    // Points into the document view, which as a child is deleted by the QWidget destructor that
    // runs after this.
    m_client = nullptr;
}

const QStringList& PLClipView::acceptedDropTypes()
{
    static const QStringList types { PLEntryMovingPBoardType, PLTaskPBoardType, PLResourcePBoardType,
        QStringLiteral("text/vcard"), QStringLiteral("text/x-vcard"), QStringLiteral("text/tab-separated-values"),
        QStringLiteral("text/plain"), QStringLiteral("image/png"), QStringLiteral("image/tiff"),
        QStringLiteral("image/jpeg"), QStringLiteral("application/x-qt-image"), QStringLiteral("text/uri-list"),
        QStringLiteral("application/pdf") };
    return types;
}

void PLClipView::setDocumentView(QWidget* view)
{
    if (m_documentView == view)
        return;
    // The former view is detached, not deleted, so it has no parent to delete it any more; one
    // that has since moved to another parent is left alone.
    if (m_documentView && m_documentView->parentWidget() == this)
        m_documentView->setParent(nullptr);
    m_documentView = view;
    m_client = dynamic_cast<PLClipViewClient*>(view);
    setAcceptDrops(m_client != nullptr);
    if (view) {
        view->setParent(this);
        // Qt hides a widget when its parent changes, so it must be shown again.
        view->show();
    }
    // Comes before the layout, which reads the client's document size.
    if (auto* client = dynamic_cast<PLContentClientView*>(view))
        client->checkViewSize();
    layoutDocumentView();
    update();
}

void PLClipView::setFrame(const QRect& frame)
{
    // A fixed frame, once set, wins over whatever frame the caller asks for.
    setGeometry(m_fixedFrame.isNull() ? frame : m_fixedFrame);
    // A hidden clip view hears of its new size only when shown; its document must know it now.
    if (auto* client = dynamic_cast<PLContentClientView*>(m_documentView.data()))
        client->checkViewSize();
    layoutDocumentView();
}

void PLClipView::scrollToPoint(const QPointF& origin)
{
    if (origin == m_origin)
        return;
    // The origin is not limited to the document; documentVisibleRect cuts off what lies outside,
    // and that area is painted as empty.
    m_origin = origin;
    layoutDocumentView();
}

QSizeF PLClipView::documentSize() const
{
    if (!m_documentView)
        return {};
    if (auto* client = dynamic_cast<PLContentClientView*>(m_documentView.data()))
        return client->documentSize();
    return QSizeF(m_documentView->size());
}

QRectF PLClipView::documentVisibleRect() const
{
    return QRectF(QPointF(0, 0), documentSize()).intersected(QRectF(m_origin, QSizeF(size())));
}

void PLClipView::layoutDocumentView()
{
    if (!m_documentView)
        return;
    // The document's rectangle in the clip view's pixels; the widget covers the whole pixels inside it.
    const QRectF shown = documentVisibleRect().translated(-m_origin);
    // Rounds inwards, and the - 1 is there because QRect's second corner is inclusive. With a clip
    // view 200 high, a document 300 high and origin y = -10.5, shown runs from 10.5 to 200, so
    // rows 11 to 199 are covered and the document origin below becomes 11 - 10.5 = 0.5.
    const QRect covered = QRect(QPoint(int(std::ceil(shown.left())), int(std::ceil(shown.top()))),
        QPoint(int(std::floor(shown.right())) - 1, int(std::floor(shown.bottom())) - 1))
                              .intersected(rect());
    auto* client = dynamic_cast<PLContentClientView*>(m_documentView.data());
    if (covered.isEmpty()) {
        // isHidden() tells whether the widget itself was hidden, so this also works while the clip
        // view is not on screen.
        if (!m_documentView->isHidden()) {
            m_documentView->hide();
            update();
        }
        return;
    }
    // Set before the geometry, so that the document already knows its origin when the resize
    // reaches it; on plain scrolling this is the only call made.
    if (client)
        client->setDocumentOrigin(QPointF(covered.topLeft()) + m_origin);
    // Only a change of the covered part uncovers area for the client; plain scrolling is the document's.
    if (m_documentView->geometry() != covered || m_documentView->isHidden()) {
        m_documentView->setGeometry(covered);
        m_documentView->show();
        update();
    }
}

void PLClipView::paintEvent(QPaintEvent* event)
{
    QRegion empty = event->region();
    if (m_documentView && m_documentView->isVisible())
        empty -= m_documentView->geometry();
    if (empty.isEmpty())
        return;
    QPainter painter(this);
    if (!m_client) {
        for (const QRect& rect : empty)
            painter.fillRect(rect, palette().base());
        return;
    }
    const double scale = [this] {
        auto* client = dynamic_cast<PLContentClientView*>(m_documentView.data());
        return client ? client->scaleFactor() : 1.0;
    }();
    // The client draws in document coordinates: with origin y = 100, a rectangle at y = 20 is
    // passed as 120 and lands at 20 again.
    painter.translate(-m_origin);
    for (const QRect& rect : empty) {
        // Without the save and restore, each clip would be intersected with the previous one, and
        // separate rectangles would leave nothing to draw in.
        painter.save();
        const QRectF area = QRectF(rect).translated(m_origin);
        painter.setClipRect(area, Qt::IntersectClip);
        m_client->drawClipViewBackgroundInRect(painter, area, PLDrawContext::screen(scale));
        painter.restore();
    }
}

void PLClipView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize old = m_oldSize;
    m_oldSize = size();
    // The client hears only of a real change of size, while the layout below runs on every resize
    // event.
    if (old != size() && m_client)
        m_client->clipViewDidChangeFrameSize(this, QSizeF(size()));
    if (auto* client = dynamic_cast<PLContentClientView*>(m_documentView.data()))
        client->checkViewSize();
    layoutDocumentView();
}

void PLClipView::mousePressEvent(QMouseEvent* event)
{
    // The client goes first, and true from it ends the handling.
    if (m_client && m_client->mouseDownInClipView(this, event)) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void PLClipView::contextMenuEvent(QContextMenuEvent* event)
{
    // Qt hands an ignored context-menu event on to the parent, and the document view's parent is this
    // clip view: an event that comes back while it is being forwarded ends here (accepted, so Qt stops
    // there), and one over the document view came from it and is not sent to it again.
    if (m_forwardingContextMenu) {
        m_contextMenuCameBack = true;
        event->accept();
        return;
    }
    // The empty area offers the document view's menu.
    if (m_documentView && !m_documentView->geometry().contains(event->pos())) {
        // A new event is needed because the position must be in the document view's coordinates;
        // it turns negative for a click above or left of that view.
        QContextMenuEvent forwarded(
            event->reason(), m_documentView->mapFrom(this, event->pos()), event->globalPos(), event->modifiers());
        m_forwardingContextMenu = true;
        m_contextMenuCameBack = false;
        QCoreApplication::sendEvent(m_documentView, &forwarded);
        m_forwardingContextMenu = false;
        // Acceptance alone does not prove that the document showed a menu, since the branch above
        // accepts a returning event too; the flag tells the two apart.
        if (forwarded.isAccepted() && !m_contextMenuCameBack)
            return;
    }
    QWidget::contextMenuEvent(event);
}

namespace {

// One known format is enough, and the order of the list does not matter here.
bool clipViewTakesDrag(const QMimeData* data)
{
    if (!data)
        return false;
    for (const QString& type : PLClipView::acceptedDropTypes()) {
        if (data->hasFormat(type))
            return true;
    }
    return false;
}

} // namespace

void PLClipView::dragEnterEvent(QDragEnterEvent* event)
{
    // The client is asked last, so it never sees a drag without a known format.
    if (m_client && clipViewTakesDrag(event->mimeData()) && m_client->clipViewDragEntered(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PLClipView::dragMoveEvent(QDragMoveEvent* event)
{
    // Asked anew on each move, so the answer may change with the position.
    if (m_client && clipViewTakesDrag(event->mimeData()) && m_client->clipViewDragMoved(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PLClipView::dragLeaveEvent(QDragLeaveEvent* event)
{
    if (m_client)
        m_client->clipViewDragLeft();
    event->accept();
}

void PLClipView::dropEvent(QDropEvent* event)
{
    // The client performs the drop inside this condition; its result decides whether the proposed
    // action is accepted.
    if (m_client && clipViewTakesDrag(event->mimeData()) && m_client->clipViewPerformDrop(event))
        event->acceptProposedAction();
    else
        event->ignore();
}
