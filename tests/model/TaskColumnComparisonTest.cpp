/*
 * Pins down the sign PLTask answers when a column is compared, and checks that sorting and
 * filtering follow the same answers. The fixture tests hold one task with known values against
 * constants whose results are written out by hand. The tests over the varied plan work by
 * agreement instead: compareValue is the measure for compareColumnWithTask, and a stable sort by
 * compareSortKeys is the measure for sortTasksBySortKeys. The hand-written results therefore carry
 * the later checks, and a change in how a column compares has to be settled there first.
 */
#include "ProjectTestSupport.h"
#include "filters/PLFilterRuleItem.h"
#include "foundation/PLComparisons.h"
#include "grid/columns/PLColumnDescription.h"
#include "platform/PLNull.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>

// A task's field compared by column identifier with a value as the column reads it, and with another task's
// field for the sort.

namespace {

// A working day in the unit of the duration setters. The three days of Design are 3 * 480 = 1440,
// the same figure as its work of 24 * 60.
constexpr int64_t day = 480;

// Wraps the date in the form the start column accepts; a text such as "Monday" in its place
// answers 1 whatever the start is.
QVariant dateAt(int64_t dayNumber, int64_t hour)
{
    return nsDateFromDateTime(at(dayNumber, hour));
}

/// Design: Monday 8:00 to Wednesday 17:00 (3 days), 24 hours of work, 45 % complete, outline number 1.10,
/// costs accrued at the end, a text in a number field; Review: a blank row.
class TaskColumnComparison : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Day 0 is the Monday, so at(2, 17) below is Wednesday 17:00. The fields are written after
        // the project is rebuilt and settled, and nothing settles it again, so the tests compare
        // the values as they are set here.
        project.setStartDate(at(0, 8));
        design = appendTask(project, QStringLiteral("Design"));
        rebuildProject(project);
        // The qualified call runs PLEntry's version of the setter, whatever PLTask declares under
        // the same name.
        design->PLEntry::setTaskMode(PLTaskMode::Automatic);
        settleProject(project);
        design->setStart(at(0, 8));
        design->setFinish(at(2, 17));
        design->setDuration(3 * day);
        design->setWork(24 * 60);
        design->setCost(100.5);
        design->setPercentComplete(45);
        design->setCompleteThrough(at(1, 12));
        // Chosen to tell text order from section order: "1.10" sorts before "1.2" as text, while
        // section 10 would come after section 2.
        design->setOutlineNumber(QStringLiteral("1.10"));
        design->setFixedCostAccrual(PLCostAccrual::End);
        design->setPriority(500);
        // A text in a number field has no number to compare; the table expects 1 for it against
        // the number 1.
        design->setCustomColumnValue(QStringLiteral("a text"), QStringLiteral("PLTaskCustomColumnNumber2"));
        design->setCustomColumnValue(5, QStringLiteral("PLTaskCustomColumnNumber1"));
        design->setCustomColumnValue(QStringLiteral("abc"), QStringLiteral("PLTaskCustomColumnText1"));
        design->setCustomColumnValue(dateAt(1, 8), QStringLiteral("PLTaskCustomColumnDate1"));
        design->setCustomColumnValue(12.5, QStringLiteral("PLTaskCustomColumnCost1"));
        design->setCustomColumnValue(QStringLiteral("HQ-Sales"), QStringLiteral("PLTaskCustomColumnOutlineCode1"));
    }

    PLProject project;
    // Declared after the project and so released before it. Each test gets a fresh fixture, which
    // is why a test may blank or rename this task without touching the others.
    std::shared_ptr<PLTask> design;
};

// The expected sign is seen from the task: -1 when its field is smaller than the value, 1 when it
// is larger or cannot be compared. The check is for equality, so another negative number would not
// pass for -1.
struct ComparisonCase
{
    const char* identifier;
    QVariant value;
    int expected;
};

} // namespace

