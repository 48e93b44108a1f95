/*
 * Checks how tasks are ordered and which dragged resources a task accepts. The ordering tests
 * change a field or two on a pair of tasks and read the sign of the comparison, then sort four
 * tasks by lists of column keys, with a small subclass answering the columns. The drop tests share
 * a fixture with one ordinary and one budget resource. Assignments added halfway through change
 * what later drops may accept, so the order of the steps matters.
 */
#include "ProjectTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/resources/PLResource.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

/// A task that answers its start and name by column, as the field-access layer does.
class ColumnTask : public PLTask
{
public:
    QVariant valueForColumn(const QString& column) const override
    {
        if (column == QLatin1String("PLTaskStart"))
            return nsDateFromDateTime(start());
        if (column == QLatin1String("PLTaskName"))
            return name();
        return {};
    }
};

// The task is tied to the project by pointer but is not appended to it, so the ID and UID are
// given by hand and the project must outlive the task.
std::shared_ptr<ColumnTask> columnTask(PLProject& project, const QString& name, PLDateTime start, int64_t id)
{
    auto task = std::make_shared<ColumnTask>();
    task->setProject(&project);
    task->setName(name);
    task->setIsNull(false);
    task->PLEntry::setTaskMode(PLTaskMode::Automatic);
    task->setStart(start);
    task->setTaskId(uint64_t(id));
    task->setUid(id);
    return task;
}

QStringList sortedNames(QList<std::shared_ptr<ColumnTask>> tasks, const QStringList& keys)
{
    // Stable sorting keeps the input order for tasks that compare as 0 under the given keys. The
    // list came in by value, so the caller's order is left alone.
    std::stable_sort(tasks.begin(), tasks.end(),
        [&keys](const auto& a, const auto& b) { return a->compareColumnNames(keys, *b) < 0; });
    QStringList names;
    for (const auto& task : tasks)
        names.append(task->name());
    return names;
}

} // namespace

TEST(TaskComparators, OrderByDatesIdsAndLevels)
{
    PLProject project;
    const auto a = appendTask(project, QStringLiteral("A"));
    const auto b = appendTask(project, QStringLiteral("B"));
    rebuildProject(project);
    for (const auto& task : { a, b })
        task->PLEntry::setTaskMode(PLTaskMode::Automatic);
    a->setStart(kMonday);
    b->setStart(kMonday);
    EXPECT_EQ(a->compareStartDate(*b), -1) << "equal starts: by ID";
    EXPECT_EQ(b->compareStartDate(*a), 1);
    // With equal starts, the duration of 960 puts b before a, although b comes second by ID.
    b->setDuration(960);
    EXPECT_EQ(b->compareStartDateAndDuration(*a), -1) << "the longer task first";
    EXPECT_EQ(a->compareStartDateAndDuration(*a), 0);
    b->setStart(kMonday - 60);
    EXPECT_EQ(a->compareStartDate(*b), 1);

    a->setFinish(kMonday + 600);
    b->setFinish(kMonday + 300);
    EXPECT_EQ(a->compareFinishDate(*b), 1);
    EXPECT_EQ(a->compareFinishDateDesc(*b), -1);

    // With the IDs made equal, later tie-breakers decide. The network diagram order has none for
    // this pair: it answers 0 although starts, finishes and UIDs differ.
    b->setTaskId(a->taskId());
    EXPECT_EQ(a->compareTaskId(*b), a->uid() < b->uid() ? -1 : 1) << "equal IDs: by UID";
    EXPECT_EQ(a->compareTaskUID(*b), -1);
    EXPECT_EQ(a->compareForNetworkDiagram(*b), 0);
    a->setLoadedId(9);
    b->setLoadedId(3);
    EXPECT_EQ(a->compareNativeTaskId(*b), 1);
    // Levels and IDs are equal here and the UIDs would give -1, so the 1 agrees with the loaded
    // IDs 9 and 3.
    EXPECT_EQ(a->compareOutlineLevelAndId(*b), 1);
    b->setOutlineLevel(2);
    EXPECT_EQ(a->compareOutlineLevelAndId(*b), -1) << "the outline level decides first";
}

