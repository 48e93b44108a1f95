/*
 * Drives the sheet that manages a project's base and resource calendars, and compares its rows,
 * the project's calendars and the undo stack. Tests open the sheet over a plain window, click rows
 * found by caption and call the button handlers. Renames, time edits and removals reach the
 * calendars at once, while a newly chosen project calendar and the replacement calendars of tasks
 * wait in the sheet until OK. Cancel puts the earlier state back without an undo step, and OK
 * turns the whole session into a single one.
 */
#include "calendar_editors/ui/CalendarEditorsTestSupport.h"
#include "calendar_editors/ui/PLCalendarTableCellView.h"
#include "calendar_editors/ui/PLEditCalendarSimpleViewController.h"
#include "calendar_editors/ui/PLManageCalendarsWindowController.h"
#include "calendar_editors/ui/PLNewCalendarSheetController.h"
#include "calendar_editors/ui/PLWeekdayMatrix.h"
#include "calendar_editors/ui/PLWeekdayPatternsEditor.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLSmallControls.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarWeekday.h"
#include "model/ProjectTestSupport.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QString sheetErrorText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QString::fromLatin1(key));
}

/// A project with the standard calendars and "Office" and "Lab", the work resources Ada and Bob and a material,
/// shown in the sheet over a plain window.
class ManageCalendars : public ::testing::Test
{
protected:
    void SetUp() override
    {
        office = addBaseCalendar(QStringLiteral("Office"));
        lab = addBaseCalendar(QStringLiteral("Lab"));
        ada = appendResource(project, QStringLiteral("Ada"), PLResourceType::Work);
        bob = appendResource(project, QStringLiteral("Bob"), PLResourceType::Work);
        appendResource(project, QStringLiteral("Steel"), PLResourceType::Material);
        // Pending events run before the stack is emptied, so that steps the setup registers late
        // do not show up in undoSteps().
        QCoreApplication::processEvents();
        undo()->removeAllActions();
        host = std::make_unique<QWidget>();
        host->resize(1000, 760);
        host->show();
        (void)QTest::qWaitForWindowExposed(host.get(), 2000);
    }
    // The order matters: the sheet is ended while its project and host still exist, then the host
    // goes. The deferred deletions are sent explicitly because no event loop is running to deliver
    // them. The sheet pointer is null if the sheet was already deleted.
    void TearDown() override
    {
        PLErrorPopover::sharedPopover()->closePopover();
        if (sheet && !sheet->isEnded())
            sheet->onButtonCancelClicked();
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The new calendar is appended to a copy of the list and the whole list is set back, which is
    // what makes it one of the project's base calendars.
    std::shared_ptr<PLCalendar> addBaseCalendar(const QString& name)
    {
        auto calendar = PLCalendar::createWithProject(&project, name);
        QList<std::shared_ptr<PLCalendar>> list = project.calendars();
        list.append(calendar);
        project.setCalendars(list);
        return calendar;
    }
    // Keeps the sheet in the fixture so that the helpers can reach it and TearDown() can end it.
    // Helpers such as rowOf() and clickRow() need this to have run.
    PLManageCalendarsWindowController* open()
    {
        sheet = PLManageCalendarsWindowController::runModalSheetWithProject(&project, host.get());
        QCoreApplication::processEvents();
        return sheet;
    }
    PLUndoManager* undo() { return document.undoManager(); }
    int undoSteps()
    {
        // Events run first, so that a group completed only by them is counted.
        QCoreApplication::processEvents();
        return undo()->undoGroupCount();
    }
    // Returns the first row with this caption, group headings included, or -1. Rows shift when
    // calendars come and go, so tests look them up again after a change, and they use -1 as proof
    // that a calendar has left the list.
    int rowOf(const QString& caption) const
    {
        for (int row = 0; row < sheet->calendars().size(); ++row) {
            if (sheet->calendars()[row].caption == caption)
                return row;
        }
        return -1;
    }
    // Sends a real mouse click, so the sheet may refuse the new selection. The rectangle is in
    // viewport coordinates, which is why the viewport gets the click and not the list.
    void clickRow(int row)
    {
        QListView* list = sheet->calendarsTable();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QCoreApplication::processEvents();
    }
    /// Monday's first range of the calendar shown in the simple pane starts at the minute.
    void editMonday(int64_t minute)
    {
        // Selecting the cell from code is followed by the handler that loads that weekday into the
        // pickers. Without this the change could land on whichever day was selected before.
        PLWeekdayPatternsEditor* editor = sheet->simpleEditController()->weekdaysEditor();
        editor->weekdaysMatrix()->selectCell(0, 0);
        editor->onWeekdaySelected();
        editor->onPickerChanged(0, false, minute);
    }
    /// Names and Monday's first range of the project's base calendars, then Ada's.
    QStringList calendarsState() const
    {
        QStringList state;
        // An untouched Lab reads "Lab 480-720 ", which is 8:00 to 12:00. The blank at the end
        // stays because a base calendar has no base name to follow it.
        const auto describe = [](const PLCalendar& calendar) {
            return QStringLiteral("%1 %2-%3 %4")
                .arg(calendar.name())
                .arg(calendar.weekDays()[0]->fromTimeAtIndex(0))
                .arg(calendar.weekDays()[0]->toTimeAtIndex(0))
                .arg(calendar.baseCalendar() ? calendar.baseCalendar()->name() : QString());
        };
        // Base calendars come first and in project order, so an index in project.calendars() is
        // also the index in this list. Ada's entry and the project calendar's name follow, and
        // tests that move entries depend on that.
        for (const auto& calendar : project.calendars())
            state.append(describe(*calendar));
        state.append(describe(*ada->calendarObject()));
        state.append(project.projectCalendar()->name());
        return state;
    }

    // Declared before the document so that the Monday week is in force before anything else is
    // built. editMonday() relies on the first cell being Monday.
    EditorWeekStart weekStart { QLocale(QLocale::German, QLocale::Germany) };
    PLDocument document;
    // Refers into document, so it has to stay declared after it.
    PLProject& project = *document.project();
    std::shared_ptr<PLCalendar> office;
    std::shared_ptr<PLCalendar> lab;
    std::shared_ptr<PLResource> ada;
    std::shared_ptr<PLResource> bob;
    std::unique_ptr<QWidget> host;
    // Becomes null when the sheet is deleted, which TearDown() checks before using it.
    QPointer<PLManageCalendarsWindowController> sheet;
};

} // namespace

