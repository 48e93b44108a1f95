/*
 * Takes the grid's columns, scale, line options and header style from the display configuration
 * and applies them again when the configuration or the theme changes. A newly set configuration
 * replaces everything and then restores the selection from the project, while a change
 * notification carries the present selection over to the new table and updates what differs. Cell
 * selections are stored as row * column count + column, so they hold only for one set of columns
 * and are renumbered when the table changes. Style lookups fall back from the row's own style to a
 * standard one.
 */
#include "grid/PLGridColors.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/ui/PLGridView.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"

#include <QApplication>
#include <QPalette>

// The grid's display configuration, its styles and its view state.

void PLGridView::setDisplayConfig(PLGridViewDisplayConfig* config)
{
    m_displayConfig = config;
    m_currentTableName = config ? config->currentTableName() : QString();
    if (!config) {
        // Without a configuration the grid is left with no columns, and the remaining settings are
        // not touched.
        setColumns({});
        return;
    }
    m_headerStyle = config->headerStyle();
    // A scale of zero or less counts as not set and leaves the present scale alone.
    if (config->scaleFactor() > 0 && config->scaleFactor() != scaleFactor())
        setScaleFactor(config->scaleFactor());
    m_options.showIndents = config->showIndents();
    m_options.drawsHorizontalLine = config->drawsHorizontalTableGridLines();
    m_options.drawsVerticalLine = config->drawsVerticalTableGridLines();
    setHorizontalLineWidth(m_options.drawsHorizontalLine ? 1 : 0);
    setColumns(config->columnsForTableWithName(m_currentTableName));
    // The old selection must be emptied first because applySelectionStates() only adds to the
    // sets. It also has to follow setColumns(), since it looks up columns and uses their count.
    m_selectedRows.clear();
    m_selectedCols.clear();
    m_selectedCells.clear();
    m_selectedEntries.clear();
    applySelectionStates();
    displayConfigDidChange();
}

void PLGridView::onDisplayConfigDidChange(const PLNotification&)
{
    PLGridViewDisplayConfig* config = m_displayConfig;
    if (!config)
        return;
    // m_currentTableName still names the table shown so far, which is how a switch is noticed. The
    // old columns have to be fetched before it is overwritten.
    if (m_currentTableName != config->currentTableName()) {
        const auto oldColumns = config->columnsForTableWithName(m_currentTableName);
        const auto newColumns = config->columnsForTableWithName(config->currentTableName());
        m_currentTableName = config->currentTableName();
        // Matches columns by identifier rather than by pointer, as the two tables may hold
        // different objects for the same column.
        auto indexIn = [](const QList<PLColumnDescriptionPtr>& columns, const PLColumnDescriptionPtr& column) {
            for (qsizetype i = 0; i < columns.size(); ++i) {
                if (columns[i] && column && columns[i]->identifier() == column->identifier())
                    return uint64_t(i);
            }
            return PLNotFound;
        };
        const uint64_t oldCount = uint64_t(oldColumns.size());
        const uint64_t newCount = uint64_t(newColumns.size());
        uint64_t row = 0;
        uint64_t newColumn = 0;
        if (oldCount == 0 || newCount == 0) {
            // The table shown so far is gone (or the new one is empty): no column to carry over.
            m_selectedCells.clear();
            m_selectedCols.clear();
            m_focusedCell = {};
            m_clickedCell = {};
            m_currentCell = {};
            m_focusedRow = -1;
        } else if (!m_selectedCells.isEmpty()) {
            // Only the first selected cell is carried over. With 4 old columns, index 14 is row 3,
            // column 2; if that column sits at position 5 of 6 new ones, the index becomes 3 * 6 +
            // 5 = 23. A column missing from the new table gives column 0. The division relies on
            // the branch above having caught an oldCount of zero.
            const uint64_t first = m_selectedCells.firstIndex();
            row = first / oldCount;
            newColumn = indexIn(newColumns, oldColumns[qsizetype(first % oldCount)]);
            if (newColumn == PLNotFound)
                newColumn = 0;
            m_selectedCells = PLIndexSet(row * newCount + newColumn);
        } else if (!m_selectedCols.isEmpty()) {
            // Of the selected columns, too, only the first is carried over. If the new table lacks
            // it, the column selection ends up empty instead of moving to column 0.
            const uint64_t first = m_selectedCols.firstIndex();
            const uint64_t moved = first < oldCount ? indexIn(newColumns, oldColumns[qsizetype(first)]) : PLNotFound;
            m_selectedCols = moved == PLNotFound ? PLIndexSet() : PLIndexSet(moved);
        }
        setColumns(newColumns);
        // The focus is set after setColumns(), so that it refers to a column of the new table. The
        // sets already use the new numbering here.
        if (!m_selectedCells.isEmpty()) {
            m_focusedCell = { int64_t(newColumn), int64_t(row) };
            setFocusedRow(int64_t(row));
            m_clickedCell = m_focusedCell;
            initFocusedCell();
        }
        selectionMoved();
    }
    if (config->scaleFactor() > 0 && config->scaleFactor() != scaleFactor())
        setScaleFactor(config->scaleFactor());
    if (m_options.showIndents != config->showIndents()) {
        m_options.showIndents = config->showIndents();
        updateColumns();
    }
    // Assigned ahead of the horizontal lines because that branch returns early.
    m_options.drawsVerticalLine = config->drawsVerticalTableGridLines();
    if (m_options.drawsHorizontalLine != config->drawsHorizontalTableGridLines()) {
        m_options.drawsHorizontalLine = config->drawsHorizontalTableGridLines();
        // The line width is 1 or 0 and has to be set before the row hints are updated and the data
        // is loaded again.
        setHorizontalLineWidth(m_options.drawsHorizontalLine ? 1 : 0);
        updateRowHints();
        reloadData();
        return;
    }
    if (isEditing())
        editorConfigDidChange();
    displayConfigDidChange();
    update();
    for (QWidget* view : { plHeaderView(), indikatorView(), plCornerView() }) {
        if (view)
            view->update();
    }
}

