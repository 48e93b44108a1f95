#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QVariant>

#include <functional>

class QAction;
class QMenu;

/// The program's pop-up button: a button showing the title of its selected item that pops up a menu of
/// its items with the selected one under the pointer. The items are the menu's actions, so an item can
/// hold a widget (`QWidgetAction`), which the colour, font and shadow pickers need. It takes the keyboard
/// only while enabled and opens its menu only once it has the keyboard; taking it scrolls the button into
/// view. The menu is shown with `popup`, never in a loop of its own.
class PLPopUpButton : public QAbstractButton
{

public:
    explicit PLPopUpButton(QWidget* parent = nullptr);

    QMenu* menu() const { return m_menu; }

    QAction* addItem(const QString& title, const QVariant& tag = QVariant());
    void addSeparator();
    void removeAllItems();
    int numberOfItems() const;
    QAction* itemAtIndex(int index) const;
    int indexOfItem(const QAction* item) const;
    int indexOfItemWithTag(int tag) const;

    int indexOfSelectedItem() const;
    QAction* selectedItem() const { return m_selectedItem; }
    QString titleOfSelectedItem() const;
    /// Selecting an index outside the items selects nothing.
    virtual void selectItemAtIndex(int index);
    virtual void selectItem(QAction* item);
    void selectItemWithTitle(const QString& title);
    /// False (and the selection unchanged) when no item has the tag.
    bool selectItemWithTag(int tag);

    bool dismissFirstResponder() const { return m_dismissFirstResponder; }
    void setDismissFirstResponder(bool flag) { m_dismissFirstResponder = flag; }
    /// With this set, a click in an item view's row that is not selected only selects the row.
    bool selectsTableRow() const { return m_selectsTableRow; }
    void setSelectsTableRow(bool flag);

    /// Pops the menu up over the button with the selected item under the pointer.
    virtual void showPopUp();

    QSize sizeHint() const override;

    /// The button's action: the user chose the item at the index; not sent for selections made in code.
    void setAction(std::function<void(int)> action) { m_action = std::move(action); }

protected:
    /// What the user's choice of an item does: selects it and reports it. Pickers refine it.
    virtual void itemChosen(QAction* item);
    /// The text and image the button shows.
    virtual QString displayedTitle() const;
    virtual QIcon displayedIcon() const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QMenu* m_menu = nullptr;
    std::function<void(int)> m_action;
    QPointer<QAction> m_selectedItem;
    bool m_dismissFirstResponder = false;
    bool m_selectsTableRow = false;
};
