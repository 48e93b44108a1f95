#pragma once

#include "model/PLEntryPasteboardData.h"
#include "platform/PLIndexSet.h"

#include <QString>

#include <functional>
#include <memory>

class PLProject;
class PLTask;

/// Writes pasted cell or column values into tasks, as one undo step with one recalculation. Each value goes
/// through the task's checked setter, whose answer may come later (after a scheduling message); the chain
/// advances in a loop after each answer given at once and resumes from a later one, so that no stack grows
/// with the number of values. From its start to its end the project stays in batch mode with its
/// notifications off and one undo group open.
///
/// Two forms: several records go row by row from the target row (over the selected rows, then into new
/// tasks; below the target row as new tasks with the paste-below flag), one record goes into every target
/// row. A refused value beeps in the setter and is skipped.
class PLTaskPasteChain : public std::enable_shared_from_this<PLTaskPasteChain>
{
public:
    struct Settings
    {
        /// The row of the first record; `PLNotFound` appends every record as a new task.
        uint64_t row = PLNotFound;
        /// Several records: the selected rows the records after the first go to. One record: the rows it is
        /// written into.
        PLIndexSet rows;
        /// Changes made before the chain (empty tasks added to reach the row).
        int64_t updateCount = 0;
        bool below = false;
        /// Writes the first record into every target row (the paste of one copied row over a selection).
        bool oneRecord = false;
    };

    /// Starts writing; `finished` runs once at the end with the number of changes. The project is put in
    /// batch mode and an undo group is opened here (undo manager may be null).
    static std::shared_ptr<PLTaskPasteChain> start(PLProject& project, PLEntryPasteboardData::Payload records,
        const Settings& settings, std::function<void(int64_t changes)> finished = {});

    /// The identifiers a payload may write: known to the task catalogue and not read-only; the outline name
    /// column stands for the name. Empty for any other identifier.
    static QString writableTaskColumn(const PLProject& project, const QString& identifier);

    bool isFinished() const { return m_finished; }
    int64_t updateCount() const { return m_updateCount; }

private:
    PLTaskPasteChain(PLProject& project, PLEntryPasteboardData::Payload records, const Settings& settings,
        std::function<void(int64_t)> finished);

    void run();
    /// Moves to the next value to write; false at the end.
    bool prepareNextValue();
    /// Picks the task of the next record (several records) or the next target row (one record); false when
    /// there is none.
    bool nextTask();
    std::shared_ptr<PLTask> appendNewTask();
    void valueDone(uint64_t call, bool applied);
    void finish();

    PLProject& m_project;
    PLEntryPasteboardData::Payload m_records;
    Settings m_settings;
    std::function<void(int64_t)> m_finished_handler;
    bool m_oneRecord = false;
    qsizetype m_recordIndex = 0;
    uint64_t m_row = PLNotFound;
    bool m_started = false;
    std::shared_ptr<PLTask> m_task;
    bool m_newTask = false;
    qsizetype m_valueIndex = 0;
    int64_t m_updateCount = 0;
    uint64_t m_call = 0;
    bool m_waiting = false;
    bool m_suspended = false;
    bool m_finished = false;
    std::shared_ptr<PLTaskPasteChain> m_keepAlive;
};
