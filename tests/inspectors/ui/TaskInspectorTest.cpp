/*
 * Drives the task page of the inspector as a user would and checks the tasks, the undo stack and
 * the page itself. A test selects tasks in the fixture's window, takes the page, edits a control
 * or calls its handler, and settles the events before reading refreshed controls. Changes made
 * directly to the project are checked the same way, with the page fetched again because the task
 * shown may be another. The InspectorRows tests need no project: they build rows and outlines
 * alone and check separators, key loop and column widths.
 */
#include "InspectorUiTestSupport.h"
#include "controls/ui/PLCollapseableSections.h"
#include "controls/ui/PLDatePicker2.h"
#include "inspectors/ui/PLInspectorDataView.h"
#include "inspectors/ui/PLInspectorLabel.h"
#include "inspectors/ui/PLInspectorLabelView.h"
#include "inspectors/ui/PLInspectorOutlineView.h"
#include "inspectors/ui/PLInspectorRowView.h"
#include "inspectors/ui/PLInspectorStepper.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLRecurringTaskData.h"
#include "support/PixelChecks.h"
#include "support/Waiting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Works on five tasks, addressed by number from 1 and named "T" plus that number.
class TaskInspector : public InspectorUiFixture
{
public:
    void SetUp() override { showInspector(5); }
    // The match is exact and case-sensitive; a text that is not in the popup gives -1, which as a
    // current index means no item.
    static int indexOfText(QComboBox* popup, const char* text) { return popup->findText(QString::fromLatin1(text)); }
};

} // namespace

TEST_F(TaskInspector, OneEditOfAMultipleSelectionIsOneUndoStepRestoringEveryTask)
{
    // Task 3 is left out on purpose: the edit must follow the selection, not the range from 1 to
    // 4.
    PLTaskInspectorController* page = selectTasks({ 1, 2, 4 });
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->nameField()->text().isEmpty());
    EXPECT_EQ(page->nameField()->placeholderText(), QStringLiteral("Multiple"));
    // Has to exist before the edit to count its notification. Three tasks change, but a single
    // PLTaskDidChange is expected for them all.
    NotificationRecorder recorder(PLTaskDidChange, &document);
    typeInto(page->nameField(), QStringLiteral("Same"));
    for (int number : { 1, 2, 4 })
        EXPECT_EQ(task(number)->name(), QStringLiteral("Same")) << number;
    EXPECT_EQ(task(3)->name(), QStringLiteral("T3"));
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_EQ(undo()->undoGroupCount(), 1);
    settle();
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("Same"));
    undo()->undo();
    for (int number : { 1, 2, 4 })
        EXPECT_EQ(task(number)->name(), QStringLiteral("T%1").arg(number)) << number;
}

TEST_F(TaskInspector, DurationsThatDifferShowMultipleAndTheUnitGivesEachTaskItsOwnCode)
{
    // Durations are in minutes: 960 for task 1 and 1440 for task 2, so the field has no common
    // value to show.
    ASSERT_TRUE(task(1)->setValue(2 * 480, QStringLiteral("PLTaskDuration"), false, false, nullptr));
    ASSERT_TRUE(task(2)->setValue(3 * 480, QStringLiteral("PLTaskDuration"), false, false, nullptr));
    task(1)->setEstimated(true);
    task(1)->setDurationEnumerated(true);
    task(1)->setDurationFormat(PLDurationFormat::EstimatedElapsedDays);
    task(2)->setDurationFormat(PLDurationFormat::Days);
    PLTaskInspectorController* page = selectTasks({ 1, 2 });
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->durationField()->text().isEmpty());
    EXPECT_EQ(page->durationField()->placeholderText(), QStringLiteral("Multiple"));
    // Without a common duration the stepper starts from one project day instead of from either
    // task's value.
    EXPECT_EQ(page->durationStepper()->value(), double(project.minutesPerDay()));
    EXPECT_EQ(page->elapsedBox()->checkState(), Qt::PartiallyChecked);
    QComboBox* units = page->durationFormatPopup();
    // Both tasks count in days, so the popup shows one common unit although their format codes
    // differ. Only the elapsed box is mixed.
    ASSERT_EQ(units->currentIndex(), 2);
    units->setCurrentIndex(1);
    page->onDurationFormatChanged();
    // The new unit replaces just the unit: task 1 stays estimated and elapsed, task 2 stays plain.
    // Writing one code to both would lose that difference.
    EXPECT_EQ(task(1)->durationFormat(), PLDurationFormat::EstimatedElapsedHours);
    EXPECT_EQ(task(2)->durationFormat(), PLDurationFormat::Hours);
}

