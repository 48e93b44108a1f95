// The commands of the resource library: its menus and their enabling, the add, remove, assign and
// usage-graph buttons, the property popovers the rows open, and the in-place editing of units and costs.

#include "calendar_editors/ui/PLEditResourceCalendarController.h"
#include "controls/ui/PLErrorPopover.h"
#include "dialogs/ui/PLNewAssignmentsController.h"
#include "inspectors/PLInspectorWindowInterface.h"
#include "inspectors/PLResourceListBuilder.h"
#include "inspectors/ui/PLResourceListController.h"
#include "inspectors/ui/PLResourceListDelegate.h"
#include "inspectors/ui/PLResourceListModel.h"
#include "inspectors/ui/PLResourceListTableView.h"
#include "inspectors/ui/PLResourcePropsViewController.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLIndexSet.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"
#include "platform/PLUndoManager.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QStringListModel>
#include <QToolButton>

namespace {

/// The duration texts of the five consumption rates of material units, in menu order.
const char* const consumptionUnitKeys[] = { "PLShortDurationMinutesDesc", "PLShortDurationHoursDesc",
    "PLShortDurationDaysDesc", "PLShortDurationWeeksDesc", "PLShortDurationMonthsDesc" };

} // namespace

// Adding and the type buttons

void PLResourceListController::addResourceOfType(PLResourceType type)
{
    PLProject* project = this->project();
    if (!project || !document())
        return;
    // Declared outside the block because the steps below need the resource, while the quiet
    // setting should cover the creation alone.
    std::shared_ptr<PLResource> resource;
    {
        // The page shows the new resource itself; the project's own notification would rebuild a second time.
        const PLScopedSetting<PLProject> quiet(*project, &PLProject::notify, &PLProject::setNotify, false);
        resource = project->createResourceOfType(type);
    }
    if (resource) {
        {
            // Clearing the field would otherwise emit its change signal and start a search of its
            // own. The list is rebuilt once further down, with no old search text left that could
            // hide the new resource.
            const QSignalBlocker blocker(m_edtSearch);
            m_edtSearch->clear();
        }
        // With a type filter active, the button of the new type is switched on too, or the new row
        // could be filtered out. If only Work is on and a cost resource is added, Cost is checked
        // and Work is left as it is. setChecked does not emit clicked, so the rebuild stays with
        // the call below.
        if (!m_btnAll->isChecked()) {
            switch (type) {
            case PLResourceType::Work:
                m_btnWork->setChecked(true);
                break;
            case PLResourceType::Material:
                m_btnMaterial->setChecked(true);
                break;
            case PLResourceType::Cost:
                m_btnCost->setChecked(true);
                break;
            }
        }
        // The cached order does not contain the new resource, so it must be marked stale before
        // initResources runs.
        m_sortedResourcesValid = false;
        initResources();
        // The row is unknown until the rebuild has sorted and filtered the list, so it is looked
        // up by the identity of the resource. Without a match nothing is selected and no popover
        // opens.
        for (int row = 0; row < m_model->rowCount(); ++row) {
            if (m_model->itemAt(row)->resource() == resource) {
                selectResource(resource.get());
                showResourcePropsForItemAtRow(row);
                PLResourcePropsViewController::sharedController()->focusInitialControl();
                break;
            }
        }
    }
    // Set before posting, so that code which runs inside postNotification already finds it set.
    m_didPostNotification = true;
    document()->postNotification(PLNumberOfResourcesDidChange);
}

void PLResourceListController::buttonAllClicked()
{
    // The click has already toggled the button, so a checked state here means that All was just
    // switched on.
    if (m_btnAll->isChecked()) {
        for (QToolButton* button : { m_btnWork, m_btnMaterial, m_btnCost })
            button->setChecked(false);
        initResources();
    } else {
        // All cannot be switched off by itself.
        m_btnAll->setChecked(true);
    }
}

void PLResourceListController::buttonTypeClicked()
{
    // The handler is not told which button was clicked; the rebuild has to go by the button
    // states. All must therefore be off before initResources is called.
    m_btnAll->setChecked(false);
    initResources();
}

