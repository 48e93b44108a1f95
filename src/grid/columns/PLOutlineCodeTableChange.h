#pragma once

#include "grid/columns/PLColumnDescription.h"

#include <QHash>
#include <QString>

class PLProject;

/// The whole codes that a change of a lookup table renames: for every entry the two tables share (by uid)
/// whose whole code differs, the code before and after. A part renamed on one level renames the codes of
/// the entries below it too, and so does a changed separator of the mask.
QHash<QString, QString> renamedOutlineCodes(const PLOutlineCodeTable& before, const PLOutlineCodeTable& after);

/// Gives an outline code field a new lookup table and code mask as one undoable step ("Edit Lookup
/// Table"): the project's entries that hold a code the change renames take the new code. Undo brings back
/// the table and exactly the values it changed, and redo does the change again. The columns' and the
/// entries' change notifications are posted. Nothing happens for a column that is no outline code or a
/// table equal to the present one.
void changeOutlineCodeTable(PLProject& project, const PLColumnDescriptionPtr& column, const PLOutlineCodeTable& table);
