// The document window's command routing and enabling.
//
// Menu items, toolbar items and context-menu items without a target of their own carry a command (the
// handler's name, in QAction::data) and come here. The controller holds no editing logic: it hands each
// command to the sheet of the current view, the project, the timescale header, the panes, or its own view
// switching; a command whose target does not exist yet is disabled rather than sent into nothing.

#include "document/PLDocument.h"
#include "document/ui/PLEditPasswordSheetController.h"
#include "editing/ui/PLSchedulingMessagesSheet.h"
#include "grid/ui/PLGridView.h"
#include "grid/ui/PLTableView.h"
#include "model/PLProject.h"
#include "shell/ui/PLContentLayoutView.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLFilterPopUpButton.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "shell/ui/PLPathControl.h"
#include "shell/ui/PLZoomPopUpButton.h"
#include "viewconfig/PLContentViewDisplayConfig.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "views/gantt/ui/PLBarView.h"
#include "views/gantt/ui/PLTimelineHeaderView.h"
#include "views/sheets/ui/PLTasksView.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTimer>
#include <QToolBar>

#include <memory>

namespace {

/// The commands that switch to a task view first when another view is shown, then go to the sheet.
const QSet<QString>& newTaskCommands()
{
    static const QSet<QString> commands { QStringLiteral("createNewTask:"), QStringLiteral("createNewMilestone:"),
        QStringLiteral("createNewRecurringTask:"), QStringLiteral("createNewHammockTask:"),
        QStringLiteral("createNewEmptyLine:") };
    return commands;
}

const QSet<QString>& timescaleCommands()
{
    static const QSet<QString> commands { QStringLiteral("switchTimescale:"), QStringLiteral("zoomTimelineIn:"),
        QStringLiteral("zoomTimelineOut:"), QStringLiteral("zoomTimelineActual:"),
        QStringLiteral("onTimelineDisplayOneLine:"), QStringLiteral("onTimelineDisplayTwoLines:"),
        QStringLiteral("onTimelineDisplayThreeLines:"), QStringLiteral("formatTimescale:") };
    return commands;
}

/// Routes to sheets, panels and inspector pages that are not built yet: they stay disabled.
const QSet<QString>& commandsWithoutTarget()
{
    static const QSet<QString> commands { QStringLiteral("createNewWorkResource:"),
        QStringLiteral("createNewMaterialResource:"), QStringLiteral("createNewCostResource:"),
        QStringLiteral("addNewResourcesFromAB:"), QStringLiteral("importResources:"),
        QStringLiteral("showImportResourcesPopover:"), QStringLiteral("showProjectOptions:"),
        QStringLiteral("showManageProjectCalendarsSheet:"), QStringLiteral("showManageFilterSheet:"),
        QStringLiteral("showWBSCodeDefinitionSheet:"), QStringLiteral("recalcWBSCode:"),
        QStringLiteral("showUpdateTaskSheet:"), QStringLiteral("showUpdateProjectSheet:"),
        QStringLiteral("moveProject:"), QStringLiteral("onSaveBaseline:"), QStringLiteral("formatView:"),
        QStringLiteral("runFeedbackPanel:"), QStringLiteral("_runFeedbackPanel:"),
        QStringLiteral("onProjectStateEntryClicked:"), QStringLiteral("showPrintPreview:"), QStringLiteral("export:"),
        QStringLiteral("saveAsTemplate:"), QStringLiteral("saveTemplateToFile:"),
        QStringLiteral("saveTemplateToChooser:"), QStringLiteral("importTasks:"), QStringLiteral("importProject:"),
        QStringLiteral("onShareToolbarButtonClicked:"), QStringLiteral("shareCopy:"),
        QStringLiteral("shareAppointments:") };
    return commands;
}

/// The commands the controller carries out itself (the panes and the view switch).
const QSet<QString>& controllerCommands()
{
    static const QSet<QString> commands { QStringLiteral("toggleNavigationContainerVisibility:"),
        QStringLiteral("toggleInspectorContainerVisibility:"), QStringLiteral("showProjectInfoInspector:"),
        QStringLiteral("showEntryInspector:"), QStringLiteral("showResourceLibrary:"),
        QStringLiteral("saveCurrentWorkspaceToDefaults:"), QStringLiteral("showView:"), QStringLiteral("changeScale:"),
        QStringLiteral("onFilterClicked:"), QStringLiteral("removeFilter:"),
        QStringLiteral("moveTaskForwardIncompleteParts:"), QStringLiteral("moveTaskBackCompletedParts:"),
        QStringLiteral("onClearBaseline:"), QStringLiteral("onClearAllBaselines:"),
        QStringLiteral("toggleAuxAreaVisibility:"), QStringLiteral("createNewEntry:"),
        QStringLiteral("onSetOrChangePassword:") };
    return commands;
}

/// The editing commands of the view with the keyboard focus (the Edit menu's, with their standard keys). They
/// reach the sheet only while the focus is in the content view: with the focus in the sidebar or the
/// inspector, a copy, paste or select-all must not act on a sheet the user is not working in.
const QSet<QString>& focusedViewCommands()
{
    static const QSet<QString> commands { QStringLiteral("cut:"), QStringLiteral("copy:"), QStringLiteral("paste:"),
        QStringLiteral("deleteItem:"), QStringLiteral("selectAll:"), QStringLiteral("performFindPanelAction:") };
    return commands;
}

PLTimelineHeaderView* timescaleHeaderOf(PLContentView* view)
{
    PLBarView* chart = view ? view->barView() : nullptr;
    return chart ? chart->timelineView() : nullptr;
}

} // namespace

