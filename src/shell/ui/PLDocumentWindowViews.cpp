// The document window's view switch, view state, zoom and status line.

#include "controls/ui/PLMiniToolbarView.h"
#include "document/PLDocument.h"
#include "foundation/PLZoomSteps.h"
#include "grid/ui/PLGridView.h"
#include "inspectors/PLInspectorWindowInterface.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "platform/PLDispatch.h"
#include "platform/PLScopedSwitches.h"
#include "shell/ui/PLContentLayoutView.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLFilterPopUpButton.h"
#include "shell/ui/PLNavigationViewController.h"
#include "shell/ui/PLViewRegistry.h"
#include "shell/ui/PLZoomPopUpButton.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <array>

namespace {

const QString kViewNameKey = QStringLiteral("PLViewName");
const QString kTableNameKey = QStringLiteral("PLTableName");
const QString kSelectedTaskIndexesKey = QStringLiteral("SelectedTaskIndexes");
const QString kSelectedResourceIndexesKey = QStringLiteral("SelectedResourceIndexes");
const QString kSelectedTaskColumnKey = QStringLiteral("SelectedTaskColumn");
const QString kSelectedResourceColumnKey = QStringLiteral("SelectedResourceColumn");

QVariantList indexSetToList(const PLIndexSet& set)
{
    QVariantList list;
    for (const uint64_t index : set.indexes())
        list.append(QVariant::fromValue<qulonglong>(index));
    return list;
}

/// A list of indexes, or an index set as states of earlier runs held it.
PLIndexSet indexSetFromValue(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<PLIndexSet>())
        return value.value<PLIndexSet>();
    PLIndexSet set;
    for (const QVariant& index : value.toList()) {
        bool ok = false;
        const qulonglong number = index.toULongLong(&ok);
        if (ok)
            set.add(number);
    }
    return set;
}

// The standard views in the order of their tags.
const std::array<QString, 7> kViewNamesByTag { QStringLiteral("PLTaskGantt"), QStringLiteral("PLTaskGanttTracking"),
    QStringLiteral("PLTaskNetworkDiagram"), QStringLiteral("PLTaskSheet"), QStringLiteral("PLTaskUsage"),
    QStringLiteral("PLResourceSheet"), QStringLiteral("PLResourceUsage") };

} // namespace

QString PLDocumentWindowController::standardViewNameForTag(int tag)
{
    return kViewNamesByTag[size_t(std::clamp(tag, 0, int(kViewNamesByTag.size()) - 1))];
}

void PLDocumentWindowController::observeDocument()
{
    PLNotificationCenter& center = PLNotificationCenter::defaultCenter();
    const void* object = m_document;
    // The zoom pop-up follows the view and its scale itself.
    m_observers.push_back(
        center.observe(CurrentViewDidChange, object, [this](const PLNotification&) { updateViewsMenu(); }));
    m_observers.push_back(
        center.observe(NumberOfViewsDidChange, object, [this](const PLNotification&) { updateViewsMenu(); }));
    m_observers.push_back(
        center.observe(PLCurrentFilterDidChange, object, [this](const PLNotification&) { setNeedsValidateToolbar(); }));
    m_observers.push_back(
        center.observe(PLDisplayConfigDidChanged, object, [this](const PLNotification&) { displayConfigDidChange(); }));
    m_observers.push_back(center.observe(PLCurrentThemeDidChanged, object, [this](const PLNotification&) {
        if (m_currentView)
            m_currentView->currentThemeDidChange();
    }));
}

void PLDocumentWindowController::displayConfigDidChange()
{
    PLProject* project = this->project();
    if (project && project->currentConfig() && project->currentConfig()->hasTables())
        updateViewsMenu();
    setNeedsValidateToolbar();
}

