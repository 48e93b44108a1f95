#include "views/sheets/PLTaskPasteChain.h"

#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridColumn.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/PLColumnPasteboardData.h"
#include "model/PLDocumentInterface.h"
#include "model/PLModelNotifications.h"
#include "model/PLProject.h"
#include "model/PLTask.h"
#include "platform/PLUndoManager.h"

#include <algorithm>

namespace {

PLUndoManager* undoManagerOf(PLProject& project)
{
    return project.document() ? project.document()->undoManager() : nullptr;
}

/// The first index of the set after `index`; `PLNotFound` when none.
uint64_t indexAfter(const PLIndexSet& set, uint64_t index)
{
    const auto& ranges = set.ranges();
    // The first range that ends after the index.
    const auto it = std::upper_bound(ranges.begin(), ranges.end(), index,
        [](uint64_t value, const PLIndexSet::Range& range) { return value < range.end() - 1; });
    if (it == ranges.end())
        return PLNotFound;
    return std::max(it->location, index + 1);
}

void setBatchMode(PLProject& project, bool on)
{
    project.setMultipleTasks(on);
    project.setMultipleResources(on);
    project.setMultipleAssignments(on);
    project.setNotify(!on);
}

} // namespace

PLTaskPasteChain::PLTaskPasteChain(PLProject& project, PLEntryPasteboardData::Payload records, const Settings& settings,
    std::function<void(int64_t)> finished)
    : m_project(project)
    , m_records(std::move(records))
    , m_settings(settings)
    , m_finished_handler(std::move(finished))
    , m_oneRecord(settings.oneRecord)
    , m_row(settings.row)
    , m_updateCount(settings.updateCount)
{ }

std::shared_ptr<PLTaskPasteChain> PLTaskPasteChain::start(PLProject& project, PLEntryPasteboardData::Payload records,
    const Settings& settings, std::function<void(int64_t)> finished)
{
    std::shared_ptr<PLTaskPasteChain> chain(
        new PLTaskPasteChain(project, std::move(records), settings, std::move(finished)));
    if (PLUndoManager* undo = undoManagerOf(project))
        undo->beginUndoGrouping();
    setBatchMode(project, true);
    chain->run();
    return chain;
}

QString PLTaskPasteChain::writableTaskColumn(const PLProject& project, const QString& identifier)
{
    // The name is copied as the plain name; the catalogue knows it as the outline name column.
    const bool name
        = identifier == QLatin1String("PLTaskNameForDisclosure") || identifier == QLatin1String("PLTaskName");
    const QString catalogued = name ? QStringLiteral("PLTaskNameForDisclosure") : identifier;
    const auto& catalogue = project.taskColumns();
    const PLColumnDescriptionPtr description = catalogue ? catalogue->columnWithIdentifier(catalogued) : nullptr;
    if (!description || description->readOnly())
        return {};
    return name ? QStringLiteral("PLTaskName") : identifier;
}

std::shared_ptr<PLTask> PLTaskPasteChain::appendNewTask()
{
    auto task = PLTask::taskWithProject(&m_project);
    m_project.addTask(task);
    return task;
}

bool PLTaskPasteChain::nextTask()
{
    m_task.reset();
    m_newTask = false;
    if (m_oneRecord) {
        // The one record goes into each target row in turn.
        if (m_started)
            m_row = m_row == PLNotFound ? PLNotFound : indexAfter(m_settings.rows, m_row);
        m_started = true;
        if (m_row == PLNotFound)
            return false;
        m_task = m_project.taskAtRow(int64_t(m_row));
        if (!m_task)
            m_newTask = true;
    } else {
        if (m_started)
            ++m_recordIndex;
        if (m_recordIndex >= m_records.size())
            return false;
        m_started = true;
        if (m_row == PLNotFound) {
            m_newTask = true;
        } else if (!m_settings.below) {
            m_task = m_project.taskAtRow(int64_t(m_row));
            // The next record goes to the next selected row after this one, else to a new task.
            m_row = indexAfter(m_settings.rows, m_row);
            if (!m_task)
                m_newTask = true;
        } else {
            // Below the target row, one new task after the other.
            ++m_row;
            if (m_project.createTaskAtRow(m_row))
                m_task = m_project.taskAtRow(int64_t(m_row));
            if (m_task) {
                m_task->setIsNull(false);
                ++m_updateCount;
                m_newTask = true;
                return true;
            }
            m_newTask = true;
        }
    }
    if (m_newTask) {
        m_task = appendNewTask();
        m_task->setIsNull(false);
        ++m_updateCount;
    }
    return m_task != nullptr;
}

bool PLTaskPasteChain::prepareNextValue()
{
    while (true) {
        if (m_task) {
            const PLEntryPasteboardData* record = m_records.value(m_oneRecord ? 0 : m_recordIndex).get();
            const qsizetype count = record ? record->columnData().size() : 0;
            if (m_valueIndex < count)
                return true;
        }
        if (!nextTask())
            return false;
        m_valueIndex = 0;
    }
}

void PLTaskPasteChain::run()
{
    while (!m_finished) {
        if (!prepareNextValue()) {
            finish();
            return;
        }
        const PLEntryPasteboardData& record = *m_records.at(m_oneRecord ? 0 : m_recordIndex);
        const std::shared_ptr<PLColumnPasteboardData>& value = record.columnData().at(m_valueIndex);
        const QString column = value ? writableTaskColumn(m_project, value->columnIdentifier()) : QString();
        if (column.isEmpty()) {
            // The clipboard is anyone's to write: an unknown or read-only field is passed over.
            ++m_valueIndex;
            continue;
        }
        const uint64_t call = ++m_call;
        m_waiting = true;
        const std::weak_ptr<PLTaskPasteChain> weak = weak_from_this();
        // A new task's values need no undo of their own: undoing its insertion takes them with it.
        m_task->setValue(value->value(), column, false, !m_newTask, [weak, call](bool applied) {
            if (const auto chain = weak.lock())
                chain->valueDone(call, applied);
        });
        if (m_waiting) {
            // The answer comes later (a scheduling message is asked): resume from there. Until then the
            // chain keeps itself alive; nobody else holds it.
            m_suspended = true;
            m_keepAlive = shared_from_this();
            return;
        }
    }
}

void PLTaskPasteChain::valueDone(uint64_t call, bool applied)
{
    if (call != m_call || !m_waiting)
        return;
    m_waiting = false;
    if (applied)
        ++m_updateCount;
    ++m_valueIndex;
    if (m_suspended) {
        m_suspended = false;
        const std::shared_ptr<PLTaskPasteChain> keep = std::move(m_keepAlive);
        run();
    }
}

void PLTaskPasteChain::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_task.reset();
    setBatchMode(m_project, false);
    if (PLUndoManager* undo = undoManagerOf(m_project))
        undo->endUndoGrouping();
    m_records.clear();
    if (m_updateCount != 0) {
        m_project.setNeedsRecalc(true);
        m_project.recalcProject();
        if (PLDocumentInterface* document = m_project.document())
            document->postNotification(PLNumberOfTasksDidChange);
    }
    if (m_finished_handler)
        m_finished_handler(m_updateCount);
}
