/*
 * Makes the task sheet through the view registry, gives it the grid part of the configuration,
 * places it at the left and activates it once initViews has run; printing passes that same left
 * view to the table printer.
 */
#include "shell/ui/PLContentViewTasks.h"

#include "grid/ui/PLGridView.h"
#include "printing/ui/PLPrintTableGeometryFromGrid.h"
#include "shell/ui/PLContentContainerViewController.h"
#include "shell/ui/PLViewRegistry.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

PLContentViewTasks::PLContentViewTasks(
    PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent)
    : PLContentView(document, config, parent)
{
    PLContentClientView* sheet = PLViewRegistry::makeClientView(QStringLiteral("PLTasksView"), document, nullptr);
    // The sheet shows the table of this view's configuration.
    if (auto* grid = dynamic_cast<PLGridView*>(sheet))
        grid->setDisplayConfig(dynamic_cast<PLGridViewDisplayConfig*>(config));
    // If no sheet could be made, the left side stays unset, yet initViews still runs.
    if (sheet) {
        sheet->setContentView(this);
        setLeftView(sheet);
    }
    initViews();
    if (sheet) {
        setActiveView(sheet);
        leftViewController()->setMinimumContainerWidth(MinimumSheetWidth);
    }
}

std::unique_ptr<PLPrintView> PLContentViewTasks::printView() const
{
    return printTableViewForGridView(dynamic_cast<const PLGridView*>(leftView()));
}
