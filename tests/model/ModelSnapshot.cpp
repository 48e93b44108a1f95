/*
 * Turns a project and its parts into nested QVariant maps and lists, so that two states can be
 * compared by value and their differences named by path. snapshotOfProject dumps the stored
 * values, with the help of one function each for tasks, resources, assignments and links.
 * snapshotOfShownValues dumps instead the texts that the column catalogues give for the same
 * entries, along with the errors and warnings. References between entries are written as
 * identifiers, which keeps pointers and cycles out of the result. snapshotDifferences walks two
 * such maps side by side and gives a line for each place where they part.
 */
#include "ModelSnapshot.h"

#include "foundation/PLCalendar.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLEntryStateInfoData.h"
#include "model/entries/PLFileLink.h"
#include "model/project/PLKanbanColumn.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectStateEntry.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLRecurringTaskData.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "styles/PLColor.h"

#include <QDebug>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Brings every integer to the one type qint64. On platforms where int64_t is long, a direct
// conversion to QVariant would be ambiguous, because QVariant has a constructor for long long but
// none for long.
QVariant number(int64_t value)
{
    return QVariant::fromValue<qint64>(value);
}

// Applies key to each element and keeps the order of the list, so that two lists with the same
// elements in another order compare as different. The elements are dereferenced without a test:
// the list must hold no null pointer.
template <class T, class Key> QVariantList identities(const QList<std::shared_ptr<T>>& list, Key key)
{
    QVariantList result;
    for (const auto& element : list)
        result.append(key(*element));
    return result;
}

// A missing task gets a mark of its own rather than an invalid QVariant, which is what
// collectDifferences sees for a key that is absent from a map. The two cases therefore stay apart
// in the output.
QVariant taskRef(const PLTask* task)
{
    return task ? QVariant(task->guid()) : QVariant(QStringLiteral("<none>"));
}

// Names both ends by GUID instead of dumping the tasks, which in turn dump their links: nesting
// them would never end. A link is dumped with its predecessor, its successor and the project's own
// list, so one changed lag can show up in three places.
QVariantMap snapshotOfLink(const PLLink& link)
{
    return {
        { "guid", link.guid() },
        { "predecessor", taskRef(link.predecessor()) },
        { "successor", taskRef(link.successor()) },
        { "type", storedValue(link.type()) },
        { "lag", number(link.lag()) },
        { "lagFormat", storedValue(link.lagFormat()) },
    };
}

/// The fields of one entry, gathered in any order and made into a map at once: sorted first, each goes in at
/// the map's end without a search (the long checks take a snapshot after every step).
class Fields
{
public:
    // Stores the pointer of the key and not its text: the key must live until take() has run. The
    // callers pass string literals, which do.
    void add(const char* key, const QVariant& value) { m_fields.emplace_back(key, value); }
    // Sorts the fields and builds the map from them. The fields stay in the vector, so this is
    // meant as the last call on the object.
    QVariantMap take()
    {
        // strcmp orders plain ASCII keys as QString does, for example "ID" before "assignments"
        // because capitals have the lower codes. That is what makes the end of the map the right
        // hint below; a wrong hint would cost a search but not change the result.
        std::stable_sort(m_fields.begin(), m_fields.end(),
            [](const auto& a, const auto& b) { return std::strcmp(a.first, b.first) < 0; });
        QVariantMap map;
        for (const auto& [key, value] : m_fields)
            map.insert(map.cend(), QString::fromLatin1(key), value);
        return map;
    }

private:
    std::vector<std::pair<const char*, QVariant>> m_fields;
};

// Adds what tasks, resources and assignments have in common as entries. The keys share one map
// with those the caller adds, so a caller must not use one of these names for a field of its own,
// or one value would replace the other.
void addEntryData(const PLEntry& entry, Fields& fields)
{
    // Copied into a QVariantMap so that collectDifferences can descend into it and name the single
    // identifier that differs.
    QVariantMap iCal;
    for (auto it = entry.iCalIdentifiers().constBegin(); it != entry.iCalIdentifiers().constEnd(); ++it)
        iCal.insert(it.key(), *it);
    fields.add("uid", number(entry.uid()));
    fields.add("ID", number(entry.ID()));
    fields.add("guid", entry.guid());
    fields.add("notes", entry.notes());
    fields.add("customColumnValues", entry.customColumnValues());
    fields.add("customStyles", entry.customStyles());
    fields.add("cellStyles", entry.cellStyles());
    fields.add("barStyles", entry.barStyles());
    fields.add("boxStyles", entry.boxStyles());
    fields.add("rowHeights", entry.rowHeights());
    fields.add("customRowHeights", entry.customRowHeights());
    fields.add("iCalIdentifiers", iCal);
    fields.add("registerUndo", entry.registerUndo());
    fields.add("notify", entry.notify());
    // Records only whether there is an image: replacing one image by another makes no difference
    // here.
    fields.add("hasImage", bool(entry.image()));
}

} // namespace

