#include "exchange/PLCSVParser.h"
#include "exchange/PLOPMLParser.h"
#include "exchange/PLProjectOPML.h"
#include "exchange/PLProjectTextExport.h"
#include "exchange/PLTextLineImport.h"
#include "platform/PLError.h"
#include "support/GeneratedPlan.h"

#include <benchmark/benchmark.h>

namespace {

QVariantMap tenFieldOptions()
{
    const QStringList mapping { "PLTaskName", "PLTaskStart", "PLTaskFinish", "PLTaskDuration", "PLTaskFixedCost",
        "PLTaskNotes", "PLTaskPriority", "PLTaskDeadline", "PLTaskContact", "PLTaskWBSCode" };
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
        PLProject project;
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
