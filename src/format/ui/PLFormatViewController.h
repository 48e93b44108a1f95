#pragma once

#include "format/PLFormatTree.h"
#include "platform/PLCommandId.h"
#include "platform/PLNotificationCenter.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <memory>
#include <vector>

template <class Responder> class PLCommandTable;
class PLButton;
class PLDocument;
class PLFooterView;
class PLFormatOutlineModel;
class PLFormatSelectionModel;
class PLFormatViewBaseController;
class PLFormatViewDocumentController;
class PLFormatViewEntryController;
class PLFormatViewGeneralController;
class PLFormatViewKanbanController;
class PLPrintView;
class QFrame;
class QLabel;
class QMenu;
class QStackedWidget;
class QTreeView;

/// The format window: a floating tool window over a document window that lists the document's views and
/// styles as an outline and edits the selected item on a page beside it (the general page for the Views
/// group, the document or Kanban page for a view; style items show the blank page until the style
/// editors exist). It adds, renames and deletes custom views and custom styles, each change one undo step
/// of the document, and keeps its outline in step with changes made anywhere else. It is not modal and
/// stays open when the application or the document window loses the focus.
class PLFormatViewController : public QWidget
{
public:
    /// The length of the cross-fade between pages.
    static constexpr int TransitionMs = 120;
    /// The delay before the current view's row is selected when the window opens.
    static constexpr int SelectDelayMs = 150;

    explicit PLFormatViewController(QWidget* parent = nullptr);
    ~PLFormatViewController() override;

    /// The process-wide instance of the sheets, the network diagram and the Kanban board.
    static PLFormatViewController* sharedController();
    /// Whether the shared instance is showing (the chart's timescale shows no hover information then).
    static bool isSharedControllerVisible();
    /// Closes every format window shown for the document, whose window is closing; none keeps it.
    static void documentWindowWillClose(PLDocument* document);

    void showForDocument(PLDocument* document);
    void showForPrintView(PLPrintView* printView);
    void showWindow();
    /// True from showing until closing.
    bool isFormatWindowVisible() const { return m_isVisible; }
    PLDocument* currentDocument() const { return m_currentDocument; }
    PLPrintView* currentPrintView() const { return m_currentPrintView; }
    PLFormatViewBaseController* currentEditController() const;
    /// Refreshes the page on show, once per event-loop turn however many changes arrive.
    void refreshData();
    /// Refreshes the page on show now.
    void refreshDataNow();
    /// Ends editing and closes (hides) the window; false when a field refuses to end editing.
    bool closeWindow();

    // Commands.
    static const PLCommandTable<PLFormatViewController>& commandTable();
    bool validateCommand(PLCommandId command) const;
    bool performCommand(PLCommandId command, const QString& argument = {});
    void addCustomView(const QString& standardViewName);
    void addCustomStyle();
    void addCustomStyleBasedOn();
    void deleteItems();
    /// Asks for a project or template file and imports its views and styles into the document.
    void importStyles();
    void changeTheme(const QString& theme);
    /// The help page on formatting views and working with styles, in the browser.
    void onHelpClicked();
    static QUrl helpPageAddress(bool german);

    // Outline.
    PLFormatTree& tree() { return m_tree; }
    QTreeView* outlineView() const { return m_outlineView; }
    PLFormatOutlineModel* outlineModel() const { return m_model; }
    /// Selects the item's row alone (none: nothing).
    void selectOutlineViewItem(const PLFormatTreeItem* item);
    /// The item of the selection's first row, the one that decides the page; null for none.
    PLFormatTreeItem* selectedItem() const;
    QList<PLFormatTreeItem*> selectedItems() const;
    /// The row the context menu was opened on; set while that menu shows and its command runs.
    void setClickedItem(const PLFormatTreeItem* item);
    PLFormatTreeItem* clickedItem() const;
    QMenu* contextMenu() const { return m_contextMenu; }
    QMenu* newItemsMenu() const;
    /// A new menu of the standard views that allow custom views.
    QMenu* standardViewsMenu();
    bool transitionInProgress() const { return m_transition != nullptr; }

    PLFormatViewBaseController* blankEditController() const { return m_blankPage; }
    PLFormatViewGeneralController* generalEditController() const { return m_generalPage; }
    PLFormatViewDocumentController* documentEditController() const { return m_documentPage; }
    PLFormatViewKanbanController* kanbanEditController() const { return m_kanbanPage; }
    PLFormatViewEntryController* entryEditController() const { return m_entryPage; }
    QLabel* lblNoSelection() const { return m_lblNoSelection; }
    PLButton* btnRemoveCustomStyle() const { return m_btnRemove; }
    QFrame* outlineViewSeparator() const { return m_outlineSeparator; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Undo (or Redo) on the current document's undo manager, as typed in this window.
    void undoTyped(bool redo);
    void buildWindow();
    QMenu* buildContextMenu();
    void validateMenu(QMenu* menu);
    void initTree();
    void observeDocument();
    void windowWillClose();
    void selectionDidChange();
    void showPage(PLFormatViewBaseController* page, PLFormatTreeItem* item);
    void setCurrentPage(PLFormatViewBaseController* page);
    void finishTransition(
        PLFormatViewBaseController* oldPage, PLFormatViewBaseController* page, PLFormatTreeItem* item);
    void removeCustomStyle(PLFormatTreeItem* item, bool selectNewRow);
    void removeCustomView(PLFormatTreeItem* item, bool selectNewRow);
    void numberOfItemsDidChange();
    void themeDidChange();
    void updateOutlineSeparator();
    void placeOverParent();
    PLProject* project() const;

    PLFormatTree m_tree;
    PLFormatOutlineModel* m_model = nullptr;
    PLFormatSelectionModel* m_selection = nullptr;
    QTreeView* m_outlineView = nullptr;
    QFrame* m_outlineSeparator = nullptr;
    PLFooterView* m_footerView = nullptr;
    PLButton* m_btnAdd = nullptr;
    PLButton* m_btnRemove = nullptr;
    PLButton* m_btnOptions = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblNoSelection = nullptr;
    QStackedWidget* m_editContainer = nullptr;
    PLFormatViewBaseController* m_blankPage = nullptr;
    PLFormatViewGeneralController* m_generalPage = nullptr;
    PLFormatViewDocumentController* m_documentPage = nullptr;
    PLFormatViewKanbanController* m_kanbanPage = nullptr;
    PLFormatViewEntryController* m_entryPage = nullptr;
    QMenu* m_contextMenu = nullptr;
    QMenu* m_optionsMenu = nullptr;
    /// The three "new custom view" items, which carry the menu of standard views.
    QList<QAction*> m_newCustomViewItems;
    QPointer<QVariantAnimation> m_transition;

    PLDocument* m_currentDocument = nullptr;
    PLPrintView* m_currentPrintView = nullptr;
    std::shared_ptr<PLContentViewDisplayConfig> m_defaultConfig;
    std::vector<PLObserverToken> m_observers;
    QPersistentModelIndex m_clickedIndex;
    QPersistentModelIndex m_rowToSelect;
    bool m_didPostNotification = false;
    bool m_isVisible = false;
    bool m_refreshPending = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
