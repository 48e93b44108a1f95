/*
 * Checks what a task answers when a column is read by its identifier, as a typed value and as
 * display text. The fixture fills one task, nested under a summary, with values that help tell the
 * fields apart, and a table then compares value and type for a long list of columns. Further tests
 * change a condition, such as a blank row, manual mode, missing progress or the view's settings,
 * and read columns again. Display texts also depend on the project's view configuration,
 * formatters and localized strings.
 */
#include "ProjectTestSupport.h"
#include "foundation/PLCalendarFormat.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/fields/PLTaskFieldValues.h"
#include "model/fields/PLTaskFields.h"
#include "platform/PLLocalizedString.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

QVariant date(PLDateTime t)
{
    return nsDateFromDateTime(t);
}

// IDs and durations are read as 64-bit values, and the column table compares types too, so a plain
// int literal would not match.
QVariant integer(int64_t value)
{
    return QVariant::fromValue<qlonglong>(value);
}

// One task with a different value in every field, so that a column reading the wrong field shows.
class TaskFieldRead : public ::testing::Test
{
protected:
    // The task sits second and below Phase, which accounts for ID 2, outline level 2 and outline
    // number 1.1. The fields are written directly after the rebuild and need not form a real
    // schedule: the early start is 10:00, for example, while the start is 8:00.
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        summary = appendTask(project, QStringLiteral("Phase"));
        task = appendTask(project, QStringLiteral("Design"), summary.get());
        rebuildProject(project);
        PLTask& t = *task;
        t.PLEntry::setTaskMode(PLTaskMode::Automatic);
        t.setContact(QStringLiteral("Ann"));
        t.setPriority(700);
        t.setStart(at(0, 8));
        t.setFinish(at(1, 17));
        t.setDuration(960);
        t.setActualDuration(240);
        // Hours here, elapsed minutes for the leveling delay and minutes for baseline 3 below:
        // three different formats show whether a text column picks the right one.
        t.setDurationFormat(PLDurationFormat::Hours);
        t.setLevelingDelay(120);
        t.setLevelingDelayFormat(PLDurationFormat::ElapsedMinutes);
        t.setWork(1200);
        t.setActualWork(480);
        t.setOvertimeWork(60);
        t.setActualOvertimeWork(30);
        t.setCost(100);
        t.setActualCost(40);
        t.setOvertimeCost(10);
        t.setActualOvertimeCost(5);
        t.setFixedCost(25);
        t.setFixedCostAccrual(PLCostAccrual::End);
        t.setPercentComplete(50);
        t.setPercentWorkComplete(25);
        t.setConstraintType(PLConstraintType::StartNoEarlierThan);
        t.setConstraintDate(at(0, 9));
        t.setDeadline(at(4, 17));
        t.setEarlyStart(at(0, 10));
        t.setEarlyFinish(at(1, 11));
        t.setLateStart(at(2, 8));
        t.setLateFinish(at(3, 12));
        t.setStartSlack(30);
        t.setFinishSlack(45);
        t.setTotalSlack(90);
        t.setFreeSlack(15);
        t.setCompleteThrough(at(0, 12));
        t.setResume(at(0, 13));
        t.setActualStart(at(0, 8));
        t.setCreateDate(at(-3, 9));
        t.setStatus(1);
        t.setHideBar(true);
        t.setInactive(true);
        t.setEffortDriven(true);
        t.setMilestone(true);
        t.setWbsCode(QStringLiteral("1.1"));
        t.setNotes(QStringLiteral("Sketches first"));
        t.setCustomColumnValue(42, QStringLiteral("PLTaskCustomColumnNumber1"));
        // Typed text is kept apart from the stored work of 1200 minutes; the column
        // PLAssignmentEditedWork reads it back.
        t.editedValues().work = QStringLiteral("3 h");
        // Baseline 3 is filled and baseline 0 is left alone, so PLTaskBaseStart3 has a value where
        // PLTaskBaseStart has none.
        const auto baseline = t.baselineAtIndex(3);
        baseline->setStart(at(7, 8));
        baseline->setFinish(at(8, 17));
        baseline->setDuration(600);
        baseline->setDurationFormat(PLDurationFormat::Minutes);
        baseline->setBaselineWork(720);
        baseline->setCost(77);
    }

    // The code must name a known format, because the optional is dereferenced without a check.
    QVariant durationText(int64_t minutes, int32_t format) const
    {
        return PLTask::durationStringValue(minutes, *durationFormatFromStored(format), &project);
    }
    QVariant workText(double work) const { return PLTask::workStringValue(work, &project); }

    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> summary;
    std::shared_ptr<PLTask> task;
};

} // namespace

