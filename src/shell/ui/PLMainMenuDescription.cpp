/*
 * Holds the window's menu bar as one constant table and answers two questions about routed
 * commands: whether one already has its place in the interface, and which menu should take it if
 * not. Small helpers build the entries, which lie flat in each menu; nesting is expressed only by
 * the order of opening and closing entries, so a reader must walk them in sequence. The table is
 * built on first use and shared by reference afterwards. The search looks at the command of an
 * entry whatever its kind, so an entry added to the table with a command is found without further
 * changes.
 */
#include "shell/ui/PLMainMenuDescription.h"

#include "foundation/PLTimescale.h"

#include <algorithm>
#include <array>

namespace PLMainMenuDescription {

namespace {

using Id = PLCommandId;

// The tag tells apart entries that share one command, as the export formats do with the tags 1 to
// 6. It defaults to 0 for commands that need no such distinction.
Entry command(const char* title, Id id, int64_t tag = 0)
{
    // The braces fill the fields in the order in which Entry declares them (kind, title key,
    // command, tag), so a change of that order has to be followed in these helpers.
    return { Kind::Command, title, id, tag };
}

// Makes an entry whose kind decides its treatment. The title may be null, as it is for the views'
// section, and the id stays None unless the item also stands for a routed command; giving it one
// is what makes `listsCommand` find it.
Entry item(Kind kind, const char* title = nullptr, Id id = Id::None)
{
    return { kind, title, id, 0 };
}

// Sets only the kind, so the title key stays null and the command None. Code that walks the
// entries must not read a title without regard to the kind.
Entry separator()
{
    return { Kind::Separator };
}

// Opens a level that a later `endSubmenu()` must close. Both are ordinary entries of the same
// list, so the compiler does not notice a missing or surplus end.
Entry submenu(const char* title)
{
    return { Kind::Submenu, title };
}

// Closes the level opened last. The Share item needs one too: it is made with `Kind::Share`
// instead of `submenu()`, yet the entries after it also finish with an end.
Entry endSubmenu()
{
    return { Kind::EndSubmenu };
}

} // namespace

// Returns the same table on each call. C++ guarantees that a local static is initialized once even
// with several threads, and the table is const, so pointers to its entries stay valid until the
// program ends. The titles are string literals, which is why the entries can hold them as plain
// pointers.
const std::vector<Menu>& mainMenu()
{
    // The order here is the order in the menus. In File, "Import" opens a level, three commands go
    // into it, and its end returns to File, where "Export" opens the next. A command may occur
    // more than once: ImportResources stands in both File and Resource, and PerformFindPanelAction
    // occurs three times with the tags 1, 2 and 3. The timescale entries carry their unit as the
    // tag, cast because the tag is a plain integer.
    static const std::vector<Menu> menus {
        { "File",
            {
                item(Kind::New, "New"),
                item(Kind::Open, "Open…"),
                item(Kind::OpenRecent, "Open Recent"),
                separator(),
                item(Kind::Close, "Close"),
                item(Kind::Save, "Save"),
                item(Kind::SaveAs, "Save As…"),
                item(Kind::Revert, "Revert to Saved"),
                command("Save as Template…", Id::SaveAsTemplate),
                separator(),
                submenu("Import"),
                command("Import Tasks…", Id::ImportTasks),
                command("Import Project…", Id::ImportProject),
                command("Import Resources…", Id::ImportResources),
                endSubmenu(),
                submenu("Export"),
                command("ExportXML", Id::Export, 1),
                command("ExportCSV", Id::Export, 2),
                command("ExportICS", Id::Export, 3),
                command("ExportOPML", Id::Export, 4),
                command("ExportImage", Id::Export, 5),
                command("ExportPDF", Id::Export, 6),
                endSubmenu(),
                item(Kind::Share, "Share"),
                item(Kind::ShareServices, "Send a Copy", Id::ShareCopy),
                command("Share Appointments…", Id::ShareAppointments),
                endSubmenu(),
                separator(),
                command("Print…", Id::ShowPrintPreview),
                separator(),
                item(Kind::Quit, "Quit"),
            } },
        { "Edit",
            {
                item(Kind::Undo, "Undo"),
                item(Kind::Redo, "Redo"),
                separator(),
                command("Cut", Id::Cut),
                command("Copy", Id::Copy),
                command("Paste", Id::Paste),
                command("Delete", Id::DeleteItem),
                command("Select All", Id::SelectAll),
                separator(),
                command("Find…", Id::PerformFindPanelAction, 1),
                command("Find Next", Id::PerformFindPanelAction, 2),
                command("Find Previous", Id::PerformFindPanelAction, 3),
                separator(),
                item(Kind::Preferences, "Preferences…"),
            } },
        { "View",
            {
                item(Kind::ViewsSection),
                separator(),
                item(Kind::CurrentView, "CurrentView", Id::OnViewEntryClicked),
                item(Kind::CurrentFilter, "CurrentFilter", Id::OnFilterClicked),
                command("Remove Filter", Id::RemoveFilter),
                command("Manage Filters…", Id::ShowManageFilterSheet),
                item(Kind::Sort, "Sort"),
                separator(),
                item(Kind::CurrentScale, "CurrentScale"),
                // A submenu of their own, as Linux programs have it, so that every item of the View menu has
                // a mnemonic of its own: its titles have too few distinct letters for as many items.
                submenu("Zoom"),
                command("Zoom In", Id::ZoomTimelineIn),
                command("Zoom Out", Id::ZoomTimelineOut),
                command("Actual Size", Id::ZoomTimelineActual),
                endSubmenu(),
                submenu("Timescale"),
                command("OneLine", Id::OnTimelineDisplayOneLine),
                command("TwoLines", Id::OnTimelineDisplayTwoLines),
                command("ThreeLines", Id::OnTimelineDisplayThreeLines),
                separator(),
                command("Months", Id::SwitchTimescale, int64_t(PLTimelineUnitType::Month)),
                command("Weeks", Id::SwitchTimescale, int64_t(PLTimelineUnitType::Week)),
                command("Days", Id::SwitchTimescale, int64_t(PLTimelineUnitType::Day)),
                command("Hours", Id::SwitchTimescale, int64_t(PLTimelineUnitType::Hour)),
                command("Minutes", Id::SwitchTimescale, int64_t(PLTimelineUnitType::Minute)),
                separator(),
                command("Timescale…", Id::FormatTimescale),
                endSubmenu(),
                separator(),
                item(Kind::ShowHideNavigators, "HideNavigators", Id::ToggleNavigationContainerVisibility),
                item(Kind::ShowHideUtilities, "HideUtilities", Id::ToggleInspectorContainerVisibility),
                item(Kind::ShowHideAuxArea, "HideAuxillaryArea", Id::ToggleAuxAreaVisibility),
                command("Project Inspector", Id::ShowProjectInfoInspector),
                command("Entry Inspector", Id::ShowEntryInspector),
                command("Resource Library", Id::ShowResourceLibrary),
                command("Use Workspace as Default", Id::SaveCurrentWorkspaceToDefaults),
                separator(),
                item(Kind::ToggleToolbar, "Show Toolbar"),
            } },
        { "Task",
            {
                command("New Task", Id::CreateNewTask),
                command("New Milestone", Id::CreateNewMilestone),
                command("New Recurring Task", Id::CreateNewRecurringTask),
                command("New Hammock Task", Id::CreateNewHammockTask),
                command("New Empty Line", Id::CreateNewEmptyLine),
                separator(),
                command("Indent", Id::TasksIndent),
                command("Outdent", Id::TasksOutdent),
                separator(),
                command("Link Tasks", Id::TasksFSLink),
                command("Unlink Tasks", Id::TasksUnlink),
                separator(),
                command("Assign Resources…", Id::TaskAssignResources),
                separator(),
                command("Split Task", Id::TaskSplit),
                command("Update Tasks…", Id::ShowUpdateTaskSheet),
                command("Move Incomplete Parts Forward", Id::MoveTaskForwardIncompleteParts),
                command("Move Completed Parts Back", Id::MoveTaskBackCompletedParts),
            } },
        { "Resource",
            {
                command("New Work Resource", Id::CreateNewWorkResource),
                command("New Material Resource", Id::CreateNewMaterialResource),
                command("New Cost Resource", Id::CreateNewCostResource),
                separator(),
                command("Add Resources from Contacts", Id::AddNewResourcesFromAddressBook),
                command("Import Resources…", Id::ImportResources),
            } },
        { "Project",
            {
                command("Project Options…", Id::ShowProjectOptions),
                command("Working Times…", Id::ShowManageProjectCalendarsSheet),
                separator(),
                command("Update Project…", Id::ShowUpdateProjectSheet),
                command("Move Project…", Id::MoveProject),
                separator(),
                item(Kind::SaveBaseline, "SaveBaseline", Id::OnSaveBaseline),
                item(Kind::ClearBaseline, "ClearBaseline", Id::OnClearBaseline),
                separator(),
                command("WBS Code Definition…", Id::ShowWBSCodeDefinitionSheet),
                command("Renumber WBS Codes…", Id::RecalcWBSCode),
                separator(),
                item(Kind::Password, "SetPassword", Id::OnSetOrChangePassword),
            } },
        { "Format",
            {
                command("Format…", Id::FormatView),
            } },
        { "Help",
            {
                item(Kind::About, "About Plenko"),
                item(Kind::News, "News"),
                separator(),
                command("TellUsWhatYouLike", Id::RunFeedbackPanelFromMenu, 0),
                command("TellUsWhatCanBeBetter", Id::RunFeedbackPanelFromMenu, 1),
                command("SupportRequest", Id::RunFeedbackPanelFromMenu, 2),
            } },
    };
    return menus;
}

// Chooses by the command's spelling; the rules are tried from top to bottom and the first match
// wins, so their order matters. The results are title keys and must equal those of the menus in
// `mainMenu()`: renaming a menu there means changing it here as well.
const char* menuForUnlistedCommand(PLCommandId command)
{
    // The comparisons below are case-sensitive: "resource" in lower case does not satisfy the
    // "Resource" rule.
    const QString spelling(PLCommands::spelling(command));
    // These words count only at the beginning. Being tested first, this rule also takes a spelling
    // that starts with "createNew" and contains "Resource".
    if (spelling.startsWith(QLatin1String("task")) || spelling.startsWith(QLatin1String("createNew")))
        return "Task";
    // Tested before the View rule, so a spelling that starts with "show" and contains "Resource"
    // goes to Resource and not to View.
    if (spelling.contains(QLatin1String("Resource")))
        return "Resource";
    // The two nouns match anywhere in the spelling, the two verbs only at its beginning.
    if (spelling.contains(QLatin1String("Timeline")) || spelling.contains(QLatin1String("Timescale"))
        || spelling.startsWith(QLatin1String("show")) || spelling.startsWith(QLatin1String("toggle")))
        return "View";
    // Takes whatever matched no rule, an empty spelling included, so the result is never null.
    return "Project";
}

// True also for commands that have their place outside the table, so that a caller adding the
// unlisted ones does not offer those a second time. None counts as listed, because separators and
// submenu entries carry it.
bool listsCommand(PLCommandId command)
{
    // Carried by the dynamic menus, the views' items, the toolbar, the save-as-template question or the file
    // import of resources (which offers what it read).
    static const std::array<Id, 11> elsewhere { Id::OnTableEntryClicked, Id::OnClearAllBaselines, Id::ShowView,
        Id::ChangeScale, Id::OnProjectStateEntryClicked, Id::OnShareToolbarButtonClicked, Id::RunFeedbackPanel,
        Id::CreateNewEntry, Id::SaveTemplateToFile, Id::SaveTemplateToChooser, Id::ShowImportResourcesPopover };
    // The array's size is written out. A twelfth command without a larger size does not compile,
    // while a size larger than the list would fill up with zero-valued ids, which would then count
    // as listed.
    if (std::find(elsewhere.begin(), elsewhere.end(), command) != elsewhere.end())
        return true;
    for (const Menu& menu : mainMenu()) {
        // Only the command is compared and the tag ignored, so a single Export entry answers for
        // all formats. Entries inside submenus need no recursion, since they lie in the same list.
        if (std::any_of(menu.entries.begin(), menu.entries.end(),
                [command](const Entry& entry) { return entry.command == command; }))
            return true;
    }
    return false;
}

} // namespace PLMainMenuDescription