void PLDocumentWindowController::showViewWithConfig(PLContentViewDisplayConfig* config)
{
    if (!m_document || !config)
        return;
    // Another view (not the same one built again for its table) opens where its project is.
    const bool anotherView = !m_currentView || m_currentView->displayConfig() != config;
    PLContentView* view = PLViewRegistry::makeContentView(m_document, config, nullptr);
    view->selectionDidChangeHandler = [this] {
        if (m_window)
            m_window->updateCommandStates();
        setNeedsValidateToolbar();
    };
    view->showEntryInspectorHandler = [this] { showEntryInspector(); };
    view->resize(m_contentLayoutView->size());
    m_currentView = view;
    m_contentLayoutView->setContentView(view);
    view->documentDidFinishLoading();
    if (PLContentClientView* left = view->leftView()) {
        left->setFocus(Qt::OtherFocusReason);
        // A sheet shown by its key or menu shows where typing goes.
        showCurrentCellInEmptySheet(dynamic_cast<PLGridView*>(left));
    }
    if (anotherView) {
        // Once the window has laid the view out: its timescale may still have the range it had when the file was
        // read (before the tasks were scheduled, around today).
        QTimer::singleShot(
            0, m_window, [this, view = QPointer<PLContentView>(view), alive = std::weak_ptr<bool>(m_alive)] {
                if (alive.lock() && view && m_currentView == view)
                    view->scrollToStartOfDocument();
            });
    }
    // A view built without a notification (a view state put back) still shows its scale.
    if (m_zoomButton)
        m_zoomButton->updateZoomButton();
    updateViewsMenu();
    setNeedsValidateToolbar();
}

void PLDocumentWindowController::showView(int tag)
{
    onViewEntryClicked(standardViewNameForTag(tag));
}

void PLDocumentWindowController::onViewEntryClicked(const QString& viewName)
{
    PLProject* project = this->project();
    // Choosing the view already shown rebuilds nothing and tells nobody.
    if (!project || viewName.isEmpty() || viewName == project->currentViewName())
        return;
    project->setCurrentViewName(viewName);
}

void PLDocumentWindowController::onTableEntryClicked(const QString& tableName, PLContentViewDisplayConfig* config)
{
    PLProject* project = this->project();
    if (!project || !config || tableName.isEmpty())
        return;
    if (config == project->currentConfig()) {
        // The views follow the configuration's notification.
        config->setCurrentTableName(tableName);
        if (m_currentView && m_currentView->displayConfig() == config)
            showViewWithConfig(config);
        return;
    }
    {
        PLQuietScope quiet(*config, config->registerUndo(), false);
        config->setCurrentTableName(tableName);
    }
    project->setCurrentViewName(config->name());
}

QVariantMap PLDocumentWindowController::viewState() const
{
    PLProject* project = this->project();
    if (!project || !m_currentView)
        return {};
    QVariantMap state;
    // The state goes into the user defaults, which keep plain values only: the index sets as lists.
    state.insert(kSelectedTaskIndexesKey, indexSetToList(project->selectedTaskIndexes()));
    state.insert(kSelectedResourceIndexesKey, indexSetToList(project->selectedResourceIndexes()));
    if (!project->selectedTaskColumn().isEmpty())
        state.insert(kSelectedTaskColumnKey, project->selectedTaskColumn());
    if (!project->selectedResourceColumn().isEmpty())
        state.insert(kSelectedResourceColumnKey, project->selectedResourceColumn());
    state.insert(m_currentView->viewState());
    return state;
}

