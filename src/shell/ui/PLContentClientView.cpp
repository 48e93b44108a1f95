/*
 * Maps a virtual document onto a widget: how large it is, which point sits at the widget's corner
 * and which part must be painted. A resize recomputes the size, a new origin scrolls or repaints,
 * and the callbacks fire only when the value really changed. Painting shifts the painter by the
 * origin and leaves the drawing to drawContentInRect. Showing or hiding the auxiliary view is
 * passed to the nearest scroll view among the ancestors and does nothing without one.
 */
#include "shell/ui/PLContentClientView.h"

#include "controls/ui/PLMiniToolbarView.h"
#include "grid/ui/PLScrollView.h"

#include <QAbstractScrollArea>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

PLContentClientView::PLContentClientView(PLDocumentInterface* document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
{
    // Opaque: the view paints every pixel of its area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

PLContentClientView::~PLContentClientView()
{
    m_contentView = nullptr;
    m_document = nullptr;
    // An aux view placed in a scroll view belongs to that widget; one never placed is still ours.
    if (m_auxView && !m_auxView->parentWidget())
        delete m_auxView;
}

PLScrollView* PLContentClientView::enclosingScrollView() const
{
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto* scrollView = dynamic_cast<PLScrollView*>(widget))
            return scrollView;
    }
    return nullptr;
}

bool PLContentClientView::isAuxViewVisible() const
{
    PLScrollView* scrollView = enclosingScrollView();
    if (!scrollView || !m_auxView)
        return false;
    return scrollView->isAuxViewVisible();
}

void PLContentClientView::showAuxView()
{
    if (PLScrollView* scrollView = enclosingScrollView(); scrollView && m_auxView)
        scrollView->showAuxView(true);
}

void PLContentClientView::hideAuxView()
{
    if (PLScrollView* scrollView = enclosingScrollView(); scrollView && m_auxView)
        scrollView->hideAuxView(true);
}

QWidget* PLContentClientView::auxCornerView()
{
    // PLAuxView is a separate base, so the cast goes across the object; it gives null for a
    // missing view and for one that does not implement the interface.
    if (auto* aux = dynamic_cast<PLAuxView*>(m_auxView))
        return aux->auxCornerView();
    return nullptr;
}

void PLContentClientView::setAuxView(PLContentClientView* auxView)
{
    // Without this test, setting the same unplaced view again would delete it and then store the
    // dead pointer.
    if (auxView == m_auxView)
        return;
    if (m_auxView && !m_auxView->parentWidget())
        delete m_auxView;
    m_auxView = auxView;
}

void PLContentClientView::setEntryMenu(QMenu* menu)
{
    // Resetting the pointer to the menu it already owns would delete that menu while keeping its
    // address.
    if (menu != m_entryMenu.get())
        m_entryMenu.reset(menu);
}

void PLContentClientView::setToolbarView(PLMiniToolbarView* toolbarView)
{
    m_toolbarView = toolbarView;
}

void PLContentClientView::setFooterView(PLMiniToolbarView* footerView)
{
    m_footerView = footerView;
}

QSizeF PLContentClientView::visibleAreaSize() const
{
    QWidget* parent = parentWidget();
    if (!parent)
        return {};
    // A scroll area's own size also covers its frame and scroll bars, so a viewport measures
    // itself.
    if (auto* scrollArea = dynamic_cast<QAbstractScrollArea*>(parent); scrollArea && scrollArea->viewport() == this)
        return QSizeF(size());
    return QSizeF(parent->size());
}

void PLContentClientView::checkViewSize()
{
    const QSizeF visible = visibleAreaSize();
    if (!visible.isValid())
        return;
    // Each dimension is decided alone: a minimum of 800 x 300 in a visible area of 500 x 400 gives
    // 800 x 400.
    const QSizeF wanted(
        std::max(m_minViewSize.width(), visible.width()), std::max(m_minViewSize.height(), visible.height()));
    if (wanted == m_documentSize)
        return;
    m_documentSize = wanted;
    if (documentSizeChanged)
        documentSizeChanged(m_documentSize);
}

void PLContentClientView::setDocumentOrigin(const QPointF& origin)
{
    if (origin == m_documentOrigin)
        return;
    // Old minus new, the way the pixels travel: going from (0, 0) to (0, 30) gives (0, -30), so
    // the picture moves up. Only the difference must be whole; 10.5 to 12.5 still scrolls.
    const QPointF delta = m_documentOrigin - origin;
    m_documentOrigin = origin;
    // Whole-pixel moves can reuse what is on screen; anything else repaints.
    if (delta.x() == std::floor(delta.x()) && delta.y() == std::floor(delta.y()))
        scroll(int(delta.x()), int(delta.y()));
    else
        update();
    documentOriginDidMove(delta);
    if (documentOriginChanged)
        documentOriginChanged(m_documentOrigin);
}

void PLContentClientView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRect(event->rect());
    painter.translate(-m_documentOrigin);
    // With the origin at (0, 200), a widget rectangle starting at (0, 0) becomes one starting at
    // (0, 200).
    const QRectF dirty = QRectF(event->rect()).translated(m_documentOrigin);
    drawContentInRect(painter, dirty, screenDrawContext());
}

void PLContentClientView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (m_contentView)
        m_contentView->setActiveView(this);
}

void PLContentClientView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    checkViewSize();
}