// Dumps the totals and the raw periods. snapshotOfDays complements it with the values that the
// same data gives for each day.
QVariantMap snapshotOfTimephasedData(const PLTimephasedData& data)
{
    QVariantList periods;
    for (const PLTimePhasedDataItem& item : data.data()) {
        // A period is a list without names, so a difference is told by position: periods[0][3] is
        // the duration of the first period, and periods[0][6] its actual work. A new value belongs
        // at the end, or the known positions shift.
        periods.append(QVariantList { number(item.start()), number(item.finish()), number(item.offset()),
            number(item.duration()), item.regularWork(), item.overtimeWork(), item.actualWork(),
            item.actualOvertimeWork(), item.cummulativeWork(), item.modified(), item.isSplit() });
    }
    // Of the baseline cost data only the number of items is kept, so a changed amount within an
    // item does not show under this key.
    return {
        { "start", number(data.start()) },
        { "finish", number(data.finish()) },
        { "completeThrough", number(data.completeThrough()) },
        { "resume", number(data.resume()) },
        { "duration", number(data.duration()) },
        { "splitDuration", number(data.splitDuration()) },
        { "actualDuration", number(data.actualDuration()) },
        { "work", data.work() },
        { "actualWork", data.actualWork() },
        { "overtimeWork", data.overtimeWork() },
        { "workContour", storedValue(data.workContour()) },
        { "periods", periods },
        { "baselineCostItems", qsizetype(data.baselineCostData().size()) },
    };
}

// Asks the data for its values day by day, through usageDetailValueForDate, rather than reading
// the periods. Two sets of periods that are cut differently but spread the work alike give the
// same days.
QVariantList snapshotOfDays(const PLTimephasedData& data)
{
    QVariantList days;
    // Without a start there is no first day to count from, and the list stays empty.
    if (isNoDate(data.start()))
        return days;
    // Days are counted from midnight, not from the start itself: with a start at 8:00 the first
    // day is still asked for at 0:00 and each later one a whole day after it.
    const PLDateTime first = startOfDay(data.start());
    for (uint64_t i = 0; i < data.usageDetailValuesCount(); ++i) {
        // The index is converted before the multiplication, so that the sum is made in the type of
        // the dates and not in the unsigned type of the counter. For i = 2 the day is first + 2 *
        // PLMinutesPerDay.
        const PLDateTime day = first + PLDateTime(i) * PLMinutesPerDay;
        const PLUsageDetailValue value = data.usageDetailValueForDate(day);
        // Days that show nothing are dropped, which keeps weekends and gaps out of the list. Each
        // remaining row starts with its date, so it can still be placed. An over-allocated day is
        // kept even when its values are all zero.
        if (value.work == 0 && value.actualWork == 0 && value.cost == 0 && value.actualCost == 0
            && !value.overAllocated)
            continue;
        days.append(QVariantList { number(day), value.work, value.overtimeWork, value.actualWork,
            value.actualOvertimeWork, value.cost, value.actualCost, value.overAllocated });
    }
    return days;
}

// Gives either a short mark or the full set of fields. When one side is empty and the other saved,
// the two maps share only the ID, and each other field is reported as present on one side alone.
// The duration format and the accrual of the fixed cost take no part in the decision and do not
// show for an empty baseline.
QVariantMap snapshotOfBaseline(const PLBaseline& baseline)
{
    // Most of an entry's eleven baselines were never saved: one mark stands for all their empty fields.
    if (isNoDate(baseline.saved()) && isNoDate(baseline.start()) && isNoDate(baseline.finish())
        && baseline.duration() == 0 && baseline.baselineWork() == 0 && baseline.cost() == 0
        && baseline.workBudget() == 0 && baseline.costBudget() == 0 && baseline.fixedCost() == 0
        && baseline.timephasedData()->data().isEmpty())
        return { { QStringLiteral("empty"), number(int64_t(baseline.ID())) } };
    return {
        { "ID", number(int64_t(baseline.ID())) },
        { "saved", number(baseline.saved()) },
        { "start", number(baseline.start()) },
        { "finish", number(baseline.finish()) },
        { "duration", number(baseline.duration()) },
        { "durationFormat", storedValue(baseline.durationFormat()) },
        { "work", baseline.baselineWork() },
        { "cost", baseline.cost() },
        { "workBudget", baseline.workBudget() },
        { "costBudget", baseline.costBudget() },
        { "fixedCost", baseline.fixedCost() },
        { "fixedCostAccrual", storedValue(baseline.fixedCostAccrual()) },
        { "timephasedData", snapshotOfTimephasedData(*baseline.timephasedData()) },
    };
}

