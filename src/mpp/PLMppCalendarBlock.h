#pragma once

#include "mpp/PLMppUtility.h"

class PLCalendar;

/// The layouts of a calendar data block: MPP 9 (count, weekdays, 64-byte exceptions) and MPP 12 and 14
/// (weekdays, exceptions with recurrence and names, work weeks), which differ only in the text key of an
/// unnamed exception.
enum class PLMppCalendarLayout { Mpp9, Mpp12, Mpp14 };

/// Reads a calendar data block into the calendar: its weekday patterns, then its exception definitions
/// and work weeks, which are expanded against the project's budget of dated days. isDefault marks the
/// default calendar data of the project, read into each base calendar first. Every record is read only as
/// far as the block holds it: a record cut short, or a name length that is negative or runs past the block,
/// ends the list with what was read, and range counts above the five slots are cut to five.
void readMppCalendarBlock(PLCalendar& calendar, PLMppBytes block, bool isDefault, PLMppCalendarLayout layout);

/// Reads a Project 98 calendar block: the exception count, seven 40-byte weekday records (Sunday first, at most
/// four ranges each) and 44-byte exceptions whose occurrences follow from their dates. A record is read only
/// when the block holds it whole; range counts are cut to the four ranges a record holds. An empty block
/// still runs the closing steps (a resource calendar is merged with its base).
void readMpp8CalendarBlock(PLCalendar& calendar, PLMppBytes block);
