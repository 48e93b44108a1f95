#pragma once

#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLUndoManager.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "views/sheets/ui/PLTasksView.h"

/// Shows the Entry table of the project's current view in a task sheet at 100 %, as the Gantt view's content
/// view sets it up; the scale is set without an undo step.
inline void showEntryTableForTest(PLTasksView& sheet, PLDocumentInterface& document)
{
    auto* config = dynamic_cast<PLGridViewDisplayConfig*>(document.project()->currentConfig());
    if (!config)
        return;
    config->setCurrentTableName(QStringLiteral("TaskTableEntryColumns"));
    document.undoManager()->disableUndoRegistration();
    config->setScaleFactor(1.0);
    document.undoManager()->enableUndoRegistration();
    sheet.setDisplayConfig(config);
}