// A row without its own style, or without row information, gets the standard style. The result is
// null when there is no style manager either, so callers must check it.
std::shared_ptr<PLStyle> PLGridView::styleForRow(uint64_t row) const
{
    const PLRowInfo* info = rowInfoForRow(row);
    if (info && info->rowStyle)
        return info->rowStyle;
    PLStyleManager* styles = styleManager();
    return styles ? styles->standardStyleWithName(QStringLiteral("PLTaskTypeNormal")) : nullptr;
}

std::shared_ptr<PLCellStyle> PLGridView::styleForCellAtRow(uint64_t row, uint64_t column) const
{
    if (column >= columnCount())
        return nullptr;
    // The style for this very column goes first, then the cell style of the standard style. Only a
    // column out of range, or a missing style manager or standard style, leads to null.
    if (const PLRowInfo* info = rowInfoForRow(row)) {
        if (auto style = info->styleForCell(m_headerCells[column]->identifier()))
            return style;
    }
    PLStyleManager* styles = styleManager();
    const auto normal = styles ? styles->standardStyleWithName(QStringLiteral("PLTaskTypeNormal")) : nullptr;
    return normal ? normal->cellStyle() : nullptr;
}

// Hands over three layers in order: the configuration's background, the colour of the row's style
// and the given colour. Layers that do not exist are passed as null; PLNotFound as the row leaves
// out the row layer.
PLColorPtr PLGridView::cellBgColorForColor(const PLColor* color, uint64_t row) const
{
    const PLColor* background = m_displayConfig ? m_displayConfig->effectiveBackgroundColor().get() : nullptr;
    const PLColor* rowColor = nullptr;
    if (row != PLNotFound) {
        const PLRowInfo* info = rowInfoForRow(row);
        if (info && info->rowStyle && info->rowStyle->cellStyle())
            rowColor = info->rowStyle->cellStyle()->cellColor().get();
    }
    return PLCompositeCellBackground(background, rowColor, color);
}

