#pragma once

#include "views/sheets/PLEntryPasteChain.h"

/// Writes pasted cell or column values into tasks (and, on a usage sheet's assignment rows, into
/// assignments), through the shared paste loop; new tasks are empty tasks made real, and the end recalculates
/// and tells the views the tasks changed.
class PLTaskPasteChain : public PLEntryPasteChain
{
public:
    using Settings = PLEntryPasteChain::Settings;

    /// Starts writing; `finished` runs once at the end with the number of changes. The project is put in
    /// batch mode and an undo group is opened here (undo manager may be null).
    static std::shared_ptr<PLTaskPasteChain> start(PLProject& project, PLEntryPasteboardData::Payload records,
        const Settings& settings, std::function<void(int64_t changes)> finished = {});

    /// The identifiers a payload may write: known to the task catalogue and not read-only; the outline name
    /// column stands for the name. Empty for any other identifier.
    static QString writableTaskColumn(const PLProject& project, const QString& identifier);

private:
    using PLEntryPasteChain::PLEntryPasteChain;

    std::shared_ptr<PLEntry> ownerAtRow(uint64_t projectRow) const override;
    std::shared_ptr<PLEntry> appendNewOwner(bool ofCopiedKind) override;
    std::shared_ptr<PLEntry> insertNewOwner(uint64_t projectRow) override;
    QString writableColumn(const PLEntry& entry, const QString& identifier) const override;
    void didChange() override;
};
