/*
 * Shows a project's resources as grid rows, followed by a fixed number of blank rows. reloadData()
 * rebuilds the row list from the project, and selection, double-click and command code reach the
 * resources through that list, so it must run again after the project's resources change. Commands
 * enter through performCommand(), which closes editing, validates, handles the clipboard itself,
 * and offers the rest first to the shared resource commands and then to the base table. The nested
 * Rows class gives those commands their view of the selection.
 */
#include "views/sheets/ui/PLResourcesView.h"

#include "controls/ui/PLAlternateMenu.h"
#include "controls/ui/PLMiniToolbarView.h"
#include "controls/ui/PLTextView.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLLocalizedString.h"
#include "shell/ui/PLContentClientView.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "views/sheets/ui/PLResourceSheetCommands.h"

#include <cmath>
#include <tuple>

/// The resource sheet's rows as the commands and the pastes read them: sheet rows are project rows.
class PLResourcesView::Rows : public PLResourceSheetRows
{
public:
    explicit Rows(PLResourcesView& view)
        : m_view(view)
    { }
    uint64_t entryCount() const override { return m_view.entryCount(); }
    PLIndexSet selectedEntryRows() const override { return m_view.selectedEntries(); }
    uint64_t firstSelectedCellRow() const override
    {
        // The first selected cell index is turned into a row; getRow also demands a column, which
        // is not used. PLNotFound covers both an empty cell selection and an index that getRow
        // cannot place.
        const PLIndexSet cells = m_view.selectedCells();
        uint64_t row = 0;
        uint64_t column = 0;
        return !cells.isEmpty() && m_view.getRow(&row, &column, cells.firstIndex()) ? row : PLNotFound;
    }
    void addEntries(uint64_t count, uint64_t row) override { m_view.addEntries(count, row); }
    PLResource* resourceAtRow(uint64_t row) const override { return m_view.resourceAtRow(row); }

private:
    // The view owns this adapter, so the reference lasts as long as the adapter does.
    PLResourcesView& m_view;
};

// Members are initialized in the order the class declares them, so m_rows has to be declared
// before m_commands, whose constructor binds a reference to *m_rows.
PLResourcesView::PLResourcesView(PLDocumentInterface* document, QWidget* parent)
    : PLTableView(document, parent)
    , m_rows(std::make_unique<Rows>(*this))
    , m_commands(std::make_unique<PLResourceSheetCommands>(*this, *m_rows))
{
    // Text from other programs goes through the exchange's paste sheet when the program installed it.
    // The sheet keeps the paste sheet it was made with.
    if (const auto run = PLGridView::runTextPasteSheet) {
        // `run` is captured by value, so replacing the static hook later does not affect this
        // sheet. Without a project the text is dropped.
        runResourcePasteSheet = [run](const QString& text, PLResourcesView& sheet) {
            if (sheet.project())
                run(text, sheet.project(), &sheet, true);
        };
    }
    // The member is read at each call, so a paste sheet set or cleared after construction changes
    // the answer.
    m_commands->textPasteAvailable = [this] { return bool(runResourcePasteSheet); };
    // createResource needs this hook: without a reload, it would start editing a row list that
    // does not yet contain the new resource.
    m_commands->reloadRows = [this] { reloadData(); };
    buildContextMenu();
}

// Defined here because the unique_ptr members need complete types to delete, and Rows is complete
// only in this source file.
PLResourcesView::~PLResourcesView() = default;

PLProject* PLResourcesView::project() const
{
    return document() ? document()->project() : nullptr;
}

// Null for a row past the end, for a blank row and for an entry of another type. With 3 resources,
// rows 0 to 2 give a resource and row 3, the first blank one, gives null.
PLResource* PLResourcesView::resourceAtRow(uint64_t row) const
{
    const std::vector<PLRowInfo>& rows = rowInfos();
    if (row >= rows.size() || !rows[row].entry)
        return nullptr;
    return dynamic_cast<PLResource*>(rows[row].entry);
}

PLAlternateMenu* PLResourcesView::contextMenu() const
{
    return dynamic_cast<PLAlternateMenu*>(entryMenu());
}

// Context menu and mini toolbar

