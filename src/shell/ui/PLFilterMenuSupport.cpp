/*
 * Builds the filter menu from a project's filters and carries out the choice of an item. A chosen
 * item's tag goes to performTag, which clears the filter, looks one up by name, reapplies the
 * current one or opens the editor. Applying either stores the filter's name in the current view's
 * configuration or opens a sheet for its values. These paths end in whenSheetEnds, so a caller's
 * didEnd also runs when there was nothing to do.
 */
#include "shell/ui/PLFilterMenuSupport.h"

#include "dialogs/ui/PLFilterEditSheetController.h"
#include "dialogs/ui/PLFilterParamSheetController.h"
#include "filters/PLFilterDescription.h"
#include "model/project/PLProject.h"
#include "platform/PLCommandId.h"
#include "platform/PLLocalizedString.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace {

QString filterMenuText(const char* key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QLatin1String(key));
}

// The sort is stable, so filters with equal titles keep the project's order.
void sortFiltersByTitle(QList<std::shared_ptr<PLFilterDescription>>& filters)
{
    std::stable_sort(
        filters.begin(), filters.end(), [](const auto& a, const auto& b) { return a->compareTitle(*b) < 0; });
}

/// Runs `didEnd` when the sheet ends, or at once when no sheet opened.
void whenSheetEnds(QDialog* sheet, const std::function<void()>& didEnd)
{
    if (!didEnd)
        return;
    // The sheet is also the connection's context, so the copied callback is released with the
    // sheet. It runs for accepted and rejected sheets alike, since the result code is ignored.
    if (sheet)
        QObject::connect(sheet, &QDialog::finished, sheet, [didEnd](int) { didEnd(); });
    else
        didEnd();
}

} // namespace

namespace PLFilterMenuSupport {

// Both output lists must exist. They are emptied first, so without a project the caller gets two
// empty lists rather than old entries.
void filtersOfCurrentView(const PLProject* project, QList<std::shared_ptr<PLFilterDescription>>* standard,
    QList<std::shared_ptr<PLFilterDescription>>* custom)
{
    standard->clear();
    custom->clear();
    if (!project)
        return;
    for (const auto& filter : project->filters())
        (filter->isCustom() ? custom : standard)->append(filter);
    sortFiltersByTitle(*standard);
    sortFiltersByTitle(*custom);
}

void fillFilterMenu(QMenu* menu, const PLProject* project)
{
    if (!menu)
        return;
    // Clearing first lets the same menu be filled again without doubling its items.
    menu->clear();
    QList<std::shared_ptr<PLFilterDescription>> standard;
    QList<std::shared_ptr<PLFilterDescription>> custom;
    filtersOfCurrentView(project, &standard, &custom);
    const auto current = project ? project->currentFilter() : nullptr;
    const auto addFilterItems = [&](const QList<std::shared_ptr<PLFilterDescription>>& filters) {
        for (const auto& filter : filters) {
            QAction* item = PLMenuItemInfo::addItem(menu, filter->title(), PLCommandId::OnFilterClicked, FilterTag);
            // The item carries the name, not the filter itself; performTag uses that name to find
            // the filter in the project again.
            PLMenuItemInfo::setRepresentedObject(item, filter->name());
            item->setCheckable(true);
            // Compares shared pointers, so the check mark needs currentFilter() to be the same
            // object as the list's entry, not just one of equal name.
            item->setChecked(filter == current);
        }
    };
    QAction* none = PLMenuItemInfo::addItem(menu, filterMenuText("NoneFilter"), PLCommandId::OnFilterClicked, NoneTag);
    none->setCheckable(true);
    // Without a project there is no current filter either, so this item is the checked one.
    none->setChecked(!current);
    menu->addSeparator();
    addFilterItems(standard);
    if (!custom.isEmpty()) {
        menu->addSeparator();
        addFilterItems(custom);
    }
    menu->addSeparator();
    PLMenuItemInfo::addItem(menu, filterMenuText("ReapplyFilter"), PLCommandId::OnFilterClicked, ReapplyTag);
    PLMenuItemInfo::addItem(menu, filterMenuText("ManageCustomFilters"), PLCommandId::OnFilterClicked, ManageTag);
}

void applyFilter(PLProject* project, const std::shared_ptr<PLFilterDescription>& filter, QWidget* window,
    const std::function<void()>& didEnd)
{
    PLContentViewDisplayConfig* config = project ? project->currentConfig() : nullptr;
    // Nothing can be applied without a view configuration or a filter, but didEnd still runs so
    // that the caller can restore its display.
    if (!config || !filter) {
        whenSheetEnds(nullptr, didEnd);
        return;
    }
    // On this path the filter name isn't set here; the sheet gets the project and filter, and
    // didEnd waits until it finishes.
    if (filter->needsParamEntry()) {
        whenSheetEnds(PLFilterParamSheetController::runModalSheetWithProject(project, filter, window), didEnd);
        return;
    }
    config->setCurrentFilterName(filter->name());
    whenSheetEnds(nullptr, didEnd);
}

void reapplyFilter(PLProject* project, QWidget* window, const std::function<void()>& didEnd)
{
    // With no current filter this passes null, and applyFilter then only runs didEnd.
    applyFilter(project, project ? project->currentFilter() : nullptr, window, didEnd);
}

void manageFilters(PLProject* project, QWidget* window, const std::function<void()>& didEnd)
{
    whenSheetEnds(PLFilterEditSheetController::runModalSheetWithProject(project, window), didEnd);
}

void performTag(
    PLProject* project, qint64 tag, const QString& filterName, QWidget* window, const std::function<void()>& didEnd)
{
    PLContentViewDisplayConfig* config = project ? project->currentConfig() : nullptr;
    switch (tag) {
    case NoneTag:
        // An empty name stands for no filter.
        if (config)
            config->setCurrentFilterName(QString());
        whenSheetEnds(nullptr, didEnd);
        break;
    case FilterTag: {
        // Stays null when no filter has the name, for instance one removed since the menu was
        // filled; applyFilter then changes nothing. If several share the name, the last one wins,
        // because the loop runs to the end.
        std::shared_ptr<PLFilterDescription> filter;
        if (project) {
            for (const auto& candidate : project->filters()) {
                if (candidate->name() == filterName)
                    filter = candidate;
            }
        }
        applyFilter(project, filter, window, didEnd);
        break;
    }
    case ReapplyTag:
        reapplyFilter(project, window, didEnd);
        break;
    case ManageTag:
        manageFilters(project, window, didEnd);
        break;
    default:
        // An unknown tag changes nothing but still reports the end.
        whenSheetEnds(nullptr, didEnd);
        break;
    }
}

} // namespace PLFilterMenuSupport
