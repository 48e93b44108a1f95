#include "ProjectTestSupport.h"
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLLocaleDictionary.h"
#include "foundation/PLLocalizedNames.h"
#include "foundation/PLValueScanners.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "platform/PLLocalizedString.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

QString yesText(bool yes)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), yes ? QStringLiteral("Yes") : QStringLiteral("No"));
}

// A task with a value in every field that reads from text, and a second, plain task of the same project
// that the texts are read into.
class TaskText : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        task = appendTask(project, QStringLiteral("Design"));
        target = appendTask(project, QStringLiteral("Target"));
        rebuildProject(project);
        PLTask& t = *task;
        t.PLEntry::setTaskMode(PLTaskMode::Automatic);
        target->PLEntry::setTaskMode(PLTaskMode::Automatic);
        t.setContact(QStringLiteral("Ann"));
        t.setPriority(700);
        t.setStart(at(0, 8));
        t.setFinish(at(1, 17));
        t.setDuration(960);
        t.setActualDuration(240);
        t.setWork(1200);
        t.setActualWork(480);
        t.setFixedCost(25);
        t.setFixedCostAccrual(PLCostAccrual::End);
        t.setPercentComplete(50);
        t.setPercentWorkComplete(25);
        t.setConstraintType(PLConstraintType::StartNoEarlierThan);
        t.setConstraintDate(at(0, 9));
        t.setActualStart(at(0, 8));
        t.setActualFinish(at(1, 16));
        t.setCreateDate(at(-3, 9));
        t.setTaskType(PLTaskType::FixedDuration);
        t.setHideBar(true);
        t.setEffortDriven(true);
        t.setMilestone(true);
        t.setDrawRollup(true);
        t.setNotes(QStringLiteral("Sketches first"));
        t.setBaseStart(at(7, 8));
        t.setBaseFinish(at(8, 17));
        t.setBaseDuration(600);
        t.setBaseWork(720);
        t.setBaseCost(77);
        // Dates read back with their time only where the text carries it.
        project.currentConfig()->setShowsDatesWithTime(true);
        const PLLocaleDictionary& dictionary = project.localeDictionary();
        options.insert(PLLongDateFormatString,
            QString(dictionary.shortDateCalendarFormat() + QLatin1Char(' ') + dictionary.timeCalendarFormat())
                .trimmed());
    }

    QString text(const char* column) const { return task->stringValueForColumn(QLatin1String(column), 0); }
    bool read(const QString& value, const char* column)
    {
        return target->setStringValue(value, QLatin1String(column), PLTextReadOptions(options));
    }

    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> task;
    std::shared_ptr<PLTask> target;
    QVariantMap options;
};

} // namespace

// Every field that reads from text reads back the text it gives.
TEST_F(TaskText, EveryReadableFieldReadsBackItsOwnText)
{
    const char* columns[] = { "PLTaskName", "PLTaskType", "PLTaskCreateDate", "PLTaskContact", "PLTaskPriority",
        "PLTaskStart", "PLTaskFinish", "PLTaskActualStart", "PLTaskActualFinish", "PLTaskBaseStart", "PLTaskBaseFinish",
        "PLTaskDurationString", "PLTaskActualDuration", "PLTaskActualDurationString", "PLTaskBaseDuration",
        "PLTaskBaseDurationString", "PLTaskWork", "PLTaskActualWork", "PLTaskBaseWork", "PLTaskFixedCostAccrual",
        "PLTaskEffortDriven", "PLTaskMilestone", "PLTaskHideBar", "PLTaskDrawRollup", "PLTaskPercentComplete",
        "PLTaskPercentWorkComplete", "PLTaskConstraintType", "PLTaskConstraintDate", "PLTaskNotes",
        "PLAssignmentContact", "PLTaskTaskName" };
    for (const char* column : columns) {
        const QString value = text(column);
        ASSERT_FALSE(value.isEmpty()) << column;
        EXPECT_TRUE(read(value, column)) << column << " " << value.toStdString();
        EXPECT_EQ(target->stringValueForColumn(QLatin1String(column), 0), value) << column;
    }
    // A start read into an automatic task also fixes it there.
    EXPECT_EQ(target->constraintType(), PLConstraintType::StartNoEarlierThan);
}

