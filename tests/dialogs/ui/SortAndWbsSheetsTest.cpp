/*
 * Exercises the sort sheet, the sheet that renumbers WBS codes and the sheet that defines the code
 * mask, against one small outline of five tasks. The fixture builds the project and empties the
 * undo stack, so a test can count the steps that a sheet adds. A test opens a sheet through its
 * static run method, sets the controls, clicks OK or Cancel, then reads the project, the view's
 * order list and the undo stack. Set-up that must not count as a step has to be silent or cleared
 * before that count.
 */
#include "controls/ui/PLDeleteingTableView.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLPopUpButton.h"
#include "dialogs/ui/PLSortGridSheetController.h"
#include "dialogs/ui/PLWBSCodeRegenerateSheetController.h"
#include "dialogs/ui/PLWBSCodeSheet.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "inspectors/InspectorTestSupport.h"
#include "model/entries/PLWBSMask.h"
#include "platform/PLLocalizedString.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {

/// Tasks T1 … T5 (T2 a summary of T3 and T4) over a plain window that carries the sheets.
class SortAndWbsSheets : public InspectorFixture
{
protected:
    void SetUp() override
    {
        // The controller is attached before any task exists, so the tasks and the rebuild below
        // already run in a document that has one.
        document.setController(&controller);
        project.setStartDate(at(0, 8));
        // The top-level tasks come first because T3 and T4 need T2 as their parent. Inserting
        // those two at 2 and 3 then puts the list in outline order, T1 T2 T3 T4 T5, which the
        // expected code lists rely on.
        for (const char* name : { "T1", "T2", "T5" })
            tasks.append(appendTask(project, QLatin1String(name)));
        tasks.insert(2, appendTask(project, QStringLiteral("T3"), tasks.at(1).get()));
        tasks.insert(3, appendTask(project, QStringLiteral("T4"), tasks.at(1).get()));
        for (const auto& task : tasks) {
            // The qualified call runs the PLEntry version of the setter and passes by any version
            // a derived class has.
            task->PLEntry::setTaskMode(PLTaskMode::Automatic);
            task->setIsNull(false);
        }
        rebuildProject(project);
        // Building the tasks may leave undo steps behind; clearing them lets undoSteps() start
        // from zero in each test.
        undo()->removeAllActions();
        host = std::make_unique<QWidget>();
        host->resize(800, 600);
    }
    void TearDown() override
    {
        // The popover is one shared object that outlives the test, so it is closed while the
        // widgets it may point at still exist.
        PLErrorPopover::sharedPopover()->closePopover();
        host.reset();
        // Objects handed to deleteLater() wait for an event loop, and none runs between tests.
        // Sending the deferred deletes here removes them before the next fixture is built.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    /// The undo steps registered, once the event loop closed the last group.
    int undoSteps()
    {
        QCoreApplication::processEvents();
        return undo()->undoGroupCount();
    }
    QStringList taskRows() const
    {
        // Gives the names in row order without the project's own summary row. The filter goes by
        // name, so no task may share the project's name.
        QStringList names = rowNames(project);
        names.removeAll(project.projectTask()->name());
        return names;
    }
    PLContentViewDisplayConfig& view() { return *project.currentConfig(); }
    void setOrderSilently(const QStringList& order)
    {
        // Registration is off only for this one change, so a test can prepare an order list and
        // still expect zero steps. It is switched on afterwards whatever it was before.
        view().setRegisterUndo(false);
        view().setOrderByColumnNames(order);
        view().setRegisterUndo(true);
    }
    static QString identifierOf(const QComboBox* popup)
    {
        // An item without an identifier gives an empty string, which is how the tests recognise
        // the None item.
        return popup->currentData(PLSortGridSheetController::IdentifierRole).toString();
    }
    QStringList wbsCodes() const
    {
        // Follows the fixture's list and not the rows, so position 2 is T3 even after a sort has
        // moved the rows.
        QStringList codes;
        for (const auto& task : tasks)
            codes.append(task->wbsCode());
        return codes;
    }
    PLIndexSet rowsOf(std::initializer_list<int> numbers)
    {
        // Translates task numbers into the row indexes the sheets take as a selection; the two
        // differ as soon as another row stands above the tasks.
        PLIndexSet rows;
        for (int number : numbers)
            rows.add(project.rowForTask(task(number)));
        return rows;
    }

    // The window under the sheets. TearDown destroys it before it sends the deferred deletes, so
    // what its destruction posts is handled as well.
    std::unique_ptr<QWidget> host;
};

} // namespace

