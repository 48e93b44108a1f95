#pragma once

#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLIndexSet.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <utility>

// The commands that move or reshape the tasks of the rows, run on named tasks of any project, and what the
// sheet then shows of their durations.

/// The rows of the named tasks.
inline PLIndexSet rowsOfTasksNamed(const PLProject& project, const QStringList& names)
{
    PLIndexSet rows;
    for (const auto& task : project.tasks()) {
        if (names.contains(task->name()))
            rows.add(project.rowForTask(task.get()));
    }
    return rows;
}

/// A command on three named tasks A, B and C, in row order.
struct TaskCommand
{
    const char* label;
    std::function<void(PLProject&, const QStringList& names)> run;
    /// It makes the first task the summary of the others.
    bool makesFirstASummary = false;
};

/// Link Tasks, Move Task, a row moved up, Indent and both actions of Update Project (one also after linking).
inline QList<TaskCommand> taskCommands()
{
    const auto rows = rowsOfTasksNamed;
    return {
        { "link", [rows](PLProject& p, const QStringList& names) { p.linkTasksAtRows(rows(p, names)); } },
        { "move by two days",
            [rows](PLProject& p, const QStringList& names) { p.moveTasksAtRowsByDays(rows(p, names), 2); } },
        { "move a row up",
            [rows](PLProject& p, const QStringList& names) {
                p.moveTasksAtRowsToRow(rows(p, { names.last() }), rows(p, { names.first() }).firstIndex());
            } },
        { "indent", [rows](PLProject& p, const QStringList& names) { p.indentTasksAtRows(rows(p, names.mid(1))); },
            true },
        { "update project",
            [](PLProject& p, const QStringList&) { p.updateCompleteThrough(p.startDate() + PLMinutesPerDay, {}); } },
        { "update project, rescheduling the work left",
            [](PLProject& p, const QStringList&) {
                p.moveUncompletedPartsToStartAfter(p.startDate() + 2 * PLMinutesPerDay, {});
            } },
        { "link, then update project",
            [rows](PLProject& p, const QStringList& names) {
                p.linkTasksAtRows(rows(p, names));
                p.updateCompleteThrough(p.startDate() + 3 * PLMinutesPerDay, {});
            } },
    };
}

using TaskDurations = QList<std::pair<QString, PLDuration>>;

/// The durations the sheet shows for the named tasks that are no summaries, by name.
inline TaskDurations shownDurations(const PLProject& project, const QStringList& names)
{
    TaskDurations durations;
    for (const auto& task : project.tasks()) {
        if (names.contains(task->name()) && !task->summary())
            durations.append({ task->name(), task->duration() });
    }
    std::sort(durations.begin(), durations.end());
    return durations;
}
