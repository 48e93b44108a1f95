#pragma once

#include "controls/ui/PLButtonCell.h"

#include <QPushButton>
#include <QTimer>

#include <functional>

class QAbstractItemView;

/// The program's push button. It takes the keyboard on click and scrolls itself into view; in an item
/// view's row it can select its row on the first click (`selectsTableRow`); its tooltip shows the title
/// while the button is too narrow for it; and it can carry a pop-up menu with a down arrow (`PLButtonCell`).
class PLButton : public QPushButton
{

public:
    explicit PLButton(QWidget* parent = nullptr);
    explicit PLButton(const QString& title, QWidget* parent = nullptr);

    bool selectsTableRow() const { return m_selectsTableRow; }
    /// A button that selects its row first takes the keyboard only through its own click handling.
    void setSelectsTableRow(bool flag);
    bool dismissFirstResponder() const { return m_dismissFirstResponder; }
    void setDismissFirstResponder(bool flag) { m_dismissFirstResponder = flag; }
    static QAbstractItemView* embeddingTableViewForView(QWidget* widget);

    PLButtonCell& cell() { return m_cell; }
    /// Hands the menu to the cell (owned there): the down arrow shows and the menu opens on click (no
    /// action) or when the button is held (with an action).
    void setPopupMenu(QMenu* menu);
    QMenu* popupMenu() const { return m_cell.popupMenu(); }
    bool showDownArrow() const { return m_cell.showDownArrow(); }
    void setShowDownArrow(bool show);
    /// The button's action; with a menu and no action, a click opens the menu.
    void setAction(std::function<void()> action) { m_action = std::move(action); }

    /// Opens the menu at the cell's menu position.
    void showMenu();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void init();
    void updateTitleToolTip();

    PLButtonCell m_cell;
    std::function<void()> m_action;
    QTimer m_holdTimer;
    bool m_menuOpenedByHold = false;
    bool m_selectsTableRow = false;
    bool m_dismissFirstResponder = false;
    bool m_toolTipIsTitle = false;
};
