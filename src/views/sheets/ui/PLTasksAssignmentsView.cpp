/*
 * Builds and edits a sheet in which each visible task is followed by its assignment rows, when
 * these are shown, and then by empty rows. A reload fills two lists in step: the row infos, which
 * carry entry, style and position, and m_rows, which tells tasks from assignments and translates
 * between sheet rows and project rows. Clicks, selection queries, insertion and removal depend on
 * that pairing, so the sheet must be reloaded after the project's tasks change. During a reload
 * the partner view is told of each row as it is added and may change its height.
 */
#include "views/sheets/ui/PLTasksAssignmentsView.h"

#include "grid/ui/PLTableViewPartner.h"
#include "inspectors/ui/PLNotesEditController.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "shell/ui/PLContentClientView.h"
#include "shell/ui/PLContentView.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <tuple>

PLTasksAssignmentsView::PLTasksAssignmentsView(PLDocumentInterface* document, QWidget* parent)
    : PLTasksView(document, parent, PLCommandId::GotoEntry)
{
    // The notes icon stands in task and assignment rows alike.
    onNotesIconDoubleClicked = [this](const QRectF& iconRect, uint64_t row) {
        PLProject* owner = project();
        PLEntry* entry = entryOfRow(row);
        if (!owner || !entry)
            return;
        // Only the corner is converted from document to widget coordinates; the size is taken over
        // as it is.
        const QRectF rect(widgetPointFromDocument(iconRect.topLeft()), iconRect.size());
        PLNotesEditController::sharedController()->showRelativeToRect(
            rect, this, owner, { entry->shared_from_this() }, 3);
    };
}

PLEntry* PLTasksAssignmentsView::entryOfRow(uint64_t row) const
{
    const std::vector<PLRowInfo>& rows = rowInfos();
    // The null result covers both rows past the end and empty rows, so callers need just one test.
    return row < rows.size() ? rows[row].entry : nullptr;
}

PLTask* PLTasksAssignmentsView::taskOfRow(uint64_t row) const
{
    // The cast is valid because reloadData adds an owner to m_rows only together with a row info
    // that holds the same task.
    return m_rows.isOwnerRow(row) ? static_cast<PLTask*>(entryOfRow(row)) : nullptr;
}

uint64_t PLTasksAssignmentsView::rowForTask(const PLTask* task) const
{
    return m_rows.rowOfEntry(task);
}

// Reload

