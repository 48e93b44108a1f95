/*
 * Checks writes to an assignment's columns. An edit maps the column name to its field, validates
 * the value and applies it; a successful edit sends one change notification and records an undo
 * step. A refused edit returns false and leaves the state and the undo stack alone, with a beep
 * when validation failed but none when the value is merely unchanged. Snapshots of the state taken
 * around an edit are compared across undo and redo. The validation can also be asked for directly,
 * on an assignment or on the class with a project.
 */
#include "AssignmentFieldsTestSupport.h"
#include "foundation/PLImage.h"
#include "model/entries/PLModelNotifications.h"
#include "model/fields/PLAssignmentFields.h"
#include "model/fields/PLTaskFieldValues.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNull.h"
#include "support/LogCapture.h"
#include "support/NotificationRecorder.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace {

// Gives the localized text with its placeholder still open; the caller fills it with arg() where
// the text has one.
QString errorText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QLatin1String(key));
}

} // namespace

TEST_F(AssignmentFields, EachWritableColumnAppliesAndUndoThenRedoRestoresTheWholeState)
{
    // Ben is in the project but not on the task, which makes him a resource the work row can
    // change to by name.
    const auto ben = appendResource(project, QStringLiteral("Ben"), PLResourceType::Work);
    const PLResourceType W = PLResourceType::Work;
    struct Case
    {
        PLAssignment* assignment;
        const char* column;
        QVariant value;
        const char* readColumn;
        QVariant readBack;
    };
    // Plain numbers for work are minutes: 600.0 reads back as 600 minutes, and 1.5h as 90. Regular
    // work of 600 gives the same total, since there is no overtime. Some columns are read back
    // under another name to show the field they change. The material row goes to 3 units and its
    // work grows by half, as it does from 2 units to 3. The text Empty in EntryNotes reads back as
    // no notes.
    const Case cases[] = {
        { work.get(), "PLAssignmentWork", workText(1200, W), "PLAssignmentWork", workText(1200, W) },
        { work.get(), "PLTaskActualWork", workText(240, W), "PLAssignmentActualWork", workText(240, W) },
        { work.get(), "PLAssignmentRegularWork", 600.0, "PLAssignmentWork", workText(600, W) },
        { work.get(), "PLAssignmentRemainingWork", 300.0, "PLAssignmentRemainingWork", workText(300, W) },
        { work.get(), "PLAssignmentOvertimeWork", 60.0, "PLAssignmentOvertimeWork", workText(60, W) },
        { work.get(), "PLAssignmentPercentWorkComplete", 0.5, "PLAssignmentPercentWorkComplete", 0.5 },
        { work.get(), "PLAssignmentUnits", QStringLiteral("50%"), "PLAssignmentUnits", QStringLiteral("50%") },
        { work.get(), "PLAssignmentWorkContour", 1, "PLAssignmentWorkContour", QVariant::fromValue<qlonglong>(1) },
        { work.get(), "PLAssignmentCostRateTable", 2, "PLAssignmentCostRateTable", QVariant::fromValue<qulonglong>(2) },
        { work.get(), "PLAssignmentStart", dateValue(at(0, 13)), "PLAssignmentStart", dateValue(at(0, 13)) },
        { work.get(), "PLAssignmentFinish", dateValue(at(2, 12)), "PLAssignmentFinish", dateValue(at(2, 12)) },
        { work.get(), "PLAssignmentActualStart", dateValue(at(0, 8)), "PLAssignmentActualStart", dateValue(at(0, 8)) },
        { work.get(), "PLAssignmentNotes", QStringLiteral("Bricks"), "PLAssignmentNotes", QStringLiteral("Bricks") },
        { work.get(), "EntryNotes", QStringLiteral("Empty"), "PLAssignmentNotes", QVariant() },
        { work.get(), "PLAssignmentTags", QStringList { QStringLiteral("red") }, "PLAssignmentTags",
            QStringList { QStringLiteral("red") } },
        { work.get(), "PLResourceCustomColumnNumber2", 12.5, "PLResourceCustomColumnNumber2", 12.5 },
        { work.get(), "PLAssignmentEditedStart", dateValue(at(1, 8)), "PLAssignmentEditedStart", dateValue(at(1, 8)) },
        { work.get(), "PLAssignmentEditedWork", QStringLiteral("1.5h"), "PLAssignmentEditedWork", workText(90, W) },
        { work.get(), "PLAssignmentEditedUnits", QStringLiteral("50%"), "PLAssignmentEditedUnits",
            QStringLiteral("50%") },
        { work.get(), "PLAssignmentResourceName", QStringLiteral("Ben"), "PLAssignmentEditedResourceName",
            QStringLiteral("Ben") },
        { material.get(), "PLAssignmentUnits", QStringLiteral("3"), "PLAssignmentWork",
            workText(material->work() * 1.5, PLResourceType::Material, QStringLiteral("t")) },
        { cost.get(), "PLAssignmentCost", 300.0, "PLAssignmentCost", 300.0 },
        { cost.get(), "PLAssignmentActualCost", 100.0, "PLAssignmentActualCost", 100.0 },
        { cost.get(), "PLAssignmentEditedCost", 12.0, "PLAssignmentEditedCost", 12.0 },
        { budget.get(), "PLAssignmentCostBudget", 4000.0, "PLAssignmentCostBudget", 4000.0 },
    };
    // The list of missing keys fills up as texts are looked up, so it is emptied first to leave
    // out misses from earlier code.
    PLLocalizedStringResetMissingKeys();
    for (const Case& c : cases) {
        const QVariantMap before = state();
        // A new recorder for each case starts at zero. Its count is read before the undo, which
        // could add notifications of its own.
        NotificationRecorder recorder(PLAssignmentDidChange, &document);
        ASSERT_TRUE(edit(*c.assignment, QLatin1String(c.column), c.value)) << c.column;
        EXPECT_EQ(c.assignment->valueForColumn(QLatin1String(c.readColumn)), c.readBack) << c.column;
        EXPECT_EQ(recorder.count(), 1) << c.column;
        // Custom columns have no field key, so their undo item is named by the column itself.
        // Other columns use the mapped name: an edit of PLTaskActualWork is listed as
        // PLAssignmentActualWork.
        const PLAssignmentFieldKey* key = assignmentFieldKeyForColumn(QLatin1String(c.column));
        const QString undoColumn = key ? key->column : QString(QLatin1String(c.column));
        EXPECT_EQ(undo()->undoActionName(),
            PLLocalizedString(
                QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionAssignmentValueChange"))
                .arg(project.localizedNameForColumnWithName(undoColumn)))
            << c.column;
        const QVariantMap after = state();
        undo()->undo();
        EXPECT_SAME_ASSIGNMENT_STATE(before, state());
        undo()->redo();
        EXPECT_SAME_ASSIGNMENT_STATE(after, state());
        EXPECT_EQ(c.assignment->valueForColumn(QLatin1String(c.readColumn)), c.readBack) << c.column;
        // The case is taken back once more so that the next one starts from the original project;
        // expected values in the table were worked out from that state. Clearing the stack then
        // drops the redo.
        undo()->undo();
        undo()->removeAllActions();
    }
    // The undo items name every field in words, never by its key.
    EXPECT_TRUE(PLLocalizedStringMissingKeys().isEmpty()) << PLLocalizedStringMissingKeys().join(u' ').toStdString();
}

TEST_F(AssignmentFields, RefusalsChangeNothingAndOnlyAFailedValidationBeeps)
{
    // The budget is set directly, without an undo step, so that the edit to 500.0 below repeats
    // the present value.
    budget->setCostBudget(500);
    // NaN fails every ordering comparison, so a plain check for values below zero would let it
    // through, and positive infinity passes such a check too. Both need a test of their own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        PLAssignment* assignment;
        const char* column;
        QVariant value;
        bool beeps;
    };
    // Not every refusal beeps. A value equal to the present one is refused silently, and so are
    // rate table 7 and overtime on a material row, which are turned down without a failed
    // validation. The start at 7 lies an hour before the task's start at 8.
    const Case cases[] = {
        { work.get(), "PLAssignmentWork", QStringLiteral("abc"), true },
        { work.get(), "PLAssignmentWork", -5.0, true },
        { work.get(), "PLAssignmentWork", nan, true },
        { work.get(), "PLAssignmentWork", infinity, true },
        { work.get(), "PLAssignmentWork", work->valueForColumn(QStringLiteral("PLAssignmentWork")), false },
        { work.get(), "PLAssignmentUnits", QStringLiteral("0%"), true },
        { work.get(), "PLAssignmentUnits", QStringLiteral("100%"), false },
        { work.get(), "PLAssignmentStart", QVariant(), true },
        { work.get(), "PLAssignmentStart", dateValue(at(0, 7)), true },
        { work.get(), "PLAssignmentPercentWorkComplete", 1.5, true },
        { work.get(), "PLAssignmentPercentWorkComplete", QVariant(), true },
        { work.get(), "PLAssignmentCost", 10.0, true },
        { work.get(), "PLAssignmentType", 1, true },
        { work.get(), "PLAssignmentResourceName", QStringLiteral("Nobody"), true },
        { work.get(), "PLAssignmentResourceName", QStringLiteral("Fund"), true },
        { work.get(), "PLAssignmentCostRateTable", 7, false },
        { work.get(), "PLAssignmentNoSuchField", 1, true },
        { material.get(), "PLAssignmentOvertimeWork", 60.0, false },
        { cost.get(), "PLAssignmentCost", QStringLiteral("abc"), true },
        { cost.get(), "PLAssignmentCost", infinity, true },
        { cost.get(), "PLAssignmentCost", 250.0, false },
        { cost.get(), "PLAssignmentWorkContour", 1, true },
        { budget.get(), "PLAssignmentCostBudget", -3.0, true },
        { budget.get(), "PLAssignmentCostBudget", 500.0, false },
        { budget.get(), "PLAssignmentUnits", QStringLiteral("50%"), true },
    };
    for (const Case& c : cases) {
        const QVariantMap before = state();
        messages.beeps = 0;
        EXPECT_FALSE(edit(*c.assignment, QLatin1String(c.column), c.value)) << c.column;
        EXPECT_EQ(messages.beeps, c.beeps ? 1 : 0) << c.column;
        EXPECT_SAME_ASSIGNMENT_STATE(before, state());
        EXPECT_FALSE(undo()->canUndo()) << c.column;
    }
}

