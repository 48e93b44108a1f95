#pragma once

#include <QString>

#include <memory>

class PLCalendarWorkWeek;

/// One row of the advanced calendar pane's work-week list (row 0 is always the default work week).
class PLWorkWeekTableEntry
{
public:
    QString caption;
    std::shared_ptr<PLCalendarWorkWeek> workWeek;
};
