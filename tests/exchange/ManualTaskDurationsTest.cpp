#include "ExchangeTestFiles.h"
#include "ICalTestSupport.h"
#include "exchange/PLProjectImport.h"
#include "exchange/PLProjectMSPDI.h"
#include "exchange/PLProjectOPML.h"
#include "exchange/PLTextLineImport.h"
#include "foundation/PLDurationFormat.h"
#include "model/ProjectTestSupport.h"
#include "model/project/PLKanbanColumn.h"
#include "model/tasks/PLRecurringTaskData.h"
#include "model/timephased/PLTimePhasedDataItem.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLScopedSwitches.h"
#include "support/TaskCommandsTable.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// Every way a task can be made, and every command that moves or reshapes tasks: a manually scheduled task
// keeps the duration the sheet shows. Tasks read from text once took their durations only as manual
// values, and the first link, move or indent gave them the one day their distribution still held.

namespace {

using Durations = TaskDurations;

/// The template of the documents the tasks are made in: "24 Hours" makes manually scheduled tasks, the
/// automatic standard template automatically scheduled ones.
thread_local QString templateName = PLTemplate24Hours;

std::unique_ptr<PLProject> newProject()
{
    auto project = std::make_unique<PLProject>();
    project->initValuesForStandardTemplate(templateName);
    return project;
}

/// The tasks typed into blank rows of the sheet: a name, then a duration.
void typeTasks(PLProject& project)
{
    for (const auto& [name, duration] : { std::pair { "T1", "2d" }, { "T2", "5d" }, { "T3", "3d" } }) {
        auto task = PLTask::taskWithProject(&project);
        project.appendTask(task);
        project.projectTask()->addChildTask(task);
        ASSERT_TRUE(task->setValue(QString::fromLatin1(name), QStringLiteral("PLTaskName"), true, true, {}));
        ASSERT_TRUE(task->setValue(QString::fromLatin1(duration), QStringLiteral("PLTaskDuration"), true, true, {}));
    }
    rebuildProject(project);
}

const QByteArray typedCsv = "P,\nT1,2d\nT2,5d\nT3,3d\n";

QVariantMap csvMapping(const QVariantList& columns)
{
    return { { PLTextOptionDelimiter, "," }, { PLTextOptionIncludeHeader, true },
        { PLTextOptionFieldMappings, columns }, { PLTextOptionDateOrder, 1 }, { PLTextOptionDateDelimiter, "." },
        { PLTextOptionTimeDelimiter, ":" } };
}

QVariantMap nameAndDurationMapping()
{
    return csvMapping({ "PLTaskName", "PLTaskDuration" });
}

/// The tasks made by Insert Task, named and given a duration in the sheet.
void insertTasks(PLProject& project)
{
    for (const auto& [name, duration] : { std::pair { "T1", "2d" }, { "T2", "5d" }, { "T3", "3d" } }) {
        ASSERT_TRUE(project.createTaskAtRow(uint64_t(project.visibleTasks().size())));
        const auto task = project.tasks().last();
        ASSERT_TRUE(task->setValue(QString::fromLatin1(name), QStringLiteral("PLTaskName"), true, true, {}));
        ASSERT_TRUE(task->setValue(QString::fromLatin1(duration), QStringLiteral("PLTaskDuration"), true, true, {}));
    }
    rebuildProject(project);
}

/// Three milestones made by Insert Milestone and named.
void insertMilestones(PLProject& project)
{
    for (const char* name : { "T1", "T2", "T3" }) {
        ASSERT_TRUE(project.createMilestoneAtRow(uint64_t(project.visibleTasks().size())));
        ASSERT_TRUE(
            project.tasks().last()->setValue(QString::fromLatin1(name), QStringLiteral("PLTaskName"), true, true, {}));
    }
    rebuildProject(project);
}

/// Three repetitions of a two-day task, named T1 to T3.
void repeatTask(PLProject& project)
{
    auto data = std::make_shared<PLRecurringTaskData>();
    data->setName(QStringLiteral("T"));
    data->setStart(project.startDate());
    data->setDuration(2 * project.minutesPerDay());
    data->setDurationFormat(PLDurationFormat::Days);
    data->setOccurrences(3);
    ASSERT_TRUE(project.addRecurringTasks(data, uint64_t(project.visibleTasks().size())));
    for (qsizetype i = 1; i <= 3; ++i)
        project.tasks().at(project.tasks().size() - 4 + i)->setName(QStringLiteral("T%1").arg(i));
    rebuildProject(project);
}

void importFile(PLProject& project, const QString& name, const QByteArray& data, const QVariantMap& options = {})
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    PLError error;
    ASSERT_TRUE(loadTasksFromUrl(
        project, writtenFile(folder, name, data), options, uint64_t(project.visibleTasks().size()), &error))
        << error.localizedFailureReason().toStdString();
    rebuildProject(project);
}

