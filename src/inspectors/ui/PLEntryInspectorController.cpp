#include "inspectors/ui/PLEntryInspectorController.h"

#include "controls/ui/PLWheelGuard.h"
#include "inspectors/PLInspectorWindowInterface.h"
#include "inspectors/ui/PLAssignmentInspectorController.h"
#include "inspectors/ui/PLResourceInspectorController.h"
#include "inspectors/ui/PLTaskInspectorController.h"
#include "model/entries/PLEntry.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

PLEntryInspectorController::PLEntryInspectorController(QWidget* parent)
    : PLInspectorChildViewController(parent)
    , m_scrollView(new QScrollArea(this))
    , m_statusLabel(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollView, 1);
    layout->addWidget(m_statusLabel, 1);
    m_scrollView->setWidgetResizable(true);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->hide();
    m_statusLabel->setAlignment(Qt::AlignCenter);
    m_statusLabel->setEnabled(false);
    initView();
}

PLEntryInspectorController::~PLEntryInspectorController() = default;

void PLEntryInspectorController::initView()
{
    PLInspectorChildViewController::initView();
    setImageName(QStringLiteral("Inspector_EntryInformationTemplate"));
    setTitle(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLInfoTitle")));
    setTooltip(PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QStringLiteral("EntryInfoTooltip")));
    m_statusLabel->setText(
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLEmptySelectionLabel")));
}

void PLEntryInspectorController::setDocument(PLDocumentInterface* document, PLInspectorWindowInterface* window)
{
    if (m_current && (document != this->document() || window != windowInterface())) {
        // The old window may be on its way out: the page lets go of it before it is hidden, so that
        // hiding (which validates the navigation buttons) never calls into a half-destroyed window.
        if (!document) {
            observers().clear();
            cancelScheduled();
        }
        m_current->setDocument(nullptr, nullptr);
        hideCurrentInspector();
    }
    PLInspectorChildViewController::setDocument(document, window);
}

void PLEntryInspectorController::viewWillShow()
{
    PLInspectorChildViewController::viewWillShow();
    observers().clear();
    if (document()) {
        // Selection changes arrive in bursts: one look at the selection per event-loop turn.
        const auto follow = [this](const PLNotification&) { scheduleOnce(0, [this] { initCurrentInspector(); }); };
        auto& center = PLNotificationCenter::defaultCenter();
        // A filter, and rows inserted or removed above it (a recurring task, an undo), change which entry a
        // selected row shows without changing the selection; an undo or a delete takes the shown entry out of
        // the project while its row may stay selected. A change of the project (Move Project, say) moves the
        // dates of every entry without a change notice of each, and one of its options (the hours of a day)
        // changes how every duration and work reads.
        for (const QString& name : { DocumentDidFinishLoading, CurrentViewDidChange, PLTableSelectionDidChanged,
                 PLCurrentFilterDidChange, PLNumberOfTasksDidChange, PLNumberOfResourcesDidChange,
                 PLNumberOfAssignmentsDidChange, PLProjectInfoDidChange, PLProjectOptionsDidChange })
            observers().push_back(center.observe(name, documentObject(), follow));
    }
    initCurrentInspector();
}

void PLEntryInspectorController::viewWillHide()
{
    observers().clear();
    cancelScheduled();
    hideCurrentInspector();
    PLInspectorChildViewController::viewWillHide();
}

void PLEntryInspectorController::updateData()
{
    if (m_current)
        m_current->updateData();
}

void PLEntryInspectorController::clearData()
{
    if (m_current)
        m_current->clearData();
}

bool PLEntryInspectorController::viewShouldHide()
{
    return !m_current || m_current->viewShouldHide();
}

bool PLEntryInspectorController::isValidValue(const QVariant& value, QWidget* control)
{
    return !m_current || m_current->isValidValue(value, control);
}

bool PLEntryInspectorController::areEntriesValid()
{
    return !m_current || m_current->areEntriesValid();
}

PLInspectorChildViewController* PLEntryInspectorController::createPage(PLEntryType type)
{
    switch (type) {
    case PLEntryType::Task:
        return new PLTaskInspectorController();
    case PLEntryType::Resource:
        return new PLResourceInspectorController();
    case PLEntryType::Assignment:
        return new PLAssignmentInspectorController();
    }
    return nullptr;
}

int PLEntryInspectorController::widthForControls()
{
    static const int width = [] {
        int widest = 0;
        for (const PLEntryType type : { PLEntryType::Task, PLEntryType::Resource, PLEntryType::Assignment }) {
            const std::unique_ptr<PLInspectorChildViewController> page(createPage(type));
            if (!page)
                continue;
            // Its preferred width: the pop-ups' least widths count only once they hold their items.
            page->ensurePolished();
            widest = std::max(widest, page->sizeHint().width());
        }
        return widest;
    }();
    return width;
}

void PLEntryInspectorController::initCurrentInspector()
{
    PLInspectorWindowInterface* window = windowInterface();
    // A view reloads its rows once per event-loop turn, and may not have yet after rows were inserted above the
    // selection (a recurring task): its selected row would still hold the entry that was there.
    if (window)
        window->reloadPendingRows();
    const PLIndexSet selection = window ? window->selectedEntries() : PLIndexSet();
    PLEntry* first = selection.isEmpty() ? nullptr : window->entryAtIndex(selection.firstIndex());
    // A task the filter has just hidden is no entry to show, though its sheet has not reloaded its rows yet
    // (the project's summary row stands outside the visible tasks).
    if (const auto* task = dynamic_cast<const PLTask*>(first); task && !task->isProjectTask() && project()) {
        const auto& shown = project()->visibleTasks();
        if (std::none_of(shown.begin(), shown.end(), [task](const auto& visible) { return visible.get() == task; }))
            first = nullptr;
    }
    // Nor is a resource that an undo has just taken out of the project.
    if (const auto* resource = dynamic_cast<const PLResource*>(first);
        resource && project() && project()->indexOfResource(resource) == PLNotFound)
        first = nullptr;
    if (!first) {
        hideCurrentInspector();
        m_selectedEntries.clear();
        update();
        return;
    }
    const PLEntryType type = first->entryType();
    m_selectedEntries = selection;
    if (m_current && m_currentType == type) {
        m_current->setSelectedEntries(selection);
        m_current->updateData();
        return;
    }
    hideCurrentInspector();
    m_selectedEntries = selection;
    PLInspectorChildViewController* page = createPage(type);
    if (!page)
        return;
    m_current = page;
    m_currentType = type;
    page->setDocument(document(), window);
    page->viewWillShow();
    m_statusLabel->hide();
    m_scrollView->show();
    m_scrollView->setWidget(page);
    PLWheelGuard::guardControls(page);
    page->viewDidShow();
    page->setSelectedEntries(selection);
    page->updateData();
}

void PLEntryInspectorController::hideCurrentInspector()
{
    m_selectedEntries.clear();
    if (!m_current)
        return;
    PLInspectorChildViewController* page = m_current;
    m_current = nullptr;
    m_currentType.reset();
    page->viewWillHide();
    m_scrollView->takeWidget();
    m_scrollView->hide();
    m_statusLabel->show();
    page->viewDidHide();
    page->deleteLater();
}
