#pragma once

#include <cstddef>

class PLCalendar;

/// Whether the two calendars write the same archive record: same flags, name, base calendar and default
/// times, and day patterns and dated days of the same values. Calendars that own work weeks or exception
/// definitions (objects of their own) never count as the same.
bool calendarsArchiveAlike(const PLCalendar& one, const PLCalendar& other);

/// A digest of what calendarsArchiveAlike compares: equal for calendars that archive alike.
size_t calendarArchiveHash(const PLCalendar& calendar);
