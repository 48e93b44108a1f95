/*
 * Checks which task rows a project shows and in what order, depending on expanded summaries, the
 * sort order of the current view and its filter. The fixture builds a small outline, makes a task
 * sheet the current view and rebuilds the project before each test. A test then changes the sheet,
 * a task or the filter and compares the row names with the expected list. Sorting the view only
 * rearranges rows, while sorting the project reorders and renumbers the task list itself and can
 * be undone.
 */
#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "filters/PLFilterDescription.h"
#include "model/entries/PLModelNotifications.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"
#include "viewconfig/PLTaskSheetDisplayConfig.h"

#include <gtest/gtest.h>

namespace {

/// A task that answers its name and ID by column, as the field-access layer does.
class NamedTask : public PLTask
{
public:
    // Only the two columns the tests may sort or filter by are answered; any other gives an
    // invalid QVariant.
    QVariant valueForColumn(const QString& column) const override
    {
        if (column == QLatin1String("PLTaskName"))
            return name();
        if (column == QLatin1String("PLTaskId"))
            return qlonglong(taskId());
        return {};
    }
};

// Without a parent the task goes directly below the project summary task. Rows and numbering are
// not brought up to date here, so the caller must rebuild the project after the last task.
std::shared_ptr<PLTask> appendNamedTask(PLProject& project, const QString& name, PLTask* parent = nullptr)
{
    auto task = std::make_shared<NamedTask>();
    task->setProject(&project);
    task->setUid(int64_t(project.newTaskUID()));
    task->setName(name);
    task->setIsNull(false);
    // A task belongs to two structures, the flat list and the outline, and has to be added to
    // both. Tasks must be appended in outline order for the list to match the tree.
    project.appendTask(task);
    (parent ? parent : project.projectTask().get())->addChildTask(task);
    return task;
}

// 0 project, 1 Delta [2 Zulu, 3 Alpha [4 Mike]], 5 Bravo, 6 Charlie; the task sheet is the current view.
class ProjectRows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        delta = appendNamedTask(project, QStringLiteral("Delta"));
        zulu = appendNamedTask(project, QStringLiteral("Zulu"), delta.get());
        // Lower case on purpose: a comparison by character code would put it after all the other
        // names.
        alpha = appendNamedTask(project, QStringLiteral("alpha"), delta.get());
        mike = appendNamedTask(project, QStringLiteral("Mike"), alpha.get());
        bravo = appendNamedTask(project, QStringLiteral("Bravo"));
        charlie = appendNamedTask(project, QStringLiteral("Charlie"));
        sheet = std::make_shared<PLTaskSheetDisplayConfig>();
        sheet->setProject(&project);
        // The sheet has to be in place and named as the current view before the rebuild, since the
        // rows follow the current view.
        project.setDisplayConfig(sheet, QStringLiteral("PLTaskSheet"));
        project.setCurrentViewName(QStringLiteral("PLTaskSheet"));
        rebuildProject(project);
        undo()->removeAllActions();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    QVariantMap state() { return snapshotOfProject(project); }

    /// The names of the tasks after the project summary task, in list order.
    QStringList taskNames() const
    {
        // Position 0 is the project summary task, which is skipped.
        QStringList names;
        for (const auto& task : project.tasks().mid(1))
            names.append(task->name());
        return names;
    }

    // Must stay ahead of project: members are initialised in the order of declaration, and the
    // reference is taken from this document.
    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLTaskSheetDisplayConfig> sheet;
    std::shared_ptr<PLTask> delta, zulu, alpha, mike, bravo, charlie;
};

// Prints the difference between the snapshots instead of their whole content. When the check fails
// both arguments are evaluated again, so they must not have side effects.
#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

} // namespace

TEST_F(ProjectRows, RowsFollowExpansionAndTheProjectSummaryRow)
{
    EXPECT_EQ(rowNames(project), QStringList({ "Delta", "Zulu", "alpha", "Mike", "Bravo", "Charlie" }));
    // Collapsing alpha removes only Mike, its one child. The rows are worked out again by
    // applyTaskFilter().
    alpha->setIsExpanded(false);
    project.applyTaskFilter();
    EXPECT_EQ(rowNames(project), QStringList({ "Delta", "Zulu", "alpha", "Bravo", "Charlie" }));
    EXPECT_FALSE(mike->isVisible());

    // Once the summary row is shown, collapsing it hides every task below it and leaves a single
    // row. Until then it was not among the rows.
    sheet->setShowsProjectSummary(true);
    project.projectTask()->setIsExpanded(false);
    project.applyTaskFilter();
    ASSERT_EQ(project.numberOfVisibleTasks(), 1);
    EXPECT_EQ(project.taskAtRow(0), project.projectTask());
}

