/*
 * Hosts a search field inside a menu and passes its text on as the menu's filter. User edits are
 * passed on immediately, whereas texts set in code are gathered and passed on once per event-loop
 * turn.
 */
#include "controls/ui/PLFilterMenuItem.h"

#include "controls/ui/PLFilteringMenu.h"
#include "controls/ui/PLSearchField.h"

#include <QKeyEvent>
#include <QTimer>

PLFilterMenuItem::PLFilterMenuItem(PLFilteringMenu* menu, QWidget* parent)
    : QWidget(parent)
    , m_menu(menu)
    , m_searchField(new PLSearchField(this))
{
    setFixedSize(itemWidth, itemHeight);
    QFont small = m_searchField->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_searchField->setFont(small);
    m_searchField->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_searchField->setGeometry(4, 2, width() - 8, 22);
    m_searchField->installEventFilter(this);
    // setText() does not emit textEdited, so setSearchString() does not also filter through this
    // path.
    connect(m_searchField, &QLineEdit::textEdited, this, [this] { fireNotification(); });
}

QString PLFilterMenuItem::searchString() const
{
    return m_searchField->text();
}

void PLFilterMenuItem::setSearchString(const QString& text)
{
    if (text == m_searchField->text())
        return;
    m_searchField->setText(text);
    // Several keys of one event-loop turn filter once.
    if (m_notificationPending)
        return;
    m_notificationPending = true;
    // The text is read when the call runs: setting "a", "ab" and "abc" in one turn filters once,
    // by "abc".
    QTimer::singleShot(0, this, [this] {
        // Cleared first, so a text set during the filtering can schedule another call.
        m_notificationPending = false;
        fireNotification();
    });
}

void PLFilterMenuItem::fireNotification()
{
    if (m_menu != nullptr)
        m_menu->updateFilter(m_searchField->text());
}

bool PLFilterMenuItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_searchField && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab && m_menu != nullptr) {
        m_menu->setFocus(Qt::TabFocusReason);
        // Using up the Tab keeps the field from moving the focus elsewhere itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PLFilterMenuItem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_searchField->setGeometry(4, 2, width() - 8, 22);
}
