/*
 * Works out preview values for a dialog that assigns resources to a task, then turns the previewed
 * rows into real assignments. Rows sit in three lists by resource type; adding or removing them,
 * or changing the task type or effort driving, ends in updateDefaultAssignmentValues. Typed values
 * stay in the edited fields, while results go to the default fields of new rows and the new fields
 * of present assignments. assignResources copies the results into the rows and adds them to the
 * project in one undo group, and cancel puts back changed resource names. Rows point to the model
 * as their editing delegate, so it detaches them before letting them go.
 */
#include "dialogs/PLNewAssignmentsModel.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLStoredEnum.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

using NewAssignmentRows = QList<std::shared_ptr<PLAssignment>>;

/// The running span of the rows: missing dates never enter it.
struct NewAssignmentsRange
{
    // The starting values double as the marks for "nothing added", which hasStart and hasFinish
    // test. add refuses both marks, so a real date cannot be mistaken for one.
    PLDateTime start = std::numeric_limits<int64_t>::max();
    PLDateTime finish = PLNoDate;

    void reset() { *this = NewAssignmentsRange(); }
    void add(PLDateTime date)
    {
        if (date == PLNoDate || date == std::numeric_limits<int64_t>::max())
            return;
        start = std::min(start, date);
        finish = std::max(finish, date);
    }
    void add(PLDateTime from, PLDateTime to)
    {
        add(from);
        add(to);
    }
    bool hasStart() const { return start != std::numeric_limits<int64_t>::max(); }
    bool hasFinish() const { return finish != PLNoDate; }
};

/// Minutes rounded to the nearest whole minute, halves away from zero.
double newAssignmentsNearest(double minutes)
{
    // A value that is not finite counts as 0, so it cannot spread into the sums of the task.
    return std::isfinite(minutes) ? std::round(minutes) : 0.0;
}

/// Units from work over a duration. A duration of 0 (a milestone, a typed finish on the start, a calendar
/// without working time) would give infinite or undefined units: the fallback is used then.
double newAssignmentsUnitsOver(double work, double duration, double fallback)
{
    if (duration > 0) {
        // For example, 480 minutes of work over a duration of 960 gives 0.5 units.
        const double units = work / duration;
        if (std::isfinite(units))
            return units;
    }
    return fallback;
}

/// Working minutes between two dates on the calendar; 0 without both dates or a calendar.
PLDuration newAssignmentsWorkingTime(PLCalendar* calendar, PLDateTime from, PLDateTime to)
{
    // Equal or reversed dates also give 0, so a delay computed here is never negative.
    if (!calendar || from == PLNoDate || to == PLNoDate || to <= from)
        return 0;
    PLDateData data;
    resetCalcDates(data);
    data.start = from;
    data.finish = to;
    calendar->calculateDuration(data);
    return std::max<PLDuration>(data.duration, 0);
}

// The split minutes between two dates, 0 for a task without timephased data. Working time less
// this value gives the duration of a row.
PLDuration newAssignmentsSplitTime(const PLTask& task, PLCalendar* calendar, PLDateTime from, PLDateTime to)
{
    const PLTimephasedData* data = task.timephasedData();
    if (!data || from == PLNoDate || to == PLNoDate || to <= from)
        return 0;
    return data->splitDurationInMinutesFromDate(from, to, calendar);
}

QString newAssignmentsLabel(const PLAssignment& row)
{
    return row.resource() ? row.resource()->materialLabel() : QString();
}

// Goes by the type noted when the row was made, since that decides how its typed texts are read.
PLResourceType newAssignmentsRowType(const PLAssignment& row)
{
    return enumFromStored<PLResourceType>(row.dialogValues().defaultResourceType, PLResourceType::Work);
}

/// The typed units of a row; nullopt when none are typed.
std::optional<double> newAssignmentsTypedUnits(const PLAssignment& row, int32_t* accrual)
{
    const QString& text = row.dialogValues().editedUnits;
    if (text.isEmpty())
        return std::nullopt;
    int32_t read = 0;
    const double units
        = PLAssignment::unitFromStringValue(text, &read, newAssignmentsRowType(row), newAssignmentsLabel(row));
    if (accrual)
        *accrual = read;
    // A text that reads as a number that is not finite counts as a typed 0, not as missing, so the
    // callers' defaults do not step in.
    return std::isfinite(units) ? units : 0.0;
}

// The typed work in minutes. Only an empty text gives nullopt, so a caller can tell a typed 0 from
// nothing typed.
std::optional<double> newAssignmentsTypedWork(const PLProject* project, const QString& text, PLResourceType type)
{
    if (text.isEmpty())
        return std::nullopt;
    const double work = PLAssignment::workFromStringValue(text, project, type);
    return std::isfinite(work) ? work : 0.0;
}

bool newAssignmentsIsWork(const PLAssignment& assignment)
{
    return assignment.resourceType() == PLResourceType::Work;
}

/// The typed values of a present assignment from its current values, as the first table shows them.
void newAssignmentsTypeCurrentValues(PLAssignment& assignment, const PLProject* project)
{
    PLAssignmentDialogValues& values = assignment.dialogValues();
    values.editedStart = assignment.start();
    values.editedFinish = assignment.finish();
    values.editedUnits = assignment.unitString();
    values.editedWork = assignment.workString();
    values.editedRemainingWork = PLAssignment::workStringValue(
        assignment.remainingWork(), project, assignment.resourceType(), newAssignmentsLabel(assignment));
}