/// The typed tasks, written by an export of another project of the template.
template <typename Export> QByteArray typedTasksExported(Export exportOf)
{
    const auto source = newProject();
    typeTasks(*source);
    return exportOf(*source);
}

/// The records pasted on the sheet as the sheet pastes them: each record into a new task, quietly.
void pasteText(PLProject& project)
{
    QVariantMap options = nameAndDurationMapping();
    options.insert(PLTextOptionIsPaste, true);
    const PLTextImportOptions paste(options);
    PLMultipleEntriesScope batch(project, PLMultipleEntries::Tasks);
    for (const QString record : { "T1,2d", "T2,5d", "T3,3d" }) {
        auto task = PLTask::taskWithProject(&project);
        ASSERT_TRUE(loadTaskTextRepresentation(*task, record, paste).accepted);
        ASSERT_TRUE(project.addTask(task));
    }
    batch.restore();
    rebuildProject(project);
}

struct CreationPath
{
    const char* label;
    std::function<void(PLProject&)> make;
    /// T1, T2 and T3 in days.
    QList<double> days;
};

QList<CreationPath> creationPaths()
{
    const QList<double> typed { 2, 5, 3 };
    return {
        { "typed", &typeTasks, typed },
        { "text import", [](PLProject& p) { importFile(p, "tasks.csv", typedCsv, nameAndDurationMapping()); }, typed },
        { "text import of starts and finishes",
            [](PLProject& p) {
                importFile(p, "tasks.csv",
                    "Name,Start,Finish\nT1,05.03.2025 08:00,07.03.2025 08:00\nT2,10.03.2025 08:00,15.03.2025 08:00\n"
                    "T3,17.03.2025 08:00,20.03.2025 08:00\n",
                    csvMapping({ "PLTaskName", "PLTaskStart", "PLTaskFinish" }));
            },
            typed },
        { "text import of starts and durations",
            [](PLProject& p) {
                importFile(p, "tasks.csv",
                    "Name,Start,Duration\nT1,05.03.2025 08:00,2d\nT2,10.03.2025 08:00,5d\nT3,17.03.2025 08:00,3d\n",
                    csvMapping({ "PLTaskName", "PLTaskStart", "PLTaskDuration" }));
            },
            typed },
        { "text paste", &pasteText, typed },
        { "Insert Task", &insertTasks, typed },
        { "Insert Milestone", &insertMilestones, { 0, 0, 0 } },
        { "repeated task", &repeatTask, { 2, 2, 2 } },
        { "rows copied from another project",
            [](PLProject& p) {
                const auto source = newProject();
                typeTasks(*source);
                p.copyTasks(source->tasks().mid(1), uint64_t(p.visibleTasks().size()));
                rebuildProject(p);
            },
            typed },
        { "MSPDI import",
            [](PLProject& p) {
                importFile(
                    p, "tasks.xml", typedTasksExported([](PLProject& s) { return exportXMLFileWithOptions(s); }));
            },
            typed },
        { "native file import",
            [](PLProject& p) {
                importFile(
                    p, "tasks.plp6", typedTasksExported([](PLProject& s) { return s.exportPLPFileAsTemplate(false); }));
            },
            typed },
        // OPML carries names only: the tasks keep the day new tasks get.
        { "OPML import",
            [](PLProject& p) {
                importFile(
                    p, "tasks.opml", typedTasksExported([](PLProject& s) { return exportOPMLFileWithOptions(s, {}); }));
            },
            { 1, 1, 1 } },
        // Events become automatically scheduled tasks that must start on the event's start.
        { "iCalendar import",
            [](PLProject& p) {
                importFile(p, "tasks.ics",
                    icsEvents({ { "SUMMARY:T1", "DTSTART;VALUE=DATE:20250303", "DTEND;VALUE=DATE:20250305" },
                        { "SUMMARY:T2", "DTSTART;VALUE=DATE:20250310", "DTEND;VALUE=DATE:20250315" },
                        { "SUMMARY:T3", "DTSTART;VALUE=DATE:20250317", "DTEND;VALUE=DATE:20250320" } }));
            },
            typed },
    };
}

const QStringList all { "T1", "T2", "T3" };

