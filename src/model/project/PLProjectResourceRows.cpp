/*
 * Works on two lists that can differ in order and length: m_resources, where a place is an index,
 * and m_visibleResources, where it is a row. sortResources changes the first, then drops the
 * look-up and runs the filter again so that the rows follow; sortVisibleResources changes the
 * second alone and leaves no undo step. Both sort through sortResourceList, so the same keys mean
 * the same order in either.
 */
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectLookups.h"
#include "model/resources/PLResource.h"
#include "platform/PLIndexSet.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <algorithm>

// The project's resource rows: look-ups on the resource list and the rows, the permanent sort of the list
// (with undo) and the sort of the rows by the current view's keys.

namespace {

const QString PLUndoActionSortResources = QStringLiteral("PLUndoActionSortResources");

// Without keys the resources are ordered by ascending id, which is also how a view without an
// order of its own is sorted.
QStringList resourceSortKeysOrDefault(const QStringList& keys)
{
    return keys.isEmpty() ? QStringList { QStringLiteral("PLResourceId|asc") } : keys;
}

void sortResourceList(QList<std::shared_ptr<PLResource>>& list, const QStringList& keys)
{
    const QStringList sortKeys = resourceSortKeysOrDefault(keys);
    // The default order is the numbering, which every rebuild of the rows already follows.
    if (sortKeys.size() == 1
        && (sortKeys.first() == QLatin1String("PLResourceId|asc")
            || sortKeys.first() == QLatin1String("PLResourceId"))) {
        // A list that is in order already is left alone, so the usual case costs one pass and no
        // sort.
        if (!std::is_sorted(list.begin(), list.end(),
                [](const auto& left, const auto& right) { return left->resourceId() < right->resourceId(); })) {
            std::stable_sort(list.begin(), list.end(),
                [](const auto& left, const auto& right) { return left->resourceId() < right->resourceId(); });
        }
        return;
    }
    // Resources that compare equal keep their order.
    std::stable_sort(list.begin(), list.end(),
        [&sortKeys](const std::shared_ptr<PLResource>& left, const std::shared_ptr<PLResource>& right) {
            return left->compareColumnNames(sortKeys, *right) < 0;
        });
}

} // namespace

// Tells the name look-up about the change; without it, searches by name would go on with the old
// one.
void PLProject::resourceWasRenamed(const QString& from, const QString& to)
{
    m_lookups->resourceNames.renamed(from, to);
}

std::shared_ptr<PLResource> PLProject::resourceAtIndex(int64_t index) const
{
    return index >= 0 && index < m_resources.size() ? m_resources[index] : nullptr;
}

// Compares pointers, so a copy with the same UID is not found. The search runs through the list
// and takes longer the further back the resource is.
uint64_t PLProject::indexOfResource(const PLResource* resource) const
{
    for (qsizetype index = 0; index < m_resources.size(); ++index) {
        if (m_resources[index].get() == resource)
            return uint64_t(index);
    }
    return PLNotFound;
}

// Sorts a copy; the order of the project and its rows stay as they are.
QList<std::shared_ptr<PLResource>> PLProject::resourcesSortedByName() const
{
    QList<std::shared_ptr<PLResource>> sorted = m_resources;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const std::shared_ptr<PLResource>& left, const std::shared_ptr<PLResource>& right) {
            return left->compareName(*right) < 0;
        });
    return sorted;
}

std::shared_ptr<PLResource> PLProject::resourceAtRow(int64_t row) const
{
    return row >= 0 && row < m_visibleResources.size() ? m_visibleResources[row] : nullptr;
}

uint64_t PLProject::rowForResource(const PLResource* resource) const
{
    for (qsizetype row = 0; row < m_visibleResources.size(); ++row) {
        if (m_visibleResources[row].get() == resource)
            return uint64_t(row);
    }
    return PLNotFound;
}

void PLProject::sortResources(const QStringList& sortKeys)
{
    // The view's own sort order goes first, as resourceRowSortKeys would otherwise keep returning
    // it and the rows would not show the new order of the list.
    if (PLContentViewDisplayConfig* config = currentConfig())
        config->clearOrderBy();
    if (m_registerUndo) {
        // The list is captured before the sort. It holds shared pointers, so the step remembers
        // the order and not the state of the resources.
        registerInverse([previous = m_resources](PLProject& project) { project.undoSortResources(previous); },
            PLUndoActionSortResources);
    }
    QList<std::shared_ptr<PLResource>> sorted = m_resources;
    sortResourceList(sorted, sortKeys);
    m_resources = sorted;
    m_lookups->resources.invalidate();
    applyResourceFilter();
    if (m_notify)
        postNotification(PLNumberOfResourcesDidChange);
}

// Swaps the whole list for the recorded one and registers the present one, which makes the same
// method undo and redo. That fits as long as both lists hold the same resources, which holds when
// steps are undone in reverse order.
void PLProject::undoSortResources(const QList<std::shared_ptr<PLResource>>& previous)
{
    registerInverse([present = m_resources](PLProject& project) { project.undoSortResources(present); });
    m_resources = previous;
    m_lookups->resources.invalidate();
    applyResourceFilter();
    postNotification(PLNumberOfResourcesDidChange);
}

void PLProject::sortVisibleResources(const QStringList& sortKeys)
{
    sortResourceList(m_visibleResources, sortKeys);
}

// An empty result stands for the default order by id; it comes from a missing view configuration,
// one without tables or one without sort keys.
QStringList PLProject::resourceRowSortKeys() const
{
    const PLContentViewDisplayConfig* config = currentConfig();
    return config && config->hasTables() ? config->orderByColumnNames() : QStringList();
}

// Runs the filter again to rebuild the rows; no filter setting is changed here.
void PLProject::removeFilterForResources()
{
    applyResourceFilter();
}

void PLProject::resourceOrderDidChange()
{
    // Sorts the present rows in place without running the filter, so the same resources stay
    // visible.
    sortVisibleResources(resourceRowSortKeys());
    if (m_notify)
        postNotification(PLNumberOfResourcesDidChange, { { PLActionKey, QStringLiteral("delete") } });
}