void PLGridView::currentThemeDidChange()
{
    PLProject* project = document() ? document()->project() : nullptr;
    // Without a project the light theme is assumed.
    const bool light = !project || project->currentTheme() == QStringLiteral("PLThemeLight");
    setPalette(light ? QApplication::palette() : QPalette(QColor(30, 30, 30)));
    // The header style is fetched again before the cells get it, otherwise they would be given the
    // style of the previous theme. The cells receive a plain pointer, while m_headerStyle shares
    // in the ownership.
    m_headerStyle = m_displayConfig ? m_displayConfig->headerStyle() : nullptr;
    for (const auto& cell : m_headerCells)
        cell->setCellStyle(m_headerStyle.get());
    for (QWidget* view : { plHeaderView(), indikatorView(), plCornerView(), parentWidget() }) {
        if (view)
            view->update();
    }
    update();
    reloadData();
    if (isEditing())
        editorThemeDidChange();
}

// Selects the cell that matches the project's selected task (filter type 1) or resource (filter
// type 2). With another filter type, no project or nothing selected there,
// applyOldSelectionStates() takes over.
void PLGridView::applySelectionStates()
{
    PLGridViewDisplayConfig* config = m_displayConfig;
    PLProject* project = document() ? document()->project() : nullptr;
    if (!config || !project) {
        applyOldSelectionStates();
        return;
    }
    uint64_t row = PLNotFound;
    uint64_t column = PLNotFound;
    if (config->filterType() == 1 || config->filterType() == 2) {
        const bool tasks = config->filterType() == 1;
        const uint64_t index
            = tasks ? project->selectedTaskIndexes().firstIndex() : project->selectedResourceIndexes().firstIndex();
        if (index == PLNotFound) {
            applyOldSelectionStates();
            return;
        }
        column = indexOfColumnWithIdentifier(tasks ? project->selectedTaskColumn() : project->selectedResourceColumn());
        // The project's index is not a row of the view, so it is first resolved to the task or
        // resource and that object is then looked up as a row.
        if (tasks) {
            const auto task = project->taskAtIndex(int64_t(index));
            row = task ? project->rowForTask(task.get()) : PLNotFound;
        } else {
            const auto resource = project->resourceAtIndex(int64_t(index));
            row = resource ? project->rowForResource(resource.get()) : PLNotFound;
        }
    } else {
        applyOldSelectionStates();
        return;
    }
    // If the project's selected column is not shown here, the first column takes its place.
    if (column == PLNotFound)
        column = 0;
    // A task filtered out of the view has no row: nothing is selected and the focus stays.
    if (row != PLNotFound && columnCount() > 0) {
        m_focusedCell = { int64_t(column), int64_t(row) };
        m_focusedRow = int64_t(row);
        m_clickedCell = m_focusedCell;
        m_currentCell = {};
        // With 5 columns, row 2 and column 3 give the index 2 * 5 + 3 = 13, the numbering
        // onDisplayConfigDidChange() takes apart again.
        m_selectedCells.add(row * columnCount() + column);
        m_selectedEntries.add(row);
    }
    m_oldFocusedRow = m_focusedRow;
}

void PLGridView::applyOldSelectionStates()
{
    if (m_displayConfig)
        m_selection.applyOldSelectionStates(*m_displayConfig);
}

QVariantMap PLGridView::viewState() const
{
    // The window keeps the state in the user defaults, which write plain values only: each index set goes
    // as its ranges, [location, length] pairs, which stay small however many cells are selected.
    const auto ranges = [](const PLIndexSet& set) {
        QVariantList list;
        // The set 3, 4, 5, 9 becomes [3, 3] and [9, 1]. The inner list is wrapped in a QVariant
        // because append() would otherwise add its two numbers singly to the outer list.
        for (const PLIndexSet::Range& range : set.ranges())
            list.append(QVariant(QVariantList { qulonglong(range.location), qulonglong(range.length) }));
        return list;
    };
    // The table name belongs with the selected cells: their indexes depend on the number of
    // columns and mean other cells in another table.
    return {
        { QStringLiteral("PLCurrentTableName"), m_currentTableName },
        { QStringLiteral("PLSelectedCells"), ranges(m_selectedCells) },
        { QStringLiteral("PLSelectedRows"), ranges(m_selectedRows) },
        { QStringLiteral("PLSelectedCols"), ranges(m_selectedCols) },
        { QStringLiteral("PLFocusedRow"), QVariant::fromValue(qlonglong(m_focusedRow)) },
    };
}
