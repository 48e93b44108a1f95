#pragma once

#include "exchange/PLAssignmentEventIntervals.h"
#include "exchange/PLGenerateEventsOption.h"
#include "foundation/PLDateTime.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

class PLCalendarStore;
class PLEntry;
class PLProject;

// Sharing appointments in three steps, so that the calendar store can be written on a worker thread while
// the project stays the main thread's: a job read from the project (titles, notes, dates, the events of
// each assignment, the identifier lists), the run that writes the store from the job alone, and the
// outcome applied to the entries' identifiers afterwards.

/// Everything a run reads, taken from the project on the main thread.
struct PLShareEventsJob
{
    /// A task, or an assignment, with the events it is to get.
    struct Item
    {
        std::shared_ptr<PLEntry> entry;
        QString title;
        /// Empty unless notes are shared.
        QString notes;
        /// The entry's event identifiers per calendar when the job was made.
        QMap<QString, QStringList> identifiers;
        QList<PLEventInterval> events;
    };
    struct ResourceItem
    {
        std::shared_ptr<PLEntry> entry;
        /// The title of the resource's own calendar: "project | resource".
        QString calendarTitle;
        /// The identifier of the resource's own calendar from the last share.
        QString calendarIdentifier;
        QList<Item> assignments;
    };

    int32_t entryType = PLGenerateEventsOption::Tasks;
    std::optional<PLCalendarStoreCalendar> calendar;
    QList<PLCalendarStoreCalendar> calendars;
    bool clearCalendar = false;
    QString projectTitle;
    PLDateTime projectStart = PLNoDate;
    PLDateTime projectFinish = PLNoDate;
    /// The identifiers of removed entries' events in the chosen calendar.
    QStringList identifiersToDelete;
    QList<Item> tasks;
    QList<ResourceItem> resources;
};

/// What a run did, for the entries and the project.
struct PLShareEventsOutcome
{
    struct EntryOutcome
    {
        std::shared_ptr<PLEntry> entry;
        QString calendarIdentifier;
        QStringList identifiers;
        /// Written and committed; otherwise the entry keeps its identifiers as they were.
        bool committed = false;
    };
    QList<EntryOutcome> entries;
    /// The own calendars of resources whose events were committed.
    QList<std::pair<std::shared_ptr<PLEntry>, QString>> resourceCalendars;
    /// Identifiers of removed events, committed, by calendar: they leave the project's list to delete.
    QMap<QString, QStringList> deletedIdentifiers;
    /// False when the run was cancelled.
    bool completed = false;
    /// The failures of the store, as logged.
    QStringList errors;
    /// A commit failed (its entries rolled back), and the store's reason.
    bool commitFailed = false;
    QString commitError;
};

/// The first calendar titled exactly so (the automatic choice for tasks); none when there is no such calendar.
std::optional<PLCalendarStoreCalendar> calendarTitled(
    const QList<PLCalendarStoreCalendar>& calendars, const QString& title);

/// The job of the option for the project: tasks that are neither blank rows nor summaries, or the
/// resources' assignments (cost and budget resources and resources without assignments left out), each
/// with its title, notes, identifiers and events.
PLShareEventsJob shareEventsJob(PLProject& project, const PLGenerateEventsOption& option);

/// Writes the job's events into the store and commits; reads only the job and the cancel flag, so it may
/// run on any thread while the store is used by it alone.
PLShareEventsOutcome generateEvents(
    PLCalendarStore& store, const PLShareEventsJob& job, const std::atomic<bool>& cancel);

/// Applies the outcome on the main thread: committed entries take their new identifier lists, the others
/// roll back; resources keep their calendars and the deleted identifiers leave the project's list.
void applyShareEventsOutcome(PLProject& project, const PLShareEventsOutcome& outcome);

/// What a completed run tells the user: how many events it wrote and into which calendars, each with the
/// place where the store keeps it (its folder), and the events that could not be written.
struct PLShareEventsReport
{
    QString text;
    QString informative;
};
/// The report of a completed run, read on the main thread after the run (calendar titles come from the store).
PLShareEventsReport shareEventsReport(const PLShareEventsOutcome& outcome, const PLCalendarStore& store);
