/*
 * Turns a menu description into real Qt menu items, descending into submenus, and sends each
 * choice back to the description by item index.
 */
#include "controls/ui/PLMenuFromDescription.h"

#include "foundation/PLMenuDescription.h"

#include <QMenu>

void fillMenuFromDescription(QMenu* menu, const std::shared_ptr<PLMenuDescription>& description)
{
    if (!menu || !description)
        return;
    for (qsizetype i = 0; i < description->count(); ++i) {
        const PLMenuItemDescription& item = description->itemAt(i);
        if (item.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        if (item.submenu) {
            fillMenuFromDescription(menu->addMenu(item.title), item.submenu);
            continue;
        }
        QAction* action = menu->addAction(item.title);
        // Section titles and items without an action stay visible but cannot be chosen.
        action->setEnabled(item.enabled && !item.isSectionTitle() && item.action);
        action->setData(item.representedObject);
        if (item.state != Qt::Unchecked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        // The handler shares ownership of the description, keeping it alive while the connection
        // exists. The index counts separators and submenus too, so items must keep their
        // positions.
        QObject::connect(
            action, &QAction::triggered, menu, [description, i] { description->performActionForItemAtIndex(i); });
    }
}
