/*
 * Holds the command list once, as a macro that applies another macro, X, to each pair of id and
 * spelling. The enum expands it with a macro that keeps the id, and the spelling table in
 * PLCommandId.cpp with one that keeps the spelling. Both walk the same rows in the same order,
 * which is what makes an id's number the index of its spelling. A new command therefore needs one
 * new row and no second entry elsewhere for its spelling. Every row but the last must end in a
 * backslash, or the macro stops there and the rows after it become stray code.
 */
#pragma once

#include <QLatin1StringView>
#include <QStringView>

#include <cstdint>

/// Every command of the menus, toolbars, context menus and keys, with the spelling under which menu items,
/// files and defaults keep it (the name of its handler, such as "createNewTask:"). Code
/// names commands by id, so a misspelt command does not compile; the spelling is read or written only
/// where a command is stored (`PLCommands::spelling`, `PLCommands::fromSpelling`). The list is kept in
/// alphabetical order of the ids.
#define PL_COMMANDS(X)                                                                                                 \
    X(AddColumn, "addColumn:")                                                                                         \
    X(AddCostResource, "addCostResource:")                                                                             \
    X(AddCustomStyle, "addCustomStyle:")                                                                               \
    X(AddCustomStyleBasedOn, "addCustomStyleBasedOn:")                                                                 \
    X(AddCustomView, "addCustomView:")                                                                                 \
    X(AddMaterialResource, "addMaterialResource:")                                                                     \
    X(AddNewResourcesFromAddressBook, "addNewResourcesFromAB:")                                                        \
    X(AddWorkResource, "addWorkResource:")                                                                             \
    X(ChangeScale, "changeScale:")                                                                                     \
    X(ChangeTheme, "changeTheme:")                                                                                     \
    X(ClearNotes, "clearNotes:")                                                                                       \
    X(CollapseAllChildren, "colapseAllChilds:")                                                                        \
    X(CollapseChildren, "colapseChilds:")                                                                              \
    X(ColumnEdit, "columnEdit:")                                                                                       \
    X(ColumnEditColumns, "columnEditColumns:")                                                                         \
    X(ColumnEditLookupTable, "columnEditLookupTable:")                                                                 \
    X(ColumnHide, "columnHide:")                                                                                       \
    X(ColumnIDSortAscending, "columnIDSortAscending:")                                                                 \
    X(ColumnIDSortDescending, "columnIDSortDescending:")                                                               \
    X(ColumnSetOptimalWidth, "columnSetOptimalWidth:")                                                                 \
    X(ColumnSortAscending, "columnSortAscending:")                                                                     \
    X(ColumnSortDescending, "columnSortDescending:")                                                                   \
    X(Copy, "copy:")                                                                                                   \
    X(CreateItem, "createItem:")                                                                                       \
    X(CreateNewColumn, "createNewColumn:")                                                                             \
    X(CreateNewCostResource, "createNewCostResource:")                                                                 \
    X(CreateNewEmptyLine, "createNewEmptyLine:")                                                                       \
    X(CreateNewEntry, "createNewEntry:")                                                                               \
    X(CreateNewHammockTask, "createNewHammockTask:")                                                                   \
    X(CreateNewMaterialResource, "createNewMaterialResource:")                                                         \
    X(CreateNewMilestone, "createNewMilestone:")                                                                       \
    X(CreateNewRecurringTask, "createNewRecurringTask:")                                                               \
    X(CreateNewTask, "createNewTask:")                                                                                 \
    X(CreateNewWorkResource, "createNewWorkResource:")                                                                 \
    X(Cut, "cut:")                                                                                                     \
    X(Delete, "delete:")                                                                                               \
    X(DeleteItem, "deleteItem:")                                                                                       \
    X(EditColumn, "editColumn:")                                                                                       \
    X(EditHammockTask, "editHammockTask:")                                                                             \
    X(EditItem, "editItem:")                                                                                           \
    X(EditNotes, "editNotes:")                                                                                         \
    X(EditRecurringData, "editRecurringData:")                                                                         \
    X(EditTask, "editTask:")                                                                                           \
    X(EntryAssignImage, "entryAssignImage:")                                                                           \
    X(EntryChangeStyle, "entryChangeStyle:")                                                                           \
    X(EntryRemoveImage, "entryRemoveImage:")                                                                           \
    X(EntryRemoveTimephasedData, "entryRemoveTimephasedData:")                                                         \
    X(EntrySaveImage, "entrySaveImage:")                                                                               \
    X(ExpandAllChildren, "expandAllChilds:")                                                                           \
    X(ExpandChildren, "expandChilds:")                                                                                 \
    X(Export, "export:")                                                                                               \
    X(FitHeightsOfAllRows, "fitHeightsOfAllRows:")                                                                     \
    X(FitHeightsOfSelectedRows, "fitHeightsOfSelectedRows:")                                                           \
    X(FormatTimescale, "formatTimescale:")                                                                             \
    X(FormatView, "formatView:")                                                                                       \
    X(GotoEntry, "gotoEntry:")                                                                                         \
    X(ImportProject, "importProject:")                                                                                 \
    X(ImportResources, "importResources:")                                                                             \
    X(ImportResourcesFromAddressBook, "importResourcesFromAB:")                                                        \
    X(ImportResourcesFromFile, "importResourcesFromFile:")                                                             \
    X(ImportStyles, "importStyles:")                                                                                   \
    X(ImportTasks, "importTasks:")                                                                                     \
    X(MoveColumnLeft, "moveColumnLeft:")                                                                               \
    X(MoveColumnRight, "moveColumnRight:")                                                                             \
    X(MoveProject, "moveProject:")                                                                                     \
    X(MoveTaskBackCompletedParts, "moveTaskBackCompletedParts:")                                                       \
    X(MoveTaskForwardIncompleteParts, "moveTaskForwardIncompleteParts:")                                               \
    X(OnAddCustomTable, "onAddCustomTable:")                                                                           \
    X(OnAddCustomView, "onAddCustomView:")                                                                             \
    X(OnAddItem, "onAddItem:")                                                                                         \
    X(OnClearAllBaselines, "onClearAllBaselines:")                                                                     \
    X(OnClearBaseline, "onClearBaseline:")                                                                             \
    X(OnEditCustomTable, "onEditCustomTable:")                                                                         \
    X(OnEditCustomView, "onEditCustomView:")                                                                           \
    X(OnFilterClicked, "onFilterClicked:")                                                                             \
    X(OnHelpClicked, "onHelpClicked:")                                                                                 \
    X(OnProjectStateEntryClicked, "onProjectStateEntryClicked:")                                                       \
    X(OnRemoveCustomTable, "onRemoveCustomTable:")                                                                     \
    X(OnRemoveCustomView, "onRemoveCustomView:")                                                                       \
    X(OnSaveBaseline, "onSaveBaseline:")                                                                               \
    X(OnSetOrChangePassword, "onSetOrChangePassword:")                                                                 \
    X(OnShareToolbarButtonClicked, "onShareToolbarButtonClicked:")                                                     \
    X(OnTableEntryClicked, "onTableEntryClicked:")                                                                     \
    X(OnTimelineDisplayOneLine, "onTimelineDisplayOneLine:")                                                           \
    X(OnTimelineDisplayThreeLines, "onTimelineDisplayThreeLines:")                                                     \
    X(OnTimelineDisplayTwoLines, "onTimelineDisplayTwoLines:")                                                         \
    X(OnViewEntryClicked, "onViewEntryClicked:")                                                                       \
    X(Paste, "paste:")                                                                                                 \
    X(PerformFindPanelAction, "performFindPanelAction:")                                                               \
    X(PerformTextFinderAction, "performTextFinderAction:")                                                             \
    X(RecalcWBSCode, "recalcWBSCode:")                                                                                 \
    X(ReloadProjectStates, "reloadProjectStates:")                                                                     \
    X(RemoveColumn, "removeColumn:")                                                                                   \
    X(RemoveCustomTimelineRange, "removeCustomTimelineRange:")                                                         \
    X(RemoveFilter, "removeFilter:")                                                                                   \
    X(RunFeedbackPanel, "runFeedbackPanel:")                                                                           \
    X(RunFeedbackPanelFromMenu, "_runFeedbackPanel:")                                                                  \
    X(SaveAsTemplate, "saveAsTemplate:")                                                                               \
    X(SaveCurrentWorkspaceToDefaults, "saveCurrentWorkspaceToDefaults:")                                               \
    X(SaveTemplateToChooser, "saveTemplateToChooser:")                                                                 \
    X(SaveTemplateToFile, "saveTemplateToFile:")                                                                       \
    X(ScrollEntryIntoView, "scrollEntryIntoView:")                                                                     \
    X(SelectAll, "selectAll:")                                                                                         \
    X(SelectNextEntry, "selectNextEntry:")                                                                             \
    X(SelectPriorEntry, "selectPriorEntry:")                                                                           \
    X(SetNewTasksMode, "setNewTasksMode:")                                                                             \
    X(ShareAppointments, "shareAppointments:")                                                                         \
    X(ShareCopy, "shareCopy:")                                                                                         \
    X(ShowEntryInspector, "showEntryInspector:")                                                                       \
    X(ShowImportResourcesFromAddressBookPopover, "showImportResourcesFromAdressBookPopover:")                          \
    X(ShowImportResourcesPopover, "showImportResourcesPopover:")                                                       \
    X(ShowManageFilterSheet, "showManageFilterSheet:")                                                                 \
    X(ShowManageProjectCalendarsSheet, "showManageProjectCalendarsSheet:")                                             \
    X(ShowPrintPreview, "showPrintPreview:")                                                                           \
    X(ShowProjectInfoInspector, "showProjectInfoInspector:")                                                           \
    X(ShowProjectOptions, "showProjectOptions:")                                                                       \
    X(ShowResourceLibrary, "showResourceLibrary:")                                                                     \
    X(ShowSortSheet, "showSortSheet:")                                                                                 \
    X(ShowUpdateProjectSheet, "showUpdateProjectSheet:")                                                               \
    X(ShowUpdateTaskSheet, "showUpdateTaskSheet:")                                                                     \
    X(ShowView, "showView:")                                                                                           \
    X(ShowWBSCodeDefinitionSheet, "showWBSCodeDefinitionSheet:")                                                       \
    X(SortEntries, "sortEntries:")                                                                                     \
    X(SwitchTimescale, "switchTimescale:")                                                                             \
    X(TaskAssignAttachment, "taskAssignAttachment:")                                                                   \
    X(TaskAssignResources, "taskAssignResources:")                                                                     \
    X(TaskClear, "taskClear:")                                                                                         \
    X(TaskGotoTask, "taskGotoTask:")                                                                                   \
    X(TaskMoveLeft, "taskMoveLeft:")                                                                                   \
    X(TaskMoveRight, "taskMoveRight:")                                                                                 \
    X(TaskOpenAttachment, "taskOpenAttachment:")                                                                       \
    X(TaskRemoveAttachment, "taskRemoveAttachment:")                                                                   \
    X(TaskRemoveResources, "taskRemoveResources:")                                                                     \
    X(TaskRemoveSplits, "taskRemoveSplits:")                                                                           \
    X(TaskReplaceResource, "taskReplaceResource:")                                                                     \
    X(TaskSaveAttachment, "taskSaveAttachment:")                                                                       \
    X(TaskSplit, "taskSplit:")                                                                                         \
    X(TasksFFLink, "tasksFFLink:")                                                                                     \
    X(TasksFSLink, "tasksFSLink:")                                                                                     \
    X(TasksIndent, "tasksIndent:")                                                                                     \
    X(TasksLink, "tasksLink:")                                                                                         \
    X(TasksMoveBack, "tasksMoveBack:")                                                                                 \
    X(TasksMoveBackCustom, "tasksMoveBackCustom:")                                                                     \
    X(TasksMoveBackFourWeeks, "tasksMoveBackFourWeek:")                                                                \
    X(TasksMoveBackOneDay, "tasksMoveBackOneDay:")                                                                     \
    X(TasksMoveBackOneWeek, "tasksMoveBackOneWeek:")                                                                   \
    X(TasksMoveForward, "tasksMoveForward:")                                                                           \
    X(TasksMoveForwardCustom, "tasksMoveForwardCustom:")                                                               \
    X(TasksMoveForwardFourWeeks, "tasksMoveForwardFourWeek:")                                                          \
    X(TasksMoveForwardOneDay, "tasksMoveForwardOneDay:")                                                               \
    X(TasksMoveForwardOneWeek, "tasksMoveForwardOneWeek:")                                                             \
    X(TasksOutdent, "tasksOutdent:")                                                                                   \
    X(TasksSFLink, "tasksSFLink:")                                                                                     \
    X(TasksSSLink, "tasksSSLink:")                                                                                     \
    X(TasksUnlink, "tasksUnlink:")                                                                                     \
    X(ToggleAuxAreaVisibility, "toggleAuxAreaVisibility:")                                                             \
    X(ToggleCustomTimeRange, "toggleCustomTimeRange:")                                                                 \
    X(ToggleInspectorContainerVisibility, "toggleInspectorContainerVisibility:")                                       \
    X(ToggleNavigationContainerVisibility, "toggleNavigationContainerVisibility:")                                     \
    X(ToolbarTaskAssignResources, "toolbarTaskAssignResources:")                                                       \
    X(UnselectAll, "unselectAll:")                                                                                     \
    X(ZoomTimelineActual, "zoomTimelineActual:")                                                                       \
    X(ZoomTimelineIn, "zoomTimelineIn:")                                                                               \
    X(ZoomTimelineOut, "zoomTimelineOut:")