// Two columns take a resource's name. PLAssignmentResourceName picks an existing resource, so an
// unknown name is an error; PLAssignmentEditedResourceName renames the present one, so a name that
// another resource has is the error. Sand fails in both, for these different reasons.
TEST_F(AssignmentFields, ValidationMessages)
{
    struct Case
    {
        PLAssignment* assignment;
        const char* column;
        QVariant value;
        QString message;
    };
    const QString taskStart = project.longDateString(build->start());
    // An empty expected message means the value is valid. An actual start may be cleared, a
    // planned start may not. The percentage is a fraction, so 1.01 is over the limit that the
    // message gives as 100. On an assignment the cost has to be a number: the text 12 gets the
    // message for an empty value, while the class check in the next test reads cost texts.
    const Case cases[] = {
        { work.get(), "PLAssignmentStart", QVariant(), errorText("ValueNotEmpty") },
        { work.get(), "PLAssignmentFinish", dateValue(at(0, 7)),
            errorText("ValueGreaterThanOrEqualValue").arg(taskStart) },
        { work.get(), "PLAssignmentActualStart", QVariant(), QString() },
        { work.get(), "PLAssignmentEditedFinish", dateValue(at(0, 7)),
            errorText("ValueGreaterThanOrEqualValue").arg(taskStart) },
        { work.get(), "PLAssignmentResourceName", QString(), errorText("PLAssignmentEmptyResourceErrorMsg") },
        { work.get(), "PLAssignmentResourceName", QStringLiteral("Nobody"),
            errorText("PLAssignmentResourceNotFoundErrorMsg").arg(QStringLiteral("Nobody")) },
        // These texts have no place for the name.
        { work.get(), "PLAssignmentResourceName", QStringLiteral("Fund"),
            errorText("PLAssignmentBudgetResourceErrorMsg") },
        { work.get(), "PLAssignmentResourceName", QStringLiteral("Sand"),
            errorText("PLAssignmentMultipleResourcesErrorMsg") },
        // The assignment's own resource is no second one.
        { work.get(), "PLAssignmentResourceName", QStringLiteral("Anna"), QString() },
        { budget.get(), "PLAssignmentResourceName", QStringLiteral("Anna"),
            errorText("PLAssignmentProjectSummaryErrorMsg") },
        { work.get(), "PLAssignmentEditedResourceName", QStringLiteral("Anna"), QString() },
        { work.get(), "PLAssignmentEditedResourceName", QVariant(), errorText("ValueNotEmpty") },
        { work.get(), "PLAssignmentEditedResourceName", QStringLiteral("Sand"),
            errorText("ResourceNameAlreadyExists") },
        { work.get(), "PLAssignmentPercentWorkComplete", QVariant(), errorText("ValueNotEmpty") },
        { work.get(), "PLAssignmentPercentWorkComplete", -0.1, errorText("ValueGreaterOrEqualThanZero") },
        { work.get(), "PLAssignmentPercentWorkComplete", 1.01,
            errorText("ValueSmallerThanOrEqualValue").arg(QStringLiteral("100")) },
        { work.get(), "PLAssignmentWork", QString(), errorText("ValueNotEmpty") },
        { work.get(), "PLAssignmentRemainingWork", QStringLiteral("x"), errorText("ValueNotNumber") },
        { work.get(), "PLAssignmentOvertimeWork", QStringLiteral("-2h"), errorText("ValueGreaterOrEqualThanZero") },
        { work.get(), "PLAssignmentUnits", QStringLiteral("0"), errorText("ValueGreaterThanZero") },
        { work.get(), "PLAssignmentEditedWork", -1.0, errorText("ValueGreaterOrEqualThanZero") },
        { cost.get(), "PLAssignmentCost", QStringLiteral("12"), errorText("ValueNotEmpty") },
        { budget.get(), "PLAssignmentCostBudget", 0.0, errorText("ValueGreaterThanZero") },
    };
    // A text is filled only where it has a place for the value (Qt warns of every argument left over).
    const LogCapture log;
    for (const Case& c : cases) {
        // Starts as a marker, so the comparison also shows that a valid value sets the message to
        // an empty text and does not leave it untouched.
        QString message = QStringLiteral("unset");
        const bool valid = c.assignment->isValidValue(c.value, QLatin1String(c.column), &message);
        EXPECT_EQ(valid, c.message.isEmpty()) << c.column << " " << c.value.toString().toStdString();
        EXPECT_EQ(message, c.message) << c.column;
    }
    // The capture begins after the table is built, so it sees warnings from the validation and not
    // from the arg() calls above.
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(u'\n').toStdString();
}

