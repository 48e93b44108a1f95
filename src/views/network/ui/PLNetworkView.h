#pragma once

#include "platform/PLNotificationCenter.h"
#include "shell/ui/PLContentClientView.h"
#include "views/network/PLNetworkLayout.h"
#include "views/network/PLNetworkNavigation.h"
#include "views/network/PLNetworkRenderer.h"
#include "views/network/ui/PLNetworkFindClient.h"
#include "views/sheets/ui/PLTaskFileCommands.h"

#include <QPointer>
#include <QSet>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class PLAlternateMenu;
template <class Responder> class PLCommandTable;
class PLMiniToolbarButton;
class PLNetworkViewDisplayConfig;
class PLProject;
class PLResource;
class PLTask;
class QMimeData;

/// The network diagram's view: a thin widget over the network layout and renderer. It rebuilds the layout
/// once per event-loop turn after the document's changes, paints through the renderer, selects boxes by
/// mouse (click, Command toggle, Shift rectangle, a dragged rubber band) and by the arrow keys, shows the box
/// magnifier, takes resource drops and edits the project through its context menu, mini toolbar and the
/// window's commands.
class PLNetworkView : public PLContentClientView
{
public:
    explicit PLNetworkView(PLDocumentInterface* document, QWidget* parent = nullptr);
    ~PLNetworkView() override;

    void setDocument(PLDocumentInterface* document) override;
    PLNetworkViewDisplayConfig* displayConfig() const { return m_config; }
    /// Takes the configuration; the next reload takes over the project's task selection.
    void setDisplayConfig(PLNetworkViewDisplayConfig* config);
    const PLNetworkLayout& layout() const { return m_layout; }