/// The material work factor of an accrual unit: how many of the unit the duration spans.
double newAssignmentsMaterialFactor(int32_t accrual, double duration, const PLProject& project)
{
    // Project settings below 1 are raised to 1, here and in the cases below, so that no division
    // is by zero.
    const double perDay = double(std::max<int64_t>(project.minutesPerDay(), 1));
    switch (accrual) {
    // With days of 480 minutes, a duration of 960 gives 960 for accrual 1, 16 for accrual 2 and 2
    // for accrual 3.
    case 1:
        return duration;
    case 2:
        return duration / 60.0;
    case 3:
        return duration / perDay;
    case 4:
        return duration / double(std::max<int64_t>(project.minutesPerWeek(), 1));
    case 5:
        return duration / perDay / double(std::max<int64_t>(project.daysPerMonth(), 1));
    // Accrual 0 and codes not listed do not depend on the duration, so the amount is the same
    // however long the row runs.
    default:
        return 1.0;
    }
}

/// The calendar the task will compute on once the rows are assigned: the new rows' resources among its work
/// resources, as the engine builds it.
std::shared_ptr<PLCalendar> newAssignmentsTaskCalendar(const PLTask& task, const NewAssignmentRows& rows)
{
    QList<const PLCalendar*> added;
    for (const auto& row : rows) {
        if (row->resource())
            added.append(row->resource()->calendar());
    }
    const auto united = task.unitedCalcCalendar(added);
    // Without a united calendar the task's present one serves. That may be null too, so the caller
    // tests the result.
    return united ? united : task.calcCalendarObject();
}

} // namespace

// The task type and effort driving are copied, so the user's choices stay out of the task until
// assignResources passes them on. A null task leaves the project null as well, and the methods
// that need either test for it.
PLNewAssignmentsModel::PLNewAssignmentsModel(PLTask* task)
    : m_project(task ? task->project() : nullptr)
    , m_task(task)
    , m_taskType(task ? task->taskType() : PLTaskType::FixedUnits)
    , m_effortDriven(task && task->effortDriven())
{ }

PLNewAssignmentsModel::~PLNewAssignmentsModel()
{
    // Rows are shared and can outlive the model, so their pointer to it has to be cleared.
    detachRows();
}

bool PLNewAssignmentsModel::effortDrivenEditable() const
{
    // Fixed work implies effort driving, which setTaskType switches on, so there is no choice left
    // for that type.
    return taskTypeEditable() && m_taskType != PLTaskType::FixedWork;
}

bool PLNewAssignmentsModel::taskTypeEditable() const
{
    return m_task && !m_task->summary();
}

const NewAssignmentRows& PLNewAssignmentsModel::rows(PLResourceType type) const
{
    // The const cast lets both accessors use one mapping from type to list; nothing is changed
    // here.
    return const_cast<PLNewAssignmentsModel*>(this)->mutableRows(type);
}

NewAssignmentRows& PLNewAssignmentsModel::mutableRows(PLResourceType type)
{
    switch (type) {
    case PLResourceType::Material:
        return m_materialRows;
    case PLResourceType::Cost:
        return m_costRows;
    case PLResourceType::Work:
        break;
    }
    return m_workRows;
}

// The rows stay owned by their list, so the pointers are good only while the rows remain in it.
QList<PLEntry*> PLNewAssignmentsModel::rowEntries(PLResourceType type) const
{
    QList<PLEntry*> entries;
    for (const auto& row : rows(type))
        entries.append(row.get());
    return entries;
}

// Cuts only the link from the rows to this model; the lists stay filled.
void PLNewAssignmentsModel::detachRows()
{
    for (NewAssignmentRows* list : { &m_workRows, &m_materialRows, &m_costRows }) {
        for (const auto& row : std::as_const(*list))
            row->setEditingDelegate(nullptr);
    }
}

void PLNewAssignmentsModel::initAssignmentsList(const QList<PLResource*>& resources)
{
    // Must come before the lists are cleared, because afterwards the rows can no longer be reached
    // from here.
    detachRows();
    m_taskRows.clear();
    m_workRows.clear();
    m_materialRows.clear();
    m_costRows.clear();
    if (!m_task)
        return;
    // The first table shows the task, then its present work assignments; material and cost
    // assignments get no line in it.
    m_taskRows.append(m_task);
    for (const auto& assignment : m_task->assignments()) {
        if (!newAssignmentsIsWork(*assignment))
            continue;
        newAssignmentsTypeCurrentValues(*assignment, m_project);
        m_taskRows.append(assignment.get());
    }
    for (PLResource* resource : resources) {
        if (resource)
            mutableRows(resource->resourceType()).append(makeRow(resource));
    }
    // Runs once, after the last row is in place, because a row's share of the work depends on how
    // many rows there are.
    updateDefaultAssignmentValues();
}

std::shared_ptr<PLAssignment> PLNewAssignmentsModel::makeRow(PLResource* resource)
{
    auto row = PLAssignment::assignmentWithProject(m_project, m_task, resource, 1.0);
    // newAssignmentsRowType reads this back whenever a typed text of the row is parsed.
    row->dialogValues().defaultResourceType = int32_t(resource->resourceType());
    row->setEditingDelegate(this);
    // Noted before the user can type over the name, so that cancel and assignResources still know
    // the old one.
    rememberName(resource);
    return row;
}

void PLNewAssignmentsModel::rememberName(PLResource* resource)
{
    // The first name seen is kept: when a renamed resource is removed and added again, its changed
    // name must not pass for the original.
    if (!resource || m_originalNames.contains(resource))
        return;
    m_originalNames.insert(resource, resource->name());
    // Kept beside the names so that renamedResources goes through the resources in the order they
    // were first added.
    m_originalNameOrder.append(resource);
}

std::shared_ptr<PLAssignment> PLNewAssignmentsModel::addRow(PLResource* resource)
{
    if (!resource || !m_task)
        return nullptr;
    auto row = makeRow(resource);
    mutableRows(resource->resourceType()).append(row);
    updateDefaultAssignmentValues();
    return row;
}