// Removing

void PLResourceListController::deleteSelection()
{
    // The work runs in fixed stages: collect from the rows, change the project, recalculate,
    // notify, rebuild. Collecting comes first because the items belong to the list that is rebuilt
    // at the end, so nothing later may depend on them.
    PLProject* project = this->project();
    const QList<int> rows = selectedRows();
    if (!project || rows.isEmpty())
        return;
    QList<std::shared_ptr<PLResource>> resources;
    QList<std::shared_ptr<PLTask>> tasks;
    // The map is keyed by raw pointers, which the strong references in tasks keep valid. The
    // separate list also preserves the order in which the tasks were met: assignments of T1, T2
    // and T1 give the tasks T1, T2, with two assignments grouped under T1.
    QHash<const PLTask*, QList<std::shared_ptr<PLAssignment>>> groups;
    int count = 0;
    for (int row : rows) {
        const PLResourceListItem* item = itemAt(row);
        if (!item)
            continue;
        if (item->itemType() == PLResourceListItem::Resource) {
            // The resource itself, not its place in the visible resources: a filtered-out resource has none.
            if (item->resource()) {
                resources.append(item->resource());
                ++count;
            }
            continue;
        }
        // For a row that is not a plain resource only its assignments are removed; the resource
        // stays in the project. A row without assignments adds nothing.
        for (const auto& assignment : item->assignments()) {
            PLTask* task = assignment->task();
            if (!task)
                continue;
            auto found = groups.find(task);
            if (found == groups.end()) {
                // shared_from_this needs a task that is already owned by a shared pointer and
                // would throw otherwise. The cast restores the task type from the base type it
                // returns.
                tasks.append(std::static_pointer_cast<PLTask>(task->shared_from_this()));
                found = groups.insert(task, {});
            }
            found->append(assignment);
            ++count;
        }
    }
    {
        // The batch encloses the undo group, and the group is closed by hand before the scoped
        // objects end. A new early return between begin and end would leave the group open, so any
        // condition must be checked before this block.
        PLMultipleEntriesScope batch(project,
            PLMultipleEntries(uint8_t(PLMultipleEntries::Resources) | uint8_t(PLMultipleEntries::Assignments)));
        PLUndoManager* undo = project->undoManager();
        if (undo)
            undo->beginUndoGrouping();
        const PLScopedSetting<PLProject> quiet(*project, &PLProject::notify, &PLProject::setNotify, false);
        // One call per task removes all its collected assignments together. With more than one
        // task the last assignment change is reset after each of them, so three tasks mean three
        // resets; with a single task it is kept.
        for (const auto& task : std::as_const(tasks)) {
            project->removeAssignments(groups.value(task.get()), *task);
            if (tasks.size() > 1)
                project->resetLastAssignmentChange();
        }
        // Resources go after the assignments, so the assignments collected above are removed while
        // their resources still belong to the project.
        if (!resources.isEmpty())
            project->removeResources(resources);
        if (undo)
            undo->endUndoGrouping();
    }
    // Done once for the whole deletion and after the block, when the batch and the quiet setting
    // have ended. A count of zero means that nothing was collected, and the recalculation is
    // saved.
    if (count > 0)
        project->recalcProject();
    // The notifications were held back during the removal, so they are posted here by kind. The
    // affected tasks travel along as shared pointers and stay alive for the receivers.
    if (!tasks.isEmpty()) {
        m_didPostNotification = true;
        document()->postNotification(PLNumberOfAssignmentsDidChange, { { PLTasksKey, QVariant::fromValue(tasks) } });
    }
    if (!resources.isEmpty()) {
        m_sortedResourcesValid = false;
        m_didPostNotification = true;
        document()->postNotification(PLNumberOfResourcesDidChange);
    }
    initResources();
}

void PLResourceListController::onMenuItemRemoveClicked()
{
    // Acts on the one row recorded when the menu opened, not on the whole selection as
    // deleteSelection does.
    const PLResourceListItem* item = actionItem();
    if (!item || !item->resource() || !project())
        return;
    project()->removeResources({ item->resource() });
}

