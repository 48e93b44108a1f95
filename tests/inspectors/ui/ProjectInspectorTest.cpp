/*
 * Checks the inspector's project page by typing into its fields, calling its handlers and painting
 * its message list, then comparing the result with the project, the undo stack and what the window
 * recorded. The fixture builds the inspector, brings page 0 to the front and notes whether the
 * window became active; tests that type and depend on focus skip themselves otherwise. Changes
 * made directly on the project's error and warning lists reach the page through
 * reloadProjectStates, so the tests call it after filling them. The error popover and the
 * statistics controller are shared objects that outlive a single test, so each test's teardown
 * closes them.
 */
#include "InspectorUiTestSupport.h"
#include "controls/ui/PLCollapseableSections.h"
#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLErrorPopover.h"
#include "inspectors/PLProjectStatsValues.h"
#include "inspectors/ui/PLMessagesItemModel.h"
#include "inspectors/ui/PLMessagesOutlineView.h"
#include "inspectors/ui/PLProjectInspectorController.h"
#include "inspectors/ui/PLProjectStatsController.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProjectKeys.h"
#include "model/project/PLProjectStateEntry.h"
#include "model/resources/PLResource.h"
#include "platform/PLLocalizedString.h"
#include "support/PixelChecks.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <QTableWidget>