TEST_F(AssignmentFields, TheClassCheckWorksWithoutAnAssignment)
{
    struct Case
    {
        const char* column;
        QVariant value;
        QString message;
    };
    const QString currencyText = project.sharedCurrencyFormatter().stringFromNumber(12);
    // There is no task to compare with here, so a start on day -5 passes although it lies before
    // the fixture's task. The cost text comes from the project's own formatter and has to be
    // accepted in that form. PLTaskWork gets no message even for x, which an edit of that column
    // on an assignment would refuse.
    const Case cases[] = {
        { "PLAssignmentStart", dateValue(at(-5, 8)), QString() },
        { "PLAssignmentStart", QVariant(), errorText("ValueNotEmpty") },
        { "PLAssignmentResourceName", QStringLiteral("Anna"), QString() },
        { "PLAssignmentResourceName", QStringLiteral("Nobody"),
            errorText("PLAssignmentResourceNotFoundErrorMsg").arg(QStringLiteral("Nobody")) },
        { "PLAssignmentCost", currencyText, QString() },
        { "PLAssignmentCost", QString(), errorText("ValueNotEmpty") },
        { "PLAssignmentCost", QStringLiteral("lots"), errorText("ValueNotNumber") },
        { "PLAssignmentUnits", QStringLiteral("-1"), errorText("ValueGreaterThanZero") },
        { "PLAssignmentWorkBudget", QString(), QString() },
        { "PLTaskWork", QStringLiteral("x"), QString() },
    };
    for (const Case& c : cases) {
        QString message = QStringLiteral("unset");
        EXPECT_EQ(PLAssignment::isValidValue(c.value, QLatin1String(c.column), &message, &project), c.message.isEmpty())
            << c.column;
        EXPECT_EQ(message, c.message) << c.column;
    }
}

