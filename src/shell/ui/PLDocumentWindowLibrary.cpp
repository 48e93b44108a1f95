// The document window's side of the resource library: its commands show the library page first and hand
// the command to the page once it is in place, and it answers the page's questions about the current view.

#include "inspectors/ui/PLInspectorContainerViewController.h"
#include "shell/ui/PLContentClientView.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindowController.h"

#include <QTimer>

namespace {

/// The page is shown first; the command follows once it has settled.
constexpr int libraryCommandDelayMs = 500;

} // namespace

bool PLDocumentWindowController::currentViewHasAuxView() const
{
    const PLContentClientView* left = m_currentView ? m_currentView->leftView() : nullptr;
    return left && left->hasAuxView();
}

bool PLDocumentWindowController::canShareAppointments() const
{
    return bool(runShareAppointmentsSheet);
}

void PLDocumentWindowController::shareAppointmentsForResources(const PLIndexSet& resources)
{
    if (runShareAppointmentsSheet)
        runShareAppointmentsSheet(this, resources);
}

namespace {

void runOnLibraryLater(PLDocumentWindowController* window, const std::shared_ptr<bool>& alive,
    std::function<void(PLInspectorContainerViewController&)> command)
{
    window->showResourceLibrary();
    std::weak_ptr<bool> guard = alive;
    QTimer::singleShot(libraryCommandDelayMs, [window, guard, command = std::move(command)] {
        if (guard.expired())
            return;
        if (PLInspectorContainerViewController* inspector = window->inspectorContainerController())
            command(*inspector);
    });
}

} // namespace

void PLDocumentWindowController::addResourceThroughLibrary(PLResourceType type)
{
    runOnLibraryLater(this, m_alive, [type](PLInspectorContainerViewController& inspector) {
        switch (type) {
        case PLResourceType::Work:
            inspector.addWorkResource(QVariant());
            break;
        case PLResourceType::Material:
            inspector.addMaterialResource(QVariant());
            break;
        case PLResourceType::Cost:
            inspector.addCostResource(QVariant());
            break;
        }
    });
}

void PLDocumentWindowController::addNewResourcesFromAB()
{
    runOnLibraryLater(this, m_alive,
        [](PLInspectorContainerViewController& inspector) { inspector.importResourcesFromAB(QVariant()); });
}

void PLDocumentWindowController::importResources()
{
    runOnLibraryLater(this, m_alive,
        [](PLInspectorContainerViewController& inspector) { inspector.importResourcesFromFile(QVariant()); });
}

void PLDocumentWindowController::showImportResourcesPopover(const QVariant& resources)
{
    runOnLibraryLater(this, m_alive, [resources](PLInspectorContainerViewController& inspector) {
        inspector.showImportResourcesPopover(resources);
    });
}