// Assigning

void PLResourceListController::assignResourceStrings(const QStringList& strings)
{
    PLProject* project = this->project();
    if (!project || strings.isEmpty() || m_selectedTasks.isEmpty())
        return;
    // A string is either a bare resource name or a name with units in brackets, as onUnitsChanged
    // builds it.
    project->assignResourcesToTasks(strings, m_selectedTasks);
}

void PLResourceListController::onBtnAssignClicked(bool optionHeld)
{
    if (m_selectedTasks.isEmpty())
        return;
    // Both lists are filled from the same rows: the pointers serve the assignment dialog, the
    // names the direct assignment.
    QList<PLResource*> resources;
    QStringList names;
    for (int row : selectedRows()) {
        const PLResourceListItem* item = itemAt(row);
        if (item && item->isEntry() && item->resource()) {
            resources.append(item->resource().get());
            names.append(item->resource()->name());
        }
    }
    // The dialog takes a single task. With two or more tasks selected the option key has no effect
    // and the names are assigned directly.
    if (optionHeld && m_selectedTasks.size() == 1) {
        PLNewAssignmentsController::showForTask(m_selectedTasks.constFirst().get(), resources, window());
        return;
    }
    assignResourceStrings(names);
}

void PLResourceListController::assignToSelectedTasks()
{
    if (m_selectedTasks.isEmpty() || selectedRows().isEmpty())
        return;
    QStringList names;
    for (int row : selectedRows()) {
        const PLResourceListItem* item = itemAt(row);
        if (item && item->resource())
            names.append(item->resource()->name());
    }
    assignResourceStrings(names);
    // The same rule as in deleteSelection: the last assignment change is kept only when a single
    // task was involved.
    if (m_selectedTasks.size() > 1 && project())
        project()->resetLastAssignmentChange();
}

// The property popovers and the resource calendar

void PLResourceListController::onTableDoubleClick()
{
    const QList<int> rows = selectedRows();
    const PLResourceListItem* item = rows.isEmpty() ? nullptr : itemAt(rows.constFirst());
    if (!item)
        return;
    if (item->itemType() == PLResourceListItem::AssignedResource) {
        // The assignment popover needs exactly one assignment. If the row stands for a resource
        // assigned to three selected tasks, there is no single one to show, and the resource's
        // properties open instead.
        if (item->assignments().size() == 1)
            showAssignmentPropsForItemAtRow(rows.constFirst());
        else
            showResourcePropsForItemAtRow(rows.constFirst());
    } else if (item->itemType() == PLResourceListItem::Resource) {
        showResourcePropsForItemAtRow(rows.constFirst());
    }
}

PLResourceListItem* PLResourceListController::actionItem() const
{
    // The row is recorded by menuWillOpen, so the result is only meaningful after a menu has
    // opened. The returned pointer belongs to the list and must not be kept across a rebuild.
    if (m_currentIndexForAction == noActionRow)
        return nullptr;
    return itemAt(int(m_currentIndexForAction));
}

void PLResourceListController::onMenuItemEditAssignmentClicked()
{
    const PLResourceListItem* item = actionItem();
    if (item && item->itemType() == PLResourceListItem::AssignedResource && item->assignments().size() < 2)
        showAssignmentPropsForItemAtRow(int(m_currentIndexForAction));
}

void PLResourceListController::onMenuItemEditClicked()
{
    const PLResourceListItem* item = actionItem();
    if (item && item->isEntry())
        showResourcePropsForItemAtRow(int(m_currentIndexForAction));
}

void PLResourceListController::onMenuItemEditWorkingtimesClicked()
{
    const PLResourceListItem* item = actionItem();
    // Repeats the conditions of validateMenuItem, so a call that did not come through an enabled
    // menu item does nothing for material and cost resources.
    if (item && item->isEntry() && item->resource() && item->resource()->type() == PLResourceType::Work)
        PLEditResourceCalendarController::runModalSheetWithResource(item->resource().get(), window());
}

