#pragma once

#include <QString>

class QAction;
class QMenu;
class QMenuBar;

/// Keyboard mnemonics on the items of real menus. The program sets plain titles (from the string tables, a
/// filter's name, "Undo" and its action); the mnemonics are put on as a menu opens, computed over the items
/// shown then (`PLMnemonics`), so that a title changed since gets its mnemonic again and the texts stay plain
/// everywhere else.
namespace PLMenuMnemonics {

/// Gives the menu bar's titles their mnemonics (Alt with the letter opens the menu).
void assign(QMenuBar* bar);
/// Gives the visible items of the menu their mnemonics now.
void assign(QMenu* menu);
/// Keeps the menu's and its submenus' mnemonics up to date: assigned each time a menu opens, after what
/// fills or retitles it then (the submenus that the menu gets later included).
void keepAssigned(QMenu* menu);

/// An item's title as the program set it, without its mnemonic.
QString plainText(const QAction* item);

} // namespace PLMenuMnemonics
