#include "views/sheets/PLResourcePasteChain.h"

#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridColumn.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "model/PLColumnPasteboardData.h"
#include "model/PLDocumentInterface.h"
#include "model/PLModelNotifications.h"
#include "model/PLProject.h"
#include "model/PLResource.h"
#include "platform/PLUndoManager.h"

#include <algorithm>

namespace {

PLUndoManager* resourcePasteUndoManager(PLProject& project)
{
    return project.document() ? project.document()->undoManager() : nullptr;
}

/// The first index of the set after `index`; `PLNotFound` when none.
uint64_t resourcePasteIndexAfter(const PLIndexSet& set, uint64_t index)
{
    const auto& ranges = set.ranges();
    const auto it = std::upper_bound(ranges.begin(), ranges.end(), index,
        [](uint64_t value, const PLIndexSet::Range& range) { return value < range.end() - 1; });
    if (it == ranges.end())
        return PLNotFound;
    return std::max(it->location, index + 1);
}

void setResourcePasteBatch(PLProject& project, bool on)
{
    project.setMultipleTasks(on);
    project.setMultipleResources(on);
    project.setMultipleAssignments(on);
    project.setNotify(!on);
}

const QString kResourceNameColumn = QStringLiteral("PLResourceName");

} // namespace

PLResourcePasteChain::PLResourcePasteChain(PLProject& project, PLEntryPasteboardData::Payload records,
    const Settings& settings, std::function<void(int64_t)> finished)
    : m_project(project)
    , m_records(std::move(records))
    , m_settings(settings)
    , m_finishedHandler(std::move(finished))
    , m_row(settings.row)
    , m_alternate(settings.below)
    , m_updateCount(settings.updateCount)
{ }

std::shared_ptr<PLResourcePasteChain> PLResourcePasteChain::start(PLProject& project,
    PLEntryPasteboardData::Payload records, const Settings& settings, std::function<void(int64_t)> finished)
{
    std::shared_ptr<PLResourcePasteChain> chain(
        new PLResourcePasteChain(project, std::move(records), settings, std::move(finished)));
    if (PLUndoManager* undo = resourcePasteUndoManager(project))
        undo->beginUndoGrouping();
    setResourcePasteBatch(project, true);
    chain->run();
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

std::shared_ptr<PLResource> PLResourcePasteChain::appendNewResource(PLResourceType type)
{
    // Appended with its own undo record: undoing the paste takes it away again.
    auto resource = m_project.createResourceOfType(type);
    ++m_updateCount;
    return resource;
}

bool PLResourcePasteChain::nextResource()
{
    m_resource.reset();
    m_newResource = false;
    if (m_settings.oneRecord) {
        // The one record goes into each target row in turn.
        if (m_started)
            m_row = m_row == PLNotFound ? PLNotFound : resourcePasteIndexAfter(m_settings.rows, m_row);
        m_started = true;
        if (m_row == PLNotFound)
            return false;
        m_resource = m_project.resourceAtRow(int64_t(m_row));
        if (!m_resource) {
            m_resource = appendNewResource(PLResourceType::Work);
            m_newResource = true;
        }
        return m_resource != nullptr;
    }
    if (m_started)
        ++m_recordIndex;
    if (m_recordIndex >= m_records.size())
        return false;
    m_started = true;
    if (m_row == PLNotFound) {
        // Records past the copied resources (a payload of another program) make work resources.
        const PLResourceType type = m_recordIndex < m_settings.copiedTypes.size()
            ? m_settings.copiedTypes.at(m_recordIndex)
            : PLResourceType::Work;
        m_resource = appendNewResource(type);
        m_newResource = true;
        m_alternate = true;
    } else if (m_alternate) {
        // Below the start row, one new work resource after the other.
        const uint64_t row = m_row + 1;
        if (m_project.createResources(1, PLResourceType::Work, int64_t(row)))
            m_resource = m_project.resourceAtRow(int64_t(row));
        if (m_resource) {
            ++m_updateCount;
            m_row = row;
        } else {
            m_resource = appendNewResource(PLResourceType::Work);
        }
        m_newResource = true;
    } else {
        m_resource = m_project.resourceAtRow(int64_t(m_row));
        // The next record goes to the next selected row after this one, else to new resources.
        m_row = resourcePasteIndexAfter(m_settings.rows, m_row);
        if (!m_resource) {
            m_resource = appendNewResource(PLResourceType::Work);
            m_newResource = true;
        }
    }
    return m_resource != nullptr;
}

bool PLResourcePasteChain::prepareNextValue()
{
    while (true) {
        if (m_resource) {
            const PLEntryPasteboardData* record = m_records.value(m_settings.oneRecord ? 0 : m_recordIndex).get();
            const qsizetype count = record ? record->columnData().size() : 0;
            if (m_valueIndex < count)
                return true;
        }
        if (!nextResource())
            return false;
        m_valueIndex = 0;
    }
}

void PLResourcePasteChain::run()
{
    while (!m_finished) {
        if (!prepareNextValue()) {
            finish();
            return;
        }
        const PLEntryPasteboardData& record = *m_records.at(m_settings.oneRecord ? 0 : m_recordIndex);
        const std::shared_ptr<PLColumnPasteboardData>& value = record.columnData().at(m_valueIndex);
        const QString column = value ? writableResourceColumn(m_project, value->columnIdentifier()) : QString();
        if (column.isEmpty()) {
            // The clipboard is anyone's to write: an unknown or read-only field is passed over.
            ++m_valueIndex;
            continue;
        }
        QVariant written = value->value();
        // Names stay unique in both forms: resources are assigned by name.
        if (column == kResourceNameColumn) {
            const QString name = written.toString();
            if (name.compare(m_resource->name(), Qt::CaseInsensitive) != 0)
                written = m_project.validResourceNameWithName(name);
        }
        const uint64_t call = ++m_call;
        m_waiting = true;
        const std::weak_ptr<PLResourcePasteChain> weak = weak_from_this();
        m_resource->setValue(written, column, false, !m_newResource, [weak, call](bool applied) {
            if (const auto chain = weak.lock())
                chain->valueDone(call, applied);
        });
        if (m_waiting) {
            // The answer comes later: resume from there. Until then the chain keeps itself alive.
            m_suspended = true;
            m_keepAlive = shared_from_this();
            return;
        }
    }
}

void PLResourcePasteChain::valueDone(uint64_t call, bool applied)
{
    if (call != m_call || !m_waiting)
        return;
    m_waiting = false;
    if (applied)
        ++m_updateCount;
    ++m_valueIndex;
    if (m_suspended) {
        m_suspended = false;
        const std::shared_ptr<PLResourcePasteChain> keep = std::move(m_keepAlive);
        run();
    }
}

void PLResourcePasteChain::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_resource.reset();
    setResourcePasteBatch(m_project, false);
    if (PLUndoManager* undo = resourcePasteUndoManager(m_project))
        undo->endUndoGrouping();
    m_records.clear();
    if (m_updateCount != 0) {
        m_project.setNeedsRecalc(true);
        m_project.recalcProject();
        m_project.applyResourceFilter();
        if (PLDocumentInterface* document = m_project.document())
            document->postNotification(PLNumberOfResourcesDidChange);
    }
    if (m_finishedHandler)
        m_finishedHandler(m_updateCount);
}
