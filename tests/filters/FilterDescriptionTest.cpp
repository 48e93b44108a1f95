/*
 * Tests filter descriptions, the sets of rules that decide if a task or a resource passes. A rule
 * joins a column, an operator and a value, which is a constant or another column; the filter
 * option says if all rules have to be met or if one is enough. The first test reads the filters
 * that a new project brings along, the next ones run entries with known fields through the rules,
 * and the rest covers values asked for and kept per view, naming, copying and restoring, and the
 * archive round trip.
 */
#include "filters/PLFilterDescription.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/ArchiveRoundTrip.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

/// A task whose fields are what the test puts into the map.
class FieldTask : public PLTask
{
public:
    // Fills the map and the task's own cost, percent complete and name from the same values, so
    // both ways of reading agree. A key missing from the map leaves 0 or an empty text in the
    // task.
    explicit FieldTask(const QVariantMap& values)
        : fields(values)
    {
        setIsNull(false);
        // The comparisons of the rules read the task's own fields; the searches read the cell values.
        setCost(values.value(QStringLiteral("PLTaskCost")).toDouble());
        setPercentComplete(values.value(QStringLiteral("PLTaskPercentComplete")).toLongLong());
        setName(values.value(QStringLiteral("PLTaskName")).toString());
    }
    QVariant valueForColumn(const QString& column) const override { return fields.value(column); }
    QVariantMap fields;
};

FieldTask taskWith(const char* column, const QVariant& value)
{
    return FieldTask({ { QLatin1String(column), value } });
}

// Makes a column outside any project. The title is empty and the widths and alignments are the
// same each time; the tests rely on the identifier.
PLColumnDescriptionPtr column(const char* identifier)
{
    return PLColumnDescription::columnDescriptionWithIdentifier(QLatin1String(identifier), QString(), false, 50, 50,
        1000, 50, PLTextAlignmentLeft, PLTextAlignmentLeft, PLFilterDataType::Text);
}

// A filter with one rule and the default option, under which all rules have to be met.
PLFilterDescription filterWithRule(const char* field, PLFilterOperator filterOperator, const QVariant& value)
{
    PLFilterDescription filter;
    filter.addRule(std::make_shared<PLFilterRuleItem>(column(field), filterOperator, value));
    return filter;
}

} // namespace

TEST(FilterDescription, NewProjectHasTheStandardFiltersOfBothKinds)
{
    PLProject project;
    const QStringList taskNames { "PLTaskFilterCompleted", "PLTaskFilterNotCompleted", "PLTaskFilterNotStarted",
        "PLTaskFilterUseResource", "PLTaskFilterCritical", "PLTaskFilterMilestones", "PLTaskFilterSummaries",
        "PLTaskFilterDateRange", "PLTaskFilterTaskRange", "PLTaskFilterEstimatedDuration",
        "PLTaskFilterCostsGreatherThan" };
    // These names are the keys of the project's filter maps, so their spelling matters as it
    // stands, "Greather" included.
    EXPECT_EQ(PLFilterDescription::standardTaskFilterNames(), taskNames);
    EXPECT_EQ(PLFilterDescription::standardResourceFilterNames().size(), 9);
    EXPECT_EQ(project.taskFilters().size(), 11);
    EXPECT_EQ(project.resourceFilters().size(), 9);
    for (const auto& filter : project.taskFilters()) {
        EXPECT_EQ(filter->filterType(), PLTaskFilterType) << filter->name().toStdString();
        EXPECT_FALSE(filter->isCustom());
        EXPECT_TRUE(filter->showSummaries());
        // The comparison is between pointers: a rule has to use the column object of the project's
        // own task columns, not an equal copy.
        for (const auto& rule : filter->rules())
            EXPECT_EQ(rule->columnDescription(),
                project.taskColumns()->columnWithIdentifier(rule->columnDescription()->identifier()));
    }
    for (const auto& filter : project.resourceFilters())
        EXPECT_EQ(filter->filterType(), PLResourceFilterType) << filter->name().toStdString();
    // Each standard filter shows a title of the string tables, never its key.
    PLLocalizedStringResetMissingKeys();
    for (const auto* filters : { &project.taskFilters(), &project.resourceFilters() }) {
        for (const auto& filter : *filters) {
            EXPECT_NE(filter->title(), filter->name());
            EXPECT_FALSE(filter->title().startsWith(QLatin1String("PL"))) << filter->title().toStdString();
        }
    }
    EXPECT_TRUE(PLLocalizedStringMissingKeys().isEmpty())
        << PLLocalizedStringMissingKeys().join(QLatin1Char(' ')).toStdString();
    const auto dates = project.taskFilters().value(QStringLiteral("PLTaskFilterDateRange"));
    EXPECT_TRUE(dates->needsParamEntry());
    EXPECT_EQ(dates->rules().size(), 2);
    EXPECT_FALSE(dates->rules().first()->value().isValid());

    // Any other name: a task filter of that name without rules.
    const auto other = PLFilterDescription::standardFilterWithName(QStringLiteral("Mine"), &project);
    EXPECT_EQ(other->filterType(), PLTaskFilterType);
    EXPECT_TRUE(other->rules().isEmpty());
}

