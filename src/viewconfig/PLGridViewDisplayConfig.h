#pragma once

#include "grid/columns/PLColumnDescription.h"
#include "model/entries/PLEntry.h"
#include "model/entries/PLModelNotifications.h"
#include "platform/PLIndexSet.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class PLCellStyle;
class PLGridColumn;
class PLGridColumnClass;

// Notifications of the tables (object: the project's document; userInfo PLDisplayConfig, the keys shown
// and PLActionKey).
inline const QString PLNumberOfColumnsDidChange = QStringLiteral("PLNumberOfColumnsDidChange");
inline const QString PLOrderOfColumnsDidChange = QStringLiteral("PLOrderOfColumnsDidChange");
inline const QString NumberOfTablesDidChange = QStringLiteral("NumberOfTablesDidChange");
inline const QString CustomTableDidRename = QStringLiteral("CustomTableDidRename");

/// A cell position of a grid: column x, row y; (-1, -1) is none.
struct PLGridCoord
{
    int64_t x = -1;
    int64_t y = -1;
    bool operator==(const PLGridCoord&) const = default;
};

/// What a removed custom table leaves for its undo: its columns, the entries' data for it and the table
/// that was current.
struct PLCustomTableRecord
{
    QString tableName;
    QList<PLColumnDescriptionPtr> columns;
    QList<PLEntryUndoRecord> tasks;
    QList<PLEntryUndoRecord> resources;
    QList<PLEntryUndoRecord> assignments;
    QString currentTableName;
};

/// The configuration of every view with a table of columns: the standard tables of the view's column
/// catalogue and the user's custom tables, each an ordered list of the catalogue's column descriptions;
/// grid lines and indents; the table header's cell style per theme; and the selection that the grid
/// saves. Every change of the tables is undoable and notified.
class PLGridViewDisplayConfig : public PLContentViewDisplayConfig
{
public:
    PLGridViewDisplayConfig();
    ~PLGridViewDisplayConfig() override;

    /// The class operations of the view's column catalogue (standard tables, default columns, prefix).
    virtual const PLGridColumnClass& gridColumnsClass() const;
    /// The catalogue whose descriptions the tables hold; null in this class.
    virtual PLGridColumn* gridColumns() const { return nullptr; }
    virtual PLColumnDescriptionPtr columnDescriptionForColumnWithName(const QString& identifier) const;

    bool hasTables() const override { return true; }
    QStringList standardTableNames() const override;
    QStringList customTableNames() const override { return m_customTableNames; }
    QStringList standardColumnNamesForTableWithName(const QString& table) const;
    QStringList defaultCustomTableColumnNames() const;
    /// The table's columns in display order; empty for a table the view does not have.
    QList<PLColumnDescriptionPtr> columnsForTableWithName(const QString& table) const;
    bool hasTableWithName(const QString& table) const { return m_tableColumns.contains(table); }
    bool tableWithNameContainsColumnWithName(const QString& table, const QString& identifier) const;
    bool currentTableContainsColumnWithName(const QString& identifier) const override;
    /// Columns of the catalogue's kind only (a task view accepts task columns).
    bool canInsertColumnWithName(const QString& identifier) const override;
    QString localizedNameForTableWithName(const QString& name) const override;
    std::shared_ptr<PLImage> tableImageForTable(const QString& name) const override;

    // Grid lines and indents.
    bool drawsHorizontalTableGridLines() const { return m_drawsHorizontalTableGridLines; }
    void setDrawsHorizontalTableGridLines(bool draws);
    bool drawsVerticalTableGridLines() const { return m_drawsVerticalTableGridLines; }
    void setDrawsVerticalTableGridLines(bool draws);
    bool showIndents() const { return m_showIndents; }
    void setShowIndents(bool show);

    // The table header's cell style.
    std::shared_ptr<PLCellStyle> headerStyle() const { return m_headerStyles.value(currentTheme()); }
    /// The header style of a drawing's theme (the paper's on a printed page).
    std::shared_ptr<PLCellStyle> headerStyle(const PLDrawContext& context) const
    {
        return m_headerStyles.value(themeForDrawing(context), headerStyle());
    }
    const QMap<QString, std::shared_ptr<PLCellStyle>>& headerStyles() const { return m_headerStyles; }

    // Selection as the grid saves it: plain storage.
    PLIndexSet& selectedCells() { return m_selectedCells; }
    PLIndexSet& selectedRows() { return m_selectedRows; }
    PLIndexSet& selectedCols() { return m_selectedCols; }
    const PLGridCoord& currentCell() const { return m_currentCell; }
    void setCurrentCell(const PLGridCoord& cell) { m_currentCell = cell; }
    const PLGridCoord& focusedCell() const { return m_focusedCell; }
    void setFocusedCell(const PLGridCoord& cell) { m_focusedCell = cell; }
    const PLGridCoord& clickedCell() const { return m_clickedCell; }
    void setClickedCell(const PLGridCoord& cell) { m_clickedCell = cell; }
    int64_t focusedRow() const { return m_focusedRow; }
    void setFocusedRow(int64_t row) { m_focusedRow = row; }