TEST_F(TaskFieldRead, EveryColumnReadsItsOwnFieldInItsOwnForm)
{
    // Some values are derived, not set above: the remaining duration is 960 - 240 = 720, the
    // remaining work 1200 - 480 = 720, the regular work 1200 - 60 = 1140 and the remaining cost
    // 100 - 40 = 60. Percentages set as 50 and 25 read as the fractions 0.5 and 0.25. The task
    // mode reads as a 64-bit number, while formats, constraint type and cost accrual read as int.
    // Work and slack read as text, the slack in the task's own duration format, hours here.
    const std::pair<const char*, QVariant> cases[] = {
        { "PLTaskGuid", task->guid() },
        { "PLTaskId", integer(2) },
        { "EntryId", integer(2) },
        { "PLTaskUid", integer(task->uid()) },
        { "PLTaskAutoScheduled", task->taskMode() == PLTaskMode::Automatic },
        { "PLTaskMode", integer(int64_t(task->taskMode())) },
        { "PLTaskName", QStringLiteral("Design") },
        { "PLTaskContact", QStringLiteral("Ann") },
        { "PLTaskPriority", integer(700) },
        { "PLTaskDuration", integer(960) },
        { "PLTaskScheduledDuration", integer(960) },
        { "PLTaskActualDuration", integer(240) },
        { "PLTaskRemainingDuration", integer(720) },
        { "PLTaskDurationFormat", 5 },
        { "PLTaskDurationString", durationText(960, 5) },
        { "PLTaskScheduledDurationString", durationText(960, 5) },
        { "PLTaskActualDurationString", durationText(240, 5) },
        { "PLTaskRemainingDurationString", durationText(720, 5) },
        { "PLTaskLevelingDelay", integer(120) },
        { "PLTaskLevelingDelayFormat", 4 },
        { "PLTaskLevelingDelayString", durationText(120, 4) },
        { "PLTaskStartSlack", durationText(30, 5) },
        { "PLTaskFinishSlack", durationText(45, 5) },
        { "PLTaskTotalSlack", durationText(90, 5) },
        { "PLTaskFreeSlack", durationText(15, 5) },
        { "PLTaskStart", date(at(0, 8)) },
        { "PLTaskScheduledStart", date(at(0, 8)) },
        { "PLTaskFinish", date(at(1, 17)) },
        { "PLTaskScheduledFinish", date(at(1, 17)) },
        { "PLTaskActualStart", date(at(0, 8)) },
        { "PLTaskActualFinish", QVariant() },
        { "PLTaskStop", date(at(0, 12)) },
        { "PLTaskCompleteTrough", date(at(0, 12)) },
        { "PLTaskResume", date(at(0, 13)) },
        { "PLTaskCreateDate", date(at(-3, 9)) },
        { "PLTaskCreated", date(at(-3, 9)) },
        { "PLTaskDeadline", date(at(4, 17)) },
        { "PLTaskEarlyStart", date(at(0, 10)) },
        { "PLTaskEarlyFinish", date(at(1, 11)) },
        { "PLTaskLateStart", date(at(2, 8)) },
        { "PLTaskLateFinish", date(at(3, 12)) },
        { "PLTaskConstraintType", 4 },
        { "PLTaskConstraintDate", date(at(0, 9)) },
        { "PLTaskWork", workText(1200) },
        { "PLTaskActualWork", workText(480) },
        { "PLTaskOvertimeWork", workText(60) },
        { "PLTaskActualOvertimeWork", workText(30) },
        { "PLTaskRemainingWork", workText(720) },
        { "PLTaskRegularWork", workText(1140) },
        { "PLTaskRemainingOvertimeWork", workText(30) },
        { "PLTaskCost", 100.0 },
        { "PLTaskActualCost", 40.0 },
        { "PLTaskOvertimeCost", 10.0 },
        { "PLTaskActualOvertimeCost", 5.0 },
        { "PLTaskFixedCost", 25.0 },
        { "PLTaskRemainingCost", 60.0 },
        { "PLTaskRemainingOvertimeCost", 5.0 },
        { "PLTaskFixedCostAccrual", 2 },
        { "PLTaskPercentComplete", 0.5 },
        { "PLTaskPercentWorkComplete", 0.25 },
        { "PLTaskStatus", 1 },
        { "PLTaskHideBar", true },
        { "PLTaskDrawRollup", false },
        { "PLTaskInactive", true },
        { "PLTaskEffortDriven", true },
        { "PLTaskMilestone", true },
        { "PLTaskSummary", false },
        { "PLTaskOutlineLevel", integer(2) },
        { "PLTaskOutlineNumber", QStringLiteral("1.1") },
        { "PLTaskWBSCode", QStringLiteral("1.1") },
        { "PLTaskNotes", QStringLiteral("Sketches first") },
        { "EntryNotes", QStringLiteral("Sketches first") },
        { "PLTaskCalendar", integer(0) },
        { "PLTaskInspectorCalendar", integer(-1) },
        { "PLTaskCalendarDays", QStringLiteral("2") },
        { "PLTaskCustomColumnNumber1", 42 },
        { "PLAssignmentEditedWork", QStringLiteral("3 h") },
        { "PLTaskBaseStart3", date(at(7, 8)) },
        { "PLTaskBaseFinish3", date(at(8, 17)) },
        { "PLTaskBaseDuration3", integer(600) },
        { "PLTaskBaseDurationString3", durationText(600, 3) },
        { "PLTaskBaseWork3", workText(720) },
        { "PLTaskBaseCost3", 77.0 },
        { "PLTaskBaseStart", QVariant() },
        { "PLTaskWorkBudget", QVariant() },
        { "PLTaskCostBudget", QVariant() },
        { "PLTaskBaseWorkBudget3", QVariant() },
    };
    // An empty QVariant is expected where a column has no value to show, such as the actual
    // finish, which was not set, or the budgets on an ordinary task. With no calendar set,
    // PLTaskCalendar reads 0 but PLTaskInspectorCalendar reads -1.
    for (const auto& [column, expected] : cases) {
        const QVariant value = task->valueForColumn(QLatin1String(column));
        EXPECT_EQ(value, expected) << column << ": " << value.toString().toStdString();
        // QVariant equality converts between number types, so an int 5 equals a 64-bit 5. The type
        // is compared on its own to catch that.
        EXPECT_EQ(value.metaType(), expected.metaType()) << column;
    }
}

