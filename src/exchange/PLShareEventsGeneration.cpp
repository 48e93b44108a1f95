/*
 * Writes a project's tasks, or its resources' assignments, into a calendar store as events.
 * shareEventsJob first reads titles, notes, intervals and known identifiers out of the project
 * into a job; generateEvents then works from that job, not from the project, and collects an
 * outcome; applyShareEventsOutcome carries the committed identifiers back into the project, and
 * shareEventsReport words the result. Within a run, entries stay uncommitted and removed
 * identifiers and resource calendars wait in Run's lists until commit succeeds, so a failed or
 * cancelled part leaves the project's identifiers for it as they were.
 */
#include "exchange/PLShareEventsGeneration.h"

#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/project/PLShareAppointmentsOptions.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLCalendarStore.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLLog.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace {

/// The minutes of the year before the project's start that clearing a calendar begins with.
constexpr PLDateTime ClearLeadMinutes = 525600;

// A finish at midnight belongs to the next day here: Monday 08:00 to Tuesday 00:00 counts as
// different days. As an automatic task event it becomes all-day, and fillEvent then lets it cover
// Monday alone.
bool onDifferentDays(PLDateTime start, PLDateTime finish)
{
    return startOfDay(start) != startOfDay(finish);
}

/// The interval of a task's event: its dates, all-day by the event kind (automatically when it spans days).
PLEventInterval taskEvent(const PLTask& task, int32_t eventType)
{
    bool allDay = eventType == PLGenerateEventsOption::AllDay;
    if (eventType == PLGenerateEventsOption::Automatic)
        allDay = onDifferentDays(task.start(), task.finish());
    return { task.start(), task.finish(), allDay };
}

QList<PLEventInterval> assignmentEvents(PLAssignment& assignment, int32_t eventType)
{
    PLCalendar* calendar = assignment.calcCalendar();
    // Without a calendar or dates there is nothing to spread; the empty list makes the run save no
    // event for the assignment.
    if (!calendar || assignment.start() == PLNoDate || assignment.finish() == PLNoDate)
        return {};
    PLTimephasedData* data = assignment.timephasedData();
    // Gives the work of one day, 0 without time-phased data. It holds a bare pointer, so it must
    // not outlive the assignment's data.
    const PLDayWork dayWork = [data](PLDateTime day) { return data ? data->usageDetailValueForDate(day).work : 0.0; };
    bool allDay = eventType == PLGenerateEventsOption::AllDay;
    if (eventType == PLGenerateEventsOption::Automatic)
        allDay = onDifferentDays(assignment.start(), assignment.finish());
    return allDay ? createAllDayEvents(*calendar, assignment.start(), assignment.finish(), dayWork)
                  : createEvents(*calendar, assignment.start(), assignment.finish(), dayWork);
}

/// The run's side: the store, the failures it logs and the identifiers of the events it removed.
class Run
{
public:
    // Keeps references, so store, job, cancel flag and outcome must outlive the run.
    Run(PLCalendarStore& store, const PLShareEventsJob& job, const std::atomic<bool>& cancel,
        PLShareEventsOutcome& outcome)
        : m_store(store)
        , m_job(job)
        , m_cancel(cancel)
        , m_outcome(outcome)
    {
        if (const auto calendar = store.defaultCalendarForNewEvents())
            m_account = calendar->account;
    }

    void shareTasks();
    void shareResources();

private:
    void logError(const QString& error)
    {
        PLLog("Error: %s", qUtf8Printable(error));
        m_outcome.errors.append(error);
    }
    // Relaxed order is enough, as the run takes nothing from the flag but its value.
    bool cancelled() const { return m_cancel.load(std::memory_order_relaxed); }
    QString newCalendar(const QString& title);
    void removeEventsToDelete();
    void clearCalendar(const QString& calendarIdentifier);
    void removeEvents(const QStringList& identifiers);
    /// Saves a new event of the interval; its identifier, or empty when the save failed.
    QString saveNewEvent(
        const QString& calendarIdentifier, const PLShareEventsJob::Item& item, const PLEventInterval& interval);
    void fillEvent(PLCalendarStoreEvent& event, const PLShareEventsJob::Item& item, const PLEventInterval& interval);
    /// Commits the store; marks the entries recorded since `firstEntry` committed when that succeeds.
    void commit(qsizetype firstEntry, const QString& calendarIdentifier);

