#pragma once

#include "controls/ui/PLSheet.h"
#include "model/resources/PLResourceCostRateTableItem.h"

#include <QList>

#include <array>

class PLCostRateTableModel;
class PLResource;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

/// The sheet that edits the five cost-rate tables A to E of one resource. It works on copies of the tables
/// (every row copied, none shared with the resource); OK hands all five to the resource as one undoable
/// step, Cancel drops them. Each cell is edited in place and checked when its editing ends; a refused text
/// keeps the focus in its cell.
class PLCostRateTableSheetController : public PLSheet
{
public:
    static constexpr int TableCount = 5;
    /// The columns, and the tag of each column's field for the checks.
    enum Column { StartDate = 0, StandardRate = 1, OvertimeRate = 2, PerUseCost = 3 };
    static constexpr int tagOfColumn(int column) { return 11 + column; }

    /// Opens the sheet for the resource over the window; nothing without either.
    static PLCostRateTableSheetController* runModalSheetWithResource(PLResource* resource, QWidget* onWindow);

    explicit PLCostRateTableSheetController(QWidget* onWindow);
    ~PLCostRateTableSheetController() override;

    /// Loads copies of the resource's five tables and shows table A.
    void setCurrentResource(PLResource* resource);
    PLResource* currentResource() const { return m_currentResource; }
    const std::array<PLCostRateTable, TableCount>& rateTables() const { return m_rateTables; }
    int currentTableIndex() const { return m_currentTable; }
    PLCostRateTable& currentRateTable() { return m_rateTables[size_t(m_currentTable)]; }

    void onCostRateTableSelectorClicked(int index);
    void onCostRateTableAddClicked();
    void onCostRateTableDeleteClicked();
    void onCostRateTableOKClicked();
    void cancelSheet() override;

    /// Whether the text may end the editing of the cell (row, column); shows the refusal.
    bool isValidValueForCostRateTableCell(int row, int column, const QString& text, QWidget* field);
    /// Takes an accepted cell text into the row.
    void costRateTableCellChanged(int row, int column, QWidget* field);

    QTableView* costRateTable() const { return m_costRateTable; }
    QPushButton* addButton() const { return m_costRateTableAddButton; }
    QPushButton* removeButton() const { return m_costRateTableRemoveButton; }
    QPushButton* okButton() const { return m_costRateTableOKButton; }
    QPushButton* cancelButton() const { return m_costRateTableCancelButton; }
    QButtonGroup* selector() const { return m_costRateTableSelector; }
    QLabel* titleLabel() const { return m_costRateTableTitleLable; }
    /// The field of a cell of the shown table, or null.
    QLineEdit* cellField(int row, int column) const;
    bool isCancelled() const { return m_cancelCostRateTable; }

private:
    void buildControls();
    void reloadTable();
    void selectRow(int row);
    /// Ends the editing of the focused cell; false while it refuses.
    bool endCellEditing();
    void refuse(QWidget* field, const QString& message);

    PLResource* m_currentResource = nullptr;
    std::array<PLCostRateTable, TableCount> m_rateTables;
    int m_currentTable = 0;
    bool m_cancelCostRateTable = false;
    PLCostRateTableModel* m_model = nullptr;
    QLabel* m_costRateTableTitleLable = nullptr;
    QButtonGroup* m_costRateTableSelector = nullptr;
    QTableView* m_costRateTable = nullptr;
    QPushButton* m_costRateTableAddButton = nullptr;
    QPushButton* m_costRateTableRemoveButton = nullptr;
    QPushButton* m_costRateTableCancelButton = nullptr;
    QPushButton* m_costRateTableOKButton = nullptr;
};
