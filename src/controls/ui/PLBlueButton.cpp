/*
 * Paints a push button in one of two ways, chosen by isHighlighted() at paint time: wholly by the
 * base class, or with a custom bezel under a label drawn by the style. changeEvent() requests the
 * repaint when window activation changes.
 */
#include "controls/ui/PLBlueButton.h"

#include "controls/PLBlueButtonCell.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

PLBlueButton::PLBlueButton(QWidget* parent)
    : QPushButton(parent)
{
    setDefault(true);
}

PLBlueButton::PLBlueButton(const QString& title, QWidget* parent)
    : QPushButton(title, parent)
{
    setDefault(true);
}

bool PLBlueButton::isHighlighted() const
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive && window()->isActiveWindow();
}

void PLBlueButton::paintEvent(QPaintEvent* event)
{
    if (!isHighlighted()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    PLBlueButtonCell::drawBezel(painter, QRectF(rect()), isEnabled());
    QStyleOptionButton option;
    // Must come before the changes below, as it fills in the rectangle and palette they override.
    // Alpha 128 of 255 makes a disabled title about half transparent.
    initStyleOption(&option);
    option.rect = PLBlueButtonCell::bezelRect(QRectF(rect())).toRect();
    option.palette.setColor(QPalette::ButtonText, isEnabled() ? QColor(Qt::white) : QColor(255, 255, 255, 128));
    painter.drawControl(QStyle::CE_PushButtonLabel, option);
}

void PLBlueButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange)
        update();
    QPushButton::changeEvent(event);
}
