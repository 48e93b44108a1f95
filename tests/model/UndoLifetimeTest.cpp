/*
 * Plays named removal steps on a small project, keeps a snapshot of the state after each one, then
 * walks the undo stack down and up again, comparing the project with the matching snapshot at
 * every stop. The fixture builds the project and empties the undo stack, a table maps step names
 * to closures, and a parameterized test runs chains of those names. Two more tests take a Kanban
 * column away with undo registration switched off and check which column undo then gives the task.
 */
#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLKanbanColumn.h"
#include "model/tasks/PLLink.h"
#include "platform/PLUndoManager.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Undo records hold what they put back: removed tasks, links, assignments and Kanban columns stay alive in
// them, and a record that outlives what it names must not reach for it. Long remove, undo and redo chains
// over every kind run here (and under the address sanitizer).

namespace {

// The message is built only on failure, and `actual` is then evaluated a second time. An argument
// such as state() must therefore give the same result when it is repeated.
#define EXPECT_SAME_STATE(expected, actual, where)                                                                     \
    EXPECT_TRUE((expected) == (actual)) << (where) << "\n" << describeSnapshotDifference(expected, actual).toStdString()

// 0 project, 1 A [2 A1, 3 A2], 4 B, 5 C; links A1 -> B -> C; R1 on A1 and C, R2 on B; C in the custom
// column K.
class UndoLifetime : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        a = appendTask(project, QStringLiteral("A"));
        a1 = appendTask(project, QStringLiteral("A1"), a.get());
        a2 = appendTask(project, QStringLiteral("A2"), a.get());
        b = appendTask(project, QStringLiteral("B"));
        c = appendTask(project, QStringLiteral("C"));
        // The qualified call runs PLEntry's own setTaskMode, whatever a derived class overrides.
        // The summary A is left out of the list.
        for (const auto& task : { a1, a2, b, c })
            task->PLEntry::setTaskMode(PLTaskMode::Automatic);
        linkAB = link(*a1, *b);
        linkBC = link(*b, *c);
        r1 = appendResource(project, QStringLiteral("R1"), PLResourceType::Work);
        r2 = appendResource(project, QStringLiteral("R2"), PLResourceType::Work);
        // IDs as the project numbers them, which the undo of a removal renumbers to.
        r1->setResourceId(0);
        r2->setResourceId(1);
        assignR1A1 = assign(*a1, *r1);
        assignR2B = assign(*b, *r2);
        assignR1C = assign(*c, *r1);
        column = project.addNewKanbanColumn();
        rebuildProject(project);
        c->setKanbanColumn(column.get());
        settleProject(project);
        // Events posted while building are delivered before the stack is emptied, so records they
        // register go as well. The first undo group of a test is then its own first step.
        QCoreApplication::processEvents();
        undo()->removeAllActions();
    }

    // A link has to be entered in three places: the project's list, the successors of `from` and
    // the predecessors of `to`.
    std::shared_ptr<PLLink> link(PLTask& from, PLTask& to)
    {
        auto made = PLLink::linkWithProject(&project, &from, &to, PLLinkType::FinishToStart);
        project.appendLink(made);
        from.addSuccessorLink(made);
        to.addPredecessorLink(made);
        return made;
    }
    std::shared_ptr<PLAssignment> assign(PLTask& task, PLResource& resource)
    {
        auto made = PLAssignment::assignmentWithProject(&project, &task, &resource, 1.0);
        project.addAssignment(made);
        return made;
    }

    PLUndoManager* undo() { return document.undoManager(); }
    // Not a plain read: the project is settled first, so that snapshots taken at different moments
    // compare settled states.
    QVariantMap state()
    {
        settleProject(project);
        return snapshotOfProjectWithoutEditScratch(project);
    }
    void removeTask(const std::shared_ptr<PLTask>& task)
    {
        // Looked up on each call because earlier steps shift the positions: C is at 5 at first,
        // but at 4 once B is gone.
        const uint64_t index = project.indexOfTask(task.get());
        ASSERT_NE(index, PLNotFound);
        project.removeTasksAtIndexes(PLIndexSet { index });
    }
    // Compares addresses only and never dereferences `wanted`, so even a pointer to a destroyed
    // column can be asked about. Null is not found among the board's columns.
    bool onBoard(const PLKanbanColumn* wanted) const
    {
        const auto& columns = project.kanbanColumns();
        return std::any_of(
            columns.begin(), columns.end(), [wanted](const auto& column) { return column.get() == wanted; });
    }
    /// Every task of the project points at a column of the board (or none), and reading it works.
    void expectColumnsOnBoard(const std::string& where)
    {
        for (const auto& task : project.tasks()) {
            EXPECT_TRUE(!task->kanbanColumn() || onBoard(task->kanbanColumn()))
                << where << ": " << task->name().toStdString();
            // A failed EXPECT does not end the loop, so the column name is still read afterwards.
            // Its result is dropped because the call itself is what is being tried.
            EXPECT_TRUE(!task->currentKanbanColumn() || onBoard(task->currentKanbanColumn()))
                << where << ": " << task->name().toStdString();
            (void)task->valueForColumn(QStringLiteral("PLTaskKanbanColumnName"));
        }
    }

    // The closures capture the fixture and read its members when they run, not when the table is
    // made. The keys are the names the chains use, and a chain with an unknown name throws at
    // all.at().
    std::map<std::string, std::function<void()>> steps()
    {
        return {
            { "remove B", [this] { removeTask(b); } },
            { "remove C", [this] { removeTask(c); } },
            { "remove summary A", [this] { removeTask(a); } },
            { "remove link B-C", [this] { ASSERT_TRUE(project.removeLink(linkBC, true, true)); } },
            { "remove link A1-B", [this] { ASSERT_TRUE(project.removeLink(linkAB, true, true)); } },
            { "remove R2 on B", [this] { ASSERT_TRUE(project.removeAssignments({ assignR2B }, *b)); } },
            { "remove every assignment of R1",
                [this] {
                    // A1 and C carry no assignment but that of R1, so emptying their lists removes
                    // exactly R1's. Each list is copied before the removal changes it.
                    for (const auto& task : { a1, c }) {
                        const auto list = task->assignments();
                        ASSERT_FALSE(list.isEmpty());
                        ASSERT_TRUE(project.removeAssignments(list, *task));
                    }
                } },
            { "remove column K", [this] { project.removeKanbanColumn(column); } },
            { "remove resource R1", [this] { project.removeResourcesWithoutAsking({ r1 }); } },
            { "remove resource R2", [this] { project.removeResourcesWithoutAsking({ r2 }); } },
            { "make C manual",
                [this] {
                    ASSERT_TRUE(
                        c->setValue(QVariant::fromValue<qlonglong>(0), QStringLiteral("PLTaskMode"), true, true, {}));
                } },
        };
    }

    PLDocument document;
    // Bound to the document's project, so `document` must stay declared above it: members are
    // initialized in order of declaration.
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> a, a1, a2, b, c;
    std::shared_ptr<PLLink> linkAB, linkBC;
    std::shared_ptr<PLResource> r1, r2;
    std::shared_ptr<PLAssignment> assignR1A1, assignR2B, assignR1C;
    std::shared_ptr<PLKanbanColumn> column;
};

} // namespace

