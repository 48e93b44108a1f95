/*
 * Animates an image between a start rectangle and its fitted place. Starting sets the two
 * rectangles and the step per mark, the timeline's ticks are turned into marks passed, and each
 * mark moves the drawn rectangle by one step. Shrinking reuses the same steps with opposite signs,
 * so the rectangles must be set and the steps computed before either direction runs. The end
 * handler sets the exact final rectangle, whatever rounding the steps added up.
 */
#include "shell/ui/PLImagePreviewView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

PLImagePreviewView::PLImagePreviewView(QWidget* parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    // Qt does not erase the background for this widget, so paintEvent has to cover the whole area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_animation->setDuration(duration);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    // The signal serves as a tick: animationAdvanced reads the elapsed time, not the value.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { animationAdvanced(); });
    connect(m_animation, &QAbstractAnimation::finished, this, [this] {
        // Marks the last frame skipped are reached before the end.
        while (m_marksReached < progressMarks)
            animationDidReachProgressMark(double(++m_marksReached) / progressMarks);
        animationDidEnd();
    });
}

PLImagePreviewView::~PLImagePreviewView() = default;

QRectF PLImagePreviewView::fittedRect(const QRectF& bounds, const QSizeF& imageSize)
{
    QSizeF size(0, 0);
    if (imageSize.width() > 0 && imageSize.height() > 0) {
        // The smallest ratio wins: an 800 x 400 image in 400 x 300 bounds gives 0.5, 0.75 and 1,
        // so it becomes 400 x 200 at (0, 50). A 100 x 50 image keeps its size.
        const double scale
            = std::min({ bounds.width() / imageSize.width(), bounds.height() / imageSize.height(), 1.0 });
        size = imageSize * scale;
    }
    const double x = std::max(0.0, bounds.x() + (bounds.width() - size.width()) / 2);
    const double y = std::max(0.0, bounds.y() + (bounds.height() - size.height()) / 2);
    return QRectF(QPointF(x, y), size);
}

void PLImagePreviewView::computeSteps()
{
    // Position steps are start minus end and size steps are end minus start, so growing subtracts
    // the first and adds the second. From x 100, width 50 to x 0, width 400 the steps are 10 and
    // 35, and ten of them arrive exactly.
    m_stepX = (m_fromRect.x() - m_toRect.x()) / progressMarks;
    m_stepY = (m_fromRect.y() - m_toRect.y()) / progressMarks;
    m_stepW = (m_toRect.width() - m_fromRect.width()) / progressMarks;
    m_stepH = (m_toRect.height() - m_fromRect.height()) / progressMarks;
}

void PLImagePreviewView::showImage(const QImage& image, const QRectF& fromRect, const QImage& backgroundImage)
{
    m_backgroundImage = backgroundImage;
    m_image = image;
    m_fromRect = fromRect;
    m_imageRect = fromRect;
    m_fraction = 1;
    // Uses the widget's present size, so the overlay should have its geometry by now; a later
    // resize fits the image again.
    m_toRect = fittedRect(QRectF(rect()), QSizeF(image.size()));
    computeSteps();
    // Escape reaches keyPressEvent only while the overlay has the focus.
    setFocus();
    m_show = true;
    startAnimation();
}

void PLImagePreviewView::hideImage()
{
    m_show = false;
    startAnimation();
}

void PLImagePreviewView::startAnimation()
{
    // Stopping midway does not emit finished, so the end step of an interrupted run is not carried
    // out.
    m_animation->stop();
    // After a full run the count stands at progressMarks, and without this reset no tick would
    // pass a mark.
    m_marksReached = 0;
    m_animation->start();
}

void PLImagePreviewView::animationAdvanced()
{
    const double progress = double(m_animation->currentTime()) / duration;
    // One tick can pass several marks: at 70 ms progress is about 0.47, so marks 1 to 4 are all
    // done by then. The small tolerance keeps rounding from delaying a mark that falls exactly on
    // a tick.
    while (m_marksReached < progressMarks && double(m_marksReached + 1) / progressMarks <= progress + 1e-9)
        animationDidReachProgressMark(double(++m_marksReached) / progressMarks);
}

void PLImagePreviewView::animationDidReachProgressMark(double progress)
{
    if (m_show) {
        m_fraction = 1 - progress;
        m_imageRect = QRectF(m_imageRect.x() - m_stepX, m_imageRect.y() - m_stepY, m_imageRect.width() + m_stepW,
            m_imageRect.height() + m_stepH);
    } else {
        m_imageRect = QRectF(m_imageRect.x() + m_stepX, m_imageRect.y() + m_stepY, m_imageRect.width() - m_stepW,
            m_imageRect.height() - m_stepH);
    }
    update();
}

void PLImagePreviewView::animationDidEnd()
{
    m_fraction = 0;
    if (m_show) {
        m_imageRect = m_toRect;
    } else {
        m_imageRect = m_fromRect;
        // The widget is still used after the handler returns, so the handler has to put off
        // deleting it, as deleteLater does.
        if (m_hideImagePreview)
            m_hideImagePreview();
    }
    update();
}

void PLImagePreviewView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_image.isNull())
        return;
    m_toRect = fittedRect(QRectF(rect()), QSizeF(m_image.size()));
    // A resize puts the image straight into its new fitted place, and the new steps lead from
    // there back to the start rectangle.
    m_imageRect = m_toRect;
    computeSteps();
    update();
}

void PLImagePreviewView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        hideImage();
}

void PLImagePreviewView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hideImage();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PLImagePreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_backgroundImage.isNull() && m_fraction > 0) {
        painter.setOpacity(m_fraction);
        painter.drawImage(QRectF(rect()), m_backgroundImage, QRectF(m_backgroundImage.rect()));
        // Restores full opacity, or the image would be drawn as faded as the snapshot.
        painter.setOpacity(1);
    }
    if (!m_image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(m_imageRect, m_image, QRectF(m_image.rect()));
    }
}
