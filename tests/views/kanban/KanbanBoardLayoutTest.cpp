/*
 * Checks the arithmetic behind a board of columns and cards: where columns lie, how wide a dragged
 * column becomes, how a fraction turns into a percentage, how a card's text form is read, and
 * which card an arrow key reaches. The functions take plain values and return results, so the
 * tests need no fixture, document or event loop. Most of them run through a table of inputs and
 * expected values and name the failing input in the message.
 */
#include "views/kanban/PLKanbanBoardLayout.h"
#include "views/kanban/PLKanbanCardDrop.h"
#include "views/kanban/PLKanbanColumnCaption.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(KanbanBoardLayout, ColumnsFollowOneAnotherWithTheirDividersAndTheFiller)
{
    // With no columns, only the filler of 10 remains, and no position belongs to a column.
    const PLKanbanBoardLayout empty = kanbanBoardLayout({}, 1);
    EXPECT_EQ(empty.columnCount(), 0);
    EXPECT_EQ(empty.boardWidth, 10);
    EXPECT_EQ(empty.columnAtX(0), -1);

    // Three standard columns at scale 1: 10 + 3 × (250 + 1).
    const PLKanbanBoardLayout three = kanbanBoardLayout({ 250, 250, 250 }, 1);
    EXPECT_EQ(three.columnX, (std::vector<double> { 0, 251, 502 }));
    EXPECT_EQ(three.fillerX, 753);
    EXPECT_EQ(three.boardWidth, 763);

    // The widths passed in are already scaled; the dividers grow with the scale and the filler
    // does not. At scale 2 the columns start at 0, 202 and 704, the filler at 866, and the board
    // ends at 866 + 10 = 876.
    const PLKanbanBoardLayout mixed = kanbanBoardLayout({ 200, 500, 160 }, 2);
    struct Case
    {
        double x;
        int64_t column;
    };
    // A divider belongs to the column on its left: 201.9 is still column 0, and 202 is the first
    // position of column 1. Positions left of the board or on the filler give -1.
    for (const Case& c : { Case { -1, -1 }, Case { 0, 0 }, Case { 201.9, 0 }, Case { 202, 1 }, Case { 703, 1 },
             Case { 704, 2 }, Case { 865.9, 2 }, Case { 866, -1 }, Case { 900, -1 } })
        EXPECT_EQ(mixed.columnAtX(c.x), c.column) << c.x;
    EXPECT_EQ(mixed.boardWidth, 876);
}

TEST(KanbanBoardLayout, DraggedDividersKeepTheColumnWithinItsLimitsAndStoreTheUnscaledWidth)
{
    EXPECT_EQ(kanbanScaledColumnWidth(250, 2), 500);
    // A fraction is rounded up to a whole point.
    EXPECT_EQ(kanbanScaledColumnWidth(250.3, 1), 251);
    EXPECT_EQ(kanbanScaledColumnWidth(250, 0), 250) << "no scale counts as 1";
    struct Case
    {
        // Position and left edge are both on the scaled board, and their difference is the wanted
        // width: 1000 - 400 = 600, stored as 600 ÷ 2 = 300. The limits apply to the scaled width,
        // so a drag to 10 points at scale 1 gives 160.
        double position;
        double left;
        double scale;
        double scaledWidth;
        double width;
    };
    for (const Case& c : {
             Case { 560, 0, 2, 560, 280 }, // 250 at scale 2 is 500 wide; dragged to 560 it stores 280
             Case { 1000, 400, 2, 600, 300 },
             Case { 100, 0, 2, 320, 160 }, // no narrower than 160 × s
             Case { 900, 0, 2, 800, 400 }, // no wider than 400 × s
             Case { 300.2, 0, 1, 301, 301 }, // whole points on screen, rounded up
             Case { 301, 0, 1.5, 301, 201 }, // 301 ÷ 1.5 = 200.67 is stored as 201
             Case { 50, 40, 1, 160, 160 },
         }) {
        const PLKanbanColumnResize resize = kanbanResizeColumn(c.position, c.left, c.scale);
        EXPECT_EQ(resize.scaledWidth, c.scaledWidth) << c.position << " at " << c.scale;
        EXPECT_EQ(resize.width, c.width) << c.position << " at " << c.scale;
    }
}