TEST(FilterDescription, ProgressFiltersSplitTasksByPercentComplete)
{
    PLProject project;
    struct Case
    {
        const char* filter;
        int percent;
        bool passes;
    };
    // The percentages sit on both sides of the limits: 99 and 100 part completed from not
    // completed, and 1 is already enough to fail PLTaskFilterNotStarted.
    const Case cases[] = {
        { "PLTaskFilterCompleted", 100, true },
        { "PLTaskFilterCompleted", 99, false },
        { "PLTaskFilterNotCompleted", 99, true },
        { "PLTaskFilterNotCompleted", 100, false },
        { "PLTaskFilterNotStarted", 0, true },
        { "PLTaskFilterNotStarted", 1, false },
    };
    for (const Case& c : cases) {
        const auto task = taskWith("PLTaskPercentComplete", c.percent);
        EXPECT_EQ(project.taskFilters().value(QLatin1String(c.filter))->isPassedByEntry(task), c.passes)
            << c.filter << " at " << c.percent;
    }
}

TEST(FilterDescription, OperatorsCompareTheFieldWithTheValue)
{
    struct Case
    {
        PLFilterOperator filterOperator;
        double field;
        bool passes;
    };
    // Against the constant 5.
    const Case cases[] = {
        { PLFilterOperator::IsEqual, 5, true },
        { PLFilterOperator::IsEqual, 4, false },
        { PLFilterOperator::IsNotEqual, 4, true },
        { PLFilterOperator::IsGreatherThan, 6, true },
        { PLFilterOperator::IsGreatherThan, 5, false },
        { PLFilterOperator::IsGreatherThanOrEqualTo, 5, true },
        { PLFilterOperator::IsGreatherThanOrEqualTo, 4, false },
        { PLFilterOperator::IsLessThan, 4, true },
        { PLFilterOperator::IsLessThan, 5, false },
        { PLFilterOperator::IsLessThanOrEqualTo, 5, true },
        { PLFilterOperator::IsLessThanOrEqualTo, 6, false },
    };
    for (const Case& c : cases) {
        // The rule compares the task's own cost with the constant 5. Fields of 4, 5 and 6 tell
        // strict operators from inclusive ones: at 5 IsGreatherThan fails and
        // IsGreatherThanOrEqualTo passes.
        const auto filter = filterWithRule("PLTaskCost", c.filterOperator, 5);
        EXPECT_EQ(filter.isPassedByEntry(taskWith("PLTaskCost", c.field)), c.passes)
            << storedValue(c.filterOperator) << " with " << c.field;
    }
    // A code beyond the known operators (a newer file) is never met.
    const auto unknown = filterWithRule("PLTaskCost", static_cast<PLFilterOperator>(9), 5);
    // The field equals the value, which would meet IsEqual and both inclusive operators, so
    // failing here shows that code 9 is not taken for one of them.
    EXPECT_FALSE(unknown.isPassedByEntry(taskWith("PLTaskCost", 5)));
}

