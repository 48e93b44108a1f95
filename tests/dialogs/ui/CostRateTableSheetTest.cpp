/*
 * Drives the sheet that edits the cost rate tables of one resource. The sheet works on copies of
 * the tables, and a cell's text is checked before it gets into a copy. OK hands the copies to the
 * resource as one undo step, while Cancel drops them. The fixture builds a project with fixed
 * dates and two resources, and its helpers open the sheet, type into cells and read back dates and
 * errors. Rows follow one another in time, so several tests add rows first and then look at how
 * their starts and ends fit together.
 */
#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLErrorPopover.h"
#include "dialogs/ui/PLCostRateTableSheetController.h"
#include "model/ProjectTestSupport.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// Anna (work, 40 per hour in table A) and Brick (material), over a shown window.
class CostRateTableSheet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        // The time of day matters: a new row must start at 00:00 of this day, not at 10:00.
        project.setCurrentDate(at(2, 10));
        anna = appendResource(project, QStringLiteral("Anna"), PLResourceType::Work);
        anna->setIsNull(false);
        // A rate is stored in its own unit, so the 40 per hour are converted first. The table is
        // brought up to date after the rate is set, as the sheet reads the table.
        anna->setStandardRate(PLResource::convertRate(40, PLRateFormat::PerHour, &project));
        anna->updateCostRateTable();
        brick = appendResource(project, QStringLiteral("Brick"), PLResourceType::Material);
        // With an empty stack, canUndo tells directly whether a sheet has registered anything.
        document.undoManager()->removeAllActions();
        host = std::make_unique<QWidget>();
        host->resize(800, 600);
        host->show();
    }
    void TearDown() override
    {
        // The popover is shared and may still show the error of this test. Deferred deletions are
        // delivered by hand, since no event loop runs before the next test starts.
        PLErrorPopover::sharedPopover()->closePopover();
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    PLCostRateTableSheetController* open(PLResource* resource)
    {
        auto* sheet = PLCostRateTableSheetController::runModalSheetWithResource(resource, host.get());
        // Handling the events once lets the sheet finish opening before the first key or click.
        // The pointer is handed on unchecked, so the tests look for null themselves.
        QCoreApplication::processEvents();
        return sheet;
    }
    static void typeInto(QLineEdit* field, const QString& text)
    {
        field->setFocus(Qt::OtherFocusReason);
        // The old text is selected so that the typed one replaces it, and Return then ends the
        // edit. An empty text would type nothing and leave the old one standing.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    static QString errorShown() { return PLErrorPopover::sharedPopover()->errorView()->errorString(); }
    static QString errorText(const char* key)
    {
        return PLLocalizedString(QStringLiteral("PLErrorStrings"), QString::fromLatin1(key));
    }
    /// Start dates (as PLDateTime) of every row of the resource's table.
    static QList<PLDateTime> starts(const PLResource& resource, int table)
    {
        QList<PLDateTime> result;
        // The first row has no start and gives PLNoDate, so a table of one row yields a list with
        // that single value.
        for (const auto& row : *resource.costRateTableAtIndex(table))
            result.append(row->startDate());
        return result;
    }

    // Declared first, because the project is taken from it and members are initialised in this
    // order.
    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLResource> anna;
    std::shared_ptr<PLResource> brick;
    std::unique_ptr<QWidget> host;
};

} // namespace

TEST_F(CostRateTableSheet, CancelDropsEveryEditAndLeavesTheUndoStackAlone)
{
    const QList<PLDateTime> before = starts(*anna, 0);
    const double rate = anna->costRateTableAtIndex(0)->first()->standardRate();
    PLCostRateTableSheetController* sheet = open(anna.get());
    ASSERT_TRUE(sheet);
    sheet->addButton()->click();
    typeInto(sheet->cellField(0, PLCostRateTableSheetController::StandardRate), QStringLiteral("55/h"));
    // The sheet edits copies: the resource's rows are untouched meanwhile.
    EXPECT_NE(sheet->rateTables()[0].first(), anna->costRateTableAtIndex(0)->first());
    EXPECT_EQ(anna->costRateTableAtIndex(0)->first()->standardRate(), rate);
    // A refused text does not hold Cancel up.
    typeInto(sheet->cellField(1, PLCostRateTableSheetController::PerUseCost), QStringLiteral("-3"));
    EXPECT_EQ(errorShown(), errorText("ValueGreaterOrEqualThanZero"));
    sheet->cancelButton()->click();
    EXPECT_TRUE(sheet->isEnded());
    EXPECT_EQ(starts(*anna, 0), before);
    EXPECT_EQ(anna->costRateTableAtIndex(0)->first()->standardRate(), rate);
    // Starts and rate could match after a change and its reversal, so the stack is checked too.
    EXPECT_FALSE(document.undoManager()->canUndo());
}

