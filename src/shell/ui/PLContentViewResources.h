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
    QString viewName() const override { return m_viewName; }
    /// The sheet's rows and columns as a printed table.
    std::unique_ptr<PLPrintView> printView() const override;

protected:
    /// A view of the sheet registered as `sheetClass` alone, named `viewName`.
    PLContentViewResources(PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent,
        const QString& sheetClass, const QString& viewName);

private:
    QString m_viewName;
};

/// The task usage view as far as it stands: the task usage sheet (tasks with their assignment rows) alone; the
/// per-period grid beside it is not there yet.
class PLContentViewTaskUsage : public PLContentViewResources
{
public:
    PLContentViewTaskUsage(
        PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent = nullptr);
};

/// The resource usage view as far as it stands: the resource usage sheet alone.
class PLContentViewResourceUsage : public PLContentViewResources
{
public:
    PLContentViewResourceUsage(
        PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent = nullptr);
};