using Chain = std::vector<std::string>;

class UndoLifetimeChain : public UndoLifetime, public ::testing::WithParamInterface<Chain>
{
};

TEST_P(UndoLifetimeChain, RemoveUndoRedoGiveBackEveryState)
{
    const Chain& chain = GetParam();
    const auto all = steps();
    std::string name;
    for (const auto& step : chain)
        name += step + "; ";
    // Holds one state more than the chain has steps: states[0] is the untouched project and
    // states[i + 1] the one after step i.
    std::vector<QVariantMap> states { state() };
    for (const auto& step : chain) {
        // A step may register several records, as the removal from two tasks does. The group lets
        // one undo() take back the whole step.
        undo()->beginUndoGrouping();
        all.at(step)();
        undo()->endUndoGrouping();
        states.push_back(state());
        expectColumnsOnBoard(name + step);
    }
    // The second round repeats the walk on records that have already been undone and redone once.
    for (int round = 0; round < 2; ++round) {
        // The index is unsigned, so it is tested before it is decremented. With two steps the body
        // sees 1, then 0, and expects states[1], then states[0].
        for (size_t i = chain.size(); i-- > 0;) {
            undo()->undo();
            EXPECT_SAME_STATE(states[i], state(), name + "undo of " + chain[i]);
            expectColumnsOnBoard(name + "undo of " + chain[i]);
        }
        for (size_t i = 0; i < chain.size(); ++i) {
            undo()->redo();
            EXPECT_SAME_STATE(states[i + 1], state(), name + "redo of " + chain[i]);
            expectColumnsOnBoard(name + "redo of " + chain[i]);
        }
    }
    // Everything the records alone kept alive goes now.
    undo()->removeAllActions();
    expectColumnsOnBoard(name + "after the records went");
    // Nothing is compared here: settling once more makes the project work with its objects after
    // the records are gone.
    settleProject(project);
}