void PLTasksAssignmentsView::reloadData()
{
    std::vector<PLRowInfo>& rows = rowInfos();
    rows.clear();
    PLProject* owner = project();
    auto* config = dynamic_cast<PLUsageViewDisplayConfig*>(displayConfig());
    m_rows.clear(config && config->showsProjectSummary() ? 1 : 0);
    // Without a project the sheet ends up with no rows at all, not even the empty ones, and a
    // pending initial selection stays pending.
    if (!owner) {
        PLTableView::reloadData();
        return;
    }
    PLStyleManager* styles = owner->styleManager().get();
    const PLStylePtr normal = styles->standardStyleWithName(QStringLiteral("PLTaskTypeNormal"));
    const QString viewName = config ? config->name() : QString();
    const QString tableName = currentTableName();
    PLTableViewPartner* partner = partnerView();
    const double scale = scaleFactor();
    const bool showAssignments = !config || config->showAssignments();

    setDefaultRowHeight(PLCappedRowHeight(normal ? normal->minimumTableRowHeight() : 0));
    // Rounds up so that scaling cannot cut a row short: a height of 17 at scale 1.25 is 21.25 and
    // becomes 22.
    setScaledDefaultRowHeight(int64_t(std::ceil(double(defaultRowHeight()) * scale)));
    const auto& tasks = owner->visibleTasks();
    if (partner) {
        setScaledDefaultRowHeight(
            int64_t(partner->scaledDefaultRowHeightForRowHeight(double(scaledDefaultRowHeight()))));
        // The count passed is that of the tasks alone; assignment rows and empty rows are not in
        // it.
        partner->tableViewWillReloadDataWithCount(uint64_t(tasks.size()));
    }

    const uint64_t lineWidth = horizontalLineWidth();
    uint64_t originY = 0;
    uint64_t index = 0;
    // Falls back to the normal style in three cases: no usage config, an empty style name, or a
    // name for which no style is found.
    const auto styleOf = [&](const PLEntry& entry) {
        PLStylePtr style;
        if (config) {
            const QString styleName = entry.styleNameForView(viewName, tableName, *config);
            style = styleName.isEmpty() ? nullptr : styles->styleWithName(styleName);
        }
        return style ? style : normal;
    };
    // Heights, origin and the partner's call are the same for task and assignment rows.
    const auto append = [&](PLRowInfo&& row, const PLEntry& entry) {
        row.customRowHeight = PLCappedRowHeight(double(entry.customRowHeightForTable(tableName, viewName)));
        relayoutRowFromStyle(row);
        row.rowOriginY = originY;
        rows.push_back(std::move(row));
        if (partner)
            partner->tableDidProcessRowData(rows.back(), index);
        ++index;
        // Reads the height from the stored row after the partner's call, since the partner may
        // have changed it. Rows 20 high with a line width of 1 start at 0, 21 and 42.
        originY += rows.back().scaledRowHeight + lineWidth;
    };
    // Counts first so that neither list has to grow while it is filled: 3 tasks with 2 assignments
    // each need 9 rows plus the empty ones.
    size_t rowTotal = size_t(tasks.size()) + EmptyRowCount;
    if (showAssignments) {
        for (const auto& task : tasks)
            rowTotal += size_t(task->assignments().size());
    }
    rows.reserve(rowTotal);
    m_rows.reserve(uint64_t(rowTotal));
    for (const auto& task : tasks) {
        PLRowInfo row;
        row.isBarViewVisible = false;
        row.scaleFactor = scale;
        row.isManualScheduled = task->taskMode() == PLTaskMode::Manual;
        row.isEmpty = task->isNull();
        row.entry = task.get();
        row.rowStyle = styleOf(*task);
        // Must be read before append, which advances the index.
        row.rowIndex = index;
        // Each row added to m_rows has to be matched by one append call, in the same order. If one
        // were missing, every later row would be taken for the wrong entry.
        m_rows.appendOwner(task.get());
        append(std::move(row), *task);
        if (!showAssignments)
            continue;
        for (const auto& assignment : task->assignments()) {
            PLRowInfo assignmentRow;
            assignmentRow.entry = assignment.get();
            assignmentRow.rowStyle = styleOf(*assignment);
            m_rows.appendAssignment(assignment.get());
            append(std::move(assignmentRow), *assignment);
        }
    }
    // Remembered so that displayConfigDidChange can tell whether the rows on screen still match
    // the config.
    m_showAssignments = showAssignments;
    // Empty rows go into the row infos only. They are not added to m_rows, so the entry count
    // there ends with the last task or assignment.
    for (uint64_t i = 0; i < EmptyRowCount; ++i) {
        PLRowInfo row;
        row.isEmpty = true;
        row.rowStyle = normal;
        row.rowIndex = index;
        row.updateMinHeight();
        row.rowHeight = row.minimumTableRowHeight();
        row.scaledRowHeight = uint64_t(scaledDefaultRowHeight());
        row.rowOriginY = originY;
        rows.push_back(std::move(row));
        // The partner may raise the row to fit its lines.
        if (partner)
            partner->tableDidProcessRowData(rows.back(), index);
        originY += rows.back().scaledRowHeight + lineWidth;
        ++index;
    }

    // A selection asked for while there were no rows is applied now, before the base class
    // reloads. The partner scrolls to it only after its own reload has finished.
    if (m_needInitialSelection)
        applySelectionStates();
    PLTableView::reloadData();
    if (partner) {
        partner->tableViewDidReloadData();
        if (m_needInitialSelection && !selectedEntries().isEmpty())
            partner->scrollEntryAtRowIntoView(selectedEntries().firstIndex());
    }
    m_needInitialSelection = false;
}

void PLTasksAssignmentsView::applySelectionStates()
{
    // With no rows there is nothing to select yet, so the flag leaves the work to the next reload
    // that has a project.
    if (rowInfos().empty()) {
        m_needInitialSelection = true;
        return;
    }
    PLProject* owner = project();
    // Only the first of the project's selected tasks is taken over. With none selected, the sheet
    // restores its own earlier selection.
    const uint64_t index = owner ? owner->selectedTaskIndexes().firstIndex() : PLNotFound;
    if (index == PLNotFound) {
        applyOldSelectionStates();
    } else {
        uint64_t column = indexOfColumnWithIdentifier(owner->selectedTaskColumn());
        if (column == PLNotFound)
            column = 0;
        const auto task = owner->taskAtIndex(int64_t(index));
        const uint64_t row = task ? rowForTask(task.get()) : PLNotFound;
        // A task that is not among the visible ones has no row here, and then the selection is
        // left as it is.
        if (row != PLNotFound && columnCount() > 0) {
            m_focusedCell = { int64_t(column), int64_t(row) };
            m_focusedRow = int64_t(row);
            m_clickedCell = m_focusedCell;
            m_currentCell = {};
            // Cells are numbered row by row: with 6 columns, column 2 of row 4 is cell 4 * 6 + 2 =
            // 26.
            m_selectedCells.add(row * columnCount() + column);
            m_selectedEntries.add(row);
        }
    }
    m_oldFocusedRow = m_focusedRow;
}

