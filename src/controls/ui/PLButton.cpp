/*
 * Extends a push button with an action, a menu and row selection. mousePressEvent() decides what a
 * left press means: select the row, open the menu at once, or start a normal click with the hold
 * timer running. The release then either completes the click, which runs the action through the
 * clicked signal, or is swallowed because the hold already opened the menu.
 */
#include "controls/ui/PLButton.h"

#include "controls/ui/PLControlFocus.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

PLButton::PLButton(QWidget* parent)
    : QPushButton(parent)
{
    init();
}

PLButton::PLButton(const QString& title, QWidget* parent)
    : QPushButton(title, parent)
{
    init();
}

void PLButton::init()
{
    setFocusPolicy(Qt::StrongFocus);
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(PLButtonCell::holdToOpenMilliseconds);
    connect(&m_holdTimer, &QTimer::timeout, this, [this] {
        // The button is no longer down if the pointer was dragged off it, and then no menu opens.
        // Otherwise it is raised first, so it does not stay drawn as pressed under the menu.
        if (!isDown() || popupMenu() == nullptr)
            return;
        m_menuOpenedByHold = true;
        setDown(false);
        showMenu();
    });
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
}

void PLButton::setSelectsTableRow(bool flag)
{
    m_selectsTableRow = flag;
    // Qt's focus on click would make the row current before the click could ask about it.
    setFocusPolicy(flag ? Qt::TabFocus : Qt::StrongFocus);
}

QAbstractItemView* PLButton::embeddingTableViewForView(QWidget* widget)
{
    return PLControlFocus::embeddingItemViewForWidget(widget);
}

void PLButton::setPopupMenu(QMenu* menu)
{
    m_cell.setPopupMenu(menu);
    update();
}

void PLButton::setShowDownArrow(bool show)
{
    if (m_cell.setShowDownArrow(show))
        update();
}

void PLButton::showMenu()
{
    if (QMenu* menu = popupMenu())
        menu->popup(mapToGlobal(PLButtonCell::menuPositionForFrame(QRectF(rect())).toPoint()));
}

void PLButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Asked before the focus moves, because focus arriving in the row could make it current
        // and change the answer.
        const bool selectOnly = m_selectsTableRow && PLControlFocus::rowNeedsSelecting(this);
        if (!hasFocus() && focusPolicy() != Qt::NoFocus)
            setFocus(Qt::MouseFocusReason);
        // If the focus did not arrive, the press is dropped, so the action cannot run while
        // another widget still holds the keyboard.
        if (!hasFocus() && focusPolicy() != Qt::NoFocus)
            return;
        if (selectOnly) {
            PLControlFocus::selectRowOf(this);
            return;
        }
        // The base class does not see this press, so no click follows from it.
        if (popupMenu() != nullptr && !m_action) {
            showMenu();
            return;
        }
        m_menuOpenedByHold = false;
        // With a menu and an action, a release after 300 ms stops the timer and clicks; holding
        // for 600 ms opens the menu.
        if (popupMenu() != nullptr)
            m_holdTimer.start();
    }
    QPushButton::mousePressEvent(event);
}

void PLButton::mouseReleaseEvent(QMouseEvent* event)
{
    m_holdTimer.stop();
    if (m_menuOpenedByHold) {
        // The hold opened the menu: the release is no click.
        m_menuOpenedByHold = false;
        event->accept();
        return;
    }
    QPushButton::mouseReleaseEvent(event);
}

void PLButton::focusInEvent(QFocusEvent* event)
{
    QPushButton::focusInEvent(event);
    PLControlFocus::scrollWidgetIntoView(this);
}

void PLButton::updateTitleToolTip()
{
    // The title as tooltip only while the button is too narrow to show it; a tooltip set by the owner stays.
    const bool tooNarrow = sizeHint().width() > width();
    // With a size hint of 120, a width of 80 sets the title as tooltip and a width of 120 clears
    // it again. The flag tells this tooltip from one the owner set.
    if (tooNarrow && (toolTip().isEmpty() || m_toolTipIsTitle)) {
        setToolTip(text());
        m_toolTipIsTitle = true;
    } else if (!tooNarrow && m_toolTipIsTitle) {
        setToolTip(QString());
        m_toolTipIsTitle = false;
    }
}

void PLButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    updateTitleToolTip();
}

void PLButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (showDownArrow()) {
        QPainter painter(this);
        PLButtonCell::drawDownArrowInRect(
            painter, PLButtonCell::downArrowRect(QRectF(rect())), palette().color(QPalette::ButtonText));
    }
}
