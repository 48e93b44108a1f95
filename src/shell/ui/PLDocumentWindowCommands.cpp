// The document window's command routing and enabling.
//
// Menu items, toolbar items and context-menu items without a target of their own carry a command (its stored
// spelling, in QAction::data) and come here. The controller's commands stand in one table, built once; the
// controller holds no editing logic: it hands each command to the sheet of the current view, the project,
// the timescale header, the panes, or its own view switching.

#include "document/PLDocument.h"
#include "document/ui/PLEditPasswordSheetController.h"
#include "editing/ui/PLSchedulingMessagesSheet.h"
#include "grid/ui/PLGridView.h"
#include "grid/ui/PLTableView.h"
#include "model/project/PLProject.h"
#include "platform/PLCommandTable.h"
#include "shell/ui/PLContentLayoutView.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLContentViewResources.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLFilterPopUpButton.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "shell/ui/PLPathControl.h"
#include "shell/ui/PLSharingServices.h"
#include "shell/ui/PLZoomPopUpButton.h"
#include "viewconfig/PLContentViewDisplayConfig.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "views/gantt/ui/PLBarView.h"
#include "views/gantt/ui/PLTimelineHeaderView.h"
#include "views/usage/ui/PLUsageDetailView.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <memory>

namespace {

using Controller = PLDocumentWindowController;
using Table = PLCommandTable<Controller>;

/// What the window's routing does with a command before its rule.
enum CommandFlag : uint32_t {
    /// An editing command of the view with the keyboard focus: it reaches the sheet only while the focus is in
    /// the content view. With the focus in the sidebar or the inspector, a copy, paste or select-all must not
    /// act on a sheet the user is not working in.
    FocusedView = 2,
    /// The rule answers alone, before a sheet of the window stops the other commands.
    OwnSheetRule = 4,
    /// Carried out by the controller itself: enabled when no rule says otherwise.
    ControllerCommand = 8,
};

PLTimelineHeaderView* timescaleHeaderOf(PLContentView* view)
{
    // The usage views' timescale is their grid's.
    if (auto* usage = dynamic_cast<PLContentViewUsage*>(view); usage && usage->usageDetailView())
        return usage->usageDetailView()->timelineView();
    PLBarView* chart = view ? view->barView() : nullptr;
    return chart ? chart->timelineView() : nullptr;
}

} // namespace