TEST_F(TaskInspector, MixedPopupItemsWriteNothingAndShiftTheOthers)
{
    // The qualified name calls PLEntry's own version directly, even if the task's class overrides
    // it.
    task(3)->PLEntry::setTaskMode(PLTaskMode::Manual);
    PLTaskInspectorController* page = selectTasks({ 2, 3 });
    ASSERT_TRUE(page);
    QComboBox* modes = page->modePopup();
    ASSERT_EQ(modes->count(), 3);
    EXPECT_EQ(modes->itemText(0), QStringLiteral("Multiple"));
    // The mixed item is inserted at the top with the tag -1, which shifts the real modes by one:
    // manual is at index 1 here and at 0 once the item is gone.
    EXPECT_EQ(modes->itemData(0, Qt::UserRole + 1).toInt(), -1);
    // Choosing the mixed item again must leave both modes as they are, without even an empty undo
    // step.
    modes->setCurrentIndex(0);
    page->onTaskModusChanged();
    EXPECT_FALSE(undo()->canUndo());
    modes->setCurrentIndex(1);
    page->onTaskModusChanged();
    EXPECT_EQ(task(2)->taskMode(), PLTaskMode::Manual);
    // The next refresh removes the mixed item.
    settle();
    EXPECT_EQ(modes->count(), 2);
    EXPECT_NE(modes->itemText(0), QStringLiteral("Multiple"));
}

TEST_F(TaskInspector, TypingMarksDecideWhatATextFieldWrites)
{
    // This direct write must leave no undo step, since the test next expects canUndo() to be
    // false.
    task(2)->setValue(100.0, QStringLiteral("PLTaskFixedCost"), false, false, nullptr);
    PLTaskInspectorController* page = selectTasks({ 2 });
    ASSERT_TRUE(page);
    // Through the field without typing: nothing is written.
    page->nameField()->setFocus();
    page->fixedCostField()->setFocus();
    page->durationField()->setFocus();
    EXPECT_FALSE(undo()->canUndo());
    // Focus alone sets no change mark, so leaving a field has nothing to write.
    EXPECT_EQ(page->didChangeFlags(), 0u);
    // An emptied fixed cost is a cost of 0.
    typeInto(page->fixedCostField(), QString());
    EXPECT_EQ(task(2)->fixedCost(), 0.0);
    EXPECT_TRUE(undo()->canUndo());
}

