/*
 * Builds the rows the calendar sheets show, and puts edited exceptions and work weeks back into
 * their calendar. The two edited... functions pick the list by the calendar's kind; the row
 * builders read through them, and so does the placing of work weeks, so that what is shown is also
 * what is sorted. Placing takes entries out and adds them again in date order, since the order of
 * adding decides the order of a derived calendar's list.
 */
#include "calendar_editors/PLCalendarEditorLists.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarWorkWeek.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLLocalizedString.h"

#include <algorithm>

namespace {

QString manageCalendarsText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLManageCalendars"), QString::fromLatin1(key));
}

} // namespace

QList<PLCalendarTableEntry> calendarTableEntries(const PLProject& project)
{
    QList<PLCalendarTableEntry> rows;
    // Group rows carry neither calendar nor resource, so whoever reads the rows must expect null
    // pointers in them.
    rows.append({ true, manageCalendarsText("PLBaseCalendars"), nullptr, nullptr });
    for (const std::shared_ptr<PLCalendar>& calendar : project.calendars()) {
        if (calendar)
            rows.append({ false, calendar->name(), calendar, nullptr });
    }
    rows.append({ true, manageCalendarsText("PLResourceCalendars"), nullptr, nullptr });
    for (const std::shared_ptr<PLResource>& resource : project.resourcesSortedByName()) {
        // The row holds the resource as a bare pointer, which does not keep it alive.
        if (resource && resource->type() == PLResourceType::Work && resource->calendarObject())
            rows.append({ false, resource->name(), resource->calendarObject(), resource.get() });
    }
    return rows;
}

QString uniqueCalendarName(const PLProject& project, const QString& typed)
{
    QString candidate = typed;
    // Each try starts from the typed text, not from the last candidate: with "Night" and "Night 2"
    // taken the result is "Night 3", not "Night 2 2".
    for (int64_t number = 2; project.calendarWithName(candidate); ++number)
        candidate = QStringLiteral("%1 %2").arg(typed).arg(number);
    return candidate;
}

QString calendarRemovalRefusal(
    const PLProject& project, const PLCalendar* calendar, const PLCalendar* sheetProjectCalendar)
{
    // This test comes first because it also catches a null calendar, before the later ones compare
    // it.
    if (!calendar || !calendar->isBaseCalendar() || project.indexOfCalendarObject(calendar) == PLNotFound)
        return QStringLiteral("PLResourceCalendarDeleteError");
    if (project.calendars().size() == 1)
        return QStringLiteral("PLBaseCalendarDeleteError");
    if (calendar == sheetProjectCalendar)
        return QStringLiteral("PLProjectCalendarDeleteError");
    return {};
}

QList<std::shared_ptr<PLCalendarException>> editedExceptionDefinitions(const PLCalendar& calendar)
{
    return calendar.isBaseCalendar() ? calendar.exceptionDefs() : calendar.resourceExceptionDefs();
}

QList<std::shared_ptr<PLCalendarWorkWeek>> editedWorkWeeks(const PLCalendar& calendar)
{
    return calendar.isBaseCalendar() ? calendar.workWeeks() : calendar.resourceWorkWeeks();
}

QList<PLExceptionTableEntry> exceptionTableEntries(const PLCalendar& calendar)
{
    QList<PLExceptionTableEntry> rows;
    // Null entries are dropped, so a row's number can differ from its index in the calendar's
    // list; the row's own pointer identifies the definition.
    for (const std::shared_ptr<PLCalendarException>& exception : editedExceptionDefinitions(calendar)) {
        if (exception)
            rows.append({ exception->name(), exception });
    }
    return rows;
}

QList<PLWorkWeekTableEntry> workWeekTableEntries(PLCalendar& calendar)
{
    QList<PLWorkWeekTableEntry> rows;
    // Added without a null test, unlike the weeks below, so that row 0 stands for the default week
    // and the listed weeks begin at row 1.
    rows.append({ manageCalendarsText("PLDefaultWorkWeekName"),
        calendar.isBaseCalendar() ? calendar.workWeek() : calendar.resourceWorkWeek() });
    for (const std::shared_ptr<PLCalendarWorkWeek>& workWeek : editedWorkWeeks(calendar)) {
        if (workWeek)
            rows.append({ workWeek->name(), workWeek });
    }
    return rows;
}

void placeExceptionDefinition(PLCalendar& calendar, const std::shared_ptr<PLCalendarException>& exception)
{
    if (!exception)
        return;
    // A derived calendar without a base takes this path too, as there is nothing to merge it with.
    if (calendar.isBaseCalendar() || !calendar.baseCalendar()) {
        // The base list is kept sorted by addException.
        calendar.removeException(exception);
        calendar.addException(exception);
        return;
    }
    // A derived calendar appends its own definitions: they are put back in order as a whole (few, as a
    // resource's own days off are).
    QList<std::shared_ptr<PLCalendarException>> own = calendar.resourceExceptionDefs();
    // Matched by pointer: a definition changed in place is already in the list and is only sorted
    // again, while a new object is appended.
    if (!own.contains(exception))
        own.append(exception);
    // Stable, so definitions that compare equal keep their present order.
    std::stable_sort(own.begin(), own.end(), [](const auto& a, const auto& b) { return a->compareException(*b) < 0; });
    for (const std::shared_ptr<PLCalendarException>& definition : calendar.resourceExceptionDefs())
        calendar.removeException(definition);
    calendar.addExceptions(own);
}

void placeWorkWeek(PLCalendar& calendar, const std::shared_ptr<PLCalendarWorkWeek>& workWeek)
{
    // A copy, so sorting it leaves the calendar untouched until the weeks are put back. A null
    // work week adds nothing, but the list is still sorted and expanded.
    QList<std::shared_ptr<PLCalendarWorkWeek>> weeks = editedWorkWeeks(calendar);
    if (workWeek && !weeks.contains(workWeek))
        weeks.append(workWeek);
    std::stable_sort(weeks.begin(), weeks.end(), [](const auto& a, const auto& b) { return a->compareDates(*b) < 0; });
    // The lists are compared by pointer, not by content. Equal means nothing was added or moved,
    // yet a week may have been changed in place, so the exceptions are still generated anew. With
    // weeks A and B, changing A's working times ends here; moving A past B gives B, A and goes on
    // to the rebuild below.
    if (weeks == editedWorkWeeks(calendar)) {
        calendar.generateExceptions();
        if (!calendar.isBaseCalendar() && calendar.baseCalendar())
            calendar.mergeCalendar(*calendar.baseCalendar());
        return;
    }
    // The loop runs over a copy of the list, so removing weeks does not disturb it.
    for (const std::shared_ptr<PLCalendarWorkWeek>& week : editedWorkWeeks(calendar))
        calendar.removeWorkWeek(week);
    for (const std::shared_ptr<PLCalendarWorkWeek>& week : std::as_const(weeks))
        calendar.addWorkWeek(week);
    // Merged once, after the last week is back, so that the base is combined with the full list.
    if (!calendar.isBaseCalendar() && calendar.baseCalendar())
        calendar.mergeCalendar(*calendar.baseCalendar());
}
