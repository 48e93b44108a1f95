#pragma once

#include "grid/cells/PLCellListObserver.h"
#include "grid/cells/PLComboBoxGridCell.h"
#include "model/entries/PLModelTypes.h"

/// The name of a resource of the project, picked from the names sorted alphabetically; only a listed name is
/// accepted, stored as the list spells it. The list may be limited to one resource type.
class PLResourceNameGridCell : public PLComboBoxGridCell
{
public:
    PLResourceNameGridCell();
    QString className() const override { return QStringLiteral("PLResourceNameGridCell"); }

    void setDocument(PLDocumentInterface* document) override;
    PLResourceType resourceType() const { return m_resourceType; }
    void setResourceType(PLResourceType type);
    bool filterResources() const { return m_filterResources; }
    void setFilterResources(bool filter);
    /// Builds the list again now.
    void updateResources();

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override;
    void updateItemsIfNeeded() override;

private:
    PLCellListObserver m_resources;
    PLResourceType m_resourceType = PLResourceType::Work;
    bool m_filterResources = false;
};
