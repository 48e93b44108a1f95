/*
 * Animates a ring of fading fins, or draws a pie for a known value. Each timer tick calls
 * updateFrame, which dims the fins, lights the next one and asks for a repaint; paintEvent only
 * reads that state. Stopping is a request: the ticks go on until the fins have faded, and then the
 * timer is halted. Hiding pauses the timer and showing resumes it, as long as m_isAnimating holds.
 */
#include "controls/ui/PLSpinningProgressIndicator.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int spinnerFinCount = 12;
constexpr int spinnerFrameMilliseconds = 50;

QColor withAlpha(const QColor& color, double alpha)
{
    QColor result = color;
    result.setAlphaF(float(alpha));
    return result;
}

} // namespace

PLSpinningProgressIndicator::PLSpinningProgressIndicator(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The length of this list is the fin count used everywhere else, and the alpha of each entry
    // is its brightness.
    for (int i = 0; i < spinnerFinCount; ++i)
        m_finColors.append(withAlpha(m_foreColor, 0.0));
    m_timer.setInterval(spinnerFrameMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, [this] { updateFrame(); });
}

PLSpinningProgressIndicator::~PLSpinningProgressIndicator() = default;

void PLSpinningProgressIndicator::startAnimation()
{
    // A running animation is left alone, but one that is fading out starts afresh.
    if (m_isIndeterminate && (!m_isAnimating || m_isFadingOut))
        actuallyStartAnimation();
}

void PLSpinningProgressIndicator::stopAnimation()
{
    m_isFadingOut = true;
}

void PLSpinningProgressIndicator::actuallyStartAnimation()
{
    // Resets the flags and the timer first. This may hide the widget, so it must be shown again
    // before isVisible() is asked below.
    actuallyStopAnimation();
    m_isAnimating = true;
    m_isFadingOut = false;
    m_position = 1;
    if (!m_displayedWhenStopped)
        setVisible(true);
    // Without a window the frames start when the indicator is shown.
    if (isVisible())
        m_timer.start();
}

void PLSpinningProgressIndicator::actuallyStopAnimation()
{
    m_isAnimating = false;
    m_isFadingOut = false;
    if (!m_displayedWhenStopped)
        setVisible(false);
    m_timer.stop();
    update();
}

void PLSpinningProgressIndicator::updateFrame()
{
    // The position counts down and wraps: from the starting 1 it goes to 0, then 11, 10 and so on.
    // Twelve frames of 50 ms make a turn of 0.6 seconds.
    if (m_position < 1)
        m_position = numFins();
    --m_position;
    const double floor = m_displayedWhenStopped ? 0.15 : 0.01;
    // A fin lit at alpha 1 goes to 0.85, 0.72, 0.61 and, after 11 frames, about 0.17, just above
    // the 0.15 floor when its turn comes again.
    for (QColor& fin : m_finColors)
        fin = withAlpha(m_foreColor, std::max(floor, 0.85 * fin.alphaF()));
    if (!m_isFadingOut) {
        if (m_position >= 0 && m_position < numFins())
            m_finColors[m_position] = withAlpha(m_foreColor, m_foreColor.alphaF());
    } else {
        // The tolerance is needed because QColor stores alpha rounded. From alpha 1 the fade takes
        // 12 frames to the 0.15 floor, and about 25 to the 0.01 floor.
        const bool faded = std::all_of(m_finColors.cbegin(), m_finColors.cend(),
            [floor](const QColor& fin) { return std::abs(fin.alphaF() - floor) <= 0.01; });
        if (faded)
            actuallyStopAnimation();
    }
    update();
}

void PLSpinningProgressIndicator::recolorFins()
{
    // Keeps each alpha, so a colour change does not disturb the running tail.
    for (QColor& fin : m_finColors)
        fin = withAlpha(m_foreColor, fin.alphaF());
}