// Dumps a task with its links, baselines and timephased data in full, but names other tasks,
// assignments and calendars by identifier. Its own timephased data is dereferenced without a test
// and must exist. Fields that are added only under a condition are absent otherwise, and a change
// of that condition is reported for each of them too.
QVariantMap snapshotOfTask(const PLTask& t)
{
    Fields s;
    addEntryData(t, s);
    const auto add = [&s](const char* key, const QVariant& value) { s.add(key, value); };
    // Identity and texts
    add("name", t.name());
    add("contact", t.contact());
    add("outlineNumber", t.outlineNumber());
    add("wbsCode", t.wbsCode());
    add("wbsLevelString", t.wbsLevelString());
    add("linkData", t.linkData() ? t.linkData()->path() : QStringLiteral("<none>"));
    // Only the number of tags is compared for a task; a resource below is compared by the colours
    // of its tags.
    add("tags", qsizetype(t.tags().size()));
    add("createDate", number(t.createDate()));
    add("isNull", t.isNull());
    // Outline, links and chains
    add("summaryTask", taskRef(t.summaryTask()));
    // Children are named and not dumped, since each task already has an entry of its own in the
    // project's list. The order counts: moving a child among its siblings is a difference.
    add("childTasks", identities(t.childTasks(), [](const PLTask& c) { return c.guid(); }));
    add("rollupTasks", identities(t.rollupTasks(), [](const PLTask& c) { return c.guid(); }));
    add("hammockTaskStart", taskRef(t.hammockTaskStart()));
    add("hammockTaskFinish", taskRef(t.hammockTaskFinish()));
    add("hammockChildTasksStart", identities(t.hammockChildTasksStart(), [](const PLTask& c) { return c.guid(); }));
    add("hammockChildTasksFinish", identities(t.hammockChildTasksFinish(), [](const PLTask& c) { return c.guid(); }));
    add("predecessorLinks", identities(t.predecessorLinks(), [](const PLLink& l) { return snapshotOfLink(l); }));
    add("successorLinks", identities(t.successorLinks(), [](const PLLink& l) { return snapshotOfLink(l); }));
    add("assignments", identities(t.assignments(), [](const PLAssignment& a) { return a.guid(); }));
    add("outlineLevel", number(t.outlineLevel()));
    add("wbsLevel", number(t.wbsLevel()));
    add("priority", number(t.priority()));
    add("loadedId", number(t.loadedId()));
    add("summaryTaskUID", number(t.summaryTaskUID()));
    add("needsTaskValuesCalculation", t.needsTaskValuesCalculation());
    add("visited", t.visited());
    add("isSALAPBroken", t.isSALAPBroken());
    // Calendars, distribution, baselines, sections
    add("calendar", t.calendar() ? t.calendar()->identifier() : QStringLiteral("<none>"));
    add("calcCalendar", t.calcCalendar() ? t.calcCalendar()->identifier() : QStringLiteral("<none>"));
    add("calendarIndex", number(t.calendarIndex()));
    add("calendarUID", number(t.calendarUID()));
    add("ignoreResourceCalendar", t.ignoreResourceCalendar());
    // Both views are kept: the periods show how the data is stored, the days what it yields. If
    // only the periods differ, the same work has been cut up in another way.
    add("timephasedData", snapshotOfTimephasedData(*t.timephasedData()));
    add("days", snapshotOfDays(*t.timephasedData()));
    add("baselines", identities(t.baselines(), [](const PLBaseline& b) { return snapshotOfBaseline(b); }));
    add("lastUsageDetailAddDate", number(t.lastUsageDetailAddDate()));
    // Dates, durations, formats
    add("type", storedValue(t.taskType()));
    add("taskMode", storedValue(t.taskMode()));
    add("status", t.status());
    // The manual dates, durations and texts are the schedule of a manually scheduled task only: an automatic
    // task's are scratch that no column shows.
    if (t.taskMode() == PLTaskMode::Manual) {
        // These keys exist only in manual mode. If a task is manual on one side and automatic on
        // the other, the difference lists them with an invalid value on the automatic side, next
        // to the difference in taskMode.
        add("manualStartText", t.manualStartText());
        add("manualFinishText", t.manualFinishText());
        add("manualDurationText", t.manualDurationText());
        add("manualStart", number(t.manualStart()));
        add("manualFinish", number(t.manualFinish()));
        add("manualDuration", number(t.manualDuration()));
    }
    add("start", number(t.start()));
    add("finish", number(t.finish()));
    add("actualStart", number(t.actualStart()));
    add("actualFinish", number(t.actualFinish()));
    add("levelingDelay", number(t.levelingDelay()));
    add("splitDuration", number(t.splitDuration()));
    add("duration", number(t.duration()));
    add("actualDuration", number(t.actualDuration()));
    // This field, oldWork and oldActualWork are kept here; snapshotOfProjectWithoutEditScratch
    // takes them out again by the start of their names.
    add("oldDuration", number(t.oldDuration()));
    // oldStart, oldFinish, oldActualDuration and oldPercentComplete are left out: every date setter and each
    // recalculation (the summary reset before a roll-up) writes there what it found before it ran, and the
    // next step that reads them writes them first, so they tell how the state was reached, not what it is.
    add("durationFormat", storedValue(t.durationFormat()));
    add("levelingDelayFormat", storedValue(t.levelingDelayFormat()));
    add("completeThrough", number(t.completeThrough()));
    add("resume", number(t.resume()));
    add("resumeValid", t.resumeValid());
    add("earlyStart", number(t.earlyStart()));
    add("earlyFinish", number(t.earlyFinish()));
    add("lateStart", number(t.lateStart()));
    add("lateFinish", number(t.lateFinish()));
    add("realEarlyStart", number(t.realEarlyStart()));
    add("realEarlyFinish", number(t.realEarlyFinish()));
    add("realLateStart", number(t.realLateStart()));
    add("realLateFinish", number(t.realLateFinish()));
    add("startSlack", number(t.startSlack()));
    add("finishSlack", number(t.finishSlack()));
    add("totalSlack", number(t.totalSlack()));
    add("freeSlack", number(t.freeSlack()));
    add("constraintType", storedValue(t.constraintType()));
    add("constraintDate", number(t.constraintDate()));
    add("deadline", number(t.deadline()));
    // Work and cost
    add("work", t.work());
    add("actualWork", t.actualWork());
    add("overtimeWork", t.overtimeWork());
    add("actualOvertimeWork", t.actualOvertimeWork());
    add("summaryWork", number(t.summaryWork()));
    add("oldWork", number(t.oldWork()));
    add("oldActualWork", number(t.oldActualWork()));
    add("summaryDuration", t.summaryDuration());
    add("summaryActualDuration", t.summaryActualDuration());
    // Told by position as well: assignmentTotals[1] is the work and assignmentTotals[5] the cost.
    // The task's own work and cost are separate keys, so a sum that has drifted from its task can
    // be seen.
    add("assignmentTotals",
        QVariantList { t.assignmentsUnits(), t.assignmentsWork(), t.assignmentsActualWork(),
            t.assignmentsOvertimeWork(), t.assignmentsActualOvertimeWork(), t.assignmentsCost(),
            t.assignmentsActualCost(), t.assignmentsOvertimeCost(), t.assignmentsActualOvertimeCost() });
    add("cost", t.cost());
    add("actualCost", t.actualCost());
    add("overtimeCost", t.overtimeCost());
    add("actualOvertimeCost", t.actualOvertimeCost());
    add("fixedCost", t.fixedCost());
    add("fixedCostAccrual", storedValue(t.fixedCostAccrual()));
    add("costBudget", t.costBudget());
    add("workBudget", t.workBudget());
    add("workAssignmentsCount", number(t.workAssignmentsCount()));
    // Flags and progress
    add("inactive", t.inactive());
    add("effortDriven", t.effortDriven());
    add("overAllocated", t.overAllocated());
    add("milestone", t.milestone());
    add("summary", t.summary());
    add("critical", t.critical());
    // A task without children shows no disclosure: its flag shows nothing (a new task is made expanded, one that
    // stops being a summary is not).
    if (t.summary())
        add("isExpanded", t.isExpanded());
    add("isSplitTask", t.isSplitTask());
    add("isVisible", t.isVisible());
    add("recurringSummary", t.recurringSummary());
    add("recurring", t.recurring());
    add("recurringTaskData", t.recurringTaskData() ? t.recurringTaskData()->description() : QStringLiteral("<none>"));
    add("percentComplete", number(t.percentComplete()));
    add("percentWorkComplete", number(t.percentWorkComplete()));
    add("hideBar", t.hideBar());
    add("drawRollup", t.drawRollup());
    add("isSubProject", t.isSubProject());
    add("isExternal", t.isExternal());
    // By identifier, so that a project read back compares equal to the one written.
    add("kanbanColumn", t.kanbanColumn() ? t.kanbanColumn()->identifier() : QStringLiteral("<none>"));
    return s.take();
}

