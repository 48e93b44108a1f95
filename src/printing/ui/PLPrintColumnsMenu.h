#pragma once

class PLPrintTableView;
class QMenu;

/// Fills the menu of columns that can be added to the repeating columns: every column of the sheet's
/// current table, sorted by title, that is not repeated yet, titled with its caption. Choosing one adds it
/// to the print settings' repeating columns (an undoable change).
void updateRepeatingColumnsMenu(QMenu& menu, PLPrintTableView& view);
