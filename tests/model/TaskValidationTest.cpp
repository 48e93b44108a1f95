/*
 * Checks whether a task's field is open for editing, whether a given value is acceptable for it
 * and with which message, and which date an empty date cell starts from. The fixture builds one
 * small outline that mixes automatic, manual and hammock tasks with summaries, and the tests run
 * tables of cases against it. Expected messages are looked up in the localized error strings, so
 * the comparisons do not depend on the language. The outline is built before the task modes are
 * set, and the tests then change dates or assignments on a fixture of their own.
 */
#include "ProjectTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNull.h"

#include <QDateTime>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace {

// The text comes back with its placeholder still in it; cases whose message names a limit fill it
// with arg, such as 100 for a percentage.
QString errorText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QLatin1String(key));
}

// A PLDateTime counts minutes, so date(at(1, 8) - 1) is 07:59, the last minute before a start at
// 08:00.
QVariant date(PLDateTime t)
{
    return nsDateFromDateTime(t);
}

// The first of June is far from both ends of the year, so a shift between UTC and local time
// cannot turn a date of 5000 into one of 5001.
QVariant dateInYear(int year)
{
    return QDateTime(QDate(year, 6, 1), QTime(9, 0), Qt::UTC);
}

// 0 project, 1 Auto summary [2 Plain, 3 Manual summary [4 Child]], 5 Hammock, 6 Manual.
class TaskValidation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        autoSummary = appendTask(project, QStringLiteral("Auto summary"));
        plain = appendTask(project, QStringLiteral("Plain"), autoSummary.get());
        manualSummary = appendTask(project, QStringLiteral("Manual summary"), autoSummary.get());
        // This task is what makes its parent a summary, so the outline has a task that is manual
        // and a summary at once.
        child = appendTask(project, QStringLiteral("Child"), manualSummary.get());
        hammock = appendTask(project, QStringLiteral("Hammock"));
        manual = appendTask(project, QStringLiteral("Manual"));
        rebuildProject(project);
        // The qualified calls pick PLEntry's setter directly, so no override in PLTask takes part.
        // The child keeps the mode it was created with, as no case looks at it.
        autoSummary->PLEntry::setTaskMode(PLTaskMode::Automatic);
        plain->PLEntry::setTaskMode(PLTaskMode::Automatic);
        manualSummary->PLEntry::setTaskMode(PLTaskMode::Manual);
        hammock->PLEntry::setTaskMode(PLTaskMode::Hammock);
        manual->PLEntry::setTaskMode(PLTaskMode::Manual);
    }

    // Must stay ahead of the reference below: members are initialized in the order of their
    // declaration, and the reference is bound to the project this document holds.
    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> autoSummary, plain, manualSummary, child, hammock, manual;
};

} // namespace

