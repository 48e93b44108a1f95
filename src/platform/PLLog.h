#pragma once

#include <QLoggingCategory>

// Developer diagnostics go to the system log through Qt's logging (journald or stderr).
Q_DECLARE_LOGGING_CATEGORY(plLog)

#define PLLog(...) qCInfo(plLog, __VA_ARGS__)