// Dumps a resource with the text of its calendar and its first cost rate table. The calendar and
// the timephased data are dereferenced without a test and must exist, while a missing base
// calendar is allowed and gets the usual mark.
QVariantMap snapshotOfResource(const PLResource& r)
{
    Fields s;
    addEntryData(r, s);
    const auto add = [&s](const char* key, const QVariant& value) { s.add(key, value); };
    add("name", r.name());
    add("initials", r.initials());
    add("materialLabel", r.materialLabel());
    add("code", r.code());
    add("emailAddress", r.emailAddress());
    add("group", r.group());
    add("phone", r.phone());
    add("state", r.state());
    add("country", r.country());
    add("zip", r.zip());
    add("city", r.city());
    add("street", r.street());
    // Tags are compared by colour with the alpha part included. A null tag gives an empty text
    // instead of being skipped, so that the tags after it keep their positions.
    QStringList tagColours;
    for (const auto& tag : r.tags())
        tagColours.append(tag ? tag->color().name(QColor::HexArgb) : QString());
    add("tags", tagColours);
    add("type", storedValue(r.type()));
    add("isNull", r.storedIsNull());
    add("maxUnits", r.maxUnits());
    add("generic", r.generic());
    add("budget", r.budget());
    add("accrueAt", storedValue(r.accrueAt()));
    add("standardRate", r.standardRate());
    add("standardRateFormat", storedValue(r.standardRateFormat()));
    add("overtimeRate", r.overtimeRate());
    add("overtimeRateFormat", storedValue(r.overtimeRateFormat()));
    add("costPerUse", r.costPerUse());
    add("start", number(r.start()));
    add("finish", number(r.finish()));
    add("work", r.work());
    add("actualWork", r.actualWork());
    add("overtimeWork", r.overtimeWork());
    add("actualOvertimeWork", r.actualOvertimeWork());
    add("cost", r.cost());
    add("actualCost", r.actualCost());
    add("overtimeCost", r.overtimeCost());
    add("percentWorkComplete", number(r.percentWorkComplete()));
    add("overAllocated", r.overAllocated());
    add("baseCalendar", r.baseCalendar() ? r.baseCalendar()->identifier() : QStringLiteral("<none>"));
    // The calendar's content; its UID is numbered anew whenever the project's calendars change.
    add("calendar", r.calendar()->description().remove(QRegularExpression(QStringLiteral("<UID>[0-9]+</UID>"))));
    QVariantList tableA;
    // Only the table at index 0 is dumped, and it is taken without a check: a resource must have
    // at least one. In a row the positions are start, end, standard rate and its format, overtime
    // rate and its format, and cost per use, so costRateTableA[0][2] is the first standard rate.
    for (const auto& row : r.costRateTables()[0]) {
        tableA.append(QVariantList { number(row->startDate()), number(row->endDate()), row->standardRate(),
            storedValue(row->standardRateFormat()), row->overtimeRate(), storedValue(row->overtimeRateFormat()),
            row->costPerUse() });
    }
    add("costRateTableA", tableA);
    add("assignments", identities(r.assignments(), [](const PLAssignment& a) { return a.guid(); }));
    // The resource's periods are a scratch sum that each calculation builds from the assignments for the
    // graphs: what shows of them is the work of every day.
    add("days", snapshotOfDays(*r.timephasedData()));
    return s.take();
}

