/*
 * Exercises the sheet that creates several tasks at once or edits a recurring one, from its
 * defaults and repetition patterns to the question about days without work. The tests set
 * controls, call the sheet's handlers where a control was changed from code, and let the event
 * loop run before they read the sheet's recurring data. OK then hands that data to the project,
 * where the tests read back the child tasks' start dates and the undo steps. Dates are written as
 * at(day, hour), counted from the project's start day.
 */
#include "calendar_editors/PLWeekdayPatternEditing.h"
#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLSmallControls.h"
#include "controls/ui/PLValidatingField.h"
#include "dialogs/ui/PLCreateMultipleTasksController.h"
#include "inspectors/InspectorTestSupport.h"
#include "platform/PLLocalizedString.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

#include <memory>

namespace {

using Answer = PLCreateMultipleTasksController::WorkfreeAnswer;

/// Two tasks of a document whose standard calendar works Monday to Friday, its start Monday 3 March 2025
/// 08:00, under a plain window that carries the sheet.
class RecurringSheet : public InspectorFixture
{
protected:
    void SetUp() override
    {
        makeTasks(2);
        host = std::make_unique<QWidget>();
        host->resize(800, 600);
        host->show();
        (void)QTest::qWaitForWindowExposed(host.get(), 2000);
    }
    // The shared popover is closed before its possible anchors are destroyed with the host. The
    // posted deletions run last, so that no sheet is left over for the next test.
    void TearDown() override
    {
        PLErrorPopover::sharedPopover()->closePopover();
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int undoSteps()
    {
        QCoreApplication::processEvents();
        return undo()->undoGroupCount();
    }
    // Types the text with key events and then ends the edit directly instead of moving the focus
    // away. False means that the field refused the text; a field without a PLValidatingField has
    // nothing to refuse and gives true.
    static bool typeAndLeave(QLineEdit* field, const QString& text)
    {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
        PLValidatingField* validating = PLValidatingField::of(field);
        return !validating || validating->endEditing();
    }
    static QString errorText() { return PLErrorPopover::sharedPopover()->errorView()->errorString(); }
    // Calls the handler itself after setting the index, then runs the event loop so that queued
    // work is done before the caller reads the pattern view or the dates.
    static void choosePeriodicity(PLCreateMultipleTasksController* sheet, int index)
    {
        sheet->periodicalPopup()->setCurrentIndex(index);
        sheet->onPeriodicalChanged();
        QCoreApplication::processEvents();
    }
    /// Selects exactly the weekdays (0 = Sunday) in the weekly pattern, as clicks do.
    static void chooseWeekdays(PLCreateMultipleTasksController* sheet, const QList<int>& weekdays)
    {
        PLSegmentedControl* segments = sheet->weekdaysControl();
        // The new ones first: the last selected weekday cannot be taken away.
        for (bool select : { true, false }) {
            // Going from Monday alone to { 5, 6 }, the first pass adds 5 and 6 and the second
            // takes away 1. The weekday comes from the segment's tag, because its position depends
            // on the first weekday of the week.
            for (int i = 0; i < 7; ++i) {
                if (weekdays.contains(segments->tag(i)) != select)
                    continue;
                segments->setSelected(select, i);
                sheet->onWeeklyWeekdaysChanged(i);
            }
        }
        QCoreApplication::processEvents();
    }
    // Finds the first task marked as a recurring summary, or null. Undo can remove that task, so
    // tests ask again afterwards instead of keeping the pointer.
    PLTask* recurringSummary() const
    {
        for (const auto& each : project.tasks()) {
            if (each->recurringSummary())
                return each.get();
        }
        return nullptr;
    }
    // The starts in child order; the list is empty if the project has no recurring summary.
    QList<PLDateTime> childStarts() const
    {
        QList<PLDateTime> starts;
        if (const PLTask* summary = recurringSummary()) {
            for (const auto& child : summary->childTasks())
                starts.append(child->start());
        }
        return starts;
    }

    std::unique_ptr<QWidget> host;
};

TEST_F(RecurringSheet, DefaultsMakeOneTaskAndPlainRepetitionsMakeEqualTasksInOneStep)
{
    auto* sheet = PLCreateMultipleTasksController::runModalSheetWithProject(&project, 2, host.get());
    ASSERT_TRUE(sheet);
    const QString name = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Task"));
    EXPECT_EQ(sheet->nameField()->text(), name);
    EXPECT_EQ(sheet->periodicalPopup()->currentIndex(), 0);
    EXPECT_EQ(sheet->finishAfterField()->text(), QStringLiteral("1"));
    EXPECT_TRUE(sheet->finishAfterRadio()->isChecked());
    EXPECT_EQ(sheet->startPicker()->dateValue(), nsDateFromDateTime(at(0, 8)));
    EXPECT_EQ(sheet->periodicalViews()->height(), 0) << "no pattern view without a periodicity";
    // Without a periodicity, three repetitions give three equal tasks with the same start,
    // numbered -1 to -3 and placed after T2.
    ASSERT_TRUE(typeAndLeave(sheet->finishAfterField(), QStringLiteral("3")));
    sheet->okButton()->click();
    ASSERT_TRUE(sheet->isEnded());
    const QStringList expected { QStringLiteral("T1"), QStringLiteral("T2"), name + QStringLiteral("-1"),
        name + QStringLiteral("-2"), name + QStringLiteral("-3") };
    EXPECT_EQ(rowNames(project), expected);
    // The project's list has an entry ahead of T1 that the row names leave out, so the new tasks
    // are at 3 to 5 and not at 2 to 4.
    for (qsizetype i = 3; i <= 5; ++i)
        EXPECT_EQ(project.tasks().at(i)->start(), at(0, 8));
    EXPECT_EQ(undoSteps(), 1);
    undo()->undo();
    EXPECT_EQ(rowNames(project), QStringList({ QStringLiteral("T1"), QStringLiteral("T2") }));
}

TEST_F(RecurringSheet, WeekdaySegmentsFollowTheFirstWeekdayAndTheLastOneStays)
{
    auto* sheet = PLCreateMultipleTasksController::runModalSheetWithProject(&project, 2, host.get());
    choosePeriodicity(sheet, 2);
    EXPECT_EQ(sheet->periodicalViews()->currentWidget(), sheet->weeklyView());
    PLSegmentedControl* segments = sheet->weekdaysControl();
    const int64_t first = editorWeekStartDay();
    // Stays -1 if no segment carries Monday's tag, which the assertion after the loop catches
    // before the value is used as an index.
    int monday = -1;
    for (int i = 0; i < 7; ++i) {
        // With a first weekday of 1 the tags run 1 to 6 and then 0, since (1 + 6) % 7 wraps round
        // to Sunday.
        EXPECT_EQ(segments->tag(i), int((first + i) % 7)) << i;
        EXPECT_EQ(sheet->monthlyWeekdayPopup()->itemData(i).toInt(), int((first + i) % 7)) << i;
        if (segments->tag(i) == 1)
            monday = i;
    }
    // The start is a Monday: its weekday is the pattern's only one, and cannot be taken away.
    ASSERT_GE(monday, 0);
    EXPECT_TRUE(segments->isSelected(monday));
    // The control itself lets the segment go; it is the handler called next that selects it again,
    // because a weekly pattern needs at least one weekday.
    segments->setSelected(false, monday);
    sheet->onWeeklyWeekdaysChanged(monday);
    EXPECT_TRUE(segments->isSelected(monday));
    EXPECT_TRUE(sheet->recurringData()->weeklyMonday());
    sheet->cancelSheet();
    EXPECT_EQ(undoSteps(), 0);
}

// Runs the same pattern through each of the three answers to the question about days without work.
TEST_F(RecurringSheet, OccurrencesOnDaysWithoutWorkAreMovedDroppedOrSentBack)
{
    struct Case
    {
        Answer answer;
        // Whether the answer closes the sheet.
        bool ends;
        QList<PLDateTime> starts;
    };
    // Fridays and Saturdays from Monday the 3rd on, four times, fall on days 4, 5, 11 and 12. Days
    // 5 and 12 are without work: dropping them leaves 4 and 11, moving them gives 7 and 14.
    const Case cases[] = {
        { Answer::BackToSheet, false, {} },
        { Answer::Drop, true, { at(4, 8), at(11, 8) } },
        // The Saturdays go to the Mondays after them, at the start of their working time.
        { Answer::MoveToWorkingTime, true, { at(4, 8), at(7, 8), at(11, 8), at(14, 8) } },
    };
    for (const Case& c : cases) {
        auto* sheet = PLCreateMultipleTasksController::runModalSheetWithProject(&project, 2, host.get());
        choosePeriodicity(sheet, 2);
        chooseWeekdays(sheet, { 5, 6 });
        ASSERT_TRUE(typeAndLeave(sheet->finishAfterField(), QStringLiteral("4")));
        // OK does not end the sheet here but opens a panel and waits; the answer is passed on
        // below without clicking the panel's buttons.
        sheet->okButton()->click();
        ASSERT_TRUE(sheet->errorPanel()) << int(c.answer);
        EXPECT_EQ(sheet->errorPanel()->windowModality(), Qt::WindowModal);
        EXPECT_TRUE(sheet->errorPanel()->informativeText().startsWith(QStringLiteral("2 of the 4")))
            << sheet->errorPanel()->informativeText().toStdString();
        sheet->onWorkfreeAnswer(c.answer);
        EXPECT_FALSE(sheet->errorPanel());
        EXPECT_EQ(sheet->isEnded(), c.ends) << int(c.answer);
        if (!c.ends) {
            // Going back changes nothing in the pattern, so all four dates are still there to
            // edit.
            EXPECT_EQ(sheet->recurringData()->startDates().size(), 4);
            EXPECT_EQ(undoSteps(), 0);
            sheet->cancelSheet();
            continue;
        }
        EXPECT_EQ(childStarts(), c.starts) << int(c.answer);
        EXPECT_EQ(undoSteps(), 1);
        undo()->undo();
        EXPECT_FALSE(recurringSummary());
        // Clears the stack, redo included, so that the next round counts its steps from zero.
        undo()->removeAllActions();
    }
}

TEST_F(RecurringSheet, ElapsedDurationsSkipTheWorkingDayQuestion)
{
    auto* sheet = PLCreateMultipleTasksController::runModalSheetWithProject(&project, 2, host.get());
    // 1440 minutes are 24 hours, one elapsed day. The text comes from the project's own
    // formatting, so the field can read the unit back.
    const QString elapsedDay = PLTask::durationStringValue(1440, PLDurationFormat::ElapsedDays, &project);
    ASSERT_TRUE(typeAndLeave(sheet->durationField(), elapsedDay));
    choosePeriodicity(sheet, 2);
    chooseWeekdays(sheet, { 6 });
    ASSERT_TRUE(typeAndLeave(sheet->finishAfterField(), QStringLiteral("2")));
    EXPECT_TRUE(sheet->durationEnumerated());
    sheet->okButton()->click();
    EXPECT_FALSE(sheet->errorPanel());
    ASSERT_TRUE(sheet->isEnded());
    // Both dates are Saturdays and stay where they are, because elapsed time runs on days without
    // work too.
    EXPECT_EQ(childStarts(), QList<PLDateTime>({ at(5, 8), at(12, 8) }));
}

TEST_F(RecurringSheet, AnEndBeforeTheStartLeavesNoOccurrenceAndOkRefuses)
{
    auto* sheet = PLCreateMultipleTasksController::runModalSheetWithProject(&project, 2, host.get());
    choosePeriodicity(sheet, 1);
    sheet->finishOnRadio()->click();
    EXPECT_TRUE(sheet->finishOnPicker()->isEnabled());
    // Two days before the project's start, so a daily pattern ending there has no date left and
    // the number of occurrences drops to 0.
    sheet->finishOnPicker()->setObjectValue(nsDateFromDateTime(at(-2, 8)));
    sheet->onFinishDateChanged();
    QCoreApplication::processEvents();
    const QString message = PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueGreaterThanZero"));
    EXPECT_EQ(sheet->recurringData()->occurrences(), 0);
    EXPECT_TRUE(PLErrorPopover::sharedPopover()->isShown());
    EXPECT_EQ(errorText(), message);
    PLErrorPopover::sharedPopover()->closePopover();
    // The first refusal came while the date was edited; OK has to refuse the same state again by
    // itself.
    sheet->okButton()->click();
    EXPECT_FALSE(sheet->isEnded());
    EXPECT_EQ(errorText(), message);
    // An empty name is refused at the field while editing.
    EXPECT_FALSE(typeAndLeave(sheet->nameField(), QString()));
    sheet->cancelSheet();
    EXPECT_EQ(undoSteps(), 0);
}

// The sheet edits its own copy of the recurring data, so Cancel has nothing to restore in the
// project.
TEST_F(RecurringSheet, EditingWorksOnACopyThatOnlyOkHandsToTheProject)
{
    auto data = std::make_shared<PLRecurringTaskData>(&project);
    data->setRecurrenceType(PLRecurrenceType::Daily);
    data->setOccurrences(3);
    // The dates are worked out before the data goes to the project, which makes the child tasks
    // from them.
    data->calculateOccurrences(project);
    ASSERT_TRUE(project.addRecurringTasks(data, 2));
    PLTask* summary = recurringSummary();
    ASSERT_TRUE(summary);
    // Removes the step made by this preparation, so that the counts below belong to the sheets
    // alone.
    undo()->removeAllActions();

    auto* cancelled = PLCreateMultipleTasksController::runModalSheetWithTask(summary, host.get());
    EXPECT_EQ(cancelled->titleLabel()->text(),
        PLLocalizedString(QStringLiteral("PLCreateMultipleTasks"), QStringLiteral("SheetTitleEdit")));
    EXPECT_EQ(cancelled->periodicalViews()->currentWidget(), cancelled->dailyView());
    ASSERT_TRUE(typeAndLeave(cancelled->finishAfterField(), QStringLiteral("5")));
    QCoreApplication::processEvents();
    // The copy already holds five dates while the task's own data, checked after Cancel, still
    // says three.
    EXPECT_EQ(cancelled->recurringData()->startDates().size(), 5);
    cancelled->cancelButton()->click();
    EXPECT_EQ(summary->recurringTaskData()->occurrences(), 3);
    EXPECT_EQ(summary->childTasks().size(), 3);
    EXPECT_EQ(undoSteps(), 0);

    auto* sheet = PLCreateMultipleTasksController::runModalSheetWithTask(summary, host.get());
    ASSERT_TRUE(typeAndLeave(sheet->finishAfterField(), QStringLiteral("5")));
    sheet->okButton()->click();
    ASSERT_TRUE(sheet->isEnded());
    EXPECT_EQ(childStarts().size(), 5);
    EXPECT_EQ(undoSteps(), 1);
    // A single undo takes the series from five children back to three.
    undo()->undo();
    EXPECT_EQ(childStarts().size(), 3);
}

} // namespace
