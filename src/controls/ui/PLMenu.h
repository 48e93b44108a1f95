#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QMetaObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class PLMenuItem;
class PLMenuItemTextFieldCell;
class PLMenuScrollView;
class PLMenuTableView;
class PLMenuWindow;
class PLSearchField;
class QAbstractListModel;
class QKeyEvent;
class QWidget;

/// A pop-up menu in a window of its own for long lists (tasks, resources): items with titles, images,
/// separators and disabled items; the highlight follows the pointer and the arrow keys; Return or a click
/// chooses (the item's action runs with the item); typing a letter or digit opens a search strip, and from
/// the second character on only the items whose titles contain the text are shown. A list taller than the
/// screen allows is shortened and scrolls by its arrow strips. The menu owns its items. There is no event
/// loop of its own: the window's handlers do everything, and callers learn of a choice through the action.
class PLMenu
{
public:
    using Action = std::function<void(PLMenuItem*)>;

    PLMenu();
    ~PLMenu();
    PLMenu(const PLMenu&) = delete;
    PLMenu& operator=(const PLMenu&) = delete;

    PLMenuWindow* window() const { return m_window; }
    PLMenuTableView* itemsTable() const { return m_itemsTable; }
    PLMenuScrollView* scrollView() const { return m_scrollView; }
    QWidget* headerView() const { return m_headerView; }
    PLSearchField* headerSearchField() const { return m_headerSearchField; }
    bool isHeaderShown() const { return m_headerShown; }

    const QFont& font() const { return m_font; }
    void setFont(const QFont& font);
    bool alwaysShowSearchField() const { return m_alwaysShowSearchField; }
    void setAlwaysShowSearchField(bool flag) { m_alwaysShowSearchField = flag; }

    /// The items shown now: all of them, or those the search matches.
    const std::vector<PLMenuItem*>& itemArray() const { return m_itemArray; }
    int numberOfItems() const { return int(m_itemArray.size()); }
    int numberOfAllItems() const { return int(m_allItems.size()); }
    /// The shown item at an index; none past the shown items.
    PLMenuItem* itemAtIndex(int index) const;

    /// Takes the item (owned from now on) and inserts it among all items; clears the search.
    void insertItem(PLMenuItem* item, int index);
    /// Appends the item after all others.
    void addItem(PLMenuItem* item);
    PLMenuItem* addItemWithTitle(const QString& title, Action action);
    PLMenuItem* insertItemWithTitle(const QString& title, Action action, int index);
    void addSeparatorItem();
    void removeItem(PLMenuItem* item);
    void removeItemAtIndex(int index);
    void removeAllItems();

    /// Suspends the layout while many items are added; `endUpdate` lays out once.
    void beginUpdate() { m_inUpdate = true; }
    void endUpdate();
    void tile();
    void filterEntries();

    /// Shows the menu with its top-left corner at `location` of `view`. The item is not used.
    void popUpMenuPositioningItem(PLMenuItem* item, const QPoint& location, QWidget* view);
    void close();
    bool isVisible() const;

    int highlightedIndex() const;
    void highlightItemAtIndex(int index);
    /// Only shown, enabled items may be highlighted.
    bool shouldSelectRow(int row) const;
    void moveUpSelection();
    void moveDownSelection();
    /// Chooses the highlighted item: runs its action and closes the menu; nothing without a highlight.
    void validateSelection();

    /// The window's keys; true when the menu used the key.
    bool keyDown(QKeyEvent* event);
    void mouseMoved(const QPoint& windowPoint);
    /// The window closed (a choice, a press outside, the application going inactive).
    void windowDidHide();

private:
    void rebuildShownItems(const QList<int>& shown);
    void showAllItems();
    void clearSearch();
    void showSearchStrip(const QString& text);
    void onSearchFieldChanged();
    /// The item's width in the menu's font, measured once and kept by the item.
    double widthOfItem(const PLMenuItem* item);

    PLMenuWindow* m_window = nullptr;
    QWidget* m_headerView = nullptr;
    PLSearchField* m_headerSearchField = nullptr;
    PLMenuTableView* m_itemsTable = nullptr;
    PLMenuItemTextFieldCell* m_cell = nullptr;
    PLMenuScrollView* m_scrollView = nullptr;
    std::unique_ptr<QAbstractListModel> m_model;
    std::vector<std::unique_ptr<PLMenuItem>> m_allItems;
    std::vector<PLMenuItem*> m_itemArray;
    QFont m_font;
    QFontMetricsF m_fontMetrics { QFont() };
    /// Counts the fonts set: items measured in an older one measure again.
    int m_fontGeneration = 0;
    /// Advances of the characters met so far in the menu's font (negative: not measured yet): long lists
    /// are measured by adding them up rather than by shaping every title.
    std::vector<float> m_characterAdvances;
    double m_bottomLimit = 1e9;
    QMetaObject::Connection m_applicationStateConnection;
    bool m_inUpdate = false;
    bool m_headerShown = false;
    bool m_alwaysShowSearchField = false;
    bool m_settingSearchText = false;
};
