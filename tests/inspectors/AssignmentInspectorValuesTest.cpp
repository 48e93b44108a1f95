/*
 * Checks how the assignment inspector turns one or several selected assignments into field values
 * and decides which fields can be edited. The fixture builds one task holding an assignment of
 * each kind, then settles the project so that the computed values can be read. Tests pass
 * assignments through the fixture's merge, which gives a value object, and hand that object to
 * enabling, which gives the editing switches. An empty optional in the value object means that the
 * field is blank, either because the kind lacks it or because the selection disagrees. The last
 * test compares those values with the texts of the sheet's columns.
 */
#include "inspectors/PLAssignmentInspectorValues.h"
#include "model/AssignmentTestSupport.h"

#include <gtest/gtest.h>

namespace {

/// The task Build with assignments of Anna and Ben (work), Wood (material), Travel (cost) and Fund (a
/// budget work resource), and a second task Paint with Anna.
class AssignmentInspectorValues : public AssignmentInTask
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the lines below use the project, task and resource
        // that the fixture inherits.
        AssignmentInTask::SetUp();
        setTaskDays(2);
        ben = addResource(QStringLiteral("Ben"));
        carl = addResource(QStringLiteral("Carl"));
        wood = addTypedResource(QStringLiteral("Wood"), PLResourceType::Material);
        travel = addTypedResource(QStringLiteral("Travel"), PLResourceType::Cost);
        // Fund starts as an ordinary resource and becomes a budget one before it is assigned. It
        // keeps the work type, so the tests can tell budget handling from resource type.
        fund = addResource(QStringLiteral("Fund"));
        fund->setBudget(true);
        anna = assignInProject(*resource, 1.0);
        benOnTask = assignInProject(*ben, 0.5);
        woodOnTask = assignInProject(*wood, 2.0);
        travelOnTask = assignInProject(*travel, PLCostResourceUnits);
        fundOnTask = assignInProject(*fund, 1.0);
        // Settling comes after the last assignment, so the tests read dates, work and costs worked
        // out for the complete task.
        settleProject(project);
    }
    // Builds the list of const pointers that the tested merge takes. The list doesn't own the
    // assignments; the fixture's shared pointers keep them alive while a test runs.
    PLAssignmentSelectionValues merge(std::initializer_list<PLAssignment*> assignments)
    {
        QList<const PLAssignment*> list;
        for (PLAssignment* assignment : assignments)
            list.append(assignment);
        return PLAssignmentInspectorValues::merge(list, project);
    }

    // Carl gets no assignment in SetUp, which makes him the free resource in the resource list
    // test.
    std::shared_ptr<PLResource> ben, carl, wood, travel, fund;
    std::shared_ptr<PLAssignment> anna, benOnTask, woodOnTask, travelOnTask, fundOnTask;
};

} // namespace

TEST_F(AssignmentInspectorValues, TheResourceKindDecidesWhatIsShownAndEditable)
{
    struct Case
    {
        const char* what;
        PLAssignment* assignment;
        // Expected results for each kind. Most flags stand for both an editing switch and the
        // presence of a value; contour and costRate split these two for one field group.
        bool units, overtime, cost, contour, costRate, dates;
    };
    const Case cases[] = {
        { "work", anna.get(), true, true, false, true, true, true },
        { "material", woodOnTask.get(), true, false, false, true, true, true },
        { "cost", travelOnTask.get(), false, false, true, false, false, true },
        { "budget", fundOnTask.get(), false, false, false, false, false, false },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const PLAssignmentSelectionValues values = merge({ test.assignment });
        // The second argument is true here, with a single assignment, and the resource stays
        // editable for all four kinds, budget included. The tests with two assignments pass false.
        const PLAssignmentInspectorEnabling on = PLAssignmentInspectorValues::enabling(values, true);
        EXPECT_EQ(on.unitsAndWork, test.units);
        EXPECT_EQ(values.unitText.has_value(), test.units);
        EXPECT_EQ(on.overtime, test.overtime);
        EXPECT_EQ(values.overtimeText.has_value(), test.overtime);
        // Editing and showing differ for cost: Anna's cost is shown but locked, Travel's is shown
        // and editable, and Fund has neither. The presence check therefore uses the dates flag,
        // which is false just for the budget row.
        EXPECT_EQ(on.cost, test.cost);
        // Every kind shows its cost; only a cost resource's is typed.
        EXPECT_EQ(values.cost.has_value(), test.dates);
        EXPECT_EQ(on.contourAndCostRate, test.contour);
        EXPECT_EQ(values.costRateTable.has_value(), test.costRate);
        EXPECT_EQ(on.datesAndProgress, test.dates);
        EXPECT_EQ(values.start.has_value(), test.dates);
        EXPECT_TRUE(on.resource);
    }
}

