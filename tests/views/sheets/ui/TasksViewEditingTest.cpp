#include "SmallOutline.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLTextView.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLConstraintType.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "platform/PLUndoManager.h"
#include "support/TaskSheetSetup.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "views/sheets/ui/PLTasksView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The road of one edit through the real sheet: a text typed into a cell, stored by the task's checked
// edit, recalculated, shown, and undone as one step.
class TasksViewEditing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sheet = std::make_unique<PLTasksView>(&document);
        showEntryTableForTest(*sheet, document);
        sheet->resize(1200, 500);
        sheet->beepSound = [this] { ++beeps; };
        sheet->reloadData();
        name = column("PLTaskNameForDisclosure");
        duration = column("PLTaskDurationString");
        finish = column("PLTaskFinish");
        predecessors = column("PLTaskPredecessors");
    }
    void TearDown() override { PLErrorPopover::sharedPopover()->closePopover(); }

    int64_t column(const char* identifier) const
    {
        const int64_t index = int64_t(sheet->indexOfColumnWithIdentifier(QString::fromLatin1(identifier)));
        EXPECT_GE(index, 0) << identifier;
        return index;
    }
    int64_t rowOf(const std::shared_ptr<PLTask>& task) const { return project.visibleTasks().indexOf(task); }
    // Start, finish and duration of the summary, the task and its successor.
    QList<PLDateTime> datesOf() const
    {
        QList<PLDateTime> dates;
        for (const auto& task : { s, a, b })
            dates << task->start() << task->finish() << task->duration();
        return dates;
    }
    // Types into a cell and presses Return, as a user does; the sheet reloads when the event loop runs.
    void typeInto(int64_t columnIndex, int64_t row, const QString& text)
    {
        ASSERT_TRUE(sheet->editColumn(columnIndex, row, nullptr, true));
        QTest::keyClicks(sheet->currentEditor(), text);
        QTest::keyClick(sheet->currentEditor(), Qt::Key_Return);
        QApplication::processEvents();
    }
    QString shown(int64_t row, int64_t columnIndex) const
    {
        return sheet->valueForCellAtRow(uint64_t(row), uint64_t(columnIndex)).toString();
    }

    PLDocument document;
    PLProject& project = *document.project();
    SmallOutline outline { document, true };
    std::shared_ptr<PLTask> s = outline.s, a = outline.a, b = outline.b, c = outline.c;
    std::unique_ptr<PLTasksView> sheet;
    int64_t name = -1;
    int64_t duration = -1;
    int64_t finish = -1;
    int64_t predecessors = -1;
    int beeps = 0;
};

} // namespace

TEST_F(TasksViewEditing, ATypedDurationMovesTheSuccessorAndTheSummaryAndUndoesInOneStep)
{
    const QList<PLDateTime> before = datesOf();
    const PLDateTime finishBefore = b->finish();
    const QString shownBefore = shown(rowOf(b), finish);

    typeInto(duration, rowOf(a), QStringLiteral("3d"));
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(a->duration(), 3 * project.minutesPerDay());
    EXPECT_GE(b->start(), a->finish());
    EXPECT_GT(b->finish(), finishBefore);
    EXPECT_EQ(s->finish(), b->finish());
    // The sheet shows the new finish of the successor.
    EXPECT_NE(shown(rowOf(b), finish), shownBefore);
    EXPECT_EQ(shown(rowOf(b), finish), b->valueForColumn(QStringLiteral("PLTaskFinish")).toString());

    PLUndoManager* undo = document.undoManager();
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    EXPECT_FALSE(undo->canUndo()) << "the edit and its recalculation are one undo step";
    EXPECT_EQ(datesOf(), before);
    QApplication::processEvents();
    EXPECT_EQ(shown(rowOf(b), finish), shownBefore);
}

TEST_F(TasksViewEditing, TypedPredecessorListsMakeLinks)
{
    const QString fs = PLLink::shortLinkTypeString(PLLinkType::FinishToStart);
    typeInto(predecessors, rowOf(c), QStringLiteral("2") + fs);
    ASSERT_EQ(c->predecessorLinks().size(), 1);
    EXPECT_EQ(c->predecessorLinks().first()->predecessor(), a.get());
    EXPECT_GE(c->start(), a->finish());

    // With a lag in the model's text form.
    typeInto(predecessors, rowOf(c), QStringLiteral("3") + fs + QStringLiteral("+1d"));
    ASSERT_EQ(c->predecessorLinks().size(), 1);
    EXPECT_EQ(c->predecessorLinks().first()->predecessor(), b.get());
    EXPECT_EQ(c->predecessorLinks().first()->lag(), project.minutesPerDay());
    EXPECT_EQ(shown(rowOf(c), predecessors), c->valueForColumn(QStringLiteral("PLTaskPredecessors")).toString());
}