TEST_F(TaskInspector, TheCalendarPopupsEditItemReturnsToThePreviousItem)
{
    PLTaskInspectorController* page = selectTasks({ 2 });
    ASSERT_TRUE(page);
    QComboBox* calendars = page->calendarPopup();
    const int previous = calendars->currentIndex();
    // The edit item is the last one. It is a command and not a calendar, so the popup must not
    // stay on it.
    calendars->setCurrentIndex(calendars->count() - 1);
    page->onCalendarChanged();
    // Checked before the wait: the old item is back as soon as the handler returns, while the
    // sheet's command arrives later.
    EXPECT_EQ(calendars->currentIndex(), previous);
    // The sheet opens from a queued call: wait for it rather than for a fixed time (a loaded machine is slow).
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.commands.isEmpty(); }, TestWaitBoundMs));
    EXPECT_EQ(window.commands, QStringList({ "showManageProjectCalendarsSheet:" }));
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(TaskInspector, TheProjectSummaryTaskDisablesModeDeadlineConstraintsAndAddingLinks)
{
    // The summary task is put into the window's rows by hand. Rows and selection must both be in
    // place before the notification, which makes the inspector read them.
    window.rows = { project.projectTask().get() };
    window.selection = PLIndexSet { 0 };
    document.postNotification(PLTableSelectionDidChanged);
    settle();
    PLTaskInspectorController* page = taskPage();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->modePopup()->isEnabled());
    EXPECT_FALSE(page->deadlinePicker()->isEnabled());
    EXPECT_FALSE(page->constraintTypePopup()->isEnabled());
    EXPECT_FALSE(page->constraintDatePicker()->isEnabled());
    EXPECT_FALSE(page->predecessorAddButton()->isEnabled());
    EXPECT_FALSE(page->successorAddButton()->isEnabled());
    EXPECT_TRUE(page->nameField()->isEnabled());
    // A click on a disabled button does nothing, so the handler is called directly: it has to
    // refuse by itself.
    page->onPredesessorBtnAddClicked();
    EXPECT_FALSE(PLLinkPropsViewController::sharedController()->popover()->isShown());
}

