// WBS codes through the outline commands: whatever moves, every task keeps a code no other task has.

#include "ProjectTestSupport.h"
#include "model/entries/PLWBSMask.h"
#include "platform/PLUndoManager.h"

#include <QHash>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A project whose codes have a prefix, as a file from Microsoft Project may have:
// 0 project, 1 A [2 A1, 3 A2], 4 B, 5 Completed Task, 6 D [7 D1], 8 E.
struct OutlineWithCodes
{
    OutlineWithCodes()
    {
        project.wbsMask()->setPrefix(QStringLiteral("PRJ-"));
        project.projectTask()->rebuildWbsCodes();
        a = appendTask(project, QStringLiteral("A"));
        appendTask(project, QStringLiteral("A1"), a.get());
        appendTask(project, QStringLiteral("A2"), a.get());
        appendTask(project, QStringLiteral("B"));
        completed = appendTask(project, QStringLiteral("Completed Task"));
        const auto d = appendTask(project, QStringLiteral("D"));
        appendTask(project, QStringLiteral("D1"), d.get());
        appendTask(project, QStringLiteral("E"));
        rebuildProject(project);
        undo()->removeAllActions();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    int64_t rowOf(const QString& name) const
    {
        const auto& rows = project.visibleTasks();
        for (qsizetype row = 0; row < rows.size(); ++row) {
            if (rows[row]->name() == name)
                return row;
        }
        return -1;
    }
    PLIndexSet rowsOf(const QString& name) const { return PLIndexSet(uint64_t(rowOf(name))); }

    QStringList codes() const
    {
        QStringList result;
        for (const auto& task : project.tasks())
            result.append(task->name() + QLatin1Char(' ') + task->wbsCode());
        return result;
    }

    /// The tasks sharing a code with another task, as "code: name, name"; empty when all codes differ.
    QStringList repeatedCodes() const
    {
        QHash<QString, QStringList> names;
        QStringList order;
        for (const auto& task : project.tasks()) {
            if (task->isNull() || task->isProjectTask())
                continue;
            if (!names.contains(task->wbsCode()))
                order.append(task->wbsCode());
            names[task->wbsCode()].append(task->name());
        }
        QStringList repeated;
        for (const QString& code : std::as_const(order)) {
            if (names[code].size() > 1 || code.isEmpty())
                repeated.append(code + QStringLiteral(": ") + names[code].join(QStringLiteral(", ")));
        }
        return repeated;
    }

    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> a, completed;
};

} // namespace