TEST_F(TaskText, TextFormsOfTheTable)
{
    const PLProject* p = &project;
    project.currentConfig()->setShowsDatesWithTime(false);
    task->setActualFinish(at(69, 17));
    const std::pair<const char*, QString> cases[] = {
        { "PLTaskDuration", QStringLiteral("960") },
        { "PLTaskDurationString", PLTask::durationStringValue(960, task->durationFormat(), p) },
        { "PLTaskPercentComplete", QStringLiteral("50%") },
        { "PLTaskOutlineLevel", QStringLiteral("1") },
        { "PLTaskPriority", QStringLiteral("700") },
        { "PLTaskAutoScheduled", yesText(true) },
        { "PLTaskMilestone", yesText(true) },
        { "PLTaskSummary", yesText(false) },
        { "PLTaskActualFinish", stringFromDateTime(at(69, 17), QString(), &project.localeDictionary()) },
        { "PLTaskBaseCost", project.sharedCurrencyFormatter().stringFromNumber(77) },
        { "PLTaskFixedCost", project.sharedCurrencyFormatter().stringFromNumber(25) },
        { "PLTaskWork", PLTask::workStringValue(1200, p) },
        { "PLAssignmentStart", stringFromDateTime(at(0, 8), QString(), &project.localeDictionary()) },
        // Never-saved baselines and absent values give the empty text.
        { "PLTaskBaseStart3", QString() },
        { "PLTaskCalendar", QString() },
        { "PLTaskTags", QString() },
        { "PLTaskMode", QString() },
        { "PLTaskNoSuchField", QString() },
    };
    for (const auto& [column, value] : cases)
        EXPECT_EQ(text(column), value) << column;

    // Whole percentages of the earned-value fractions.
    task->setActualFinish(PLNoDate);
    EXPECT_EQ(text("PLTaskActualFinish"), QString());

    // A blank row gives only its identity.
    task->setIsNull(true);
    EXPECT_EQ(text("PLTaskGuid"), task->guid());
    EXPECT_EQ(text("PLTaskUid"), QString::number(task->uid()));
    EXPECT_EQ(text("EntryId"), QString::number(task->taskId()));
    EXPECT_EQ(text("PLTaskName"), QString());
}