TEST_F(ManageCalendars, ListsBaseCalendarsThenWorkResourcesAndSelectsTheProjectCalendar)
{
    // Without a project or a host window there is no sheet, and the caller gets null.
    EXPECT_EQ(PLManageCalendarsWindowController::runModalSheetWithProject(nullptr, host.get()), nullptr);
    EXPECT_EQ(PLManageCalendarsWindowController::runModalSheetWithProject(&project, nullptr), nullptr);
    open();
    ASSERT_TRUE(sheet);
    QStringList captions;
    for (const PLCalendarTableEntry& entry : sheet->calendars())
        captions.append(entry.caption);
    // Read from the project and not spelled out, so the check covers the order without fixing the
    // names of the standard calendars.
    const QStringList bases = [this] {
        QStringList names;
        for (const auto& calendar : project.calendars())
            names.append(calendar->name());
        return names;
    }();
    const QString baseGroup = PLLocalizedString(QStringLiteral("PLManageCalendars"), QStringLiteral("PLBaseCalendars"));
    const QString resourceGroup
        = PLLocalizedString(QStringLiteral("PLManageCalendars"), QStringLiteral("PLResourceCalendars"));
    // The material resource "Steel" has no row, because only work resources are listed.
    EXPECT_EQ(captions,
        QStringList() << baseGroup << bases << resourceGroup << QStringLiteral("Ada") << QStringLiteral("Bob"));

    const int projectRow = rowOf(project.projectCalendar()->name());
    EXPECT_EQ(sheet->selectedRow(), projectRow);
    EXPECT_EQ(sheet->currentCalendar(), project.projectCalendar());
    EXPECT_EQ(sheet->simpleEditController()->curCalendar(), project.projectCalendar());
    const QAbstractItemModel* model = sheet->calendarsTable()->model();
    // Goes through the group rows too, so exactly one row of the whole table may carry the marker.
    for (int row = 0; row < captions.size(); ++row) {
        EXPECT_EQ(model->index(row, 0).data(PLCalendarTableCellView::IsProjectCalendarRole).toBool(), row == projectRow)
            << row;
    }

    // Group rows are never selected; a resource row shows its calendar.
    clickRow(0);
    EXPECT_EQ(sheet->selectedRow(), projectRow);
    clickRow(rowOf(QStringLiteral("Ada")));
    EXPECT_EQ(sheet->currentCalendar(), ada->calendarObject());
    EXPECT_EQ(sheet->simpleEditController()->curCalendar(), ada->calendarObject());
}

