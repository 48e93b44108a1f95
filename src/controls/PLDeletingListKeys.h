#pragma once

#include "platform/PLKeys.h"

#include <QPoint>
#include <QRect>
#include <QString>

/// What the deleting lists (tables and outlines whose rows the keyboard inserts and removes) do with a key.
enum class PLListKeyCommand {
    Default, ///< the view's own handling
    InsertBefore, ///< Option-Shift-Return (or Ctrl-Shift-Return) with a selected row
    InsertAfter, ///< Option-Return (or Ctrl-Return) otherwise
    PerformEnter, ///< Return with a selected row: the delegate's, else editing column 0
    Delete, ///< the delete keys with a selected row
};

namespace PLDeletingListKeys {

/// The command of a key: `characters` as `PLKeys::charactersForKey` reads them (only the first counts).
PLListKeyCommand commandForKey(const QString& characters, const PLKeys::Modifiers& modifiers, bool hasSelectedRow);

/// Rows dragged out of a columns table are removed when the drag ends outside the table's bounds.
bool dragEndRemovesRows(const QPoint& endPointInTable, const QRect& tableBounds);

} // namespace PLDeletingListKeys
