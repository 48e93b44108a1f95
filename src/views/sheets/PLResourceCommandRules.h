#pragma once

#include "platform/PLCommandId.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class PLResourceSheetRows;

/// The plain rules of the resource commands of the resource sheets: where a new resource goes, which column a
/// sort item sorts by, how a paste reads its mode, and when each command is enabled.
namespace PLResourceCommandRules {

/// The resource type a create command makes (work for the new-item command); -1 for any other command.
int32_t resourceTypeOfCommand(PLCommandId command);

/// The row of a new resource: the last selected row (the one after it when below), else the first selected
/// cell's row (the same), else the end of the resources. A row past the resources has the gap filled with
/// work resources first.
uint64_t insertRow(PLResourceSheetRows& rows, bool below);

/// The sort key of a sort item's tag ("PLResourceName|asc"); tag 0 counts as 1, above 3 there is none (empty).
QString sortKeyForTag(int64_t tag);

/// Whether a paste goes below the selection: the "PasteBelow" item (tag 1), or the plain item with Option
/// held alone.
bool pastesBelow(int64_t tag, bool optionAlone);

/// What a paste takes from the clipboard, in the order tried.
enum class PasteKind { None, Resources, ColumnValues, CellValues, Text };
PasteKind pasteKindForFormats(const QStringList& formats);

/// What the enabling rules read of a resource sheet, its window and the clipboard.
struct State
{
    /// The window shows a sheet (a window-modal dialog).
    bool windowShowsSheet = false;
    bool editing = false;
    /// The resource usage sheet, whose rows hold assignments too.
    bool usageSheet = false;
    /// The selected rows that hold entries.
    uint64_t selectedRows = 0;
    /// A selected row holds a resource (in the resource sheet, every selected entry row does).
    bool selectionHoldsResource = false;
    /// Whole columns are selected.
    bool columnsSelected = false;
    /// The entry of the first selected row has notes / an image.
    bool firstHasNotes = false;
    bool firstHasImage = false;
    /// The clipboard's formats, cached when it changed.
    QStringList clipboardFormats;
    /// The copy buffer's first entry is a resource.
    bool copiedEntriesAreResources = false;
    /// Text pastes through the resource paste sheet, which the sheet can open.
    bool textPasteAvailable = false;
};

/// Whether the command is enabled; none when the rules leave it to the grid.
std::optional<bool> validate(PLCommandId command, const State& state);

} // namespace PLResourceCommandRules
