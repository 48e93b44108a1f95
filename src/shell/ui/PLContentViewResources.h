#pragma once

#include "shell/ui/PLContentView.h"

/// The resource-sheet view: the resource sheet alone (made by the class registered as "PLResourcesView"),
/// printed as a table.
class PLContentViewResources : public PLContentView
{
public:
    /// The least width of the sheet's container.
    static constexpr int MinimumSheetWidth = 700;

    PLContentViewResources(
        PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent = nullptr);
    QString viewName() const override { return QStringLiteral("PLResourceSheet"); }
    /// The sheet's rows and columns as a printed table.
    std::unique_ptr<PLPrintView> printView() const override;
};