// Dumps an assignment with its baselines and timephased data in full, and names its task and
// resource by GUID. Either may be missing: both get the same mark then.
QVariantMap snapshotOfAssignment(const PLAssignment& a)
{
    Fields s;
    addEntryData(a, s);
    const auto add = [&s](const char* key, const QVariant& value) { s.add(key, value); };
    add("task", taskRef(a.task()));
    add("resource", a.resource() ? QVariant(a.resource()->guid()) : QVariant(QStringLiteral("<none>")));
    add("units", a.units());
    // The peak units of a cost resource are a stand-in that no column shows. The units a file gave are kept
    // only until the first calculation after the read.
    if (a.resourceType() != PLResourceType::Cost)
        add("calcUnits", a.calcUnits());
    add("work", a.work());
    add("actualWork", a.actualWork());
    add("remainingWork", a.remainingWork());
    add("overtimeWork", a.overtimeWork());
    add("actualOvertimeWork", a.actualOvertimeWork());
    add("cost", a.cost());
    add("actualCost", a.actualCost());
    add("remainingCost", a.remainingCost());
    add("overtimeCost", a.overtimeCost());
    add("actualOvertimeCost", a.actualOvertimeCost());
    add("remainingOvertimeCost", a.remainingOvertimeCost());
    add("workBudget", a.workBudget());
    add("costBudget", a.costBudget());
    add("percentWorkComplete", number(a.percentWorkComplete()));
    add("start", number(a.start()));
    add("finish", number(a.finish()));
    add("actualStart", number(a.actualStart()));
    add("actualFinish", number(a.actualFinish()));
    // The dates and the duration of the task as the assignment reports them are dumped beside its
    // own, so that an assignment out of step with its task shows up here.
    add("taskStart", number(a.taskStart()));
    add("taskFinish", number(a.taskFinish()));
    add("completeThrough", number(a.completeThrough()));
    add("resume", number(a.resume()));
    add("duration", number(a.duration()));
    add("actualDuration", number(a.actualDuration()));
    add("taskDuration", number(a.taskDuration()));
    add("splitDuration", number(a.splitDuration()));
    add("delay", number(a.delay()));
    add("levelingDelay", number(a.levelingDelay()));
    add("levelingDelayFormat", storedValue(a.levelingDelayFormat()));
    add("workContour", storedValue(a.workContour()));
    add("costRateTable", number(int64_t(a.costRateTable())));
    add("overAllocated", a.overAllocated());
    add("calendarError", a.calendarError());
    add("haveCustomFinish", a.haveCustomFinish());
    add("confirmed", a.confirmed());
    add("responsePending", a.responsePending());
    add("updateNeeded", a.updateNeeded());
    add("tags", a.tags());
    add("calcCalendar", a.calcCalendar() ? a.calcCalendar()->identifier() : QStringLiteral("<none>"));
    add("timephasedData", snapshotOfTimephasedData(*a.timephasedData()));
    add("days", snapshotOfDays(*a.timephasedData()));
    add("baselines", identities(a.baselines(), [](const PLBaseline& b) { return snapshotOfBaseline(b); }));
    return s.take();
}