TEST_F(TaskText, CustomColumnsByCellType)
{
    task->setCustomColumnValue(true, QStringLiteral("PLTaskCustomColumnFlag2"));
    task->setCustomColumnValue(480, QStringLiteral("PLTaskCustomColumnDuration1"));
    task->setCustomColumnValue(QStringLiteral("3 wks"), QStringLiteral("PLTaskCustomColumnDuration2"));
    task->setCustomColumnValue(QStringLiteral("blue"), QStringLiteral("PLTaskCustomColumnText1"));
    EXPECT_EQ(text("PLTaskCustomColumnFlag2"), yesText(true));
    EXPECT_EQ(text("PLTaskCustomColumnDuration1"), PLTask::durationStringValue(480, task->durationFormat(), &project));
    EXPECT_EQ(text("PLTaskCustomColumnDuration2"), QStringLiteral("3 wks"));
    EXPECT_EQ(text("PLTaskCustomColumnText1"), QStringLiteral("blue"));
    EXPECT_EQ(text("PLTaskCustomColumnText2"), QString());

    // Read back, the text is stored as it is whatever the column's type; a null text removes it.
    EXPECT_TRUE(read(QStringLiteral("12,5"), "PLTaskCustomColumnNumber1"));
    EXPECT_EQ(target->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnNumber1")), QStringLiteral("12,5"));
    EXPECT_TRUE(read(QString(), "PLTaskCustomColumnNumber1"));
    EXPECT_FALSE(target->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnNumber1")).isValid());
}

TEST_F(TaskText, ReadingRulesAndRefusals)
{
    struct Case
    {
        const char* column;
        const char* text;
        bool read;
    };
    const Case cases[] = {
        { "PLTaskGuid", "x", false },
        { "PLTaskId", "4", false },
        { "PLTaskUid", "4", false },
        { "PLTaskCalendar", "Standard", false },
        { "PLTaskPredecessors", "1", false },
        { "PLTaskResourceNames", "Ann", false },
        { "PLTaskCost", "5", false },
        { "PLTaskMilestone", "1", true },
        { "PLTaskMilestone", "2", false },
        { "PLTaskMilestone", "", false },
        { "PLTaskConstraintType", "7", true },
        { "PLTaskConstraintType", "9", false },
        { "PLTaskType", "2", true },
        { "PLTaskType", "3", false },
        { "PLTaskFixedCostAccrual", "0", false },
        { "PLTaskFixedCostAccrual", "3", true },
        { "PLTaskPriority", "abc", false },
        // Values the schedule cannot hold are refused.
        { "PLTaskPercentComplete", "100", true },
        { "PLTaskPercentComplete", "500", false },
        { "PLTaskPercentWorkComplete", "-1", false },
        { "PLTaskWork", "-12", false },
        { "PLTaskActualDuration", "-30", false },
        { "PLTaskFixedCost", "1e999", false },
        { "PLTaskFixedCost", "-5", true },
        { "PLTaskBaseStart2", "03.03.2025 08:00", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(QString::fromUtf8(c.text), c.column), c.read) << c.column << " " << c.text;
    // A number too large for a double is endless work.
    EXPECT_FALSE(read(QStringLiteral("1") + QString(400, u'0'), "PLTaskWork"));
    // A refused text leaves the field as it was.
    target->setPercentComplete(30);
    EXPECT_FALSE(read(QStringLiteral("500"), "PLTaskPercentComplete"));
    EXPECT_EQ(target->percentComplete(), 30);

    // A localized name reads as its number.
    EXPECT_TRUE(read(localizedConstraintTypeName(PLConstraintType::StartNoEarlierThan), "PLTaskConstraintType"));
    EXPECT_EQ(target->constraintType(), PLConstraintType::StartNoEarlierThan);
    // Work without a unit is minutes; with one, the work parser reads it.
    EXPECT_TRUE(read(QStringLiteral("12"), "PLTaskWork"));
    EXPECT_DOUBLE_EQ(target->work(), 12);
    EXPECT_TRUE(read(PLTask::workStringValue(600, &project), "PLTaskWork"));
    EXPECT_DOUBLE_EQ(target->work(), 600);
}

TEST_F(TaskText, DatesTakeTheColumnsDefaultTime)
{
    options.insert(PLLongDateFormatString, QStringLiteral("%d.%M.%Y %H:%m"));
    const PLDateTime day = dateTimeFromYearMonthDay(2025, 3, 5);
    target->setStart(at(0, 8));
    target->setFinish(at(0, 17));
    // An automatic task's start is fixed with a must-start-on constraint at the start's time of day.
    EXPECT_TRUE(read(QStringLiteral("05.03.2025"), "PLTaskStart"));
    EXPECT_EQ(target->start(), day + 8 * 60);
    EXPECT_EQ(target->constraintType(), PLConstraintType::MustStartOn);
    EXPECT_EQ(target->constraintDate(), day + 8 * 60);
    EXPECT_TRUE(read(QStringLiteral("05.03.2025"), "PLTaskConstraintDate"));
    EXPECT_EQ(target->constraintDate(), day);
    EXPECT_TRUE(read(QStringLiteral("05.03.2025"), "PLTaskCreateDate"));
    EXPECT_EQ(target->createDate(), day);
    EXPECT_TRUE(read(QStringLiteral("05.03.2025 10:15"), "PLTaskActualStart"));
    EXPECT_EQ(target->actualStart(), day + 10 * 60 + 15);
    EXPECT_TRUE(read(QStringLiteral("06.03.2025"), "PLTaskFinish"));
    EXPECT_EQ(target->finish(), day + PLMinutesPerDay + 17 * 60);

    // Text that names no date (month 13, day 45, a word) is refused and changes nothing, not the mode either:
    // it is never carried into another date.
    for (const char* bad : { "?", "45.13.2025", "2025-13-45", "31.02.2025", "soon" }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(read(QString::fromLatin1(bad), "PLTaskStart"));
        EXPECT_FALSE(read(QString::fromLatin1(bad), "PLTaskFinish"));
        EXPECT_FALSE(read(QString::fromLatin1(bad), "PLTaskConstraintDate"));
        EXPECT_EQ(target->taskMode(), PLTaskMode::Automatic);
        EXPECT_EQ(target->start(), day + 8 * 60);
        EXPECT_EQ(target->finish(), day + PLMinutesPerDay + 17 * 60);
        EXPECT_TRUE(target->manualStartText().isNull());
    }
    // A manual task takes a readable date as its own start and drops its text.
    target->PLEntry::setTaskMode(PLTaskMode::Manual);
    target->setManualStartText(QStringLiteral("soon"));
    EXPECT_TRUE(read(QStringLiteral("07.03.2025 09:00"), "PLTaskStart"));
    EXPECT_EQ(target->manualStart(), day + 2 * PLMinutesPerDay + 9 * 60);
    EXPECT_TRUE(target->manualStartText().isNull());

    // An empty cell changes nothing, not even the mode.
    auto other = appendTask(project, QStringLiteral("Other"));
    other->PLEntry::setTaskMode(PLTaskMode::Automatic);
    EXPECT_FALSE(other->setStringValue(QString(), QStringLiteral("PLTaskStart"), PLTextReadOptions(options)));
    EXPECT_EQ(other->taskMode(), PLTaskMode::Automatic);
}

TEST_F(TaskText, DurationsAssumeTheirUnit)
{
    // A bare number is days for the duration and minutes for the actual and baseline durations.
    EXPECT_TRUE(read(QStringLiteral("3"), "PLTaskDuration"));
    EXPECT_EQ(target->duration(), 3 * project.minutesPerDay());
    EXPECT_TRUE(read(QStringLiteral("90"), "PLTaskActualDuration"));
    EXPECT_EQ(target->actualDuration(), 90);
    EXPECT_TRUE(read(QStringLiteral("45"), "PLTaskBaseDurationString"));
    EXPECT_EQ(target->baseDuration(), 45);
    // A unit in the text names the format, which the task takes.
    const QString hours = PLTask::durationStringValue(300, PLDurationFormat::Hours, &project);
    EXPECT_TRUE(read(hours, "PLTaskDurationString"));
    EXPECT_EQ(target->duration(), 300);
    EXPECT_EQ(target->durationFormat(), PLDurationFormat::Hours);
    // A text without number is no duration, nor work: refused, the value stays. So is a negative amount.
    for (const char* bad : { "?", "abc", "d", "-2" }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(read(QString::fromLatin1(bad), "PLTaskDuration"));
        EXPECT_FALSE(read(QString::fromLatin1(bad), "PLTaskActualDuration"));
        EXPECT_FALSE(read(QString::fromLatin1(bad), "PLTaskWork"));
        EXPECT_EQ(target->duration(), 300);
    }
    EXPECT_FALSE(read(QStringLiteral("-60"), "PLTaskWork"));
    EXPECT_FALSE(read(QStringLiteral("-2 h"), "PLTaskWork"));
    EXPECT_TRUE(read(QStringLiteral("2 h"), "PLTaskWork"));
    EXPECT_EQ(target->work(), 120);

    // A manual task keeps the minutes as its own duration and drops its text.
    target->PLEntry::setTaskMode(PLTaskMode::Manual);
    target->setManualDurationText(QStringLiteral("a while"));
    EXPECT_TRUE(read(QStringLiteral("2"), "PLTaskDurationString"));
    EXPECT_EQ(target->manualDuration(), 2 * project.minutesPerDay());
    EXPECT_TRUE(target->manualDurationText().isNull());
}

TEST_F(TaskText, BaselineBudgetsOnlyOnTheProjectSummaryTask)
{
    const auto projectTask = project.projectTask();
    const auto budget = appendResource(project, QStringLiteral("Budget"), PLResourceType::Cost);
    budget->setBudget(true);
    EXPECT_FALSE(projectTask->baseCostBudget(0).isValid());
    const auto assignment = PLAssignment::assignmentWithProject(&project, projectTask.get(), budget.get());
    project.addAssignment(assignment);
    assignment->baselines()[2]->setCostBudget(350);
    EXPECT_EQ(projectTask->baseCostBudget(2), 350.0);
    EXPECT_FALSE(projectTask->baseWorkBudget(2).isValid());
    EXPECT_FALSE(task->baseCostBudget(2).isValid());
}
