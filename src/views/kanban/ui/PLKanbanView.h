#pragma once

#include "grid/ui/PLFindBarContainer.h"
#include "platform/PLCommandId.h"
#include "platform/PLCommandTable.h"
#include "platform/PLIndexSet.h"
#include "platform/PLNotificationCenter.h"
#include "shell/ui/PLContentClientView.h"
#include "views/kanban/PLKanbanBoardLayout.h"
#include "views/kanban/ui/PLKanbanFindClient.h"
#include "views/sheets/ui/PLTaskFileCommands.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class PLColoredBackgroundView;
class PLKanbanColumn;
class PLKanbanSplitView;
class PLKanbanTableViewController;
class PLKanbanViewDisplayConfig;
class PLMiniToolbarButton;
class PLProject;
class PLResourceTintColors;
class PLTask;
class QAbstractScrollArea;
class QMenu;
class QScrollArea;
class QTimer;

/// The Kanban board: every visible task of the project as a card in the column it belongs in, one column
/// view (`PLKanbanTableViewController`) per Kanban column side by side, then a filler; the board scrolls
/// sideways in its own scroll area. It collects the columns' cards, keeps them in step with the model's
/// notifications, keeps the selection as rows of the project's visible tasks (so that inspectors and
/// commands treat it like a sheet's), resizes columns by their dividers and carries out the commands of
/// its context menu and mini toolbar.
class PLKanbanView : public PLContentClientView, public PLFindBarContainer
{
public:
    explicit PLKanbanView(PLDocumentInterface* document, QWidget* parent = nullptr);
    ~PLKanbanView() override;

    PLProject* project() const { return m_project; }
    PLKanbanViewDisplayConfig* displayConfig() const { return m_displayConfig.get(); }
    const std::shared_ptr<PLKanbanViewDisplayConfig>& sharedDisplayConfig() const { return m_displayConfig; }
    void setDisplayConfig(const std::shared_ptr<PLKanbanViewDisplayConfig>& config);
    const PLResourceTintColors* resourceTintColors() const;
    /// The board's own horizontal scroll area (Shift and the wheel over a column scroll it).
    QAbstractScrollArea* horizontalScrollArea() const;
    PLKanbanSplitView* splitView() const { return m_splitView; }
    const QList<PLKanbanTableViewController*>& splitViewItems() const { return m_splitViewItems; }
    PLKanbanTableViewController* controllerForColumn(const PLKanbanColumn* column) const;
    PLKanbanTableViewController* currentController() const { return m_currentController; }
    /// The board's geometry: the columns' x and widths on screen, the filler and the board's width.
    const PLKanbanBoardLayout& boardLayout() const { return m_boardLayout; }
    double minColumnWidth() const { return m_minColumnWidth; }
    double maxColumnWidth() const { return m_maxColumnWidth; }
    const std::optional<QString>& currentFilterName() const { return m_currentFilterName; }