void PLDocumentWindowController::setViewState(const QVariantMap& state)
{
    PLProject* project = this->project();
    if (!project || state.isEmpty())
        return;
    if (state.contains(kSelectedTaskIndexesKey))
        project->setSelectedTaskIndexes(indexSetFromValue(state.value(kSelectedTaskIndexesKey)));
    if (state.contains(kSelectedResourceIndexesKey))
        project->setSelectedResourceIndexes(indexSetFromValue(state.value(kSelectedResourceIndexesKey)));
    project->setSelectedTaskColumn(state.value(kSelectedTaskColumnKey).toString());
    project->setSelectedResourceColumn(state.value(kSelectedResourceColumnKey).toString());

    const QString viewName = state.value(kViewNameKey).toString();
    const QVariant tableName = state.value(kTableNameKey);
    if (!viewName.isEmpty() && viewName == project->currentViewName()) {
        PLContentViewDisplayConfig* config = project->currentConfig();
        if (config && config->hasTables() && tableName.isValid()
            && tableName.toString() != config->currentTableName()) {
            config->setCurrentTableName(tableName.toString());
            showViewWithConfig(config);
        }
    } else if (!viewName.isEmpty() && project->displayConfigForViewWithName(viewName)) {
        // Going back to another view is no step of its own: no undo, no notifications.
        PLQuietScope quietProject(*project);
        project->setCurrentViewName(viewName);
        PLContentViewDisplayConfig* config = project->currentConfig();
        bool tableChanged = false;
        if (config && config->hasTables() && tableName.isValid()
            && tableName.toString() != config->currentTableName()) {
            PLQuietScope quietConfig(*config);
            config->setCurrentTableName(tableName.toString());
            tableChanged = true;
        }
        quietProject.restore();
        // The view was built before its table was set back: build it again with that table.
        if (tableChanged || !m_currentView || m_currentView->displayConfig() != config)
            showViewWithConfig(config);
        // Nobody was told: the sidebar and the pop-ups catch up here.
        if (m_navigation)
            m_navigation->invalidateSelection();
        if (m_filterButton)
            m_filterButton->updateFilterMenues();
        if (m_zoomButton)
            m_zoomButton->updateZoomButton();
    }
    if (m_currentView)
        m_currentView->setViewState(state);
}

void PLDocumentWindowController::showUndoneChange(const QVariantMap& state)
{
    PLProject* project = this->project();
    if (!project || state.isEmpty())
        return;
    // Undo shows its change where the user is: in the view of the change its whole state comes back; in another
    // view the view stays and only the entries the change was made on are selected again.
    if (state.value(kViewNameKey).toString() == project->currentViewName()) {
        setViewState(state);
        return;
    }
    QVariantMap selection;
    for (const QString& key : { kSelectedTaskIndexesKey, kSelectedResourceIndexesKey }) {
        if (state.contains(key))
            selection.insert(key, state.value(key));
    }
    if (!selection.isEmpty())
        setViewState(selection);
}

void PLDocumentWindowController::magnifyWithEvent(double magnification)
{
    PLProject* project = this->project();
    PLContentViewDisplayConfig* config = project ? project->currentConfig() : nullptr;
    if (!config || isPrintPreviewActive())
        return;
    config->setScaleFactor(zoomFactorAfterMagnification(config->scaleFactor(), magnification));
}

void PLDocumentWindowController::changeScale(int tag)
{
    PLProject* project = this->project();
    PLContentViewDisplayConfig* config = project ? project->currentConfig() : nullptr;
    if (config && tag > 0)
        config->setScaleFactor(double(tag) / 100.0);
}

void PLDocumentWindowController::setCurrentStatus(const QString& status, PLStatusKind kind)
{
    if (isMainThread()) {
        showStatusNow(status, kind);
        return;
    }
    // Posted without waiting: a reading thread must never wait for a main thread that may wait for it.
    QPointer<PLDocumentWindow> window(m_window);
    dispatchAsyncMain([window, status, kind] {
        if (window && window->controller())
            window->controller()->showStatusNow(status, kind);
    });
}

void PLDocumentWindowController::setCurrentStatus2(const QString& status, PLStatusKind kind)
{
    showStatusNow(status, kind);
}

void PLDocumentWindowController::resetCurrentStatus()
{
    QPointer<PLDocumentWindow> window(m_window);
    auto reset = [window] {
        if (window && window->controller()) {
            window->controller()->m_statusText.clear();
            window->controller()->m_statusKind = PLStatusKind::Done;
        }
    };
    if (isMainThread())
        reset();
    else
        dispatchAsyncMain(reset);
}