TEST_F(TasksViewEditing, ANameInTheFirstEmptyRowMakesATask)
{
    const int64_t row = int64_t(sheet->entryCount());
    // An empty row cannot be edited before it has a task: the first key typed into it makes the task and
    // starts the edit with that key.
    sheet->show();
    sheet->setFocus();
    sheet->selectCellAtRow(row, name, false);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, QStringLiteral("R"));
    QApplication::sendEvent(sheet.get(), &key);
    ASSERT_TRUE(sheet->isEditing());
    QTest::keyClicks(sheet->currentEditor(), QStringLiteral("oof"));
    QTest::keyClick(sheet->currentEditor(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(project.visibleTasks().size(), 5);
    EXPECT_EQ(project.visibleTasks().at(4)->name(), QStringLiteral("Roof"));
    EXPECT_EQ(sheet->entryCount(), 5u);
    EXPECT_TRUE(shown(row, name).endsWith(QStringLiteral("Roof")));
}

TEST_F(TasksViewEditing, AKeyThatTypesNothingLeavesAnEmptyRowEmpty)
{
    const int64_t row = int64_t(sheet->entryCount());
    sheet->show();
    sheet->setFocus();
    const qsizetype tasks = project.tasks().size();
    document.undoManager()->removeAllActions();
    document.updateChangeCount(PLDocumentChangeType::Cleared);
    // Escape, and keys without a character of their own, on the focused cell of an empty row.
    for (const Qt::Key key : { Qt::Key_Escape, Qt::Key_F9, Qt::Key_Insert }) {
        SCOPED_TRACE(key);
        sheet->selectCellAtRow(row, name, false);
        QTest::keyClick(sheet.get(), key);
        QApplication::processEvents();
        EXPECT_FALSE(sheet->isEditing());
        EXPECT_EQ(project.tasks().size(), tasks);
        EXPECT_EQ(sheet->entryCount(), uint64_t(row));
        EXPECT_FALSE(document.undoManager()->canUndo());
        EXPECT_FALSE(document.isDocumentEdited());
    }
}

TEST_F(TasksViewEditing, ARefusedTextShowsTheEntrysMessageAtTheCell)
{
    sheet->show();
    const QVariant before = a->valueForColumn(QStringLiteral("PLTaskDurationString"));
    ASSERT_TRUE(sheet->editColumn(duration, rowOf(a), nullptr, true));
    QTest::keyClicks(sheet->currentEditor(), QStringLiteral("abc"));
    QTest::keyClick(sheet->currentEditor(), Qt::Key_Return);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(sheet->isEditing());
    EXPECT_TRUE(PLErrorPopover::sharedPopover()->isShown());
    EXPECT_FALSE(PLErrorPopover::sharedPopover()->errorView()->text().isEmpty());
    EXPECT_EQ(a->valueForColumn(QStringLiteral("PLTaskDurationString")), before);
    EXPECT_FALSE(document.undoManager()->canUndo());
}

TEST_F(TasksViewEditing, ListCellsStoreTheItemTypedAndResourceNamesComplete)
{
    auto* config = sheet->displayConfig();
    for (const char* identifier : { "PLTaskType", "PLTaskConstraintType", "PLTaskCalendar" })
        config->addColumn(project.taskColumns()->columnWithIdentifier(QString::fromLatin1(identifier)), 2,
            config->currentTableName());
    sheet->reloadData();
    const int64_t type = column("PLTaskType");
    const int64_t constraint = column("PLTaskConstraintType");
    const int64_t calendar = column("PLTaskCalendar");
    const int64_t resources = column("PLTaskResourceNames");

    // Typed in part and in another case, a list item completes and its index is stored.
    typeInto(type, rowOf(a), QStringLiteral("fixed w"));
    EXPECT_EQ(a->taskType(), PLTaskType::FixedWork);
    typeInto(constraint, rowOf(c), QStringLiteral("as late"));
    EXPECT_EQ(c->constraintType(), PLConstraintType::AsLateAsPossible);
    // A text that names no item is refused and stores nothing.
    const int before = beeps;
    typeInto(constraint, rowOf(b), QStringLiteral("whenever"));
    EXPECT_GT(beeps, before);
    sheet->abortEditing();
    EXPECT_EQ(b->constraintType(), PLConstraintType::AsSoonAsPossible);
    // The automatic entry leaves the task without a calendar of its own; the next item is calendar 0.
    typeInto(calendar, rowOf(c), project.calendars().first()->name());
    EXPECT_EQ(c->valueForColumn(QStringLiteral("PLTaskCalendar")).toLongLong(), 1);

    // The resource names complete while typing; the task parses the text.
    appendResource(project, QStringLiteral("Bob"), PLResourceType::Work);
    appendResource(project, QStringLiteral("Alice"), PLResourceType::Work);
    document.postNotification(PLNumberOfResourcesDidChange);
    typeInto(resources, rowOf(c), QStringLiteral("Bob;al"));
    ASSERT_EQ(c->assignments().size(), 2);
    EXPECT_EQ(c->valueForColumn(QStringLiteral("PLTaskResourceNames")).toString(), QStringLiteral("Bob; Alice"));
}

TEST_F(TasksViewEditing, ACommandChosenWhileACellIsEditedStoresTheEditFirst)
{
    sheet->show();
    // C is a task of the first level: indenting it puts it under S.
    ASSERT_TRUE(sheet->editColumn(name, rowOf(c), nullptr, true));
    QTest::keyClicks(sheet->currentEditor(), QStringLiteral("X"));
    // The edit no longer stops the commands; the editor keeps only its own.
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::TasksIndent, nullptr));
    EXPECT_FALSE(sheet->validateCommand(PLCommandId::DeleteItem, nullptr));
    EXPECT_FALSE(sheet->validateCommand(PLCommandId::SelectAll, nullptr));
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::Copy, nullptr));
    sheet->performCommand(PLCommandId::TasksIndent);
    EXPECT_FALSE(sheet->isEditing());
    EXPECT_TRUE(c->name().endsWith(QStringLiteral("X"))) << c->name().toStdString();
    EXPECT_EQ(c->outlineLevel(), 2);
    EXPECT_EQ(beeps, 0);

    // A refused text keeps its editor and its message, and the command does not run.
    QApplication::processEvents();
    const int64_t level = a->outlineLevel();
    ASSERT_TRUE(sheet->editColumn(duration, rowOf(a), nullptr, true));
    QTest::keyClicks(sheet->currentEditor(), QStringLiteral("abc"));
    sheet->performCommand(PLCommandId::TasksOutdent);
    EXPECT_TRUE(sheet->isEditing());
    EXPECT_TRUE(PLErrorPopover::sharedPopover()->isShown());
    EXPECT_EQ(a->outlineLevel(), level);
    EXPECT_GE(beeps, 1);
    sheet->abortEditing();
}

