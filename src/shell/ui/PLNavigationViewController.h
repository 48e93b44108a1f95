#pragma once

#include "platform/PLNotificationCenter.h"
#include "shell/ui/PLNavigationOutlineView.h"
#include "shell/ui/PLNavigationTreeItem.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class PLDocumentInterface;
class PLNavigationTreeModel;
class PLProject;
class QAction;
class QFrame;
class QMenu;
class QToolButton;

/// The navigation sidebar: every view of the project as a section with the view's tables as rows. Choosing
/// a row switches the window to that view and table; custom views and custom tables are added, renamed and
/// removed here. It changes the model only through the project and the view configurations and follows
/// every change through their notifications. The widget itself goes into the window's navigation pane.
class PLNavigationViewController : public QWidget, public PLNavigationOutlineController
{
public:
    /// The height of the button bar under the outline.
    static constexpr int buttonBarHeight = 29;

    explicit PLNavigationViewController(QWidget* parent = nullptr);
    ~PLNavigationViewController() override;

    /// Starts the sidebar on the document (null stops it) and builds the tree.
    void setDocument(PLDocumentInterface* document);
    PLDocumentInterface* document() const { return m_document; }
    PLProject* project() const;

    // What the window sets.
    /// Gives the keyboard focus to the left view of the window's current content view.
    std::function<void()> focusContentView;
    /// Whether the window shows a sheet (its commands are then off).
    std::function<bool()> windowShowsSheet;
    /// The part of the sidebar that the title bar and toolbar cover; 0 when unset.
    std::function<double()> toolbarHeightProvider;

    /// Rebuilds the tree; expanded sections stay expanded and the current view's section is expanded.
    void reloadData();
    /// Selects the row of the current view and table (the flag is not used).
    void updateSelection(bool unused = false);
    void invalidateSelection() { updateSelection(false); }
    /// The identifiers of the expanded sections (kept in the window's restorable state).
    QStringList expandedSections() const;
    /// Expands the listed sections and collapses the others.
    void setExpandedSections(const QStringList& identifiers);
    /// A new menu of the standard views from which a custom view can be made.
    QMenu* standardViewsMenu();
    double toolbarHeight() const;
    /// False while the window shows a sheet.
    bool validateUserInterfaceItem() const;

    // Commands of the menus and buttons.
    void onAddItem() { }
    void onAddCustomView(QAction* item);
    void onAddCustomTable();
    void onEditCustomView();
    void onRemoveCustomView();
    void onEditCustomTable();
    void onRemoveCustomTable();
    void onRemoveItem();
    void onShowOptions();
    /// Enables the items of the context menu or of the new-item menu for the target row.
    void menuWillOpen(QMenu* menu);

    // The outline's questions.
    bool respondsToMenuForEvent() const override { return true; }
    QMenu* menuForEvent(PLLibraryTableView* table, const QPoint& position) override;
    QModelIndex selectionIndexForProposedSelection(const QModelIndex& proposed, bool* keepSelection) override;
    void outlineViewSelectionDidChange();
    void outlineViewItemDidExpand(const QModelIndex& index);
    void outlineFrameDidChange();

    // The parts, for the window and for tests.
    const QList<std::shared_ptr<PLNavigationTreeItem>>& navigationSections() const;
    PLNavigationOutlineView* treeView() const { return m_treeView; }
    PLNavigationTreeModel* treeModel() const { return m_model; }
    QMenu* newItemMenu() const { return m_newItemMenu; }
    QMenu* contextMenu() const { return m_contextMenu; }
    QToolButton* btnAdd() const { return m_btnAdd; }
    QToolButton* btnRemove() const { return m_btnRemove; }
    QToolButton* btnOptions() const { return m_btnOptions; }
    QFrame* separatorLine() const { return m_separatorLine; }
    /// The context menu's items by position: 0 new view or table, 2 rename view, 3 delete view, 5 rename
    /// table, 6 delete table; and the new-item menu's custom-table item.
    QAction* contextMenuItem(int index) const;
    QAction* customTableItem() const { return m_customTableItem; }

    PLNavigationTreeItem* itemAtIndex(const QModelIndex& index) const;
    QModelIndex indexOfItem(const PLNavigationTreeItem* item) const;
    PLNavigationTreeItem* selectedItem() const;
    /// The section of the configuration (by identity), or null.
    PLNavigationTreeItem* sectionForConfig(const PLContentViewDisplayConfig* config) const;
    /// The row a click on the section selects: its current table, or its single row; invalid when none.
    QModelIndex rowForSection(const PLNavigationTreeItem* section) const;

private:
    void buildMenus();
    void initView();
    void invalidateGui();
    void observeDocument();
    std::shared_ptr<PLNavigationTreeItem> makeSection(const std::shared_ptr<PLContentViewDisplayConfig>& config,
        PLNavigationTreeItem::ItemType type, const QStringList& expanded) const;
    /// The row a menu command acts on: the row under an open context menu, else the first selected row.
    PLNavigationTreeItem* targetItem() const;
    /// The custom-view section of the item, or of its parent for a custom table; null for anything else.
    PLNavigationTreeItem* customViewSectionOf(PLNavigationTreeItem* item) const;
    void removeCustomTableOfItem(const PLNavigationTreeItem* item);
    void openRenamePopoverForView(const PLNavigationTreeItem* section);
    void openRenamePopoverForTable(const PLNavigationTreeItem* row);
    QRectF popoverRectForItem(const PLNavigationTreeItem* item) const;
    void updateRemoveButton();
    /// Posts a notification this controller observes itself, so that its own handler skips it once.
    void postObservedNotification(const QString& name, const std::shared_ptr<PLContentViewDisplayConfig>& config);

    void numberOfViewsDidChange(const PLNotification& notification);
    void currentViewDidChange();
    void numberOfTablesDidChange();

    PLDocumentInterface* m_document = nullptr;
    PLNavigationOutlineView* m_treeView;
    PLNavigationTreeModel* m_model;
    QMenu* m_newItemMenu;
    QMenu* m_contextMenu;
    QPointer<QMenu> m_standardViewsMenu;
    QAction* m_customViewItem = nullptr;
    QAction* m_customTableItem = nullptr;
    QList<QAction*> m_contextItems;
    QToolButton* m_btnAdd;
    QToolButton* m_btnRemove;
    QToolButton* m_btnOptions;
    QFrame* m_separatorLine;
    QFrame* m_topBorder;
    QWidget* m_buttonBar;
    std::vector<PLObserverToken> m_observers;
    bool m_notify = true;
    bool m_inInit = false;
    bool m_didPostNotification = false;
    bool m_isNew = false;
};
