// The project's task and resource filters: the standard ones, the current one, and the exchange of the whole
// set with undo that the filter editor uses.

#include "filters/PLFilterDescription.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLScopedSwitches.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <algorithm>

namespace {

/// Clears the view's filter name without undo or notification of its own.
void clearFilterNameSilently(PLContentViewDisplayConfig& config)
{
    PLQuietScope quiet(config);
    config.setCurrentFilterName(QString());
}

} // namespace

// Rebuilds both maps from nothing, so custom filters are dropped too. The key is the filter's
// name, by which views refer to it.
void PLProject::initStandardFilters()
{
    m_taskFilters.clear();
    m_resourceFilters.clear();
    for (const QString& name : PLFilterDescription::standardTaskFilterNames())
        m_taskFilters.insert(name, PLFilterDescription::standardFilterWithName(name, this));
    for (const QString& name : PLFilterDescription::standardResourceFilterNames())
        m_resourceFilters.insert(name, PLFilterDescription::standardFilterWithName(name, this));
}

// Which map is listed depends on the current view's filter type. The values come in the order of
// their names, as QMap sorts by key.
QList<std::shared_ptr<PLFilterDescription>> PLProject::filters() const
{
    const PLContentViewDisplayConfig* config = currentConfig();
    if (!config)
        return {};
    if (config->filterType() == PLTaskFilterType)
        return m_taskFilters.values();
    if (config->filterType() == PLResourceFilterType)
        return m_resourceFilters.values();
    return {};
}

// Null means no view, a view of another type, or a name the map does not hold; filtersDidChange
// tells the last case apart by looking at the name itself.
std::shared_ptr<PLFilterDescription> PLProject::currentFilter() const
{
    const PLContentViewDisplayConfig* config = currentConfig();
    if (!config)
        return nullptr;
    if (config->filterType() == PLTaskFilterType)
        return m_taskFilters.value(config->currentFilterName());
    if (config->filterType() == PLResourceFilterType)
        return m_resourceFilters.value(config->currentFilterName());
    return nullptr;
}

// Compares names only, not filter types, and skips null entries in the list.
bool PLProject::arrayContainsFilter(
    const QList<std::shared_ptr<PLFilterDescription>>& filters, const PLFilterDescription& filter)
{
    return std::any_of(filters.begin(), filters.end(),
        [&filter](const auto& other) { return other && other->name() == filter.name(); });
}

void PLProject::currentFilterDidChange()
{
    const PLContentViewDisplayConfig* config = currentConfig();
    if (!config)
        return;
    if (config->filterType() == PLTaskFilterType)
        applyTaskFilter();
    else if (config->filterType() == PLResourceFilterType)
        applyResourceFilter();
}

