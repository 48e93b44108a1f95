#include "controls/ui/PLMenuBarFocus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

PLMenuBarFocus::PLMenuBarFocus(QMenuBar* bar)
    : QObject(bar)
    , m_bar(bar)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && m_bar && now->window() == m_bar->window() && !isBarWidget(now))
            m_owner = now;
    });
    // The menus are popups of their own: their keys are seen on the way to them, also of menus added later.
    qApp->installEventFilter(this);
}

bool PLMenuBarFocus::isBarWidget(const QWidget* widget) const
{
    return widget && m_bar && (widget == m_bar || m_bar->isAncestorOf(widget));
}

QWidget* PLMenuBarFocus::focusWidget() const
{
    QWidget* window = m_bar ? m_bar->window() : nullptr;
    QWidget* focus = window ? window->focusWidget() : nullptr;
    if (!isBarWidget(focus))
        return focus;
    return m_owner && m_owner->window() == window ? m_owner.data() : nullptr;
}

bool PLMenuBarFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (m_delivering || event->type() != QEvent::KeyPress || !m_bar)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // Only a menu of the bar itself: Escape in a submenu goes back to its parent menu, which keeps the keys.
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || !m_bar->actions().contains(menu->menuAction()))
        return false;
    m_delivering = true;
    QCoreApplication::sendEvent(menu, event);
    m_delivering = false;
    giveKeyboardBack();
    return true;
}

void PLMenuBarFocus::giveKeyboardBack()
{
    QWidget* window = m_bar ? m_bar->window() : nullptr;
    if (!window || QApplication::activePopupWidget() || !isBarWidget(window->focusWidget()))
        return;
    // A widget gone, hidden or disabled meanwhile leaves the bar as Qt left it.
    if (!m_owner || m_owner->window() != window || !m_owner->isVisible() || !m_owner->isEnabled())
        return;
    // The bar losing the focus ends its keyboard mode.
    m_owner->setFocus(Qt::MenuBarFocusReason);
}
