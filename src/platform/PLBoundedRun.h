#pragma once

#include <cstdint>
#include <functional>

/// The limits of a run in a child process.
struct PLRunBounds
{
    /// Wall-clock seconds before the child is killed.
    int seconds = 5;
    /// Bytes of memory the child may hold (its data: heap and private mappings).
    int64_t bytes = int64_t(300) << 20;
};

/// Runs `work` in a child process forked from this one and answers its exit status, or -1 when the child
/// ended by a signal, ran out of its bounds (killed after `seconds`, refused memory past `bytes`) or could not
/// be started. Call it before any thread or application object exists: the child starts as a copy of the
/// caller and makes its own.
int runBounded(const std::function<int()>& work, const PLRunBounds& bounds);