void PLResourcesView::buildContextMenu()
{
    setEntryMenu(PLResourceSheetCommands::buildEntryMenu(*this));
}

void PLResourcesView::setToolbarView(PLMiniToolbarView* toolbar)
{
    // The base class takes the toolbar first, also when it is null, which ends the work here.
    // Validation comes last because it needs the buttons that fillToolbar adds.
    PLTableView::setToolbarView(toolbar);
    if (!toolbar)
        return;
    PLResourceSheetCommands::fillToolbar(*this, *toolbar, false);
    validateToolbarButtons();
}

// Reload

void PLResourcesView::reloadData()
{
    // This is a reference to the grid's own vector, so clearing it invalidates any PLRowInfo
    // reference taken before the call.
    std::vector<PLRowInfo>& rows = rowInfos();
    rows.clear();
    PLProject* owner = project();
    if (!owner) {
        // The base class still has to reload, so that the grid takes in the now empty list.
        PLTableView::reloadData();
        return;
    }
    PLStyleManager* styles = owner->styleManager().get();
    const PLStylePtr work = styles->standardStyleWithName(QStringLiteral("PLResourceTypeWork"));
    PLGridViewDisplayConfig* config = displayConfig();
    const QString viewName = config ? config->name() : QString();
    const QString tableName = currentTableName();
    const double scale = scaleFactor();

    setDefaultRowHeight(PLCappedRowHeight(work ? work->minimumTableRowHeight() : 0));
    // Rounded up to whole units: a default height of 17 at scale 1.25 gives 21.25 and is stored as
    // 22.
    setScaledDefaultRowHeight(int64_t(std::ceil(double(defaultRowHeight()) * scale)));

    const auto& resources = owner->visibleResources();
    const uint64_t lineWidth = horizontalLineWidth();
    rows.reserve(size_t(resources.size()) + EmptyRowCount);
    uint64_t originY = 0;
    for (const auto& resource : resources) {
        PLRowInfo row;
        PLStylePtr style;
        if (config) {
            const QString styleName = resource->styleNameForView(viewName, tableName, *config);
            style = styleName.isEmpty() ? nullptr : styles->styleWithName(styleName);
        }
        // The work style stands in when there is no display config, when the resource names no
        // style for this view and table, or when no style of that name is found.
        row.rowStyle = style ? style : work;
        row.scaleFactor = scale;
        // A plain pointer into the project's list: it holds no share in the resource, which is why
        // rows must not outlive a change to that list.
        row.entry = resource.get();
        // Stored heights come from files: capped where they are read.
        row.customRowHeight = PLCappedRowHeight(double(resource->customRowHeightForTable(tableName, viewName)));
        // No partner: row indexes count only rows handed to one.
        row.rowIndex = 0;
        // Style, scale and custom height are set before this call, and the scaled height is read
        // only after it; the origins of the rows below depend on that order.
        relayoutRowFromStyle(row);
        row.rowOriginY = originY;
        // Each origin includes the grid line of the rows above: with heights of 20 and a line
        // width of 1, rows start at 0, 21 and 42.
        originY += row.scaledRowHeight + lineWidth;
        rows.push_back(std::move(row));
    }
    for (uint64_t i = 0; i < EmptyRowCount; ++i) {
        PLRowInfo row;
        row.isEmpty = true;
        row.rowStyle = work;
        row.scaleFactor = scale;
        row.updateMinHeight();
        row.rowHeight = row.minimumTableRowHeight();
        // Blank rows have no entry and no custom height, so they take the scaled default directly.
        // Their origins continue the same running sum.
        row.scaledRowHeight = uint64_t(scaledDefaultRowHeight());
        row.rowOriginY = originY;
        originY += row.scaledRowHeight + lineWidth;
        rows.push_back(std::move(row));
    }
    // Called last, once the list is complete, so the base class works on the finished rows.
    PLTableView::reloadData();
}

// Grid hooks

void PLResourcesView::doubleClickedRow(uint64_t row)
{
    // Blank rows have nothing to inspect, so a double-click there ends here.
    if (!resourceAtRow(row))
        return;
    if (PLContentViewInterface* host = contentView())
        host->showInspectorForEntryType(QStringLiteral("PLResource"));
}