void PLSpinningProgressIndicator::setColor(const QColor& color)
{
    if (color == m_foreColor)
        return;
    m_foreColor = color;
    recolorFins();
    update();
}

void PLSpinningProgressIndicator::setBackgroundColor(const QColor& color)
{
    if (color == m_backColor)
        return;
    m_backColor = color;
    update();
}

void PLSpinningProgressIndicator::setDrawsBackground(bool draws)
{
    m_drawsBackground = draws;
    update();
}

void PLSpinningProgressIndicator::setDisplayedWhenStopped(bool displayed)
{
    m_displayedWhenStopped = displayed;
    // During an animation the visibility is left alone; actuallyStopAnimation applies the setting
    // at the end.
    if (!m_isAnimating)
        setVisible(displayed);
}

void PLSpinningProgressIndicator::setUsesThreadedAnimation(bool threaded)
{
    if (threaded == m_usesThreadedAnimation)
        return;
    m_usesThreadedAnimation = threaded;
    if (m_isAnimating) {
        // stopAnimation marks the fade-out, and that mark is what lets startAnimation restart an
        // animation that is already running.
        stopAnimation();
        startAnimation();
    }
}

void PLSpinningProgressIndicator::setIndeterminate(bool indeterminate)
{
    m_isIndeterminate = indeterminate;
    if (!indeterminate && m_isAnimating)
        stopAnimation();
    update();
}

void PLSpinningProgressIndicator::setDoubleValue(double value)
{
    if (m_isIndeterminate)
        setIndeterminate(false);
    m_currentValue = value;
    update();
}

void PLSpinningProgressIndicator::setMaxValue(double value)
{
    m_maxValue = value;
    update();
}

void PLSpinningProgressIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_isAnimating && !m_timer.isActive())
        m_timer.start();
}

void PLSpinningProgressIndicator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // m_isAnimating stays set, which tells showEvent to resume.
    m_timer.stop();
}

void PLSpinningProgressIndicator::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const double size = std::min(bounds.width(), bounds.height());
    if (m_drawsBackground)
        painter.fillRect(bounds, m_backColor);
    painter.translate(bounds.center());
    if (m_isIndeterminate) {
        // Fin i stands i steps counter-clockwise from the top; the bright fin runs clockwise.
        QPen pen;
        // All measures scale with the shorter side: at size 32 the pen is 2.75 wide and a fin
        // reaches from 7.5 to 13.5 above the centre.
        pen.setWidthF(0.0859375 * size);
        pen.setCapStyle(Qt::RoundCap);
        for (int i = 0; i < numFins(); ++i) {
            pen.setColor(m_isAnimating ? m_finColors[i] : withAlpha(m_foreColor, 0.15));
            painter.setPen(pen);
            painter.drawLine(QPointF(0, -0.234375 * size), QPointF(0, -0.421875 * size));
            // The rotation adds up, 30 degrees for each of 12 fins, so the same line is drawn
            // every time.
            painter.rotate(-360.0 / numFins());
        }
        return;
    }
    const double lineWidth = 0.01 * size + 1.0;
    // Dividing by 2.1 instead of 2 leaves a small margin: at size 100 the line is 2 wide and the
    // radius about 46.7.
    const double radius = (size - lineWidth) / 2.1;
    painter.setPen(QPen(m_foreColor, lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(0, 0), radius, radius);
    // A maximum of zero or less gives an empty pie. A value of 25 out of 100 gives 0.25, a sweep
    // of -90 degrees from the top to three o'clock.
    const double fraction = m_maxValue > 0 ? std::clamp(m_currentValue / m_maxValue, 0.0, 1.0) : 0.0;
    QPainterPath pie;
    pie.moveTo(0, 0);
    pie.arcTo(QRectF(-radius, -radius, 2 * radius, 2 * radius), 90.0, -360.0 * fraction);
    pie.closeSubpath();
    painter.fillPath(pie, m_foreColor);
}