bool PLDocumentWindowController::hasTargetForCommand(const QString& command)
{
    return !commandsWithoutTarget().contains(command);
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
    // The window's own focus widget: it is kept while a menu of the window is open.
    const QWidget* focus = m_window ? m_window->focusWidget() : nullptr;
    return focus && m_contentLayoutView && m_contentLayoutView->isAncestorOf(focus);
}

bool PLDocumentWindowController::leftViewRespondsTo(const QString& command) const
{
    const auto* table = m_currentView ? dynamic_cast<const PLTableView*>(m_currentView->leftView()) : nullptr;
    return table && table->canPerformCommand(command);
}

bool PLDocumentWindowController::tryToPerformOnLeftView(const QString& command, int64_t tag)
{
    PLContentClientView* left = m_currentView ? m_currentView->leftView() : nullptr;
    auto* table = dynamic_cast<PLTableView*>(left);
    // The content view handles none of the window's commands; the controller's own ones came before.
    if (!table || !table->canPerformCommand(command) || !table->validateSelector(command, nullptr))
        return false;
    // The sheet reads a tag from its sender.
    QAction sender;
    PLMenuItemInfo::setTag(&sender, tag);
    sender.setData(command);
    if (!table->validateSelector(command, &sender))
        return false;
    if (auto* tasks = dynamic_cast<PLTasksView*>(table))
        tasks->performCommand(command, &sender);
    else
        table->performCommand(command);
    return true;
}

bool PLDocumentWindowController::validateUserInterfaceItem(const QAction* item) const
{
    return item && validateCommand(PLMenuItemInfo::command(item), PLMenuItemInfo::tag(item));
}