TEST(FilterDescription, TextRulesSearchIgnoringCaseAndAnEmptyTextIsFoundNowhere)
{
    const auto contains = filterWithRule("PLTaskName", PLFilterOperator::Contains, QStringLiteral("abc"));
    EXPECT_TRUE(contains.isPassedByEntry(taskWith("PLTaskName", QStringLiteral("xABCy"))));
    EXPECT_FALSE(contains.isPassedByEntry(taskWith("PLTaskName", QString())));
    EXPECT_FALSE(contains.isPassedByEntry(FieldTask({})));

    const auto begins = filterWithRule("PLTaskName", PLFilterOperator::BeginsWith, QStringLiteral("abc"));
    EXPECT_TRUE(begins.isPassedByEntry(taskWith("PLTaskName", QStringLiteral("ABCy"))));
    EXPECT_FALSE(begins.isPassedByEntry(taskWith("PLTaskName", QStringLiteral("xABCy"))));

    // Numbers are searched as their text.
    const auto number = filterWithRule("PLTaskCost", PLFilterOperator::Contains, 12);
    // The number 12 becomes the text "12", which occurs in "3120".
    EXPECT_TRUE(number.isPassedByEntry(taskWith("PLTaskCost", 3120)));

    // QString::contains() answers true for an empty text, so a rule with an unset value has to
    // rule this case out itself, or it would let this task through.
    for (const QVariant& empty : { QVariant(), QVariant(QString()) }) {
        const auto nothing = filterWithRule("PLTaskName", PLFilterOperator::Contains, empty);
        EXPECT_FALSE(nothing.isPassedByEntry(taskWith("PLTaskName", QStringLiteral("anything"))));
    }
}

TEST(FilterDescription, RulesCompareTwoFieldsOfOneEntry)
{
    PLProject project;
    const auto overBudget = project.resourceFilters().value(QStringLiteral("PLResourceFilterOverWorkBudget"));
    // A resource compares its own stored work with the other field's value.
    auto resource = [&project](double work, double baseWork) {
        auto made = PLResource::resourceWithProject(&project);
        made->setIsNull(false);
        made->setType(PLResourceType::Work);
        made->setWork(work);
        made->setBaseWork(baseWork);
        return made;
    };
    // 600 is more than 480 and passes; 480 against 480 fails, so the comparison is strict.
    EXPECT_TRUE(overBudget->isPassedByEntry(*resource(600, 480)));
    EXPECT_FALSE(overBudget->isPassedByEntry(*resource(480, 480)));
    // Without a budget there is nothing to be over.
    EXPECT_FALSE(overBudget->isPassedByEntry(*resource(600, 0)));
}

TEST(FilterDescription, OptionDecidesBetweenAllAndAnyRule)
{
    PLFilterDescription empty;
    const auto task = taskWith("PLTaskCost", 5);
    // With no rules, "all are met" holds and "one is met" does not, so the default option passes
    // the task and option 1 refuses it.
    EXPECT_TRUE(empty.isPassedByEntry(task));
    empty.setFilterOption(1);
    EXPECT_FALSE(empty.isPassedByEntry(task));

    auto filter = filterWithRule("PLTaskCost", PLFilterOperator::IsEqual, 5);
    filter.addRule(std::make_shared<PLFilterRuleItem>(column("PLTaskCost"), PLFilterOperator::IsEqual, 6));
    // Cost 5 meets the first rule and not the second, which asks for 6: too little for all, enough
    // for any.
    EXPECT_FALSE(filter.isPassedByEntry(task));
    filter.setFilterOption(1);
    EXPECT_TRUE(filter.isPassedByEntry(task));
}

