/*
 * Turns a grid's selection into clipboard data. The private form and the text both look at
 * selected rows first, then columns, then cells, so one kind of selection decides the whole copy.
 * write builds the private form and the list of entries, then asks
 * tabSeparatedStringForSelectedEntries for the text. Both forms look their columns up under the
 * name from columnNameForCopyAndPaste. The source must have entryAtRow set whenever its selection
 * reaches into the rows.
 */
#include "grid/PLGridCopyWriter.h"

#include "foundation/PLStringExtensions.h"
#include "model/entries/PLEntry.h"
#include "model/exchange/PLColumnPasteboardData.h"
#include "model/exchange/PLEntryPasteboardData.h"
#include "model/exchange/PLPasteboardTypes.h"

#include <QMimeData>

#include <algorithm>

namespace {

const QString tabSeparatedTextType = QStringLiteral("text/tab-separated-values");

// A null entry is refused before the filter runs, so shouldWriteRow is not called with null from
// here. Only copies of selected rows ask this; column and cell copies take their rows without the
// filter.
bool writesRow(const PLGridCopySource& source, PLEntry* entry, uint64_t row)
{
    return entry && (!source.shouldWriteRow || source.shouldWriteRow(entry, row));
}

QString fieldOf(PLEntry* entry, const QString& identifier)
{
    return PLGridCopyWriter::tabSeparatedField(
        entry->stringValueForColumn(PLGridCopyWriter::columnNameForCopyAndPaste(identifier), 0));
}

uint64_t columnCountOf(const PLGridCopySource& source)
{
    return uint64_t(source.columnIdentifiers.size());
}

// Carries what valueForColumn gives, where fieldOf takes the entry's string for the same column.
std::shared_ptr<PLColumnPasteboardData> columnPayload(PLEntry* entry, const QString& identifier)
{
    auto column = std::make_shared<PLColumnPasteboardData>();
    const QString name = PLGridCopyWriter::columnNameForCopyAndPaste(identifier);
    column->setColumnIdentifier(name);
    column->setValue(entry->valueForColumn(name));
    return column;
}

std::shared_ptr<PLEntryPasteboardData> entryPayload(PLEntry* entry)
{
    auto payload = std::make_shared<PLEntryPasteboardData>();
    payload->setEntryType(entry->entryType());
    return payload;
}

} // namespace

QString PLGridCopyWriter::columnNameForCopyAndPaste(const QString& identifier)
{
    return identifier == QLatin1String("PLTaskNameForDisclosure") ? QStringLiteral("PLTaskName") : identifier;
}

QString PLGridCopyWriter::tabSeparatedField(const QString& text)
{
    // Quoted only when it holds a tab, a line break or a leading quote.
    return stringByQuotingAndEscaping(text, QStringLiteral("\t"), QString());
}

QString PLGridCopyWriter::tabSeparatedStringForRow(const PLGridCopySource& source, uint64_t row)
{
    PLEntry* entry = row < source.rowCount && source.entryAtRow ? source.entryAtRow(row) : nullptr;
    if (!entry)
        return {};
    QStringList fields;
    fields.reserve(source.columnIdentifiers.size());
    for (const QString& identifier : source.columnIdentifiers)
        fields << fieldOf(entry, identifier);
    return fields.join(u'\t');
}

QString PLGridCopyWriter::tabSeparatedStringForSelectedEntries(const PLGridCopySource& source)
{
    QString text;
    if (!source.selectedRows.isEmpty()) {
        for (uint64_t row : source.selectedRows.indexes()) {
            PLEntry* entry = row < source.rowCount ? source.entryAtRow(row) : nullptr;
            if (writesRow(source, entry, row))
                text += tabSeparatedStringForRow(source, row) + u'\n';
        }
        return text;
    }
    const uint64_t columns = columnCountOf(source);
    if (!source.selectedCols.isEmpty()) {
        const QList<uint64_t> selected = source.selectedCols.indexes();
        // Stopping at entryCount keeps the empty rows below the entries out of the text, and
        // stopping at rowCount keeps entryAtRow from being asked for a row the grid does not have.
        for (uint64_t row = 0; row < source.entryCount && row < source.rowCount; ++row) {
            PLEntry* entry = source.entryAtRow(row);
            if (!entry)
                continue;
            QStringList fields;
            for (uint64_t column : selected) {
                // An index beyond the columns is dropped: columns 1 and 7 selected in a grid of 5
                // write one field a row.
                if (column < columns)
                    fields << fieldOf(entry, source.columnIdentifiers[qsizetype(column)]);
            }
            text += fields.join(u'\t') + u'\n';
        }
        return text;
    }
    // Without columns the divisions below would be by zero.
    if (source.selectedCells.isEmpty() || columns == 0)
        return text;
    // The rows from the first to the last selected cell, the columns from the smallest to the largest column
    // of any selected cell (a first cell right of the last one must not drop values).
    const QList<uint64_t> cells = source.selectedCells.indexes();
    // In a grid of 5 columns the cells 7 and 11 lie at row 1, column 2 and row 2, column 1, so
    // rows 1 to 2 and columns 1 to 2 are written. Taking the first and last cell relies on
    // ascending indexes.
    const uint64_t firstRow = cells.first() / columns;
    const uint64_t lastRow = cells.last() / columns;
    uint64_t firstColumn = columns;
    uint64_t lastColumn = 0;
    for (uint64_t cell : cells) {
        firstColumn = std::min(firstColumn, cell % columns);
        lastColumn = std::max(lastColumn, cell % columns);
    }
    for (uint64_t row = firstRow; row <= lastRow && row < source.rowCount; ++row) {
        PLEntry* entry = source.entryAtRow(row);
        if (!entry)
            continue;
        QStringList fields;
        for (uint64_t column = firstColumn; column <= lastColumn; ++column) {
            // An unselected cell inside the rectangle leaves an empty field, so that selected
            // values keep their column. With the cells 7 and 11 above, row 1 has its value in the
            // second field and row 2 in the first.
            fields << (source.selectedCells.contains(row * columns + column)
                    ? fieldOf(entry, source.columnIdentifiers[qsizetype(column)])
                    : QString());
        }
        text += fields.join(u'\t') + u'\n';
    }
    return text;
}

