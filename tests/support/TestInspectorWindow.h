#pragma once

#include "inspectors/PLInspectorWindowInterface.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"

#include <QStringList>

#include <functional>

/// The inspector's window for tests and benchmarks: the rows are the project's visible tasks (or any
/// entries set in `rows`), the selection is set by the test, and the window's commands are recorded.
class TestInspectorWindow : public PLInspectorWindowInterface
{
public:
    explicit TestInspectorWindow(PLProject* project = nullptr)
        : project(project)
    { }

    PLIndexSet selectedEntries() const override { return selection; }
    PLEntry* entryAtIndex(uint64_t index) const override
    {
        if (!rows.isEmpty())
            return index < uint64_t(rows.size()) ? rows.at(qsizetype(index)) : nullptr;
        if (!project)
            return nullptr;
        const auto& tasks = project->visibleTasks();
        return index < uint64_t(tasks.size()) ? tasks.at(qsizetype(index)).get() : nullptr;
    }
    bool validateCommand(PLCommandId command) const override
    {
        ++validations;
        return !refusedCommands.contains(command);
    }
    void selectPriorEntry() override { commands.append(QStringLiteral("selectPriorEntry:")); }
    void selectNextEntry() override { commands.append(QStringLiteral("selectNextEntry:")); }
    void formatView() override { commands.append(QStringLiteral("formatView:")); }
    void showManageProjectCalendarsSheet() override
    {
        commands.append(QStringLiteral("showManageProjectCalendarsSheet:"));
    }
    bool canShowManageProjectCalendarsSheet() const override { return calendarsSheetAvailable; }
    bool currentViewHasAuxView() const override { return auxView; }
    void onProjectStateEntryClicked(const std::shared_ptr<PLProjectStateEntry>& record) override
    {
        commands.append(QStringLiteral("onProjectStateEntryClicked:"));
        clickedRecords.append(record);
    }

    /// The row of a task among the visible tasks.
    uint64_t rowOf(const PLTask* task) const
    {
        const auto& tasks = project->visibleTasks();
        for (qsizetype i = 0; i < tasks.size(); ++i) {
            if (tasks.at(i).get() == task)
                return uint64_t(i);
        }
        return UINT64_MAX;
    }
    void select(std::initializer_list<const PLTask*> tasks)
    {
        selection.clear();
        for (const PLTask* task : tasks)
            selection.add(rowOf(task));
    }

    PLProject* project;
    PLIndexSet selection;
    /// Rows that replace the visible tasks when not empty.
    QList<PLEntry*> rows;
    QList<PLCommandId> refusedCommands;
    QStringList commands;
    /// The records handed to onProjectStateEntryClicked, in order.
    QList<std::shared_ptr<PLProjectStateEntry>> clickedRecords;
    bool calendarsSheetAvailable = false;
    /// Whether the current view has its graph area.
    bool auxView = false;
    /// How often the inspector asked the window to validate a command.
    mutable int validations = 0;
};