// The numbers follow the position of the rows: AddColumn is 1, AddCostResource 2, AddCustomStyle
// 3. A row put in after AddColumn would make AddCostResource 3 and shift all the later ones, so a
// number must not be stored or compared between builds; the spelling is the lasting key. An id can
// be renamed in the code without touching stored data, but a spelling is matched character by
// character: if "colapseAllChilds:" were altered, an item stored under it would read back as None.
// Two rows must not share a spelling either, since the hash keeps one id for each and the later
// row would win.
enum class PLCommandId : uint16_t {
    // None has no row in the list and has to come before the expansion, as its value 0 pairs with
    // the empty string that opens the spelling table. A value-initialised PLCommandId{} is None
    // too. PLCommands::fromSpelling answers it both for empty text and for a spelling it does not
    // find, so a caller that must tell the two apart has to look at the text itself.
    None,
// Turns a row into one enumerator: X(AddColumn, "addColumn:") becomes "AddColumn," and the
// spelling is dropped. The second parameter has to be there although it is unused, because each
// row passes two arguments. The comma belongs to the macro, since the rows have none between them.
// The macro is undefined again right after its use, so that the name does not reach the files that
// include this header.
#define PL_COMMAND_ID(id, spelling) id,
    // Count takes the number after the last row, and as None already uses 0, that is the number of
    // rows plus one: three rows would give None 0, the ids 1 to 3 and Count 4. This is exactly the
    // length of the spelling table, which has one string more than there are rows. Count must stay
    // last and is no command. An enumerator added by hand before it, outside the list, would
    // lengthen the table without giving it a string, and its entry would be a null pointer.
    PL_COMMANDS(PL_COMMAND_ID)
#undef PL_COMMAND_ID
        Count
};

namespace PLCommands {

/// The stored spelling of a command; empty for `None`.
QLatin1StringView spelling(PLCommandId id);
/// The command of a stored spelling (one hash look-up); `None` for a spelling that names no command.
PLCommandId fromSpelling(QStringView spelling);
/// Whether the command belongs to an open cell editor while a cell is edited (cut, copy, paste, delete,
/// select all and finding act on the edited text or stay beside it); every other command ends the edit
/// before it runs, so an edit does not disable it.
bool isTextEditingCommand(PLCommandId id);

} // namespace PLCommands