const PLCommandTable<PLDocumentWindowController>& PLDocumentWindowController::commandTable()
{
    using Id = PLCommandId;
    // The timescale's commands: enabled as the chart's header answers, carried out by it.
    const auto timescale = [](void (PLTimelineHeaderView::*action)()) {
        return Table::Perform([action](Controller& window, int64_t) {
            (timescaleHeaderOf(window.m_currentView)->*action)();
            return true;
        });
    };
    const auto timescaleCommand = [&](Id id, Table::Perform perform, const char* title = nullptr,
                                      QKeySequence::StandardKey key = QKeySequence::UnknownKey) {
        Table::Validate rule = [id](const Controller& window, int64_t) {
            PLTimelineHeaderView* header = timescaleHeaderOf(window.m_currentView);
            return header && header->validateCommand(id);
        };
        return Table::Command { id, 0, std::move(rule), std::move(perform), title, key };
    };
    // The commands that switch to a task view first when another view is shown, then go to the sheet.
    const auto newTask = [](Id id, QList<QKeySequence> keys = {}) {
        return Table::Command { id, 0,
            [id](const Controller& window, int64_t) { return window.leftViewRespondsTo(id); },
            [id](Controller& window, int64_t tag) {
                if (!window.isTaskView())
                    window.onViewEntryClicked(QStringLiteral("PLTaskGantt"));
                return window.tryToPerformOnLeftView(id, tag);
            },
            nullptr, QKeySequence::UnknownKey, std::move(keys) };
    };

    const auto moveParts = [](Id id) {
        return Table::Command { id, ControllerCommand,
            [](const Controller& window, int64_t) {
                return window.isTaskView() && window.m_currentView
                    && !window.m_currentView->selectedEntries().isEmpty();
            },
            [id](Controller& window, int64_t) {
                PLProject* project = window.project();
                const PLDateTime date
                    = project->statusDate() != PLNoDate ? project->statusDate() : project->currentDate();
                const PLIndexSet rows = window.m_currentView->selectedEntries();
                if (id == Id::MoveTaskForwardIncompleteParts)
                    project->moveUncompletedPartsToStartAfter(date, rows);
                else
                    project->moveCompletedPartsToFinishOn(date, rows);
                return true;
            } };
    };
    const auto controller = [](Id id, void (Controller::*action)()) {
        return Table::Command { id, ControllerCommand, {}, [action](Controller& window, int64_t) {
                                   (window.*action)();
                                   return true;
                               } };
    };
    const auto focused = [](Id id, const char* title, QKeySequence::StandardKey key) {
        return Table::Command { id, FocusedView, {}, {}, title, key };
    };

    static const Table table {
        // The panes, the inspector pages and the view switch.
        controller(Id::ToggleNavigationContainerVisibility, &Controller::toggleNavigationContainerVisibility),
        controller(Id::ToggleInspectorContainerVisibility, &Controller::toggleInspectorContainerVisibility),
        controller(Id::ShowProjectInfoInspector, &Controller::showProjectInfoInspector),
        controller(Id::ShowEntryInspector, &Controller::showEntryInspector),
        controller(Id::ShowResourceLibrary, &Controller::showResourceLibrary),
        controller(Id::SaveCurrentWorkspaceToDefaults, &Controller::saveCurrentWorkspaceToDefaults),
        controller(Id::FormatView, &Controller::formatView),
        { Id::ShowView, ControllerCommand, {},
            [](Controller& window, int64_t tag) {
                window.showView(int(tag));
                return true;
            } },
        { Id::ChangeScale, ControllerCommand, {},
            [](Controller& window, int64_t tag) {
                window.changeScale(int(tag));
                return true;
            } },
        // Items that carry their view or table: the item itself is needed (performCommand(QAction*)).
        { Id::OnViewEntryClicked, ControllerCommand },
        { Id::OnTableEntryClicked, ControllerCommand },

        // Filters. Reapplying asks only whether a filter is set, even under a sheet of the window.
        { Id::OnFilterClicked, ControllerCommand | OwnSheetRule,
            [](const Controller& window, int64_t tag) {
                if (tag == PLFilterPopUpButton::ReapplyTag) {
                    const PLContentViewDisplayConfig* config = window.project()->currentConfig();
                    return config && config->filterType() != 0;
                }
                return !window.windowShowsSheet()
                    && (tag == PLFilterPopUpButton::NoneTag || tag == PLFilterPopUpButton::FilterTag
                        || tag == PLFilterPopUpButton::ManageTag);
            },
            [](Controller& window, int64_t tag) {
                if (tag == PLFilterPopUpButton::ManageTag) {
                    window.showManageFilterSheet();
                    return true;
                }
                if (tag != PLFilterPopUpButton::NoneTag && tag != PLFilterPopUpButton::ReapplyTag)
                    return false;
                if (window.m_filterButton) {
                    const int index = window.m_filterButton->findData(
                        QVariant::fromValue(qint64(tag)), PLFilterPopUpButton::tagRole);
                    if (index >= 0)
                        window.m_filterButton->performItemAtIndex(index);
                }
                return true;
            } },
        { Id::RemoveFilter, ControllerCommand,
            [](const Controller& window, int64_t) { return window.project()->currentFilter() != nullptr; },
            [](Controller& window, int64_t) {
                if (window.m_filterButton)
                    window.m_filterButton->removeFilter();
                else if (PLContentViewDisplayConfig* config = window.project()->currentConfig())
                    config->setCurrentFilterName(QString());
                return true;
            } },

        // Progress and baselines.
        moveParts(Id::MoveTaskForwardIncompleteParts),
        moveParts(Id::MoveTaskBackCompletedParts),
        { Id::OnClearBaseline, ControllerCommand | OwnSheetRule,
            [](const Controller& window, int64_t tag) { return !window.project()->isEmptyBaseline(tag); },
            [](Controller& window, int64_t tag) {
                window.project()->clearBaseline(uint64_t(tag));
                return true;
            } },
        { Id::OnClearAllBaselines, ControllerCommand, {},
            [](Controller& window, int64_t) {
                window.project()->clearAllBaselines();
                return true;
            } },
        // The sheets of the Project menu.
        controller(Id::ShowProjectOptions, &Controller::showProjectOptions),
        controller(Id::ShowManageProjectCalendarsSheet, &Controller::showManageProjectCalendarsSheet),
        { Id::ShowUpdateTaskSheet, ControllerCommand,
            [](const Controller& window, int64_t) {
                return window.isTaskView() && window.m_currentView
                    && !window.m_currentView->selectedEntries().isEmpty();
            },
            [](Controller& window, int64_t) {
                window.showUpdateTaskSheet();
                return true;
            } },
        controller(Id::ShowUpdateProjectSheet, &Controller::showUpdateProjectSheet),
        controller(Id::MoveProject, &Controller::moveProject),
        controller(Id::OnSaveBaseline, &Controller::onSaveBaseline),
        // The filter editor and the WBS renumbering sheet.
        controller(Id::ShowManageFilterSheet, &Controller::showManageFilterSheet),
        controller(Id::RecalcWBSCode, &Controller::recalcWBSCode),
        controller(Id::ShowWBSCodeDefinitionSheet, &Controller::showWBSCodeDefinitionSheet),
        // Carries its record: the inspector's list calls the controller itself.
        { Id::OnProjectStateEntryClicked, ControllerCommand },
        { Id::OnSetOrChangePassword, ControllerCommand, {},
            [](Controller& window, int64_t) {
                // Window-modal and not blocking: the window's commands stay disabled while it shows.
                PLEditPasswordSheetController::runSheetForProject(window.project(), window.m_window);
                return true;
            } },
        { Id::ToggleAuxAreaVisibility, ControllerCommand,
            [](const Controller& window, int64_t) {
                return window.m_currentView && window.m_currentView->leftView()
                    && window.m_currentView->leftView()->hasAuxView();
            },
            [](Controller& window, int64_t) {
                if (auto* config = dynamic_cast<PLTimelineClientDisplayConfig*>(window.project()->currentConfig()))
                    config->setSummaryGraphAreaVisible(!config->summaryGraphAreaVisible());
                return true;
            } },

        // The timescale.
        timescaleCommand(Id::SwitchTimescale,
            [](Controller& window, int64_t tag) {
                timescaleHeaderOf(window.m_currentView)->switchTimescale(tag);
                return true;
            }),
        timescaleCommand(
            Id::ZoomTimelineIn, timescale(&PLTimelineHeaderView::zoomTimelineIn), "Zoom In", QKeySequence::ZoomIn),
        timescaleCommand(
            Id::ZoomTimelineOut, timescale(&PLTimelineHeaderView::zoomTimelineOut), "Zoom Out", QKeySequence::ZoomOut),
        timescaleCommand(Id::ZoomTimelineActual, timescale(&PLTimelineHeaderView::zoomTimelineActual), "Actual Size"),
        timescaleCommand(Id::OnTimelineDisplayOneLine, timescale(&PLTimelineHeaderView::onTimelineDisplayOneLine)),
        timescaleCommand(Id::OnTimelineDisplayTwoLines, timescale(&PLTimelineHeaderView::onTimelineDisplayTwoLines)),
        timescaleCommand(
            Id::OnTimelineDisplayThreeLines, timescale(&PLTimelineHeaderView::onTimelineDisplayThreeLines)),
        timescaleCommand(Id::FormatTimescale, timescale(&PLTimelineHeaderView::formatTimescale)),

        // New entries.
        { Id::CreateNewEmptyLine, 0,
            [](const Controller& window, int64_t) {
                const PLContentViewDisplayConfig* config = window.project()->currentConfig();
                return window.isTaskView() && config && !config->hasBoxes()
                    && window.leftViewRespondsTo(Id::CreateNewEmptyLine);
            },
            newTask(Id::CreateNewEmptyLine).perform },
        { Id::CreateNewEntry, ControllerCommand,
            [](const Controller& window, int64_t) {
                if (window.isTaskView())
                    return window.leftViewRespondsTo(Id::CreateNewTask);
                return window.isResourceView() && window.leftViewRespondsTo(Id::CreateNewWorkResource);
            },
            [](Controller& window, int64_t tag) {
                if (window.isTaskView())
                    return window.tryToPerformOnLeftView(Id::CreateNewTask, tag);
                return window.isResourceView() && window.tryToPerformOnLeftView(Id::CreateNewWorkResource, tag);
            } },
        { Id::CreateNewHammockTask, 0,
            [](const Controller& window, int64_t) {
                return window.isTaskView() ? window.leftViewRespondsTo(Id::CreateNewHammockTask) : true;
            },
            newTask(Id::CreateNewHammockTask).perform },
        // Qt has no standard key for a new entry: the Insert key, which the grid leaves to the menus.
        newTask(Id::CreateNewTask, { QKeySequence(Qt::Key_Insert) }),
        newTask(Id::CreateNewMilestone),
        newTask(Id::CreateNewRecurringTask),

        // The Edit menu's commands of the view with the focus; all but Select All go to the sheet.
        focused(Id::Cut, "Cut", QKeySequence::Cut),
        focused(Id::Copy, "Copy", QKeySequence::Copy),
        focused(Id::Paste, "Paste", QKeySequence::Paste),
        // No key: the focused sheet, chart and lists take the Delete key themselves, and a window-wide key
        // would take it from them (Qt matches menu keys before the focused widget sees the key).
        focused(Id::DeleteItem, "Delete", QKeySequence::UnknownKey),
        focused(Id::PerformFindPanelAction, "Find…", QKeySequence::Find),
        { Id::SelectAll, FocusedView,
            [](const Controller& window, int64_t) {
                // The grid's own selection command; an edit in a cell selects its text instead.
                const PLContentClientView* left = window.m_currentView ? window.m_currentView->leftView() : nullptr;
                const auto* grid = dynamic_cast<const PLGridView*>(left);
                if (!grid)
                    return left && left->canPerformViewCommand(Id::SelectAll);
                return !grid->isEditing();
            },
            [](Controller& window, int64_t tag) {
                PLContentClientView* left = window.m_currentView->leftView();
                if (auto* grid = dynamic_cast<PLGridView*>(left))
                    grid->selectAll();
                else
                    left->performViewCommand(Id::SelectAll, tag);
                return true;
            },
            "Select All", QKeySequence::SelectAll },

        // The print preview, export, import, templates and sharing.
        // A cell edit ends before the preview shows.
        { Id::ShowPrintPreview, ControllerCommand, {},
            [](Controller& window, int64_t) {
                window.showPrintPreview();
                return true;
            },
            "Print…", QKeySequence::Print },
        { Id::Export, ControllerCommand | OwnSheetRule,
            [](const Controller& window, int64_t tag) {
                const PLProject* project = window.project();
                const PLContentViewDisplayConfig* config = project->currentConfig();
                const PLContentClientView* left = window.m_currentView ? window.m_currentView->leftView() : nullptr;
                switch (tag) {
                case 1:
                    return true;
                case 3:
                case 4:
                    return !project->tasks().isEmpty();
                case 5:
                    // A view that composes no picture (the Kanban board) offers no image export.
                    if (!window.m_currentView || !window.m_currentView->composesPicture())
                        return false;
                    [[fallthrough]];
                case 6:
                    // The report's pages export whole, rows or not.
                    if (window.m_currentView && window.m_currentView->exportsPages())
                        return canExportTag(tag);
                    [[fallthrough]];
                case 2:
                    return canExportTag(tag) && config && config->filterType() != 0 && left
                        && left->numberOfEntries() > 0;
                default:
                    return !window.windowShowsSheet();
                }
            },
            [](Controller& window, int64_t tag) {
                window.exportCommand(tag);
                return true;
            } },
        { Id::ShareAppointments, ControllerCommand,
            [](const Controller& window, int64_t) {
                return !window.project()->tasks().isEmpty() && bool(runShareAppointmentsSheet);
            },
            [](Controller& window, int64_t) {
                window.shareAppointments();
                return true;
            } },
        controller(Id::SaveAsTemplate, &Controller::saveAsTemplate),
        controller(Id::SaveTemplateToFile, &Controller::saveTemplateToFile),
        controller(Id::SaveTemplateToChooser, &Controller::saveTemplateToChooser),
        controller(Id::ImportTasks, &Controller::importTasks),
        controller(Id::ImportProject, &Controller::importProject),
        { Id::OnShareToolbarButtonClicked, ControllerCommand,
            [](const Controller& window, int64_t) {
                return !window.project()->tasks().isEmpty() && !PLSharingServices::sharingServices().isEmpty();
            },
            [](Controller& window, int64_t) {
                window.onShareToolbarButtonClicked();
                return true;
            } },
        { Id::ShareCopy, ControllerCommand | OwnSheetRule,
            [](const Controller& window, int64_t) {
                return !window.project()->tasks().isEmpty() && !PLSharingServices::sharingServices().isEmpty();
            },
            [](Controller& window, int64_t tag) {
                // The tag counts the services from 1, in the menu's order.
                const QList<PLSharingServices::Service> services = PLSharingServices::sharingServices();
                if (tag < 1 || tag > services.size())
                    return false;
                return !window.shareCopy(services.at(tag - 1).identifier).isEmpty();
            } },

        // Feedback: the toolbar button's menu of the three kinds, and the form of a kind.
        { Id::RunFeedbackPanel, ControllerCommand, {},
            [](Controller& window, int64_t) {
                window.runFeedbackPanel();
                return true;
            } },
        { Id::RunFeedbackPanelFromMenu, ControllerCommand, {},
            [](Controller& window, int64_t tag) {
                window.showFeedbackForm(int(tag));
                return true;
            } },

        // The resource library: the page shows, then takes the command. The sheet of a resource view adds its
        // own resources (below the selection), as it always did.
        { Id::CreateNewWorkResource, ControllerCommand, {},
            [](Controller& window, int64_t tag) {
                if (window.leftViewRespondsTo(Id::CreateNewWorkResource))
                    return window.tryToPerformOnLeftView(Id::CreateNewWorkResource, tag);
                window.addResourceThroughLibrary(PLResourceType::Work);
                return true;
            } },
        { Id::CreateNewMaterialResource, ControllerCommand, {},
            [](Controller& window, int64_t tag) {
                if (window.leftViewRespondsTo(Id::CreateNewMaterialResource))
                    return window.tryToPerformOnLeftView(Id::CreateNewMaterialResource, tag);
                window.addResourceThroughLibrary(PLResourceType::Material);
                return true;
            } },
        { Id::CreateNewCostResource, ControllerCommand, {},
            [](Controller& window, int64_t tag) {
                if (window.leftViewRespondsTo(Id::CreateNewCostResource))
                    return window.tryToPerformOnLeftView(Id::CreateNewCostResource, tag);
                window.addResourceThroughLibrary(PLResourceType::Cost);
                return true;
            } },
        controller(Id::AddNewResourcesFromAddressBook, &Controller::addNewResourcesFromAB),
        controller(Id::ImportResources, &Controller::importResources),
        { Id::ShowImportResourcesPopover, ControllerCommand, {},
            [](Controller& window, int64_t) {
                window.showImportResourcesPopover(QVariant());
                return true;
            } },
    };
    return table;
}