TEST_F(AssignmentFields, EditabilityByRowKind)
{
    // A summary task locks the dates of its assignments, so the flag is off while the table is
    // checked and goes on for the last two checks.
    build->setSummary(false);
    struct Case
    {
        const char* column;
        bool work, material, cost, budget;
    };
    // Cost can be typed on the cost row alone, work and units on the work and material rows. The
    // work budget is locked on all four, since it needs a budget resource of the work type on the
    // project summary task.
    const Case cases[] = {
        { "PLAssignmentName", true, true, true, true },
        { "PLTaskCustomColumnText1", true, true, true, true },
        { "PLAssignmentStart", true, true, true, false },
        { "PLAssignmentPercentWorkComplete", true, true, true, false },
        { "PLAssignmentWork", true, true, false, false },
        { "PLResourceUnits", true, true, false, false },
        { "PLAssignmentCost", false, false, true, false },
        { "PLAssignmentEditedCost", false, false, true, false },
        { "PLAssignmentCostBudget", false, false, false, true },
        { "PLAssignmentWorkBudget", false, false, false, false },
        { "PLAssignmentGuid", false, false, false, false },
        { "PLAssignmentNotes", true, true, true, true },
    };
    for (const Case& c : cases) {
        const QString column = QLatin1String(c.column);
        EXPECT_EQ(work->isFieldEditable(column), c.work) << c.column;
        EXPECT_EQ(material->isFieldEditable(column), c.material) << c.column;
        EXPECT_EQ(cost->isFieldEditable(column), c.cost) << c.column;
        EXPECT_EQ(budget->isFieldEditable(column), c.budget) << c.column;
    }
    // The dates of an assignment of a summary task follow its children.
    build->setSummary(true);
    EXPECT_FALSE(work->isFieldEditable(QStringLiteral("PLAssignmentFinish")));
    EXPECT_TRUE(work->isFieldEditable(QStringLiteral("PLAssignmentWork")));
}

