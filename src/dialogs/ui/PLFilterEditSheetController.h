#pragma once

#include "controls/ui/PLSheet.h"
#include "dialogs/ui/PLFilterTableEntry.h"
#include "grid/columns/PLColumnDescription.h"

#include <QList>

#include <memory>

class PLButton;
class PLFilterDescription;
class PLFilterRuleTableCellViewController;
class PLProject;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

/// The filter editor: lists the project's custom task and resource filters, adds, renames and deletes them,
/// and edits the rules and options of the selected one. It edits the project's filter objects in place;
/// copies taken before it opens make OK one undo step and let Cancel put everything back.
class PLFilterEditSheetController : public PLSheet
{
public:
    /// Opens the editor over the window; nothing without a project or a window.
    static PLFilterEditSheetController* runModalSheetWithProject(PLProject* project, QWidget* onWindow);

    PLFilterEditSheetController(PLProject* project, QWidget* onWindow);
    ~PLFilterEditSheetController() override;

    PLProject* project() const { return m_project; }
    const std::shared_ptr<PLFilterDescription>& currentFilter() const { return m_currentFilter; }
    void setCurrentFilter(const std::shared_ptr<PLFilterDescription>& filter);
    /// The columns the current filter may test: the catalogue of its kind sorted by title.
    const QList<PLColumnDescriptionPtr>& columns() const { return m_columns; }
    /// Whether the current filter asks for its values when applied.
    bool needsParamEntry() const;
    /// True without a current filter or when it has a rule; otherwise shows why and answers false.
    bool validateRules();

    // The filter list.
    const QList<PLFilterTableEntry>& filters() const { return m_filters; }
    void reloadData();
    /// The selected row of the list, −1 when none.
    int selectedRow() const { return m_selectedRow; }
    /// Selects a row as the user would: refused for group rows and while the current filter has no rule.
    bool userSelectsRow(int row);
    /// The name field of a filter row, or null.
    QLineEdit* nameFieldOfRow(int row) const;

    // Actions.
    void addTaskFilter() { addFilter(1); }
    void addResourceFilter() { addFilter(2); }
    /// Deletes the filter of the clicked row (a context-menu click), else of the selected row.
    void onBtnRemoveFilterClicked(int clickedRow = -1);
    /// Opens the name of the clicked row (a context-menu click), else of the selected row, for editing.
    void renameFilter(int clickedRow = -1);
    void onFilterNameDidChange(QLineEdit* field);
    void onShowSummariesChanged();
    void onNeedsParamEntryChanged();
    void onOptionChanged();
    void onBtnAddRule1Clicked();
    void onBtnAddRule2Clicked(PLFilterRuleTableCellViewController* row);
    void onBtnDeleteRuleClicked(PLFilterRuleTableCellViewController* row);
    void onBtnOkClicked();

    /// The rule rows of the current filter, in display order.
    const QList<PLFilterRuleTableCellViewController*>& rules() const { return m_rules; }
    /// The position in the field list that a new rule takes: the first one no rule row uses.
    int fieldIndexForNewRule() const;

    QListWidget* filterList() const { return m_tvFilters; }
    QWidget* rulesHeaderRow() const { return m_rowTemplate1; }
    QComboBox* optionsPopup() const { return m_bpOptions; }
    QCheckBox* showSummariesBox() const { return m_cbShowSummaries; }
    QCheckBox* needsParamEntryBox() const { return m_cbNeedsParamEntry; }
    PLButton* addFilterButton() const { return m_btnAddFilter; }
    PLButton* removeFilterButton() const { return m_btnRemoveFilter; }
    QMenu* contextMenu() const { return m_filterTableContextMenu; }
    QPushButton* okButton() const { return m_btnOk; }
    QPushButton* cancelButton() const { return m_btnCancel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QMenu* buildContextMenu();
    void addFilter(int32_t filterType);
    /// Rebuilds the rule rows from the current filter.
    void initSheet();
    void insertRuleRow(PLFilterRuleTableCellViewController* row, int position);
    void addRuleBelow(int position);
    bool shouldSelectRow(int row);
    void selectionDidChange();
    /// Selects a row without asking, as the program does.
    void selectRow(int row);
    void setNameFieldEditable(int row, bool editable);
    int rowOfFilter(const PLFilterDescription* filter) const;
    QWidget* makeRowView(const PLFilterTableEntry& entry);
    /// Ends the sheet's work: OK keeps the edits as one undo step, anything else puts the copies back.
    void finish(int returnCode);

    PLProject* m_project;
    QList<std::shared_ptr<PLFilterDescription>> m_snapshot;
    QList<PLFilterTableEntry> m_filters;
    QList<PLFilterRuleTableCellViewController*> m_rules;
    QList<PLColumnDescriptionPtr> m_columns;
    std::shared_ptr<PLFilterDescription> m_currentFilter;
    bool m_initializing = false;
    bool m_selecting = false;
    int m_selectedRow = -1;
    int m_clickedRow = -1;

    QListWidget* m_tvFilters = nullptr;
    PLButton* m_btnAddFilter = nullptr;
    PLButton* m_btnRemoveFilter = nullptr;
    QMenu* m_filterTableContextMenu = nullptr;
    QScrollArea* m_tvRules = nullptr;
    QVBoxLayout* m_rulesLayout = nullptr;
    QWidget* m_rowTemplate1 = nullptr;
    QComboBox* m_bpOptions = nullptr;
    QPushButton* m_btnAddRule1 = nullptr;
    QCheckBox* m_cbShowSummaries = nullptr;
    QCheckBox* m_cbNeedsParamEntry = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
