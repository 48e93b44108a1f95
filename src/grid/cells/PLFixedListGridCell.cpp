/*
 * Fills a lookup combo once, at construction, with the localized texts of the given keys, keeping
 * their order so item and key indexes match.
 */
#include "grid/cells/PLFixedListGridCell.h"

#include "platform/PLLocalizedString.h"

PLFixedListGridCell::PLFixedListGridCell(const QString& table, const QStringList& keys)
    : m_keys(keys)
{
    setUsesDataSource(false);
    setCompletes(true);
    setIsLookupCombo(true);
    QVariantList items;
    items.reserve(keys.size());
    for (const QString& key : keys)
        items.append(PLLocalizedString(table, key));
    addItemsWithObjectValues(items);
}
