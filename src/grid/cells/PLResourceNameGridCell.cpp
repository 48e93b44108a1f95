/*
 * Fills a combo list with the project's resource names, optionally only those of one type. The
 * observer is given the notifications that concern the list and a callback that rebuilds at once
 * while the cell has a pop-up. Otherwise updateItemsIfNeeded() rebuilds when the observer is
 * stale. Changing the type or the filter rebuilds immediately.
 */
#include "grid/cells/PLResourceNameGridCell.h"

#include "inspectors/PLInspectorWindowInterface.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"

PLResourceNameGridCell::PLResourceNameGridCell()
    : m_resources({ PLNumberOfResourcesDidChange, PLResourceDidChange, DocumentDidFinishLoading }, [this] {
        if (popup())
            updateResources();
    })
{
    setUsesDataSource(false);
    setCompletes(true);
    setAcceptsOnlyListEntries(true);
}

std::unique_ptr<PLTextGridCell> PLResourceNameGridCell::newCell() const
{
    auto cell = std::make_unique<PLResourceNameGridCell>();
    cell->copyComboSettingsFrom(*this);
    // The fields are set directly because the setters would each rebuild the copy's list.
    cell->m_resourceType = m_resourceType;
    cell->m_filterResources = m_filterResources;
    return cell;
}

void PLResourceNameGridCell::setDocument(PLDocumentInterface* document)
{
    PLComboBoxGridCell::setDocument(document);
    m_resources.setDocument(document);
}

void PLResourceNameGridCell::setResourceType(PLResourceType type)
{
    m_resourceType = type;
    updateResources();
}

void PLResourceNameGridCell::setFilterResources(bool filter)
{
    m_filterResources = filter;
    updateResources();
}

void PLResourceNameGridCell::updateResources()
{
    m_resources.setStale(false);
    QVariantList items;
    // Without a document or project the list ends up empty, and names from an earlier document are
    // removed.
    if (const PLProject* project = document() ? document()->project() : nullptr) {
        for (const auto& resource : project->resourcesSortedByName()) {
            if (!resource || resource->name().isEmpty())
                continue;
            // The type counts only while the filter is on; setResourceType() alone does not narrow
            // the list.
            if (!m_filterResources || resource->type() == m_resourceType)
                items.append(resource->name());
        }
    }
    removeAllItems();
    addItemsWithObjectValues(items);
    noteNumberOfItemsChanged();
}

void PLResourceNameGridCell::updateItemsIfNeeded()
{
    if (m_resources.isStale())
        updateResources();
}
