#include "platform/PLLog.h"

Q_LOGGING_CATEGORY(plLog, "plenko")