// Dumps the whole stored state of a project: its entries in their own order, then its options and
// dates. Since entries are listed by position, a difference reads like tasks[2].start, with rows
// counted from 0. Inserting a row changes the size of the list, and the list is then reported as a
// whole.
QVariantMap snapshotOfProject(const PLProject& p)
{
    QVariantMap s;
    // Inserts straight into the map, so the order of the calls does not matter here; a key used
    // twice would keep its last value.
    const auto add = [&s](const char* key, const QVariant& value) { s.insert(QLatin1String(key), value); };
    QVariantList tasks;
    for (const auto& task : p.tasks())
        tasks.append(snapshotOfTask(*task));
    add("tasks", tasks);
    // The visible rows by GUID alone: this tells apart two states that differ only in which rows
    // are shown, without repeating the tasks dumped above.
    add("visibleTasks", identities(p.visibleTasks(), [](const PLTask& t) { return t.guid(); }));
    add("resources", identities(p.resources(), [](const PLResource& r) { return snapshotOfResource(r); }));
    add("assignments", identities(p.assignments(), [](const PLAssignment& a) { return snapshotOfAssignment(a); }));
    add("links", identities(p.links(), [](const PLLink& l) { return snapshotOfLink(l); }));
    add("calendars", identities(p.calendars(), [](const PLCalendar& c) { return c.identifier(); }));
    add("projectCalendarIndex", number(int64_t(p.projectCalendarIndex())));
    // The lookup tables and masks of the outline code fields, as their archive values.
    QVariantMap outlineCodeTables;
    // The casts give both catalogues one common type, which the braced list needs. Both write into
    // the same map, so if an identifier occurred in both, the table of the resource column would
    // replace that of the task column. A missing catalogue counts as one without columns.
    for (const PLGridColumn* catalogue : { static_cast<const PLGridColumn*>(p.taskColumns().get()),
             static_cast<const PLGridColumn*>(p.resourceColumns().get()) }) {
        for (const auto& column : catalogue ? catalogue->sortedCustomColumns() : QList<PLColumnDescriptionPtr>()) {
            // Columns without a table are left out, so that a field never set up is the same as
            // one whose table is empty.
            if (!column->outlineCodeTable().isEmpty())
                outlineCodeTables.insert(column->identifier(), column->outlineCodeTable().archiveDictionary());
        }
    }
    add("outlineCodeTables", outlineCodeTables);
    // Each column becomes one text of identifier, title, percentage and width, so a change to any
    // of them is reported as one line with the whole column.
    add("kanbanColumns", identities(p.kanbanColumns(), [](const PLKanbanColumn& c) {
        return QStringLiteral("%1|%2|%3|%4").arg(c.identifier(), c.title()).arg(c.percentComplete()).arg(c.width());
    }));
    QVariantMap iCal;
    for (auto it = p.iCalIdentifiersToDelete().constBegin(); it != p.iCalIdentifiersToDelete().constEnd(); ++it)
        iCal.insert(it.key(), *it);
    add("iCalIdentifiersToDelete", iCal);
    add("guid", p.guid());
    add("name", p.name());
    add("title", p.title());
    add("startDate", number(p.startDate()));
    add("finishDate", number(p.finishDate()));
    add("currentDate", number(p.currentDate()));
    add("statusDate", number(p.statusDate()));
    add("defaultTaskStartDate", number(p.defaultTaskStartDate()));
    add("minutesPerDay", number(p.minutesPerDay()));
    add("minutesPerWeek", number(p.minutesPerWeek()));
    add("daysPerMonth", number(p.daysPerMonth()));
    add("durationFormat", storedValue(p.durationFormat()));
    add("newTaskMode", storedValue(p.newTaskMode()));
    // Every option and every field of the information, as the dialogs see them, and the fields they leave out.
    add("options", p.projectOptionsDictionary());
    add("information", p.projectInfoDictionary());
    add("multipleCriticalPaths", p.multipleCriticalPaths());
    add("durationFormatCode", storedValue(p.durationFormat()));
    add("datesHaveTime", p.datesHaveTime());
    add("password", p.password());
    add("passwordHint", p.passwordHint());
    add("rememberPasswordInKeyChain", p.rememberPasswordInKeyChain());
    add("localeCurrencySymbol", p.localeDictionary().currencySymbol());
    add("localeDatesHaveTime", p.localeDictionary().datesHaveTime());
    // The pending flags belong to the state too: two projects with equal values still differ if
    // one of them is waiting for a recalculation or a rebuild.
    add("needsRecalc", p.needsRecalc());
    add("needsRebuild", p.needsRebuild());
    add("multipleTasks", p.isMultipleTasks());
    add("multipleAssignments", p.isMultipleAssignments());
    add("multipleResources", p.isMultipleResources());
    add("multipleLinks", p.isMultipleLinks());
    return s;
}

