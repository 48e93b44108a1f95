/*
 * Keeps one selected action of an owned menu and paints it like a closed combo box. Mouse and
 * keyboard both end in showPopUp; the menu's triggered signal then reaches itemChosen, which
 * selects the action and reports its index. Selecting from code follows the same path from
 * selectItem on, but reports nothing. Separators are menu actions too, so they take up indexes and
 * count as items.
 */
#include "controls/ui/PLPopUpButton.h"

#include "controls/ui/PLControlFocus.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

PLPopUpButton::PLPopUpButton(QWidget* parent)
    : QAbstractButton(parent)
    , m_menu(new QMenu(this))
{
    setFocusPolicy(Qt::StrongFocus);
    connect(m_menu, &QMenu::triggered, this, [this](QAction* item) { itemChosen(item); });
}

QAction* PLPopUpButton::addItem(const QString& title, const QVariant& tag)
{
    QAction* item = m_menu->addAction(title);
    item->setData(tag);
    // An item added while nothing is selected becomes the selection, so the first item shows at
    // once; this also holds after removeAllItems or selectItem(nullptr).
    if (!m_selectedItem)
        m_selectedItem = item;
    updateGeometry();
    update();
    return item;
}

void PLPopUpButton::addSeparator()
{
    m_menu->addSeparator();
}

void PLPopUpButton::removeAllItems()
{
    // Clearing deletes the actions that the menu owns and no other widget shows. The guarded
    // pointer turns null only for deleted ones, so the selection is reset by hand.
    m_menu->clear();
    m_selectedItem = nullptr;
    update();
}

int PLPopUpButton::numberOfItems() const
{
    return int(m_menu->actions().size());
}

QAction* PLPopUpButton::itemAtIndex(int index) const
{
    const QList<QAction*> items = m_menu->actions();
    return index >= 0 && index < items.size() ? items.at(index) : nullptr;
}

int PLPopUpButton::indexOfItem(const QAction* item) const
{
    return item == nullptr ? -1 : int(m_menu->actions().indexOf(const_cast<QAction*>(item)));
}

int PLPopUpButton::indexOfItemWithTag(int tag) const
{
    const QList<QAction*> items = m_menu->actions();
    for (int i = 0; i < items.size(); ++i) {
        // An item added without a tag holds an invalid variant, which toInt would turn into 0.
        // With an untagged item at 0 and tag 0 at index 1, a search for 0 therefore gives 1.
        if (!items.at(i)->isSeparator() && items.at(i)->data().isValid() && items.at(i)->data().toInt() == tag)
            return i;
    }
    return -1;
}

int PLPopUpButton::indexOfSelectedItem() const
{
    return indexOfItem(m_selectedItem);
}

QString PLPopUpButton::titleOfSelectedItem() const
{
    return m_selectedItem ? m_selectedItem->text() : QString();
}

void PLPopUpButton::selectItemAtIndex(int index)
{
    selectItem(itemAtIndex(index));
}

void PLPopUpButton::selectItem(QAction* item)
{
    // The item is not checked against the menu: a foreign action would show its title while
    // indexOfSelectedItem gives -1.
    m_selectedItem = item;
    update();
}

void PLPopUpButton::selectItemWithTitle(const QString& title)
{
    for (QAction* item : m_menu->actions()) {
        if (!item->isSeparator() && item->text() == title) {
            selectItem(item);
            return;
        }
    }
    // An unknown title clears the selection, whereas an unknown tag in selectItemWithTag leaves it
    // as it was.
    selectItem(nullptr);
}

bool PLPopUpButton::selectItemWithTag(int tag)
{
    const int index = indexOfItemWithTag(tag);
    if (index < 0)
        return false;
    selectItemAtIndex(index);
    return true;
}

void PLPopUpButton::setSelectsTableRow(bool flag)
{
    // On a disabled button only the flag is stored; changeEvent turns it into a focus policy once
    // the button is enabled.
    m_selectsTableRow = flag;
    // Qt's focus on click would make the row current before the click could ask about it.
    if (isEnabled())
        setFocusPolicy(flag ? Qt::TabFocus : Qt::StrongFocus);
}

void PLPopUpButton::showPopUp()
{
    if (m_menu->isEmpty())
        return;
    m_menu->setMinimumWidth(width());
    // The selected item stands over the button, as a pop-up button's menu does.
    m_menu->popup(mapToGlobal(QPoint(0, 0)), m_selectedItem ? m_selectedItem.data() : nullptr);
}

void PLPopUpButton::itemChosen(QAction* item)
{
    if (item == nullptr || item->isSeparator() || !item->isEnabled())
        return;
    // The selection changes before the action runs, so the callback already sees the new item.
    // Choosing the current item again reports it again.
    selectItem(item);
    if (m_action)
        m_action(indexOfItem(item));
}

QString PLPopUpButton::displayedTitle() const
{
    return titleOfSelectedItem();
}

QIcon PLPopUpButton::displayedIcon() const
{
    return m_selectedItem ? m_selectedItem->icon() : QIcon();
}

QSize PLPopUpButton::sizeHint() const
{
    QStyleOptionComboBox option;
    option.initFrom(this);
    // The widest title of all items sets the width, not the selected one, so choosing another item
    // does not change the hint: titles 40, 75 and 60 wide give 75.
    int textWidth = 0;
    for (QAction* item : m_menu->actions())
        textWidth = std::max(textWidth, fontMetrics().horizontalAdvance(item->text()));
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(textWidth, fontMetrics().height()), this);
}

void PLPopUpButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.currentText = displayedTitle();
    option.currentIcon = displayedIcon();
    if (!option.currentIcon.isNull()) {
        // The first size the icon offers is used; an icon that lists no sizes is drawn at 16 x 16.
        const QList<QSize> sizes = option.currentIcon.availableSizes();
        option.iconSize = sizes.isEmpty() ? QSize(16, 16) : sizes.front();
    }
    option.editable = false;
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_None;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void PLPopUpButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractButton::mousePressEvent(event);
        return;
    }
    // This is asked before setFocus, because taking the keyboard can make the row current and so
    // change the answer.
    const bool selectOnly = m_selectsTableRow && PLControlFocus::rowNeedsSelecting(this);
    // The click counts only once the button has the keyboard; a button that refuses it ignores the click.
    if (!hasFocus()) {
        if (!isEnabled())
            return;
        setFocus(Qt::MouseFocusReason);
        if (!hasFocus())
            return;
    }
    if (selectOnly) {
        PLControlFocus::selectRowOf(this);
        return;
    }
    showPopUp();
    event->accept();
}

void PLPopUpButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The left press has already opened the menu or selected the row, so the base class's click
    // handling is left out.
    event->accept();
}

void PLPopUpButton::keyPressEvent(QKeyEvent* event)
{
    // In the base class Space would press the button and Down could move the focus to a
    // neighbouring one; here both open the menu.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Down) {
        showPopUp();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PLPopUpButton::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    PLControlFocus::scrollWidgetIntoView(this);
}

void PLPopUpButton::changeEvent(QEvent* event)
{
    // Only an enabled button takes the keyboard.
    if (event->type() == QEvent::EnabledChange)
        setFocusPolicy(!isEnabled() ? Qt::NoFocus : m_selectsTableRow ? Qt::TabFocus : Qt::StrongFocus);
    QAbstractButton::changeEvent(event);
}
