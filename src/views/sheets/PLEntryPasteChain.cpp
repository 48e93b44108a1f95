/*
 * Pastes copied records into entries one value at a time, pausing whenever setting a value is
 * answered later. begin() opens an undo group and batch mode, run() loops over the values, and
 * finish() closes both and reports the count. prepareNextValue() moves through a record's columns
 * and calls nextEntry() for the next target. valueDone() takes each answer and restarts run() if
 * it had stopped. The chain must be owned by a shared_ptr before begin(), because run() uses
 * weak_from_this() and shared_from_this().
 */
#include "views/sheets/PLEntryPasteChain.h"

#include "model/entries/PLEntry.h"
#include "model/exchange/PLColumnPasteboardData.h"
#include "model/fields/PLAssignmentFields.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLUndoManager.h"

#include <algorithm>

namespace {

PLUndoManager* pasteUndoManager(PLProject& project)
{
    return project.document() ? project.document()->undoManager() : nullptr;
}

/// The first index of the set after `index`; `PLNotFound` when none.
uint64_t pasteIndexAfter(const PLIndexSet& set, uint64_t index)
{
    const auto& ranges = set.ranges();
    // The first range that ends after the index.
    const auto it = std::upper_bound(ranges.begin(), ranges.end(), index,
        [](uint64_t value, const PLIndexSet::Range& range) { return value < range.end() - 1; });
    if (it == ranges.end())
        return PLNotFound;
    return std::max(it->location, index + 1);
}

} // namespace

PLEntryPasteChain::PLEntryPasteChain(PLProject& project, PLEntryPasteboardData::Payload records,
    const Settings& settings, std::function<void(int64_t)> finished)
    : m_project(project)
    , m_records(std::move(records))
    , m_settings(settings)
    , m_finishedHandler(std::move(finished))
    , m_row(settings.row)
    , m_updateCount(settings.updateCount)
{ }

bool PLEntryPasteChain::assignmentTakesColumn(const PLEntry& assignment, const QString& identifier)
{
    if (identifier.isEmpty() || !assignment.isFieldEditable(identifier))
        return false;
    // Custom columns are accepted before the key lookup, which need not know them.
    if (isAssignmentCustomColumn(identifier))
        return true;
    const PLAssignmentFieldKey* key = assignmentFieldKeyForColumn(identifier);
    if (!key)
        return false;
    // Name columns are refused even when the assignment reports them as editable.
    switch (key->field) {
    case PLAssignmentField::Name:
    case PLAssignmentField::NameForDisclosure:
    case PLAssignmentField::TaskName:
    case PLAssignmentField::ResourceName:
        return false;
    default:
        return true;
    }
}

void PLEntryPasteChain::begin()
{
    // The group stays open until finish(), also across a pause, so the paste is undone as one
    // step.
    if (PLUndoManager* undo = pasteUndoManager(m_project))
        undo->beginUndoGrouping();
    setBatchMode(true);
    run();
}

void PLEntryPasteChain::setBatchMode(bool on)
{
    m_project.setMultipleTasks(on);
    m_project.setMultipleResources(on);
    // Notifications are switched opposite to the three batch flags: off during the paste, on again
    // afterwards.
    m_project.setMultipleAssignments(on);
    m_project.setNotify(!on);
}

std::shared_ptr<PLEntry> PLEntryPasteChain::entryAt(uint64_t row) const
{
    return m_settings.entryAtRow ? m_settings.entryAtRow(row) : ownerAtRow(row);
}

// A new entry counts as an update by itself, before any value is written. If none could be made,
// m_entry stays null and the count is unchanged.
void PLEntryPasteChain::takeNewOwner(bool ofCopiedKind)
{
    m_entry = appendNewOwner(ofCopiedKind);
    if (m_entry) {
        m_newEntry = true;
        ++m_updateCount;
    }
}

