#pragma once

#include "platform/PLCommandId.h"

#include <QString>

#include <cstdint>
#include <vector>

/// The menu bar of a document window, described once: menus of items, each a routed command (validated
/// and carried out by the window controller), a separator, a submenu, or one of the items the window
/// handles itself or fills from its project. Titles are keys of the main menu's string table. Commands of
/// the window's routing table that the description does not list are added by the builder to the menu
/// `menuForUnlistedCommand` names, so that a newly routed command is offered without touching this list.
namespace PLMainMenuDescription {

enum class Kind {
    Command,
    Separator,
    /// Opens a submenu: the items up to the matching EndSubmenu go into it.
    Submenu,
    EndSubmenu,
    // The window's own items.
    New,
    Open,
    OpenRecent,
    Close,
    Save,
    SaveAs,
    Revert,
    Quit,
    Undo,
    Redo,
    Preferences,
    About,
    News,
    ToggleToolbar,
    /// Where the window puts the views with their function keys.
    ViewsSection,
    // The items the main-menu controller keeps in step with the project.
    CurrentView,
    CurrentFilter,
    CurrentScale,
    Sort,
    SaveBaseline,
    ClearBaseline,
    Share,
    Password,
    ShowHideNavigators,
    ShowHideUtilities,
    ShowHideAuxArea,
    /// The sharing services' submenu, filled when the Share menu opens.
    ShareServices,
};

struct Entry
{
    Kind kind = Kind::Command;
    const char* titleKey = nullptr;
    PLCommandId command = PLCommandId::None;
    int64_t tag = 0;
};

struct Menu
{
    const char* titleKey;
    std::vector<Entry> entries;
};

const std::vector<Menu>& mainMenu();
/// The title key of the menu that takes a routed command the description does not list.
const char* menuForUnlistedCommand(PLCommandId command);
/// The commands the description lists (with any tag).
bool listsCommand(PLCommandId command);

} // namespace PLMainMenuDescription
