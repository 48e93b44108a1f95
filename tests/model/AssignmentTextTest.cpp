/*
 * Checks how assignment texts such as "Ann (50%)" turn into values and assignments, and how
 * amounts of work and units turn into text and back. The fixture builds a project with one task
 * and four resources of different kinds, which the tests look up by name. Parsing and its refusals
 * come first, then the factory that builds an assignment from the same texts, then the conversions
 * in both directions. Expected error messages are read from the string table, so the checks do not
 * depend on the language.
 */
#include "ProjectTestSupport.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLException.h"
#include "foundation/PLLocalizedNames.h"
#include "foundation/PLStringExtensions.h"
#include "model/assignments/PLAssignment.h"
#include "model/resources/PLResource.h"
#include "platform/PLLocalizedString.h"

#include <gtest/gtest.h>

namespace {

QString errorText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QString::fromLatin1(key));
}

// Sand carries the label "t" so that texts like "3 t/d" can be tried. Fee and Fund are both cost
// resources; the budget flag on Fund is what makes the factory treat them differently.
class AssignmentText : public ::testing::Test
{
protected:
    void SetUp() override
    {
        task = appendTask(project, QStringLiteral("T"));
        ann = addResource(QStringLiteral("Ann"), PLResourceType::Work);
        sand = addResource(QStringLiteral("Sand"), PLResourceType::Material);
        sand->setMaterialLabel(QStringLiteral("t"));
        fee = addResource(QStringLiteral("Fee"), PLResourceType::Cost);
        fund = addResource(QStringLiteral("Fund"), PLResourceType::Cost);
        fund->setBudget(true);
    }

    std::shared_ptr<PLResource> addResource(const QString& name, PLResourceType type)
    {
        return appendResource(project, name, type);
    }

    // Declared before the task and resources, so it is destroyed after the fixture's pointers to
    // them are released.
    PLProject project;
    std::shared_ptr<PLTask> task;
    std::shared_ptr<PLResource> ann, sand, fee, fund;
};

} // namespace

// The resource's type decides how the part in parentheses is read: a share for work, an amount
// with an optional accrual for material, a cost for a cost resource.
TEST_F(AssignmentText, ParsesNameAndUnits)
{
    const QString symbol = project.currencySymbol();
    struct Case
    {
        QString text;
        PLResource* resource;
        double units;
        int32_t accrual;
        double cost;
    };
    // The name matches without regard to case or outer blanks. A bare 150 on a work resource is a
    // percentage, giving 1.5, while 2.5 on a material stays 2.5. Blank or unreadable units fall
    // back to 1. The amount typed for Fee lands in cost, 1200 after the group separator is
    // dropped, and leaves units at 1.
    const QList<Case> cases {
        { QStringLiteral("Ann"), ann.get(), 1.0, 0, 0 },
        { QStringLiteral("ann (50%)"), ann.get(), 0.5, 0, 0 },
        { QStringLiteral("  Ann  (  ) "), ann.get(), 1.0, 0, 0 },
        { QStringLiteral("Ann (150)"), ann.get(), 1.5, 0, 0 },
        { QStringLiteral("Sand (3 t/d)"), sand.get(), 3.0, 3, 0 },
        { QStringLiteral("Sand (2.5)"), sand.get(), 2.5, 0, 0 },
        { QStringLiteral("Sand (many)"), sand.get(), 1.0, 0, 0 },
        { QStringLiteral("Fee (1,200 ") + symbol + QStringLiteral(")"), fee.get(), 1.0, 0, 1200 },
    };
    for (const Case& c : cases) {
        // New for each text, so a value left by the previous case cannot make this one pass.
        PLResourceStringValues values;
        QString error;
        ASSERT_TRUE(PLAssignment::parseResourceString(c.text, &project, &values, &error)) << c.text.toStdString();
        EXPECT_EQ(values.resource, c.resource) << c.text.toStdString();
        EXPECT_EQ(values.resourceId, c.resource->resourceId());
        EXPECT_DOUBLE_EQ(values.units, c.units) << c.text.toStdString();
        EXPECT_EQ(values.accrual, c.accrual) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(values.cost, c.cost) << c.text.toStdString();
    }
}

