#include "shell/ui/PLContentViewTasks.h"

#include "shell/ui/PLContentContainerViewController.h"
#include "shell/ui/PLViewRegistry.h"

PLContentViewTasks::PLContentViewTasks(
    PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent)
    : PLContentView(document, config, parent)
{
    PLContentClientView* sheet = PLViewRegistry::makeClientView(QStringLiteral("PLTasksView"), document, nullptr);
    if (sheet) {
        sheet->setContentView(this);
        setLeftView(sheet);
    }
    initViews();
    if (sheet) {
        setActiveView(sheet);
        leftViewController()->setMinimumContainerWidth(MinimumSheetWidth);
        sheet->reloadData();
    }
}
