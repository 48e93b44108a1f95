#include "ModelSnapshot.h"

#include "foundation/PLCalendar.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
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

namespace {

QVariant number(int64_t value)
{
    return QVariant::fromValue<qint64>(value);
}

template <class T, class Key> QVariantList identities(const QList<std::shared_ptr<T>>& list, Key key)
{
    QVariantList result;
    for (const auto& element : list)
        result.append(key(*element));
    return result;
}

QVariant taskRef(const PLTask* task)
{
    return task ? QVariant(task->guid()) : QVariant(QStringLiteral("<none>"));
}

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

QVariantMap snapshotOfEntryData(const PLEntry& entry)
{
    QVariantMap iCal;
    for (auto it = entry.iCalIdentifiers().constBegin(); it != entry.iCalIdentifiers().constEnd(); ++it)
        iCal.insert(it.key(), *it);
    return {
        { "uid", number(entry.uid()) },
        { "ID", number(entry.ID()) },
        { "guid", entry.guid() },
        { "notes", entry.notes() },
        { "customColumnValues", entry.customColumnValues() },
        { "customStyles", entry.customStyles() },
        { "cellStyles", entry.cellStyles() },
        { "barStyles", entry.barStyles() },
        { "boxStyles", entry.boxStyles() },
        { "rowHeights", entry.rowHeights() },
        { "customRowHeights", entry.customRowHeights() },
        { "iCalIdentifiers", iCal },
        { "registerUndo", entry.registerUndo() },
        { "notify", entry.notify() },
        { "hasImage", bool(entry.image()) },
    };
}

} // namespace

