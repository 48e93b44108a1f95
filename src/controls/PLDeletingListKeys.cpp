/*
 * Decides what a list does with a pressed key or a finished row drag, from the arguments alone and
 * without keeping any state.
 */
#include "controls/PLDeletingListKeys.h"

namespace PLDeletingListKeys {

PLListKeyCommand commandForKey(const QString& characters, const PLKeys::Modifiers& modifiers, bool hasSelectedRow)
{
    if (characters.isEmpty())
        return PLListKeyCommand::Default;
    const char16_t key = characters.front().unicode();
    // The modifiers are tested before the selection, so an insertion also works without a selected
    // row: Option-Shift-Return then gives InsertAfter.
    if (key == PLKeys::Return || key == PLKeys::LineFeed || key == PLKeys::Enter) {
        // Ctrl stands for Option, as everywhere a window manager might take Alt.
        if (modifiers.option || modifiers.command)
            return hasSelectedRow && modifiers.shift ? PLListKeyCommand::InsertBefore : PLListKeyCommand::InsertAfter;
        return hasSelectedRow ? PLListKeyCommand::PerformEnter : PLListKeyCommand::Default;
    }
    if (key == PLKeys::Backspace || key == PLKeys::Delete || key == PLKeys::ForwardDelete
        || key == PLKeys::DeleteCharacter)
        return hasSelectedRow ? PLListKeyCommand::Delete : PLListKeyCommand::Default;
    return PLListKeyCommand::Default;
}

bool dragEndRemovesRows(const QPoint& endPointInTable, const QRect& tableBounds)
{
    // QRect counts its last column and row as inside: with bounds (0, 0, 100, 50), x = 99 keeps
    // the rows and x = 100 removes them.
    return !tableBounds.contains(endPointInTable);
}

} // namespace PLDeletingListKeys
