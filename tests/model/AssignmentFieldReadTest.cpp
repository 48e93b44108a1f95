/*
 * Checks how an assignment row answers for a column, as a typed value and as display text. A
 * column name, which may carry a task or resource prefix, is mapped to the assignment's field, and
 * the kind of row (work, material, cost or budget) then decides whether there is a value. An
 * invalid QVariant stands for nothing to show, while the text form gives an empty but non-null
 * string. The tables take many expected values from the fixture before the loops run, so changes
 * to the fixture belong above them.
 */
#include "AssignmentFieldsTestSupport.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/fields/PLAssignmentFields.h"
#include "platform/PLLocalizedString.h"

#include <QCoreApplication>

namespace {

// The argument picks the word: true gives the text for Yes and false the one for No. Going through
// the localized strings keeps the expected text independent of the language.
QString localizedYes(bool flag)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), flag ? QStringLiteral("Yes") : QStringLiteral("No"));
}

} // namespace

// A row can be asked with task or resource names: PLTaskWork and PLResourceWork must both reach
// PLAssignmentWork. EntryNotes has no such prefix and maps to itself.
TEST_F(AssignmentFields, TaskAndResourceIdentifiersNameTheAssignmentsField)
{
    struct Case
    {
        const char* column;
        const char* assignmentColumn;
    };
    const Case cases[] = {
        { "PLTaskWork", "PLAssignmentWork" },
        { "PLResourceWork", "PLAssignmentWork" },
        { "PLTaskNameForDisclosure", "PLAssignmentNameForDisclosure" },
        { "PLResourceName", "PLAssignmentName" },
        { "PLTaskStart", "PLAssignmentStart" },
        { "PLResourceCompleteTrought", "PLAssignmentCompleteTrought" },
        { "EntryNotes", "EntryNotes" },
    };
    for (const Case& c : cases) {
        const PLAssignmentFieldKey* key = assignmentFieldKeyForColumn(QLatin1String(c.column));
        // The lookup gives a null pointer for a column that is no assignment field, so the test
        // stops here before key is dereferenced.
        ASSERT_TRUE(key) << c.column;
        EXPECT_EQ(key->column, QLatin1String(c.assignmentColumn)) << c.column;
        EXPECT_EQ(
            work->valueForColumn(QLatin1String(c.column)), work->valueForColumn(QLatin1String(c.assignmentColumn)))
            << c.column;
    }
    // Custom columns are no assignment field: each entry keeps its own value under them.
    EXPECT_FALSE(assignmentFieldKeyForColumn(QStringLiteral("PLTaskCustomColumnText3")));
    EXPECT_FALSE(assignmentFieldKeyForColumn(QStringLiteral("PLAssignmentNoSuchField")));
}

TEST_F(AssignmentFields, ReadsEveryKindOfValueForTheThreeResourceTypes)
{
    // These figures feed the derived columns: with 60 minutes of overtime, 30 of them done, the
    // remaining overtime is 60 - 30 = 30 and the regular work is the whole work less 60.
    work->setOvertimeWork(60);
    work->setActualOvertimeWork(30);
    work->setActualOvertimeCost(12.5);
    work->setOvertimeCost(40);
    // An empty text and an invalid QVariant are different answers: a cost row gives an empty text
    // for its work, but no value at all for its actual overtime work.
    const QString none;
    struct Case
    {
        PLAssignment* assignment;
        const char* column;
        QVariant expected;
    };
    const PLResourceType W = PLResourceType::Work;
    // Raw names carry PLN and a number in front of the name itself. For the resource's name the
    // number is 1000 plus the task's outline level, so level 1 gives PLN1001. The display text has
    // the bare name.
    const Case cases[] = {
        { work.get(), "PLAssignmentId", QVariant::fromValue<qlonglong>(0) },
        { work.get(), "EntryId", QVariant() },
        { work.get(), "PLAssignmentUid", QVariant::fromValue<qlonglong>(work->uid()) },
        { work.get(), "PLAssignmentName", QStringLiteral("PLN1001Build") },
        { work.get(), "PLAssignmentNameForDisclosure", QStringLiteral("PLN%1Anna").arg(build->outlineLevel() + 1000) },
        { work.get(), "PLAssignmentGuid", work->guid() },
        { work.get(), "PLAssignmentTaskGuid", build->guid() },
        { work.get(), "PLAssignmentResourceGuid", anna->guid() },
        { work.get(), "PLAssignmentProjectGuid", project.guid() },
        { work.get(), "PLAssignmentStart", dateValue(work->start()) },
        { work.get(), "PLAssignmentFinish", dateValue(work->finish()) },
        { work.get(), "PLAssignmentActualStart", QVariant() },
        { work.get(), "PLAssignmentWork", workText(work->work(), W) },
        { work.get(), "PLAssignmentOvertimeWork", workText(60, W) },
        { work.get(), "PLAssignmentActualOvertimeWork", workText(30, W) },
        { work.get(), "PLAssignmentRegularWork", workText(work->work() - 60, W) },
        { work.get(), "PLAssignmentRemainingOvertimeWork", workText(30, W) },
        { work.get(), "PLAssignmentActualOvertimeCost", 12.5 },
        { work.get(), "PLAssignmentOvertimeCost", 40.0 },
        { work.get(), "PLAssignmentUnits", QStringLiteral("100%") },
        { work.get(), "PLAssignmentPercentWorkComplete", 0.0 },
        { work.get(), "PLAssignmentCostRateTable", QVariant::fromValue<qulonglong>(0) },
        { work.get(), "PLAssignmentWorkContour", QVariant::fromValue<qlonglong>(0) },
        { work.get(), "PLAssignmentDurationString", QVariant() },
        { work.get(), "PLAssignmentType", QVariant() },
        { work.get(), "PLAssignmentTaskName", QVariant() },
        { work.get(), "PLAssignmentResume", QVariant() },
        { work.get(), "PLAssignmentStop", QVariant() },
        { work.get(), "PLAssignmentWorkBudget", QVariant() },
        { work.get(), "PLAssignmentEditedResourceName", QStringLiteral("Anna") },
        { work.get(), "PLAssignmentDefaultResourceName",
            PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("EnterOrSelectResource")) },
        { material.get(), "PLAssignmentWork", workText(material->work(), PLResourceType::Material, "t") },
        { material.get(), "PLAssignmentOvertimeWork", QVariant() },
        { material.get(), "PLAssignmentRegularWork", QVariant() },
        { material.get(), "PLAssignmentUnits", material->unitString() },
        { cost.get(), "PLAssignmentCost", 250.0 },
        { cost.get(), "PLAssignmentWork", none },
        { cost.get(), "PLAssignmentEditedWork", QVariant() },
        { cost.get(), "PLAssignmentActualOvertimeWork", QVariant() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.assignment->valueForColumn(QLatin1String(c.column)), c.expected) << c.column;
}