void PLTasksAssignmentsView::displayConfigDidChange()
{
    PLTasksView::displayConfigDidChange();
    // The detail lines concern the partner only; the rows change only with the assignments switch.
    const auto* config = dynamic_cast<PLUsageViewDisplayConfig*>(displayConfig());
    if (config && config->showAssignments() != m_showAssignments)
        reloadData();
}

// Clicks

void PLTasksAssignmentsView::didClickInButtonOfCell(PLTextGridCell*, uint64_t row, uint64_t)
{
    PLProject* owner = project();
    PLTask* task = taskOfRow(row);
    if (!owner || !task)
        return;
    // The project counts tasks only. Without a project summary, a first task with two assignments
    // fills sheet rows 0 to 2, so the next task is sheet row 3 but project row 1.
    const PLIndexSet projectRow(m_rows.projectRowOfRow(row));
    if (task->isExpanded())
        owner->collapseTasksAtRows(projectRow);
    else
        owner->expandTasksAtRows(projectRow);
    // Expanding or collapsing changes which tasks are visible, so both row lists must be rebuilt.
    reloadData();
}

void PLTasksAssignmentsView::doubleClickedRow(uint64_t row)
{
    const PLEntry* entry = entryOfRow(row);
    PLContentViewInterface* host = contentView();
    if (!entry || !host)
        return;
    host->showInspectorForEntryType(m_rows.isOwnerRow(row) ? QStringLiteral("PLTask") : QStringLiteral("PLAssignment"));
}

// Selection

PLIndexSet PLTasksAssignmentsView::allSelectedEntries() const
{
    return m_rows.rowsOfSelection(selectedRows(), selectedCells(), columnCount(), selectedEntries());
}

PLIndexSet PLTasksAssignmentsView::selectedTasksRowIndexes() const
{
    return m_rows.projectRowsOfRows(allSelectedEntries());
}

PLIndexSet PLTasksAssignmentsView::selectedTasksIndexes() const
{
    return m_rows.rowsOfKind(allSelectedEntries(), PLUsageSheetRows::Kind::Owner);
}

PLIndexSet PLTasksAssignmentsView::selectedAssignmentsIndexes() const
{
    return m_rows.rowsOfKind(allSelectedEntries(), PLUsageSheetRows::Kind::Assignment);
}

QList<std::shared_ptr<PLAssignment>> PLTasksAssignmentsView::selectedAssignmentsArray() const
{
    QList<std::shared_ptr<PLAssignment>> assignments;
    for (uint64_t row : selectedAssignmentsIndexes().indexes()) {
        if (auto* assignment = dynamic_cast<PLAssignment*>(entryOfRow(row)))
            assignments.append(std::static_pointer_cast<PLAssignment>(assignment->shared_from_this()));
    }
    return assignments;
}

PLIndexSet PLTasksAssignmentsView::selectedTaskIDs() const
{
    // The first whole selected row decides, then the focused row, where a negative number means
    // none. An assignment row answers with the ID of its task.
    const PLIndexSet rows = selectedRows();
    const uint64_t row
        = !rows.isEmpty() ? rows.firstIndex() : (m_focusedRow >= 0 ? uint64_t(m_focusedRow) : PLNotFound);
    PLEntry* entry = row == PLNotFound ? nullptr : entryOfRow(row);
    const PLTask* task = dynamic_cast<PLTask*>(entry);
    if (auto* assignment = dynamic_cast<PLAssignment*>(entry))
        task = assignment->task();
    if (task)
        return PLIndexSet(uint64_t(task->ID()));
    PLProject* owner = project();
    return owner ? owner->selectedTaskIndexes() : PLIndexSet();
}

void PLTasksAssignmentsView::selectionDidRebuild()
{
    // A selection holds entries of one kind, the kind of its first row; an empty first row counts as a task.
    const PLIndexSet all = m_selectedEntries;
    if (!all.isEmpty()) {
        // With tasks in rows 2 and 5 and an assignment in row 3, a selection of all three shrinks
        // to 2 and 5.
        const auto kind = m_rows.kindOfRow(all.firstIndex()) == PLUsageSheetRows::Kind::Assignment
            ? PLUsageSheetRows::Kind::Assignment
            : PLUsageSheetRows::Kind::Owner;
        m_selectedEntries = m_rows.rowsOfKind(all, kind);
    }
    setHideSelection(!drawsSelectionNow());
    // Called last, so the base class works with the selection already reduced to one kind.
    PLTasksView::selectionDidRebuild();
}

bool PLTasksAssignmentsView::drawsSelectionNow() const
{
    if (!selectedRows().isEmpty())
        return true;
    const auto* host = dynamic_cast<const PLContentView*>(contentView());
    // Alone (tests, printing) the sheet is its own active view.
    return !host || !host->activeView() || host->activeView() == this;
}

