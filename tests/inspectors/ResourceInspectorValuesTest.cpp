/*
 * Checks what a resource inspector derives from its selection: merged values, enabled controls,
 * the calendar list and the number inside a rate text. The fixture adds resources to a fresh
 * project and hands them to merge, which leaves a value empty where the resources differ. Enabling
 * works on such merged values alone, so its test fills them in by hand and needs no resources. The
 * calendar and rate tests call their static functions directly on the project.
 */
#include "foundation/PLCalendar.h"
#include "inspectors/PLResourceInspectorValues.h"
#include "model/ProjectTestSupport.h"
#include "model/assignments/PLAssignment.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

class ResourceInspectorValues : public ::testing::Test
{
public:
    std::shared_ptr<PLResource> add(const char* name, PLResourceType type)
    {
        auto resource = appendResource(project, QString::fromLatin1(name), type);
        resource->setIsNull(false);
        return resource;
    }
    // Passes raw pointers on; the caller's shared pointers keep the resources alive during the
    // call.
    PLResourceSelectionValues merge(const QList<std::shared_ptr<PLResource>>& resources)
    {
        QList<const PLResource*> list;
        for (const auto& resource : resources)
            list.append(resource.get());
        return PLResourceInspectorValues::merge(list, project);
    }
    // Each call adds a new task to carry the assignment, so assigning twice gives two tasks called
    // Build.
    void assign(PLResource& resource)
    {
        auto task = appendTask(project, QStringLiteral("Build"));
        project.addAssignment(PLAssignment::assignmentWithProject(&project, task.get(), &resource));
    }

    PLDocument document;
    PLProject& project = *document.project();
};

} // namespace

TEST_F(ResourceInspectorValues, SharedValuesSurviveAndDifferencesAreDropped)
{
    auto anna = add("Anna", PLResourceType::Work);
    auto bert = add("Bert", PLResourceType::Work);
    // Both get 40 per hour and the same city, which have to survive the merge. Only Bert gets an
    // overtime rate and 0.5 units, so those two values have to drop out.
    anna->setStandardRate(PLResource::convertRate(40, PLRateFormat::PerHour, &project));
    bert->setStandardRate(PLResource::convertRate(40, PLRateFormat::PerHour, &project));
    bert->setOvertimeRate(PLResource::convertRate(60, PLRateFormat::PerHour, &project));
    anna->setCity(QStringLiteral("Bern"));
    bert->setCity(QStringLiteral("Bern"));
    bert->setMaxUnits(0.5);

    const PLResourceSelectionValues one = merge({ anna });
    EXPECT_EQ(one.name, QStringLiteral("Anna"));
    EXPECT_EQ(one.type, PLResourceType::Work);
    // Anna's units were never set, so 1.0 is what a new resource carries; against Bert's 0.5 it
    // becomes empty below.
    EXPECT_EQ(one.maxUnits, 1.0);
    EXPECT_EQ(one.calendarIndex, 0);
    EXPECT_TRUE(one.noAssignments);

    const PLResourceSelectionValues both = merge({ anna, bert });
    EXPECT_FALSE(both.name);
    EXPECT_EQ(both.type, PLResourceType::Work);
    // An empty optional is not equal to false, so this also proves that the budget value is
    // present. The bare EXPECT_FALSE checks around it test for an empty value instead.
    EXPECT_EQ(both.budget, false);
    EXPECT_FALSE(both.maxUnits);
    EXPECT_EQ(both.standardRateText, one.standardRateText);
    EXPECT_FALSE(both.overtimeRateText);
    EXPECT_EQ(both.city, QStringLiteral("Bern"));
    EXPECT_EQ(both.calendarIndex, 0);
    // One assigned resource is enough to clear the flag for the whole selection, while Anna alone
    // keeps it.
    assign(*bert);
    EXPECT_FALSE(merge({ anna, bert }).noAssignments);
    EXPECT_TRUE(merge({ anna }).noAssignments);
}

