#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

// Benchmarks run with the same fixed time zone as the program, and with fonts (styles measure texts)
// on the offscreen platform unless another is asked for; widgets too, for the benchmarks of windows.
int main(int argc, char** argv)
{
    setenv("TZ", "UTC", 1);
    tzset();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