TEST_F(TaskFieldRead, BlankRowAnswersOnlyItsIdentity)
{
    task->setIsNull(true);
    EXPECT_EQ(task->valueForColumn(QStringLiteral("PLTaskGuid")), task->guid());
    EXPECT_EQ(task->valueForColumn(QStringLiteral("PLTaskId")), integer(2));
    EXPECT_EQ(task->valueForColumn(QStringLiteral("PLTaskUid")), integer(task->uid()));
    // SetUp filled the name, start, work, custom value and baseline 3, so an invalid answer means
    // that the blank row hides them, not that they are missing.
    for (const char* column : { "PLTaskName", "PLTaskNameForDisclosure", "PLTaskStart", "PLTaskWork",
             "PLTaskCustomColumnNumber1", "PLTaskBaseStart3", "PLTaskInfo" })
        EXPECT_FALSE(task->valueForColumn(QLatin1String(column)).isValid()) << column;
}

TEST_F(TaskFieldRead, UnknownAndForeignIdentifiersReadNothing)
{
    // Among these are a resource column, a baseline number beyond 10 and a name with a wrong first
    // letter: identifiers are matched with their case.
    for (const char* column : { "PLTaskNoSuchField", "PLResourceName", "PLTaskBaseStart11", "", "plTaskName" })
        EXPECT_FALSE(task->valueForColumn(QLatin1String(column)).isValid()) << column;
}

