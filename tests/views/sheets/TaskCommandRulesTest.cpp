/*
 * Checks the rules behind the task commands against tables of inputs and expected answers: where a
 * new task goes, when it goes below, how far a move shifts a task, and which sort key a tag
 * selects. The rules see a sheet only as a PLTaskSheetRows, so RuleRows takes the place of a view.
 * Finding the insert row can also change the sheet, because empty tasks may have to be added
 * first.
 */
#include "views/sheets/PLTaskCommandRules.h"
#include "views/sheets/PLTaskSheetRows.h"

#include <gtest/gtest.h>

namespace {

/// Rows of a sheet with `entries` tasks; it records the empty tasks it is asked to add.
class RuleRows : public PLTaskSheetRows
{
public:
    uint64_t entryCount() const override { return entries; }
    PLIndexSet selectedEntryRows() const override { return selected; }
    uint64_t firstSelectedCellRow() const override { return cellRow; }
    bool showsProjectSummary() const override { return summary; }
    // Grows the count as well as recording the call, so a rule that reads entryCount() afterwards
    // sees the added tasks.
    void addEntries(uint64_t count, uint64_t row) override
    {
        added.append({ count, row });
        entries += count;
    }

    uint64_t entries = 5;
    PLIndexSet selected;
    uint64_t cellRow = PLNotFound;
    bool summary = false;
    QList<std::pair<uint64_t, uint64_t>> added;
};

} // namespace

TEST(TaskCommandRules, InsertRow)
{
    struct Case
    {
        const char* name;
        PLIndexSet selected;
        uint64_t cellRow;
        bool summary;
        bool below;
        uint64_t row;
        // Empty tasks that must be added before the insertion; 0 means addEntries must not be
        // called at all.
        uint64_t gap;
    };
    PLIndexSet twoAndThree;
    twoAndThree.add(2);
    twoAndThree.add(3);
    const Case cases[] = {
        { "row 3 above", PLIndexSet(3), PLNotFound, false, false, 3, 0 },
        { "row 3 below", PLIndexSet(3), PLNotFound, false, true, 4, 0 },
        { "the last selected row counts", twoAndThree, PLNotFound, false, false, 3, 0 },
        { "nothing selected: after the last task", {}, PLNotFound, false, false, 5, 0 },
        { "nothing selected, below: no shift", {}, PLNotFound, false, true, 5, 0 },
        { "the summary row alone", PLIndexSet(0), PLNotFound, true, false, 1, 0 },
        { "row 0 without the summary row", PLIndexSet(0), PLNotFound, false, false, 0, 0 },
        { "a cell in the second row", {}, 1, false, true, 2, 0 },
        // The third empty row below five tasks is row 7: two empty tasks come first.
        { "a cell in the third empty row", {}, 7, false, false, 7, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, since a filled gap raises the entry count and would shift the
        // rows the next case expects.
        RuleRows rows;
        rows.selected = c.selected;
        rows.cellRow = c.cellRow;
        rows.summary = c.summary;
        EXPECT_EQ(PLTaskCommandRules::insertRow(rows, c.below), c.row);
        if (c.gap == 0) {
            EXPECT_TRUE(rows.added.isEmpty());
        } else {
            // An assertion, because first() needs a list that is not empty.
            ASSERT_EQ(rows.added.size(), 1);
            EXPECT_EQ(rows.added.first().first, c.gap);
            // The fill starts right behind the five tasks: two empty tasks take rows 5 and 6,
            // which leaves row 7 for the new one.
            EXPECT_EQ(rows.added.first().second, 5u);
        }
    }
}

TEST(TaskCommandRules, BelowIsTheAlternateOrOptionAloneForTheNewItemCommand)
{
    // A first argument of 1 is enough alone; the third flag counts only together with the second.
    EXPECT_TRUE(PLTaskCommandRules::insertsBelow(1, false, false));
    EXPECT_FALSE(PLTaskCommandRules::insertsBelow(0, true, false));
    EXPECT_TRUE(PLTaskCommandRules::insertsBelow(0, true, true));
    EXPECT_FALSE(PLTaskCommandRules::insertsBelow(0, false, true));
}

TEST(TaskCommandRules, SpansFollowTheProjectsDayAndWeek)
{
    using Id = PLCommandId;
    struct Case
    {
        PLCommandId command;
        int64_t day;
        int64_t week;
        int64_t minutes;
    };
    // The week length is taken as given, not as five days: -4 * 2000 is -8000 although five days
    // of 480 would make 2400. A move without a fixed span answers 0.
    const Case cases[] = {
        { Id::TasksMoveForwardOneWeek, 480, 2400, 2400 },
        { Id::TasksMoveBackOneDay, 420, 2100, -420 },
        { Id::TasksMoveForwardOneDay, 420, 2100, 420 },
        { Id::TasksMoveForwardFourWeeks, 480, 2400, 9600 },
        { Id::TasksMoveBackFourWeeks, 480, 2000, -8000 },
        { Id::TasksMoveBackOneWeek, 480, 2400, -2400 },
        { Id::TasksMoveForward, 480, 2400, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PLTaskCommandRules::moveSpanMinutes(c.command, c.day, c.week), c.minutes)
            << PLCommands::spelling(c.command).toString().toStdString();
}

TEST(TaskCommandRules, SortKeysByTag)
{
    EXPECT_EQ(PLTaskCommandRules::sortKeyForTag(4), QStringLiteral("PLTaskFinish|asc"));
    EXPECT_EQ(PLTaskCommandRules::sortKeyForTag(0), QStringLiteral("PLTaskId|asc"));
    EXPECT_EQ(PLTaskCommandRules::sortKeyForTag(6), QStringLiteral("PLTaskCost|asc"));
    EXPECT_EQ(PLTaskCommandRules::sortKeyForTag(7), QString());
    EXPECT_EQ(PLTaskCommandRules::sortKeyForTag(-1), QString());
}