    PLCalendarStore& m_store;
    const PLShareEventsJob& m_job;
    const std::atomic<bool>& m_cancel;
    PLShareEventsOutcome& m_outcome;
    QString m_account;
    // Identifiers removed since the last commit. They reach the outcome only when a commit for a
    // chosen calendar succeeds.
    QStringList m_removed;
    // Resources with the calendars found or made for them, held back until their commit succeeds.
    QList<std::pair<std::shared_ptr<PLEntry>, QString>> m_pendingResourceCalendars;
};

QString Run::newCalendar(const QString& title)
{
    PLCalendarStoreCalendar calendar = m_store.newCalendar(title, m_account);
    QString error;
    if (!m_store.saveCalendar(calendar, &error))
        logError(error);
    return calendar.identifier;
}

void Run::removeEventsToDelete()
{
    for (const QString& identifier : m_job.identifiersToDelete) {
        const auto event = m_store.eventWithIdentifier(identifier);
        if (!event)
            continue;
        QString error;
        if (m_store.removeEvent(*event, PLCalendarStoreSpan::ThisEvent, &error))
            m_removed.append(identifier);
        else
            logError(error);
    }
}

void Run::clearCalendar(const QString& calendarIdentifier)
{
    if (m_job.projectStart == PLNoDate)
        return;
    QDateTime from = nsDateFromDateTime(m_job.projectStart - ClearLeadMinutes);
    QDateTime to = nsDateFromDateTime(m_job.projectStart).addYears(3);
    const QDateTime finish = nsDateFromDateTime(m_job.projectFinish);
    // Walks the calendar in windows. With a finish five years after the start, the first window
    // runs from 365 days before the start to three years after it, and the second ends six years
    // after it, which passes the finish and stops the loop. A window without events or an invalid
    // finish stops it too.
    while (from.isValid() && to.isValid()) {
        const QList<PLCalendarStoreEvent> events = m_store.events({ calendarIdentifier }, from, to);
        QSet<QString> seen;
        for (const PLCalendarStoreEvent& event : events) {
            // Removing a series with its future occurrences takes the later occurrences of it along.
            if (seen.contains(event.identifier) || !m_store.eventWithIdentifier(event.identifier))
                continue;
            // Noted before the removal, so a series whose removal failed is not tried again for
            // its other occurrences in this window.
            seen.insert(event.identifier);
            QString error;
            if (m_store.removeEvent(event, PLCalendarStoreSpan::FutureEvents, &error))
                m_removed.append(event.identifier);
            else
                logError(error);
        }
        if (events.isEmpty() || !finish.isValid() || to >= finish)
            break;
        from = to;
        to = to.addYears(3);
    }
}

// Takes out an assignment's earlier events before new ones are saved. These identifiers do not go
// into m_removed, since the entry's own list is replaced with the new ones afterwards.
void Run::removeEvents(const QStringList& identifiers)
{
    for (const QString& identifier : identifiers) {
        const auto event = m_store.eventWithIdentifier(identifier);
        if (!event)
            continue;
        QString error;
        if (!m_store.removeEvent(*event, PLCalendarStoreSpan::ThisEvent, &error))
            logError(error);
    }
}

void Run::fillEvent(PLCalendarStoreEvent& event, const PLShareEventsJob::Item& item, const PLEventInterval& interval)
{
    event.title = item.title;
    event.notes = item.notes;
    event.allDay = interval.allDay;
    if (interval.allDay) {
        // The store keeps all-day events as whole days, the last one exclusive.
        const PLDateTime firstDay = startOfDay(interval.start);
        PLDateTime endDay = startOfDay(interval.end);
        // Monday 08:00 to Wednesday 17:00 ends on Thursday 00:00 and covers three days. An end at
        // Wednesday 00:00 stays and covers two. A zero-length interval at midnight would end where
        // it begins, so the second test gives it a day.
        if (endDay != interval.end || endDay <= firstDay)
            endDay += PLMinutesPerDay;
        event.start = nsDateFromDateTime(firstDay);
        event.end = nsDateFromDateTime(endDay);
    } else {
        event.start = nsDateFromDateTime(interval.start);
        event.end = nsDateFromDateTime(interval.end);
    }
}