TEST_F(ManageCalendars, AProjectWithoutWorkResourcesEndsWithTheEmptyGroup)
{
    // This document is local to the test and gone before TearDown() runs, so the sheet has to be
    // ended in the test body.
    PLDocument bare;
    sheet = PLManageCalendarsWindowController::runModalSheetWithProject(bare.project(), host.get());
    ASSERT_TRUE(sheet);
    // The two extra rows are the group headings. The second one stays even with nothing below it.
    ASSERT_EQ(sheet->calendars().size(), bare.project()->calendars().size() + 2);
    EXPECT_TRUE(sheet->calendars().last().isGroup);
    EXPECT_EQ(sheet->calendars()[sheet->selectedRow()].calendar, bare.project()->projectCalendar());
    // The sheet ends while its project still stands.
    sheet->onButtonCancelClicked();
}

TEST_F(ManageCalendars, InvalidTimesHoldTheSelectionThePaneAndEveryCommand)
{
    open();
    const int before = sheet->selectedRow();
    // Monday's second range now starts where the first ends.
    sheet->simpleEditController()->weekdaysEditor()->onPickerChanged(1, false, 720);
    // The second range now starts at 12:00, the very minute the first one ends, which counts as
    // invalid. Each command below is tried in that state and must change nothing.
    const qsizetype calendarsBefore = project.calendars().size();

    clickRow(rowOf(QStringLiteral("Office")));
    EXPECT_EQ(sheet->selectedRow(), before);
    // Segment 1 is the advanced pane. Refusing it also has to leave the first segment selected, or
    // the tab would not match the pane shown.
    sheet->onSegmentDidChange(1);
    EXPECT_EQ(sheet->currentEditController(), sheet->simpleEditController());
    EXPECT_TRUE(sheet->tabView()->isSelected(0));
    sheet->onButtonAddCalendarClicked();
    EXPECT_EQ(sheet->newCalendarSheet(), nullptr);
    sheet->onButtonRemoveCaledndarClicked();
    EXPECT_EQ(project.calendars().size(), calendarsBefore);
    sheet->onButtonOKClicked();
    EXPECT_FALSE(sheet->isEnded());
    EXPECT_TRUE(PLErrorPopover::sharedPopover()->isShown());

    // 13:00 is a valid start again. The same row click and pane switch now succeed, so it was the
    // times that held them back.
    sheet->simpleEditController()->weekdaysEditor()->onPickerChanged(1, false, 780);
    clickRow(rowOf(QStringLiteral("Office")));
    EXPECT_EQ(sheet->currentCalendar(), office);
    sheet->onSegmentDidChange(1);
    EXPECT_EQ(sheet->currentEditController(),
        static_cast<PLEditCalendarBaseViewController*>(sheet->advancedEditController()));
}