// Entries

bool PLTasksAssignmentsView::addEntries(uint64_t count, uint64_t row)
{
    PLProject* owner = project();
    if (!owner)
        return false;
    bool created = false;
    if (count == 1 && row != 0 && row < m_rows.entryCount()) {
        // The new task goes before the task at or after the row (appended when none follows): the project
        // counts its own rows, not the sheet's.
        created = owner->createTasks(1, m_rows.nextOwnerProjectRow(row));
    } else {
        created = owner->createTasks(count, uint64_t(owner->visibleTasks().size()));
    }
    // Whoever asked for the tasks (typing into an empty row) reads them from the rows at once.
    if (created)
        reloadData();
    return created;
}

void PLTasksAssignmentsView::appendEmptyTasks(uint64_t count)
{
    PLProject* owner = project();
    if (!owner || count == 0)
        return;
    owner->createTasks(count, uint64_t(owner->visibleTasks().size()));
    // Rebuilds all rows, so sheet rows and entry counts read before this call no longer hold after
    // it.
    reloadData();
}

bool PLTasksAssignmentsView::removeEntryAtRows(const PLIndexSet& rows)
{
    PLProject* owner = project();
    if (!owner)
        return false;
    PLIndexSet taskRows;
    // The assignments of each task, in row order, and the tasks in the order met.
    QList<PLTask*> tasks;
    // The project removes assignments for one task at a time, hence the grouping. A hash has no
    // fixed order, so the list beside it keeps the order in which the tasks were met.
    QHash<PLTask*, QList<std::shared_ptr<PLAssignment>>> assignments;
    for (const PLIndexSet::Range& range : rows.ranges()) {
        // Cuts off the empty rows: with 10 entries, a range from 8 to 119 visits rows 8 and 9
        // only.
        const uint64_t end = std::min(range.end(), m_rows.entryCount());
        for (uint64_t row = range.location; row < end; ++row) {
            if (m_rows.isOwnerRow(row)) {
                taskRows.add(m_rows.projectRowOfRow(row));
            } else if (auto* assignment = dynamic_cast<PLAssignment*>(entryOfRow(row));
                       assignment && assignment->task()) {
                PLTask* task = assignment->task();
                if (!assignments.contains(task))
                    tasks.append(task);
                // The shared pointers keep the assignments alive until the project has removed
                // them.
                assignments[task].append(std::static_pointer_cast<PLAssignment>(assignment->shared_from_this()));
            }
        }
    }
    // One task among the rows is enough to drop the assignments collected above; only the tasks
    // are then removed.
    if (!taskRows.isEmpty())
        return owner->removeTasksAtRows(taskRows);
    for (PLTask* task : tasks)
        owner->removeAssignments(assignments.value(task), *task);
    return false;
}

uint64_t PLTasksAssignmentsView::rowIndexForInsertTasks() const
{
    PLProject* owner = project();
    if (!owner)
        return 0;
    const uint64_t visibleCount = uint64_t(owner->visibleTasks().size());
    uint64_t row = visibleCount;
    const PLIndexSet entries = selectedEntries();
    const uint64_t cellRow = firstSelectedCellRow();
    if (!entries.isEmpty()) {
        // An assignment row is first led back to a task row, because only tasks have a place among
        // the project rows.
        row = m_rows.projectRowOfRow(m_rows.priorOwnerRow(entries.firstIndex()));
    } else if (cellRow != PLNotFound && cellRow > m_rows.entryCount()) {
        // Tasks from outside go to an empty row only once the gap is filled with empty tasks. The query
        // changes the project for that; the sheet reloads.
        const uint64_t gap = cellRow - m_rows.entryCount();
        const_cast<PLTasksAssignmentsView*>(this)->appendEmptyTasks(gap);
        // The visible count was read before the fill, so the gap is added to it. With 6 visible
        // tasks, 10 entries and the cell in row 13, the gap is 3 and the new tasks go to project
        // row 9.
        row = visibleCount + gap;
    }
    // A selected row that leads to no task means insertion at the end.
    if (row == PLNotFound)
        row = visibleCount;
    // Keeps new tasks below the project summary when it is shown.
    if (row == 0 && displayConfig() && displayConfig()->showsProjectSummary())
        row = 1;
    return row;
}

uint64_t PLTasksAssignmentsView::firstSelectedCellRow() const
{
    const PLIndexSet cells = selectedCells();
    uint64_t row = 0;
    uint64_t column = 0;
    // The lowest cell index lies in the topmost row, since cells are numbered row by row. Index 26
    // with 6 columns gives row 4.
    return !cells.isEmpty() && getRow(&row, &column, cells.firstIndex()) ? row : PLNotFound;
}
