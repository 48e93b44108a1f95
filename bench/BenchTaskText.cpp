/*
 * Measures the conversion of task fields from and to text, one field at a time. Both benchmarks
 * start from textImportRows, which builds varied tasks and the texts of their mapped columns
 * before the clock starts. The import direction writes those texts into a second set of tasks, and
 * the export direction reads the first set again. The column list is the shared key: a text's
 * position in its row selects the column it belongs to.
 */
#include "foundation/PLLocaleDictionary.h"
#include "foundation/PLValueScanners.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"

#include <benchmark/benchmark.h>

namespace {

// Ten fields a text import typically maps.
const QStringList importedTaskColumns = { QStringLiteral("PLTaskName"), QStringLiteral("PLTaskStart"),
    QStringLiteral("PLTaskFinish"), QStringLiteral("PLTaskDurationString"), QStringLiteral("PLTaskWork"),
    QStringLiteral("PLTaskPercentComplete"), QStringLiteral("PLTaskMilestone"),
    QStringLiteral("PLTaskCustomColumnText1"), QStringLiteral("PLTaskNotes"), QStringLiteral("PLTaskPriority") };

struct TextImportRows
{
    // The tasks are created with this project's address. Holding it by pointer keeps that address
    // the same when the struct is moved, and declaring it first means it is destroyed after the
    // tasks.
    std::unique_ptr<PLProject> project = std::make_unique<PLProject>();
    QList<std::shared_ptr<PLTask>> tasks;
    /// The texts of each row, in the order of importedTaskColumns.
    QList<QStringList> rows;
};

TextImportRows textImportRows(int64_t count)
{
    TextImportRows rows;
    PLProject& project = *rows.project;
    for (int64_t i = 0; i < count; ++i) {
        auto task = PLTask::taskWithProject(&project, QStringLiteral("Task %1").arg(i), project.startDate(), 480);
        // The qualified name calls the PLEntry version directly, even if PLTask overrides it.
        task->PLEntry::setTaskMode(PLTaskMode::Automatic);
        // Starts repeat after 200 days: task 200 begins on the same day as task 0.
        task->setStart(project.startDate() + (i % 200) * PLMinutesPerDay);
        // The span is 540 while the duration is 480, so the duration cannot be had by subtracting
        // start from finish.
        task->setFinish(task->start() + 9 * 60);
        task->setDuration(480);
        // The remainder is taken before the multiplication, giving 480 to 840 in steps of 60; task
        // 8 gets 540.
        task->setWork(double(480 + i % 7 * 60));
        task->setPercentComplete(i % 101);
        task->setMilestone(i % 5 == 0);
        task->setCustomColumnValue(QStringLiteral("Lot %1").arg(i % 13), QStringLiteral("PLTaskCustomColumnText1"));
        task->setNotes(QStringLiteral("Checked by the site manager"));
        task->setPriority(500 + i % 500);
        rows.tasks.append(task);
    }
    for (const auto& task : rows.tasks) {
        QStringList texts;
        for (const QString& column : importedTaskColumns)
            texts.append(task->stringValueForColumn(column, 0));
        rows.rows.append(texts);
    }
    return rows;
}

// Every row of a text import read into a new task, field by field.
void BM_TaskSetStringValueImport(benchmark::State& state)
{
    const TextImportRows rows = textImportRows(state.range(0));
    const PLLocaleDictionary& dictionary = rows.project->localeDictionary();
    QVariantMap importOptions;
    // Date and time patterns are joined by a space; trimming removes that space when one of them
    // is empty.
    importOptions.insert(PLLongDateFormatString,
        QString(dictionary.shortDateCalendarFormat() + QLatin1Char(' ') + dictionary.timeCalendarFormat()).trimmed());
    // Separate targets leave the source tasks untouched. They are created once, so later
    // iterations write the same texts over values already set.
    QList<std::shared_ptr<PLTask>> targets;
    for (qsizetype i = 0; i < rows.rows.size(); ++i)
        targets.append(PLTask::taskWithProject(rows.project.get(), QString(), rows.project->startDate(), 480));
    for (auto _ : state) {
        // Prepared once per import, as the import does.
        const PLTextReadOptions options(importOptions);
        for (qsizetype i = 0; i < rows.rows.size(); ++i) {
            PLTask& task = *targets[i];
            const QStringList& texts = rows.rows[i];
            for (qsizetype field = 0; field < texts.size(); ++field)
                benchmark::DoNotOptimize(task.setStringValue(texts[field], importedTaskColumns[field], options));
        }
    }
    // An item is one field, not one task: 50,000 rows of 10 columns count as 500,000 per
    // iteration.
    state.SetItemsProcessed(state.iterations() * rows.rows.size() * importedTaskColumns.size());
}
BENCHMARK(BM_TaskSetStringValueImport)->Arg(50000)->Unit(benchmark::kMillisecond);

// The same rows written as texts, as a text export or a copy of rows does.
void BM_TaskStringValueExport(benchmark::State& state)
{
    const TextImportRows rows = textImportRows(state.range(0));
    for (auto _ : state) {
        for (const auto& task : rows.tasks) {
            for (const QString& column : importedTaskColumns)
                benchmark::DoNotOptimize(task->stringValueForColumn(column, 0));
        }
    }
    state.SetItemsProcessed(state.iterations() * rows.tasks.size() * importedTaskColumns.size());
}
BENCHMARK(BM_TaskStringValueExport)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
