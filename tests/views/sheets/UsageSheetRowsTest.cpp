/*
 * Checks the row map of a usage sheet, in which each owner row is followed by the rows of its
 * assignments. Sheet rows count both kinds while project rows count owners only, and most tests
 * convert between the two, for single rows, selections and insert positions. The fixture's
 * layout() builds a map from assignment counts and hands out entries in row order, so entry(n) is
 * the entry on row n.
 */
#include "document/PLDocument.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "views/sheets/PLUsageSheetRows.h"

#include <gtest/gtest.h>

namespace {

using Kind = PLUsageSheetRows::Kind;

/// Entries to fill rows with; the rows only tell them apart.
class UsageSheetRowsTest : public ::testing::Test
{
protected:
    // Creates tasks up to index i on first use and answers the same pointer from then on. The
    // vector holds shared pointers, so the tasks stay where they are when it grows and the raw
    // pointers in the rows stay valid.
    const PLEntry* entry(int i)
    {
        while (int(m_entries.size()) <= i)
            m_entries.push_back(PLTask::taskWithProject(m_document.project()));
        return m_entries[size_t(i)].get();
    }
    /// Owners with their number of assignments: {2, 0} is owner, assignment, assignment, owner.
    PLUsageSheetRows layout(std::initializer_list<int> assignments, uint64_t lowerBound = 0)
    {
        PLUsageSheetRows rows;
        // The lower bound is set before rows are appended; with 1, row 0 is the project summary,
        // which is never answered as a prior owner or an insert position.
        rows.clear(lowerBound);
        // Runs on across owners and assignments: { 2, 0 } puts entries 0 to 3 on rows 0 to 3.
        int next = 0;
        for (int count : assignments) {
            rows.appendOwner(entry(next++));
            for (int i = 0; i < count; ++i)
                rows.appendAssignment(entry(next++));
        }
        return rows;
    }