TEST_F(AssignmentText, RefusalsAppendTheirMessages)
{
    // Kept across the first two calls on purpose: the second refusal must add its message after a
    // line break and leave the first in place.
    QString message;
    PLResourceStringValues values;
    EXPECT_FALSE(PLAssignment::parseResourceString(QString(), &project, &values, &message));
    EXPECT_EQ(message, errorText("PLAssignmentEmptyResourceErrorMsg"));
    // A text that begins with a parenthesis is looked up whole.
    EXPECT_FALSE(PLAssignment::parseResourceString(QStringLiteral("(Ann)"), &project, &values, &message));
    EXPECT_EQ(message,
        errorText("PLAssignmentEmptyResourceErrorMsg") + QLatin1Char('\n')
            + errorText("PLAssignmentResourceNotFoundErrorMsg").arg(QStringLiteral("(Ann)")));
    // The message pointer may be null; the refusal is then told by the result alone, and no
    // resource is set.
    EXPECT_FALSE(PLAssignment::parseResourceString(QStringLiteral("Bob"), &project, &values, nullptr));
    EXPECT_EQ(values.resource, nullptr);
}

// A budget resource is accepted on the project summary task and refused on an ordinary one; a work
// resource is refused on the summary task.
TEST_F(AssignmentText, CreatesAssignmentsByResourceKind)
{
    const auto summary = project.projectTask();
    QString message;
    EXPECT_EQ(PLAssignment::assignmentWithProject(&project, task.get(), QStringLiteral("Fund"), &message), nullptr);
    EXPECT_EQ(message, errorText("PLAssignmentBudgetResourceErrorMsg"));
    // Refusals append to the message, so it has to be emptied before the next one is compared.
    message.clear();
    EXPECT_EQ(PLAssignment::assignmentWithProject(&project, summary.get(), QStringLiteral("Ann"), &message), nullptr);
    EXPECT_EQ(message, errorText("PLAssignmentProjectSummaryErrorMsg"));

    const auto budget
        = PLAssignment::assignmentWithProject(&project, summary.get(), QStringLiteral("Fund (500)"), nullptr);
    ASSERT_NE(budget, nullptr);
    EXPECT_DOUBLE_EQ(budget->cost(), 0) << "a budget is set on its own, not typed";

    // The typed 1000 becomes the cost, while both units values stay at the constant for cost
    // resources.
    const auto cost = PLAssignment::assignmentWithProject(&project, task.get(), QStringLiteral("Fee (1000)"), nullptr);
    ASSERT_NE(cost, nullptr);
    EXPECT_DOUBLE_EQ(cost->cost(), 1000);
    EXPECT_DOUBLE_EQ(cost->units(), PLCostResourceUnits);
    EXPECT_DOUBLE_EQ(cost->calcUnits(), PLCostResourceUnits);
    EXPECT_DOUBLE_EQ(cost->work(), 6);

    // The two fours are unrelated: units is the amount typed before the label, and unitAccrual is
    // the number that "w" stands for.
    const auto material
        = PLAssignment::assignmentWithProject(&project, task.get(), QStringLiteral("Sand (4 t/w)"), nullptr);
    ASSERT_NE(material, nullptr);
    EXPECT_DOUBLE_EQ(material->units(), 4);
    EXPECT_EQ(material->unitAccrual(), 4);
    EXPECT_EQ(material->task(), task.get());
    EXPECT_TRUE(task->assignments().isEmpty()) << "the caller adds it";
}