TEST(OutlineWbsCodes, EveryOutlineChangeAndItsUndoKeepTheCodesUnique)
{
    using Step = std::function<void(OutlineWithCodes&)>;
    const Step insertWriteReport = [](OutlineWithCodes& t) {
        ASSERT_TRUE(t.project.createTaskAtRow(uint64_t(t.rowOf(QStringLiteral("Completed Task")))));
        t.project.visibleTasks()[t.rowOf(QStringLiteral("Completed Task")) - 1]->setName(
            QStringLiteral("Write report"));
    };
    const Step renumber = [](OutlineWithCodes& t) { t.project.rebuildWbsCodeOfTasksAtRows(PLIndexSet(), true); };
    const auto indent = [](const char* name) {
        return Step([name](OutlineWithCodes& t) { t.project.indentTasksAtRows(t.rowsOf(QLatin1String(name))); });
    };
    const auto outdent = [](const char* name) {
        return Step([name](OutlineWithCodes& t) { t.project.outdentTasksAtRows(t.rowsOf(QLatin1String(name))); });
    };
    const auto moveBefore = [](const char* name, const char* before) {
        return Step([name, before](OutlineWithCodes& t) {
            ASSERT_TRUE(t.project.moveTasksAtRowsToRow(
                t.rowsOf(QLatin1String(name)), uint64_t(t.rowOf(QLatin1String(before)))));
        });
    };
    const auto pasteBefore = [](const char* name, const char* before) {
        return Step([name, before](OutlineWithCodes& t) {
            const auto copied = t.project.visibleTasks()[t.rowOf(QLatin1String(name))];
            t.project.copyTasks({ copied }, uint64_t(t.rowOf(QLatin1String(before))));
        });
    };
    const auto remove = [](const char* name) {
        return Step(
            [name](OutlineWithCodes& t) { ASSERT_TRUE(t.project.removeTasksAtRows(t.rowsOf(QLatin1String(name)))); });
    };
    const auto insertBefore = [](const char* before) {
        return Step([before](OutlineWithCodes& t) {
            ASSERT_TRUE(t.project.createTaskAtRow(uint64_t(t.rowOf(QLatin1String(before)))));
        });
    };

    // Undoes the step before (an empty step).
    const Step undoStep;

    struct Case
    {
        const char* name;
        QList<Step> steps;
    };
    const QList<Case> cases {
        // As seen in a file from Microsoft Project: the outdented task took the code of the last task.
        { "indent and outdent under a new task",
            { insertWriteReport, renumber, indent("Completed Task"), outdent("Completed Task") } },
        { "outdent a subtask", { outdent("A2") } },
        { "outdent the first subtask, which takes its siblings", { outdent("A1") } },
        { "indent a summary", { indent("D") } },
        { "indent a summary, renumber, outdent", { indent("D"), renumber, outdent("D") } },
        { "move a subtask to the top", { moveBefore("A1", "E") } },
        { "move a summary under another", { moveBefore("D", "A2") } },
        { "paste a task among its siblings", { pasteBefore("B", "E") } },
        { "paste a summary into a summary", { pasteBefore("D", "A2") } },
        { "insert after a removal", { remove("B"), insertBefore("E") } },
        { "insert into a summary after a removal", { remove("A1"), insertBefore("A2") } },
        // The undo puts the codes back, but not the positions the renumbering gave.
        { "insert after an undone renumbering", { remove("B"), renumber, undoStep, insertBefore("E") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutlineWithCodes t;
        PLUndoManager* undo = t.undo();
        const QStringList before = t.codes();
        for (qsizetype step = 0; step < c.steps.size(); ++step) {
            if (!c.steps[step]) {
                undo->undo();
                continue;
            }
            undo->beginUndoGrouping();
            c.steps[step](t);
            undo->endUndoGrouping();
            EXPECT_EQ(t.repeatedCodes().join(QStringLiteral("; ")).toStdString(), "") << "after step " << step + 1;
        }
        for (qsizetype step = c.steps.size(); step > 0 && undo->canUndo(); --step) {
            undo->undo();
            EXPECT_EQ(t.repeatedCodes().join(QStringLiteral("; ")).toStdString(), "") << "after undoing step " << step;
        }
        EXPECT_EQ(t.codes().join(u'|').toStdString(), before.join(u'|').toStdString());
        while (undo->canRedo()) {
            undo->redo();
            EXPECT_EQ(t.repeatedCodes().join(QStringLiteral("; ")).toStdString(), "") << "after a redo";
        }
    }
}

// With generated codes, an indent and the outdent after it (or the reverse) put the task back where it was: it
// takes back its code, and the number its position is counted by, where no other task took them meanwhile. The
// outdent once gave the task the code after the highest of its new siblings, and both commands left its number
// at 0.
TEST(OutlineWbsCodes, AnIndentAndItsOppositeGiveBackTheCodes)
{
    struct Case
    {
        const char* task;
        bool indentFirst;
    };
    const Case cases[] = {
        { "B", true },
        { "Completed Task", true },
        // A summary: its child's code follows it there and back.
        { "D", true },
        // The last task, and a task whose siblings come before it.
        { "E", true },
        { "A2", false },
        { "D1", false },
    };
    const auto codesAndNumbers = [](const OutlineWithCodes& t) {
        QStringList result;
        for (const auto& task : t.project.tasks())
            result.append(QStringLiteral("%1 %2 (%3)").arg(task->name(), task->wbsCode()).arg(task->wbsLevel()));
        return result.join(u'|').toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.task) + (c.indentFirst ? ", indent first" : ", outdent first"));
        OutlineWithCodes t;
        t.project.rebuildWbsCodeOfTasksAtRows(PLIndexSet(), true);
        const std::string before = codesAndNumbers(t);
        const int64_t level = taskNamed(t.project, QLatin1String(c.task))->outlineLevel();
        if (c.indentFirst)
            t.project.indentTasksAtRows(t.rowsOf(QLatin1String(c.task)));
        else
            t.project.outdentTasksAtRows(t.rowsOf(QLatin1String(c.task)));
        ASSERT_NE(taskNamed(t.project, QLatin1String(c.task))->outlineLevel(), level);
        if (c.indentFirst)
            t.project.outdentTasksAtRows(t.rowsOf(QLatin1String(c.task)));
        else
            t.project.indentTasksAtRows(t.rowsOf(QLatin1String(c.task)));
        ASSERT_EQ(taskNamed(t.project, QLatin1String(c.task))->outlineLevel(), level);
        EXPECT_EQ(codesAndNumbers(t), before);
        EXPECT_EQ(t.repeatedCodes().join(QStringLiteral("; ")).toStdString(), "");
    }
}

