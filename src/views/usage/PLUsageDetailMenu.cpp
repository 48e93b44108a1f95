/*
 * Builds the items of a menu from the column catalogue and flips one line in the display
 * configuration. Nothing is kept between calls, so the items must be built again after a toggle
 * for their check marks to be right.
 */
#include "views/usage/PLUsageDetailMenu.h"

#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"

QList<PLUsageDetailMenuItem> PLUsageDetailMenu::items(const PLUsageViewDisplayConfig& config)
{
    const QStringList shown = config.detailColumnIdentifiers();
    const auto& catalogue = PLGridAssignmentColumns::detailUsageColumns();
    QList<PLUsageDetailMenuItem> result;
    for (const QString& identifier : PLGridAssignmentColumns::detailUsageColumnNames()) {
        PLUsageDetailMenuItem item;
        const PLColumnDescriptionPtr column = catalogue.value(identifier);
        // A catalogue name without a column description stands for a separator, whose identifier
        // and caption stay empty.
        if (!column) {
            item.separator = true;
        } else {
            item.identifier = identifier;
            item.caption = column->caption();
            item.checked = shown.contains(identifier);
        }
        result.append(item);
    }
    return result;
}

bool PLUsageDetailMenu::toggle(PLUsageViewDisplayConfig& config, const QString& identifier)
{
    const PLColumnDescriptionPtr column = PLGridAssignmentColumns::detailUsageColumns().value(identifier);
    if (!column)
        return false;
    // The configuration may refuse a change, so the answer comes from comparing its lines with
    // this earlier copy.
    const QStringList before = config.detailColumnIdentifiers();
    if (before.contains(identifier))
        config.removeDetailColumn(column);
    else
        config.addDetailColumn(column);
    return config.detailColumnIdentifiers() != before;
}
