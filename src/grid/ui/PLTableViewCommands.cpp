// The table view's commands: the header, corner and row menus, their enabling rules and their work.

#include "dialogs/ui/PLSortGridSheetController.h"
#include "grid/cells/PLHeaderGridCell.h"
#include "grid/cells/PLTextGridCell.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/ui/PLColumnPropsController.h"
#include "grid/ui/PLLookupTableSheet.h"
#include "grid/ui/PLManageColumnsPopoverController.h"
#include "grid/ui/PLTableView.h"
#include "model/entries/PLEntry.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLCommandTable.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QTimer>

namespace {

/// The command an item stands for: the shell's items keep its id, the alternate menus' items its stored
/// spelling as their name.
PLCommandId commandOfItem(const QAction* item)
{
    // The item is dereferenced without a check, so callers pass one that exists; an item with
    // neither an id nor a known spelling is expected to come out as None, which callers skip.
    const PLCommandId command = PLMenuItemInfo::commandId(item);
    return command != PLCommandId::None ? command : PLCommands::fromSpelling(item->objectName());
}

/// The first selected row: that of the selected rows, else the row of the first selected cell; `PLNotFound`
/// when neither is known.
uint64_t firstSelectedRowOf(const PLTableView& view)
{
    if (!view.selectedRows().isEmpty())
        return view.selectedRows().firstIndex();
    if (view.selectedCells().isEmpty())
        return PLNotFound;
    uint64_t row = 0;
    uint64_t column = 0;
    // The first selected cell's index is turned into row and column; only the row matters here,
    // and a failed lookup counts as no selection.
    return view.getRow(&row, &column, view.selectedCells().firstIndex()) ? row : PLNotFound;
}

} // namespace