std::shared_ptr<PLAssignment> PLNewAssignmentsModel::addNewResource(PLResourceType type)
{
    if (!m_project || !m_task)
        return nullptr;
    auto resource = PLResource::resourceWithProject(m_project);
    resource->setName(m_project->validResourceNameWithName(
        PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Resource"))));
    resource->setIsNull(false);
    resource->setType(type);
    // A resource made on the project task is a budget resource, and one made elsewhere is not;
    // candidateResources filters by the same rule.
    resource->setBudget(m_task == m_project->projectTask().get());
    // Its own undo step: the resource stays when the dialog is cancelled, and Undo takes it away.
    m_project->insertResources({ resource }, std::numeric_limits<int64_t>::max());
    // The name is remembered from here, after the generated one was set, so only what the user
    // types later counts as a rename.
    return addRow(resource.get());
}

void PLNewAssignmentsModel::removeRows(PLResourceType type, const QList<int>& indexes)
{
    if (indexes.isEmpty())
        return;
    NewAssignmentRows& list = mutableRows(type);
    QList<int> sorted = indexes;
    // Removal runs from the highest index down, so the indexes still to come stay valid.
    // Duplicates go first, or a repeated index would remove the row that moved up into its place:
    // 1, 3, 1 becomes 3, 1.
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int index : std::as_const(sorted)) {
        if (index < 0 || index >= list.size())
            continue;
        list.at(index)->setEditingDelegate(nullptr);
        list.removeAt(index);
    }
    updateDefaultAssignmentValues();
}

void PLNewAssignmentsModel::setTaskType(PLTaskType taskType)
{
    m_taskType = taskType;
    // Choosing another type later does not switch the flag off again.
    if (taskType == PLTaskType::FixedWork)
        m_effortDriven = true;
    updateDefaultAssignmentValues();
}

void PLNewAssignmentsModel::setEffortDriven(bool effortDriven)
{
    m_effortDriven = effortDriven;
    updateDefaultAssignmentValues();
}

// Covers the present assignments of the task as well as the rows not yet assigned, whatever their
// type.
bool PLNewAssignmentsModel::resourceInUse(const PLResource* resource) const
{
    if (!resource)
        return false;
    if (m_task) {
        for (const auto& assignment : m_task->assignments()) {
            if (assignment->resource() == resource)
                return true;
        }
    }
    for (const NewAssignmentRows* list : { &m_workRows, &m_materialRows, &m_costRows }) {
        for (const auto& row : *list) {
            if (row->resource() == resource)
                return true;
        }
    }
    return false;
}

QList<PLResource*> PLNewAssignmentsModel::candidateResources(PLResourceType type, const QString& searchString) const
{
    QList<PLResource*> candidates;
    if (!m_project || !m_task)
        return candidates;
    // One set of the resources in use, so that the walk stays linear in the project's resources.
    QSet<const PLResource*> inUse;
    for (const auto& assignment : m_task->assignments())
        inUse.insert(assignment->resource());
    for (const NewAssignmentRows* list : { &m_workRows, &m_materialRows, &m_costRows }) {
        for (const auto& row : *list)
            inUse.insert(row->resource());
    }
    const bool onProjectTask = m_task == m_project->projectTask().get();
    for (const auto& resource : m_project->resourcesSortedByName()) {
        if (resource->resourceType() != type || inUse.contains(resource.get()))
            continue;
        // The project task is offered only budget resources, and other tasks only the rest.
        if (resource->budget() != onProjectTask)
            continue;
        if (!searchString.isEmpty() && !resource->name().contains(searchString, Qt::CaseInsensitive))
            continue;
        candidates.append(resource.get());
    }
    return candidates;
}

// Drops a row whose resource has left the project, at most one in each call, and answers whether
// it did. Several lost resources take as many calls, each with its own recalculation.
bool PLNewAssignmentsModel::numberOfResourcesDidChange()
{
    if (!m_project)
        return false;
    QSet<const PLResource*> present;
    // Resources are compared by address, so nothing is read from one that has left the project.
    for (const auto& resource : m_project->resources())
        present.insert(resource.get());
    for (PLResourceType type : { PLResourceType::Work, PLResourceType::Material, PLResourceType::Cost }) {
        NewAssignmentRows& list = mutableRows(type);
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (present.contains(list.at(i)->resource()))
                continue;
            list.at(i)->setEditingDelegate(nullptr);
            list.removeAt(i);
            updateDefaultAssignmentValues();
            return true;
        }
    }
    return false;
}

// Dates, units and work determine one another, so a row cannot keep typed values for all of them.
// Editing one clears another, chosen by the task type, and the recalculation derives it again. For
// example, new units on a fixed-duration task clear the typed work.
void PLNewAssignmentsModel::assignment(PLAssignment& row, const QString& column)
{
    PLAssignmentDialogValues& values = row.dialogValues();
    const auto dropWork = [&] { values.editedWork.clear(); };
    const auto dropUnits = [&] { values.editedUnits.clear(); };
    const auto dropFinish = [&] { values.editedFinish = PLNoDate; };
    const auto dropForWork = [&] {
        if (m_taskType == PLTaskType::FixedDuration)
            dropFinish();
        else
            dropUnits();
    };
    // A new date changes how long the row runs. Fixed work lets the units give way, and the other
    // types let the work give way.
    if (column == QLatin1String("PLAssignmentEditedStart") || column == QLatin1String("PLAssignmentEditedFinish")) {
        if (m_taskType == PLTaskType::FixedWork)
            dropUnits();
        else
            dropWork();
    } else if (column == QLatin1String("PLAssignmentEditedUnits")) {
        if (m_taskType == PLTaskType::FixedDuration)
            dropWork();
        else
            dropFinish();
    } else if (column == QLatin1String("PLAssignmentEditedWork")) {
        dropForWork();
    } else if (column == QLatin1String("PLAssignmentEditedOvertimeWork")) {
        // Work never stays below overtime: a lower work is raised to the overtime.
        const PLResourceType type = newAssignmentsRowType(row);
        // A value that is not typed is taken from the last calculation, so the comparison works on
        // what the row shows.
        const double work = newAssignmentsTypedWork(m_project, values.editedWork, type).value_or(values.defaultWork);
        const double overtime
            = newAssignmentsTypedWork(m_project, values.editedOvertimeWork, type).value_or(values.defaultOvertimeWork);
        // Work of 300 minutes with 480 of overtime becomes 480. Work of 0 is left alone, since it
        // means that the work is still to be derived.
        if (work > 0 && work < overtime)
            values.editedWork = PLAssignment::workStringValue(overtime, m_project, type, newAssignmentsLabel(row));
        dropForWork();
    }
    // A column not named above clears nothing but still brings the defaults up to date.
    updateDefaultAssignmentValues();
}

