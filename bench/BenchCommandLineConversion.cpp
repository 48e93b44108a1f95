// `plenko --convert-to` on a generated 10,000-task project, as a user runs it: the whole process for each of
// the formats written by a writer (xml), by printing (pdf) and by drawing the view (png). Beside it, in the
// same run, the two measures it is made of: the process that starts and ends without a file (--version), and
// the read of the same file inside this process; the counters give the conversion over the read.

#include "BenchWindow.h"
#include "document/PLDocument.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

double runPlenko(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    process.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(PLENKO_EXECUTABLE), arguments);
    process.waitForFinished(600'000);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? double(clock.nsecsElapsed()) / 1e9
                                                                                   : -1.0;
}

double readSeconds(const QString& file)
{
    QElapsedTimer clock;
    clock.start();
    PLDocument document;
    PLError error;
    const bool read = document.readFromFile(file, false, &error);
    return read ? double(clock.nsecsElapsed()) / 1e9 : -1.0;
}

void BM_CommandLineConversion(benchmark::State& state, const char* format)
{
    const QString& file = generatedWindowBenchFile(10000);
    QTemporaryDir out;
    double conversion = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        const double seconds = runPlenko(
            { QStringLiteral("--convert-to"), QLatin1String(format), QStringLiteral("--outdir"), out.path(), file });
        if (seconds < 0) {
            state.SkipWithError("the conversion failed");
            return;
        }
        conversion += seconds;
        ++runs;
        state.SetIterationTime(seconds);
    }
    // The second measures, taken in the same run.
    const double startup = runPlenko({ QStringLiteral("--version") });
    const double read = readSeconds(file);
    state.counters["conversion_s"] = conversion / double(std::max<int64_t>(runs, 1));
    state.counters["process_start_s"] = startup;
    state.counters["read_in_process_s"] = read;
    state.counters["conversion_over_read"] = read > 0 ? conversion / double(std::max<int64_t>(runs, 1)) / read : 0;
}

BENCHMARK_CAPTURE(BM_CommandLineConversion, xml, "xml")->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CommandLineConversion, pdf, "pdf")->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CommandLineConversion, png, "png")->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
