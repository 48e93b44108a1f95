#pragma once

#include "viewconfig/PLEntryStyleMenu.h"

#include <functional>

class QAction;
class QComboBox;
class QMenu;

/// The entry style menus of a view built into widgets: a context menu's "Style" item with its submenu, and
/// the pop-up buttons of the inspectors. Choosing a style is the caller's: the menu's action gets the chosen
/// style (none for the automatic item); a pop-up item carries its style's key, and its "Edit" item the tag -2.
namespace PLEntryStyleMenus {

/// The role of a pop-up item's tag, and the tag of its "Edit" item.
constexpr int TagRole = 0x0100 + 1;
constexpr int EditTag = -2;

/// Builds the parent item's submenu for the entries; with no entries the item is disabled without a submenu.
/// The "Edit" item carries the format command's spelling; `edit`, when given, runs when it is chosen.
void updateStyleMenu(QAction* parentItem, const PLContentViewDisplayConfig& config,
    const QList<const PLEntry*>& entries, std::function<void(const PLStylePtr&)> action,
    std::function<void()> edit = {});
/// Marks the item of the style with the key, unmarks the others; the marked item's title, or "" for none.
QString selectCustomStyleWithName(const QString& key, QMenu* menu);
/// Fills the pop-up for the entries (the selection's or one entry's); disabled and empty without entries.
void updateStylePopUpButton(QComboBox* popUp, const PLContentViewDisplayConfig& config,
    const QList<const PLEntry*>& entries, PLEntryStyleMenuVariant variant);
/// Selects the first item of the style with the key; nothing when none has it.
void selectCustomStyleWithName(const QString& key, QComboBox* popUp);

} // namespace PLEntryStyleMenus
