// The project operations that the exchange readers use to fill a new project.

#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectLookups.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLLocalizedString.h"

bool PLProject::addResource(const std::shared_ptr<PLResource>& resource)
{
    if (!resource)
        return false;
    insertResourceAtIndex(resource, m_resources.size());
    resource->setResourceId(m_resources.size() - 1);
    if (!m_multipleResources)
        m_visibleResources.append(resource);
    return true;
}

bool PLProject::isValidResourceName(const QString& name) const
{
    if (name.isEmpty() || name.trimmed() != name)
        return false;
    if (name.contains(u'(') || name.contains(u')'))
        return false;
    // The name index answers whether the name is taken without a walk of the list.
    return !m_lookups->resourceNames.contains(m_resources, name);
}

namespace {

/// Adds the numbers start to end (not included) to the runs of taken numbers, merging the runs it meets.
void addTakenResourceNumbers(QMap<int64_t, int64_t>& runs, int64_t start, int64_t end)
{
    if (start >= end)
        return;
    auto it = runs.upperBound(start);
    if (it != runs.begin()) {
        const auto previous = std::prev(it);
        if (previous.value() >= start) {
            start = previous.key();
            end = std::max(end, previous.value());
            it = runs.erase(previous);
        }
    }
    while (it != runs.end() && it.key() <= end) {
        end = std::max(end, it.value());
        it = runs.erase(it);
    }
    runs.insert(start, end);
}

} // namespace

QString PLProject::validResourceNameWithName(const QString& name) const
{
    const QString given = name.trimmed().isEmpty()
        ? PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Resource"))
        : name;
    if (isValidResourceName(given))
        return given;
    QString base = given.trimmed();
    base.replace(u'(', u'[');
    base.replace(u')', u']');
    int64_t counter = 1;
    if (const qsizetype space = base.lastIndexOf(u' '); space >= 0) {
        bool ok = false;
        const int64_t number = base.mid(space + 1).toLongLong(&ok);
        if (ok && number > 0) {
            counter = number;
            base.truncate(space);
        }
    }
    if (isValidResourceName(base))
        return base;
    // A name taken by every number up to the limit keeps its last try, so the loop always ends. The numbers a
    // search found taken stay taken while names are only added: a later search from anywhere in such a run
    // jumps to its end, so that naming many resources from one base costs each name about a constant time.
    const int64_t first = counter >= 2 ? counter : 1;
    Lookups::ResourceNames& names = m_lookups->resourceNames;
    names.ensure(m_resources);
    QMap<int64_t, int64_t>& runs = names.takenRuns[Lookups::ResourceNames::key(base)];
    for (int64_t number = first; number < counter + 100000;) {
        if (auto run = runs.upperBound(number); run != runs.begin()) {
            --run;
            if (number < run.value()) {
                number = run.value();
                continue;
            }
        }
        const QString candidate = QStringLiteral("%1 %2").arg(base).arg(number);
        if (isValidResourceName(candidate)) {
            addTakenResourceNumbers(runs, first, number);
            return candidate;
        }
        ++number;
    }
    return QStringLiteral("%1 %2").arg(base).arg(counter + 100000);
}

void PLProject::removeAllResources()
{
    // Each removal takes the resource out of the list: walk a copy, which also keeps the resource alive.
    for (const auto& resource : QList(m_resources))
        removeResourceFromList(resource.get());
    m_resources.clear();
    m_visibleResources.clear();
}

void PLProject::removeAllAssignments()
{
    for (const auto& assignment : QList(m_assignments))
        removeAssignment(assignment);
}

void PLProject::removeAllRowsAndLinks()
{
    m_visibleTasks.clear();
    for (const auto& link : QList(m_links))
        removeLinkFromList(link.get());
    m_links.clear();
    m_lookups->linkPositions.invalidate();
}

void PLProject::setCalendars(const QList<std::shared_ptr<PLCalendar>>& calendars)
{
    m_calendars = calendars;
    if (indexOfCalendarObject(m_projectCalendar.get()) == PLNotFound && !m_calendars.isEmpty() && !m_inFileLoad)
        m_projectCalendar = m_calendars.first();
}

void PLProject::settleSummaryAssignmentsAfterImport()
{
    bool settled = false;
    for (const auto& task : tasks()) {
        if (!task->summary())
            continue;
        for (const auto& assignment : task->assignments()) {
            assignment->settleOnTaskAfterLoad();
            settled = true;
        }
    }
    if (settled) {
        setNeedsRecalc(true);
        recalcProject();
    }
}

void PLProject::settleProgressDatesAfterImport()
{
    for (const auto& task : tasks()) {
        if (const PLTimephasedData* data = task->timephasedData();
            data && !task->summary() && task->actualStart() == PLNoDate) {
            task->setCompleteThrough(data->completeThrough());
            task->setResume(data->resume());
        }
    }
}