TEST(FilterDescription, ParameterValuesBelongToTheView)
{
    PLProject project;
    const auto filter = project.taskFilters().value(QStringLiteral("PLTaskFilterDateRange"));
    QVariantMap values;
    filter->rules()[0]->setValue(100);
    filter->rules()[1]->setValue(200);
    filter->saveParamData(values, QStringLiteral("PLTaskGantt"));
    // Values are nested by filter name, then by view name. The innermost key is the column
    // identifier plus the rule's index, giving PLTaskStart0 and PLTaskStart1; without the index
    // the two rules on the same column would overwrite each other.
    const QVariantMap gantt = values.value(filter->name()).toMap().value(QStringLiteral("PLTaskGantt")).toMap();
    EXPECT_EQ(gantt, (QVariantMap { { "PLTaskStart0", 100 }, { "PLTaskStart1", 200 } }));

    // No values were saved for this view, so loading clears the rules. Otherwise the values of the
    // view loaded before would stay in the same filter object and show up in this one.
    filter->loadParamData(values, QStringLiteral("PLTaskSheet"));
    EXPECT_FALSE(filter->rules()[0]->value().isValid());
    EXPECT_FALSE(filter->rules()[1]->value().isValid());
    filter->loadParamData(values, QStringLiteral("PLTaskGantt"));
    EXPECT_EQ(filter->rules()[0]->value(), QVariant(100));
    EXPECT_EQ(filter->rules()[1]->value(), QVariant(200));

    // A filter that asks nothing keeps its constants and stores nothing.
    const auto completed = project.taskFilters().value(QStringLiteral("PLTaskFilterCompleted"));
    // If this filter were treated like the one above, loading for a view without an entry would
    // clear its constant 100, and it could no longer tell completed tasks.
    completed->saveParamData(values, QStringLiteral("PLTaskGantt"));
    completed->loadParamData(values, QStringLiteral("PLTaskSheet"));
    EXPECT_FALSE(values.contains(completed->name()));
    EXPECT_EQ(completed->rules()[0]->value(), QVariant(100));
}

TEST(FilterDescription, CustomNamesTakeTheNextFreeNumber)
{
    PLFilterDictionary filters;
    for (const char* expected : { "PLTaskCustomFilter", "PLTaskCustomFilter2", "PLTaskCustomFilter3" }) {
        const QString name = PLFilterDescription::newCustomFilterName(PLTaskFilterType, filters);
        EXPECT_EQ(name, QLatin1String(expected));
        // The name has to be in the map before the next one is asked for, as names found there
        // count as taken. The first custom name has no number and the second gets 2.
        filters.insert(name, std::make_shared<PLFilterDescription>());
    }
    EXPECT_EQ(PLFilterDescription::newCustomFilterName(PLResourceFilterType, filters),
        QStringLiteral("PLResourceCustomFilter"));
}

TEST(FilterDescription, UpdateDataKeepsTheObjectAndCopiesTheRules)
{
    auto source = std::make_shared<PLFilterDescription>(
        filterWithRule("PLTaskName", PLFilterOperator::Contains, QStringLiteral("a")));
    source->setName(QStringLiteral("PLTaskCustomFilter"));
    source->setTitle(QStringLiteral("Mine"));
    source->setIsCustom(true);
    source->setFilterOption(1);

    PLFilterDescription target;
    target.saveData();
    target.updateData(*source);
    EXPECT_EQ(target.name(), source->name());
    EXPECT_EQ(target.title(), QStringLiteral("Mine"));
    EXPECT_EQ(target.filterOption(), 1);
    ASSERT_EQ(target.rules().size(), 1);
    // The rules are new objects that still point to the same column. Changing the source to "b"
    // therefore leaves "a" in the target; with shared rules an edit of one filter would reach the
    // other.
    EXPECT_NE(target.rules().first(), source->rules().first());
    EXPECT_EQ(target.rules().first()->columnDescription(), source->rules().first()->columnDescription());
    source->rules().first()->setValue(QStringLiteral("b"));
    EXPECT_EQ(target.rules().first()->value(), QVariant(QStringLiteral("a")));

    // The saved copy survives the update and brings back the old state.
    target.restoreData();
    EXPECT_TRUE(target.rules().isEmpty());
    EXPECT_EQ(target.savedData(), nullptr);
}

