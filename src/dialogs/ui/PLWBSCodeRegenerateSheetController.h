#pragma once

#include "controls/ui/PLSheet.h"
#include "platform/PLIndexSet.h"

class PLProject;
class QCheckBox;
class QPushButton;
class QRadioButton;

/// The WBS regenerate sheet: renumbers the WBS codes of all tasks, or of the selected tasks (optionally with
/// the tasks below selected summaries), from the project's code mask. OK runs the project's operation (one
/// undo step) before the sheet ends; Cancel changes nothing.
class PLWBSCodeRegenerateSheetController : public PLSheet
{
public:
    /// Opens the sheet over the window with the rows of the selected tasks; nothing without a project or window.
    static PLWBSCodeRegenerateSheetController* runModalSheetWithProject(
        PLProject* project, const PLIndexSet& selectedRows, QWidget* onWindow);

    PLWBSCodeRegenerateSheetController(PLProject* project, QWidget* onWindow);

    const PLIndexSet& selectedRows() const { return m_selectedRows; }
    void setSelectedRows(const PLIndexSet& rows) { m_selectedRows = rows; }

    void initSheet();
    void onRbTargetDidChange();
    void onBtnOKClicked();

    QRadioButton* allTasksButton() const { return m_rbTargetAllTasks; }
    QRadioButton* selectedTasksButton() const { return m_rbTargetSelectedTasks; }
    QCheckBox* includeSubtasksBox() const { return m_cbIncludeSubtasks; }
    QPushButton* okButton() const { return m_btnOK; }
    QPushButton* cancelButton() const { return m_btnCancel; }

private:
    void buildControls();

    PLProject* m_project;
    PLIndexSet m_selectedRows;
    QRadioButton* m_rbTargetAllTasks = nullptr;
    QRadioButton* m_rbTargetSelectedTasks = nullptr;
    QCheckBox* m_cbIncludeSubtasks = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