bool PLDocumentWindowController::isTaskView() const
{
    PLProject* project = this->project();
    return project && project->currentConfig() && project->currentConfig()->filterType() == 1;
}

bool PLDocumentWindowController::isResourceView() const
{
    PLProject* project = this->project();
    return project && project->currentConfig() && project->currentConfig()->filterType() == 2;
}

bool PLDocumentWindowController::isAuxAreaVisible() const
{
    PLContentClientView* left = m_currentView ? m_currentView->leftView() : nullptr;
    PLProject* project = this->project();
    const auto* config = project ? dynamic_cast<PLTimelineClientDisplayConfig*>(project->currentConfig()) : nullptr;
    return left && left->hasAuxView() && config && config->summaryGraphAreaVisible();
}

bool PLDocumentWindowController::windowShowsSheet() const
{
    if (!m_window)
        return false;
    for (const QDialog* dialog : m_window->findChildren<QDialog*>()) {
        if (dialog->isVisible() && (dialog->windowModality() == Qt::WindowModal || dialog->windowType() == Qt::Sheet))
            return true;
    }
    return false;
}

bool PLDocumentWindowController::contentViewHasFocus() const
{
    // The window's own focus widget: it is kept while a menu of the window is open, and stands for the menu
    // bar while the bar holds the keyboard.
    const QWidget* focus = m_window ? m_window->commandFocusWidget() : nullptr;
    return focus && m_contentLayoutView && m_contentLayoutView->isAncestorOf(focus);
}