TEST(TaskComparators, SortKeysAreTriedInOrder)
{
    PLProject project;
    const QList<std::shared_ptr<ColumnTask>> tasks { columnTask(project, QStringLiteral("beta"), kMonday, 1),
        columnTask(project, QStringLiteral("Alpha"), kMonday + 60, 2),
        columnTask(project, QStringLiteral("alpha2"), kMonday, 3),
        columnTask(project, QStringLiteral("Gamma"), kMonday + 60, 4) };
    // Descending start puts the two +60 tasks first, and the name then orders each pair: Alpha
    // before Gamma, alpha2 before beta.
    EXPECT_EQ(sortedNames(tasks, { QStringLiteral("PLTaskStart|desc"), QStringLiteral("PLTaskName|asc") }),
        (QStringList { "Alpha", "Gamma", "alpha2", "beta" }));
    // ColumnTask returns nothing for this key, yet the tasks come out by name, so the comparison
    // does not depend on that column's value.
    EXPECT_EQ(sortedNames(tasks, { QStringLiteral("PLTaskNameForDisclosure") }),
        (QStringList { "Alpha", "alpha2", "beta", "Gamma" }))
        << "names ignore case; no direction means ascending";
    EXPECT_EQ(sortedNames(tasks, { QStringLiteral("PLTaskName|desc") }),
        (QStringList { "Gamma", "beta", "alpha2", "Alpha" }));
    EXPECT_EQ(tasks[0]->compareColumnNames({}, *tasks[1]), 0);

    // The project summary task orders after every task; a blank row after every real one.
    EXPECT_EQ(project.projectTask()->compareColumnNames({ QStringLiteral("PLTaskName") }, *tasks[0]), 1);
    // By name Alpha would come before beta; as a blank row it compares as 1.
    tasks[1]->setIsNull(true);
    EXPECT_EQ(tasks[1]->compareColumnNames({ QStringLiteral("PLTaskName") }, *tasks[0]), 1);
}

namespace {

class ResourceDrop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        task = appendTask(project, QStringLiteral("T"));
        crane = resource(project, QStringLiteral("Crane"), false);
        fund = resource(project, QStringLiteral("Fund"), true);
        fund->setType(PLResourceType::Cost);
    }

    static std::shared_ptr<PLResource> resource(PLProject& owner, const QString& name, bool budget)
    {
        auto result = PLResource::resourceWithProject(&owner);
        result->setName(name);
        result->setBudget(budget);
        owner.insertResourceAtIndex(result, owner.resources().size());
        return result;
    }

    PLProject project;
    std::shared_ptr<PLTask> task;
    std::shared_ptr<PLResource> crane, fund;
};

} // namespace

TEST_F(ResourceDrop, TaskTakesOnlyResourcesItCanUse)
{
    QList<std::shared_ptr<PLResource>> toAdd { fund };
    EXPECT_FALSE(task->acceptResourceDrop({ fund }, &toAdd)) << "a budget resource belongs to the project summary";
    EXPECT_TRUE(toAdd.isEmpty()) << "the list is emptied first";
    const auto summary = project.projectTask();
    // One usable resource is enough for a yes. The crane is left out of the list because it is no
    // budget resource.
    EXPECT_TRUE(summary->acceptResourceDrop({ fund, crane }, &toAdd));
    EXPECT_EQ(toAdd, QList<std::shared_ptr<PLResource>> { fund });
    summary->addAssignment(PLAssignment::assignmentWithProject(&project, summary.get(), fund.get()));
    EXPECT_FALSE(summary->acceptResourceDrop({ fund }, &toAdd)) << "not twice";

    task->addAssignment(PLAssignment::assignmentWithProject(&project, task.get(), crane.get()));
    const auto forklift = resource(project, QStringLiteral("Forklift"), false);
    EXPECT_TRUE(task->acceptResourceDrop({ crane, forklift }, &toAdd));
    EXPECT_EQ(toAdd, QList<std::shared_ptr<PLResource>> { forklift });
    // The list is optional: with null the call gives just its yes or no.
    EXPECT_FALSE(task->acceptResourceDrop({ crane }, nullptr));

    // The same crane dragged from another document counts as assigned.
    PLProject other;
    // A separate object in a separate project, so the match with the assigned crane cannot rest on
    // the pointer.
    const auto foreign = resource(other, QStringLiteral("Crane"), false);
    EXPECT_FALSE(task->acceptResourceDrop({ foreign }, &toAdd));

    const auto blank = PLTask::taskWithProject(&project);
    EXPECT_FALSE(blank->acceptResourceDrop({ forklift }, &toAdd));
}