// Each case goes one full round: an order list is put into the view, the sheet shows it in three
// field and direction pairs, and orderBy() turns the pairs back into a list. Cancel then closes
// the sheet, so the cases don't affect each other.
TEST_F(SortAndWbsSheets, SortSheetShowsTheViewsOrderListAndWritesBackAtMostThreeItems)
{
    const QString none = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("None"));
    struct Case
    {
        const char* what;
        QStringList order;
        // The identifier expected in each field pop-up; an empty one means None.
        QStringList fields;
        // Index 0 of a direction pop-up is ascending and 1 is descending.
        QList<int> directions;
        QStringList written;
    };
    // The cases cover the conversions. An empty list falls back to the ID, ascending; an item
    // without a direction is read as ascending and written back with "|asc". PLTaskName in the
    // list is PLTaskNameForDisclosure in the pop-up and turns into PLTaskName again on the way
    // out. Of four items the last, PLTaskId, is dropped because there are only three fields.
    const Case cases[] = {
        { "no order list", {}, { "PLTaskId", "", "" }, { 0, 0, 0 }, { "PLTaskId|asc" } },
        { "the name column", { "PLTaskName|desc" }, { "PLTaskNameForDisclosure", "", "" }, { 1, 0, 0 },
            { "PLTaskName|desc" } },
        { "an item without direction", { "PLTaskCost" }, { "PLTaskCost", "", "" }, { 0, 0, 0 }, { "PLTaskCost|asc" } },
        { "four items", { "PLTaskStart|asc", "PLTaskName|desc", "PLTaskCost|desc", "PLTaskId|asc" },
            { "PLTaskStart", "PLTaskNameForDisclosure", "PLTaskCost" }, { 0, 1, 1 },
            { "PLTaskStart|asc", "PLTaskName|desc", "PLTaskCost|desc" } },
    };
    for (const Case& test : cases) {
        // Set without undo, so that the zero expected after the loop speaks for the sheets alone.
        setOrderSilently(test.order);
        auto* sheet = PLSortGridSheetController::runModalSheetWithProject(&project, host.get());
        ASSERT_NE(sheet, nullptr) << test.what;
        for (int position = 0; position < 3; ++position) {
            EXPECT_EQ(identifierOf(sheet->fieldPopup(position)), test.fields.at(position)) << test.what;
            EXPECT_EQ(sheet->orderPopup(position)->currentIndex(), test.directions.at(position)) << test.what;
        }
        EXPECT_EQ(sheet->fieldPopup(1)->itemText(0), none);
        EXPECT_EQ(sheet->orderBy(), test.written) << test.what;
        sheet->cancelButton()->click();
    }
    EXPECT_EQ(undoSteps(), 0) << "Cancel registers nothing";
}