void PLDocumentWindowController::showStatusNow(const QString& status, PLStatusKind kind)
{
    m_statusText = status;
    m_statusKind = kind;
    PLMiniToolbarView* footer = m_currentView ? m_currentView->statusFooter() : nullptr;
    // A status while the current view has no footer is dropped.
    if (!footer)
        return;
    if (kind == PLStatusKind::Working)
        footer->showProgressWithStatus(status);
    else
        footer->showStatusString(status);
}

void PLDocumentWindowController::setCalculationProgress(double fraction)
{
    if (!isMainThread()) {
        QPointer<PLDocumentWindow> window(m_window);
        dispatchAsyncMain([window, fraction] {
            if (window && window->controller())
                window->controller()->setCalculationProgress(fraction);
        });
        return;
    }
    PLMiniToolbarView* footer = m_currentView ? m_currentView->statusFooter() : nullptr;
    if (!footer || m_statusKind != PLStatusKind::Working)
        return;
    const int percent = int(std::clamp(fraction, 0.0, 1.0) * 100);
    footer->showProgressWithStatus(QStringLiteral("%1 %2%").arg(m_statusText).arg(percent));
}

void PLDocumentWindowController::updateStylesOfCurrentView()
{
    if (m_currentView)
        m_currentView->updateStyles();
}

void PLDocumentWindowController::documentWillReplaceProject()
{
    // The current view keeps its state in its configuration, which goes with the old project.
    m_currentView = nullptr;
    m_contentLayoutView->destroyContentView();
}

void PLDocumentWindowController::documentDidFinishLoading()
{
    PLProject* project = this->project();
    if (!project)
        return;
    m_contentLayoutView->hideProgress();
    project->applyTaskFilter();
    project->applyResourceFilter();
    showViewWithConfig(project->currentConfig());
    if (!m_loadedOnce) {
        m_loadedOnce = true;
        restoreWorkspaceState(restorableStateForFile(m_document->filePath()));
    }
    if (m_window) {
        m_window->refreshTitle();
        m_window->updateCommandStates();
    }
    m_document->postNotification(DocumentDidFinishLoading);
    // The first status is what the project said while it was read.
    if (!m_statusText.isEmpty())
        showStatusNow(m_statusText, m_statusKind);
    giveKeyboardToSheet();
    // Once the window has laid the views out and the focus has shown its cell: the document opens at its
    // start, whatever the restored selection scrolled to.
    QTimer::singleShot(0, m_window, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.lock() && m_currentView)
            m_currentView->scrollToStartOfDocument();
    });
}

void PLDocumentWindowController::giveKeyboardToSheet()
{
    PLContentClientView* left = m_currentView ? m_currentView->leftView() : nullptr;
    if (!left || !m_document)
        return;
    // A window read before it was shown gives the keyboard again as it first becomes active: until then Qt
    // keeps no focus for a widget of a hidden window.
    m_keyboardGiven = m_window && m_window->isActiveWindow();
    left->setFocus(Qt::OtherFocusReason);
    const bool newDocument = m_document->filePath().isEmpty() && m_document->loadedURL().isEmpty();
    if (newDocument)
        showCurrentCellInEmptySheet(dynamic_cast<PLGridView*>(left));
}

void PLDocumentWindowController::showCurrentCellInEmptySheet(PLGridView* grid)
{
    // Only into an empty sheet: a cell of an entry would take the typing over its text.
    if (!grid || grid->entryCount() > 0 || grid->rowCount() == 0 || grid->columnCount() == 0
        || !grid->selectedCells().isEmpty() || !grid->selectedRows().isEmpty() || !grid->selectedCols().isEmpty())
        return;
    grid->selectCellAtRow(0, 0, false);
    grid->selectFirstEditableCellOfFocusedRow();
}