bool PLDocumentWindowController::validateCommand(const QString& command, int64_t tag) const
{
    PLProject* project = this->project();
    if (command.isEmpty() || !project || !m_document)
        return false;
    // An overlay, and the scheduling messages of any document, stop every command.
    if (isPrintPreviewActive() || PLSchedulingMessagesSheet::isSheetVisible())
        return false;
    PLContentViewDisplayConfig* config = project->currentConfig();
    if (command == QLatin1String("onFilterClicked:") && tag == PLFilterPopUpButton::ReapplyTag)
        return config && config->filterType() != 0;
    if (command == QLatin1String("onClearBaseline:"))
        return !project->isEmptyBaseline(tag);
    if (!hasTargetForCommand(command))
        return false;
    if (windowShowsSheet())
        return false;
    if (focusedViewCommands().contains(command) && !contentViewHasFocus())
        return false;
    if (command == QLatin1String("removeFilter:"))
        return project->currentFilter() != nullptr;
    if (command == QLatin1String("onFilterClicked:"))
        return tag == PLFilterPopUpButton::NoneTag || tag == PLFilterPopUpButton::FilterTag;
    if (command == QLatin1String("moveTaskForwardIncompleteParts:")
        || command == QLatin1String("moveTaskBackCompletedParts:"))
        return isTaskView() && m_currentView && !m_currentView->selectedEntries().isEmpty();
    if (timescaleCommands().contains(command)) {
        PLTimelineHeaderView* header = timescaleHeaderOf(m_currentView);
        return header && header->validateSelector(command, nullptr);
    }
    if (command == QLatin1String("toggleAuxAreaVisibility:"))
        return m_currentView && m_currentView->leftView() && m_currentView->leftView()->hasAuxView();
    if (command == QLatin1String("createNewEmptyLine:"))
        return isTaskView() && config && !config->hasBoxes() && leftViewRespondsTo(command);
    if (command == QLatin1String("createNewEntry:")) {
        if (isTaskView())
            return leftViewRespondsTo(QStringLiteral("createNewTask:"));
        return isResourceView() && hasTargetForCommand(QStringLiteral("createNewWorkResource:"));
    }
    if (command == QLatin1String("createNewHammockTask:"))
        return isTaskView() ? leftViewRespondsTo(command) : true;
    if (newTaskCommands().contains(command))
        return leftViewRespondsTo(command);
    if (command == QLatin1String("selectAll:")) {
        // The grid's own selection command; an edit in a cell selects its text instead.
        const auto* grid = m_currentView ? dynamic_cast<const PLGridView*>(m_currentView->leftView()) : nullptr;
        return grid && !grid->isEditing();
    }
    if (controllerCommands().contains(command) || command == QLatin1String("onViewEntryClicked:")
        || command == QLatin1String("onTableEntryClicked:"))
        return true;
    // Everything else is the sheet's: enabled where the sheet carries it out.
    const PLContentClientView* left = m_currentView ? m_currentView->leftView() : nullptr;
    return leftViewRespondsTo(command) && left->validateSelector(command, nullptr);
}

bool PLDocumentWindowController::performCommand(QAction* item)
{
    if (!item)
        return false;
    const QString command = PLMenuItemInfo::command(item);
    const int64_t tag = PLMenuItemInfo::tag(item);
    if (!validateCommand(command, tag))
        return false;
    if (command == QLatin1String("onViewEntryClicked:")) {
        onViewEntryClicked(item);
        return true;
    }
    if (command == QLatin1String("onTableEntryClicked:")) {
        onTableEntryClicked(item);
        return true;
    }
    return performCommand(command, tag);
}