// Besides the column list, this covers how the fields depend on each other: a third field means
// nothing without a second, so clearing the second clears both.
TEST_F(SortAndWbsSheets, SortSheetListsOnlyFilterableColumnsAndNoneClearsTheThirdField)
{
    auto* sheet = PLSortGridSheetController::runModalSheetWithProject(&project, host.get());
    ASSERT_NE(sheet, nullptr);
    QComboBox* first = sheet->fieldPopup(0);
    // The one extra item is None. The first field has no such item, since a sort needs at least
    // one column.
    EXPECT_EQ(sheet->fieldPopup(1)->count(), first->count() + 1);
    EXPECT_EQ(sheet->fieldPopup(2)->count(), first->count() + 1);
    for (int item = 0; item < first->count(); ++item) {
        const QString identifier = first->itemData(item, PLSortGridSheetController::IdentifierRole).toString();
        // The lookup must succeed before the data type is read, so a stray identifier stops the
        // test with its name in the message.
        const auto column = project.taskColumns()->columnWithIdentifier(identifier);
        ASSERT_NE(column, nullptr) << identifier.toStdString();
        EXPECT_NE(column->filterDataType(), PLFilterDataType::None) << identifier.toStdString();
    }

    PLSortGridSheetController::selectField(QStringLiteral("PLTaskCost"), sheet->fieldPopup(1));
    PLSortGridSheetController::selectField(QStringLiteral("PLTaskStart"), sheet->fieldPopup(2));
    EXPECT_EQ(sheet->orderBy().size(), 3);
    // A field no item shows leaves the selection.
    PLSortGridSheetController::selectField(QStringLiteral("NoSuchColumn"), sheet->fieldPopup(2));
    EXPECT_EQ(identifierOf(sheet->fieldPopup(2)), QStringLiteral("PLTaskStart"));
    // Choosing None takes two steps here: the index is set in code, then the handler is called
    // directly, as it would be for a user's choice. From ID, cost and start the list shrinks to
    // the ID alone.
    sheet->fieldPopup(1)->setCurrentIndex(0);
    sheet->onFieldSecondChanged();
    EXPECT_EQ(sheet->fieldPopup(2)->currentIndex(), 0);
    EXPECT_EQ(sheet->orderBy(), QStringList { "PLTaskId|asc" });

    // Reset brings back the ID, ascending, and nothing after it.
    PLSortGridSheetController::selectField(QStringLiteral("PLTaskCost"), first);
    // Field, direction and second field all differ from their defaults before Reset, so a reset
    // that forgot one of them would show in orderBy().
    sheet->orderPopup(0)->setCurrentIndex(1);
    PLSortGridSheetController::selectField(QStringLiteral("PLTaskCost"), sheet->fieldPopup(1));
    sheet->resetButton()->click();
    EXPECT_EQ(sheet->orderBy(), QStringList { "PLTaskId|asc" });
    sheet->cancelButton()->click();
}