TEST_F(TaskFieldRead, ManualTaskShowsItsTypedTextsWhileTheScheduledColumnsKeepTheSchedule)
{
    task->PLEntry::setTaskMode(PLTaskMode::Manual);
    task->setManualStart(at(2, 9));
    task->setManualFinish(at(2, 15));
    task->setManualDuration(360);
    // In manual mode these columns switch from the stored schedule to the manual values: the start
    // moves from day 0 to day 2 and the duration from 960 to 360 minutes.
    EXPECT_EQ(task->valueForColumn(QStringLiteral("PLTaskStart")), date(at(2, 9)));
    EXPECT_EQ(task->valueForColumn(QStringLiteral("PLTaskFinish")), date(at(2, 15)));
    EXPECT_EQ(task->valueForColumn(QStringLiteral("PLTaskDurationString")), durationText(360, 5));
    EXPECT_EQ(task->valueForColumn(QStringLiteral("PLTaskAutoScheduled")), false);

    // A typed text wins over the manual date or duration set above, so the start column now
    // answers a string where it answered a date.
    task->setManualStartText(QStringLiteral("after review"));
    task->setManualFinishText(QStringLiteral("soon"));
    task->setManualDurationText(QStringLiteral("a while"));
    EXPECT_EQ(task->valueForColumn(QStringLiteral("PLTaskStart")), QStringLiteral("after review"));
    EXPECT_EQ(task->valueForColumn(QStringLiteral("PLTaskFinish")), QStringLiteral("soon"));
    EXPECT_EQ(task->valueForColumn(QStringLiteral("PLTaskDurationString")), QStringLiteral("a while"));
    EXPECT_EQ(task->valueForColumn(QStringLiteral("PLTaskScheduledStart")), date(at(0, 8)));
    EXPECT_EQ(task->valueForColumn(QStringLiteral("PLTaskScheduledDurationString")), durationText(960, 5));
    // The number in PLTaskDuration stays at the stored 960; neither the manual 360 nor the typed
    // text reaches it.
    EXPECT_EQ(task->valueForColumn(QStringLiteral("PLTaskDuration")), integer(960));
}

TEST_F(TaskFieldRead, OutlineTextCarriesMarkerLevelAndName)
{
    // The current view decides whether the project row shows; a project without views decides itself.
    const auto showProjectRow = [this](bool shown) {
        if (PLContentViewDisplayConfig* config = project.currentConfig())
            config->setShowsProjectSummary(shown);
        else
            project.setIsProjectTaskVisible(shown);
    };
    struct Case
    {
        bool projectRowShown;
        bool expanded;
        const char* plain;
        const char* summaryText;
    };
    // The text is PL, a letter, a four-digit number and the name. N marks the plain task, O an
    // expanded summary and C a collapsed one. The number is 1000 plus the depth below the topmost
    // row shown: Design at outline level 2 gives 1001, or 1002 once the project row stands above
    // it, and Phase gives 1000 or 1001.
    const Case cases[] = {
        { false, true, "PLN1001Design", "PLO1000Phase" },
        { false, false, "PLN1001Design", "PLC1000Phase" },
        { true, true, "PLN1002Design", "PLO1001Phase" },
    };
    for (const Case& c : cases) {
        showProjectRow(c.projectRowShown);
        summary->setIsExpanded(c.expanded);
        EXPECT_EQ(task->valueForColumn(QStringLiteral("PLTaskNameForDisclosure")), QLatin1String(c.plain));
        EXPECT_EQ(summary->valueForColumn(QStringLiteral("PLTaskNameForDisclosure")), QLatin1String(c.summaryText));
    }
    // The last case left the project row shown, hence 1002. An empty name leaves the prefix
    // standing alone.
    task->setName(QString());
    EXPECT_EQ(task->valueForColumn(QStringLiteral("PLTaskNameForDisclosure")), QStringLiteral("PLN1002"));
}

TEST_F(TaskFieldRead, ProgressDatesShowOnlyOnceTheTaskHasStarted)
{
    // The complete-through and resume dates from SetUp are still stored. Setting 0 percent is what
    // hides them, and 1 percent is enough to show the stop date again.
    task->setPercentComplete(0);
    EXPECT_FALSE(task->valueForColumn(QStringLiteral("PLTaskStop")).isValid());
    EXPECT_FALSE(task->valueForColumn(QStringLiteral("PLTaskResume")).isValid());
    task->setPercentComplete(1);
    EXPECT_EQ(task->valueForColumn(QStringLiteral("PLTaskStop")), date(at(0, 12)));
}

