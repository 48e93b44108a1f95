#pragma once

#include "grid/ui/PLTableView.h"
#include "views/sheets/PLUsageSheetRows.h"
#include "views/sheets/ui/PLSheetFileQuestion.h"

#include <QList>

#include <functional>
#include <memory>

class PLAlternateMenu;
class PLAssignment;
class PLProject;
class PLResource;
class PLResourceSheetCommands;
class QMimeData;

/// The left sheet of the resource usage view: each visible resource, followed by one row per assignment of it
/// when the view shows assignments, then the 100 empty rows. Its partner is the usage grid. The project's
/// resource operations take positions among the visible resources; the sheet converts its rows to them.
class PLResourceAssignmentsView : public PLTableView
{
public:
    explicit PLResourceAssignmentsView(PLDocumentInterface* document, QWidget* parent = nullptr);
    ~PLResourceAssignmentsView() override;

    void setToolbarView(PLMiniToolbarView* toolbarView) override;
    PLAlternateMenu* contextMenu() const;
    /// The resource sheet's commands, run on this sheet's rows converted to project rows.
    PLResourceSheetCommands& commands() const { return *m_commands; }

    void reloadData() override;
    void applySelectionStates() override;
    void displayConfigDidChange() override;
    void doubleClickedRow(uint64_t row) override;
    /// Work resources for empty rows: one at a row of the entries goes before the resource at or after it,
    /// any other number is appended.
    bool addEntries(uint64_t count, uint64_t row) override;
    /// Removes the resources among the rows (their assignments go with them); without resources, the
    /// assignments, task by task. Always false, so that the selection stays.
    bool removeEntryAtRows(const PLIndexSet& rows) override;
    QString entryIdIdentifier() const override { return QStringLiteral("PLResourceId"); }
    uint64_t largestEntryId() const override;
    PLIndexSet selectedResources() const override { return selectedResourceRowIndexes(); }
    PLIndexSet selectedResourceIDs() const override;

    // Rows.
    const PLUsageSheetRows& sheetRows() const { return m_rows; }
    bool showAssignments() const { return m_showAssignments; }
    bool needInitialSelection() const { return m_needInitialSelection; }
    uint64_t rowForResource(const PLResource* resource) const;
    uint64_t rowIndexForEntry(const PLEntry* entry) const { return m_rows.rowOfEntry(entry); }
    uint64_t resourceRowIndexForResourceAtRow(uint64_t row) const { return m_rows.projectRowOfRow(row); }
    uint64_t nextResourceIndexForAssignmentAtRow(uint64_t row) const { return m_rows.nextOwnerRow(row); }
    uint64_t priorResourceIndexForAssignmentAtRow(uint64_t row) const { return m_rows.priorOwnerRow(row); }
    uint64_t nextResourceRowIndexForAssignmentAtRow(uint64_t row) const { return m_rows.nextOwnerProjectRow(row); }
    uint64_t priorResourceRowIndexForAssignmentAtRow(uint64_t row) const { return m_rows.priorOwnerProjectRow(row); }

    // Selection.
    /// The selected whole rows, else the rows of the selected cells that hold an entry.
    PLIndexSet allSelectedEntries() const;
    /// The positions among the visible resources of the selected resources.
    PLIndexSet selectedResourceRowIndexes() const;
    /// The selected sheet rows that hold resources.
    PLIndexSet selectedResourceIndexes() const;
    /// The selected sheet rows that hold assignments.
    PLIndexSet selectedAssignmentsIndexes() const;
    QList<std::shared_ptr<PLAssignment>> selectedAssignmentsArray() const;