QString Run::saveNewEvent(
    const QString& calendarIdentifier, const PLShareEventsJob::Item& item, const PLEventInterval& interval)
{
    PLCalendarStoreEvent event = m_store.newEvent(calendarIdentifier);
    fillEvent(event, item, interval);
    QString error;
    if (!m_store.saveEvent(event, PLCalendarStoreSpan::ThisEvent, &error)) {
        logError(error);
        return {};
    }
    return event.identifier;
}

void Run::commit(qsizetype firstEntry, const QString& calendarIdentifier)
{
    QString error;
    if (!m_store.commit(&error)) {
        logError(error);
        m_outcome.commitFailed = true;
        m_outcome.commitError = error;
        // Resets the store along with the lists that describe the failed changes, so a later
        // resource's commit does not report them.
        m_store.reset();
        m_removed.clear();
        m_pendingResourceCalendars.clear();
        return;
    }
    // Starting at firstEntry leaves the entries of an earlier failed commit unmarked when a later
    // one succeeds.
    for (qsizetype i = firstEntry; i < m_outcome.entries.size(); ++i)
        m_outcome.entries[i].committed = true;
    m_outcome.resourceCalendars.append(m_pendingResourceCalendars);
    m_pendingResourceCalendars.clear();
    // An empty identifier means no calendar was chosen and the run found or made its own; removals
    // are then not reported.
    if (!calendarIdentifier.isEmpty() && !m_removed.isEmpty())
        m_outcome.deletedIdentifiers[calendarIdentifier].append(m_removed);
    m_removed.clear();
}

// Puts the tasks into one calendar with a single commit at the end, so a cancel or a failed commit
// leaves none of them marked as committed.
void Run::shareTasks()
{
    const bool chosen = m_job.calendar.has_value();
    const QString calendarIdentifier = chosen ? m_job.calendar->identifier : newCalendar(m_job.projectTitle);
    if (chosen) {
        if (m_job.clearCalendar)
            clearCalendar(calendarIdentifier);
        else
            removeEventsToDelete();
    }
    bool wasCancelled = false;
    for (const PLShareEventsJob::Item& item : m_job.tasks) {
        QStringList identifiers = item.identifiers.value(calendarIdentifier);
        // shareEventsJob gives a task exactly one interval. The reference keeps the returned copy
        // alive until the end of the iteration.
        const PLEventInterval& interval = item.events.value(0);
        std::optional<PLCalendarStoreEvent> event;
        // An event from an earlier run is updated in place if the store still finds it; otherwise
        // a new one is made.
        if (!identifiers.isEmpty() && chosen)
            event = m_store.eventWithIdentifier(identifiers.first());
        if (!event)
            event = m_store.newEvent(calendarIdentifier);
        fillEvent(*event, item, interval);
        QString error;
        if (m_store.saveEvent(*event, PLCalendarStoreSpan::ThisEvent, &error)) {
            identifiers = { event->identifier };
        } else {
            logError(error);
            identifiers.clear();
        }
        m_outcome.entries.append({ item.entry, calendarIdentifier, identifiers, false });
        // Tested after each task, so the current one is finished first, and a cancel that comes
        // after the last test no longer stops the commit.
        if (cancelled()) {
            wasCancelled = true;
            break;
        }
    }
    if (wasCancelled) {
        m_store.reset();
        return;
    }
    commit(0, chosen ? calendarIdentifier : QString());
    // Means the run got to its end, not that the commit worked: commitFailed tells that.
    m_outcome.completed = true;
}

