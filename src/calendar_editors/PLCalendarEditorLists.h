#pragma once

#include "calendar_editors/PLCalendarTableEntry.h"
#include "calendar_editors/PLExceptionTableEntry.h"
#include "calendar_editors/PLWorkWeekTableEntry.h"

#include <QList>
#include <QString>

#include <memory>

class PLCalendar;
class PLCalendarException;
class PLCalendarWorkWeek;
class PLProject;

// What the lists of the calendar sheets hold, and the naming and removal rules of the manage calendars
// sheet, apart from their widgets.

/// The rows of the manage calendars list: the group "PLBaseCalendars", the project's calendars in list order,
/// the group "PLResourceCalendars", then the work resources by name (material and cost resources never).
QList<PLCalendarTableEntry> calendarTableEntries(const PLProject& project);

/// A calendar name no calendar of the project bears (ignoring case, the calendar being renamed included):
/// the text as typed, else the text followed by " 2", " 3", ...
QString uniqueCalendarName(const PLProject& project, const QString& typed);

/// Why the calendar may not be removed, as the key of its message, checked in this order: not a base calendar
/// of the project ("PLResourceCalendarDeleteError"), the project's only calendar ("PLBaseCalendarDeleteError"),
/// the sheet's project calendar ("PLProjectCalendarDeleteError"). Empty when it may go.
QString calendarRemovalRefusal(
    const PLProject& project, const PLCalendar* calendar, const PLCalendar* sheetProjectCalendar);

/// The exception definitions the editors show: a base calendar's, a derived calendar's own.
QList<std::shared_ptr<PLCalendarException>> editedExceptionDefinitions(const PLCalendar& calendar);
/// The work weeks the editors show: a base calendar's, a derived calendar's own.
QList<std::shared_ptr<PLCalendarWorkWeek>> editedWorkWeeks(const PLCalendar& calendar);

/// Adds a definition to the calendar's list of its kind (when it is not there yet) or takes a changed one
/// back into date order, and expands the calendar again (a derived calendar merges with its base).
void placeExceptionDefinition(PLCalendar& calendar, const std::shared_ptr<PLCalendarException>& exception);
/// Adds a work week to the calendar's list of its kind (when it is not there yet) and puts the list in date
/// order, expanding the calendar again.
void placeWorkWeek(PLCalendar& calendar, const std::shared_ptr<PLCalendarWorkWeek>& workWeek);

/// One row per exception definition, in list order.
QList<PLExceptionTableEntry> exceptionTableEntries(const PLCalendar& calendar);
/// The default work week first, then one row per work week in list order.
QList<PLWorkWeekTableEntry> workWeekTableEntries(PLCalendar& calendar);
