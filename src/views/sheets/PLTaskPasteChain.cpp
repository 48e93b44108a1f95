/*
 * Supplies the task side of the shared paste loop: it finds or creates the task for a row,
 * translates column identifiers, and recalculates at the end. Control enters through start, and
 * the base class calls the overrides for each record and value. Values are written as copied,
 * since valueToWrite is not overridden here.
 */
#include "views/sheets/PLTaskPasteChain.h"

#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridColumn.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"

std::shared_ptr<PLTaskPasteChain> PLTaskPasteChain::start(PLProject& project, PLEntryPasteboardData::Payload records,
    const Settings& settings, std::function<void(int64_t)> finished)
{
    std::shared_ptr<PLTaskPasteChain> chain(
        new PLTaskPasteChain(project, std::move(records), settings, std::move(finished)));
    chain->begin();
    return chain;
}

QString PLTaskPasteChain::writableTaskColumn(const PLProject& project, const QString& identifier)
{
    // The name is copied as the plain name; the catalogue knows it as the outline name column.
    const bool name
        = identifier == QLatin1String("PLTaskNameForDisclosure") || identifier == QLatin1String("PLTaskName");
    // Both name identifiers are looked up as the outline column but returned as "PLTaskName", the
    // one the value is written under. Other identifiers come back unchanged.
    const QString catalogued = name ? QStringLiteral("PLTaskNameForDisclosure") : identifier;
    const auto& catalogue = project.taskColumns();
    const PLColumnDescriptionPtr description = catalogue ? catalogue->columnWithIdentifier(catalogued) : nullptr;
    if (!description || description->readOnly())
        return {};
    return name ? QStringLiteral("PLTaskName") : identifier;
}

std::shared_ptr<PLEntry> PLTaskPasteChain::ownerAtRow(uint64_t projectRow) const
{
    return project().taskAtRow(int64_t(projectRow));
}

// The flag is ignored because tasks are created the same way in either case.
std::shared_ptr<PLEntry> PLTaskPasteChain::appendNewOwner(bool)
{
    auto task = PLTask::taskWithProject(&project());
    project().addTask(task);
    // Clearing the null state turns the empty task into a real one.
    task->setIsNull(false);
    return task;
}

std::shared_ptr<PLEntry> PLTaskPasteChain::insertNewOwner(uint64_t projectRow)
{
    if (!project().createTaskAtRow(projectRow))
        return nullptr;
    std::shared_ptr<PLTask> task = project().taskAtRow(int64_t(projectRow));
    // The task is read back by row, which may give null, and the caller then receives null.
    if (task)
        task->setIsNull(false);
    return task;
}

QString PLTaskPasteChain::writableColumn(const PLEntry& entry, const QString& identifier) const
{
    const QString column = writableTaskColumn(project(), identifier);
    if (entry.entryType() == PLEntryType::Assignment && !assignmentTakesColumn(entry, column))
        return {};
    return column;
}

void PLTaskPasteChain::didChange()
{
    // The project is marked before recalcProject runs, and views are told only afterwards, so they
    // read recalculated tasks.
    project().setNeedsRecalc(true);
    project().recalcProject();
    if (PLDocumentInterface* document = project().document())
        document->postNotification(PLNumberOfTasksDidChange);
}