bool PLDocumentWindowController::leftViewRespondsTo(PLCommandId command) const
{
    const PLContentClientView* left = m_currentView ? m_currentView->leftView() : nullptr;
    const auto* table = dynamic_cast<const PLTableView*>(left);
    if (!table)
        return left && left->canPerformViewCommand(command);
    return table->canPerformCommand(command);
}

bool PLDocumentWindowController::tryToPerformOnLeftView(PLCommandId command, int64_t tag)
{
    PLContentClientView* left = m_currentView ? m_currentView->leftView() : nullptr;
    auto* table = dynamic_cast<PLTableView*>(left);
    // A view that is no sheet (the network diagram, the board) takes its commands by id.
    if (!table && left && left->canPerformViewCommand(command)) {
        QAction sender;
        PLMenuItemInfo::setTag(&sender, tag);
        return left->validateCommand(command, &sender) && left->performViewCommand(command, tag);
    }
    // The content view handles none of the window's commands; the controller's own ones came before.
    if (!table || !table->canPerformCommand(command))
        return false;
    // The sheet reads the tag from its sender.
    QAction sender;
    PLMenuItemInfo::setTag(&sender, tag);
    if (!table->validateCommand(command, &sender))
        return false;
    table->performCommand(command, &sender);
    return true;
}