bool PLDocumentWindowController::performCommand(const QString& command, int64_t tag)
{
    if (!validateCommand(command, tag))
        return false;
    PLProject* project = this->project();
    bool routed = true;
    if (command == QLatin1String("toggleNavigationContainerVisibility:")) {
        toggleNavigationContainerVisibility();
    } else if (command == QLatin1String("toggleInspectorContainerVisibility:")) {
        toggleInspectorContainerVisibility();
    } else if (command == QLatin1String("showProjectInfoInspector:")) {
        showProjectInfoInspector();
    } else if (command == QLatin1String("showEntryInspector:")) {
        showEntryInspector();
    } else if (command == QLatin1String("showResourceLibrary:")) {
        showResourceLibrary();
    } else if (command == QLatin1String("saveCurrentWorkspaceToDefaults:")) {
        saveCurrentWorkspaceToDefaults();
    } else if (command == QLatin1String("showView:")) {
        showView(int(tag));
    } else if (command == QLatin1String("changeScale:")) {
        changeScale(int(tag));
    } else if (command == QLatin1String("onFilterClicked:")) {
        if (tag == PLFilterPopUpButton::NoneTag || tag == PLFilterPopUpButton::ReapplyTag) {
            if (m_filterButton) {
                const int index
                    = m_filterButton->findData(QVariant::fromValue(qint64(tag)), PLFilterPopUpButton::tagRole);
                if (index >= 0)
                    m_filterButton->performItemAtIndex(index);
            }
        } else {
            routed = false;
        }
    } else if (command == QLatin1String("removeFilter:")) {
        if (m_filterButton)
            m_filterButton->removeFilter();
        else if (project->currentConfig())
            project->currentConfig()->setCurrentFilterName(QString());
    } else if (command == QLatin1String("moveTaskForwardIncompleteParts:")
        || command == QLatin1String("moveTaskBackCompletedParts:")) {
        const PLDateTime date = project->statusDate() != PLNoDate ? project->statusDate() : project->currentDate();
        const PLIndexSet rows = m_currentView->selectedEntries();
        if (command == QLatin1String("moveTaskForwardIncompleteParts:"))
            project->moveUncompletedPartsToStartAfter(date, rows);
        else
            project->moveCompletedPartsToFinishOn(date, rows);
    } else if (command == QLatin1String("onClearBaseline:")) {
        project->clearBaseline(uint64_t(tag));
    } else if (command == QLatin1String("onClearAllBaselines:")) {
        project->clearAllBaselines();
    } else if (command == QLatin1String("onSetOrChangePassword:")) {
        // Window-modal and not blocking: the window's commands stay disabled while it shows.
        PLEditPasswordSheetController::runSheetForProject(project, m_window);
    } else if (command == QLatin1String("toggleAuxAreaVisibility:")) {
        if (auto* config = dynamic_cast<PLTimelineClientDisplayConfig*>(project->currentConfig()))
            config->setSummaryGraphAreaVisible(!config->summaryGraphAreaVisible());
    } else if (timescaleCommands().contains(command)) {
        PLTimelineHeaderView* header = timescaleHeaderOf(m_currentView);
        if (command == QLatin1String("switchTimescale:"))
            header->switchTimescale(tag);
        else if (command == QLatin1String("zoomTimelineIn:"))
            header->zoomTimelineIn();
        else if (command == QLatin1String("zoomTimelineOut:"))
            header->zoomTimelineOut();
        else if (command == QLatin1String("zoomTimelineActual:"))
            header->zoomTimelineActual();
        else if (command == QLatin1String("onTimelineDisplayOneLine:"))
            header->onTimelineDisplayOneLine();
        else if (command == QLatin1String("onTimelineDisplayTwoLines:"))
            header->onTimelineDisplayTwoLines();
        else if (command == QLatin1String("onTimelineDisplayThreeLines:"))
            header->onTimelineDisplayThreeLines();
        else
            routed = false;
    } else if (command == QLatin1String("selectAll:")) {
        dynamic_cast<PLGridView*>(m_currentView->leftView())->selectAll();
    } else if (command == QLatin1String("createNewEntry:")) {
        routed = isTaskView() && tryToPerformOnLeftView(QStringLiteral("createNewTask:"), tag);
    } else if (newTaskCommands().contains(command)) {
        if (!isTaskView())
            onViewEntryClicked(QStringLiteral("PLTaskGantt"));
        routed = tryToPerformOnLeftView(command, tag);
    } else {
        routed = tryToPerformOnLeftView(command, tag);
    }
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
        const QString command = PLMenuItemInfo::command(item);
        if (!command.isEmpty())
            item->setEnabled(validateUserInterfaceItem(item));
    }
}

void PLDocumentWindowController::validateMenuShortcuts() const
{
    if (!m_window)
        return;
    // The keys sit on the items of the menu bar's menus (the views' items are the View menu's own).
    for (const QAction* top : m_window->menuBar()->actions()) {
        const QMenu* menu = top->menu();
        if (!menu)
            continue;
        for (QAction* item : menu->actions()) {
            if (!item->shortcut().isEmpty() && !PLMenuItemInfo::command(item).isEmpty())
                item->setEnabled(validateUserInterfaceItem(item));
        }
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
