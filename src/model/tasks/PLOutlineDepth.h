#pragma once

#include <cstdint>

class PLError;

/// The deepest outline level a project may hold. Microsoft Project's exchange format keeps a task's outline
/// number in at most 512 characters, which hold 256 levels ("1.1.1…"); no real plan comes near. Readers
/// refuse files nested deeper, and the outline commands never nest deeper, so every project opens again.
inline constexpr int64_t PLMaximumOutlineLevel = 256;

/// Whether a task may stand at the outline level (the project summary task's is 0).
inline constexpr bool outlineLevelFits(int64_t level)
{
    return level <= PLMaximumOutlineLevel;
}

/// The error of a file or an insertion whose tasks would be nested deeper than a project may hold.
PLError outlineTooDeepError();
