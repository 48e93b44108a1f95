/*
 * Supplies the resource side of the shared paste loop: finding or making the resource for a row,
 * choosing the column and value to write, and finishing the project afterwards. The static start
 * function builds the chain and runs it; the base class then calls the private overrides as it
 * moves through the records. Besides what the base keeps, the only state is the list of copied
 * types, looked up by record index.
 */
#include "views/sheets/PLResourcePasteChain.h"

#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridColumn.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"

namespace {

const QString kResourceNameColumn = QStringLiteral("PLResourceName");

} // namespace

PLResourcePasteChain::PLResourcePasteChain(PLProject& project, PLEntryPasteboardData::Payload records,
    const Settings& settings, std::function<void(int64_t)> finished)
    : PLEntryPasteChain(project, std::move(records), settings, std::move(finished))
    , m_copiedTypes(settings.copiedTypes)
{ }

std::shared_ptr<PLResourcePasteChain> PLResourcePasteChain::start(PLProject& project,
    PLEntryPasteboardData::Payload records, const Settings& settings, std::function<void(int64_t)> finished)
{
    // The shared pointer must own the chain before begin runs, because the base uses
    // shared_from_this and the overrides cannot be reached from the base constructor. If all
    // answers come at once, the chain is already finished when start returns.
    std::shared_ptr<PLResourcePasteChain> chain(
        new PLResourcePasteChain(project, std::move(records), settings, std::move(finished)));
    chain->begin();
    return chain;
}

QString PLResourcePasteChain::writableResourceColumn(const PLProject& project, const QString& identifier)
{
    const auto& catalogue = project.resourceColumns();
    const PLColumnDescriptionPtr description = catalogue ? catalogue->columnWithIdentifier(identifier) : nullptr;
    if (!description || description->readOnly())
        return {};
    return identifier;
}

std::shared_ptr<PLEntry> PLResourcePasteChain::ownerAtRow(uint64_t projectRow) const
{
    return project().resourceAtRow(int64_t(projectRow));
}

std::shared_ptr<PLEntry> PLResourcePasteChain::appendNewOwner(bool ofCopiedKind)
{
    // Appended with its own undo record: undoing the paste takes it away again.
    const qsizetype record = recordIndex();
    // The index is checked against the list: with three records and two types, the third record
    // (index 2) becomes a work resource.
    const PLResourceType type
        = ofCopiedKind && record < m_copiedTypes.size() ? m_copiedTypes.at(record) : PLResourceType::Work;
    return project().createResourceOfType(type);
}

std::shared_ptr<PLEntry> PLResourcePasteChain::insertNewOwner(uint64_t projectRow)
{
    if (!project().createResources(1, PLResourceType::Work, int64_t(projectRow)))
        return nullptr;
    // The creation call is used only as a success test, so the new resource is fetched from the
    // row it was inserted at.
    return project().resourceAtRow(int64_t(projectRow));
}

QString PLResourcePasteChain::writableColumn(const PLEntry& entry, const QString& identifier) const
{
    // The catalogue test applies to assignments too, so an assignment takes a column only if it
    // passes both tests.
    const QString column = writableResourceColumn(project(), identifier);
    if (entry.entryType() == PLEntryType::Assignment && !assignmentTakesColumn(entry, column))
        return {};
    return column;
}

QVariant PLResourcePasteChain::valueToWrite(const PLEntry& entry, const QString& column, const QVariant& value) const
{
    // Names stay unique in both forms: resources are assigned by name.
    const auto* resource = dynamic_cast<const PLResource*>(&entry);
    if (column != kResourceNameColumn || !resource)
        return value;
    const QString name = value.toString();
    // A name differing from the resource's own only in case is written as copied, so pasting
    // "ANNA" onto "Anna" changes the case without going through the uniqueness step.
    if (name.compare(resource->name(), Qt::CaseInsensitive) == 0)
        return value;
    return project().validResourceNameWithName(name);
}

// The recalculation comes before the filter, so the filter works on current values, and the
// notification comes last, when the visible rows are settled.
void PLResourcePasteChain::didChange()
{
    project().setNeedsRecalc(true);
    project().recalcProject();
    project().applyResourceFilter();
    if (PLDocumentInterface* document = project().document())
        document->postNotification(PLNumberOfResourcesDidChange);
}
