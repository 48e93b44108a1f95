#pragma once

#include <cstdint>

// The zoom steps of the views: index 0 to 7, factor 0.5 to 4.0.

/// The zoom factor of a step 0 to 7 (0.5 to 4.0); 1.5 for any other index.
double zoomFactorForIndex(int64_t index);
/// The step of a zoom factor; 8 when it is none of them.
int64_t zoomIndexForFactor(double factor);
/// The zoom after a pinch of `magnification` from `oldFactor`: floor(e^m × old × 100) / 100, at least
/// 0.5, snapped up to the next step when growing and down when shrinking, at most 4.
double zoomFactorAfterMagnification(double oldFactor, double magnification);
