/*
 * Creates resource records, copies them, and keeps each resource's list of assignments free of
 * repeats and in order. The constructors and factories all end in commonInit, which gives the
 * resource a calendar and a distribution; copy builds a blank resource that way and then fills it
 * through updateValues. Calendar and distribution point back to their resource, so code that
 * replaces or destroys either link has to clear or renew that pointer. Assignments arrive one by
 * one, in bulk or through undo, and share one ordering rule. During a file load that rule is
 * suspended, and sortAssignments must run afterwards to restore it.
 */
#include "model/resources/PLResource.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLCollectionExtensions.h"
#include "foundation/PLImage.h"
#include "foundation/PLLocalizedNames.h"
#include "foundation/PLStringExtensions.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResourceAvailabilityItem.h"
#include "model/resources/PLResourceBaseline.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"

#include <QSet>

#include <algorithm>

// The resource record: creation, copies, identity, type queries, assignments, baselines and calendar.

PLResource::PLResource()
    : PLResource(nullptr)
{ }

PLResource::PLResource(PLProject* project, std::shared_ptr<PLCalendar> calendar)
{
    commonInit(project, std::move(calendar));
}

PLResource::~PLResource()
{
    // The distribution and the calendar are shared pointers and can outlive the resource, so their
    // back pointers are cleared here. The comparison with this leaves alone an object that another
    // resource has adopted in the meantime.
    if (m_timephasedData && m_timephasedData->parent() == this)
        m_timephasedData->setParent(nullptr);
    if (m_calendar && m_calendar->resource() == this)
        m_calendar->setResource(nullptr);
}

std::shared_ptr<PLResource> PLResource::resourceWithProject(PLProject* project)
{
    return resourceWithProject(project, nullptr);
}

std::shared_ptr<PLResource> PLResource::resourceWithProject(PLProject* project, std::shared_ptr<PLCalendar> calendar)
{
    return std::make_shared<PLResource>(project, std::move(calendar));
}

void PLResource::commonInit(PLProject* project, std::shared_ptr<PLCalendar> calendar)
{
    // The order matters: the calendar's name and back references below are made from the UID, so
    // project and UID come first. No calendar exists yet at this point, which is why setUid tests
    // for one.
    setProject(project);
    setUid(project ? int64_t(project->newResourceUID()) : 0);
    setGuid(newUUIDString());
    m_isNull = true;

    if (!calendar) {
        // A resource with UID 7 gets "Resource-Calendar7"; one without project has UID 0 and gets
        // "Resource-Calendar0". Without a project calendar to derive from, the new calendar has no
        // base passed to it. A calendar given by the caller skips this block and keeps its name.
        const QString name = QStringLiteral("Resource-Calendar%1").arg(uid());
        const std::shared_ptr<PLCalendar> base = project ? project->projectCalendar() : nullptr;
        calendar = base ? PLCalendar::createWithBaseCalendar(base, name) : PLCalendar::createWithProject(project, name);
    }
    m_calendar = std::move(calendar);
    adoptCalendar();

    m_start = PLNoDate;
    m_finish = PLNoDate;
    m_standardRateFormat = project ? rateFormatFromStored(project->standardRateFormat()) : PLRateFormat::PerHour;
    m_overtimeRateFormat = project ? rateFormatFromStored(project->overtimeRateFormat()) : PLRateFormat::PerHour;
    m_standardRate = project ? project->defaultStandardRate() : 0;
    m_overtimeRate = project ? project->defaultOvertimeRate() : 0;
    m_maxUnits = 1.0;
    m_accrueAt = PLCostAccrual::Prorated;
    m_type = PLResourceType::Work;
    m_overAllocated = false;
    m_generic = false;
    m_budget = false;
    m_durationFormat = PLDurationFormat::Days;

    m_timephasedData = PLTimephasedData::createWithParent(this);
    // Each of the five tables starts with a row of its own. The rows must exist, and the rates
    // above must be set, before updateCostRateTable carries the rates over into table A.
    for (PLCostRateTable& table : m_costRateTables)
        table = { PLResourceCostRateTableItem::costRateTableItem() };
    updateCostRateTable();

    // Undo and notifications are switched on last, after the defaults are in place.
    setRegisterUndo(true);
    setNotify(true);
}

void PLResource::adoptCalendar()
{
    // Reads the current UID, so it has to run after setUid and again whenever m_calendar is
    // replaced.
    m_calendar->setResUID(uid());
    m_calendar->setResource(this);
}

std::shared_ptr<PLResource> PLResource::copy() const
{
    auto resource = std::make_shared<PLResource>();
    // The project is set before updateValues, which asks it for the calendar's index. The GUID is
    // copied here because updateValues leaves it alone; the fresh one from commonInit is
    // overwritten.
    resource->setProject(project());
    resource->setGuid(guid());
    resource->updateValues(*this);
    return resource;
}