// The resume and complete-through dates can be stored early but stay hidden while no work is done;
// 240 minutes of actual work bring them out without the dates being set again.
TEST_F(AssignmentFields, ProgressDatesShowOnlyWithActualWork)
{
    work->setCompleteThrough(at(0, 12));
    work->setResume(at(0, 13));
    EXPECT_FALSE(work->valueForColumn(QStringLiteral("PLAssignmentResume")).isValid());
    EXPECT_FALSE(work->valueForColumn(QStringLiteral("PLAssignmentStop")).isValid());
    EXPECT_TRUE(work->stringValueForColumn(QStringLiteral("PLAssignmentStop"), 0).isEmpty());
    work->setActualWork(240);
    EXPECT_EQ(work->valueForColumn(QStringLiteral("PLAssignmentResume")), dateValue(at(0, 13)));
    EXPECT_EQ(work->valueForColumn(QStringLiteral("PLAssignmentCompleteTrought")), dateValue(at(0, 12)));
    EXPECT_FALSE(work->stringValueForColumn(QStringLiteral("PLAssignmentResume"), 0).isEmpty());
}

TEST_F(AssignmentFields, ABudgetRowShowsOnlyItsBudgetsNamesAndEarnedValue)
{
    // On a budget row, ordinary columns such as cost, start and units answer with an invalid
    // QVariant and not with zero.
    fund->setBudget(true);
    budget->setCostBudget(5000);
    EXPECT_EQ(budget->valueForColumn(QStringLiteral("PLAssignmentCostBudget")), 5000.0);
    EXPECT_FALSE(budget->valueForColumn(QStringLiteral("PLAssignmentCost")).isValid());
    EXPECT_FALSE(budget->valueForColumn(QStringLiteral("PLAssignmentStart")).isValid());
    EXPECT_FALSE(budget->valueForColumn(QStringLiteral("PLAssignmentUnits")).isValid());
    EXPECT_TRUE(budget->valueForColumn(QStringLiteral("PLAssignmentCPI")).isValid());
    EXPECT_EQ(budget->valueForColumn(QStringLiteral("PLAssignmentId")), QVariant::fromValue<qlonglong>(0));
    EXPECT_TRUE(budget->valueForColumn(QStringLiteral("PLAssignmentName")).isValid());
    EXPECT_EQ(budget->valueForColumn(QStringLiteral("PLAssignmentEditedResourceName")), QStringLiteral("Fund"));
    // Fund holds a cost budget. A work budget has a value on the row of a budget resource of the
    // work type.
    EXPECT_FALSE(budget->valueForColumn(QStringLiteral("PLAssignmentWorkBudget")).isValid());
    EXPECT_EQ(budget->stringValueForColumn(QStringLiteral("PLAssignmentCostBudget"), 0),
        project.sharedCurrencyFormatter().stringFromNumber(5000));
    // A cost budget only on the project summary task.
    EXPECT_FALSE(cost->valueForColumn(QStringLiteral("PLAssignmentCostBudget")).isValid());
}

