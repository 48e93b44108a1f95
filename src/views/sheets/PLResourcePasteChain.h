#pragma once

#include "model/entries/PLModelTypes.h"
#include "views/sheets/PLEntryPasteChain.h"

#include <QList>

class PLResource;

/// Writes pasted cell or column values into resources (and, on a usage sheet's assignment rows, into
/// assignments), through the shared paste loop. Names are made unique in the project: resources are assigned
/// by name. A record appended for want of a target row makes a resource of the type of its copied resource;
/// the other new resources are work resources.
class PLResourcePasteChain : public PLEntryPasteChain
{
public:
    struct Settings : PLEntryPasteChain::Settings
    {
        /// The types of the copied resources, one per record; a record past them makes a work resource (the
        /// payload may come from another program with fewer entries than records).
        QList<PLResourceType> copiedTypes;
    };

    /// Starts writing; `finished` runs once at the end with the number of changes. The project is put in
    /// batch mode and an undo group is opened here.
    static std::shared_ptr<PLResourcePasteChain> start(PLProject& project, PLEntryPasteboardData::Payload records,
        const Settings& settings, std::function<void(int64_t changes)> finished = {});

    /// The identifiers a payload may write: known to the resource catalogue and not read-only. Empty for any
    /// other identifier.
    static QString writableResourceColumn(const PLProject& project, const QString& identifier);

private:
    PLResourcePasteChain(PLProject& project, PLEntryPasteboardData::Payload records, const Settings& settings,
        std::function<void(int64_t)> finished);

    std::shared_ptr<PLEntry> ownerAtRow(uint64_t projectRow) const override;
    std::shared_ptr<PLEntry> appendNewOwner(bool ofCopiedKind) override;
    std::shared_ptr<PLEntry> insertNewOwner(uint64_t projectRow) override;
    QString writableColumn(const PLEntry& entry, const QString& identifier) const override;
    QVariant valueToWrite(const PLEntry& entry, const QString& column, const QVariant& value) const override;
    void didChange() override;

    QList<PLResourceType> m_copiedTypes;
};
