#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

// Benchmarks run with the same fixed time zone as the program.
int main(int argc, char** argv)
{
    setenv("TZ", "UTC", 1);
    tzset();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