namespace {

// Puts the project page in front of the three tasks that the base fixture creates. The project,
// the undo manager and the window come from the base classes, and a new fixture object is built
// for each test, so undo counts start afresh.
class ProjectInspector : public InspectorUiFixture
{
protected:
    void SetUp() override
    {
        showInspector(3);
        // The base fixture leaves the entry page, index 1, selected, so the project page has to be
        // chosen afterwards, and the events this causes are processed before the window is
        // activated.
        container->setSelectedIndex(0);
        settle();
        host->activateWindow();
        // Waits at most two seconds. A platform that never activates windows leaves this false,
        // and the tests that need real keyboard focus then skip instead of failing.
        active = QTest::qWaitForWindowActive(host.get(), 2000);
    }
    void TearDown() override
    {
        // Both popovers are closed before the base teardown destroys the host window, because they
        // may still be showing for a control inside it.
        PLErrorPopover::sharedPopover()->closePopover();
        PLProjectStatsController::sharedController()->hidePopover();
        InspectorUiFixture::TearDown();
    }
    PLProjectInspectorController* page() const
    {
        // The cast yields null if page 0 is of another class, which the first test asserts against
        // before it uses the page.
        return dynamic_cast<PLProjectInspectorController*>(container->pages().at(0));
    }
    static QString errorText(const char* key)
    {
        // Looks the message up in the same string table by key, so the expectations hold in
        // whatever language the strings are loaded.
        return PLLocalizedString(QStringLiteral("PLErrorStrings"), QString::fromLatin1(key));
    }
    /// The undo steps registered, once the event loop closed the last group.
    int undoSteps()
    {
        QCoreApplication::processEvents();
        return undo()->undoGroupCount();
    }
    bool active = false;
};

// Covers one full round: a value set on the project appears in the page, a choice in the page
// reaches the project, and undo brings both back. Index 0 of the calculation popup means
// scheduling from the start, index 1 from the finish.
TEST_F(ProjectInspector, PageZeroShowsTheProjectAndEditsItWithUndo)
{
    ASSERT_NE(page(), nullptr);
    project.setValue(QStringLiteral("Plan"), PLProjectTitleKey, true, false);
    EXPECT_EQ(page()->titleField()->text(), QStringLiteral("Plan"));
    EXPECT_EQ(page()->calculationFromPopup()->currentIndex(), 0);
    EXPECT_TRUE(page()->startPicker()->isEnabled());
    EXPECT_FALSE(page()->finishPicker()->isEnabled());
    // The picker holds its value as a date object, which is converted to the project's own date
    // type so that the two can be compared.
    EXPECT_EQ(dateTimeFromNSDate(page()->startPicker()->objectValue()), project.startDate());
    // Switching to the finish: the finish field opens, the start field closes.
    page()->calculationFromPopup()->setCurrentIndex(1);
    // The handler is called directly, so the test does not depend on which of the popup's signals
    // the page listens to.
    page()->onCalculationFromChanged();
    EXPECT_FALSE(project.scheduleFromStart());
    EXPECT_FALSE(page()->startPicker()->isEnabled());
    EXPECT_TRUE(page()->finishPicker()->isEnabled());
    // The action name belongs to the step on top of the undo stack, so it has to be read before
    // that step is undone.
    EXPECT_EQ(undo()->undoActionName(),
        PLLocalizedString(
            QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionProjectScheduleFromStart")));
    undo()->undo();
    EXPECT_TRUE(project.scheduleFromStart());
    // The popup was not touched after the undo, so its return to index 0 shows that the page
    // follows the project by itself.
    EXPECT_EQ(page()->calculationFromPopup()->currentIndex(), 0);
}

// The page keeps one bit per field that was typed into and writes a field only when its bit is
// set. This test follows a bit from typing to writing, and from typing to a refresh that drops it.
TEST_F(ProjectInspector, OnlyTypedTextIsWrittenAndEveryRefreshClearsTheMarks)
{
    if (!active)
        GTEST_SKIP() << "the platform does not activate windows";
    // Return in a field nobody typed into writes nothing.
    page()->subjectField()->setFocus();
    QTest::keyClick(page()->subjectField(), Qt::Key_Return);
    // undoSteps runs the event loop before counting, so a step that was still open would be seen
    // here too.
    EXPECT_EQ(undoSteps(), 0);
    typeInto(page()->authorField(), QStringLiteral("Ada"));
    EXPECT_EQ(project.author(), QStringLiteral("Ada"));
    EXPECT_EQ(page()->didChangeFlags(), 0u);
    EXPECT_EQ(undoSteps(), 1);
    // An empty string sends no key at all, so no mark comes from this line; the mark checked below
    // comes from the single X.
    QTest::keyClicks(page()->companyField(), QString());
    page()->companyField()->setFocus();
    QTest::keyClicks(page()->companyField(), QStringLiteral("X"));
    // There was no Return after the X, so the edit is still pending and exactly the company's bit
    // is set.
    EXPECT_EQ(page()->didChangeFlags(), uint32_t(PLProjectInspectorController::ProjectCompany));
    page()->updateData();
    EXPECT_EQ(page()->didChangeFlags(), 0u);
    // The same text as the project's changes nothing and registers nothing.
    typeInto(page()->authorField(), QStringLiteral("Ada"));
    // The count is still the 1 from the first "Ada". It also shows that leaving the company field,
    // whose mark the refresh had cleared, did not write the pending X.
    EXPECT_EQ(undoSteps(), 1);
}

// Every text of the document information shows the project's value and writes what is typed, as one undo step
// with the field's own name.
TEST_F(ProjectInspector, DocumentInformationFieldsShowAndWriteTheirValues)
{
    if (!active)
        GTEST_SKIP() << "the platform does not activate windows";
    // One row for each field: the widget, the project key it edits and the string key of the undo
    // name expected after an edit.
    struct Case
    {
        QLineEdit* field;
        const QString& key;
        const char* action;
    };
    const Case cases[] = {
        { page()->titleField(), PLProjectTitleKey, "PLUndoActionProjectTitle" },
        { page()->subjectField(), PLProjectSubjectKey, "PLUndoActionProjectSubject" },
        { page()->keywordsField(), PLProjectKeywordsKey, "PLUndoActionProjectKeywords" },
        { page()->commentsField(), PLProjectCommentsKey, "PLUndoActionProjectComments" },
        { page()->authorField(), PLProjectAuthorKey, "PLUndoActionProjectAuthor" },
        { page()->managerField(), PLProjectManagerKey, "PLUndoActionProjectManager" },
        { page()->companyField(), PLProjectCompanyKey, "PLUndoActionProjectCompany" },
    };
    for (const Case& c : cases) {
        // Names the key in a failure message, since the checks in the loop are the same for each
        // field.
        SCOPED_TRACE(c.key.toStdString());
        ASSERT_NE(c.field, nullptr);
        // Gives each field a known text that differs from the typed one, so that both the display
        // and the later undo have something definite to show.
        project.setValue(QStringLiteral("From the file"), c.key, true, false);
        EXPECT_EQ(c.field->text(), QStringLiteral("From the file"));
        // Counted anew in each round, so the check below asks for a growth of one, whatever the
        // previous round's undo left on the stack.
        const int steps = undoSteps();
        typeInto(c.field, QStringLiteral("Typed"));
        EXPECT_EQ(project.valueForKey(c.key).toString(), QStringLiteral("Typed"));
        EXPECT_EQ(undoSteps(), steps + 1);
        EXPECT_EQ(undo()->undoActionName(),
            PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QLatin1String(c.action)));
        // One undo must bring back the whole former text, not just the last letter: the five key
        // presses of "Typed" form a single step.
        undo()->undo();
        EXPECT_EQ(project.valueForKey(c.key).toString(), QStringLiteral("From the file"));
    }
    // The fields stand in the key loop after the subject, in the order they show.
    const QList<QWidget*> loop = page()->keyLoop();
    const qsizetype subject = loop.indexOf(page()->subjectField());
    // indexOf gives -1 for a missing field, and the checks below would then look at positions 0
    // and 1, so the test stops here in that case.
    ASSERT_GE(subject, 0);
    // value() returns null for a position past the end, so a loop that is too short fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(loop.value(subject + 1), page()->keywordsField());
    EXPECT_EQ(loop.value(subject + 2), page()->commentsField());
}

// An empty text field is an error, while an empty budget counts as zero. The title goes first
// through a refusal and then through a correction, because a refused field also holds the page in
// place.
TEST_F(ProjectInspector, EmptiedFieldsAreRefusedExceptTheBudgets)
{
    if (!active)
        GTEST_SKIP() << "the platform does not activate windows";
    project.setValue(QStringLiteral("Plan"), PLProjectTitleKey, true, false);
    // For an empty text typeInto presses Backspace on the selected content and then Return, so the
    // field really is edited to nothing and marked as typed.
    typeInto(page()->titleField(), QString());
    // The refusal keeps the focus in the field, although Return asked to end the editing.
    EXPECT_EQ(host->focusWidget(), page()->titleField());
    EXPECT_TRUE(PLErrorPopover::sharedPopover()->isShown());
    EXPECT_EQ(PLErrorPopover::sharedPopover()->errorView()->errorString(), errorText("ValueNotEmpty"));
    EXPECT_EQ(project.title(), QStringLiteral("Plan"));
    // A refused field keeps the page.
    EXPECT_FALSE(container->viewShouldHide());
    typeInto(page()->titleField(), QStringLiteral("Plan B"));
    EXPECT_EQ(project.title(), QStringLiteral("Plan B"));
    // The page may be left again as soon as the field holds an acceptable text.
    EXPECT_TRUE(container->viewShouldHide());

    // The budget starts above zero, so the 0 checked below can only come from emptying the field.
    project.setValue(250.0, PLProjectBudgetKey, true, false);
    typeInto(page()->costBudgetField(), QString());
    EXPECT_EQ(project.costBudget(), 0.0);
    // The field does not stay blank: it shows zero in the project's currency format.
    EXPECT_EQ(page()->costBudgetField()->text(), project.sharedCurrencyFormatter().stringFromNumber(0));
    project.setValue(600.0, PLProjectWorkBudgetKey, true, false);
    typeInto(page()->workBudgetField(), QString());
    EXPECT_EQ(project.workBudget(), 0.0);
    // A text that is no number is refused here too; empty is the one exception.
    typeInto(page()->costBudgetField(), QStringLiteral("plenty"));
    EXPECT_EQ(PLErrorPopover::sharedPopover()->errorView()->errorString(), errorText("ValueNotNumber"));
}

// Asks the page's end-of-editing check directly, without keyboard focus, so this test needs no
// active window. A date counts as empty both as an empty string and as the formatter's untouched
// placeholder, so both forms are tried on the status date.
TEST_F(ProjectInspector, OnlyTheStatusDateMayBeEmptied)
{
    const QString placeholder = page()->startPicker()->cell().formatter().placeHolderString();
    EXPECT_FALSE(page()->textShouldEndEditing(page()->startPicker(), placeholder));
    EXPECT_FALSE(page()->textShouldEndEditing(page()->currentDatePicker(), QString()));
    EXPECT_TRUE(page()->textShouldEndEditing(page()->statusDatePicker(), placeholder));
    EXPECT_TRUE(page()->textShouldEndEditing(page()->statusDatePicker(), QString()));
    // The status date completes from the end of the working day of the current date.
    EXPECT_EQ(minuteOfDay(dateTimeFromNSDate(page()->statusDatePicker()->defaultDate())), 17 * 60);
    EXPECT_EQ(
        startOfDay(dateTimeFromNSDate(page()->statusDatePicker()->defaultDate())), startOfDay(project.currentDate()));
}

// An item's data holds the calendar's index in the project, and the last item holds -1 because it
// stands for a command and not a calendar. Choosing that item must leave the calendar alone, and
// choosing another calendar must be one undo step.
TEST_F(ProjectInspector, CalendarPopupListsTheCalendarsAndLeadsToTheManager)
{
    QComboBox* popup = page()->calendarPopup();
    const auto& calendars = project.calendars();
    const QString suffix
        = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLProjectStandartCalendarSuffix"));
    // The popup has two items more than there are calendars: a project with one calendar gives
    // three items. The edit item is the last of them.
    ASSERT_EQ(popup->count(), int(calendars.size()) + 2);
    EXPECT_EQ(popup->currentText(), project.projectCalendar()->name() + suffix);
    EXPECT_EQ(popup->currentData().toLongLong(), int64_t(project.projectCalendarIndex()));
    const int editItem = popup->count() - 1;
    EXPECT_EQ(popup->itemData(editItem).toLongLong(), -1);
    // Until the window can open the manager the item is shown disabled.
    auto* items = qobject_cast<QStandardItemModel*>(popup->model());
    EXPECT_FALSE(items->item(editItem)->isEnabled());
    // The window's flag alone changes nothing in the popup; the item's state is brought up to date
    // by the refresh that follows.
    window.calendarsSheetAvailable = true;
    page()->updateData();
    EXPECT_TRUE(items->item(editItem)->isEnabled());
    // Remembered so that the check can tell that choosing the command did not switch the calendar.
    const auto calendar = project.projectCalendar();
    popup->setCurrentIndex(editItem);
    page()->onCalendarChanged();
    EXPECT_EQ(project.projectCalendar(), calendar);
    // The popup returns to the project's calendar, so the command item does not remain as the
    // current choice.
    EXPECT_EQ(popup->currentData().toLongLong(), int64_t(project.projectCalendarIndex()));
    EXPECT_TRUE(window.commands.contains(QStringLiteral("showManageProjectCalendarsSheet:")));
    EXPECT_EQ(undoSteps(), 0);
    // Switching needs a second calendar, so this part does not run when the project has just one.
    if (calendars.size() > 1) {
        const int other = project.projectCalendarIndex() == 0 ? 1 : 0;
        // The item is found by its data, not by its position, since the popup also holds items
        // that are no calendars.
        popup->setCurrentIndex(popup->findData(QVariant::fromValue(qlonglong(other))));
        page()->onCalendarChanged();
        EXPECT_EQ(int64_t(project.projectCalendarIndex()), other);
        EXPECT_EQ(undoSteps(), 1);
    }
}

// Follows the list from empty to filled: an empty group still shows one line that says so, and the
// records that arrive later take that line's place.
TEST_F(ProjectInspector, ListShowsBothGroupsOpenWithTheirRecords)
{
    PLMessagesItemModel* model = page()->messagesModel();
    PLMessagesOutlineView* list = page()->messagesView();
    project.errors().clear();
    project.warnings().clear();
    container->reloadProjectStates();
    ASSERT_EQ(model->rowCount(), 2);
    for (int group = 0; group < 2; ++group) {
        const QModelIndex index = model->index(group, 0);
        EXPECT_TRUE(list->isExpanded(index));
        ASSERT_EQ(model->rowCount(index), 1);
        const QModelIndex line = model->index(0, 0, index);
        EXPECT_EQ(line.data().toString(),
            PLLocalizedString(QStringLiteral("LocalizableStrings"),
                group == 0 ? QStringLiteral("NoErrors") : QStringLiteral("NoWarnings")));
        // Neither the heading nor the "nothing here" line stands for a record, so neither may be
        // selected; a selected row is what a double-click passes on.
        EXPECT_FALSE(model->flags(line) & Qt::ItemIsSelectable);
        EXPECT_FALSE(model->flags(index) & Qt::ItemIsSelectable);
    }
    // Records are appended for the second task first, so the checks below can tell that the list
    // keeps the order of the records and not that of the tasks. tasks counts from 0 and task()
    // from 1, so tasks.at(1) is task(2).
    project.warnings().append(std::make_shared<PLProjectStateEntry>(tasks.at(1), QStringLiteral("late")));
    project.warnings().append(std::make_shared<PLProjectStateEntry>(tasks.at(0), QStringLiteral("later")));
    // Closed on purpose: the reload has to open the group again.
    list->collapse(model->groupIndex(PLMessagesItemModel::Warnings));
    container->reloadProjectStates();
    // The index is fetched again after the reload, because a model index is not meant to be kept
    // across changes to the model.
    const QModelIndex warnings = model->groupIndex(PLMessagesItemModel::Warnings);
    EXPECT_TRUE(list->isExpanded(warnings));
    ASSERT_EQ(model->rowCount(warnings), 2);
    EXPECT_EQ(model->index(0, 0, warnings).data().toString(), task(2)->description());
    EXPECT_EQ(model->index(0, 0, warnings).data(PLMessagesItemModel::MessageRole).toString(), QStringLiteral("late"));
    EXPECT_EQ(model->index(1, 0, warnings).data().toString(), task(1)->description());
    EXPECT_TRUE(model->flags(model->index(0, 0, warnings)) & Qt::ItemIsSelectable);
    // The list is as tall as its rows: two groups, one empty line, two records.
    EXPECT_EQ(list->visibleRowCount(), 5);
    // The list adds 2 to its rows and the section 16 more: with rows 20 high that is 102 for the
    // list and 118 for the section.
    EXPECT_EQ(list->height(), 5 * list->uniformRowHeight() + 2);
    EXPECT_EQ(page()->section(2)->containerHeight(), double(5 * list->uniformRowHeight() + 2 + 16));
}

// A rename is no recalculation: the list repaints its rows at once to show the new name, and a name of two
// lines keeps to the first line of its row without spilling over the next entry.
TEST_F(ProjectInspector, TheListFollowsARenameAndKeepsATwoLineNameInItsRow)
{
    PLMessagesItemModel* model = page()->messagesModel();
    PLMessagesOutlineView* list = page()->messagesView();
    project.warnings().clear();
    project.warnings().append(std::make_shared<PLProjectStateEntry>(tasks.at(1), QStringLiteral("late")));
    project.warnings().append(std::make_shared<PLProjectStateEntry>(tasks.at(0), QStringLiteral("later")));
    container->reloadProjectStates();
    settle();
    // Counts paint events on their way to the list, to tell a repaint from a mere change in the
    // model's data.
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            // Returning false lets the event go on, so the list still paints while it is being
            // counted.
            return false;
        }
    } counter;
    // A scrolling view paints its content in its viewport, so the filter has to sit there and not
    // on the list itself.
    list->viewport()->installEventFilter(&counter);
    tasks.at(1)->setValue(QStringLiteral("Line one\nLine two"), QStringLiteral("PLTaskName"), true, true, {});
    // Repaints are delivered by the event loop, so the count means something only after it has
    // run. No reload is called in between.
    settle();
    list->viewport()->removeEventFilter(&counter);
    EXPECT_GT(counter.paints, 0) << "the list shows the new name without a recalculation";
    const QModelIndex warnings = model->groupIndex(PLMessagesItemModel::Warnings);
    const QModelIndex first = model->index(0, 0, warnings);
    // The model still hands out both lines, so keeping the name to one line is the work of the
    // delegate that is painted below.
    ASSERT_TRUE(first.data().toString().contains(QStringLiteral("Line two")));