// Sorting without the renumber box changes the view's order list and leaves the tasks' own order
// alone. That is why undo only has to empty the list for the old rows to return.
TEST_F(SortAndWbsSheets, SortingTheViewIsOneUndoStep)
{
    // The rows are taken before the sheet opens, so undo is compared with the real starting order
    // and not with a list written by hand.
    const QStringList before = taskRows();
    auto* sheet = PLSortGridSheetController::runModalSheetWithProject(&project, host.get());
    PLSortGridSheetController::selectField(QStringLiteral("PLTaskNameForDisclosure"), sheet->fieldPopup(0));
    sheet->orderPopup(0)->setCurrentIndex(1);
    sheet->okButton()->click();
    EXPECT_EQ(view().orderByColumnNames(), QStringList { "PLTaskName|desc" });
    // Sibling groups sort apart: T3 and T4 stay under T2.
    EXPECT_EQ(taskRows(), (QStringList { "T5", "T2", "T4", "T3", "T1" }));
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(undo()->undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionSortTasks")));
    undo()->undo();
    EXPECT_TRUE(view().orderByColumnNames().isEmpty());
    EXPECT_EQ(taskRows(), before);
    undo()->redo();
    EXPECT_EQ(view().orderByColumnNames(), QStringList { "PLTaskName|desc" });
}

// With the renumber box ticked the sort goes into the project itself. The rows end in the same
// order as in a view sort, but the view's list is empty afterwards, because the tasks now stand in
// that order without it.
TEST_F(SortAndWbsSheets, RenumberingReordersTheTasksForGoodWithUndo)
{
    const QStringList before = taskRows();
    auto* sheet = PLSortGridSheetController::runModalSheetWithProject(&project, host.get());
    PLSortGridSheetController::selectField(QStringLiteral("PLTaskNameForDisclosure"), sheet->fieldPopup(0));
    sheet->orderPopup(0)->setCurrentIndex(1);
    sheet->renumberBox()->setChecked(true);
    sheet->okButton()->click();
    EXPECT_TRUE(view().orderByColumnNames().isEmpty()) << "the project's own order replaces the view's";
    EXPECT_EQ(taskRows(), (QStringList { "T5", "T2", "T4", "T3", "T1" }));
    // The fixture's numbers still mean the same task objects, so a lower ID for T5 than for T1
    // shows that the IDs were given out again along the new rows.
    EXPECT_LT(task(5)->taskId(), task(1)->taskId());
    EXPECT_EQ(undoSteps(), 1);
    undo()->undo();
    EXPECT_EQ(taskRows(), before);
}

// After a sort for good, the outline numbers and the codes Renumber WBS gives follow the rows, the children of
// T2 among them in their new order.
TEST_F(SortAndWbsSheets, RenumberedTasksTakeOutlineNumbersAndWbsCodesInTheirNewOrder)
{
    auto* sort = PLSortGridSheetController::runModalSheetWithProject(&project, host.get());
    ASSERT_NE(sort, nullptr);
    PLSortGridSheetController::selectField(QStringLiteral("PLTaskNameForDisclosure"), sort->fieldPopup(0));
    sort->orderPopup(0)->setCurrentIndex(1);
    sort->renumberBox()->setChecked(true);
    sort->okButton()->click();
    ASSERT_EQ(taskRows(), (QStringList { "T5", "T2", "T4", "T3", "T1" }));
    // An empty index set means no selection, so the sheet works on all tasks.
    auto* wbs = PLWBSCodeRegenerateSheetController::runModalSheetWithProject(&project, {}, host.get());
    ASSERT_NE(wbs, nullptr);
    wbs->okButton()->click();
    QStringList rows;
    // Walks the rows as shown, unlike wbsCodes(), since the point is that the numbers follow the
    // new order. T4 now stands before T3 and therefore gets 2.1.
    for (const auto& task : project.visibleTasks()) {
        if (!task->isProjectTask())
            rows.append(task->name() + QLatin1Char(' ') + task->outlineNumber() + QLatin1Char(' ') + task->wbsCode());
    }
    EXPECT_EQ(rows.join(u'|').toStdString(), "T5 1 1|T2 2 2|T4 2.1 2.1|T3 2.2 2.2|T1 3 3");
}

// The run method answers with null instead of a sheet in three situations: no project, no window,
// or a current view whose configuration has no tables. Callers have to check for it.
TEST_F(SortAndWbsSheets, SortSheetNeedsAViewWithTables)
{
    EXPECT_EQ(PLSortGridSheetController::runModalSheetWithProject(nullptr, host.get()), nullptr);
    EXPECT_EQ(PLSortGridSheetController::runModalSheetWithProject(&project, nullptr), nullptr);
    // A plain base configuration is stored under the name first, then the view switches to it, so
    // the name finds a configuration when it becomes current.
    project.setDisplayConfig(
        PLContentViewDisplayConfig::create<PLContentViewDisplayConfig>(QStringLiteral("Other"), &project),
        QStringLiteral("Other"));
    project.setCurrentViewName(QStringLiteral("Other"));
    EXPECT_EQ(PLSortGridSheetController::runModalSheetWithProject(&project, host.get()), nullptr);
}

// The same sheet serves resource views: the current view decides which columns it offers and which
// ID it falls back to.
TEST_F(SortAndWbsSheets, ResourceViewSortsByResourceFields)
{
    project.setCurrentViewName(QStringLiteral("PLResourceSheet"));
    auto* sheet = PLSortGridSheetController::runModalSheetWithProject(&project, host.get());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(identifierOf(sheet->fieldPopup(0)), QStringLiteral("PLResourceId"));
    // findData() gives -1 when no item carries the identifier, so zero or more means the name
    // column is on offer.
    EXPECT_GE(
        sheet->fieldPopup(0)->findData(QStringLiteral("PLResourceName"), PLSortGridSheetController::IdentifierRole), 0);
    sheet->cancelButton()->click();
}

// The subtasks box matters only for a selection. It is therefore enabled together with the
// Selected Tasks button's choice, while its tick is kept apart from that and survives switching.
TEST_F(SortAndWbsSheets, WbsSheetOffersTheSelectionOnlyWhenThereIsOne)
{
    auto* all = PLWBSCodeRegenerateSheetController::runModalSheetWithProject(&project, {}, host.get());
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(all->allTasksButton()->isChecked());
    EXPECT_FALSE(all->selectedTasksButton()->isEnabled());
    EXPECT_TRUE(all->includeSubtasksBox()->isChecked());
    EXPECT_FALSE(all->includeSubtasksBox()->isEnabled());
    all->cancelButton()->click();

    auto* sheet = PLWBSCodeRegenerateSheetController::runModalSheetWithProject(&project, rowsOf({ 2 }), host.get());
    EXPECT_TRUE(sheet->selectedTasksButton()->isEnabled());
    sheet->selectedTasksButton()->click();
    EXPECT_TRUE(sheet->includeSubtasksBox()->isEnabled());
    // Unticked first, because the box starts ticked and a reset to the default would otherwise go
    // unnoticed.
    sheet->includeSubtasksBox()->setChecked(false);
    sheet->allTasksButton()->click();
    EXPECT_FALSE(sheet->includeSubtasksBox()->isEnabled());
    EXPECT_FALSE(sheet->includeSubtasksBox()->isChecked()) << "switching back keeps the box's state";
    sheet->cancelButton()->click();
    EXPECT_EQ(undoSteps(), 0);
}

// The project's own operation serves as the yardstick: it runs first on scrambled codes, its
// result is kept and undone, then the sheet must produce the same codes from the same start.
TEST_F(SortAndWbsSheets, WbsSheetRenumbersInOneUndoStep)
{
    ASSERT_EQ(wbsCodes(), (QStringList { "1", "2", "2.1", "2.2", "3" }));
    // Gives each task the same meaningless code, so a code that was not rebuilt is easy to tell
    // from one that was.
    const auto scramble = [this] {
        for (const auto& task : tasks)
            task->setWbsCode(QStringLiteral("x"));
    };
    struct Case
    {
        const char* what;
        QList<int> selected;
        bool useSelection;
        bool includeSubtasks;
    };
    // In the first case T4 is selected but the sheet stays on all tasks, so the yardstick gets an
    // empty set. In the last case T2 and T4 are selected without subtasks, which leaves T3 at "x"
    // although its summary is renumbered.
    const Case cases[] = {
        { "all tasks, the selection ignored", { 4 }, false, true },
        { "the summary and its child with subtasks", { 2, 3 }, true, true },
        { "selected tasks alone, a summary too", { 2, 4 }, true, false },
    };
    for (const Case& test : cases) {
        PLIndexSet rows;
        for (int number : test.selected)
            rows.add(project.rowForTask(task(number)));
        // What the project's operation makes of the same rows.
        scramble();
        project.rebuildWbsCodeOfTasksAtRows(test.useSelection ? rows : PLIndexSet(), test.includeSubtasks);
        const QStringList expected = wbsCodes();
        undo()->undo();
        // Drops the yardstick's redo entry too, so the count below belongs to the sheet alone.
        undo()->removeAllActions();

        scramble();
        auto* sheet = PLWBSCodeRegenerateSheetController::runModalSheetWithProject(&project, rows, host.get());
        if (test.useSelection)
            sheet->selectedTasksButton()->click();
        // The box is disabled while all tasks are chosen, but setting it in code still works.
        sheet->includeSubtasksBox()->setChecked(test.includeSubtasks);
        sheet->okButton()->click();
        EXPECT_EQ(wbsCodes(), expected) << test.what;
        // Guards against a false match: if neither the operation nor the sheet did anything, both
        // lists would be all "x" and still be equal.
        EXPECT_NE(wbsCodes(), QStringList(5, QStringLiteral("x"))) << test.what;
        if (!test.useSelection) {
            EXPECT_EQ(wbsCodes(), (QStringList { "1", "2", "2.1", "2.2", "3" })) << test.what;
        }
        if (!test.includeSubtasks) {
            EXPECT_EQ(wbsCodes()[2], QStringLiteral("x")) << "without subtasks only the selected tasks change";
        }
        EXPECT_EQ(undoSteps(), 1) << test.what;
        undo()->undo();
        // Undo returns to the scrambled codes, so the step holds the renumbering and not the
        // scrambling before it.
        EXPECT_EQ(wbsCodes(), QStringList(5, QStringLiteral("x"))) << test.what;
        undo()->removeAllActions();
    }
}

// Goes through one long editing session in which each step builds on the mask left by the one
// before, so the order of the blocks matters. The preview is the running check, from 1 over P-1
// and P-A to P-A.1.
TEST_F(SortAndWbsSheets, CodeDefinitionSheetShowsTheMaskAndItsPreviewAsTheUserEdits)
{
    EXPECT_EQ(PLWBSCodeSheet::runModalSheetWithProject(nullptr, host.get()), nullptr);
    EXPECT_EQ(PLWBSCodeSheet::runModalSheetWithProject(&project, nullptr), nullptr);
    host->show();
    auto* sheet = PLWBSCodeSheet::runModalSheetWithProject(&project, host.get());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    // A mask without levels shows one: numbers, any length, the point; nothing selected, so no removal.
    ASSERT_EQ(sheet->levelTable()->model()->rowCount(), 1);
    EXPECT_EQ(sheet->levelTable()->model()->index(0, PLWBSCodeSheet::LevelColumn).data().toString(), "1");
    // In the separator pop-up index 0 is no separator and 1 is the point.
    EXPECT_EQ(sheet->popUpAt(0, PLWBSCodeSheet::SeparatorColumn)->indexOfSelectedItem(), 1);
    EXPECT_EQ(sheet->previewField()->text(), QStringLiteral("1"));
    EXPECT_FALSE(sheet->removeButton()->isEnabled());

    // Every keystroke of the prefix shows in the preview.
    sheet->prefixField()->setFocus();
    QTest::keyClicks(sheet->prefixField(), QStringLiteral("P"));
    EXPECT_EQ(sheet->previewField()->text(), QStringLiteral("P1"));
    QTest::keyClicks(sheet->prefixField(), QStringLiteral("-"));
    EXPECT_EQ(sheet->previewField()->text(), QStringLiteral("P-1"));

    // A pop-up selects its row and changes the level; a second level comes selected.
    sheet->popUpAt(0, PLWBSCodeSheet::SequenceColumn)->itemAtIndex(1)->trigger();
    EXPECT_EQ(sheet->controller().selectedRow(), 0);
    EXPECT_TRUE(sheet->removeButton()->isEnabled());
    // The second item of the sequence pop-up counts in letters, so the first code turns from 1
    // into A behind the prefix.
    EXPECT_EQ(sheet->previewField()->text(), QStringLiteral("P-A"));
    sheet->addButton()->click();
    ASSERT_EQ(sheet->levelTable()->model()->rowCount(), 2);
    EXPECT_EQ(sheet->controller().selectedRow(), 1);
    // The controller's row and the table's own selection are checked separately, since they are
    // two states that must agree.
    EXPECT_EQ(sheet->levelTable()->selectionModel()->selectedRows().value(0).row(), 1);
    // The new level starts with the defaults, numbers after a point, which adds ".1" to "P-A".
    EXPECT_EQ(sheet->previewField()->text(), QStringLiteral("P-A.1"));

    // No separator for a level of any length: the error shows at the cell and the pop-up keeps the point.
    sheet->popUpAt(1, PLWBSCodeSheet::SeparatorColumn)->itemAtIndex(0)->trigger();
    EXPECT_TRUE(PLErrorPopover::sharedPopover()->isShown());
    // The refused choice has to be taken back in the pop-up as well, or it would show a separator
    // the mask doesn't have.
    EXPECT_EQ(sheet->popUpAt(1, PLWBSCodeSheet::SeparatorColumn)->indexOfSelectedItem(), 1);
    // A fixed length allows it.
    sheet->popUpAt(1, PLWBSCodeSheet::LengthColumn)->itemAtIndex(2)->trigger();
    sheet->popUpAt(1, PLWBSCodeSheet::SeparatorColumn)->itemAtIndex(0)->trigger();
    EXPECT_EQ(sheet->popUpAt(1, PLWBSCodeSheet::SeparatorColumn)->indexOfSelectedItem(), 0);

    // The delete key removes the selected level; the last one stays.
    sheet->levelTable()->setFocus();
    QTest::keyClick(sheet->levelTable(), Qt::Key_Delete);
    EXPECT_EQ(sheet->levelTable()->model()->rowCount(), 1);
    // A mask needs at least one level, so removing the only one has no effect, by key or by
    // button.
    sheet->removeButton()->click();
    EXPECT_EQ(sheet->levelTable()->model()->rowCount(), 1);

    // Cancel leaves the project's mask and codes as they were.
    const QStringList before = wbsCodes();
    sheet->cancelButton()->click();
    // The sheet showed one level for a mask that has none. That default and the edits stay in the
    // sheet until OK, so the project's mask is still empty.
    EXPECT_TRUE(project.wbsMask()->items().isEmpty());
    EXPECT_EQ(wbsCodes(), before);
    EXPECT_EQ(undoSteps(), 0);
}

// OK hands over mask, option and new codes together, and one undo takes back all of them.
TEST_F(SortAndWbsSheets, CodeDefinitionSheetGivesTheProjectItsMaskInOneUndoStep)
{
    const QStringList before = wbsCodes();
    auto* sheet = PLWBSCodeSheet::runModalSheetWithProject(&project, host.get());
    ASSERT_NE(sheet, nullptr);
    QTest::keyClicks(sheet->prefixField(), QStringLiteral("X-"));
    sheet->popUpAt(0, PLWBSCodeSheet::SequenceColumn)->itemAtIndex(1)->trigger();
    // Flips the box whatever its default is, so the value read back from the mask must have come
    // from the sheet.
    sheet->generateNewCodesBox()->setChecked(!sheet->generateNewCodesBox()->isChecked());
    const bool generates = sheet->generateNewCodesBox()->isChecked();
    sheet->okButton()->click();
    EXPECT_EQ(project.wbsMask()->prefix(), QStringLiteral("X-"));
    EXPECT_EQ(project.wbsMask()->generateCodes(), generates);
    // Only the first level was set to letters. The children lie deeper than the mask's one level
    // and get numbers after a point, as in X-B.1.
    EXPECT_EQ(wbsCodes(), (QStringList { "X-A", "X-B", "X-B.1", "X-B.2", "X-C" }));
    EXPECT_EQ(undoSteps(), 1);
    undo()->undo();
    EXPECT_EQ(wbsCodes(), before);
    EXPECT_TRUE(project.wbsMask()->prefix().isEmpty());
}