TEST_F(TaskColumnComparison, EachWayOfComparingReadsTheTaskField)
{
    // An invalid QVariant, kept apart from PLNull::variant() and from an empty QString. A missing
    // date equals it and answers 0, whereas a flag or an uncompared column answers 1.
    const QVariant noValue;
    // A text duration of "4" counts as 4 * 480 = 1920 against 1440 and gives -1; the plain number
    // 960 gives 1. Remaining and actual duration stay at 3 and 0 although the task is 45 %
    // complete, because setting the percent here does not move them. In the last group 1 means
    // "not compared" rather than "larger": PLTaskCompleteTrough answers 1 for the very date that
    // PLTaskStop answers 0 for.
    const ComparisonCase cases[] = {
        { "PLTaskId", qlonglong(design->taskId()), 0 },
        { "EntryId", qlonglong(design->taskId() + 1), -1 },
        { "PLTaskGuid", design->guid(), 0 },
        { "PLTaskName", QStringLiteral("design"), 0 },
        { "PLTaskName", QStringLiteral("E"), -1 },
        { "PLTaskTaskName", QStringLiteral("DESIGN"), 0 },
        { "PLAssignmentResourceName", QStringLiteral("Cable"), 1 },
        // Durations are read from their text; a text without a unit is in the task's format.
        { "PLTaskDurationString", design->valueForColumn(QStringLiteral("PLTaskDurationString")), 0 },
        { "PLTaskDurationString", QStringLiteral("4"), -1 },
        { "PLTaskDuration", qlonglong(2 * day), 1 },
        { "PLTaskRemainingDurationString", QStringLiteral("3"), 0 },
        { "PLTaskActualDurationString", QStringLiteral("0"), 0 },
        // Work likewise; the assignment column compares the task's own work.
        { "PLTaskWork", design->valueForColumn(QStringLiteral("PLTaskWork")), 0 },
        { "PLAssignmentWork", design->valueForColumn(QStringLiteral("PLTaskWork")), 0 },
        { "PLAssignmentWork", 25.0 * 60, -1 },
        // Dates: no date is the smallest; the start compares only with a system date.
        { "PLTaskStart", dateAt(0, 8), 0 },
        { "PLTaskStart", dateAt(0, 9), -1 },
        { "PLTaskStart", QStringLiteral("Monday"), 1 },
        { "PLTaskStart", noValue, 1 },
        { "PLTaskFinish", dateAt(1, 8), 1 },
        { "PLTaskActualStart", noValue, 0 },
        { "PLTaskActualStart", dateAt(0, 8), -1 },
        { "PLTaskDeadline", PLNull::variant(), 0 },
        { "PLTaskStop", dateAt(1, 12), 0 },
        { "PLTaskResume", dateAt(0, 8), -1 },
        { "PLTaskCalendarDays", 3, 0 },
        { "PLTaskCalendarDays", QStringLiteral("4"), -1 },
        { "PLTaskPriority", 499, 1 },
        { "PLTaskCost", 100.5, 0 },
        { "PLTaskCost", QStringLiteral("200"), -1 },
        { "PLTaskRemainingCost", 100, 1 },
        { "PLTaskFixedCostAccrual", 2, 0 },
        // A filter constant for a percent column is a whole percent.
        { "PLTaskPercentComplete", 45, 0 },
        { "PLTaskPercentComplete", 50, -1 },
        { "PLTaskPercentWorkComplete", 0, 0 },
        { "PLTaskMilestone", false, 0 },
        { "PLTaskMilestone", true, -1 },
        { "PLTaskSummary", noValue, 1 },
        { "PLTaskOutlineNumber", QStringLiteral("1.2"), -1 },
        { "PLTaskOutlineNumber", QStringLiteral("1.10"), 0 },
        { "PLTaskWBSCode", QString(), 1 },
        { "PLTaskNotes", QString(), 1 },
        { "PLTaskContact", QStringLiteral("Ann"), 1 },
        // Custom fields by their kind.
        { "PLTaskCustomColumnText1", QStringLiteral("ABC"), 0 },
        { "PLTaskCustomColumnText1", noValue, 1 },
        { "PLTaskCustomColumnText2", QStringLiteral("a"), 1 },
        { "PLTaskCustomColumnDate1", dateAt(2, 8), -1 },
        { "PLTaskCustomColumnCost1", 12.5, 0 },
        { "PLTaskCustomColumnNumber1", 7, -1 },
        { "PLTaskCustomColumnNumber1", noValue, 1 },
        { "PLTaskCustomColumnNumber2", 1, 1 },
        { "PLTaskCustomColumnFlag3", false, 0 },
        { "PLTaskCustomColumnFlag3", true, -1 },
        { "PLTaskCustomColumnFlag3", noValue, 1 },
        // Outline codes are texts.
        { "PLTaskCustomColumnOutlineCode1", QStringLiteral("hq-sales"), 0 },
        { "PLTaskCustomColumnOutlineCode1", QStringLiteral("HQ-T"), -1 },
        { "PLTaskCustomColumnOutlineCode1", QStringLiteral("HQ"), 1 },
        { "PLTaskCustomColumnOutlineCode2", QStringLiteral("HQ"), 1 },
        // Identifiers that are not compared.
        { "PLTaskInfo", noValue, 1 },
        { "PLTaskTags", noValue, 1 },
        { "PLTaskBaseStart1", noValue, 1 },
        { "PLTaskScheduledDuration", qlonglong(0), 1 },
        { "PLTaskCompleteTrough", dateAt(1, 12), 1 },
        { "PLTaskUnknown", noValue, 1 },
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every wrong row, each
    // named by its identifier and value.
    for (const auto& [identifier, value, expected] : cases)
        EXPECT_EQ(design->compareValue(value, QLatin1String(identifier)), expected)
            << identifier << " with " << value.toString().toStdString();
}

TEST_F(TaskColumnComparison, TasksWithoutTheFieldAndBlankRows)
{
    // Complete-through and resume of a task not started are smaller than everything.
    design->setPercentComplete(0);
    EXPECT_EQ(design->compareValue(dateAt(1, 12), QStringLiteral("PLTaskStop")), -1);
    // Smaller even than no date at all. This differs from PLTaskActualStart, where a missing date
    // and an empty value are equal.
    EXPECT_EQ(design->compareValue(QVariant(), QStringLiteral("PLTaskResume")), -1);

    // A task without a name is larger than every name, the empty one included.
    design->setName(QString());
    // A null and an empty name are both tried, since QString tells them apart; neither counts as
    // equal to the missing name.
    EXPECT_EQ(design->compareValue(QString(), QStringLiteral("PLTaskName")), 1);
    EXPECT_EQ(design->compareValue(QStringLiteral(""), QStringLiteral("PLTaskName")), 1);

    // A blank row answers 1 for every field but its identifiers.
    design->setIsNull(true);
    EXPECT_EQ(design->compareValue(QStringLiteral("x"), QStringLiteral("PLTaskName")), 1);
    // On an ordinary row the cost of 100.5 would answer -1 against 999, so the 1 comes from the
    // row being blank and not from its cost.
    EXPECT_EQ(design->compareValue(qlonglong(999), QStringLiteral("PLTaskCost")), 1);
    EXPECT_EQ(design->compareValue(qlonglong(design->taskId()), QStringLiteral("PLTaskId")), 0);
    // The identifiers still compare by value on a blank row: one more than its own uid gives -1,
    // not the general 1.
    EXPECT_EQ(design->compareValue(qlonglong(design->uid() + 1), QStringLiteral("PLTaskUid")), -1);
    EXPECT_EQ(design->compareValue(design->guid(), QStringLiteral("PLTaskGuid")), 0);
}

TEST_F(TaskColumnComparison, ManualTasksAndCalendarDays)
{
    // Start and finish both fall on day 0, and both end days count, so the result is 1 and not 0.
    design->setFinish(at(0, 17));
    EXPECT_EQ(design->compareValue(1, QStringLiteral("PLTaskCalendarDays")), 0) << "same day: one calendar day";

    // A manual task compares its manual start, but counts the days of its scheduled dates.
    design->setFinish(at(2, 17));
    design->PLEntry::setTaskMode(PLTaskMode::Manual);
    design->setManualStart(at(1, 8));
    // The manual dates run from day 1 to day 5 and would give five calendar days; the scheduled
    // ones run from day 0 to day 2 and give the expected three. The start goes the other way: the
    // scheduled start would answer 0 for day 0, the manual one answers 1.
    design->setManualFinish(at(5, 17));
    EXPECT_EQ(design->compareValue(dateAt(1, 8), QStringLiteral("PLTaskStart")), 0);
    EXPECT_EQ(design->compareValue(dateAt(0, 8), QStringLiteral("PLTaskStart")), 1);
    EXPECT_EQ(design->compareValue(3, QStringLiteral("PLTaskCalendarDays")), 0);
}

namespace {

/// Every identifier the comparison table names, one of each custom kind included.
QStringList comparedIdentifiers()
{
    // The percent columns are left out on purpose. Their cell reads a fraction while the
    // comparison takes a whole percent, so comparing with the other task's cell would not work for
    // them; they have a loop of their own in the first sort test.
    return { "PLTaskGuid", "PLTaskId", "EntryId", "PLTaskUid", "PLTaskName", "PLTaskNameForDisclosure",
        "PLTaskTaskName", "PLTaskResourceName", "PLTaskDurationString", "PLTaskActualDurationString",
        "PLTaskBaseDurationString", "PLTaskRemainingDurationString", "PLTaskDuration", "PLTaskActualDuration",
        "PLTaskBaseDuration", "PLTaskRemainingDuration", "PLTaskEstimated", "PLTaskStart", "PLTaskActualStart",
        "PLTaskBaseStart", "PLTaskFinish", "PLTaskActualFinish", "PLTaskBaseFinish", "PLTaskCreateDate",
        "PLTaskEarlyStart", "PLTaskEarlyFinish", "PLTaskLateStart", "PLTaskLateFinish", "PLTaskDeadline", "PLTaskStop",
        "PLTaskResume", "PLTaskLevelingDelayString", "PLTaskLevelingDelay", "PLTaskStartVariance",
        "PLTaskFinishVariance", "PLTaskWorkVariance", "PLTaskDurationVariance", "PLTaskCostVariance",
        "PLTaskStartSlack", "PLTaskFinishSlack", "PLTaskTotalSlack", "PLTaskFreeSlack", "PLTaskCalendarDays",
        "PLTaskMilestone", "PLTaskContact", "PLTaskPriority", "PLTaskWork", "PLTaskActualWork", "PLTaskBaseWork",
        "PLTaskRemainingWork", "PLTaskRegularWork", "PLTaskOvertimeWork", "PLTaskActualOvertimeWork",
        "PLTaskRemainingOvertimeWork", "PLTaskCost", "PLTaskActualCost", "PLTaskBaseCost", "PLTaskRemainingCost",
        "PLTaskOvertimeCost", "PLTaskActualOvertimeCost", "PLTaskRemainingOvertimeCost", "PLTaskFixedCost",
        "PLTaskFixedCostAccrual", "PLTaskConstraintType", "PLTaskConstraintDate", "PLTaskType", "PLTaskStatus",
        "PLTaskResourceNames", "PLTaskNotes", "PLTaskOverAllocated", "PLTaskEffortDriven",
        "PLTaskIgnoreResourceCalendar", "PLTaskHideBar", "PLTaskDrawRollup", "PLTaskOutlineLevel",
        "PLTaskOutlineNumber", "PLTaskWBSCode", "PLTaskSummary", "PLTaskCritical", "PLAssignmentWork",
        "PLTaskCustomColumnText1", "PLTaskCustomColumnCost1", "PLTaskCustomColumnDate1", "PLTaskCustomColumnDuration1",
        "PLTaskCustomColumnStart1", "PLTaskCustomColumnFinish1", "PLTaskCustomColumnNumber1", "PLTaskCustomColumnFlag1",
        "PLTaskInfo" };
}

/// A plan of varied tasks: whole days and hours, so that every duration and work text reads back exactly;
/// manual tasks, a typed start, custom values and a blank row among them.
QList<std::shared_ptr<PLTask>> variedComparisonPlan(PLProject& project)
{
    project.setStartDate(at(0, 8));
    QList<std::shared_ptr<PLTask>> tasks;
    // Rows 0, 5 and 10 get no name, and the others share four names: "Task 3" stands in rows 3, 7
    // and 11. The repeats give the sort tests ties even when the name is the second key.
    for (int index = 0; index < 12; ++index)
        tasks.append(appendTask(project, index % 5 ? QStringLiteral("Task %1").arg(index % 4) : QString()));
    rebuildProject(project);
    // The fields repeat with different periods so that their combinations vary. Mode has period 3
    // and duration period 4, so no two of the twelve rows share both. The loop must run after the
    // rebuild, as the values are meant to stay as written.
    for (int index = 0; index < tasks.size(); ++index) {
        PLTask& task = *tasks[index];
        task.PLEntry::setTaskMode(index % 3 ? PLTaskMode::Automatic : PLTaskMode::Manual);
        task.setDuration((index % 4 + 1) * day);
        task.setWork(double((index % 5) * 8 * 60));
        task.setActualWork(double((index % 2) * 60));
        task.setCost(10.0 * (index % 3));
        // The remainder keeps the percent within 0 to 100 and different in each row: row 5 gets
        // 85, and row 6 gets 102 % 101 = 1.
        task.setPercentComplete((index * 17) % 101);
        task.setOutlineNumber(QStringLiteral("1.%1").arg(index % 6 + 1));
        if (index % 4 == 1)
            task.setWbsCode(QStringLiteral("W%1").arg(index % 3));
        task.setStart(at(index % 3, 8));
        // Start and finish lie index % 4 days apart, so the calendar days match the duration set
        // above: row 7 runs from day 1 to day 4, four days.
        task.setFinish(at(index % 3 + index % 4, 17));
        task.setManualStart(at(index % 2, 8));
        task.setManualFinish(at(index % 2 + 1, 17));
        task.setManualDuration((index % 2 + 1) * day);
        // Rows 3 and 9. Both are divisible by three and therefore manual, so the typed start
        // always lands on a manual task.
        if (index % 6 == 3)
            task.setManualStartText(QStringLiteral("soon"));
        task.setMilestone(index % 4 == 0);
        task.setPriority(100 * (index % 3));
        task.setFixedCostAccrual(PLCostAccrual(index % 3 + 1));
        task.setCompleteThrough(at(index % 2, 12));
        if (index % 2)
            task.setNotes(QStringLiteral("note %1").arg(index % 3));
        task.setCustomColumnValue(QStringLiteral("t%1").arg(index % 3), QStringLiteral("PLTaskCustomColumnText1"));
        // Rows 4 and 8 store a real 0 while rows 0, 3, 6 and 9 store nothing, so the plan holds
        // both a zero and a missing number.
        if (index % 3)
            task.setCustomColumnValue(index % 4, QStringLiteral("PLTaskCustomColumnNumber1"));
        if (index % 2)
            task.setCustomColumnValue(true, QStringLiteral("PLTaskCustomColumnFlag1"));
    }
    // Blanked last, after its name, dates and custom values are set. A comparison that overlooked
    // the blank state would find real values here and give a different answer.
    tasks[7]->setIsNull(true);
    return tasks;
}

} // namespace

// Runs through every ordered pair of the twelve rows, a row with itself included, so both
// directions of a comparison and the equal case are covered for each column.
TEST(TaskColumnComparisonSort, TwoTasksCompareAsTheTextOfTheOtherTasksCellDoes)
{
    PLProject project;
    const QList<std::shared_ptr<PLTask>> tasks = variedComparisonPlan(project);

    for (const QString& column : comparedIdentifiers()) {
        // An assignment column on a task row, and its task and resource name columns, read the task's own
        // field on both sides.
        QString read = column;
        // Only the identifier used for reading the other cell is translated, for example
        // PLAssignmentWork to PLTaskWork. Both comparisons still receive the original column,
        // since its own handling is what is tested.
        read.replace(QStringLiteral("PLAssignment"), QStringLiteral("PLTask"));
        if (read == QLatin1String("PLTaskTaskName") || read == QLatin1String("PLTaskResourceName"))
            read = QStringLiteral("PLTaskName");
        for (const auto& task : tasks) {
            for (const auto& other : tasks) {
                EXPECT_EQ(task->compareColumnWithTask(column, *other),
                    task->compareValue(other->valueForColumn(read), column))
                    << column.toStdString() << " of " << task->taskId() << " with " << other->taskId();
            }
        }
    }

    // The percent columns compare the two whole percents (the cell reads a fraction).
    for (const auto& task : tasks) {
        for (const auto& other : tasks) {
            if (task->isNull())
                continue;
            // A blank row has no percent to offer, so it has to act like an empty value. Otherwise
            // the whole numbers are compared directly: 51 against 34 gives 1, where a cell value
            // such as 0.51 would be on the wrong scale.
            const int expected = other->isNull()
                ? task->compareValue(QVariant(), QStringLiteral("PLTaskPercentComplete"))
                : compareIntegerValues(task->percentComplete(), other->percentComplete());
            EXPECT_EQ(task->compareColumnWithTask(QStringLiteral("PLTaskPercentComplete"), *other), expected);
        }
    }
}

TEST(TaskColumnComparisonSort, RowsSortByTheirWholePercent)
{
    PLProject project;
    QList<std::shared_ptr<PLTask>> tasks;
    for (const int percent : { 45, 10, 100, 0, 60 }) {
        tasks.append(appendTask(project, QStringLiteral("%1").arg(percent)));
        tasks.last()->setPercentComplete(percent);
    }
    // The part after the bar gives the direction. It is applied inside compareSortKeys, so the
    // caller tests for less than zero in both directions.
    const QList<PLTask::SortKey> keys = PLTask::sortKeysFromNames({ QStringLiteral("PLTaskPercentComplete|desc") });
    std::stable_sort(
        tasks.begin(), tasks.end(), [&keys](const auto& a, const auto& b) { return a->compareSortKeys(keys, *b) < 0; });
    QStringList names;
    for (const auto& task : tasks)
        names.append(task->name());
    // The order proves a numeric comparison: sorted downwards as texts, the rows would read 60,
    // 45, 100, 10, 0.
    EXPECT_EQ(names, (QStringList { "100", "60", "45", "10", "0" }));
}

TEST(TaskColumnComparisonSort, ASortReadingEachTaskOnceOrdersAsTheComparisonOfTwoTasks)
{
    PLProject project;
    QList<std::shared_ptr<PLTask>> tasks = variedComparisonPlan(project);
    // The project's own task joins the rows, so the sort also has to handle a row that was not
    // filled by the plan helper.
    tasks.prepend(project.projectTask());
    for (const QString& column : comparedIdentifiers()) {
        // Each column is sorted up, down, and down with the name upwards as second key, which
        // checks that every key keeps its own direction.
        for (const QStringList& names :
            { QStringList { column + QStringLiteral("|asc") }, QStringList { column + QStringLiteral("|desc") },
                QStringList { column + QStringLiteral("|desc"), QStringLiteral("PLTaskName|asc") } }) {
            const QList<PLTask::SortKey> keys = PLTask::sortKeysFromNames(names);
            QList<std::shared_ptr<PLTask>> expected = tasks;
            // The predicate must be strictly less than zero; accepting equal rows would break the
            // ordering that std::stable_sort requires.
            std::stable_sort(expected.begin(), expected.end(),
                [&keys](const auto& a, const auto& b) { return a->compareSortKeys(keys, *b) < 0; });
            QList<std::shared_ptr<PLTask>> sorted = tasks;
            PLTask::sortTasksBySortKeys(sorted, keys);
            // The lists hold shared pointers, so equality means the same tasks in the same places.
            // Rows that tie must keep their input order, and swapping two of them fails the check
            // even if their cells look alike.
            EXPECT_EQ(sorted, expected) << names.join(QLatin1Char(',')).toStdString();
        }
    }
}

TEST(TaskColumnComparisonSort, NamesSortIgnoringCaseAroundTheCharactersBetweenTheCases)
{
    // '[', '_' and '`' lie between the upper and the lower case letters; names outside ASCII take the
    // general comparison.
    PLProject project;
    QList<std::shared_ptr<PLTask>> tasks;
    // Which case the letters are folded to decides the place of "a_b" beside "abc": '_' is 95,
    // below 'b' at 98 but above 'B' at 66. The zeta pair differs only in case and tests the order
    // of ties. In the escaped names the letter after an escape must not be a hex digit, or it
    // would become part of the escape.
    for (const char* name : { "abc", "ABD", "Ab", "a_b", "A[b", "a`b", "zeta", "Zeta", "\xc3\xa9t\xc3\xa9", "\xc3\x89T",
             "", "Z", "a b", "A" })
        tasks.append(appendTask(project, QString::fromUtf8(name)));
    for (const char* keys : { "PLTaskName|asc", "PLTaskName|desc" }) {
        const QList<PLTask::SortKey> sortKeys = PLTask::sortKeysFromNames({ QLatin1String(keys) });
        QList<std::shared_ptr<PLTask>> expected = tasks;
        std::stable_sort(expected.begin(), expected.end(),
            [&sortKeys](const auto& a, const auto& b) { return a->compareSortKeys(sortKeys, *b) < 0; });
        QList<std::shared_ptr<PLTask>> sorted = tasks;
        PLTask::sortTasksBySortKeys(sorted, sortKeys);
        EXPECT_EQ(sorted, expected) << keys;
    }
}

TEST_F(TaskColumnComparison, FilterRulesReadTheirConstantAsTheColumnDoes)
{
    // Every rule describes its column as Text, yet the constant is read by the identifier: "3"
    // equals a duration of 1440, and "4" stands for 1920.
    const auto rule = [](const char* identifier, PLFilterOperator filterOperator, const QVariant& value) {
        return PLFilterRuleItem(
            PLColumnDescription::columnDescriptionWithIdentifier(QLatin1String(identifier), QString(), false, 50, 50,
                1000, 50, PLTextAlignmentLeft, PLTextAlignmentLeft, PLFilterDataType::Text),
            filterOperator, value);
    };
    // The constant is a whole percent: 45 is greater than 40 but not than 50. Read as a fraction,
    // 0.45 would fail the first rule.
    EXPECT_TRUE(rule("PLTaskPercentComplete", PLFilterOperator::IsGreatherThan, 40).isMetByEntry(*design));
    EXPECT_FALSE(rule("PLTaskPercentComplete", PLFilterOperator::IsGreatherThan, 50).isMetByEntry(*design));
    EXPECT_TRUE(rule("PLTaskDurationString", PLFilterOperator::IsLessThan, QStringLiteral("4")).isMetByEntry(*design));
    EXPECT_TRUE(rule("PLTaskDurationString", PLFilterOperator::IsEqual, QStringLiteral("3")).isMetByEntry(*design));
}