TEST_F(ProjectRows, EachSiblingGroupFollowsTheViewsSortOrder)
{
    NotificationRecorder recorder(PLNumberOfTasksDidChange, &document);
    sheet->setOrderByColumnNames({ QStringLiteral("PLTaskName|desc") });
    // Only siblings are compared: Delta, Charlie, Bravo at the top and Zulu, alpha within Delta.
    // Mike stays below alpha wherever alpha goes.
    EXPECT_EQ(rowNames(project), QStringList({ "Delta", "Zulu", "alpha", "Mike", "Charlie", "Bravo" }));
    EXPECT_EQ(recorder.count(), 1);
    sheet->setOrderByColumnNames({ QStringLiteral("PLTaskName|asc") });
    EXPECT_EQ(rowNames(project), QStringList({ "Bravo", "Charlie", "Delta", "alpha", "Mike", "Zulu" }));
    // The task list itself keeps its order.
    EXPECT_EQ(project.taskAtIndex(1), delta);
    // Zulu is still at index 2 of the list but stands last of the six rows, which count from 0.
    EXPECT_EQ(project.rowForTask(zulu.get()), 5u);
}

TEST_F(ProjectRows, SortingTheTaskListRenumbersAndOneUndoPutsItBack)
{
    // The view starts with the opposite order, so the test can tell whether the rows follow the
    // list afterwards or still the view.
    sheet->setOrderByColumnNames({ QStringLiteral("PLTaskName|desc") });
    NotificationRecorder recorder(PLNumberOfTasksDidChange, &document);
    project.sortTasks({ QStringLiteral("PLTaskName|asc") });

    // Names compare without regard to case; each subtree stays under its summary.
    EXPECT_EQ(taskNames(), QStringList({ "Bravo", "Charlie", "Delta", "alpha", "Mike", "Zulu" }));
    // The ID of a task equals its place in the list, with the project summary task at 0, and
    // sorting has to keep that so.
    for (int64_t index = 0; index < project.numberOfTasks(); ++index)
        EXPECT_EQ(project.taskAtIndex(index)->ID(), index);
    EXPECT_EQ(mike->summaryTask(), alpha.get());
    // The order now lies in the list: the view's own order is gone and the rows follow the list.
    EXPECT_TRUE(sheet->orderByColumnNames().isEmpty());
    EXPECT_EQ(rowNames(project), QStringList({ "Bravo", "Charlie", "Delta", "alpha", "Mike", "Zulu" }));
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_EQ(undo()->undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionSortTasks")));
    // Taken before the undo, so that redo can be held against the complete result and not just the
    // names.
    const QVariantMap sorted = state();

    undo()->undo();
    EXPECT_EQ(taskNames(), QStringList({ "Delta", "Zulu", "alpha", "Mike", "Bravo", "Charlie" }));
    EXPECT_EQ(delta->ID(), 1);
    EXPECT_EQ(charlie->ID(), 6);
    undo()->redo();
    EXPECT_SAME_STATE(sorted, state());
}

TEST_F(ProjectRows, SortingWithoutKeysKeepsTheOutlineOrder)
{
    const QStringList names = taskNames();
    project.sortTasks({});
    EXPECT_EQ(taskNames(), names);
    project.setRegisterUndo(false);
    // A key without a direction sorts ascending.
    project.sortTasks({ QStringLiteral("PLTaskName") });
    EXPECT_EQ(taskNames(), QStringList({ "Bravo", "Charlie", "Delta", "alpha", "Mike", "Zulu" }));
    project.setRegisterUndo(true);
    // The stack was empty at the start and the second sort ran with registration off, so this
    // takes back the first sort. That one moved nothing, yet its undo brings back the outline
    // order.
    undo()->undo();
    EXPECT_EQ(taskNames(), names);
}

namespace {

struct RuleSpec
{
    PLFilterOperator filterOperator;
    const char* value;
};

/// A custom task filter on the task name, made current in the sheet without undo.
PLFilterDescriptionPtr useNameFilter(PLProject& project, PLTaskSheetDisplayConfig& sheet, const QList<RuleSpec>& rules,
    int32_t option, bool showSummaries, int32_t filterType = PLTaskFilterType)
{
    auto filter = std::make_shared<PLFilterDescription>();
    filter->setName(QStringLiteral("Names"));
    filter->setIsCustom(true);
    filter->setFilterType(filterType);
    // 0 demands that every rule matches, 1 that at least one does.
    filter->setFilterOption(option);
    filter->setShowSummaries(showSummaries);
    const auto name = PLColumnDescription::columnDescriptionWithIdentifier(QStringLiteral("PLTaskName"), QString(),
        false, 50, 50, 1000, 50, PLTextAlignmentLeft, PLTextAlignmentLeft, PLFilterDataType::Text);
    for (const RuleSpec& rule : rules)
        filter->addRule(std::make_shared<PLFilterRuleItem>(name, rule.filterOperator, QString::fromUtf8(rule.value)));
    // The sheet refers to the filter by name only, so the filter has to be in the project's list
    // before it is made current.
    project.taskFilters().insert(filter->name(), filter);
    // Choosing the filter must not add an undo step, or a test would take back this choice instead
    // of its own change.
    sheet.setRegisterUndo(false);
    sheet.setCurrentFilterName(filter->name());
    sheet.setRegisterUndo(true);
    return filter;
}

} // namespace

TEST_F(ProjectRows, RowsFollowTheCurrentTaskFilter)
{
    using Op = PLFilterOperator;
    struct Case
    {
        const char* name;
        QList<RuleSpec> rules;
        int32_t option;
        bool showSummaries;
        bool collapseAlpha;
        QStringList rows;
    };
    const QStringList all { "Delta", "Zulu", "alpha", "Mike", "Bravo", "Charlie" };
    // The text ik, in either case, occurs only in Mike. With summaries shown, Delta and alpha
    // appear as its parents; without them Mike stands alone. Collapsing alpha drops Mike in both
    // settings. Names after M include Mike, being longer than M, but not alpha, although a
    // lower-case a has the higher character code. Without rules, "every" accepts all tasks and
    // "any" accepts none.
    const Case cases[] = {
        { "match under its summaries", { { Op::Contains, "IK" } }, 0, true, false, { "Delta", "alpha", "Mike" } },
        { "collapsed summary hides the match", { { Op::Contains, "ik" } }, 0, true, true, { "Delta", "alpha" } },
        { "matches alone", { { Op::Contains, "ik" } }, 0, false, false, { "Mike" } },
        { "collapsed summary is not examined", { { Op::Contains, "ik" } }, 0, false, true, {} },
        { "a summary that matches itself", { { Op::Contains, "a" } }, 0, true, false,
            { "Delta", "alpha", "Bravo", "Charlie" } },
        { "every rule", { { Op::Contains, "a" }, { Op::BeginsWith, "b" } }, 0, false, false, { "Bravo" } },
        { "any rule", { { Op::BeginsWith, "z" }, { Op::BeginsWith, "b" } }, 1, false, false, { "Zulu", "Bravo" } },
        { "empty begins-with text", { { Op::BeginsWith, "" } }, 0, false, false, {} },
        { "equal name", { { Op::IsEqual, "ALPHA" } }, 0, false, false, { "alpha" } },
        { "names after M", { { Op::IsGreatherThan, "M" } }, 0, false, false, { "Zulu", "Mike" } },
        { "no rules, every rule", {}, 0, false, false, all },
        { "no rules, any rule", {}, 1, false, false, {} },
        { "unknown operator", { { Op(8), "a" } }, 0, false, false, {} },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Set anew for each case, because the tasks are shared and an earlier case may have
        // collapsed alpha.
        alpha->setIsExpanded(!test.collapseAlpha);
        useNameFilter(project, *sheet, test.rules, test.option, test.showSummaries);
        EXPECT_EQ(rowNames(project), test.rows);
        // Each task's own visible flag has to agree with the rows, for hidden tasks as well as
        // shown ones.
        for (const auto& task : project.tasks().mid(1))
            EXPECT_EQ(task->isVisible(), test.rows.contains(task->name())) << task->name().toStdString();
    }
}

TEST_F(ProjectRows, TheFilterGoesWithUndoAndAResourceFilterIsIgnored)
{
    useNameFilter(project, *sheet, { { PLFilterOperator::BeginsWith, "b" } }, 0, false);
    sheet->setCurrentFilterName(QString());
    EXPECT_EQ(rowNames(project), QStringList({ "Delta", "Zulu", "alpha", "Mike", "Bravo", "Charlie" }));
    // Clearing the filter is the only step on the stack, so undo makes the name filter current
    // again.
    undo()->undo();
    EXPECT_EQ(rowNames(project), QStringList({ "Bravo" }));

    // Same name and rule as before, but of the resource type: it must not narrow the task rows, so
    // all six are back.
    useNameFilter(project, *sheet, { { PLFilterOperator::BeginsWith, "b" } }, 0, false, PLResourceFilterType);
    EXPECT_EQ(rowNames(project), QStringList({ "Delta", "Zulu", "alpha", "Mike", "Bravo", "Charlie" }));
}

TEST_F(ProjectRows, AParameterFilterTakesTheValuesTypedForTheCurrentView)
{
    const auto filter = useNameFilter(project, *sheet, { { PLFilterOperator::Contains, "" } }, 0, false);
    filter->setNeedsParamEntry(true);
    // The rule only carries each typed value until saveParamData() stores it under a view's name.
    filter->rules().first()->setValue(QStringLiteral("ha"));
    filter->saveParamData(project.filterValues(), project.currentViewName());
    // Another view's value does not reach this one.
    filter->rules().first()->setValue(QStringLiteral("ul"));
    filter->saveParamData(project.filterValues(), QStringLiteral("PLTaskGantt"));
    // With the rule empty again, the text can come only from the stored values. The current view's
    // ha finds alpha and Charlie; the other view's ul would have found Zulu.
    filter->rules().first()->setValue(QString());

    project.applyTaskFilter();
    EXPECT_EQ(rowNames(project), QStringList({ "alpha", "Charlie" }));
}