// A sheet that shows dates without their time: a date typed with a two-digit year is that day, at the time of
// day the value had; a text that is no date beeps, shows its message and changes nothing.
TEST_F(TasksViewEditing, ADateTypedIntoASheetWithoutTimesKeepsTheTimeOfDay)
{
    auto* config = sheet->displayConfig();
    document.undoManager()->disableUndoRegistration();
    config->setShowsDatesWithTime(false);
    document.undoManager()->enableUndoRegistration();
    sheet->setDisplayConfig(config);
    sheet->reloadData();
    sheet->show();
    ASSERT_EQ(minuteOfDay(b->finish()), 17 * 60);

    typeInto(finish, rowOf(b), QStringLiteral("3/12/25"));
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(debugStringFromDateTime(b->finish()).toStdString(), "2025-03-12 17:00");

    const PLDateTime before = b->finish();
    ASSERT_TRUE(sheet->editColumn(finish, rowOf(b), nullptr, true));
    QTest::keyClicks(sheet->currentEditor(), QStringLiteral("3/x/25"));
    QTest::keyClick(sheet->currentEditor(), Qt::Key_Return);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(sheet->isEditing());
    EXPECT_TRUE(PLErrorPopover::sharedPopover()->isShown());
    EXPECT_EQ(b->finish(), before);
}