TEST_F(ResourceInspectorValues, EnablingFollowsTypeBudgetAssignmentsAndSelectionSize)
{
    struct Case
    {
        const char* what;
        // An empty type or budget stands for a selection whose resources differ in it.
        std::optional<PLResourceType> type;
        std::optional<bool> budget;
        bool noAssignments;
        int64_t count;
        // typeAndBudget, materialLabel, maxUnits, calendar, workingTime, rateAndCost, overtime, costRates, contact
        std::array<bool, 9> on;
    };
    using T = PLResourceType;
    // Each row is best read against the first one. A budget resource loses units, rates and cost
    // tables but keeps calendar and working time; an existing assignment locks only type and
    // budget. With mixed types the material label stays on, although a plain work resource has it
    // off.
    const Case cases[] = {
        { "work", T::Work, false, true, 1, { true, false, true, true, true, true, true, true, true } },
        { "material", T::Material, false, true, 1, { true, true, false, false, false, true, false, true, false } },
        { "cost", T::Cost, false, true, 1, { true, false, false, false, false, false, false, false, false } },
        { "budget work", T::Work, true, true, 1, { true, false, false, true, true, false, false, false, true } },
        { "with assignments", T::Work, false, false, 1, { false, false, true, true, true, true, true, true, true } },
        { "mixed types", std::nullopt, false, true, 2,
            { true, true, false, false, false, false, false, false, false } },
        { "mixed budget", T::Work, std::nullopt, true, 2,
            { true, false, false, true, false, false, false, false, true } },
        // Two work resources: one working time and one set of tables only.
        { "two work", T::Work, false, true, 2, { true, false, true, true, false, true, true, false, true } },
    };
    for (const Case& c : cases) {
        // Starts from default values in every round, so a result depends only on the four inputs
        // of its case.
        PLResourceSelectionValues values;
        values.type = c.type;
        values.budget = c.budget;
        values.noAssignments = c.noAssignments;
        values.count = c.count;
        const PLResourceInspectorEnabling on = PLResourceInspectorValues::enabling(values, true);
        // The order has to match that of Case::on, because the two arrays are compared position by
        // position.
        const std::array<bool, 9> got { on.typeAndBudget, on.materialLabel, on.maxUnits, on.calendar, on.workingTime,
            on.standardRateAndCostPerUse, on.overtimeRate, on.costRateTable, on.contact };
        EXPECT_EQ(got, c.on) << c.what;
        EXPECT_TRUE(on.name && on.accrual && on.initialsAndCode) << c.what;
    }
    PLResourceSelectionValues work;
    work.type = PLResourceType::Work;
    work.budget = false;
    work.count = 1;
    // The second argument can switch working time off by itself: the table passes true and has it
    // on for a single work resource, with or without assignments.
    EXPECT_FALSE(PLResourceInspectorValues::enabling(work, false).workingTime);
}

TEST_F(ResourceInspectorValues, CalendarItemsCarryTheirPlaceInTheWholeList)
{
    // A derived calendar between the project's own calendars and a further base calendar.
    const qsizetype before = project.calendars().size();
    auto derived = PLCalendar::createWithBaseCalendar(project.projectCalendar(), QStringLiteral("Anna"));
    project.addCalendar(derived);
    project.addCalendar(PLCalendar::createWithProject(&project, QStringLiteral("Night")));
    ASSERT_FALSE(project.calendars().at(before)->isBaseCalendar());
    const QList<PLInspectorPopupItem> items = PLResourceInspectorValues::calendarItems(&project);
    ASSERT_EQ(items.size(), before + 1);
    const qsizetype projectIndex = qsizetype(project.projectCalendarIndex());
    // Position and tag agree here because the skipped derived calendar comes later in the list.
    EXPECT_EQ(items.at(projectIndex).tag, projectIndex);
    EXPECT_TRUE(items.at(projectIndex).title.endsWith(QStringLiteral(" (Project)")));
    EXPECT_EQ(items.last().title, QStringLiteral("Night"));
    EXPECT_EQ(items.last().tag, before + 1);
    EXPECT_TRUE(PLResourceInspectorValues::calendarItems(nullptr).isEmpty());
}

TEST_F(ResourceInspectorValues, TheStepperReadsTheNumberOfARateText)
{
    project.setCurrencySymbol(QStringLiteral("$"));
    // Taken from the default locale instead of being written as a comma, so the case with 1234
    // follows the settings of the machine.
    const QString grouping = QLocale().groupSeparator();
    const struct
    {
        QString text;
        double number;
    } cases[] = {
        { QStringLiteral("$10.00/h"), 10 },
        { QStringLiteral(" $ 12.5 /d"), 12.5 },
        { QStringLiteral("$1") + grouping + QStringLiteral("234.00/h"), 1234 },
        { QString(), 0 },
        { QStringLiteral("/h"), 0 },
    };
    // Currency symbol, blanks and the unit after the slash are ignored, so " $ 12.5 /d" reads as
    // 12.5. A text without digits gives 0 and not an error.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(PLResourceInspectorValues::floatValueForRate(c.text, &project), c.number)
            << qPrintable(c.text);
}
