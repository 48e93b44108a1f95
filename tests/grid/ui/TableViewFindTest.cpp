// Finding text in a sheet through its find bar: the index, the matches, stepping, edits and closing.

#include "document/PLDocument.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/ui/PLScrollView.h"
#include "grid/ui/PLTextFinderBarViewController.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLUndoManager.h"
#include "support/TestTableSheet.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Hosts a sheet of five named tasks in a shown scroll view, because the find bar belongs to the
// scroll view and not to the sheet. The fixture never deletes the sheet itself, and scrollView,
// declared after document, is destroyed before it.
class TableViewFind : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The names fix the rows the tests expect: "design" in either case is in rows 0, 2 and 4,
        // "ship" only in row 3, and row 1 matches neither.
        const QStringList names { "Design", "Build", "Review design", "Ship", "Designate" };
        document.project()->createTasks(uint64_t(names.size()), 0);
        for (int i = 0; i < names.size(); ++i)
            task(i)->setValue(names[i], QStringLiteral("PLTaskName"), false, false, {});
        document.undoManager()->removeAllActions();
        sheet = new TestTableSheet(&document);
        scrollView.resize(900, 400);
        scrollView.setDocumentView(sheet);
        sheet->reloadData();
        scrollView.show();
        name = sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure"));
        // A fatal failure in SetUp() keeps the test body from running, so the tests can use the
        // name column without checking it again.
        ASSERT_LT(name, sheet->columnCount());
    }

    PLTask* task(int row) const { return document.project()->visibleTasks().at(row).get(); }
    PLTextFinder* finder() const { return sheet->textFinder(); }
    /// The rows and columns of the current matches.
    QList<QPair<uint64_t, uint64_t>> cellsOfMatches() const
    {
        QList<QPair<uint64_t, uint64_t>> cells;
        // A match is only a range in the joined string; the piece holding its first character
        // tells the cell. The entry is used unchecked, so the matches must come from the index as
        // it is now.
        for (const PLTextRange& match : finder()->matches()) {
            const PLTextFinderIndexEntry* entry
                = sheet->textFinderIndex().entryForCharacterIndex(uint64_t(match.location));
            cells << qMakePair(entry->rowIndex, entry->colIndex);
        }
        return cells;
    }

    PLDocument document;
    PLScrollView scrollView;
    TestTableSheet* sheet = nullptr;
    uint64_t name = 0;
};

} // namespace

TEST_F(TableViewFind, TheBarOpensWithTheIndexBuiltAndFindsWhileTyping)
{
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::PerformFindPanelAction, nullptr) == false);
    QAction show;
    // The action's data says which find action is meant. Without an action the command is invalid;
    // with 1 it opens the bar.
    show.setData(1);
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::PerformFindPanelAction, &show));
    sheet->performCommand(PLCommandId::PerformFindPanelAction, &show);
    ASSERT_TRUE(finder());
    EXPECT_TRUE(finder()->isFindBarVisible());
    EXPECT_EQ(scrollView.findBarView(), finder()->findBar());
    EXPECT_GT(scrollView.findBarHeight(), 0);
    // Pieces in row then column order, contiguous from 0, none empty.
    const auto& entries = sheet->textFinderIndex().entries();
    ASSERT_FALSE(entries.empty());
    // Holds the end of the previous piece, so a gap or an overlap shows up as a wrong start of the
    // next one.
    qsizetype next = 0;
    for (const PLTextFinderIndexEntry& entry : entries) {
        EXPECT_EQ(entry.range.location, next);
        EXPECT_GT(entry.range.length, 0);
        EXPECT_LT(entry.rowIndex, sheet->entryCount());
        EXPECT_TRUE(sheet->dataCells()[entry.colIndex]->isSearchable());
        next = entry.range.end();
    }
    // The pieces touch and their last end is the whole length, so the joined string has no
    // separators between cells.
    EXPECT_EQ(sheet->stringLength(), uint64_t(next));
    // An index at the length finds nothing.
    PLTextRange untouched { 99, 99 };
    EXPECT_TRUE(sheet->stringAtIndex(uint64_t(next), &untouched, nullptr).isNull());
    // The range still holds 99, 99: a miss leaves the caller's variable unwritten.
    EXPECT_EQ(untouched, (PLTextRange { 99, 99 }));
    EXPECT_TRUE(sheet->rectsForCharacterRange({ next, 1 }).empty());

    // Setting the field's text starts the search as typing does. The capitals find "Design",
    // "Review design" and "Designate", so case is ignored.
    finder()->findBar()->searchField()->setText(QStringLiteral("DESIGN"));
    EXPECT_EQ(cellsOfMatches(), (QList<QPair<uint64_t, uint64_t>> { { 0, name }, { 2, name }, { 4, name } }));
    EXPECT_EQ(finder()->currentMatch(), 0);
    EXPECT_EQ(finder()->findBar()->countLabel()->text(), QStringLiteral("3 matches"));
    ASSERT_TRUE(finder()->overlay());
    EXPECT_TRUE(finder()->overlay()->isVisible());
    EXPECT_FALSE(sheet->rectsForCharacterRange(finder()->matches()[0]).empty());
    EXPECT_EQ(finder()->visibleMatches().size(), 3u);

    // Next and previous wrap at the ends.
    for (int expected : { 1, 2, 0 }) {
        sheet->performTextFinderAction(PLTextFinder::NextMatch);
        EXPECT_EQ(finder()->currentMatch(), expected);
    }
    // The loop ended on match 0, so one step back wraps to the last of the three, index 2.
    sheet->performTextFinderAction(PLTextFinder::PreviousMatch);
    EXPECT_EQ(finder()->currentMatch(), 2);

    finder()->findBar()->searchField()->setText(QStringLiteral("nothing like it"));
    EXPECT_TRUE(finder()->matches().empty());
    EXPECT_EQ(finder()->findBar()->countLabel()->text(), QStringLiteral("Not found"));
}