PLGridCopyWriter::Result PLGridCopyWriter::write(const PLGridCopySource& source)
{
    Result result;
    const uint64_t columns = columnCountOf(source);
    if (!source.selectedRows.isEmpty()) {
        QStringList references;
        for (uint64_t row : source.selectedRows.indexes()) {
            PLEntry* entry = row < source.rowCount ? source.entryAtRow(row) : nullptr;
            if (!writesRow(source, entry, row))
                continue;
            // Entry and reference are added together, so the lines of references follow the order
            // of the entries.
            result.entries << entry;
            references << entry->pasteboardIdentifier();
        }
        // The data exists even when the filter refused every selected row; its reference list is
        // then empty.
        result.data = std::make_unique<QMimeData>();
        result.data->setData(source.pasteboardType, references.join(u'\n').toUtf8());
    } else if (!source.selectedCols.isEmpty() || (!source.selectedCells.isEmpty() && columns > 0)) {
        PLEntryPasteboardData::Payload payload;
        // Columns win over cells when both are selected, the same order as in the text.
        const bool wholeColumns = !source.selectedCols.isEmpty();
        if (wholeColumns) {
            const QList<uint64_t> selected = source.selectedCols.indexes();
            for (uint64_t row = 0; row < source.entryCount && row < source.rowCount; ++row) {
                PLEntry* entry = source.entryAtRow(row);
                if (!entry)
                    continue;
                auto values = entryPayload(entry);
                for (uint64_t column : selected) {
                    if (column < columns)
                        values->columnData() << columnPayload(entry, source.columnIdentifiers[qsizetype(column)]);
                }
                payload << values;
                result.entries << entry;
            }
        } else {
            // Every row from that of the first selected cell down; a row's payload starts at its first
            // selected cell.
            const QList<uint64_t> cells = source.selectedCells.indexes();
            const uint64_t lastRow = cells.last() / columns;
            for (uint64_t row = cells.first() / columns; row <= lastRow && row < source.rowCount; ++row) {
                PLEntry* entry = source.entryAtRow(row);
                if (!entry)
                    continue;
                // Made at the row's first selected cell, so a row between the first and the last
                // that has no selected cell adds neither payload nor entry. The text still writes
                // a line of empty fields for it.
                std::shared_ptr<PLEntryPasteboardData> values;
                for (uint64_t column = 0; column < columns; ++column) {
                    if (!source.selectedCells.contains(row * columns + column))
                        continue;
                    if (!values) {
                        values = entryPayload(entry);
                        // The payload shares the pointer, so the columns added after this still
                        // reach it.
                        payload << values;
                        result.entries << entry;
                    }
                    values->columnData() << columnPayload(entry, source.columnIdentifiers[qsizetype(column)]);
                }
            }
        }
        result.data = std::make_unique<QMimeData>();
        // The two types tell whole columns from single cells; the archive under them is built the
        // same way.
        result.data->setData(wholeColumns ? PLGridColumnValuesPBoardType : PLGridCellValuesPBoardType,
            PLEntryPasteboardData::archivedPayload(payload));
    } else {
        // Reached with nothing selected, and with cells selected in a grid without columns; data
        // stays null.
        return result;
    }
    const QString text = tabSeparatedStringForSelectedEntries(source);
    result.data->setData(tabSeparatedTextType, text.toUtf8());
    result.data->setText(text);
    return result;
}
