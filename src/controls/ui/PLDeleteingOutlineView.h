#pragma once

#include <QTreeView>

class PLDeletingTableViewDelegate;

/// An outline with the deleting table's keyboard commands and quiet selection.
class PLDeleteingOutlineView : public QTreeView
{
public:
    explicit PLDeleteingOutlineView(QWidget* parent = nullptr);

    PLDeletingTableViewDelegate* deletingDelegate() const { return m_delegate; }
    /// Not owned.
    void setDeletingDelegate(PLDeletingTableViewDelegate* delegate) { m_delegate = delegate; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    PLDeletingTableViewDelegate* m_delegate = nullptr;
    /// Set when a click gave the view the keyboard; that click does nothing else.
    bool m_focusedByMouse = false;
};