TEST_F(AssignmentFields, RemainingWorkAndOvertimeSplitAsDoneOrToDo)
{
    struct Case
    {
        const char* column;
        double work, actualWork, overtime, actualOvertime, value;
        double expectedWork, expectedActualWork, expectedOvertime, expectedActualOvertime;
    };
    // The new remaining work is set against what is left now, 480 - 240 = 240. At 100 the total
    // stays and more counts as done: 480 - 100 = 380. At 300 the work done stays and the total
    // grows: 240 + 300 = 540.
    const Case cases[] = {
        { "PLAssignmentRemainingWork", 480, 240, 0, 0, 100, 480, 380, 0, 0 },
        { "PLAssignmentRemainingWork", 480, 240, 0, 0, 300, 540, 240, 0, 0 },
    };
    for (const Case& c : cases) {
        const PLResourceType W = PLResourceType::Work;
        // An edit to the work already set returns false, so an equal value counts as success too.
        ASSERT_TRUE(edit(*work, QStringLiteral("PLAssignmentWork"), workText(c.work, W)) || work->work() == c.work);
        edit(*work, QStringLiteral("PLAssignmentActualWork"), c.actualWork);
        const bool overtime = c.overtime > 0;
        // The overtime split reads only the two overtime values.
        work->setOvertimeWork(c.overtime);
        work->setActualOvertimeWork(c.actualOvertime);
        if (!overtime) {
            ASSERT_DOUBLE_EQ(work->work(), c.work) << c.column;
            ASSERT_DOUBLE_EQ(work->actualWork(), c.actualWork) << c.column;
        }
        ASSERT_DOUBLE_EQ(work->overtimeWork(), c.overtime) << c.column;
        ASSERT_DOUBLE_EQ(work->actualOvertimeWork(), c.actualOvertime) << c.column;
        ASSERT_TRUE(edit(*work, QLatin1String(c.column), c.value)) << c.column;
        if (!overtime) {
            EXPECT_DOUBLE_EQ(work->work(), c.expectedWork) << c.column << c.value;
            EXPECT_DOUBLE_EQ(work->actualWork(), c.expectedActualWork) << c.column << c.value;
        }
        EXPECT_DOUBLE_EQ(work->overtimeWork(), c.expectedOvertime) << c.column << c.value;
        EXPECT_DOUBLE_EQ(work->actualOvertimeWork(), c.expectedActualOvertime) << c.column << c.value;
    }
}

