/*
 * Flattens the cell styles of a style into the rows of a list. Column styles are first dealt into
 * three buckets by the kind of column their key belongs to, and the buckets are then sorted and
 * appended behind their headings. The number of the kind indexes the column sets, the buckets and
 * the headings alike, so the three arrays must keep the same order as PLColumnStyleGroup.
 */
#include "format/PLCellStyleTableItem.h"

#include "format/PLStyleEditRules.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyle.h"

#include <algorithm>

PLCellStyleTableItem::PLCellStyleTableItem(bool isGroup, const QString& columnNameKey, const QString& displayString,
    const std::shared_ptr<PLCellStyle>& cellStyle)
    : m_isGroup(isGroup)
    , m_columnNameKey(columnNameKey)
    , m_displayString(displayString)
    , m_cellStyle(cellStyle)
{ }

QList<PLCellStyleTableItem> PLCellStyleTableItem::itemsForStyle(const PLStyle& style)
{
    const auto localizable = [](const char* key) {
        return PLLocalizedString(QStringLiteral("LocalizableStrings"), QString::fromLatin1(key));
    };
    QList<PLCellStyleTableItem> items;
    // A reservation, not a limit: the list grows if a style has more rows.
    items.reserve(100);
    items.append(
        PLCellStyleTableItem(false, QStringLiteral("PLStandardColumn"), localizable("Standard"), style.cellStyle()));
    items.append(PLCellStyleTableItem(false, QStringLiteral("PLUsageDetailColumn"),
        PLLocalizedString(QStringLiteral("PLFormatPopovers"), QStringLiteral("PLTextStyleUsageDetails")),
        style.usageDetailStyle()));

    // Without a project the three column sets are null, and the rows below show their keys as
    // titles.
    const PLProject* project = style.project();
    const PLGridColumn* columnSets[3] = { project ? project->taskColumns().get() : nullptr,
        project ? project->resourceColumns().get() : nullptr, project ? project->assignmentColumns().get() : nullptr };
    QList<PLCellStyleTableItem> groups[3];
    for (auto it = style.columnStyles().cbegin(); it != style.columnStyles().cend(); ++it) {
        const PLColumnStyleGroup group = plColumnStyleGroup(it.key());
        // This must come before the casts to int, as the arrays have places for the three real
        // kinds alone.
        if (group == PLColumnStyleGroup::None)
            continue;
        const PLGridColumn* columns = columnSets[int(group)];
        const PLColumnDescriptionPtr column = columns ? columns->columns().value(it.key()) : nullptr;
        // A column the project no longer describes still shows something to select and remove.
        const QString title = column ? column->localizedTitle() : it.key();
        groups[int(group)].append(PLCellStyleTableItem(false, it.key(), title, it.value()));
    }
    const char* headings[3] = { "Task Columns", "Resource Columns", "Assignment Columns" };
    for (int group = 0; group < 3; ++group) {
        if (groups[group].isEmpty())
            continue;
        // A heading has an empty key and a null cell style, so check isGroup before using either.
        items.append(PLCellStyleTableItem(true, QString(), localizable(headings[group]), nullptr));
        // The comparison goes by character code, so "Zeta" comes before "alpha". Rows with equal
        // text keep the order in which the style lists its columns.
        std::stable_sort(groups[group].begin(), groups[group].end());
        items.append(groups[group]);
    }
    return items;
}
