#include "platform/PLProcessAllocator.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

// Benchmarks run with the program's allocator settings and the same fixed time zone as the program, and with fonts
// (styles measure texts) on the offscreen platform unless another is asked for; widgets too, for the benchmarks of
// windows.
int main(int argc, char** argv)
{
    configureProcessAllocator();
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
