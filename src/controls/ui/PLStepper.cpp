/*
 * Keeps a number within a range and changes it by clicks on two arrows or by the Up and Down keys.
 * Both ways go through step, the one place that runs the action; setValue and setRange change the
 * number silently.
 */
#include "controls/ui/PLStepper.h"

#include "controls/ui/PLControlFocus.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionSpinBox>
#include <QStylePainter>

#include <algorithm>

PLStepper::PLStepper(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void PLStepper::setValue(double value)
{
    m_value = std::clamp(value, m_minimum, std::max(m_minimum, m_maximum));
    update();
}

void PLStepper::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    // A reversed range shrinks to its minimum: 10 to 5 becomes 10 to 10. The value is then clamped
    // again.
    m_maximum = std::max(minimum, maximum);
    setValue(m_value);
}

void PLStepper::step(int direction)
{
    // Wrapping lands on the opposite end and drops the overshoot: in 0 to 59 with increment 5, a
    // step up from 58 gives 63 and so 0, not 4.
    double next = m_value + direction * m_increment;
    if (next > m_maximum)
        next = m_valueWraps ? m_minimum : m_maximum;
    else if (next < m_minimum)
        next = m_valueWraps ? m_maximum : m_minimum;
    // At a limit without wrapping nothing changes, so the action does not run.
    if (next == m_value)
        return;
    m_value = next;
    update();
    if (m_action)
        m_action(m_value);
}

QRect PLStepper::upRect() const
{
    return { 0, 0, width(), height() / 2 };
}

QRect PLStepper::downRect() const
{
    // The lower half takes the odd pixel: a height of 23 splits into 11 and 12, without a gap.
    return { 0, height() / 2, width(), height() - height() / 2 };
}

QSize PLStepper::sizeHint() const
{
    return { 15, 22 };
}

void PLStepper::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionSpinBox option;
    option.initFrom(this);
    option.buttonSymbols = QAbstractSpinBox::UpDownArrows;
    option.frame = false;
    option.stepEnabled = QAbstractSpinBox::StepEnabled();
    // With wrapping, both arrows stay enabled at the limits, since a step still leads somewhere.
    if (m_value < m_maximum || m_valueWraps)
        option.stepEnabled |= QAbstractSpinBox::StepUpEnabled;
    if (m_value > m_minimum || m_valueWraps)
        option.stepEnabled |= QAbstractSpinBox::StepDownEnabled;
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    painter.drawComplexControl(QStyle::CC_SpinBox, option);
}

void PLStepper::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (!hasFocus()) {
        setFocus(Qt::MouseFocusReason);
        if (!hasFocus())
            return;
    }
    const QPoint point = event->position().toPoint();
    if (upRect().contains(point))
        step(1);
    else if (downRect().contains(point))
        step(-1);
}

void PLStepper::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up)
        step(1);
    else if (event->key() == Qt::Key_Down)
        step(-1);
    else
        QWidget::keyPressEvent(event);
}

void PLStepper::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    PLControlFocus::scrollWidgetIntoView(this);
}
