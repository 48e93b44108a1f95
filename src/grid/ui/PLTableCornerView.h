#pragma once

#include <QMenu>
#include <QPointer>
#include <QWidget>

class PLGridView;

/// The corner where a sheet's header and row strip meet; the grid draws it.
class PLTableCornerView : public QWidget
{
public:
    explicit PLTableCornerView(PLGridView* tableView, QWidget* parent = nullptr);
    ~PLTableCornerView() override;

    PLGridView* tableView() const { return m_tableView; }
    void setTableView(PLGridView* tableView) { m_tableView = tableView; }

    /// The corner menu (not owned); it pops up from the button square only.
    void setMenu(QMenu* menu) { m_menu = menu; }
    QMenu* menu() const { return m_menu; }
    /// The 11-point square at the bottom right that holds the chevron.
    QRectF buttonRect() const;
    /// The pointer is inside: the chevron shows.
    bool mouseInButton() const { return m_mouseInButton; }
    /// A command of the corner's menu ran: the chevron goes.
    void clearMouseInButton()
    {
        m_mouseInButton = false;
        update(buttonRect().adjusted(-2, -2, 2, 2).toAlignedRect());
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    PLGridView* m_tableView;
    QPointer<QMenu> m_menu;
    bool m_mouseInButton = false;
};
