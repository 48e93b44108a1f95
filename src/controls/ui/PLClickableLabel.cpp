/*
 * Draws a line of text and runs an action when the left button is pressed and released inside it.
 * The press only records where it began; the release decides whether it was a click.
 */
#include "controls/ui/PLClickableLabel.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kClickableLabelHeight = 17;

} // namespace

PLClickableLabel::PLClickableLabel(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    setFixedHeight(kClickableLabelHeight);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void PLClickableLabel::setText(const QString& text)
{
    m_text = text;
    updateGeometry();
    update();
}

QSize PLClickableLabel::sizeHint() const
{
    // The extra 4 leaves 2 points on each side, matching paintEvent(): a label 50 wide has 46 for
    // text before it is elided.
    return QSize(fontMetrics().horizontalAdvance(m_text) + 4, kClickableLabelHeight);
}

void PLClickableLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(rect().adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
        fontMetrics().elidedText(m_text, Qt::ElideRight, width() - 4));
}

void PLClickableLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressedInside = event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
}

void PLClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Reset before the checks, so a press counts for one release at most, even when that release
    // is outside.
    const bool pressedInside = std::exchange(m_pressedInside, false);
    if (event->button() != Qt::LeftButton || !pressedInside || !rect().contains(event->position().toPoint()))
        return;
    if (m_action)
        m_action();
}