TEST(KanbanColumnPercent, TheFractionOfThePercentFieldIsRoundedUpWithoutBinaryNoise)
{
    struct Case
    {
        double fraction;
        int64_t percent;
    };
    // Multiplying by 100 is not exact in binary: 0.07 becomes slightly more than 7, which plain
    // rounding up would turn into 8, and 0.29 becomes slightly less than 29, which cutting off
    // would turn into 28. Real fractions still go up, as 33.5 to 34 and 0.1 to 1. Values below 0
    // and above 1 are not clamped.
    for (const Case& c : { Case { 0.335, 34 }, Case { 0.07, 7 }, Case { 0.5, 50 }, Case { 0.29, 29 }, Case { 0.57, 57 },
             Case { 0.001, 1 }, Case { 0, 0 }, Case { 1, 100 }, Case { 1.5, 150 }, Case { -0.2, -20 } })
        EXPECT_EQ(kanbanPercentFromFraction(c.fraction), c.percent) << c.fraction;
    // Not a number counts as 0, since converting it to an integer has no defined result.
    EXPECT_EQ(kanbanPercentFromFraction(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(KanbanCardPasteboard, ACardNamesItsProjectAndTaskAndOnlyThatFormReadsBack)
{
    const auto card = kanbanParseCardPasteboardString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF|42"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->projectGuid, QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    EXPECT_EQ(card->taskId, 42);
    // Refused are a missing project, a missing number, a missing separator, and a task that is not
    // a plain number: letters, a minus sign or a space inside.
    for (const char* text : { "", "42", "|42", "guid|", "guid|x", "guid|-3", "guid|4 2" })
        EXPECT_FALSE(kanbanParseCardPasteboardString(QString::fromLatin1(text))) << text;
}

} // namespace

// The keyboard walks the cards: a column's ends hold it, left and right skip empty columns and keep the row
// where the next column has it, the board's edges hold it, and from no card every key starts at the first.
TEST(KanbanBoardLayout, TheArrowsWalkTheCardsAndSkipEmptyColumns)
{
    using Step = PLKanbanCardStep;
    // The number of cards in each column. Column 1 is empty, so steps between columns 0 and 2 have
    // to pass over it.
    const std::vector<int64_t> board { 3, 0, 5, 1 };
    struct Case
    {
        const char* name;
        // A default place means that no card is chosen.
        PLKanbanCardPlace from;
        Step step;
        PLKanbanCardPlace to;
    };
    // Going sideways keeps the row or takes the last one there is: from row 4 to the left, past
    // the empty column, column 0 has 3 cards and gives row 2. A starting place that names no
    // existing card, such as row 4 in a column of one, is not moved to the nearest card but begins
    // again at column 0, row 0.
    const Case cases[] = {
        { "down the column", { 0, 0 }, Step::Down, { 0, 1 } },
        { "down stops at the last card", { 0, 2 }, Step::Down, { 0, 2 } },
        { "up the column", { 2, 4 }, Step::Up, { 2, 3 } },
        { "up stops at the first card", { 2, 0 }, Step::Up, { 2, 0 } },
        { "right skips the empty column", { 0, 1 }, Step::Right, { 2, 1 } },
        { "left skips it too", { 2, 2 }, Step::Left, { 0, 2 } },
        { "right to a shorter column takes its last card", { 2, 4 }, Step::Right, { 3, 0 } },
        { "left from a low row takes the last card there", { 2, 4 }, Step::Left, { 0, 2 } },
        { "the right edge holds", { 3, 0 }, Step::Right, { 3, 0 } },
        { "the left edge holds", { 0, 2 }, Step::Left, { 0, 2 } },
        { "home", { 2, 3 }, Step::First, { 2, 0 } },
        { "end", { 2, 1 }, Step::Last, { 2, 4 } },
        { "no card starts at the first", {}, Step::Down, { 0, 0 } },
        { "a card that is gone starts at the first", { 1, 0 }, Step::Up, { 0, 0 } },
        { "a row past the column starts at the first", { 3, 4 }, Step::Left, { 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PLKanbanCardPlace to = kanbanCardAfterStep(board, c.from, c.step);
        EXPECT_EQ(to.column, c.to.column);
        EXPECT_EQ(to.row, c.to.row);
    }
    // Empty columns first: the walk starts in the first column that has cards; a board of none has no card.
    EXPECT_EQ(kanbanCardAfterStep({ 0, 0, 2 }, {}, Step::Right), (PLKanbanCardPlace { 2, 0 }));
    // Without cards the answer is the default place, also when the starting place names column 0,
    // row 0 of a board that has no columns.
    EXPECT_EQ(kanbanCardAfterStep({ 0, 0 }, {}, Step::Down), PLKanbanCardPlace {});
    EXPECT_EQ(kanbanCardAfterStep({}, { 0, 0 }, Step::Down), PLKanbanCardPlace {});
}
