#pragma once

#include "model/PLEntryPasteboardData.h"
#include "model/PLModelTypes.h"
#include "platform/PLIndexSet.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class PLProject;
class PLResource;

/// Writes pasted cell or column values into resources, as one undo step with one recalculation. Each value
/// goes through the resource's checked setter, whose answer may come later; the chain advances in a loop
/// after each answer given at once and resumes from a later one, so that no stack grows with the number of
/// values. From its start to its end the project stays in batch mode with its notifications off and one
/// undo group open.
///
/// Two forms. Several records go row by row from the start row: into the resource at the row and then the
/// selected rows after it, into new resources where those run out; with "below", each into a new work
/// resource inserted after the previous one; without a start row, each into a new resource of the type of
/// its copied resource. One record goes into every target row in turn. Names are made unique in the project
/// in both forms; a refused value beeps in the setter and is skipped. Sheet rows and project rows are the
/// same here; a sheet whose rows differ converts them before it starts the chain.
class PLResourcePasteChain : public std::enable_shared_from_this<PLResourcePasteChain>
{
public:
    struct Settings
    {
        /// The project row of the first record; `PLNotFound` appends every record as a new resource.
        uint64_t row = PLNotFound;
        /// Several records: the selected rows the records after the first go to. One record: the rows it is
        /// written into.
        PLIndexSet rows;
        /// Changes made before the chain (work resources added to reach the row).
        int64_t updateCount = 0;
        bool below = false;
        /// Writes the first record into every target row (the paste of one copied row over a selection).
        bool oneRecord = false;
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

    bool isFinished() const { return m_finished; }
    int64_t updateCount() const { return m_updateCount; }

private:
    PLResourcePasteChain(PLProject& project, PLEntryPasteboardData::Payload records, const Settings& settings,
        std::function<void(int64_t)> finished);

    void run();
    /// Moves to the next value to write; false at the end.
    bool prepareNextValue();
    /// Picks the resource of the next record (several records) or the next target row (one record); false
    /// when there is none.
    bool nextResource();
    std::shared_ptr<PLResource> appendNewResource(PLResourceType type);
    void valueDone(uint64_t call, bool applied);
    void finish();

    PLProject& m_project;
    PLEntryPasteboardData::Payload m_records;
    Settings m_settings;
    std::function<void(int64_t)> m_finishedHandler;
    qsizetype m_recordIndex = 0;
    uint64_t m_row = PLNotFound;
    bool m_alternate = false;
    bool m_started = false;
    std::shared_ptr<PLResource> m_resource;
    /// Values of a resource the paste made carry no undo of their own.
    bool m_newResource = false;
    qsizetype m_valueIndex = 0;
    int64_t m_updateCount = 0;
    uint64_t m_call = 0;
    bool m_waiting = false;
    bool m_suspended = false;
    bool m_finished = false;
    std::shared_ptr<PLResourcePasteChain> m_keepAlive;
};
