/*
 * Checks the columns of a project's Kanban board: their order, their titles and percentages, and
 * which column a task belongs in. A board starts with not started and in progress and ends with
 * done, and custom columns go in between. The rule for a task looks at its progress and at the
 * column it is in now, and the tests compare its answer over many percentages. Edits, additions,
 * moves and removals are then undone and redone, which needs an undo stack emptied after each
 * setup. The last tests write columns to a file or an archive and compare what is read back.
 */
#include "NativeFileTestSupport.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLKanbanColumn.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"
#include "support/TestSchedulingMessages.h"

#include <gtest/gtest.h>

namespace {

using ColumnPtr = std::shared_ptr<PLKanbanColumn>;

// The order of the whole board as one list, so a single comparison shows whether anything was
// added, removed or moved.
QStringList identifiers(const PLProject& project)
{
    QStringList list;
    for (const auto& column : project.kanbanColumns())
        list.append(column->identifier());
    return list;
}

/// The column's title, or "none".
QString titleOf(const PLKanbanColumn* column)
{
    // Comparing titles instead of pointers gives readable failures, and a missing column does not
    // crash the check.
    return column ? column->title() : QStringLiteral("none");
}

class KanbanColumns : public ::testing::Test
{
protected:
    void SetUp() override
    {
        task = appendTask(project, QStringLiteral("T"));
        // The project is rebuilt before the stack is emptied, so the tests start from a calculated
        // task with nothing to undo.
        rebuildProject(project);
        undo()->removeAllActions();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    // Looked up at each call and not stored. The places hold because custom columns are kept after
    // the first two and before the last.
    PLKanbanColumn* notStarted() const { return project.kanbanColumns().first().get(); }
    PLKanbanColumn* inProgress() const { return project.kanbanColumns().at(1).get(); }
    PLKanbanColumn* done() const { return project.kanbanColumns().last().get(); }

    /// A custom column with a title and a percentage, added without undo.
    ColumnPtr addColumn(const QString& title, int64_t percent)
    {
        const ColumnPtr column = project.addNewKanbanColumn();
        // This switch belongs to the column and covers the setters below. The addition itself goes
        // through the project, so tests that look at the stack empty it afterwards.
        column->setRegisterUndo(false);
        column->setTitle(title);
        column->setPercentComplete(percent);
        column->setRegisterUndo(true);
        return column;
    }

    /// The task at a percent complete, sitting in the given column, and the column the rule gives it.
    PLKanbanColumn* placed(int64_t percent, PLKanbanColumn* present = nullptr)
    {
        task->setPercentComplete(percent);
        // Set after the percentage, so the rule sees exactly this column, whatever the change of
        // progress did to the card. Null stands for a task in no column.
        task->setKanbanColumn(present);
        // Asks the rule for its answer and does not put the task there.
        return project.kanbanColumnForTask(task.get());
    }

    PLDocument document;
    // Refers to the project inside the document, so the document has to be declared first.
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> task;
};

} // namespace

TEST_F(KanbanColumns, ANewProjectHasTheThreeStandardColumnsAndNewTasksStartNotStarted)
{
    // The extra parentheses keep the commas of the list from splitting the macro's arguments.
    EXPECT_EQ(identifiers(project),
        (QStringList {
            PLKanbanStandardColumnNotStarted, PLKanbanStandardColumnInProgress, PLKanbanStandardColumnDone }));
    EXPECT_EQ(notStarted()->percentComplete(), 0);
    // In progress begins at 1, so the smallest whole percent already takes a task out of not
    // started.
    EXPECT_EQ(inProgress()->percentComplete(), 1);
    EXPECT_EQ(done()->percentComplete(), 100);
    for (const auto& column : project.kanbanColumns()) {
        EXPECT_TRUE(column->isStandardColumn());
        EXPECT_FALSE(column->canHavePercentComplete());
        EXPECT_EQ(column->width(), 250.0);
        // A new column has had no other percentage, so the old one equals the present one.
        EXPECT_EQ(column->oldPercentComplete(), column->percentComplete());
        EXPECT_EQ(column->title(), PLLocalizedString(QStringLiteral("PLKanbanStrings"), column->identifier()));
        EXPECT_NE(column->title(), column->identifier()) << "the standard names are in the string table";
    }
    EXPECT_TRUE(project.sortedCustomKanbanColumns().isEmpty());
    EXPECT_EQ(task->kanbanColumn(), notStarted());
    EXPECT_EQ(project.projectTask()->kanbanColumn(), notStarted());
}

TEST_F(KanbanColumns, AddedColumnsGoBeforeDoneAndStandardPlacesAreRefused)
{
    NotificationRecorder recorder(PLNumberOfKanbanCoumnsDidChange, &document);
    const ColumnPtr first = project.addNewKanbanColumn();
    const ColumnPtr second = project.addNewKanbanColumn();
    // The first custom column takes index 2, right after in progress. The second goes behind it
    // and pushes done to 4.
    EXPECT_EQ(project.kanbanColumns().indexOf(first), 2);
    EXPECT_EQ(project.kanbanColumns().indexOf(second), 3);
    EXPECT_EQ(done()->identifier(), PLKanbanStandardColumnDone);
    EXPECT_TRUE(first->identifier().startsWith(PLKanbanCustomColumnPrefix));
    EXPECT_NE(first->identifier(), second->identifier());
    EXPECT_FALSE(first->isStandardColumn());
    // A percentage of 0 marks a custom column that has none, which the rule treats in its own way.
    EXPECT_EQ(first->percentComplete(), 0);
    EXPECT_EQ(
        first->title(), PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLNewColumnName")));
    EXPECT_EQ(recorder.count(), 2);

    // Inserting before in progress, or a column that is there already, changes nothing.
    const auto other = std::make_shared<PLKanbanColumn>(&project, QStringLiteral("PLKanbanCustomColumnX"));
    project.insertKanbanColumn(other, 0);
    project.insertKanbanColumn(other, 1);
    project.insertKanbanColumn(first, 2);
    // Three standard and two custom columns: none of the three calls above had an effect.
    EXPECT_EQ(project.kanbanColumns().size(), 5);
    // An index past the end puts the column just before done.
    project.insertKanbanColumn(other, 99);
    // With five columns, done is at 4. The index 99 is cut back to that place and done moves on to
    // 5.
    EXPECT_EQ(project.kanbanColumns().indexOf(other), 4);
    EXPECT_EQ(done()->identifier(), PLKanbanStandardColumnDone);

    // The standard columns can be neither removed nor moved; nor can a custom one move onto them.
    const QStringList before = identifiers(project);
    // The board has six columns now, so 0, 1 and 5 are the standard ones.
    for (int index : { 0, 1, 5 })
        project.removeKanbanColumn(project.kanbanColumns().at(index));
    // Index 3 is a valid destination, so the refusal comes from the source. In the next loop it is
    // the other way round, with 2 as a valid source.
    for (uint64_t from : { 0, 1, 5 })
        project.moveKanbanColumnAtIndex(from, 3);
    for (uint64_t to : { 0, 1, 5 })
        project.moveKanbanColumnAtIndex(2, to);
    // A column that is not on the board is ignored too.
    project.removeKanbanColumn(std::make_shared<PLKanbanColumn>(&project, QStringLiteral("PLKanbanCustomColumnY")));
    EXPECT_EQ(identifiers(project), before);
}

TEST_F(KanbanColumns, LookupsByIdentifier)
{
    const ColumnPtr custom = project.addNewKanbanColumn();
    EXPECT_EQ(project.kanbanColumnWithIdentifier(custom->identifier()), custom);
    EXPECT_EQ(project.kanbanColumnWithIdentifier(PLKanbanStandardColumnDone).get(), done());
    EXPECT_EQ(project.kanbanColumnWithIdentifier(QString()), nullptr);
    EXPECT_EQ(project.kanbanColumnWithIdentifier(QStringLiteral("PLKanbanCustomColumnNone")), nullptr);
    EXPECT_EQ(project.kanbanColumnIndexWithIdentifier(custom->identifier()), 2u);
    // An unknown identifier gives PLNotFound, which callers have to check before using the result
    // as an index.
    EXPECT_EQ(project.kanbanColumnIndexWithIdentifier(QStringLiteral("nothing")), PLNotFound);
}

TEST_F(KanbanColumns, TasksGoToTheColumnOfTheirProgress)
{
    const ColumnPtr quarter = addColumn(QStringLiteral("25"), 25);
    const ColumnPtr threeQuarters = addColumn(QStringLiteral("75"), 75);
    // A column of 100 % or more never receives tasks by the rule.
    addColumn(QStringLiteral("120"), 120);
    // The 120 column is in the sorted list although the rule passes it by.
    ASSERT_EQ(project.sortedCustomKanbanColumns().size(), 3);
    EXPECT_EQ(project.sortedCustomKanbanColumns().first(), quarter);

    // A started task goes to the custom column with the highest percentage it has reached. At 74
    // that is 25, at 75 it is 75, and below 25 no custom column is reached, so it stays in
    // progress. From 100 on done takes over, and values below 0 count as not started.
    const struct
    {
        int64_t percent;
        PLKanbanColumn* expected;
    } cases[] = {
        { -5, notStarted() },
        { 0, notStarted() },
        { 1, inProgress() },
        { 24, inProgress() },
        { 25, quarter.get() },
        { 74, quarter.get() },
        { 75, threeQuarters.get() },
        { 99, threeQuarters.get() },
        { 100, done() },
        { 130, done() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(titleOf(placed(c.percent)), titleOf(c.expected)) << c.percent << " %";

    // Summary tasks and blank rows stay in not started, whatever their progress.
    task->setPercentComplete(50);
    EXPECT_EQ(project.kanbanColumnForTask(project.projectTask().get()), notStarted());
    // At 50 % an ordinary task would go to the 25 column. Being blank comes before the progress.
    task->setIsNull(true);
    EXPECT_EQ(project.kanbanColumnForTask(task.get()), notStarted());
    EXPECT_EQ(project.kanbanColumnForTask(nullptr), notStarted());
}

TEST_F(KanbanColumns, ColumnsOfOnePercentageKeepTheirTasks)
{
    const ColumnPtr a = addColumn(QStringLiteral("A"), 40);
    const ColumnPtr b = addColumn(QStringLiteral("B"), 40);
    // Between equal percentages the later column wins for a task coming from elsewhere. A task
    // that is already in one of them stays there, so later recalculations do not make cards jump
    // from A to B.
    EXPECT_EQ(titleOf(placed(45, inProgress())), QStringLiteral("B"));
    EXPECT_EQ(titleOf(placed(45, a.get())), QStringLiteral("A"));
    EXPECT_EQ(titleOf(placed(45, b.get())), QStringLiteral("B"));
    // Staying has a limit: 30 is below the 40 of its column, so the card goes back to in progress.
    EXPECT_EQ(titleOf(placed(30, a.get())), titleOf(inProgress()));
}

TEST_F(KanbanColumns, ACardInAColumnWithoutPercentageStaysWhileTheTaskIsUnderWay)
{
    const ColumnPtr mine = addColumn(QStringLiteral("Mine"), 0);
    addColumn(QStringLiteral("50"), 50);
    EXPECT_EQ(titleOf(placed(30, mine.get())), QStringLiteral("Mine"));
    // At 60 the task has reached the 50 column, but a card placed by hand in a column without
    // percentage is not pulled away.
    EXPECT_EQ(titleOf(placed(60, mine.get())), QStringLiteral("Mine"));
    // The two ends of the scale override the placement: a finished task goes to done, one back at
    // 0 to not started.
    EXPECT_EQ(placed(100, mine.get()), done());
    EXPECT_EQ(placed(0, mine.get()), notStarted());
    // Without a present column the task takes the column of its progress.
    EXPECT_EQ(titleOf(placed(60, nullptr)), QStringLiteral("50"));
}

TEST_F(KanbanColumns, UndoPutsACardBackIntoTheColumnWithoutPercentageItCameFrom)
{
    const ColumnPtr mine = addColumn(QStringLiteral("Mine"), 0);
    addColumn(QStringLiteral("20"), 20);
    // Edits go through the column interface with undo and notification on, as a user's edit would.
    // Percent values are fractions there, so 0.3 means 30 %.
    auto write = [this](const QVariant& value, const char* column) {
        return task->setValue(value, QString::fromLatin1(column), true, true, {});
    };
    ASSERT_TRUE(write(0.3, "PLTaskPercentComplete"));
    ASSERT_EQ(titleOf(task->kanbanColumn()), QStringLiteral("20"));
    // The task keeps its 30 % when moved here, so its progress alone would still point to the 20
    // column.
    ASSERT_TRUE(write(mine->identifier(), "PLTaskKanbanColumnName"));
    ASSERT_EQ(task->kanbanColumn(), mine.get());
    undo()->removeAllActions();

    // Out of the column without percentage, into in progress and into a column with one.
    for (const PLKanbanColumn* target : { inProgress(), project.kanbanColumns().at(3).get() }) {
        ASSERT_TRUE(write(target->identifier(), "PLTaskKanbanColumnName"));
        EXPECT_EQ(task->kanbanColumn(), target);
        undo()->undo();
        // Restoring the percentage would not be enough: by the rule a 30 % task without a column
        // goes to 20. The undo has to bring back the column itself.
        EXPECT_EQ(task->kanbanColumn(), mine.get()) << titleOf(target).toStdString();
        EXPECT_EQ(task->percentComplete(), 30);
        undo()->redo();
        EXPECT_EQ(task->kanbanColumn(), target);
        // Leaves the card in Mine again, where the next round has to start.
        undo()->undo();
        EXPECT_EQ(task->kanbanColumn(), mine.get());
    }
}

TEST_F(KanbanColumns, APlainTaskWithWorkFollowsAPercentEditOnTheBoard)
{
    addColumn(QStringLiteral("40"), 40);
    task->setWork(960);
    task->workDidChange();
    settleProject(project);
    // The point of the case: the task has work of its own but no resource that carries it. The
    // next check makes sure that the work was not lost when the project settled.
    ASSERT_TRUE(task->assignments().isEmpty());
    ASSERT_GT(task->work(), 0);
    ASSERT_TRUE(task->setValue(0.5, QStringLiteral("PLTaskPercentComplete"), true, true, {}));
    EXPECT_EQ(titleOf(task->kanbanColumn()), QStringLiteral("40"));
    undo()->removeAllActions();
    ASSERT_TRUE(task->setValue(1.0, QStringLiteral("PLTaskPercentComplete"), true, true, {}));
    // The edit to 1.0 is 100 %, and the card moves without a separate write to its column. Undoing
    // the percentage takes the card back along with it.
    EXPECT_EQ(task->kanbanColumn(), done());
    undo()->undo();
    EXPECT_EQ(titleOf(task->kanbanColumn()), QStringLiteral("40"));
}

TEST_F(KanbanColumns, AStandardColumnRefusingAPercentageBeeps)
{
    // Has to exist before the refused edits, since it counts their beeps.
    TestSchedulingMessages messages;
    for (PLKanbanColumn* column : { notStarted(), inProgress(), done() }) {
        const int64_t percent = column->percentComplete();
        column->setPercentComplete(50);
        EXPECT_EQ(column->percentComplete(), percent);
    }
    // One beep for each of the three columns. A refused edit also leaves nothing to undo.
    EXPECT_EQ(messages.beeps, 3);
    EXPECT_FALSE(undo()->canUndo());
    // Its own percentage again is no refusal.
    inProgress()->setPercentComplete(inProgress()->percentComplete());
    EXPECT_EQ(messages.beeps, 3);
}

TEST_F(KanbanColumns, TitlesAndPercentagesAreEditsWithUndo)
{
    const ColumnPtr column = addColumn(QStringLiteral("Review"), 30);
    undo()->removeAllActions();
    // Created after the column was set up, so it counts just the edits made below.
    NotificationRecorder recorder(PLKanbanColumnDidChange, &project);

    // The same title again is no edit: it posts nothing and registers nothing.
    column->setTitle(QStringLiteral("Review"));
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_FALSE(undo()->canUndo());

    column->setTitle(QStringLiteral("Check"));
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(codingObject<PLKanbanColumn>(recorder.notifications[0].userInfo.value(PLKanbanColumnKey)), column);
    EXPECT_EQ(column->oldPercentComplete(), column->percentComplete()) << "a new title is no new percentage";
    undo()->undo();
    EXPECT_EQ(column->title(), QStringLiteral("Review"));
    undo()->redo();
    EXPECT_EQ(column->title(), QStringLiteral("Check"));

    recorder.clear();
    column->setPercentComplete(60);
    // The percentage before the edit stays readable, so whoever gets the notification can compare
    // 30 with 60.
    EXPECT_EQ(column->oldPercentComplete(), 30);
    EXPECT_EQ(recorder.count(), 1);
    // The column now begins at 60, which a 45 % task has not reached. Without a new sort the rule
    // would still use 30.
    EXPECT_EQ(titleOf(placed(45)), titleOf(inProgress())) << "the sorted columns follow the percentage";
    undo()->undo();
    EXPECT_EQ(column->percentComplete(), 30);
    // Back at 30 the column receives the 45 % task again. It is called Check here because the new
    // title was redone above.
    EXPECT_EQ(titleOf(placed(45)), QStringLiteral("Check"));

    // Without undo registration or notification the column changes quietly.
    recorder.clear();
    column->setRegisterUndo(false);
    column->setNotify(false);
    // Steps from the edits above are still there and would hide whether the next one registers.
    undo()->removeAllActions();
    column->setPercentComplete(10);
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(KanbanColumns, StandardColumnsKeepTheirPercentageAndShowTheirNameWhenBlank)
{
    NotificationRecorder recorder(PLKanbanColumnDidChange, &project);
    inProgress()->setPercentComplete(50);
    EXPECT_EQ(inProgress()->percentComplete(), 1);
    EXPECT_EQ(recorder.count(), 0);

    // Read before the change, since a blank title has to lead back to this name.
    const QString standardName = done()->title();
    done()->setTitle(QStringLiteral("Shipped"));
    EXPECT_EQ(done()->title(), QStringLiteral("Shipped"));
    // Null text and text of spaces are treated alike: both bring back the standard name.
    for (const QString& blank : { QString(), QStringLiteral("  ") }) {
        done()->setTitle(blank);
        EXPECT_EQ(done()->title(), standardName);
    }
    // A custom column shows what it holds, even when blank.
    const ColumnPtr custom = addColumn(QString(), 0);
    EXPECT_EQ(custom->title(), QString());
}

TEST_F(KanbanColumns, RemovingAColumnMovesItsTasksAndUndoPutsThemBack)
{
    const ColumnPtr quarter = addColumn(QStringLiteral("25"), 25);
    // The board now reads 25 at index 2, 50 at 3 and, after the next line, Mine at 4, with done
    // behind them.
    const ColumnPtr half = addColumn(QStringLiteral("50"), 50);
    const ColumnPtr mine = addColumn(QStringLiteral("Mine"), 0);
    const auto other = appendTask(project, QStringLiteral("U"));
    const auto third = appendTask(project, QStringLiteral("V"));
    rebuildProject(project);
    // The board shows T in 50 %; U and V point at their columns though the board never listed them.
    task->setPercentComplete(60);
    task->setKanbanColumn(half.get());
    // The column's own list holds T but not U, so the removal cannot rely on that list to find the
    // tasks it has to move.
    half->tasks().append(task);
    other->setPercentComplete(55);
    other->setKanbanColumn(half.get());
    // A plain pointer to the column, which must not outlive its place on the board. The removal
    // resets it to null.
    other->setCurrentKanbanColumn(half.get());
    third->setPercentComplete(30);
    third->setKanbanColumn(mine.get());
    undo()->removeAllActions();

    NotificationRecorder recorder(PLNumberOfKanbanCoumnsDidChange, &document);
    project.removeKanbanColumn(half);
    EXPECT_EQ(project.kanbanColumns().indexOf(half), -1);
    // T at 60 % and U at 55 % had both reached 50. With that column gone, the highest one they
    // have reached is 25.
    EXPECT_EQ(task->kanbanColumn(), quarter.get());
    EXPECT_EQ(other->kanbanColumn(), quarter.get());
    EXPECT_EQ(other->currentKanbanColumn(), nullptr);
    // One notification for the removal, however many tasks had to move.
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_EQ(undo()->undoActionName(),
        PLLocalizedString(
            QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionProjectRemoveKanbanColumn")));

    undo()->undo();
    // The column returns to its old index and not to the place before done, and it is the same
    // object, so both tasks can point at it again.
    EXPECT_EQ(project.kanbanColumns().indexOf(half), 3);
    EXPECT_EQ(task->kanbanColumn(), half.get());
    EXPECT_EQ(other->kanbanColumn(), half.get());
    // It is also back in the sorted list, last because 50 is the highest custom percentage.
    EXPECT_EQ(project.sortedCustomKanbanColumns().last(), half);
    undo()->redo();
    EXPECT_EQ(project.kanbanColumns().indexOf(half), -1);
    EXPECT_EQ(task->kanbanColumn(), quarter.get());

    // A task of a removed column without percentage goes where its progress puts it, not to the gone column.
    project.removeKanbanColumn(mine);
    // At 30 % the task has reached 25. Staying, as a card in a column without percentage otherwise
    // does, is not possible here.
    EXPECT_EQ(third->kanbanColumn(), quarter.get());
}

TEST_F(KanbanColumns, MovingAColumnTellsBothIndexesAndUndoMovesItBack)
{
    const ColumnPtr a = addColumn(QStringLiteral("A"), 0);
    const ColumnPtr b = addColumn(QStringLiteral("B"), 0);
    const ColumnPtr c = addColumn(QStringLiteral("C"), 0);
    undo()->removeAllActions();
    NotificationRecorder recorder(PLKanbanColumnDidMove, &document);
    // The new index counts in the finished order: A is taken out of 2 and ends up at 4, so A, B, C
    // becomes B, C, A.
    project.moveKanbanColumnAtIndex(2, 4);
    // Skips the two standard columns in front and compares the three custom ones.
    EXPECT_EQ(project.kanbanColumns().mid(2, 3), (QList<ColumnPtr> { b, c, a }));
    ASSERT_EQ(recorder.count(), 1);
    const QVariantMap info = recorder.notifications[0].userInfo;
    EXPECT_EQ(codingObject<PLKanbanColumn>(info.value(PLKanbanColumnMovedColumnKey)), a);
    EXPECT_EQ(info.value(PLKanbanColumnOldIndexKey).toULongLong(), 2u);
    EXPECT_EQ(info.value(PLKanbanColumnNewIndexKey).toULongLong(), 4u);

    undo()->undo();
    EXPECT_EQ(project.kanbanColumns().mid(2, 3), (QList<ColumnPtr> { a, b, c }));
    undo()->redo();
    EXPECT_EQ(project.kanbanColumns().mid(2, 3), (QList<ColumnPtr> { b, c, a }));
}

TEST_F(KanbanColumns, UndoOfAnAddedColumnRemovesIt)
{
    const ColumnPtr column = project.addNewKanbanColumn();
    EXPECT_EQ(undo()->undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionProjectAddKanbanColumn")));
    undo()->undo();
    EXPECT_EQ(project.kanbanColumns().size(), 3);
    undo()->redo();
    // Redo puts the same column object back and does not make a new one, so pointers to it stay
    // good.
    EXPECT_EQ(project.kanbanColumns().indexOf(column), 2);
}

TEST_F(KanbanColumns, ColumnsAndTheColumnsOfTasksSurviveSavingAndReading)
{
    const ColumnPtr half = addColumn(QStringLiteral("Half"), 50);
    const ColumnPtr mine = addColumn(QStringLiteral("Mine"), 0);
    // The width is stored in single precision, and 250.3 has no exact form there. The check after
    // reading therefore expects the value rounded to a float.
    mine->setWidth(250.3);
    done()->setTitle(QStringLiteral("Shipped"));
    // Mine goes from index 3 to 2, in front of Half, so the saved order differs from the order of
    // creation.
    project.moveKanbanColumnAtIndex(3, 2);
    const auto other = appendTask(project, QStringLiteral("U"));
    rebuildProject(project);
    task->setPercentCompleteInternal(30);
    // Put there by hand, after the percentage. At 30 % the task has not reached Half and would
    // otherwise be in progress.
    task->setKanbanColumn(mine.get());
    other->setPercentCompleteInternal(60);
    // No column was set for U: its 60 % alone leads it to Half.
    EXPECT_EQ(other->kanbanColumn(), half.get());
    rebuildProject(project);

    const auto reopened = openNativeFile(project.exportPLPFileAsTemplate(false));
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(identifiers(*reopened), identifiers(project));
    const auto& columns = reopened->kanbanColumns();
    EXPECT_EQ(columns[2]->title(), QStringLiteral("Mine"));
    EXPECT_EQ(columns[2]->width(), double(float(250.3)));
    EXPECT_EQ(columns[3]->percentComplete(), 50);
    // The old percentage matches the present one after reading, so opening a file does not look
    // like an edit.
    EXPECT_EQ(columns[3]->oldPercentComplete(), 50);
    EXPECT_EQ(columns.last()->title(), QStringLiteral("Shipped"));
    // The columns belong to the project that was read, not to the one that was saved.
    EXPECT_EQ(columns[2]->project(), reopened.get());
    // Mine has no percentage, so it is not among the sorted columns.
    EXPECT_EQ(reopened->sortedCustomKanbanColumns(), (QList<ColumnPtr> { columns[3] }));
    // The tasks read back are new objects, so they are found by name. The empty pointer at the end
    // is caught by the assertion below before it is used.
    const auto named = [&](const QString& name) {
        for (const auto& t : reopened->tasks()) {
            if (t->name() == name)
                return t;
        }
        return std::shared_ptr<PLTask>();
    };
    ASSERT_TRUE(named(QStringLiteral("T")) && named(QStringLiteral("U")));
    // T would be in progress by the rule at 30 %, so finding it in Mine shows that the file keeps
    // the column itself.
    EXPECT_EQ(named(QStringLiteral("T"))->kanbanColumn(), columns[2].get());
    EXPECT_EQ(named(QStringLiteral("U"))->kanbanColumn(), columns[3].get());
    // As a cell value the column is given by its identifier and not by its title, which the user
    // can change.
    EXPECT_EQ(named(QStringLiteral("T"))->valueForColumn(QStringLiteral("PLTaskKanbanColumnName")),
        QVariant(mine->identifier()));
}

TEST(KanbanColumnArchive, AColumnReadsBackWhatItWrote)
{
    PLProject project;
    // Not added to the project: a column can be archived by itself.
    auto column = std::make_shared<PLKanbanColumn>(&project, QStringLiteral("PLKanbanCustomColumnQ"));
    // Switched off before writing, to show below that this setting does not travel with the
    // archive.
    column->setRegisterUndo(false);
    column->setTitle(QStringLiteral("QA"));
    column->setPercentComplete(42);
    column->setWidth(310.7);
    PLError error;
    const auto read = codingObject<PLKanbanColumn>(
        PLArchiveReader::unarchivedObject(PLArchiveWriter::archivedData(codingVariant(column)), &error));
    ASSERT_NE(read, nullptr) << error.localizedDescription().toStdString();
    EXPECT_EQ(read->identifier(), column->identifier());
    EXPECT_EQ(read->title(), QStringLiteral("QA"));
    EXPECT_EQ(read->percentComplete(), 42);
    EXPECT_EQ(read->oldPercentComplete(), 42);
    // Like in the project file, the width passes through a float, so 310.7 returns slightly
    // rounded.
    EXPECT_EQ(read->width(), double(float(310.7)));
    // True although it was false when written: a column that was read starts with undo and
    // notification on.
    EXPECT_TRUE(read->registerUndo());
    EXPECT_TRUE(read->notify());
}