    // The record painted alone into the middle of three rows reads as one line, as the name with a space for
    // its line break does, and the rows above and below stay blank.
    const int rowHeight = list->uniformRowHeight();
    // The image is three rows high and the delegate is given the middle one, so any ink in the
    // first or third row has spilled over.
    const auto paintRow = [&] {
        QImage image(300, 3 * rowHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = QRect(0, rowHeight, 300, rowHeight);
        option.palette.setColor(QPalette::Base, Qt::white);
        option.palette.setColor(QPalette::Window, Qt::white);
        list->itemDelegate()->paint(&painter, option, model->index(0, 0, warnings));
        return image;
    };
    const QImage twoLines = paintRow();
    const QString name = QStringLiteral("messages_two_line_name");
    EXPECT_TRUE(areaIsFilledWith(twoLines, QRect(0, 0, 300, rowHeight), Qt::white, 10, name)) << "above";
    EXPECT_TRUE(areaIsFilledWith(twoLines, QRect(0, 2 * rowHeight, 300, rowHeight), Qt::white, 10, name));
    // The second name differs only in having a space where the line break was, so equal images
    // mean that the break is drawn as a space.
    tasks.at(1)->setValue(QStringLiteral("Line one Line two"), QStringLiteral("PLTaskName"), true, true, {});
    EXPECT_EQ(paintRow(), twoLines);
}

// The finish is calculated while the project is scheduled from its start, so the page must show
// the new value after a recalculation without taking it for something the user typed.
TEST_F(ProjectInspector, TheCalculatedFinishFollowsEveryRecalculation)
{
    ASSERT_TRUE(project.scheduleFromStart());
    const PLDateTime before = project.finishDate();
    ASSERT_EQ(dateTimeFromNSDate(page()->finishPicker()->objectValue()), before);
    // A task made longer moves the project's finish; the recalculation reloads the page's states.
    std::shared_ptr<PLTask> last;
    // Picks the task that finishes last, because lengthening an earlier one might leave the
    // project's finish where it is.
    for (const auto& candidate : tasks) {
        if (!last || candidate->finish() > last->finish())
            last = candidate;
    }
    ASSERT_TRUE(last);
    // Adds 5 * 480 = 2400 to the duration the task already has.
    last->setValue(QVariant(qlonglong(last->duration() + 5 * 480)), QStringLiteral("PLTaskDuration"), true, true, {});
    project.recalcProject();
    container->reloadProjectStates();
    // Without a real move of the finish, the comparison below would also pass on a page that never
    // refreshed.
    ASSERT_GT(project.finishDate(), before);
    EXPECT_EQ(dateTimeFromNSDate(page()->finishPicker()->objectValue()), project.finishDate());
    // The refresh marks nothing as typed, so the untouched start field writes nothing.
    EXPECT_EQ(page()->didChangeFlags(), 0u);
    const int steps = undoSteps();
    // Reports a change of the start field whose mark is not set; the handler must then leave the
    // project and the undo stack alone.
    page()->onControlChanged(page()->startPicker());
    EXPECT_EQ(undoSteps(), steps);
}

// A double-click acts on the selected row, so the handler is tried first with no selection and
// then with the record selected.
TEST_F(ProjectInspector, DoubleClickHandsTheRecordToTheWindow)
{
    PLMessagesItemModel* model = page()->messagesModel();
    auto record = std::make_shared<PLProjectStateEntry>(tasks.at(2), QStringLiteral("missed deadline"));
    project.errors().append(record);
    container->reloadProjectStates();
    page()->onMessagesViewDblClick();
    EXPECT_TRUE(window.clickedRecords.isEmpty()) << "nothing without a selection";
    // Asked for after the reload, when the record has its row under the errors group.
    const QModelIndex index = model->index(0, 0, model->groupIndex(PLMessagesItemModel::Errors));
    page()->messagesView()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    page()->onMessagesViewDblClick();
    ASSERT_EQ(window.clickedRecords.size(), 1);
    // Compares shared pointers, so the window must have received the very same record and not an
    // equal one.
    EXPECT_EQ(window.clickedRecords.first(), record);
}

// Checks the figures first where they are computed and then in the popover that shows them. Row 0
// holds the current values; rows 1 and 2 stay empty here.
TEST_F(ProjectInspector, StatisticsShowTheSummaryTasksFigures)
{
    const QStringList dates = PLProjectStatsValues::appointmentColumns();
    // No baseline saved: its dates are empty cells; the current dates are not.
    EXPECT_TRUE(PLProjectStatsValues::cellText(project, 1, QStringLiteral("Start")).isEmpty());
    EXPECT_EQ(PLProjectStatsValues::cellText(project, 0, QStringLiteral("Start")),
        project.longDateString(project.projectTask()->start()));
    EXPECT_TRUE(PLProjectStatsValues::cellText(project, 2, QStringLiteral("Finish")).isEmpty());
    EXPECT_EQ(PLProjectStatsValues::cellText(project, 0, QStringLiteral("Cost")),
        project.sharedCurrencyFormatter().stringFromNumber(0));
    // An unknown column gives an empty cell.
    EXPECT_TRUE(PLProjectStatsValues::cellText(project, 0, QStringLiteral("Unknown")).isEmpty());
    // The same row index, 3, has a different heading depending on the flag.
    EXPECT_EQ(PLProjectStatsValues::rowKey(3, true), QStringLiteral("Variance"));
    EXPECT_EQ(PLProjectStatsValues::rowKey(3, false), QStringLiteral("Remaining"));
    // The task stores whole percent and the statistics give a fraction, so 45 becomes 0.45.
    project.projectTask()->setPercentComplete(45);
    EXPECT_DOUBLE_EQ(PLProjectStatsValues::percentComplete(project), 0.45);

    PLProjectStatsController* stats = PLProjectStatsController::sharedController();
    stats->popover()->setAnimates(false);
    page()->statisticsButton()->click();
    EXPECT_EQ(stats->project(), &project);
    EXPECT_DOUBLE_EQ(stats->percentComplete(), 0.45);
    EXPECT_EQ(stats->appointmentsTable()->item(0, 1)->text(), project.longDateString(project.projectTask()->start()));
    EXPECT_EQ(stats->appointmentsTable()->selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_EQ(stats->statsTable()->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Another project's window replaces the project and refills.
    PLDocument other;
    other.project()->projectTask()->setPercentComplete(10);
    // The popover is still open for the first project; showing it for another must replace the
    // figures, so 10 percent now reads 0.10.
    stats->showRelativeToRect(QRectF(), page()->statisticsButton(), other.project());
    EXPECT_EQ(stats->project(), other.project());
    EXPECT_DOUBLE_EQ(stats->percentComplete(), 0.10);
    // Closed here, while the second document, a local of this test, still exists.
    stats->hidePopover();
}

} // namespace

// Each record shows the image of its entry's kind as the image is drawn, in its colours: neither one flat
// colour filling the image's shape (a task's bar then reads as a black bar) nor nothing.
TEST_F(ProjectInspector, TheRecordsShowTheImagesOfTheirEntriesInTheirColours)
{
    PLMessagesItemModel* model = page()->messagesModel();
    PLMessagesOutlineView* list = page()->messagesView();
    auto resource = PLResource::resourceWithProject(&project);
    resource->setName(QStringLiteral("R"));
    project.insertResourceAtIndex(resource, 0);
    auto assignment = PLAssignment::assignmentWithProject(&project, tasks.at(1).get(), resource.get());
    project.warnings().clear();
    // The three kinds of entry are converted to one pointer type, since the elements of a braced
    // list must share a type. Their order gives rows 0 to 2 of the group.
    for (const std::shared_ptr<PLEntry>& entry : { std::shared_ptr<PLEntry>(tasks.at(1)),
             std::shared_ptr<PLEntry>(resource), std::shared_ptr<PLEntry>(assignment) })
        project.warnings().append(std::make_shared<PLProjectStateEntry>(entry, QStringLiteral("late")));
    container->reloadProjectStates();
    const QModelIndex warnings = model->groupIndex(PLMessagesItemModel::Warnings);
    ASSERT_EQ(model->rowCount(warnings), 3);
    const int rowHeight = list->uniformRowHeight();
    for (int row = 0; row < 3; ++row) {
        const QModelIndex index = model->index(row, 0, warnings);
        SCOPED_TRACE(index.data().toString().toStdString());
        // The icon the model hands out serves as the reference; the row is painted separately and
        // compared with it pixel by pixel.
        const QImage icon = index.data(Qt::DecorationRole)
                                .value<QIcon>()
                                .pixmap(16, 16)
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(icon.isNull());
        QImage image(300, rowHeight, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = QRect(0, 0, 300, rowHeight);
        option.palette.setColor(QPalette::Base, Qt::white);
        option.palette.setColor(QPalette::Window, Qt::white);
        list->itemDelegate()->paint(&painter, option, index);
        // Ends the painting before the pixels are read back.
        painter.end();
        // The image is drawn 16 × 16 at the left of the row's first line, inset 4 and 3.
        const int lineHeight = QFontMetrics(option.font).height();
        // With a line height of 20 the image starts at y = 3 + (20 - 16) / 2 = 5, so its upper
        // left corner is at (4, 5).
        const QPoint origin(4, 3 + (lineHeight - 16) / 2);
        QSet<QRgb> colours;
        int mismatches = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const QColor expected = icon.pixelColor(x, y);
                // Pixels that are not fully opaque blend with the white ground and would not match
                // the icon's own colour, so they are left out.
                if (expected.alpha() < 255)
                    continue;
                const QColor drawn = image.pixelColor(origin + QPoint(x, y));
                colours.insert(drawn.rgb());
                if (!colorsMatch(drawn, expected, 8))
                    ++mismatches;
            }
        }
        // Also catches an icon without opaque pixels: it has no mismatches, but no colours either.
        EXPECT_GE(colours.size(), 2) << "the image is one flat colour";
        EXPECT_EQ(mismatches, 0) << "the image is not drawn in its own colours";
    }
}
