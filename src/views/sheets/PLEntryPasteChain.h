#pragma once

#include "model/exchange/PLEntryPasteboardData.h"
#include "platform/PLIndexSet.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class PLEntry;
class PLProject;

/// Writes pasted cell or column values into entries, as one undo step with one recalculation: the loop that
/// the task and the resource pastes share. Each value goes through the entry's checked setter, whose answer
/// may come later (after a scheduling message); the chain advances in a loop after each answer given at once
/// and resumes from a later one, so that no stack grows with the number of values. From its start to its end
/// the project stays in batch mode with its notifications off and one undo group open.
///
/// Two forms: several records go row by row from the start row (into the entry at the row and then at the
/// selected rows after it, into new entries where those run out; with "below", each into a new entry inserted
/// after the previous one; without a start row, each into a new entry); one record goes into every target
/// row. A refused value beeps in the setter and is skipped.
///
/// The rows are the project's rows of the owners (tasks or resources) unless the caller says what entry a row
/// holds: a usage sheet hands its own rows, where an assignment row takes the values itself.
class PLEntryPasteChain : public std::enable_shared_from_this<PLEntryPasteChain>
{
public:
    struct Settings
    {
        /// The row of the first record; `PLNotFound` appends every record as a new entry. With `below`, the
        /// project row the new entries go after.
        uint64_t row = PLNotFound;
        /// Several records: the selected rows the records after the first go to. One record: the rows it is
        /// written into.
        PLIndexSet rows;
        /// Changes made before the chain (empty entries added to reach the row).
        int64_t updateCount = 0;
        bool below = false;
        /// Writes the first record into every target row (the paste of one copied row over a selection).
        bool oneRecord = false;
        /// The entry a row of `row` and `rows` holds, for a sheet whose rows are not project rows; null makes a
        /// new entry. Unset: the owner at that project row. Not read with `below`, whose new entries go at
        /// project rows.
        std::function<std::shared_ptr<PLEntry>(uint64_t row)> entryAtRow;
    };

    virtual ~PLEntryPasteChain() = default;

    bool isFinished() const { return m_finished; }
    int64_t updateCount() const { return m_updateCount; }

protected:
    PLEntryPasteChain(PLProject& project, PLEntryPasteboardData::Payload records, const Settings& settings,
        std::function<void(int64_t)> finished);

    /// Opens the undo group, puts the project in batch mode and runs until the end or the first late answer.
    void begin();

    PLProject& project() const { return m_project; }
    /// The index of the record being written.
    qsizetype recordIndex() const { return m_recordIndex; }

    /// The owner (task or resource) at a project row; null past the owners.
    virtual std::shared_ptr<PLEntry> ownerAtRow(uint64_t projectRow) const = 0;
    /// A new owner after the last one. `ofCopiedKind`: a record appended for want of any target row, which
    /// takes the kind of the entry it was copied from where the owner has kinds.
    virtual std::shared_ptr<PLEntry> appendNewOwner(bool ofCopiedKind) = 0;
    /// A new owner inserted at a project row; null when the project refused.
    virtual std::shared_ptr<PLEntry> insertNewOwner(uint64_t projectRow) = 0;
    /// The identifier to write a copied value under into the entry; empty passes the value over.
    virtual QString writableColumn(const PLEntry& entry, const QString& identifier) const = 0;
    /// The value written (a name made unique, say); the copied value by default.
    virtual QVariant valueToWrite(const PLEntry&, const QString&, const QVariant& value) const { return value; }
    /// After the last value, out of batch mode, when something changed: recalculate and tell the views.
    virtual void didChange() = 0;

    /// Whether an assignment takes a copied value of the identifier: its own editable fields do; its names do
    /// not, since they stand for its task and its resource, which a paste onto the assignment must neither
    /// rename nor replace.
    static bool assignmentTakesColumn(const PLEntry& assignment, const QString& identifier);

private:
    void run();
    /// Moves to the next value to write; false at the end.
    bool prepareNextValue();
    /// Picks the entry of the next record (several records) or of the next target row (one record); false
    /// when there is none.
    bool nextEntry();
    std::shared_ptr<PLEntry> entryAt(uint64_t row) const;
    void takeNewOwner(bool ofCopiedKind);
    void valueDone(uint64_t call, bool applied);
    void finish();
    void setBatchMode(bool on);

    PLProject& m_project;
    PLEntryPasteboardData::Payload m_records;
    Settings m_settings;
    std::function<void(int64_t)> m_finishedHandler;
    qsizetype m_recordIndex = 0;
    uint64_t m_row = PLNotFound;
    bool m_started = false;
    std::shared_ptr<PLEntry> m_entry;
    /// Values of an entry the paste made carry no undo of their own: undoing its insertion takes them along.
    bool m_newEntry = false;
    qsizetype m_valueIndex = 0;
    int64_t m_updateCount = 0;
    uint64_t m_call = 0;
    bool m_waiting = false;
    bool m_suspended = false;
    bool m_finished = false;
    std::shared_ptr<PLEntryPasteChain> m_keepAlive;
};
