#pragma once

#include "grid/columns/PLColumnDescription.h"

#include <QString>

#include <cstdint>

class PLProject;

/// The model of the lookup-table editor: an edited copy of an outline code field's table and mask. Its
/// rows are the table's entries in outline order (each entry followed by the entries below it), each on
/// the level of its depth. The editor's sheet shows these rows and reports the user's actions here; OK
/// hands the copy to the field as one undoable step (values in use follow renamed codes), Cancel drops it.
class PLOutlineCodeTableEditor
{
public:
    /// A copy of the column's table; an empty editor for a column that is no outline code.
    explicit PLOutlineCodeTableEditor(const PLColumnDescriptionPtr& column);

    const PLColumnDescriptionPtr& column() const { return m_column; }
    /// The edited table, entries in outline order.
    const PLOutlineCodeTable& table() const { return m_table; }
    bool isChanged() const;

    // Entries

    qsizetype rowCount() const { return m_table.values().size(); }
    /// The level of a row: 1 on the first level.
    qsizetype levelOfRow(qsizetype row) const;
    QString partOfRow(qsizetype row) const;
    /// The whole code of the row's entry.
    QString codeOfRow(qsizetype row) const;
    QString descriptionOfRow(qsizetype row) const;
    /// Adds an entry after the row's entry and the entries below it, on the row's level, or (`below`) as the
    /// last entry under the row's entry; with no row (-1), after the last entry of the first level. Its
    /// part is one that fits the level's mask and no other entry beside it has. Answers the new row.
    qsizetype addRow(qsizetype row, bool below);
    /// Removes the row's entry with the entries below it.
    void removeRow(qsizetype row);
    /// Gives the row's entry a new part: false with a message when it does not fit the level's mask or an
    /// entry beside it (same level, same entry above) has it already.
    bool renameRow(qsizetype row, const QString& part, QString* errorDescription);
    void setDescriptionOfRow(qsizetype row, const QString& description);
    /// Moves the row's entry (with the entries below it) before its previous or after its next entry on the
    /// same level under the same entry; answers its new row, or the row when there is no such entry.
    qsizetype moveRow(qsizetype row, bool up);

    // Mask

    /// Appends a level of characters of any length, separated by the last level's separator.
    void addLevel();
    /// Removes the last level of the mask.
    void removeLastLevel();
    void setLevel(qsizetype index, const PLOutlineCodeMaskLevel& level);
    void setOnlyTableValuesAllowed(bool only) { m_table.setOnlyTableValuesAllowed(only); }

    /// The first row whose part does not fit its level (after a change of the mask), or whose whole code
    /// another row has; -1 when none, else with the message.
    qsizetype firstProblemRow(QString* errorDescription) const;
    /// Gives the field the edited table as one undoable step; false (changing nothing) while a row has a
    /// problem.
    bool apply(PLProject& project, QString* errorDescription);

private:
    /// The rows of the entry's subtree: the row and the rows below it.
    qsizetype subtreeEnd(qsizetype row) const;
    /// A part for a new entry on the level under `parentUid` that no sibling has.
    QString newPart(qsizetype level, int64_t parentUid) const;
    bool siblingHasPart(int64_t parentUid, const QString& part, int64_t exceptUid) const;

    PLColumnDescriptionPtr m_column;
    PLOutlineCodeTable m_original;
    PLOutlineCodeTable m_table;
};
