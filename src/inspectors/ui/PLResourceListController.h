#pragma once

#include "controls/ui/PLPopover.h"
#include "exchange/ui/PLABPeoplePickerController.h"
#include "inspectors/PLResourceListItem.h"
#include "inspectors/ui/PLInspectorChildViewController.h"
#include "inspectors/ui/PLResourcePickerController.h"
#include "model/entries/PLModelTypes.h"
#include "shell/ui/PLLibraryBigTextCellView.h"
#include "shell/ui/PLLibraryCellViews.h"
#include "shell/ui/PLLibraryTableView.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QVariantMap>

#include <cstdint>
#include <memory>

class PLResource;
class PLResourceListDelegate;
class PLResourceListModel;
class PLResourceListTableView;
class PLTask;
class QCompleter;
class QFrame;
class QLabel;
class QLineEdit;
class QMimeData;
class QStringListModel;
class QToolButton;

/// Resources offered for import (the argument of "showImportResourcesPopover:"), with what they belong to.
struct PLImportedResourcesOffer
{
    QList<std::shared_ptr<PLResource>> resources;
    std::shared_ptr<void> keepAlive;
};

/// Page 2 of the inspector, the resource library: the resources assigned to the tasks selected in the
/// current view (with their units or costs, editable in place) above the project's resources grouped by
/// type. From here the user searches, adds, deletes and imports resources, assigns them to the selected
/// tasks, opens the resource and assignment popovers and drags resources onto tasks. The list is rebuilt
/// at most once per event-loop turn, whatever the number of notifications.
class PLResourceListController : public PLInspectorChildViewController,
                                 public PLLibraryTableDelegate,
                                 public PLLibraryTableCommandDelegate,
                                 public PLPopoverDelegate
{
public:
    static constexpr int64_t noActionRow = INT64_MAX;

    explicit PLResourceListController(QWidget* parent = nullptr);
    ~PLResourceListController() override;

    void initView() override;
    void viewWillShow() override;
    void viewWillHide() override;
    bool viewShouldHide() override;
    void performPageCommand(PLCommandId command, const QVariant& argument) override;

    // The list.
    void reloadData() { initResources(); }
    void initSelectedTasks();
    void initResources();
    const QList<std::shared_ptr<PLResourceListItem>>& data() const;
    const QList<std::shared_ptr<PLTask>>& selectedTasks() const { return m_selectedTasks; }
    /// Selects the first row of the resource and scrolls it into view; false when no row has it.
    bool selectResource(const PLResource* resource);
    /// The selected rows of assigned resources and of resources, ascending.
    QList<int> selectedAssignments() const;
    QList<int> selectedResources() const;
    QList<int> selectedRows() const;
    void postCurrentResourceDidChange();
    /// A change of resources or assignments: one rebuild in the next turn, skipped once after the page's own
    /// notification.
    void resourcesDidChange(const QVariantMap& userInfo);
    void selectionDidChange();
    void tableViewSelectionDidChange();
    bool didPostNotification() const { return m_didPostNotification; }
    /// How often the list was built (the page's own rebuilds and the scheduled ones).
    int rebuildCount() const { return m_rebuildCount; }

    // The property popovers.
    void showResourcePropsForItemAtRow(int row);
    void showAssignmentPropsForItemAtRow(int row);
    void hideResourcePropsFocus(bool focus);
    void hideDetailPopover() { hideResourcePropsFocus(false); }

    // Commands.
    void addResourceOfType(PLResourceType type);
    void buttonAllClicked();
    void buttonTypeClicked();
    void performSearch() { initResources(); }
    /// Removes the selected resources, and the assignments of the selected assigned rows, as one undo step.
    void deleteSelection();
    void onMenuItemRemoveClicked();
    /// The assign button: with Option held and one task, the assign-resources dialog instead.
    void onBtnAssignClicked(bool optionHeld);
    void assignToSelectedTasks();
    void onTableDoubleClick();
    void onMenuItemEditAssignmentClicked();
    void onMenuItemEditClicked();
    void onMenuItemEditWorkingtimesClicked();
    void shareAppointments();
    void onBtnShowUsageValuesClicked();
    void displayConfigDidChange();
    /// Escape in the list or a units field.
    void cancelOperation();
    /// Whether a menu item of the page may run now.
    bool validateMenuItem(const QAction* item) const;
    /// Opens the context menu's action row as a right click on the row does (no menu for other rows).
    QMenu* contextMenuForRow(int row);
    void menuWillOpen();
    int64_t currentIndexForAction() const { return m_currentIndexForAction; }

    // Units editing.
    /// Whether the field's text may end the edit of the selected row; a refusal beeps and shows why.
    bool unitsShouldEndEditing(QLineEdit* field);
    /// Applies the text of the selected row's field: every assignment of an assigned row gets it, a resource
    /// row assigns its resource with these units to the selected tasks.
    void onUnitsChanged(int row, const QString& text);
    /// The six completions of a material resource's units text: the number, then per minute … per month.
    QStringList unitsCompletions(int row, const QString& text) const;

    // Import and drag and drop.
    void showImportResourcesFromAdressBookPopover();
    void importResourcesFromFile();
    /// The chosen file of the file import: text files go to the text import, others to the project's reader.
    void importResourcesFromPath(const QString& path);
    /// Offers the resources in the import popover; `keepAlive` holds what they belong to.
    void showImportResourcesPopover(
        const QList<std::shared_ptr<PLResource>>& resources, std::shared_ptr<void> keepAlive = {});
    Qt::DropAction validateDrop(const QMimeData* data, QObject* source) const;
    bool acceptDrop(const QMimeData* data);
    /// The resources of the rows that are dragged (resource rows only), in row order.
    QList<std::shared_ptr<PLResource>> draggedResourcesForRows(const QList<int>& rows) const;

    // Controls.
    PLResourceListTableView* tableView() const { return m_tableView; }
    PLResourceListModel* listModel() const { return m_model; }
    PLResourceListDelegate* listDelegate() const { return m_delegate; }
    QLineEdit* edtSearch() const { return m_edtSearch; }
    QToolButton* btnAdd() const { return m_btnAdd; }
    QToolButton* btnRemove() const { return m_btnRemove; }
    QToolButton* btnAssign() const { return m_btnAssign; }
    QToolButton* btnOptions() const { return m_btnOptions; }
    QToolButton* btnShowUsageValues() const { return m_btnShowUsageValues; }
    QToolButton* btnAll() const { return m_btnAll; }
    QToolButton* btnWork() const { return m_btnWork; }
    QToolButton* btnMaterial() const { return m_btnMaterial; }
    QToolButton* btnCost() const { return m_btnCost; }
    QFrame* separatorView() const { return m_separatorView; }
    QMenu* contextMenu() const { return m_contextMenu; }
    QMenu* newItemsMenu() const { return m_newItemsMenu; }
    PLLibraryHeaderCellView* headerCellView() const { return m_headerCell; }
    PLLibraryBigTextCellView* statusCellView() const { return m_statusCell; }
    PLResourcePickerController* resourcePickerController() const { return m_resourcePicker; }
    PLABPeoplePickerController* peoplePickerController() const { return m_peoplePicker; }
    QCompleter* unitsCompleter() const { return m_completer; }

    // PLLibraryTableDelegate.
    bool respondsToMenuForEvent() const override { return true; }
    QMenu* menuForEvent(PLLibraryTableView* table, const QPoint& position) override;
    bool respondsToCancelOperation() const override { return true; }
    void cancelOperation(PLLibraryTableView* table) override;
    // PLLibraryTableCommandDelegate.
    bool respondsToCommand(const QString& command) const override;
    void performCommand(const QString& command, PLLibraryTableView* sender) override;
    bool shouldSelectRow(PLLibraryTableView* table, const QModelIndex& row) override;
    // PLPopoverDelegate.
    void popoverDidClose(PLPopover* popover) override;

private:
    void buildControls();
    void buildMenus();
    void observeModel();
    void validateButtons();
    void placeRowWidgets();
    void setTableAttached(bool attached);
    QList<std::shared_ptr<PLResource>> sortedResources();
    PLResourceListItem* itemAt(int row) const;
    PLResourceListItem* actionItem() const;
    QRect rectOfRow(int row) const;
    bool currentViewHasSelectedTasks() const;
    void assignResourceStrings(const QStringList& strings);
    void hidePickers();
    void unitsFieldCreated(QLineEdit* field, int row);
    void unitsTextDidChange(QLineEdit* field, int row);
    void unitsMoveCommand(QLineEdit* field, int key);
    void startDragForRows(const QModelIndexList& rows);

    QList<std::shared_ptr<PLTask>> m_selectedTasks;
    QPointer<PLABPeoplePickerController> m_peoplePicker;
    QPointer<PLResourcePickerController> m_resourcePicker;
    int64_t m_currentIndexForAction = noActionRow;
    bool m_didPostNotification = false;
    bool m_inAutoComplete = false;
    bool m_backspaceKey = false;
    bool m_inInit = false;
    bool m_shown = false;
    double m_oldScrollPos = 0;
    int m_rebuildCount = 0;
    QList<std::shared_ptr<PLResource>> m_sortedResources;
    bool m_sortedResourcesValid = false;

    PLResourceListModel* m_model = nullptr;
    PLResourceListDelegate* m_delegate = nullptr;
    PLResourceListTableView* m_tableView = nullptr;
    QPointer<PLLibraryHeaderCellView> m_headerCell;
    QPointer<PLLibraryBigTextCellView> m_statusCell;
    QFrame* m_separatorView = nullptr;
    QLabel* m_lblShow = nullptr;
    QLineEdit* m_edtSearch = nullptr;
    QToolButton* m_btnAdd = nullptr;
    QToolButton* m_btnRemove = nullptr;
    QToolButton* m_btnAssign = nullptr;
    QToolButton* m_btnOptions = nullptr;
    QToolButton* m_btnShowUsageValues = nullptr;
    QToolButton* m_btnAll = nullptr;
    QToolButton* m_btnWork = nullptr;
    QToolButton* m_btnMaterial = nullptr;
    QToolButton* m_btnCost = nullptr;
    QMenu* m_contextMenu = nullptr;
    QMenu* m_newItemsMenu = nullptr;
    QCompleter* m_completer = nullptr;
    QStringListModel* m_completions = nullptr;
    QVariantMap m_pendingUserInfo;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
