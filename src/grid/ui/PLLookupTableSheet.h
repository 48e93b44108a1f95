#pragma once

#include "controls/ui/PLSheet.h"
#include "grid/columns/PLOutlineCodeTableEditor.h"

class PLProject;
class QCheckBox;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

/// The lookup-table sheet of an outline code field: the table's codes (a row per entry, indented by its
/// level, its part and description edited in place), buttons that add an entry beside or below the
/// selected one, remove it and move it among its siblings; the code mask (a row per level with its kind
/// of characters, length and separator, levels added and removed); and whether only the table's codes may
/// be entered. It shows the state of its model (`PLOutlineCodeTableEditor`) and reports the user's actions
/// to it; OK gives the field the edited table as one undoable step, Cancel leaves the field alone.
class PLLookupTableSheet : public PLSheet
{
public:
    enum CodeColumn { CodeColumn = 0, DescriptionColumn = 1 };
    enum MaskColumn { SequenceColumn = 0, LengthColumn = 1, SeparatorColumn = 2 };

    /// Opens the sheet over the window; nothing without a project, a window or an outline code column.
    static PLLookupTableSheet* runSheetForColumn(
        PLProject* project, const PLColumnDescriptionPtr& column, QWidget* onWindow);

    PLLookupTableSheet(PLProject* project, const PLColumnDescriptionPtr& column, QWidget* onWindow);

    const PLOutlineCodeTableEditor& editor() const { return m_editor; }

    void onBtnOKClicked();
    void addRow(bool below);
    void removeSelectedRow();
    void moveSelectedRow(bool up);

    QTreeWidget* codeTree() const { return m_codes; }
    /// The tree's item of a row of the editor.
    QTreeWidgetItem* itemOfRow(qsizetype row) const;
    QTableWidget* maskTable() const { return m_mask; }
    QCheckBox* onlyTableCodesBox() const { return m_cbOnlyTableCodes; }
    QPushButton* addButton() const { return m_btnAdd; }
    QPushButton* addBelowButton() const { return m_btnAddBelow; }
    QPushButton* removeButton() const { return m_btnRemove; }
    QPushButton* upButton() const { return m_btnUp; }
    QPushButton* downButton() const { return m_btnDown; }
    QPushButton* okButton() const { return m_btnOK; }

private:
    void buildControls();
    void reloadCodes(qsizetype selectRow);
    void reloadMask();
    void codeEdited(QTreeWidgetItem* item, int column);
    void maskLevelChanged(int row);
    void updateButtons();
    qsizetype selectedRow() const;
    void showError(QWidget* anchor, const QString& message);

    PLProject* m_project;
    PLOutlineCodeTableEditor m_editor;
    QTreeWidget* m_codes = nullptr;
    QList<QTreeWidgetItem*> m_items;
    QTableWidget* m_mask = nullptr;
    QCheckBox* m_cbOnlyTableCodes = nullptr;
    QPushButton* m_btnAdd = nullptr;
    QPushButton* m_btnAddBelow = nullptr;
    QPushButton* m_btnRemove = nullptr;
    QPushButton* m_btnUp = nullptr;
    QPushButton* m_btnDown = nullptr;
    QPushButton* m_btnAddLevel = nullptr;
    QPushButton* m_btnRemoveLevel = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    bool m_reloading = false;
};