TEST_F(TaskFieldRead, CalendarDaysCountTheDaysTouched)
{
    // Dates count, not hours: day 0 at 23:00 to day 1 at 1:00 lasts two hours but touches two
    // days. A finish at midnight counts the day it opens, so day 0 to day 6 at 0:00 makes 7.
    const std::tuple<PLDateTime, PLDateTime, const char*> cases[] = {
        { at(0, 9), at(1, 17), "2" },
        { at(0, 9), at(0, 17), "1" },
        { at(0, 23), at(1, 1), "2" },
        { at(0, 0), at(6, 0), "7" },
    };
    for (const auto& [start, finish, days] : cases) {
        task->setStart(start);
        task->setFinish(finish);
        EXPECT_EQ(task->valueForColumn(QStringLiteral("PLTaskCalendarDays")), QLatin1String(days));
    }
}

TEST_F(TaskFieldRead, BudgetsShowOnTheProjectSummaryTaskWithAssignmentsOnly)
{
    const auto projectTask = project.projectTask();
    projectTask->setWorkBudget(4800);
    projectTask->setCostBudget(900);
    // The budgets are set, but the project summary task has no assignment yet, so the column stays
    // empty.
    EXPECT_FALSE(projectTask->valueForColumn(QStringLiteral("PLTaskWorkBudget")).isValid());

    const auto budget = appendResource(project, QStringLiteral("Budget"), PLResourceType::Cost);
    budget->setBudget(true);
    const auto assignment = PLAssignment::assignmentWithProject(&project, projectTask.get(), budget.get());
    project.addAssignment(assignment);
    // Baseline budgets come from the assignment's baselines, at index 2 here, while the current
    // budgets shown below are those set on the task itself.
    assignment->baselines()[2]->setCostBudget(350);
    EXPECT_EQ(projectTask->valueForColumn(QStringLiteral("PLTaskWorkBudget")), workText(4800));
    EXPECT_EQ(projectTask->valueForColumn(QStringLiteral("PLTaskCostBudget")), 900.0);
    EXPECT_EQ(projectTask->valueForColumn(QStringLiteral("PLTaskBaseCostBudget2")), 350.0);
    // A cost budget resource has no work budget.
    EXPECT_FALSE(projectTask->valueForColumn(QStringLiteral("PLTaskBaseWorkBudget2")).isValid());
    EXPECT_FALSE(summary->valueForColumn(QStringLiteral("PLTaskWorkBudget")).isValid());
}

