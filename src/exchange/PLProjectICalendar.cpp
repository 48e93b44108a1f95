/*
 * Turns a project's tasks into iCalendar events and reads events back as tasks. Export picks a
 * task list from the options, drops rows that make no event, and sends each output line through
 * one folding helper into a single byte buffer. Import hands the bytes to PLICalParser and passes
 * back its result; inserting the tasks is left to the caller.
 */
#include "exchange/PLProjectICalendar.h"

#include "exchange/PLICalParser.h"
#include "exchange/PLICalendarText.h"
#include "foundation/PLCalendarFormat.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLIndexSet.h"
#include "platform/PLScopedSwitches.h"

namespace {

enum class EventKind { Automatic = 0, Timed = 1, AllDay = 2 };

void writeLine(QByteArray& out, const QString& line)
{
    // Nothing is added after the folded text, so the line ending has to come from foldedICalLine.
    out.append(foldedICalLine(line));
}

void writeEventDates(QByteArray& out, const PLTask& task, bool allDay)
{
    if (allDay) {
        // An all-day end is exclusive: the day after the finish date.
        const QString format = QStringLiteral("%Y%M%d");
        writeLine(out, QStringLiteral("DTSTART;VALUE=DATE:") + stringFromDateTime(startOfDay(task.start()), format));
        const PLDateTime finish = task.finish();
        // A finish on 5 March at 17:00 becomes 5 March 00:00 plus one day, so DTEND reads 6 March.
        // PLNoDate is kept as it is, since adding a day would turn the marker into an ordinary
        // value.
        const PLDateTime end = finish == PLNoDate ? PLNoDate : startOfDay(finish) + PLMinutesPerDay;
        writeLine(out, QStringLiteral("DTEND;VALUE=DATE:") + stringFromDateTime(end, format));
        return;
    }
    // Times are the user's wall-clock readings, written as the instants they are: in UTC, which needs no
    // VTIMEZONE and which every reader shows in its own zone.
    writeLine(out, QStringLiteral("DTSTART:") + iCalUtcDateTime(task.start()));
    writeLine(out, QStringLiteral("DTEND:") + iCalUtcDateTime(task.finish()));
}

} // namespace

QByteArray exportICalFileWithOptions(PLProject& project, const QVariantMap& options)
{
    const auto kind = EventKind(options.value(PLExportOptionICalTasks, 0).toInt());
    const int64_t resourceIndex = options.value(PLExportOptionICalResources, -1).toLongLong();
    const int exportType = options.value(PLExportOptionExportType, 0).toInt();
    const PLIndexSet selected = options.value(PLExportOptionSelectedEntries).value<PLIndexSet>();
    // With an empty selection the filter is off and the whole visible list is exported.
    const bool onlySelected = exportType == 3 && !selected.isEmpty();
    // Selected entries are positions in visibleTasks(), the list taken for every export type but
    // 0, so the loop index can be tested against them directly.
    const QList<std::shared_ptr<PLTask>>& tasks = exportType == 0 ? project.tasks() : project.visibleTasks();
    // A negative index, the default, leaves this null, which turns the resource filter off.
    const std::shared_ptr<PLResource> resource = resourceIndex >= 0 ? project.resourceAtIndex(resourceIndex) : nullptr;
    const QString stamp = iCalTimeStampNow();

    QByteArray out;
    out.reserve(128 + tasks.size() * 160);
    writeLine(out, QStringLiteral("BEGIN:VCALENDAR"));
    writeLine(out, QStringLiteral("VERSION:2.0"));
    writeLine(out, QStringLiteral("X-WR-CALNAME:") + escapedICalText(project.title()));
    writeLine(out, QStringLiteral("PRODID:-//Plenko//Plenko//EN"));
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const PLTask& task = *tasks[i];
        if (onlySelected && !selected.contains(uint64_t(i)))
            continue;
        if (task.isNull() || task.summary() || task.hasNoDates())
            continue;
        if (resource && !task.hasAssignmentWithResource(resource.get()))
            continue;
        writeLine(out, QStringLiteral("BEGIN:VEVENT"));
        writeLine(out, QStringLiteral("UID:") + escapedICalText(task.guid()));
        writeLine(out, QStringLiteral("DTSTAMP:") + stamp);
        writeLine(out, QStringLiteral("SUMMARY:") + escapedICalText(task.name()));
        // Without a forced kind the duration decides: at 480 minutes per day, a task of 480 is
        // all-day and one of 479 is timed.
        const bool allDay
            = kind == EventKind::AllDay || (kind != EventKind::Timed && task.duration() >= project.minutesPerDay());
        writeEventDates(out, task, allDay);
        writeLine(out, QStringLiteral("END:VEVENT"));
    }
    writeLine(out, QStringLiteral("END:VCALENDAR"));
    return out;
}

bool loadICalTasks(PLProject& project, const QByteArray& data, QList<std::shared_ptr<PLTask>>& tasks, PLError* error,
    QStringList* notImported)
{
    PLMultipleEntriesScope batch(project, PLMultipleEntries::Tasks);
    PLICalParser parser(&project);
    const bool read = parser.parseData(data, tasks, error);
    // After a failed read the caller's list is left as it was.
    if (read && notImported)
        *notImported = parser.notImported();
    return read;
}