TEST_F(AssignmentFields, RemainingOvertimeSplitsAsDoneOrToDo)
{
    const PLResourceType W = PLResourceType::Work;
    struct Case
    {
        double value;
        double expectedOvertime, expectedActualOvertime;
    };
    // Overtime 120 of which 60 done: 90 more to do raises the overtime, 30 counts more of it as done.
    const Case cases[] = { { 90, 150, 60 }, { 30, 120, 90 } };
    for (const Case& c : cases) {
        // The loop at the end undoes until the stack is empty, so older steps have to go before
        // the snapshot is taken.
        undo()->removeAllActions();
        const QVariantMap before = state();
        ASSERT_TRUE(edit(*work, QStringLiteral("PLAssignmentOvertimeWork"), workText(120, W)));
        // Overtime is done along with the work done.
        ASSERT_TRUE(edit(*work, QStringLiteral("PLAssignmentActualWork"), workText(480, W)));
        // The actual work may already have brought the overtime done to 60, in which case this
        // edit changes nothing and returns false; the asserts below check the starting point
        // instead.
        edit(*work, QStringLiteral("PLAssignmentActualOvertimeWork"), workText(60, W));
        ASSERT_DOUBLE_EQ(work->overtimeWork(), 120);
        ASSERT_DOUBLE_EQ(work->actualOvertimeWork(), 60);
        // With 120 of overtime and 60 done, 60 are left. A value of 90 is more, so the overtime
        // becomes 60 + 90 = 150; a value of 30 is less, so the part done becomes 120 - 30 = 90.
        ASSERT_TRUE(edit(*work, QStringLiteral("PLAssignmentRemainingOvertimeWork"), workText(c.value, W)));
        EXPECT_DOUBLE_EQ(work->overtimeWork(), c.expectedOvertime) << c.value;
        EXPECT_DOUBLE_EQ(work->actualOvertimeWork(), c.expectedActualOvertime) << c.value;
        while (undo()->canUndo())
            undo()->undo();
        EXPECT_SAME_ASSIGNMENT_STATE(before, state());
    }
}