TEST_F(TaskInspector, LinkTablesShowTheLinksAndRemoveTheSelectedOnesInOneStep)
{
    for (int number : { 1, 3, 4 })
        project.addLink(
            PLLink::linkWithProject(&project, task(number), task(5), PLLinkType::FinishToStart), false, false);
    settleProject(project);
    // Building the links may fill the undo stack; it is emptied so that the count of 1 below
    // stands for the removal alone.
    undo()->removeAllActions();
    PLTaskInspectorController* page = selectTasks({ 5 });
    ASSERT_TRUE(page);
    PLLinksTableView* table = page->predecessorTable();
    EXPECT_EQ(table->model()->rowCount(), 3);
    // Three rows of 22 plus 16 and 27 make 109.
    EXPECT_EQ(table->parentWidget()->height(), 22 * 3 + 16 + 27);
    EXPECT_EQ(page->successorTable()->model()->rowCount(), 0);
    // An empty table does not follow that sum, which would give 43 for no rows; it is 63 high.
    EXPECT_EQ(page->successorTable()->parentWidget()->height(), 63);
    EXPECT_EQ(table->model()->index(0, PLLinksTableModel::TaskName).data().toString(), QStringLiteral("(1) T1"));
    EXPECT_FALSE(page->predecessorRemoveButton()->isEnabled());
    // Select without Clear adds to the selection, so rows 0 and 2 end up selected together with a
    // gap between them.
    table->selectionModel()->select(
        table->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    table->selectionModel()->select(
        table->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(page->predecessorRemoveButton()->isEnabled());
    page->predecessorRemoveButton()->click();
    settle();
    // The rows hold the links from tasks 1, 3 and 4, so removing rows 0 and 2 must leave task 3.
    // Removing by row number one after the other would go wrong here: once row 0 is gone, the old
    // row 2 is row 1. The size is asserted first because first() needs a non-empty list.
    ASSERT_EQ(task(5)->predecessorLinks().size(), 1);
    EXPECT_EQ(task(5)->predecessorLinks().first()->predecessor(), task(3));
    EXPECT_EQ(table->model()->rowCount(), 1);
    EXPECT_FALSE(table->selectionModel()->hasSelection());
    EXPECT_FALSE(page->predecessorRemoveButton()->isEnabled());
    EXPECT_EQ(undo()->undoGroupCount(), 1);
    // One undo must bring both links back, and the table has to follow without a new selection.
    undo()->undo();
    settle();
    EXPECT_EQ(task(5)->predecessorLinks().size(), 3);
    EXPECT_EQ(table->model()->rowCount(), 3);
}

TEST_F(TaskInspector, SeveralTasksShowEmptyLinkTables)
{
    // The two selected tasks are linked to each other, so the empty tables come from the multiple
    // selection and not from a lack of links.
    project.addLink(PLLink::linkWithProject(&project, task(1), task(2), PLLinkType::FinishToStart), false, false);
    PLTaskInspectorController* page = selectTasks({ 1, 2 });
    ASSERT_TRUE(page);
    EXPECT_EQ(page->currentTask(), nullptr);
    EXPECT_EQ(page->predecessorTable()->model()->rowCount(), 0);
    // With no current task there is no link to open, so the double click must leave the popover
    // closed.
    page->onLinksTableDblClick(page->predecessorTable());
    EXPECT_FALSE(PLLinkPropsViewController::sharedController()->popover()->isShown());
}

TEST_F(TaskInspector, LinksAreAddedAndEditedFromThePage)
{
    PLTaskInspectorController* page = selectTasks({ 2 });
    ASSERT_TRUE(page);
    auto* popover = PLLinkPropsViewController::sharedController();
    page->successorAddButton()->click();
    ASSERT_TRUE(popover->popover()->isShown());
    EXPECT_TRUE(popover->isNew());
    // Type and lag belong to a link, and none exists until a task is chosen; they become enabled
    // once the link is made.
    EXPECT_FALSE(popover->typePopup()->isEnabled());
    EXPECT_FALSE(popover->lagField()->isEnabled());
    // These three calls stand in for typing: the text goes into the field, the search looks for
    // it, and the change handler then creates the link.
    popover->taskField()->setEditText(QStringLiteral("4"));
    popover->searchTasks(QStringLiteral("4"));
    popover->onTaskChanged();
    settle();
    ASSERT_EQ(task(2)->successorLinks().size(), 1);
    const std::shared_ptr<PLLink> link = task(2)->successorLinks().first();
    EXPECT_EQ(link->successor(), task(4));
    EXPECT_FALSE(popover->isNew());
    EXPECT_TRUE(popover->typePopup()->isEnabled());
    EXPECT_EQ(page->successorTable()->model()->rowCount(), 1);
    // The type and the lag go through the link's setters.
    popover->typePopup()->setCurrentIndex(int(PLLinkType::StartToStart));
    popover->onLinkTypeChanged();
    EXPECT_EQ(link->type(), PLLinkType::StartToStart);
    popover->lagField()->setText(QStringLiteral("2d"));
    popover->onLinkLagChanged();
    // The lag is stored in minutes: "2d" becomes two project days, not 48 hours.
    EXPECT_EQ(link->lag(), 2 * project.minutesPerDay());
    popover->onBtnDoneClicked();
    EXPECT_FALSE(popover->popover()->isShown());
    // A double click opens the existing link.
    settle();
    PLLinksTableView* table = page->successorTable();
    // The handler receives only the table, so the row must be selected beforehand to tell it which
    // link to open.
    table->selectRow(0);
    page->onLinksTableDblClick(table);
    ASSERT_TRUE(popover->popover()->isShown());
    EXPECT_EQ(popover->currentLink(), link);
    EXPECT_EQ(popover->editType(), 1);
    EXPECT_EQ(popover->taskField()->currentText(), task(4)->description());
}

TEST_F(TaskInspector, APictureOfTheTaskPage)
{
    project.addLink(PLLink::linkWithProject(&project, task(1), task(2), PLLinkType::FinishToStart), false, false);
    PLTaskInspectorController* page = selectTasks({ 2 });
    ASSERT_TRUE(page);
    settle();
    // Renders the container into an image without needing a screenshot of the desktop; its pixels
    // are compared below, and the saved file is there to look at.
    const QImage image = container->grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QString folder = QStringLiteral(PLENKO_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QStringLiteral("/task-inspector.png")));
    // The page is drawn where the name field sits: its frame is not the pane's plain background.
    const QPoint field = page->nameField()->mapTo(container, QPoint(2, page->nameField()->height() / 2));
    EXPECT_NE(image.pixelColor(field), image.pixelColor(QPoint(container->width() - 2, container->height() - 2)));
}

TEST(InspectorRows, SeparatorsStartAtTheSecondRowWithTheirInsets)
{
    PLInspectorOutlineView outline;
    outline.addFieldRow(QStringLiteral("First"));
    outline.addFieldRow(QStringLiteral("A caption much longer than the column"));
    outline.resize(300, 60);
    outline.setLabelWidth(60);
    outline.show();
    QCoreApplication::processEvents();
    PLInspectorRowView* first = outline.rows().at(0);
    PLInspectorRowView* second = outline.rows().at(1);
    // The first row has nothing above it to be separated from, so its line is null: both ends
    // coincide.
    EXPECT_TRUE(first->labelView()->separatorLine().isNull());
    const QLineF label = second->labelView()->separatorLine();
    // Label and data view each draw their part of one line, which begins 10 in from the left, runs
    // on across the column boundary and stops 8 before the right edge.
    EXPECT_EQ(label.x1(), 10);
    EXPECT_EQ(label.x2(), second->labelView()->width());
    const QLineF data = second->dataView()->separatorLine();
    EXPECT_EQ(data.x1(), 0);
    EXPECT_EQ(data.x2(), second->dataView()->width() - 8);
    // The long caption is cut and shown whole as its tooltip.
    PLInspectorLabel* caption = second->labelView()->label();
    EXPECT_NE(caption->text(), caption->fullText());
    EXPECT_EQ(caption->toolTip(), caption->fullText());
    // A caption that fits gets no tooltip, as it would only repeat the text.
    EXPECT_TRUE(first->labelView()->label()->toolTip().isEmpty());
}

TEST(InspectorRows, AGroupRowShowsItsButtonOnlyUnderThePointer)
{
    PLInspectorRowView row;
    row.setIsGroupRow(true);
    auto* button = new QPushButton(QStringLiteral("Hide"));
    row.setHideShowButton(button);
    row.show();
    // isHidden() tells whether the button itself was hidden; isVisible() would also depend on its
    // parents being shown.
    EXPECT_TRUE(button->isHidden());
    // The events are sent by hand, so the result does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&row, &enter);
    EXPECT_TRUE(row.mouseInside());
    EXPECT_FALSE(button->isHidden());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&row, &leave);
    EXPECT_TRUE(button->isHidden());
    // A second button replaces the first.
    auto* other = new QPushButton(QStringLiteral("Show"));
    // After this call the test no longer touches the first button, only the one now in the row.
    row.setHideShowButton(other);
    EXPECT_EQ(row.hideShowButton(), other);
}