TEST(FilterDescription, ArchiveKeepsEveryFieldAndFieldComparisons)
{
    PLProject project;
    // Works on a copy, since the setters below would otherwise change the project's own standard
    // filter.
    auto filter = project.resourceFilters().value(QStringLiteral("PLResourceFilterOverCostBudget"))->copy();
    filter->setIsCustom(true);
    filter->setTitle(QStringLiteral("Over"));
    filter->setFilterOption(1);
    filter->setShowSummaries(false);
    filter->setNeedsParamEntry(true);

    const auto read = archiveRoundTrip(filter);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->name(), filter->name());
    EXPECT_EQ(read->title(), QStringLiteral("Over"));
    EXPECT_EQ(read->filterType(), PLResourceFilterType);
    EXPECT_EQ(read->filterOption(), 1);
    EXPECT_FALSE(read->showSummaries());
    EXPECT_TRUE(read->needsParamEntry());
    EXPECT_TRUE(read->isCustom());
    ASSERT_EQ(read->rules().size(), 2);
    EXPECT_EQ(read->rules()[0]->columnDescription()->identifier(), QStringLiteral("PLResourceCost"));
    EXPECT_EQ(read->rules()[0]->operatorCode(), storedValue(PLFilterOperator::IsGreatherThan));
    // The first rule has a column as its value, cost against base cost, and the second the
    // constant 0.0. The archive has to keep the two kinds apart, so the first is read through
    // valueColumn() and the second through value().
    ASSERT_NE(read->rules()[0]->valueColumn(), nullptr);
    EXPECT_EQ(read->rules()[0]->valueColumn()->identifier(), QStringLiteral("PLResourceBaseCost"));
    EXPECT_EQ(read->rules()[1]->value(), QVariant(0.0));
}

TEST(FilterDescription, DecodedRuleKeepsOnlyValuesTheComparisonsUnderstand)
{
    PLFilterDescription::registerArchiveClass();
    const QDateTime date(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC);
    struct Case
    {
        const char* what;
        QVariant value;
        bool kept;
    };
    const Case cases[] = {
        { "text", QStringLiteral("abc"), true },
        { "whole number", QVariant(qint64(42)), true },
        { "decimal number", QVariant(2.5), true },
        { "flag", QVariant(true), true },
        { "date", QVariant(date), true },
        { "bytes", QVariant(QByteArray("\x01\x02")), false },
        { "list", QVariant(QVariantList { 1, 2 }), false },
        { "dictionary", QVariant(QVariantMap { { QStringLiteral("a"), 1 } }), false },
    };
    for (const Case& test : cases) {
        auto rule = std::make_shared<PLFilterRuleItem>(column("PLTaskName"), PLFilterOperator::IsEqual, test.value);
        const auto read = archiveRoundTrip(rule);
        ASSERT_NE(read, nullptr) << test.what;
        // A value of a refused kind comes back unset while the rule itself is still read, so one
        // such value does not cost the whole rule.
        EXPECT_EQ(read->value().isValid(), test.kept) << test.what;
        if (test.kept) {
            // Compared as text, which leaves room for the archive to give a number back in another
            // numeric type.
            EXPECT_EQ(read->value().toString(), test.value.toString()) << test.what;
        }
        // The field survives whatever became of the value.
        ASSERT_NE(read->columnDescription(), nullptr) << test.what;
        EXPECT_EQ(read->columnDescription()->identifier(), QStringLiteral("PLTaskName")) << test.what;
    }
    // Another field is a value too, and the rule compares by its identifier.
    auto rule = std::make_shared<PLFilterRuleItem>(
        column("PLTaskName"), PLFilterOperator::IsEqual, codingVariant(column("PLTaskNotes")));
    const auto read = archiveRoundTrip(rule);
    // codingVariant wraps the column as the rule's value. Unlike lists and bytes it is kept on
    // reading, and it comes back through valueColumn().
    ASSERT_NE(read->valueColumn(), nullptr);
    EXPECT_EQ(read->valueColumn()->identifier(), QStringLiteral("PLTaskNotes"));
}
