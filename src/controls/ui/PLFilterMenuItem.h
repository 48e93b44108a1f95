#pragma once

#include <QWidget>

class PLFilteringMenu;
class PLSearchField;

/// The search item of a filtering menu: a 220 x 26 strip holding a small search field. Its text is the
/// menu's filter; typing into the field (when the user clicked into it) filters as the menu's own key
/// handling does, and Tab gives the keyboard back to the menu.
class PLFilterMenuItem : public QWidget
{
public:
    static constexpr int itemWidth = 220;
    static constexpr int itemHeight = 26;

    explicit PLFilterMenuItem(PLFilteringMenu* menu, QWidget* parent = nullptr);

    PLSearchField* searchField() const { return m_searchField; }
    QString searchString() const;
    /// A text equal to the present one changes nothing; another one is shown and, once the event loop
    /// comes round, handed to the menu as its filter.
    void setSearchString(const QString& text);
    /// Hands the field's text to the menu now.
    void fireNotification();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PLFilteringMenu* m_menu = nullptr;
    PLSearchField* m_searchField = nullptr;
    bool m_notificationPending = false;
};
