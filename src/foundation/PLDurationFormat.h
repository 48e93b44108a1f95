#pragma once

#include <cstdint>

// The duration-format codes (those of the Microsoft Project XML DurationFormat element).

/// Elapsed duration formats: 4, 6, 8, 10, 12 and their estimated forms 36, 38, 40, 42, 44.
bool isElapsedDurationFormat(int32_t format);
/// Estimated duration formats: every code of 35 or more.
bool isEstimatedDurationFormat(int32_t format);
