#pragma once

#include "grid/ui/PLGridView.h"
#include "grid/ui/PLTableCornerView.h"
#include "grid/ui/PLTableHeaderView.h"
#include "grid/ui/PLTableIndikatorView.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLUndoManager.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <QPointer>

#include <cmath>

/// A sheet for the grid's tests and benchmarks: rows from the project's visible tasks followed by the 100
/// empty rows, and the columns of the Entry table of the project's current view, as the task sheet builds
/// them.
class TestSheet : public PLGridView
{
public:
    static inline const QString EntryTable = QStringLiteral("TaskTableEntryColumns");

    explicit TestSheet(PLDocumentInterface* document, QWidget* parent = nullptr)
        : PLGridView(document, parent)
    {
        PLProject* project = document ? document->project() : nullptr;
        if (auto* config = project ? dynamic_cast<PLGridViewDisplayConfig*>(project->currentConfig()) : nullptr) {
            config->setCurrentTableName(EntryTable);
            // The tests measure at 100 %, whatever the user's default zoom; the view shows its
            // configuration's scale.
            if (PLUndoManager* undo = document->undoManager()) {
                undo->disableUndoRegistration();
                config->setScaleFactor(1.0);
                undo->enableUndoRegistration();
            } else {
                config->setScaleFactor(1.0);
            }
            setDisplayConfig(config);
        }
    }

    ~TestSheet() override
    {
        // Companions placed in a scroll view belong to it; they must not draw a sheet that is gone.
        for (QWidget* view : { static_cast<QWidget*>(m_headerView.data()), static_cast<QWidget*>(m_stripView.data()),
                 static_cast<QWidget*>(m_cornerView.data()) }) {
            if (!view)
                continue;
            if (!view->parentWidget())
                delete view;
            else if (auto* header = dynamic_cast<PLTableHeaderView*>(view))
                header->setTableView(nullptr);
            else if (auto* strip = dynamic_cast<PLTableIndikatorView*>(view))
                strip->setTableView(nullptr);
            else if (auto* corner = dynamic_cast<PLTableCornerView*>(view))
                corner->setTableView(nullptr);
        }
    }

    /// Gives the sheet a header, a row strip and a corner, as a table view has, for a scroll view to place.
    void makeCompanionViews()
    {
        m_headerView = new PLTableHeaderView(this);
        m_stripView = new PLTableIndikatorView(this);
        m_cornerView = new PLTableCornerView(this);
        updateColumns();
        updateRowHints();
    }
    QWidget* plHeaderView() const override { return m_headerView; }
    QWidget* indikatorView() const override { return m_stripView; }
    QWidget* plCornerView() const override { return m_cornerView; }

    void reloadData() override
    {
        ++reloads;
        buildRows();
        PLGridView::reloadData();
    }

    /// The task sheet's rows: one per visible task, then the empty rows.
    void buildRows() { buildTaskRows(*this); }

    /// Fills any grid with the task sheet's rows (the table-view sheets of the tests share them); a sheet
    /// beside a chart shows the bar view in its rows.
    static void buildTaskRows(PLGridView& grid, bool barViewVisible = false)
    {
        std::vector<PLRowInfo>& rows = grid.rowInfos();
        rows.clear();
        PLDocumentInterface* document = grid.document();
        PLProject* project = document ? document->project() : nullptr;
        if (!project)
            return;
        PLStyleManager* styles = project->styleManager().get();
        const PLStylePtr normal = styles->standardStyleWithName(QStringLiteral("PLTaskTypeNormal"));
        grid.setDefaultRowHeight(PLCappedRowHeight(normal ? normal->minimumTableRowHeight() : 0));
        grid.setScaledDefaultRowHeight(int64_t(std::ceil(double(grid.defaultRowHeight()) * grid.scaleFactor())));
        PLGridViewDisplayConfig* config = grid.displayConfig();
        const QString view = config ? config->name() : QString();
        const QString table = grid.currentTableName();
        const auto& tasks = project->visibleTasks();
        rows.reserve(size_t(tasks.size()) + EmptyRowCount);
        uint64_t index = 0;
        for (const auto& task : tasks) {
            PLRowInfo row;
            row.scaleFactor = grid.scaleFactor();
            row.isManualScheduled = task->taskMode() == PLTaskMode::Manual;
            row.isEmpty = task->isNull();
            row.isBarViewVisible = barViewVisible;
            row.entry = task.get();
            if (config) {
                const QString styleName = task->styleNameForView(view, table, *config);
                row.rowStyle = styleName.isEmpty() ? normal : styles->styleWithName(styleName);
            }
            if (!row.rowStyle)
                row.rowStyle = normal;
            // Stored heights come from files: capped where they are read.
            row.rowHeight = PLCappedRowHeight(double(task->rowHeightForTable(table, view)));
            row.customRowHeight = PLCappedRowHeight(double(task->customRowHeightForTable(table, view)));
            row.rowIndex = index++;
            row.updateMinHeight();
            if (row.customRowHeight != 0)
                row.rowHeight = row.customRowHeight;
            if (row.rowHeight == 0)
                row.rowHeight = std::max<uint64_t>(row.minimumRowHeight(), 1);
            row.scaledRowHeight = uint64_t(row.calcScaledRowHeight(grid.scaleFactor()));
            rows.push_back(std::move(row));
        }
        for (uint64_t i = 0; i < EmptyRowCount; ++i) {
            PLRowInfo row;
            row.isEmpty = true;
            row.rowStyle = normal;
            row.rowIndex = index;
            row.scaleFactor = grid.scaleFactor();
            row.rowHeight = normal ? PLCappedRowHeight(normal->minimumTableRowHeight()) : grid.defaultRowHeight();
            row.scaledRowHeight = uint64_t(grid.scaledDefaultRowHeight());
            rows.push_back(std::move(row));
        }
    }

    /// Puts cells into the selection as the selection model would, with its outline.
    void selectCellsForTest(const PLIndexSet& cells)
    {
        m_selectedCells = cells;
        updateSelectionPath();
    }
    void selectRowsForTest(const PLIndexSet& rows)
    {
        m_selectedRows = rows;
        updateSelectionPath();
    }
    void selectColumnsForTest(const PLIndexSet& columns)
    {
        m_selectedCols = columns;
        updateSelectionPath();
    }

    int reloads = 0;

private:
    QPointer<PLTableHeaderView> m_headerView;
    QPointer<PLTableIndikatorView> m_stripView;
    QPointer<PLTableCornerView> m_cornerView;
};
