#pragma once

#include "grid/ui/PLTableView.h"
#include "views/sheets/PLResourceSheetRows.h"

#include <QString>

#include <functional>
#include <memory>

class PLAlternateMenu;
class PLResource;
class PLResourceSheetCommands;
class PLProject;
class QMimeData;

/// The resource sheet: the sheet of the resource-sheet view. Row i holds the project's visible resource i;
/// 100 empty rows follow, where typing creates work resources. It has no partner view. It runs the resource
/// commands on its selection, drags its rows, takes drops of resources, contacts, text and pictures, and
/// pastes copied resources and values.
class PLResourcesView : public PLTableView
{
public:
    explicit PLResourcesView(PLDocumentInterface* document, QWidget* parent = nullptr);
    ~PLResourcesView() override;

    void setToolbarView(PLMiniToolbarView* toolbarView) override;
    void reloadData() override;

    void doubleClickedRow(uint64_t row) override;
    bool addEntries(uint64_t count, uint64_t row) override;
    bool removeEntryAtRows(const PLIndexSet& rows) override;
    QString entryIdIdentifier() const override { return QStringLiteral("PLResourceId"); }
    uint64_t largestEntryId() const override;
    PLIndexSet selectedResources() const override { return selectedEntries(); }
    PLIndexSet selectedResourceIDs() const override;

    /// The resource a row shows; null for an empty row.
    PLResource* resourceAtRow(uint64_t row) const;
    PLAlternateMenu* contextMenu() const;
    /// The commands of the sheet and their hooks (tests answer the panels through them).
    PLResourceSheetCommands& commands() const { return *m_commands; }

    bool validateCommand(PLCommandId command, QObject* sender) const override;
    bool canPerformCommand(PLCommandId command) const override;
    void performCommand(PLCommandId command, QObject* sender = nullptr) override;

    // The clipboard and drops.
    /// Answers the clipboard's contents; the system clipboard when unset (tests set it).
    std::function<const QMimeData*()> clipboardData;
    /// Opens the resource paste sheet for text (which calls back `peformPasteOfTabularData`); the text
    /// paste is disabled while it is unset.
    std::function<void(const QString& text, PLResourcesView& sheet)> runResourcePasteSheet;
    /// Pastes the clipboard at the selection: copied resources, cell or column values (tag 1, or Option
    /// alone, below the selection), text through the resource paste sheet. One undo step per paste.
    void paste(int64_t tag);
    /// Reads each line of the text into the resource of its row, or a new work resource, from the drop
    /// row or the selection; one undo step.
    void peformPasteOfTabularData(const QString& text, const QVariantMap& options) override;
    /// Whether the clipboard's "GUID|ID" references name exactly the resources of the copy buffer.
    bool clipboardNamesCopiedResources(const QMimeData* data) const;
    QString pasteboardType() const override;
    bool shouldStartDraggingOfRowAtIndex(uint64_t row) const override;
    /// A dragged row carries its "GUID|ID" reference and its tab-separated text.
    PLEntry* addDragItemForEntryAtRowIndex(uint64_t row, QMimeData& data) const override;
    int acceptDropWithType(
        const QString& kind, const QMimeData* data, Qt::DropAction* operation, uint64_t* row) override;
    bool performDropWithType(
        const QString& kind, const QMimeData* data, Qt::DropAction operation, uint64_t row) override;
    /// The card texts a drag carries: vCard data, or the text of local `.vcf` files; empty for none.
    static QStringList cardTextsOfDrop(const QMimeData* data);
    /// Reads the lines of pasted text into resources from a row on, in batch mode, registering undo as the
    /// project does: a line for a row before `entries` goes to the resource `resourceAtRow` answers (none
    /// passes it over), a later line to a new work resource appended when it read its line; `nextRow` gives
    /// the row after each line. Answers whether anything changed.
    static bool pasteResourceTextLines(PLProject& project, const QString& text, const QVariantMap& options,
        uint64_t row, uint64_t entries, const std::function<std::shared_ptr<PLResource>(uint64_t row)>& resourceAtRow,
        const std::function<uint64_t(uint64_t row)>& nextRow);

private:
    PLProject* project() const;
    void buildContextMenu();
    const QMimeData* currentClipboard() const;
    bool dropResources(const QMimeData* data, Qt::DropAction operation, uint64_t row);
    bool dropCards(const QStringList& texts, uint64_t row);
    bool dropImage(const QString& kind, const QMimeData* data, uint64_t row);
    bool dropText(const QMimeData* data, uint64_t row);
    /// The resources of the drag buffer when the drag's references name them.
    QList<std::shared_ptr<PLResource>> draggedResources(const QMimeData* data) const;
    /// Selects the rows of the resources, in one selection change.
    void reselect(const QList<std::shared_ptr<PLResource>>& resources);
    /// Fills the rows up to the row with work resources.
    void fillUpTo(uint64_t row);

    class Rows;
    std::unique_ptr<Rows> m_rows;
    std::unique_ptr<PLResourceSheetCommands> m_commands;
};