// Recomputes the whole preview from the task and the typed values. The order matters: the span
// found first places the work rows, the work rows set the span for material and cost rows, and the
// task's dates and duration come from all of them. Results go only to dialog values, the task's
// edited values and the model's own totals; the assignments' real values stay as they are until
// assignResources.
void PLNewAssignmentsModel::updateDefaultAssignmentValues()
{
    if (!m_task || !m_project) {
        // The tables are told even without a task, so that they can show the empty lists.
        rowsDidChange();
        return;
    }
    PLTask& task = *m_task;
    const PLProject* project = m_project;
    NewAssignmentsRange range;

    // 1. Counts and the task's own values.
    m_workAssignmentsCount = task.workAssignmentsCount() + m_workRows.size();
    m_taskDuration = double(task.duration());
    m_taskWork = task.work();

    // 2. The typed dates of the rows; the sum of the new work rows' units.
    double sumUnits = 0;
    for (const auto& row : std::as_const(m_workRows)) {
        range.add(row->dialogValues().editedStart, row->dialogValues().editedFinish);
        // A row without typed units counts as 1.0, so two such rows and one of 0.5 give 2.5. When
        // the sum is not above 0, neither case A nor case B runs.
        sumUnits += newAssignmentsTypedUnits(*row, nullptr).value_or(1.0);
    }
    for (const NewAssignmentRows* list : { &m_materialRows, &m_costRows }) {
        for (const auto& row : *list)
            range.add(row->dialogValues().editedStart, row->dialogValues().editedFinish);
    }

    // 3. The present assignments start from their current values.
    for (const auto& assignment : task.assignments()) {
        // Reset on every run, because case B overwrites these fields and would otherwise share out
        // its own earlier result again.
        PLAssignmentDialogValues& values = assignment->dialogValues();
        values.newStart = assignment->start();
        values.newFinish = assignment->finish();
        values.newDelay = assignment->delay();
        values.newDuration = assignment->duration();
        values.newSplitDuration = assignment->splitDuration();
        values.newUnits = assignment->units();
        values.newWork = assignment->work();
        values.newOvertimeWork = assignment->overtimeWork();
        values.newCost = assignment->cost();
        newAssignmentsTypeCurrentValues(*assignment, project);
        // The dates of material and cost assignments count only while the task has no work
        // assignment, present or new.
        if (m_workAssignmentsCount < 1 || newAssignmentsIsWork(*assignment))
            range.add(assignment->start(), assignment->finish());
    }

    // 4. The task's span so far.
    m_taskStart = range.hasStart() ? range.start : task.start();
    // The task's own dates serve only when neither a typed date nor a present assignment gave one.
    m_taskFinish = range.hasFinish() ? range.finish : task.finish();

    const double newWorkRows = double(m_workRows.size());
    // Less than a minute of work counts as none. The rows then derive their work from the duration
    // instead of dividing the task's work.
    const bool taskWithoutWork = task.work() < 1 || task.summary();
    const bool fixedDuration = m_taskType == PLTaskType::FixedDuration;
    const auto startOf = [&](PLAssignment& row, PLDateTime typed) {
        // A typed start is taken as it stands; otherwise the row is placed from the date through
        // which the task is complete.
        return typed != PLNoDate ? typed : row.startForDate(task.completeThrough(), 0);
    };

    // A summary task takes this way even when it has work assignments of its own.
    if (sumUnits > 0 && (task.workAssignmentsCount() < 1 || task.summary())) {
        // 5. Case A: the first work assignments of the task (or of a summary task).
        m_taskDuration = 0;
        m_taskWork = 0;
        // Only the rows computed below set the span in this case, so the task's former dates do
        // not hold it open.
        range.reset();
        for (const auto& row : std::as_const(m_workRows)) {
            PLAssignmentDialogValues& values = row->dialogValues();
            PLCalendar* calendar = row->calcCalendar();
            const double w = newAssignmentsTypedWork(project, values.editedWork, PLResourceType::Work).value_or(0);
            const double o
                = newAssignmentsTypedWork(project, values.editedOvertimeWork, PLResourceType::Work).value_or(0);
            // Zero stands for "not typed" in all three values here: work is then derived, overtime
            // is none and units become 1.0.
            const double u = newAssignmentsTypedUnits(*row, nullptr).value_or(0);
            values.defaultStart = startOf(*row, values.editedStart);
            // Working time from the start the row would have at the task's start to the one it
            // takes. A start at or before that point gives 0.
            values.defaultDelay
                = newAssignmentsWorkingTime(calendar, row->startForDate(m_taskStart, 0), values.defaultStart);
            values.defaultUnits = u > 0 ? u : 1.0;
            values.defaultOvertimeWork = o;
            const double fallbackUnits = values.defaultUnits;
            double work = 0;
            double calcUnits = values.defaultUnits;
            // The finish is found in one of three ways: from the task's duration when that is
            // fixed, from work and units for the other types, or as typed. A typed finish wins for
            // each task type.
            if (values.editedFinish == PLNoDate && fixedDuration) {
                // This end only bounds the stretch in which splits are counted; the finish of the
                // row comes from the calendar below.
                const PLDateTime taskEnd = row->finishForDate(m_taskFinish, 0);
                const PLDuration split = newAssignmentsSplitTime(task, calendar, values.defaultStart, taskEnd);
                PLDateData data;
                resetCalcDates(data);
                data.start = values.defaultStart;
                // The finish must lie beyond the splits, so their minutes are added here and taken
                // off the duration afterwards. With 960 remaining and 240 of split, the calendar
                // is asked for 1200.
                data.duration = task.remainingDuration() + split;
                if (calendar)
                    calendar->calculateFinish(data);
                // Without a calendar or a result, the row ends where it starts instead of carrying
                // a missing date.
                values.defaultFinish = data.finish != PLNoDate ? data.finish : values.defaultStart;
                values.defaultDuration = std::max<PLDuration>(data.duration - split, 0);
                const double duration = double(values.defaultDuration);
                if (w > 0) {
                    work = w;
                    // Overtime does not fill the duration, so it comes off first: 600 of work with
                    // 120 of overtime over 480 minutes gives 1.0 units.
                    calcUnits = newAssignmentsUnitsOver(w - o, duration, fallbackUnits);
                    values.defaultUnits = calcUnits;
                } else {
                    if (taskWithoutWork) {
                        // The units fill the duration: 480 minutes at 0.5 units make 240 of work.
                        work = newAssignmentsNearest(duration * calcUnits);
                    } else {
                        // With effort driving the rows share the task's work, so 960 between two
                        // rows is 480 each. Without it every row takes the full amount.
                        work = m_effortDriven ? newAssignmentsNearest(task.work() / newWorkRows) : task.work();
                    }
                    // Work includes overtime. If it were the smaller of the two, the regular work
                    // below would be negative, and so would the units.
                    work = std::max(work, o);
                    // Only the calculated units are fitted to work and duration here; defaultUnits
                    // keeps what was typed, or 1.0.
                    calcUnits = newAssignmentsUnitsOver(work - o, duration, fallbackUnits);
                }
            } else if (values.editedFinish == PLNoDate) {
                if (w > 0)
                    work = w;
                else if (taskWithoutWork)
                    work = newAssignmentsNearest(double(task.duration()) * calcUnits);
                else
                    work = m_effortDriven ? newAssignmentsNearest(task.work() / newWorkRows) : task.work();
                work = std::max(work, o);
                // The duration is the unknown in this branch: 480 of regular work at 0.5 units
                // takes 960 minutes.
                const double duration = calcUnits > 0 ? newAssignmentsNearest((work - o) / calcUnits) : 0.0;
                // Rounding to whole minutes shifts the ratio a little, so the units are taken
                // again: 100 at 0.3 units gives 333 minutes and then about 0.3003.
                calcUnits = newAssignmentsUnitsOver(work - o, duration, fallbackUnits);
                PLDateData data;
                resetCalcDates(data);
                data.start = values.defaultStart;
                data.duration = PLDuration(duration);
                // The task's timephased data finds the finish here, and the split time is read
                // back from the same record below.
                if (task.timephasedData())
                    task.timephasedData()->calculateFinish(&data, calendar);
                values.defaultFinish = data.finish != PLNoDate ? data.finish : values.defaultStart;
                values.defaultDuration = data.duration;
                values.newSplitDuration = data.splitDuration;
            } else {
                values.defaultFinish = values.editedFinish;
                // The floor of 0 applies when the split minutes exceed the working time between
                // the two dates.
                const double duration = double(
                    std::max<PLDuration>(newAssignmentsWorkingTime(calendar, values.defaultStart, values.defaultFinish)
                            - newAssignmentsSplitTime(task, calendar, values.defaultStart, values.defaultFinish),
                        0));
                values.defaultDuration = PLDuration(duration);
                if (w > 0) {
                    work = w;
                    calcUnits = newAssignmentsUnitsOver(w - o, duration, fallbackUnits);
                    values.defaultUnits = calcUnits;
                } else {
                    if (taskWithoutWork)
                        work = newAssignmentsNearest(duration * calcUnits);
                    else
                        work = newAssignmentsNearest(task.work() / newWorkRows);
                    work = std::max(work, o);
                    calcUnits = newAssignmentsUnitsOver(work - o, duration, fallbackUnits);
                }
            }
            values.defaultWork = work;
            // assignResources hands these units to the row's timephased data, while defaultUnits
            // becomes the units of the assignment.
            values.defaultCalcUnits = calcUnits;
            range.add(values.defaultStart, values.defaultFinish);
            m_taskWork += work;
        }
        if (range.hasStart())
            m_taskStart = std::min(m_taskStart, range.start);
        if (range.hasFinish())
            m_taskFinish = std::max(m_taskFinish, range.finish);
    } else if (sumUnits > 0) {
        // 6. Case B: the task has work assignments already.
        double q = 0;
        if (m_effortDriven) {
            NewAssignmentRows working;
            double remaining = 0;
            for (const auto& assignment : task.assignments()) {
                // Finished assignments are left out: they have no remaining work to share and keep
                // their values.
                if (newAssignmentsIsWork(*assignment) && assignment->actualWork() < assignment->work()) {
                    working.append(assignment);
                    // Added to the units of the new rows from step 2, so that old and new
                    // assignments divide the work together.
                    sumUnits += assignment->units();
                    remaining += assignment->remainingWork();
                }
            }
            // The remaining work that falls on one unit. An assignment at 1.0 with 960 left and a
            // new row at 1.0 give 960 / 2 = 480.
            q = sumUnits > 0 ? remaining / sumUnits : 0;
            // When no assignment is left to share with, the task's totals and span stand and the
            // new rows add to them.
            if (!working.isEmpty()) {
                m_taskDuration = 0;
                m_taskWork = 0;
                range.reset();
            }
            for (const auto& assignment : std::as_const(working)) {
                PLAssignmentDialogValues& values = assignment->dialogValues();
                PLCalendar* calendar = assignment->calcCalendar();
                // Only remaining work is shared out again, and work already done stays. With q at
                // 480, 1.0 units and 120 done, the new work is 600.
                values.newWork = newAssignmentsNearest(assignment->units() * q) + assignment->actualWork();
                // Overtime is cut to the new work when that has become smaller, so the regular
                // work does not fall below 0.
                values.newOvertimeWork = std::min(assignment->overtimeWork(), values.newWork);
                const double regularWork = values.newWork - values.newOvertimeWork;
                // A fixed duration keeps the dates and changes the units; the other types keep the
                // units and move the finish.
                if (fixedDuration) {
                    values.newUnits
                        = values.newDuration < 1 ? 0.0 : newAssignmentsUnitsOver(regularWork, values.newDuration, 0.0);
                } else if (const PLTimephasedData* data = assignment->timephasedData()) {
                    PLDuration split = 0;
                    // Each step feeds the next: the regular work gives the duration, the duration
                    // gives the finish, and the split time is counted between the resulting dates.
                    values.newDuration = data->durationInMinutesForRegularWork(regularWork, &split);
                    PLDateData dates;
                    resetCalcDates(dates);
                    dates.start = values.newStart;
                    dates.duration = values.newDuration;
                    data->calculateFinish(&dates, calendar);
                    if (dates.finish != PLNoDate)
                        values.newFinish = dates.finish;
                    values.newSplitDuration
                        = data->splitDurationInMinutesFromDate(values.newStart, values.newFinish, calendar);
                }
                range.add(values.newStart, values.newFinish);
                m_taskWork += values.newWork;
                // The edited fields are overwritten too, because the first table shows a present
                // assignment from them.
                values.editedStart = values.newStart;
                values.editedFinish = values.newFinish;
                const QString label = newAssignmentsLabel(*assignment);
                values.editedUnits = PLAssignment::unitStringValue(
                    values.newUnits, assignment->unitAccrual(), assignment->resourceType(), label, project);
                values.editedWork
                    = PLAssignment::workStringValue(values.newWork, project, assignment->resourceType(), label);
                values.editedRemainingWork = PLAssignment::workStringValue(
                    values.newWork - assignment->actualWork(), project, assignment->resourceType(), label);
            }
        }
        for (const auto& row : std::as_const(m_workRows)) {
            PLAssignmentDialogValues& values = row->dialogValues();
            PLCalendar* calendar = row->calcCalendar();
            const double w = newAssignmentsTypedWork(project, values.editedWork, PLResourceType::Work).value_or(0);
            const double o
                = newAssignmentsTypedWork(project, values.editedOvertimeWork, PLResourceType::Work).value_or(0);
            // Missing units mean 1.0 here, while a typed 0 stays 0; case A turns both into 1.0.
            const double u = newAssignmentsTypedUnits(*row, nullptr).value_or(1.0);
            values.defaultStart = startOf(*row, values.editedStart);
            values.defaultDelay
                = newAssignmentsWorkingTime(calendar, row->startForDate(task.start(), 0), values.defaultStart);
            // The range holds the present assignments after sharing and the rows already placed in
            // this loop, so a row's finish can depend on the rows before it.
            const PLDateTime rangeFinish = range.hasFinish() ? range.finish : m_taskFinish;
            values.defaultFinish
                = values.editedFinish != PLNoDate ? values.editedFinish : row->finishForDate(rangeFinish, 0);
            const double duration = double(
                std::max<PLDuration>(newAssignmentsWorkingTime(calendar, values.defaultStart, values.defaultFinish)
                        - newAssignmentsSplitTime(task, calendar, values.defaultStart, values.defaultFinish),
                    0));
            values.defaultDuration = PLDuration(duration);
            values.defaultOvertimeWork = o;
            double work = 0;
            if (!m_effortDriven) {
                // Without effort driving the new row brings its own work and the others keep
                // theirs: 960 minutes at 0.5 units add 480.
                work = w != 0 ? w : newAssignmentsNearest(duration * u);
                values.defaultUnits = newAssignmentsUnitsOver(work - o, duration, 1.0);
            } else {
                // Typed work is taken as it is, not cut to a share.
                if (w != 0) {
                    work = w;
                    values.defaultUnits = newAssignmentsUnitsOver(work - o, duration, u > 0 ? u : 1.0);
                } else {
                    // Typed dates fix the length of the row, so its work follows from the
                    // duration. Without them it takes its share of the remaining work: 1.0 units
                    // at a q of 480 is 480.
                    const bool datesTyped = values.editedStart != PLNoDate || values.editedFinish != PLNoDate;
                    work = datesTyped ? newAssignmentsNearest(duration * u) : newAssignmentsNearest(u * q);
                    values.defaultUnits = newAssignmentsUnitsOver(work - o, duration, 1.0);
                    if (!datesTyped && !fixedDuration && u > 0) {
                        // Its share of the work at its own units, as the present assignments get theirs: it ends
                        // where that work ends, not with the latest of them (a night shift's), which would thin
                        // the units typed.
                        PLDateData data;
                        resetCalcDates(data);
                        data.start = values.defaultStart;
                        data.duration = PLDuration(newAssignmentsNearest((work - o) / u));
                        if (task.timephasedData())
                            task.timephasedData()->calculateFinish(&data, calendar);
                        else if (calendar)
                            calendar->calculateFinish(data);
                        if (data.finish != PLNoDate) {
                            values.defaultFinish = data.finish;
                            values.defaultDuration = data.duration;
                            values.defaultUnits = u;
                        }
                    }
                }
                // A fixed duration cannot stretch, so the units follow from the work whichever way
                // it was found; 1.0 serves when the duration is 0.
                if (fixedDuration)
                    values.defaultUnits = newAssignmentsUnitsOver(work - o, duration, 1.0);
            }
            values.defaultWork = work;
            values.defaultCalcUnits = newAssignmentsUnitsOver(work - o, duration, values.defaultUnits);
            range.add(values.defaultStart, values.defaultFinish);
            m_taskWork += work;
        }
    }

    // 7. An empty range takes the task's span.
    if (!range.hasStart())
        range.start = m_taskStart;
    if (!range.hasFinish())
        range.finish = m_taskFinish;

    // 8, 9. Material and cost rows: dates as the work rows of an assigned task.
    const auto placeRow = [&](PLAssignment& row) {
        PLAssignmentDialogValues& values = row.dialogValues();
        PLCalendar* calendar = row.calcCalendar();
        values.defaultStart = startOf(row, values.editedStart);
        values.defaultDelay
            = newAssignmentsWorkingTime(calendar, row.startForDate(task.start(), 0), values.defaultStart);
        // Without a typed finish, these rows run to the end of the span that the work has set.
        values.defaultFinish
            = values.editedFinish != PLNoDate ? values.editedFinish : row.finishForDate(range.finish, 0);
        values.defaultDuration
            = std::max<PLDuration>(newAssignmentsWorkingTime(calendar, values.defaultStart, values.defaultFinish)
                    - newAssignmentsSplitTime(task, calendar, values.defaultStart, values.defaultFinish),
                0);
    };
    for (const auto& row : std::as_const(m_materialRows)) {
        PLAssignmentDialogValues& values = row->dialogValues();
        // Must come first, because the work below multiplies by the duration that it finds.
        placeRow(*row);
        int32_t accrual = 0;
        const std::optional<double> u = newAssignmentsTypedUnits(*row, &accrual);
        const std::optional<double> w = newAssignmentsTypedWork(project, values.editedWork, PLResourceType::Material);
        // Typed units win over typed work. A negative number counts as not typed.
        if (u && *u >= 0) {
            values.defaultUnits = *u;
            values.defaultUnitAccrual = accrual;
        } else {
            values.defaultUnits = 1.0;
            values.defaultUnitAccrual = 0;
            // Material work counts 60 for each unit, so a typed work of 120 means 2 units.
            if (w && *w >= 0)
                values.defaultUnits = *w / 60.0;
        }
        // For example, 2 units at accrual 3 over 960 minutes, with days of 480, give 60 * 2 * 2 =
        // 240.
        values.defaultWork = 60.0 * values.defaultUnits
            * newAssignmentsMaterialFactor(values.defaultUnitAccrual, double(values.defaultDuration), *project);
        if (!std::isfinite(values.defaultWork))
            values.defaultWork = 0;
        // A row without an amount shrinks to its start, so it does not stretch the task to its
        // former finish.
        if (values.defaultWork == 0) {
            values.defaultDuration = 0;
            values.defaultFinish = values.defaultStart;
        }
        range.add(values.defaultStart, values.defaultFinish);
    }
    for (const auto& row : std::as_const(m_costRows)) {
        PLAssignmentDialogValues& values = row->dialogValues();
        placeRow(*row);
        values.defaultUnits = PLCostResourceUnits;
        values.defaultCalcUnits = PLCostResourceUnits;
        // An invalid value means that no cost was typed, which counts as 0.
        values.defaultCost = values.editedCost.isValid() ? values.editedCost.toDouble() : 0.0;
        if (!std::isfinite(values.defaultCost))
            values.defaultCost = 0;
        // assignResources forms the work in the same way, as cost times units.
        values.defaultWork = values.defaultCost * PLCostResourceUnits;
        range.add(values.defaultStart, values.defaultFinish);
    }

    // 10. The task's span and duration, and its typed preview values. The duration counts the working time of
    // the calendar the task will have, with the new rows' resources: OK gives the task that duration.
    m_taskStart = range.hasStart() ? range.start : task.start();
    // The range now includes the rows of all three types, so the dates from step 4 are replaced.
    m_taskFinish = range.hasFinish() ? range.finish : task.finish();
    if (const auto united = newAssignmentsTaskCalendar(task, m_workRows)) {
        PLCalendar* calendar = united.get();
        PLDateData data;
        resetCalcDates(data);
        data.start = m_taskStart;
        data.finish = m_taskFinish;
        data.splitDuration = newAssignmentsSplitTime(task, calendar, m_taskStart, m_taskFinish);
        data.durationEnumerated = task.durationEnumerated();
        // A span without length has no working time to count; its duration is 0.
        if (m_taskFinish > m_taskStart)
            calendar->calculateDuration(data);
        else
            data.duration = 0;
        m_taskDuration = double(std::max<PLDuration>(data.duration, 0));
    }
    PLTaskEditedValues& preview = task.editedValues();
    preview.start = nsDateFromDateTime(m_taskStart);
    preview.finish = nsDateFromDateTime(m_taskFinish);
    preview.work = PLTask::workStringValue(m_taskWork, project);
    preview.remainingWork = PLTask::workStringValue(task.remainingWork(), project);
    preview.durationString = PLTask::durationStringValue(int64_t(m_taskDuration), task.durationFormat(), project);

    // 11. Present material and cost assignments end with the task at the latest.
    for (const auto& assignment : task.assignments()) {
        if (newAssignmentsIsWork(*assignment))
            continue;
        PLAssignmentDialogValues& values = assignment->dialogValues();
        // Assignments that end in time keep their dates and durations.
        if (values.newFinish == PLNoDate || values.newFinish <= m_taskFinish)
            continue;
        PLCalendar* calendar = assignment->calcCalendar();
        values.newFinish = assignment->finishForDate(m_taskFinish, 0);
        if (const PLTimephasedData* data = assignment->timephasedData()) {
            // Both lengths are measured again, or they would still describe the time before the
            // finish was moved.
            values.newDuration = data->durationInMinutesFromDate(values.newStart, values.newFinish, calendar);
            values.newSplitDuration = data->splitDurationInMinutesFromDate(values.newStart, values.newFinish, calendar);
        }
    }

    // 12. The tables show the result.
    rowsDidChange();
}

