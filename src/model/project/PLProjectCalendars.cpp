// The project's base calendars: the project calendar, look-ups, adding and removing with undo, the exchange
// of the whole calendar set that the calendar editor uses, and unique calendar names.

#include "foundation/PLCalendar.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

#include <algorithm>

// An index without a calendar leaves the present project calendar in place.
void PLProject::setProjectCalendarIndex(int64_t index)
{
    if (const auto calendar = calendarAtIndex(index))
        setProjectCalendar(calendar);
}

// Makes the calendar the project's own and lets tasks and resources react to it. The optional
// finishes are of the kind manualTasksScheduledFinishes collects, and put manual tasks back where
// they were before the change.
void PLProject::setProjectCalendar(
    const std::shared_ptr<PLCalendar>& calendar, const PLScheduledFinishes* restoredFinishes)
{
    if (!calendar)
        return;
    m_projectCalendar = calendar;
    // The default times are taken over before the default start date is calculated, so that it can
    // build on the new calendar.
    m_defaultTaskStartTime = calendar->defaultTaskStartTime();
    m_defaultTaskFinishTime = calendar->defaultTaskFinishTime();
    calculateDefaultTaskStartDate();
    // While loading, the calendar and its defaults are enough: nothing is told to react and
    // nothing is calculated. updateCalendarsWithCalandarsInArray uses this to put off the work.
    if (m_inFileLoad)
        return;
    for (const auto& task : std::as_const(m_tasks))
        task->projectCalendarsDidChange();
    for (const auto& resource : std::as_const(m_resources))
        resource->projectCalendarsDidChange();
    // After the resources, whose reaction schedules their assignments anew as well.
    if (restoredFinishes) {
        for (const PLScheduledFinish& kept : *restoredFinishes) {
            const auto task = kept.task.lock();
            // A task that is gone, belongs to another project or is no longer manual keeps its
            // newly calculated finish.
            if (!task || task->project() != this || task->taskMode() != PLTaskMode::Manual)
                continue;
            // The same choice as in manualTasksScheduledFinishes: without assignments the finish
            // itself is restored, otherwise the assignments' schedules are.
            if (task->assignments().isEmpty())
                task->setFinish(kept.finish);
            else
                task->writeAssignmentsUndoRecords(kept.assignments);
        }
    }
    updateTimelineRangeAndNotify(false);
    m_needsRebuild = true;
    m_needsRecalc = true;
    recalcProject();
    notifyTimelineRangeUpdate();
}

// Collects what a calendar change would overwrite in manual tasks, so it has to be called before
// the change. A task with assignments gets PLNoDate and its schedule records in place of a finish.
PLScheduledFinishes PLProject::manualTasksScheduledFinishes() const
{
    PLScheduledFinishes finishes;
    for (const auto& task : std::as_const(m_tasks)) {
        if (task->taskMode() != PLTaskMode::Manual)
            continue;
        if (task->assignments().isEmpty())
            finishes.append({ task, task->calcFinish(), {} });
        else
            finishes.append({ task, PLNoDate, task->assignmentsScheduleUndoRecords() });
    }
    return finishes;
}

void PLProject::invalidateProjectCalendar(int64_t index)
{
    // As long as the project calendar is still in the list, the index is ignored.
    if (indexOfCalendarObject(m_projectCalendar.get()) != PLNotFound)
        return;
    // Index 3 in a list of two falls back to the first calendar, and an empty list gives null. The
    // pointer is set directly, without the reactions and calculation of setProjectCalendar.
    m_projectCalendar = index >= 0 && index < m_calendars.size() ? m_calendars[index] : m_calendars.value(0);
}

// Look-ups

std::shared_ptr<PLCalendar> PLProject::calendarWithCalendar(const PLCalendar& calendar) const
{
    for (const auto& candidate : m_calendars) {
        if (candidate->isEqualToCalendar(calendar))
            return candidate;
    }
    return nullptr;
}

