/*
 * Lays out the resource usage sheet, answers what is selected in it, and adds or removes resources
 * and assignments. reloadData fills two lists in step, the table's row infos for drawing and
 * m_rows for converting between sheet rows and positions among the visible resources, so one row
 * number fits both. The selection methods and the edits go through m_rows before they call the
 * project. The shared resource commands reach the sheet through CommandRows, an adapter that holds
 * a reference to the view. Edits that create resources reload the rows afterwards, because the old
 * row numbers no longer hold.
 */
#include "views/sheets/ui/PLResourceAssignmentsView.h"

#include "controls/ui/PLAlternateMenu.h"
#include "grid/ui/PLTableViewPartner.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLKeys.h"
#include "platform/PLLocalizedString.h"
#include "shell/ui/PLContentClientView.h"
#include "shell/ui/PLContentView.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"
#include "views/sheets/PLResourceSheetRows.h"
#include "views/sheets/ui/PLResourceSheetCommands.h"

#include <QGuiApplication>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <tuple>

/// The usage sheet's rows as the resource commands read them: the selection in sheet rows, the selected
/// resources as their positions among the visible resources.
class PLResourceAssignmentsView::CommandRows : public PLResourceSheetRows
{
public:
    // Only the reference is stored here, because the view is still being constructed when its
    // initializer list makes this object.
    explicit CommandRows(PLResourceAssignmentsView& view)
        : m_view(view)
    { }
    // Counts sheet rows, assignments included, to match the numbering of selectedEntryRows;
    // selectedResourceRows is the one that answers project rows.
    uint64_t entryCount() const override { return m_view.entryCount(); }
    PLIndexSet selectedEntryRows() const override { return m_view.selectedEntries(); }
    uint64_t firstSelectedCellRow() const override { return m_view.firstSelectedCellRow(); }
    // The row is ignored: new resources go after the last visible one.
    void addEntries(uint64_t count, uint64_t) override { m_view.appendWorkResources(count); }
    // The cast gives null for an assignment row, so the commands see a resource only where the row
    // holds one.
    PLResource* resourceAtRow(uint64_t row) const override { return dynamic_cast<PLResource*>(m_view.entryOfRow(row)); }
    PLIndexSet selectedResourceRows() const override { return m_view.selectedResourceRowIndexes(); }

private:
    PLResourceAssignmentsView& m_view;
};

// The commands are built on *m_commandRows, so that member has to be made first. The header
// declares the two in this order, which also destroys the commands before the rows they refer to.
PLResourceAssignmentsView::PLResourceAssignmentsView(PLDocumentInterface* document, QWidget* parent)
    : PLTableView(document, parent)
    , m_commandRows(std::make_unique<CommandRows>(*this))
    , m_commands(std::make_unique<PLResourceSheetCommands>(*this, *m_commandRows))
{
    // Text from other programs goes through the exchange's paste sheet when the program installed it, as in
    // the resource sheet; the sheet keeps the paste sheet it was made with.
    if (const auto run = PLGridView::runTextPasteSheet) {
        runResourcePasteSheet = [run](const QString& text, PLResourceAssignmentsView& sheet) {
            if (sheet.project())
                run(text, sheet.project(), &sheet, true);
        };
    }
    // Asked anew at each call, so a paste sheet that is set or removed after construction changes
    // the answer.
    m_commands->textPasteAvailable = [this] { return bool(runResourcePasteSheet); };
    m_commands->reloadRows = [this] { reloadData(); };
    // heldModifiers is read when the commands ask, not now, so a replacement set later takes
    // effect.
    m_commands->heldModifiers
        = [this] { return heldModifiers ? heldModifiers() : QGuiApplication::queryKeyboardModifiers(); };
    // The resource sheet's menu, with the timephased values and the way to the entry after the pictures.
    setEntryMenu(PLResourceSheetCommands::buildEntryMenu(*this, [](PLAlternateMenu& menu) {
        const auto text = [](const char* key) {
            return PLLocalizedString(QStringLiteral("LocalizableStrings"), QString::fromLatin1(key));
        };
        menu.addSeparator();
        menu.addCommand(text("ClearTimephasedData"), PLCommandId::EntryRemoveTimephasedData);
        menu.addSeparator();
        menu.addCommand(text("GotoTask"), PLCommandId::ScrollEntryIntoView);
    }));
}

