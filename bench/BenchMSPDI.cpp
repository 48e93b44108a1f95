#include "BenchClock.h"
#include "BenchPeakMemory.h"
#include "exchange/PLProjectMSPDI.h"
#include "model/ProjectTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "platform/PLError.h"
#include "platform/PLXMLEventParser.h"
#include "platform/PLXMLEventParserDelegate.h"
#include "support/GeneratedPlan.h"

#include <QFile>
#include <QIODevice>

#include <benchmark/benchmark.h>

namespace {

// Writing the document of the plan: the yardstick of the import in the same run.
void BM_ExportMSPDI(benchmark::State& state)
{
    PLProject project;
    fillGeneratedPlan(project, state.range(0));
    int64_t bytes = 0;
    for (auto _ : state) {
        const QByteArray document = exportXMLFileWithOptions(project);
        bytes = document.size();
        benchmark::DoNotOptimize(document.constData());
    }
    state.counters["documentBytes"] = double(bytes);
}
BENCHMARK(BM_ExportMSPDI)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same plan with its tasks coded in an outline code of `range(0)` codes of two levels, each code on many
// tasks: the export names a lookup entry for every value. Beside it in each iteration, the export of the plan
// without codes (target: at most a third more, whatever the size of the table).
void BM_ExportMSPDIOutlineCodes(benchmark::State& state)
{
    PLProject coded;
    fillGeneratedPlan(coded, 10000);
    PLProject plain;
    fillGeneratedPlan(plain, 10000);
    const QString column = QStringLiteral("PLTaskCustomColumnOutlineCode1");
    const int64_t codes = state.range(0);
    int64_t i = 0;
    for (const auto& task : coded.tasks()) {
        if (task->outlineLevel() > 0) {
            const int64_t code = i++ % codes;
            task->setCustomColumnValue(QStringLiteral("A%1.B%2").arg(code / 10).arg(code % 10), column);
        }
    }
    double withCodes = 0;
    double without = 0;
    for (auto _ : state) {
        PLBenchClock::TimePoint start = PLBenchClock::now();
        benchmark::DoNotOptimize(exportXMLFileWithOptions(coded).constData());
        withCodes += PLBenchClock::secondsSince(start);
        start = PLBenchClock::now();
        benchmark::DoNotOptimize(exportXMLFileWithOptions(plain).constData());
        without += PLBenchClock::secondsSince(start);
    }
    state.counters["withCodesMs"] = benchmark::Counter(withCodes * 1000, benchmark::Counter::kAvgIterations);
    state.counters["withoutMs"] = benchmark::Counter(without * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = without > 0 ? withCodes / without : 0;
}
BENCHMARK(BM_ExportMSPDIOutlineCodes)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Reading the document into a new project, recalculation included (goal for 10,000 tasks: 0.5 s).
void BM_ImportMSPDI(benchmark::State& state)
{
    PLProject source;
    fillGeneratedPlan(source, state.range(0));
    const QByteArray document = exportXMLFileWithOptions(source);
    for (auto _ : state) {
        PLProject project;
        PLError error;
        if (!loadXMLFile(project, document, &error))
            state.SkipWithError("the document was not read");
        benchmark::DoNotOptimize(project.numberOfTasks());
    }
    state.counters["documentBytes"] = double(document.size());
}
BENCHMARK(BM_ImportMSPDI)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Only walking the same document's events, without a receiver: the part of the import that is the XML
// reader's own, and its yardstick in the same run.
void BM_WalkMSPDIEvents(benchmark::State& state)
{
    PLProject source;
    fillGeneratedPlan(source, state.range(0));
    const QByteArray document = exportXMLFileWithOptions(source);
    for (auto _ : state) {
        PLXMLEventParser parser(document);
        parser.setShouldProcessNamespaces(true);
        if (!parser.parse())
            state.SkipWithError("the document was not walked");
    }
    state.counters["documentBytes"] = double(document.size());
}
BENCHMARK(BM_WalkMSPDIEvents)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same walk handing every event, with its names, attributes and text, to a receiver that keeps nothing;
// with the general reader (Arg 0) and reading straight from the bytes (Arg 1).
void BM_WalkMSPDIEventsToDelegate(benchmark::State& state)
{
    PLProject source;
    fillGeneratedPlan(source, 10000);
    const QByteArray document = exportXMLFileWithOptions(source);
    PLXMLEventParserDelegate receiver;
    for (auto _ : state) {
        PLXMLEventParser parser(document);
        parser.setShouldProcessNamespaces(true);
        parser.setReadsDirectly(state.range(0) != 0);
        parser.setDelegate(&receiver);
        if (!parser.parse())
            state.SkipWithError("the document was not walked");
    }
    state.counters["documentBytes"] = double(document.size());
}
BENCHMARK(BM_WalkMSPDIEventsToDelegate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

/// One task of the years asked for with a worker on it, scheduled.
void fillLongTask(PLProject& project, int64_t years)
{
    project.setStartDate(kMonday);
    const auto task = appendTask(project, QStringLiteral("Fifty years"));
    task->PLEntry::setTaskMode(PLTaskMode::Automatic);
    const auto worker = appendResource(project, QStringLiteral("Worker"), PLResourceType::Work);
    rebuildProject(project);
    // Working minutes of the standard week over the years.
    task->setDuration(years * 52 * 5 * 480);
    project.addAssignment(PLAssignment::assignmentWithProject(&project, task.get(), worker.get(), 1.0));
    settleProject(project);
}

// One task of fifty years with a worker on it: the export writes per-day records over the task's span, so
// its size and time follow the span, not the amount of data. The yardstick for keeping a long task's export
// within reason.
void BM_ExportMSPDILongTask(benchmark::State& state)
{
    PLDocument document;
    PLProject& project = *document.project();
    fillLongTask(project, state.range(0));
    int64_t bytes = 0;
    for (auto _ : state) {
        const QByteArray exported = exportXMLFileWithOptions(project);
        bytes = exported.size();
        benchmark::DoNotOptimize(exported.constData());
    }
    state.counters["documentBytes"] = double(bytes);
}
BENCHMARK(BM_ExportMSPDILongTask)->Arg(1)->Arg(50)->Arg(165)->Unit(benchmark::kMillisecond)->Iterations(1);

/// Counts what it is given and keeps nothing, as a file on disk holds nothing in memory.
class CountingDevice : public QIODevice
{
public:
    CountingDevice() { open(QIODevice::WriteOnly); }
    int64_t bytes = 0;
    int64_t largestWrite = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override
    {
        bytes += size;
        largestWrite = std::max<int64_t>(largestWrite, size);
        return size;
    }
};

// The same fifty-year task written to a device as the document is made: the memory it needs is one element's,
// reported as the largest write beside the document's size.
void BM_ExportMSPDILongTaskToDevice(benchmark::State& state)
{
    PLDocument document;
    PLProject& project = *document.project();
    fillLongTask(project, state.range(0));
    CountingDevice device;
    for (auto _ : state)
        benchmark::DoNotOptimize(exportXMLFileToDevice(project, device));
    state.counters["documentBytes"] = double(device.bytes);
    state.counters["largestWriteBytes"] = double(device.largestWrite);
}
BENCHMARK(BM_ExportMSPDILongTaskToDevice)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);

const char* const longTaskDocuments[] = {
    "mspdi-1kB-165-year-assignment-14MB-export.xml",
    "mspdi-2kB-165-year-task-10-assignments-144MB-export.xml",
};

// The documents of a task of 165 years with one and with ten resources, found by fuzzing: each is imported and
// exported again (goal: under a second, under 200 MB, an export at most twenty times the document).
void BM_ImportExportMSPDILongTaskDocument(benchmark::State& state)
{
    QFile file(QStringLiteral(PLENKO_TEST_DATA_DIR "/fuzz/mspdi/") + QLatin1String(longTaskDocuments[state.range(0)]));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the document is missing");
        return;
    }
    const QByteArray document = file.readAll();
    int64_t exportedBytes = 0;
    double seconds = 0;
    PLBenchPeakMemory peak;
    for (auto _ : state) {
        peak.begin();
        const auto start = PLBenchClock::now();
        PLProject project;
        PLError error;
        if (!loadXMLFile(project, document, &error))
            state.SkipWithError("the document was not read");
        const QByteArray exported = exportXMLFileWithOptions(project);
        seconds = PLBenchClock::secondsSince(start);
        peak.end();
        exportedBytes = exported.size();
    }
    state.counters["seconds"] = seconds;
    state.counters["peakMB"] = peak.megabytes();
    state.counters["documentBytes"] = double(document.size());
    state.counters["exportRatio"] = double(exportedBytes) / double(document.size());
}
BENCHMARK(BM_ImportExportMSPDILongTaskDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
