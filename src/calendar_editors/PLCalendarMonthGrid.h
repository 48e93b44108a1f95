#pragma once

#include "calendar_editors/PLWeekdayPatternEditing.h"
#include "foundation/PLDateTime.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class PLCalendar;
class PLCalendarException;

// The month the advanced calendar pane shows: which 42 days its grid holds, how the navigation moves it,
// which years its year menu offers, how each day is marked, and the text that describes a selected day.
// The pane's widgets only call these, so that the arithmetic is tested without widgets.

/// The grid always shows six weeks.
inline constexpr int PLMonthGridCellCount = 42;

/// The month holding `date`, its first shown day (the start of the week holding the month's first day for
/// the week start, 0 = Sunday) and the start of the last day of the month's last week.
PLEditorMonthState monthStateForDate(PLDateTime date, int64_t weekStartDay);

/// The 42 dates of the grid from the month's first shown day on.
std::array<PLDateTime, PLMonthGridCellCount> monthGridDates(const PLEditorMonthState& month);

/// The ten years of the year menu for a month in year Y: Y - 5 ... Y + 4.
QList<int64_t> yearMenuYears(PLDateTime beginOfCurrentMonth);

/// A date of the month to show after a click on the navigation segment: 0 the month before, 1 today's,
/// 2 the month after; any other segment keeps the month.
PLDateTime navigatedMonthDate(int segment, PLDateTime beginOfCurrentMonth, PLDateTime today);

/// The same month and day in another year (a day past that month's end runs on, as the date helpers do).
PLDateTime monthDateInYear(PLDateTime beginOfCurrentMonth, int64_t year);

/// Today kept inside the project's span: raised to the start when earlier, lowered to the finish when later.
PLDateTime clampedToday(PLDateTime today, PLDateTime projectStart, PLDateTime projectFinish);

/// Whether a definition over start ... finish lies outside the shown month's weeks.
bool isOutOfView(PLDateTime start, PLDateTime finish, const PLEditorMonthState& month);

/// How one day of the grid is drawn.
struct PLMonthGridCell
{
    PLDateTime date = PLNoDate;
    int64_t dayOfMonth = 0;
    /// The day belongs to a neighbouring month: drawn under the veil.
    bool outOfRange = false;
    /// A definition or work week of the calendar itself shapes the day: underlined, named in the tooltip.
    bool edited = false;
    QString toolTip;
    /// Drawn red.
    bool workfree = false;
};

/// Marks the 42 days of the month: one day look-up each (a binary search over the dated days). A derived
/// calendar marks as edited only the days its own definitions or work weeks make, while the work-free colour
/// follows the merged calendar.
std::array<PLMonthGridCell, PLMonthGridCellCount> markMonthGrid(PLCalendar& calendar, const PLEditorMonthState& month);

/// The grid cells (indexes in row order) whose day the definition generated; the days are asked, not the
/// definition expanded.
QList<int> monthGridCellsOfException(
    PLCalendar& calendar, const PLEditorMonthState& month, const PLCalendarException* exception);

/// The texts the day description is made of (the formats take their argument as %1).
struct PLDayDescriptionTexts
{
    QString noSelection;
    QString workingTimesFormat;
    QString workFreeFormat;
    QString basedOnWorkWeekFormat;
    QString basedOnExceptionFormat;
    QString defaultWorkWeekName;

    /// The texts of the calendar editors' string table.
    static PLDayDescriptionTexts localized();
};

/// The description of a selected day: its working ranges one a line (or that it is work-free), then the
/// pattern, work week or definition it comes from. `dateText` formats the day, `timeText` a minute of the day.
QString dayDescription(PLCalendar& calendar, PLDateTime date, const PLDayDescriptionTexts& texts,
    const std::function<QString(PLDateTime)>& dateText, const std::function<QString(int64_t)>& timeText);