// The callback is optional, so the model also works with no table listening.
void PLNewAssignmentsModel::rowsDidChange()
{
    if (onRowsChanged)
        onRowsChanged();
}

QList<std::pair<PLResource*, QString>> PLNewAssignmentsModel::renamedResources() const
{
    QList<std::pair<PLResource*, QString>> renamed;
    if (!m_project)
        return renamed;
    // The model holds plain pointers to these resources, so each is looked up by address first and
    // its name is read only if the project still has it.
    for (PLResource* resource : m_originalNameOrder) {
        // A resource that left the project (its creation undone) has no name to put back.
        bool present = false;
        for (const auto& candidate : m_project->resources())
            present = present || candidate.get() == resource;
        if (present && resource->name() != m_originalNames.value(resource))
            renamed.append({ resource, m_originalNames.value(resource) });
    }
    return renamed;
}

void PLNewAssignmentsModel::cancel()
{
    // The list of renames is complete before the first name is put back, so changing names does
    // not disturb the walk.
    for (const auto& [resource, oldName] : renamedResources())
        resource->setValue(oldName, QStringLiteral("PLResourceName"), true, false, {});
    detachRows();
}

bool PLNewAssignmentsModel::assignResources()
{
    if (!m_project || !m_task)
        return false;
    PLTask& task = *m_task;
    // Read while the rows are still outside the task, so it tells whether there was work before
    // them.
    const bool taskHasWork = task.workAssignmentsCount() > 0;
    NewAssignmentRows added;
    // Work rows take only computed values, which already include what was typed. No text is read
    // again, so the last calculation must have seen the last edit.
    for (const auto& row : std::as_const(m_workRows)) {
        const PLAssignmentDialogValues& values = row->dialogValues();
        row->setStart(values.defaultStart);
        row->setDelay(values.defaultDelay);
        row->setFinish(values.defaultFinish);
        row->setUnits(values.defaultUnits);
        row->setUnitAccrual(values.defaultUnitAccrual);
        row->setWork(values.defaultWork);
        row->setOvertimeWork(values.defaultOvertimeWork);
        added.append(row);
    }
    for (const auto& row : std::as_const(m_materialRows)) {
        const PLAssignmentDialogValues& values = row->dialogValues();
        row->setStart(values.editedStart != PLNoDate ? values.editedStart : values.defaultStart);
        row->setDelay(values.defaultDelay);
        // The two can differ: a row without an amount had its computed finish drawn back to its
        // start, and then the typed date wins.
        row->setFinish(values.editedFinish != PLNoDate ? values.editedFinish : values.defaultFinish);
        int32_t accrual = 0;
        if (const std::optional<double> units = newAssignmentsTypedUnits(*row, &accrual)) {
            row->setUnits(*units);
            row->setUnitAccrual(accrual);
        } else {
            row->setUnits(values.defaultUnits);
            row->setUnitAccrual(values.defaultUnitAccrual);
        }
        // Typed work goes before the work derived from the units, even when units were typed as
        // well.
        row->setWork(newAssignmentsTypedWork(m_project, values.editedWork, PLResourceType::Material)
                         .value_or(values.defaultWork));
        added.append(row);
    }
    for (const auto& row : std::as_const(m_costRows)) {
        const PLAssignmentDialogValues& values = row->dialogValues();
        row->setStart(values.editedStart != PLNoDate ? values.editedStart : values.defaultStart);
        row->setDelay(values.defaultDelay);
        row->setFinish(values.editedFinish != PLNoDate ? values.editedFinish : values.defaultFinish);
        row->setUnits(values.defaultUnits);
        row->setCalcUnits(values.defaultUnits);
        const double cost = values.editedCost.isValid() ? values.editedCost.toDouble() : values.defaultCost;
        row->setCost(std::isfinite(cost) ? cost : 0.0);
        // Cost and units are read back from the row, so the work agrees with what the row holds.
        row->setWork(row->cost() * row->units());
        added.append(row);
    }
    // Answered before an undo group is opened, so an empty dialog leaves no step behind.
    if (added.isEmpty())
        return false;
    for (const auto& row : std::as_const(added)) {
        const PLResourceType type = newAssignmentsRowType(*row);
        PLCalendar* calendar = row->calcCalendar();
        // The split time is counted between the row's own dates, so start and finish must be set
        // by now.
        row->setSplitDuration(newAssignmentsSplitTime(task, calendar, row->start(), row->finish()));
        row->calculateDuration();
        const bool work = type == PLResourceType::Work;
        // False only for a work row without typed work on a task that had no work assignments
        // before.
        const bool onlySplits = !work || taskHasWork || !row->dialogValues().editedWork.isEmpty();
        // Material passes 0 units, since its amount does not come from units over a duration as
        // work does.
        const double calcUnits = type == PLResourceType::Material ? 0.0 : row->dialogValues().defaultCalcUnits;
        if (task.timephasedData())
            row->initTimephasedDataWithTimephasedData(*task.timephasedData(), calcUnits, onlySplits);
        row->timephasedDataDidChange(false);
        // Detached before the row joins the project, so that later edits of the assignment no
        // longer reach this model.
        row->setEditingDelegate(nullptr);
    }

    // The names typed in the rows and the new assignments are one undo step: the renames are made again,
    // recorded, inside the group of the addition.
    const QList<std::pair<PLResource*, QString>> renamed = renamedResources();
    PLUndoManager* undo = m_project->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    for (const auto& [resource, oldName] : renamed) {
        // Kept aside, because the next call overwrites it.
        const QString newName = resource->name();
        // With the old name back in place, the change recorded next runs from old to new, and Undo
        // returns to the name from before the dialog.
        resource->setValue(oldName, QStringLiteral("PLResourceName"), false, false, {});
        resource->setValue(newName, QStringLiteral("PLResourceName"), true, true, {});
    }
    // The chosen task type and effort driving leave the model only here, together with the rows.
    const bool done = m_project->addAssignments(added, m_taskType, m_effortDriven, task);
    // The group is closed whatever the addition answered, so that it always matches the opening
    // above.
    if (undo)
        undo->endUndoGrouping();
    // The lists are emptied even when the addition answers false, so a second call finds nothing
    // to add.
    m_workRows.clear();
    m_materialRows.clear();
    m_costRows.clear();
    return done;
}