TEST_F(ManageCalendars, RemovalIsRefusedForResourceAndProjectCalendars)
{
    open();
    struct Case
    {
        QString caption;
        const char* key;
    };
    const Case cases[] = {
        { QStringLiteral("Ada"), "PLResourceCalendarDeleteError" },
        { project.projectCalendar()->name(), "PLProjectCalendarDeleteError" },
    };
    for (const Case& c : cases) {
        // Closed before each case, so that a popover found open belongs to this refusal and not to
        // the previous one.
        PLErrorPopover::sharedPopover()->closePopover();
        clickRow(rowOf(c.caption));
        sheet->onButtonRemoveCaledndarClicked();
        EXPECT_TRUE(PLErrorPopover::sharedPopover()->isShown()) << c.key;
        EXPECT_EQ(PLErrorPopover::sharedPopover()->errorView()->errorString(), sheetErrorText(c.key));
        EXPECT_NE(rowOf(c.caption), -1);
        // The refusal comes before the question about another base calendar, so the panel must not
        // have opened.
        EXPECT_EQ(sheet->baseCalendarPanel(), nullptr);
    }

    // The only calendar left is also the project calendar, yet the message expected below is the
    // one about base calendars. That check therefore takes precedence over the one for the project
    // calendar.
    PLDocument lonely;
    lonely.project()->setCalendars({ lonely.project()->projectCalendar() });
    PLErrorPopover::sharedPopover()->closePopover();
    QPointer<PLManageCalendarsWindowController> other
        = PLManageCalendarsWindowController::runModalSheetWithProject(lonely.project(), host.get());
    other->onButtonRemoveCaledndarClicked();
    EXPECT_EQ(PLErrorPopover::sharedPopover()->errorView()->errorString(), sheetErrorText("PLBaseCalendarDeleteError"));
    EXPECT_EQ(lonely.project()->calendars().size(), 1);
    // Ended here because its project is destroyed at the end of this test.
    other->onButtonCancelClicked();
}

TEST_F(ManageCalendars, RemovingABaseOfResourceCalendarsAsksForAnotherBaseEachTime)
{
    // Gives each calendar one dependent resource: Ada uses Office and Bob uses Lab.
    ada->setBaseCalendar(office);
    bob->setBaseCalendar(lab);
    open();
    const QString title
        = PLLocalizedString(QStringLiteral("PLManageCalendars"), QStringLiteral("PLSelectBaseCalendarTitle"));

    clickRow(rowOf(QStringLiteral("Lab")));
    sheet->onButtonRemoveCaledndarClicked();
    ASSERT_TRUE(sheet->baseCalendarPanel());
    // Only Bob depends on Lab, so the title counts one.
    EXPECT_EQ(sheet->baseCalendarPanelTitle()->text(), title.arg(1));
    QComboBox* popup = sheet->baseCalendarPanelPopupButton();
    // The calendar being removed cannot be its own replacement. The project calendar is listed
    // with a marker after its name, so it is found only when the marker is part of the search
    // text.
    EXPECT_EQ(popup->findText(QStringLiteral("Lab")), -1);
    EXPECT_NE(popup->findText(project.projectCalendar()->name() + PLCalendarTableCellView::projectMarker()), -1);
    popup->setCurrentIndex(popup->findText(QStringLiteral("Office")));
    sheet->onBaseCalendarPanelOKClicked();
    QCoreApplication::processEvents();
    // The dependent resource moves to the chosen base and the calendar leaves the project in the
    // same step, before OK is pressed in the sheet.
    EXPECT_EQ(bob->baseCalendar(), office);
    EXPECT_FALSE(project.calendars().contains(lab));
    EXPECT_EQ(rowOf(QStringLiteral("Lab")), -1);

    // Both resources now depend on Office: the title counts them afresh.
    clickRow(rowOf(QStringLiteral("Office")));
    sheet->onButtonRemoveCaledndarClicked();
    ASSERT_TRUE(sheet->baseCalendarPanel());
    EXPECT_EQ(sheet->baseCalendarPanelTitle()->text(), title.arg(2));
    // Cancelling the panel drops the removal as a whole: Office stays and its resources keep it.
    sheet->onBaseCalendarPanelCancelClicked();
    QCoreApplication::processEvents();
    EXPECT_TRUE(project.calendars().contains(office));
    EXPECT_EQ(ada->baseCalendar(), office);
}