TEST_F(AssignmentFields, CustomColumnsKeepTheAssignmentsOwnValue)
{
    build->setCustomColumnValue(QStringLiteral("task"), QStringLiteral("PLTaskCustomColumnText3"));
    // The task has a text under the same key, yet the row must not fall back on it; its own value
    // is still unset.
    EXPECT_FALSE(work->valueForColumn(QStringLiteral("PLTaskCustomColumnText3")).isValid());
    ASSERT_TRUE(edit(*work, QStringLiteral("PLTaskCustomColumnText3"), QStringLiteral("row")));
    EXPECT_EQ(work->valueForColumn(QStringLiteral("PLTaskCustomColumnText3")), QStringLiteral("row"));
    EXPECT_EQ(build->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnText3")), QStringLiteral("task"));
    // The same value again changes nothing, and the caller hears so.
    EXPECT_FALSE(edit(*work, QStringLiteral("PLTaskCustomColumnText3"), QStringLiteral("row")));
    // A single undo is enough because the refused edit recorded no step. It must bring back an
    // invalid value, as before the first edit, and not an empty text.
    undo()->undo();
    EXPECT_FALSE(work->valueForColumn(QStringLiteral("PLTaskCustomColumnText3")).isValid());
    undo()->redo();
    EXPECT_EQ(work->valueForColumn(QStringLiteral("PLTaskCustomColumnText3")), QStringLiteral("row"));
}

TEST_F(AssignmentFields, TextsOfTheColumns)
{
    work->setOvertimeCost(40);
    work->setActualOvertimeCost(12.5);
    // This setter takes percent points, 37 for 37%, whereas an edit of the column takes a
    // fraction, 0.5 for 50%.
    work->setPercentWorkComplete(37);
    const auto currency = [this](double amount) { return project.sharedCurrencyFormatter().stringFromNumber(amount); };
    // Dates as the current view shows them: with the time of day, or without.
    const auto dateText = [this](PLDateTime date) {
        return project.showsDatesWithTime() ? project.longDateString(date) : project.shortDateString(date);
    };
    struct Case
    {
        PLAssignment* assignment;
        const char* column;
        QString expected;
    };
    // A text can exist where the raw value is invalid: EntryId reads as 0 here. An unknown column
    // gives an empty text.
    const Case cases[] = {
        { work.get(), "PLAssignmentId", QStringLiteral("0") },
        { work.get(), "EntryId", QStringLiteral("0") },
        { work.get(), "PLAssignmentUid", QString::number(work->uid()) },
        { work.get(), "PLTaskWork", workText(work->work(), PLResourceType::Work) },
        { work.get(), "PLResourceName", QStringLiteral("Build") },
        { work.get(), "PLTaskNameForDisclosure", QStringLiteral("Anna") },
        { work.get(), "PLAssignmentActualOvertimeCost", currency(12.5) },
        { work.get(), "PLAssignmentOvertimeCost", currency(40) },
        { work.get(), "PLAssignmentPercentWorkComplete", QStringLiteral("37%") },
        { work.get(), "PLAssignmentOverAllocated", localizedYes(false) },
        { work.get(), "PLAssignmentStart", dateText(work->start()) },
        { work.get(), "PLAssignmentActualFinish", QString() },
        { work.get(), "PLAssignmentDurationString", QString() },
        { work.get(), "PLAssignmentUnits", QStringLiteral("100%") },
        { work.get(), "PLAssignmentNoSuchField", QString() },
        { material.get(), "PLAssignmentOvertimeWork", QString() },
        { material.get(), "PLAssignmentRegularWork", QString() },
        { cost.get(), "PLAssignmentCost", currency(250) },
        { cost.get(), "PLAssignmentCVPercent", QStringLiteral("0%") },
    };
    for (const Case& c : cases) {
        const QString text = c.assignment->stringValueForColumn(QLatin1String(c.column), 0);
        EXPECT_EQ(text, c.expected) << c.column;
        // A null QString and an empty one compare equal in Qt, so the line above would accept a
        // null text; this check does not.
        EXPECT_FALSE(text.isNull()) << c.column << ": never nil";
    }
    // The actual finish is written as the actual start is.
    work->setActualStart(at(0, 8));
    // The actual dates are set only after the loop, because a row of the table expects the actual
    // finish to be empty.
    work->setActualFinish(at(1, 17));
    EXPECT_EQ(work->stringValueForColumn(QStringLiteral("PLAssignmentActualFinish"), 0), dateText(at(1, 17)));
    EXPECT_EQ(work->stringValueForColumn(QStringLiteral("PLAssignmentActualStart"), 0), dateText(at(0, 8)));
}

TEST_F(AssignmentFields, AssignmentsTravelUnderTheirOwnPasteboardType)
{
    // The same single type is used both ways, so a row that was written can be read back. Only the
    // ending of the type's name is checked; what comes before it is left open.
    EXPECT_EQ(PLAssignment::readableTypesForPasteboard(), QStringList { PLAssignmentPBoardType });
    EXPECT_EQ(work->writableTypesForPasteboard(), QStringList { PLAssignmentPBoardType });
    EXPECT_TRUE(PLAssignmentPBoardType.endsWith(QStringLiteral(".AssignmentPBoardType")));
}