TEST_F(CostRateTableSheet, OKHandsAllFiveTablesOverAsOneUndoStep)
{
    PLCostRateTableSheetController* sheet = open(anna.get());
    ASSERT_TRUE(sheet);
    // Table A: a row at 00:00 of the current date, editing starting in its date cell.
    sheet->addButton()->click();
    QLineEdit* date = sheet->cellField(1, PLCostRateTableSheetController::StartDate);
    ASSERT_TRUE(date);
    // The focus must already be in the date cell, so a user can type without reaching for the
    // mouse.
    EXPECT_TRUE(date->hasFocus());
    typeInto(sheet->cellField(1, PLCostRateTableSheetController::StandardRate), QStringLiteral("60/h"));
    // Table B keeps its own edit while A is shown again.
    sheet->selector()->button(1)->click();
    EXPECT_EQ(sheet->currentTableIndex(), 1);
    sheet->addButton()->click();
    sheet->addButton()->click();
    sheet->selector()->button(0)->click();
    // The view shows the two rows of A, while B keeps its three in the background: the first one
    // and two added.
    EXPECT_EQ(sheet->costRateTable()->model()->rowCount(), 2);
    EXPECT_EQ(sheet->rateTables()[1].size(), 3);
    sheet->okButton()->click();
    ASSERT_TRUE(sheet->isEnded());

    EXPECT_EQ(starts(*anna, 0), QList<PLDateTime>({ PLNoDate, at(2, 0) }));
    // The first added row starts on the current day, day 2, and the next one a day after the last
    // row, on day 3.
    EXPECT_EQ(starts(*anna, 1), QList<PLDateTime>({ PLNoDate, at(2, 0), at(3, 0) }));
    EXPECT_DOUBLE_EQ(PLResource::rateValueWithRate(
                         anna->costRateTableAtIndex(0)->at(1)->standardRate(), PLRateFormat::PerHour, &project),
        60);
    // One undo must empty both tables down to their first row. That canUndo is false afterwards
    // proves that no second step was made for table B.
    document.undoManager()->undo();
    EXPECT_EQ(anna->costRateTableAtIndex(0)->size(), 1);
    EXPECT_EQ(anna->costRateTableAtIndex(1)->size(), 1);
    EXPECT_FALSE(document.undoManager()->canUndo());
}

TEST_F(CostRateTableSheet, ARateWithoutUnitStaysInTheUnitOfItsRow)
{
    // The two rates of the row now have different units, so the test can tell whether each column
    // keeps its own.
    anna->costRateTableAtIndex(0)->first()->setOvertimeRateFormat(PLRateFormat::PerDay);
    PLCostRateTableSheetController* sheet = open(anna.get());
    ASSERT_TRUE(sheet);
    typeInto(sheet->cellField(0, PLCostRateTableSheetController::StandardRate), QStringLiteral("45"));
    // A currency sign is not a unit: "$400" is read as 400 and stays per day.
    typeInto(sheet->cellField(0, PLCostRateTableSheetController::OvertimeRate), QStringLiteral("$400"));
    const PLResourceCostRateTableItem& row = *sheet->rateTables()[0].first();
    EXPECT_EQ(row.standardRateFormat(), PLRateFormat::PerHour);
    // The stored rate is converted back to the unit of the row before it is compared with the
    // typed number.
    EXPECT_DOUBLE_EQ(PLResource::rateValueWithRate(row.standardRate(), PLRateFormat::PerHour, &project), 45);
    EXPECT_EQ(row.overtimeRateFormat(), PLRateFormat::PerDay);
    EXPECT_DOUBLE_EQ(PLResource::rateValueWithRate(row.overtimeRate(), PLRateFormat::PerDay, &project), 400);
    sheet->cancelButton()->click();
}

