#pragma once

#include <QObject>
#include <QPointer>

class QMenuBar;
class QWidget;

/// The keyboard of a window with a menu bar while its menus are walked with the keys. Qt's bar takes the
/// window's focus then, and shows nothing of it: for a moment between two menus (Right from File to Edit,
/// while the next menu fills and validates itself), and after Escape closes a menu, until a second Escape or
/// a click. The keeper remembers the widget of the window that had the keyboard before the bar took it, which
/// is where the menus' commands go, and gives the keyboard back to it as soon as Escape closes a menu of the
/// bar, so that the next key (Ctrl+A, Tab) reaches that widget again.
class PLMenuBarFocus : public QObject
{
public:
    explicit PLMenuBarFocus(QMenuBar* bar);

    /// The window's focus widget; while the bar holds the keyboard, the widget it took it from (null if none).
    QWidget* focusWidget() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isBarWidget(const QWidget* widget) const;
    void giveKeyboardBack();

    QPointer<QMenuBar> m_bar;
    QPointer<QWidget> m_owner;
    bool m_delivering = false;
};
