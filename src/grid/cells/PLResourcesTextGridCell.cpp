/*
 * Offers the project's resource names as completions for a text of several names, without limiting
 * the text to them. The list is rebuilt at once when a watched change arrives while the cell has a
 * pop-up, and otherwise when the list is next needed and the observer is stale.
 */
#include "grid/cells/PLResourcesTextGridCell.h"

#include "inspectors/PLInspectorWindowInterface.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"

PLResourcesTextGridCell::PLResourcesTextGridCell()
    : m_resources({ PLNumberOfResourcesDidChange, PLResourceDidChange, DocumentDidFinishLoading }, [this] {
        if (popup())
            updateResources();
    })
{
    setUsesDataSource(false);
    setIsLookupCombo(false);
    setCompletes(true);
    setWrapsFlag(true);
}

std::unique_ptr<PLTextGridCell> PLResourcesTextGridCell::newCell() const
{
    auto cell = std::make_unique<PLResourcesTextGridCell>();
    cell->copyComboSettingsFrom(*this);
    return cell;
}

void PLResourcesTextGridCell::setDocument(PLDocumentInterface* document)
{
    PLMultiComboBoxCellTextGridCell::setDocument(document);
    // The observer needs the document as well as the base, or the two would follow different
    // projects.
    m_resources.setDocument(document);
}

void PLResourcesTextGridCell::updateResources()
{
    m_resources.setStale(false);
    QVariantList items;
    if (const PLProject* project = document() ? document()->project() : nullptr) {
        items.reserve(project->resources().size());
        // The order matters: completion takes the first name that fits, so of two names with the
        // same beginning the earlier resource wins.
        for (const auto& resource : project->resources()) {
            if (resource && !resource->name().isEmpty())
                items.append(resource->name());
        }
    }
    removeAllItems();
    addItemsWithObjectValues(items);
    noteNumberOfItemsChanged();
}

void PLResourcesTextGridCell::updateItemsIfNeeded()
{
    if (m_resources.isStale())
        updateResources();
}