namespace {

/// Every column of the catalogue as the entry's text of it; empty texts are left out, so that a column that
/// shows nothing for the entry adds nothing.
QVariantMap shownTexts(const PLEntry& entry, const QStringList& columns)
{
    // Requires the columns in ascending order, as shownColumns returns them. An unsorted list
    // would give the same map, only more slowly.
    QVariantMap texts;
    // The columns come sorted: each text goes at the end of the map, without a search.
    for (const QString& column : columns) {
        const QString text = entry.stringValueForColumn(column, 0);
        if (!text.isEmpty())
            texts.insert(texts.cend(), column, text);
    }
    // Each indicator is the number of its type followed by its text, in the order the entry gives
    // them. Null infos are skipped.
    QStringList indicators;
    for (const auto& info : entry.entryStateInfos()) {
        if (info)
            indicators.append(QString::number(info->type()) + QLatin1Char(' ') + info->infoString());
    }
    // Goes in by a normal search: "<" sorts before the letters, so this key does not belong at the
    // end of the map.
    if (!indicators.isEmpty())
        texts.insert(QStringLiteral("<indicators>"), indicators);
    return texts;
}

// Turns each finding into a pair of entry name and message, in the order of the list. The project
// is needed to look up the row of a resource. Since a pair is a QStringList and not a
// QVariantList, collectDifferences compares it as a whole.
QVariantList findings(const PLProject& p, const QList<std::shared_ptr<PLProjectStateEntry>>& list)
{
    QVariantList result;
    for (const auto& finding : list) {
        // The entry by kind and UID: a file written and read keeps those, not every GUID. A resource by its row:
        // a read of the native file numbers resources anew.
        const auto entry = finding ? finding->entry() : nullptr;
        QString name;
        // The cast of a null entry gives null, so a finding without an entry passes both branches
        // and keeps an empty name.
        if (const auto* resource = dynamic_cast<const PLResource*>(entry.get())) {
            const auto& resources = p.resources();
            // Searched by address, not by value. The row counts from 0: the third resource gives "
            // row 2". One that is not in the list gives the size of the list, for example " row 3"
            // among three resources.
            const auto row = std::find_if(resources.begin(), resources.end(),
                [&](const std::shared_ptr<PLResource>& r) { return r.get() == resource; });
            name = entry->entryTypeString() + QStringLiteral(" row ") + QString::number(row - resources.begin());
        } else if (entry) {
            name = entry->entryTypeString() + QLatin1Char(' ') + QString::number(entry->uid());
        }
        if (finding)
            result.append(QStringList { name, finding->message() });
    }
    return result;
}

/// The columns of the catalogue but the custom fields (stored values, dumped with the entry) and the numbered
/// baselines (read from the baselines, dumped too). Outline codes stay: the exchange format writes them in
/// elements of their own, which a round trip of shown values must check.
QStringList shownColumns(const PLGridColumn* catalogue)
{
    // A project without this catalogue has no columns to show; its entries are then still dumped
    // with their indicators.
    if (!catalogue)
        return {};
    // Matches names that end in digits after "Base" and letters: BaselineCost3 is left out, while
    // BaselineCost stays. The pattern is tied to the end of the name only, so a prefix before
    // "Base" does not matter. Being static, it is compiled once.
    static const QRegularExpression numberedBaseline(QStringLiteral("Base[A-Za-z]*[0-9]+$"));
    QSet<QString> custom;
    // Collected first as a set, because columnNames() gives only names, which do not tell whether
    // a column is a custom one.
    for (const auto& column : catalogue->sortedCustomColumns()) {
        if (!column->isOutlineCodeColumn())
            custom.insert(column->identifier());
    }
    QStringList columns;
    for (const QString& column : catalogue->columnNames()) {
        if (!custom.contains(column) && !numberedBaseline.match(column).hasMatch())
            columns.append(column);
    }
    // Needed by shownTexts, which appends at the end of its map: QString sorts here in the same
    // order as the keys of a QMap.
    columns.sort();
    return columns;
}

} // namespace

