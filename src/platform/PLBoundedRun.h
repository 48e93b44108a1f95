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

/// Whether the child's memory is bounded. AddressSanitizer maps its shadow and quarantine as private data, and
/// under a data bound of a few hundred megabytes it cannot map at all, so that its build keeps the time bound only.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool runBoundedLimitsMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool runBoundedLimitsMemory = false;
#else
inline constexpr bool runBoundedLimitsMemory = true;
#endif
#else
inline constexpr bool runBoundedLimitsMemory = true;
#endif

/// Runs `work` in a child process forked from this one and answers its exit status, or -1 when the child
/// ended by a signal, ran out of its bounds (killed after `seconds`, refused memory past `bytes`) or could not
/// be started. Call it before any thread or application object exists: the child starts as a copy of the
/// caller and makes its own.
int runBounded(const std::function<int()>& work, const PLRunBounds& bounds);