// A file from Microsoft Project whose WBS definition was never changed has a mask that makes no codes for new
// tasks; its tasks hold the codes the file gave them. A task that moves in the outline keeps its code then
// (indent and outdent emptied it), and a new task has none.
TEST(OutlineWbsCodes, WithoutGeneratedCodesAMovedTaskKeepsItsCode)
{
    OutlineWithCodes t;
    t.project.wbsMask()->setGenerateCodes(false);
    const QStringList before = t.codes();
    ASSERT_EQ(before.join(u'|').toStdString(),
        "Untitled Project PRJ-|A PRJ-1|A1 PRJ-1.1|A2 PRJ-1.2|B PRJ-2|Completed Task PRJ-3|D PRJ-4|D1 PRJ-4.1|E PRJ-5");
    const auto indent = [&t](const char* name) { t.project.indentTasksAtRows(t.rowsOf(QLatin1String(name))); };
    const auto outdent = [&t](const char* name) { t.project.outdentTasksAtRows(t.rowsOf(QLatin1String(name))); };
    const QList<std::pair<const char*, std::function<void()>>> steps {
        { "indent a task", [&] { indent("Completed Task"); } },
        { "outdent it again", [&] { outdent("Completed Task"); } },
        { "indent a summary", [&] { indent("D"); } },
        { "outdent a subtask, which takes its later sibling", [&] { outdent("A1"); } },
    };
    PLUndoManager* undo = t.undo();
    for (const auto& [what, step] : steps) {
        undo->beginUndoGrouping();
        step();
        undo->endUndoGrouping();
        EXPECT_EQ(t.codes().join(u'|').toStdString(), before.join(u'|').toStdString()) << what;
    }
    EXPECT_EQ(taskNamed(t.project, QStringLiteral("Completed Task"))->outlineLevel(), 1);
    EXPECT_EQ(taskNamed(t.project, QStringLiteral("D"))->outlineLevel(), 2);
    while (undo->canUndo())
        undo->undo();
    EXPECT_EQ(t.codes().join(u'|').toStdString(), before.join(u'|').toStdString());

    ASSERT_TRUE(t.project.createTaskAtRow(uint64_t(t.rowOf(QStringLiteral("E")))));
    EXPECT_EQ(t.project.visibleTasks()[t.rowOf(QStringLiteral("E")) - 1]->wbsCode(), QString());
}

// Sort with "renumber" makes the sorted order the project's own: outline numbers and renumbered WBS codes
// follow the rows, the children of each summary in their new order; undo brings the old order back for them too.
TEST(OutlineWbsCodes, RenumberedCodesFollowTheRowsAfterASortForGood)
{
    OutlineWithCodes t;
    const auto rowsWithNumbers = [&t] {
        QStringList rows;
        for (const auto& task : t.project.visibleTasks())
            rows.append(task->name() + QLatin1Char(' ') + task->outlineNumber() + QLatin1Char(' ') + task->wbsCode());
        return rows.join(u'|').toStdString();
    };
    const std::string before = rowsWithNumbers();
    PLUndoManager* undo = t.undo();
    undo->beginUndoGrouping();
    t.project.sortTasks({ QStringLiteral("PLTaskName|desc") });
    undo->endUndoGrouping();
    undo->beginUndoGrouping();
    t.project.rebuildWbsCodeOfTasksAtRows(PLIndexSet(), true);
    undo->endUndoGrouping();
    EXPECT_EQ(rowsWithNumbers(),
        "E 1 PRJ-1|D 2 PRJ-2|D1 2.1 PRJ-2.1|Completed Task 3 PRJ-3|B 4 PRJ-4|A 5 PRJ-5|A2 5.1 PRJ-5.1|A1 5.2 PRJ-5.2");

    undo->undo();
    undo->undo();
    EXPECT_EQ(rowsWithNumbers(), before);
    t.project.rebuildWbsCodeOfTasksAtRows(PLIndexSet(), true);
    EXPECT_EQ(rowsWithNumbers(), before);
}
