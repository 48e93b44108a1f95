#pragma once

#include "platform/PLIndexSet.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class PLEntry;
class QMimeData;

/// What a copy reads of a grid: its rows (the entry of each, null for the empty rows below the entries),
/// the identifiers of its columns in column order, and its selection.
struct PLGridCopySource
{
    /// The entry of a grid row, or null.
    std::function<PLEntry*(uint64_t row)> entryAtRow;
    uint64_t rowCount = 0;
    uint64_t entryCount = 0;
    QStringList columnIdentifiers;
    PLIndexSet selectedRows;
    PLIndexSet selectedCols;
    /// Cell index = row × number of columns + column.
    PLIndexSet selectedCells;
    /// The private type of copied rows (the sheet's own, or the entry-moving type).
    QString pasteboardType;
    /// Whether a selected row is copied; every row when unset.
    std::function<bool(PLEntry* entry, uint64_t row)> shouldWriteRow;
};

/// Writes a grid's selection for the clipboard: tab-separated text (for other programs, under both the
/// plain and the tab-separated text types) and the program's own form — references to the entries of
/// copied rows ("GUID|ID", one a line), or the archived values of copied columns or cells.
///
/// A field that holds a tab, a line break or a leading double quote is written between double quotes with
/// inner quotes doubled, as spreadsheets write and read tab-separated text, so that a tab or a line break
/// inside a name or a note does not split cells or rows for the program that reads the text.
class PLGridCopyWriter
{
public:
    struct Result
    {
        /// Null when nothing is selected.
        std::unique_ptr<QMimeData> data;
        /// The copied entries in row order.
        QList<PLEntry*> entries;
    };

    /// The identifier a column copies under: the outline name column copies as the plain name.
    static QString columnNameForCopyAndPaste(const QString& identifier);
    /// One field of tab-separated text, quoted when it must be.
    static QString tabSeparatedField(const QString& text);
    /// The fields of a row in all columns, separated by tabs, without a line end; empty for a row without
    /// entry or beyond the rows.
    static QString tabSeparatedStringForRow(const PLGridCopySource& source, uint64_t row);
    /// The text of the selection; every line ends in a line break, the last included.
    static QString tabSeparatedStringForSelectedEntries(const PLGridCopySource& source);
    /// The clipboard contents of the selection and the entries copied.
    static Result write(const PLGridCopySource& source);
};