void PLResource::updateValues(const PLResource& source)
{
    // The UID comes before the calendar is replaced, since adoptCalendar below stamps the new
    // calendar with it.
    setUid(source.uid());
    setID(source.ID());
    m_type = source.m_type;
    m_maxUnits = source.m_maxUnits;
    m_peakUnits = source.m_peakUnits;
    m_overAllocated = source.m_overAllocated;
    m_generic = source.m_generic;
    m_budget = source.m_budget;
    m_start = source.m_start;
    m_finish = source.m_finish;
    m_accrueAt = source.m_accrueAt;
    m_work = source.m_work;
    m_actualWork = source.m_actualWork;
    m_overtimeWork = source.m_overtimeWork;
    m_actualOvertimeWork = source.m_actualOvertimeWork;
    m_percentWorkComplete = source.m_percentWorkComplete;
    m_standardRate = source.m_standardRate;
    m_overtimeRate = source.m_overtimeRate;
    m_standardRateFormat = source.m_standardRateFormat;
    m_overtimeRateFormat = source.m_overtimeRateFormat;
    m_cost = source.m_cost;
    m_actualCost = source.m_actualCost;
    m_overtimeCost = source.m_overtimeCost;
    m_actualOvertimeCost = source.m_actualOvertimeCost;
    m_costPerUse = source.m_costPerUse;
    // A copy shows the row its source shows: a copy of a real resource is no blank row.
    m_isNull = source.m_isNull;

    // The name first: it derives initials, which the source's own initials then replace.
    setName(source.m_name);
    setInitials(source.m_initials);
    setMaterialLabel(source.m_materialLabel);
    setCode(source.m_code);
    setEmailAddress(source.m_emailAddress);
    setGroup(source.m_group);
    setPhone(source.m_phone);
    setState(source.m_state);
    setCountry(source.m_country);
    setZip(source.m_zip);
    setCity(source.m_city);
    setStreet(source.m_street);
    setNotes(source.notes());
    setImage(source.image() ? source.image()->copy() : nullptr);
    setTags(source.m_tags);

    if (source.m_calendar) {
        // The old calendar may still be held elsewhere, so it stops naming this resource before
        // the pointer is replaced.
        if (m_calendar && m_calendar->resource() == this)
            m_calendar->setResource(nullptr);
        m_calendar = PLCalendar::createWithCalendar(*source.m_calendar, source.m_calendar->identifier());
        // The index is written after the replacement so that it lands on the new calendar. Without
        // a project this step is left out.
        if (PLProject* owner = project())
            m_calendar->setCalendarId(owner->indexOfResourceCalendar(*this));
        adoptCalendar();
    }

    // The previous distribution is let go in the same way as the calendar. The source's
    // distribution is used without a null test, so the source must have one, as commonInit
    // provides.
    if (m_timephasedData && m_timephasedData->parent() == this)
        m_timephasedData->setParent(nullptr);
    m_timephasedData = source.m_timephasedData->copy();
    m_timephasedData->setParent(this);

    m_availability = source.m_availability;
    takeBaselineValues(source);
    for (size_t index = 0; index < m_costRateTables.size(); ++index)
        m_costRateTables[index] = copiedCostRateTable(source.m_costRateTables[index]);

    setICalIdentifier(source.iCalIdentifier());
    setICalIdentifiers(source.iCalIdentifiers());
}

// Identity and text

void PLResource::setUid(int64_t uid)
{
    PLEntry::setUid(uid);
    // commonInit calls this before the calendar exists; adoptCalendar then supplies the UID.
    if (m_calendar)
        m_calendar->setResUID(uid);
}

void PLResource::setResourceId(int64_t resourceId)
{
    setID(resourceId);
    if (PLProject* owner = project())
        m_calendar->setCalendarId(owner->indexOfResourceCalendar(*this));
}

QString PLResource::stringValue() const
{
    return QStringLiteral("%1 #%2").arg(m_name).arg(ID() + 1);
}

void PLResource::setName(const QString& name)
{
    // The project is told before m_name changes, while both the old and the new name are at hand.
    // Setting the same name again sends nothing.
    if (isIndexedByProject() && name != m_name) {
        if (PLProject* owner = project())
            owner->resourceWasRenamed(m_name, name);
    }
    m_name = name;
    // Clearing the name keeps the initials it had.
    if (name.isEmpty())
        return;
    // Anna Maria Berg gives AM: the first letters of the first two pieces between spaces.
    const QStringList pieces = name.split(QLatin1Char(' '));
    // Only the first two pieces count, and an empty one adds nothing: "Anna" gives A, and "Anna
    // Berg" with two spaces gives A as well, because its second piece is empty.
    QString initials;
    if (!pieces[0].isEmpty())
        initials += pieces[0].front();
    if (pieces.size() >= 2 && !pieces[1].isEmpty())
        initials += pieces[1].front();
    m_initials = initials;
}