    PLDocument m_document;
    // Declared after the document, so the fixture releases its tasks before the document is
    // destroyed.
    std::vector<std::shared_ptr<PLTask>> m_entries;
};

TEST_F(UsageSheetRowsTest, RowsAndConversionsOfATaskWithTwoAssignments)
{
    const PLUsageSheetRows rows = layout({ 2, 0 });
    EXPECT_EQ(rows.entryCount(), 4u);
    EXPECT_EQ(rows.ownerCount(), 2u);
    const Kind kinds[] = { Kind::Owner, Kind::Assignment, Kind::Assignment, Kind::Owner, Kind::Empty };
    for (uint64_t row = 0; row < 5; ++row)
        EXPECT_EQ(rows.kindOfRow(row), kinds[row]) << row;

    struct Case
    {
        uint64_t row, projectRow, nextRow, nextProjectRow, priorRow, priorProjectRow;
    };
    // An owner row answers itself in both directions. Row 1 is an assignment of the owner on row
    // 0, so its next owner is on row 3 (project row 1) and its prior owner is on row 0; it has no
    // project row itself.
    const Case cases[] = {
        { 0, 0, 0, 0, 0, 0 },
        { 1, PLNotFound, 3, 1, 0, 0 },
        { 2, PLNotFound, 3, 1, 0, 0 },
        { 3, 1, 3, 1, 3, 1 },
        // Past the entries every conversion answers the row as it is.
        { 4, PLNotFound, 4, 4, 4, 4 },
        { 50, PLNotFound, 50, 50, 50, 50 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rows.projectRowOfRow(c.row), c.projectRow) << c.row;
        EXPECT_EQ(rows.nextOwnerRow(c.row), c.nextRow) << c.row;
        EXPECT_EQ(rows.nextOwnerProjectRow(c.row), c.nextProjectRow) << c.row;
        EXPECT_EQ(rows.priorOwnerRow(c.row), c.priorRow) << c.row;
        EXPECT_EQ(rows.priorOwnerProjectRow(c.row), c.priorProjectRow) << c.row;
    }
    EXPECT_EQ(rows.rowOfEntry(entry(2)), 2u);
    EXPECT_EQ(rows.rowOfEntry(entry(3)), 3u);
    // Asking for entry 9 creates tasks that were never given to a row.
    EXPECT_EQ(rows.rowOfEntry(entry(9)), PLNotFound);
    EXPECT_EQ(rows.sheetRowOfProjectRow(1), 3u);
    EXPECT_EQ(rows.sheetRowOfProjectRow(2), PLNotFound);
}

TEST_F(UsageSheetRowsTest, TrailingAssignmentsHaveNoNextOwner)
{
    const PLUsageSheetRows rows = layout({ 0, 2 });
    // Rows are owner, owner, assignment, assignment. With no owner behind row 2, the answers are
    // one past the end, 4 and 2, and not PLNotFound.
    EXPECT_EQ(rows.nextOwnerRow(2), rows.entryCount());
    EXPECT_EQ(rows.nextOwnerProjectRow(2), rows.ownerCount());
    EXPECT_EQ(rows.priorOwnerRow(3), 1u);
    EXPECT_EQ(rows.priorOwnerProjectRow(3), 1u);
}

TEST_F(UsageSheetRowsTest, TheSummaryRowIsNeverAPriorOwner)
{
    // Row 0 the project summary with one assignment, then a task with one.
    const PLUsageSheetRows rows = layout({ 1, 1 }, 1);
    // Rows 0 and 1 would lead to the summary on row 0, but the lower bound raises the answer to 1,
    // even though row 1 is an assignment.
    const uint64_t priorRows[] = { 1, 1, 2, 2 };
    const uint64_t priorProjectRows[] = { 1, 1, 1, 1 };
    for (uint64_t row = 0; row < 4; ++row) {
        EXPECT_EQ(rows.priorOwnerRow(row), priorRows[row]) << row;
        EXPECT_EQ(rows.priorOwnerProjectRow(row), priorProjectRows[row]) << row;
    }
}

TEST_F(UsageSheetRowsTest, SelectionsConvertByKind)
{
    const PLUsageSheetRows rows = layout({ 2, 0, 1 });
    // Rows: 0 owner, 1-2 assignments, 3 owner, 4 owner, 5 assignment.
    const PLIndexSet selected { 1, 3, 5, 7 };
    // Row 7 lies past the six entries and drops out, rows 1 and 5 are assignments, so only row 3
    // remains: the second owner, project row 1.
    EXPECT_EQ(rows.projectRowsOfRows(selected), PLIndexSet(1));
    EXPECT_EQ(rows.rowsOfKind(selected, Kind::Assignment), (PLIndexSet { 1, 5 }));
    EXPECT_EQ(rows.rowsOfKind(selected, Kind::Owner), PLIndexSet(3));
    EXPECT_EQ(rows.projectRowsOfRows(PLIndexSet { 0, 1, 2, 3, 4, 5 }), (PLIndexSet { 0, 1, 2 }));
    // The owners stand on rows 0, 3 and 4, so project row 2 is sheet row 4.
    EXPECT_EQ(rows.sheetRowsOfProjectRows(PLIndexSet { 0, 2 }), (PLIndexSet { 0, 4 }));
}

// What a command acts on: whole rows first, then the rows of selected cells, and else the entry the chart beside
// the sheet chose (a right click there selects no row or cell of the sheet, yet its menu offers the commands).
TEST_F(UsageSheetRowsTest, TheRowsASelectionCovers)
{
    const PLUsageSheetRows rows = layout({ 2, 0 }); // owner, assignment, assignment, owner
    const uint64_t columns = 3;
    const auto span = [](uint64_t location, uint64_t length) {
        PLIndexSet set;
        set.addRange(location, length);
        return set;
    };
    struct Case
    {
        const char* what;
        PLIndexSet rows, cells, chosenBeside, covered;
    };
    // Cells are numbered row by row: with three columns, cell 5 ends row 1 and cell 6 begins row
    // 2. Cell 30 is on row 10, past the entries, and yields nothing; a cell selection, even one
    // that covers no entry, keeps the choice beside the sheet from being used.
    const Case cases[] = {
        { "whole rows", PLIndexSet(1), PLIndexSet(0), PLIndexSet(3), PLIndexSet(1) },
        { "cells of two rows", {}, span(5, 2), PLIndexSet(3), span(1, 2) },
        { "cells past the entries", {}, PLIndexSet(30), PLIndexSet(3), {} },
        { "chosen beside the sheet", {}, {}, PLIndexSet(3), PLIndexSet(3) },
        { "chosen beside, past the entries", {}, {}, PLIndexSet(9), {} },
        { "nothing", {}, {}, {}, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(rows.rowsOfSelection(c.rows, c.cells, columns, c.chosenBeside), c.covered) << c.what;
    // Without columns a cell number cannot be divided into a row, so the answer is empty.
    EXPECT_EQ(rows.rowsOfSelection({}, PLIndexSet(4), 0, PLIndexSet(3)), PLIndexSet()) << "no columns";
}

TEST_F(UsageSheetRowsTest, WhereANewOwnerGoes)
{
    // Rows: 0 owner A, 1 assignment of A, 2 owner B, 3 assignment of B, 4 owner C; 5 the first empty row.
    const PLUsageSheetRows rows = layout({ 1, 1, 0 });
    struct Case
    {
        const char* name;
        PLIndexSet selected;
        uint64_t cell;
        bool below;
        // The project row counts owners, and `fill` is the number of empty owners to add before
        // it.
        uint64_t projectRow, fill;
        bool edits;
    };
    // A cell is given here by its row. Row 7 is two past the first empty row 5, so two owners are
    // filled in behind the existing three and the new one becomes project row 5. A cell among the
    // entries does not steer the position; only selected rows do.
    const Case cases[] = {
        { "nothing selected appends", {}, PLNotFound, false, 3, 0, false },
        { "an owner row: before it", PLIndexSet(2), PLNotFound, false, 1, 0, true },
        { "an owner row below: after its assignments", PLIndexSet(2), PLNotFound, true, 2, 0, true },
        { "an assignment row: before its owner", PLIndexSet(3), PLNotFound, false, 1, 0, true },
        { "an assignment row below: before the next owner", PLIndexSet(1), PLNotFound, true, 1, 0, true },
        { "below the last owner appends", PLIndexSet(4), PLNotFound, true, 3, 0, true },
        { "a cell among the entries appends", {}, 1, false, 3, 0, true },
        { "a cell in the first empty row appends", {}, 5, false, 3, 0, true },
        { "a cell in the third empty row fills two", {}, 7, false, 5, 2, true },
    };
    for (const Case& c : cases) {
        const PLUsageSheetRows::InsertPosition position = rows.insertPosition(c.selected, c.cell, c.below);
        EXPECT_EQ(position.projectRow, c.projectRow) << c.name;
        EXPECT_EQ(position.fillCount, c.fill) << c.name;
        EXPECT_EQ(position.edits, c.edits) << c.name;
    }
    // With the summary row shown, nothing goes above it.
    const PLUsageSheetRows summary = layout({ 0, 0 }, 1);
    // Going before row 0 would give project row 0; the lower bound makes it 1.
    EXPECT_EQ(summary.insertPosition(PLIndexSet(0), PLNotFound, false).projectRow, 1u);
}

} // namespace