// Works and commits one resource at a time, so those already committed stay when a later one fails
// or the run is cancelled. The removals made up front go with the first commit.
void Run::shareResources()
{
    const bool chosen = m_job.calendar.has_value();
    if (chosen)
        removeEventsToDelete();
    bool clearedChosen = false;
    for (const PLShareEventsJob::ResourceItem& resource : m_job.resources) {
        QString calendarIdentifier;
        if (chosen) {
            calendarIdentifier = m_job.calendar->identifier;
        } else {
            // Looks for the resource's calendar by remembered identifier and gives it the current
            // title, then by title without regard to case, and last makes a new one. Without an
            // identifier, "House | Crane" thus still finds a calendar titled "house | crane".
            std::optional<PLCalendarStoreCalendar> calendar;
            if (!resource.calendarIdentifier.isEmpty())
                calendar = m_store.calendarWithIdentifier(resource.calendarIdentifier);
            if (calendar) {
                calendar->title = resource.calendarTitle;
            } else {
                for (const PLCalendarStoreCalendar& candidate : m_job.calendars) {
                    if (candidate.title.compare(resource.calendarTitle, Qt::CaseInsensitive) == 0) {
                        calendar = candidate;
                        break;
                    }
                }
            }
            if (!calendar)
                calendar = m_store.newCalendar(resource.calendarTitle, m_account);
            QString error;
            if (!m_store.saveCalendar(*calendar, &error))
                logError(error);
            calendarIdentifier = calendar->identifier;
            m_pendingResourceCalendars.append({ resource.entry, calendarIdentifier });
        }
        // A chosen calendar shared by every resource is cleared once, before its first events.
        if (m_job.clearCalendar && (!chosen || !clearedChosen)) {
            clearCalendar(calendarIdentifier);
            clearedChosen = chosen;
        }
        const qsizetype firstEntry = m_outcome.entries.size();
        for (const PLShareEventsJob::Item& item : resource.assignments) {
            QStringList identifiers = item.identifiers.value(calendarIdentifier);
            // Old events are replaced rather than updated, as the number of intervals need not
            // match the number of old events. With clearCalendar set, the sweep above takes the
            // place of this step.
            if (!m_job.clearCalendar)
                removeEvents(identifiers);
            identifiers.clear();
            for (const PLEventInterval& interval : item.events) {
                const QString identifier = saveNewEvent(calendarIdentifier, item, interval);
                if (!identifier.isEmpty())
                    identifiers.append(identifier);
            }
            // Recorded even with no identifiers, so that applying the outcome empties the entry's
            // list for this calendar.
            m_outcome.entries.append({ item.entry, calendarIdentifier, identifiers, false });
        }
        // Tested before the commit, so the resource in progress is dropped as a whole.
        if (cancelled()) {
            m_store.reset();
            return;
        }
        commit(firstEntry, chosen ? calendarIdentifier : QString());
    }
    // Nothing to write still removes the chosen calendar's events of deleted entries.
    if (m_job.resources.isEmpty())
        commit(m_outcome.entries.size(), chosen ? m_job.calendar->identifier : QString());
    m_outcome.completed = true;
}

} // namespace

// Compares exactly and returns the first match, whereas shareResources ignores case.
std::optional<PLCalendarStoreCalendar> calendarTitled(
    const QList<PLCalendarStoreCalendar>& calendars, const QString& title)
{
    for (const PLCalendarStoreCalendar& calendar : calendars) {
        if (calendar.title == title)
            return calendar;
    }
    return std::nullopt;
}

PLShareEventsJob shareEventsJob(PLProject& project, const PLGenerateEventsOption& option)
{
    PLShareEventsJob job;
    job.entryType = option.entryType();
    job.calendar = option.calendar();
    job.calendars = option.calendars();
    job.clearCalendar = option.clearCalendar();
    job.projectTitle = project.title();
    job.projectStart = project.startDate();
    job.projectFinish = project.finishDate();
    // The deletion list is kept per calendar, so without a chosen calendar there is none to take.
    if (job.calendar)
        job.identifiersToDelete = project.iCalIdentifiersToDelete().value(job.calendar->identifier);
    const auto sharedOptions = project.shareAppointmentOptions();
    const PLShareAppointmentsOptions options = sharedOptions ? *sharedOptions : PLShareAppointmentsOptions();
    const PLTask* projectTask = project.projectTask().get();
    for (const auto& entry : option.entries()) {
        if (option.entryType() == PLGenerateEventsOption::Tasks) {
            auto* task = dynamic_cast<PLTask*>(entry.get());
            // Left out are the project task, null and summary tasks, and those lacking a start or
            // finish.
            if (!task || task == projectTask || task->isNull() || task->summary() || task->hasNoDates()
                || task->start() == PLNoDate || task->finish() == PLNoDate)
                continue;
            job.tasks.append({ entry, options.titleForTask(*task), option.includeNotes() ? task->notes() : QString(),
                task->iCalIdentifiers(), { taskEvent(*task, option.eventType()) } });
            continue;
        }
        auto* resource = dynamic_cast<PLResource*>(entry.get());
        if (!resource || resource->type() == PLResourceType::Cost || resource->budget()
            || resource->assignments().isEmpty())
            continue;
        PLShareEventsJob::ResourceItem item;
        item.entry = entry;
        // The two-argument arg fills both places in one pass, so a "%2" inside the project title
        // stays as text.
        item.calendarTitle = QStringLiteral("%1 | %2").arg(project.title(), resource->name());
        item.calendarIdentifier = resource->iCalIdentifier();
        for (const auto& assignment : resource->assignments()) {
            const PLTask* task = assignment->task();
            // An assignment without a task stays in with an empty title. One without intervals
            // stays in too, so the run can remove its old events although it saves none.
            item.assignments.append({ assignment, task ? options.titleForTask(*task) : QString(),
                option.includeNotes() ? assignment->notes() : QString(), assignment->iCalIdentifiers(),
                assignmentEvents(*assignment, option.eventType()) });
        }
        job.resources.append(std::move(item));
    }
    return job;
}