// The project task opens its notes, custom columns and resource names but not its start or
// predecessors. An automatic summary refuses a duration, whereas a manual summary takes a start of
// its own. A manual task closes the task type and effort driving, and a hammock closes
// predecessors and duration.
TEST_F(TaskValidation, EditabilityFollowsTheKindOfTask)
{
    const auto projectTask = project.projectTask();
    struct Case
    {
        PLTask* task;
        const char* column;
        bool editable;
    };
    // Rows with the same column show what decides: PLTaskType is open on the plain automatic task
    // and closed on the manual one, so the mode matters there and not the column alone.
    const Case cases[] = {
        { projectTask.get(), "PLTaskStart", false },
        { projectTask.get(), "PLTaskNotes", true },
        { projectTask.get(), "PLTaskCustomColumnText1", true },
        { projectTask.get(), "PLTaskResourceNames", true },
        { projectTask.get(), "PLTaskPredecessors", false },
        { autoSummary.get(), "PLTaskDuration", false },
        { autoSummary.get(), "PLTaskConstraintType", true },
        { autoSummary.get(), "PLTaskMode", true },
        { autoSummary.get(), "PLTaskCustomColumnFlag2", true },
        { manualSummary.get(), "PLTaskStart", true },
        { manualSummary.get(), "PLTaskTags", false },
        { manualSummary.get(), "PLTaskWork", false },
        { manualSummary.get(), "PLTaskConstraintDate", false },
        { plain.get(), "PLTaskOvertimeWork", false },
        { plain.get(), "PLTaskWork", true },
        { plain.get(), "PLTaskType", true },
        { plain.get(), "PLTaskBaseStart", true },
        { manual.get(), "PLTaskType", false },
        { manual.get(), "PLTaskEffortDriven", false },
        { manual.get(), "PLTaskStart", true },
        { hammock.get(), "PLTaskPredecessors", false },
        { hammock.get(), "PLTaskDurationString", false },
        { hammock.get(), "PLTaskNotes", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.task->isFieldEditable(QLatin1String(c.column)), c.editable)
            << c.task->name().toStdString() << " " << c.column;
}

TEST_F(TaskValidation, WorkIsNotEditableWhenOnlyResourcesWithoutWorkAreAssigned)
{
    // Work is open while nothing is assigned, which shows that the refusals below come from the
    // cost assignment.
    EXPECT_TRUE(plain->isFieldEditable(QStringLiteral("PLTaskWork")));
    const auto cost = appendResource(project, QStringLiteral("Travel"), PLResourceType::Cost);
    project.addAssignment(PLAssignment::assignmentWithProject(&project, plain.get(), cost.get()));
    for (const char* column : { "PLTaskWork", "PLTaskActualWork", "PLTaskRemainingWork", "PLTaskPercentWorkComplete" })
        EXPECT_FALSE(plain->isFieldEditable(QLatin1String(column))) << column;
    // The duration does not depend on anyone working, so the same assignment leaves it open.
    EXPECT_TRUE(plain->isFieldEditable(QStringLiteral("PLTaskDuration")));
}

// Covers the verdict together with its message. A refusal may come without a message, as for dates
// in the year 5001, so an empty text alone does not mean that a value was accepted.
TEST_F(TaskValidation, ValuesAreJudgedWithTheirMessages)
{
    // The finish cases are measured against this start: 07:59 on the same day is refused, and the
    // message names the start in the project's long date form.
    plain->setStart(at(1, 8));
    const QString startText = project.longDateString(at(1, 8));
    struct Case
    {
        PLTask* task;
        const char* column;
        QVariant value;
        bool valid;
        QString message;
    };
    // The order of the checks shows in the constraint rows: type 12 on the automatic summary gets
    // the range message for 7, while type 2, which is in range, gets the summary message. A
    // duration wrapped in a map under its column name is judged like the bare number. Free text
    // passes as a start or duration on the manual task and is refused on the automatic one. The
    // last accepted year is 5000.
    const Case cases[] = {
        { plain.get(), "PLTaskPercentComplete", 100, true, {} },
        { plain.get(), "PLTaskPercentComplete", 101, false,
            errorText("ValueSmallerThanOrEqualValue").arg(QStringLiteral("100")) },
        { plain.get(), "PLTaskPercentWorkComplete", -1, false, errorText("ValueGreaterOrEqualThanZero") },
        { plain.get(), "PLTaskPercentComplete", QVariant(), false, errorText("ValueNotEmpty") },
        { plain.get(), "PLTaskDuration", -5, false, errorText("ValueGreaterOrEqualThanZero") },
        { plain.get(), "PLTaskDuration", QVariantMap { { QStringLiteral("PLTaskDuration"), -5 } }, false,
            errorText("ValueGreaterOrEqualThanZero") },
        { plain.get(), "PLTaskDuration", PLNull::variant(), false, errorText("ValueNotEmpty") },
        { plain.get(), "PLTaskActualFinish", date(at(1, 8) - 1), false,
            errorText("ValueGreaterThanOrEqualValue").arg(startText) },
        { plain.get(), "PLTaskActualFinish", QVariant(), true, {} },
        { plain.get(), "PLTaskFinish", date(at(1, 8) - 1), false,
            errorText("ValueGreaterThanOrEqualValue").arg(startText) },
        { plain.get(), "PLTaskFinish", dateInYear(5001), false, {} },
        { plain.get(), "PLTaskStart", QStringLiteral("next week"), false, errorText("ValueNotEmpty") },
        { plain.get(), "PLTaskStart", dateInYear(5001), false, {} },
        { plain.get(), "PLTaskStart", dateInYear(5000), true, {} },
        { manual.get(), "PLTaskStart", QStringLiteral("next week"), true, {} },
        { manual.get(), "PLTaskStart", dateInYear(5000), true, {} },
        { manual.get(), "PLTaskStart", dateInYear(5001), false, {} },
        { manual.get(), "PLTaskFinish", date(at(0, 7)), true, {} },
        { manual.get(), "PLTaskDurationString", QStringLiteral("a while"), true, {} },
        { plain.get(), "PLTaskDurationString", QStringLiteral("a while"), false, errorText("ValueNotNumber") },
        { plain.get(), "PLTaskDurationString", QStringLiteral("-2d"), false, errorText("ValueGreaterOrEqualThanZero") },
        { plain.get(), "PLTaskDurationString", QStringLiteral("2d"), true, {} },
        { plain.get(), "PLTaskWork", QString(), false, errorText("ValueNotEmpty") },
        { plain.get(), "PLTaskWork", QStringLiteral("8h"), true, {} },
        // Work given as minutes (the quantity columns accept numbers too).
        { plain.get(), "PLTaskRemainingWork", 480.0, true, {} },
        { plain.get(), "PLTaskActualWork", qlonglong(0), true, {} },
        { plain.get(), "PLTaskWork", -60.0, false, errorText("ValueGreaterOrEqualThanZero") },
        { plain.get(), "PLTaskFixedCost", QVariant(), false, errorText("ValueNotEmpty") },
        { autoSummary.get(), "PLTaskConstraintType", 2, false, errorText("SummaryTaskConstraints") },
        { autoSummary.get(), "PLTaskConstraintType", 4, true, {} },
        { plain.get(), "PLTaskConstraintType", 2, true, {} },
        { plain.get(), "PLTaskConstraintType", QVariant(), false, errorText("ValueNotEmpty") },
        // Numbers that are no constraint type are refused, not taken as some type.
        { plain.get(), "PLTaskConstraintType", 7, true, {} },
        { plain.get(), "PLTaskConstraintType", 8, false,
            errorText("ValueSmallerThanOrEqualValue").arg(QStringLiteral("7")) },
        { plain.get(), "PLTaskConstraintType", -1, false, errorText("ValueGreaterOrEqualThanZero") },
        { autoSummary.get(), "PLTaskConstraintType", 12, false,
            errorText("ValueSmallerThanOrEqualValue").arg(QStringLiteral("7")) },
        { plain.get(), "PLTaskName", QString(), true, {} },
        { project.projectTask().get(), "PLTaskName", QString(), false, errorText("ValueNotEmpty") },
        { project.projectTask().get(), "PLTaskStart", date(at(1, 8)), false, {} },
        { plain.get(), "PLTaskDeadline", dateInYear(5001), false, {} },
    };
    for (const Case& c : cases) {
        // Starts with a stale text, so a valid value, or a refusal without a message, passes only
        // if the call empties it.
        QString message = QStringLiteral("left over");
        EXPECT_EQ(c.task->isValidValue(c.value, QLatin1String(c.column), &message), c.valid)
            << c.task->name().toStdString() << " " << c.column;
        EXPECT_EQ(message, c.message) << c.column;
        // The message is optional: a null pointer must give the same verdict.
        EXPECT_EQ(c.task->isValidValue(c.value, QLatin1String(c.column), nullptr), c.valid) << c.column;
    }
}

// The static form gets the project but no task, so it has no start to compare with and no summary
// to protect. Constraint type 2 therefore passes here, although the automatic summary refuses it.
TEST_F(TaskValidation, ClassFormJudgesWithoutATask)
{
    struct Case
    {
        const char* column;
        QVariant value;
        bool valid;
        QString message;
    };
    // With no manual task to permit free text, "soon" is refused as a finish with the same message
    // as a missing value.
    const Case cases[] = {
        { "PLTaskStart", QVariant(), false, errorText("ValueNotEmpty") },
        { "PLTaskStart", date(at(1, 8)), true, {} },
        { "PLTaskFinish", QStringLiteral("soon"), false, errorText("ValueNotEmpty") },
        { "PLTaskPercentComplete", 101, false, errorText("ValueSmallerThanOrEqualValue").arg(QStringLiteral("100")) },
        { "PLTaskRemainingDurationString", QStringLiteral("x"), false, errorText("ValueNotNumber") },
        { "PLTaskCost", QVariant(), false, errorText("ValueNotEmpty") },
        { "PLTaskConstraintType", 2, true, {} },
        { "PLTaskDeadline", dateInYear(5001), false, {} },
    };
    for (const Case& c : cases) {
        QString message;
        EXPECT_EQ(PLTask::isValidValue(c.value, QLatin1String(c.column), &message, &project), c.valid) << c.column;
        EXPECT_EQ(message, c.message) << c.column;
    }
}

// A constraint date and an actual start begin at the task's start, a deadline and an actual finish
// at its finish. Start and finish lie on different days here, so a mix-up of the two would show.
TEST_F(TaskValidation, EmptyDateCellsStartFromTheTasksDates)
{
    plain->setStart(at(1, 8));
    plain->setFinish(at(2, 17));
    EXPECT_EQ(plain->defaultDateForColumn(QStringLiteral("PLTaskConstraintDate")), at(1, 8));
    EXPECT_EQ(plain->defaultDateForColumn(QStringLiteral("PLTaskActualStart")), at(1, 8));
    EXPECT_EQ(plain->defaultDateForColumn(QStringLiteral("PLTaskDeadline")), at(2, 17));
    EXPECT_EQ(plain->defaultDateForColumn(QStringLiteral("PLTaskActualFinish")), at(2, 17));
    // A baseline start gets no suggestion, even though the task has a start.
    EXPECT_EQ(plain->defaultDateForColumn(QStringLiteral("PLTaskBaseStart")), PLNoDate);
}
