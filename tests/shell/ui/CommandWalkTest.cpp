// Every command the program offers has a way to run: the window's table and the main menu description, and
// in every view its command tables, context menu and mini toolbar. A command without a target or a perform
// fails the walk unless its view never enables it, it only carries a submenu, or the README names it as
// left out.

#include "controls/ui/PLMiniToolbarView.h"
#include "grid/ui/PLTableView.h"
#include "inspectors/ui/PLInspectorContainerViewController.h"
#include "shell/ui/DocumentWindowTestSupport.h"
#include "shell/ui/PLMainMenuDescription.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "views/kanban/ui/PLKanbanView.h"
#include "views/network/ui/PLNetworkView.h"
#include "views/sheets/ui/PLTasksView.h"

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>

#include <map>
#include <typeinfo>

namespace {

/// The stored spellings the README lists in backticks: commands left out with their reason.
QSet<QString> spellingsNamedInTheReadme()
{
    QFile readme(QStringLiteral(PLENKO_TEST_DATA_DIR "/../../README.md"));
    QSet<QString> spellings;
    if (!readme.open(QIODevice::ReadOnly))
        return spellings;
    static const QRegularExpression spelling(QStringLiteral("`([A-Za-z]+:)`"));
    const QString text = QString::fromUtf8(readme.readAll());
    for (auto it = spelling.globalMatch(text); it.hasNext();)
        spellings.insert(it.next().captured(1));
    return spellings;
}

/// The command an item carries: a window item's command, or the stored spelling of the views' own menus.
PLCommandId commandOfItem(const QObject* item)
{
    if (const auto* action = qobject_cast<const QAction*>(item)) {
        if (const PLCommandId id = PLMenuItemInfo::commandId(action); id != PLCommandId::None)
            return id;
    }
    return item ? PLCommands::fromSpelling(item->objectName()) : PLCommandId::None;
}

/// What one view offers: each command with whether an item of it only opens a submenu.
using Offered = std::map<PLCommandId, bool>;

void collectMenu(const QMenu* menu, Offered& offered)
{
    if (!menu)
        return;
    for (QAction* item : menu->actions()) {
        if (const PLCommandId id = commandOfItem(item); id != PLCommandId::None)
            offered[id] = offered[id] || item->menu() != nullptr;
        collectMenu(item->menu(), offered);
    }
}

void collectToolbar(const PLMiniToolbarView* toolbar, Offered& offered)
{
    if (!toolbar)
        return;
    for (const QPointer<QWidget>& item : toolbar->items()) {
        auto* button = dynamic_cast<PLMiniToolbarButton*>(item.data());
        if (!button)
            continue;
        if (const PLCommandId id = commandOfItem(button); id != PLCommandId::None)
            offered.try_emplace(id, false);
        collectMenu(button->popupMenu(), offered);
    }
}

template <class Responder> void collectTable(const PLCommandTable<Responder>& table, Offered& offered)
{
    for (const auto& entry : table.commands())
        offered.try_emplace(entry.id, false);
}

/// Whether the view carries out the command itself.
bool viewPerforms(const PLContentClientView* view, PLCommandId id)
{
    if (const auto* table = dynamic_cast<const PLTableView*>(view))
        return table->canPerformCommand(id);
    return view && view->canPerformViewCommand(id);
}

/// Whether the window carries out the command (its own, or one whose item carries the view or record).
bool windowPerforms(PLCommandId id)
{
    const auto* entry = PLDocumentWindowController::commandTable().find(id);
    if (!entry)
        return false;
    return entry->perform || id == PLCommandId::OnViewEntryClicked || id == PLCommandId::OnTableEntryClicked
        || id == PLCommandId::OnProjectStateEntryClicked;
}

/// The item of the diagram's entry-style menu only holds the styles' submenu, filled when the menu opens.
bool holdsAFilledSubmenu(PLCommandId id)
{
    return id == PLCommandId::EntryChangeStyle;
}

/// The commands a view never enables (they stand in its rules as disabled).
bool neverEnabledInView(const PLContentClientView* view, PLCommandId id)
{
    if (id == PLCommandId::Cut)
        return true;
    if (!dynamic_cast<const PLKanbanView*>(view))
        return false;
    return id == PLCommandId::TaskMoveLeft || id == PLCommandId::CreateNewMilestone
        || id == PLCommandId::CreateNewRecurringTask || id == PLCommandId::CreateNewEmptyLine;
}

/// A real task sheet in the window, where the other window tests use the test sheet.
class CommandWalk : public DocumentWindowTest
{
protected:
    CommandWalk() { PLViewRegistry::registerSheetView<PLTasksView>(SheetClass); }
};

TEST_F(CommandWalk, EveryOfferedCommandHasAWayToRun)
{
    const QSet<QString> leftOut = spellingsNamedInTheReadme();
    openWindow();
    QStringList failures;
    QSet<QString> seenViews;
    // The left views of every standard view, for the window's routes.
    QList<const PLContentClientView*> sheets;
    QStringList names;
    for (const auto& config : project().viewDisplayConfigs())
        names.append(config->name());
    for (const QString& name : std::as_const(names)) {
        controller()->onViewEntryClicked(name);
        QApplication::processEvents();
        if (project().currentViewName() != name || seenViews.contains(name))
            continue;
        seenViews.insert(name);
        for (PLContentClientView* view : { currentView()->leftView(), currentView()->rightView() }) {
            if (!view)
                continue;
            if (view == currentView()->leftView())
                sheets.append(view);
            Offered offered;
            collectMenu(view->entryMenu(), offered);
            collectToolbar(view->toolbarView(), offered);
            // The task sheet's table; the usage sheet that derives from it answers its own rules.
            if (typeid(*view) == typeid(PLTasksView))
                collectTable(PLTasksView::commandTable(), offered);
            if (dynamic_cast<PLTableView*>(view))
                collectTable(PLTableView::tableCommandTable(), offered);
            if (dynamic_cast<PLNetworkView*>(view))
                collectTable(PLNetworkView::commandTable(), offered);
            if (dynamic_cast<PLKanbanView*>(view))
                collectTable(PLKanbanView::commandTable(), offered);
            for (const auto& [id, opensSubmenu] : offered) {
                const QString spelling(PLCommands::spelling(id));
                if (opensSubmenu || holdsAFilledSubmenu(id) || viewPerforms(view, id) || windowPerforms(id)
                    || neverEnabledInView(view, id) || leftOut.contains(spelling))
                    continue;
                failures << name + QStringLiteral(": ") + spelling;
            }
        }
    }
    // The Gantt charts, the diagram, the board, the sheets and the usage views at least.
    EXPECT_GE(seenViews.size(), 8) << seenViews.values().join(u' ').toStdString();

    // The window's table and the main menu: carried out by the window, or by the sheet of some view.
    const auto someSheetPerforms = [&sheets](PLCommandId id) {
        return std::any_of(sheets.begin(), sheets.end(), [id](const auto* view) { return viewPerforms(view, id); });
    };
    QList<PLCommandId> listed;
    for (const auto& entry : PLDocumentWindowController::commandTable().commands())
        listed.append(entry.id);
    for (const PLMainMenuDescription::Menu& menu : PLMainMenuDescription::mainMenu()) {
        for (const PLMainMenuDescription::Entry& entry : menu.entries) {
            if (entry.command != PLCommandId::None)
                listed.append(entry.command);
        }
    }
    for (PLCommandId id : listed) {
        const QString spelling(PLCommands::spelling(id));
        if (!windowPerforms(id) && !someSheetPerforms(id) && !leftOut.contains(spelling))
            failures << QStringLiteral("window: ") + spelling;
    }
    failures.removeDuplicates();
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

TEST_F(CommandWalk, RowsChosenInTheRowStripEnableTheEditMenusCopyAndDelete)
{
    setDefault(QStringLiteral("PLInspectorContainerVisible"), true);
    openWindow();
    controller()->onViewEntryClicked(QStringLiteral("PLTaskSheet"));
    auto* grid = dynamic_cast<PLTasksView*>(currentView()->leftView());
    ASSERT_NE(grid, nullptr);
    // The keyboard is elsewhere in the window (the inspector) when the rows are chosen by their strip.
    auto* elsewhere = new QLineEdit(controller()->inspectorContainerController());
    elsewhere->show();
    elsewhere->setFocus();
    QApplication::processEvents();
    QWidget* strip = grid->indikatorView();
    ASSERT_NE(strip, nullptr);
    // The strip lays its rows out in the sheet's document points.
    const auto inRow = [grid](uint64_t row) { return QPointF(10, grid->rectForRow(row).center().y()).toPoint(); };
    QTest::mouseClick(strip, Qt::LeftButton, {}, inRow(1));
    QTest::mouseClick(strip, Qt::LeftButton, Qt::ShiftModifier, inRow(2));
    ASSERT_EQ(grid->selectedRows(), (PLIndexSet { 1, 2 }));
    // The Edit menu answers as the sheet's context menu does.
    for (PLCommandId command : { PLCommandId::Copy, PLCommandId::DeleteItem }) {
        EXPECT_TRUE(grid->validateCommand(command, nullptr)) << PLCommands::spelling(command).data();
        EXPECT_TRUE(controller()->validateCommand(command)) << PLCommands::spelling(command).data();
    }
    EXPECT_FALSE(controller()->validateCommand(PLCommandId::Cut)) << "never enabled";
    delete elsewhere;
}

} // namespace
