/*
 * Turns mouse input on the legend strip into width drags of the text column, and dropped images
 * into the legend image. A press inside the resize strip starts the drag, later moves feed it and
 * the release ends it; the controller does the arithmetic and stores the result, while m_dragging
 * records that the gesture belongs to this widget. Without a controller the strip is empty, so no
 * drag can start.
 */
#include "printing/ui/PLPrintPreviewLegendContainerView.h"

#include "printing/ui/PLPrintImageDrop.h"
#include "printing/ui/PLPrintPreviewLegendAuxView.h"
#include "printing/ui/PLPrintPreviewPageBackgroundView.h"
#include "printing/ui/PLPrintPreviewPageController.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QIcon>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

QCursor legendImageCursor(const QString& name, int hotX)
{
    return QCursor(QIcon(QStringLiteral(":/images/%1.svg").arg(name)).pixmap(QSize(24, 24)), hotX, 12);
}

} // namespace

PLPrintPreviewLegendContainerView::PLPrintPreviewLegendContainerView(
    PLPrintPreviewPageController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// A column at x 0 and 100 wide gives a strip from 99 to 102; a hidden one gives -1 to 2, so a
// collapsed column can still be grabbed at the left edge.
QRectF PLPrintPreviewLegendContainerView::resizeStrip() const
{
    const QWidget* text = m_controller ? m_controller->legendTextView() : nullptr;
    if (!text)
        return {};
    // A hidden (collapsed) column has width 0 where it starts.
    const QRect frame = text->geometry();
    const double w = text->isHidden() ? 0 : frame.width();
    return QRectF(frame.x() + w - 1, 0, 3, height());
}

// The limits match the clamp in moveWidthDrag: at 0 the column can only grow, at 300 only shrink.
QCursor PLPrintPreviewLegendContainerView::resizeCursorForWidth(double width)
{
    if (width <= 0)
        return legendImageCursor(QStringLiteral("PLResizeRightCursor"), 6);
    if (width >= 300)
        return legendImageCursor(QStringLiteral("PLResizeLeftCursor"), 18);
    return QCursor(Qt::SizeHorCursor);
}

void PLPrintPreviewLegendContainerView::setImageOfTextView(const QImage& image)
{
    if (!m_controller)
        return;
    PLPrintPreviewLegendAuxView* text = m_controller->legendTextView();
    // The 100 is in view units; setLegendTextWidth divides by the zoom, so at a scale of 2 the
    // settings receive 50.
    if (!text || text->isHidden() || text->width() == 0)
        m_controller->setLegendTextWidth(100);
    if ((text = m_controller->legendTextView()))
        text->setImage(image);
}

void PLPrintPreviewLegendContainerView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), backgroundColor);
}

void PLPrintPreviewLegendContainerView::mousePressEvent(QMouseEvent* event)
{
    // An empty rectangle contains no point, so passing this test also means that the controller is
    // set.
    if (event->button() == Qt::LeftButton && resizeStrip().contains(event->position())) {
        m_dragging = true;
        // Drag positions are taken in the paper view's coordinates, which need the paper view to
        // be an ancestor of this widget.
        m_controller->beginWidthDrag(mapTo(m_controller->paperView(), event->position()).x());
        return;
    }
    QWidget::mousePressEvent(event);
}

void PLPrintPreviewLegendContainerView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        m_controller->moveWidthDrag(mapTo(m_controller->paperView(), event->position()).x());
        // moveWidthDrag has already resized the column, so legendTextWidth returns the new width
        // here.
        setCursor(resizeCursorForWidth(m_controller->legendTextWidth()));
        return;
    }
    if (resizeStrip().contains(event->position()))
        setCursor(resizeCursorForWidth(m_controller->legendTextWidth()));
    else
        setCursor(Qt::ArrowCursor);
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

void PLPrintPreviewLegendContainerView::leaveEvent(QEvent* event)
{
    // The pointer may leave the widget while the button is held; the drag goes on and keeps its
    // cursor.
    if (!m_dragging)
        setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(event);
}

void PLPrintPreviewLegendContainerView::dragEnterEvent(QDragEnterEvent* event)
{
    if (printImageDropIsAcceptable(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PLPrintPreviewLegendContainerView::dragMoveEvent(QDragMoveEvent* event)
{
    if (printImageDropIsAcceptable(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PLPrintPreviewLegendContainerView::dropEvent(QDropEvent* event)
{
    QString error;
    const QImage image = printImageFromDrop(event->mimeData(), &error);
    if (image.isNull()) {
        QApplication::beep();
        event->ignore();
        return;
    }
    setImageOfTextView(image);
    event->acceptProposedAction();
    update();
}