void PLResourceListController::shareAppointments()
{
    PLProject* project = this->project();
    PLInspectorWindowInterface* window = windowInterface();
    if (!project || !window || !window->canShareAppointments())
        return;
    // The window expects positions in the project's resource list, not row numbers: the resource
    // in row 5 may be number 2 in the project. Resources that the project does not find are left
    // out.
    PLIndexSet indexes;
    for (int row : selectedRows()) {
        const PLResourceListItem* item = itemAt(row);
        if (item && item->isEntry() && item->resource()) {
            const uint64_t index = project->indexOfResource(item->resource().get());
            if (index != PLNotFound)
                indexes.add(index);
        }
    }
    window->shareAppointmentsForResources(indexes);
}

// The usage graph of the current resource

void PLResourceListController::displayConfigDidChange()
{
    // Disabled first, so that the early return below leaves the button off. The cast gives null
    // without a project or when the current configuration is of another kind.
    m_btnShowUsageValues->setEnabled(false);
    const auto* config
        = project() ? dynamic_cast<const PLTimelineClientDisplayConfig*>(project()->currentConfig()) : nullptr;
    if (!config)
        return;
    PLInspectorWindowInterface* window = windowInterface();
    m_btnShowUsageValues->setEnabled(window && window->currentViewHasAuxView());
    // The graph counts as shown only if both its area and the automatic graph are visible.
    m_btnShowUsageValues->setChecked(config->summaryGraphAreaVisible() && config->autoResourceUsageGraphVisible());
}

void PLResourceListController::onBtnShowUsageValuesClicked()
{
    auto* config = project() ? dynamic_cast<PLTimelineClientDisplayConfig*>(project()->currentConfig()) : nullptr;
    PLInspectorWindowInterface* window = windowInterface();
    if (!config || !window || !window->currentViewHasAuxView())
        return;
    // The button has already changed its state, so unchecked means that the user wants the graph
    // hidden. When it is shown, the first selected row decides the resource, and null is passed if
    // that row is no entry or nothing is selected.
    if (!m_btnShowUsageValues->isChecked()) {
        config->hideAutoResourceUsageGraph();
        return;
    }
    const QList<int> rows = selectedRows();
    const PLResourceListItem* item = rows.isEmpty() ? nullptr : itemAt(rows.constFirst());
    config->showAutoResourceUsageGraph(item && item->isEntry() ? item->resource() : nullptr);
}

// Escape

void PLResourceListController::cancelOperation()
{
    // Editing ends before the focus moves, because a loss of focus can itself make an open editor
    // commit its text. unitsMoveCommand passes true here, where the entry is to be kept.
    m_delegate->endEditing(false);
    m_tableView->setFocus(Qt::OtherFocusReason);
    PLErrorPopover::sharedPopover()->closePopover();
    hideResourcePropsFocus(true);
}

void PLResourceListController::cancelOperation(PLLibraryTableView*)
{
    cancelOperation();
}

// The menus

bool PLResourceListController::currentViewHasSelectedTasks() const
{
    PLInspectorWindowInterface* window = windowInterface();
    if (!window)
        return false;
    // The selection is read from the window at the time of the call and not from m_selectedTasks.
    // It can hold entries other than tasks, which is why the builder filters it.
    QList<PLEntry*> entries;
    for (uint64_t row : window->selectedEntries().indexes())
        entries.append(window->entryAtIndex(row));
    return !PLResourceListBuilder::selectedTasksOfEntries(entries).isEmpty();
}

