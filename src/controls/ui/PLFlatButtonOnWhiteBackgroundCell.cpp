/*
 * Draws the button as a fill with the icon on top, picking the icon's variant from the enabled and
 * checked states; the size hint is the bare icon size.
 */
#include "controls/ui/PLFlatButtonOnWhiteBackgroundCell.h"

#include <QPainter>

PLFlatButtonOnWhiteBackgroundCell::PLFlatButtonOnWhiteBackgroundCell(QWidget* parent)
    : QAbstractButton(parent)
{ }

void PLFlatButtonOnWhiteBackgroundCell::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

QSize PLFlatButtonOnWhiteBackgroundCell::sizeHint() const
{
    return iconSize();
}

void PLFlatButtonOnWhiteBackgroundCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_backgroundColor);
    icon().paint(&painter, rect(), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled,
        isChecked() ? QIcon::On : QIcon::Off);
}
