// Copying a sheet's rows, columns and cells to the clipboard, read back as text and as payload.

#include "document/PLDocument.h"
#include "foundation/PLStringExtensions.h"
#include "grid/PLGridCopyWriter.h"
#include "grid/cells/PLTextGridCell.h"
#include "model/exchange/PLColumnPasteboardData.h"
#include "model/exchange/PLEntryPasteboardData.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLError.h"
#include "platform/PLUndoManager.h"
#include "support/TestTableSheet.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// Each test makes a selection, has the sheet write it to the clipboard, and reads the clipboard
// back. The expected text comes from field(), which uses the copy writer's own helpers, so most
// tests check which fields are written and in what order. The spreadsheet test reads the text with
// a separate parser and so checks the quoting too.
class GridCopy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PLEntryPasteboardData::registerArchiveClass();
        PLColumnPasteboardData::registerArchiveClass();
        document.project()->createTasks(4, 0);
        for (int i = 0; i < 4; ++i)
            task(i)->setValue(QStringLiteral("Task %1").arg(i + 1), QStringLiteral("PLTaskName"), false, false, {});
        sheet = std::make_unique<TestTableSheet>(&document);
        sheet->resize(900, 300);
        sheet->reloadData();
        name = sheet->indexOfColumnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure"));
        // The tests use this index for the sheet's cells and for the table read back, so they must
        // not run without the column.
        ASSERT_LT(name, sheet->columnCount());
        columns = sheet->columnCount();
        // The clipboard is shared by the whole process, so text from an earlier test could
        // otherwise pass for a copy.
        QGuiApplication::clipboard()->clear();
    }

    PLTask* task(int row) const { return document.project()->visibleTasks().at(row).get(); }
    // The text expected for one cell. The grid column's identifier is first turned into the one
    // used for copying, then the task's string for it is made into a tab-separated field.
    QString field(uint64_t row, uint64_t column) const
    {
        const QString identifier
            = PLGridCopyWriter::columnNameForCopyAndPaste(sheet->dataCells()[column]->identifier());
        return PLGridCopyWriter::tabSeparatedField(task(int(row))->stringValueForColumn(identifier, 0));
    }
    // Cells are numbered row by row: with 10 columns, row 2 and column 3 give 23.
    uint64_t cell(uint64_t row, uint64_t column) const { return row * columns + column; }
    const QMimeData* clipboard() const { return QGuiApplication::clipboard()->mimeData(); }
    PLEntryPasteboardData::Payload payload(const QString& type) const
    {
        PLError error;
        return PLEntryPasteboardData::payloadFromData(clipboard()->data(type), &error);
    }
    /// Reads tab-separated text as a spreadsheet does: the double quote qualifies.
    static QList<QStringList> readTable(const QString& text)
    {
        QList<QStringList> rows;
        // The reader moves this position on from line to line. A null string ends the loop; an
        // empty line is not null and still gives a row. Splitting at line breaks would not do,
        // because a quoted name may contain one.
        qsizetype position = 0;
        for (QString line = getNextCSVLine(text, position, QString()); !line.isNull();
             line = getNextCSVLine(text, position, QString()))
            rows << extractComponents(line, QStringLiteral("\t"), QStringLiteral("\""));
        return rows;
    }

    PLDocument document;
    std::unique_ptr<TestTableSheet> sheet;
    uint64_t name = 0;
    uint64_t columns = 0;
};

} // namespace

TEST_F(GridCopy, RowsCopyAsTextLinesAndEntryReferences)
{
    // Row 1 is left out, so copying the range from 0 to 2 instead of the set would show up.
    sheet->selectRowsForTest(PLIndexSet({ 0, 2 }));
    const QList<PLEntry*> copied = sheet->writeEntryValuesToPasteboard();
    ASSERT_EQ(copied.size(), 2);
    const QMimeData* data = clipboard();
    ASSERT_TRUE(data);
    QStringList row0;
    QStringList row2;
    for (uint64_t column = 0; column < columns; ++column) {
        row0 << field(0, column);
        row2 << field(2, column);
    }
    // Each row's line ends with a line break, the last one too, unlike the list of references
    // below.
    const QString text = row0.join(u'\t') + u'\n' + row2.join(u'\t') + u'\n';
    // The same text has to be offered both as plain text and as tab-separated values.
    EXPECT_EQ(data->text(), text);
    EXPECT_EQ(QString::fromUtf8(data->data(QStringLiteral("text/tab-separated-values"))), text);
    // References joined by one line break, none after the last.
    EXPECT_EQ(QString::fromUtf8(data->data(PLEntryMovingPBoardType)),
        task(0)->pasteboardIdentifier() + u'\n' + task(2)->pasteboardIdentifier());
    // A selection of rows offers references to the entries, not the cell payload.
    EXPECT_FALSE(data->hasFormat(PLGridCellValuesPBoardType));
}