// One table, built on the first call, serves every table view. Its entries hold no view of their
// own: each rule and each piece of work gets the view as an argument. An entry without a rule is
// enabled whenever the general tests in validateCommand pass.
const PLCommandTable<PLTableView>& PLTableView::tableCommandTable()
{
    using Id = PLCommandId;
    using Table = PLCommandTable<PLTableView>;
    using View = PLTableView;
    // Turns a member function without arguments into the form the table stores. The pointer is
    // captured by value because the static table outlives this call.
    const auto perform = [](void (View::*action)()) {
        return Table::Perform([action](View& view, int64_t) {
            (view.*action)();
            return true;
        });
    };
    const auto sort = [](bool ascending) {
        return Table::Perform([ascending](View& view, int64_t) {
            view.columnSort(ascending);
            return true;
        });
    };
    const auto sortByID = [](bool ascending) {
        return Table::Perform([ascending](View& view, int64_t) {
            view.columnIDSort(ascending);
            return true;
        });
    };
    // A column that cannot be filtered cannot be sorted either.
    const Table::Validate sortable = [](const View& view, int64_t) {
        // This test has to come first: the recorded column may be PLNotFound or beyond the last
        // column, and the next line uses it as an index.
        if (!view.headerButtonIsColumn())
            return false;
        const auto& description = view.headerCells()[view.m_columnMenuColumn]->columnDescription();
        return description && description->filterDataType() != PLFilterDataType::None;
    };
    const Table::Validate clickedColumn = [](const View& view, int64_t) { return view.headerButtonIsColumn(); };
    const Table::Validate hasIDColumn = [](const View& view, int64_t) { return !view.entryIdIdentifier().isEmpty(); };

    // The tag decides which finder action is meant, so the same rule and the same work serve both
    // find commands; the finder takes it as an int.
    const Table::Validate findRule
        = [](const View& view, int64_t tag) { return view.validateTextFinderAction(int(tag)); };
    const Table::Perform find = [](View& view, int64_t tag) {
        view.performTextFinderAction(int(tag));
        return true;
    };

    static const Table table {
        { Id::ColumnSortAscending, 0, sortable, sort(true) },
        { Id::ColumnSortDescending, 0, sortable, sort(false) },
        { Id::ColumnIDSortAscending, 0, hasIDColumn, sortByID(true) },
        { Id::ColumnIDSortDescending, 0, hasIDColumn, sortByID(false) },
        { Id::ColumnHide, 0, clickedColumn, perform(&View::columnHide) },
        { Id::ColumnEdit, 0, clickedColumn, perform(&View::columnEdit) },
        { Id::ColumnEditLookupTable, 0,
            [](const View& view, int64_t) {
                if (!view.headerButtonIsColumn())
                    return false;
                const auto& description = view.headerCells()[view.m_columnMenuColumn]->columnDescription();
                return description && description->isOutlineCodeColumn();
            },
            perform(&View::columnEditLookupTable) },
        { Id::ColumnEditColumns, 0, [](const View& view, int64_t) { return view.displayConfig() != nullptr; },
            perform(&View::columnEditColumns) },
        // Beside the last column the item stays enabled and fits nothing.
        { Id::ColumnSetOptimalWidth, 0, {}, perform(&View::columnSetOptimalWidth) },
        { Id::FitHeightsOfSelectedRows, 0, [](const View& view, int64_t) { return !view.selectedEntries().isEmpty(); },
            perform(&View::fitHeightsOfSelectedRows) },
        { Id::FitHeightsOfAllRows, 0, [](const View& view, int64_t) { return view.rowCount() > 0; },
            perform(&View::fitRowHeights) },
        { Id::SelectPriorEntry, 0,
            [](const View& view, int64_t) {
                // Row 0 has no predecessor, so the command is off there; with first = 3 it is on.
                // Without a known row it is off as well.
                const uint64_t first = firstSelectedRowOf(view);
                return view.rowCount() > 0 && first != PLNotFound && first != 0;
            },
            perform(&View::selectPriorEntry) },
        { Id::SelectNextEntry, 0,
            [](const View& view, int64_t) {
                // With five rows, first = 3 gives 4 < 5 and enables the command, while first = 4
                // gives 5 < 5 and disables it. PLNotFound is ruled out before the addition, so it
                // never takes part in it.
                const uint64_t first = firstSelectedRowOf(view);
                return view.rowCount() > 0 && first != PLNotFound && first + 1 < view.rowCount();
            },
            perform(&View::selectNextEntry) },
        { Id::UnselectAll, 0, {}, perform(&View::unselectAll) },
        // The find commands carry the number of the finder's action as their tag.
        { Id::PerformTextFinderAction, 0, findRule, find },
        { Id::PerformFindPanelAction, 0, findRule, find },
        // The sort sheet sorts the rows of the view on screen.
        { Id::ShowSortSheet, 0,
            [](const View& view, int64_t) {
                // Each link of the chain from document to config is tested here, because the work
                // below follows document and project without testing them again.
                const PLProject* project = view.document() ? view.document()->project() : nullptr;
                return project && project->currentConfig() && project->currentConfig()->hasTables();
            },
            [](View& view, int64_t) {
                // Relies on the rule above having passed just before: performCommand validates in
                // the same call, so document and project are there.
                PLSortGridSheetController::runModalSheetWithProject(view.document()->project(), view.window());
                return true;
            } },
        { Id::EntryChangeStyle, 0, {},
            [](View& view, int64_t) {
                // The table passes only the view and a tag, so the style key comes from the chosen
                // item itself. performCommand keeps that item in m_commandSender while the work
                // runs, and updateStyleMenu stored the key as its represented object.
                view.entryChangeStyle(
                    PLMenuItemInfo::representedObject(qobject_cast<QAction*>(view.m_commandSender.data())).toString());
                return true;
            } },
    };
    return table;
}

// Tells only whether the table has work for the command. Whether it may run right now is the
// question validateCommand answers.
bool PLTableView::canPerformCommand(PLCommandId command) const
{
    const PLCommandTable<PLTableView>::Command* entry = tableCommandTable().find(command);
    return entry && entry->perform;
}

// The tests go from general to specific: None passes, a visible sheet blocks every other command,
// a command without work in the table is refused, and only then does the entry's own rule decide,
// with the sender's tag.
bool PLTableView::validateCommand(PLCommandId command, QObject* sender) const
{
    if (command == PLCommandId::None)
        return true;
    if (windowShowsSheet())
        return false;
    const PLCommandTable<PLTableView>::Command* entry = tableCommandTable().find(command);
    if (!canPerformCommand(command))
        return false;
    return !entry || !entry->validate || entry->validate(*this, tagOfSender(sender));
}