PLShareEventsOutcome generateEvents(
    PLCalendarStore& store, const PLShareEventsJob& job, const std::atomic<bool>& cancel)
{
    PLShareEventsOutcome outcome;
    Run run(store, job, cancel, outcome);
    if (job.entryType == PLGenerateEventsOption::Tasks)
        run.shareTasks();
    else
        run.shareResources();
    return outcome;
}

void applyShareEventsOutcome(PLProject& project, const PLShareEventsOutcome& outcome)
{
    for (const PLShareEventsOutcome::EntryOutcome& result : outcome.entries) {
        if (!result.entry)
            continue;
        // An entry whose events were not committed keeps its identifiers exactly as they were: rolled back.
        if (!result.committed)
            continue;
        PLEntry& entry = *result.entry;
        // The save call comes before the list is changed and the commit call after it. The new
        // list replaces the old one for this calendar and leaves the lists of other calendars
        // alone.
        entry.saveICalIdentifiersWithCalendarIdentifier(result.calendarIdentifier);
        entry.iCalIdentifiers()[result.calendarIdentifier] = result.identifiers;
        entry.commitICalIdentifiers();
    }
    for (const auto& [resource, calendarIdentifier] : outcome.resourceCalendars) {
        if (resource)
            resource->setICalIdentifier(calendarIdentifier);
    }
    // Takes off the project's deletion list just what was reported as removed; failed removals
    // stay listed.
    for (auto it = outcome.deletedIdentifiers.begin(); it != outcome.deletedIdentifiers.end(); ++it)
        project.removeICalIdentifiersToDelete(it.key(), it.value());
}

PLShareEventsReport shareEventsReport(const PLShareEventsOutcome& outcome, const PLCalendarStore& store)
{
    const auto text = [](const char* key) {
        return PLLocalizedString(QStringLiteral("PLShareAppointmentsSheetStrings"), QLatin1String(key));
    };
    const auto events
        = [&text](qsizetype count) { return count == 1 ? text("SharedOneEvent") : text("SharedEvents").arg(count); };
    // The committed events by calendar, in the order the run wrote the calendars.
    QStringList calendars;
    // The hash has no order of its own, so the calendars list keeps the order and this one the
    // sums.
    QHash<QString, qsizetype> counts;
    qsizetype total = 0;
    for (const PLShareEventsOutcome::EntryOutcome& entry : outcome.entries) {
        if (!entry.committed || entry.identifiers.isEmpty())
            continue;
        if (!counts.contains(entry.calendarIdentifier))
            calendars.append(entry.calendarIdentifier);
        // Counts events, not entries: an assignment with 3 events and one with 2 in the same
        // calendar give 5.
        counts[entry.calendarIdentifier] += entry.identifiers.size();
        total += entry.identifiers.size();
    }
    PLShareEventsReport report;
    report.text = total == 0 ? text("SharedNothing") : text("SharedTitle").arg(events(total));
    QStringList lines;
    for (const QString& identifier : std::as_const(calendars)) {
        const std::optional<PLCalendarStoreCalendar> calendar = store.calendarWithIdentifier(identifier);
        const QString title = calendar ? calendar->title : identifier;
        const QString folder = store.locationOfCalendar(identifier);
        lines.append(folder.isEmpty()
                ? text("SharedIntoCalendar").arg(title, events(counts.value(identifier)))
                : text("SharedIntoCalendarFolder").arg(title, events(counts.value(identifier)), folder));
    }
    // Gives the number of errors and the text of the first; the others are found in the log. The
    // number is filled in first, so a placeholder inside the error text is not replaced by it.
    if (!outcome.errors.isEmpty())
        lines.append(text("SharedNotWritten").arg(outcome.errors.size()).arg(outcome.errors.first()));
    report.informative = lines.join(QLatin1Char('\n'));
    return report;
}