bool PLDocumentWindowController::validateUserInterfaceItem(const QAction* item) const
{
    return item && validateCommand(PLMenuItemInfo::commandId(item), PLMenuItemInfo::tag(item));
}

bool PLDocumentWindowController::validateCommand(const QString& command, int64_t tag) const
{
    return validateCommand(PLCommands::fromSpelling(command), tag);
}

bool PLDocumentWindowController::validateCommand(PLCommandId command, int64_t tag) const
{
    PLProject* project = this->project();
    if (command == PLCommandId::None || !project || !m_document)
        return false;
    // An overlay, and the scheduling messages of any document, stop every command.
    if (isPrintPreviewActive() || PLSchedulingMessagesSheet::isSheetVisible())
        return false;
    const Table::Command* entry = commandTable().find(command);
    const uint32_t flags = entry ? entry->flags : 0;
    if ((flags & OwnSheetRule) && entry->validate)
        return entry->validate(*this, tag);
    if (windowShowsSheet())
        return false;
    if ((flags & FocusedView) && !contentViewHasFocus())
        return false;
    if (entry && entry->validate)
        return entry->validate(*this, tag);
    if (flags & ControllerCommand)
        return true;
    // Everything else is the sheet's: enabled where the sheet carries it out.
    const PLContentClientView* left = m_currentView ? m_currentView->leftView() : nullptr;
    // The sheet reads the tag from its sender.
    QAction sender;
    PLMenuItemInfo::setTag(&sender, tag);
    return leftViewRespondsTo(command) && left->validateCommand(command, &sender);
}

