/*
 * Tests the clickable day grids without a pane around them: how presses, modifier keys and a
 * delegate shape the selection, and how the month grid lays out its cells. A press first asks the
 * delegate, if there is one; only an allowed press changes the selection and fires the action.
 */
#include "calendar_editors/ui/CalendarEditorsTestSupport.h"
#include "calendar_editors/ui/PLDayMatrixDelegate.h"
#include "calendar_editors/ui/PLDayOfMonthMatrix.h"
#include "calendar_editors/ui/PLWeekdayMatrix.h"

#include <gtest/gtest.h>

namespace {

// Refuses presses until allow is set, and counts the questions to prove that the matrix asked.
class RefusingDelegate : public PLDayMatrixDelegate
{
public:
    bool allow = false;
    int asked = 0;
    bool shouldChangeSelection(PLDayMatrix*, QMouseEvent*) override
    {
        ++asked;
        return allow;
    }
};

} // namespace

TEST(DayMatrixWidget, DelegateDecidesAndSelectionReadsInRowOrder)
{
    PLWeekdayMatrix matrix;
    matrix.resize(280, 24);
    // The names start with Sunday, and 1 makes Monday the first column, so cell 0 reads "Mo".
    matrix.fillWeekdays(1, { "Su", "Mo", "Tu", "We", "Th", "Fr", "Sa" });
    int actions = 0;
    matrix.setAction([&] { ++actions; });

    // Without a delegate a press is never dropped.
    clickDayCell(&matrix, 3);
    EXPECT_EQ(matrix.selectedIndexes(), QList<int>({ 3 }));
    EXPECT_EQ(actions, 1);

    RefusingDelegate delegate;
    matrix.setDelegate(&delegate);
    clickDayCell(&matrix, 5);
    EXPECT_EQ(delegate.asked, 1);
    EXPECT_EQ(matrix.selectedIndexes(), QList<int>({ 3 }));
    EXPECT_EQ(actions, 1);

    delegate.allow = true;
    clickDayCell(&matrix, 5, Qt::ControlModifier);
    clickDayCell(&matrix, 1, Qt::ControlModifier);
    // Cell 5 was pressed before cell 1, yet the indexes come back in ascending order.
    EXPECT_EQ(matrix.selectedIndexes(), QList<int>({ 1, 3, 5 }));
    EXPECT_EQ(actions, 3);
    // The selection may become empty.
    for (int index : { 1, 3, 5 })
        clickDayCell(&matrix, index, Qt::ControlModifier);
    EXPECT_TRUE(matrix.selectedIndexes().isEmpty());
    // Shift extends from the last pressed cell.
    clickDayCell(&matrix, 2);
    clickDayCell(&matrix, 4, Qt::ShiftModifier);
    EXPECT_EQ(matrix.selectedIndexes(), QList<int>({ 2, 3, 4 }));

    EXPECT_EQ(matrix.cell(0).title(), QStringLiteral("Mo"));
    EXPECT_EQ(matrix.columnOfTag(6), 6);
}

TEST(DayMatrixWidget, MonthGridOverlapsItsFrames)
{
    PLDayOfMonthMatrix month;
    month.resize(204, 145);
    EXPECT_EQ(month.rows(), 6);
    EXPECT_EQ(month.cellCount(), 42);
    EXPECT_EQ(month.intercellSpacing(), QSizeF(-1, -1));
    // A spacing of -1 makes neighbours share a frame line: 30 by 25 cells advance by 29 and 24, so
    // the last one starts at 6 × 29 = 174 and 5 × 24 = 120 and ends at 204 by 145.
    EXPECT_EQ(month.layout().cellRect(5, 6), QRectF(174, 120, 30, 25));
    clickDayCell(&month, 41);
    EXPECT_EQ(month.selectedIndexes(), QList<int>({ 41 }));
}
