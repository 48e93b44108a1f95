#pragma once

#include <QString>

#include <memory>

class PLCalendar;
class PLResource;

/// One row of the manage calendars sheet's list: a group heading, a base calendar of the project, or the
/// calendar of a work resource.
class PLCalendarTableEntry
{
public:
    bool isGroup = false;
    QString caption;
    /// None on a group row.
    std::shared_ptr<PLCalendar> calendar;
    /// The work resource whose calendar the row shows; none for group rows and base calendars.
    PLResource* resource = nullptr;
};