bool PLResourceListController::validateMenuItem(const QAction* item) const
{
    if (!item || !m_tableView)
        return false;
    // Actions are recognised by object name, so translated titles do not matter. An action whose
    // name matches none of the cases falls through to the end and is enabled.
    const QString key = item->objectName();
    const QList<int> rows = selectedRows();
    const PLResourceListItem* action = actionItem();
    // One matching row is enough. If a plain and an assigned resource are both selected, the
    // assign and the remove command can be enabled together.
    const auto selectedOfKind = [this, &rows](uint64_t kind) {
        for (int row : rows) {
            if (itemAt(row) && itemAt(row)->itemType() == kind)
                return true;
        }
        return false;
    };
    if (key == QLatin1String("ShareAppointmentsWithIcal"))
        return !rows.isEmpty() && windowInterface() && windowInterface()->canShareAppointments();
    if (key == QLatin1String("AssignToSelectedTasks"))
        return selectedOfKind(PLResourceListItem::Resource) && currentViewHasSelectedTasks();
    if (key == QLatin1String("RemoveFromSelectedTasks"))
        return selectedOfKind(PLResourceListItem::AssignedResource) && currentViewHasSelectedTasks();
    // From here on the edit commands depend on the action row, while the commands above and the
    // deletion depend on the selection. menuWillOpen must therefore run before the validation.
    if (key == QLatin1String("EditAssignment"))
        return action && action->itemType() == PLResourceListItem::AssignedResource
            && action->assignments().size() == 1;
    if (key == QLatin1String("EditResource"))
        return action && action->isEntry();
    if (key == QLatin1String("EditWorkingTimes"))
        return action && action->isEntry() && action->resource() && action->resource()->type() == PLResourceType::Work;
    if (key == QLatin1String("DeleteResource"))
        return !rows.isEmpty();
    return true;
}

void PLResourceListController::menuWillOpen()
{
    hideResourcePropsFocus(false);
    const QList<int> rows = selectedRows();
    const PLResourceListItem* item = rows.isEmpty() ? nullptr : itemAt(rows.constFirst());
    // Written on each opening, also when there is no entry, so that a row recorded for an earlier
    // menu cannot be used again.
    m_currentIndexForAction = item && item->isEntry() ? rows.constFirst() : noActionRow;
}

QMenu* PLResourceListController::contextMenuForRow(int row)
{
    const PLResourceListItem* item = itemAt(row);
    if (!item || !item->isEntry())
        return nullptr;
    return m_contextMenu;
}

QMenu* PLResourceListController::menuForEvent(PLLibraryTableView* table, const QPoint& position)
{
    const QModelIndex index = table->indexAt(position);
    // A click below the last row gives an invalid index with row -1. contextMenuForRow relies on
    // itemAt to return null for it, and then no menu appears.
    QMenu* menu = contextMenuForRow(index.row());
    // A right click on an unselected row acts on that row.
    if (menu && !m_tableView->selectionModel()->isRowSelected(index.row(), QModelIndex()))
        m_tableView->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return menu;
}

bool PLResourceListController::respondsToCommand(const QString& command) const
{
    // This list and performCommand belong together: a new command has to be added to both.
    return command == PLLibraryTableView::deleteCommand;
}

void PLResourceListController::performCommand(const QString& command, PLLibraryTableView*)
{
    if (command == PLLibraryTableView::deleteCommand)
        deleteSelection();
}

bool PLResourceListController::shouldSelectRow(PLLibraryTableView*, const QModelIndex& row)
{
    // Rows that are no entries cannot be selected, which keeps them out of the commands that work
    // on the selected rows.
    const PLResourceListItem* item = itemAt(row.row());
    return row.row() >= 0 && item && item->isEntry();
}

// Units and costs in place

bool PLResourceListController::unitsShouldEndEditing(QLineEdit* field)
{
    // There are three results. Valid text closes the popover and lets editing end; invalid text
    // with a message beeps, shows the message and keeps the editor open; invalid text without a
    // message also returns false but shows nothing. Without a field or an item there is nothing to
    // check, and editing may end.
    const int row = m_tableView->selectedRow();
    const PLResourceListItem* item = itemAt(row);
    if (!field || !item)
        return true;
    QString error;
    const bool valid = item->unitsValid(field->text(), &error);
    if (!valid && !error.isEmpty()) {
        QApplication::beep();
        PLErrorPopover::showRelativeToRect(QRectF(field->rect()), field, error);
        return false;
    }
    PLErrorPopover::sharedPopover()->closePopover();
    return valid;
}

