#pragma once

#include "platform/PLCommandId.h"

#include <QString>
#include <QVariant>

#include <functional>

class QAction;
class QMenu;

/// What a menu item of the shell carries besides its title: the command it stands for (the handler's
/// name, such as "onViewEntryClicked:", kept in `QAction::data` so that a command without a target can be
/// routed by name), a tag and a represented object (kept as properties of the action).
namespace PLMenuItemInfo {

QString command(const QAction* item);
/// The item's command; `PLCommandId::None` for an item without one (or with a spelling no command has).
PLCommandId commandId(const QAction* item);
void setCommand(QAction* item, const QString& command);
void setCommand(QAction* item, PLCommandId command);
qint64 tag(const QAction* item);
void setTag(QAction* item, qint64 tag);
/// Whether a tag was set on the item (a tag of 0 included).
bool hasTag(const QAction* item);
QVariant representedObject(const QAction* item);
void setRepresentedObject(QAction* item, const QVariant& object);

/// Appends an item with the title and command; `perform` (when set) runs with the item when it is chosen.
QAction* addItem(QMenu* menu, const QString& title, const QString& command, qint64 tag = 0,
    const QVariant& representedObject = {}, std::function<void(QAction*)> perform = {});
QAction* addItem(QMenu* menu, const QString& title, PLCommandId command, qint64 tag = 0,
    const QVariant& representedObject = {}, std::function<void(QAction*)> perform = {});

/// The first item whose title (without its mnemonic) is the title, or null; separators never match.
QAction* itemWithTitle(const QMenu* menu, const QString& title);

} // namespace PLMenuItemInfo