// Returns the first match, ignoring case. The exclude argument lets a caller look for a name clash
// without finding the calendar it is asking about.
std::shared_ptr<PLCalendar> PLProject::calendarWithName(const QString& name, const PLCalendar* exclude) const
{
    for (const auto& calendar : m_calendars) {
        if (calendar.get() != exclude && calendar->name().compare(name, Qt::CaseInsensitive) == 0)
            return calendar;
    }
    return nullptr;
}

uint64_t PLProject::indexOfCalendarWithName(const QString& name) const
{
    const auto calendar = calendarWithName(name);
    return calendar ? indexOfCalendarObject(calendar.get()) : PLNotFound;
}

// Compares UIDs and not pointers, because the sets being exchanged can consist of copies. Null
// entries do not match.
bool PLProject::arrayContainsCalendar(const QList<std::shared_ptr<PLCalendar>>& calendars, const PLCalendar& calendar)
{
    return std::any_of(calendars.begin(), calendars.end(),
        [&calendar](const auto& other) { return other && other->UID() == calendar.UID(); });
}

// Adding and removing

void PLProject::addCalendar(const std::shared_ptr<PLCalendar>& calendar)
{
    if (!calendar)
        return;
    // Appended at the end, so the indexes of the calendars already there do not move.
    m_calendars.append(calendar);
    if (m_registerUndo) {
        registerInverse([calendar](PLProject& project) { project.removeCalendar(calendar); },
            QStringLiteral("PLUndoActionProjectAddCalendar"));
    }
    if (m_notify)
        postNotification(NumberOfCalendarsDidChange);
}

void PLProject::removeCalendar(const std::shared_ptr<PLCalendar>& calendar)
{
    // Held by the argument until the undo record has it.
    const uint64_t index = indexOfCalendarObject(calendar.get());
    // A calendar that is not in the list leaves no undo step and no notification.
    if (index == PLNotFound)
        return;
    // The calendars behind it move down by one, which is why the old index is kept for the undo.
    m_calendars.removeAt(qsizetype(index));
    if (m_registerUndo) {
        registerInverse(
            [calendar, index](PLProject& project) { project.insertCalendarForUndo(calendar, qsizetype(index)); },
            QStringLiteral("PLUndoActionProjectRemoveCalendar"));
    }
    if (m_notify)
        postNotification(NumberOfCalendarsDidChange);
}

// The index is limited to the list's present size: 4 in a list of two inserts at 2, the end.
void PLProject::insertCalendarForUndo(const std::shared_ptr<PLCalendar>& calendar, qsizetype index)
{
    // Back at its old place: the position is the calendar's number in files and in the tasks' indexes.
    m_calendars.insert(std::clamp<qsizetype>(index, 0, m_calendars.size()), calendar);
    registerInverse([calendar](PLProject& project) { project.removeCalendar(calendar); });
    if (m_notify)
        postNotification(NumberOfCalendarsDidChange);
}

// The calendar set of the calendar editor

QList<std::shared_ptr<PLCalendar>> PLProject::calendarsUndoCopies() const
{
    QList<std::shared_ptr<PLCalendar>> copies;
    copies.reserve(m_calendars.size() + m_resources.size());
    for (const auto& calendar : m_calendars) {
        auto copy = calendar->copy();
        // A copy can no longer be recognised by its pointer, so the flag carries which one was the
        // project calendar. The exchange below reads it back.
        copy->setWasProjectCal(calendar == m_projectCalendar);
        copies.append(copy);
    }
    for (const auto& resource : m_resources) {
        // Only work resources with a calendar of their own add a copy, so the reserved size is an
        // upper limit.
        if (resource->type() == PLResourceType::Work && resource->calendarObject()) {
            auto copy = resource->calendarObject()->copy();
            copy->setWasProjectCal(false);
            copies.append(copy);
        }
    }
    return copies;
}

