/*
 * Turns a month state into what the calendar pane shows. Cell i of the grid stands for
 * month.firstDay plus i days of PLMinutesPerDay, and the dates, the marks and the cells of a
 * definition rely on that same numbering, so their indexes can be used together. The day look-ups
 * go through the calendar, where a day type of 0 means a dated day and any other type the default
 * week pattern. No state is kept between calls.
 */
#include "calendar_editors/PLCalendarMonthGrid.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarWeekday.h"
#include "platform/PLLocalizedString.h"

PLEditorMonthState monthStateForDate(PLDateTime date, int64_t weekStartDay)
{
    return editorMonthState(date, weekStartDay);
}

std::array<PLDateTime, PLMonthGridCellCount> monthGridDates(const PLEditorMonthState& month)
{
    std::array<PLDateTime, PLMonthGridCellCount> dates {};
    for (int i = 0; i < PLMonthGridCellCount; ++i)
        dates[i] = month.firstDay + i * PLMinutesPerDay;
    return dates;
}

QList<int64_t> yearMenuYears(PLDateTime beginOfCurrentMonth)
{
    const int64_t year = yearOfDateTime(beginOfCurrentMonth);
    QList<int64_t> years;
    // For 2024 the loop runs from 2019 to 2028, with the current year as the sixth entry.
    for (int64_t y = year - 5; y <= year + 4; ++y)
        years.append(y);
    return years;
}

// The result is some day inside the target month, not necessarily its first, so it has to go
// through monthStateForDate before it can serve as a beginOfCurrentMonth.
PLDateTime navigatedMonthDate(int segment, PLDateTime beginOfCurrentMonth, PLDateTime today)
{
    switch (segment) {
    case 0:
        // One day before the first is the last day of the month before: from 1 March this gives 28
        // or 29 February, whatever that month's length.
        return beginOfCurrentMonth - PLMinutesPerDay;
    case 1:
        return today;
    case 2:
        return endOfMonth(beginOfCurrentMonth) + PLMinutesPerDay;
    default:
        return beginOfCurrentMonth;
    }
}

PLDateTime monthDateInYear(PLDateTime beginOfCurrentMonth, int64_t year)
{
    int64_t month = 1;
    int64_t day = 1;
    // The year is passed as null because the given one replaces it; from 1 March 2024 and 2027 the
    // result is 1 March 2027.
    yearMonthDayFromDateTime(beginOfCurrentMonth, nullptr, &month, &day);
    return dateTimeFromYearMonthDay(year, month, day);
}

PLDateTime clampedToday(PLDateTime today, PLDateTime projectStart, PLDateTime projectFinish)
{
    PLDateTime date = today;
    if (projectStart != PLNoDate && date < projectStart)
        date = projectStart;
    // A missing or distant-future finish sets no upper limit. This test comes second, so the
    // finish wins if it lies before the start.
    if (projectFinish != PLNoDate && projectFinish != PLDistantFutureDateTime && date > projectFinish)
        date = projectFinish;
    return date;
}

bool isOutOfView(PLDateTime start, PLDateTime finish, const PLEditorMonthState& month)
{
    return start >= month.lastDay || finish <= month.firstDay;
}

std::array<PLMonthGridCell, PLMonthGridCellCount> markMonthGrid(PLCalendar& calendar, const PLEditorMonthState& month)
{
    std::array<PLMonthGridCell, PLMonthGridCellCount> cells {};
    const int64_t shownMonth = monthOfDateTime(month.beginOfCurrentMonth);
    const bool derived = !calendar.isBaseCalendar();
    for (int i = 0; i < PLMonthGridCellCount; ++i) {
        PLMonthGridCell& cell = cells[i];
        cell.date = month.firstDay + i * PLMinutesPerDay;
        cell.dayOfMonth = dayOfDateTime(cell.date);
        // Comparing month numbers without the year is enough, because 42 days cannot reach the
        // same month of another year.
        cell.outOfRange = monthOfDateTime(cell.date) != shownMonth;
        // The derived calendar's own look-up first: the day pointer of the other stays valid only until the
        // calendar's next look-up.
        if (derived) {
            const PLCalendarWeekday* own = calendar.resourceCalendarWeekDayForDate(cell.date);
            // A day of the own default week pattern has another type and does not count as edited.
            if (own && own->dayType() == 0) {
                cell.edited = true;
                cell.toolTip = own->exceptionName();
            }
        }
        const PLCalendarWeekday* day = calendar.calendarWeekDayForDate(cell.date);
        if (!day)
            continue;
        // A base calendar has no separate look-up above, so its edited mark comes from this day.
        if (!derived && day->dayType() == 0) {
            cell.edited = true;
            cell.toolTip = day->exceptionName();
        }
        cell.workfree = day->isWorkfree();
    }
    return cells;
}

QList<int> monthGridCellsOfException(
    PLCalendar& calendar, const PLEditorMonthState& month, const PLCalendarException* exception)
{
    QList<int> indexes;
    // Without this return, a null definition would match each dated day that has no exception of
    // its own.
    if (!exception)
        return indexes;
    for (int i = 0; i < PLMonthGridCellCount; ++i) {
        const PLCalendarWeekday* day = calendar.calendarWeekDayForDate(month.firstDay + i * PLMinutesPerDay);
        // The definition is matched by identity, so an equal copy of it finds no cells.
        if (day && day->dayType() == 0 && day->calendarException().get() == exception)
            indexes.append(i);
    }
    return indexes;
}

PLDayDescriptionTexts PLDayDescriptionTexts::localized()
{
    const auto text = [](const char* key) {
        return PLLocalizedString(QStringLiteral("PLManageCalendars"), QString::fromLatin1(key));
    };
    // The texts are assigned by position and all are strings, so a swapped pair would still
    // compile; keep the member order of the struct.
    return { text("PLAdvPropsDescription"), text("PLAdvPropsWorkingTimesLabel"), text("PLAdvPropsWorkFreeLabel"),
        text("PLAdvPropsBasedOnWorkWeek"), text("PLAdvPropsBasedOnException"), text("PLDefaultWorkWeekName") };
}

QString dayDescription(PLCalendar& calendar, PLDateTime date, const PLDayDescriptionTexts& texts,
    const std::function<QString(PLDateTime)>& dateText, const std::function<QString(int64_t)>& timeText)
{
    const PLCalendarWeekday* day = calendar.calendarWeekDayForDate(date);
    if (!day)
        return texts.noSelection;
    const QString dayText = dateText(date);
    QString description;
    if (day->isWorkingDay()) {
        description = texts.workingTimesFormat.arg(dayText);
        for (int64_t index = 0; index < PLWorkingTimesSlotCount; ++index) {
            const int64_t from = day->fromTimeAtIndex(index);
            // The first negative start ends the list, so ranges behind an empty slot are not
            // shown. Slots 480 to 720 and 780 to 1020 followed by -1 give two lines, 08:00 to
            // 12:00 and 13:00 to 17:00 in a 24-hour format.
            if (from < 0)
                break;
            // Both times go into one arg call, so a percent sign in the first text is not taken
            // for a placeholder.
            description += QStringLiteral("%1 - %2\n").arg(timeText(from), timeText(day->toTimeAtIndex(index)));
        }
    } else {
        description = texts.workFreeFormat.arg(dayText);
    }
    if (day->dayType() != 0)
        description += texts.basedOnWorkWeekFormat.arg(texts.defaultWorkWeekName);
    else if (day->workWeek())
        description += texts.basedOnWorkWeekFormat.arg(day->exceptionName());
    else
        description += texts.basedOnExceptionFormat.arg(day->exceptionName());
    return description;
}
