/*
 * A combo cell that takes its list from its column's outline code table, comparing it with the
 * current list at each update.
 */
#include "grid/cells/PLOutlineCodeGridCell.h"

#include "grid/columns/PLColumnDescription.h"

PLOutlineCodeGridCell::PLOutlineCodeGridCell()
{
    setUsesDataSource(false);
    setIsLookupCombo(false);
    setCompletes(true);
}

std::unique_ptr<PLTextGridCell> PLOutlineCodeGridCell::newCell() const
{
    auto cell = std::make_unique<PLOutlineCodeGridCell>();
    cell->copyComboSettingsFrom(*this);
    return cell;
}

void PLOutlineCodeGridCell::updateItemsIfNeeded()
{
    const PLColumnDescription* column = columnDescription().get();
    const QStringList codes = column ? column->outlineCodeTable().codes() : QStringList();
    QVariantList items;
    items.reserve(codes.size());
    for (const QString& code : codes)
        items.append(code);
    // With an empty table the restriction is lifted, since no typed code could match a list
    // without entries.
    setAcceptsOnlyListEntries(column && column->outlineCodeTable().onlyTableValuesAllowed() && !items.isEmpty());
    // An unchanged table leaves the list as it is and sends no change notice.
    if (items == objectValues())
        return;
    removeAllItems();
    addItemsWithObjectValues(items);
    noteNumberOfItemsChanged();
}
