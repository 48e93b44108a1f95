#include "model/exchange/PLPasteboardTypes.h"
#include "views/sheets/PLResourceCommandRules.h"
#include "views/sheets/PLResourceSheetRows.h"

#include <gtest/gtest.h>

namespace {

/// Rows of a sheet with `entries` resources; it records the work resources it is asked to add.
class ResourceRuleRows : public PLResourceSheetRows
{
public:
    uint64_t entryCount() const override { return entries; }
    PLIndexSet selectedEntryRows() const override { return selected; }
    uint64_t firstSelectedCellRow() const override { return cellRow; }
    void addEntries(uint64_t count, uint64_t row) override
    {
        added.append({ count, row });
        // The count grows with each addition, as rows asked for later expect to see it.
        entries += count;
    }
    PLResource* resourceAtRow(uint64_t) const override { return nullptr; }

    uint64_t entries = 2;
    PLIndexSet selected;
    // No cell is selected until a test sets a row.
    uint64_t cellRow = PLNotFound;
    QList<std::pair<uint64_t, uint64_t>> added;
};

} // namespace

TEST(ResourceCommandRules, InsertRowFillsTheGapBeforeANewResource)
{
    struct Case
    {
        const char* name;
        uint64_t entries;
        PLIndexSet selected;
        uint64_t cellRow;
        bool below;
        uint64_t row;
        uint64_t gap;
    };
    // Two resources take rows 0 and 1, so row 2 is the first empty one. Inserting below a cell in
    // row 2 gives row 3, and the gap is 3 - 2 = 1. Inserting at a cell in row 5 gives row 5, and
    // rows 2, 3 and 4 have to be filled, a gap of 3.
    const Case cases[] = {
        { "a new project: row 0", 0, {}, PLNotFound, false, 0, 0 },
        { "nothing selected: after the last resource", 2, {}, PLNotFound, false, 2, 0 },
        { "the last resource, below: the new last row", 2, PLIndexSet(1), PLNotFound, true, 2, 0 },
        { "the first resource, above", 2, PLIndexSet(0), PLNotFound, false, 0, 0 },
        // A cell of the first empty row, below: one work resource fills that row, the new one goes after it.
        { "a cell in the first empty row, below", 2, {}, 2, true, 3, 1 },
        { "a cell in the fourth empty row", 2, {}, 5, false, 5, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResourceRuleRows rows;
        rows.entries = c.entries;
        rows.selected = c.selected;
        rows.cellRow = c.cellRow;
        // The call does more than return a row: it also adds the resources that close the gap.
        EXPECT_EQ(PLResourceCommandRules::insertRow(rows, c.below), c.row);
        if (c.gap == 0) {
            EXPECT_TRUE(rows.added.isEmpty());
        } else {
            // The whole gap is filled by one request. It starts at the old number of resources, so
            // the comparison uses the case's count and not the one that has grown since.
            ASSERT_EQ(rows.added.size(), 1);
            EXPECT_EQ(rows.added[0], std::make_pair(c.gap, c.entries));
        }
    }
}

TEST(ResourceCommandRules, SortKeysAndTypesOfTheCommands)
{
    // Tags 0 and 1 both sort by the identifier; tags outside 0 to 3 give an empty key.
    EXPECT_EQ(PLResourceCommandRules::sortKeyForTag(0), QStringLiteral("PLResourceId|asc"));
    EXPECT_EQ(PLResourceCommandRules::sortKeyForTag(1), QStringLiteral("PLResourceId|asc"));
    EXPECT_EQ(PLResourceCommandRules::sortKeyForTag(2), QStringLiteral("PLResourceName|asc"));
    EXPECT_EQ(PLResourceCommandRules::sortKeyForTag(3), QStringLiteral("PLResourceCost|asc"));
    EXPECT_TRUE(PLResourceCommandRules::sortKeyForTag(4).isEmpty());
    EXPECT_TRUE(PLResourceCommandRules::sortKeyForTag(-1).isEmpty());

    using Id = PLCommandId;
    // Work is 1, material 0 and cost 2, so 0 is a valid type and only -1 says that the command
    // creates nothing. The general create command makes a work resource.
    EXPECT_EQ(PLResourceCommandRules::resourceTypeOfCommand(Id::CreateNewWorkResource), 1);
    EXPECT_EQ(PLResourceCommandRules::resourceTypeOfCommand(Id::CreateNewMaterialResource), 0);
    EXPECT_EQ(PLResourceCommandRules::resourceTypeOfCommand(Id::CreateNewCostResource), 2);
    EXPECT_EQ(PLResourceCommandRules::resourceTypeOfCommand(Id::CreateItem), 1);
    EXPECT_EQ(PLResourceCommandRules::resourceTypeOfCommand(Id::DeleteItem), -1);

    // A first argument of 1 pastes below even when the flag is false, 0 follows the flag, and 2
    // does not paste below even when it is true.
    EXPECT_TRUE(PLResourceCommandRules::pastesBelow(1, false));
    EXPECT_TRUE(PLResourceCommandRules::pastesBelow(0, true));
    EXPECT_FALSE(PLResourceCommandRules::pastesBelow(0, false));
    EXPECT_FALSE(PLResourceCommandRules::pastesBelow(2, true));
}

TEST(ResourceCommandRules, ValidationInTheOrderOfItsTests)
{
    using Id = PLCommandId;
    using State = PLResourceCommandRules::State;
    const auto rule = [](Id command, const State& state) { return PLResourceCommandRules::validate(command, state); };
    // Each state is a copy of an earlier one with a few fields changed, so it inherits the rest:
    // the editing state and the one with a sheet both have two selected rows that hold a resource.
    State none;
    State one = none;
    one.selectedRows = 1;
    one.selectionHoldsResource = true;
    State oneWithNotes = one;
    oneWithNotes.firstHasNotes = true;
    State two = one;
    two.selectedRows = 2;
    State editing = two;
    // The clipboard is filled too, so paste can be enabled during an edit while delete, with the
    // same rows, is not.
    editing.editing = true;
    editing.clipboardFormats = { PLResourcePBoardType };
    editing.copiedEntriesAreResources = true;
    State sheetShown = two;
    sheetShown.windowShowsSheet = true;

    struct Case
    {
        const char* name;
        Id command;
        State state;
        // Without a value the rule leaves the command to the grid, which is not the same as
        // disabling it.
        std::optional<bool> enabled;
    };
    // Pairs of cases differ in one condition. Clearing notes looks at the notes only when a single
    // row is selected; with two rows it is enabled regardless. Saving an image still depends on
    // the first row when two are selected. A sheet on the window disables even creating, which
    // otherwise needs no selection.
    const Case cases[] = {
        { "cut never", Id::Cut, two, false },
        { "copy with a row", Id::Copy, one, true },
        { "copy without a selection", Id::Copy, none, false },
        { "copy while editing", Id::Copy, editing, true },
        { "paste of copied resources while editing", Id::Paste, editing, true },
        { "delete while editing", Id::DeleteItem, editing, false },
        { "a command that ends the edit first", Id::ClearNotes, editing, true },
        { "a sheet on the window stops all", Id::CreateNewWorkResource, sheetShown, false },
        { "clear notes: one row without notes", Id::ClearNotes, one, false },
        { "clear notes: one row with notes", Id::ClearNotes, oneWithNotes, true },
        { "clear notes: two rows whatever their notes", Id::ClearNotes, two, true },
        { "edit notes: exactly one row", Id::EditNotes, two, false },
        { "assign image: one row", Id::EntryAssignImage, one, true },
        { "remove image: one row without", Id::EntryRemoveImage, one, false },
        { "remove image: two rows", Id::EntryRemoveImage, two, true },
        { "save image: first has none", Id::EntrySaveImage, two, false },
        { "create without a selection", Id::CreateNewCostResource, none, true },
        { "empty lines never", Id::CreateNewEmptyLine, none, false },
        { "delete needs a row", Id::DeleteItem, none, false },
        { "edit with a row", Id::EditItem, one, true },
        { "anything else is the grid's", Id::FitHeightsOfAllRows, one, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares optional values, so an undecided answer does not pass for a disabled one.
        EXPECT_EQ(rule(c.command, c.state), c.enabled);
    }
}

TEST(ResourceCommandRules, PasteFollowsTheClipboardAndTheCopyBuffer)
{
    using State = PLResourceCommandRules::State;
    // Builds a state from the four things paste depends on here. An undecided answer counts as not
    // enabled.
    const auto paste = [](QStringList formats, bool copiedResources, bool usage, bool text) {
        State state;
        state.clipboardFormats = std::move(formats);
        state.copiedEntriesAreResources = copiedResources;
        state.usageSheet = usage;
        state.textPasteAvailable = text;
        return PLResourceCommandRules::validate(PLCommandId::Paste, state).value_or(false);
    };
    EXPECT_TRUE(paste({ PLResourcePBoardType }, true, false, false));
    // References of an old copy or another program: no resources in the copy buffer.
    EXPECT_FALSE(paste({ PLResourcePBoardType }, false, false, false));
    // Column values are accepted on the resource sheet but refused on the usage sheet, with the
    // same copied resources.
    EXPECT_TRUE(paste({ PLGridColumnValuesPBoardType }, true, false, false));
    EXPECT_FALSE(paste({ PLGridColumnValuesPBoardType }, true, true, false));
    // Cell values are refused without copied resources and accepted with them, even on the usage
    // sheet.
    EXPECT_FALSE(paste({ PLGridCellValuesPBoardType }, false, false, false));
    EXPECT_TRUE(paste({ PLGridCellValuesPBoardType }, true, true, false));
    // Plain text needs both the format on the clipboard and a sheet that can take text; the last
    // check shows that the flag alone is not enough when the clipboard is empty.
    EXPECT_FALSE(paste({ QStringLiteral("text/plain") }, false, false, false));
    EXPECT_TRUE(paste({ QStringLiteral("text/plain") }, false, false, true));
    EXPECT_FALSE(paste({}, true, false, true));
}
