#pragma once

#include "platform/PLLog.h"

/// A soft assertion for programming errors: logs the file and line of the failed condition and runs the
/// recovery action (return, continue, break, ...). It never ends the user's session.
#define PL_ASSERT(cond, action)                                                                                        \
    if (Q_LIKELY(cond)) {                                                                                              \
    } else {                                                                                                           \
        qCWarning(plLog, "Soft assertion \"%s\" failed at %s:%d", #cond, __FILE__, __LINE__);                          \
        action;                                                                                                        \
    }                                                                                                                  \
    do {                                                                                                               \
    } while (0)
