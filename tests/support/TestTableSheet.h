/*
 * Supplies two test doubles for the table view: a partner that turns protocol notifications into
 * lines of text, and a task sheet that reloads in a fixed order. A reload runs from the sheet to
 * the partner: the row count, the default row height, one notice for each entry row, then the end
 * notice. The partner's plain getters answer from public members and leave no line in the log.
 * Commands take a side path, where a spelling listed in `commands` is logged by the sheet and kept
 * from the base table.
 */
#pragma once

#include "grid/ui/PLTableView.h"
#include "support/TestSheet.h"

#include <QStringList>

#include <cmath>

/// A partner view that records every call of the partner protocol with its arguments, one line each, and
/// answers with values a test sets.
class TestTablePartner : public PLContentClientView, public PLTableViewPartner
{
public:
    explicit TestTablePartner(QWidget* parent = nullptr)
        : PLContentClientView(nullptr, parent)
    { }

    // The base view takes the scale before the call is logged, and scaleFactor() reads it back
    // from there, so no separate test value has to be kept in step.
    void setScaleFactor(double scale) override
    {
        PLContentClientView::setScaleFactor(scale);
        calls << QStringLiteral("setScaleFactor %1").arg(scale);
    }
    double scaleFactor() const override { return PLContentClientView::scaleFactor(); }
    double headerHeight() const override { return partnerHeaderHeight; }
    double scaledHeaderHeight() const override { return partnerScaledHeaderHeight; }
    // Logs the height it was asked about, not the one it answers. With defaultRowHeightAnswer at 0
    // a request for 20 returns 20; with it at 32 the same request returns 32.
    double scaledDefaultRowHeightForRowHeight(double rowHeight) override
    {
        calls << QStringLiteral("scaledDefaultRowHeight %1").arg(rowHeight);
        return defaultRowHeightAnswer > 0 ? defaultRowHeightAnswer : rowHeight;
    }
    void scrollEntryAtRowIntoView(uint64_t row) override { calls << QStringLiteral("scrollEntry %1").arg(row); }
    int64_t focusedRow() const override { return partnerFocusedRow; }
    void tableRowHeightWillChange(PLRowInfo& info, uint64_t row) override
    {
        calls << QStringLiteral("rowHeightWillChange %1 %2").arg(row).arg(info.scaledRowHeight);
    }
    // Hands the height back unscaled and leaves no line, so the log around a height change holds
    // just the will, did and changed notices.
    double scaledRowHeightForRowHeight(double rowHeight, uint64_t) override { return rowHeight; }
    void tableRowHeightDidChange(uint64_t scaledHeight, uint64_t row) override
    {
        calls << QStringLiteral("rowHeightDidChange %1 %2").arg(scaledHeight).arg(row);
    }
    void tableRowHeightChangedFromHeight(uint64_t from, uint64_t to, double amount, uint64_t row) override
    {
        calls << QStringLiteral("rowHeightChanged %1 %2 %3 %4").arg(from).arg(to).arg(amount).arg(row);
    }
    // Drops both rectangles and logs the bare fact, unlike tableViewDraggingRectChanged, which
    // keeps its rectangle.
    void tableViewSelectionMovedFromRect(const QRectF&, const QRectF&) override
    {
        calls << QStringLiteral("selectionMoved");
    }
    void updateSelectionPath() override { calls << QStringLiteral("updateSelectionPath"); }
    bool needsSelectionPathUpdate() const override { return needsPathUpdate; }
    void tableViewWillReloadDataWithCount(uint64_t count) override
    {
        calls << QStringLiteral("willReload %1").arg(count);
    }
    void tableViewDidReloadData() override { calls << QStringLiteral("didReload"); }
    void tableDidProcessRowData(PLRowInfo& info, uint64_t row) override
    {
        // A row without an entry leaves a trailing space, as in "processRow 3 ", which matters
        // when a test compares whole lines.
        calls << QStringLiteral("processRow %1 %2").arg(row).arg(info.entry ? QStringLiteral("entry") : QString());
    }
    void tableViewDidUnselectAll() override { calls << QStringLiteral("unselectAll"); }
    void tableViewDraggingRectChanged(const QRectF& rect) override
    {
        // Holds the latest rectangle; earlier ones are overwritten and can be counted just through
        // `calls`.
        draggingRect = rect;
        calls << QStringLiteral("draggingRect");
    }

    /// The recorded calls that start with the prefix.
    QStringList callsStartingWith(const QString& prefix) const
    {
        // Keeps the order of the calls. A short prefix gathers related ones: "rowHeight" finds the
        // WillChange, DidChange and Changed lines together.
        QStringList found;
        for (const QString& call : calls) {
            if (call.startsWith(prefix))
                found << call;
        }
        return found;
    }