TEST_F(GridCopy, ColumnsAndCellsCopyTheirValues)
{
    struct Case
    {
        const char* what;
        // A case fills either the columns or the cells. The loop selects the columns if there are
        // some, and the cells otherwise.
        PLIndexSet cols;
        PLIndexSet cells;
        QString type;
        // One string per line of text, with its line break included, so the loop can join them
        // without a separator.
        QStringList text;
        /// Per copied entry: its row and the columns of its values.
        QList<QPair<int, QList<uint64_t>>> values;
    };
    // A neighbour of the name column: the one on its right, or the one on its left if the name
    // comes last. With 10 columns, name 1 gives 2 and name 9 gives 8.
    const uint64_t other = name + 1 < columns ? name + 1 : name - 1;
    // The neighbour may lie on either side, so the cases use the lower and the higher index
    // instead of the two names.
    const uint64_t low = std::min(name, other);
    const uint64_t high = std::max(name, other);
    // A line runs from low to high whatever is selected, and an unselected column leaves its field
    // empty. With nothing selected the line is one tab and a line break, which keeps the columns
    // aligned.
    const auto line = [&](uint64_t row, QList<uint64_t> selected) {
        QStringList fields;
        for (uint64_t column = low; column <= high; ++column)
            fields << (selected.contains(column) ? field(row, column) : QString());
        return fields.join(u'\t') + u'\n';
    };
    // Text and payload treat gaps differently. The second case selects cells in rows 1 and 3: the
    // text also gets a line of empty fields for row 2, while the payload has two entries and skips
    // that row.
    const std::vector<Case> cases {
        { "the outline name column: every entry, as the plain name", PLIndexSet(name), {}, PLGridColumnValuesPBoardType,
            { field(0, name) + u'\n', field(1, name) + u'\n', field(2, name) + u'\n', field(3, name) + u'\n' },
            { { 0, { name } }, { 1, { name } }, { 2, { name } }, { 3, { name } } } },
        { "three cells over two columns and three rows", {}, PLIndexSet({ cell(1, low), cell(1, high), cell(3, low) }),
            PLGridCellValuesPBoardType, { line(1, { low, high }), line(2, {}), line(3, { low }) },
            { { 1, { low, high } }, { 3, { low } } } },
        // The first cell lies right of the last: the columns still run from the smallest to the largest.
        { "a first cell right of the last", {}, PLIndexSet({ cell(0, high), cell(1, low) }), PLGridCellValuesPBoardType,
            { line(0, { high }), line(1, { low }) }, { { 0, { high } }, { 1, { low } } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.cols.isEmpty())
            sheet->selectColumnsForTest(c.cols);
        else
            sheet->selectCellsForTest(c.cells);
        const QList<PLEntry*> copied = sheet->writeEntryValuesToPasteboard();
        ASSERT_TRUE(clipboard());
        EXPECT_EQ(clipboard()->text(), c.text.join(QString()));
        EXPECT_TRUE(clipboard()->hasFormat(c.type));
        const PLEntryPasteboardData::Payload values = payload(c.type);
        // Both sizes are checked before the loop, which uses one index for all three lists.
        ASSERT_EQ(values.size(), c.values.size());
        ASSERT_EQ(copied.size(), c.values.size());
        for (qsizetype i = 0; i < values.size(); ++i) {
            // Compares pointers: the returned entries are the project's own tasks, in the order of
            // their rows.
            EXPECT_EQ(copied[i], task(c.values[i].first));
            EXPECT_EQ(values[i]->entryType(), PLEntryType::Task);
            const QList<uint64_t>& expected = c.values[i].second;
            ASSERT_EQ(values[i]->columnData().size(), expected.size());
            for (qsizetype k = 0; k < expected.size(); ++k) {
                const QString identifier
                    = PLGridCopyWriter::columnNameForCopyAndPaste(sheet->dataCells()[expected[k]]->identifier());
                EXPECT_EQ(values[i]->columnData()[k]->columnIdentifier(), identifier);
                // For the name column this shows that the payload carries the plain name's
                // identifier, not the one of the outline column.
                EXPECT_NE(identifier, QStringLiteral("PLTaskNameForDisclosure"));
            }
        }
    }
}

TEST_F(GridCopy, ATabOrALineBreakInANameSurvivesASpreadsheetReadingTheText)
{
    // Without quoting, the tab would split the field and the line break would split the row. The
    // inner quotes must not end the quoted field early.
    const QString awkward = QStringLiteral("Design\tphase\nwith \"quotes\"");
    task(1)->setValue(awkward, QStringLiteral("PLTaskName"), false, false, {});
    // A single quote mark at the start, left as it is, would open a quoted field that runs on into
    // the text after it.
    task(2)->setValue(QStringLiteral("\"Leading"), QStringLiteral("PLTaskName"), false, false, {});
    // Confirms that the task keeps the name unchanged, so a mismatch further down comes from the
    // copy and not from the model.
    ASSERT_EQ(task(1)->stringValueForColumn(QStringLiteral("PLTaskName"), 0), awkward);
    sheet->selectRowsForTest(PLIndexSet({ 0, 1, 2 }));
    sheet->writeEntryValuesToPasteboard();
    const QList<QStringList> table = readTable(clipboard()->text());
    // Three rows, although the second name contains a line break of its own. The field count below
    // does the same for the tab.
    ASSERT_EQ(table.size(), 3);
    for (const QStringList& row : table)
        ASSERT_EQ(uint64_t(row.size()), columns);
    EXPECT_EQ(table[0][qsizetype(name)], QStringLiteral("Task 1"));
    EXPECT_EQ(table[1][qsizetype(name)], awkward);
    EXPECT_EQ(table[2][qsizetype(name)], QStringLiteral("\"Leading"));
}

TEST_F(GridCopy, NothingSelectedLeavesTheClipboardAlone)
{
    // A marker: a copy that wrote even an empty text would replace it.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    sheet->selectRowsForTest(PLIndexSet());
    EXPECT_TRUE(sheet->writeEntryValuesToPasteboard().isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    // The empty rows below the entries give no line and no reference.
    sheet->selectRowsForTest(PLIndexSet({ 3, sheet->entryCount() + 2 }));
    // Row 3 is the last of the four tasks and entryCount() + 2 is row 6, which has no task, so one
    // entry is left.
    EXPECT_EQ(sheet->writeEntryValuesToPasteboard().size(), 1);
    EXPECT_EQ(QString::fromUtf8(clipboard()->data(PLEntryMovingPBoardType)), task(3)->pasteboardIdentifier());
    EXPECT_EQ(clipboard()->text().count(u'\n'), 1);
}
