#pragma once

#include "foundation/PLDrawContext.h"

#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QWidget>

class PLClipView;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QMouseEvent;
class QPainter;

/// What a view placed in a clip view answers for the part of the clip view it does not cover: it draws
/// that empty area in its own document coordinates and hears the clicks and drops there.
class PLClipViewClient
{
public:
    virtual ~PLClipViewClient() = default;
    /// Paints a rectangle of the clip view outside the document, given in document coordinates, into a
    /// painter translated to them.
    virtual void drawClipViewBackgroundInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) = 0;
    /// A press in the empty area; true when the client handled it.
    virtual bool mouseDownInClipView(PLClipView* clipView, QMouseEvent* event) = 0;
    virtual void clipViewDidChangeFrameSize(PLClipView* /*clipView*/, const QSizeF& /*size*/) { }
    /// Drops over the empty area; the default takes none.
    virtual bool clipViewDragEntered(QDragEnterEvent* /*event*/) { return false; }
    virtual bool clipViewDragMoved(QDragMoveEvent* /*event*/) { return false; }
    virtual void clipViewDragLeft() { }
    virtual bool clipViewPerformDrop(QDropEvent* /*event*/) { return false; }
};

/// One region of a scroll view: it shows the part of its document view that lies under it, scrolled to
/// `boundsOrigin` (a document point, as doubles), by placing the document widget over the covered part
/// only, so no widget is ever larger than the region. The rest is painted by the client.
class PLClipView : public QWidget
{
public:
    explicit PLClipView(QWidget* parent = nullptr);
    ~PLClipView() override;

    /// Takes the view (parented to the clip view, not deleted by it); a view that answers
    /// `PLClipViewClient` becomes the client and the clip view accepts the entry and contact drops.
    void setDocumentView(QWidget* view);
    QWidget* documentView() const { return m_documentView; }
    PLClipViewClient* backgroundDrawingClient() const { return m_client; }
    void setBackgroundDrawingClient(PLClipViewClient* client) { m_client = client; }

    /// A frame that the clip view keeps whatever frame it is given; the null rectangle means none.
    const QRect& fixedFrame() const { return m_fixedFrame; }
    void setFixedFrame(const QRect& frame) { m_fixedFrame = frame; }
    /// Moves the clip view: to the fixed frame when there is one, otherwise to the frame given.
    void setFrame(const QRect& frame);

    /// The document point at the clip view's top left corner.
    QPointF boundsOrigin() const { return m_origin; }
    void scrollToPoint(const QPointF& origin);
    /// The document's size: a content client view's virtual size, else the widget's.
    QSizeF documentSize() const;
    /// The part of the document the clip view shows, in document coordinates.
    QRectF documentVisibleRect() const;
    /// Places the document widget over the part of the clip view its document covers.
    void layoutDocumentView();

    /// The MIME types a clip view with a client accepts as drops.
    static const QStringList& acceptedDropTypes();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPointer<QWidget> m_documentView;
    PLClipViewClient* m_client = nullptr;
    QRect m_fixedFrame;
    QSize m_oldSize;
    QPointF m_origin;
    bool m_forwardingContextMenu = false;
    bool m_contextMenuCameBack = false;
};
