/*
 * Drives two sheets that work on the resources of one task: one adds new assignments, the other
 * replaces an assigned resource by another. The fixture builds a task, a set of resources of
 * different types and a shown window, and empties the undo stack so that steps can be counted from
 * zero. The tests then act through the sheets' buttons, menus, boxes and tables, and close the
 * sheets again with OK or Cancel. What reached the model is checked by comparing the task's state
 * as text before and after, and by the number of undo steps.
 */
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLFilteringMenu.h"
#include "controls/ui/PLTextView.h"
#include "dialogs/ui/PLAssignmentTableView.h"
#include "dialogs/ui/PLNewAssignmentsController.h"
#include "dialogs/ui/PLReplaceResourceAssignmentSheetController.h"
#include "grid/cells/PLTextGridCell.h"
#include "model/AssignmentTestSupport.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

/// The task Build of five days (40 hours) over a plain window that carries the sheets; Anna and Ben are
/// work resources, Wood is material, Travel cost and Fund a budget work resource.
class AssignResourcesSheets : public AssignmentInTask
{
protected:
    // The base fixture has to be set up first, because the task, Anna and the project used below
    // come from it.
    void SetUp() override
    {
        AssignmentInTask::SetUp();
        setTaskDays(5);
        // Work is kept in minutes: 5 days of 8 hours are 40 hours, and 40 * 60 = 2400.
        task->setWork(2400);
        task->setEffortDriven(true);
        ben = addResource(QStringLiteral("Ben"));
        wood = addTypedResource(QStringLiteral("Wood"), PLResourceType::Material);
        travel = addTypedResource(QStringLiteral("Travel"), PLResourceType::Cost);
        fund = addResource(QStringLiteral("Fund"));
        fund->setBudget(true);
        for (const auto& each : project.resources())
            each->setIsNull(false);
        // The project is rebuilt after the last change to its resources and before the undo stack
        // is emptied, so what the preparation registered does not count as a step of a sheet.
        rebuildProject(project);
        undo()->removeAllActions();
        host = std::make_unique<QWidget>();
        host->resize(900, 700);
        // The window is really shown, since focus and key presses in the tests need visible
        // widgets.
        host->show();
    }
    void TearDown() override
    {
        // The popover is shared by the whole program and outlives a test, so it is closed before
        // the window goes. Deferred deletions are then delivered by hand, because no event loop
        // runs between two tests and the widgets waiting for it would live on into the next one.
        PLErrorPopover::sharedPopover()->closePopover();
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    PLUndoManager* undo() { return document.undoManager(); }
    /// The task's schedule and every assignment's resource and values, one line each.
    QStringList taskState() const
    {
        // One list of texts lets a test compare the complete state with a single check, and a
        // failure prints the line that differs.
        QStringList lines { QStringLiteral("%1 %2 %3 %4 %5 %6")
                                .arg(task->start())
                                .arg(task->finish())
                                .arg(task->duration())
                                .arg(task->work())
                                .arg(int(task->taskType()))
                                .arg(task->effortDriven()) };
        for (const auto& assignment : task->assignments())
            lines << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(assignment->resource()->name())
                         .arg(assignment->start())
                         .arg(assignment->finish())
                         .arg(assignment->work())
                         .arg(assignment->units());
        // The project's own count is added because an assignment could be gone from the task and
        // still be left in the project.
        lines << QString::number(project.assignments().size());
        return lines;
    }
    int undoSteps()
    {
        // Pending events are handled first, so that work a sheet has put into the event queue is
        // part of the count.
        QCoreApplication::processEvents();
        return undo()->undoGroupCount();
    }
    PLNewAssignmentsController* openDialog(const QList<PLResource*>& resources)
    {
        return PLNewAssignmentsController::showForTask(task.get(), resources, host.get());
    }
    /// The titles of the menu's items ("-" for a separator), with a "!" before a disabled one.
    static QStringList menuTitles(const QMenu* menu)
    {
        // The marks put order, separators and enabled state into one list, so a menu is compared
        // in a single step: a disabled item X reads "!X".
        QStringList titles;
        for (const QAction* item : menu->actions()) {
            if (item->isSeparator())
                titles << QStringLiteral("-");
            else
                titles << (item->isEnabled() ? QString() : QStringLiteral("!")) + item->text();
        }
        return titles;
    }
    static QString text(const char* table, const char* key)
    {
        return PLLocalizedString(QString::fromLatin1(table), QString::fromLatin1(key));
    }

    // The fixture shares ownership of the resources, which keeps the bare pointers handed to the
    // sheets valid for the whole test.
    std::shared_ptr<PLResource> ben;
    std::shared_ptr<PLResource> wood;
    std::shared_ptr<PLResource> travel;
    std::shared_ptr<PLResource> fund;
    std::unique_ptr<QWidget> host;
};

} // namespace