// Runs a command in a fixed order: end editing, validate, record the sender, do the work. If
// editing cannot be ended, the command is dropped before anything else happens.
void PLTableView::performCommand(PLCommandId command, QObject* sender)
{
    if (!endEditingForCommand(command))
        return;
    // Validated here even if the menu already did so, because ending the edit may have changed
    // what the rules look at.
    if (!validateCommand(command, sender)) {
        beep();
        return;
    }
    const PLCommandTable<PLTableView>::Command* entry = tableCommandTable().find(command);
    if (!entry || !entry->perform)
        return;
    // The earlier sender is put back afterwards, so a command that runs another one from within
    // its work still finds its own sender. The QPointer turns null if that object is deleted
    // meanwhile.
    const QPointer<QObject> previous = m_commandSender;
    m_commandSender = sender;
    entry->perform(*this, tagOfSender(sender));
    m_commandSender = previous;
}

int64_t PLTableView::tagOfSender(const QObject* sender)
{
    // A tag of 0 counts as not set: an item with tag 0 and data 3 yields 3. Data that is no number
    // yields 0, as does a missing sender.
    if (const auto* item = qobject_cast<const QAction*>(sender)) {
        // The shell's items keep their tag as a property, the alternate menus' items in their data.
        const qint64 tag = PLMenuItemInfo::tag(item);
        return tag != 0 ? tag : item->data().toLongLong();
    }
    return sender ? sender->property("tag").toLongLong() : 0;
}

// Looks through all dialogs below the window, however deeply nested, and counts those that are
// visible and either window-modal or of the sheet type. If the view is itself the window, the
// answer is false.
bool PLTableView::windowShowsSheet() const
{
    const QWidget* top = window();
    if (!top || top == this)
        return false;
    for (const QDialog* dialog : top->findChildren<QDialog*>()) {
        if (dialog->isVisible() && (dialog->windowModality() == Qt::WindowModal || dialog->windowType() == Qt::Sheet))
            return true;
    }
    return false;
}

void PLTableView::validateMenuItems(QMenu* menu) const
{
    if (!menu)
        return;
    // Only the menu's direct items are visited, not those of submenus. Separators and items
    // without a command keep the state they have.
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const PLCommandId command = commandOfItem(action);
        if (command != PLCommandId::None)
            action->setEnabled(validateCommand(command, action));
    }
}

// Returns true once the command has been handed to performCommand, which can still drop it, for
// instance when editing does not end. A disabled command is turned away here without the beep.
bool PLTableView::triggerMenuItem(QAction* item)
{
    const PLCommandId command = item ? commandOfItem(item) : PLCommandId::None;
    if (command == PLCommandId::None || !validateCommand(command, item))
        return false;
    performCommand(command, item);
    return true;
}

// Context menus

QMenu* PLTableView::menuForEventInHeader(const QPointF& point)
{
    const uint64_t column = columnIndexAtPoint(point);
    // Beside the last column no column is clicked; the menu still opens.
    m_columnMenuColumn = column;
    // The header's index is signed and uses -1 for no column, whereas m_columnMenuColumn uses
    // PLNotFound for the same case.
    setCurrentHeaderBtnIndex(column == PLNotFound ? -1 : int64_t(column));
    return m_columnMenu.get();
}

QMenu* PLTableView::menuForEventInIndikator(const QPointF& point)
{
    const uint64_t row = rowIndexAtPoint(point);
    // Recorded before the test, so a click below the rows replaces the previously clicked row with
    // PLNotFound rather than leaving it in place.
    m_currentRowBtnRow = row;
    return row == PLNotFound ? nullptr : entryMenu();
}

QMenu* PLTableView::menuForEvent(const QPointF& point)
{
    const uint64_t row = rowIndexAtPoint(point);
    if (row == PLNotFound)
        return nullptr;
    // A click on a selected row keeps the whole selection, so the menu's commands act on all of
    // it; a click on another row first moves the selection there. The columnCount() test also
    // keeps the subtraction below from wrapping at zero columns.
    if (!selectedEntries().contains(row) && columnCount() > 0) {
        uint64_t column = columnIndexAtPoint(point);
        // A click beside the columns takes the nearest one: left of them column 0, otherwise the
        // last, which is 4 of five.
        if (column == PLNotFound)
            column = point.x() < 0 ? 0 : columnCount() - 1;
        selectCellAtRow(row, column, false);
    }
    return entryMenu();
}

void PLTableView::contextMenuEvent(QContextMenuEvent* event)
{
    // Below the rows no menu opens, and the click goes no further either.
    if (QMenu* menu = menuForEvent(documentPointFromWidget(QPointF(event->pos()))))
        popUpMenu(menu, event->globalPos());
    event->accept();
}