TEST_F(AssignmentFields, TheWorkBudgetOfAWorkBudgetResourceOnTheProjectSummaryTask)
{
    const auto staff = appendResource(project, QStringLiteral("Staff"), PLResourceType::Work);
    // The flag is set before the assignment is made, so the row belongs to a budget resource from
    // the start. Staff is a work resource, and its row takes a work budget, here 4800 minutes or
    // 80 hours.
    staff->setBudget(true);
    const auto staffBudget = assign(*project.projectTask(), *staff, 1.0);
    settleProject(project);
    undo()->removeAllActions();
    const PLResourceType W = PLResourceType::Work;
    EXPECT_TRUE(staffBudget->isFieldEditable(QStringLiteral("PLAssignmentWorkBudget")));
    EXPECT_FALSE(staffBudget->isFieldEditable(QStringLiteral("PLAssignmentWork")));
    const QVariantMap before = state();
    ASSERT_TRUE(edit(*staffBudget, QStringLiteral("PLTaskWorkBudget"), workText(4800, W)));
    EXPECT_DOUBLE_EQ(staffBudget->workBudget(), 4800);
    EXPECT_EQ(staffBudget->valueForColumn(QStringLiteral("PLAssignmentWorkBudget")), workText(4800, W));
    undo()->undo();
    EXPECT_SAME_ASSIGNMENT_STATE(before, state());
}

TEST_F(AssignmentFields, UnitsTextKeepsTheAccrualAndTheSameUnitsAreRefused)
{
    // Units are stored as a factor, 150% as 1.5, and a bare percentage leaves the accrual at 0.
    // Writing the same text again is no change and is refused.
    ASSERT_TRUE(edit(*work, QStringLiteral("PLAssignmentUnits"), QStringLiteral("150%")));
    EXPECT_DOUBLE_EQ(work->units(), 1.5);
    EXPECT_EQ(work->unitAccrual(), 0);
    EXPECT_FALSE(edit(*work, QStringLiteral("PLAssignmentUnits"), QStringLiteral("150%")));
}

TEST_F(AssignmentFields, ProgressRedirectsStartAndFinishToTheActualDates)
{
    // With work done, a new start moves the actual start.
    work->setActualWork(120);
    // With an actual start at 8 and 120 minutes done, the edit to 9 must land in the actual start,
    // and no question may come up.
    work->setActualStart(at(0, 8));
    ASSERT_TRUE(edit(*work, QStringLiteral("PLAssignmentStart"), dateValue(at(0, 9))));
    EXPECT_EQ(work->actualStart(), at(0, 9));
    EXPECT_TRUE(messages.messages.isEmpty());

    // A complete assignment's finish is its actual finish.
    work->setActualWork(work->work());
    // The actual work now equals the work, which is what sends an edit of the finish to the actual
    // finish.
    ASSERT_TRUE(edit(*work, QStringLiteral("PLAssignmentFinish"), dateValue(at(1, 16))));
    EXPECT_EQ(work->actualFinish(), at(1, 16));
}

TEST_F(AssignmentFields, NameCellsOfTheUsageViewsRenameTaskAndResource)
{
    // The resource usage view's name column on an assignment row is the task's name.
    ASSERT_TRUE(edit(*work, QStringLiteral("PLResourceName"), QStringLiteral("Frame")));
    EXPECT_EQ(build->name(), QStringLiteral("Frame"));
    undo()->undo();
    EXPECT_EQ(build->name(), QStringLiteral("Build"));
    // The same name is refused.
    EXPECT_FALSE(edit(*work, QStringLiteral("PLAssignmentName"), QStringLiteral("Build")));
}

