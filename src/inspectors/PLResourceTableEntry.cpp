/*
 * Turns a list of resources into grouped, searchable rows. sortedByName drops null entries and
 * orders the rest; entriesForResources then makes one pass and opens a group when the initial
 * changes, so it relies on that order: Adam, Bob, Anna would produce two A groups.
 */
#include "inspectors/PLResourceTableEntry.h"

#include "model/resources/PLResource.h"

#include <algorithm>

QList<std::shared_ptr<PLResource>> PLResourceTableEntry::sortedByName(
    const QList<std::shared_ptr<PLResource>>& resources)
{
    QList<std::shared_ptr<PLResource>> sorted;
    for (const auto& resource : resources) {
        if (resource)
            sorted.append(resource);
    }
    // The stable sort keeps resources whose names differ only in case in their incoming order.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const auto& a, const auto& b) { return QString::compare(a->name(), b->name(), Qt::CaseInsensitive) < 0; });
    return sorted;
}

QList<PLResourceTableEntry> PLResourceTableEntry::entriesForResources(
    const QList<std::shared_ptr<PLResource>>& sortedResources, const QString& searchText)
{
    QList<PLResourceTableEntry> rows;
    QList<std::shared_ptr<PLResource>> unnamed;
    QString letter;
    for (const auto& resource : sortedResources) {
        if (!resource)
            continue;
        const QString& name = resource->name();
        if (!searchText.isEmpty() && !name.contains(searchText, Qt::CaseInsensitive))
            continue;
        if (name.isEmpty()) {
            // An empty name has no initial: such resources come last, under a group of their own.
            unnamed.append(resource);
            continue;
        }
        // A character outside the basic plane takes two UTF-16 units; cutting after one would
        // leave half a character as the caption.
        const QString initial = name.left(name.at(0).isHighSurrogate() ? 2 : 1).toUpper();
        if (initial != letter) {
            rows.append({ true, initial, nullptr });
            letter = initial;
        }
        rows.append({ false, name, resource });
    }
    if (!unnamed.isEmpty()) {
        rows.append({ true, unnamedGroupCaption, nullptr });
        for (const auto& resource : unnamed)
            rows.append({ false, QString(), resource });
    }
    return rows;
}