TEST_F(CostRateTableSheet, TheStandardRowStaysAndDeletingGivesTheEndToThePreviousRow)
{
    PLCostRateTableSheetController* sheet = open(anna.get());
    ASSERT_TRUE(sheet);
    // The added rows start on days 2, 3 and 4, which makes four rows with the first one.
    for (int i = 0; i < 3; ++i)
        sheet->addButton()->click();
    sheet->costRateTable()->setFocus();
    // Row 0 is the standard row and must remain, so the click gives an error and the count stays
    // at 4.
    sheet->costRateTable()->selectRow(0);
    sheet->removeButton()->click();
    EXPECT_EQ(errorShown(),
        PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QStringLiteral("CostRateTableCannotDeleteStandard")));
    EXPECT_EQ(sheet->rateTables()[0].size(), 4);
    QLineEdit* standardDate = sheet->cellField(0, PLCostRateTableSheetController::StartDate);
    EXPECT_FALSE(standardDate->isEnabled());

    sheet->costRateTable()->selectRow(1);
    sheet->removeButton()->click();
    const PLCostRateTable& table = sheet->rateTables()[0];
    ASSERT_EQ(table.size(), 3);
    // The row from day 2 to day 3 is gone. Row 0 ended where it began and now runs on to day 3,
    // where the following row starts, so no gap is left in time.
    EXPECT_EQ(table.at(0)->endDate(), at(3, 0));
    EXPECT_EQ(table.at(1)->startDate(), at(3, 0));
    // The selection stays at the place, which now holds the following row.
    EXPECT_TRUE(sheet->costRateTable()->selectionModel()->isRowSelected(1, QModelIndex()));
    // Row 2 is now the last one. Its open end passes to the row before it, and since place 2 no
    // longer exists the selection moves up to row 1.
    sheet->costRateTable()->selectRow(2);
    sheet->removeButton()->click();
    EXPECT_EQ(sheet->rateTables()[0].last()->endDate(), PLDistantFutureDateTime);
    EXPECT_TRUE(sheet->costRateTable()->selectionModel()->isRowSelected(1, QModelIndex()));
    sheet->cancelButton()->click();
}

TEST_F(CostRateTableSheet, OvertimeIsForWorkResourcesAndEmptyRatesAreRefused)
{
    PLCostRateTableSheetController* sheet = open(brick.get());
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->cellField(0, PLCostRateTableSheetController::OvertimeRate)->isEnabled());
    QLineEdit* rate = sheet->cellField(0, PLCostRateTableSheetController::StandardRate);
    rate->setFocus(Qt::OtherFocusReason);
    rate->selectAll();
    // The text is removed with a key of its own, because typing an empty string would leave the
    // cell as it was.
    QTest::keyClick(rate, Qt::Key_Backspace);
    QTest::keyClick(rate, Qt::Key_Return);
    EXPECT_EQ(errorShown(), errorText("ValueNotEmpty"));
    // OK waits for a valid text.
    sheet->okButton()->click();
    EXPECT_FALSE(sheet->isEnded());
    sheet->cancelButton()->click();
    EXPECT_TRUE(sheet->isEnded());
    EXPECT_FALSE(document.undoManager()->canUndo());

    // Without a resource or without a window no sheet is made, and the caller gets null.
    EXPECT_FALSE(PLCostRateTableSheetController::runModalSheetWithResource(nullptr, host.get()));
    EXPECT_FALSE(PLCostRateTableSheetController::runModalSheetWithResource(anna.get(), nullptr));
}

