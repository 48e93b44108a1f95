#pragma once

#include "shell/ui/PLContentView.h"

class PLGraphArea;
class PLTimelineHeaderView;
class PLUsageDetailView;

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
    /// The same with a view beside the sheet (made by the caller, owned by this view once set), which the
    /// sheet drives as its partner.
    PLContentViewResources(PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent,
        const QString& sheetClass, const QString& viewName, PLContentClientView* partner);

private:
    QString m_viewName;
};

/// The usage views: the usage sheet at the left and, row for row beside it, the usage grid of the detail lines
/// per period of the timescale, scrolling together. Printed through the usage grid.
class PLContentViewUsage : public PLContentViewResources
{
public:
    /// The sheet's rows with the grid's periods; null without a sheet, a timescale or a usage configuration.
    std::unique_ptr<PLPrintView> printView() const override;
    /// The grid beside the sheet; null when the sheet could not be made.
    const PLUsageDetailView* usageDetailView() const { return m_usageView; }
    PLUsageDetailView* usageDetailView() { return m_usageView; }
    /// The graphs under the grid and their legend under the sheet; null without a sheet.
    PLGraphArea* graphArea() const { return m_graphArea; }
    /// The grid's timescale header (its geometry is the printed grid's).
    const PLTimelineHeaderView* usageTimelineView() const;
    /// Adds which of the two views was active: "LeftView" for the sheet, "RightView" for the grid.
    QVariantMap viewState() const override;
    /// Makes the view the state names active again ("LeftView" the sheet, anything else the grid).
    void setViewState(const QVariantMap& state) override;

protected:
    PLContentViewUsage(PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent,
        const QString& sheetClass, const QString& viewName, bool acceptsResourceDrops);

private:
    PLUsageDetailView* m_usageView = nullptr;
    PLGraphArea* m_graphArea = nullptr;
};

/// The task usage view: tasks with their assignment rows, resources dropped onto them over sheet or grid.
class PLContentViewTaskUsage : public PLContentViewUsage
{
public:
    PLContentViewTaskUsage(
        PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent = nullptr);
};

/// The resource usage view: resources with their assignment rows.
class PLContentViewResourceUsage : public PLContentViewUsage
{
public:
    PLContentViewResourceUsage(
        PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent = nullptr);
};
