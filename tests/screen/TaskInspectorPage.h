#pragma once

#include "ScreenTestSupport.h"
#include "inspectors/ui/PLEntryInspectorController.h"
#include "inspectors/ui/PLInspectorContainerViewController.h"
#include "inspectors/ui/PLTaskInspectorController.h"

/// The task page of the window's inspector once it shows the selected task with its values filled; null, with a
/// failure, when none comes. The inspector and its entry page are to be shown first.
inline PLTaskInspectorController* shownTaskInspectorPage(PLDocumentWindow* window)
{
    auto* entryPage = dynamic_cast<PLEntryInspectorController*>(
        window->controller()->inspectorContainerController()->pages().at(1));
    if (!entryPage) {
        ADD_FAILURE() << "the inspector has no entry page";
        return nullptr;
    }
    if (auto shown = waitUntil(
            [entryPage] { return entryPage->currentInspectorController() != nullptr; }, "the inspector shows the task");
        !shown) {
        ADD_FAILURE() << shown.message();
        return nullptr;
    }
    auto* page = dynamic_cast<PLTaskInspectorController*>(entryPage->currentInspectorController());
    if (!page) {
        ADD_FAILURE() << "the inspector shows no task page";
        return nullptr;
    }
    if (auto filled = waitForDeferredWork("the task page is filled"); !filled) {
        ADD_FAILURE() << filled.message();
        return nullptr;
    }
    return page;
}
