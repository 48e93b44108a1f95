/*
 * Defines the logging category and reports failed soft assertions to it as warnings.
 */
#include "platform/PLLog.h"

#include "platform/PLAssert.h"

Q_LOGGING_CATEGORY(plLog, "plenko")

void plAssertionFailed(const char* condition, const char* file, int line)
{
    qCWarning(plLog, "Soft assertion \"%s\" failed at %s:%d", condition, file, line);
}
