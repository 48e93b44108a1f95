#pragma once

#include <QTableView>

class PLDeletingTableViewDelegate;

/// A table whose rows the keyboard inserts and removes through its delegate (Return, Option-Return,
/// Option-Shift-Return, the delete keys), with a quiet selection (the first click only focuses; a plain
/// click selects a row without dragging or editing) and the delegate's context menu.
class PLDeleteingTableView : public QTableView
{
public:
    explicit PLDeleteingTableView(QWidget* parent = nullptr);

    PLDeletingTableViewDelegate* deletingDelegate() const { return m_delegate; }
    /// Not owned.
    void setDeletingDelegate(PLDeletingTableViewDelegate* delegate) { m_delegate = delegate; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    PLDeletingTableViewDelegate* m_delegate = nullptr;
    /// Set when a click gave the view the keyboard; that click does nothing else.
    bool m_focusedByMouse = false;
};
