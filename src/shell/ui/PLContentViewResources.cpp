#include "shell/ui/PLContentViewResources.h"

#include "document/PLDocument.h"
#include "grid/ui/PLGridView.h"
#include "printing/ui/PLPrintTableGeometryFromGrid.h"
#include "printing/views/PLPrintTableView.h"
#include "shell/ui/PLContentContainerViewController.h"
#include "shell/ui/PLViewRegistry.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

PLContentViewResources::PLContentViewResources(
    PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent)
    : PLContentViewResources(
        document, config, parent, QStringLiteral("PLResourcesView"), QStringLiteral("PLResourceSheet"))
{ }

PLContentViewTaskUsage::PLContentViewTaskUsage(
    PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent)
    : PLContentViewResources(
        document, config, parent, QStringLiteral("PLTasksAssignmentsView"), QStringLiteral("PLTaskUsage"))
{ }

PLContentViewResourceUsage::PLContentViewResourceUsage(
    PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent)
    : PLContentViewResources(
        document, config, parent, QStringLiteral("PLResourceAssignmentsView"), QStringLiteral("PLResourceUsage"))
{ }

PLContentViewResources::PLContentViewResources(PLDocumentInterface* document, PLContentViewDisplayConfig* config,
    QWidget* parent, const QString& sheetClass, const QString& viewName)
    : PLContentView(document, config, parent)
    , m_viewName(viewName)
{
    PLContentClientView* sheet = PLViewRegistry::makeClientView(sheetClass, document, nullptr);
    // The sheet shows the table of this view's configuration.
    if (auto* grid = dynamic_cast<PLGridView*>(sheet))
        grid->setDisplayConfig(dynamic_cast<PLGridViewDisplayConfig*>(config));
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

std::unique_ptr<PLPrintView> PLContentViewResources::printView() const
{
    auto* document = dynamic_cast<PLDocument*>(this->document());
    const auto* sheet = dynamic_cast<const PLGridView*>(leftView());
    if (!document || !sheet)
        return nullptr;
    return std::make_unique<PLPrintTableView>(document, printTableGeometryForGridView(*sheet));
}