    QStringList calls;
    double partnerHeaderHeight = 40;
    double partnerScaledHeaderHeight = 40;
    // Zero or less means that no answer is set and the requested height is echoed.
    double defaultRowHeightAnswer = 0;
    int64_t partnerFocusedRow = -1;
    bool needsPathUpdate = true;
    QRectF draggingRect;
};

/// A task sheet on the table view: the rows of the project's visible tasks and the 100 empty rows, with the
/// partner driven through a reload as the sheets drive it (count, default row height, each entry row, end).
class TestTableSheet : public PLTableView
{
public:
    explicit TestTableSheet(PLDocumentInterface* document, QWidget* parent = nullptr)
        : PLTableView(document, parent)
    {
        // Without a document, a project or a grid config the sheet is still built, but without the
        // table name, scale and display config set here.
        PLProject* project = document ? document->project() : nullptr;
        if (auto* config = project ? dynamic_cast<PLGridViewDisplayConfig*>(project->currentConfig()) : nullptr) {
            config->setCurrentTableName(TestSheet::EntryTable);
            // The tests measure at 100 %, whatever the user's default zoom.
            if (PLUndoManager* undo = document->undoManager()) {
                // Registration is off while the zoom is set, so this preparation does not register
                // an undo step. The two calls must stay paired, or the document would go on
                // without undo.
                undo->disableUndoRegistration();
                config->setScaleFactor(1.0);
                undo->enableUndoRegistration();
            } else {
                config->setScaleFactor(1.0);
            }
            // Handed over last, so the table receives a config that already names the entry table
            // and has a scale of 1.
            setDisplayConfig(config);
        }
    }

    void reloadData() override
    {
        // Counted before anything else, so reloads without a project or a partner count too.
        ++reloads;
        PLProject* project = document() ? document()->project() : nullptr;
        // Announces the visible tasks alone, without the empty rows, and 0 when there is no
        // project.
        partnerWillReload(project ? uint64_t(project->visibleTasks().size()) : 0);
        TestSheet::buildTaskRows(*this, partnerView() != nullptr);
        if (partnerView()) {
            // Asks the partner after the rows are built and rounds up to a whole height, so an
            // answer of 20.3 becomes 21 and no fraction is cut off.
            setScaledDefaultRowHeight(
                int64_t(std::ceil(partnerScaledDefaultRowHeight(double(scaledDefaultRowHeight())))));
            // Stops at entryCount(), so the partner gets no notice for the empty rows behind the
            // entries.
            for (uint64_t row = 0; row < entryCount(); ++row)
                partnerDidProcessRow(row);
        }
        // The base reload runs once the rows and the default height are settled, and the end
        // notice follows it. Moving either call changes the order that the partner logs.
        PLTableView::reloadData();
        partnerDidReload();
    }

    // Commands a test lets the table carry out.
    bool canPerformCommand(PLCommandId command) const override
    {
        // A spelling in `commands` enables the command whatever the base table thinks of it; other
        // commands keep the base's answer.
        return commands.contains(QString(PLCommands::spelling(command))) || PLTableView::canPerformCommand(command);
    }
    void performCommand(PLCommandId command, QObject* sender) override
    {
        // Uses the same lookup as canPerformCommand, so a command enabled by a test is logged here
        // and its real action does not run.
        const QString spelling = PLCommands::spelling(command);
        if (commands.contains(spelling))
            performed << spelling;
        else
            PLTableView::performCommand(command, sender);
    }

    /// Puts rows, columns or cells into the selection as the selection model would (rows also select their
    /// entries).
    void selectRowsForTest(const PLIndexSet& rows)
    {
        // The same indexes serve as rows and as entries, without a check against entryCount(). All
        // four sets are assigned before the path update, so that no leftover from an earlier
        // selection takes part in it.
        m_selectedRows = rows;
        m_selectedEntries = rows;
        m_selectedCols = PLIndexSet();
        m_selectedCells = PLIndexSet();
        updateSelectionPath();
    }
    // Clears rows, entries and cells, so that columns are the one kind selected.
    void selectColumnsForTest(const PLIndexSet& columns)
    {
        m_selectedRows = PLIndexSet();
        m_selectedEntries = PLIndexSet();
        m_selectedCols = columns;
        m_selectedCells = PLIndexSet();
        updateSelectionPath();
    }
    void selectCellsForTest(const PLIndexSet& cells)
    {
        m_selectedRows = PLIndexSet();
        m_selectedEntries = PLIndexSet();
        m_selectedCols = PLIndexSet();
        m_selectedCells = cells;
        updateSelectionPath();
    }

    int reloads = 0;
    // Holds spellings in the form PLCommands::spelling returns; any other form would not match.
    QStringList commands;
    QStringList performed;
};