// Chooses the target of the next record, or of the same record in oneRecord mode. False ends the
// whole chain, also when no entry could be found or made while records remain.
bool PLEntryPasteChain::nextEntry()
{
    m_entry.reset();
    m_newEntry = false;
    if (m_settings.oneRecord) {
        // The one record goes into each target row in turn.
        if (m_started)
            m_row = m_row == PLNotFound ? PLNotFound : pasteIndexAfter(m_settings.rows, m_row);
        m_started = true;
        if (m_row == PLNotFound)
            return false;
        m_entry = entryAt(m_row);
        if (!m_entry)
            takeNewOwner(false);
        return m_entry != nullptr;
    }
    if (m_started)
        ++m_recordIndex;
    if (m_recordIndex >= m_records.size())
        return false;
    m_started = true;
    if (m_row == PLNotFound) {
        takeNewOwner(true);
    } else if (m_settings.below) {
        // Below the start row, one new entry after the other.
        const uint64_t row = m_row + 1;
        // Starting at row 4, three records go to rows 5, 6 and 7. After a failed insert the entry
        // is appended and m_row stays, so the next record tries the same row again.
        if (auto inserted = insertNewOwner(row)) {
            m_entry = std::move(inserted);
            m_newEntry = true;
            ++m_updateCount;
            m_row = row;
        } else {
            takeNewOwner(false);
        }
    } else {
        m_entry = entryAt(m_row);
        // The next record goes to the next selected row after this one, else to a new entry.
        m_row = pasteIndexAfter(m_settings.rows, m_row);
        if (!m_entry)
            takeNewOwner(false);
    }
    return m_entry != nullptr;
}

bool PLEntryPasteChain::prepareNextValue()
{
    while (true) {
        if (m_entry) {
            // A null record counts as having no values, so the loop moves on to the next entry;
            // run() can therefore dereference the record it is given.
            const PLEntryPasteboardData* record = m_records.value(m_settings.oneRecord ? 0 : m_recordIndex).get();
            const qsizetype count = record ? record->columnData().size() : 0;
            if (m_valueIndex < count)
                return true;
        }
        if (!nextEntry())
            return false;
        m_valueIndex = 0;
    }
}

void PLEntryPasteChain::run()
{
    while (!m_finished) {
        if (!prepareNextValue()) {
            finish();
            return;
        }
        const PLEntryPasteboardData& record = *m_records.at(m_settings.oneRecord ? 0 : m_recordIndex);
        const std::shared_ptr<PLColumnPasteboardData>& value = record.columnData().at(m_valueIndex);
        const QString column = value ? writableColumn(*m_entry, value->columnIdentifier()) : QString();
        if (column.isEmpty()) {
            // The clipboard is anyone's to write: an unknown or read-only field is passed over.
            ++m_valueIndex;
            continue;
        }
        const QVariant written = valueToWrite(*m_entry, column, value->value());
        // The number ties an answer to its call, and m_waiting must be set before setValue(),
        // which may answer before it returns.
        const uint64_t call = ++m_call;
        m_waiting = true;
        const std::weak_ptr<PLEntryPasteChain> weak = weak_from_this();
        m_entry->setValue(written, column, false, !m_newEntry, [weak, call](bool applied) {
            if (const auto chain = weak.lock())
                chain->valueDone(call, applied);
        });
        // An answer given inside setValue() has already cleared m_waiting and advanced the index,
        // so the loop simply continues instead of recursing.
        if (m_waiting) {
            // The answer comes later (a scheduling message is asked): resume from there. Until then the
            // chain keeps itself alive; nobody else holds it.
            m_suspended = true;
            m_keepAlive = shared_from_this();
            return;
        }
    }
}

void PLEntryPasteChain::valueDone(uint64_t call, bool applied)
{
    // A second answer to the same call, or a late one to an earlier call, must not advance the
    // index again.
    if (call != m_call || !m_waiting)
        return;
    m_waiting = false;
    if (applied)
        ++m_updateCount;
    // The index advances for a rejected value too; otherwise it would be tried forever.
    ++m_valueIndex;
    if (m_suspended) {
        m_suspended = false;
        // Moving the pointer out empties m_keepAlive, so run() can set it again if it pauses,
        // while the local keeps the chain alive until run() returns.
        const std::shared_ptr<PLEntryPasteChain> keep = std::move(m_keepAlive);
        run();
    }
}

void PLEntryPasteChain::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_entry.reset();
    // Batch mode ends while the undo group is still open, so anything registered for undo at that
    // moment joins the same step.
    setBatchMode(false);
    if (PLUndoManager* undo = pasteUndoManager(m_project))
        undo->endUndoGrouping();
    m_records.clear();
    if (m_updateCount != 0)
        didChange();
    // The handler is called even when nothing changed. Starting from 0, two new entries with three
    // applied values each give 8.
    if (m_finishedHandler)
        m_finishedHandler(m_updateCount);
}