Durations inMinutes(const QList<double>& days, const PLProject& project)
{
    Durations durations;
    for (qsizetype i = 0; i < days.size(); ++i)
        durations.append({ all.at(i), PLDuration(days.at(i) * double(project.minutesPerDay())) });
    return durations;
}

} // namespace

TEST(ManualTaskDurations, KeptByEveryCommandWhateverMadeTheTask)
{
    for (const QString& name : { PLTemplate24Hours, PLTemplateStandardAutomatical }) {
        templateName = name;
        for (const CreationPath& path : creationPaths()) {
            for (const TaskCommand& command : taskCommands()) {
                SCOPED_TRACE(name.toStdString() + ", " + path.label + ", " + command.label);
                const auto project = newProject();
                path.make(*project);
                const Durations made = inMinutes(path.days, *project);
                ASSERT_EQ(shownDurations(*project, all), made);
                command.run(*project, all);
                settleProject(*project);
                // A summary has no duration of its own.
                EXPECT_EQ(shownDurations(*project, all), command.makesFirstASummary ? made.mid(1) : made);
            }
        }
    }
    templateName = PLTemplate24Hours;
}

namespace {

/// A hammock task between T1 and T3 of typed tasks, named T2.
void insertHammock(PLProject& project)
{
    typeTasks(project);
    PLTask* first = taskNamed(project, QStringLiteral("T1")).get();
    PLTask* last = taskNamed(project, QStringLiteral("T3")).get();
    project.removeTasksAtIndexes(PLIndexSet(project.indexOfTask(taskNamed(project, QStringLiteral("T2")).get())));
    ASSERT_TRUE(project.createHammockTaskWithStartTask(first, last, uint64_t(project.visibleTasks().size())));
    project.tasks().last()->setName(QStringLiteral("T2"));
    rebuildProject(project);
}

/// What the follow-ups of a task's entry decide: its column, and its distribution in line with its dates.
QStringList entryState(const PLTask& task)
{
    QStringList state { task.name(), task.kanbanColumn() ? task.kanbanColumn()->identifier() : QStringLiteral("-"),
        QStringLiteral("%1 %2 %3 %4%")
            .arg(task.start())
            .arg(task.finish())
            .arg(task.duration())
            .arg(task.percentComplete()) };
    for (const PLTimePhasedDataItem& period : task.timephasedData()->data())
        state.append(QStringLiteral("%1-%2 %3 %4")
                         .arg(period.start())
                         .arg(period.finish())
                         .arg(period.duration())
                         .arg(period.work()));
    return state;
}

} // namespace

// However a task enters the project, it comes in with what its entry does for it: the Kanban column of its
// progress, a distribution that follows its dates, and a WBS code of its own; doing these once more changes
// nothing.
TEST(ManualTaskDurations, EveryWayInDoesTheFollowUpsOfTheEntry)
{
    QList<CreationPath> paths = creationPaths();
    paths.append({ "Insert Hammock", &insertHammock, {} });
    for (const QString& name : { PLTemplate24Hours, PLTemplateStandardAutomatical }) {
        templateName = name;
        for (const CreationPath& path : std::as_const(paths)) {
            SCOPED_TRACE(name.toStdString() + ", " + path.label);
            const auto project = newProject();
            path.make(*project);
            QSet<QString> codes;
            for (const QString& taskName : all) {
                SCOPED_TRACE(taskName.toStdString());
                const std::shared_ptr<PLTask> task = taskNamed(*project, taskName);
                ASSERT_TRUE(task);
                EXPECT_EQ(task->kanbanColumn(), project->kanbanColumnForTask(task.get()));
                const PLTimephasedData& data = *task->timephasedData();
                if (task->taskMode() != PLTaskMode::Hammock) {
                    EXPECT_EQ(data.start(), task->start());
                    EXPECT_EQ(data.finish(), task->finish());
                    EXPECT_EQ(data.duration(), task->duration());
                }
                EXPECT_FALSE(task->wbsCode().isEmpty());
                EXPECT_FALSE(codes.contains(task->wbsCode())) << task->wbsCode().toStdString();
                codes.insert(task->wbsCode());
            }
            QList<QStringList> before;
            for (const QString& taskName : all)
                before.append(entryState(*taskNamed(*project, taskName)));
            for (const QString& taskName : all)
                project->taskDidTakeReadValues(*taskNamed(*project, taskName));
            settleProject(*project);
            QList<QStringList> again;
            for (const QString& taskName : all)
                again.append(entryState(*taskNamed(*project, taskName)));
            EXPECT_EQ(again, before);
        }
    }
    templateName = PLTemplate24Hours;
}