TEST_F(TaskFieldRead, BarTextsShowTheFieldsOfARealTaskAsTheSheetDoes)
{
    const auto localized
        = [](const char* key) { return PLLocalizedString(QStringLiteral("LocalizableStrings"), QLatin1String(key)); };
    // Views that show dates without their time show the short form.
    PLContentViewDisplayConfig* config = project.currentConfig();
    ASSERT_NE(config, nullptr);
    config->setShowsDatesWithTime(false);
    const QString shortDate = stringFromDateTime(at(0, 8), QString(), &project.localeDictionary());
    ASSERT_FALSE(shortDate.isEmpty());
    struct Case
    {
        const char* format;
        QString text;
    };
    // Semicolons separate the pieces of a format. A piece with a percent sign names a column,
    // other text is copied, and a space follows each piece that is not empty: the stored 50 and
    // the word done give "50% done " with its trailing space. In a bar PLTaskNameForDisclosure
    // gives the bare name, without the marker and number of the outline text.
    const Case cases[] = {
        { "%PLTaskNameForDisclosure", QStringLiteral("Design ") },
        { "%PLTaskNameForDisclosure;%PLTaskDurationString",
            QStringLiteral("Design ") + durationText(960, 5).toString() + QLatin1Char(' ') },
        { "%PLTaskWork", workText(1200).toString() + QLatin1Char(' ') },
        { "%PLTaskStart", shortDate + QLatin1Char(' ') },
        { "%PLTaskPercentComplete;done", QStringLiteral("50% done ") },
        { "%PLTaskMilestone;%PLTaskSummary", localized("Yes") + QLatin1Char(' ') + localized("No") + QLatin1Char(' ') },
        { "%PLTaskContact", QStringLiteral("Ann ") },
        { "%PLTaskId", QStringLiteral("2 ") },
        { "%PLTaskCost", project.sharedCurrencyFormatter().stringFromNumber(100) + QLatin1Char(' ') },
        { "%PLTaskFixedCostAccrual", localized("PLCostAccrualEnd") + QLatin1Char(' ') },
        { "%PLTaskConstraintType", localized("PLStartNoEarlierThan") + QLatin1Char(' ') },
        { "%PLTaskWBSCode;%PLTaskNotes", QStringLiteral("1.1 Sketches first ") },
        // Empty fields leave no piece behind.
        { "%PLTaskActualFinish;%PLTaskResourceNames;%PLTaskPredecessors", QString() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(task->barTextStringWithFormat(QLatin1String(c.format)), c.text) << c.format;

    // Views that show dates with their time show the long form.
    config->setShowsDatesWithTime(true);
    EXPECT_EQ(task->stringValueForColumn(QStringLiteral("PLTaskStart"), 0), project.longDateString(at(0, 8)));
    // The two forms must differ, otherwise the check above would not show that the setting has an
    // effect.
    EXPECT_NE(project.longDateString(at(0, 8)), shortDate);
}

TEST_F(TaskFieldRead, TextsOfCustomAssignmentAndBlankRowColumns)
{
    ASSERT_NE(project.currentConfig(), nullptr);
    // The expected text for PLTaskActualStart below is the long date form, which needs this
    // setting.
    project.currentConfig()->setShowsDatesWithTime(true);
    const std::pair<const char*, QString> cases[] = {
        { "PLTaskCustomColumnNumber1", project.sharedDezimalNumberFormatter().stringFromNumber(42) },
        // Assignment columns on a task row read the task's field.
        { "PLAssignmentWork", workText(1200).toString() },
        { "PLTaskTaskName", QStringLiteral("Design") },
        // Fields no bar offers read as the sheet shows them too.
        { "PLTaskPriority", QStringLiteral("700") },
        { "PLTaskHideBar", PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Yes")) },
        { "PLTaskActualStart", project.longDateString(at(0, 8)) },
        { "PLTaskNoSuchField", QString() },
        { "PLTaskTags", QString() },
    };
    for (const auto& [column, text] : cases)
        EXPECT_EQ(task->stringValueForColumn(QLatin1String(column), 0), text) << column;

    // The identity columns keep their text on a blank row. The name, start, milestone flag and
    // custom value were filled by SetUp but now read as empty strings.
    task->setIsNull(true);
    EXPECT_EQ(task->stringValueForColumn(QStringLiteral("PLTaskId"), 0), QStringLiteral("2"));
    EXPECT_EQ(task->stringValueForColumn(QStringLiteral("PLTaskGuid"), 0), task->guid());
    EXPECT_EQ(task->stringValueForColumn(QStringLiteral("PLTaskUid"), 0), QString::number(task->uid()));
    for (const char* column : { "PLTaskName", "PLTaskStart", "PLTaskMilestone", "PLTaskCustomColumnNumber1" })
        EXPECT_EQ(task->stringValueForColumn(QLatin1String(column), 0), QString()) << column;
}

TEST(TaskFieldKeys, BaselineIdentifiersResolveToTheirBaseline)
{
    // An identifier without a number means baseline 0. The number is split off the full field
    // name: PLTaskBaseDurationString7 is the text field of baseline 7, not its numeric duration,
    // and PLTaskBaseWorkBudget10 is not taken for the base work.
    const std::tuple<const char*, PLTaskField, int> cases[] = {
        { "PLTaskBaseStart", PLTaskField::BaseStart, 0 },
        { "PLTaskBaseStart1", PLTaskField::BaseStart, 1 },
        { "PLTaskBaseCost10", PLTaskField::BaseCost, 10 },
        { "PLTaskBaseDurationString7", PLTaskField::BaseDurationString, 7 },
        { "PLTaskBaseWorkBudget10", PLTaskField::BaseWorkBudget, 10 },
    };
    for (const auto& [column, field, index] : cases) {
        const PLTaskFieldKey* key = taskFieldKeyForColumn(QLatin1String(column));
        ASSERT_TRUE(key) << column;
        EXPECT_EQ(key->field, field) << column;
        EXPECT_EQ(key->baseline, index) << column;
    }
    // Baseline 0 is written without a number, so an explicit 0 names no column.
    EXPECT_FALSE(taskFieldKeyForColumn(QStringLiteral("PLTaskBaseStart0")));
    // Custom columns are told apart by owner: the task column counts here, the resource column of
    // the same kind does not.
    EXPECT_TRUE(isTaskCustomColumn(QStringLiteral("PLTaskCustomColumnText3")));
    EXPECT_FALSE(isTaskCustomColumn(QStringLiteral("PLResourceCustomColumnText3")));
}
