/*
 * Key presses go first to processInterceptedEvent(), which adds the search item to the open menu
 * and edits its string; keys it declines go on to QMenu. updateFilter() is the separate step that
 * turns a text into item visibility, then adjusts the highlight and the window's top. While it
 * works, m_batchingItemChanges mutes QMenu's reaction to single items, and one hand-made event
 * lays the menu out at the end. Showing and hiding both reset the filter.
 */
#include "controls/ui/PLFilteringMenu.h"

#include "controls/ui/PLFilterMenuItem.h"
#include "controls/ui/PLSearchField.h"

#include <QActionEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWidgetAction>

namespace {

/// The keys an open menu keeps for itself: its navigation, the function keys and Help.
bool isMenuKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Space:
    case Qt::Key_Escape:
    case Qt::Key_Clear:
    case Qt::Key_Help:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return key >= Qt::Key_F1 && key <= Qt::Key_F35;
    }
}

} // namespace

PLFilteringMenu::PLFilteringMenu(QWidget* parent)
    : QMenu(parent)
{
    init();
}

PLFilteringMenu::PLFilteringMenu(const QString& title, QWidget* parent)
    : QMenu(title, parent)
{
    init();
}

PLFilteringMenu::~PLFilteringMenu() = default;

void PLFilteringMenu::init()
{
    m_headerItem = new QWidgetAction(this);
    m_headerItem->setText(title());
    // setDefaultWidget() hands the widget to the action, and the menu owns the action, so both
    // outlive a removal from the menu and serve the next opening.
    m_headerItem->setDefaultWidget(new PLFilterMenuItem(this));
}

PLFilterMenuItem* PLFilteringMenu::filterMenuItem() const
{
    return static_cast<PLFilterMenuItem*>(m_headerItem->defaultWidget());
}

bool PLFilteringMenu::hasSearchItem() const
{
    return actions().contains(m_headerItem);
}

void PLFilteringMenu::popUpMenuPositioningItem(QAction* item, const QPoint& globalLocation)
{
    popup(globalLocation, item);
}

void PLFilteringMenu::menuWillOpen()
{
    showAllItems();
    m_filterString.clear();
}

void PLFilteringMenu::menuDidClose()
{
    if (hasSearchItem())
        removeAction(m_headerItem);
    filterMenuItem()->searchField()->clear();
    showAllItems();
    m_filterString.clear();
}

void PLFilteringMenu::showAllItems()
{
    // Visibility belongs to the filter: an item hidden by other code is shown again here too. With
    // nothing hidden, no layout pass is spent.
    bool hidden = false;
    for (QAction* item : actions())
        hidden = hidden || !item->isVisible();
    if (!hidden)
        return;
    m_batchingItemChanges = true;
    for (QAction* item : actions())
        item->setVisible(true);
    m_batchingItemChanges = false;
    if (!actions().isEmpty()) {
        QActionEvent changed(QEvent::ActionChanged, actions().front());
        QMenu::actionEvent(&changed);
    }
}

bool PLFilteringMenu::processInterceptedEvent(QKeyEvent* event)
{
    if (event->type() != QEvent::KeyPress || isMenuKey(event->key()))
        return false;
    // Shift is absent from the mask, so capitals still count as typed text.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (!hasSearchItem()) {
        const QList<QAction*> items = actions();
        // A null position makes insertAction() append, which covers the empty menu.
        insertAction(items.isEmpty() ? nullptr : items.front(), m_headerItem);
    }
    PLFilterMenuItem* search = filterMenuItem();
    QString text = search->searchString();
    // Backspace comes before the printable test, which its control character would fail. It is
    // consumed even on an empty text, so QMenu does not see it.
    if (event->key() == Qt::Key_Backspace) {
        if (!text.isEmpty()) {
            text.chop(1);
            search->setSearchString(text);
        }
        return true;
    }
    const QString characters = event->text();
    if (characters.size() != 1 || !characters.front().isPrint())
        return false;
    search->setSearchString(text + characters);
    return true;
}

bool PLFilteringMenu::validateItem(const QAction* item) const
{
    if (m_filterString.isEmpty())
        return true;
    // While filtering, separators and disabled items go as well, so "op" leaves an enabled "&Open"
    // but no divider around it.
    if (item->isSeparator() || !item->isEnabled())
        return false;
    // iconText is the title without its mnemonic marks.
    return item->iconText().contains(m_filterString, Qt::CaseInsensitive);
}

void PLFilteringMenu::updateFilter(const QString& text)
{
    m_filterString = text;
    // One layout pass for the whole batch: QMenu would otherwise re-lay itself out for every hidden item.
    m_batchingItemChanges = true;
    for (QAction* item : actions()) {
        if (item != m_headerItem)
            item->setVisible(validateItem(item));
    }
    m_batchingItemChanges = false;
    if (!actions().isEmpty()) {
        // Sent straight to the base class with the flag already cleared; QMenu recomputes the
        // whole menu's layout for one changed action, whichever it is.
        QActionEvent changed(QEvent::ActionChanged, actions().front());
        QMenu::actionEvent(&changed);
    }
    highlightFirstItemIfNeeded();
    windowFrameDidChange();
}

void PLFilteringMenu::highlightFirstItemIfNeeded()
{
    QAction* active = activeAction();
    if (active != nullptr && active != m_headerItem && active->isVisible())
        return;
    for (QAction* item : actions()) {
        if (item != m_headerItem && item->isVisible() && item->isEnabled() && !item->isSeparator()) {
            setActiveAction(item);
            return;
        }
    }
    // With no match the highlight goes, so Return cannot trigger a hidden item.
    setActiveAction(nullptr);
}

void PLFilteringMenu::windowFrameDidChange()
{
    if (!isVisible() || !m_popupTop)
        return;
    QRect frame = geometry();
    if (frame.top() == *m_popupTop)
        return;
    const QScreen* screen = this->screen();
    frame.moveTop(*m_popupTop);
    // Popped up at 700 and now 400 high, the menu would end at 1099; where the available area ends
    // at 1079 it stays where it is.
    if (screen != nullptr && frame.bottom() > screen->availableGeometry().bottom())
        return;
    move(frame.topLeft());
}

void PLFilteringMenu::keyPressEvent(QKeyEvent* event)
{
    if (processInterceptedEvent(event)) {
        event->accept();
        return;
    }
    QMenu::keyPressEvent(event);
}

void PLFilteringMenu::actionEvent(QActionEvent* event)
{
    if (m_batchingItemChanges && event->type() == QEvent::ActionChanged)
        return;
    QMenu::actionEvent(event);
}

void PLFilteringMenu::showEvent(QShowEvent* event)
{
    menuWillOpen();
    QMenu::showEvent(event);
    // Recorded here rather than in popUpMenuPositioningItem(), so a menu opened with popup() or
    // exec() has its top too.
    m_popupTop = geometry().top();
}

void PLFilteringMenu::hideEvent(QHideEvent* event)
{
    QMenu::hideEvent(event);
    menuDidClose();
}