// Compares what a user would read instead of what is stored, so values that differ inside but are
// shown alike count as equal. Tasks, resources and assignments follow the order of the project's
// lists, each as a map from column to text.
QVariantMap snapshotOfShownValues(const PLProject& p)
{
    QVariantMap s;
    // The columns are worked out once for each catalogue and shared by all of its entries, rather
    // than filtered anew for every row.
    const QStringList taskColumns = shownColumns(p.taskColumns().get());
    const QStringList resourceColumns = shownColumns(p.resourceColumns().get());
    const QStringList assignmentColumns = shownColumns(p.assignmentColumns().get());
    s.insert(
        QStringLiteral("tasks"), identities(p.tasks(), [&](const PLTask& t) { return shownTexts(t, taskColumns); }));
    s.insert(QStringLiteral("resources"),
        identities(p.resources(), [&](const PLResource& r) { return shownTexts(r, resourceColumns); }));
    s.insert(QStringLiteral("assignments"),
        identities(p.assignments(), [&](const PLAssignment& a) { return shownTexts(a, assignmentColumns); }));
    // errors() and warnings() are called through a const_cast because the project comes in as
    // const. The texts of the entries have been gathered by then.
    s.insert(QStringLiteral("errors"), findings(p, const_cast<PLProject&>(p).errors()));
    s.insert(QStringLiteral("warnings"), findings(p, const_cast<PLProject&>(p).warnings()));
    // There may be no such entry yet; an empty text stands for it, so the list has two elements in
    // either case.
    const auto& changed = p.lastAssignmentChangeEntry();
    s.insert(QStringLiteral("lastAssignmentChange"),
        QStringList { QString::number(p.lastAssignmentChangeType()), changed ? changed->guid() : QString() });
    return s;
}

namespace {

// Walks both values together and adds a line for each place where they differ. Maps are followed
// by key and lists by index; whatever else differs is a leaf and is written with its path.
void collectDifferences(const QString& path, const QVariant& expected, const QVariant& actual, QStringList& lines)
{
    // Ends the walk at equal parts, so only the branches that lead to a difference are followed.
    if (expected == actual)
        return;
    if (expected.typeId() == QMetaType::QVariantMap && actual.typeId() == QMetaType::QVariantMap) {
        const QVariantMap left = expected.toMap();
        const QVariantMap right = actual.toMap();
        // The keys of both sides are needed, or a field that exists only in the actual state would
        // be missed. With {a: 1, b: 2} against {b: 3, c: 4} the keys are a, b, c and give three
        // lines; the side that lacks a key supplies an invalid value.
        QStringList keys = left.keys() + right.keys();
        keys.removeDuplicates();
        for (const QString& key : keys)
            collectDifferences(path + QLatin1Char('.') + key, left.value(key), right.value(key), lines);
        return;
    }
    // Lists are compared by index only when they are equally long. After an insertion every later
    // element would be set against the wrong partner, so lists of unequal size fall through and
    // give one line with both in full.
    if (expected.typeId() == QMetaType::QVariantList && actual.typeId() == QMetaType::QVariantList
        && expected.toList().size() == actual.toList().size()) {
        const QVariantList left = expected.toList();
        const QVariantList right = actual.toList();
        for (qsizetype i = 0; i < left.size(); ++i)
            collectDifferences(path + QStringLiteral("[%1]").arg(i), left[i], right[i], lines);
        return;
    }
    QString text;
    // The QDebug is a temporary that ends with this statement, so the text is complete when it is
    // added below. QVariant writes its type beside the value, which helps where two values look
    // the same.
    QDebug(&text) << path << ": expected" << expected << "got" << actual;
    lines.append(text);
}

} // namespace

// For comparing states that were reached in different ways: it drops the task fields that record
// earlier values, and resume. Only the top level of each task is filtered; the resume inside its
// timephased data and that of the assignments are still compared.
QVariantMap snapshotOfProjectWithoutEditScratch(const PLProject& project)
{
    QVariantMap snapshot = snapshotOfProject(project);
    // toList() and toMap() give copies. Each changed map must be put back into the list, and the
    // list into the snapshot, or the removal would be lost.
    QVariantList tasks = snapshot.value(QStringLiteral("tasks")).toList();
    for (QVariant& task : tasks) {
        QVariantMap fields = task.toMap();
        // erase() returns the element after the removed one, so the loop has no step of its own.
        // The condition takes out oldDuration, oldWork, oldActualWork and resume; resumeValid
        // stays, because "resume" must match in full.
        for (auto it = fields.begin(); it != fields.end();)
            it = it.key().startsWith(QLatin1String("old")) || it.key() == QLatin1String("resume") ? fields.erase(it)
                                                                                                  : std::next(it);
        task = fields;
    }
    snapshot.insert(QStringLiteral("tasks"), tasks);
    return snapshot;
}

// Paths start at "state", as in state.tasks[2].start. Equal snapshots give an empty list. The
// order of the arguments matters only for which side is called expected.
QStringList snapshotDifferences(const QVariantMap& expected, const QVariantMap& actual)
{
    QStringList lines;
    collectDifferences(QStringLiteral("state"), expected, actual, lines);
    return lines;
}

// Puts every difference on a line of its own, with a line break before each, so that the text can
// follow a message directly. It is empty when the snapshots are equal.
QString describeSnapshotDifference(const QVariantMap& expected, const QVariantMap& actual)
{
    QString text;
    for (const QString& line : snapshotDifferences(expected, actual))
        text += QLatin1String("\n ") + line;
    return text;
}
