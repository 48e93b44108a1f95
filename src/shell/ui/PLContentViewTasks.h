#pragma once

#include "shell/ui/PLContentView.h"

/// The task-sheet view: the sheet alone (made by the class registered as "PLTasksView"), printed as a table.
class PLContentViewTasks : public PLContentView
{
public:
    /// The least width of the sheet's container.
    static constexpr int MinimumSheetWidth = 700;

    PLContentViewTasks(PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent = nullptr);
    QString viewName() const override { return QStringLiteral("PLTaskSheet"); }
    /// The sheet's rows and columns as a printed table.
    std::unique_ptr<PLPrintView> printView() const override;
};