TEST_F(TaskInspector, AConstraintChosenOverMixedTypesGoesToEveryTask)
{
    // One differing type is enough to make the popup mixed for the three tasks.
    ASSERT_TRUE(task(1)->setValue(1, QStringLiteral("PLTaskConstraintType"), false, false, nullptr));
    PLTaskInspectorController* page = selectTasks({ 1, 2, 3 });
    ASSERT_TRUE(page);
    QComboBox* constraints = page->constraintTypePopup();
    ASSERT_EQ(constraints->itemText(0), QStringLiteral("Multiple"));
    // Looked up by text because the "Multiple" item on top shifts the index of each real
    // constraint.
    constraints->setCurrentIndex(indexOfText(constraints, "Must Start On"));
    page->onConstraintTypeChanged();
    for (int number : { 1, 2, 3 })
        EXPECT_EQ(task(number)->constraintType(), PLConstraintType::MustStartOn) << number;
    EXPECT_EQ(undo()->undoGroupCount(), 1);
}

TEST_F(TaskInspector, TheWheelOverALinkTableScrollsTheInspector)
{
    // The window is made small so that the page does not fit: without a scroll range the wheel
    // could move nothing, which the check on maximum() guards.
    host->resize(300, 320);
    container->resize(host->size());
    project.addLink(PLLink::linkWithProject(&project, task(1), task(2), PLLinkType::FinishToStart), false, false);
    PLTaskInspectorController* page = selectTasks({ 2 });
    ASSERT_TRUE(page);
    settle();
    QScrollBar* bar = entryPage()->scrollView()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);
    PLLinksTableView* table = page->predecessorTable();
    const QPointF inside(5, 5);
    // An angle delta of -120 is one notch downwards. The event goes to the table's viewport, where
    // Qt delivers wheel events for scroll areas, and must move the inspector's bar from there.
    QWheelEvent wheel(inside, table->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(table->viewport(), &wheel);
    EXPECT_GT(bar->value(), 0);
}

