/*
 * Shows an arrow strip and repeats a scroll step while the pointer is on it. Entering the strip or
 * moving on it runs the step at once and then starts a timer, which stops when the pointer leaves
 * or the strip is hidden. The fade runs apart from this and changes only the arrow view's opacity.
 * The owner supplies the step and decides when the strip is shown.
 */
#include "controls/ui/PLMenuOverlayWindow.h"

#include "controls/PLMenuLayout.h"
#include "controls/ui/PLMenuOverlayArrowView.h"

#include <QTimer>
#include <QVariantAnimation>

PLMenuOverlayWindow::PLMenuOverlayWindow(int direction, QWidget* parent)
    : QWidget(parent)
    , m_arrowView(new PLMenuOverlayArrowView(direction, this))
    , m_fade(new QVariantAnimation(this))
    , m_timer(new QTimer(this))
{
    setMouseTracking(true);
    // The arrow view covers the whole strip; without this it would take the pointer events that
    // the handlers here need.
    m_arrowView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fade->setDuration(150);
    // The strip paints itself at the animated opacity (an opacity effect would not blend inside a
    // translucent pop-up window).
    QObject::connect(m_fade, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { m_arrowView->setOpacity(value.toDouble()); });
    m_timer->setInterval(PLMenuLayout::scrollIntervalMilliseconds);
    QObject::connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_step)
            m_step();
    });
    // A child hidden explicitly stays hidden when its parent is shown, so the strip waits for
    // showAt.
    hide();
}

int PLMenuOverlayWindow::direction() const
{
    return m_arrowView->direction();
}

void PLMenuOverlayWindow::showAt(const QRect& frame)
{
    setGeometry(frame);
    // A strip already showing keeps its opacity, so repeated calls during scrolling do not restart
    // the fade.
    if (isVisible()) {
        update();
        return;
    }
    // Made transparent before it is shown, so that a full strip does not flash up ahead of the
    // fade.
    m_arrowView->setOpacity(0.0);
    show();
    raise();
    m_fade->stop();
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->start();
}

void PLMenuOverlayWindow::hideArrow()
{
    m_fade->stop();
    m_timer->stop();
    hide();
}

bool PLMenuOverlayWindow::isScrolling() const
{
    return m_timer->isActive();
}

void PLMenuOverlayWindow::startScrolling()
{
    // Mouse moves come here as well; without this check each one would add a step on top of the
    // timer's.
    if (m_timer->isActive())
        return;
    if (m_step)
        m_step();
    // The step may have hidden the strip (the end of the list).
    if (isVisible())
        m_timer->start();
}

void PLMenuOverlayWindow::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    startScrolling();
}

void PLMenuOverlayWindow::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    startScrolling();
}

void PLMenuOverlayWindow::leaveEvent(QEvent* event)
{
    m_timer->stop();
    QWidget::leaveEvent(event);
}

void PLMenuOverlayWindow::hideEvent(QHideEvent* event)
{
    m_timer->stop();
    QWidget::hideEvent(event);
}

void PLMenuOverlayWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_arrowView->setGeometry(rect());
}