TEST_F(ManageCalendars, RenamedCalendarsGetUniqueNames)
{
    open();
    clickRow(rowOf(QStringLiteral("Office")));
    struct Case
    {
        QString typed;
        QString expected;
    };
    // Each case starts from the name the previous one left. Lab is taken, so the first gives "Lab
    // 2". "lab 2" then meets the calendar's own current name, compared without regard to case, and
    // becomes "lab 2 2". Blanks keep the old name, "LAB 2 2" collides in the same way, and "Site"
    // is free.
    const Case cases[] = {
        { QStringLiteral("Lab"), QStringLiteral("Lab 2") },
        { QStringLiteral("lab 2"), QStringLiteral("lab 2 2") },
        { QStringLiteral("   "), QStringLiteral("lab 2 2") },
        { QStringLiteral("LAB 2 2"), QStringLiteral("LAB 2 2 2") },
        { QStringLiteral("Site"), QStringLiteral("Site") },
    };
    for (const Case& c : cases) {
        sheet->onCalendarNameChanged(c.typed);
        EXPECT_EQ(office->name(), c.expected) << c.typed.toStdString();
        // The row is looked up by the new name, so the list must have followed the rename.
        EXPECT_EQ(sheet->calendars()[rowOf(c.expected)].calendar, office);
    }

    // Through the row's name field: a blank name cannot leave it.
    sheet->onButtonRenameCalendarClicked();
    // The editor inside the row is reached through its object name. QPointer shows later whether
    // it was deleted.
    QPointer<QLineEdit> field = sheet->calendarsTable()->findChild<QLineEdit*>(QStringLiteral("CalendarNameEdit"));
    ASSERT_TRUE(field);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(PLErrorPopover::sharedPopover()->errorView()->errorString(), sheetErrorText("ValueNotEmpty"));
    // A pending close of the editor would run here, so the next two checks prove that it really
    // stayed open.
    QCoreApplication::processEvents();
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->isVisible());
    // The field is empty at this point, so the typed text becomes the whole name.
    QTest::keyClicks(field, QStringLiteral("Depot"));
    QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(office->name(), QStringLiteral("Depot"));

    // Standard calendars and resource rows are not renamed.
    const int standardRow = rowOf(project.calendars().first()->name());
    // The view cannot open an editor for a row whose flags lack ItemIsEditable.
    EXPECT_FALSE(sheet->calendarsTable()->model()->flags(sheet->calendarsTable()->model()->index(standardRow, 0))
        & Qt::ItemIsEditable);
    EXPECT_FALSE(sheet->calendarsTable()->model()->flags(
                     sheet->calendarsTable()->model()->index(rowOf(QStringLiteral("Ada")), 0))
        & Qt::ItemIsEditable);
}

TEST_F(ManageCalendars, TheProjectCalendarChosenInTheSheetMovesTheMarkerAndIsSetOnOK)
{
    // Gives Lab a dependent resource, so that removing it later opens the base calendar panel.
    bob->setBaseCalendar(lab);
    const std::shared_ptr<PLCalendar> former = project.projectCalendar();
    open();
    const int officeRow = rowOf(QStringLiteral("Office"));
    const int formerRow = rowOf(former->name());
    sheet->validateContextMenu(officeRow);
    QList<QAction*> actions = sheet->calendarTableContextMenu()->actions();
    // A missing action also yields false, so a false result alone proves little. Each name
    // expected to be disabled is also expected to be enabled for some row in this test. The list
    // is fetched once, so the checks rely on validateContextMenu() updating these same actions.
    const auto enabled = [&actions](const char* name) {
        for (QAction* action : actions) {
            if (action->objectName() == QLatin1String(name))
                return action->isEnabled();
        }
        return false;
    };
    EXPECT_TRUE(enabled("PLMakeProjectCalendar"));

    clickRow(officeRow);
    sheet->onMakeProjectCalendarClicked();
    // From here until OK the sheet and the project name different project calendars. The marker in
    // the table follows the sheet.
    EXPECT_EQ(sheet->projectCalendar(), office);
    EXPECT_EQ(project.projectCalendar(), former);
    const QAbstractItemModel* model = sheet->calendarsTable()->model();
    EXPECT_TRUE(model->index(officeRow, 0).data(PLCalendarTableCellView::IsProjectCalendarRole).toBool());
    EXPECT_FALSE(model->index(formerRow, 0).data(PLCalendarTableCellView::IsProjectCalendarRole).toBool());

    // The menu goes by the pending choice: Office can no longer be deleted, while the former
    // project calendar now can.
    sheet->validateContextMenu(officeRow);
    EXPECT_FALSE(enabled("PLDeleteCalendar"));
    EXPECT_FALSE(enabled("PLMakeProjectCalendar"));
    EXPECT_TRUE(enabled("PLRenameCalendar"));
    sheet->validateContextMenu(formerRow);
    EXPECT_TRUE(enabled("PLDeleteCalendar"));
    sheet->validateContextMenu(rowOf(QStringLiteral("Ada")));
    EXPECT_FALSE(enabled("PLDeleteCalendar"));
    EXPECT_FALSE(enabled("PLRenameCalendar"));
    // -1 stands for no row. Adding needs none, deleting does.
    sheet->validateContextMenu(-1);
    EXPECT_FALSE(enabled("PLDeleteCalendar"));
    EXPECT_TRUE(enabled("PLAddCalendar"));

    // The panel's suffix marks the project's own project calendar.
    clickRow(rowOf(QStringLiteral("Lab")));
    sheet->onButtonRemoveCaledndarClicked();
    ASSERT_TRUE(sheet->baseCalendarPanel());
    QComboBox* popup = sheet->baseCalendarPanelPopupButton();
    EXPECT_NE(popup->findText(former->name() + PLCalendarTableCellView::projectMarker()), -1);
    // Office is listed without the marker although it is already chosen in the sheet.
    EXPECT_NE(popup->findText(QStringLiteral("Office")), -1);
    sheet->onBaseCalendarPanelCancelClicked();
    QCoreApplication::processEvents();

    sheet->onButtonOKClicked();
    QCoreApplication::processEvents();
    EXPECT_EQ(project.projectCalendar(), office);
}