// Defined here because the header only declares CommandRows and PLResourceSheetCommands, and the
// unique_ptr members need the complete types to delete them.
PLResourceAssignmentsView::~PLResourceAssignmentsView() = default;

PLAlternateMenu* PLResourceAssignmentsView::contextMenu() const
{
    return dynamic_cast<PLAlternateMenu*>(entryMenu());
}

// The base class is told about a null toolbar too; only the filling and the validation need a real
// one.
void PLResourceAssignmentsView::setToolbarView(PLMiniToolbarView* toolbar)
{
    PLTableView::setToolbarView(toolbar);
    if (!toolbar)
        return;
    PLResourceSheetCommands::fillToolbar(*this, *toolbar, true);
    validateToolbarButtons();
}

PLProject* PLResourceAssignmentsView::project() const
{
    return document() ? document()->project() : nullptr;
}

// Reads the table's row infos rather than m_rows, which hands out const entries only. The bound is
// the number of row infos, so the empty rows below the entries are in range as well.
PLEntry* PLResourceAssignmentsView::entryOfRow(uint64_t row) const
{
    const std::vector<PLRowInfo>& rows = rowInfos();
    return row < rows.size() ? rows[row].entry : nullptr;
}

uint64_t PLResourceAssignmentsView::rowForResource(const PLResource* resource) const
{
    return m_rows.rowOfEntry(resource);
}

// A cell index counts through the rows column by column, and getRow splits it back. Without
// selected cells, or when the split fails, the answer is PLNotFound.
uint64_t PLResourceAssignmentsView::firstSelectedCellRow() const
{
    const PLIndexSet cells = selectedCells();
    uint64_t row = 0;
    uint64_t column = 0;
    return !cells.isEmpty() && getRow(&row, &column, cells.firstIndex()) ? row : PLNotFound;
}

bool PLResourceAssignmentsView::optionAloneHeld() const
{
    const Qt::KeyboardModifiers held = heldModifiers ? heldModifiers() : QGuiApplication::queryKeyboardModifiers();
    return PLKeys::isOptionAloneGesture(held);
}

// Reload