TEST_F(AssignResourcesSheets, TheDialogShowsTheTaskAndANewRowWithItsDefaultsAsPlaceholders)
{
    auto* sheet = openDialog({ resource.get() });
    ASSERT_NE(sheet, nullptr);
    // The heading names the task as it is written.
    EXPECT_TRUE(sheet->titleLabel()->text().endsWith(QStringLiteral(" Build")))
        << sheet->titleLabel()->text().toStdString();
    // The window's title names the task too, as it is written: no title ends in a bare "to".
    EXPECT_TRUE(sheet->windowTitle().endsWith(QStringLiteral(" ") + task->name()))
        << sheet->windowTitle().toStdString();
    // This first table previews the task itself, so its one entry is the task and not an
    // assignment. The tables for the types hold the new rows.
    PLAssignmentTableView* first = sheet->assignmentsTable();
    ASSERT_EQ(first->entries().size(), 1);
    EXPECT_EQ(first->entries().first(), task.get());
    EXPECT_EQ(first->entryCount(), 1u);
    PLAssignmentTableView* work = sheet->tableForType(PLResourceType::Work);
    ASSERT_EQ(work->entryCount(), 1u);
    EXPECT_EQ(sheet->tableForType(PLResourceType::Material)->entryCount(), 0u);

    // Every row starts from the style's minimum height and keeps it.
    EXPECT_FALSE(work->allowsRowSizing());
    EXPECT_EQ(work->rowInfos().at(0).scaledRowHeight, uint64_t(work->scaledDefaultRowHeight()));

    // The entries have a common base type. The cast holds for the tables of the types, whose rows
    // are assignments, but would be wrong for the preview table above.
    auto& row = *static_cast<PLAssignment*>(work->entries().first());
    const uint64_t units = work->indexOfColumnWithIdentifier(QStringLiteral("PLAssignmentEditedUnits"));
    // A column that is not there gives PLNotFound, which must not be used as an index in the calls
    // below.
    ASSERT_NE(units, PLNotFound);
    PLTextGridCell& cell = *work->dataCellAtIndex(units);
    // A column has one cell for all its rows, since dataCellAtIndex takes no row. The cell shows
    // the values of a row only after willDrawCell has prepared it, so that call comes before each
    // look at the placeholder.
    work->willDrawCell(cell, 0, units, work->rowInfos().at(0));
    EXPECT_EQ(cell.placehoderString(), row.valueForColumn(QStringLiteral("PLAssignmentDefaultUnits")).toString());
    EXPECT_FALSE(cell.placehoderString().isEmpty());
    const uint64_t start = work->indexOfColumnWithIdentifier(QStringLiteral("PLAssignmentEditedStart"));
    work->willDrawCell(*work->dataCellAtIndex(start), 0, start, work->rowInfos().at(0));
    EXPECT_EQ(
        work->dataCellAtIndex(start)->placehoderString(), project.longDateString(row.dialogValues().defaultStart));

    // A typed value shows instead; clearing it brings the default back.
    ASSERT_TRUE(row.setValue(QStringLiteral("50%"), QStringLiteral("PLAssignmentEditedUnits"), true, false, {}));
    EXPECT_FALSE(row.valueForColumn(QStringLiteral("PLAssignmentEditedUnits")).toString().isEmpty());
    // An empty text is a valid entry here and not an error: it takes the typed value away, so the
    // edited column is empty again.
    ASSERT_TRUE(row.setValue(QString(), QStringLiteral("PLAssignmentEditedUnits"), true, false, {}));
    EXPECT_TRUE(row.valueForColumn(QStringLiteral("PLAssignmentEditedUnits")).toString().isEmpty());
    // The cell is prepared once more, because its placeholder still dates from the last call.
    work->willDrawCell(cell, 0, units, work->rowInfos().at(0));
    EXPECT_EQ(cell.placehoderString(), row.valueForColumn(QStringLiteral("PLAssignmentDefaultUnits")).toString());
    sheet->cancelButton()->click();
}