void PLResourceListController::onUnitsChanged(int row, const QString& text)
{
    // The edit belongs to one row, so it is ignored when several rows or none are selected.
    if (m_selectedTasks.isEmpty() || selectedRows().size() != 1)
        return;
    PLResourceListItem* item = itemAt(row);
    if (!item || !item->resource())
        return;
    if (item->itemType() == PLResourceListItem::AssignedResource) {
        // The row's item goes with the rebuild the change causes: keep it for the edit.
        const std::shared_ptr<PLResourceListItem> keep = m_model->items().at(row);
        keep->setAssignmentValue(keep->unitsValueForText(text));
    } else if (item->itemType() == PLResourceListItem::Resource && !text.isEmpty()) {
        // Editing the units of an unassigned resource assigns it: "Cement" with the text "3"
        // becomes "Cement(3)". Both texts are inserted by one arg call, so a percent sign in the
        // name is not taken for a placeholder. Empty text assigns nothing.
        assignResourceStrings({ QStringLiteral("%1(%2)").arg(item->resource()->name(), text) });
    }
}

QStringList PLResourceListController::unitsCompletions(int row, const QString& text) const
{
    const PLResourceListItem* item = itemAt(row);
    const PLProject* project = this->project();
    if (!item || !item->resource() || item->resource()->type() != PLResourceType::Material || !project)
        return {};
    int32_t accrual = 0;
    // Parsing reduces the typed text to its number, so that an already typed rate is not repeated
    // in the suggestions. The parsed rate itself is not needed, since all five are offered.
    const double units = PLAssignment::unitFromStringValue(
        text, &accrual, PLResourceType::Material, item->resource()->materialLabel());
    const QString number = project->sharedDezimalNumberFormatter().stringFromNumber(units);
    // For the number 3 the list holds six texts: the plain "3", then "3/" followed by each of the
    // five duration texts.
    QStringList completions { number };
    for (const char* key : consumptionUnitKeys)
        completions.append(QStringLiteral("%1/%2").arg(
            number, PLLocalizedString(QStringLiteral("LocalizableStrings"), QLatin1String(key))));
    return completions;
}

void PLResourceListController::unitsFieldCreated(QLineEdit* field, int row)
{
    const PLResourceListItem* item = itemAt(row);
    if (item && item->resource() && item->resource()->type() == PLResourceType::Material) {
        // One completer serves all fields and is moved to the newest one, which is why
        // unitsTextDidChange compares its widget with the field. The unique connection prevents a
        // second link to the same field.
        m_completer->setWidget(field);
        connect(m_completer, qOverload<const QString&>(&QCompleter::activated), field, &QLineEdit::setText,
            Qt::UniqueConnection);
    }
    // textEdited is emitted for typing but not for setText, so accepting a suggestion does not
    // open the list again. The row is captured by value and stays fixed for the life of the field.
    connect(field, &QLineEdit::textEdited, this, [this, field, row] { unitsTextDidChange(field, row); });
    m_backspaceKey = false;
}

void PLResourceListController::unitsTextDidChange(QLineEdit* field, int row)
{
    const PLResourceListItem* item = itemAt(row);
    const bool material = item && item->resource() && item->resource()->type() == PLResourceType::Material;
    // No suggestions appear right after the backspace key, so that text can be deleted
    // undisturbed. The second flag stops this code from entering itself again while the list is
    // being filled and opened.
    if (material && !m_inAutoComplete && !m_backspaceKey && m_completer->widget() == field) {
        m_inAutoComplete = true;
        m_completions->setStringList(unitsCompletions(row, field->text()));
        m_completer->complete();
        m_inAutoComplete = false;
    }
    // The backspace mark applies to a single change; the next typed character brings the
    // suggestions back.
    m_backspaceKey = false;
}

void PLResourceListController::unitsMoveCommand(QLineEdit*, int key)
{
    // The entry must end while its row is still selected, because unitsShouldEndEditing and
    // onUnitsChanged go by the table's selection. Only then does the selection move; a key other
    // than up or down just ends the editing.
    m_delegate->endEditing(true);
    m_tableView->setFocus(Qt::OtherFocusReason);
    if (key == Qt::Key_Up)
        m_tableView->moveUp();
    else if (key == Qt::Key_Down)
        m_tableView->moveDown();
}