TEST_F(CostRateTableSheet, ADateMustStayBeforeTheNextRowsStart)
{
    PLCostRateTableSheetController* sheet = open(anna.get());
    ASSERT_TRUE(sheet);
    for (int i = 0; i < 3; ++i)
        sheet->addButton()->click();
    // Rows 1 to 3 start on days 2, 3 and 4.
    auto* date = dynamic_cast<PLDatePicker*>(sheet->cellField(1, PLCostRateTableSheetController::StartDate));
    ASSERT_TRUE(date);
    // Writes a date the way the cell does for editing, so that a text is refused for its date and
    // not for its form.
    const auto text = [date](PLDateTime when) {
        return date->cell().formatter().editingStringForObjectValue(nsDateFromDateTime(when));
    };
    // Day 5 would carry row 1 past row 2, which starts on day 3. The message names that limit in
    // the project's long date format.
    EXPECT_FALSE(
        sheet->isValidValueForCostRateTableCell(1, PLCostRateTableSheetController::StartDate, text(at(5, 0)), date));
    EXPECT_EQ(errorShown(),
        errorText("ValueSmallerThanValue")
            .arg(project.sharedLongDateFormatter().stringFromDate(nsDateFromDateTime(at(3, 0)))));
    // Day 2 is exactly the start of row 1. Equal starts are refused too, as they would leave row 1
    // without any length.
    EXPECT_FALSE(
        sheet->isValidValueForCostRateTableCell(2, PLCostRateTableSheetController::StartDate, text(at(2, 0)), date));
    EXPECT_EQ(errorShown(), errorText("DateValueGreaterThanPreviousValue"));
    // Blanks alone count as an empty text.
    EXPECT_FALSE(sheet->isValidValueForCostRateTableCell(
        1, PLCostRateTableSheetController::StartDate, QStringLiteral("  "), date));
    EXPECT_EQ(errorShown(), errorText("ValueNotEmpty"));
    // Noon of day 2 is still before day 3, so it is accepted: a start need not be at midnight.
    EXPECT_TRUE(
        sheet->isValidValueForCostRateTableCell(1, PLCostRateTableSheetController::StartDate, text(at(2, 12)), date));
    sheet->cancelButton()->click();
}

// The keyboard's road through a new row: "+", its date typed, Tab, a rate typed, Tab: the rate is the new row's.
TEST_F(CostRateTableSheet, TabFromANewRowsDateTakesTheKeyboardToThatRowsRate)
{
    PLCostRateTableSheetController* sheet = open(anna.get());
    ASSERT_TRUE(sheet);
    // Kept for the end of the test, where it shows that the typed rate did not land in the
    // standard row.
    const double standardRate = anna->costRateTableAtIndex(0)->first()->standardRate();
    sheet->addButton()->click();
    auto* date = dynamic_cast<PLDatePicker*>(sheet->cellField(1, PLCostRateTableSheetController::StartDate));
    ASSERT_TRUE(date);
    ASSERT_TRUE(date->hasFocus());
    // Nothing is selected by the test here: the date is typed straight after the click on "+", and
    // must replace the one the new row came with.
    QTest::keyClicks(date, date->cell().formatter().editingStringForObjectValue(nsDateFromDateTime(at(4, 0))));
    QTest::keyClick(date, Qt::Key_Tab);
    QLineEdit* rate = sheet->cellField(1, PLCostRateTableSheetController::StandardRate);
    ASSERT_EQ(QApplication::focusWidget(), rate);
    // The rate is typed at once as well, without a unit, and is read per hour.
    QTest::keyClicks(rate, QStringLiteral("120"));
    QTest::keyClick(rate, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), sheet->cellField(1, PLCostRateTableSheetController::OvertimeRate));
    // No other cell keeps its text selected.
    for (int column = PLCostRateTableSheetController::StandardRate;
         column <= PLCostRateTableSheetController::PerUseCost; ++column) {
        EXPECT_FALSE(sheet->cellField(0, column)->hasSelectedText()) << column;
    }
    const PLCostRateTable& table = sheet->rateTables()[0];
    ASSERT_EQ(table.size(), 2);
    EXPECT_EQ(table.at(1)->startDate(), at(4, 0));
    EXPECT_DOUBLE_EQ(PLResource::rateValueWithRate(table.at(1)->standardRate(), PLRateFormat::PerHour, &project), 120);
    // The standard row must be untouched in both its rate and its cost per use, or part of the
    // typing went to the wrong row.
    EXPECT_DOUBLE_EQ(table.at(0)->standardRate(), standardRate);
    EXPECT_DOUBLE_EQ(table.at(0)->costPerUse(), 0);
    sheet->cancelButton()->click();
}
