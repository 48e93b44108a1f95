#pragma once

#include <QList>
#include <QString>

#include <memory>

class PLResource;

/// A row of the resource import popover: a group row with the initial letter, or a resource.
class PLResourceTableEntry
{
public:
    /// The group of resources without a name, listed after the letters.
    static inline const QString unnamedGroupCaption = QStringLiteral("#");

    bool isGroup = false;
    QString caption;
    std::shared_ptr<PLResource> resource;

    /// The resources in name order, ignoring case.
    static QList<std::shared_ptr<PLResource>> sortedByName(const QList<std::shared_ptr<PLResource>>& resources);
    /// The rows for resources in name order whose name contains the search text (ignoring case; all for an
    /// empty text): a group row before each new initial (in upper case), each resource after its group.
    static QList<PLResourceTableEntry> entriesForResources(
        const QList<std::shared_ptr<PLResource>>& sortedResources, const QString& searchText);
};