TEST(InspectorRows, TheKeyLoopRunsThroughTheDataControlsOfTheFieldRows)
{
    PLInspectorOutlineView outline;
    auto* first = new QLineEdit;
    auto* second = new QLineEdit;
    auto* third = new QComboBox;
    outline.addFieldRow(QStringLiteral("A"))->dataView()->addControl(first, 1);
    auto* row = outline.addFieldRow(QStringLiteral("B"));
    row->dataView()->addControl(second, 1);
    row->dataView()->addControl(third, 1);
    // A single row without a control adds nothing to the loop. Row B gives two entries, in the
    // order in which its controls were added.
    outline.addSingleRow();
    outline.resize(300, 100);
    outline.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(outline.keyLoopControls(), QList<QWidget*>({ first, second, third }));
    outline.buildKeyLoop();
    // The next widget that takes the focus by Tab after each control.
    const auto nextByTab = [](QWidget* from) {
        QWidget* next = from->nextInFocusChain();
        while (next != from && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        return next;
    };
    EXPECT_EQ(nextByTab(first), second);
    EXPECT_EQ(nextByTab(second), third);
}

// A step of the duration stepper adds a day to a task shown in days: the finish moves to the end of the
// next working day, not one minute into it.
TEST_F(TaskInspector, TheDurationStepperAddsOneDayToATaskInDays)
{
    // Set as text so that the task is both ten days long and shown in days, the unit the stepper
    // goes by.
    ASSERT_TRUE(
        task(1)->setValue(QStringLiteral("10d"), QStringLiteral("PLTaskDurationString"), false, false, nullptr));
    settle();
    PLTaskInspectorController* page = selectTasks({ 1 });
    ASSERT_TRUE(page);
    const int64_t day = project.minutesPerDay();
    ASSERT_EQ(task(1)->duration(), 10 * day);
    const PLDateTime finish = task(1)->finish();
    page->durationStepper()->stepUp();
    settle();
    EXPECT_EQ(task(1)->duration(), 11 * day);
    // Compares the time of day only, since the date must move: a finish at the end of the working
    // day has to stay at its end.
    EXPECT_EQ(task(1)->finish() - startOfDay(task(1)->finish()), finish - startOfDay(finish));
    EXPECT_EQ(page->durationField()->text(), task(1)->durationString());
    page->durationStepper()->stepDown();
    settle();
    EXPECT_EQ(task(1)->duration(), 10 * day);
}

// A hammock task inserted at the selected row is the task shown; moving the project moves the dates shown,
// though it changes no task by itself (it ends in a recalculation).
TEST_F(TaskInspector, AHammockInsertedAtTheSelectionAndAMovedProjectShowAtOnce)
{
    PLTaskInspectorController* page = selectTasks({ 2 });
    ASSERT_TRUE(page);
    // The hammock goes in at the selected row. The selection itself does not change, so the page
    // must notice that another task is now in that row.
    const uint64_t row = window.selection.firstIndex();
    ASSERT_TRUE(project.createHammockTaskWithStartTask(task(1), task(3), row));
    settle();
    ASSERT_EQ(project.taskAtRow(row)->taskMode(), PLTaskMode::Hammock);
    ASSERT_TRUE(taskPage());
    EXPECT_EQ(taskPage()->nameField()->text(), project.taskAtRow(row)->name());
    // Takes the hammock out again, so that task 2 is back in its row for the second half.
    undo()->undo();
    settle();

    page = selectTasks({ 2 });
    ASSERT_TRUE(page);
    const PLDateTime start = task(2)->start();
    ASSERT_EQ(dateTimeFromNSDate(page->startPicker()->objectValue()), start);
    // A week later.
    project.moveProject(project.startDate() + 7 * 24 * 60);
    settle();
    // Makes sure that the start really moved; otherwise a picker that was never refreshed would
    // pass the next check.
    ASSERT_NE(task(2)->start(), start);
    EXPECT_EQ(dateTimeFromNSDate(taskPage()->startPicker()->objectValue()), task(2)->start());
}

TEST_F(TaskInspector, ARecurringTaskInsertedAtTheSelectedRowIsTheTaskShown)
{
    // The selection keeps its row; the entry at that row is the new recurring task.
    PLTaskInspectorController* page = selectTasks({ 2 });
    ASSERT_TRUE(page);
    ASSERT_EQ(page->nameField()->text(), QStringLiteral("T2"));
    auto data = std::make_shared<PLRecurringTaskData>();
    data->setName(QStringLiteral("Review"));
    data->setRecurrenceType(PLRecurrenceType::Weekly);
    data->setStart(task(2)->start());
    data->setDuration(480);
    data->setDurationFormat(PLDurationFormat::Days);
    // startDates() gives access to the list itself. With a single date in it, the weekly task gets
    // one occurrence, at the start of task 2.
    data->startDates() = { task(2)->start() };
    const uint64_t row = window.selection.firstIndex();
    ASSERT_TRUE(project.addRecurringTasks(data, row));
    settle();
    ASSERT_EQ(project.taskAtRow(row)->name(), QStringLiteral("Review"));
    page = taskPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("Review"));
    // Its removal by undo shows the task that comes back to the row.
    undo()->undo();
    settle();
    ASSERT_TRUE(taskPage());
    EXPECT_EQ(taskPage()->nameField()->text(), QStringLiteral("T2"));
}

