/*
 * Times the exchange of task plans as delimited text and as OPML, from generated project to bytes
 * and back to tasks. The text benchmarks share tenFieldOptions, so the parser reads with the same
 * delimiter, qualifier and field order the exporter wrote with. Parsing yields a loose list of
 * tasks, and putting them into a project with copyTasks is a separate step with its own benchmark.
 * The last benchmark opens the import sheet on a large file built from repeated exports.
 */
#include "exchange/PLCSVParser.h"
#include "exchange/PLOPMLParser.h"
#include "exchange/PLProjectOPML.h"
#include "exchange/PLProjectTextExport.h"
#include "exchange/PLTextLineImport.h"
#include "exchange/ui/PLTextImportSheetController.h"
#include "model/project/PLProject.h"
#include "platform/PLError.h"
#include "support/GeneratedPlan.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

// Builds the one option map used for writing and reading. The order of the mapping is the order of
// the fields, so a change here affects both directions together.
QVariantMap tenFieldOptions()
{
    const QStringList mapping { "PLTaskName", "PLTaskStart", "PLTaskFinish", "PLTaskDuration", "PLTaskFixedCost",
        "PLTaskNotes", "PLTaskPriority", "PLTaskDeadline", "PLTaskContact", "PLTaskWBSCode" };
    // The names are wrapped one by one into a QVariantList; a QStringList put into the map would
    // be stored as a different variant type.
    QVariantList fields;
    for (const QString& column : mapping)
        fields.append(column);
    return { { PLTextOptionDelimiter, QStringLiteral(";") }, { PLTextOptionQualifier, QStringLiteral("\"") },
        { PLTextOptionFieldMappings, fields }, { PLTextOptionTextEncoding, 4 }, { PLTextOptionIncludeHeader, true } };
}

// 50,000 tasks with ten fields written as delimited text (goal: 1 s).
void BM_TextExport(benchmark::State& state)
{
    PLProject project;
    fillGeneratedPlan(project, state.range(0));
    const QVariantMap options = tenFieldOptions();
    for (auto _ : state) {
        const QByteArray file = exportTextFileWithOptions(project, options);
        benchmark::DoNotOptimize(file.constData());
    }
}
BENCHMARK(BM_TextExport)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The exported file parsed into 50,000 new tasks, without their insertion (goal: 2 s).
void BM_TextImport(benchmark::State& state)
{
    PLProject source;
    fillGeneratedPlan(source, state.range(0));
    const QVariantMap options = tenFieldOptions();
    const QByteArray file = exportTextFileWithOptions(source, options);
    for (auto _ : state) {
        // A new project for each pass keeps earlier results out of the parse. Creating and
        // destroying it is part of the measured time.
        PLProject project;
        // Declared after the project, the list is released first, so its tasks do not outlive the
        // project they were parsed for.
        QList<std::shared_ptr<PLTask>> tasks;
        PLError error;
        if (!PLCSVParser(&project).parseDataForTasks(file, tasks, options, &error))
            state.SkipWithError("the file was not read");
        benchmark::DoNotOptimize(tasks.data());
    }
}
BENCHMARK(BM_TextImport)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The outline of 50,000 tasks written and read as OPML (goal: 1 s each).
void BM_OPMLExportImport(benchmark::State& state)
{
    PLProject source;
    fillGeneratedPlan(source, state.range(0));
    for (auto _ : state) {
        // Writing and reading share one clock, so the reported time is the sum of both directions.
        const QByteArray document = exportOPMLFileWithOptions(source);
        PLProject project;
        QList<std::shared_ptr<PLTask>> tasks;
        PLError error;
        if (!PLOPMLParser(&project).parseData(document, tasks, &error))
            state.SkipWithError("the outline was not read");
        benchmark::DoNotOptimize(tasks.data());
    }
}
BENCHMARK(BM_OPMLExportImport)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

namespace {

// The 50,000 tasks parsed from the exported file inserted into a project with copyTasks, timed apart from
// the parse (reported beside the parse's goal).
void BM_TextImportInsertion(benchmark::State& state)
{
    PLProject source;
    fillGeneratedPlan(source, state.range(0));
    const QVariantMap options = tenFieldOptions();
    const QByteArray file = exportTextFileWithOptions(source, options);
    for (auto _ : state) {
        // The parse is repeated off the clock so that each insertion gets newly parsed tasks and
        // an empty list of earlier insertions.
        state.PauseTiming();
        PLProject project;
        QList<std::shared_ptr<PLTask>> tasks;
        PLError error;
        PLCSVParser(&project).parseDataForTasks(file, tasks, options, &error);
        state.ResumeTiming();
        // The clock runs again from here to the end of the pass, so releasing the project and the
        // task list is counted with the insertion.
        project.copyTasks(tasks, 1);
        benchmark::DoNotOptimize(project.tasks().data());
    }
}
BENCHMARK(BM_TextImportInsertion)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The import sheet opening a 100 MB file to its preview and field mapping (goal: 300 ms).
void BM_TextImportSheetOpen(benchmark::State& state)
{
    PLProject source;
    fillGeneratedPlan(source, 20000);
    const QByteArray chunk = exportTextFileWithOptions(source, tenFieldOptions());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.csv"));
    {
        // The inner block closes the file, and so flushes it, before the sheet opens it by path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("no file");
            return;
        }
        // Whole exports are appended until the size reaches 104,857,600 bytes, so the file can
        // exceed that by less than one chunk. A chunk of 3,000,000 bytes would be written 35
        // times, giving 105,000,000.
        while (file.size() < 100LL * 1024 * 1024)
            file.write(chunk);
    }
    PLProject project;
    QWidget window;
    for (auto _ : state) {
        auto* sheet = new PLTextImportSheetController(&window);
        sheet->setProject(&project);
        sheet->setEntriesToImport(PLTextImportSheetController::Tasks);
        sheet->setFileURL(path);
        // The fields are read straight after setFileURL with no events processed between, so the
        // mapping has to be filled by the time that call returns.
        if (sheet->mapping().fileFields().isEmpty())
            state.SkipWithError("no fields");
        // Deleting the sheet is left out of the opening time, and doing it directly means no sheet
        // remains when the next pass begins.
        state.PauseTiming();
        delete sheet;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TextImportSheetOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
