#pragma once

#include <chrono>

// The benchmarks' one clock, for the figures they report beside Google Benchmark's own timing (a step and a
// recalculation timed in the same iteration, the manual times of UseManualTime): readings of a steady clock
// and the time between two of them.
namespace PLBenchClock {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;

inline TimePoint now()
{
    return Clock::now();
}

inline double millisecondsBetween(TimePoint from, TimePoint to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

inline double millisecondsSince(TimePoint from)
{
    return millisecondsBetween(from, now());
}

inline double secondsBetween(TimePoint from, TimePoint to)
{
    return std::chrono::duration<double>(to - from).count();
}

inline double secondsSince(TimePoint from)
{
    return secondsBetween(from, now());
}

/// Runs `work` once and answers how long it took, in milliseconds.
template <typename Work> double millisecondsOf(Work&& work)
{
    const TimePoint begin = now();
    work();
    return millisecondsSince(begin);
}

} // namespace PLBenchClock
