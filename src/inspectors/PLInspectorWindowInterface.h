#pragma once

#include "grid/PLGridNotifications.h"
#include "platform/PLCommandId.h"
#include "platform/PLIndexSet.h"

#include <QString>

#include <cstdint>
#include <memory>

class PLEntry;
class PLProjectStateEntry;

// Posted by the document window (object: the document); PLTableSelectionDidChanged comes from the grids.
/// The first view was installed after the document was read.
inline const QString DocumentDidFinishLoading = QStringLiteral("DocumentDidFinishLoading");

// Posted by the styles (object: the document); the inspector pages refill their entry-style popups.
inline const QString NumberOfStylesDidChange = QStringLiteral("NumberOfStylesDidChange");
inline const QString PLBarStyleDidChange = QStringLiteral("PLBarStyleDidChange");
inline const QString PLCellStyleDidChange = QStringLiteral("PLCellStyleDidChange");
inline const QString PLBoxStyleDidChange = QStringLiteral("PLBoxStyleDidChange");
inline const QString PLCustomStyleDidRename = QStringLiteral("PLCustomStyleDidRename");

/// What the inspector asks of its document window: the rows selected in the current view and their
/// entries, the active client view's judgement and moves of the selection, and the window's sheets. The
/// document window implements it; the inspector holds it without owning it.
class PLInspectorWindowInterface
{
public:
    virtual ~PLInspectorWindowInterface() = default;

    /// The current view's rows as it shows them next: a reload it put off to the end of the event-loop turn
    /// (after rows were inserted or removed) is done now, so that the rows read next hold their new entries.
    virtual void reloadPendingRows() { }
    /// The selected row indexes of the current view.
    virtual PLIndexSet selectedEntries() const = 0;
    /// The entry shown in a row of the current view, or null.
    virtual PLEntry* entryAtIndex(uint64_t index) const = 0;
    /// Whether the active client view can perform the command (`SelectPriorEntry`, `SelectNextEntry`) now.
    virtual bool validateCommand(PLCommandId command) const
    {
        (void)command;
        return true;
    }
    /// Moves the selection of the active view to the prior or next entry.
    virtual void selectPriorEntry() { }
    virtual void selectNextEntry() { }
    /// Opens the format window of the document.
    virtual void formatView() { }
    /// Opens the sheet that manages the project's calendars.
    virtual void showManageProjectCalendarsSheet() { }
    /// Whether that sheet can be opened (its route exists).
    virtual bool canShowManageProjectCalendarsSheet() const { return false; }
    /// Switches to a view that shows the record's entry and selects the entry there.
    virtual void onProjectStateEntryClicked(const std::shared_ptr<PLProjectStateEntry>& record) { (void)record; }
    /// Whether the current view has the area under its chart where graphs show (the resource library's
    /// usage-graph button).
    virtual bool currentViewHasAuxView() const { return false; }
    /// Whether the share-appointments sheet can be opened, and opening it for resources (project indexes).
    virtual bool canShareAppointments() const { return false; }
    virtual void shareAppointmentsForResources(const PLIndexSet& resources) { (void)resources; }
};