// Makes both maps match the given list: unwanted filters are removed, known ones updated in place
// and new ones added. The inverse calls this same method with the former set, so undoing it can
// register a redo in turn.
void PLProject::updateFiltersWithFiltersInArray(const QList<std::shared_ptr<PLFilterDescription>>& filters)
{
    const QList<std::shared_ptr<PLFilterDescription>> taskFilters = m_taskFilters.values();
    const QList<std::shared_ptr<PLFilterDescription>> resourceFilters = m_resourceFilters.values();
    if (m_registerUndo) {
        QList<std::shared_ptr<PLFilterDescription>> present;
        present.reserve(taskFilters.size() + resourceFilters.size());
        for (const auto* list : { &taskFilters, &resourceFilters }) {
            // Copies are needed because updateData below changes the present objects in place;
            // shared pointers would give undo the edited contents.
            for (const auto& filter : *list)
                present.append(filter->copy());
        }
        registerInverse([present](PLProject& project) { project.updateFiltersWithFiltersInArray(present); },
            QStringLiteral("PLUndoActionProjectFilters"));
    }

    // Filters that are no longer wanted go; the view that applied one of them shows every row again.
    PLContentViewDisplayConfig* config = currentConfig();
    bool cleared = false;
    auto removeUnwanted = [&](const QList<std::shared_ptr<PLFilterDescription>>& present, int32_t filterType,
                              QMap<QString, std::shared_ptr<PLFilterDescription>>& dictionary) {
        // Walks the list taken beforehand, not the map, since the map loses entries in this loop.
        for (const auto& filter : present) {
            if (arrayContainsFilter(filters, *filter))
                continue;
            if (config && config->filterType() == filterType && config->currentFilterName() == filter->name()) {
                clearFilterNameSilently(*config);
                cleared = true;
            }
            dictionary.remove(filter->name());
        }
    };
    removeUnwanted(taskFilters, PLTaskFilterType, m_taskFilters);
    removeUnwanted(resourceFilters, PLResourceFilterType, m_resourceFilters);

    for (const auto& filter : filters) {
        // The name is the map key, so a filter without one cannot be stored.
        if (!filter || filter->name().isEmpty())
            continue;
        auto& dictionary = filter->filterType() == PLTaskFilterType ? m_taskFilters : m_resourceFilters;
        // A filter that is already there keeps its object, which views may hold.
        if (const auto existing = dictionary.value(filter->name()))
            existing->updateData(*filter);
        else
            dictionary.insert(filter->name(), filter);
    }

    // The current filter may have kept its name but changed its conditions, so the rows are
    // refreshed whenever there is one. If the view's filter was removed, currentFilter() is null
    // by now and only the cleared flag causes the refresh that shows all rows.
    const bool currentChanged = currentFilter() || cleared;
    if (currentChanged)
        currentFilterDidChange();
    // m_notify holds back only the notifications; the rows have been refreshed either way.
    if (m_notify) {
        postNotification(PLNumberOfFiltersDidChange);
        if (currentChanged)
            postNotification(PLCurrentFilterDidChange);
    }
}

// Brings the view in line after the maps were changed elsewhere, and registers no undo. An
// existing current filter is applied again, a name whose filter is gone is cleared, and a view
// without a filter name keeps its rows.
void PLProject::filtersDidChange()
{
    PLContentViewDisplayConfig* config = currentConfig();
    const bool hasCurrent = currentFilter() != nullptr;
    bool changed = false;
    if (hasCurrent) {
        currentFilterDidChange();
    } else if (config && !config->currentFilterName().isEmpty()) {
        // The editor deleted the filter the view applied.
        clearFilterNameSilently(*config);
        currentFilterDidChange();
        changed = true;
    }
    if (m_notify) {
        postNotification(PLNumberOfFiltersDidChange);
        if (hasCurrent || changed)
            postNotification(PLCurrentFilterDidChange);
    }
}

// Resource rows

void PLProject::updateResourceIds()
{
    for (qsizetype index = 0; index < m_resources.size(); ++index)
        m_resources[index]->setResourceId(index);
}

// Rebuilds the visible rows from the full list. Ids are assigned before filtering, so hidden
// resources keep theirs: if the second of three is filtered out, the visible ids are 0 and 2.
void PLProject::applyResourceFilter()
{
    updateResourceIds();
    std::shared_ptr<PLFilterDescription> filter = currentFilter();
    // currentFilter() follows the view's type and can return a task filter, which must not judge
    // resources; all of them are shown then.
    if (filter && filter->filterType() == PLTaskFilterType)
        filter.reset();
    // The filter's parameters have to be loaded before the first resource is tested.
    if (filter)
        filter->loadParamData(m_filterValues, m_currentViewName);
    m_visibleResources.clear();
    for (const auto& resource : std::as_const(m_resources)) {
        if (!filter || filter->isPassedByEntry(*resource))
            m_visibleResources.append(resource);
    }
    // Sorts only the visible rows; the order of m_resources, and with it the ids, stays.
    sortVisibleResources(resourceRowSortKeys());
}