TEST_F(AssignResourcesSheets, AnEmptyTableHasNoRowsAndARefusedTextWritesNothing)
{
    auto* sheet = openDialog({ resource.get() });
    PLAssignmentTableView* material = sheet->tableForType(PLResourceType::Material);
    EXPECT_TRUE(material->entries().isEmpty());
    EXPECT_EQ(material->entryCount(), 0u);
    EXPECT_EQ(material->plCornerView(), nullptr);
    EXPECT_EQ(material->indikatorView(), nullptr);
    // The header paints.
    QImage image(400, 40, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    material->drawHeaderInRect(painter, QRectF(0, 0, 400, 40), PLDrawContext());
    // Painting has to be ended before the image is read.
    painter.end();
    EXPECT_NE(image.pixelColor(5, 5), QColor(Qt::magenta));

    PLAssignmentTableView* work = sheet->tableForType(PLResourceType::Work);
    auto& row = *static_cast<PLAssignment*>(work->entries().first());
    const uint64_t start = work->indexOfColumnWithIdentifier(QStringLiteral("PLAssignmentEditedStart"));
    ASSERT_TRUE(work->editColumn(int64_t(start), 0, nullptr, true));
    ASSERT_NE(work->currentEditor(), nullptr);
    // A start before the task's is refused by the row.
    work->currentEditor()->setPlainText(project.longDateString(at(-7, 8)));
    EXPECT_FALSE(work->validateEditing());
    // The refusal must come before anything is written, so the row still has no start of its own.
    EXPECT_EQ(row.dialogValues().editedStart, PLNoDate);
    // The refused text is given up first, so that Cancel does not meet an edit in progress.
    work->abortEditing();
    sheet->cancelButton()->click();
}

TEST_F(AssignResourcesSheets, EachAddButtonOffersTheFreeResourcesOfItsType)
{
    auto* sheet = openDialog({ resource.get() });
    const QString none = text("PLNewAssignmentsStrings", "NoResources");
    const QString make = text("PLNewAssignmentsStrings", "NewResource");
    sheet->buildResourcesMenu(PLResourceType::Work, QString());
    // Anna is missing because she already has a row, and Fund because it is a budget resource.
    // That leaves Ben, a separator and the item for a new resource.
    EXPECT_EQ(menuTitles(sheet->resourceMenu()), (QStringList { "Ben", "-", make }));
    sheet->buildResourcesMenu(PLResourceType::Material, QString());
    EXPECT_EQ(menuTitles(sheet->resourceMenu()), (QStringList { "Wood", "-", make }));
    sheet->buildResourcesMenu(PLResourceType::Work, QStringLiteral("zz"));
    // Without a match a disabled item takes the place of the names, while the item for a new
    // resource stays available.
    EXPECT_EQ(menuTitles(sheet->resourceMenu()), (QStringList { "!" + none, "-", make }));
    // This call names no type, so it works on the menu that was built last, the one for work
    // resources.
    sheet->filterResourceMenu(QStringLiteral("B"));
    EXPECT_EQ(menuTitles(sheet->resourceMenu()), (QStringList { "Ben", "-", make }));

    // Choosing Ben adds his row; then no work resource is left.
    sheet->resourceMenu()->actions().first()->trigger();
    EXPECT_EQ(sheet->tableForType(PLResourceType::Work)->entryCount(), 2u);
    sheet->buildResourcesMenu(PLResourceType::Work, QString());
    EXPECT_EQ(menuTitles(sheet->resourceMenu()), (QStringList { "!" + none, "-", make }));

    // The remove button takes the selected rows away; without a selection it does nothing.
    PLAssignmentTableView* work = sheet->tableForType(PLResourceType::Work);
    sheet->removeButton(PLResourceType::Work)->click();
    EXPECT_EQ(work->entryCount(), 2u);
    // Rows are added at the end: Anna is row 0 and Ben, chosen from the menu, is row 1.
    work->selectRow(1, false);
    sheet->removeButton(PLResourceType::Work)->click();
    ASSERT_EQ(work->entryCount(), 1u);
    // The count alone would not tell which row went, so the one that is left is checked to be
    // Anna's.
    EXPECT_EQ(static_cast<PLAssignment*>(work->entries().first())->resource(), resource.get());
    sheet->cancelButton()->click();
}

TEST_F(AssignResourcesSheets, FixedWorkSwitchesEffortDrivenOnAndLocksIt)
{
    // SetUp turns this on. It has to be off here, or the switch made by the task type could not be
    // seen.
    task->setEffortDriven(false);
    auto* sheet = openDialog({});
    EXPECT_FALSE(sheet->effortDrivenBox()->isChecked());
    EXPECT_TRUE(sheet->effortDrivenBox()->isEnabled());
    sheet->taskTypePopup()->setCurrentIndex(2);
    // The handler is called directly after each change of the index, so the test does not rest on
    // which signal the popup sends for a change made by code.
    sheet->onTaskTypeChanged();
    EXPECT_TRUE(sheet->effortDrivenBox()->isChecked());
    EXPECT_FALSE(sheet->effortDrivenBox()->isEnabled());
    // Leaving fixed work unlocks the box but does not bring its earlier state back: it was off at
    // first and now stays on.
    sheet->taskTypePopup()->setCurrentIndex(0);
    sheet->onTaskTypeChanged();
    EXPECT_TRUE(sheet->effortDrivenBox()->isChecked());
    EXPECT_TRUE(sheet->effortDrivenBox()->isEnabled());
    sheet->cancelButton()->click();

    // Nothing of the dialog's reached the task.
    EXPECT_FALSE(task->effortDriven());
    EXPECT_EQ(task->taskType(), PLTaskType::FixedUnits);
}

// By keys alone: Tab goes through the options, each table's add and remove buttons, the cells of a table with
// rows and on past its last cell, to Cancel and OK, and round again; Shift+Tab goes back the same way. The
// task's preview, which can neither be selected nor edited, is no stop, and Ctrl+Tab leaves a table at once.
TEST_F(AssignResourcesSheets, TabReachesEveryControlAndGoesOnPastTheTables)
{
    auto* sheet = openDialog({ resource.get() });
    sheet->activateWindow();
    // The application has a focus widget only while one of its windows is active. Activation may
    // take a while, so the test waits for it, up to a bound.
    ASSERT_TRUE(QTest::qWaitFor([sheet] { return QApplication::activeWindow() == sheet; }, TestWaitBoundMs));
    PLAssignmentTableView* work = sheet->tableForType(PLResourceType::Work);
    // Presses the key until the target has the focus and returns the widget focused after each
    // press. A widget that moves its focus inside itself therefore appears once for each press. At
    // least one key is sent even if the target is focused at the start, and the limit of 40 ends a
    // walk that would go round in circles.
    const auto walk = [&](Qt::Key key, QWidget* from, QWidget* to) {
        from->setFocus(Qt::TabFocusReason);
        QList<QWidget*> reached;
        for (int i = 0; i < 40 && (reached.isEmpty() || QApplication::focusWidget() != to); ++i) {
            QTest::keyClick(
                QApplication::focusWidget(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            reached << QApplication::focusWidget();
        }
        return reached;
    };
    const QList<QWidget*> forward = walk(Qt::Key_Tab, sheet->effortDrivenBox(), sheet->okButton());
    // Makes a failure readable: the class of each widget reached, and for a grid the focused cell
    // with the size of the grid.
    const auto names = [](const QList<QWidget*>& widgets) {
        QStringList list;
        for (const QWidget* widget : widgets)
            list << (widget ? QString::fromLatin1(widget->metaObject()->className()) : QStringLiteral("none"))
                    + (widget && dynamic_cast<const PLGridView*>(widget)
                            ? QStringLiteral("(grid %1,%2 of %3x%4)")
                                  .arg(static_cast<const PLGridView*>(widget)->focusedCell().x)
                                  .arg(static_cast<const PLGridView*>(widget)->focusedCell().y)
                                  .arg(static_cast<const PLGridView*>(widget)->columnCount())
                                  .arg(static_cast<const PLGridView*>(widget)->rowCount())
                            : QString());
        return list.join(u' ').toStdString();
    };
    // The walk also ends at its limit, so the last widget must be checked before the order means
    // anything.
    ASSERT_EQ(forward.last(), sheet->okButton()) << "Tab never reached OK: " << names(forward);
    // True if the expected widgets appear in this order, with others allowed between them. Each
    // search starts one place after the last hit, so a widget that was passed earlier does not
    // count. Controls not listed, such as the remove button for material, do not make it fail.
    const auto order = [&](const QList<QWidget*>& reached, std::initializer_list<QWidget*> expected) {
        qsizetype at = -1;
        for (QWidget* widget : expected) {
            const qsizetype next = reached.indexOf(widget, at + 1);
            if (next < 0)
                return false;
            at = next;
        }
        return true;
    };
    EXPECT_TRUE(order(forward,
        { sheet->addButton(PLResourceType::Work), sheet->removeButton(PLResourceType::Work), work,
            sheet->addButton(PLResourceType::Material), sheet->addButton(PLResourceType::Cost),
            sheet->removeButton(PLResourceType::Cost), sheet->cancelButton(), sheet->okButton() }));
    EXPECT_FALSE(forward.contains(sheet->assignmentsTable()));
    // The work table's one row is walked cell by cell before Tab goes on.
    EXPECT_EQ(forward.count(work), qsizetype(work->columnCount()));
    EXPECT_EQ(work->focusedCell(), (PLGridCoord { int64_t(work->columnCount()) - 1, 0 }));

    // The starting widget is not part of the result, which is why OK is missing from the expected
    // order.
    const QList<QWidget*> backward = walk(Qt::Key_Backtab, sheet->okButton(), sheet->effortDrivenBox());
    ASSERT_EQ(backward.last(), sheet->effortDrivenBox()) << "Shift+Tab never came back";
    EXPECT_TRUE(order(backward,
        { sheet->cancelButton(), sheet->addButton(PLResourceType::Cost), sheet->addButton(PLResourceType::Material),
            work, sheet->removeButton(PLResourceType::Work), sheet->addButton(PLResourceType::Work) }));
    EXPECT_FALSE(backward.contains(sheet->assignmentsTable()));

    // The table has a row, so a plain Tab would move on inside it. With Ctrl the next control is
    // reached in one press.
    work->setFocus(Qt::TabFocusReason);
    QTest::keyClick(work, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), sheet->addButton(PLResourceType::Material));
    sheet->cancelButton()->click();
}

TEST_F(AssignResourcesSheets, OkAddsEveryRowAsOneUndoStepAndCancelChangesNothing)
{
    // Taken before either dialog opens, and used twice: for the cancelled one and for the undo at
    // the end.
    const QStringList before = taskState();
    auto* cancelled = openDialog({ resource.get(), ben.get(), wood.get() });
    cancelled->cancelButton()->click();
    EXPECT_EQ(taskState(), before);
    EXPECT_EQ(undoSteps(), 0);

    auto* sheet = openDialog({ resource.get(), ben.get(), wood.get(), travel.get() });
    sheet->okButton()->click();
    EXPECT_TRUE(sheet->isEnded());
    ASSERT_EQ(task->assignments().size(), 4);
    // The task is effort driven, so its 2400 minutes are shared by Anna and Ben, 1200 each. Wood
    // and Travel are not work resources and take no part of it.
    EXPECT_DOUBLE_EQ(resource->assignments().first()->work(), 1200);
    EXPECT_DOUBLE_EQ(ben->assignments().first()->work(), 1200);
    // Four new assignments make one step, so a single undo has to bring back the schedule, the
    // work and the empty list together.
    EXPECT_EQ(undoSteps(), 1);
    undo()->undo();
    EXPECT_EQ(taskState(), before);
    EXPECT_TRUE(task->assignments().isEmpty());
}

TEST_F(AssignResourcesSheets, TheReplaceSheetOffersResourcesOfTheSameKindTheTaskDoesNotUse)
{
    // The name is in small letters on purpose: "CARL" typed below can match it only if case is
    // ignored.
    auto carl = addResource(QStringLiteral("carl"));
    carl->setIsNull(false);
    // Anna and Wood are used by the task, which puts them on the list of resources to replace. Ben
    // and carl stay free.
    const auto anna = assignInProject(*resource, 1.0);
    assignInProject(*wood, 1.0);
    settleProject(project);
    // The assignments made here must not count, since the test later expects exactly one step for
    // the replacement.
    undo()->removeAllActions();
    const auto names = [](const QList<PLResource*>& list) {
        QStringList found;
        for (const PLResource* each : list)
            found << each->name();
        return found;
    };

    // Without an assignment the first one decides the kind: work resources only, no budget one.
    auto* sheet = PLReplaceResourceAssignmentSheetController::runModalSheetWithProject(
        &project, task.get(), nullptr, host.get());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(names(sheet->resourcesToReplace()), (QStringList { "Anna", "Wood" }));
    EXPECT_EQ(names(sheet->resourcesForReplace()), (QStringList { "Ben", "carl" }));
    EXPECT_EQ(sheet->replaceBox()->currentText(), QStringLiteral("Anna"));
    // Anna is preselected as the one to go, but no new resource is named yet, so there is nothing
    // to confirm.
    EXPECT_FALSE(sheet->okButton()->isEnabled());
    // Names match without regard to case; an unknown one is refused.
    EXPECT_FALSE(sheet->textShouldEndEditing(sheet->newResourceBox(), QStringLiteral("Dora")));
    EXPECT_TRUE(sheet->textShouldEndEditing(sheet->newResourceBox(), QStringLiteral("CARL")));
    // The check above only judges a text. The box must hold the name before the sheet can find the
    // resource for it.
    sheet->newResourceBox()->setEditText(QStringLiteral("CARL"));
    EXPECT_EQ(sheet->resourceForReplacement(), carl.get());
    EXPECT_TRUE(sheet->okButton()->isEnabled());
    // Another resource to replace narrows the list to its kind.
    sheet->replaceBox()->setEditText(QStringLiteral("wood"));
    // Wood is the only material resource and is the one to be replaced, so nothing of its kind is
    // left. OK goes off again although a name is still in the other box.
    EXPECT_TRUE(sheet->resourcesForReplace().isEmpty());
    EXPECT_FALSE(sheet->okButton()->isEnabled());
    sheet->replaceBox()->setEditText(QStringLiteral("Anna"));
    sheet->newResourceBox()->setEditText(QStringLiteral("ben"));
    sheet->okButton()->click();
    // Events are handled before the result is read, so that work put off until after the click is
    // done as well.
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet->isEnded());
    EXPECT_TRUE(resource->assignments().isEmpty());
    ASSERT_EQ(ben->assignments().size(), 1);
    EXPECT_EQ(ben->assignments().first()->task(), task.get());
    // Taking Anna off and putting Ben on must be one step, or one undo would leave the task with
    // neither or both.
    EXPECT_EQ(undoSteps(), 1);
    undo()->undo();
    EXPECT_EQ(resource->assignments().size(), 1);
    EXPECT_TRUE(ben->assignments().isEmpty());
    (void)anna;
}

TEST_F(AssignResourcesSheets, TheReplaceSheetHasNothingToOfferWhereNoResourceIsFree)
{
    struct Case
    {
        const char* what;
        bool assignEveryWorkResource;
    };
    // Both cases run on the same fixture and their order matters: the first needs a task without
    // assignments, the second adds them.
    const Case cases[] = { { "no assignment at all", false }, { "every work resource used", true } };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        if (test.assignEveryWorkResource) {
            // With Anna and Ben in use only Fund is left among the work resources, and as a budget
            // resource it is not offered.
            assignInProject(*resource, 1.0);
            assignInProject(*ben, 1.0);
        }
        // The first case passes no assignment because there is none, the second passes the task's
        // first one, so both ways of opening the sheet are covered.
        auto* sheet = PLReplaceResourceAssignmentSheetController::runModalSheetWithProject(&project, task.get(),
            task->assignments().isEmpty() ? nullptr : task->assignments().first().get(), host.get());
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->resourcesForReplace().isEmpty());
        EXPECT_FALSE(sheet->okButton()->isEnabled());
        // A click on a disabled button does nothing, so the sheet must still be open. Cancel then
        // has to work even with nothing to offer.
        sheet->okButton()->click();
        EXPECT_FALSE(sheet->isEnded());
        sheet->cancelButton()->click();
        EXPECT_TRUE(sheet->isEnded());
    }
}