TEST_F(AssignmentFields, TheEditedResourceNameCallsTheHandlerOnce)
{
    struct Delegate : PLAssignmentEditingDelegate
    {
        void assignment(PLAssignment&, const QString& column) override { columns.append(column); }
        QStringList columns;
    } delegate;
    // The assign-resources dialog's row without a resource takes a new name.
    auto row = PLAssignment::assignmentWithProject(&project, build.get(), nullptr);
    // The row calls the delegate during later edits. The delegate is declared before the row, so
    // it is destroyed after it.
    row->setEditingDelegate(&delegate);
    ASSERT_TRUE(edit(*row, QStringLiteral("PLAssignmentEditedResourceName"), QStringLiteral("Carl")));
    EXPECT_EQ(delegate.columns, QStringList { QStringLiteral("PLAssignmentEditedResourceName") });
    EXPECT_FALSE(row->resource());
    ASSERT_TRUE(edit(*row, QStringLiteral("PLAssignmentEditedUnits"), QStringLiteral("50%")));
    EXPECT_EQ(delegate.columns.size(), 2);
    // With a resource the resource takes the name; the edit's handler still hears once.
    EXPECT_TRUE(edit(*work, QStringLiteral("PLAssignmentEditedResourceName"), QStringLiteral("Annie")));
    EXPECT_EQ(work->resource()->name(), QStringLiteral("Annie"));
    // The usage view's name cell on an assignment row renames the resource, as one undo step.
    EXPECT_TRUE(edit(*work, QStringLiteral("PLAssignmentNameForDisclosure"), QStringLiteral("Anya")));
    EXPECT_EQ(work->resource()->name(), QStringLiteral("Anya"));
    // Goes back to Annie and not to Anna, which shows that the two renames are separate steps.
    undo()->undo();
    EXPECT_EQ(work->resource()->name(), QStringLiteral("Annie"));
}

TEST_F(AssignmentFields, ReplaysSkipValidationButStoreNoNonFiniteValue)
{
    // With this flag on, a write counts as a replay and skips validation, but the check for finite
    // numbers still holds: infinity is refused and the old cost stays. The flag has to go off
    // again before an ordinary edit of this row.
    cost->setIsUndo(true);
    EXPECT_FALSE(
        cost->setValue(std::numeric_limits<double>::infinity(), QStringLiteral("PLAssignmentCost"), false, false, {}));
    EXPECT_TRUE(std::isfinite(cost->cost()));
    // A replayed value the validation would refuse is taken.
    EXPECT_TRUE(cost->setValue(QStringLiteral("not typed"), QStringLiteral("PLAssignmentNotes"), false, false, {}));
    cost->setIsUndo(false);
    EXPECT_EQ(cost->notes(), QStringLiteral("not typed"));

    // A replay of the first image set removes the image again.
    auto picture = std::make_shared<PLImage>(QImage(2, 2, QImage::Format_ARGB32));
    ASSERT_TRUE(edit(*work, QStringLiteral("PLAssignmentImage"), QVariant::fromValue(picture)));
    // The undo replays the old value, which is no image, and has to clear the field without
    // raising a question.
    undo()->undo();
    EXPECT_FALSE(work->image());
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(AssignmentFields, TheRowHeightEntrySetsValueAndHeightWithOneUndoStep)
{
    const QString table = QStringLiteral("PLTaskUsageTable");
    const QString view = QStringLiteral("PLTaskUsageView");
    NotificationRecorder recorder(PLAssignmentDidChange, &document);
    // The value goes in under the task's column name and lands in the assignment's notes. Setting
    // value and height together sends one notification.
    work->setValueRowHeight(QStringLiteral("Long\nnotes"), 40, QStringLiteral("PLTaskNotes"), table, view, true, true);
    EXPECT_EQ(work->notes(), QStringLiteral("Long\nnotes"));
    EXPECT_EQ(work->rowHeightForTable(table, view), 40);
    EXPECT_EQ(recorder.count(), 1);
    undo()->undo();
    EXPECT_TRUE(work->notes().isEmpty());
    // A refused value leaves the height.
    work->setValueRowHeight(QStringLiteral("x"), 60, QStringLiteral("PLAssignmentWork"), table, view, true, true);
    // Still 40 although the undo above took the notes back: that step covers the value and leaves
    // the height. The text x is no valid work, so the height of 60 is not stored.
    EXPECT_EQ(work->rowHeightForTable(table, view), 40);
}
