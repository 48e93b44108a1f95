#pragma once

#include <QtGlobal>

/// Logs a failed soft assertion (its condition, file and line) through the program's logging category.
void plAssertionFailed(const char* condition, const char* file, int line);

/// A soft assertion for programming errors: when cond does not hold it logs where and runs the recovery
/// action (`return`, `return {}`, `continue`, `break`, a statement). It never aborts a user's session.
/// Write it as a statement of its own, not as the unbraced body of an if.
///     PL_ASSERT(!stack.empty(), return);
#define PL_ASSERT(cond, action)                                                                                        \
    if (Q_LIKELY(cond)) {                                                                                              \
    } else {                                                                                                           \
        plAssertionFailed(#cond, __FILE__, __LINE__);                                                                  \
        action;                                                                                                        \
    }                                                                                                                  \
    do {                                                                                                               \
    } while (false)