void PLResourceAssignmentsView::reloadData()
{
    // This is the table's own list, filled in place. It and m_rows are emptied before the project
    // is looked up, so that a sheet without a project shows no rows left from an earlier one.
    std::vector<PLRowInfo>& rows = rowInfos();
    rows.clear();
    m_rows.clear();
    PLProject* owner = project();
    if (!owner) {
        PLTableView::reloadData();
        return;
    }
    // Without a usage config the assignments are shown and the rows take the work style.
    auto* config = dynamic_cast<PLUsageViewDisplayConfig*>(displayConfig());
    PLStyleManager* styles = owner->styleManager().get();
    const PLStylePtr work = styles->standardStyleWithName(QStringLiteral("PLResourceTypeWork"));
    const QString viewName = config ? config->name() : QString();
    const QString tableName = currentTableName();
    PLTableViewPartner* partner = partnerView();
    const double scale = scaleFactor();
    const bool showAssignments = !config || config->showAssignments();

    setDefaultRowHeight(PLCappedRowHeight(work ? work->minimumTableRowHeight() : 0));
    // Rounded up so that a scaled row does not lose part of its height: 17 at a scale of 1.25
    // gives 21.25 and becomes 22.
    setScaledDefaultRowHeight(int64_t(std::ceil(double(defaultRowHeight()) * scale)));
    const auto& resources = owner->visibleResources();
    // The partner adjusts the default height before any row is laid out, because the empty rows
    // below take their height from it.
    if (partner) {
        setScaledDefaultRowHeight(
            int64_t(partner->scaledDefaultRowHeightForRowHeight(double(scaledDefaultRowHeight()))));
        // The usage grid does not use the count.
        partner->tableViewWillReloadDataWithCount(uint64_t(resources.size()));
    }

    // originY is the top of the next row and index its sheet row; both run on through resources,
    // assignments and empty rows.
    const uint64_t lineWidth = horizontalLineWidth();
    uint64_t originY = 0;
    uint64_t index = 0;
    // An entry without a style name, or with a name the style manager does not find, falls back to
    // the work style.
    const auto styleOf = [&](const PLEntry& entry) {
        PLStylePtr style;
        if (config) {
            const QString styleName = entry.styleNameForView(viewName, tableName, *config);
            style = styleName.isEmpty() ? nullptr : styles->styleWithName(styleName);
        }
        return style ? style : work;
    };
    // The order matters: the custom height is set before the layout, and the origin moves on only
    // after the partner has seen the row, as it may raise it. With a line width of 1 and heights
    // 20 and 24, the origins are 0, 21 and 46; a first row raised to 30 would put the second at
    // 31.
    const auto append = [&](PLRowInfo&& row, const PLEntry& entry) {
        row.customRowHeight = PLCappedRowHeight(double(entry.customRowHeightForTable(tableName, viewName)));
        relayoutRowFromStyle(row);
        row.rowOriginY = originY;
        rows.push_back(std::move(row));
        if (partner)
            partner->tableDidProcessRowData(rows.back(), index);
        ++index;
        originY += rows.back().scaledRowHeight + lineWidth;
    };
    // Reserves for the whole sheet at once: 3 resources with 4 assignments in total and the 100
    // empty rows make 107. m_rows gets the same reserve but leaves the empty rows out.
    size_t rowTotal = size_t(resources.size()) + EmptyRowCount;
    if (showAssignments) {
        for (const auto& resource : resources)
            rowTotal += size_t(resource->assignments().size());
    }
    rows.reserve(rowTotal);
    m_rows.reserve(uint64_t(rowTotal));
    for (const auto& resource : resources) {
        PLRowInfo row;
        row.isBarViewVisible = false;
        row.scaleFactor = scale;
        row.entry = resource.get();
        row.rowStyle = styleOf(*resource);
        row.rowIndex = index;
        // Each row is added to m_rows and to the row infos together; skipping one of the two would
        // shift the row numbers after it. No visible resource may be left out either, as its place
        // in that list is its project row.
        m_rows.appendOwner(resource.get());
        append(std::move(row), *resource);
        if (!showAssignments)
            continue;
        for (const auto& assignment : resource->assignments()) {
            PLRowInfo assignmentRow;
            assignmentRow.entry = assignment.get();
            assignmentRow.rowStyle = styleOf(*assignment);
            m_rows.appendAssignment(assignment.get());
            append(std::move(assignmentRow), *assignment);
        }
    }
    // Remembers what these rows were laid out with, so that displayConfigDidChange can tell
    // whether the setting has changed since.
    m_showAssignments = showAssignments;
    // The empty rows go into the row infos only, so m_rows.entryCount() stays the number of
    // resources and assignments.
    for (uint64_t i = 0; i < EmptyRowCount; ++i) {
        PLRowInfo row;
        row.rowStyle = work;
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

    // The selection can be applied only now, as it looks up the row of a resource in m_rows. The
    // flag stays set until the end because the partner's scroll below depends on it too.
    if (m_needInitialSelection)
        applySelectionStates();
    PLTableView::reloadData();
    if (partner) {
        // The partner finishes its own reload before it is asked to scroll to a row.
        partner->tableViewDidReloadData();
        if (m_needInitialSelection && !selectedEntries().isEmpty())
            partner->scrollEntryAtRowIntoView(selectedEntries().firstIndex());
    }
    m_needInitialSelection = false;
}

// Restores the project's selected resource, or the sheet's former selection when the project has
// none. Before the first layout there are no rows to select, so the work is put off to the next
// reloadData.
void PLResourceAssignmentsView::applySelectionStates()
{
    if (rowInfos().empty()) {
        m_needInitialSelection = true;
        return;
    }
    PLProject* owner = project();
    const uint64_t index = owner ? owner->selectedResourceIndexes().firstIndex() : PLNotFound;
    if (index == PLNotFound) {
        applyOldSelectionStates();
    } else {
        uint64_t column = indexOfColumnWithIdentifier(owner->selectedResourceColumn());
        // A column that this table does not show is replaced by the first one.
        if (column == PLNotFound)
            column = 0;
        // The index counts the project's resources, not the visible ones, so the row is found
        // through the resource itself. A resource that is filtered out has no row, and nothing is
        // selected for it.
        const auto resource = owner->resourceAtIndex(int64_t(index));
        const uint64_t row = resource ? rowForResource(resource.get()) : PLNotFound;
        if (row != PLNotFound && columnCount() > 0) {
            m_focusedCell = { int64_t(column), int64_t(row) };
            m_focusedRow = int64_t(row);
            m_clickedCell = m_focusedCell;
            m_currentCell = {};
            // Cells are numbered row by row: row 3 and column 2 of 5 columns give 3 * 5 + 2 = 17.
            m_selectedCells.add(row * columnCount() + column);
            m_selectedEntries.add(row);
        }
    }
    m_oldFocusedRow = m_focusedRow;
}

void PLResourceAssignmentsView::displayConfigDidChange()
{
    PLTableView::displayConfigDidChange();
    const auto* config = dynamic_cast<PLUsageViewDisplayConfig*>(displayConfig());
    // Other changes of the config need no new rows here; the base class has already been told of
    // them.
    if (config && config->showAssignments() != m_showAssignments)
        reloadData();
}

void PLResourceAssignmentsView::doubleClickedRow(uint64_t row)
{
    // A double click in an empty row has no entry and opens nothing.
    const PLEntry* entry = entryOfRow(row);
    PLContentViewInterface* host = contentView();
    if (!entry || !host)
        return;
    host->showInspectorForEntryType(
        m_rows.isOwnerRow(row) ? QStringLiteral("PLResource") : QStringLiteral("PLAssignment"));
}

// Selection

PLIndexSet PLResourceAssignmentsView::allSelectedEntries() const
{
    // Selected whole rows come back unclipped and may include empty rows, so callers that need
    // entries have to filter them, as the methods below do through m_rows.
    return m_rows.rowsOfSelection(selectedRows(), selectedCells(), columnCount(), selectedEntries());
}

// Answers project rows, which the project's resource operations take. With resources in sheet rows
// 0 and 3 and row 3 selected, this gives 1 while selectedResourceIndexes gives 3.
PLIndexSet PLResourceAssignmentsView::selectedResourceRowIndexes() const
{
    return m_rows.projectRowsOfRows(allSelectedEntries());
}

PLIndexSet PLResourceAssignmentsView::selectedResourceIndexes() const
{
    return m_rows.rowsOfKind(allSelectedEntries(), PLUsageSheetRows::Kind::Owner);
}

PLIndexSet PLResourceAssignmentsView::selectedAssignmentsIndexes() const
{
    return m_rows.rowsOfKind(allSelectedEntries(), PLUsageSheetRows::Kind::Assignment);
}

// The shared pointers keep the assignments alive for a caller that changes the project while it
// goes through the list.
QList<std::shared_ptr<PLAssignment>> PLResourceAssignmentsView::selectedAssignmentsArray() const
{
    QList<std::shared_ptr<PLAssignment>> assignments;
    for (uint64_t row : selectedAssignmentsIndexes().indexes()) {
        if (auto* assignment = dynamic_cast<PLAssignment*>(entryOfRow(row)))
            assignments.append(std::static_pointer_cast<PLAssignment>(assignment->shared_from_this()));
    }
    return assignments;
}

// Answers a single ID even when several rows are selected: that of the first whole row, else of
// the focused row.
PLIndexSet PLResourceAssignmentsView::selectedResourceIDs() const
{
    const PLIndexSet rows = selectedRows();
    const uint64_t row
        = !rows.isEmpty() ? rows.firstIndex() : (m_focusedRow >= 0 ? uint64_t(m_focusedRow) : PLNotFound);
    PLEntry* entry = row == PLNotFound ? nullptr : entryOfRow(row);
    const PLResource* resource = dynamic_cast<PLResource*>(entry);
    // An assignment row stands for the resource it assigns.
    if (auto* assignment = dynamic_cast<PLAssignment*>(entry))
        resource = assignment->resource();
    if (resource)
        return PLIndexSet(uint64_t(resource->ID()));
    // An empty row or no focus leaves the choice to the selection stored in the project.
    PLProject* owner = project();
    return owner ? owner->selectedResourceIndexes() : PLIndexSet();
}

void PLResourceAssignmentsView::selectionDidRebuild()
{
    // A selection holds resources or assignments, the kind of its first row; an empty first row counts as
    // a resource.
    const PLIndexSet all = m_selectedEntries;
    // If rows 1, 3 and 4 are selected and only row 3 holds a resource, row 1 decides and 1 and 4
    // stay. rowsOfKind also drops the empty rows, so a selection of empty rows alone leaves no
    // entries.
    if (!all.isEmpty()) {
        const auto kind = m_rows.kindOfRow(all.firstIndex()) == PLUsageSheetRows::Kind::Assignment
            ? PLUsageSheetRows::Kind::Assignment
            : PLUsageSheetRows::Kind::Owner;
        m_selectedEntries = m_rows.rowsOfKind(all, kind);
    }
    const auto* host = dynamic_cast<const PLContentView*>(contentView());
    // The selection is hidden while another view of the host is active, unless whole rows are
    // selected here.
    setHideSelection(selectedRows().isEmpty() && host && host->activeView() && host->activeView() != this);
    PLTableView::selectionDidRebuild();
}

// Entries

bool PLResourceAssignmentsView::addEntries(uint64_t count, uint64_t row)
{
    PLProject* owner = project();
    if (!owner)
        return false;
    const uint64_t visibleCount = uint64_t(owner->visibleResources().size());
    bool created = false;
    // The project inserts by position among the resources, so the sheet row is converted first.
    // With resources in rows 0 and 3, row 1 gives position 1, before the second resource.
    if (count == 1 && row > 0 && row < m_rows.entryCount())
        created = owner->createResources(1, PLResourceType::Work, int64_t(m_rows.nextOwnerProjectRow(row)));
    else
        created = owner->createResources(count, PLResourceType::Work, int64_t(visibleCount));
    if (created)
        reloadData();
    return created;
}

// The visible count is the position after the last visible resource. A count of 0 returns early
// and spares the reload.
void PLResourceAssignmentsView::appendWorkResources(uint64_t count)
{
    PLProject* owner = project();
    if (!owner || count == 0)
        return;
    owner->createResources(count, PLResourceType::Work, int64_t(owner->visibleResources().size()));
    reloadData();
}

bool PLResourceAssignmentsView::removeEntryAtRows(const PLIndexSet& rows)
{
    PLProject* owner = project();
    if (!owner)
        return false;
    // The rows are sorted into resources and assignments before anything is removed, because a
    // removal could make the remaining row numbers and entries stale.
    PLIndexSet resourceRows;
    QList<PLTask*> tasks;
    QHash<PLTask*, QList<std::shared_ptr<PLAssignment>>> assignments;
    for (const PLIndexSet::Range& range : rows.ranges()) {
        const uint64_t end = std::min(range.end(), m_rows.entryCount());
        for (uint64_t row = range.location; row < end; ++row) {
            if (m_rows.isOwnerRow(row)) {
                resourceRows.add(m_rows.projectRowOfRow(row));
            } else if (auto* assignment = dynamic_cast<PLAssignment*>(entryOfRow(row));
                       assignment && assignment->task()) {
                PLTask* task = assignment->task();
                // The list keeps the tasks in the order of their first rows, which the hash alone
                // would not. Each task is listed once, and its assignments are then removed in one
                // call.
                if (!assignments.contains(task))
                    tasks.append(task);
                assignments[task].append(std::static_pointer_cast<PLAssignment>(assignment->shared_from_this()));
            }
        }
    }
    // Once a resource is among the rows, the assignments gathered from the other rows are not
    // removed one by one, even those of resources that stay.
    if (!resourceRows.isEmpty()) {
        owner->removeResourcesAtRows(resourceRows);
        return false;
    }
    for (PLTask* task : tasks)
        owner->removeAssignments(assignments.value(task), *task);
    return false;
}

uint64_t PLResourceAssignmentsView::largestEntryId() const
{
    // IDs are the resources' places in the project's list.
    const PLProject* owner = document() ? document()->project() : nullptr;
    // Places count from 0, so 5 resources give 4. An empty list is caught first, as its size less
    // 1 would wrap to a huge unsigned number.
    return owner && !owner->resources().isEmpty() ? uint64_t(owner->resources().size() - 1) : 0;
}