bool PLResourcesView::addEntries(uint64_t count, uint64_t row)
{
    PLProject* owner = project();
    if (!owner)
        return true;
    // Resources added this way start as work resources; other types come through createResource.
    owner->createResources(count, PLResourceType::Work, int64_t(row));
    // Whoever asked for the resources (typing into an empty row) reads them from the rows at once.
    reloadData();
    return true;
}

bool PLResourcesView::removeEntryAtRows(const PLIndexSet& rows)
{
    PLProject* owner = project();
    if (!owner)
        return false;
    // A resource with assignments goes only once the user answers the question: until then (and when the
    // answer keeps it) nothing was removed, and the selection stays where it is.
    const qsizetype before = owner->resources().size();
    owner->removeResourcesAtRows(rows);
    // Comparing sizes shows whether anything went during the call: 5 before and 5 after gives
    // false, the case where the question is still open.
    return owner->resources().size() != before;
}

PLIndexSet PLResourcesView::selectedResourceIDs() const
{
    // With columns selected, the project supplies the indexes. Otherwise they are collected row by
    // row, and selected blank rows add nothing.
    if (!selectedCols().isEmpty()) {
        PLProject* owner = project();
        return owner ? owner->selectedResourceIndexes() : PLIndexSet();
    }
    PLIndexSet ids;
    for (uint64_t row : selectedEntries().indexes()) {
        if (PLResource* resource = resourceAtRow(row))
            ids.add(uint64_t(resource->resourceId()));
    }
    return ids;
}

// Commands

bool PLResourcesView::canPerformCommand(PLCommandId command) const
{
    switch (command) {
    case PLCommandId::Copy:
    case PLCommandId::Paste:
    case PLCommandId::Cut:
        return true;
    default:
        return PLResourceSheetCommands::handles(command) || PLTableView::canPerformCommand(command);
    }
}

bool PLResourcesView::validateCommand(PLCommandId command, QObject* sender) const
{
    if (command == PLCommandId::None)
        return true;
    if (command == PLCommandId::ShowPrintPreview)
        return !windowShowsSheet();
    // This tests whether the rules gave an answer, not what it was: an answer of false is returned
    // as false and does not reach the grid.
    if (const std::optional<bool> rule = m_commands->validate(command))
        return *rule;
    // The grid's answer; while a cell is edited the editor keeps its own commands, except finding.
    if (isEditing() && PLCommands::isTextEditingCommand(command) && command != PLCommandId::PerformFindPanelAction
        && command != PLCommandId::PerformTextFinderAction)
        return false;
    return PLTableView::validateCommand(command, sender);
}

void PLResourcesView::performCommand(PLCommandId command, QObject* sender)
{
    // Editing ends before validation, because the rules read the editing state. If the editor does
    // not give way, the command stops without a beep.
    if (!endEditingForCommand(command))
        return;
    // Checked again here because a button or shortcut may fire after the state that enabled it has
    // changed.
    if (!validateCommand(command, sender)) {
        beep();
        return;
    }
    const int64_t tag = tagOfSender(sender);
    switch (command) {
    case PLCommandId::Cut:
        return;
    case PLCommandId::Copy:
        // An editor can still be open at this point, and then its text is copied instead of the
        // selected entries.
        if (PLTextView* editor = isEditing() ? currentEditor() : nullptr)
            editor->copyCommand();
        else
            writeEntryValuesToPasteboard();
        return;
    case PLCommandId::Paste:
        if (PLTextView* editor = isEditing() ? currentEditor() : nullptr)
            editor->pasteCommand();
        else
            paste(tag);
        // The tag carries the menu's choice: 0 for Paste, 1 for Paste Below.
        return;
    default:
        break;
    }
    // False means the command is not a resource command or there is no project; the base table
    // then gets its turn.
    if (!m_commands->perform(command, tag))
        PLTableView::performCommand(command, sender);
}

uint64_t PLResourcesView::largestEntryId() const
{
    // IDs are the resources' places in the project's list.
    const PLProject* owner = document() ? document()->project() : nullptr;
    // Five resources give 4. The result 0 is ambiguous: it stands for a single resource as well as
    // for none.
    return owner && !owner->resources().isEmpty() ? uint64_t(owner->resources().size() - 1) : 0;
}
