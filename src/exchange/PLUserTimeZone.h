#pragma once

#include <QTimeZone>

// The program runs in UTC and keeps wall-clock readings, so the zone the user lives in is remembered apart:
// exchange formats that name instants (iCalendar times in UTC or with a zone) convert through it.

/// The user's time zone as found at start-up; UTC until it is set.
QTimeZone userTimeZone();
/// Sets the user's time zone (start-up, before the process switches to UTC; tests).
void setUserTimeZone(const QTimeZone& zone);