bool PLDocumentWindowController::endEditingForCommand(PLCommandId command)
{
    // As on every desktop, a button or menu item pressed while a cell is edited ends the edit first; a refused
    // text keeps its editor and its message, and the command does not run.
    return !m_currentView || m_currentView->endEditingForCommand(command);
}

bool PLDocumentWindowController::performCommand(QAction* item)
{
    if (!item)
        return false;
    const PLCommandId command = PLMenuItemInfo::commandId(item);
    const int64_t tag = PLMenuItemInfo::tag(item);
    if (!endEditingForCommand(command) || !validateCommand(command, tag))
        return false;
    // The views menu's items carry their view or table.
    switch (command) {
    case PLCommandId::OnViewEntryClicked:
        onViewEntryClicked(item);
        return true;
    case PLCommandId::OnTableEntryClicked:
        onTableEntryClicked(item);
        return true;
    case PLCommandId::OnFilterClicked:
        // A filter item of the Filter menu names its filter.
        if (tag == PLFilterPopUpButton::FilterTag) {
            onFilterMenuItem(item);
            return true;
        }
        return performCommand(command, tag);
    default:
        return performCommand(command, tag);
    }
}

bool PLDocumentWindowController::performCommand(const QString& command, int64_t tag)
{
    return performCommand(PLCommands::fromSpelling(command), tag);
}