TEST_F(AssignmentInspectorValues, SeveralAssignmentsKeepWhatTheyShareAndMarkTheRest)
{
    // Gives Anna a contour that differs from Ben's, so the merged contour must come out empty
    // while the untouched cost rate table still merges to 0.
    anna->setWorkContour(PLWorkContour(1));
    const PLAssignmentSelectionValues two = merge({ anna.get(), benOnTask.get() });
    EXPECT_FALSE(two.resourceName);
    // The mixed flag tells an empty name caused by disagreement from one that is simply absent.
    EXPECT_TRUE(two.resourceMixed);
    EXPECT_EQ(two.type, PLResourceType::Work);
    // Anna has 1.0 units and Ben 0.5, so there is no common text and unitsMixed is set instead.
    EXPECT_FALSE(two.unitText);
    EXPECT_TRUE(two.unitsMixed);
    EXPECT_FALSE(two.contour);
    EXPECT_EQ(two.costRateTable, 0);
    EXPECT_EQ(two.start, anna->start());
    EXPECT_FALSE(PLAssignmentInspectorValues::enabling(two, false).resource);

    // Work and cost resources share no type. Units, contour and cost are then all locked, since
    // each of them is editable for at most one of the two kinds.
    const PLAssignmentSelectionValues mixed = merge({ anna.get(), travelOnTask.get() });
    EXPECT_FALSE(mixed.type);
    EXPECT_TRUE(mixed.costTypeMark);
    EXPECT_FALSE(mixed.workText);
    const PLAssignmentInspectorEnabling mixedOn = PLAssignmentInspectorValues::enabling(mixed, false);
    EXPECT_FALSE(mixedOn.unitsAndWork);
    EXPECT_FALSE(mixedOn.contourAndCostRate);
    EXPECT_FALSE(mixedOn.cost);

    // Anna has a start and a percentage, but one budget assignment in the selection is enough to
    // blank both and to lock the dates.
    const PLAssignmentSelectionValues budget = merge({ anna.get(), fundOnTask.get() });
    EXPECT_TRUE(budget.budgetMark);
    EXPECT_FALSE(budget.start);
    EXPECT_FALSE(budget.percent);
    EXPECT_FALSE(PLAssignmentInspectorValues::enabling(budget, false).datesAndProgress);
}

TEST_F(AssignmentInspectorValues, TheResourceListOffersFreeResourcesOfTheKindAndTheOwnOne)
{
    const auto names = [](const QList<PLResource*>& list) {
        QStringList found;
        for (const PLResource* each : list)
            found << each->name();
        return found;
    };
    // Ben is left out because he already works on the task. Anna does too, but hers is the
    // assignment being edited, so her name must stay selectable. Carl is free.
    EXPECT_EQ(
        names(PLAssignmentInspectorValues::resourceList(project, PLResourceType::Work, false, task.get(), anna.get())),
        (QStringList { "Anna", "Carl" }));
    // With the budget argument true the same work type yields Fund alone, which the call above
    // didn't offer.
    EXPECT_EQ(names(PLAssignmentInspectorValues::resourceList(
                  project, PLResourceType::Work, true, task.get(), fundOnTask.get())),
        (QStringList { "Fund" }));
    EXPECT_EQ(names(PLAssignmentInspectorValues::resourceList(
                  project, PLResourceType::Material, false, task.get(), woodOnTask.get())),
        (QStringList { "Wood" }));
}

TEST_F(AssignmentInspectorValues, EachFieldShowsWhatTheSheetShowsForTheAssignment)
{
    // The sheet's text of a value: an empty cell and an empty text look alike.
    const auto sheetText = [](const PLAssignment& assignment, const char* column) {
        // Dates arrive here as QDateTime while the page holds a number, so they are converted
        // first and both sides compare as number texts.
        const QVariant value = assignment.valueForColumn(QString::fromLatin1(column));
        if (value.typeId() == QMetaType::QDateTime)
            return QString::number(dateTimeFromNSDate(value.toDateTime()));
        const QString text = value.toString();
        return text.isEmpty() ? QStringLiteral("(blank)") : text;
    };
    // Generic because the optionals hold different types. An empty optional becomes the same
    // marker as an empty cell.
    const auto pageText = [](const auto& value) {
        if (!value)
            return QStringLiteral("(blank)");
        const QString text = QVariant::fromValue(*value).toString();
        return text.isEmpty() ? QStringLiteral("(blank)") : text;
    };
    // Anna earns 50 an hour: two days cost 800; Wood costs 3 a unit.
    ASSERT_TRUE(resource->setValue(QStringLiteral("50/h"), QStringLiteral("PLResourceStandardRate"), false, false, {}));
    ASSERT_TRUE(wood->setValue(3.0, QStringLiteral("PLResourceStandardRate"), false, false, {}));
    ASSERT_TRUE(travelOnTask->setValue(120.0, QStringLiteral("PLAssignmentCost"), false, false, {}));
    settleProject(project);
    // Two days of 8 hours at 50 an hour: 16 × 50 = 800. This confirms that the rates took effect
    // before page and sheet are compared, as two blank costs would match as well.
    ASSERT_DOUBLE_EQ(anna->cost(), 800);
    ASSERT_GT(woodOnTask->cost(), 0);
    for (PLAssignment* assignment :
        { anna.get(), benOnTask.get(), woodOnTask.get(), travelOnTask.get(), fundOnTask.get() }) {
        SCOPED_TRACE(assignment->resource()->name().toStdString());
        const PLAssignmentSelectionValues v = merge({ assignment });
        const std::pair<const char*, QString> fields[] = {
            { "PLAssignmentUnits", pageText(v.unitText) },
            { "PLAssignmentWork", pageText(v.workText) },
            { "PLAssignmentOvertimeWork", pageText(v.overtimeText) },
            { "PLAssignmentCost", pageText(v.cost) },
            { "PLAssignmentWorkContour", pageText(v.contour) },
            { "PLAssignmentStart", pageText(v.start) },
            { "PLAssignmentFinish", pageText(v.finish) },
            { "PLAssignmentPercentWorkComplete", pageText(v.percent) },
        };
        for (const auto& [column, shown] : fields)
            EXPECT_EQ(shown.toStdString(), sheetText(*assignment, column).toStdString()) << column;
        // A cost resource has no rate table to choose; the others show theirs.
        if (assignment->resourceType() != PLResourceType::Cost) {
            // Fund passes this condition too, being of type work, so its missing rate table must
            // match a blank cell in the sheet.
            EXPECT_EQ(pageText(v.costRateTable).toStdString(),
                sheetText(*assignment, "PLAssignmentCostRateTable").toStdString());
        }
    }
}
