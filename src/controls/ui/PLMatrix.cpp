/*
 * Lays buttons out in a grid and filters their mouse presses, so that the matrix has the keyboard
 * before a button reacts. The buttons themselves refuse focus, which leaves the matrix's own focus
 * policy to decide.
 */
#include "controls/ui/PLMatrix.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGridLayout>

PLMatrix::PLMatrix(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QGridLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::StrongFocus);
}

void PLMatrix::addButton(QAbstractButton* button, int row, int column, int id)
{
    m_layout->addWidget(button, row, column);
    m_group.addButton(button, id);
    // The matrix is the one control that takes the keyboard.
    button->setFocusPolicy(Qt::NoFocus);
    button->installEventFilter(this);
}

bool PLMatrix::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QAbstractButton*>(watched) != nullptr) {
        if (!hasFocus() && focusPolicy() != Qt::NoFocus)
            setFocus(Qt::MouseFocusReason);
        if (!hasFocus())
            return true; // refused: the click is not handled
    }
    return QWidget::eventFilter(watched, event);
}

void PLMatrix::changeEvent(QEvent* event)
{
    // Enabling puts StrongFocus back, whatever policy was set from outside before; while disabled,
    // the matrix cannot take the keyboard.
    if (event->type() == QEvent::EnabledChange)
        setFocusPolicy(isEnabled() ? Qt::StrongFocus : Qt::NoFocus);
    QWidget::changeEvent(event);
}
