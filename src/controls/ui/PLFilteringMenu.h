#pragma once

#include <QMenu>
#include <QPointer>

#include <optional>

class PLFilterMenuItem;
class QWidgetAction;

/// A menu that filters itself as the user types while it is open: the first typed character puts a search
/// item at the top, and from then on only the items whose titles contain the typed text stay visible (the
/// search item itself always stays, so the user sees what was typed). Menu navigation keys, function keys
/// and shortcuts with Ctrl, Alt or Meta keep their usual meaning. Closing ends the filter.
class PLFilteringMenu : public QMenu
{

public:
    explicit PLFilteringMenu(QWidget* parent = nullptr);
    explicit PLFilteringMenu(const QString& title, QWidget* parent = nullptr);
    ~PLFilteringMenu() override;

    const QString& filterString() const { return m_filterString; }
    /// The search item; in the menu only from the first typed character until the menu closes.
    QWidgetAction* headerItem() const { return m_headerItem; }
    PLFilterMenuItem* filterMenuItem() const;
    bool hasSearchItem() const;

    /// Pops the menu up with `item` at `globalLocation` and remembers where its top went.
    void popUpMenuPositioningItem(QAction* item, const QPoint& globalLocation);

    /// Whether the key is the filter's: typed text and Backspace are, navigation is not.
    bool processInterceptedEvent(QKeyEvent* event);
    /// Shows exactly the items whose titles contain the text (all for an empty text), in one layout pass.
    void updateFilter(const QString& text);
    bool validateItem(const QAction* item) const;
    /// Keeps the menu's top where it popped up after its height changed, unless its bottom would leave
    /// the screen's available area.
    void windowFrameDidChange();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void actionEvent(QActionEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void init();
    void menuWillOpen();
    void menuDidClose();
    void showAllItems();
    void highlightFirstItemIfNeeded();

    QWidgetAction* m_headerItem = nullptr;
    QString m_filterString;
    /// The top of the menu as it popped up; unset until it has been shown.
    std::optional<int> m_popupTop;
    /// While set, item changes do not re-lay the menu out one by one.
    bool m_batchingItemChanges = false;
};
