#pragma once

#include "grid/cells/PLCellListObserver.h"
#include "grid/cells/PLMultiComboBoxCellTextGridCell.h"

/// The resource names of a task ("Bob; Alice[50%]"): typed freely, completed against the names of the
/// project's resources in project order.
class PLResourcesTextGridCell : public PLMultiComboBoxCellTextGridCell
{
public:
    PLResourcesTextGridCell();
    QString className() const override { return QStringLiteral("PLResourcesTextGridCell"); }

    void setDocument(PLDocumentInterface* document) override;
    /// Builds the list again now.
    void updateResources();

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override;
    void updateItemsIfNeeded() override;

private:
    PLCellListObserver m_resources;
};