// Replaces the contents of the calendar set with the given one: missing calendars go, known ones
// are overwritten, new ones are added. The undo is the same call with copies of the present set,
// taken before anything changes.
void PLProject::updateCalendarsWithCalandarsInArray(const QList<std::shared_ptr<PLCalendar>>& calendars)
{
    if (m_registerUndo && undoManager()) {
        const QList<std::shared_ptr<PLCalendar>> present = calendarsUndoCopies();
        registerInverse([present](PLProject& project) { project.updateCalendarsWithCalandarsInArray(present); },
            QStringLiteral("PLUndoActionProjectCalendars"));
    }

    // Runs backwards, so that removing a calendar does not shift those still to be checked.
    for (qsizetype index = m_calendars.size() - 1; index >= 0; --index) {
        if (!arrayContainsCalendar(calendars, *m_calendars[index]))
            m_calendars.removeAt(index);
    }

    // The project calendar is set as while loading a file: calendarsDidChange recalculates once at the end.
    const bool inFileLoad = m_inFileLoad;
    m_inFileLoad = true;
    for (const auto& calendar : calendars) {
        if (!calendar)
            continue;
        if (calendar->isBaseCalendar()) {
            // Read before the branches, because a newly added calendar has the flag cleared below.
            const bool wasProjectCalendar = calendar->wasProjectCal();
            auto present = calendarWithUID(calendar->UID());
            if (present) {
                // Overwritten in place, so whatever holds a pointer to this calendar sees the new
                // contents.
                present->copyCalendar(*calendar);
            } else {
                calendar->setProject(this);
                calendar->setWasProjectCal(false);
                m_calendars.append(calendar);
                present = calendar;
            }
            if (wasProjectCalendar && present != m_projectCalendar)
                setProjectCalendar(present);
            continue;
        }
        // The others belong to a resource, found by its UID; a negative one names none. The
        // resource keeps its calendar object and takes over the contents, and one without a
        // calendar is passed over.
        const auto resource = calendar->resUID() >= 0 ? resourceWithUID(calendar->resUID()) : nullptr;
        if (resource && resource->calendarObject()) {
            resource->calendarObject()->copyCalendar(*calendar);
            resource->calendarDidChange(true);
        }
    }
    // Put back before calendarsDidChange, and to its former value and not simply to false, in case
    // the exchange itself happens during a load.
    m_inFileLoad = inFileLoad;
    calendarsDidChange();
}

// Tasks and resources react first, then a single calculation covers all changed calendars.
void PLProject::calendarsDidChange()
{
    for (const auto& task : std::as_const(m_tasks))
        task->projectCalendarsDidChange();
    for (const auto& resource : std::as_const(m_resources))
        resource->projectCalendarsDidChange();
    m_needsRebuild = true;
    m_needsRecalc = true;
    recalcProject();
    if (m_notify)
        postNotification(CalendarsDidChange);
}

// Names

QString PLProject::getValidCalendarName(const QString& wantedName) const
{
    QString base = wantedName.trimmed();
    int64_t number = 1;
    if (base.isEmpty()) {
        base = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Calendar"));
    } else if (const qsizetype space = base.lastIndexOf(QLatin1Char(' ')); space >= 0) {
        bool isNumber = false;
        const int64_t suffix = base.mid(space + 1).toLongLong(&isNumber);
        // A positive number after the last space is split off as the place to start counting.
        // Other endings, such as 0 or a word, stay part of the name.
        if (isNumber && suffix > 0) {
            base = base.left(space);
            number = suffix;
        }
    }
    if (!base.isEmpty() && !calendarWithName(base))
        return base;
    // With "Night" and "Night 3" taken, the wanted name "Night 3" starts at 3 and gives "Night 4".
    // The loop needs no limit, as the list of calendars is finite and each candidate is a new
    // name.
    for (int64_t candidate = std::max<int64_t>(number, 1);; ++candidate) {
        const QString name = QStringLiteral("%1 %2").arg(base).arg(candidate);
        if (!calendarWithName(name))
            return name;
    }
}
