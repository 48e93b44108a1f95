#pragma once

#include "BenchClock.h"
#include "model/project/PLProject.h"

/// One full recalculation of the project (the task network rebuilt too), timed in milliseconds: the measure
/// taken in the same iteration beside which benchmarks report their steps, since the machine is shared.
inline double timedFullRecalculation(PLProject& project)
{
    return PLBenchClock::millisecondsOf([&project] {
        project.setNeedsRebuild(true);
        project.setNeedsRecalc(true);
        project.recalcProject();
    });
}
