/*
 * Shows a caption by keeping the value, laying it out with PLTwoLineCaptionLayout and painting the
 * stored result. A new value or a new size renews the layout; a change of selection only repaints.
 * Painting measures nothing itself, so m_layout has to match the current value and width
 * beforehand.
 */
#include "document/ui/PLCollectionViewItemViewLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

PLCollectionViewItemViewLabel::PLCollectionViewItemViewLabel(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    QFont small = font();
    // One point smaller than the inherited font, but not below 9: 13 becomes 12, and 9 stays 9.
    small.setPointSizeF(std::max(9.0, small.pointSizeF() - 1));
    setFont(small);
}

double PLCollectionViewItemViewLabel::lineHeight() const
{
    return std::ceil(QFontMetricsF(font()).height());
}

void PLCollectionViewItemViewLabel::setObjectValue(const QVariant& value)
{
    m_value = value;
    relayout();
    update();
}

void PLCollectionViewItemViewLabel::setIsSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void PLCollectionViewItemViewLabel::relayout()
{
    const QFontMetricsF metrics(font());
    // The metrics are captured by value because the layout keeps the measurer after this method
    // returns.
    m_layout = PLTwoLineCaptionLayout(
        QRectF(rect()), lineHeight(), [metrics](const QString& text) { return metrics.horizontalAdvance(text); });
    m_layout.setObjectValue(m_value);
}

void PLCollectionViewItemViewLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The line break, the ellipsis and the centring depend on the width.
    relayout();
}

void PLCollectionViewItemViewLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = palette();
    QColor text = colors.color(QPalette::WindowText);
    if (m_selected) {
        painter.fillPath(m_layout.selectionPath, colors.color(QPalette::Highlight));
        text = colors.color(QPalette::HighlightedText);
    }
    painter.setPen(text);
    painter.setFont(font());
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;
    // A line's rectangle is exactly its text's width: the drawing may not clip it by rounding.
    painter.drawText(m_layout.firstLineRect.adjusted(-1, 0, 1, 0), flags, m_layout.firstLine);
    // A caption of one line leaves the second rectangle null.
    if (!m_layout.secondLineRect.isNull())
        painter.drawText(m_layout.secondLineRect.adjusted(-1, 0, 1, 0), flags, m_layout.secondLine);
}