    // Commands.
    /// The enabling rule of a command alone; `decided` false leaves the command to the table.
    bool usageRuleAllows(PLCommandId command, bool* decided) const;
    bool validateCommand(PLCommandId command, QObject* sender) const override;
    bool canPerformCommand(PLCommandId command) const override;
    void performCommand(PLCommandId command, QObject* sender = nullptr) override;
    /// Answers the clipboard's contents; the system clipboard when unset (tests set it).
    std::function<const QMimeData*()> clipboardData;
    /// The modifier keys held now; the application's when unset (tests set it).
    std::function<Qt::KeyboardModifiers()> heldModifiers;
    /// Asks for a file without blocking; a window-modal panel when unset (tests answer at once).
    std::function<void(PLSheetFileQuestion question, std::function<void(const QString& path)> done)> askForFile;
    /// Shows the message of a failed operation; the window's alert when unset (tests record it).
    std::function<void(const QString& message)> showAlert;
    /// Opens the resource paste sheet for text (which calls back `peformPasteOfTabularData`); the text
    /// paste is disabled while it is unset.
    std::function<void(const QString& text, PLResourceAssignmentsView& sheet)> runResourcePasteSheet;

    // Dragging, dropping and the clipboard.
    QString pasteboardType() const override;
    bool shouldStartDraggingOfRowAtIndex(uint64_t row) const override;
    PLEntry* addDragItemForEntryAtRowIndex(uint64_t row, QMimeData& data) const override;
    bool shouldWriteToPasteboard(PLEntry* entry, uint64_t row) const override;
    int acceptDropWithType(
        const QString& kind, const QMimeData* data, Qt::DropAction* operation, uint64_t* row) override;
    bool performDropWithType(
        const QString& kind, const QMimeData* data, Qt::DropAction operation, uint64_t row) override;
    /// Copies the selected resource rows (never assignment rows), each with the partner's values of its row
    /// after a tab; without whole rows, the grid's copy of cells or columns.
    void copyRows();
    /// Pastes copied resources before the resource at or above the selection (below it with tag 1).
    void pasteResources(int64_t tag);
    /// Pastes copied cell values of resources into the entries at the selection (an assignment row's into the
    /// assignment), or into new work resources past them; one undo step.
    void pasteCellValues(int64_t tag);
    /// Opens the resource paste sheet for the clipboard's text, to paste at the selection.
    void pasteText();
    /// Reads each line of the text into a resource from the drop row or the selection on (an assignment
    /// row stands for its resource, and the lines skip assignment rows), then into new work resources; one
    /// undo step.
    void peformPasteOfTabularData(const QString& text, const QVariantMap& options) override;

protected:
    void selectionDidRebuild() override;

private:
    PLProject* project() const;
    PLEntry* entryOfRow(uint64_t row) const;
    uint64_t firstSelectedCellRow() const;
    bool optionAloneHeld() const;
    const QMimeData* currentClipboard() const;
    /// The resources of the copy or drag buffer.
    static QList<std::shared_ptr<PLResource>> resourcesOf(const QList<std::shared_ptr<PLEntry>>& buffer);
    /// Whether the clipboard's references name exactly the resources of the copy buffer.
    bool clipboardNamesCopiedResources(const QMimeData* data) const;
    /// Appends work resources after the last visible resource.
    void appendWorkResources(uint64_t count);
    void createResource(PLCommandId command, int64_t tag);
    /// Assigns a picture to, or saves the pictures of, the selected resources and assignments.
    void assignOrSaveImages(bool assign);
    bool dropResources(Qt::DropAction operation, uint64_t row);
    /// Resources made from dropped contacts, before the next resource (after a duplicate question).
    bool dropCards(const QStringList& texts, uint64_t row);
    void runOnResourcesAndAssignments(
        const std::function<void(PLProject&, const PLIndexSet&, const QList<std::shared_ptr<PLAssignment>>&)>&
            operation);

    PLUsageSheetRows m_rows;
    bool m_showAssignments = true;
    bool m_needInitialSelection = false;
    class CommandRows;
    std::unique_ptr<CommandRows> m_commandRows;
    std::unique_ptr<PLResourceSheetCommands> m_commands;
};
