/*
 * Turns step numbers into zoom factors and back through one ascending table, and snaps a pinch to
 * a value of that table.
 */
#include "foundation/PLZoomSteps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace {

constexpr std::array<double, 8> zoomFactors { 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0 };

} // namespace

double zoomFactorForIndex(int64_t index)
{
    if (index < 0 || index >= int64_t(zoomFactors.size()))
        return 1.5;
    return zoomFactors[size_t(index)];
}

int64_t zoomIndexForFactor(double factor)
{
    for (size_t i = 0; i < zoomFactors.size(); ++i) {
        if (zoomFactors[i] == factor)
            return int64_t(i);
    }
    return int64_t(zoomFactors.size());
}

double zoomFactorAfterMagnification(double oldFactor, double magnification)
{
    // A pinch of 0.1 from 1.0 gives 1.10 here, which then grows to 1.25; one of 0.001 floors back
    // to 1.0 and stays there.
    double value = std::floor(std::exp(magnification) * oldFactor * 100.0) / 100.0;
    value = std::max(value, zoomFactors.front());
    const bool growing = value >= oldFactor;
    for (size_t i = 0; i + 1 < zoomFactors.size(); ++i) {
        const double lower = zoomFactors[i];
        const double upper = zoomFactors[i + 1];
        // Both comparisons are strict, so a value already on a step is not moved.
        if (value > lower && value < upper) {
            value = growing ? upper : lower;
            break;
        }
    }
    return std::min(value, zoomFactors.back());
}
