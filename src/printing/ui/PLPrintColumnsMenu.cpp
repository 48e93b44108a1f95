/*
 * Rebuilds a menu from the display configuration of the print view's geometry, offering the
 * current table's columns that do not repeat yet.
 */
#include "printing/ui/PLPrintColumnsMenu.h"

#include "grid/columns/PLColumnDescription.h"
#include "printing/views/PLPrintTableView.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

void updateRepeatingColumnsMenu(QMenu& menu, PLPrintTableView& view)
{
    // Cleared before the configuration is checked, so a view without one leaves an empty menu.
    menu.clear();
    PLGridViewDisplayConfig* config = view.geometry().displayConfig;
    if (!config)
        return;
    QList<PLColumnDescriptionPtr> columns = config->columnsForTableWithName(config->currentTableName());
    // The comparison below dereferences both pointers, so null entries have to go first.
    columns.removeAll(nullptr);
    std::stable_sort(
        columns.begin(), columns.end(), [](const PLColumnDescriptionPtr& a, const PLColumnDescriptionPtr& b) {
            return a->compareLocalizedTitle(*b) < 0;
        });
    const QStringList repeating = view.repeatingColumns();
    for (const PLColumnDescriptionPtr& column : columns) {
        if (repeating.contains(column->identifier()))
            continue;
        QAction* item = menu.addAction(column->caption());
        item->setData(column->identifier());
        const QString identifier = column->identifier();
        // The view is captured by reference and must outlive the menu's actions.
        QObject::connect(item, &QAction::triggered, item, [&view, identifier] { view.addRepeatingColumn(identifier); });
    }
}