// Order within a chain matters. Removing link B-C before B makes undo bring back the task first
// and then the link that needs it, while removing C before K takes the column away when its task
// is already out.
INSTANTIATE_TEST_SUITE_P(Chains, UndoLifetimeChain,
    ::testing::Values(Chain { "remove B" }, Chain { "remove link B-C", "remove B" },
        Chain { "remove R2 on B", "remove B" }, Chain { "remove link B-C", "remove summary A" },
        Chain { "make C manual", "remove column K", "remove C" },
        Chain { "remove every assignment of R1", "remove column K", "remove C" },
        Chain { "remove C", "remove column K" }, Chain { "remove every assignment of R1", "remove C", "remove B" },
        Chain { "remove R2 on B", "remove link A1-B", "remove B" },
        Chain { "remove every assignment of R1", "remove link B-C", "remove summary A" },
        Chain { "remove every assignment of R1", "remove summary A" }, Chain { "remove resource R1" },
        Chain { "remove resource R2", "remove B" }, Chain { "remove B", "remove resource R2" },
        Chain { "remove resource R1", "remove column K", "remove C" },
        Chain { "remove link B-C", "remove resource R1", "remove summary A" }));

TEST_F(UndoLifetime, ASnapshotThatOutlivesItsColumnPutsTheTaskOnTheBoard)
{
    const std::weak_ptr<PLKanbanColumn> watched = column;
    // The edit keeps a snapshot of C, taken while C sits in K.
    ASSERT_TRUE(c->setValue(QVariant::fromValue<qlonglong>(0), QStringLiteral("PLTaskMode"), true, true, {}));
    QCoreApplication::processEvents();
    // K leaves the board without undo: nothing but the snapshot knows it any more.
    project.setRegisterUndo(false);
    project.removeKanbanColumn(column);
    project.setRegisterUndo(true);
    // Drops the fixture's own reference, so if the weak pointer is still alive, something else
    // owns the column.
    column.reset();
    EXPECT_FALSE(watched.expired()) << "the snapshot keeps the column it names";

    undo()->undo();
    // Asked separately because expectColumnsOnBoard accepts a task without a column.
    EXPECT_NE(c->kanbanColumn(), nullptr);
    EXPECT_TRUE(onBoard(c->kanbanColumn())) << "a column off the board is no place for the task";
    expectColumnsOnBoard("after undo");

    undo()->removeAllActions();
    EXPECT_TRUE(watched.expired());
    expectColumnsOnBoard("after the records went");
}

TEST_F(UndoLifetime, ATaskRemovedWhileItsColumnWentComesBackOnTheBoard)
{
    removeTask(c);
    QCoreApplication::processEvents();
    // The column goes without undo while C is out of the project, so that its removal did not move C.
    project.setRegisterUndo(false);
    project.removeKanbanColumn(column);
    project.setRegisterUndo(true);
    column.reset();

    undo()->undo();
    ASSERT_NE(project.indexOfTask(c.get()), PLNotFound);
    // Also fails for a task without a column, since onBoard does not find null.
    EXPECT_TRUE(onBoard(c->kanbanColumn()));
    expectColumnsOnBoard("after the task came back");
}