    void reloadData() override;
    void documentDidFinishLoading() override { reloadData(); }
    void viewWillHide() override;
    void drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) override;
    /// The diagram's own extent (its boxes with their margins), not the visible area the document fills.
    QRectF contentBounds() const override;
    void setScaleFactor(double scaleFactor) override;

    // Selection.
    PLEntry* entryAtIndex(uint64_t index) const override;
    uint64_t numberOfEntries() const override { return uint64_t(m_layout.rows().numberOfBoxes()); }
    uint64_t rowIndexForInsertTasks() const override { return insertionRow(0); }
    PLIndexSet selectedRows() const override { return m_selectedRows; }
    PLIndexSet selectedEntries() const override { return m_selectedRows; }
    PLIndexSet selectedTasks() const override { return m_selectedRows; }
    PLIndexSet selectedTaskIDs() const override;
    QWidget* viewForPopover() const override { return const_cast<PLNetworkView*>(this); }
    QRectF rectForPopover() const override { return selectedRect(); }
    void unselectAll() override { deselectAllBoxes(); }
    void selectPriorEntry() override;
    void selectNextEntry() override;
    QVariantMap viewState() const override;
    /// A saved selection is not restored: the project's selection is taken over instead.
    void setViewState(const QVariantMap&) override { }

    /// Makes the box of the task the only selection, or adds it (extend); a task without a box changes nothing.
    void selectTask(const PLTask* task, bool extend);
    /// Selects the box; without extending it becomes the only selection. Beeps on an empty diagram.
    void selectBox(const PLBox* box, bool extend);
    /// The box of the task shown at a visible row becomes the only selection.
    void selectEntryAtRow(uint64_t row);
    void selectAllBoxes();
    void deselectAllBoxes();
    bool isSelected(const PLTask* task) const { return m_selected.contains(task); }
    /// The union of the selected boxes' frames as the view shows them; empty without a selection.
    QRectF selectedRect() const;
    /// The boxes of the lowest and the highest selected task ID; none without a selection.
    const PLBox* lowestSelectedBox() const;
    const PLBox* highestSelectedBox() const;
    bool canGoToPreviousItem() const;
    bool canGoToNextItem() const;
    /// Scrolls so that the box stands one spacing inside the visible edge.
    void scrollBoxInView(const PLBox* box);
    /// Applies a keyboard move (Qt's arrow keys); Shift extends.
    void moveSelectionForKey(int key, bool extend);
    /// Runs a rebuild that notifications scheduled, at once.
    void flushPendingNotifications();
    /// The rubber band being dragged out, as the view shows it; empty when none.
    QRectF rubberBand() const { return m_rubberBand; }

    // The find bar's client: the search text is every box text in row order.
    uint64_t stringLength() const { return m_layout.textLength(); }
    /// The text of the box that holds the character, with its range; empty past the end.
    QString stringAtIndex(uint64_t index, PLRange* effectiveRange) const;
    /// From the start of the first to the end of the last text range of the visible boxes.
    PLRange visibleCharacterRange() const;
    void scrollRangeToVisible(PLRange range);
    std::vector<QRectF> rectsForCharacterRange(PLRange range) const { return m_layout.rectsForCharacterRange(range); }
    /// The standard text-finder actions (show, next, previous, hide …) on the find bar of the enclosing scroll
    /// view; the finder is made on first use.
    void performTextFinderAction(int action);
    bool validateTextFinderAction(int action) const;
    PLTextFinder* textFinder() const { return m_textFinder; }

    // Resource drops.
    /// The resources of a drag that the task under the point would take; empty when it takes none.
    QList<std::shared_ptr<PLResource>> resourcesForDrop(const QMimeData* data, QPointF point) const;
    /// Assigns the dragged resources to the task under the point: by name, or with Option through the
    /// task's own assign path (only resources of this project). Answers whether anything was dropped.
    bool dropResources(const QMimeData* data, QPointF point, bool option);
    /// The dragged resources (the application's drag buffer; tests set it).
    std::function<QList<std::shared_ptr<PLResource>>()> draggedResources;

    // Commands (the context menu, the mini toolbar and the window's commands).
    static const PLCommandTable<PLNetworkView>& commandTable();
    bool validateCommand(PLCommandId command, QObject* sender) const override;
    /// The same for an item that names its command by its stored spelling; items without one stay enabled.
    bool validateSelector(const QString& selector, QObject* sender) const
    {
        return selector.isEmpty() || validateCommand(PLCommands::fromSpelling(selector), sender);
    }
    bool canPerformViewCommand(PLCommandId command) const override;
    bool performViewCommand(PLCommandId command, int64_t tag) override;
    /// Performs a command of the context menu or the mini toolbar; a disabled one beeps.
    void performCommand(PLCommandId command, int64_t tag = 0);
    void setToolbarView(PLMiniToolbarView* toolbarView) override;
    PLAlternateMenu* contextMenu() const;
    PLMiniToolbarButton* taskModeSwitcher() const { return m_taskModeSwitcher; }
    void setNewTasksMode(int tag);
    /// Gives every selected task the style in the current view, as one batch with one notification.
    void changeStyleOfSelectedTasks(const QString& styleName);
    /// Fills the context menu's style submenu for the selected boxes.
    void updateStyleMenu();
    /// The context menu's "Style" item whose submenu holds the styles.
    QAction* styleMenuItem() const { return m_styleMenuItem; }
    /// The row new tasks go to: below the highest selected row for tag 1, at it otherwise; after the last
    /// visible task without a selection.
    uint64_t insertionRow(int64_t tag) const;

    /// Answers the clipboard's contents for the paste rule; the system clipboard when unset (tests set it).
    std::function<const QMimeData*()> clipboardData;
    /// Replaces the system beep (tests count beeps).
    std::function<void()> beepSound;
    /// Whether Option is held now; the keyboard's state when unset (tests set it).
    std::function<bool()> optionHeld;
    /// Stand in for the file panels and alerts of the attachment and image commands (tests set them).
    PLTaskFileCommands::Ask askForFile;
    std::function<void(const QString& message)> showAlert;
    /// The attachment and image commands on the selected rows.
    PLTaskFileCommands fileCommands();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    PLTextFinder* m_textFinder = nullptr;
    std::unique_ptr<PLNetworkFindClient> m_findClient;

    void observe();
    void scheduleReload(bool reload);
    void onDisplayConfigDidChange();
    void onEntryStyleDidChange(const PLNotification& notification);
    void updateDocumentSize();
    void updateSelectedRows();
    void takeOverProjectSelection();
    /// Redraws the old and the new selection, renews the selected rows and tells the window.
    void selectionMoved();
    void beep() const;
    bool isOptionHeld() const;
    bool windowShowsSheet() const;
    bool pasteAllowed() const;
    PLProject* project() const { return m_project; }
    PLTask* taskAtRow(uint64_t row) const;
    void handlePress(QMouseEvent* event, bool doubleClick);
    void startMagnifierAfterClick(const PLBox* box, bool option);
    void showKeyboardMagnifier();
    void onHoldTick();
    void onKeyRepeat();
    void stopTracking();
    void buildEntryMenu();
    void updateSwitcherTitle(int tag);
    void copySelection();
    void pasteTasks();
    void createTaskCommand(PLCommandId command, int64_t tag);
    void moveSelectedTasks(int64_t minutes);

    PLProject* m_project = nullptr;
    PLNetworkViewDisplayConfig* m_config = nullptr;
    PLNetworkLayout m_layout;
    PLNetworkRenderer m_renderer { m_layout };
    QSet<const PLTask*> m_selected;
    PLIndexSet m_selectedRows;
    bool m_needInitialSelection = false;
    bool m_indicateCriticalTasks = false;
    bool m_showDatesWithTime = false;
    bool m_showsProjectSummary = false;
    const PLTask* m_closurePressed = nullptr;
    // The rubber band: where the drag started (view coordinates) and the rectangle so far.
    bool m_banding = false;
    QPointF m_bandOrigin;
    QRectF m_rubberBand;
    QSet<const PLTask*> m_selectedBeforeBand;
    // Press-and-hold for the magnifier: ticks every 0.05 s while the button is held on one box.
    QTimer m_holdTimer;
    int m_holdTicks = 0;
    const PLTask* m_holdTask = nullptr;
    QPoint m_holdGlobalPoint;
    // The arrow key being repeated: first after 0.5 s, then every 0.12 s until it is released.
    QTimer m_keyRepeatTimer;
    int m_repeatKey = 0;
    bool m_repeatExtend = false;
    std::vector<PLObserverToken> m_observers;
    PLObserverToken m_taskModeObserver;
    QPointer<PLMiniToolbarButton> m_taskModeSwitcher;
    PLAlternateMenu* m_switcherMenu = nullptr;
    QAction* m_styleMenuItem = nullptr;
    bool m_pendingScheduled = false;
    bool m_pendingReload = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