TEST_F(TableViewFind, NoMatchRunsAcrossTwoCellsAndAnEditIsFoundByTheNextSearch)
{
    sheet->performTextFinderAction(PLTextFinder::ShowFindInterface);
    // "Design" is followed by the next cell's text in the joined string, never matched across.
    const PLTextFinderIndexEntry& first = sheet->textFinderIndex().entries().front();
    // Both names refer to entries inside the index, so they are read only before the reload
    // further down.
    const PLTextFinderIndexEntry& second = sheet->textFinderIndex().entries()[1];
    // The last character of one cell and the first of the next stand side by side in the joined
    // string, so a plain search of that string would report a match at first.range.end() - 1. The
    // same two characters may still occur inside a cell, so only that position is ruled out.
    const QString across = first.string.right(1) + second.string.left(1);
    finder()->setSearchString(across);
    for (const PLTextRange& match : finder()->matches())
        EXPECT_NE(match.location, first.range.end() - 1);

    // Searched before the text exists, so the string is already set when the edit comes.
    finder()->setSearchString(QStringLiteral("Launch"));
    EXPECT_TRUE(finder()->matches().empty());
    const uint64_t length = sheet->stringLength();
    task(3)->setValue(QStringLiteral("Launch"), QStringLiteral("PLTaskName"), true, true, {});
    sheet->reloadData();
    // "Ship" has 4 characters and "Launch" 6, so the joined string grows by 2. The search string
    // is not set again: after the reload the matches already include row 3.
    EXPECT_EQ(sheet->stringLength(), length + 2);
    EXPECT_EQ(cellsOfMatches(), (QList<QPair<uint64_t, uint64_t>> { { 3, name } }));
}

TEST_F(TableViewFind, EscapeClosesTheBarAndGoesNoFurther)
{
    sheet->performTextFinderAction(PLTextFinder::ShowFindInterface);
    finder()->setSearchString(QStringLiteral("ship"));
    // Row 1 is not the row of the match, so a selection moved by closing the bar would be noticed.
    sheet->selectRowsForTest(PLIndexSet(1));
    EXPECT_TRUE(sheet->validateTextFinderAction(PLTextFinder::HideFindInterface));
    // The key goes to the sheet, not to the bar's field, so the sheet itself has to pass Escape on
    // to the open bar.
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_FALSE(finder()->isFindBarVisible());
    EXPECT_FALSE(scrollView.isFindBarVisible());
    EXPECT_FALSE(finder()->overlay() && finder()->overlay()->isVisible());
    // The selection was left alone.
    EXPECT_EQ(sheet->selectedRows(), PLIndexSet(1));
    EXPECT_FALSE(sheet->validateTextFinderAction(PLTextFinder::HideFindInterface));
}

// Return in the bar (and next, previous) goes to the match: its cell becomes the sheet's selected cell, so
// that the keyboard is on the found row once the bar closes. Typing only lights the matches.
TEST_F(TableViewFind, GoingToAMatchSelectsItsCell)
{
    // selectCellAtRow() takes the row first, while PLGridCoord below holds the column first.
    sheet->selectCellAtRow(1, int64_t(name), false);
    sheet->performTextFinderAction(PLTextFinder::ShowFindInterface);
    QLineEdit* field = finder()->findBar()->searchField();
    QTest::keyClicks(field, QStringLiteral("ship"));
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { int64_t(name), 1 })) << "typing leaves the selection";
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { int64_t(name), 3 }));
    EXPECT_EQ(sheet->selectedEntries(), PLIndexSet(3));

    field->setText(QStringLiteral("design"));
    // The new text made row 0 the current match without selecting it, so the step goes to the
    // second match, row 2, and the step back to row 0.
    sheet->performTextFinderAction(PLTextFinder::NextMatch);
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { int64_t(name), 2 }));
    sheet->performTextFinderAction(PLTextFinder::PreviousMatch);
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { int64_t(name), 0 }));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(finder()->isFindBarVisible());
    EXPECT_EQ(sheet->focusedCell(), (PLGridCoord { int64_t(name), 0 }));
}