// Material work is held as 60 minutes per unit, so 180 reads "3 t" and 100 is 1.67 units, shown as
// "1.7". Cost resources have no work or units text.
TEST_F(AssignmentText, WorkAndUnitsAsText)
{
    // Work
    EXPECT_EQ(PLAssignment::workStringValue(180, &project, PLResourceType::Material, QStringLiteral("t")),
        QStringLiteral("3 t"));
    EXPECT_EQ(PLAssignment::workStringValue(100, &project, PLResourceType::Material, QString()), QStringLiteral("1.7"));
    EXPECT_EQ(PLAssignment::workStringValue(120, &project, PLResourceType::Work, QString()), QStringLiteral("2 h"));
    EXPECT_EQ(PLAssignment::workStringValue(120, &project, PLResourceType::Cost, QString()), QString());
    // A material text without a number counts as one unit, 60 minutes, whereas a work text without
    // one gives 0. A bare 2 on work means hours, 120 minutes, and "2 d" is two days of 480.
    const QList<std::tuple<QString, PLResourceType, double>> work {
        { QStringLiteral("3"), PLResourceType::Material, 180 }, { QStringLiteral("t"), PLResourceType::Material, 60 },
        { QStringLiteral("2"), PLResourceType::Work, 120 }, { QStringLiteral("2 d"), PLResourceType::Work, 960 },
        { QStringLiteral("x"), PLResourceType::Work, 0 }, { QStringLiteral("2"), PLResourceType::Cost, 0 }
    };
    for (const auto& [text, type, minutes] : work)
        EXPECT_DOUBLE_EQ(PLAssignment::workFromStringValue(text, &project, type), minutes) << text.toStdString();
    // Without a project the result is 0, even for a text that reads as 120 minutes with one.
    EXPECT_EQ(PLAssignment::workFromStringValue(QStringLiteral("2"), nullptr, PLResourceType::Work), 0);

    // Units
    EXPECT_EQ(PLAssignment::unitStringValue(0.5, 0, PLResourceType::Work, QString(), &project), QStringLiteral("50%"));
    EXPECT_EQ(PLAssignment::unitStringValue(3, 3, PLResourceType::Material, QStringLiteral("t"), &project),
        QStringLiteral("3 t/") + localizedDurationUnitName(3));
    EXPECT_EQ(
        PLAssignment::unitStringValue(2.5, 0, PLResourceType::Material, QString(), &project), QStringLiteral("2.5"));
    EXPECT_EQ(PLAssignment::unitStringValue(1, 0, PLResourceType::Cost, QString(), &project), QString());
    struct UnitCase
    {
        QString text;
        PLResourceType type;
        double units;
        int32_t accrual;
    };
    // An accrual is read from behind a slash, so "2 min" on a material is 2 units with accrual 0.
    // Text without a number gives 1 unit, but an empty text gives 0.
    const QList<UnitCase> units {
        { QStringLiteral("50%"), PLResourceType::Work, 0.5, 7 },
        { QStringLiteral("3 t/d"), PLResourceType::Material, 3, 3 },
        { QStringLiteral("1 t/mo"), PLResourceType::Material, 1, 5 },
        { QStringLiteral("2 min"), PLResourceType::Material, 2, 0 },
        // The word behind the slash names the accrual, not letters of the label.
        { QStringLiteral("10 sheets/w"), PLResourceType::Material, 10, 4 },
        { QStringLiteral("abc"), PLResourceType::Material, 1.0, 0 },
        { QString(), PLResourceType::Material, 0, 7 },
    };
    for (const UnitCase& c : units) {
        // A starting value that tells "not written" from "set to 0": the percentage and the empty
        // text must leave it at 7.
        int32_t accrual = 7;
        EXPECT_DOUBLE_EQ(PLAssignment::unitFromStringValue(c.text, &accrual, c.type, QString()), c.units)
            << c.text.toStdString();
        EXPECT_EQ(accrual, c.accrual) << c.text.toStdString();
    }
}