int PLResource::compareName(const PLResource& other) const
{
    const int order = QString::compare(m_name, other.m_name, Qt::CaseInsensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Type

QString PLResource::entryTypeString() const
{
    // Work is answered after the switch, so a stored value outside the enumeration reads as work
    // too.
    switch (m_type) {
    case PLResourceType::Material:
        return QStringLiteral("PLResourceTypeMaterial");
    case PLResourceType::Cost:
        return QStringLiteral("PLResourceTypeCost");
    case PLResourceType::Work:
        break;
    }
    return QStringLiteral("PLResourceTypeWork");
}

QStringList PLResource::entryTypes()
{
    // These are the same strings entryTypeString answers; a new type has to be added in both
    // places.
    return { QStringLiteral("PLResourceTypeWork"), QStringLiteral("PLResourceTypeMaterial"),
        QStringLiteral("PLResourceTypeCost") };
}

QString PLResource::localizedResourceTypeString() const
{
    return localizedResourceTypeName(storedValue(m_type));
}

QString PLResource::localizedCostAccrualTypeString() const
{
    return localizedCostAccrualName(storedValue(m_accrueAt));
}

double PLResource::peakUnits() const
{
    // Answers from the distribution. The figure setPeakUnits stores in m_peakUnits does not show
    // here.
    return m_timephasedData->peakUnits();
}

void PLResource::setDurationFormat(PLDurationFormat format)
{
    // A format without a unit becomes days, and an estimated one stays estimated.
    if (format == PLDurationFormat::EstimatedNone)
        format = PLDurationFormat::EstimatedDays;
    else if (format == PLDurationFormat::None)
        format = PLDurationFormat::Days;
    m_durationFormat = format;
}

// Assignments

namespace {

/// A resource lists its assignments by start, those that start together in the order of their tasks' rows: an
/// order that the list's past does not change (a task moved later and back comes back to its place).
bool startsBefore(const std::shared_ptr<PLAssignment>& a, const std::shared_ptr<PLAssignment>& b)
{
    if (a->start() != b->start())
        return a->start() < b->start();
    // An assignment without task counts as row -1 and so comes before the task in row 0 when both
    // start together. Equal start and row answer false both ways, which leaves such a pair in its
    // existing order under a stable sort.
    const int64_t rowA = a->task() ? a->task()->ID() : -1;
    const int64_t rowB = b->task() ? b->task()->ID() : -1;
    return rowA < rowB;
}

} // namespace

void PLResource::addAssignment(const std::shared_ptr<PLAssignment>& assignment)
{
    if (!assignment)
        return;
    // A file adds every assignment of the resource while it is read: they are appended as they come, and
    // the loader's sortAssignments at the end drops repeats and orders them once, instead of a search and
    // an order check of the whole list at every addition.
    if (project() && project()->inFileLoad()) {
        m_assignments.append(assignment);
        m_assignmentsUnchecked = true;
        return;
    }
    if (m_assignments.contains(assignment))
        return;
    // Where a stable sort would put it in a sorted list, without sorting (and a buffer) for every addition.
    if (std::is_sorted(m_assignments.cbegin(), m_assignments.cend(), startsBefore)) {
        m_assignments.insert(
            std::upper_bound(m_assignments.cbegin(), m_assignments.cend(), assignment, startsBefore), assignment);
        return;
    }
    m_assignments.append(assignment);
    sortAssignments();
}

void PLResource::addAssignments(const QList<std::shared_ptr<PLAssignment>>& assignments)
{
    // While a file loads, addAssignment has to do the appending, because it also sets the flag
    // that sortAssignments looks for.
    if (assignments.size() < 2 || (project() && project()->inFileLoad())) {
        for (const auto& assignment : assignments)
            addAssignment(assignment);
        return;
    }
    // A paste adds thousands to one resource: one stable sort puts each where the additions one by one would
    // (after the ones that start with it in the same row), without a search and an order check for each.
    QSet<const PLAssignment*> listed;
    listed.reserve(m_assignments.size() + assignments.size());
    for (const auto& assignment : std::as_const(m_assignments))
        listed.insert(assignment.get());
    bool added = false;
    for (const auto& assignment : assignments) {
        if (!assignment || listed.contains(assignment.get()))
            continue;
        // Recording each addition also catches an assignment that the given list holds twice.
        listed.insert(assignment.get());
        m_assignments.append(assignment);
        added = true;
    }
    if (added)
        std::stable_sort(m_assignments.begin(), m_assignments.end(), startsBefore);
}

void PLResource::insertAssignment(const std::shared_ptr<PLAssignment>& assignment, qsizetype index)
{
    if (!assignment || m_assignments.contains(assignment))
        return;
    if (index >= 0 && index <= m_assignments.size()) {
        // Only the two neighbours are compared, and a tie is accepted. With starts 1, 3, 5 and
        // equal rows, a 3 put back at index 1 stays there, ahead of its equal, where addAssignment
        // would place it after. At index 0 it would stand before the 1, so it goes to
        // addAssignment. An index equal to the size means the end.
        if ((index == 0 || !startsBefore(assignment, m_assignments[index - 1]))
            && (index == m_assignments.size() || !startsBefore(m_assignments[index], assignment))) {
            m_assignments.insert(index, assignment);
            return;
        }
    }
    addAssignment(assignment);
}

qsizetype PLResource::indexOfAssignment(const PLAssignment* assignment) const
{
    return indexOfObjectIdenticalTo(m_assignments, assignment);
}

void PLResource::setAssignments(const QList<std::shared_ptr<PLAssignment>>& assignments)
{
    m_assignments = assignments;
    // startsBefore dereferences its arguments, so null entries must go before the sort. With the
    // flag cleared, sortAssignments only orders, so the list given should hold no repeats.
    m_assignments.removeAll(nullptr);
    m_assignmentsUnchecked = false;
    sortAssignments();
}

void PLResource::sortAssignments()
{
    if (m_assignmentsUnchecked) {
        // An assignment a file listed twice keeps its first place.
        QSet<const PLAssignment*> listed;
        listed.reserve(m_assignments.size());
        // The set does not grow when a pointer is already in it, and that marks the repeat: for A,
        // B, A the third insertion leaves the size at 2, and the list becomes A, B.
        m_assignments.removeIf([&listed](const auto& assignment) {
            const qsizetype before = listed.size();
            listed.insert(assignment.get());
            return listed.size() == before;
        });
        m_assignmentsUnchecked = false;
    }
    std::stable_sort(m_assignments.begin(), m_assignments.end(), startsBefore);
}

void PLResource::removeAssignment(const PLAssignment* assignment)
{
    // Every occurrence goes, including repeats appended during a file load that sortAssignments
    // has not yet dropped.
    m_assignments.removeIf([assignment](const auto& element) { return element.get() == assignment; });
    if (m_assignments.isEmpty()) {
        // Only work and overtime work are reset here; actual work and the costs keep their values.
        m_work = 0;
        m_overtimeWork = 0;
    }
}

void PLResource::removeAllAssignments()
{
    m_assignments.clear();
    // An empty list has no repeats left to look for.
    m_assignmentsUnchecked = false;
    m_work = 0;
    m_overtimeWork = 0;
}

// Baselines

std::shared_ptr<PLBaseline> PLResource::makeBaseline() const
{
    return std::make_shared<PLResourceBaseline>();
}

QList<std::shared_ptr<PLBaseline>> PLResource::makeBaselineSet() const
{
    return baselineBlock<PLResourceBaseline>();
}

double PLResource::baseWork() const
{
    const PLBaseline* baseline = madeBaselineAtIndex(0);
    // Without a baseline 0 the answer is 0, so workVariance then equals the whole work: 480
    // minutes of work give a variance of 480.
    return baseline ? baseline->baselineWork() : 0;
}

void PLResource::setBaseWork(double work)
{
    baselineAtIndex(0)->setBaselineWork(work);
}

double PLResource::baseCost() const
{
    const PLBaseline* baseline = madeBaselineAtIndex(0);
    return baseline ? baseline->cost() : 0;
}

void PLResource::setBaseCost(double cost)
{
    baselineAtIndex(0)->setCost(cost);
}

// Calendar

const std::shared_ptr<PLCalendar>& PLResource::baseCalendar() const
{
    // This passes on the calendar's own reference; copy the pointer if it must outlast a change of
    // the calendar or its base.
    return m_calendar->baseCalendar();
}

void PLResource::setBaseCalendar(const std::shared_ptr<PLCalendar>& calendar)
{
    m_calendar->setBaseCalendar(calendar);
}

int64_t PLResource::baseCalendarIndex() const
{
    PLProject* owner = project();
    return owner ? owner->indexOfCalendar(baseCalendar().get()) : -1;
}

void PLResource::setBaseCalendarIndex(int64_t index)
{
    PLProject* owner = project();
    const std::shared_ptr<PLCalendar> calendar = owner ? owner->calendarAtIndex(index) : nullptr;
    // An index for which the project gives no calendar leaves the base as it is, so the base
    // cannot be taken away through this method.
    if (calendar && calendar != baseCalendar())
        m_calendar->setBaseCalendar(calendar);
}

void PLResource::rebuildCalendar()
{
    m_calendar->reset();
}