void PLTableView::setEntryMenu(QMenu* menu)
{
    PLGridView::setEntryMenu(menu);
    // The style submenu is rebuilt each time the menu is about to show, so it matches the
    // selection of that moment. The menu serves as the connection's context, which ends the
    // connection when the menu is deleted.
    if (menu)
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { updateStyleMenu(); });
}

void PLTableView::updateStyleMenu()
{
    if (!m_styleMenuItem)
        return;
    // The submenu is created once and refilled later. The view has to own it, since
    // QAction::setMenu does not take ownership.
    if (!m_styleMenu)
        m_styleMenu = std::make_unique<QMenu>();
    QMenu* menu = m_styleMenu.get();
    menu->clear();
    m_styleMenuItem->setMenu(menu);
    PLProject* project = document() ? document()->project() : nullptr;
    PLGridViewDisplayConfig* config = displayConfig();
    std::vector<PLEntry*> entries;
    for (uint64_t row : selectedEntries().indexes()) {
        if (PLEntry* entry = entryAtIndex(row))
            entries.push_back(entry);
    }
    // Set before the early return, so the item is also disabled when project or config is missing.
    m_styleMenuItem->setEnabled(project && config && !entries.empty());
    if (!project || !config)
        return;
    // The style every selected entry has in this view gets the check mark.
    QString shared;
    // Names A, A leave A as the shared style and its item gets checked. With A, B the names
    // differ, shared becomes a line break that is meant to equal no style key, and no item is
    // checked. The first difference settles it, hence the break.
    for (size_t i = 0; i < entries.size(); ++i) {
        const QString name = entries[i]->customStyleNameForView(project->currentViewName());
        if (i == 0)
            shared = name;
        else if (name != shared) {
            shared = QStringLiteral("\n");
            break;
        }
    }
    // Every item runs through triggerMenuItem, so a click is validated like any other command, and
    // the key travels with the item to the EntryChangeStyle entry of the table.
    const auto add = [&](const QString& title, const QString& key) {
        QAction* item = PLMenuItemInfo::addItem(
            menu, title, PLCommandId::EntryChangeStyle, 0, key, [this](QAction* chosen) { triggerMenuItem(chosen); });
        item->setCheckable(true);
        // Without entries, shared is still a default QString, just what the automatic item is
        // added with; the first test keeps that item from being checked then.
        item->setChecked(!entries.empty() && key == shared);
    };
    add(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLAutomaticStyle")), QString());
    const PLStyleManager* styles = project->styleManager().get();
    if (!styles)
        return;
    // One item for each display type that has a standard style; types without one are passed over.
    // The custom styles follow below a separator, which is left out when there are none.
    for (const QString& type : config->displayTypes()) {
        if (const PLStylePtr style = styles->standardStyleWithName(type))
            add(style->name(), style->key());
    }
    const QList<PLStylePtr> custom = styles->sortedCustomStyles();
    if (!custom.isEmpty())
        menu->addSeparator();
    for (const PLStylePtr& style : custom)
        add(style->name(), style->key());
}

// The commands

bool PLTableView::headerButtonIsColumn() const
{
    // Also covers the case of no clicked column: PLNotFound has to be larger than any column count
    // for this comparison to fail.
    return m_columnMenuColumn < columnCount();
}

void PLTableView::clearHeaderCellButton(uint64_t column)
{
    if (column >= columnCount())
        return;
    // Header cells may be of another class, so the cast can give null; the button state is then
    // left alone, but the header is still repainted.
    if (auto* cell = dynamic_cast<PLHeaderGridCell*>(headerCells()[column].get()); cell && cell->mouseInButton())
        cell->setMouseInButton(false);
    if (m_headerView)
        m_headerView->update();
}

// The order is stored as the identifier with a suffix: a column Name sorted ascending becomes the
// single entry Name|asc. Without a config or an identifier the present order stays.
void PLTableView::sortByColumn(const QString& identifier, bool ascending)
{
    PLGridViewDisplayConfig* config = displayConfig();
    if (!config || identifier.isEmpty())
        return;
    // One key replaces any order the sort sheet set.
    config->setOrderByColumnNames({ identifier + (ascending ? QStringLiteral("|asc") : QStringLiteral("|desc")) });
}

void PLTableView::columnSort(bool ascending)
{
    if (!headerButtonIsColumn())
        return;
    const uint64_t column = m_columnMenuColumn;
    clearHeaderCellButton(column);
    sortByColumn(headerCells()[column]->identifier(), ascending);
}

void PLTableView::columnIDSort(bool ascending)
{
    // This sort belongs to the corner menu, so the corner's button state is released here instead
    // of a header cell's.
    if (m_cornerView)
        m_cornerView->clearMouseInButton();
    sortByColumn(entryIdIdentifier(), ascending);
}

void PLTableView::columnHide()
{
    if (!headerButtonIsColumn())
        return;
    // The index is copied, the recorded state reset and the button released before the column
    // goes. After removing column 2, the former column 3 has index 2, so a leftover index would
    // point at the wrong column.
    const uint64_t column = m_columnMenuColumn;
    setCurrentHeaderBtnRect(QRectF());
    setCurrentHeaderBtnIndex(-1);
    m_columnMenuColumn = PLNotFound;
    clearHeaderCellButton(column);
    removeColumnAtIndex(column);
}

void PLTableView::columnEdit()
{
    if (!headerButtonIsColumn())
        return;
    // The clicked column stays recorded while its popover shows.
    clearHeaderCellButton(m_columnMenuColumn);
    PLColumnPropsController::sharedController()->showAsPopoverForColumnAtIndex(m_columnMenuColumn, this);
}

void PLTableView::columnEditLookupTable()
{
    if (!headerButtonIsColumn())
        return;
    // Fetched before m_columnMenuColumn is reset below, as the reset index can no longer reach the
    // header cell.
    const PLColumnDescriptionPtr column = headerCells()[m_columnMenuColumn]->columnDescription();
    clearHeaderCellButton(m_columnMenuColumn);
    m_columnMenuColumn = PLNotFound;
    PLProject* project = document() ? document()->project() : nullptr;
    PLLookupTableSheet::runSheetForColumn(project, column, window());
}

void PLTableView::columnEditColumns()
{
    // The command can come from a header menu or from the corner, so the pressed button is
    // released on whichever side it was. With no column recorded, the corner is assumed.
    if (headerButtonIsColumn()) {
        clearHeaderCellButton(m_columnMenuColumn);
        setCurrentHeaderBtnIndex(-1);
        setCurrentHeaderBtnRect(QRectF());
    } else if (m_cornerView) {
        m_cornerView->clearMouseInButton();
    }
    m_columnMenuColumn = PLNotFound;
    // The popover is placed against the full area of the header, in the header's own coordinates,
    // or against the table when there is no header view.
    QWidget* anchor = m_headerView ? static_cast<QWidget*>(m_headerView) : this;
    PLManageColumnsPopoverController::sharedController()->showRelativeToRect(
        QRectF(QPointF(0, 0), QSizeF(anchor->size())), anchor, displayConfig());
}

void PLTableView::columnSetOptimalWidth()
{
    if (!headerButtonIsColumn())
        return;
    const uint64_t column = m_columnMenuColumn;
    setCurrentHeaderBtnRect(QRectF());
    setCurrentHeaderBtnIndex(-1);
    m_columnMenuColumn = PLNotFound;
    clearHeaderCellButton(column);
    // The menu closes first; the fit runs on the next turn of the event loop.
    QTimer::singleShot(0, this, [this, column] {
        // Columns may have been removed before the timer fires, so the captured index is tested
        // again. Because the view is the timer's context, nothing runs if the view is deleted
        // first.
        if (column < columnCount())
            fitWidthOfColumnAtIndex(column);
    });
}

void PLTableView::fitHeightsOfSelectedRows()
{
    for (uint64_t row : selectedEntries().indexes())
        fitHeightOfRow(row);
}

// Gives all selected entries the style for the current view only, using the view name read once at
// the start. Rows without an entry are skipped.
void PLTableView::entryChangeStyle(const QString& styleKey)
{
    PLProject* project = document() ? document()->project() : nullptr;
    if (!project)
        return;
    const QString view = project->currentViewName();
    {
        // The inner block exists for this object: the batch ends at the closing brace, so the
        // notification below goes out after all the changes are done.
        PLMultipleEntriesScope batch(project, PLMultipleEntries::TasksResourcesAssignments);
        for (uint64_t row : selectedEntries().indexes()) {
            if (PLEntry* entry = entryAtIndex(row))
                entry->setCustomStyleName(styleKey, view, false, true);
        }
    }
    document()->postNotification(PLEntryStyleDidChange);
}