TEST_F(ManageCalendars, CancelPutsEverythingBackWithoutAnUndoStep)
{
    // Taken before the sheet opens, so it is the state that Cancel has to bring back.
    const QStringList before = calendarsState();
    open();
    // Add a calendar through the new calendar sheet.
    sheet->onButtonAddCalendarClicked();
    auto* added = dynamic_cast<PLNewCalendarSheetController*>(sheet->newCalendarSheet());
    ASSERT_TRUE(added);
    // Accepts the new calendar sheet with its initial values.
    added->onBtnOKClicked();
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet->createdCalendars().size(), 1);
    // Row 0 is the group heading, so with N base calendars the last one is in row N. The new
    // calendar is expected there.
    EXPECT_EQ(sheet->calendars()[project.calendars().size()].calendar, sheet->createdCalendars().first());
    // Remove Lab, rename and edit Office, edit Ada's calendar.
    clickRow(rowOf(QStringLiteral("Lab")));
    // No resource or task was put on Lab in this test, so it goes without the panel asking for
    // another calendar.
    sheet->onButtonRemoveCaledndarClicked();
    clickRow(rowOf(QStringLiteral("Office")));
    sheet->onCalendarNameChanged(QStringLiteral("HQ"));
    editMonday(540);
    clickRow(rowOf(QStringLiteral("Ada")));
    editMonday(600);
    // Makes sure the edits reached the calendars; otherwise the comparison after Cancel would pass
    // without proving anything.
    EXPECT_NE(calendarsState(), before);

    sheet->onButtonCancelClicked();
    QCoreApplication::processEvents();
    // Base calendars fill the front of this list, so the target index size() - 1 is the last base
    // position, just before Ada's entry.
    QStringList expected = before;
    // The removed calendar returns at the end.
    expected.move(before.indexOf(QStringLiteral("Lab 480-720 ")), project.calendars().size() - 1);
    EXPECT_EQ(calendarsState(), expected);
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(ManageCalendars, OKIsOneUndoStepThatUndoesAndRedoes)
{
    const QStringList before = calendarsState();
    open();
    clickRow(rowOf(QStringLiteral("Lab")));
    sheet->onButtonRemoveCaledndarClicked();
    clickRow(rowOf(QStringLiteral("Office")));
    sheet->onCalendarNameChanged(QStringLiteral("HQ"));
    editMonday(540);
    // Office is still the selected row, so it becomes the project calendar together with its new
    // name and its 9:00 start.
    sheet->onMakeProjectCalendarClicked();
    clickRow(rowOf(QStringLiteral("Ada")));
    editMonday(600);
    sheet->onButtonOKClicked();
    QCoreApplication::processEvents();
    // Kept for the redo at the end, which must arrive at exactly this state.
    const QStringList after = calendarsState();
    EXPECT_EQ(project.projectCalendar(), office);
    EXPECT_FALSE(project.calendars().contains(lab));
    EXPECT_EQ(office->weekDays()[0]->fromTimeAtIndex(0), 540);
    // Reads Ada's own weekday pattern, where the edit to 10:00 is stored.
    EXPECT_EQ(ada->calendarObject()->resourceWeekDays()[0]->fromTimeAtIndex(0), 600);

    // The removal, rename, time edits and new project calendar must share one group, since the
    // single undo below has to revert them all.
    ASSERT_EQ(undoSteps(), 1);
    EXPECT_EQ(undo()->undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionProjectCalendars")));
    undo()->undo();
    QStringList expected = before;
    // The undone removal also puts Lab back at the last base position.
    expected.move(before.indexOf(QStringLiteral("Lab 480-720 ")), project.calendars().size() - 1);
    EXPECT_EQ(calendarsState(), expected);
    undo()->redo();
    EXPECT_EQ(calendarsState(), after);
}

TEST_F(ManageCalendars, RemovingATasksCalendarGivesTheTaskAnotherInTheSameUndoStep)
{
    const auto task = appendTask(project, QStringLiteral("Survey"));
    task->setCalendar(lab);
    // Creating the task and giving it a calendar may register undo steps, so the stack is emptied
    // once more before the sheet opens.
    QCoreApplication::processEvents();
    undo()->removeAllActions();
    open();
    clickRow(rowOf(QStringLiteral("Lab")));
    sheet->onButtonRemoveCaledndarClicked();
    ASSERT_TRUE(sheet->baseCalendarPanel()) << "a task's own calendar asks for another one too";
    // This title takes two counts, resources first and tasks second. No resource uses Lab and one
    // task does.
    EXPECT_EQ(sheet->baseCalendarPanelTitle()->text(),
        PLLocalizedString(QStringLiteral("PLManageCalendars"), QStringLiteral("PLSelectCalendarForTasksTitle"))
            .arg(0)
            .arg(1));
    QComboBox* popup = sheet->baseCalendarPanelPopupButton();
    popup->setCurrentIndex(popup->findText(QStringLiteral("Office")));
    sheet->onBaseCalendarPanelOKClicked();
    QCoreApplication::processEvents();
    EXPECT_FALSE(project.calendars().contains(lab));
    // Lab has already left the project's list, but the task still holds it. The replacement waits
    // in the sheet until OK.
    EXPECT_EQ(task->calendarObject(), lab) << "nothing changes before OK";

    sheet->onButtonOKClicked();
    QCoreApplication::processEvents();
    EXPECT_EQ(task->calendarObject(), office);
    // The task's index counts from 1, one more than the position in the project's list.
    EXPECT_EQ(task->calendarIndex(), project.indexOfCalendar(office.get()) + 1);
    ASSERT_EQ(undoSteps(), 1);
    undo()->undo();
    ASSERT_TRUE(task->calendarObject());
    // Compared by name and by membership in the project, so the test does not demand that undo
    // brings back the same object.
    EXPECT_EQ(task->calendarObject()->name(), QStringLiteral("Lab"));
    EXPECT_TRUE(project.calendars().contains(task->calendarObject()));
    undo()->redo();
    EXPECT_EQ(task->calendarObject(), office);
    // The lookup by name returns null when no calendar has that name.
    EXPECT_EQ(project.calendarWithName(QStringLiteral("Lab")), nullptr);
}

TEST_F(ManageCalendars, CancelLeavesATasksCalendarAlone)
{
    const auto task = appendTask(project, QStringLiteral("Survey"));
    task->setCalendar(lab);
    open();
    clickRow(rowOf(QStringLiteral("Lab")));
    sheet->onButtonRemoveCaledndarClicked();
    ASSERT_TRUE(sheet->baseCalendarPanel());
    // Accepts whichever calendar the popup has preselected; the choice does not matter because
    // Cancel follows.
    sheet->onBaseCalendarPanelOKClicked();
    QCoreApplication::processEvents();
    // Holds the pending replacements, here the one for Survey. Cancel must drop it and return Lab
    // to the project.
    EXPECT_EQ(sheet->taskCalendars().size(), 1);
    sheet->onButtonCancelClicked();
    QCoreApplication::processEvents();
    EXPECT_EQ(task->calendarObject(), lab);
    EXPECT_TRUE(project.calendars().contains(lab));
}