    // The content client view.
    void reloadData() override;
    void documentDidFinishLoading() override { }
    void currentThemeDidChange() override;
    PLEntry* entryAtIndex(uint64_t index) const override;
    uint64_t numberOfEntries() const override;
    PLIndexSet selectedRows() const override { return m_selectedTasks; }
    PLIndexSet selectedEntries() const override { return m_selectedTasks; }
    PLIndexSet selectedTasks() const override { return m_selectedTasks; }
    PLIndexSet selectedTaskIDs() const override;
    bool validateCommand(PLCommandId command, QObject* sender) const override;
    /// The same for an item that names its command by its stored spelling.
    bool validateSelector(const QString& selector, QObject* sender) const
    {
        return validateCommand(PLCommands::fromSpelling(selector), sender);
    }
    bool needsScrollView() const override { return false; }
    void setViewState(const QVariantMap& state) override;
    QVariantMap viewState() const override;
    void drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) override;
    void setToolbarView(PLMiniToolbarView* toolbarView) override;
    void unselectAll() override;
    QWidget* viewForPopover() const override;
    QRectF rectForPopover() const override;

    // Commands, by id (the context menu, the mini toolbar and the window come here).
    static const PLCommandTable<PLKanbanView>& commandTable();
    bool validateCommand(PLCommandId command, int64_t tag = 0) const;
    bool performCommand(PLCommandId command, int64_t tag = 0);
    // The window routes the commands of the board's table here.
    /// The commands the board carries out (its rules also hold commands it never enables).
    bool canPerformViewCommand(PLCommandId command) const override
    {
        const PLCommandTable<PLKanbanView>::Command* entry = commandTable().find(command);
        return entry && entry->perform;
    }
    bool performViewCommand(PLCommandId command, int64_t tag) override { return performCommand(command, tag); }

    // What the column views tell the board.
    /// The column's table changed its selection by a click with the modifiers: Shift or Command keep the
    /// other columns' selections, otherwise they are cleared.
    void kanbanTableWillChangeSelection(PLKanbanTableViewController* controller, Qt::KeyboardModifiers modifiers);
    void kanbanTableDidBecomeFirstResponder(PLKanbanTableViewController* controller);
    /// Adds a custom column before Done and opens its properties.
    void addColumn();
    void moveColumnLeft(PLKanbanColumn* column);
    void moveColumnRight(PLKanbanColumn* column);

    /// The selection as project rows; the column tables follow it.
    void setSelectedTasks(const PLIndexSet& rows);
    /// Gathers every visible task that is neither a summary nor a blank row into its column's list.
    void initColumns();
    /// Runs the deferred selection notification at once.
    void flushSelectionNotification();

    /// The standard text-finder actions over the cards' titles, with the find bar above the columns; the
    /// finder is made on first use.
    void performTextFinderAction(int action);
    bool validateTextFinderAction(int action) const;
    PLTextFinder* textFinder() const { return m_textFinder; }
    /// Scrolls the board and the card's column until the task's card shows.
    void scrollCardToVisible(const PLTask* task);

    // The find bar's place, above the columns.
    QWidget* findBarView() const override { return m_findBarView; }
    void setFindBarView(QWidget* view) override;
    bool isFindBarVisible() const override { return m_findBarView && m_findBarVisible; }
    void setFindBarVisible(bool visible) override;
    QWidget* findBarHost() override { return this; }

    /// The attachment and image commands on the selected cards' tasks.
    PLTaskFileCommands fileCommands();
    /// Stand in for the file panels and alerts of those commands, and for the clipboard's formats (tests).
    PLTaskFileCommands::Ask askForFile;
    std::function<void(const QString& message)> showAlert;
    std::function<QStringList()> clipboardFormats;
    /// The modifiers held now; the keyboard's when unset (tests set them).
    std::function<Qt::KeyboardModifiers()> heldModifiers;

protected:
    void resizeEvent(QResizeEvent* event) override;
    /// The Delete and Backspace keys delete the selected cards' tasks (no menu key does: the focused view
    /// takes them). The arrows walk the cards (up and down a column, left and right to the next column with
    /// cards), Home and End go to a column's first and last card: the card reached is selected alone and
    /// scrolled into view; a column with the keyboard hands these keys on to the board.
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// Selects the card a step reaches from the first selected card; false when the board has no cards.
    bool stepSelection(PLKanbanCardStep step);
    void observe();
    void buildEntryMenu();
    void layoutColumns();
    void dividerDragged(int column, double position);
    PLKanbanTableViewController* makeController(const std::shared_ptr<PLKanbanColumn>& column);
    void scheduleSelectionNotification();
    void taskDidChange(const PLNotification& notification);
    /// Cards whose task's column differs from the column that shows them move (removals first).
    void moveChangedTasks();
    void recollect();
    void displayConfigDidChange();
    void currentFilterDidChange();
    void numberOfKanbanColumnsDidChange();
    void kanbanColumnDidMove(const PLNotification& notification);
    void kanbanColumnDidChange(const PLNotification& notification);
    void updateTaskModeSwitcher();
    void invalidateSelections();
    std::shared_ptr<PLTask> firstSelectedTask() const;
    /// Copied tasks are on the clipboard and may go where the selection is (not above the project summary).
    bool pasteAllowed() const;

    PLProject* m_project = nullptr;
    bool m_firstRun = true;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_canvas = nullptr;
    PLKanbanSplitView* m_splitView = nullptr;
    PLColoredBackgroundView* m_filler = nullptr;
    QList<PLKanbanTableViewController*> m_splitViewItems;
    PLIndexSet m_selectedTasks;
    PLKanbanTableViewController* m_currentController = nullptr;
    QPointer<PLMiniToolbarButton> m_taskModeSwitcher;
    QMenu* m_taskModeMenu = nullptr;
    double m_boardScale = 1.0;
    double m_minColumnWidth = 160;
    double m_maxColumnWidth = 400;
    std::shared_ptr<PLKanbanViewDisplayConfig> m_displayConfig;
    std::optional<QString> m_currentFilterName;
    PLKanbanBoardLayout m_boardLayout;
    QTimer* m_selectionTimer = nullptr;
    PLTextFinder* m_textFinder = nullptr;
    std::unique_ptr<PLKanbanFindClient> m_findClient;
    QPointer<QWidget> m_findBarView;
    bool m_findBarVisible = false;
    std::vector<PLObserverToken> m_observers;
};