QVariantMap snapshotOfTimephasedData(const PLTimephasedData& data)
{
    QVariantList periods;
    for (const PLTimePhasedDataItem& item : data.data()) {
        periods.append(QVariantList { number(item.start()), number(item.finish()), number(item.offset()),
            number(item.duration()), item.regularWork(), item.overtimeWork(), item.actualWork(),
            item.actualOvertimeWork(), item.cummulativeWork(), item.modified(), item.isSplit() });
    }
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

QVariantMap snapshotOfBaseline(const PLBaseline& baseline)
{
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

QVariantMap snapshotOfTask(const PLTask& t)
{
    QVariantMap s = snapshotOfEntryData(t);
    const auto add = [&s](const char* key, const QVariant& value) { s.insert(QLatin1String(key), value); };
    // Identity and texts
    add("name", t.name());
    add("contact", t.contact());
    add("outlineNumber", t.outlineNumber());
    add("wbsCode", t.wbsCode());
    add("wbsLevelString", t.wbsLevelString());
    add("linkData", t.linkData() ? t.linkData()->path() : QStringLiteral("<none>"));
    add("tags", qsizetype(t.tags().size()));
    add("createDate", number(t.createDate()));
    add("isNull", t.isNull());
    // Outline, links and chains
    add("summaryTask", taskRef(t.summaryTask()));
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
    add("timephasedData", snapshotOfTimephasedData(*t.timephasedData()));
    add("baselines", identities(t.baselines(), [](const PLBaseline& b) { return snapshotOfBaseline(b); }));
    add("lastUsageDetailAddDate", number(t.lastUsageDetailAddDate()));
    // Dates, durations, formats
    add("type", storedValue(t.taskType()));
    add("taskMode", storedValue(t.taskMode()));
    add("status", t.status());
    add("manualStartText", t.manualStartText());
    add("manualFinishText", t.manualFinishText());
    add("manualDurationText", t.manualDurationText());
    add("start", number(t.start()));
    add("finish", number(t.finish()));
    add("actualStart", number(t.actualStart()));
    add("actualFinish", number(t.actualFinish()));
    add("manualStart", number(t.manualStart()));
    add("manualFinish", number(t.manualFinish()));
    add("levelingDelay", number(t.levelingDelay()));
    add("splitDuration", number(t.splitDuration()));
    add("duration", number(t.duration()));
    add("actualDuration", number(t.actualDuration()));
    add("manualDuration", number(t.manualDuration()));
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
    return s;
}

QVariantMap snapshotOfResource(const PLResource& r)
{
    QVariantMap s = snapshotOfEntryData(r);
    const auto add = [&s](const char* key, const QVariant& value) { s.insert(QLatin1String(key), value); };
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
    for (const auto& row : r.costRateTables()[0]) {
        tableA.append(QVariantList { number(row->startDate()), number(row->endDate()), row->standardRate(),
            storedValue(row->standardRateFormat()), row->overtimeRate(), storedValue(row->overtimeRateFormat()),
            row->costPerUse() });
    }
    add("costRateTableA", tableA);
    add("assignments", identities(r.assignments(), [](const PLAssignment& a) { return a.guid(); }));
    return s;
}

QVariantMap snapshotOfProject(const PLProject& p)
{
    QVariantMap s;
    const auto add = [&s](const char* key, const QVariant& value) { s.insert(QLatin1String(key), value); };
    QVariantList tasks;
    for (const auto& task : p.tasks())
        tasks.append(snapshotOfTask(*task));
    add("tasks", tasks);
    add("visibleTasks", identities(p.visibleTasks(), [](const PLTask& t) { return t.guid(); }));
    add("resources", identities(p.resources(), [](const PLResource& r) { return snapshotOfResource(r); }));
    add("assignments", identities(p.assignments(), [](const PLAssignment& a) { return a.guid(); }));
    add("links", identities(p.links(), [](const PLLink& l) { return snapshotOfLink(l); }));
    add("calendars", identities(p.calendars(), [](const PLCalendar& c) { return c.identifier(); }));
    add("projectCalendarIndex", number(int64_t(p.projectCalendarIndex())));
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
    add("needsRecalc", p.needsRecalc());
    add("needsRebuild", p.needsRebuild());
    add("multipleTasks", p.isMultipleTasks());
    add("multipleAssignments", p.isMultipleAssignments());
    add("multipleResources", p.isMultipleResources());
    add("multipleLinks", p.isMultipleLinks());
    return s;
}

namespace {

void describe(const QString& path, const QVariant& expected, const QVariant& actual, QDebug& debug)
{
    if (expected == actual)
        return;
    if (expected.typeId() == QMetaType::QVariantMap && actual.typeId() == QMetaType::QVariantMap) {
        const QVariantMap left = expected.toMap();
        const QVariantMap right = actual.toMap();
        QStringList keys = left.keys() + right.keys();
        keys.removeDuplicates();
        for (const QString& key : keys)
            describe(path + QLatin1Char('.') + key, left.value(key), right.value(key), debug);
        return;
    }
    if (expected.typeId() == QMetaType::QVariantList && actual.typeId() == QMetaType::QVariantList
        && expected.toList().size() == actual.toList().size()) {
        const QVariantList left = expected.toList();
        const QVariantList right = actual.toList();
        for (qsizetype i = 0; i < left.size(); ++i)
            describe(path + QStringLiteral("[%1]").arg(i), left[i], right[i], debug);
        return;
    }
    debug << "\n" << path << ": expected" << expected << "got" << actual;
}

} // namespace

QVariantMap snapshotOfProjectWithoutEditScratch(const PLProject& project)
{
    QVariantMap snapshot = snapshotOfProject(project);
    QVariantList tasks = snapshot.value(QStringLiteral("tasks")).toList();
    for (QVariant& task : tasks) {
        QVariantMap fields = task.toMap();
        for (auto it = fields.begin(); it != fields.end();)
            it = it.key().startsWith(QLatin1String("old")) || it.key() == QLatin1String("resume") ? fields.erase(it)
                                                                                                  : std::next(it);
        task = fields;
    }
    snapshot.insert(QStringLiteral("tasks"), tasks);
    return snapshot;
}

QString describeSnapshotDifference(const QVariantMap& expected, const QVariantMap& actual)
{
    QString text;
    QDebug debug(&text);
    describe(QStringLiteral("state"), expected, actual, debug);
    return text;
}
