/*
 * Holds the decisions behind the resource commands: which type a command creates, where a new
 * resource goes, how a paste reads the clipboard, and whether a command is enabled. The caller
 * gathers the facts into a State or passes plain values, and the functions answer from those
 * alone. Only insertRow can change anything, since it may add rows through PLResourceSheetRows.
 * The validate function relies on pasteKindForFormats, so Paste is judged by the first kind that
 * matches the clipboard.
 */
#include "views/sheets/PLResourceCommandRules.h"

#include "model/entries/PLModelTypes.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "views/sheets/PLResourceSheetRows.h"

namespace PLResourceCommandRules {

int32_t resourceTypeOfCommand(PLCommandId command)
{
    switch (command) {
    case PLCommandId::CreateNewWorkResource:
    case PLCommandId::CreateItem:
        return int32_t(PLResourceType::Work);
    case PLCommandId::CreateNewMaterialResource:
        return int32_t(PLResourceType::Material);
    case PLCommandId::CreateNewCostResource:
        return int32_t(PLResourceType::Cost);
    default:
        return -1;
    }
}

// Selected entry rows lie below the entry count, so only a selected cell in the empty area can
// lead past the end. With 5 resources, a cell in row 8 and below set, row becomes 9 and
// addEntries(4, 5) fills rows 5 to 8. The caller must still create the resource at the returned
// row.
uint64_t insertRow(PLResourceSheetRows& rows, bool below)
{
    const uint64_t count = rows.entryCount();
    const PLIndexSet selected = rows.selectedEntryRows();
    uint64_t row = count;
    if (!selected.isEmpty()) {
        row = selected.lastIndex() + (below ? 1 : 0);
    } else if (const uint64_t cellRow = rows.firstSelectedCellRow(); cellRow != PLNotFound) {
        row = cellRow + (below ? 1 : 0);
    }
    if (row > count)
        rows.addEntries(row - count, count);
    return row;
}

// Tags are one-based: 3 gives index 2 and "PLResourceCost|asc", while 4 or a negative tag fails
// the range check.
QString sortKeyForTag(int64_t tag)
{
    static const char* const columns[] = { "PLResourceId", "PLResourceName", "PLResourceCost" };
    const int64_t index = (tag == 0 ? 1 : tag) - 1;
    if (index < 0 || index >= 3)
        return {};
    return QStringLiteral("%1|asc").arg(QString::fromLatin1(columns[index]));
}

bool pastesBelow(int64_t tag, bool optionAlone)
{
    return tag == 1 || (tag == 0 && optionAlone);
}

// A clipboard may offer several formats at once, so the order decides: cell values together with
// plain text paste as cell values, and text is taken only when none of the three others is
// present.
PasteKind pasteKindForFormats(const QStringList& formats)
{
    if (formats.contains(PLResourcePBoardType))
        return PasteKind::Resources;
    if (formats.contains(PLGridColumnValuesPBoardType))
        return PasteKind::ColumnValues;
    if (formats.contains(PLGridCellValuesPBoardType))
        return PasteKind::CellValues;
    if (formats.contains(QStringLiteral("text/plain")) || formats.contains(QStringLiteral("text/tab-separated-values")))
        return PasteKind::Text;
    return PasteKind::None;
}

// The order of the checks carries meaning. A window sheet disables every command, even those
// otherwise left to the grid; Cut, Copy and Paste are settled before the editing test, so an open
// cell editor does not turn them off there.
std::optional<bool> validate(PLCommandId command, const State& state)
{
    using Id = PLCommandId;
    if (state.windowShowsSheet)
        return false;
    switch (command) {
    case Id::Cut:
        return false;
    case Id::Copy:
        return (state.usageSheet ? state.selectionHoldsResource : state.selectedRows > 0) || state.columnsSelected;
    case Id::Paste:
        // Copy and paste read the clipboard's cached formats, also while a cell is edited.
        switch (pasteKindForFormats(state.clipboardFormats)) {
        case PasteKind::Resources:
            // A copy of resources pastes only while the copy buffer holds it.
            return state.copiedEntriesAreResources;
        case PasteKind::ColumnValues:
            return !state.usageSheet && state.copiedEntriesAreResources;
        case PasteKind::CellValues:
            return state.copiedEntriesAreResources;
        case PasteKind::Text:
            return state.textPasteAvailable;
        case PasteKind::None:
            return false;
        }
        return false;
    default:
        break;
    }
    // An edit ends before any other command runs; only the editor's own commands wait for it.
    if (state.editing && PLCommands::isTextEditingCommand(command))
        return false;
    const uint64_t rows = state.selectedRows;
    switch (command) {
    case Id::DeleteItem:
        return state.usageSheet ? state.selectionHoldsResource : rows > 0;
    case Id::EditItem:
        return rows > 0;
    case Id::ShowPrintPreview:
        return true;
    case Id::ClearNotes:
        // Only the first row's notes are known, so with two or more rows the command stays enabled
        // whether or not there are notes to clear.
        return rows > 1 || (rows == 1 && state.firstHasNotes);
    case Id::EditNotes:
    case Id::EntryAssignImage:
        return rows == 1;
    case Id::EntryRemoveImage:
        return rows > 1 || (rows == 1 && state.firstHasImage);
    case Id::EntrySaveImage:
        return rows > 0 && state.firstHasImage;
    case Id::CreateNewEmptyLine:
        return false;
    case Id::CreateNewWorkResource:
    case Id::CreateNewMaterialResource:
    case Id::CreateNewCostResource:
    case Id::CreateItem:
    case Id::FormatView:
        return true;
    default:
        // No value differs from false: the grid then decides, whereas false disables the command.
        return std::nullopt;
    }
}

} // namespace PLResourceCommandRules