bool PLDocumentWindowController::performCommand(PLCommandId command, int64_t tag)
{
    if (!endEditingForCommand(command) || !validateCommand(command, tag))
        return false;
    const Table::Command* entry = commandTable().find(command);
    const bool routed = entry && entry->perform ? entry->perform(*this, tag) : tryToPerformOnLeftView(command, tag);
    setNeedsValidateToolbar();
    return routed;
}

void PLDocumentWindowController::validateMenu(QMenu* menu) const
{
    if (!menu)
        return;
    for (QAction* item : menu->actions()) {
        if (item->isSeparator())
            continue;
        if (!PLMenuItemInfo::command(item).isEmpty())
            item->setEnabled(validateUserInterfaceItem(item));
    }
}

void PLDocumentWindowController::validateMenuShortcuts() const
{
    if (!m_window)
        return;
    // The keys sit on the items of the menu bar's menus and their submenus (the views' items are the View
    // menu's own).
    const std::function<void(const QMenu*)> validateKeys = [&](const QMenu* menu) {
        for (QAction* item : menu->actions()) {
            if (!item->shortcut().isEmpty() && !PLMenuItemInfo::command(item).isEmpty())
                item->setEnabled(validateUserInterfaceItem(item));
            if (item->menu() && item->menu() != menu)
                validateKeys(item->menu());
        }
    };
    for (const QAction* top : m_window->menuBar()->actions()) {
        if (const QMenu* menu = top->menu())
            validateKeys(menu);
    }
}

void PLDocumentWindowController::setNeedsValidateToolbar()
{
    if (m_toolbarValidationPending || !m_toolbar)
        return;
    m_toolbarValidationPending = true;
    std::weak_ptr<bool> alive = m_alive;
    QTimer::singleShot(0, m_toolbar, [this, alive] {
        if (alive.expired())
            return;
        validateToolbarItems();
    });
}

void PLDocumentWindowController::validateToolbarItems()
{
    m_toolbarValidationPending = false;
    if (!m_toolbar)
        return;
    const bool stopped = !m_document || isPrintPreviewActive() || PLSchedulingMessagesSheet::isSheetVisible();
    for (QAction* item : m_toolbar->actions()) {
        if (!PLMenuItemInfo::command(item).isEmpty())
            item->setEnabled(validateUserInterfaceItem(item));
    }
    // The pop-ups and the path control follow the same stop as the buttons.
    const bool popUpsEnabled = !stopped && !windowShowsSheet();
    for (QWidget* widget : { static_cast<QWidget*>(m_filterButton), static_cast<QWidget*>(m_zoomButton),
             static_cast<QWidget*>(m_viewPathControl) }) {
        if (widget)
            widget->setEnabled(popUpsEnabled);
    }
}

void PLDocumentWindowController::abortEditing()
{
    if (m_contentLayoutView && m_currentView)
        m_currentView->abortEditing();
    if (!m_window)
        return;
    // Whatever control of the window holds the focus gives it up, and with it its edit.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == m_window)
        focus->clearFocus();
}