    // Columns, with undo and notification. An index outside the table, or a table the view does not
    // have, refuses the change.
    /// Appends to the current table.
    void addColumn(const PLColumnDescriptionPtr& column);
    /// Inserts at an index from 0 to the table's count.
    bool addColumn(const PLColumnDescriptionPtr& column, int64_t index, const QString& table);
    /// Removes the last column with the identifier.
    bool hideColumnWithName(const QString& identifier, const QString& table);
    /// Moves the column at `from` to `to`, counted in the list without the moved column.
    bool moveColumnAtIndex(int64_t from, int64_t to, const QString& table);
    void setColumns(const QList<PLColumnDescriptionPtr>& columns, const QString& table);

    // Custom tables, with undo and notification.
    /// Adds a table under the name, numbered " 2", " 3", ... when a custom table has it already.
    void addCustomTable(const QString& name, const QStringList& identifiers);
    void addCustomTable(const QString& name);
    /// Adds a table of the given (or the default) columns under the localized "CustomTable" name and
    /// answers its final name.
    QString createCustomTableWithColumns(const QStringList& identifiers);
    void removeCustomTable(const QString& name);
    /// Renames a custom table; `newName` receives the final (numbered) name. Answers false, changing
    /// nothing, for a blank name or a table that is not a custom table of the view.
    bool renameCustomTable(const QString& oldName, QString& newName);

    // Undo targets.
    void undoAddColumn(const PLColumnDescriptionPtr& column, int64_t index, const QString& table);
    void undoRemoveColumnWithName(const QString& identifier, const QString& table);
    void undoMoveColumnAtIndex(int64_t from, int64_t to, const QString& table);
    void undoSetColumns(const QList<PLColumnDescriptionPtr>& columns, const QString& table);
    void undoAddCustomTable(const PLCustomTableRecord& record);
    void undoRemoveCustomTable(const QString& table, const QString& currentTable);
    void undoRenameCustomTable(const QString& oldName, const QString& newName);

    void setCurrentTheme(const QString& theme) override;
    void changeFontFamily(const QString& family) override;
    QVariantMap undoValuesForChangeFontFamily() const override;
    void setUndoValuesForChangeFontFamily(const QVariantMap& values) override;
    void initResetUndoDict() override;
    void resetOptions() override;
    void undoResetOptions(const QVariantMap& snapshot) override;
    void importOptions(const PLContentViewDisplayConfig& source) override;

    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

protected:
    void initWithName(const QString& name, PLProject* project) override;
    /// The descriptions of the identifiers that the catalogue has, in order.
    QList<PLColumnDescriptionPtr> descriptionsForIdentifiers(const QStringList& identifiers) const;
    /// The first custom table of a custom view, else the first standard table; empty when none.
    QString firstTableName() const;
    /// Every standard table that has no columns yet gets its default columns.
    void addMissingStandardTables();
    /// A new default header style of each theme, with the family, given the project.
    void makeDefaultHeaderStyles(const QString& fontFamily);

    // Cell styles kept per theme.
    using CellStyleMap = QMap<QString, std::shared_ptr<PLCellStyle>>;
    /// An exact duplicate: theme and style type included, which a plain copy of a cell style leaves out.
    static std::shared_ptr<PLCellStyle> duplicateStyle(const std::shared_ptr<PLCellStyle>& style);
    /// Duplicates of the styles by theme, as reset snapshots hold them.
    static QVariantMap stylesSnapshot(const CellStyleMap& styles);
    /// The live styles take over the values of a snapshot's styles of their theme.
    static void restoreStyles(const CellStyleMap& styles, const QVariantMap& snapshot);
    /// The live styles take over the values of another configuration's styles of their theme.
    static void takeStyleValues(const CellStyleMap& styles, const CellStyleMap& source);
    static QVariantMap fontFamilyUndoValues(const CellStyleMap& styles);
    static void setFontFamilyUndoValues(const CellStyleMap& styles, const QVariantMap& values);

private:
    QString uniqueCustomTableName(const QString& name) const;
    PLCustomTableRecord removalRecord(const QString& table) const;
    void insertColumn(const PLColumnDescriptionPtr& column, int64_t index, const QString& table);
    void moveTable(const QString& oldName, const QString& newName);
    void tellEntriesOfRename(const QString& oldName, const QString& newName) const;
    void setTableBool(bool& flag, bool value, void (PLGridViewDisplayConfig::*setter)(bool), const QString& actionKey);
    void postColumnChange(const QString& name, const PLColumnDescriptionPtr& column, const QString& action) const;

    QStringList m_customTableNames;
    QHash<QString, QList<PLColumnDescriptionPtr>> m_tableColumns;
    bool m_drawsHorizontalTableGridLines = false;
    bool m_drawsVerticalTableGridLines = false;
    bool m_showIndents = false;
    PLIndexSet m_selectedCells;
    PLIndexSet m_selectedRows;
    PLIndexSet m_selectedCols;
    PLGridCoord m_currentCell;
    PLGridCoord m_focusedCell;
    PLGridCoord m_clickedCell;
    int64_t m_focusedRow = -1;
    QMap<QString, std::shared_ptr<PLCellStyle>> m_headerStyles;
};
