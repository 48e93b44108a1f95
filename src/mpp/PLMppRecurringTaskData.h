#pragma once

#include <QByteArray>

#include <memory>

class PLRecurringTaskData;

/// The recurrence definition of a task's recurring-task block (MPP 9, 12 and 14), null without bytes. A
/// block shorter than its 72 bytes gives the fields that lie whole within it; the others stay as a new
/// definition holds them.
std::shared_ptr<PLRecurringTaskData> mppRecurringTaskData(const QByteArray* bytes);
