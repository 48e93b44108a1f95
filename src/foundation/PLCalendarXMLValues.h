#pragma once

#include "foundation/PLWorkingTimes.h"
#include "platform/PLXMLElementHandler.h"

#include <QString>

#include <cstdint>

// Values of the calendar elements of exchange files, shared by the calendar classes' readers and writers.

/// A 32-bit integer field read from an element; values that do not fit are clamped.
int32_t calendarXMLInt32(const QString& text);

/// A time of day "08:30:00" as a minute of the day, -1 for an empty text; clamped into 0...1440 so that a
/// damaged file can never put a range outside the day.
int64_t calendarXMLTimeOfDay(const QString& text);

/// "08:00:00" for minute 480; midnight at the end of the day (1440) is written "00:00:00".
QString calendarXMLTimeString(int64_t minute);

class PLCalendar;
class PLCalendarWeekday;
class PLXMLElementWriter;

/// A weekday pattern read from a file counts as edited unless it equals the standard pattern of its type.
void flagEditedUnlessStandard(PLCalendarWeekday& day, PLCalendar* calendar);

/// Writes the WorkingTimes element with one WorkingTime per filled slot (stopping at the first empty one).
void writeCalendarWorkingTimes(PLXMLElementWriter& writer, const PLWorkingTimesSlots& ranges);

/// Settles the slots filled by WorkingTime elements: with `lastIndex` the index of the last WorkingTime
/// seen, slots after it are emptied, and all are emptied on a non-working day; the rest is made sound
/// (ascending, inside the day, without overlap).
void finishCalendarXMLWorkingTimes(PLWorkingTimesSlots& ranges, int64_t lastIndex, bool working);