// The page's sections share one label column as wide as their widest label; the custom fields take that column,
// or a wider one for their own longer captions, without widening the others' (whose controls would no longer
// fit the inspector); every column stops at the bound.
TEST(InspectorRows, LongerCustomFieldCaptionsWidenOnlyTheirOwnColumn)
{
    struct Case
    {
        const char* builtIn;
        const char* custom;
        // The bound for the text width of a label; the column adds 13 to it, so no column is wider
        // than 125.
        int widest;
    };
    for (const Case& each :
        { Case { "Duration:", "Outline Code 10:", 112 }, Case { "Constraint date:", "Text 1:", 112 },
            Case { "Duration:", "A caption much longer than the bound of the column:", 112 } }) {
        PLInspectorOutlineView builtIn;
        builtIn.addFieldRow(QStringLiteral("Name:"));
        builtIn.addFieldRow(QLatin1String(each.builtIn));
        PLInspectorOutlineView custom;
        custom.addFieldRow(QLatin1String(each.custom));
        // Measured before the alignment, from the captions in the current font. The expected
        // widths are computed from these, so the test does not depend on a particular font.
        const int builtInWidest = builtIn.maxLabelWidth();
        const int customWidest = custom.maxLabelWidth();
        PLInspectorOutlineView::alignLabelWidths({ &builtIn }, each.widest, &custom);
        const int builtInColumn = builtIn.rows().at(0)->labelView()->width();
        EXPECT_EQ(builtIn.rows().at(1)->labelView()->width(), builtInColumn) << each.custom;
        // The built-in column depends on its own captions alone: a long custom caption must not
        // appear in this sum.
        EXPECT_EQ(builtInColumn, std::min(builtInWidest, each.widest) + 13) << each.custom;
        // The custom column is never narrower than the built-in one. If its captions measured 90
        // against 60, it would be 103 wide beside 73; at 40 against 60 both would be 73.
        EXPECT_EQ(custom.rows().at(0)->labelView()->width(),
            std::max(builtInColumn, std::min(customWidest, each.widest) + 13))
            << each.custom;
    }
}
